#pragma once

#include "practice/market/Economy.h"

namespace tt::practice {

/// What was traded in one slot.
struct Tick {
    int slot = -1;
    int time = 0;  ///< seconds after midnight
    Price price = 0;
    std::int64_t volume = 0;  ///< shares, bonds or contracts
    double amount = 0;        ///< yuan
    int trades = 0;           ///< the number of single trades in it
    bool bought = false;      ///< at the ask
};

/// Ticks added up.
struct Bar {
    int date = 0;
    int time = 0;  ///< of its end, in seconds after midnight; 0 for a whole day
    Price open = 0, high = 0, low = 0, close = 0;
    std::int64_t volume = 0;
    std::int64_t boughtVolume = 0;  ///< at the ask
    double amount = 0;
    int trades = 0;

    /// Takes in the next tick.
    void Add(const Tick& tick)
    {
        if (open == 0)
            open = high = low = tick.price;
        high = std::max(high, tick.price);
        low = std::min(low, tick.price);
        close = tick.price;
        volume += tick.volume;
        boughtVolume += tick.bought ? tick.volume : 0;
        amount += tick.amount;
        trades += tick.trades;
    }
};

/// An index at the end of one slot, from its members.
struct IndexPoint {
    double level = 0;         ///< as a price
    std::int64_t volume = 0;  ///< in this slot
    double amount = 0;
    int rising = 0, falling = 0, members = 0;
    double meanChange = 0;  ///< of the members, unweighted, as a fraction
};

/// The ticks of one security on one day, made one by one. They run from the planned open to the
/// planned close, and are the same whenever they are made.
class TT_API Tape {
public:
    /// With a guide (the day of an index, slot by slot) an index is that guide, and a derived
    /// security keeps to its fair price; `etfRatio` turns the guide into an option's underlying. A cross rate's guide
    /// is its legs combined, which it trades at.
    Tape(const Security& security, const DayPlan& plan, const Economy& economy, std::span<const IndexPoint> guide = {},
         double etfRatio = 1);

    /// Whether a tick is left that ends in the slot or before it.
    bool HasTickBy(int slot) const { return m_nextSlot <= std::min(slot, m_lastSlot); }
    /// Whether any tick is left.
    bool HasTick() const { return m_nextSlot <= m_lastSlot; }
    /// Makes the next tick. Requires `HasTick()`.
    const Tick& Next();

private:
    Price WanderingPrice(int slot);
    Price GuidedPrice(int slot);
    Price BreakingSeal(Price price);
    void Trade(int slot, Price price);

    const Security* m_security;
    DayPlan m_plan;
    const float* m_path;
    std::span<const IndexPoint> m_guide;
    double m_etfRatio;
    int m_date;
    Dice m_dice;
    Dice m_breaks;  // of the seals breaking: of its own, so that the ticks stay as they were
    int m_lastSlot;
    int m_nextSlot;
    double m_target;    // the own move from the open that the day aims at
    double m_move = 0;  // the own move so far
    double m_rush = 1;  // how much faster than evenly it heads for its target
    double m_noise;     // its deviation per tick
    double m_lotsPerTick;
    int m_pressing = 0;       // trades at a limit still to take the queue there before it seals
    bool m_breaking = false;  // the next trade breaks a seal
    Tick m_tick;
};

}  // namespace tt::practice
