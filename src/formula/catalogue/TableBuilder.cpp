/*
 * Builds the table of indicator definitions row by row. Group prepares a pattern, Add copies it
 * into a new row, and the RowBuilder that Add returns writes straight into that row. The builder
 * remembers the parameters and the lines added last, and its modifying calls work on those two
 * groups, so a modifier belongs right after the call that it refines. The constructor puts a
 * fallback row in front, and Finish closes the table with an end row.
 */
#include "formula/catalogue/TableBuilder.h"

#include "base/Format.h"

namespace tt::formula::catalogue {
namespace {

// There are eight lengths here and eight numbers in Circled, so the count passed to Averages can
// be 8 at most.
constexpr int kUsualLengths[] = {5, 10, 20, 30, 60, 90, 120, 240};

// The index starts at 0, so 2 gives "③", and 7 is the highest that the array allows.
std::string Circled(Text stem, int index)
{
    constexpr Text numbers[] = {"①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧"};
    return std::string(stem).append(numbers[index]);
}

// Sets no limits. WholeNumber adds both, Number a maximum only, Date and Security neither.
analysis_InputDef Setting(Text name, Text caption, ValueKind kind)
{
    return {.name = name, .caption = caption, .lineIndex = 1, .kind = kind, .step = 1};
}

// The stored value is not checked against the new limits, so a default has to lie within them
// already.
void SetRange(analysis_InputDef& parameter, int minimum, int maximum)
{
    parameter.minimum.SysTableCellInt(minimum);
    parameter.maximum.SysTableCellInt(maximum);
}

analysis_InputDef WholeNumber(Text name, Text caption, int value)
{
    analysis_InputDef parameter = Setting(name, caption, ValueKind::Integer);
    parameter.value.SysTableCellInt(value);
    SetRange(parameter, 2, 999);
    return parameter;
}

// An empty parameter name means that the line has no link.
analysis_OutputLine ValueLine(Text name, Text label, Text parameter)
{
    return {.name = name,
            .label = label,
            .thickness = 1,
            .hasLinkedParameter = !parameter.empty(),
            .linkedParameter = parameter};
}

}  // namespace

// Appends entries and makes them the newest group: with two present and a count of 3, the span
// covers indices 2 to 4. The new total has to fit in m_row.parameters, because first() must not
// ask for more than the array holds.
std::span<analysis_InputDef> RowBuilder::AddParameters(int count)
{
    m_row.parameterCount += count;
    return m_parameters = std::span(m_row.parameters).first(m_row.parameterCount).last(count);
}

std::span<analysis_OutputLine> RowBuilder::AddLines(int count)
{
    m_row.lineCount += count;
    return m_lines = std::span(m_row.lines).first(m_row.lineCount).last(count);
}

RowBuilder& RowBuilder::Decimals(int decimals)
{
    m_row.precision = static_cast<std::int8_t>(decimals);
    return *this;
}

RowBuilder& RowBuilder::OnlyFor(std::uint32_t instruments)
{
    m_row.instrumentMask = instruments;
    return *this;
}

// Replaces the period mask from Group instead of adding to it.
RowBuilder& RowBuilder::IntradayOnly()
{
    constexpr std::uint8_t spareBit = 0x04;
    m_row.periodMask = period_bit::Intraday | spareBit;
    return *this;
}

RowBuilder& RowBuilder::Options(std::uint8_t bits)
{
    m_row.optionBits = bits;
    return *this;
}

RowBuilder& RowBuilder::AuxCode(int code)
{
    m_row.auxCode = code;
    return *this;
}

RowBuilder& RowBuilder::ShortName(Text name)
{
    m_row.englishShortName = name;
    return *this;
}

RowBuilder& RowBuilder::Alias(Text name)
{
    m_row.aliasName = name;
    return *this;
}

// The order of the two values is not checked, and a top below the bottom gives a reversed axis.
RowBuilder& RowBuilder::FixedAxis(float top, float bottom)
{
    m_row.scaleMode = ScaleMode::Fixed;
    m_row.scaleTop = top;
    m_row.scaleBottom = bottom;
    return *this;
}

RowBuilder& RowBuilder::Parameter(Text name, Text caption, int value)
{
    AddParameters(1)[0] = WholeNumber(name, caption, value);
    return *this;
}

RowBuilder& RowBuilder::Numbered(Text prefix, Text stem, std::initializer_list<int> values)
{
    return AddNumbered(prefix, stem, values);
}

RowBuilder& RowBuilder::AddNumbered(Text prefix, Text stem, std::span<const int> values)
{
    // AddParameters runs once, before the first pass. k starts at 0 and the names at 1, so the
    // prefix "M" gives M1, M2 and so on.
    for (int k = 0; analysis_InputDef & parameter : AddParameters(static_cast<int>(values.size()))) {
        parameter = WholeNumber(Format("%s%d", prefix, k + 1), stem.empty() ? "" : Circled(stem, k), values[k]);
        ++k;
    }
    return *this;
}

RowBuilder& RowBuilder::Periods(Text prefix, int count)
{
    return AddNumbered(prefix, {}, std::span(kUsualLengths).first(count)).Range(2, 9999).PriceDecimals();
}

RowBuilder& RowBuilder::Number(Text name, Text caption, double value, double maximum, int decimals)
{
    // The assignment yields the stored entry, so the reference changes the row itself and not a
    // copy.
    analysis_InputDef& parameter = AddParameters(1)[0] = Setting(name, caption, ValueKind::Number);
    parameter.decimals = static_cast<std::int8_t>(decimals);
    parameter.value.SysTableCellDouble(value);
    parameter.maximum.SysTableCellDouble(maximum);
    return *this;
}

RowBuilder& RowBuilder::Date(Text name, Text caption, int date)
{
    AddParameters(1)[0] = Setting(name, caption, ValueKind::Date);
    m_parameters[0].value.SysTableCellInt(date);
    return *this;
}

RowBuilder& RowBuilder::Security(Text caption, Text code)
{
    // The name is fixed, so a second Security in the same row would also be called "CODE".
    AddParameters(1)[0] = Setting("CODE", caption, ValueKind::Security);
    m_parameters[0].value.SysTableCellText(code);
    return *this;
}

RowBuilder& RowBuilder::Range(int minimum, int maximum)
{
    for (analysis_InputDef& parameter : m_parameters)
        SetRange(parameter, minimum, maximum);
    return *this;
}

RowBuilder& RowBuilder::PriceDecimals()
{
    for (analysis_InputDef& parameter : m_parameters)
        parameter.decimals = kPriceDecimals;
    return *this;
}

RowBuilder& RowBuilder::NoStep(int first)
{
    // Leaves out the leading entries of the newest group; first must not exceed the size of that
    // group.
    for (analysis_InputDef& parameter : m_parameters.subspan(first))
        parameter.step = 0;
    return *this;
}

RowBuilder& RowBuilder::OnLine(int line)
{
    for (analysis_InputDef& parameter : m_parameters)
        parameter.lineIndex = static_cast<std::int8_t>(line);
    return *this;
}

RowBuilder& RowBuilder::OnLinesFrom(int line)
{
    for (analysis_InputDef& parameter : m_parameters)
        parameter.lineIndex = static_cast<std::int8_t>(line++);
    return *this;
}

RowBuilder& RowBuilder::OnLines(std::initializer_list<int> lines)
{
    // A shorter list leaves the remaining parameters as they are; a longer one would write past
    // the end of the group.
    for (auto parameter = m_parameters.begin(); const int line : lines)
        parameter++->lineIndex = static_cast<std::int8_t>(line);
    return *this;
}

RowBuilder& RowBuilder::ParameterCount(int count)
{
    // Parameters added later continue from this count, so the call belongs at the end of the
    // chain.
    m_row.parameterCount = count;
    return *this;
}

RowBuilder& RowBuilder::Line(Text name, Text label, Text parameter)
{
    AddLines(1)[0] = ValueLine(name, label, parameter);
    return Shown(1);
}

RowBuilder& RowBuilder::NumberedLines(Text stem, Text label, int count, Text prefix)
{
    AddLines(count);
    // The link names are formed as in AddNumbered, so the prefix "M" with a count of 3 refers to
    // M1, M2 and M3.
    for (int k = 0; k < count; ++k)
        m_lines[k] = ValueLine(Circled(stem, k), label, prefix.empty() ? "" : Format("%s%d", prefix, k + 1));
    return *this;
}

RowBuilder& RowBuilder::Parts(std::initializer_list<Text> names)
{
    // AddLines runs once for each name, so a modifier that follows reaches the last part only.
    for (const Text name : names)
        AddLines(1)[0].name = name;
    return *this;
}

RowBuilder& RowBuilder::Shown(int count)
{
    // Shown(1) on three lines compares 1, 0 and -1 with zero and shows the first alone; Shown(0)
    // hides them all.
    for (analysis_OutputLine& line : m_lines)
        line.shown = count-- > 0;
    return *this;
}

RowBuilder& RowBuilder::Linked(bool linked)
{
    m_lines[0].hasLinkedParameter = linked;
    return *this;
}

RowBuilder& RowBuilder::Style(DrawStyle style)
{
    for (analysis_OutputLine& line : m_lines)
        line.drawStyle = style;
    return *this;
}

RowBuilder& RowBuilder::NoThickness()
{
    for (analysis_OutputLine& line : m_lines)
        line.thickness = 0;
    return *this;
}

RowBuilder& RowBuilder::TextOnly()
{
    // These two settings go to the first of the newest lines, while Style and NoThickness reach
    // all of them.
    m_lines[0].parameterIndex = -1;
    m_lines[0].styleFlags = line_flag::StyleGiven;
    return Style(DrawStyle::NoDraw).NoThickness();
}

RowBuilder& RowBuilder::LineCount(int count)
{
    m_row.lineCount = count;
    return *this;
}

RowBuilder& RowBuilder::Averages(Text stem, Text label, int count)
{
    // With a count of 3 this makes M1 = 5, M2 = 10 and M3 = 20 on line indices 1, 2 and 3, and
    // three lines that refer to them.
    return AddNumbered("M", stem, std::span(kUsualLengths).first(count))
        .OnLinesFrom(1)
        .NumberedLines(stem, label, count, "M");
}

RowBuilder& RowBuilder::Signal(Text name, Text caption, int value, int minimum, int maximum)
{
    // Signal settings have their own list and leave the newest parameters unchanged, so a Range
    // after Signal would still change an ordinary parameter.
    analysis_InputDef& setting = m_row.signalParameters[m_row.signalParameterCount++] =
        WholeNumber(name, caption, value);
    setting.lineIndex = kNoLine;
    SetRange(setting, minimum, maximum);
    m_row.signalKinds = signal_bit::Buy | signal_bit::Sell;
    m_row.signalTail = {0, signal_bit::Buy, signal_bit::Sell};
    return *this;
}

TableBuilder::TableBuilder()
{
    Group(Category::ChartType, Placement::ChartType);
    Add(K::Unknown, "未发现您选择的指标", {}, {}, {});
    // Changed after Add so that the row keeps price decimals; a group with OwnPane would have
    // given it two.
    m_rows.front().placement = Placement::OwnPane;
}

void TableBuilder::Group(Category category, Placement placement, std::uint32_t instruments)
{
    // Assigning a whole new pattern drops what the previous group had set, such as its scale top
    // of 100.
    m_pattern = {.category = category,
                 .placement = placement,
                 .precision = kPriceDecimals,
                 .instrumentMask = instruments,
                 .periodMask = period_bit::All,
                 .scaleMode = ScaleMode::VisibleValues};
    if (placement == Placement::OwnPane)
        m_pattern.precision = 2;
    if (placement == Placement::OwnPane || category == Category::Comparison) {
        m_pattern.scaleSpare = 5;
        m_pattern.scaleTop = 100;
    }
}

RowBuilder TableBuilder::Add(int key, Text title, Text name, Text helpKey, Text pinyin, unsigned flags)
{
    // The builder refers to this row inside the vector, and the next Add may move the rows, so a
    // chain has to be finished before then.
    analysis_LineProperty& row = m_rows.emplace_back(m_pattern);
    row.key = key;
    row.title = title;
    row.name = name;
    row.tag = helpKey;
    row.pinyin = pinyin;
    row.calcDataSelectable = (flags & ChoosePrice) != 0;
    row.axisFromZero = (flags & FromZero) != 0;
    row.notLookedUp = (flags & NotLookedUp) != 0;
    row.spareFlag1 = (flags & Spare1) != 0;
    row.spareFlag2 = (flags & Spare2) != 0;
    return RowBuilder(row);
}

std::vector<analysis_LineProperty> TableBuilder::Finish()
{
    m_rows.push_back({.key = K::EndOfCatalogue});
    // A member is not moved by a plain return, so without std::move the whole table would be
    // copied. The builder has no rows left afterwards, which makes this the last call.
    return std::move(m_rows);
}

}  // namespace tt::formula::catalogue
