#pragma once

// The keys with which the module's quote lists move through their rows, whichever window holds the focus.

#include "frameworkapi/ui/KeyTable.h"

namespace tt::quotes::hongkong {

/// The rows for a tabbed quote list; `withEnter` adds Enter, which opens the row's security.
std::span<const KeyRow> QuoteListKeys(bool withEnter);

/// Registers them with their texts in the user's language.
void RegisterQuoteListKeys(CWnd& window, bool withEnter);

}  // namespace tt::quotes::hongkong
