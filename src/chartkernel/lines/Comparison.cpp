/*
 * Supplies lines that show another instrument against the chart's security. SetStock records the
 * instrument in `feed` and requests its data; MatchStock and TakeTodayStreams receive the notices
 * and mark the line for recalculation. LoadComparedData then reads the bars into `compared`,
 * aligns them one for one with the chart's bars and fills the outputs, so the feed has to be set
 * before it runs. BuildRelatedLines keeps child lines for securities related to the chart's, and
 * notices and releases are passed on to them. Simulated and pattern bars go separately into
 * `foreign`.
 */
#include "base/Format.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/lines/LineHelpers.h"
#include "chartkernel/lines/LineState.h"
#include "chartkernel/lines/SubSeries.h"
#include "formula/api/Indicators.h"
#include "frameworkapi/ui/Application.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::chartkernel {
namespace {

using namespace formula;

// An index: outputs 0 to 5 hold the value and its averages, and this one follows them.
constexpr int kSubSeriesOutput = 6;
// A limit for derived, underlying and related securities together, not for each list.
constexpr std::size_t kMaxRelatedLines = 8;
/// Room for the bars of a day that the chart's own security lacks.
constexpr int kSpareBars = 1445;

/// The stored data from which bars of a period are built.
int HistoryPeriodOf(const VQPRICE_KCHARTPARAMSET& settings)
{
    const int period = settings.period;
    if (IsDayBased(period))
        return Period::Day;
    // Half-hour data serves only lengths that it divides evenly: a multiple of 90 is built from
    // it, while 45 falls through to minute data.
    if (period == Period::Minute30 || period == Period::Minute60 ||
        (period == Period::NMinutes && settings.Multiple() % 30 == 0))
        return Period::Minute30;
    // Periods from Second5 onwards in the enumeration are finer than a minute bar can show, so
    // they need ticks.
    return period == Period::Tick || period >= Period::Second5 ? Period::Tick : Period::MinuteMap;
}

stock_hq FindQuote(std::string_view code, std::string_view market)
{
    if (auto found = quotes::FindQuoteOrListing(code, market))
        return std::move(found->quote);
    // An instrument that is not found still gets a usable quote with its code and market, so
    // callers need no separate case for it.
    return {.code = code, .market = market, .decimals = 3};
}

/// Whether two reads give bars of the same series, one only further on than the other.
bool IsSameSeries(ComparedRead read, const ComparedRead& other)
{
    // `read` is a copy, so its capacity can be overwritten to leave that field out of the
    // comparison.
    read.capacity = other.capacity;
    return read == other;
}

// Two records steer the reuse of bars. `readFor` is the read that the bars are current for, and
// MatchStock resets it when new data arrives; `holds` tells what the bars are, current or not. The
// result refers to `compared.read` and changes with the next read.
const std::vector<analysisdata>& ReadBars(LineState& state)
{
    ComparedInstrument& compared = state.compared;
    Mb1900KDataPacket packet = state.chart.m_KChartCtrl.Packet();
    // Taken before the period is replaced below, which would lose the count.
    const int count = packet.period.count;
    // Where a bar of N days begins depends on the security's own history: such bars are merged on the chart's dates.
    const bool merges = packet.period.period >= Period::NDays && packet.period.period <= Period::NMonths;
    // The N-unit periods are mapped onto the plain ones by their offset: NDays becomes Day, and
    // the periods after it move by the same distance.
    if (merges)
        packet.period = {.period = packet.period.period - Period::NDays + Period::Day};
    // 200 chart bars of 5 days each need 200 * 5 = 1000 daily bars, and 2445 with the spare ones.
    // The cap applies before the spare bars are added.
    const auto capacity =
        static_cast<std::size_t>(std::min(state.data.count * (merges ? std::max(count, 1) : 1), kMaxBars) + kSpareBars);
    ComparedRead wanted{.code = compared.quote.code.str(),
                        .market = compared.quote.market.str(),
                        .period = packet.period,
                        .exRights = packet.exRights,
                        .exRightsDate = packet.exRightsDate,
                        .historyDate = packet.historyDate,
                        .cleanPrice = packet.cleanPrice,
                        .rawUnits = packet.rawUnits,
                        .withToday = packet.withToday,
                        .atOnce = packet.atOnce,
                        .capacity = capacity};
    if (compared.readFor == wanted)
        return compared.read;
    // Bars made from a day that lies on disk are read once the instrument's notice tells that it is in: the line shows
    // what it showed meanwhile, and nothing of an instrument or kind of bars read before.
    if (IsUiThread() && quotes::TodaysBarsOnDisk(compared.quote, packet.period.period, packet.atOnce)) {
        if (!compared.holds || !IsSameSeries(*compared.holds, wanted)) {
            compared.read.clear();
            compared.days.clear();
            compared.holds.reset();
        }
        // `readFor` stays as it was, so the next calculation does not take the shortcut above but
        // tries the read again. TakeTodayStreams triggers it.
        compared.waitsForDay = true;
        return compared.read;
    }
    std::vector<analysisdata> bars(capacity);
    packet.quote = &compared.quote;
    // The packet is a copy of the chart's, so what belongs to the chart's own security is emptied
    // before the read for another instrument.
    packet.playedTicks = {};
    packet.bars = bars;
    packet.capital = {};
    packet.reports = {};
    packet.count = 0;
    packet.days.clear();
    packet.events.clear();
    // The buffer was made at full capacity for the read to fill. A negative result counts as no
    // bars, and the unused tail is cut off.
    bars.resize(std::clamp(quotes::ReadKData(quotes::KDataRead::Whole, packet), 0, static_cast<int>(bars.size())));
    compared.days = std::move(packet.days);
    compared.read = std::move(bars);
    // Copied before the next line moves `wanted` away.
    compared.holds = wanted;
    compared.readFor = std::move(wanted);
    compared.waitsForDay = false;
    return compared.read;
}

/// One bar for each of the chart's: those of `other` since the chart's previous bar, merged.
std::vector<analysisdata> AlignBars(std::span<const analysisdata> chart, std::span<const analysisdata> other,
                                    int period)
{
    // Day-based bars are matched by date alone, since their times need not agree.
    const auto moment = [&](const analysisdata& bar) { return std::pair(bar.date, IsDayBased(period) ? 0 : bar.time); };
    // Bars up to a day long are not merged across a suspension of the chart's security.
    const bool merges = IsDayBased(period) && period != Period::Day;
    std::vector<analysisdata> aligned;
    std::size_t next = 0;
    for (const analysisdata& own : chart) {
        // A gap before the first match is filled with the opening price of the other series, so
        // `other` must not be empty. LoadComparedData returns before this call if it is.
        const double close = aligned.empty() ? other.front().open : aligned.back().close;
        // Slot -1 marks a flat filler at the previous close, for a chart bar at which the other
        // instrument has none.
        analysisdata bar{.open = close, .high = close, .low = close, .close = close, .slot = -1};
        // Takes up everything since the previous chart bar. If the chart has days 3 and 6 and the
        // other series has 3, 4, 5 and 6, a daily chart keeps only bar 6 for the second place; a
        // longer day-based period merges 4, 5 and 6.
        for (; next < other.size() && moment(other[next]) <= moment(own); ++next) {
            analysisdata part = other[next];
            // Nothing is merged into the first chart bar, as it would otherwise sum up the whole
            // history before the chart begins.
            if (merges && bar.slot >= 0 && !aligned.empty()) {
                part.open = bar.open;
                part.high = std::max(part.high, bar.high);
                part.low = std::min(part.low, bar.low);
                part.volume += bar.volume;
                part.amount += bar.amount;
                part.tradeCount += bar.tradeCount;
            }
            bar = part;
            bar.slot = static_cast<int>(next);
        }
        // The bar carries the chart's date and time, even if its data come from an earlier moment.
        std::tie(bar.date, bar.time) = std::pair(own.date, own.time);
        aligned.push_back(bar);
    }
    return aligned;
}

/// Output 0 is a field of the compared bars, and the next ones its averages over the bars that really exist.
void ComputeComparedAverages(CVQChartLine& line, double analysisdata::*field, int count)
{
    // Fillers are left out before averaging and the results are put back through `items`. With
    // slots 0, -1, 1 the items are {0, 2}, so an average that starts at index 1 begins at bar 2,
    // and bar 1 is not written.
    const std::vector<analysisdata>& bars = line.State().compared.bars;
    std::vector<int> items;
    std::vector<double> source;
    for (const int item : AllOf(bars).Items()) {
        if (bars[item].slot >= 0) {
            items.push_back(item);
            source.push_back(bars[item].*field);
        }
    }
    for (int output = 0; output < count; ++output) {
        OutputSeries& series = line.State().calc.series[output];
        std::vector<double> values = source;
        const int length = line.m_Param[output].Int();
        // Output 0 is the plain value. An average without a positive length starts at INT32_MAX,
        // so its series begins past the last bar and the loop below writes nothing.
        const int first = output == 0 ? 0 : length > 0 ? calc_MoveAverageData(0, length, source, values) : INT32_MAX;
        series.begin = first < std::ssize(items) ? items[first] : static_cast<int>(bars.size());
        for (int i = first; i < std::ssize(items); ++i)
            series.values[items[i]] = values[i];
    }
}

// `palette` refers to colours in the line's store and is not a copy. `index` counts within one
// list and picks the pen from that list's palette.
struct RelatedSecurity {
    std::string instrument;
    const RelatedPalette& palette;
    int index;
};

std::vector<RelatedSecurity> WantedSecurities(const CVQChartLine& line)
{
    const VQPRICE_KCHARTPARAMSET& settings = *line.State().data.paramSet;
    const VQPRICE_KCHARTCOLOR& colors = line.Store().m_colors;
    const stock_hq& quote = *line.Chart().m_pStockHQ;
    std::vector<RelatedSecurity> wanted;
    // The order of the calls decides who is left out at the limit: 5 derived and 6 underlying
    // securities give all 5 and the first 3, the latter with indices 0 to 2.
    const auto add = [&](bool shown, std::string_view list, const RelatedPalette& palette) {
        for (int index = 0; std::string & instrument : SplitRelatedCodes(shown ? list : "")) {
            if (wanted.size() < kMaxRelatedLines)
                wanted.push_back({std::move(instrument), palette, index++});
        }
    };
    if (quote.finance) {
        add(settings.showDerived, quote.finance->derivedCodes, colors.derived);
        add(settings.showUnderlying, quote.finance->underlying, colors.underlying);
        add(settings.showRelated, quote.finance->relatedCodes, colors.related);
    }
    // A future falls back on its contract's code only if the lists above yielded nothing.
    if (quote.contract && ClassOf(quote.type) == SecurityClass::Future && wanted.empty())
        add(settings.showUnderlying, quote.contract->tradeCode, colors.underlying);
    return wanted;
}

}  // namespace

