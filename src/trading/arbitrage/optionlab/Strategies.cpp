/*
 * Combines the contracts of one underlying into option strategies, prices their legs and adds them
 * up into table rows. BuildStrategies picks a builder for the kind; it walks the possible first
 * legs, finds the partner legs through ContractIndex and hands each match to Builder::Add. Add
 * fills the legs from the chain snapshot, then SumStrategy derives the totals from them. Recalc
 * later reprices an existing row from a snapshot, taking its legs from a LegCache so that
 * strategies with a common contract can share its pricing.
 */
#include "trading/arbitrage/optionlab/Strategies.h"

#include "base/Format.h"
#include "trading/arbitrage/optionlab/api/Pricing.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tt::optionlab {
namespace {

// The entry with id -1 is a choice for the selector, not a kind to build: BuildStrategies adds
// nothing for it.
constexpr StrategyKindName kKindNames[] = {
    {-1, "所有策略"},
    {kLongCall, "认购"},
    {kLongPut, "认沽"},
    {kBullCallSpread, "牛市价差"},
    {kBearPutSpread, "熊市价差"},
    {kBoxSpread, "箱形价差"},
    {kStraddle, "跨式组合"},
    {kStrangle, "宽跨式"},
    {kCondor, "秃鹰组合"},
    {kRiskReversal, "风险逆转"},
    {kButterfly, "蝶式价差"},
    {kStrip, "条式组合"},
    {kStrap, "带式组合"},
};

constexpr char kCall = 'C', kPut = 'P', kBuy = 'B', kSell = 'S';

// One leg still to be priced. The contract is borrowed, and Add copies it into the strategy
// through FillLeg.
struct LegPlan {
    const ContractEntry* contract;
    char direction;
    int quantity;
};

/// Writes strategies into the table for one builder.
class Builder {
public:
    Builder(std::vector<OptionStrategy>& table, const UnderlyingEntry& underlying, const ContractIndex& index,
            const ChainSnapshot& chain, double expected)
        : m_table(table), m_underlying(underlying), m_chain(chain), m_expected(expected), m_index(index)
    {
    }

    // The limit counts the whole table, so rows that earlier calls left there use it up too.
    bool Full() const { return std::ssize(m_table) >= kMostStrategiesShown; }
    const ContractIndex& Index() const { return m_index; }

    /// The contracts of a type that may be the first leg, in table order.
    template <class Each>
    void FirstLegs(char type, const StrategyFilter& filter, Each each) const
    {
        // The filter restricts the first leg alone; the builders choose the partner legs without
        // it. An expiry or strike of 0 in the filter admits all values.
        for (const ContractEntry& contract : m_underlying.contracts) {
            if (Full())
                return;
            if (contract.callOrPut == type && (!filter.expiry || contract.expiry == filter.expiry) &&
                (!filter.strike || contract.strike == filter.strike))
                each(contract);
        }
    }

    void Add(int kind, std::string_view description, std::initializer_list<LegPlan> legs)
    {
        // Checked here as well as in FirstLegs, because one first leg can yield many combinations
        // and the inner loops run on once the table is full.
        if (Full())
            return;
        OptionStrategy& strategy = m_table.emplace_back();
        int n = 0;
        for (const LegPlan& plan : legs) {
            // The last argument leaves out the implied volatility search, so a newly listed leg
            // shows 0 there; its Greeks use the chain's volatility.
            FillLeg(strategy.legs[n++], *plan.contract, m_chain.Of(*plan.contract), m_chain.underlying,
                    m_chain.volatility, plan.direction, plan.quantity, false);
        }
        strategy.kind = kind;
        strategy.description = description;
        // Has to be set before SumStrategy, which loops over legCount legs.
        strategy.legCount = n;
        SumStrategy(m_underlying.code, m_underlying.market, strategy, m_expected);
    }

