/*
 * Runs a list of the securities linked to the quote in m_quote, with optional quote boards and a
 * chart to its left. TimerReflash turns the quote's linked codes into rows, and the selected row
 * is looked up in the quote table and stored in m_linked. The boards and the chart are given the
 * address of m_linked, so it is refilled or emptied in place, first on selection and later when
 * feed notices reach OnVQProcessor. Painting cuts the boards and chart out of the list's
 * rectangle, then posts kPlaceChart so that the chart window is made or moved afterwards.
 */
#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/LinkedSecurities.h"
#include "charts/analysis/detail/ListMenus.h"
#include "charts/analysis/detail/ListWidth.h"
#include "charts/analysis/detail/SelfCodeMenu.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/controls/ScrollBar.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

enum ColumnId { kCode = 1, kName };

constexpr int kCodeWidth = 52, kNameWidth = 102;

}  // namespace

void CVQWndHKLinkSecurity::InitilizeSet()
{
    m_listColor.title = {0xFFFFFF, 0xFF40FF, 0xFF40FF};
    m_listColor.row = {0xFF0000, 0xFFFFFF, 0xFFFFFF};
    m_listColor.verticalLine = 0;
    m_listColor.lockLine = 0x808080;
    m_listSet.verticalLines = 0;
    InitResoruce();
}

// The defaults are assigned before ReadRegistSaveDataFromFrame, because assigning them later would
// overwrite restored values. SetHead comes last since the restored m_showMode decides which
// columns exist.
int CVQWndHKLinkSecurity::OnCreate()
{
    m_listColor.title = {0xFFFFFF, 0xFF40FF, 0xFF40FF};
    m_listColor.row = {0xFFFFFF, 0, 0};
    m_listColor.verticalLine = 0;
    m_listColor.lockLine = 0x808080;
    m_listSet.verticalLines = 0;
    RegisterSaveData(1, m_chartWidth);
    RegisterSaveData(2, m_showMode);
    RegisterSaveData(3, m_showBoards);
    RegisterSaveData(4, m_showChart);
    RegisterSaveData(10, m_listFont);
    RegisterSaveData(11, m_listColor);
    RegisterSaveData(12, m_listSet);
    ReadRegistSaveDataFromFrame();
    EnableSort(false);
    SetHead();
    return 0;
}

// Mode 0 leaves only the code column, mode 1 only the name column, and 2 gives both. Columns and
// orientation both enter into LineWidth, so anything that changes either must come through here
// for the new least width to be reported.
void CVQWndHKLinkSecurity::SetHead()
{
    std::vector<ListColumn<HKLinkedItem>> columns;
    if (m_showMode != 1)
        columns.push_back({"代码", kCodeWidth, &HKLinkedItem::Shown, {.id = kCode}});
    if (m_showMode != 0)
        columns.push_back({"经纪商", kNameWidth, &HKLinkedItem::name, {.id = kName}});
    SetHeadDef(columns);
    SetListStyle(m_vertical ? 0x20 : 0x1020);
    // Just one direction can scroll at a time, and the orientation decides which.
    SetScroll(m_vertical ? ScrollMode::Auto : ScrollMode::Never, m_vertical ? ScrollMode::Never : ScrollMode::Auto);
    Invalidate();
    if (onColumnsChanged)
        onColumnsChanged();
    ReportLeastWidth(*this, m_leastWidth);
}

// Hidden columns add nothing. With both columns and a horizontal list the result is 2 + 52 + 102 =
// 156; with codes only it is 2 + 52 = 54. A vertical list adds the bar's thickness to that.
int CVQWndHKLinkSecurity::LineWidth()
{
    // The frame takes a pixel on each side; a vertical list keeps room for its bar, which a long list shows. Both bars
    // are drawn in the list's one thickness.
    constexpr int kFrame = 2;
    int width = kFrame + (m_vertical ? GetHScrollBar().GetThickness() : 0);
    for (const VQLISTCTRL_HEAD& column : GetHeads())
        width += column.hidden ? 0 : column.width;
    return width;
}

