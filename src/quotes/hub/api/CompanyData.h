#pragma once

// Reports, dividends and other figures of companies and funds. Lists are ordered oldest first.

#include "frameworkapi/quoteengine/BaseData.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "quotes/hub/api/DataCommands.h"

#include <array>
#include <vector>

namespace tt::quotes {

/// The dates of the six report slots of a market's summaries; 0 where there is none.
inline constexpr DataCommand<std::array<std::int32_t, 6>(MarketText)> GetBaseDataDates{DATA_GET_BASE_DATA_DATE};
/// The company's reports: at most `maximum`, and never more than 360.
inline constexpr DataCommand<std::vector<BaseData_BB>(Code, MarketText, int maximum)> ReadBaseReports{
    DATA_READ_BASE_REPORTS};
/// At most `maximum` of the security's dividends and share issues.
inline constexpr DataCommand<std::vector<BaseData_FP>(Code, MarketText, int maximum)> ReadDividends{
    DATA_READ_DIVIDENDS};
/// The dividends and share issues of a whole market.
inline constexpr DataCommand<std::vector<BaseData_FP>(int market)> GetDividendTable{DATA_GET_DIVIDEND_TABLE};
/// A fund's net values.
inline constexpr DataCommand<std::vector<BaseData_JJJZ>(Code, MarketText)> ReadFundValues{DATA_READ_FUND_VALUES};
/// The former names of a market's securities.
inline constexpr DataCommand<std::vector<BaseData_MCBG>(int market)> GetFormerNames{DATA_GET_REPORT_TABLE};

/// The reports by company code.
inline constexpr DataCommand<std::vector<BaseData_BB>(std::string_view company, int maximum)> ReadCompanyReports{
    DATA_READ_BASE_REPORTS_BY_COMPANY};
/// At most `maximum` records of the largest holders.
inline constexpr DataCommand<std::vector<BaseData_10Holder>(Code, MarketText, int maximum)> ReadTop10Holders{
    DATA_READ_TOP10_HOLDERS};
/// The names, below the base-data folder, under which a server offers a company's tables.
struct CompanyFileNames {
    std::string reports, holders;
    std::string dividends;  ///< the security's own, not the company's
};
inline constexpr DataCommand<CompanyFileNames(Code, MarketText)> GetCompanyFileNames{DATA_GET_COMPANY_FILE_NAMES};
/// The code that the securities of one company share.
inline constexpr DataCommand<std::string(Code, MarketText)> GetCompanyCode{DATA_GET_COMPANY_CODE};
/// The profile of a security's company.
inline constexpr DataCommand<std::optional<BaseData_Company>(Code, MarketText)> GetCompany{DATA_GET_COMPANY};
/// The same by company code.
inline constexpr DataCommand<std::optional<BaseData_Company>(std::string_view company)> GetCompanyByCode{
    DATA_GET_COMPANY_BY_CODE};
/// The events in a company's history.
inline constexpr DataCommand<std::vector<BaseData_CompanyHistory>(std::string_view company)> ReadCompanyHistory{
    DATA_READ_COMPANY_HISTORY};

/// The items of a `BaseLibrary`.
inline constexpr DataCommand<std::vector<BaseDataFieldDefine>(int library)> GetBaseFieldDefines{
    DATA_GET_BASE_FIELD_DEFS};
/// Their groups.
inline constexpr DataCommand<std::vector<BaseDataGradeDefine>(int library)> GetBaseGradeDefines{
    DATA_GET_BASE_GRADE_DEFS};
/// A record whose items can be asked for by number.
using BaseItemSource = std::variant<const stock_hq*, const BaseData_HZ*, const BaseData_BB*>;
/// An item as text; `shortForm` gives a report's date as year and month.
inline constexpr DataCommand<std::string(const BaseItemSource&, int item, bool shortForm)> GetBaseItem{
    DATA_GET_BASE_ITEM};

/// The files of a market's base data.
enum class BaseDataKind : int { Summaries, Dividends, FundValues, Warrants, FormerNames, InstitutionReports };
/// Takes up a file that has been fetched anew.
inline constexpr DataCommand<void(int market, BaseDataKind)> LoadBaseData{DATA_LOAD_BASE_DATA};

}  // namespace tt::quotes
