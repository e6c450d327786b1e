// How the user drives the multi-chart grid.

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/IntradayCommands.h"
#include "charts/analysis/api/KChartHost.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/kline/grid/MultiChart.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/DataCommands.h"

namespace tt::charts {

namespace ChartCmd = chartkernel::ChartCmd;

namespace {

// Turns keys, tabs, menu commands, mouse clicks and drops into changes of the grid's mode, side
// lengths, page, class or selected cell. Commands meet in `OnVQProcessor`, which handles the
// grid's own, then tries `OnLayoutCommand` and hands what is left to the selected cell. Mode,
// sides and class are written into the records behind `m_set` and `m_list`, and `SetChartPos` or
// `TimerReflash` then brings the cells in line. `m_follow` and `m_reload` tell that refresh what
// to do, so they are set before it is called.
constexpr int kSmallestSquare = 2, kSquares = 3;
constexpr UINT kMarketCommands = 9;
// Bits 0 and 1 of `selectedMarkets`, the ones that `FirstMarket` and the command after it toggle.
constexpr std::uint32_t kBothMarkets = 3;
constexpr UINT kClassTreeDrag = 0x70002005;

// A key without a case in the grid, such as those of the intraday chart, ends at the selected cell
// like an unknown menu command.
constexpr KeyRow kKeys[] = {
    {VK_PRIOR, Modifier::None, ChartCmd::PreviousStock},
    {VK_NEXT, Modifier::None, ChartCmd::NextStock},
    {VK_HOME, Modifier::None, ChartCmd::DataBegin},
    {VK_END, Modifier::None, ChartCmd::DataEnd},
    {VK_UP, Modifier::None, ChartCmd::CursorUp},
    {VK_DOWN, Modifier::None, ChartCmd::CursorDown},
    {VK_LEFT, Modifier::None, ChartCmd::CursorLeft},
    {VK_RIGHT, Modifier::None, ChartCmd::CursorRight},
    {VK_LEFT, Modifier::Alt, ChartCmd::ScrollLeftFast},
    {VK_RIGHT, Modifier::Alt, ChartCmd::ScrollRightFast},
    {VK_LEFT, Modifier::Shift, PriceListCmd::PreviousDate},
    {VK_RIGHT, Modifier::Shift, PriceListCmd::NextDate},
    // For the selected intraday chart.
    {'J', Modifier::Alt, IntradayMenuCmd::AverageLine},
    {'M', Modifier::Alt, IntradayMenuCmd::MovingAverage},
    {VK_F4, Modifier::Ctrl, IntradayCmd::NextMode},
};

// Null for a drag of another kind, which both drop handlers take as a refusal. The kind is checked
// first because the data is then read as a class under that same kind.
const VQTradeData_StockClassType* DraggedClass(const DragData& data)
{
    const bool isClass =
        data.kind == ViewCmd::ShowClass || data.kind == PriceListCmd::ClassChosen || data.kind == kClassTreeDrag;
    return isClass ? data.As<VQTradeData_StockClassType>(data.kind) : nullptr;
}

}  // namespace

int CVQWndMultiChart::OnCreate()
{
    RegisterKeyTable(*this, kKeys);
    // Ctrl+1 sends `OneDay` and Ctrl+2 the command after it, so the commands must be adjacent. The
    // remainder would give a tenth day the key 0.
    for (UINT days = 1; days <= kMaxMapDays; ++days)
        RegisterAccelerator('0' + days % 10, Modifier::Ctrl, IntradayMenuCmd::OneDay + days - 1);
    RegisterCharAccelerator('+', ChartCmd::NextMyLine);
    RegisterCharAccelerator('-', ChartCmd::PreviousMyLine);
    ReadRegistSaveDataFromFrame();

    m_tabs.SetRightAligned(true);
    m_tabs.AddTabItem({.text = Tr("排行"), .id = static_cast<int>(GridMode::HotLists)});
    m_tabs.AddTabItem({.text = Tr("走势"), .id = static_cast<int>(GridMode::IntradayCharts)});
    m_tabs.AddTabItem({.text = Tr("K线"), .id = static_cast<int>(GridMode::KLineCharts)});
    // The mode is read from the tab's id, not from its position, so the order of the tabs may
    // change freely.
    m_tabs.onSelect = [this](int tab) { SetMode(static_cast<GridMode>(m_tabs.GetTabItemID(tab))); };
    return 0;
}

void CVQWndMultiChart::RegisterCellKeys()
{
    // The small K-line charts know the keys of prices and periods; lists and intraday charts have no use for them.
    using Chart = chartkernel::CVQWndPLXBaseChart;
    const bool chartKeys = Mode() == GridMode::KLineCharts;
    // The exchange stores the new state and returns the old one. Equal states end here, so the
    // keys are not registered twice, nor removed before they were registered.
    if (std::exchange(m_chartKeys, chartKeys) == chartKeys)
        return;
    if (chartKeys)
        Chart::RegistKChartAccelerator(*this, Chart::Keys::PricesAndPeriods);
    else
        Chart::UnregistKChartAccelerator(*this, Chart::Keys::PricesAndPeriods);
}

void CVQWndMultiChart::SetMode(GridMode mode)
{
    m_set->mode = mode;
    // Lists and charts have side lengths of their own, so a page number need not carry over
    // between modes. The next refresh pages to the current security instead.
    m_follow = true;
    SetChartPos();
    UpdatePropertyInfo();
}

void CVQWndMultiChart::SetSquare(GridMode mode, int side)
{
    // The mode goes first because `Columns` and `Rows` pick their entry by it: 0 for the lists, 1
    // for both kinds of chart. Set later, the new side would go to the mode that is being left.
    m_set->mode = mode;
    Columns() = Rows() = static_cast<std::int8_t>(side);
    SetMode(mode);
}

void CVQWndMultiChart::ShowPage(int page)
{
    // A grid without pages counts as one page, which keeps the remainder below from dividing by
    // zero.
    const int pages = std::max(PageCount(), 1);
    // Wraps at both ends: of 5 pages, -1 gives (-1 + 5) % 5 = 4 and 5 gives 0. Adding `pages` once
    // suffices because callers go no lower than -1.
    m_page = (page + pages) % pages;
    // Must be clear before the refresh, which would otherwise page back to the current security.
    m_follow = false;
    TimerReflash();
    // A last page may be only partly filled, so the selected place can be empty now; the selection
    // then falls back to the first cell.
    if (!CellWindow(m_selected))
        Select(0);
    if (CVQView* view = GetParentView())
        view->OnVQProcessor(KChartCmd::RestartPageTurns, {});
}

void CVQWndMultiChart::ShowClass(const VQTradeData_StockClassType& classType)
{
    m_list->classType = classType;
    // Both numbers count within the old class's securities and mean nothing in the new one.
    m_page = m_selected = 0;
    // Without this a locked grid would keep the old class's items.
    m_reload = true;
    SetChartPos();
}

void CVQWndMultiChart::OnSetClassType()
{
    if (const auto chosen = quotes::SelectClassTypeDialog(&m_list->classType, "选择类型", 0))
        ShowClass(*chosen);
}

void CVQWndMultiChart::SetAppCommand(const APPMENUCOMMAND_HQ& record)
{
    if (record.classType) {
        // No markets means the present ones.
        VQTradeData_StockClassType classType = *record.classType;
        if (classType.selectedMarkets == 0)
            classType.selectedMarkets = m_list->classType.selectedMarkets;
        ShowClass(classType);
    }
    // The numbers of `windowKind` must be those of `GridMode`. This comes after `ShowClass`, so
    // the final layout has both the new class and the new mode.
    SetMode(static_cast<GridMode>(record.windowKind));
}

void CVQWndMultiChart::SetAppCommandMenuStatus(CMenu& menu) const
{
    const UINT squares = ShowsLists()      ? UINT{MenuCmd::HotListsGrid2x2}
                         : ShowsIntraday() ? UINT{IntradayMenuCmd::Grid2x2}
                                           : UINT{KLineMenuCmd::Grid2x2};
    // A 3x3 grid checks the second item, at first + 3 - 2. Unequal sides, or a single cell, match
    // no item and check none.
    if (Columns() == Rows() && Rows() >= kSmallestSquare)
        menu.CheckMenuRadioItem(squares + Rows() - kSmallestSquare);
    // The items of the lists and intraday charts act on the cells, which share their settings: the first shows them.
    const Slot& first = m_slots[0];
    if (ShowsLists() && first.list)
        first.list->SetAppCommandMenuStatus(menu);
    else if (ShowsIntraday() && first.intraday)
        first.intraday->SetAppCommandMenuStatus(menu);
}

bool CVQWndMultiChart::OnLayoutCommand(UINT command)
{
    // The grid's own commands keep the present mode; the other three sets of commands switch to
    // theirs.
    const std::pair<UINT, GridMode> squares[] = {{GridCmd::Grid2x2, Mode()},
                                                 {MenuCmd::HotListsGrid2x2, GridMode::HotLists},
                                                 {IntradayMenuCmd::Grid2x2, GridMode::IntradayCharts},
                                                 {KLineMenuCmd::Grid2x2, GridMode::KLineCharts}};
    for (const auto& [first, mode] : squares)
        if (command - first < kSquares) {
            SetSquare(mode, kSmallestSquare + static_cast<int>(command - first));
            return true;
        }
    VQTradeData_StockClassType classType = m_list->classType;
    if (command == MenuCmd::AllMarkets)
        classType.selectedMarkets = kBothMarkets;
    else if (command - MenuCmd::FirstMarket < kMarketCommands)
        classType.selectedMarkets ^= 1u << (command - MenuCmd::FirstMarket);
    else
        return false;
    // Unticking the last market would leave nothing to show. With only bit 0 set, toggling the
    // first market gives 0, and the class's full set of markets is taken instead.
    if (classType.selectedMarkets == 0)
        classType.selectedMarkets = classType.markets;
    ShowClass(classType);
    return true;
}

// True means the command is done with; a `break` lets it go on to the layout commands and the
// selected cell.
bool CVQWndMultiChart::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case ChartCmd::WheelUp:
    case ChartCmd::WheelDown:
        // The wheel turns pages only while the securities are locked, yet it is used up either
        // way, so no cell gets it from here.
        if (IsLocked())
            ShowPage(m_page + (command == ChartCmd::WheelUp ? -1 : 1));
        return true;
    case ChartCmd::CursorUp:
    case ChartCmd::CursorDown:
        // Up and down belong to the selected list in this mode, so they go on to it.
        if (ShowsLists())
            break;
        // A step past the top or bottom row is dropped: in a 3x3 grid, down from cell 7 would be
        // 10, beyond the last cell, 8. Left and right wrap round instead.
        if (const int cell = m_selected + (command == ChartCmd::CursorUp ? -Columns() : Columns());
            cell >= 0 && cell < CellCount())
            Select(cell);
        return true;
    case ChartCmd::CursorLeft: Select((m_selected + CellCount() - 1) % CellCount()); return true;
    case ChartCmd::CursorRight: Select((m_selected + 1) % CellCount()); return true;
    case ChartCmd::PreviousStock: ShowPage(m_page - 1); return true;
    case ChartCmd::NextStock: ShowPage(m_page + 1); return true;
    case ChartCmd::DataBegin: ShowPage(0); return true;
    // `ShowPage` wraps -1 to the last page.
    case ChartCmd::DataEnd: ShowPage(-1); return true;
    case ChartCmd::ScrollLeftFast:
    case ChartCmd::ScrollRightFast:
        if (m_labelBar)
            m_labelBar->StepLabel(command == ChartCmd::ScrollRightFast);
        return true;
    case PriceListCmd::PreviousDate:
    case PriceListCmd::NextDate:
        if (auto* host = FindAncestor<PriceListHost>(); host && host->SetQuotationDate(command))
            SetChartPos();
        return true;
    case ChartCmd::NextMyLine:
    case ChartCmd::PreviousMyLine:
        // 排行, 走势 and K线 in a ring.
        SetMode(static_cast<GridMode>((static_cast<int>(Mode()) + (command == ChartCmd::NextMyLine ? 1 : 2)) % 3));
        return true;
    case GridCmd::ShowHotLists:
    case GridCmd::ShowIntradayCharts:
    case GridCmd::ShowKLineCharts: SetMode(static_cast<GridMode>(command - GridCmd::ShowHotLists)); return true;
    case GridCmd::ToggleLock: ModuleState().flags ^= kGridLockFlag; return true;
    case KChartCmd::Properties:
    case MenuCmd::ListProperties: ActivePropertyPage(); return true;
    case MenuCmd::MoreClasses: OnSetClassType(); return true;
    case PriceListCmd::TradedOnly:
        m_tradedOnly = !m_tradedOnly;
        // `ranking` notes what a list was last given. Clearing it makes the refresh hand the order
        // over again, now with the changed setting.
        for (Slot& slot : m_slots)
            slot.ranking = nullptr;
        TimerReflash();
        return true;
    case quotes::DATA_NOTIFY_RELOAD: PassToEveryCell(command, argument); return true;
    case ViewCmd::ShowClass:
    case PriceListCmd::ClassChosen:
        // Without an argument the present class is shown afresh: back on the first page, with its
        // items read again.
        ShowClass(argument ? *argument.As<const VQTradeData_StockClassType*>() : m_list->classType);
        return true;
    default: break;
    }
    if (OnLayoutCommand(command))
        return true;

    // A cell may send a command that it does not know up to the grid again.
    CVQWnd* cell = CellWindow(m_selected);
    // While the flag is set, a command that comes back gets false instead of going round forever.
    // The empty cell is tested first, because the exchange would leave the flag set with nothing
    // to clear it.
    if (!cell || std::exchange(m_passing, true))
        return false;
    const bool handled = cell->OnVQProcessor(command, argument);
    m_passing = false;
    return handled;
}

