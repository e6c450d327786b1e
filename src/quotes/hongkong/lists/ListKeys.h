#pragma once

// The keys with which the module's quote lists move through their rows, whichever window holds the focus.

#include "frameworkapi/ui/KeyTable.h"

namespace tt::quotes::hongkong {

/// Registers the keys of a tabbed quote list with their texts in the user's language: a line, a page and either end,
/// with Shift selecting on the way; `withEnter` adds Enter, which opens the row's security.
void RegisterQuoteListKeys(CWnd& window, bool withEnter);

}  // namespace tt::quotes::hongkong
