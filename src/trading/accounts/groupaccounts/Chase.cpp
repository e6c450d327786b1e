// Pricing a group order from the quote, cancelling batches, and the chase: what a cancel left unfilled is ordered
// again at a fresh price once the cancels are confirmed.

#include "base/Format.h"
#include "frameworkapi/quoteengine/Security.h"
#include "trading/accounts/groupaccounts/Log.h"
#include "trading/accounts/groupaccounts/Market.h"
#include "trading/accounts/groupaccounts/TaskManager.h"
#include "trading/core/api/PriceModes.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/core/api/TradeValues.h"

#include <atomic>
#include <cmath>
#include <random>

namespace tt::trading::groupaccounts {
namespace {

/// Fees on top of the price when the funds are checked.
constexpr double kFeeAllowance = 1.0003;
/// A price below this is no price.
constexpr double kLeastPrice = 0.000001;
/// Of a real order whose cancel the account could not send.
constexpr std::string_view kCancelUnsent = "撤单发送失败!";

char CancelStatus(CancelKind kind)
{
    return kind == CANCEL_FOR_CHASE ? ORDER_CHASE_CANCEL : ORDER_CANCEL_SENT;
}

/// A price kept inside the day's limits where the quote knows them.
double InsideLimits(double price, const std::optional<QuoteFacts>& quote)
{
    if (!quote)
        return price;
    if (quote->upperLimit > 0 && price > quote->upperLimit)
        price = quote->upperLimit;
    if (quote->lowerLimit > 0 && price < quote->lowerLimit)
        price = quote->lowerLimit;
    return price;
}

std::string ModeText(int mode, int units)
{
    std::string text(GetPriceModeTextByCode(PRICE_TABLE_PLAIN, mode));
    if (units != 0)
        text += Format("%+d", units);
    return text;
}

}  // namespace

CTask* CGroupOrder::Task() const
{
    return static_cast<CTask*>(pParent);
}

char COrderItem::KindFlag() const
{
    const int type = pAccount ? pAccount->GetAccountType() : 0;
    return type == ACCOUNT_FUTURES || type == ACCOUNT_OPTION ? chOCFlag : chAdditionFlag;
}

bool CGroupOrder::UpdatePrice(const DeskQuotes& quotes, bool reprice, int mode, int units)
{
    const auto quote = QuoteOf(quotes, chCode, chMarket);
    const int state = quote ? quote->limitState : LIMIT_STATE_NONE;
    const auto flag = [this](std::string_view text) {
        if (chRemark.empty())
            chRemark = text;
    };
    bAtLimitUp = state == LIMIT_STATE_UP;
    bAtLimitDown = state == LIMIT_STATE_DOWN;
    if (state == LIMIT_STATE_UP)
        flag("涨停");
    else if (state == LIMIT_STATE_DOWN)
        flag("跌停");
    else if (state == LIMIT_STATE_HALTED)
        flag("停牌");
    const bool flagged = state != LIMIT_STATE_NONE;

    if (!quote) {
        if (chCode.empty())
            chRemark = "未能获取行情";
        if (chMarket.view() == "SH" || chMarket.view() == "SZ")
            lotSize = kLot;
        nDec = 4;
    } else {
        dLastPrice = quote->lastPrice;
        nMultiplier = quote->multiplier;
        lotSize = quote->lotSize;
        nDec = quote->decimals;
        if (!flagged && quote->name.find("停牌") != std::string::npos)
            chRemark = quote->name;
    }

    if (reprice) {
        szPriceModeText = ModeText(mode, units);
        if (mode == kFixedPriceMode) {
            szPriceModeText = "定价";
        } else if (const int price = ModePrice(quotes, chCode, chMarket, chSide, mode, orderVolume); price <= 0) {
            szPriceModeText = "  ";
        } else {
            dOrderPrice = PriceFromInt(price) + units * PriceTick(chCode, nDec);
            if (quote && quote->upperLimit > 0 && dOrderPrice > quote->upperLimit) {
                dOrderPrice = quote->upperLimit;
                szPriceModeText = "涨停价";
            }
            if (quote && quote->lowerLimit > 0 && dOrderPrice < quote->lowerLimit) {
                dOrderPrice = quote->lowerLimit;
                szPriceModeText = "跌停价";
            }
        }
    }

    if (filledVolume > 0 && dLastPrice != 0)
        dIncome = (chSide == SIDE_SELL ? -1 : 1) * (dLastPrice - avgFillPrice) * static_cast<double>(filledVolume) *
                  nMultiplier;
    return CheckAccount();
}

void CGroupOrder::SetOrderPrice(const DeskQuotes& quotes, bool random, double price, double otherPrice)
{
    const auto quote = QuoteOf(quotes, chCode, chMarket);
    const int decimals = quote ? quote->decimals : nDec;
    double chosen = price;
    if (random) {
        // Each account gets a price of its own on the tick grid, so that the broker does not see one order repeated.
        static std::atomic<unsigned> draws = 0;
        static thread_local std::minstd_rand generator;
        generator.seed(draws++ * 7 + static_cast<unsigned>(LocalTime()));
        const double low = std::min(price, otherPrice), high = std::max(price, otherPrice);
        const double tick = PriceTick(chCode, decimals);
        const auto steps = static_cast<unsigned>((high - low) / tick + 1e-6);
        chosen = steps == 0 ? low : low + tick * static_cast<double>(generator() % (steps + 1));
    }
    dOrderPrice = InsideLimits(chosen, quote);
    szPriceModeText = "定价";
}

double CGroupOrder::GetChasePrice(const DeskQuotes& quotes, int mode, std::int64_t volume, int units) const
{
    const int price = ModePrice(quotes, chCode, chMarket, chSide, mode, volume);
    if (price <= 0)
        return 0;
    const auto quote = QuoteOf(quotes, chCode, chMarket);
    const double chase =
        InsideLimits(PriceFromInt(price) + units * PriceTick(chCode, quote ? quote->decimals : nDec), quote);
    // The exchanges refuse a lending sale below the latest trade, or before the day's first trade below the previous
    // close: a chase that would meet the bids is offered at that floor, rather than cancelled and then refused.
    if (chSide != SIDE_SELL || KindFlag() != CREDIT_LENDING_SELL || !quote)
        return chase;
    return std::max(chase, quote->lastPrice > 0 ? quote->lastPrice : quote->previousClose);
}

bool COrderItem::Cancel(CancelKind kind)
{
    chStatus = CancelStatus(kind);
    // A real order read back from the store knows its account by broker and id only, as its group order does.
    if (!pAccount && pParent)
        pAccount = static_cast<CGroupOrder*>(pParent)->Account();
    CAccount* account = pAccount;
    if (!account || chOrderNumber.empty())
        return false;
    if (!account->CancelOrder(*this)) {
        chRemark = kCancelUnsent;
        return false;
    }
    // Sent at a later try: the remark of the one that failed no longer holds.
    if (chRemark.view() == kCancelUnsent)
        chRemark.clear();
    LogBatch(Format("发送撤单:账户:%s,品种:%s,方向:%c,合同号:%s", chAccountID, chCode, chSide, chOrderNumber),
             chBatchNO);
    return true;
}

int CGroupOrder::CancelOrders(const DeskQuotes& quotes, CancelKind kind)
{
    Refresh(quotes, TradingDate(quotes, chCode, chMarket));
    if (chStatus == GROUP_FILLED)
        return 0;
    if (!CheckAccount())
        return -1;
    int sent = 0;
    TradeStoreQueue* store = Task() ? Task()->pStore : nullptr;
    for (auto& order : orders) {
        // An order that the broker has not reported yet is cancelled when its report comes (CancelLateReports):
        // marked now, its report would no longer find it.
        if (!order->IsLive())
            continue;
        sent += order->Cancel(kind) ? 1 : 0;
        if (store)
            store->UpdateTrueOrder(*order, nSN);
    }
    chStatus = CancelStatus(kind);
    if (sent > 0)
        szTxtStatus = "撤单";
    return sent;
}

void CGroupOrder::CancelLateReports()
{
    if (chStatus != ORDER_CANCEL_SENT && chStatus != ORDER_CHASE_CANCEL)
        return;
    // A batch read at a start is refreshed before its accounts log in: its cancels wait for them, rather than mark
    // orders as being cancelled that no cancel reached.
    if (!CheckAccount())
        return;
    const CancelKind kind = chStatus == ORDER_CHASE_CANCEL ? CANCEL_FOR_CHASE : CANCEL_BY_USER;
    TradeStoreQueue* store = Task() ? Task()->pStore : nullptr;
    for (auto& order : orders)
        if (order->IsLive() && order->chStatus == ORDER_REPORTED) {
            const bool told = order->chRemark.view() == kCancelUnsent;
            // A cancel names the order by the account's list of the day's orders, which may not have come yet (at a
            // start the batches are read back as soon as the accounts log in): one that could not go stays due, and
            // goes at a later refresh, as the list shows the order working. Marked as being cancelled, it would
            // never go, and a chase would wait for it for ever.
            const bool sent = order->Cancel(kind);
            if (!sent)
                order->chStatus = ORDER_REPORTED;
            if (store && (sent || !told))
                store->UpdateTrueOrder(*order, nSN);
        }
}

char CGroupOrder::FundsCurrency() const
{
    if (TypeOf(static_cast<std::uint32_t>(nObjectType)) != SecurityType::BShare)
        return CURRENCY_RMB;
    return chMarket.view() == "SH" ? CURRENCY_USD : CURRENCY_HKD;
}

void CGroupOrder::RefreshAccountFigures()
{
    CAccount* account = Account();
    if (!account)
        return;
    if (const auto funds = account->GetFundRow(FundsCurrency())) {
        dAvailFund = funds->dAvailFund;
        dTotalAssets = funds->dTotalAssets;
    }
    const auto position = ClosesFutures() ? account->FindClosedPosition(chCode, chMarket, chSide)
                                          : account->FindPosition(chCode, chMarket);
    availableVolume = position ? ClosableVolume(*position, chOCFlag) : 0;
    heldVolume = position ? position->heldVolume : 0;
}

void CGroupOrder::Chase(const DeskQuotes& quotes)
{
    const auto quote = QuoteOf(quotes, chCode, chMarket);
    const std::int64_t unit = quote && quote->lotSize > 0 ? quote->lotSize : 1;
    std::int64_t rest = orderVolume - filledVolume;
    const CTask* task = Task();
    const auto choice = task ? FindChaseSetting(KindFlag(), task->chaseSettings, chSide) : std::nullopt;
    const double price = choice ? GetChasePrice(quotes, choice->mode, rest, choice->units) : 0;
    RefreshAccountFigures();
    const bool opensFutures = chOCFlag == OFFSET_OPEN;
    // A sale of what is held goes as its rest stands where the market takes it, not raised to sell what is not its
    // own; a buy, an open and a short sale go in whole units.
    const bool sellsHeld = chSide != 'B' && !opensFutures && KindFlag() != CREDIT_LENDING_SELL;
    rest = sellsHeld ? SaleOfRest(rest, availableVolume, unit) : RoundUpToUnit(rest, unit);
    // A futures close, a buy-back too, is bounded by what its part of the position has, as a sale is; an open by
    // the margin, which the broker checks.
    if (ClosesFutures() || (chSide != 'B' && !opensFutures)) {
        rest = std::min(rest, availableVolume);
    } else if (chSide == 'B' && price <= kLeastPrice) {
        chRemark = "追单时未能按指定方式取价";
        return;
    } else if (chSide == 'B' && !opensFutures) {
        const auto affordable =
            static_cast<std::int64_t>(std::floor(dAvailFund / (price * kFeeAllowance) / static_cast<double>(unit))) *
            unit;
        if (affordable < rest) {
            chRemark = Format("追单时可用资金不足，可买数:%lld", static_cast<long long>(affordable));
            rest = std::min(rest, affordable);
        }
    }
    if (rest <= 0)
        return;
    if (price == 0) {
        chStatus = GROUP_NO_CHASE_PRICE;
        return;
    }
    const std::size_t first = orders.size();
    if (!AddChaseOrders(rest, price))
        return;
    // In the file before they go out, as a batch's first orders are: a program ended right after the send finds them
    // there, to take them up from the broker's orders of the day. Until the store holds them they stand unsent here,
    // which keeps the group order from chasing again.
    if (CTask* batch = Task(); batch && batch->pManager)
        batch->pManager->SendChaseOnceStored(*batch, *this, first, price, choice);
    else
        SendChase(quotes, first, price, choice);
}

bool CGroupOrder::AddChaseOrders(std::int64_t volume, double price)
{
    if (!CheckAccount())
        return false;
    CGroupOrder rest;
    static_cast<COrderItem&>(rest) = *this;
    rest.orderVolume = volume;
    rest.dOrderPrice = price;
    rest.SplitOrders();
    if (rest.orders.empty()) {
        szTxtStatus = "未追单";
        return false;
    }
    for (auto& order : rest.orders) {
        order->pParent = this;
        order->nSN = static_cast<int>(orders.size());
        order->nOrderSourceFlag = SOURCE_CHASE;
        orders.push_back(std::move(order));
    }
    return true;
}

namespace {

std::vector<COrderItem*> OrdersFrom(std::span<const std::unique_ptr<COrderItem>> orders, std::size_t first)
{
    std::vector<COrderItem*> from;
    for (std::size_t i = first; i < orders.size(); ++i)
        from.push_back(orders[i].get());
    return from;
}

}  // namespace

bool CGroupOrder::SendChase(const DeskQuotes& quotes, std::size_t first, double price,
                            const std::optional<ChasePriceSetting>& choice)
{
    const std::vector<COrderItem*> sending = OrdersFrom(orders, first);
    CAccount* account = Account();
    const bool sent = account && account->SendOrders(sending);
    if (sent) {
        LogOrders("追单", sending);
        if (choice) {
            UpdatePrice(quotes, true, choice->mode, choice->units);
            nPriceMode = choice->mode;
            nPriceUnits = choice->units;
        }
        chStatus = GROUP_CHASED;
        dOrderPrice = price;
        return true;
    }
    LogOrders("追单发送失败", sending);
    DropChase(first);
    return false;
}

void CGroupOrder::DropChase(std::size_t first)
{
    // Refused ones stay too, in the file as here: a later chase numbers its orders after them.
    TradeStoreQueue* store = Task() ? Task()->pStore : nullptr;
    const bool cancelled = chStatus == ORDER_CANCEL_SENT;
    if (!cancelled) {
        chStatus = GROUP_SEND_FAILED;
        szTxtStatus = "追单发送失败";
        chRemark = "追单发送失败";
    }
    for (COrderItem* order : OrdersFrom(orders, first)) {
        order->chStatus = cancelled ? ORDER_CANCELLED : ORDER_FAILED;
        if (!cancelled)
            order->chRemark = "追单发送失败";
        if (store)
            store->UpdateTrueOrder(*order, nSN);
    }
}

int CTask::CancelBatch(const DeskQuotes& quotes, CancelKind kind, bool lock)
{
    LogUsagePoint(LOG_FROM_GROUP_ACCOUNTS, "批量撤单", "922600620015");
    std::unique_lock guard(this->lock, std::defer_lock);
    if (lock)
        guard.lock();
    if (chStatus == GROUP_FILLED)
        return 0;
    int sent = 0;
    for (CGroupOrder& order : groupOrders)
        if (order.bIsSelected)
            sent += std::max(0, order.CancelOrders(quotes, kind));
    chStatus = CancelStatus(kind);
    CTaskManager::UpdateProgress(quotes, *this);
    return sent;
}

void CTask::ChaseBatch(const DeskQuotes& quotes, std::vector<PriceModeRecord> settings)
{
    LogUsagePoint(LOG_FROM_GROUP_ACCOUNTS, "批量追单", "922600620014");
    std::scoped_lock guard(lock);
    chaseSettings = std::move(settings);
    nTaskStatus = TASK_CHASING;
    CancelBatch(quotes, CANCEL_FOR_CHASE, false);
    // Group orders whose orders were all settled chase now; the others when their cancels are confirmed.
    for (CGroupOrder& order : groupOrders)
        order.Refresh(quotes, TradingDate(quotes, order.chCode, order.chMarket));
}

}  // namespace tt::trading::groupaccounts
