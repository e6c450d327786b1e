#pragma once

// How messages name securities. In memory a position is market << 16 | index.

#include "base/Bytes.h"
#include "base/FixedText.h"

namespace tt::feed {

/// The login answer says which of the two forms a connection uses.
enum class PositionForm : std::uint8_t {
    Plain,   ///< 16 bits, market x 5000 + index; the "short" code of a block
    Compact  ///< lists: three bytes, then differences; blocks: the "long" code, a market byte and a 16-bit index
};

/// The mark of a push or an answer whose blocks name their securities in that form: 1 for the long codes.
constexpr std::uint8_t LongCodesMark(PositionForm form)
{
    return form == PositionForm::Compact ? 1 : 0;
}

constexpr int PlainPositionsPerMarket = 5000;

constexpr std::uint16_t ToPlainPosition(std::int32_t position)
{
    return static_cast<std::uint16_t>((position >> 16) * PlainPositionsPerMarket + (position & 0xFFFF));
}
constexpr std::int32_t FromPlainPosition(std::uint16_t plain)
{
    return plain / PlainPositionsPerMarket << 16 | plain % PlainPositionsPerMarket;
}

/// A list of positions; its count travels beside it.
TT_API void EncodePositions(ByteWriter& out, std::span<const std::int32_t> positions, PositionForm form);
/// Empty, with the reader failed, when the list is cut short.
TT_API std::vector<std::int32_t> DecodePositions(ByteReader& in, int count, PositionForm form);
/// The compact list.
TT_API std::vector<std::int32_t> DecodeDeltaIntArray(ByteReader& in, int count);

/// The position in front of a Level-2 block, and in a price table's explicit list (always compact there).
TT_API void EncodeBlockCode(ByteWriter& out, std::int32_t position, PositionForm form);
TT_API std::int32_t DecodeBlockCode(ByteReader& in, PositionForm form);

/// A market from 0 to 15 and a code of six characters.
struct MarketCode {
    std::uint8_t market = 0;
    FixedText<6> code;

    bool operator==(const MarketCode&) const = default;
};

/// Writes a code in 4, 5 or 7 bytes: the common beginnings of a market's codes have numbers.
TT_API void ClassifyStockCode(ByteWriter& out, const MarketCode& code);
TT_API MarketCode DecodeStockCode(ByteReader& in);

}  // namespace tt::feed
