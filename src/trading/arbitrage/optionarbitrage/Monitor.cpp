/*
 * Values parity, vertical-spread and box-spread arbitrage of stock options on a worker and keeps
 * the results for other threads to read. On each tick the store has the calculator take the next
 * underlying from the chains, arrange its contracts by strike and month, and put parity and spread
 * rows back into the same store. The two spread tables have a fixed size, stay sorted by profit,
 * and post a message to their window when they change. Rows are shared under the store's mutex and
 * read as copies; the chains have their own mutex. Start builds the chains and clears old rows
 * before the worker runs.
 */
#include "trading/arbitrage/optionarbitrage/api/Monitor.h"

#include "base/Format.h"
#include "base/Log.h"
#include "frameworkapi/ui/Wnd.h"
#include "trading/arbitrage/optionarbitrage/api/Events.h"
#include "trading/arbitrage/optionarbitrage/api/Module.h"
#include "trading/arbitrage/optionlab/api/CodeTable.h"
#include "trading/core/api/LockedCopy.h"
#include "trading/core/api/TradeValues.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace tt::trading::optionarbitrage {
namespace {

/// The worker values one underlying after each wait.
constexpr auto kStepPeriod = std::chrono::milliseconds(100);
/// Below these a price counts as missing.
constexpr double kNoOptionPrice = 0.00001;
constexpr double kNoUnderlyingAsk = 0.0001;

}  // namespace

std::optional<OptionLegQuote> ReadLegQuoteByIndex(const DeskQuotes& quotes, StockPosition index)
{
    // One record reused on each thread: a quote is large, and a step reads hundreds.
    thread_local stock_hq quote;
    if (!quotes.FillQuoteAt(index, quote))
        return std::nullopt;
    return OptionLegQuote::Of(quote);
}

std::optional<OptionLegQuote> ReadLegQuote(const DeskQuotes& quotes, std::string_view code, std::string_view market)
{
    const auto quote = quotes.Quote(code, market);
    return quote ? std::optional(OptionLegQuote::Of(*quote)) : std::nullopt;
}

namespace {

OPSPREADLEG OptionLeg(const OptionLegQuote& quote, char side)
{
    OPSPREADLEG leg;
    leg.code = quote.code.view();
    leg.market = quote.market.view();
    leg.side = side;
    leg.quantity = 1;
    leg.unit = quote.contract ? quote.contract->contractUnit : 0;
    return leg;
}

// The amount goes into the quantity with a unit of 1, so that quantity times unit reads the same
// way as for an option leg.
OPSPREADLEG CashLeg(std::int64_t amount)
{
    OPSPREADLEG leg;
    leg.code = kCashCode;
    leg.market = kCashMarket;
    leg.cash = 1;
    leg.side = SIDE_BUY;
    leg.quantity = amount;
    leg.unit = 1;
    return leg;
}

/// Whole yuan, rounded as printf's "%0.0f" rounds.
std::int32_t WholeYuan(double profit)
{
    // In the default rounding mode ties go to the even number: 2.5 gives 2 and 3.5 gives 4. A
    // profit of 0.5 therefore becomes 0 and does not reach the 1 yuan that an empty table asks
    // for, while 0.6 does.
    const double rounded = std::nearbyint(profit);
    return rounded == 0 ? 0 : static_cast<std::int32_t>(rounded);
}

/// The place of a value among ordered ones; -1 when it is not among them.
int RankOf(const std::vector<int>& values, int value)
{
    // The values must be in ascending order for the binary search. Among {10, 20, 30} the value 20
    // gives 1, and 25 stops at 30, which is not equal, and gives -1.
    const auto found = std::ranges::lower_bound(values, value);
    return found == values.end() || *found != value ? -1 : static_cast<int>(found - values.begin());
}

/// Named rows first, the most profitable first; empty rows last, so that an empty first row means an empty table.
void SortTable(std::vector<OPSPREADROW>& table)
{
    std::ranges::sort(table, [](const OPSPREADROW& a, const OPSPREADROW& b) {
        const bool aNamed = !a.name.view().empty(), bNamed = !b.name.view().empty();
        if (aNamed != bNamed)
            return aNamed;
        return a.profit > b.profit;
    });
}

}  // namespace

