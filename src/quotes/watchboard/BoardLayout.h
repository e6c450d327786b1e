#pragma once

// Where a board puts its areas: the title at the top, the book at the bottom, the queues above the book, the figures
// under the title and the latest trades in what is left between them.

#include "frameworkapi/ui/Types.h"

namespace tt::quotes::watchboard {

struct BoardLayout {
    CRect title, figures, trades, queues, book;
    int levels = 0;           ///< of each side of the book
    bool beyondRows = false;  ///< the rows for what lies beyond the ten levels
};

/// The areas of a board of that client size and line height, for a book of 5 or 10 levels. A board too low for its
/// book shows whole rows: first without the rows beyond the ten levels, then with fewer levels.
BoardLayout PlaceBoardAreas(const CRect& client, int lineHeight, int depth, bool withFigures);

}  // namespace tt::quotes::watchboard
