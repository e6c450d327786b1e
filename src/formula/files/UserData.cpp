/*
 * Keeps tables of fixed-size rows in one file per instrument and period, behind an 80-byte head.
 * Reading accepts a file whole or not at all: the head must agree with the bytes that follow it.
 * Writing reads the stored rows under the rewrite lock, merges the new ones in by date and time,
 * and replaces the whole file.
 */
#include "base/FixedText.h"
#include "base/Format.h"
#include "formula/files/Records.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/quoteengine/Bars.h"

namespace tt::formula {
namespace {

struct UserDataHead {
    FixedText<16> tag{"VQFileSaveData."};
    FixedText<44> description;
    std::uint32_t rowCount = 0;
    std::uint32_t reserved = 0;
    std::uint32_t recordSize = 0;
    std::uint32_t rowsOffset = sizeof(UserDataHead);
    std::uint32_t rowsSize = 0;
};
static_assert(sizeof(UserDataHead) == 80 && offsetof(UserDataHead, rowCount) == 60);

std::optional<Path> UserDataPath(const SeriesName& series, int period, int cycle)
{
    // Relies on the periods from Minute30 to Month being consecutive and in this order. Other
    // periods put the cycle in the folder name too: period 2 with cycle 10 gives "nCyc02010".
    constexpr const char* folders[] = {"Min30", "Min60", "Day", "Week", "Month"};
    const bool named = period >= Period::Minute30 && period <= Period::Month;
    const std::string folder = named ? folders[period - Period::Minute30] : Format("nCyc%02d%03d", period, cycle);
    return SeriesFile{GetVQKrvSystemInformation(SYSINFO_ROOT_DIR), "UserData", folder, {}, "dat"}.Of(series);
}

std::optional<RecordTable> ReadRows(const Path& path)
{
    const Result<Bytes> file = ReadFile(path);
    if (!file)
        return std::nullopt;
    ByteReader reader(*file);
    const auto head = reader.Read<UserDataHead>();
    reader.Seek(head.rowsOffset);
    // The rows must fill the file exactly to its end, so 3 rows of 24 bytes need a rowsSize of 72.
    // The product is taken in 64 bits, as a large count could wrap in 32 and match by accident.
    if (!reader.Ok() || head.tag != UserDataHead{}.tag || head.rowsOffset < sizeof head ||
        head.recordSize < kStampSize || reader.Remaining() != head.rowsSize ||
        std::uint64_t{head.rowCount} * head.recordSize != head.rowsSize)
        return std::nullopt;
    return RecordTable{head.recordSize, ToBytes(reader.Rest())};
}

}  // namespace

std::optional<RecordTable> ReadUserDefineData(const SeriesName& series, int period, int cycle)
{
    const auto path = UserDataPath(series, period, cycle);
    return path ? ReadRows(*path) : std::nullopt;
}

int WriteUserDefineData(const SeriesName& series, int period, int cycle, const RecordTable& rows)
{
    const auto path = UserDataPath(series, period, cycle);
    if (!path || !IsStorable(rows, kStampSize))
        return 0;
    // Taken before the read, so that two threads cannot merge into the same old rows and lose one
    // another's.
    const auto lock = LockForRewrite();
    const auto stored = ReadRows(*path);
    const RecordTable all = stored && stored->Count() > 0 ? MergeRecords(*stored, rows, RecordKey::DateAndTime) : rows;

    ByteWriter file;
    file.Write(UserDataHead{.description = Format("%s%s%d%d", series.market, series.code, period, cycle),
                            .rowCount = static_cast<std::uint32_t>(all.Count()),
                            .recordSize = static_cast<std::uint32_t>(all.recordSize),
                            .rowsSize = static_cast<std::uint32_t>(all.bytes.size())});
    file.WriteBytes(all.bytes);
    // The result counts all rows now in the file, not those passed in.
    return ReplaceSeriesFile(*path, file.View(), stored.has_value()) ? static_cast<int>(all.Count()) : 0;
}

}  // namespace tt::formula
