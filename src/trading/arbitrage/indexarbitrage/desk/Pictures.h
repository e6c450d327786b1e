#pragma once

// The desk's own marks, drawn rather than loaded. The marks of the legs' orders are the trading family's.

#include "frameworkapi/ui/Bitmap.h"

namespace tt::trading::indexarbitrage {

/// The state of an account's link beside its label: a green dot while logged in, else a red one, 16 × 16.
const CBitmap& LinkDot(bool loggedIn);
/// A system basket in the basket list: a red check mark.
const CBitmap& SystemBasketMark();
/// A basket weighted by value rather than by quantities: a black currency sign.
const CBitmap& WeightBasketMark();
/// A replacement stock that can be removed: a red cross.
const CBitmap& DeleteMark();

}  // namespace tt::trading::indexarbitrage
