#pragma once

#include "practice/market/Security.h"

#include <vector>

namespace tt::practice {

/// The moves that securities share, for every trading day of the history.
class Economy {
public:
    /// Points of a day's shared path, the open and the close included.
    static constexpr int PathPoints = 241;

    /// One day's shared moves, as fractions.
    struct Day {
        double change = 0;    ///< close to close
        double gap = 0;       ///< the part of the change that comes before the open
        double level = 1;     ///< how dear the market is against its usual level
        double activity = 1;  ///< volume against that of a usual day
    };

    Economy(const Dice& dice, int lastDate);

    /// The dates on which any exchange opens, oldest first; the last is today.
    std::span<const int> Dates() const { return m_dates; }
    /// Whether the exchanges of a calendar open on one of them. Asked for every security and day, so worked out once.
    bool Opens(int day, Calendar calendar) const
    {
        return calendar == Calendar::Either || (m_opens[day] >> static_cast<int>(calendar) & 1) != 0;
    }
    /// The whole market's moves.
    const Day& On(int day) const { return m_days[day]; }
    /// An industry's change on top of the market's.
    std::span<const float> IndustryChanges(int industry) const { return m_industryChanges[industry]; }
    /// How far the market strays from the straight line between its open and its close.
    std::span<const float, PathPoints> Path(int day) const
    {
        return std::span(m_paths).subspan(static_cast<std::size_t>(day) * PathPoints).first<PathPoints>();
    }

private:
    void AddPath(Dice dice);

    std::vector<int> m_dates;
    std::vector<std::uint8_t> m_opens;  // bit n: the calendar numbered n opens
    std::vector<Day> m_days;
    std::vector<std::vector<float>> m_industryChanges;
    std::vector<float> m_paths;
};

/// Walks a stock, fund or bond from its listing through the days on which its exchange opens.
class DailyWalk {
public:
    /// Where a walk stood after one of its days: enough to go on from there exactly as it went on.
    struct Milestone {
        DayPlan plan;
        Dice dice{0};
        double anchor = 0;
        double interest = 1;
        int suspendedDays = 0;
        int nextDistribution = 0;
    };

    DailyWalk(const Security& security, const Economy& economy);
    /// Goes on from a milestone of a walk of the same security; its distributions are those after it.
    DailyWalk(const Security& security, const Economy& economy, const Milestone& from);

    /// Moves on one day; false after today.
    bool Next();
    /// The day reached.
    const DayPlan& Plan() const { return m_plan; }
    /// What has been distributed up to the day reached, since the walk began.
    const std::vector<Distribution>& Distributions() const { return m_distributions; }
    /// The day reached, to go on from later.
    Milestone Reached() const { return {m_plan, m_dice, m_anchor, m_interest, m_suspendedDays, m_nextDistribution}; }

private:
    void Distribute(int date);
    double OwnChange();

    const Security& m_security;
    const Economy& m_economy;
    Dice m_dice;
    DayPlan m_plan;
    double m_anchor;
    double m_interest = 1;
    int m_suspendedDays = 0;
    int m_nextDistribution = 0;
    std::vector<Distribution> m_distributions;
};

/// The one rate of interest of the practice world, a year's, at which its futures and options are priced. It is the
/// rate at which the terminal values options, so that calls and puts of a strike keep parity as the terminal reckons
/// it and show the same implied volatility.
inline constexpr double InterestRate = 0.05;

/// The price of an ETF, future or option when its underlying stands at a price on a date.
/// What an option is worth by Black and Scholes, with a smile; the spot in the same units as the strike.
TT_API double OptionValue(const Contract& option, double spot, double years);
TT_API double FairPrice(const Security& derived, double underlying, int date);

/// A contract's day counted from the settlement price of the day before: its limits lie `room` either side of it, and
/// its open and close within them.
void SettleFrom(DayPlan& plan, const Security& contract, Price previousSettlement, double room);

/// The day of an ETF, future or option, from its underlying's day and its own last close (0 for none).
DayPlan DerivePlan(const Security& derived, const DayPlan& underlying, Price previousClose, int date);

/// A cross rate at its legs' prices, on its own tick.
TT_API Price CrossPrice(const Security& cross, Price first, Price second);
/// The day of a cross rate, from its legs' days: its closes, opens and previous closes are theirs combined.
DayPlan CrossPlan(const Security& cross, const DayPlan& first, const DayPlan& second);

}  // namespace tt::practice
