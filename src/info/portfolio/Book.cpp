#include "info/portfolio/Book.h"

#include "base/Calendar.h"

#include <algorithm>
#include <cstring>
#include <ranges>
#include <set>

namespace tt::portfolio {
namespace {

/// Account ids lie below the first shareholder-code id, so that a tree item's value tells the two apart.
constexpr int kAccountIdRange = kFirstHolderCodeId - kFirstAccountId;

template <class Records>
auto FindById(Records& records, int id)
{
    const auto found = std::ranges::find_if(records, [id](const auto& record) { return record.id == id; });
    return found == records.end() ? nullptr : &*found;
}

std::string_view SlotCode(const MarketSlots& markets, int slot)
{
    return slot >= 0 && slot < kMarketSlots ? std::string_view(markets[slot].code) : std::string_view();
}

INVEST_HOLDERCODE ConvertHolderCode(const LegacyHolderCode& old, const MarketSlots& markets)
{
    return {.market = SlotCode(markets, old.marketSlot), .accountId = old.accountId, .code = old.code, .id = old.id};
}

INVEST_DETAIL ConvertEntry(const LegacyDetail& old, const MarketSlots& markets)
{
    INVEST_DETAIL entry = EntryOfSlotDetail(old, markets);
    entry.accountId = old.accountId;
    entry.holderCodeId = old.holderCodeId;
    entry.code = CutText(old.code.view(), 6);  // codes are six characters, with room for the terminator
    entry.name = old.name;
    entry.remark = old.remark;
    return entry;
}

void GiveDefaultAccount(BookData& book, const MarketSlots& markets, std::string_view accountName,
                        std::string_view holderWord)
{
    book.accounts.clear();
    book.holderCodes.clear();
    book.journal.clear();
    book.head.nextAccount = 0;
    book.head.nextHolderCode = 0;
    book.AddAccount(accountName, Currency::Yuan);
    // One code for each exchange where the user can hold securities; an exchange that the service lists twice, as
    // Hong Kong's shares and its derivatives, has one.
    std::set<std::string_view> exchanges;
    for (const MarketSlot& market : markets) {
        if (!market.present || !market.traded || !exchanges.insert(market.name).second)
            continue;
        const std::string name = std::string(CutText(market.name, 8)) + std::string(holderWord);
        book.AddHolderCode(kFirstAccountId, market.code, name);
    }
}

/// The account that statement rows go to: found by its name, else added.
std::optional<int> StatementAccount(BookData& book, const StatementHead& head)
{
    if (const INVEST_ACCOUNT* known = book.FindAccountByName(head.account.view()))
        return known->id;
    const Currency currency = head.currency == 11   ? Currency::Yuan
                              : head.currency == 12 ? Currency::HongKongDollar
                                                    : Currency::UsDollar;
    return book.AddAccount(head.account.view(), currency);
}

std::optional<int> StatementHolderCode(BookData& book, int accountId, const StatementRow& row, std::string_view market)
{
    for (const INVEST_HOLDERCODE& code : book.holderCodes)
        if (code.accountId == accountId && code.code == row.holderCode.view() && code.market == market)
            return code.id;
    return book.AddHolderCode(accountId, market, row.holderCode.view());
}

}  // namespace

std::string_view NumberedSlotMarket(const MarketSlots& markets, int slot)
{
    return slot <= 9 ? SlotCode(markets, slot) : std::string_view();
}

std::string_view RefusalMessage(AddRefusal refusal)
{
    switch (refusal) {
    case AddRefusal::TooManyAccounts: return "资金帐号已达上限(100个)，不能再增加。";
    case AddRefusal::TooManyHolderCodes: return "股东代码已达上限(1000个)，不能再增加。";
    case AddRefusal::TooManyEntries: return "账单记录已达上限(20000条)，不能再增加。";
    case AddRefusal::TooManyFeeTables: return "帐号费率表已达上限(100个)，不能再增加。";
    case AddRefusal::None: break;
    }
    return {};
}

INVEST_ACCOUNT* BookData::FindAccount(int id)
{
    return FindById(accounts, id);
}
const INVEST_ACCOUNT* BookData::FindAccount(int id) const
{
    return FindById(accounts, id);
}
INVEST_HOLDERCODE* BookData::FindHolderCode(int id)
{
    return FindById(holderCodes, id);
}
const INVEST_HOLDERCODE* BookData::FindHolderCode(int id) const
{
    return FindById(holderCodes, id);
}

INVEST_ACCOUNT* BookData::FindAccountByName(std::string_view name)
{
    const auto found = std::ranges::find_if(accounts, [name](const auto& account) { return account.name == name; });
    return found == accounts.end() ? nullptr : &*found;
}

INVEST_ACCOUNTFEE* BookData::FindFeeTable(int accountId)
{
    const auto found = std::ranges::find(feeTables, accountId, &INVEST_ACCOUNTFEE::accountId);
    return found == feeTables.end() ? nullptr : &*found;
}

const INVEST_ACCOUNTFEE* BookData::FindFeeTable(int accountId) const
{
    return const_cast<BookData*>(this)->FindFeeTable(accountId);
}

std::pair<int, int> BookData::DateSpan() const
{
    // An imported entry may carry no date at all, or none of the calendar's: it would stretch the span over centuries
    // or, refused by the period tree, shrink the whole span to today.
    auto dates = journal | std::views::transform(&INVEST_DETAIL::date) | std::views::filter(IsValidDate);
    if (dates.empty())
        return {0, 0};
    const auto [first, last] = std::ranges::minmax(dates);
    return {first, last};
}

std::optional<int> BookData::AddAccount(std::string_view name, Currency currency, AddRefusal* refusal)
{
    if (accounts.size() >= kMostAccounts) {
        if (refusal)
            *refusal = AddRefusal::TooManyAccounts;
        return std::nullopt;
    }
    // The counter wraps inside the account range; with at most 100 accounts a free id is always near.
    int counter = head.nextAccount;
    while (FindAccount(kFirstAccountId + counter % kAccountIdRange))
        ++counter;
    const int id = kFirstAccountId + counter % kAccountIdRange;
    head.nextAccount = (counter + 1) % kAccountIdRange;
    accounts.push_back({.name = name, .id = id, .currency = currency, .open = 1});
    return id;
}

std::optional<int> BookData::AddHolderCode(int accountId, std::string_view market, std::string_view code,
                                           AddRefusal* refusal)
{
    if (holderCodes.size() >= kMostHolderCodes) {
        if (refusal)
            *refusal = AddRefusal::TooManyHolderCodes;
        return std::nullopt;
    }
    int counter = std::max(+head.nextHolderCode, 0);
    while (FindHolderCode(kFirstHolderCodeId + counter))
        ++counter;
    const int id = kFirstHolderCodeId + counter;
    head.nextHolderCode = counter + 1;
    holderCodes.push_back({.market = market, .accountId = accountId, .code = code, .id = id});
    return id;
}

std::optional<std::size_t> BookData::AddEntry(const INVEST_DETAIL& entry, AddRefusal* refusal)
{
    if (journal.size() >= kMostEntries) {
        if (refusal)
            *refusal = AddRefusal::TooManyEntries;
        return std::nullopt;
    }
    // The entry goes after every entry that is not ordered after it: the journal stays sorted and stable.
    const auto place = std::ranges::upper_bound(journal, entry, EntryBefore);
    return static_cast<std::size_t>(journal.insert(place, entry) - journal.begin());
}

void BookData::DeleteAccount(int id)
{
    std::erase_if(accounts, [id](const auto& account) { return account.id == id; });
    std::erase_if(holderCodes, [id](const auto& code) { return code.accountId == id; });
    std::erase_if(feeTables, [id](const auto& table) { return table.accountId == id; });
    std::erase_if(journal, [id](const auto& entry) { return entry.accountId == id; });
}

void BookData::DeleteHolderCode(int id)
{
    std::erase_if(holderCodes, [id](const auto& code) { return code.id == id; });
    std::erase_if(journal,
                  [id](const auto& entry) { return IsSecuritySubject(entry.subject) && entry.holderCodeId == id; });
}

bool EntryBefore(const INVEST_DETAIL& a, const INVEST_DETAIL& b)
{
    if (a.date != b.date)
        return a.date < b.date;
    // Serial numbers are compared as bytes up to the first zero, as the book has always ordered one day's entries.
    return BoundedText(a.serial.data(), a.serial.size()) < BoundedText(b.serial.data(), b.serial.size());
}

void SortJournal(std::vector<INVEST_DETAIL>& journal)
{
    std::ranges::stable_sort(journal, EntryBefore);
}

std::array<char, 8> FreeSerialNumber(const std::vector<INVEST_DETAIL>& journal)
{
    // One above the highest number in use, so that a deleted entry's number is not given out again.
    long highest = static_cast<long>(journal.size()) - 1;
    for (const INVEST_DETAIL& entry : journal) {
        const std::string_view text = BoundedText(entry.serial.data(), entry.serial.size());
        if (text.size() == 8 && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
            highest = std::max(highest, std::stol(std::string(text)));
    }
    std::array<char, 8> serial{};
    char text[16];
    std::snprintf(text, sizeof text, "%08ld", (highest + 1) % 100'000'000);
    std::memcpy(serial.data(), text, serial.size());
    return serial;
}

void PrepareBook(BookData& book, const MarketSlots& markets, std::string_view defaultAccountName,
                 std::string_view holderWord)
{
    if (!book.legacyHolderCodes.empty()) {
        book.holderCodes.clear();
        for (const LegacyHolderCode& old : book.legacyHolderCodes)
            if (old.marketSlot >= 0)
                book.holderCodes.push_back(ConvertHolderCode(old, markets));
        book.legacyHolderCodes.clear();
    }
    if (!book.legacyJournal.empty()) {
        book.journal.clear();
        for (const LegacyDetail& old : book.legacyJournal)
            book.journal.push_back(ConvertEntry(old, markets));
        book.legacyJournal.clear();
    }
    if (book.accounts.empty()) {
        GiveDefaultAccount(book, markets, defaultAccountName, holderWord);
        return;
    }
    SortJournal(book.journal);
    // A trade belongs to the account of its shareholder code: books written by older versions can name another one,
    // and would then count the trade under the wrong account.
    for (INVEST_DETAIL& entry : book.journal)
        if (const INVEST_HOLDERCODE* code =
                IsSecuritySubject(entry.subject) ? book.FindHolderCode(entry.holderCodeId) : nullptr)
            entry.accountId = code->accountId;
    // Only entries whose account is gone are dropped: a fund account without shareholder codes keeps its deposits.
    std::erase_if(book.journal, [&](const INVEST_DETAIL& entry) { return !book.FindAccount(entry.accountId); });
}

std::size_t ImportStatement(BookData& book, const StatementHead& head, std::span<const StatementRow> rows,
                            const MarketSlots& markets)
{
    const std::optional<int> accountId = StatementAccount(book, head);
    if (!accountId)
        return 0;
    std::size_t added = 0;
    for (const StatementRow& row : rows) {
        if (row.subject < 0 || row.subject > CommissionPaid || book.journal.size() >= kMostEntries)
            continue;
        INVEST_DETAIL entry;
        entry.subject = row.subject;
        entry.accountId = *accountId;
        entry.date = row.date;
        entry.amount = row.amount;
        entry.serial = row.serial;
        entry.price = row.price;
        entry.code = CutText(row.code.view(), 6);
        entry.quantity = row.quantity;
        entry.commission = static_cast<float>(row.commission / 100.0);
        entry.stampTax = static_cast<float>(row.stampTax / 100.0);
        entry.transferFee = static_cast<float>(row.transferFee / 100.0);
        entry.otherFee = static_cast<float>(row.otherFee / 100.0);
        entry.name = row.name.view();
        entry.remark = row.remark.view();
        if (IsSecuritySubject(row.subject)) {
            // A slot outside the quote service's markets names no market.
            const std::string_view market = SlotCode(markets, row.marketSlot);
            const std::optional<int> codeId = StatementHolderCode(book, *accountId, row, market);
            if (!codeId)
                continue;
            entry.holderCodeId = *codeId;
            entry.market = market;
        } else {
            entry.holderCodeId = kNoHolderCode;
            entry.market.data()[0] = static_cast<char>(0xFF);
        }
        book.journal.push_back(entry);
        ++added;
    }
    SortJournal(book.journal);
    return added;
}

}  // namespace tt::portfolio
