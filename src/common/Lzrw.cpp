#include "common/Lzrw.h"

#include <array>
#include <cstring>

namespace tt {
namespace {

constexpr std::uint32_t FormatMarker = 0x57525A4C;  // "LZRW"

struct BlockHead {
    std::uint32_t headLength = 16;
    std::uint32_t marker = FormatMarker;
    std::uint32_t plainLength = 0;
    std::uint32_t blockLength = 0;
};
static_assert(sizeof(BlockHead) == 16);

// Items come in groups behind a control word, whose bits tell a literal byte (0) from a copy of earlier bytes (1).
using ControlWord = std::uint16_t;
constexpr int GroupSize = 16;
constexpr std::size_t ShortestCopy = 3;
constexpr std::size_t LongestCopy = 18;
constexpr std::size_t FarthestCopy = 4095;

struct Copy {
    std::size_t distance = 0;
    std::size_t length = 0;

    void Write(ByteWriter& writer) const
    {
        writer.Write(static_cast<std::uint8_t>(distance >> 8 << 4 | (length - ShortestCopy)));
        writer.Write(static_cast<std::uint8_t>(distance));
    }

    static Copy From(const std::uint8_t* bytes)
    {
        return {std::size_t(bytes[0] >> 4) << 8 | bytes[1], (bytes[0] & 0xFu) + ShortestCopy};
    }
};

/// Remembers where each three bytes were last seen.
class MatchFinder {
public:
    explicit MatchFinder(ByteView source) : m_source(source) {}

    Copy At(std::size_t position)
    {
        const ByteView ahead = m_source.subspan(position, std::min(LongestCopy, m_source.size() - position));
        if (ahead.size() < ShortestCopy)
            return {};
        const unsigned hash = 40543u * (ahead[0] << 8 ^ ahead[1] << 4 ^ ahead[2]) >> 4;
        const std::size_t earlier = std::exchange(m_lastSeen[hash % m_lastSeen.size()], position);
        if (earlier == position || position - earlier > FarthestCopy)
            return {};
        const auto end = std::ranges::mismatch(ahead, m_source.subspan(earlier)).in1;
        return {position - earlier, static_cast<std::size_t>(end - ahead.begin())};
    }

private:
    ByteView m_source;
    std::array<std::size_t, 4096> m_lastSeen{};
};

}  // namespace

Bytes CVZCompressLZRW::Compress(ByteView source)
{
    ByteWriter writer;
    writer.Write(BlockHead{});
    MatchFinder matches(source);
    for (std::size_t position = 0; position < source.size();) {
        const std::size_t controlPosition = writer.Size();
        ControlWord control = 0;
        writer.Write(control);
        for (int item = 0; item < GroupSize && position < source.size(); ++item) {
            if (const Copy copy = matches.At(position); copy.length >= ShortestCopy) {
                control |= 1u << item;
                copy.Write(writer);
                position += copy.length;
            } else {
                writer.Write(source[position++]);
            }
        }
        writer.Patch(controlPosition, control);
    }
    writer.Patch(0, BlockHead{.plainLength = static_cast<std::uint32_t>(source.size()),
                              .blockLength = static_cast<std::uint32_t>(writer.Size())});
    return writer.Take();
}

Result<Bytes> CVZCompressLZRW::Decompress(ByteView block)
{
    Bytes plain;
    if (const Status unpacked = DecompressInto(block, plain); !unpacked)
        return Failure{std::string(unpacked.Reason())};
    return plain;
}

Status CVZCompressLZRW::DecompressInto(ByteView block, Bytes& plain)
{
    ByteReader reader(block);
    const auto head = reader.Read<BlockHead>();
    if (!reader.Ok() || head.marker != FormatMarker || head.headLength < sizeof head)
        return Failure{"不是LZRW压缩数据"};
    if (head.blockLength != block.size())
        return Failure{"压缩数据不完整"};
    const auto wrongLength = [] { return Failure{"压缩数据的长度不符"}; };
    // No block unpacks to more than nine times its size, a copy of at most 18 bytes taking two, so a damaged head
    // cannot make us allocate more than that.
    if (head.headLength > block.size() || head.plainLength > (block.size() - head.headLength) * (LongestCopy / 2))
        return wrongLength();

    // Every byte is written below, so the room kept from an earlier block is not cleared first.
    plain.resize(head.plainLength);
    const std::uint8_t* in = block.data() + head.headLength;
    const std::uint8_t* const inEnd = block.data() + block.size();
    std::uint8_t* const start = plain.data();
    std::uint8_t* out = start;
    std::uint8_t* const outEnd = start + plain.size();
    // While a whole group fits in what is left of the block and of the room, its items are read without measuring
    // either, and a copy may write up to 8 bytes past its end: the bytes beyond are written again by the items that
    // follow.
    constexpr std::ptrdiff_t kLongestGroupIn = sizeof(ControlWord) + GroupSize * 2;
    constexpr std::ptrdiff_t kLongestGroupOut = GroupSize * LongestCopy + 8;
    while (inEnd - in >= kLongestGroupIn && outEnd - out >= kLongestGroupOut) {
        ControlWord control;
        std::memcpy(&control, in, sizeof control);
        in += sizeof control;
        if (control == 0) {
            std::memcpy(out, in, GroupSize);
            in += GroupSize;
            out += GroupSize;
            continue;
        }
        for (int item = 0; item < GroupSize; ++item, control >>= 1) {
            if (!(control & 1)) {
                *out++ = *in++;
                continue;
            }
            const auto [distance, length] = Copy::From(in);
            in += 2;
            if (distance == 0 || distance > std::size_t(out - start))
                return Failure{"压缩数据已损坏"};
            std::uint8_t* const from = out - distance;
            if (distance >= LongestCopy) {
                std::memcpy(out, from, LongestCopy);
            } else if (distance >= 8) {
                // Each piece lies wholly before where it goes.
                for (std::size_t at = 0; at < length; at += 8)
                    std::memcpy(out + at, from + at, 8);
            } else {
                for (std::size_t i = 0; i < length; ++i)
                    out[i] = from[i];
            }
            out += length;
        }
    }
    while (in != inEnd) {
        if (inEnd - in < 2)
            return wrongLength();
        ControlWord control;
        std::memcpy(&control, in, sizeof control);
        in += sizeof control;
        for (int item = 0; item < GroupSize && in != inEnd; ++item, control >>= 1) {
            if (!(control & 1)) {
                if (out == outEnd)
                    return wrongLength();
                *out++ = *in++;
                continue;
            }
            if (inEnd - in < 2)
                return wrongLength();
            const auto [distance, length] = Copy::From(in);
            in += 2;
            if (distance == 0 || distance > std::size_t(out - start))
                return Failure{"压缩数据已损坏"};
            if (length > std::size_t(outEnd - out))
                return wrongLength();
            // A copy may overlap what it produces; then it repeats the last `distance` bytes.
            if (distance >= length)
                std::memcpy(out, out - distance, length);
            else
                for (std::size_t i = 0; i < length; ++i)
                    out[i] = out[i - distance];
            out += length;
        }
    }
    if (out != outEnd)
        return wrongLength();
    return {};
}

}  // namespace tt
