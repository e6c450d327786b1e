/*
 * Draws a strategy's payoff chart and runs the bar of four filter boxes that choose which
 * strategies are listed. Every paint of the chart takes fresh quotes, samples the curve for the
 * current plot width and then draws in layers; the plot rectangle and the curve set early in the
 * paint are what the coordinate helpers, the labels and the cross-hair work from. The bar polls
 * the option store on a timer, and a change runs downwards from underlying to expiries to strikes.
 * Each such chain ends with a synchronous rebuild message to the parent, so the boxes and their
 * indexes must be settled before it is sent.
 */
#include "trading/arbitrage/optionlab/AnalysisWindows.h"

#include "base/Format.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/arbitrage/optionlab/DataStore.h"
#include "trading/arbitrage/optionlab/Look.h"
#include "trading/arbitrage/optionlab/Strategies.h"
#include "trading/arbitrage/optionlab/api/TShapePriceReport.h"
#include "trading/core/api/TradeValues.h"

#include <cmath>

namespace tt::optionlab {
namespace {

// The payoff chart's colours.
constexpr COLORREF kPlotBack = 0, kFrame = 0x808080, kCurve = 0x00FFFF, kGuide = 0x808080;
// A COLORREF keeps red in its lowest byte, so 0x000046 is a dark red for profit and 0x004600 a
// dark green for loss.
constexpr COLORREF kProfitArea = 0x000046, kLossArea = 0x004600, kReadOutText = 0x000080;
// The left margin is the widest because the value labels are right-aligned against the axis inside
// it; the prices and the caption go into the bottom one.
constexpr int kPlotLeft = 50, kPlotTop = 20, kPlotRight = 10, kPlotBottom = 20;
/// A break-even price is marked by a line this far above and below the zero line.
constexpr int kBreakEvenMark = 30;
const FontSetting kChartFont{12, 0, 0, "宋体"};

// The selector bar.
constexpr UINT kLoadTimer = 1000;
constexpr int kLoadPeriod = 2000;
constexpr int kBarHeight = 30;
// Both limits count the leading "all" item, so 100 leaves room for 99 dates.
constexpr int kMostExpiries = 100, kMostStrikes = 200;

/// The bar's items, left to right: a label and its selector.
struct BarSlot {
    std::string_view label;
    int labelLeft, labelRight, boxLeft, boxRight;
};
constexpr BarSlot kKindSlot{"策略", 6, 34, 42, 122};
constexpr BarSlot kUnderlyingSlot{"标的", 202, 230, 238, 318};
constexpr BarSlot kExpirySlot{"到期月", 398, 434, 442, 522};
constexpr BarSlot kStrikeSlot{"行权价", 602, 638, 646, 726};

/// Fills a filter box with "all" (0) and then the values found, in order, up to `most` items in all; returns the
/// values of its items.
template <class Text>
std::vector<int> FillFilter(CComboBox& box, std::string all, const std::vector<int>& found, int most, Text text)
{
    // Value 0 stands for "all" and sits at index 0, so the returned list is never empty and its
    // indexes match those of the box.
    std::vector<int> values{0};
    std::vector<std::string> texts{std::move(all)};
    for (const int value : found) {
        if (std::ssize(values) >= most)
            break;
        values.push_back(value);
        texts.push_back(text(value));
    }
    box.SetItems(texts);
    return values;
}

}  // namespace

// ---- payoff chart

void CVQWnd_TLModeChart::SetUnderlying(std::string_view code, std::string_view market)
{
    // Cleared first, so that an empty code or market leaves no underlying instead of the previous
    // one.
    m_underlying.reset();
    if (!code.empty() && !market.empty())
        m_underlying = quotes::GetQuoteByCode(code, market);
}

void CVQWnd_TLModeChart::SetStrategy(const OptionStrategy& strategy)
{
    // The copy is priced again by the next paint, so the caller's leg prices need not be fresh.
    m_strategy = strategy;
    Invalidate();
}

void CVQWnd_TLModeChart::RefreshLegs()
{
    // A failed lookup keeps the last quote, so the underlying's guide line doesn't jump when a
    // quote is missing for a moment.
    if (m_underlying)
        m_underlying =
            quotes::GetQuoteByCode(m_underlying->code.view(), m_underlying->market.view()).value_or(*m_underlying);
    // A leg without a quote or contract data keeps its former strike, type and price, and the
    // other legs are still updated.
    for (int n = 0; n < m_strategy.UsedLegs(); ++n) {
        StrategyLeg& leg = m_strategy.legs[n];
        const auto option = quotes::GetQuoteByCode(leg.code.view(), leg.market.view());
        if (!option || !option->contract)
            continue;
        leg.strike = option->contract->strike;
        leg.typeMark = option->contract->callOrPut;
        leg.priceMark = PriceMarkOf(*option);
    }
}

// Maps a sample index to a pixel column, rounding down. With a plot 400 pixels wide from column 50
// and 200 steps, sample 10 lands on 50 + 10 * 2 = 70.
int CVQWnd_TLModeChart::X(int i) const
{
    const double pixelsPerStep = static_cast<double>(m_plot.Width()) / m_curve.steps;
    return static_cast<int>(i * pixelsPerStep + m_plot.left);
}

// Maps a payoff to a pixel row; rows grow downwards, so the distance is taken from the curve's
// top. With top 3, bottom -1, a height of 200 and the plot starting at row 20, zero lands on 3 *
// 200 / 4 + 20 = 170. Needs a curve whose top and bottom differ.
int CVQWnd_TLModeChart::Y(double value) const
{
    const int h = std::max(m_plot.Height(), 1);
    return static_cast<int>((m_curve.top - value) * h / (m_curve.top - m_curve.bottom) + m_plot.top);
}

void CVQWnd_TLModeChart::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, kPlotBack);
    // Must come before the sampling, which reads the strategy's legs.
    RefreshLegs();
    m_plot = {client.left + kPlotLeft, client.top + kPlotTop, client.right - kPlotRight, client.bottom - kPlotBottom};
    // A client area no larger than the margins, 60 pixels across or 40 down, gets the background
    // alone; going on would divide by an empty plot.
    if (m_plot.Width() <= 0 || m_plot.Height() <= 0)
        return;
    const double U = m_underlying ? m_underlying->currentPrice() : 0;
    m_curve = SamplePayoff(m_strategy, U, m_plot.Width());
    // Selected before any drawing step, since they all measure text to place it.
    dc.SelectObject(kChartFont.Font());
    DrawAxes(dc);
    DrawCurve(dc);
    DrawLabels(dc, U);
    DrawCrossHair(dc);
}

