/*
 * Shows the important broadcasts one at a time in a docked content pane, beneath a title bar that
 * the view draws itself. The list belongs to the info center resource; the view holds just an
 * index into it, and -1 stands for no item. Showing the view for the first time, stepping and
 * opening from a message each set what the pane shows and restart the title's roll. Two timers
 * drive the rest: one rolls a title too long for its bar, the other hides a view that came up
 * unasked once nobody uses it.
 */
#include "info/infocenter/Emergencies.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "info/infocenter/InfoCenter.h"

namespace tt::info {

namespace {

// A title longer than its bar rolls to its end, stays, and starts again: the view keeps its size in the corner.
constexpr UINT kTitleRollTimer = 1;
// Two pixels every 50 ms, so 40 pixels a second.
constexpr int kRollPeriod = 50, kRollStep = 2;
constexpr int kRollPauseTicks = 30;  // a second and a half
constexpr int kBarMargin = 5;        // on both ends of the title bar
constexpr UINT kUnaskedStayTimer = 2;
// In milliseconds. The timer repeats, so while the view is in use the check comes again every 30
// seconds.
constexpr int kUnaskedStay = 30'000;

// The newest item stands last, which is why the code starts at size - 1.
const std::vector<InfoItem>& Items()
{
    return CVQInfoCenterResource::Instance().Emergencies();
}

}  // namespace

int CVQView_Emergencies::OnCreate()
{
    // The view's own strip shows the title with its place.
    m_content.ShowTitleStrip(false);
    if (CVQView::OnCreate() != 0 || !m_content.CreateDocked("重要信息", *this, 1))
        return -1;
    // The size is cast to int before the subtraction, so an empty list gives -1 rather than a huge
    // unsigned number.
    m_index = static_cast<int>(Items().size()) - 1;
    SetTimer(kTitleRollTimer, kRollPeriod);
    return 0;
}

// Leaves the bar's height free at the top, so the docked pane does not cover the title that OnDraw
// paints.
CRect CVQView_Emergencies::GetDockArea() const
{
    CRect area = GetClientRect();
    area.top += TitleHeight();
    return area;
}

// At least 26: a font size of 20 or 24 gives 26, one of 30 gives 32.
int CVQView_Emergencies::TitleHeight() const
{
    const int size = CVQInfoCenterResource::Instance().Settings().textPane.title.size;
    return size >= 24 ? size + 2 : 26;
}

void CVQView_Emergencies::OnShowWindow(bool shown)
{
    CVQView::OnShowWindow(shown);
    if (shown)
        ShowFirst();
}

void CVQView_Emergencies::ShowFirst()
{
    // Emptiness is tested first, so showing the view without items does not use up the first show;
    // it still happens once items are there.
    if (Items().empty() || !std::exchange(m_firstShow, false))
        return;
    if (m_index < 0)
        m_index = static_cast<int>(Items().size()) - 1;
    ShowCurrent();
}

void CVQView_Emergencies::ShowUnasked()
{
    ShowVQView(*this);
    // Shown already, as the last run left it, before the day's broadcasts had been read.
    ShowFirst();
    SetTimer(kUnaskedStayTimer, kUnaskedStay);
}

// The window's rectangle and the pointer are both in screen coordinates. Focus in a child, such as
// the content pane, counts too.
bool CVQView_Emergencies::IsInUse() const
{
    const CWnd* focus = GetFocus();
    return GetWindowRect().PtInRect(GetCursorPos()) || (focus && (focus == this || IsChild(focus)));
}

// The item must be the last of the list: the pane shows the one passed in, while title and place
// come from the index. Clearing m_firstShow keeps a later OnShowWindow from choosing an item
// again.
void CVQView_Emergencies::ShowNewest(const InfoItem& item)
{
    // Asked for: it stays until the user closes it.
    KillTimer(kUnaskedStayTimer);
    m_firstShow = false;
    m_index = static_cast<int>(Items().size()) - 1;
    m_content.ShowItem(&item);
    RestartRoll();
}

void CVQView_Emergencies::Step(int by)
{
    const int count = static_cast<int>(Items().size());
    // The lower bound of -1 keeps the range valid for an empty list, where count - 1 is -1 too.
    m_index = std::clamp(m_index + by, -1, count - 1);
    ShowCurrent();
}

void CVQView_Emergencies::ShowCurrent()
{
    if (m_index >= 0 && m_index < std::ssize(Items()))
        m_content.ShowItem(&Items()[m_index]);
    RestartRoll();
}

// Also repaints the bar, so a new title and place appear even when nothing rolls.
void CVQView_Emergencies::RestartRoll()
{
    m_titleShift = 0;
    m_rollPause = kRollPauseTicks;
    Invalidate();
}

// Counts from 1: index 4 of 5 items reads "5/5", and index -1 reads "0/5".
std::string CVQView_Emergencies::Place() const
{
    return Format("%d/%d", m_index + 1, Items().size());
}

std::string CVQView_Emergencies::Title() const
{
    return m_index >= 0 && m_index < std::ssize(Items()) ? Items()[m_index].title.str() : std::string();
}

// Ends two digit widths before the place, so a longer place, such as "10/12" after "9/12", leaves
// the title less room.
CRect CVQView_Emergencies::TitleArea() const
{
    const CFont font = CVQInfoCenterResource::Instance().Settings().textPane.title.Font();
    CRect area = GetClientRect();
    area.bottom = area.top + TitleHeight();
    area.left += kBarMargin;
    area.right = PlaceArea().left - 2 * font.TextWidth("1");
    return area;
}

CRect CVQView_Emergencies::PlaceArea() const
{
    const CFont font = CVQInfoCenterResource::Instance().Settings().textPane.title.Font();
    CRect area = GetClientRect();
    area.bottom = area.top + TitleHeight();
    area.right -= kBarMargin;
    area.left = area.right - font.TextWidth(Place());
    return area;
}

void CVQView_Emergencies::OnTimer(UINT id)
{
    if (id == kUnaskedStayTimer) {
        // The user who has come to it keeps it; it goes once they have left it.
        if (!IsWindowVisible())
            KillTimer(kUnaskedStayTimer);
        else if (!IsInUse()) {
            KillTimer(kUnaskedStayTimer);
            HideVQView(*this);
        }
        return;
    }
    if (id != kTitleRollTimer || !IsWindowVisible())
        return;
    const CFont font = CVQInfoCenterResource::Instance().Settings().textPane.title.Font();
    // How far the title must roll to show its end: 300 wide in an area of 220 gives 80.
    const int overflow = font.TextWidth(Title()) - TitleArea().Width();
    // A pause of 30 skips 29 ticks; the one that brings it to 0 goes on to move the title.
    if (overflow <= 0 || (m_rollPause > 0 && --m_rollPause > 0))
        return;
    // Reached after the pause at the end, so the title jumps back to its start and waits there
    // again.
    if (m_titleShift >= overflow) {
        RestartRoll();
        return;
    }
    // The last step is cut to fit: an overflow of 5 goes 2, 4, 5.
    m_titleShift = std::min(m_titleShift + kRollStep, overflow);
    if (m_titleShift == overflow)
        m_rollPause = kRollPauseTicks;
    Invalidate();
}

void CVQView_Emergencies::OnDraw(CDC& dc)
{
    const TextPaneLook& look = CVQInfoCenterResource::Instance().Settings().textPane;
    CRect bar = GetClientRect();
    bar.bottom = bar.top + TitleHeight();
    dc.FillSolidRect(bar, look.activeBack1);
    // Must be selected before dc.TextWidth measures the title below.
    dc.SelectObject(look.title.Font());
    // The place stands at the right; the title takes what is left, and rolls there when it is longer.
    const std::string title = Title();
    const CRect area = TitleArea();
    // Clipping keeps a rolled title out of the left margin and off the place.
    CDC titleDc = dc.Clipped(area);
    titleDc.SelectObject(look.title.Font());
    // As wide as the whole title and moved left by the shift, so the text slides through the
    // clipped area.
    const CRect whole{area.left - m_titleShift, area.top, area.left - m_titleShift + dc.TextWidth(title), area.bottom};
    titleDc.DrawText(title, whole, DT_SINGLELINE | DT_VCENTER, look.activeTitleText);
    dc.DrawText(Place(), PlaceArea(), DT_SINGLELINE | DT_VCENTER | DT_RIGHT, look.activeTitleText);
}

void CVQView_Emergencies::OnContextMenu(CPoint screenPoint)
{
    CMenu menu;
    const bool any = !Items().empty();
    menu.Add(CopyText, "复制到剪贴板(&C)");
    menu.AddSeparator();
    menu.Add(Previous, "上一条信息").Enable(any);
    menu.Add(Next, "下一条信息").Enable(any);
    menu.TrackPopupMenu(screenPoint, *this);
}

bool CVQView_Emergencies::PreTranslateMessage(MSG& message)
{
    if (message.IsKeyDown(VK_LEFT) || message.IsKeyDown(VK_RIGHT)) {
        // Left goes to the item before in the list, the older one, and Right to the next; both
        // keys are consumed.
        Step(message.wParam == VK_LEFT ? -1 : 1);
        return true;
    }
    return CVQView::PreTranslateMessage(message);
}

bool CVQView_Emergencies::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case CopyText: CopyTextToSysClipboard(m_content.Text()); return true;
    case Previous: Step(-1); return true;
    case Next: Step(1); return true;
    // Switches by what shows now: a page turns to text, a text to a page.
    case ContentPane::HtmlMode: m_content.ApplyDisplayMode(m_content.ToggledMode()); return true;
    default: return CVQView::OnVQProcessor(command, argument);
    }
}

}  // namespace tt::info
