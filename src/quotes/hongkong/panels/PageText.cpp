/*
 * Shows the exchange's text pages in one window: page numbers on the left, the lines of the
 * selected page on the right, and a clickable strip with the exchange's address along the bottom.
 * Choosing a number leads to LoadPage, which requests the page and draws what the tables already
 * hold. Answers arrive as notices in OnVQProcessor, which reads the tables again and marks the
 * lines that differ. The timer repeats the page request and lets the marks fade. Both lists share
 * one set of property pages and scroll colours, which the page window owns.
 */
#include "quotes/hongkong/panels/PageText.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hongkong/Windows.h"
#include "quotes/hongkong/panels/PanelTexts.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/HongKongTables.h"

namespace tt::quotes::hongkong {

namespace {

const DeskWindowRows kTemplates{{HKWnd::PageText, "交易所页", RuntimeClassOf<CVQWndHKPageText>()}};

/// Reload notices closer together than this are passed over.
constexpr std::int64_t kReloadInterval = 1000;
/// An index asked for and not come after this long is asked for again: the request may have gone with a link.
constexpr std::int64_t kIndexRetryInterval = 3000;
constexpr int kSplitterWidth = 3;
/// The user's setting that holds the exchange's web address, and its value when there is none.
constexpr std::string_view kSiteSetting = "HKExchangeSite", kDefaultSite = "https://www.hkex.com.hk";
// A COLORREF holds blue, green and red from the high byte down, so this is red.
constexpr COLORREF kLinkHoverColor = 0x0000FF;

/// The lists of the page window use the fixed-width face in which pages are laid out.
void SetPageListDefaults(CVQListCtrl& list)
{
    const FontSetting font{.size = 16, .face = "Fixedsys"};
    list.m_listFont = {font, font, font, font};
    list.m_listSet.rowBack = ListRowBack::Alternating;
}

}  // namespace

// Compares the new page line by line with what is shown. A differing line starts its highlight
// count at 1, and all other lines get 0, so counts from an earlier call are not carried over.
// Without `mark` nothing is highlighted, which suits a switch to another page, where nearly every
// line differs.
std::array<PageLine, kPageLines> PageLines(const VQHQHKPageText_Packet& page,
                                           const std::array<PageLine, kPageLines>& shown, bool mark)
{
    std::array<PageLine, kPageLines> lines;
    for (int i = 0; i < kPageLines; ++i) {
        const FixedText<kPageLineBytes>& text = page.lines[i];
        lines[i] = {.changes = mark && shown[i].text != text ? 1 : 0, .number = i + 1, .text = text};
    }
    return lines;
}

std::string PageTitle(const VQHQHKPageText_Packet& page)
{
    return std::string(Trim(ExchangeText(page.lines[0].view())));
}

// The page numbers

int CVQWndHKPageTextList::OnCreate()
{
    if (CVQSelectList::OnCreate() < 0)
        return -1;
    // Escape pressed in this list raises the page window's command, which OnVQProcessor below
    // passes to the owner.
    RegisterAccelerator(VK_ESCAPE, 0, CVQWndHKPageText::kClose, "关闭");
    SetPageListDefaults(*this);
    SetHeadDef<VQHQHKPageText_Packet>({{DeskText("编号"), 54, &VQHQHKPageText_Packet::page}});
    EnableSort(true);
    SetScroll(ScrollMode::Auto, ScrollMode::Never);
    InitResoruce();
    return 0;
}

// Null when the parent is missing or is not the page window, so callers test the result before
// use.
CVQWndHKPageText* CVQWndHKPageTextList::Owner() const
{
    return dynamic_cast<CVQWndHKPageText*>(GetParent());
}

// Moves the cursor to the first row, in list order, whose decimal number begins with the typed
// text. With rows 5, 120, 12 the input "12" stops at 120. Without a match the cursor stays put.
void CVQWndHKPageTextList::OnChangeInput(const std::string& text)
{
    for (int line = 0; line < GetLineCount(); ++line) {
        if (const auto* page = GetItemData<VQHQHKPageText_Packet>(line);
            page && Format("%d", page->page).starts_with(text)) {
            SetCursorLine(line);
            return;
        }
    }
}

void CVQWndHKPageTextList::OnChangedSelectItem(int line)
{
    CVQSelectList::OnChangedSelectItem(line);
    if (CVQWndHKPageText* owner = Owner())
        owner->LoadPage(false);
}

// Closing concerns the whole page window, so the owner handles it and its result is returned.
// Without an owner the command goes to the base class like any other.
bool CVQWndHKPageTextList::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command == CVQWndHKPageText::kClose) {
        if (CVQWndHKPageText* owner = Owner())
            return owner->OnVQProcessor(command, argument);
    }
    return CVQSelectList::OnVQProcessor(command, argument);
}

