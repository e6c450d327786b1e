#pragma once

#include "base/Bytes.h"
#include "base/Export.h"

namespace tt::platform {

/// The samples per second of a generated tone.
inline constexpr int kToneSampleRate = 22050;

/// A sine tone as a 16-bit mono wave file, faded in and out so that it starts and ends without a click. The pitch is
/// kept between 37 Hz and just under half the sample rate, the length between 10 ms and 5 s.
TT_API Bytes ToneWave(int frequency, int milliseconds);

}  // namespace tt::platform
