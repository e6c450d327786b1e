#pragma once

// The bytes of a framed link, as every peer of it writes them. A frame is a 12-byte message head that tells its
// length, a route head, a processor head that names the processor and tells whether the payload is compressed, then
// the payload. Before the first frame each side sends a 256-byte greeting. Frames to processor 0 are the link's own
// system messages.

#include "base/Bytes.h"
#include "base/Export.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tt::linkframe {

/// Names a processor on a link: the first key in the upper half, the second widened with its sign.
using ProcessorId = std::uint32_t;

/// A negative second key fills the upper half with ones, so (1, -1) and (2, -1) are the same id; peers compute it
/// so, and so must we.
constexpr ProcessorId MakeProcessorId(short key1, short key2)
{
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(key1)) << 16 |
           static_cast<std::uint32_t>(static_cast<std::int32_t>(key2));
}
/// The first key of an id, as the server half looks its processor types up.
constexpr short FirstKeyOf(ProcessorId id)
{
    return static_cast<short>(id >> 16);
}
constexpr short SecondKeyOf(ProcessorId id)
{
    return static_cast<short>(id & 0xFFFF);
}

/// Frames to this id are the link's own.
inline constexpr ProcessorId kSystemId = 0;

/// The flags byte of the processor head.
inline constexpr int kCompressed = 1;
/// Payloads up to this size are never worth compressing.
inline constexpr std::size_t kLeastCompressed = 32;

/// A frame longer than this is taken for a broken or hostile peer, and its link is closed.
inline constexpr std::size_t kMostFrameBytes = 16 * 1024 * 1024;

inline constexpr std::size_t kGreetingBytes = 256;
/// The client's greeting holds the values 0 to 99 in its first bytes; the server checks them.
inline constexpr std::size_t kCheckedGreetingBytes = 100;
/// Where the server's greeting carries its "%08X.%s" text.
inline constexpr std::size_t kServerGreetingTag = 100;

/// The kinds of system message, in the kind byte of a frame to processor 0.
enum class SystemKind : std::int8_t {
    CloseProcessor = 0,  ///< payload: the id of a processor that the peer has closed
    Echo = 2,            ///< answered with EchoAnswer
    EchoAnswer = 3,
    AddressReport = 6,  ///< payload: the sender's own IPv4 address and the one it sees for its peer
    RoundTrip = 7,      ///< payload: a RoundTripProbe
};

#pragma pack(push, 1)
/// The head that tells where a frame ends.
struct tagMSG_HEAD {
    std::uint16_t kind = 1;
    std::uint16_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
    std::uint32_t length = 0;  ///< of the frame after these 12 bytes
};
static_assert(sizeof(tagMSG_HEAD) == 12 && offsetof(tagMSG_HEAD, length) == 8);

/// The route block. No sender writes the optional fields, but a receiver skips them.
struct tagFRAME_HEAD {
    std::uint16_t kind = 1;
    std::uint16_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
    std::uint8_t optionalLength1 = 0;
    std::uint8_t optionalLength2 = 0;
    std::uint16_t reserved3 = 0;
    std::uint32_t plainLength = 0;  ///< the payload's length before compression, + 20
};
static_assert(sizeof(tagFRAME_HEAD) == 16 && offsetof(tagFRAME_HEAD, plainLength) == 12);

struct tagPROC_HEAD {
    std::uint8_t headLength = sizeof(tagPROC_HEAD);  ///< read as a signed byte
    std::uint8_t reserved1 = 0;
    std::int8_t kind = 0;  ///< the SystemKind on processor 0, else 0
    std::uint8_t flags = 0;
    ProcessorId id = 0;
    std::uint32_t carriedLength = 0;  ///< the payload as it travels
    std::uint32_t reserved2[2] = {};
};
static_assert(sizeof(tagPROC_HEAD) == 20 && offsetof(tagPROC_HEAD, id) == 4 &&
              offsetof(tagPROC_HEAD, carriedLength) == 8);

/// The heads as every sender of ours writes them: the payload follows at 48.
struct FrameHeads {
    tagMSG_HEAD message;
    tagFRAME_HEAD route;
    tagPROC_HEAD processor;
};
static_assert(sizeof(FrameHeads) == 48 && offsetof(FrameHeads, processor) == 28);

/// The payload of a RoundTrip message.
struct RoundTripProbe {
    static constexpr std::uint8_t kAsk = 0, kAnswer = 1;
    std::uint8_t subKind = kAsk;
    std::uint32_t tick = 0;  ///< the asker's millisecond tick
    std::uint8_t zeros[39] = {};
    std::uint8_t filler[984] = {};  ///< the answer fills it with 3
};
static_assert(sizeof(RoundTripProbe) == 1028);

/// The payload of an AddressReport: both IPv4 addresses in network order.
struct AddressReport {
    std::uint32_t own = 0;
    std::uint32_t peer = 0;
};
static_assert(sizeof(AddressReport) == 8);
#pragma pack(pop)

/// A frame for a processor, or for the link with the kind of a system message. `flags` asks for compression by
/// its lowest bit, which is kept only when the block comes out shorter than the payload; its other bits travel.
TT_API Bytes BuildFrame(ProcessorId id, ByteView payload, int flags = 0, SystemKind kind = SystemKind::CloseProcessor);
/// The same frame, written over `frame`: a sender that writes at once keeps one buffer for all its frames.
TT_API void BuildFrameInto(Bytes& frame, ProcessorId id, ByteView payload, int flags = 0,
                           SystemKind kind = SystemKind::CloseProcessor);

/// One received frame, cut into its parts. The payload is as it travelled.
struct FrameView {
    tagPROC_HEAD processor;
    ByteView carried;
    /// From the processor head to the end of the frame, as system messages are read.
    ByteView fromProcessorHead;
};
/// Nothing for a frame too short for its processor head, or whose payload would start beyond its end.
TT_API std::optional<FrameView> ReadFrame(ByteView frame);
/// The payload as sent: decoded when compressed; nothing when the block does not decode.
TT_API std::optional<Bytes> PayloadOf(const FrameView& frame);

TT_API Bytes ClientGreeting();
/// `name` is the server's host-like name, cut to 16 characters.
TT_API Bytes ServerGreeting(std::string_view name);
TT_API bool IsClientGreeting(ByteView greeting);

}  // namespace tt::linkframe
