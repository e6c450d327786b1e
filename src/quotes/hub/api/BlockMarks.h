#pragma once

// The marks that make the members of chosen classes stand out in quote lists. Window thread only.

#include "frameworkapi/ui/Bitmap.h"
#include "quotes/hub/api/ClassMembership.h"
#include "quotes/hub/api/ClassServices.h"

namespace tt::quotes {

/// The command behind `GetBlockMark`.
inline constexpr std::uint32_t CLASS_GET_BLOCK_MARK = 0x100032;

/// How a mark shows on a security's name.
enum BlockMarkKind : std::int32_t {
    MarkTipOnly = -1,
    MarkUnderline = 0,
    MarkNameForeground = 5,
    MarkNameBackground = 6,
    MarkSuperBackground = 7,
    MarkSubBackground = 8,
    MarkSuperChar = 9,
    MarkSubChar = 10,
    MarkIcon = 11,
};

/// One mark: a class, and the look of its members.
struct VQIndex_BlockMarkSet {
    VQTradeData_StockClassType classType;
    std::int32_t kind = MarkUnderline;
    COLORREF nameColour = RGB(255, 64, 64);
    COLORREF backColour1 = RGB(0, 128, 160);  ///< the top of the gradient
    COLORREF backColour2 = RGB(0, 128, 160);
    char superChar = '1';
    char subChar = '2';
    COLORREF superColour = Color::Red;
    COLORREF superBackColour = Color::White;
    COLORREF subColour = Color::Yellow;
    COLORREF subBackColour = Color::White;
    COLORREF underlineColour = Color::Red;
    std::int32_t iconIndex = -1;
    CBitmap icon;  ///< that icon, in the answer of `GetBlockMark`
};

/// The marks of one security.
struct SecurityMarks {
    std::vector<VQIndex_BlockMarkSet> marks;  ///< at most one of a kind, in the order in which they are drawn
    std::vector<COLORREF> underlines;         ///< at most 16, which share the bar's width
};

/// The marks of the security at a position of today's table, or of the history table.
inline constexpr ClassCommand<SecurityMarks(StockPosition, bool pastDay)> GetBlockMark{CLASS_GET_BLOCK_MARK};

}  // namespace tt::quotes