void CVQWndMultiChart::PassToEveryCell(UINT command, CommandValue argument)
{
    // The service tells the views' windows, and the cells are the grid's: each takes it as a window of its own would.
    for (int cell = 0; cell < CellCount(); ++cell)
        if (CVQWnd* window = CellWindow(cell))
            window->OnVQProcessor(command, argument);
}

void CVQWndMultiChart::CreateMultiChartRMenu(CMenu& menu)
{
    const auto text = [](std::string_view words) { return Tr(words, TextGroup::QuoteMenu); };
    menu.AddSeparator();
    menu.Add(GridCmd::ShowHotLists, text("综合排行(&H)")).Radio(ShowsLists());
    menu.Add(GridCmd::ShowIntradayCharts, text("多股走势浏览(&Z)")).Radio(ShowsIntraday());
    menu.Add(GridCmd::ShowKLineCharts, text("多股Ｋ线指标浏览(&K)")).Radio(Mode() == GridMode::KLineCharts);
    menu.AddSeparator();
    menu.Add(GridCmd::ToggleLock, text("锁定多列品种")).Check(IsLocked());
    menu.AddSeparator();
    CMenu& squares = menu.AddPopup(text("画面组合"));
    // The names take the commands in sequence from `Grid2x2`, so their order must match the sides
    // 2, 3 and 4 in `OnLayoutCommand`.
    for (UINT command = GridCmd::Grid2x2; const char* name : {"2x2组合", "3x3组合", "4x4组合"})
        squares.Add(command++, text(name));
    menu.AddSeparator();
    if (auto* host = FindAncestor<KChartHost>(); host && IsMainVQWnd() && !ShowsLists())
        host->SetSynStockMenu(menu);
    menu.Add(Tr("属性(&R)", TextGroup::FunctionMenu), [this] { ActivePropertyPage(); });
}

