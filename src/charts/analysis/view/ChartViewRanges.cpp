// What an analysis view does with the K-line chart's marked range, its zoom buttons and the chart schemes.

#include "base/Calendar.h"
#include "base/Format.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/SchemeRequest.h"
#include "charts/analysis/api/ChartView.h"
#include "charts/analysis/api/KChart.h"
#include "charts/analysis/api/RealChart.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"

namespace tt::charts {
namespace {

using namespace chartkernel;

/// "区域: yy/mm/dd" or "区域: yy/mm/dd-yy/mm/dd".
std::string RangeCaption(int first, int last)
{
    return first == last ? "区域: " + ShortDateText(first)
                         : "区域: " + ShortDateText(first) + "-" + ShortDateText(last);
}

}  // namespace

// Turns the chart's marked range into a past-day price list. Returns false, with the view's state
// untouched, when there is no K-line chart or no range.
bool CVQPLXChartView::SetToHistoryHQHotFromKChart()
{
    const auto* chart = dynamic_cast<const CVQWndKChart*>(GetMainVQWnd());
    // The K-line window need not be the main one: if another screen is shown, the range is taken
    // from the view's own K-line window.
    if (!chart)
        chart = dynamic_cast<const CVQWndKChart*>(GetVQWnd(ViewWnd::KLine));
    if (!chart)
        return false;
    const chartkernel::VQPRICE_KCHARTPARAMSET& marked = chart->m_KChartParamSet;
    // The range may have been marked from right to left, so the ends are sorted first.
    const int first = std::min(marked.statBeginDate, marked.statEndDate),
              last = std::max(marked.statBeginDate, marked.statEndDate);
    // As `first` is the smaller end, this one test rejects a range with either end unset at zero.
    if (first <= 0)
        return false;
    // The past-day list, ranked by the change over the range, highest first.
    winInformation& list = m_WinInfo;
    list.listKind = ListKind::PastDay;
    ListOrder& ranking = list.orders[ListKind::PastDay];
    ranking.mode = ListOrder::ByHeader;
    ranking.direction = 1;
    ranking.field = Field::ChangePercent;
    ranking.subIndex = 0;
    list.orders[ListKind::Today].fieldId = {};
    m_bShowDateLabel = 1;
    CreateDateListLabel();

    const int kind = first == last ? DateKind::Day : DateKind::Range + 1;
    const auto same = [&](const VQPriceListDateTable& entry) {
        // All three must agree for a label to be used again; marking the same range twice
        // therefore selects the existing label and adds no second one.
        return entry.kind == kind && entry.date == first && entry.endDate == last;
    };
    if (const auto found = std::ranges::find_if(m_dateTables, same); found != m_dateTables.end()) {
        SelectDateLabel(static_cast<int>(found - m_dateTables.begin()));
    } else {
        VQPriceListDateTable& entry = m_dateTables.emplace_back();
        entry.kind = kind;
        entry.date = first;
        entry.endDate = last;
        quotes::NameHistoryPriceList(entry);
        // Set after NameHistoryPriceList, so that this caption stands whatever that call does to
        // the entry.
        entry.caption = RangeCaption(first, last);
        // The new entry is the last: with three labels before, the size is now 4 and the index 3.
        SelectDateLabel(static_cast<int>(m_dateTables.size()) - 1);
    }
    return true;
}

/// Zoom in (`fewer` bars) or out on a K-line main window.
bool CVQPLXChartView::ZoomKLine(bool fewer)
{
    auto* chart = MainWindow<CVQWndKChart>();
    if (!chart)
        return false;
    return chart->OnVQProcessor(fewer ? ChartCmd::FewerBars : ChartCmd::MoreBars, {});
}

/// Shows a scheme on the chart that its data needs; without one, the schemes changed and the chart shows them.
bool CVQPLXChartView::ShowChartScheme(const chartkernel::VQLPARAM_KCHARTSCHEMES* request)
{
    if (!request) {
        auto* chart = MainWindow<CVQWndPLXBaseChart>();
        if (!chart)
            return false;
        // Reset before the reload, so that no item index from the earlier schemes is carried over.
        chart->m_KChartStatus.cursorItem = -1;
        chart->ReloadSchemes();
        return true;
    }
    const SchemeKind kind = CVQWndPLXBaseChart::GetChartSchemes(request, m_StockHQ);
    // A negative period means the intraday chart; a missing one, zero or a positive one leads to
    // the K-line chart.
    const bool intraday = request->period && *request->period < 0;
    // The simple layout numbers its screens differently: 1 for the intraday chart, 2 for the
    // K-line chart.
    const int mode = intraday ? (m_bSimpleLayout ? 1 : ViewMode::Intraday) : (m_bSimpleLayout ? 2 : ViewMode::KLine);
    const bool shown = intraday ? MainWindow<CVQWndRealChart>() != nullptr : MainWindow<CVQWndKChart>() != nullptr;
    // A chart already on screen is kept, and the mode is applied only when the other kind is
    // needed.
    if (!shown)
        ApplyMode(mode);
    // Asked for after ApplyMode, which may have changed the main window. The base class covers
    // both kinds of chart.
    if (auto* chart = MainWindow<CVQWndPLXBaseChart>()) {
        switch (kind) {
        case SchemeKind::ToolLine: chart->SetToolLineScheme(request->scheme, request->period, request->line); break;
        case SchemeKind::Parameters:
            chart->SetParamScheme(request->personal, request->scheme, request->period, request->line);
            break;
        case SchemeKind::Simulate: chart->SetSimulateScheme(request->scheme, request->period.value_or(-1)); break;
        case SchemeKind::None: break;
        }
    }
    // In the simple layout ReflashView returns before it refreshes any window.
    ReflashView();
    ActiveVQView(*this);
    return true;
}

}  // namespace tt::charts
