/*
 * Describes and fetches fields that a quote does not hold itself. Both entry points switch on the
 * source of the field id, so a new source needs a case in each. The description supplies name,
 * width, format and style for the column; the fetch supplies either a number or a text for one
 * security, which the cell formatter then writes. A source that knows nothing yields an empty
 * optional or an empty value, not an error.
 */
#include "charts/analysis/fields/OutsideFields.h"

#include "formula/api/ServerAnalysis.h"
#include "quotes/hub/api/CalcField.h"
#include "quotes/hub/api/ClassLookup.h"

namespace tt::charts {
namespace {

std::optional<VQPRICEFIELD_ITEM> DescribeCalculated(const VQPRICELIST_FIELDSET& field,
                                                    const quotes::VQPRICELIST_FIELDCALC* calculation)
{
    if (!calculation || !calculation->description)
        return std::nullopt;
    const auto& formula = *calculation->description;
    // A sub-index outside the formula's columns describes the formula as a whole: its name becomes
    // a text column as wide as the name has bytes.
    if (field.subIndex < 0 || field.subIndex >= std::ssize(formula.columns))
        return VQPRICEFIELD_ITEM{
            .name = formula.name, .width = static_cast<int>(formula.name.size()), .format = FieldFormat::Text};
    const auto& column = formula.columns[field.subIndex];
    // The column's decimals double as the format code, and the coloured line code also selects the
    // style that uses the security's own decimals.
    const auto format = static_cast<FieldFormat>(column.decimals);
    return VQPRICEFIELD_ITEM{.name = column.caption,
                             .width = column.width,
                             .format = format,
                             .style = format == FieldFormat::ColoredLine ? FieldStyle::RiseFall : FieldStyle::Fixed};
}

std::optional<VQPRICEFIELD_ITEM> DescribeText(const std::optional<std::string>& caption)
{
    constexpr int kLeastWidth = 8;
    if (!caption)
        return std::nullopt;
    // The width follows the caption's length in bytes but does not go below 8, so a 3-byte caption
    // still gets 8.
    return VQPRICEFIELD_ITEM{.name = *caption,
                             .width = std::max(kLeastWidth, static_cast<int>(caption->size())),
                             .format = FieldFormat::Text};
}

std::optional<VQPRICEFIELD_ITEM> DescribeServerField(const VQPRICELIST_FIELDSET& field)
{
    constexpr int kWidth = 9;
    for (const auto& service : formula::server::ListFields()) {
        const auto value = std::ranges::find(service.values, field.subIndex, &formula::server::FieldValue::subIndex);
        // Both the service id and the sub-index must match; the same sub-index under another
        // service is passed over.
        if (service.id == field.source && value != service.values.end())
            return VQPRICEFIELD_ITEM{.name = value->name,
                                     .width = kWidth,
                                     .format = static_cast<FieldFormat>(value->format),
                                     .style = static_cast<FieldStyle>(value->style)};
    }
    return std::nullopt;
}

}  // namespace

std::optional<VQPRICEFIELD_ITEM> DescribeOutsideField(const VQPRICELIST_FIELDSET& field,
                                                      const quotes::VQPRICELIST_FIELDCALC* calculation)
{
    switch (SourceOf(field.id)) {
    case FieldSource::Calculated: return DescribeCalculated(field, calculation);
    case FieldSource::Class: return DescribeText(quotes::GetClassFieldCaption(field.source, field.id));
    case FieldSource::Remark: return DescribeText(quotes::GetRemarkFieldCaption(field.source));
    case FieldSource::Server: return DescribeServerField(field);
    default: return std::nullopt;
    }
}

OutsideValue FetchOutsideValue(const VQPRICELIST_FIELDSET& field, const stock_hq& quote,
                               const quotes::VQPRICELIST_FIELDCALC* calculation)
{
    switch (SourceOf(field.id)) {
    case FieldSource::Calculated:
        // Without a calculation the number stays empty, and the formatter falls back to the empty
        // text, which leaves the cell blank.
        return {calculation ? calculation->Value(quote.position, field.subIndex) : std::nullopt};
    case FieldSource::Class: {
        // The class is looked up by position, and `fromHistory` is handed on so that the source
        // can tell a historical quote from a live one.
        const auto value = quotes::GetClassFieldData(quote.position, field.source, field.id, quote.fromHistory);
        return {.text = value ? value->name : std::string()};
    }
    case FieldSource::Remark:
        return {.text = quotes::GetRemarkFieldData(quote.position, field.source, quote.fromHistory).value_or("")};
    case FieldSource::Server: return {formula::server::GetFieldValue(field.source, field.subIndex, quote.position)};
    default: return {};
    }
}

}  // namespace tt::charts
