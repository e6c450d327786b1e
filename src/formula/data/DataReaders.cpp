/*
 * Gives formulas plain functions over the quotes hub. Where a call passes straight through, the
 * hub alone decides what an unknown code or market yields. The other functions put limits on
 * counts and item numbers before anything is read, and turn a failed lookup into an empty string
 * or 0. Nothing is kept between calls.
 */
#include "formula/api/DataReaders.h"

#include "base/Bytes.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/OwnIndexes.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::formula {

std::optional<stock_hq> read_PriceData(std::string_view code, std::string_view market)
{
    return quotes::GetQuoteByCode(code, market);
}

int get_PriceDataDate(std::string_view market)
{
    return quotes::GetMarketDate(market);
}

int get_DynTickItems(std::string_view code, std::string_view market)
{
    return quotes::GetDynCounter(code, market);
}

std::vector<BaseData_BB> read_BasedataBB(std::string_view code, std::string_view market, int maximum)
{
    // A maximum of 0 or less gives an empty list without asking the hub.
    return maximum > 0 ? quotes::ReadBaseReports(code, market, maximum) : std::vector<BaseData_BB>{};
}

std::vector<BaseData_FP> read_AssignTable(std::string_view code, std::string_view market, int maximum)
{
    return maximum > 0 ? quotes::ReadDividends(code, market, maximum) : std::vector<BaseData_FP>{};
}

double get_BasedataHZValue(const BaseData_HZ& summary, int item)
{
    // Behind its named items the summary goes on with the figures of its report periods.
    constexpr int readableItems = 200;
    if (item < kFirstBaseField || item >= kFirstBaseField + readableItems)
        return 0;
    ByteReader reader(BytesOf(summary));
    // Item kFirstBaseField + 3, for example, is read 24 bytes behind the start of `items`. The
    // range check above must come first, as a smaller item would give a negative distance.
    reader.Seek(offsetof(BaseData_HZ, items) + (item - kFirstBaseField) * sizeof(double));
    return reader.Read<double>();
}

std::optional<VQStockCode_Packet> get_StockInfo(std::string_view code, std::string_view market)
{
    return quotes::SearchHistoryCode(code, market);
}

std::string get_StockName(std::string_view code, std::string_view market)
{
    const auto record = get_StockInfo(code, market);
    // The caller cannot tell an unknown code from a record whose name is empty.
    return record ? record->name.str() : std::string();
}

int get_StockType(std::string_view code, std::string_view market)
{
    return quotes::GetStockType(code, market);
}

std::string get_ExchangeFileFlag(int market)
{
    return quotes::GetMarketFlag(market);
}

std::string get_StockMarketName(std::string_view market)
{
    const int number = quotes::GetMarketByFlag(market);
    // A negative number means that the flag matched no market, so it must not reach GetMarketName.
    return number < 0 ? std::string() : quotes::GetMarketName(number, quotes::MarketNameKind::Short);
}

bool GetVQIndexClassStocks(quotes::VQINDEX_StatisticClass& record)
{
    return quotes::GetClassStocks(record);
}

int StatisticVQIndexClass(std::span<quotes::VQINDEX_StatisticClass* const> records, quotes::StatisticProgress& progress)
{
    return quotes::StatisticClasses(records, progress);
}

}  // namespace tt::formula