void CVQWnd_TLModeChart::DrawAxes(CDC& dc) const
{
    dc.FillSolidRect(m_plot, kPlotBack);
    dc.FrameRect(m_plot, kFrame);
    const int fontHeight = dc.TextHeight();
    // Right of the axis, so that the highest value's label beside it stays readable.
    dc.TextOut(m_plot.left + 2, m_plot.top - fontHeight, "损益", kFrame);
}

// Fills the area between the curve and the zero line one segment at a time, then strokes the whole
// curve. The stroke comes last because the fills would otherwise cover parts of it.
void CVQWnd_TLModeChart::DrawCurve(CDC& dc)
{
    const auto& values = m_curve.values;
    const int y0 = Y(0);
    const auto area = [&](double value) { return value > 0 ? kProfitArea : kLossArea; };
    const auto fill = [&](std::initializer_list<CPoint> corners, COLORREF color) {
        dc.SelectObject(CPen{color});
        dc.SelectObject(CBrush{color});
        dc.Polygon(corners);
    };
    // Starts one pixel inside the plot, clear of the frame's left edge.
    std::vector<CPoint> line{{m_plot.left + 1, Y(values[0])}};
    for (std::size_t i = 1; i < values.size(); ++i) {
        CPoint from = line.back(), to{X(static_cast<int>(i)), Y(values[i])};
        const bool last = to.x >= m_plot.right;
        if (last && to.x != from.x) {
            // Cuts the segment at the right edge by interpolation: from (388, 100) to (392, 80)
            // with the edge at 390, y becomes 100 - 20 * 2 / 4 = 90. The row must be worked out
            // before to.x is overwritten; the check above keeps the divisor from being zero.
            to.y = from.y + (to.y - from.y) * (m_plot.right - from.x) / (to.x - from.x);
            to.x = m_plot.right;
        }
        const double before = values[i - 1], after = values[i];
        if (before * after >= 0) {
            fill({from, to, {to.x, y0}, {from.x, y0}}, area(after));
        } else {
            // The curve crosses zero inside the segment.
            const double share = -before / (after - before);
            // The share is the part of the segment that lies before the crossing: from -1 to 3 it
            // is 0.25, so a segment 8 pixels wide crosses zero 2 pixels in. Each side becomes a
            // triangle in its own colour.
            const CPoint cross{from.x + static_cast<int>((to.x - from.x) * share), y0};
            fill({from, cross, {from.x, y0}}, area(before));
            fill({cross, to, {to.x, y0}}, area(after));
        }
        line.push_back(to);
        if (last)
            break;
    }
    dc.SelectObject(CPen{kCurve});
    dc.Polyline(line);
}

