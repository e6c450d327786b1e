// The axes, the side lists and the area read-out of the star chart.

#include "charts/analysis/star/StarSideWindows.h"

#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/shell/menus/FieldMenus.h"
#include "charts/analysis/star/StarWnd.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

// Draws the two axis strips, fills and colours the side lists and prints the area read-out around
// the star chart's plot. The windows hold little of their own: each reaches the plot through its
// parent and reads settings, axis views and marks there while it paints or answers input. What the
// user does goes back as a method call on the plot or as a command to its OnVQProcessor. The rows
// of the info list are copies of the plot's marks, so a change is written to the marks, and
// FillInfoList then builds the rows anew.
enum ColumnId { kNumberColumn, kCodeColumn, kNameColumn, kLastColumn, kXColumn, kYColumn };
constexpr int kListFrame = 2;  ///< the list's border, left and right

// The comparison with zero is exact, so even the smallest difference takes the rising or falling
// colour.
COLORREF ColorOfSign(const VQSTAR_COLOR& colors, double difference)
{
    return difference > 0 ? colors.listRising : difference < 0 ? colors.listFalling : colors.listLevel;
}

}  // namespace

// Axes

CVQWndStar& CVQWndStarAxis::Plot() const
{
    // The cast is unchecked: an axis may only be created as a direct child of a CVQWndStar.
    return static_cast<CVQWndStar&>(*GetParent());
}

void CVQWndStarAxis::OnDraw(CDC& dc)
{
    const CRect rect = GetClientRect();
    if (rect.IsRectEmpty())
        return;
    dc.FillSolidRect(rect, Plot().Settings().colors.axisBack);
    if (m_vertical)
        DrawVertical(dc, rect);
    else
        DrawHorizontal(dc, rect);
}

void CVQWndStarAxis::DrawHorizontal(CDC& dc, const CRect& rect)
{
    const StarSettings& settings = Plot().Settings();
    const VQSTAR_COLOR& colors = settings.colors;
    const StarAxisView& axis = Plot().XView();
    const CFont values = settings.fonts.axisValues.Font(), names = settings.fonts.axisNames.Font();
    // Both strips begin at the plot's left edge and the vertical one is 60 pixels wide, so
    // starting at 59 lets this line meet the vertical axis line in the corner.
    dc.Line({rect.left + 59, rect.top}, {rect.right, rect.top}, {colors.scaleLine});

    CDC text = dc;
    text.SetTextAlign(TA_RIGHT);
    // `end` is the right edge of the next text: the divisor is set first, if there is one, and the
    // field name goes to its left. With a divisor of 1000 the value 250000 is labelled 250 beside
    // "x1000".
    int end = rect.right - 3;
    if (axis.ticks.divisor > 1) {
        text.SelectObject(values);
        const std::string divisor = Format("x%d", axis.ticks.divisor);
        text.TextOut(end, rect.top + 10, divisor, colors.axisText);
        end -= text.TextWidth(divisor) + 3;
    }
    text.SelectObject(names);
    text.TextOut(end, rect.top + 10, axis.fieldName, colors.axisName);
    const int nameLeft = end - text.TextWidth(axis.fieldName);

    text.SelectObject(values);
    text.SetTextAlign(TA_LEFT);
    // `limit` is the tick position of the last label drawn. With limit 300, a label 30 wide at x
    // 265 is skipped because 38 is not below 35; at x 260 it fits, 38 being below 40, and limit
    // becomes 260. This relies on the ticks being ordered from the right.
    int limit = nameLeft - 2;
    for (int tick = 0; tick < axis.ticks.count; ++tick) {
        const int x = axis.ticks.pixels[tick];
        // The tick mark is drawn even where its label is left out.
        dc.Line({x, rect.top}, {x, rect.top + 6}, {colors.scaleLine});
        const std::string label = FormatStarValue(axis.formatKind, axis.ticks.values[tick] / axis.ticks.divisor);
        const int width = text.TextWidth(label);
        // Labels run from the right; one that would touch the name or the last label is left out.
        if (x + width < nameLeft - 2 && width + 8 < limit - x) {
            text.TextOut(x - 2, 8, label, colors.axisText);
            limit = x;
        }
    }

    const int p = axis.cursor;
    // The cursor box is dropped near both ends of the strip, and when the plot has no text for it.
    if (p > rect.left + 70 && p < rect.right - 10 && !axis.cursorText.empty()) {
        // The width is estimated at half the font height per character, with one character and 8
        // pixels to spare: 6 characters at height 12 give 7 * 12 / 2 + 8 = 50. The product is
        // taken before the halving, so an odd height loses at most half a pixel in all.
        const int width = (static_cast<int>(axis.cursorText.size()) + 1) * values.Height() / 2 + 8;
        CRect box{p, rect.top + 10, p + width, rect.top + values.Height() + 12};
        // A box that would reach into the last 30 pixels is put to the left of the cursor instead.
        if (box.right > rect.right - 30)
            box = box.Moved(-width, 0);
        dc.FillSolidRect(box, colors.indicatorBack);
        dc.FrameRect(box, colors.indicatorFrame);
        text.TextOut(box.left + 2, rect.top + 11, axis.cursorText, colors.indicatorText);
    }
}

