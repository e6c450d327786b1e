#include "info/portfolio/OlderBook.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tt::portfolio {
namespace {

/// An older book file: its head, then the records from `recordsAt`.
struct FileMaker {
    std::vector<OlderAccount> accounts;
    std::vector<OlderHolderCode> codes;
    std::vector<OlderEntry> entries;
    std::vector<std::pair<int, int>> periods;
    std::string banner = "澄岚“启衡”用户投资管理系统数据文件，" + std::string(kOlderBookMaker) + "。";
    std::int32_t recordsAt = 436;

    Bytes Make() const
    {
        Bytes file(static_cast<std::size_t>(recordsAt), 0);
        std::memcpy(file.data(), banner.data(), banner.size());
        const std::uint32_t signature[] = {0x0007A5DD, 0x2929DC83, 0x000AAEDB, 0x000EF87C};
        std::memcpy(file.data() + 128, signature, sizeof signature);
        std::memcpy(file.data() + 216, "abc", 3);
        const auto put = [&](std::size_t at, std::int32_t value) { std::memcpy(file.data() + at, &value, 4); };
        put(236, static_cast<std::int32_t>(accounts.size()));
        put(244, static_cast<std::int32_t>(codes.size()));
        put(248, static_cast<std::int32_t>(entries.size()));
        put(252, recordsAt);
        for (std::size_t n = 0; n < periods.size(); ++n) {
            file[256 + n] = 1;
            put(276 + 4 * n, periods[n].first);
            put(356 + 4 * n, periods[n].second);
        }
        const auto append = [&](const auto& records) {
            for (const auto& record : records) {
                const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
                file.insert(file.end(), bytes, bytes + sizeof record);
            }
        };
        append(accounts);
        append(codes);
        append(entries);
        return file;
    }
};

OlderEntry Entry(std::int32_t account, std::int32_t code, int subject, std::int32_t date)
{
    OlderEntry entry;
    entry.marketSlot = 1;
    entry.subject = static_cast<std::int8_t>(subject);
    entry.accountId = account;
    entry.holderCodeId = code;
    entry.date = date;
    entry.code = "600000";
    entry.amount = 1000;
    entry.quantity = 100;
    return entry;
}

MarketSlots Markets()
{
    MarketSlots markets;
    markets[0] = {true, "深圳证券", "SZ"};
    markets[1] = {true, "上海证券", "SH"};
    return markets;
}

FileMaker TwoAccounts()
{
    FileMaker file;
    file.accounts = {{.name = "我的资金帐号", .id = 7}, {.name = "老帐号", .id = 8}};
    file.codes = {{.marketSlot = 1, .accountId = 8, .code = "A111", .id = 70}};
    file.entries = {Entry(8, 70, Buy, 20200102), Entry(8, 70, Sell, 20200105), Entry(8, -1, Deposit, 20200101),
                    Entry(7, -1, Deposit, 20200101)};
    file.periods = {{20200101, 20200331}, {20200401, 20200630}};
    return file;
}

TEST(OlderBookTest, AccountsCodesEntriesAndPeriodsAreMergedOnceAndEntriesAgainOnASecondImport)
{
    BookData book;
    PrepareBook(book, Markets());
    const std::size_t accountsBefore = book.accounts.size(), codesBefore = book.holderCodes.size();
    const auto older = ReadOlderBook(TwoAccounts().Make());
    ASSERT_TRUE(older) << older.Reason();
    EXPECT_EQ(older->password, "abc");

    const OlderBookMerge first = MergeOlderBook(book, *older, Markets());
    EXPECT_TRUE(first.merged);
    EXPECT_EQ(first.accounts, 1) << "the account of the same name takes its entries";
    EXPECT_EQ(first.holderCodes, 1) << "two entries of one code make one";
    EXPECT_EQ(first.entries, 4);
    EXPECT_EQ(first.periods, 2);
    ASSERT_EQ(book.accounts.size(), accountsBefore + 1);
    const INVEST_ACCOUNT* added = book.FindAccountByName("老帐号");
    ASSERT_TRUE(added);
    const auto code = std::ranges::find(book.holderCodes, std::string_view("A111"),
                                        [](const INVEST_HOLDERCODE& c) { return c.code.view(); });
    ASSERT_NE(code, book.holderCodes.end());
    EXPECT_EQ(code->market.view(), "SH");
    for (const INVEST_DETAIL& entry : book.journal) {
        if (entry.accountId == added->id) {
            EXPECT_EQ(+entry.holderCodeId, entry.subject == Deposit ? kNoHolderCode : code->id) << +entry.subject;
        }
    }

    const OlderBookMerge second = MergeOlderBook(book, *older, Markets());
    EXPECT_EQ(second.accounts + second.holderCodes, 0);
    EXPECT_EQ(second.entries, 4);
    EXPECT_EQ(book.journal.size(), 8u);
    EXPECT_EQ(book.holderCodes.size(), codesBefore + 1);
    EXPECT_EQ(std::ranges::count(book.head.periodUsed, 1), 4);
}

TEST(OlderBookTest, PeriodsFillOnlyTheFreePlaces)
{
    BookData book;
    std::ranges::fill(book.head.periodUsed, 1);
    book.head.periodUsed[3] = book.head.periodUsed[9] = 0;
    FileMaker file = TwoAccounts();
    file.periods = {{1, 2}, {3, 4}, {5, 6}};
    const auto older = ReadOlderBook(file.Make());
    ASSERT_TRUE(older);
    EXPECT_EQ(MergeOlderBook(book, *older, Markets()).periods, 2);
    EXPECT_EQ(book.head.periodStart[3], 1);
    EXPECT_EQ(book.head.periodStart[9], 3);
}

TEST(OlderBookTest, OtherFilesAreRefusedAndMissingRecordsLeftOut)
{
    FileMaker wrong = TwoAccounts();
    wrong.banner = "别的程序的数据文件";
    const auto refused = ReadOlderBook(wrong.Make());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Reason(), kNotAnOlderBook);
    EXPECT_FALSE(ReadOlderBook(Bytes(100, 0)));

    // Records read from where the head says, and a file that ends early gives what it holds.
    FileMaker moved = TwoAccounts();
    moved.recordsAt = 500;
    Bytes bytes = moved.Make();
    bytes.resize(bytes.size() - sizeof(OlderEntry) / 2);
    const auto short_ = ReadOlderBook(bytes);
    ASSERT_TRUE(short_);
    EXPECT_EQ(short_->accounts.size(), 2u);
    EXPECT_EQ(short_->journal.size(), 3u);
}

}  // namespace
}  // namespace tt::portfolio