// Returns whether the point was on the date labels; the callers do their own work only when it was
// not.
bool CVQWndMultiChart::OnDateLabelMouse(UINT message, UINT flags, CPoint point)
{
    if (!m_dateLabels.PtInRect(point))
        return false;
    FindAncestor<PriceListHost>()->OnDateLabelMouse(message, flags, point);
    // `ReadPastDay` may ask the server, so a mere move of the pointer does without it.
    if (message != WM_MOUSEMOVE)
        ReadPastDay();
    SetChartPos();
    return true;
}

void CVQWndMultiChart::OnLButtonDown(UINT flags, CPoint point)
{
    if (!OnDateLabelMouse(WM_LBUTTONDOWN, flags, point))
        m_tabs.OnLButtonDown(point);
}

void CVQWndMultiChart::OnLButtonDblClk(UINT flags, CPoint point)
{
    // Only the part of the header to the left of the tabs opens the class dialog; a double click
    // on a tab does not.
    if (!OnDateLabelMouse(WM_LBUTTONDBLCLK, flags, point) && m_header.PtInRect(point) &&
        point.x < m_tabs.GetTabPos().left)
        OnSetClassType();
}

void CVQWndMultiChart::OnRButtonUp(UINT flags, CPoint point)
{
    if (!OnDateLabelMouse(WM_RBUTTONUP, flags, point))
        CVQWnd::OnRButtonUp(flags, point);
}

void CVQWndMultiChart::OnMButtonUp(UINT flags, CPoint)
{
    // The middle button pages forward, with Shift backward, and wraps at the ends.
    ShowPage(m_page + (flags & MK_SHIFT ? -1 : 1));
}

DropEffect CVQWndMultiChart::OnDragDropOver(const DragData& data, CPoint)
{
    return DraggedClass(data) ? DropEffect::Accept : DropEffect::None;
}

void CVQWndMultiChart::OnDragDrop(const DragData& data, CPoint)
{
    if (const auto* classType = DraggedClass(data))
        ShowClass(*classType);
}

}  // namespace tt::charts
