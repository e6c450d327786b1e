#pragma once

#include "base/Export.h"
#include "frameworkapi/ui/Messages.h"

#include <QKeyEvent>

#include <memory>

namespace tt::platform {

/// The VK_ code of the key in an event; 0 for a key that has none.
UINT KeyCodeOf(const QKeyEvent& event);
/// Qt's modifiers as `Modifier` flags, and back.
UINT FromQtModifiers(Qt::KeyboardModifiers modifiers);
TT_API Qt::KeyboardModifiers ToQtModifiers(UINT modifiers);
/// The event that a US keyboard gives for a key.
TT_API std::unique_ptr<QKeyEvent> MakeKeyEvent(QEvent::Type type, UINT key, UINT modifiers);
/// The event for typing a character; `character` holds one or two GBK bytes, the first one higher.
TT_API std::unique_ptr<QKeyEvent> MakeCharEvent(QEvent::Type type, UINT character);

}  // namespace tt::platform
