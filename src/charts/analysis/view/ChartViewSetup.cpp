// What an analysis view is made of: its keys, windows, layouts, default look and saved state.

#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartDataRect.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/KChart.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/intraday/RChartRadar.h"
#include "charts/analysis/kline/companions/MoneyFlowChart.h"
#include "charts/analysis/kline/companions/Radar.h"
#include "charts/analysis/kline/companions/Statistics.h"
#include "charts/analysis/kline/grid/MultiChart.h"
#include "charts/analysis/view/ChartView.h"
#include "frameworkapi/controls/PropertyPages.h"

namespace tt::charts {
namespace {

using namespace chartkernel;

// A COLORREF keeps red in the low byte and blue in the high one, so 0x5454FF is a light red (255,
// 84, 84), 0x00FFFF is yellow and 0xFFFF00 is cyan.
constexpr COLORREF kDarkRise = 0x5454FF, kDarkFall = 0x91FD62, kDarkPlain = 0x00FFFF, kCyan = 0xFFFF00,
                   kGrey = 0xC0C0C0;

// Walks up the parent windows to the analysis view that holds the chart. A chart with no such view
// above it gets the dark look, as one in a dark view does.
int LookOf(const CWnd& chart)
{
    const auto* view = chart.FindAncestor<CVQPLXChartView>();
    return view && !view->IsDark() ? kLookWindows : kLookDos;
}

}  // namespace

/// The main charts, which take the look of their view before they set their defaults.
struct ViewKChart : CVQWndKChart {
    int OnCreate() override
    {
        // This has to come before the base call, which sets the defaults by this style. A change
        // made afterwards would leave the defaults of the other look in place.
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

// Fills two tables of keys: virtual keys with their modifiers, and typed characters. VK_BACK
// stands twice and is told apart by Shift alone, so the key and modifier pair has to stay unique.
void CVQPLXChartView::RegisterKeys()
{
    constexpr struct {
        UINT key;
        UINT modifiers;
        UINT command;
    } keys[] = {
        {'Z', Modifier::Ctrl, ViewKey::Maximize},
        {VK_RETURN, Modifier::None, ChartCmd::Enter},
        {VK_F2, Modifier::None, Screen::QuoteList},
        {VK_F3, Modifier::None, Screen::Ranking},
        {VK_F4, Modifier::None, Screen::Intraday},
        {VK_F6, Modifier::None, Screen::KLine},
        {VK_F12, Modifier::None, Screen::Grid},
        {VK_ESCAPE, Modifier::None, ChartCmd::Escape},
        {'A', Modifier::Ctrl, ViewKey::AutoPage},
        {VK_MULTIPLY, Modifier::None, ViewKey::NextBoard},
        {VK_ADD, Modifier::None, ChartCmd::NextMyLine},
        {VK_SUBTRACT, Modifier::None, ChartCmd::PreviousMyLine},
        {VK_DIVIDE, Modifier::None, ChartCmd::ContextMenu},
        {VK_BACK, Modifier::None, ViewKey::Back},
        {VK_BACK, Modifier::Shift, ViewKey::Forward},
    };
    for (const auto& row : keys)
        RegisterAccelerator(row.key, row.modifiers, row.command);
    // VK_MULTIPLY, VK_ADD, VK_SUBTRACT and VK_DIVIDE are keys of the numeric pad only. These
    // characters give the same commands from the main keys, and '=' is there so that the plus key
    // works without Shift where both share a key.
    constexpr std::pair<char, UINT> characters[] = {{'*', ViewKey::NextBoard},
                                                    {'+', ChartCmd::NextMyLine},
                                                    {'=', ChartCmd::NextMyLine},
                                                    {'-', ChartCmd::PreviousMyLine},
                                                    {'/', ChartCmd::ContextMenu}};
    for (const auto& [character, command] : characters)
        RegisterCharAccelerator(character, command);
}

// Registers the window templates first and then the modes, whose docked windows name those
// templates by id. Modes are known by number: the current one is saved as m_nMainMode and checked
// against the mode count after reading. Inserting or reordering modes therefore changes what a
// saved number opens. ShowWizardIndex also counts on the intraday mode being number 1 in the
// simple layout.
void CVQPLXChartView::InitilizeOperateMode()
{
    const auto add = [this](int id, std::string_view caption, CRuntimeClass<CVQWnd> windowClass) {
        AddVQWndTemplate(id, Tr(caption), windowClass);
    };
    add(WNDTPL_VIEW_PRICE_LIST, "行情列表", RuntimeClassOf<CVQWndPriceList>());
    add(IntradayWnd::Main, "分时走势", RuntimeClassOf<ViewRealChart>());
    add(KChartWnd::Main, "技术指标", RuntimeClassOf<ViewKChart>());
    add(KChartWnd::Grid, "多图浏览", RuntimeClassOf<CVQWndMultiChart>());
    add(IntradayWnd::OrderQueue, "委托队列", RuntimeClassOf<CVQWndAB50>());
    add(KChartWnd::QuoteBoard, "组合报价板", RuntimeClassOf<CVQWndCombinedPan>());
    add(KChartWnd::MoneyFlow, "资金流向", RuntimeClassOf<CVQWnd_ColumnChart>());
    // The radar and the small window below are one class under two ids, so both can be docked in
    // the K-line mode at once.
    add(KChartWnd::Radar, "K线雷达", RuntimeClassOf<CVQWndKChartRadar>());
    add(KChartWnd::SmallWindow, "K线小视窗", RuntimeClassOf<CVQWndKChartRadar>());
    add(KChartWnd::KData, "K线数据", RuntimeClassOf<CVQWndChartDataRect>());
    add(IntradayWnd::DataWindow, "分时数据", RuntimeClassOf<CVQWndRChartRadar>());
    add(KChartWnd::Statistics, "区域统计", RuntimeClassOf<CVQWndKChartStatistics>());
    add(KChartWnd::HistoryIntraday, "历史走势", RuntimeClassOf<CVQWndRealChart_Mini>());

    // Builds a group of exactly one window, hidden at the start unless the caller says otherwise.
    // Side, ratio and size that a caller leaves out are the defaults of VQVIEW_DOCKWND.
    const auto group = [](int index, std::string_view caption, char hotKey, VQVIEW_DOCKWND window, bool shown = false) {
        return VQVIEW_DOCKGROUP{index, Tr(caption), hotKey, shown, {window}};
    };
    // The quote board is group 0 of each mode that has it and the one group shown from the start.
    // It docks to the main window of that mode, hence the parameter.
    const auto board = [&](int main) { return group(0, "组合报价板", 'H', {KChartWnd::QuoteBoard, main}, true); };
    // The index is passed in because it differs by mode: 9 beside the intraday chart, 5 beside the
    // K-line chart.
    const auto statistics = [&](int index, int main) {
        return group(index, "区域统计", 0, {KChartWnd::Statistics, main, DockSide::Floating, 0.1f, {266, 200}});
    };
    constexpr int list = WNDTPL_VIEW_PRICE_LIST, intraday = IntradayWnd::Main, kLine = KChartWnd::Main;
    AddVQWndDockMode({Tr("行情报价列表"), list, {board(list)}});
    // A group is known by its index and not by its place in the list: 12 stands before 11 here,
    // and the numbers between 4 and 9 are left out.
    AddVQWndDockMode({Tr("分时走势"),
                      intraday,
                      {board(intraday), group(4, "委托队列", 0, {IntradayWnd::OrderQueue, intraday, DockSide::Left}),
                       statistics(9, intraday),
                       group(12, "分时小视窗", 'K', {IntradayWnd::DataWindow, intraday, DockSide::Left, 0.1f}),
                       group(11, "资金流向", 'F', {KChartWnd::MoneyFlow, intraday, DockSide::Left})}});
    AddVQWndDockMode(
        {Tr("技术分析"),
         kLine,
         {board(kLine), group(1, "同步分析", 'T', {KChartWnd::HistoryIntraday, kLine, DockSide::Right, 0.3f}),
          group(2, "K线雷达", 'R', {KChartWnd::Radar, kLine, DockSide::Bottom, 0.1f}),
          group(3, "K线小视窗", 'K', {KChartWnd::SmallWindow, kLine, DockSide::Bottom, 0.1f}),
          group(4, "K线数据", 0, {KChartWnd::KData, kLine, DockSide::Top, 0.1f}), statistics(5, kLine)}});
    AddVQWndDockMode({Tr("综合浏览"), KChartWnd::Grid});
}

// Sets the title size and the visible board parts for both looks. A light view then keeps the
// colours its members were built with, and only a dark one is repainted.
void CVQPLXChartView::SetDisplayDefaults()
{
    m_PanFont.title.size = 22;
    m_PanSet.showTitle = m_PanSet.showIndicator = m_PanSet.showTabs = 1;
    if (!m_dark)
        return;
    // FillListSettings also fills fonts, which are dropped here so that the grid's lists keep
    // their own.
    VQLISTSET_FONT unused;
    FillListSettings(unused, m_gridColor.lists, m_gridSet.lists);
    VQPRICE_PANCOLOR& colors = m_PanColor;
    colors.titleText = kCyan;
    colors.captionText = colors.border = colors.noteText = colors.statusText = kGrey;
    colors.captionBack1 = 0x8B0000;
    colors.captionBack2 = 0xFF0000;
    colors.titleBack1 = colors.titleBack2 = colors.valueBack1 = colors.valueBack2 = 0;
    colors.sell = kDarkFall;
    colors.buy = kDarkRise;
    colors.spare = {0, 0, 0, 0, kGrey, 0x8B0000, 0};
    // The old first colour has to be read before crFore is replaced, since it tells the kinds of
    // field apart. A field still holding the default first colour gets the light red of rises, and
    // one with a colour of its own gets yellow. The fourth state has a dark blue background in
    // place of black.
    for (VQPRICE_FIELDCOLOR& field : m_fieldColors.groups) {
        const COLORREF light = field.crFore[0];
        const COLORREF first = light == VQPRICE_FIELDCOLOR().crFore[0] ? kDarkRise : kDarkPlain;
        field.crFore = {first, kDarkFall, Color::White, Color::White};
        field.crBack1 = {0, 0, 0, 0x800000};
        field.crBack2 = {0, 0, 0, 0x800000};
    }
}

// A light view returns with the caller's fonts and colours untouched, so these must hold usable
// values before the call. The list options are left alone in both looks.
void CVQPLXChartView::FillListSettings(VQLISTSET_FONT& fonts, VQLISTSET_COLOR& colors, VQLISTSET_SET&)
{
    if (!m_dark)
        return;
    fonts = {{22, 1, 0, "楷体_GB2312"}, {16}, {16}, {16, 1, 0, "Tahoma"}};
    colors = {.title = {kCyan, 0, 0},
              .head = {kGrey, 0, 0},
              .headBorder = 0x808080,
              .row = {kGrey, 0, 0},
              .selection = {kGrey, 0x404040, 0x404040},
              .horizontalLine = 0x202020,
              .verticalLine = 0x202020,
              .cursor = {Color::White, 0xA00000, 0x800000},
              .idleCursor = {Color::White, 0x500000, 0x400000}};
}

// Ties each member to the number of its block in the saved state. A number must keep its member
// and stay unique, or state saved earlier would be read into the wrong place.
void CVQPLXChartView::RegisterSettings()
{
    RegisterSaveData(1, m_nMainMode);
    // Of the whole quote only market and code are saved. After reading, LoadSavedSecurity looks
    // the rest up by these two, and a locked view copies its locked security into them before
    // saving.
    RegisterSaveData(4, m_StockHQ.market);
    RegisterSaveData(5, m_StockHQ.code);
    RegisterSaveData(12, m_PanFont);
    RegisterSaveData(13, m_PanColor);
    RegisterSaveData(14, m_PanSet);
    RegisterSaveData(17, m_gridSet);
    RegisterSaveDataAddress(20, m_fieldColors.groups, 512);
    RegisterSaveData(29, m_LabelDefine.current);
    RegisterSaveDataAddress(31, m_LabelDefine.groups, LabelGroup::kMostGroups);
    RegisterSaveData(100, m_synchronised);
    RegisterSaveData(101, m_operatingMain);
    RegisterSaveData(105, m_PanSetEx);
    // These hold a part of a larger record each, and so have blocks of their own.
    RegisterSaveData(200, m_WinInfo.classType);
    RegisterSaveData(201, m_WinInfo.orders);
    RegisterSaveData(202, m_bLockScreen);
    RegisterSaveData(203, m_bLockStock);
    RegisterSaveData(204, m_bAutoPage);
    RegisterSaveData(205, m_nAutoPageSeconds);
    RegisterSaveDataAddress(206, m_GroupFieldDef, 256);
}

// The rows take pointers to the view's own font and colour members, so the view must outlive their
// use. The data row offers a font but has no colour row.
void CVQPLXChartView::AddQuoteProperties(PropertyPages& pages)
{
    PropertyGroup& group = pages.AddPage("报价板").AddGroup("报价板");
    group.FontHeading();
    group.FontRow("名称", &m_PanFont.title);
    group.FontRow("项目", &m_PanFont.caption);
    group.FontRow("数据", &m_PanFont.value);
    group.Row({"名称", prop::Color("前景", &m_PanColor.titleText), prop::Color("背景①", &m_PanColor.titleBack1),
               prop::Color("背景②", &m_PanColor.titleBack2)});
    group.Row({"项目", prop::Color("前景", &m_PanColor.captionText), prop::Color("背景①", &m_PanColor.captionBack1),
               prop::Color("背景②", &m_PanColor.captionBack2)});
}

}  // namespace tt::charts