// The functions hold references, so the quotes, the settings and the stock leg must outlive the
// returned sources. Fees and account type are read at the time of each call, so a changed setting
// counts from the next underlying valued.
CalcSources LiveCalcSources(const DeskQuotes& quotes, const CSetMgr& settings, const StockLegAccount& stockLeg)
{
    return {.quoteByIndex = [&quotes](StockPosition index) { return ReadLegQuoteByIndex(quotes, index); },
            .quoteByCode = [&quotes](std::string_view code,
                                     std::string_view market) { return ReadLegQuote(quotes, code, market); },
            .fees = [&settings] { return settings.GetFeeRateSetData(); },
            .stockAccountType = [&stockLeg] { return stockLeg.Type(); },
            .now = Clock::Now};
}

// The chains ------------------------------------------------------------------------------------------------------

OPChainInfo::OPChainInfo() : m_table(std::make_unique<optionlab::OptionCodeTable>()) {}

// Chains given ready-made have no code table. The build methods then only count what is there, and
// the rows count as complete from the start.
OPChainInfo::OPChainInfo(std::vector<OPUNDERLYINGINFO> fixed) : m_rows(std::move(fixed)), m_complete(true) {}

// Defaulted here, where the full type of the code table is included, because the unique_ptr needs
// it to delete the table.
OPChainInfo::~OPChainInfo() = default;

int OPChainInfo::BuildOptionChains()
{
    if (!m_table) {
        int contracts = 0;
        for (const OPUNDERLYINGINFO& row : GetUnderlyings())
            contracts += static_cast<int>(row.contracts.size());
        return contracts;
    }
    return m_table->Load();
}

int OPChainInfo::BuildUnderlyings()
{
    if (!m_table)
        return static_cast<int>(UnderlyingCount());
    // The table is built before the lock is taken, so readers of the old rows do not wait for it.
    // The rows and the completeness flag then change together under one lock.
    const int count = m_table->BuildUnderlyings();
    const std::scoped_lock lock(m_mutex);
    m_rows = m_table->Underlyings();
    m_complete = m_table->IsComplete();
    return count;
}

bool OPChainInfo::IsChainComplete() const
{
    return CopyUnder(m_mutex, m_complete);
}

void OPChainInfo::ForgetSubscription()
{
    if (m_table)
        m_table->ForgetSubscription();
}

std::vector<OPUNDERLYINGINFO> OPChainInfo::GetUnderlyings() const
{
    return CopyUnder(m_mutex, m_rows);
}

std::optional<OPUNDERLYINGINFO> OPChainInfo::Underlying(std::size_t index) const
{
    // The index is checked under the same lock as the copy, since the rows may have been rebuilt
    // after the caller asked for their count.
    const std::scoped_lock lock(m_mutex);
    if (index >= m_rows.size())
        return std::nullopt;
    return m_rows[index];
}

std::size_t OPChainInfo::UnderlyingCount() const
{
    const std::scoped_lock lock(m_mutex);
    return m_rows.size();
}

// The calculator -------------------------------------------------------------------------------------------------

struct OPArbCalculator::StepQuotes {
    const CalcSources& sources;
    std::unordered_map<StockPosition, std::optional<OptionLegQuote>> byIndex;

    // Reads each index once per pass, failures included, so that all rows of one underlying are
    // valued on the same quotes. The pointer stays valid while further quotes are added, because
    // an unordered_map does not move its elements when it grows; ScanStrikePairs holds four such
    // pointers at once.
    const OptionLegQuote* Get(StockPosition index)
    {
        auto [entry, added] = byIndex.try_emplace(index);
        if (added)
            entry->second = sources.quoteByIndex(index);
        return entry->second ? &*entry->second : nullptr;
    }
};

std::string SpreadRowName(std::string_view underlyingName, int expiry, int strikeLo, int decimalsLo, int strikeHi,
                          int decimalsHi, std::string_view suffix)
{
    const int year = expiry / 10000 % 100, month = expiry / 100 % 100;
    return Format("%s%02d%02d@%.*f/%.*f%s", underlyingName, year, month, decimalsLo, PriceFromInt(strikeLo), decimalsHi,
                  PriceFromInt(strikeHi), suffix);
}

