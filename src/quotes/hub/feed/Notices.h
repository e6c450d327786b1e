#pragma once

// What the feed tells windows and other plug-ins. A plug-in that is not loaded is skipped.

#include "base/Bytes.h"
#include "quotes/hub/api/Requests.h"

namespace tt::quotes {

/// A text of the feed in the interface language.
std::string FeedText(std::string_view text);

/// Hands the notice to its window's `OnVQProcessor` later, on the window thread. Any thread may call.
void PostNotice(std::uint32_t code, AnswerNotice notice);
/// Posts a notice about these markets to the windows of every visible view, but for those in `excluded`.
void PostMessageToVQViews(std::uint32_t code, std::uint32_t markets, std::span<const HWND> excluded = {});
/// Tells the windows of every visible view to ask for their data again.
void ReqAllSaveClientMsg(std::uint32_t markets);
/// Tells every visible window, on the window thread, that today's minutes of the security are whole. Any thread may
/// call.
void AnnounceTodayMinutes(StockPosition position);
/// Tells every visible window, on the window thread, that today's streams of the security can be read at once. Any
/// thread may call.
void AnnounceTodayStreams(StockPosition position);

/// What a Hong Kong server lets the user see.
struct HongKongRights {
    enum Kind : std::uint32_t {
        Stocks = 0x1,
        Warrants = 0x2,
        Forex = 0x4,
        System = 0x8,
        Delayed = 0x80,
        Version1 = 0x100
    };

    std::uint32_t kinds = Stocks | Warrants;
    std::string names;  ///< of the services, joined by "_"
    std::uint32_t firstValue = 0;
};

/// The Hong Kong module, and its command that sets the kinds of data that it may show.
inline constexpr std::string_view kHongKongModule = "DARADizad";
inline constexpr std::uint32_t HKCHART_SET_DATA_KINDS = 999;

// These call into other plug-ins: use them on the window thread, without the feed's lock.

/// Tells the Hong Kong module.
void AnnounceHongKongRights(std::uint32_t markets, const HongKongRights& rights);
/// The markets can be used.
void AnnounceMarketsReady(std::uint32_t markets);
/// Code tables were replaced; with `positionsChanged`, securities came or went.
void NotifyCodeTablesChanged(bool positionsChanged);
/// Hands a broadcast item to the information module.
void AnnounceTitleList(int version, int item, ByteView data);

/// The commands that the feed sends to the home page.
enum class HomeCommand : std::uint32_t {
    SaveClientMask = 16,
    CheckRegistration = 101,
    Notice = 106,
    GetAnswer = 107,
    GetLongData = 200,
    LongData = 201,
    GetData = 202,
    Data = 203,
};
/// Sends one.
CommandValue AskHomePage(HomeCommand command, CommandValue wParam = {}, CommandValue lParam = {},
                         CommandValue buffer = {});

}  // namespace tt::quotes
