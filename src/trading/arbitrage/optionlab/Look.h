#pragma once

// The look that every window of the option analysis shares. The plug-in's resource records it when it is created; a
// board that another plug-in embeds without the analysis loaded draws with the same values from `kFallbackLook`.

#include "frameworkapi/controls/ColorSets.h"
#include "frameworkapi/ui/Types.h"

namespace tt::optionlab {

/// The shared look.
struct OptionLook {
    COLORREF rise = 0x0000FF;
    COLORREF fall = 0x00C000;
    COLORREF flat = 0x808080;
    COLORREF bandTop = 0xFED6BA;
    COLORREF bandBottom = 0xFFEBDB;
    VQLISTSET_FONT listFonts{{12, 0, 0, "宋体"}, {14, 0, 0, "宋体"}, {15, 0, 0, "宋体"}, {15, 0, 0, "Arial"}};
    VQLISTSET_COLOR listColors{.title = {0x0000FF, 0xFFFFFF, 0xFFFFFF},
                               .head = {0x808080, 0, 0},
                               .headBorder = 0xA0A0A0,
                               .row = {0x808080, 0, 0x262626},
                               .selection = {0, 0xD6BEB5, 0xD6BEB5},
                               .horizontalLine = 0x454545,
                               .verticalLine = 0x454545,
                               .lockLine = 0x808080,
                               .cursor = {0xFEFEFE, 0xFF0000, 0x800000},
                               .idleCursor = {0, 0xC0C0C0, 0xA0A0A0}};
    VQLISTSET_SET listSet{};
};

/// The look recorded by the plug-in's resource, or the fallback when the resource was never created.
const OptionLook& CurrentLook();
/// The resource records its look; it stays for the process.
void RecordLook(const OptionLook& look);

/// The colour set that the analysis lists and the T-shaped list draw with: rows on black, the cursor dark teal.
VQLISTSET_COLOR DarkListColors();

namespace look {

inline constexpr COLORREF kText = 0xDCDCDC;
inline constexpr COLORREF kCodeText = 0xF6D068;
inline constexpr COLORREF kTitleText = 0x0091F2;
inline constexpr COLORREF kChangedBack = 0xC80000;
inline constexpr COLORREF kActiveSideBack = 0x333300;
inline constexpr COLORREF kStrikeBack = 0x333333;
inline constexpr COLORREF kVolumeChanged = 0xC8C8;
inline constexpr COLORREF kVolume = 0x8080;

inline COLORREF Rise()
{
    return CurrentLook().rise;
}
inline COLORREF Fall()
{
    return CurrentLook().fall;
}
inline COLORREF Flat()
{
    return CurrentLook().flat;
}

/// Rise, fall or flat by the sign of a difference.
inline COLORREF BySign(double difference, double epsilon = 1e-8)
{
    return difference > epsilon ? Rise() : difference < -epsilon ? Fall() : Flat();
}

}  // namespace look
}  // namespace tt::optionlab
