#pragma once

// What a board asks of the rest of the chart module.

#include "frameworkapi/quoteengine/Quote.h"
#include "frameworkapi/ui/DC.h"

namespace tt::charts {

/// The room of the attention mark at the left of a title bar.
inline constexpr int kAttentionMarkWidth = 18;

void DrawAttentionMark(CDC& dc, const stock_hq& quote, const CRect& rect);
/// Raises the security's attention level, from the highest back to none.
void AdvanceAttention(const stock_hq& quote);
void PopupAttentionMenu(const stock_hq& quote, CPoint screenPoint);
/// The home page's menu of what can be done with a security, below the left edge of an area of the screen; returns
/// once it has closed.
void PopupSecurityMenu(const stock_hq& quote, const CRect& screenArea);
void ShowFieldToolbox();

}  // namespace tt::charts
