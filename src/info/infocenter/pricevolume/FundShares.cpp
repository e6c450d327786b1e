/*
 * Turns the money bought and sold in four order sizes into shares of the whole, for one day and
 * for a run of days up to it. UpdateFundShares finds the day's record by date; ComputeSpanShares
 * adds up the flows of its days and hands the sum to ComputeDayShares, so both groups follow the
 * same arithmetic.
 */
#include "info/infocenter/pricevolume/FundShares.h"

#include <algorithm>
#include <cmath>

namespace tt::info {

namespace {

/// Amounts and shares below this count as none.
constexpr double kNone = 0.0001;

double Sum(const std::array<double, 4>& amounts)
{
    return amounts[0] + amounts[1] + amounts[2] + amounts[3];
}

}  // namespace

bool ComputeDayShares(const formula::server::MoneyFlow& flow, FundShareGroup& group)
{
    const double bought = Sum(flow.bought), sold = Sum(flow.sold);
    if (bought < kNone || sold < kNone)
        return false;
    const double total = bought + sold;
    double net = 0;
    for (std::size_t k = 0; k < flow.bought.size(); ++k)
        net += std::abs(flow.bought[k] - flow.sold[k]);
    group.total = static_cast<float>(total);
    group.net = static_cast<float>(net);
    for (std::size_t k = 0; k < flow.bought.size(); ++k) {
        group.bought[k] = static_cast<float>(flow.bought[k] / total);
        group.sold[k] = static_cast<float>(flow.sold[k] / total);
        // With 30 bought, 10 sold and a net of 40, the inflow is 0.5 and the outflow -0.5. Only
        // the inflow is cut off at 0, so a negative outflow marks a size that bought more.
        const double inflow = net > 0 ? (flow.bought[k] - flow.sold[k]) / net : 0;
        group.inflow[k] = static_cast<float>(inflow < kNone ? 0 : inflow);
        group.outflow[k] = static_cast<float>(-inflow);
    }
    return true;
}

bool ComputeSpanShares(std::span<const formula::server::DayMoneyFlow> days, std::size_t last, FundShareGroup& group)
{
    if (last >= days.size())
        return false;
    // Near the start the span is shorter: a last of 5 takes days 0 to 5, a last of 40 takes days
    // 10 to 40.
    const std::size_t first = last - std::min<std::size_t>(last, kFundSpanDays);
    formula::server::MoneyFlow span;
    for (const auto& day : days.subspan(first, last - first + 1))
        for (std::size_t k = 0; k < span.bought.size(); ++k) {
            span.bought[k] += day.flow.bought[k];
            span.sold[k] += day.flow.sold[k];
        }
    return ComputeDayShares(span, group);
}

void UpdateFundShares(std::span<const formula::server::DayMoneyFlow> days, int date, FundShareBlock& shares)
{
    const auto found = std::ranges::find(days, date, &formula::server::DayMoneyFlow::date);
    if (found == days.end()) {
        shares.day = {};
        return;
    }
    if (ComputeDayShares(found->flow, shares.day) &&
        !ComputeSpanShares(days, static_cast<std::size_t>(found - days.begin()), shares.span))
        shares.span = {};
}

}  // namespace tt::info
