/*
 * Keeps a growing copy of one security's trades of today, read in pieces from the stream that fits
 * the quote. Follow does the work: it asks for the stream, compares the quote's record count with
 * the number already read, and fetches the difference. A true result from OnNotice means that
 * there is reason to call Follow again. The position, stream, read count and step totals describe
 * the buffer together, so Restart resets them together.
 */
#include "quotes/hongkong/panels/DayTrades.h"

#include "quotes/hub/api/History.h"

namespace tt::quotes::hongkong {

int TradeCount(const stock_hq& quote, TradeStream stream)
{
    switch (stream) {
    case TradeStream::Steps: return quote.stepCount;
    case TradeStream::Matches: return quote.matchCount;
    case TradeStream::Ticks: return quote.tickCount;
    }
    return 0;
}

// Leaves the request alone, as Follow also starts over when the record count falls while the
// request still stands.
void DayTrades::Restart(const stock_hq& quote)
{
    m_position = quote.position;
    m_stream = StreamOfQuote(quote);
    m_read = 0;
    m_stepTotals = {};
    m_trades.clear();
}

bool DayTrades::Follow(HWND window, const stock_hq& quote)
{
    if (quote.position == kNoPosition || quote.code.empty())
        return false;
    // After Close or a failed request the same security is asked for again without Restart, so the
    // trades already read stay and reading goes on from m_read.
    if (!m_requested || quote.position != m_position || StreamOfQuote(quote) != m_stream) {
        if (quote.position != m_position || StreamOfQuote(quote) != m_stream)
            Restart(quote);
        const VQStockCode_Packet code = CodeOfQuote(quote);
        switch (m_stream) {
        case TradeStream::Steps: m_request = RequestTodaySteps(window, m_request, code, false); break;
        case TradeStream::Matches: m_request = RequestTodayMatches(window, m_request, code, false); break;
        case TradeStream::Ticks: m_request = RequestTodayTicks(window, m_request, code, false); break;
        }
        // A request that could not go out, as before the Hong Kong link is up, is made again at the next look.
        m_requested = m_request != kNoRequest;
    }
    const int count = TradeCount(quote, m_stream);
    // Fewer records than were read means that the stream began anew, so reading starts at record 0
    // again.
    if (count < m_read)
        Restart(quote);
    if (count == m_read)
        return false;
    // Where the pages lie on disk, they are read in behind the window, which reads once told (OnNotice).
    m_waiting = TodayStreamOnDisk(m_position, KindOf(m_stream), m_read);
    if (m_waiting)
        return false;
    const int wanted = count - m_read;
    // Counts stream records, because m_read is an index into the stream; steps are therefore
    // counted before their conversion to trades.
    std::size_t got = 0;
    switch (m_stream) {
    case TradeStream::Steps: {
        const std::vector<VQStepData_Packet> steps = GetTodayStepsWindow(m_position, m_read, wanted);
        const std::vector<VQTickData_Packet> trades = TradesOfSteps(steps, m_stepTotals);
        m_trades.insert(m_trades.end(), trades.begin(), trades.end());
        got = steps.size();
        break;
    }
    case TradeStream::Matches:
    case TradeStream::Ticks: {
        // Both functions have the same signature, so one branch serves both. The name hides the
        // HWND parameter inside this block.
        const auto& window = m_stream == TradeStream::Matches ? GetTodayMatchesWindow : GetTodayTicksWindow;
        const std::vector<VQTickData_Packet> trades = window(m_position, m_read, wanted);
        m_trades.insert(m_trades.end(), trades.begin(), trades.end());
        got = trades.size();
        break;
    }
    }
    // A read may bring less than was wanted: with 100 of 120 records read and 15 received, m_read
    // becomes 115 and the next call asks for the rest.
    m_read += static_cast<int>(got);
    return got > 0;
}

void DayTrades::Close()
{
    ReleaseRequest(m_request);
    m_requested = false;
}

bool DayTrades::OnNotice(UINT notice)
{
    switch (notice) {
    case FEED_NOTICE_PARTIAL:
    case FEED_NOTICE_DONE: return true;
    case DATA_NOTIFY_RELOAD:
        // The service has dropped what it held: read it all again.
        m_requested = false;
        // No quote that passes the first test of Follow has this position, so the next call
        // restarts instead of adding to the old trades.
        m_position = kNoPosition;
        return true;
    case FEED_NOTICE_CLOSED:
        m_request = kNoRequest;
        m_requested = false;
        return true;
    case FEED_NOTICE_TODAY_STREAMS: return m_waiting;
    default: return false;
    }
}

}  // namespace tt::quotes::hongkong
