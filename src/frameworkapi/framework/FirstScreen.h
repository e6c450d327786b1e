// Work of the user's documents that waits until their first screen has been drawn.
#pragma once

#include "base/Export.h"

#include <functional>

namespace tt {

/// Runs work of the user's documents that their first screen does not show once the main window has drawn that
/// screen, one step a turn of the event loop, in the order asked. Whatever still waits runs at once before the user's
/// first key, click or menu reaches a window, and before the documents close; a window that is never drawn lets the
/// steps go half a second after the first was asked. On the window thread only.
TT_API void AfterFirstScreen(std::function<void()> step);
/// Runs, now, the steps that still wait, as the documents close: those asked for later wait for the first screen of
/// the next user's documents.
TT_API void FinishFirstScreenSteps();

}  // namespace tt