void LoadComparedData(CVQChartLine& line)
{
    LineState& state = line.State();
    ComparedInstrument& compared = state.compared;
    compared.quote = FindQuote(state.feed.code, state.feed.market);
    const std::vector<analysisdata>& read = ReadBars(state);
    compared.bars.clear();
    if (read.empty()) {
        // With no outputs reported, OutputCount gives 0, so nothing left from an earlier
        // instrument counts as output.
        state.calc.outputLineCount = 0;
        return;
    }
    compared.bars = AlignBars(state.data.Bars(), read, state.calc.period);

    const bool isVolume = line.Kind() == IndicatorKey::VolumeComparison;
    const auto quantity = IsIndex(compared.quote.type) ? &analysisdata::amount : &analysisdata::volume;
    const bool hasSubSeries = isVolume && line.m_bMinuteSubPane;
    // With a sub series the averages stop at output 5, because output 6 is filled separately
    // below.
    ComputeComparedAverages(line, isVolume ? quantity : &analysisdata::close,
                            hasSubSeries ? kSubSeriesOutput : state.calc.outputLineCount);
    if (hasSubSeries && line.m_cLineShown[kSubSeriesOutput]) {
        state.subScaleLine = kSubSeriesOutput;
        const exchange_time sessions = quotes::GetExchangeTimeByCode(state.feed.code, state.feed.market);
        ComputeSubSeries(static_cast<SubSeries>(line.m_Param[kSubSeriesOutput].Int()),
                         {compared.bars, compared.days, sessions, compared.quote.type},
                         state.calc.series[kSubSeriesOutput].values);
    }
}

