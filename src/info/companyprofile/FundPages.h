#pragma once

// The pages of a fund: its summary, its profile and the company that manages it.

#include "info/companyprofile/Pages.h"
#include "info/companyprofile/Templates.h"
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

/// What the fund summary shows beside the fund's files.
struct FundSummaryParts {
    std::span<const InfoLine> items;         ///< of the texts' chosen source
    std::span<const BaseData_FP> dividends;  ///< oldest first
    PageColors colors;
    PageTemplates templates;
};

/// The fund, its newest net value, its information items and its distributions, from the summary's templates; the
/// holdings of its newest report are listed under the page.
std::string FundSummaryPage(const ShownSecurity& fund, const FundFigures& figures, const FundSummaryParts& parts = {});
std::string FundProfilePage(const ShownSecurity& fund, const FundFigures& figures);
/// A fund company with the funds that it manages.
std::string FundCompanyPage(const FundFigures& figures, const FundCompanyRecord& company);

}  // namespace tt::profile
