#pragma once

// Backup files: one market's history of one kind, as blocks of one security each behind a fixed head. The feed's
// minute and tick files of past days have the same layout. docs/quote-service.md gives the bytes.

#include "base/Bytes.h"
#include "base/FixedText.h"
#include "base/Paths.h"
#include "base/Result.h"
#include "quotes/hub/api/HistoryJobs.h"

#include <optional>
#include <vector>

namespace tt::quotes::history {

#pragma pack(push, 1)
/// The head of a backup file.
struct BackupFileHead {
    std::array<char, 48> banner{};
    std::uint8_t reserved[16] = {};
    std::array<std::uint32_t, 4> identity{};
    HistoryKind kind = HistoryKind::Day;
    FixedText<4> market;  ///< the market's whole flag text
    std::int32_t blockCount = 0;
    std::int32_t firstDate = 0;
    std::int32_t lastDate = 0;
    std::uint32_t dataLength = 0;  ///< of the blocks, after the head
    std::uint32_t packedLength = 0;
    std::uint8_t reserved2[8] = {};
    std::int32_t compressed = 0;
    std::int32_t headLength = 0;
};
static_assert(sizeof(BackupFileHead) == 124 && offsetof(BackupFileHead, kind) == 80 &&
              offsetof(BackupFileHead, compressed) == 116);

/// The head of one security's block.
struct BackupBlockHead {
    FixedText<8> code;
    std::int32_t date = 0;  ///< bars: the first day of the range; days: the day
    std::uint32_t checksum = 0;
    std::int16_t count = 0;
    std::int16_t recordSize = 0;  ///< bars: bytes per bar; days: the count again
    std::int32_t dataLength = 0;
    std::int32_t base = 0;
};
static_assert(sizeof(BackupBlockHead) == 28 && offsetof(BackupBlockHead, dataLength) == 20);
#pragma pack(pop)

inline constexpr std::uint32_t kBackupHeadLength = sizeof(BackupFileHead);
/// The first and last day that a day's block may hold, both excluded.
inline constexpr int kEarliestBlockDate = 19900101, kLatestBlockDate = 20991231;
/// The largest day's block that a reader takes.
inline constexpr std::int32_t kLargestDayBlock = 9584640;

/// One security's block, read or to be written.
struct BackupBlock {
    std::string code;
    int date = 0;
    int count = 0;
    int recordSize = 0;
    Bytes data;
};

/// Whether the kind holds bars rather than saved days.
constexpr bool IsBarKind(HistoryKind kind)
{
    return kind == HistoryKind::Day || kind == HistoryKind::Minute30;
}

/// The name under which jobs show a kind.
std::string_view KindText(HistoryKind kind);

/// The head of an empty file of this system.
BackupFileHead MakeBackupHead(HistoryKind kind, std::string_view market, int startDate);
/// Whether a head carries this system's banner and identity, and at least one block.
bool IsOwnBackup(const BackupFileHead& head);

/// Writes a backup file block by block, so that a file whose writing stopped still reads back whole: its head counts
/// the blocks written. The file is made with the first block.
class BackupWriter {
public:
    BackupWriter(Path file, HistoryKind kind, std::string_view market, int startDate);

    Status Add(const BackupBlock& block);
    bool Created() const { return m_created; }
    std::uint64_t Length() const { return m_length; }
    const BackupFileHead& Head() const { return m_head; }

private:
    Path m_file;
    BackupFileHead m_head;
    bool m_created = false;
    std::uint64_t m_length = 0;
};

/// How much a reader trusts the blocks.
enum class BlockWalk {
    Restore,  ///< as many as the head counts, each checked
    Tele,     ///< while they fit, unchecked: the feed's files
};

/// What a reader found. `blocks` hold those that passed; `damaged` counts those left out.
struct BackupContent {
    BackupFileHead head;
    std::vector<BackupBlock> blocks;
    int damaged = 0;
};

/// Reads a file of this layout. `wholeFile` takes all after the head as data, as older single-kind files need.
/// Nothing when the head is short or the data cannot be unpacked.
std::optional<BackupContent> ReadBackup(ByteView file, BlockWalk walk, bool wholeFile = false);

/// What the head of a backup file of this system says; nothing for another file.
std::optional<BackupFileSummary> ReadBackupSummary(const Path& file);

}  // namespace tt::quotes::history
