#pragma once

// The settings groups that edit the quote colours and the quote board that an analysis view shares with its
// windows. The combined quote board builds the same groups over its own records.

#include "charts/analysis/api/BoardSettings.h"
#include "charts/analysis/api/CombinedPan.h"
#include "charts/analysis/api/FieldSet.h"
#include "charts/analysis/api/QuoteColors.h"
#include "frameworkapi/controls/PropertyPages.h"

#include <cstdint>
#include <functional>

namespace tt::charts {

/// Gives every field coloured by rise and fall these text colours; the leading fallers rise in the fall colour.
void SetPriceFieldColor_Price(FieldColors& colors, COLORREF rise, COLORREF fall, COLORREF level);

/// How the quote colour group lays out a list's columns.
enum class ColorPageMode : std::int32_t { EachColumn, AllColumns };

/// Adds the rows of the group "报价颜色". With `columns` that hold any column, two buttons choose between one table
/// for all columns and one for each; `relayout` then rebuilds the pages. `edited` runs after every edit.
void SetPriceColorProperty(PropertyGroup& rows, FieldColors& colors, std::int32_t& mode,
                           const VQPRICELIST_FIELDDEF* columns, std::function<void()> edited,
                           std::function<void()> relayout);

/// The records of a quote board that its group edits.
struct PanRecords {
    VQPRICE_PANFONT& font;
    VQPRICE_PANCOLOR& color;
    VQPRICE_PANSET& set;
    VQPRICE_PANSET_EX& setEx;
};

/// Fills the group "报价板". `withArrangement` adds the rows that choose how the board is laid out.
void SetPricePanPropertyPage(PropertyGroup& rows, const PanRecords& pan, bool withArrangement = true);

}  // namespace tt::charts
