#pragma once

#include "base/Export.h"
#include "quotes/hub/api/Requests.h"

#include <optional>
#include <utility>

namespace tt::charts {

/// Today's ticks of one security at a time, as a window follows them. A window that works out figures from them
/// takes each `Reading`: the ticks that came since the last one, or all of them where what it held no longer stands
/// (another security, a new day, a reload, records filled in or replaced).
class TT_API TickStream {
public:
    enum class Kind { Ticks, Matches };

    struct Reading {
        std::span<const VQTickData_Packet> ticks;
        bool whole = false;  ///< what was read before is void: start again with `ticks`

        bool Empty() const { return ticks.empty() && !whole; }
    };

    TickStream() = default;
    TickStream(const TickStream&) = delete;
    TickStream& operator=(const TickStream&) = delete;
    ~TickStream() { Close(); }

    /// Asks the server for the stream unless it is the one followed, and reads what has been added.
    Reading Follow(HWND window, const stock_hq& quote, Kind kind);
    /// Asks in any case; with `whole` also for what is already held.
    void Request(HWND window, const stock_hq& quote, Kind kind, bool whole);
    /// Ends the request; the next `Follow` makes a new one.
    void Close();
    /// Takes a notice of the feed, with the answer that it tells of where there is one; false for any other command.
    /// True for the notice that the stream that it waits for can be read: the window reads then.
    bool OnNotice(UINT notice, const quotes::AnswerNotice* answer);

    std::span<const VQTickData_Packet> Ticks() const { return m_ticks; }

private:
    Reading Read(const stock_hq& quote);

    quotes::RequestId m_request = quotes::kNoRequest;
    StockPosition m_position = kNoPosition;
    Kind m_kind = Kind::Ticks;
    bool m_requested = false;
    int m_readCount = -1;        // the quote's count at the last read; -1 reads all again
    bool m_fromMatches = false;  // whether the last read was of the trade-by-trade records
    std::vector<VQTickData_Packet> m_ticks;
    /// Whose the ticks held are.
    StockPosition m_heldPosition = kNoPosition;
    Kind m_heldKind = Kind::Ticks;
    /// The security whose stream could not be read at once, until it is read.
    std::optional<std::pair<FixedText<20>, FixedText<4>>> m_waitingFor;
};

}  // namespace tt::charts
