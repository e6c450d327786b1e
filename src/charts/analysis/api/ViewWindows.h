#pragma once

// The names that an analysis view and the views derived from it share: its windows, its modes and its styles.

#include "base/FixedText.h"
#include "quotes/hub/api/BuyOrders.h"

#include <cstdint>
#include <string_view>

namespace tt::charts {

/// The window ids of an analysis view's templates.
namespace ViewWnd {
enum : int {
    GuideMenu = 20,
    QuoteList = 50,
    StarChart = 200,
    Intraday = 70,
    KLine = 90,
    Grid = 130,
    MultiList = 210,
    Bulletins = 35,
    Board = 0,  ///< 13 in a view that asks for it
    NumberedBoard = 13,
    TickDetail = 11,
    AskBidList = 15,
    MoneyFlow = 27,
    StepList = 19,
    OrderQueue = 17,
    OrderList = 26,
    MarketStatistics = 22,
    CancelList = 23,
    BrokerQueue = 14,  ///< of a Hong Kong security, like its linked securities
    HKLinks = 18,
    Radar = 120,
    SmallKLine = 121,
    KData = 122,
    IntradayData = 16,
    Statistics = 123,
    FirstSynchronised = 150,
    LastSynchronised = 155,
    HistoryIntraday = 180,
    PriceVolume = 4202,  ///< the information module's, when it is loaded
};
}

/// The main-window modes, counted from a view's first mode.
namespace ViewMode {
enum : int { List, StarChart, Intraday, KLine, Grid, MultiList, Bulletins, Count };
}

/// The colour styles of analysis views.
namespace ViewKind {
enum : int { Light, Dark, Guide };
}

/// The commands that a view takes itself rather than leaving them to the active analysis view.
namespace AcceptBit {
enum : int { Stock = 1, ClassChoice = 2, ClassSet = 4, GridClass = 8, Wizard = 16 };
}

/// The rows of a view's board cells.
namespace BoardRow {
enum : int { Quote, Book, Statistics, BaseData, Count };
}

/// The commands of an analysis view's keys and menus.
namespace ViewKey {
enum : std::uint32_t {
    ModifyDocument = 8607,
    Back = 32196,
    Forward = 32199,
    NextBoard = 32268,
    PastHotLists = 32347,
    Maximize = 32551,
    Reflash = 32590,
    AddToSelfCode = 32779,
    ListScreen = 32780,
    MultiListScreen = 32781,
    StarScreen = 32790,
    IntradayScreen = 32791,
    KLineScreen = 32792,
    BulletinScreen = 32795,
    Nothing = 32797,
    RankingScreen = 32798,
    ChartScheme = 32799,
    NothingUnmarked = 32819,
    Playback = 32827,
    PlaybackQuietly = 32828,
    AutoPage = 33601,
    RepaintList = 33602,
    CopyToClipboard = 33603,
    PasteFromClipboard = 33604,
    DeleteSelfStocks = 33605,
    ShowIndexSamples = 33606,
    MarkOnly = 36026,
    PeriodButton = 36032,  ///< these two drop their menus from the K-line chart's tool bar
    PaneCountButton = 36033,
    ZoomIn = 36103,
    ZoomOut = 36104,
    ListFromKLine = 36466,
    PageTurned = 0x20000A,
    FirstDateLabel = 0x200028,  ///< one command a date label, by its place; the typed-in day's follows the table
    LockScreen = 0x20006B,
    LockStock = 0x20006C,
    GoToPastDate = 0x200124,
    BuyOne = quotes::BuyOne,  ///< these three go to the trading module with the operated instruments
    BuyCombination = quotes::BuyCombination,
    BuyManyAccounts = quotes::BuyManyAccounts,
};
}

/// What an analysis view asks of the playback view (`ViewKey::Playback`): a security and the day to replay.
struct PlaybackRequest {
    FixedText<20> code;
    FixedText<4> market;
    std::int32_t date = 0;  ///< yyyymmdd
    std::int32_t viewId = 0;
    std::int32_t frameViewId = 0;
    std::int32_t activate = 1;  ///< 0 leaves the focus where it was
};
static_assert(sizeof(PlaybackRequest) == 40);

}  // namespace tt::charts
