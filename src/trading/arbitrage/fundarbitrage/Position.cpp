#include "trading/arbitrage/fundarbitrage/Position.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Workers.h"
#include "base/WriteBehind.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/arbitrage/fundarbitrage/PositionFiles.h"
#include "trading/core/api/DeskFiling.h"
#include "trading/core/api/LockedCopy.h"
#include "trading/core/api/PastDeals.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeValues.h"

#include <cmath>
#include <cstring>

namespace tt::trading::fundarbitrage {
namespace {

/// A leg's prices, book and limit state from its Level-2 record; its order price only while its orders are to go.
void TakeQuote(TLLEG& record, const KrvDynamicData_Packet& quote, bool orderUnsent)
{
    record.last = quote.last;
    record.previousClose = quote.previousClose;
    record.traded = quote.volume > 0 ? 1 : 0;
    const char side = record.side == SIDE_SELL ? SIDE_SELL : SIDE_BUY;
    const orderpricing::PriceChoice chosen{
        .side = side, .mode = record.priceMode, .offsetSteps = record.priceOffset, .quantity = record.target};
    const orderpricing::PriceChoice atBook{.side = side, .quantity = record.target};
    const int orderPrice = orderUnsent ? CalcOrderPriceByMode(quote, chosen) : 0;
    if (orderUnsent)
        record.orderPrice = orderPrice;
    record.bookQuantity = static_cast<double>(GetBookQtyByMode(quote, record.target, side, record.priceMode));
    // A leg priced as deep into the book as its quantity needs, as most are, has its book price already.
    const bool priceAtBook = chosen.mode == atBook.mode && chosen.offsetSteps == atBook.offsetSteps;
    const int bookPrice = orderUnsent && priceAtBook ? orderPrice : CalcOrderPriceByMode(quote, atBook);
    record.bookPrice = bookPrice >= 1 ? bookPrice : record.previousClose;
    record.substPrice = PriceFromInt(record.bookPrice);
    record.marketStatus = GetLimitState(quote);
    record.changeRatio = record.last > 0 && record.previousClose > 0
                             ? static_cast<double>(record.last - record.previousClose) / record.previousClose
                             : 0;
}

/// A leg with something left to trade shows its fill ratio; one with nothing left is complete.
void SettleTarget(TLLEG& record, bool premium)
{
    if (record.target > 0) {
        record.fillRatio = static_cast<double>(record.filled) / record.target;
        if (record.status == LEG_UNPLANNED && record.lastStep == -1)
            record.status = LEG_NONE;
    } else {
        record.remaining = 0;
        record.fillRatio = 1.0;
        record.lastStep = premium ? 0 : 2;
        record.status = LEG_COMPLETE;
    }
}

/// A selling leg keeps back the shares that the settings reserve.
void ApplyReserve(TLLEG& leg, const TRADESET& set)
{
    leg.reservedShares = set.reservedShares;
    leg.reserveState =
        set.reserveFlag == 1 ? (set.reservedShares == leg.target ? RESERVE_WHOLE : RESERVE_PART) : RESERVE_NONE;
}

constexpr auto kCurrentPeriod = std::chrono::milliseconds(1000), kOtherPeriod = std::chrono::milliseconds(10000);
constexpr int kFirstEntries = 20;

/// A leg as a position takes it from the creating window's record.
Leg LegFrom(const TLLEG& input, const ETFTLHEAD& head)
{
    Leg leg;
    TLLEG& record = leg.record;
    record.code = input.code;
    record.creationCode = input.creationCode;
    record.name = input.name;
    record.market = input.market;
    record.cashFlag = input.cashFlag;
    record.premiumRatio = input.premiumRatio;
    record.mustAmount = input.mustAmount;
    record.substState = input.substState;
    record.reserveState = input.reserveState;
    record.windowWordBeforeMode = input.windowWordBeforeMode;
    record.priceMode = input.priceMode;
    record.priceOffset = input.priceOffset;
    record.windowCharBeforeSide = input.windowCharBeforeSide;
    record.side = input.side;
    record.windowCharAfterSide = input.windowCharAfterSide;
    record.units = input.units;
    record.unitQuantity = input.unitQuantity;
    record.target = input.target;
    record.orderPrice = input.orderPrice;
    record.marketStatus = input.marketStatus;
    record.windowWordBeforeQuantity = input.windowWordBeforeQuantity;
    record.kind = input.kind;
    record.windowText = input.windowText;
    record.entryCapacity = kFirstEntries;
    record.remaining = input.unitQuantity * input.units;
    record.sendDate = head.startDate;
    record.sendTime = head.startTime;
    record.orderTag = head.orderTag;
    record.direction = head.direction;
    record.lastStep = head.state;
    record.status =
        head.state >= STATE_STEP1 && head.state <= STATE_STEP3 ? head.stepStatus[head.state] : LEG_UNPLANNED;
    record.pendingQty = 0;
    record.reportState = REPORT_NONE;
    record.pendingSince = 0;
    return leg;
}

/// What the deals of an earlier day filled of one leg in one kind of order: its buys or sells, or the ETF's creation
/// or redemption. Each deal's order is an entry of the leg that ended with its day.
struct PastFills {
    std::vector<TLLEGORDER> entries;
    int quantity = 0;
    double amount = 0;  ///< yuan

