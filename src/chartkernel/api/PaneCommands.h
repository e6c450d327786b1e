// What only an indicator pane serves; the commands that it shares with its chart are in ChartCommands.h.
#pragma once

#include "chartkernel/api/ChartCommands.h"

#include <string_view>

namespace tt::chartkernel {

/// The chart hands a pane the commands that it does not know itself.
namespace PaneCommand {
enum : UINT {
    ShowKData = 32812,
    ShowHistoryDay = 32827,
    Maximize = 36373,
    SelectIndicator = 36431,
    RangeRanking = 36466,
    PastePattern = 36459,  ///< lays the bars on the clipboard over the candles
    CandleHollow = 0x200996,
    CandleSolid = 0x200997,
    CandleAverage = 0x200998,
    Candle3D = 0x200999,
    StandardWidth = 0x20099A,
    WidthByVolumeRatio = 0x20099B,
    WidthByVolume = 0x20099C,
    ScaleByCandles = 0x2009B7,
    CandlesInFront = 0x2009B8,
    MaximizeFromMenu = 0x2009C8,
    ToggleCursor = 0x200A28,
    ToggleCursorFollowsMouse = 0x200A29,
    ReplaceIndicator = 0x200DAC,  ///< plus the indicator's key less that of the K-line; plus 499 asks the user
    OverlayIndicator = 0x200FA0,  ///< likewise
};
}

/// The clipboard format of a stretch of bars: a `quotes::VQLPARAM_KCHARTDATACOPY`.
inline constexpr std::string_view kKDataClipboardFormat = "K线数据";

/// What can be dragged onto a pane.
namespace PaneDrag {
enum : UINT {
    Indicator = ChartCmd::ChooseLine,    ///< carries a `VQPRICE_KCHARTLINEID`; as a command, a pointer to one
    KData = 0x70003003,                  ///< the bars are on the clipboard
    Template = ChartCmd::ApplyTemplate,  ///< carries the template's `GUID`
};
}

}  // namespace tt::chartkernel
