#include "common/SectionFile.h"

#include "base/Codec.h"
#include "base/FixedText.h"
#include "common/Lzrw.h"

#include <array>

namespace tt {
namespace {

constexpr std::string_view Magic = "澄岚.Net文件";
constexpr std::array<std::uint32_t, 6> Identity = {0x64617254, 0x72655465, 0x6153206D, 0x61446576, 0x6174, 1};

enum class Packing : std::uint32_t { None, Lzrw };

struct StoredSection {
    FixedText<32> name;
    std::uint32_t offset = 0;
    std::uint32_t storedLength = 0;
    std::uint32_t length = 0;
    Packing packing = Packing::None;
    std::uint32_t reserved = 0;
};
static_assert(sizeof(StoredSection) == 52);

struct StoredHead {
    FixedText<12> magic = Magic;
    std::uint32_t headLength = 108;
    std::uint32_t fileLength = 108;
    std::array<std::uint32_t, 6> identity = Identity;
    FixedText<48> title;
    std::uint32_t checksum = 0;  ///< of the whole file, with this word zero
    std::uint32_t sectionCount = 0;
    std::uint32_t sectionEntrySize = sizeof(StoredSection);
    std::uint32_t reserved = 0;
};
static_assert(sizeof(StoredHead) == 108);

std::uint32_t ChecksumOf(StoredHead head, ByteView image)
{
    head.checksum = 0;
    return Crc32(image.subspan(sizeof head), Crc32(BytesOf(head)));
}

/// Sections follow one another, so no two entries can make the same bytes unpack twice.
Result<Bytes> ReadContent(ByteReader& reader, const StoredSection& section)
{
    if (section.offset != reader.Position() || section.storedLength > reader.Remaining())
        return Failure{"数据段的位置不符"};
    const ByteView stored = reader.ReadBytes(section.storedLength);
    Result<Bytes> content = section.packing == Packing::Lzrw ? CVZCompressLZRW::Decompress(stored) : ToBytes(stored);
    if (content && content->size() != section.length)
        return Failure{"数据段的长度不符"};
    return content;
}

}  // namespace

const VQDotNetFileHead::Section* VQDotNetFileHead::Find(std::string_view name) const
{
    const auto found = std::ranges::find(sections, name, &Section::name);
    return found == sections.end() ? nullptr : &*found;
}

Bytes VQDotNetFileHead::Encode() const
{
    ByteWriter writer;
    writer.WriteZeros(sizeof(StoredHead) + sections.size() * sizeof(StoredSection));
    std::size_t entryPosition = sizeof(StoredHead);
    for (const Section& section : sections) {
        const Bytes packed = CVZCompressLZRW::Compress(section.content);
        const bool pays = packed.size() < section.content.size();
        const Bytes& stored = pays ? packed : section.content;
        writer.Patch(entryPosition, StoredSection{.name = section.name,
                                                  .offset = static_cast<std::uint32_t>(writer.Size()),
                                                  .storedLength = static_cast<std::uint32_t>(stored.size()),
                                                  .length = static_cast<std::uint32_t>(section.content.size()),
                                                  .packing = pays ? Packing::Lzrw : Packing::None});
        writer.WriteBytes(stored);
        entryPosition += sizeof(StoredSection);
    }

    StoredHead head{.fileLength = static_cast<std::uint32_t>(writer.Size()),
                    .title = title,
                    .sectionCount = static_cast<std::uint32_t>(sections.size())};
    head.checksum = ChecksumOf(head, writer.View());
    writer.Patch(0, head);
    return writer.Take();
}

Result<VQDotNetFileHead> VQDotNetFileHead::Decode(ByteView image)
{
    ByteReader reader(image);
    const auto head = reader.Read<StoredHead>();
    // A file of another kind, or one written over, is told apart from one that was cut short.
    if (reader.Ok() && (head.magic != Magic || head.identity != Identity || head.headLength != sizeof head ||
                        head.sectionEntrySize != sizeof(StoredSection)))
        return Failure{"文件格式不正确"};
    if (!reader.Ok() || head.fileLength != image.size())
        return Failure{"文件不完整"};
    const auto entries = reader.ReadArray<StoredSection>(head.sectionCount);
    if (!reader.Ok() || head.checksum != ChecksumOf(head, image))
        return Failure{"文件已损坏"};

    VQDotNetFileHead file{.title = head.title.str()};
    for (const StoredSection& entry : entries) {
        auto content = ReadContent(reader, entry);
        if (!content)
            return Failure{content.Reason()};
        file.sections.push_back({entry.name.str(), std::move(*content)});
    }
    return file;
}

}  // namespace tt
