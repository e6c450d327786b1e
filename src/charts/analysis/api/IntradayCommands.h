#pragma once

// What drives a full intraday chart from outside. The ids of its main menu are in shell/menus/MenuCommands.h.

#include "chartkernel/api/ChartRecords.h"
#include "frameworkapi/quoteengine/Security.h"

#include <string>

namespace tt::chartkernel {
struct analysis_Paramete;
}

namespace tt::charts {

/// What a full intraday chart shows.
enum class IntradayMode : std::uint8_t { Minutes, Ticks, Trades, BigTrades, PriceVolume };
inline constexpr int kIntradayModes = 5;

/// The ids of the chart and its companions in an analysis view.
namespace IntradayWnd {
enum : int {
    Board = 0,
    TickList = 11,
    HKBrokerQueue = 14,
    AskBidList = 15,
    DataWindow = 16,
    OrderQueue = 17,
    HKLinks = 18,
    StepList = 19,
    MarketStatistics = 22,
    CancelList = 23,
    DeepAnalysis = 24,
    MoneyFlow = 27,
    Main = 70,
    RangeStatistics = 123,
    FirstSynchronised = 150,
    LastSynchronised = 155,
};
}

/// The chart's own commands.
namespace IntradayCmd {
enum : UINT {
    ToggleComparison = 32164,
    ToggleTrades = 32172,
    ToggleBigTrades = 32173,
    NextSubChart = 32260,
    NextMode = 32313,
    ElevenDays = 32401,
    FirstTradePage = 32689,  ///< four pages of the board
    FirstLowerPage = 32693,  ///< and seven of its lower part
    LastLowerPage = 32699,
    CloseWindow = 33599,
    Properties = 33600,
    ShowLineBox = 36423,
    SecurityStepped = 0x20000A,  ///< to the view; names the chart when the others are to follow it
    OpenInterest = 2098312,
    OverlayRelated = 2098317,
    ShowComparison = 2098324,
    CancelList = 2098386,
    DeepAnalysis = 2098387,
    Level2Windows = 2098388,
    LinkedSecurities = 2098389,
    FirstLineTab = 2099952,  ///< + the index among the user's own indicators
    LastLineTab = 2100151,
};
}

/// The switches of a trade list.
namespace TradeListItem {
inline constexpr std::uint32_t Number = 0x1, Seconds = 0x2, Count = 0x4, SideMark = 0x8, AskBid = 0x10,
                               InterestChange = 0x400, Open = 0x800, Close = 0x1000, Exchange = 0x2000, Nature = 0x4000,
                               SingleBlock = 0x80000000;
inline constexpr std::uint32_t Default =
    Number | Seconds | Count | SideMark | AskBid | InterestChange | Open | Close | Nature;
}  // namespace TradeListItem

// The arguments of `CVQWndRealChart::SetVQData`; docs/intraday-chart.md lists the commands.

/// The line of "TAG_ZST_LINE" and "NO_TAG_ZST_LINE".
struct IntradayLine {
    chartkernel::VQPRICE_KCHARTLINEID id;
    const chartkernel::analysis_Paramete* parameters = nullptr;
    std::string code = {};
};

/// The first argument of "SET_ZST_EXT"; the second is an array with each pane's line.
struct IntradayLayout {
    SecurityKey security;
    bool hasScale = false;
    std::uint8_t scale = 0;  ///< standard, logarithmic, then the five kinds of axis
    int paneCount = 1;
};

}  // namespace tt::charts
