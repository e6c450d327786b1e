// What the main view hands to the windows that it shows, and which of its buttons each mode uses.

#include "charts/analysis/api/KChart.h"
#include "charts/analysis/api/ViewDefaults.h"
#include "frameworkapi/controls/ToolBar.h"
#include "quotes/hongkong/Frame.h"
#include "quotes/hongkong/MainView.h"
#include "quotes/hongkong/Navigation.h"
#include "quotes/hub/api/Quotes.h"

#include <set>

namespace tt::quotes::hongkong {
namespace {

/// The buttons that every mode shows.
constexpr UINT kCommonButtons[] = {DeskCmd::ToggleNavigation, DeskCmd::Back, DeskCmd::Forward, DeskCmd::UpdateTime};

/// The modes whose main window has rows to export.
const std::set<int> kExportModes{HKWnd::KLine,         HKWnd::SingleSecurity, HKWnd::TickList,     HKWnd::CompanyData,
                                 HKWnd::MyStocks,      HKWnd::QuickList,      HKWnd::WarrantGuide, HKWnd::SpecialStats,
                                 HKWnd::HotStocks,     HKWnd::MarketIndex,    HKWnd::Futures,      HKWnd::Options,
                                 HKWnd::FuturesQuotes, HKWnd::AShareH};

struct ModeControls {
    int mode;
    std::vector<UINT> controls;
};
const ModeControls kModeControls[] = {
    {HKWnd::KLine, {Selector::Stock, Selector::Index}},
    {HKWnd::SingleSecurity, {Selector::Stock}},
    {HKWnd::TickList, {Selector::Stock}},
    {HKWnd::CompanyData, {Selector::Stock}},
    {HKWnd::MultiBoard, {DeskCmd::LayoutMenu}},
    {HKWnd::MyStocks, {DeskCmd::AddStock, DeskCmd::DeleteStock, DeskCmd::EditStock}},
    {HKWnd::QuickList, {Selector::Category}},
    {HKWnd::WarrantGuide, {Selector::Underlying}},
    {HKWnd::HotStocks, {Selector::SortKind}},
    {HKWnd::Futures, {Selector::Futures}},
    {HKWnd::Options, {Selector::Option}},
};

/// The modes that show one share and offer only the stock selector: an index or a future picked elsewhere leaves
/// the share that they showed last.
const std::set<int> kShareModes{HKWnd::SingleSecurity, HKWnd::TickList, HKWnd::CompanyData};

/// The selector that a mode fills with its first line when it is empty, and that line.
struct FirstChoice {
    int mode;
    UINT selector;
    std::string_view text;
};
constexpr FirstChoice kFirstChoices[] = {{HKWnd::Futures, Selector::Futures, "HSIF"},
                                         {HKWnd::Options, Selector::Option, "HSI"}};

}  // namespace

DeskSettings CHKChartView::Settings()
{
    return {.view = this,
            .quote = &m_StockHQ,
            .fieldColors = &m_fieldColors,
            .boardFonts = &m_PanFont,
            .boardColors = &m_PanColor,
            .boardSet = &m_PanSet,
            .listFonts = &m_listFonts,
            .listColors = &m_listColors,
            .listSet = &m_listSet,
            .windowInfo = &m_WinInfo,
            .quoteColors = m_choices.colors,
            .brokerText = &m_brokerText,
            .brokerNames = m_choices.brokerNames,
            .newestTradeFirst = m_PanSet.ticksUpward != 0};
}

void CHKChartView::KeepToShare(int mode)
{
    if (!ShownByOtherWindows(m_StockHQ)) {
        m_lastShare = {std::string(m_StockHQ.code.view()), std::string(m_StockHQ.market.view())};
        return;
    }
    if (!kShareModes.contains(mode))
        return;
    if (const auto share = GetQuoteByCode(m_lastShare.first, m_lastShare.second))
        m_StockHQ = *share;
}

void CHKChartView::LinkDeskWindows()
{
    const DeskSettings settings = Settings();
    for (CVQWnd* window : GetVQWnds()) {
        if (auto* desk = dynamic_cast<DeskWindow*>(window))
            desk->TakeDeskSettings(settings);
    }
    if (auto* monitor = dynamic_cast<DeskWindow*>(Desk().floatingMonitor.get()))
        monitor->TakeDeskSettings(settings);
}

void CHKChartView::OnDynVQWndCreateAfter()
{
    if (!m_created) {
        CVQPLXChartView::OnDynVQWndCreateAfter();
        return;
    }
    // A new table takes the desk's quote colours; later the colour page may change single fields.
    if (m_fieldColors.groups.empty()) {
        m_fieldColors = charts::DefaultFieldColors(kFieldColorScheme);
        SetPriceFieldColor_Price(m_choices.colors.rise, m_choices.colors.fall, m_choices.colors.flat);
    }
    KeepToShare(ShownMode());
    LinkDeskWindows();
    CVQPLXChartView::OnDynVQWndCreateAfter();
    const int mode = ShownMode();
    if (auto* chart = MainWindow<charts::CVQWndKChart>(); chart && mode == HKWnd::KLine)
        chart->SetFocus();
    ShowModeButtons(mode);
    if (CHKChartFrame* frame = Frame(); frame && frame->Navigation())
        frame->Navigation()->HighlightButton(mode);
}

void CHKChartView::ShowModeButtons(int mode)
{
    if (!m_toolBar)
        return;
    m_toolBar->ShowAllButtons(false);
    for (const UINT button : kCommonButtons)
        m_toolBar->ShowButton(button, true);
    m_toolBar->ShowButton(DeskCmd::FloatingMonitor, static_cast<bool>(Desk().floatingMonitorClass));
    m_toolBar->ShowButton(DeskCmd::Export, kExportModes.contains(mode));
    for (const ModeControls& row : kModeControls) {
        if (row.mode == mode) {
            for (const UINT control : row.controls)
                m_toolBar->ShowButton(control, true);
        }
    }
    for (const FirstChoice& first : kFirstChoices) {
        if (first.mode == mode && m_selectors.Box(first.selector).GetWindowText().empty())
            m_selectors.Choose(first.selector, first.text);
    }
}

int CHKChartView::OnReflashView(int reason, CWnd* except)
{
    // A window of the mode may have picked another security since.
    KeepToShare(ShownMode());
    const DeskSettings settings = Settings();
    bool refreshed = false;
    for (CVQWnd* window : GetVQWnds()) {
        if (window == except || (reason != -1 && !window->IsWindowVisible()))
            continue;
        if (auto* desk = dynamic_cast<DeskWindow*>(window))
            refreshed = desk->RefreshFromDesk(settings) || refreshed;
    }
    // A selector that the user is not typing into shows the current security again.
    CWnd* focus = CWnd::GetFocus();
    if (focus && !m_selectors.Box(Selector::Stock).IsChild(focus) && focus != &m_selectors.Box(Selector::Stock))
        m_selectors.RestoreStock();
    if (focus && !m_selectors.Box(Selector::Index).IsChild(focus) && focus != &m_selectors.Box(Selector::Index))
        m_selectors.RestoreIndex();
    return refreshed ? 1 : 0;
}

}  // namespace tt::quotes::hongkong
