/*
 * Runs two threads over copies of the index table: a historical pass on demand and a live loop
 * that repeats at an interval. Starting a pass pauses the live loop; when the pass ends, it writes
 * its results back, then has the loop take a fresh copy and go on. Atomic flags carry the pause
 * and the reload between the threads. m_mutex covers starting and joining the pass, m_wakeMutex
 * the live thread's handle and its wait.
 */
#include "trading/baskets/basketstore/index/IndexWorkers.h"

#include "base/Clock.h"
#include "base/Workers.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "quotes/hub/api/Baskets.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

#include <map>
#include <unordered_map>

namespace tt::baskets {
namespace {

/// Nothing is computed before the call auction.
constexpr int kLiveStart = 9 * 3600 + 25 * 60;

LiveMember QuotedMember(const stock_hq& q, int marketDate)
{
    LiveMember member{.last = q[Field::Last],
                      .previousClose = q[Field::PreviousClose],
                      .bid1 = q[Field::BidPrice1],
                      .ask1 = q[Field::AskPrice1],
                      .volume = q[Field::Volume],
                      .amount = q[Field::Amount],
                      .buyVolume = q[Field::BuyVolume],
                      .sellVolume = q[Field::SellVolume],
                      .trades = static_cast<std::int32_t>(q[Field::Trades]),
                      .time = q.time,
                      .limit = trading::GetLimitState(q),
                      .market = static_cast<std::uint8_t>(MarketOf(q.position)),
                      .code = q.code.str(),
                      .marketDate = marketDate};
    // Without a summary the figures stay empty, which keeps "unknown" apart from figures of zero.
    if (q.finance)
        member.figures = FiguresOf(*q.finance);
    for (int level = 0; level < 5; ++level) {
        member.askVolumes[static_cast<std::size_t>(level)] = q[AskVolumeField(level)];
        member.bidVolumes[static_cast<std::size_t>(level)] = q[BidVolumeField(level)];
    }
    return member;
}

std::vector<std::optional<LiveMember>> QuotedMembers(std::span<const VQCOMBDETAIL> rows)
{
    std::vector<SecurityKey> keys;
    for (const VQCOMBDETAIL& row : rows)
        keys.push_back({row.market, row.code});
    const auto quotes = quotes::GetQuotesByCode(keys);
    // A basket's members lie in few markets.
    std::map<std::string, int, std::less<>> marketDates;
    // Sized to the rows beforehand, so a code without a quote, or an answer shorter than the
    // request, leaves an empty entry and the order still matches.
    std::vector<std::optional<LiveMember>> members(rows.size());
    for (std::size_t n = 0; n < rows.size() && n < quotes.size(); ++n) {
        if (!quotes[n])
            continue;
        const std::string_view market = rows[n].market.view();
        auto date = marketDates.find(market);
        if (date == marketDates.end())
            date = marketDates.emplace(market, quotes::GetMarketDate(market)).first;
        members[n] = QuotedMember(*quotes[n], date->second);
    }
    return members;
}

}  // namespace

LiveSources LiveQuoteSources()
{
    return {
        .members = QuotedMembers,
        .storedPreviousClose =
            [](const CombIndexRecord& record) {
                // Without a quote the answer is 0, which LiveCycle takes as none and so keeps the
                // close it has.
                const auto quote = quotes::GetQuoteByCode(record.code, kBasketMarket);
                return quote ? (*quote)[Field::PreviousClose] : 0.0;
            },
        .ready =
            [] { return Clock::TimeOfDay() >= kLiveStart && !quotes::IsClearing(Market::SL) && quotes::CanRefresh(); },
        .publish =
            [](const CombIndexRecord& record, std::size_t place, const BasketValues& values) {
                // The code record only points to this local extension, so the pointer holds no
                // longer than this call.
                CodeExtension extension{.previousClose = record.previousIndexClose, .live = values};
                VQStockCode_Packet code = BasketCode(record, place);
                code.extension = &extension;
                quotes::ProcessUserIndex(code);
            },
    };
}

CVQCalcThreadMgr::CVQCalcThreadMgr(CombIndexTable& table, HistorySources history, LiveSources live,
                                   std::chrono::milliseconds liveInterval)
    : m_table(table), m_historySources(std::move(history)), m_liveSources(std::move(live)), m_liveInterval(liveInterval)
{
}

CVQCalcThreadMgr::~CVQCalcThreadMgr()
{
    Stop();
}

std::shared_ptr<PassProgress> CVQCalcThreadMgr::StartHisCalc(std::string code)
{
    std::scoped_lock lock(m_mutex);
    if (m_historyRunning)
        return nullptr;
    // The last thread clears m_historyRunning before its closing StartDynCalc, which lifts the
    // pause. It must be joined before the pause is set below, or it could undo the pause of the
    // new pass.
    if (m_history.joinable())
        m_history.join();
    auto progress = std::make_shared<PassProgress>();
    m_livePaused = true;
    m_historyRunning = true;
    m_history = std::jthread([this, progress, code = std::move(code)](std::stop_token stop) {
        std::vector<CombIndexRecord> records = m_table.CopyIndexTable();
        // A pass that returns false, as when it is interrupted, writes nothing back.
        if (RunHistoryPass(records, m_historySources, Clock::Today(), code, *progress, stop))
            m_table.WriteBackIndexTable(records);
        // Set after the write-back, so whoever sees the progress finished finds the results in the
        // table.
        progress->finished = true;
        m_historyRunning = false;
        // Reached after a failed pass too, so the live index does not stay paused.
        StartDynCalc();
    });
    return progress;
}

void CVQCalcThreadMgr::InterruptHisCalc()
{
    std::scoped_lock lock(m_mutex);
    JoinHistory();
}

// The caller holds m_mutex while this waits, so the history thread must never lock m_mutex itself.
void CVQCalcThreadMgr::JoinHistory()
{
    if (!m_history.joinable())
        return;
    m_history.request_stop();
    m_history.join();
}

void CVQCalcThreadMgr::StartDynCalc()
{
    // The reload is asked for before the pause is lifted; the other way round, the loop could run
    // a cycle on its old copy.
    m_liveReload = true;
    m_livePaused = false;
    m_wake.notify_all();
    // Under the lock only: the two stores' loaders may both start it, while the window thread stops it.
    std::scoped_lock lock(m_wakeMutex);
    if (!m_live.joinable())
        m_live = std::jthread([this](std::stop_token stop) { LiveLoop(stop); });
}

void CVQCalcThreadMgr::Stop()
{
    {
        // The history goes first because its thread ends by starting the live index; a live thread
        // started that way is still caught below.
        std::scoped_lock lock(m_mutex);
        JoinHistory();
    }
    std::jthread live;
    {
        std::scoped_lock lock(m_wakeMutex);
        // Moved out under the lock but joined without it: the loop needs m_wakeMutex to leave its
        // wait, so joining under it would deadlock.
        live = std::move(m_live);
    }
    StopAndJoin(live, m_wake);
}

void CVQCalcThreadMgr::LiveLoop(std::stop_token stop)
{
    std::vector<CombIndexRecord> records;
    while (!stop.stop_requested()) {
        // The pause is tested first, so a reload asked for during a pass is not used up before the
        // pass is done.
        if (!m_livePaused && m_liveReload.exchange(false))
            records = m_table.CopyIndexTable();
        if (!m_livePaused && !records.empty() && (!m_liveSources.ready || m_liveSources.ready()))
            LiveCycle(records);
        std::unique_lock lock(m_wakeMutex);
        // The predicate is always false, so the wait lasts the whole interval unless a stop is
        // requested.
        m_wake.wait_for(lock, stop, m_liveInterval, [] { return false; });
    }
}

void CVQCalcThreadMgr::LiveCycle(std::vector<CombIndexRecord>& records)
{
    // Each member is looked up once a cycle, however many baskets hold it, and all of them together; the quote service
    // has let go of its lock before the baskets are worked out and published.
    const auto keyOf = [](const VQCOMBDETAIL& row) { return row.market.str() + '|' + row.code.str(); };
    // Keyed by market and code with a bar between them; without it, "A" with "BC1" and "AB" with
    // "C1" would share a key.
    std::unordered_map<std::string, std::optional<LiveMember>> members;
    std::vector<VQCOMBDETAIL> rows;
    for (const CombIndexRecord& record : records) {
        if (record.state == INDEX_FREE)
            continue;
        for (const VQCOMBDETAIL& row : record.members) {
            // try_emplace succeeds only for the first row of a key: two baskets of two members
            // with one in common ask for three quotes. Cash has no quote and is left out, so the
            // lookup gives null for it.
            if (row.code.view() != kCashCode && members.try_emplace(keyOf(row)).second)
                rows.push_back(row);
        }
    }
    if (!rows.empty() && m_liveSources.members) {
        auto quoted = m_liveSources.members(rows);
        for (std::size_t n = 0; n < rows.size() && n < quoted.size(); ++n)
            members[keyOf(rows[n])] = std::move(quoted[n]);
    }
    // The pointers lead into `members`, which must not change from here until the baskets are
    // done.
    const LiveLookup lookup = [&](const VQCOMBDETAIL& row) -> const LiveMember* {
        const auto found = members.find(keyOf(row));
        return found != members.end() && found->second ? &*found->second : nullptr;
    };
    // Free records are skipped but still counted, since the place decides the basket's position in
    // the market.
    for (std::size_t place = 0; place < records.size(); ++place) {
        CombIndexRecord& record = records[place];
        // The pause is tested for each basket, so a pass started in mid-cycle keeps the remaining
        // ones from being published.
        if (record.state == INDEX_FREE || m_livePaused)
            continue;
        // The quote service's close moves on with the trading day; the pass's serves until it has one.
        if (const double stored = m_liveSources.storedPreviousClose ? m_liveSources.storedPreviousClose(record) : 0;
            stored > 0)
            record.previousIndexClose = stored;
        const LiveResult result =
            LiveBasketValues(record.head.kind, record.members, lookup, record.previousIndexClose, Clock::Today());
        // The counts go into a copy of the head and are handed over even when the result is not
        // valid; only publishing depends on that.
        VQCOMBHEAD counts = record.head;
        counts.atUpperLimit = result.atUpperLimit;
        counts.atLowerLimit = result.atLowerLimit;
        counts.halted = result.halted;
        if (m_liveSources.limitCounts)
            m_liveSources.limitCounts(counts);
        if (result.valid && result.values.index > 0 && m_liveSources.publish)
            m_liveSources.publish(record, place, result.values);
    }
    // Counts distinct members, quoted or not, and leaves out cash.
    m_lastLookups = members.size();
}

}  // namespace tt::baskets
