#pragma once

#include "net/linkframe/api/Frame.h"

namespace tt::linkframe {

/// Cuts a received stream into frames, however the transport splits it. The buffer grows to the longest frame
/// seen, never beyond the frame limit, and only as far as bytes have come.
class CCCEPacket {
public:
    virtual ~CCCEPacket() = default;

    /// False when the stream is broken: a frame beyond the limit. The link must then be closed.
    bool OnReceiveData(ByteView bytes);
    /// Forgets a frame cut by a broken link, so that it never joins the next connection's stream.
    void ResetStream() { m_held.clear(); }

protected:
    /// One whole frame, 12 bytes and the length that its head gives.
    virtual void OnPacket(ByteView frame) = 0;

private:
    /// The length of the frame whose head is held or given, or nothing while the head is incomplete.
    static std::optional<std::size_t> FrameLength(ByteView head);

    Bytes m_held;
};

/// The first 256 bytes of a link, however the transport splits them.
class Greeting {
public:
    /// Takes what belongs to the greeting from the front of `bytes`; true once all of it is in.
    bool Take(ByteView& bytes);
    bool Complete() const { return m_count == kGreetingBytes; }
    ByteView Bytes() const { return {m_bytes, m_count}; }
    void Reset() { m_count = 0; }

private:
    std::uint8_t m_bytes[kGreetingBytes] = {};
    std::size_t m_count = 0;
};

}  // namespace tt::linkframe
