#pragma once

#include "platform/quoteengine/packing/DayStream.h"

namespace tt::engine {

/// Today's minutes of one security as its trades make them, carried on from the server's minutes. A reader that
/// comes back unpacks only the trades that came since; a stream that was rewritten or began anew is read again whole.
class TradeMinutes {
public:
    /// Whether a Take() now would only add the trades that came since the last, rather than read them all again.
    bool LeadsOn(StreamKind kind, ByteView serverMinutes, const DayStream& trades, const exchange_time& sessions) const;
    /// The same but that the server's minutes may have grown since: those read hold no trade that is not there.
    bool ReadsOnInTrades(StreamKind kind, const DayStream& trades, const exchange_time& sessions) const;
    /// Whether the minutes read still show the day of `trades`, though these have been rewritten since or are now
    /// those of the other kind, as when the day's earlier trades came in before those pushed: none lies past the last.
    bool ShowsDayOf(const DayStream& trades, const exchange_time& sessions) const;
    /// Takes what the streams hold now, under the engine's lock: a share of the trades' bytes, which stay where they
    /// are, and a copy of the server's minutes when these minutes do not lead on to them.
    void Take(StreamKind kind, ByteView serverMinutes, int serverCount, const DayStream& trades,
              const exchange_time& sessions);
    /// The minutes up to the last trade taken, which is unpacked now, outside the lock. The trades' bytes may have to
    /// come back from the disk first.
    const std::vector<VQOneMinuteData>& Minutes();
    /// Where the trades' bytes were unpacked to: a Take() that leads on reads them from there.
    std::size_t BytesRead() const { return static_cast<std::size_t>(m_cursor.mark.bytes); }
    /// The minutes as the last Minutes() left them, whole up to the trades taken then.
    const std::vector<VQOneMinuteData>& MinutesRead() const { return m_minutes; }
    /// Every trade unpacked so far, to show that none is unpacked twice.
    std::int64_t TradesRead() const { return m_tradesRead; }

private:
    StreamKind m_kind = StreamKind::Ticks;
    exchange_time m_sessions;
    Bytes m_serverMinutes;
    /// Where the trades were unpacked to, in the stream of that generation.
    std::uint64_t m_generation = 0;
    StreamCursor m_cursor;
    StreamHead m_head;
    /// The trades' bytes as they were taken, until Minutes() has read them: held longer, they would have the stream
    /// copy itself whenever it rewrites its end.
    SharedBytes m_taken;
    /// Where the server's minutes end, which the trades carry on from.
    int m_lastServerSlot = -1;
    double m_serverVolume = 0;
    std::vector<VQOneMinuteData> m_minutes;
    std::int64_t m_tradesRead = 0;
};

}  // namespace tt::engine
