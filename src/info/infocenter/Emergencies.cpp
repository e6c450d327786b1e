#include "info/infocenter/Emergencies.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "info/infocenter/InfoCenter.h"

namespace tt::info {

namespace {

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
    m_index = static_cast<int>(Items().size()) - 1;
    return 0;
}

CRect CVQView_Emergencies::GetDockArea() const
{
    CRect area = GetClientRect();
    area.top += TitleHeight();
    return area;
}

int CVQView_Emergencies::TitleHeight() const
{
    const int size = CVQInfoCenterResource::Instance().Settings().textPane.title.size;
    return size >= 24 ? size + 2 : 26;
}

void CVQView_Emergencies::OnShowWindow(bool shown)
{
    CVQView::OnShowWindow(shown);
    if (shown && std::exchange(m_firstShow, false) && !Items().empty()) {
        if (m_index < 0)
            m_index = static_cast<int>(Items().size()) - 1;
        ShowCurrent();
    }
}

void CVQView_Emergencies::ShowNewest(const InfoItem& item)
{
    m_firstShow = false;
    m_index = static_cast<int>(Items().size()) - 1;
    m_content.ShowItem(&item);
    Invalidate();
}

void CVQView_Emergencies::Step(int by)
{
    const int count = static_cast<int>(Items().size());
    m_index = std::clamp(m_index + by, -1, count - 1);
    ShowCurrent();
}

void CVQView_Emergencies::ShowCurrent()
{
    if (m_index >= 0 && m_index < std::ssize(Items()))
        m_content.ShowItem(&Items()[m_index]);
    Invalidate();
}

std::string CVQView_Emergencies::Place() const
{
    return Format("%d/%d", m_index + 1, Items().size());
}

void CVQView_Emergencies::OnDraw(CDC& dc)
{
    const TextPaneLook& look = CVQInfoCenterResource::Instance().Settings().textPane;
    CRect bar = GetClientRect();
    bar.bottom = bar.top + TitleHeight();
    dc.FillSolidRect(bar, look.activeBack1);
    dc.SelectObject(look.title.Font());
    const std::string title =
        m_index >= 0 && m_index < std::ssize(Items()) ? Items()[m_index].title.str() : std::string();
    // The place stands at the right; the title takes what is left, with an ellipsis when it is longer.
    const std::string place = Place();
    CRect titleArea = bar.Deflated(5, 0);
    titleArea.right -= dc.TextWidth(place) + 2 * dc.TextWidth("1");
    dc.DrawText(title, titleArea, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, look.activeTitleText);
    dc.DrawText(place, bar.Deflated(2, 0), DT_SINGLELINE | DT_VCENTER | DT_RIGHT, look.activeTitleText);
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
    case ContentPane::HtmlMode: m_content.ApplyDisplayMode(m_content.ToggledMode()); return true;
    default: return CVQView::OnVQProcessor(command, argument);
    }
}

}  // namespace tt::info
