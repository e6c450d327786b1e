#pragma once

#include "base/Export.h"
#include "frameworkapi/quoteengine/BaseData.h"
#include "frameworkapi/quoteengine/Quote.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Quotes, company data and names, read from the quote data service. Without the service, or for an unknown
// instrument, the answers are empty. Safe on any thread.

namespace tt::quotes {
struct StatisticProgress;
struct VQINDEX_StatisticClass;
}  // namespace tt::quotes

namespace tt::formula {

/// The most reports, or dividends and share issues, that the service keeps of a company.
inline constexpr int kMaxCompanyRecords = 360;

/// The current quote of an instrument that is listed today.
TT_API std::optional<stock_hq> read_PriceData(std::string_view code, std::string_view market);
/// The market's trading date.
TT_API int get_PriceDataDate(std::string_view market);
/// The number of the instrument's ticks today.
TT_API int get_DynTickItems(std::string_view code, std::string_view market);

/// The company's reports, oldest first.
TT_API std::vector<BaseData_BB> read_BasedataBB(std::string_view code, std::string_view market,
                                                int maximum = kMaxCompanyRecords);
/// The company's dividends and share issues, oldest first.
TT_API std::vector<BaseData_FP> read_AssignTable(std::string_view code, std::string_view market,
                                                 int maximum = kMaxCompanyRecords);
/// Item 500 to 699 of a company's summary; 0 for any other.
TT_API double get_BasedataHZValue(const BaseData_HZ& summary, int item);

/// The code record of an instrument that is or was listed.
TT_API std::optional<VQStockCode_Packet> get_StockInfo(std::string_view code, std::string_view market);
/// The instrument's name.
TT_API std::string get_StockName(std::string_view code, std::string_view market);
/// The instrument's type; -1 without the service.
TT_API int get_StockType(std::string_view code, std::string_view market);
/// The flag text ("SH") of a market number.
TT_API std::string get_ExchangeFileFlag(int market);
/// The short name of the market with this flag text.
TT_API std::string get_StockMarketName(std::string_view market);

/// Fills the member rows of a class statistics record; false when the class is unknown.
TT_API bool GetVQIndexClassStocks(quotes::VQINDEX_StatisticClass& record);
/// Computes the statistics of classes; returns their number.
TT_API int StatisticVQIndexClass(std::span<quotes::VQINDEX_StatisticClass* const> records,
                                 quotes::StatisticProgress& progress);

}  // namespace tt::formula