void CVQWnd_TLModeChart::DrawLabels(CDC& dc, double U) const
{
    const OptionLook& look = CurrentLook();
    // For DT_RIGHT x is the text's right end, for DT_CENTER its middle, otherwise its left end.
    const auto text = [&](std::string_view s, int x, int y, UINT align, COLORREF color) {
        const int width = dc.TextWidth(s);
        const int left = align == DT_RIGHT ? x - width : align == DT_CENTER ? x - width / 2 : x;
        dc.TextOut(left, y, s, color);
    };
    const PriceSpan& span = m_curve.span;
    const double middle = span.lo + (span.hi - span.lo) * 0.5;
    text(Format("%.3f", span.lo), m_plot.left, m_plot.bottom + 2, DT_LEFT, look.rise);
    // Two pixels lower than the outer prices, to clear the tick drawn beneath the middle of the
    // axis.
    text(Format("%.3f", middle), m_plot.CenterPoint().x, m_plot.bottom + 4, DT_CENTER, look.rise);
    dc.Line({m_plot.CenterPoint().x, m_plot.bottom}, {m_plot.CenterPoint().x, m_plot.bottom + 2}, CPen{kCurve});
    const std::string highest = Format("%.3f", span.hi);
    text(highest, m_plot.right, m_plot.bottom + 2, DT_RIGHT, look.rise);
    DrawPriceCaption(dc, m_plot.CenterPoint().x + dc.TextWidth(Format("%.3f", middle)) / 2,
                     m_plot.right - dc.TextWidth(highest));

    const CPen guide{kGuide, 1, PS_DOT};
    // Placed by price within the span, not by sample index as X() does: in a span from 2 to 4, a
    // price of 2.5 lies a quarter of the way across.
    const int underlyingX = m_plot.left + static_cast<int>((U - span.lo) / (span.hi - span.lo) * m_plot.Width());
    dc.Line({underlyingX, m_plot.top + 1}, {underlyingX, m_plot.bottom - 1}, guide);

    const int half = dc.TextHeight() / 2;
    for (const double value : {m_curve.top, m_curve.bottom, 0.0}) {
        const int y = Y(value);
        // The small tolerances give rounding residue the flat colour, so a value of 0.0000005
        // isn't shown as a gain.
        const COLORREF color = value > 1e-6 ? look.rise : value < -0.00001 ? look.fall : look.flat;
        text(Format("%.3f", value), m_plot.left - 1, y - half, DT_RIGHT, color);
        // The zero line runs across the plot; the other values get a short tick at the axis.
        dc.Line({m_plot.left - 2, y}, {value == 0 ? m_plot.right - 2 : m_plot.left, y}, guide);
    }
    // The break-even prices.
    const int y0 = Y(0);
    for (const double price : m_curve.breakEvens) {
        const int x = m_plot.left + static_cast<int>((price - span.lo) / (span.hi - span.lo) * m_plot.Width());
        text(Format("%.3f", price), x + 3, y0 + 3, DT_LEFT, look.rise);
        dc.Line({x, y0 - kBreakEvenMark}, {x, y0 + kBreakEvenMark}, CPen{kCurve});
    }
}

