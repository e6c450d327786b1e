/*
 * Runs the order pane for stock options: a code, a quantity and a price mode feed six order
 * buttons, each with a figure of the most it may order. Loading a code refreshes the quote, the
 * box formats and the book, then asks the broker for the six figures, whose answers come back
 * through OnTradeNotify. Controls are bound to members, so a handler reads them with
 * UpdateData(true) before changing a member and writes them back with UpdateData(false). The
 * prices an order would carry are kept in m_prices, which follows the typed price or the quote,
 * and SendOrder copies what it needs before it opens a question.
 */
#include "trading/tickets/option/BuySale.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeValues.h"
#include "trading/tickets/common/api/Amounts.h"
#include "trading/tickets/common/api/QuantityInput.h"
#include "trading/tickets/option/Rules.h"

namespace tt::trading::option {
namespace {

// The timer id and its period in milliseconds, equal by coincidence: the prices of a following
// mode are renewed once a second.
constexpr UINT kFollowTimer = 1000;
constexpr int kFollowInterval = 1000;
// Bounds what the quantity box accepts. An order is held to the lower 32-bit limit in Validate,
// because SendOrder casts the quantity to int.
constexpr double kLargestQuantity = 1e10;
constexpr COLORREF kNamePanelFill = 0xDFDFCB, kNamePanelFrame = 0xEEAD88, kButtonFace = 0xFEF6EF;
constexpr std::string_view kNoFunds = "可用资金:0.0万 资产总计:0.0万";

constexpr std::string_view kNoConfirmWarning =
    "    如果您勾选了'委托不确认'选项，则当进行买入、卖出以及撤单(但不包括全\n部撤单)委托操作时，委托请求将直接发送出去，而不弹出委托确认框，这样可以\n"
    "加速下单的速度，请您小心使用。\n\n\n是否使用'委托不确认'选项？";

enum class Follow { None, Opposite, Own };

// One price mode, from its menu text to the type code that the order carries. Two texts double as
// switches: an empty choiceText keeps the price box in view, and a filled marketLine makes
// AtMarket true. A new market mode therefore needs both filled.
struct ChoiceRow {
    OptionPriceChoice id;
    std::string_view menuText;
    char priceType;
    Follow follow;
    std::string_view buttonText;
    std::string_view choiceText;  ///< shown in place of the price; empty where the price is typed
    std::string_view marketLine;  ///< the question's price line of an order at market
};
/// In the order of the menu.
constexpr ChoiceRow kChoices[] = {
    {CHOICE_LIMIT, "限价", PRICE_TYPE_LIMIT, Follow::None, "价格", "", ""},
    {CHOICE_FOLLOW_OPPOSITE, "跟盘：对方价", PRICE_TYPE_LIMIT, Follow::Opposite, "价格", "跟盘：对方价", ""},
    {CHOICE_FOLLOW_OWN, "跟盘：本方价", PRICE_TYPE_LIMIT, Follow::Own, "价格", "跟盘：本方价", ""},
    {CHOICE_LIMIT_FOK, "限价FOK", OPTION_PRICE_LIMIT_FOK, Follow::None, "限价\nFOK", "", ""},
    {CHOICE_FOK_OPPOSITE, "限价FOK：跟对方价", OPTION_PRICE_LIMIT_FOK, Follow::Opposite, "限价\nFOK", "跟盘：对方价",
     ""},
    {CHOICE_FOK_OWN, "跟盘FOK：跟本方价", OPTION_PRICE_LIMIT_FOK, Follow::Own, "限价\nFOK", "跟盘：本方价", ""},
    {CHOICE_MARKET_IOC, "市价IOC（剩余撤销）", OPTION_PRICE_MARKET_IOC, Follow::None, "市价\nIOC", "剩余撤销",
     "价格：市价IOC"},
    {CHOICE_MARKET_GTC, "市价GTC（剩余转限价）", OPTION_PRICE_MARKET_GTC, Follow::None, "市价\nGTC", "剩余转限价",
     "价格：市价GTC"},
    {CHOICE_MARKET_FOK, "市价FOK（全成或撤销）", OPTION_PRICE_MARKET_FOK, Follow::None, "市价\nFOK", "全成或撤销",
     "价格：市价FOK"},
};

// Dereferences the search result without testing for the end, so every OptionPriceChoice in use
// must have a row in kChoices.
const ChoiceRow& RowOf(OptionPriceChoice choice)
{
    return *std::ranges::find(kChoices, choice, &ChoiceRow::id);
}

bool AtMarket(OptionPriceChoice choice)
{
    return !RowOf(choice).marketLine.empty();
}

}  // namespace

/// One of the six kinds of order: its button, its figure and what it sends.
struct OptionOrderWindow::Kind {
    // More than a label: it is the index into m_buttons, m_figures and m_maxQuantities, and the
    // sub-number under which the broker's maximum is asked for and found again.
    OptionOrderSub sub;
    std::string_view caption;
    std::string_view figure;
    char side;
    char openClose;
    char covered;
    CRect button;
    CPoint figureAt;
};

namespace {

using Kind = OptionOrderWindow::Kind;
/// In the order of the keyboard's cycle: the left column, then the right.
const Kind kKinds[] = {
    {SUB_BUY_OPEN, "买入开仓", "可买开:", SIDE_BUY, OFFSET_OPEN, COVERED_NO, {5, 133, 82, 173}, {2, 228}},
    {SUB_COVERED_CLOSE, "备兑平仓", "可备平:", SIDE_BUY, OFFSET_CLOSE, COVERED_YES, {5, 178, 82, 198}, {2, 252}},
    {SUB_BUY_CLOSE, "买入平仓", "可买平:", SIDE_BUY, OFFSET_CLOSE, COVERED_NO, {5, 203, 82, 223}, {2, 276}},
    {SUB_SELL_OPEN, "卖出开仓", "可卖开:", SIDE_SELL, OFFSET_OPEN, COVERED_NO, {92, 133, 169, 173}, {88, 228}},
    {SUB_COVERED_OPEN, "备兑开仓", "可备开:", SIDE_SELL, OFFSET_OPEN, COVERED_YES, {92, 178, 169, 198}, {88, 252}},
    {SUB_SELL_CLOSE, "卖出平仓", "可卖平:", SIDE_SELL, OFFSET_CLOSE, COVERED_NO, {92, 203, 169, 223}, {88, 276}},
};
// Entries 0 to 2 of kKinds are the left column and 3 to 5 the right, with neighbours three apart.
// Reordering the table changes both the Tab cycle and the Left and Right keys.
constexpr int kRightColumn = 3;

// Needs a sub that is in kKinds; like RowOf, it has no answer for another.
const Kind& KindOf(int sub)
{
    return *std::ranges::find(kKinds, sub, &Kind::sub);
}

// Shared by the order and the request for its maximum, so both describe the same kind of trade.
// Without contract data in the quote, call or put is sent as '\0'.
OptionOrderKind OrderKindOf(const Kind& kind, const stock_hq& quote, char priceType)
{
    return {.cDirection = kind.side,
            .cOpenClose = kind.openClose,
            .cHedge = '0',
            .cCovered = kind.covered,
            .cCallPut = quote.contract ? quote.contract->callOrPut : '\0',
            .cPriceType = priceType};
}

}  // namespace

// The pair is buy first, then sell. With bid 0.0512 and ask 0.0515, Opposite gives {0.0515,
// 0.0512} and Own gives {0.0512, 0.0515}. Market modes follow nothing and so return the typed
// price for both sides.
SidePrices PricesOfChoice(OptionPriceChoice choice, const stock_hq& quote, double typed)
{
    const double bid = quote[Field::BidPrice1], ask = quote[Field::AskPrice1];
    switch (RowOf(choice).follow) {
    case Follow::Opposite: return {ask, bid};
    case Follow::Own: return {bid, ask};
    case Follow::None: break;
    }
    return {typed, typed};
}

// One flag for all order windows of the process, off at each start. It is returned by reference so
// that the check box can be bound to it directly.
bool& OptionOrderWindow::NoConfirm()
{
    static bool noConfirm = false;
    return noConfirm;
}

OptionOrderWindow::OptionOrderWindow(TicketAccount& account) : m_account(account)
{
    m_tabBar.AddTabItem({.text = "个股期权交易"});
}

// Builds the controls and binds them to members. The buttons and figures must exist before the
// focus cycle is set and before ShowPrices writes the captions.
void OptionOrderWindow::CreateCtrl()
{
    using namespace TradeColor;
    m_book.Create("报价", this);
    m_book.SetPenColor(0xF8F5EC, 0xFF9E5C, Background);
    m_book.SetShowMode(MiniBookMode::Stock);
    m_book.Show();

    m_group.AddLabel("账户").Place({2, 27, 34, 47});
    m_accountItem = &m_group.AddCombo({}, &m_accountIndex).Place({39, 25, 149, 45}).OnChange([this] {
        m_account.Registry().SetCurAcctInfo(m_account.Type(), m_accountIndex);
    });
    m_group.AddLabel("代码").Place({2, 52, 34, 72});
    m_codeItem = &m_group.AddWindow(m_code.Create(*this, CodeBox::Kinds::StockOptions)).Place({39, 50, 149, 70});
    m_group.AddLabel("数量").Place({2, 77, 34, 97});
    m_quantityItem = &m_group.AddNumber(&m_quantity, {0, kLargestQuantity, 0, 1}).Place({39, 75, 149, 95});
    m_lockItem =
        &m_group.AddCheck(" ", &m_quantityLocked).Place({152, 76, 167, 100}).OnChange([this] { OnLockClicked(); });
    m_priceButton =
        &m_group.AddButton("价格", 0).SetTextColor(Blue).Place({4, 100, 36, 130}).OnChange([this] { ChoosePrice(); });
    m_priceItem =
        &m_group.AddNumber(&m_price, {0, kLargestPrice, 4, 0.0001}).Place({39, 103, 149, 123}).OnChange([this] {
            // A typed price holds for both sides, unlike the price of a following mode.
            m_prices = {m_price, m_price};
            ShowPrices();
        });
    // Lies exactly over the price box; ShowChoice shows one of the two and hides the other.
    m_choiceText = &m_group.AddLabel({}).Place({39, 103, 149, 123}).Show(false);
    // The handlers keep a reference to the entry, which is sound because kKinds lives as long as
    // the program. A temporary copy here would leave them dangling.
    for (const Kind& kind : kKinds) {
        const bool buys = kind.side == SIDE_BUY;
        VQCtrlGroup_Item& button = m_group.AddButton(kind.caption, 0)
                                       .SetTextColor(buys ? Red : Green)
                                       .Place(kind.button)
                                       .OnChange([this, &kind] { SendOrder(kind); });
        button.Control<CButton>().SetFaceColor(kButtonFace);
        m_buttons[kind.sub] = &button;
        m_group.AddLabel(kind.figure).Place(CRect::At(kind.figureAt, {46, 20}));
        VQCtrlGroup_Item& figure = m_group.AddLink("0", 0).SetTextColor(Blue).Place(
            CRect::At({kind.figureAt.x + 46, kind.figureAt.y + 1}, {35, 20}));
        // A click on the figure takes it over as the quantity. The value comes from
        // m_maxQuantities, not from the text, so a blank figure gives 0.
        m_figures[kind.sub] = &figure.OnChange([this, sub = kind.sub] {
            m_quantity = static_cast<double>(m_maxQuantities[sub]);
            m_group.UpdateData(false);
        });
    }
    m_noConfirmItem = &m_group.AddCheck("委托不确认", &NoConfirm()).OnChange([this] { OnNoConfirmClicked(); });
    m_fundsItem = &m_group.AddLabel("可用资金:--.--万 资产总计:--.--万");

    // Tab runs through the code, quantity and price, then the six buttons in the order of kKinds
    // rather than by their sub-numbers.
    std::vector<VQCtrlGroup_Item*> cycle = {m_codeItem, m_quantityItem, m_priceItem};
    for (const Kind& kind : kKinds)
        cycle.push_back(m_buttons[kind.sub]);
    m_cycle.SetItems(m_group, cycle);
    m_account.Observe(*this, {tagAns_Fun1335_0::kQuery});
    SetTimer(kFollowTimer, kFollowInterval);
    ShowPrices();
}

// Moves only what depends on the size of the area; the other controls keep the places that
// CreateCtrl gave them. The name panel is no control, so its rectangle is kept for OnDraw.
void OptionOrderWindow::ResetCtrlPos(const CRect& area)
{
    m_noConfirmItem->Place({area.left + 180, 28, area.left + 260, 46});
    m_namePanel = {area.left + 180, 48, area.left + 360, 70};
    m_book.MoveWindow(CRect::At({area.left + 180, 72}, {180, 222}));
    m_fundsItem->Place({area.left + 5, area.bottom - 23, area.right - 5, area.bottom - 5});
}

// Gives back the quote request that ApplyCode handed to m_code.Follow.
void OptionOrderWindow::OnDestroy()
{
    quotes::ReleaseRequest(m_quoteRequest);
}

void OptionOrderWindow::OnDraw(CDC& dc)
{
    // The base draws first; the name panel is then painted over its background.
    CVQWnd_Base::OnDraw(dc);
    dc.FillSolidRect(m_namePanel, kNamePanelFill);
    dc.Draw3dRect(m_namePanel, kNamePanelFrame, kNamePanelFrame);
    dc.SelectObject(CFont(13, FontStyle::Bold));
    dc.DrawText(m_quote.name, m_namePanel.Deflated(5, 3), DT_CELL_LEFT, Color::Black);
}

// Loads a security chosen elsewhere and returns to the plain limit mode at its last price. Typing
// a code instead keeps the chosen mode, see OnCodeEntered.
void OptionOrderWindow::SetStockCode(const SecurityKey& security)
{
    m_code.SetSecurity(security);
    // A code that is still too short stays in the box, and the contract loaded before remains the
    // one in force.
    if (security.code.size() < CodeBox::kCodeLength)
        return;
    ApplyCode();
    m_prices = {m_price, m_price};
    ApplyChoice(CHOICE_LIMIT);
}

// Makes the code in the box the current contract. Callers follow it with ApplyChoice, since
// m_prices still holds the prices of the contract before.
void OptionOrderWindow::ApplyCode()
{
    // Read first: done after m_price is set below, it would put the old text of the price box over
    // the new last price.
    m_group.UpdateData(true);
    const SecurityKey security = m_code.Security();
    if (security.code.empty())
        return;
    const bool option = m_code.Follow(GetSafeHwnd(), m_quoteRequest, m_quote);
    if (option)
        m_price = m_quote[Field::Last];
    // The smallest step that the decimals can show: 4 decimals give 0.0001.
    const double tick = std::pow(10.0, -m_quote.decimals);
    m_priceItem->Control<CNumberEdit>().SetFormat({0, kLargestPrice, m_quote.decimals, tick});
    // The quantity steps by one lot; max guards against a lot size of 0, with which the step would
    // be nothing.
    m_quantityItem->Control<CNumberEdit>().SetFormat({0, kLargestQuantity, 0, double(std::max(m_quote.lotSize, 1))});
    // Found by its code alone, a share would show its own book in the box.
    m_book.SetStockCode(option ? m_quote.code.view() : "", m_quote.market, GetSafeHwnd(), WM_MINIQUOTE_PRICE);
    m_group.UpdateData(false);
    // The figures of the security before are no guide to this one: blank until the broker answers.
    for (const Kind& kind : kKinds) {
        // Cleared along with the text, so that a click on a blank figure cannot bring back the
        // maximum of the contract before.
        m_maxQuantities[kind.sub] = 0;
        m_figures[kind.sub]->SetText({});
    }
    Invalidate();
    // Comes last because the request carries the new code, market and price.
    RequestMaxQuantities();
}

/// Enter in the code box: a whole code is loaded, and shown on the board too.
void OptionOrderWindow::OnCodeEntered()
{
    if (!m_quantityLocked) {
        m_quantity = 0;
        m_price = 0;
    }
    // With a shorter code nothing is loaded and nobody is told; only the focus moves on.
    if (m_code.Text().size() >= CodeBox::kCodeLength) {
        ApplyCode();
        ApplyChoice(m_choice);
        onCodeTyped({m_quote.market, m_quote.code});
    }
    // A locked quantity is disabled and a following or market mode hides the price box, so the
    // focus may go straight to the buy button.
    m_group.SetFocusItem(FirstUsable({m_quantityItem, m_priceItem, m_buttons[SUB_BUY_OPEN]}));
}

void OptionOrderWindow::ChoosePrice()
{
    CMenu menu;
    for (const ChoiceRow& row : kChoices) {
        menu.Add(row.menuText, [this, id = row.id] { ApplyChoice(id); }).Radio(row.id == m_choice);
        // Splits the nine modes into three groups of three: limit, limit FOK and market.
        if (row.id == CHOICE_FOLLOW_OWN || row.id == CHOICE_FOK_OWN)
            menu.AddSeparator();
    }
    const CRect button = m_priceButton->GetRect();
    menu.TrackPopupMenu(ClientToScreen({button.right, button.bottom}), *this);
}

// Reads the boxes before it shows the mode. Whoever has just set m_price without writing it to the
// box must call ShowChoice instead, or the value is lost.
void OptionOrderWindow::ApplyChoice(OptionPriceChoice choice)
{
    m_group.UpdateData(true);
    ShowChoice(choice);
}

// Sets the mode, derives both prices from it and swaps the price box for the mode's text where no
// price is typed.
void OptionOrderWindow::ShowChoice(OptionPriceChoice choice)
{
    m_choice = choice;
    const ChoiceRow& row = RowOf(choice);
    m_prices = PricesOfChoice(choice, m_quote, m_price);
    const bool typed = row.choiceText.empty();
    m_priceItem->Show(typed).Enable(typed);
    m_choiceText->SetText(row.choiceText).Show(!typed);
    m_priceButton->SetText(row.buttonText);
    ShowPrices();
}

// Writes the prices into the two large opening buttons; the four smaller ones keep their plain
// captions. At 4 decimals, 0.0515 gives "买入开仓" over "0.0515", and a price of nothing leaves the
// second line blank. It also writes all bound members to the controls, so input still in the boxes
// must have been read before.
void OptionOrderWindow::ShowPrices()
{
    const auto caption = [this](std::string_view word, double price) {
        if (AtMarket(m_choice))
            return Format("%s\n市价", word);
        if (std::abs(price) < kNothing)
            return Format("%s\n ", word);
        return Format("%s\n%0.*f", word, m_quote.decimals, price);
    };
    m_buttons[SUB_BUY_OPEN]->SetText(caption("买入开仓", m_prices.buy));
    m_buttons[SUB_SELL_OPEN]->SetText(caption("卖出开仓", m_prices.sell));
    m_group.UpdateData(false);
    Invalidate();
}

// Moves the typed price by one unit of its last decimal: 0.0515 goes up to 0.0516, but not beyond
// the day's upper limit. From 0 it starts at the last price. Where the quote has no limit, a step
// down stops at 0.
void OptionOrderWindow::StepPrice(bool up)
{
    m_group.UpdateData(true);
    const double tick = std::pow(10.0, -m_quote.decimals);
    const double limit = m_quote[up ? Field::UpperLimit : Field::LowerLimit];
    if (m_price <= 0)
        m_price = m_quote[Field::Last];
    else if (limit > 0)
        m_price = up ? std::min(m_price + tick, limit) : std::max(m_price - tick, limit);
    else
        m_price = std::max(0.0, m_price + (up ? tick : -tick));
    m_prices = {m_price, m_price};
    ShowPrices();
}

void OptionOrderWindow::OnTimer(UINT id)
{
    // Nothing is renewed for a hidden window, a mode that follows no price or a pane without a
    // contract.
    if (id != kFollowTimer || !IsWindowVisible() || RowOf(m_choice).follow == Follow::None || m_quote.market.empty())
        return;
    ReadQuoteAgain(m_quote);
    // ApplyChoice reads the boxes before anything is written back; without that, each tick would
    // undo a quantity being typed.
    ApplyChoice(m_choice);
}

// Checks in turn the price, the quantity, the code and what the account may order, and stops at
// the first refusal. All but the unknown code are final; that one the user may override.
bool OptionOrderWindow::Validate(const Kind& kind, double price)
{
    const auto refuse = [this](std::string_view reason) {
        VQMessageBox(this, reason, "下单失败", MB_ICONINFORMATION);
        return false;
    };
    // A market order is exempt, as its price is not what it trades at.
    if (price <= kNothing && !AtMarket(m_choice))
        return refuse("委托价格错误！");
    if (!CheckQuantityBox(*this, m_group, *m_quantityItem, "委托数量"))
        return false;
    // The order carries the quantity as an int: 3000000000 fits the box but is refused here, above
    // 2147483647.
    if (m_quantity <= kNothing || m_quantity > std::numeric_limits<std::int32_t>::max())
        return refuse("委托数量错误！");
    // A share's code in an option ticket is no option either: the broker would only refuse the order.
    const auto known = quotes::GetQuoteByCode(m_quote.code, m_quote.market);
    if (!(known && m_code.Offers(*known)) &&
        VQMessageBox(this, "证券代码非法，是否继续委托？", "下单提示", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
        return false;
    // The figure beside each kind's button is what the broker last said it may order: a close no more than is held,
    // a covered open no more than the underlying locked for it, an open no more than the funds carry. An order beyond
    // it is refused here rather than after the question.
    const bool reduces = kind.openClose != OFFSET_OPEN || kind.covered == COVERED_YES;
    // Without an answer from the broker for this kind, no maximum is passed on, which differs from
    // a maximum of 0.
    const auto most = m_account.FirstRow<tagAns_Fun1332>(kind.sub);
    if (const auto refusal = LegRefusal({.quote = m_quote,
                                         .account = m_account.Current(),
                                         .price = price,
                                         .atMarket = AtMarket(m_choice),
                                         .quantity = m_quantity,
                                         .reduces = reduces,
                                         .most = most ? std::optional<std::int64_t>(+most->nMaxQty) : std::nullopt}))
        return refuse(*refusal);
    return true;
}

// Reads the boxes, copies the order's data, validates, asks and sends. What is sent comes from the
// copies, so it matches the question the user answered.
void OptionOrderWindow::SendOrder(const Kind& kind)
{
    m_group.UpdateData(true);
    // Taken before any question, as it is logged in now: quotes, keys and logins go on while a box is open.
    const ACCTINFO* sender = m_account.LoggedIn();
    if (!sender)
        return;
    // The link and account number are copied out so that nothing later depends on the pointer,
    // which a login during a message box could make stale.
    const int link = sender->nLinkId;
    const std::string account = sender->szAcctNo.str();
    const stock_hq contract = m_quote;
    const double price = kind.side == SIDE_BUY ? m_prices.buy : m_prices.sell;
    const double quantity = m_quantity;
    // Refers to a constant row, not to m_choice, so a change of mode while the question is open
    // does not reach this order.
    const ChoiceRow& choice = RowOf(m_choice);
    if (!Validate(kind, price))
        return;
    const std::string priceLine =
        choice.marketLine.empty() ? Format("价格：%0.*f", contract.decimals, price) : std::string(choice.marketLine);
    const std::string question = Format("账号：%s\n%s：代码%s %s\n数量：%0.0f\n", account, kind.caption, contract.code,
                                        contract.name, quantity) +
                                 priceLine;
    // With confirmation switched off the left side is true and the box is never opened. Validate
    // has run in either case.
    if (NoConfirm() || VQMessageBox(this, question, "下单确认", MB_YESNO | MB_ICONINFORMATION) == IDYES) {
        // Only a covered order names its underlying, and only when the quote has contract data;
        // otherwise that field goes out empty.
        const bool covered = kind.covered == COVERED_YES && contract.contract;
        m_account.Send(link, FUN_OPT_ORDER,
                       OptionOrderParam{.kind = OrderKindOf(kind, contract, choice.priceType),
                                        .szCode = contract.code,
                                        .szMarket = contract.market,
                                        .szUnderlying = covered ? contract.contract->underlyingCode.view() : "",
                                        .szOrderGroup = SingleOrderReference(Clock::TimeOfDay()),
                                        .nPrice = PriceToInt(price),
                                        .nQty = static_cast<int>(quantity)},
                       *this);
    }
    SetFocus();
}

// Sends one request per kind, told apart by its sub. The price type is always '0' and the price
// m_price, whatever mode is chosen, so the figures do not track a followed price.
void OptionOrderWindow::RequestMaxQuantities()
{
    if (m_quote.code.empty())
        return;
    for (const Kind& kind : kKinds)
        m_account.Ask({FUN_OPT_MAX_QTY, kind.sub},
                      OptionMaxQtyParam{.kind = OrderKindOf(kind, m_quote, '0'),
                                        .szCode = m_quote.code,
                                        .szMarket = m_quote.market,
                                        .nPrice = PriceToInt(m_price)},
                      this);
}

void OptionOrderWindow::ShowMaxQuantity(int sub)
{
    // The sub may come straight from a notification's lParam, so it is checked before it serves as
    // an index.
    if (sub < 0 || sub >= std::ssize(m_figures))
        return;
    const auto row = m_account.FirstRow<tagAns_Fun1332>(sub);
    // No answer counts as 0 here, for the figure as well as for a click on it.
    m_maxQuantities[sub] = row ? std::int64_t{row->nMaxQty} : 0;
    m_figures[sub]->SetText(Format("%d", m_maxQuantities[sub]));
}

void OptionOrderWindow::ShowFunds()
{
    const auto funds = m_account.FirstRow<tagAns_Fun1335_0>();
    m_fundsItem->SetText(funds ? Format("可用资金:%s 资产总计:%s", TenThousandYuan(funds->dAvailable),
                                        TenThousandYuan(funds->dTotalAssets))
                               : std::string(kNoFunds));
    // Funds move with a fill or an exercise, of which this ticket hears no answer: the most that each kind of order
    // can take moves with them.
    const std::pair<double, double> shown{funds ? funds->dAvailable : 0, funds ? funds->dTotalAssets : 0};
    // exchange stores the new pair and returns the old one, so the six requests go out only when
    // an amount has changed: 50000 to 48000 asks again, a repeated 48000 does not.
    if (std::exchange(m_fundsShown, shown) != shown)
        RequestMaxQuantities();
}

// Routes the trade answers by function number; for a maximum, lParam is the sub of the kind. A
// change of account refreshes the account list, the funds and all six figures from the answers
// kept for the account.
void OptionOrderWindow::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    if (TicketAccount::ChangesAccount(wParam)) {
        m_accountIndex = m_account.ShowAccounts(*m_accountItem);
        ShowFunds();
        for (const Kind& kind : kKinds)
            ShowMaxQuantity(kind.sub);
    } else if (wParam == FUN_OPT_ORDER) {
        const TRADEANSINFO answer = OrderAnswer(lParam);
        if (Succeeded(answer.head)) {
            VQMessageBox(this, "买卖委托发送成功！", "成功", MB_ICONINFORMATION);
            // An accepted order may use up funds or positions, so the maxima are asked for again.
            RequestMaxQuantities();
        } else {
            VQMessageBox(this, answer.head.szMessage, "失败", MB_ICONINFORMATION);
        }
        // The message box runs its own message loop, in which this window can be destroyed; then
        // there is nothing left to focus or report from.
        if (!GetSafeHwnd())
            return;
        onOrderAnswered(FUN_OPT_ORDER);
        SetFocus();
    } else if (wParam == FUN_OPT_MAX_QTY) {
        ShowMaxQuantity(static_cast<int>(lParam));
    } else if (wParam == FUN_OPT_FUNDS_AND_POSITIONS && lParam == SUB_FUNDS) {
        ShowFunds();
    }
    Invalidate();
}

bool OptionOrderWindow::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command == charts::CODE_EDIT_TAKEN) {
        OnCodeEntered();
    } else if (command == quotes::FEED_NOTICE_PARTIAL || command == quotes::FEED_NOTICE_DONE) {
        // A push renews the quote, but the prices of a following mode wait for the timer.
        ReadQuoteAgain(m_quote);
        // A contract loaded before its first quote takes its price from the first push.
        if (m_price <= 0.000005 && m_quote[Field::Last] > 0) {
            m_price = m_quote[Field::Last];
            // Goes through the mode rather than taking the last price for both sides, so a
            // following mode starts from bid and ask.
            m_prices = PricesOfChoice(m_choice, m_quote, m_price);
            ShowPrices();
        }
    } else {
        return OrderSide::OnVQProcessor(command, argument);
    }
    return true;
}

