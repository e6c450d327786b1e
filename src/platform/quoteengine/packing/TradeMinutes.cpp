#include "platform/quoteengine/packing/TradeMinutes.h"

#include "base/Memory.h"
#include "frameworkapi/quoteengine/Sessions.h"

#include <algorithm>

namespace tt::engine {

bool TradeMinutes::LeadsOn(StreamKind kind, ByteView serverMinutes, const DayStream& trades,
                           const exchange_time& sessions) const
{
    return ReadsOnInTrades(kind, trades, sessions) && std::ranges::equal(serverMinutes, m_serverMinutes);
}

bool TradeMinutes::ReadsOnInTrades(StreamKind kind, const DayStream& trades, const exchange_time& sessions) const
{
    return kind == m_kind && sessions == m_sessions && trades.Generation() == m_generation &&
           std::cmp_less_equal(m_cursor.mark.bytes, trades.Content().size());
}

bool TradeMinutes::ShowsDayOf(const DayStream& trades, const exchange_time& sessions) const
{
    constexpr int kMinute = 60;
    return sessions == m_sessions && !m_minutes.empty() && trades.Count() > 0 &&
           m_minutes.back().minute * kMinute <= static_cast<int>(trades.Last<VQTickData_Packet>().seconds()) + kMinute;
}

void TradeMinutes::Take(StreamKind kind, ByteView serverMinutes, int serverCount, const DayStream& trades,
                        const exchange_time& sessions)
{
    if (!LeadsOn(kind, serverMinutes, trades, sessions)) {
        m_kind = kind;
        m_sessions = sessions;
        m_generation = trades.Generation();
        m_serverMinutes = ToBytes(serverMinutes);
        m_cursor = {};
        m_minutes = ReadRecords<VQOneMinuteData>(serverMinutes, serverCount);
        m_lastServerSlot = m_minutes.empty() ? -1 : MinuteSlot(sessions, m_minutes.back().minute * 60);
        m_serverVolume = m_minutes.empty() ? 0 : m_minutes.back().volume;
    }
    m_taken = trades.Shared();
    m_head = trades.Head();
}

const std::vector<VQOneMinuteData>& TradeMinutes::Minutes()
{
    // The server's minutes are whole; the trades carry on from there.
    while (m_cursor.Next(m_taken.bytes, m_head)) {
        VQTickData_Packet tick;
        ApplyRow(m_cursor.row, tick);
        ++m_tradesRead;
        const int slot = MinuteSlot(m_sessions, tick.seconds());
        if (slot > m_lastServerSlot || (slot == m_lastServerSlot && tick.volume > m_serverVolume))
            AddTickToMinutes(m_minutes, tick, m_sessions);
    }
    // The stream may have replaced the bytes meanwhile, and the last holder frees them: the pages of a stream in the
    // page file then go back to the disk, which waits for it (250 ms on the window thread in a soak).
    if (m_taken.owner)
        FreeAside(std::const_pointer_cast<void>(std::move(m_taken.owner)));
    m_taken = {};
    return m_minutes;
}

}  // namespace tt::engine
