/*
 * Passes sheet reading and writing on to the spreadsheet library, and prepares cells and file
 * names for it. A library that cannot be loaded comes back as a Failure with its reason.
 */
#include "base/Format.h"
#include "base/Text.h"
#include "trading/baskets/basketstore/imports/SheetWriter.h"

namespace tt::baskets {

Result<SheetCells> ReadSheetFile(const Path& path, std::size_t mostRows, std::size_t mostColumns)
{
    const auto& library = sheets::LoadSheetLibrary(TT_SHEETS_LIBRARY);
    if (!library)
        return Failure{library.Reason()};
    return library->read(path, mostRows, mostColumns);
}

Status WriteSheetFile(const Path& path, const SheetCells& cells)
{
    const auto& library = sheets::LoadSheetLibrary(TT_SHEETS_LIBRARY);
    if (!library)
        return Failure{library.Reason()};
    return library->write(path, cells);
}

SheetCells SplitCells(std::string_view text, char columnSeparator, char rowSeparator)
{
    SheetCells cells;
    for (const std::string_view line : Split(text, std::string_view(&rowSeparator, 1))) {
        if (line.empty())
            continue;
        auto& row = cells.emplace_back();
        // Empty cells are kept so that columns hold their places: "600000,,100" gives three cells
        // with 100 still third. Empty lines, in contrast, give no row.
        for (const std::string_view cell : Split(line, std::string_view(&columnSeparator, 1), EmptyPieces::Keep))
            row.emplace_back(cell);
    }
    return cells;
}

Path SpreadsheetPath(Path chosen)
{
    const std::string name = PathText(chosen.filename());
    if (ToLower(name).find(".xlsx") != std::string::npos)
        return chosen;
    // Everything from the first dot is taken for the name's extension.
    return chosen.replace_filename(PathFromText(name.substr(0, name.find('.')) + ".xlsx"));
}

}  // namespace tt::baskets