// Takes a price clicked in the book: wParam points to the quote and lParam says which of its
// prices. A value of 0 or less picks nothing.
LRESULT OptionOrderWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_MINIQUOTE_PRICE)
        return OrderSide::OnMessage(message, wParam, lParam);
    if (lParam <= 0)
        return 1;
    // Read before the pick, which the price box would otherwise overwrite with what it showed.
    m_group.UpdateData(true);
    m_price = reinterpret_cast<const stock_hq*>(wParam)->price(static_cast<int>(lParam));
    // A pick turns any mode into a typed price but keeps fill-or-kill: from 跟盘FOK, a click on
    // 0.0513 gives 限价FOK at 0.0513 for both sides. A market mode becomes a plain limit.
    const bool fillOrKill =
        m_choice == CHOICE_LIMIT_FOK || m_choice == CHOICE_FOK_OPPOSITE || m_choice == CHOICE_FOK_OWN;
    ShowChoice(fillOrKill ? CHOICE_LIMIT_FOK : CHOICE_LIMIT);
    m_group.SetFocusItem(m_priceItem);
    return 1;
}

void OptionOrderWindow::OnNoConfirmClicked()
{
    // The flag is off while the warning is open, so an order sent meanwhile still asks. Only OK
    // turns it on; unticking the box needs no question.
    if (std::exchange(NoConfirm(), false))
        NoConfirm() = VQMessageBox(this, kNoConfirmWarning, "委托不确认", MB_OKCANCEL) == IDOK;
    // Takes the tick out of the box again when the warning was cancelled.
    m_group.UpdateData(false);
}

