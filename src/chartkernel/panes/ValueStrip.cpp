/*
 * Lays out the name and values of one chart line as a strip of text runs, places that strip in its
 * pane and unfolds a list of signals below it. A refresh measures the texts first, since the
 * placing needs the strip's size, and then moves and shows the window, or hides it when there is
 * no text. The same runs and size later serve painting and hit tests. Position and list height
 * live in the chart's settings, where dragging and resizing write them and the next refresh reads
 * them back. The pane must have been set through ShowIn before the other methods are used, as they
 * follow its pointer unchecked.
 */
#include "chartkernel/panes/ValueStrip.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/TextGroups.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::chartkernel {
namespace {

using formula::IndicatorKey;

constexpr int kGlyphWidth = 18;
constexpr int kArrowWidth = 8;
constexpr int kLeastHeight = 16;
constexpr int kLeastListWidth = 160;
constexpr int kOpeningListHeight = 64;
constexpr int kLeastListHeight = 32;
/// A stored offset that keeps the strip at the right or bottom edge, whatever the pane's size.
constexpr std::int16_t kAtFarEdge = 9999;

// One row of the signal list. Date and time are kept as numbers because a double click hands them
// to the chart to place its cursor.
struct SignalRow {
    int date = 0;
    int time = 0;  // seconds of the day
    std::string_view kind;
};

// Server lines get a picture only; IsOnGlyph accepts clicks for signal lines alone.
bool HasGlyph(const CVQChartLine& line)
{
    return IsSignalLine(line) || line.Kind() == IndicatorKey::Server;
}

}  // namespace

void CVQWndChartLineData::ShowIn(CVQWndChartLine& pane)
{
    // The pane is stored before anything else because Refresh and the methods it calls reach the
    // chart through it. A window that could not be created is tried again at the next call.
    m_pane = &pane;
    if (!GetSafeHwnd()) {
        if (!Create("指标数据显示窗口", &pane))
            return;
        EnableSort(true);
        SetListStyle(ListStyle::Head | ListStyle::FillWidth);
    }
    Refresh();
}

void CVQWndChartLineData::Refresh()
{
    // While the user drags the strip, a refresh would put it back at its stored place, so it is
    // skipped.
    if (!m_line || !GetSafeHwnd() || m_moving)
        return;
    Arrange();
    // Without runs there is nothing to place, and the window is hidden instead.
    if (!m_runs.empty())
        UpdatePosition();
    ShowWindow(!m_runs.empty());
    RedrawWindow();
}

CVQWndChartLineData::Stored CVQWndChartLineData::StoredPlace() const
{
    // The result holds references into the chart's settings, so assigning to its members changes
    // those settings, even from this const method.
    auto& settings = m_pane->Chart().m_KChartParamSet;
    // Clamping keeps the indexes inside the arrays; numbers beyond the range share the first or
    // last entry.
    const int pane = std::clamp(m_pane->PaneNumber(), 0, kMaxPanes - 1);
    const int line = std::clamp(m_line->m_nLineNo, 0, CVQWndChartLine::kMaxLines - 1);
    return {settings.valueWndX[pane][line], settings.valueWndY[pane][line], settings.valueWndSize[pane][line]};
}

