#pragma once

// How an order takes its price from the live quotes, shared by the trading core and the strategy engine. Prices are in
// 1/10000. Safe on any thread.

#include "frameworkapi/quoteengine/Security.h"
#include "trading/orderpricing/api/PriceModes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tt {
struct KrvDynamicData_Packet;
struct stock_hq;
}  // namespace tt

namespace tt::orderpricing {

/// A price in yuan as the records carry it, to the nearest 1/10000 (`ScaledPrice`).
TT_API int PriceToInt(double price);
/// The reverse (`PriceValue`).
constexpr double PriceFromInt(std::int64_t price)
{
    return PriceValue(price);
}

/// The decimals that a security's prices are written with: its quote's, or for a code not listed today the exchanges'
/// rule (an option four, a fund, an ETF or a bond three, a share two).
TT_API int PriceDecimalsOf(std::string_view code, std::string_view market = {});
/// A price in 1/10000 with its security's decimals, as an order log writes it: an ETF at 3.394 stays 3.394.
TT_API std::string OrderPriceText(std::int64_t price, std::string_view code, std::string_view market = {});

/// Whether a code is that of a stock index future, whose price moves in steps of 0.2.
TT_API bool IsIndexFutureCode(std::string_view code);

/// A side and a credit kind, as an order carries them.
struct CreditDirection {
    char side = 0;
    char creditFlag = 0;
};

/// Splits SIDE_FINANCING_BUY and its like; any other direction stays, with the flag given.
TT_API CreditDirection SplitCreditDirection(char direction, char creditFlag = 0);

/// How an order is to be priced.
struct PriceChoice {
    char side = 0;  ///< SIDE_BUY, SIDE_SELL, or SIDE_FINANCING_BUY and its like
    int mode = PRICE_MODE_AUTO;
    int offsetSteps = 0;
    std::int64_t quantity = 0;
    char creditFlag = 0;
};

/// The price of an order from the live book, within the day's limits; 0 or less when there is none.
TT_API int CalcOrderPriceByMode(std::string_view code, std::string_view market, const PriceChoice& choice);
/// The same from a record that the caller has read.
TT_API int CalcOrderPriceByMode(const KrvDynamicData_Packet& record, const PriceChoice& choice);

/// The least price that the exchanges take for a lending sale: the latest trade, or before the day's first trade the
/// previous close; 0 without a quote.
TT_API int ShortSaleFloor(std::string_view code, std::string_view market);

/// A fixed price in yuan, moved by price steps and held within the day's limits, in 1/10000 yuan; the fixed price as it
/// stands when the security has no record.
TT_API int CalcFixedOrderPrice(std::string_view code, std::string_view market, int offsetSteps, double price);
/// The same from a record that the caller has read.
TT_API int CalcFixedOrderPrice(const KrvDynamicData_Packet& record, int offsetSteps, double price);

/// The volume on the book that an order of a price mode reaches: with PRICE_MODE_AUTO the opposite side up to the level
/// that covers the quantity, with a bid or ask level all levels of that side up to it, with PRICE_MODE_LAST_ALIAS the
/// first bid; 0 for other modes.
TT_API std::int64_t GetBookQtyByMode(const KrvDynamicData_Packet& record, std::int64_t quantity, char side, int mode);

/// Where a security stands against its price limits.
enum LimitState : int { LIMIT_STATE_NONE = -1, LIMIT_STATE_UP = 0, LIMIT_STATE_DOWN = 1, LIMIT_STATE_HALTED = 2 };
/// LIMIT_STATE_NONE also for an unknown code, and up to 09:00.
TT_API LimitState GetLimitState(std::string_view code, std::string_view market);
/// The same from a quote that the caller has read.
TT_API LimitState GetLimitState(const stock_hq& quote);
/// The same from a Level-2 record that the caller has read.
TT_API LimitState GetLimitState(const KrvDynamicData_Packet& record);

/// Which shareholder entry trades a security.
struct TradeMarketOfCode {
    int kind = 0;    ///< a TradeMarketKind
    int market = 0;  ///< a TradeMarket
};
/// Nothing for an unknown code. An empty market text searches all markets.
TT_API std::optional<TradeMarketOfCode> GetTradeMarketKind(std::string_view code, std::string_view market = {});
/// The same from a quote that the caller has read.
TT_API TradeMarketOfCode GetTradeMarketKind(const stock_hq& quote);

}  // namespace tt::orderpricing
