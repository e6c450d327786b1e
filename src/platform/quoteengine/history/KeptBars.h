// What a read of bars keeps for the next read of the same series, which a chart makes at every trade.
#pragma once

#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/Intraday.h"
#include "platform/quoteengine/store/CheckedFile.h"

#include <map>

namespace tt::engine {

using Bars = std::vector<analysisdata>;

/// Bars merged one after another into those of a period: the same as MergeBars over all of them, but a merge can go
/// on from where it stopped.
class PeriodMerge {
public:
    PeriodMerge() = default;
    PeriodMerge(const datetypedef& period, const exchange_time& sessions) : m_period(period), m_sessions(sessions) {}

    /// Joins `bar` to the last of `merged` when both fall into one bar of the period, else appends it.
    void Add(Bars& merged, const analysisdata& bar);
    /// The same for each of the bars from `from` on, in place.
    void AddFrom(Bars& bars, std::size_t from);
    /// Whether it merges into that period on those sessions.
    bool Merges(const datetypedef& period, const exchange_time& sessions) const
    {
        return period == m_period && sessions == m_sessions;
    }

private:
    datetypedef m_period;
    exchange_time m_sessions;
    std::int64_t m_openGroup = 0;
};

/// One day's minutes merged into bars of a period. The last minute read may still grow, so it is merged again at
/// each read; the minutes before it stay merged while the day's minutes begin with them. An earlier day's bars made
/// from its saved file hold all of its minutes, and stay while the file keeps its stamp.
struct KeptMinuteBars {
    std::uint32_t type = 0;
    DayRecords<VQOneMinuteData> merged;
    Bars bars;
    PeriodMerge merge;
    std::optional<FileStamp> saved;
};

/// A series' stored bars adjusted, filled out and merged into its period, up to today's. While their file and all
/// that went into them stay the same, a read adds only today's bars.
struct KeptHistory {
    struct Inputs {
        std::shared_ptr<const FileBytes> file;
        ExRightsMode exRights = ExRightsMode::None;
        int exRightsDate = 0;
        bool cleanPrice = false;
        bool rawUnits = false;
        std::vector<BaseData_FP> events;
        /// The market's days, where the calendar fills the days without trading.
        std::vector<std::int32_t> marketDays;
        int today = 0;
        bool hasToday = false;

        bool operator==(const Inputs& other) const;
    };

    Inputs inputs;
    /// Merged into the period; the last may still take today's bars.
    Bars bars;
    PeriodMerge merge;
    /// The last stored bar as adjusted, which the calendar fills on from.
    analysisdata lastStored;
    /// The factor by which the rights adjustment scales today's prices.
    double todayFactor = 1;
};

/// All that a read kept of one series.
struct KeptSeries {
    struct Key {
        std::string code;
        std::string market;
        std::uint32_t type = 0;
        exchange_time sessions;
        datetypedef period;
        int capacity = 0;
        bool withToday = true;

        bool operator==(const Key&) const = default;
    };

    Key key;
    bool readBefore = false;
    std::optional<KeptHistory> history;
    /// Minute bars made from each day's minutes, by date: those of the last read.
    std::map<int, KeptMinuteBars> days;
};

}  // namespace tt::engine
