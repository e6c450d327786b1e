/*
 * Scales the members of an ETF's index so that, at the previous closes, they are worth one
 * creation unit of the fund, rounds each to whole lots and lets cash take up the difference.
 */
#include "practice/market/Baskets.h"

#include <cmath>

namespace tt::practice {

namespace {

constexpr std::int64_t kUnit = 900'000;

}  // namespace

std::optional<CreationBasket> CreationBasketOf(const Market& market, int etf)
{
    const Security& fund = market.Securities()[etf];
    if (fund.kind != Kind::Etf || fund.underlying < 0)
        return std::nullopt;
    const std::vector<int> members = market.Members(fund.underlying);
    double base = 0;
    for (const int id : members)
        base += market.IndexWeight(id) * market.Today(id).previousClose;
    if (members.empty() || base <= 0)
        return std::nullopt;

    // The quoted IOPV is the index level times the ratio, and the level moves by each member's weighted change.
    const double level = market.Today(fund.underlying).previousClose;
    CreationBasket basket{.etf = etf, .unit = kUnit, .nav = level * fund.ratio / Yuan};
    double held = 0;
    for (const int id : members) {
        const Security& member = market.Securities()[id];
        // Times the close and summed over the members, weight / base comes to 1, so the unrounded
        // basket is worth exactly nav * kUnit.
        const double exact = static_cast<double>(kUnit) * fund.ratio * level * market.IndexWeight(id) / base;
        // With lots of 100, 1,249 shares become 1,200 and 1,250 become 1,300.
        const auto lots = std::llround(exact / member.lot);
        if (lots <= 0)
            continue;
        const DayPlan& today = market.Today(id);
        CreationBasket::Component component{.id = id, .quantity = lots * member.lot};
        const double value = static_cast<double>(component.quantity) * today.previousClose / Yuan;
        if (today.Suspended()) {
            component.cashOnly = true;
            component.cashAmount = std::round(value * 100) / 100;
        }
        held += value;
        basket.components.push_back(component);
    }
    // Negative when more was rounded up than down. Cash-only components are already in `held`.
    basket.cash = std::round((basket.nav * static_cast<double>(kUnit) - held) * 100) / 100;
    return basket;
}

}  // namespace tt::practice