    void Take(const tagAns_Fun1031& deal, unsigned function)
    {
        const TLLEGORDER entry{.report = ReportOfPastDeal(deal, function)};
        const bool known = std::ranges::any_of(entries, [&](const TLLEGORDER& kept) {
            return kept.report.szContractNo.view() == entry.report.szContractNo.view() &&
                   kept.report.nDate == entry.report.nDate;
        });
        if (!known)
            entries.push_back(entry);
        quantity += deal.nDealQty;
        amount += PriceFromInt(deal.nDealPrice) * deal.nDealQty;
    }
};

/// The state that a position's deals of earlier days show: the last of its steps that filled something.
PositionState StateOfFills(bool premium, int basket, int exchanged, int etfTraded)
{
    // Premium: the basket, the creation, the ETF's sale; discount: the ETF's purchase, the redemption, the basket.
    const int steps[3] = {premium ? basket : etfTraded, exchanged, premium ? etfTraded : basket};
    for (int step = 2; step >= 0; --step)
        if (steps[step] > 0)
            return static_cast<PositionState>(STATE_STEP1 + step);
    return STATE_NEW;
}

/// A leg as the deals of earlier days left it in the step it was last sent in: what it filled there and what its list
/// quantity still lacks; one whose step the position never reached is unsent.
void TakeFills(Leg& leg, int step, char side, PastFills fills)
{
    TLLEG& record = leg.record;
    record.reportState = REPORT_NONE;
    record.pendingSince = 0;
    record.orderInfo = "";
    if (step < 0) {
        record.lastStep = -1;
        record.status = LEG_NONE;
        record.sendDate = record.sendTime = 0;
        return;
    }
    record.lastStep = step;
    record.side = side;
    leg.entries = std::move(fills.entries);
    record.entryCount = static_cast<std::int32_t>(leg.entries.size());
    record.entryCapacity = std::max<std::int32_t>(record.entryCount, kFirstEntries);
    if (!leg.entries.empty()) {
        record.lastReport = leg.entries.back().report;
        record.sendDate = record.lastReport.nDate;
        record.sendTime = record.lastReport.nTime;
    }
    record.filled = fills.quantity;
    record.pendingQty = fills.quantity;
    if (side == SIDE_BUY || side == SIDE_SELL) {
        record.filledAmount = fills.amount;
        record.averagePrice = fills.quantity > 0 ? fills.amount / fills.quantity : 0;
    }
    const int wanted = record.IsEtf() ? record.Needed() : +record.target;
    record.remaining = std::max(0, wanted - fills.quantity);
    record.status = record.remaining < 1 ? LEG_COMPLETE : LEG_NONE;
}

}  // namespace

EtfPosition::EtfPosition(PositionSources sources, Path folder)
    : m_sources(std::move(sources)), m_folder(std::move(folder)), m_today(m_sources.now().date),
      m_filing(FilingThrough(m_sources.writeFiles, m_sources.post))
{
}

EtfPosition::~EtfPosition()
{
    StopWorker();
}

std::string EtfPosition::MakeOrderTag(int sequence)
{
    return Format("%s%d%d", "007", sequence, 0);
}

bool EtfPosition::Init(const ETFTLHEAD& head, std::span<const TLLEG> legs)
{
    if (head.legCount <= 0 || legs.empty())
        return false;
    {
        const std::scoped_lock lock(m_mutex);
        m_head = head;
        m_head.orderTag = MakeOrderTag(head.sequence);
        m_legs.clear();
        for (const TLLEG& input : legs.first(std::min<std::size_t>(legs.size(), +head.legCount)))
            m_legs.push_back(LegFrom(input, m_head));
    }
    StartWorker();
    return true;
}

bool EtfPosition::LoadDetail(const ETFTLHEAD& head)
{
    if (head.id <= 0 || head.startDate < 0 || head.startTime < 0)
        return false;
    const auto detail = ReadDetailFile(m_folder);
    if (!detail || detail->legs.empty())
        return false;
    {
        const std::scoped_lock lock(m_mutex);
        m_head = head;
        m_legs = std::move(detail->legs);
        for (Leg& leg : m_legs) {
            leg.sentBeforeRead = leg.record.reportState == REPORT_AWAITED;
            // A chase or re-order ends with the program that ran it: what it sent is taken up as any order of the
            // leg, and what it never sent is offered again, once.
            leg.chaseCutShort = leg.record.status == LEG_CANCEL_THEN_CHASE || leg.record.status == LEG_CHASING;
            if (leg.chaseCutShort || leg.record.status == LEG_REORDERING)
                leg.record.status = LEG_ORDERING;
            // Chasing after a restart could chase orders of the day before the restart twice.
            leg.record.autoChase = 0;
            leg.record.forced = 5;
            leg.record.chaseCount = 3;
        }
        m_rows.orders = std::move(detail->orders);
        m_rows.deals = std::move(detail->deals);
        const DateTime now = m_sources.now();
        m_storedBefore = {now.date, now.time};
        m_fillsUnknown = true;
    }
    {
        const std::scoped_lock saving(m_savingMutex);
        const std::scoped_lock lock(m_mutex);
        m_saved = SavedDetail{m_legs, m_kept.revision};
    }
    {
        const std::scoped_lock lock(m_wakeMutex);
        m_paused = !head.IsActive();
    }
    StartWorker();
    return true;
}

bool EtfPosition::TakeUpLegs(const ETFTLHEAD& head, std::span<const TLLEG> legs)
{
    if (legs.empty())
        return false;
    {
        const std::scoped_lock lock(m_mutex);
        m_head = head;
        m_head.legCount = static_cast<std::int32_t>(legs.size());
        m_legs.clear();
        for (const TLLEG& input : legs) {
            Leg& leg = m_legs.emplace_back(LegFrom(input, m_head));
            // As after a restart: chasing could chase orders of the day twice.
            leg.record.forced = 5;
            leg.record.chaseCount = 3;
        }
        TakenUpNow();
    }
    StartTakenUp(head);
    return true;
}

void EtfPosition::TakenUpNow()
{
    const DateTime now = m_sources.now();
    m_storedBefore = {now.date, now.time};
    m_fillsUnknown = true;
}

void EtfPosition::StartTakenUp(const ETFTLHEAD& head)
{
    {
        const std::scoped_lock lock(m_wakeMutex);
        m_paused = !head.IsActive();
    }
    StartWorker();
}

bool EtfPosition::TakeUpPastDeals(const ETFTLHEAD& head, std::span<const TLLEG> legs,
                                  std::span<const tagAns_Fun1031> deals)
{
    if (legs.empty() || !legs.back().IsEtf())
        return false;
    const int today = m_sources.now().date;
    const std::string_view tag = head.orderTag.view();
    const TLLEG& fund = legs.back();
    // The stock legs' buys and sells, and the ETF's own: a creation delivers, and a redemption gives, the basket's
    // members under the same order, which are no fills of their legs.
    std::map<std::string, PastFills, std::less<>> traded;
    PastFills exchanged;
    std::map<std::string, int, std::less<>> redeemedMembers;  ///< what the redemption gave of each member
    bool any = false;
    for (const tagAns_Fun1031& deal : deals) {
        if (!IsPastDealUnder(deal, tag, today))
            continue;
        const std::string_view code = deal.szCode.view();
        const char side = SideOfDayOrder(deal);
        if (side == SIDE_ETF_CREATE || side == SIDE_ETF_REDEEM) {
            if (code == fund.code.view() || code.substr(0, 6) == fund.creationCode.view().substr(0, 6)) {
                exchanged.Take(deal, FUN_ETF_CREATE_REDEEM);
                any = true;
            } else if (side == SIDE_ETF_REDEEM) {
                redeemedMembers[std::string(code)] += deal.nDealQty;
            }
        } else if (std::ranges::any_of(legs, [&](const TLLEG& leg) { return leg.code.view() == code; })) {
            traded[std::string(code)].Take(deal, FUN_STOCK_ORDER);
            any = true;
        }
    }
    if (!any)
        return false;
    const bool premium = head.IsPremium();
    const auto tradedOf = [&](std::string_view code) {
        const auto found = traded.find(code);
        return found == traded.end() ? PastFills{} : found->second;
    };
    int basket = 0;
    for (const TLLEG& leg : legs.first(legs.size() - 1))
        basket += tradedOf(leg.code.view()).quantity;
    const PastFills etfTraded = tradedOf(fund.code.view());
    // The head's step stands where it is intact; deals of a later step than it tells show that step sent.
    ETFTLHEAD taken = head;
    const PositionState filledTo = StateOfFills(premium, basket, exchanged.quantity, etfTraded.quantity);
    if (head.state < STATE_FINISHED && filledTo > head.state) {
        taken.state = filledTo;
        for (int step = 0; step < filledTo; ++step)
            taken.stepStatus[step] = STEP_COMPLETE;
        taken.stepStatus[filledTo] = STEP_SENT;
    }
    const int state = std::min(+taken.state, +STATE_STEP3);
    taken.currentStep = std::clamp(state, 0, 2);
    taken.legCount = static_cast<std::int32_t>(legs.size());
    // Its step may have gone on today: the account's orders of the day under its tag are its legs' too.
    const auto account = m_sources.account ? m_sources.account(head.account, true) : std::nullopt;
    const std::span<const tagAns_Fun1024> dayOrders =
        account ? std::span<const tagAns_Fun1024>(account->orders) : std::span<const tagAns_Fun1024>();
    {
        const std::scoped_lock lock(m_mutex);
        m_head = taken;
        m_legs.clear();
        m_rows = {};
        for (const TLLEG& input : legs) {
            Leg& leg = m_legs.emplace_back(LegFrom(input, m_head));
            leg.record.forced = 5;
            leg.record.chaseCount = 3;
        }
        const int basketStep = head.BasketStep();
        // The basket that a redemption gave is what the sale sells: today's list may ask otherwise, and a member that
        // it paid in cash is not held.
        const bool basketRedeemed = !premium && state >= STATE_STEP2 && !redeemedMembers.empty();
        for (Leg& leg : std::span(m_legs).first(m_legs.size() - 1)) {
            TLLEG& record = leg.record;
            if (basketRedeemed) {
                const auto given = redeemedMembers.find(record.code.view());
                const int shares = given == redeemedMembers.end() ? 0 : given->second;
                record.unitQuantity = taken.units >= 1 ? static_cast<std::int32_t>(shares / taken.units) : shares;
                record.target = record.remaining = shares;
            } else if (!premium && record.IsMustSubstitute()) {
                // A redemption still to come pays such a member in cash: a sale keeps it all back, as a new position's
                // plan does.
                record.substState = SUBST_WHOLE;
                record.substituted = record.reservedShares = record.Needed();
                record.target = record.remaining = 0;
            }
            const char side = premium ? SIDE_BUY : SIDE_SELL;
            TakeFills(leg, state >= basketStep ? basketStep : -1, side, tradedOf(record.code.view()));
            // The creation went without what the basket had not bought of a member: that was paid in cash.
            if (premium && state > STATE_STEP1 && record.remaining > 0) {
                record.substituted = record.remaining;
                record.substState = record.filled > 0 ? SUBST_PARTIAL : SUBST_WHOLE;
                record.remaining = 0;
                record.status = LEG_COMPLETE;
            }
        }
        // The ETF leg is in the last of its steps that the position reached: its purchase or sale, else the creation
        // or redemption, whose shares are then the unit it trades.
        TLLEG& etf = m_legs.back().record;
        if (exchanged.quantity > 0 && taken.units >= 1)
            etf.unitQuantity = static_cast<std::int32_t>(exchanged.quantity / taken.units);
        const int etfTradeStep = premium ? 2 : 0;
        if (premium ? state >= STATE_STEP3 : state == STATE_STEP1)
            TakeFills(m_legs.back(), etfTradeStep, premium ? SIDE_SELL : SIDE_BUY, etfTraded);
        else if (state >= STATE_STEP2)
            TakeFills(m_legs.back(), 1, premium ? SIDE_ETF_CREATE : SIDE_ETF_REDEEM, exchanged);
        else
            TakeFills(m_legs.back(), -1, fund.side, {});
        // A leg of its step with orders of the day is ordering, and the first pass takes those orders up with
        // their fills, as a position read back on the day does.
        for (Leg& leg : m_legs) {
            TLLEG& record = leg.record;
            if (record.lastStep < 0 || record.lastStep != taken.currentStep || record.status == LEG_COMPLETE)
                continue;
            const auto first = std::ranges::find_if(dayOrders, [&](const tagAns_Fun1024& order) {
                const std::string_view code = order.szCode.view();
                return order.szOrderGroup.view() == tag && order.cBsType == record.side &&
                       (code == record.code.view() || code == record.MatchKey());
            });
            if (first == dayOrders.end())
                continue;
            record.status = LEG_ORDERING;
            record.sendDate = first->nOrderDate;
            record.sendTime = first->nOrderTime;
        }
        // Kept as a position read back keeps its earlier days' deals, by which its entries' fills are counted.
        for (const tagAns_Fun1031& deal : deals) {
            if (!IsPastDealUnder(deal, tag, today))
                continue;
            tagAns_Fun1027& kept = m_rows.deals.emplace_back();
            static_cast<StockDealRow&>(kept) = deal;
        }
        TakenUpNow();
    }
    StartTakenUp(head);
    return true;
}

SaveDataFile EtfPosition::DetailFile() const
{
    const std::scoped_lock lock(m_mutex);
    return MakeDetailFile(m_legs, m_rows.orders, m_rows.deals);
}

void EtfPosition::Run(std::stop_token stop)
{
    std::unique_lock lock(m_wakeMutex);
    while (!stop.stop_requested()) {
        m_wake.wait_for(lock, stop, m_interval, [&] { return m_kicked; });
        m_kicked = false;
        // A position whose account is away waits here, between two passes, never inside one.
        m_wake.wait(lock, stop, [&] { return !m_paused; });
        if (stop.stop_requested())
            return;
        lock.unlock();
        const PassResult result = Pass();
        lock.lock();
        if (result == PassResult::End)
            return;
    }
}

ETFTLHEAD EtfPosition::Head() const
{
    return CopyUnder(m_mutex, m_head);
}

std::vector<Leg> EtfPosition::GetLegs() const
{
    return CopyUnder(m_mutex, m_legs);
}

PositionRows EtfPosition::Rows() const
{
    return CopyUnder(m_mutex, m_rows);
}

PositionSnapshot EtfPosition::Snapshot() const
{
    const std::scoped_lock lock(m_mutex);
    return {m_head, m_legs, m_rows};
}

std::int64_t EtfPosition::Id() const
{
    return CopyUnder(m_mutex, +m_head.id);
}

bool EtfPosition::SetPendingLegs(const ETFTLHEAD& head, std::span<const TLLEG> legs)
{
    if (legs.empty())
        return false;
    const std::scoped_lock lock(m_mutex);
    m_pending.legs.emplace(head, std::vector<TLLEG>(legs.begin(), legs.end()));
    return true;
}

void EtfPosition::SetPendingTradeSet(const TRADESET& set)
{
    {
        const std::scoped_lock lock(m_mutex);
        m_pending.tradeSet = set;
    }
    const std::scoped_lock lock(m_wakeMutex);
    m_kicked = true;
    m_wake.notify_all();
}

bool EtfPosition::FillsKnown() const
{
    const std::scoped_lock lock(m_mutex);
    return !m_fillsUnknown;
}

bool EtfPosition::IsTradeSetPending() const
{
    const std::scoped_lock lock(m_mutex);
    return m_pending.tradeSet.has_value();
}

void EtfPosition::SetCurrent(bool current)
{
    {
        const std::scoped_lock lock(m_mutex);
        m_current = current;
    }
    const std::scoped_lock lock(m_wakeMutex);
    m_interval = current ? kCurrentPeriod : kOtherPeriod;
    m_kicked = true;
    m_wake.notify_all();
}

bool EtfPosition::IsCurrent() const
{
    return CopyUnder(m_mutex, m_current);
}

void EtfPosition::SetAccount(const ACCTINFO& account, bool loggedIn)
{
    {
        const std::scoped_lock lock(m_mutex);
        m_head.account = account;
        m_head.active = loggedIn ? 1 : 0;
    }
    const std::scoped_lock lock(m_wakeMutex);
    m_paused = !loggedIn;
    m_kicked = true;
    m_wake.notify_all();
}

ACCTINFO EtfPosition::RenewAccount()
{
    const ACCTINFO kept = Head().account;
    const auto now = m_sources.renewed ? m_sources.renewed(kept) : std::nullopt;
    // A link that moved is one logged in now: the registry moves an account only to a usable link.
    if (!now || now->nLinkId == kept.nLinkId)
        return kept;
    SetAccount(*now, true);
    return *now;
}

void EtfPosition::EditHead(const std::function<void(ETFTLHEAD&)>& edit)
{
    const std::scoped_lock lock(m_mutex);
    edit(m_head);
}

Leg* EtfPosition::FindLeg(std::string_view code)
{
    const auto found = std::ranges::find_if(m_legs, [&](const Leg& leg) { return leg.record.code.view() == code; });
    return found == m_legs.end() ? nullptr : &*found;
}

PassResult EtfPosition::Pass()
{
    ACCTINFO account;
    {
        const std::scoped_lock lock(m_mutex);
        account = m_head.account;
    }
    if (!m_sources.linkUsable(account.nLinkId))
        return PassResult::LinkDown;
    PassReport report;
    std::vector<LogLine> log;
    {
        std::unique_lock lock(m_mutex);
        const bool trades = m_head.state > STATE_NEW && m_head.state <= STATE_FINISHED;
        lock.unlock();
        std::optional<StockAccountRows> rows = m_sources.account(account, trades);
        // A logout can take the account's managers between the look at its link and the queries: the position waits
        // for the next login as for a link that is down.
        if (!rows)
            return PassResult::LinkDown;
        const FEERATEALLDATA fees = m_sources.fees();
        lock.lock();
        if (m_legs.empty())
            return PassResult::End;
        // A position may run into the next trading day, which ends the orders of the one before.
        m_today = m_sources.now().date;
        report.id = m_head.id;
        report.current = m_current;
        ApplyPendingLegs();
        report.settingsApplied = ApplyPendingTradeSet();
        RefreshFromQuotes(fees);
        // Read back, the position takes up nothing of its account's day before the account has told it: empty lists
        // then say nothing of what its legs filled.
        const bool dayUnread = m_storedBefore && trades && !rows->answered;
        if (!dayUnread)
            m_fillsUnknown = false;
        const std::vector<std::size_t> neverWent =
            m_storedBefore && trades && !dayUnread ? TakeUpDayOrders(rows->orders, log) : std::vector<std::size_t>{};
        if (!dayUnread)
            RefreshAccountData(*rows);
        // What a leg waits for is what its orders filled and still work, once both are read.
        for (const std::size_t i : neverWent)
            TakeBackUnsent(m_legs[i]);
        if (trades && !dayUnread)
            EndEarlierDays();
        if (m_head.state >= STATE_STEP1 && m_head.state <= STATE_FINISHED && !dayUnread) {
            MatchOrderReports(rows->reports, log);
            report.chases = AutoChase(TimeToSeconds(m_sources.now().time));
        }
    }
    WriteLog(log);
    SaveDetail();
    if (onPass)
        onPass(std::move(report));
    return PassResult::Done;
}

namespace {

template <class Row>
bool SameRows(const std::vector<Row>& a, const std::vector<Row>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Row)) == 0);
}

