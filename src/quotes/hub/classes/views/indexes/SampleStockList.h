#pragma once

#include "frameworkapi/controls/SelectList.h"
#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {

/// The colours of what a sample change brings and drops.
inline constexpr COLORREF kAddedSampleColour = 0x0000FF, kRemovedSampleColour = 0x008000;

/// Gives a list the columns of samples: code, name and market, in `colour` when one is given.
void InitSampleStockList(CVQSelectList& list, std::optional<COLORREF> colour = std::nullopt);
/// Shows these samples in such a list, under a title with their number: `title` holds one %d.
void SetSampleRows(CVQSelectList& list, std::span<const VQSTOCKCODETABLE_SAVE> samples, std::string_view title);
/// Shows what `samples` bring and drop against change `previous` of the table, or against nothing.
void FillSampleChangeLists(CVQSelectList& added, CVQSelectList& removed, const VQINDEX_ClassTable& table,
                           std::optional<std::size_t> previous, std::span<const VQSTOCKCODETABLE_SAVE> samples);

}  // namespace tt::quotes
