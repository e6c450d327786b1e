// The order window's send: the questions and checks before an order goes, each kind's send, the chase and the cancels.

#include "trading/baskets/basketorders/CombOrderWindow.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/baskets/basketorders/Log.h"
#include "trading/baskets/basketorders/api/BasketOrders.h"
#include "trading/core/api/FundsToCheck.h"
#include "trading/core/api/RefusedOrdersBox.h"

#include <set>

namespace tt::trading::basketorders {

namespace {

/// What the legs order, in ten-thousand yuan: the scale that a new order's head records.
double ScaleOf(std::span<const COMBLEG> legs)
{
    // The cast comes first, so the whole term is worked in floating point. 1000 ordered at 12.50
    // yuan make 12,500 yuan and add 1.25. Legs that OrderNothingOf set to 0 add nothing, so the
    // scale counts only what goes out.
    double scale = 0;
    for (const COMBLEG& leg : legs)
        scale += static_cast<double>(leg.orderQty) * leg.orderPrice / kPriceScale / 10000;
    return scale;
}

}  // namespace

// Prices the ticked legs, marks the refused ones, weighs the funds, finds the account again and
// only then hands the legs to the Send of the window's kind. Each return before EnableForSent
// leaves the window ready for another try.
void CVQWnd_CombOrderBase::Confirm()
{
    std::vector<COMBLEG> ticked = TickedPricedNow();
    if (ticked.empty()) {
        VQMessageBox(this, kNothingTicked, "提示", MB_ICONINFORMATION);
        return;
    }
    // Kept before the questions: while one is open the account may log out, and the bar go on to another.
    const ACCTINFO* shown = LoggedInAccount();
    // A copy and not the pointer, as the later lookup needs a type and number that cannot change
    // while a message box is open. It stays empty when nobody is logged in, which is told only
    // after the funds check.
    const std::optional<ACCTINFO> checked = shown ? std::optional(*shown) : std::nullopt;
    // The refused codes are held apart from the legs, because a shortfall replaces the legs with
    // freshly priced ones that carry no marks.
    std::vector<std::string> refused;
    // Goes before the funds check, so that a refused leg, by then ordering 0, does not count
    // towards the amount needed.
    if (!LeaveOutRefused(ticked, refused, shown))
        return;
    const Shortfall shortfall = FundsShortfall(ticked);
    // Funds that have not come (as on an account just logged in again) are asked for, not weighed as 0.
    if (shortfall.pending) {
        VQMessageBox(this, kFundsPending, "提示", MB_ICONINFORMATION);
        return;
    }
    if (shortfall) {
        // Cancel is the default button, so a stray Enter sends nothing. Both amounts are divided
        // into ten-thousand yuan: 125,000 yuan reads 12.50.
        if (VQMessageBox(this,
                         Format("%s不足, 是否继续下单？\n委托金额：%0.2f万元\n%s：%0.2f万元", shortfall.funds,
                                shortfall.amount / 10000, shortfall.funds, shortfall.available / 10000),
                         "警告", MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) != IDOK)
            return;
        // The list is priced anew while the user reads the question: what goes out is what it shows at the answer.
        ticked = TickedPricedNow();
        if (ticked.empty())
            return;
    }
    // Only to the account that the legs were checked on, and only while it is logged in.
    if (!checked) {
        VQMessageBox(this, kNoAccount, "提示", MB_ICONINFORMATION);
        return;
    }
    const ACCTINFO* account = m_desk.hub.AccountOrSay(this, *checked, kNothingSent);
    if (!account)
        return;
    // The legs read after the question have their full quantities again, so those refused earlier
    // are set to 0 once more. Without a shortfall the legs are still the marked ones and need no
    // second pass.
    if (shortfall)
        OrderNothingOf(ticked, refused, account);
    // Set before Send, which may answer 0 within the call, for instance when there is no trade
    // connection. Set afterwards, it would undo the callback's return to the unsent state.
    EnableForSent(true);
    Send(std::move(ticked), *account, [self = WndRef<CVQWnd_CombOrderBase>(this)](std::int64_t sent) {
        if (!self)
            return;  // closed while the order's files were written
        if (sent <= 0)
            self->EnableForSent(false);
        else
            self->Follow(sent);
    });
}

const ACCTINFO* CVQWnd_CombOrderBase::LoggedInAccount()
{
    // The account is looked up again by type and number instead of using the bar's own pointer.
    // Null when the bar has none.
    const ACCTINFO* account = Account();
    return account ? m_desk.hub.accounts.Renewed(account->nAcctType, account->szAcctNo.view()) : nullptr;
}

// Gathers the refusals first and asks once for them all. The legs are changed only if the answer
// lets the order go; on false they are as they came, though the codes are already in the refused
// list.
bool CVQWnd_CombOrderBase::LeaveOutRefused(std::vector<COMBLEG>& ticked, std::vector<std::string>& refused,
                                           const ACCTINFO* account)
{
    std::vector<RefusedOrder> named;
    bool anyGoes = false;
    for (const COMBLEG& leg : ticked) {
        auto refusal = LegOrderRefusal(leg, account);
        if (!refusal) {
            // A leg that passes but orders 0 does not count: if the only legs not refused order
            // nothing, nothing goes.
            anyGoes = anyGoes || leg.orderQty > 0;
            continue;
        }
        named.push_back({Format("%s %s", leg.code.view(), leg.name.view()), *refusal});
        refused.emplace_back(leg.code.view());
    }
    if (!MaySendWithoutRefused(this, named, anyGoes))
        return false;
    OrderNothingOf(ticked, refused, account);
    return true;
}

// The refused legs stay in the list with quantity 0 and an error state, so the order still holds
// them and can show why they stayed out.
void CVQWnd_CombOrderBase::OrderNothingOf(std::vector<COMBLEG>& ticked, std::span<const std::string> refused,
                                          const ACCTINFO* account)
{
    for (COMBLEG& leg : ticked)
        if (std::ranges::find(refused, leg.code.view()) != refused.end()) {
            // Asked before the quantity is cleared, so the answer is about what the leg would have
            // ordered. A leg that would pass by now is still left out and keeps the note it has.
            if (const auto refusal = LegOrderRefusal(leg, account))
                leg.note = *refusal;
            leg.orderQty = 0;
            leg.state = COMB_STATE_REFUSED;
            leg.status = kLegError;
        }
}

std::vector<COMBLEG> CVQWnd_CombOrderBase::TickedPricedNow()
{
    // The new prices must reach the list before the ticked rows are copied from it, or the order
    // would go out at the old ones.
    RequoteShownLegs();
    return m_list.Ticked();
}

// Gives an empty result where buy totals do not apply, a pending one while the funds are unknown,
// and otherwise the comparison. Only buy legs are added up: what the sell legs bring in is not set
// against them.
CVQWnd_CombOrderBase::Shortfall CVQWnd_CombOrderBase::FundsShortfall(const std::vector<COMBLEG>& ticked) const
{
    if (!ShowsBuyTotals(ticked))
        return {};
    double amount = 0;
    for (const COMBLEG& leg : ticked)
        if (IsBuySide(leg.side))
            amount += PriceFromInt(leg.orderPrice) * static_cast<double>(leg.orderQty);
    const BasketHub::BuyingFunds funds = FundsForBuys();
    if (!funds.available)
        return {.funds = funds.name, .amount = amount, .pending = true};
    const double available = *funds.available;
    // An amount equal to the funds is enough: 50,000 against 50,000 is not short. Funds of 0 or
    // less are short whatever the amount.
    return {
        .funds = funds.name, .amount = amount, .available = available, .isShort = available <= 0 || amount > available};
}

ChaseRows CVQWnd_CombOrderBase::LegsSide() const
{
    const std::vector<COMBLEG> legs = m_list.Rows<COMBLEG>();
    const bool buys = std::ranges::any_of(legs, [](const COMBLEG& leg) { return IsBuySide(leg.side); });
    const bool sells = std::ranges::any_of(legs, [](const COMBLEG& leg) { return !IsBuySide(leg.side); });
    // Looks at all rows, ticked or not. A mixed list gives Both, and so does an empty one.
    return buys && !sells ? ChaseRows::BuyOnly : sells && !buys ? ChaseRows::SellOnly : ChaseRows::Both;
}

void CVQWnd_CombOrderBase::Chase()
{
    LogUsage(kUsageChase);
    BasketHub& hub = m_desk.hub;
    const auto order = FollowedData();
    const auto record = m_followed > 0 ? hub.orders.FindOrderInfo(m_followed) : std::nullopt;
    if (!order || !record) {
        VQMessageBox(this, "请先登录该组合单的账户！", "提示", MB_ICONINFORMATION);
        return;
    }
    const ACCTINFO* account = hub.OrderAccountOrSay(this, m_followed);
    if (!account)
        return;
    // Off while the question and the sending run, so a second chase cannot start meanwhile. No
    // path returns between here and the line that turns it on again.
    m_chase->Enable(false);
    const auto rules =
        ConfirmChaseRules(this, hub.settings, hub.settings.ChaseRules(), account->nAcctType, LegsSide(), false);
    // Read again: the account may have logged out while the question was open, and its place in the list be
    // another's.
    account = rules ? hub.OrderAccountOrSay(this, m_followed) : nullptr;
    if (account) {
        std::set<std::string> ticked;
        for (const COMBLEG& leg : m_list.Ticked())
            ticked.insert(leg.code.str());
        std::vector<CombLeg> legs = order->GetLegs(true);
        // The legs come from the order's own data, and the list only decides which of them take
        // part, matched by code.
        std::erase_if(legs, [&](const CombLeg& leg) { return !ticked.contains(leg.row.code.str()); });
        const std::string batch = NextBatchCode(hub.Codes(), record->head.orderGroup.view());
        const ChaseOutcome outcome =
            ReorderUnfilled(hub.chase, *order, legs, order->GetCancellable(), *account, *rules, batch, Clock::Now());
        if (!outcome.message.empty())
            VQMessageBox(this, outcome.message, "提示", MB_ICONINFORMATION);
    }
    m_chase->Enable(true);
    ReloadFollowed();
}

void CVQWnd_CombOrderBase::CancelLegs()
{
    const auto order = FollowedData();
    const ACCTINFO* account = order ? m_desk.hub.OrderAccountOrSay(this, m_followed) : nullptr;
    if (!account)
        return;
    const std::vector<COMBLEG> ticked = m_list.Ticked();
    if (ticked.empty())
        return;
    const std::vector<tagAns_Fun1025> rows = order->GetCancellable();
    if (rows.empty()) {
        VQMessageBox(this, kNothingToCancel, "提示", MB_ICONINFORMATION);
        return;
    }
    // These entries serve only to see whether there is anything to ask about. They are made again
    // after the question, for the account as it is then.
    const std::vector<KCDINFO> entries = MakeCancelEntries(ticked, rows, *account);
    if (entries.empty() || VQMessageBox(this, kAskCancel, "提示", MB_OKCANCEL) != IDOK)
        return;
    // Read again: the account may have logged out while the question was open, and its place in the list be
    // another's.
    account = m_desk.hub.OrderAccountOrSay(this, m_followed);
    if (!account)
        return;
    m_cancel->Enable(false);
    if (!ChaseLegs(m_desk.hub.chase, *order, MakeCancelEntries(ticked, rows, *account), KCD_MODE_CANCEL))
        VQMessageBox(this, kCancelFailed, "提示", MB_ICONINFORMATION);
    m_cancel->Enable(true);
}

// Null once the user has been told, so the callers need only answer 0.
std::shared_ptr<ITradeMgr> CVQWnd_CombOrderBase::TradeOrSay(const ACCTINFO& account)
{
    auto trade = m_desk.hub.accounts.GetTradeMgr(account.nAcctType, account.nLinkId);
    if (!trade)
        VQMessageBox(this, kNoAccount, "提示", MB_ICONINFORMATION);
    return trade;
}

// A message does not mean failure, as it may come with an order id. Callers go by the id alone.
std::int64_t CVQWnd_CombOrderBase::Outcome(const SendOutcome& outcome)
{
    if (!outcome.message.empty())
        VQMessageBox(this, outcome.message, "提示", MB_ICONINFORMATION);
    return outcome.orderId;
}

// Wraps the callback for a send that ends later. If the window is closed by then, neither the
// message nor the callback runs.
std::function<void(SendOutcome)> CVQWnd_CombOrderBase::OutcomeTo(std::function<void(std::int64_t)> sent)
{
    return [self = WndRef<CVQWnd_CombOrderBase>(this), sent = std::move(sent)](const SendOutcome& outcome) {
        if (self)
            sent(self->Outcome(outcome));
    };
}

void CVQWnd_CombNewOrderDetail::Send(std::vector<COMBLEG> ticked, const ACCTINFO& account, Sent sent)
{
    const auto trade = TradeOrSay(account);
    if (!trade)
        return sent(0);
    LogUsage(m_side == SIDE_BUY ? kUsageBuy : kUsageSell);
    BasketHub& hub = m_desk.hub;
    NewOrderRequest request;
    request.name = m_subject.basket.name.str();
    request.side = m_side;
    request.units = m_size;
    request.weightBasket = IsWeight();
    request.account = account;
    request.settings = hub.settings.Of(account.nAcctType);
    request.viewNumber = kViewId;
    // Worked out before the legs are moved into the request, since they are gone from here
    // afterwards.
    request.scale = ScaleOf(ticked);
    request.legs = std::move(ticked);
    // Copied because the request is moved away before the answer comes.
    const COMBTRADERULE rules = request.settings.open;
    SendNewOrder(hub.orders, hub.Codes(), trade, GetSafeHwnd(), std::move(request),
                 OutcomeTo([&hub, rules, sent = std::move(sent)](std::int64_t orderId) {
                     // A chase of this order goes by the rules it was sent with.
                     if (orderId > 0)
                         hub.settings.SetChaseRules(rules);
                     sent(orderId);
                 }));
}

void CVQWnd_CombBD::Send(std::vector<COMBLEG> ticked, const ACCTINFO& account, Sent sent)
{
    BasketHub& hub = m_desk.hub;
    const auto record = hub.orders.FindOrderInfo(m_subject.orderId);
    // Without a record the connection is not asked for, so this ends with 0 and no message.
    const auto trade = record ? TradeOrSay(account) : nullptr;
    if (!trade)
        return sent(0);
    LogUsage(kUsageReorder);
    // Side and settings come from the order's own record and not from the current settings. The
    // answer is given before this method returns.
    sent(Outcome(
        SendReorder(hub.orders, hub.Codes(), *trade, GetSafeHwnd(),
                    {m_subject.orderId, SendingSide(record->head.side), record->head.settings, std::move(ticked)})));
}

void CVQWnd_CombClose::Send(std::vector<COMBLEG> ticked, const ACCTINFO& account, Sent sent)
{
    const auto trade = TradeOrSay(account);
    if (!trade)
        return sent(0);
    LogUsage(kUsageClose);
    BasketHub& hub = m_desk.hub;
    COMBTRADESET settings = hub.settings.Of(account.nAcctType);
    // A held basket has no order to close, so its sale goes out as a new order with an id of its
    // own.
    if (m_subject.kind == OrderWindowKind::CloseHeld) {
        NewOrderRequest request;
        request.name = m_subject.basket.name.str();
        request.side = SIDE_SELL;
        // The held legs are sized by the part sold, of whatever kind the basket is: each is to sell that part
        // of its holding.
        request.units = PartSold();
        request.account = account;
        request.settings = HeldSaleSettings(settings);
        request.viewNumber = kViewId;
        request.scale = ScaleOf(ticked);
        request.legs = std::move(ticked);
        return SendNewOrder(hub.orders, hub.Codes(), trade, GetSafeHwnd(), std::move(request),
                            OutcomeTo(std::move(sent)));
    }
    const auto record = hub.orders.FindOrderInfo(m_subject.orderId);
    if (!record)
        return sent(0);
    // Closing trades the other way: an order that bought is closed by selling, and one that sold
    // by buying.
    const char side = IsBuySide(record->head.side) ? SIDE_SELL : SIDE_BUY;
    const std::int64_t closed = Outcome(SendClose(hub.orders, hub.Codes(), *trade, GetSafeHwnd(),
                                                  {m_subject.orderId, side, settings, std::move(ticked)}));
    // The id from the close only tells whether it went. The window then follows the order being
    // closed.
    sent(closed > 0 ? m_subject.orderId : 0);
}

}  // namespace tt::trading::basketorders
