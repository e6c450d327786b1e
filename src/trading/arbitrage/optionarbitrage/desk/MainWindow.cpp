#include "trading/arbitrage/optionarbitrage/desk/MainWindow.h"

#include "frameworkapi/ui/DC.h"

#include <algorithm>

namespace tt::trading::optionarbitrage {
namespace {

constexpr int kMargin = 3, kGap = 3;
constexpr int kStrategyWidth = 320, kAccountHeight = 29, kInfoHeight = 304;
/// What the two middle panes leave for the information area below them.
constexpr int kBottomRoom = 305;
constexpr COLORREF kDeskBackground = 0xEFBD9C;

enum PaneId : int { PANE_STRATEGIES, PANE_ACCOUNTS, PANE_OPEN, PANE_CLOSE, PANE_INFO };

}  // namespace

DeskLayout LayOutDesk(CSize client)
{
    const int right = kMargin + kStrategyWidth + kGap;
    const int width = client.cx - right - kMargin;
    // The two middle panes share what the bar, the information area and the gaps leave.
    const int middle = (client.cy - kBottomRoom - 4 * kGap - kAccountHeight) / 2;
    const int openTop = kMargin + kAccountHeight - 1;  // over the bar's last row of pixels
    const int closeTop = openTop + middle + kGap;
    const int infoTop = closeTop + middle + 2 + kGap;
    return {
        .strategies = CRect::At({kMargin, kMargin}, {kStrategyWidth, client.cy - 2 * kMargin}),
        .accounts = CRect::At({right, kMargin}, {width, kAccountHeight}),
        .open = CRect::At({right, openTop}, {width, middle}),
        .close = CRect::At({right, closeTop}, {width, middle + 2}),
        .info = CRect::At({right, infoTop}, {width, kInfoHeight}),
    };
}

CSize CVQWnd_OptionArbitrage::GetLeastSize()
{
    // The strategy column keeps its width, which the margins that the base keeps round every inner window would turn
    // into the desk's whole present width. The information pane lays its rows out anew as it paints, at any width.
    const CSize bar = m_accounts.GetLeastSize(), open = m_open.GetLeastSize(), close = m_close.GetLeastSize();
    const int right = std::max(bar.cx, open.cx);
    const int middle = std::max(open.cy, close.cy - 2);
    return {
        kMargin + kStrategyWidth + kGap + right + kMargin,
        std::max(kBottomRoom + 4 * kGap + kAccountHeight + 2 * middle, m_strategies.GetLeastSize().cy + 2 * kMargin)};
}

void CVQWnd_OptionArbitrage::CreateCtrl()
{
    const std::pair<CWnd*, PaneId> panes[] = {{&m_strategies, PANE_STRATEGIES},
                                              {&m_accounts, PANE_ACCOUNTS},
                                              {&m_open, PANE_OPEN},
                                              {&m_close, PANE_CLOSE},
                                              {&m_info, PANE_INFO}};
    for (const auto& [pane, id] : panes)
        pane->Create(this, {}, WS_CHILD | WS_VISIBLE, id);
}

void CVQWnd_OptionArbitrage::ResetCtrlPos(const CRect&)
{
    const DeskLayout layout = LayOutDesk(GetClientRect().Size());
    const std::pair<CWnd*, CRect> places[] = {{&m_strategies, layout.strategies},
                                              {&m_accounts, layout.accounts},
                                              {&m_open, layout.open},
                                              {&m_close, layout.close},
                                              {&m_info, layout.info}};
    for (const auto& [pane, rect] : places)
        if (pane->GetSafeHwnd())
            pane->MoveWindow(rect);
}

void CVQWnd_OptionArbitrage::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), kDeskBackground);
}

}  // namespace tt::trading::optionarbitrage
