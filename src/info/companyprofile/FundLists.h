#pragma once

// What the section lists show of a fund: its reports one a line, every fund's report at a date, the profiles, the
// fund companies and the holdings of a category of its portfolio; with the columns of each.

#include "frameworkapi/controls/ListColumn.h"
#include "info/companyprofile/FundPages.h"

#include <span>
#include <string>
#include <vector>

namespace tt::profile {

/// A holding of a fund's portfolio with its change since the same holding at the report before.
struct PortfolioLine {
    FundPortfolioRecord record;
    double shareChange = 0, valueChange = 0;
    std::string note;  ///< as `ChangeNote` says it
};

/// The report dates of a category of the portfolio, newest first.
std::vector<int> PortfolioDates(std::span<const FundPortfolioRecord> portfolio, int part);
/// The holdings of a category at `date`: the eleventh by code, the others the largest value first.
std::vector<PortfolioLine> PortfolioAt(std::span<const FundPortfolioRecord> portfolio, int part, int date);

/// The month of the reports of each period of the report type menu: all (0), the annual reports, the third
/// quarter's, the half year's, the first quarter's.
inline constexpr int kPeriodMonths[] = {0, 12, 9, 6, 3};
/// The fund's reports of one period (a place of `kPeriodMonths`; any other takes all), newest first.
std::vector<FundRowRecord> FundPeriods(std::span<const FundValueRecord> values, const ShownSecurity& fund, int period);
/// The fund's net value and shares at each of its reports, as its file has them, newest first, each with its unit
/// value.
std::vector<FundValueRecord> FundShareRecords(std::span<const FundValueRecord> values);
/// The report dates of every fund's table that the filter lets through, newest first.
std::vector<int> FundTableDates(const FundFigures& figures, const FundFilter& filter);
/// The funds' reports at a date that the filter lets through, in the table's order.
std::vector<FundRowRecord> FundsOfDate(const FundFigures& figures, int date, const FundFilter& filter);
/// The profiles that the filter lets through, in the file's order.
std::vector<FundProfileRecord> FundProfilesOf(const FundFigures& figures, const FundFilter& filter);

/// The columns of a fund's reports (kinds 1400 to 1499: net values and shares, then stock investment) and of every
/// fund's (1600 to 1649, in the same two kinds).
std::vector<ListColumn<FundRowRecord>> FundRowColumns(int kind);
std::vector<ListColumn<FundProfileRecord>> FundProfileColumns();
std::vector<ListColumn<FundValueRecord>> FundShareColumns();
std::vector<ListColumn<FundCompanyRecord>> FundCompanyColumns();
std::vector<ListColumn<PortfolioLine>> PortfolioColumns();

}  // namespace tt::profile
