#pragma once

// The module's hidden status window: it throttles file requests, asks for the day's broadcasts and reloads what a
// reset of the quote service made stale.

#include "frameworkapi/framework/VQWnd.h"
#include "quotes/hub/api/Requests.h"

#include <deque>
#include <map>

namespace tt::info {

/// Notices of the status window.
enum StatusCommand : UINT {
    kReloadInformation = 0xF666FFFB,
    kRequestHongKongFiles = 17513,
    kFetchInfoIndex = 17507,    ///< the kind position x 10000 + the market index
    kQueryInfoService = 17509,  ///< a `DeferredStep`
};
/// How `kFetchInfoIndex` names a slot.
inline constexpr int kFetchKindFactor = 10000;

/// Whether a `FEED_NOTICE_NOT_FOUND` answers a file request without data because the local copy is current (the
/// server's size is above 0). That copy may have come after the window's read found it missing, brought by another
/// window's request: the window reads it as one that arrived.
inline bool FindsCopyCurrent(const quotes::AnswerNotice* notice)
{
    return notice && notice->complete && notice->total > 0;
}

/// Asks for a path at most once a minute.
class RequestThrottle {
public:
    /// A path is asked for again only after more than this.
    static constexpr std::int64_t kRequestPeriod = 60000;
    /// How many paths it remembers; a new one beyond them makes it forget the oldest.
    static constexpr std::size_t kRememberedPaths = 40;

    /// Whether a path may be asked for at the tick `now`; true also marks it as asked then.
    bool IsDue(std::string_view path, std::int64_t now);
    void Forget() { m_asked.clear(); }

private:
    struct Asked {
        std::string path;
        std::int64_t tick = 0;
    };
    std::deque<Asked> m_asked;
};

class CVQWnd_MineStatus : public CVQWnd {
public:
    /// Whether a path may be asked for now; true also marks it as asked.
    bool IsRequestDue(std::string_view path);
    /// Forgets every path asked for.
    void ForgetRequests() { m_throttle.Forget(); }
    /// Asks for a file for a window, through the throttle; the previous id when it is not due and the window has
    /// asked before.
    quotes::RequestId Request(HWND window, quotes::RequestId previous, std::string_view path, bool titleFile);
    /// Asks for one of the module's own files, whose arrival this window hears of, through the throttle.
    void RequestOwnFile(std::string_view path);

    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    int OnCreate() override;
    void OnTimer(UINT id) override;

private:
    void RequestHongKongFiles();

    RequestThrottle m_throttle;
    /// The last request of each of the module's own files: a file asked for again within the minute is held back.
    std::map<std::string, quotes::RequestId, std::less<>> m_ownRequests;
};

}  // namespace tt::info
