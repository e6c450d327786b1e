#include "chartkernel/api/ChartResource.h"

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/lists/IndicatorDialog.h"
#include "chartkernel/lists/KDataViews.h"
#include "chartkernel/lists/Localizer.h"
#include "chartkernel/resource/ChartCopies.h"
#include "chartkernel/resource/IndicatorRegistry.h"
#include "chartkernel/resource/IndicatorTrees.h"
#include "chartkernel/schemes/SchemeDocument.h"
#include "chartkernel/schemes/TemplateTree.h"
#include "formula/api/Catalogue.h"
#include "frameworkapi/framework/ArchivesView.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/FirstScreen.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"

#include <future>

namespace tt::chartkernel {
namespace {

ResourceRegistration Registration()
{
    return {109, std::string(kResourceName), "澄岚证券期货分析系统图表核心", RuntimeClassOf<CVQPLXBaseChart>()};
}

std::string MyLinesFile()
{
    return GetUserDocumentPath() + "\\MyChartLine.set";
}

/// Whether only the home page runs, without any charts.
bool IsHomePageOnly()
{
    return GetRegisterInt("StartPage", 0) != 0;
}

void BroadcastMyLineChanged()
{
    SendMessageToAllVQDocumentView(kAnalysisDocumentType, ChartCmd::MyLinesChanged);
}

/// Takes a template file, a category file, or a scheme that someone else has sent.
void RegisterImports(CVQDCChartMap& templates, CVQRegistVQFileType& schemes)
{
    const auto importTemplates = [&templates](const std::filesystem::path& file) {
        if (!templates.Import(file))
            VQMessageBox(nullptr, "导入失败。文件中没有分析画面模板。", "信息", MB_OK | MB_ICONWARNING);
    };
    RegistNonstandardKrvLQDFileType({".分析交流数据", "导入分析交流数据(划线、标记和模拟数据)",
                                     [&schemes](const auto& file) { schemes.ImportUserDocument(file); }});
    RegistNonstandardKrvLQDFileType({".分析画面模板", "导入分析画面模板", importTemplates});
}

/// Puts the groups of a class under its item, in the order in which they first occur.
void InsertGroups(CTreeCtrl& tree, HTREEITEM root, const LineClassList& list, bool withLeaves)
{
    std::map<std::string_view, HTREEITEM> groups;
    for (const VQEZPROGRAM_LIST& entry : list.entries) {
        if (entry.group.empty() || !list.Holds(entry))
            continue;
        HTREEITEM& group = groups[entry.group];
        if (!group)
            group = tree.InsertItem(entry.group, root, entry, StockIcon::List);
        if (withLeaves)
            tree.InsertItem(entry.name, group, entry, StockIcon::LineChart);
    }
}

}  // namespace

CVQPLXBaseChart::CVQPLXBaseChart()
    : m_indicators(std::make_unique<IndicatorRegistry>()), m_templates(std::make_unique<CVQDCChartMap>()),
      m_copies(std::make_unique<ChartCopies>())
{
    m_indicators->BuildSystemLineList();
}

CVQPLXBaseChart::~CVQPLXBaseChart() = default;

CVQPLXBaseChart& CVQPLXBaseChart::Instance()
{
    CVQResource* resource = GetResourceClass(kResourceName);
    return static_cast<CVQPLXBaseChart&>(resource ? *resource : *RegistVQExtResource(Registration()));
}

bool CVQPLXBaseChart::OnCreate()
{
    constexpr CSize tableSize{620, 300};
    LoadDockView({.id = CVQKDataView::kViewId,
                  .title = "K线数据分析",
                  .viewClass = RuntimeClassOf<CVQKDataView>(),
                  .size = tableSize});
    LoadDockView({.id = CVQKDataSimulateView::kViewId,
                  .title = "K线数据模拟",
                  .viewClass = RuntimeClassOf<CVQKDataSimulateView>(),
                  .size = tableSize});
    LoadDockView({.id = CVQViewKLocalizer::kViewId,
                  .title = "K线定位",
                  .viewClass = RuntimeClassOf<CVQViewKLocalizer>(),
                  .size = {360, 168}});
    // The schemes must be known before the user's documents open, or the charts would come up without them.
    RegisterImports(*m_templates, *RegistVQFileType("技术分析方案", RuntimeClassOf<CZelChartToolLine>()));
    return true;
}

void CVQPLXBaseChart::OnAfterOpenUserDocument()
{
    if (IsHomePageOnly())
        return;
    // The lists of indicators and the user's templates are for choosing, which no chart of the first screen does:
    // they are read once it has been drawn, and before the user's first key or click. The user's own lines come
    // with them, which the charts are told of.
    AfterFirstScreen([] {
        CVQPLXBaseChart& charts = Instance();
        charts.m_indicators->BuildSystemLineList();
        charts.m_indicators->RefreshProgramLineLists();
        charts.m_indicators->LoadMyLines(MyLinesFile());
        charts.m_templates->Load(GetUserDocumentPath() + "\\MyMapMode.tmp");
        charts.m_userLoaded = true;
        BroadcastMyLineChanged();
    });
    // The tool box's tree of indicators is not on the first screen either.
    AfterFirstScreen([] {
        if (CVQPLXBaseChart& charts = Instance(); charts.m_userLoaded)
            charts.ShowLineArchive();
    });
}

void CVQPLXBaseChart::OnCloseUserDocument()
{
    *m_copies = {};
    // Lists that were never read must not replace the user's files.
    if (!std::exchange(m_userLoaded, false))
        return;
    m_indicators->SaveMyLines(MyLinesFile());
    m_templates->SaveRegistSaveData();
}

CommandValue CVQPLXBaseChart::ResourceData(const ResourceCommand& command)
{
    const auto [id, select] = SelectKChartLine.Serve([](int classMask, VQPRICE_KCHARTLINEID& line, std::string& name) {
        CDialog_KChartLine dialog(classMask);
        dialog.SetSelectMode(true, false);
        const int result = dialog.DoModal();
        if (result == IDOK) {
            line = dialog.Chosen();
            name = dialog.ChosenName();
        }
        return result;
    });
    return command.id == id ? select(command) : 0;
}

LineClassList CVQPLXBaseChart::GetLineClassList(int lineClass) const
{
    return m_indicators->GetLineClassList(lineClass);
}

HTREEITEM CVQPLXBaseChart::FillLineClassTree(CTreeCtrl& tree, bool withLeaves, int classMask) const
{
    tree.DeleteAllItems();
    HTREEITEM first = 0;
    for (int lineClass = withLeaves ? LineClass::System : LineClass::Mine; lineClass < LineClass::Count; ++lineClass) {
        if (!(classMask >> lineClass & 1))
            continue;
        const LineClassList list = GetLineClassList(lineClass);
        const bool mine = lineClass == LineClass::Mine;
        const HTREEITEM root = tree.InsertItem(list.name, 0, lineClass, mine ? StockIcon::Star : StockIcon::Folder);
        if (mine)
            continue;
        InsertGroups(tree, root, list, withLeaves);
        if (tree.GetChildren(root).empty()) {
            tree.DeleteItem(root);
        } else if (lineClass == LineClass::System || classMask != -1) {
            tree.Expand(root);
            first = first ? first : root;
        }
    }
    return first;
}

std::span<VQEZPROGRAM_LIST> CVQPLXBaseChart::GetMyLineList()
{
    return m_indicators->Of(IndicatorRegistry::Mine);
}

bool CVQPLXBaseChart::AddMyLine(const VQPRICE_KCHARTLINEID& id, std::uint8_t tag)
{
    const bool added = m_indicators->AddMyLine(id, tag);
    if (added)
        BroadcastMyLineChanged();
    return added;
}

bool CVQPLXBaseChart::RemoveMyLine(const VQPRICE_KCHARTLINEID& id, std::uint8_t tag)
{
    const bool removed = m_indicators->RemoveMyLine(id, tag);
    if (removed)
        BroadcastMyLineChanged();
    return removed;
}

void CVQPLXBaseChart::OnLineListImported()
{
    m_indicators->RefreshProgramLineLists();
    ShowLineArchive();
}

int CVQPLXBaseChart::RegistryVersion() const
{
    return m_indicators->Version();
}

CTreeCtrl* CVQPLXBaseChart::ShowLineArchive()
{
    CVQArchivesView* archives = GetArchivesView();
    if (!archives || IsHomePageOnly())
        return nullptr;
    auto* box = dynamic_cast<CVQChartLineToolBox*>(
        archives->AddArchivesWnd({kIndicatorPageId, "指标", "指标(双击看指标)", RuntimeClassOf<CVQChartLineToolBox>(),
                                  "分析指标、条件筛选\n双击所选项目可以显示指标图形"}));
    if (!box)
        return nullptr;
    CTreeCtrl& tree = box->GetClassTreeView();
    tree.SelectItem(FillLineClassTree(tree, false));
    return &tree;
}

CTreeCtrl* CVQPLXBaseChart::CreateTemplateArchive()
{
    CVQArchivesView* archives = GetArchivesView();
    if (!archives)
        return nullptr;
    auto* page = dynamic_cast<CVQChartMapModeTree*>(archives->AddArchivesWnd(
        {kTemplatePageId, "模板", "分析画面", RuntimeClassOf<CVQChartMapModeTree>(), "分析画面模板"}));
    return page ? &page->GetTreeCtrl() : nullptr;
}

}  // namespace tt::chartkernel

TT_EXTENSION_PLUGIN(tt::chartkernel::Registration())

/// The system indicators' table is a good part of making the chart kernel, which the window thread does once every
/// library is open: it is built meanwhile, beside the loading of the others.
extern "C" TT_API void PrepareResource_DLL()
{
    static std::future<void> built;
    if (built.valid())
        return;
    std::promise<void> started;
    const std::future<void> running = started.get_future();
    built = std::async(std::launch::async, [started = std::move(started)]() mutable {
        started.set_value();
        tt::formula::SystemIndicators();
    });
    // This runs between two libraries' loading, which holds back each new thread: the next library waits until the
    // worker runs, else the window thread would find the table unbuilt and build it itself.
    running.wait();
}
