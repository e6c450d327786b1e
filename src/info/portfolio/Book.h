#pragma once

// An investment book's content and the operations on it that do not depend on windows.

#include "info/portfolio/api/BookRecords.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tt::portfolio {

/// One market of the quote data service, as the book names it.
struct MarketSlot {
    bool present = false;
    std::string name;  ///< full name
    std::string code;  ///< "SZ", "SH" ...
    /// An exchange trades its securities: it is neither a market made on this machine nor the system's class indices.
    bool traded = true;
};
using MarketSlots = std::array<MarketSlot, kMarketSlots>;

/// The market of a slot in an older record, whose programs numbered only the first ten markets.
std::string_view NumberedSlotMarket(const MarketSlots& markets, int slot);

/// The fields of an older entry that the book keeps as they were; its account, shareholder code and texts are the
/// caller's, as the room for them differs.
template <std::size_t NameSize>
INVEST_DETAIL EntryOfSlotDetail(const SlotDetail<NameSize>& old, const MarketSlots& markets)
{
    INVEST_DETAIL entry;
    entry.market = NumberedSlotMarket(markets, old.marketSlot);
    entry.feeMode = old.feeMode;
    entry.subject = old.subject;
    entry.date = old.date;
    entry.amount = old.amount;
    entry.price = old.price;
    entry.quantity = old.quantity;
    entry.commission = old.commission;
    entry.stampTax = old.stampTax;
    entry.transferFee = old.transferFee;
    entry.otherFee = old.otherFee;
    entry.minimumCommission = old.minimumCommission;
    entry.serial = old.serial;
    return entry;
}

/// Why a record was not added.
enum class AddRefusal { None, TooManyAccounts, TooManyHolderCodes, TooManyEntries, TooManyFeeTables };
/// The message that tells the user.
std::string_view RefusalMessage(AddRefusal refusal);

/// All that a book keeps in its file.
struct BookData {
    INVEST_BOOKHEAD head;
    std::vector<INVEST_ACCOUNT> accounts;
    std::vector<INVEST_HOLDERCODE> holderCodes;
    std::vector<INVEST_DETAIL> journal;
    std::vector<INVEST_ACCOUNTFEE> feeTables;
    std::vector<LegacyHolderCode> legacyHolderCodes;
    std::vector<LegacyDetail> legacyJournal;

    INVEST_ACCOUNT* FindAccount(int id);
    const INVEST_ACCOUNT* FindAccount(int id) const;
    INVEST_ACCOUNT* FindAccountByName(std::string_view name);
    INVEST_HOLDERCODE* FindHolderCode(int id);
    const INVEST_HOLDERCODE* FindHolderCode(int id) const;
    INVEST_ACCOUNTFEE* FindFeeTable(int accountId);
    const INVEST_ACCOUNTFEE* FindFeeTable(int accountId) const;
    /// The first and last dates of the journal that are dates of the calendar, 0 when it has none.
    std::pair<int, int> DateSpan() const;

    /// Adds an account under a fresh id: never one that exists, and never one in the range of the codes.
    std::optional<int> AddAccount(std::string_view name, Currency currency, AddRefusal* refusal = nullptr);
    std::optional<int> AddHolderCode(int accountId, std::string_view market, std::string_view code,
                                     AddRefusal* refusal = nullptr);
    /// Adds an entry and keeps the journal in date order; the entry's index, or nothing when the journal is full.
    std::optional<std::size_t> AddEntry(const INVEST_DETAIL& entry, AddRefusal* refusal = nullptr);
    /// Removes an account with its codes, fee table and entries.
    void DeleteAccount(int id);
    /// Removes a shareholder code with its entries.
    void DeleteHolderCode(int id);
};

/// Orders the journal by date, and entries of one day by their serial numbers.
void SortJournal(std::vector<INVEST_DETAIL>& journal);
/// The ordering itself: true when `a` goes before `b`.
bool EntryBefore(const INVEST_DETAIL& a, const INVEST_DETAIL& b);

/// A new serial number that no entry of the journal carries.
std::array<char, 8> FreeSerialNumber(const std::vector<INVEST_DETAIL>& journal);

/// Readies a book when its view opens: older records are converted, a new book gets its account and one shareholder
/// code per market, entries of accounts that no longer exist are dropped.
void PrepareBook(BookData& book, const MarketSlots& markets, std::string_view defaultAccountName = "我的资金帐号",
                 std::string_view holderWord = "股东");

/// Imports the rows of a broker statement; the number of entries added.
std::size_t ImportStatement(BookData& book, const StatementHead& head, std::span<const StatementRow> rows,
                            const MarketSlots& markets);

}  // namespace tt::portfolio
