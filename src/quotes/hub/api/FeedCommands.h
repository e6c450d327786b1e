#pragma once

// The feed's commands beyond those of charts and lists in Requests.h, whose rules hold here too.

#include "frameworkapi/quoteengine/HongKong.h"
#include "quotes/feedwire/api/MarketMessages.h"
#include "quotes/feedwire/api/SystemAlarms.h"
#include "quotes/hub/api/Requests.h"

namespace tt::quotes {

// Streams

/// Ticks at level 0: what is missing, or all of them.
inline constexpr TodayRequest RequestTickUpdate{DATA_REQ_TICK_UPDATE, kNoRequest},
    RequestTickReload{DATA_REQ_TICK_RELOAD, kNoRequest};
/// For downloads, at any level: what is missing of the ticks, or of the trade-by-trade records, without continuation.
inline constexpr TodayRequest DownloadTodayTicks{DATA_REQ_TICK_AUTO, kNoRequest},
    DownloadTodayMatches{DATA_REQ_TODAY_MATCHES_153, kNoRequest};
/// The order queues of a past day, even if they were asked for.
inline constexpr DayRequest RequestHistoryQueuesAgain{DATA_REQ_HISTORY_QUEUE50_M1, kNoRequest};
/// The orders of a past day, and the same even if they were asked for.
inline constexpr DayRequest RequestHistoryOrders{DATA_REQ_HISTORY_ORDERS, kNoRequest},
    RequestHistoryOrdersAgain{DATA_REQ_HISTORY_ORDERS_M1, kNoRequest};
/// The ticks of the past days that an intraday chart shows.
inline constexpr DataCommand<RequestId(HWND, RequestId previous, const VQONEMINUTEMAP_DATA&, int mode)>
    RequestHistoryTickDays{DATA_REQ_HISTORY_TICKS_DATES, kNoRequest};

// Files. A path starts with "..\" on the server, after "HK:" for the Hong Kong one. See `AnswerNotice`.

/// Fetches a file. Each has a twin, with the next id, that is answered also when there is nothing to send.
using FileCommand = DataCommand<RequestId(HWND, RequestId previous, std::string_view path)>;
/// When the server's differs from the local one.
inline constexpr FileCommand RequestFileWhole{DATA_REQ_FILE_FULL_1, kNoRequest};
/// When the server's is newer.
inline constexpr FileCommand RequestFileIfNewer{DATA_REQ_FILE_IF_NEWER_1, kNoRequest};
/// The same in blocks, going on where a broken download stopped.
inline constexpr FileCommand RequestFileAppend{DATA_REQ_INFO_64, kNoRequest};
/// The headlines that a title file lacks.
inline constexpr FileCommand RequestTitleFile{DATA_REQ_INFO_LIST, kNoRequest};
/// A company's text file, by its kind and company code: "01:SZ000001".
inline constexpr FileCommand RequestCompanyFileNamed{DATA_REQ_COMPANY_FILE_NAMED, kNoRequest};
/// The same by kind, market and code of a security.
inline constexpr FileCommand RequestCompanyFile{DATA_REQ_COMPANY_FILE, kNoRequest};

/// A part of a file. The offset -1 asks for the whole file if it differs; the end -1 for all from the offset on.
struct FileRange {
    std::string_view path;
    int offset = 0;
    int end = -1;
};
/// Writes it into the local file as its blocks come, each with a notice `FEED_NOTICE_DONE`; the one of the last is
/// complete.
inline constexpr DataCommand<RequestId(HWND, RequestId previous, const FileRange&)> RequestMarketFile{
    DATA_REQ_INFO_FILE, kNoRequest};
/// Asks every server for the day's broadcasts, which go to the information module.
inline constexpr DataCommand<void()> RequestDayInfo{DATA_REQ_DAY_INFO};

// Alarms

/// What an alarm document wants the server to watch for.
struct AlarmSubscription {
    GUID document;
    std::span<const feed::SysAlarmParameter> conditions;
    std::optional<VQTradeData_StockClassType> stockClass = {};
    /// The types of securities watched: bit k for the k-th of the twelve types of the system alarms' ranges.
    std::uint32_t securityTypes = 0;
};
/// On the mainland connections, or on the Hong Kong one. They return the markets subscribed.
inline constexpr DataCommand<std::uint32_t(const AlarmSubscription&)> SubscribeAlarms{DATA_REQ_CODES_OPT64},
    SubscribeHongKongAlarms{DATA_REQ_CODES_NO_OPT64};
/// Subscribes to the quotes of all members of these classes.
inline constexpr DataCommand<std::uint32_t(std::span<const VQTradeData_StockClassType>, const GUID& subscriber)>
    SubscribeClasses{DATA_REQ_CODE_LIST_BY_MARKET};

/// The view that is sent the server's alarms, as commands whose argument points to a `SystemAlarmBlock`.
inline constexpr int kSystemAlarmViewId = 1208;
/// Those commands; a Hong Kong server's are higher by the offset.
inline constexpr std::uint32_t kSystemAlarmKinds = 32800, kSystemAlarms = 32801, kHongKongAlarmOffset = 10;
/// Kinds of alarm, or new alarms. It lives as long as the command runs.
struct SystemAlarmBlock {
    feed::SystemAlarmsHead head;
    ByteView items;
};

// Hong Kong and indexes

/// The brokers that stand in queues, in the server's two variants.
inline constexpr DataCommand<RequestId(HWND, RequestId previous, int market)> RequestHKBrokerIndex{DATA_REQ_HK_T45,
                                                                                                   kNoRequest},
    RequestHKBrokerIndex2{DATA_REQ_HK_T45_2, kNoRequest};
/// Where these brokers stand.
inline constexpr DataCommand<RequestId(HWND, RequestId previous, std::span<const VQHQHKBrokerDebug_Index>)>
    RequestHKBrokerDetail{DATA_REQ_HK_T46, kNoRequest};
/// Where all brokers stand, and which text pages there are.
inline constexpr DataCommand<RequestId(HWND, RequestId previous)> RequestAllHKBrokerDetails{DATA_REQ_HK_T46_ALL,
                                                                                            kNoRequest},
    RequestHKPageTextIndex{DATA_REQ_HK_T47, kNoRequest};
/// The changed lines of a text page.
inline constexpr DataCommand<RequestId(HWND, RequestId previous, int page)> RequestHKPageText{DATA_REQ_HK_T48,
                                                                                              kNoRequest};
/// The options of a series.
inline constexpr DataCommand<RequestId(HWND, RequestId previous, std::string_view series)> RequestHKOptions{
    DATA_REQ_HK_T50, kNoRequest};
/// The option classes that the Hong Kong server lists.
using HKMarketTable = std::vector<std::array<std::uint32_t, 2>>;
inline constexpr DataCommand<HKMarketTable()> GetHKMarketTable{DATA_GET_HK_MARKET_TABLE};
/// The value of a service ("HKSTOCK") that the market's server has granted.
inline constexpr DataCommand<std::optional<std::uint32_t>(std::string_view name, MarketText)> FindServerEntry{
    DATA_FIND_SERVER_ENTRY};
/// The members of an index.
inline constexpr DataCommand<RequestId(HWND, RequestId previous, const SecurityKey& index)> RequestIndexComponents{
    DATA_REQ_INDEX_COMPONENTS, kNoRequest};
/// Hands the market's server a value.
inline constexpr DataCommand<RequestId(HWND, int market, int value)> RequestMarketValue{DATA_REQ_MARKET_VALUE,
                                                                                        kNoRequest};

// The connections

/// Whether a server of the default markets is connected.
inline constexpr DataCommand<bool()> IsFeedLoggedIn{DATA_IS_FEED_LOGGED_IN};
/// Whether one of these markets is served, and the update list of its company files has been read.
inline constexpr DataCommand<bool(std::uint32_t markets)> IsUpdateListRead{DATA_IS_CODE_TABLE_PENDING};
/// Whether today's market may be trading; also true without a connection.
inline constexpr DataCommand<bool()> IsTradingTime{DATA_IS_TRADING_TIME};
/// Level 0: asks for all records of a market again.
inline constexpr DataCommand<void(int market)> RequestMarketRefresh{DATA_REQ_MARKET_REFRESH};
/// Reconnects, and fetches the code tables of these markets again.
inline constexpr DataCommand<void(std::uint32_t markets)> ReloadMarkets{DATA_RELOAD_MARKETS};
/// Makes the servers send every Level-2 record whole again, with the present minute periods.
inline constexpr DataCommand<void()> RequestLevel2Resync{DATA_REQ_L2_RESYNC};
/// Tells the visible windows to ask for the data of these markets again, if there is a connection.
inline constexpr DataCommand<void(std::uint32_t markets)> NotifyReload{DATA_NOTIFY_RELOAD};
/// The same in any case, and marks the day as unsaved.
inline constexpr DataCommand<void()> RequestSaveAll{DATA_REQUEST_SAVE_ALL};
/// Shows or hides the icon of the connections.
inline constexpr DataCommand<void(bool show)> ShowStatusWindow{DATA_SHOW_STATUS_WINDOW};

/// A periodic job that a server role switches on.
enum class StatusTask : int { FollowMarketFiles = 100001 };
inline constexpr DataCommand<void(StatusTask)> SetStatusTask{DATA_SET_STATUS_TASK};

}  // namespace tt::quotes