// The owner's pages also hold this list's fonts and colours, so both windows offer the same ones.
bool CVQWndHKPageTextList::OnSetPropertyInfo(PropertyPages& pages)
{
    CVQWndHKPageText* owner = Owner();
    return owner && owner->OnSetPropertyInfo(pages);
}

void CVQWndHKPageTextList::OnChangePropertyItemInfo(const PropertyChange& change)
{
    if (CVQWndHKPageText* owner = Owner())
        owner->OnChangePropertyItemInfo(change);
}

// The page window

int CVQWndHKPageText::OnCreate()
{
    if (CVQSelectList::OnCreate() < 0)
        return -1;
    SetPageListDefaults(*this);
    m_listSet.rowSpacing = 1;
    RegisterAccelerator(VK_ESCAPE, 0, kClose, "关闭");
    RegisterAccelerator(VK_SPACE, 0, kMenu, "菜单");
    SetHeadDef<PageLine>({
        {DeskText("行"), 30, &PageLine::number},
        {DeskText("文本"), 646, [](const PageLine& line) { return ExchangeText(line.text.view()); }},
    });
    // Rows must stay in page order: besides keeping the layout, OnGetRecordItemInfo uses the
    // record number as an index into m_lines.
    EnableSort(false);
    // The page's first line heads it.
    SetListStyle(ListStyle::Head | ListStyle::Title);
    SetScroll(ScrollMode::Auto, ScrollMode::Auto);
    m_pages.Create("页码", this);
    m_pages.ShowWindow();

    // Numbers 1 to 4 belong to this window and 11 to 13 to the page number list. The scroll
    // colours are registered once because ApplyLook gives them to both lists.
    RegisterSaveData(1, m_listFont, SaveClass::Font);
    RegisterSaveData(2, m_listColor, SaveClass::Color);
    RegisterSaveData(3, m_listSet, SaveClass::Setting);
    RegisterSaveData(4, m_scrollColors, SaveClass::Setting);
    RegisterSaveData(11, m_pages.m_listFont, SaveClass::Font);
    RegisterSaveData(12, m_pages.m_listColor, SaveClass::Color);
    RegisterSaveData(13, m_pages.m_listSet, SaveClass::Setting);
    // Reading follows the defaults and the registrations, so that saved values can replace the
    // defaults. ApplyLook must come afterwards, or the lists would keep resources built from the
    // old values.
    ReadRegistSaveDataFromFrame();
    ApplyLook();
    // Shows an index that the tables already hold. It sends no request; LoadPage does that once
    // the window is visible.
    ReloadIndex();
    return 0;
}

void CVQWndHKPageText::OnDestroy()
{
    // The requests name this window as their receiver, so they are given up before the base class
    // tears it down.
    ReleaseRequests();
    CVQSelectList::OnDestroy();
}

void CVQWndHKPageText::ApplyLook()
{
    // The casts give both pointers one type, which the braced list needs for its element type to
    // be deduced.
    for (CVQListCtrl* list : {static_cast<CVQListCtrl*>(this), static_cast<CVQListCtrl*>(&m_pages)}) {
        list->SetVQScrollColorSet(m_scrollColors);
        list->InitResoruce();
    }
}

