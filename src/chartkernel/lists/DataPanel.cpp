/*
 * Shows the figures of one bar of a chart as a flow of labelled items, and handles the mouse and
 * the commands on that panel. In K-line mode OnDraw builds a Painter for a single paint; otherwise
 * the chart draws the panel itself and gets its clicks and mouse moves. Painting leaves two
 * rectangles behind, the period button and the block mark, which later clicks and moves are tested
 * against. Fonts, colours and settings come from outside through SetKDataSet, and display commands
 * write into those shared settings before the chart lays itself out again.
 */
#include "base/Format.h"
#include "chartkernel/api/BarFigures.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/TextGroups.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/ClassMembership.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::chartkernel {
namespace {

constexpr int kMargin = 4;
constexpr int kItemGap = 6;
/// To the panel's view: the window in the argument has changed the security.
constexpr UINT kSecurityChanged = 0x7F4E;

// OnVQProcessor looks a command up here to find the bit it flips; a command without a row is
// reported as not handled.
constexpr std::pair<UINT, std::uint32_t> kFlagCommands[] = {
    {DataPanelCommand::ShortLabels, DataFlag::ShortLabels}, {DataPanelCommand::MonthFirst, DataFlag::MonthFirst},
    {DataPanelCommand::FixedWidths, DataFlag::FixedWidths}, {DataPanelCommand::SeparateRows, DataFlag::SeparateRows},
    {DataPanelCommand::LargeClose, DataFlag::LargeClose},
};

// Makes the list usable before it is walked: a count out of range is replaced by the full standard
// list in its standard order. The show switches are not touched.
void MendItemList(VQKCHARTDATA_SET& set)
{
    const auto items = DataPanelItems();
    // One more than the standard number is still accepted; an id that matches no standard item is
    // skipped while drawing.
    if (set.itemCount < 1 || set.itemCount > std::ssize(items) + 1) {
        set.itemCount = static_cast<std::int32_t>(items.size());
        std::ranges::transform(items, set.itemId.begin(), &DataPanelItem::id);
    }
    // An id below Date is raised to Date in the first place; a larger one stays.
    set.itemId[0] = std::max<int>(set.itemId[0], DataItem::Date);
}

// The bar whose figures are shown: the one at the cursor while the cursor is shown and within the
// slots, else the last. With 200 slots, cursor 199 is taken, while 200 or -1 falls back to
// LastItem().
int ShownItem(const VQPRICE_KCHARTCTRL& ctrl)
{
    const int cursor = ctrl.status->cursorItem;
    return ctrl.status->IsCursorShown() && cursor >= 0 && cursor < ctrl.SlotCount() ? cursor : ctrl.LastItem();
}

}  // namespace

/// Lets the items flow through the panel, line by line.
class CVQWndChartDataRect::Painter {
public:
    // Dereferences the chart, settings, colours and fonts at once, so OnDraw checks all four
    // pointers before it builds a Painter.
    Painter(CVQWndChartDataRect& panel, CDC& dc)
        : m_panel(panel), m_dc(dc), m_chart(*panel.m_chart), m_set(*panel.m_set), m_colors(*panel.m_colors),
          m_figures(m_chart.m_KChartCtrl, ShownItem(m_chart.m_KChartCtrl)), m_client(panel.GetClientRect()),
          m_labelFont(panel.m_fonts->label.Font()), m_valueFont(panel.m_fonts->value.Font())
    {
    }

    void DrawKChartData()
    {
        m_dc.FillSolidRect(m_client, m_colors.back1);
        // The name pushes the first item to the right: a name box 80 wide makes it start at x 84
        // instead of 4.
        if (m_panel.IsHostedOutside())
            m_dc.FrameRect(m_client, m_colors.line);
        else if (m_chart.m_nDataRectMode == 1)
            m_at.x += DrawStockName();
        // Without bars the background and the name are already painted, and the item list is left
        // as it is.
        if (m_chart.m_KChartCtrl.count < 1)
            return;
        MendItemList(m_set);
        const auto items = DataPanelItems();
        for (int position = 0; position < m_set.itemCount; ++position) {
            const auto item = std::ranges::find(items, m_set.itemId[position], &DataPanelItem::id);
            if (m_set.show[position] && item != items.end() && m_figures.Has(*item))
                DrawItem(*item);
        }
    }

private:
    bool Has(std::uint32_t flag) const { return m_set.flags & flag; }