void BuildRelatedLines(CVQChartLine& line)
{
    LineState& state = line.State();
    // Only the first line of a pane has related lines. Any other line gets an empty list, and the
    // resize then removes the children it had.
    const auto wanted = line.m_nLineNo == 0 && line.Pane() ? WantedSecurities(line) : std::vector<RelatedSecurity>();
    state.related.resize(wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const auto& [instrument, palette, index] = wanted[i];
        std::unique_ptr<CVQChartLine>& child = state.related[i];
        // Children are matched by position and kept while the instrument is the same, which saves
        // their bars and requests. If A, B becomes B, the first child is rebuilt for B and the
        // second is destroyed.
        if (!child || child->State().instrument != instrument) {
            child = std::make_unique<CVQChartLine>(*line.Pane(), line.m_nPaneNo, kChildLine);
            // The id comes before the name, because SetLineId resets the parameters and would wipe
            // the instrument from the first one.
            child->SetLineId({IndicatorKey::PriceComparison});
            child->SetLineName(instrument);
            child->m_cLineShown = {1};
        }
        // Set on every call, also for children that were kept, since palette, index, rectangle and
        // scale can change while the instrument does not.
        child->m_crLine[0] = palette.colors[index];
        child->m_nLineWidth[0] = palette.widths[index];
        child->m_nLineStyle[0] = palette.styles[index];
        child->SetDrawRect(state.rect);
        child->SynScaleFromMainLine(true, line);
    }
}

