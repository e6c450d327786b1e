/*
 * Finds what lies under the mouse on a chart line, and answers the mouse, key and menu events of
 * the line that has the focus. A hit test looks at the signal marks first and then at either the
 * bars or the outputs. The output it finds is kept in focusedOutput, which later decides where the
 * handles stand and which colour is changed. A pattern is a set of foreign bars that can be moved:
 * the press stores the point at which it was grabbed, and each move works out the new position
 * from that. Other lines only take the commands of their menu.
 */
#include "base/Calendar.h"
#include "base/Format.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/lines/LineHelpers.h"
#include "chartkernel/lines/SubSeries.h"
#include "chartkernel/lines/painters/Canvas.h"
#include "chartkernel/resource/IndicatorTrees.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::chartkernel {
namespace {

using namespace formula;
using K = IndicatorKey;

// OnFocusRButtonUp puts this id in the menu and FocusObjectProc waits for it, so both must use the
// same one.
constexpr UINT kDeletePattern = 8598;
enum ColorPart : UINT { FallColor = 8610, RiseColor = 8612, TextColor = 8614 };
// In pixels, except for the last, which caps the number of handles on one line.
constexpr int kHandlePitch = 32, kHandleReach = 3, kMaxHandles = 128;

bool IsProgram(int kind)
{
    return kind == K::UserFormula || kind == K::FormulaCondition || kind == K::ConditionGroup;
}

bool IsPattern(const CVQChartLine& line)
{
    return line.State().foreign.kind == ForeignBars::Kind::Pattern;
}

/// The bar that is drawn at an item; null when there is none.
const analysisdata* BarAt(const CVQChartLine& line, int item)
{
    // Items count along the chart, while foreign bars start at their shift. With a shift of 100,
    // item 103 is bars[3] and item 99 gives -1, which is outside and so null. An empty table
    // contains no item.
    const ForeignBars& foreign = line.State().foreign;
    const auto bars = foreign.kind == ForeignBars::Kind::None ? line.Bars() : std::span(foreign.bars);
    return AllOf(bars).Contains(item - foreign.shift) ? &bars[item - foreign.shift] : nullptr;
}

bool HitTestBars(const Canvas& canvas, int item, CPoint point)
{
    const analysisdata* bar = BarAt(canvas.line, item);
    if (!bar)
        return false;
    // A pattern is drawn rescaled, so its stored prices need the same factor here, or the test
    // would miss the picture. For other bars the factor is 1.
    const auto y = [&](double price) { return canvas.Y(price * canvas.state.foreign.Factor()); };
    const ItemSpan span = canvas.axis.Span(item);
    return CVQDraw::isInRectangle(point, {span.left, y(bar->open), span.right, y(bar->close)}, 1) ||
           CVQDraw::isOnLine(point, {span.center, y(bar->high)}, {span.center, y(bar->low)}, 1);
}

std::optional<CPoint> OutputPoint(const Canvas& canvas, int output, int item)
{
    const OutputSeries& series = canvas.calc.series[output];
    // The range is checked before the value is read, so callers may pass an item just outside the
    // table, as HitTestPolyline does for a neighbour.
    if (!ValidItems(series).Contains(item) || !IsDrawable(series.values[item]))
        return {};
    const double value = series.values[item];
    // The output with a scale of its own is brought to the pane's scale first; its raw value would
    // give a wrong height.
    return canvas.At(item, output == canvas.line.SubScaleLine() ? canvas.line.ConvertScaleValue(false, value) : value);
}

bool HitTestPolyline(const Canvas& canvas, int output, int item, CPoint point)
{
    const std::optional<CPoint> here = OutputPoint(canvas, output, item);
    if (!here)
        return false;
    const auto style = static_cast<DrawStyle>(canvas.line.m_nLineStyle[output]);
    // These styles have no segments, so only the item's own dot counts. The comparison relies on
    // their lying together in the enumeration.
    if (style >= DrawStyle::Plus && style <= DrawStyle::Stroke)
        return CVQDraw::isOnDot(point, *here, 2);
    // Only the half towards the pointer is tested: left of the item's centre it is the segment to
    // the item before, otherwise to the one after. At a gap or an end the segment shrinks to the
    // point itself.
    const std::optional<CPoint> neighbour = OutputPoint(canvas, output, point.x < here->x ? item - 1 : item + 1);
    return CVQDraw::isOnLine(point, *here, neighbour.value_or(*here), 1);
}

bool HitTestPatternMark(const Canvas& canvas, int item, CPoint point)
{
    const std::vector<std::uint8_t>& marks = canvas.calc.patternMarks;
    if (canvas.line.Kind() == K::Tower || item >= std::ssize(marks) || !marks[item])
        return false;
    // The mark is a square of 15 pixels that starts 2 below the low. For a low at (100, 200) it
    // covers x from 93 to 107 and y from 202 to 216.
    const CPoint low = canvas.At(item, canvas.data.Bar(item).low);
    return CRect{low.x - 7, low.y + 2, low.x + 8, low.y + 17}.PtInRect(point);
}

// Returns the first mark in list order under the point, and sounds it once for each visit of the
// pointer.
LineHit HitTestSignals(const Canvas& canvas, CPoint point)
{
    const std::vector<Signal>& signals = canvas.calc.signals;
    for (int index = 0; index < std::ssize(signals); ++index) {
        const Signal& mark = signals[index];
        if (!canvas.view.Contains(mark.bar) || (mark.text.empty() && mark.tipText.empty()))
            continue;
        const MarkLayout layout = LayOutMark(canvas, mark);
        if (!layout.glyph.PtInRect(point) && !layout.icon.PtInRect(point) && !layout.text.PtInRect(point))
            continue;
        // The exchange stores the new mark and returns the old one. Entering mark 3 changes -1 to
        // 3 and plays; further moves on it find 3 and stay silent. Leaving all marks sets -1
        // again, so a return plays once more.
        if (std::exchange(canvas.state.soundedSignal, index) != index)
            PlaySignalSound(mark.tipSound);
        return {.item = mark.bar, .tip = mark.tipText.empty() ? mark.text : mark.tipText};
    }
    canvas.state.soundedSignal = -1;
    return {};
}

std::vector<CPoint> FocusHandles(const Canvas& canvas)
{
    const CVQChartLine& line = canvas.line;
    // The pitch in pixels becomes a step in items: bars of 6 pixels with gaps of 2 give 32 / 8 =
    // 4. The lower bound on the width prevents a division by zero, and the step of at least 1
    // keeps the loop moving when bars are wider than the pitch.
    const int step = std::max(ToPixel(kHandlePitch / std::max(canvas.data.barWidth + canvas.data.barGap, 0.01f)), 1);
    const bool onBars = DrawsBars(line) || line.Kind() == K::MinuteMap;
    std::vector<CPoint> points;
    for (int item = canvas.view.first + step; item <= canvas.view.last && points.size() < kMaxHandles; item += step) {
        // An item without a bar or a drawable value gets no handle, and the next is tried a full
        // step further on.
        if (const analysisdata* bar = onBars ? BarAt(line, item) : nullptr)
            points.push_back(canvas.At(item, bar->close * canvas.state.foreign.Factor()));
        else if (const auto point = onBars ? std::nullopt : OutputPoint(canvas, canvas.state.focusedOutput, item))
            points.push_back(*point);
    }
    return points;
}

std::string ExRightsTip(std::span<const BaseData_FP> events, int index, const stock_hq& quote)
{
    const auto text = [](std::string_view word) { return GetVFCLanguageString(TextGroup::Words, word); };
    const BaseData_FP& event = events[index];
    const std::string date = DateText(event.date, '.');
    // The first event has no predecessor, so it is compared with itself and shows the same share
    // count on both sides of the arrow.
    const std::string shares = Format("%s:%ld→%ld", text("流通股本"), events[std::max(index - 1, 0)].circulatingShares,
                                      event.circulatingShares);
    // The event on the listing day shows the issue price in place of a plan.
    if (event.date == quote.price(Field::ListingDate))
        return Format("%s: %s\n%s: %6.4f\n%s", text("上市日期"), date, text("发行价格"), quote.price(Field::IssuePrice),
                      shares);
    const std::string_view plan = Trim(event.plan);
    return Format("%s:%s\n%s:%s\n%s", text(IsExRights(event) ? "除权日期" : "变更日期"), date,
                  text(IsExRights(event) ? "分配方案" : "变更内容"),
                  GetVFCLanguageCode() == kTraditionalChinese ? ChnCode_GBtoBIG5(plan) : std::string(plan), shares);
}

}  // namespace

