#pragma once

// The looks of lists, tab strips and scroll bars. Users edit them, and they are saved byte for byte.

#include "base/Export.h"
#include "base/FixedText.h"
#include "frameworkapi/ui/Types.h"

#include <cstddef>
#include <cstdint>

namespace tt {

class CFont;

/// A font as settings records store it.
struct TT_API FontSetting {
    std::int32_t size = 12;  // pixels
    std::uint8_t bold = 0;
    std::uint8_t italic = 0;
    FixedText<30> face = "宋体";

    /// The font to draw with.
    CFont Font() const;
};
static_assert(sizeof(FontSetting) == 36 && offsetof(FontSetting, face) == 6);

/// A text colour over a background that may run from one colour to another.
struct TextColors {
    COLORREF text = 0;
    COLORREF back1 = 0xFFFFFF;
    COLORREF back2 = 0xFFFFFF;

    bool operator==(const TextColors&) const = default;
};

/// The two ends of a gradient, from its top to its bottom.
struct GradientColors {
    COLORREF top = 0;
    COLORREF bottom = 0;
};

/// The fonts of a list.
struct VQLISTSET_FONT {
    FontSetting title;
    FontSetting head;
    FontSetting text;    ///< cells with Chinese characters
    FontSetting digits;  ///< all other cells
};
static_assert(sizeof(VQLISTSET_FONT) == 144);

/// The colours of a list.
struct VQLISTSET_COLOR {
    TextColors title{0x0000FF, 0xFFFFFF, 0xFFFFFF};
    TextColors head{0, 0xF0F0F0, 0xFFFFFF};
    COLORREF headBorder = 0xC8C8C8;
    TextColors row{0, 0xFFFFFF, 0xEAEAEA};
    TextColors selection{0, 0xFFE0C8, 0xFFE0C8};  ///< rows of a multiple selection
    COLORREF horizontalLine = 0xE0E0E0;
    COLORREF verticalLine = 0xE0E0E0;
    COLORREF lockLine = 0x808080;
    TextColors cursor{0, 0xE8C09F, 0xE8C09F};
    TextColors idleCursor{0, 0xF4E1D2, 0xF4E1D2};  ///< the cursor of a list that is not active
};
static_assert(sizeof(VQLISTSET_COLOR) == 88 && offsetof(VQLISTSET_COLOR, cursor) == 64);

/// How a list fills its header.
enum class ListHeadBack : std::uint8_t { Flat, Classic, Gradient, Raised };
/// How a list marks its cursor line.
enum class ListCursorBack : std::uint8_t { Flat, Framed, Gradient, Raised, Underline };
/// How a list fills its rows.
enum class ListRowBack : std::uint8_t { Flat, Alternating, Gradient, Raised };

/// The styles, lines and spacing of a list.
struct VQLISTSET_SET {
    std::uint8_t headBorder = 1;
    ListHeadBack headBack = ListHeadBack::Flat;
    ListCursorBack cursorBack = ListCursorBack::Flat;
    ListRowBack rowBack = ListRowBack::Flat;
    std::uint8_t horizontalLines = 0;
    std::uint8_t verticalLines = 0;
    std::uint8_t lockLine = 0;
    std::uint8_t reserved = 0;
    std::int32_t rowSpacing = 5;  // pixels, 0 to 240
};
static_assert(sizeof(VQLISTSET_SET) == 12);

/// The colours and thickness of a scroll bar.
struct VQFC_VQSCROLLCOLORSET {
    std::int32_t style = 3;  ///< kept in saved settings; all styles are drawn alike
    COLORREF border = 0x606060;
    COLORREF arrow = 0;
    COLORREF pressedArrow = 0;
    COLORREF button1 = 0xC8C8C8;
    COLORREF button2 = 0xFFFFFF;
    COLORREF thumb1 = 0xC8C8C8;
    COLORREF thumb2 = 0xFFFFFF;
    COLORREF track1 = 0x8C8C8C;
    COLORREF track2 = 0xBEBEBE;
    COLORREF pressed1 = 0xA0A0A0;
    COLORREF pressed2 = 0xFFFFFF;
    std::int32_t thickness = 13;
};
static_assert(sizeof(VQFC_VQSCROLLCOLORSET) == 52);

/// The colours of a tab strip.
struct VQTABLELABEL_COLOR {
    TextColors tab{0xC0C0C0, 0x282828, 0x101010};
    TextColors current{0xFFFFFF, 0x705030, 0x503820};
    COLORREF currentBorder = 0x806040;
    COLORREF arrow = 0x808080;
    COLORREF tabBorder = 0x484848;
    COLORREF frame = 0x484848;
    COLORREF hot1 = 0x705030;
    COLORREF hot2 = 0x503820;
    std::uint32_t reserved = 0;

    bool operator==(const VQTABLELABEL_COLOR&) const = default;
};
static_assert(sizeof(VQTABLELABEL_COLOR) == 52);

}  // namespace tt
