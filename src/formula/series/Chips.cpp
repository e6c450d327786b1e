#include "formula/series/Chips.h"

#include <algorithm>
#include <bit>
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
    // A Fenwick tree counts from 1: node 0 is never used.
    const std::size_t nodes = static_cast<std::size_t>(range * m_stepsPerUnit) + 5;
    m_changes.resize(nodes);
    m_weightedChanges.resize(nodes);
    Clear();
}

void ChipGrid::Clear()
{
    // Changes were added at the steps used and at the one after the last; they went into the nodes of those steps
    // and into nodes above the last, each of which also covers the last, and so lies on the way up from it.
    if (m_firstUsed <= m_lastUsed) {
        const auto zero = [&](std::size_t node) { m_changes[node] = m_weightedChanges[node] = 0; };
        const std::size_t last = static_cast<std::size_t>(m_lastUsed) + 2;
        for (std::size_t node = static_cast<std::size_t>(m_firstUsed) + 1; node <= last; ++node)
            zero(node);
        for (std::size_t node = last; node < m_changes.size(); node += node & -node)
            zero(node);
    }
    m_firstUsed = static_cast<int>(m_changes.size());
    m_lastUsed = -1;
    m_total = 0;
    m_scale = 1;
}

void ChipGrid::AddChange(int step, double change)
{
    const double weighted = change * step;
    for (std::size_t node = static_cast<std::size_t>(step) + 1; node < m_changes.size(); node += node & -node) {
        m_changes[node] += change;
        m_weightedChanges[node] += weighted;
    }
}

void ChipGrid::Spread(double low, double high, double amount)
{
    const double from = (low - m_lowest) * m_stepsPerUnit;
    const double to = std::max((high - m_lowest) * m_stepsPerUnit, 1.0);
    if (!(from >= 0 && from <= to && to + 3 < static_cast<double>(m_changes.size())))
        return;
    const int first = static_cast<int>(from);
    const int last = static_cast<int>(to);
    const double share = amount / (last - first + 1) / m_scale;
    AddChange(first, share);
    AddChange(last + 1, -share);
    m_firstUsed = std::min(m_firstUsed, first);
    m_lastUsed = std::max(m_lastUsed, last);
    m_total += amount;
}

void ChipGrid::StoreScale()
{
    for (double& change : m_changes)
        change *= m_scale;
    for (double& change : m_weightedChanges)
        change *= m_scale;
    m_scale = 1;
}

void ChipGrid::Scale(double factor)
{
    // Far below any share that still counts, yet far above the smallest number, so that the stored holdings,
    // divided by the scale, stay finite.
    constexpr double kSmallestScale = 1e-100;
    m_total *= factor;
    if (!(factor > 0)) {
        // Nothing is left; the steps that were used stay the range that a percentile is looked for in.
        const int firstUsed = m_firstUsed, lastUsed = m_lastUsed;
        Clear();
        m_firstUsed = firstUsed;
        m_lastUsed = lastUsed;
        return;
    }
    m_scale *= factor;
    if (m_scale < kSmallestScale)
        StoreScale();
}

std::optional<double> ChipGrid::PriceAt(double percent) const
{
    if (!(m_total > 0 && percent <= 100))
        return std::nullopt;
    if (percent <= 0)
        return m_lowest;
    const double wanted = m_total * (percent / 100 - kRoundingSlack) / m_scale;
    // Walks down the trees to the first step whose holdings at or below it reach `wanted`: those of the steps below
    // `node` are `node` times the sum of their changes less the sum of the changes times their steps.
    std::size_t below = 0;
    double changes = 0;
    double weighted = 0;
    for (std::size_t span = std::bit_floor(m_changes.size() - 1); span > 0; span /= 2) {
        const std::size_t node = below + span;
        if (node >= m_changes.size())
            continue;
        const double nodeChanges = changes + m_changes[node];
        const double nodeWeighted = weighted + m_weightedChanges[node];
        if (static_cast<double>(node) * nodeChanges - nodeWeighted < wanted) {
            below = node;
            changes = nodeChanges;
            weighted = nodeWeighted;
        }
    }
    const int step = std::clamp(static_cast<int>(below), m_firstUsed, m_lastUsed);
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