void CVQWndStarAxis::DrawVertical(CDC& dc, const CRect& rect)
{
    const StarSettings& settings = Plot().Settings();
    const VQSTAR_COLOR& colors = settings.colors;
    const StarAxisView& axis = Plot().YView();
    const CFont values = settings.fonts.axisValues.Font(), names = settings.fonts.axisNames.Font();
    const int h = values.Height();
    dc.Line({rect.right - 1, rect.top}, {rect.right - 1, rect.bottom + 1}, {colors.scaleLine});

    CDC text = dc;
    text.SelectObject(values);
    text.SetTextAlign(TA_RIGHT);
    for (int tick = 0; tick < axis.ticks.count; ++tick) {
        // The tick line is drawn for each tick; only the label depends on the room below the name
        // and the divisor. Half the font height is taken off so that the label is centred on its
        // line.
        const int y = axis.ticks.pixels[tick];
        dc.Line({rect.right - 6, y}, {rect.right - 1, y}, {colors.scaleLine});
        // The top rows belong to the field name and the divisor.
        if (y > rect.top + 2 * h + 6)
            text.TextOut(rect.right - 7, y + 1 - h / 2,
                         FormatStarValue(axis.formatKind, axis.ticks.values[tick] / axis.ticks.divisor),
                         colors.axisText);
    }
    text.SetTextAlign(TA_LEFT);
    text.SelectObject(names);
    text.TextOut(rect.left + 4, rect.top + 4, axis.fieldName, colors.axisName);
    if (axis.ticks.divisor > 1) {
        text.SelectObject(values);
        text.TextOut(rect.left + 4, rect.top + names.Height() + 6, Format("x%d", axis.ticks.divisor), colors.axisText);
    }

    // The horizontal scroll bar covers the 16 pixel rows just above the bottom of this strip, so
    // the cursor box keeps clear of them while the bar is shown.
    const int p = axis.cursor, bottom = rect.bottom - 10 - (Plot().HScrollShown() ? 16 : 0);
    if (p > rect.top + 10 && p < bottom && !axis.cursorText.empty()) {
        // Centres the box on the cursor: at p 100 and font height 12, t is 94 and the box runs
        // from 95 to 109.
        const int t = p - h / 2;
        const CRect box{rect.left + 1, t + 1, rect.right - 1, t + h + 3};
        dc.FillSolidRect(box, colors.indicatorBack);
        dc.FrameRect(box, colors.indicatorFrame);
        text.SelectObject(values);
        text.SetTextAlign(TA_RIGHT);
        text.TextOut(rect.right - 3, t + 2, axis.cursorText, colors.indicatorText);
    }
}

