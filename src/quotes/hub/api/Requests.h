#pragma once

// Requests to the quote servers. A window keeps the id of each of its requests and passes it with the next one of
// the same kind, which replaces it. Answers are stored by the service and announced to the window by a notice.

#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/Classes.h"
#include "frameworkapi/quoteengine/Intraday.h"
#include "frameworkapi/ui/Types.h"
#include "quotes/hub/api/DataCommands.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tt::quotes {

/// Names a request while it is open.
using RequestId = int;
/// No request yet, or no connection that could take it.
inline constexpr RequestId kNoRequest = -1;
/// The answer of `RequestKDataList` when there was no request and none is needed.
inline constexpr RequestId kNothingToRequest = -2;

/// What a window's `OnVQProcessor` gets, besides `DATA_NOTIFY_RELOAD`. The parameter points to an `AnswerNotice`
/// that lives as long as the call; it may be null for a reload or a closed connection.
enum FeedNotice : std::uint32_t {
    FEED_NOTICE_PARTIAL = 0xF666FFFA,  ///< more of the answer follows
    /// Answered without data. Of a file, `total` is the server's size: above 0, the local copy is current.
    FEED_NOTICE_NOT_FOUND = 0xF666FFFC,
    FEED_NOTICE_CLOSED = 0xF666FFFD,  ///< the connection closed: its request ids are void
    FEED_NOTICE_DONE = 0xF666FFFE,
    /// Today's minutes of the notice's security are whole: those that a chart read were only the server's while its
    /// trades came back from the disk. Sent to every visible window, with no request.
    FEED_NOTICE_TODAY_MINUTES = 0xF666FFF9,
    /// Today's streams of the notice's security can be read at once: a window whose read would have waited for it
    /// reads them now. Sent to every visible window, with no request.
    FEED_NOTICE_TODAY_STREAMS = 0xF666FFF8,
};

/// Which request was answered.
struct AnswerNotice {
    std::string text;  ///< the code, a progress text, or the stored path of a fetched file
    FixedText<20> code;
    FixedText<4> market;
    int period = 0;  ///< of a history answer; -1 in tick and Level-2 answers, like the date
    int date = 0;
    HWND window = 0;
    RequestId request = 0;
    int total = 0;  ///< ticks that the server holds, or a file's size; 100 in history answers, like the next
    int first = 0;  ///< the first tick received
    bool complete = false;

    /// The notice that a notice's parameter points to, or null.
    static const AnswerNotice* From(CommandValue parameter) { return parameter.As<const AnswerNotice*>(); }
};

/// Whether a notice that is sent to every visible window tells of the quote's security.
inline bool NoticeIsOf(CommandValue parameter, const stock_hq& quote)
{
    const AnswerNotice* notice = AnswerNotice::From(parameter);
    return notice && notice->code == quote.code.view() && notice->market == quote.market.view();
}

/// Ends a request; the first argument is not used.
inline constexpr DataCommand<void(HWND, RequestId)> QueueRelease{DATA_REQ_PRIORITY};

/// Ends the request if it is open, and forgets its id.
inline void ReleaseRequest(RequestId& request)
{
    if (request >= 0)
        QueueRelease(0, request);
    request = kNoRequest;
}

/// The code record with which requests name the security of a quote.
inline VQStockCode_Packet CodeOfQuote(const stock_hq& quote)
{
    VQStockCode_Packet record;
    record.position = quote.position;
    record.code = quote.code;
    record.name = quote.name;
    record.market = quote.market;
    record.type = quote.type;
    record.decimals = quote.decimals;
    record.lotSize = quote.lotSize;
    return record;
}

/// Asks for what is missing of one of today's streams, or with `whole` for all of it, and for its continuation.
using TodayRequest = DataCommand<RequestId(HWND, RequestId previous, const VQStockCode_Packet&, bool whole)>;

/// The quote and its book.
inline constexpr TodayRequest RequestDynData{DATA_REQ_DYN_DATA, kNoRequest};
/// The ticks.
inline constexpr TodayRequest RequestTodayTicks{DATA_REQ_TODAY_TICKS, kNoRequest};
/// The ticks, after deleting those held.
inline constexpr TodayRequest RequestTodayTicksReset{DATA_REQ_TODAY_TICKS_RESET, kNoRequest};
/// The trade-by-trade records.
inline constexpr TodayRequest RequestTodayMatches{DATA_REQ_TODAY_MATCHES, kNoRequest};
/// The single trades.
inline constexpr TodayRequest RequestTodaySteps{DATA_REQ_TODAY_STEPS, kNoRequest};
/// The order queues.
inline constexpr TodayRequest RequestTodayQueues{DATA_REQ_TODAY_QUEUE50, kNoRequest};
/// The orders.
inline constexpr TodayRequest RequestTodayOrders{DATA_REQ_TODAY_ORDERS, kNoRequest};

