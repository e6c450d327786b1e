#pragma once

#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/ui/Bitmap.h"
#include "quotes/hub/feed/client/HQClient.h"

namespace tt::quotes {

/// The icon in the main frame's lower right corner that shows whether quotes come in. It blinks on traffic, tells the
/// details in its tool tip, opens the data transfer view on a double click, and shows the servers' notices.
class CVQWndHQStatus : public CVQWnd {
public:
    /// Makes the window, hidden.
    void CreatePopup(CWnd& frame);

    /// A server has accepted the login.
    void OnFeedLogin(const NetAddress& server);
    /// A connection has ended.
    void SetConnectionState(CloseReason reason);
    /// Quotes come from the local network.
    void MarkStarted();
    /// Shows a notice, and does what its button says with the connection that brought it.
    void OnServerNotice(const feed::ServerNotice& notice, const std::string& text,
                        const std::weak_ptr<CVQNetFrameProcessor>& source);

    /// The text of the tool tip.
    std::string TipText() const;

    void OnDraw(CDC& dc) override;
    void OnTimer(UINT) override;
    void OnMouseMove(UINT, CPoint) override;
    void OnLButtonDblClk(UINT, CPoint) override;
    void OnRButtonUp(UINT, CPoint) override {}

private:
    void Place();
    CBitmap Icon() const;

    std::string m_status = "动态行情未启动";
    std::string m_server;
    CloseReason m_closeReason = CloseReason::None;
    bool m_lanReceive = false;
    std::int64_t m_loginTicks = 0;
    std::uint64_t m_received = 0;
    std::uint64_t m_sent = 0;
    bool m_receiving = false;
    bool m_sending = false;
};

}  // namespace tt::quotes
