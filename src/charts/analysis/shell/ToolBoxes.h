#pragma once

// The module's pages in the archives view: the class tree, and the fields that can be dragged into lists and charts.

namespace tt::charts {

/// The page of the quote fields.
inline constexpr int kFieldPageId = 1020;

/// Adds the pages, with the chart kernel's, and fills them for the current user.
void LoadToolBoxes();
/// Does so at once if the archives view is shown, else once the windows that the user sees have been drawn.
void LoadToolBoxesWhenDrawn();
/// Fills the pages of fields again, if they exist.
void RefillFieldToolBoxes();

}  // namespace tt::charts
