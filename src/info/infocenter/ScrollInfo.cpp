/*
 * Draws news headlines that creep upwards in a window, and keeps them fresh from a local title
 * file. The first visible scroll tick starts a Reload, which reads the file on a worker and posts
 * the list back to TakeItems. TakeItems swaps the list in and, if asked, requests the file; the
 * notice of its arrival makes OnVQProcessor read once more. Scroll moves m_first and m_top, from
 * which OnDraw places the lines. The number in m_read ties an answer to the latest Reload.
 */
#include "info/infocenter/ScrollInfo.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/InfoFiles.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Markets.h"

namespace tt::info {

namespace {

enum Timer : UINT { kScrollTimer = 100, kReloadTimer = 1000 };
constexpr int kScrollPeriod = 50, kReloadPeriod = 5 * 60 * 1000;
constexpr int kTextLeft = 2;

// OnCreate registers the settings under these numbers, 1 to 6, so a value inserted in the middle
// would renumber those after it.
enum SaveId : int { kBack1 = 1, kBack2, kText, kFont, kDirection, kDwell };

std::string LineText(const InfoItem& item)
{
    // Date 20240315 and time 93005 give "03/15 09:30".
    return Format("%s [%s %02d/%02d %02d:%02d]", item.title.view(), item.Category(), item.date / 100 % 100,
                  item.date % 100, item.time / 10000, item.time / 100 % 100);
}

}  // namespace

int CVQView_ScrollInfo::OnCreate()
{
    if (CVQWnd::OnCreate() != 0)
        return -1;
    RegisterSaveData(kBack1, m_look.back1);
    RegisterSaveData(kBack2, m_look.back2);
    RegisterSaveData(kText, m_look.text);
    RegisterSaveData(kFont, m_look.font);
    RegisterSaveData(kDirection, m_look.direction);
    RegisterSaveData(kDwell, m_look.dwell);
    // Comes after the registrations, which tell it which fields to fill.
    ReadRegistSaveData();
    SetTimer(kReloadTimer, kReloadPeriod);
    SetTimer(kScrollTimer, kScrollPeriod);
    return 0;
}

CVQView_ScrollInfo::~CVQView_ScrollInfo()
{
    // The request names this window as receiver of its notices, so it ends with it.
    quotes::ReleaseRequest(m_request);
}

void CVQView_ScrollInfo::Reload(bool request, bool remove)
{
    if (remove)
        m_items.clear();
    // A read still awaited is replaced by this one, so what it was asked to do carries over;
    // otherwise a plain reload would swallow an earlier request or deletion.
    const bool waiting = m_read != 0;
    m_requestAsked = request || (waiting && m_requestAsked);
    m_removeAsked = remove || (waiting && m_removeAsked);
    static std::uint64_t reads = 0;
    // Counting starts at 1, which leaves 0 to mean that no read is awaited.
    m_read = ++reads;
    if (!m_reader)
        m_reader = std::make_unique<ReadBehind>();
    // The newest come first: the list ends at the first headline of an older day.
    m_reader->Run([view = WndRef(this), number = m_read, remove = m_removeAsked,
                   oldest = SubtractDays(Clock::Today(), kShownDays)] {
        auto items = std::make_shared<std::vector<InfoItem>>();
        const auto file = ResolveNewsPath(kHeadlineFile);
        if (file && remove)
            (void)RemoveFile(*file);
        else if (file)
            *items = LoadInfoItems('N', *file, kHeadlineFile, {}, TimeOrder::Descending);
        // Relies on the descending order: everything from the first older item on is erased. An
        // item dated exactly kShownDays ago stays.
        const auto old = std::ranges::find_if(*items, [oldest](const InfoItem& item) { return item.date < oldest; });
        items->erase(old, items->end());
        for (InfoItem& item : *items) {
            item.kind = kTextDocument;
            item.group = 2;
            item.title = CutText(item.title.view(), 63);
        }
        PostToUiThread([view, number, items] {
            // Drops the answer when the window is gone or a later Reload has taken a new number.
            if (view && view->m_read == number)
                view->TakeItems(std::move(*items));
        });
    });
}

void CVQView_ScrollInfo::TakeItems(std::vector<InfoItem> items)
{
    m_read = 0;
    m_items = std::move(items);
    // The scroll keeps its place unless the new list is too short for it.
    if (m_first >= static_cast<int>(m_items.size()))
        m_first = 0;
    // Once the file is in memory: the request looks it up and reads it where it is made.
    const bool ask = m_requestAsked || m_removeAsked;
    m_requestAsked = m_removeAsked = false;
    if (ask && !CVQInfoCenterResource::Instance().IsSharedDataMode())
        m_request = quotes::RequestTitleFile(GetSafeHwnd(), m_request, kHeadlineFile);
    Invalidate();
}

int CVQView_ScrollInfo::LineHeight() const
{
    return m_look.font.Font().Height() + m_look.gap;
}

bool CVQView_ScrollInfo::Dwells(int lineHeight) const
{
    // A line rests when it has reached the top, and the first one also where it starts.
    return (m_top > -lineHeight && m_top <= m_look.step - lineHeight) || (m_first == 0 && m_top == 1);
}

void CVQView_ScrollInfo::Scroll()
{
    if (m_firstLoad) {
        m_firstLoad = false;
        Reload(true, false);
        m_top = GetClientRect().Height();
    }
    const int lineHeight = LineHeight();
    // With a dwell of 20, 19 ticks return here and the 20th moves on.
    if (Dwells(lineHeight) && ++m_rested < m_look.dwell)
        return;
    m_rested = 0;
    m_top -= m_look.step;
    // With height 16 and step 1, m_top -17 puts the next line at -1; it becomes the first with
    // m_top -1, so nothing jumps. Past the last line, or with an empty list, the scroll starts
    // again from the bottom edge.
    if (m_top < -lineHeight) {
        ++m_first;
        m_top = -m_look.step;
        if (m_first >= static_cast<int>(m_items.size())) {
            m_first = 0;
            m_top = GetClientRect().Height();
        }
    }
    Invalidate();
}

void CVQView_ScrollInfo::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    if (m_look.direction == 1)
        CVQDraw::draw_GradientFillNS(dc, client, m_look.back1, m_look.back2);
    else
        CVQDraw::draw_GradientFillWE(dc, client, m_look.back1, m_look.back2);
    CDC lines = dc.Clipped(client);
    lines.SelectObject(m_look.font.Font());
    lines.SetTextColor(m_look.text);
    const int lineHeight = LineHeight();
    // Two extra lines cover those cut at top and bottom: height 100 and line height 16 give 8, at
    // -15 to 97 when m_top is -15. A negative gap can shrink the line height, hence the divisor of
    // at least 1.
    const int count = client.Height() / std::max(1, lineHeight) + 2;
    for (int line = 0, y = m_top; line < count; ++line, y += lineHeight) {
        const std::size_t index = static_cast<std::size_t>(m_first + line);
        if (index < m_items.size())
            lines.TextOut(kTextLeft, y, LineText(m_items[index]));
    }
    dc.Draw3dRect(client, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT);
}

