#pragma once

// The pages of a fund: its profile and company, its net values and shares by report, its stock investment and its
// portfolio by category.

#include "info/companyprofile/Pages.h"
#include "info/companyprofile/api/FundFiles.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tt::profile {

/// What a fund's pages are made of, read from the fund files when the fund or its files change.
struct FundFigures {
    std::optional<FundProfileRecord> profile;
    std::vector<FundCompanyRecord> companies;
    std::vector<FundProfileRecord> funds;  ///< every fund of the profile file
    std::vector<FundValueRecord> values;   ///< of the shown fund, in any order
    std::vector<FundPortfolioRecord> portfolio;
    std::vector<FundCategoryRecord> categories;
    std::vector<FundRowRecord> table;  ///< every fund's reports
};

/// The funds that the tables of every fund show: an empty text matches every fund.
struct FundFilter {
    std::string company;  ///< code of the fund company that manages it
    std::string custodian, type, style, feature;
    /// Of a system class: the name of the class and the trading codes of its members, which alone are shown.
    std::optional<std::string> systemClass;
    std::vector<std::string> members;

    bool IsEmpty() const
    {
        return company.empty() && custodian.empty() && type.empty() && style.empty() && feature.empty() && !systemClass;
    }
    bool Matches(const FundProfileRecord& fund) const;
};

/// The company that manages a fund, or null.
const FundCompanyRecord* CompanyOf(std::span<const FundCompanyRecord> companies, const FundProfileRecord& fund);

/// The fund and its newest net value; the holdings of its newest report are listed under the page.
std::string FundSummaryPage(const ShownSecurity& fund, const FundFigures& figures);
std::string FundProfilePage(const ShownSecurity& fund, const FundFigures& figures);
std::string FundValuesPage(const ShownSecurity& fund, const FundFigures& figures);
std::string FundInvestmentPage(const ShownSecurity& fund, const FundFigures& figures);
/// Every fund's net value and shares (`stocks` false), or its stock investment, at the newest report and the one
/// before.
std::string FundTablePage(const FundFigures& figures, bool stocks, std::string_view title,
                          const FundFilter& filter = {});
/// The profiles of every fund.
std::string FundProfilesPage(const FundFigures& figures, std::string_view title, const FundFilter& filter = {});
/// Every fund company with the funds that it manages.
std::string FundCompaniesPage(const FundFigures& figures);

}  // namespace tt::profile