    /// "50ETF2403" and the like, which every description starts with.
    std::string Stem(const ContractEntry& first) const
    {
        // Cuts the day and the century from the expiry: 20240327 / 100 is 202403, and % 10000
        // leaves 2403.
        return Format("%s%d", m_underlying.name, first.expiry / 100 % 10000);
    }

private:
    std::vector<OptionStrategy>& m_table;
    const UnderlyingEntry& m_underlying;
    const ChainSnapshot& m_chain;
    double m_expected;
    const ContractIndex& m_index;
};

void BuildSingle(Builder& builder, const UnderlyingEntry& underlying, const StrategyFilter& filter, int kind)
{
    const char type = kind == kLongCall ? kCall : kPut;
    builder.FirstLegs(type, filter, [&](const ContractEntry& c1) {
        builder.Add(kind,
                    Format("%s%s%d月%.3f", underlying.name, type == kCall ? "购" : "沽", c1.expiry / 100 % 10000,
                           c1.StrikeYuan()),
                    {{&c1, kBuy, 1}});
    });
}

/// Two legs of one type and expiry at two strikes, the second above (or below) the first.
void BuildSpread(Builder& builder, const StrategyFilter& filter, int kind)
{
    const char type = kind == kBullCallSpread ? kCall : kPut;
    builder.FirstLegs(type, filter, [&](const ContractEntry& c1) {
        // Each strike further out makes its own spread. Calls at 2.4, 2.5 and 2.6 give 2.4/2.5,
        // 2.4/2.6 and 2.5/2.6; for puts the bought leg is the higher strike and the sold one the
        // lower.
        for (const ContractEntry* c2 : builder.Index().Series(type, c1.expiry)) {
            const bool further = kind == kBullCallSpread ? c2->strike > c1.strike : c2->strike < c1.strike;
            if (further)
                builder.Add(kind, Format("%s@%.3f/%.3f", builder.Stem(c1), c1.StrikeYuan(), c2->StrikeYuan()),
                            {{&c1, kBuy, 1}, {c2, kSell, 1}});
        }
    });
}

void BuildBox(Builder& builder, const StrategyFilter& filter)
{
    const ContractIndex& index = builder.Index();
    builder.FirstLegs(kCall, filter, [&](const ContractEntry& c1) {
        // The long call and short put at the lower strike act as a purchase at that strike, and
        // the other two legs as a sale at the upper one. At expiry the box is therefore worth the
        // distance of the strikes at any price: 0.1 for 2.4/2.5. If a put is missing at either
        // strike, At returns an empty span and no box is added.
        for (const ContractEntry* p2 : index.At(kPut, c1.expiry, c1.strike))
            for (const ContractEntry* c3 : index.Series(kCall, c1.expiry))
                if (c3->strike > c1.strike)
                    for (const ContractEntry* p4 : index.At(kPut, c1.expiry, c3->strike))
                        builder.Add(kBoxSpread,
                                    Format("%s@%.3f/%.3f", builder.Stem(c1), c1.StrikeYuan(), c3->StrikeYuan()),
                                    {{&c1, kBuy, 1}, {p2, kSell, 1}, {c3, kSell, 1}, {p4, kBuy, 1}});
    });
}

/// How a combination of a call and a put trades each, and whether its name gives the put's strike too.
struct CallAndPutLegs {
    int kind;
    char callDirection;
    int callQuantity;
    char putDirection;
    int putQuantity;
    bool namesBothStrikes;
};
// The straddle names both strikes although they are equal, so its description repeats the number.
// Strip and strap differ only in which side is doubled: two puts against one call, or two calls
// against one put.
constexpr CallAndPutLegs kCallAndPutLegs[] = {
    {kStraddle, kBuy, 1, kBuy, 1, true}, {kStrangle, kBuy, 1, kBuy, 1, true}, {kRiskReversal, kSell, 1, kBuy, 1, false},
    {kStrip, kBuy, 1, kBuy, 2, false},   {kStrap, kBuy, 2, kBuy, 1, false},
};

/// A call and a put of one expiry: the put at the call's strike, or (strangle) below it.
void BuildCallAndPut(Builder& builder, const StrategyFilter& filter, int kind)
{
    // A kind without a row here builds nothing.
    const auto legs = std::ranges::find(kCallAndPutLegs, kind, &CallAndPutLegs::kind);
    if (legs == std::ranges::end(kCallAndPutLegs))
        return;
    const ContractIndex& index = builder.Index();
    builder.FirstLegs(kCall, filter, [&](const ContractEntry& c1) {
        const auto add = [&](const ContractEntry* p2) {
            const std::string name = legs->namesBothStrikes
                                         ? Format("%s@%.3f/%.3f", builder.Stem(c1), c1.StrikeYuan(), p2->StrikeYuan())
                                         : Format("%s@%.3f", builder.Stem(c1), c1.StrikeYuan());
            builder.Add(kind, name,
                        {{&c1, legs->callDirection, legs->callQuantity}, {p2, legs->putDirection, legs->putQuantity}});
        };
        // The call is the first leg, so a strike filter fixes the upper strike of a strangle and
        // the puts below it vary.
        if (kind == kStrangle) {
            for (const ContractEntry* p2 : index.Series(kPut, c1.expiry))
                if (p2->strike < c1.strike)
                    add(p2);
        } else {
            for (const ContractEntry* p2 : index.At(kPut, c1.expiry, c1.strike))
                add(p2);
        }
    });
}

/// Calls of one expiry at equally spaced strikes: three for the butterfly, four for the condor.
void BuildWings(Builder& builder, const StrategyFilter& filter, int kind)
{
    const ContractIndex& index = builder.Index();
    builder.FirstLegs(kCall, filter, [&](const ContractEntry& c1) {
        for (const ContractEntry* c2 : index.Series(kCall, c1.expiry)) {
            if (c2->strike <= c1.strike)
                continue;
            // Strikes are integers, so the equal spacing is matched exactly. From 24000 and 24500
            // the step is 500, and the third leg must lie at 25000; a condor also needs a fourth
            // at 25500. Where the listed strikes are unevenly spaced, the lookup finds nothing and
            // the combination is skipped.
            const int step = c2->strike - c1.strike;
            for (const ContractEntry* c3 : index.At(kCall, c1.expiry, c2->strike + step)) {
                if (kind == kButterfly) {
                    // The middle strike is sold twice, which balances the two bought wings.
                    builder.Add(kind,
                                Format("%s@%.3f/%.3f/%.3f", builder.Stem(c1), c1.StrikeYuan(), c2->StrikeYuan(),
                                       c3->StrikeYuan()),
                                {{&c1, kBuy, 1}, {c2, kSell, 2}, {c3, kBuy, 1}});
                    continue;
                }
                for (const ContractEntry* c4 : index.At(kCall, c1.expiry, c3->strike + step))
                    builder.Add(kind, Format("%s@%.3f~%.3f", builder.Stem(c1), c1.StrikeYuan(), c4->StrikeYuan()),
                                {{&c1, kBuy, 1}, {c2, kSell, 1}, {c3, kSell, 1}, {c4, kBuy, 1}});
            }
        }
    });
}

}  // namespace

