/*
 * Lists new and cancelled orders worked out from the ticks, and draws the same figures as marks in
 * a chart. TimerReflash passes new ticks, from the caller or from m_stream, to m_stat and shows
 * its events. The chart side works from m_stat as well: DrawCancelMarks paints per minute or per
 * tick and remembers which, and SetCursorOrder uses that to turn the chart cursor's time into a
 * list line and an index for the totals. SetCancelStat only stores its input; the next
 * TimerReflash does the work.
 */
#include "charts/analysis/api/CancelList.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/detail/ListMenus.h"
#include "charts/analysis/detail/ListWidth.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::charts {
namespace {

enum ColumnId { kTime = 1, kPrice, kVolume, kFlag };

constexpr UINT kCloseWindow = 0x2004D2;
constexpr int kWidestColumn = 200, kDefaultWidth = 56;
constexpr std::int64_t kChartPaintInterval = 300;
constexpr COLORREF kMiddleLine = 0x404040;

const std::vector<ListColumn<CancelEvent>>& CancelColumns()
{
    static const std::vector<ListColumn<CancelEvent>> columns{
        {"时间", 64, &CancelEvent::time, {.id = kTime}},
        {"价格", 56, &CancelEvent::price, {.id = kPrice}},
        {"数量", 64, &CancelEvent::volume, {.id = kVolume}},
        {"标志", 36, [](const CancelEvent& event) { return Format("%c(%d)", event.side, event.level); }, {.id = kFlag}},
    };
    return columns;
}

std::string CancelPriceText(std::int32_t price, int decimals)
{
    // Any other number of decimals is written with two, so 12.5 shows 12.50 by default and 12.500
    // for three decimals.
    const double value = PriceValue(price);
    switch (decimals) {
    case 0: return Format("%1.0f", value);
    case 1: return Format("%3.1f", value);
    case 3: return Format("%5.3f", value);
    case 4: return Format("%6.4f", value);
    default: return Format("%4.2f", value);
    }
}

/// The marks of new and cancelled orders, up and down from the middle of their area.
class CancelMarks {
public:
    // Six pixels of the height are held back, so the longest mark ends three short of the edge: an
    // area from 0 to 106 has its middle at 53 and marks of at most 50.
    CancelMarks(CDC& dc, const CRect& area, const CancelColors& colors)
        : m_dc(dc), m_area(area), m_middle((area.top + area.bottom) / 2), m_half((area.bottom - area.top - 6) * 0.5)
    {
        for (std::size_t kind = 0; kind < m_pens.size(); ++kind) {
            // A pen width outside 1 to 9 is replaced by 1.
            const int width = colors.penWidths[kind] >= 1 && colors.penWidths[kind] <= 9 ? colors.penWidths[kind] : 1;
            m_pens[kind] = CPen(colors.marks[kind], width);
        }
    }

