// The quote list's mouse, selection, and drag and drop.
#include "base/Format.h"
#include "chartkernel/api/IndicatorEntry.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/boards/BoardLinks.h"
#include "charts/analysis/list/CellPainters.h"
#include "charts/analysis/shell/ChartResource.h"
#include "frameworkapi/framework/PopTip.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassMembership.h"
#include "quotes/hub/api/ClassMenus.h"

namespace tt::charts {
namespace {

/// The pop tips of the header, and the commands of their links.
namespace HeaderTip {
// OfferHeaderTip hands out both kinds of number, but only the last three come back: OnVQTip
// switches on them, and a link without a case there does nothing when clicked.
enum : int { Columns = 201, Names = 203, EditHeader = 1000, BlockMarkColors = 1001, SwitchBlockMarks = 1002 };
}

/// The information button: its width, and how far its icon's left edge lies from its right edge.
constexpr int kInfoButtonWidth = 18, kInfoIconInset = 17;

}  // namespace

// The selection holds positions and not lines, so a mark stays with its security when the rows
// change places.
bool CVQWndPriceList::IsMultiStock(StockPosition position) const
{
    return std::ranges::find(m_selection, position) != m_selection.end();
}

void CVQWndPriceList::SetMarkedStocks(std::vector<StockPosition> positions)
{
    // No row has line -1, so the next Shift stretch counts as a new one and toggles its first line
    // too.
    m_anchorLine = -1;
    m_selection = std::move(positions);
    Invalidate();
}

void CVQWndPriceList::ToggleSelection(int line)
{
    // The erase returns how many marks it removed: 0 means the row was unmarked, and it is added;
    // otherwise the erase itself was the toggle. A line outside the rows changes no mark.
    if (line >= 0 && line < std::ssize(m_rows) && std::erase(m_selection, m_rows[line].position) == 0)
        m_selection.push_back(m_rows[line].position);
    Invalidate();
}

// Toggles each line between the two, in either direction. From 3 to 6 it toggles 3, 4, 5 and 6 and
// keeps 6 as the anchor; going on from 6 to 8 toggles only 7 and 8, since toggling 6 again would
// unmark it. Going back from 8 to 6 then toggles 7 and 6 off.
void CVQWndPriceList::AddStocksToMultiRecord(int from, int to)
{
    // The line on which the last stretch ended has had its turn.
    const bool continues = std::exchange(m_anchorLine, to) == from;
    for (int line = std::min(from, to); line <= std::max(from, to); ++line) {
        if (line != from || !continues)
            ToggleSelection(line);
    }
}

void CVQWndPriceList::ClearSelection()
{
    m_anchorLine = -1;
    if (!std::exchange(m_selection, {}).empty())
        Invalidate();
}

std::vector<quotes::VQLPARAM_STOCKCODE> CVQWndPriceList::GetMultiSelStockCodeTable()
{
    std::vector<quotes::VQLPARAM_STOCKCODE> stocks;
    // Each quote is turned into a code entry at once, because GetStockHQData returns a pointer to
    // one buffer that the next line overwrites.
    const auto add = [&](const stock_hq* quote) {
        if (quote)
            stocks.push_back(quotes::GetCodeInfo(quote->code, quote->market));
    };
    // Marks count only from two up. With one mark or none the cursor's security is the answer,
    // even if the single mark is on another row; without a cursor quote the table is empty.
    if (m_selection.size() <= 1) {
        add(CursorQuote());
        return stocks;
    }
    // The result follows the order of marking, not that of the rows. A marked security that has
    // left the list gives line -1, hence a null quote, which is passed over.
    for (const StockPosition position : m_selection)
        add(GetStockHQData(GetListLineFromStockRecord(position)));
    return stocks;
}

// Returns the line only when the point lies in the strip of kAttentionWidth at the left of an
// attention or row number cell, and -1 anywhere else.
int CVQWndPriceList::GetStockEyeRecord(CPoint point)
{
    const int line = GetRecordFromPoint(point), column = GetColumnFromPoint(point), field = FieldAt(column);
    const bool marked = line >= 0 && (field == Field::Attention || field == Field::RowNumber);
    return marked && point.x < GetItemRect(line, column).left + kAttentionWidth ? line : -1;
}

bool CVQWndPriceList::OnDateLabels(UINT message, UINT flags, CPoint point)
{
    if (!m_dateLabelRect.PtInRect(point))
        return false;
    Host().OnDateLabelMouse(message, flags, point);
    // A click may have changed the day, so the rows are read again; doing so for each movement of
    // the mouse would reload the list continually.
    if (message != WM_MOUSEMOVE)
        ReadHistoryHQData();
    return true;
}

void CVQWndPriceList::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_hooks.clicked)
        m_hooks.clicked();
    if (OnDateLabels(WM_LBUTTONDOWN, flags, point) || m_headerTabs.OnLButtonDown(point))
        return;
    // The cursor line must be taken before the base class handles the press, which may move it: it
    // is the start of a Shift stretch and tells whether a plain click went to another row.
    const int before = GetCursorLine(), line = GetRecordFromPoint(point);
    CVQListCtrl::OnLButtonDown(flags, point);
    const stock_hq* quote = GetStockHQData(line);
    if (!quote)
        return;
    if (flags & MK_SHIFT) {
        AddStocksToMultiRecord(before, line);
    } else if (flags & MK_CONTROL) {
        // The first Ctrl click takes the cursor's row along: with the cursor on 2, a click on 5
        // marks both. A click on the cursor's own row marks just that one.
        if (m_selection.empty() && before != line)
            ToggleSelection(before);
        ToggleSelection(line);
    } else {
        const int level = ModuleState().attention.GetStockEyeInfo(quote->position, m_info->listKind);
        // A press on the row that already has the cursor keeps the marks, so several marked
        // securities survive it.
        if (line != before)
            ClearSelection();
        // Level 1 goes to 0 and every other level goes to 1, so a click on a level of 2 gives 1
        // and not 0.
        if (GetStockEyeRecord(point) >= 0)
            SetStockEye(level == 1 ? 0 : 1);
        else if (OnInfoButton(point))
            OpenInfoButtonMenu(*quote);
    }
}