void CVQWndStarAxis::OnRButtonUp(UINT, CPoint point)
{
    const CVQWndStar& plot = Plot();
    const int listKind = plot.IsPastDay() ? ListKind::PastDay : ListKind::Today;
    const VQSTAR_DEFINE* definition = plot.Define();
    // Without a definition the axis counts as standard, so the menu can still be built.
    const bool logarithmic = definition && (m_vertical ? definition->yLogarithmic : definition->xLogarithmic);
    CMenu menu;
    // The menu uses the plot's own command ids, a separate set for each axis; the list kind
    // selects the fields offered for today or for a past day.
    menu.AddPopup(Tr(m_vertical ? "Ｙ轴项目" : "Ｘ轴项目"),
                  CreateDataStatMenu(m_vertical ? CVQWndStar::YFieldFirst : CVQWndStar::XFieldFirst, listKind));
    menu.AddSeparator();
    menu.Add(m_vertical ? CVQWndStar::YStandard : CVQWndStar::XStandard, Tr("标准坐标")).Radio(!logarithmic);
    menu.Add(m_vertical ? CVQWndStar::YLogarithmic : CVQWndStar::XLogarithmic, Tr("对数坐标")).Radio(logarithmic);
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

bool CVQWndStarAxis::OnVQProcessor(UINT command, CommandValue argument)
{
    // The notice for this very axis ends here as handled. Anything else goes to the plot, the
    // notice for the other axis included.
    if (command == (m_vertical ? StarNotice::YAxis : StarNotice::XAxis))
        return true;
    // Both axes hand their fields and scales on to the plot, which acts on them.
    return Plot().OnVQProcessor(command, argument);
}

// Side lists

CVQWndStar& CVQWndStarList::Plot() const
{
    return static_cast<CVQWndStar&>(*GetParent());
}

// Needs the plot's axis views to be filled, since two column titles are their field names. Call it
// again when a field or its decimals change.
void CVQWndStarList::SetStarListHead(int xDecimals, int yDecimals, bool xRelative, bool yRelative)
{
    // Kept for OnGetRecordItemInfo, which needs them to choose what a value is compared with.
    m_xRelative = xRelative;
    m_yRelative = yRelative;
    const CVQWndStar& plot = Plot();
    SetListItemOrder(true);
    // Option codes and names are longer than their columns are made for.
    SetHeadDef<VQSTAR_ITEM>({
        {Tr("代码"),
         56,
         [](const VQSTAR_ITEM& star) { return star.code.view(); },
         {.id = kCodeColumn, .growsToText = true}},
        {Tr("品种名称"),
         60,
         [](const VQSTAR_ITEM& star) { return star.name.view(); },
         {.id = kNameColumn, .growsToText = true}},
        {Tr("现价"), 60, &VQSTAR_ITEM::last, {.id = kLastColumn, .decimals = 3}},
        {plot.XView().fieldName, 60, &VQSTAR_ITEM::x, {.id = kXColumn, .decimals = xDecimals}},
        {plot.YView().fieldName, 60, &VQSTAR_ITEM::y, {.id = kYColumn, .decimals = yDecimals}},
    });
    // Check boxes widen the codes' column by their room.
    m_namesWidth = GetListItemOrderWidth() + kListFrame;
    // Only the code and name columns are added to the line number width and the frame. The plot
    // takes the sum as the least width of its side column, so the price columns do not widen it.
    for (const int column : {kCodeColumn, kNameColumn}) {
        ListHead head;
        if (OnGetListHeadColumeInfo(column, head))
            m_namesWidth += head.width;
    }
}

void CVQWndStarList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const VQSTAR_ITEM* star = GetRecordData<VQSTAR_ITEM>(record);
    // A missing record and the line number column keep the colours the list gives them.
    if (!star || head.id == kLineNumberId)
        return;
    const VQSTAR_COLOR& colors = Plot().Settings().colors;
    switch (head.id) {
    case kLastColumn:
        // The mark follows the star's trend letter while the text colour follows the previous
        // close, so a security can show an up mark beside a falling price.
        cell.mark = star->trend == 'u' ? ListMark::Up : star->trend == 'd' ? ListMark::Down : ListMark::Blank;
        cell.markColor = star->trend == 'u'   ? colors.listRising
                         : star->trend == 'd' ? colors.listFalling
                                              : colors.listLevel;
        cell.textColor = ColorOfSign(colors, star->last - star->previousClose);
        break;
    case kXColumn:
    case kYColumn: {
        // Columns shown as whole numbers keep the list's normal text colour.
        if (head.decimals <= 0)
            break;
        const bool relative = head.id == kXColumn ? m_xRelative : m_yRelative;
        const double value = head.id == kXColumn ? star->x : star->y;
        // A price is compared with the previous close, another field with zero: a price of 10.50
        // over a close of 10.20 is rising, a change of -1.20 is falling.
        cell.textColor = ColorOfSign(colors, value - (relative ? star->previousClose : 0));
        break;
    }
    }
}

// A line without a star sends nothing. The info list overrides this to leave out unticked rows as
// well.
void CVQWndStarList::NotifyRow(int line)
{
    if (const VQSTAR_ITEM* star = GetItemData<VQSTAR_ITEM>(line))
        Plot().OnVQProcessor(StarNotice::StockRowChosen, star->position);
}