LineHit CVQChartLine::HitTest(CPoint point)
{
    const int kind = Kind();
    // These kinds cannot be hit at all, not even on their signals.
    if (Bars().empty() || kind == K::PointAndFigure || kind == K::PriceVolume || kind == K::PAV ||
        kind == K::PriceComparison || kind == K::MinuteMap)
        return {};
    const Canvas canvas(CDC(), *this);
    const int item = GetItemFromX(point.x);
    // This has to run even when bars or outputs are hit afterwards, because it also notices that
    // the pointer has left the last sounded mark.
    if (LineHit signal = HitTestSignals(canvas, point))
        return signal;
    if (DrawsBars(*this)) {
        if (HitTestPatternMark(canvas, item, point))
            return {.item = item, .tip = Title()};
        // Beyond the pane's main line, number 0, a line of the pattern category answers only for
        // its marks. Its bars are not taken as hit.
        const bool drawsAllBars = m_nLineNo == 0 || Definition().category != Category::Pattern;
        return drawsAllBars && HitTestBars(canvas, item, point) ? LineHit{item} : LineHit{};
    }
    // Where outputs cross, the one with the lowest number wins.
    for (int output = 0; output < OutputCount(*this) && ShowsOutputs(*this); ++output) {
        if (IsOutputDrawn(*this, output) && HitTestPolyline(canvas, output, item, point)) {
            // The handles of a focused line stay on the output where they were drawn.
            if (!IsFocus())
                m_state->focusedOutput = output;
            return {item, output};
        }
    }
    return {};
}

