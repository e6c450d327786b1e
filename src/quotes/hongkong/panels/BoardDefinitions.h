#pragma once

// The fields that the desk's quote boards show, by the kind of security, and where a board stands in its window.

#include "charts/analysis/api/FieldSet.h"
#include "frameworkapi/ui/Types.h"

#include <vector>

namespace tt::quotes::hongkong {

/// The board slots of the securities whose boards differ (see GetSecurityClassOfType).
namespace BoardSlot {
inline constexpr int Stock = 0, Warrant = 5, BullBear = 9;
}

/// A panel cell's board: 18 lines of two fields, the caption on the first.
std::vector<charts::VQPRICELIST_FIELDSET> CellBoard(int slot);
/// The single-security page's main board: the last price and change, then caption and value pairs.
std::vector<charts::VQPRICELIST_FIELDSET> PageBoard(int slot);
/// The single-security page's indicators: relative strengths, averages and changes over seven periods.
std::vector<charts::VQPRICELIST_FIELDSET> IndicatorBoard();

/// A board of `size` placed at `topLeft` with `room` pixels below it.
struct BoardPlace {
    CRect rect;
    bool scrolls = false;
};
/// A board taller than its room shows the rows that fit whole and scrolls to the others.
BoardPlace FitBoard(CSize size, CPoint topLeft, int room);

}  // namespace tt::quotes::hongkong