void CVQWndStarList::OnChangedSelectItem(int line)
{
    // The base class takes in the new selection before the plot hears of it.
    CVQSelectList::OnChangedSelectItem(line);
    NotifyRow(line);
}

void CVQWndStarList::OnLButtonDown(UINT flags, CPoint point)
{
    // The focus is reported before the base class handles the press, so the plot already knows
    // which list is meant if the press changes the selection.
    Plot().SetListFocus(m_focusMark);
    CVQSelectList::OnLButtonDown(flags, point);
}

void CVQWndStarList::OnDrag(CPoint pressPoint)
{
    const VQSTAR_ITEM* star = GetItemData<VQSTAR_ITEM>(GetRecordFromPoint(pressPoint));
    if (!star)
        return;
    quotes::VQLPARAM_STOCKCODE record;
    // The upper 16 bits of a position hold the market number: 0x00020005 gives market 2.
    record.marketNumber = star->position >> 16;
    record.code = star->code.view();
    record.name = star->name.view();
    DragDropEnter(ViewCmd::ShowStock, Format("%s %s", star->code, star->name), record);
}

// The info list

int CVQWndStarInfoList::OnCreate()
{
    if (CVQSelectList::OnCreate() < 0)
        return -1;
    EnableSort(true);
    EnableCheck(true);
    m_toolBar.Create(this, Tr("星空图工具栏"));
    m_toolBar.AddButtons({{.id = ZoomIn, .caption = Tr("放大")},
                          {.id = ZoomOut, .caption = Tr("缩小")},
                          {.id = Refresh, .caption = Tr("刷新数据")},
                          {.id = Blink, .caption = Tr("闪烁显示")},
                          {.id = StopBlink, .caption = Tr("取消闪烁")},
                          {.id = ChooseClass, .caption = Tr("选择板块分类")},
                          {.id = DropClass, .caption = Tr("删除板块分类")}});
    // Makes this window the target of the buttons, whose ids OnCommand passes to OnVQProcessor.
    m_toolBar.SetCommandTarget(GetSafeHwnd());
    ShowBlinkButtons();
    return 0;
}

void CVQWndStarInfoList::ShowBlinkButtons()
{
    // One of the two buttons is visible at a time. They do not follow the plot by themselves, so
    // code here that changes the blinking calls this afterwards.
    const bool blinking = Plot().IsBlinking();
    m_toolBar.ShowButton(Blink, !blinking);
    m_toolBar.ShowButton(StopBlink, blinking);
}

void CVQWndStarInfoList::OnSize(CSize size)
{
    CVQSelectList::OnSize(size);
    m_toolBar.MoveWindow({0, 0, size.cx, m_toolBar.GetPreferredSize().cy});
}

void CVQWndStarInfoList::OnGetListRectPos(CDC& dc, CRect& rect)
{
    CVQSelectList::OnGetListRectPos(dc, rect);
    // Takes off the same height that OnSize gives the tool bar, so the rows start right below it.
    // The two must stay in step.
    rect.top += m_toolBar.GetPreferredSize().cy;
}

void CVQWndStarInfoList::SetRows(std::vector<VQSTAR_ITEM> rows)
{
    std::vector<bool> checks;
    // The checks are gathered first because the rows are moved into the list below.
    for (const VQSTAR_ITEM& row : rows)
        checks.push_back(row.checked);
    // While this is false, OnCheckChanged ignores changes. Otherwise setting the checks would
    // write them back to the marks and repaint the plot for each row.
    m_checkHandling = false;
    SetListData(std::move(rows));
    for (std::size_t record = 0; record < checks.size(); ++record)
        SetCheck(static_cast<int>(record), checks[record]);
    m_checkHandling = true;
    Invalidate();
}

void CVQWndStarInfoList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    // Runs first, so that the colour of a marked name set below is the one that stays. It returns
    // early for the line number column, which is still coloured here.
    CVQWndStarList::OnGetRecordItemInfo(head, record, cell);
    const VQSTAR_ITEM* star = GetRecordData<VQSTAR_ITEM>(record);
    const bool nameColumn = head.id == kLineNumberId || head.id == kCodeColumn || head.id == kNameColumn;
    if (star && star->marked && nameColumn)
        cell.textColor = Plot().Settings().colors.listMarkedName;
}

