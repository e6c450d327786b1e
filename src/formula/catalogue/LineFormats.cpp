/*
 * Completes an indicator definition in place: packs its parameters, ties lines to the parameters
 * they name, and writes the labels that were left as requests. Running it again changes nothing,
 * because finished labels are no longer empty.
 */
#include "base/Format.h"
#include "formula/api/Catalogue.h"

#include <algorithm>

namespace tt::formula {
namespace {

/// An empty label that asks for one holds the decimals in its second byte and the line's name from its third.
constexpr std::size_t kAskedDecimals = 1, kAskedName = 2;

// The width is the decimals plus two, for a digit and the point: 2 decimals give "%4.2f". Other
// counts than 1 to 4 print a whole number. A date needs three integers as arguments.
std::string ParameterConversion(const analysis_InputDef& parameter)
{
    switch (parameter.kind) {
    case ValueKind::Number:
        if (parameter.decimals < 1 || parameter.decimals > 4)
            return "%1.0f";
        return Format("%%%d.%df", parameter.decimals + 2, parameter.decimals);
    case ValueKind::Date: return "%02d/%02d/%02d";
    case ValueKind::Security:
    case ValueKind::TextChoice:
    case ValueKind::Enumeration:
    case ValueKind::EditableChoice: return "%s";
    default: return "%d";
    }
}

/// Turns the request "0, decimals, name" into a format such as "MA(%d)=%4.2f".
void BuildLabel(analysis_OutputLine& line, const analysis_InputDef& parameter)
{
    const auto asked = static_cast<std::int8_t>(line.label[kAskedDecimals]);
    // Price decimals become 2, and anything else outside 0 to 7 becomes 0. With 2 asked and a
    // whole-number parameter the tail is "(%1.0f)=%4.2f".
    const int decimals = asked == kPriceDecimals ? 2 : asked < 0 || asked > 7 ? 0 : asked;
    const std::string tail = Format("(%s)=%%%d.%df", ParameterConversion(parameter), decimals + 2, decimals);
    // A long name gives way, so that the conversions stay whole.
    const std::string_view name = BoundedText(line.label.data() + kAskedName, line.label.capacity() - kAskedName);
    // `name` points into the label itself, so the new text is built in a separate string before it
    // overwrites the label.
    line.label = std::string(CutText(name, line.label.capacity() - 1 - tail.size())) + tail;
    line.styleFlags |= line_flag::ExplicitLabel;
}

}  // namespace

void BuildLinePropertyFormats(analysis_LineProperty& definition)
{
    // Packing keeps the order: "N1", blank, "N2" becomes "N1", "N2" with a count of 2. The count
    // replaces whatever the row stated.
    const auto unused = std::ranges::remove_if(
        definition.parameters, [](const analysis_InputDef& parameter) { return Trim(parameter.name).empty(); });
    std::ranges::fill(unused, analysis_InputDef{});
    definition.parameterCount = kMaxParameters - static_cast<int>(unused.size());

    // Packing may have moved parameters, so old positions are dropped before linking.
    for (analysis_InputDef& parameter : definition.parameters)
        parameter.lineIndex = -1;
    for (analysis_OutputLine& line : definition.lines)
        line.parameterIndex = -1;

    const auto parameters = std::span(definition.parameters).first(definition.parameterCount);
    for (int k = 0; k < std::min(definition.lineCount, kMaxLines); ++k) {
        analysis_OutputLine& line = definition.lines[k];
        const auto linked = std::ranges::find_if(parameters, [&](const analysis_InputDef& parameter) {
            return parameter.name == line.linkedParameter.view();
        });
        if (!line.hasLinkedParameter || linked == parameters.end())
            continue;
        // When several lines name one parameter, each line points to it but the parameter keeps
        // only the last line.
        linked->lineIndex = static_cast<std::int8_t>(k);
        line.parameterIndex = static_cast<std::int8_t>(linked - parameters.begin());
        if (line.label.empty())
            BuildLabel(line, *linked);
    }
}

}  // namespace tt::formula
