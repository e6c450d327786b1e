/*
 * Reads a book file of the older program into plain records and merges them into an open book.
 * ReadOlderBook checks the fixed head and then reads accounts, shareholder codes and entries one
 * after the other; it hands the password back without checking it. MergeOlderBook goes through the
 * file account by account and replaces the file's account and code ids with the book's own. It
 * changes the book as it goes and undoes nothing when a record is refused.
 */
#include "info/portfolio/OlderBook.h"

#include "base/Text.h"

namespace tt::portfolio {
namespace {

constexpr std::size_t kHeadSize = 436;
constexpr std::array<std::uint32_t, 4> kSignature = {0x0007A5DD, 0x2929DC83, 0x000AAEDB, 0x000EF87C};

#pragma pack(push, 1)
// Mirrors the file byte for byte, so fields may not be moved or resized. The numbers in the unused
// fields' names are their offsets: 128 + 16 + 4 = 148.
struct OlderHead {
    FixedText<128> banner;
    std::array<std::uint32_t, 4> signature{};
    std::uint32_t version = 0;
    std::uint8_t unused148[68] = {};
    FixedText<16> password;
    std::int32_t unused232 = 0;
    std::int32_t accounts = 0;
    std::int32_t unused240 = 0;
    std::int32_t holderCodes = 0;
    std::int32_t entries = 0;
    std::int32_t recordsAt = 0;
    std::array<std::uint8_t, kCustomPeriods> periodUsed{};
    std::array<std::int32_t, kCustomPeriods> periodStart{};
    std::array<std::int32_t, kCustomPeriods> periodEnd{};
};
#pragma pack(pop)
// The 180 bytes after offset 256 are 9 bytes for each custom period, which fits 20 periods;
// another value of kCustomPeriods stops the build here.
static_assert(sizeof(OlderHead) == kHeadSize && offsetof(OlderHead, password) == 216 &&
              offsetof(OlderHead, accounts) == 236 && offsetof(OlderHead, recordsAt) == 252 &&
              offsetof(OlderHead, periodUsed) == 256 && offsetof(OlderHead, periodEnd) == 356);

std::string Banner(std::string_view maker)
{
    return std::string("澄岚“启衡”用户投资管理系统数据文件，") + std::string(maker) + "。";
}

/// As many of `count` records as the reader still holds.
template <class Record>
std::vector<Record> ReadRecords(ByteReader& reader, std::int32_t count)
{
    std::vector<Record> records;
    // The count comes from the file, so the bytes left bound it. With 3 records of 40 bytes
    // announced and 100 bytes left, 2 are read; a negative count reads none.
    for (std::int32_t n = 0; n < count && reader.Remaining() >= sizeof(Record); ++n)
        records.push_back(reader.Read<Record>());
    return records;
}

/// The book's code of an account for the file code's market and code text; when it has none, one is added under
/// `newMarket`. A file code of a market that the older program did not number matches nothing.
std::optional<int> BookHolderCode(BookData& book, int accountId, const OlderHolderCode& file,
                                  const MarketSlots& markets, std::string_view newMarket, OlderBookMerge& merge)
{
    if (file.marketSlot >= 0 && file.marketSlot <= 9) {
        // The file numbers its markets by slot while the book names them, so the slot is
        // translated before comparing. A match needs the same account, market and code text.
        const std::string_view market = NumberedSlotMarket(markets, file.marketSlot);
        for (const INVEST_HOLDERCODE& known : book.holderCodes)
            if (known.accountId == accountId && known.market == market && known.code == file.code.view())
                return known.id;
    }
    const auto added = book.AddHolderCode(accountId, newMarket, file.code.view());
    // Adds one only when the book took the code.
    merge.holderCodes += added.has_value();
    return added;
}

INVEST_DETAIL BookEntry(const OlderEntry& old, const MarketSlots& markets, int accountId)
{
    INVEST_DETAIL entry = EntryOfSlotDetail(old, markets);
    // The file's account id means nothing in the book, so the caller gives the id of the account
    // found or added there.
    entry.accountId = accountId;
    entry.code = CutText(old.code.view(), 7);
    entry.name = CutText(old.name.view(), 8);
    entry.remark = CutText(old.remark.view(), 32);
    return entry;
}

}  // namespace

Result<OlderBook> ReadOlderBook(ByteView file, std::string_view maker)
{
    ByteReader reader(file);
    const auto head = reader.Read<OlderHead>();
    // A file shorter than the head fails at Ok(), before its fields are compared.
    if (!reader.Ok() || head.banner.view() != Banner(maker) || head.signature != kSignature || head.version != 0)
        return Failure{std::string(kNotAnOlderBook)};
    OlderBook book;
    book.password = head.password.str();
    // Only a flag of exactly 1 marks a period as used.
    for (int n = 0; n < kCustomPeriods; ++n)
        if (head.periodUsed[static_cast<std::size_t>(n)] == 1)
            book.periods.emplace_back(head.periodStart[static_cast<std::size_t>(n)],
                                      head.periodEnd[static_cast<std::size_t>(n)]);
    // A negative offset is raised to zero, as the cast would turn it into a huge one. The unary
    // plus makes a copy, since std::max takes references and a packed field cannot be bound to
    // one.
    reader.Seek(static_cast<std::size_t>(std::max(+head.recordsAt, 0)));
    // The head gives one offset for all three runs, so they must be read in this order.
    book.accounts = ReadRecords<OlderAccount>(reader, head.accounts);
    book.holderCodes = ReadRecords<OlderHolderCode>(reader, head.holderCodes);
    book.journal = ReadRecords<OlderEntry>(reader, head.entries);
    return book;
}

OlderBookMerge MergeOlderBook(BookData& book, const OlderBook& older, const MarketSlots& markets)
{
    OlderBookMerge merge;
    for (const OlderAccount& file : older.accounts) {
        std::optional<int> accountId;
        if (const INVEST_ACCOUNT* known = book.FindAccountByName(file.name.view()))
            accountId = known->id;
        else if ((accountId = book.AddAccount(file.name.view(), Currency::Yuan)))
            ++merge.accounts;
        // When the book takes no further account, this one is passed over with its entries and
        // codes.
        if (!accountId)
            continue;
        for (const OlderEntry& old : older.journal) {
            // Entries whose account is not in the file's list match no pass of the outer loop and
            // are not merged.
            if (old.accountId != file.id)
                continue;
            INVEST_DETAIL entry = BookEntry(old, markets, *accountId);
            // Looks the code up by the file's id, so that the entry can be given the book's id for
            // it.
            const auto code = std::ranges::find(older.holderCodes, +old.holderCodeId, &OlderHolderCode::id);
            if (code != older.holderCodes.end())
                entry.holderCodeId = BookHolderCode(book, *accountId, *code, markets, entry.market.view(), merge)
                                         .value_or(kNoHolderCode);
            if (book.AddEntry(entry))
                ++merge.entries;
            else
                ++merge.refused;
        }
        // Runs after the entries to bring in the codes that no entry used; here the market comes
        // from the code's own slot.
        for (const OlderHolderCode& code : older.holderCodes)
            if (code.accountId == file.id)
                BookHolderCode(book, *accountId, code, markets, NumberedSlotMarket(markets, code.marketSlot), merge);
        // Set even when every entry was refused, since the account itself was found or added.
        merge.merged = true;
    }
    // The custom periods go to free places; those that find none are dropped.
    for (const auto& [start, end] : older.periods) {
        const auto free = std::ranges::find(book.head.periodUsed, 0);
        if (free == book.head.periodUsed.end())
            break;
        const auto slot = static_cast<std::size_t>(free - book.head.periodUsed.begin());
        // Marks the place as taken, so the search for the next period passes it by.
        book.head.periodUsed[slot] = 1;
        book.head.periodStart[slot] = start;
        book.head.periodEnd[slot] = end;
        ++merge.periods;
    }
    return merge;
}

}  // namespace tt::portfolio
