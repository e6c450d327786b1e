/*
 * A view lists the classes that hold one or several securities, with the securities themselves in
 * a second list beside it when there is more than one. Securities arrive by call, by drop on the
 * class list, or from the last noted cursor position when the view is shown. All three ways lead
 * to `CVQBlockInfoView::SetStockCodes`, which drops unknown codes, fills the stock list and passes
 * the rest to the class list. That list looks up the classes, filters them by depth, and repeats
 * the lookup by timer when the catalogue is replaced.
 */
#include "quotes/hub/classes/views/blocks/BlockInfoView.h"

#include "base/Format.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/classes/model/ClassCatalogue.h"
#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {
namespace {

namespace Command {
enum : UINT { FirstDepth = 2001, Copy = 2005, Manager = 2006, Close = 2007, Hide = 32212 };
}

std::string Text(std::string_view text)
{
    return GetVFCLanguageString(ClassTextGroup::BlockInfo, text);
}

/// 1 for a top-level class, up to 4; 0 for a whole document.
int LevelOf(const BelongingClass& found)
{
    const std::uint32_t code = found.treeCode;
    if (found.type.position == VQTradeData_StockClassType::kWholeDocument || code == 0)
        return 0;
    // Each byte, from the highest down, stands for one level, so the lowest byte group in use
    // gives the depth: 0x01000000 is level 1, 0x01020000 level 2 and 0x01020300 level 3.
    return code & 0xFF ? 4 : code & 0xFF00 ? 3 : code & 0xFF0000 ? 2 : 1;
}

/// The security last under a quote list's cursor, whether or not the view was in sight, and how often it moved.
/// Window thread only.
std::optional<SecurityKey> cursorStock;
// A view compares this count with the one it saw last, so returning to the same security still
// counts as a move.
int cursorMoves = 0;

}  // namespace

int CVQWndBlockInfo::OnCreate()
{
    const int created = CVQSelectList::OnCreate();
    SetListStyle(ListStyle::Head | ListStyle::Title);
    SetListItemOrder(true, 34);
    SetLockCols(2);
    EnableSort(true);
    SetListColor(0xFFFFFF, 0xFFDCDC);
    SetHeadDef<BelongingClass>({{Text("分类名称"), 150, &BelongingClass::name},
                                {Text("计数"), 30, &BelongingClass::hits},
                                {Text("总数量"), 42, &BelongingClass::memberCount},
                                {Text("分类组"), 102, &BelongingClass::documentName},
                                {Text("分类代码"), 54, &BelongingClass::code}});
    RegisterAccelerator(VK_ESCAPE, Modifier::None, Command::Hide);
    return created;
}

void CVQWndBlockInfo::SetStockCodes(std::vector<SecurityKey> stocks, std::string title)
{
    m_stocks = std::move(stocks);
    SetListTitle(std::move(title));
    Fill();
}

void CVQWndBlockInfo::SetDepth(int depth)
{
    // Values outside the range are pulled in, 0 to 1 and 9 to 4, because the menu's radio mark is
    // computed from `m_depth`.
    m_depth = std::clamp(depth, 1, 4);
    Fill();
}

void CVQWndBlockInfo::Fill()
{
    // Noted before the lookup, so that a catalogue put in place during it still differs at the
    // next timer tick. The weak pointer does not keep the old catalogue alive.
    m_filledFrom = Catalogue();
    std::vector<BelongingClass> shown;
    if (!m_stocks.empty()) {
        for (BelongingClass& found : GetBelongingClasses(m_stocks)) {
            // Whole documents have level 0 and pass at every depth. With a depth of 2, levels 0, 1
            // and 2 are shown and a class of level 3 is left out.
            if (LevelOf(found) <= m_depth)
                shown.push_back(std::move(found));
        }
    }
    // Also reached without securities, which empties the list.
    SetListData(std::move(shown));
}

// The test compares the catalogue objects, not their contents. Once the old one is gone, `lock`
// gives null, which differs from a current catalogue as well. `Fill` notes the new one, so later
// ticks do nothing until the next replacement.
void CVQWndBlockInfo::TimerReflash()
{
    // The classes change while it shows them: their members are looked up only after the first screen, and lists
    // change all day.
    if (!m_stocks.empty() && m_filledFrom.lock() != Catalogue())
        Fill();
}

void CVQWndBlockInfo::OnDrag(CPoint pressPoint)
{
    // Every row is a class, which any window that shows a class takes.
    if (!GetListRect().PtInRect(pressPoint))
        return;
    if (const BelongingClass* row = GetItemData<BelongingClass>(GetCursorLine()))
        DragDropEnter(kDragClass, row->name, row->type);
}

DropEffect CVQWndBlockInfo::OnDragDropOver(const DragData& data, CPoint)
{
    const bool securities =
        data.As<VQLPARAM_STOCKCODE>(kDragStock) || data.As<std::vector<VQLPARAM_STOCKCODE>>(kDragStocks);
    // The list refuses what was dragged from itself. The stock list beside it is another window,
    // so dropping one of its rows here narrows the view to that security.
    return securities && data.source != GetSafeHwnd() ? DropEffect::Accept : DropEffect::None;
}

