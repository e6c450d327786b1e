// Where a chart looks its indicators' settings up and stores them, and which schemes it uses.

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/ChartRelated.h"
#include "chartkernel/parameters/ParameterDialog.h"
#include "chartkernel/schemes/ParamScheme.h"
#include "formula/api/Catalogue.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::chartkernel {
namespace {

using Key = formula::IndicatorKey;

// The pointers are borrowed from the panes, which keep ownership. A returned vector must not be
// used after a pane rebuilds its lines, so callers ask for a fresh one where they need the lines
// again.
std::vector<CVQChartLine*> LinesOf(const CVQWndPLXBaseChart& chart)
{
    std::vector<CVQChartLine*> lines;
    for (const CVQWndChartLine* pane : chart.Panes())
        for (const auto& line : pane->GetLineList())
            lines.push_back(line.get());
    return lines;
}

/// A chart that shows another window's settings leaves the schemes alone.
CPimChartParam* SchemeOfChart(const CVQWndPLXBaseChart& chart, int which)
{
    // A null result means "use the chart's own store", and callers fall back to m_pParamete. Only
    // the KChartList embedding and multi-map charts are cut off here; a chart set up by
    // SetToPanMap still reaches its schemes.
    const bool bypassed = chart.m_bEmbedded == Embedding::KChartList || chart.m_bMultiMap;
    return bypassed ? nullptr : CPimChartParam::Find(chart.m_SchemeGuid[which]);
}

/// The instance of that number, else the first.
int InstanceOf(const VQKChartParam_SaveSet& set, int order)
{
    // FindInstance gives a negative number when the copy is absent, which the max turns into index
    // 0. The set must therefore hold at least one line.
    return std::max(set.FindInstance(order), 0);
}

// Works list by list, not value by value: a list with even one entry is kept whole. A personal set
// with two params and no colors keeps both params and takes all the colors of the general set.
void FillMissing(VQKChartParam_Items& items, const VQKChartParam_Items& from)
{
    const auto fill = [](auto& list, const auto& source) {
        if (list.empty())
            list = source;
    };
    fill(items.params, from.params);
    fill(items.colors, from.colors);
    fill(items.refLines, from.refLines);
    fill(items.scales, from.scales);
    fill(items.signals, from.signals);
    fill(items.exts, from.exts);
}

void StoreNow(CVQChartLine& line)
{
    line.m_bParamChanged = true;
    line.SaveParameters();
}

/// The pane that takes an indicator which no pane has as its main one.
int PaneFor(const CVQWndPLXBaseChart& chart, const VQPRICE_KCHARTLINEID& id)
{
    // Indicators that are not chart types go to the last pane in use. With three panes that is
    // index 2; a count of 0 is clamped to 1 and gives index 0.
    if (formula::get_KChartLineProperty(id.kind, id.guid, id.type).placement != formula::Placement::ChartType)
        return std::clamp(chart.m_KChartParamSet.chartLineCount, 1, kMaxPanes) - 1;
    // A chart type replaces the one already shown, so the pane whose main line is a chart type is
    // looked for, with pane 0 as the fallback.
    for (const CVQWndChartLine* pane : chart.Panes())
        if (pane->GetMainLine() && pane->GetMainLine()->Definition().category == formula::Category::ChartType)
            return pane->PaneNumber();
    return 0;
}

/// Earlier versions kept a byte for each of the data panel's first four options.
void ConvertDataFlags(VQKCHARTDATA_SET& set)
{
    // The marker makes the conversion run once. A second pass would read the packed bits as bytes:
    // flags of 0x0B would shrink to 0x01, as only the lowest byte is non-zero.
    if (set.formatMarker == VQKCHARTDATA_SET::kCurrentFormat)
        return;
    // Any non-zero byte sets the bit of its option. For example 0x01000100 has bytes 1 and 3 set
    // and becomes 0x0A.
    const std::uint32_t bytes = std::exchange(set.flags, 0);
    for (int option = 0; option < 4; ++option)
        if (bytes >> 8 * option & 0xFF)
            set.flags |= 1u << option;
    set.vertical = 0;
    set.formatMarker = VQKCHARTDATA_SET::kCurrentFormat;
}

// Brings the four grid pens of both the default and the current colors into range: a width outside
// 1 to 9 becomes 1, so 0 and 12 both end as 1, and any non-zero shown value becomes 1.
void RepairGridPens(CVQChartParamete& store)
{
    const auto repair = [](auto& colors) {
        for (ChartPen* pen :
             {&colors.horizontalGrid, &colors.timeGrid, &colors.daySeparator, &colors.sessionSeparator}) {
            if (pen->width < 1 || pen->width > 9)
                pen->width = 1;
            pen->shown = pen->shown != 0;
        }
    };
    repair(store.m_defaultColor);
    repair(store.m_colors);
}

}  // namespace

