// The quote snapshot that windows, formulas and order tickets read.
#pragma once

#include "frameworkapi/quoteengine/BaseData.h"
#include "frameworkapi/quoteengine/Book.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "frameworkapi/quoteengine/Security.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace tt {

/// A leading or lagging member of an index, ready to show. Absent when it has no code.
struct QuoteMover {
    FixedText<4> market;
    FixedText<7> code;
    FixedText<17> name;
    float change = 0;  ///< percent
};

/// One security's quote at one moment. Copy it freely: what it points to lives as long as the engine.
struct stock_hq {
    std::int32_t time = 0;       ///< of the last update, seconds of the day
    std::int32_t rowNumber = 0;  ///< written by the list that shows it
    StockPosition position = 0;
    std::int32_t investmentRow = 0;  ///< the caller's
    std::uint32_t type = 0;
    FixedText<17> code;
    FixedText<25> name;
    FixedText<4> market;
    std::int32_t decimals = 0;
    std::int32_t lotSize = 0;
    std::int32_t classPosition = 0;  ///< an own index: its number
    GUID classId;                    ///< an own index: its class document
    FixedText<17> secondName;        ///< the English name
    FixedText<12> initials;

    bool fromHistory = false;      ///< a past day's quote
    bool marked = false;           ///< lists append '*' to its values
    std::int8_t bookLevels = 0;    ///< the market's kind byte
    bool reread = false;           ///< asks a board to fetch the quote again before it paints
    std::int32_t date = 0;         ///< the trading day
    std::int32_t linkedCount = 0;  ///< linked Hong Kong codes
    std::int32_t tickCount = 0;    ///< today's records of each stream: windows redraw when they move
    std::int32_t minuteCount = 0;
    std::int32_t matchCount = 0;
    std::int32_t stepCount = 0;
    std::int32_t queueCount = 0;
    std::int32_t orderCount = 0;
    char trend = ' ';              ///< 'u' or 'd'
    char side = 0;                 ///< of the last trade: 'B', 'S' or 0
    bool fullPriceQuoted = false;  ///< a bond whose price includes accrued interest
    std::uint8_t dataLevel = 0;
    FixedText<48> statusText;  ///< such as "停牌"

    /// By field id: use operator[].
    std::array<double, kQuoteFieldCount> values{};

    const BaseData_HZ* finance = nullptr;  ///< its base-data summary, or null
    std::array<QuoteMover, 5> leaders{};
    std::array<QuoteMover, 5> laggers{};
    OrderBook book;                                      ///< unscaled
    std::array<std::int32_t, kBookLevels> askChanges{};  ///< shares added at a level by the last update
    std::array<std::int32_t, kBookLevels> bidChanges{};
    exchange_time sessions;
    double rawVolume = 0;  ///< shares
    double rawAmount = 0;  ///< yuan
    double lastClose = 0;  ///< the previous close, also where Field::PreviousClose is a settlement price
    std::optional<KrvDynamicData_AB2data> queues;             ///< Level-2 only
    std::optional<OPTION_CONTRACT_INFO> contract;             ///< options, warrants and futures
    std::optional<HKSecDetailQueue_Information> brokerQueue;  ///< Hong Kong only

    /// The value of a field id below kQuoteFieldCount.
    double& operator[](int field) { return values[field]; }
    double operator[](int field) const { return values[field]; }

    /// The value of any quote or base-data field; 0 for other ids. Valuations follow the last price.
    double price(int field) const;
    /// The last price, or the previous close before the first trade.
    double currentPrice() const { return values[Field::Last] > 0 ? values[Field::Last] : values[Field::PreviousClose]; }

    /// The up to eight characters that a text field keeps in its value slot.
    std::string_view text(int field) const
    {
        const auto* characters = reinterpret_cast<const char*>(&values[field]);
        return {characters, strnlen(characters, sizeof(double))};
    }
};

/// A summary item, with those that depend on the price worked out for `price`.
inline double BaseFieldValue(const BaseData_HZ& summary, int field, double price)
{
    const auto ratio = [](double a, double b) { return b != 0 ? a / b : 0; };
    switch (field) {
    case Field::MarketValue: return price * summary[Field::TotalShares];
    case Field::CirculatingValue: return price * summary[Field::CirculatingShares];
    case Field::IssuedValue: return price * summary[Field::IssuedShares];
    case Field::ValuePerHolder: return price * summary[Field::SharesPerHolder];
    case Field::PriceBook: return ratio(price, summary[Field::NetAssetsPerShare]);
    case Field::PriceCash: return ratio(price, summary[Field::CashFlowPerShare]);
    default: return summary[field];
    }
}

inline double stock_hq::price(int field) const
{
    if (field >= 0 && field < kQuoteFieldCount)
        return values[field];
    return finance ? BaseFieldValue(*finance, field, currentPrice()) : 0;
}

/// Names the security of a code record in a quote, which keeps its prices and all else: a list reads each of its rows
/// into the one quote that it keeps for them.
inline void NameQuote(stock_hq& quote, const VQStockCode_Packet& record)
{
    quote.position = record.position;
    quote.type = record.type;
    quote.code = record.code;
    quote.name = record.name;
    quote.market = record.market;
    quote.decimals = record.decimals;
    quote.lotSize = record.lotSize;
    quote.classPosition = record.classPosition;
    quote.classId = record.classId;
    quote.secondName = record.secondName;
    quote.initials = record.initials.view();
}

/// A quote that names the security of a code record and has no prices.
inline stock_hq QuoteOfCode(const VQStockCode_Packet& record)
{
    stock_hq quote;
    NameQuote(quote, record);
    return quote;
}

/// The periods of the minute statistics. Slot 0 is the tick; slots 1 to 5 have fields.
struct MinuteOptions {
    std::array<std::uint8_t, 8> enabled{1, 1, 1, 1, 1, 1, 0, 0};
    std::array<std::uint8_t, 8> minutes{0, 2, 5, 10, 30, 60, 30, 60};
};
static_assert(sizeof(MinuteOptions) == 16);

/// How many securities of a class rose and fell.
struct RiseFallCounts {
    std::int32_t advancers = 0;
    std::int32_t decliners = 0;
    std::int32_t unchanged = 0;
};

/// A market's turnover by security type. Entry `count` of amounts and counts is the total.
struct index_sum {
    std::int32_t count = 0;
    std::array<FixedText<12>, 17> names{};
    std::array<float, 17> amounts{};  ///< millions of yuan
    std::array<RiseFallCounts, 17> counts{};
};

}  // namespace tt
