#pragma once

#include "frameworkapi/ui/Types.h"
#include "quotes/hub/api/ClassKinds.h"

namespace tt::chartkernel {

/// The commands of a chart and its panes: `ChartCmd::NextPeriod`.
namespace ChartCmd {
enum : UINT {
    // The cursor and the view; the pane of the last press carries them out.
    WheelUp = 32020,
    WheelDown = 32021,
    CursorUp = 32100,
    CursorUpFast = 32101,
    ScrollUp = 32102,
    StatUp = 32103,
    StatUpFast = 32105,
    CursorDown = 32108,
    CursorDownFast = 32109,
    ScrollDown = 32110,
    StatDown = 32111,
    StatDownFast = 32113,
    CursorLeft = 32116,
    CursorLeftFast = 32117,
    ScrollLeftFast = 32118,
    StatLeft = 32119,
    StatLeftFast = 32121,
    CursorRight = 32124,
    CursorRightFast = 32125,
    ScrollRightFast = 32126,
    StatRight = 32127,
    StatRightFast = 32129,
    PreviousStock = 32132,
    CursorToHigh = 32133,
    NextStock = 32140,
    CursorToLow = 32141,
    DataBegin = 32148,
    ViewBegin = 32149,
    StatToDataBegin = 32151,
    StatToViewBegin = 32153,
    DataEnd = 32156,
    ViewEnd = 32157,
    StatToDataEnd = 32159,
    StatToViewEnd = 32161,
    MoreBars = 32164,
    FewerBars = 32172,
    Enter = 32180,
    BrowseInfo = 32181,
    Escape = 32212,
    ScrollLeft = 32560,
    ScrollRight = 32564,
    NextPane = 32568,
    PreviousPane = 32571,
    InfoLink = 32573,
    ContextMenu = 32591,
    ResetScale = 36370,
    ShrinkScale = 36371,
    StretchScale = 36372,
    ShiftScaleDown = 36375,
    ShiftScaleUp = 36376,
    GoToDate = 2099756,
    ShowLocator = 32471,
    ApplyLocator = 2099757,  ///< the argument points to a `KChartLocateData`

    // Periods; see also `CommandOfPeriod`.
    MultipleUp = 32104,
    MultipleDown = 32112,
    PreviousPeriod = 36396,
    NextPeriod = 36397,
    Period1Hour = 2099242,
    Period2Hours = 2099243,
    Period3Hours = 2099244,
    Period4Hours = 2099245,
    Period1Minute = 2099247,
    Period3Minutes = 2099248,
    Period10Minutes = 2099249,
    PeriodTick = 2099252,  ///< + period, up to the N-month period
    PeriodSettings = 2099268,
    Period5Seconds = 2099269,  ///< then 15 and N seconds

    // The data.
    ToggleFixedPointRights = 32515,
    ToggleExRights = 32516,
    ToggleExRightsButton = 36028,
    ToggleManualRights = 2099576,
    ExRightsNone = 2099577,  ///< + `ExRightsMode`, up to `Backward`
    ExRightsBackward = 2099580,
    FullPrice = 36358,
    CleanPrice = 2099581,
    TradingDaysFirst = 2099602,  ///< + `TradingDayMode`
    TradingDaysLast = 2099605,
    Reload = 2097261,
    ReloadButton = 52798,
    ShowSimulateListButton = 32810,
    ShowSimulateList = 2099582,
    ToggleSimulation = 2099583,  ///< the argument: 0 toggles, 1 switches on, any other off
    ShowFixedLine = 80001,       ///< the argument points to a `FixedLineRequest`
    ShowFixedLineAgain = 80002,  ///< the same
    LayOutFixedLine = 80003,

    // The value axis.
    ScaleDefault = 36363,
    ScaleCustom = 36364,
    ScaleByView = 36365,
    ScaleByAll = 36366,
    ToggleLogScale = 2099622,
    StandardScale = 2099623,
    LogScale = 2099624,
    NextAxisKind = 2099625,
    AxisKindFirst = 2099626,
    AxisKindLast = 2099630,
    ReverseScale = 2099636,
    LeftScale = 2099637,
    RightScale = 2099638,

    // The layout and what is shown.
    ShowTitle = 2099592,
    ShowFloatTitle = 2099593,
    ShowScrollBar = 2099594,
    ShowLineTabs = 2099595,
    ShowExternData = 2099596,
    OnePane = 2099642,
    TenPanes = 2099651,
    OneColumn = 2099654,
    TwoColumns = 2099655,
    HideLineNames = 2099662,
    HideLineValues = 2099663,
    VerticalValues = 2099664,
    ShowValueTips = 2099665,
    ShowExtremes = 2099666,
    ShowGrid = 2099667,
    ShowLastPriceLine = 2099668,
    ShowChangeLine = 2099669,
    ShowArrows = 2099670,
    BarSpacingFirst = 2099672,  ///< + `BarSpacing`
    BarSpacingLast = 2099677,
    ToggleRangeLock = 2099755,
    TimeSync = 36418,
    TimeSyncMarker = 36419,
    ShowDerived = 36490,
    ShowUnderlying = 36491,
    ShowRelated = 36492,

