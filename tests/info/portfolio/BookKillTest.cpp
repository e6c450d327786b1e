#include "base/Files.h"
#include "base/Format.h"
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

TEST(BookKills, AKilledSaveLeavesTheLastJournalWhole)
{
    const auto save = [](int version) {
        CPimInvest book;
        ASSERT_TRUE(FileExists(DataPath(kBook)) ? book.OpenVQDocument(kBook) : book.NewVQDocument(kBook));
        book.Data().journal = JournalVersion(version);
        book.Changed();
        book.SaveVQDocumentRegistData();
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
    test::KillWhileSaving({.save = save, .readBack = readBack}, 100);
}

}  // namespace
}  // namespace tt::portfolio
