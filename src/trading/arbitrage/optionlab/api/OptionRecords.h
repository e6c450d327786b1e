#pragma once

// The records of option contracts and strategies that the analysis, the T-shaped board and the option arbitrage
// share. Those that another module reads by byte keep their exact layout.

#include "base/FixedText.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "trading/core/api/TradeValues.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tt::optionlab {

/// Days to expiry stop here.
inline constexpr int kMostDaysToExpiry = 366;
/// The 12th character of a standard contract's trading code; adjusted contracts have another letter.
inline constexpr char kStandardContractMark = 'M';

#pragma pack(push, 1)
/// One listed option of an underlying, with its days to expiry.
struct ContractEntry {
    StockPosition stockIndex = 0;
    FixedText<24> code;
    FixedText<8> market;
    FixedText<24> name;     ///< at most 17 characters
    std::int32_t days = 0;  ///< calendar days to expiry, 0 on the day, at most 366; -1 once expired
    FixedText<20> tradeCode;
    std::uint8_t marginClass = 0;  ///< 1 for the 15 % / 7 % rates
    char exerciseStyle = 0;
    char callOrPut = 0;  ///< 'C' or 'P'
    std::uint8_t reserved = 0;
    std::int32_t unit = 0;
    std::int32_t strike = 0;  ///< x 10000
    std::int32_t firstExerciseDate = 0;
    std::int32_t expiry = 0;  ///< yyyymmdd
    std::int32_t exerciseDate = 0;
    std::int32_t deliveryDate = 0;

    bool IsCall() const { return callOrPut == 'C'; }
    /// Whether it is a standard contract, not one adjusted after a distribution.
    bool IsStandard() const { return tradeCode.view().size() > 11 && tradeCode.view()[11] == kStandardContractMark; }
    double StrikeYuan() const { return trading::PriceFromInt(strike); }
};
static_assert(sizeof(ContractEntry) == 112);
static_assert(offsetof(ContractEntry, days) == 60 && offsetof(ContractEntry, tradeCode) == 64 &&
              offsetof(ContractEntry, marginClass) == 84 && offsetof(ContractEntry, callOrPut) == 86 &&
              offsetof(ContractEntry, unit) == 88 && offsetof(ContractEntry, strike) == 92 &&
              offsetof(ContractEntry, expiry) == 100);

/// Whether two lists hold the same contracts. After the day's roll as many may be listed as before, but those that
/// expired are gone and new ones have come, so a count says nothing.
inline bool SameContracts(const std::vector<ContractEntry>& listed, const std::vector<ContractEntry>& kept)
{
    const auto codeAndExpiry = [](const ContractEntry& c) { return std::pair(c.code.view(), +c.expiry); };
    return std::ranges::equal(listed, kept, {}, codeAndExpiry, codeAndExpiry);
}

/// One leg of a strategy, as the leg list shows it and the option arbitrage reads it.
struct StrategyLeg {
    char typeMark = 0;  ///< the payoff chart keeps the option type here
    std::uint8_t spare1[3] = {};
    std::uint8_t spare2[4] = {};
    std::int64_t quantity = 0;
    std::int32_t priceMark = 0;  ///< 1 when built; the payoff chart keeps the price x 10000 here
    std::int32_t strike = 0;     ///< x 10000
    FixedText<24> code;
    FixedText<8> market;
    char callOrPut = 0;  ///< 'C' or 'P'
    char direction = 0;  ///< 'B' bought, 'S' sold
    std::uint8_t spare3[2] = {};
    std::int32_t quantity32 = 0;
    std::int32_t volume = 0;
    std::int32_t openInterest = 0;
    std::int32_t expiry = 0;
    std::uint8_t spare4[4] = {};
    double price = 0;  ///< the last price, or the previous close before the first trade
    double bid = 0;
    double ask = 0;
    double previousClose = 0;
    double change = 0;       ///< percent
    double premiumRate = 0;  ///< percent
    double impliedVolatility = 0;
    double leverage = 0;
    double delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0;
    double premium = 0;  ///< per contract: paid when bought, received (negative) when sold
    double margin = 0;   ///< per contract, sold legs only
    double strikeYuan = 0;
    std::int32_t unit = 0;
    ContractEntry contract;
    std::uint8_t spare5[4] = {};

    bool Bought() const { return direction == SIDE_BUY; }
    /// +1 for a bought leg, -1 for a sold one.
    double Sign() const { return Bought() ? 1 : -1; }
};
static_assert(sizeof(StrategyLeg) == 328);
static_assert(offsetof(StrategyLeg, quantity) == 8 && offsetof(StrategyLeg, strike) == 20 &&
              offsetof(StrategyLeg, code) == 24 && offsetof(StrategyLeg, callOrPut) == 56 &&
              offsetof(StrategyLeg, quantity32) == 60 && offsetof(StrategyLeg, expiry) == 72 &&
              offsetof(StrategyLeg, price) == 80 && offsetof(StrategyLeg, change) == 112 &&
              offsetof(StrategyLeg, delta) == 144 && offsetof(StrategyLeg, rho) == 176 &&
              offsetof(StrategyLeg, premium) == 184 && offsetof(StrategyLeg, strikeYuan) == 200 &&
              offsetof(StrategyLeg, unit) == 208 && offsetof(StrategyLeg, contract) == 212);

