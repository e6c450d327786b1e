#pragma once

#include "practice/market/Tape.h"

#include <map>

namespace tt::practice {

/// What decides a practice market. The same settings always give the same market.
struct MarketSettings {
    static constexpr int FewestStocks = 20, MostStocks = 8000;

    std::uint64_t seed = 1;
    int stockCount = 5000;  ///< A shares on the two mainland exchanges together
};

/// The settings that the market's options name ("--seed 7 --stocks 300"); the others are left as they are.
TT_API MarketSettings MarketSettingsOf(std::string_view options);

/// A contract's settlement price of a day, as the exchanges publish it: the day's volume-weighted price on its tick
/// (the financial futures exchange takes the last hour's, the market the whole day's), but Hong Kong's close; 0 for a
/// day without trades.
TT_API Price SettlementPrice(const Security& contract, const Bar& day);

/// A seeded market as of one trading date: its securities, their whole history and all of that
/// day. A security's days and ticks are made when they are asked for, from where its days stood every
/// few months, and a later date only adds to them. A security's id is its place in `Securities()`.
class TT_API Market {
public:
    /// A date on which no exchange opens counts as the last one before it on which one does.
    Market(const MarketSettings& settings, int date);
    Market(const Market&) = delete;
    Market& operator=(const Market&) = delete;

    /// Today, yyyymmdd. One exchange may be shut for a holiday of its own.
    int Date() const { return Dates().back(); }
    /// The last day up to today on which the exchanges of a calendar opened.
    int DateOf(Calendar calendar) const { return LatestTradingDate(Date(), calendar); }
    /// The dates up to today on which any exchange opened, oldest first. A security's plans skip those on which its
    /// own exchange was shut.
    std::span<const int> Dates() const { return m_economy.Dates(); }
    /// Everything that is listed today.
    std::span<const Security> Securities() const { return m_securities; }
    /// The id of a code, or -1.
    int Find(Exchange exchange, std::string_view code) const;
    /// The ids of an index's members.
    std::vector<int> Members(int index) const;
    /// A member's weight in today's indexes: the level moves by weight x its price change, over the sum of its
    /// members' weight x previous close.
    double IndexWeight(int member) const;

    /// Today's plan; on a holiday of its exchange, that of the last day on which it traded.
    const DayPlan& Today(int id) const { return m_today[id]; }
    /// Counts a future's or an option's day from the settlement price at which its last day ended, as it was
    /// published then; without one, that of the day as the market makes it up again stands.
    void SettleToday(int id, Price previousSettlement);
    /// Whether a security's exchange opens today.
    bool TradesToday(int id) const { return Dates()[m_today[id].day] == Date(); }
    /// The plans of every day since the listing, today last.
    std::vector<DayPlan> Plans(int id) const { return Plans(id, 0); }
    /// The same from a place in `Dates()` on. It goes on from where the plans stood shortly before, so a late stretch
    /// costs about its own length, not the years since the listing.
    std::vector<DayPlan> Plans(int id, int fromDay) const;
    /// The dividends and bonus issues up to today, oldest first.
    std::span<const Distribution> Distributions(int id) const { return m_distributions[id]; }

    /// The ticks of one of the security's planned days.
    Tape OpenTape(int id, const DayPlan& plan) const;
    /// One planned day added up.
    Bar DayBar(int id, const DayPlan& plan) const;
    /// The same guessed from the plan alone, a thousand times as fast: only its open and close are exact.
    Bar SketchDayBar(int id, const DayPlan& plan) const;
    /// One planned day in bars of some minutes, without gaps; none for a suspended day.
    std::vector<Bar> MinuteBars(int id, const DayPlan& plan, int minutes) const;
    /// The commodity futures of Zhengzhou and Dalian. They are apart from `Securities()`, since only the futures
    /// trader front offers them; Shanghai's are among the securities, since the quote server carries them too.
    std::span<const Security> Commodities() const { return m_commodities; }
    /// Today's plan of one of them, by its place in `Commodities()`.
    const DayPlan& CommodityToday(int n) const { return m_commodityToday[n]; }
    /// The ticks of one of them through today (a `Ticker` follows them).
    Tape OpenCommodityTape(int n) const;

    /// Today's course of an index, slot by slot.
    std::span<const IndexPoint> IndexCourse(int index) const { return m_indexCourses[index]; }

private:
    using Groups = std::map<std::uint64_t, std::vector<int>>;
    /// How many of `Dates()` apart the milestones of a security's plans lie.
    static constexpr int MilestoneDays = 128;

    Groups GroupMembers() const;
    void WalkDays(const Groups& groups);
    void ListContracts(const Dice& dice);
    void TraceIndexes(const Groups& groups);
    /// Today's course of each cross rate, slot by slot, from its legs' ticks.
    void TraceCrosses();
    void ListCommodities(const Dice& dice);
    void MarkMilestone(int id, const DailyWalk::Milestone& reached);
    /// The last milestone of a security's plans on or before a day, or none.
    const DailyWalk::Milestone* MilestoneBy(int id, int day) const;

    Economy m_economy;
    std::vector<Security> m_securities;
    std::vector<DayPlan> m_today;
    std::vector<std::vector<Distribution>> m_distributions;
    // Of each security, its first day past every multiple of `MilestoneDays`. Only the plan of one that follows
    // an underlying counts: the rest of its day is derived anew.
    std::vector<std::vector<DailyWalk::Milestone>> m_milestones;
    std::vector<std::vector<DayPlan>> m_indexPlans;
    std::vector<std::vector<IndexPoint>> m_indexCourses;
    std::map<int, std::vector<IndexPoint>> m_crossCourses;  ///< by the cross rate's id
    std::vector<Security> m_commodities;
    std::vector<DayPlan> m_commodityToday;
};

}  // namespace tt::practice
