/*
 * Turns a stream of ten-level order book ticks into a list of orders placed and cancelled, by
 * comparing each tick's book with the one remembered from the tick before. Process feeds the ticks
 * to ProcessTick, which looks for visible changes first, then for cancels hidden behind a trade,
 * and only then brings the remembered sides m_bids and m_asks up to date. What is found goes
 * through Add into m_events and, by its bucket from MinuteSlots, into m_minutes. SumCancelsAt
 * reads events by binary search, so the ticks have to come in time order.
 */
#include "charts/analysis/api/CancelList.h"

#include <cmath>
#include <limits>

namespace tt::charts {
namespace {

constexpr int kBookDepth = 10;

bool Traded(double volume)
{
    return std::abs(volume) >= std::numeric_limits<double>::epsilon();
}

/// The levels of one side of a tick, up to the first without a price or a volume.
int LevelCount(const BookSide& side)
{
    int count = 0;
    while (count < kBookDepth && side.prices[count] > 0 && side.volumes[count] != 0)
        ++count;
    return count;
}

/// The first minute of a session, or -1 past them all; the call auction counts with the first and the last minutes
/// run on for ten.
struct MinuteSlots {
    explicit MinuteSlots(const exchange_time& sessions)
    {
        for (int period = 0; period < std::min<int>(sessions.count, 4); ++period) {
            const int start = sessions.starts[period], end = sessions.ends[period];
            if (end - start <= 0 || start == 0)
                break;
            minutes += end - start;
            const bool first = period == 0, last = period + 1 == sessions.count;
            // Sessions are in minutes, bounds in seconds: 570 to 690 as the first of two becomes
            // 33900 to 41400, and 780 to 900 as the last becomes 46800 to 54600. A sole period
            // gets the early five minutes but not the late ten.
            bounds.push_back({start * 60 - (first ? 300 : 0), end * 60 + (last && !first ? 600 : 0)});
        }
    }

    /// The bucket of a time, or -1 outside the sessions.
    int Of(std::uint32_t seconds) const
    {
        int base = 0;
        for (const auto& [start, end] : bounds) {
            const int time = static_cast<int>(seconds);
            if (time >= start && time <= end) {
                // A bucket takes its closing second and not its opening one, except the first of a
                // period, which takes both: with a start of 33900, second 34200 gives 299 / 60 = 4
                // and 34201 gives 300 / 60 = 5.
                const int slot = base + (time <= start ? 0 : (time - start - 1) / 60);
                return slot < minutes + 40 ? slot : -1;
            }
            // StartOf has to step by the same count, or buckets of the later periods get wrong
            // times. 33900 to 41400 takes 7500 / 60 + 1 = 126, so the next period begins at bucket
            // 126.
            base += (end - start) / 60 + 1;
        }
        return -1;
    }

    /// The start of a bucket.
    int StartOf(int slot) const
    {
        for (const auto& [start, end] : bounds) {
            const int count = (end - start) / 60 + 1;
            if (slot < count)
                return start + slot * 60;
            slot -= count;
        }
        return 0;
    }