void CVQWndChartLineData::Arrange()
{
    const CVQWndPLXBaseChart& chart = m_pane->Chart();
    const auto& settings = chart.m_KChartParamSet;
    const auto& view = chart.m_KChartStatus;
    const auto& ctrl = chart.m_KChartCtrl;
    m_runs.clear();
    // The runs were cleared just above, so leaving here makes Refresh hide the strip.
    if (m_line->Kind() == IndicatorKey::MinuteMap)
        return;

    // Without a visible cursor the strip describes the last bar.
    LineTexts texts = DescribeLine(*m_line, view.IsCursorShown() ? ctrl.ClampItem(view.cursorItem) : ctrl.LastItem());
    // Hiding the values drops the parameters too and leaves the bare name. If names are hidden as
    // well, no text remains and the strip disappears.
    if (settings.hideLineValues)
        texts = {texts.name, {}, {}};
    if (settings.hideLineNames)
        texts.name.clear();
    // DefaultPosition reads this to decide whether a later strip may stand beside this one.
    m_nameOnly = texts.values.empty();

    const auto [nameFont, dataFont] = StripFonts();
    const int rowHeight = std::max(nameFont.Height(), dataFont.Height());
    const int room = m_pane->ChartRect().Width();
    // The first row starts to the right of the glyph; wrapped rows start at x = 2.
    CPoint at{HasGlyph(*m_line) ? kGlyphWidth : 2, 1};
    int right = 0;
    // Appends a text to the current row, or begins a new row if it would not fit or values are
    // stacked. With a room of 200, a text 60 wide at x = 150 would end at 210 and so moves down.
    // The very first run never wraps, however wide it is.
    const auto add = [&](LineTexts::Value value, bool isName) {
        if (value.text.empty())
            return;
        const CFont& font = isName ? nameFont : dataFont;
        const int width = font.TextWidth(value.text) + (settings.showArrows && !isName ? kArrowWidth : 0);
        if (!m_runs.empty() && (settings.verticalValues || at.x + width > room))
            at = {2, at.y + rowHeight};
        // The smaller font is centred in the row: a height of 12 in a row of 16 starts 2 pixels
        // lower.
        m_runs.push_back({{at.x, at.y + (rowHeight - font.Height()) / 2}, std::move(value), isName});
        right = std::max(right, at.x + width);
        at.x += width + 5;
    };
    add({texts.name + texts.parameters, chart.m_pParamete->m_colors.text}, true);
    for (LineTexts::Value& value : texts.values)
        add(std::move(value), false);
    // An open list needs a minimum width, so the strip's size depends on m_listShown and must be
    // measured again after it changes.
    m_stripSize = {std::max(right + 3, m_listShown ? kLeastListWidth : 0),
                   std::max(at.y + rowHeight + 1, kLeastHeight)};
}

std::pair<CFont, CFont> CVQWndChartLineData::StripFonts() const
{
    const CVQWndPLXBaseChart& chart = m_pane->Chart();
    if (chart.m_pComparisonFont && m_line->Kind() == IndicatorKey::PriceComparison)
        return {chart.m_pComparisonFont->Font(), chart.m_pComparisonFont->Font()};
    const auto& fonts = chart.m_pParamete->m_fonts;
    return {fonts.lineName.Font(), fonts.lineData.Font()};
}

/// Strips that the user has not placed keep out of each other's way.
CPoint CVQWndChartLineData::DefaultPosition() const
{
    // Starts at the pane's top left corner and walks the lines that come before this one. Each
    // visible strip found exactly at the candidate place pushes it on: to the right of a strip
    // with only a name if this one fits there, otherwise to the left edge below it. After a name
    // strip from 0 to 60, a strip 100 wide goes to x = 60 in an area 300 wide. Stopping at this
    // strip means that later ones give way to earlier ones.
    CPoint position = m_pane->ChartRect().TopLeft();
    for (const auto& line : m_pane->GetLineList()) {
        const CVQWndChartLineData* strip = line->LineDataWnd();
        if (strip == this)
            break;
        if (!strip || !(strip->GetStyle() & WS_VISIBLE) || strip->GetRectInParent().TopLeft() != position)
            continue;
        const CRect taken = strip->GetRectInParent();
        const bool beside = strip->m_nameOnly && taken.right + m_stripSize.cx <= m_pane->ChartRect().right;
        position = beside ? CPoint{taken.right, taken.top} : CPoint{m_pane->ChartRect().left, taken.bottom};
    }
    return position;
}

void CVQWndChartLineData::UpdatePosition()
{
    const CRect& area = m_pane->ChartRect();
    const Stored stored = StoredPlace();
    // The strip's own height is not stored, only that of the list, so the strip can grow or shrink
    // with its texts.
    const int listHeight = m_listShown ? std::max<int>(stored.listHeight, kLeastListHeight) : 0;
    const CSize size{std::min(m_stripSize.cx, area.Width()), std::min(m_stripSize.cy + listHeight, area.Height())};
    // Two offsets at or below zero count as not placed by the user.
    const CPoint wanted =
        stored.x <= 0 && stored.y <= 0 ? DefaultPosition() : area.TopLeft() + CPoint{stored.x, stored.y};
    // Since the size was cut to the area, this keeps the whole window inside it. It also resolves
    // kAtFarEdge: in an area from 0 to 500, a strip 120 wide with offset 9999 ends up at x = 380.
    const CRect rect = CRect::At({std::max(std::min(wanted.x, area.right - size.cx), area.left),
                                  std::max(std::min(wanted.y, area.bottom - size.cy), area.top)},
                                 size);
    if (rect != GetRectInParent())
        MoveWindow(rect);
}

