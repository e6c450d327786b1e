// What an analysis view is made of: its keys, its window templates, the presets of its records and its saved blocks.

#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartDataRect.h"
#include "charts/analysis/Editions.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/BrokerQueue.h"
#include "charts/analysis/api/ChartView.h"
#include "charts/analysis/api/DynTickList.h"
#include "charts/analysis/api/KChart.h"
#include "charts/analysis/api/LinkedSecurities.h"
#include "charts/analysis/api/MatchList.h"
#include "charts/analysis/api/MoneyFlowChart.h"
#include "charts/analysis/api/Radar.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/api/RealChartMini.h"
#include "charts/analysis/api/StepList.h"
#include "charts/analysis/intraday/RChartRadar.h"
#include "charts/analysis/kline/companions/Statistics.h"
#include "charts/analysis/kline/grid/MultiChart.h"
#include "charts/analysis/list/MultiList.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "charts/analysis/star/StarChart.h"
#include "charts/analysis/view/ViewSaving.h"
#include "charts/analysis/wizard/GuideMenu.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Resource.h"

namespace tt::charts {
namespace {

using namespace chartkernel;

// Gives the Windows look just to a chart below a view that is not dark; a dark view, or a chart
// with no CVQPLXChartView above it, gets the DOS look.
int LookOf(const CWnd& chart)
{
    const auto* view = chart.FindAncestor<CVQPLXChartView>();
    return view && !view->IsDark() ? kLookWindows : kLookDos;
}

/// The first rows are left out of a simple layout.
constexpr std::size_t kFullLayoutKeys = 16;
// Row order carries meaning, because RegisterKeys skips a fixed number of rows from the front.
// Ctrl+F is the 16th row, and Ctrl+A at index 16 opens the shared part. Adding a row above that
// point without raising kFullLayoutKeys to 17 would push Ctrl+F into the simple layout. Some
// commands have a row for the numeric pad key and others for the typed character, so a change to
// one of them has to be made in all its rows.
constexpr KeyRow kKeys[] = {
    {'Z', Modifier::Ctrl, ViewKey::Maximize, "放大/恢复视窗"},
    {VK_RETURN, Modifier::None, ChartCmd::Enter, "行情/走势/分析"},
    {VK_F2, Modifier::None, Screen::QuoteList, "动态行情列表"},
    {VK_F2, Modifier::Shift, Screen::PastDayList, "历史行情"},
    {VK_F2, Modifier::Alt, Screen::MultiList, "综合排行列表"},
    {VK_F2, Modifier::Ctrl, Screen::StarChart, "星空图"},
    {VK_F3, Modifier::None, Screen::Ranking, "行情排行列表"},
    {VK_F4, Modifier::None, Screen::Intraday, "分时走势图"},
    {VK_F4, Modifier::Shift, ViewKey::Playback, "走势回放"},
    {VK_F6, Modifier::None, Screen::KLine, "技术指标分析"},
    {VK_F7, Modifier::None, Screen::Bulletins, "成交公告"},
    {VK_F12, Modifier::None, Screen::Grid, "综合浏览"},
    {VK_F12, Modifier::Shift, ViewKey::PastHotLists, "历史综合排行"},
    {VK_F11, Modifier::None, Screen::NextMarket, "切换市场"},
    {VK_ESCAPE, Modifier::None, ChartCmd::Escape, "返回"},
    {'F', Modifier::Ctrl, ViewKey::GoToPastDate, "历史行情日前"},
    // "自动翻屏" and after: in every layout.
    {'A', Modifier::Ctrl, ViewKey::AutoPage, "自动翻屏"},
    {VK_F9, Modifier::None, Screen::News, "新闻资讯"},
    {VK_F10, Modifier::None, Screen::Profile, "F10资料"},
    {VK_MULTIPLY, Modifier::None, ViewKey::NextBoard, "报价板显示切换"},
    {'*', Modifier::None, ViewKey::NextBoard, "报价板显示切换", true},
    {VK_ADD, Modifier::None, ChartCmd::NextMyLine, "主图显示切换"},
    {'+', Modifier::None, ChartCmd::NextMyLine, "主图显示切换", true},
    {'=', Modifier::None, ChartCmd::NextMyLine, "主图显示切换", true},
    {VK_SUBTRACT, Modifier::None, ChartCmd::PreviousMyLine, "主图显示切换"},
    {'-', Modifier::None, ChartCmd::PreviousMyLine, "主图显示切换", true},
    {VK_DIVIDE, Modifier::None, ChartCmd::ContextMenu, "环境菜单"},
    {'/', Modifier::None, ChartCmd::ContextMenu, "环境菜单", true},
    {VK_INSERT, Modifier::Ctrl, ViewKey::AddToSelfCode, "将当前品种加入到自选中"},
    {VK_BACK, Modifier::None, ViewKey::Back, "上一步"},
    {VK_BACK, Modifier::Shift, ViewKey::Forward, "下一步"},
};
// Keeps the offset that RegisterKeys uses inside the table. It does not check that the boundary
// falls on the right row.
static_assert(std::size(kKeys) > kFullLayoutKeys);

/// The most past days that a view keeps.
constexpr std::size_t kMostDateTables = 128;

/// A template of the docking area. A window that this build does not have is left without one.
struct TemplateRow {
    int id;
    // Empty for the statistics and cancel list windows, whose captions AddTemplates works out at
    // run time.
    std::string_view caption;
    CRuntimeClass<CVQWnd> windowClass;
};

// A caption defined by the user wins and is returned as it stands, without translation. Otherwise
// the edition picks one of two words, which does go through Tr.
std::string StatisticsCaption()
{
    const std::string user = GetPrivateProfileString_UserDef("QYTJName");
    if (!user.empty())
        return user;
    return Tr(GetKrvOEM_Information() == kPeriodWordsEdition ? "阶段统计" : "区域统计");
}

std::string CancelListCaption()
{
    // A missing entry and an empty one both lead to the translated default. A stored caption is
    // used untranslated, cut to at most 11 bytes.
    const auto stored = GetRegisterString(kResourceName, 1);
    return stored && !stored->empty() ? stored->substr(0, 11) : Tr("新单撤单");
}

}  // namespace

/// The main charts, which take the look of their view before they set their defaults.
struct ViewKChart : CVQWndKChart {
    int OnCreate() override
    {
        m_nColorStyle = LookOf(*this);
        return CVQWndKChart::OnCreate();
    }
};
struct ViewRealChart : CVQWndRealChart {
    int OnCreate() override
    {
        m_nColorStyle = LookOf(*this);
        return CVQWndRealChart::OnCreate();
    }
};

void CVQPLXChartView::RegisterKeys()
{
    // Offset 0 registers the whole table and offset 16 starts at Ctrl+A. The span points into the
    // constant table, so no rows are copied here.
    RegisterKeyTable(*this, std::span(kKeys).subspan(m_bSimpleLayout ? kFullLayoutKeys : 0), TextGroup::HotKeys);
}

void CVQPLXChartView::AddTemplates()
{
    // Built on each call, because the id of the combined board depends on m_bCombinedPanID, which
    // must be settled before this runs. The main K-line chart and the six synchronised ones share
    // ViewKChart, and the radar and the small K-line window share CVQWndKChartRadar, so a change
    // to either class reaches several ids.
    const TemplateRow rows[] = {
        {ViewWnd::GuideMenu, "引导菜单", RuntimeClassOf<CVQWndABCMenu>()},
        {ViewWnd::QuoteList, "行情列表", RuntimeClassOf<CVQWndPriceList>()},
        {ViewWnd::StarChart, "星空图", RuntimeClassOf<CVQWndStarChart>()},
        {ViewWnd::Intraday, "分时走势", RuntimeClassOf<ViewRealChart>()},
        {ViewWnd::KLine, "技术指标", RuntimeClassOf<ViewKChart>()},
        {ViewWnd::Grid, "多图浏览", RuntimeClassOf<CVQWndMultiChart>()},
        {ViewWnd::MultiList, "综合列表", RuntimeClassOf<CVQWndMultiList>()},
        {ViewWnd::Bulletins, "成交公告", RuntimeClassOf<CVQWndMatchList>()},
        {m_bCombinedPanID ? ViewWnd::NumberedBoard : ViewWnd::Board, "组合报价板", RuntimeClassOf<CVQWndCombinedPan>()},
        {ViewWnd::TickDetail, "盘口明细", RuntimeClassOf<CVQWndDynTickList>()},
        {ViewWnd::AskBidList, "挂单队列", RuntimeClassOf<CVQWndAskBidList>()},
        {ViewWnd::MoneyFlow, "资金流向", RuntimeClassOf<CVQWnd_ColumnChart>()},
        {ViewWnd::StepList, "逐笔成交", RuntimeClassOf<CVQWndStepList>()},
        {ViewWnd::OrderQueue, "委托队列", RuntimeClassOf<CVQWndAB50>()},
        {ViewWnd::OrderList, "逐笔委托", RuntimeClassOf<CVQWndOrderList>()},
        {ViewWnd::MarketStatistics, "市场关联", RuntimeClassOf<CVQWndLevel2MarketDynStat>()},
        {ViewWnd::CancelList, "", RuntimeClassOf<CVQWndCancelList>()},
        {ViewWnd::BrokerQueue, "经纪队列", RuntimeClassOf<CVQWndHKSecDetailQueue>()},
        {ViewWnd::HKLinks, "相关品种", RuntimeClassOf<CVQWndHKLinkSecurity>()},
        {ViewWnd::Radar, "K线雷达", RuntimeClassOf<CVQWndKChartRadar>()},
        {ViewWnd::SmallKLine, "K线小视窗", RuntimeClassOf<CVQWndKChartRadar>()},
        {ViewWnd::KData, "K线数据", RuntimeClassOf<CVQWndChartDataRect>()},
        {ViewWnd::IntradayData, "分时数据", RuntimeClassOf<CVQWndRChartRadar>()},
        {ViewWnd::Statistics, "", RuntimeClassOf<CVQWndKChartStatistics>()},
        {ViewWnd::FirstSynchronised, "同步分析①", RuntimeClassOf<ViewKChart>()},
        {ViewWnd::FirstSynchronised + 1, "同步分析②", RuntimeClassOf<ViewKChart>()},
        {ViewWnd::FirstSynchronised + 2, "同步分析③", RuntimeClassOf<ViewKChart>()},
        {ViewWnd::FirstSynchronised + 3, "同步分析④", RuntimeClassOf<ViewKChart>()},
        {ViewWnd::FirstSynchronised + 4, "同步分析⑤", RuntimeClassOf<ViewKChart>()},
        {ViewWnd::LastSynchronised, "同步分析⑥", RuntimeClassOf<ViewKChart>()},
        {ViewWnd::HistoryIntraday, "历史走势", RuntimeClassOf<CVQWndRealChart_Mini>()},
    };
    // The cost distribution beside the K-line chart comes from the information module, by its template's name.
    if (AddVQWndTemplate(ViewWnd::PriceVolume, Tr("价量分析"), std::string_view("价量分析")))
        m_templates.insert(ViewWnd::PriceVolume);
    // m_templates gains the id of each row that has a window class, while the price-volume id
    // above enters it only when its template was added. The set thus tells which windows this view
    // can offer.
    for (const TemplateRow& row : rows) {
        if (!row.windowClass)
            continue;
        // The two computed captions arrive ready for display; the captions in the table are keys
        // that still need Tr.
        const std::string caption = row.id == ViewWnd::Statistics   ? StatisticsCaption()
                                    : row.id == ViewWnd::CancelList ? CancelListCaption()
                                                                    : Tr(row.caption);
        AddVQWndTemplate(row.id, caption, row.windowClass);
        m_templates.insert(row.id);
    }
}

// Fills in values of the panel, detail and statistics records that differ from, or are derived
// from, what the members already hold. RegisterSettings registers these same members for saving,
// so running this after stored values were read would replace the user's choices.
void CVQPLXChartView::SetPresets()
{
    m_PanFont.spare = m_PanFont.caption;
    VQPRICE_PANCOLOR& colors = m_PanColor;
    // The spare colours are copies taken now from the value background, border and caption
    // background. Changing one of those later does not carry over to them, so they have to be set
    // before this point.
    colors.spare = {colors.valueBack1, colors.valueBack1,   colors.valueBack1, colors.valueBack1,
                    colors.border,     colors.captionBack1, colors.valueBack1};
    // Colours follow the Windows order of blue, green, red from the high byte down: 0xFF is pure
    // red and 0xFF00 pure green, with 0x40 and 0x4000 as their dark shades.
    colors.buyTitle = {0xFFFFFF, 0xFF, 0x40};
    colors.sellTitle = {0xFFFFFF, 0xFF00, 0x4000};
    colors.noteText = 0xFFFFFF;
    m_PanSet.showTitle = m_PanSet.showIndicator = m_PanSet.showTabs = 1;
    m_PanSet.tickTab = m_PanSet.lowerTab = 0;
    m_PanSet.reserved41 = 0;
    m_detailFont.title.bold = m_statFont.title.bold = 1;
    m_detailColor.horizontalLine = m_detailColor.verticalLine = 0x404040;
    m_statColor.row = {0xC8C8C8, 0, 0};
    m_statColor.horizontalLine = m_statColor.verticalLine = 0x404040;
}

// Ties each member to the number and the kind of data under which it is stored. The numbers, not
// the order of calls, tell the blocks apart: 118 stands between 17 and 19, and 70 follows 83. A
// new block needs a number that is not used here, including those that only the full layout
// registers. The simple layout leaves out the main mode, the grid's look and the past days.
void CVQPLXChartView::RegisterSettings()
{
    constexpr SaveClass font = SaveClass::Font, color = SaveClass::Color, setting = SaveClass::Setting;
    const bool full = !m_bSimpleLayout;
    if (full)
        RegisterSaveData(1, m_nMainMode);
    RegisterSaveData(2, m_tabColor, color);
    RegisterSaveData(3, m_frameColor, color);
    RegisterSaveData(4, m_StockHQ.market);
    RegisterSaveData(5, m_StockHQ.code);
    RegisterSaveData(6, m_StockHQ.position);
    // Blocks 7 and 9 share one description but have their own initialised flag. Both also carry
    // m_toolBarShown, so when both are read, the later one decides whether the tool bar shows.
    RegisterSaveDataStruct(7, m_InitInfo, [this](SaveItems& items, winInformation& info) {
        DescribeWinInfo(items, info, m_initInfoSet, m_toolBarShown);
    });
    RegisterSaveItems(8, SaveClass::State, [this](SaveItems& items) {
        // Starts as a copy of the two flags, which is what gets written. On reading, the array is
        // filled instead and then copied back, so the order of the two entries must stay the same
        // here and below.
        std::array<std::uint8_t, 2> locks{m_bLockScreen, m_bLockStock};
        items.Item(8, locks);
        if (items.IsReading())
            std::tie(m_bLockScreen, m_bLockStock) = std::pair(locks[0], locks[1]);
    });
    RegisterSaveDataStruct(9, m_WinInfo, [this](SaveItems& items, winInformation& info) {
        DescribeWinInfo(items, info, m_winInfoSet, m_toolBarShown);
    });
    if (full) {
        RegisterSaveData(15, m_gridFont, font);
        RegisterSaveData(16, m_gridColor, color);
        RegisterSaveData(17, m_gridSet);
    }
    RegisterSaveData(118, m_nOption118, setting);
    RegisterSaveData(19, m_nRefreshInterval, setting);
    RegisterSaveData(10, m_bAutoPage);
    RegisterSaveData(11, m_nAutoPageSeconds);
    RegisterSaveData(12, m_PanFont, font);
    RegisterSaveData(13, m_PanColor, color);
    RegisterSaveData(14, m_PanSet, setting);
    // Passes an address with a length, so the array has to stay in place and be at least that long
    // for as long as the registration is used. The label groups below follow the same rule with
    // kMostGroups.
    RegisterSaveDataAddress(20, m_fieldColors.groups, 512, color);
    RegisterSaveData(21, m_bOption21, setting);
    RegisterSaveDataAddress(29, m_LabelDefine.groups, LabelGroup::kMostGroups);
    RegisterSaveData(31, m_LabelDefine.current);
    // Headers hold a varying number of columns, so they go through DescribeGroupFieldDef one at a
    // time instead of being stored as plain bytes; at most 16 are kept.
    RegisterSaveDataStruct(33, m_GroupFieldDef, kMostGroupFieldDefs, DescribeGroupFieldDef);
    // The simple layout also lacks the keys that open the past-day list and go to a past date, so
    // it has no past days to keep.
    if (full) {
        RegisterSaveDataStruct(36, m_dateTables, kMostDateTables, DescribeDateTable);
        RegisterSaveData(37, m_nSelDateTable);
        RegisterSaveData(38, m_bShowDateLabel);
        RegisterSaveData(39, m_nLastDateTable);
    }
    RegisterSaveData(40, m_SmallKSet);
    RegisterSaveData(73, m_moneyFlowColors, color);
    RegisterSaveData(74, m_moneyFlowSet, setting);
    RegisterSaveData(80, m_stepFont, font);
    RegisterSaveData(81, m_stepColor, color);
    RegisterSaveData(82, m_stepSet, color);
    RegisterSaveData(83, m_stepListSet, setting);
    RegisterSaveData(70, m_queueFont, font);
    RegisterSaveData(71, m_queueColor, color);
    RegisterSaveData(72, m_queueSet, setting);
    RegisterSaveData(50, m_detailFont, font);
    RegisterSaveData(51, m_detailColor, color);
    RegisterSaveData(52, m_detailSet, setting);
    RegisterSaveData(53, m_cancelColors, color);
    RegisterSaveData(61, m_askBidColors, color);
    RegisterSaveData(90, m_statFont, font);
    RegisterSaveData(91, m_statColor, color);
    RegisterSaveData(92, m_statSet, color);
    RegisterSaveData(100, m_nWndSync);
    RegisterSaveData(101, m_bOperateMain);
    RegisterSaveData(105, m_PanSetEx, setting);
}

}  // namespace tt::charts
