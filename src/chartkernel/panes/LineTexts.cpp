/*
 * Turns a chart line and a bar into the name, parameter list and coloured values that are shown
 * for it. DescribeLine runs a short-lived Describer, which settles the name first, stops there if
 * the indicator does not fit or has no output, and otherwise branches on the kind of line.
 * Ordinary indicators go output by output through AddOutput, where FillLabel merges label,
 * parameter and value. The free functions at the end depend only on their arguments.
 */
#include "chartkernel/panes/LineTexts.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/lines/LineHelpers.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::chartkernel {
namespace {

using formula::IndicatorKey;
using formula::ValueKind;

constexpr double kLargestValue = 99999999999999;
constexpr char kLabelPrefixMark = 0x1D;

/// A label may begin with instructions between two marks, or with a mark and a number.
std::string_view WithoutPrefix(std::string_view label)
{
    if (!label.starts_with(kLabelPrefixMark))
        return label;
    // Without a second mark the digits after the first are skipped, and one '=' after the prefix
    // goes too: mark, "12=MA" gives "MA". If nothing but digits follows, the search finds no end
    // and the min with the size leaves an empty label instead of cutting past it.
    const auto end = label.find(kLabelPrefixMark, 1);
    label.remove_prefix(end != label.npos ? end + 1 : std::min(label.find_first_not_of("0123456789", 1), label.size()));
    return label.starts_with('=') ? label.substr(1) : label;
}

class Describer {
public:
    // A price comparison has its own row of bars, so the chart's bar is translated by date before
    // any value is read. The bias is zero for securities whose type has none, which lets the later
    // subtractions run without a test.
    Describer(const CVQChartLine& line, int item)
        : m_line(line), m_definition(line.Definition()), m_chart(line.Chart()),
          m_item(line.Kind() == IndicatorKey::PriceComparison ? line.FindDateItem(item) : item),
          m_bias(HasPriceBias(m_chart.m_pStockHQ->type) ? kPriceBias : 0)
    {
    }

    // Works once per object, since the result is moved out of m_texts.
    LineTexts Describe()
    {
        m_texts.name = Name();
        // IsFit gets the parameter text to fill in, so a line that does not fit still returns its
        // name together with that text.
        if (!m_line.IsFit(&m_texts.parameters) || !m_line.HasOutput())
            return std::move(m_texts);
        switch (m_line.Kind()) {
        case IndicatorKey::KLine:
        case IndicatorKey::PostLine:
        case IndicatorKey::MinuteMap: break;
        case IndicatorKey::PointAndFigure:
            m_texts.parameters = m_line.Caption();
            // A missing value is replaced by the bias itself and therefore prints as 0.00.
            AddValue(Format(" =%3.2f", m_line.GetItemValue(m_item).value_or(m_bias) - m_bias), 0);
            break;
        case IndicatorKey::PriceVolume: AddPriceVolume(); break;
        case IndicatorKey::Tower: AddTower(); break;
        default:
            // A price comparison in a minute sub-pane leaves with its name only; elsewhere it is
            // described like other indicators.
            if (m_line.Kind() != IndicatorKey::PriceComparison || !m_line.m_bMinuteSubPane)
                AddIndicator();
        }
        return std::move(m_texts);
    }

private:
    std::string Name() const
    {
        if (m_definition.optionBits & formula::option_bit::NoTitle)
            return {};
        if (m_bias != 0 && m_line.Kind() == IndicatorKey::TradeCount)
            return "流量";
        // The strip speaks the user's language; the English name only when the chart asks for it.
        if (m_line.HasOutput() && !m_definition.name.empty() && m_chart.m_KChartParamSet.longLineNames)
            return m_definition.name.str();
        return m_line.Title();
    }

    std::optional<double> ValueAt(int output, int item) const
    {
        const formula::OutputSeries& series = m_line.Results().series[output];
        // The series may cover only part of the bars, and its declared end may lie beyond the
        // stored values, so both limits are tested. Taking at least 0 as the beginning also turns
        // away negative items, such as the one before the first bar.
        if (item < std::max(series.begin, 0) || item > series.end || item >= std::ssize(series.values))
            return {};
        // Magnitudes beyond the limit count as zero, not as missing, so the output keeps its place
        // in the strip.
        return std::abs(series.values[item]) <= kLargestValue ? series.values[item] : 0;
    }

    void AddValue(std::string text, int pen, int trend = 0)
    {
        m_texts.values.push_back({std::move(text), m_line.m_crLine[pen], trend});
    }

