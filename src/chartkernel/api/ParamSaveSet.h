#pragma once

#include "base/Export.h"
#include "chartkernel/api/LineSettings.h"

#include <vector>

namespace tt {
class SaveItems;
}

// The stored form of indicator settings, in parameter stores, schemes and templates.
namespace tt::chartkernel {

/// How many instances of one indicator a chart tells apart.
inline constexpr int kMaxInstances = 6;

/// The `period` of a set that is to be stored under the chart's current period.
inline constexpr std::int8_t kCurrentPeriod = -1;

/// Bits of `VQKChartParam_Line::personalMask`: what is kept per security.
namespace personal_part {
inline constexpr std::uint8_t Parameters = 1, Colors = 2, Scale = 4, RefLines = 8, Signals = 16, Coordinates = 32;
}

/// Bits of `VQKChartParam_Line::partMask`: what a template applies. They equal its lock flags.
namespace copied_part {
inline constexpr std::uint8_t Coordinates = 1, Signals = 2, RefLines = 4, Scale = 8, Colors = 16, Parameters = 32;
}

/// The head of one stored instance.
struct VQKChartParam_Line {
    std::uint8_t personalMask = 0;
    std::uint8_t priceBasis = 0;
    std::int8_t order = 0;      ///< the instance number
    std::uint8_t partMask = 0;  ///< 0: every part
    std::int32_t reserved = 0;
    std::uint32_t shownMask = 0;  ///< bit n: output n is drawn
    std::int32_t minLabelMask = 0;
    std::int32_t maxLabelMask = 0;

    bool operator==(const VQKChartParam_Line&) const = default;
};
static_assert(sizeof(VQKChartParam_Line) == 20);

/// One parameter: the first 12 bytes of its cell.
struct VQKChartParam_ParamItem {
    std::array<char, 12> bytes{};

    /// The item that stores a cell.
    static VQKChartParam_ParamItem Of(const formula::ValueCell& cell)
    {
        VQKChartParam_ParamItem item;
        std::copy_n(cell.bytes.begin(), item.bytes.size(), item.bytes.begin());
        return item;
    }
    /// The cell that it stores.
    formula::ValueCell Cell() const
    {
        formula::ValueCell cell;
        std::ranges::copy(bytes, cell.bytes.begin());
        return cell;
    }
    bool operator==(const VQKChartParam_ParamItem&) const = default;
};

/// The pen of one output.
struct VQKChartParam_ColorItem {
    std::uint8_t width = 1;
    std::uint8_t style = 0;
    std::uint16_t reserved = 0;
    COLORREF color = 0;

    bool operator==(const VQKChartParam_ColorItem&) const = default;
};
static_assert(sizeof(VQKChartParam_ColorItem) == 8);

/// One reference line.
struct VQKChartParam_RefLineItem {
    std::uint8_t showValues = 0;
    std::uint8_t enabled = 0;
    std::uint8_t width = 1;
    std::uint8_t style = 0;
    float value = 0;
    COLORREF color = 0;

    bool operator==(const VQKChartParam_RefLineItem&) const = default;
};
static_assert(sizeof(VQKChartParam_RefLineItem) == 12);

/// The value range.
struct VQKChartParam_ScaleItem {
    RangeMode rangeMode = RangeMode::Default;
    std::uint8_t logScale = 0;
    std::uint8_t scaleFlags = 0;
    std::int8_t topMargin = 0;
    std::int8_t bottomMargin = 0;
    MiddleLine symmetric = MiddleLine::None;
    std::uint8_t minuteBase = 0;
    std::uint8_t reserved = 0;
    float fixedBottom = 0;
    float fixedTop = 0;
    std::int32_t reserved2 = 0;

    /// The bounds count only while they are in force: otherwise they merely follow the view.
    TT_API bool operator==(const VQKChartParam_ScaleItem& other) const;
};
static_assert(sizeof(VQKChartParam_ScaleItem) == 20);

/// The signal settings.
using VQKChartParam_SignalItem = analysis_Signal;

/// The items of one instance. An empty list is a part that is not stored.
struct VQKChartParam_Items {
    std::vector<VQKChartParam_ParamItem> params;
    std::vector<VQKChartParam_ColorItem> colors;
    std::vector<VQKChartParam_RefLineItem> refLines;
    std::vector<VQKChartParam_ScaleItem> scales;
    std::vector<VQKChartParam_SignalItem> signals;
    std::vector<VQKChartParam_ExtItem> exts;

    bool operator==(const VQKChartParam_Items&) const = default;
};

/// Whose settings a set holds.
struct VQKChartParam_Head {
    std::int8_t period = kCurrentPeriod;
    FixedText<22> name;
    std::int8_t type = 0;
    std::int32_t key = 0;
    GUID guid;

    /// The indicator, as instance 0.
    VQPRICE_KCHARTLINEID Id() const { return {key, guid, type}; }
};
static_assert(sizeof(VQKChartParam_Head) == 44);

/// The settings of one indicator in one period: `lines[i]` and `groups[i]` describe one instance.
struct TT_API VQKChartParam_SaveSet : VQKChartParam_Head {
    std::vector<VQKChartParam_Line> lines;  ///< at most `kMaxInstances`
    std::array<VQKChartParam_Items, kMaxInstances> groups;

    /// The index of the instance with this number, or -1.
    int FindInstance(int order) const;
    /// Takes over the head and the first instance of `incoming`, leaving out the parts in `skipped`
    /// (`personal_part` bits) and those that its part mask does not name. Returns the instance's index.
    int StoreInstance(const VQKChartParam_SaveSet& incoming, std::uint8_t skipped);
    /// Copies an instance's parameters, or only its pens, from the set of another period.
    void SyncInstance(const VQKChartParam_SaveSet& source, int order, bool colorsOnly);
};

/// Names a set's items for saving and reading; what was read is cut to the limits.
TT_API void DescribeSaveSet(SaveItems& items, VQKChartParam_SaveSet& set);

/// Writes settings into an instance: the first `parameters` parameters and `outputs` outputs, and all the rest.
TT_API void StoreSettings(const analysis_Paramete& settings, int parameters, int outputs, VQKChartParam_Line& line,
                          VQKChartParam_Items& items);

/// The reverse. Parts that the instance lacks stay as they are.
TT_API void RestoreSettings(const VQKChartParam_Line& line, const VQKChartParam_Items& items,
                            analysis_Paramete& settings);

}  // namespace tt::chartkernel
