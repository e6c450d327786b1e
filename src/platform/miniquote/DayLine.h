#pragma once

#include "frameworkapi/quoteengine/Intraday.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/hub/api/Requests.h"

#include <vector>

namespace tt::miniquote {

/// Today's minutes of one security, as the small charts draw them.
struct DayLine {
    struct Point {
        float price = 0;
        float average = 0;
    };

    DayLine() = default;
    DayLine(const DayLine&) = delete;
    DayLine& operator=(const DayLine&) = delete;
    ~DayLine();

    SecurityKey security;
    stock_hq quote;
    std::vector<Point> points;  ///< one per minute reached, the open first
    int dayMinutes = 0;         ///< the slots of the whole day, so that the lines end where the day has come

    bool Bound() const { return !security.code.view().empty(); }
    double PreviousClose() const { return quote[Field::PreviousClose]; }
    /// Shows another security; the day of the former one is no longer asked for.
    void SetSecurity(std::string_view code, std::string_view market);
    /// Reads the quote and the minutes anew; true when anything drawn changed. Until the feed has taken the request,
    /// it asks for the security's day, announced to `window`: the service keeps the minutes only of what was asked.
    bool Reload(HWND window);
    /// Takes the feed's notices about the request: true for those that leave the line to be read again.
    bool OnFeedNotice(std::uint32_t command);

private:
    quotes::RequestId m_request = quotes::kNoRequest;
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
