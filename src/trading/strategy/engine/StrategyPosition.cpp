#include "trading/strategy/engine/StrategyPosition.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Workers.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "frameworkapi/ui/Application.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/LockedCopy.h"
#include "trading/core/api/PastDeals.h"
#include "trading/core/api/RecordSecurity.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/core/api/TradeValues.h"
#include "trading/orderpricing/api/OrderPrice.h"
#include "trading/strategy/engine/Rules.h"
#include "trading/strategy/engine/api/StrategyAccounts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>
#include <span>

namespace tt::strategy {

using trading::CopySecurity;
using trading::kNothing;
using trading::kOutcomeUnknown;
using trading::ReportOfDayOrder;

using namespace std::chrono_literals;

namespace {

constexpr auto kObservedPeriod = 500ms, kUnobservedPeriod = 10000ms;

/// The blocks of the detail file; the order records of each leg that has any follow from kFirstOrderBlock on.
enum DetailBlock : int {
    BLOCK_LEGS = 0,
    BLOCK_TODAY_ORDERS = 1,
    BLOCK_CANCELLABLE = 2,
    BLOCK_DEALS = 3,
    kFirstOrderBlock = 4
};
constexpr std::size_t kMostLegs = 2000, kMostCachedRows = 1000, kMostOrderRecords = 1000;

std::string DetailFile(const std::string& folder)
{
    return folder + "StrategyTLDetail.Detail";
}

std::string HeadFile(const std::string& folder)
{
    return folder + "StrategyTLHead.head";
}

bool IsOpening(int phase)
{
    return phase <= TL_OPENED;
}

/// The list of a leg by the side of its opening: the buys long, the sales short.
LegList ListOfOpening(char side)
{
    return side == SIDE_SELL ? LEG_LIST_SHORT : LEG_LIST_LONG;
}

/// The quantity of the phase that is still to trade.
int LeftInPhase(const STRATEGYTLLEG& row, int phase)
{
    return IsOpening(phase) ? row.toOpenQty : row.toCloseQty;
}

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

/// The status of a leg whose last order was refused, by the broker or before it went.
std::string RefusedStatus(const STRATEGYTLLEG& row, bool opening)
{
    return Format(opening ? "开仓失败-%s (%s)" : "平仓失败-%s (%s)", GetTradeKindText(row.side, row.creditKind),
                  row.lastReport.szErrorText.view());
}

bool SameContract(const FixedText<36>& a, const FixedText<36>& b)
{
    return !a.empty() && a.view() == b.view();
}

/// The orders of the day, each once: the account's list may hold one twice, as an answer and as a push, and the later
/// row is the newer.
std::vector<tagAns_Fun1024> OncePerOrder(std::span<const tagAns_Fun1024> listed)
{
    std::vector<tagAns_Fun1024> orders;
    for (const tagAns_Fun1024& order : listed) {
        const auto same = std::ranges::find_if(orders, [&](const tagAns_Fun1024& kept) {
            return SameContract(kept.szContractNo, order.szContractNo) && kept.nOrderDate == order.nOrderDate;
        });
        if (same == orders.end())
            orders.push_back(order);
        else
            *same = order;
    }
    return orders;
}

template <class Row>
std::size_t HashRows(const std::vector<Row>& rows, std::size_t seed)
{
    const std::string_view bytes(reinterpret_cast<const char*>(rows.data()), rows.size() * sizeof(Row));
    return seed * 31 + std::hash<std::string_view>{}(bytes);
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

bool StrategyPosition::Load()
{
    const std::scoped_lock lock(m_lock);
    std::vector<STRATEGYTLLEG> rows;
    CVQDataChannelCtrl file(DetailFile(m_folder));
    file.RegisterSaveDataAddress(BLOCK_LEGS, rows, kMostLegs);
    file.RegisterSaveDataAddress(BLOCK_TODAY_ORDERS, m_todayOrders, kMostCachedRows);
    file.RegisterSaveDataAddress(BLOCK_CANCELLABLE, m_cancellable, kMostCachedRows);
    file.RegisterSaveDataAddress(BLOCK_DEALS, m_deals, kMostCachedRows);
    if (!file.ReadRegistSaveData() || rows.empty() || m_head.openDate <= 0 || m_head.openTime <= 0)
        return false;
    m_legs.resize(rows.size());
    int block = kFirstOrderBlock;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        m_legs[i].row = rows[i];
        // The stored array slot means nothing; the records are their own block.
        m_legs[i].row.orderArray = 0;
        m_legs[i].row.orderCapacity = 0;
        if (rows[i].orderCount > 0)
            file.RegisterSaveDataAddress(block++, m_legs[i].orders, kMostOrderRecords);
    }
    if (block > kFirstOrderBlock && !file.ReadRegistSaveData())
        return false;
    for (TLLeg& leg : m_legs) {
        leg.row.orderCount = static_cast<std::int32_t>(leg.orders.size());
        leg.sentBeforeRead = leg.row.orderState == LEG_SENT;
        if (IsOpening(m_head.phase) ? leg.row.toOpenQty <= 0 : leg.row.toCloseQty <= 0)
            ++(IsOpening(m_head.phase) ? m_head.openedLegs : m_head.closedLegs);
    }
    // Today's orders come again from the broker.
    const int today = Clock::Today();
    std::erase_if(m_todayOrders, [&](const tagAns_Fun1024& row) { return row.nOrderDate == today; });
    // What the file holds now need not be written again.
    StoredRows(m_savedSignature);
    const DateTime now = Clock::Now();
    m_readFromFile = {now.date, now.time};
    m_ordersUnread = true;
    return true;
}

std::optional<STRATEGYTLHEAD> StrategyPosition::HeadOfDetail(const std::string& folder, std::int64_t id)
{
    std::vector<STRATEGYTLLEG> rows;
    CVQDataChannelCtrl file(DetailFile(folder));
    file.RegisterSaveDataAddress(BLOCK_LEGS, rows, kMostLegs);
    if (id <= 0 || !file.ReadRegistSaveData() || rows.empty())
        return std::nullopt;
    // The tag is "001", the batch number and the phase digit.
    const std::string_view tag = rows.front().orderTag.view();
    int sequence = 0;
    if (tag.size() < 5 || !tag.starts_with("001") ||
        std::from_chars(tag.data() + 3, tag.data() + tag.size() - 1, sequence).ec != std::errc())
        return std::nullopt;
    STRATEGYTLHEAD head;
    head.id = id;
    head.sequence = sequence;
    head.orderTag = tag;
    head.phase = tag.back() == '1' ? TL_CLOSING : TL_OPENING;
    head.strategyName = "(名称未知)";
    // The amount asked is the strategy's weights times a sum that no leg keeps.
    head.scaleUnknown = 1;
    head.openDate = rows.front().openDate;
    head.openTime = std::max(1, +rows.front().openTime);
    for (const STRATEGYTLLEG& row : rows) {
        ++(row.list == LEG_LIST_SHORT ? head.shortCount : head.longCount);
        if (row.closeDate > 0 && (head.closeDate == 0 || row.closeDate < head.closeDate))
            std::tie(head.closeDate, head.closeTime) = std::pair(+row.closeDate, +row.closeTime);
    }
    return head;
}

std::vector<trading::KeptAccount> StrategyPosition::AccountsOfDetail(const std::string& folder)
{
    std::vector<tagAns_Fun1024> orders;
    std::vector<tagAns_Fun1027> deals;
    CVQDataChannelCtrl file(DetailFile(folder));
    file.RegisterSaveDataAddress(BLOCK_TODAY_ORDERS, orders, kMostCachedRows);
    file.RegisterSaveDataAddress(BLOCK_DEALS, deals, kMostCachedRows);
    if (!file.ReadRegistSaveData())
        return {};
    const auto account = trading::KeptAccountOf(trading::kAnyAccountType, orders, deals);
    return account ? std::vector{*account} : std::vector<trading::KeptAccount>{};
}

bool StrategyPosition::TakeUpLegs(std::span<const tagAns_Fun1024> listed, std::span<const tagAns_Fun1031> pastDeals)
{
    const std::vector<tagAns_Fun1024> orders = OncePerOrder(listed);
    const std::scoped_lock lock(m_lock);
    const std::string opening = MakeOrderTag(m_head.sequence, TL_OPENING);
    const std::string closing = MakeOrderTag(m_head.sequence, TL_CLOSING);
    const int today = Clock::Today();
    m_legs.clear();
    m_deals.clear();
    // One leg for each security and side that the opening ordered, the buys long and the sales short.
    const auto legOf = [&](const auto& order) -> TLLeg& {
        const auto same = [&](const TLLeg& leg) {
            return leg.row.code.view() == order.szCode.view() && leg.row.list == ListOfOpening(order.cBsType);
        };
        if (const auto leg = std::ranges::find_if(m_legs, same); leg != m_legs.end())
            return *leg;
        STRATEGYTLLEG& row = m_legs.emplace_back().row;
        row.code = order.szCode.view();
        row.name = order.szName.view();
        row.market = trading::GetQuoteMarketCode(order.cMarket);
        row.side = order.cBsType;
        // A short sale on credit is bought back to return the shares, not sold back.
        row.creditKind = order.cBsSubType;
        row.list = ListOfOpening(order.cBsType);
        row.orderTag = opening;
        row.openDate = m_head.openDate;
        row.openTime = m_head.openTime;
        return m_legs.back();
    };
    // What an earlier day filled: the deals of those days that the account made under the batch. Its orders ended
    // with their day; each is a record of the leg, its deals kept as a position read back keeps them.
    for (const tagAns_Fun1031& deal : pastDeals) {
        if (!trading::IsPastDealUnder(deal, opening, today))
            continue;
        TLLeg& leg = legOf(deal);
        if (TakePastDeal(leg, deal))
            leg.row.targetQty += deal.nOrderQty;
        leg.row.openedQty += deal.nDealQty;
        leg.row.openAmount += static_cast<double>(deal.nDealQty) * deal.nDealPrice / kPriceScale;
        leg.row.openFees += deal.dFee;
    }
    // What went out today is what the leg was to open; the day's orders and deals tell what it did.
    for (const tagAns_Fun1024& order : orders) {
        if (order.szOrderGroup.view() != opening)
            continue;
        TLLeg& leg = legOf(order);
        leg.row.orderState = LEG_ACCEPTED;
        if (order.cOrderCategory != CATEGORY_REJECTED) {
            leg.row.targetQty += order.nOrderQty;
            leg.row.onOrderQty += order.nOrderQty;
        }
    }
    if (m_legs.empty()) {
        // Its legs are not known: nothing of it reads as a figure, nor closes.
        m_ordersUnread = true;
        return false;
    }
    for (TLLeg& leg : m_legs) {
        STRATEGYTLLEG& row = leg.row;
        row.toOpenQty = std::max(row.targetQty - row.openedQty, 0);
        row.toCloseQty = row.openedQty;
        row.openAvgPrice = row.openedQty > 0 ? row.openAmount / row.openedQty : 0;
        if (IsOpening(m_head.phase))
            row.filledQty = row.openedQty;
    }
    if (!IsOpening(m_head.phase))
        TakeUpClosing(closing, orders, pastDeals);
    m_head.longCount = static_cast<std::int32_t>(
        std::ranges::count(m_legs, +LEG_LIST_LONG, [](const TLLeg& leg) { return +leg.row.list; }));
    m_head.shortCount = static_cast<std::int32_t>(m_legs.size()) - m_head.longCount;
    m_head.openedLegs = m_head.closedLegs = 0;
    const DateTime now = Clock::Now();
    m_readFromFile = {now.date, now.time};
    m_ordersUnread = true;
    return true;
}

void StrategyPosition::TakeUpClosing(std::string_view closing, std::span<const tagAns_Fun1024> orders,
                                     std::span<const tagAns_Fun1031> pastDeals)
{
    // A leg closing takes the side and credit kind of its closing orders, and only those as its records.
    const auto closingLeg = [&](const auto& order) -> TLLeg* {
        if (order.szOrderGroup.view() != closing)
            return nullptr;
        for (TLLeg& leg : m_legs) {
            STRATEGYTLLEG& row = leg.row;
            if (row.code.view() != order.szCode.view() || row.list == ListOfOpening(order.cBsType))
                continue;
            if (row.orderTag.view() != closing) {
                row.orderTag = closing;
                row.side = order.cBsType;
                row.creditKind = order.cBsSubType;
                row.closeDate = m_head.closeDate;
                row.closeTime = m_head.closeTime;
                row.onOrderQty = 0;
                leg.orders.clear();
            }
            return &leg;
        }
        return nullptr;
    };
    const int today = Clock::Today();
    for (const tagAns_Fun1031& deal : pastDeals) {
        if (!trading::IsPastDealUnder(deal, closing, today))
            continue;
        if (TLLeg* leg = closingLeg(deal)) {
            if (TakePastDeal(*leg, deal))
                leg->row.orderQty += deal.nOrderQty;
            leg->row.closedQty += deal.nDealQty;
            leg->row.closeAmount += static_cast<double>(deal.nDealQty) * deal.nDealPrice / kPriceScale;
            leg->row.closeFees += deal.dFee;
        }
    }
    for (const tagAns_Fun1024& order : orders)
        if (TLLeg* leg = closingLeg(order); leg && order.cOrderCategory != CATEGORY_REJECTED) {
            leg->row.orderState = LEG_ACCEPTED;
            leg->row.orderQty += order.nOrderQty;
            leg->row.onOrderQty += order.nOrderQty;
        }
    for (TLLeg& leg : m_legs) {
        STRATEGYTLLEG& row = leg.row;
        row.filledQty = row.closedQty;
        row.toCloseQty = std::max(row.openedQty - row.closedQty, 0);
        row.closeAvgPrice = row.closedQty > 0 ? row.closeAmount / row.closedQty : 0;
    }
}

bool StrategyPosition::TakePastDeal(TLLeg& leg, const tagAns_Fun1031& deal)
{
    auto record = std::ranges::find_if(leg.orders, [&](const TLOrderRecord& known) {
        return SameContract(known.report.szContractNo, deal.szContractNo) && known.report.nDate == deal.nOrderDate;
    });
    const bool newOrder = record == leg.orders.end();
    if (newOrder) {
        record = leg.orders.insert(leg.orders.end(), {.report = trading::ReportOfPastDeal(deal, FUN_STOCK_ORDER)});
        leg.row.lastReport = record->report;
    }
    record->filledQty += deal.nDealQty;
    record->fillPrice = deal.nDealPrice;
    record->dealSecondPrice = deal.nOrderPrice;
    tagAns_Fun1027 kept;
    static_cast<StockDealRow&>(kept) = deal;
    m_deals.push_back(kept);
    leg.row.onOrderQty += deal.nDealQty;
    return newOrder;
}

bool StrategyPosition::WriteFiles()
{
    const std::scoped_lock lock(m_lock);
    return SaveIfChanged();
}

std::optional<STRATEGYTLHEAD> StrategyPosition::ReadHead(const std::string& folder)
{
    STRATEGYTLHEAD head;
    CVQDataChannelCtrl file(HeadFile(folder));
    file.RegisterSaveData(0, head);
    if (!file.ReadRegistSaveData() || head.id <= 0)
        return std::nullopt;
    return head;
}

namespace {

bool SaveFile(CVQDataChannelCtrl& file, StrategyPosition::Filing filing)
{
    return filing == StrategyPosition::Filing::Behind ? SaveRegistSaveDataBehind(file) : file.SaveRegistSaveData();
}

}  // namespace

bool StrategyPosition::SaveHeadIfChanged(Filing filing)
{
    // The account flag is worked out again at every start.
    STRATEGYTLHEAD stored = m_head;
    stored.ofCurrentAccount = 0;
    stored.ordersUnread = 0;
    if (m_writtenHead && std::memcmp(&*m_writtenHead, &stored, sizeof stored) == 0)
        return true;
    CVQDataChannelCtrl file(HeadFile(m_folder));
    file.RegisterSaveData(0, stored);
    if (!SaveFile(file, filing))
        return false;
    m_writtenHead = stored;
    return true;
}

std::vector<STRATEGYTLLEG> StrategyPosition::StoredRows(std::size_t& signature) const
{
    std::vector<STRATEGYTLLEG> rows;
    signature = HashRows(m_todayOrders, HashRows(m_cancellable, HashRows(m_deals, 0)));
    for (const TLLeg& leg : m_legs) {
        STRATEGYTLLEG row = leg.row;
        row.orderCount = static_cast<std::int32_t>(leg.orders.size());
        row.orderCapacity = 0;
        row.orderArray = 0;
        rows.push_back(row);
        signature = HashRows(leg.orders, signature);
    }
    signature = HashRows(rows, signature);
    return rows;
}

bool StrategyPosition::SaveIfChanged(Filing filing)
{
    const bool head = SaveHeadIfChanged(filing);
    // A detail alone would read at the next start as a position whose head was lost.
    if (!head && !m_writtenHead)
        return false;
    std::size_t signature = 0;
    std::vector<STRATEGYTLLEG> rows = StoredRows(signature);
    // A detail without legs would read as no position: the next start makes its legs again instead.
    if (signature == m_savedSignature || rows.empty())
        return head;
    CVQDataChannelCtrl file(DetailFile(m_folder));
    file.RegisterSaveDataAddress(BLOCK_LEGS, rows, kMostLegs);
    file.RegisterSaveDataAddress(BLOCK_TODAY_ORDERS, m_todayOrders, kMostCachedRows);
    file.RegisterSaveDataAddress(BLOCK_CANCELLABLE, m_cancellable, kMostCachedRows);
    file.RegisterSaveDataAddress(BLOCK_DEALS, m_deals, kMostCachedRows);
    int block = kFirstOrderBlock;
    for (TLLeg& leg : m_legs)
        if (!leg.orders.empty())
            file.RegisterSaveDataAddress(block++, leg.orders, kMostOrderRecords);
    if (!SaveFile(file, filing))
        return false;
    m_savedSignature = signature;
    return head;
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
        const std::string account = m_head.fundAccount.str();
        lock.unlock();
        // The answers are the current account's lists: a position of another account takes none of them, and what it
        // shows stays unknown until its own account is chosen.
        const bool ownAnswers = account.empty() || m_services.currentAccount() == account;
        // The answers are read without the lock: a close or a window never waits for the broker.
        const int status = ownAnswers ? m_services.linkStatus() : -1;
        const BrokerAnswers answers = status == LINK_STATUS_LOGGED_IN ? m_services.answers() : BrokerAnswers{};
        Refresh(answers, status);
        lock.lock();
        SaveIfChanged();
    }
    SaveIfChanged();
    FileForWaves();
}

void StrategyPosition::FileForWaves()
{
    const std::vector<std::function<void(const Status&)>> waiting = std::exchange(m_filed, {});
    if (waiting.empty())
        return;
    const Status filed = SaveIfChanged() ? Status() : Status(Failure{Format("“%s”未能写入", DetailFile(m_folder))});
    for (const auto& done : waiting)
        done(filed);
}

int StrategyPosition::Refresh(const BrokerAnswers& answers, int linkStatus)
{
    if (linkStatus != LINK_STATUS_LOGGED_IN)
        return 2;
    {
        const std::scoped_lock lock(m_lock);
        ApplyReports(answers.reports);
        const std::vector<std::size_t> neverWent =
            m_readFromFile ? TakeUpDayOrders(answers.orders) : std::vector<std::size_t>{};
        ApplyDeals(answers.deals);
        ApplyCancellable(answers.cancellable);
        // What is on order is what the account has filled and still works, once both are read.
        for (const std::size_t i : neverWent)
            TakeBackUnsent(m_legs[i]);
        if (m_readFromFile)
            EndEarlierDays();
        ApplyTodayOrders(answers.orders);
        ApplyPositions(answers.holdings);
        UpdateLegStatus();
        // Read back, the position knows its progress once the account has told its deals and orders of the day.
        // One whose legs are not known stays so.
        if (answers.answered && !m_legs.empty())
            m_ordersUnread = false;
    }
    if (m_observed && m_services.notify) {
        for (const CurTLChange change : {CUR_TL_CANCELLABLE, CUR_TL_TODAY_ORDERS, CUR_TL_LEGS})
            m_services.notify(STRATEGY_EVENT_CUR_TL_CHANGED, change);
    }
    return 0;
}

void StrategyPosition::ApplyReports(const std::vector<struExchangeOrderInfo>& reports)
{
    for (TLLeg& leg : m_legs) {
        STRATEGYTLLEG& row = leg.row;
        for (const struExchangeOrderInfo& report : reports) {
            if (report.szCode.view() != row.code.view() || report.szOrderGroup.view() != row.orderTag.view() ||
                report.cDirection != row.side || report.szResult.empty())
                continue;
            const bool seen = std::ranges::any_of(leg.orders, [&](const TLOrderRecord& record) {
                return record.report.szContractNo.view() == report.szContractNo.view() &&
                       record.report.szResult.view() == report.szResult.view() && record.report.nDate == report.nDate &&
                       record.report.nTime == report.nTime;
            });
            if (seen)
                continue;
            TakeReport(leg, report, true);
        }
    }
}

void StrategyPosition::TakeReport(TLLeg& leg, const struExchangeOrderInfo& report, bool sentThisRun)
{
    STRATEGYTLLEG& row = leg.row;
    TLOrderRecord record{.report = report};
    const bool accepted = report.szResult == TRADE_RESULT_OK;
    if (accepted) {
        row.orderState = LEG_ACCEPTED;
        record.outstandingQty = report.nOrderQty;
        // A leg is closing from the first closing order that the broker took; one it refused is not.
        if (m_head.phase == TL_CLOSING && row.closeDate == 0) {
            const DateTime now = Clock::Now();
            row.closeDate = now.date;
            row.closeTime = now.time;
        }
        if (sentThisRun)
            m_services.log(Format("证券(代码:%s 委托合同号:%s 委托数量:%d 委托价格:%s)委托成功", report.szCode.view(),
                                  report.szContractNo.view(), report.nOrderQty,
                                  orderpricing::OrderPriceText(report.nOrderPrice, report.szCode.view())),
                           report.szOrderGroup.view(), false);
    } else if (report.szResult == TRADE_RESULT_REFUSED) {
        // Only this order comes off: another of the leg may still work at the broker, and is followed on.
        row.onOrderQty = std::max<int>(+row.filledQty, row.onOrderQty - report.nOrderQty);
        row.orderState = row.FreeUnlessWorking();
        row.sendTime = 0;
        if (sentThisRun)
            m_services.log(Format("证券[代码:%s, 错误:%s]委托失败", report.szCode.view(), report.szErrorText.view()),
                           report.szOrderGroup.view(), true);
    }
    leg.orders.push_back(record);
    row.lastReport = report;
    leg.outcomeUnknown = leg.cutAfterCancel = false;
    leg.sentBeforeRead = false;
}

std::vector<std::size_t> StrategyPosition::TakeUpDayOrders(const std::vector<tagAns_Fun1024>& rows)
{
    std::vector<std::size_t> neverWent;
    for (std::size_t i = 0; i < m_legs.size(); ++i) {
        TLLeg& leg = m_legs[i];
        STRATEGYTLLEG& row = leg.row;
        if (trading::AwaitsItsOwnReport(row.orderState == LEG_SENT, leg.sentBeforeRead))
            continue;
        int atBroker = 0, known = 0;
        for (const tagAns_Fun1024& order : rows) {
            if (order.szCode.view() != row.code.view() || order.szOrderGroup.view() != row.orderTag.view() ||
                order.cBsType != row.side || order.szContractNo.empty() ||
                std::pair(+order.nOrderDate, +order.nOrderTime) > *m_readFromFile)
                continue;
            ++atBroker;
            const bool isKnown = std::ranges::any_of(leg.orders, [&](const TLOrderRecord& record) {
                return SameContract(record.report.szContractNo, order.szContractNo) &&
                       record.report.nDate == order.nOrderDate;
            });
            if (isKnown)
                ++known;
            else
                TakeReport(leg, ReportOfDayOrder(order, FUN_STOCK_ORDER), false);
        }
        if (row.orderState != LEG_SENT)
            continue;
        switch (trading::OutcomeOfMarkedSend(atBroker, known)) {
        case trading::MarkedSend::Unknown:
            // Sent, and neither reported nor among the account's orders (yet): not an order that did nothing.
            leg.outcomeUnknown = true;
            break;
        case trading::MarkedSend::NeverWent:
            // The account holds the leg's earlier orders, and only those: the one marked when the file was written
            // never went out. It says so until the leg's next report, and is free to be sent again.
            if (leg.sentBeforeRead) {
                leg.sentBeforeRead = false;
                leg.outcomeUnknown = true;
                leg.cutAfterCancel =
                    !leg.orders.empty() && trading::CancelledOfDay(std::span(rows), leg.orders.back().report);
                neverWent.push_back(i);
            }
            break;
        case trading::MarkedSend::Went: break;
        }
    }
    return neverWent;
}

void StrategyPosition::TakeBackUnsent(TLLeg& leg)
{
    STRATEGYTLLEG& row = leg.row;
    int working = 0;
    for (const tagAns_Fun1025& cancellable : m_cancellable)
        if (cancellable.szCode.view() == row.code.view() && cancellable.cBsType == row.side)
            working += cancellable.nOrderQty - cancellable.nDealQty;
    row.onOrderQty = row.filledQty + working;
    row.orderState = row.FreeUnlessWorking();
    row.sendTime = 0;
}

bool StrategyPosition::EndedWithItsDay(const TLOrderRecord& record) const
{
    return trading::EndedWithItsDay(record.report, m_readFromFile);
}

void StrategyPosition::EndEarlierDays()
{
    for (TLLeg& leg : m_legs)
        if (leg.row.orderState == LEG_ACCEPTED &&
            trading::EndOrdersOfEarlierDays(leg.orders, m_readFromFile, &TLOrderRecord::outstandingQty))
            TakeBackUnsent(leg);
}

void StrategyPosition::SettleCancelled(TLLeg& leg, TLOrderRecord& record, int quantity)
{
    if (leg.row.orderState != LEG_ACCEPTED || record.outstandingQty <= 0 || quantity <= 0)
        return;
    record.outstandingQty = 0;
    leg.row.onOrderQty -= quantity;
    leg.row.sendTime = 0;
}

void StrategyPosition::ApplyDeals(const std::vector<tagAns_Fun1027>& deals)
{
    const int phase = m_head.phase;
    const auto byContract = trading::ByContract(deals);
    for (TLLeg& leg : m_legs)
        if (LeftInPhase(leg.row, phase) > 0)
            TakeFill(leg.row, CountDeals(leg, byContract), phase);
    const int legs = static_cast<int>(m_legs.size());
    // A position whose legs are not known is done with nothing.
    if (legs == 0)
        return;
    const bool anyLeft = std::ranges::any_of(m_legs, [&](const TLLeg& leg) { return LeftInPhase(leg.row, phase) > 0; });
    if (phase == TL_OPENING && m_head.openedLegs >= legs && !anyLeft) {
        m_head.phase = TL_OPENED;
    } else if (phase == TL_CLOSING && m_head.closedLegs >= legs && !anyLeft) {
        const DateTime now = Clock::Now();
        m_head.phase = TL_CLOSED;
        m_head.closeDate = now.date;
        m_head.closeTime = now.time;
    }
}

StrategyPosition::LegFill StrategyPosition::CountDeals(TLLeg& leg, const trading::RowsByText<tagAns_Fun1027>& deals)
{
    const int today = Clock::Today();
    const std::string_view tag = m_head.orderTag.view();
    const STRATEGYTLLEG& row = leg.row;
    LegFill fill;
    const auto count = [&](const tagAns_Fun1027& deal) {
        fill.quantity += deal.nDealQty;
        fill.amount += static_cast<double>(deal.nDealQty) * deal.nDealPrice / kPriceScale;
        fill.fees += deal.dFee;
    };
    for (TLOrderRecord& record : leg.orders) {
        const auto ours = [&](const tagAns_Fun1027& deal) {
            return SameContract(deal.szContractNo, record.report.szContractNo) &&
                   deal.szCode.view() == row.code.view() && deal.szOrderGroup.view() == tag;
        };
        // The deals of an earlier day are only in the cache now, each of them: an order may fill in several.
        bool earlier = false;
        for (const tagAns_Fun1027& deal : m_deals) {
            if (!ours(deal) || deal.nDealDate == today || deal.nDealDate != record.report.nDate ||
                deal.cOrderCategory != CATEGORY_NORMAL)
                continue;
            record.filledQty = (earlier ? +record.filledQty : 0) + deal.nDealQty;
            record.fillPrice = deal.nDealPrice;
            record.dealSecondPrice = deal.nOrderPrice;
            record.dealCancelledValue = deal.nCancelQty;
            count(deal);
            earlier = true;
        }
        if (earlier)
            continue;
        if (EndedWithItsDay(record))
            continue;
        deals.ForEach(record.report.szContractNo.view(), [&](const tagAns_Fun1027& deal) {
            if (!ours(deal))
                return;
            if (deal.cOrderCategory == CATEGORY_NORMAL) {
                count(deal);
                const bool cached = std::ranges::any_of(m_deals, [&](const tagAns_Fun1027& held) {
                    return held.szCode.view() == deal.szCode.view() &&
                           held.szContractNo.view() == deal.szContractNo.view() &&
                           held.szDealNo.view() == deal.szDealNo.view();
                });
                if (!cached)
                    m_deals.push_back(deal);
            } else if (deal.cOrderCategory == CATEGORY_CANCEL) {
                SettleCancelled(leg, record, std::max(std::abs(deal.nDealQty), std::abs(deal.nCancelQty)));
            } else if (deal.cOrderCategory == CATEGORY_REJECTED) {
                SettleCancelled(leg, record, deal.nOrderQty);
            }
        });
    }
    return fill;
}

void StrategyPosition::TakeFill(STRATEGYTLLEG& row, const LegFill& fill, int phase)
{
    row.filledQty = fill.quantity;
    if (IsOpening(phase)) {
        row.openedQty = fill.quantity;
        row.openAmount = fill.amount;
        row.openFees = fill.fees;
        row.toOpenQty = std::max(row.targetQty - row.openedQty, 0);
        row.toCloseQty = std::max(row.openedQty - row.closedQty, 0);
        row.openAvgPrice = fill.quantity > 0 ? fill.amount / fill.quantity : 0;
        if (row.toOpenQty == 0)
            ++m_head.openedLegs;
    } else {
        row.closedQty = fill.quantity;
        row.closeAmount = fill.amount;
        row.closeFees = fill.fees;
        row.toCloseQty = std::max(row.openedQty - row.closedQty, 0);
        row.closeAvgPrice = fill.quantity > 0 ? fill.amount / fill.quantity : 0;
        if (row.toCloseQty == 0)
            ++m_head.closedLegs;
    }
}

void StrategyPosition::ApplyCancellable(const std::vector<tagAns_Fun1025>& rows)
{
    m_cancellable.clear();
    for (const TLLeg& leg : m_legs)
        for (const TLOrderRecord& record : leg.orders)
            for (const tagAns_Fun1025& row : EndedWithItsDay(record) ? std::span<const tagAns_Fun1025>() : rows) {
                const bool ours = SameContract(row.szContractNo, record.report.szContractNo) &&
                                  row.szCode.view() == leg.row.code.view() && row.cMarket == record.report.cMarket;
                const bool held = std::ranges::any_of(m_cancellable, [&](const tagAns_Fun1025& kept) {
                    return kept.szContractNo.view() == row.szContractNo.view();
                });
                if (ours && !held) {
                    tagAns_Fun1025 kept = row;
                    kept.szOrderGroup = m_head.orderTag;
                    m_cancellable.push_back(kept);
                }
            }
}

void StrategyPosition::ApplyTodayOrders(const std::vector<tagAns_Fun1024>& rows)
{
    const int today = Clock::Today();
    for (TLLeg& leg : m_legs)
        for (TLOrderRecord& record : leg.orders)
            for (const tagAns_Fun1024& row : EndedWithItsDay(record) ? std::span<const tagAns_Fun1024>() : rows) {
                if (!SameContract(row.szContractNo, record.report.szContractNo) ||
                    row.szCode.view() != leg.row.code.view() || row.cMarket != record.report.cMarket)
                    continue;
                const auto held = std::ranges::find_if(m_todayOrders, [&](const tagAns_Fun1024& kept) {
                    return kept.szCode.view() == row.szCode.view() &&
                           kept.szContractNo.view() == row.szContractNo.view();
                });
                if (held == m_todayOrders.end())
                    m_todayOrders.push_back(row);
                else if (held->nOrderDate == today)
                    *held = row;
                if (row.cOrderCategory == CATEGORY_CANCEL)
                    SettleCancelled(leg, record, std::abs(row.nCancelQty));
                else if (row.cOrderCategory == CATEGORY_REJECTED)
                    SettleCancelled(leg, record, std::abs(row.nOrderQty));
            }
}

void StrategyPosition::ApplyPositions(const std::vector<tagAns_Fun1023_1>& rows)
{
    for (TLLeg& leg : m_legs) {
        leg.row.holdingQty = 0;
        leg.row.holdingValue = 0;
        const auto found = std::ranges::find_if(
            rows, [&](const tagAns_Fun1023_1& position) { return position.szCode.view() == leg.row.code.view(); });
        if (found != rows.end()) {
            leg.row.holdingQty = found->nHoldQty;
            leg.row.holdingValue = found->dMarketValue;
        }
    }
}

bool StrategyPosition::HeldOver(const STRATEGYTLLEG& row) const
{
    // Ordered by this close, all of it done, and more held than it ordered: shares bought today wait for tomorrow.
    return row.orderTag.view() == m_head.orderTag.view() && row.orderState == LEG_FREE &&
           row.closedQty >= row.orderQty && row.toCloseQty > 0;
}

void StrategyPosition::UpdateLegStatus()
{
    const int today = Clock::Today();
    const int phase = m_head.phase;
    const bool opening = IsOpening(phase);
    const FEERATEALLDATA rates = m_services.feeRates();
    for (TLLeg& leg : m_legs) {
        STRATEGYTLLEG& row = leg.row;
        const double price = m_services.lastPrice(row);
        // A leg closed whole is what its deals gave, whatever the price is now.
        const bool closedWhole = !opening && row.openedQty > 0 && row.closedQty >= row.openedQty;
        if (!(price > 0) && !closedWhole) {
            row.marketValue = row.fees = row.profit = 0;
            continue;
        }
        row.marketValue = closedWhole ? 0 : price * (row.openedQty - row.closedQty);
        // Its fees are those that the broker charged, where its deals told them; else estimated at what it closed at.
        const double feePrice = closedWhole ? row.closeAmount / row.closedQty : price;
        row.fees = closedWhole && row.openFees > 0 ? row.openFees + row.closeFees
                                                   : CalcLegFee(row, feePrice, phase, today, rates);
        const std::string_view kind = GetTradeKindText(row.side, row.creditKind);
        const std::string_view done = opening ? "开仓完成" : "平仓完成";
        const std::string_view going = opening ? "正在开仓-" : "正在平仓-";
        const bool nothingLeft = LeftInPhase(row, phase) <= 0;
        // The opening's reports say nothing of the close: a leg that opened nothing has nothing to close.
        const bool reportOfPhase = row.lastReport.szOrderGroup.view() == row.orderTag.view();
        if (opening && row.targetQty <= 0)
            row.status = done;
        else if (leg.outcomeUnknown)
            row.status = leg.cutAfterCancel ? trading::kChaseCutShort : kOutcomeUnknown;
        else if (!opening && HeldOver(row))
            row.status = trading::HeldOverText(row.toCloseQty, m_head.closeDate, today);
        else if (reportOfPhase && row.lastReport.szResult == TRADE_RESULT_REFUSED)
            row.status = RefusedStatus(row, opening);
        else if (reportOfPhase ? row.lastReport.szResult != TRADE_RESULT_OK : !nothingLeft)
            row.status = going;
        else if (nothingLeft) {
            row.status = done;
            if (opening)
                row.toCloseQty = row.openedQty;
        } else
            row.status = Format("%s%s", going, kind);
        if (opening)
            row.openAvgPrice = row.openedQty > 0 ? row.openAmount / row.openedQty : 0;
        else
            row.closeAvgPrice = row.closedQty > 0 ? row.closeAmount / row.closedQty : 0;
        // A long position gains with the price; closing it is the sale.
        const bool gainsWithPrice = (opening ? SIDE_BUY : SIDE_SELL) == row.side;
        row.profit = gainsWithPrice ? row.marketValue + row.closeAmount - row.openAmount - row.fees
                                    : row.openAmount - row.marketValue - row.closeAmount - row.fees;
        if (row.filledQty == row.onOrderQty && row.orderState == LEG_ACCEPTED)
            row.orderState = LEG_FREE;
    }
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

BrokerAnswers ReadBrokerAnswers(const StrategyAccounts& accounts)
{
    const auto queries = accounts.CurQueries();
    // Without an account, nothing is known of the orders.
    if (!queries)
        return {.answered = false};
    // The order reports are read at once; the lists are asked again, which the manager keeps to one request each
    // while an answer is on its way.
    for (const auto& [function, sub] : {std::pair{FUN_EXCHANGE_ORDER_INFO, 0},
                                        {FUN_TODAY_ORDERS, 0},
                                        {FUN_CANCELLABLE_ORDERS, 0},
                                        {FUN_TODAY_DEALS, 0},
                                        {FUN_FUNDS_AND_POSITIONS, SUB_POSITIONS}})
        queries->SendRequest(function, sub);
    return {.reports = queries->Rows<struExchangeOrderInfo>(),
            .deals = queries->Rows<tagAns_Fun1027>(),
            .cancellable = queries->Rows<tagAns_Fun1025>(),
            .orders = queries->Rows<tagAns_Fun1024>(),
            .holdings = queries->Rows<tagAns_Fun1023_1>(),
            .answered = queries->Answered(FUN_TODAY_ORDERS) && queries->Answered(FUN_TODAY_DEALS)};
}

}  // namespace tt::strategy