// Looks in the personal scheme, then the general scheme, then the chart's own store. The personal
// set wins, the general one fills its empty lists, and the store's defaults come last. The result
// describes just the copy numbered id.instance.
std::optional<VQKChartParam_SaveSet> CVQWndPLXBaseChart::GetKChartLineParam(const VQPRICE_KCHARTLINEID& id, int period)
{
    const VQKChartParam_SaveSet* personal = nullptr;
    const VQKChartParam_SaveSet* general = nullptr;
    if (const CPimChartParam* scheme = SchemeOfChart(*this, Scheme::Personal))
        personal = scheme->GetKChartLineParam1({m_paramMarket, m_paramCode}, id, period);
    if (const CPimChartParam* scheme = SchemeOfChart(*this, Scheme::General))
        general = scheme->GetKChartLineParam0(id, period);
    // Reached both when the general scheme has no entry for this indicator and when SchemeOfChart
    // withheld the scheme.
    if (!general && m_pParamete)
        general = m_pParamete->GetKChartLineParam(id, period);
    // One copy's personal settings are not those of the indicator's other copies.
    if (personal && personal->FindInstance(id.instance) < 0)
        personal = nullptr;

    const VQKChartParam_SaveSet* source = personal ? personal : general;
    // Kinds up to MinuteMap continue without a stored source and get a set made from defaults.
    // Callers must be ready for an empty optional with the higher kinds.
    if (!source && id.kind > Key::MinuteMap)
        return std::nullopt;

    VQKChartParam_SaveSet set{{static_cast<std::int8_t>(period), {}, id.type, id.kind, id.guid}, {{}}};
    VQKChartParam_Line& line = set.lines.front();
    VQKChartParam_Items& items = set.groups.front();
    if (source && !source->lines.empty()) {
        // A general set may lack the wanted copy, in which case the first one serves as its model.
        // Asking for copy 2 of a set that holds 0 and 1 reads the values of index 0.
        const int instance = InstanceOf(*source, id.instance);
        set.name = source->name;
        line = source->lines[instance];
        items = source->groups[instance];
    }
    // The copied line may carry another copy's number. Restoring the requested one makes a later
    // save go to the right copy.
    line.order = id.instance;
    // PutKChartLineParam takes a non-zero mask to mean personal settings. A mask left over from a
    // general set would store shared values as this instrument's own.
    if (!personal)
        line.personalMask = 0;
    else if (general)
        FillMissing(items, general->groups[InstanceOf(*general, id.instance)]);
    if (m_pParamete)
        m_pParamete->FillDefaults(id.kind, line, items);
    return set;
}

// Remembers the instrument and period of the load, which PutKChartLineParam,
// ClearSpecialKChartLineParam and SynKChartLineParam use later. The quote may have moved on by
// then. The copy number has to be settled before the lookup, because the lookup selects by it.
std::optional<VQKChartParam_SaveSet> CVQWndPLXBaseChart::GetKChartLineParam(CVQChartLine& line)
{
    m_paramCode = m_pStockHQ->code;
    m_paramMarket = m_pStockHQ->market;
    m_paramPeriod = m_KChartParamSet.period;
    line.m_id.instance = static_cast<std::int8_t>(GetKChartLineOrder(line));
    return GetKChartLineParam(line.m_id, m_paramPeriod);
}

// Finds a copy number by stepping up from the line's own until no other line of the same indicator
// holds it. With 0 and 1 taken, a new line numbered 0 gets 2. The line itself is left out of the
// comparison, so it keeps a number nobody else has. Lines in extra panes do not count. At
// kMaxInstances - 1 the search stops, and that number is returned even if taken.
int CVQWndPLXBaseChart::GetKChartLineOrder(const CVQChartLine& line) const
{
    const auto lines = LinesOf(*this);
    const auto isTaken = [&](int order) {
        return std::ranges::any_of(lines, [&](const CVQChartLine* other) {
            return other != &line && other->m_nPaneNo < kFirstExtraPane && other->m_id.SameIndicator(line.m_id) &&
                   other->m_id.instance == order;
        });
    };
    int order = std::clamp<int>(line.m_id.instance, 0, kMaxInstances - 1);
    while (order < kMaxInstances - 1 && isTaken(order))
        ++order;
    return order;
}

