// The broker table: every seat, with the queues that it stands in.

#include "frameworkapi/controls/PropertyPages.h"
#include "quotes/hongkong/Resource.h"
#include "quotes/hongkong/lists/BrokerWindows.h"
#include "quotes/hongkong/lists/ListTexts.h"
#include "quotes/hub/api/HongKongTables.h"

namespace tt::quotes::hongkong {
namespace {

// These keys arrive as commands in the list's OnVQProcessor, which decides by the parent window
// where Tab leads.
constexpr KeyRow kListKeys[] = {
    {VK_ESCAPE, Modifier::None, BrokerCmd::Close, "关闭"},
    {VK_TAB, Modifier::None, BrokerCmd::NextList, "切换"},
    {VK_TAB, Modifier::Shift, BrokerCmd::PreviousList, "切换"},
};

constexpr int kRowNumberWidth = 34;

}  // namespace

VQFC_VQSCROLLCOLORSET BrokerScrollColors()
{
    // The framework's colours, on bars a little thicker than its own.
    VQFC_VQSCROLLCOLORSET colors;
    colors.thickness = 17;
    return colors;
}

void AddScrollRows(PropertyGroup& rows, VQFC_VQSCROLLCOLORSET& colors)
{
    rows.Row({prop::Color(DeskText("边框"), &colors.border), prop::Color(DeskText("箭头"), &colors.arrow)});
    rows.Row({prop::Color(DeskText("按钮"), &colors.button1), prop::Color(DeskText("滑块"), &colors.thumb1)});
    rows.Row({prop::Color(DeskText("滑道"), &colors.track1), prop::Color(DeskText("按下"), &colors.pressed1)});
}

// Takes three ids in a row: with first = 10 the font is 10, the colours 11 and the setting 12.
// Another list of the same owner has to start at least three higher, and changing the order would
// tie stored values to the wrong part.
void KeepListLook(CVQDataChannelCtrl& owner, CVQListCtrl& list, int first)
{
    owner.RegisterSaveData(first, list.m_listFont, SaveClass::Font);
    owner.RegisterSaveData(first + 1, list.m_listColor, SaveClass::Color);
    owner.RegisterSaveData(first + 2, list.m_listSet, SaveClass::Setting);
}

void CloseBrokerWindow(CWnd& window)
{
    // The desk's main view closes the windows that it shows; any other view is hidden with them.
    CVQView* view = window.FindAncestor<CVQView>();
    // The window is hidden here only if it has no view above it or the view did not handle the
    // command.
    if (!view || !view->OnVQProcessor(BrokerCmd::Close, &window))
        HideVQView(window);
}

int CVQWndHKBrokerList::OnCreate()
{
    if (CVQSelectList::OnCreate() < 0)
        return -1;
    RegisterKeyTable(*this, kListKeys, [](std::string_view text) { return DeskText(text); });
    SetListStyle(ListStyle::Head | ListStyle::Title);
    SetColumns();
    EnableSort(true);
    SetScroll(ScrollMode::Auto, ScrollMode::Never);
    // Comes after the columns, so that a table that is already there shows at once; otherwise a
    // later timer tick brings it.
    LoadTable();
    return 0;
}

void CVQWndHKBrokerList::SetColumns()
{
    SetListItemOrder(true, kRowNumberWidth);
    std::vector<ListColumn<HKBrokerRow>> columns{
        {DeskText("代码"), 30, [](const HKBrokerRow& row) { return row.code.view(); }},
        {DeskText("经纪商"), 50, &HKBrokerRow::name},
    };
    ListColumn<HKBrokerRow> buys{DeskText("买入"), 30, &HKBrokerRow::buyCount};
    ListColumn<HKBrokerRow> sells{DeskText("卖出"), 30, &HKBrokerRow::sellCount};
    // Only the order of the two count columns depends on m_buysFirst; both lists show both counts.
    columns.push_back(m_buysFirst ? buys : sells);
    columns.push_back(m_buysFirst ? sells : buys);
    SetHeadDef(columns);
    BindHeadWidths(std::span(widths).first(5));
}

// Reloads the seats only when the update count has moved. With count 3 noted, a call that finds 3
// returns at once and one that finds 4 reads the table again. An empty table is not noted, so the
// next call tries again.
void CVQWndHKBrokerList::LoadTable()
{
    // Read before the table: a change that comes between the two calls raises the count, and the
    // next call loads again.
    const int updates = GetHKBrokerUpdates();
    if (m_tableSeen && m_tableSeen->first == updates)
        return;
    const auto table = GetHKBrokerTable();
    const std::pair seen{updates, table.size()};
    if (table.empty() || m_tableSeen == seen)
        return;
    m_tableSeen = seen;
    // A table that comes after the activity still shows the queues that were last seen.
    std::vector<HKBrokerRow> rows = BrokerRowsOfTable(table);
    if (!m_activity.empty())
        rows = MergeBrokerActivity(std::move(rows), m_activity, m_order);
    // The cursor's seat is taken from the old rows, before ShowRows replaces them.
    ShowRows(std::move(rows), CursorCode());
}

// Empty activity only gives the table a chance to load and leaves the remembered queues as they
// are. Other activity is stored first, so that a table loaded now or later can be merged with it,
// and is then merged into the rows shown.
void CVQWndHKBrokerList::SetBrokerActivity(BrokerOrder order, std::span<const VQHQHKBrokerDebug_Index> activity)
{
    if (!activity.empty()) {
        m_order = order;
        m_activity.assign(activity.begin(), activity.end());
    }
    LoadTable();
    if (activity.empty())
        return;
    ShowRows(MergeBrokerActivity(m_rows, activity, order), CursorCode());
}

void CVQWndHKBrokerList::TimerReflash()
{
    // The table has no notice of its own: it may come before the activity, after it, or change during the day.
    LoadTable();
}

// Returns a copy of the code, because the row it comes from goes away when ShowRows replaces
// m_rows.
std::string CVQWndHKBrokerList::CursorCode() const
{
    const HKBrokerRow* cursor = GetSelectedData<HKBrokerRow>();
    return cursor ? cursor->code.str() : std::string();
}

void CVQWndHKBrokerList::ShowRows(std::vector<HKBrokerRow> rows, std::string_view cursorCode)
{
    m_rows = std::move(rows);
    // The list reads its rows from m_rows, so it has to be pointed at them again after each
    // replacement and before the cursor is set.
    SetListDataPointer(m_rows);
    if (const auto found = FindSeatByPrefix(m_rows, cursorCode))
        SetCursorLine(GetListRecord(static_cast<int>(*found)), false);
    Invalidate();
}

// With an id above 0, a double click opens that window instead of sending the seat to the tracking
// view. The buffer is kept as a pointer and has to outlive its use here; null means that no code
// is stored.
void CVQWndHKBrokerList::SetTarget(int windowId, std::string* buffer)
{
    m_targetId = windowId;
    m_targetBuffer = buffer;
}

// Digits and backspace edit the typed seat code, and other characters keep the base list's
// handling.
void CVQWndHKBrokerList::OnChar(UINT character)
{
    if ((character >= '0' && character <= '9') || character == VK_BACK)
        KeyInputProc(character);
    else
        CVQSelectList::OnChar(character);
}

void CVQWndHKBrokerList::OnChangeInput(const std::string& text)
{
    // Typing "12" moves to the first seat whose code begins with 12; without a match the cursor
    // stays. The index found counts in m_rows, so GetListRecord turns it into a line of the list,
    // which may be sorted otherwise.
    if (const auto found = FindSeatByPrefix(m_rows, text))
        SetCursorLine(GetListRecord(static_cast<int>(*found)));
}

void CVQWndHKBrokerList::OnChangedSelectItem(int line)
{
    CVQSelectList::OnChangedSelectItem(line);
    // Only a list that sits directly in a tracking window reports its seat there.
    if (auto* tracking = dynamic_cast<CVQWndHKBrokerDebug*>(GetParent()))
        tracking->TrackBroker(m_rows, GetItemData<HKBrokerRow>(line));
}

void CVQWndHKBrokerList::OnLButtonDblClkOnListRecord(int line)
{
    const HKBrokerRow* row = GetItemData<HKBrokerRow>(line);
    CVQView* view = GetParentView();
    // Inside a tracking window or the tracking view, picking a seat already tracks it.
    if (!row || dynamic_cast<CVQWndHKBrokerDebug*>(GetParent()) ||
        (view && view->GetViewID() == DeskView::BrokerTracking))
        return;
    // Without a target the seat goes to the tracking view if one is active; if none is, the double
    // click does nothing.
    if (m_targetId <= 0) {
        if (CVQView* tracking = ActiveVQView(DeskView::BrokerTracking))
            tracking->OnVQProcessor(BrokerCmd::TrackSeat, row);
        return;
    }
    // Stored before the message is posted, so that the code is there when the target window opens.
    if (m_targetBuffer)
        *m_targetBuffer = row->code.str();
    // Posted, not called, so the view switches windows only after this handler has returned.
    if (view)
        view->PostMessage(WM_VQPROCESSOR, BrokerCmd::OpenTarget, m_targetId);
}

bool CVQWndHKBrokerList::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case BrokerCmd::NextList:
    case BrokerCmd::PreviousList:
        // The ranking window gets the command with this list as the argument, which tells it where
        // the focus leaves from.
        if (auto* ranking = dynamic_cast<CVQWndHKBrokerHot*>(GetParent()))
            return ranking->OnVQProcessor(command, this);
        if (auto* tracking = dynamic_cast<CVQWndHKBrokerDebug*>(GetParent())) {
            // Tab gives the focus to the tracking window itself, Shift+Tab to its buy list. Under
            // any other parent the command is reported as not handled.
            if (command == BrokerCmd::NextList)
                tracking->SetFocus();
            else
                tracking->BuyList().SetFocus();
            return true;
        }
        return false;
    case BrokerCmd::Close: CloseBrokerWindow(*this); return true;
    default: return CVQSelectList::OnVQProcessor(command, argument);
    }
}

}  // namespace tt::quotes::hongkong
