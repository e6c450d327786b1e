// The past days that an analysis view's lists can show: the table of dated entries and its strip of labels.

#include "base/Format.h"
#include "chartkernel/api/ChartDialogs.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartView.h"
#include "charts/analysis/kline/grid/MultiChart.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "charts/analysis/view/ViewSaving.h"
#include "frameworkapi/framework/FirstScreen.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"

namespace tt::charts {
namespace {

// Keeps the entries an analysis view can show, each a day or period, and the strip of labels drawn
// from them, and turns clicks, menu commands and steps into a new selection. Nearly every change
// ends in CreateDateListLabel, which names the entries, rebuilds the strip and points
// m_WinInfo.dateTable at the chosen entry. The selection is an index into m_dateTables, or
// kSpecial for the single day held apart in m_CurDateTable. Reading is separate: ReadHistoryHQData
// takes what is stored and asks the server for the rest, and OnPastDayAnswer records what came, so
// that a file already delivered is not requested again.
constexpr int kSpecial = -1;
static_assert(quotes::kNoRequest == -1, "the view's channels start closed");
/// The label menu's commands; the common dates come first.
/// The most labels that the strip's list button offers; the rest are reached by its arrows.
constexpr int kMostListedLabels = 50;
constexpr UINT kRefreshDay = 0x20011E, kDeleteLabel = 0x200121, kSetLabel = MenuCmd::ChoosePastDate,
               kKeepSpecial = MenuCmd::ChoosePastDate + 1;

/// "常用日期": a command, the kind of entry that it makes, and its text when the quote service names none.
struct CommonDate {
    UINT command;
    int kind;
    std::string_view text;
};
// The label menu is built from these rows and SetHistoryToMenuSet looks the chosen command up in
// them again, so a row added here works in both places. The commands must stay unique, because the
// lookup takes the first match.
constexpr CommonDate kCommonDates[] = {
    {0x200110, 102, "昨天"},   {0x200111, 103, "前天"}, {0x200112, 104, "前天"}, {0x200113, 105, "前天"},
    {0x200114, 106, "前天"},   {0x200115, 107, "前天"}, {0x200116, 201, "本周"}, {0x200117, 202, "上周"},
    {0x200118, 203, "上上周"}, {0x200119, 301, "本月"}, {0x20011A, 302, "上月"}, {0x20011B, 303, "上上月"},
};

/// The entries of a view that has none of its own.
constexpr int kDefaultKinds[] = {101, 102, 103, 104, 105, 106, 201, 202, 203,
                                 301, 302, 303, 401, 402, 403, 501, 502, 503};

// Tells which kinds keep the caption they had when CreateDateListLabel names them again. For
// example, 603 and 500 keep theirs, while 602 and 102 take the new one.
bool KeepsOwnCaption(int kind)
{
    return kind > 602 || kind % 100 == 0;
}

// The kind is set before the naming call because it is all that the call has to go by here; the
// rest of the entry still has its defaults.
VQPriceListDateTable EntryOfKind(int kind)
{
    VQPriceListDateTable entry;
    entry.kind = kind;
    quotes::NameHistoryPriceList(entry);
    return entry;
}

/// The entry without what was read for it.
VQPriceListDateTable Emptied(const VQPriceListDateTable& entry)
{
    // The fields are copied one by one so that the records and states stay behind. A plain copy
    // would carry the old day's quotes into an entry whose dates are about to be edited.
    VQPriceListDateTable empty;
    empty.kind = entry.kind;
    empty.flag = entry.flag;
    empty.stored = entry.stored;
    empty.periodLetter = entry.periodLetter;
    empty.option = entry.option;
    empty.mode = entry.mode;
    empty.date = entry.date;
    empty.endDate = entry.endDate;
    empty.periodFirstDate = entry.periodFirstDate;
    empty.periodLastDate = entry.periodLastDate;
    empty.caption = entry.caption;
    empty.fileName = entry.fileName;
    return empty;
}

}  // namespace

// Pairs each field with its own item number, from 1 to 11. The records, the states and the file
// name are not described, so an entry restored through these items has to get them again.
void DescribeDateTable(SaveItems& items, VQPriceListDateTable& entry)
{
    items.Item(1, entry.kind);
    items.Item(2, entry.flag);
    items.Item(3, entry.stored);
    items.Item(4, entry.periodLetter);
    items.Item(5, entry.option);
    items.Item(6, entry.mode);
    items.Item(7, entry.date);
    items.Item(8, entry.endDate);
    items.Item(9, entry.periodFirstDate);
    items.Item(10, entry.periodLastDate);
    items.Item(11, entry.caption);
}

void CVQPLXChartView::CreateHistoryInitDate()
{
    // The list is taken or dropped as a whole: it must open with the entry for today, and no kind
    // may lie below DateKind::Day. One bad entry is enough to bring back the defaults. Other
    // methods rely on entry 0 being today's, as they refuse to edit, delete or move it.
    const bool valid = !m_dateTables.empty() && m_dateTables.front().kind == DateKind::Today &&
                       std::ranges::all_of(m_dateTables, [](const auto& entry) { return entry.kind >= DateKind::Day; });
    if (!valid) {
        m_dateTables.clear();
        for (const int kind : kDefaultKinds)
            m_dateTables.push_back(EntryOfKind(kind));
    }
    // A date of zero means that no single day has been picked yet, so the separate entry starts at
    // the market's current day.
    if (m_CurDateTable.date == 0) {
        m_CurDateTable.kind = DateKind::Day;
        m_CurDateTable.date = m_CurDateTable.endDate = quotes::GetMarketDate();
    }
    // Naming a label looks for every market's stored list of its days. The view's first screen names only the chosen
    // one and shows the others with the captions that they were kept with; they are named once it has been drawn.
    CreateDateListLabel(true);
    // The callback runs later, when the view may already be gone, so it holds a WndRef and tests
    // it instead of keeping a bare this.
    AfterFirstScreen([view = WndRef(this)] {
        if (view)
            view->CreateDateListLabel();
    });
}

void CVQPLXChartView::CreateDateListLabel(bool chosenOnly)
{
    // The date is noted at the start of each build; KeepDateLabelsCurrent compares against it to
    // see when the labels are out of date.
    m_nLabelMarketDate = quotes::GetMarketDate();
    const int count = static_cast<int>(m_dateTables.size());
    // An index that no longer fits the list falls back to entry 0. kSpecial is let through because
    // it points outside the list on purpose.
    if (m_nSelDateTable != kSpecial && (m_nSelDateTable < 0 || m_nSelDateTable >= count))
        m_nSelDateTable = 0;
    for (int index = 0; index < count; ++index) {
        VQPriceListDateTable& entry = m_dateTables[index];
        // An entry without a caption is named even in the quick pass, as its label would otherwise
        // be blank.
        if (chosenOnly && index != m_nSelDateTable && !entry.caption.empty())
            continue;
        // Naming may overwrite the caption, so the old one is set aside first and put back for the
        // kinds that keep their own.
        const std::string caption = entry.caption;
        quotes::NameHistoryPriceList(entry);
        if (KeepsOwnCaption(entry.kind) && !caption.empty())
            entry.caption = caption;
    }
    m_dateLabels.DelAllItem();
    for (int index = 0; index < static_cast<int>(m_dateTables.size()); ++index) {
        const VQPriceListDateTable& entry = m_dateTables[index];
        m_dateLabels.AddTabItem({.text = entry.caption, .id = index, .tip = entry.fileName});
    }
    // The separate day has a label only while it is chosen, so selecting anything else makes it
    // vanish at the next build. It is added last, at position count, which is why it is selected
    // by its id of -1 and not by position.
    if (m_nSelDateTable == kSpecial) {
        m_dateLabels.AddTabItem({.text = m_CurDateTable.caption, .id = kSpecial, .tip = m_CurDateTable.fileName});
        m_dateLabels.SetCurSelTo(kSpecial);
    } else {
        m_dateLabels.SetCurSel(m_nSelDateTable);
    }
    // Adding or erasing entries can move the vector's storage, so the pointer is taken afresh
    // after each build.
    m_WinInfo.dateTable = GetSelectDateTable();
}

VQPriceListDateTable* CVQPLXChartView::GetSelectDateTable()
{
    if (m_nSelDateTable == kSpecial)
        return &m_CurDateTable;
    if (m_dateTables.empty())
        return nullptr;
    // Clamping also corrects the stored index, so the caller and later code agree on the entry.
    // With 5 entries, an index of 9 becomes 4.
    m_nSelDateTable = std::clamp(m_nSelDateTable, 0, static_cast<int>(m_dateTables.size()) - 1);
    return &m_dateTables[m_nSelDateTable];
}

bool CVQPLXChartView::ShowsDateLabels() const
{
    // The strip is shown even when switched off if a day other than today is chosen, so that the
    // user can see which day the list is for. The bounds are tested here because a const method
    // cannot correct the index as GetSelectDateTable does.
    return m_bShowDateLabel || m_nSelDateTable == kSpecial ||
           (m_nSelDateTable > 0 && m_nSelDateTable < static_cast<int>(m_dateTables.size()) &&
            m_dateTables[m_nSelDateTable].kind != DateKind::Today);
}

void CVQPLXChartView::SelectDateLabel(int index)
{
    if (index != kSpecial && (index < 0 || index >= static_cast<int>(m_dateTables.size())))
        return;
    // The last index above zero is remembered even after the user returns to today, so that
    // SetQuotationDate can apply a command to that label.
    m_nSelDateTable = index;
    if (index > 0)
        m_nLastDateTable = index;
    CreateDateListLabel();
}

// Captions depend on the market's day, so they are rebuilt when it changes. The result tells the
// caller whether the strip changed and needs painting again.
bool CVQPLXChartView::KeepDateLabelsCurrent()
{
    if (m_nLabelMarketDate == quotes::GetMarketDate())
        return false;
    CreateDateListLabel();
    return true;
}

const CDockViewTabCtrl& CVQPLXChartView::DateLabelStrip()
{
    KeepDateLabelsCurrent();
    return m_dateLabels;
}

void CVQPLXChartView::DrawDateLabels(CWnd& list, CDC& dc, const CRect& rect)
{
    KeepDateLabelsCurrent();
    m_dateLabelOwner = WndRef<CWnd>(&list);
    m_dateLabels.SetParentWnd(&list);
    m_dateLabels.SetTabColor(m_tabColor);
    m_dateLabels.SetToButtonTab(true);
    CRect strip = rect;
    // The button takes the right end of the row and the labels get what is left. A row 20 high
    // gives a button 17 wide; a row 10 high gives the minimum of 8.
    const CRect button = strip.CutRight(std::max(rect.Height() - 3, 8));
    m_dateLabels.SetTabPos(strip);
    m_dateLabels.OnDraw(dc);
    m_dateButton = button;
    dc.FillSolidRect(button, m_tabColor.tab.back1);
    dc.Draw3dRect(button, m_tabColor.frame, m_tabColor.tabBorder);
    const CBitmap calendar = CBitmap::Sketch("2,4 14,4 14,14 2,14 2,4;2,7 14,7;5,2 5,5;11,2 11,5", m_tabColor.tab.text);
    dc.DrawBitmap(CPoint{button.left + (button.Width() - 16) / 2, button.top + (button.Height() - 16) / 2}, calendar);
}

void CVQPLXChartView::OnDateLabelMouse(UINT message, UINT flags, CPoint point)
{
    // The market's day may have come since the strip was drawn: the pointer must find the labels that it will show.
    if (CWnd* owner = m_dateLabelOwner.get(); KeepDateLabelsCurrent() && owner)
        owner->InvalidateRect(m_dateLabels.GetTabPos());
    if (message == WM_MOUSEMOVE) {
        m_dateLabels.OnMouseMove(flags, point);
        return;
    }
    // The button is ruled out first, so a double click on it does not open the label editor.
    const bool onLabel = !m_dateButton.PtInRect(point) && m_dateLabels.HitTest(point) >= 0;
    switch (message) {
    case WM_LBUTTONDOWN:
        if (m_dateButton.PtInRect(point))
            GoToHistoryHQDate();
        else  // The strip selects the label, and keeps it pressed so that it can be dragged.
            m_dateLabels.OnLButtonDown(point);
        return;
    case WM_LBUTTONDBLCLK:
        if (onLabel)
            SetHistoryHQLabel();
        return;
    case WM_RBUTTONUP:
        // The menu is that of the label under the pointer, which the click selects first.
        if (onLabel)
            m_dateLabels.OnLButtonDown(point);
        // Away from the labels the menu still opens, for the entry that is already chosen.
        PopupDateLabelMenu(point);
        return;
    default: return;
    }
}

void CVQPLXChartView::PopupDateLabelMenu(CPoint point)
{
    const VQPriceListDateTable* current = GetSelectDateTable();
    CWnd* owner = m_dateLabelOwner.get();
    // Today's entry has no menu, as none of these commands may change it.
    if (!current || current->kind == DateKind::Today || !owner)
        return;
    const auto text = [](std::string_view item) { return Tr(item, TextGroup::QuoteMenu); };
    CMenu menu;
    menu.Add(kSetLabel, text("设置(&S)"));
    if (m_nSelDateTable == kSpecial) {
        menu.Add(kDeleteLabel, text("删除(&D)")).Image(StockIcon::Delete);
        menu.AddSeparator();
        menu.Add(kRefreshDay, text("刷新(&F)"));
        menu.AddSeparator();
        menu.Add(kKeepSpecial, text("加入到标签中"));
    } else {
        CMenu& common = menu.AddPopup(text("常用日期"));
        for (const CommonDate& row : kCommonDates) {
            // The caption comes from a throwaway entry of that kind, so the menu shows the same
            // name that the label would get. The row's own text is used only when that name is
            // empty.
            const std::string caption = EntryOfKind(row.kind).caption;
            common.Add(row.command, caption.empty() ? Tr(row.text) : caption).Radio(current->kind == row.kind);
        }
        menu.AddSeparator();
        menu.Add(MenuCmd::AddDateLabel, text("新增标签(&N)"));
        menu.Add(kDeleteLabel, text("删除(&D)")).Image(StockIcon::Delete);
        menu.AddSeparator();
        menu.Add(kRefreshDay, text("刷新(&F)"));
    }
    menu.TrackPopupMenu(owner->ClientToScreen(point), *owner);
}

void CVQPLXChartView::PopupDateLabelList(CPoint screenPoint)
{
    CWnd* owner = m_dateLabelOwner.get();
    if (!owner)
        return;
    CMenu menu;
    const int current = m_dateLabels.GetCurSel();
    for (int label = 0; label < std::min(m_dateLabels.GetItemCount(), kMostListedLabels); ++label)
        menu.Add(ViewKey::FirstDateLabel + label, m_dateLabels.GetTabItemText(label)).Radio(label == current);
    // Each command is FirstDateLabel plus the label's position, so the choice goes through the
    // same handler as other view commands. Zero means that the menu was closed without a choice.
    if (const UINT chosen = menu.Choose(screenPoint, *owner))
        OnVQProcessor(chosen, {});
}

bool CVQPLXChartView::SetQuotationDate(UINT command)
{
    // Stepping is handled before the index is adjusted below, since it must start from the entry
    // now shown, today's included.
    if (command == PriceListCmd::PreviousDate || command == PriceListCmd::NextDate)
        return SelectDateTableItem(command == PriceListCmd::PreviousDate);
    // With today chosen, the command is meant for the past label used last. The minimum covers
    // labels deleted since: a remembered 5 in a list of 3 becomes 2.
    if (m_nSelDateTable == 0)
        m_nSelDateTable = std::min<int>(m_nLastDateTable, static_cast<int>(m_dateTables.size()) - 1);
    switch (command) {
    case MenuCmd::AddDateLabel: return NewHistoryHQDateTable();
    case kSetLabel: return SetHistoryHQLabel();
    case kKeepSpecial: return SetSpecialItemToHQLabel();
    case kDeleteLabel: return DeleteHistoryHQDateTable();
    default: return SetHistoryToMenuSet(command);
    }
}

bool CVQPLXChartView::NewHistoryHQDateTable()
{
    VQPriceListDateTable entry = EntryOfKind(102);
    // The entry joins the list only after the editor is confirmed, so cancelling leaves both the
    // list and the document as they were.
    if (!quotes::EditHistoryPriceList(entry))
        return false;
    SetDocumentModify();
    m_dateTables.push_back(std::move(entry));
    SelectDateLabel(static_cast<int>(m_dateTables.size()) - 1);
    return true;
}

bool CVQPLXChartView::DeleteHistoryHQDateTable()
{
    // Deleting the separate day only moves the selection to today; the rebuild then leaves its
    // label out. No list entry is touched.
    if (m_nSelDateTable == kSpecial) {
        SelectDateLabel(0);
        return true;
    }
    // Today's list stays, and so does the last entry.
    if (m_dateTables.size() <= 1 || m_nSelDateTable <= 0)
        return false;
    m_dateTables.erase(m_dateTables.begin() + m_nSelDateTable);
    // The neighbour on the left is selected: deleting entry 3 selects entry 2, and deleting entry
    // 1 returns to today.
    SelectDateLabel(m_nSelDateTable - 1);
    return true;
}

bool CVQPLXChartView::SetHistoryToMenuSet(UINT command)
{
    const auto row = std::ranges::find(kCommonDates, command, &CommonDate::command);
    if (row == std::end(kCommonDates) || m_nSelDateTable <= 0)
        return false;
    // The whole entry is replaced, so records read for the former kind go with it.
    m_dateTables[m_nSelDateTable] = EntryOfKind(row->kind);
    CreateDateListLabel();
    return true;
}

bool CVQPLXChartView::SetHistoryHQLabel()
{
    if (m_nSelDateTable == kSpecial)
        return GoToHistoryHQDate();
    VQPriceListDateTable* entry = GetSelectDateTable();
    if (!entry || m_nSelDateTable == 0)
        return false;
    // The editor works on a copy, so a cancelled edit leaves the entry and the records already
    // read for it unchanged.
    VQPriceListDateTable edited = Emptied(*entry);
    if (!quotes::EditHistoryPriceList(edited))
        return false;
    *entry = std::move(edited);
    CreateDateListLabel();
    return true;
}

bool CVQPLXChartView::SetSpecialItemToHQLabel()
{
    if (m_nSelDateTable != kSpecial)
        return false;
    SetDocumentModify();
    // The separate day is moved into the list and its slot reset, then given the same date, so
    // that the slot still holds a usable day.
    m_dateTables.push_back(std::exchange(m_CurDateTable, {}));
    m_CurDateTable.kind = DateKind::Day;
    m_CurDateTable.date = m_CurDateTable.endDate = m_dateTables.back().date;
    SelectDateLabel(static_cast<int>(m_dateTables.size()) - 1);
    return true;
}

bool CVQPLXChartView::SetToHistoryHQDate(int date)
{
    for (int index = 0; index < static_cast<int>(m_dateTables.size()); ++index) {
        const VQPriceListDateTable& entry = m_dateTables[index];
        // Both dates must match, so a longer period that merely begins on this day is not taken
        // for it.
        if (entry.kind == DateKind::Day && entry.date == date && entry.endDate == date) {
            SelectDateLabel(index);
            return true;
        }
    }
    // The same day picked again changes nothing. False tells GoToHistoryHQDate to skip the reload,
    // and the records already read are kept.
    if (m_nSelDateTable == kSpecial && m_CurDateTable.date == date)
        return false;
    // Resetting the entry first drops the former day's records before the new date is set and
    // named.
    m_CurDateTable = {};
    m_CurDateTable.kind = DateKind::Day;
    m_CurDateTable.date = m_CurDateTable.endDate = date;
    quotes::NameHistoryPriceList(m_CurDateTable);
    SelectDateLabel(kSpecial);
    return true;
}

bool CVQPLXChartView::GoToHistoryHQDate()
{
    // A day can be picked only while the main window is a price list or a multi-chart grid showing
    // hot lists.
    auto* grid = MainWindow<CVQWndMultiChart>();
    if (!MainWindow<CVQWndPriceList>() && !(grid && grid->Mode() == GridMode::HotLists))
        return false;
    const VQPriceListDateTable* current = GetSelectDateTable();
    chartkernel::CDialog_SetCursorDate dialog;
    dialog.SetCursorDate(current && current->date ? current->date : quotes::GetMarketDate(), 16 * 3600, true);
    if (dialog.DoModal(this) != IDOK)
        return false;
    if (SetToHistoryHQDate(dialog.Date()))
        ReflastHistoryHqList();
    // True means that the dialog was confirmed, even if the day was already shown and nothing was
    // reloaded.
    return true;
}

bool CVQPLXChartView::SelectDateTableItem(bool backward)
{
    const int count = static_cast<int>(m_dateTables.size());
    if (count < 2)
        return false;
    const bool special = m_dateLabels.FindTabItem(kSpecial) >= 0;
    // Steps wrap round at both ends. With 18 entries, going back from 0 or from the separate day
    // leads to 17, and going forward from 17 leads to 0.
    const int first = special ? kSpecial : 0;
    int next = 0;
    if (backward)
        next = m_nSelDateTable <= first ? count - 1 : m_nSelDateTable - 1;
    else
        next = m_nSelDateTable >= count - 1 ? first : m_nSelDateTable + 1;
    if (next == kSpecial && !special)
        next = 0;
    SelectDateLabel(next);
    return true;
}

bool CVQPLXChartView::AdjustDateListLabelOrder(int from, int to)
{
    const int count = static_cast<int>(m_dateTables.size());
    // Position 0 is refused at both ends of the move, which keeps today's entry first.
    if (to <= 0 || from <= 0 || from >= count || to >= count)
        return false;
    // Rotating moves one entry and shifts those between by one place. From 2 to 5, entries 3, 4
    // and 5 become 2, 3 and 4, and the moved one lands at 5.
    if (from < to)
        std::rotate(m_dateTables.begin() + from, m_dateTables.begin() + from + 1, m_dateTables.begin() + to + 1);
    else
        std::rotate(m_dateTables.begin() + to, m_dateTables.begin() + from, m_dateTables.begin() + from + 1);
    SelectDateLabel(to);
    return true;
}

// Reads one day for the markets in a bit mask, where market 2 is bit 4, and then settles each
// market's request channel. Mode 0 is the first read; any other mode clears the day beforehand,
// and kAfterNotice sends no new requests.
bool CVQPLXChartView::ReadHistoryHQData(std::uint32_t markets, VQPriceListDateTable& day, int mode, CWnd& list)
{
    constexpr int kAfterNotice = 2;
    // A read anew, or after a list has come, starts from nothing: what came replaces what was built here.
    if (mode != 0) {
        day.records = {};
        day.states = {};
    }
    const auto stored = static_cast<std::uint32_t>(quotes::ReadHistoryPriceList(markets, mode, day));
    // The first read asks the server for every market, as a list built from the bars stored here may hold only the
    // few securities whose bars were kept; the list reads the day again when the server's has come.
    for (int market = 0; market < static_cast<int>(m_historyChannels.size()); ++market) {
        quotes::RequestId& channel = m_historyChannels[market];
        const std::uint32_t bit = 1u << market;
        // A market that is not wanted, or has no file for this day, gives up its channel and is no
        // longer waited for. The exchange marks the channel closed as its old id is queued, so it
        // is not released twice.
        if (!(markets & bit) || day.marketFiles[market].empty()) {
            if (channel != quotes::kNoRequest)
                quotes::QueueRelease(list.GetSafeHwnd(), std::exchange(channel, quotes::kNoRequest));
            m_awaitedChannels &= ~bit;
            continue;
        }
        // After a notice nothing is requested, otherwise each arrival could set off another
        // request. In other repeat reads, only markets whose bit did not come back from the read
        // are asked for.
        if (mode == kAfterNotice || (mode != 0 && (stored & bit)))
            continue;
        // A day chosen again that the server has given already: what it gave was read above.
        if (m_deliveredFiles.contains(day.marketFiles[market])) {
            if (channel != quotes::kNoRequest)
                quotes::QueueRelease(list.GetSafeHwnd(), std::exchange(channel, quotes::kNoRequest));
            m_awaitedChannels &= ~bit;
            continue;
        }
        // The answer brings only a request id, so the file name is kept per market for
        // OnPastDayAnswer to record.
        m_askedFiles[market] = day.marketFiles[market];
        channel = quotes::RequestServerFile(list.GetSafeHwnd(), channel, day.marketFiles[market], market);
        // Without a server for the market nothing was sent, and nothing will come.
        m_awaitedChannels = channel != quotes::kNoRequest ? m_awaitedChannels | bit : m_awaitedChannels & ~bit;
    }
    return true;
}

void CVQPLXChartView::OnPastDayAnswer(quotes::RequestId request, bool delivered)
{
    // An answer without a request id ends the waiting for all markets at once.
    if (request == quotes::kNoRequest)
        m_awaitedChannels = 0;
    for (int market = 0; market < static_cast<int>(m_historyChannels.size()); ++market)
        if (m_historyChannels[market] == request) {
            m_awaitedChannels &= ~(1u << market);
            // Only a delivered file is recorded, so one that failed can be requested again when
            // the day is next chosen.
            if (delivered)
                m_deliveredFiles.insert(m_askedFiles[market]);
        }
}

void CVQPLXChartView::OnPastDayRenamed()
{
    CreateDateListLabel();
    if (CWnd* owner = m_dateLabelOwner.get())
        owner->InvalidateRect(m_dateLabels.GetTabPos());
}

void CVQPLXChartView::ReflastHistoryHqList()
{
    // The pointer is refreshed before any window reads, so that they work from the entry now
    // chosen.
    m_WinInfo.dateTable = GetSelectDateTable();
    // A price list reads the day itself and needs nothing more. Otherwise the grid, if there is
    // one, reads it, and the main window is refreshed in either case.
    if (auto* list = MainWindow<CVQWndPriceList>()) {
        list->ReadHistoryHQData();
        return;
    }
    if (auto* grid = MainWindow<CVQWndMultiChart>())
        grid->ReadPastDay();
    ReflashMainWnd();
}

std::span<const VQPriceListDateTable> CVQPLXChartView::GetDateTables() const
{
    return m_dateTables;
}

}  // namespace tt::charts
