#include "platform/quoteengine/packing/TradeMinutes.h"

#include "frameworkapi/quoteengine/Sessions.h"

#include <algorithm>

namespace tt::engine {

bool TradeMinutes::LeadsTo(StreamKind kind, ByteView serverMinutes, ByteView trades,
                           const exchange_time& sessions) const
{
    return kind == m_kind && sessions == m_sessions && std::ranges::equal(serverMinutes, m_serverMinutes) &&
           trades.size() >= m_trades.size() && std::ranges::equal(trades.first(m_trades.size()), m_trades);
}

void TradeMinutes::Take(StreamKind kind, ByteView serverMinutes, int serverCount, ByteView trades,
                        const exchange_time& sessions)
{
    if (!LeadsTo(kind, serverMinutes, trades, sessions)) {
        m_kind = kind;
        m_sessions = sessions;
        m_serverMinutes = ToBytes(serverMinutes);
        m_trades.clear();
        m_cursor = {};
        m_minutes = ReadRecords<VQOneMinuteData>(serverMinutes, serverCount);
        m_lastServerSlot = m_minutes.empty() ? -1 : MinuteSlot(sessions, m_minutes.back().minute * 60);
        m_serverVolume = m_minutes.empty() ? 0 : m_minutes.back().volume;
    }
    m_trades.insert(m_trades.end(), trades.begin() + static_cast<std::ptrdiff_t>(m_trades.size()), trades.end());
}

const std::vector<VQOneMinuteData>& TradeMinutes::Minutes()
{
    // The server's minutes are whole; the trades carry on from there.
    while (m_cursor.Next(m_trades)) {
        VQTickData_Packet tick;
        ApplyRow(m_cursor.row, tick);
        ++m_tradesRead;
        const int slot = MinuteSlot(m_sessions, tick.seconds());
        if (slot > m_lastServerSlot || (slot == m_lastServerSlot && tick.volume > m_serverVolume))
            AddTickToMinutes(m_minutes, tick, m_sessions);
    }
    return m_minutes;
}

}  // namespace tt::engine
