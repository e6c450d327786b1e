// "期货信息": the index futures families, and the ground that the futures, market and basket panes share.

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/desk/Panes.h"

namespace tt::trading::indexarbitrage {
namespace {

// These three are the colours of PaintPaneGround, which other panes of the view paint themselves
// with too, so a change here is not confined to the futures pane.
constexpr COLORREF kPaneStrip = RGB(156, 189, 239), kPaneField = RGB(219, 238, 243), kPaneFrame = RGB(128, 128, 164);
constexpr COLORREF kRise = RGB(250, 0, 0), kPositive = RGB(255, 0, 0), kFall = RGB(85, 255, 149),
                   kGrey = RGB(196, 204, 206), kYellow = RGB(226, 216, 20);
constexpr int kFutTabHeight = 25;

/// The index rows are named, the contracts show their codes.
struct IndexName {
    std::string_view code, name;
};
constexpr IndexName kIndexNames[] = {{"000300", "沪深300"}, {"999987", "上证50"}, {"990905", "中证500"}};
/// The index line of the IF tab is never viewed or traded; the other families' are viewed.
constexpr std::string_view kNeverPicked = "000300";

struct FamilyTab {
    int family;
    std::string_view text;
    int id;
};
// The order matters as much as the ids: ShowPage turns a tab's position in this table into an
// index of m_lists, so the rows must stand in the order in which the constructor builds the lists.
constexpr FamilyTab kFamilyTabs[] = {
    {FAMILY_IF, "IF报价", 4000}, {FAMILY_IH, "IH报价", 4001}, {FAMILY_IC, "IC报价", 4002}};

/// A price or change of the contract in the dark list: blank when zero, light green when the day's change is negative.
ListColumn<FUTROW> MoveColumn(std::string_view caption, int width, double FUTROW::*field, int decimals, FigureText text)
{
    // The colour follows the row's change and not the figure in the cell, so price, change and
    // ratio of one row agree: a last price of 3500 with a change of -12 is light green. An
    // unchanged contract stays red. The lambda holds field and text by value because it outlives
    // this call inside the column.
    return {caption, width, field, {.decimals = decimals}, [field, text](const FUTROW& row, ListCell& cell) {
                const double value = ReadMember(row, field);
                cell.text = IsZero(value) ? std::string() : text(value);
                cell.textColor = ReadMember(row, &FUTROW::change) < -kNothing ? kFall : kRise;
            }};
}

/// Basis, premium and spread: by their sign, grey at zero.
void SignCell(double value, ListCell& cell)
{
    // Zero is tested before the sign, so a figure that IsZero accepts is grey whichever side of
    // zero it lies on.
    cell.textColor = IsZero(value) ? kGrey : value > 0 ? kPositive : kFall;
}

std::vector<ListColumn<FUTROW>> FutColumns()
{
    using F = FUTROW;
    return {
        {"品种",
         56,
         [](const F& row) {
             // Only the three index codes are replaced by a name; a contract such as IF2403
             // matches none of them and falls through to its own code.
             for (const IndexName& index : kIndexNames)
                 if (row.code.view() == index.code)
                     return std::string(index.name);
             return row.code.str();
         },
         {},
         [](const F&, ListCell& cell) { cell.textColor = kYellow; }},
        MoveColumn("最新价", 76, &F::last, 3, TwoDecimals),
        MoveColumn("升跌", 56, &F::change, 2, TwoDecimals),
        MoveColumn("涨幅", 50, &F::changeRatio, 2, InHundredths),
        {"基差",
         56,
         &F::basis,
         {.decimals = 2},
         [](const F& row, ListCell& cell) { SignCell(ReadMember(row, &F::basis), cell); }},
        FigureColumn("溢价%", 50, &F::basisRatio, 3, InHundredths, SignCell),
        {"跨期",
         56,
         &F::calendarSpread,
         {.decimals = 3},
         [](const F& row, ListCell& cell) {
             const double spread = ReadMember(row, &F::calendarSpread);
             cell.text = IsZero(spread) ? std::string(" ") : Format("%0.2f", spread);
             SignCell(spread, cell);
         }},
        {"持仓量", 56, &F::openInterest, {}, [](const F&, ListCell& cell) { cell.textColor = kGrey; }},
        {"昨收盘",
         72,
         &F::previousClose,
         {.decimals = 3},
         [](const F& row, ListCell& cell) {
             // The cell's text is written here with two decimals, although the column itself is
             // declared with three.
             cell.text = Format("%0.2f", ReadMember(row, &F::previousClose));
             cell.textColor = kGrey;
         }},
    };
}

}  // namespace

void PaintPaneGround(CDC& dc, const CRect& client, bool stripAtBottom)
{
    // The strip colour goes over the whole client area first and the field is painted on top, so
    // the strip is simply what the field leaves free. With a client 300 wide the field ends at 295
    // and the last 5 pixels stay blue. In the opposite order the strip would cover the field.
    dc.FillSolidRect(client, kPaneStrip);
    CRect field = client;
    if (stripAtBottom)
        field.bottom -= 5;
    else
        field.right -= 5;
    dc.FillSolidRect(field, kPaneField);
    dc.FrameRect(field, kPaneFrame);
}

CVQList_IFInfo::CVQList_IFInfo(CFutMgr& futures, int family) : CVQList_Managed(futures), m_family(family)
{
    SetHeadDef<FUTROW>(FutColumns());
    // The rows stay in the order in which the manager delivers them.
    EnableSort(false);
    m_listFont.text = {14, 1, 0, "宋体"};
    m_listFont.digits = {14, 1, 0, "Tahoma"};
    // A dark list: navy rows under light grey rules.
    m_listColor.row = {0xFFFFFF, RGB(0, 0, 128), RGB(0, 0, 96)};
    m_listColor.head = {0xFFFFFF, RGB(0, 0, 128), RGB(0, 0, 96)};
    m_listColor.horizontalLine = m_listColor.verticalLine = RGB(164, 172, 174);
    m_listColor.cursor = {0xFFFFFF, RGB(0, 0, 192), RGB(0, 0, 192)};
    m_listColor.idleCursor = {0xFFFFFF, RGB(0, 0, 160), RGB(0, 0, 160)};
}

int CVQList_IFInfo::OnCreate()
{
    // The base call registers the list with the manager, which reports changes only, so the rows
    // that exist already are fetched here once. Without this the list would stay empty until the
    // next notice.
    if (CVQList_Managed::OnCreate() < 0)
        return -1;
    SetListData(m_manager.GetFutRows(m_family, true));
    return 0;
}

void CVQList_IFInfo::OnManagerChanged(LPARAM change)
{
    // Other changes do not refill the rows, but CVQList_Managed still redraws the list after this
    // returns.
    if (change == FUT_SELECTED || change == FUT_QUOTES)
        SetListData(m_manager.GetFutRows(m_family, true));
}

void CVQList_IFInfo::ViewCursorLine()
{
    // There is no test for kNeverPicked here, unlike in the two mouse and cursor handlers below,
    // so a cursor resting on the index line makes the index the viewed row. The row is passed as a
    // copy because a FUT_SELECTED notice replaces the list's records, to which the pointer refers.
    if (const FUTROW* row = GetSelectedData<FUTROW>())
        m_manager.SetViewFuture(FUTROW(*row), FUT_SELECTED);
    Invalidate();
}

void CVQList_IFInfo::OnChangedSelectItem(int line)
{
    // A null row means that there is nothing new to view. The base handler runs in either case, so
    // its own handling of the selection does not depend on what was chosen.
    const FUTROW* row = NewlyChosen<FUTROW>(*this, line, m_lastRecord);
    if (row && row->code.view() != kNeverPicked)
        m_manager.SetViewFuture(FUTROW(*row), FUT_SELECTED);
    CVQList_Base::OnChangedSelectItem(line);
}

void CVQList_IFInfo::OnLButtonDblClkOnListRecord(int line)
{
    // A double click sets the contract to be traded against the basket, which the manager keeps
    // apart from the viewed one. GetItemData may give null, and then only the base handler runs.
    const FUTROW* row = GetItemData<FUTROW>(line);
    if (row && row->code.view() != kNeverPicked)
        m_manager.SetArbFuture(FUTROW(*row), FUT_PICKED);
    CVQList_Base::OnLButtonDblClkOnListRecord(line);
}

CVQWnd_FutInfo::CVQWnd_FutInfo(const DeskServices& desk)
    : m_lists{CVQList_IFInfo(desk.futures, FAMILY_IF), CVQList_IFInfo(desk.futures, FAMILY_IH),
              CVQList_IFInfo(desk.futures, FAMILY_IC)}
{
}

void CVQWnd_FutInfo::CreateCtrl()
{
    for (const FamilyTab& tab : kFamilyTabs)
        m_tabBar.AddTabItem({.text = std::string(tab.text), .id = tab.id});
    // The index also serves as the child window's id. Only the first list starts visible, which
    // has to agree with m_shown being 0 below.
    for (std::size_t index = 0; index < m_lists.size(); ++index) {
        m_lists[index].Create("", this, static_cast<int>(index));
        m_lists[index].ShowWindow(index == 0);
    }
    m_shown = 0;
}

void CVQWnd_FutInfo::ResetCtrlPos(const CRect& area)
{
    const CRect client = GetClientRect();
    m_tabBar.SetTabPos({client.left, client.top + 1, client.right - 5, client.top + kFutTabHeight + 1});
    // A layout can arrive before the lists have windows, hence the handle test. All lists get the
    // same rectangle, since one is visible at a time, and it ends 5 pixels short of the right edge
    // to leave the strip free.
    for (CVQList_IFInfo& list : m_lists)
        if (list.GetSafeHwnd())
            list.MoveWindow({area.left, client.top + kFutTabHeight + 1, client.right - 5, client.bottom});
}

void CVQWnd_FutInfo::ShowPage(int page)
{
    // The page is a tab id, not an index: 4001 is found at position 1, which shows m_lists[1], the
    // IH list. An unknown id returns before anything has changed, so m_shown remains a valid
    // index.
    const auto tab = std::ranges::find(kFamilyTabs, page, &FamilyTab::id);
    if (tab == std::end(kFamilyTabs))
        return;
    m_shown = static_cast<int>(tab - std::begin(kFamilyTabs));
    for (std::size_t index = 0; index < m_lists.size(); ++index)
        m_lists[index].ShowWindow(static_cast<int>(index) == m_shown);
    // Turning to a tab also changes the viewed contract, so the panes that follow the manager move
    // to the line under this list's cursor.
    m_lists[m_shown].ViewCursorLine();
    Invalidate();
}

void CVQWnd_FutInfo::OnShowWindow(bool shown)
{
    CVQWnd_Base::OnShowWindow(shown);
    // Showing the pane again goes through ShowPage with the remembered tab, which restores the
    // right list and makes its cursor line the viewed contract once more.
    if (shown)
        ShowPage(kFamilyTabs[m_shown].id);
}

void CVQWnd_FutInfo::OnDraw(CDC& dc)
{
    // The ground fills the whole client area, so it has to come before the tab bar and the
    // controls.
    PaintPaneGround(dc, GetClientRect());
    m_tabBar.OnDraw(dc);
    m_group.OnDraw(dc);
}

}  // namespace tt::trading::indexarbitrage
