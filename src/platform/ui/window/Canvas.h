#pragma once

#include "platform/ui/window/Window.h"

namespace tt::platform {

/// The widget of a window that draws itself. It only copies the window's pixels to the screen.
class Canvas : public QWidget {
public:
    Canvas();

    /// Gives the window its pixels and shows them from now on.
    void Serve(Window& window);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tt::platform
