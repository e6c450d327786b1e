// What the mouse does on the combined board.

#include "chartkernel/api/ChartCommands.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/boards/BoardCommands.h"
#include "charts/analysis/boards/combined/CombinedParts.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::charts {
namespace {

constexpr MenuRow kOrderItems[] = {
    {QuickOrder::Buy, "快速买入(&B)"},
    {QuickOrder::Sell, "快速卖出(&S)"},
    {QuickOrder::Query, "交易查询"},
    {QuickOrder::Preset, "预设委托"},
    {},
};

constexpr MenuRow kStyleItems[] = {
    {BoardCmd::CompactTenLevels, "紧凑10档买卖盘"},
    {BoardCmd::FiveLevels, "传统5档买卖盘"},
    {BoardCmd::TenLevels, "传统10档买卖盘"},
    {},
    {BoardCmd::ShowBookTotals, "显示买卖盘总值"},
    {BoardCmd::ShowBookRest, "显示买卖盘剩余值"},
    {},
};

bool TakesQuickOrders()
{
    // Asked afresh at each use, so the order items follow whether the resource class is there at
    // that moment.
    return GetResourceClass(kQuickOrderResource) != nullptr;
}

/// The order that trades against a field of the book, or 0.
UINT OrderAgainst(int fieldId)
{
    // A bid is someone else's wish to buy, so the user answers it with a sale, and an ask with a
    // purchase. The price and the volume of a level count alike.
    for (int level = 0; level < kBookLevels; ++level) {
        if (fieldId == BidPriceField(level) || fieldId == BidVolumeField(level))
            return QuickOrder::Sell;
        if (fieldId == AskPriceField(level) || fieldId == AskVolumeField(level))
            return QuickOrder::Buy;
    }
    return 0;
}

bool IsOrderPrice(int fieldId)
{
    // Wider than OrderAgainst on purpose of use: a right click on the last price or a limit offers
    // the order menu, while a double click there starts no order, having no side to trade against.
    return OrderAgainst(fieldId) || fieldId == Field::PreviousClose || fieldId == Field::Last ||
           fieldId == Field::UpperLimit || fieldId == Field::LowerLimit;
}

}  // namespace

CVQDrawPricePan* CVQWndCombinedPan::BoardAt(CPoint point) const
{
    // DrawBoards gives a hidden board an empty rectangle, so it cannot be hit; the answer reflects
    // the last paint. Where two boards share a frame line, the earlier one in Boards() wins.
    for (CVQDrawPricePan* board : m_painters->Boards()) {
        if (board->GetDrawRect().PtInRect(point))
            return board;
    }
    return nullptr;
}

void CVQWndCombinedPan::OnMouseMove(UINT flags, CPoint point)
{
    // Boards away from the pointer are told as well, so the one it has just left hears of it.
    for (CVQDrawPricePan* board : m_painters->Boards())
        board->OnMouseMove(point);
    m_tickTabs.OnMouseMove(flags, point);
    m_lowerTabs.OnMouseMove(flags, point);
}

void CVQWndCombinedPan::OnMouseOut()
{
    for (CVQDrawPricePan* board : m_painters->Boards())
        board->OnMouseOut();
    m_tickTabs.OnMouseOut();
    m_lowerTabs.OnMouseOut();
}

bool CVQWndCombinedPan::OnMouseWheel(UINT, int delta, CPoint point)
{
    // The board gets whole notches: a delta of 240 is 2, and one of 60 is 0, as the division
    // truncates. If the board declines, the tick list moves one step by the sign of delta.
    if (CVQDrawPricePan* board = BoardAt(point); board && board->OnWheel(delta / WHEEL_DELTA, point))
        return true;
    return m_painters->ticks.OnVQProcessor(delta > 0 ? chartkernel::ChartCmd::WheelUp
                                                     : chartkernel::ChartCmd::WheelDown);
}

void CVQWndCombinedPan::OnLButtonDown(UINT, CPoint point)
{
    // The strips come first, and a press they take reaches no board.
    if (m_tickTabs.OnLButtonDown(point) || m_lowerTabs.OnLButtonDown(point))
        return;
    CVQDrawPricePan* board = BoardAt(point);
    if (!board)
        return m_painters->ticks.OnLButtonDown(point);
    // Posted, not sent, so the listener does not run in the middle of this press. A price of 0 or
    // less is not reported, and there is no listener until SetVQData has set one.
    if (const int price = board->GetAskBidPrice(point); price > 0 && m_priceListener)
        tt::PostMessage(m_priceListener, m_priceMessage, 0, price);
    board->OnLButtonDown(point);
}