    // Paints code and name over the panel's full height and returns the width used. The code is
    // left out for types with a price bias; the name is left out when it equals a code that is
    // shown, so the same text isn't printed twice.
    int DrawStockName()
    {
        const CVQChartParamete& store = *m_chart.m_pParamete;
        const stock_hq& quote = *m_chart.m_pStockHQ;
        const std::string code = HasPriceBias(quote.type) ? "" : quote.code.str() + ' ';
        const std::string name = quote.name == quote.code && !code.empty() ? "" : quote.name.str();
        // Has to be selected first, because the measurements below depend on the current font.
        m_dc.SelectObject(store.m_fonts.title.Font());
        const CRect box{0, 0, m_dc.TextWidth(code + name) + 5, m_client.bottom};
        // Centred, but held between 0 and kMargin: a height of 40 with text 16 high gives 12, cut
        // to 4, and a panel lower than the text gives 0.
        const int y = std::clamp((box.bottom - m_dc.TextHeight()) / 2, 0, kMargin);
        CVQDraw::draw_GradientFillWE(m_dc, box, store.m_colors.titleBack.top, store.m_colors.titleBack.bottom);
        m_dc.TextOut(2, y, code + name, store.m_colors.titleText);
        // The tip area starts behind the code and so covers the name. OnDraw has emptied it, so it
        // stays empty when no mark is shown.
        if (m_chart.m_bShowBlockMark)
            m_panel.m_blockMarkRect = {m_dc.TextWidth(code), 0, box.right, y + m_dc.TextHeight()};
        return box.right;
    }

    std::string LabelOf(const DataPanelItem& item) const
    {
        if (item.id == DataItem::Date)
            return m_chart.m_szPeriodText;
        if (item.id == DataItem::Time)
            return " ";
        std::string label =
            GetVFCLanguageString(TextGroup::KLineFields, m_figures.Label(item, Has(DataFlag::ShortLabels)));
        // A label that stands above its value loses its trailing colon: "X:" becomes "X".
        if (Has(DataFlag::SeparateRows) && label.ends_with(':'))
            label.pop_back();
        return label;
    }

    // A trend decides first, with zero as flat; the colours of volume and amount count only where
    // Trend gives nothing for the item.
    COLORREF ColorOf(int id) const
    {
        if (const auto trend = m_figures.Trend(id))
            return *trend > 0 ? m_colors.up : *trend < 0 ? m_colors.down : m_colors.flat;
        return id == DataItem::Volume ? m_colors.volume : id == DataItem::Amount ? m_colors.amount : m_colors.label;
    }

    /// The place of the next item, on a new line when it must be; nothing below the panel's bottom.
    std::optional<CRect> Place(CSize size)
    {
        // Inside the chart the vertical setting has no effect on the flow; it works only for a
        // panel hosted elsewhere.
        const bool onePerLine = m_set.vertical && m_panel.IsHostedOutside();
        // A line height of 0 marks an empty line, where even an item wider than the panel is
        // placed, instead of leaving a blank line above it. With the right edge at 300, an item 60
        // wide at x 240 would end at 300, past the limit of 299, and wraps.
        if (m_lineHeight > 0 && (onePerLine || m_at.x + size.cx > m_client.right - 1)) {
            m_at = {kMargin, m_at.y + m_lineHeight + 2};
            m_lineHeight = 0;
        }
        const CRect rect = CRect::At(m_at, size);
        // The position moves on before the test against the bottom, so an item that is refused
        // still uses up its room.
        m_at.x = rect.right + kItemGap;
        m_lineHeight = std::max(m_lineHeight, size.cy);
        // The first line is placed even in a panel too low for it. Later lines must end above the
        // bottom: with items 16 high the lines start at 4, 22 and 40, so a panel 50 high takes the
        // second, which ends at 38, but not the third, which ends at 56.
        return rect.top == kMargin || rect.bottom < m_client.bottom ? std::optional(rect) : std::nullopt;
    }

