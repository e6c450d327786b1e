/*
 * Drives the engine with a small Shenzhen market, so that tests see what a chart would see. A
 * trade copies the security's current record, adds to its running totals and hands it back to the
 * engine; quotes and bars are then read through the engine's own calls. Scaled prices are the
 * price times 10,000, so 100000 is 10.00. A code has to be listed before it can be traded.
 */
#pragma once

#include "base/Calendar.h"
#include "frameworkapi/quoteengine/TradeData.h"

#include <gmock/gmock.h>

namespace tt {

// Lies far enough inside its month that tests can write the days beside it as plain sums: kToday +
// 1 is 20240307.
inline constexpr int kToday = 20240306;

/// A hundred shares of a security traded at a scaled price, at a time of day in seconds.
inline void TradeHundred(CVQTradeData& engine, std::string_view code, int seconds, std::int32_t price)
{
    const StockPosition security = engine.SearchStockCode(code, "");
    KrvDynamicData_Packet r = *engine.GetDynRecord(security);
    r.time = seconds;
    r.last = price;
    r.open = r.open > 0 ? r.open : r.last;
    r.volume += 100;
    r.amount += 100LL * price / 1000;
    ++r.trades;
    engine.OnProcessorKrvDynamicData(security, r);
}

/// An engine with a small Shenzhen market, and the means to trade in it.
struct Exchange : CVQTradeData {
    explicit Exchange(int level = 0, const std::string& folder = "terminal") : CVQTradeData(DataRoot() / folder)
    {
        SetDataLevel(Market::SZ, level);
        // A new day is made from the listings only if the folder has no records that can be
        // opened, so a second engine on the same folder goes on from what the first one left.
        if (!OpenMb1900RTFile(Market::SZ))
            _CreateVQDynDataFromVQCode(Market::SZ, kToday, Listings());
    }

    static std::vector<VQStockCode_Receive> Listings()
    {
        const auto at10 = [](const char* code, const char* name) {
            return VQStockCode_Receive{.code = code,
                                       .name = name,
                                       .previousClose = 100000,
                                       .upperLimit = 110000,
                                       .lowerLimit = 90000,
                                       .volumeRatioBase = 2400};
        };
        return {{.code = "399001", .name = "深证成指", .previousClose = 90000000},
                at10("000001", "平安银行"),
                at10("002001", "ST新和"),
                at10("300001", "特锐德"),
                at10("200002", "万科Ｂ")};
    }

    StockPosition At(std::string_view code) const { return SearchStockCode(code, ""); }

    /// Trades shares at a price and leaves the book a cent to either side of it.
    void Trade(std::string_view code, int hhmmss, double price, int shares)
    {
        KrvDynamicData_Packet r = *GetDynRecord(At(code));
        r.time = TimeToSeconds(hhmmss);
        r.last = ScaledPrice(price);
        r.open = r.open > 0 ? r.open : r.last;
        r.high = std::max(r.high, r.last);
        // Zero means that there is no low yet; taken as a price, it would win against each trade
        // and stay the low for good.
        r.low = r.low > 0 ? std::min(r.low, r.last) : r.last;
        r.volume += shares;
        r.amount += std::llround(price * shares);
        ++r.trades;
        r.book.ask = {{r.last + 100}, {1000}};
        r.book.bid = {{r.last - 100}, {3000}};
        OnProcessorKrvDynamicData(At(code), r);
    }

    stock_hq Quote(std::string_view code) const
    {
        stock_hq quote;
        EXPECT_NE(GetVQStockDynData(quote, At(code)), kNoPosition);
        return quote;
    }

    /// Flat day bars of 1,000 shares, by date.
    void PutDays(std::string_view code, const std::map<int, double>& closes, StoreMode mode = StoreMode::Replace)
    {
        std::vector<StoredBar> bars;
        for (const auto& [date, c] : closes)
            bars.push_back(ToStoredBar(
                {.date = date, .open = c, .high = c, .low = c, .close = c, .volume = 1000, .amount = 1000 * c},
                SecurityType::AShare, Period::Day));
        // A failed ASSERT leaves only this function: the calling test runs on.
        ASSERT_TRUE(_PutMb1900KData(code, "SZ", Period::Day, bars, mode));
    }

    std::vector<analysisdata> Bars(std::string_view code, Mb1900KDataPacket packet = {},
                                   std::size_t capacity = 300) const
    {
        const stock_hq quote = Quote(code);
        std::vector<analysisdata> bars(capacity);
        // Points at the local quote, so the packet must not outlive this call. A quote or a bar
        // buffer set by the caller is replaced.
        packet.quote = &quote;
        packet.bars = bars;
        bars.resize(ReadMb1900AnalysisData(packet));
        return bars;
    }
};

/// One field of each record.
template <class Records, class Member>
auto Column(const Records& records, Member member)
{
    // The call on records[0] only names a type and is never run, so an empty list is fine.
    std::vector<std::remove_cvref_t<decltype(std::invoke(member, records[0]))>> values;
    for (const auto& record : records)
        values.push_back(std::invoke(member, record));
    return values;
}

inline auto Near(std::vector<double> values)
{
    // Pointwise also compares the lengths, so a missing or surplus value fails too.
    return testing::Pointwise(testing::DoubleNear(1e-3), std::move(values));
}

}  // namespace tt