void CVQWndPriceList::OnLButtonDblClk(UINT flags, CPoint point)
{
    // The first press of the double click has already switched the attention mark, so the second
    // must not go on to open the security.
    if (OnDateLabels(WM_LBUTTONDBLCLK, flags, point) || GetStockEyeRecord(point) >= 0)
        return;
    if (m_indexFooter.PtInRect(point)) {
        CollapseIndex();
    } else if (m_headerTabs.HitTest(point) >= 0) {
        EditFieldDef();
    } else if (m_titleRect.PtInRect(point) && IsEditable()) {
        if (const auto chosen = quotes::SelectClassTypeDialog(&m_info->classType, "选择类型", 0))
            ShowClass(*chosen);
    } else {
        CVQListCtrl::OnLButtonDblClk(flags, point);
    }
}

void CVQWndPriceList::OnLButtonDblClkOnListRecord(int)
{
    // The shared description has to name the cursor's security before the command runs and looks
    // for it.
    PublishCursor();
    // Posted: the command may replace this window.
    PostCommand(m_openCommand);
}

void CVQWndPriceList::OnRButtonUp(UINT flags, CPoint point)
{
    if (m_hooks.clicked)
        m_hooks.clicked();
    if (OnDateLabels(WM_RBUTTONUP, flags, point))
        return;
    // A tip left open over the header would cover the top of the menu that opens beneath it.
    HideVQPopTip(-1, this);
    const stock_hq* quote = GetStockHQData(GetRecordFromPoint(point));
    if (GetStockEyeRecord(point) >= 0) {
        CMenu menu = CreateEyeMenu();
        Track(menu, point);
    } else if (IsEditable() && quote && FieldAt(GetColumnFromPoint(point)) == Field::Name) {
        // A copy, since the quote points into the list's own buffer, which a refresh can overwrite
        // while the menu is open.
        const stock_hq chosen = *quote;
        ParkQuote(&chosen, GetSafeHwnd());
        PopupSecurityMenu(chosen, CRect::At(ClientToScreen(point), {}));
    } else if (IsEditable() && GetHeadRect().PtInRect(point)) {
        PopupFieldMenu(point);
    } else if (IsEditable() && m_titleRect.PtInRect(point)) {
        m_headerTabs.OnLButtonDown(point);
        CMenu menu;
        CreatePriceFiledDefMenu(menu);
        Track(menu, point);
    } else {
        PopupMainMenu(point);
    }
}

