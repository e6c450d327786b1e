#include "quotes/hub/service/history/BackupFile.h"

#include "base/Codec.h"
#include "base/Files.h"
#include "frameworkapi/framework/Checksum.h"

#include <cstring>

namespace tt::quotes::history {
namespace {

constexpr char kBannerTitle[] = "澄岚数据备份文件，";
constexpr char kBannerMaker[] = "由 TradeTerm写的历史行情数据。";
static_assert(sizeof kBannerTitle - 1 == 18 && sizeof kBannerMaker - 1 == 30);

constexpr int kNoBlockYet = 29991231;
/// The most that a packed data part may unpack to.
constexpr std::size_t kLargestData = std::size_t{1} << 30;
constexpr int kSmallestBarRecord = 36, kLargestBarRecord = 108;

std::array<char, 48> Banner()
{
    std::array<char, 48> banner{};
    std::memcpy(banner.data(), kBannerTitle, sizeof kBannerTitle - 1);
    std::memcpy(banner.data() + sizeof kBannerTitle - 1, kBannerMaker, sizeof kBannerMaker - 1);
    return banner;
}

int LastBarDate(const BackupBlock& block, bool first)
{
    if (block.data.size() < sizeof(std::uint32_t) || block.recordSize <= 0)
        return block.date;
    const std::size_t offset = first ? 0 : (block.data.size() / block.recordSize - 1) * block.recordSize;
    std::uint32_t word = 0;
    std::memcpy(&word, block.data.data() + offset, sizeof word);
    return static_cast<int>(word & 0x1FF'FFFF);
}

/// A bar block passes when its records fill it exactly and its checksum holds.
bool CheckBarBlock(BackupBlockHead& head, ByteView data)
{
    if (head.recordSize < kSmallestBarRecord || head.recordSize > kLargestBarRecord)
        head.recordSize = kSmallestBarRecord;
    return head.count > 0 && head.dataLength == head.count * head.recordSize && CalCRC(data) == head.checksum;
}

bool IsDayBlockInRange(const BackupBlockHead& head)
{
    return head.dataLength >= 1 && head.dataLength < kLargestDayBlock && head.date > kEarliestBlockDate &&
           head.date < kLatestBlockDate;
}

}  // namespace

std::string_view KindText(HistoryKind kind)
{
    switch (kind) {
    case HistoryKind::Day: return "日线数据";
    case HistoryKind::Minute30: return "30分钟数据";
    case HistoryKind::Ticks: return "Tick数据";
    case HistoryKind::Minutes: return "1分钟数据";
    case HistoryKind::Steps: return "Step数据";
    case HistoryKind::Queues: return "AB50数据";
    }
    return {};
}

BackupFileHead MakeBackupHead(HistoryKind kind, std::string_view market, int startDate)
{
    return {.banner = Banner(),
            .identity = kFileIdentity,
            .kind = kind,
            .market = market,
            .firstDate = kNoBlockYet,
            .lastDate = startDate,
            .headLength = kBackupHeadLength};
}

bool IsOwnBackup(const BackupFileHead& head)
{
    return head.banner == Banner() && head.identity == kFileIdentity && head.blockCount >= 1;
}

BackupWriter::BackupWriter(Path file, HistoryKind kind, std::string_view market, int startDate)
    : m_file(std::move(file)), m_head(MakeBackupHead(kind, market, startDate))
{
}

Status BackupWriter::Add(const BackupBlock& block)
{
    if (!m_created) {
        if (Status made = ReplaceFile(m_file, BytesOf(m_head), Durability::Unsynced); !made)
            return made;
        m_created = true;
        m_length = kBackupHeadLength;
    }
    const BackupBlockHead head{.code = block.code,
                               .date = block.date,
                               .checksum = CalCRC(block.data),
                               .count = static_cast<std::int16_t>(block.count),
                               .recordSize = static_cast<std::int16_t>(block.recordSize),
                               .dataLength = static_cast<std::int32_t>(block.data.size())};
    ByteWriter out;
    out.Write(head);
    out.WriteBytes(block.data);
    if (Status appended = AppendFile(m_file, out.View()); !appended)
        return appended;
    m_length += out.Size();

    // The head is brought up to date after every block.
    const bool bars = IsBarKind(m_head.kind);
    m_head.firstDate = std::min(+m_head.firstDate, bars ? LastBarDate(block, true) : block.date);
    m_head.lastDate = std::max(+m_head.lastDate, bars ? LastBarDate(block, false) : block.date);
    ++m_head.blockCount;
    m_head.dataLength = static_cast<std::uint32_t>(m_length - kBackupHeadLength);
    return WriteFileRange(m_file, 0, BytesOf(m_head));
}

std::optional<BackupContent> ReadBackup(ByteView file, BlockWalk walk, bool wholeFile)
{
    ByteReader in(file);
    BackupContent content{.head = in.Read<BackupFileHead>()};
    const BackupFileHead& head = content.head;
    if (!in.Ok() || head.headLength < static_cast<std::int32_t>(kBackupHeadLength) ||
        static_cast<std::size_t>(head.headLength) > file.size())
        return std::nullopt;
    const ByteView rest = file.subspan(head.headLength);

    // The lengths of the head are held against the file, which may be shorter than it says.
    std::optional<Bytes> unpacked;
    ByteView data;
    if (head.compressed == 1 && !wholeFile) {
        if (head.packedLength > rest.size() || !(unpacked = Inflate(rest.first(head.packedLength), kLargestData)))
            return std::nullopt;
        data = *unpacked;
    } else {
        data = wholeFile ? rest : rest.first(std::min<std::size_t>(+head.dataLength, rest.size()));
    }
    if (data.size() <= 8)
        return content;

    ByteReader blocks(data);
    const bool bars = IsBarKind(head.kind);
    for (int taken = 0; blocks.Remaining() > sizeof(BackupBlockHead); ++taken) {
        if (walk == BlockWalk::Restore && taken >= head.blockCount)
            break;
        auto block = blocks.Read<BackupBlockHead>();
        if (block.dataLength <= 0 && walk == BlockWalk::Tele)
            break;
        if (walk == BlockWalk::Restore && !bars && !IsDayBlockInRange(block))
            break;
        if (block.dataLength < 0 || static_cast<std::size_t>(block.dataLength) > blocks.Remaining()) {
            ++content.damaged;
            break;
        }
        const ByteView bytes = blocks.ReadBytes(block.dataLength);
        const bool passes =
            walk == BlockWalk::Tele || (bars ? CheckBarBlock(block, bytes) : CalCRC(bytes) == block.checksum);
        if (!passes) {
            ++content.damaged;
            continue;
        }
        content.blocks.push_back({.code = block.code.str(),
                                  .date = block.date,
                                  .count = block.count,
                                  .recordSize = block.recordSize,
                                  .data = ToBytes(bytes)});
    }
    return content;
}

}  // namespace tt::quotes::history

namespace tt::quotes::history {

std::optional<BackupFileSummary> ReadBackupSummary(const Path& file)
{
    const auto bytes = ReadFileRange(file, 0, kBackupHeadLength);
    if (!bytes || bytes->size() != kBackupHeadLength)
        return std::nullopt;
    BackupFileHead head;
    std::memcpy(&head, bytes->data(), sizeof head);
    if (!IsOwnBackup(head))
        return std::nullopt;
    return BackupFileSummary{.kind = head.kind,
                             .market = head.market.str(),
                             .firstDate = head.firstDate,
                             .lastDate = head.lastDate,
                             .blocks = head.blockCount};
}

}  // namespace tt::quotes::history