void CVQWndChartLineData::FillMarks()
{
    // A closed list is not kept current, which is why opening it has to call this method.
    if (!m_listShown)
        return;
    const auto& ctrl = m_pane->Chart().m_KChartCtrl;
    const bool daily = IsDayBased(ctrl.paramSet->period);
    // Intraday rows add the clock time: 34200 seconds gives 34200 / 3600 = 9 and 34200 / 60 % 60 =
    // 30, shown as 09:30.
    const auto when = [daily](const SignalRow& row) {
        return daily ? DateText(row.date)
                     : Format("%s %02d:%02d", DateText(row.date), row.time / 3600, row.time / 60 % 60);
    };
    SetHeadDef<SignalRow>({{GetVFCLanguageString(TextGroup::AnalysisMenu, "标记时间"), daily ? 80 : 106, when},
                           {GetVFCLanguageString(TextGroup::AnalysisMenu, "类型"), 32, &SignalRow::kind}});
    std::vector<SignalRow> rows;
    for (const auto& [item, kind] : m_line->SignalBars()) {
        const bool sells = kind == formula::SignalKind::Sell;
        rows.push_back({ctrl.Bar(item).date, ctrl.Bar(item).time,
                        kind == formula::SignalKind::Buy ? "买"
                        : sells                          ? "卖"
                                                         : ""});
    }
    // Compared before the new rows replace the old ones. The cursor jumps to the last row only if
    // the number of signals has changed, so a plain refill does not pull it away from the user's
    // row.
    const bool changed = std::ssize(rows) != GetRecordCount();
    SetListData(std::move(rows));
    if (changed)
        SetCursorLine(GetLineCount() - 1, false);
}

void CVQWndChartLineData::OnDraw(CDC& dc)
{
    if (m_listShown)
        CVQSelectList::OnDraw(dc);
    // The strip is painted after the list and the frame last, so that neither is covered.
    PaintStrip(dc);
    if (m_hot)
        dc.FrameRect(GetClientRect(), m_pane->Chart().m_pParamete->m_colors.text);
}

void CVQWndChartLineData::OnGetListRectPos(CDC&, CRect& rect)
{
    // The list takes the part of the window below the strip; the mouse handlers divide the window
    // at the same height.
    rect.top = m_stripSize.cy;
}

void CVQWndChartLineData::PaintStrip(CDC& dc) const
{
    const CVQChartParamete& store = *m_pane->Chart().m_pParamete;
    const auto& settings = m_pane->Chart().m_KChartParamSet;
    CVQDraw::draw_GradientFillNS(dc, GetClientRect().CutTop(m_stripSize.cy), store.m_colors.titleBack.top,
                                 store.m_colors.titleBack.bottom);
    PaintGlyph(dc);
    const auto [nameFont, dataFont] = StripFonts();
    for (const Run& run : m_runs) {
        dc.SelectObject(run.isName ? nameFont : dataFont);
        // The arrow follows the width that was really drawn; Arrange has set kArrowWidth aside for
        // it behind each value.
        const int end = run.at.x + dc.TextOut(run.at.x, run.at.y, run.value.text, run.value.color);
        if (settings.showArrows)
            PaintTrendArrow(dc, {end + 1, run.at.y}, run.value.trend, settings);
    }
}

void CVQWndChartLineData::PaintGlyph(CDC& dc) const
{
    if (!HasGlyph(*m_line))
        return;
    const std::string_view strokes = !IsSignalLine(*m_line) ? "o 8,8 6,6;o 8,8 2.5,6;2,8 14,8"
                                     : m_listShown          ? "2,2 14,2 14,14 2,14 2,2;*5,10 11,10 8,5"
                                                            : "2,2 14,2 14,14 2,14 2,2;*5,6 11,6 8,11";
    dc.DrawBitmap(CPoint{1, 0}, CBitmap::Sketch(strokes, m_pane->Chart().m_pParamete->m_colors.text));
}

