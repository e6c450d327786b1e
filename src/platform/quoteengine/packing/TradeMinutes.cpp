#include "platform/quoteengine/packing/TradeMinutes.h"

#include "frameworkapi/quoteengine/Sessions.h"

#include <algorithm>

namespace tt::engine {

void TradeMinutes::Take(StreamKind kind, ByteView serverMinutes, int serverCount, const DayStream& trades,
                        const exchange_time& sessions)
{
    const ByteView content = trades.Content();
    const bool leadsOn = kind == m_kind && sessions == m_sessions && trades.Generation() == m_generation &&
                         std::cmp_less_equal(m_cursor.mark.bytes, content.size()) &&
                         std::ranges::equal(serverMinutes, m_serverMinutes);
    if (!leadsOn) {
        m_kind = kind;
        m_sessions = sessions;
        m_generation = trades.Generation();
        m_serverMinutes = ToBytes(serverMinutes);
        m_cursor = {};
        m_minutes = ReadRecords<VQOneMinuteData>(serverMinutes, serverCount);
        m_lastServerSlot = m_minutes.empty() ? -1 : MinuteSlot(sessions, m_minutes.back().minute * 60);
        m_serverVolume = m_minutes.empty() ? 0 : m_minutes.back().volume;
    }
    m_taken.clear();
    const std::size_t from = std::max<std::size_t>(m_cursor.mark.bytes, sizeof(StreamHead));
    if (content.size() > from) {
        m_taken = ToBytes(content.first(sizeof(StreamHead)));
        m_taken.insert(m_taken.end(), content.begin() + static_cast<std::ptrdiff_t>(from), content.end());
    }
}

const std::vector<VQOneMinuteData>& TradeMinutes::Minutes()
{
    // The taken bytes begin with the head, where the stream has those read before.
    constexpr std::int32_t head = sizeof(StreamHead);
    const std::int32_t skipped = std::max(m_cursor.mark.bytes, head) - head;
    m_cursor.mark.bytes -= std::min(m_cursor.mark.bytes, skipped);
    // The server's minutes are whole; the trades carry on from there.
    while (m_cursor.Next(m_taken)) {
        VQTickData_Packet tick;
        ApplyRow(m_cursor.row, tick);
        ++m_tradesRead;
        const int slot = MinuteSlot(m_sessions, tick.seconds());
        if (slot > m_lastServerSlot || (slot == m_lastServerSlot && tick.volume > m_serverVolume))
            AddTickToMinutes(m_minutes, tick, m_sessions);
    }
    m_cursor.mark.bytes += skipped;
    m_taken.clear();
    return m_minutes;
}

}  // namespace tt::engine
