/*
 * Works on the content of one class document: finds and adds classes, reads depth and ancestry out
 * of tree codes, picks the samples for a date and keeps remarks in step with the members that
 * refer to them by key. A lookup by position answers with the document's own class when nothing
 * matches, and adding a class relies on that to find a free position. The rest is the table of
 * kinds with the tests that group them, key and market helpers, and texts in the interface
 * language.
 */
#include "quotes/hub/classes/model/ClassInfo.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/SortIndex.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassLookup.h"

#include <unordered_set>

namespace tt::quotes {
namespace {

constexpr int kTopLevelShift = 24;

// DatedSamples has no row of its own; FindClassKind sends it to the SampleIndex row.
constexpr ClassKindRow kKinds[] = {
    {ClassKind::Visited, "回访", "", 0},
    {ClassKind::Basic, "基本分类", "", ClassTree::NoBasic},
    {ClassKind::Industry, "行业分类", ".scv", ClassTree::NoIndustries},
    {ClassKind::Region, "地区分类", ".sce", ClassTree::NoRegions},
    {ClassKind::Block, "板块", ".scb", ClassTree::NoBlocks},
    {ClassKind::SelfSelected, "自选品种", ".scs", ClassTree::NoSelfSelected},
    {ClassKind::Investment, "投资品种", ".sci", ClassTree::NoInvestments},
    {ClassKind::Combination, "组合品种", ".scc", ClassTree::NoCombinations},
    {ClassKind::ClassIndex, "分类指数", ".scx", ClassTree::NoCombinations | ClassTree::NoClassIndexes},
    {ClassKind::SampleIndex, "样本指数", ".scp", ClassTree::NoSampleIndexes},
    {ClassKind::BlockIndex, "板块分析指数", ".scz", ClassTree::NoBlockIndexes},
    {ClassKind::Alarm, "动态报警品种", "", ClassTree::NoAlarms},
    {ClassKind::Filter, "条件筛选品种", ".scf", ClassTree::NoFilters},
};

// A template, so that a const document yields pointers to const. The pointers lead into `classes`
// and become invalid when a class is added or removed.
template <class Info>
auto TablesOf(Info& info)
{
    std::vector tables{&info.own};
    for (auto& table : info.classes)
        tables.push_back(&table);
    return tables;
}

// Compares the position alone. The id in a ClassType is not checked, so the caller must already
// have the right document.
template <class Info>
auto& TableAt(Info& info, std::int32_t position)
{
    const auto found = std::ranges::find(info.classes, position, [](const auto& table) { return table.type.position; });
    return found != info.classes.end() ? *found : info.own;
}

}  // namespace

MemberTable NoMembers()
{
    // One empty table is shared by all classes without members yet, which lets readers dereference
    // `members` without a null test.
    static const MemberTable none = std::make_shared<const VQTradeData_RecordTable>();
    return none;
}

const ClassMemberKey* FindMember(const VQTradeData_RecordTable& table, StockPosition position, int row)
{
    // Searches the sorted list, not `members`. Any row other than Today selects the second list.
    return CVQSortIndex::Find(table.sortedMembers[row != ListKind::Today], &ClassMemberKey::position, position);
}

bool IndexEntry::IsCalculated() const
{
    // "SH000300" has a digit after the exchange and is a listed index; "SHX01" or "X01" is
    // calculated. The prefix test must come first, because substr(2, 1) throws on a code of fewer
    // than two characters.
    const bool hasExchange = code.starts_with("SZ") || code.starts_with("SH");
    return !hasExchange || !IsDigits(code.substr(2, 1));
}

int VQINDEX_ClassTable::Depth() const
{
    // The lowest byte in use decides: 0x01020000 gives 1 and 0x01020300 gives 2. A code of 0 gives
    // 0, just like a top-level class.
    return treeCode & 0xFF ? 3 : treeCode & 0xFF00 ? 2 : treeCode & 0xFF0000 ? 1 : 0;
}

bool VQINDEX_ClassTable::Includes(const VQINDEX_ClassTable& other) const
{
    // The mask keeps the bytes down to this class's own level. For 0x01020000 it is 0xFFFF0000, so
    // 0x01020300 is included and 0x01030000 is not. A class with code 0 includes only itself;
    // without that test it would match every code whose top byte is 0.
    const std::uint32_t mask = ~0u << (kTopLevelShift - 8 * Depth());
    return this == &other || (treeCode != 0 && (other.treeCode & mask) == treeCode);
}

std::span<const SampleEntry> VQINDEX_ClassTable::SamplesOf(const SampleChange& change) const
{
    // Both numbers are clamped to the samples present: with 10 samples, first 8 and count 5 give
    // the last two, and a negative count gives none.
    const auto first = std::clamp<std::ptrdiff_t>(change.first, 0, std::ssize(samples));
    return std::span(samples).subspan(first, std::clamp<std::ptrdiff_t>(change.count, 0, std::ssize(samples) - first));
}

std::span<const SampleEntry> VQINDEX_ClassTable::SamplesOn(int date) const
{
    // Goes from the newest change back, so the first one not after the date wins. With changes
    // dated 100 and 200, date 150 finds the first, and so does 50, because the loop accepts the
    // oldest change in any case. Without changes the result is empty.
    for (const SampleChange& change : std::views::reverse(sampleChanges)) {
        if (change.date <= date || &change == &sampleChanges.front())
            return SamplesOf(change);
    }
    return {};
}

std::string VQINDEX_ClassTable::Label() const
{
    constexpr std::size_t kLongestLabel = 63;
    // The code and its brackets count towards the limit as well.
    return std::string(CutText(code.empty() ? name : Format("(%s)%s", code, name), kLongestLabel));
}

std::vector<VQINDEX_ClassTable*> VQINDEX_ClassInfo::AllTables()
{
    return TablesOf(*this);
}

std::vector<const VQINDEX_ClassTable*> VQINDEX_ClassInfo::AllTables() const
{
    return TablesOf(*this);
}

VQINDEX_ClassTable& VQINDEX_ClassInfo::FindClassTable(const ClassType& type)
{
    return TableAt(*this, type.position);
}

const VQINDEX_ClassTable& VQINDEX_ClassInfo::FindClassTable(const ClassType& type) const
{
    return TableAt(*this, type.position);
}

VQINDEX_ClassTable* VQINDEX_ClassInfo::AddClassTable(std::string_view name)
{
    if (classes.size() >= kMostClasses)
        return nullptr;
    VQINDEX_ClassTable added{.name = std::string(name), .type = {Id(), 1}};
    // Getting the own class back means that the position is free. With 1, 2 and 4 taken the new
    // class gets 3, and classes marked as deleted keep theirs until they are removed.
    while (&FindClassTable(added.type) != &own)
        ++added.type.position;
    // Unlike positions, top-level numbers do not fill gaps: with 1 and 5 in use the new code is
    // 0x06000000.
    std::uint32_t lastNumber = 0;
    for (const VQINDEX_ClassTable& table : classes)
        lastNumber = std::max(lastNumber, table.treeCode >> kTopLevelShift);
    // Past 255 the code becomes 0, which is a class without any below it.
    added.treeCode = (lastNumber + 1) << kTopLevelShift;
    // Growing the vector can move the classes, so pointers and references to them taken earlier
    // must not be used afterwards.
    return &classes.emplace_back(std::move(added));
}

void VQINDEX_ClassInfo::RemoveMarkedTables()
{
    // Later classes move up, which invalidates pointers to them. A class below a marked one stays
    // unless it is marked itself.
    std::erase_if(classes, [](const VQINDEX_ClassTable& table) { return table.deleted; });
}

std::string_view VQINDEX_ClassInfo::GetRemarkText(std::int32_t key) const
{
    // Key 0 stands for no remark and is not searched for. The text returned points into `remarks`
    // and lasts only until that list changes.
    const auto found = key == 0 ? remarks.end() : std::ranges::find(remarks, key, &StockRemark::key);
    return found != remarks.end() ? found->text : std::string_view();
}

std::int32_t VQINDEX_ClassInfo::AddRemark(std::string_view text)
{
    if (remarks.size() >= kMostRemarks)
        return 0;
    // Takes the lowest free key, so with 1 and 3 in use the next is 2. A removed remark's key is
    // thus soon reused, and a member still holding it would show the wrong text.
    std::int32_t key = 1;
    while (std::ranges::count(remarks, key, &StockRemark::key) > 0)
        ++key;
    remarks.push_back({key, std::string(text)});
    return key;
}

void VQINDEX_ClassInfo::RemoveRemark(std::int32_t key)
{
    if (std::erase_if(remarks, [key](const StockRemark& remark) { return remark.key == key; }) > 0)
        ClearStaleRemarkKeys();
}

void VQINDEX_ClassInfo::ClearStaleRemarkKeys()
{
    std::unordered_set<std::int32_t> keys;
    for (const StockRemark& remark : remarks)
        keys.insert(remark.key);
    const auto clear = [&](auto& entries) {
        for (auto& entry : entries) {
            if (!keys.contains(entry.remarkKey))
                entry.remarkKey = 0;
        }
    };
    // Goes through all three member lists whatever the document's kind, and through the own class
    // too.
    for (VQINDEX_ClassTable* table : AllTables()) {
        clear(table->stocks);
        clear(table->datedStocks);
        clear(table->investments);
    }
}

std::span<const ClassKindRow> ClassKindTable()
{
    return kKinds;
}

const ClassKindRow* FindClassKind(std::int32_t kind)
{
    const auto found =
        std::ranges::find(kKinds, IsSampleKind(kind) ? ClassKind::SampleIndex : kind, &ClassKindRow::kind);
    return found != std::end(kKinds) ? found : nullptr;
}

bool IsListKind(std::int32_t kind)
{
    return kind == ClassKind::Investment || kind == ClassKind::SelfSelected || kind == ClassKind::Combination ||
           IsPassingKind(kind);
}

bool IsSampleKind(std::int32_t kind)
{
    return kind == ClassKind::SampleIndex || kind == ClassKind::DatedSamples;
}

bool IsDerivedKind(std::int32_t kind)
{
    return kind == ClassKind::Combination || kind == ClassKind::ClassIndex;
}

bool IsPassingKind(std::int32_t kind)
{
    return kind == ClassKind::Alarm || kind == ClassKind::Filter || kind == ClassKind::Visited;
}

VQINDEX_CombinationSet DefaultCombination()
{
    // Both sources lie in the same built-in document with the same markets and security type; they
    // differ only in the class number, 2 and 5.
    constexpr std::uint32_t kMainland = MarketBit(Market::SZ) | MarketBit(Market::SH);
    const auto builtIn = [&](int number) {
        return ClassType{SystemClassId(1), SystemClassPosition(number), kMainland, kMainland, SecurityType::AShare};
    };
    return {.sourceCount = 2, .sources = {builtIn(2), builtIn(5)}};
}

std::uint64_t TextSortKey(std::string_view text)
{
    std::uint64_t key = 0;
    // Looks at the first eight bytes only and packs up to seven non-blank ones from bit 48 down:
    // "A B" gives 0x0041420000000000. The top byte stays 0. Without the unsigned cast, bytes above
    // 0x7F could be sign-extended and spoil the higher bits.
    for (int shift = 48; const char byte : text.substr(0, 8)) {
        if (byte != ' ' && shift >= 0) {
            key |= std::uint64_t{static_cast<unsigned char>(byte)} << shift;
            shift -= 8;
        }
    }
    return key;
}

std::uint32_t GetMarketKindFromCode(std::string_view market)
{
    // "SHF" must come before "SH".
    constexpr std::pair<std::string_view, int> kFlags[] = {
        {"SZ", Market::SZ}, {"SHF", Market::SHF}, {"CZC", Market::CZC}, {"DCE", Market::DCE}, {"SH", Market::SH},
        {"PT", Market::PT}, {"HK", Market::HK},   {"KF", Market::KF},   {"QH", Market::SP},   {"FE", Market::FE},
        {"HZ", Market::HZ}, {"MI", Market::MI},   {"CF", Market::CF}};
    // The match is case-sensitive and ignores what follows the prefix: "SH600000" gives the SH
    // bit, "sh" gives 0.
    const auto found = std::ranges::find_if(kFlags, [&](const auto& flag) { return market.starts_with(flag.first); });
    return found != std::end(kFlags) ? MarketBit(found->second) : 0;
}

std::string MemberKey(const VQSTOCKCODETABLE_SAVE& stock)
{
    // Only the market is changed to capitals; the code goes in as it is stored.
    return ToUpper(stock.market.view()) + ' ' + stock.code.str();
}

std::string ClassText(std::string_view text)
{
    return GetVFCLanguageString(ClassTextGroup::Words, text);
}

void ShowClassInAnalysisView(ClassType type)
{
    // Makes an analysis view show its quote list.
    constexpr std::uint32_t kShowQuoteList = 32780;
    // The view is switched to its quote list first and given the class after that. Nothing happens
    // when no such view is active.
    if (CVQView* view = GetActiveVQDocumentView("分析图表")) {
        view->OnVQProcessor(kShowQuoteList, -1);
        view->OnVQProcessor(kShowClass, &type);
        ActiveVQView(*view);
    }
}

std::string ShownClassName(const ClassType& type)
{
    return FindClassName(type).value_or(ClassText("未定义"));
}

std::string ClassMenuText(std::string_view text)
{
    return GetVFCLanguageString(ClassTextGroup::Menus, text);
}

}  // namespace tt::quotes