OPArbCalculator::OPArbCalculator(CalcSources sources) : m_sources(std::move(sources)) {}

// Values one underlying per call, in turn: with three rows the calls take 0, 1, 2 and then 0
// again. One underlying therefore waits for as many steps as there are underlyings before it is
// valued anew.
void OPArbCalculator::Step(const OPChainInfo& chains, OPMonitorStore& monitor)
{
    const std::size_t count = chains.UnderlyingCount();
    if (count == 0)
        return;
    // This also catches a chain that was rebuilt with fewer rows since the last step.
    if (m_nextIndex >= count)
        m_nextIndex = 0;
    if (const auto row = chains.Underlying(m_nextIndex++))
        CalcUnderlying(*row, monitor);
}

// Builds one row per strike with its calls and puts placed by month, values parity on each, then
// compares the strikes pairwise. Without a quote of the underlying the pass goes on: the rows
// still get their months and units, but no parity profit.
void OPArbCalculator::CalcUnderlying(const OPUNDERLYINGINFO& row, OPMonitorStore& monitor)
{
    if (row.contracts.empty())
        return;
    const std::vector<int> expiries = row.Expiries();
    const int monthCount = std::min(static_cast<int>(expiries.size()), kMonthSlots);
    const std::optional<OptionLegQuote> underlying = m_sources.quoteByCode(row.code, row.market);
    if (!underlying)
        LogWarning("没有取到标的行情[%s]", row.code);

    // Taken once, so that all rows of this pass use the same rates.
    const FEERATEALLDATA fees = m_sources.fees();
    StepQuotes quotes{m_sources, {}};
    std::vector<OPSTRIKEROW> rows;
    for (const int strike : row.Strikes()) {
        OPSTRIKEROW strikeRow;
        strikeRow.strikeKey = strike;
        for (const OPCHAINITEM& item : row.contracts) {
            if (item.strike != strike)
                continue;
            // The slot is the month's rank among all expiries of the underlying, so a month has
            // the same slot in each strike row. With expiries 20240327 and 20240424 an April
            // contract goes to slot 1 even where the strike has no March contract. Months beyond
            // the last slot are left out.
            const int slot = RankOf(expiries, item.expiry);
            if (slot < 0 || slot >= kMonthSlots)
                continue;
            // The first contract of a side and month takes the slot; a standard one replaces an adjusted one.
            const bool call = item.callOrPut == 'C';
            OPMONTHSLOT& month = strikeRow.months[slot];
            std::int32_t& expiry = call ? month.callExpiry : month.putExpiry;
            std::uint32_t& index = call ? month.callIndex : month.putIndex;
            // An expiry of 0 marks a slot that no contract has taken yet.
            if (expiry == 0) {
                expiry = item.expiry;
                index = item.stockIndex;
            } else if (item.IsStandard()) {
                index = item.stockIndex;
            }
        }
        rows.push_back(CalcParityRow(row, underlying, strikeRow, monthCount, quotes, fees));
    }
    if (rows.size() >= 2)
        ScanStrikePairs(row, underlying, rows, quotes, fees, monitor);
    // This comes last because it moves the rows away, and the pair scan reads them through a span.
    monitor.PutRows(row.code, row.market, std::move(rows));
}