// Writes to as many as two places: the personal scheme of the instrument, and either the general
// scheme or the chart's own store. The set is taken by value because its period may be replaced.
void CVQWndPLXBaseChart::PutKChartLineParam(VQKChartParam_SaveSet set, std::string_view code, std::string_view market)
{
    if (set.lines.empty())
        return;
    if (set.period == kCurrentPeriod)
        set.period = static_cast<std::int8_t>(m_paramPeriod);

    // The market argument counts only together with a code. Without a code, the instrument of the
    // last load is meant, not the one now quoted.
    const auto instrument =
        code.empty() ? SchemeInstrument{m_paramMarket, m_paramCode} : SchemeInstrument{market, code};
    if (!instrument.code.empty() && m_bEmbedded != Embedding::KChartList && !m_bMultiMap) {
        GUID& chosen = m_SchemeGuid[Scheme::Personal];
        const bool personal = set.lines.front().personalMask != 0;
        // Obtain may be handed the chart's scheme id to work on, hence the reference. A set with a
        // zero mask reaches a personal scheme only if Find returns one.
        if (CPimChartParam* scheme = personal ? CPimChartParam::Obtain(chosen) : CPimChartParam::Find(chosen))
            scheme->PutKChartLineParam1(instrument, set);
    }

    // The chart is flagged as modified only when its own store took the set and reported true.
    // Settings kept in a scheme do not belong to the chart's document.
    if (CPimChartParam* scheme = SchemeOfChart(*this, Scheme::General))
        scheme->PutKChartLineParam0(set);
    else if (m_pParamete && m_pParamete->PutKChartLineParam(set))
        SetModifyFlag(true);
}

void CVQWndPLXBaseChart::PutAllParams()
{
    // The call that finds the counter at 0 only raises it and saves nothing; later calls save. The
    // counter goes up even while m_bNoLineParamSave is set, because it is tested first.
    if (m_nPutParamsCount++ == 0 || m_bNoLineParamSave)
        return;
    for (CVQWndChartLine* pane : Panes())
        pane->SaveAllParameters();
}

void CVQWndPLXBaseChart::SetKChartLineToDefault()
{
    // Storing comes before the reset and loading after it. Lines stored after the reset would
    // write their old values over the defaults.
    for (CVQChartLine* line : LinesOf(*this))
        StoreNow(*line);
    // The scheme takes its default colors from the chart's store, so m_pParamete must be set in
    // both branches.
    if (CPimChartParam* scheme = SchemeOfChart(*this, Scheme::General))
        scheme->SetKChartLineToDefault(m_pParamete->m_defaultColor);
    else
        m_pParamete->SetKChartLineToDefault();
    for (CVQChartLine* line : LinesOf(*this))
        line->LoadParameters();
    UnLockKChart();
}

void CVQWndPLXBaseChart::SynKChartLineParam(CVQChartLine& line, bool colorsOnly)
{
    // The calls below get only the indicator's id and the period, not its values. The line's
    // current settings must already be stored, or older ones would be spread.
    StoreNow(line);
    if (CPimChartParam* scheme = SchemeOfChart(*this, Scheme::General))
        scheme->SynKChartLineParam(line.m_id, m_paramPeriod, colorsOnly);
    else
        m_pParamete->SynKChartLineParam(line.m_id, m_paramPeriod, colorsOnly);
}

// The instrument and period are those remembered by the last load of a line, so a line must have
// been loaded first.
void CVQWndPLXBaseChart::ClearSpecialKChartLineParam(const VQPRICE_KCHARTLINEID& id, std::uint8_t parts)
{
    if (CPimChartParam* scheme = CPimChartParam::Find(m_SchemeGuid[Scheme::Personal]))
        scheme->ClearSpecialKChartLineParam({m_paramMarket, m_paramCode}, id, m_paramPeriod, parts);
}

void CVQWndPLXBaseChart::SetKChartLineParamete(CVQFocusObject* line)
{
    auto lines = LinesOf(*this);
    // Only lines in visible panes are offered. The cast gives null when the focus is on something
    // other than an indicator line, and the dialog then opens without a chosen line.
    std::erase_if(lines, [](const CVQChartLine* each) { return !(each->Pane()->GetStyle() & WS_VISIBLE); });
    if (CDialog_SetKChartParamete(lines, dynamic_cast<CVQChartLine*>(line)).DoModal(this) != IDOK)
        return;
    // The list is taken anew, so lines in hidden panes are marked too. This precedes ResetLines,
    // after which the pointers may no longer hold.
    for (CVQChartLine* each : LinesOf(*this))
        each->m_bParamChanged = true;
    for (CVQWndChartLine* pane : Panes()) {
        pane->ResetLines(false);
        pane->InvalidateAll();
    }
    SetModifyFlag(true);
}

void CVQWndPLXBaseChart::OnResetAllLines(bool reload)
{
    for (CVQWndChartLine* pane : Panes())
        pane->ResetLines(reload);
    for (CVQWndChartRelated* window : RelatedWindows())
        window->OnReset();
}

// Leaves the set untouched. Lines after position 0 get their own scale; position 0 gets no option.
int CVQWndPLXBaseChart::OnGetChartLineParam(int, int position, VQKChartParam_SaveSet*)
{
    return position > 0 ? line_option::OwnScale : 0;
}

