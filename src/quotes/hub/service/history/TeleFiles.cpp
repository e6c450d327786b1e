/*
 * Turns downloaded day and 30-minute files into bars per security, and writes day files in the
 * same layout. Both readers check the head, jump to its first record and leave out securities
 * whose code does not suit the market. A file cut short still gives the whole records before the
 * cut, while a bad head gives no result. The functions keep no state between calls.
 */
#include "quotes/hub/service/history/TeleFiles.h"

#include "quotes/feedwire/api/TeleDataFiles.h"

#include <cctype>

namespace tt::quotes::history {
namespace {

using feed::TeleBarValues;
using feed::TeleDayFileRecord;
using feed::TeleFileHead;
using feed::TeleMinute30Bar;
using feed::TeleMinute30Entry;

constexpr std::string_view kAlphanumericMarkets[] = {"HZ", "HK", "CF", "SHF", "CZC", "DCE"};
constexpr std::int16_t kDayBarMinute = 960;

StoredBar BarOf(int date, const TeleBarValues& values, std::int16_t minute, std::uint16_t share)
{
    return {.dateWord = static_cast<std::uint32_t>(date),
            .open = values.open,
            .high = values.high,
            .low = values.low,
            .close = values.close,
            .volume = static_cast<std::uint32_t>(values.volume),
            .amount = static_cast<std::uint32_t>(values.amount),
            .trades = values.trades,
            .minute = minute,
            .buyShare = share};
}

std::optional<TeleFileHead> ReadHead(ByteReader& in, ByteView file)
{
    const auto head = in.Read<TeleFileHead>();
    // The sign of count matters: the day reader compares it as an unsigned number, where -1 would
    // become huge and let the rest of the file pass as records. A firstRecord equal to the file
    // size is accepted and leaves nothing to read.
    if (!in.Ok() || head.count < 0 || head.firstRecord < 0 || static_cast<std::size_t>(head.firstRecord) > file.size())
        return std::nullopt;
    in.Seek(head.firstRecord);
    return head;
}

}  // namespace

bool IsValidTeleCode(std::string_view code, std::string_view market)
{
    const bool letters = std::ranges::find(kAlphanumericMarkets, market) != std::end(kAlphanumericMarkets);
    return std::ranges::all_of(code.substr(0, 6), [letters](char c) {
        // The character tests are undefined for negative values, which a plain char can hold,
        // hence the unsigned byte. "00A001" passes for "HK" and fails for "SZ".
        const auto byte = static_cast<unsigned char>(c);
        return letters ? std::isalnum(byte) != 0 : std::isdigit(byte) != 0;
    });
}

std::optional<TeleBarFile> ReadTeleDayFile(ByteView file)
{
    ByteReader in(file);
    const auto head = ReadHead(in, file);
    if (!head)
        return std::nullopt;
    TeleBarFile result{.market = head->market.str(), .date = head->date};
    const bool spot = result.market == "SP";
    // Bars of the "SP" market are four bytes longer; the trades value goes into their extra field
    // below.
    result.barSize = spot ? kMinStoredBarSize + 4 : kMinStoredBarSize;
    // The count is held against the file: a short file gives the records it has.
    const std::size_t count = std::min<std::size_t>(+head->count, in.Remaining() / sizeof(TeleDayFileRecord));
    for (const TeleDayFileRecord& record : in.ReadArray<TeleDayFileRecord>(count)) {
        const std::string code(record.code.view().substr(0, 6));
        if (!IsValidTeleCode(code, result.market))
            continue;
        StoredBar bar = BarOf(head->date, record.values, kDayBarMinute, record.share);
        if (spot)
            bar.extra = record.values.trades;
        result.securities.push_back({code, {bar}});
    }
    return result;
}

std::optional<TeleBarFile> ReadTeleMinute30File(ByteView file)
{
    ByteReader in(file);
    const auto head = ReadHead(in, file);
    // Bars are stepped over by the size that the head gives, so a size below the known structure
    // is refused. A larger one is fine: the bytes after the known fields are skipped.
    if (!head || head->subRecordSize < sizeof(TeleMinute30Bar))
        return std::nullopt;
    TeleBarFile result{.market = head->market.str(), .date = head->date};
    for (int n = 0; n < head->count && in.Remaining() >= sizeof(TeleMinute30Entry); ++n) {
        const auto entry = in.Read<TeleMinute30Entry>();
        const std::size_t length = std::size_t{entry.count} * head->subRecordSize;
        // With 8 bars of 40 bytes an entry needs 320 bytes; if only 300 are left, reading ends and
        // the securities before it are kept.
        if (length > in.Remaining())
            break;
        // The bars are consumed before the code is checked, so that a skipped security still
        // leaves the reader at the next entry.
        ByteReader bars(in.ReadBytes(length));
        const std::string code = entry.code.str();
        if (!IsValidTeleCode(code, result.market))
            continue;
        TeleBars& security = result.securities.emplace_back(TeleBars{code, {}});
        for (int k = 0; k < entry.count; ++k) {
            const auto bar = ByteReader(bars.ReadBytes(head->subRecordSize)).Read<TeleMinute30Bar>();
            security.bars.push_back(BarOf(head->date, bar.values, static_cast<std::int16_t>(bar.time), bar.share));
        }
    }
    return result;
}

Bytes MakeTeleDayFile(std::string_view market, int date, std::span<const TeleDayRecord> records)
{
    ByteWriter out;
    // firstRecord points right behind the head, which is where ReadHead seeks to.
    out.Write(TeleFileHead{.market = market,
                           .count = static_cast<std::int32_t>(records.size()),
                           .date = date,
                           .recordSize = sizeof(TeleDayFileRecord),
                           .firstRecord = sizeof(TeleFileHead)});
    for (const TeleDayRecord& record : records)
        out.Write(TeleDayFileRecord{.code = record.code, .values = record.values, .share = record.share});
    return out.Take();
}

}  // namespace tt::quotes::history