    /// The scale at which the largest value fills half the area.
    double ScaleFor(std::int64_t largest) const { return m_half / static_cast<double>(largest); }
    void Middle() const { m_dc.Line({m_area.left, m_middle}, {m_area.right, m_middle}, CPen(kMiddleLine)); }
    void Mark(int x, std::int64_t value, int kind, double scale) const
    {
        // The sign of the value decides the side of the middle line. At a scale of 0.25 a value of
        // 200 ends 50 pixels from it, and fractions of a pixel are cut.
        if (value != 0)
            m_dc.Line({x, m_middle}, {x, m_middle + static_cast<int>(static_cast<double>(value) * scale)},
                      m_pens[kind]);
    }
    /// Of a pair the longer mark first, so that the shorter one stays visible.
    void Pair(int x, std::int64_t buy, int buyKind, std::int64_t sell, int sellKind, double scale) const
    {
        if (std::abs(buy) > std::abs(sell)) {
            Mark(x, buy, buyKind, scale);
            Mark(x, sell, sellKind, scale);
        } else {
            Mark(x, sell, sellKind, scale);
            Mark(x, buy, buyKind, scale);
        }
    }
    int Right() const { return m_area.right; }

private:
    CDC& m_dc;
    CRect m_area;
    int m_middle;
    double m_half;
    std::array<CPen, 4> m_pens;
};

void DrawMinuteMarks(const CancelMarks& marks, std::span<const CancelMinute> minutes, int xOffset, float xStep)
{
    // All four sums share one scale, so their marks can be compared across the area. Magnitudes
    // are taken because a sum below zero is drawn on the other side of the middle.
    std::int64_t largest = 0;
    for (const CancelMinute& minute : minutes)
        largest = std::max({largest, std::abs(minute.newBuy), std::abs(minute.newSell), std::abs(minute.cancelledBuy),
                            std::abs(minute.cancelledSell)});
    if (largest == 0)
        return;
    const double scale = marks.ScaleFor(largest);
    marks.Middle();
    for (std::size_t index = 0; index < minutes.size(); ++index) {
        const CancelMinute& minute = minutes[index];
        // Minute 10 at a step of 2.5 and an offset of 4 stands at x 29. Adding up whole-pixel
        // steps instead would drift away from the chart.
        const int x = static_cast<int>(static_cast<float>(index) * xStep + static_cast<float>(xOffset));
        marks.Pair(x, minute.cancelledBuy, CancelColors::CancelledBuy, minute.cancelledSell,
                   CancelColors::CancelledSell, scale);
        marks.Pair(x, minute.newBuy, CancelColors::NewBuy, minute.newSell, CancelColors::NewSell, scale);
    }
}

/// The marks of the ticks from `first` to before `end`, each at the place that `xOf` gives it.
template <class SumsAt, class XOf>
void DrawTickMarks(const CancelMarks& marks, int first, int end, const SumsAt& sumsAt, const XOf& xOf)
{
    std::int64_t largest = 0;
    for (int tick = first; tick < end; ++tick) {
        const CancelTotals sums = sumsAt(tick);
        // Cancelled sums are negative here, so they are negated to compete with the new ones for
        // the largest.
        largest = std::max({largest, sums.newBuy, sums.newSell, -sums.cancelledBuy, -sums.cancelledSell});
    }
    // The middle line is drawn even when there is nothing to mark, unlike in DrawMinuteMarks.
    marks.Middle();
    if (largest == 0)
        return;
    const double scale = marks.ScaleFor(largest);
    for (int tick = first; tick < end; ++tick) {
        const int x = xOf(tick);
        // Places grow with the tick, so the first one beyond the right edge ends the drawing.
        if (x >= marks.Right())
            break;
        const CancelTotals sums = sumsAt(tick);
        marks.Mark(x, sums.newBuy, CancelColors::NewBuy, scale);
        marks.Mark(x, sums.newSell, CancelColors::NewSell, scale);
        marks.Mark(x, sums.cancelledBuy, CancelColors::CancelledBuy, scale);
        marks.Mark(x, sums.cancelledSell, CancelColors::CancelledSell, scale);
    }
}

}  // namespace

CVQWndCancelList::CVQWndCancelList() = default;

CVQWndCancelList::~CVQWndCancelList() = default;

void CVQWndCancelList::SetCancelStat(stock_hq* quote, std::span<const VQTickData_Packet> ticks)
{
    // Today's ticks of the same quote go on from what was worked out; anything else starts again.
    if (quote != m_quote || m_ticksGiven || !ticks.empty())
        m_lastPosition = kRefresh;
    m_quote = quote;
    // Only a view of the ticks is kept, so the caller's storage must stay alive and in place until
    // other ticks are set.
    m_givenTicks = ticks;
    m_ticksGiven = !ticks.empty();
}

void CVQWndCancelList::SetListSet(const VQPRICE_PANCOLOR* color, const CancelColors* colors)
{
    m_color = color;
    m_colors = colors ? colors : &m_ownColors;
    if (color)
        SetVQScrollColorSet(color->scroll);
    Invalidate();
}

