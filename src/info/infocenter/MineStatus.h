#pragma once

// The module's hidden status window: it throttles file requests, asks for the day's broadcasts and reloads what a
// reset of the quote service made stale.

#include "frameworkapi/framework/VQWnd.h"
#include "quotes/hub/api/Requests.h"

#include <deque>

namespace tt::info {

/// Notices of the status window.
enum StatusCommand : UINT { kReloadInformation = 0xF666FFFB, kRequestHongKongFiles = 17513 };

class CVQWnd_MineStatus : public CVQWnd {
public:
    /// A path is asked for at most once in this time.
    static constexpr std::int64_t kRequestPeriod = 60000;
    /// How many paths the throttle remembers.
    static constexpr std::size_t kRememberedPaths = 40;

    /// Whether a path may be asked for now; true also marks it as asked.
    bool IsRequestDue(std::string_view path);
    /// Forgets every path asked for.
    void ForgetRequests() { m_asked.clear(); }
    /// Asks for a file for a window, through the throttle; the previous id when it is not due.
    quotes::RequestId Request(HWND window, quotes::RequestId previous, std::string_view path, bool titleFile);

    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    int OnCreate() override;
    void OnTimer(UINT id) override;

private:
    struct Asked {
        std::string path;
        std::int64_t tick = 0;
    };
    void RequestHongKongFiles();

    std::deque<Asked> m_asked;
    std::vector<quotes::RequestId> m_hongKongRequests;
};

}  // namespace tt::info
