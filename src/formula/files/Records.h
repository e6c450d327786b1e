#pragma once

#include "base/Files.h"
#include "formula/api/DataFiles.h"

#include <mutex>

// What the extended-data and user-data files have in common.

namespace tt::formula {

/// Bytes of the date and the time that start a record.
inline constexpr std::size_t kStampSize = 8;

/// What makes two records the same.
enum class RecordKey { Date, DateAndTime };

/// The date that starts a record.
int DateOfRecord(ByteView record);
/// Whether the table holds whole records of at least `leastRecordSize` bytes, few enough for a file.
bool IsStorable(const RecordTable& table, std::size_t leastRecordSize);
/// Appends a record, cut or padded with zeros to the table's record size.
void AppendRecord(RecordTable& table, ByteView record);
/// Orders the records by their key.
void SortRecords(RecordTable& table, RecordKey key);
/// The stored records at the size of the fresh ones, each replaced or joined by those; ordered when any was added.
RecordTable MergeRecords(const RecordTable& stored, const RecordTable& fresh, RecordKey key);

/// The file "<root>\<kind>\<name>\<period>\<market>\[<subfolder>\]<market><code>.<extension>"; nothing for a name that
/// is unsafe or too long.
struct SeriesFile {
    std::string root;
    std::string_view kind;
    std::string period;
    std::string subfolder;
    std::string_view extension;

    std::optional<Path> Of(const SeriesName& series) const;
};

/// Held by whoever reads a file in order to write it again: formulas run on several threads.
std::unique_lock<std::mutex> LockForRewrite();
/// Replaces a file, behind the caller; a failed write is logged. One that is there but was not `readable` is kept aside
/// first.
bool ReplaceSeriesFile(const Path& path, ByteView content, bool readable);

}  // namespace tt::formula
