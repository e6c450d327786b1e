// What only an indicator pane serves; the commands that it shares with its chart are in ChartCommands.h.
#pragma once

#include "chartkernel/api/ChartCommands.h"
#include "frameworkapi/ui/Messages.h"

namespace tt::chartkernel {

/// The chart hands a pane the commands that it does not know itself.
namespace PaneCommand {
enum : UINT {
    ShowKData = 32812,
    ShowHistoryDay = 32827,
    Maximize = 36373,
    SelectIndicator = 36431,
    RangeRanking = 36466,
    CandleHollow = 0x200996,
    CandleSolid = 0x200997,
    CandleAverage = 0x200998,
    Candle3D = 0x200999,
    BarsSolid = 0x20099A,
    BarsHollowUp = 0x20099B,
    BarsHollow = 0x20099C,
    ScaleByCandles = 0x2009B7,
    CandlesInFront = 0x2009B8,
    MaximizeFromMenu = 0x2009C8,
    ToggleCursor = 0x200A28,
    ToggleCursorFollowsMouse = 0x200A29,
    ReplaceIndicator = 0x200DAC,  ///< plus the indicator's key less that of the K-line; plus 499 asks the user
    OverlayIndicator = 0x200FA0,  ///< likewise
};
}

/// What can be dragged onto a pane.
namespace PaneDrag {
enum : UINT {
    Indicator = ChartCmd::ChooseLine,    ///< carries a `VQPRICE_KCHARTLINEID`; as a command, a pointer to one
    KData = 0x70003003,                  ///< the bars are on the clipboard
    Template = ChartCmd::ApplyTemplate,  ///< carries the template's `GUID`
};
}

/// Posted to a pane by a drawing that the eraser has hit: wParam 0 tool line, 1 mark, 2 free pen; lParam the object.
inline constexpr UINT WM_PANE_DELETE_DRAWING = WM_USER + 102;

}  // namespace tt::chartkernel
