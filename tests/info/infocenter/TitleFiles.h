/*
 * Builds the bytes of a title file in memory: Title makes a record from a serial number, and
 * TitleFileOf puts a head with the counts before the folders and records.
 */
#pragma once

// Title files for the tests, as the quote service sends a security's announcements and links.

#include "base/Bytes.h"
#include "base/Format.h"
#include "quotes/feedwire/api/TitleFile.h"

#include <vector>

namespace tt::info {

inline feed::TitleRecord Title(int serial, std::string_view file, std::uint32_t folder = 0)
{
    // Serial 27 gives 20240128 and 28 starts again at 20240101, so the date remains a real day.
    return {.stampDate = 20240101 + serial % 28,
            .serial = serial,
            .date = 20240101 + serial % 28,
            .time = 93000,
            .title = Format("标题%d", serial),
            .file = file,
            .folder = folder};
}

inline Bytes TitleFileOf(const std::vector<feed::TitleRecord>& records, const std::vector<feed::TitleDirEntry>& folders)
{
    const feed::TitleFileHead head{.recordSize = sizeof(feed::TitleRecord),
                                   .recordCount = static_cast<std::uint32_t>(records.size()),
                                   .directoryCount = static_cast<std::uint32_t>(folders.size()),
                                   .directoryCapacity = static_cast<std::uint32_t>(folders.size())};
    // The order is fixed: head, directory, then records.
    ByteWriter out;
    out.Write(head);
    out.WriteArray(folders);
    out.WriteArray(records);
    return out.Take();
}

}  // namespace tt::info
