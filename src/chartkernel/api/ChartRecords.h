#pragma once

// The records that a chart saves with its view. Their bytes are fixed.

#include "base/Export.h"
#include "base/FixedText.h"
#include "frameworkapi/controls/ColorSets.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/ui/Guid.h"

#include <array>
#include <cstddef>

namespace tt::chartkernel {

/// The pane slots of a chart. An intraday chart keeps the last two for its extra area.
inline constexpr int kMaxPanes = 12;
inline constexpr int kFirstExtraPane = 10;
/// In place of a pane number.
inline constexpr int kAllPanes = -1;

/// Names an indicator line.
struct VQPRICE_KCHARTLINEID {
    std::int32_t kind = 0;  ///< a `formula::IndicatorKey`
    GUID guid = {};         ///< of a user-made or server indicator
    std::int8_t type = 0;
    std::int8_t instance = 0;  ///< 0 to 5: tells copies of one indicator in a chart apart
    std::uint8_t reserved[2] = {};

    /// Whether both show the same indicator, whatever their instances.
    bool SameIndicator(const VQPRICE_KCHARTLINEID& other) const
    {
        return kind == other.kind && guid == other.guid && type == other.type;
    }
    bool operator==(const VQPRICE_KCHARTLINEID& other) const
    {
        return SameIndicator(other) && instance == other.instance;
    }
};
static_assert(sizeof(VQPRICE_KCHARTLINEID) == 24 && offsetof(VQPRICE_KCHARTLINEID, type) == 20);

/// Values of `VQPRICE_KCHARTSTATUS::cursorShown`.
namespace CursorState {
inline constexpr std::uint8_t Hidden = 0, Shown = 1, Erased = 255;
}

/// What a chart has in view, and where its cursor is. Items are bar indexes, times seconds of the day.
struct VQPRICE_KCHARTSTATUS {
    static constexpr int kDefaultShowItems = 60;
    static constexpr int kDefaultRightBlank = 5;
    static constexpr int kMaxRightBlank = 30;

    FixedText<16> code;  ///< of the last read
    std::uint8_t reserved[4] = {};
    FixedText<4> market;
    std::int32_t firstItem = 0;
    std::int32_t endItem = 0;  ///< the position after the view
    std::int32_t showItems = kDefaultShowItems;
    std::int32_t rightBlank = kDefaultRightBlank;  ///< empty positions right of the last bar
    std::int32_t cursorItem = 0;
    std::int32_t cursorPane = 0;
    float cursorValue = 0;
    std::int32_t cursorOffset = 0;      ///< bars from the cursor to the right edge; written by the date axis
    std::int32_t lockedCursorDate = 0;  ///< where the cursor returns after a reload; written by the date axis
    std::int32_t lockedCursorTime = 0;
    std::uint8_t cursorShown = CursorState::Hidden;
    std::uint8_t reserved2 = 0;
    std::uint8_t dateLockSet = 0;
    std::uint8_t rangeLock = 0;  ///< the range below is kept when the instrument changes
    std::int32_t rangeBeginDate = 0;
    std::int32_t rangeEndDate = 0;
    std::int32_t rangeBeginTime = 0;
    std::int32_t rangeEndTime = 0;
    std::int32_t cursorDate = 0;
    std::int32_t cursorTime = 0;

    /// Whether the cross-hair is on the screen.
    bool IsCursorShown() const { return cursorShown == CursorState::Shown; }
};
static_assert(sizeof(VQPRICE_KCHARTSTATUS) == 92 && offsetof(VQPRICE_KCHARTSTATUS, cursorShown) == 64);

/// Values of `VQPRICE_KCHARTPARAMSET::barSpacing`: how bar width and gap follow the bars in view.
namespace BarSpacing {
enum : int { Automatic, Even, WholePixels, ByVolume, ByAmount, ByTurnover };
}
/// Values of `statActive`.
namespace StatMode {
inline constexpr std::uint8_t None = 0, Range = 1, ValueBox = 2;
}
/// Values of `lockMode`: what a chart shows after a reload.
namespace LockMode {
enum : int { KeepDates, LastBars, FixedCount, FixedRange };
}

/// The settings of one chart.
struct TT_API VQPRICE_KCHARTPARAMSET {
    /// A value for each pane and line position.
    using LineTable = std::array<std::array<std::int16_t, 12>, kMaxPanes>;
    /// The bottoms of all panes but the last, as fractions of their area; then the two of the extra area.
    using Proportions = std::array<float, 12>;