bool SameLegs(const std::vector<Leg>& a, const std::vector<Leg>& b)
{
    return std::ranges::equal(a, b, [](const Leg& x, const Leg& y) {
        return std::memcmp(&x.record, &y.record, sizeof x.record) == 0 && SameRows(x.entries, y.entries);
    });
}

}  // namespace

std::vector<FileImage> EtfPosition::SentStepFiles()
{
    if (m_folder.empty())
        return {};
    const std::scoped_lock saving(m_savingMutex);
    // Taken as saved at once: a read of either file sees what waits to be written, and a pass that finds nothing
    // changed since need not write it again.
    const ETFTLHEAD head = Head();
    m_savedHead = ToBytes(BytesOf(head));
    SaveDataFile detail;
    {
        const std::scoped_lock lock(m_mutex);
        detail = MakeDetailFile(m_legs, m_rows.orders, m_rows.deals);
        m_saved = SavedDetail{m_legs, m_kept.revision};
    }
    return {{m_folder / kHeadFileName, HeadFileImage(head)}, {m_folder / kDetailFileName, detail.Encode()}};
}

void EtfPosition::HandOver(std::vector<FileImage> files)
{
    const std::scoped_lock saving(m_savingMutex);
    for (FileImage& file : files)
        WriteBehind::Shared().Write(file.path, std::move(file.content), Durability::Synced,
                                    [unsaved = m_unsaved](const Failure& failure) {
                                        LogWarning("套利头寸无法保存：%s", failure.reason);
                                        unsaved->head = unsaved->detail = true;
                                    });
}

