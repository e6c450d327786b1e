#pragma once

#include "frameworkapi/ui/Types.h"

#include <string_view>

namespace tt::charts {

/// The commands of the quote boards and the order queue.
namespace BoardCmd {
enum : UINT {
    NextTab = 32268,

    FieldToolbox = 32630,
    InsertField,
    TwoColumns,
    MoveUp,
    MoveDown,
    DeleteField,

    CompactTenLevels = 32636,  ///< in the order of VQPRICE_PANSET::BookStyle
    FiveLevels,
    TenLevels,
    ShowBookRest,
    ShowBookTotals,
    SwapSides,
    NameOverBook,
    Properties = 32690,

    RequestTicks = 2097182,
    RequestAllTicks = 2097261,
};
}

/// The resource for quick orders, which may be absent, and its commands.
inline constexpr std::string_view kQuickOrderResource = "PLXBSTask";
namespace QuickOrder {
enum : UINT {
    FieldClicked = 0x4000001,
    Buy = 0x4000011,
    Sell,
    Query,
    OpenPreset,
    FirstPlain = 0x4000021,
    LastPlain = 0x4000024,
    Preset = 0x4000037,
};
}

}  // namespace tt::charts