    std::uint8_t reserved[54] = {};
    std::uint8_t showScrollBar = 0;
    std::uint8_t showLeftScale = 1;
    std::uint8_t showRightScale = 0;
    std::uint8_t ctrlLabelOn = 1;
    std::uint8_t hideLineNames = 0;
    std::uint8_t longLineNames = 0;
    std::uint8_t hideLineValues = 0;
    std::uint8_t showValueTips = 1;
    std::uint8_t verticalValues = 0;
    std::uint8_t twoColumns = 0;
    LineTable valueWndX{};  ///< of each line's value window
    LineTable valueWndY{};
    LineTable valueWndSize{};
    std::int16_t period = Period::Day;
    std::int16_t reserved3 = 0;
    std::int16_t intradayDays = 0;  ///< earlier days of an intraday chart
    std::int16_t nMinutes = 0;
    std::int16_t nDays = 0;
    std::int16_t nWeeks = 0;
    std::int16_t nMonths = 0;
    std::int16_t nSeconds = 0;
    std::uint32_t periodMask = 0;  ///< bit n: period n is skipped when stepping
    std::int32_t barSpacing = BarSpacing::Automatic;
    std::int32_t tradingDays = 0;  ///< a `TradingDayMode`
    std::int32_t barWidth = 3;
    std::int32_t barGap = 1;
    std::int32_t exRightsDate = 0;
    std::uint8_t exRights = 0;  ///< an `ExRightsMode`
    std::uint8_t cleanPrice = 0;
    std::uint8_t readFuture = 1;       ///< 0 during playback
    std::uint8_t linesInsideView = 0;  ///< indicator lines stop at the edge of the view
    std::int32_t chartLineCount = 1;
    std::array<std::int32_t, kMaxPanes> oldPaneKinds{};  ///< `paneLines` as earlier versions stored it
    std::array<GUID, 6> oldPaneGuids{};                  ///< runs on into the first two rows of `proportions`
    std::array<Proportions, 14> proportions{};           ///< by pane count
    std::uint8_t statActive = StatMode::None;
    std::uint8_t statByDate = 0;    ///< the range's items are to be found from its dates
    std::uint8_t statResolved = 0;  ///< they have been
    std::uint8_t statProfile = 0;   ///< the box shows its volume profile
    std::int32_t statBeginDate = 0;
    std::int32_t statEndDate = 0;
    std::int32_t reserved4 = 0;
    std::int32_t statFoundBegin = 0;
    std::int32_t statFoundEnd = 0;
    std::int32_t statBeginItem = 0;
    std::int32_t statEndItem = 0;
    float statValue1 = 0;
    float statValue2 = 0;
    COLORREF statProfileColor = 0;
    std::uint8_t reserved5[24] = {};
    std::int32_t showLineTabs = 0;  ///< the tabs of the user's own indicators
    std::int32_t reserved6 = 0;
    std::uint8_t dataRectInside = 1;  ///< the title strip is shown
    std::uint8_t dataRectForce = 0;   ///< also while a quote window is open
    std::uint8_t embedded = 0;
    std::uint8_t reserved7 = 0;
    std::int32_t lockMode = LockMode::KeepDates;
    std::int32_t lockBars = 0;
    std::int32_t lockBeginDate = 0;
    std::int32_t lockEndDate = 0;
    std::int32_t statBeginTime = 0;
    std::int32_t statEndTime = 0;
    std::int32_t reserved8 = 0;
    std::uint8_t showArrows = 1;   ///< beside the indicator values
    std::uint8_t showDerived = 0;  ///< this and the next two: overlays of linked securities
    std::uint8_t showUnderlying = 0;
    std::uint8_t showRelated = 0;
    COLORREF upArrowColor = 0x0000FF;
    COLORREF downArrowColor = 0x00C000;
    std::array<std::int32_t, 20> showItemsByPeriod{};
    std::array<VQPRICE_KCHARTLINEID, kMaxPanes> paneLines{};  ///< the main indicator of each pane