/// The most legs of a strategy.
inline constexpr int kMostLegs = 6;

/// The strategy kinds, as stored in `OptionStrategy::kind`.
enum StrategyKind : std::int32_t {
    kLongCall,
    kLongPut,
    kBullCallSpread,
    kBearPutSpread,
    kBoxSpread,
    kStraddle,
    kStrangle,
    kCondor,
    kRiskReversal,
    kButterfly,
    kStrip,
    kStrap,
    kStrategyKindCount
};

/// One strategy with its totals: a row of the strategy list, and what the option arbitrage is handed.
struct OptionStrategy {
    FixedText<24> underlyingCode;
    FixedText<8> market;
    std::int32_t kind = 0;  ///< a `StrategyKind`
    FixedText<40> description;
    std::uint8_t spare1[4] = {};
    double lastTotal = 0;
    double postingTotal = 0;       ///< bought at bid 1, sold at ask 1
    double counterpartyTotal = 0;  ///< bought at ask 1, sold at bid 1
    double previousCloseTotal = 0;
    std::int32_t volume = 0;  ///< the smallest of the legs
    std::int32_t openInterest = 0;
    double premium = 0;
    double margin = 0;
    double delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0;
    double expectedProfit = 0;
    double returnPercent = 0;
    std::int32_t legCount = 0;
    std::uint8_t spare2[4] = {};
    StrategyLeg legs[kMostLegs] = {};

    /// The legs in use. A strategy may lie packed in a larger record: its count is copied before it is clamped.
    int UsedLegs() const { return std::clamp(+legCount, 0, kMostLegs); }
};
static_assert(sizeof(OptionStrategy) == 2168);
static_assert(offsetof(OptionStrategy, kind) == 32 && offsetof(OptionStrategy, description) == 36 &&
              offsetof(OptionStrategy, lastTotal) == 80 && offsetof(OptionStrategy, volume) == 112 &&
              offsetof(OptionStrategy, premium) == 120 && offsetof(OptionStrategy, delta) == 136 &&
              offsetof(OptionStrategy, expectedProfit) == 176 && offsetof(OptionStrategy, legCount) == 192 &&
              offsetof(OptionStrategy, legs) == 200);

/// The option that the T-shaped board reports to its host.
struct STPriceReport {
    FixedText<24> code;
    FixedText<8> market;
};
static_assert(sizeof(STPriceReport) == 32);

/// The figures of one side of a row of the T-shaped board.
struct TPriceFigures {
    double premiumRate = 0;  ///< percent
    std::int64_t volume = 0;
    double last = 0;
    std::int64_t bidVolume = 0;
    double bid = 0;
    double ask = 0;
    std::int64_t askVolume = 0;
};
static_assert(sizeof(TPriceFigures) == 56);

/// One side of a row of the T-shaped board, with its figures as they were shown at the paint before.
struct TPriceCombSide {
    std::uint8_t unused = 0;
    FixedText<24> code;
    FixedText<8> market;
    std::uint8_t padding[7] = {};
    TPriceFigures figures;
    TPriceFigures shown;

    bool Empty() const { return code.view().empty(); }
};
static_assert(sizeof(TPriceCombSide) == 152 && offsetof(TPriceCombSide, figures) == 40 &&
              offsetof(TPriceCombSide, shown) == 96);

/// One strike of the T-shaped board: the call on the left, the put on the right.
struct TPriceCombRow {
    std::int32_t strike = 0;  ///< x 10000
    std::uint8_t unused[4] = {};
    TPriceCombSide call;
    TPriceCombSide put;
};
static_assert(sizeof(TPriceCombRow) == 312 && offsetof(TPriceCombRow, put) == 160);
#pragma pack(pop)

/// An underlying with options, and its contracts in the order the quote service lists them.
struct UnderlyingEntry {
    std::string code;
    std::string market;
    std::string name;
    std::vector<ContractEntry> contracts;

    /// The expiries of the contracts, each once, earliest first.
    std::vector<int> Expiries() const { return Terms(&ContractEntry::expiry, std::nullopt); }
    /// The strikes of the contracts, each once, lowest first; only those of one expiry where it is given.
    std::vector<int> Strikes(std::optional<int> expiry = std::nullopt) const
    {
        return Terms(&ContractEntry::strike, expiry);
    }

private:
    std::vector<int> Terms(std::int32_t ContractEntry::*term, std::optional<int> expiry) const
    {
        std::vector<int> values;
        for (const ContractEntry& contract : contracts)
            if (!expiry || contract.expiry == *expiry)
                values.push_back(contract.*term);
        std::ranges::sort(values);
        values.erase(std::ranges::unique(values).begin(), values.end());
        return values;
    }
};

}  // namespace tt::optionlab
