#pragma once

// Today's trades of one security, from the stream that its data level fills.

#include "frameworkapi/quoteengine/Intraday.h"
#include "quotes/hongkong/lists/TickList.h"
#include "quotes/hub/api/Requests.h"

#include <span>
#include <vector>

namespace tt::quotes::hongkong {

/// Follows the trades of the security that a window shows. Only the records added since the last read are fetched,
/// and the buffer grows as they come.
class DayTrades {
public:
    DayTrades() = default;
    DayTrades(const DayTrades&) = delete;
    DayTrades& operator=(const DayTrades&) = delete;
    ~DayTrades() { Close(); }

    /// Asks for the security's stream unless it is the one followed, and reads what was added. True when there is
    /// something new.
    bool Follow(HWND window, const stock_hq& quote);
    /// Hands back the request; the next `Follow` asks again.
    void Close();
    /// Takes a notice of the feed; false for any other command. True for the notice that a security's streams can be
    /// read at once while a read waits for them: the window follows then.
    bool OnNotice(UINT notice);

    std::span<const VQTickData_Packet> Trades() const { return m_trades; }

private:
    void Restart(const stock_hq& quote);

    RequestId m_request = kNoRequest;
    StockPosition m_position = kNoPosition;
    TradeStream m_stream = TradeStream::Ticks;
    bool m_requested = false;
    int m_read = 0;          ///< records of the stream taken so far
    bool m_waiting = false;  ///< for the stream's pages to come back from the disk
    StepTotals m_stepTotals;
    std::vector<VQTickData_Packet> m_trades;
};

/// The number of records of a quote's trade stream.
int TradeCount(const stock_hq& quote, TradeStream stream);

}  // namespace tt::quotes::hongkong
