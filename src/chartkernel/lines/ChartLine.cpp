/*
 * Keeps one indicator line of a chart: what it computes, its settings, and when it is calculated
 * anew. Giving the line an identity drops old results and resets the settings to defaults; loading
 * then lays a stored set over those defaults, and saving writes back only after a change. Working
 * data sits in the LineState that the line owns, and the free functions here reach it through
 * State(). Setters mostly just clear its `computed` mark, and the next Calculate does the work and
 * then derives the value range. The small predicates classify a line by kind, definition and
 * period.
 */
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/lines/LineState.h"
#include "chartkernel/panes/FlagText.h"
#include "chartkernel/panes/ValueStrip.h"
#include "chartkernel/parameters/Defaults.h"
#include "formula/api/Catalogue.h"
#include "frameworkapi/framework/Language.h"

namespace tt::chartkernel {
namespace {

using namespace formula;
using K = IndicatorKey;

// A line is built either on the chart itself or on one of its panes. The reference cast throws
// std::bad_cast for any other window.
CVQWndPLXBaseChart& ChartOf(CVQWnd& window)
{
    if (auto* chart = dynamic_cast<CVQWndPLXBaseChart*>(&window))
        return *chart;
    return dynamic_cast<CVQWndChartLine&>(window).Chart();
}

bool IsInCatalogue(int kind)
{
    return kind < K::UserFormula && kind != K::ChartOwned;
}

/// Takes the catalogue's row anew, since its texts follow the language.
void TakeCatalogueDefinition(CVQChartLine& line)
{
    LineState& state = line.State();
    // The pointer is dereferenced untested, so both callers check IsInCatalogue first.
    state.definition = *get_KChartLineSysProperty(line.Kind());
    if (line.Kind() == K::VolumeComparison)
        state.definition.precision = 0;
    if (line.Kind() == K::MinuteMap && state.data.paramSet->period == Period::Tick)
        state.definition.title = GetVFCLanguageString(TextGroup::Words, "Tick图");
    // Comes after the changes above, so that the defaults are derived from the adjusted
    // definition.
    state.defaults = DefaultSettings(state.definition, line.Store());
}

void ResetToDefaults(CVQChartLine& line)
{
    // The assignment below replaces the whole settings base, identity included. Without this line
    // it would overwrite the line's id with the one in the defaults.
    line.State().defaults.m_id = line.m_id;
    static_cast<analysis_Paramete&>(line) = line.State().defaults;
}

/// The candles keep their width options in parameters that their definition does not list.
int StoredParameterCount(const CVQChartLine& line)
{
    // WidthByVolume is an index, so one more is the count that still includes it.
    return line.Kind() == K::KLine ? candle_parameter::WidthByVolume + 1 : line.Definition().parameterCount;
}

}  // namespace

LineState::LineState(CVQWndPLXBaseChart& owner, CVQWndChartLine* ownerPane)
    : chart(owner), pane(ownerPane), data(owner.m_KChartCtrl)
{
}

LineState::~LineState() = default;

// The count is clamped, so callers can loop up to it even if a calculation reported a negative
// number or more than kMaxLines.
int OutputCount(const CVQChartLine& line)
{
    return std::clamp(line.Results().outputLineCount, 0, kMaxLines);
}

bool IsOutputDrawn(const CVQChartLine& line, int output)
{
    return line.m_cLineShown[output] && line.m_nLineStyle[output] != static_cast<int>(DrawStyle::NoDraw);
}

bool DrawsBars(const CVQChartLine& line)
{
    const int kind = line.Kind();
    return kind == K::KLine || kind == K::Tower || kind == K::PostLine ||
           line.Definition().category == Category::Pattern || line.Definition().placement == Placement::Pattern;
}

// A superset of DrawsBars: it adds the lines that run along prices without being drawn as bars.
bool FollowsBars(const CVQChartLine& line)
{
    const int kind = line.Kind();
    return DrawsBars(line) || kind == K::CloseLine || kind == K::PriceLine || kind == K::MinuteMap ||
           kind == K::PriceComparison;
}

bool IsComparison(const CVQChartLine& line)
{
    return line.Kind() == K::PriceComparison || line.Kind() == K::VolumeComparison;
}

bool IsMinuteScale(const CVQChartLine& line)
{
    return (line.Kind() == K::MinuteMap || line.Kind() == K::PriceComparison) &&
           line.State().data.paramSet->period <= Period::MinuteMap;
}

// A comparison line answers for the instrument it shows, and any other line for the chart's own
// security. PriceBiasOf therefore follows the compared instrument too.
std::uint32_t SecurityTypeOf(const CVQChartLine& line)
{
    return TypeOf(IsComparison(line) ? line.ComparedQuote().type : line.Chart().m_pStockHQ->type);
}

double PriceBiasOf(const CVQChartLine& line)
{
    return HasPriceBias(SecurityTypeOf(line)) ? kPriceBias : 0;
}

// Takes a definition that does not come from the catalogue. Settings are reset and loaded only if
// the definition is new: going from 3 to 4 parameters resets them, while the same counts with
// another title leave them alone.
void AdoptDefinition(CVQChartLine& line, const analysis_LineProperty& definition, const analysis_AllProp* withSettings)
{
    LineState& state = line.State();
    // Has to be worked out before the old definition is overwritten below.
    const bool isNew = state.definition.key == K::Unknown || state.definition.lineCount != definition.lineCount ||
                       state.definition.parameterCount != definition.parameterCount;
    state.definition = definition;
    state.definition.key = line.Kind();
    state.definition.lineCount = std::clamp(definition.lineCount, 0, kMaxLines);
    state.definition.parameterCount = std::clamp(definition.parameterCount, 0, kMaxParameters);
    state.defaults = DefaultSettings(state.definition, line.Store());
    // Only scale, signal and reference lines come from the given settings; the other defaults stay
    // as derived from the definition.
    if (withSettings) {
        static_cast<analysis_Scale&>(state.defaults) = withSettings->scale;
        static_cast<analysis_Signal&>(state.defaults) = withSettings->signal;
        state.defaults.m_RefLines = withSettings->refLines;
    }
    // Settings that were made before the definition came, by a template or the user, are not to be lost.
    if (isNew && !line.m_bParamChanged) {
        ResetToDefaults(line);
        if (!state.chart.m_bNoLineParamSave)
            line.LoadParameters();
    }
    // Runs last because the reset and the load above both overwrite the settings. ApplyParamSet
    // keeps the same order.
    ApplyLockedPens(state.definition, line);
}

// The state is created in the initializer list because Pane() and Chart(), used in the body, read
// from it. The pane is null when the window is the chart itself.
CVQChartLine::CVQChartLine(CVQWnd& window, int pane, int lineNo)
    : m_nPaneNo(pane), m_nLineNo(lineNo),
      m_state(std::make_unique<LineState>(ChartOf(window), dynamic_cast<CVQWndChartLine*>(&window)))
{
    m_bMinuteSubPane = Pane() && lineNo == 0 && pane >= kFirstExtraPane && Chart().HasExtraArea() &&
                       Chart().m_bEmbedded == Embedding::None;
    // Child lines are made by BuildRelatedLines on behalf of a main line and do not register with
    // the window themselves.
    if (lineNo != kChildLine)
        SetFocusObjectWnd(&window);
    SetLineId({K::KLine});
}

CVQChartLine::~CVQChartLine()
{
    CloseTeleChannels();
    ReleaseServerRequest(*m_state);
}

// Everything that belongs to the former identity goes first: the server request, the outputs and
// the related lines. Kinds outside the catalogue are left with an empty definition until
// AdoptDefinition supplies one. Stored settings are not read here; that takes LoadParameters.
void CVQChartLine::SetLineId(const VQPRICE_KCHARTLINEID& id)
{
    m_id = id;
    ReleaseServerRequest(*m_state);
    FreeCalcOutputs();
    if (IsInCatalogue(id.kind)) {
        TakeCatalogueDefinition(*this);
    } else {
        m_state->definition = {};
        m_state->defaults = {};
    }
    ResetToDefaults(*this);
}

void CVQChartLine::SetLineName(std::string_view instrument)
{
    m_state->instrument = instrument;
    // The instrument is mirrored into the first parameter only where the definition says that this
    // parameter holds a security.
    if (!instrument.empty() && Definition().parameters[0].kind == ValueKind::Security)
        m_Param[0].SysTableCellText(instrument);
    MarkForRecalculation();
}

int CVQChartLine::SetFormulaIndicator(const GUID& formula, int periodArgument)
{
    SetLineId({K::UserFormula, formula});
    // Must follow SetLineId, which empties `calc` and would wipe the argument.
    m_state->calc.periodArgument = periodArgument;
    ComputeOutputs(*this);
    return OutputCount(*this);
}

const analysis_LineProperty& CVQChartLine::Definition() const
{
    return m_state->definition;
}

// A failure text is appended to the title of a known indicator, and stands alone when there is no
// definition.
std::string CVQChartLine::Title() const
{
    if (Definition().key != K::Unknown)
        return Definition().title.str() + m_state->failure;
    return m_state->failure.empty() ? GetVFCLanguageString(TextGroup::Words, "未发现你选择的指标") : m_state->failure;
}

bool CVQChartLine::IsFit(std::string* reason) const
{
    return IsFit_CodeAndDateType(Definition().instrumentMask, static_cast<int>(TypeOf(Chart().m_pStockHQ->type)),
                                 Definition().periodMask, m_state->data.paramSet->period, reason);
}

bool CVQChartLine::IsPriceLine() const
{
    const Placement placement = Definition().placement;
    return Kind() != K::VolumeComparison &&
           (placement == Placement::ChartType || placement == Placement::Overlay || placement == Placement::Pattern);
}

void CVQChartLine::LoadParameters()
{
    // Child lines take their pens from the main line's palettes and have no stored set.
    if (m_nLineNo == kChildLine)
        return;
    if (IsInCatalogue(Kind()))
        TakeCatalogueDefinition(*this);
    std::optional<VQKChartParam_SaveSet> set = Chart().GetKChartLineParam(*this);
    // The chart gets a pointer to the set that was found, or null, so whatever it changes there is
    // what is applied below.
    m_nChartParamResult = Chart().OnGetChartLineParam(m_nPaneNo, m_nLineNo, set ? &*set : nullptr);
    // Without a stored set, the chart hands out an empty one for its own lines.
    const bool stored = set && !set->lines.empty() && (IsInCatalogue(Kind()) || !set->groups[0].colors.empty());
    // Defaults come first, so that a line without a stored set does not keep its former settings.
    ResetToDefaults(*this);
    if (stored)
        ApplyParamSet(set->lines[0], set->groups[0]);
    // The reset and the stored set may have replaced the first parameter, so the instrument given
    // to the line is put in again. The copy keeps the argument apart from the member that
    // SetLineName writes.
    SetLineName(std::string(m_state->instrument));
    // Settings just loaded count as unchanged, so SaveParameters does not write them back.
    m_bParamChanged = false;
    m_bRangeAdjusted = false;
}

void CVQChartLine::ApplyParamSet(const VQKChartParam_Line& line, const VQKChartParam_Items& items)
{
    RestoreSettings(line, items, *this);
    ApplyLockedPens(Definition(), *this);
    MarkForRecalculation();
}

void CVQChartLine::SaveParameters()
{
    // The exchange reads and clears the mark in one step, so a second call without a new change
    // writes nothing.
    if (m_nLineNo == kChildLine || !std::exchange(m_bParamChanged, false) || Definition().key == K::Unknown)
        return;
    // An instrument that the user has chosen since replaces the one that the line was given.
    if (!m_state->instrument.empty())
        m_state->instrument = m_Param[0].Text();
    Chart().PutKChartLineParam(BuildParamSaveSet());
}

VQKChartParam_SaveSet CVQChartLine::BuildParamSaveSet() const
{
    VQKChartParam_SaveSet set{{kCurrentPeriod, Definition().title, m_id.type, m_id.kind, m_id.guid}};
    FillParamSaveItems(set.lines.emplace_back(), set.groups[0]);
    return set;
}

void CVQChartLine::FillParamSaveItems(VQKChartParam_Line& line, VQKChartParam_Items& items) const
{
    StoreSettings(*this, StoredParameterCount(*this), Definition().lineCount, line, items);
}

void CVQChartLine::ClearSpecialParam()
{
    const std::uint8_t stillPersonal = BuildParamSaveSet().lines[0].personalMask;
    // The chart gets the complement of what is still personal: a mask of 00000101 is passed as
    // 11111010. The cast is needed because ~ yields an int.
    Chart().ClearSpecialKChartLineParam(m_id, static_cast<std::uint8_t>(~stillPersonal));
}

CVQWndPLXBaseChart& CVQChartLine::Chart() const
{
    return m_state->chart;
}

CVQWndChartLine* CVQChartLine::Pane() const
{
    return m_state->pane;
}

CVQChartParamete& CVQChartLine::Store() const
{
    return *Chart().m_pParamete;
}

void CVQChartLine::RedrawPane()
{
    if (Pane())
        Pane()->Redraw();
}

void CVQChartLine::MarkForRecalculation()
{
    m_state->computed = false;
}

// Recalculates if the line was marked, the number of bars changed or server data went stale;
// otherwise only the range is worked out again. `range` is overwritten even when the result is
// false.
bool CVQChartLine::Calculate(ValueRange& range)
{
    if (!m_state->computed || m_state->calc.barCount() != m_state->data.count || IsServerDataStale(*this)) {
        ComputeOutputs(*this);
        if (m_state->valueWindow)
            m_state->valueWindow->FillMarks();
    }
    const bool found = ComputeRange(*this, range);
    range = m_state->range;
    return found;
}

const originalData& CVQChartLine::Results() const
{
    return m_state->calc;
}

bool CVQChartLine::HasOutput() const
{
    return m_state->hasOutput;
}

// The map keeps one entry for each bar, in bar order. Signals are entered after pattern marks and
// replace them: a mark and a Sell on bar 5 give (5, Sell).
std::vector<std::pair<int, SignalKind>> CVQChartLine::SignalBars() const
{
    std::map<int, SignalKind> kinds;
    const originalData& calc = Results();
    // The kind is tested in the loop condition, so a Tower line skips its pattern marks
    // altogether.
    for (int bar = 0; Kind() != K::Tower && bar < static_cast<int>(calc.patternMarks.size()); ++bar) {
        if (calc.patternMarks[bar])
            kinds[bar] = SignalKind::Buy;
    }
    for (const Signal& signal : calc.signals) {
        if (signal.kind == SignalKind::Buy || signal.kind == SignalKind::Sell)
            kinds[signal.bar] = signal.kind;
    }
    return {kinds.begin(), kinds.end()};
}

// The aligned bars go, but the bars read for the compared instrument stay, so the next calculation
// can align them without another read. Clearing `related` destroys the child lines, which release
// their requests.
void CVQChartLine::FreeCalcOutputs()
{
    m_state->calc = {};
    m_state->compared.bars = {};
    m_state->figures = {};
    m_state->related.clear();
    MarkForRecalculation();
}

// With `create` false, only a window that already exists is shown. A line without a pane has
// nowhere to show one.
void CVQChartLine::ShowLineData(bool create)
{
    OwnedWnd<CVQWndChartLineData>& window = m_state->valueWindow;
    if (!Pane() || (!window && !create))
        return;
    if (!window) {
        window = MakeWnd<CVQWndChartLineData>();
        window->SetLine(this);
    }
    window->ShowIn(*Pane());
}

void CVQChartLine::RefreshLineDataWnd()
{
    if (m_state->valueWindow && m_state->valueWindow->IsWindowVisible())
        m_state->valueWindow->Refresh();
}

CVQWndChartLineData* CVQChartLine::LineDataWnd() const
{
    return m_state->valueWindow.get();
}

}  // namespace tt::chartkernel
