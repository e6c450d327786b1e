#pragma once

#include "platform/quoteengine/packing/DayStream.h"

namespace tt::engine {

/// Today's minutes of one security as its trades make them, carried on from the server's minutes. A reader that
/// comes back unpacks only the trades that came since; a stream that was rewritten or began anew is read again whole.
class TradeMinutes {
public:
    /// Takes what the streams hold now, under the engine's lock: the bytes of the trades past those taken before, or
    /// all of them when these minutes do not lead on to them.
    void Take(StreamKind kind, ByteView serverMinutes, int serverCount, ByteView trades, const exchange_time& sessions);
    /// The minutes up to the last trade taken, which is unpacked now, outside the lock.
    const std::vector<VQOneMinuteData>& Minutes();
    /// Every trade unpacked so far, to show that none is unpacked twice.
    std::int64_t TradesRead() const { return m_tradesRead; }

private:
    bool LeadsTo(StreamKind kind, ByteView serverMinutes, ByteView trades, const exchange_time& sessions) const;

    StreamKind m_kind = StreamKind::Ticks;
    exchange_time m_sessions;
    Bytes m_serverMinutes;
    /// The trade stream's bytes as far as they were taken, and how far they were unpacked.
    Bytes m_trades;
    StreamCursor m_cursor;
    /// Where the server's minutes end, which the trades carry on from.
    int m_lastServerSlot = -1;
    double m_serverVolume = 0;
    std::vector<VQOneMinuteData> m_minutes;
    std::int64_t m_tradesRead = 0;
};

}  // namespace tt::engine