    // Measures label and value completely before it asks Place for room, and paints nothing if it
    // gets none. Every width added here for an arrow or a button has to be used up again in the
    // drawing steps below.
    void DrawItem(const DataPanelItem& item)
    {
        const bool isClose = item.id == DataItem::Close;
        const bool large = isClose && Has(DataFlag::LargeClose);
        const bool stacked = Has(DataFlag::SeparateRows);
        // The date's label doubles as the button of the period menu, but only while m_nPeriodLock
        // is 0.
        const bool dropsDown = item.id == DataItem::Date && m_chart.m_nPeriodLock == 0;
        const CFont font = large ? m_panel.m_fonts->large.Font() : m_valueFont;
        const std::string label = LabelOf(item);
        const std::string value = m_figures.Text(item.id, Has(DataFlag::MonthFirst));

        const int labelHeight = m_labelFont.Height();
        // The button's triangle needs extra room: a label font 16 high adds 8 + 6 = 14 pixels.
        const int labelWidth = m_labelFont.TextWidth(label) + (dropsDown ? labelHeight / 2 + 6 : 0);
        const int arrowWidth = isClose ? m_valueFont.Height() / 2 + 1 : 0;
        // Reserves item.width digits, so the items behind keep their places as the figures change.
        // With digits 7 wide and a width of 8 that is 56 pixels; a value 61 wide still gets its
        // 61.
        const int fixedWidth = Has(DataFlag::FixedWidths) ? font.TextWidth("8") * item.width : 0;
        const int valueWidth = std::max(font.TextWidth(value), fixedWidth) + arrowWidth;
        // Follows the ordinary value font even when the close is drawn large; DT_NOCLIP below lets
        // the larger text run over the edge.
        const int height = std::max(labelHeight, m_valueFont.Height());
        const auto rect = Place(stacked ? CSize{std::max(labelWidth, valueWidth), labelHeight + height}
                                        : CSize{labelWidth + valueWidth, height});
        if (!rect)
            return;

        if (large)
            CVQDraw::draw_GradientFillNS(m_dc, rect->Inflated(2, 2), m_colors.highlight, m_colors.highlightBack);
        CRect valueRect = *rect;
        // The cut also shrinks valueRect, which is left with the room below the label or to the
        // right of it.
        const CRect labelRect = stacked ? valueRect.CutTop(labelHeight) : valueRect.CutLeft(labelWidth);
        m_dc.SelectObject(m_labelFont);
        m_dc.DrawText(label, labelRect, DT_CELL_LEFT, m_colors.text);
        // When stacked, labelRect can be as wide as the value, so the button is built from the
        // measured label width.
        if (dropsDown)
            DrawPeriodButton(CRect::At(labelRect.TopLeft(), {labelWidth, labelRect.Height()}));
        // Gives up the strip reserved for the arrow, or right-aligned text would run under it.
        valueRect.right -= arrowWidth;
        m_dc.SelectObject(font);
        m_dc.DrawText(value, valueRect, (m_set.rightAlign ? DT_CELL_RIGHT : DT_CELL_LEFT) | DT_NOCLIP,
                      ColorOf(item.id));
        // The arrow stands one pixel behind the text: past the right edge if the value is
        // right-aligned, else past its measured width. An empty value gets none.
        if (isClose && !value.empty())
            DrawTrend(
                {m_set.rightAlign ? valueRect.right + 1 : valueRect.left + font.TextWidth(value) + 1, valueRect.top});
    }

    // Keeps the frame it paints in m_periodRect, because PopupPeriodMenu tests clicks against it
    // and opens the menu at its lower left corner.
    void DrawPeriodButton(const CRect& label)
    {
        const int arrow = m_labelFont.Height() / 2;
        m_panel.m_periodRect = label.Deflated(-2, -1, 2, -1);
        m_dc.FrameRect(m_panel.m_periodRect, m_colors.text);
        CVQDraw::draw_TriangleDown(m_dc, label.right - arrow - 5, label.CenterPoint().y - 1, arrow, m_colors.text);
    }

    // A trend that is zero or missing draws no arrow, though its room stays reserved.
    void DrawTrend(CPoint at)
    {
        const int height = m_valueFont.Height();
        const int trend = m_figures.Trend(DataItem::Close).value_or(0);
        if (trend > 0)
            CVQDraw::draw_ArrowUp(m_dc, at.x, at.y, height / 2, height, m_colors.up);
        else if (trend < 0)
            CVQDraw::draw_ArrowDown(m_dc, at.x, at.y, height / 2, height, m_colors.down);
    }

