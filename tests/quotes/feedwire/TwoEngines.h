/*
 * Gives tests a server's and a client's engine with identical code tables, so that a quote can be
 * put into one, carried over to the other and compared. A derived fixture makes a quote with
 * NextTrade, feeds it to the server itself, moves it to the client by the path under test, and
 * then calls ExpectSame.
 */
#pragma once

#include "frameworkapi/quoteengine/TradeData.h"

#include <gmock/gmock.h>

namespace tt::feed {

/// A server's and a client's engine that list the same securities.
class TwoEngines : public testing::Test {
protected:
    // The first code of a table gets index 2, so these follow the order of the lists in the
    // constructor and must change with them.
    static constexpr StockPosition Stock = MakePosition(Market::SH, 2), Index = MakePosition(Market::SH, 3),
                                   Option = MakePosition(Market::SH, 4), HongKong = MakePosition(Market::HK, 2);

    explicit TwoEngines(int level)
    {
        const Level2CodeTable shanghai{
            .date = 20260105,
            .kind = 5,
            .sessions = server.MarketSet(Market::SH).sessions,
            .codes = {{.code = "600000", .type = SecurityType::AShare, .decimals = 2, .lotSize = 100},
                      {.code = "999999", .type = SecurityType::Index, .decimals = 2, .lotSize = 100},
                      {.code = "100001", .type = SecurityType::StockCall, .decimals = 4, .lotSize = 1}}};
        // Only the codes are replaced; the date, kind and sessions stay those of Shanghai.
        Level2CodeTable hongKong = shanghai;
        hongKong.codes = {{.code = "00700", .type = SecurityType::AShare, .decimals = 3, .lotSize = 100}};
        for (CVQTradeData* engine : {&server, &client}) {
            engine->SetDataLevel(Market::SH, level);
            engine->ApplyCodeTable(Market::SH, shanghai);
            engine->SetDataLevel(Market::HK, level);
            engine->ApplyCodeTable(Market::HK, hongKong);
        }
    }

    /// The server's quote after one more trade, with a book around it.
    KrvDynamicData_Packet NextTrade(StockPosition position, std::int32_t price, std::int32_t volume) const
    {
        // Works on a copy, so the server does not change until the caller feeds the quote back.
        // Calling it twice without that gives the same trade time twice.
        KrvDynamicData_Packet quote = *server.GetDynRecord(position);
        quote.date = 20260105;
        // The first trade falls at 34203, three seconds after 09:30, and each later one three
        // seconds on.
        quote.time = std::max(quote.time, 34200) + 3;
        quote.previousClose = 100000;
        quote.upperLimit = 110000;
        quote.lowerLimit = 90000;
        quote.open = quote.open ? quote.open : price;
        quote.high = std::max(quote.high, price);
        // Zero means no trade yet. Without this test the minimum would stay 0 for good, while the
        // high needs no such care.
        quote.low = quote.low ? std::min(quote.low, price) : price;
        quote.last = price;
        quote.status = TradeStatus::Buy;
        quote.volume += quote.lastVolume = volume;
        quote.buyVolume += volume;
        // Widened before the product, which outgrows 32 bits at a volume of 30000 and a price of
        // 110000.
        quote.amount += std::int64_t{volume} * price / kPriceScale;
        ++quote.trades;
        // An index has no book. At a price of 101000 the asks run from 101000 up to 101400 and the
        // bids from 100900 down to 100500.
        for (int level = 0; level < 5 && !IsIndex(quote.type); ++level) {
            quote.book.ask.prices[level] = price + 100 * level;
            quote.book.bid.prices[level] = price - 100 * (level + 1);
            quote.book.ask.volumes[level] = quote.book.bid.volumes[level] = volume + 700 * level;
        }
        return quote;
    }

    static auto Figures(const KrvDynamicData_Packet& r)
    {
        // The tuple holds copies, so it stays valid whatever happens to the record afterwards.
        return std::tuple(r.time, r.previousClose, r.open, r.high, r.low, r.last, r.upperLimit, r.lowerLimit, r.volume,
                          r.amount, r.buyVolume, r.trades, r.lastVolume, r.book.ask.prices, r.book.bid.volumes);
    }

    void ExpectSame(StockPosition position) const
    {
        EXPECT_EQ(Figures(*client.GetDynRecord(position)), Figures(*server.GetDynRecord(position)));
    }

    CVQTradeData server{DataPath("server")}, client{DataPath("client")};
};

}  // namespace tt::feed
