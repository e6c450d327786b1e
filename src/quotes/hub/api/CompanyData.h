#pragma once

// Reports, dividends and other figures of companies and funds. Lists are ordered oldest first.

#include "frameworkapi/quoteengine/BaseData.h"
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

}  // namespace tt::quotes