void CVQWnd_TLModeChart::DrawPriceCaption(CDC& dc, int middleRight, int highestLeft) const
{
    // At three quarters of the axis, or as far left as it must go to clear the highest price; a chart too narrow for
    // it between the middle and the highest price shows the prices alone.
    constexpr std::string_view caption = "价格";
    const int width = dc.TextWidth(caption), gap = dc.TextHeight() / 2;
    // With the plot from 50, 400 wide, text 12 high, a caption 24 wide and the highest price
    // starting at 420, the choice is between 338 and 390, so 338 wins. It is drawn if the middle
    // price ends at 332 or before.
    const int left = std::min(m_plot.left + m_plot.Width() * 3 / 4 - dc.TextHeight(), highestLeft - gap - width);
    if (left >= middleRight + gap)
        dc.TextOut(left, m_plot.bottom + 2, caption, kFrame);
}

// Drawn last in the paint, because its two read-out boxes blank the axis labels beneath them.
void CVQWnd_TLModeChart::DrawCrossHair(CDC& dc) const
{
    const double pixelsPerStep = static_cast<double>(m_plot.Width()) / m_curve.steps;
    if (!m_mouse || !m_plot.PtInRect(*m_mouse) || pixelsPerStep <= 5e-6)
        return;
    // The reverse of X(): the mouse snaps to the sample at or left of it. At 2 pixels per step, 25
    // pixels in gives sample 12, drawn at 24. The clamp keeps the right edge from indexing past
    // the last value.
    const int i = std::clamp(static_cast<int>((m_mouse->x - m_plot.left) / pixelsPerStep), 0,
                             static_cast<int>(m_curve.values.size()) - 1);
    const int xs = X(i), ys = Y(m_curve.values[i]);
    const CPen guide{kGuide, 1, PS_DOT};
    dc.Line({m_plot.left, ys}, {m_plot.right, ys}, guide);
    dc.Line({xs, m_plot.top}, {xs, m_plot.bottom}, guide);
    const int h = dc.TextHeight();
    const CRect priceBox{xs - 2, m_plot.bottom + 2, xs + 4 * h, m_plot.bottom + h + 6};
    dc.FillSolidRect(priceBox, kPlotBack);
    dc.FrameRect(priceBox, kFrame);
    dc.TextOut(xs, m_plot.bottom + 4, Format("%.3f", m_curve.PriceAt(i)), kReadOutText);
    const CRect valueBox{GetClientRect().left + 1, ys - h / 2 - 2, m_plot.left - 1, ys + h - h / 2 + 2};
    dc.FillSolidRect(valueBox, kPlotBack);
    dc.FrameRect(valueBox, kFrame);
    const std::string value = Format("%.3f", m_curve.values[i]);
    dc.TextOut(m_plot.left - 2 - dc.TextWidth(value), ys - h / 2, value, kReadOutText);
}

void CVQWnd_TLModeChart::OnMouseMove(UINT flags, CPoint point)
{
    const bool inside = m_plot.PtInRect(point);
    m_mouse = inside ? std::optional(point) : std::nullopt;
    // Repaints on each move inside the plot and once more after leaving it, which erases the
    // cross-hair; further moves outside cost no repaint.
    if (inside || m_crossHairDrawn)
        Invalidate();
    m_crossHairDrawn = inside;
    CVQWnd::OnMouseMove(flags, point);
}

