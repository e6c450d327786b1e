#pragma once

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/lines/Mapping.h"
#include "chartkernel/lines/OwnAxisCharts.h"
#include "formula/api/IndicatorKeys.h"
#include "quotes/hub/api/Requests.h"

#include <limits>

// What a line's calculations, painters and mouse handling share.
namespace tt::chartkernel {

class CVQWndChartFlagText;

/// Added to a price before it is printed, so that a half rounds up.
inline constexpr double kPriceRounding = 0.000005;

/// Whether a computed value can be shown; formulas leave NaN, infinity or a huge marker where they have none.
inline bool IsDrawable(double value)
{
    return std::abs(value) < 1e18;
}

/// In the minutes of an index, the two amounts of its day bars hold its unweighted value and its lead, -1 to 1.
inline double UnweightedIndex(const analysisdata& minute)
{
    return minute.declinersAmount;
}
inline double LeadingIndicator(const analysisdata& minute)
{
    return std::clamp(minute.advancersAmount, -1.0f, 1.0f);
}

/// The highest and lowest of some values, and their bars.
struct Extremes {
    double high = -std::numeric_limits<double>::infinity();
    double low = std::numeric_limits<double>::infinity();
    int highItem = -1;
    int lowItem = -1;

    /// Whether any value was taken.
    bool Found() const { return high >= low; }
    /// Takes a value; of equal extremes the first stays.
    void Take(double value, int item = -1)
    {
        if (!IsDrawable(value))
            return;
        if (value > high)
            std::tie(high, highItem) = std::pair(value, item);
        if (value < low)
            std::tie(low, lowItem) = std::pair(value, item);
    }
    /// Takes both extremes of another.
    void Take(const Extremes& other)
    {
        Take(other.high, other.highItem);
        Take(other.low, other.lowItem);
    }
};

/// Bars from one to another, both included.
struct ItemRange {
    int first = 0;
    int last = -1;

    bool Contains(int item) const { return item >= first && item <= last; }
    /// The common part.
    ItemRange Within(ItemRange other) const { return {std::max(first, other.first), std::min(last, other.last)}; }
    /// With some more bars on both sides.
    ItemRange Widened(int bars) const { return {first - bars, last + bars}; }
    /// For a loop over them.
    auto Items() const { return std::views::iota(first, std::max(first, last + 1)); }
};

/// All the bars of a table.
inline ItemRange AllOf(std::span<const analysisdata> bars)
{
    return {0, static_cast<int>(bars.size()) - 1};
}

/// The bars on which an output has values.
inline ItemRange ValidItems(const formula::OutputSeries& series)
{
    return ItemRange{series.begin, series.end}.Within({0, static_cast<int>(series.values.size()) - 1});
}

/// The requests that keep a second instrument's data coming.
struct InstrumentFeed {
    std::string code;
    std::string market;
    std::string name;
    int historyPeriod = Period::Day;
    quotes::RequestId history = quotes::kNoRequest;
    quotes::RequestId live = quotes::kNoRequest;
};

/// The other instrument of a comparison line.
/// What a read of a compared instrument's bars is made for.
struct ComparedRead {
    std::string code, market;
    datetypedef period;
    ExRightsMode exRights = ExRightsMode::None;
    std::int32_t exRightsDate = 0, historyDate = 0;
    bool cleanPrice = false, rawUnits = false, withToday = true, atOnce = false;
    std::size_t capacity = 0;

    bool operator==(const ComparedRead&) const = default;
};

struct ComparedInstrument {
    stock_hq quote;
    std::vector<analysisdata> bars;  ///< one for each of the chart's; `slot` is negative where it has none
    std::vector<analysisdata_ex> days;
    /// The instrument's own bars, read once for each security and period and kept until the instrument's notice of a
    /// change: a calculation of the chart, at each of its own ticks, reads nothing.
    std::vector<analysisdata> read;
    std::optional<ComparedRead> readFor;  ///< nothing until read, and after such a notice
    std::optional<ComparedRead> holds;    ///< what `read` holds, also after a notice
    bool waitsForDay = false;             ///< its day lay on disk at the last read, which was not made
};

/// Bars that are not the chart's, drawn on the scale of its main line.
struct ForeignBars {
    enum class Kind { None, Simulated, Pattern };

    Kind kind = Kind::None;
    std::vector<analysisdata> bars;
    int shift = 0;     ///< the item of the first bar
    double value = 0;  ///< a pattern: the price at which its first close is drawn
    int grabbedBar = 0;
    double grabbedOffset = 0;

