// Where the panes, axes and strips of a chart lie, and their windows.

#include "chartkernel/window/Layout.h"

#include "base/Format.h"
#include "chartkernel/api/ChartDataRect.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/axes/DateAxis.h"
#include "chartkernel/panes/DerivativeStrip.h"
#include "chartkernel/panes/FloatTitle.h"
#include "chartkernel/window/PaneLayout.h"
#include "frameworkapi/framework/View.h"

namespace tt::chartkernel {
namespace {

// The proportions, and splitters, of the extra area.
constexpr int kBetweenExtraPanes = 10;
// Share of the pane area's full height that the extra area takes, its date axis included. Both
// constants serve as an index into the proportions row and as the splitter number that SplitterAt
// returns and ProportionAt accepts.
constexpr int kBelowExtraArea = 11;

// Tried in this order; the first window found wins.
constexpr int kQuoteWindowIds[] = {0, 13};

// Built afresh from the chart's current fields on each call, so m_rcChartArea, the pane count and
// m_bTwoColumns must be up to date before it is used.
PaneLayout MainLayout(CVQWndPLXBaseChart& chart)
{
    VQPRICE_KCHARTPARAMSET& set = chart.m_KChartParamSet;
    return {chart.m_rcChartArea, set.CurrentProportions(), set.chartLineCount, chart.m_bKLineMode, chart.m_bTwoColumns};
}

// Two panes in a single column, divided by one proportion. It needs m_rcExtraArea without the date
// axis, as LayOutExtraArea leaves it.
PaneLayout ExtraLayout(CVQWndPLXBaseChart& chart)
{
    return {chart.m_rcExtraArea, {chart.m_KChartParamSet.CurrentProportions()[kBetweenExtraPanes]}, 2, 0, false};
}

// Outside K-line mode the height comes from the data window, or is 0 without one. In K-line mode
// it follows from the fonts.
int TitleHeight(CVQWndPLXBaseChart& chart)
{
    if (!chart.m_bKLineMode)
        return chart.m_pWndDataRect ? chart.OnDataRect_SetHeight() : 0;
    if (!chart.m_pWndDataRect) {
        // Without a data window only the name is shown, and only if the data rectangle is inside.
        // A title font 16 pixels high gives 16 + 2 = 18, or 16 + 3 + 2 = 21 with the block mark.
        const int name = chart.m_pParamete->m_fonts.title.Font().Height() + (chart.m_bShowBlockMark ? 3 : 0);
        return chart.m_KChartParamSet.dataRectInside ? name + 2 : 0;
    }
    const std::uint32_t flags = chart.m_KDataSet.flags;
    const int label = chart.m_KDataFont.label.Font().Height();
    const int value = std::max(chart.m_KDataFont.value.Font().Height(),
                               flags & DataFlag::LargeClose ? chart.m_KDataFont.large.Font().Height() : 0);
    // With a label of 12 and a value of 14 pixels, separate rows need 12 + 14 + 5 = 31 and a
    // shared row max(12, 14) + 5 = 19.
    return (flags & DataFlag::SeparateRows ? label + value : std::max(label, value)) + 5;
}

// Gives 1 when there is no visible quote window or the inside rectangle is forced. Otherwise it
// gives 0 if the chart has its data window and 2 if it has none.
int DataRectMode(const CVQWndPLXBaseChart& chart)
{
    const CVQWnd* quoteWindow = FindQuoteWindow(chart);
    const VQPRICE_KCHARTPARAMSET& set = chart.m_KChartParamSet;
    if (!quoteWindow || !quoteWindow->IsWindowVisible() || (set.dataRectInside && set.dataRectForce))
        return 1;
    return chart.m_pWndDataRect ? 0 : 2;
}

// Takes the extra area and its date axis off the top of the pane area.
void LayOutExtraArea(CVQWndPLXBaseChart& chart, int axisHeight)
{
    auto& row = chart.m_KChartParamSet.CurrentProportions();
    const auto isShare = [&](int entry) { return row[entry] > 0 && row[entry] < 1; };
    // Both shares must lie strictly between 0 and 1, or a part would get no height. One bad value
    // resets both, and since row is a reference the defaults stay in the parameter set.
    if (!isShare(kBetweenExtraPanes) || !isShare(kBelowExtraArea)) {
        row[kBetweenExtraPanes] = 0.6f;
        row[kBelowExtraArea] = 0.4f;
    }
    // The axis comes out of the share, not on top of it. With 400 pixels, a share of 0.4 and an
    // axis of 18, the cut is 160 and the two panes divide 142.
    chart.m_rcExtraArea = chart.m_rcChartArea.CutTop(ToPixel(chart.m_rcChartArea.Height() * row[kBelowExtraArea]));
    chart.m_rcIndexDTCoord = chart.m_rcExtraArea.CutBottom(axisHeight);
    const PaneLayout layout = ExtraLayout(chart);
    for (int pane : {0, 1})
        chart.m_rcChartLine[kFirstExtraPane + pane] = layout.Pane(pane);
}

void LayOutPanes(CVQWndPLXBaseChart& chart)
{
    VQPRICE_KCHARTPARAMSET& set = chart.m_KChartParamSet;
    const int count = set.chartLineCount;
    // An unusable row is replaced by the default for this pane count. Only the count - 1 splitters
    // are copied, two for three panes; later entries keep their values.
    if (!PaneLayout::IsValidRow(set.CurrentProportions(), count))
        std::copy_n(VQPRICE_KCHARTPARAMSET::Defaults().proportions[count].begin(), count - 1,
                    set.CurrentProportions().begin());
    // Must be set before MainLayout is called, which reads it. Two columns need at least three
    // panes and no maximised one.
    chart.m_bTwoColumns = set.twoColumns && count >= 3 && chart.m_nMaxChartLine == -1;

    const PaneLayout layout = MainLayout(chart);
    for (int pane = 0; pane < count; ++pane)
        chart.m_rcChartLine[pane] = layout.Pane(pane);
    // The full strip is copied first, then each half is trimmed to its column. With one column
    // m_rcDTCoord2 keeps its old value, which does no harm because that axis is then hidden.
    if (chart.m_bTwoColumns) {
        chart.m_rcDTCoord2 = chart.m_rcDTCoord;
        chart.m_rcDTCoord.right = layout.Column(false).right;
        chart.m_rcDTCoord2.left = layout.Column(true).left;
    }
}

// Where a pane is shown, which differs from its own rectangle while one is maximised; nothing when it is hidden.
std::optional<CRect> ShownRect(const CVQWndPLXBaseChart& chart, int pane)
{
    const int maximised = chart.m_nMaxChartLine;
    const auto isExtra = [&](int some) { return chart.HasExtraArea() && some >= kFirstExtraPane; };
    // Maximising affects only the area the pane belongs to: a maximised extra pane leaves the main
    // panes where they are, and the reverse.
    if (maximised == -1 || isExtra(pane) != isExtra(maximised))
        return chart.m_rcChartLine[pane];
    if (isExtra(pane))
        return pane == maximised ? std::optional(chart.m_rcExtraArea) : std::nullopt;

    // A maximised sub-pane leaves the main pane its place.
    const bool keepsMain = maximised > 0 && chart.m_KChartParamSet.chartLineCount >= 3;
    // With a main pane of 200 pixels in K-line mode, the maximised sub-pane starts 201 pixels
    // down, the flag counting as one pixel. With fewer than three panes it takes the whole area
    // and the main pane is hidden.
    if (pane == maximised)
        return keepsMain ? chart.m_rcChartArea.Deflated(0, chart.m_rcChartLine[0].Height() + chart.m_bKLineMode, 0, 0)
                         : chart.m_rcChartArea;
    return keepsMain && pane == 0 ? std::optional(chart.m_rcChartLine[0]) : std::nullopt;
}

// No rectangle means hide. A window already in place is not moved again, and a move comes before
// showing, so a hidden window appears at its new position.
void Place(CWnd& window, const std::optional<CRect>& rect)
{
    if (rect && window.GetRectInParent() != *rect)
        window.MoveWindow(*rect);
    window.ShowWindow(rect.has_value());
}

void PlaceAxis(const CVQWndPLXBaseChart& chart, CVQWndChartDTCoord* axis, const CRect& rect, bool shown)
{
    if (!axis)
        return;
    axis->SetMode(chart.m_nValCoordWidth);
    Place(*axis, shown ? std::optional(rect) : std::nullopt);
}

// True when a pane had to be created.
bool PlacePanes(CVQWndPLXBaseChart& chart)
{
    bool created = false;
    for (int number = 0; number < kMaxPanes; ++number) {
        auto& pane = chart.m_pWndChartLine[number];
        if (number >= chart.m_KChartParamSet.chartLineCount && !(chart.HasExtraArea() && number >= kFirstExtraPane)) {
            // The main K-line is detached while the pane still exists; the reset after it destroys
            // the pane.
            if (pane)
                chart.DetachMainKLine();
            pane.reset();
            continue;
        }
        const auto rect = ShownRect(chart, number);
        // A pane is created only once it has a place to be shown, so one hidden behind a maximised
        // pane may stay null until the maximising ends.
        if (!pane && rect) {
            pane = MakeWnd<CVQWndChartLine>();
            pane->Create(Format("指标(%d)", number + 1), &chart);
            pane->SetPaneNumber(number);
            created = true;
        }
        if (!pane)
            continue;
        pane->SetPanePos(number);
        pane->SetScaleWidth(chart.m_nValCoordWidth);
        // Outside K-line mode the second pane of each area is given the pane before it. Going
        // through the numbers upwards means that pane has been handled already.
        if (!chart.m_bKLineMode && (number == 1 || number == kFirstExtraPane + 1))
            pane->SetDataWnd(chart.Pane(number - 1));
        Place(*pane, rect);
    }
    return created;
}

// The inverse of the layout: turns a mouse position into the share that would put the splitter
// there.
float ProportionAt(CVQWndPLXBaseChart& chart, int splitter, int y)
{
    if (!chart.HasExtraArea() || splitter < kBetweenExtraPanes)
        return MainLayout(chart).ProportionAt(splitter, y);
    if (splitter == kBetweenExtraPanes)
        return ExtraLayout(chart).ProportionAt(0, y);
    const int top = chart.m_rcExtraArea.top;
    const int highest = chart.m_rcChartLine[kFirstExtraPane].bottom + PaneLayout::kMinPaneHeight;
    const int axisHeight = chart.m_rcIndexDTCoord.Height();
    // The limits leave the second extra pane and the main pane their minimum height. If they
    // cross, the upper limit wins, because max is applied last.
    const int lowest = chart.m_rcChartLine[0].bottom - PaneLayout::kMinPaneHeight - axisHeight;
    // The axis height is added because the share includes the axis. With top 0, bottom 400 and an
    // axis of 18, y = 142 gives 160 / 400 = 0.4, the share that LayOutExtraArea cuts by.
    return static_cast<float>(std::max(highest, std::min(y, lowest)) + axisHeight - top) /
           static_cast<float>(std::max(chart.m_rcChartArea.bottom - top, 1));
}

}  // namespace

int SplitterAt(CVQWndPLXBaseChart& chart, CPoint point)
{
    // While a pane is maximised only the splitter below the main pane can be hit, and only if the
    // maximised pane is not the main pane itself.
    if (chart.m_nMaxChartLine != -1)
        return chart.m_nMaxChartLine > 0 && MainLayout(chart).SplitterAt(point) == 0 ? 0 : -1;
    const int splitter = MainLayout(chart).SplitterAt(point);
    if (splitter >= 0 || !chart.HasExtraArea())
        return splitter;
    if (ExtraLayout(chart).SplitterAt(point) == 0)
        return kBetweenExtraPanes;
    // Three pixels of tolerance either way: a bottom edge at 142 is hit from 139 to 145.
    return std::abs(point.y - chart.m_rcExtraArea.bottom) <= 3 ? kBelowExtraArea : -1;
}

CVQWnd* FindQuoteWindow(const CVQWndPLXBaseChart& chart)
{
    // The chart itself may be registered under one of the ids, so it is skipped.
    if (const CVQView* view = chart.GetParentView())
        for (int id : kQuoteWindowIds)
            if (CVQWnd* window = view->GetVQWnd(id); window && window != &chart)
                return window;
    return nullptr;
}

// Works from the outside in: title off the top, label strip and date axis off the bottom, then the
// extra area, then the panes. Each step uses what the one before left over, so the order cannot be
// changed freely.
void CVQWndPLXBaseChart::CalcEveryOnePos()
{
    VQPRICE_KCHARTPARAMSET& set = m_KChartParamSet;
    if (set.chartLineCount < 0 || set.chartLineCount > kMaxPanes)
        set.chartLineCount = 3;
    set.ctrlLabelOn = true;
    m_szPeriodText = GetKChartDateTypeString();
    // Wide enough for an eight-character sample value, plus four pixels.
    m_nValCoordWidth = m_pParamete->m_fonts.valueAxis.Font().TextWidth("99999.99") + 4;
    m_nDataRectMode = DataRectMode(*this);

    CRect rest = GetClientRect().Deflated(m_bBorder, m_bBorder);
    m_rcTitle = rest.CutTop(TitleHeight(*this));
    m_rcDataRect = m_bKLineMode ? m_rcTitle : CRect{};
    m_rcCtrlLabel = rest.CutBottom(OnCtrlLable_SetHeight());

    const int frame = m_bKLineMode ? 1 : 0;
    const int edge = HasStyle(CreateStyle::Main | CreateStyle::Summary) ? 0 : 1;
    const int axisHeight = m_pParamete->m_fonts.timeAxis.Font().Height() + 4;
    // Room for the scroll bar is added to the main date axis only; the axis of the extra area gets
    // the plain axisHeight.
    const int scrollBar = set.showScrollBar && m_pWndDTCoord[0] ? m_pWndDTCoord[0]->GetScrollBarHeight() : 0;
    rest = rest.Deflated(frame, 0, edge, 0);
    m_rcDTCoord = rest.CutBottom(axisHeight + scrollBar).Deflated(0, 0, 0, edge);
    m_rcChartArea = rest.Deflated(0, frame);

    if (HasExtraArea())
        LayOutExtraArea(*this, axisHeight);
    LayOutPanes(*this);
}

// Brings the windows in line with the parameters: corrects stale pane numbers, computes the
// rectangles, places the windows, then refreshes the data. With force the refresh is complete even
// if no pane was created.
void CVQWndPLXBaseChart::SetWndKChartLinePos(bool force)
{
    if (!m_pWndDTCoord[0])
        return;
    const int count = m_KChartParamSet.chartLineCount = std::max(m_KChartParamSet.chartLineCount, 0);
    if (m_bKLineMode && m_KChartStatus.cursorPane >= count)
        m_KChartStatus.cursorPane = 0;
    // A maximised pane that no longer exists would leave the others hidden, so the maximising is
    // dropped. Extra panes are numbered beyond the count and are exempt while their area exists.
    if (m_nMaxChartLine >= count && !(HasExtraArea() && m_nMaxChartLine >= kFirstExtraPane))
        m_nMaxChartLine = -1;
    CalcEveryOnePos();
    // The rectangles are current even when this returns; only the windows are left alone.
    if (!m_bLayoutEnabled || GetClientRect().IsRectEmpty())
        return;

    if (m_pWndDataRect)
        Place(*m_pWndDataRect, m_rcTitle);
    PlaceAxis(*this, m_pWndDTCoord[0].get(), m_rcDTCoord, true);
    PlaceAxis(*this, m_pWndDTCoord[1].get(), m_rcDTCoord2, m_bTwoColumns);
    PlaceAxis(*this, m_pWndIndexDTCoord.get(), m_rcIndexDTCoord, HasExtraArea());
    const bool created = PlacePanes(*this);
    if (m_pWndFloatTitle) {
        m_pWndFloatTitle->Place();
        m_pWndFloatTitle->BringWindowToTop();
        m_pWndDerivate->BringWindowToTop();
    }

    // New panes have their tool lines read in and skip the unlocking, even with force.
    if (created)
        ReadToolLines();
    else if (force)
        UnLockKChart();
    if (created || force)
        Reflash();
    else
        GetKChartLine_K();
    Invalidate();
    SynchroExternImportVQWnd();
}

void CVQWndPLXBaseChart::SetChartLineNumber(int count)
{
    if (count == m_KChartParamSet.chartLineCount || count < 1 || count > kMaxPanes)
        return;
    // The count is set and the maximising dropped before the panes are deleted, so the layout that
    // follows creates panes for the new number.
    m_KChartParamSet.chartLineCount = count;
    m_nMaxChartLine = -1;
    PutAllParams();
    DeleteWndKChartLine();
    SetWndKChartLinePos();
    UpdatePropertyInfo();
    SetModifyFlag(true);
}

void CVQWndPLXBaseChart::MaxKChartLine(int pane)
{
    // Works as a toggle: while a pane is maximised, any call restores the normal view, whatever
    // number it passes. Going from pane 1 to pane 2 therefore takes two calls. An invalid number
    // also restores.
    m_nMaxChartLine = m_nMaxChartLine == -1 && pane >= 0 && pane < kMaxPanes ? pane : -1;
    SetWndKChartLinePos(true);
}

bool CVQWndPLXBaseChart::AdjustChartLineSplitter(CPoint point)
{
    const int splitter = SplitterAt(*this, point);
    if (splitter < 0)
        return false;
    SetVQCursor(Cursor::SplitRows);
    const int count = m_KChartParamSet.chartLineCount;
    // The lambda refers to locals of this call, so it may be used only while TrackDrag is running.
    return TrackDrag([&](CPoint to) {
        if (count != m_KChartParamSet.chartLineCount)  // a key or timer changed the panes meanwhile
            return;
        const float share = ProportionAt(*this, splitter, to.y);
        // The layout runs only if the share changed, so dragging on beyond a limit costs nothing.
        if (std::exchange(m_KChartParamSet.CurrentProportions()[splitter], share) != share)
            SetWndKChartLinePos();
    });
}

void CVQWndPLXBaseChart::ShowChartWnds(bool show)
{
    // The flag is switched before the layout below, which would otherwise stop at its own check of
    // it.
    if (std::exchange(m_bLayoutEnabled, show) == show)
        return;
    if (show) {
        SetWndKChartLinePos(true);
        return;
    }
    // Hides the panes and date axes only; they are kept, and showing again places them by a forced
    // layout.
    for (CVQWndChartLine* pane : Panes())
        pane->ShowWindow(false);
    for (CVQWndChartDTCoord* axis : {m_pWndDTCoord[0].get(), m_pWndDTCoord[1].get(), m_pWndIndexDTCoord.get()})
        PlaceAxis(*this, axis, {}, false);
}

void CVQWndPLXBaseChart::ShowDataRect(bool show)
{
    if (!show) {
        m_pWndDataRect.reset();
        return;
    }
    if (!m_pWndDataRect) {
        m_pWndDataRect = MakeWnd<CVQWndChartDataRect>();
        m_pWndDataRect->Create("K线数据", this);
        m_pWndDataRect->SetKDataSet(&m_KDataFont, &m_KDataColor, &m_KDataSet);
        m_pWndDataRect->SetWndChart(this);
    }
    // CalcEveryOnePos reads its fonts through m_pParamete, so it has to wait until that is set.
    // Only rectangles are computed here; the new window is placed by the next SetWndKChartLinePos.
    if (m_pParamete)
        CalcEveryOnePos();
}

void CVQWndPLXBaseChart::OnWindowPosChanged()
{
    SetWndKChartLinePos(true);
}

}  // namespace tt::chartkernel
