#pragma once

// The contracts that the practice front offers, as of the clock: the index futures of the practice market and its
// commodity futures. Kept apart from the market's own headers, whose book records share names with the broker's.

#include "base/Export.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tt::practice::ctp {

/// One contract at one moment. Prices in 1/10000.
struct ContractQuote {
    struct Level {
        std::int64_t price = 0;
        std::int64_t volume = 0;
    };

    std::string code, name;
    std::string venue;        ///< "CFFEX", "CZCE", "DCE" or "SHFE"
    std::uint8_t market = 0;  ///< as the trade records name it: 10 index futures, 7 commodities
    int multiplier = 0;
    std::int64_t tick = 0;
    int expiry = 0;
    int date = 0;  ///< the trading day
    int time = 0;  ///< hhmmss of the last tick
    std::int64_t previousClose = 0, open = 0, high = 0, low = 0, last = 0, upperLimit = 0, lowerLimit = 0;
    std::int64_t volume = 0;
    double turnover = 0;
    std::int64_t openInterest = 0;
    std::array<Level, 5> bids, asks;
    bool paused = false;  ///< its exchange has not opened or rests now: orders wait for it to trade
    bool closed = false;  ///< its exchange has closed for the day: it takes no new orders
};

/// A practice market of a seed and a number of stocks; the same two give the quote server's prices.
class TT_API FrontMarket {
public:
    FrontMarket(std::uint64_t seed, int stockCount);
    ~FrontMarket();

    /// Every contract, as of now by the clock; a new date makes the day afresh.
    std::vector<ContractQuote> Quotes();
    /// One contract, or nothing for an unknown code.
    std::optional<ContractQuote> Quote(std::string_view code);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace tt::practice::ctp