    CVQWndChartDataRect& m_panel;
    CDC& m_dc;
    const CVQWndPLXBaseChart& m_chart;
    // Not const, because MendItemList may rewrite the list during painting.
    VQKCHARTDATA_SET& m_set;
    const VQKCHARTDATA_COLOR& m_colors;
    // Must stay below m_chart: members are initialised in the order of declaration, and this one
    // is built from that reference.
    BarFigures m_figures;
    CRect m_client;
    CFont m_labelFont;
    CFont m_valueFont;
    CPoint m_at{kMargin, kMargin};
    // The tallest item on the current line so far; 0 while the line is empty.
    int m_lineHeight = 0;
};

int CVQWndChartDataRect::OnCreate()
{
    RegisterSaveData(1, m_fixedWidth);
    RegisterSaveData(2, m_fixedHeight);
    RegisterSaveData(3, m_savedWidth);
    RegisterSaveData(4, m_savedHeight);
    // Comes last, as it reads the values registered above.
    ReadRegistSaveDataFromFrame();
    return 0;
}

void CVQWndChartDataRect::SetWndChart(CVQWndPLXBaseChart* chart)
{
    m_chart = chart;
    Invalidate();
}

// Stores the pointers only, so the three objects must live as long as the panel uses them. In
// K-line mode a null among them makes OnDraw paint plain black.
void CVQWndChartDataRect::SetKDataSet(VQKCHARTDATA_FONT* fonts, VQKCHARTDATA_COLOR* colors, VQKCHARTDATA_SET* set)
{
    m_fonts = fonts;
    m_colors = colors;
    m_set = set;
    // A count of 0 is out of range for MendItemList, so the next paint of a chart with bars starts
    // from the standard list.
    if (m_set)
        m_set->itemCount = 0;
}

// Compares the parent window with the chart being shown. The answer decides between frame and
// name, and whether the vertical setting counts.
bool CVQWndChartDataRect::IsHostedOutside() const
{
    return GetParent() != m_chart.get();
}

void CVQWndChartDataRect::OnDraw(CDC& dc)
{
    // Emptied before each paint, so a button or mark that isn't drawn this time can't be hit
    // through its old place.
    m_periodRect = m_blockMarkRect = {};
    if (m_chart && !m_chart->m_bKLineMode)
        m_chart->OnDataRect_Draw(dc, GetClientRect());
    else if (m_chart && m_fonts && m_colors && m_set)
        Painter(*this, dc).DrawKChartData();
    else
        dc.FillSolidRect(GetClientRect(), Color::Black);
}

void CVQWndChartDataRect::ReflashDataRect()
{
    RedrawWindow();
}

void CVQWndChartDataRect::SynchReflash()
{
    if (CVQView* view = GetParentView())
        view->OnVQProcessor(kSecurityChanged, static_cast<CVQWnd*>(this));
}

// A saved size counts only if its side is fixed and the size is positive. A fixed width of 240
// with a free height gives (240, -1).
void CVQWndChartDataRect::OnSetVQWndDockSize()
{
    if (m_chart && !m_chart->m_bKLineMode)
        SetDockSize(-1, m_chart->OnDataRect_SetHeight());
    else
        SetDockSize(m_fixedWidth && m_savedWidth > 0 ? m_savedWidth : -1,
                    m_fixedHeight && m_savedHeight > 0 ? m_savedHeight : -1);
}

// Takes any command but KeepWidth as the height, so callers must pass one of the two. The current
// size is stored on switching off as well, where OnSetVQWndDockSize ignores it.
void CVQWndChartDataRect::KeepDockSize(UINT command)
{
    if (command == DataPanelCommand::KeepWidth) {
        m_fixedWidth = !m_fixedWidth;
        m_savedWidth = GetClientRect().Width();
    } else {
        m_fixedHeight = !m_fixedHeight;
        m_savedHeight = GetClientRect().Height();
    }
    if (CVQMiniDockCtrl* dock = GetMiniDockCtrl())
        dock->Reflash();
}