// The height is returned as 0, so only the width carries a demand. With the boards off, a chart of
// 200 and a horizontal list of both columns, the width is 0 + 200 + 1 + 156 = 357.
CSize CVQWndHKLinkSecurity::GetLeastSize()
{
    // The boards keep their own width and the chart the one the user dragged it to; a line left of the list parts them.
    constexpr int kSeparator = 1;
    // HasBoards is more than a test: it creates the boards on first use, so it has to run before
    // m_priceBoard is dereferenced.
    const int boards = m_showBoards && HasBoards() ? m_priceBoard->CalcPanSize().cx : 0;
    const int chart = m_showChart && m_chartColors ? m_chartWidth : 0;
    const int separator = boards + chart > 0 ? kSeparator : 0;
    return {boards + chart + separator + LineWidth(), 0};
}

// The chart window is not touched here. The repaint requested below reaches LayOutChart, which
// drops the chart or asks for it to be placed.
void CVQWndHKLinkSecurity::ShowBoardsAndChart(bool boards, bool chart)
{
    m_showBoards = boards;
    m_showChart = chart;
    ReportLeastWidth(*this, m_leastWidth);
    Invalidate();
}

void CVQWndHKLinkSecurity::OnDestroy()
{
    CVQSelectList::OnDestroy();
    CloseTeleChannel();
    // The chart was handed a pointer to m_linked, a member of this window, so it is destroyed
    // before that member goes.
    m_chart.reset();
}

// Hiding gives up the tick request. Showing refills the quote first, then forces a rebuild of the
// rows, through which the selected security's ticks can be requested again.
void CVQWndHKLinkSecurity::OnShowWindow(bool shown)
{
    CVQSelectList::OnShowWindow(shown);
    if (!shown) {
        CloseTeleChannel();
        return;
    }
    if (m_quote)
        quotes::FillQuoteByCode(m_quote->code, m_quote->market, m_quote);
    // Forgetting the last read position keeps TimerReflash from returning early when the count and
    // position are the same as before hiding.
    m_readPosition = kNoPosition;
    TimerReflash();
}

// Rows are rebuilt only when the quote's linked count differs from the rows held or its position
// has moved since the last read. With 12 rows, a count of 12 and the same position, nothing
// happens; a new position alone is enough for a rebuild.
void CVQWndHKLinkSecurity::TimerReflash()
{
    if (!m_quote) {
        m_items.clear();
        ClearListData();
        m_linked = {};
        return;
    }
    if (m_quote->linkedCount == std::ssize(m_items) && m_quote->position == m_readPosition)
        return;
    m_readPosition = m_quote->position;
    m_items = BuildLinkedItems(quotes::GetLinkedCodes(m_quote->code, m_quote->market));
    // The assignment above replaced the rows, so the list must be pointed at the new ones before
    // the cursor or selected row is used.
    SetListDataPointer(m_items);
    if (m_items.empty()) {
        m_linked = {};
    } else if (GetCursorLine() >= 0 && GetCursorLine() < std::ssize(m_items)) {
        SetLinkedSecurityStockHQ();
    } else {
        SetCursorLine(0);
    }
    Invalidate();
    if (m_showChart && m_chart)
        m_chart->TimerReflash();
}

// Gives nothing when no row is selected and also for a blank row, which BuildLinkedItems leaves
// for a code it could not find. Callers therefore need only test the optional. The code is cut to
// its first five characters, although a row may hold six.
std::optional<quotes::VQLPARAM_STOCKCODE> CVQWndHKLinkSecurity::SelectedCode() const
{
    const HKLinkedItem* item = GetSelectedData<HKLinkedItem>();
    if (!item || item->code.empty())
        return std::nullopt;
    quotes::VQLPARAM_STOCKCODE code;
    code.market = item->market.view();
    code.code = item->code.view().substr(0, 5);
    code.name = item->name;
    return code;
}

