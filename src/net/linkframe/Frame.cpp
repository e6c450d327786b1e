#include "net/linkframe/api/Frame.h"

#include "base/Format.h"
#include "common/Lzrw.h"

namespace tt::linkframe {
namespace {

/// The block, when asked for and worth carrying.
std::optional<Bytes> CompressedForm(ByteView payload, int flags)
{
    if (!(flags & kCompressed) || payload.size() <= kLeastCompressed)
        return std::nullopt;
    Bytes block = CVZCompressLZRW::Compress(payload);
    if (block.empty() || block.size() >= payload.size())
        return std::nullopt;
    return block;
}

}  // namespace

void BuildFrameInto(Bytes& frame, ProcessorId id, ByteView payload, int flags, SystemKind kind)
{
    const std::optional<Bytes> block = CompressedForm(payload, flags);
    const ByteView carried = block ? ByteView(*block) : payload;

    FrameHeads heads;
    heads.message.length = static_cast<std::uint32_t>(sizeof heads - sizeof heads.message + carried.size());
    heads.route.plainLength = static_cast<std::uint32_t>(payload.size() + sizeof heads.processor);
    heads.processor.kind = static_cast<std::int8_t>(kind);
    heads.processor.flags = static_cast<std::uint8_t>(block ? flags | kCompressed : flags & ~kCompressed);
    heads.processor.id = id;
    heads.processor.carriedLength = static_cast<std::uint32_t>(carried.size());

    const ByteView head = BytesOf(heads);
    frame.assign(head.begin(), head.end());
    frame.insert(frame.end(), carried.begin(), carried.end());
}

Bytes BuildFrame(ProcessorId id, ByteView payload, int flags, SystemKind kind)
{
    Bytes frame;
    BuildFrameInto(frame, id, payload, flags, kind);
    return frame;
}

std::optional<FrameView> ReadFrame(ByteView frame)
{
    ByteReader reader(frame);
    reader.Skip(sizeof(tagMSG_HEAD));
    const auto route = reader.Read<tagFRAME_HEAD>();
    reader.Skip(route.optionalLength1 + route.optionalLength2);
    const std::size_t processorAt = reader.Position();
    const auto processor = reader.Read<tagPROC_HEAD>();
    const auto headLength = static_cast<std::int8_t>(processor.headLength);
    if (!reader.Ok() || headLength < 0)
        return std::nullopt;
    reader.Seek(processorAt + static_cast<std::size_t>(headLength));
    if (!reader.Ok())
        return std::nullopt;
    return FrameView{processor, reader.Rest(), frame.subspan(processorAt)};
}

std::optional<Bytes> PayloadOf(const FrameView& frame)
{
    if (!(frame.processor.flags & kCompressed))
        return ToBytes(frame.carried);
    Result<Bytes> decoded = CVZCompressLZRW::Decompress(frame.carried);
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}

Bytes ClientGreeting()
{
    Bytes greeting(kGreetingBytes);
    for (std::size_t index = 0; index < kCheckedGreetingBytes; ++index)
        greeting[index] = static_cast<std::uint8_t>(index);
    return greeting;
}

Bytes ServerGreeting(std::string_view name)
{
    constexpr std::size_t kNameField = 16;
    const std::string shortName(name.substr(0, kNameField));
    const std::string tag = Format("%08X.%s", 1, shortName);
    Bytes greeting(kGreetingBytes);
    std::ranges::copy(shortName, greeting.begin());
    std::ranges::copy(tag, greeting.begin() + kServerGreetingTag);
    return greeting;
}

bool IsClientGreeting(ByteView greeting)
{
    const Bytes expected = ClientGreeting();
    return greeting.size() >= kCheckedGreetingBytes &&
           std::ranges::equal(greeting.first(kCheckedGreetingBytes), ByteView(expected).first(kCheckedGreetingBytes));
}

}  // namespace tt::linkframe
