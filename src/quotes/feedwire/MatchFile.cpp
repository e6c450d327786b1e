/*
 * Builds and reads match files: a plain head followed by records of fixed size, each scrambled by
 * itself. Scrambling sets the checksum, adds a shift to each byte by its position, then moves the
 * bytes within groups of ten and adds a shift by group. Unscrambling takes these steps back and
 * then tests the checksum. The reader goes by the head's count only as far as the file really
 * holds records.
 */
#include "quotes/feedwire/api/MatchFile.h"

#include "base/Format.h"
#include "frameworkapi/framework/Checksum.h"

#include <cstring>

namespace tt::feed {
namespace {

// The record size has to be a multiple of 10, since the loops over groups handle whole groups
// only.
constexpr std::size_t kGroup = 10, kGroups = sizeof(MatchFileRecord) / kGroup;
/// Where each byte of a group is stored.
constexpr std::array<std::size_t, kGroup> kPermutation{3, 7, 1, 9, 0, 5, 2, 8, 4, 6};

std::uint8_t GroupShift(std::size_t group)
{
    return static_cast<std::uint8_t>(17 * (group + 1));
}

std::uint8_t PositionShift(std::size_t position)
{
    // Wraps at 256: position 8 gives 259, which is stored as 3.
    return static_cast<std::uint8_t>(position * 31 + 11);
}

std::uint32_t ChecksumOf(std::span<const std::uint8_t, sizeof(MatchFileRecord)> bytes)
{
    // Leaves out the first four bytes, where the checksum itself lies, so its old value has no
    // influence on the result.
    return CalCRC(ByteView(bytes).subspan(sizeof(std::uint32_t)));
}

}  // namespace

MatchSide SideOf(const MatchFileRecord& record)
{
    switch (record.side) {
    case 'B':
    case 'b': return MatchSide::Buy;
    case 'S':
    case 's': return MatchSide::Sell;
    // Any other letter counts as a cancellation and is not reported as an error.
    default: return MatchSide::Cancel;
    }
}

std::array<std::uint8_t, sizeof(MatchFileRecord)> ScrambleMatchRecord(MatchFileRecord record)
{
    std::array<std::uint8_t, sizeof(MatchFileRecord)> plain;
    std::memcpy(plain.data(), &record, plain.size());
    record.checksum = ChecksumOf(plain);
    // Copied a second time to bring the new checksum into the bytes before they are shifted.
    std::memcpy(plain.data(), &record, plain.size());
    for (std::size_t position = 0; position < plain.size(); ++position)
        plain[position] = static_cast<std::uint8_t>(plain[position] + PositionShift(position));
    std::array<std::uint8_t, sizeof(MatchFileRecord)> stored;
    for (std::size_t group = 0; group < kGroups; ++group) {
        // A plain 0 at position 8 is 3 after the position shift; in group 0 it gains 17 and is
        // stored as 20 at place 4.
        for (std::size_t index = 0; index < kGroup; ++index)
            stored[group * kGroup + kPermutation[index]] =
                static_cast<std::uint8_t>(plain[group * kGroup + index] + GroupShift(group));
    }
    return stored;
}

MatchFileRecord UnscrambleMatchRecord(std::span<const std::uint8_t, sizeof(MatchFileRecord)> stored)
{
    std::array<std::uint8_t, sizeof(MatchFileRecord)> plain;
    for (std::size_t group = 0; group < kGroups; ++group) {
        for (std::size_t index = 0; index < kGroup; ++index)
            plain[group * kGroup + index] =
                static_cast<std::uint8_t>(stored[group * kGroup + kPermutation[index]] - GroupShift(group));
    }
    for (std::size_t position = 0; position < plain.size(); ++position)
        plain[position] = static_cast<std::uint8_t>(plain[position] - PositionShift(position));
    MatchFileRecord record;
    std::memcpy(&record, plain.data(), plain.size());
    // A damaged record becomes a default one, so later records keep their index in the result.
    if (record.checksum != ChecksumOf(plain))
        return {};
    return record;
}

Bytes MakeMatchFile(std::span<const MatchFileRecord> deals, MatchFileHead head)
{
    // A count other than 0 is kept as given, even if it differs from the number of deals.
    if (head.count == 0)
        head.count = static_cast<std::int32_t>(deals.size());
    Bytes file = ToBytes(BytesOf(head));
    for (const MatchFileRecord& deal : deals) {
        const auto stored = ScrambleMatchRecord(deal);
        file.insert(file.end(), stored.begin(), stored.end());
    }
    return file;
}

std::vector<MatchFileRecord> ReadMatchRecords(ByteView file)
{
    ByteReader reader(file);
    const auto head = reader.Read<MatchFileHead>();
    // Records are read straight on from the head, which relies on its size being kRecordOffset. A
    // negative count must be turned down before the cast below makes it huge.
    if (!reader.Ok() || head.offset != MatchFileHead::kRecordOffset || head.kind != MatchFileHead::kKind ||
        head.count <= 0)
        return {};
    // The count comes from the file: a short file gives only the records that it holds.
    const std::size_t held = (file.size() - MatchFileHead::kRecordOffset) / sizeof(MatchFileRecord);
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(head.count), held);
    std::vector<MatchFileRecord> records;
    records.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        const ByteView stored = reader.ReadBytes(sizeof(MatchFileRecord));
        records.push_back(UnscrambleMatchRecord(
            std::span<const std::uint8_t, sizeof(MatchFileRecord)>(stored.data(), sizeof(MatchFileRecord))));
    }
    return records;
}

std::string MatchFilePath(int matchNo)
{
    return Format("telecom\\Match%d.mat", matchNo);
}

}  // namespace tt::feed
