#pragma once

// What the controls that wrap Qt widgets share.

#include "platform/ui/QtBridge.h"

#include <QWidget>

namespace tt::platform {

/// Makes `widget` the body of a control.
inline bool AttachControl(CWnd& control, QWidget* widget, CWnd* parent, int id)
{
    return AttachWidget(control, widget, parent, {}, WS_CHILD | WS_VISIBLE, id);
}

/// The widget of a control; null when it has no window or another kind of widget.
template <class Widget>
Widget* Body(const CWnd* control)
{
    return qobject_cast<Widget*>(WidgetOf(control));
}

/// A slot that runs `action` for as long as the control's window lives.
template <class Action>
auto WhileAlive(const CWnd* control, Action action)
{
    return [window = control->GetSafeHwnd(), action] {
        if (!IsWindow(window))
            return;
        const DispatchScope scope;
        action();
    };
}

/// Calls a copy of a handler, if it is set: the handler may destroy the control that holds it.
template <class Handler, class... Arguments>
void Notify(Handler handler, const Arguments&... arguments)
{
    if (handler)
        handler(arguments...);
}

/// The colour behind ordinary controls in this window.
COLORREF DialogBackground(const CWnd& window);

/// Keeps a control dark on light, whatever the look of the frame around it.
void UseLightPalette(CWnd& control);

/// Creates a visible child window of any kind, unless it exists.
void CreateInside(CWnd& window, CWnd& parent);

}  // namespace tt::platform
