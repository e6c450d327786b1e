// The spreadsheet library: what it reads of a sheet that another program wrote.

#include "trading/baskets/sheetfiles/api/SheetFiles.h"
#include "support/trading/Workbooks.h"

#include <gtest/gtest.h>

namespace tt::sheets {
namespace {

TEST(BasketImport, NumberCellsReadAsTheSheetShowsThem)
{
    // Stored value -> shown text; whole numbers of up to 15 digits are taken as stored.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"0", "0"},
        {"-12", "-12"},
        {"1000", "1000"},
        {"123456789012345", "123456789012345"},
        {"1234567890123456", "1.23456789012346e+15"},
        {"2.50", "2.5"},
        {"1e3", "1000"},
    };
    std::vector<std::vector<std::string>> rows;
    for (const auto& [stored, shown] : cases)
        rows.push_back({stored});
    // The library as its users open it, from beside the program.
    const auto& library = LoadSheetLibrary(TT_SHEETS_LIBRARY);
    ASSERT_TRUE(library) << library.Reason();
    const auto read = library->read(test::WriteWorkbook(DataRoot() / "numbers.xlsx", rows), 2000, 4);
    ASSERT_TRUE(read) << read.Reason();
    ASSERT_EQ(read->size(), cases.size());
    for (std::size_t n = 0; n < cases.size(); ++n)
        EXPECT_EQ((*read)[n], std::vector<std::string>{cases[n].second}) << cases[n].first;
}

}  // namespace

}  // namespace tt::sheets
