#pragma once

// The entry points of the spreadsheet library, which its users open when they first read or write a spreadsheet.

#include "base/Paths.h"
#include "base/Result.h"
#include "base/SharedLibrary.h"

#include <string>
#include <vector>

namespace tt::sheets {

/// Rows of cell texts, in GBK.
using SheetCells = std::vector<std::vector<std::string>>;

/// Reads the first sheet of an .xlsx or .xls file; the first `mostRows` rows and `mostColumns` columns.
using ReadSheetEntry = Result<SheetCells>(const Path& path, std::size_t mostRows, std::size_t mostColumns);
/// Writes an .xlsx file, numbers as numbers.
using WriteSheetEntry = Status(const Path& path, const SheetCells& cells);

inline constexpr LibraryEntry<ReadSheetEntry> kReadSheetEntry{"ReadSheetFile"};
inline constexpr LibraryEntry<WriteSheetEntry> kWriteSheetEntry{"WriteSheetFile"};

/// The library's entries.
struct SheetLibrary {
    ReadSheetEntry* read = nullptr;
    WriteSheetEntry* write = nullptr;
};

/// The library `fileName` of the program's folder, loaded at the first call and kept, or why it could not be: it would
/// only fail again.
inline const Result<SheetLibrary>& LoadSheetLibrary(std::string_view fileName)
{
    static const auto* library =
        new Result<SheetLibrary>(LoadProgramLibrary(fileName, "表格模块", [](EntryFinder& find) {
            return SheetLibrary{find(kReadSheetEntry), find(kWriteSheetEntry)};
        }));
    return *library;
}

}  // namespace tt::sheets
