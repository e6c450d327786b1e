#pragma once

#include "chartkernel/api/ChartLook.h"
#include "chartkernel/api/ChartRecords.h"
#include "formula/api/IndicatorDefinition.h"

// What the user can set on one indicator line. Property pages and dialogs edit these fields in place.
namespace tt::chartkernel {

/// Whether an identity names an indicator at all; lists of them end at the first that does not.
constexpr bool IsValidLineId(const VQPRICE_KCHARTLINEID& id)
{
    return id.kind >= 33300 && id.kind <= 33513;
}

/// Where a line's range comes from.
enum class RangeMode : std::uint8_t {
    Default,  ///< as the definition says
    Fixed,    ///< the minute map: a band of `m_fFixedBottom` percent
    Visible,
    All,  ///< the minute map: the day's price limits
};

/// What a range is made symmetric about.
enum class MiddleLine : std::uint8_t { None, Zero, FirstValue };

/// Bit of `m_cScaleFlags`: low values at the top.
inline constexpr std::uint8_t kScaleReversed = 1;

/// The value range of a line.
struct analysis_Scale {
    std::uint8_t m_cSaveFlag4 = 0;  ///< these settings hold for the current security only
    RangeMode m_cRangeMode = RangeMode::Default;
    std::uint8_t m_cLogScale = 0;
    std::uint8_t m_cScaleFlags = 0;
    std::int8_t m_cTopMargin = 16;  ///< pixels
    std::int8_t m_cBottomMargin = 0;
    std::uint8_t m_cMinuteBase = 0;  ///< a minute map of several days centres on the last day's previous close
    MiddleLine m_cSymmetric = MiddleLine::None;
    float m_fFixedBottom = 0;
    float m_fFixedTop = 0;
};
static_assert(sizeof(analysis_Scale) == 16);

/// The parts of `m_cPriceBasis`.
namespace price_basis {
enum : std::uint8_t { Close, Open, High, Low, Average, WeightedClose, Typical, Median, NetValue };
inline constexpr std::uint8_t Mask = 0x3F;
inline constexpr std::uint8_t InFront = 0x40;       ///< candles are drawn over their overlays
inline constexpr std::uint8_t ArrowsOnly = 0x80;    ///< indicators: extremes get an arrow but no label
inline constexpr std::uint8_t OwnRangeOnly = 0x80;  ///< candles: overlays do not widen the range
}  // namespace price_basis

/// The parameters of a line, and which of its outputs show.
struct analysis_JSParam {
    std::uint8_t m_cSaveFlag1 = 0;     ///< these settings hold for the current security only
    std::uint8_t m_cMinLabelMask = 0;  ///< bit 0x80 >> n: label the lowest value of output n
    std::uint8_t m_cMaxLabelMask = 0;
    std::uint8_t m_cPriceBasis = 0;  ///< see `price_basis`
    std::array<std::uint8_t, formula::kMaxLines> m_cLineShown{1};
    std::array<formula::ValueCell, formula::kMaxParameters> m_Param{};
};
static_assert(sizeof(analysis_JSParam) == 280 && offsetof(analysis_JSParam, m_Param) == 24);

/// The parameters of the candle chart, as indexes of `m_Param`.
namespace candle_parameter {
enum : int { WidthByVolumeRatio = 1, RatioBars, WidthByVolume };
}

/// The pens of the minute map. The style of `Average`, `Leading`, `NetValue`, `Settlement` and `SingleColor` is a
/// switch (1: on); that of `PriceStyle` is the style of the price line.
namespace minute_pen {
enum : int { Base, Average, Leading, LeadingFall, Unweighted, NetValue = 8, Settlement, SingleColor, PriceStyle };
}

/// The reference lines after the four fixed ones.
namespace reference_line {
enum : int { Highest = 4, Lowest, Middle, Count = 8 };
}

/// The horizontal reference lines of a line.
struct analysis_RefLine {
    std::uint8_t personal = 0;  ///< these settings hold for the current security only
    std::uint8_t showValues = 0;
    std::array<std::uint8_t, reference_line::Count> enabled{};
    std::array<std::uint8_t, reference_line::Count> widths{1, 1, 1, 1, 1, 1, 1, 1};
    std::array<std::uint8_t, reference_line::Count> styles{};
    std::array<float, reference_line::Count> values{};
    std::array<COLORREF, reference_line::Count> colors{0xFFFF00, 0xFFFF00, 0xFFFF00, 0xFFFF00,
                                                       0x00FF00, 0x0000FF, 0x808080, 0x808080};
};
static_assert(sizeof(analysis_RefLine) == 92 && offsetof(analysis_RefLine, values) == 28);

/// Buy, sell, buy alert, sell alert and program signals.
inline constexpr int kSignalSlots = 5;

/// How a line shows its signals.
struct analysis_Signal {
    std::uint8_t m_cSignalFlag = 0;        ///< these settings hold for the current security only
    std::uint8_t m_cTextOutputs = 0;       ///< signals are shown; for a trading system: its lines are
    std::uint8_t m_cSignalOptions = 0xF8;  ///< `formula::signal_bit`s
    std::array<std::uint8_t, kSignalSlots> m_cSignalGlyph{1, 4, 2, 5, 9};
    std::array<COLORREF, kSignalSlots> m_crSignal{0x4040FF, 0x40FF40, 0xFF4040, 0x00FFFF, 0xFFFF00};
    std::array<float, formula::kMaxSignalParameters> m_nSignalValue{};

