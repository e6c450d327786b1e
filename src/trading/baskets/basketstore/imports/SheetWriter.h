#pragma once

// Spreadsheet files: the cells of the first sheet as texts, read and written by the spreadsheet library, which is
// opened at the first of them.

#include "trading/baskets/sheetfiles/api/SheetFiles.h"

namespace tt::baskets {

using sheets::SheetCells;

/// Reads the first sheet of an .xlsx or .xls file; the first `mostRows` rows and `mostColumns` columns.
Result<SheetCells> ReadSheetFile(const Path& path, std::size_t mostRows = 2000, std::size_t mostColumns = 4);
/// Writes an .xlsx file, numbers as numbers.
Status WriteSheetFile(const Path& path, const SheetCells& cells);

/// Rows and cells of a text such as the basket lists give.
SheetCells SplitCells(std::string_view text, char columnSeparator, char rowSeparator);
/// A chosen file name without .xlsx gets .xlsx, which is what is written, in place of all from its first dot.
Path SpreadsheetPath(Path chosen);

}  // namespace tt::baskets