// Makes the selected row the current security: looks up its quote, swaps the tick request and
// passes the news on. With the chart shown, the chart is refreshed; otherwise the parent is told,
// and only if the code really changed, so a rebuild that lands on the same security sends nothing.
void CVQWndHKLinkSecurity::SetLinkedSecurityStockHQ()
{
    const HKLinkedItem* item = GetSelectedData<HKLinkedItem>();
    // Copied into a string because m_linked is overwritten before the comparison below.
    const std::string before = m_linked.code.str();
    // The code as the table knows it, without the kind shown after it.
    const auto quote = item && !item->code.empty() ? quotes::GetQuoteByCode(item->code, item->market) : std::nullopt;
    // A failed lookup leaves a default quote, whose empty code later stops the reload notice from
    // requesting ticks.
    m_linked = quote.value_or(stock_hq{});
    if (quote)
        m_request = quotes::RequestTodayTicks(GetSafeHwnd(), m_request, quotes::CodeOfQuote(m_linked), false);
    else
        CloseTeleChannel();
    if (m_showChart && m_chart) {
        m_chart->SetStockHQ(&m_linked);
        m_chart->TimerReflash();
    } else if (m_linked.code.view() != before) {
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_VQPROCESSOR, kSelectionChanged, reinterpret_cast<LPARAM>(&m_linked));
    }
    Invalidate();
}

void CVQWndHKLinkSecurity::OnChangedSelectItem(int line)
{
    CVQSelectList::OnChangedSelectItem(line);
    SetLinkedSecurityStockHQ();
}

void CVQWndHKLinkSecurity::OnLButtonDblClkOnListRecord(int)
{
    if (const auto code = SelectedCode())
        if (CVQView* view = GetParentView())
            view->SendMessage(WM_VQPROCESSOR, ViewCmd::ShowStock, reinterpret_cast<LPARAM>(&*code));
}

void CVQWndHKLinkSecurity::OnDrag(CPoint)
{
    // The chart's edge is being moved, not the security.
    if (m_dragging)
        return;
    if (const auto code = SelectedCode())
        DragDropEnter(ViewCmd::ShowStock, Format("%s %s", code->code, code->name), *code);
}

// Narrows rect step by step, and what remains is the list's own area: one pixel of border, the
// title band, then boards and chart from the left. The widths taken here must agree with
// GetLeastSize, or the reported width will not fit what is drawn.
void CVQWndHKLinkSecurity::OnGetListRectPos(CDC& dc, CRect& rect)
{
    dc.FrameRect(rect, m_listColor.headBorder);
    rect = rect.Deflated(1, 1);
    // The font is selected before TextHeight measures it, as the band's height depends on it: a
    // text height of 14 gives a band of 17.
    dc.SelectObject(m_listFont.head.Font());
    const std::string title = Tr("关联品种", TextGroup::DetailWords);
    const CRect band = rect.CutTop(dc.TextHeight() + 3);
    CVQDraw::draw_GradientFillNS(dc, band, m_listColor.title.back1, m_listColor.title.back2);
    dc.DrawText(title, band, DT_CENTER | DT_VCENTER | DT_SINGLELINE, m_listColor.title.text);
    const int listLeft = rect.left;
    if (m_showBoards && HasBoards())
        DrawBoards(dc, rect);
    LayOutChart(dc, rect);
    // The dividing line costs its pixel only if boards or chart took some width, the same
    // condition as the separator in GetLeastSize.
    if (rect.left != listLeft) {
        dc.Line({rect.left, rect.top}, {rect.left, rect.bottom}, CPen(m_listColor.lockLine));
        rect.left += 1;
    }
}

// Creates both boards on first use, once m_look is present. They receive the address of m_linked
// just that once, so later quotes need only be written into it.
bool CVQWndHKLinkSecurity::HasBoards()
{
    if (!m_look)
        return false;
    if (!m_priceBoard) {
        m_priceBoard = std::make_unique<CVQDrawPricePan>(*this);
        m_priceBoard->SetToPricePan(VQPRICE_PANSET::Standard);
        m_bookBoard = std::make_unique<CVQDrawPricePan>(*this);
        m_bookBoard->SetToMMPPan(5);
        for (CVQDrawPricePan* board : {m_priceBoard.get(), m_bookBoard.get()}) {
            board->SetSetInfo(m_look);
            board->SetStockHQ(&m_linked);
        }
    }
    // Applied on each call, not only at creation, so that a changed setting reaches boards that
    // already exist.
    m_priceBoard->SetPricePanStyle(PricePanStyle::Of(*m_look.set));
    return true;
}

