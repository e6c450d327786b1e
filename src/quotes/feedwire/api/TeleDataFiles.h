#pragma once

// The feed's day (".tld") and 30-minute (".tlm") files of a market's past day: a head, then a record for each security
// of a day file, or for each security of a 30-minute file an entry followed by its bars. Prices and amounts are in the
// units of the stored bars. Its minute (".tl1") and tick (".tlf") files hold a saved day of each security.

#include "base/FixedText.h"

#include <cstddef>
#include <cstdint>

namespace tt::feed {

#pragma pack(push, 1)
/// The figures of one bar, as both files store them.
struct TeleBarValues {
    std::int32_t open = 0;
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int32_t close = 0;
    std::int32_t volume = 0;
    std::int32_t amount = 0;
    std::int32_t trades = 0;
};
static_assert(sizeof(TeleBarValues) == 28 && offsetof(TeleBarValues, trades) == 24);

struct TeleFileHead {
    std::uint8_t reserved[68] = {};
    FixedText<4> market;
    std::uint8_t reserved2[16] = {};
    std::int32_t count = 0;  ///< of records or entries
    std::int32_t date = 0;
    std::uint16_t recordSize = 0;     ///< of a day file's records
    std::uint16_t subRecordSize = 0;  ///< of a 30-minute file's bars
    std::int32_t firstRecord = 0;     ///< offset
};
static_assert(sizeof(TeleFileHead) == 104 && offsetof(TeleFileHead, count) == 88 &&
              offsetof(TeleFileHead, firstRecord) == 100);

struct TeleDayFileRecord {
    FixedText<8> code;
    FixedText<8> secondText;
    TeleBarValues values;
    std::uint16_t share = 0;
    std::uint16_t reserved = 0;
};
static_assert(sizeof(TeleDayFileRecord) == 48 && offsetof(TeleDayFileRecord, values) == 16);

struct TeleMinute30Entry {
    FixedText<6> code;
    std::uint16_t reserved = 0;
    std::uint16_t count = 0;  ///< of the bars that follow
};
static_assert(sizeof(TeleMinute30Entry) == 10);

struct TeleMinute30Bar {
    std::uint16_t time = 0;  ///< minute of the day at which the bar ends
    std::uint16_t share = 0;
    TeleBarValues values;
};
static_assert(sizeof(TeleMinute30Bar) == 32 && offsetof(TeleMinute30Bar, values) == 4);

/// The head of a minute (".tl1") or tick (".tlf") file of a market's past day, which has the terminal's backup
/// layout: after the head, a block head and a saved day for each security.
struct TeleDaysFileHead {
    std::uint8_t reserved[80] = {};
    std::int32_t kind = 0;  ///< 3 ticks, 4 minutes, as backup files number them
    FixedText<4> market;
    std::int32_t blockCount = 0;
    std::int32_t firstDate = 0;
    std::int32_t lastDate = 0;
    std::uint32_t dataLength = 0;  ///< of the blocks
    std::uint32_t packedLength = 0;
    std::uint8_t reserved2[8] = {};
    std::int32_t compressed = 0;
    std::int32_t headLength = 0;
};
static_assert(sizeof(TeleDaysFileHead) == 124 && offsetof(TeleDaysFileHead, kind) == 80 &&
              offsetof(TeleDaysFileHead, dataLength) == 100 && offsetof(TeleDaysFileHead, headLength) == 120);

/// The head of one security's saved day in such a file.
struct TeleDaysBlockHead {
    FixedText<8> code;
    std::int32_t date = 0;
    std::uint32_t checksum = 0;  ///< CRC-32 of the saved day
    std::int16_t count = 0;      ///< of its records
    std::int16_t recordSize = 0;
    std::int32_t dataLength = 0;
    std::int32_t base = 0;
};
static_assert(sizeof(TeleDaysBlockHead) == 28 && offsetof(TeleDaysBlockHead, dataLength) == 20);
#pragma pack(pop)

/// The kinds of such files.
inline constexpr std::int32_t kTeleTicksKind = 3, kTeleMinutesKind = 4;

}  // namespace tt::feed