void CVQWndPriceList::OnMButtonDown(UINT, CPoint)
{
    if (m_hooks.clicked)
        m_hooks.clicked();
}

void CVQWndPriceList::OnMouseMove(UINT flags, CPoint point)
{
    // The result is dropped here: unlike a click, a movement over the labels still goes on to the
    // tabs and the rows.
    OnDateLabels(WM_MOUSEMOVE, flags, point);
    m_headerTabs.OnMouseMove(flags, point);
    CVQListCtrl::OnMouseMove(flags, point);
    // Reads the hover line, so it follows the base class's handling of the movement.
    UpdateInfoButton(point);
    if (GetVQWndID() == WNDTPL_VIEW_PRICE_LIST)
        OfferHeaderTip(flags, point);
    const int line = GetRecordFromPoint(point), column = GetColumnFromPoint(point);
    const stock_hq* quote = FieldAt(column) == Field::Name ? GetStockHQData(line) : nullptr;
    if (!quote)
        return;
    const CRect cell = GetItemRect(line, column);
    // The owner's tip takes precedence and covers the whole name cell; the tip of the block marks
    // appears only over the strip where they are drawn.
    if (m_hooks.tip) {
        SetToolTipInfo(cell, m_hooks.tip(stock_hq(*quote)));
    } else if (ShowsBlockMarks() && point.x < cell.left + kBlockMarkWidth) {
        if (const std::string blocks = quotes::GetBlockMarkTip(quote->position, IsPastDay()); !blocks.empty())
            SetToolTipInfo(cell, Format("#Title#%s%s#Title#", quote->code, quote->name) + blocks);
    }
}

void CVQWndPriceList::OnMouseOut()
{
    CVQListCtrl::OnMouseOut();
    // The open menu takes the mouse away; the button stays pressed until it closes.
    if (!m_infoButton.pressed)
        UpdateInfoButton({-1, -1});
}

CRect CVQWndPriceList::InfoButtonRect(int line)
{
    for (int column = 0; ColumnAt(column); ++column) {
        if (FieldAt(column) != Field::Name)
            continue;
        const CRect cell = GetItemRect(line, column);
        if (cell.IsRectEmpty())
            return {};
        // Cells that hold charts are taller than a line of text, which the button keeps to.
        const int bottom = std::min(cell.bottom, cell.top + 1 + m_listFont.text.Font().Height() + 6);
        // A name cell from 100 to 200 puts the button at 182 to 200. In one from 100 to 110 the
        // button starts at 100 instead of 92, so that it does not reach into the column before it.
        return {std::max(cell.left, cell.right - kInfoButtonWidth), cell.top + 1, cell.right, bottom};
    }
    return {};
}

// Works out line, place and hot state anew, and repaints both the old and the new rectangle if
// something changed. Without a hovered line the rectangle is empty, which contains no point, so
// the button cannot be hot.
void CVQWndPriceList::UpdateInfoButton(CPoint point)
{
    InfoButton& button = m_infoButton;
    const CRect shown = button.line >= 0 ? button.rect : CRect{};
    const bool wasHot = button.hot;
    button.line = GetHoverLine();
    button.rect = button.line >= 0 ? InfoButtonRect(button.line) : CRect{};
    button.hot = button.rect.PtInRect(point);
    if (button.rect != shown || button.hot != wasHot) {
        InvalidateRect(shown);
        InvalidateRect(button.rect);
    }
}

bool CVQWndPriceList::OnInfoButton(CPoint point) const
{
    return m_infoButton.line >= 0 && m_infoButton.rect.PtInRect(point);
}

// Takes the quote by value, because the list's buffer may be refilled, or the list itself
// destroyed, before the menu returns.
void CVQWndPriceList::OpenInfoButtonMenu(stock_hq quote)
{
    const WndRef<CVQWndPriceList> alive = this;
    m_infoButton.pressed = true;
    // Paints the pressed look now, before the menu takes over.
    RedrawWindow();
    PopupSecurityMenu(quote, m_infoButton.rect.Moved(ClientToScreen({})));
    if (!alive)
        return;  // the menu's command replaced the list
    m_infoButton.pressed = false;
    // The pointer may have gone elsewhere while the menu was open, so the hover is worked out from
    // where it is now.
    UpdateInfoButton(ScreenToClient(GetCursorPos()));
    Invalidate();
}

