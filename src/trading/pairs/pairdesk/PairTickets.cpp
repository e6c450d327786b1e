/*
 * Takes and sends the orders for the two legs of a pair: a shared base ticket runs the fields,
 * price modes and order path, and a futures and a stock ticket supply directions, queries and the
 * sending. A code becomes m_quote, from which the price, the figures, the positions and the
 * broker's most follow; the broker's replies come back through OnTradeNotify. Controls and members
 * are separate copies: UpdateData(true) reads the controls into the members and UpdateData(false)
 * writes them back, so a member changed without being written back is lost at the next read. An
 * order is checked, confirmed, checked again, sent and logged.
 */
#include "trading/pairs/pairdesk/PairTickets.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "charts/analysis/api/StockCodeEdit.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/OrderParams.h"
#include "trading/core/api/QueryParams.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/common/api/QuantityInput.h"

namespace tt::trading::pairs {
namespace {

/// How far the price stands above a reference, in percent of it; 0 without a reference.
double PremiumPercent(double price, double reference)
{
    // A price of 4.02 over a reference of 4.00 gives 0.5. Comparing with a small threshold instead
    // of zero keeps vanishing and negative references out of the division.
    return reference > 0.000005 ? (price - reference) * 100 / reference : 0;
}

using namespace futures;
using TradeColor::Background;

// A COLORREF holds blue in the high byte and red in the low one, so 0x0000FF is red and 0xFF0000
// is blue.
constexpr COLORREF kRed = 0x0000FF, kGreen = 0x00C000, kModeColor = 0xFF0000;
constexpr double kMostQuantity = 10'000'000'000.0;
constexpr std::string_view kReferencePrefix = "005";
/// What the most that can be ordered reads until the broker has answered.
constexpr std::string_view kNotKnownQuantity = "--";

// What a price mode is called in the three places that name it: the mode menu, the price button,
// and the confirmation question, where the words stand in for a number.
struct ModeRow {
    FuturesPriceMode mode;
    std::string_view menu, button, question;
};
// The fixed price must stay the first row, as RowOf falls back to it. The mode menu also takes its
// order from here, whatever the order of a ticket's own list of modes.
constexpr ModeRow kModes[] = {
    {PRICE_FIXED, "定价", "价格", {}},
    {PRICE_OPPOSITE, "跟盘：对方价", "对方", "对方价"},
    {PRICE_BEYOND_2, "跟盘：超价", "超价", "超价"},
    {PRICE_OWN, "跟盘：本方价", "本方", "本方价"},
    {PRICE_LAST, "跟盘：最新价", "最新", "最新价"},
    {PRICE_MARKET, "市价", "市价", {}},
};

// A mode without a row gets that of the fixed price, so callers can use the result unchecked.
const ModeRow& RowOf(FuturesPriceMode mode)
{
    const auto found = std::ranges::find(kModes, mode, &ModeRow::mode);
    return found == std::end(kModes) ? kModes[0] : *found;
}

// The index is the direction's code, also in templates. Openings must stay at even places and
// closings at odd ones: AskMaxQty and SendOrder tell them apart by the remainder of 2.
constexpr PairDirection kFuturesDirections[] = {
    {"买入开仓", kRed, "买入可开："},
    {"买入平仓", kRed, "买入可平："},
    {"卖出开仓", kGreen, "卖出可开："},
    {"卖出平仓", kGreen, "卖出可平："},
};
// The plain buy and sell must come first, as a stock account is offered just those two. The rows
// after them run parallel to kCreditWays, so a row moved here must move there too.
constexpr PairDirection kStockDirections[] = {
    {"买入", kRed, "可买数量："},       {"卖出", kGreen, "可卖数量："},   {"融资买入", kRed, "可融资买："},
    {"融券卖出", kGreen, "可融券卖："}, {"买券还券", kRed, "可买数量："}, {"卖券还款", kGreen, "可卖数量："},
};
// Both the length of a stock account's list and the offset from a direction to its row in
// kCreditWays.
constexpr int kStockOnlyDirections = 2;

/// A credit direction's side and credit kind, from "融资买入" on.
struct CreditWay {
    char side, kind;
};
// Direction 4, "买券还券", finds row 4 - 2 = 2: a buy of the kind CREDIT_BUY_TO_RETURN.
constexpr CreditWay kCreditWays[] = {{SIDE_BUY, CREDIT_FINANCING_BUY},
                                     {SIDE_SELL, CREDIT_LENDING_SELL},
                                     {SIDE_BUY, CREDIT_BUY_TO_RETURN},
                                     {SIDE_SELL, CREDIT_SELL_TO_REPAY}};

constexpr std::string_view kNoConfirmWarning =
    "    如果您勾选了'委托不确认'选项，则当进行买入、卖出以及撤单(但不包括全\n部撤单)委托操作时，委托请求将直接发送出去，"
    "而不弹出委托确认框，这样可以\n加速下单的速度，请您小心使用。\n\n\n是否使用'委托不确认'选项？";

std::vector<std::string> Captions(std::span<const PairDirection> directions)
{
    std::vector<std::string> captions;
    for (const PairDirection& direction : directions)
        captions.emplace_back(direction.text);
    return captions;
}

/// Whether a figure reads as a gain.
COLORREF SignColor(double value)
{
    // Zero counts as no gain and comes out green.
    return value > 0 ? kRed : kGreen;
}

}  // namespace

void LogPairEvent(std::string_view text, std::string_view reference)
{
    constexpr std::uint32_t kPairDeskSource = 9;
    LogTradeLine(kPairDeskSource, text, reference);
}

bool IsFund(const stock_hq& quote)
{
    return ClassOf(quote.type) == SecurityClass::Fund;
}

// Builds the controls both tickets share and then calls CreateOwnCtrl, which relabels some of them
// and so has to come after the hold and figure labels exist. Texts that depend on the direction or
// the quote are filled in last.
void PairTicket::CreateCtrl()
{
    // The two columns are mirrored: with left at 0 the input fields stand at 0 and the book at
    // 190, with left at 190 it is the other way round.
    const int left = m_shape.left, other = 190 - left;
    m_group.AddLabel(m_shape.title)
        .SetTextColor(m_shape.codes == CodeBox::Kinds::IndexFutures ? kGreen : kRed)
        .Place({left + 5, 3, left + 95, 23});
    m_group.AddLabel("代码").Place({left + 5, 33, left + 37, 53});
    m_codeItem = &m_group.AddWindow(m_code.Create(*this, m_shape.codes)).Place({left + 47, 33, left + 157, 53});
    m_group.AddLabel("方式").Place({left + 5, 63, left + 37, 83});
    m_directionItem =
        &m_group.AddCombo(Captions(Directions()), &m_direction).Place({left + 47, 63, left + 157, 83}).OnChange([this] {
            // The new direction is read first, since the button's text and the query depend on it.
            // The price is settled before QueryMaxQty, because the query sends m_price along.
            m_group.UpdateData(true);
            SetPriceMode(m_mode);
            ShowDirection();
            QueryMaxQty();
            onChanged();
        });
    m_group.AddLabel("数量").Place({left + 5, 93, left + 37, 113});
    m_quantityItem = &m_group.AddNumber(&m_quantity, {0, kMostQuantity, 0, QuantityUnit()})
                          .Place({left + 47, 93, left + 157, 113})
                          .OnChange([this] { onChanged(); });
    m_lockItem = &m_group.AddCheck(" ", &m_quantityLocked).Place({left + 163, 94, left + 181, 114}).OnChange([this] {
        OnLockChanged();
    });
    m_priceButton =
        &m_group.AddButton("价格", 0).Place({left + 5, 123, left + 37, 143}).OnChange([this] { ChoosePriceMode(); });
    m_priceItem = &m_group.AddNumber(&m_price, {0, kLargestPrice, 3, 0.2})
                       .Place({left + 47, 123, left + 157, 143})
                       .OnChange([this] {
                           // A typed price fills both entries, whichever side the order is on.
                           m_prices = {m_price, m_price};
                           onChanged();
                       });
    m_orderButton =
        &m_group.AddButton("", 0).Place({left + 47, 163, left + 147, 193}).OnChange([this] { OrderOnce(); });
    for (int line = 0; line < 3; ++line) {
        const int top = 203 + 25 * line;
        m_holdLabels.push_back(&m_group.AddLabel("").Place({left + 5, top, left + 82, top + 20}));
        m_values[line] =
            &m_group.AddLabel(std::string(kNotKnownQuantity)).Place({left + 82, top, left + 185, top + 20});
    }
    m_maximumLabel = m_holdLabels[0];
    m_noConfirmItem =
        &m_group.AddCheck("委托不确定", &m_noConfirm).Place({other + 65, 3, other + 175, 23}).OnChange([this] {
            OnNoConfirmClicked();
        });
    m_nameItem =
        &m_group.AddLabel(m_shape.name).SetFont({.size = 14, .bold = 1}).Place({other + 5, 30, other + 185, 50});
    for (int figure = 0; figure < 2; ++figure) {
        m_figureLabels[figure] = &m_group.AddLabel(m_shape.figures[figure]);
        m_figures[figure] = &m_group.AddLabel("");
    }
    m_book.Create("报价", this);
    m_book.SetShowMode(MiniBookMode::Stock);
    m_book.SetPenColor(16638155, TradeColor::Frame, Background);
    m_book.Show();
    CreateOwnCtrl();
    ShowDirection();
    ShowFigures();
    m_group.UpdateData(false);
}

// The figures hang from the bottom edge while the book keeps its place at the top. The book ends
// at 55 + 202 = 257 and the figures begin 30 above the bottom, so they stay apart while the bottom
// is at 287 or lower down.
void PairTicket::ResetCtrlPos(const CRect& area)
{
    const int other = 190 - m_shape.left, bottom = area.bottom;
    m_figureLabels[0]->Place({other + 7, bottom - 30, other + 39, bottom - 10});
    m_figures[0]->Place({other + 40, bottom - 30, other + 98, bottom - 10});
    m_figureLabels[1]->Place({other + 100, bottom - 30, other + 132, bottom - 10});
    m_figures[1]->Place({other + 133, bottom - 30, other + 190, bottom - 10});
    m_book.MoveWindow(CRect::At({area.left + other + 5, 55}, {180, 202}));
}

// Gives back the quote subscription that SetCode took through FollowQuote.
void PairTicket::OnDestroy()
{
    quotes::ReleaseRequest(m_quoteRequest);
}

// Loads the security in the code box. An empty box clears quote, price, name and book; a code
// without a quote clears the box as well. Neither of these asks the broker anything. As the fields
// are read first, a caller that has changed a member must write it to the controls before the call
// or set it afterwards.
void PairTicket::SetCode()
{
    m_group.UpdateData(true);
    const SecurityKey security = m_code.Security();
    if (security.code.empty()) {
        m_quote = {};
        m_price = 0;
        m_nameItem->SetText("");
        m_book.SetStockCode({}, {}, GetSafeHwnd(), WM_QUOTE_PRICE_PICKED);
        return;
    }
    const auto quote = m_quotes.Quote(security.code, security.market);
    if (!quote) {
        m_quote = {};
        m_price = 0;
        m_code.SetSecurity({});
        m_nameItem->SetText("");
        m_group.UpdateData(false);
        return;
    }
    // Has to be set before what follows: the futures ticket finds its index by this code, and the
    // price mode and figures are worked out from this quote.
    m_quote = *quote;
    LoadOtherQuotes();
    m_quoteRequest = FollowQuote(GetSafeHwnd(), m_quoteRequest, m_quote);
    m_nameItem->SetText(m_quote.name);
    // A buy starts from the best ask and a sale from the best bid: with 4.01 bid and 4.02 asked, a
    // buy starts at 4.02. In fixed mode this price stays; the other modes replace it in
    // SetPriceMode below.
    m_price = m_quote[Buys() ? Field::AskPrice1 : Field::BidPrice1];
    m_priceItem->Control<CNumberEdit>().SetFormat({0, kLargestPrice, m_quote.decimals, PriceStep()});
    m_quantityItem->Control<CNumberEdit>().SetFormat({0, kMostQuantity, 0, QuantityUnit()});
    m_book.SetStockCode(m_quote.code, m_quote.market, GetSafeHwnd(), WM_QUOTE_PRICE_PICKED);
    SetPriceMode(m_mode);
    ShowFigures();
    m_group.UpdateData(false);
    QueryPositions();
    QueryMaxQty();
    Invalidate();
}

// Goes through the code box, so that the box and the loaded quote name the same security.
void PairTicket::SetCode(const SecurityKey& security)
{
    m_code.SetSecurity(security);
    SetCode();
}

// Brings the price and figures up to date with the quote. False means that the ticket's own quote
// could not be read, in which case nothing is changed, or that LoadOtherQuotes failed, in which
// case the ticket is still redrawn. The other quotes are loaded before ShowFigures, which computes
// from them.
bool PairTicket::RefreshQuotes()
{
    if (!ReadQuoteAgain(m_quote))
        return false;
    const bool others = LoadOtherQuotes();
    SetPriceMode(m_mode);
    ShowFigures();
    return others;
}

// Also serves to work the price out again in the mode already set, as after a new quote or
// direction. In fixed mode m_price is input and stays as it is; in the others it is overwritten
// with OrderPrice(), so the field shows the price that SendOrder would send.
void PairTicket::SetPriceMode(FuturesPriceMode mode)
{
    m_mode = mode;
    m_prices = PricesOfMode(mode, m_quote, m_price, PriceUnit());
    const ModeRow& row = RowOf(mode);
    m_priceButton->SetText(row.button).SetTextColor(mode == PRICE_FIXED ? Color::Black : kModeColor);
    if (mode != PRICE_FIXED) {
        m_price = OrderPrice();
        // A followed price is the book's, not the user's.
        if (m_group.GetFocusItem() != m_priceItem)
            m_group.UpdateData(false);
    }
    // Typing is open in fixed mode alone; in the others the next quote would overwrite what was
    // typed.
    m_priceItem->Enable(mode == PRICE_FIXED);
    Invalidate();
    onChanged();
}

// The direction indexes the current list, so whatever shortens the list or takes a direction from
// outside must bring it into range first, as SetAccountKind and ApplyLeg do.
void PairTicket::ShowDirection()
{
    const PairDirection& direction = Directions()[Direction()];
    m_orderButton->SetText(direction.text).SetTextColor(direction.color);
    m_maximumLabel->SetText(direction.maximum);
    Invalidate();
}

// Fills the ticket from one leg of a template. The level matters in fixed mode only; a followed
// price keeps its mode.
void PairTicket::ApplyLeg(std::string_view code, int direction, double quantity, int level)
{
    // Comes first because it reads the controls into the members: a direction or quantity set
    // before it would be replaced by the old one.
    SetCode({{}, code});
    // A direction beyond the list becomes its last: 5 in a list of two turns into 1.
    m_direction = std::clamp(direction, 0, static_cast<int>(Directions().size()) - 1);
    m_quantity = quantity;
    if (m_mode == PRICE_FIXED) {
        m_price = m_quote[PriceLevelField(level)];
        SetPriceMode(PRICE_FIXED);
    }
    m_group.UpdateData(false);
    ShowDirection();
    // Asked again, since the query made within SetCode went out with the earlier direction and
    // perhaps another price.
    QueryMaxQty();
    onChanged();
}

std::string PairTicket::PriceText() const
{
    // Written with the security's own number of decimals: 4.02 at three decimals reads 4.020. The
    // other modes give their words from kModes instead.
    if (m_mode == PRICE_FIXED)
        return Format("%0.*f", m_quote.decimals, OrderPrice());
    return std::string(RowOf(m_mode).question);
}

std::string PairTicket::OrderQuestion(std::string_view account) const
{
    return Format("账号：%s\n%s：%s\n数量：%0.0f\n价格：%s", account, Action(),
                  CodeAndName(m_quote.code.view(), m_quote.name.view()), m_quantity, PriceText());
}

std::string PairTicket::AccountNumber() const
{
    const ACCTINFO* account = OrderAccount().Current();
    return account ? account->szAcctNo.str() : std::string();
}

// Looks the account up by its number rather than taking the current one, so that the login and
// order checks apply to the account named in the question. The result is a copy of the account as
// it stands at this call, or the reason for refusing.
Result<ACCTINFO> PairTicket::AccountToSend(std::string_view number) const
{
    if (number.empty())
        return Failure{Format("没有登录的%s账户", AccountKind())};
    TicketAccount& sender = OrderAccount();
    const auto now = sender.Registry().LoggedInNow(sender.Type(), number);
    if (!now)
        return Failure{now.Reason()};
    if (auto refusal = Refusal(**now))
        return Failure{std::move(*refusal)};
    return **now;
}

bool PairTicket::CheckOrder()
{
    // The text in the box is checked before UpdateData takes it over as a number.
    if (!CheckQuantityBox(*this, m_group, *m_quantityItem, "数量"))
        return false;
    m_group.UpdateData(true);
    // A market order passes without a price; in the other modes the price must be above kNothing.
    return ValidateOrder(*this, m_quote, OrderPrice() > kNothing || m_mode == PRICE_MARKET, m_quantity);
}

// The ticket's own limit for one order is tested first and has its own message: with a limit of
// 20, a quantity of 20 goes on to LegRefusal and 21 is refused here.
std::optional<std::string> PairTicket::Refusal(const ACCTINFO& account) const
{
    // Beyond one order the broker's most is the order's size, not what the funds buy.
    if (const auto largest = LargestOrder(); largest && m_quantity > *largest)
        return Format("委托数量超过单笔上限%d", *largest);
    // The broker's most goes in only once it is known. Before that m_maximum may still hold the
    // figure of another security or direction, so nullopt is passed in its place.
    return LegRefusal({.quote = m_quote,
                       .account = &account,
                       .price = OrderPrice(),
                       .atMarket = m_mode == PRICE_MARKET,
                       .quantity = m_quantity,
                       .reduces = Reduces(),
                       .lendingSale = LendingSale(),
                       .most = m_maximumKnown ? std::optional(m_maximum) : std::nullopt});
}

// Every way out before SendOrder leaves nothing sent. Switching the confirmation off skips the
// question but neither of the two account checks.
void PairTicket::OrderOnce()
{
    if (!CheckOrder())
        return;
    // Kept by its number: the account may log out while the question is open, and another be current by then.
    const std::string number = AccountNumber();
    if (number.empty()) {
        ReportNoAccount();
        return;
    }
    // Tested before the question, so the user is not asked to confirm an order that would be
    // refused anyway.
    if (const auto checked = AccountToSend(number); !checked) {
        VQMessageBox(this, checked.Reason(), "下单失败", MB_ICONINFORMATION);
        return;
    }
    if (!m_noConfirm && VQMessageBox(this, OrderQuestion(number), "下单确认", MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    // Tested again because login, quote and the broker's most can all change while the question is
    // open. A refusal here is logged too, as the user may already have said yes.
    const auto account = AccountToSend(number);
    if (!account) {
        const std::string text = Format("%s，%s委托未发送！", account.Reason(), Action());
        VQMessageBox(this, text, "下单失败", MB_ICONINFORMATION);
        LogPairEvent(text, {});
        return;
    }
    // onOrderSent and the log entry depend on a leg having really been handed over; an empty
    // result ends here without either.
    if (const auto sent = SendOrder(*account)) {
        onOrderSent();
        LogPairEvent(sent->text, sent->reference);
    }
}

void PairTicket::ReportNoAccount()
{
    const std::string text = Format("没有登录的%s账户，%s委托未发送！", AccountKind(), Action());
    VQMessageBox(this, text, "下单失败", MB_ICONINFORMATION);
    LogPairEvent(text, {});
}

// An accepted order changes what can still be ordered, so the most is asked again; a refused one
// shows the broker's message.
void PairTicket::TakeOrderAnswer(const TRADEANSINFO& answer)
{
    if (Succeeded(answer.head))
        QueryMaxQty();
    else
        VQMessageBox(this, answer.head.szMessage, "失败", MB_ICONINFORMATION);
    // The window can be closed while the message box is up, so the focus is set only if there is
    // still a handle.
    if (GetSafeHwnd())
        SetFocus();
}

// Marks the old figure as unknown before asking, so that Refusal does not measure a new order
// against it while the answer is under way. Without a code nothing is asked and it stays unknown.
void PairTicket::QueryMaxQty()
{
    m_maximumKnown = false;
    if (!m_quote.code.empty())
        AskMaxQty();
}

void PairTicket::ShowMaximum()
{
    m_values[0]->SetText(m_maximumKnown ? std::to_string(m_maximum) : std::string(kNotKnownQuantity));
}

void PairTicket::ShowHeld(bool known)
{
    for (int line = 1; line <= 2; ++line)
        m_values[line]->SetText(known ? std::to_string(m_held[line - 1]) : std::string(kNotKnownQuantity));
}

void PairTicket::SetFigure(int figure, std::string_view text, double sign)
{
    m_figures[figure]->SetText(text).SetTextColor(SignColor(sign));
}

void PairTicket::ShowPremiumOver(double reference)
{
    const double premium = PremiumPercent(m_quote[Field::Last], reference);
    SetFigure(1, Format("%0.2f%%", premium), premium);
}

std::string PairTicket::Reference()
{
    // The time is padded to six digits, so a TimeOfDay of 93005 gives "005093005". Two orders at
    // the same clock value get the same reference.
    return Format("%s%06d", kReferencePrefix, Clock::TimeOfDay());
}

void PairTicket::ChoosePriceMode()
{
    CMenu menu;
    // Runs through kModes and keeps those the ticket allows, so the market price appears on the
    // futures ticket but not on the stock one.
    for (const ModeRow& row : kModes) {
        if (std::ranges::find(m_shape.modes, row.mode) != m_shape.modes.end())
            menu.Add(row.menu, [this, mode = row.mode] { SetPriceMode(mode); }).Radio(row.mode == m_mode);
    }
    const CRect button = m_priceButton->GetRect();
    menu.TrackPopupMenu(ClientToScreen({button.right, button.bottom}), *this);
}

void PairTicket::OnLockChanged()
{
    // Reads the quantity together with the check box; otherwise the write at the end would put
    // back an older quantity.
    m_group.UpdateData(true);
    m_quantityItem->Enable(!m_quantityLocked);
    if (m_quantityLocked) {
        // A disabled field must not keep the focus. The price field may be disabled too, in a
        // followed mode, hence the choice with the order button as the second.
        if (m_group.GetFocusItem() == m_quantityItem)
            MoveFocus(FirstUsable({m_priceItem, m_orderButton}));
        // A locked quantity is at least one unit: with a unit of 100, 0 becomes 100 and 300 stays
        // 300.
        m_quantity = std::max(m_quantity, QuantityUnit());
    }
    m_group.UpdateData(false);
}

void PairTicket::OnNoConfirmClicked()
{
    if (std::exchange(m_noConfirm, false))
        m_noConfirm = VQMessageBox(this, kNoConfirmWarning, "委托不确认", MB_OKCANCEL) == IDOK;
    m_group.UpdateData(false);
}

// Takes a price clicked in the book; a level without a price is ignored. The mode changes to
// fixed, as a followed mode would replace the picked price at the next quote, and this also
// enables the price field before the focus moves there.
void PairTicket::PickPrice(const stock_hq& quote, int field)
{
    const double picked = quote.price(field);
    if (picked <= 0)
        return;
    // Keeps a quantity typed but not yet read from being overwritten by the write below.
    m_group.UpdateData(true);
    m_price = picked;
    SetPriceMode(PRICE_FIXED);
    m_group.UpdateData(false);
    MoveFocus(m_priceItem);
}

void PairTicket::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    if (!IsWindowVisible())
        return;
    if (wParam == FUN_STOCK_ORDER || wParam == FUN_CREDIT_ORDER || wParam == FUN_FUT_ORDER) {
        // Values above 0xFFFF lead to an order's answer. Smaller ones are what the stock ticket
        // hands to FirstRow to find a row.
        if (lParam > 0xFFFF)
            TakeOrderAnswer(OrderAnswer(lParam));
    } else if (wParam == FUN_FUNDS_AND_POSITIONS || wParam == FUN_FUT_FUNDS_AND_POSITIONS ||
               wParam == FUN_FUT_MAX_QTY) {
        QueryPositions();
    }
    Invalidate();
}

LRESULT PairTicket::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_QUOTE_PRICE_PICKED)
        return CodeTicket::OnMessage(message, wParam, lParam);
    // wParam carries a pointer to the sender's quote, which is used within this call and not kept.
    PickPrice(*reinterpret_cast<const stock_hq*>(wParam), static_cast<int>(lParam));
    return 1;
}

