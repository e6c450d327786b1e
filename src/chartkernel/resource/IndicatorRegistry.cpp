/*
 * Keeps one list of indicator entries for each origin, plus the user's own list, whose entries are
 * copies of offered ones. The system list comes from the catalogue, and the others are refilled
 * from the formula store and the server; either rebuild raises the version, by which tables
 * derived from the lists notice that they are stale. The user's list is stored as bare ids and
 * resolved against the offered lists on loading, so those must be filled first, or the saved lines
 * find no match and are dropped.
 */
#include "chartkernel/resource/IndicatorRegistry.h"

#include "chartkernel/api/ServerIndicators.h"
#include "chartkernel/api/TextGroups.h"
#include "formula/api/Catalogue.h"
#include "formula/api/FormulaStore.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/Language.h"

namespace tt::chartkernel {
namespace {

using Key = formula::IndicatorKey;
using List = IndicatorRegistry::List;
using formula::store::Source;

constexpr std::size_t kMostSystemLines = 119;
constexpr int kSystemVersionDate = 20030601;

// Block numbers inside the stored file. Loading and saving must use the same ones, or stored lines
// are not found again.
constexpr int kSecondListBlock = 11, kMyLinesBlock = 12;
constexpr std::size_t kMostSecondLines = 128, kMostMyLines = 256;

// One row for each line class. Several classes can share a list: Formulas serves indicators,
// conditions and coloured K lines, and only the filter tells them apart.
struct ClassRow {
    std::string_view name;
    List list;
    int filter;
    int sourceKind;
};

// Indexed directly by the class number, so the order of the rows must follow the values of
// LineClass. A row left out would still compile and leave an empty name at the end.
constexpr ClassRow kClasses[LineClass::Count] = {
    {"自用指标", List::Mine, ProgramClass::Any, -1},
    {"分析指标(内部)", List::System, ProgramClass::Indicator, -1},
    {"分析指标(公式)", List::Formulas, ProgramClass::Indicator, 0},
    {"条件筛选(公式)", List::Formulas, ProgramClass::Condition, 0},
    {"五彩Ｋ线(公式)", List::Formulas, ProgramClass::ColoredKLine, 0},
    {"分析指标(ruv)", List::Programs, ProgramClass::Indicator, 1},
    {"条件筛选(ruv)", List::ProgramFilters, ProgramClass::Condition, 1},
    {"分析指标(Dll)", List::Modules, ProgramClass::Indicator, 2},
    {"条件筛选(Dll)", List::Modules, ProgramClass::Condition, 2},
    {"五彩Ｋ线(ruv)", List::Programs, ProgramClass::ColoredKLine, 1},
    {"筛选方案", List::FilterSchemes, ProgramClass::Any, 1},
    {"服务器指标", List::Server, ProgramClass::Server, 1},
    {"程序交易", List::Trading, ProgramClass::Trading, 1},
};

// Says how the formulas of one store source become entries, and which list they go to.
struct SourceRow {
    Source source;
    int kind;
    List list;
    int programClass;  // `Any`: as each formula says
};

// No two rows may name the same list, because the refresh clears a row's list before filling it
// and the later row would wipe out the earlier one. Mine, System and Server have no row, as they
// are filled elsewhere.
constexpr SourceRow kSources[] = {
    {Source::Indicator, Key::UserFormula, List::Formulas, ProgramClass::Any},
    {Source::EasyProgram, Key::UserFormula, List::Programs, ProgramClass::Any},
    {Source::ExternalModule, Key::UserFormula, List::Modules, ProgramClass::Condition},
    {Source::Condition, Key::FormulaCondition, List::ProgramFilters, ProgramClass::Condition},
    {Source::FilterScheme, Key::ConditionGroup, List::FilterSchemes, ProgramClass::Condition},
    {Source::ProgramTrading, EntryKind::ProgramTrading, List::Trading, ProgramClass::Trading},
};

// A category without a name falls back to the first one. The cast to an unsigned type turns a
// negative value into a huge index, so one comparison covers both ends.
std::string GroupName(formula::Category category)
{
    constexpr std::string_view names[] = {"其他",     "主图指标", "主图叠加", "强弱指标", "动量指标", "能量指标",
                                          "离散指标", "基本数据", "对比指标", "澄岚指标", "横向指标", "五彩K线指示"};
    const auto index = static_cast<std::size_t>(category);
    return GetVFCLanguageString(TextGroup::SystemIndicators, names[index < std::size(names) ? index : 0]);
}

// A row with a fixed class overrides the record's own. With `Any` the record decides, and a
// negative class is raised to 0. Entries of the Formulas list are grouped by category, the others
// by the group in their record.
VQEZPROGRAM_LIST FillProgramLineEntry(const SourceRow& row, const formula::store::ProgramRecord& record)
{
    return {.kind = row.kind,
            .guid = record.id,
            .flags = record.flags,
            .programClass = row.programClass == ProgramClass::Any ? std::max(record.programClass, 0) : row.programClass,
            .source = static_cast<int>(record.source),
            .shortName = record.shortName,
            .name = record.displayName,
            .author = record.sourceText,
            .category = record.category,
            .group = row.list == List::Formulas ? record.category : record.group,
            .versionDate = record.versionDate};
}

/// An indicator of the server, or the heading of those that follow.
struct ServerRecord {
    FixedText<38> name;
    std::uint8_t isIndicator;
    std::uint8_t reserved;
    std::uint8_t flags;
    std::uint8_t reserved2[7];
    GUID guid;
    std::uint8_t reserved3[4];
    std::int8_t source;
    std::uint8_t reserved4[47];
    FixedText<16> group;
    FixedText<16> author;
    std::uint8_t reserved5[6884];
};
// The records are read in place as an array, so size and offsets must match the layout in which
// they arrive. The guid, for instance, follows 38 + 1 + 1 + 1 + 7 = 48 bytes. A field that changes
// its size must be balanced in the reserved bytes after it.
static_assert(sizeof(ServerRecord) == 7032 && offsetof(ServerRecord, guid) == 48 &&
              offsetof(ServerRecord, group) == 116);

IndicatorRegistry::Entries ServerEntries()
{
    constexpr TypedCommand<const ServerRecord*(int* count)> listIndicators{server::kResourceName, 0x10002000};
    int count = 0;
    const ServerRecord* records = listIndicators(&count);

    IndicatorRegistry::Entries entries;
    // Views the text inside the record array, not a copy. That works because the loop takes
    // records by reference; a copied record would leave the view dangling.
    std::string_view heading;
    // A null result or a negative count becomes an empty span, so the server then simply offers
    // nothing.
    for (const ServerRecord& record : std::span(records, records ? std::max(count, 0) : 0)) {
        if (!record.isIndicator) {
            heading = record.name;
            continue;
        }
        // The record's own group wins over the last heading. An indicator before the first
        // heading, with no group of its own, gets an empty one.
        const std::string_view group = record.group.empty() ? heading : record.group.view();
        entries.push_back({.kind = Key::Server,
                           .guid = record.guid,
                           .flags = record.flags,
                           .programClass = ProgramClass::Server,
                           .source = record.source,
                           .shortName = record.name,
                           .name = record.name,
                           .author = record.author,
                           .category = group,
                           .group = group});
    }
    return entries;
}

}  // namespace

void IndicatorRegistry::BuildSystemLineList()
{
    Entries& entries = m_lists[System];
    entries.clear();
    for (const formula::analysis_LineProperty& definition : formula::SystemIndicators()) {
        // The first key below KLine ends the list instead of being skipped, so what follows it in
        // the catalogue is not listed. The size test stops after 119 entries.
        if (definition.key < Key::KLine || entries.size() == kMostSystemLines)
            break;
        entries.push_back({.kind = definition.key,
                           .shortName = definition.name,
                           .name = definition.title,
                           .author = GetVFCLanguageString(TextGroup::SystemIndicators, "系统"),
                           .category = GetVFCLanguageString(TextGroup::SystemIndicators, "系统指标"),
                           .group = GroupName(definition.category),
                           .hotKey = definition.pinyin,
                           .versionDate = kSystemVersionDate});
    }
    ++m_version;
}

// The user's own list is left alone here: its entries are copies, so clearing the source lists
// does not touch them.
void IndicatorRegistry::RefreshProgramLineLists()
{
    for (const SourceRow& row : kSources) {
        m_lists[row.list].clear();
        for (const auto& record : formula::store::ListFormulas(row.source))
            m_lists[row.list].push_back(FillProgramLineEntry(row, record));
    }
    m_lists[Server] = ServerEntries();
    ++m_version;
}

void IndicatorRegistry::LoadMyLines(std::string_view fileName)
{
    std::vector<SavedLine> saved;
    m_secondList.clear();
    CVQDataChannelCtrl file(fileName);
    file.RegisterSaveDataAddress(kSecondListBlock, m_secondList, kMostSecondLines);
    file.RegisterSaveDataAddress(kMyLinesBlock, saved, kMostMyLines);
    // One read fills both registered vectors, so they must be registered before it and still exist
    // when it runs.
    file.ReadRegistSaveData();

    m_lists[Mine].clear();
    // Going through AddMyLine drops ids that are no longer offered as well as repeats of the same
    // indicator and tag. Names and groups come from the offered entry, not from the file.
    for (const SavedLine& line : saved)
        AddMyLine({line.kind, line.guid, line.type}, line.tag);
}

void IndicatorRegistry::SaveMyLines(std::string_view fileName) const
{
    std::vector<SavedLine> second = m_secondList;
    std::vector<SavedLine> mine;
    // Only the identity and the tag are written; the rest is looked up again on loading.
    for (const VQEZPROGRAM_LIST& entry : m_lists[Mine])
        mine.push_back({.kind = entry.kind, .guid = entry.guid, .type = entry.type, .tag = entry.tag});

    CVQDataChannelCtrl file(fileName);
    file.RegisterSaveDataAddress(kSecondListBlock, second);
    file.RegisterSaveDataAddress(kMyLinesBlock, mine);
    file.SaveRegistSaveData();
}

// Hands out the whole list together with the filter and does not apply the filter itself. A class
// number out of range gives an empty result.
LineClassList IndicatorRegistry::GetLineClassList(int lineClass) const
{
    if (lineClass < 0 || lineClass >= LineClass::Count)
        return {};
    const ClassRow& row = kClasses[lineClass];
    return {GetVFCLanguageString(TextGroup::Words, row.name), m_lists[row.list], row.filter, row.sourceKind};
}

bool IndicatorRegistry::AddMyLine(const VQPRICE_KCHARTLINEID& id, std::uint8_t tag)
{
    // Points into one of the offered lists, never into Mine, so the emplace_back below cannot
    // invalidate it.
    const VQEZPROGRAM_LIST* offered = FindOffered(id);
    if (!offered || FindMine(id, tag) != m_lists[Mine].end())
        return false;
    VQEZPROGRAM_LIST& entry = m_lists[Mine].emplace_back(*offered);
    // Taken from the id, because a system indicator is matched without regard to its type and the
    // offered entry may carry another.
    entry.type = id.type;
    entry.tag = tag;
    return true;
}

bool IndicatorRegistry::RemoveMyLine(const VQPRICE_KCHARTLINEID& id, std::uint8_t tag)
{
    // The same indicator can be present under several tags; only the one with this tag goes.
    const auto found = FindMine(id, tag);
    if (found == m_lists[Mine].end())
        return false;
    m_lists[Mine].erase(found);
    return true;
}

// The result points into a list and is valid only until that list is refilled.
const VQEZPROGRAM_LIST* IndicatorRegistry::FindOffered(const VQPRICE_KCHARTLINEID& id) const
{
    // Relies on the order of the List enum: Mine comes before this range and Trading after it, so
    // neither is searched. On equal ids the earlier list wins.
    for (int list = System; list <= Server; ++list) {
        for (const VQEZPROGRAM_LIST& entry : m_lists[list])
            if (entry.kind == id.kind && entry.guid == id.guid && (list == System || entry.type == id.type))
                return &entry;
    }
    return nullptr;
}

IndicatorRegistry::Entries::iterator IndicatorRegistry::FindMine(const VQPRICE_KCHARTLINEID& id, std::uint8_t tag)
{
    return std::ranges::find_if(
        m_lists[Mine], [&](const VQEZPROGRAM_LIST& entry) { return entry.Id().SameIndicator(id) && entry.tag == tag; });
}

}  // namespace tt::chartkernel
