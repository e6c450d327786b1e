#include "quotes/hub/feed/status/WndHQStatus.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

constexpr int kBlinkPeriod = 500, kTipDelay = 1000;
constexpr CSize kIconSize{16, 16};
/// From the frame's corner: inside the status line, clear of its grip.
constexpr CSize kMargin{22, 3};
constexpr COLORREF kIdle = RGB(90, 140, 105), kBusy = RGB(0, 200, 60), kOffline = RGB(200, 50, 50),
                   kClearing = RGB(230, 150, 0);

std::string Grouped(std::uint64_t bytes)
{
    return bytes < 1000 ? std::to_string(bytes) : Format("%s,%03u", Grouped(bytes / 1000), bytes % 1000);
}

std::string DurationText(std::int64_t seconds)
{
    const std::pair<int, std::string_view> units[] = {{SecondsPerDay, "天"}, {3600, "小时"}, {60, "分"}, {1, "秒"}};
    std::string text;
    for (const auto& [length, name] : units) {
        if (!text.empty() || seconds >= length || length == 1)
            text += Format(text.empty() ? "%d%s" : "%02d%s", seconds / length, FeedText(name));
        seconds %= length;
    }
    return text;
}

}  // namespace

void CVQWndHQStatus::CreatePopup(CWnd& frame)
{
    Create("通信监视", &frame);
    Place();
    SetTimer(1, kBlinkPeriod);
}

void CVQWndHQStatus::Place()
{
    const CRect frame = GetParent()->GetClientRect();
    const CRect place =
        CRect::At({frame.right - kMargin.cx - kIconSize.cx, frame.bottom - kMargin.cy - kIconSize.cy}, kIconSize);
    if (place != GetRectInParent()) {
        MoveWindow(place);
        BringWindowToTop();
    }
}

void CVQWndHQStatus::OnFeedLogin(const NetAddress& server)
{
    m_server = server.name;
    m_closeReason = CloseReason::None;
    m_loginTicks = Clock::Ticks();
    ShowSystemMessageInfo(Format(FeedText("%s\r\n已连接成功..."), server.name));
    Invalidate();
}

void CVQWndHQStatus::SetConnectionState(CloseReason reason)
{
    m_closeReason = reason;
    const bool clearing = reason != CloseReason::None;
    m_status = clearing ? "动态行情数据正在清盘, 请稍候..." : "与行情服务器的连接已断开";
    if (!DataService().Counters().closing)
        ShowSystemMessageInfo(FeedText(clearing ? m_status : "行情连接中断..."));
    Invalidate();
}

void CVQWndHQStatus::MarkStarted()
{
    m_lanReceive = true;
    m_loginTicks = Clock::Ticks();
    ShowWindow();
}

void CVQWndHQStatus::OnServerNotice(const feed::ServerNotice& notice, const std::string& text,
                                    const std::weak_ptr<CVQNetFrameProcessor>& source)
{
    using feed::ServerNotice;
    const auto closeLink = [source] {
        if (const auto link = source.lock())
            link->DeleteThisNetFrameProcessor();
    };
    if (notice.closesLink[0] || notice.closesLink[1])
        closeLink();
    if (notice.systemMessage)
        return ShowSystemMessageInfo(text, notice.caption);

    std::vector<std::string> buttons;
    for (const auto& button : notice.buttons | std::views::take(std::max(notice.buttonCount, 0)))
        buttons.push_back(button.str());
    const int pressed = VQMessageBox(GetParent(), text, notice.caption, MB_ICONINFORMATION, buttons) - IDCUSTOM;
    if (pressed < 0 || pressed >= std::ssize(buttons))
        return;
    const ServerNotice::Action action = notice.actions[pressed];
    const bool closes = action == ServerNotice::CloseAndOpenLink || action == ServerNotice::QuitAndOpenLink;
    if (closes)
        closeLink();
    const std::string_view link = notice.links[pressed];
    if ((closes || action == ServerNotice::OpenLink) &&
        (StartsWithNoCase(link, "http://") || StartsWithNoCase(link, "https://")))
        RunIE(link);
}

std::string CVQWndHQStatus::TipText() const
{
    const std::string duration = DurationText((Clock::Ticks() - m_loginTicks) / 1000);
    if (m_lanReceive)
        return Format(FeedText("接收IPX动态行情数据包\n\n接收时间: %s\n接收数据: %d"), duration,
                      DataService().Counters().updates.load());
    if (!Feed().IsConnected())
        return FeedText(m_status);
    const Traffic& traffic = Feed().GetTraffic();
    return Format(FeedText("%s\n\n连接时间: %s\n　接收字节: %s\n　发送字节: %s"), m_server, duration,
                  Grouped(traffic.received), Grouped(traffic.sent));
}

CBitmap CVQWndHQStatus::Icon() const
{
    if (m_lanReceive)
        return CBitmap::Sketch("2,8 14,8;5,8 5,13;11,8 11,13;8,8 8,3", kIdle);
    if (m_closeReason != CloseReason::None)
        return CBitmap::Sketch("o 8,8 6,6;8,4 8,8 11,10", kClearing);
    if (!Feed().IsConnected())
        return CBitmap::Sketch("o 8,8 6,6;4,4 12,12", kOffline);
    CBitmap icon = CBitmap::Sketch("5,2 5,14;2,10 5,14 8,10", m_receiving ? kBusy : kIdle);
    CDC(icon).DrawBitmap(CPoint{}, CBitmap::Sketch("11,14 11,2;8,6 11,2 14,6", m_sending ? kBusy : kIdle));
    return icon;
}

void CVQWndHQStatus::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), GetFrameColor().face);
    dc.DrawBitmap(CPoint{}, Icon());
}

void CVQWndHQStatus::OnTimer(UINT)
{
    Place();
    const Traffic& traffic = Feed().GetTraffic();
    const auto blink = [this](bool& lit, std::uint64_t& seen, std::uint64_t bytes) {
        const bool moved = std::exchange(seen, bytes) != bytes;
        if (std::exchange(lit, moved) != moved)
            Invalidate();
    };
    blink(m_receiving, m_received, traffic.received);
    blink(m_sending, m_sent, traffic.sent);
}

void CVQWndHQStatus::OnMouseMove(UINT, CPoint)
{
    SetToolTipInfo(GetClientRect(), TipText(), kTipDelay);
}

void CVQWndHQStatus::OnLButtonDblClk(UINT, CPoint)
{
    if (m_lanReceive)
        return;
    if (m_closeReason != CloseReason::None)
        ShowSystemMessageInfo(FeedText(m_status));
    else if (CVQView* view = FindVQView(kDataTeleViewId); view && view->IsWindowVisible())
        HideVQView(*view);
    else
        ActiveVQView(kDataTeleViewId);
}

}  // namespace tt::quotes