std::span<const StrategyKindName> StrategyKindTable()
{
    return kKindNames;
}

std::string_view StrategyKindNameOf(int kind)
{
    for (const StrategyKindName& entry : kKindNames)
        if (entry.id == kind)
            return entry.name;
    // An unknown kind gives an empty name.
    return {};
}

// The index stores pointers into the given contracts, so they must outlive it and must not move.
// Contracts equal in type, expiry and strike are all kept, in table order, and the builders make a
// combination with each.
ContractIndex::ContractIndex(std::span<const ContractEntry> contracts)
{
    for (const ContractEntry& contract : contracts) {
        // The unary plus yields a plain value, so building the key binds no reference to a field
        // inside the record.
        m_series[{contract.callOrPut, +contract.expiry}].push_back(&contract);
        m_strikes[{contract.callOrPut, +contract.expiry, +contract.strike}].push_back(&contract);
    }
}

std::span<const ContractEntry* const> ContractIndex::Series(char type, int expiry) const
{
    const auto found = m_series.find({type, expiry});
    // The span views the list inside the index and is valid only as long as the index is.
    return found == m_series.end() ? std::span<const ContractEntry* const>{} : found->second;
}

std::span<const ContractEntry* const> ContractIndex::At(char type, int expiry, int strike) const
{
    const auto found = m_strikes.find({type, expiry, strike});
    return found == m_strikes.end() ? std::span<const ContractEntry* const>{} : found->second;
}