void CVQWndPriceList::DrawInfoButton(CDC& dc)
{
    InfoButton& button = m_infoButton;
    // The rows may have moved under the mouse since it last moved.
    if (!button.pressed)
        button.line = GetHoverLine();
    if (button.line < 0)
        return;
    // The rectangle is stored as well as drawn: OnInfoButton tests clicks against it.
    button.rect = InfoButtonRect(button.line);
    if (button.rect.IsRectEmpty())
        return;
    if (button.pressed) {
        CVQDraw::DrawVQMenuFrame(dc, button.rect, COLOR_BTNFACE, COLOR_3DDKSHADOW);
        CVQDraw::DrawMenuBarShade(dc, button.rect);
    } else if (button.hot) {
        dc.FillSolidRect(button.rect, COLOR_BTNFACE);
        CVQDraw::draw_RectangleBorder(dc, button.rect.Deflated(0, 0, 1, 1), COLOR_3DDKSHADOW);
    }
    const CBitmap icon = StockIcon::Information;
    dc.DrawBitmap(CPoint{button.rect.right - kInfoIconInset, button.rect.CenterPoint().y - icon.Size().cy / 2}, icon);
}

void CVQWndPriceList::OfferHeaderTip(UINT flags, CPoint point)
{
    const int column = GetColumnFromPoint(point);
    if (column < 0 || !GetHeadRect().PtInRect(point))
        return;  // a tip that is open closes once the pointer has left it and its cell
    if (flags & (MK_LBUTTON | MK_RBUTTON)) {
        HideVQPopTip(HeaderTip::Columns, this);
        return;
    }
    const bool names = FieldAt(column) == Field::Name;
    PopTip tip{.id = names ? HeaderTip::Names : HeaderTip::Columns};
    if (names) {
        tip.text = Tr("板块标示: 名称前的色块表示所属板块");
        tip.links = {{Tr("显示板块标示"), HeaderTip::SwitchBlockMarks, m_showBlockMarks != 0},
                     {Tr("设置板块标示颜色"), HeaderTip::BlockMarkColors}};
    } else {
        tip.text = Tr("点击栏目排序，拖动栏目改变位置");
        tip.links = {{Tr("修改表头定义"), HeaderTip::EditHeader}};
    }
    // Line -1 is the header row, so the tip is tied to the header cell under the pointer.
    ShowVQPopTip(*this, ClientToScreen(point), GetItemRect(-1, column), std::move(tip));
}

void CVQWndPriceList::OnVQTip(int command)
{
    switch (command) {
    case HeaderTip::EditHeader: EditFieldDef(); break;
    case HeaderTip::BlockMarkColors: PostCommand(PriceListCmd::BlockMarkColors); break;
    case HeaderTip::SwitchBlockMarks: OnVQProcessor(PriceListCmd::ShowBlockMarks, 1); break;
    default: break;
    }
}

void CVQWndPriceList::OnDrag(CPoint pressPoint)
{
    if (GetRecordFromPoint(pressPoint) < 0)
        return;
    // The drag carries the first security; lists and labels take the others from the module.
    SetOperateStockCode();
    // A copy, so that the label and the dragged security do not depend on what happens to the
    // module's table during the drag.
    const auto stocks = ModuleState().selfCodeStocks;
    if (stocks.empty())
        return;
    std::string text = Format("%s %s", stocks[0].code, stocks[0].name);
    if (stocks.size() > 1)
        text += Format("...(%d个)", stocks.size());
    const WndRef<CVQWndPriceList> alive = this;
    DragDropEnter(ViewCmd::ShowStock, text, stocks[0]);
    // The drop has used the target line by now; it is forgotten even if the drag was given up, and
    // repainted only if one was shown.
    if (alive && std::exchange(m_dropLine, -1) >= 0)
        Invalidate();
}

