#pragma once

// Quote snapshots, and the sorted lists of them.

#include "frameworkapi/quoteengine/Classes.h"
#include "frameworkapi/quoteengine/DynamicData.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/DataCommands.h"

#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace tt::quotes {

/// Grows whenever received data change; a window redraws when it differs from the value it saw last.
inline constexpr DataCommand<std::uint32_t()> GetUpdateCount{DATA_GET_UPDATE_COUNT};

/// The position in today's table, and with `quote` the current quote. For a code that is not listed today:
/// `kNoPosition`, and the quote's prices are cleared; it is named if the history table knows the code.
inline constexpr DataCommand<StockPosition(Code, MarketText, stock_hq* quote)> FillQuoteByCode{DATA_GET_QUOTE_BY_CODE,
                                                                                               kNoPosition};

/// The current quote, or nothing when the code is not listed today.
inline std::optional<stock_hq> GetQuoteByCode(Code code, MarketText market)
{
    std::optional<stock_hq> quote(std::in_place);
    if (FillQuoteByCode(code, market, &*quote) == kNoPosition)
        quote.reset();
    return quote;
}

/// A security as a read of its bars starts from: today's quote, or for one that is no longer listed a quote without
/// prices that names it as the history table does.
struct FoundQuote {
    stock_hq quote;
    bool listedToday = false;
};

/// Nothing for a code that neither table knows.
inline std::optional<FoundQuote> FindQuoteOrListing(Code code, MarketText market)
{
    if (auto quote = GetQuoteByCode(code, market))
        return FoundQuote{.quote = std::move(*quote), .listedToday = true};
    if (const auto record = SearchHistoryCode(code, market))
        return FoundQuote{.quote = QuoteOfCode(*record)};
    return std::nullopt;
}

/// What a list cell asks: some fields of one security, each as the whole quote would hold it, without filling one.
/// Field::RowNumber is the caller's and comes back 0.
struct QuoteFieldRead {
    std::span<const int> fields;
    std::span<double> values;  ///< as many as `fields`
};

/// Reads the fields of a security of today by code; returns its position, or `kNoPosition` and leaves the values.
inline constexpr DataCommand<StockPosition(Code, MarketText, QuoteFieldRead)> ReadQuoteFields{DATA_READ_QUOTE_FIELDS,
                                                                                              kNoPosition};
/// The same by its position in today's table, as FillQuoteByIndex fills them (without holdings).
inline constexpr DataCommand<StockPosition(StockPosition, QuoteFieldRead)> ReadQuoteFieldsByIndex{
    DATA_READ_QUOTE_FIELDS_BY_INDEX, kNoPosition};
/// Reads as ReadQuoteFields does, but without a command's way through the service or a lock for each cell: what a
/// list asks once for the cells of one paint, on any thread, and calls for each of them. While it lives it holds the
/// quote data still, and the feed waits to write: keep it for the reads and let it go before drawing.
class QuoteFieldReader {
public:
    using Read = StockPosition (*)(Code, MarketText, QuoteFieldRead);
    using ReadRow = StockPosition (*)(StockPosition, std::span<const int>, stock_hq&);

    QuoteFieldReader() = default;
    QuoteFieldReader(Read read, ReadRow readRow, std::unique_lock<std::recursive_mutex> hold)
        : m_read(read), m_readRow(readRow), m_hold(std::move(hold))
    {
    }

    explicit operator bool() const { return m_read != nullptr; }
    StockPosition operator()(Code code, MarketText market, QuoteFieldRead read) const
    {
        return m_read(code, market, read);
    }
    /// What a list's row of today shows, as FillQuoteByIndex would fill it (without holdings), but of the values only
    /// `fields`: the others, the movers, queues, contract and sessions stay as they were in `quote`. The names, state,
    /// counts and book are the security's; `rowNumber`, `investmentRow` and `marked` the caller's. Returns the
    /// position, or `kNoPosition` and leaves the quote.
    StockPosition Row(StockPosition position, std::span<const int> fields, stock_hq& quote) const
    {
        return m_readRow(position, fields, quote);
    }

private:
    Read m_read = nullptr;
    ReadRow m_readRow = nullptr;
    std::unique_lock<std::recursive_mutex> m_hold;
};
/// Empty without the service.
inline constexpr DataCommand<QuoteFieldReader()> GetQuoteFieldReader{DATA_GET_QUOTE_FIELD_READER};

