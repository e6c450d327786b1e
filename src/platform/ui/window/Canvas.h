#pragma once

#include "platform/ui/window/Window.h"

class QPainter;

namespace tt::platform {

/// The widget of a window that draws itself. It only copies the window's pixels to the screen: into its top-level
/// window's backing store, which holds them from then on, or onto a picture of the widget.
class Canvas : public QWidget {
public:
    Canvas();

    /// Gives the window its pixels and shows them from now on.
    void Serve(Window& window);

    /// Draws what the backing store shows of the widget, black where there is none.
    void DrawFromStore(QPainter& painter, const QRegion& region) const;

protected:
    bool event(QEvent* event) override;
    /// The window draws its own look of the focus.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    /// Whether a painter draws into the backing store, rather than onto a picture of the widget.
    bool IsBackingStore(const QPainter& painter) const;
};

}  // namespace tt::platform
