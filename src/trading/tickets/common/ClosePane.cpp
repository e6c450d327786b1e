#include "trading/tickets/common/api/ClosePane.h"

#include "trading/core/api/HoldingText.h"
#include "trading/tickets/common/api/ButtonFaces.h"

#include <algorithm>
#include <array>

namespace tt::trading {
namespace {

enum : UINT { ID_CLOSE = 40001 };
constexpr UINT kRefreshTimer = 1000;
constexpr int kRefreshPeriod = 2000;
constexpr COLORREF kQuietValue = 0x7F7F7F;
/// The column right of the list: its labels, and the button under them.
constexpr int kColumnLeft = 153, kColumnRight = 5, kButtonRight = 10, kListToColumn = 8;
constexpr int kLabelTop = 25, kLabelHeight = 18, kButtonHeight = 66, kLeastButton = 24, kMargin = 5;

}  // namespace

void CVQWnd_ClosePane::CreateCtrl()
{
    m_tabBar.AddTabItem({.text = "  已开仓策略监控  ", .id = 0});
    m_name = &m_group.AddLabel("");
    m_long = &m_group.AddLabel(HoldingText("持多", 0));
    m_short = &m_group.AddLabel(HoldingText("持空", 0));
    if (m_face.quietValues)
        for (VQCtrlGroup_Item* label : {m_long, m_short})
            label->SetTextColor(kQuietValue).SetFont({12});
    m_close = &m_group.AddButton("平仓", ID_CLOSE).Enable(m_face.offeredUnchosen);
    if (m_face.buttonWord)
        m_close->Control<CButton>().SetFaces(OrderButtonFaces("平仓", *m_face.buttonWord), kOrderButtonFaceCount);
    else
        m_close->SetFont({14, 1});
    m_positions = &CreatePositions();
    SetTimer(kRefreshTimer, kRefreshPeriod);
    ShowChosen();
}

void CVQWnd_ClosePane::ResetCtrlPos(const CRect& r)
{
    m_positions->MoveWindow({r.left + 1, r.top + kLabelTop, r.right - kColumnLeft - kListToColumn, r.bottom - kMargin});
    // The button keeps its height where the pane has room; in a low pane it shrinks, and the labels that no longer
    // fit above it are left out, the market values last.
    const std::array labels = {m_name, m_long, m_short};
    const int count = static_cast<int>(labels.size());
    const int labelsBottom = r.top + kLabelTop + kLabelHeight * count;
    const int bottom = r.bottom - kMargin;
    int buttonTop = std::max(bottom - kButtonHeight, labelsBottom + 2);
    if (bottom - buttonTop < kLeastButton)
        buttonTop = bottom - kLeastButton;
    const int fitting = std::clamp((buttonTop - 2 - r.top - kLabelTop) / kLabelHeight, 0, count);
    for (int index = 0; index < count; ++index) {
        const int shown = index - (count - fitting);  // the name goes first
        labels[index]->Show(shown >= 0);
        const int top = r.top + kLabelTop + kLabelHeight * std::max(shown, 0);
        labels[index]->Place({r.right - kColumnLeft, top, r.right - kColumnRight, top + kLabelHeight});
    }
    m_close->Place({r.right - kColumnLeft, buttonTop, r.right - kButtonRight, bottom});
}

void CVQWnd_ClosePane::ShowChosen()
{
    const auto chosen = Chosen();
    if (chosen) {
        m_close->Enable(chosen->closable);
        m_name->SetText(chosen->name);
    }
    m_long->SetText(HoldingText("持多", chosen ? chosen->longValue : 0.0));
    m_short->SetText(HoldingText("持空", chosen ? chosen->shortValue : 0.0));
    Invalidate();
}

void CVQWnd_ClosePane::ShowNoPosition()
{
    m_name->SetText("");
    m_close->Enable(m_face.offeredUnchosen);
    ShowChosen();
}

void CVQWnd_ClosePane::OnTimer(UINT id)
{
    if (id == kRefreshTimer && (m_face.refreshedHidden || IsWindowVisible()))
        ShowChosen();
    CVQWnd_Base::OnTimer(id);
}

void CVQWnd_ClosePane::OnCtrlGroupCommand(UINT id)
{
    // Once the close went out the position closes: it is not offered again until a refresh finds it closable.
    if (id == ID_CLOSE && Close())
        m_close->Enable(false);
}

}  // namespace tt::trading