/// Refills the quote of a position in today's table; returns the position, or `kNoPosition`. With `withInvestment`
/// the holding `quote.investmentRow` of the list `window` is added; otherwise `window` may be null.
inline constexpr DataCommand<StockPosition(StockPosition, const winInformation* window, stock_hq& quote,
                                           bool withInvestment)>
    FillQuoteByIndex{DATA_GET_QUOTE_BY_INDEX, kNoPosition};

/// The current quote of a position in today's table.
inline std::optional<stock_hq> GetQuoteByIndex(StockPosition position)
{
    std::optional<stock_hq> quote(std::in_place);
    if (FillQuoteByIndex(position, nullptr, *quote, false) == kNoPosition)
        quote.reset();
    return quote;
}

/// The current quotes of many securities, each as GetQuoteByCode gives it (nothing for a code that is not listed
/// today), read under a single hold of the engine's lock: what a scan over an option chain or a basket asks. Those
/// who wait for the lock meanwhile go first every few quotes, rather than after each one or after the whole scan.
/// Nothing is held once it returns.
inline constexpr DataCommand<std::vector<std::optional<stock_hq>>(std::span<const SecurityKey>)> GetQuotesByCode{
    DATA_GET_QUOTES_BY_CODE};
/// The same by positions in today's table, each as GetQuoteByIndex gives it.
inline constexpr DataCommand<std::vector<std::optional<stock_hq>>(std::span<const StockPosition>)> GetQuotesByIndex{
    DATA_GET_QUOTES_BY_INDEX};

/// Fills the quote of a position in the history table from the loaded past-day list `day`; without one it only
/// names the security. Returns the position, or `kNoPosition`.
inline constexpr DataCommand<StockPosition(const VQPriceListDateTable* day, stock_hq& quote, StockPosition)>
    FillHistoryQuote{DATA_GET_HISTORY_QUOTE, kNoPosition};
/// The same for one security alone: the past-day list `day` need not be loaded.
inline constexpr DataCommand<StockPosition(const VQPriceListDateTable& day, stock_hq& quote, StockPosition)>
    FillHistoryStockQuote{DATA_GET_HISTORY_STOCK_QUOTE, kNoPosition};

/// The live record with the full book; nothing for an unknown code or while a market is being cleared.
inline constexpr DataCommand<std::optional<KrvDynamicData_Packet>(Code, MarketText)> GetLevel2Record{
    DATA_GET_L2_RECORD_BY_CODE};
/// The order queues of the best five levels.
inline constexpr DataCommand<std::optional<KrvDynamicData_AB200data>(Code, MarketText)> GetDepth200{DATA_GET_DEPTH200};
/// The number of the security's ticks today; 0 when it is unknown.
inline constexpr DataCommand<int(Code, MarketText)> GetDynCounter{DATA_GET_DYN_COUNTER};

/// The members of the list's class and markets, in the list's order.
inline constexpr DataCommand<std::vector<sort_Table>(winInformation& window)> GetPriceTable{DATA_GET_PRICE_TABLE};

/// Reads the past-day lists of the markets in the mask that `day` does not hold yet; returns the markets that it
/// filled, as a mask, 0 when nothing was read.
inline constexpr DataCommand<int(std::uint32_t markets, int mode, VQPriceListDateTable& day)> ReadHistoryPriceList{
    DATA_READ_HISTORY_PRICE_LIST};
/// The same, building lists also for `further` more tables that take their dates from the end dates of `day`; the
/// service answers this form, of which the one above leaves `further` 0.
inline constexpr DataCommand<int(std::uint32_t markets, int mode, VQPriceListDateTable& day, int further)>
    ReadHistoryPriceLists{DATA_READ_HISTORY_PRICE_LIST};