    // Indicators.
    NextMyLine = 32260,
    PreviousMyLine = 32264,
    DeletePane = 35201,
    ToggleLineSignals = 35202,
    EditLineProgram = 36437,
    AddMyLine = 36420,
    RemoveMyLine = 36421,
    ShowLineBoxFirst = 36422,
    ShowLineBoxLast = 36424,
    MyLinesChanged = 36433,
    OverlayMA = 36481,
    OverlaySAR = 36482,
    OverlayBBI = 36483,
    OverlayBollinger = 36484,
    OverlayChannel = 36485,
    OverlayPAV = 36486,
    OverlayComparison = 36487,
    OverlayFundValue = 36488,
    OverlayCost = 36493,
    MyLineFirst = 36500,
    MyLineLast = 36799,
    PlaceLine = 2099852,  ///< the argument points to a `VQPRICE_KCHARTLINEID`
    MyMainLineFirst = 2099854,
    MyOverlayFirst = 2099883,
    MyOverlayLast = 2099941,
    ChangeLineFirst = 2100152,  ///< + the indicator's key - `IndicatorKey::KLine`
    ChangeLineMore = 2100651,
    InsertLineFirst = 2101652,  ///< likewise
    InsertLineMore = 2102151,
    DragStock = quotes::kDragStock,  ///< a drag kind; the payload is a `quotes::VQLPARAM_STOCKCODE`
    ChoosePeriod = 0x70002018,
    ChooseLine = 0x70003001,
    SelectLine = 0x70003004,  ///< the argument points to a `VQEZPROGRAM_LIST`
    SelectLineOverlay = 0x70003006,
    UpdateOverlays = 0xF667FFFB,

    // Property pages.
    Properties = 32677,
    ScaleProperties = 2099597,
    LineParameters = 33814,
    SimulateProperties = 2099585,
    StatProperties = 36465,
    StatDataProperties = 36473,
    AssistProperties = 2099799,

    // Range statistics.
    CopyRange = 36460,
    PasteRange = 36461,
    RangeToSimulation = 36462,
    RangeProfile = 36463,
    CloseRange = 36464,
    RangeToMark = 36470,
    ZoomToRange = 36471,
    ZoomBack = 36472,
    ToggleStatRange = 2099813,
    ToggleStatValueBox = 2099814,

    // Drawings.
    PickMode = 32322,
    NoToolMode = 35203,
    EraserMode = 36331,
    DrawingToolBar = 32800,
    RepeatDrawing,  ///< a drawing tool stays chosen until Escape
    DeleteAllDrawings = 36098,
    PasteDrawing = 36099,
    ToolFirst = 36100,  ///< + tool kind
    ZoomInButton = 36103,
    ZoomOutButton = 36104,
    ToolLineListButton = 36105,
    MarkListButton = 36106,
    MakeParallel = 36109,
    ToolLast = 36299,
    ContinuousDrawing = 2099352,
    ToolLineList = 2099353,
    ShowToolLines = 2099354,
    HideToolLines = 2099355,
    DeleteToolLines = 2099356,
    SendToolLines = 2099358,
    MarkList = 2099360,
    ShowMarks = 2099361,
    HideMarks = 2099362,
    DeleteMarks = 2099363,
    SendMarks = 2099365,

    // Schemes: the `kSchemeCommands` ids after each "No" command choose one.
    NoGeneralScheme = 2099272,
    NewGeneralScheme = 2099291,
    NoPersonalScheme = 2099292,
    NewPersonalScheme = 2099311,
    NoSimulateScheme = 2099312,
    NewSimulateScheme = 2099331,
    NoToolLineScheme = 2099332,
    NewToolLineScheme = 2099351,

    // Templates.
    TemplateKey1 = 32405,
    TemplateKey9 = 32437,
    TemplateKey0 = 32912,
    RecentTemplateFirst = 2099772,
    RecentTemplateLast = 2099779,
    SaveTemplate = 2099780,
    SaveNewTemplate = 2099781,
    MoreTemplates = 2099782,
    SendTemplate = 2099783,
    ApplyTemplate = 0x70003009,  ///< the argument points to its GUID

    // The windows around the chart.
    SwitchChart = 0x800C,  ///< to the view
    AssistGroupFirst = 2099165,
    AssistStatistics = 2099168,
    AssistGroupLast = 2099170,
    ShowKDataView = 2099171,
    AssistQuote = 2099812,
    AssistDetail = 2099815,
    AssistData = 2099816,

    // `OnVQProcessorEx`.
    XOfItem = 36253,
    ItemAtPoint = 36254,
    SetCursorItem = 36255,
    SetCursorDate = 36256,
    YOfValue = 36257,
};
}  // namespace ChartCmd

/// The distance between the commands of two template keys.
inline constexpr UINT kTemplateKeyStep = 4;
/// The schemes of one kind that a menu can offer.
inline constexpr int kSchemeCommands = 15;

}  // namespace tt::chartkernel
