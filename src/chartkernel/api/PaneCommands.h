// The commands, drags and messages that an indicator pane serves.
#pragma once

#include "frameworkapi/ui/Messages.h"

namespace tt::chartkernel {

/// Ids for `CVQWndChartLine::OnVQProcessor`. The chart hands a pane the commands that it does not know itself.
namespace PaneCommand {
enum : UINT {
    WheelBack = 32020,  ///< the argument holds the MK_ flags
    WheelForward = 32021,
    CursorUp = 32100,
    CursorUpFast = 32101,
    SelectUp = 32103,
    SelectUpFast = 32105,
    CursorDown = 32108,
    CursorDownFast = 32109,
    SelectDown = 32111,
    SelectDownFast = 32113,
    CursorLeft = 32116,
    CursorLeftFast = 32117,
    ScrollLeftFast = 32118,
    SelectLeft = 32119,
    SelectLeftFast = 32121,
    CursorRight = 32124,
    CursorRightFast = 32125,
    ScrollRightFast = 32126,
    SelectRight = 32127,
    SelectRightFast = 32129,
    CursorToHigh = 32132,
    CursorToHighCtrl = 32133,
    CursorToLow = 32140,
    CursorToLowCtrl = 32141,
    FirstBar = 32148,
    FirstVisibleBar = 32149,
    SelectFirstBar = 32151,
    SelectFirstVisibleBar = 32153,
    LastBar = 32156,
    LastVisibleBar = 32157,
    SelectLastBar = 32159,
    SelectLastVisibleBar = 32161,
    MoreBars = 32164,
    FewerBars = 32172,
    Enter = 32180,
    Escape = 32212,
    ScrollLeft = 32560,
    ScrollRight = 32564,
    NextPane = 32568,
    PreviousPane = 32571,
    ContextMenu = 32591,
    ShowKData = 32812,
    ShowHistoryDay = 32827,
    RepeatDrawing = 36099,
    RangeDefault = 36363,
    RangeFixed = 36364,
    RangeVisible = 36365,
    RangeAll = 36366,
    RestoreScale = 36370,
    ShrinkScale = 36371,
    StretchScale = 36372,
    Maximize = 36373,
    ShiftScaleUp = 36375,
    ShiftScaleDown = 36376,
    SelectIndicator = 36431,
    CopyRange = 36460,
    CopiedRangeToSimulation = 36461,
    RangeToSimulation = 36462,
    ToggleRangeProfile = 36463,
    CloseRange = 36464,
    RangeProperties = 36465,
    RangeRanking = 36466,
    MarkRange = 36470,
    ZoomToRange = 36471,
    ZoomBack = 36472,
    CandleHollow = 0x200996,
    CandleSolid = 0x200997,
    CandleAverage = 0x200998,
    Candle3D = 0x200999,
    BarsSolid = 0x20099A,
    BarsHollowUp = 0x20099B,
    BarsHollow = 0x20099C,
    ToggleLogScale = 0x2009A6,
    StandardScale = 0x2009A7,
    LogScale = 0x2009A8,
    NextAxisKind = 0x2009A9,
    FirstAxisKind = 0x2009AA,  ///< and the four that follow
    LastAxisKind = 0x2009AE,
    ReverseScale = 0x2009B4,
    ScaleByCandles = 0x2009B7,
    CandlesInFront = 0x2009B8,
    MaximizeFromMenu = 0x2009C8,
    ToggleCursor = 0x200A28,
    ToggleCursorFollowsMouse = 0x200A29,
    ToggleRangeLock = 0x200A2B,
    ReplaceIndicator = 0x200DAC,  ///< plus the indicator's key less that of the K-line; plus 499 asks the user
    OverlayIndicator = 0x200FA0,  ///< likewise
};
}

/// What can be dragged onto a pane.
namespace PaneDrag {
enum : UINT {
    Indicator = 0x70003001,  ///< carries a `VQPRICE_KCHARTLINEID`; as a command, a pointer to one
    KData = 0x70003003,      ///< the bars are on the clipboard
    Template = 0x70003009,   ///< carries the template's `GUID`
};
}

/// Posted to a pane by a drawing that the eraser has hit: wParam 0 tool line, 1 mark, 2 free pen; lParam the object.
inline constexpr UINT WM_PANE_DELETE_DRAWING = WM_USER + 102;

}  // namespace tt::chartkernel