int CVQWndCancelList::OnCreate()
{
    // Registration comes before the read that fills the arrays, and the repair below comes before
    // the widths reach the list.
    RegisterSaveData(3, m_widths);
    RegisterSaveData(4, m_hidden);
    ReadRegistSaveDataFromFrame();
    // A damaged width would hide its column for good.
    for (std::size_t slot = 0; slot < m_widths.size(); ++slot) {
        // A width of 200 still passes, while 201 or -1 becomes 56 and its column is shown again.
        if (m_widths[slot] < 0 || m_widths[slot] > kWidestColumn) {
            m_widths[slot] = kDefaultWidth;
            m_hidden[slot] = 0;
        }
    }
    SetListItemOrder(true, m_widths[0]);
    SetHeadDef(CancelColumns());
    BindHeadWidths(m_widths, m_hidden);
    EnableSort(true);
    SetListStyle(0x11);
    return 0;
}

void CVQWndCancelList::OnDestroy()
{
    CVQSelectList::OnDestroy();
    m_stream.Close();
}

void CVQWndCancelList::OnShowWindow(bool shown)
{
    // What was worked out stays right while the list is hidden: shown again, it goes on from there.
    CVQSelectList::OnShowWindow(shown);
    if (!shown)
        m_stream.Close();
}

void CVQWndCancelList::TimerReflash()
{
    if (!m_quote)
        return;
    const bool sameSecurity = m_quote->position == m_lastPosition;
    // At least 1, because volumes are divided by it in the cells and in the totals.
    m_lotSize = std::max(m_quote->lotSize, 1);
    // An index has no orders to list, so its statistics are emptied once and later passes for it
    // return at once.
    if (IsIndex(m_quote->type)) {
        if (sameSecurity)
            return;
        m_stat.Process(*m_quote, {}, true);
        m_givenProcessed = 0;
        ClearListData();
    } else {
        // Only the new ticks are worked on, unless the day began again.
        TickStream::Reading added;
        if (m_ticksGiven) {
            // With 500 ticks processed and 520 given, the 20 from index 500 are worked on. If only
            // 480 are given the day began again, and all of them are.
            const bool whole = !sameSecurity || m_givenTicks.size() < m_givenProcessed;
            added = {m_givenTicks.subspan(whole ? 0 : m_givenProcessed), whole};
            m_givenProcessed = m_givenTicks.size();
        } else {
            // Follow has to run first even for a new security, since it brings the stream up to
            // date. Its reading may hold just the latest ticks, so all that the stream has is then
            // taken instead.
            added = m_stream.Follow(GetSafeHwnd(), *m_quote, TickStream::Kind::Ticks);
            if (!sameSecurity)
                added = {m_stream.Ticks(), true};
        }
        // Leaves before m_lastPosition is set, so a new security whose ticks have not come yet is
        // still processed as a whole later.
        if (added.Empty())
            return;
        m_stat.Process(*m_quote, added.ticks, added.whole);
        SetListDataPointer(m_stat.Events());
        // A sorted list can show the newest record on any line, so the record number is turned
        // into its line first.
        SetCursorLine(GetListRecord(GetRecordCount() - 1), false);
    }
    // The chart draws its marks from m_stat, so it has to be painted again when that changes.
    if (m_chart)
        m_chart->Invalidate();
    m_lastPosition = m_quote->position;
}

void CVQWndCancelList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const CancelEvent* event = GetRecordData<CancelEvent>(record);
    if (!event || !m_quote)
        return;
    switch (head.id) {
    case kTime: {
        // A time equal to that of the line above is left blank, so three events of one second show
        // it once. The first visible line shows its time in any case, as the line above it is out
        // of sight.
        const CancelEvent* previous = GetItemData<CancelEvent>(cell.line - 1);
        const bool repeat = previous && cell.line != GetFirstLine() && previous->time == event->time;
        cell.text = repeat ? " " : SecondsText(event->time);
        break;
    }
    case kPrice: cell.text = CancelPriceText(event->price, m_quote->decimals); break;
    // Volumes are shown in whole lots: 1500 at a lot size of 100 reads 15.
    case kVolume: cell.text = Format("%d", event->volume / m_lotSize); break;
    default: break;
    }
    const auto& colors = m_colors->kinds[CancelColors::KindOf(*event)];
    cell.textColor = colors.text;
    // The cursor's row keeps its own background, or the selection could not be seen.
    if (!cell.isCursor)
        cell.SetBack(colors.back);
}

