#pragma once

#include "base/FixedText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tt {
class CDC;
}

namespace tt::formula {

struct originalData;
struct Signal;

inline constexpr int kMaxParameters = 16;
inline constexpr int kMaxLines = 16;
inline constexpr int kMaxSignalParameters = 8;

/// One parameter value: an integer, a number or a text of up to 15 bytes, as the owner's `kind` says.
struct alignas(8) ValueCell {
    std::array<char, 16> bytes{};

    /// The cell read as an integer or a date.
    std::int32_t Int() const { return As<std::int32_t>(); }
    /// The cell read as a decimal number.
    double Double() const { return As<double>(); }
    /// The cell read as a text.
    std::string_view Text() const { return BoundedText(bytes.data(), bytes.size()); }

    /// Stores an integer or a date.
    ValueCell& SysTableCellInt(std::int32_t value) { return Store(&value, sizeof value); }
    /// Stores a decimal number.
    ValueCell& SysTableCellDouble(double value) { return Store(&value, sizeof value); }
    /// Stores a text, cut to fit.
    ValueCell& SysTableCellText(std::string_view text)
    {
        const FixedText<15> cut = text;
        return Store(&cut, sizeof cut);
    }

    bool operator==(const ValueCell&) const = default;

private:
    template <class T>
    T As() const
    {
        T value;
        std::memcpy(&value, bytes.data(), sizeof value);
        return value;
    }
    ValueCell& Store(const void* value, std::size_t size)
    {
        bytes = {};
        std::memcpy(bytes.data(), value, size);
        return *this;
    }
};

/// How a parameter's value cells are read and edited.
enum class ValueKind : std::uint8_t {
    Integer = 0,
    Number = 1,
    Date = 2,        ///< yyyymmdd
    Security = 3,    ///< market letters and code: "SH000300"
    TextChoice = 4,  ///< 4 to 6 choose from the ";"-separated list in `note`
    Enumeration = 5,
    EditableChoice = 6,
    Text = 11,  ///< a formula's text parameter
};

/// One parameter, or one signal setting, of an indicator. An empty name marks a free slot.
struct analysis_InputDef {
    FixedText<31> name;
    FixedText<31> caption;
    FixedText<79> note;
    std::int8_t lineIndex = 0;  ///< the line that shows the value and carries its editor; -1: none
    ValueKind kind = ValueKind::Integer;
    std::int8_t decimals = 0;
    double step = 0;
    ValueCell value;  ///< the default in a definition; the value to compute with in a calculation
    ValueCell minimum;
    ValueCell maximum;
};
static_assert(sizeof(analysis_InputDef) == 200 && offsetof(analysis_InputDef, lineIndex) == 141 &&
              offsetof(analysis_InputDef, value) == 152);

/// How the chart paints a line's values.
enum class DrawStyle : std::uint8_t {
    Line,
    Dashed,
    Dotted,
    DashDot,
    DashDotDot,
    Dots,
    Plus,
    Cross,
    Stroke,
    Stick,
    ColorStick,
    Bar,
    VolumeBar,
    NoDraw,
    HollowBar,
    Circle,
    Ball,
};

/// Bits of `analysis_OutputLine::styleFlags`.
namespace line_flag {
inline constexpr std::uint32_t ExplicitLabel = 0x80000000;
inline constexpr std::uint32_t AllGiven = 0x40000000;  ///< colour, style and thickness all apply
inline constexpr std::uint32_t TextLine = 0x20000000;
inline constexpr std::uint32_t ColorGiven = 0x08000000;
inline constexpr std::uint32_t StyleGiven = 0x04000000;
inline constexpr std::uint32_t ThicknessGiven = 0x02000000;
inline constexpr std::uint32_t SignalLine = 0x8000;
inline constexpr std::uint32_t AlwaysShown = TextLine | SignalLine;
}  // namespace line_flag

/// One output line of an indicator.
struct analysis_OutputLine {
    FixedText<31> name;
    /// The printf format of the value text: "MA(%d)=%4.2f" takes the linked parameter, then the value.
    /// The bytes 0, decimals, name... ask `BuildLinePropertyFormats` to build one.
    FixedText<31> label;
    std::uint8_t shown = 0;
    std::uint8_t reserved[2] = {};
    DrawStyle drawStyle = DrawStyle::Line;
    std::uint8_t thickness = 0;
    std::uint8_t hasLinkedParameter = 0;
    FixedText<30> linkedParameter;
    std::uint8_t shift = 0;          ///< bars the line is moved to the right
    std::int8_t parameterIndex = 0;  ///< of the linked parameter; -1: none
    std::int32_t color = 0;          ///< 0x00BBGGRR
    std::uint32_t styleFlags = 0;    ///< `line_flag` bits
};
static_assert(sizeof(analysis_OutputLine) == 108 && offsetof(analysis_OutputLine, drawStyle) == 65 &&
              offsetof(analysis_OutputLine, color) == 100);

/// The group under which menus list an indicator.
enum class Category : std::uint8_t {
    None,
    ChartType,
    Overlay,
    Strength,
    Momentum,
    Energy,
    Dispersion,
    BasicData,
    Comparison,
    Macro,
    Breadth,
    Pattern,
};

/// Where an indicator is drawn; all but `OwnPane` are in the main pane.
enum class Placement : std::uint8_t { OwnPane, ChartType, Overlay, FormulaOverlay, Pattern };

/// How the value axis is set.
enum class ScaleMode : std::int32_t { Unset, Fixed, VisibleValues, AllValues };

/// Bits of `analysis_LineProperty::instrumentMask`; a mask of 0 means every class.
namespace instrument_bit {
inline constexpr std::uint32_t Futures = 0x08, Funds = 0x10, Bonds = 0x20, Stocks = 0x40;
inline constexpr std::uint32_t Indexes = 0x80;  ///< and foreign exchange
inline constexpr std::uint32_t Warrants = 0x100, Repos = 0x200, Others = 0x80000000;
}  // namespace instrument_bit

/// Bits of `analysis_LineProperty::periodMask`; a mask of 0 means every period.
namespace period_bit {
inline constexpr std::uint8_t Intraday = 0x08, Seconds = 0x10, Ticks = 0x20, Minutes = 0x40, Days = 0x80, All = 0xFF;
}

/// Bits of `analysis_LineProperty::optionBits`.
namespace option_bit {
inline constexpr std::uint8_t NoTitle = 0x01;           ///< no name at the head of the title line
inline constexpr std::uint8_t NoFreeParameters = 0x02;  ///< no editor rows for parameters without a line
inline constexpr std::uint8_t NoLineSection = 0x04;     ///< no section of lines in the property panel
inline constexpr std::uint8_t RelatedSecurity = 0x40;   ///< bind the line to the quote's related security
}  // namespace option_bit

/// Bits of `analysis_LineProperty::signalKinds`.
namespace signal_bit {
inline constexpr std::uint8_t Buy = 0x80, Sell = 0x40, BuyAlert = 0x20, SellAlert = 0x10, Program = 0x08, Icon = 0x04;
}

/// `precision` of an indicator whose values are prices, shown with the security's own decimals.
inline constexpr std::int8_t kPriceDecimals = -1;

/// Paints one mark of an indicator that draws its marks itself.
using MarkPainter = void (*)(CDC& dc, int x, int y, const Signal& mark, const originalData& data, int flicker);

/// The definition of one indicator: a row of the catalogue, or what the compiler makes of a formula.
struct analysis_LineProperty {
    std::int32_t key = 0;                      ///< see IndicatorKeys.h; 0: unknown indicator
    Category category = Category::None;        ///< its menu group
    Placement placement = Placement::OwnPane;  ///< its pane kind
    std::int8_t precision = 0;                 ///< decimals of shown values, or `kPriceDecimals`
    std::uint8_t reserved = 0;
    std::uint32_t instrumentMask = 0;     ///< `instrument_bit`s
    FixedText<14> tag;                    ///< help key: ".ma"
    std::uint8_t calcDataSelectable = 0;  ///< the user may choose the price it is computed from
    std::uint8_t periodMask = 0;          ///< `period_bit`s
    std::int32_t auxCode = 0;
    FixedText<32> title;  ///< Chinese display name: "移动平均线(MA)"
    FixedText<32> name;   ///< English name: "MA"
    FixedText<16> englishShortName;
    FixedText<32> aliasName;
    FixedText<16> pinyin;
    std::uint8_t spareFlag1 = 0;
    std::uint8_t notLookedUp = 0;   ///< cleared by every lookup that finds the row
    std::uint8_t axisFromZero = 0;  ///< an automatic axis starts at 0
    std::uint8_t spareFlag2 = 0;
    std::uint8_t optionBits = 0;  ///< `option_bit`s
    std::uint8_t reservedFlags[3] = {};
    ScaleMode scaleMode = ScaleMode::Unset;
    std::int32_t scaleSpare = 0;
    float scaleTop = 0;  ///< with `ScaleMode::Fixed`; a top below the bottom turns the axis over
    float scaleBottom = 0;
    std::int32_t parameterCount = 0;
    std::int32_t reservedCount = 0;
    std::array<analysis_InputDef, kMaxParameters> parameters{};
    std::int32_t lineCount = 0;
    std::array<analysis_OutputLine, kMaxLines> lines{};
    std::int8_t signalParameterCount = 0;
    std::uint8_t signalKinds = 0;  ///< `signal_bit`s; not 0: the indicator has signals
    std::array<std::uint8_t, 10> signalTail{};
    std::array<analysis_InputDef, kMaxSignalParameters> signalParameters{};
    std::uint8_t reservedTail[136] = {};
    MarkPainter markPainter = nullptr;  ///< null when stored, ignored when read
};
static_assert(sizeof(analysis_LineProperty) == 6880 && offsetof(analysis_LineProperty, title) == 32 &&
              offsetof(analysis_LineProperty, notLookedUp) == 161 && offsetof(analysis_LineProperty, scaleTop) == 176 &&
              offsetof(analysis_LineProperty, parameterCount) == 184 &&
              offsetof(analysis_LineProperty, lineCount) == 3392 &&
              offsetof(analysis_LineProperty, signalParameters) == 5136 &&
              offsetof(analysis_LineProperty, markPainter) == 6872);

/// Size of a definition followed by the chart's display defaults, as the server indicator service writes it.
inline constexpr std::size_t kDefinitionWithDefaultsSize = 7048;

/// The catalogue's summary of one indicator.
struct tagAnalysisLineInfo {
    std::int32_t key = 0;
    FixedText<32> title;
    FixedText<32> name;
    std::int32_t lineCount = 0;
    std::int32_t parameterCount = 0;
    std::array<analysis_InputDef, kMaxParameters> parameters{};
    std::array<analysis_OutputLine, kMaxLines> lines{};
};
static_assert(sizeof(tagAnalysisLineInfo) == 5008);

}  // namespace tt::formula