void CVQWnd_TLModeChart::OnMouseOut()
{
    m_mouse.reset();
    // Tests and clears the flag in one step, so a repaint is asked for only if a cross-hair was on
    // screen.
    if (std::exchange(m_crossHairDrawn, false))
        Invalidate();
}

// ---- selector bar

CVQWnd_OPTitle::CVQWnd_OPTitle(OptionDataStore& store) : m_store(store) {}

CVQWnd_OPTitle::~CVQWnd_OPTitle() = default;

int CVQWnd_OPTitle::OnCreate()
{
    m_group.SetFont({12, 0, 0, "宋体"});
    std::vector<std::string> kinds;
    for (const StrategyKindName& kind : StrategyKindTable())
        kinds.emplace_back(kind.name);
    // Each box is given the address of its index member, which the handlers and filters then read.
    // Changing the underlying or expiry refills the boxes that depend on it; changing the kind or
    // strike goes straight to a rebuild.
    const auto slot = [&](const BarSlot& where, const std::vector<std::string>& choices, int* index,
                          std::function<void()> changed) {
        m_group.AddLabel(where.label).SetTextColor(0).Place({where.labelLeft, 4, where.labelRight, 24});
        return &m_group.AddCombo(choices, index).Place({where.boxLeft, 2, where.boxRight, 24}).OnChange(changed);
    };
    m_kindBox = slot(kKindSlot, kinds, &m_kind, [this] { AskRebuild(); });
    m_underlyingBox = slot(kUnderlyingSlot, {}, &m_underlyingIndex, [this] { LoadEndDates(); });
    m_expiryBox = slot(kExpirySlot, {"所有日期"}, &m_expiryIndex, [this] { LoadStrikes(); });
    m_strikeBox = slot(kStrikeSlot, {"所有价格"}, &m_strikeIndex, [this] { AskRebuild(); });
    m_group.UpdateData(false);
    // The underlying box starts empty and is filled from the timer, at the first tick that finds
    // the window visible.
    SetTimer(kLoadTimer, kLoadPeriod);
    return 0;
}

CComboBox& CVQWnd_OPTitle::Combo(VQCtrlGroup_Item* item) const
{
    return item->Control<CComboBox>();
}

void CVQWnd_OPTitle::OnDraw(CDC& dc)
{
    const OptionLook& look = CurrentLook();
    CVQDraw::draw_GradientFillNS(dc, GetClientRect(), look.bandTop, look.bandBottom);
    m_group.OnDraw(dc);
}

void CVQWnd_OPTitle::OnSize(CSize size)
{
    CVQWnd::OnSize(size);
    Invalidate();
}

void CVQWnd_OPTitle::OnLButtonDblClk(UINT flags, CPoint point)
{
    // Passed on without flags or position, and posted, so the parent handles it after this handler
    // has returned.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_LBUTTONDBLCLK, 0, 0);
    CVQWnd::OnLButtonDblClk(flags, point);
}

void CVQWnd_OPTitle::OnTimer(UINT id)
{
    // The busy flag drops a tick that arrives while a load is still running, so the lists aren't
    // refilled from within their own refill.
    if (id == kLoadTimer && IsWindowVisible() && !m_busy) {
        m_busy = true;
        LoadUnderlyings();
        m_busy = false;
    }
    CVQWnd::OnTimer(id);
}

// May be called before the window exists: the choice is then just stored, and OnCreate writes it
// to the box. It doesn't ask for a rebuild itself.
void CVQWnd_OPTitle::SetKindChoice(int choice)
{
    m_kind = choice;
    if (m_kindBox)
        m_group.UpdateData(false);
}

// Null while the index is outside the list. The pointer leads into m_underlyings, so don't keep it
// across a load.
const UnderlyingEntry* CVQWnd_OPTitle::Underlying() const
{
    return m_underlyingIndex >= 0 && m_underlyingIndex < std::ssize(m_underlyings) ? &m_underlyings[m_underlyingIndex]
                                                                                   : nullptr;
}

