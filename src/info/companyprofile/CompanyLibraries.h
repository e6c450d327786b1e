#pragma once

// The company libraries as the pages and the shareholder search read them: they stand in for a company's own files of
// its holders and reports until those are fetched, so that what the history download brought is searched too.

#include "frameworkapi/quoteengine/BaseData.h"
#include "info/companyprofile/api/CompanyLibraries.h"

#include <vector>

namespace tt::profile {

/// The largest holders of a library's text, of all shares, in the text's order; lines that are not a holding's are
/// passed over.
std::vector<BaseData_10Holder> ParseHolderLibrary(std::string_view text);
/// The reports of a library's text, oldest first, each with its date and its total capital.
std::vector<BaseData_BB> ParseReportLibrary(std::string_view text);
/// The distributions of a library's text, oldest first: their days, plans and the capital after them.
std::vector<BaseData_FP> ParseChangeLibrary(std::string_view text);
/// The text of a company's library when it is here; empty for a code that cannot name a file.
std::string ReadCompanyLibrary(CompanyLibrary library, std::string_view companyCode);

/// A security's largest holders and its reports: those of the quote service, else its company's library.
std::vector<BaseData_10Holder> HoldersOf(std::string_view code, std::string_view market, int most);
std::vector<BaseData_BB> ReportsOf(std::string_view code, std::string_view market, int most);
std::vector<BaseData_FP> DividendsOf(std::string_view code, std::string_view market, int most);

}  // namespace tt::profile
