#include "harness/Bench.h"
#include "trading/arbitrage/optionlab/Strategies.h"
#include "trading/arbitrage/optionlab/api/Pricing.h"

#include <cmath>
#include <cstdio>

// A 400-contract chain of one underlying: four expiries of fifty strikes, a call and a put at each, priced by the
// model with a smile so that every implied volatility has to be searched.

namespace tt::optionlab {
namespace {

constexpr int kExpiries = 4, kStrikes = 50;
constexpr double kSpot = 2.6;

struct BenchChain {
    UnderlyingEntry underlying{.code = "510050", .market = "SH", .name = "50ETF"};
    ChainSnapshot quotes;
};

BenchChain MakeChain()
{
    BenchChain chain;
    chain.quotes.underlying = {.last = kSpot, .bid = kSpot - 0.001, .ask = kSpot + 0.001, .previousClose = 2.58};
    chain.quotes.volatility = 0.22;
    int index = 0;
    for (int e = 0; e < kExpiries; ++e) {
        for (int s = 0; s < kStrikes; ++s) {
            for (const char type : {'C', 'P'}) {
                ContractEntry contract;
                contract.stockIndex = ++index;
                contract.code = std::to_string(10000000 + index);
                contract.market = "SH";
                contract.callOrPut = type;
                contract.strike = 15000 + s * 500;
                contract.expiry = 20240327 + e * 100;
                contract.days = 20 + 30 * e;
                contract.unit = 10000;
                const double K = contract.StrikeYuan(), T = contract.days / 365.0;
                const double smile = 0.2 + 0.6 * std::pow(std::log(kSpot / K), 2);
                const double value = std::max(OptionValue(type, K, kSpot, RISK_FREE_RATE, smile, T), 0.0001);
                chain.quotes.options[contract.stockIndex] = {.last = value,
                                                             .bid = value * 0.99,
                                                             .ask = value * 1.01,
                                                             .previousClose = value,
                                                             .settlement = value};
                chain.underlying.contracts.push_back(contract);
            }
        }
    }
    return chain;
}

// The plain formulas, written out once more: the same polynomial, bracket search and tolerance.
double PlainCdf(double x)
{
    if (x < 0)
        return 1 - PlainCdf(-x);
    const double t = 1 / (1 + 0.33267 * x);
    return 1 - 0.39894228 * std::exp(-x * x / 2) * t * (0.4361836 - t * (0.1201676 - 0.937298 * t));
}

double PlainValue(bool call, double K, double S, double sigma, double T)
{
    const double d1 = (std::log(S / K) + T * (RISK_FREE_RATE + sigma * sigma / 2)) / (sigma * std::sqrt(T));
    const double d2 = d1 - sigma * std::sqrt(T), discounted = K * std::exp(-RISK_FREE_RATE * T);
    return call ? S * PlainCdf(d1) - discounted * PlainCdf(d2) : discounted * PlainCdf(-d2) - S * PlainCdf(-d1);
}

double PlainVolatility(bool call, double K, double S, double sigma, double T, double price)
{
    double lower = 0, upper = 0;
    for (int n = 1;; ++n) {
        const double value = PlainValue(call, K, S, sigma, T);
        double next;
        if (value < price - 1e-8) {
            lower = sigma;
            next = upper > 0 ? (sigma + upper) / 2 : 2 * sigma;
        } else if (value <= price + 1e-8) {
            return sigma;
        } else {
            upper = sigma;
            next = (sigma + lower) / 2;
        }
        if (std::abs(next - sigma) < 0.003 || n >= 13)
            return lower > 0 && upper > 0 ? next : 0;
        sigma = next;
    }
}

struct PlainFigures {
    double value, volatility, delta, gamma, theta, vega, rho;
};

PlainFigures PlainLeg(const ContractEntry& contract, const MarketQuote& quote, double sigma)
{
    const bool call = contract.callOrPut == 'C';
    const double K = contract.StrikeYuan(), S = kSpot, T = contract.days / 365.0, r = RISK_FREE_RATE;
    const double d1 = (std::log(S / K) + T * (r + sigma * sigma / 2)) / (sigma * std::sqrt(T));
    const double d2 = d1 - sigma * std::sqrt(T), discounted = K * std::exp(-r * T);
    const double density = 0.39894228 * std::exp(-d1 * d1 / 2);
    const double decay = S * density * sigma / (2 * std::sqrt(T));
    return {PlainValue(call, K, S, sigma, T),
            PlainVolatility(call, K, S, sigma, T, quote.last),
            call ? PlainCdf(d1) : PlainCdf(d1) - 1,
            density / (S * sigma * std::sqrt(T)),
            (call ? -decay - r * discounted * PlainCdf(d2) : r * discounted * PlainCdf(-d2) - decay) * 100 / 365,
            density * S * std::sqrt(T),
            call ? T * discounted * PlainCdf(d2) : -T * discounted * PlainCdf(-d2)};
}

const bench::Benchmark chainBench("option-chain", [] {
    const BenchChain chain = MakeChain();
    std::vector<StrategyLeg> legs(chain.underlying.contracts.size());
    std::vector<PlainFigures> plain(legs.size());
    const auto ours = [&] {
        for (std::size_t n = 0; n < legs.size(); ++n) {
            const ContractEntry& contract = chain.underlying.contracts[n];
            FillLeg(legs[n], contract, chain.quotes.Of(contract), chain.quotes.underlying, chain.quotes.volatility, 'B',
                    1, true);
        }
        bench::Keep(legs.back().delta);
    };
    const auto floor = [&] {
        for (std::size_t n = 0; n < plain.size(); ++n) {
            const ContractEntry& contract = chain.underlying.contracts[n];
            plain[n] = PlainLeg(contract, chain.quotes.Of(contract), chain.quotes.volatility);
        }
        bench::Keep(plain.back().delta);
    };
    const bench::Measurement measured = bench::Compare(ours, floor);
    const double perVolatility = bench::Time([&] {
        double sum = 0;
        for (const ContractEntry& contract : chain.underlying.contracts)
            sum += ImpliedVolatility(contract.StrikeYuan(), kSpot, RISK_FREE_RATE, 0.22, contract.days / 365.0,
                                     chain.quotes.Of(contract).last, contract.callOrPut);
        bench::Keep(sum);
    });
    std::printf("option-chain: %.0f ns per implied volatility\n",
                perVolatility * 1000 / static_cast<double>(legs.size()));
    return measured;
});

const bench::Benchmark strategiesBench("option-strategies", [] {
    const BenchChain chain = MakeChain();
    const auto& contracts = chain.underlying.contracts;
    const auto ours = [&] {
        std::vector<OptionStrategy> table;
        const ContractIndex index(chain.underlying.contracts);
        for (int kind = 0; kind < kStrategyKindCount; ++kind)
            BuildStrategies(kind, table, chain.underlying, index, {}, chain.quotes, 0);
        bench::Keep(table.size());
    };
    // The same legs enumerated from a plain index, priced by the same leg and totals.
    const auto floor = [&] {
        std::map<std::tuple<char, int, int>, const ContractEntry*> byTerms;
        std::map<std::pair<char, int>, std::vector<const ContractEntry*>> bySeries;
        for (const ContractEntry& c : contracts) {
            byTerms.emplace(std::tuple{c.callOrPut, c.expiry, c.strike}, &c);
            bySeries[{c.callOrPut, c.expiry}].push_back(&c);
        }
        const auto find = [&](char type, int expiry, int strike) -> const ContractEntry* {
            const auto found = byTerms.find({type, expiry, strike});
            return found == byTerms.end() ? nullptr : found->second;
        };
        std::vector<OptionStrategy> table;
        table.reserve(kStrategyCapacity);
        const auto add = [&](int kind, std::initializer_list<std::tuple<const ContractEntry*, char, int>> legs) {
            if (std::ssize(table) >= kMostStrategiesShown)
                return;
            OptionStrategy& s = table.emplace_back();
            for (const auto& [c, side, q] : legs)
                FillLeg(s.legs[s.legCount++], *c, chain.quotes.Of(*c), chain.quotes.underlying, chain.quotes.volatility,
                        side, q, false);
            s.kind = kind;
            char description[40];
            const auto* c1 = std::get<0>(*legs.begin());
            std::snprintf(description, sizeof description, "%s%d@%.3f/%.3f", "50ETF", c1->expiry / 100 % 10000,
                          c1->StrikeYuan(), std::get<0>(*(legs.end() - 1))->StrikeYuan());
            s.description = description;
            SumStrategy("510050", "SH", s, 0);
        };
        for (int kind = 0; kind < kStrategyKindCount; ++kind) {
            for (const ContractEntry& c1 : contracts) {
                const char first = kind == kLongPut || kind == kBearPutSpread ? 'P' : 'C';
                if (c1.callOrPut != first)
                    continue;
                const auto& calls = bySeries[{'C', c1.expiry}];
                const auto& puts = bySeries[{'P', c1.expiry}];
                const ContractEntry* p1 = find('P', c1.expiry, c1.strike);
                switch (kind) {
                case kLongCall:
                case kLongPut: add(kind, {{&c1, 'B', 1}}); break;
                case kBullCallSpread:
                    for (const auto* c2 : calls)
                        if (c2->strike > c1.strike)
                            add(kind, {{&c1, 'B', 1}, {c2, 'S', 1}});
                    break;
                case kBearPutSpread:
                    for (const auto* p2 : puts)
                        if (p2->strike < c1.strike)
                            add(kind, {{&c1, 'B', 1}, {p2, 'S', 1}});
                    break;
                case kBoxSpread:
                    for (const auto* c3 : calls)
                        if (const auto* p4 = find('P', c1.expiry, c3->strike); p1 && c3->strike > c1.strike && p4)
                            add(kind, {{&c1, 'B', 1}, {p1, 'S', 1}, {c3, 'S', 1}, {p4, 'B', 1}});
                    break;
                case kStrangle:
                    for (const auto* p2 : puts)
                        if (p2->strike < c1.strike)
                            add(kind, {{&c1, 'B', 1}, {p2, 'B', 1}});
                    break;
                case kCondor:
                case kButterfly:
                    for (const auto* c2 : calls) {
                        const int step = c2->strike - c1.strike;
                        const auto* c3 = step > 0 ? find('C', c1.expiry, c2->strike + step) : nullptr;
                        const auto* c4 = c3 ? find('C', c1.expiry, c3->strike + step) : nullptr;
                        if (kind == kButterfly && c3)
                            add(kind, {{&c1, 'B', 1}, {c2, 'S', 2}, {c3, 'B', 1}});
                        else if (kind == kCondor && c4)
                            add(kind, {{&c1, 'B', 1}, {c2, 'S', 1}, {c3, 'S', 1}, {c4, 'B', 1}});
                    }
                    break;
                default:
                    if (p1)
                        add(kind, {{&c1, kind == kRiskReversal ? 'S' : 'B', kind == kStrap ? 2 : 1},
                                   {p1, 'B', kind == kStrip ? 2 : 1}});
                }
            }
        }
        bench::Keep(table.size());
    };
    std::printf("option-strategies: all kinds in %.1f ms\n", bench::Once(ours) / 1000);
    return bench::Compare(ours, floor);
});

}  // namespace
}  // namespace tt::optionlab
