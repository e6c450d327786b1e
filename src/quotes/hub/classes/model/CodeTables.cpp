/*
 * Turns the codes in class documents into positions in two code tables, today's and the past
 * day's, and publishes them as read-only shared tables. `BuildClassTables` first completes the
 * class types, then gathers one `MemberList` per class by the document's kind: from the engine,
 * from a combination of other classes, or from the stored codes of a class and those below it. The
 * lists run parallel to `AllTables()`, whose first entry is the document's own class.
 * `LinkIndexEntries` copies finished tables, so the source classes must have been built before it
 * runs.
 */
#include "quotes/hub/classes/model/CodeTables.h"

#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/classes/model/ClassCatalogue.h"
#include "quotes/hub/service/DataService.h"

#include <unordered_set>

namespace tt::quotes {
namespace {

using Positions = std::vector<StockPosition>;

/// The members of one class in both code tables, each once and in the order of arrival.
class MemberList {
public:
    void Add(int row, ClassMemberKey member)
    {
        // The first arrival wins: if a position comes with remark key 0 and later with 7, it keeps
        // 0.
        if (Seen(row).insert(member.position).second) {
            m_rows[row].push_back(member);
            markets |= MarketBit(MarketOf(member.position));
        }
    }

    void Add(int row, const Positions& positions)
    {
        // The engine lists each security of a class once: such a list fills an empty row as it is, and the row is
        // indexed only if more members come.
        if (m_rows[row].empty() && AllDifferent(positions)) {
            for (const StockPosition position : positions) {
                m_rows[row].push_back(ClassMemberKey{position});
                markets |= MarketBit(MarketOf(position));
            }
            // The set no longer matches the row, so `Seen` has to rebuild it before another member
            // is tested.
            m_indexed[row] = false;
            return;
        }
        for (const StockPosition position : positions)
            Add(row, ClassMemberKey{position});
    }

    void Add(const MemberList& other)
    {
        for (const int row : kRows) {
            for (const ClassMemberKey& member : other.m_rows[row])
                Add(row, member);
        }
        // Taken over separately, since `other` may count markets of securities that are in neither
        // of its rows.
        markets |= other.markets;
    }

    /// A security that is not listed stays in its class for the day when it is, and its market counts already.
    void Add(std::string_view code, std::string_view market, std::int32_t remarkKey = 0)
    {
        // The tables are searched independently, so a security listed only today enters only
        // today's row.
        for (const int row : kRows) {
            if (const StockPosition position = LocateStock(code, market, row); position != kNoPosition)
                Add(row, ClassMemberKey{position, remarkKey});
            else
                markets |= GetMarketKindFromCode(market);
        }
    }

    // `members` keeps the order of arrival, while `sortedMembers` holds the same securities by
    // position and with their remark keys. The positions are appended, so `table` must come with
    // empty rows.
    void FillRows(VQTradeData_RecordTable& table) const
    {
        for (const int row : kRows) {
            for (const ClassMemberKey& member : m_rows[row])
                table.members[row].push_back(member.position);
            table.sortedMembers[row] = m_rows[row];
            std::ranges::sort(table.sortedMembers[row], {}, &ClassMemberKey::position);
        }
    }

    // The market bits of all members, and of codes that could not be located.
    std::uint32_t markets = 0;

private:
    // The list is taken by value because sorting would otherwise destroy the caller's order.
    // Sorting brings equal positions together: 4, 9, 4 becomes 4, 4, 9.
    static bool AllDifferent(Positions positions)
    {
        std::ranges::sort(positions);
        return std::ranges::adjacent_find(positions) == positions.end();
    }

    // Members go into the returned set and into `m_rows` together; a caller that inserts here
    // without adding the member to the row would make the two disagree.
    std::unordered_set<StockPosition>& Seen(int row)
    {
        if (!m_indexed[row]) {
            m_seen[row].clear();
            for (const ClassMemberKey& member : m_rows[row])
                m_seen[row].insert(member.position);
            m_indexed[row] = true;
        }
        return m_seen[row];
    }

