/*
 * Turns prices into straight legs between turning points in one pass over the bars. FindZigzag
 * checks the range and runs a ZigzagPass, whose last point stays provisional: it moves on with the
 * current leg until an opposite move reaches the threshold. Draw and DrawTail then interpolate
 * between points, bar by bar.
 */
#include "formula/series/Zigzag.h"

namespace tt::formula {
namespace {

using Point = Zigzag::Point;

constexpr double kLowestPrice = 0.001;
constexpr double kHighestPrice = 99999999;

// Writes both end bars, so `line` must reach `to.bar`. The early return also keeps the division
// from zero.
void DrawLeg(std::span<double> line, Point from, Point to)
{
    if (to.bar <= from.bar)
        return;
    for (int bar = from.bar; bar <= to.bar; ++bar)
        line[bar] = from.price + (bar - from.bar) * (to.price - from.price) / (to.bar - from.bar);
}

class ZigzagPass {
public:
    ZigzagPass(const ZigzagPrices& prices, double percent)
        : m_prices(prices), m_threshold(percent / 100), m_highest{prices.first, prices.start}, m_lowest(m_highest)
    {
        m_zigzag.points.push_back(m_highest);
    }

    std::optional<Zigzag> Run()
    {
        for (int bar = m_prices.first + 1; bar <= m_prices.last; ++bar) {
            const double last = m_zigzag.points.back().price;
            if (last < kLowestPrice || last > kHighestPrice)
                return std::nullopt;
            Step(bar, (Peak(bar).price - last) / last, (last - Trough(bar).price) / last);
        }
        // Moves the result out, so a pass can run only once.
        return std::move(m_zigzag);
    }

private:
    Point Peak(int bar) const { return {bar, m_prices.peaks[bar]}; }
    Point Trough(int bar) const { return {bar, m_prices.troughs[bar]}; }

    // Extending a leg goes before turning: in a rise, a bar with a new high and a deep trough only
    // raises the last point. At 10 percent, a peak of 100 turns at a trough of 89, since 0.11
    // reaches 0.1.
    void Step(int bar, double rise, double fall)
    {
        const int direction = m_zigzag.direction;
        if (direction > 0 && rise > 0)
            m_zigzag.points.back() = Peak(bar);
        else if (direction < 0 && fall > 0)
            m_zigzag.points.back() = Trough(bar);
        else if (direction <= 0 && rise >= m_threshold)
            Turn(Peak(bar), 1);
        else if (direction >= 0 && fall >= m_threshold)
            Turn(Trough(bar), -1);
        else if (direction == 0)
            SeekFirstTurn(bar);
    }

    // Before the first leg, a move also counts from the extremes seen so far.
    void SeekFirstTurn(int bar)
    {
        const Point peak = Peak(bar);
        const Point trough = Trough(bar);
        // Step has already tested the rise from the start. With a start of 100 and 10 percent, a
        // trough of 95 and a later peak of 105 rise 5 percent from the start but 10.5 from the
        // trough, so both become points.
        if ((peak.price - m_lowest.price) / m_lowest.price >= m_threshold) {
            m_zigzag.points.push_back(Trough(m_lowest.bar));
            Turn(peak, 1);
        } else if ((m_highest.price - trough.price) / m_highest.price >= m_threshold) {
            m_zigzag.points.push_back(Peak(m_highest.bar));
            Turn(trough, -1);
        } else {
            // Updated after both tests, so one bar's own trough and peak form no leg here.
            if (peak.price > m_highest.price)
                m_highest = peak;
            if (trough.price < m_lowest.price)
                m_lowest = trough;
        }
    }

    void Turn(Point point, int direction)
    {
        m_zigzag.points.push_back(point);
        m_zigzag.direction = direction;
        if (m_zigzag.firstDirection == 0)
            m_zigzag.firstDirection = direction;
    }

    const ZigzagPrices& m_prices;
    double m_threshold;
    Point m_highest;
    Point m_lowest;
    Zigzag m_zigzag;
};

}  // namespace

void Zigzag::Draw(std::span<double> line) const
{
    for (std::size_t i = 1; i < points.size(); ++i)
        DrawLeg(line, points[i - 1], points[i]);
}

void Zigzag::DrawTail(std::span<double> line, Point end) const
{
    // Needs at least one point; a FindZigzag result holds its starting point.
    DrawLeg(line, points.back(), end);
}

std::optional<Zigzag> FindZigzag(const ZigzagPrices& prices, double percent)
{
    if (prices.first < 0 || prices.last < prices.first)
        return std::nullopt;
    return ZigzagPass(prices, percent).Run();
}

}  // namespace tt::formula