void CVQChartLine::SetStock(std::string_view code, std::string_view market)
{
    InstrumentFeed& feed = m_state->feed;
    const int period = HistoryPeriodOf(*m_state->data.paramSet);
    // Compared before the feed is overwritten below.
    const bool same = feed.code == code && feed.market == market && feed.historyPeriod == period;
    // Asking again would be answered at once, and that answer would start the next calculation.
    if (same && feed.history != quotes::kNoRequest)
        return;
    const std::optional<VQStockCode_Packet> record = quotes::SearchHistoryCode(code, market);
    // The old request ids are carried over because the new requests are made with them. For an
    // unknown instrument the name stays empty and no request follows.
    feed = {std::string(code), std::string(market), record ? record->name.str() : "", period, feed.history, feed.live};
    if (!record)
        return;

    // Reads the instrument and period from the feed, so the feed must be filled first.
    AskForPastDays();
    // Bars of any length are built from the quotes; only a tick chart follows the ticks themselves.
    const HWND window = Pane() ? Pane()->GetSafeHwnd() : Chart().GetSafeHwnd();
    const auto& requestToday = period == Period::Tick ? quotes::RequestTodayTicks : quotes::RequestDynData;
    feed.live = requestToday(window, feed.live, *record, false);
}

void CVQChartLine::AskForPastDays()
{
    InstrumentFeed& feed = m_state->feed;
    // Looked up anew because MatchStock also calls this method, long after SetStock had its
    // record.
    const std::optional<VQStockCode_Packet> found = quotes::SearchHistoryCode(feed.code, feed.market);
    if (!found)
        return;
    const VQStockCode_Packet& record = *found;
    const int period = feed.historyPeriod;
    const HWND window = Pane() ? Pane()->GetSafeHwnd() : Chart().GetSafeHwnd();
    constexpr int missingDays = -1, elevenDays = -11;
    if (period == Period::Tick)
        feed.history = quotes::RequestHistoryTicks(window, feed.history, record, missingDays);
    else if (period == Period::MinuteMap)
        feed.history = quotes::RequestHistoryMinutes(window, feed.history, record,
                                                     Chart().m_bKLineMode ? missingDays : elevenDays);
    else
        feed.history = quotes::RequestKDataList(window, feed.history, record, period);
}

