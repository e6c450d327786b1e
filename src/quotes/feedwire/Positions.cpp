/*
 * Encodes stock positions and stock codes in few bytes. A list of positions is either plain, two
 * bytes each, or compact, with one full position followed by differences, so a compact list has to
 * be read from its start. Block codes stand alone and can be read one by one. Stock codes replace
 * a common prefix by a class number that shares a byte with the market.
 */
#include "quotes/feedwire/api/Positions.h"

#include "quotes/feedwire/api/Integers.h"

#include <array>

namespace tt::feed {

namespace {

constexpr unsigned FirstPositionBytes = 3;
constexpr std::size_t CodeLength = 6;

/// By prefix class; the last class, which has no prefix, takes every other code.
using Prefixes = std::array<std::string_view, 16>;

const Prefixes& PrefixesOf(int market)
{
    static constexpr Prefixes Tables[] = {
        {"000", "001", "002", "003", "006", "030", "031", "032", "037", "038", "039", "100", "184", "200", "201"},
        {"010", "100", "110", "120", "500", "510", "520", "570", "580", "590", "600", "601", "602", "900", "901"},
        {"400", "401", "410", "411", "420", "421", "430", "431", "440"},
        {"000", "001", "002", "003", "004", "005", "006", "007", "008", "01", "02", "03", "04", "08", "09"},
    };
    // Markets from 3 up share the last table.
    return Tables[std::min(market, 3)];
}

}  // namespace

void EncodePositions(ByteWriter& out, std::span<const std::int32_t> positions, PositionForm form)
{
    for (std::size_t n = 0; n < positions.size(); ++n) {
        if (form == PositionForm::Plain)
            out.Write(ToPlainPosition(positions[n]));
        else if (n == 0)
            integers::WriteLittleEndian(out, static_cast<std::uint32_t>(positions[n]), FirstPositionBytes);
        else
            EncodeVarDelta(out, positions[n], positions[n - 1]);
    }
}

std::vector<std::int32_t> DecodePositions(ByteReader& in, int count, PositionForm form)
{
    std::vector<std::int32_t> positions;
    for (int n = 0; n < count && in.Ok(); ++n) {
        if (form == PositionForm::Plain)
            positions.push_back(FromPlainPosition(in.Read<std::uint16_t>()));
        else if (n == 0)
            positions.push_back(static_cast<std::int32_t>(integers::ReadLittleEndian(in, FirstPositionBytes)));
        else
            positions.push_back(DecodeVarDelta(in, positions.back()));
    }
    // The last value may come from a failed read, so a short body gives no positions at all.
    if (!in.Ok())
        positions.clear();
    return positions;
}

std::vector<std::int32_t> DecodeDeltaIntArray(ByteReader& in, int count)
{
    return DecodePositions(in, count, PositionForm::Compact);
}

void EncodeBlockCode(ByteWriter& out, std::int32_t position, PositionForm form)
{
    if (form == PositionForm::Plain) {
        out.Write(ToPlainPosition(position));
    } else {
        out.Write(static_cast<std::uint8_t>(position >> 16));
        out.Write(static_cast<std::uint16_t>(position));
    }
}

std::int32_t DecodeBlockCode(ByteReader& in, PositionForm form)
{
    if (form == PositionForm::Plain)
        return FromPlainPosition(in.Read<std::uint16_t>());
    // Read in a statement of its own, because the operands of | have no fixed order of evaluation.
    const int market = in.Read<std::uint8_t>();
    return market << 16 | in.Read<std::uint16_t>();
}

void ClassifyStockCode(ByteWriter& out, const MarketCode& code)
{
    const Prefixes& prefixes = PrefixesOf(code.market);
    // Empty entries fill the shorter tables and would match any code, so they are skipped. The
    // search stops before the last entry, so a miss still points at a valid, empty prefix. For
    // market 1, "600004" matches class 10 and becomes 0xA1 and "004"; in market 0, "300750"
    // matches none and becomes 0xF0 and all six characters.
    const auto prefix = std::find_if(prefixes.begin(), prefixes.end() - 1,
                                     [&](std::string_view p) { return !p.empty() && code.code.view().starts_with(p); });
    out.Write(static_cast<std::uint8_t>((prefix - prefixes.begin()) << 4 | (code.market & 0x0F)));
    out.WriteBytes(BytesOf(code.code).subspan(prefix->size()));
}

MarketCode DecodeStockCode(ByteReader& in)
{
    const auto first = in.Read<std::uint8_t>();
    const auto market = static_cast<std::uint8_t>(first & 0x0F);
    std::string code{PrefixesOf(market)[first >> 4]};
    // The prefix's length tells how many characters were sent: three after "600", four after "01",
    // six when there is no prefix.
    code += in.ReadText(CodeLength - code.size());
    return {market, code};
}

}  // namespace tt::feed