void PairTicket::OnLButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    onChanged();
    CodeTicket::OnLButtonDown(flags, point);
}

// Moves the focus in a ring of code, quantity, price and order button, passing over fields that
// cannot be used, and steps values with the left and right keys. Keys without a case return false.
// With Ctrl held, Tab, Return and Down do not lead on from the three input fields.
bool PairTicket::OnKey(UINT key)
{
    VQCtrlGroup_Item* focus = m_group.GetFocusItem();
    const bool forward = (key == VK_TAB || key == VK_RETURN || key == VK_DOWN) && !IsCtrlDown();
    // Reads the fields first, so the step starts from what is typed, and clamps the result. It
    // does not round to the step: 250 raised by 100 gives 350.
    const auto step = [this](double& value, double by, double lowest, double highest) {
        m_group.UpdateData(true);
        value = std::clamp(value + by, lowest, highest);
        m_group.UpdateData(false);
        onChanged();
    };
    if (forward && focus == m_codeItem) {
        // Return starts a new order and empties the quantity unless it is locked; Tab and Down
        // keep it.
        if (key == VK_RETURN && !m_quantityLocked) {
            // Shown at once: taking the code reads the fields, which would bring the old quantity back.
            m_group.UpdateData(true);
            m_quantity = 0;
            m_group.UpdateData(false);
        }
        MoveFocus(FirstUsable({m_quantityItem, m_priceItem, m_orderButton}));
        SetCode();
        onChanged();
    } else if (forward && focus == m_quantityItem) {
        MoveFocus(FirstUsable({m_priceItem, m_orderButton}));
    } else if (forward && focus == m_priceItem) {
        MoveFocus(m_orderButton);
    } else if (key == VK_RETURN && focus == m_orderButton) {
        OrderOnce();
    } else if ((key == VK_TAB || key == VK_DOWN) && focus == m_orderButton) {
        MoveFocus(m_codeItem);
    } else if (key == VK_UP && focus == m_codeItem) {
        MoveFocus(m_orderButton);
    } else if (key == VK_UP && focus == m_quantityItem) {
        MoveFocus(m_codeItem);
    } else if (key == VK_UP && focus == m_priceItem) {
        MoveFocus(FirstUsable({m_quantityItem, m_codeItem}));
    } else if (key == VK_UP && focus == m_orderButton) {
        MoveFocus(FirstUsable({m_priceItem, m_quantityItem, m_codeItem}));
    } else if ((key == VK_LEFT || key == VK_RIGHT) && focus == m_priceItem) {
        // A quote without an upper limit leaves kLargestPrice as the bound.
        const double upper = m_quote[Field::UpperLimit] > 0 ? m_quote[Field::UpperLimit] : kLargestPrice;
        // From an empty price either key jumps to the last traded price, since stepping up from
        // zero would be of no use.
        if (m_price <= 0)
            step(m_price, m_quote[Field::Last], 0, upper);
        else
            step(m_price, key == VK_RIGHT ? PriceStep() : -PriceStep(), m_quote[Field::LowerLimit], upper);
        m_prices = {m_price, m_price};
    } else if ((key == VK_LEFT || key == VK_RIGHT) && focus == m_quantityItem) {
        step(m_quantity, key == VK_RIGHT ? QuantityUnit() : -QuantityUnit(), 0, kMostQuantity);
    } else if ((key == VK_LEFT || key == VK_RIGHT) && focus == m_orderButton) {
        MoveFocus(m_codeItem);
    } else {
        return false;
    }
    return true;
}

