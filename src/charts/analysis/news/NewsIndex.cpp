/*
 * Reads the records of a news index and works out where index and text files lie, both on the
 * server and below the local root. The names in the records lead to the texts, and
 * MatchesNewsRecord then tells whether a stored text fits its record.
 */
#include "charts/analysis/news/NewsIndex.h"

#include "base/Bytes.h"
#include "base/FileTime.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"

namespace tt::charts {

std::vector<VQNEWSINDEX_RECORD> ReadNewsIndex(ByteView file)
{
    using Head = feed::NewsIndexHead;
    ByteReader reader(file);
    const auto head = reader.Read<Head>();
    if (!reader.Ok() || head.banner.view() != Head::Banner || !head.empty.empty() || head.identity != kFileIdentity ||
        head.count < 1 || head.count > Head::kMostRecords)
        return {};
    // A short file keeps the whole records that it holds.
    const std::size_t whole = std::min<std::size_t>(head.count, reader.Remaining() / sizeof(VQNEWSINDEX_RECORD));
    return reader.ReadArray<VQNEWSINDEX_RECORD>(whole);
}

std::string NewsIndexServerPath(int set)
{
    return Format("..\\news\\news%d\\news%d.hni", set, set);
}

Path NewsIndexPath(const Path& root, int set)
{
    return root / "news" / Format("news%d", set) / Format("news%d.hni", set);
}

std::optional<Path> NewsTextPath(const Path& root, std::string_view file)
{
    // A name from a downloaded index: it must stay a name below the news folder.
    if (file.empty() || file.size() >= VQNEWSINDEX_RECORD{}.file.capacity() || file.find(':') != file.npos ||
        file.front() == '\\' || file.front() == '/')
        return std::nullopt;
    return ResolvePath(root / "news", file);
}

std::string NewsTextServerPath(std::string_view file)
{
    return Format("..\\news\\%s", file);
}

bool MatchesNewsRecord(const Path& text, const VQNEWSINDEX_RECORD& record)
{
    const auto written = GetFileTime(text);
    const auto size = FileSize(text);
    // A record size of 0 or less leaves the size unchecked. The pairs compare the date first and
    // the time only on equal dates.
    return written && size && (record.size <= 0 || *size == static_cast<std::uint64_t>(record.size)) &&
           std::pair(written->date, written->time) >= std::pair(record.date, record.time);
}

}  // namespace tt::charts
