// Questions about the classes. They read only the catalogue, so any thread may ask. Before the first screen has been
// drawn, a class that the window thread asks for has its members looked up first: the user's own for any question,
// a delivered one when its members are to be shown.

#include "quotes/hub/classes/ClassResource.h"
#include "quotes/hub/classes/commands/ClassCommands.h"
#include "quotes/hub/classes/model/CodeTables.h"

#include "base/Chinese.h"
#include "base/Format.h"

#include <unordered_set>

namespace tt::quotes {
namespace {

using RecordTable = VQTradeData_RecordTable;

/// Element `number` of a vector, or null.
template <class T>
const T* At(const std::vector<T>& items, int number)
{
    // The index is compared as a signed number, so a negative one such as -1 gives null instead of
    // turning into a huge unsigned index. With three items, 0 to 2 give an element and 3 gives
    // null.
    return number >= 0 && number < std::ssize(items) ? &items[number] : nullptr;
}

// Takes a null table, so that the callers can pass on a failed search and get an empty answer. The
// catalogue must be the one that holds the table, since the menu id is asked from it.
std::optional<NamedClass> Named(const ClassCatalogue& catalogue, const VQINDEX_ClassTable* table)
{
    return table ? std::optional(NamedClass{table->type, table->name, catalogue.MenuId(*table)}) : std::nullopt;
}

std::optional<std::string> ClassName(const ClassType& type)
{
    // The shared pointer stays in a local because the table found below points into the catalogue
    // it keeps alive. The other questions here do the same.
    const auto catalogue = Catalogue();
    const VQINDEX_ClassTable* table = catalogue->FindClassDocumentTable(type);
    return table ? std::optional(table->name) : std::nullopt;
}

/// Class `number` of a document by its place; -1 is the document itself.
std::optional<NamedClass> ClassByNumbers(int document, int number)
{
    const auto catalogue = Catalogue();
    const auto* info = At(catalogue->Documents(), document);
    // Only -1 stands for the document; a lower number such as -2 goes to At, which gives null, and
    // so an empty answer.
    return info ? Named(*catalogue, number == -1 ? &(*info)->own : At((*info)->classes, number)) : std::nullopt;
}

std::optional<NamedClass> ClassOfKind(int kind, int number)
{
    const auto catalogue = Catalogue();
    const auto documents = catalogue->DocumentsOf(kind);
    // Only the first document of the kind is searched. A kind without documents is treated like a
    // number out of range.
    const VQINDEX_ClassTable* table = documents.empty() ? nullptr : At(documents.front()->classes, number);
    auto named = Named(*catalogue, table);
    // A value in `named` means that the table was found, so the table and the first document can
    // be read here. Outside the regions, a class without the InMenu flag in a document that is not
    // a system one is answered with position 0; only the answer changes, not the catalogue.
    if (named && kind != ClassKind::Region && !(table->flags & ClassFlag::InMenu) && !documents.front()->system)
        named->type.position = 0;
    return named;
}

std::optional<NamedClass> SelfSelectedList(int number)
{
    const auto catalogue = Catalogue();
    const auto lists = catalogue->DocumentsOf(ClassKind::SelfSelected);
    // At serves only as the range check, as the answer needs the list's own table and not the
    // list.
    return At(lists, number) ? Named(*catalogue, &lists[number]->own) : std::nullopt;
}

std::optional<NamedClass> MenuClass(const ClassType& type, int number)
{
    const auto catalogue = Catalogue();
    if (const VQINDEX_ClassInfo* info = catalogue->FindClassDocumentInfo(type.id)) {
        for (const VQINDEX_ClassTable& table : info->classes) {
            // The order of the tests matters: `number` goes down only for a class of depth 0 that
            // has a menu id. For number 1 the first such class lowers it to 0 and the second one
            // is returned; classes in between that fail a test are not counted.
            if (table.Depth() == 0 && catalogue->MenuId(table) != 0 && number-- == 0)
                return Named(*catalogue, &table);
        }
    }
    return std::nullopt;
}

/// The name of a kind of lists counts those lists; any other name counts the classes of that document.
std::optional<ClassTableText> ClassByDocumentName(std::string_view name, int number)
{
    const auto catalogue = Catalogue();
    const auto text = [](const VQINDEX_ClassTable& table) {
        return ClassTableText{table.type, table.level, table.name};
    };
    // The kinds are compared before the documents, so a document that bears the name of one of
    // these three kinds can't be reached by that name.
    for (const std::int32_t kind : {ClassKind::Combination, ClassKind::SelfSelected, ClassKind::Investment}) {
        if (FindClassKind(kind)->name == name) {
            const auto lists = catalogue->DocumentsOf(kind);
            // A number out of range ends the search here and does not go on to the documents. That
            // includes -1, which has a meaning only for the documents below.
            return At(lists, number) ? std::optional(text(lists[number]->own)) : std::nullopt;
        }
    }
    for (const VQINDEX_ClassInfo* info : catalogue->Documents()) {
        // If a document of the right name has no class of this number, the search goes on, so a
        // later document of the same name can still answer.
        const VQINDEX_ClassTable* table = number == -1 ? &info->own : At(info->classes, number);
        if (table && info->Name() == name)
            return text(*table);
    }
    return std::nullopt;
}

int CopyClassCodes(const ClassType& type, RecordTable& copy)
{
    constexpr int kUnknown = 0, kSameMarkets = 1, kOtherMarkets = 2;
    // Done before the catalogue is fetched, so that the catalogue read below is no older than this
    // lookup.
    Classes().LookUpShownMembersNow(type.id);
    const auto catalogue = Catalogue();
    const VQINDEX_ClassTable* table = catalogue->FindClassDocumentTable(type);
    // A list that showed a class which has gone must not go on showing its members.
    if (!table && !type.id.IsNull() && (copy.documentKind != kOwnTableKind || copy.classType.id != type.id))
        copy = {};
    // Until the members of a built-in class have been looked up, a list keeps what it has, and takes the class up when
    // they come.
    if (!table || table->members == NoMembers())
        return kUnknown;
    // Markets of 0 in the table agree with whatever was asked; otherwise the two values must be
    // equal. The members are copied in both cases and only the answer differs: 0 against 2 gives
    // kSameMarkets, 1 against 2 gives kOtherMarkets. The comparison comes before the copy is
    // overwritten, so it holds even if `type` refers into `copy`.
    const bool same = table->type.markets == 0 || table->type.markets == type.markets;
    copy = *table->members;
    return same ? kSameMarkets : kOtherMarkets;
}

std::optional<RecordTable> GetClassStockCodeTable_Name(std::string_view name, std::string_view code)
{
    const auto catalogue = Catalogue();
    // The first match in catalogue order wins. Within a document its own name is tried before its
    // classes, but the classes of an earlier document come before the name of a later one.
    for (const VQINDEX_ClassInfo* info : catalogue->Documents()) {
        if (info->Name() == name)
            return *info->own.members;
        for (const VQINDEX_ClassTable& table : info->classes) {
            // Either the name or the code is enough for a match. An empty one is left out of the
            // comparison, or it would match the first class whose name or code is empty.
            if ((name.empty() || table.name != name) && (code.empty() || table.code != code))
                continue;
            // A copy is needed because the members of the day may be added to it, while the
            // catalogue is shared and must stay as it is.
            RecordTable members = *table.members;
            // For such a class the positions that GetClassCodeTable gives are appended to the
            // PastDay list, behind the ones already stored there.
            if (table.flags & ClassFlag::ChangesDuringDay) {
                for (const VQStockCode_Table& member : GetClassCodeTable(table.type))
                    members.members[ListKind::PastDay].push_back(member.position);
            }
            return members;
        }
    }
    return std::nullopt;
}

bool IsMember(std::string_view code, std::string_view market, const ClassType& type, int row)
{
    const auto catalogue = Catalogue();
    // A type whose position is kNothing is answered with false without a search.
    const VQINDEX_ClassTable* table =
        type.position == ClassType::kNothing ? nullptr : catalogue->FindClassDocumentTable(type);
    // The same `row` is used to locate the security and to search the members, so that the
    // position is compared with the list it belongs to. The security is located only once the
    // class has been found.
    return table && FindMember(*table->members, LocateStock(code, market, row), row);
}

std::vector<BelongingClass> BelongingClasses(std::span<const SecurityKey> securities)
{
    std::vector<StockPosition> positions;
    for (const SecurityKey& security : securities)
        positions.push_back(LocateStock(security.code, security.market, ListKind::PastDay));
    // The positions were located for PastDay, so the same list must be named here; a position of
    // one list says nothing about another.
    return Catalogue()->GetIndexClassTable_BelongTo(positions, ListKind::PastDay, static_cast<int>(kClassLevels));
}

std::optional<RecordTable> FindClassTypeFormIndexCode(std::string_view code, const ClassType& type)
{
    const auto catalogue = Catalogue();
    // The samples are copied so that their class can be set: to the type in the catalogue if the
    // source is found there, else to the source as the entry names it.
    const auto samplesOf = [&](const IndexEntry& entry) {
        RecordTable samples = *entry.samples;
        const VQINDEX_ClassTable* source = catalogue->FindClassDocumentTable(entry.source);
        samples.classType = source ? source->type : entry.source;
        return samples;
    };
    for (const VQINDEX_ClassInfo* info : catalogue->Documents()) {
        const bool classesAreIndexes = info->kind == ClassKind::ClassIndex || IsSampleKind(info->kind);
        for (const VQINDEX_ClassTable* table : info->AllTables()) {
            // The document's own table is left out, as in these documents only the classes stand
            // for indexes. An empty code matches none of them.
            if (classesAreIndexes && table != &info->own && !code.empty() && table->code == code)
                return *table->members;
            for (const IndexEntry& entry : table->indexes) {
                // The condition picks one comparison, not both. In a system document a code that
                // is not empty decides alone; with an empty code, or in a document that is not a
                // system one, the source class is compared with `type` and the code is ignored.
                if (info->system && !code.empty() ? entry.code == code : IsSameClass(entry.source, type))
                    return samplesOf(entry);
            }
        }
    }
    return std::nullopt;
}

/// An own index is known by the class of its samples, so a block analysis index takes the place of that class's.
std::vector<RecordTable> IndexDefinitions(int market)
{
    const auto catalogue = Catalogue();
    std::vector<RecordTable> definitions;
    std::set<std::pair<GUID, std::int32_t>> classes;
    const auto add = [&](const RecordTable& index) {
        if (classes.emplace(index.classType.id, index.classType.position).second)
            definitions.push_back(index);
    };
    // These go in first, and `add` keeps the first index of each pair of id and position. If a
    // user class below has the same pair, it is dropped.
    for (const IndexEntry* entry : catalogue->CalculatedIndexes(market == Market::HZ)) {
        // An index without looked up samples is skipped before it can take a pair, so it doesn't
        // keep out a later one.
        if (entry->samples != NoMembers())
            add(*entry->samples);
    }
    if (market == Market::MI) {
        for (const VQINDEX_ClassTable* table : catalogue->UserIndexClasses())
            add(*table->members);
    }
    return definitions;
}

std::vector<StockPosition> GetMyIndexStocksRecord()
{
    std::vector<StockPosition> stocks;
    if (!(Classes().Settings().dynIndexFlags & ClassSettings::CalculateLive))
        return stocks;
    const auto catalogue = Catalogue();
    std::unordered_set<StockPosition> seen;
    for (const IndexEntry* entry : catalogue->CalculatedIndexes(false)) {
        for (const StockPosition position : entry->samples->members[ListKind::Today]) {
            const int market = MarketOf(position);
            // The market is tested before the position is entered in `seen`. The set only removes
            // repeats, while the vector keeps the order of first appearance: positions 5, 7, 5
            // give 5, 7.
            if (market != Market::HZ && market != Market::MI && market != Market::SP && seen.insert(position).second)
                stocks.push_back(position);
        }
    }
    return stocks;
}

std::optional<ClassType> ClassOfOwnIndex(std::string_view code, std::string_view market)
{
    // A UUID has dashes of its own, so the last dash is the one that parts it from the position: a
    // code of a UUID followed by "-3" gives that id and position 3.
    const std::size_t dash = code.rfind('-');
    if (const auto id = dash == std::string_view::npos ? std::nullopt : UuidFromString(code.substr(0, dash)))
        return ClassType{*id, static_cast<std::int32_t>(ToInt64(code.substr(dash + 1)))};
    // Reached when there is no dash or the part before it is no UUID; the code is then searched
    // like that of an ordinary security.
    const auto record = SearchCode(code, market);
    return record ? std::optional(ClassType{record->classId, record->classPosition}) : std::nullopt;
}

bool GetVQIndex_StockHQ(std::string_view code, std::string_view market, stock_hq& quote)
{
    const auto type = ClassOfOwnIndex(code, market);
    if (!type)
        return false;
    // A code that leads to no class leaves the caller's quote untouched, but from here on it is
    // cleared, even if the class is then not found and the answer is false.
    quote = {};
    const auto catalogue = Catalogue();
    const VQINDEX_ClassTable* table = catalogue->FindClassDocumentTable(*type);
    if (!table)
        return false;
    quote.code = table->code;
    quote.name = table->name;
    quote.market = "MI";
    quote.classId = type->id;
    quote.classPosition = type->position;
    return true;
}

std::vector<ClassKeyTip> KeyTips()
{
    constexpr std::size_t kLongestKeySource = 22;
    const auto catalogue = Catalogue();
    std::vector<ClassKeyTip> tips;
    for (const VQINDEX_ClassTable* table : catalogue->UserIndexClasses()) {
        // The limit applies only to the text that the key is made from, and the ending is added
        // before the cut, so a long name can lose it there. The text shown keeps the full name.
        tips.push_back({"." + CreatePyCode(CutText(table->name + "指数", kLongestKeySource)),
                        Format("%s指数 [自定义指数]", table->name), table->type});
    }
    return tips;
}

}  // namespace

void AddLookupCommands(CommandTable& commands)
{
    // GetClassTable turns negative numbers away itself, because ClassByNumbers would answer -1
    // with the document, which is what GetClassInfo asks for.
    commands.insert({
        FindClassName.Serve(ClassName),
        GetClassInfo.Serve([](int document) { return ClassByNumbers(document, -1); }),
        GetClassTable.Serve(
            [](int document, int number) { return number < 0 ? std::nullopt : ClassByNumbers(document, number); }),
        GetClassTable_ABC.Serve(ClassOfKind),
        GetSelfTable_ABC.Serve(SelfSelectedList),
        FindClassByMenu.Serve(MenuClass),
        GetClassTableText.Serve(ClassByDocumentName),
        GetClassCodes.Serve(CopyClassCodes),
        GetClassCodesByName.Serve(GetClassStockCodeTable_Name),
        GetClassKeys.Serve([](const ClassType& type) { return ListMembers(type, ListKind::Today); }),
        IsClassTypeMember.Serve(IsMember),
        GetBelongingClasses.Serve(BelongingClasses),
        FindTypeOfIndex.Serve(FindClassTypeFormIndexCode),
        GetIndexClasses.Serve(IndexDefinitions),
        GetCustomIndexStocks.Serve(GetMyIndexStocksRecord),
        GetIndexQuote.Serve(GetVQIndex_StockHQ),
        GetKeyTipTable.Serve(KeyTips),
        GetClassFiles.Serve([] { return Catalogue()->Files(); }),
        GetMenuGeneration.Serve([] { return Catalogue()->MenuGeneration(); }),
    });
}

}  // namespace tt::quotes