PairFuturesTicket::PairFuturesTicket(TicketAccount& account, const DeskQuotes& quotes)
    : PairTicket({.title = "【期货交易】",
                  .name = "期货名称",
                  .left = 190,
                  .figures = {"基差", "溢价"},
                  .codes = CodeBox::Kinds::IndexFutures,
                  .modes = {PRICE_FIXED, PRICE_OPPOSITE, PRICE_BEYOND_2, PRICE_OWN, PRICE_LAST, PRICE_MARKET}},
                 quotes),
      m_account(account)
{
}

void PairFuturesTicket::CreateOwnCtrl()
{
    // Gets its place later, in ResetCtrlPos.
    m_hedgeItem = &m_group.AddCombo(kHedges, &m_hedge);
    m_holdLabels[1]->SetText("持买：");
    m_holdLabels[2]->SetText("持卖：");
    m_figureLabels[0]->SetTextColor(kRed);
    m_account.Observe(*this, {tagAns_Fun1115_1::kQuery});
}

void PairFuturesTicket::ResetCtrlPos(const CRect& area)
{
    // The base places the shared controls; the hedge box alone is added here, beside the title.
    PairTicket::ResetCtrlPos(area);
    m_hedgeItem->Place({m_shape.left + 100, 3, m_shape.left + 160, 23});
}