void CVQWndCancelList::OnGetListRectPos(CDC& dc, CRect& rect)
{
    rect.right -= 1;
    rect.bottom -= 1;
    dc.FrameRect(rect, m_color ? m_color->titleText : m_listColor.headBorder);
    rect.left += 1;
}

void CVQWndCancelList::SetCursorOrder(int seconds, std::span<const VQTickData_Packet> ticks)
{
    // Without a match the index stays -1, and the totals fall back to the last minute or tick
    // drawn.
    m_cursorIndex = -1;
    if (!m_quote || IsIndex(m_quote->type) || m_stat.Minutes().empty())
        return;
    // Seconds count only while the chart was last drawn per tick and ticks are given; otherwise
    // the search goes by minute.
    const bool bySecond = m_perTick && !ticks.empty();
    if (bySecond) {
        // The tick must match the second exactly, whereas the list below settles for the first
        // event at or after it, since many ticks have no event.
        const auto tick = std::ranges::find_if(ticks, [&](const auto& t) { return t.seconds() == seconds; });
        m_cursorIndex = tick == ticks.end() ? -1 : static_cast<int>(tick - ticks.begin());
    }
    const auto& events = m_stat.Events();
    const auto found = std::ranges::find_if(events, [&](const CancelEvent& event) {
        // By minute, 34530 / 60 is 575, which matches events from 34500 to 34559.
        return bySecond ? static_cast<int>(event.time) >= seconds : static_cast<int>(event.time) / 60 == seconds / 60;
    });
    if (found != events.end()) {
        const int line = GetListRecord(static_cast<int>(found - events.begin()));
        SetFirstLine(line + 1);
        SetCursorLine(line, false);
        // Moving the cursor can call this very often, so the mark area is invalidated again only
        // after the interval has passed.
        if (const std::int64_t now = Clock::Ticks(); m_chart && now - m_lastChartPaint >= kChartPaintInterval) {
            m_lastChartPaint = now;
            m_chart->InvalidateRect(m_markArea);
        }
    }
    if (!bySecond) {
        const auto& minutes = m_stat.Minutes();
        // The index counts minutes here and ticks above; underCursor in DrawCancelMarks reads it
        // in the mode of the current drawing.
        const auto minute = std::ranges::find_if(minutes, [&](const auto& m) { return m.start / 60 == seconds / 60; });
        m_cursorIndex = minute == minutes.end() ? -1 : static_cast<int>(minute - minutes.begin());
    }
}

CancelTotals CVQWndCancelList::MinuteTotals(int minute) const
{
    const auto& minutes = m_stat.Minutes();
    // A minute outside the range gives zero totals.
    if (minute < 0 || minute >= std::ssize(minutes))
        return {};
    const CancelMinute& sums = minutes[minute];
    return {sums.newBuy / m_lotSize, sums.newSell / m_lotSize, sums.cancelledBuy / m_lotSize,
            sums.cancelledSell / m_lotSize};
}

void CVQWndCancelList::DrawCancelMarks(CDC& dc, bool perTick, const CRect& area,
                                       std::span<const VQTickData_Packet> ticks, int first, int last, int xOffset,
                                       float xStep)
{
    if (!m_quote || IsIndex(m_quote->type) || m_stat.Minutes().empty())
        return;
    // SetCursorOrder needs the area to repaint and the mode to choose between seconds and minutes,
    // so both are kept from the latest drawing.
    m_markArea = area;
    m_perTick = perTick;
    m_drawnTicks = ticks;
    const CancelMarks marks(dc, area, *m_colors);
    // The totals are those under the chart's cursor, else of the last minute or tick drawn.
    const auto underCursor = [&](int index) {
        // For a default index of 100, a cursor at 40 gives 40, while a cursor at 120 or -1 gives
        // 100.
        return m_cursorIndex >= 0 && m_cursorIndex < index ? m_cursorIndex : index;
    };
    if (!perTick) {
        DrawMinuteMarks(marks, m_stat.Minutes(), xOffset, xStep);
        if (const int minute = underCursor(m_stat.ClosedMinutes()); minute >= 0)
            DrawCancelTotals(dc, area, MinuteTotals(minute));
        return;
    }
    const std::span<const CancelEvent> events = m_stat.Events();
    // Sums are looked up by the tick's second, so ticks that share a second show the same figures.
    const auto sumsAt = [&](int tick) { return SumCancelsAt(events, ticks[tick].seconds(), m_lotSize); };
    DrawTickMarks(marks, std::max(first, 0), std::min(last, static_cast<int>(ticks.size())), sumsAt, [&](int tick) {
        // Places count from the unclamped first tick: with first at -5, a step of 2 and an offset
        // of 10, tick 0 stands six steps in, at x 23.
        return static_cast<int>(static_cast<float>(tick - first + 1) * xStep + static_cast<float>(xOffset + 1));
    });
    // The chart may ask for more ticks than there are. An index past the end writes zeros instead
    // of reading outside the span.
    if (const int tick = underCursor(last - 1); tick >= 0)
        DrawCancelTotals(dc, area, tick < std::ssize(ticks) ? sumsAt(tick) : CancelTotals{});
}

