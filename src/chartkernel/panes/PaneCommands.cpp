// A pane's keys, menus, commands and drops.
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/lists/IndicatorDialog.h"
#include "chartkernel/panes/StatisticBox.h"
#include "chartkernel/panes/ViewNavigation.h"
#include "chartkernel/resource/ChartCopies.h"
#include "chartkernel/tools/ChartDrawings.h"
#include "formula/api/Catalogue.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Requests.h"

namespace tt::chartkernel {
namespace {

using formula::IndicatorKey;
using formula::Placement;

/// The commands that a key gives alone and with each modifier.
struct KeyCommands {
    UINT key;
    UINT plain;
    UINT withCtrl;
    // Rows with three values, such as VK_PRIOR and VK_HOME, leave this at 0, so Alt with those
    // keys gives the same result as a key that has no row.
    UINT withAlt = 0;
};

// The lookup takes the first row that matches, so a key needs a single row. A command here may be
// taken by Navigate or, failing that, by MoveCursorValue, which reads PreviousStock and NextStock
// as a jump to the bar's high and low.
constexpr KeyCommands kKeys[] = {
    {VK_UP, ChartCmd::CursorUp, ChartCmd::CursorUpFast, ChartCmd::ScrollUp},
    {VK_DOWN, ChartCmd::CursorDown, ChartCmd::CursorDownFast, ChartCmd::ScrollDown},
    {VK_PRIOR, ChartCmd::PreviousStock, ChartCmd::CursorToHigh},
    {VK_NEXT, ChartCmd::NextStock, ChartCmd::CursorToLow},
    {VK_HOME, ChartCmd::DataBegin, ChartCmd::ViewBegin},
    {VK_END, ChartCmd::DataEnd, ChartCmd::ViewEnd},
    {VK_LEFT, ChartCmd::CursorLeft, ChartCmd::CursorLeftFast, ChartCmd::ScrollLeftFast},
    {VK_RIGHT, ChartCmd::CursorRight, ChartCmd::CursorRightFast, ChartCmd::ScrollRightFast},
};

// Used when a stretch or shrink command brings no pixel count of its own, and for both shift
// commands whatever they bring.
constexpr int kScaleStep = 3;
// When the stack is full, the oldest view is dropped to make room, so ZoomBack can undo the last
// 16 zooms at most.
constexpr int kZoomStackDepth = 16;
// Width in pixels of the strip along the chart's right edge where a click can open the menu for
// simulated bars.
constexpr int kSimulationCorner = 32;
/// Each block of indicator commands ends with the one that asks the user.
constexpr UINT kIndicatorBlock = PaneCommand::OverlayIndicator - PaneCommand::ReplaceIndicator;

// Returns 0 for a key without a row and for a modifier value other than None, Ctrl or Alt, so a
// combination of modifiers finds no column.
UINT KeyToCommand(UINT key, UINT modifiers)
{
    const auto row = std::ranges::find(kKeys, key, &KeyCommands::key);
    if (row == std::end(kKeys))
        return 0;
    switch (modifiers) {
    case Modifier::None: return row->plain;
    case Modifier::Ctrl: return row->withCtrl;
    case Modifier::Alt: return row->withAlt;
    default: return 0;
    }
}

/// How many pixels a command moves the horizontal line down.
int VerticalStep(UINT command)
{
    // Pixel rows count downwards, so the upward commands are negative. The result 0 tells
    // MoveCursorValue that the command is not a vertical step at all.
    switch (command) {
    case ChartCmd::CursorUp:
    case ChartCmd::StatUp: return -1;
    case ChartCmd::CursorUpFast:
    case ChartCmd::StatUpFast: return -10;
    case ChartCmd::CursorDown:
    case ChartCmd::StatDown: return 1;
    case ChartCmd::CursorDownFast:
    case ChartCmd::StatDownFast: return 10;
    default: return 0;
    }
}

std::string Translated(std::string_view text)
{
    return GetVFCLanguageString(TextGroup::AnalysisMenu, text);
}

void ToggleRangeLock(VQPRICE_KCHARTCTRL& ctrl)
{
    // Locking records the moments at the edges of the view and at the cursor as dates and times,
    // not as item numbers, which would point to other bars once bars are added in front. Unlocking
    // leaves the recorded moments as they are.
    auto& view = *ctrl.status;
    view.rangeLock = !view.rangeLock;
    if (!view.rangeLock)
        return;
    const auto momentOf = [&](int item) {
        const analysisdata& bar = ctrl.Bar(ctrl.ClampItem(item));
        return std::pair(bar.date, bar.time);
    };
    std::tie(view.rangeBeginDate, view.rangeBeginTime) = momentOf(view.firstItem);
    std::tie(view.rangeEndDate, view.rangeEndTime) = momentOf(view.endItem);
    std::tie(view.cursorDate, view.cursorTime) = momentOf(view.cursorItem);
}

}  // namespace

bool CVQWndChartLine::OnKeyPress(UINT key)
{
    return OnKeyCommand(KeyToCommand(key, GetModifiers()));
}

// Navigate has the first try at the command and MoveCursorValue the second. False means that
// neither took it, or that the pane has no line or the chart no bar, and the caller may offer the
// command elsewhere.
bool CVQWndChartLine::OnKeyCommand(UINT command, UINT keyFlags)
{
    auto& ctrl = m_pChart->m_KChartCtrl;
    auto& view = *ctrl.status;
    if (m_lines.empty() || ctrl.count < 1)
        return false;
    // Taken before Navigate, which works on the same status object through ctrl, so that a changed
    // cursor item can be noticed afterwards.
    const int itemBefore = view.cursorItem;
    if (const auto moved = Navigate(ctrl, command, keyFlags)) {
        m_pChart->m_bCursorPinned = true;
        if (*moved == Moved::View) {
            ctrl.repositioned = true;
            m_pChart->Reflash();
        }
        // A moved view may carry the cursor to another bar, and then the cursor must be drawn
        // again too. The two plain scroll commands are left out of this; a pure cursor move is
        // redrawn in any case.
        const bool isScroll = command == ChartCmd::ScrollLeft || command == ChartCmd::ScrollRight;
        if (*moved == Moved::Cursor || (view.cursorItem != itemBefore && !isScroll))
            m_pChart->DrawCursor(view.cursorPane);
    } else if (!MoveCursorValue(command)) {
        return false;
    }
    m_pChart->SetWinDate();
    // While a tool waits for its point, the mouse pointer is taken to the cross hair, so that the
    // next press lands where the keys have led. The test asks whether both coordinates are present
    // before they are read. Without a tool the pointer stays, and the wait keeps small mouse moves
    // from pulling the cursor back.
    if (m_pChart->m_nPendingTool != PendingTool::None && m_crossHair.x && m_crossHair.y)
        SetCursorPos(ClientToScreen({*m_crossHair.x, *m_crossHair.y}));
    else
        m_pChart->SetCursorMouseMoveWait(kMouseMoveWait);
    return true;
}

// Changes the value under the horizontal line and keeps the bar. It returns false for a command
// that is neither a jump to high or low nor a vertical step.
bool CVQWndChartLine::MoveCursorValue(UINT command)
{
    auto& view = m_pChart->m_KChartStatus;
    const CVQChartLine& main = *GetMainLine();
    const bool toHigh = command == ChartCmd::PreviousStock || command == ChartCmd::CursorToHigh;
    const bool toLow = command == ChartCmd::NextStock || command == ChartCmd::CursorToLow;
    double value = view.cursorValue;
    if (toHigh || toLow) {
        // A bar for which the main line has no high or low keeps the present value; the command
        // still counts as handled.
        value = main.GetItemValue(view.cursorItem, toHigh ? formula::PriceField::High : formula::PriceField::Low)
                    .value_or(value);
    } else if (const int step = VerticalStep(command); step != 0) {
        // A step that reaches the edge wraps to the other side. With top 0 and bottom 100, a step
        // of -10 from row 5 gives -5, which becomes 99; a step of 10 from row 95 gives 105, which
        // becomes 1.
        int y = main.GetYFromValue(value) + step;
        if (y <= m_rcChart.top || y >= m_rcChart.bottom)
            y = step < 0 ? m_rcChart.bottom - 1 : m_rcChart.top + 1;
        value = ValueInsideRow(y);
    } else {
        return false;
    }
    // The pin is saved around DrawCursor and put back, so that a change of value alone leaves it
    // as it was.
    const bool pinned = m_pChart->m_bCursorPinned;
    m_pChart->DrawCursor(m_nPane, {main.GetXFromItem(view.cursorItem), main.GetYFromValue(value)});
    m_pChart->m_bCursorPinned = pinned;
    // Stored after DrawCursor, which is given whole pixels: the exact high or low must stand, not
    // one rounded to a pixel row. The parts that show the value are refreshed after that.
    view.cursorValue = static_cast<float>(value);
    RefreshCursorParts(false);
    return true;
}

void CVQWndChartLine::ShowMoreBars()
{
    ZoomViewOut(m_pChart->m_KChartCtrl, m_rcChart.Width());
    ShowMovedView();
}

void CVQWndChartLine::ShowFewerBars()
{
    ZoomViewIn(m_pChart->m_KChartCtrl, m_rcChart.Width());
    ShowMovedView();
}

// The common end of zooming in, zooming out, zooming to a range and going back. Call it after the
// view's items have been changed, since it only pins the cursor, redraws the chart and updates the
// date.
void CVQWndChartLine::ShowMovedView()
{
    m_pChart->m_bCursorPinned = true;
    m_pChart->Reflash();
    m_pChart->SetWinDate();
}

bool CVQWndChartLine::OnVQProcessor(UINT command, CommandValue argument)
{
    // The handlers below use GetMainLine() without a check, so a pane without lines must leave
    // here.
    if (m_lines.empty())
        return false;
    // The first handler that returns true ends the chain, and each returns false for commands it
    // does not know. The argument is read differently on the way: as pixels by the scale commands,
    // as key flags by the last handler, and as a notice or an indicator by others.
    return OnDataNotice(command, argument) || OnCursorCommand(command) || OnScaleCommand(command, argument.Int()) ||
           OnCandleCommand(command) || OnRangeCommand(command) || OnIndicatorCommand(command, argument) ||
           OnKeyCommand(command, argument.As<UINT>());
}

bool CVQWndChartLine::OnCursorCommand(UINT command)
{
    auto& ctrl = m_pChart->m_KChartCtrl;
    auto& view = *ctrl.status;
    switch (command) {
    // Works like a mouse press at the pointer. If no tool takes it, the false result lets the
    // later handlers see the command.
    case ChartCmd::Enter: return m_pChart->Drawings().ToolPress(m_nPane, ScreenToClient(GetCursorPos()));
    case ChartCmd::PasteDrawing:
        m_pChart->Drawings().Paste(m_nPane, DrawingSpace(*GetMainLine()).At({view.cursorItem, view.cursorValue}));
        break;
    case ChartCmd::MoreBars: ShowMoreBars(); break;
    case ChartCmd::FewerBars: ShowFewerBars(); break;
    case ChartCmd::Escape: {
        // One Escape drops the waiting tool and hides the cursor together. If no cursor is shown,
        // the command counts as handled only when there was a tool to drop; otherwise it passes
        // on.
        const bool toolWasPending = std::exchange(m_pChart->m_nPendingTool, PendingTool::None) != PendingTool::None;
        SetVQCursor(Cursor::Arrow);
        if (!view.IsCursorShown())
            return toolWasPending;
        m_pChart->DrawCursor(kHideCursor);
        m_pChart->OnShowCursor(false);
        break;
    }
    case ChartCmd::NextPane:
    case ChartCmd::PreviousPane: {
        // At least 1, because the count is the divisor below.
        const int panes = std::max(ctrl.paramSet->chartLineCount, 1);
        // Adding panes - 1 steps back without a negative number. With 3 panes, PreviousPane from
        // pane 0 gives (0 + 2) % 3 = 2, and NextPane from pane 2 gives 0.
        ctrl.pressedPane = (view.cursorPane + (command == ChartCmd::NextPane ? 1 : panes - 1)) % panes;
        m_pChart->DrawCursor(ctrl.pressedPane);
        break;
    }
    case PaneCommand::ToggleCursor: m_pChart->DrawCursor(view.IsCursorShown() ? kHideCursor : m_nPane); break;
    case PaneCommand::ToggleCursorFollowsMouse: {
        // This flag is kept in the chart's parameters, and the mouse handling reads the same one
        // to decide whether the cursor follows the pointer.
        std::uint8_t& follows = m_pChart->m_pParamete->m_colors.cursor.shown;
        follows = !follows;
        break;
    }
    case ChartCmd::ToggleRangeLock: ToggleRangeLock(ctrl); break;
    // Asked for by command, not by a click, so the menu opens 16 pixels inside the chart's top
    // left corner. With m_bMultiMap set no menu opens, but the command still counts as handled.
    case ChartCmd::ContextMenu:
        if (!m_pChart->m_bMultiMap)
            PopupPaneMenu(m_rcChart.TopLeft() + CPoint{16, 16});
        break;
    case PaneCommand::ShowKData: ShowKDataView(true); break;
    case PaneCommand::PastePattern: PasteKData(); break;
    case PaneCommand::ShowHistoryDay:
        // Posted, so the parent view acts after this handler has returned. It receives the same
        // command with the date of the bar under the cursor.
        if (const CVQView* parent = GetParentView(); parent && ctrl.count > 0)
            parent->PostMessage(WM_VQPROCESSOR, command, ctrl.Bar(ctrl.ClampItem(view.cursorItem)).date);
        break;
    case PaneCommand::Maximize:
    case PaneCommand::MaximizeFromMenu: m_pChart->MaxKChartLine(m_nPane); break;
    default: return false;
    }
    return true;
}

bool CVQWndChartLine::OnScaleCommand(UINT command, int pixels)
{
    using namespace ChartCmd;
    CVQChartLine& main = *GetMainLine();
    CoordMode& axisKind = main.m_ScaleSet.m_cCoordMode;
    // A count of 0 means that the command brought none. Stretching and shrinking use the same step
    // with opposite signs.
    const int step = pixels != 0 ? pixels : kScaleStep;
    switch (command) {
    // The cases that return here change the value range directly. Those that break change a
    // setting of the main line and must go through ShowChangedSettings, or the change would be
    // neither marked as modified nor shown.
    case ShrinkScale: main.ScaleValueRange(-step, false); return true;
    case StretchScale: main.ScaleValueRange(step, false); return true;
    case ShiftScaleDown: main.ScrollValueRange(-kScaleStep); return true;
    case ShiftScaleUp: main.ScrollValueRange(kScaleStep); return true;
    case ResetScale: ResetValueRanges(); return true;
    case ToggleLogScale: main.m_cLogScale = !main.m_cLogScale; break;
    case StandardScale:
    case LogScale: main.m_cLogScale = command == LogScale; break;
    case ReverseScale: main.m_cScaleFlags ^= kScaleReversed; break;
    case NextAxisKind:
        // Goes through the kinds in the order of the enum and starts again at Automatic after
        // Ratios.
        axisKind = axisKind < CoordMode::Ratios ? static_cast<CoordMode>(static_cast<int>(axisKind) + 1)
                                                : CoordMode::Automatic;
        break;
    default:
        // The distance from the first command of the block is the enum value: AxisKindFirst + 2
        // selects the CoordMode with the value 2. The commands and the enums CoordMode and
        // RangeMode must therefore keep the same order.
        if (command >= AxisKindFirst && command <= AxisKindLast)
            axisKind = static_cast<CoordMode>(command - AxisKindFirst);
        else if (command >= ScaleDefault && command <= ScaleByAll)
            main.m_cRangeMode = static_cast<RangeMode>(command - ScaleDefault);
        else
            return false;
    }
    ShowChangedSettings();
    return true;
}

bool CVQWndChartLine::OnCandleCommand(UINT command)
{
    using namespace PaneCommand;
    CVQChartLine& main = *GetMainLine();
    switch (command) {
    case CandleHollow:
    case CandleSolid:
    case CandleAverage:
    case Candle3D:
        // Hollow, solid and average are converted by their distance from CandleHollow, so
        // CandleHollow itself gives the value 0 and the commands must keep the order of
        // CandleStyle. Candle3D is outside that rule and is named directly.
        m_pChart->m_pParamete->m_switches.candleStyle =
            command == Candle3D ? CandleStyle::ThreeD : static_cast<CandleStyle>(command - CandleHollow);
        // The style belongs to the chart's parameters and not to this pane's line, so the whole
        // chart is redrawn and ShowChangedSettings is not used.
        m_pChart->SetModifyFlag(true);
        m_pChart->Reflash();
        return true;
    case StandardWidth:
    case WidthByVolumeRatio:
    case WidthByVolume:
        // The two width settings exclude each other. Each is set from its own comparison, so
        // choosing one clears the other, and StandardWidth clears both.
        main.m_Param[candle_parameter::WidthByVolumeRatio].SysTableCellInt(command == WidthByVolumeRatio);
        main.m_Param[candle_parameter::WidthByVolume].SysTableCellInt(command == WidthByVolume);
        break;
    // The exclusive or flips this one bit and leaves the other price basis flags alone.
    case ScaleByCandles: main.m_cPriceBasis ^= price_basis::OwnRangeOnly; break;
    case CandlesInFront: main.m_cPriceBasis ^= price_basis::InFront; break;
    default: return false;
    }
    ShowChangedSettings();
    return true;
}

void CVQWndChartLine::ShowChangedSettings()
{
    // The main line is marked before the lines are reset, and the value ranges follow the lines.
    // Painting comes last, so that it shows the result of both.
    GetMainLine()->m_bParamChanged = true;
    m_pChart->SetModifyFlag(true);
    ResetLines(false);
    ResetValueRanges();
    UpdateWindow();
}

bool CVQWndChartLine::OnRangeCommand(UINT command)
{
    const auto& ctrl = m_pChart->m_KChartCtrl;
    auto& view = *ctrl.status;
    auto& settings = *ctrl.paramSet;
    auto& zooms = m_pChart->m_ZoomStack;
    // A range dragged from right to left has its begin after its end, so both are put in order
    // here: 40 and 25 give first 25 and last 40. The inner braces matter, because that form of
    // std::minmax returns values; the form with two arguments would return references to
    // temporaries that are already gone.
    const auto [first, last] =
        std::minmax({ctrl.ClampItem(settings.statBeginItem), ctrl.ClampItem(settings.statEndItem)});
    const bool hasRange = settings.statActive != StatMode::None && ctrl.count > 0;
    switch (command) {
    case ChartCmd::RangeToMark:
        if (hasRange)
            m_pChart->Drawings().MarkRange(m_nPane, first, last);
        break;
    case ChartCmd::CopyRange:
        if (hasRange) {
            // The range includes its last bar, while assign stops before its end iterator, hence
            // the + 1: items 25 to 40 copy 16 bars. This copy is what PasteRange reads later, from
            // this chart or another.
            CVQPLXBaseChart::Instance().Copies().range.assign(ctrl.bars.begin() + first, ctrl.bars.begin() + last + 1);
            m_pChart->CopyStretchToClipboard(first, last);
        }
        break;
    case ChartCmd::PasteRange:
        // Without an earlier CopyRange there is nothing to paste, and the command is handled
        // without effect.
        if (const auto& copied = CVQPLXBaseChart::Instance().Copies().range; !copied.empty())
            m_pChart->CopyStatisticsToSimulateData(copied);
        break;
    case ChartCmd::RangeToSimulation:
        if (hasRange)
            m_pChart->CopyStatisticsToSimulateData();
        break;
    case ChartCmd::RangeProfile:
        settings.statProfile = !settings.statProfile;
        m_pChart->ReDrawStatisticsBox();
        break;
    case ChartCmd::CloseRange:
        settings.statActive = StatMode::None;
        m_pChart->ReDrawStatisticsBox();
        break;
    case ChartCmd::ZoomToRange:
        // A span that is too short leaves the view and the stack untouched, yet the command counts
        // as handled.
        if (last - first < CVQChartStatisticBox::kLeastZoomSpan)
            break;
        if (std::ssize(zooms) >= kZoomStackDepth)
            zooms.erase(zooms.begin());
        // The present view is saved before the next line overwrites it. Both ends belong to the
        // range, so items 25 to 40 show 16 bars.
        zooms.push_back({view.firstItem, view.endItem, view.showItems});
        std::tie(view.firstItem, view.endItem, view.showItems) = std::tuple(first, last, last - first + 1);
        ShowMovedView();
        break;
    case ChartCmd::ZoomBack:
        if (zooms.empty())
            break;
        view.firstItem = zooms.back().firstItem;
        view.showItems = zooms.back().showItems;
        zooms.pop_back();
        ShowMovedView();
        break;
    default: return false;
    }
    return true;
}

bool CVQWndChartLine::OnIndicatorCommand(UINT command, CommandValue argument)
{
    if (command == PaneCommand::SelectIndicator) {
        SelectIndicatorDialog();
        return true;
    }
    // The subtraction is unsigned, so a command below ReplaceIndicator wraps to a huge offset and
    // fails the same test as one beyond the second block.
    if (const UINT offset = command - PaneCommand::ReplaceIndicator; offset < 2 * kIndicatorBlock) {
        const bool overlay = offset >= kIndicatorBlock;
        // The position inside the block selects the indicator, counted from KLine, in both blocks
        // alike: ReplaceIndicator + 2 puts KLine + 2 in place of the main line, and
        // OverlayIndicator + 2 lays the same indicator over it.
        const VQPRICE_KCHARTLINEID id{IndicatorKey::KLine + static_cast<int>(offset % kIndicatorBlock)};
        // The last position of a block names no indicator but opens the dialog, which then offers
        // only the action of that block.
        if (offset % kIndicatorBlock == kIndicatorBlock - 1)
            SelectIndicatorDialog(!overlay, overlay);
        else if (overlay && CanOverlay(id))
            AddLine(id);
        else if (!overlay && IsValidLineId(id))
            ChangeMainLine(id);
        m_pChart->SetCursorMouseMoveWait(kMouseMoveWait);
        return true;
    }
    if (command != PaneDrag::Indicator && !IsValidLineId({static_cast<int>(command)}))
        return false;
    // The caller may hand over a complete id; without one, the command number itself serves as the
    // indicator's kind.
    const auto* given = argument.As<const VQPRICE_KCHARTLINEID*>();
    const VQPRICE_KCHARTLINEID id = given ? *given : VQPRICE_KCHARTLINEID{static_cast<int>(command)};
    if (!IsValidLineId(id))
        return true;
    const bool togglesOverlay =
        command == PaneDrag::Indicator && GetMainLine()->Definition().placement == Placement::ChartType &&
        formula::get_KChartLineProperty(id.kind, id.guid, id.type).placement == Placement::Overlay;
    if (togglesOverlay || id.type == 1) {
        // Works as a switch: the overlay is removed if the pane has it, and added only if nothing
        // was removed. Giving the same command twice thus restores the pane.
        if (DeleteTaggedLine({id.kind, id.guid, id.type, -1}) == 0 && CanOverlay(id))
            AddLine(id);
    } else {
        ChangeMainLine(id);
    }
    return true;
}

bool CVQWndChartLine::OnDataNotice(UINT notice, CommandValue argument)
{
    if (notice == quotes::DATA_NOTIFY_RELOAD) {
        ResetLines(false);
        return true;
    }
    if (notice == quotes::FEED_NOTICE_TODAY_STREAMS) {
        // A compared instrument whose day lay on disk is drawn with it at once, not at the chart's next tick.
        if (const auto* answer = quotes::AnswerNotice::From(argument)) {
            bool waited = false;
            // The |= evaluates its right side every time, so each line gets the answer even after
            // an earlier one has reported that it was waiting.
            for (const auto& line : m_lines)
                waited |= line->TakeTodayStreams(*answer);
            if (waited)
                m_pChart->Reflash(PaneNumber());
        }
        return true;
    }
    // Other commands are refused here, so that the chain in OnVQProcessor goes on. The notices
    // above and below count as handled even when their argument holds no answer.
    if (notice != quotes::FEED_NOTICE_PARTIAL && notice != quotes::FEED_NOTICE_DONE)
        return false;
    if (const auto* answer = quotes::AnswerNotice::From(argument)) {
        for (const auto& line : m_lines)
            line->MatchStock(*answer);
    }
    return true;
}

void CVQWndChartLine::SelectIndicatorDialog(bool offerReplace, bool offerOverlay)
{
    // The dialog runs its own message loop, in which this pane may be destroyed. The reference is
    // therefore tested before any member is touched again.
    const WndRef<CVQWndChartLine> alive = this;
    CDialog_KChartLine dialog;
    dialog.SetSelectMode(offerReplace, offerOverlay);
    if (dialog.DoModal(this) != IDOK || !alive)
        return;
    m_pChart->SetCursorMouseMoveWait(kMouseMoveWait);
    // If both actions are offered, the user's choice decides. If only overlaying is offered, the
    // indicator is added whatever the dialog reports; if only replacing is offered, it takes the
    // main line's place.
    if (offerOverlay && (dialog.IsOverlay() || !offerReplace))
        AddLine(dialog.Chosen());
    else
        ChangeMainLine(dialog.Chosen());
}

bool CVQWndChartLine::PopupSimulationMenu(CPoint point)
{
    const auto& ctrl = m_pChart->m_KChartCtrl;
    // Simulated bars follow the real ones: with realCount 200 and count 220 they are items 200 to
    // 219. The menu needs the cursor on one of them and the click near the right edge; otherwise
    // false lets the pane's usual menu open.
    if (m_pChart->m_bNoSimulatedData || !m_pChart->m_pParamete->m_switches.showSimulated ||
        ctrl.realCount >= ctrl.count || ctrl.status->cursorItem < ctrl.realCount ||
        point.x < m_rcChart.right - kSimulationCorner)
        return false;
    CMenu menu;
    menu.Add(ChartCmd::ShowSimulateList, "设置模拟数据");
    menu.Add(ChartCmd::ToggleSimulation, "不显示模拟数据");
    menu.AddSeparator();
    menu.Add(ChartCmd::SimulateProperties, "属性(&R)");
    // The texts above are added untranslated and mapped here in one pass, so this must come after
    // the last item and before the menu is shown.
    menu.MapTexts(Translated);
    menu.TrackPopupMenu(ClientToScreen(point), *this);
    return true;
}

void CVQWndChartLine::PopupPaneMenu(CPoint point)
{
    if (PopupSimulationMenu(point))
        return;
    CMenu menu;
    // A pane with fixed lines gets neither the choice of indicators here nor their number further
    // down.
    if (!m_bFixedLines) {
        CVQWndPLXBaseChart::SetOperateStockCode(m_pChart->m_pStockHQ);
        menu.Add(PaneCommand::SelectIndicator, Translated("选择分析指标(&S)"));
        m_pChart->CreatePopupMenu_MyLines(menu);
        menu.AddSeparator();
    }
    m_pChart->CreatePopupMenu_CQCL(menu.AddPopup(Translated("除权处理(&Q)")));
    m_pChart->CreatePopupMenu_SJZQ(menu.AddPopup(Translated("数据周期")));
    // The menu can open for a pane without a main line; only the submenu for the axis, which takes
    // the line by reference, is then left out.
    const CVQChartLine* main = GetMainLine();
    if (main)
        m_pChart->CreatePopupMenu_ZBLX(menu.AddPopup(Translated("坐标类型")), *main);
    if (!m_bFixedLines)
        m_pChart->CreatePopupMenu_ZBGS(menu.AddPopup(Translated("指标个数")));
    m_pChart->CreatePopupMenu_KXTZ(menu.AddPopup(Translated("K线图形调整")));
    m_pChart->AddPastePatternItem(menu);
    if (quotes::CanRefresh()) {
        menu.AddSeparator();
        menu.Add(ChartCmd::Reload, Translated("刷新数据(&F)"));
    }
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

// Both the feedback during a drag and the drop itself ask here, so the effect that is shown
// matches what the drop does. The formula's placement is looked up for user and server formulas;
// the remaining kinds replace the main line.
bool CVQWndChartLine::DropsAsOverlay(const VQPRICE_KCHARTLINEID& id) const
{
    if (id.type == 1 || id.kind == IndicatorKey::FormulaCondition || id.kind == IndicatorKey::ConditionGroup)
        return true;
    if (id.kind != IndicatorKey::UserFormula && id.kind != IndicatorKey::Server)
        return false;
    const Placement placement = formula::get_KChartLineProperty(id.kind, id.guid, id.type).placement;
    return placement == Placement::Overlay || placement == Placement::FormulaOverlay;
}

DropEffect CVQWndChartLine::OnDragDropOver(const DragData& data, CPoint point)
{
    // Dragged bars take the cursor along, so the user sees where they would land.
    if (data.kind == PaneDrag::KData)
        DrawCursorValue(m_nPane, point);
    if (data.kind == PaneDrag::KData || data.kind == PaneDrag::Template)
        return DropEffect::Move;
    if (data.kind != PaneDrag::Indicator)
        return m_pChart->OnDragDropOver(data, MapPoint(point, *m_pChart));

    const auto* id = data.As<VQPRICE_KCHARTLINEID>(PaneDrag::Indicator);
    const VQPRICE_KCHARTLINEID& main = m_pChart->m_KChartParamSet.paneLines[m_nPane];
    constexpr std::pair<int, int> kIntradayPanes[] = {{0, IndicatorKey::MinuteMap},
                                                      {1, IndicatorKey::Volume},
                                                      {kFirstExtraPane, IndicatorKey::PriceComparison},
                                                      {kFirstExtraPane + 1, IndicatorKey::VolumeComparison}};
    // An intraday pane is fixed while it shows the indicator paired with its number above. Pane 1
    // with Volume refuses every indicator, but accepts one if its main line is of another kind.
    const bool isFixed =
        !m_pChart->m_bKLineMode && std::ranges::count(kIntradayPanes, std::pair(m_nPane, main.kind)) > 0;
    if (!id || !IsValidLineId(*id) || isFixed)
        return DropEffect::None;
    if (DropsAsOverlay(*id))
        return CanOverlay(*id) ? DropEffect::Add : DropEffect::None;
    // Dropping the indicator that the pane already shows would change nothing, so it is refused.
    return id->SameIndicator(main) ? DropEffect::None : DropEffect::Accept;
}

void CVQWndChartLine::OnDragDrop(const DragData& data, CPoint point)
{
    if (data.kind == PaneDrag::KData) {
        PasteKData();
    } else if (const GUID* chosen = data.As<GUID>(PaneDrag::Template)) {
        // Later, because a template replaces this pane.
        m_pChart->Post([chart = m_pChart, id = *chosen] { chart->SetAnalysisMode(id); });
    } else if (const auto* id = data.As<VQPRICE_KCHARTLINEID>(PaneDrag::Indicator)) {
        if (DropsAsOverlay(*id))
            AddLine(*id);
        else
            ChangeMainLine(*id);
        // The pane that received the indicator becomes the active view; the other kinds of drop
        // leave that alone.
        ActiveVQView(*this);
    } else {
        m_pChart->OnDragDrop(data, MapPoint(point, *m_pChart));
    }
}

}  // namespace tt::chartkernel