void EtfPosition::WriteStepFilesBehind()
{
    const std::scoped_lock saving(m_savingMutex);
    HandOver(SentStepFiles());
}

std::optional<FileImage> EtfPosition::ChangedHeadFile()
{
    if (m_unsaved->head.exchange(false))
        m_savedHead.clear();
    // Read under the saving lock: whichever comes later hands over the later head.
    const ETFTLHEAD head = Head();
    Bytes image = ToBytes(BytesOf(head));
    if (image == m_savedHead)
        return std::nullopt;
    m_savedHead = std::move(image);
    return FileImage{m_folder / kHeadFileName, HeadFileImage(head)};
}

void EtfPosition::SaveHead()
{
    if (m_folder.empty())
        return;
    const std::scoped_lock saving(m_savingMutex);
    if (std::optional<FileImage> head = ChangedHeadFile())
        HandOver({std::move(*head)});
}

void EtfPosition::SaveDetail()
{
    if (m_folder.empty())
        return;
    const std::scoped_lock saving(m_savingMutex);
    // A position whose file could not be written goes on trading; this pass writes it again.
    if (m_unsaved->detail.exchange(false))
        m_saved.reset();
    SaveDataFile file;
    {
        // The legs are compared as the records stand, and the kept rows by their revision: encoding a file of some
        // hundred legs every second only to find it unchanged would cost more than the pass.
        const std::scoped_lock lock(m_mutex);
        if (m_saved && m_saved->keptRevision == m_kept.revision && SameLegs(m_legs, m_saved->legs))
            return;
        file = MakeDetailFile(m_legs, m_rows.orders, m_rows.deals);
        m_saved = SavedDetail{m_legs, m_kept.revision};
    }
    // Behind the worker too, through the program's writer, which writes a step's files: a step's send waits for no
    // synced write of the worker, and the writer keeps the order in which the two were handed over. A folder never
    // holds a detail without its head, which a start would take for a damaged one: the first detail of a folder that
    // has none goes after the head.
    std::vector<FileImage> files;
    if (m_savedHead.empty() && !FileExists(m_folder / kHeadFileName))
        if (std::optional<FileImage> head = ChangedHeadFile())
            files.push_back(std::move(*head));
    files.push_back({m_folder / kDetailFileName, file.Encode()});
    HandOver(std::move(files));
}

