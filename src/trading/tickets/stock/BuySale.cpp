/*
 * Builds the order panel of stock accounts, answers its keys and sends its orders.
 * CreateOrderControls makes the controls and the focus order that OnNavigationKey walks through
 * MoveFocus; reaching the price box asks how much can be bought, and OnFiguresChanged shows the
 * answer beside position and funds. SendOrder and SendEtfOrder hand over to the base panel, and
 * OnOrderAccepted reports in the message label. The two options are variables of the whole file,
 * so a choice made in one window holds in the others.
 */
#include "trading/tickets/stock/BuySale.h"
#include "trading/tickets/stock/api/StockTicket.h"

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/api/QuoteHelpers.h"

namespace tt::trading::stock {
namespace {

/// The two options hold for all order windows of the plug-in.
bool QUICKORDER_NOCONFIRM = false;
// The check box "保留" is bound to this variable by its address; ClearInput leaves price and
// quantity alone while it is set.
bool QUICKORDER_KEEP = false;

constexpr int kBookLeft = 226;

}  // namespace

void ForgetOrderChoices()
{
    QUICKORDER_NOCONFIRM = false;
    QUICKORDER_KEEP = false;
}

StockOrderWindow::StockOrderWindow(TicketAccount& account) : OrderPanel(account, "沪深证券交易", QUICKORDER_NOCONFIRM)
{
    // A new window switches keeping off for the windows already open too, as they share the
    // variable.
    QUICKORDER_KEEP = false;
}

void StockOrderWindow::CreateOrderControls()
{
    using namespace TradeColor;
    // Hidden but still needed: the link that stands in for it takes its rectangle in ResetCtrlPos.
    m_priceCaption->Show(false);
    m_priceLink = &m_group.AddLink("价格", 0).OnChange([this] {
        ChoosePriceFollow({m_priceLink->GetRect().right, m_priceLink->GetRect().bottom});
    });
    m_followLabel = &m_group.AddLabel({}).Show(false);
    m_message = &m_group.AddLabel({}).SetTextColor(Red).Place({39, 138, kBookLeft, 154});
    m_group.AddCheck("保留", &QUICKORDER_KEEP).Place({kBookLeft + 125, 2, kBookLeft + 180, 20});

    m_buy = &AddOrderButton("买入", Red, [this] { SendOrder(SIDE_BUY); }).Place({5, 155, 82, 197});
    m_sell = &AddOrderButton("卖出", Green, [this] { SendOrder(SIDE_SELL); }).Place({90, 155, 167, 197});
    m_create = &AddOrderButton("申购", Red, [this] { SendEtfOrder(SIDE_ETF_CREATE); }).Place({174, 155, 219, 175});
    m_redeem = &AddOrderButton("赎回", Green, [this] { SendEtfOrder(SIDE_ETF_REDEEM); }).Place({174, 177, 219, 197});

    m_buyable = &AddFigure("可买:", {5, 205, 115, 225});
    m_sellable = &AddFigure("可卖:", {115, 205, kBookLeft, 225});
    m_held = &AddFigure("持股:", {5, 230, 145, 250});
    m_group.AddLabel("可用资金:").Place({5, 255, 70, 275});
    m_funds = &m_group.AddLabel("--.--").SetTextColor(Red).Place({72, 255, kBookLeft, 275});
    m_group.AddLabel("资产总值:").Place({5, 280, 70, 300});
    m_assets = &m_group.AddLabel("--.--").SetTextColor(Red).Place({72, 280, kBookLeft, 300});

    // The buttons must exist by now, as their pointers are null until they are made above.
    m_focusOrder.SetItems(m_group, {m_codeItem, m_priceItem, m_quantityItem, m_buy, m_sell, m_create, m_redeem});
    OnOrderInputChanged();
}

void StockOrderWindow::ResetCtrlPos(const CRect&)
{
    // Has to come first, since the link and the follow label copy the rectangles that it sets.
    PlaceSharedControls({.rowPitch = 30, .boxRight = 167, .bookLeft = kBookLeft});
    m_priceLink->Place(m_priceCaption->GetRect());
    m_followLabel->Place(m_priceItem->GetRect());
}

void StockOrderWindow::OnOrderInputChanged()
{
    // A followed price of 12.3 at two decimals gives "买入" over "12.30"; without one the second
    // line stays blank, so the caption keeps two lines.
    const auto caption = [this](std::string_view word, char side) {
        return FollowedPrice(side) > 0
                   ? Format("%s\n%0.*f", word, m_quote.code.empty() ? 2 : m_quote.decimals, FollowedPrice(side))
                   : Format("%s\n ", word);
    };
    m_buy->SetText(caption("买入", SIDE_BUY));
    m_sell->SetText(caption("卖出", SIDE_SELL));
    // Without a code the type is unknown, so the ETF buttons stay enabled until a security of
    // another type is loaded.
    const bool mayBeEtf = m_quote.code.empty() || TypeOf(m_quote.type) == SecurityType::Etf;
    m_create->Enable(mayBeEtf);
    m_redeem->Enable(mayBeEtf);
}

bool StockOrderWindow::OnNavigationKey(UINT key)
{
    const VQCtrlGroup_Item* focus = m_group.GetFocusItem();
    switch (key) {
    case VK_ADD:
    case VK_EQUALS:
    case VK_SUBTRACT:
    case VK_MINUS:
        if (focus == m_quantityItem)
            StepQuantity(key == VK_ADD || key == VK_EQUALS);
        else if (focus == m_priceItem)
            StepPrice(key == VK_ADD || key == VK_EQUALS, false);
        return focus == m_quantityItem || focus == m_priceItem;
    case VK_LEFT:
    case VK_RIGHT:
        // The arrows pass true where plus and minus pass false, and return true in the other boxes
        // as well, where they do nothing.
        if (focus == m_priceItem)
            StepPrice(key == VK_RIGHT, true);
        return true;
    case 'L':
        if (IsCtrlDown()) {
            m_quantityLocked = !m_quantityLocked;
            ShowInput();
        }
        return IsCtrlDown();
    case VK_UP: return MoveFocus(false, false);
    case VK_RETURN:
        if (focus == m_codeItem) {
            m_message->SetText({});
            LoadSecurity();
        }
        // A focused button is pressed in place of moving on. Enter alone passes byEnter as true,
        // which makes a return to the code box clear the input.
        return PressFocusedButton() || MoveFocus(!IsShiftDown(), true);
    case VK_TAB:
    case VK_DOWN: return MoveFocus(!IsShiftDown(), false);
    default: return false;
    }
}

bool StockOrderWindow::MoveFocus(bool forward, bool byEnter)
{
    const VQCtrlGroup_Item* reached = m_focusOrder.Move(forward);
    if (reached == m_codeItem)
        ReturnToCode(byEnter);
    else if (reached == m_priceItem)
        QueryMaxQuantity();
    return reached != nullptr;
}

void StockOrderWindow::ReturnToCode(bool byEnter)
{
    // What could be bought belongs to the last code and price, which the user is about to replace; the price box asks
    // again once it is reached.
    m_buyable->SetText("0");
    if (byEnter)
        ClearInput();
    if (m_code.IsComplete())
        LoadSecurity(false);
    Invalidate();
}

void StockOrderWindow::ClearInput()
{
    if (QUICKORDER_KEEP)
        return;
    // With the quantity locked by Ctrl+L, a price of 10.5 and a quantity of 500 become 0 and 500;
    // unlocked, both become 0.
    m_price = 0;
    if (!m_quantityLocked)
        m_quantity = 0;
    ShowInput();
}

void StockOrderWindow::SendOrder(char side)
{
    m_message->SetText({});
    // An order that PlaceOrder turns down leaves the input standing, so that the user can correct
    // it.
    if (PlaceOrder(side, FollowedPrice(side)))
        ClearInput();
}

void StockOrderWindow::SendEtfOrder(char kind)
{
    m_message->SetText({});
    PlaceEtfOrder(kind, [this](std::string_view reason) { m_message->SetText(reason); });
}

void StockOrderWindow::OnOrderAccepted(unsigned function)
{
    m_message->SetText(function == FUN_ETF_CREATE_REDEEM ? "ETF申购赎回委托发送成功！" : "买卖委托发送成功！");
    if (function == FUN_ETF_CREATE_REDEEM)
        LogTicketEvent(TicketLog::Success, m_message->GetText());
    QueryMaxQuantity();
}

void StockOrderWindow::QueryMaxQuantity()
{
    OnFiguresChanged(tagAns_Fun1023_1::kQuery);
    AskMaxQuantity(SIDE_BUY);
}

void StockOrderWindow::OnFiguresChanged(std::optional<QueryId> query)
{
    // An answer to the question that leaving the price box asked must not bring the figure back into the code box.
    const bool enteringCode = m_group.GetFocusItem() == m_codeItem;
    // Without a query the figure falls back to 0, and answers to other questions leave it as it
    // is.
    if (!query || query->function == FUN_STOCK_MAX_QTY)
        m_buyable->SetText(std::to_string(query && !enteringCode ? MaxQuantity(SUB_BUY) : 0));
    ShowPosition(*m_held, *m_sellable);
    // Dashes tell funds not yet known from an account that holds 0.00.
    const auto funds = m_account.FirstRow<tagAns_Fun1023_0>();
    m_funds->SetText(funds ? Format("%0.2f", funds->dAvailable) : "--.--");
    m_assets->SetText(funds ? Format("%0.2f", funds->dTotalAssets) : "--.--");
}

}  // namespace tt::trading::stock
