#pragma once

#include "base/Export.h"
#include "quotes/hub/api/Requests.h"

namespace tt::charts {

/// Today's ticks of one security at a time, as a window follows them.
class TT_API TickStream {
public:
    enum class Kind { Ticks, Matches };

    TickStream() = default;
    TickStream(const TickStream&) = delete;
    TickStream& operator=(const TickStream&) = delete;
    ~TickStream() { Close(); }

    /// Asks the server for the stream unless it is the one followed, and reads what has been added.
    void Follow(HWND window, const stock_hq& quote, Kind kind);
    /// Asks in any case; with `whole` also for what is already held.
    void Request(HWND window, const stock_hq& quote, Kind kind, bool whole);
    /// Ends the request; the next `Follow` makes a new one.
    void Close();
    /// Takes a notice of the feed, with the answer that it tells of where there is one; false for any other command.
    bool OnNotice(UINT notice, const quotes::AnswerNotice* answer = nullptr);

    std::span<const VQTickData_Packet> Ticks() const { return m_ticks; }

private:
    void Read(const stock_hq& quote);

    quotes::RequestId m_request = quotes::kNoRequest;
    StockPosition m_position = kNoPosition;
    Kind m_kind = Kind::Ticks;
    bool m_requested = false;
    int m_readCount = -1;        // the quote's count at the last read; -1 reads all again
    bool m_fromMatches = false;  // whether the last read was of the trade-by-trade records
    std::vector<VQTickData_Packet> m_ticks;
};

}  // namespace tt::charts
