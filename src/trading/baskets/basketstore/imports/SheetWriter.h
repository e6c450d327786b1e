#pragma once

// Spreadsheet files: the cells of the first sheet as texts, read and written by the spreadsheet libraries.

#include "base/Paths.h"
#include "base/Result.h"

#include <string>
#include <vector>

namespace tt::baskets {

/// Rows of cell texts, in GBK.
using SheetCells = std::vector<std::vector<std::string>>;

/// Reads the first sheet of an .xlsx or .xls file; the first `mostRows` rows and `mostColumns` columns.
Result<SheetCells> ReadSheetFile(const Path& path, std::size_t mostRows = 2000, std::size_t mostColumns = 4);
/// Writes an .xlsx file, numbers as numbers.
Status WriteSheetFile(const Path& path, const SheetCells& cells);

/// Rows and cells of a text such as the basket lists give.
SheetCells SplitCells(std::string_view text, char columnSeparator, char rowSeparator);
/// A chosen file name that ends in neither .xls nor .xlsx gets .xlsx, which is what is written.
Path SpreadsheetPath(Path chosen);

}  // namespace tt::baskets
