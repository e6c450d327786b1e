/*
 * Checks the account book in memory, with no file behind it: a test fills a book or a bare
 * journal, runs an operation and looks at the accounts, holder codes and entries left. PrepareBook
 * plays the opening of a book. On an empty one it makes account 1000 and holder codes from 5000
 * on; on a filled one it converts old records, drops orphans and sorts, which is why some tests
 * call it twice. Expected journal positions after an opening or an import follow the dates, not
 * the order of adding.
 */
#include "info/portfolio/Book.h"
#include "info/portfolio/ClipImport.h"

#include <gtest/gtest.h>

namespace tt::portfolio {
namespace {

// Serials are eight bytes with no terminator. A shorter text is padded with zero bytes and a
// longer one is cut.
std::array<char, 8> Serial(std::string_view text)
{
    std::array<char, 8> serial{};
    std::copy_n(text.begin(), std::min(text.size(), serial.size()), serial.begin());
    return serial;
}

MarketSlots TwoMarkets()
{
    // The index matters: old records and statement rows name a market by its slot, so slot 1 means
    // SH. The slots not set here name no market.
    MarketSlots markets;
    markets[0] = {true, "深圳证券交易所", "SZ"};
    markets[1] = {true, "上海证券交易所", "SH"};
    return markets;
}

TEST(BookDataTest, NewBookGetsItsAccountAndOneCodePerMarket)
{
    BookData book;
    PrepareBook(book, TwoMarkets());
    ASSERT_EQ(book.accounts.size(), 1U);
    EXPECT_EQ(book.accounts[0].name, "我的资金帐号");
    EXPECT_EQ(+book.accounts[0].id, 1000);
    ASSERT_EQ(book.holderCodes.size(), 2U);
    EXPECT_EQ(book.holderCodes[0].code, "深圳证券股东");
    // Codes are numbered from 5000 in slot order, so Shanghai's, the second, is 5001.
    EXPECT_EQ(+book.holderCodes[1].id, 5001);
    EXPECT_EQ(book.holderCodes[1].market, "SH");
    EXPECT_EQ(book.head.periodUsed, decltype(book.head.periodUsed){});
}

TEST(BookDataTest, ANewBookHasOneCodeForEachExchangeThatTradesSecurities)
{
    MarketSlots markets = TwoMarkets();
    // The last flag is false for the two markets in which no securities trade, and they get no
    // code.
    markets[3] = {true, "系统板块指数", "HZ", false};
    markets[4] = {true, "自定义市场", "SL", false};
    markets[6] = {true, "香港联合交易所", "HK"};
    markets[9] = {false, "香港金融市场", "KF"};
    // Bears the same exchange name as slot 6, and must not add a second code for it.
    markets[23] = {true, "香港联合交易所", "HKF"};
    BookData book;
    PrepareBook(book, markets);
    std::vector<std::pair<std::string, std::string>> codes;
    for (const INVEST_HOLDERCODE& code : book.holderCodes)
        codes.emplace_back(code.market.str(), code.code.str());
    EXPECT_EQ(codes, (std::vector<std::pair<std::string, std::string>>{
                         {"SZ", "深圳证券股东"}, {"SH", "上海证券股东"}, {"HK", "香港联合股东"}}));
}

TEST(BookDataTest, OpeningKeepsFundAccountsAndDropsOrphans)
{
    BookData book;
    PrepareBook(book, TwoMarkets());
    const int fund = *book.AddAccount("只有资金", Currency::Yuan);
    book.journal.push_back({.subject = Deposit, .accountId = fund, .date = 20250103, .amount = 100});
    // No account has the number 1234, so the second PrepareBook drops this entry. Its date is the
    // earliest, so the span would show if it had stayed.
    book.journal.push_back({.subject = Deposit, .accountId = 1234, .date = 20250101, .amount = 100});
    book.journal.push_back({.subject = Deposit, .accountId = 1000, .date = 20250102, .amount = 100});
    PrepareBook(book, TwoMarkets());
    ASSERT_EQ(book.journal.size(), 2U);
    EXPECT_EQ(+book.journal[0].accountId, 1000);
    EXPECT_EQ(+book.journal[1].accountId, fund);
    EXPECT_EQ(book.DateSpan(), std::pair(20250102, 20250103));
}

TEST(BookDataTest, OpeningGivesATradeTheAccountOfItsShareholderCode)
{
    BookData book;
    PrepareBook(book, TwoMarkets());
    const int second = *book.AddAccount("第二帐号", Currency::Yuan);
    const int code = *book.AddHolderCode(second, "SH", "A999");
    // Written under the first account but with the second account's code; a deposit keeps its own account.
    book.journal.push_back({.subject = Buy, .accountId = 1000, .holderCodeId = code, .date = 20250102});
    book.journal.push_back({.subject = Deposit, .accountId = 1000, .holderCodeId = code, .date = 20250103});
    PrepareBook(book, TwoMarkets());
    ASSERT_EQ(book.journal.size(), 2U);
    EXPECT_EQ(+book.journal[0].accountId, second);
    EXPECT_EQ(+book.journal[1].accountId, 1000);
}

TEST(BookDataTest, LegacyRecordsAreConverted)
{
    BookData book;
    book.accounts.push_back({.name = "老帐号", .id = 1000});
    book.legacyHolderCodes.push_back({.marketSlot = 1, .accountId = 1000, .code = "A1", .id = 5000});
    // Slot -1 names no market, so this code is not carried over.
    book.legacyHolderCodes.push_back({.marketSlot = -1, .accountId = 1000, .code = "X", .id = 5001});
    // Slot 12 is empty in TwoMarkets. The entry is kept all the same, with an empty market, and
    // its seven-digit code is cut to six.
    LegacyDetail old{.marketSlot = 12,
                     .subject = Buy,
                     .accountId = 1000,
                     .holderCodeId = 5000,
                     .date = 20240101,
                     .code = "6000001",
                     .name = "名字",
                     .amount = -5,
                     .price = 10000,
                     .quantity = 100};
    old.serial = Serial("00000007");
    book.legacyJournal.push_back(old);
    PrepareBook(book, TwoMarkets());
    ASSERT_EQ(book.holderCodes.size(), 1U);
    EXPECT_EQ(book.holderCodes[0].market, "SH");
    ASSERT_EQ(book.journal.size(), 1U);
    EXPECT_EQ(book.journal[0].market, "");
    EXPECT_EQ(book.journal[0].code, "600000");
    EXPECT_EQ(+book.journal[0].quantity, 100);
    EXPECT_EQ(book.journal[0].serial, Serial("00000007"));
    // The old lists must end empty, or the next opening would convert the same records again.
    EXPECT_TRUE(book.legacyJournal.empty() && book.legacyHolderCodes.empty());
}

TEST(BookDataTest, JournalOrdersByDateThenSerial)
{
    std::vector<INVEST_DETAIL> journal(3);
    journal[0] = {.date = 20250102};
    journal[0].serial = Serial("00000005");
    journal[1] = {.date = 20250101};
    journal[2] = {.date = 20250102};
    journal[2].serial = Serial("00000003");
    journal[0].remark = "A";
    journal[1].remark = "B";
    journal[2].remark = "C";
    // The entries of 20250102 stand with serial 5 before 3, so a sort by date alone would leave A
    // ahead of C.
    SortJournal(journal);
    EXPECT_EQ(journal[0].remark, "B");
    EXPECT_EQ(journal[1].remark, "C");
    EXPECT_EQ(journal[2].remark, "A");
}

TEST(BookDataTest, TheJournalSpansItsDatedEntriesOnly)
{
    // An older book's entry without a date, or with none of the calendar's, neither stretches the span of the period
    // tree over centuries nor, refused there, shrinks it to today.
    BookData book;
    // Zero, 99999999 and 20261332, with its month 13, are not days of the calendar; only the two
    // January dates count.
    for (const int date : {0, 20260107, 20260105, 99999999, 20261332})
        book.journal.push_back({.date = date});
    EXPECT_EQ(book.DateSpan(), std::pair(20260105, 20260107));
    book.journal = {{.date = 0}};
    EXPECT_EQ(book.DateSpan(), std::pair(0, 0));
}

TEST(BookDataTest, SerialNumbersAreNotGivenTwice)
{
    std::vector<INVEST_DETAIL> journal(3);
    for (int i = 0; i < 3; ++i)
        journal[i].serial = FreeSerialNumber(journal);
    // Two entries remain, so a number made from the count could repeat the last entry's serial.
    journal.erase(journal.begin());
    const auto next = FreeSerialNumber(journal);
    for (const auto& entry : journal)
        EXPECT_NE(entry.serial, next);
}

TEST(BookDataTest, IdsStayInTheirRangesAndMaximaAreKept)
{
    BookData book;
    book.head.nextAccount = 3999;
    // Account numbers run from 1000 to 4999: a counter of 3999 gives 1000 + 3999 = 4999, and the
    // next one starts again at 1000. Holder codes begin above that range.
    EXPECT_EQ(book.AddAccount("a", Currency::Yuan), 4999);
    EXPECT_EQ(book.AddAccount("b", Currency::Yuan), 1000);
    // The assertion also ends the loop: a refusal before the maximum would otherwise repeat for
    // ever.
    while (book.accounts.size() < kMostAccounts)
        ASSERT_TRUE(book.AddAccount("x", Currency::Yuan));
    AddRefusal refusal = AddRefusal::None;
    EXPECT_FALSE(book.AddAccount("one too many", Currency::Yuan, &refusal));
    EXPECT_EQ(refusal, AddRefusal::TooManyAccounts);
    EXPECT_FALSE(RefusalMessage(refusal).empty());

    book.journal.resize(kMostEntries);
    EXPECT_FALSE(book.AddEntry({}, &refusal));
    // The variable still held the accounts' refusal, so the entry's refusal must overwrite it.
    EXPECT_EQ(refusal, AddRefusal::TooManyEntries);
}

TEST(BookDataTest, StatementImportBoundsItsFields)
{
    BookData book;
    PrepareBook(book, TwoMarkets());
    StatementHead head;
    head.account = "123456789012";  // all 12 bytes, no terminator
    head.currency = 12;
    std::vector<StatementRow> rows(4);
    rows[0] = {.marketSlot = 1,
               .subject = Buy,
               .holderCode = "A7",
               .date = 20250105,
               .code = "60000099",
               .quantity = 100,
               .price = 100000,
               .amount = -10000};
    rows[0].name = "一个很长的名字一个很长的名字一个很长的名字";
    rows[1] = rows[0];
    rows[1].marketSlot = -3;  // names no market
    rows[2] = {.subject = 17};
    rows[3] = {.subject = Deposit, .date = 20250104, .amount = 5000};
    // The row with subject 17 is left out. The deposit, a day earlier, comes first in the journal,
    // then the two purchases in their order.
    EXPECT_EQ(ImportStatement(book, head, rows, TwoMarkets()), 3U);
    const INVEST_ACCOUNT* account = book.FindAccountByName("123456789012");
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->currency, Currency::HongKongDollar);
    ASSERT_EQ(book.journal.size(), 3U);
    EXPECT_EQ(+book.journal[0].holderCodeId, kNoHolderCode);
    // Plain char may be signed, and 0xFF would then compare as -1; the cast avoids that.
    EXPECT_EQ(static_cast<unsigned char>(book.journal[0].market[0]), 0xFF);
    EXPECT_EQ(book.journal[1].code, "600000");
    EXPECT_EQ(book.journal[1].name.size(), 20U);
    EXPECT_EQ(book.journal[1].market, "SH");
    EXPECT_EQ(book.journal[2].market, "");
    // Both rows say A7, but one is for SH and the other for no market: a holder code is matched by
    // market as well as text.
    EXPECT_NE(+book.journal[1].holderCodeId, +book.journal[2].holderCodeId);
    // A second statement of the same account and code adds no account or code.
    const std::size_t codes = book.holderCodes.size();
    ImportStatement(book, head, std::span(rows).first(1), TwoMarkets());
    // Two accounts are the prepared one and the statement's own.
    EXPECT_EQ(book.accounts.size(), 2U);
    EXPECT_EQ(book.holderCodes.size(), codes);
}

TEST(BookDataTest, DeletingACodeKeepsTheAccountsCash)
{
    BookData book;
    PrepareBook(book, TwoMarkets());
    book.journal.push_back({.subject = Deposit, .accountId = 1000, .date = 20250101, .amount = 100});
    book.journal.push_back({.subject = Buy, .accountId = 1000, .holderCodeId = 5001, .date = 20250102});
    book.journal.push_back({.subject = Buy, .accountId = 1000, .holderCodeId = 5000, .date = 20250103});
    // Takes the code's purchase along, while the deposit, which names no code, and the other
    // code's purchase stay.
    book.DeleteHolderCode(5001);
    ASSERT_EQ(book.journal.size(), 2U);
    EXPECT_EQ(book.holderCodes.size(), 1U);
    book.DeleteAccount(1000);
    EXPECT_TRUE(book.journal.empty() && book.holderCodes.empty() && book.accounts.empty());
}

TEST(ClipImportTest, RowsBecomeEntriesWithRoundedPricesAndFreshSerials)
{
    BookData book;
    PrepareBook(book, TwoMarkets());
    std::vector<ClipEntryRow> rows(4);
    rows[0] = {.date = 20250105, .subject = "买入", .amount = -987.5, .code = "600000", .quantity = 100, .price = 9.87};
    rows[0].holderCode = "上海证券股东";
    rows[0].commission = 5;
    rows[1] = {.date = 20250104, .subject = "卖出", .price = 0.57};
    rows[2] = {.date = 20250104, .subject = "不知道", .price = 2.01};
    rows[3] = {.date = 20250106, .subject = "存款", .amount = 100};
    const ClipImportResult result = ImportClipRows(book, 1000, rows);
    // The row with the unknown subject is counted and skipped. The rest are sorted by date, so the
    // sale is entry 0 and the purchase entry 1.
    EXPECT_EQ(result.added, 3U);
    EXPECT_EQ(result.unknownSubjects, 1U);
    ASSERT_EQ(book.journal.size(), 3U);
    const INVEST_DETAIL& buy = book.journal[1];
    // Prices are whole ten-thousandths: 9.87 becomes 98700. A fraction such as 0.57 has no exact
    // binary form, so cutting instead of rounding could give 5699.
    EXPECT_EQ(+buy.price, 98700);
    EXPECT_EQ(+book.journal[0].price, 5700);
    EXPECT_EQ(buy.feeMode, FeeMode::Amounts);
    EXPECT_EQ(+buy.holderCodeId, 5001);
    // The row names no market; it comes from the holder code found by its text.
    EXPECT_EQ(buy.market, "SH");
    EXPECT_FLOAT_EQ(buy.commission, 5);
    EXPECT_NE(book.journal[0].serial, book.journal[1].serial);
    EXPECT_NE(book.journal[1].serial, book.journal[2].serial);
    EXPECT_TRUE(ClipEntryFormat().starts_with("日期:T|科目:C8|发生金额:D4|"));
}

}  // namespace
}  // namespace tt::portfolio
