#include "info/companyprofile/LocalFiles.h"

#include "base/FileTime.h"

namespace tt::profile {

std::optional<ByteView> LocalRecords(ByteView file, std::size_t recordSize)
{
    ByteReader reader(file);
    const auto head = reader.Read<feed::TitleFileHead>();
    if (!reader.Ok() || head.banner.view() != feed::TitleFileHead::Banner || head.headLength != sizeof head ||
        head.recordSize != recordSize || recordSize == 0)
        return std::nullopt;
    // The head's count comes from the server: it must not promise more than the file holds.
    const std::uint64_t size = std::uint64_t{head.recordCount} * head.recordSize;
    if (size > reader.Remaining())
        return std::nullopt;
    return reader.ReadBytes(static_cast<std::size_t>(size));
}

bool SameWriteTime(const Path& one, const Path& other)
{
    const std::optional<DateTime> first = GetFileTime(one), second = GetFileTime(other);
    return first && second && first->Stamp() == second->Stamp();
}

}  // namespace tt::profile
