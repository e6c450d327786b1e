#pragma once

#include "base/Export.h"

#include <QPoint>
#include <functional>
#include <optional>

class QWidget;

namespace tt::platform {

/// How a window's place is read from the window system, and how Qt is told it again. X's server by default; a test
/// puts its own model of a window manager in their place.
struct ScreenPlaces {
    std::function<std::optional<QPoint>(const QWidget&)> read;
    std::function<void(const QWidget&, QPoint)> tell;
};
TT_API ScreenPlaces& WindowSystemPlaces();

/// After the window system has moved a window of the desktop's, checks the place Qt was told against the one the
/// window system has, and tells Qt that one where they differ.
void ConfirmPlace(QWidget& window);

}  // namespace tt::platform