    void AddPriceVolume()
    {
        // Outputs 0, 1 and 2 are read as price, volume and a direction code; one of them missing
        // drops the whole text. The code selects both the word and the pen that colours it.
        const auto price = ValueAt(0, m_item), volume = ValueAt(1, m_item), move = ValueAt(2, m_item);
        if (!price || !volume || !move)
            return;
        AddValue(Format("Ma=%s Mv=%1.0f", m_line.FormatValue(*price), *volume), 0);
        if (const std::string_view word = PriceVolumeWord(ToPixel(*move)); !word.empty())
            AddValue(Format("  %s", word), ToPixel(*move));
    }

    void AddTower()
    {
        constexpr std::array kLabels{"高", "低", "界"};
        for (int output = 0; output < std::ssize(kLabels); ++output) {
            const double value = ValueAt(output, m_item).value_or(0);
            // Zero or less means that this bar has no such part, so only the parts that are
            // present get a text.
            if (value < 0.000001)
                continue;
            AddValue(Format("%s=%s", GetVFCLanguageString(TextGroup::AnalysisMenu, kLabels[output]),
                            m_line.FormatValue(value)),
                     output);
            // The third text takes the general text colour in place of the pen that AddValue gave
            // it.
            if (output == 2)
                m_texts.values.back().color = m_line.Store().m_colors.text;
        }
    }

    std::string ParameterText(int index) const
    {
        const formula::analysis_InputDef& parameter = m_definition.parameters[index];
        const formula::ValueCell& cell = m_line.m_Param[index];
        switch (parameter.kind) {
        case ValueKind::Integer: return Format("%d", cell.Int());
        case ValueKind::Number:
            // Builds the format at run time: 2 decimals give "%.2f", and the clamp turns 9 into
            // "%.4f".
            return Format("%." + std::to_string(std::clamp<int>(parameter.decimals, 0, 4)) + 'f', cell.Double());
        case ValueKind::Date: return ShortDateText(cell.Int());
        case ValueKind::Security: return m_line.InstrumentName();
        case ValueKind::Enumeration: return std::string(GetListField(parameter.note, cell.Int()));
        default: return std::string(cell.Text());
        }
    }

    int OutputCount() const { return std::clamp(m_definition.lineCount, 0, formula::kMaxLines); }
    int ParameterCount() const { return std::clamp(m_definition.parameterCount, 0, formula::kMaxParameters); }

    /// The parameter that an output's label shows, or -1.
    int LinkedParameter(int output) const
    {
        const formula::analysis_OutputLine& line = m_definition.lines[output];
        return line.hasLinkedParameter && line.parameterIndex < ParameterCount() ? line.parameterIndex : -1;
    }

    void AddIndicator()
    {
        std::array<bool, formula::kMaxParameters> inLabel{};
        for (int output = 0; output < OutputCount(); ++output) {
            // The parameter is marked even if its output turns out to be hidden, so it stays out
            // of the bracketed list either way. Three averages with linked periods thus carry them
            // in their labels, while unlinked parameters are gathered in brackets.
            if (const int linked = LinkedParameter(output); linked >= 0)
                inLabel[linked] = true;
            AddOutput(output);
        }
        std::vector<std::string> parameters;
        const bool isIntradayVolume = m_line.Kind() == IndicatorKey::VolumeComparison
                                          ? m_line.m_bMinuteSubPane
                                          : m_line.Kind() == IndicatorKey::Volume && !m_chart.m_bKLineMode;
        // Intraday volume names the security in place of its parameters; the output values added
        // above remain.
        if (isIntradayVolume) {
            const std::string name = m_line.m_bMinuteSubPane ? m_line.InstrumentName() : m_chart.m_pStockHQ->name.str();
            m_texts.parameters = Format("(成交量[%s])", name);
            return;
        }
        for (int index = 0; index < ParameterCount(); ++index) {
            const bool isSecurity = m_definition.parameters[index].kind == ValueKind::Security;
            if (!inLabel[index] && !m_definition.parameters[index].name.empty())
                parameters.push_back(Format(isSecurity ? "[%s]" : "%s", ParameterText(index)));
        }
        if (!parameters.empty())
            m_texts.parameters = '(' + Join(parameters, ",") + ')';
    }