// Rows can be moved only while they stand in the class's own order and the class has a command for
// moving; under a ranking a new place would mean nothing.
bool CVQWndPriceList::CanReorder() const
{
    return IsNormal() && m_info->order().mode == ListOrder::ByInstrument &&
           m_info->classTable.listCommands[quotes::ListEdit::Move] != 0;
}

DropEffect CVQWndPriceList::OnDragDropOver(const DragData& data, CPoint point)
{
    if (data.kind == PriceListCmd::FieldDrag)
        return MarkListHeadItem(point) >= 0 ? DropEffect::Move : DropEffect::Add;
    if (data.kind == ViewCmd::ShowClass || data.kind == PriceListCmd::ClassChosen)
        return DropEffect::Accept;
    if (data.kind != ViewCmd::ShowStock)
        return DropEffect::None;
    if (data.source != GetSafeHwnd())
        return m_info->classTable.documentKind == quotes::ClassKind::SelfSelected ? DropEffect::Move
                                                                                  : DropEffect::Accept;
    if (!CanReorder())
        return DropEffect::None;
    const CRect rows = GetListRect();
    // Each call scrolls by one line. With rows from 20 to 220 and a line height of 20, a pointer
    // below 200 scrolls down and one above 20 scrolls up.
    if (point.y < rows.top || point.y > rows.bottom - GetLineHeight())
        SetFirstLine(GetFirstLine() + (point.y < rows.top ? -1 : 1));
    const int line = GetRecordFromPoint(point);
    // The cursor's row is the one being dragged, so it is no target for itself.
    const int target = line == GetCursorLine() ? -1 : line;
    if (std::exchange(m_dropLine, target) != target)
        Invalidate();
    return target >= 0 ? DropEffect::Move : DropEffect::None;
}

void CVQWndPriceList::OnDragDrop(const DragData& data, CPoint point)
{
    if (const auto* field = data.As<chartkernel::VQEZPROGRAM_LIST>(PriceListCmd::FieldDrag)) {
        const int column = IsNormal() ? MarkListHeadItem(point) : -1;
        // Takes the mark off the header, after the column under the pointer has been read.
        MarkListHeadItem({-1, -1});
        // A drop on the first column after the locked ones replaces it, and on another column
        // inserts before or beside it; off the header, or in a list that is not a normal one, the
        // field becomes the ranking.
        const Placement onHeader = column == Header().lockedCount ? Placement::Replace : Placement::Insert;
        SetPriceListHeadItem(column, *field, column < 0 ? Placement::Ranking : onHeader);
    } else if (const auto* type = data.As<VQTradeData_StockClassType>(data.kind)) {
        SendCommand(ViewCmd::ShowClass, reinterpret_cast<LPARAM>(type));
    } else if (const auto stocks = DraggedStocks(data); !stocks.empty()) {
        if (data.source == GetSafeHwnd() && m_dropLine >= 0) {
            const int move =
                m_info->classTable.listCommands[IsPastDay() ? quotes::ListEdit::MoveInHistory : quotes::ListEdit::Move];
            // Moving down needs one more: with the cursor on 2, a drop on 5 passes 6, while from 5
            // a drop on 2 passes 2.
            quotes::ListEditCommand{static_cast<UINT>(move)}(stocks, m_info->classType,
                                                             m_dropLine + (m_dropLine > GetCursorLine()));
        } else if (m_info->classTable.documentKind == quotes::ClassKind::SelfSelected) {
            quotes::AddToSelfSel(stocks, m_info->classType, true);
        }
        // The rows are read first, because the search that puts the cursor on the first dragged
        // security looks through them.
        Reload();
        SearchStock(stocks[0].code, stocks[0].market);
    }
}

std::vector<quotes::VQLPARAM_STOCKCODE> DraggedStocks(const DragData& data)
{
    const auto* stock = data.As<quotes::VQLPARAM_STOCKCODE>(ViewCmd::ShowStock);
    if (!stock)
        return {};
    // The drag itself carries one security. If it came from a quote list, the whole set that
    // OnDrag had prepared is taken from the module; any other source, or a handle without a window
    // object, gives just the one.
    return dynamic_cast<CVQWndPriceList*>(CWnd::FromHandle(data.source)) ? ModuleState().selfCodeStocks
                                                                         : std::vector{*stock};
}

}  // namespace tt::charts
