#pragma once

// The twelve option strategies: their builders over one underlying's contracts, the legs priced from a snapshot of
// quotes, the margin of sold options and the totals.

#include "trading/arbitrage/optionlab/Chain.h"

#include <map>
#include <span>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace tt::optionlab {

/// The strategy table of the analysis view holds this many records, and shows one fewer.
inline constexpr int kStrategyCapacity = 5000;
inline constexpr int kMostStrategiesShown = kStrategyCapacity - 1;

/// The names of the strategy kinds, led by "所有策略" (id -1), in the order the selector lists them.
struct StrategyKindName {
    int id = 0;
    std::string_view name;
};
std::span<const StrategyKindName> StrategyKindTable();
/// The name of a kind, or an empty text.
std::string_view StrategyKindNameOf(int kind);

/// An underlying's contracts by type, expiry and strike, so that a builder finds each further leg at once.
class ContractIndex {
public:
    explicit ContractIndex(std::span<const ContractEntry> contracts);

    /// The contracts of a type and expiry in table order.
    std::span<const ContractEntry* const> Series(char type, int expiry) const;
    /// Those of one strike as well.
    std::span<const ContractEntry* const> At(char type, int expiry, int strike) const;

private:
    std::map<std::tuple<char, int>, std::vector<const ContractEntry*>> m_series;
    std::map<std::tuple<char, int, int>, std::vector<const ContractEntry*>> m_strikes;
};

/// What limits the first leg: an expiry and a strike x 10000, 0 meaning any.
struct StrategyFilter {
    int expiry = 0;
    int strike = 0;
};

/// Appends the strategies of one kind that the underlying's contracts form, while fewer than 4999 are listed.
/// `expected` is the underlying's price at expiry for the expected profit. Returns the number listed.
int BuildStrategies(int kind, std::vector<OptionStrategy>& table, const UnderlyingEntry& underlying,
                    const StrategyFilter& filter, const ChainSnapshot& chain, double expected);
/// The same with the underlying's contracts indexed once for several kinds.
int BuildStrategies(int kind, std::vector<OptionStrategy>& table, const UnderlyingEntry& underlying,
                    const ContractIndex& index, const StrategyFilter& filter, const ChainSnapshot& chain,
                    double expected);

/// Prices one leg of a strategy.
void FillLeg(StrategyLeg& leg, const ContractEntry& contract, const MarketQuote& option, const MarketQuote& underlying,
             double volatility, char direction, int quantity, bool withVolatility);
/// The opening margin of one sold contract.
double LegMargin(const ContractEntry& contract, const MarketQuote& option, const MarketQuote& underlying);
/// The totals over the legs and the expected profit and return at the price `expected`.
void SumStrategy(const std::string_view code, const std::string_view market, OptionStrategy& strategy, double expected);
/// Legs priced from one snapshot, each contract once in each direction, however many strategies hold it.
class LegCache {
public:
    LegCache(const ChainSnapshot& chain, bool withVolatility) : m_chain(chain), m_withVolatility(withVolatility) {}
    /// The contract's leg in this direction, of one contract.
    const StrategyLeg& Priced(const ContractEntry& contract, char direction);

private:
    const ChainSnapshot& m_chain;
    bool m_withVolatility;
    std::unordered_map<std::uint64_t, StrategyLeg> m_legs;
};

/// Prices the strategy's legs again from fresh quotes.
void Recalc(OptionStrategy& strategy, const ChainSnapshot& chain, double expected, bool withVolatility);
void Recalc(OptionStrategy& strategy, LegCache& legs, double expected);

}  // namespace tt::optionlab
