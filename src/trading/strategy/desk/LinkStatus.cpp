// The strategy server's lamp in the frame's status line.

#include "base/Format.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "trading/strategy/desk/Windows.h"
#include "trading/strategy/engine/api/StrategyAccounts.h"

namespace tt::strategy::desk {
namespace {

constexpr UINT kStateTimer = 1000;
constexpr int kStatePeriod = 1000, kStatusWidth = 80, kTipDelay = 500;
/// The lamp's faces: lost, the two of connecting, up.
constexpr COLORREF kLampFaces[] = {0x0000E0, 0x00C0FF, 0x404040, 0x00C000};
constexpr int kLampSize = 10;

/// The one lamp of the program, made the first time a desk is shown.
WndRef<CVQWnd_LinkStatus> g_lamp;

}  // namespace

void CVQWnd_LinkStatus::ShowInStatusLine(const DeskServices& desk)
{
    // The lamp is made once for the whole program. If no lamp of this class came of an earlier
    // call, g_lamp still tests empty and the next desk shown tries again.
    if (g_lamp)
        return;
    g_lamp =
        WndRef(dynamic_cast<CVQWnd_LinkStatus*>(AddTeleMonitorWnd(RuntimeClassOf<CVQWnd_LinkStatus>(), kStatusWidth)));
    if (g_lamp) {
        // The services go in before the first state, because SetLinkState reads the server's
        // address through m_desk. Until then the timer started in OnCreate has no effect, as
        // OnTimer also checks m_desk.
        g_lamp->m_desk.emplace(desk);
        g_lamp->SetLinkState(desk.strategies.GetLinkState());
    }
}

int CVQWnd_LinkStatus::OnCreate()
{
    SetTimer(kStateTimer, kStatePeriod);
    return 0;
}

// OnTimer calls this once a second even when nothing changed, and the connecting state depends on
// that: each call with LINK_DOWN swaps faces 1 and 2, so a lamp at 0 goes 1, 2, 1, 2 and blinks.
void CVQWnd_LinkStatus::SetLinkState(LinkState state)
{
    switch (state) {
    case LINK_LOST: m_title = "策略服务器(断开连接)", m_face = 0; break;
    case LINK_DOWN: m_title = "策略服务器(正在连接)", m_face = m_face == 1 ? 2 : 1; break;
    case LINK_UP: m_title = "策略服务器(连接正常)", m_face = 3; break;
    // An unknown state leaves the title, the face and the address as they were, and nothing is
    // repainted.
    default: return;
    }
    const auto address = m_desk ? m_desk->accounts.GetStrategyServerAddr() : std::nullopt;
    m_address = address ? Format("%s:%u", address->strategyHost, address->strategyPort) : std::string();
    // A tip that is showing tells the new state at once.
    if (GetClientRect().PtInRect(ScreenToClient(GetCursorPos())))
        ShowTip();
    Invalidate();
}

void CVQWnd_LinkStatus::ShowTip()
{
    SetToolTipInfo(GetClientRect(), Format("#Title#%s#Title#%s", m_title, m_address), kTipDelay);
}

void CVQWnd_LinkStatus::OnMouseMove(UINT, CPoint)
{
    ShowTip();
}

void CVQWnd_LinkStatus::OnTimer(UINT id)
{
    if (id == kStateTimer && m_desk)
        SetLinkState(m_desk->strategies.GetLinkState());
}

void CVQWnd_LinkStatus::OnPaint(CDC& dc)
{
    const CRect client = GetClientRect();
    const FrameColors frame = GetFrameColor();
    dc.FillSolidRect(client, frame.face);
    // Centres the lamp in the height: a client 22 high puts it 6 below the top.
    const int top = client.top + (client.Height() - kLampSize) / 2;
    const CRect lamp(client.left + 4, top, client.left + 4 + kLampSize, top + kLampSize);
    CDC local = dc;
    local.SelectObject(CBrush{.color = kLampFaces[m_face]});
    local.SelectObject(CPen{.color = frame.text});
    local.Ellipse(lamp);
    dc.DrawText("策略服务器", {lamp.right + 4, client.top, client.right, client.bottom}, DT_CELL_LEFT, frame.text);
}

void CVQWnd_LinkStatus::OnRButtonDown(UINT, CPoint point)
{
    CMenu menu;
    // The menu item holds a pointer to the accounts rather than to the lamp, so the accounts must
    // outlive the menu. Without a desk the menu has no such item.
    if (m_desk)
        menu.Add("自设服务器地址", [accounts = &m_desk->accounts] { RunServerAddressDialog(nullptr, *accounts); });
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

}  // namespace tt::strategy::desk
