#pragma once

// The fields whose values lie outside the quote: those of classes, remarks, formulas and the server.

#include "charts/analysis/api/FieldText.h"

namespace tt::charts {

/// The name, width, format and style of such a field; nothing when its owner does not know it.
std::optional<VQPRICEFIELD_ITEM> DescribeOutsideField(const VQPRICELIST_FIELDSET& field,
                                                      const quotes::VQPRICELIST_FIELDCALC* calculation);

/// Its value for a security.
OutsideValue FetchOutsideValue(const VQPRICELIST_FIELDSET& field, const stock_hq& quote,
                               const quotes::VQPRICELIST_FIELDCALC* calculation);

}  // namespace tt::charts
