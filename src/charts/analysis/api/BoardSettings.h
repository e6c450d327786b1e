#pragma once

// The look of quote boards and of the fields in lists. The analysis view owns these records and saves them as they
// are; its windows hold pointers to them. The defaults are those of the light style.

#include "frameworkapi/controls/ColorSets.h"

#include <array>
#include <vector>

namespace tt::charts {

struct VQPRICE_PANFONT {
    FontSetting title{18, 1, 0, "楷体_GB2312"};
    FontSetting caption{16};
    FontSetting value{16, 1, 0, "Tahoma"};
    FontSetting chartDigits{16, 1, 0, "Tahoma"};
    FontSetting highlight{22, 1, 0, "Arial"};
    FontSetting spare{16};
};
static_assert(sizeof(VQPRICE_PANFONT) == 216);

/// Makes a font that came from a damaged file usable.
TT_API void CheckPanFont(FontSetting& font);

struct VQPRICE_PANCOLOR {
    static constexpr TextColors kUnset{0, 0, 0};

    COLORREF titleText = 0;
    COLORREF captionText = 0;
    COLORREF border = 0;
    COLORREF captionBack1 = 0xFFFFC0, captionBack2 = 0xFFFFC0;
    COLORREF titleBack1 = 0xFFFFFF, titleBack2 = 0xFFFFFF;
    COLORREF valueBack1 = 0xFFFFFF, valueBack2 = 0xFFFFFF;
    COLORREF sell = 0x008000, buy = 0x0000FF, unknownSide = 0xFFFFFF;  ///< of the bid/ask indicator
    COLORREF horizontalLine = 0xC0C0C0, verticalLine = 0xC0C0C0;
    VQFC_VQSCROLLCOLORSET scroll;
    TextColors buyTitle = kUnset, sellTitle = kUnset;
    COLORREF noteText = 0;
    std::array<COLORREF, 7> spare{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0xFFFFC0, 0xFFFFFF};
    TextColors lastPrice = kUnset, change = kUnset, firstAsk = kUnset, firstBid = kUnset;  ///< see specialColors
    COLORREF statusText = 0;
    COLORREF tickCursor1 = 0xFF0000, tickCursor2 = 0x600000;
};
static_assert(sizeof(VQPRICE_PANCOLOR) == 224 && offsetof(VQPRICE_PANCOLOR, scroll) == 56 &&
              offsetof(VQPRICE_PANCOLOR, lastPrice) == 164 && offsetof(VQPRICE_PANCOLOR, statusText) == 212);

struct VQPRICE_PANSET {
    enum Arrangement : std::uint8_t { Standard, Classic, ClassicLevel2, OtherLevel2 };
    enum BookStyle : std::uint8_t { CompactTen, Five, Ten };
    enum SpecialColor : std::uint8_t { LastPrice = 1, Change = 2, FirstAsk = 4, FirstBid = 8 };

    std::uint8_t reserved0[24] = {};
    std::int32_t rowSpacing = 4;
    std::uint8_t showTitle = 0;
    std::uint8_t showIndicator = 0;
    std::uint8_t showTabs = 0;
    std::uint8_t tickTab = 0;
    std::uint8_t lowerTab = 0;
    std::uint8_t mergeTabs = 0;
    std::uint8_t mergedTab = 0;
    Arrangement arrangement = Standard;
    std::uint8_t showAttentionMark = 1;
    std::uint8_t hongKongBoard = 1;
    std::uint8_t englishName = 0;
    std::uint8_t ticksUpward = 0;
    std::uint8_t highlightFont = 1;
    std::uint8_t reserved41 = 0;
    BookStyle bookStyle = CompactTen;
    BookStyle detailBookStyle = CompactTen;  ///< of the board beside "盘口明细"
    std::uint8_t specialColors = 0;          ///< SpecialColor bits
    std::uint8_t reserved45[3] = {};
    std::int32_t detailQueueWidth = 120;  ///< of the order queues beside "盘口明细"
    std::uint8_t detailQueueShown = 0;
    std::uint8_t showBookTotals = 0;  ///< else what lies beyond the levels shown
    std::uint8_t hideOddLots = 0;
    std::uint8_t reserved55 = 0;
};
static_assert(sizeof(VQPRICE_PANSET) == 56 && offsetof(VQPRICE_PANSET, arrangement) == 35 &&
              offsetof(VQPRICE_PANSET, specialColors) == 44 && offsetof(VQPRICE_PANSET, showBookTotals) == 53);

/// A field that is not coloured by rise and fall takes the first.
enum class ColorClass : std::uint8_t { Rise, Fall, Level, Highlight };

/// One field's colours, each by ColorClass.
struct VQPRICE_FIELDCOLOR {
    std::int32_t nFieldID = 0;
    std::array<COLORREF, 4> crFore{0x0000FF, 0x008000, 0xFF0000, 0x0000FF};
    std::array<std::uint8_t, 4> bAutoBack{1, 1, 1, 1};  ///< no background of its own
    std::array<COLORREF, 4> crBack1{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x00FFFF};
    std::array<COLORREF, 4> crBack2{0xFFE6E6, 0xFFE6E6, 0xFFE6E6, 0xFFE6E6};

    /// The top byte of a stored colour can hold a flag.
    COLORREF Text(ColorClass colorClass) const { return crFore[static_cast<std::size_t>(colorClass)] & 0xFFFFFF; }
};
static_assert(sizeof(VQPRICE_FIELDCOLOR) == 56);

/// The colours of all fields, in the order of today's catalogue.
struct TT_API FieldColors {
    /// An entry without a field. It colours outside fields and holds the switch for change highlights.
    static constexpr int kGeneral = 2;

    std::vector<VQPRICE_FIELDCOLOR> groups;

    /// By catalogue index or by field id; a default where a saved table is too short.
    const VQPRICE_FIELDCOLOR& At(int catalogueIndex) const;
    const VQPRICE_FIELDCOLOR& Of(int fieldId) const;
    bool HighlightsChanges() const { return At(kGeneral).bAutoBack.back() != 0; }
    /// The colour of a price that lies `change` above its reference.
    COLORREF OfChange(double change) const;
};

/// The light default colours.
TT_API FieldColors CopyDataItemTable();

}  // namespace tt::charts