void CVQWndHKPageText::OnSize(CSize size)
{
    CVQSelectList::OnSize(size);
    PlacePageList();
}

// A hidden window holds no requests. When it is shown again, LoadPage asks for whatever has none.
void CVQWndHKPageText::OnShowWindow(bool shown)
{
    if (shown)
        LoadPage(false);
    else
        ReleaseRequests();
}

// The number list covers the area left of the splitter and ends above the link strip. It has to be
// placed again whenever the window size or m_splitter changes.
void CVQWndHKPageText::PlacePageList()
{
    const CRect client = GetClientRect();
    m_pages.MoveWindow({client.left, client.top, client.left + m_splitter, client.bottom - kLinkStripHeight});
}

void CVQWndHKPageText::LoadPage(bool mark)
{
    if (m_indexRequest == kNoRequest && IsWindowVisible())
        AskIndex();
    const VQHQHKPageText_Packet* selected = m_pages.SelectedPage();
    if (!selected)
        return;
    const int page = selected->page;
    // A new request goes out only for another page or when none is held. Notices also lead here
    // through LoadPage(true), so without this test each answer would trigger the next request at
    // once, bypassing the timer's interval.
    if (m_pageRequest == kNoRequest || page != m_requestedPage) {
        m_requestedPage = page;
        // Holds the timer back from repeating the request until this page's answer is complete.
        m_pageAnswered = false;
        m_lastPageAsk = Clock::Ticks();
        m_pageRequest = RequestHKPageText(GetSafeHwnd(), m_pageRequest, page);
    }
    // The list holds the page as the index brought it; the service has its latest lines.
    ShowPage(GetHKPageText(page).value_or(*selected), mark);
}

void CVQWndHKPageText::ShowPage(const VQHQHKPageText_Packet& page, bool mark)
{
    // PageLines builds a separate array, so the comparison with the old lines is finished before
    // they are overwritten.
    m_lines = PageLines(page, m_lines, mark);
    SetListTitle(PageTitle(page));
    SetListDataPointer(m_lines);
    Invalidate();
}

void CVQWndHKPageText::ReloadIndex()
{
    std::vector<VQHQHKPageText_Packet> pages = GetHKPageTextIndex();
    // An empty table leaves the present list and its cursor alone.
    if (pages.empty())
        return;
    const VQHQHKPageText_Packet* selected = m_pages.SelectedPage();
    const int cursorPage = selected ? selected->page : -1;
    m_pages.SetListData(std::move(pages));
    // The page under the cursor stays there; the first index shows its first page.
    if (cursorPage < 0) {
        m_pages.SetCursorLine(0);
        return;
    }
    for (int line = 0; line < m_pages.GetLineCount(); ++line)
        if (const auto* page = m_pages.GetItemData<VQHQHKPageText_Packet>(line); page && page->page == cursorPage)
            m_pages.SetCursorLine(line, false);
}

void CVQWndHKPageText::AskIndex()
{
    // TimerReflash measures its retry interval from here, whichever path asked.
    m_lastIndexAsk = Clock::Ticks();
    m_indexRequest = RequestHKPageTextIndex(GetSafeHwnd(), m_indexRequest);
}

void CVQWndHKPageText::ReleaseRequests()
{
    ReleaseRequest(m_indexRequest);
    ReleaseRequest(m_pageRequest);
}