int BuildStrategies(int kind, std::vector<OptionStrategy>& table, const UnderlyingEntry& underlying,
                    const StrategyFilter& filter, const ChainSnapshot& chain, double expected)
{
    // The temporary index lives until the call returns. When building several kinds for one
    // underlying, pass a shared index to the other overload instead of indexing the contracts each
    // time.
    return BuildStrategies(kind, table, underlying, ContractIndex(underlying.contracts), filter, chain, expected);
}

int BuildStrategies(int kind, std::vector<OptionStrategy>& table, const UnderlyingEntry& underlying,
                    const ContractIndex& index, const StrategyFilter& filter, const ChainSnapshot& chain,
                    double expected)
{
    // The result is the size of the whole table, not the number of rows added.
    if (underlying.contracts.empty())
        return static_cast<int>(table.size());
    table.reserve(kStrategyCapacity);
    // The kinds other than the box are summed with an expected price of 0, so their expected
    // profit and return refer to that price until Recalc is given another.
    Builder builder(table, underlying, index, chain, kind == kBoxSpread ? expected : 0);
    switch (kind) {
    case kLongCall:
    case kLongPut: BuildSingle(builder, underlying, filter, kind); break;
    case kBullCallSpread:
    case kBearPutSpread: BuildSpread(builder, filter, kind); break;
    case kBoxSpread: BuildBox(builder, filter); break;
    case kStraddle:
    case kStrangle:
    case kRiskReversal:
    case kStrip:
    case kStrap: BuildCallAndPut(builder, filter, kind); break;
    case kCondor:
    case kButterfly: BuildWings(builder, filter, kind); break;
    default: break;
    }
    return static_cast<int>(table.size());
}

