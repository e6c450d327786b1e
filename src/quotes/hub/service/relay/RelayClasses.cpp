// The classes that a relay knows, for a terminal that builds its trees from them: the engine's built-in groups, or
// the class documents', each group with the classes of the markets asked for.

#include "quotes/feedwire/api/ListMessages.h"
#include "quotes/hub/classes/model/ClassCatalogue.h"
#include "quotes/hub/service/relay/RelaySession.h"

namespace tt::quotes {

using namespace feed;

namespace {

/// The answer stays below this, whole groups at a time.
constexpr std::size_t kClassesRoom = 32704;
/// Built-in groups are numbered from 1; a number that the engine does not use has no group.
constexpr int kMostClassGroups = 18;
/// Entries of the classes that hold a security, leaving room in the answer.
constexpr std::size_t kMostIndexClasses = (32768 - sizeof(IndexClassesHead)) / sizeof(IndexClassEntry) - 10;

struct ClassGroup {
    FixedText<24> name;
    std::vector<SystemClassEntry> entries;
};

bool Wanted(const SystemClassEntry& entry, const SystemClassesRequest& asked)
{
    return (entry.markets & asked.markets) != 0 && entry.level <= asked.deepest;
}

std::vector<ClassGroup> BuiltInGroups(const CVQTradeData& engine, const SystemClassesRequest& asked)
{
    std::vector<ClassGroup> groups;
    for (int number = 1; number <= kMostClassGroups; ++number) {
        const auto group = engine.GetSystemClassGroup(number);
        if (!group)
            continue;
        ClassGroup& written = groups.emplace_back(ClassGroup{group->name, {}});
        for (const VQTradeData_SystemClassTable& table : engine.GetStockSystemClassTable(number)) {
            const SystemClassEntry entry{.name = table.name,
                                         .values = {table.markets, table.kind, table.number, table.code},
                                         .key = static_cast<std::uint32_t>(SystemClassPosition(table.number)),
                                         .markets = table.markets,
                                         .group = static_cast<std::uint32_t>(number)};
            if (Wanted(entry, asked))
                written.entries.push_back(entry);
        }
    }
    return groups;
}

std::vector<ClassGroup> DocumentGroups(const SystemClassesRequest& asked)
{
    const std::shared_ptr<const ClassCatalogue> catalogue = Catalogue();
    std::vector<ClassGroup> groups;
    for (const VQINDEX_ClassInfo* document : catalogue->Documents()) {
        ClassGroup& written = groups.emplace_back(ClassGroup{document->Name(), {}});
        for (const VQINDEX_ClassTable& table : document->classes) {
            const SystemClassEntry entry{.level = static_cast<std::uint8_t>(table.Depth() + 1),
                                         .name = table.name,
                                         .values = {static_cast<std::uint32_t>(table.type.position), table.treeCode,
                                                    static_cast<std::uint32_t>(table.created),
                                                    static_cast<std::uint32_t>(table.changed)},
                                         .key = static_cast<std::uint32_t>(table.type.position),
                                         .markets = table.type.markets,
                                         .group = static_cast<std::uint32_t>(document->kind),
                                         .keptWords = table.keptWords};
            if (!table.deleted && Wanted(entry, asked))
                written.entries.push_back(entry);
        }
    }
    return groups;
}

// A group without a class of the request is left out, and so is one that would not fit.
Bytes WriteClassGroups(std::span<const ClassGroup> groups)
{
    ByteWriter out;
    out.Write(std::uint16_t{0});
    std::uint16_t written = 0;
    for (const ClassGroup& group : groups) {
        const std::size_t length = sizeof(SystemClassGroupHead) + group.entries.size() * sizeof(SystemClassEntry);
        if (group.entries.empty() || out.Size() + length >= kClassesRoom)
            continue;
        out.Write(SystemClassGroupHead{static_cast<std::uint16_t>(group.entries.size()), group.name});
        out.WriteArray(group.entries);
        ++written;
    }
    out.Patch(0, written);
    return out.Take();
}

}  // namespace

// A class is named by its index: a code such as "SH000300" names the market too; a bare one is looked for in the
// two exchanges and then among the block indexes. A class without a listed index is left out.
std::optional<SecurityKey> CVQNetFrameProcessor_HQServer::IndexOf(std::string_view code) const
{
    constexpr std::size_t kMarketLetters = 2;
    if (code.size() > kMarketLetters) {
        const std::string_view market = code.substr(0, kMarketLetters), listed = code.substr(kMarketLetters);
        if (m_engine.FindMarket(market) >= 0 && m_engine.SearchStockCode(listed, market) != kNoPosition)
            return SecurityKey{market, listed};
    }
    for (const int market : {Market::SZ, Market::SH, Market::HZ})
        if (!code.empty() && m_engine.SearchStockCode(code, m_engine.GetExchangeFileFlag(market)) != kNoPosition)
            return SecurityKey{m_engine.GetExchangeFileFlag(market), code};
    return std::nullopt;
}

void CVQNetFrameProcessor_HQServer::AnswerIndexClasses(const Packet& request)
{
    if (request.body.size() < sizeof(IndexClassesRequest))
        return;
    const auto asked = ReadRecord<IndexClassesRequest>(request.body);
    IndexClassesHead head{.market = asked.market, .code = asked.code};
    const StockPosition stock = Find(asked.code.view(), asked.market.view());
    const std::vector<BelongingClass> classes =
        stock == kNoPosition
            ? std::vector<BelongingClass>{}
            : Catalogue()->GetIndexClassTable_BelongTo(std::span(&stock, 1), ListKind::Today, kClassLevels);
    const std::string named = std::string(asked.market.view()) + std::string(asked.code.view());
    std::vector<IndexClassEntry> entries;
    for (const BelongingClass& found : classes) {
        const std::optional<SecurityKey> index = IndexOf(found.code);
        if (index && entries.size() < kMostIndexClasses)
            entries.push_back(
                {.market = index->market.view(), .code = index->code.view(), .type = found.type, .stock = named});
    }
    head.count = static_cast<std::uint32_t>(entries.size());
    Answer(request.head, MakeBody(head, BytesOfAll(entries)));
}

void CVQNetFrameProcessor_HQServer::AnswerSystemClasses(const Packet& request)
{
    if (request.body.size() < sizeof(SystemClassesRequest))
        return;
    const auto asked = ReadRecord<SystemClassesRequest>(request.body);
    const std::vector<ClassGroup> groups = asked.source != 0 ? BuiltInGroups(m_engine, asked) : DocumentGroups(asked);
    Answer(request.head, WriteClassGroups(groups));
}

}  // namespace tt::quotes
