// A position's legs: opened and closed from the panels, their orders sent in waves once the files name them, and the
// worker that refreshes the position and writes its files.

#include "trading/strategy/engine/StrategyPosition.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/ui/Application.h"
#include "trading/core/api/LockedCopy.h"
#include "trading/core/api/RecordSecurity.h"
#include "trading/core/api/TradeValues.h"
#include "trading/orderpricing/api/OrderPrice.h"
#include "trading/strategy/engine/Rules.h"

#include <algorithm>
#include <numeric>
#include <span>

namespace tt::strategy {

using trading::CopySecurity;
using trading::kNothing;

using namespace std::chrono_literals;

namespace {

constexpr auto kObservedPeriod = 500ms, kUnobservedPeriod = 10000ms;

/// The order of a leg, as the trading core takes it: a plain one, or a credit order of the leg's credit kind.
trading::TRADEPARAM OrderOf(int function, const STRATEGYTLLEG& row)
{
    if (function == FUN_STOCK_ORDER)
        return trading::StockOrderParam{.szCode = row.code.view(),
                                        .szMarket = row.market.view(),
                                        .szOrderGroup = row.orderTag.view(),
                                        .nQty = row.orderQty,
                                        .nPrice = row.orderPrice,
                                        .cDirection = row.side};
    return trading::CreditOrderParam{.szCode = row.code.view(),
                                     .szMarket = row.market.view(),
                                     .szOrderGroup = row.orderTag.view(),
                                     .llQty = row.orderQty,
                                     .nPrice = row.orderPrice,
                                     .cDirection = row.side,
                                     .cCreditKind = row.creditKind};
}

/// Each leg a dialog gave, with the list it is of: the long ones first.
template <class Given, class Take>
void ForEachSide(std::span<const Given> longLegs, std::span<const Given> shortLegs, const Take& take)
{
    for (const Given& leg : longLegs)
        take(leg, LEG_LIST_LONG);
    for (const Given& leg : shortLegs)
        take(leg, LEG_LIST_SHORT);
}

}  // namespace

StrategyPosition::StrategyPosition(const STRATEGYTLHEAD& head, std::string folder, PositionServices services)
    : m_folder(std::move(folder)), m_services(std::move(services)), m_head(head),
      // The files are the worker's to write, as it writes them after each pass; it is woken for them, or started
      // for a position that sends before it follows. Called under the lock.
      m_filing(
          [this](std::vector<trading::FileImage>, std::function<void(const Status&)> done) {
              m_filed.push_back(std::move(done));
              m_wake.notify_all();
              Start();
          },
          m_services.post ? m_services.post : trading::FiledSending::Poster(PostToUiThread))
{
}

StrategyPosition::~StrategyPosition()
{
    Stop();
}

bool StrategyPosition::Open(std::span<const STRATEGYLEG> longLegs, std::span<const STRATEGYLEG> shortLegs)
{
    {
        const std::scoped_lock lock(m_lock);
        if (longLegs.empty() && shortLegs.empty())
            return false;
        m_head.orderTag = MakeOrderTag(m_head.sequence, TL_OPENING);
        m_head.longCount = static_cast<std::int32_t>(longLegs.size());
        m_head.shortCount = static_cast<std::int32_t>(shortLegs.size());
        const auto add = [&](const STRATEGYLEG& leg, LegList list) {
            TLLeg& made = m_legs.emplace_back();
            STRATEGYTLLEG& row = made.row;
            CopySecurity(row, leg);
            row.side = leg.side;
            row.creditKind = leg.creditKind;
            row.targetQty = row.toOpenQty = leg.targetQty;
            row.orderQty = leg.orderQty;
            row.orderPrice = leg.orderPrice;
            row.list = list;
            row.openDate = m_head.openDate;
            row.openTime = m_head.openTime;
            row.orderTag = m_head.orderTag;
            if (row.targetQty <= 0)
                ++m_head.openedLegs;
        };
        ForEachSide(longLegs, shortLegs, add);
        SendLegOrders();
        m_dirty = true;
    }
    Start();
    return true;
}

bool StrategyPosition::StartClose(const STRATEGYTLHEAD& request, std::span<const STRATEGYTLLEG> longLegs,
                                  std::span<const STRATEGYTLLEG> shortLegs)
{
    const std::scoped_lock lock(m_lock);
    // Read back, it closes what its legs hold once its account has told what they filled.
    if (m_ordersUnread)
        return false;
    const DateTime now = Clock::Now();
    m_head.longPriceMode = request.longPriceMode;
    m_head.longPriceOffset = request.longPriceOffset;
    m_head.shortPriceMode = request.shortPriceMode;
    m_head.shortPriceOffset = request.shortPriceOffset;
    m_head.longFunction = request.longFunction;
    m_head.shortFunction = request.shortFunction;
    m_head.longTradeKind = request.longTradeKind;
    m_head.shortTradeKind = request.shortTradeKind;
    std::ranges::copy(request.closeOptions, m_head.closeOptions);
    m_head.closeDate = now.date;
    m_head.closeTime = now.time;
    m_head.phase = TL_CLOSING;
    m_head.closedLegs = 0;
    m_head.orderTag = MakeOrderTag(m_head.sequence, TL_CLOSING);

    const auto take = [&](const STRATEGYTLLEG& given, LegList list) {
        for (TLLeg& leg : m_legs) {
            STRATEGYTLLEG& row = leg.row;
            // The closing order is the opposite of the opening one.
            if (row.list != list || row.code.view() != given.code.view() || row.side == given.side)
                continue;
            row.side = given.side;
            row.creditKind = given.creditKind;
            row.orderPrice = given.orderPrice;
            row.orderQty = given.orderQty;
            row.orderTag = m_head.orderTag;
            row.closeDate = row.closeTime = 0;
            row.filledQty = row.closedQty = 0;
            row.holdingValue = 0;
            leg.orders.clear();
            row.orderState = LEG_FREE;
            row.sendTime = row.onOrderQty = 0;
            if (row.toCloseQty < 1)
                ++m_head.closedLegs;
        }
    };
    ForEachSide(longLegs, shortLegs, take);
    SendLegOrders();
    m_dirty = true;
    m_wake.notify_all();
    return true;
}

void StrategyPosition::SendLegs(std::span<const STRATEGYTLLEG> rows)
{
    const std::scoped_lock lock(m_lock);
    std::vector<std::size_t> chosen;
    for (const STRATEGYTLLEG& given : rows)
        for (std::size_t i = 0; i < m_legs.size(); ++i) {
            STRATEGYTLLEG& row = m_legs[i].row;
            if (row.code.view() != given.code.view() || row.list != given.list)
                continue;
            row.orderQty = given.orderQty;
            row.orderPrice = given.orderPrice;
            row.side = given.side;
            row.creditKind = given.creditKind;
            chosen.push_back(i);
        }
    SendLegOrders(chosen);
    m_dirty = true;
    m_wake.notify_all();
}

void StrategyPosition::SendLegOrders()
{
    std::vector<std::size_t> all(m_legs.size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    SendLegOrders(all);
}

void StrategyPosition::SendLegOrders(const std::vector<std::size_t>& legs)
{
    // One wave at a time: the legs of the one whose files are being written wait for their orders already.
    if (m_filing.Waiting())
        return;
    // The legs are marked as going out and the files written before the request goes: a program ended right after
    // the send finds the orders named there, takes them up from the account's orders of the day, and never sends them
    // again.
    std::vector<WaveLeg> wave;
    const int now = Clock::TimeOfDay();
    for (const std::size_t i : legs) {
        STRATEGYTLLEG& row = m_legs[i].row;
        if (IsLegBusyLocked(m_legs[i]) || row.orderQty <= 0 || row.orderPrice <= 0)
            continue;
        int function = 0;
        GetTradeKindText(row.side, row.creditKind, &function);
        if (function == 0)
            continue;
        wave.push_back({i, function, row});
        row.orderState = LEG_SENT;
        row.onOrderQty += row.orderQty;
        row.sendTime = now;
        m_legs[i].sentBeforeRead = false;
    }
    if (wave.empty())
        return;
    m_dirty = true;
    m_filing.Send(
        {},
        [this, wave] {
            const std::scoped_lock lock(m_lock);
            SendWave(FUN_STOCK_ORDER, wave);
            SendWave(FUN_CREDIT_ORDER, wave);
            m_dirty = true;
            m_wake.notify_all();
        },
        [this, wave](const std::string& reason) {
            const std::scoped_lock lock(m_lock);
            for (const WaveLeg& leg : wave)
                PutBack(leg);
            m_dirty = true;
            m_wake.notify_all();
            m_services.log(trading::UnfiledNotice(reason), m_head.orderTag.view(), true);
        });
}

void StrategyPosition::PutBack(const WaveLeg& leg)
{
    STRATEGYTLLEG& row = m_legs[leg.index].row;
    row.orderState = leg.before.orderState;
    row.onOrderQty = leg.before.onOrderQty;
    row.sendTime = leg.before.sendTime;
}

void StrategyPosition::SendWave(int function, const std::vector<WaveLeg>& wave)
{
    std::vector<WaveLeg> legs;
    std::vector<trading::TRADEPARAM> orders;
    for (const WaveLeg& leg : wave) {
        if (leg.function != function)
            continue;
        legs.push_back(leg);
        orders.push_back(OrderOf(function, m_legs[leg.index].row));
    }
    if (orders.empty())
        return;
    const trading::SendResult result = m_services.send(function, orders);
    for (std::size_t i = 0; i < legs.size(); ++i) {
        STRATEGYTLLEG& row = m_legs[legs[i].index].row;
        if (const auto why = result.ReasonOf(i)) {
            PutBack(legs[i]);
            RefuseUnsent(row, function, *why);
        } else if (result.sent <= 0) {
            // Nothing went: the leg stays free for the next try, and the files say so again.
            PutBack(legs[i]);
        } else {
            const std::string_view direction = function == FUN_STOCK_ORDER
                                                   ? (row.side == SIDE_BUY ? "买入委托" : "卖出委托")
                                                   : GetTradeKindText(row.side, row.creditKind);
            m_services.log(Format("%s(代码：%s 委托价格：%s, 委托数量：%d)请求已发送", direction, row.code.view(),
                                  orderpricing::OrderPriceText(row.orderPrice, row.code.view(), row.market.view()),
                                  row.orderQty),
                           row.orderTag.view(), false);
        }
    }
}

void StrategyPosition::RefuseUnsent(STRATEGYTLLEG& row, int function, trading::UnsentReason reason)
{
    struExchangeOrderInfo refusal;
    refusal.nFunction = function;
    refusal.szResult = TRADE_RESULT_REFUSED;
    refusal.szCode = row.code;
    refusal.szErrorText = trading::UnsentText(reason);
    refusal.szOrderGroup = row.orderTag;
    row.lastReport = refusal;
    // Said at once: a security without quotes gets no status from the refresh.
    row.status = RefusedStatus(row, IsOpening(m_head.phase));
    m_services.log(Format("证券[代码:%s, 错误:%s]委托失败", row.code.view(), refusal.szErrorText.view()),
                   row.orderTag.view(), true);
}

bool StrategyPosition::IsLegBusyLocked(const TLLeg& leg) const
{
    // Read back, a leg may have filled what no pass has taken up yet: it takes no order until its account has told.
    if (m_ordersUnread)
        return true;
    switch (leg.row.orderState) {
    case LEG_FREE: return false;
    case LEG_ACCEPTED: {
        // An accepted order that can still be cancelled is on the book: the leg may be sent again after it.
        if (leg.orders.empty())
            return true;
        const TLOrderRecord& last = leg.orders.back();
        return std::ranges::none_of(m_cancellable, [&](const tagAns_Fun1025& row) {
            return SameContract(row.szContractNo, last.report.szContractNo) && row.cBsType == leg.row.side;
        });
    }
    default: return true;
    }
}

bool StrategyPosition::IsLegBusy(std::string_view code) const
{
    const std::scoped_lock lock(m_lock);
    const auto found = std::ranges::find_if(m_legs, [&](const TLLeg& leg) { return leg.row.code.view() == code; });
    return found == m_legs.end() || IsLegBusyLocked(*found);
}

TLLeg* StrategyPosition::FindLeg(std::string_view code)
{
    const auto found = std::ranges::find_if(m_legs, [&](const TLLeg& leg) { return leg.row.code.view() == code; });
    return found == m_legs.end() ? nullptr : &*found;
}

void StrategyPosition::MarkLegSent(std::string_view code, int quantity)
{
    const std::scoped_lock lock(m_lock);
    if (TLLeg* leg = FindLeg(code)) {
        leg->row.orderState = LEG_SENT;
        leg->row.onOrderQty += quantity;
        leg->row.sendTime = Clock::TimeOfDay();
        leg->sentBeforeRead = false;
        // Handed to the writer at once: a chase orders what it marks here only later.
        SaveIfChanged(Filing::Behind);
    }
}

void StrategyPosition::MarkLegFailed(std::string_view code, int quantity)
{
    const std::scoped_lock lock(m_lock);
    if (TLLeg* leg = FindLeg(code)) {
        // Only this order's quantity comes off: another of the leg may still work at the broker.
        leg->row.onOrderQty = std::max<int>(+leg->row.filledQty, leg->row.onOrderQty - quantity);
        leg->row.orderState = leg->row.FreeUnlessWorking();
        leg->row.sendTime = 0;
        SaveIfChanged(Filing::Behind);
    }
}

void StrategyPosition::SetObserved(bool observed)
{
    if (m_observed.exchange(observed) != observed)
        m_wake.notify_all();
}

void StrategyPosition::Run(std::stop_token stop)
{
    std::unique_lock lock(m_lock);
    while (!stop.stop_requested()) {
        const bool observed = m_observed;
        // A change from the window thread wakes the worker, which writes the files.
        m_wake.wait_for(lock, stop, observed ? kObservedPeriod : kUnobservedPeriod,
                        [&] { return m_observed != observed || m_dirty || !m_filed.empty(); });
        // A wave waits for the files before anything else; the pass comes next.
        if (!m_filed.empty()) {
            FileForWaves();
            continue;
        }
        m_dirty = false;
        if (stop.stop_requested())
            break;
        lock.unlock();
        // The answers are read without the lock: a close or a window never waits for the broker.
        const int status = m_services.linkStatus();
        const BrokerAnswers answers = status == LINK_STATUS_LOGGED_IN ? m_services.answers() : BrokerAnswers{};
        Refresh(answers, status);
        lock.lock();
        SaveIfChanged();
    }
    SaveIfChanged();
    FileForWaves();
}

std::int64_t StrategyPosition::Id() const
{
    const std::scoped_lock lock(m_lock);
    return m_head.id;
}

STRATEGYTLHEAD StrategyPosition::Head() const
{
    const std::scoped_lock lock(m_lock);
    STRATEGYTLHEAD head = m_head;
    head.ordersUnread = m_ordersUnread ? 1 : 0;
    head.accountDown = m_accountDown;
    return head;
}

std::vector<TLLeg> StrategyPosition::Legs() const
{
    return trading::CopyUnder(m_lock, m_legs);
}

std::vector<TLLeg> StrategyPosition::Legs(LegList list) const
{
    const std::scoped_lock lock(m_lock);
    std::vector<TLLeg> legs;
    std::ranges::copy_if(m_legs, std::back_inserter(legs), [&](const TLLeg& leg) { return leg.row.list == list; });
    return legs;
}

std::vector<tagAns_Fun1025> StrategyPosition::CancellableOrders() const
{
    return trading::CopyUnder(m_lock, m_cancellable);
}

std::vector<tagAns_Fun1024> StrategyPosition::TodayOrders() const
{
    return trading::CopyUnder(m_lock, m_todayOrders);
}

void StrategyPosition::UpdateHead(const std::function<void(STRATEGYTLHEAD&)>& change)
{
    const std::scoped_lock lock(m_lock);
    change(m_head);
}

void StrategyPosition::RefreshTotals(const std::function<double(const STRATEGYTLLEG&)>& price)
{
    const std::scoped_lock lock(m_lock);
    // Without its legs, its head keeps what it last knew.
    if (m_legs.empty())
        return;
    STRATEGYTLHEAD& head = m_head;
    const bool opening = IsOpening(head.phase);
    (opening ? head.openAmount : head.closeAmount) = 0;
    head.longValue = head.shortValue = head.longProfit = head.shortProfit = head.profit = head.fees = 0;
    for (const TLLeg& leg : m_legs) {
        const STRATEGYTLLEG& row = leg.row;
        const double last = price(row);
        // Opening, a purchase is the long side; closing, the sale that undoes it.
        const bool longSide = row.side == (opening ? SIDE_BUY : SIDE_SELL);
        const double value = last * (opening ? row.openedQty : row.openedQty - row.closedQty);
        (longSide ? head.longValue : head.shortValue) += value;
        (longSide ? head.longProfit : head.shortProfit) += row.profit;
        (opening ? head.openAmount : head.closeAmount) += opening ? row.openAmount : row.closeAmount;
        head.fees += row.fees;
    }
    head.profit = head.longProfit + head.shortProfit;
    head.profitRatio = head.openAmount > kNothing ? head.profit / head.openAmount * 100 : 0;
    m_dirty = true;
    m_wake.notify_all();
}

}  // namespace tt::strategy