void CVQWndCombinedPan::OnLButtonDblClk(UINT flags, CPoint point)
{
    const CVQDrawPricePan* board = BoardAt(point);
    const bool onTabs = m_tickTabs.GetTabPos().PtInRect(point) || m_lowerTabs.GetTabPos().PtInRect(point);
    // Fast clicking through the tabs arrives as double clicks, so these are treated as further
    // presses and do not open the quote list.
    if (onTabs || (board && board->IsOnAttentionMark(point)))
        return OnLButtonDown(flags, point);
    // A field that names another security switches the board to it, and the click then has no part
    // in orders.
    if (const auto picked = board ? board->GetSelectStock(point) : std::nullopt)
        return ReplaceQuote(*picked);

    // Kept in a member because OnQuickOrderCommand passes it on with the order. It is -1 outside
    // the boards.
    m_selectedField = board ? board->GetSelectedPriceID(point) : -1;
    if (const UINT order = OrderAgainst(m_selectedField); order && TakesQuickOrders())
        OnQuickOrderCommand(order);
    else
        ShowQuoteList(-1);
}

CMenu CVQWndCombinedPan::BookMenu(bool withOrders) const
{
    CMenu menu;
    if (withOrders)
        menu.Add(kOrderItems);
    if (m_painters->book.IsLevel2()) {
        menu.Add(kStyleItems);
        // The style is added to the first command's id, so the three style commands must be
        // consecutive and in the order of BookStyle; OnBookCommand subtracts the same base.
        menu.CheckMenuRadioItem(BoardCmd::CompactTenLevels + static_cast<UINT>(m_look.set->bookStyle));
        menu.CheckMenuRadioItem(m_look.set->showBookTotals ? BoardCmd::ShowBookTotals : BoardCmd::ShowBookRest);
    }
    if (HasSideColumn()) {
        menu.Add(BoardCmd::SwapSides, "左右对换");
        if (Arrangement() == VQPRICE_PANSET::OtherLevel2)
            menu.Add(BoardCmd::NameOverBook, "显示名称").Check(m_nameOverBook != 0);
        menu.AddSeparator();
    }
    // Added only to a menu that already has items: an empty one has to stay empty, since
    // OnRButtonUp takes that as the sign to open the host's menu instead.
    if (!menu.items.empty() && Host())
        menu.Add(BoardCmd::Properties, "属性(&R)").Image(StockIcon::Properties);
    return menu;
}

void CVQWndCombinedPan::OnRButtonUp(UINT flags, CPoint point)
{
    CVQDrawPricePan* board = BoardAt(point);
    if (board && board->OnRButtonUp(point))
        return;
    // Stored before the menu opens, as the command chosen there reads it later.
    m_selectedField = board ? board->GetSelectedPriceID(point) : -1;
    CMenu menu;
    // The book offers its menu wherever it is clicked; other boards offer the order items on a
    // price field alone.
    if (board == &m_painters->book)
        menu = BookMenu(TakesQuickOrders());
    else if (TakesQuickOrders() && IsOrderPrice(m_selectedField))
        menu.Add(kOrderItems);

    if (menu.items.empty())
        return SecurityWnd::OnRButtonUp(flags, point);
    menu.MapTexts([](std::string_view text) { return Tr(text, TextGroup::QuoteBoard); });
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

TipHit CVQWndCombinedPan::OnHitTestToolTipInfo(CPoint point)
{
    return m_painters->ticks.OnHitTestToolTipInfo(point);
}

bool CVQWndCombinedPan::OnDrawToolTipInfo(CDC&, CSize&, std::string& text)
{
    text = m_painters->ticks.ToolTipText();
    return false;
}

DropEffect CVQWndCombinedPan::OnDragDropOver(const DragData& data, CPoint point)
{
    CVQDrawPricePan* board = BoardAt(point);
    const DropEffect effect = board ? board->OnDragDropOver(data, point) : DropEffect::None;
    // Between the boards, or where a board declines, the base class decides, so a security can be
    // dropped anywhere on the window.
    return effect != DropEffect::None ? effect : SecurityWnd::OnDragDropOver(data, point);
}

void CVQWndCombinedPan::OnDragDrop(const DragData& data, CPoint point)
{
    if (CVQDrawPricePan* board = BoardAt(point))
        board->OnDragDrop(data, point);
    SecurityWnd::OnDragDrop(data, point);
}

}  // namespace tt::charts
