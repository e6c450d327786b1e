#pragma once

#include "chartkernel/api/ChartRecords.h"

#include <span>
#include <string>

namespace tt::chartkernel {

/// The kinds of entry beyond those of `formula::IndicatorKey`.
namespace EntryKind {
enum : int {
    ProgramTrading = 33505,
    QuoteField = 33506,
    FormulaField = 33507,
    SystemDataItem = 33508,
    FormulaDataItem = 33509,
    SystemKDataItem = 33510,
    FormulaKDataItem = 33511,
    ServerField = 33512,
};
}

/// Values of `VQEZPROGRAM_LIST::programClass`.
namespace ProgramClass {
enum : int { Any = -1, Indicator = 0, Condition = 1, ColoredKLine = 2, Server = 5, Trading = 6 };
}

/// Values of `VQEZPROGRAM_LIST::tag`: the kind of chart for which an indicator is one of the user's own.
inline constexpr std::uint8_t kIntradayChartTag = 0, kKLineChartTag = 1;

/// An indicator, a condition or a column, as lists and trees offer it. Tree items and drags carry copies.
struct VQEZPROGRAM_LIST {
    static constexpr std::uint8_t kUnlisted = 0x80;  ///< a bit of `flags`

    std::int32_t kind = 0;  ///< a `formula::IndicatorKey` or an `EntryKind`
    GUID guid = {};
    std::int8_t type = 0;
    std::int8_t instance = 0;
    std::uint8_t decimals = 0;  ///< server columns only
    std::uint8_t flags = 0;
    std::int32_t placement = 0;  ///< the user's own: 0 not yet known, 1 main chart, 2 overlay, 3 a pane of its own
    std::int32_t programClass = ProgramClass::Indicator;
    std::int32_t column = 0;  ///< the field id of a column
    std::int32_t source = 0;  ///< a formula's `formula::store::Source`
    FixedText<32> shortName = {};
    FixedText<64> name = {};
    FixedText<16> author = {};
    FixedText<32> category = {};
    FixedText<32> group = {};
    FixedText<15> hotKey = {};
    std::uint8_t tag = 0;
    std::int32_t versionDate = 0;

    /// The line that shows the entry.
    VQPRICE_KCHARTLINEID Id() const { return {kind, guid, type, instance}; }
};
static_assert(sizeof(VQEZPROGRAM_LIST) == 236 && offsetof(VQEZPROGRAM_LIST, name) == 72 &&
              offsetof(VQEZPROGRAM_LIST, tag) == 231);

/// The indicator classes; bit n of a class mask stands for class n.
namespace LineClass {
enum : int {
    Mine,
    System,
    FormulaIndicators,
    FormulaConditions,
    FormulaColoredKLines,
    ProgramIndicators,
    ProgramConditions,
    ModuleIndicators,
    ModuleConditions,
    ProgramColoredKLines,
    FilterSchemes,
    Server,
    ProgramTrading,
    Count
};
}

/// One indicator class.
struct LineClassList {
    std::string name;
    std::span<const VQEZPROGRAM_LIST> entries;  ///< valid until the registry next changes
    int filter = ProgramClass::Any;             ///< classes share lists: only these entries belong to this one
    int sourceKind = -1;                        ///< 0 formulas, 1 programs, 2 external modules

    /// Whether one of `entries` belongs to the class.
    bool Holds(const VQEZPROGRAM_LIST& entry) const
    {
        return filter == ProgramClass::Any || entry.programClass == filter;
    }
};

/// The commands with which an entry, by its address, is handed to an analysis view; and the kind of a dragged column.
namespace EntryCmd {
enum : UINT {
    ShowIndicator = 0x70003004,
    SortByColumn = 0x70003005,
    ShowDataItem = 0x70003006,
    DragColumn = 0x70003007
};
}

}  // namespace tt::chartkernel
