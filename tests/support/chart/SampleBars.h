#pragma once

#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/framework/TypedCommand.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/Intraday.h"

#include <functional>
#include <map>
#include <mutex>

namespace tt::test {

/// A quote service with two securities, both "000001": a bank in "SZ" and the index in "SH". Every period has the
/// same bars; a played day has one more for each tick.
class SampleBars : public CVQResource {
public:
    /// Registers the service, or starts it afresh, with so many day bars.
    static SampleBars& Install(int barCount);

    SampleBars();
    CommandValue ResourceData(const ResourceCommand& command) override;

    /// The current quote in one of the two markets.
    stock_hq Quote(std::string_view market = "SZ") const;
    /// Appends the next day's bar and moves the quote.
    void AddBar();

    std::vector<analysisdata> bars;
    std::vector<VQTickData_Packet> ticks;  ///< of any played day
    int today = 0;                         ///< the markets' trading date
    int reads = 0;
    int partialReads = 0;  ///< among them
    datetypedef lastPeriod;
    ExRightsMode lastExRights = ExRightsMode::None;
    std::string lastMarket;
    std::vector<int> released;                 ///< request ids
    std::vector<std::uint32_t> todayRequests;  ///< the commands that asked for today's streams
    std::vector<std::string> tickRequests;     ///< the codes whose ticks of today were asked for
    /// Called by each read once its bars are in the packet, on the thread that reads.
    std::function<void(Mb1900KDataPacket&)> onRead;
    bool servesToday = true;     ///< else a request for today's streams is refused, as before a market is served
    bool streamsOnDisk = false;  ///< today's streams lie on disk: a window's read of them would wait

private:
    std::map<std::uint32_t, CommandHandler> m_handlers;
    /// Windows read behind on workers of their own, several at once: the counts and the bars are taken one read at a
    /// time.
    std::mutex m_readMutex;
};

}  // namespace tt::test
