#pragma once

#include "base/Bytes.h"
#include "frameworkapi/quoteengine/Security.h"

#include <functional>
#include <thread>

namespace tt::quotes {

/// Says when a stream that does not decode is to be asked for again: once it has been stuck for some seconds while
/// much more has arrived.
class ResendRule {
public:
    /// Decoding has failed with so many bytes received; true when it is time.
    bool OnStuck(std::int64_t ticks, int received);
    void OnProgress() { m_since.reset(); }

private:
    std::optional<std::int64_t> m_since;
    int m_received = 0;
};

/// Decodes the Level-2 streams that a save connection appends to the engine's buffers, off the window thread.
class CVQHqRecvThread {
public:
    /// `resend` is called on the thread, with the market and the position at which its stream is stuck.
    CVQHqRecvThread(std::uint32_t markets, std::function<void(int market, int position)> resend);

private:
    void DecodeMarket(int market, const std::stop_token& stop);

    std::function<void(int, int)> m_resend;
    std::array<ResendRule, kMarketCount> m_rules;
    std::jthread m_thread;
};

/// What decoding the start of a stream came to.
struct DecodedStream {
    std::size_t length = 0;
    int result = 0;  ///< the engine's last: 0 while a record is incomplete, negative for damage
};
/// Applies the whole records of a market's stream, and moves its position on. It stops after the record that reaches
/// `most` bytes.
DecodedStream DecodeServerStream(int market, ByteView stream, std::size_t most = SIZE_MAX);

}  // namespace tt::quotes