bool CVQChartLine::ShowExRightsTip(CPoint point)
{
    for (const auto& [event, rect] : m_state->exRightsMarks) {
        // The rectangles date from the last drawing, so the event number is checked against the
        // table as it is now.
        if (rect.PtInRect(point) && Pane() && event < std::ssize(m_state->data.events)) {
            Pane()->SetToolTipInfo(rect, ExRightsTip(m_state->data.events, event, *Chart().m_pStockHQ));
            return true;
        }
    }
    return false;
}

void CVQChartLine::DrawFocusMarks(CDC& dc)
{
    if (Kind() == K::PointAndFigure || Kind() == K::PriceVolume)
        return;
    Canvas canvas(dc, *this);
    const COLORREF color = FollowsBars(*this) ? canvas.colors.text : m_crLine[m_state->focusedOutput];
    canvas.dc.SetROP2(R2_XORPEN);
    // XORed onto the background, this pen yields the wanted colour: on white FFFFFF, a colour of
    // 0000FF needs the pen FFFF00. Over other pixels the result differs, so the handles stand out
    // from what they cover.
    for (const CPoint point : FocusHandles(canvas))
        canvas.dc.FillRect(CRect::At(point, {}).Inflated(kHandleReach, kHandleReach), {color ^ canvas.background});
}

bool CVQChartLine::OnFocusHitTest(UINT message, CPoint point)
{
    if (!IsPattern(*this) || !HitTest(point))
        return false;
    ForeignBars& pattern = m_state->foreign;
    // The grabbed bar and the price offset stay fixed during a drag. With a shift of 100, a press
    // on item 104 stores bar 4; with a value of 10, a press at 10.5 stores 0.5.
    pattern.grabbedBar = GetItemFromX(point.x) - pattern.shift;
    pattern.grabbedOffset = GetValueFromY(point.y) - pattern.value;
    // Only a left press arms the drag. A hit with another message disarms it.
    SetFocusActive(message == WM_LBUTTONDOWN);
    return true;
}

bool CVQChartLine::OnFocusMouseMove(UINT keys, CPoint point)
{
    const bool dragging = keys & MK_LBUTTON && IsFocusActive();
    // During a drag the hit test is skipped, so a fast pointer that runs ahead of the bars does
    // not lose them.
    if (!IsPattern(*this) || !Pane() || (!dragging && !HitTest(point)))
        return false;
    Pane()->SetVQCursor(Cursor::Move);
    if (dragging) {
        ForeignBars& pattern = m_state->foreign;
        // Bar 4 dragged to item 110 gives a shift of 106. Near the left edge the shift can fall
        // below 0, which BarAt allows for.
        pattern.shift = GetItemFromX(point.x) - pattern.grabbedBar;
        pattern.value = GetValueFromY(point.y) - pattern.grabbedOffset;
        RedrawPane();
    }
    return true;
}