void CVQWndHKPageText::TimerReflash()
{
    // An answer brings the lines changed since the last one: the page shown is asked again once a second.
    if (const std::int64_t now = Clock::Ticks();
        m_pageAnswered && now - m_lastPageAsk >= kReloadInterval && IsWindowVisible()) {
        m_pageAnswered = false;
        m_lastPageAsk = now;
        m_pageRequest = RequestHKPageText(GetSafeHwnd(), m_pageRequest, m_requestedPage);
    }
    // The retry applies only while the list is empty; once an index has come, new ones are asked
    // for by LoadPage or a reload notice.
    if (m_pages.GetLineCount() == 0 && IsWindowVisible() && Clock::Ticks() - m_lastIndexAsk >= kIndexRetryInterval)
        AskIndex();
    bool aged = false;
    for (PageLine& line : m_lines) {
        if (line.changes > 0) {
            // The count runs from 1 to kHighlightRefreshes and then drops to 0, so a changed line
            // loses its highlight on that many timer calls after the change.
            line.changes = line.changes < PageLine::kHighlightRefreshes ? line.changes + 1 : 0;
            aged = true;
        }
    }
    if (aged)
        Invalidate();
}

bool CVQWndHKPageText::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case DATA_NOTIFY_RELOAD:
        // The first notice passes because m_lastReload is still unset. After one accepted at 0, a
        // notice at 600 is dropped and one at 1100 accepted. Notices to a hidden window do not
        // move the time.
        if (const std::int64_t now = Clock::Ticks();
            (!m_lastReload || now - *m_lastReload > kReloadInterval) && IsWindowVisible()) {
            m_lastReload = now;
            AskIndex();
        }
        return true;
    case FEED_NOTICE_PARTIAL:
    case FEED_NOTICE_DONE: {
        const AnswerNotice* notice = AnswerNotice::From(argument);
        // Only the index request is told apart by its number; other notices count as the page's.
        // Partial answers refresh the lines too, but only a finished one allows the timer to ask
        // again.
        if (notice && notice->request == m_indexRequest) {
            ReloadIndex();
        } else {
            LoadPage(true);
            if (command == FEED_NOTICE_DONE)
                m_pageAnswered = true;
        }
        return true;
    }
    case FEED_NOTICE_CLOSED: ReleaseRequests(); return true;
    case kCopy: CopyDataToClipboard(0, GetLineCount()); return true;
    case kProperties: ActivePropertyPage(1); return true;
    case kMenu: return true;
    case kClose:
        // The parent view may handle the closing itself; this window is hidden only if it does
        // not.
        if (CVQView* view = GetParentView(); view && view->OnVQProcessor(kClose, argument))
            return true;
        HideVQView(*this);
        return true;
    default: return CVQSelectList::OnVQProcessor(command, argument);
    }
}

void CVQWndHKPageText::OnGetRecordItemInfo(const VQLISTCTRL_HEAD&, int record, ListCell& cell)
{
    // Leaving the cell untouched keeps the list's usual row colours.
    if (record < 0 || record >= kPageLines || m_lines[record].changes <= 0)
        return;
    cell.textColor = m_listColor.selection.text;
    cell.back1 = m_listColor.selection.back1;
    cell.back2 = m_listColor.selection.back2;
}

// Used for hit testing in client coordinates. OnGetListRectPos draws the strip with the same
// height, and the two must agree.
CRect CVQWndHKPageText::LinkStrip() const
{
    const CRect client = GetClientRect();
    return {client.left, client.bottom - kLinkStripHeight, client.right, client.bottom};
}

std::string CVQWndHKPageText::LinkAddress() const
{
    // Read anew for each drawing and click, so a changed setting needs no reload here.
    return GetPrivateProfileString_UserDef(kSiteSetting, kDefaultSite);
}