void CVQWndStarInfoList::OnCheckChanged(int record)
{
    const VQSTAR_ITEM* row = GetRecordData<VQSTAR_ITEM>(record);
    if (!m_checkHandling || !row)
        return;
    StarMarks& marks = Plot().Marks();
    // The row is only a copy, so the check is written to the record it came from. Without that,
    // the next FillInfoList would bring the old check back.
    auto& rows = row->marked ? marks.marked : marks.blink;
    for (VQSTAR_ITEM& each : rows)
        if (each.position == row->position)
            each.checked = GetCheck(record);
    // Only ticked members blink, so their stars must be matched again. The check of a marked row
    // plays no part in that match.
    if (!row->marked)
        Plot().SyncBlinkMarks();
    Plot().Invalidate();
}

void CVQWndStarInfoList::NotifyRow(int line)
{
    // The list can be sorted, so the line on screen and the record behind it may differ; checks
    // are kept by record.
    const int record = GetDataBufferRecord(line);
    if (const VQSTAR_ITEM* star = GetRecordData<VQSTAR_ITEM>(record); star && GetCheck(record))
        Plot().OnVQProcessor(StarNotice::InfoRowChosen, star->position);
}

void CVQWndStarInfoList::OnRButtonDown(UINT, CPoint point)
{
    // Dropping the class is offered only while the blink list has members.
    const bool hasBlink = !Plot().Marks().blink.empty();
    CMenu menu;
    menu.Add(ChooseClass, Tr("选择分类"));
    if (hasBlink)
        menu.Add(DropClass, Tr("取消分类"));
    menu.AddSeparator();
    menu.Add(Mark, Tr("设为特显"));
    menu.Add(DeleteCurrent, Tr("删除当前记录"));
    menu.Add(DeleteAllMarked, Tr("删除全部特显"));
    menu.AddSeparator();
    if (Plot().IsBlinking())
        menu.Add(StopBlink, Tr("取消闪烁"));
    else
        menu.Add(Blink, Tr("闪烁显示"));
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

bool CVQWndStarInfoList::OnCommand(UINT id, LPARAM argument)
{
    // The list's own commands are tried first; an id that OnVQProcessor does not handle goes on to
    // the base class.
    return OnVQProcessor(id, argument) || CVQSelectList::OnCommand(id, argument);
}

bool CVQWndStarInfoList::OnVQProcessor(UINT command, CommandValue argument)
{
    CVQWndStar& plot = Plot();
    switch (command) {
    // Meant for the other side list: answered as handled, with nothing reread here.
    case StarNotice::StockListReread: return true;
    case ZoomIn: return plot.OnVQProcessor(CVQWndStar::ZoomIn, {});
    case ZoomOut: return plot.OnVQProcessor(CVQWndStar::Restore, {});
    case Refresh: return plot.OnVQProcessor(CVQWndStar::Redraw, {});
    case Blink:
    case StopBlink:
        plot.StartBlinking(command == Blink);
        ShowBlinkButtons();
        return true;
    case ChooseClass:
        // The choice may be cancelled or may start the blinking, so the buttons are set from the
        // plot's state in either case.
        plot.SetBlinkBlock();
        ShowBlinkButtons();
        return true;
    // Leaves the blinking switched as it is, so the buttons need no change.
    case DropClass: plot.ForgetBlinkClass(); return true;
    case DeleteAllMarked: plot.ClearMarked(); return true;
    case Mark:
        // A row that is already marked, or a position for which no quote is found, leaves the
        // marks unchanged.
        if (const VQSTAR_ITEM* row = GetSelectedData<VQSTAR_ITEM>(); row && !row->marked) {
            if (const auto quote = quotes::GetQuoteByIndex(row->position))
                plot.AddMarkedStock(*quote);
        }
        return true;
    case DeleteCurrent:
        if (const VQSTAR_ITEM* row = GetSelectedData<VQSTAR_ITEM>()) {
            // Copied out because `row` points into the list's data, which FillInfoList replaces
            // below.
            const StockPosition position = row->position;
            const bool marked = row->marked;
            const auto& rows = marked ? plot.Marks().marked : plot.Marks().blink;
            // The record number is no index into the marks, since the list shows the marked rows
            // first and leaves repeats out. With two marked rows, the first blink member shown is
            // record 2, yet it may stand at index 0 of its own vector.
            const auto at = std::ranges::find(rows, position, &VQSTAR_ITEM::position);
            if (at != rows.end()) {
                const int index = static_cast<int>(at - rows.begin());
                marked ? plot.DeleteMarked(index) : plot.DeleteBlinkMember(index);
            }
            // The delete methods change only the marks, so the list and the plot are brought up to
            // date here. A deleted marked security that is also a blink member comes back as a
            // blink row.
            plot.FillInfoList();
            plot.Invalidate();
        }
        return true;
    }
    return CVQWndStarList::OnVQProcessor(command, argument);
}

DropEffect CVQWndStarInfoList::OnDragDropOver(const DragData& data, CPoint)
{
    // Only a security dragged from another window is accepted; this list's own rows are refused
    // here and again in OnDragDrop.
    return data.kind == ViewCmd::ShowStock && data.source != GetSafeHwnd() ? DropEffect::Accept : DropEffect::None;
}

void CVQWndStarInfoList::OnDragDrop(const DragData& data, CPoint)
{
    const auto* record = data.As<quotes::VQLPARAM_STOCKCODE>(ViewCmd::ShowStock);
    if (!record || data.source == GetSafeHwnd())
        return;
    const auto quote = quotes::GetQuoteByCode(record->code.view(), record->market.view());
    // A security that is already a star may still be marked; one that is already marked is passed
    // over.
    if (quote && quote->position > 0 && Plot().FindStarRecord(quote->position).first != CVQWndStar::Found::Marked)
        Plot().AddMarkedStock(*quote);
}

// The stock list

bool CVQWndStarStockList::OnVQProcessor(UINT command, CommandValue argument)
{
    // The list takes a fresh copy of the selected stars on this notice; between notices it keeps
    // the rows it has.
    if (command != StarNotice::StockListReread)
        return CVQWndStarList::OnVQProcessor(command, argument);
    const auto selected = Plot().Selected();
    SetListData(std::vector<VQSTAR_ITEM>(selected.begin(), selected.end()));
    return true;
}

// The area read-out

CVQWndStar& CVQWndStarSelAreaXY::Plot() const
{
    return static_cast<CVQWndStar&>(*GetParent());
}

bool CVQWndStarSelAreaXY::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command == StarNotice::AreaRect) {
        // Cleared before the argument is looked at, so a null rectangle leaves the read-out blank.
        for (auto& corner : m_corners)
            corner = {};
        if (const CRect* rect = argument.As<const CRect*>()) {
            const CVQWndStar& plot = Plot();
            // The corners are turned into axis values and text now, with the scale of this moment;
            // a later change of scale shows only after the next notice.
            m_corners[0] = {Format("%.2f", plot.PixelToX(rect->left)), Format("%.2f", plot.PixelToY(rect->top))};
            m_corners[1] = {Format("%.2f", plot.PixelToX(rect->right)), Format("%.2f", plot.PixelToY(rect->bottom))};
        }
        Invalidate();
        return true;
    }
    if (command == StarNotice::HoveredStar) {
        const auto* star = argument.As<const VQSTAR_ITEM*>();
        // The star is copied, so painting does not depend on the plot keeping it in place. A null
        // pointer gives an empty star, and OnDraw then leaves its line out.
        m_hovered = star ? *star : VQSTAR_ITEM{};
        Invalidate();
        return false;
    }
    return false;
}

void CVQWndStarSelAreaXY::OnDraw(CDC& dc)
{
    const CRect rect = GetClientRect();
    dc.FillSolidRect(rect, 0x787878);
    dc.FrameRect(rect, COLOR_BTNFACE);
    dc.SelectObject(CFont(12, FontStyle::Bold));
    if (!m_hovered.code.empty() || !m_hovered.name.empty()) {
        const CVQWndStar& plot = Plot();
        dc.TextOut(10, 2,
                   Format("%s%s(%s/%s)", m_hovered.code, m_hovered.name,
                          FormatStarValue(plot.XView().formatKind, m_hovered.x),
                          FormatStarValue(plot.YView().formatKind, m_hovered.y)),
                   0x00FFFF);
    }
    for (int corner = 0; corner < 2; ++corner)
        dc.TextOut(10, 16 + 12 * corner, Format("%9s %9s", m_corners[corner][0], m_corners[corner][1]), 0xF0FFFF);
}

}  // namespace tt::charts
