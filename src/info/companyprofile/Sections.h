#pragma once

// The sections of the browser's tree: what a page shows, and where it stands in the tree.

#include <span>
#include <string_view>

namespace tt::profile {

/// How a section is shown.
enum class SectionKind { Text, Page, History, CrossSection };

/// One row of the section tree.
struct Section {
    std::string_view name;
    int number = 0;
    int level = 0;  ///< 0 a heading, 1 an item, 2 a sub-item
    SectionKind kind = SectionKind::Page;
    /// The items of a table's columns: below 500 of the quote, 2000 and above of a report.
    std::span<const int> columns = {};
    int lockedColumns = 0;  ///< of a table: kept in place when it scrolls sideways
};

/// The column that numbers the rows.
inline constexpr int kRowNumberColumn = 10;

/// Section numbers that the pages know.
namespace SectionNo {
enum : int {
    Text = 100,
    Summary = 301,
    TopHolders = 310,
    HoldingFunds = 320,
    Dividends = 330,
    Statements = 350,
    Income = 351,
    Balance = 352,
    CashFlow = 353,
    ShareCapital = 400,
    CompanyBrief = 410,
    FirstHistory = 500,
    FirstCrossSection = 600,
};
}

/// The sections of a stock, in tree order.
std::span<const Section> StockSections();
/// The section of a number, or null.
const Section* FindSection(int number);

}  // namespace tt::profile
