// Loops that wait for the user inside a call: tracking, dragging and modal windows.

#include "platform/ui/UserScript.h"
#include "platform/ui/window/Input.h"

#include <QApplication>
#include <QScopedValueRollback>

namespace tt {

using namespace platform;

namespace {

/// The name of what is dragged, beside the pointer.
class DragLabel : public CWnd {
public:
    explicit DragLabel(std::string_view text) : m_text(text) {}

    void Follow(CPoint pointer)
    {
        if (m_text.empty())
            return;
        if (!GetSafeHwnd())
            Create(nullptr, {}, WS_POPUP | WS_NOACTIVATE | WS_BORDER);
        // The label starts 16 pixels right of and below the pointer, so the spot pointed at stays
        // uncovered.
        MoveWindow(CRect::At(pointer + CPoint{16, 16}, {CFont().TextWidth(m_text) + 12, 20}));
        ShowWindow();
    }

    void OnPaint(CDC& dc) override
    {
        dc.FillSolidRect(GetClientRect(), COLOR_HIGHLIGHT);
        dc.DrawText(m_text, GetClientRect(), DT_CELL_CENTER, COLOR_HIGHLIGHTTEXT);
    }

private:
    std::string m_text;
};

Qt::CursorShape CursorFor(DropEffect effect)
{
    if (effect == DropEffect::None)
        return Qt::ForbiddenCursor;
    return effect == DropEffect::Add ? Qt::DragCopyCursor : Qt::DragMoveCursor;
}

CRect KeptInside(const CRect& rect, const CRect& bounds)
{
    if (bounds.IsRectEmpty())
        return rect;
    // With bounds from 0 to 100 and a width of 30, a left edge of 90 becomes 70 and one of -5
    // becomes 0. A rectangle larger than the bounds is aligned to their top left; empty bounds set
    // no limit.
    return CRect::At({std::max(bounds.left, std::min(rect.left, bounds.right - rect.Width())),
                      std::max(bounds.top, std::min(rect.top, bounds.bottom - rect.Height()))},
                     rect.Size());
}

}  // namespace

bool platform::DeliverToTracker(MSG message)
{
    Tracker* tracker = input.tracker;
    // Returning false lets the message take its ordinary way, also in the moment between the end
    // of tracking and the return of its loop.
    if (!tracker || tracker->finished || tracker->window != input.capture)
        return false;
    message.hwnd = tracker->window;
    if (!tracker->step(message))
        tracker->finished = true;
    return true;
}

// Returns true only if the step ended the tracking and the window still exists. Loss of the
// capture, or a script with nothing left to play, gives false.
bool CWnd::TrackInput(const std::function<bool(const MSG&)>& step)
{
    if (!m_hWnd)
        return false;
    const DispatchScope scope;
    Tracker tracker{m_hWnd, step};
    // Puts back the tracker of an outer loop, if there is one. Declared after the tracker, it does
    // so before the object pointed at goes.
    const QScopedValueRollback guard(input.tracker, &tracker);
    HideToolTip();
    SetCapture();
    const auto over = [&] { return tracker.finished || input.capture != tracker.window; };
    if (const UserScript* script = ActiveUserScript()) {
        while (!over() && script->playNext())
            PumpMessages();
    } else {
        RunLoopUntil(over);
    }
    if (input.capture == tracker.window)
        ReleaseCapture();
    return tracker.finished && IsWindow(tracker.window);
}

bool CWnd::TrackDrag(const std::function<void(CPoint)>& moved)
{
    bool released = false;
    const bool finished = TrackInput([&](const MSG& message) {
        // A move without the button means that it went up where we could not see it.
        released =
            message.message == WM_LBUTTONUP || (message.message == WM_MOUSEMOVE && !(message.wParam & MK_LBUTTON));
        if (message.message == WM_MOUSEMOVE && !released)
            moved(message.Point());
        // Escape and the right button also end the tracking, but leave `released` false, so the
        // caller sees a cancelled drag.
        return !released && !message.IsKeyDown(VK_ESCAPE) && message.message != WM_RBUTTONDOWN;
    });
    return finished && released;
}

void CWnd::TrackMoveWindow(const CRect& bounds)
{
    const DispatchScope scope;
    const HWND handle = m_hWnd;
    const CRect start = GetRectInParent();
    const CPoint grip = input.pointer;
    // Each place is worked out from the starting rectangle, not the last one, so time spent
    // against the bounds adds no drift: gripped at 200 and now at 250, a left edge of 30 goes to
    // 80 before the limit.
    const bool dropped = TrackDrag([&](CPoint) { MoveWindow(KeptInside(start.Moved(input.pointer - grip), bounds)); });
    if (!IsWindow(handle))
        return;
    if (dropped)
        OnTrackWindowMove();
    else
        MoveWindow(start);
}

DropEffect CWnd::DragDropEnter(UINT kind, std::string_view text, std::any payload)
{
    const DispatchScope scope;
    const DragData data{kind, m_hWnd, std::string(text), std::move(payload)};
    DragLabel label(text);
    WndRef<CWnd> target;
    DropEffect effect = DropEffect::None;
    const auto follow = [&](CPoint) {
        target = WindowFromPoint(input.pointer);
        effect = target ? target->OnDragDropOver(data, target->ScreenToClient(input.pointer)) : DropEffect::None;
        QApplication::changeOverrideCursor(CursorFor(effect));
        label.Follow(input.pointer);
    };

    QApplication::setOverrideCursor(CursorFor(effect));
    // Finds a target before the first move, so that a release without movement has an answer too.
    // The override cursor must be set by now, as follow just changes it.
    follow({});
    // The first call of follow may have destroyed the source. The release does not call follow, so
    // the target and effect of the last move count.
    const bool dropped = IsWindow(data.source) && TrackDrag(follow);
    QApplication::restoreOverrideCursor();
    label.DestroyWindow();
    if (!dropped || !target || effect == DropEffect::None)
        return DropEffect::None;
    target->OnDragDrop(data, target->ScreenToClient(input.pointer));
    return effect;
}

int CWnd::RunModal()
{
    Window* window = FindWindow(m_hWnd);
    if (!window || window->modal)
        return IDCANCEL;
    // If the window is destroyed in the loop, this scope keeps its Window record alive, so
    // `window` can still be read below; its object is null by then.
    const DispatchScope scope;
    const WndRef<CWnd> focus = GetFocus();
    ReleaseCapture();
    window->modal = true;
    // The window may have ended the loop already, in OnCreate.
    if (!window->modalResult) {
        // Qt applies a change of modality only when a window is shown, so it has to be hidden
        // first.
        window->widget->hide();
        window->widget->setWindowModality(Qt::ApplicationModal);
        ShowWindow();
        if (const UserScript* script = ActiveUserScript(); script && window->object)
            script->actInModal(*this);
        else
            RunLoopUntil([&] { return window->modalResult || !window->object || !(window->style & WS_VISIBLE); });
    }
    window->modal = false;
    if (window->object) {
        ShowWindow(false);
        window->widget->setWindowModality(Qt::NonModal);
    }
    if (focus)
        focus->SetFocus();
    // The result is taken out, or the next RunModal would end at once with the old one.
    return std::exchange(window->modalResult, {}).value_or(IDCANCEL);
}

void CWnd::EndModal(int result)
{
    // Just records the result: the loop returns when it next checks its condition, and RunModal
    // then hides the window.
    if (Window* window = FindWindow(m_hWnd))
        window->modalResult = result;
}

}  // namespace tt
