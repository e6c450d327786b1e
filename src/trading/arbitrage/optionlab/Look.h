#pragma once

// The look that every window of the option analysis shares. A board that another plug-in embeds draws with the same
// values whether or not the analysis itself is loaded.

#include "frameworkapi/ui/Types.h"

namespace tt::optionlab::look {

inline constexpr COLORREF kRise = 0x0000FF;
inline constexpr COLORREF kFall = 0x00C000;
inline constexpr COLORREF kFlat = 0x808080;
inline constexpr COLORREF kBandTop = 0xFED6BA;
inline constexpr COLORREF kBandBottom = 0xFFEBDB;
inline constexpr COLORREF kText = 0xDCDCDC;
inline constexpr COLORREF kCodeText = 0xF6D068;
inline constexpr COLORREF kTitleText = 0x0091F2;
inline constexpr COLORREF kChangedBack = 0xC80000;
inline constexpr COLORREF kActiveSideBack = 0x333300;
inline constexpr COLORREF kStrikeBack = 0x333333;
inline constexpr COLORREF kVolumeChanged = 0xC8C8;
inline constexpr COLORREF kVolume = 0x8080;

/// Rise, fall or flat by the sign of a difference.
inline COLORREF BySign(double difference, double epsilon = 1e-8)
{
    return difference > epsilon ? kRise : difference < -epsilon ? kFall : kFlat;
}

}  // namespace tt::optionlab::look