// Returns whether the command was handled. Cases that break have changed m_set and share the
// redraw, the modified mark and the new layout at the end; cases that return have not and skip
// them.
bool CVQWndChartDataRect::OnVQProcessor(UINT command, CommandValue)
{
    if (!m_chart || !m_set)
        return false;
    switch (command) {
    case ChartCmd::Properties: m_chart->ActivePropertyPage(m_chart->m_nKDataPage, m_chart->m_nKDataList); return true;
    case ChartCmd::ShowKDataView:
        if (CVQWndChartLine* pane = m_chart->Pane(0))
            pane->ShowKDataView(true);
        return true;
    case DataPanelCommand::KeepWidth:
    case DataPanelCommand::KeepHeight: KeepDockSize(command); return true;
    case DataPanelCommand::Flowing:
    case DataPanelCommand::Vertical: m_set->vertical = command == DataPanelCommand::Vertical; break;
    default:
        const auto* flag = std::ranges::find(kFlagCommands, command, &std::pair<UINT, std::uint32_t>::first);
        if (flag == std::end(kFlagCommands))
            return false;
        // Flips a single bit, so sending the command twice restores the old setting.
        m_set->flags ^= flag->second;
    }
    Invalidate();
    m_chart->SetModifyFlag(true);
    m_chart->SetWndKChartLinePos(true);
    return true;
}

// Tells whether the point was on the period button, so that OnRButtonUp knows if its own menu is
// still wanted. Callers must have checked m_chart.
bool CVQWndChartDataRect::PopupPeriodMenu(CPoint point)
{
    if (!m_periodRect.PtInRect(point))
        return false;
    CMenu periods;
    m_chart->CreatePopupMenu_SJZQ(periods);
    periods.TrackPopupMenu(ClientToScreen(m_periodRect.BottomLeft()), *m_chart);
    return true;
}

void CVQWndChartDataRect::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_chart && !m_chart->m_bKLineMode)
        m_chart->OnDataRect_LButtonDown(this, flags, point);
    else if (m_chart)
        PopupPeriodMenu(point);
}

void CVQWndChartDataRect::OnRButtonUp(UINT flags, CPoint point)
{
    if (m_chart && !m_chart->m_bKLineMode)
        m_chart->OnDataRect_RButtonUp(this, flags, point);
    else if (m_chart && !PopupPeriodMenu(point))
        m_chart->OnPopupRMenu_DataRect(this, flags, point);
}

void CVQWndChartDataRect::OnMouseMove(UINT flags, CPoint point)
{
    if (m_chart && !m_chart->m_bKLineMode)
        m_chart->OnDataRect_MouseMove(this, flags, point);
    else
        HitBlockMarkTip(*this, point, m_blockMarkRect);
}

void CVQWndChartDataRect::HitBlockMarkTip(CWnd& window, CPoint point, const CRect& area) const
{
    if (!m_chart || !m_chart->m_bShowBlockMark || !area.PtInRect(point))
        return;
    const stock_hq& quote = *m_chart->m_pStockHQ;
    // An empty block text sets no tip, not even one with the title alone.
    if (const std::string blocks = quotes::GetBlockMarkTip(quote.position, false); !blocks.empty())
        window.SetToolTipInfo(area, Format("#Title#%s%s#Title#", quote.code, quote.name) + blocks);
}

// Posted rather than called, so this handler has returned before the view acts on it.
void CVQWndChartDataRect::OnLButtonDblClk(UINT, CPoint)
{
    if (const CVQView* view = GetParentView())
        view->PostMessage(WM_VQPROCESSOR, ChartCmd::SwitchChart, -1);
}

void CVQWndChartDataRect::OnDrag(CPoint pressPoint)
{
    if (m_chart && !m_chart->m_bKLineMode)
        return m_chart->OnDrag(MapPoint(pressPoint, *m_chart));
    if (m_chart)
        m_chart->OnDrag(MapPoint(pressPoint, *m_chart));
}

// Accepts only a dragged security and leaves the effect to the chart, with the point mapped to the
// chart's coordinates.
DropEffect CVQWndChartDataRect::OnDragDropOver(const DragData& data, CPoint point)
{
    return m_chart && data.kind == ChartCmd::DragStock ? m_chart->OnDragDropOver(data, MapPoint(point, *m_chart))
                                                       : DropEffect::None;
}

void CVQWndChartDataRect::OnDragDrop(const DragData& data, CPoint)
{
    const auto* dropped = data.As<quotes::VQLPARAM_STOCKCODE>(ChartCmd::DragStock);
    if (!dropped || !m_chart)
        return;
    // A code that finds no quote changes nothing. Otherwise the chart's quote is overwritten in
    // place, and only then is the view told, so that it reads the new security.
    if (const auto quote = quotes::GetQuoteByCode(dropped->code, dropped->market)) {
        *m_chart->m_pStockHQ = *quote;
        SynchReflash();
    }
}

}  // namespace tt::chartkernel
