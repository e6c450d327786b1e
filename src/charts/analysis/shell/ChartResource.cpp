/*
 * Ties the chart module to the life cycle of the program and of the user's document. The
 * constructor registers the text groups and the command handlers, OnCreate prepares the field
 * tables and window classes, and opening and closing a user's document read and save the settings
 * and attention marks. What the windows share sits in the one object behind ModuleState. Commands
 * with data go through the handler map in ResourceData, menu commands through
 * DoResourceAppStudioMenu.
 */
#include "charts/analysis/shell/ChartResource.h"

#include "chartkernel/api/BaseChart.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/FieldCatalogue.h"
#include "charts/analysis/shell/SettingsFile.h"
#include "charts/analysis/shell/ToolBoxes.h"
#include "charts/analysis/shell/WindowClasses.h"
#include "charts/analysis/shell/menus/MainMenus.h"
#include "formula/api/KData.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "quotes/hub/api/ClassServices.h"

namespace tt::charts {
namespace {

constexpr int kResourceId = 101;
constexpr UINT kFirstClassManagerCommand = 0x130000, kLastClassManagerCommand = 0x130003;

// Ties the id of a text group to the section and key under which its texts are found; the
// constructor registers every row.
constexpr struct {
    int id;
    std::string_view section;
    std::string_view key;
} kTextGroups[] = {
    {TextGroup::Words, "分析图表", "词汇"},
    {TextGroup::OperatorTabs, "分析图表", "操作标签"},
    {TextGroup::QuoteFields, "分析图表", "报价栏目"},
    {TextGroup::QuoteBoard, "分析图表", "报价板"},
    {TextGroup::IntradayChart, "分析图表", "走势图"},
    {TextGroup::KLineFields, "分析图表", "K线栏目"},
    {TextGroup::SystemIndicators, "分析图表", "系统指标"},
    {TextGroup::FunctionMenu, "分析图表", "功能菜单"},
    {TextGroup::QuoteMenu, "分析图表", "报价菜单"},
    {TextGroup::IntradayMenu, "分析图表", "走势菜单"},
    {TextGroup::AnalysisMenu, "分析图表", "分析菜单"},
    {TextGroup::ToolMenu, "分析图表", "分析工具菜单"},
    {TextGroup::ToolWords, "分析图表", "分析工具词汇"},
    {TextGroup::KLineSimulation, "分析图表", "K线模拟"},
    {TextGroup::KeyboardInput, "分析图表", "键盘输入"},
    {TextGroup::HotKeys, "分析图表", "热键命令"},
    {TextGroup::Calculator, "计算器", "词汇"},
    {TextGroup::KLineAnalysis, "K线数据分析", "词汇"},
    {TextGroup::KLineAnalysis + 1, "K线数据模拟", "词汇"},
    {TextGroup::Monitor, "行情监视", "词汇"},
    {TextGroup::MonitorMenu, "行情监视", "菜单"},
};

constexpr IndexShortCode kIndexCodes[] = {
    {"SZ", "9901", "399001"}, {"SZ", "9902", "399002"}, {"SZ", "9903", "399003"}, {"SZ", "9904", "399004"},
    {"SZ", "9999", "399106"}, {"SZ", "9998", "399107"}, {"SZ", "9997", "399108"}, {"SZ", "9905", "399305"},
};

}  // namespace

ChartModuleState& ModuleState()
{
    // Built at the first call, so it does not depend on the order in which the resource and its
    // users start.
    static ChartModuleState state;
    return state;
}

void SetSelfCodeStockFromRecord(const stock_hq* quote)
{
    ModuleState().selfCodeStocks.clear();
    if (quote)
        ModuleState().selfCodeStocks.push_back(quotes::GetCodeInfo(quote->code, quote->market));
}

bool UsesCtHotKeys()
{
    return GetRegisterInt(kResourceName, REGINT_CT_HOT_KEYS) == 1;
}

void RebuildFieldTables()
{
    // The tables come first: a list that sees the new generation, and the tool boxes refilled
    // below, must find the new fields.
    InitPriceFieldTables();
    ++ModuleState().fieldTableGeneration;
    RefillFieldToolBoxes();
}

std::span<const IndexShortCode> IndexCodeMap()
{
    return kIndexCodes;
}

ChartScreen* FindActiveChart(bool create)
{
    // The cast gives null for a missing view and also for one of another class, so callers must
    // check the result.
    return dynamic_cast<ChartScreen*>(GetActiveVQDocumentView(kChartDocuments, create));
}

CVQPLXChart::CVQPLXChart()
{
    for (const auto& group : kTextGroups)
        RegisterVFCLanguageKeyID(group.id, group.section, group.key);
    ServeCommands();
}

CommandValue CVQPLXChart::ResourceData(const ResourceCommand& command)
{
    return ServeCommand(m_handlers, command);
}

bool CVQPLXChart::OnCreate()
{
    // The formula library outlives a release of the resources: the bars of a new start are read again.
    formula::ReopenKBuffer();
    // The kernel gets a function instead of a value, so a later change of continuousDrawing counts
    // without telling it again.
    chartkernel::SetKeepsDrawingTool([] { return ModuleState().continuousDrawing != 0; });
    InitPriceFieldTables();
    RegisterWindowClasses();
    return true;
}

void CVQPLXChart::OnOpenUserDocument()
{
    ReadMyAnalysisSet();
    ModuleState().attention.Read();
}

void CVQPLXChart::OnAfterOpenUserDocument()
{
    LoadToolBoxesWhenDrawn();
}

void CVQPLXChart::OnCloseUserDocument()
{
    SaveMyAnalysisSet();
    ModuleState().attention.Save();
    // The rows hold pictures, which must not outlive the window system.
    ModuleState().keyTables = {};
    // Otherwise GetParkedQuote would still hand out this user's quote after the next one has
    // opened a document.
    m_parkedQuote.reset();
}

void CVQPLXChart::OnReleaseResource()
{
    // The counterpart is ReopenKBuffer in OnCreate.
    formula::ReleaseKBuffer();
}

void CVQPLXChart::OnChangeLanguage()
{
    // As in RebuildFieldTables, the field tables are renewed before the tool boxes.
    InitPriceFieldTables();
    ModuleState().keyTables.ClearKeyTip();
    LoadToolBoxes();
}

void CVQPLXChart::GetResourceAppStudioMenu(std::string_view name, CMenu& menu)
{
    FillMainMenu(name, menu);
}

void CVQPLXChart::DoResourceAppStudioMenu(std::uint32_t command)
{
    // Both bounds belong to the range: 0x130000 to 0x130003 go to the class resource, while
    // 0x130004 is handled by this module.
    if (command >= kFirstClassManagerCommand && command <= kLastClassManagerCommand)
        GetResourceData(quotes::kClassResource, command);
    else
        DoAppStudioCommand(command);
}

}  // namespace tt::charts

TT_EXTENSION_PLUGIN({tt::charts::kResourceId, "VQPLXChart", "分析图表", tt::RuntimeClassOf<tt::charts::CVQPLXChart>()})
