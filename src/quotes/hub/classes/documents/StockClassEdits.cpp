// Changing the members of a class document.

#include "quotes/hub/classes/documents/StockClass.h"
#include "quotes/hub/classes/model/CodeTables.h"

namespace tt::quotes {
namespace {

using Entries = std::vector<VQINDEX_StockCode_Self>;

/// The entry of a security that a list lacks: a dated list notes the day it came.
template <class Entry>
Entry NewEntry(const VQSTOCKCODETABLE_SAVE& stock)
{
    // Only the self-selected kind of entry is given a date here; other kinds start with the
    // security alone.
    if constexpr (std::is_same_v<Entry, VQINDEX_StockCode_Self>)
        return {stock, Clock::Today()};
    else
        return {stock};
}

/// The entries in the order of `stocks`, each once. Those are taken out of `entries`; for a security that it lacks a
/// new entry is made if `addMissing`.
template <class Entry>
std::vector<Entry> TakeEntries(std::vector<Entry>& entries, const Stocks& stocks, bool addMissing)
{
    // The first entry of a security wins if the list holds it twice, because `emplace` leaves an
    // existing key alone.
    std::unordered_map<std::string, Entry> held;
    for (const Entry& entry : entries)
        held.emplace(MemberKey(entry.stock), entry);

    std::vector<Entry> taken;
    std::set<std::string> named;
    for (const VQSTOCKCODETABLE_SAVE& stock : stocks) {
        const std::string key = MemberKey(stock);
        // An empty code is skipped before it reaches `named`, so it can't cause a removal below. A
        // security named twice counts at its first place.
        if (stock.code.empty() || !named.insert(key).second)
            continue;
        if (const auto found = held.find(key); found != held.end())
            taken.push_back(found->second);
        else if (addMissing)
            taken.push_back(NewEntry<Entry>(stock));
    }
    // This drops every entry of a named security, later duplicates included. What is left in
    // `entries` is what `stocks` did not name; callers that replace a list use that remainder to
    // find the remarks to remove.
    std::erase_if(entries, [&](const Entry& entry) { return named.contains(MemberKey(entry.stock)); });
    return taken;
}

// Being a set, the result ignores order and repetition, so two lists with the same members compare
// equal.
std::set<std::string> KeysOf(const auto& entries)
{
    std::set<std::string> keys;
    for (const auto& entry : entries)
        keys.insert(MemberKey(entry.stock));
    return keys;
}

/// The entry on a line of the list. Securities that the code table lacks have no line.
Entries::const_iterator EntryOnLine(const Entries& entries, int line, int row)
{
    return std::ranges::find_if(entries, [&](const VQINDEX_StockCode_Self& entry) {
        return LocateStock(entry.stock.code, entry.stock.market, row) != kNoPosition && line-- <= 0;
    });
}

/// Calls `edit` with the class's own list of entries, whichever kind of entry the document holds.
template <class Edit>
bool WithEntries(VQINDEX_ClassInfo& info, VQINDEX_ClassTable& table, Edit edit)
{
    // `edit` is compiled for each of these list types, so it has to be generic and return bool.
    // Kinds without such a list give false and `edit` is not called.
    switch (info.kind) {
    case ClassKind::Industry:
    case ClassKind::Region:
    case ClassKind::Block: return edit(table.stocks);
    case ClassKind::Investment: return edit(table.investments);
    case ClassKind::SelfSelected:
    case ClassKind::Filter: return edit(table.datedStocks);
    default: return false;
    }
}

}  // namespace

Stocks StocksOf(StockCodes codes)
{
    Stocks stocks;
    for (const VQLPARAM_STOCKCODE& code : codes)
        stocks.push_back({code.code, code.market});
    return stocks;
}

// Guards the calls that edit `info.own.datedStocks`; built-in documents fail it whatever their
// kind.
bool CPimStockClass::HoldsDatedStocks() const
{
    return !IsBuiltIn() && (info.kind == ClassKind::SelfSelected || IsPassingKind(info.kind));
}

bool CPimStockClass::AddSelfStocks(const Stocks& stocks, bool save)
{
    if (!HoldsDatedStocks())
        return false;
    Entries& entries = info.own.datedStocks;
    // Maps each member to its place, so that every incoming security is looked up without another
    // walk through the list.
    std::unordered_map<std::string, std::size_t> places;
    for (std::size_t place = 0; place < entries.size(); ++place)
        places.emplace(MemberKey(entries[place].stock), place);

    bool added = false, dated = false;
    for (const VQSTOCKCODETABLE_SAVE& stock : stocks) {
        if (stock.code.empty())
            continue;
        // `entries.size()` is the place that the new entry gets from the `push_back` below.
        // Registering it at once makes a repeat within `stocks` count as already held.
        if (const auto [place, isNew] = places.emplace(MemberKey(stock), entries.size()); isNew) {
            entries.push_back({stock, Clock::Today()});
            added = true;
        } else if (info.kind == ClassKind::Visited) {
            // `exchange` gives the old date, so `dated` turns true only if the day differs.
            // Visiting the same security again on one day causes no further commit.
            dated |= std::exchange(entries[place->second].date, Clock::Today()) != Clock::Today();
        }
    }
    // A change of dates alone is committed too, though the result reports only additions.
    if (added || dated)
        Commit(save);
    return added;
}

bool CPimStockClass::RemoveSelfStocks(const Stocks& stocks, bool save)
{
    // With `addMissing` false this yields the entries taken out, which still carry the remark keys
    // needed next.
    const Entries removed = HoldsDatedStocks() ? TakeEntries(info.own.datedStocks, stocks, false) : Entries();
    for (const VQINDEX_StockCode_Self& entry : removed)
        info.RemoveRemark(entry.remarkKey);
    if (!removed.empty())
        Commit(save);
    return !removed.empty();
}

bool CPimStockClass::MoveSelfStocks(const Stocks& stocks, int line, int row)
{
    Entries& entries = info.own.datedStocks;
    if (!HoldsDatedStocks() || entries.size() < 2)
        return false;
    // Counted among those that stay, since the entry on that line may be one that moves.
    Entries before(entries.cbegin(), EntryOnLine(entries, line, row));
    TakeEntries(before, stocks, false);
    const Entries moved = TakeEntries(entries, stocks, false);
    entries.insert(entries.begin() + std::ssize(before), moved.begin(), moved.end());

    // Keeps the first entry of each security. This has to follow the insertion, since `before`
    // counted duplicates as well and its size would not fit a list already thinned out.
    std::set<std::string> seen;
    std::erase_if(entries,
                  [&](const VQINDEX_StockCode_Self& entry) { return !seen.insert(MemberKey(entry.stock)).second; });
    Commit();
    return true;
}

void CPimStockClass::SetSelfStocks(const Stocks& stocks, bool save)
{
    if (!HoldsDatedStocks())
        return;
    Entries dropped = std::move(info.own.datedStocks);
    // Entries that stay come back with their dates and remark keys, in the order of `stocks`, and
    // `dropped` keeps the rest. An empty `stocks` therefore clears the list.
    info.own.datedStocks = TakeEntries(dropped, stocks, true);
    for (const VQINDEX_StockCode_Self& entry : dropped)
        info.RemoveRemark(entry.remarkKey);
    Commit(save);
}

bool CPimStockClass::RemoveInvestment(int row)
{
    auto& holdings = info.own.investments;
    if (info.kind != ClassKind::Investment || row < 0 || row >= std::ssize(holdings))
        return false;
    // The remark goes first, as its key is read from the holding that the next line erases.
    info.RemoveRemark(holdings[row].remarkKey);
    holdings.erase(holdings.begin() + row);
    Commit();
    return true;
}

bool CPimStockClass::RemoveEntries(const ClassType& type, std::vector<int> entries)
{
    if (IsBuiltIn())
        return false;
    VQINDEX_ClassTable& table = info.FindClassTable(type);
    // Erasing from the highest place down leaves the places still to come valid: for 1 and 3,
    // entry 3 goes first and 1 is still where it was. Sorting also puts repeats side by side for
    // `unique`; a place given twice would otherwise take its neighbour too.
    std::ranges::sort(entries, std::greater());
    const auto [first, last] = std::ranges::unique(entries);
    entries.erase(first, last);
    const auto remove = [&](auto& list) {
        bool removed = false;
        for (const int entry : entries) {
            if (entry < 0 || entry >= std::ssize(list))
                continue;
            // The lambda also runs on the list of indexes, so the remark is handled only where the
            // entry type has a key for one.
            if constexpr (requires { list[entry].remarkKey; })
                info.RemoveRemark(list[entry].remarkKey);
            list.erase(list.begin() + entry);
            removed = true;
        }
        return removed;
    };
    // `WithEntries` has no case for a block index, whose members are in `indexes`, so its list is
    // passed directly.
    const bool removed = info.kind == ClassKind::BlockIndex ? remove(table.indexes) : WithEntries(info, table, remove);
    if (removed)
        Commit();
    return removed;
}

bool CPimStockClass::SetClassStocks(const ClassType& type, const Stocks& stocks, bool merge)
{
    // Investment lists are refused here because `WithEntries` would hand over their holdings.
    if (IsBuiltIn() || info.kind == ClassKind::Investment)
        return false;
    VQINDEX_ClassTable& table = info.FindClassTable(type);
    const auto set = [&](auto& list) {
        using Entry = std::remove_cvref_t<decltype(list.front())>;
        // With A B held and B C given, merging leaves A B C. Replacing leaves B C, where B keeps
        // its old entry and A loses its remark.
        if (merge) {
            std::set<std::string> named = KeysOf(list);
            for (const VQSTOCKCODETABLE_SAVE& stock : stocks) {
                if (!stock.code.empty() && named.insert(MemberKey(stock)).second)
                    list.push_back(NewEntry<Entry>(stock));
            }
            // True even when nothing was lacking, so a merge without effect is committed as well.
            return true;
        }
        std::vector<Entry> dropped = std::move(list);
        list = TakeEntries(dropped, stocks, true);
        for (const Entry& entry : dropped)
            info.RemoveRemark(entry.remarkKey);
        return true;
    };
    if (!WithEntries(info, table, set))
        return false;
    Commit();
    return true;
}

bool CPimStockClass::MoveEntry(const ClassType& type, int entry, int step)
{
    const auto move = [&](auto& list) {
        const int to = entry + step;
        // Both places are checked, so the first entry can't go up nor the last one down; the list
        // then stays as it is and nothing is committed.
        if (entry < 0 || entry >= std::ssize(list) || to < 0 || to >= std::ssize(list))
            return false;
        // Whole entries change places, so a remark key and a date travel with their security.
        std::swap(list[entry], list[to]);
        return true;
    };
    if (IsBuiltIn() || !WithEntries(info, info.FindClassTable(type), move))
        return false;
    Commit();
    return true;
}

bool CPimStockClass::SetEntryRemark(const ClassType& type, int entry, std::string_view text)
{
    const auto set = [&](auto& list) {
        if (entry < 0 || entry >= std::ssize(list))
            return false;
        std::int32_t& key = list[entry].remarkKey;
        if (text.empty()) {
            // The key is set to 0, meaning no remark, in the same step that hands the old one over
            // for removal, so the entry never points at a removed remark.
            info.RemoveRemark(std::exchange(key, 0));
            return true;
        }
        const auto held = std::ranges::find(info.remarks, key, &StockRemark::key);
        // An existing remark is rewritten in place and its key stays. A key with no remark behind
        // it falls through and gets a new one.
        if (key != 0 && held != info.remarks.end()) {
            held->text = text;
            return true;
        }
        // A key of 0 means that no remark was added; the edit then reports false and nothing is
        // committed.
        key = info.AddRemark(text);
        return key != 0;
    };
    if (IsBuiltIn() || !WithEntries(info, info.FindClassTable(type), set))
        return false;
    Commit();
    return true;
}

bool CPimStockClass::AddSampleChange(std::string_view className, const Stocks& stocks)
{
    // The number of samples is stored in 16 bits, so 32767 securities are the most that one change
    // can hold.
    if (info.kind != ClassKind::SampleIndex || IsBuiltIn() || !std::in_range<std::int16_t>(stocks.size()))
        return false;
    const auto named = std::ranges::find(info.classes, className, &VQINDEX_ClassTable::name);
    VQINDEX_ClassTable* table = named != info.classes.end() ? &*named : info.AddClassTable(className);
    if (!table)
        return false;

    std::vector<SampleEntry> samples;
    for (const VQSTOCKCODETABLE_SAVE& stock : stocks)
        samples.push_back({stock});
    std::set<std::string> earlier;
    if (!table->sampleChanges.empty()) {
        // Only the latest change is compared, and by membership: giving the same samples again,
        // even in another order, succeeds without a new record.
        earlier = KeysOf(table->SamplesOf(table->sampleChanges.back()));
        if (earlier == KeysOf(samples))
            return true;
    }
    // Counts the securities that the preceding samples lacked. For a class's first change
    // `earlier` is empty, so all of them count.
    const auto fresh =
        std::ranges::count_if(stocks, [&](const auto& stock) { return !earlier.contains(MemberKey(stock)); });
    // The change records where its samples begin, so it must be added before they are appended. If
    // A B C were the only samples so far and B C D follow, it stores start 3, count 3 and 1
    // newcomer.
    table->sampleChanges.push_back({Clock::Today(), static_cast<std::int32_t>(table->samples.size()),
                                    static_cast<std::int16_t>(samples.size()), static_cast<std::int16_t>(fresh)});
    table->samples.insert(table->samples.end(), samples.begin(), samples.end());
    Commit();
    return true;
}

}  // namespace tt::quotes