// Fills the results of one strike, month by month, and returns the row. A month keeps a zero
// result when a side, a quote or a contract is absent, when the units differ, or when neither
// direction earns anything.
OPSTRIKEROW OPArbCalculator::CalcParityRow(const OPUNDERLYINGINFO&, const std::optional<OptionLegQuote>& underlying,
                                           OPSTRIKEROW strike, int monthCount, StepQuotes& quotes,
                                           const FEERATEALLDATA& fees)
{
    const int today = m_sources.now().date;
    const int account = m_sources.stockAccountType();
    for (int m = 0; m < monthCount; ++m) {
        const OPMONTHSLOT& month = strike.months[m];
        OPPARITYRESULT& result = strike.results[m];
        result = {};
        if (month.callExpiry == 0 || month.putExpiry == 0)
            continue;
        const OptionLegQuote* call = quotes.Get(month.callIndex);
        const OptionLegQuote* put = quotes.Get(month.putIndex);
        if (!call || !put || !call->contract || !put->contract)
            continue;
        const int unit = call->contract->contractUnit;
        // Set before the checks below, so that a month which cannot be valued still shows its
        // unit.
        result.unit = unit;
        if (put->contract->contractUnit != unit || !underlying)
            continue;
        Estimate best;
        int direction = 0;
        // The forward direction sells the call at its bid and buys the put and the underlying at
        // their asks, so these three prices must exist.
        if (call->bid > kNoOptionPrice && put->ask > kNoOptionPrice && underlying->ask > kNoUnderlyingAsk) {
            best = CalcParityValue(*underlying, *call, *put, fees, ParityDirection::Forward, account, today);
            direction = 1;
        }
        // The reverse is tried only when the forward was not priced or earned nothing. If the
        // forward gives -12 and the reverse 30, the result is direction -1 with a profit of 30; if
        // the reverse has no prices, the forward's loss stays in the estimate and is dropped
        // below.
        if (best.profit <= 0 && call->ask > kNoOptionPrice && put->bid > kNoOptionPrice &&
            underlying->bid > kNoOptionPrice) {
            best = CalcParityValue(*underlying, *call, *put, fees, ParityDirection::Reverse, account, today);
            direction = -1;
        }
        if (best.profit > 0) {
            result.direction = direction;
            result.profit = best.profit;
            result.annualised = best.annualised;
            result.fees = best.fees;
        }
    }
    return strike;
}

// Takes each pair of strikes once, so ten strikes give 45 pairs, and values the spreads of each
// expiry that both have with a call and a put.
void OPArbCalculator::ScanStrikePairs(const OPUNDERLYINGINFO& row, const std::optional<OptionLegQuote>& underlying,
                                      std::span<const OPSTRIKEROW> rows, StepQuotes& quotes, const FEERATEALLDATA& fees,
                                      OPMonitorStore& monitor)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            const OPSTRIKEROW& low = rows[i].strikeKey < rows[j].strikeKey ? rows[i] : rows[j];
            // Comparing addresses tells which of the two rows was chosen as the low one, so the
            // other becomes the high one whatever order the rows come in.
            const OPSTRIKEROW& high = &low == &rows[i] ? rows[j] : rows[i];
            for (int m = 0; m < kMonthSlots && low.months[m].callExpiry > 0; ++m) {
                const OPMONTHSLOT& lowMonth = low.months[m];
                for (int n = 0; n < kMonthSlots && high.months[n].callExpiry != 0; ++n) {
                    const OPMONTHSLOT& highMonth = high.months[n];
                    if (highMonth.callExpiry != lowMonth.callExpiry || lowMonth.putExpiry == 0 ||
                        highMonth.putExpiry == 0)
                        continue;
                    const OptionLegQuote* callLo = quotes.Get(lowMonth.callIndex);
                    const OptionLegQuote* putLo = quotes.Get(lowMonth.putIndex);
                    const OptionLegQuote* callHi = quotes.Get(highMonth.callIndex);
                    const OptionLegQuote* putHi = quotes.Get(highMonth.putIndex);
                    if (!callLo || !putLo || !callHi || !putHi)
                        continue;
                    CalcSpreadRows(row, underlying, *callLo, *callHi, *putLo, *putHi, low.strikeKey, high.strikeKey,
                                   lowMonth.callExpiry, fees, monitor);
                }
            }
        }
    }
}

// False when a leg has no last price and its update time is still the one remembered. A position
// met for the first time counts as active. The loop does not stop at an inactive leg, so that the
// remaining legs are remembered too.
bool OPArbCalculator::CheckLegActivity(std::initializer_list<const OptionLegQuote*> legs)
{
    bool active = true;
    for (const OptionLegQuote* leg : legs) {
        const auto [memo, added] = m_legMemo.try_emplace(leg->position, leg->updateTime);
        if (!added && memo->second == leg->updateTime && leg->last <= kNothing)
            active = false;
    }
    return active;
}

