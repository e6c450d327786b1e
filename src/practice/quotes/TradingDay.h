#pragma once

#include "practice/quotes/MarketClock.h"
#include "practice/quotes/Records.h"
#include "practice/quotes/Settlements.h"
#include "quotes/feedwire/api/ServerAlarms.h"

#include <mutex>
#include <thread>

namespace tt::practice {

/// What decides what a practice server serves.
struct ServerSettings {
    MarketSettings market;
    int level = 2;  ///< the data level of all markets
};

/// One day of the practice market as it unfolds in a quote engine of its own. Every security has its quote there. Only
/// those that a client has asked about have streams: they are replayed from the open on the first request.
class TT_API TradingDay {
public:
    /// `folder` is where the engine may keep files.
    TradingDay(const ServerSettings& settings, MarketTime start, const Path& folder);
    /// Keeps the contracts' settlements of the day as far as it went.
    ~TradingDay();
    TradingDay(const TradingDay&) = delete;
    TradingDay& operator=(const TradingDay&) = delete;

    const ServerSettings& Settings() const { return m_settings; }
    const Market& Generator() const { return m_market; }
    CVQTradeData& Engine() { return m_engine; }
    MarketTime Now() const { return {m_market.Date(), m_time}; }
    /// The system alarms raised over Shenzhen and Shanghai since the start, which sessions pass on to their clients.
    const feed::ServerAlarms& Alarms() const { return m_alarms; }
    /// Grows whenever anything in the engine has changed.
    int Changes() const { return m_changes; }

    /// The id of the security at a position, or -1.
    int IdAt(StockPosition position) const;
    /// The position of a security; kNoPosition for one that this data level cannot carry.
    StockPosition PositionOf(int id) const { return m_quotes[id].position; }
    /// A security's day so far, with its book and its money flow.
    const Ticker& TickerOf(int id) const { return m_quotes[id].ticker; }

    /// Trades up to a time of the day.
    void AdvanceTo(int seconds);
    /// Works out the N-day statistics of some more securities; false when all have them.
    bool WarmUp();
    bool IsWarm() const { return m_warmed == std::ssize(m_quotes); }

    /// Gives a security complete streams from now on.
    void Watch(int id);
    /// The days before its market's current day on which a security traded, oldest first. On a holiday of its
    /// exchange the current day is the last one on which it opened.
    std::vector<DayPlan> PastDays(int id) const { return PastDays(id, 0); }
    /// Those from a place in the market's dates on, after as many of the days before it as asked for, where it has
    /// traded on so many.
    std::vector<DayPlan> PastDays(int id, int fromDay, int daysBefore = 0) const;
    /// One of them in the saved form.
    PackedStream SavedDay(int id, const DayPlan& plan, SaveKind kind);
    /// One of them added up, as its ticks give it: worked out once and kept. Safe beside the keeping below.
    Bar PastDayBar(int id, const DayPlan& plan);
    /// Works out and keeps the bars of every security's recent past days, so that the price lists of the last weeks,
    /// months and quarters are made without going through their ticks; ends early once stopping is asked.
    void KeepRecentDays(std::stop_token stop = {});
    /// The same on a thread of its own, which runs only while the processors have nothing else to do and is stopped
    /// with the day: some 13 ms of processor a security, over a minute in all, that no client waits for.
    void KeepRecentDaysBehind();

private:
    struct Quote {
        Ticker ticker;
        bool tradesToday = true;  ///< else its exchange is shut for a holiday, and its last day stands
        StockPosition position = kNoPosition;
        bool watched = false;
        std::vector<int> members;
    };

    void OpenMarket(int market);
    /// Counts today's contracts from the settlements that the last day kept, where it was their last day.
    void SettleFromKept();
    /// Keeps the settlement price of each contract that traded today, for the next day.
    void KeepSettlements() const;
    /// Whether a market's exchange opens on the day.
    bool OpensToday(int market) const;
    /// The time of the day that a quote has reached.
    int TimeOf(const Quote& quote) const;
    /// Tells the engine which warrants and contracts are written on each Hong Kong stock.
    void LinkWarrants();
    void CatchUp(Quote& quote);
    void Publish(const Quote& quote);
    void AddMembers(IndexBreadth& breadth, std::span<const int> members) const;
    void FinishStep();
    void ScanAlarms();
    StockPosition Replay(int id, const DayPlan& plan, int until);

    ServerSettings m_settings;
    Path m_settlementsFile;
    KeptSettlements m_settled;  // of the last day before today that kept them
    Market m_market;
    CVQTradeData m_engine;
    CVQTradeData m_scratch;  // holds the one security that is being replayed
    std::vector<Quote> m_quotes;
    std::array<std::vector<int>, kMarketCount> m_ids;
    int m_time;
    int m_changes = 0;
    int m_warmed = 0;
    feed::ServerAlarms m_alarms;
    std::mutex m_dayBarsMutex;
    std::vector<std::vector<Bar>> m_dayBars;  // of each security, by date
    std::jthread m_keeper;                    // last: stopped and joined before what it reads goes
};

/// Yuan for a Hong Kong dollar as the feed quotes it now: the cross rate "HKDCNY", which is what its two dollar rates
/// make of it. What the boards work out the A shares' premiums over their H shares at.
TT_API double YuanPerHongKongDollarNow(const TradingDay& day);
/// The same at its last close: what the A+H table compares the A shares' last closes at.
TT_API double YuanPerHongKongDollarAtClose(const Market& market);

}  // namespace tt::practice