void CVQWndBlockInfo::OnDragDrop(const DragData& data, CPoint)
{
    std::vector<SecurityKey> stocks;
    const auto add = [&](const VQLPARAM_STOCKCODE& dropped) { stocks.push_back({dropped.market, dropped.code}); };
    if (const auto* one = data.As<VQLPARAM_STOCKCODE>(kDragStock))
        add(*one);
    else if (const auto* several = data.As<std::vector<VQLPARAM_STOCKCODE>>(kDragStocks))
        std::ranges::for_each(*several, add);
    // The list does not take over the securities itself: its host has to filter them and fill the
    // stock list too. Without a host's handler the drop has no effect.
    if (onDropped && !stocks.empty())
        onDropped(stocks);
}

void CVQWndBlockInfo::OnRButtonUp(UINT flags, CPoint point)
{
    if (GetHeadRect().PtInRect(point)) {
        CVQSelectList::OnRButtonUp(flags, point);
        return;
    }
    CMenu menu;
    constexpr std::string_view kDepths[] = {"显示一级分类(&1)", "显示到二级分类(&2)", "显示到三级分类(&3)",
                                            "显示到四级分类(&4)"};
    // Depths 1 to 4 become the commands 2001 to 2004, directly below `Copy` at 2005. A fifth depth
    // would collide with it.
    for (int depth = 1; depth <= 4; ++depth)
        menu.Add(Command::FirstDepth + depth - 1, Text(kDepths[depth - 1]));
    menu.CheckMenuRadioItem(Command::FirstDepth + m_depth - 1);
    menu.AddSeparator();
    menu.Add(Command::Copy, Text("拷贝到剪贴板(&C)"));
    menu.Add(Command::Manager, Text("板块和指数管理器"));
    menu.AddSeparator();
    menu.Add(Command::Close, Text("关闭"));
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

bool CVQWndBlockInfo::OnCommand(UINT id, LPARAM argument)
{
    if (id >= Command::FirstDepth && id < Command::FirstDepth + 4) {
        // The reverse of the menu's numbering: command 2003 gives depth 3.
        SetDepth(static_cast<int>(id - Command::FirstDepth) + 1);
        return true;
    }
    switch (id) {
    case Command::Copy: CopyDataToClipboard(); return true;
    case Command::Manager: ActiveVQView(kIndexManagerViewId); return true;
    case Command::Close:
    case Command::Hide: HideVQView(*this); return true;
    default: return CVQSelectList::OnCommand(id, argument);
    }
}

void CVQWndBlockInfo::OnLButtonDblClkOnListRecord(int line)
{
    CVQSelectList::OnLButtonDblClkOnListRecord(line);
    OpenSelectedClass();
}

void CVQWndBlockInfo::OpenSelectedClass()
{
    const BelongingClass* row = GetSelectedData<BelongingClass>();
    if (!row || row->type.position == 0)
        return;
    ShowClassInAnalysisView(row->type);
}

int CVQBlockInfoView::OnCreate()
{
    // The class list comes first because the stock list is docked to its left side. If either
    // cannot be created, the view's creation fails with -1.
    if (!m_list.CreateDocked(Text("所属板块列表"), *this, 1))
        return -1;
    m_list.onDropped = [this](const std::vector<SecurityKey>& stocks) { SetStockCodes(stocks); };
    if (!m_stocks.CreateDocked(Text("品种列表"), *this, 2))
        return -1;
    DockVQWnd(m_stocks, &m_list, DockSide::Left, 0.3f);
    m_stocks.Show(false);
    SetVQViewTitle(Text("所属板块"));
    return 0;
}

void CVQBlockInfoView::NoteCursorStock(std::string_view code, std::string_view market)
{
    cursorStock = SecurityKey{market, code};
    ++cursorMoves;
}

// `std::exchange` stores the current count and returns the one seen before, so reopening without a
// cursor move keeps the securities already shown. Hiding the view stops at the first condition and
// leaves the count unread.
void CVQBlockInfoView::OnShowWindow(bool shown)
{
    CVQView::OnShowWindow(shown);
    // Opened from a menu, it shows the security that the user has moved to while it was out of sight.
    if (shown && cursorStock && std::exchange(m_cursorMovesSeen, cursorMoves) != cursorMoves)
        SetStockCodes({&*cursorStock, 1});
}

void CVQBlockInfoView::SetStockCode(std::string_view code, std::string_view market)
{
    // Marks the cursor's moves as seen, so that showing the view afterwards does not replace this
    // security with the one noted earlier.
    m_cursorMovesSeen = cursorMoves;
    const SecurityKey stock{market, code};
    SetStockCodes({&stock, 1});
}

void CVQBlockInfoView::SetStockCodes(std::span<const SecurityKey> stocks)
{
    // Securities that the code table does not know are left out.
    std::vector<SecurityKey> known;
    std::vector<StockListRow> rows;
    std::string name;
    for (const SecurityKey& stock : stocks) {
        if (const auto found = SearchHistoryCode(stock.code.view(), stock.market.view())) {
            known.push_back(stock);
            name = found->name.str();
            rows.push_back({stock.code.str(), name, stock.market.str()});
        }
    }
    m_stocks.SetStocks(std::move(rows));
    // Has to follow `SetStocks`, which hides the list. Securities left out above do not count: two
    // sent with one unknown show no stock list.
    m_stocks.Show(known.size() > 1);
    // `name` holds the last security found, which is the right one only when exactly one is known.
    // Three known securities give "3个品种 所属板块", and none gives a count of 0 over an empty list. The
    // title is built before `known` is moved away.
    const std::string title = known.size() == 1 ? Format("%s%s %s", known[0].code.view(), name, Text("所属板块"))
                                                : Format(Text("%d个品种 所属板块"), known.size());
    m_list.SetStockCodes(std::move(known), title);
}

}  // namespace tt::quotes