bool CVQChartLine::MatchStock(const quotes::AnswerNotice& notice)
{
    InstrumentFeed& feed = m_state->feed;
    // A line without an instrument has an empty code, which must not match a notice whose code is
    // empty as well.
    bool matches = notice.code == feed.code && notice.market == feed.market && !notice.code.empty();
    if (matches) {
        // The instrument and period are unchanged, so ReadBars would take its old bars for current
        // without this reset.
        m_state->compared.readFor.reset();
        MarkForRecalculation();
    }
    // Past days come one an answer: each asks for the next that the line lacks. A request whose held days did not
    // change is not sent again, so the last answer ends the round.
    if (matches && notice.request == feed.history && feed.history != quotes::kNoRequest && !notice.complete &&
        feed.historyPeriod == Period::MinuteMap)
        AskForPastDays();
    // The call is made for each child even when the line itself has matched, since |= does not
    // short-circuit.
    for (const auto& related : m_state->related)
        matches |= related->MatchStock(notice);
    if (matches && Pane())
        Pane()->InvalidateAll();
    return matches;
}

// Acts only on lines for which ReadBars put off a read. It does not redraw; the result tells the
// caller whether this line or a child was waiting.
bool CVQChartLine::TakeTodayStreams(const quotes::AnswerNotice& notice)
{
    const InstrumentFeed& feed = m_state->feed;
    ComparedInstrument& compared = m_state->compared;
    bool waited = notice.code == feed.code && notice.market == feed.market && compared.waitsForDay;
    if (waited) {
        compared.waitsForDay = false;
        MarkForRecalculation();
    }
    for (const auto& related : m_state->related)
        waited |= related->TakeTodayStreams(notice);
    return waited;
}

// Goes down to the children as well. The destructor calls it while the state still exists.
void CVQChartLine::CloseTeleChannels()
{
    quotes::ReleaseRequest(m_state->feed.history);
    quotes::ReleaseRequest(m_state->feed.live);
    for (const auto& related : m_state->related)
        related->CloseTeleChannels();
}

void CVQChartLine::SetSimulateData(std::span<const analysisdata> bars)
{
    // Replaces bars set earlier, so an empty span serves to remove them.
    m_state->foreign = {ForeignBars::Kind::Simulated, {bars.begin(), bars.end()}};
    if (bars.empty())
        return;
    const bool byDate = IsDayBased(m_state->data.paramSet->period);
    const auto moment = [byDate](const analysisdata& bar) { return std::pair(bar.date, byDate ? 0 : bar.time); };
    const std::span<const analysisdata> own = m_state->data.Bars();
    // The place of the first simulated bar among the chart's own, which must be in ascending
    // order. With own days 1, 2, 3, 4, a start on day 3 gives 2, and a start after day 4 gives 4,
    // just past the end.
    m_state->foreign.shift = static_cast<int>(std::ranges::lower_bound(own, moment(bars[0]), {}, moment) - own.begin());
}

void CVQChartLine::SetCompareStock(CVQChartLine& main, std::string_view code, std::string_view market,
                                   std::span<const analysisdata> bars, int offset, double value)
{
    // If either side has no bars, the line keeps what it had.
    if (main.Bars().empty() || bars.empty())
        return;
    m_state->foreign = {ForeignBars::Kind::Pattern, {bars.begin(), bars.end()}, offset, value};
    m_state->compared.quote = FindQuote(code, market);
    SetDrawRect(main.DrawRect());
    SetVQFocusObject();
}

const stock_hq& CVQChartLine::ComparedQuote() const
{
    return m_state->compared.quote;
}

std::string CVQChartLine::InstrumentName() const
{
    return m_state->feed.name.empty() ? m_state->feed.code : m_state->feed.name;
}

// Aligned bars have the same indices as the chart's, so one item number serves both cases. The
// span is a view into the line's data and does not outlive a recalculation.
std::span<const analysisdata> CVQChartLine::Bars() const
{
    return IsComparison(*this) ? std::span<const analysisdata>(m_state->compared.bars) : m_state->data.Bars();
}

// Steps back over fillers to a bar that the compared instrument really has: with slots 0, 1, -1,
// -1, item 3 gives 1. The result is 0 when there are no bars, and also when item 0 is itself a
// filler, so 0 does not prove a bar.
int CVQChartLine::FindDateItem(int item) const
{
    const std::span<const analysisdata> bars = Bars();
    item = std::min(item, static_cast<int>(bars.size()) - 1);
    while (item > 0 && IsComparison(*this) && bars[item].slot < 0)
        --item;
    return std::max(item, 0);
}

}  // namespace tt::chartkernel