// Both boards share the price board's width and stand one above the other. The book board gets at
// most the height left over: in a column of 300 with a price board of 200, a book board of 150 is
// given 100.
void CVQWndHKLinkSecurity::DrawBoards(CDC& dc, CRect& rect)
{
    const CSize price = m_priceBoard->CalcPanSize();
    const CSize book = m_bookBoard->CalcPanSize();
    CRect boards = rect.CutLeft(price.cx);
    dc.FillSolidRect(boards, m_look.color->valueBack1);
    m_priceBoard->SetDrawRect(boards.CutTop(price.cy));
    m_bookBoard->SetDrawRect(boards.CutTop(std::min(book.cy, boards.Height())));
    m_priceBoard->OnDraw(dc);
    m_bookBoard->OnDraw(dc);
}

void CVQWndHKLinkSecurity::LayOutChart(CDC& dc, CRect& rect)
{
    if (!m_showChart || !m_chartColors) {
        m_chart.reset();
        m_chartRect = {};
        return;
    }
    // At least one pixel is left for the dividing line: in a width of 400, a chart width of 500
    // becomes 399. m_chartWidth itself is unchanged, so the chart regains its size when the window
    // widens. The inner max keeps the upper bound from falling below 0, which std::clamp does not
    // allow.
    m_chartRect = rect.CutLeft(std::clamp(m_chartWidth, 0, std::max(rect.Width() - 1, 0)));
    CVQDraw::draw_GradientFillNS(dc, m_chartRect, m_chartColors->back1, m_chartColors->back2);
    // Placed after the paint: the chart is a window of its own.
    PostMessage(WM_VQPROCESSOR, kPlaceChart);
}

// Runs from a posted message, so the chart may have been switched off since the paint that asked
// for it; the conditions are therefore tested again. The window is created on the first call and
// afterwards moved only when its rectangle differs.
void CVQWndHKLinkSecurity::PlaceChart()
{
    if (!m_showChart || !m_chartColors || m_chartRect.IsRectEmpty())
        return;
    if (!m_chart) {
        m_chart = MakeWnd<CVQWndRealChart>();
        m_chart->Create("走势", this, -1, m_chartRect);
        m_chart->SetSetInfo(m_look.fieldColors, m_look.color, m_look.set);
        m_chart->SetStockHQ(&m_linked);
        m_chart->TimerReflash();
    }
    if (m_chart->GetRectInParent() != m_chartRect)
        m_chart->MoveWindow(m_chartRect);
    m_chart->ShowWindow();
}

// The grip is four pixels wide: with a right edge at 200, x from 199 to 202 counts. An empty
// rectangle, as when the chart is off, has no edge.
bool CVQWndHKLinkSecurity::OnChartEdge(CPoint point) const
{
    return !m_chartRect.IsRectEmpty() && point.x >= m_chartRect.right - 1 && point.x <= m_chartRect.right + 2 &&
           point.y >= m_chartRect.top && point.y < m_chartRect.bottom;
}

void CVQWndHKLinkSecurity::OnLButtonDown(UINT flags, CPoint point)
{
    if (!OnChartEdge(point)) {
        CVQSelectList::OnLButtonDown(flags, point);
        return;
    }
    // While this flag is set, mouse moves resize the chart, OnDrag ignores the gesture and the
    // button's release ends the resizing. The capture keeps moves coming when the pointer leaves
    // the window.
    m_dragging = true;
    SetCapture();
    SetVQCursor(Cursor::SizeWE);
}

void CVQWndHKLinkSecurity::OnMouseMove(UINT flags, CPoint point)
{
    if (m_dragging) {
        m_chartWidth = std::max(point.x - m_chartRect.left - 1, 0);
        Invalidate();
        return;
    }
    SetVQCursor(OnChartEdge(point) ? Cursor::SizeWE : Cursor::Default);
    const int line = GetRecordFromPoint(point);
    if (const HKLinkedItem* item = GetItemData<HKLinkedItem>(line); item && !item->code.empty())
        SetToolTipInfo(GetItemRect(line, GetColumnFromPoint(point)),
                       Format("#Title#%s#Title#%s", item->Shown(), item->name));
    CVQSelectList::OnMouseMove(flags, point);
}

