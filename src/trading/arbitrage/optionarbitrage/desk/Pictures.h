#pragma once

// The plug-in's own pictures: the marks of the monitor and of the legs, and the faces of the common strategies.

#include "frameworkapi/ui/Bitmap.h"

namespace tt::trading::optionarbitrage {

/// A month with a forward opportunity: a red arrow up, 16 × 16 with the arrow in its left 12 pixels, so that the
/// reverse mark can follow 12 pixels on.
const CBitmap& ForwardMarkIcon();
/// A month with a reverse opportunity: a green arrow down, laid out as the forward mark.
const CBitmap& ReverseMarkIcon();

/// The size of a common strategy's picture: its button less a pixel on each side.
inline constexpr CSize kStrategyPictureSize{149, 49};
/// The picture of a common strategy of the option analysis, by its number (0 to 11): a small payoff diagram at the
/// left, the Chinese name and under it the English name at the right. Null for another number.
CBitmap StrategyPicture(int number);

}  // namespace tt::trading::optionarbitrage
