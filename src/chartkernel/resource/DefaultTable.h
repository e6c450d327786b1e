#pragma once

#include "chartkernel/api/LineSettings.h"

// The settings that the system indicators start with, beyond what the catalogue says.
// Each look-up gives null for a key that has none.
namespace tt::chartkernel {

/// The margins and the bounds of a fixed range.
const analysis_Scale* FindDefaultScale(int key);
/// The signal settings.
const analysis_Signal* FindDefaultSignal(int key);

}  // namespace tt::chartkernel