// Values four rows for one pair of strikes and one month: a call and a put vertical, and a box in
// two directions. Returns false when nothing was valued, because a leg is inactive or the contract
// units differ.
bool OPArbCalculator::CalcSpreadRows(const OPUNDERLYINGINFO& row, const std::optional<OptionLegQuote>& underlying,
                                     const OptionLegQuote& callLo, const OptionLegQuote& callHi,
                                     const OptionLegQuote& putLo, const OptionLegQuote& putHi, int strikeLo,
                                     int strikeHi, int expiry, const FEERATEALLDATA& fees, OPMonitorStore& monitor)
{
    // One name per pair and month; the other rows append their suffix.
    const std::string name = SpreadRowName(row.name, expiry, strikeLo, callHi.decimals, strikeHi, putHi.decimals, "");
    const std::string putName = name + "-P", reverseName = name + "-R";
    // Rows put earlier under these names rest on quotes that no longer move, so they leave the
    // tables. The names must be the same as those given to make below, as the store finds rows by
    // name.
    if (!CheckLegActivity({&callLo, &callHi, &putLo, &putHi})) {
        monitor.ClearSpreadRows(SPREAD_VERTICAL, {name, putName});
        monitor.ClearSpreadRows(SPREAD_BOX, {name, reverseName});
        return false;
    }
    const auto unit = [](const OptionLegQuote& leg) { return leg.contract ? leg.contract->contractUnit : 0; };
    const int lowCallUnit = unit(callLo);
    if (unit(callHi) != lowCallUnit || unit(putLo) != lowCallUnit || unit(putHi) != lowCallUnit)
        return false;
    // An empty quote stands in for a missing underlying, so the spreads are still valued.
    const OptionLegQuote none;
    const OptionLegQuote& under = underlying ? *underlying : none;
    const DateTime now = m_sources.now();
    const std::int64_t width = strikeHi - strikeLo;

    // Values one row and offers it to the store, which decides whether it is kept. The boxes bring
    // five legs and the verticals three, so the row's leg array must have room for five.
    const auto make = [&](const std::string& rowName, SpreadKind kind, int direction, SpreadValuation valuation,
                          std::initializer_list<OPSPREADLEG> legs) {
        const Estimate estimate = CalcSpreadValue(under, callLo, callHi, putLo, putHi, fees, valuation, now.date);
        OPSPREADROW spread;
        spread.name = rowName;
        spread.kind = kind;
        spread.direction = direction;
        spread.profit = WholeYuan(estimate.profit);
        spread.annualised = estimate.annualised;
        spread.fees = estimate.fees;
        spread.date = now.date;
        spread.time = now.time;
        spread.legCount = static_cast<std::int32_t>(legs.size());
        std::ranges::copy(legs, spread.legs);
        monitor.PutSpreadRow(spread);
    };
    const OPSPREADLEG sellLowCall = OptionLeg(callLo, SIDE_SELL), buyHighCall = OptionLeg(callHi, SIDE_BUY);
    const OPSPREADLEG buyLowPut = OptionLeg(putLo, SIDE_BUY), sellHighPut = OptionLeg(putHi, SIDE_SELL);
    // The strike difference times the contract unit, multiplied in 64 bits: a difference of 500
    // with a unit of 10000 gives 5000000.
    const OPSPREADLEG cash = CashLeg(width * lowCallUnit);
    make(name, SPREAD_VERTICAL, 1, SpreadValuation::CallVertical, {sellLowCall, buyHighCall, cash});
    make(putName, SPREAD_VERTICAL, 1, SpreadValuation::PutVertical,
         {sellHighPut, buyLowPut, CashLeg(width * unit(putLo))});
    // The box may share its name with the call vertical, because the kind puts them in different
    // tables.
    make(name, SPREAD_BOX, 1, SpreadValuation::Box, {sellLowCall, buyHighCall, buyLowPut, sellHighPut, cash});
    make(reverseName, SPREAD_BOX, -1, SpreadValuation::ReverseBox,
         {sellLowCall, buyHighCall, buyLowPut, sellHighPut, cash});
    return true;
}

// The store ------------------------------------------------------------------------------------------------------

OPMonitorStore::OPMonitorStore(const DeskQuotes& quotes, const CSetMgr& settings, const StockLegAccount& stockLeg)
    : OPMonitorStore(std::make_unique<OPChainInfo>(), LiveCalcSources(quotes, settings, stockLeg))
{
}