    std::array<std::vector<ClassMemberKey>, 2> m_rows;
    /// The positions in each row, once `m_indexed`.
    std::array<std::unordered_set<StockPosition>, 2> m_seen;
    // True at the start, because an empty set describes an empty row correctly.
    std::array<bool, 2> m_indexed{true, true};
};

void AddIndex(MemberList& members, const IndexEntry& entry, bool system)
{
    // A code such as "SH000001" splits into market "SH" and code "000001". Calculated indexes have
    // no such prefix: those of a system document are found under "HZ", the user's under "MI" by a
    // code derived from the source class.
    if (!entry.IsCalculated())
        members.Add(entry.code.substr(2), entry.code.substr(0, 2));
    else if (system)
        members.Add(entry.code, "HZ");
    else
        members.Add(OwnIndexCode(entry.source), "MI");
}

/// The members that a class names itself, without those of the classes below it.
MemberList ResolveClassStocks(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& table)
{
    MemberList members;
    const auto addAll = [&](const auto& entries) {
        for (const auto& entry : entries)
            members.Add(entry.stock.code, entry.stock.market, entry.remarkKey);
    };
    if (info.kind == ClassKind::Investment) {
        addAll(table.investments);
    } else if (IsListKind(info.kind)) {
        addAll(table.datedStocks);
    } else if (IsSampleKind(info.kind)) {
        // Only the samples in force today count, and they bring no remark key.
        for (const SampleEntry& sample : table.SamplesOn(Clock::Today()))
            members.Add(sample.stock.code, sample.stock.market);
    } else if (info.kind == ClassKind::BlockIndex) {
        for (const IndexEntry& entry : table.indexes)
            AddIndex(members, entry, info.system);
    } else {
        addAll(table.stocks);
    }
    return members;
}

/// The members that the engine lists for each of `types`; the classes that their codes decide are found together.
std::vector<MemberList> AskEngine(std::span<const ClassType> types)
{
    std::vector<MemberList> collected(types.size());
    for (const int row : kRows) {
        auto known = Engine().ListSystemClassMembers(types, row);
        // Where the engine has no answer for a type, its members are listed singly. `known[n]`
        // belongs to `types[n]`, so the order must stay the same.
        for (std::size_t n = 0; n < types.size(); ++n)
            collected[n].Add(row, known[n] ? std::move(*known[n]) : ListMembers(types[n], row));
    }
    return collected;
}

/// A source keeps the markets that its class had when it was picked. Unless the user chose among them, it must follow
/// the class into other markets.
ClassType CurrentSource(ClassType source)
{
    // System classes are recognised by an id that can be rebuilt from its first field, and stay
    // unchanged. For others, markets 3 with selection 3 means no choice was made and gives 0;
    // selection 1 is kept.
    if (source.id != SystemClassId(source.id.Data1) && source.selectedMarkets == source.markets)
        source.selectedMarkets = 0;
    return source;
}

// Counts in `holders` how many sources contain each position, then filters the candidates by that
// count. With sources {1, 2}, {} and {2, 3}, two sources count, and `InAll` keeps only 2. The
// result may repeat a position, which `MemberList` removes.
Positions Combine(const VQINDEX_CombinationSet& set, const ClassType& result, int row)
{
    const auto fetch = [&](const ClassType& source) {
        // The combination's own class yields nothing as a source, since its members are just being
        // worked out.
        return IsSameClass(source, result) || source.id.IsNull() ? Positions()
                                                                 : ListMembers(CurrentSource(source), row);
    };
    // The first source leads; the others follow from the last to the second. An empty one among those does not count.
    Positions candidates;
    std::unordered_map<StockPosition, int> holders;
    int counted = 0;
    const int count = std::clamp(set.sourceCount, 0, VQINDEX_CombinationSet::kMostSources);
    for (int n = 0; n < count; ++n) {
        // With four sources the order is 0, 3, 2, 1. It decides the order of the resulting list.
        const Positions members = fetch(set.sources[n == 0 ? 0 : count - n]);
        // The first source counts even when it is empty, so `InAll` then leaves nothing.
        counted += n == 0 || !members.empty();
        // The set makes a position count once per source, even if the source lists it twice.
        for (const StockPosition position : std::unordered_set(members.begin(), members.end()))
            ++holders[position];
        candidates.insert(candidates.end(), members.begin(), members.end());
    }
    // The sources now only say what to remove; the candidates come from the base class alone.
    if (set.operation == VQINDEX_CombinationSet::BaseWithout)
        candidates = fetch(set.baseClass);

    std::erase_if(candidates, [&](StockPosition position) {
        switch (set.operation) {
        case VQINDEX_CombinationSet::InAll: return holders[position] < counted;
        case VQINDEX_CombinationSet::InOnlyOne: return holders[position] > 1;
        case VQINDEX_CombinationSet::BaseWithout: return holders.contains(position);
        default: return false;
        }
    });
    return candidates;
}

MemberList ComputeCombination(const VQINDEX_ClassTable& table)
{
    MemberList members;
    if (!table.combination)
        return members;
    // Starting from the first source's markets gives the class a market even when the combination
    // turns out empty.
    members.markets = table.combination->sources.front().markets;
    for (const int row : kRows)
        members.Add(row, Combine(*table.combination, table.type, row));
    return members;
}

/// The members of each of `AllTables()`: its own and those of the classes below it.
std::vector<MemberList> CollectSubtrees(const VQINDEX_ClassInfo& info)
{
    const auto tables = info.AllTables();
    std::vector<MemberList> named;
    for (const VQINDEX_ClassTable* table : tables)
        named.push_back(ResolveClassStocks(info, *table));

    // `NameClasses` sets this position, so it must have run before.
    const bool ownHoldsAll = info.own.type.position == ClassType::kWholeDocument;
    std::vector<MemberList> collected(tables.size());
    for (std::size_t top = 0; top < tables.size(); ++top) {
        for (std::size_t below = 0; below < tables.size(); ++below) {
            // The own class takes everything or nothing, not even its own entries in a mere
            // folder. Any other class takes what `Includes` accepts, but not the own class at
            // index 0. Shared securities are merged by `Add`.
            if (top == 0 ? ownHoldsAll : below > 0 && tables[top]->Includes(*tables[below]))
                collected[top].Add(named[below]);
        }
    }
    return collected;
}

std::vector<MemberList> CollectMembers(const VQINDEX_ClassInfo& info)
{
    if (info.kind != ClassKind::Basic && !IsDerivedKind(info.kind))
        return CollectSubtrees(info);
    const auto tables = info.AllTables();
    std::vector<MemberList> collected;
    if (IsDerivedKind(info.kind)) {
        for (const VQINDEX_ClassTable* table : tables)
            collected.push_back(ComputeCombination(*table));
        return collected;
    }
    // The document's own class and classes that change during the day are not requested and get an
    // empty list.
    const auto asked = [&](const VQINDEX_ClassTable* table) {
        return table != &info.own && !(table->flags & ClassFlag::ChangesDuringDay);
    };
    std::vector<ClassType> types;
    for (const VQINDEX_ClassTable* table : tables | std::views::filter(asked))
        types.push_back(table->type);
    std::vector<MemberList> listed = AskEngine(types);
    // `listed` has entries for the requested classes only, so `next` advances only on those. With
    // own, A, B and C, where B changes during the day, A takes the first list and C the second.
    for (auto next = listed.begin(); const VQINDEX_ClassTable* table : tables)
        collected.push_back(asked(table) ? std::move(*next++) : MemberList());
    return collected;
}

std::vector<InvestmentRow> InvestmentRows(std::span<const VQMYINVEST_SAVE> entries)
{
    // The stored rate is in thousandths: 3 becomes 0.3 percent.
    constexpr float kMillesPerPercent = 10;
    std::vector<InvestmentRow> rows;
    // Each entry gets its own row, so two purchases of one stock stay apart here, although the
    // member list holds the stock once.
    for (const VQMYINVEST_SAVE& entry : entries) {
        const auto& [code, market] = entry.stock;
        rows.push_back({code,
                        market,
                        entry.buyPrice,
                        entry.holding,
                        entry.feeRate / kMillesPerPercent,
                        entry.takeProfit,
                        entry.stopLoss,
                        {LocateStock(code, market, ListKind::Today), LocateStock(code, market, ListKind::PastDay)}});
    }
    return rows;
}

// The place in the array gives a command its role; 0 stands where a kind has no command, and kinds
// not named here have none at all.
std::array<std::int32_t, 5> ListCommands(std::int32_t kind)
{
    if (kind == ClassKind::Visited)
        return {CLASS_DOC_REMOVE_CODES, CLASS_DOC_MOVE_CODES, CLASS_DOC_MOVE_CODES_HISTORY, 0, CLASS_DOC_PUT_CODES};
    if (kind == ClassKind::SelfSelected || kind == ClassKind::Combination)
        return {CLASS_DELETE_FROM_SELF_SEL, CLASS_MOVE_IN_SELF_SEL, CLASS_MOVE_IN_SELF_SEL_HISTORY, CLASS_SET_SELF_SEL,
                CLASS_ADD_TO_SELF_SEL};
    return {};
}

MemberTable MakeTable(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& table, const MemberList& members)
{
    // One counter serves all classes, so a rebuilt table gets a number different from its
    // predecessor's.
    static std::int32_t lastChange = 0;
    const bool hasIndexCode = &table == &info.own || info.kind == ClassKind::ClassIndex || IsSampleKind(info.kind);
    VQTradeData_RecordTable made{.sendFlag = info.system ? -1 : 0,
                                 .documentKind = info.kind,
                                 .classType = table.type,
                                 .listCommands = ListCommands(info.kind),
                                 .changeCount = ++lastChange,
                                 .investments = InvestmentRows(table.investments),
                                 .indexCode = hasIndexCode ? table.code : "",
                                 .indexName = table.name,
                                 .calcSet = table.calcSet};
    // The rows must be filled before the table is shared, as it is constant from then on.
    members.FillRows(made);
    return std::make_shared<const VQTradeData_RecordTable>(std::move(made));
}

}  // namespace

void NameClasses(VQINDEX_ClassInfo& info)
{
    if (info.kind == ClassKind::Basic)
        return;
    const bool onlyAFolder = !IsListKind(info.kind) && !IsSampleKind(info.kind) && info.kind != ClassKind::BlockIndex;
    // `CollectSubtrees` reads this position to decide whether the own class holds all members or
    // none.
    info.own.type.position = onlyAFolder ? 0 : ClassType::kWholeDocument;
    info.own.treeCode = onlyAFolder ? 0 : ~0u;
    for (VQINDEX_ClassTable* table : info.AllTables()) {
        table->type.id = info.Id();
        if (info.kind == ClassKind::BlockIndex)
            table->type.kind = SecurityType::OwnIndex;
    }
}

void BuildClassTables(VQINDEX_ClassInfo& info)
{
    const bool builtIn = info.kind == ClassKind::Basic;
    NameClasses(info);
    const std::vector<MemberList> collected = CollectMembers(info);

    std::uint32_t allMarkets =
        info.kind == ClassKind::BlockIndex ? MarketBit(info.system ? Market::HZ : Market::MI) : 0;
    for (const MemberList& members : collected)
        allMarkets |= members.markets;
    for (std::size_t n = 0; VQINDEX_ClassTable * table : info.AllTables()) {
        const MemberList& members = collected[n++];
        // A class without known markets takes those of the whole document: beside classes with
        // markets 1 and 2, it gets 3. The engine's types keep their own.
        if (!builtIn)
            table->type.markets = table->type.selectedMarkets = members.markets ? members.markets : allMarkets;
        // `MakeTable` copies the class type, so the markets must be set first.
        table->members = MakeTable(info, *table, members);
    }
}

void LinkIndexEntries(VQINDEX_ClassInfo& info, const ClassCatalogue& catalogue)
{
    for (VQINDEX_ClassTable* table : info.AllTables()) {
        for (IndexEntry& entry : table->indexes) {
            VQTradeData_RecordTable samples{
                .classType = entry.source, .indexCode = entry.code, .indexName = entry.name, .calcSet = entry.calcSet};
            samples.classType.markets = samples.classType.selectedMarkets =
                MarketBit(info.system ? Market::HZ : Market::MI);
            // Without a source class, the entry still gets a table, with empty rows, so `samples`
            // can be read after linking. The rows are copies of pointers' targets at this moment;
            // a later rebuild of the source needs another linking.
            if (const VQINDEX_ClassTable* source = catalogue.FindClassDocumentTable(entry.source)) {
                samples.documentKind = source->members->documentKind;
                samples.members = source->members->members;
                samples.sortedMembers = source->members->sortedMembers;
            }
            entry.samples = std::make_shared<const VQTradeData_RecordTable>(std::move(samples));
        }
    }
}

std::vector<StockPosition> ListMembers(const ClassType& type, int row)
{
    winInformation list{.classType = type, .listKind = static_cast<std::int8_t>(row)};
    Positions positions;
    for (const sort_Table& member : GetPriceTable(list))
        positions.push_back(member.position);
    return positions;
}

StockPosition LocateStock(std::string_view code, std::string_view market, int row)
{
    const StockPosition position =
        row == ListKind::Today ? Engine().SearchStockCode(code, market) : Engine().SearchStockCodeLS(code, market);
    // Any result below the first stock index counts as not found, so callers need to test for
    // `kNoPosition` only.
    return position >= kFirstStockIndex ? position : kNoPosition;
}

}  // namespace tt::quotes
