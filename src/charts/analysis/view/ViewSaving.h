#pragma once

// How an analysis view stores the records that hold more than plain bytes.

#include "charts/analysis/api/FieldSet.h"
#include "frameworkapi/framework/SaveItems.h"
#include "frameworkapi/quoteengine/Classes.h"

namespace tt::charts {

/// The most user headers that a view keeps.
inline constexpr std::size_t kMostGroupFieldDefs = 16;

/// The stored items of a window information. `initialised` is 0 until the information was ever set.
void DescribeWinInfo(SaveItems& items, winInformation& info, std::int32_t& initialised, std::uint8_t& toolBarShown);
/// A user header with the leading part of each of its columns. What a file holds beyond the columns is dropped.
void DescribeGroupFieldDef(SaveItems& items, VQPRICELIST_FIELDDEF& header);
/// A past day's entry, without what was read for it.
void DescribeDateTable(SaveItems& items, VQPriceListDateTable& entry);
/// Gives a window information what initial information sets: the list's class, groups, orders and options.
void SeedWinInfo(winInformation& to, const winInformation& from);
/// Takes the values of a step back, keeping the live tables that the information points to or caches.
void RestoreWinInfoValues(winInformation& live, const winInformation& saved);

}  // namespace tt::charts