// Both tables are filled with empty rows and keep this size from then on, which is what lets the
// store use the first and last row without checking for an empty vector.
OPMonitorStore::OPMonitorStore(std::unique_ptr<OPChainInfo> chains, CalcSources sources)
    : m_chains(std::move(chains)), m_calculator(std::move(sources)), m_vertical(kRowsPerTable), m_box(kRowsPerTable)
{
}

// The worker calls Step on this object, so it is stopped before any member goes away.
OPMonitorStore::~OPMonitorStore()
{
    Stop();
}

void OPMonitorStore::SetTableWnds(HWND vertical, HWND box)
{
    const std::scoped_lock lock(m_mutex);
    m_verticalWnd = vertical;
    m_boxWnd = box;
}

int OPMonitorStore::BuildChains()
{
    m_chains->BuildOptionChains();
    const int count = m_chains->BuildUnderlyings();
    // A build that found nothing does not count, so the next GetUnderlyings tries again.
    m_chainsBuilt = count > 0;
    return count;
}

bool OPMonitorStore::IsChainComplete() const
{
    return m_chains->IsChainComplete();
}

std::vector<OPUNDERLYINGINFO> OPMonitorStore::GetUnderlyings()
{
    if (!m_chainsBuilt)
        BuildChains();
    return m_chains->GetUnderlyings();
}

std::vector<OPSTRIKEROW> OPMonitorStore::GetRows(std::string_view code) const
{
    const std::scoped_lock lock(m_mutex);
    for (const StrikeEntry& entry : m_strikes)
        if (entry.code == code)
            return entry.rows;
    return {};
}

std::optional<OPSTRIKEROW> OPMonitorStore::GetRow(std::string_view code, int strikeKey) const
{
    const std::scoped_lock lock(m_mutex);
    for (const StrikeEntry& entry : m_strikes) {
        if (entry.code != code)
            continue;
        for (const OPSTRIKEROW& row : entry.rows)
            if (row.strikeKey == strikeKey)
                return row;
    }
    return std::nullopt;
}

// Replaces the row of the same strike or inserts a new one at its place, which keeps the rows in
// ascending order of strike.
void OPMonitorStore::PutRow(std::string_view code, std::string_view market, const OPSTRIKEROW& row)
{
    const std::scoped_lock lock(m_mutex);
    auto entry = std::ranges::find(m_strikes, code, &StrikeEntry::code);
    if (entry == m_strikes.end()) {
        m_strikes.push_back({std::string(code), std::string(market), {row}});
        return;
    }
    // The plus passes a plain value, so that no reference is bound to the record's field.
    auto same = std::ranges::find(entry->rows, +row.strikeKey, &OPSTRIKEROW::strikeKey);
    if (same != entry->rows.end())
        *same = row;
    else
        entry->rows.insert(std::ranges::upper_bound(entry->rows, +row.strikeKey, {}, &OPSTRIKEROW::strikeKey), row);
}

// Replaces all rows of the underlying, so a strike that has left the chain disappears with them.
// Sorting comes before the lock to keep it short, and PutRow relies on the order.
void OPMonitorStore::PutRows(std::string_view code, std::string_view market, std::vector<OPSTRIKEROW> rows)
{
    std::ranges::sort(rows, {}, &OPSTRIKEROW::strikeKey);
    const std::scoped_lock lock(m_mutex);
    auto entry = std::ranges::find(m_strikes, code, &StrikeEntry::code);
    if (entry == m_strikes.end())
        m_strikes.push_back({std::string(code), std::string(market), std::move(rows)});
    else
        entry->rows = std::move(rows);
}

std::vector<OPSPREADROW> OPMonitorStore::GetSpreadRows(SpreadKind kind) const
{
    const std::scoped_lock lock(m_mutex);
    return kind == SPREAD_BOX ? m_box : m_vertical;
}

// Returns a reference into the shared tables, so the caller must hold the mutex for as long as it
// uses it.
std::vector<OPSPREADROW>& OPMonitorStore::Table(SpreadKind kind)
{
    return kind == SPREAD_BOX ? m_box : m_vertical;
}

