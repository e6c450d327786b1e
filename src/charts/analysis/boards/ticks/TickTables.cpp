/*
 * Condenses the day's ticks into a list of trades and a table of volumes by price, taking in only
 * what is new at each update. Update() first checks whether the given ticks continue those already
 * read and starts afresh if not, then passes each new tick through both calculations. The running
 * turnover and the last tick carry over from one tick to the next and from one update to the next.
 */
#include "charts/analysis/api/TickTables.h"

namespace tt::charts {
namespace {

/// Noon of the next day: night sessions end before it.
constexpr int kLatestTime = 129600;
/// An index's prices are gathered in tenths of a point, and its amounts shown in hundreds.
constexpr int kIndexBucket = 1000, kIndexUnit = 100;

}  // namespace

// Compares only the last tick read, not all before it, so the check costs the same however long
// the day is.
bool TickTables::IsContinuedBy(const stock_hq& quote, std::span<const VQTickData_Packet> ticks) const
{
    if (quote.position != m_position || ticks.size() < m_seen)
        return false;
    if (m_seen == 0)
        return true;
    const VQTickData_Packet& last = ticks[m_seen - 1];
    return last.timeWord == m_lastTick.timeWord && last.price == m_lastTick.price && last.volume == m_lastTick.volume;
}

// Returns whether anything was taken in. After 100 ticks, a span of 103 has only its last three
// read.
bool TickTables::Update(const stock_hq& quote, std::span<const VQTickData_Packet> ticks)
{
    const bool continued = IsContinuedBy(quote, ticks);
    if (continued && ticks.size() == m_seen)
        return false;
    // The reset also sets m_seen to 0, so the loop below reads from the start. It must precede the
    // fields set here.
    if (!continued || m_seen == 0) {
        *this = {};
        m_position = quote.position;
        m_unit = quote.market != "HK" && IsIndex(quote.type) ? kIndexUnit : ShownLot(quote.market, quote.lotSize);
        // The first trade's change in open interest is thus measured from the previous day's.
        m_lastTick.book.openInterest = static_cast<std::int32_t>(quote[Field::PreviousOpenInterest]);
    }
    for (const VQTickData_Packet& tick : ticks.subspan(m_seen)) {
        CalcCJTick(quote, tick);
        CalcPrcVol(quote, tick);
        // Replaced only after CalcCJTick(), which needs the tick before.
        m_lastTick = tick;
    }
    m_seen = ticks.size();
    return true;
}

void TickTables::CalcCJTick(const stock_hq& quote, const VQTickData_Packet& tick)
{
    const bool isIndex = IsIndex(quote.type);
    const double turnover = isIndex ? tick.amount : tick.volume;
    const bool indexMoved = isIndex && tick.price > 0 && (m_trades.empty() || tick.price != m_trades.back().price);
    // Turnover is a running total: 500, 500, 800 lists trades of 500 and 300. An index is also
    // listed when only its price moves.
    if ((turnover <= m_turnover && !indexMoved) || tick.seconds() > kLatestTime || tick.price < 0)
        return;

    const bool hasInterest = IsContract(quote.type) && !HasPriceBias(quote.type);
    m_trades.push_back({.timeWord = tick.timeWord,
                        .price = tick.price,
                        .volume = static_cast<std::int64_t>((turnover - m_turnover) / (isIndex ? 10 : 1)),
                        .change = hasInterest ? tick.book.openInterest - m_lastTick.book.openInterest
                                              : static_cast<std::int32_t>(tick.trades - m_lastTick.trades),
                        .trades = static_cast<std::int32_t>(tick.trades)});
    // Not reached for a skipped tick, whose turnover so goes into the next trade listed.
    m_turnover = turnover;
}

void TickTables::CalcPrcVol(const stock_hq& quote, const VQTickData_Packet& tick)
{
    if (tick.price <= 0)
        return;
    const bool isIndex = IsIndex(quote.type);
    const std::int32_t price = isIndex ? tick.price / kIndexBucket * kIndexBucket : tick.price;
    PriceVolume& row = m_prices.try_emplace(price, PriceVolume{price}).first->second;
    const std::int64_t volume = std::max(tick.lastVolume, 0);
    row.total += volume;
    if (isIndex) {
        // The buy share counts in ten-thousandths: 200 at 6500 gives 130 bought and 70 sold.
        const std::int64_t bought = volume * tick.buyShare / 10000;
        row.bought += bought;
        row.sold += volume - bought;
    } else {
        // A tick of neither side is halved, and an odd unit stays only in the total: 7 adds 3 and
        // 3.
        row.bought += tick.isBuy() ? volume : tick.isSell() ? 0 : volume / 2;
        row.sold += tick.isBuy() ? 0 : tick.isSell() ? volume : volume / 2;
    }
}

std::vector<PriceVolume> TickTables::PriceVolumes() const
{
    std::vector<PriceVolume> rows;
    rows.reserve(m_prices.size());
    // Sums are divided only here, so small trades are not lost one by one: three of 50 make 1 lot
    // of 100.
    for (const auto& [price, row] : m_prices)
        rows.push_back({price, row.total / m_unit, row.bought / m_unit, row.sold / m_unit});
    return rows;
}

}  // namespace tt::charts
