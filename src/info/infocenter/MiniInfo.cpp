/*
 * Rolls the day's broadcasts through a strip, driven by two timers: a fast one moves the text, a
 * slow one reads the list again once a reload is marked. LoadContent replaces the items and marks
 * the new ones, and pushed packets are appended between reads. The current item, the text's
 * position and the stay counter form one state that Roll advances and OnDraw merely reads.
 * Colours, font and timing come from the shared settings at each use, so a changed setting needs
 * no copy here.
 */
#include "info/infocenter/MiniInfo.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/FirstScreen.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "info/infocenter/ContentPane.h"
#include "info/infocenter/Emergencies.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/InfoFiles.h"
#include "info/infocenter/SeeMine.h"
#include "info/infocenter/api/InfoCommands.h"

namespace tt::info {

namespace {

enum Timer : UINT { kReloadTimer = 1001, kRollTimer = 100 };
constexpr int kReloadPeriod = 2000;
/// The strip is the last cell of the status line, whose corner the frame's size grip covers.
constexpr int kGripWidth = 16;

const MonitorLook& Look()
{
    return CVQInfoCenterResource::Instance().Settings().monitor;
}

}  // namespace

int CVQWnd_MiniInfo::OnCreate()
{
    SetTimer(kReloadTimer, kReloadPeriod);
    SetTimer(kRollTimer, kRollTick);
    return CVQWnd::OnCreate();
}

void CVQWnd_MiniInfo::LoadContent()
{
    CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    resource.Settings().monitor.loaded = 1;
    // The callback can run after the strip is gone, so it holds a WndRef and tests it first.
    const auto day = resource.TodaysBroadcasts([monitor = WndRef(this)] {
        if (monitor)
            monitor->LoadContent();
    });
    // Cleared even when no day comes back: the old items then stay, and the timer does not try
    // again until a reload is marked anew.
    m_reload = false;
    if (!day)
        return;
    // The count is -1 before the first load, which therefore marks nothing as new. Later, with 5
    // items before and 7 now, items 5 and 6 are marked; another date marks the whole list.
    const bool newDay = m_previousCount >= 0 && day->date != m_date;
    m_items = day->items;
    const int today = Clock::Today();
    for (int i = 0; i < std::ssize(m_items); ++i) {
        InfoItem& item = m_items[i];
        item.flag3 = (m_previousCount >= 0 && i >= m_previousCount) || newDay ? 1 : 0;
        if (item.Show() == kMarqueeShow && item.date >= today)
            CVQInfoCenterResource::Instance().AddToEmergenciesPack(item);
    }
    // Set after the loop, which compares with the old count.
    m_previousCount = static_cast<int>(m_items.size());
    if (newDay || m_current >= std::ssize(m_items))
        m_current = FirstShown();
    m_date = day->date;
    // The urgent ones come up beside the view the user works in, whose keys stay with it. A window of its own, it
    // follows the main window's first screen rather than holding it back.
    if (std::exchange(m_firstLoad, false) && !CVQInfoCenterResource::Instance().Emergencies().empty()) {
        // The first load that has a day uses up m_firstLoad even without urgent items, so later
        // loads do not bring the view up from here.
        AfterFirstScreen([] {
            if (auto* important = dynamic_cast<CVQView_Emergencies*>(GetVQView(kImportantInfoViewId)))
                important->ShowUnasked();
        });
    }
    Invalidate();
}

void CVQWnd_MiniInfo::AddPacket(const MemInfoPacket& packet)
{
    if (packet.head.kind != 0 && packet.head.kind != 1 && packet.head.kind != -1)
        return;
    // The list holds one day's items, so a packet of another date is not appended; the next check
    // of the reload timer reads the file instead.
    if (packet.head.date != m_date) {
        m_reload = true;
        return;
    }
    InfoItem item = packet.MemInfoMakeToPack();
    item.flag3 = 1;
    m_items.push_back(item);
    // Counting the packet now keeps the next file read from marking the same place in the list as
    // new again.
    m_previousCount = static_cast<int>(m_items.size());
    Invalidate();
}

int CVQWnd_MiniInfo::FirstShown() const
{
    const MonitorLook& look = Look();
    // With 35 items and a count of 10 the roll starts at index 25; with 8 items it starts at 0.
    return look.latestOnly ? std::max(0, static_cast<int>(m_items.size()) - look.latestCount) : 0;
}

int CVQWnd_MiniInfo::RestTicks() const
{
    const bool fresh = m_current < std::ssize(m_items) && m_items[m_current].flag3;
    // The stay is set in seconds and counted in ticks of 20 ms: 5 seconds are 250 ticks.
    return (fresh ? Look().newStay : Look().oldStay) * 1000 / kRollTick;
}

std::string CVQWnd_MiniInfo::CurrentText() const
{
    if (m_current < 0 || m_current >= std::ssize(m_items))
        return {};
    const InfoItem& item = m_items[m_current];
    return Format("%s [%s %02d:%02d]", item.title.view(), item.Category(), item.time / 10000, item.time / 100 % 100);
}

void CVQWnd_MiniInfo::OnTimer(UINT id)
{
    // A marked reload also runs while the strip is hidden, whereas the roll stands still and goes
    // on from the same place.
    if (id == kReloadTimer && m_reload)
        LoadContent();
    else if (id == kRollTimer && IsWindowVisible())
        Roll();
}

void CVQWnd_MiniInfo::NextItem()
{
    if (m_items.empty())
        return;
    // Leaving an item ends its time as a new one. After the last item the roll returns to
    // FirstShown, not to 0, so older items drop out when only the latest are wanted.
    m_items[m_current].flag3 = 0;
    m_current = m_current + 1 < std::ssize(m_items) ? m_current + 1 : FirstShown();
}

int CVQWnd_MiniInfo::HiddenWidth() const
{
    // In a strip 216 wide, 200 are usable. A text of 260 at x = 1 gives 61 still hidden; at x =
    // -60 it gives 0, and the stay begins.
    return m_x + Look().item.Font().TextWidth(CurrentText()) - (GetClientRect().Width() - kGripWidth);
}

bool CVQWnd_MiniInfo::IsMouseOver() const
{
    return GetClientRect().PtInRect(ScreenToClient(GetCursorPos()));
}

void CVQWnd_MiniInfo::OnMouseMove(UINT, CPoint)
{
    // Repaints on entering alone, not on each move within the strip.
    if (!std::exchange(m_hovered, true))
        Invalidate();
}

void CVQWnd_MiniInfo::Roll()
{
    // The item under the mouse is drawn in its own colour; the strip learns of the mouse leaving here.
    if (m_hovered && !IsMouseOver()) {
        m_hovered = false;
        Invalidate();
    }
    if (m_items.empty())
        return;
    const CRect area = GetClientRect();
    const int textHeight = Look().item.Font().Height();
    // The resting height centres the text: (22 - 14) / 2 = 4. The text moves one pixel a tick, so
    // on its way up it meets this value exactly.
    const int rest = (area.Height() - textHeight) / 2;
    if (m_y == rest && m_stay < RestTicks()) {
        // A title too long for the strip moves left until its end shows, and only then begins its stay: however long
        // it is, it is seen whole.
        if (HiddenWidth() > 0) {
            m_x -= std::max(Look().rollStep, 1);
            Invalidate();
        } else {
            ++m_stay;
        }
        return;
    }
    m_stay = 0;
    // The left edge is restored as the stay ends, so the text leaves from its beginning and the
    // next item starts there in both display modes.
    if (m_y == rest)
        m_x = 1;
    if (Look().refreshInPlace) {
        NextItem();
        m_y = rest;
    } else if (m_y <= -textHeight) {
        NextItem();
        m_y = area.Height();
    } else {
        --m_y;
    }
    Invalidate();
}

void CVQWnd_MiniInfo::OnDraw(CDC& dc)
{
    const MonitorLook& look = Look();
    const CRect area = GetClientRect();
    dc.FillSolidRect(area, look.back1);
    if (m_current < std::ssize(m_items)) {
        dc.SelectObject(look.item.Font());
        const COLORREF color = m_hovered ? look.hovered : m_items[m_current].flag3 ? look.colors[3] : look.oldItem;
        dc.TextOut(m_x, m_y, CurrentText(), color);
    }
    if (look.border)
        dc.Draw3dRect(area, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
}

void CVQWnd_MiniInfo::OnLButtonUp(UINT, CPoint)
{
    auto* view = dynamic_cast<CVQView_SeeMine*>(ActiveVQView(kTodayInfoViewId));
    if (view && m_current < std::ssize(m_items))
        view->ShowBroadcast(m_items[m_current]);
}

void CVQWnd_MiniInfo::OnContextMenu(CPoint screenPoint)
{
    CMenu menu;
    menu.Add(HideStrip, "隐藏显示");
    menu.Add(kSettingsCommand, "设置");
    menu.TrackPopupMenu(screenPoint, *this);
}

bool CVQWnd_MiniInfo::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case HideStrip:
        CVQInfoCenterResource::Instance().Settings().monitor.shown = 0;
        ShowWindow(false);
        return true;
    case kSettingsCommand: ActivePropertyPage(); return true;
    default: return CVQWnd::OnVQProcessor(command, argument);
    }
}

