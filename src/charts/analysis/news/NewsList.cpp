// The news column list and the text of its selected item.

#include "charts/analysis/news/NewsList.h"

#include "base/Calendar.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "charts/analysis/Language.h"
#include "frameworkapi/controls/ListCtrl.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/MiniDockCtrl.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Markets.h"

namespace tt::charts {
namespace {

using Record = VQNEWSINDEX_RECORD;

/// The lines of a text as they fit a width, breaking between characters.
/// The colours of the docking area that holds the news windows.
void AddDockRows(PropertyGroup& group, CVQMiniDockCtrl& dock)
{
    group.TabRows(&dock.m_tabColor);
    group.Row({Tr("窗口"), prop::Color(Tr("背景"), &dock.m_frameColor.background),
               prop::Color(Tr("分隔线"), &dock.m_frameColor.splitter)});
}

// Adds up the widths of single characters: with a width of 100 and characters of 16 pixels, six
// fit, as a seventh would reach 112. Empty paragraphs are kept, so blank lines in the text stay
// visible.
std::vector<std::string> WrapText(std::string_view text, const CFont& font, int width)
{
    std::vector<std::string> lines;
    for (std::string_view paragraph : Split(text, "\n", EmptyPieces::Keep)) {
        // Lines may end in CR LF; the split at LF leaves the CR, which must not be measured or
        // drawn.
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.remove_suffix(1);
        std::string line;
        int used = 0;
        for (const std::string_view character : Characters(paragraph)) {
            const int advance = font.TextWidth(character);
            // A character wider than the whole width still goes on a line of its own; without the
            // test for an empty line, a blank one would be added before it.
            if (used + advance > width && !line.empty()) {
                lines.push_back(std::exchange(line, {}));
                used = 0;
            }
            line += character;
            used += advance;
        }
        // Runs for an empty paragraph too, which is what makes the blank line.
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

// The text

CVQWndNewsText::CVQWndNewsText() = default;

// The fields have to be registered before the saved data is read into them, and the spacing is
// clamped after that, since a stored value may lie outside 0 to 20.
int CVQWndNewsText::OnCreate()
{
    RegisterSaveData(1, m_look.text, SaveClass::Font);
    RegisterSaveData(2, m_look.textColor, SaveClass::Color);
    RegisterSaveData(3, m_look.back, SaveClass::Color);
    RegisterSaveData(4, m_look.spacing, SaveClass::Setting);
    RegisterSaveData(5, m_look.head, SaveClass::Font);
    RegisterSaveData(6, m_look.normal, SaveClass::Color);
    RegisterSaveData(7, m_look.active, SaveClass::Color);
    ReadRegistSaveDataFromFrame();
    m_look.spacing = std::clamp(m_look.spacing, 0, 20);
    m_scroll.Create(this);
    m_scroll.onScroll = [this](ScrollCode, int position) { ScrollTo(position); };
    return 0;
}

void CVQWndNewsText::OnDestroy()
{
    // The request was made with this window's handle, so it must not outlive the window.
    quotes::ReleaseRequest(m_request);
}

// Shows what is stored and asks the server for a newer text when needed. Null empties the window.
// Calling it again for the same item, as the list does after a notice, rereads the file but sends
// no second request while m_request is held.
void CVQWndNewsText::ShowNewsRecord(const Record* record)
{
    m_noNews = record == nullptr;
    // Kept as a copy, because the list replaces its records when the index is loaded again.
    m_record = record ? *record : Record{};
    m_firstLine = 0;
    if (record) {
        const std::string server = NewsTextServerPath(m_record.file.view());
        // The local path serves here as a check of the name alone; a name it refuses is not
        // requested.
        if (NewsTextPath(DataRoot(), m_record.file.view()) &&
            (server != m_requested || m_request == quotes::kNoRequest)) {
            m_requested = server;
            // Reset with the new request, so that an answer for the previous item does not count
            // for this one.
            m_answered = false;
            m_request = quotes::RequestFileIfNewer(GetSafeHwnd(), m_request, server);
        }
    }
    // Without a connection what is stored is all there is.
    ReadText(m_answered || m_request == quotes::kNoRequest);
    Invalidate();
}

// The text is emptied first, so a file that is refused, out of date or unreadable leaves a blank
// window instead of the previous item.
void CVQWndNewsText::ReadText(bool answered)
{
    m_text.clear();
    // A name that would lead out of the news folder is neither read nor fetched. A text that the index has renewed
    // since it was stored waits for the server, which keeps it when it has none newer.
    if (const auto path = m_noNews ? std::nullopt : NewsTextPath(DataRoot(), m_record.file.view());
        path && (answered || MatchesNewsRecord(*path, m_record)))
        if (const auto bytes = ReadFile(*path))
            m_text.assign(TextOf(*bytes));
    // Wraps the new text and sets the scroll bar, though the size itself has not changed.
    OnSize(GetClientRect().Size());
}

void CVQWndNewsText::SetActiveHead(bool active)
{
    m_active = active;
    // The heading is repainted where OnDraw last placed it.
    InvalidateRect(m_headRect);
}

// Takes the heading's height from the last OnDraw: 420 pixels less a heading of 20, at 20 a line,
// make 20 lines. The result is at least 1, so paging still moves in a tiny window, and the inner
// max prevents a division by zero.
int CVQWndNewsText::LinesPerPage() const
{
    const int height = m_look.text.Font().Height() + m_look.spacing;
    return std::max(1, (GetClientRect().Height() - m_headRect.Height()) / std::max(1, height));
}

// Also called by ReadText and ApplyLook to wrap the text again when it or its font changes.
void CVQWndNewsText::OnSize(CSize size)
{
    const int bar = m_scroll.GetThickness();
    // Room for the scroll bar is taken off even while it is hidden, so its appearing does not
    // change the line breaks. The 12 covers the left margin of 6 that OnDraw uses and as much on
    // the right: 400 pixels with a bar of 16 leave 372.
    m_lines = WrapText(m_text, m_look.text.Font(), std::max(20, size.cx - bar - 12));
    const int page = LinesPerPage();
    const bool scrolls = std::ssize(m_lines) > page;
    m_scroll.MoveWindow({size.cx - bar, 0, size.cx, size.cy});
    m_scroll.ShowWindow(scrolls);
    m_scroll.SetScrollInfo(static_cast<int>(m_lines.size()), page, m_firstLine);
}

// Callers may pass a line beyond either end. With 50 lines and a page of 20 the last first line is
// 30; a text shorter than a page stays at 0.
void CVQWndNewsText::ScrollTo(int line)
{
    m_firstLine = std::clamp(line, 0, std::max(0, static_cast<int>(m_lines.size()) - LinesPerPage()));
    // Hands the clamped position back, so the bar agrees with what is drawn.
    m_scroll.SetScrollInfo(static_cast<int>(m_lines.size()), LinesPerPage(), m_firstLine);
    Invalidate();
}

bool CVQWndNewsText::OnMouseWheel(UINT, int delta, CPoint)
{
    // Three lines a notch; turning the wheel away from the user gives a positive delta and moves
    // up, so 240 goes back 6 lines.
    ScrollTo(m_firstLine - delta / WHEEL_DELTA * 3);
    return true;
}

void CVQWndNewsText::OnDraw(CDC& dc)
{
    CRect rect = GetClientRect();
    dc.FillSolidRect(rect, m_look.back);
    // With no news there is no heading, and LinesPerPage must not go on subtracting the old one.
    m_headRect = {};
    if (m_noNews)
        return;
    const CFont head = m_look.head.Font();
    const TextColors& colors = m_active ? m_look.active : m_look.normal;
    // Cuts the heading off the top of rect, so that what remains below is the area for the text.
    m_headRect = rect.CutTop(head.Height() + 4);
    CVQDraw::draw_GradientFillWE(dc, m_headRect, colors.back1, colors.back2);
    CDC title = dc;
    title.SelectObject(head);
    title.TextOut(m_headRect.left + 4, m_headRect.top + 2, m_record.title, colors.text);

    // Clipped, so a last line that fits in part cannot run out of the text area.
    CDC text = dc.Clipped(rect);
    text.SelectObject(m_look.text.Font());
    const int height = text.TextHeight() + m_look.spacing;
    int y = rect.top + m_look.spacing;
    for (int line = m_firstLine; line < std::ssize(m_lines) && y < rect.bottom; ++line, y += height)
        text.TextOut(rect.left + 6, y, m_lines[line], m_look.textColor);
}

void CVQWndNewsText::AddPropertyPage(PropertyPages& pages)
{
    PropertyGroup& look = pages.AddPage(Tr("新闻文本")).AddGroup();
    look.Heading({Tr("文本")});
    look.FontRow(Tr("标题"), &m_look.head);
    look.FontRow(Tr("文本"), &m_look.text);
    look.ColorRow(Tr("标题颜色"), &m_look.normal);
    look.ColorRow(Tr("激活标题"), &m_look.active);
    look.Row({Tr("文本颜色"), prop::Color(Tr("前景"), &m_look.textColor), prop::Color(Tr("背景"), &m_look.back)});
    // The same limits as the clamps in OnCreate and ApplyLook.
    look.Row({prop::Number(Tr("行间距:"), &m_look.spacing, {0, 20}).Tip(Tr("行与行之间的距离(0到20之间)"))});
    if (CVQMiniDockCtrl* dock = GetMiniDockCtrl())
        AddDockRows(pages.pages.back().AddGroup(Tr("其他")), *dock);
}

// Follows a change on the property pages: a new font alters the character widths, so the text is
// wrapped again before it is redrawn.
void CVQWndNewsText::ApplyLook()
{
    m_look.spacing = std::clamp(m_look.spacing, 0, 20);
    OnSize(GetClientRect().Size());
    Invalidate();
}

// The scrolling commands also arrive through the list, which passes its commands on while the text
// is active.
bool CVQWndNewsText::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case quotes::FEED_NOTICE_DONE:
        m_answered = true;
        // Once the server has answered, the stored file is the newest to be had and is read even
        // if it does not match its record.
        ReadText(true);
        Invalidate();
        return true;
    case ListCommand::LineUp: ScrollTo(m_firstLine - 1); return true;
    case ListCommand::LineDown: ScrollTo(m_firstLine + 1); return true;
    case ListCommand::PageUp: ScrollTo(m_firstLine - LinesPerPage()); return true;
    case ListCommand::PageDown: ScrollTo(m_firstLine + LinesPerPage()); return true;
    }
    return CVQWnd::OnVQProcessor(command, argument);
}

// The list

int CVQWndNewsList::OnCreate()
{
    if (CVQSelectList::OnCreate() < 0)
        return -1;
    RegisterAccelerator(VK_RETURN, 0, SwitchFocus, Tr("文本和标题相互切换", TextGroup::HotKeys));
    RegisterSaveData(3, m_widths, SaveClass::Setting);
    RegisterSaveData(4, m_hidden, SaveClass::Setting);
    RegisterSaveData(5, m_set);
    RegisterSaveData(7, m_listFont, SaveClass::Font);
    RegisterSaveData(8, m_listColor, SaveClass::Color);
    RegisterSaveData(9, m_listSet, SaveClass::Setting);
    ReadRegistSaveDataFromFrame();
    // The saved set goes into file paths and must be in range before LoadNewsIndex uses it.
    if (m_set < 0 || m_set >= kSets)
        m_set = 0;
    SetListStyle(ListStyle::Head | ListStyle::Title);
    SetListItemOrder(true, m_widths[0]);
    SetHeadDef<Record>({
        {Tr("时间"), 96,
         [](const Record& record) {
             return Format("%s %02d:%02d", DateText(record.date, '-'), HourOf(record.time), MinuteOf(record.time));
         }},
        {Tr("大小"), 36, &Record::size},
        {Tr("文件"), 198, [](const Record& record) { return record.file.view(); }},
        {Tr("分类"), 78, [](const Record& record) { return record.codes.view(); }},
        {Tr("标题"), 414, [](const Record& record) { return record.title.view(); }},
    });
    BindHeadWidths(m_widths, m_hidden);
    EnableSort(true);
    InitResoruce();
    LoadNewsIndex();
    return 0;
}

void CVQWndNewsList::OnDestroy()
{
    // Releases the index request; the text window holds one of its own and releases that itself.
    quotes::ReleaseRequest(m_request);
    CVQSelectList::OnDestroy();
}

// List and text share one set of pages: the text adds its page here when it is attached.
bool CVQWndNewsList::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = Tr("新闻标题");
    PropertyPage& titles = pages.AddPage(Tr("新闻标题"));
    titles.AddGroup(Tr("列表")).ListRows(&m_listFont, &m_listColor, &m_listSet);
    if (CVQMiniDockCtrl* dock = GetMiniDockCtrl())
        AddDockRows(titles.AddGroup(Tr("其他")), *dock);
    if (CVQWndNewsText* text = m_textWnd)
        text->AddPropertyPage(pages);
    return true;
}

// The change may concern either window, so both take over their looks again.
void CVQWndNewsList::OnChangePropertyItemInfo(const PropertyChange&)
{
    InitResoruce();
    if (CVQWndNewsText* text = m_textWnd)
        text->ApplyLook();
    SetDocumentModify();
    SynchReDraw();
}

// The list has already loaded its index when the text is attached, so the current row is shown at
// once.
void CVQWndNewsList::SetRChartWnd(CVQWndNewsText* text)
{
    m_textWnd = text;
    ShowCursorRow();
}

// Runs at creation, on a change of set and when a download is done. It shows the stored index
// straight away and leaves it to the notice to bring a newer one.
void CVQWndNewsList::LoadNewsIndex()
{
    const std::string title = quotes::GetNewsSetTitle(m_set);
    SetListTitle(title.empty() ? Tr("新闻标题") : title);
    const Path path = NewsIndexPath(DataRoot(), m_set);
    std::vector<Record> records;
    if (const auto bytes = ReadFile(path)) {
        records = ReadNewsIndex(*bytes);
        // One that holds nothing is replaced by the next download.
        if (records.empty())
            if (const Status removed = RemoveFile(path); !removed)
                LogError("%s", removed.Reason());
    }
    // When the notice for this same index led here, RequestIndex returns early, so loading does
    // not set off another download in a circle.
    RequestIndex();
    SetListData(std::move(records));
    // An empty list has no cursor row.
    SetCursorLine(GetRecordCount() > 0 ? 0 : -1, false);
    RedrawWindow();
    ShowCursorRow();
}

// Asks once for an index: while a request for the same path is held, nothing is sent. A new set
// has another path and a missing request is kNoRequest, so both get past the test.
void CVQWndNewsList::RequestIndex()
{
    const std::string server = NewsIndexServerPath(m_set);
    if (server == m_requested && m_request != quotes::kNoRequest)
        return;
    m_request = quotes::RequestFileIfNewer(GetSafeHwnd(), m_request, server);
    m_requested = server;
}

void CVQWndNewsList::TimerReflash()
{
    // Asked for again once there is a connection that takes the request.
    if (m_request == quotes::kNoRequest)
        RequestIndex();
}

// Without a selected row there is no record, and the text window is emptied.
void CVQWndNewsList::ShowCursorRow()
{
    if (CVQWndNewsText* text = m_textWnd)
        text->ShowNewsRecord(GetSelectedData<Record>());
}

void CVQWndNewsList::OnChangedSelectItem(int line)
{
    CVQSelectList::OnChangedSelectItem(line);
    // Guards against re-entry: a change of selection that arises while the text is being shown
    // runs the base class part above but does not show the text again.
    if (std::exchange(m_selecting, true))
        return;
    ShowCursorRow();
    SetDocumentModify();
    m_selecting = false;
}

void CVQWndNewsList::SwitchTextFocus()
{
    CVQWndNewsText* text = m_textWnd;
    if (!text)
        return;
    // Uses the flag before it is turned over: if the text was active, the list now becomes active,
    // and the other way round.
    SetListActive(m_textActive);
    m_textActive = !m_textActive;
    text->SetActiveHead(m_textActive);
    text->ShowWindow();
    (m_textActive ? static_cast<CWnd&>(*text) : *this).SetFocus();
}

void CVQWndNewsList::OnLButtonDown(UINT flags, CPoint point)
{
    // A click in the list takes the focus back from the text before the base class handles the
    // click.
    if (m_textActive)
        SwitchTextFocus();
    CVQSelectList::OnLButtonDown(flags, point);
}

void CVQWndNewsList::OnRButtonUp(UINT flags, CPoint point)
{
    // The column heads keep the base class's own handling; elsewhere the menu of news sets opens.
    if (GetHeadRect().PtInRect(point)) {
        CVQSelectList::OnRButtonUp(flags, point);
        return;
    }
    ShowSetMenu(point);
}

void CVQWndNewsList::ShowSetMenu(CPoint point)
{
    CMenu menu;
    for (int set = 0; set < kSets; ++set) {
        const std::string title = quotes::GetNewsSetTitle(set);
        // The first set without a proper title ends the menu. The cast matters where char is
        // signed: the bytes of Chinese text would be negative and pass for control characters.
        if (title.empty() || static_cast<unsigned char>(title.front()) < ' ')
            break;
        // OnVQProcessor gets the set back by subtracting FirstSet.
        menu.Add(FirstSet + set, title).Radio(set == m_set);
    }
    menu.AddSeparator();
    menu.Add(Properties, Tr("属性(&R)"));
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

// The order of the tests matters: the focus switch comes first, as otherwise an active text would
// receive it and the focus could not return by key.
bool CVQWndNewsList::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command == SwitchFocus) {
        SwitchTextFocus();
        return true;
    }
    // Download notices stay here even while the text is active, since the list must check whether
    // its own index has arrived.
    if (CVQWndNewsText* text = m_textWnd; text && m_textActive && command != quotes::FEED_NOTICE_DONE)
        return text->OnVQProcessor(command, argument);
    if (command >= FirstSet && command < FirstSet + kSets) {
        // Choosing the set already shown changes nothing and loads nothing.
        if (const int set = static_cast<int>(command - FirstSet); set != m_set) {
            m_set = set;
            LoadNewsIndex();
        }
        return true;
    }
    switch (command) {
    case Menu: {
        // With no current row the cursor line is negative, and the menu opens at the first row.
        const CRect row = GetItemRect(std::max(0, GetCursorLine()));
        ShowSetMenu({row.left + 36, row.bottom - 2});
        return true;
    }
    case Properties: ActivePropertyPage(); return true;
    case quotes::FEED_NOTICE_DONE: {
        const auto* notice = quotes::AnswerNotice::From(argument);
        // A notice for the index request reloads the list; another one just rereads the text of
        // the current row.
        if (notice && notice->request == m_request)
            LoadNewsIndex();
        else
            ShowCursorRow();
        return true;
    }
    }
    return CVQSelectList::OnVQProcessor(command, argument);
}

// The dock view

int CVQNewsView::OnCreate()
{
    // The list and the text are both needed; if either cannot be created, the view fails as a
    // whole.
    if (!m_list.CreateDocked("新闻标题", *this, 0) || !m_text.CreateDocked("新闻文本", *this, 1))
        return -1;
    DockVQWnd(m_text, &m_list, DockSide::Bottom, 0.6f);
    // Joins the two after both exist, because this call already shows the current row in the text
    // window.
    m_list.SetRChartWnd(&m_text);
    return 0;
}

}  // namespace tt::charts