std::span<const PairDirection> PairFuturesTicket::Directions() const
{
    return kFuturesDirections;
}

double PairFuturesTicket::IndexPrice() const
{
    // Until the index has a last price today, its previous close stands in.
    return m_index[Field::Last] >= kNothing ? m_index[Field::Last] : m_index[Field::PreviousClose];
}

bool PairFuturesTicket::LoadOtherQuotes()
{
    const auto index = m_quotes.Quote(IndexOfContract(m_quote.code.view()), "SH");
    // An index that cannot be found empties m_index, so the figures do not go on using the one of
    // the contract before.
    m_index = index.value_or(stock_hq{});
    return index.has_value();
}

void PairFuturesTicket::ShowFigures()
{
    const double index = IndexPrice();
    // Futures at 3990 over an index of 4000 give a basis of -10.00 and a premium of -0.25%, both
    // in green.
    const double basis = m_quote[Field::Last] - index;
    SetFigure(0, Format("%0.2f", basis), basis);
    ShowPremiumOver(index);
}

void PairFuturesTicket::AskMaxQty()
{
    m_account.Ask({FUN_FUT_MAX_QTY, 0},
                  FuturesMaxQtyParam{.cDirection = Buys() ? SIDE_BUY : SIDE_SELL,
                                     .cOpenClose = Direction() % 2 == 0 ? OFFSET_OPEN : OFFSET_CLOSE,
                                     .cHedge = HedgeFlag(m_hedge),
                                     .szCode = m_quote.code.view(),
                                     .nPrice = FutPriceToTicks(m_price),
                                     .cPriceType = m_mode == PRICE_MARKET ? PRICE_TYPE_MARKET : PRICE_TYPE_LIMIT},
                  this);
}

