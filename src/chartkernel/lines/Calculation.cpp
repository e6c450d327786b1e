/*
 * Calculates the output of a chart line and leaves it in the line's state. ComputeOutputs is the
 * entry: it clears the old result, has ComputeByKind choose the calculation, and turns failures
 * into a state that still holds the bars. The calculations here first settle the line's
 * definition, then call PrepareCalc, which copies settings, parameters and bars into state.calc,
 * and only then write series or pattern marks there. That order matters, because PrepareCalc reads
 * the definition for the parameters and the number of lines.
 */
#include "base/Format.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/lines/LineState.h"
#include "chartkernel/lines/SubSeries.h"
#include "formula/api/FormulaStore.h"
#include "formula/api/Indicators.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Markets.h"

namespace tt::chartkernel {
namespace {

using namespace formula;
using K = IndicatorKey;

// Dates are integers of the form yyyymmdd. A date parameter outside the first two is replaced by
// the third.
constexpr int kEarliestDate = 19800101, kLatestDate = 20991231, kDefaultDate = 20010308;
constexpr std::string_view kDefaultInstrument = "SH999999";
constexpr std::size_t kMarketLetters = 2;
constexpr int kPriceLineOutputs = 6;

// The first five bases are fields that a bar already has. Any later one maps to ChartPrice, which
// makes PrepareCalc call SetPriceBasis to fill that field.
PriceField FieldOfBasis(int basis)
{
    constexpr std::array fields{PriceField::Close, PriceField::Open, PriceField::High, PriceField::Low,
                                PriceField::Average};
    return basis < std::ssize(fields) ? fields[basis] : PriceField::ChartPrice;
}

// Needs calc.securityType and calc.bars filled beforehand. For a high of 12, a low of 10 and a
// close of 11.5, the weighted close is 11.25 and the median 11. A basis without a case takes the
// net value of a fund and the close of other securities.
void SetPriceBasis(originalData& calc, int basis)
{
    const bool isFund = ClassOf(calc.securityType) == SecurityClass::Fund;
    calc.bars.Change([&](std::vector<analysisdata>& bars) {
        for (analysisdata& bar : bars) {
            switch (basis) {
            case price_basis::WeightedClose: bar.chartPrice = (bar.high + bar.low + 2 * bar.close) / 4; break;
            case price_basis::Typical: bar.chartPrice = (bar.high + bar.low + bar.close) / 3; break;
            case price_basis::Median: bar.chartPrice = (bar.high + bar.low) / 2; break;
            default: bar.chartPrice = isFund ? bar.netValue : bar.close;
            }
        }
    });
}

// Splits off the market letters: "SH999999" sets code "999999" and market "SH". A text of two
// characters or fewer leaves the line's instrument as it is.
void FollowInstrument(CVQChartLine& line, std::string_view instrument)
{
    if (instrument.size() > kMarketLetters)
        line.SetStock(instrument.substr(kMarketLetters), ToUpper(instrument.substr(0, kMarketLetters)));
}

/// Mends the dates and instruments among the parameters, and follows the first instrument.
void PrepareParameters(CVQChartLine& line)
{
    const analysis_LineProperty& definition = line.Definition();
    bool following = false;
    for (int i = 0; i < kMaxParameters; ++i) {
        ValueCell& value = line.m_Param[i];
        const ValueKind kind = definition.parameters[i].kind;
        if (kind == ValueKind::Date && (value.Int() < kEarliestDate || value.Int() > kLatestDate))
            value.SysTableCellInt(kDefaultDate);
        if (kind == ValueKind::Security) {
            // A first byte below '0', such as a blank or a terminating zero, counts as no
            // instrument.
            if (value.bytes[0] < '0')
                value.SysTableCellText(kDefaultInstrument);
            // Only the first security parameter is followed; later ones are just mended. The
            // chart's handler runs before the text is read, so a value it sets in the parameter is
            // the one followed.
            if (!std::exchange(following, true)) {
                if (line.m_nLineNo != kChildLine)
                    line.Chart().OnSetDBStockCode(line.m_nPaneNo, line.m_nLineNo, i, line);
                FollowInstrument(line, value.Text());
            }
        }
        line.State().calc.parameters[i] = definition.parameters[i];
        // Must come after the copy of the definition's parameter, which would otherwise overwrite
        // the line's value with its own.
        line.State().calc.parameters[i].value = value;
    }
    const auto& contract = line.Chart().m_pStockHQ->contract;
    // Comes after the loop, so the contract's code prevails over an instrument among the
    // parameters.
    if (definition.optionBits & option_bit::RelatedSecurity && contract)
        FollowInstrument(line, contract->tradeCode);
}

/// Output 0 is a field of the bars, and the others up to `count` are its averages.
void ComputeAverages(CVQChartLine& line, double analysisdata::*field, int count)
{
    originalData& calc = line.State().calc;
    std::ranges::transform(calc.bars, calc.series[0].values.begin(), field);
    // The series may have room past the last bar, so the averages get only the part that holds bar
    // values.
    const auto source = std::span(calc.series[0].values).first(calc.bars.size());
    for (int i = 1; i < std::min(count, calc.outputLineCount); ++i) {
        const int length = line.m_Param[i - 1].Int();
        OutputSeries& average = calc.series[i];
        // Output i takes its length from parameter i - 1. A length of 0 or less moves the start
        // past the last bar, which leaves the average without a valid item.
        average.begin = length > 0 ? calc_MoveAverageData(0, length, source, average.values) : calc.barCount();
    }
}

// The last output is not an average but a sub-series, chosen by the last parameter in use. With
// four outputs, 0 is the volume, 1 and 2 are averages, and 3 is the sub-series, selected by
// parameter 2. An index shows its amount in place of volume.
void ComputeMinuteVolume(CVQChartLine& line)
{
    LineState& state = line.State();
    const stock_hq& quote = *state.chart.m_pStockHQ;
    const int last = state.calc.outputLineCount - 1;
    ComputeAverages(line, IsIndex(quote.type) ? &analysisdata::amount : &analysisdata::volume, last);
    // The first test also keeps the index from being -1. On return here subScaleLine keeps the -1
    // that ComputeOutputs gave it.
    if (last < 1 || !line.m_cLineShown[last])
        return;
    state.subScaleLine = last;
    // A quote without sessions of its own takes those found by code and market.
    const exchange_time sessions =
        quote.sessions.count > 0 ? quote.sessions : quotes::GetExchangeTimeByCode(quote.code, quote.market);
    ComputeSubSeries(static_cast<SubSeries>(line.m_Param[last - 1].Int()),
                     {state.calc.bars, state.data.days, sessions, quote.type}, state.calc.series[last].values);
}

void ComputeFigures(CVQChartLine& line)
{
    LineState& state = line.State();
    const FigureSettings settings(line.m_Param[0].Int(), line.m_Param[1].Int(), state.data.decimals);
    state.figures = PointAndFigure(state.calc.bars, settings);
    state.calc.PrepareLines(1);
    // The values are indexed by figure step, not by bar: value i is the price at the level where
    // step i ends.
    std::ranges::transform(state.figures, state.calc.series[0].values.begin(),
                           [&](const FigureStep& step) { return settings.Price(step.level + step.boxes); });
}

void CalcSystemIndicator(CVQChartLine& line)
{
    LineState& state = line.State();
    originalData& calc = state.calc;
    calc_analysis_Line_System(calc);
    // A calculation replaces a parameter that is out of range by the value that it used.
    for (int i = 0; i < line.Definition().parameterCount; ++i)
        line.m_Param[i] = calc.parameters[i].value;
    // Besides the run from Tick to Week, NMinutes is named separately because it need not lie
    // within that run.
    const bool adjustable =
        calc.period >= Period::Tick && (calc.period <= Period::Week || calc.period == Period::NMinutes);
    if (line.Kind() == K::MA && line.Store().m_switches.adjustAverages && !state.data.paramSet->exRights &&
        adjustable && !state.data.events.empty())
        AdjustMovingAverages(calc, state.data.events);
}

void CalcCatalogueLine(CVQChartLine& line)
{
    originalData& calc = line.State().calc;
    switch (line.Kind()) {
    case K::KLine:
    case K::PostLine:
    case K::MinuteMap:
    // These kinds have no output lines, and a count of 0 tells readers of calc so.
    case K::PAV: calc.outputLineCount = 0; return;
    case K::Tower: return TowerLine(calc);
    case K::PointAndFigure: return ComputeFigures(line);
    case K::PriceVolume: {
        const int length = line.m_Param[0].Int();
        // A length outside 1 to 9999 is calculated as 10, while the line's own parameter stays
        // unchanged.
        return PriceVolumeLoop(calc, length < 1 || length > 9999 ? 10 : length);
    }
    case K::CloseLine:
    case K::PriceLine: return ComputeAverages(line, PriceMember(calc.priceField), kPriceLineOutputs);
    case K::PriceComparison:
    case K::VolumeComparison: return LoadComparedData(line);
    case K::Volume:
        // Outside K-line mode volume has its own calculation with a sub-series; in K-line mode it
        // goes on to the system indicators.
        if (!line.Chart().m_bKLineMode)
            return ComputeMinuteVolume(line);
        [[fallthrough]];
    default: CalcSystemIndicator(line);
    }
}

// The definition belongs to the chart and is fetched anew at each calculation. The chart is asked
// for data only if the line fits and has bars.
bool CalcInsideExLine(CVQChartLine& line)
{
    analysis_LineProperty definition;
    if (!line.Chart().GetLineInsideExProperty(line.m_nPaneNo, line.m_id, definition))
        return false;
    AdoptDefinition(line, definition);
    PrepareCalc(line);
    return line.IsFit() && !line.Bars().empty() &&
           line.Chart().CalcLineInsideExData(line.m_nPaneNo, line.m_id, line.State().calc, false);
}

std::string_view FailureText(store::RunResult result)
{
    switch (result) {
    case store::RunResult::EngineBusy: return " 计算失败(执行引擎已被独占使用)";
    case store::RunResult::NoPermission: return " 计算失败(没有权限)";
    case store::RunResult::Interrupted: return " 计算失败(执行中断)";
    // Any result without a case of its own is reported as a general execution error.
    default: return " 计算失败(执行错误)";
    }
}

// Returns false with state.failure set when there is a reason to show the user. A line that does
// not fit or has no bars returns false without a text.
bool CalcFormulaIndicator(CVQChartLine& line)
{
    LineState& state = line.State();
    const std::optional<analysis_LineProperty> definition = store::LoadDefinition(line.m_id.guid);
    if (!definition) {
        // Replaces the definition as well, so that the line does not go on under an earlier one
        // that can no longer be loaded.
        state.definition = {.name = "Can't open!"};
        state.failure = GetVFCLanguageString(TextGroup::Words, "未发现该指标!");
        return false;
    }
    AdoptDefinition(line, *definition);
    PrepareCalc(line);
    if (!line.IsFit() || line.Bars().empty())
        return false;
    if (const store::RunResult result = store::RunFormula(line.m_id.guid, state.calc);
        result != store::RunResult::Done) {
        state.failure = GetVFCLanguageString(TextGroup::Words, FailureText(result));
        return false;
    }
    if (definition->placement == Placement::FormulaOverlay || definition->placement == Placement::Pattern) {
        const OutputSeries& first = state.calc.series[0];
        // For these placements the first output is a flag: exactly 1 marks the bar, while 0 or 2
        // does not. The cut to the bars is needed because a series can reach past the last bar,
        // while patternMarks has one entry per bar.
        for (const int bar : ValidItems(first).Within(AllOf(state.calc.bars)).Items())
            state.calc.patternMarks[bar] = first.values[bar] == 1;
    }
    return true;
}

// A condition yields bars, not series, so a definition without lines is built from its name and
// parameters, and the result goes into patternMarks.
bool CalcConditionMarks(CVQChartLine& line)
{
    const std::optional<store::ConditionInfo> condition = store::GetCondition(line.m_id.guid);
    if (!condition)
        return false;
    analysis_LineProperty definition{.category = Category::Pattern,
                                     .placement = Placement::FormulaOverlay,
                                     .precision = kPriceDecimals,
                                     .title = condition->name,
                                     .name = condition->name};
    // parameterCount is both the index and the running count. The cut to kMaxParameters keeps the
    // index within the line's parameters.
    for (const analysis_InputDef& parameter : condition->parameters | std::views::take(kMaxParameters))
        definition.parameters[definition.parameterCount++] = parameter;
    AdoptDefinition(line, definition);
    PrepareCalc(line);

    originalData& calc = line.State().calc;
    // Too few bars to test still count as a valid result, just without marks.
    if (calc.barCount() < 2)
        return true;
    // Read after PrepareCalc, which may have mended dates and instruments in m_Param.
    const auto values = std::span<const ValueCell>(line.m_Param).first(definition.parameterCount);
    for (const int bar : store::TestCondition(line.m_id.guid, calc, values).bars) {
        // A bar number outside the calculated bars would index past patternMarks, so it is
        // skipped.
        if (AllOf(calc.bars).Contains(bar))
            calc.patternMarks[bar] = 1;
    }
    return true;
}

// True means that state.calc holds a result, even one without lines or marks. False makes
// ComputeOutputs replace calc by the plain bars.
bool ComputeByKind(CVQChartLine& line)
{
    switch (line.Kind()) {
    case K::ChartOwned: return CalcInsideExLine(line);
    case K::UserFormula:
    case K::FormulaOverlay: return CalcFormulaIndicator(line);
    case K::FormulaCondition:
    case K::ConditionGroup: return CalcConditionMarks(line);
    // Success is judged by the definition's key after the call, not by a return value.
    case K::Server: CalcServerIndicator(line); return line.Definition().key != K::Unknown;
    default:
        if (line.Definition().key == K::Unknown || !line.IsFit())
            return false;
        PrepareCalc(line);
        CalcCatalogueLine(line);
        return true;
    }
}

/// Told once the paint is over: a message box inside it would paint again.
void ReportCalculationError(const CVQChartLine& line)
{
    const stock_hq& quote = *line.Chart().m_pStockHQ;
    const std::string text =
        Format(GetVFCLanguageString(TextGroup::Words,
                                    "在计算指标时产生了错误!\n\n指标名称: %s(%s)\n计算品种: %s %s\n原始数据: %d"),
               line.Definition().title, line.Definition().name, quote.code, quote.name, line.Bars().size());
    // The text is built now and captured by value, so the posted call does not need the line. It
    // holds the chart by pointer, so the chart has to exist when the call runs.
    line.Chart().Post([chart = &line.Chart(), text] { VQMessageBox(chart, text, "信息", MB_ICONERROR); });
}

}  // namespace

// Expects the line's definition to be settled. It can change the line itself, because
// PrepareParameters mends parameters and may set another instrument.
void PrepareCalc(CVQChartLine& line)
{
    LineState& state = line.State();
    const VQPRICE_KCHARTCTRL& data = state.data;
    const VQPRICE_KCHARTPARAMSET& settings = *data.paramSet;
    const stock_hq& quote = *state.chart.m_pStockHQ;
    const int basis = line.m_cPriceBasis & price_basis::Mask;
    const ItemRange view = VisibleItems(line);

    originalData& calc = state.calc;
    calc.key = line.Kind();
    calc.definition = &state.definition;
    calc.chartMarker = kChartMarker;
    calc.code = quote.code;
    calc.market = quote.market;
    calc.securityName = quote.name;
    calc.securityType = static_cast<std::uint8_t>(TypeOf(quote.type));
    calc.priceDecimals = static_cast<std::uint8_t>(data.decimals);
    calc.period = settings.period;
    // The count means days on a minute map and the multiple of the period elsewhere.
    calc.periodCount = settings.period == Period::MinuteMap ? settings.intradayDays : settings.Multiple();
    calc.priceField = FieldOfBasis(basis);
    calc.readOption1 = settings.exRights;
    calc.readOption2 = settings.cleanPrice;
    calc.readParameter = settings.tradingDays;
    calc.todayDate = data.volumeTimeDate;
    calc.sessionElapsed = data.volumeTimeFactor;
    calc.firstVisibleBar = view.first;
    calc.lastVisibleBar = view.last;
    calc.cursorBar = data.status->cursorItem;
    calc.lineShown = line.m_cLineShown;
    std::ranges::copy(line.m_nSignalValue, calc.signalValues.begin());
    PrepareParameters(line);

    const std::size_t count = data.Bars().size();
    const auto copyTable = [count](const auto& table, auto& copy) {
        // Cuts a table to the number of bars: with 100 bars, a table of 130 rows gives 100 and one
        // of 80 gives all 80. The copies can therefore be shorter than the bars.
        copy.assign(table.begin(), table.size() < count ? table.begin() : table.begin() + count);
    };
    copyTable(data.bars, calc.bars);
    copyTable(data.capital, calc.barsGb);
    copyTable(data.reports, calc.barsBb);
    calc.barsEx = data.days;
    // Has to wait until the bars are copied, since it writes chartPrice into calc.bars.
    if (calc.priceField == PriceField::ChartPrice)
        SetPriceBasis(calc, basis);

    // Room for the lines that are shifted past the last bar.
    calc.barCapacity = calc.barCount() + VQPRICE_KCHARTSTATUS::kMaxRightBlank;
    // Emptied first, so that no series of an earlier calculation remains when this one has fewer
    // lines.
    calc.series = {};
    calc.PrepareLines(line.Kind() == K::MinuteMap || line.Kind() == K::KLine ? 0 : state.definition.lineCount);
    // One mark for each bar, without the extra room that barCapacity adds for shifted lines.
    calc.patternMarks.assign(count, 0);
    calc.ClearDrawings();
}

void ComputeOutputs(CVQChartLine& line)
{
    LineState& state = line.State();
    // Both are reset here because the calculations set them only in certain cases; an old failure
    // text or sub-series would otherwise stay on.
    state.failure.clear();
    state.subScaleLine = -1;
    try {
        state.hasOutput = ComputeByKind(line);
    } catch (const std::exception&) {
        // An exception ends like an ordinary failure, but is also reported in a message box.
        state.hasOutput = false;
        ReportCalculationError(line);
    }
    if (!state.hasOutput) {
        // Drops a half-finished result, then puts the bars back for code that reads them from
        // calc.
        state.calc = {};
        state.calc.bars.assign(state.data.Bars().begin(), state.data.Bars().end());
    }
    for (std::uint8_t& width : line.m_nLineWidth)
        width = width > 9 ? 1 : width;
    // The related lines are marked after a failure too, so that none keeps a result based on the
    // earlier output.
    for (const auto& related : state.related)
        related->MarkForRecalculation();
    // Set after a failure as well: it says that the calculation was carried out, while hasOutput
    // says whether it gave a result.
    state.computed = true;
}

}  // namespace tt::chartkernel
