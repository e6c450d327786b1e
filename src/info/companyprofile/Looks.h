#pragma once

// The looks of the browser's panes that its settings pages edit, kept in the user's document: the texts' pages, the
// other pages, the tables, the diagram, the section tree, the title bar and the status line.

#include "frameworkapi/controls/ColorSets.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tt::profile {

/// A text colour over a background.
struct ColorPair {
    COLORREF text = 0;
    COLORREF back = 0xFFFFFF;
};

/// Two colours of a bar of the diagram, from its top to its bottom.
using BarColors = GradientColors;

/// "文本页面": the pages of the texts, their row of sources over the text.
struct TextLooks {
    COLORREF titleText = 0x000000;
    COLORREF titleChosen = 0x0000FF;  ///< the source shown
    COLORREF titleBack = 0xF0F0F0;
    COLORREF titleGrid = 0xC0C0C0;
    ColorPair body{0x000000, 0xFFFFFF};
    FontSetting titleFont{.size = 12};
    FontSetting bodyFont{.size = 14};
    std::int32_t lineSpacing = 6;  ///< pixels between the lines of a text
};

/// "IE页面": every other page.
struct BrowserLooks {
    /// The page's title, over the first background; its headings over the second.
    TextColors heading{0x8B0000, 0xFFFFFF, 0xFFFFFF};
    COLORREF text = 0x000000;
    COLORREF back = 0xFFFFFF;
    COLORREF link = 0xFF0000;
    COLORREF chosenLink = 0x0000FF;   ///< the link of what the page shows: a report date, an item
    COLORREF currentBack = 0xC0FFFF;  ///< the shown security's line in a table of many
    FontSetting headingFont{.size = 16, .bold = 1};
    FontSetting bodyFont{.size = 16};
};

/// The colouring of the tables beyond the looks that every list has.
struct ListLooks {
    std::int32_t columnCursor = 0;  ///< "显示列光标"
    std::int32_t lockedOn = 0;
    COLORREF locked = 0x800000;  ///< the text of the locked columns
    std::int32_t negativeOn = 1;
    COLORREF negative = 0x008000;
    /// The lines of a history table, coloured by the report's period.
    std::int32_t periodTextOn = 0;
    std::int32_t periodBackOn = 0;
    ColorPair annual{0x0000C0, 0xE8F0FF};
    ColorPair interim{0x008000, 0xE8FFE8};
    ColorPair thirdQuarter{0x800000, 0xFFF0E8};
    ColorPair firstQuarter{0x808000, 0xFFFFE0};
};
/// The colours of a history line whose report ends in that month, as the switches allow; nothing for other months.
std::optional<ColorPair> PeriodColors(const ListLooks& looks, int month);

/// How the diagram draws.
namespace GraphStyle {
inline constexpr std::int32_t Bars = 0, Line = 1;
}
namespace GraphLabels {
inline constexpr std::int32_t None = 0, Cursor = 1, All = 2;
}
namespace GraphGradient {
inline constexpr std::int32_t TopDown = 0, LeftRight = 1;
}

/// "示意图".
struct GraphLooks {
    COLORREF back1 = RGB(230, 230, 250), back2 = RGB(250, 250, 255);
    COLORREF horizontalAxis = RGB(0, 0, 0), verticalAxis = RGB(0, 0, 0);
    COLORREF divider = RGB(128, 128, 128);  ///< the zero line between rising and falling bars
    BarColors rising{RGB(255, 0, 0), RGB(160, 0, 0)};
    BarColors falling{RGB(0, 200, 0), RGB(0, 110, 0)};
    BarColors current{RGB(255, 255, 0), RGB(200, 160, 0)};
    std::int32_t style = GraphStyle::Bars;
    COLORREF label = RGB(139, 0, 0);
    std::int32_t labels = GraphLabels::Cursor;
    std::int32_t gradient = GraphGradient::TopDown;
    FontSetting titleFont{.size = 13};
    FontSetting labelFont{.size = 11};
};

/// "导航区" and "标签样式": the section tree.
struct TreeLooks {
    FontSetting font{.size = 12};
    ColorPair colors{0x000000, 0xFFFFFF};
    std::int32_t fixedWidth = 0;  ///< the tree keeps its width when the view is sized
    std::int32_t lineSpacing = 20;
    VQTABLELABEL_COLOR tabs;
    std::int32_t tabHeight = 26;
};

/// "标题/状态栏".
struct BarLooks {
    COLORREF title = 0x8B0000;
    COLORREF other = 0x000000;  ///< the buttons' and controls' captions
    COLORREF back1 = 0xF0F0F0, back2 = 0xF0F0F0;
    COLORREF statusText = 0x000000;
    COLORREF statusBack1 = 0xC09E7D, statusBack2 = 0xC09E7D;
    FontSetting titleFont{.size = 12, .bold = 1};
    FontSetting statusFont{.size = 12};
};

/// The style sheet that gives a page these looks; its classes are those that the pages use.
std::string PageStyle(const BrowserLooks& browser, const TextLooks& text);
/// The page with the style sheet at the end of its head, where it overrides the page's own.
std::string WithStyle(std::string_view html, std::string_view style);
/// "#RRGGBB".
std::string CssColor(COLORREF color);

}  // namespace tt::profile
