#pragma once

// The questions that programs outside the process ask through the data pipe. See docs/quote-service.md.

#include "base/Bytes.h"
#include "base/FixedText.h"

namespace tt::quotes {

/// What a bridge packet asks for.
enum BridgeCommand : std::int32_t {
    BRIDGE_END_SESSION = -1,
    BRIDGE_CODE_TABLE,
    BRIDGE_QUOTE,
    BRIDGE_TICKS,
    BRIDGE_KDATA,
    BRIDGE_DYN_RECORDS,
    BRIDGE_STAT_RECORDS,
    BRIDGE_MINUTES,
    BRIDGE_BASE_DATA,
    BRIDGE_BASE_RECORD,
    BRIDGE_REPORTS,
    BRIDGE_CLASS_LIST,
    BRIDGE_PRICE_TABLE,
    BRIDGE_ADD_TO_CLASS,
};

/// The head of a request, which comes back with its result fields filled.
struct VQRESOURCEBRIDGE_PACKET {
    std::uint32_t bodyOffset = 0;
    std::uint8_t routing[64] = {};
    std::int32_t command = 0;
    std::uint32_t reserved = 0;
    std::int32_t startOffset = 0;
    std::int32_t first = 0;    ///< a date, a number of entries or a period
    std::uint32_t second = 0;  ///< an entry size, a sort field or a period's count
    std::uint32_t flag = 0;    ///< bars: the ex-rights mode; price table: sort it
    std::int32_t intradayDays = 0;
    std::int32_t tradingDayMode = 0;
    std::int32_t exRightsDate = 0;
    std::uint8_t cleanPrice = 0;
    std::uint8_t reserved2[3] = {};
    std::uint8_t storedOnly = 0;
    std::uint8_t reserved3[3] = {};
    FixedText<64> subject;  ///< a code, a market, a list of markets or a class name
    FixedText<64> market;   ///< price table: the class document's id
    FixedText<128> number;
    std::uint32_t bodySlot = 0;
    std::int32_t bodyLength = 0;
    std::int32_t totalSize = 0;
    std::uint32_t reserved4 = 0;
    std::int32_t count = 0;       ///< or a position, or -1
    std::int32_t recordSize = 0;  ///< ticks and minutes: the previous close x 10000
    std::int32_t high = 0;        ///< minutes, like the next two
    std::int32_t low = 0;
    std::uint32_t volumeRatioBase = 0;
    std::uint8_t reserved5[272] = {};
    std::uint32_t resultSlot = 0;
    std::int32_t resultSize = 0;
};
static_assert(sizeof(VQRESOURCEBRIDGE_PACKET) == 684 && offsetof(VQRESOURCEBRIDGE_PACKET, command) == 68 &&
              offsetof(VQRESOURCEBRIDGE_PACKET, subject) == 112 && offsetof(VQRESOURCEBRIDGE_PACKET, bodySlot) == 368 &&
              offsetof(VQRESOURCEBRIDGE_PACKET, count) == 384 && offsetof(VQRESOURCEBRIDGE_PACKET, resultSlot) == 676);

/// Answers a request: fills the packet's result fields and returns the bytes that follow it. Nothing, with the
/// packet unchanged, for an unknown command. Safe on any thread.
std::optional<Bytes> ExtResourceData(VQRESOURCEBRIDGE_PACKET& packet, ByteView body = {});

}  // namespace tt::quotes