// Whether the maximum is known must be settled before the base runs: the base calls
// QueryPositions, which takes over the figure and shows it according to this flag.
void PairFuturesTicket::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam == FUN_FUT_MAX_QTY && IsWindowVisible())
        m_maximumKnown = m_account.FirstRow<tagAns_Fun1104>().has_value();
    PairTicket::OnTradeNotify(wParam, lParam);
}

// Adds up all rows of the contract, so rows of 3 and 2 on the buy side show 5. Also takes over the
// maximum from its answer, if there is one; m_maximumKnown decides whether that is shown.
void PairFuturesTicket::QueryPositions()
{
    m_held[0] = m_held[1] = 0;
    for (const tagAns_Fun1115_1& position : m_account.Rows<tagAns_Fun1115_1>()) {
        if (!m_quote.code.empty() && position.szCode == m_quote.code.view())
            m_held[position.cDirection == SIDE_BUY ? 0 : 1] += position.nHoldQty;
    }
    if (const auto row = m_account.FirstRow<tagAns_Fun1104>())
        m_maximum = row->nMaxQty;
    ShowMaximum();
    ShowHeld(m_account.Answered<tagAns_Fun1115_1>());
    Invalidate();
}

// Sends through the link of the account that was checked, not whichever is current now. Returns
// nothing without a code or when Send fails; otherwise the text and the reference come from the
// order itself, so the log matches what went out.
std::optional<SentLeg> PairFuturesTicket::SendOrder(const ACCTINFO& account)
{
    m_group.UpdateData(true);
    if (m_quote.code.empty())
        return std::nullopt;
    const bool atMarket = m_mode == PRICE_MARKET;
    const FuturesOrderParam order{.szCode = m_quote.code.view(),
                                  .szMarket = "CF",
                                  .szOrderGroup = Reference(),
                                  .nQty = static_cast<int>(m_quantity),
                                  .nPrice = FutPriceToTicks(OrderPrice()),
                                  .cDirection = Buys() ? SIDE_BUY : SIDE_SELL,
                                  .cOpenClose = Direction() % 2 == 0 ? OFFSET_OPEN : OFFSET_CLOSE,
                                  .cHedge = HedgeFlag(m_hedge),
                                  .cPriceType = atMarket ? PRICE_TYPE_MARKET : PRICE_TYPE_LIMIT};
    if (!m_account.Send(account.nLinkId, FUN_FUT_ORDER, order, *this))
        return std::nullopt;
    return SentLeg{Format("%s(代码：%s, 数量：%0.0f, 价格：%.*f)请求已发送！", Action(), m_quote.code,
                          double(order.nQty), m_quote.decimals, PriceFromInt(order.nPrice)),
                   order.szOrderGroup.str()};
}

