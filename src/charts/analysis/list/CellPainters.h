// The cells of a quote list that are pictures.
#pragma once

#include "charts/analysis/api/BoardSettings.h"
#include "charts/analysis/api/FieldCatalogue.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "frameworkapi/ui/DC.h"

namespace tt::charts {

/// The room for block marks before a name, and for an attention mark before a row number.
inline constexpr int kBlockMarkWidth = 10, kAttentionWidth = 16;

/// A security's name with the marks of its blocks, in the context's font.
void DrawMarkedName(CDC& dc, const CRect& rect, const stock_hq& quote, std::string_view name, COLORREF color);
/// The mark of an attention level, at the left of `rect`; nothing for level 0.
void DrawAttentionLevel(CDC& dc, const CRect& rect, int level);
/// The glyph of a value of `Field::NewsMark`.
void DrawNewsMark(CDC& dc, const CRect& rect, int value, const VQPRICE_FIELDCOLOR& colors);
/// A percentage as a bar from the left, or from the centre to either side.
void DrawSvrServicePercent(CDC& dc, const CRect& rect, std::string_view text, bool centered);
/// The pan of a `FieldView`: book levels, depth map, latest trades or five figures.
void DrawListPan(CDC& dc, const CRect& rect, int field, const stock_hq& quote, const FieldColors& colors,
                 const VQLISTSET_FONT& fonts);

}  // namespace tt::charts
