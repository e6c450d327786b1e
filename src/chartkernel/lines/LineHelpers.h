#pragma once

#include "frameworkapi/ui/DC.h"

#include <string>
#include <string_view>
#include <vector>

// Small things that lines, drawings and chart windows share.
namespace tt::chartkernel {

/// The face of a formula's font number.
std::string_view GetChartFontName(int number);

/// The stored path of a signal sound; empty for a number that has none.
std::string SignalSoundPath(int number);

/// Plays that sound.
void PlaySignalSound(int number);

/// Moves a measured text by a formula's alignment code, within a pane.
CRect PlaceTextRect(int code, int x, const CRect& rect, const CRect& pane);

/// The top left corner of an icon, by the same codes.
CPoint PlaceIcon(int code, int offset, int icon, CPoint point, const CRect& pane);

/// Draws a formula's icon: a picture for a positive number, a shape in `color` for -1 to -17.
void DrawIconMark(CDC& dc, CPoint at, int icon, COLORREF color);

/// The first four codes of a list such as "SH600000:SH600001".
std::vector<std::string> SplitRelatedCodes(std::string_view list);

/// The printf format of prices with so many decimals.
std::string_view PriceFormatOf(int decimals);

/// The word for a move of the price-volume chart; empty for one that has none.
std::string_view PriceVolumeWord(int code);

}  // namespace tt::chartkernel