void EtfPosition::ApplyPendingLegs()
{
    if (!m_pending.legs)
        return;
    auto [head, inputs] = std::move(*m_pending.legs);
    m_pending.legs.reset();
    m_head = head;
    m_legs.clear();
    for (const TLLEG& input : inputs) {
        Leg leg = LegFrom(input, m_head);
        m_legs.push_back(std::move(leg));
    }
}

bool EtfPosition::ApplyPendingTradeSet()
{
    if (!m_pending.tradeSet)
        return false;
    const TRADESET set = *m_pending.tradeSet;
    m_pending.tradeSet.reset();
    // Orders go where the head says, so the account of a position that has not started follows the user's choice.
    if (set.mode == TRADESET_ACCOUNT)
        m_head.account = set.account;
    else if (set.mode == TRADESET_ALL_LEGS)
        ApplyToAllLegs(set);
    else
        ApplyToLeg(set);
    return true;
}

void EtfPosition::ApplyToAllLegs(const TRADESET& set)
{
    // The units are those of the orders once they are out.
    if (m_head.state == STATE_NEW)
        m_head.units = set.units;
    m_head.priceMode = set.priceMode;
    m_head.priceOffset = set.priceOffset;
    m_head.useInventory = set.useInventory;
    m_head.autoChase = set.autoChase;
    m_head.chaseInterval = set.chaseInterval;
    for (Leg& leg : m_legs) {
        TLLEG& record = leg.record;
        record.units = static_cast<int>(m_head.units);
        record.priceMode = set.priceMode;
        record.priceOffset = set.priceOffset;
        record.autoChase = set.autoChase;
        // Once orders are out, a leg keeps its plan: starting it afresh would disown the fills of its orders.
        if (m_head.state != STATE_NEW)
            continue;
        if (record.side == SIDE_BUY && !record.IsMustSubstitute() && !record.IsEtf()) {
            record.inventoryShares = record.substituted = 0;
            record.lastStep = -1;
            record.status = LEG_ORDERING;
            if (set.useInventory) {
                record.inventoryState = INVENTORY_USED;
                record.inventoryShares = std::max(0, std::min(+record.target, static_cast<int>(record.held)));
                if (record.inventoryShares == record.target)
                    record.status = LEG_COMPLETE;
            } else {
                record.substState = SUBST_NONE;
                record.inventoryState = INVENTORY_UNUSED;
                record.remaining = record.unitQuantity;
            }
        } else if (record.side == SIDE_SELL && !record.IsEtf()) {
            ApplyReserve(record, set);
        }
    }
}

