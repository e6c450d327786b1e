#pragma once

// The local data files of the rankings: a title file's head, then records of one size.

#include "base/Bytes.h"
#include "base/Files.h"
#include "info/companyprofile/api/FundFiles.h"

#include <optional>

namespace tt::profile {

/// The records of a local data file whose head names records of `recordSize` bytes; nothing for another file, or one
/// that holds fewer records than its head says.
std::optional<ByteView> LocalRecords(ByteView file, std::size_t recordSize);

template <PlainRecord Record>
std::vector<Record> ReadLocalFile(const Path& path)
{
    const Result<Bytes> content = ReadFile(path);
    const std::optional<ByteView> records = content ? LocalRecords(*content, sizeof(Record)) : std::nullopt;
    if (!records)
        return {};
    ByteReader reader(*records);
    return reader.ReadArray<Record>(records->size() / sizeof(Record));
}

/// Replaces the file by one of these records.
template <PlainRecord Record>
Status WriteLocalFile(const Path& path, std::span<const Record> records, Durability durability = Durability::Synced)
{
    return ReplaceFile(path, LocalFileBytes(records), durability);
}

/// Whether both files exist and were last written in the same second.
bool SameWriteTime(const Path& one, const Path& other);

}  // namespace tt::profile
