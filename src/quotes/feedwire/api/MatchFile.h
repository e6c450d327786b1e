#pragma once

// A match file ("telecom\Match0.mat"): the deal announcements of one match set, as the data server delivers them.

#include "base/Bytes.h"
#include "base/Export.h"
#include "base/FixedText.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace tt::feed {

#pragma pack(push, 1)
/// The head of a match file.
struct MatchFileHead {
    static constexpr std::int32_t kRecordOffset = 208, kKind = 9;

    FixedText<148> banner;
    std::int32_t reserved148 = 0;
    std::int32_t count = 0;
    std::int32_t reserved156 = 0;
    std::int32_t offset = kRecordOffset;
    std::int32_t kind = kKind;
    std::uint8_t reserved168[40] = {};
};
static_assert(sizeof(MatchFileHead) == 208 && offsetof(MatchFileHead, count) == 152 &&
              offsetof(MatchFileHead, kind) == 164);

/// One deal, as it reads once unscrambled.
struct MatchFileRecord {
    std::uint32_t checksum = 0;  ///< of the bytes after it
    FixedText<12> dealNo;
    FixedText<8> code;
    FixedText<8> contractNo;
    std::int32_t time = 0;   ///< hhmmss
    std::int32_t price = 0;  ///< x 10000
    std::int32_t volume = 0;
    char side = 0;  ///< 'B' or 'b' buy, 'S' or 's' sell, else a cancellation
    FixedText<15> holder;
};
#pragma pack(pop)
static_assert(sizeof(MatchFileRecord) == 60 && offsetof(MatchFileRecord, side) == 44);

enum class MatchSide { Buy, Sell, Cancel };
TT_API MatchSide SideOf(const MatchFileRecord& record);

/// The stored form of a record, as the data server writes it, and back. A record whose checksum fails comes back
/// as zeros.
TT_API std::array<std::uint8_t, sizeof(MatchFileRecord)> ScrambleMatchRecord(MatchFileRecord record);
TT_API MatchFileRecord UnscrambleMatchRecord(std::span<const std::uint8_t, sizeof(MatchFileRecord)> stored);
/// A whole file of these deals.
TT_API Bytes MakeMatchFile(std::span<const MatchFileRecord> deals, MatchFileHead head = {});
/// The deals of a file; none unless its head is of this kind. The records are as many as the head says, but never
/// more than the file could hold.
TT_API std::vector<MatchFileRecord> ReadMatchRecords(ByteView file);
/// The stored path of a match set's file.
TT_API std::string MatchFilePath(int matchNo);

}  // namespace tt::feed