void CVQWndCancelList::DrawCancelTotals(CDC& dc, const CRect& area, const CancelTotals& totals) const
{
    dc.SelectObject(CFont(12, FontStyle::Regular, "宋体"));
    const std::pair<std::string, CancelColors::Kind> texts[] = {
        {Format(Tr("新买:%d", TextGroup::DetailWords), totals.newBuy), CancelColors::NewBuy},
        {Format(Tr("新卖:%d", TextGroup::DetailWords), totals.newSell), CancelColors::NewSell},
        {Format(Tr("撤买:%d", TextGroup::DetailWords), totals.cancelledBuy), CancelColors::CancelledBuy},
        {Format(Tr("撤卖:%d", TextGroup::DetailWords), totals.cancelledSell), CancelColors::CancelledSell},
    };
    int x = area.left + 2;
    // Each text starts 6 pixels after the previous one and has the colour of its marks, so the
    // line also serves as their legend.
    for (const auto& [text, kind] : texts)
        x += dc.TextOut(x, area.top + 2, text, m_colors->marks[kind]) + 6;
}

bool CVQWndCancelList::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case kCopy: CopyDataToClipboard(0, GetRecordCount()); return true;
    case kClose:
        // The request is posted and not carried out here, so this handler has returned before the
        // view acts on it.
        if (CVQView* view = GetParentView())
            view->PostMessage(WM_VQPROCESSOR, kCloseWindow, 0);
        return true;
    case kProperties: ShowViewSettings(*this, "报价", "盘口明细"); return true;
    case kRefreshData:
        if (m_quote)
            m_stream.Request(GetSafeHwnd(), *m_quote, TickStream::Kind::Ticks, true);
        // Nothing is recomputed at once: the mark makes the next TimerReflash work through all
        // ticks again.
        m_lastPosition = kRefresh;
        return true;
    case quotes::FEED_NOTICE_CLOSED:
    case quotes::FEED_NOTICE_DONE:
    case quotes::FEED_NOTICE_PARTIAL:
        // The answer of OnNotice is not asked for here, so the list refreshes after any of these
        // three notices. A notice about today's streams refreshes it only if the stream accepts it
        // as its own.
        m_stream.OnNotice(command, quotes::AnswerNotice::From(argument));
        TimerReflash();
        return true;
    case quotes::FEED_NOTICE_TODAY_STREAMS:
        if (m_stream.OnNotice(command, quotes::AnswerNotice::From(argument)))
            TimerReflash();
        return true;
    default: return CVQSelectList::OnVQProcessor(command, argument);
    }
}

CSize CVQWndCancelList::GetLeastSize()
{
    return {WidthOfColumns(*this), 0};
}

void CVQWndCancelList::OnRButtonUp(UINT flags, CPoint point)
{
    // A click on the head is left to the base list. Elsewhere the popup offers the commands that
    // OnVQProcessor carries out.
    if (IsOnListHead(*this, point)) {
        CVQSelectList::OnRButtonUp(flags, point);
        return;
    }
    CMenu menu;
    AddCopyAndClose(menu, kCopy, kClose);
    menu.Add(kProperties, "属性(&R)").Image(StockIcon::Properties);
    AddRefresh(menu, kRefreshData);
    TrackListMenu(menu, *this, point);
}

}  // namespace tt::charts
