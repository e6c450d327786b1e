#pragma once

// Spreadsheets written by the spreadsheet writer itself, as another program would write them, for the tests that read
// them back.

#include "base/Paths.h"
#include "base/Text.h"

#include <string>
#include <vector>
#include <xlsxwriter.h>

namespace tt::test {

/// An .xlsx file of one sheet: a cell that reads as a number is written as one, an empty one is left out.
inline Path WriteWorkbook(const Path& path, const std::vector<std::vector<std::string>>& rows)
{
    lxw_workbook* workbook = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const std::string& cell = rows[r][c];
            if (const auto number = ParseDouble(cell); number && !cell.empty())
                worksheet_write_number(sheet, r, c, *number, nullptr);
            else if (!cell.empty())
                worksheet_write_string(sheet, r, c, ToUtf8(cell).c_str(), nullptr);
        }
    workbook_close(workbook);
    return path;
}

}  // namespace tt::test
