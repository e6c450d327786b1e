#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ServerIndicators.h"
#include "chartkernel/lines/LineState.h"

namespace tt::chartkernel {
namespace {

using namespace formula;

constexpr int kLeastLookBack = 30;

/// Some bars before the view, so that scrolling does not ask at every step.
const analysisdata& LookBackBar(const LineState& state)
{
    const VQPRICE_KCHARTSTATUS& view = *state.data.status;
    return state.data.Bar(state.data.ClampItem(view.firstItem - std::max(kLeastLookBack, view.showItems / 3)));
}

bool AsksTheSame(const CalculationRequest& a, const CalculationRequest& b)
{
    const auto subject = [](const CalculationRequest& request) {
        return std::tie(request.code, request.market, request.period, request.periodCount, request.priceField,
                        request.readOption1, request.readOption2, request.readParameter, request.barCapacity);
    };
    return subject(a) == subject(b) &&
           std::ranges::equal(a.parameters, b.parameters, {}, &analysis_InputDef::value, &analysis_InputDef::value);
}

/// For each of the server's items the chart's bar of the same date and time, or -1.
std::vector<int> MatchItems(const originalData& source, const originalData& target)
{
    const bool timed = !IsDayBased(target.period) && source.times.size() == source.dates.size();
    const auto moment = [timed](const analysisdata& bar) { return std::pair(bar.date, timed ? bar.time : 0); };
    std::vector<int> bars;
    for (std::size_t i = 0; i < source.dates.size(); ++i) {
        const std::pair wanted(source.dates[i], timed ? source.times[i] : 0);
        const auto found = std::ranges::lower_bound(target.bars, wanted, {}, moment);
        const bool matches = found != target.bars.end() && moment(*found) == wanted;
        bars.push_back(matches ? static_cast<int>(found - target.bars.begin()) : -1);
    }
    return bars;
}

/// Copies the items whose bars all have a match, renumbered.
template <class Item, class... Members>
void CopyMatched(const std::vector<Item>& source, std::vector<Item>& target, std::span<const int> bars,
                 Members... members)
{
    const auto renumber = [&](int& bar) { return bar >= 0 && bar < std::ssize(bars) && (bar = bars[bar]) >= 0; };
    for (Item item : source) {
        if ((renumber(item.*members) && ...))
            target.push_back(std::move(item));
    }
}

}  // namespace

bool IsServerDataStale(const CVQChartLine& line)
{
    const LineState& state = line.State();
    return state.server &&
           state.data.Bar(state.data.ClampItem(state.data.status->firstItem)).date < state.server->startDate;
}

void CalcServerIndicator(CVQChartLine& line)
{
    LineState& state = line.State();
    if (state.definition.key == IndicatorKey::Unknown) {
        analysis_AllProp answer;
        if (!server::GetDefinition(&line.m_id.guid, line.m_id.type, &answer))
            return;
        answer.definition.markPainter = nullptr;
        AdoptDefinition(line, answer.definition, &answer);
    }
    PrepareCalc(line);
    if (line.IsFit() && !line.Bars().empty() &&
        (!state.server || IsServerDataStale(line) || !AsksTheSame(state.server->source, state.calc))) {
        auto query = std::make_unique<ServerQuery>();
        const analysisdata& start = LookBackBar(state);
        static_cast<CalculationRequest&>(query->source) = state.calc;
        query->startDate = start.date;
        query->request = server::Calculate(state.server ? state.server->request : -1,
                                           line.Pane() ? line.Pane()->GetSafeHwnd() : state.chart.GetSafeHwnd(),
                                           {line.m_id, start.date, start.time, &query->source});
        state.server = std::move(query);
    }
    line.MatchDataToKData();
}

void ReleaseServerRequest(LineState& state)
{
    if (state.server && state.server->request != -1)
        server::Release(state.server->request);
    state.server.reset();
}

void CVQChartLine::MatchDataToKData()
{
    if (!m_state->server)
        return;
    const originalData& source = m_state->server->source;
    originalData& target = m_state->calc;
    const std::vector<int> bars = MatchItems(source, target);
    const ItemRange answered{0, static_cast<int>(bars.size()) - 1};

    for (int output = 0; output < target.outputLineCount; ++output) {
        OutputSeries& series = target.series[output];
        std::ranges::fill(series.values, InvalidValue);
        for (const int item : ValidItems(source.series[output]).Within(answered).Items()) {
            if (bars[item] >= 0)
                series.values[bars[item]] = source.series[output].values[item];
        }
    }
    target.ClearDrawings();
    for (int band = 0; band < kFillBandCount; ++band) {
        const std::vector<FillCell>& cells = source.fillBands[band];
        target.fillBands[band].resize(cells.empty() ? 0 : target.bars.size());
        for (std::size_t item = 0; item < std::min(cells.size(), bars.size()); ++item) {
            if (bars[item] >= 0)
                target.fillBands[band][bars[item]] = cells[item];
        }
    }
    target.absoluteTexts = source.absoluteTexts;
    target.relativeTexts = source.relativeTexts;
    CopyMatched(source.texts, target.texts, bars, &DrawTextItem::bar);
    CopyMatched(source.icons, target.icons, bars, &DrawIconItem::bar);
    CopyMatched(source.signals, target.signals, bars, &Signal::bar);
    CopyMatched(source.segments, target.segments, bars, &DrawLineSegment::startBar, &DrawLineSegment::endBar);
}

}  // namespace tt::chartkernel
