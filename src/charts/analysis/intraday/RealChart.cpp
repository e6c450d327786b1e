// The life of an intraday chart: its settings, its modes and its companion windows.

#include "charts/analysis/api/RealChart.h"

#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartDataRect.h"
#include "chartkernel/api/ChartLook.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/BoardWindows.h"
#include "charts/analysis/api/CancelList.h"
#include "charts/analysis/api/ChartScreen.h"
#include "charts/analysis/api/ChartWinLink.h"
#include "charts/analysis/api/CombinedPan.h"
#include "charts/analysis/api/DynTickList.h"
#include "charts/analysis/api/RealChartList.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "quotes/hub/api/Markets.h"

namespace tt::charts {
namespace {

using namespace chartkernel;

constexpr std::string_view kModeNames[kIntradayModes] = {"分时", "Tick", "明细", "大单", "价量表"};
constexpr TextColors kDarkText{Color::Silver, Color::Black, Color::Black};
constexpr COLORREF kDarkLine = 0x303030, kDarkCursor = 0x603010, kDarkRise = 0x5454FF, kDarkFall = 0x54E054;

CVQWndRealChart::CodeByMarket MarketIndexes()
{
    CVQWndRealChart::CodeByMarket codes{};
    codes[Market::SZ] = "SZ399001";
    codes[Market::SH] = "SH999999";
    codes[Market::PT] = "HZ99999";
    codes[Market::HK] = "HK299001";
    return codes;
}

VQLISTSET_COLOR DarkListColors()
{
    VQLISTSET_COLOR colors;
    colors.title = colors.row = kDarkText;
    colors.head = {Color::Silver, 0x202020, 0x202020};
    colors.selection = colors.cursor = colors.idleCursor = {Color::White, kDarkCursor, kDarkCursor};
    colors.headBorder = colors.horizontalLine = colors.verticalLine = colors.lockLine = kDarkLine;
    return colors;
}

// For a chart whose host names no field colours.
FieldColors DarkFieldColors()
{
    FieldColors colors = CopyDataItemTable();
    for (VQPRICE_FIELDCOLOR& field : colors.groups) {
        const bool byTrend = field.Text(ColorClass::Rise) == Color::Red;
        field.crFore = {byTrend ? kDarkRise : Color::Yellow, kDarkFall, Color::Silver, Color::White};
    }
    return colors;
}

void RepairCodes(CVQWndRealChart::CodeByMarket& codes)
{
    const auto isPrintable = [](char character) { return character > ' ' && character <= '~'; };
    for (int market = 0; market < kMarketCount; ++market)
        if (!std::ranges::all_of(codes[market].view(), isPrintable))
            codes[market] = MarketIndexes()[market];
}

bool HasOrderBook(const stock_hq& quote)
{
    return !IsIndex(quote.type) && ClassOf(quote.type) != SecurityClass::Future;
}

}  // namespace

CVQWndRealChart::CVQWndRealChart()
    : m_RDataFont{{12}, {12}, {16, 1, 0, "Tahoma"}}, m_RDataColor(VQKCHARTDATA_COLOR::Defaults(kLookDos)),
      m_RDataSet(VQKCHARTDATA_SET::Defaults()), m_OverlayCodes(MarketIndexes()), m_CompareCodes(MarketIndexes()),
      m_listColor(DarkListColors())
{
    constexpr int previousClosePosition = 2;
    m_bKLineMode = false;
    m_nColorStyle = kLookDos;
    m_CompareCodes[Market::CF] = "SH000300";
    m_RDataSet.show[previousClosePosition] = false;

    m_RChartFont.title = m_RChartFont.quoteCaption = m_RChartFont.quoteValue = {16};
    m_listFont.head = m_listFont.text = m_listFont.digits = {16};
    m_listSet.verticalLines = m_listSet.lockLine = true;
    m_RChartColor.title = {Color::Yellow, Color::Black, Color::Black};
    m_RChartColor.quoteLine = kDarkText;
    m_RChartColor.border = kDarkLine;
    m_RChartSet.showInformation = m_RChartSet.showTabs = m_RChartSet.showQuoteCaptions = true;
    m_RChartSet.showTitle = m_RChartSet.showQuotes = m_RChartSet.showAverage = true;
}

CVQWndRealChart::~CVQWndRealChart()
{
    DestroyWindow();
}

int CVQWndRealChart::OnCreate()
{
    if (IsMainIntraday())
        RegisterBlocks();
    if (CVQWndPLXBaseChart::OnCreate() == -1)
        return -1;
    RepairBlocks();
    ShowDataRect(true);

    if (IsMainIntraday()) {
        RegisterKeys();
        m_chartLabel.SetParentWnd(m_pWndDataRect.get());
        m_chartLabel.SetRightAligned(true);
        for (int mode = 0; mode < kIntradayModes; ++mode)
            m_chartLabel.AddTabItem({.text = Tr(kModeNames[mode], TextGroup::OperatorTabs), .id = mode});
        m_chartLabel.onSelect = [this](int tab) { SetMode(static_cast<IntradayMode>(tab)); };
    }
    for (CDockViewTabCtrl* bar : {&m_functionLabel, &m_lineLabel}) {
        bar->SetTabStyle(TabStyle::Bottom);
        bar->SetToButtonTab(true);
    }
    m_lineLabel.onListButton = [this](CPoint corner) { PopupZBLabelMenu(corner); };
    CalcWinPos();
    return 0;
}

void CVQWndRealChart::RegisterKeys()
{
    static constexpr KeyRow kKeys[] = {
        {VK_DELETE, Modifier::None, IntradayCmd::ToggleTrades, "成交明细"},
        {VK_DELETE, Modifier::Ctrl, IntradayCmd::ToggleBigTrades, "大笔成交明细"},
        {VK_F4, Modifier::Ctrl, IntradayCmd::NextMode, "切换走势图"},
        {'J', Modifier::Alt, IntradayMenuCmd::AverageLine, "均价线"},
        {'M', Modifier::Alt, IntradayMenuCmd::MovingAverage, "移动平均线"},
        {'U', Modifier::Alt, IntradayMenuCmd::VolumeProfile, "量价图"},
    };
    static constexpr const char* kDays[kMaxMapDays] = {"当日走势",   "近两日走势", "近三日走势", "近四日走势",
                                                       "近五日走势", "近六日走势", "近七日走势", "近八日走势",
                                                       "近九日走势", "近十日走势"};
    UnregisterAccelerator(ChartCmd::OverlayMA);
    UnregisterAccelerator(ChartCmd::OverlayPAV);
    RegisterKeyTable(*this, kKeys, TextGroup::HotKeys);
    for (UINT days = 1; days <= kMaxMapDays; ++days)
        RegisterAccelerator('0' + days % 10, Modifier::Ctrl, IntradayMenuCmd::OneDay + days - 1,
                            Tr(kDays[days - 1], TextGroup::HotKeys));
}

void CVQWndRealChart::RegisterBlocks()
{
    using enum SaveClass;
    RegisterSaveData(5005, m_listFont, Font);
    RegisterSaveData(5006, m_listColor, Color);
    RegisterSaveData(5007, m_listSet, Setting);
    RegisterSaveData(5008, m_SchemeGuid[Scheme::ToolLine]);
    RegisterSaveData(5009, m_nListItemFlags);
    RegisterSaveData(5011, m_RChartFont, Font);
    RegisterSaveData(5012, m_RChartColor, Color);
    RegisterSaveData(5013, m_RChartSet, Setting);
    RegisterSaveData(5014, m_AssistFlags, Setting);
    RegisterSaveData(5015, m_RDataFont, Font);
    RegisterSaveData(5016, m_RDataColor, Color);
    RegisterSaveData(5017, m_RDataSet, Setting);
    RegisterSaveData(5018, m_bShowCtrlLabel, Setting);
    RegisterSaveData(5019, m_bOverlay, Setting);
    RegisterSaveData(5020, m_OverlayCodes, Setting);
    RegisterSaveData(5021, m_bShowDataWndOnCursor, Setting);
    RegisterSaveData(5022, m_bCompare, Setting);
    RegisterSaveData(5023, m_CompareCodes, Setting);
}

void CVQWndRealChart::RepairBlocks()
{
    VQPRICE_RCHARTFONT& fonts = m_RChartFont;
    for (FontSetting* font :
         {&fonts.title, &fonts.quoteCaption, &fonts.quoteValue, &fonts.axisValue, &fonts.timeAxis, &fonts.dateAxis,
          &fonts.information, &m_RDataFont.label, &m_RDataFont.value, &m_RDataFont.large})
        CheckPanFont(*font);

    const VQPRICE_RCHARTSET defaults;
    VQPRICE_RCHARTSET& set = m_RChartSet;
    if (!(set.priceShare >= 0.05f && set.priceShare <= 0.95f))
        set.priceShare = defaults.priceShare;
    set.tickScrollBar = set.tickScrollBar == 1;
    set.secondScrollBar = set.secondScrollBar == 1;
    if (Mode() > IntradayMode::PriceVolume)
        set.mode = defaults.mode;
    if (set.earlierDays >= kMaxMapDays)
        set.earlierDays = 0;
    RepairCodes(m_OverlayCodes);
    RepairCodes(m_CompareCodes);
}

void CVQWndRealChart::OnAfterReadRegistSaveData(bool partial)
{
    CVQWndPLXBaseChart::OnAfterReadRegistSaveData(partial);
    if (!partial)
        return;
    RepairBlocks();
    m_taggedCodes.reset();
    CalcWinPos();
}

void CVQWndRealChart::OnDestroy()
{
    m_pTradeList.reset();
    CloseTeleChannel_RChart();
    m_chartLabel.SetParentWnd(nullptr);
    CVQWndPLXBaseChart::OnDestroy();
}

void CVQWndRealChart::SetWinInformation(winInformation* list)
{
    if (!m_Link)
        m_Link = std::make_unique<CChartWinLink>();
    m_Link->SetChartWinInformation(list);
}

void CVQWndRealChart::SetSetInfo(const FieldColors* fieldColors, const VQPRICE_PANCOLOR* panColor,
                                 VQPRICE_PANSET* panSet)
{
    m_pFieldColors = fieldColors;
    m_pPanColor = panColor;
    m_pPanSet = panSet;
}

void CVQWndRealChart::SetToRChartPan(VQPRICE_RCHARTFONT* fonts, VQPRICE_RCHARTCOLOR* colors, VQPRICE_RCHARTSET* set)
{
    if ((m_pRChartFont = fonts))
        m_RChartFont = *fonts;
    if ((m_pRChartColor = colors))
        m_RChartColor = *colors;
    if ((m_pRChartSet = set))
        m_RChartSet = *set;
    RepairBlocks();
    CalcWinPos();
}

const FieldColors& CVQWndRealChart::Colors() const
{
    static const FieldColors defaults = DarkFieldColors();
    return m_pFieldColors ? *m_pFieldColors : defaults;
}

int CVQWndRealChart::MarketNumber() const
{
    const int market = MarketOf(Quote().position);
    return IsMarket(market) ? market : Market::SZ;
}

void CVQWndRealChart::SetMode(IntradayMode mode)
{
    if (mode == Mode() || mode > IntradayMode::PriceVolume)
        return;
    m_RChartSet.mode = static_cast<VQPRICE_RCHARTSET::Mode>(mode);
    if (CVQView* view = GetParentView(); view && ShowsList() && IsCompanionShown(IntradayWnd::DataWindow))
        view->ShowAssistVQWnd(IntradayWnd::DataWindow, Showing::Hide);
    CalcWinPos();
    SetModifyFlag(true);
    TimerReflash();
}

void CVQWndRealChart::CalcWinPos()
{
    if (!m_pWndDataRect)
        return;
    const bool compares = m_bCompare && Mode() == IntradayMode::Minutes && !m_bHistoryMode;
    m_nCreateStyle = compares ? m_nCreateStyle | CreateStyle::ExtraArea : m_nCreateStyle & ~CreateStyle::ExtraArea;
    if (m_pExtraWnd)
        m_pExtraWnd->ShowWindow(false);

    if (ShowsList() && !m_pTradeList) {
        m_pTradeList = MakeWnd<CVQWndRealChartList>();
        m_pTradeList->Create("成交数据列表", this);
        m_pTradeList->SetListBigDef(&m_RChartSet, &m_RChartColor);
    }
    if (ShowsList()) {
        m_pTradeList->SetListSet(m_listFont, m_listColor, m_listSet);
        if (m_pPanColor)
            m_pTradeList->SetVQScrollColorSet(m_pPanColor->scroll);
    } else {
        const std::int16_t period = Mode() == IntradayMode::Ticks ? Period::Tick : Period::MinuteMap;
        if (std::exchange(m_KChartParamSet.period, period) != period)
            m_nLastStockKey = ReadMode::Full;
    }
    if (m_pTradeList) {
        if (!ShowsList() && m_pTradeList->HasFocus())
            SetFocus();
        m_pTradeList->ShowWindow(ShowsList());
    }
    ShowChartWnds(!ShowsList());
    OnWindowPosChanged();
    ApplySubChart();
    m_pWndDataRect->Invalidate();
}

void CVQWndRealChart::OnWindowPosChanged()
{
    CVQWndPLXBaseChart::OnWindowPosChanged();
    if (!ShowsList() || !m_pTradeList)
        return;
    CRect rest = GetClientRect();
    m_pWndDataRect->MoveWindow(rest.CutTop(OnDataRect_SetHeight()));
    m_pWndDataRect->ShowWindow();
    m_pTradeList->MoveWindow(rest);
}

void CVQWndRealChart::OnDraw(CDC& dc)
{
    if (!ShowsList())
        CVQWndPLXBaseChart::OnDraw(dc);
}

void CVQWndRealChart::OnLButtonDblClk(UINT, CPoint)
{
    // Posted: the view replaces this window.
    if (const CVQView* view = GetParentView())
        view->PostMessage(WM_VQPROCESSOR, Screen::KLine);
}

bool CVQWndRealChart::OnChartRect_LButtonDblClk(int pane, CWnd*, UINT flags, CPoint point)
{
    if (pane == 0)
        OnLButtonDblClk(flags, point);
    return pane == 0;
}

CVQWnd* CVQWndRealChart::Companion(int id) const
{
    const CVQView* view = GetParentView();
    return view ? view->GetVQWnd(id) : nullptr;
}

bool CVQWndRealChart::IsCompanionShown(int id) const
{
    return Companion(id) && Companion(id)->IsWindowVisible();
}

void CVQWndRealChart::ShowHKAccWnd()
{
    CVQView* view = GetParentView();
    if (!view || !IsMainIntraday())
        return;
    m_pStockHQ->dataLevel = static_cast<std::uint8_t>(quotes::GetDataLevel(Quote().market));
    const bool hasBook = HasOrderBook(Quote());
    const bool hongKong = Quote().market == "HK";
    const bool deep = hongKong || (Quote().dataLevel == 2 && hasBook);
    const bool level2 =
        deep && hasBook && m_RChartSet.level2WindowsShown && (hongKong || TypeOf(Quote().type) != SecurityType::HShare);
    const std::pair<int, bool> wanted[] = {
        {IntradayWnd::MoneyFlow, level2 && !m_bHistoryMode},
        {IntradayWnd::OrderQueue, level2},
        {IntradayWnd::StepList, level2},
        {IntradayWnd::AskBidList, hasBook && m_AssistFlags.askBidList},
        {IntradayWnd::MarketStatistics, deep && m_RChartSet.marketStatisticsShown},
        {IntradayWnd::CancelList, hasBook && m_AssistFlags.cancelList},
        {IntradayWnd::DeepAnalysis, m_AssistFlags.deepAnalysis != 0},
        {IntradayWnd::HKBrokerQueue, hongKong && m_AssistFlags.hkBrokerQueue},
        {IntradayWnd::HKLinks, hongKong && m_AssistFlags.hkLinks},
    };
    // The view reports each change back, but a window that this security lacks is still wanted for the next.
    const auto choices = std::tuple(m_AssistFlags, m_RChartSet.level2WindowsShown, m_RChartSet.marketStatisticsShown);
    for (const auto& [id, show] : wanted)
        if (show != IsCompanionShown(id))
            view->ShowAssistVQWnd(id, show ? Showing::Show : Showing::Hide);
    std::tie(m_AssistFlags, m_RChartSet.level2WindowsShown, m_RChartSet.marketStatisticsShown) = choices;
    FitCtrlLabel();
    Invalidate();
}

int CVQWndRealChart::CancelMarksHeight() const
{
    // A small chart keeps most of its height for the panes: the strip shrinks to a share of it, and is left out where
    // that would be too low for the marks and the line of their totals.
    constexpr int kHeight = 56, kLeast = 20, kShareOfChart = 4;
    if (!IsMainIntraday() || ShowsList() || !m_AssistFlags.cancelList || !HasOrderBook(Quote()))
        return 0;
    const int height = std::min(kHeight, GetClientRect().Height() / kShareOfChart);
    return height < kLeast ? 0 : height;
}

void CVQWndRealChart::OnBeforeShowAssistVQWnd(int id, bool show)
{
    switch (id) {
    case IntradayWnd::AskBidList: m_AssistFlags.askBidList = show; break;
    case IntradayWnd::CancelList: m_AssistFlags.cancelList = show; break;
    case IntradayWnd::DeepAnalysis: m_AssistFlags.deepAnalysis = show; break;
    case IntradayWnd::HKBrokerQueue: m_AssistFlags.hkBrokerQueue = show; break;
    case IntradayWnd::HKLinks: m_AssistFlags.hkLinks = show; break;
    case IntradayWnd::MarketStatistics: m_RChartSet.marketStatisticsShown = show; break;
    case IntradayWnd::OrderQueue:
    case IntradayWnd::StepList: m_RChartSet.level2WindowsShown = show; break;
    default: break;
    }
    FitCtrlLabel();
    Invalidate();
}

void CVQWndRealChart::OnSynchroChart()
{
    if (!IsMainVQWnd())
        return;
    if (!m_KChartStatus.IsCursorShown() || !m_KChartCtrl.HasBar(m_KChartStatus.cursorItem)) {
        m_nLastCursorTime = -1;
        if (auto* cancels = dynamic_cast<CVQWndCancelList*>(Companion(IntradayWnd::CancelList)))
            cancels->SetCursorOrder(-1);
        return;
    }
    const int time = m_KChartCtrl.Bar(m_KChartStatus.cursorItem).time;
    if (std::exchange(m_nLastCursorTime, time) == time)
        return;
    // In the tick modes the cancel list finds the cursor's own tick; on the minute map, its minute.
    const std::span<const VQTickData_Packet> trades =
        Mode() == IntradayMode::Minutes ? std::span<const VQTickData_Packet>() : m_trades;
    for (CVQWnd* window : GetMiniDockCtrl()->GetVQWnds()) {
        if (!window->IsWindowVisible())
            continue;
        if (auto* ticks = dynamic_cast<CVQWndPriceTick*>(window))
            ticks->SetCursorTime(time);
        else if (auto* board = dynamic_cast<CVQWndCombinedPan*>(window))
            board->SetCursorTime(time);
        else if (auto* detail = dynamic_cast<CVQWndDynTickList*>(window))
            detail->SetCursorTime(time);
        else if (auto* cancels = dynamic_cast<CVQWndCancelList*>(window))
            cancels->SetCursorOrder(time, trades);
    }
}

void CVQWndRealChart::OnShowCursor(bool shown)
{
    if (CVQView* view = GetParentView(); view && m_bShowDataWndOnCursor)
        view->ShowAssistVQWnd(IntradayWnd::DataWindow, shown ? Showing::Show : Showing::Hide);
}

}  // namespace tt::charts
