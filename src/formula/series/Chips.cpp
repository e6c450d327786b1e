#include "formula/series/Chips.h"

#include <algorithm>
#include <cmath>

namespace tt::formula {
namespace {

// Beyond any quoted price: bars this far apart are damaged, and get no distribution.
constexpr double kWidestRange = 1e7;

// Lets a sum that rounding left just short of its exact value still count as reached.
constexpr double kRoundingSlack = 1e-12;

// Feeds state the capital in different units, which shows as an impossible turnover.
double PlausibleTurnover(double percent)
{
    for (int attempt = 0; attempt < 2 && percent > 100; ++attempt)
        percent /= 10;
    return std::min(percent, 100.0);
}

}  // namespace

std::vector<double> Turnovers(std::span<const analysisdata> bars, std::span<const analysisdata_gb> capital,
                              double unknown)
{
    std::vector<double> turnover(bars.size(), unknown);
    for (std::size_t bar = 0; bar < turnover.size() && bar < capital.size(); ++bar) {
        if (capital[bar].circulatingShares > 0)
            turnover[bar] = bars[bar].volume / capital[bar].circulatingShares;
    }
    return turnover;
}

ChipGrid::ChipGrid(double lowest, double highest) : m_lowest(lowest)
{
    const double range = std::trunc(highest - lowest + 1);
    if (!(range >= 1 && range <= kWidestRange))
        return;
    m_stepsPerUnit = range < 5 ? 1000 : range < 50 ? 100 : range < 100 ? 10 : 1;
    m_changes.resize(static_cast<std::size_t>(range * m_stepsPerUnit) + 4);
    Clear();
}

void ChipGrid::Clear()
{
    if (m_firstUsed <= m_lastUsed)
        std::fill(m_changes.begin() + m_firstUsed, m_changes.begin() + m_lastUsed + 2, 0.0);
    m_firstUsed = static_cast<int>(m_changes.size());
    m_lastUsed = -1;
    m_total = 0;
}

void ChipGrid::Spread(double low, double high, double amount)
{
    const double from = (low - m_lowest) * m_stepsPerUnit;
    const double to = std::max((high - m_lowest) * m_stepsPerUnit, 1.0);
    if (!(from >= 0 && from <= to && to + 2 < static_cast<double>(m_changes.size())))
        return;
    const int first = static_cast<int>(from);
    const int last = static_cast<int>(to);
    const double share = amount / (last - first + 1);
    m_changes[first] += share;
    m_changes[last + 1] -= share;
    m_firstUsed = std::min(m_firstUsed, first);
    m_lastUsed = std::max(m_lastUsed, last);
    m_total += amount;
}

void ChipGrid::Scale(double factor)
{
    if (m_firstUsed <= m_lastUsed) {
        for (double& change : std::span(m_changes).subspan(m_firstUsed, m_lastUsed - m_firstUsed + 2))
            change *= factor;
    }
    m_total *= factor;
}

std::optional<double> ChipGrid::PriceAt(double percent) const
{
    if (!(m_total > 0 && percent <= 100))
        return std::nullopt;
    if (percent <= 0)
        return m_lowest;
    const double wanted = m_total * (percent / 100 - kRoundingSlack);
    double holdings = 0;
    double below = 0;
    int step = m_firstUsed;
    for (; step < m_lastUsed; ++step) {
        holdings += m_changes[step];
        below += holdings;
        if (below >= wanted)
            break;
    }
    return m_lowest + step / m_stepsPerUnit;
}

void AverageCost(std::span<const double> lows, std::span<const double> highs, std::span<const double> turnover,
                 int first, std::span<double> cost)
{
    constexpr double kAssumedFirstTurnover = 0.01;
    constexpr double kAssumedTurnover = 0.001;
    const int count = static_cast<int>(lows.size());
    if (first >= count)
        return;

    double average = cost[first] = (highs[first] + lows[first]) / 2;
    double weight = turnover[first] < 0 ? kAssumedFirstTurnover : turnover[first];
    for (int bar = first + 1; bar < count; ++bar) {
        const double bought = turnover[bar] < 0 ? kAssumedTurnover : PlausibleTurnover(turnover[bar]);
        const double kept = (100 - bought) * weight / 100;
        weight = kept + bought;
        if (weight != 0)
            average = cost[bar] = (average * kept + bought * (highs[bar] + lows[bar]) / 2) / weight;
    }
}

}  // namespace tt::formula
