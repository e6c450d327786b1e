// The commands of a chart. Each `On...Command` serves one family and returns false for the others.

#include "base/Format.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/Periods.h"
#include "chartkernel/schemes/SchemeDocument.h"
#include "chartkernel/schemes/Templates.h"
#include "chartkernel/window/ChartReader.h"
#include "chartkernel/window/ViewCommands.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/ArchivesView.h"
#include "frameworkapi/ui/Desktop.h"

namespace tt::chartkernel {
namespace {

using namespace ChartCmd;
using Chart = CVQWndPLXBaseChart;

// Both ends belong to the range.
constexpr bool Within(UINT command, UINT first, UINT last)
{
    return command >= first && command <= last;
}

template <class Flag>
void Toggle(Flag& flag)
{
    flag = !flag;
}

void StepThroughPeriods(Chart& chart, bool forward)
{
    if (chart.m_nChartStyle & ChartStyle::NoPeriodStepping)
        return;
    constexpr std::uint32_t dayWeekMonth = 1u << Period::Day | 1u << Period::Week | 1u << Period::Month;
    const VQPRICE_KCHARTPARAMSET& set = chart.m_KChartParamSet;
    // A change of period that is still pending counts as made, so that pressing the key quickly
    // several times moves on by as many periods instead of starting from the shown one each time.
    const int from = chart.m_nPendingPeriod != -1 ? chart.m_nPendingPeriod : set.period;
    // Set bits in the mask are periods to pass over, which is why the lock hands in the complement
    // of day, week and month. Without a next period the chart stays as it is.
    if (const auto next =
            StepPeriod(from, forward, chart.m_nPeriodLock == kDayWeekMonthOnly ? ~dayWeekMonth : set.periodMask))
        chart.ChangePeriod(*next);
}

void StepMultiple(Chart& chart, int step)
{
    const int period = chart.m_KChartParamSet.period;
    // Periods without a multiple are left alone. Minutes go down to 1, the others only to 2:
    // stepping down from 2 days asks for max(2 - 1, 2) = 2 days again, while 2 minutes become 1.
    if (const std::int16_t* multiple = chart.m_KChartParamSet.MultipleOf(period))
        chart.ChangePeriod(period, std::max(*multiple + step, period == Period::NMinutes ? 1 : 2));
}

bool OnPeriodCommand(Chart& chart, UINT command, CommandValue argument)
{
    switch (command) {
    case PreviousPeriod:
    case NextPeriod: StepThroughPeriods(chart, command == NextPeriod); break;
    case MultipleUp: StepMultiple(chart, 1); break;
    case MultipleDown: StepMultiple(chart, -1); break;
    case Period1Minute: chart.ChangePeriod(Period::NMinutes, 1); break;
    case Period3Minutes: chart.ChangePeriod(Period::NMinutes, 3); break;
    case Period10Minutes: chart.ChangePeriod(Period::NMinutes, 10); break;
    case Period2Hours: chart.ChangePeriod(Period::NMinutes, 120); break;
    case Period3Hours: chart.ChangePeriod(Period::NMinutes, 180); break;
    case Period4Hours: chart.ChangePeriod(Period::NMinutes, 240); break;
    default:
        // Commands that name a period directly are looked up, and their argument is passed on as
        // the multiple. No period found means that the command belongs to another family.
        const auto period = PeriodOfCommand(command);
        if (period)
            chart.ChangePeriod(*period, argument.Int());
        return period.has_value();
    }
    return true;
}

// Changes a setting that the bars depend on, and reads them again without moving the view.
template <class Setting, class Value>
void ChangeData(Chart& chart, Setting& setting, Value value, int readMode)
{
    // The new value is stored before the comparison is decided, and both sides are compared in the
    // setting's own type, so a narrowing cast cannot make an equal value look changed. An
    // unchanged setting costs no read.
    if (std::exchange(setting, static_cast<Setting>(value)) == static_cast<Setting>(value))
        return;
    chart.m_KChartCtrl.repositioned = chart.m_bRepositionOnRead = true;
    chart.Reread(readMode);
}

void SetExRights(Chart& chart, ExRightsMode mode)
{
    VQPRICE_KCHARTPARAMSET& set = chart.m_KChartParamSet;
    // The date of the bar under the cursor is kept with the new mode. It has to be taken before
    // ChangeData, whose read may replace the bars, and it stays as it was when the mode is
    // unchanged.
    if (static_cast<ExRightsMode>(set.exRights) != mode)
        set.exRightsDate = chart.m_KChartCtrl.Bar(chart.m_KChartCtrl.ClampItem(chart.m_KChartStatus.cursorItem)).date;
    ChangeData(chart, set.exRights, mode, ReadMode::ExRights);
}

bool OnDataCommand(Chart& chart, UINT command, CommandValue argument)
{
    VQPRICE_KCHARTPARAMSET& set = chart.m_KChartParamSet;
    const auto toggleExRights = [&](ExRightsMode mode) {
        // Choosing the mode that is already on turns the adjustment off, so with Forward active
        // the Forward command gives None, and from FixedPoint it gives Forward.
        SetExRights(chart, static_cast<ExRightsMode>(set.exRights) == mode ? ExRightsMode::None : mode);
    };
    switch (command) {
    case ToggleExRights:
    case ToggleExRightsButton: toggleExRights(ExRightsMode::Forward); break;
    case ToggleFixedPointRights: toggleExRights(ExRightsMode::FixedPoint); break;
    case ToggleManualRights: toggleExRights(ExRightsMode::Manual); break;
    case FullPrice:
    case CleanPrice: ChangeData(chart, set.cleanPrice, !set.cleanPrice, ReadMode::ExRights); break;
    case Reload:
    case ReloadButton: chart.ReloadData(); break;
    case ShowSimulateList:
    case ShowSimulateListButton: chart.SetKDataSimulateList(true); break;
    case ToggleSimulation: {
        std::uint8_t& shown = chart.m_pParamete->m_switches.showSimulated;
        // With an argument the switch is set, on for 1 and off for any other number; without one
        // it is flipped.
        shown = argument ? argument.Int() == 1 : !shown;
        chart.Reread();
        break;
    }
    default:
        // The offset within the command range is the value of the setting, so the order of the
        // commands has to match the values of ExRightsMode, and likewise those of the trading day
        // and spacing settings below.
        if (Within(command, ExRightsNone, ExRightsBackward))
            SetExRights(chart, static_cast<ExRightsMode>(command - ExRightsNone));
        else if (Within(command, TradingDaysFirst, TradingDaysLast))
            ChangeData(chart, set.tradingDays, command - TradingDaysFirst, ReadMode::TradingDays);
        else if (Within(command, BarSpacingFirst, BarSpacingLast))
            ChangeData(chart, set.barSpacing, command - BarSpacingFirst, ReadMode::ExRights);
        else
            return false;
    }
    return true;
}

// Commands that break out of the switch end in a new placing of the panes. A new number of panes
// returns early, leaving the rest to SetChartLineNumber.
bool OnLayoutCommand(Chart& chart, UINT command)
{
    VQPRICE_KCHARTPARAMSET& set = chart.m_KChartParamSet;
    switch (command) {
    case ShowTitle: Toggle(set.dataRectInside); break;
    case ShowScrollBar: Toggle(set.showScrollBar); break;
    case ShowLineTabs: Toggle(set.showLineTabs); break;
    case OneColumn:
    case TwoColumns: set.twoColumns = command == TwoColumns; break;
    case ShowFloatTitle:
        Toggle(chart.m_bSaveBlock10);
        // Turning the floating title on also turns dataRectInside on; turning it off leaves that
        // setting as it is.
        set.dataRectInside |= chart.m_bSaveBlock10;
        break;
    case LeftScale:
    case RightScale:
        Toggle(command == LeftScale ? set.showLeftScale : set.showRightScale);
        chart.SynchReDraw();
        break;
    default:
        if (!Within(command, OnePane, TenPanes))
            return false;
        // OnePane stands for offset 0, hence the 1 that is added.
        chart.SetChartLineNumber(static_cast<int>(command - OnePane) + 1);
        return true;
    }
    chart.SetWndKChartLinePos(true);
    return true;
}

void ToggleGrid(CVQChartParamete& store)
{
    Toggle(store.m_switches.gridLines);
    // Without either set of lines the switch would do nothing.
    if (!store.m_colors.horizontalGrid.shown && !store.m_colors.timeGrid.shown)
        store.m_switches.gridLines = store.m_colors.horizontalGrid.shown = store.m_colors.timeGrid.shown = true;
}

// Flips what is drawn without touching the bars: part of the switches lie in this chart's
// settings, part in the store behind m_pParamete. Every command handled here ends in one Reflash.
bool OnDisplayCommand(Chart& chart, UINT command)
{
    VQPRICE_KCHARTPARAMSET& set = chart.m_KChartParamSet;
    CVQChartParamete& store = *chart.m_pParamete;
    switch (command) {
    case HideLineNames: Toggle(set.hideLineNames); break;
    case HideLineValues: Toggle(set.hideLineValues); break;
    case VerticalValues: Toggle(set.verticalValues); break;
    case ShowValueTips: Toggle(set.showValueTips); break;
    case ShowArrows: Toggle(set.showArrows); break;
    case ShowExternData: Toggle(chart.m_bExternData); break;
    case ShowExtremes: Toggle(store.m_switches.extremeLabels); break;
    case ShowLastPriceLine: Toggle(store.m_colors.priceLines[price_mark::Last].shown); break;
    case ShowChangeLine: Toggle(store.m_colors.priceLines[price_mark::Change].shown); break;
    case ShowGrid: ToggleGrid(store); break;
    case TimeSync: chart.m_nSynFlags ^= SynFlag::Time; break;
    case TimeSyncMarker: chart.m_nSynFlags ^= SynFlag::Marker; break;
    case ShowDerived:
    case ShowUnderlying:
    case ShowRelated:
        Toggle(command == ShowDerived   ? set.showDerived
               : command == ShowRelated ? set.showRelated
                                        : set.showUnderlying);
        // Showing or hiding these lines can change the range of values in the first pane, so its
        // scale is reset before the repaint.
        chart.ResetKChartLineScale(0);
        break;
    default: return false;
    }
    chart.Reflash();
    return true;
}

void AskToDeletePane(Chart& chart)
{
    // The question box runs its own message loop, in which the pane may be destroyed. The WndRef
    // is therefore tested again after the answer, and the pane's number is asked only then, as it
    // may have changed too.
    const WndRef pane(chart.Pane(chart.m_nSelChartLine));
    // The last pane cannot be deleted.
    if (chart.m_KChartParamSet.chartLineCount <= 1 || !pane)
        return;
    const std::string name = pane->GetMainLine() ? pane->GetMainLine()->Title() : "";
    if (AskYesNo(&chart, Format("确信删除指标“%s”吗(Y/N)", name), "确认") && pane)
        chart.DeletePane(pane->PaneNumber());
}

bool OnIndicatorCommand(Chart& chart, UINT command, CommandValue argument)
{
    // The user's own lines are kept apart for the two kinds of chart; the tag tells which list is
    // meant.
    const std::uint8_t tag = chart.m_bKLineMode ? kKLineChartTag : kIntradayChartTag;
    switch (command) {
    case DeletePane: AskToDeletePane(chart); break;
    case PlaceLine:
        if (argument)
            chart.SetChartLine_AutoSet(*argument.As<const VQPRICE_KCHARTLINEID*>());
        break;
    case SelectLine:
        if (argument)
            chart.SetToSelectLine(*argument.As<const VQEZPROGRAM_LIST*>());
        break;
    case AddMyLine:
        if (const auto id = chart.GetChartLine(chart.m_nSelChartLine, 0))
            CVQPLXBaseChart::Instance().AddMyLine(*id, tag);
        break;
    case RemoveMyLine:
        // Taking the pending line out as it is read means that a repeated command finds nothing
        // and removes no second line.
        if (const auto id = std::exchange(chart.m_pendingMyLine, {}))
            CVQPLXBaseChart::Instance().RemoveMyLine(*id, tag);
        chart.Invalidate();
        break;
    case MyLinesChanged:
        if (chart.m_KChartParamSet.showLineTabs)
            chart.Invalidate();
        break;
    case UpdateOverlays:
        for (CVQWndChartLine* pane : chart.Panes())
            pane->UpdateOverlayLines();
        break;
    default:
        // The ranges are tried in order and the first that fits takes the command. Numbers that
        // IsIgnored claims have been dropped before this point, so they need no exception here.
        if (Within(command, OverlayMA, OverlayFundValue) || command == OverlayCost)
            chart.OnDoKChartHotKey(command);
        else if (Within(command, MyLineFirst, MyLineLast))
            chart.ChangeToMyLine(command);
        else if (Within(command, MyMainLineFirst, MyOverlayLast))
            chart.changeToMyLine_MainTag(command);
        else if (Within(command, ChangeLineFirst, ChangeLineMore))
            chart.ChangeKChartLine(command);
        else if (Within(command, InsertLineFirst, InsertLineMore))
            chart.InsertKChartLine(command);
        else
            return false;
    }
    return true;
}

// Picks the tool that the next action in the chart uses, or hands the command to the pane, the
// tool bar or the operations on drawings and marks.
bool OnDrawingCommand(Chart& chart, UINT command)
{
    switch (command) {
    case PickMode: chart.m_nPendingTool = PendingTool::Pick; break;
    case NoToolMode: chart.m_nPendingTool = PendingTool::None; break;
    case EraserMode: chart.m_nPendingTool = PendingTool::Eraser; break;
    case MakeParallel: chart.OnToolLineNotify(); break;
    case PasteDrawing:
        // Pasting goes to the selected pane; with none selected the command counts as served and
        // does nothing.
        if (CVQWndChartLine* pane = chart.Pane(chart.m_nSelChartLine))
            pane->OnVQProcessor(command, 0);
        break;
    case DrawingToolBar:
        if (CVQToolBar* bar = CVQWndPLXBaseChart::LoadChartToolLineToolBarToMainFrame())
            bar->ShowWindow(!bar->IsWindowVisible());
        break;
    case ContinuousDrawing:
        // Posted rather than sent, so the view handles it only after this command has returned.
        if (const CVQView* view = chart.GetParentView())
            view->PostMessage(WM_VQPROCESSOR, DrawingToolBar);
        break;
    case ToolLineList:
    case ToolLineListButton:
    case MarkList:
    case MarkListButton:
        // The button forms of the commands are folded into the menu forms, as m_nToolOperation
        // must hold one of those two when the property page opens.
        chart.m_nToolOperation = command == MarkList || command == MarkListButton ? MarkList : ToolLineList;
        chart.ActivePropertyPage();
        break;
    default:
        if (Within(command, ShowToolLines, DeleteToolLines) || command == SendToolLines)
            chart.ToolLineOperate(command);
        else if (Within(command, ShowMarks, DeleteMarks) || command == SendMarks)
            chart.MarkOperate(command);
        else if (Within(command, ToolFirst, ToolLast) || command == DeleteAllDrawings)
            chart.SetNewToolLine(command);
        else
            return false;
    }
    return true;
}

bool OnSchemeCommand(Chart& chart, UINT command)
{
    // One scheme menu: where the chart keeps the chosen scheme, which documents it lists, and the
    // commands for no scheme and for a new one. The commands of the listed schemes follow directly
    // after `none`.
    struct SchemeMenu {
        int slot;
        SchemeKind kind;
        UINT none;
        UINT create;
    };
    constexpr SchemeMenu menus[] = {{Scheme::General, SchemeKind::Parameters, NoGeneralScheme, NewGeneralScheme},
                                    {Scheme::Personal, SchemeKind::Parameters, NoPersonalScheme, NewPersonalScheme},
                                    {Scheme::Simulate, SchemeKind::Simulate, NoSimulateScheme, NewSimulateScheme},
                                    {Scheme::ToolLine, SchemeKind::ToolLine, NoToolLineScheme, NewToolLineScheme}};
    for (const auto& [slot, kind, none, create] : menus) {
        GUID scheme;
        if (command == create) {
            // The chart may be destroyed while a new document is being made, so it is watched and
            // not touched again if it has gone. In that case, or without a document, the command
            // still counts as served.
            const WndRef alive(&chart);
            const SchemeDocument* document = SchemeDocument::New(kind);
            if (!document || !alive)
                return true;
            scheme = document->Guid();
        } else if (Within(command, none + 1, none + kSchemeCommands)) {
            // The first scheme command is none + 1 and means entry 0, so none + 3 picks entry 2.
            scheme = SchemeDocument::GuidAt(kind, static_cast<int>(command - none - 1));
        } else if (command != none) {
            continue;
        }
        // Parameter schemes are applied through the chart's own method, which is told whether the
        // personal or the general one is meant. The other kinds are stored here and need a fresh
        // read to take effect.
        if (kind == SchemeKind::Parameters) {
            chart.SetKChartLineScheme(slot == Scheme::Personal, scheme);
        } else {
            chart.m_SchemeGuid[slot] = scheme;
            chart.Reread();
        }
        return true;
    }
    return false;
}

bool OnTemplateCommand(Chart& chart, UINT command, CommandValue argument)
{
    switch (command) {
    case SaveTemplate:
    case SaveNewTemplate: chart.DoAnalysisMode(command); break;
    case SendTemplate: CVQPLXBaseChart::Instance().Templates().SendTemplateByGuid(chart.m_TemplateGuid); break;
    case ApplyTemplate:
        if (argument)
            chart.SetAnalysisMode(GUID(*argument.As<const GUID*>()));
        break;
    default:
        // The keys lie kTemplateKeyStep apart, and numbers between them are no template keys.
        // TemplateKey1 + 2 * kTemplateKeyStep gives (2 * step) / step + 1 = 3.
        if (Within(command, TemplateKey1, TemplateKey9) && (command - TemplateKey1) % kTemplateKeyStep == 0) {
            chart.GetNextAnalysisMode(static_cast<int>((command - TemplateKey1) / kTemplateKeyStep) + 1);
        } else if (Within(command, RecentTemplateFirst, RecentTemplateLast)) {
            const auto recent = CVQPLXBaseChart::Instance().Templates().Recent();
            // A slot beyond the recent templates is served without effect. The GUID is copied here
            // as well, since applying a template may change the list it comes from.
            if (const UINT slot = command - RecentTemplateFirst; slot < recent.size())
                chart.SetAnalysisMode(GUID(recent[slot]));
        } else {
            return false;
        }
    }
    return true;
}

bool OnPropertyCommand(Chart& chart, UINT command)
{
    constexpr int dataPage = 1, screenPage = 2;
    switch (command) {
    case Properties:
    // The general pages open without a tool operation left over from the drawing or mark lists;
    // LineParameters skips this step and keeps it.
    case ScaleProperties: chart.m_nToolOperation = 0; [[fallthrough]];
    case LineParameters:
        if (chart.m_bHosted)
            chart.SetKChartLineParamete(nullptr);
        else
            chart.ActivePropertyPage();
        break;
    case PeriodSettings:
        // In a hosted chart the command is swallowed without opening a page.
        if (!chart.m_bHosted)
            chart.ActivePropertyPage(dataPage);
        break;
    case SimulateProperties: chart.ActivePropertyPage(dataPage, 4); break;
    case StatProperties: chart.ActivePropertyPage(screenPage, 3); break;
    case StatDataProperties: chart.ActivePropertyPage(screenPage, 7); break;
    case AssistProperties: chart.ActivePropertyPage(screenPage, 9); break;
    default: return false;
    }
    return true;
}

// True if the view exists and ShowAssistVQWnds reports success, which OnWindowCommand uses to
// decide whether to follow up.
bool ShowAssistGroup(const Chart& chart, int group)
{
    CVQView* view = chart.GetParentView();
    return view && view->ShowAssistVQWnds(group, Showing::Toggle);
}

void ShowArchivePage(int page)
{
    if (CVQArchivesView* archives = GetArchivesView())
        archives->ShowArchivesWnd(page);
}

bool OnWindowCommand(Chart& chart, UINT command)
{
    // Indexed by the distance from AssistGroupFirst, so a command added to that range needs an
    // entry here: the third command, for instance, opens group 6.
    constexpr int assistGroups[] = {0, 1, 6, 5, 3, 2};
    switch (command) {
    case TemplateKey0:
    case MoreTemplates: ShowArchivePage(kTemplatePageId); break;
    case AssistQuote: ShowAssistGroup(chart, 1); break;
    case AssistDetail: ShowAssistGroup(chart, 6); break;
    case AssistData: ShowAssistGroup(chart, 0); break;
    case ShowKDataView:
        if (chart.Pane(0))
            chart.Pane(0)->ShowKDataView(true);
        break;
    default:
        if (Within(command, ShowLineBoxFirst, ShowLineBoxLast))
            ShowArchivePage(kIndicatorPageId);
        else if (!Within(command, AssistGroupFirst, AssistGroupLast))
            return false;
        else if (ShowAssistGroup(chart, assistGroups[command - AssistGroupFirst]) && command == AssistStatistics &&
                 chart.m_KChartParamSet.statActive != StatMode::Range)
            // Shown again over a range that is still marked, the figures keep it.
            chart.OnVQProcessor(ToggleStatRange, 0);
    }
    return true;
}

// These belong to derived charts and their data panels, and must not be taken for a pane's.
bool IsIgnored(UINT command)
{
    constexpr UINT singles[] = {
        32812, 32813, 2099768, 2099771, 2099853, MyOverlayFirst - 1, ChooseLine, SelectLineOverlay};
    return std::ranges::count(singles, command) || Within(command, 2099760, 2099765) ||
           Within(command, 2099792, 2099798);
}

}  // namespace

// Entry point for the chart's commands. It rewrites the arrow keys, makes sure that bars have been
// read, and then offers the command to one family after another until one returns true.
bool CVQWndPLXBaseChart::OnVQProcessor(UINT command, CommandValue argument)
{
    // Before the first pane's coordinates exist there is nothing that a command could work on.
    if (!m_pWndDTCoord[0])
        return false;
    // The arrow keys become zoom commands here, ahead of the chain, and the option set alongside
    // records that they have been used so.
    if (command == CursorUp || command == CursorDown) {
        command = command == CursorUp ? FewerBars : MoreBars;
        m_nLinkOption[LinkOption::ArrowsZoom] = true;
    }
    // Done before any handler runs, because some look at bars right away, such as SetExRights,
    // which takes the date under the cursor.
    if (m_KChartCtrl.bars.empty())
        ReadKData();

    if (command == ChartCmd::ShowFixedLine || command == ShowFixedLineAgain) {
        if (argument)
            BindFixedLine(*argument.As<const FixedLineRequest*>());
        return true;
    }
    // The order matters, as the first to return true ends the chain. Ignored numbers come first,
    // then notices of the quote service, so that neither is mistaken for a user's command.
    // OnViewCommand comes last, and its answer is the result for whatever the others refused.
    return IsIgnored(command) || m_reader->OnNotice(command, quotes::AnswerNotice::From(argument)) ||
           OnPeriodCommand(*this, command, argument) || OnDataCommand(*this, command, argument) ||
           OnLayoutCommand(*this, command) || OnDisplayCommand(*this, command) ||
           OnIndicatorCommand(*this, command, argument) || OnDrawingCommand(*this, command) ||
           OnSchemeCommand(*this, command) || OnTemplateCommand(*this, command, argument) ||
           OnPropertyCommand(*this, command) || OnWindowCommand(*this, command) ||
           OnViewCommand(*this, command, argument);
}

}  // namespace tt::chartkernel