// A null template changes nothing and returns false.
bool PairFuturesTicket::ApplyTemplate(const PAIRTEMPLATE* pair)
{
    if (!pair)
        return false;
    ApplyLeg(ContractOfChoice(pair->nFutContract), pair->nFutDir, pair->dFutQty, pair->nFutPrice);
    return true;
}

PairStockTicket::PairStockTicket(TicketAccount& stock, TicketAccount& credit, const DeskQuotes& quotes)
    : PairTicket({.title = "【现货交易】",
                  .name = "现货名称",
                  .left = 0,
                  .figures = {"IOPV", "溢价"},
                  .codes = CodeBox::Kinds::Securities,
                  .modes = {PRICE_FIXED, PRICE_OPPOSITE, PRICE_BEYOND_2, PRICE_OWN, PRICE_LAST}},
                 quotes),
      m_stockAccount(stock), m_creditAccount(credit)
{
}

void PairStockTicket::CreateOwnCtrl()
{
    m_stockAccount.Observe(*this, {tagAns_Fun1023_1::kQuery});
}

std::string_view PairStockTicket::AccountKind() const
{
    // Goes by the account that would really send, compared by address, so the messages name the
    // right kind.
    return &OrderAccount() == &m_creditAccount ? "信用" : "证券";
}

std::span<const PairDirection> PairStockTicket::Directions() const
{
    // A stock account sees the first two rows and a credit account all six.
    return std::span(kStockDirections).first(m_credit ? std::size(kStockDirections) : kStockOnlyDirections);
}

