#include "quotes/hub/feed/client/PartialFile.h"

#include "base/FileTime.h"
#include "base/Files.h"

namespace tt::quotes {
namespace {

constexpr std::uint8_t BitOf(int block)
{
    return 0x80 >> block % 8;
}

}  // namespace

feed::FileVersion GetFileVersion(const Path& file)
{
    const auto written = GetFileTime(file);
    const auto size = FileSize(file);
    return written && size ? feed::FileVersion{written->date, written->time, static_cast<std::int32_t>(*size)}
                           : feed::FileVersion{};
}

Status StoreFile(const Path& file, ByteView content, const feed::FileVersion& version)
{
    const Status written = ReplaceFile(file, content, Durability::Unsynced);
    return written ? SetFileTime(file, {version.date, version.time}) : written;
}

PartialFile::PartialFile(Path target, std::string_view requested)
    : m_target(std::move(target)), m_file(Path(m_target).replace_extension(".~!!")), m_record{.path = requested}
{
    const auto bytes = ReadFileRange(m_file, 0, sizeof m_record);
    ByteReader in(bytes ? ByteView(*bytes) : ByteView());
    const auto left = in.Read<ProgressRecord>();
    if (in.Ok() && left.length == sizeof left && left.blockSize == kBlockSize && left.path == m_record.path &&
        left.version.size > 0 && left.version.size <= kLargestFile)
        m_record = left;
}

int PartialFile::ResumeOffset() const
{
    int block = 0;
    while (block * kBlockSize < Version().size && (m_record.blocks[block / 8] & BitOf(block)))
        ++block;
    return std::min(block * kBlockSize, Version().size);
}

Status PartialFile::Write(const feed::FileBlock& block)
{
    if (block.file.size > kLargestFile)
        return Failure{"文件过大: " + m_record.path.str()};
    if (block.file != Version()) {
        m_record = {.path = m_record.path, .version = block.file};
        if (Status begun = ReplaceFile(m_file, BytesOf(m_record), Durability::Unsynced); !begun)
            return begun;
    }
    if (Status written = WriteFileRange(m_file, sizeof m_record + block.offset, block.data); !written)
        return written;

    // Only blocks that this piece covers whole count as received.
    const int end = block.offset + static_cast<int>(block.data.size());
    for (int n = (block.offset + kBlockSize - 1) / kBlockSize;
         n * kBlockSize < end && std::min((n + 1) * kBlockSize, Version().size) <= end; ++n)
        m_record.blocks[n / 8] |= BitOf(n);
    m_record.received = ResumeOffset();
    return WriteFileRange(m_file, 0, BytesOf(m_record));
}

Status PartialFile::Finish()
{
    const auto content = ReadFileRange(m_file, sizeof m_record, Version().size);
    if (!content)
        return Failure{content.Reason()};
    const Status stored = std::ssize(*content) == Version().size
                              ? StoreFile(m_target, *content, Version())
                              : Status(Failure{"下载的文件不完整: " + m_record.path.str()});
    const Status removed = RemoveFile(m_file);
    return stored ? removed : stored;
}

}  // namespace tt::quotes
