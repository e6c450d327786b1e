#pragma once

#include "common/Lzrw.h"
#include "net/linkframe/api/ClientProcessor.h"

#include <atomic>
#include <mutex>

namespace tt::linkframe {

/// The side of a link that answers the frames to processor 0.
class CSystemMsg {
public:
    virtual ~CSystemMsg() = default;

    void OnSystemMsg(const FrameView& frame);
    /// Takes a received frame: the link's own messages here, a processor's payload, decoded, to `deliver`.
    template <class Deliver>
    void Dispatch(ByteView bytes, Deliver&& deliver)
    {
        const std::optional<FrameView> frame = ReadFrame(bytes);
        if (!frame)
            return;
        if (frame->processor.id == kSystemId)
            OnSystemMsg(*frame);
        else if (!(frame->processor.flags & kCompressed))
            deliver(frame->processor.id, frame->carried);
        else if (CVZCompressLZRW::DecompressInto(frame->carried, m_decoded))
            deliver(frame->processor.id, ByteView(m_decoded));
    }
    /// The address report that both sides send right after the greetings.
    void SendAddressReport();

    AddressReport LastAddressReport() const;
    /// Of the last round trip that this side measured; -1 before any.
    int RoundTripMilliseconds() const { return m_roundTrip; }

protected:
    virtual void SendRaw(ByteView bytes) = 0;
    /// The peer has closed the processors of that id on this link.
    virtual void CloseProcessor(ProcessorId id) = 0;
    virtual PeerAddress OwnAddress() const = 0;
    virtual PeerAddress LinkPeerAddress() const = 0;

private:
    void AnswerRoundTrip(ByteView payload);

    mutable std::mutex m_lock;
    /// The last compressed payload unpacked, on the link's receiving strand; its room serves the next one.
    Bytes m_decoded;
    AddressReport m_lastReport;
    std::atomic<int> m_roundTrip = -1;
};

}  // namespace tt::linkframe
