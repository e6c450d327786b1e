#include "charts/analysis/api/TickStream.h"

#include "quotes/hub/api/History.h"

namespace tt::charts {

void TickStream::Request(HWND window, const stock_hq& quote, Kind kind, bool whole)
{
    if (quote.position != m_position || kind != m_kind)
        m_readCount = -1;
    m_position = quote.position;
    m_kind = kind;
    m_requested = true;
    const auto& request = kind == Kind::Matches ? quotes::RequestTodayMatches : quotes::RequestTodayTicks;
    if (!quote.code.empty())
        m_request = request(window, m_request, quotes::CodeOfQuote(quote), whole);
}

TickStream::Reading TickStream::Follow(HWND window, const stock_hq& quote, Kind kind)
{
    if (!m_requested || quote.position != m_position || kind != m_kind)
        Request(window, quote, kind, false);
    return Read(quote);
}

TickStream::Reading TickStream::Read(const stock_hq& quote)
{
    // Until the trade-by-trade records arrive, the ticks tell the same story.
    const bool matches = m_kind == Kind::Matches && quote.matchCount > 0;
    const int count = matches ? quote.matchCount : quote.tickCount;
    // The server gives the trades from whichever of its two streams holds more: once the trade-by-trade records
    // overtake the ticks, what was read of the ticks is no start for them.
    const bool fromMatches = matches && quote.matchCount > quote.tickCount;
    const bool sameStream = m_fromMatches == fromMatches;
    if (count == m_readCount && sameStream)
        return {};
    // A liquid day holds tens of thousands of them: a window that follows it copies only what is new, and one that
    // reads it whole again reads into the room that it has.
    const bool whole = m_readCount < 0 || count < m_readCount || !sameStream;
    const std::size_t held = m_ticks.size();
    // Where the file cache has handed the pages back to the disk, they are read in behind the window, which is told
    // once they are in, and reads then; meanwhile it keeps what it held of the security, and none of another's.
    const StreamKind kind = matches ? StreamKind::Matches : StreamKind::Ticks;
    if (quotes::TodayStreamOnDisk(quote.position, kind, whole ? 0 : static_cast<int>(held))) {
        m_waitingFor.emplace(quote.code, quote.market);
        if (m_heldPosition == quote.position && m_heldKind == m_kind)
            return {};
        m_ticks.clear();
        m_heldPosition = quote.position;
        m_heldKind = m_kind;
        return {m_ticks, true};
    }
    m_waitingFor.reset();
    m_readCount = count;
    m_fromMatches = fromMatches;
    m_heldPosition = quote.position;
    m_heldKind = m_kind;
    if (whole) {
        (matches ? quotes::GetTodayMatches : quotes::GetTodayTicks)(quote.position, m_ticks);
        return {m_ticks, true};
    }
    const auto& window = matches ? quotes::GetTodayMatchesWindow : quotes::GetTodayTicksWindow;
    const auto added = window(quote.position, static_cast<int>(held), count);
    m_ticks.insert(m_ticks.end(), added.begin(), added.end());
    return {std::span(m_ticks).subspan(held), false};
}

void TickStream::Close()
{
    quotes::ReleaseRequest(m_request);
    m_requested = false;
}

bool TickStream::OnNotice(UINT notice, const quotes::AnswerNotice* answer)
{
    switch (notice) {
    case quotes::FEED_NOTICE_PARTIAL:
    case quotes::FEED_NOTICE_DONE:
        // A live day arrives piece by piece at its end, which the next read takes; only a piece of this request
        // that fills in what was read already has it read again. The answers of a window's other requests, and
        // those that carry only the quote or the book, start at the end or tell of another stream.
        if (answer && answer->request != m_request && m_request >= 0)
            return true;
        if (!answer || answer->first < std::ssize(m_ticks))
            m_readCount = -1;
        return true;
    case quotes::DATA_NOTIFY_RELOAD:
        m_readCount = -1;
        m_requested = false;
        return true;
    case quotes::FEED_NOTICE_CLOSED: quotes::ReleaseRequest(m_request); return true;
    case quotes::FEED_NOTICE_TODAY_STREAMS:
        return answer && m_waitingFor && m_waitingFor->first == answer->code && m_waitingFor->second == answer->market;
    default: return false;
    }
}

}  // namespace tt::charts