void CVQWndPLXBaseChart::SetKChartLineScheme(bool personal, const GUID& scheme)
{
    // Saving finds its scheme through m_SchemeGuid. Done after the switch, it would write the old
    // scheme's settings into the new one.
    PutAllParams();
    m_SchemeGuid[personal ? Scheme::Personal : Scheme::General] = scheme;
    OnResetAllLines(true);
    Reflash();
    UpdatePropertyInfo();
}

void CVQWndPLXBaseChart::SetParamScheme(bool personal, const GUID& scheme, std::optional<int> period,
                                        const VQPRICE_KCHARTLINEID& line)
{
    SetKChartLineScheme(personal, scheme);
    if (period && m_bKLineMode)
        ChangePeriod(*period);
    // An indicator counts as shown in whatever position of a pane it stands. A kind of 0 means
    // that no indicator was asked for.
    const bool shown = std::ranges::any_of(LinesOf(*this), [&](auto* each) { return each->m_id.SameIndicator(line); });
    if (line.kind != 0 && !shown)
        SetChartLine_AutoSet(line);
    Reread();
}

void CVQWndPLXBaseChart::SetToolLineScheme(const GUID& scheme, std::optional<int> period,
                                           const VQPRICE_KCHARTLINEID& line)
{
    // The old scheme's drawings leave the chart before its id is replaced; ReadToolLines fetches
    // the new ones at the end, once period and panes are settled.
    DeleteAllToolLines();
    m_SchemeGuid[Scheme::ToolLine] = scheme;
    if (period && m_bKLineMode)
        ChangePeriod(*period);
    // Only main lines count here, unlike in SetParamScheme. An indicator that merely overlays
    // another one is still given a pane, chosen by PaneFor.
    const bool shown = std::ranges::any_of(Panes(), [&](const CVQWndChartLine* pane) {
        return pane->GetMainLine() && pane->GetMainLine()->m_id.SameIndicator(line);
    });
    if (line.kind != 0 && !shown)
        SetChartLine(PaneFor(*this, line), line);
    Reread();
    ReadToolLines();
    Reflash();
}

void CVQWndPLXBaseChart::ReloadSchemes()
{
    // A drawing deleted from its scheme would otherwise stay on the chart, and its later changes would be lost.
    OnResetAllLines(true);
    Reread();
    ReadToolLines();
    Reflash();
}

void CVQWndPLXBaseChart::OnChangeScheme()
{
    // The control block holds pointers to this chart's own members, so they are set again before
    // the lines are rebuilt.
    m_KChartCtrl.status = &m_KChartStatus;
    m_KChartCtrl.paramSet = &m_KChartParamSet;
    OnResetAllLines(true);
    SetWndKChartLinePos(true);
    SynchReDraw();
}

// The quote is filled only when the request names a code. With a null request or an empty code it
// keeps what the caller put there.
SchemeKind CVQWndPLXBaseChart::GetChartSchemes(const VQLPARAM_KCHARTSCHEMES* request, stock_hq& quote)
{
    if (!request)
        return SchemeKind::None;
    if (!request->code.empty())
        quotes::FillQuoteByCode(request->code, request->market, &quote);
    return request->kind;
}

// Once the flag is set, SchemeOfChart returns null and PutKChartLineParam skips the personal
// scheme, so settings are read from and written to the borrowed store.
void CVQWndPLXBaseChart::SetToMultiMap(CVQChartParamete* store)
{
    BorrowParamete(store);
    m_bMultiMap = true;
}

void CVQWndPLXBaseChart::SetToPanMap(CVQChartParamete* store, const VQPRICE_KCHARTPARAMSET& paramSet,
                                     const VQPRICE_KCHARTSTATUS& status)
{
    BorrowParamete(store);
    m_bEmbedded = Embedding::PanMap;
    m_KChartParamSet = paramSet;
    m_KChartStatus = status;
}

void CVQWndPLXBaseChart::CompatibleOldVersion()
{
    RepairGridPens(*m_pParamete);
    m_pParamete->TransSaveParamete8_16();
    ConvertDataFlags(m_KDataSet);

    VQPRICE_KCHARTPARAMSET& settings = m_KChartParamSet;
    // A non-zero first entry marks the old pane layout. It is cleared after the copy so that a
    // later call does not overwrite newer pane choices.
    const bool oldPanes = settings.oldPaneKinds.front() != 0;
    if (oldPanes) {
        for (int pane = 0; pane < kMaxPanes; ++pane)
            settings.paneLines[pane] = {settings.oldPaneKinds[pane], settings.OldPaneGuid(pane)};
        settings.oldPaneKinds.front() = 0;
    }
    // CompatibleTranslate has to stay on the left: with the operands swapped, a chart with old
    // panes would skip the translation.
    if (m_pParamete->CompatibleTranslate() || oldPanes)
        SetDocumentModify();
}

}  // namespace tt::chartkernel
