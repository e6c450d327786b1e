/*
 * Packs the rows of the base data files into bytes, keeps them in memory by market and hands out
 * one stock's row as a framed block. Loading visits the markets that have a day's data and
 * rebuilds a table only if the file's stamps differ from those held. Rows are stored and looked up
 * under the same six-character cut of the code. One mutex guards the tables against loading and
 * lookup at the same time. A packed row names no columns, so whoever unpacks it needs the same
 * field list in the same order.
 */
#include "quotes/hub/service/files/BaseTables.h"

#include "base/Format.h"
#include "frameworkapi/quoteengine/TableFile.h"
#include "quotes/feedwire/api/Integers.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

constexpr int kDateOrigin = 19700101;
constexpr std::size_t kCodeLength = 6, kLongestPlainText = 6;
constexpr std::uint8_t kBaseRowBlock = 0xE0;
// Two bytes of list number, one of block kind and two of length.
constexpr std::size_t kBlockHeadSize = 5;

void WriteNumber(ByteWriter& out, const TableField& field, std::string_view text)
{
    // The digits choose the width: up to 2 fit a signed byte, up to 9 fit 32 bits. Length 8 with 2
    // decimals gives 9, so "12.34" is written as 1234 in the 32-bit form; length 9 would give 10
    // and the 64-bit form.
    const int digits = field.decimals > 0 ? field.length + field.decimals - 1 : field.length;
    // A field of one byte keeps no decimals.
    const bool scaled = field.decimals > 0 && digits > 2;
    const std::int64_t value = scaled ? std::llround(ToDouble(text) * std::pow(10.0, field.decimals)) : ToInt64(text);
    if (digits <= 2)
        out.Write(static_cast<std::int8_t>(value));
    else if (digits <= 9)
        feed::EncodeVarInt32(out, static_cast<std::int32_t>(value));
    else
        feed::EncodeVarInt64(out, value);
}

void WriteText(ByteWriter& out, const TableField& field, std::string_view text)
{
    const auto width = static_cast<std::size_t>(field.length);
    // The cut at 255 lets the size fit its one-byte prefix.
    text = CutText(text, std::min<std::size_t>(width, UINT8_MAX));
    // Wide fields carry a length, narrow ones are padded. "ABC" takes 4 bytes in a field of 20,
    // and in a field of 6 it takes 3 bytes and 3 zeros.
    if (width > kLongestPlainText)
        out.Write(static_cast<std::uint8_t>(text.size()));
    out.WriteArray(text);
    if (width <= kLongestPlainText)
        out.WriteZeros(width - text.size());
}

Bytes EncodeRow(const CVQFoxBase& table)
{
    ByteWriter out;
    // The column number advances with the field list, which keeps each text paired with its
    // description.
    for (std::size_t column = 0; const TableField& field : table.Fields()) {
        const std::string_view text = table.Get_Field_Var(column++);
        if (field.type == 'D')
            feed::EncodeVarDelta(out, ToInt(text), kDateOrigin);
        else if (field.type == 'N')
            WriteNumber(out, field, text);
        else
            WriteText(out, field, text);
    }
    return out.Take();
}

}  // namespace

void BaseTables::ReadHDBDataToMemory()
{
    for (int market = 0; market < kMarketCount; ++market) {
        if (Engine().GetDynDataHead(market))
            ReadHDBData(DataPath(Format("basedata\\stk_%s.hzb", Engine().GetExchangeFileFlag(market))), market);
    }
}

void BaseTables::ReadHDBData(const Path& file, int market)
{
    CVQBDHBase source;
    // A file that cannot be opened or has no records leaves the earlier table in place. The loop
    // below also relies on this test, as it reads a row before it first moves on.
    if (!IsMarket(market) || !source.OpenBDH(file) || source.RecordCount() == 0)
        return;
    const std::scoped_lock lock(m_mutex);
    Table& table = m_tables[market];
    if (table.stamps == source.Stamps())
        return;
    // Replaces stamps and rows together, so no row of the former file survives. If a code occurs
    // twice, emplace keeps the first row.
    table = {source.Stamps(), {}};
    do
        table.rows.emplace(source.Get_Field_Var("STKCODE").substr(0, kCodeLength), EncodeRow(source));
    while (source.Skip(1) != -1);
}

Bytes BaseTables::CompressHBDListData(int market, int listNumber, std::string_view code) const
{
    if (!IsMarket(market))
        return {};
    const std::scoped_lock lock(m_mutex);
    const auto& rows = m_tables[market].rows;
    const auto row = rows.find(code.substr(0, kCodeLength));
    // The block's length field has 16 bits and includes the 5 bytes of head, so a row may have up
    // to 65530 bytes. A larger row gives an empty result, as an unknown code does.
    if (row == rows.end() || kBlockHeadSize + row->second.size() > UINT16_MAX)
        return {};
    ByteWriter out;
    out.Write(static_cast<std::uint16_t>(listNumber));
    out.Write(kBaseRowBlock);
    // The length counts the head too: a row of 40 bytes is announced as 45.
    out.Write(static_cast<std::uint16_t>(kBlockHeadSize + row->second.size()));
    out.WriteBytes(row->second);
    return out.Take();
}

}  // namespace tt::quotes
