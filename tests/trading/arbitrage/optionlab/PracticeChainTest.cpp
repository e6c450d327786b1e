// The practice market's option chains, read as the terminal reads them.
#include "trading/arbitrage/optionlab/api/Pricing.h"

#include "base/Calendar.h"
#include "practice/market/Economy.h"
#include "practice/market/Market.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace tt::optionlab {
namespace {

namespace practice = tt::practice;

constexpr int Today = 20261216;
constexpr double Tick = 0.0001;

/// A call and a put of one strike and expiry, at their fair prices in yuan.
struct StrikePair {
    double strike = 0;
    int expiry = 0;
    double call = 0;
    double put = 0;
};

std::vector<StrikePair> StandardPairs(const practice::Market& market, int etf, double spot)
{
    std::map<std::pair<int, practice::Price>, StrikePair> pairs;
    for (const practice::Security& option : market.Securities()) {
        if (option.kind != practice::Kind::Option || option.underlying != etf || option.contract.tradingCode[11] != 'M')
            continue;
        const practice::Contract& terms = option.contract;
        StrikePair& pair = pairs[{terms.expiry, terms.strike}];
        pair.strike = static_cast<double>(terms.strike) / practice::Yuan;
        pair.expiry = terms.expiry;
        (terms.call ? pair.call : pair.put) =
            practice::FairPrice(option, spot * practice::Yuan, Today) / practice::Yuan;
    }
    std::vector<StrikePair> listed;
    for (const auto& [key, pair] : pairs)
        listed.push_back(pair);
    return listed;
}

TEST(PracticeChain, PricesAtTheTerminalsRate)
{
    EXPECT_EQ(practice::InterestRate, RISK_FREE_RATE);

    const practice::Market market({.seed = 7, .stockCount = 40}, Today);
    for (const std::string_view code : {"510050", "510300"}) {
        const int etf = market.Find(practice::Exchange::Shanghai, code);
        ASSERT_GE(etf, 0) << code;
        const double spot = static_cast<double>(market.Today(etf).previousClose) / practice::Yuan;
        const std::vector<StrikePair> pairs = StandardPairs(market, etf, spot);
        ASSERT_EQ(pairs.size(), 36u) << code;
        for (const StrikePair& pair : pairs) {
            const double T = YearsToExpiry(DateToDays(pair.expiry) - DateToDays(Today), 0);
            const double K = pair.strike, r = RISK_FREE_RATE;
            // Parity as the terminal's tables reckon it: no conversion or reversal is there.
            EXPECT_NEAR(pair.call - pair.put, spot - K * std::exp(-r * T), Tick)
                << code << " " << K << " " << pair.expiry;
            // Where the prices carry a volatility, both sides of a strike carry the same one.
            const double callVolatility = ImpliedVolatility(K, spot, r, 0, T, pair.call, 'C');
            const double putVolatility = ImpliedVolatility(K, spot, r, 0, T, pair.put, 'P');
            if (std::min(pair.call, pair.put) >= 0.005) {
                EXPECT_NEAR(callVolatility, putVolatility, 2 * kImpliedVolatilityStep)
                    << code << " " << K << " " << pair.expiry;
            }
        }
    }
}

}  // namespace
}  // namespace tt::optionlab