// Setting the same kind again keeps the chosen direction. A change goes back to the first one, as
// an index such as 5 has no row in the shorter list, and asks positions and maximum again for the
// other account.
void PairStockTicket::SetAccountKind(bool credit)
{
    if (credit == m_credit)
        return;
    // Must change before Directions() is called for the combo, which picks the list by it.
    m_credit = credit;
    m_direction = 0;
    m_directionItem->Control<CComboBox>().SetItems(Captions(Directions()));
    m_group.UpdateData(false);
    ShowDirection();
    QueryPositions();
    QueryMaxQty();
}

void PairStockTicket::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    if (IsWindowVisible() && lParam <= 0xFFFF) {
        if (wParam == FUN_STOCK_MAX_QTY) {
            // With llMaxQty at 0 and nMaxQty at 1200 the result is 1200. Without a row the maximum
            // is 0 but counts as unknown, so dashes are shown.
            const auto row = Account().FirstRow<tagAns_Fun1014>(static_cast<int>(lParam));
            // Brokers fill one pair of the answer's fields or the other.
            m_maximum = !row ? 0 : row->llMaxQty > 0 ? std::int64_t{row->llMaxQty} : std::int64_t{row->nMaxQty};
            m_maximumKnown = row.has_value();
            ShowMaximum();
        } else if (wParam == FUN_CREDIT_MAX_QTY) {
            const auto row = Account().FirstRow<tagAns_Fun1051>(static_cast<int>(lParam));
            m_maximum = row ? std::int64_t{row->llMaxQty} : 0;
            m_maximumKnown = row.has_value();
            ShowMaximum();
        }
    }
    PairTicket::OnTradeNotify(wParam, lParam);
}