// Prices one leg from the snapshot. The contract must not be the leg's own contract field, because
// the leg is reset before most of the contract is read.
void FillLeg(StrategyLeg& leg, const ContractEntry& contract, const MarketQuote& option, const MarketQuote& underlying,
             double volatility, char direction, int quantity, bool withVolatility)
{
    const double K = contract.StrikeYuan(), S = underlying.Price(), r = RISK_FREE_RATE,
                 T = YearsToExpiry(contract.days);
    leg = StrategyLeg{};
    leg.quantity = quantity;
    leg.quantity32 = quantity;
    leg.priceMark = 1;
    leg.strike = contract.strike;
    leg.code = contract.code.view();
    leg.market = contract.market.view();
    leg.callOrPut = contract.callOrPut;
    leg.direction = direction;
    leg.volume = static_cast<std::int32_t>(option.volume);
    leg.openInterest = static_cast<std::int32_t>(option.openInterest);
    leg.expiry = contract.expiry;
    leg.price = option.Price();
    leg.bid = option.bid;
    leg.ask = option.ask;
    leg.previousClose = option.previousClose;
    leg.change = option.change;
    // The premium rate and the volatility take the last price as quoted: none before the first trade.
    leg.premiumRate = 100 * PremiumRate(contract.callOrPut, K, S, option.last);
    leg.impliedVolatility =
        withVolatility ? ImpliedVolatility(K, S, r, volatility, T, option.last, contract.callOrPut) : 0;
    // When the model has no usable input the Greeks are all 0, and the leverage below becomes 0
    // with them.
    const Greeks greeks = CalcGreeks(K, S, r, volatility, T, contract.callOrPut).value_or(Greeks{});
    leg.delta = greeks.delta;
    leg.gamma = greeks.gamma;
    leg.theta = greeks.theta;
    leg.vega = greeks.vega;
    leg.rho = greeks.rho;
    // Leverage is the percentage move of the option for one percent in the underlying: delta 0.5,
    // S 2.5 and a price of 0.1 give 12.5. Before the first trade the previous close stands in for
    // the price.
    const double basis = option.last > kEpsilon ? option.last : option.previousClose;
    leg.leverage = basis > kEpsilon ? std::abs(greeks.delta) * S / basis : 0;
    // Money for one contract, signed as a cost: buying pays the ask, selling receives the bid and
    // counts as negative. At an ask of 0.05 and a unit of 10000 a bought leg costs 500.
    // SumStrategy applies the quantity.
    leg.premium = leg.Bought() ? option.ask * contract.unit : -(option.bid * contract.unit);
    leg.margin = leg.Bought() ? 0 : LegMargin(contract, option, underlying);
    leg.strikeYuan = K;
    leg.unit = contract.unit;
    leg.contract = contract;
}

// Margin for one sold contract, based on the option's settlement price. With margin class 1, a
// call at K 2.6, S 2.5 and settlement 0.05 is 0.1 out of the money: 0.15 * 2.5 - 0.1 is 0.275,
// above the floor of 0.175, so the margin is 0.325 times the unit, or 3250 for 10000.
double LegMargin(const ContractEntry& contract, const MarketQuote& option, const MarketQuote& underlying)
{
    const double K = contract.StrikeYuan(), S = underlying.last, P = option.settlement;
    const bool lowRates = contract.marginClass == 1;
    const double high = lowRates ? 0.15 : 0.25, low = lowRates ? 0.07 : 0.10;
    if (contract.IsCall()) {
        const double outOfTheMoney = std::max(K - S, 0.0);
        return (P + std::max(high * S - outOfTheMoney, low * S)) * contract.unit;
    }
    const double outOfTheMoney = std::max(S - K, 0.0);
    // A put's floor is taken from the strike instead of the underlying, and the sum is capped at
    // the strike, the most a put can be worth at expiry.
    return std::min(P + std::max(high * S - outOfTheMoney, low * K), K) * contract.unit;
}