// A locked quantity cannot be edited and outlasts a new code. Locking with nothing entered sets 1,
// and the focus leaves the box that has just been disabled.
void OptionOrderWindow::OnLockClicked()
{
    m_group.UpdateData(true);
    m_quantityItem->Enable(!m_quantityLocked);
    if (m_quantityLocked) {
        if (m_quantity <= 0)
            m_quantity = 1;
        m_group.SetFocusItem(FirstUsable({m_priceItem, m_buttons[SUB_BUY_OPEN]}));
    }
    m_group.UpdateData(false);
}

VQCtrlGroup_Item* OptionOrderWindow::FirstUsable(std::initializer_list<VQCtrlGroup_Item*> items) const
{
    const auto usable = std::ranges::find_if(items, &VQCtrlGroup_Item::IsUsable);
    // Falls back to the code box, so a caller always gets an item to focus.
    return usable != items.end() ? *usable : m_codeItem;
}

// Returns true for a key that is dealt with here; on false, PreTranslateMessage offers it to the
// control group.
bool OptionOrderWindow::OnKey(UINT key)
{
    VQCtrlGroup_Item* focused = m_group.GetFocusItem();
    const auto button = std::ranges::find(m_buttons, focused);
    const bool onButton = button != m_buttons.end();
    const bool ctrl = IsCtrlDown();
    if (ctrl && key == 'L') {
        m_quantityLocked = !m_quantityLocked;
        // Written to the check box first, because OnLockClicked reads the controls and would
        // otherwise take back the old state.
        m_group.UpdateData(false);
        OnLockClicked();
        return true;
    }
    switch (key) {
    case VK_TAB:
    case VK_DOWN:
    case VK_UP:
        // Leaving the code box loads a whole code that was typed without Enter. A code that is
        // already loaded is skipped, since ApplyCode would reset the price to the last one.
        if (focused == m_codeItem && m_code.Text().size() >= CodeBox::kCodeLength &&
            m_code.Text() != m_quote.code.view()) {
            ApplyCode();
            ApplyChoice(m_choice);
            onCodeTyped({m_quote.market, m_quote.code});
        }
        return m_cycle.Move(key != VK_UP) != nullptr;
    case VK_RETURN:
        // Enter leads from the code to the quantity, the price and the buy button; on any of the
        // six buttons it sends that order. An item that cannot take the focus is passed over on
        // the way to the price.
        if (focused == m_codeItem)
            OnCodeEntered();
        else if (focused == m_quantityItem)
            m_group.SetFocusItem(FirstUsable({m_priceItem, m_buttons[SUB_BUY_OPEN]}));
        else if (focused == m_priceItem)
            m_group.SetFocusItem(m_buttons[SUB_BUY_OPEN]);
        else if (onButton)
            SendOrder(KindOf(static_cast<int>(button - m_buttons.begin())));
        else
            return false;
        return true;
    case VK_LEFT:
    case VK_RIGHT: {
        const bool right = key == VK_RIGHT;
        if (focused == m_priceItem) {
            StepPrice(right);
        } else if (onButton) {
            // The cycle lists the left column first: its third entry is beside the first of the right column.
            const auto place = std::ranges::find(kKinds, static_cast<int>(button - m_buttons.begin()), &Kind::sub);
            // Right from entry 0, 买入开仓, goes to entry 3, 卖出开仓; Left from entry 4 goes to entry 1.
            // At the outer edge the focus stays.
            const auto index = place - std::begin(kKinds);
            if (right && index < kRightColumn)
                m_group.SetFocusItem(m_buttons[kKinds[index + kRightColumn].sub]);
            else if (!right && index >= kRightColumn)
                m_group.SetFocusItem(m_buttons[kKinds[index - kRightColumn].sub]);
        }
        // In the code and quantity boxes the key is passed on, so that it can move the caret;
        // elsewhere it is used up even when nothing moved.
        return focused != m_codeItem && focused != m_quantityItem;
    }
    default: return false;
    }
}

bool OptionOrderWindow::PreTranslateMessage(MSG& message)
{
    if (message.message != WM_KEYDOWN)
        return false;
    // OnKey goes first, so its meaning of Tab, Enter and the arrows wins over the group's own.
    return OnKey(static_cast<UINT>(message.wParam)) || m_group.PreTranslateMessage(message);
}

}  // namespace tt::trading::option
