#pragma once

#include "charts/analysis/api/DynTickList.h"

namespace tt::charts::dyntick {

/// How a column's cells are written.
enum CellKind : int {
    kPlain = 0,
    kTime = 1,
    kPrice = 2,       ///< coloured against the previous close, marked against the previous row
    kVolume = 3,      ///< in lots, marked against the previous row
    kTickVolume = 4,  ///< in shares, marked with the side of the trade
    kRatio = 5,       ///< a share of 1, with four decimals
    kUnweighted = 6,  ///< an index without weights
    kSettlement = 7,  ///< a price without marks
    kLots = 8,        ///< shares shown in lots
};

/// The columns of a mode: 14 for indexes, 35 for securities, 33 or 28 for contracts, 4 for the group that only
/// quotes.
std::vector<ListColumn<DynTickRow>> ColumnsOf(const stock_hq& quote);

/// The kind of a column, from its id.
inline CellKind KindOf(const VQLISTCTRL_HEAD& head)
{
    return static_cast<CellKind>(head.id / 100);
}

}  // namespace tt::charts::dyntick