// Offers a row to the table of its kind: a name already there is updated, and a new one must earn
// at least 1 yuan or, in a full table, beat the last row. Rows of another kind are ignored.
void OPMonitorStore::PutSpreadRow(const OPSPREADROW& row)
{
    if (row.kind != SPREAD_VERTICAL && row.kind != SPREAD_BOX)
        return;
    const SpreadKind kind = static_cast<SpreadKind>(row.kind);
    bool changed = false;
    {
        const std::scoped_lock lock(m_mutex);
        std::vector<OPSPREADROW>& table = Table(kind);
        bool& emptyReported = kind == SPREAD_BOX ? m_boxEmptyReported : m_verticalEmptyReported;
        // Sorting keeps named rows first, so an empty first row means that the whole table is
        // empty.
        if (table.front().name.view().empty()) {
            // An empty table takes only a row that earns something; the first that does not is reported once.
            if (row.profit >= 1) {
                table.front() = row;
                changed = true;
            } else if (!emptyReported) {
                // Nothing in the table changes here, but the window is told once; further rows
                // that earn nothing stay silent until the table has been filled again.
                emptyReported = true;
                changed = true;
            }
        } else {
            emptyReported = false;
            auto same = std::ranges::find_if(table, [&](const OPSPREADROW& kept) { return kept.name == row.name; });
            if (same != table.end()) {
                *same = row;
                // A known row that stops earning keeps its place in the table but loses its date;
                // the next value of 1 or more brings the date back.
                if (row.profit < 1)
                    same->date = 0;
                changed = true;
            } else if (table.back().name.view().empty() ? row.profit >= 1 : table.back().profit < row.profit) {
                // After sorting, the last row is either empty or the least profitable. In a full
                // table ending at 40 a new row with 55 replaces it, and one with 40 does not.
                table.back() = row;
                changed = true;
            }
            if (changed)
                SortTable(table);
        }
    }
    // TableChanged takes the same mutex, so it is called only after the block above has let it go.
    if (changed)
        TableChanged(kind);
}

// Empties the named rows and sorts them to the end. Names not in the table are skipped, and the
// window hears once for the whole list.
void OPMonitorStore::ClearSpreadRows(SpreadKind kind, std::initializer_list<std::string_view> names)
{
    bool changed = false;
    {
        const std::scoped_lock lock(m_mutex);
        std::vector<OPSPREADROW>& table = Table(kind);
        for (const std::string_view name : names) {
            auto found = std::ranges::find_if(table, [&](const OPSPREADROW& row) { return row.name.view() == name; });
            if (found != table.end()) {
                *found = {};
                changed = true;
            }
        }
        if (changed)
            SortTable(table);
    }
    if (changed)
        TableChanged(kind);
}

void OPMonitorStore::TableChanged(SpreadKind kind)
{
    HWND window = 0;
    {
        const std::scoped_lock lock(m_mutex);
        window = kind == SPREAD_BOX ? m_boxWnd : m_verticalWnd;
    }
    // Posted rather than sent, so the worker does not wait for the window to handle it.
    if (window)
        PostMessage(window, WM_OPMONITOR, OPMONITOR_TABLE_CHANGED, kRowsPerTable);
}

void OPMonitorStore::Start()
{
    BuildChains();
    {
        // A new run values everything afresh: no row of the last one may be acted on.
        const std::scoped_lock lock(m_mutex);
        m_strikes.clear();
        m_vertical.assign(kRowsPerTable, {});
        m_box.assign(kRowsPerTable, {});
    }
    // The worker starts last, so that its first step finds the chains built and cannot have its
    // rows cleared.
    m_worker.Start(kStepPeriod, [this] { Step(); });
    m_stopped = false;
}

void OPMonitorStore::Stop()
{
    m_chains->ForgetSubscription();
    m_worker.Stop();
    m_stopped = true;
}

bool OPMonitorStore::IsRunning() const
{
    return m_worker.IsRunning();
}

void OPMonitorStore::Pause()
{
    m_worker.Pause(true);
}

void OPMonitorStore::Resume()
{
    m_worker.Pause(false);
}

// Runs without the mutex, since the calculator writes back through PutRows, PutSpreadRow and
// ClearSpreadRows, which lock for themselves.
void OPMonitorStore::Step()
{
    m_calculator.Step(*m_chains, *this);
}

}  // namespace tt::trading::optionarbitrage
