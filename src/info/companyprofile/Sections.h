#pragma once

// The sections of the browser's tree: what a page shows, and where it stands in the tree.

#include "info/companyprofile/api/FundFiles.h"

#include <span>
#include <string_view>
#include <vector>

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

/// The item that a table's column names, as the quote field catalogue numbers it. The default tables name the
/// quote's price to book ratio 88, its number in the figure window; the catalogue has it as 531, worked out from the
/// last price and the summary's net assets per share.
constexpr int CatalogueItem(int item)
{
    constexpr int kQuotePriceBook = 88, kPriceBook = 531;
    return item == kQuotePriceBook ? kPriceBook : item;
}

/// Section numbers that the pages know.
namespace SectionNo {
enum : int {
    Text = 100,
    FirstKindList = 150,         ///< + the place of a source of the installation
    FirstServiceKindList = 160,  ///< + the place of a kind of the information service
    EndKindLists = 200,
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
    CompanyDocuments = 450,
    FirstHistory = 500,
    FirstCrossSection = 600,
    FirstFund = 1000,
    FundSummary = 1301,
    FundDividends = 1310,
    FundProfile = 1320,
    FundShares = 1330,
    FundValues = 1401,
    FundInvestment = 1402,
    FirstFundCategory = 1501,
    EndFundCategories = 1600,
    FundTableValues = 1601,
    FundTableStocks = 1602,
    FundProfiles = 1650,
    FundCompanies = 1700,
    FirstHongKong = 2000,
    HongKongText = 2100,
    HongKongPages = 2101,
    HongKongOther = 2102,
};
}

/// The fund categories that "Funddef.rep" may name; what lies beyond is not read.
inline constexpr std::size_t kMostFundCategories = 99;

/// The sections of a stock, in tree order.
std::span<const Section> StockSections();
/// The sections of a fund, in tree order: the rows of the portfolio's categories are those of `categories` when it
/// has any, else the built-in ones. The names of those rows are views of the records, which must outlive the rows.
std::vector<Section> FundSections(std::span<const FundCategoryRecord> categories);
/// The sections of a Hong Kong company.
std::span<const Section> HongKongSections();
/// Whether the section belongs to the Hong Kong tree.
constexpr bool IsHongKongSection(int number)
{
    return number >= SectionNo::FirstHongKong;
}
/// Whether the section belongs to the fund tree.
constexpr bool IsFundSection(int number)
{
    return number >= SectionNo::FirstFund && number < 2 * SectionNo::FirstFund;
}
/// Whether the section lists all the items of one information kind of a stock.
constexpr bool IsKindListSection(int number)
{
    return number >= SectionNo::FirstKindList && number < SectionNo::EndKindLists;
}
/// The section of a number, or null.
const Section* FindSection(int number);

}  // namespace tt::profile