double PairStockTicket::Iopv() const
{
    // Zero for anything but a fund, which in turn makes the premium 0 instead of dividing by it.
    return IsFund(m_quote) ? m_quote[Field::Iopv] : 0;
}

void PairStockTicket::ShowFigures()
{
    const bool fund = IsFund(m_quote);
    for (int figure = 0; figure < 2; ++figure) {
        m_figureLabels[figure]->Show(fund);
        m_figures[figure]->Show(fund);
    }
    const double iopv = Iopv();
    SetFigure(0, Format("%0.4f", iopv), iopv);
    ShowPremiumOver(iopv);
}

// Financing buys and lending sales, directions 2 and 3, have a credit query of their own. The rest
// use the stock query, so buying to return counts as a buy and selling to repay as a sale.
void PairStockTicket::AskMaxQty()
{
    const int price = PriceToInt(m_price);
    const int direction = Direction();
    bool asked = false;
    if (direction == 2 || direction == 3) {
        const char kind = direction == 2 ? CREDIT_FINANCING_BUY : CREDIT_LENDING_SELL;
        asked =
            Account().Ask({FUN_CREDIT_MAX_QTY, 0}, CreditMaxQtyParam{m_quote.code, m_quote.market, price, kind}, this);
    } else {
        const bool buys = Buys();
        asked = Account().Ask({FUN_STOCK_MAX_QTY, buys ? SUB_BUY : SUB_SELL},
                              StockMaxQtyParam{m_quote.code, m_quote.market, buys ? SIDE_BUY : SIDE_SELL, price}, this);
    }
    if (asked)
        return;
    // No answer will take the figure of the account or security before away. A logged-in account that cannot be
    // asked has no shareholder account for the security: nothing can be ordered through it.
    const ACCTINFO* account = Account().Current();
    m_maximum = 0;
    // A known 0 is shown as 0 and makes Refusal pass on a maximum of 0; an unknown one shows
    // dashes and passes on none.
    m_maximumKnown = account && !LinkRefusal(*account);
    ShowMaximum();
}

void PairStockTicket::QueryPositions()
{
    m_held[0] = m_held[1] = 0;
    for (const tagAns_Fun1023_1& position : Account().Rows<tagAns_Fun1023_1>()) {
        // The first matching row is taken and the search ends, unlike the futures ticket, which
        // adds its rows up.
        if (!m_quote.code.empty() && position.szCode == m_quote.code.view()) {
            m_held[0] = position.nHoldQty;
            m_held[1] = position.nAvailQty;
            break;
        }
    }
    m_holdLabels[1]->SetText("持股数量：");
    m_holdLabels[2]->SetText("可用数量：");
    ShowHeld(Account().Answered<tagAns_Fun1023_1>());
    Invalidate();
}

// Plain buys and sales go out as stock orders even from a credit account; directions from 2 on go
// out as credit orders. Price and reference are worked out once, so the order and the log entry
// carry the same ones.
std::optional<SentLeg> PairStockTicket::SendOrder(const ACCTINFO& account)
{
    m_group.UpdateData(true);
    const int direction = Direction();
    TicketAccount& sender = OrderAccount();
    if (m_quote.code.empty())
        return std::nullopt;
    const std::string reference = Reference();
    const int price = PriceToInt(OrderPrice());
    bool sent = false;
    if (direction < kStockOnlyDirections) {
        sent = sender.Send(account.nLinkId, FUN_STOCK_ORDER,
                           StockOrderParam{m_quote.code, m_quote.market, reference, static_cast<int>(m_quantity), price,
                                           Buys() ? SIDE_BUY : SIDE_SELL},
                           *this);
    } else {
        // Direction 5, "卖券还款", finds row 5 - 2 = 3: a sale of the kind CREDIT_SELL_TO_REPAY.
        const CreditWay way = kCreditWays[direction - kStockOnlyDirections];
        sent = sender.Send(account.nLinkId, FUN_CREDIT_ORDER,
                           CreditOrderParam{m_quote.code, m_quote.market, reference,
                                            static_cast<std::int64_t>(m_quantity), price, way.side, way.kind},
                           *this);
    }
    if (!sent)
        return std::nullopt;
    // The order carries the quantity cut to a whole number, so the text rounds down as well: 250.7
    // is sent and logged as 250.
    return SentLeg{Format("%s(代码：%s, 数量：%0.0f, 价格：%.*f)请求已发送！", Action(), m_quote.code,
                          std::floor(m_quantity), m_quote.decimals, PriceFromInt(price)),
                   reference};
}

bool PairStockTicket::ApplyTemplate(const PAIRTEMPLATE* pair)
{
    if (!pair)
        return false;
    // A template holds separate stock and credit legs, so the account kind has to be set before
    // the template is applied.
    if (m_credit)
        ApplyLeg(pair->szCreditCode.view(), pair->nCreditDir, pair->dCreditQty, pair->nCreditPrice);
    else
        ApplyLeg(pair->szStockCode.view(), pair->nStockDir, pair->dStockQty, pair->nStockPrice);
    return true;
}

}  // namespace tt::trading::pairs
