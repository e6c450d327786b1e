#pragma once

// The small marks that the self-drawn controls share.

#include "frameworkapi/ui/DC.h"

namespace tt::platform {

/// The room that a check box, an option button or a fold mark takes before a text.
inline constexpr int kGlyphWidth = 16;

enum class Pointing { Left, Right, Up, Down };

/// Each draws its mark in the middle of `rect`.
void DrawArrow(CDC& dc, const CRect& rect, Pointing pointing, COLORREF color);
void DrawCheckBox(CDC& dc, const CRect& rect, bool checked, bool enabled = true);
void DrawOptionButton(CDC& dc, const CRect& rect, bool chosen, bool enabled = true);
void DrawFoldMark(CDC& dc, const CRect& rect, bool collapsed, COLORREF color);

/// The pen styles that users choose from, by number.
inline constexpr std::string_view kPenStyleNames[] = {"实线", "虚线", "点线", "点划线", "双点划线"};
/// A sample line in a pen style.
CBitmap PenStyleSample(int style, int width);

/// Black or white, whichever reads better on `back`.
COLORREF ReadableOn(COLORREF back);

}  // namespace tt::platform