    bool operator==(const analysis_Signal&) const = default;
};
static_assert(sizeof(analysis_Signal) == 60);

/// How the value axis is divided. Only `Percentage` changes the mapping.
enum class CoordMode : std::uint8_t { Automatic, PercentSteps, EqualParts, Percentage, Ratios };

/// Which price counts as 0 %.
enum class BaseChoice : std::uint8_t { Date, DaysBack, FirstVisible, FirstBar, HighestVisible, LowestVisible };

/// The division of the value axis.
struct VQKChartParam_ExtItem {
    std::uint8_t personal = 0;  ///< these settings hold for the current security only
    CoordMode m_cCoordMode = CoordMode::Automatic;
    BaseChoice m_cBaseChoice = BaseChoice::DaysBack;
    std::uint8_t m_cEqualParts = 5;
    std::uint8_t swapAxes = 0;       ///< with two axes, the left one shows the percentages
    std::uint8_t m_cGridFlags = 30;  ///< bit 1 << mode: labels have a second line
    std::int16_t m_nBaseDays = 63;
    std::array<float, 16> m_fRatio{0, 0.191f, 0.382f, 0.5f, 0.618f, 0.809f, 1.0f};
    float m_fPercentStep = 10;
    std::int32_t reserved = 0;
    std::int32_t m_nBaseDateSet = 20010308;

    /// Whether the labels of the current mode have a second line.
    bool HasSecondLabel() const { return m_cGridFlags >> (static_cast<int>(m_cCoordMode) & 7) & 1; }
    bool operator==(const VQKChartParam_ExtItem&) const = default;
};
static_assert(sizeof(VQKChartParam_ExtItem) == 84 && offsetof(VQKChartParam_ExtItem, m_fPercentStep) == 72);

/// The identity and all settings of one line.
struct analysis_Paramete : LinePens, analysis_Scale, analysis_JSParam, analysis_Signal {
    VQPRICE_KCHARTLINEID m_id;
    std::uint8_t m_cTitleFlag = 0;  ///< the pens hold for the current security only
    analysis_RefLine m_RefLines;
    VQKChartParam_ExtItem m_ScaleSet;
};

/// A definition with the settings that its line starts with.
struct analysis_AllProp {
    formula::analysis_LineProperty definition;
    analysis_Scale scale;
    analysis_RefLine refLines;
    analysis_Signal signal;
};
static_assert(sizeof(analysis_AllProp) == formula::kDefinitionWithDefaultsSize);

}  // namespace tt::chartkernel