    /// The default settings, with the default proportions and pane indicators.
    static VQPRICE_KCHARTPARAMSET Defaults();
    /// The N of an N-period; null for the other periods.
    std::int16_t* MultipleOf(int somePeriod);
    /// The N of the current period; 1 when it has none.
    int Multiple() const;
    /// The current period as the quote service takes it.
    datetypedef DateType() const;
    /// The proportions for the current pane count.
    Proportions& CurrentProportions() { return proportions[std::clamp(chartLineCount, 0, kMaxPanes)]; }
    /// The GUID that belongs to `oldPaneKinds[pane]`.
    GUID OldPaneGuid(int pane) const;
};
static_assert(sizeof(VQPRICE_KCHARTPARAMSET) == 2280 && offsetof(VQPRICE_KCHARTPARAMSET, valueWndX) == 64 &&
              offsetof(VQPRICE_KCHARTPARAMSET, period) == 928 && offsetof(VQPRICE_KCHARTPARAMSET, exRights) == 968 &&
              offsetof(VQPRICE_KCHARTPARAMSET, proportions) == 1120 &&
              offsetof(VQPRICE_KCHARTPARAMSET, statBeginItem) == 1816 &&
              offsetof(VQPRICE_KCHARTPARAMSET, showLineTabs) == 1860 &&
              offsetof(VQPRICE_KCHARTPARAMSET, showArrows) == 1900 &&
              offsetof(VQPRICE_KCHARTPARAMSET, paneLines) == 1992);

/// The fonts of a data panel.
struct TT_API VQKCHARTDATA_FONT {
    FontSetting label;
    FontSetting value;
    FontSetting large;  ///< the emphasised close

    /// The defaults for a font size.
    static VQKCHARTDATA_FONT Defaults(int size = 12);
};
static_assert(sizeof(VQKCHARTDATA_FONT) == 108);

/// The colours of a data panel.
struct TT_API VQKCHARTDATA_COLOR {
    COLORREF label = 0;
    COLORREF text = 0;  ///< of the items that have no colour of their own
    COLORREF back1 = 0;
    COLORREF back2 = 0;
    COLORREF line = 0;
    COLORREF up = 0;
    COLORREF down = 0;
    COLORREF flat = 0;
    COLORREF volume = 0;
    COLORREF amount = 0;
    COLORREF reserved = 0;
    COLORREF highlight = 0;
    COLORREF highlightBack = 0;

    /// The defaults of a colour scheme.
    static VQKCHARTDATA_COLOR Defaults(int colorStyle = 0);
};
static_assert(sizeof(VQKCHARTDATA_COLOR) == 52);

/// Bits of `VQKCHARTDATA_SET::flags`.
namespace DataFlag {
inline constexpr std::uint32_t MonthFirst = 0x01, SeparateRows = 0x02, FixedWidths = 0x04, ShortLabels = 0x08,
                               LargeClose = 0x10, FundamentalLabels = 0x1000;
}

/// The items of a data panel.
struct TT_API VQKCHARTDATA_SET {
    static constexpr std::uint8_t kCurrentFormat = 0xFF;

    std::uint32_t flags = DataFlag::SeparateRows;
    std::int32_t rightAlign = 0;
    std::int32_t itemCount = 0;
    std::array<std::uint8_t, 64> show{};    ///< by position
    std::array<std::int32_t, 64> itemId{};  ///< by position
    std::uint8_t formatMarker = kCurrentFormat;
    std::uint8_t vertical = 0;
    std::uint8_t reserved[2] = {};

    /// Every item of the data panel, in the order of its table.
    static VQKCHARTDATA_SET Defaults();
};
static_assert(sizeof(VQKCHARTDATA_SET) == 336 && offsetof(VQKCHARTDATA_SET, formatMarker) == 332);

/// What a chart and the locator view tell each other.
struct KChartLocateData {
    /// What the user changed in the view.
    enum class Page : std::int32_t { Cursor, Interval, Screen };

    int period = Period::Day;
    Page page = Page::Cursor;
    bool screenOnly = false;  ///< with `Page::Screen`: the range dates are not to be applied
    int cursorDate = 0;
    int cursorTime = 0;
    bool cursorFollowsMouse = false;
    int beginDate = 0;  ///< of the view
    int endDate = 0;
    int lockMode = LockMode::KeepDates;
    int lockBars = 0;
    int rightBlank = 0;
    bool rangeLock = false;
    int rangeBeginDate = 0;
    int rangeEndDate = 0;
    std::array<std::int32_t, 2> linkOption{};
};

}  // namespace tt::chartkernel