// Draws the splitter and the link strip, then shrinks `rect` to what is left for the page's lines.
// With rect.left 0 and m_splitter 100 the splitter takes x 100 to 102 and the rows start at 103.
void CVQWndHKPageText::OnGetListRectPos(CDC& dc, CRect& rect)
{
    const FrameColors frame = GetFrameColor();
    const int x = rect.left + m_splitter;
    dc.Line({x, rect.top}, {x, rect.bottom}, CPen{frame.gradientBottom});
    dc.Line({x + 1, rect.top}, {x + 1, rect.bottom}, CPen{frame.face});
    dc.Line({x + 2, rect.top}, {x + 2, rect.bottom}, CPen{frame.gradientBottom});

    const CRect strip{rect.left, rect.bottom - kLinkStripHeight, rect.right, rect.bottom};
    CVQDraw::draw_GradientFillNS(dc, strip, frame.gradientBottom, frame.gradientTop);
    CDC label = dc;
    label.SelectObject(CFont(16, FontStyle::Regular, "Fixedsys"));
    label.TextOut(strip.left + 8, strip.top + 4, DeskText("香港联合交易所网站: ") + LinkAddress(),
                  m_hover ? kLinkHoverColor : frame.text);
    // The number list is a window of its own that paints itself on screen, so a printout has to
    // include it explicitly.
    if (IsVQPrinting())
        m_pages.Print(dc, {0, 0});
    rect.bottom = strip.top;
    rect.left += m_splitter + kSplitterWidth;
}

void CVQWndHKPageText::OnSetListHeadColumeWidth(int column, int width)
{
    CVQSelectList::OnSetListHeadColumeWidth(column, width);
    SetDocumentModify();
}

bool CVQWndHKPageText::OnSplitter(CPoint point) const
{
    // Both ends count: a splitter at 100 is caught from 100 to 103. The link strip is left out, so
    // a click there reaches the link.
    return point.x >= m_splitter && point.x <= m_splitter + kSplitterWidth && point.y < LinkStrip().top;
}

void CVQWndHKPageText::SetHover(bool hover)
{
    // std::exchange stores the new state and returns the old one, so a repaint happens only on
    // entering or leaving the strip, not on each mouse move.
    if (std::exchange(m_hover, hover) != hover)
        Invalidate();
}

void CVQWndHKPageText::OnMouseMove(UINT flags, CPoint point)
{
    if (OnSplitter(point))
        SetVQCursor(Cursor::SplitColumns);
    SetHover(point.y >= LinkStrip().top);
    CVQSelectList::OnMouseMove(flags, point);
}

void CVQWndHKPageText::OnLButtonDown(UINT flags, CPoint point)
{
    if (!OnSplitter(point)) {
        CVQSelectList::OnLButtonDown(flags, point);
        return;
    }
    SetVQCursor(Cursor::SplitColumns);
    TrackDrag([this](CPoint moved) {
        // The inner max keeps the upper bound from falling below 0, since std::clamp requires
        // ordered bounds. A width of 400 allows 0 to 397; a width of 2 allows only 0.
        m_splitter = std::clamp(moved.x, 0, std::max(0, GetClientRect().Width() - kSplitterWidth));
        PlacePageList();
        RedrawWindow();
    });
}

void CVQWndHKPageText::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_hover && point.y >= LinkStrip().top) {
        // Clearing the hover restores the link's colour before the browser starts. The next click
        // opens the link only after a mouse move over the strip has set it again.
        SetHover(false);
        RunIE(LinkAddress());
    }
    CVQSelectList::OnLButtonUp(flags, point);
}

bool CVQWndHKPageText::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = DeskText("港股PageText");
    PropertyGroup& lines = pages.AddPage("文本列表").AddGroup("Page Text View");
    lines.ListRows(&m_listFont, &m_listColor, &m_listSet);
    // A changed line is drawn in the colours of a selected row.
    lines.ColorRow("变化颜色", &m_listColor.selection);
    pages.AddPage("页号").AddGroup().ListRows(&m_pages.m_listFont, &m_pages.m_listColor, &m_pages.m_listSet);
    pages.AddPage("滚动条").AddGroup().ScrollBarRows(&m_scrollColors);
    return true;
}

// Whichever property changed, both lists are set up and repainted, because the pages edit the
// settings of both.
void CVQWndHKPageText::OnChangePropertyItemInfo(const PropertyChange&)
{
    ApplyLook();
    Invalidate();
    m_pages.Invalidate();
    SetDocumentModify();
}

}  // namespace tt::quotes::hongkong