void EtfPosition::ApplyToLeg(const TRADESET& set)
{
    Leg* leg = FindLeg(set.code);
    if (!leg || leg->record.market.view() != set.market)
        return;
    TLLEG& record = leg->record;
    record.priceMode = set.priceMode;
    record.priceOffset = set.priceOffset;
    record.autoChase = set.autoChase;
    if (record.side == SIDE_SELL) {
        ApplyReserve(record, set);
        return;
    }
    if (!record.IsMustSubstitute()) {
        if (set.useInventory) {
            record.inventoryState = INVENTORY_USED;
            record.inventoryShares = set.inventoryShares;
            if (record.inventoryShares == record.target)
                record.status = LEG_COMPLETE;
        } else {
            record.inventoryState = INVENTORY_UNUSED;
            record.substState = SUBST_NONE;
            record.status = LEG_NONE;
            record.inventoryShares = record.substituted = 0;
        }
    }
    if ((set.substFlag == 1 && record.status != LEG_COMPLETE) || record.IsMustSubstitute()) {
        record.substituted = set.substShares;
        if (set.substFlag == 1 && record.substituted == record.target) {
            record.substState = SUBST_WHOLE;
            record.status = LEG_COMPLETE;
            return;
        }
        record.substState = set.substFlag == 1 ? SUBST_PARTIAL : SUBST_NONE;
    } else {
        record.substState = SUBST_NONE;
        record.substituted = 0;
    }
    record.status = LEG_NONE;
}