void CVQView_ScrollInfo::OnTimer(UINT id)
{
    // A hidden ticker neither scrolls nor reloads, so its first read waits until it is seen.
    if (!IsWindowVisible())
        return;
    if (id == kScrollTimer && !m_scrolling) {
        m_scrolling = true;
        Scroll();
        m_scrolling = false;
    } else if (id == kReloadTimer) {
        Reload(true, false);
    }
}

void CVQView_ScrollInfo::OnRButtonDown(UINT, CPoint point)
{
    CMenu menu;
    menu.Add(Properties, "属性(&R)");
    if (quotes::CanRefresh()) {
        menu.AddSeparator();
        menu.Add(RefreshData, "刷新数据(&F)");
    }
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

bool CVQView_ScrollInfo::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case Properties: ActivePropertyPage(); return true;
    case RefreshData: Reload(true, true); return true;
    case quotes::FEED_NOTICE_DONE:
        if (const auto* notice = quotes::AnswerNotice::From(argument); notice && notice->complete) {
            // Asks for nothing itself, or each arrival would request the file again.
            Reload(false, false);
            quotes::ReleaseRequest(m_request);
        }
        return true;
    default: return CVQWnd::OnVQProcessor(command, argument);
    }
}

bool CVQView_ScrollInfo::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = "滚动信息";
    PropertyGroup& group = pages.AddPage(pages.title).AddGroup("浏览");
    // The rows point into m_look, so an edit lands there directly and the next tick or drawing
    // uses it.
    group.Split({0.3, 0.2, 0.2, 0.1, 0.2})
        .Row({"信息", prop::Color("前景", &m_look.text), prop::Color("背景①", &m_look.back1),
              prop::Color("背景②", &m_look.back2)});
    group.Options("背景方式", &m_look.direction, {{"左右", 0}, {"上下", 1}}, 2);
    group.FontHeading();
    group.FontRow("正文", &m_look.font);
    group.Row({prop::Number("行间距:", &m_look.gap, {-4, 10}).Tip("每行之间的间隔(-4/10)")});
    group.Row({prop::Number("停留时间:", &m_look.dwell, {1, 200}).Tip("每行停留时间(0到200之间, 基数为50ms)")});
    group.Row({prop::Number("每次上移点数:", &m_look.step, {1, 10}).Tip("每次向上移的点数(1到10之间)")});
    return true;
}

void CVQView_ScrollInfo::OnChangePropertyItemInfo(const PropertyChange&)
{
    SetDocumentModify();
    Invalidate();
}

}  // namespace tt::info
