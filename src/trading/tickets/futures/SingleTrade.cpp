/*
 * Runs the entry of futures orders: one window builds a single order from a contract, a quantity
 * and a price, and the window around it puts that ticket and the paired one under two tabs.
 * LoadContract ties the typed code to m_quote; pushed quotes, keys and clicks in the small quote
 * window then change m_price, m_prices and m_priceType, which SendOrder reads. The quantities that
 * may be opened come back later through OnFuturesAnswer, so they can be unknown for a while.
 * CreateCtrl has to run before the methods that touch controls, since the item pointers are null
 * until then.
 */
#include "trading/tickets/futures/SingleTrade.h"

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/tickets/common/api/QuantityInput.h"
#include "trading/tickets/futures/Lists.h"
#include "trading/tickets/futures/Settings.h"

namespace tt::trading::futures {
namespace {

constexpr UINT kFollowTimer = 1031, kFundsTimer = 1106;
constexpr int kFundsInterval = 3000;
// These ids name the tabs and are also the ids that the two tickets are created with, so ShowPage
// can compare its argument with them directly.
constexpr int kSingleTab = 1901, kPairedTab = 1902;
constexpr int kStatusLineHeight = 20, kTallEnoughForStatus = 284;

}  // namespace

CVQWnd_SingleTrade::CVQWnd_SingleTrade(TicketAccount& account, bool& noConfirm)
    : FuturesOrderWindow(account, noConfirm, kFollowTimer)
{
}

// Binds the controls to members by pointer: UpdateData(true) reads the controls into the members
// and UpdateData(false) writes the members back. Handlers such as StepPriceKey read first, change
// a member and then write, because writing without reading would overwrite what the user has just
// typed in another field.
void CVQWnd_SingleTrade::CreateCtrl()
{
    using namespace TradeColor;
    AddAccountBox([this] { LoadContract(); });
    m_hedgeItem = &m_group.AddCombo(kHedges, &m_hedgeIndex).Place({182, 10, 242, 30});
    m_nameItem = &m_group.AddLabel("期货名称").Place({252, 10, 362, 30});
    m_group.AddLabel("代码").Place({10, 35, 42, 55});
    m_codeItem = &m_group.AddWindow(m_code.Create(*this, CodeBox::Kinds::Futures)).Place({52, 35, 146, 55});
    m_menuItem = &m_group.AddButton("▼", 0).Place({147, 35, 162, 55}).OnChange([this] { ChooseContract(); });
    m_group.AddLabel("数量").Place({10, 60, 42, 80});
    m_quantityItem = &m_group.AddNumber(&m_quantity, {0, kLargestQuantity, 0, 1}).Place({52, 60, 162, 80});
    m_lockItem =
        &m_group.AddCheck(" ", &m_quantityLocked).Place({163, 61, 181, 81}).OnChange([this] { OnLockChanged(); });
    m_priceButton = &m_group.AddButton("价格", 0).SetTextColor(Blue).Place({10, 82, 42, 112}).OnChange([this] {
        ChoosePriceMode();
    });
    // A typed price counts for both sides at once, so both captions change here without waiting
    // for the next quote.
    m_priceItem = &m_group.AddNumber(&m_price, {0, kLargestPrice, 1, 0.2}).Place({52, 85, 162, 105}).OnChange([this] {
        m_prices = {m_price, m_price};
        ShowPrices();
    });
    // The label lies exactly over the price field. ApplyPriceMode shows one of the two: the field
    // for a fixed price, the label with the mode's name otherwise.
    m_modeLabel = &m_group.AddLabel({}).Place({52, 85, 162, 105}).Show(false);
    // Enter on an order button orders as a click on it does.
    const auto orderButton = [this](std::string_view caption, COLORREF color, CRect place,
                                    std::function<void()> press) -> VQCtrlGroup_Item& {
        VQCtrlGroup_Item& button = m_group.AddButton(caption, 0).SetTextColor(color).Place(place).OnChange(press);
        // OnKey looks the action up here by the focused button. The handler above got its own
        // copy, so moving the function has to come last.
        m_orderActions.insert_or_assign(&button, std::move(press));
        return button;
    };
    m_buyOpen = &orderButton("买入开仓\n0.0", Red, {10, 113, 87, 150}, [this] { SendOrder(SIDE_BUY, OFFSET_OPEN); });
    m_buyClose = &orderButton("买入平仓 ", Red, {10, 160, 87, 185}, [this] { SendOrder(SIDE_BUY, CloseFlag()); });
    m_sellOpen =
        &orderButton("卖出开仓\n0.0", Green, {97, 113, 174, 150}, [this] { SendOrder(SIDE_SELL, OFFSET_OPEN); });
    m_sellClose = &orderButton("卖出平仓 ", Green, {97, 160, 174, 185}, [this] { SendOrder(SIDE_SELL, CloseFlag()); });
    // The open buttons show their price on a second line.
    for (VQCtrlGroup_Item* open : {m_buyOpen, m_sellOpen})
        open->SetFont(kTwoLineFont);
    // Makes a caption with a number that can be clicked to become the order quantity: a click on a
    // held figure of 5 sets the quantity to 5, while a 0 leaves the quantity as it was.
    const auto figure = [this](std::string_view caption, CRect captionPlace, CRect valuePlace) {
        m_group.AddLabel(caption).Place(captionPlace);
        VQCtrlGroup_Item& item = m_group.AddLink("0", 0).SetTextColor(Blue).Place(valuePlace);
        return &item.OnChange([this, &item] {
            if (const double value = ToDouble(item.GetText()); value > 0)
                m_quantity = value;
            m_group.UpdateData(false);
            RefreshFigures();
        });
    };
    m_heldLong = figure("持买：", {5, 190, 45, 210}, {47, 192, 95, 212});
    m_heldShort = figure("持卖：", {105, 190, 145, 210}, {147, 192, 195, 212});
    m_openableItem = figure("可开：", {5, 215, 45, 235}, {47, 217, 110, 237});
    // Shown for the contracts of an exchange that keeps today's positions apart, whose closes say which they take.
    m_closeTodayItem =
        &m_group.AddCheck("平今", &m_closeToday).Place({115, 216, 175, 236}).Show(false).OnChange([this] {
            m_group.UpdateData(true);
            ShowCloseButtons();
        });

    m_book.Create("报价", this);
    m_book.SetShowMode(MiniBookMode::Futures);
    m_book.SetPenColor(0xF8F5EC, 0xFF9E5C, Background);
    m_book.Show();
    // The position rows of this query are what RefreshFigures adds up and what SendOrder hands to
    // the leg checks.
    m_account.Observe(*this, {tagAns_Fun1115_1::kQuery});
}

void CVQWnd_SingleTrade::ResetCtrlPos(const CRect&)
{
    m_book.MoveWindow(CRect::At({183, 35}, {180, 202}));
}

// Gives back the quote request whose id FollowSecurity was handed by reference in LoadContract.
void CVQWnd_SingleTrade::OnDestroy()
{
    quotes::ReleaseRequest(m_quoteRequest);
}

// A code shorter than a full one is put into the box but not loaded, so the contract followed
// before stays in m_quote. For a full code the price is zeroed first, so that the price of the old
// contract is not carried over to the new one.
void CVQWnd_SingleTrade::SetStockCode(const SecurityKey& security)
{
    m_code.SetSecurity(security);
    if (security.code.size() >= CodeBox::kCodeLength) {
        m_price = 0;
        LoadContract();
    }
}

// Makes the contract in the code box the one that the ticket works on. The quote has to come
// first, because the name, the tick, the decimals, the exchange and the question to the broker are
// all taken from it.
void CVQWnd_SingleTrade::LoadContract()
{
    const SecurityKey security = m_code.Security();
    // An empty box drops the contract. RefreshQuote and AskOpenable go by the market in m_quote
    // and do nothing while it is empty.
    if (security.code.empty()) {
        m_quote = {};
        m_price = 0;
        return;
    }
    if (FollowSecurity(GetSafeHwnd(), m_quoteRequest, security, m_quote))
        m_price = m_quote[Field::Last];
    m_nameItem->SetText(m_quote.name);
    const double tick = Tick(m_quote);
    m_priceItem->Control<CNumberEdit>().SetFormat({0, kLargestPrice, m_quote.decimals, tick});
    m_book.SetStockCode(m_quote.code, m_quote.market, GetSafeHwnd(), WM_MINIQUOTE_PRICE);
    // The mode outlives a change of contract, so its prices are worked out again from the new
    // quote.
    ApplyPriceMode(m_mode);
    m_closeTodayItem->Show(ClosesTodayApart(Exchange()));
    ShowCloseButtons();
    m_group.UpdateData(false);
    // The figure of the contract or account before is no guide to this one: blank until the broker answers, and
    // nothing opens in a contract that the quotes do not know.
    m_openable = m_sellOpenable = m_quote.market.empty() ? std::optional(0) : std::nullopt;
    RefreshFigures();
    AskOpenable();
}

FuturesExchange CVQWnd_SingleTrade::Exchange() const
{
    return FuturesExchangeOfQuote(m_quote.market.view());
}

// The check box counts only on an exchange that keeps today's positions apart. It is hidden
// elsewhere but may still be ticked from an earlier contract, so the exchange is tested as well.
char CVQWnd_SingleTrade::CloseFlag() const
{
    return ClosesTodayApart(Exchange()) && m_closeToday ? OFFSET_CLOSE_TODAY : OFFSET_CLOSE;
}

// Where today's positions are kept apart the captions name the kind of close, for example 买入平今
// with the box ticked and 买入平昨 without. Both captions and SendOrder's argument come from
// CloseFlag, so a button says what it sends.
void CVQWnd_SingleTrade::ShowCloseButtons()
{
    const FuturesExchange exchange = Exchange();
    m_buyClose->SetText(ClosesTodayApart(exchange) ? ActionText(SIDE_BUY, CloseFlag(), exchange) : "买入平仓 ");
    m_sellClose->SetText(ClosesTodayApart(exchange) ? ActionText(SIDE_SELL, CloseFlag(), exchange) : "卖出平仓 ");
    Invalidate();
}

// Runs when quotes are pushed and brings the prices up to date without touching a price that is
// already there.
void CVQWnd_SingleTrade::RefreshQuote()
{
    if (m_quote.market.empty())
        return;
    ReadQuoteAgain(m_quote);
    // A contract can be loaded before it has a last price. The first one that arrives fills the
    // empty field, and the broker is asked again because the question about the openable quantity
    // carries the price.
    if (m_price <= 0.000005 && m_quote[Field::Last] > 0) {
        m_price = m_quote[Field::Last];
        m_group.UpdateData(false);
        AskOpenable();
    }
    ApplyPriceMode(m_mode);
}

// Sets the mode, the price type, the prices of both sides and the captions together, so that they
// agree when SendOrder reads them. It also serves as a refresh: calling it with the current mode
// recomputes the followed prices from the latest quote, while a fixed price stays at m_price.
void CVQWnd_SingleTrade::ApplyPriceMode(FuturesPriceMode mode)
{
    m_mode = mode;
    m_priceType = mode == PRICE_MARKET ? PRICE_TYPE_MARKET : PRICE_TYPE_LIMIT;
    m_prices = PricesOfMode(mode, m_quote, m_price);
    const bool fixed = mode == PRICE_FIXED;
    // In the follow modes the field is hidden and disabled, which makes FirstUsable skip it when
    // the focus moves.
    m_priceItem->Show(fixed).Enable(fixed);
    m_modeLabel->SetText(ModeText(mode)).Show(!fixed);
    ShowPrices();
}

void CVQWnd_SingleTrade::ShowPrices()
{
    const bool atMarket = m_mode == PRICE_MARKET;
    m_buyOpen->SetText(OrderCaption("买入开仓", m_prices.buy, m_quote.decimals, atMarket));
    m_sellOpen->SetText(OrderCaption("卖出开仓", m_prices.sell, m_quote.decimals, atMarket));
    Invalidate();
}

void CVQWnd_SingleTrade::ChoosePriceMode()
{
    ChooseModeFromMenu(*this, m_priceButton->GetRect(), m_mode,
                       [this](FuturesPriceMode mode) { ApplyPriceMode(mode); });
}

void CVQWnd_SingleTrade::ChooseContract()
{
    // The focus goes to the code box and its text is selected before the menu opens, so if nothing
    // is chosen the user can type a code over the old one.
    MoveFocus(m_codeItem);
    m_code.Window().GetEdit().SelectAll();
    // The market given here matches the one that IndexFuturesContracts filters its list by.
    ChooseContractFromMenu(*this, m_codeItem->GetRect(), m_code.Text(), [this](const std::string& code) {
        SetStockCode({"CF", code});
    });
}

// Moves to the neighbour of the typed code in the list of index futures, round the ends. The focus
// is put back on the code box so that the next plus or minus key goes on from there.
void CVQWnd_SingleTrade::CycleContract(bool forward)
{
    const std::string next = NextContract(IndexFuturesContracts(), m_code.Text(), forward);
    if (next.empty())
        return;
    SetStockCode({"CF", next});
    MoveFocus(m_codeItem);
}

// Locking keeps the quantity from being edited or being cleared by Enter in the code box.
void CVQWnd_SingleTrade::OnLockChanged()
{
    m_group.UpdateData(true);
    m_quantityItem->Enable(!m_quantityLocked);
    if (m_quantityLocked) {
        // The quantity field has just been disabled, so the focus must leave it. It goes to the
        // price, or to the first order button when a follow mode hides the price field.
        if (m_group.GetFocusItem() == m_quantityItem)
            MoveFocus(m_priceItem->IsUsable() ? m_priceItem : m_buyOpen);
        // A locked quantity of 0 could not be ordered or changed, so it becomes 1.
        if (m_quantity <= 0)
            m_quantity = 1;
    }
    m_group.UpdateData(false);
}

// The quantity box is checked first, on the control itself; then ValidateOrder judges the
// contract, the price and the quantity. The price passed in is the one of the order's side, while
// m_price matters for market orders only.
bool CVQWnd_SingleTrade::Validate(double price)
{
    if (!CheckQuantityBox(*this, m_group, *m_quantityItem, "数量"))
        return false;
    return ValidateOrder(*this, m_quote, IsSendablePrice(m_priceType, price, m_price, m_quote), m_quantity);
}

// Takes an order through all its steps: read the controls, fix the contract and price, check, ask
// the user, send. A step that fails or is declined ends it with nothing sent. The values that the
// later steps need are copied before the first message box can open.
void CVQWnd_SingleTrade::SendOrder(char side, char openClose)
{
    if (!m_account.Current())
        return;
    m_group.UpdateData(true);
    // The user may have typed a code without leaving the box in a way that loads it. Without this
    // the order would go out for the contract loaded before.
    if (m_code.Text() != m_quote.code.view())
        LoadContract();
    // Taken before any question, as it is logged in now: quotes and logins go on while a box is open.
    const ACCTINFO* sender = m_account.LoggedIn();
    const int link = sender->nLinkId;
    const std::string account = sender->szAcctNo.str();
    // A copy, because pushed quotes can change m_quote while a question is open. The order's code
    // points into this copy, which therefore has to live until the order is sent.
    const stock_hq contract = m_quote;
    // Has to come before the price is picked, since it may change m_prices.
    ShowPriceOnTick();
    const double price = side == SIDE_BUY ? m_prices.buy : m_prices.sell;
    const auto quantity = static_cast<int>(m_quantity);
    if (!Validate(price))
        return;
    const bool atMarket = m_priceType == PRICE_TYPE_MARKET;
    const FuturesExchange exchange = FuturesExchangeOfQuote(contract.market.view());
    const FuturesOrderParam order{.szCode = contract.code.view(),
                                  .szMarket = exchange.quoteMarket,
                                  .szOrderGroup = OrderGroupNow("004"),
                                  .nQty = quantity,
                                  .nPrice = atMarket ? 0 : FutPriceToTicks(price),
                                  .cDirection = side,
                                  .cOpenClose = openClose,
                                  .cHedge = HedgeFlag(m_hedgeIndex),
                                  .cPriceType = m_priceType};
    // The checks match this by index with the single order. A missing value means that the broker
    // has not answered yet, which differs from an answer of 0.
    const std::optional<std::int64_t> openable[] = {side == SIDE_BUY ? m_openable : m_sellOpenable};
    if (!PassesLegChecks(*this, std::span(&order, 1), std::span(&contract, 1), m_account.Rows<tagAns_Fun1115_1>(),
                         sender, openable))
        return;
    const std::string action = ActionText(side, openClose, exchange);
    // This question comes even when the user has switched the confirmation off, as m_noConfirm is
    // looked at only afterwards.
    if (!AcceptsBigOrder(*this, quantity))
        return;
    const std::string question = OrderQuestion(action, contract, quantity, order.nPrice, account);
    if (!m_noConfirm && VQMessageBox(this, question, "下单确认", MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    // The log entry is written only if Send reports success, with the order group that the order
    // carries.
    if (m_account.Send(link, FUN_FUT_ORDER, order, *this))
        LogFuturesEvent(Format("%s(代码：%s, 价格：%.4f, 数量：%0.0f)委托请求已发送！", action, contract.code,
                               PriceFromInt(order.nPrice), double(quantity)),
                        order.szOrderGroup.view());
    // The order may change what can still be opened, so the figures are drawn and the broker is
    // asked again.
    RefreshFigures();
    AskOpenable();
}

/// An order goes at a price on the contract's tick: the field shows the one that goes, not one that is moved unseen.
void CVQWnd_SingleTrade::ShowPriceOnTick()
{
    // A followed price is left alone, as it is not typed. The exact comparison is enough here: a
    // price that the conversion gives back unchanged needs no redraw.
    if (m_mode != PRICE_FIXED || PriceOnTick(m_price) == m_price)
        return;
    m_price = PriceOnTick(m_price);
    ApplyPriceMode(m_mode);
    m_group.UpdateData(false);
}

// Adds up the position rows of the contract in the code box by direction: two buy rows of 3 and 2
// show 5 held long. The rows are summed because one contract may have more than one.
void CVQWnd_SingleTrade::RefreshFigures()
{
    int held[2] = {};
    for (const tagAns_Fun1115_1& position : m_account.Rows<tagAns_Fun1115_1>()) {
        if (position.szCode == m_code.Text())
            held[position.cDirection == SIDE_BUY ? 0 : 1] += position.nHoldQty;
    }
    m_heldLong->SetText(std::to_string(held[0]));
    m_heldShort->SetText(std::to_string(held[1]));
    // While the answer is outstanding the figure is blank rather than 0, so the user can tell
    // unknown from none.
    m_openableItem->SetText(m_openable ? std::to_string(*m_openable) : std::string());
    Invalidate();
}

// Asks twice, once for buying and once for selling, as the two limits may differ. The sub number
// tells the answers apart when they reach OnFuturesAnswer.
void CVQWnd_SingleTrade::AskOpenable()
{
    if (m_quote.market.empty())
        return;
    const FuturesExchange exchange = Exchange();
    for (const auto& [sub, side] : {std::pair(SUB_BUY, SIDE_BUY), std::pair(SUB_SELL, SIDE_SELL)})
        m_account.Ask({FUN_FUT_MAX_QTY, sub},
                      FuturesMaxQtyParam{.cMarket = exchange.market,
                                         .cExchangeKind = exchange.kind,
                                         .cDirection = side,
                                         .cOpenClose = OFFSET_OPEN,
                                         .cHedge = HedgeFlag(m_hedgeIndex),
                                         .szCode = m_quote.code.view(),
                                         .nPrice = FutPriceToTicks(m_price),
                                         .cPriceType = m_priceType},
                      this);
}

void CVQWnd_SingleTrade::OnFuturesAnswer(WPARAM wParam, LPARAM lParam)
{
    if (wParam == FUN_FUT_MAX_QTY && (lParam == SUB_BUY || lParam == SUB_SELL)) {
        const auto row = m_account.FirstRow<tagAns_Fun1104>(static_cast<int>(lParam));
        (lParam == SUB_BUY ? m_openable : m_sellOpenable) = row ? row->nMaxQty : 0;
        RefreshFigures();
    } else if (wParam == FUN_FUT_FUNDS_AND_POSITIONS) {
        RefreshFigures();
    }
}

// A click in the small quote window arrives as a message with the quote in wParam and the number
// of the price in lParam. The picked price ends a follow mode, since the user has now chosen a
// fixed one.
LRESULT CVQWnd_SingleTrade::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_MINIQUOTE_PRICE)
        return CodeTicket::OnMessage(message, wParam, lParam);
    m_group.UpdateData(true);
    const double picked = reinterpret_cast<const stock_hq*>(wParam)->price(static_cast<int>(lParam));
    // A level without a price gives 0 and changes neither the price nor the mode.
    if (picked > 0) {
        m_price = picked;
        ApplyPriceMode(PRICE_FIXED);
        m_group.UpdateData(false);
        MoveFocus(m_priceItem);
    }
    return 1;
}

void CVQWnd_SingleTrade::StepQuantityKey(bool up)
{
    m_group.UpdateData(true);
    m_quantity = StepQuantity(m_quantity, up);
    m_group.UpdateData(false);
}

// Sets m_prices itself, because the key works in the price field, which is shown only for a fixed
// price, where both sides have the typed one.
void CVQWnd_SingleTrade::StepPriceKey(bool up)
{
    m_group.UpdateData(true);
    m_price = StepPrice(m_price, m_quote, up);
    m_prices = {m_price, m_price};
    m_group.UpdateData(false);
    ShowPrices();
}

// Moves the focus through the ticket in the order code, quantity, price, buy open, buy close, sell
// open, sell close and back to the code. Fields that cannot be used are passed over. The result is
// true for a key that was used here and false for one left to others.
bool CVQWnd_SingleTrade::OnKey(UINT key)
{
    VQCtrlGroup_Item* focus = m_group.GetFocusItem();
    const bool onButton = focus == m_buyOpen || focus == m_buyClose || focus == m_sellOpen || focus == m_sellClose;
    const bool forward = (key == VK_TAB || key == VK_RETURN || key == VK_DOWN) && !IsCtrlDown();
    if (forward && focus == m_codeItem) {
        // Enter on the code starts a new order, so the old quantity is cleared unless it is
        // locked. Tab and Down keep it.
        if (key == VK_RETURN && !m_quantityLocked)
            m_quantity = 0;
        MoveFocus(FirstUsable({m_quantityItem, m_priceItem, m_buyOpen}));
        // Zeroing the price lets the new contract's last price take its place.
        m_price = 0;
        LoadContract();
        return true;
    }
    if (forward && focus == m_quantityItem)
        return MoveFocus(FirstUsable({m_priceItem, m_buyOpen})), true;
    if (forward && focus == m_priceItem)
        return MoveFocus(m_buyOpen), true;
    if (key == VK_RETURN && onButton) {
        m_orderActions.at(focus)();
        // The action may open message boxes, and the window may be gone when it returns, so the
        // focus is restored only if the window still exists.
        if (GetSafeHwnd())
            MoveFocus(focus);
        return true;
    }
    if ((key == VK_TAB || key == VK_DOWN) && onButton) {
        MoveFocus(focus == m_buyOpen    ? m_buyClose
                  : focus == m_buyClose ? m_sellOpen
                  : focus == m_sellOpen ? m_sellClose
                                        : m_codeItem);
        return true;
    }
    // The way back through the same order. From the code it goes round to the last button, and
    // every list for FirstUsable ends with the code box as the last resort.
    if (key == VK_UP) {
        if (focus == m_codeItem)
            MoveFocus(m_sellClose);
        else if (focus == m_quantityItem)
            MoveFocus(m_codeItem);
        else if (focus == m_priceItem)
            MoveFocus(FirstUsable({m_quantityItem, m_codeItem}));
        else if (focus == m_buyOpen)
            MoveFocus(FirstUsable({m_priceItem, m_quantityItem, m_codeItem}));
        else if (focus == m_buyClose)
            MoveFocus(m_buyOpen);
        else if (focus == m_sellOpen)
            MoveFocus(m_buyClose);
        else if (focus == m_sellClose)
            MoveFocus(m_sellOpen);
        else
            return false;
        return true;
    }
    if ((key == VK_LEFT || key == VK_RIGHT) && onButton) {
        // Left and right switch between buying and selling while open stays open and close stays
        // close.
        const std::map<VQCtrlGroup_Item*, VQCtrlGroup_Item*> across = {
            {m_buyOpen, m_sellOpen}, {m_sellOpen, m_buyOpen}, {m_buyClose, m_sellClose}, {m_sellClose, m_buyClose}};
        MoveFocus(across.at(focus));
        return true;
    }
    if ((key == VK_LEFT || key == VK_RIGHT) && focus == m_priceItem)
        return StepPriceKey(key == VK_RIGHT), true;
    if ((key == VK_LEFT || key == VK_RIGHT) && focus == m_quantityItem) {
        m_group.UpdateData(true);
        // The arrow keys move by one lot and by at least 1, even when the quote has no lot size.
        // Plus and minus go through StepQuantity instead, whose steps grow with the quantity.
        const double unit = std::max(m_quote.lotSize, 1);
        m_quantity = std::clamp(m_quantity + (key == VK_RIGHT ? unit : -unit), 0.0, kLargestQuantity);
        m_group.UpdateData(false);
        return true;
    }
    if (IsPlus(key) || IsMinus(key)) {
        if (focus == m_codeItem)
            CycleContract(IsPlus(key));
        else if (focus == m_quantityItem)
            StepQuantityKey(IsPlus(key));
        else if (focus == m_priceItem)
            StepPriceKey(IsPlus(key));
        else
            return false;
        return true;
    }
    return false;
}

// Both tickets hold a reference to the one m_noConfirm, so a change of the switch reaches them at
// once. It is declared before them and so is set up first. The answers of either ticket are passed
// on as futures orders.
CVQWnd_TradeInfo::CVQWnd_TradeInfo(TicketAccount& account)
    : m_account(account), m_single(account, m_noConfirm), m_paired(account, m_noConfirm)
{
    m_tabBar.AddTabItem({.text = " 单笔交易 ", .id = kSingleTab});
    m_tabBar.AddTabItem({.text = " 配对交易 ", .id = kPairedTab});
    m_single.onOrderAnswered = [this] { onOrderAnswered(FUN_FUT_ORDER); };
    m_paired.onOrderAnswered = [this] { onOrderAnswered(FUN_FUT_ORDER); };
}

void CVQWnd_TradeInfo::SetStockCode(const SecurityKey& security)
{
    if (m_paired.IsWindowVisible())
        m_paired.SetStockCode(security);
    else
        m_single.SetStockCode(security);
}

void CVQWnd_TradeInfo::FocusCode()
{
    if (m_paired.IsWindowVisible())
        m_paired.FocusCode();
    else
        m_single.FocusCode();
}

// Both tickets must be created before ShowPage, which shows one and hides the other.
void CVQWnd_TradeInfo::CreateCtrl()
{
    m_noConfirmItem = &m_group.AddCheck("委托不确定", &m_noConfirm).OnChange([this] { OnNoConfirmClicked(); });
    m_settingsItem = &m_group.AddButton("设置", 0).OnChange([this] { onSettings(); });
    m_settingsItem->Control<CButton>().SetFaceColor(0xF2F2F2);
    m_status = &m_group.AddLabel("可用资金：--.--万  权益：--.--万  风险：0.0%").SetFont({12});
    m_single.Create({}, this, kSingleTab);
    m_paired.Create({}, this, kPairedTab);
    ShowPage(kSingleTab);
    m_account.Observe(*this, {tagAns_Fun1115_0::kQuery});
    SetTimer(kFundsTimer, kFundsInterval);
}

// Lays out the top row, then gives both tickets the same rectangle, so that changing the tab needs
// no new layout. The funds line takes 23 pixels from the bottom, of which 3 stay as a margin, but
// only when the area is higher than 284; at 284 the line is hidden and the tickets keep the space.
void CVQWnd_TradeInfo::ResetCtrlPos(const CRect& area)
{
    m_noConfirmItem->Place({area.left + 181, area.top + 3, area.left + 270, area.top + 19});
    m_settingsItem->Place({area.right - 50, area.top + 1, area.right - 10, area.top + 19});
    CRect pages = area;
    pages.CutTop(kTabBarHeight + 2);
    const bool tall = area.Height() > kTallEnoughForStatus;
    m_status->Show(tall);
    if (tall)
        m_status->Place(CRect(pages.CutBottom(kStatusLineHeight + 3)).Deflated(5, 0, 0, 3));
    m_single.MoveWindow(pages);
    m_paired.MoveWindow(pages);
}

// FocusCode comes last because it picks the ticket by which one is visible.
void CVQWnd_TradeInfo::ShowPage(int page)
{
    if (page != kSingleTab && page != kPairedTab)
        return;
    const bool single = page == kSingleTab;
    m_tabBar.SetCurSelTo(page);
    // Only the ticket that is shown follows the market.
    m_single.StartFollowing(single);
    m_paired.StartFollowing(!single);
    m_single.Show(single);
    m_paired.Show(!single);
    FocusCode();
}

void CVQWnd_TradeInfo::OnNoConfirmClicked()
{
    constexpr std::string_view kWarning =
        "    如果您勾选了'委托不确认'选项，则当进行买入、卖出委托操作时，\r\n委托请求将直接发送出去，而不弹出委托确认框，"
        "这样可以加速下单的\r\n速度，请您小心使用。\n\n\n是否使用'委托不确认'选项？";
    // The switch is turned off while the question is open and on again only after OK, so Cancel
    // leaves the confirmations in force. Turning the switch off asks nothing.
    if (std::exchange(m_noConfirm, false))
        m_noConfirm = VQMessageBox(this, kWarning, "委托不确认", MB_OKCANCEL) == IDOK;
    m_group.UpdateData(false);
}

void CVQWnd_TradeInfo::OnTimer(UINT id)
{
    // While the window is hidden the timer keeps running but the broker is not asked.
    if (id == kFundsTimer && IsWindowVisible())
        m_account.Ask(tagAns_Fun1115_0::kQuery);
}

void CVQWnd_TradeInfo::OnTradeNotify(WPARAM, LPARAM)
{
    // Amounts are shown in units of 10000: 1234567 appears as 123.46万. Without a row, or without a
    // risk degree, zeros are shown.
    const auto funds = m_account.FirstRow<tagAns_Fun1115_0>();
    m_status->SetText(funds ? Format("可用资金:%0.2f万 权益:%0.2f万 风险：%.2f%%", funds->dAvailable / 10000,
                                     funds->dEquity / 10000, FuturesRiskDegree(*funds).value_or(0))
                            : "可用资金:0.0万 权益:0.0万 风险：0.0%");
    Invalidate();
}

}  // namespace tt::trading::futures