void CVQWndHKLinkSecurity::OnLButtonUp(UINT flags, CPoint point)
{
    if (!m_dragging) {
        CVQSelectList::OnLButtonUp(flags, point);
        return;
    }
    m_dragging = false;
    ReleaseCapture();
    // The least width is reported once at the end of the drag, while the moves before it only
    // repaint.
    ReportLeastWidth(*this, m_leastWidth);
}

void CVQWndHKLinkSecurity::OnMButtonUp(UINT flags, CPoint)
{
    if (CVQView* view = GetParentView())
        view->SendMessage(WM_VQPROCESSOR, flags & MK_SHIFT ? ListCommand::PageUp : ListCommand::PageDown);
}

bool CVQWndHKLinkSecurity::OnVQProcessor(UINT command, CommandValue argument)
{
    if (IsSelfCodeItem(command)) {
        if (const auto code = SelectedCode())
            AddToSelfCode(command, std::span(&*code, 1));
        return true;
    }
    switch (command) {
    case HongKongListCmd::CodesOnly:
    case HongKongListCmd::NamesOnly:
    case HongKongListCmd::CodesAndNames:
        // Relies on the three commands being numbered in a row, in this order, to give the modes
        // 0, 1 and 2 that SetHead and the property page use.
        m_showMode = static_cast<std::int32_t>(command - HongKongListCmd::CodesOnly);
        SetHead();
        return true;
    case HongKongListCmd::Horizontal:
    case HongKongListCmd::Vertical:
        m_vertical = command == HongKongListCmd::Vertical;
        SetHead();
        return true;
    case kShowBoards:
    case kShowChart:
        // Flips the part named by the command and passes the other one's present state through.
        ShowBoardsAndChart(command == kShowBoards ? !m_showBoards : m_showBoards,
                           command == kShowChart ? !m_showChart : m_showChart);
        return true;
    case kPlaceChart: PlaceChart(); return true;
    case kProperties: ActivePropertyPage(); return true;
    case quotes::FEED_NOTICE_PARTIAL:
    case quotes::FEED_NOTICE_DONE:
        quotes::FillQuoteByCode(m_linked.code, m_linked.market, &m_linked);
        Invalidate();
        return true;
    case quotes::FEED_NOTICE_CLOSED: CloseTeleChannel(); return true;
    case quotes::DATA_NOTIFY_RELOAD:
        if (!m_linked.code.empty())
            m_request = quotes::RequestTodayTicks(GetSafeHwnd(), m_request, quotes::CodeOfQuote(m_linked), false);
        return true;
    default: return CVQSelectList::OnVQProcessor(command, argument);
    }
}

bool CVQWndHKLinkSecurity::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = "港股相关品种";
    pages.languageGroup = TextGroup::DetailMenu;
    PropertyGroup& group = pages.AddPage("港股相关品种").AddGroup("相关品种");
    group.Options({}, &m_showMode, {{"只显示代码", 0}, {"只显示名称", 1}, {"显示代码和名称", 2}});
    group.Row({prop::Color("边框颜色:", &m_listColor.headBorder)});
    group.ListRows(&m_listFont, &m_listColor, &m_listSet);
    return true;
}

// Clicks on the head are left to the base class. Elsewhere the menu is built afresh, with the
// self-code popup only when a usable row is selected.
void CVQWndHKLinkSecurity::OnRButtonUp(UINT flags, CPoint point)
{
    if (IsOnListHead(*this, point)) {
        CVQSelectList::OnRButtonUp(flags, point);
        return;
    }
    CMenu menu;
    if (const auto code = SelectedCode())
        AddSelfCodePopup(menu, code->name.view());
    AddHongKongListItems(menu, m_showMode, m_vertical);
    menu.Add(kShowBoards, "显示报价板").Check(m_showBoards);
    // Disabled without chart colours, since LayOutChart would refuse to show the chart then.
    menu.Add(kShowChart, "显示走势图").Check(m_showChart).Enable(m_chartColors.has_value());
    menu.AddSeparator();
    menu.Add(kProperties, "属性(&R)").Image(StockIcon::Properties);
    // Texts are added untranslated and translated together here, so an item added after this call
    // would keep its raw text.
    menu.MapTexts([](std::string_view text) { return Tr(text, TextGroup::DetailMenu); });
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

}  // namespace tt::charts
