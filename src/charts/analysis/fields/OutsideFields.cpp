#include "charts/analysis/fields/OutsideFields.h"

#include "quotes/hub/api/CalcField.h"

namespace tt::charts {
namespace {

std::optional<VQPRICEFIELD_ITEM> DescribeCalculated(const VQPRICELIST_FIELDSET& field,
                                                    const quotes::VQPRICELIST_FIELDCALC* calculation)
{
    if (!calculation || !calculation->description)
        return std::nullopt;
    const auto& formula = *calculation->description;
    if (field.subIndex < 0 || field.subIndex >= std::ssize(formula.columns))
        return VQPRICEFIELD_ITEM{
            .name = formula.name, .width = static_cast<int>(formula.name.size()), .format = FieldFormat::Text};
    const auto& column = formula.columns[field.subIndex];
    const auto format = static_cast<FieldFormat>(column.decimals);
    return VQPRICEFIELD_ITEM{.name = column.caption,
                             .width = column.width,
                             .format = format,
                             .style = format == FieldFormat::ColoredLine ? FieldStyle::RiseFall : FieldStyle::Fixed};
}

}  // namespace

std::optional<VQPRICEFIELD_ITEM> DescribeOutsideField(const VQPRICELIST_FIELDSET& field,
                                                      const quotes::VQPRICELIST_FIELDCALC* calculation)
{
    switch (SourceOf(field.id)) {
    case FieldSource::Calculated: return DescribeCalculated(field, calculation);
    default: return std::nullopt;
    }
}

OutsideValue FetchOutsideValue(const VQPRICELIST_FIELDSET& field, const stock_hq& quote,
                               const quotes::VQPRICELIST_FIELDCALC* calculation)
{
    switch (SourceOf(field.id)) {
    case FieldSource::Calculated:
        return {calculation ? calculation->Value(quote.position, field.subIndex) : std::nullopt};
    default: return {};
    }
}

}  // namespace tt::charts
