#pragma once

// The cells of the built-in boards.

#include "charts/analysis/api/DrawPricePan.h"

namespace tt::charts {

/// In place of a field: the numbers of rising, falling and unchanged members, across the whole row.
inline constexpr int kBreadthRow = -2;
/// The quote's slots for MACD(8,17) and MACD(12,26). They look like the RSI fields.
inline constexpr int kMacdFastField = 289, kMacdSlowField = 298;

/// The fields of a security's class.
BoardDefinition StandardBoard(const stock_hq& quote);
/// The same under the `levels` of its book, unless a Level-2 book stands elsewhere.
BoardDefinition ClassicBoard(const stock_hq& quote, VQPRICE_PANSET::Arrangement arrangement, int levels);
/// The book alone, five levels at most.
BoardDefinition BookBoard(int levels);
/// The five or ten levels of a Level-2 book between the sums of each side.
BoardDefinition Level2ListBoard(const VQPRICE_PANSET& set);
/// The members that lead and trail an index.
BoardDefinition LeadersBoard(int levels);
/// The figures of a Hong Kong security, and its averages and indicators.
BoardDefinition HongKongBoard();
BoardDefinition HongKongIndicatorBoard();

/// The resolved price or volume cell that sums up one side of a Level-2 book of which `levels` are shown.
VQPRICELIST_FIELDSET BookSummaryCell(const VQPRICE_PANSET& set, int levels, bool ask, BookColumn column);

}  // namespace tt::charts
