// Bars that the user has made up, appended to the real ones or laid over them.

#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/lists/KDataViews.h"
#include "chartkernel/schemes/SimulateScheme.h"
#include "chartkernel/window/BarSearch.h"
#include "chartkernel/window/ChartReader.h"
#include "quotes/hub/api/History.h"

namespace tt::chartkernel {
namespace {

// Spare room that counts in the growth test too: 500 bars and 20 records need 648 slots, so a
// buffer of 600 is renewed although 520 would fit.
constexpr int kSpareSlots = 128;

// What a simulated bar does not say is kept from `bar`.
analysisdata Overwritten(analysisdata bar, const VQKCHART_SIMULATEDATA& record)
{
    // This must come before `close` is overwritten: `bar` still holds the preceding bar here, and
    // its close becomes the previous close of the new one.
    bar.previousClose = bar.close;
    bar.date = record.date;
    bar.time = record.time;
    bar.open = record.open;
    bar.high = record.high;
    bar.low = record.low;
    bar.close = bar.valuationPrice = record.close;
    // An amount of 5000 with a volume of 2000 gives an average of 25. Without volume the close
    // stands in, which also avoids a division by zero.
    bar.average = record.volume > 0 ? record.amount * 10.0 / record.volume : record.close;
    bar.volume = record.volume;
    bar.amount = record.amount;
    bar.tradeCount = record.tradeCount;
    bar.buyShare = record.buyShare;
    bar.openInterest = record.openInterest;
    return bar;
}

// The period in which the real bars of a composed period are read before they are folded.
std::optional<int> UnfoldedPeriod(int period, int base)
{
    switch (period) {
    case Period::NMinutes: return base;
    case Period::NDays: return Period::Day;
    case Period::NWeeks: return Period::Week;
    case Period::NMonths: return Period::Month;
    default: return {};
    }
}

// Appends the records that are newer than the bars, and returns the others.
std::vector<analysisdata> AppendNewer(VQPRICE_KCHARTCTRL& ctrl, std::span<const VQKCHART_SIMULATEDATA> records)
{
    // Taken once, before the loop raises `count`, so it stays the date of the last real bar. A
    // record of that same date is never appended, even with a later time.
    const int lastRealDate = ctrl.Bar(ctrl.count - 1).date;
    const BarSearch order(ctrl);
    std::vector<analysisdata> overlapping;
    for (const VQKCHART_SIMULATEDATA& record : records) {
        const int last = ctrl.count - 1;
        // The comparison is with the last bar at this moment, which may be a record appended just
        // before. Appended bars therefore strictly ascend, and a duplicate or a record out of
        // order goes to `overlapping`.
        if (record.date <= lastRealDate || order.Compare(ctrl.Bar(last), record.date, record.time) >= 0) {
            overlapping.push_back(Overwritten({}, record));
            // The slot keeps the record's index in `records`. The pointer subtraction works only
            // because the loop variable is a reference into the span; with a copy it would be
            // meaningless.
            overlapping.back().slot = static_cast<std::int32_t>(&record - records.data());
            continue;
        }
        // The new bar starts as a copy of the last one, so whatever the record lacks carries on.
        // Capital and reports run parallel to the bars and must be filled at the same index before
        // `count` goes up.
        ctrl.bars[ctrl.count] = Overwritten(ctrl.Bar(last), record);
        ctrl.capital[ctrl.count] = ctrl.Capital(last);
        ctrl.reports[ctrl.count] = ctrl.Report(last);
        ++ctrl.count;
    }
    return overlapping;
}

// One bar for each of the chart's, from the first that has a counterpart; the others have only a date and a time.
std::vector<analysisdata> AlignedWithChart(VQPRICE_KCHARTCTRL& ctrl, std::vector<analysisdata> compared)
{
    Mb1900KDataPacket packet{.quote = ctrl.quote, .period = ctrl.paramSet->DateType()};
    packet.bars = compared;
    packet.count = static_cast<int>(compared.size());
    // The records are folded to the chart's period first, or they would not meet its bars. The
    // clamp lets the vector only shrink, whatever count comes back.
    compared.resize(std::clamp(quotes::TranslateKDataCycle(0, packet), 0, static_cast<int>(compared.size())));

    const BarSearch search(ctrl);
    std::vector<analysisdata> aligned;
    int first = 0;
    for (const analysisdata& bar : compared) {
        const int item = search.FirstNotBefore(bar.date, bar.time);
        // Only an exact match in date and time is taken. The test against `first` also keeps the
        // index `item - first` below from going negative.
        if (!ctrl.HasBar(item) || item < first || search.Compare(ctrl.Bar(item), bar.date, bar.time) != 0)
            continue;
        // The first match fixes where the result starts. With 100 bars and a first match at item
        // 40, 60 dated entries are made, and a later match at item 43 goes to index 3.
        if (aligned.empty()) {
            first = item;
            for (const analysisdata& real : ctrl.Bars().subspan(first))
                aligned.push_back({.date = real.date, .time = real.time});
        }
        aligned[item - first] = bar;
    }
    return aligned;
}

}  // namespace

bool CVQWndPLXBaseChart::IsComposedPeriod(int period) const
{
    // The range test must stay in front, as it guards the indexing of both arrays. A base period
    // has to be positive and smaller than the period composed from it.
    return period >= 0 && period < std::ssize(m_ComposedPeriod) && m_ComposedPeriod[period] &&
           m_ComposedBase[period] > 0 && m_ComposedBase[period] < period;
}

// Takes the number of real bars and returns the number of bars after the simulated ones are added.
// With the switch off, no scheme or no records it returns `count` unchanged; the old comparison
// line is dropped before those exits, so none is left over.
int CVQWndPLXBaseChart::GetKDataSimulateData(int count)
{
    m_pFocusObject.reset();
    VQPRICE_KCHARTCTRL& ctrl = m_KChartCtrl;
    const std::int16_t period = m_KChartParamSet.period;
    const bool composed = IsComposedPeriod(period);
    const int storedPeriod = composed ? m_ComposedBase[period] : period;
    const auto* scheme = CPimChartSimulate::Find(m_SchemeGuid[Scheme::Simulate]);
    if (!m_pParamete->m_switches.showSimulated || !scheme)
        return count;
    const auto records = scheme->GetKChartSimulateData(m_pStockHQ->code, m_pStockHQ->market, storedPeriod);
    if (records.empty())
        return count;

    ctrl.count = count;
    // The period member is switched only while the packet is built and fetched, and put back at
    // once, because the folding below needs the composed period again.
    if (const auto unfolded = composed ? UnfoldedPeriod(period, storedPeriod) : std::nullopt) {
        m_KChartParamSet.period = static_cast<std::int16_t>(*unfolded);
        m_reader->Fetch(ctrl.Packet());
        m_KChartParamSet.period = period;
    }
    // Counted after the fetch, since unfolded bars can be far more than `count`. AppendNewer()
    // writes without checking bounds, so the room has to exist before it runs.
    if (const int needed = ctrl.count + static_cast<int>(records.size()) + kSpareSlots; needed > ctrl.SlotCount())
        RenewDataBuffer(needed);
    std::vector<analysisdata> overlapping = AppendNewer(ctrl, records);
    // Folding comes after appending, so that simulated bars can complete a last real bar that is
    // only partly filled.
    if (composed) {
        Mb1900KDataPacket packet = ctrl.Packet();
        ctrl.count = quotes::TranslateKDataCycle(0, packet);
    }
    // Real bars come first, so this is the border between real and simulated ones. The smaller
    // number is taken because folding can leave fewer bars than were real before.
    ctrl.realCount = std::min(count, ctrl.count);
    DateFutureSlots(ctrl);

    if (!overlapping.empty() && m_pParamete->m_switches.showExpiredSimulated) {
        if (const auto aligned = AlignedWithChart(ctrl, std::move(overlapping)); !aligned.empty()) {
            m_pFocusObject = std::make_unique<CVQChartLine>(*this, 0, 1);
            m_pFocusObject->SetSimulateData(aligned);
        }
    }
    return ctrl.count;
}

void CVQWndPLXBaseChart::OnKDataSimulateModified(bool refreshList)
{
    // Folding may have changed the last real bar, so they are read again.
    m_nLastStockKey = ReadMode::NewTicks;
    ReadKData();
    if (refreshList)
        SetKDataSimulateList(false);
    Reflash();
}

void CVQWndPLXBaseChart::AppendSimulateData(std::span<const analysisdata> bars)
{
    // An empty list ends here without asking for a scheme. Only the real bars go along, so
    // simulated ones are not passed off as real.
    if (auto* scheme = bars.empty() ? nullptr : CPimChartSimulate::Obtain(m_SchemeGuid[Scheme::Simulate]))
        scheme->AppendSimulateData(m_pStockHQ->code, m_pStockHQ->market, bars,
                                   m_KChartCtrl.Bars().first(std::min(m_KChartCtrl.realCount, m_KChartCtrl.count)),
                                   m_KChartParamSet.period, m_KChartParamSet.Multiple());
}

void CVQWndPLXBaseChart::CopyStatisticsToSimulateData(std::span<const analysisdata> bars)
{
    // An empty list stands for the bars of the statistics range. Its ends may be in either order
    // and both are included: items 12 and 8 give five bars from 8.
    if (bars.empty() && m_KChartCtrl.count > 0) {
        const auto [first, last] = std::minmax({m_KChartCtrl.ClampItem(m_KChartParamSet.statBeginItem),
                                                m_KChartCtrl.ClampItem(m_KChartParamSet.statEndItem)});
        bars = m_KChartCtrl.Bars().subspan(first, last - first + 1);
    }
    AppendSimulateData(bars);
    OnVQProcessor(ChartCmd::ToggleSimulation, 1);
}

void CVQWndPLXBaseChart::SetSimulateScheme(const GUID& scheme, int period)
{
    m_SchemeGuid[Scheme::Simulate] = scheme;
    // A period of -1 keeps the present one. The switch is set before the reread because
    // GetKDataSimulateData() adds nothing while it is off.
    if (period != -1)
        m_KChartParamSet.period = static_cast<std::int16_t>(period);
    m_pParamete->m_switches.showSimulated = true;
    Reread();
}

void CVQWndPLXBaseChart::SetSimulateDataModifyFlag(bool modified)
{
    if (auto* scheme = CPimChartSimulate::Find(m_SchemeGuid[Scheme::Simulate]))
        scheme->SetModifiedFlag(modified);
}

void CVQWndPLXBaseChart::SetKDataSimulateList(bool show)
{
    // With `show` false a list already visible is only refreshed and none is opened. Activation
    // comes first so that Visible() can find the view just opened.
    if (show)
        ActiveVQView(CVQKDataSimulateView::kViewId);
    if (CVQKDataSimulateView* list = CVQKDataSimulateView::Visible())
        list->SetChart(this, IsComposedPeriod(m_KChartParamSet.period));
}

}  // namespace tt::chartkernel