    /// What the prices are multiplied by.
    double Factor() const { return kind == Kind::Pattern && bars[0].close != 0 ? value / bars[0].close : 1; }
};

/// A request to the server indicator service, and its answer.
struct ServerQuery {
    int request = -1;
    int startDate = 0;
    formula::originalData source;  ///< on the server's own dates and times
};

/// An ex-rights letter that was drawn.
struct ExRightsMark {
    int event = 0;
    CRect rect;
};

struct LineState {
    LineState(CVQWndPLXBaseChart& owner, CVQWndChartLine* ownerPane);
    ~LineState();

    CVQWndPLXBaseChart& chart;
    CVQWndChartLine* pane;
    const VQPRICE_KCHARTCTRL& data;

    formula::analysis_LineProperty definition;
    analysis_Paramete defaults;
    std::string instrument;  ///< given by `SetLineName`

    formula::originalData calc;
    bool computed = false;
    bool hasOutput = true;
    std::string failure;  ///< follows the title
    int subScaleLine = -1;
    InstrumentFeed feed;
    ComparedInstrument compared;
    ForeignBars foreign;
    std::unique_ptr<ServerQuery> server;
    std::vector<std::unique_ptr<CVQChartLine>> related;
    std::vector<FigureStep> figures;

    CRect rect;
    ValueRange range;
    Extremes requested;  ///< the range before room was made for labels, in prices
    bool followsMain = true;
    std::array<Extremes, formula::kMaxLines> extremes;  ///< of each output in view
    ValueGrid grid;
    int figureCell = 0;  ///< pixels
    Extremes volumes;    ///< across the price-volume chart

    std::vector<ExRightsMark> exRightsMarks;
    std::optional<CPoint> cursorMark;
    int flicker = 0;
    int focusedOutput = 0;
    int soundedSignal = -1;
    OwnedWnd<CVQWndChartLineData> valueWindow;
    OwnedWnd<CVQWndChartFlagText> flagWindow;
};

/// The number of a line's outputs that can be shown.
int OutputCount(const CVQChartLine& line);
/// Whether an output is shown in a style that draws something.
bool IsOutputDrawn(const CVQChartLine& line, int output);
/// Whether the line draws the bars themselves: as candles, posts or towers.
bool DrawsBars(const CVQChartLine& line);
/// Whether its range and cursor value come from the bars.
bool FollowsBars(const CVQChartLine& line);
/// Whether it shows another instrument.
bool IsComparison(const CVQChartLine& line);
/// Whether it shows prices about a previous close, minute by minute.
bool IsMinuteScale(const CVQChartLine& line);
/// The type of the security whose prices it shows.
std::uint32_t SecurityTypeOf(const CVQChartLine& line);
/// What those prices are stored above their true value.
double PriceBiasOf(const CVQChartLine& line);
/// The line's mapping of values; for foreign bars that of the chart's main line.
ValueScale ScaleOf(const CVQChartLine& line);
/// The positions in view.
ItemRange VisibleItems(const CVQChartLine& line);
/// The highest high and lowest low of some bars.
Extremes BarExtremes(std::span<const analysisdata> bars, ItemRange items);

/// Computes the outputs.
void ComputeOutputs(CVQChartLine& line);
/// Fills the head, parameters and bars of the calculation record, and zeroes its outputs.
void PrepareCalc(CVQChartLine& line);
/// Makes a definition from outside the catalogue the line's; a new one brings the stored settings with it.
void AdoptDefinition(CVQChartLine& line, const formula::analysis_LineProperty& definition,
                     const analysis_AllProp* withSettings = nullptr);
/// Reads a comparison line's instrument and computes its outputs.
void LoadComparedData(CVQChartLine& line);
/// Asks the server for a server indicator's values, unless it has been asked for the bars in view.
void CalcServerIndicator(CVQChartLine& line);
/// Whether the view has moved to bars that the server was not asked for.
bool IsServerDataStale(const CVQChartLine& line);
/// Ends that request.
void ReleaseServerRequest(LineState& state);
/// Makes a price line's comparisons with its derived, underlying and related securities, and calculates them.
void BuildRelatedLines(CVQChartLine& line);
/// Works out the range; `main` is that of the pane's main line. False when there is nothing to show.
bool ComputeRange(CVQChartLine& line, const ValueRange& main);
/// The value that `m_cSymmetric` puts in the middle.
double MiddleValue(const CVQChartLine& line);
/// The range of a minute map, in prices.
Extremes CalcMinuteRange(const CVQChartLine& line, double base);
/// The price that counts as 0 %, and its date.
std::pair<double, int> FindBase(const CVQChartLine& line);
/// Divides the shown range.
ValueGrid ComputeGrid(const CVQChartLine& line);

}  // namespace tt::chartkernel