bool CVQWndChartLineData::IsOnGlyph(CPoint point) const
{
    return IsSignalLine(*m_line) && point.x < kGlyphWidth && point.y < m_stripSize.cy;
}

bool CVQWndChartLineData::IsOnListEdge(CPoint point) const
{
    // The grips are the top three and bottom three pixel rows; at a height of 100 these are 0 to 2
    // and 97 to 99. The glyph is left out so that its upper rows still fold the list.
    return m_listShown && !IsOnGlyph(point) && (point.y <= 2 || point.y >= GetClientRect().bottom - 3);
}

void CVQWndChartLineData::SelectPane() const
{
    auto& chart = m_pane->Chart();
    chart.m_nSelChartLine = m_pane->PaneNumber();
    chart.SetKChartLineGroup();
    chart.SelectThisChart();
}

void CVQWndChartLineData::OnLButtonDown(UINT flags, CPoint point)
{
    SelectPane();
    // The edges come first because they overlap the strip at the top and the list at the bottom. A
    // point on an edge with y above 2 can only be on the lower one.
    if (IsOnListEdge(point)) {
        TrackListResize(point.y > 2);
    } else if (point.y >= m_stripSize.cy) {
        CVQSelectList::OnLButtonDown(flags, point);
    } else if (IsOnGlyph(point)) {
        // The flag must change first, because FillMarks, Arrange and UpdatePosition all act on it.
        m_listShown = !m_listShown;
        // Raises a missing or small stored height to 64, so the list opens with some rows visible;
        // a larger height chosen earlier is kept.
        StoredPlace().listHeight = std::max<std::int16_t>(StoredPlace().listHeight, kOpeningListHeight);
        SetScroll(m_listShown ? ScrollMode::Auto : ScrollMode::Never, ScrollMode::Never);
        FillMarks();
        CalcRect();
        BringWindowToTop();
        Refresh();
    } else {
        DragStrip();
    }
}

void CVQWndChartLineData::DragStrip()
{
    const WndRef<CVQWndChartLineData> alive = this;
    const CRect area = m_pane->ChartRect();
    const CRect before = GetRectInParent();
    m_moving = true;
    TrackMoveWindow(area);
    m_moving = false;
    const CRect rect = GetRectInParent();
    // A click without movement stores nothing, so a strip in its default place stays there by
    // default.
    if (!alive || rect == before)
        return;
    const Stored stored = StoredPlace();
    // A strip within one pixel of the right or bottom edge is stored as being at that edge, not at
    // a distance, so it follows the edge when the pane is resized.
    stored.x = rect.right >= area.right - 1 ? kAtFarEdge : static_cast<std::int16_t>(rect.left - area.left);
    stored.y = rect.bottom >= area.bottom - 1 ? kAtFarEdge : static_cast<std::int16_t>(rect.top - area.top);
    m_pane->Chart().SetModifyFlag(true);
}

void CVQWndChartLineData::TrackListResize(bool bottomEdge)
{
    // Every step measures from the rectangle at the start of the drag, so rounding and limits do
    // not add up. With a strip 16 high and a window from 100 to 200, pulling the lower edge to 230
    // gives a height of 130 and a list height of 114.
    const CRect start = GetRectInParent();
    TrackDrag([&](CPoint point) {
        const CRect& area = m_pane->ChartRect();
        const int y = std::clamp(MapPoint(point, *m_pane).y, area.top, area.bottom);
        const int height = std::max(bottomEdge ? y - start.top : start.bottom - y, m_stripSize.cy + kLeastListHeight);
        const Stored stored = StoredPlace();
        stored.listHeight = static_cast<std::int16_t>(height - m_stripSize.cy);
        // Pulling the upper edge must keep the lower one still, so the top moves by the change in
        // height. Writing both offsets also takes the strip out of its default placing.
        if (!bottomEdge) {
            stored.x = static_cast<std::int16_t>(start.left - area.left);
            stored.y = static_cast<std::int16_t>(start.bottom - height - area.top);
        }
        Refresh();
    });
}

void CVQWndChartLineData::OnLButtonDblClk(UINT flags, CPoint point)
{
    // A double click on the glyph does nothing more; on the rest of the strip it opens the
    // properties.
    if (point.y >= m_stripSize.cy)
        CVQSelectList::OnLButtonDblClk(flags, point);
    else if (!IsOnGlyph(point))
        SendCommand(ChartCmd::Properties);
}

