/*
 * Moves the cursor and the visible range of bars by changing the chart's status in place. Navigate
 * turns a command into one of the small helpers and returns what has moved, or nothing for a
 * command it does not know. Scrolling shifts both ends of the range together, while zooming picks
 * a new bar count and lets SetBarCount fit the range around the cursor.
 */
#include "chartkernel/panes/ViewNavigation.h"

#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/axes/BarLayout.h"
#include "frameworkapi/ui/Messages.h"

namespace tt::chartkernel {
namespace {

constexpr int kFastStep = 10;
constexpr int kWheelZoomStep = 3;
constexpr int kFewestBars = 6;

Moved Scroll(VQPRICE_KCHARTCTRL& ctrl, int bars)
{
    // The right limit is set here and the left limit of 0 in ScrollViewTo. The view is reported as
    // moved even if a limit stopped it.
    ScrollViewTo(*ctrl.status, std::min(ctrl.status->firstItem + bars, ctrl.LastItem()));
    return Moved::View;
}

Moved TurnWheel(VQPRICE_KCHARTCTRL& ctrl, int direction, UINT keys)
{
    auto& view = *ctrl.status;
    // At the limit of zooming, a turn with Shift held falls through to plain scrolling.
    const bool canZoom = direction < 0 ? view.firstItem > kWheelZoomStep : view.showItems > 20;
    if ((keys & MK_SHIFT) && canZoom) {
        // The two changes cancel out, so the right end stays: 100 bars from 50 become 103 bars
        // from 47, both ending at 150.
        view.firstItem += direction * kWheelZoomStep;
        view.showItems -= direction * kWheelZoomStep;
    } else if (direction < 0 || view.endItem < ctrl.count + std::max(ctrl.extraCount, view.rightBlank)) {
        Scroll(ctrl, direction * (keys & MK_CONTROL ? 5 : 1));
    }
    return Moved::View;
}

/// A cursor that leaves the view takes it along: by a bar after a single step, else by half a screen.
Moved StepCursor(VQPRICE_KCHARTCTRL& ctrl, int bars)
{
    auto& view = *ctrl.status;
    const int lastSlot = std::max(ctrl.SlotCount() - 1, 0);
    const int lastVisible = std::clamp(view.endItem - 1, view.firstItem, std::max(lastSlot, view.firstItem));
    view.cursorItem = std::clamp(view.cursorItem, view.firstItem, lastVisible);
    // A single step with a hidden cursor only brings it into the view; a fast step moves it as
    // well.
    if (view.IsCursorShown() || std::abs(bars) > 1)
        view.cursorItem = std::clamp(view.cursorItem + bars, 0, lastSlot);
    ctrl.paramSet->statEndItem = view.cursorItem;
    // Signed distance outside the view. In a view of 50 bars from 100 to 149, a step from 149
    // gives 1 and scrolls by 1; a fast step gives 10 and scrolls by 25.
    const int beyond = view.cursorItem - std::clamp(view.cursorItem, view.firstItem, lastVisible);
    if (beyond == 0)
        return Moved::Cursor;
    const int distance = std::max(std::abs(beyond), std::abs(bars) > 1 ? view.showItems / 2 : 1);
    return Scroll(ctrl, beyond < 0 ? -distance : distance);
}

Moved PlaceCursor(VQPRICE_KCHARTCTRL& ctrl, int item)
{
    ctrl.paramSet->statEndItem = ctrl.status->cursorItem = ctrl.ClampItem(item);
    return Moved::Cursor;
}

Moved GoToEnd(VQPRICE_KCHARTCTRL& ctrl)
{
    auto& view = *ctrl.status;
    view.cursorItem = ctrl.LastItem();
    // Leaves the blank slots at the right: 200 bars, 50 shown and a blank of 5 give a range from
    // 155 to 205.
    view.firstItem =
        std::max(ctrl.count - view.showItems + (view.showItems > view.rightBlank ? view.rightBlank : 0), 0);
    view.endItem = ctrl.count + view.rightBlank;
    ctrl.repositioned = true;
    return Moved::View;
}

void SetBarCount(VQPRICE_KCHARTCTRL& ctrl, int count)
{
    auto& view = *ctrl.status;
    // The anchor keeps its relative place. With 50 bars from 100 and the cursor at 120, a count of
    // 75 puts 20 * 75 / 50 = 30 bars before it, so the view starts at 90. The callers make sure
    // that showItems is not zero, as it is the divisor.
    const int anchor = std::clamp(view.cursorItem, view.firstItem, view.firstItem + view.showItems - 1);
    const auto barsBefore = static_cast<int>(std::int64_t{anchor - view.firstItem} * count / view.showItems);
    view.firstItem = std::max(anchor - barsBefore, 0);
    view.showItems = count;
    view.endItem = view.firstItem + count;
    if (view.cursorItem == ctrl.LastItem())
        GoToEnd(ctrl);
}

int WholePitch(const VQPRICE_KCHARTCTRL& ctrl)
{
    // Each part is truncated on its own: 2.7 and 1.6 give 3, not 4.
    return static_cast<int>(ctrl.barWidth) + static_cast<int>(ctrl.barGap);
}

}  // namespace

bool ScrollViewTo(VQPRICE_KCHARTSTATUS& view, int first)
{
    const int shift = std::max(first, 0) - view.firstItem;
    view.firstItem += shift;
    view.endItem = std::max(view.endItem + shift, 0);
    return shift != 0;
}

std::optional<Moved> Navigate(VQPRICE_KCHARTCTRL& ctrl, UINT command, UINT keys)
{
    using namespace ChartCmd;
    auto& view = *ctrl.status;
    switch (command) {
    case WheelUp: return TurnWheel(ctrl, -1, keys);
    case WheelDown: return TurnWheel(ctrl, 1, keys);
    case CursorLeft:
    case StatLeft: return StepCursor(ctrl, -1);
    case CursorRight:
    case StatRight: return StepCursor(ctrl, 1);
    case CursorLeftFast:
    case StatLeftFast: return StepCursor(ctrl, -kFastStep);
    case CursorRightFast:
    case StatRightFast: return StepCursor(ctrl, kFastStep);
    case ScrollLeftFast: return Scroll(ctrl, -kFastStep);
    case ScrollRightFast: return Scroll(ctrl, kFastStep);
    case ScrollLeft:
    case ScrollRight: {
        // The cursor follows the shift that really took place, so it keeps its place on the screen
        // and stays put when the view cannot scroll.
        const int before = view.firstItem;
        Scroll(ctrl, command == ScrollLeft ? -1 : 1);
        view.cursorItem = std::max(view.cursorItem + view.firstItem - before, 0);
        return Moved::View;
    }
    case DataBegin:
    case StatToDataBegin: view.cursorItem = 0; return Scroll(ctrl, -view.firstItem);
    case DataEnd:
    case StatToDataEnd: return GoToEnd(ctrl);
    case ViewBegin:
    case StatToViewBegin: return PlaceCursor(ctrl, view.firstItem);
    case ViewEnd:
    case StatToViewEnd: return PlaceCursor(ctrl, view.endItem - 1);
    default: return {};
    }
}

void ZoomViewOut(VQPRICE_KCHARTCTRL& ctrl, int width)
{
    const int shown = ctrl.status->showItems;
    const int room = width - kBarAreaMargin;
    if (shown < 1 || shown >= ctrl.count)
        return;
    if (ctrl.paramSet->barSpacing != BarSpacing::Even) {
        SetBarCount(ctrl, shown + shown / 2);
    } else if (shown < room && WholePitch(ctrl) > 1) {
        // Aims at a pitch one pixel smaller: a room of 800 at pitch 5 gives 800 / 4 = 200 bars.
        // The check for a pitch above 1 prevents a division by zero, and adding 10 ensures
        // progress if the result is no larger than before.
        const int count = room / (WholePitch(ctrl) - 1);
        SetBarCount(ctrl, std::min(count > shown ? count : shown + 10, ctrl.count));
    }
}

void ZoomViewIn(VQPRICE_KCHARTCTRL& ctrl, int width)
{
    const int shown = ctrl.status->showItems;
    if (ctrl.count < 1 || shown < kFewestBars)
        return;
    // Even spacing widens the pitch by one pixel, down to 5 bars at the least. Otherwise the count
    // is halved, rounding up: 11 becomes 6, but 10 would become 5 and is left alone.
    if (ctrl.paramSet->barSpacing == BarSpacing::Even)
        SetBarCount(ctrl, std::max((width - kBarAreaMargin) / (WholePitch(ctrl) + 1), kFewestBars - 1));
    else if (shown - shown / 2 >= kFewestBars)
        SetBarCount(ctrl, shown - shown / 2);
}

}  // namespace tt::chartkernel
