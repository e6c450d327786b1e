#pragma once

#include <optional>
#include <span>
#include <vector>

namespace tt::formula {

/// The prices a zigzag follows, by bar: rises are measured on `peaks`, falls on `troughs`.
struct ZigzagPrices {
    std::span<const double> peaks;
    std::span<const double> troughs;
    int first = 0;
    int last = -1;
    double start = 0;  // the price at which the line sets out, at bar `first`
};

/// The turning points of a price series; peaks and troughs alternate after the starting point.
struct Zigzag {
    struct Point {
        int bar = 0;
        double price = 0;
    };
    std::vector<Point> points;
    int firstDirection = 0;  // 1 up, -1 down, 0 when the price never moved far enough
    int direction = 0;       // of the last leg

    /// Joins the points with straight lines.
    void Draw(std::span<double> line) const;

    /// Continues the line from the last point to a later one that is not confirmed yet.
    void DrawTail(std::span<double> line, Point end) const;
};

/// Finds the turns of at least `percent`. Nothing without bars, or once a turning price is not a
/// plausible price (zero or negative, say), since moves are measured relative to it.
std::optional<Zigzag> FindZigzag(const ZigzagPrices& prices, double percent);

}  // namespace tt::formula