void SumStrategy(const std::string_view code, const std::string_view market, OptionStrategy& strategy, double expected)
{
    strategy.underlyingCode = code;
    strategy.market = market;
    // Both start at the maximum because the loop takes the minimum: the least traded leg limits
    // the strategy. Without legs they stay at INT_MAX.
    strategy.volume = strategy.openInterest = INT_MAX;
    strategy.lastTotal = strategy.postingTotal = strategy.counterpartyTotal = strategy.previousCloseTotal = 0;
    strategy.premium = strategy.margin = 0;
    strategy.delta = strategy.gamma = strategy.theta = strategy.vega = strategy.rho = 0;
    double intrinsic = 0;
    for (int n = 0; n < strategy.legCount; ++n) {
        const StrategyLeg& leg = strategy.legs[n];
        const double q = static_cast<double>(leg.quantity), signed_ = leg.Sign() * q;
        strategy.volume = std::min(+strategy.volume, +leg.volume);
        strategy.openInterest = std::min(+strategy.openInterest, +leg.openInterest);
        strategy.lastTotal += signed_ * leg.price;
        // Posting waits on the leg's own side of the book, and the counterparty total crosses the
        // spread. Buying at 0.10/0.11 and selling at 0.05/0.06 costs 0.10 - 0.06 = 0.04 posted,
        // but 0.11 - 0.05 = 0.06 against the counterparty.
        strategy.postingTotal += signed_ * (leg.Bought() ? leg.bid : leg.ask);
        strategy.counterpartyTotal += signed_ * (leg.Bought() ? leg.ask : leg.bid);
        strategy.previousCloseTotal += signed_ * leg.previousClose;
        strategy.delta += signed_ * leg.delta;
        strategy.gamma += signed_ * leg.gamma;
        strategy.theta += signed_ * leg.theta;
        strategy.vega += signed_ * leg.vega;
        strategy.rho += signed_ * leg.rho;
        // The leg's premium already carries its sign, so it is multiplied by the bare quantity.
        // Margins are added up leg by leg, with no relief for legs that hedge one another.
        strategy.premium += leg.premium * q;
        if (!leg.Bought())
            strategy.margin += leg.margin * q;
        const double value =
            leg.callOrPut == 'C' ? std::max(expected - leg.strikeYuan, 0.0) : std::max(leg.strikeYuan - expected, 0.0);
        intrinsic += signed_ * value;
    }
    const double unit = std::max(strategy.legCount > 0 ? strategy.legs[0].contract.unit : 1, 1);
    // The profit assumes entry at the counterparty prices and holding to expiry. An intrinsic
    // value of 0.10, a cost of 0.06 and a unit of 10000 give 400; with a margin of 3400 the
    // capital is 4000 and the return 10 percent.
    strategy.expectedProfit = unit * intrinsic - unit * strategy.counterpartyTotal;
    const double capital = unit * strategy.counterpartyTotal + strategy.margin;
    // A credit larger than the margin makes the capital negative, and the return is then given as
    // 0.
    strategy.returnPercent = capital > kEpsilon ? 100 * strategy.expectedProfit / capital : 0;
}

// Prices a contract once for each direction, with quantity 1, and returns the stored leg
// afterwards. Stored legs are not refreshed, so a cache serves a single snapshot.
const StrategyLeg& LegCache::Priced(const ContractEntry& contract, char direction)
{
    // The direction takes the low 8 bits and the stock index the bits above; widening before the
    // shift keeps the index from losing its upper bits.
    const std::uint64_t key =
        static_cast<std::uint64_t>(contract.stockIndex) << 8 | static_cast<std::uint8_t>(direction);
    const auto [at, fresh] = m_legs.try_emplace(key);
    if (fresh)
        FillLeg(at->second, contract, m_chain.Of(contract), m_chain.underlying, m_chain.volatility, direction, 1,
                m_withVolatility);
    return at->second;
}

void Recalc(OptionStrategy& strategy, LegCache& legs, double expected)
{
    // In place: a leg keeps only what it was built from, the contract, direction and quantity.
    for (int n = 0; n < strategy.UsedLegs(); ++n) {
        StrategyLeg& leg = strategy.legs[n];
        // Saved because the assignment below overwrites the whole leg with one priced for a single
        // contract.
        const std::int64_t quantity = leg.quantity;
        const ContractEntry contract = leg.contract;
        leg = legs.Priced(contract, leg.direction);
        leg.quantity = quantity;
        leg.quantity32 = static_cast<std::int32_t>(quantity);
    }
    // Copied out first, since SumStrategy writes these same fields from the views it receives, and
    // a view of the field itself would make source and target overlap.
    const FixedText<24> code = strategy.underlyingCode;
    const FixedText<8> market = strategy.market;
    SumStrategy(code, market, strategy, expected);
}

void Recalc(OptionStrategy& strategy, const ChainSnapshot& chain, double expected, bool withVolatility)
{
    // This cache lasts for one strategy. To reprice many rows from one snapshot, share a LegCache
    // through the other overload, which spares repeated volatility searches for the same contract.
    LegCache legs(chain, withVolatility);
    Recalc(strategy, legs, expected);
}

}  // namespace tt::optionlab
