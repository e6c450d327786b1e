#include "driver/Fuzz.h"
#include "net/linkframe/Assembler.h"
#include "net/linkframe/SystemMessages.h"

namespace tt::fuzz {
namespace {

using namespace linkframe;

/// A link's own side, whose answers go nowhere.
class Link : public CSystemMsg {
    void SendRaw(ByteView) override {}
    void CloseProcessor(ProcessorId) override {}
    PeerAddress OwnAddress() const override { return {}; }
    PeerAddress LinkPeerAddress() const override { return {}; }
};

/// Reads every frame as a link does: cut, then its own messages taken and the others' payloads decoded.
class Reader : public CCCEPacket {
    void OnPacket(ByteView frame) override
    {
        if (const auto read = ReadFrame(frame))
            static_cast<void>(PayloadOf(*read));
        m_link.Dispatch(frame, [](ProcessorId, ByteView) {});
    }

    Link m_link;
};

}  // namespace

std::vector<Bytes> Seeds()
{
    Bytes two = BuildFrame(0x00650001, BytesOfAll(std::string(300, 'a')), kCompressed);
    const Bytes second = BuildFrame(0, BytesOfAll(std::string("ping")), 0, SystemKind::Echo);
    two.insert(two.end(), second.begin(), second.end());
    const RoundTripProbe probe{.tick = 1234};
    const AddressReport report{.own = 0x0100007F, .peer = 0x0200007F};
    const ProcessorId closed = 0x00650001;
    return {two, Bytes(12), BuildFrame(kSystemId, BytesOf(probe), 0, SystemKind::RoundTrip),
            BuildFrame(kSystemId, BytesOf(report), 0, SystemKind::AddressReport),
            BuildFrame(kSystemId, BytesOf(closed), 0, SystemKind::CloseProcessor)};
}

void Run(ByteView input)
{
    // Whole, then in pieces of a size that the input's first byte gives.
    Reader().OnReceiveData(input);
    const std::size_t piece = input.empty() ? 1 : input[0] % 17 + 1;
    Reader pieces;
    for (std::size_t at = 0; at < input.size(); at += piece) {
        if (!pieces.OnReceiveData(input.subspan(at, std::min(piece, input.size() - at))))
            break;
    }
}

}  // namespace tt::fuzz
