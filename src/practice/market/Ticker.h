#pragma once

#include "practice/market/Market.h"

#include <array>

namespace tt::practice {

/// Yuan traded today, by who took the initiative and by the size of the tick.
struct MoneyFlow {
    /// The amounts at which the small, medium and large ticks end; the rest are huge.
    static constexpr std::array<double, 3> SizeBounds = {40'000, 200'000, 1'000'000};

    std::array<double, 4> bought{}, sold{};

    /// Large and huge buying less large and huge selling.
    double MainInflow() const { return bought[2] + bought[3] - sold[2] - sold[3]; }
};

/// One price of the order book; all zero beyond a price limit.
struct BookLevel {
    Price price = 0;
    std::int64_t volume = 0;
    int orders = 0;
};

/// The ten best prices of each side, best first.
struct Book {
    std::array<BookLevel, 10> asks, bids;
};

/// One security trading through one day: its tape, and what the ticks so far add up to.
class TT_API Ticker {
public:
    Ticker(const Market& market, int id, const DayPlan& plan);
    /// One of the market's commodity futures through today; its id is -1.
    Ticker(const Market& market, int commodity);

    /// Takes the next tick if it has happened by the time (seconds after midnight).
    bool Step(int time);
    /// Takes every tick up to the time; false when there was none.
    bool AdvanceTo(int time);

    /// The id of what is traded.
    int Id() const { return m_id; }
    /// What is traded.
    const Security& Listed() const { return *m_security; }
    /// The day that is traded.
    const DayPlan& Plan() const { return m_plan; }
    /// The last tick taken; its slot is -1 before the first.
    const Tick& Last() const { return m_last; }
    /// The day so far.
    const Bar& Day() const { return m_day; }
    /// The last change of the price; 0 before any.
    Price LastMove() const { return m_lastMove; }
    /// The volume of the largest tick so far.
    std::int64_t LargestTick() const { return m_largestTick; }
    /// The money flow so far.
    const MoneyFlow& Flow() const { return m_flow; }
    /// Futures and options: the contracts open now.
    std::int64_t OpenInterest() const;

    /// The order book after the last tick; empty for an index and before the first tick.
    Book CurrentBook() const;
    /// The volumes of the single trades of the last tick; they add up to its volume.
    std::vector<std::int64_t> LastTrades() const;
    /// The volumes of the orders waiting at a level, first in line first; they add up to its volume.
    std::vector<std::int64_t> Queue(const BookLevel& level) const;

private:
    BookLevel LevelAt(Price price, bool sealed) const;

    int m_id;
    const Security* m_security;
    DayPlan m_plan;
    Tape m_tape;
    Tick m_last;
    Bar m_day;
    Price m_lastMove = 0;
    std::int64_t m_largestTick = 0;
    MoneyFlow m_flow;
};

}  // namespace tt::practice
