/*
 * Runs a side bar that holds a list and can fold down to a narrow strip. The flag m_folded decides
 * layout, painting and how a click is taken, and Fold is where it changes, whether a button or a
 * click on the strip asked for it. A timer reloads the list while the bar is shown.
 */
#include "trading/baskets/basketorders/SideBar.h"

#include "frameworkapi/ui/VQDraw.h"

namespace tt::trading::basketorders {

using namespace TradeColor;

// Must run before any layout or fold, since both use the button pointers taken here. The opening
// button starts hidden to match the unfolded state.
void CVQWnd_CombBuildAndDisplayMgr::CreateCtrl()
{
    TimeWhileShown(kValuesTimer, kValuesPeriod);
    m_fold = &m_group.AddButton("<<", kFoldButton);
    m_open = &m_group.AddButton(">>", kOpenButton).Show(false);
    m_list.Create({}, this, 0);
    m_list.Show();
}

void CVQWnd_CombBuildAndDisplayMgr::ResetCtrlPos(const CRect& area)
{
    if (m_folded) {
        m_open->Place({area.left, area.top, area.right, area.top + kStripHeight});
        m_list.ShowWindow(false);
        return;
    }
    m_fold->Place({area.right - 40, area.top + 4, area.right - 4, area.top + kStripHeight - 4});
    m_list.MoveWindow({area.left, area.top + kStripHeight, area.right, area.bottom});
    m_list.ShowWindow(true);
}

void CVQWnd_CombBuildAndDisplayMgr::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    CVQDraw::draw_GradientFillNS(dc, client, 0xFF9E5C, Background);
    // Covers the gradient except for one pixel at the left and top and three at the bottom, which
    // remain as an edge.
    dc.FillSolidRect({client.left + 1, client.top + 1, client.right, client.bottom - 3}, Background);
    dc.SetTextColor(Color::Black);
    if (m_folded) {
        // The title stands in a column, a character a line.
        int top = kStripHeight + 8;
        // Each character is a string of its own because it takes several bytes. The lines start 8,
        // 26, 44 and 62 pixels below the strip height.
        for (const std::string_view character : {"组", "合", "列", "表"}) {
            dc.DrawText(character, {client.left, top, client.right, top + 18}, DT_CENTER | DT_SINGLELINE);
            top += 18;
        }
    } else {
        dc.DrawText("组合列表", {client.left + 8, client.top, client.right - 48, client.top + kStripHeight},
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    DrawCtrls(dc);
}

void CVQWnd_CombBuildAndDisplayMgr::OnLButtonDown(UINT flags, CPoint point)
{
    // When folded, the whole area below the top strip opens the bar; clicks on the strip itself go
    // on to the base class.
    if (m_folded && point.y > kStripHeight) {
        Fold(false);
        return;
    }
    CVQWnd_Base::OnLButtonDown(flags, point);
}

void CVQWnd_CombBuildAndDisplayMgr::OnCtrlGroupCommand(UINT id)
{
    if (id == kFoldButton || id == kOpenButton)
        Fold(id == kFoldButton);
}

void CVQWnd_CombBuildAndDisplayMgr::OnTimer(UINT id)
{
    if (id == kValuesTimer)
        m_list.Reload();
    else
        CVQWnd_Base::OnTimer(id);
}

// The flag is set first because layout and painting read it; onFolded comes last, when the bar is
// already in its new state.
void CVQWnd_CombBuildAndDisplayMgr::Fold(bool folded)
{
    m_folded = folded;
    m_fold->Show(!folded);
    m_open->Show(folded);
    RelayoutCtrls();
    Invalidate();
    if (onFolded)
        onFolded();
}

}  // namespace tt::trading::basketorders
