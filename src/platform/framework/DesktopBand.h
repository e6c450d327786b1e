#pragma once

#include "base/Export.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace tt::platform {

/// The handle at the left end of a band, by which the user drags it out of the main window and about the desktop.
class TT_API BandGrip : public QWidget {
public:
    static constexpr int kWidth = 7;

    /// Told where the pointer is on the screen as it drags, and once more with `dropped` when the button is released.
    /// `offset` is where the grip was pressed, from the top left corner of the band that holds it.
    using Dragged = std::function<void(QPoint pointer, QPoint offset, bool dropped)>;

    explicit BandGrip(Dragged dragged);
    QSize sizeHint() const override { return {kWidth, 0}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Dragged m_dragged;
    std::optional<QPoint> m_pressed;  ///< on the screen
    QPoint m_offset;
    bool m_moved = false;
};

/// Asks the desktop to keep the top edge of the screen, as high as the window, for the window alone, so that other
/// windows are placed and maximised below it. Does nothing on a desktop without that hint.
void ReserveTopEdge(QWidget& window);

/// Marks a window that is not yet shown as a band of the desktop, which window managers keep undecorated on every
/// workspace.
void MarkAsDesktopBand(QWidget& window);

}  // namespace tt::platform
