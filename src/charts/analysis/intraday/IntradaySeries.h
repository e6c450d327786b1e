#pragma once

// The figures of the small intraday chart: its moving average, the series of its lower pane, and the scales of
// its tick chart. Plain functions over the minute map and the ticks; the window only paints them.

#include "charts/analysis/api/IntradaySettings.h"
#include "frameworkapi/quoteengine/Intraday.h"

#include <span>
#include <vector>

namespace tt::charts {

/// How a security's prices and volumes are counted.
struct SecurityUnits {
    int decimals = 2;
    int step = 100;  ///< one price step, in ten-thousandths
    int lot = 1;     ///< shares per lot, 1 in Hong Kong
    std::uint32_t type = 0;

    bool IsIndex() const { return (type & 0xF0) == 0x00; }
    bool IsFutureLike() const { return (type & 0xF0) == 0x70; }
};
SecurityUnits GetStockTypeInfo(const stock_hq& quote);

/// A series of the lower pane, with the range it is drawn over.
struct IndicatorSeries {
    std::vector<float> values;
    float max = 0;
    float min = 0;
};

/// What the series need besides the map.
struct SeriesContext {
    int dayMinutes = 0;  ///< slots of one day, as the sessions give them (rows + 10)
    int lot = 1;
    bool isIndex = false;
    bool isFutureLike = false;
    float referenceOpenInterest = 0;
};

/// The rows of one day of the map; empty for a day without data.
std::span<const VQMINUTEMAP_ITEM> DayRows(const VQONEMINUTEMAP_DATA& map, int day);

/// The moving average of the minute prices over `minutes`, across the days. A row without a price counts as the
/// map's previous close. Only rows from `from` on are worked out again; those before are taken as they are.
void CalcMALine(const VQONEMINUTEMAP_DATA& map, int minutes, std::vector<float>& line, std::size_t from = 0);

/// Keeps the settings' average length within 2 to 360 minutes, else 5.
int RepairMovingAverage(VQPRICE_RCHARTSET& set);

// The series of the lower pane, one value for each row of the map. Rows before `from` keep the values they
// have, so that a new minute costs only its own rows.

/// Lots per trade of each minute.
void CalcMBSS(const VQONEMINUTEMAP_DATA& map, const SeriesContext& context, IndicatorSeries& series,
              std::size_t from = 0);
/// The volume so far against the usual volume of as many minutes.
void CalcLBX(const VQONEMINUTEMAP_DATA& map, const SeriesContext& context, IndicatorSeries& series,
             std::size_t from = 0);
/// The day's share of volume bought at the ask.
void CalcMBX(const VQONEMINUTEMAP_DATA& map, const SeriesContext& context, IndicatorSeries& series,
             std::size_t from = 0);
/// The order ratio of each minute.
void CalcWBX(const VQONEMINUTEMAP_DATA& map, const SeriesContext& context, IndicatorSeries& series,
             std::size_t from = 0);
/// Open interest; before its first value the reference's.
void CalcHoldVol(const VQONEMINUTEMAP_DATA& map, const SeriesContext& context, IndicatorSeries& series,
                 std::size_t from = 0);
/// The advance-decline line of an index; of any other security the map's extra value.
void CalcTLX(const VQONEMINUTEMAP_DATA& map, const SeriesContext& context, IndicatorSeries& series,
             std::size_t from = 0);
/// The share of an index's moving members that rose.
void CalcZBX(const VQONEMINUTEMAP_DATA& map, const SeriesContext& context, IndicatorSeries& series,
             std::size_t from = 0);
/// The series `kind`; nothing for `SubChart::Volume`.
void CalcZBLine(SubChart kind, const VQONEMINUTEMAP_DATA& map, const SeriesContext& context, IndicatorSeries& series,
                std::size_t from = 0);

/// Whether the lower pane draws that series, or the volume.
bool ShowsSeries(SubChart kind, const SecurityUnits& units);

/// The running state of the tick chart's series, so that a new tick costs only its own step.
struct TickSeriesState {
    SubChart kind = SubChart::Volume;
    std::size_t done = 0;                       ///< ticks worked out
    std::uint32_t firstTime = 0, lastTime = 0;  ///< of the first and the last of them, to see the ticks replaced
    double buyVolume = 0;
    int session = 0;
    int passedSeconds = 0;  ///< of the sessions before `session`
    float max = 0;
    float min = 0;
};

/// Writes each tick's `working` value for the series `kind`, beginning after the ticks of `state`.
void CalcTickZBData(SubChart kind, std::span<VQTickData_Packet> ticks, const stock_hq& quote,
                    const exchange_time& sessions, int dayMinutes, TickSeriesState& state);

/// The elapsed trading time, in seconds, at a time of day; from `session` on, which it moves forward.
int ElapsedTradingSeconds(const exchange_time& sessions, int seconds, int& session, int& passedSeconds);

/// The scale of the tick chart, in price steps.
struct TickScale {
    int high = 0;
    int low = 0;
    int step = 1;              ///< steps per grid row
    std::uint32_t volume = 0;  ///< the largest volume, in lots
    float indicatorMax = 0;
    float indicatorMin = 0;
};

/// The visible ticks of the tick chart.
struct TickWindow {
    int first = 0;
    int last = 0;  ///< one past the last
};

/// The first tick to show so that the latest lies at the right edge with a little room after it.
int LatestTickWindowStart(int tickCount, int points, float tickStep);

/// The scale over the ticks in view. `rows` are the grid rows that fit the price pane.
TickScale CalcTickMaxMin(std::span<const VQTickData_Packet> ticks, TickWindow window, const SecurityUnits& units,
                         double previousClose, SubChart kind, bool withAverage, int rows);

/// The band of prices that the minute map's price pane spans.
struct PriceBand {
    double reference = 0;  ///< where the middle line lies
    double top = 0;
    double bottom = 0;
};

/// What the band of a minute map depends on besides the map.
struct BandInputs {
    VQPRICE_RCHARTSET::Scale scale = VQPRICE_RCHARTSET::Automatic;
    float customPercent = 10;
    bool hongKong = false;
    bool hasData = false;  ///< ticks or earlier days
    bool onlyToday = true;
    int decimals = 2;
    SecurityUnits units;
    double quoteHigh = 0, quoteLow = 0;
    double upperLimit = 0, lowerLimit = 0;
    std::string_view name;
};

/// The band by the chosen kind of scale, before the rows round it.
PriceBand CalcPriceBand(double previousClose, double high, double low, const BandInputs& in);

/// Widens a band so that each of `rows` grid rows above the middle line spans at least one price unit; returns
/// the price between two rows.
double FitBandToRows(PriceBand& band, int rows, int decimals);

}  // namespace tt::charts