/// Lets the user choose the kind and dates of `day`; true when confirmed.
inline constexpr DataCommand<bool(VQPriceListDateTable& day)> EditHistoryPriceList{DATA_SET_HISTORY_PRICE_LIST};
/// Works out the caption and file name of `day` from its kind and dates; returns the engine's flag for it.
inline constexpr DataCommand<int(VQPriceListDateTable& day)> NameHistoryPriceList{DATA_GET_HISTORY_PRICE_FILE};

/// The periods of the minute statistics.
inline constexpr DataCommand<MinuteOptions()> GetMinuteOptions{DATA_GET_MINUTE_OPTIONS};
/// Replaces them.
inline constexpr DataCommand<void(const MinuteOptions&)> SetMinuteOptions{DATA_SET_MINUTE_OPTIONS};
/// Lets the user change them; true when confirmed.
inline constexpr DataCommand<bool()> EditMinuteOptions{DATA_EDIT_MINUTE_OPTIONS};
/// The seven N-day periods of the statistics fields; nothing before the first market has data.
inline constexpr DataCommand<std::optional<DayPeriods>()> GetDayPeriods{DATA_GET_SESSION_TIMES};

/// What the status bar shows of one security.
struct VQStatusIndexInfo {
    enum class Kind : int { Index, Security, Future, Forex };

    StockPosition position = kNoPosition;
    Kind kind = Kind::Security;
    std::uint8_t type = 0;
    int decimals = 0;
    int lotSize = 1;
    FixedText<17> code;
    FixedText<4> market;
    FixedText<16> name;
    std::int32_t previousClose = 0;  ///< x 10000, like the price
    std::int32_t price = 0;
    char trend = ' ';              ///< 'u' or 'd'
    char side = ' ';               ///< of the last trade: 'B' or 'S'
    std::uint16_t tickTrends = 0;  ///< two bits a tick, the newest in bits 12 and 13
    double amount = 0;
    double volume = 0;  ///< in lots, like the next
    int lastVolume = 0;
    RiseFallCounts counts;
};

/// The status bar's figures; with `marketTotals` the amount, volume and counts are those of the index's market.
inline constexpr DataCommand<std::optional<VQStatusIndexInfo>(Code, MarketText, bool marketTotals)> GetRebarMonitor{
    DATA_GET_REBAR_MONITOR};

/// Makes the windows take up the engine's records again.
inline constexpr DataCommand<void()> BumpUpdateCount{DATA_BUMP_UPDATE_COUNT};
/// The quote of a position of today, without the corrections that boards get.
inline constexpr DataCommand<StockPosition(StockPosition, stock_hq& quote)> FillPlainQuote{DATA_GET_QUOTE_BY_INDEX_1,
                                                                                           kNoPosition};
/// The same for a past day.
inline constexpr DataCommand<StockPosition(const VQPriceListDateTable* day, stock_hq& quote, StockPosition)>
    FillPlainHistoryQuote{DATA_GET_HISTORY_QUOTE_1, kNoPosition};
/// The live record by its index; nothing outside the table or while a market is being cleared.
inline constexpr DataCommand<std::optional<KrvDynamicData_Packet>(int market, int index)> GetLevel2RecordByIndex{
    DATA_GET_L2_RECORD};
/// Only its code and market.
inline constexpr DataCommand<std::optional<SecurityKey>(int market, int index)> GetLevel2RecordHead{
    DATA_GET_L2_RECORD_HEAD};

/// All that is known of a security today.
struct VQStockData_Interface {
    VQStockCode_Packet code;
    KrvDynamicData_Packet live;
    const BaseData_HZ* summary = nullptr;
};
/// Nothing for a code that is not listed today.
inline constexpr DataCommand<std::optional<VQStockData_Interface>(Code, MarketText)> GetStockInterface{
    DATA_GET_STOCK_INTERFACE};

}  // namespace tt::quotes