    int minutes = 0;
    std::vector<std::pair<int, int>> bounds;
};

}  // namespace

// The sign of the volume alone parts new orders from cancelled ones; zero would count as
// cancelled, but Add lets none through.
CancelColors::Kind CancelColors::KindOf(const CancelEvent& event)
{
    const bool buy = event.side == 'B';
    if (event.volume > 0)
        return buy ? NewBuy : NewSell;
    return buy ? CancelledBuy : CancelledSell;
}

void CCancelStat::Process(const stock_hq& quote, std::span<const VQTickData_Packet> ticks, bool reset)
{
    // Other sessions move the minute buckets, so the events gathered so far are dropped together
    // with the book.
    if (reset || quote.sessions != m_sessions) {
        m_events.clear();
        m_minutes.clear();
        m_bids.levels.clear();
        m_asks.levels.clear();
        m_started = false;
        m_previousVolume = m_previousAmount = 0;
        m_sessions = quote.sessions;
    }
    for (const VQTickData_Packet& tick : ticks)
        ProcessTick(quote, tick);
}

void CCancelStat::ProcessTick(const stock_hq&, const VQTickData_Packet& tick)
{
    // tick.volume and tick.amount are running totals, so the trade of a tick is the difference.
    // For the first tick it is the whole total, which m_started keeps from being used.
    m_traded = tick.volume - m_previousVolume;
    m_tradedAmount = tick.amount - m_previousAmount;
    const BookSide& bids = tick.book.bid;
    const BookSide& asks = tick.book.ask;
    // Equal best prices, two empty sides among them, give no events, yet the book is still taken
    // over below as the base for the next tick.
    if (m_started && bids.prices[0] != asks.prices[0]) {
        DetectEvents(m_bids, bids, tick, asks.prices[0] == 0);
        DetectEvents(m_asks, asks, tick, bids.prices[0] == 0);
        // A sell trade eats into the bids and a buy trade into the asks, hence the crossed bits.
        DetectHiddenCancels(m_bids, bids, tick, TimeWord::Sell);
        DetectHiddenCancels(m_asks, asks, tick, TimeWord::Buy);
    }
    m_started = true;
    m_previousVolume = tick.volume;
    m_previousAmount = tick.amount;
    // Comes last, since the detectors need the book as it stood before this tick.
    UpdateBook(m_bids, bids);
    UpdateBook(m_asks, asks);
}

// Merges the fresh levels into the known ones in one walk, best price first. Known levels deeper
// than the last fresh one stay as they were, so a side can remember more than a tick shows.
void CCancelStat::UpdateBook(Side& side, const BookSide& fresh)
{
    auto& levels = side.levels;
    // Levels better than the new best have been taken or withdrawn.
    const auto kept =
        std::ranges::find_if(levels, [&](const Level& level) { return !side.Better(level.price, fresh.prices[0]); });
    levels.erase(levels.begin(), kept);

    const int count = LevelCount(fresh);
    std::size_t node = 0;
    for (int level = 0; level < count;) {
        const Level freshLevel{fresh.prices[level], fresh.volumes[level]};
        if (node == levels.size()) {
            levels.push_back(freshLevel);
            ++node;
            ++level;
        } else if (levels[node].price == freshLevel.price) {
            levels[node++].volume = freshLevel.volume;
            ++level;
        } else if (side.Better(levels[node].price, freshLevel.price)) {
            levels.erase(levels.begin() + static_cast<std::ptrdiff_t>(node));
        } else {
            levels.insert(levels.begin() + static_cast<std::ptrdiff_t>(node++), freshLevel);
            ++level;
        }
    }
}

// Walks the known and the fresh levels side by side, best first. The walk ends with the shorter
// list: fresh levels deeper than all known ones give no event, as they may merely have come into
// view.
void CCancelStat::DetectEvents(Side& side, const BookSide& fresh, const VQTickData_Packet& tick, bool otherSideEmpty)
{
    const auto& levels = side.levels;
    const bool traded = Traded(m_traded);
    std::size_t node = 0;
    int level = 0;
    // With the other side empty the price is limit up or down: what was bought there is not a cancel.
    if (!levels.empty() && otherSideEmpty && levels[0].price == fresh.prices[0]) {
        // What the trade should have left is taken off first: known 1000, traded 200 and now 900
        // gives 900 - 800 = 100 newly placed. A negative result is added as a cancel.
        const auto placed = static_cast<std::int64_t>(fresh.volumes[0] - (levels[0].volume - m_traded));
        Add(tick, fresh.prices[0], placed, side.name, 1);
        node = level = 1;
    }
    bool belowLast = false;
    while (level < kBookDepth && fresh.prices[level] > 0 && node < levels.size()) {
        const std::int32_t price = fresh.prices[level];
        const Level& known = levels[node];
        if (price == known.price) {
            const std::int64_t change = fresh.volumes[level] - known.volume;
            if (change > 0)
                Add(tick, price, change, side.name, level + 1);
            bool takenByTrade = false;
            if (traded && !belowLast) {
                if (side.AtOrBeyond(known.price, tick.price))
                    takenByTrade = true;
                else
                    belowLast = true;
            }
            // A drop on a level that the trade reached is left to DetectHiddenCancels, which
            // weighs it against the volume traded.
            if (change < 0 && !takenByTrade)
                Add(tick, price, change, side.name, level + 1);
            ++node;
            ++level;
        } else if (side.Better(known.price, price)) {
            // The known level has gone: traded away at or beyond the last price, else cancelled.
            if (traded && !belowLast) {
                if (side.AtOrBeyond(known.price, tick.price)) {
                    ++node;
                    continue;
                }
                belowLast = true;
            }
            Add(tick, known.price, -known.volume, side.name, level + 1);
            ++node;
        } else {
            // A level between the known ones; past the deepest known level it may only lie beyond the last depth.
            if (node + 1 < levels.size())
                Add(tick, price, fresh.volumes[level], side.name, level + 1);
            ++level;
        }
    }
}

// Finds cancels on levels that a trade also hit, by comparing what left the side with what was
// traded. Known 10.01 x 300 and 10.00 x 500, now a best of 10.00 x 400: 400 are gone, worth 4003.
// With 300 traded for 3002, 100 were cancelled, worth 1001, which gives a price of 10.01.
void CCancelStat::DetectHiddenCancels(Side& side, const BookSide& fresh, const VQTickData_Packet& tick,
                                      std::uint32_t sideBit)
{
    const std::int32_t best = fresh.prices[0];
    if (m_traded <= 0 || !(tick.timeWord & sideBit) || best <= 0)
        return;
    // What left the levels at and before the best price, and its value.
    double gone = 0, value = 0;
    for (const Level& level : side.levels) {
        if (side.Better(level.price, best)) {
            gone += static_cast<double>(level.volume);
            value += static_cast<double>(static_cast<std::int64_t>(level.price) * level.volume) / 10000;
            continue;
        }
        if (level.price == best && level.volume - fresh.volumes[0] > 0) {
            const std::int64_t left = level.volume - fresh.volumes[0];
            gone += static_cast<double>(left);
            value += static_cast<double>(static_cast<std::int64_t>(level.price) * left) / 10000;
        }
        break;
    }
    if (gone <= m_traded)
        return;
    // More left than was traded: the rest was cancelled, at the price that its value gives. Rounded, not cut: a level
    // at 1.005 gives back 1.00499... from binary.
    const auto excess = static_cast<std::int64_t>(gone - m_traded);
    if (excess == 0)
        return;
    const std::int32_t target = ScaledPrice((value - m_tradedAmount) / static_cast<double>(excess));
    for (const Level& level : side.levels) {
        if (!side.AtOrBeyond(level.price, tick.price))
            break;
        // An excess made up of several prices averages out to one that may match no level; then
        // nothing is added. Depth 0 stands for a price other than the present best.
        if (level.price == target && level.volume >= excess) {
            Add(tick, target, -excess, side.name, target == best ? 1 : 0);
            break;
        }
    }
}

int CCancelStat::MinuteOf(std::uint32_t seconds) const
{
    return MinuteSlots(m_sessions).Of(seconds);
}

void CCancelStat::Add(const VQTickData_Packet& tick, std::int32_t price, std::int64_t volume, char side, int level)
{
    if (volume == 0)
        return;
    const CancelEvent event{tick.timeWord & TimeWord::Seconds, price, volume, side, static_cast<std::uint8_t>(level)};
    m_events.push_back(event);
    AddToMinutes(event);
}

void CCancelStat::AddToMinutes(const CancelEvent& event)
{
    const MinuteSlots slots(m_sessions);
    const int slot = slots.Of(event.time);
    // Outside the sessions an event stays in m_events but enters no minute.
    if (slot < 0)
        return;
    // Quiet minutes are filled in, so that the index of a minute is its bucket.
    while (std::ssize(m_minutes) <= slot)
        m_minutes.push_back({slots.StartOf(static_cast<int>(m_minutes.size()))});
    CancelMinute& minute = m_minutes[slot];
    // Cancelled volumes are negative, so the cancelled sums run below zero.
    switch (CancelColors::KindOf(event)) {
    case CancelColors::NewBuy: minute.newBuy += event.volume; break;
    case CancelColors::NewSell: minute.newSell += event.volume; break;
    case CancelColors::CancelledBuy: minute.cancelledBuy += event.volume; break;
    case CancelColors::CancelledSell: minute.cancelledSell += event.volume; break;
    }
}

CancelTotals SumCancelsAt(std::span<const CancelEvent> events, std::uint32_t second, int lotSize)
{
    CancelTotals totals;
    const int lot = std::max(lotSize, 1);
    const auto first =
        std::ranges::partition_point(events, [&](const CancelEvent& event) { return event.time < second; });
    for (auto event = first; event != events.end() && event->time == second; ++event) {
        // Cut for each event, not for the sum: with a lot of 100, two orders of 150 shares add 2
        // lots, not 3, and a cancel of -150 adds -1.
        const std::int64_t lots = event->volume / lot;
        switch (CancelColors::KindOf(*event)) {
        case CancelColors::NewBuy: totals.newBuy += lots; break;
        case CancelColors::NewSell: totals.newSell += lots; break;
        case CancelColors::CancelledBuy: totals.cancelledBuy += lots; break;
        case CancelColors::CancelledSell: totals.cancelledSell += lots; break;
        }
    }
    return totals;
}

}  // namespace tt::charts