/// Asks for a stream of a past day; with the date -1, for the days that are not held.
using DayRequest = DataCommand<RequestId(HWND, RequestId previous, const VQStockCode_Packet&, int date)>;

/// The minutes; a date of -n asks for the last n days.
inline constexpr DayRequest RequestHistoryMinutes{DATA_REQ_HISTORY_MINUTES, kNoRequest};
/// The ticks.
inline constexpr DayRequest RequestHistoryTicks{DATA_REQ_HISTORY_TICKS, kNoRequest};
/// The ticks, even if they are held.
inline constexpr DayRequest RequestHistoryTicksAgain{DATA_REQ_HISTORY_TICKS_M1, kNoRequest};
/// The single trades.
inline constexpr DayRequest RequestHistorySteps{DATA_REQ_HISTORY_STEPS, kNoRequest};
/// The single trades, even if they are held.
inline constexpr DayRequest RequestHistoryStepsAgain{DATA_REQ_HISTORY_STEPS_M1, kNoRequest};
/// The order queues.
inline constexpr DayRequest RequestHistoryQueues{DATA_REQ_HISTORY_QUEUE50, kNoRequest};

/// Asks for the minutes of the past days that an intraday chart shows.
inline constexpr DataCommand<RequestId(HWND, RequestId previous, const VQONEMINUTEMAP_DATA&, int mode)>
    RequestHistoryDays{DATA_REQ_HISTORY_DAY, kNoRequest};
/// Deletes the stored minutes of these days, so that they are fetched again.
inline constexpr DataCommand<void(Code, MarketText, int fromDate, int toDate)> DeleteSavedDays{DATA_DELETE_SAVED_DAY};

/// The outcome of a request for bars.
struct KDataAnswer {
    RequestId request = kNoRequest;
    bool upToDate = false;  ///< nothing was sent, and `request` is the previous id
};

/// Why a chart asks for its bars.
enum class KDataRequestMode : int { First = 0, FollowUp = 2 };

/// Brings the stored history of the packet's security and period up to date.
inline constexpr DataCommand<KDataAnswer(HWND, RequestId previous, const Mb1900KDataPacket&, KDataRequestMode)>
    RequestKDataUpdate{DATA_REQ_KDATA_UPDATE};
/// Deletes that history and the packet's bars, and asks for all of it again.
inline constexpr DataCommand<RequestId(HWND, RequestId previous, Mb1900KDataPacket&)> RequestKDataReload{
    DATA_REQ_KDATA_RELOAD, kNoRequest};
/// Brings the 30-minute or day history of a security up to date. If it is, the notice comes at once.
inline constexpr DataCommand<RequestId(HWND, RequestId previous, const VQStockCode_Packet&, int period)>
    RequestKDataList{DATA_REQ_KDATA_LIST, kNoRequest};

/// Fetches a file of the server into the data folder, unless the same file is there.
inline constexpr DataCommand<RequestId(HWND, RequestId previous, std::string_view path)> RequestFile{DATA_REQ_T65,
                                                                                                     kNoRequest};
/// Fetches a named file of the server.
inline constexpr DataCommand<RequestId(HWND, RequestId previous, std::string_view path, int slot)> RequestServerFile{
    DATA_REQ_INFO_63, kNoRequest};

/// Asks the server for the visible page of a list, sorted there; `page` -1 renews the last one.
inline constexpr DataCommand<RequestId(HWND, RequestId previous, const winInformation&, int page)> RequestPriceTable{
    DATA_REQ_T21, kNoRequest};
/// The rows that the server sent for such a request; nothing until they have arrived.
inline constexpr DataCommand<std::optional<std::vector<sort_Table>>(const winInformation&, RequestId)>
    GetPriceTableRows{DATA_REQ_CODES_BY_LIST};

/// Subscribes to the quotes of a class; `members` is null unless the list holds its own table of them. Returns the
/// markets subscribed, as a mask.
inline constexpr DataCommand<std::uint32_t(const VQTradeData_StockClassType&, RequestId,
                                           const VQTradeData_RecordTable* members)>
    SubscribeClass{DATA_REQ_CLASS_CODES};
/// Replaces the quotes that `subscriber` is pushed; an empty list ends them. The connections serving a market of
/// `served` are passed over: what an earlier call returned reaches only those that came since, and a changed or an
/// empty list goes with 0 to all. Returns the markets asked, as a mask.
inline constexpr DataCommand<std::uint32_t(std::span<const SecurityKey>, const GUID& subscriber, std::uint32_t served)>
    SubscribeQuotes{DATA_REQ_SUBSCRIBE};
/// Subscribes to the quotes of the securities with attention marks; 0 when nothing was sent.
inline constexpr DataCommand<std::uint32_t(std::span<const SecurityKey>)> SubscribeCodeList{DATA_REQ_CODE_LIST};
/// Makes every connection send its subscriptions again.
inline constexpr DataCommand<void()> RequestRefreshAll{DATA_REQ_REFRESH_ALL};

}  // namespace tt::quotes
