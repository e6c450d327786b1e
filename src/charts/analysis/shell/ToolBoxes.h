#pragma once

// The module's pages in the archives view: the class tree, and the fields that can be dragged into lists and charts.

namespace tt::charts {

/// Adds the pages, with the chart kernel's, and fills them for the current user.
void LoadToolBoxes();
/// Fills the pages of fields again, if they exist.
void RefillFieldToolBoxes();

}  // namespace tt::charts
