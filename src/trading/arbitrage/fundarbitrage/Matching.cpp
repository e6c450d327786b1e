// How a position reconciles its legs with what the account reports: order reports, deals, orders, cancellable
// orders and holdings, and the hand-over of working orders to chasing.

#include "base/Format.h"
#include "trading/arbitrage/fundarbitrage/Position.h"
#include "trading/core/api/AccountKinds.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/LockedCopy.h"
#include "trading/core/api/TradeValues.h"
#include "trading/orderpricing/api/OrderPrice.h"

#include <bit>

namespace tt::trading::fundarbitrage {
namespace {

// Keeps the counters and status of each leg in line with what its account answers. Reports become
// entries of a leg through TakeReport, fed by MatchOrderReports and TakeUpDayOrders;
// RefreshAccountData then reads deals, orders and cancellable rows against those entries by
// contract number. The steps share pendingQty, filled and reportState: sending raises pendingQty,
// rejections and cancels lower it, and once it equals filled the leg is free again. Deals and
// orders are kept from one refresh to the next, while holdings and cancellable rows are rebuilt.
// From AddPendingQty on, the methods take m_mutex themselves.
constexpr int kMostChases = 3;
// Both cancel categories end an order but carry the quantity in different fields: kCancelRecord
// rows are read by nCancelQty, kCancelMark2 rows by nOrderQty.
constexpr char kDealFill = CATEGORY_NORMAL, kCancelRecord = CATEGORY_CANCEL, kCancelMark2 = CATEGORY_REJECTED;

// A text shorter than count is compared whole, so "51005" and "510050" differ at a count of 6,
// while two codes that differ only after the sixth character match.
bool SameFirst(std::string_view a, std::string_view b, std::size_t count)
{
    return a.substr(0, count) == b.substr(0, count);
}

/// The codes under which an account reports a leg's orders. A creation or redemption goes under the creation code,
/// but some brokers report it, and always its fund shares, under the ETF's own code.
std::array<std::string_view, 2> KeysOf(const TLLEG& leg)
{
    const std::string_view own = leg.MatchKey();
    // Most legs' own key is their code, and is not measured again.
    if (own.data() == leg.code.data())
        return {own, std::string_view()};
    const std::string_view code = leg.code.view();
    return {own, own != code ? code : std::string_view()};
}

/// Whether a row's code is one of a leg's keys, compared on their first characters.
bool IsKeyOf(const std::array<std::string_view, 2>& keys, std::string_view code, std::size_t compared)
{
    return std::ranges::any_of(keys,
                               [&](std::string_view key) { return !key.empty() && SameFirst(code, key, compared); });
}

/// Whether a leg has an entry reported at or after a moment (date, time).
bool HasEntrySince(const Leg& leg, int date, int time)
{
    return std::ranges::any_of(leg.entries, [&](const TLLEGORDER& entry) {
        // Pairs compare the date first and the time only on equal dates. The unary plus copies the
        // fields into plain ints.
        return std::pair<int, int>(+entry.report.nDate, +entry.report.nTime) >= std::pair(date, time);
    });
}

}  // namespace

// The ETF leg and the other legs trade in different steps, and the direction decides the order.
// With a premium the other legs trade in STATE_STEP1 and the ETF leg in the two steps after it;
// otherwise the ETF leg trades in the first two and the others in STATE_STEP3. A finished position
// takes in data for every leg, and any other state for none.
bool EtfPosition::IsLegInStep(const TLLEG& leg) const
{
    const int state = m_head.state;
    if (state == STATE_FINISHED)
        return true;
    if (m_head.IsPremium())
        return leg.IsEtf() ? state == STATE_STEP2 || state == STATE_STEP3 : state == STATE_STEP1;
    return leg.IsEtf() ? state == STATE_STEP1 || state == STATE_STEP2 : state == STATE_STEP3;
}

// An entry counts towards a leg only when its side fits the leg's last step: creations and
// redemptions with lastStep 1, other sides with 0 or 2. Fills of an ETF leg's creation are thus
// not added to those of its purchase or sale.
bool EtfPosition::IsOwnOrderKind(const TLLEG& leg, const TLLEGORDER& entry) const
{
    const char side = entry.report.cDirection;
    if (side == SIDE_ETF_CREATE || side == SIDE_ETF_REDEEM)
        return leg.lastStep == 1;
    return leg.lastStep == 0 || leg.lastStep == 2;
}

// The same cancel can turn up among the deals and again among the orders, and in every later
// refresh. The entry's accepted quantity serves as the guard: the first sighting sets it to 0, and
// later ones return early, so pendingQty is lowered once per order.
void EtfPosition::OnOrderCancelled(Leg& leg, std::size_t entry, int quantity)
{
    TLLEG& record = leg.record;
    TLLEGORDER& order = leg.entries[entry];
    if (record.reportState != REPORT_RECEIVED || order.accepted <= 0 || quantity <= 0)
        return;
    order.accepted = 0;
    record.pendingQty -= quantity;
    record.pendingSince = 0;
}

// Linear probing: returns the slot that holds the text, or the free slot where it belongs. The
// mask works only for a table size that is a power of two, and the loop ends only because Add
// leaves at least half of the slots free. The table must not be empty.
std::size_t EtfPosition::PlacesByText::SlotOf(std::string_view text) const
{
    const std::size_t mask = m_groups.size() - 1;
    const std::size_t hash = std::hash<std::string_view>{}(text);
    std::size_t slot = hash & mask;
    while (m_groups[slot].first != kNone && m_groups[slot].text != text)
        slot = (slot + 1) & mask;
    return slot;
}

std::size_t EtfPosition::PlacesByText::FirstOf(std::string_view text) const
{
    return m_groups.empty() ? kNone : m_groups[SlotOf(text)].first;
}

// Must be called once per row and in row order, because the place given to a text is simply the
// count of calls before it and is used as the row's index.
void EtfPosition::PlacesByText::Add(std::string_view text)
{
    if (2 * (m_used + 1) > m_groups.size()) {
        // Grows before the table is more than half full. The first call makes 16 slots; with 8
        // texts stored the next call finds 18 > 16 and makes 32. The groups are placed anew, but
        // m_next stays as it is, since it links rows and not slots.
        std::vector<Group> groups =
            std::exchange(m_groups, std::vector<Group>(std::bit_ceil(std::max<std::size_t>(16, 4 * m_used))));
        for (Group& group : groups)
            if (group.first != kNone)
                m_groups[SlotOf(group.text)] = std::move(group);
    }
    const std::size_t place = m_next.size();
    m_next.push_back(kNone);
    Group& group = m_groups[SlotOf(text)];
    if (group.first == kNone) {
        group = {std::string(text), place, place};
        ++m_used;
    } else {
        // Links the previous last row to the new one. For a contract at rows 0, 3 and 5 the group
        // holds first 0 and last 5, and m_next leads 0 to 3, 3 to 5 and 5 to kNone.
        m_next[std::exchange(group.last, place)] = place;
    }
}

// Indexes only the rows added since the last call. This holds as long as kept rows are appended
// and never removed or reordered, and an overwritten row keeps its contract number.
void EtfPosition::IndexKeptRows()
{
    for (; m_kept.deals < m_rows.deals.size(); ++m_kept.deals)
        m_kept.dealsByContract.Add(m_rows.deals[m_kept.deals].szContractNo.view());
    for (; m_kept.orders < m_rows.orders.size(); ++m_kept.orders)
        m_kept.ordersByContract.Add(m_rows.orders[m_kept.orders].szContractNo.view());
}

void EtfPosition::RefreshAccountData(StockAccountRows& rows)
{
    m_rows.holdings.clear();
    m_rows.cancellable.clear();
    // Outside these states the indexes stay empty and only the holdings are taken, but the legs
    // are still settled below.
    const bool trades = m_head.state > STATE_NEW && m_head.state <= STATE_FINISHED;
    // Each answer is indexed once, and so is what the position keeps: no row is looked for in a scan of all rows.
    // The kept lists grow only by rows of `rows`, whose texts the keys then point to.
    const auto deals = trades ? ByContract(rows.deals) : RowsByText<tagAns_Fun1027>();
    const auto orders = trades ? ByContract(rows.orders) : RowsByText<tagAns_Fun1024>();
    const auto cancellable = trades ? ByContract(rows.cancellable) : RowsByText<tagAns_Fun1025>();
    const RowsByText<tagAns_Fun1023_1> holdings(rows.holdings,
                                                [](const tagAns_Fun1023_1& row) { return row.szCode.view(); });
    IndexKeptRows();
    // One flag per cancellable row, shared by all legs, so that a row matching several entries or
    // legs is kept once.
    std::vector<bool> keptWorking(rows.cancellable.size());
    for (Leg& leg : m_legs) {
        TakeHolding(leg.record, holdings.First(leg.record.code.view()));
        if (!trades || leg.entries.empty() || !IsLegInStep(leg.record))
            continue;
        const MatchKeys keys = KeysOf(leg.record);
        // CountDeals starts from zero and takes today's fills from the answer alone. An empty
        // answer would therefore wipe out fills already counted, so the former figures stay.
        if (leg.record.remaining >= 1 && !deals.empty())
            CountDeals(leg, keys, deals);
        TakeOrders(leg, keys, orders);
        KeepWorkingOrders(leg, cancellable, rows.cancellable, keptWorking);
    }
    // Needs the fills and the cancels of the loop above: it compares filled with pendingQty, and
    // both may have just changed.
    SettleLegs();
    ListEtfOrders();
}

// Clears the figures first, so a security that is missing from the account's answer reads as not
// held instead of keeping its last quantity.
void EtfPosition::TakeHolding(TLLEG& record, const tagAns_Fun1023_1* holding)
{
    record.available = record.held = record.sellable = 0;
    record.holdingValue = 0;
    if (!holding)
        return;
    // For each quantity the ll field is used when it is above zero, and the n field otherwise.
    record.held = static_cast<double>(holding->llHoldQty > 0 ? holding->llHoldQty : holding->nHoldQty);
    record.available =
        static_cast<double>(holding->llCreatableQty > 0 ? holding->llCreatableQty : holding->nCreatableQty);
    record.sellable = static_cast<double>(holding->llAvailQty > 0 ? holding->llAvailQty : holding->nAvailQty);
    record.holdingValue = holding->llShareBalance;
    m_rows.holdings.push_back(*holding);
}

// Recounts the leg's fills from its entries. Entries of an earlier day are filled from the kept
// deals, the others from this answer, which also adds its new deals to the kept ones. With a
// target of 1000 and deals of 300 at 10.00 and 200 at 10.50, filled is 500, remaining 500,
// fillRatio 0.5, the amount 5100 and the average price 10.20.
void EtfPosition::CountDeals(Leg& leg, const MatchKeys& keys, const RowsByText<tagAns_Fun1027>& deals)
{
    TLLEG& record = leg.record;
    const bool ownTag = record.orderTag.view() == m_head.orderTag.view();
    int filled = 0, second = 0;
    double amount = 0;
    for (std::size_t e = 0; e < leg.entries.size(); ++e) {
        TLLEGORDER& entry = leg.entries[e];
        // A leg whose tag differs from the position's own gets no fills counted here and ends with
        // filled 0.
        if (!ownTag || !IsOwnOrderKind(record, entry))
            continue;
        const std::string_view contract = entry.report.szContractNo.view();
        bool counted = false;
        m_kept.dealsByContract.ForEach(contract, [&](std::size_t index) {
            const tagAns_Fun1027& deal = m_rows.deals[index];
            // Today's kept deals are passed over because the answer below brings them again and
            // they would count twice. The date must equal the entry's, which keeps apart equal
            // contract numbers of different days.
            if (deal.nDealDate == m_today || deal.nDealDate != entry.report.nDate ||
                !IsKeyOf(keys, deal.szCode.view(), 6))
                return;
            counted = true;
            if (deal.cOrderCategory == kDealFill) {
                std::string result(entry.report.szResult.view());
                // The mark replaces the first character of the result, so an empty result needs
                // one character before it can be overwritten.
                if (result.empty())
                    result = std::string(1, RESULT_MARK_OK);
                result[0] = RESULT_MARK_OK;
                entry.report.szResult = result;
                filled += deal.nDealQty;
                amount += static_cast<double>(deal.nDealQty) * deal.nDealPrice / kPriceScale;
            }
        });
        // An entry served from the kept deals must not be counted from the answer as well, and an
        // order that ended with its day gets nothing more from today's rows.
        if (counted || EndedWithItsDay(entry))
            continue;
        // The kept deals of the contract as they stood, and those that this answer adds after them.
        const std::size_t keptFirst = m_kept.dealsByContract.FirstOf(contract);
        deals.ForEach(contract, [&](const tagAns_Fun1027& deal) {
            if (!IsKeyOf(keys, deal.szCode.view(), 6))
                return;
            if (deal.cOrderCategory == kDealFill) {
                filled += deal.nDealQty;
                second += deal.nOrderQty;
                amount += static_cast<double>(deal.nDealQty) * deal.nDealPrice / kPriceScale;
            } else if (deal.cOrderCategory == kCancelRecord) {
                // Cancels may be listed with a negative quantity, and OnOrderCancelled ignores
                // anything not above zero, hence the absolute value.
                OnOrderCancelled(leg, e, std::abs(deal.nCancelQty));
            } else if (deal.cOrderCategory == kCancelMark2) {
                OnOrderCancelled(leg, e, std::abs(deal.nOrderQty));
            }
            // The kept rows of the contract are few: a deal is known when one has its code and number.
            const bool known = m_kept.dealsByContract.FirstFrom(keptFirst, [&](std::size_t index) {
                const tagAns_Fun1027& keptDeal = m_rows.deals[index];
                return keptDeal.szDealNo.view() == deal.szDealNo.view() && keptDeal.szCode.view() == deal.szCode.view();
            }) != PlacesByText::kNone;
            if (!known) {
                m_rows.deals.push_back(deal);
                ++m_kept.revision;
                // Indexed at once, so that the places in the index keep matching the rows. Adding
                // here is possible because the loop runs over the answer's index and not over the
                // kept one.
                IndexKeptRows();
            }
        });
    }
    record.filled = filled;
    record.secondQty = second;
    // Falls below zero when more was filled than the target, which is why completion is tested as
    // remaining < 1 and not as 0.
    record.remaining = record.target - filled;
    record.fillRatio = record.target > 0 ? static_cast<double>(filled) / record.target : 1.0;
    // Only a purchase or sale has an amount and an average price; for other sides the former
    // values stay.
    if (record.side == SIDE_BUY || record.side == SIDE_SELL) {
        record.filledAmount = amount;
        record.averagePrice = filled >= 1 ? amount / filled : 0;
    }
}

// Counts orders, not deals: an order filled in two parts of 300 and 200 counts once, and one that
// was only cancelled does not count.
int EtfPosition::FilledOrders(const Leg& leg) const
{
    const auto keys = KeysOf(leg.record);
    const auto filled = [&](const TLLEGORDER& entry) {
        return std::ranges::any_of(m_rows.deals, [&](const tagAns_Fun1027& deal) {
            return deal.cOrderCategory == kDealFill && deal.nDealQty > 0 &&
                   deal.szContractNo.view() == entry.report.szContractNo.view() && IsKeyOf(keys, deal.szCode.view(), 6);
        });
    };
    return static_cast<int>(std::ranges::count_if(
        leg.entries, [&](const TLLEGORDER& entry) { return IsOwnOrderKind(leg.record, entry) && filled(entry); }));
}

// Brings the kept orders up to date for the leg's entries and takes cancels off the pending
// quantity. Codes are compared here on 7 characters, where deals use 6.
void EtfPosition::TakeOrders(Leg& leg, const MatchKeys& keys, const RowsByText<tagAns_Fun1024>& orders)
{
    TLLEG& record = leg.record;
    for (std::size_t e = 0; e < leg.entries.size(); ++e) {
        const TLLEGORDER& entry = leg.entries[e];
        if (EndedWithItsDay(entry))
            continue;
        const std::string_view contract = entry.report.szContractNo.view();
        // Looked up once for the entry, and again once an order of the contract is added.
        std::size_t keptFirst = m_kept.ordersByContract.FirstOf(contract);
        orders.ForEach(contract, [&](const tagAns_Fun1024& order) {
            const std::string_view code = order.szCode.view();
            if (!IsKeyOf(keys, code, 7))
                return;
            const std::size_t kept = m_kept.ordersByContract.FirstFrom(
                keptFirst, [&](std::size_t at) { return m_rows.orders[at].szCode.view() == code; });
            if (kept == PlacesByText::kNone) {
                m_rows.orders.push_back(order);
                ++m_kept.revision;
                IndexKeptRows();
                keptFirst = m_kept.ordersByContract.FirstOf(contract);
            } else if (tagAns_Fun1024& row = m_rows.orders[kept];
                       row.nOrderDate == m_today && !std::ranges::equal(BytesOf(row), BytesOf(order))) {
                // Only a row of today that really differs is overwritten, so the revision stands
                // still while nothing changes and rows of earlier days stay as they were. The
                // contract number is the same, so the index remains valid.
                row = order;
                ++m_kept.revision;
            }
            if (order.cOrderCategory == kCancelRecord)
                OnOrderCancelled(leg, e, std::abs(order.nCancelQty));
            else if (order.cOrderCategory == kCancelMark2)
                OnOrderCancelled(leg, e, std::abs(order.nOrderQty));
            // Only the cancel of the newest entry moves the status on. An older order of the leg
            // shows its cancel in every refresh, and must not mark a leg as cancelled while a
            // later order is out.
            if (order.cOrderCategory == kCancelRecord && e + 1 == leg.entries.size()) {
                m_chased.erase(std::string(order.szContractNo.view()));
                if (record.status == LEG_CANCELLING)
                    record.status = LEG_CANCELLED;
                else if (record.status == LEG_CANCEL_THEN_CHASE)
                    record.status = LEG_CHASING;
            }
        });
    }
}

// `cancellable` must be an index over the very rows in `rows`, as a row's number is worked out
// from its address.
void EtfPosition::KeepWorkingOrders(const Leg& leg, const RowsByText<tagAns_Fun1025>& cancellable,
                                    std::span<const tagAns_Fun1025> rows, std::vector<bool>& kept)
{
    const std::string_view creationCode = m_head.creationCode.view();
    for (const TLLEGORDER& entry : leg.entries) {
        if (EndedWithItsDay(entry))
            continue;
        const std::string_view code = entry.report.szCode.view();
        cancellable.ForEach(entry.report.szContractNo.view(), [&](const tagAns_Fun1025& row) {
            // Besides the entry's own code, a row under the position's creation code is accepted,
            // compared on 7 characters.
            if (row.szCode.view() != code && !SameFirst(row.szCode.view(), creationCode, 7))
                return;
            if (const auto at = static_cast<std::size_t>(&row - rows.data()); !kept[at]) {
                kept[at] = true;
                m_rows.cancellable.push_back(row);
            }
        });
    }
}

void EtfPosition::SettleLegs()
{
    for (Leg& leg : m_legs) {
        TLLEG& record = leg.record;
        // Nothing is outstanding once everything still pending has been filled. For example, an
        // order of 500 with 300 filled and 200 cancelled has its pendingQty lowered to 300, which
        // equals filled, and the leg is free for a new order.
        if (record.filled == record.pendingQty && record.reportState == REPORT_RECEIVED)
            record.reportState = REPORT_NONE;
        if (record.remaining < 1 && record.status != LEG_COMPLETE) {
            record.fillRatio = 1.0;
            record.status = LEG_COMPLETE;
        }
        // Comes last because it looks at the reportState set above.
        ShowIfCancelled(leg);
    }
}

// Looks at the newest entry alone, through the kept orders of its contract; a leg without entries
// has nothing cancelled.
bool EtfPosition::LastOrderCancelled(const Leg& leg) const
{
    if (leg.entries.empty())
        return false;
    const std::size_t cancel =
        m_kept.ordersByContract.First(leg.entries.back().report.szContractNo.view(), [&](std::size_t at) {
            const char category = m_rows.orders[at].cOrderCategory;
            return category == kCancelRecord || category == kCancelMark2;
        });
    return cancel != PlacesByText::kNone;
}

void EtfPosition::ShowIfCancelled(Leg& leg)
{
    TLLEG& record = leg.record;
    // Nothing of it works any more and its last order was cancelled (a chase cut short by the end of the program
    // among them): it reads so, not as buying.
    const bool working = record.status == LEG_ORDERING || record.status == LEG_CHASING;
    if (!working || record.reportState != REPORT_NONE || record.remaining < 1 || !IsLegInStep(record) ||
        !LastOrderCancelled(leg))
        return;
    record.status = LEG_CANCELLED;
    // The exchange clears the mark, so the message about the cut-short chase is written once.
    if (std::exchange(leg.chaseCutShort, false))
        record.orderInfo = kChaseCutShort;
}

void EtfPosition::ListEtfOrders()
{
    m_rows.etfOrders.clear();
    if (m_legs.empty())
        return;
    // The ETF leg must be the last of m_legs; AutoChase leaves out the last leg by the same rule.
    const TLLEG& etf = m_legs.back().record;
    const std::string_view code = etf.code.view(), creationCode = etf.creationCode.view();
    for (const tagAns_Fun1024& order : m_rows.orders)
        if (order.szCode.view() == code || SameFirst(order.szCode.view(), creationCode, 7))
            m_rows.etfOrders.push_back(order);
}

// Hands each new report to the leg it belongs to. It can be called again with the same reports,
// since those already among the entries are skipped.
void EtfPosition::MatchOrderReports(std::vector<struExchangeOrderInfo>& reports, std::vector<LogLine>& log)
{
    const RowsByText<struExchangeOrderInfo> byCode(
        reports, [](const struExchangeOrderInfo& report) { return report.szCode.view(); });
    for (Leg& leg : m_legs) {
        TLLEG& record = leg.record;
        const std::string_view tag = record.orderTag.view();
        for (const std::string_view key : KeysOf(record)) {
            if (key.empty())
                continue;
            byCode.ForEach(key, [&](const struExchangeOrderInfo& report) {
                // Code and side alone could also fit an order of another position, so the first 12
                // characters of the order group must match the leg's tag. A report without a
                // result is not taken yet.
                if (report.cDirection != record.side || report.szResult.empty() ||
                    !SameFirst(report.szOrderGroup.view(), tag, 12))
                    return;
                // All four fields must agree, so a second report on the same contract with another
                // result or time becomes an entry of its own.
                const bool known = std::ranges::any_of(leg.entries, [&](const TLLEGORDER& entry) {
                    return entry.report.szContractNo.view() == report.szContractNo.view() &&
                           entry.report.szResult.view() == report.szResult.view() &&
                           entry.report.nTime == report.nTime && entry.report.nDate == report.nDate;
                });
                if (known)
                    return;
                TakeReport(leg, report, log, true);
            });
        }
    }
}

// Adds an entry for one report and moves the leg from awaiting to received. An accepted order
// leaves pendingQty alone, as it was raised at sending; a rejected one lowers it, but not below
// filled. With pendingQty 1000 and filled 300, a rejected 400 leaves 600 and a rejected 800 leaves
// 300.
void EtfPosition::TakeReport(Leg& leg, const struExchangeOrderInfo& report, std::vector<LogLine>& log, bool sentThisRun)
{
    TLLEG& record = leg.record;
    record.reportState = REPORT_RECEIVED;
    leg.sentBeforeRead = false;
    TLLEGORDER entry{.report = report};
    const bool accepted = report.szResult.view() == TRADE_RESULT_OK;
    if (accepted) {
        entry.accepted = report.nOrderQty;
    } else {
        // Only this order comes off: another of the leg may still work at the broker.
        record.pendingQty = std::max<int>(+record.filled, record.pendingQty - report.nOrderQty);
        record.pendingSince = 0;
    }
    // Any report, a rejection included, ends the chasing or re-ordering status, since the new
    // order has now been answered.
    if (record.status == LEG_CHASING || record.status == LEG_REORDERING)
        record.status = LEG_ORDERING;
    leg.entries.push_back(entry);
    // The capacity below moves in steps of 20 and stays above the count: 19 entries give 20, and
    // 20 entries give 40. It never shrinks.
    record.entryCount = static_cast<std::int32_t>(leg.entries.size());
    // The records are packed: their numbers are copied out, as std::max takes references.
    record.entryCapacity = std::max(int{record.entryCapacity}, (record.entryCount / 20 + 1) * 20);
    record.lastReport = report;
    record.orderInfo = accepted ? std::string_view("委托成功") : report.szErrorText.view();
    // Orders taken up from the account's day list update the leg but write no log line.
    if (!sentThisRun)
        return;
    const std::string tag(report.szOrderGroup.view());
    if (accepted) {
        log.push_back(
            {LogKind::Info,
             Format("证券(代码:%s 委托合同号:%s 委托数量:%d 委托价格:%s)委托成功", report.szCode, report.szContractNo,
                    report.nOrderQty, orderpricing::OrderPriceText(report.nOrderPrice, report.szCode.view())),
             tag});
    } else {
        log.push_back(
            {LogKind::Failure, Format("证券[代码:%s, 错误:%s]委托失败", report.szCode, report.szErrorText), tag});
    }
}

// Compares a leg marked as sent with the account's own orders and takes up those it has no entry
// for. Returns the indexes in m_legs of the legs whose awaited order never went out.
// m_storedBefore must hold a moment by the time an order is compared.
std::vector<std::size_t> EtfPosition::TakeUpDayOrders(std::span<const tagAns_Fun1024> orders, std::vector<LogLine>& log)
{
    const RowsByText<tagAns_Fun1024> byCode(orders, [](const tagAns_Fun1024& order) { return order.szCode.view(); });
    std::vector<std::size_t> neverWent;
    for (std::size_t i = 0; i < m_legs.size(); ++i) {
        Leg& leg = m_legs[i];
        TLLEG& record = leg.record;
        if (!IsLegInStep(record) || record.status != LEG_ORDERING || record.sendDate <= 0)
            continue;
        // Read before the loop below, because TakeReport sets the state to received and would hide
        // that the leg was waiting.
        const bool awaited = record.reportState == REPORT_AWAITED;
        if (AwaitsItsOwnReport(awaited, leg.sentBeforeRead))
            continue;
        int atBroker = 0, known = 0;
        for (const std::string_view key : KeysOf(record)) {
            if (key.empty())
                continue;
            byCode.ForEach(key, [&](const tagAns_Fun1024& order) {
                // Besides code, tag and side, the order needs a contract number and must not be
                // later than m_storedBefore.
                if (!SameFirst(order.szOrderGroup.view(), record.orderTag.view(), 12) || order.cBsType != record.side ||
                    order.szContractNo.empty() || std::pair(+order.nOrderDate, +order.nOrderTime) > *m_storedBefore)
                    return;
                // Both counts feed the outcome: with two matching orders, one already an entry and
                // one taken up now, atBroker is 2 and known is 1.
                ++atBroker;
                const bool isKnown = std::ranges::any_of(leg.entries, [&](const TLLEGORDER& entry) {
                    return entry.report.szContractNo.view() == order.szContractNo.view() &&
                           entry.report.nDate == order.nOrderDate;
                });
                if (isKnown)
                    ++known;
                else
                    TakeReport(leg, ReportOfDayOrder(order, FUN_STOCK_ORDER), log, false);
            });
        }
        switch (OutcomeOfMarkedSend(atBroker, known)) {
        case MarkedSend::Unknown:
            // Sent, and neither reported nor among the account's orders (yet): not an order that did nothing.
            if (!HasEntrySince(leg, record.sendDate, record.sendTime))
                record.orderInfo = kOutcomeUnknown;
            break;
        case MarkedSend::NeverWent:
            // The account holds the leg's earlier orders, and only those: the one it awaited when the files were
            // written never went out. It says so until the leg's next report, and may be ordered again.
            if (awaited && leg.sentBeforeRead) {
                // Only the mark is cleared here; reportState and pendingQty stay as they are, and
                // the caller learns of the leg through the returned index.
                leg.sentBeforeRead = false;
                record.orderInfo = kOutcomeUnknown;
                neverWent.push_back(i);
            }
            break;
        case MarkedSend::Went: break;
        }
    }
    return neverWent;
}

// An entry has ended when either test says so: the one against the moment m_storedBefore, or the
// one by account type and today's date. The namespace is written out because this method's name
// hides the free functions.
bool EtfPosition::EndedWithItsDay(const TLLEGORDER& entry) const
{
    return trading::EndedWithItsDay(entry.report, m_storedBefore) ||
           trading::EndedWithItsDay(m_head.account.nAcctType, entry.report.nDate, m_today);
}

// Only legs whose report has come are looked at; a leg still awaiting one keeps its pending
// quantity.
void EtfPosition::EndEarlierDays()
{
    const auto ended = [this](const TLLEGORDER& entry) { return EndedWithItsDay(entry); };
    for (Leg& leg : m_legs)
        if (leg.record.reportState == REPORT_RECEIVED &&
            trading::EndOrdersOfEarlierDays(leg.entries, ended, &TLLEGORDER::accepted))
            TakeBackUnsent(leg);
}

// Rebuilds pendingQty from what still works instead of subtracting. With filled 300 and a
// cancellable row of 500 ordered, 100 dealt and none cancelled, 400 still work and pendingQty
// becomes 700. It relies on the cancellable rows being those of the current refresh.
void EtfPosition::TakeBackUnsent(Leg& leg)
{
    TLLEG& record = leg.record;
    int working = 0;
    // Going through the rows, and not the entries, counts a row once even if several entries carry
    // its contract number.
    for (const tagAns_Fun1025& row : m_rows.cancellable)
        if (std::ranges::any_of(leg.entries, [&](const TLLEGORDER& entry) {
                return !EndedWithItsDay(entry) && entry.report.szContractNo.view() == row.szContractNo.view();
            }))
            working += std::max(row.nOrderQty - row.nDealQty - row.nCancelQty, 0);
    record.pendingQty = record.filled + working;
    record.reportState = record.FreeUnlessWorking();
    record.pendingSince = 0;
    ShowIfCancelled(leg);
}

// Builds the cancel entry with the leg's price mode and offset. A leg without a tag of its own
// falls back to the position's tag.
KCDINFO EtfPosition::CancelOf(const tagAns_Fun1025& row, const TLLEG& leg) const
{
    KCDINFO entry =
        CancelEntryOf(row, m_head.account, leg.orderTag.view().empty() ? m_head.orderTag.view() : leg.orderTag.view());
    entry.nPriceMode = leg.priceMode;
    entry.nPriceOffset = leg.priceOffset;
    return entry;
}

// Returns the cancels for orders due to be chased; sending them is left to the caller. `now`
// counts seconds, so with an interval of 30 a round at 36000 is followed by the next at 36030 at
// the earliest.
std::vector<KCDINFO> EtfPosition::AutoChase(int now)
{
    std::vector<KCDINFO> chases;
    // Seconds since midnight: a difference of hhmmss numbers jumps by 40 at every minute.
    if (m_rows.cancellable.empty() || now - m_lastChase < m_head.chaseInterval)
        return chases;
    // Set even when the round finds nothing to chase, so the interval runs between rounds and not
    // between chases.
    m_lastChase = now;
    for (std::size_t i = 0; i + 1 < m_legs.size(); ++i) {
        TLLEG& record = m_legs[i].record;
        // A leg is chased in at most kMostChases rounds, and not while a report is awaited.
        if (record.autoChase != 1 || record.chaseCount >= kMostChases || record.reportState == REPORT_AWAITED)
            continue;
        bool chased = false;
        for (const tagAns_Fun1025& row : m_rows.cancellable) {
            if (row.szCode.view() != record.code.view() || m_chased.contains(row.szContractNo.view()))
                continue;
            // Remembers the contract so that the next round does not cancel it again while the row
            // is still listed. TakeOrders removes it once the cancel of the leg's newest order
            // shows up.
            m_chased.emplace(std::string(row.szContractNo.view()), row);
            chases.push_back(CancelOf(row, record));
            chased = true;
        }
        // Counted once per leg and round, however many of its orders are chased.
        if (chased)
            ++record.chaseCount;
    }
    return chases;
}

// Records an order as sent: the quantity is pending and the leg awaits its report. A code without
// a leg changes nothing.
void EtfPosition::AddPendingQty(std::string_view code, int quantity)
{
    const std::scoped_lock lock(m_mutex);
    if (Leg* leg = FindLeg(code)) {
        leg->record.reportState = REPORT_AWAITED;
        leg->record.pendingQty += quantity;
        leg->record.pendingSince = m_sources.now().time;
        leg->sentBeforeRead = false;
    }
}

// The pending quantity never drops below what is already filled: with filled 300, taking 500 off
// 700 leaves 300. The state is asked for after the new quantity is set.
void EtfPosition::RemovePendingQty(std::string_view code, int quantity)
{
    const std::scoped_lock lock(m_mutex);
    if (Leg* leg = FindLeg(code)) {
        // Only the withdrawn quantity comes off: the chased order, or another of the leg, may still work.
        TLLEG& record = leg->record;
        record.pendingQty = std::max<int>(+record.filled, record.pendingQty - quantity);
        record.reportState = record.FreeUnlessWorking();
        record.pendingSince = 0;
    }
}

void EtfPosition::SetLegStatusByCode(std::span<const std::string> codes, int status)
{
    const std::scoped_lock lock(m_mutex);
    for (Leg& leg : m_legs)
        if (std::ranges::find(codes, leg.record.code.view()) != codes.end())
            leg.record.status = status;
}

// Tells whether the leg is locked without a visible working order: its fills are unknown, a report
// is awaited, or its newest order is not among the cancellable rows. False does not prove that an
// order works, since it is also the answer for an unknown code, a completed leg and a leg with
// nothing pending.
bool EtfPosition::HasNoWorkingOrder(std::string_view code) const
{
    const std::scoped_lock lock(m_mutex);
    // Read back, what the leg filled is not known before its account has told: it stays as locked as an order awaited.
    if (m_fillsUnknown)
        return true;
    const auto leg = std::ranges::find_if(
        m_legs, [&](const Leg& l) { return l.record.code.view() == code && l.record.status != LEG_COMPLETE; });
    if (leg == m_legs.end() || leg->record.reportState == REPORT_NONE)
        return false;
    if (leg->record.reportState == REPORT_RECEIVED && !leg->entries.empty()) {
        const std::string_view contract = leg->entries.back().report.szContractNo.view();
        const bool working = std::ranges::any_of(
            m_rows.cancellable, [&](const tagAns_Fun1025& row) { return row.szContractNo.view() == contract; });
        if (working)
            return false;
    }
    return true;
}

// Tells how much the leg lacks and how much of that is already on order. Gives nothing while the
// fills are unknown or when no leg has the code.
std::optional<EtfPosition::LegCover> EtfPosition::CoverOf(std::string_view code) const
{
    const std::scoped_lock lock(m_mutex);
    const auto leg = std::ranges::find_if(m_legs, [&](const Leg& l) { return l.record.code.view() == code; });
    if (m_fillsUnknown || leg == m_legs.end())
        return std::nullopt;
    const TLLEG& record = leg->record;
    int working = 0;
    for (const tagAns_Fun1025& row : m_rows.cancellable)
        if (row.szCode.view() == code)
            working += static_cast<int>(std::max<std::int64_t>(row.llOrderQty - row.llDealQty, 0));
    // Of an order sent and not reported yet only the pending quantity knows; a cancel that the account showed is off
    // it once the leg is no longer waiting.
    const int unreported = record.reportState != REPORT_NONE ? record.pendingQty - record.filled : 0;
    // The larger figure is taken, not the sum, because an order can appear in both. With a target
    // of 1000, 300 filled and one order of 1000 working, both figures are 700; adding them would
    // claim 1400 for a gap of 700.
    return LegCover{.lacking = std::max(0, record.target - record.filled),
                    .covered = std::max({working, unreported, 0}),
                    .orders = static_cast<int>(leg->entries.size())};
}

// Orders at most what CoverOf finds uncovered and returns the shares sent, or 0 if nothing was.
// The lock is taken only in short parts, since the methods called here take m_mutex themselves.
int EtfPosition::OrderUncovered(std::string_view code, int quantity, std::int32_t price)
{
    const std::optional<LegCover> cover = CoverOf(code);
    if (!cover)
        return 0;
    const int wanted = std::min(quantity, cover->Uncovered());
    if (wanted <= 0)
        return 0;
    TLLEG leg;
    {
        const std::scoped_lock lock(m_mutex);
        const Leg* found = FindLeg(code);
        if (!found)
            return 0;
        // Copied under the lock, because the order below is built from views of the leg's texts
        // after the lock has been given back.
        leg = found->record;
    }
    // A purchase is rounded up to whole lots, so it can exceed `quantity`: with lots of 100, 250
    // becomes 300. A sale goes out exactly as wanted.
    const int shares = leg.side == SIDE_BUY ? RoundUpToLot(wanted) : wanted;
    const TRADEPARAM order =
        StockOrderParam{leg.code.view(), leg.market.view(), leg.orderTag.view(), shares, price, leg.side};
    // Re-orders go to the position's own account, whichever account the user has chosen since.
    if (m_sources.send(RenewAccount(), FUN_STOCK_ORDER, 0, std::span(&order, 1)).sent <= 0)
        return 0;
    // Booked only after the send succeeded, and with the rounded quantity; a failed send leaves
    // the leg unchanged.
    AddPendingQty(code, shares);
    const std::string ordered(code);
    SetLegStatusByCode(std::span(&ordered, 1), LEG_ORDERING);
    return shares;
}

std::vector<tagAns_Fun1025> EtfPosition::Cancellable() const
{
    return CopyUnder(m_mutex, m_rows.cancellable);
}

// Collects a cancel for every cancellable row and stops the worker; the entries go back to the
// caller.
std::vector<KCDINFO> EtfPosition::CancelAllWorking()
{
    std::vector<KCDINFO> cancels;
    {
        const std::scoped_lock lock(m_mutex);
        for (const tagAns_Fun1025& row : m_rows.cancellable) {
            const auto leg = std::ranges::find_if(m_legs, [&](const Leg& l) {
                return l.record.code.view() == row.szCode.view() ||
                       SameFirst(row.szCode.view(), l.record.creationCode.view(), 7);
            });
            // A row that fits no leg is cancelled too: the empty leg has no tag, so CancelOf uses
            // the position's.
            cancels.push_back(CancelOf(row, leg != m_legs.end() ? leg->record : TLLEG{}));
        }
    }
    // The block above ends first, so the worker is not stopped with m_mutex held by this method.
    StopWorker();
    return cancels;
}

}  // namespace tt::trading::fundarbitrage
