#pragma once

#include "frameworkapi/quoteengine/Intraday.h"
#include "frameworkapi/ui/DC.h"

#include <vector>

namespace tt::miniquote {

/// Today's minutes of one security, as the small charts draw them.
struct DayLine {
    struct Point {
        float price = 0;
        float average = 0;
    };

    SecurityKey security;
    stock_hq quote;
    std::vector<Point> points;  ///< one per minute reached, the open first
    int dayMinutes = 0;         ///< the slots of the whole day, so that the lines end where the day has come

    bool Bound() const { return !security.code.view().empty(); }
    double PreviousClose() const { return quote[Field::PreviousClose]; }
    /// Reads the quote and the minutes anew; true when anything drawn changed.
    bool Reload();
};

/// Where a day's minutes and a range of values fall in a rectangle.
class DayScale {
public:
    DayScale(const CRect& plot, int dayMinutes, double low, double high);

    int X(std::size_t minute) const;
    int Y(double value) const;

private:
    CRect m_plot;
    int m_lastSlot;
    double m_low, m_high;
};

/// The lowest and highest price and average of a line, widened to be even around `centre`.
std::pair<double, double> EvenRange(const DayLine& line, double centre);

/// Draws one series of a line, from the open to the last minute reached.
template <class Value>
void DrawSeries(CDC& dc, const DayScale& scale, std::size_t count, COLORREF color, Value&& value)
{
    std::vector<CPoint> points;
    points.reserve(count);
    for (std::size_t minute = 0; minute < count; ++minute)
        points.push_back({scale.X(minute), scale.Y(value(minute))});
    dc.SelectObject(CPen{color});
    dc.Polyline(points);
}

}  // namespace tt::miniquote
