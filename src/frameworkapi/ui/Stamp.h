#pragma once

#include "frameworkapi/ui/DC.h"

#include <functional>
#include <optional>
#include <vector>

namespace tt {

/// A small shape of one colour that is drawn many times over, as the dots of a chart of thousands of securities. It
/// is drawn once, as `draw` draws it, and kept as the runs of pixels that it set: each copy is then a few fills in
/// place of the shape's outline worked out again. A copy has the pixels that `draw` would give it there; where runs
/// could not stand for them, it is drawn by `draw` itself: on a screen of more pixels than points, through a raster
/// operation, for a shape that is not of one colour or reaches further than it says, and near the top or the left,
/// where a curve's points, worked out in floating point, round otherwise than a whole pixel further on.
class TT_API CStamp {
public:
    /// Draws the shape around a point, in a colour.
    using Draw = std::function<void(CDC& dc, CPoint at, COLORREF color)>;

    /// `reach`: how far the shape reaches from its point, at most, on any side.
    CStamp(Draw draw, int reach);

    void Print(CDC& dc, CPoint at, COLORREF color) const;

private:
    /// Whether runs stand for the shape; they are made at the first print.
    bool HasRuns() const;
    /// The pixels that the shape may cover around a point.
    CRect Reach(CPoint at) const;
    /// The least coordinate at which a copy is a fill of the runs.
    int Threshold() const;

    Draw m_draw;
    int m_reach;
    mutable std::vector<CRect> m_runs;     ///< of the shape around (0, 0)
    mutable std::optional<bool> m_usable;  ///< once the runs were made
};

}  // namespace tt