    void AddOutput(int output)
    {
        const formula::analysis_OutputLine& definition = m_definition.lines[output];
        const bool isText = definition.styleFlags & formula::line_flag::AlwaysShown;
        if (!m_line.m_cLineShown[output] && !isText)
            return;
        const std::string_view label = WithoutPrefix(definition.label.empty() ? definition.name : definition.label);
        const int linked = LinkedParameter(output);
        const std::string parameter = linked >= 0 ? ParameterText(linked) : "";
        // Plain texts need no value at the bar, so they are added before the series is read.
        // Cutting at the first '%' or '=' removes the unfilled place: "BUY=%d" under PAV becomes
        // "BUY".
        if (m_line.Kind() == IndicatorKey::PAV || (isText && label.find('%') == label.npos)) {
            AddValue(std::string(label.substr(0, label.find_first_of("%="))), output);
            return;
        }
        const auto value = ValueAt(output, m_item);
        if (!value)
            return;
        // Without a bar before, the value is compared with itself and the trend is 0. The
        // comparison uses the raw values, so neither bias nor scale conversion affects it: 12.3
        // after 12.1 gives 1.
        const double before = ValueAt(output, m_item - 1).value_or(*value);
        const int kind = m_line.Kind();
        const bool isPrice =
            kind == IndicatorKey::MA || kind == IndicatorKey::SAR || kind == IndicatorKey::PriceChannel;
        // Only these price overlays have the bias taken off. That has to come before the scale
        // conversion, which works on the shown value.
        double shown = isPrice ? *value - m_bias : *value;
        if (output == m_line.SubScaleLine())
            shown = m_line.ConvertScaleValue(true, shown);
        AddValue(FillLabel(label, parameter, shown, Trim(m_line.FormatValue(shown))), output,
                 (*value > before) - (*value < before));
    }

    const CVQChartLine& m_line;
    const formula::analysis_LineProperty& m_definition;
    const CVQWndPLXBaseChart& m_chart;
    int m_item;
    double m_bias;
    LineTexts m_texts;
};

}  // namespace

LineTexts DescribeLine(const CVQChartLine& line, int item)
{
    return Describer(line, item).Describe();
}

void PaintTrendArrow(CDC& dc, CPoint at, int trend, const VQPRICE_KCHARTPARAMSET& settings)
{
    // The arrow leaves 2 pixels free above and below within the text's height; a trend of 0 draws
    // nothing.
    constexpr int kWidth = 7;
    if (trend > 0)
        CVQDraw::draw_ArrowUp(dc, at.x, at.y + 2, kWidth, dc.TextHeight() - 4, settings.upArrowColor);
    else if (trend < 0)
        CVQDraw::draw_ArrowDown(dc, at.x, at.y + 2, kWidth, dc.TextHeight() - 4, settings.downArrowColor);
}

bool IsSignalLine(const CVQChartLine& line)
{
    return line.m_id.type == 1 || line.Definition().category == formula::Category::Pattern ||
           line.Kind() == IndicatorKey::FormulaCondition || line.Kind() == IndicatorKey::ConditionGroup;
}

std::string FillLabel(std::string_view label, std::string_view parameter, double value, std::string_view valueText)
{
    const auto equals = label.rfind('=');
    // With no '=' and no parameter to place, the label is itself the format: "%4.2f" with 12.3
    // gives "12.30".
    if (equals == label.npos && parameter.empty() && label.find('%') != label.npos && label.find('f') != label.npos)
        return Format(label, value);

    std::string head(label.substr(0, equals));
    if (!parameter.empty()) {
        constexpr std::string_view kDate = "%02d/%02d/%02d";
        const auto from = head.find('%');
        const auto last = head.find_first_of("dfs", from);
        // No place for the parameter: "MA" becomes "MA(5)", and a label that ends in an open
        // bracket, "MA(", has it closed.
        if (last == head.npos)
            head += Format(head.ends_with('(') ? "%s)" : "(%s)", parameter);
        else
            head.replace(from, head.compare(from, kDate.size(), kDate) == 0 ? kDate.size() : last + 1 - from,
                         parameter);
    }
    const std::string_view tail = equals == label.npos ? "" : label.substr(equals + 1);
    // The tail is used as a format only if an 'f' follows a '%'. Otherwise `valueText` stands in,
    // so "MA" with "12.30" gives "MA=12.30"; an empty head gets no '='.
    const bool placesValue = tail.find('f', tail.find('%')) != tail.npos;
    return (head.empty() ? head : head + '=') + (placesValue ? Format(tail, value) : std::string(valueText));
}

std::string_view GetListField(std::string_view choices, int index)
{
    // Empty pieces are kept so that positions still match: index 2 of "a;;c" is "c". Negative
    // indexes give the first field, and the test for no fields keeps the clamp's upper limit from
    // falling below 0.
    const auto fields = Split(choices, ";", EmptyPieces::Keep);
    return fields.empty() ? "" : fields[std::clamp<std::ptrdiff_t>(index, 0, std::ssize(fields) - 1)];
}

}  // namespace tt::chartkernel
