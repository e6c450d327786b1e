#pragma once

// The commands of the main menus, which reach the view through `ChartScreen::SetAppCommand`.
// Those of the K-line chart itself are in chartkernel/api/ChartCommands.h.

#include "frameworkapi/ui/Types.h"

namespace tt::charts {

/// The menus "报价" and "分类".
namespace MenuCmd {
enum : UINT {
    LoadStyle = 0x200001,
    SaveStyle,
    MinuteOptions = 0x20000B,
    DateLabels = 0x200069,
    Reload = 0x20006D,
    QuoteList,
    PastDayList,
    HotLists,
    MultiList = 0x200072,
    StarChart,
    FirstMarket = 0x200082,  ///< + the market
    BothMarkets = 0x20008D,
    AllMarkets,
    MarketCombination = 0x200090,
    RankShenzhenFirst = 0x200096,  ///< A shares, B shares, bonds, funds
    RankShanghaiFirst = 0x20009A,  ///< likewise
    RankSmallBoard = 0x20009E,
    RankOpenFunds = 0x2000A0,
    RankAll,
    RankAShares,
    RankBShares,
    RankShares,
    RankFunds,
    RankIndexes,
    RankGovernmentBonds,
    RankCorporateBonds,
    RankConvertibles,
    SortByCode = 0x2000C8,
    SortByVolume,
    SortByTurnover,
    SortByAmount,
    SortByPrice,
    SortByStrength,
    SortByChange,
    SortByRise,
    SortByFall,
    SortBySwing,
    SortByVolumeRatio,
    MinuteRise = 0x2000DD,
    MinuteFall,
    MinuteVolumeRatio,
    MinuteVolume,
    MinuteTrades,
    MinuteTurnover,
    MinuteStrength,
    FirstMinutePeriod = 0x2000F0,
    DaysRise = 0x2000FA,
    DaysFall,
    DaysSwing,
    DaysVolumeRatio,
    DaysTurnover,
    DaysTrades,
    DaysStrength,
    FirstDayPeriod = 0x200104,
    FirstPastDate = 0x200110,  ///< six days back, three weeks, three months
    AddDateLabel = 0x20011F,
    ChoosePastDate = 0x200122,
    EditHeader = 0x20014A,
    NewHeader,
    DeleteHeader,
    ShowHeaderLabels,
    FirstLabelGroup = 0x200168,
    InsertLabel = 0x200175,
    DeleteLabel,
    ManageLabels,
    ShowClassLabels,
    MoreClasses = 0x20018F,
    FlashChanges = 0x20019A,
    ShowListTitle,
    ListProperties,
    BlockInformation = 0x20019E,
    IndexManager = 0x2001A0,  ///< not 0x20019F: that is the analysis view's option 118, which the view checks
    NewItemRanking = 0x2001AE,
    NewDayRanking = 0x2001B8,
    EditRanking,
    DeleteRanking,
    StarStandardScale = 0x2001CC,
    StarLogScale,
    StarFlashBlock = 0x2001D1,
    StarStopFlashing,
    ListRollOff = 0x20023A,  ///< then 3 to 8 seconds
    ListRollCustom = 0x200243,
    HotListsGrid2x2 = 0x20024E,  ///< then 3x3 and 4x4
};
}

/// The menu "走势".
namespace IntradayMenuCmd {
enum : UINT {
    Minutes = 0x2003E8,
    Ticks,
    SecondTicks,
    Trades,
    BigTrades,
    PriceVolume,
    Playback,
    Grid,
    BookDetail = 0x20044C,
    Board = 0x20044E,
    OrderQueue = 0x200450,
    FirstIndex = 0x200460,
    AverageLine = 0x20047E,
    MovingAverage,
    Leading,
    Volume,
    LotsPerTrade,
    VolumeRatio,
    BuyRatio,
    OrderRatio,
    AdvanceDecline,
    RiseRatio,
    VolumeProfile = 0x200489,
    NetValue,
    OverlayDerived,
    OverlayUnderlying,
    ShowTitle = 0x20048F,
    ShowBuySell,
    ShowQuote,
    ShowLabels,
    Properties,
    ShowOverlays = 0x200495,
    ChooseOverlays,
    OneDay = 0x20049C,  ///< up to ten
    ScaleAuto = 0x2004B0,
    ScaleHighLow,
    ScaleLimits,
    ScaleCustom,
    Grid2x2 = 0x2004BA,  ///< then 3x3 and 4x4
    RollOff = 0x2004C4,  ///< then 3 to 8 seconds
    RollCustom = 0x2004CB,
    EvenAxis = 0x2004E2,
    PercentAxis,
    ReverseScale = 0x2004E8,
    LeftScale,
    RightScale,
};
}

/// The menu "分析".
namespace KLineMenuCmd {
enum : UINT {
    Chart = 0x2007DA,
    Grid = 0x2007DC,
    Board,
    Synchronised,
    PriceVolume,
    RangeStatistics,
    SmallChart,
    Radar,
    DataAnalysis,
    DrawingToolBar = 0x200898,
    ContinuousDrawing,
    LastTool = 0x200960,
    ToolOffset = 0x1F7B94,  ///< added to a drawing tool's own command
    FirstScaleMode = 0x2009B0,
    OpenCursor = 0x200A28,
    CursorFollowsMouse,
    DataFixed = 0x200A30,
    DataDockable,
    DataShortNames,
    DataDayFirst,
    DataFixedWidth,
    DataAutoArranged,
    DataVertical,
    DataTwoLines = 0x200A38,
    DataStressClose = 0x200A3B,
    RollOff = 0x200A50,  ///< then 3 to 8 seconds
    RollCustom = 0x200A57,
    Grid2x2 = 0x200A5A,  ///< then 3x3 and 4x4
    FirstIndicator = 0x200DAC,
};
}

}  // namespace tt::charts
