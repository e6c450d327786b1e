/*
 * Handles the frames to processor 0 that Dispatch passes on: it closes a processor that the peer
 * has closed, answers echoes and round-trip probes, and keeps the peer's last address report.
 * Replies leave through SendRaw, which the link class supplies.
 */
#include "net/linkframe/SystemMessages.h"

#include "base/Clock.h"

namespace tt::linkframe {

void CSystemMsg::OnSystemMsg(const FrameView& frame)
{
    ByteReader payload(frame.carried);
    switch (static_cast<SystemKind>(frame.processor.kind)) {
    case SystemKind::CloseProcessor:
        // A payload too short for an id closes nothing.
        if (const auto id = payload.Read<ProcessorId>(); payload.Ok())
            CloseProcessor(id);
        break;
    case SystemKind::Echo: SendRaw(BuildFrame(kSystemId, {}, 0, SystemKind::EchoAnswer)); break;
    case SystemKind::AddressReport: {
        // A shorter report keeps what it has.
        AddressReport report;
        // Four bytes set `own` and leave `peer` at 0; bytes past the eighth are ignored.
        const ByteView given = frame.carried.first(std::min(frame.carried.size(), sizeof report));
        std::memcpy(&report, given.data(), given.size());
        const std::lock_guard lock(m_lock);
        m_lastReport = report;
        break;
    }
    case SystemKind::RoundTrip: AnswerRoundTrip(frame.carried); break;
    default: break;
    }
}

void CSystemMsg::AnswerRoundTrip(ByteView payload)
{
    ByteReader reader(payload);
    const auto subKind = reader.Read<std::uint8_t>();
    const auto tick = reader.Read<std::uint32_t>();
    if (!reader.Ok())
        return;
    if (subKind == RoundTripProbe::kAsk) {
        // The tick goes back unchanged, as the asker subtracts it from its own clock.
        RoundTripProbe answer{.subKind = RoundTripProbe::kAnswer, .tick = tick};
        std::ranges::fill(answer.filler, 3);
        SendRaw(BuildFrame(kSystemId, BytesOf(answer), 0, SystemKind::RoundTrip));
    } else if (subKind == RoundTripProbe::kAnswer) {
        // Unsigned subtraction survives a wrap of the 32-bit tick: asked at 0xFFFFFFF0 and
        // answered at 0x10 gives 32 ms.
        m_roundTrip = static_cast<int>(static_cast<std::uint32_t>(Clock::Ticks()) - tick);
    }
}

void CSystemMsg::SendAddressReport()
{
    const AddressReport report{.own = OwnAddress().ip, .peer = LinkPeerAddress().ip};
    SendRaw(BuildFrame(kSystemId, BytesOf(report), 0, SystemKind::AddressReport));
}

AddressReport CSystemMsg::LastAddressReport() const
{
    const std::lock_guard lock(m_lock);
    return m_lastReport;
}

}  // namespace tt::linkframe