bool CVQWnd_MiniInfo::OnSetPropertyInfo(PropertyPages& pages)
{
    // The lower limits matter to the roll: a stay of at least 1 second gives 50 ticks, and a count
    // of at least 10 keeps FirstShown inside a list that is not empty.
    constexpr std::pair<int, int> kStaySeconds{1, 600}, kLatestCount{10, 10000};
    MonitorLook& look = CVQInfoCenterResource::Instance().Settings().monitor;
    pages.title = "资讯监视";
    PropertyPage& page = pages.AddPage(pages.title);
    PropertyGroup& group = page.AddGroup("资讯监视设置");
    group.Heading({"监视状态"});
    group.Row({prop::Number("旧信息停留时间(秒):", &look.oldStay, {kStaySeconds.first, kStaySeconds.second})});
    group.Row({prop::Number("新信息停留时间(秒):", &look.newStay, {kStaySeconds.first, kStaySeconds.second})});
    group.Split({0.25, 0.25, 0.25, 0.25})
        .Row({"背景", prop::Color("背景①", &look.back1), prop::Color("背景②", &look.back2)});
    group.Heading({"项目", "字体名称", "大小", "加粗", "斜体"});
    group.FontRow("翻滚", &look.item);
    group.Split({0.25, 0.25, 0.25, 0.25})
        .Row({"颜色", prop::Color("新信息", &look.colors[3]), prop::Color("旧信息", &look.oldItem),
              prop::Color("选中信息", &look.hovered)});
    group.Options("边框", &look.border, {{"无", 0}, {"有", 1}}, 2);
    group.Options("当日信息滚屏数量", &look.latestOnly, {{"所有", 0}, {"最新", 1}}, 2);
    group.Row({prop::Number("数量:", &look.latestCount, {kLatestCount.first, kLatestCount.second})});
    group.Options("显示方式", &look.refreshInPlace, {{"滚屏", 0}, {"刷新", 1}}, 2);
    return true;
}

void CVQWnd_MiniInfo::OnChangePropertyItemInfo(const PropertyChange&)
{
    // Only the latest items roll: one before them goes on from the first of them.
    m_current = std::max(m_current, FirstShown());
    // The stay begins again, so a changed duration counts in full for the item that shows.
    m_stay = 0;
    Invalidate();
}

}  // namespace tt::info
