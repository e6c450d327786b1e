/*
 * Gives the series files their common tools: sorting and merging tables of fixed-size records,
 * building paths, and replacing files. Records are compared by the date, or date and time, at
 * their start. Callers hold LockForRewrite from reading a file until ReplaceSeriesFile has taken
 * the new content.
 */
#include "formula/files/Records.h"

#include "base/Format.h"
#include "base/Log.h"
#include "base/WriteBehind.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace tt::formula {
namespace {

constexpr std::size_t kLongestPath = 259;
constexpr std::size_t kLongestCode = 16;
constexpr std::size_t kLongestMarket = 3;
/// Leaves room in the heads' 32-bit sizes for what is stored already.
constexpr std::size_t kMostBytes = 1 << 30;

std::pair<int, int> KeyOf(ByteView record, RecordKey key)
{
    ByteReader reader(record);
    const auto date = reader.Read<std::int32_t>();
    // With a date key the time counts as 0, so two records of one day are the same record whatever
    // their times.
    return {date, key == RecordKey::Date ? 0 : reader.Read<std::int32_t>()};
}

}  // namespace

int DateOfRecord(ByteView record)
{
    return KeyOf(record, RecordKey::Date).first;
}

bool IsStorable(const RecordTable& table, std::size_t leastRecordSize)
{
    // The lower bound comes first and must be above zero, since the last test divides by the
    // record size.
    return table.recordSize >= leastRecordSize && table.recordSize <= kMostBytes && table.bytes.size() <= kMostBytes &&
           table.bytes.size() % table.recordSize == 0;
}

// A shorter record is filled up with zeros and a longer one cut to the table's size. The view must
// not point into this table, as resizing may move its bytes.
void AppendRecord(RecordTable& table, ByteView record)
{
    const std::size_t start = table.bytes.size();
    table.bytes.resize(start + table.recordSize);
    std::copy_n(record.begin(), std::min(record.size(), table.recordSize), table.bytes.data() + start);
}

void SortRecords(RecordTable& table, RecordKey key)
{
    std::vector<std::size_t> order(table.Count());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, {}, [&](std::size_t index) { return KeyOf(table.Record(index), key); });
    RecordTable sorted{table.recordSize};
    for (const std::size_t index : order)
        AppendRecord(sorted, table.Record(index));
    table = std::move(sorted);
}

RecordTable MergeRecords(const RecordTable& stored, const RecordTable& fresh, RecordKey key)
{
    RecordTable merged{fresh.recordSize};
    // Maps each key to its position in merged. Stored 0102 and 0103 with fresh 0103 and 0104
    // overwrite position 1 and append position 2; among equal fresh keys the last one wins.
    std::map<std::pair<int, int>, std::size_t> places;
    for (std::size_t i = 0; i < stored.Count(); ++i) {
        places.emplace(KeyOf(stored.Record(i), key), i);
        AppendRecord(merged, stored.Record(i));
    }
    for (std::size_t i = 0; i < fresh.Count(); ++i) {
        const auto [place, isNew] = places.emplace(KeyOf(fresh.Record(i), key), merged.Count());
        if (isNew)
            AppendRecord(merged, fresh.Record(i));
        else
            std::ranges::copy(fresh.Record(i), merged.bytes.data() + place->second * merged.recordSize);
    }
    // Overwriting keeps the keys in place, so sorting is needed only after an append.
    if (merged.Count() > stored.Count())
        SortRecords(merged, key);
    return merged;
}

std::optional<Path> SeriesFile::Of(const SeriesName& series) const
{
    const auto& [name, code, market] = series;
    // These texts become folder and file names, so each must pass before the path is put together.
    if (!IsSafeFileName(name) || !IsSafeFileName(code) || !IsSafeFileName(market) || code.size() > kLongestCode ||
        market.size() > kLongestMarket)
        return std::nullopt;
    const std::string folder =
        Format("%s\\%s\\%s\\%s\\%s", root, kind, name, period, market) + (subfolder.empty() ? "" : "\\" + subfolder);
    const std::string path = Format("%s\\%s%s.%s", folder, market, code, extension);
    return path.size() <= kLongestPath ? ResolvePath(path) : std::nullopt;
}

std::unique_lock<std::mutex> LockForRewrite()
{
    // One mutex serves all series. It is not recursive, so a function called under the lock must
    // not ask for it again.
    static std::mutex mutex;
    return std::unique_lock(mutex);
}

bool ReplaceSeriesFile(const Path& path, ByteView content, bool readable)
{
    // A file that could not be read is kept aside before its path is reused; if that fails,
    // nothing is written.
    if (!readable && FileExists(path) && !KeepAside(path))
        return false;
    // Behind the formula, which may run on the window thread: the next read sees the new content at once.
    WriteBehind::Shared().Write(path, Bytes(content.begin(), content.end()), Durability::Synced,
                                [](const Failure& failure) { LogError("%s", failure.reason); });
    // True means the write was handed over; a later failure is only logged.
    return true;
}

}  // namespace tt::formula