int CVQWnd_OPTitle::ExpiryFilter() const
{
    // The clamp turns an index of -1, no selection, into item 0, which stands for "all" once the
    // box has been filled.
    return m_expiries[std::clamp(m_expiryIndex, 0, static_cast<int>(m_expiries.size()) - 1)];
}

int CVQWnd_OPTitle::StrikeFilter() const
{
    return m_strikes[std::clamp(m_strikeIndex, 0, static_cast<int>(m_strikes.size()) - 1)];
}

void CVQWnd_OPTitle::LoadUnderlyings()
{
    if (!m_store.Ready())
        m_store.Reload();
    const auto change = m_store.TakeUnderlyings(m_underlyings, m_underlyingIndex);
    // The names are rewritten only when the set of underlyings changed; any other change still
    // goes on to reload the dates and strikes.
    if (change == OptionDataStore::ChainChange::Underlyings) {
        std::vector<std::string> names;
        for (const UnderlyingEntry& underlying : m_underlyings)
            names.push_back(underlying.name.empty() ? underlying.code : underlying.name);
        Combo(m_underlyingBox).SetItems(names);
    }
    if (change != OptionDataStore::ChainChange::None)
        LoadEndDates();
}

void CVQWnd_OPTitle::LoadEndDates()
{
    if (m_underlyingIndex < 0 || m_underlyingIndex >= std::ssize(m_underlyings))
        return;
    UnderlyingEntry& chosen = m_underlyings[m_underlyingIndex];
    // Fetched before the boxes are filled, as both lists are derived from the chosen entry.
    chosen.contracts = m_store.GetContracts(chosen.code, chosen.market);
    FillExpiries();
    FillStrikes(false);
    // The old position would point at an unrelated strike in the new list, so the filter returns
    // to "all".
    m_strikeIndex = 0;
    m_group.UpdateData(false);
    Invalidate();
    AskRebuild();
}

void CVQWnd_OPTitle::LoadStrikes()
{
    // The entry belongs to this object's own non-const vector, so casting away the accessor's
    // const is valid.
    if (UnderlyingEntry* chosen = const_cast<UnderlyingEntry*>(Underlying()))
        chosen->contracts = m_store.GetContracts(chosen->code, chosen->market);
    // Item 0 is "all dates", which lists the strikes of every expiry; a later item narrows them to
    // its date.
    FillStrikes(m_expiryIndex > 0);
    m_strikeIndex = 0;
    m_group.UpdateData(false);
    Invalidate();
    AskRebuild();
}

void CVQWnd_OPTitle::FillExpiries()
{
    const UnderlyingEntry* chosen = Underlying();
    m_expiries = FillFilter(Combo(m_expiryBox), "所有日期", chosen ? chosen->Expiries() : std::vector<int>{},
                            kMostExpiries, [](int date) { return Format("%d", date); });
    // An index past the end of the new list falls back to "all": index 4 with four items left
    // becomes 0.
    if (m_expiryIndex >= std::ssize(m_expiries))
        m_expiryIndex = 0;
}

// Leaves the strike index alone; both callers reset it and then update the controls.
void CVQWnd_OPTitle::FillStrikes(bool ofChosenExpiry)
{
    const UnderlyingEntry* chosen = Underlying();
    const auto expiry = ofChosenExpiry ? std::optional(ExpiryFilter()) : std::nullopt;
    m_strikes = FillFilter(Combo(m_strikeBox), "所有价格", chosen ? chosen->Strikes(expiry) : std::vector<int>{},
                           kMostStrikes, [](int strike) { return RoundedPriceText(strike, 3); });
}

void CVQWnd_OPTitle::AskRebuild()
{
    // SendMessage returns after the parent has handled the request, so the filters it may read
    // back must already hold their new values.
    if (CWnd* view = GetParent())
        view->SendMessage(WM_VQPROCESSOR, TOP_NOTIFY_REBUILD, 0);
}

}  // namespace tt::optionlab