bool CVQChartLine::OnFocusRButtonUp(UINT keys, CPoint point)
{
    if (!Pane())
        return false;
    if (!IsPattern(*this)) {
        Chart().OnPopupRMenu_ChartLine(Pane(), keys, point, &Definition(), HasOutput(), m_nLineNo);
        return true;
    }
    CMenu menu;
    menu.Add(kDeletePattern,
             Format("%s“%s”", GetVFCLanguageString(TextGroup::Words, "删除对比"), ComparedQuote().name));
    menu.TrackPopupMenu(Pane()->ClientToScreen(point), *Pane());
    return true;
}

bool CVQChartLine::OnFocusLButtonDblClk(UINT, CPoint)
{
    if (!LineDataWnd())
        return false;
    Chart().ActivePropertyPage(0, m_nPropertyGroup);
    return true;
}

void CVQChartLine::OnSetVQFocusObject()
{
    if (Pane()) {
        CClientDC dc(*Pane());
        DrawFocusMarks(dc);
    }
}

void CVQChartLine::OnKillVQFocusObject()
{
    // Painted afresh rather than erased: the picture may have changed under the handles.
    if (Pane() && GetFocusObjectWnd())
        Pane()->InvalidateAll();
}

bool CVQChartLine::FocusObjectProc(UINT message, WPARAM wParam, LPARAM)
{
    if (!Pane())
        return false;
    // The menu of a line that the user picked in its pane sends its commands to the pane, which offers them here.
    if (!IsPattern(*this))
        return message == WM_COMMAND && OnLineCommand(static_cast<UINT>(wParam));
    if (message == WM_COMMAND && wParam == kDeletePattern) {
        Pane()->DeleteLine(this);
        return true;
    }
    // Delete is left to the caller; Return only gives up the focus.
    if (message != WM_KEYDOWN || wParam == VK_DELETE)
        return false;
    if (wParam == VK_RETURN) {
        KillVQFocusObject();
        return true;
    }
    // Keys that the pane does not take leave the pattern alone. After one that it takes, the first
    // bar goes to the cursor's item and its close to the cursor's price.
    if (!Pane()->OnKeyPress(static_cast<UINT>(wParam)))
        return false;
    m_state->foreign.shift = m_state->data.status->cursorItem;
    m_state->foreign.value = m_state->data.status->cursorValue;
    RedrawPane();
    return true;
}

void CVQChartLine::OnChangeFocusColor(UINT part, COLORREF color)
{
    VQPRICE_KCHARTCOLOR& colors = Store().m_colors;
    CandleColors& candles = colors.candles;
    if (part == TextColor) {
        colors.text = color;
    } else if (Kind() == K::KLine || Kind() == K::MinuteMap) {
        // A change of either the rising or the falling colour also recolours flat bars, so these
        // show whichever was set last. The candle colours belong to the store, unlike the output
        // colours below.
        candles.flat = candles.flatStroke = color;
        if (part == FallColor)
            candles.fall = candles.fallStroke = color;
        else if (part == RiseColor)
            candles.rise = candles.riseStroke = color;
    } else if (!DrawsBars(*this)) {
        m_crLine[m_state->focusedOutput] = color;
        m_bParamChanged = true;
    }
    if (Pane())
        Pane()->InvalidateAll();
}

bool CVQChartLine::OnLineCommand(UINT command)
{
    CVQWndChartLine* pane = Pane();
    if (!pane)
        return false;
    switch (command) {
    case ChartCmd::ToggleLineSignals:
        m_cTextOutputs = !m_cTextOutputs;
        m_bParamChanged = true;
        pane->InvalidateAll();
        return true;
    case ChartCmd::DeletePane:
        // The main line refuses the command, and false tells the caller that it is still open.
        if (this == pane->GetMainLine())
            return false;
        // The line may be handling the command itself, so it goes only once the handler has returned.
        pane->Post([pane, this] { pane->RemoveLine(this); });
        return true;
    case ChartCmd::EditLineProgram:
        // The command counts as handled even for a line that has no formula to edit.
        if (IsProgram(Kind()) && !m_id.guid.IsNull())
            EditFormula(m_id.guid);
        return true;
    default: return false;
    }
}

}  // namespace tt::chartkernel
