#pragma once

// The practice market in the quote engine's terms.

#include "frameworkapi/quoteengine/TradeData.h"
#include "practice/market/Ticker.h"

namespace tt::practice {

/// The engine's number of a security's market. Hong Kong's futures are quoted in the market of their own exchange, and
/// what its vendors carry beside the exchange (currencies, metals, rates, New York's shares) in its financial market.
inline int MarketNumber(const Security& security)
{
    if (security.exchange == Exchange::HongKong && security.kind == Kind::Future)
        return tt::Market::HKF;
    if (security.IsQuotedBeside())
        return tt::Market::KF;
    if (security.IsShanghaiCommodity())
        return tt::Market::SHF;
    return static_cast<int>(security.exchange);
}

/// The days on which an engine's market trades.
inline Calendar CalendarOf(int marketNumber)
{
    const bool hongKong =
        marketNumber == tt::Market::HK || marketNumber == tt::Market::HKF || marketNumber == tt::Market::KF;
    return hongKong ? Calendar::HongKong : Calendar::Mainland;
}

/// The engine's markets that hold the practice securities.
inline constexpr int PracticeMarkets[] = {tt::Market::SZ, tt::Market::SH,  tt::Market::HK, tt::Market::KF,
                                          tt::Market::CF, tt::Market::HKF, tt::Market::SHF};

/// The type word.
std::uint32_t TypeWord(const Security& security);
/// A market's table for a date, as yet without codes.
Level2CodeTable EmptyCodeTable(const CVQTradeData& engine, int market, int date);
/// A security's line in the code table of a day.
VQStockCode_Receive ToCode(const Market& market, int id, const DayPlan& plan);
/// The quote after a ticker's last tick, with as many book levels as its market shows.
KrvDynamicData_Packet ToQuote(const Market& market, const Ticker& ticker, int depth);
/// Where a ticker's day stands.
PeriodMark ToPeriodMark(const Ticker& ticker);
/// A bar in the engine's raw units.
analysisdata ToBar(const Security& security, const DayPlan& plan, const Bar& bar);
/// A company's distributions.
std::vector<BaseData_FP> ToDividends(const Market& market, int id);

/// Gives the engine a ticker's last tick; at data level 2 also its single trades, orders and queues.
void RecordTick(CVQTradeData& engine, StockPosition position, const Ticker& ticker, const KrvDynamicData_Packet& quote);

/// The Hong Kong brokers whose seats stand in the queues.
std::span<const HKBroker> Brokers();
/// The seats in a Hong Kong security's book.
HKSecDetailQueue_Information ToBrokerQueue(const Ticker& ticker);

}  // namespace tt::practice
