/*
 * Shrinks and shifts a window so that its window-manager frame lies on the screen too. An event
 * filter waits on the window until an event finds a frame that is not null, applies FitInside
 * unless the window is maximised or full screen, and then removes itself.
 */
#include "platform/framework/ScreenFit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tt::platform {

QRect FitInside(const QRect& inside, const QMargins& frame, const QRect& room)
{
    QRect framed = inside.marginsAdded(frame);
    framed.setSize(framed.size().boundedTo(room.size()));
    // The size is bounded first because std::clamp needs its lower limit not to exceed the upper.
    // QRect::right() is left + width - 1, hence the + 1: in a room from 0 to 1919, a frame 800
    // wide at 1500 moves to 1920 - 800 = 1120.
    framed.moveTo(std::clamp(framed.left(), room.left(), room.right() + 1 - framed.width()),
                  std::clamp(framed.top(), room.top(), room.bottom() + 1 - framed.height()));
    return framed.marginsRemoved(frame);
}

QMargins FrameOf(const QWidget& window)
{
    const QRect inside = window.geometry(), framed = window.frameGeometry();
    return {inside.left() - framed.left(), inside.top() - framed.top(), framed.right() - inside.right(),
            framed.bottom() - inside.bottom()};
}

namespace {

/// The frame is known only after the window manager has taken the window, which Qt learns as a move or a resize.
class FitWhenFramed : public QObject {
public:
    explicit FitWhenFramed(QWidget& window) : QObject(&window), m_window(window) { window.installEventFilter(this); }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        const auto type = event->type();
        if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) && m_window.isVisible())
            Fit();
        return false;
    }

private:
    void Fit()
    {
        const QRect inside = m_window.geometry();
        const QMargins frame = FrameOf(m_window);
        if (frame.isNull())
            return;
        if (!(m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            const QRect fitted = FitInside(inside, frame, m_window.screen()->availableGeometry());
            if (fitted != inside)
                m_window.setGeometry(fitted);
        }
        // Deleted later, since this runs inside the object's own eventFilter.
        deleteLater();
        m_window.removeEventFilter(this);
    }

    QWidget& m_window;
};

}  // namespace

void FitOnScreenWhenFramed(QWidget& window)
{
    new FitWhenFramed(window);
}

}  // namespace tt::platform
