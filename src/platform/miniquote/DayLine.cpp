/*
 * Keeps one security's quote and the minute points of its day, and maps them to pixels. Feed
 * notices tell whether a reload is worthwhile; reloading requests the day's data if no request is
 * held, then reads what the hub has at that moment. The scale turns minutes and prices into plot
 * coordinates, over a range that can be centred on a given price.
 */
#include "platform/miniquote/DayLine.h"

#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

#include <algorithm>
#include <cmath>

namespace tt::miniquote {

DayLine::~DayLine()
{
    quotes::ReleaseRequest(m_request);
}

// Setting the same security again keeps its running request. The old quote and points stay until
// the next Reload.
void DayLine::SetSecurity(std::string_view code, std::string_view market)
{
    const SecurityKey next{market, code};
    if (next.code.view() != security.code.view() || next.market.view() != security.market.view())
        quotes::ReleaseRequest(m_request);
    security = next;
}

// True for a notice after which Reload may find something new.
bool DayLine::OnFeedNotice(std::uint32_t command)
{
    switch (command) {
    case quotes::FEED_NOTICE_PARTIAL:
    case quotes::FEED_NOTICE_DONE:
    case quotes::FEED_NOTICE_TODAY_MINUTES: return true;
    case quotes::DATA_NOTIFY_RELOAD: quotes::ReleaseRequest(m_request); return true;
    // The connection's ids are void: nothing is to be released, and the next reload asks again.
    case quotes::FEED_NOTICE_CLOSED: m_request = quotes::kNoRequest; return true;
    default: return false;
    }
}

// Returns whether anything differs from the last reload. A security without a position in the hub
// ends up with no points and zero minutes, so an earlier line is cleared.
bool DayLine::Reload(HWND window)
{
    const stock_hq fresh = quotes::GetQuoteByCode(security.code, security.market).value_or(stock_hq{});
    // Asked only while no request is held, so repeated reloads don't pile up requests; without a
    // window the data is merely read.
    if (fresh.position != kNoPosition && window && m_request == quotes::kNoRequest) {
        // As an intraday chart asks: the ticks, or where the market sends them the trade-by-trade records.
        const quotes::TodayRequest& today =
            quotes::GetDataLevel(security.market) == 0 ? quotes::RequestTodayTicks : quotes::RequestTodayMatches;
        m_request = today(window, m_request, quotes::CodeOfQuote(fresh), false);
    }
    VQONEMINUTEMAP_DATA map;
    map.quote = fresh;
    std::vector<Point> fresher;
    int slots = 0;
    if (fresh.position != kNoPosition && quotes::ReadMinuteMap(fresh.position, 0, map)) {
        slots = map.rowsPerDay;
        fresher.reserve(map.rows.size());
        for (const VQMINUTEMAP_ITEM& row : map.rows)
            fresher.push_back({row.price, row.average});
    }
    // Compared before the members are overwritten below, which would lose the old state.
    const bool changed = fresh.values != quote.values || slots != dayMinutes || fresher.size() != points.size() ||
                         !std::ranges::equal(fresher, points, [](const Point& a, const Point& b) {
                             return a.price == b.price && a.average == b.average;
                         });
    quote = fresh;
    points = std::move(fresher);
    dayMinutes = slots;
    return changed;
}

// Keeps both divisors above zero: the last slot is at least 1, and an empty or reversed range
// becomes one unit high.
DayScale::DayScale(const CRect& plot, int dayMinutes, double low, double high)
    : m_plot(plot), m_lastSlot(std::max(dayMinutes - 1, 1)), m_low(low), m_high(high > low ? high : low + 1)
{
}

// With 241 minutes and a plot 481 wide, minute 120 lies 120 * 480 / 240 = 240 pixels from the
// left; minutes past the last slot stay on the right edge.
int DayScale::X(std::size_t minute) const
{
    return m_plot.left +
           static_cast<int>(std::min<std::size_t>(minute, m_lastSlot) * (m_plot.Width() - 1) / m_lastSlot);
}

// Prices grow upwards from the bottom pixel row: in a range of 9 to 11 on a plot 101 high, 10 lies
// 50 rows above it. Values outside the range are not clamped.
int DayScale::Y(double value) const
{
    const double share = (value - m_low) / (m_high - m_low);
    return m_plot.bottom - 1 - static_cast<int>(std::lround(share * (m_plot.Height() - 1)));
}

std::pair<double, double> EvenRange(const DayLine& line, double centre)
{
    double reach = 0;
    for (const DayLine::Point& point : line.points) {
        for (const float value : {point.price, point.average}) {
            if (value > 0)
                reach = std::max(reach, std::abs(value - centre));
        }
    }
    // A flat day still gets a scale: a hundredth of the price either way.
    reach = std::max(reach, centre * 0.01);
    return {centre - reach, centre + reach};
}

}  // namespace tt::miniquote
