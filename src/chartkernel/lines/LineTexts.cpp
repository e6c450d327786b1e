/*
 * Builds the texts of a chart line: headings and values for each bar, and a caption for pattern
 * comparisons and point-and-figure charts. GetItemTexts picks the columns, and a negative item
 * asks it for headings instead of values. Both kinds of call walk the same outputs under the same
 * m_cLineShown flags, so headings and values line up as long as those flags stay unchanged between
 * the calls. A value without a format of its own goes through FormatValue, which chooses the
 * decimals.
 */
#include "base/Calendar.h"
#include "base/Format.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/lines/LineHelpers.h"
#include "chartkernel/lines/LineState.h"
#include "frameworkapi/framework/Language.h"

namespace tt::chartkernel {
namespace {

using namespace formula;
using K = IndicatorKey;

std::string Translated(std::string_view text)
{
    return GetVFCLanguageString(TextGroup::Words, text);
}

/// An output's label, "MA(%d)=%4.2f", before and after its "=".
std::pair<std::string_view, std::string_view> SplitLabel(std::string_view label)
{
    // Without a "=" the whole label is the heading and the format is empty, which sends ValueText
    // to FormatValue. Both views point into the label's own characters.
    const std::size_t equals = FindText(label, "=");
    return {label.substr(0, equals), equals == label.npos ? "" : label.substr(equals + 1)};
}

std::string Heading(const CVQChartLine& line, int output)
{
    const analysis_OutputLine& definition = line.Definition().lines[output];
    const int index = definition.parameterIndex;
    std::string heading(SplitLabel(definition.label).first);
    // The heading is itself a format: with parameter 5, "MA(%d)" becomes "MA(5)". Double or Int
    // must match the parameter's kind, and an index out of range leaves the heading as it is.
    if (index >= 0 && index < kMaxParameters) {
        const bool isNumber = line.Definition().parameters[index].kind == ValueKind::Number;
        heading = isNumber ? Format(heading, line.m_Param[index].Double()) : Format(heading, line.m_Param[index].Int());
    }
    if (heading.empty())
        return definition.name.str();
    // A spreadsheet would take a leading sign for a formula.
    if (heading[0] == '+' || heading[0] == '-')
        return "_" + heading;
    return heading[0] == '(' ? Translated("参数") + heading : heading;
}

std::string ValueText(const CVQChartLine& line, int output, int item)
{
    const OutputSeries& series = line.Results().series[output];
    // An empty string still fills its column, so the outputs after it keep their places.
    if (!ValidItems(series).Contains(item) || !IsDrawable(series.values[item]))
        return {};
    const std::string_view format = SplitLabel(line.Definition().lines[output].label).second;
    // An output with price precision ignores the format in its label, so that its decimals follow
    // the quote.
    const bool hasOwnFormat = line.Definition().precision != kPriceDecimals && !format.empty();
    return hasOwnFormat ? Format(format, series.values[item]) : line.FormatValue(series.values[item]);
}

std::vector<std::string> PriceVolumeTexts(const CVQChartLine& line, int item)
{
    if (item < 0)
        return {"Ma", "Mv", Translated("信号")};
    const auto& series = line.Results().series;
    // One check on Move serves all three outputs, because PriceVolumeLoop gives them the same
    // begin.
    if (!ValidItems(series[price_volume::Move]).Contains(item))
        return {"", "", ""};
    return {line.FormatValue(series[price_volume::Price].values[item]),
            Format("%1.0f", series[price_volume::Volume].values[item]),
            Translated(PriceVolumeWord(ToPixel(series[price_volume::Move].values[item])))};
}

std::string BarDateText(const analysisdata& bar, int period)
{
    if (IsDayBased(period))
        return ShortDateText(bar.date);
    // The time counts seconds from midnight: 34200 / 3600 is 9 and 34200 / 60 % 60 is 30, which
    // gives 09:30.
    return Format("%s-%02d:%02d", DateText(bar.date, '.'), bar.time / 3600, bar.time / 60 % 60);
}

}  // namespace

std::string_view CVQChartLine::PriceFormat() const
{
    return PriceFormatOf(IsComparison(*this) ? ComparedQuote().decimals : m_state->data.decimals);
}

std::string CVQChartLine::FormatValue(double value) const
{
    // A line that follows the bars shows prices, so it takes the quote's decimals whatever
    // precision its definition states.
    if (Definition().precision != kPriceDecimals && !FollowsBars(*this))
        return Format(PriceFormatOf(Definition().precision), value);
    return Format(PriceFormat(), value - (IsPriceLine() ? PriceBiasOf(*this) : 0) + kPriceRounding);
}

std::vector<std::string> CVQChartLine::GetItemTexts(int item) const
{
    if (item >= m_state->data.count || Kind() == K::PAV || DrawsBars(*this) || !IsFit())
        return {};
    if (Kind() == K::PriceVolume)
        return PriceVolumeTexts(*this, item);
    if (Kind() == K::PointAndFigure)
        return {item < 0 ? "OX" : ValueText(*this, 0, item)};
    std::vector<std::string> texts;
    for (int output = 0; output < OutputCount(*this); ++output) {
        if (m_cLineShown[output])
            texts.push_back(item < 0 ? Heading(*this, output) : ValueText(*this, output, item));
    }
    return texts;
}

std::string CVQChartLine::Caption() const
{
    const LineState& state = *m_state;
    // Needs at least one foreign bar, since the dates come from the first and the last of them.
    if (state.foreign.kind == ForeignBars::Kind::Pattern) {
        return Format(Translated("对比形态:\n\r%s%s\n\r%d-%d"), ComparedQuote().name, ComparedQuote().code,
                      state.foreign.bars.front().date, state.foreign.bars.back().date);
    }
    if (Kind() != K::PointAndFigure)
        return {};
    const ItemRange view = VisibleItems(*this);
    // A position in view need not hold a bar, so it is clamped before the lookup.
    const auto date = [&](int item) {
        return BarDateText(state.data.Bar(state.data.ClampItem(item)), state.data.paramSet->period);
    };
    // Going through FigureSettings shows the values in force, not the raw parameters: 0 and 0
    // appear as 3 and 50.
    const FigureSettings settings(m_Param[0].Int(), m_Param[1].Int(), state.data.decimals);
    return Format(Translated("[%s至%s] (%d,%d)"), date(view.first), date(view.last), settings.reversal,
                  settings.boxSteps);
}

}  // namespace tt::chartkernel
