#include "base/Format.h"
#include "base/Log.h"
#include "base/SharedLibrary.h"
#include "base/Text.h"
#include "trading/baskets/basketstore/imports/SheetWriter.h"

namespace tt::baskets {
namespace {

/// The spreadsheet library's entries, or why it could not be opened.
struct SheetLibrary {
    SharedLibrary library;
    sheets::ReadSheetEntry* read = nullptr;
    sheets::WriteSheetEntry* write = nullptr;
};

Result<SheetLibrary> LoadSheetLibrary()
{
    auto library = SharedLibrary::Load(ProgramFolder() / TT_SHEETS_LIBRARY);
    if (!library)
        return Failure{Format("无法载入表格模块: %s", library.Reason())};
    SheetLibrary opened{*library, library->Find<sheets::ReadSheetEntry>(sheets::kReadSheetEntry),
                        library->Find<sheets::WriteSheetEntry>(sheets::kWriteSheetEntry)};
    if (!opened.read || !opened.write)
        return Failure{"表格模块缺少入口"};
    return opened;
}

/// Opened once, at the first spreadsheet, and kept: its libraries would only be loaded again.
const Result<SheetLibrary>& Sheets()
{
    static const auto* library = new Result<SheetLibrary>([] {
        auto loaded = LoadSheetLibrary();
        if (!loaded)
            LogError("%s", loaded.Reason());
        return loaded;
    }());
    return *library;
}

}  // namespace

Result<SheetCells> ReadSheetFile(const Path& path, std::size_t mostRows, std::size_t mostColumns)
{
    const auto& library = Sheets();
    if (!library)
        return Failure{library.Reason()};
    return library->read(path, mostRows, mostColumns);
}

Status WriteSheetFile(const Path& path, const SheetCells& cells)
{
    const auto& library = Sheets();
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
        for (const std::string_view cell : Split(line, std::string_view(&columnSeparator, 1), EmptyPieces::Keep))
            row.emplace_back(cell);
    }
    return cells;
}

Path SpreadsheetPath(Path chosen)
{
    const std::string name = PathText(chosen.filename());
    if (EndsWithNoCase(name, ".xlsx"))
        return chosen;
    return chosen.replace_extension(".xlsx");
}

}  // namespace tt::baskets