void EtfPosition::RefreshFromQuotes(const FEERATEALLDATA& fees)
{
    // The head's counts and totals of the legs are the manager's pass's, made whole there: cleared here, on the
    // position's own worker, they would read 0 to a window between the two passes.
    const bool premium = m_head.IsPremium();
    const bool basketUnsent = premium ? m_head.state < STATE_STEP2 : m_head.state < STATE_STEP3;
    for (Leg& leg : m_legs) {
        TLLEG& record = leg.record;
        // One read of the book per leg and pass: every price below comes from it.
        const auto quote = m_sources.record(record.code.view(), record.market.view());
        if (!quote)
            continue;
        TakeQuote(record, *quote, basketUnsent);
        const int needed = record.unitQuantity * static_cast<int>(m_head.units);
        if (record.IsEtf()) {
            record.target = needed;
            record.etfBookCost = EtfBookCost(record, *quote);
        } else {
            PlanComponent(record, *quote, needed);
            record.target = premium ? RoundUpToLot(needed - record.inventoryShares - record.substituted)
                                    : needed - record.reservedShares;
        }
        SettleTarget(record, premium);
        record.fees = LegFees(record, fees);
    }
}

void EtfPosition::PlanComponent(TLLEG& record, const KrvDynamicData_Packet& quote, int needed)
{
    PlanSubstitution(record);
    if (record.substPrice > 0.001)
        record.substAmount = record.substPrice * record.substituted;
    else if (const int price = record.previousClose > 0 ? record.previousClose : record.last; price > 0)
        record.substAmount = static_cast<double>(record.substituted) * price / kPriceScale;
    else
        record.substAmount = 0;
    if (record.IsMustSubstitute())
        record.substituted = needed;
    record.substPremiumAmount = record.substAmount * record.premiumRatio;
    record.creatableShares = std::min(record.filled + record.inventoryShares, needed);
    const int valuePrice = record.bookPrice > 0       ? record.bookPrice
                           : record.previousClose > 0 ? record.previousClose
                                                      : record.last;
    record.reservedValue = static_cast<double>(record.reservedShares) * valuePrice / kPriceScale;
    if (m_head.state == STATE_NEW)
        record.bookCost = LegBookCost(record, quote);
    else
        record.amountEstimate = record.IsMustSubstitute() ? 0
                                                          : record.filled * record.averagePrice +
                                                                (needed - record.filled) * record.substPrice;
    if (m_head.IsPremium()) {
        record.marketCost = LegSubstCost(record, true);
        record.substCost = LegSubstCost(record, false);
    }
    record.substPremium = LegSubstPremium(record);
}