void CVQWndChartLineData::OnLButtonDblClkOnListRecord(int line)
{
    if (const auto* row = GetItemData<SignalRow>(line))
        m_pane->Chart().SetKChartCursor(row->date, row->time);
}

void CVQWndChartLineData::OnRButtonDown(UINT, CPoint)
{
    SelectPane();
}

void CVQWndChartLineData::OnRButtonUp(UINT flags, CPoint point)
{
    auto& chart = m_pane->Chart();
    // Removes the highlight frame before a menu opens.
    OnMouseOut();
    // The strip builds its own menu only under this flag. Otherwise the chart supplies one, and
    // extra panes get none.
    if (chart.m_bNoLineParamSave) {
        CMenu menu;
        menu.Add(ChartCmd::Properties, "修改指标参数");
        menu.Add(ChartCmd::ShowArrows, "指标涨跌箭头").Check(chart.m_KChartParamSet.showArrows);
        menu.Add(ChartCmd::VerticalValues, "指标数据垂直排列").Check(chart.m_KChartParamSet.verticalValues);
        menu.Add(ChartCmd::ToggleLineSignals, "显示指标信号(&X)").Check(m_line->m_cTextOutputs);
        menu.MapTexts([](std::string_view text) { return GetVFCLanguageString(TextGroup::AnalysisMenu, text); });
        menu.TrackPopupMenu(ClientToScreen(point), *this);
    } else if (m_pane->PaneNumber() < kFirstExtraPane) {
        chart.OnPopupRMenu_ChartLine(this, flags, point, &m_line->Definition(), m_line->m_id.type, m_line->m_nLineNo);
    }
}

void CVQWndChartLineData::OnMouseMove(UINT flags, CPoint point)
{
    if (!std::exchange(m_hot, true))
        Invalidate();
    if (IsOnGlyph(point))
        SetToolTipInfo(
            {0, 0, kGlyphWidth, m_stripSize.cy},
            GetVFCLanguageString(TextGroup::AnalysisMenu, m_listShown ? "点击隐藏结果列表" : "点击显示结果列表"));
    if (m_listShown)
        CVQSelectList::OnMouseMove(flags, point);
    // Set after the list has handled the move, so that the resize cursor wins at the edges.
    SetVQCursor(IsOnListEdge(point) ? Cursor::SizeNS : Cursor::Arrow);
}

void CVQWndChartLineData::OnMouseOut()
{
    m_hot = false;
    Invalidate();
}

bool CVQWndChartLineData::OnVQProcessor(UINT command, CommandValue argument)
{
    auto& chart = m_pane->Chart();
    switch (command) {
    case ChartCmd::Properties:
        chart.SetKChartLineGroup();
        // A hosted chart is handed the line itself, any other chart opens the property page of the
        // line's group.
        if (chart.m_bHosted)
            chart.SetKChartLineParamete(m_line);
        else
            chart.ActivePropertyPage(0, m_line->m_nPropertyGroup);
        return true;
    default:
        // The line owns this window, which the line's removal destroys only once this handler has returned.
        return m_line->OnLineCommand(command) || (m_listShown && CVQSelectList::OnVQProcessor(command, argument));
    }
}

DropEffect CVQWndChartLineData::OnDragDropOver(const DragData& data, CPoint)
{
    const auto* id = data.As<VQPRICE_KCHARTLINEID>(PaneDrag::Indicator);
    // An extra pane takes no drops while the chart has an extra area; elsewhere the pane decides
    // whether the indicator can be overlaid.
    const bool isExtraPane = m_pane->PaneNumber() >= kFirstExtraPane && m_pane->Chart().HasExtraArea();
    return id && !isExtraPane && m_pane->CanOverlay(*id) ? DropEffect::Add : DropEffect::None;
}

void CVQWndChartLineData::OnDragDrop(const DragData& data, CPoint)
{
    const auto* id = data.As<VQPRICE_KCHARTLINEID>(PaneDrag::Indicator);
    if (!id)
        return;
    m_pane->AddLine(*id);
    ActiveVQView(*this);
}

}  // namespace tt::chartkernel
