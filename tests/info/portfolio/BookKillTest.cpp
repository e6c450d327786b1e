#include "base/Files.h"
#include "base/Format.h"
#include "base/WriteBehind.h"
#include "info/portfolio/BookDocument.h"
#include "support/saves/KilledSaves.h"

#include <gtest/gtest.h>

namespace tt::portfolio {
namespace {

constexpr std::string_view kBook = "我的账本.INV";

/// Version n of the journal: 1 + n % 50 purchases, the first of n lots.
std::vector<INVEST_DETAIL> JournalVersion(int version)
{
    std::vector<INVEST_DETAIL> journal;
    for (int i = 0; i <= version % 50; ++i) {
        INVEST_DETAIL& entry = journal.emplace_back();
        entry.market = "SH";
        entry.accountId = 1;
        entry.date = 20260105;
        entry.code = Format("%06d", 600000 + i);
        entry.price = 102500;
        entry.quantity = 100 * (version + i);
        entry.amount = -double(entry.price) * entry.quantity / 10000.0;
        entry.serial = FreeSerialNumber(journal);
    }
    return journal;
}

TEST(BookKills, AnAccountAndAnEntryAreWrittenAsTheyAreAddedNotAtTheQuit)
{
    std::filesystem::remove(DataPath(kBook));
    CPimInvest book;
    ASSERT_TRUE(book.NewVQDocument(kBook));
    const std::optional<int> account = book.Data().AddAccount("华泰一号", Currency::Yuan);
    ASSERT_TRUE(account);
    book.Changed();
    INVEST_DETAIL entry = JournalVersion(1).front();
    entry.accountId = *account;
    ASSERT_TRUE(book.AddEntry(entry));
    WriteBehind::Shared().Flush();

    // Read as the next start reads it, while this run has neither saved on command nor quit.
    CPimInvest after;
    ASSERT_TRUE(after.OpenVQDocument(kBook));
    ASSERT_TRUE(after.Data().FindAccountByName("华泰一号"));
    ASSERT_EQ(after.Data().journal.size(), 1u);
    EXPECT_EQ(after.Data().journal[0].code.view(), "600000");
    book.CloseVQDocumentUnsaved();
}

TEST(BookKills, AKilledSaveLeavesTheLastJournalWhole)
{
    const auto save = [](int version) {
        CPimInvest book;
        ASSERT_TRUE(FileExists(DataPath(kBook)) ? book.OpenVQDocument(kBook) : book.NewVQDocument(kBook));
        book.Data().journal = JournalVersion(version);
        // As the book's windows change it: the change alone writes it.
        book.Changed();
        WriteBehind::Shared().Flush();
    };
    const auto readBack = []() -> std::optional<int> {
        CPimInvest book;
        if (!book.OpenVQDocument(kBook) || book.Data().journal.empty())
            return std::nullopt;
        const std::vector<INVEST_DETAIL>& journal = book.Data().journal;
        const int version = journal[0].quantity / 100;
        return test::SameRecords<INVEST_DETAIL>(journal, JournalVersion(version)) ? std::optional(version)
                                                                                  : std::nullopt;
    };
    // The writer behind the window is a thread of its own.
    test::KillWhileSaving({.save = save, .readBack = readBack, .startsThreads = true}, 100);
}

}  // namespace
}  // namespace tt::portfolio