void EtfPosition::PlanSubstitution(TLLEG& leg) const
{
    if (m_head.state != STATE_NEW)
        return;
    const bool premium = m_head.IsPremium();
    const int needed = leg.unitQuantity * static_cast<int>(m_head.units);
    if (!leg.IsMustSubstitute()) {
        if (leg.reserveState == RESERVE_NONE)
            leg.reservedShares = 0;
        if (leg.inventoryState == INVENTORY_UNUSED)
            leg.substituted = leg.inventoryShares = 0;
    }
    if (leg.forced == 1) {
        leg.forced = 0;
        leg.inventoryState = INVENTORY_UNUSED;
        leg.substState = SUBST_NONE;
    }
    if (leg.IsMustSubstitute()) {
        leg.substState = SUBST_WHOLE;
        leg.inventoryState = INVENTORY_UNUSED;
        leg.inventoryShares = 0;
        leg.substituted = needed;
        leg.target = 0;
        leg.reservedShares = leg.substituted;
        return;
    }
    const bool halted = leg.marketStatus == LIMIT_STATE_HALTED;
    const bool blocked =
        halted || (premium ? leg.marketStatus == LIMIT_STATE_UP : leg.marketStatus == LIMIT_STATE_DOWN);
    if (blocked) {
        leg.forced = 1;
        if (premium) {
            leg.inventoryState = INVENTORY_USED;
            leg.substState = SUBST_PARTIAL;
            leg.inventoryShares = std::max(0, static_cast<int>(leg.held));
            if (leg.inventoryShares >= needed) {
                leg.inventoryShares = needed;
                leg.substState = SUBST_NONE;
                leg.inventoryState = INVENTORY_COVERS;
                leg.substituted = 0;
            } else {
                leg.substituted = needed - leg.inventoryShares;
            }
            leg.target = needed - leg.inventoryShares - leg.substituted;
        } else {
            leg.target = 0;
            leg.reservedShares = needed;
        }
        return;
    }
    if (premium) {
        if (leg.inventoryState == INVENTORY_USED)
            leg.inventoryShares = std::min(needed, std::max(0, static_cast<int>(leg.held)));
        const int available = static_cast<int>(leg.available);
        if ((needed < leg.substituted + available && leg.substState == SUBST_PARTIAL) ||
            (leg.substState >= SUBST_WHOLE && leg.substState <= '6'))
            leg.substituted = std::max(0, needed - available);
        else if (leg.substState == SUBST_NONE)
            leg.substituted = 0;
    } else {
        leg.reservedShares = std::min(+leg.reservedShares, needed);
    }
}

double EtfPosition::EtfBookCost(const TLLEG& leg, const KrvDynamicData_Packet& record) const
{
    const BookSide& book = m_head.IsPremium() ? record.book.bid : record.book.ask;
    double cost = 0;
    const BookWalkEnd end = WalkBook(book, leg.target - leg.filled, book.prices[0],
                                     [&](double shares, int price) { cost += shares * price; });
    if (end.rest > 0)
        cost += end.rest * end.lastWholePrice;
    return cost / kPriceScale + leg.filled * leg.averagePrice;
}

std::unique_ptr<EtfPosition> MakePosition(int direction, PositionSources sources, Path folder)
{
    if (direction == DIRECTION_DISCOUNT)
        return std::make_unique<ZJTLInterface>(std::move(sources), std::move(folder));
    return std::make_unique<YJTLInterface>(std::move(sources), std::move(folder));
}

}  // namespace tt::trading::fundarbitrage
