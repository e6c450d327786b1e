// The files that the data keeper imports, read as the import reads them: this system's backups (".bdy", ".b30" and
// the other kinds, the older single-kind layout among them), and the feed's day and 30-minute files (".tld",
// ".tlm"), whose head the import's list also reads for the dates.

#include "base/Files.h"
#include "driver/Fuzz.h"
#include "driver/Inputs.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/History.h"
#include "quotes/hub/service/history/BackupFile.h"
#include "quotes/hub/service/history/TeleFiles.h"

namespace tt::fuzz {
namespace {

using namespace quotes;
using namespace quotes::history;

/// Every bar of every block, as a restore takes them in.
void Restore(const std::optional<BackupContent>& content)
{
    if (!content || !IsBarKind(content->head.kind))
        return;
    for (const BackupBlock& block : content->blocks)
        static_cast<void>(UnpackBars(block.data, block.recordSize));
}

}  // namespace

std::vector<Bytes> Seeds()
{
    const Path backup = DataPath("seed.bdy");
    BackupWriter writer(backup, HistoryKind::Day, "SZ", 20240311);
    const StoredBar bars[] = {{.dateWord = 20240311, .open = 10000, .high = 11000, .low = 9000, .close = 10500},
                              {.dateWord = 20240312, .open = 10500, .high = 12000, .low = 10000, .close = 11000}};
    static_cast<void>(writer.Add({.code = "000001",
                                  .date = 20240311,
                                  .count = 2,
                                  .recordSize = sizeof(StoredBar),
                                  .data = ToBytes(BytesOf(bars))}));
    const TeleDayRecord records[] = {{"000001", {1000, 1100, 900, 1050, 7000, 80000, 10}},
                                     {"399001", {900000, 910000, 890000, 905000, 7000, 80000, 10}}};
    const auto written = ReadFile(backup);
    return {written ? *written : Bytes(), MakeTeleDayFile("SZ", 20240311, records)};
}

void Run(ByteView input)
{
    for (const BlockWalk walk : {BlockWalk::Restore, BlockWalk::Tele})
        Restore(ReadBackup(input, walk));
    Restore(ReadBackup(input, BlockWalk::Restore, true));
    static_cast<void>(ReadTeleDayFile(input));
    static_cast<void>(ReadTeleMinute30File(input));
    // The import's list reads the head of the file alone.
    if (!ReplaceFile(DataPath("databox\\import.bdy"), input, Durability::Unsynced))
        std::abort();
    static_cast<void>(history::ReadBackupSummary(DataPath("databox\\import.bdy")));
}

}  // namespace tt::fuzz
