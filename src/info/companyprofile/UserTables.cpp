/*
 * Keeps the user's own report tables usable: cleans the stored list, finds numbers for new tables,
 * merges them with the stock sections and edits one in a dialog. A table's number alone tells its
 * kind, history or cross-section, and so decides which section kind it becomes. `Sanitized` has to
 * run on stored tables before the rest, because the other functions use their column counts and
 * numbers unchecked.
 */
#include "info/companyprofile/UserTables.h"

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/Form.h"
#include "frameworkapi/controls/SelectCtrl.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/CompanyData.h"

#include <algorithm>
#include <set>

namespace tt::profile {

namespace {

// Both ends belong to each range, and 600 to 609 belong to neither.
constexpr int kFirstHistory = 509, kLastHistory = 599, kFirstCross = 610, kLastCross = 699;
constexpr int kLongestName = 36;
constexpr int kCodeItem = 11, kNameItem = 12;

/// A column that the dialog offers or has chosen.
struct FieldChoice {
    // The id alone decides equality, so a stored column, which the dialog builds with an empty
    // group, equals the same item offered from a named group.
    int id = 0;
    std::string name;
    std::string group;
    bool operator==(const FieldChoice& other) const { return id == other.id; }
};

/// A group of items for the dialog's list.
struct FieldGroup {
    std::string name;
    int library = 0;
    // The position in the library's grade list, which `FieldsOf` compares with each field's grade.
    int grade = 0;
};

std::vector<FieldGroup> GroupsOf(bool history)
{
    std::vector<FieldGroup> groups;
    const auto libraries =
        history ? std::vector<int>{BaseLibrary::Report} : std::vector<int>{BaseLibrary::Quote, BaseLibrary::Summary};
    for (const int library : libraries) {
        const std::vector<BaseDataGradeDefine> grades = quotes::GetBaseGradeDefines(library);
        // Unnamed grades are skipped without renumbering the rest: of the names "A", "" and "B",
        // the groups get grades 0 and 2.
        for (int grade = 0; grade < std::ssize(grades); ++grade)
            if (!grades[grade].name.empty())
                groups.push_back({grades[grade].name.str(), library, grade});
    }
    return groups;
}

std::vector<FieldChoice> FieldsOf(const FieldGroup& group)
{
    std::vector<FieldChoice> fields;
    for (const BaseDataFieldDefine& field : quotes::GetBaseFieldDefines(group.library))
        if (field.grade == group.grade && !field.name.empty())
            fields.push_back({field.id, field.name.str(), group.name});
    return fields;
}

std::string NameOf(int id)
{
    // The first library that defines the id gives the name. An id found in none is shown as its
    // number, so the column stays visible in the dialog and is kept on saving.
    for (const int library : {BaseLibrary::Quote, BaseLibrary::Summary, BaseLibrary::Report})
        for (const BaseDataFieldDefine& field : quotes::GetBaseFieldDefines(library))
            if (field.id == id)
                return field.name.str();
    return std::to_string(id);
}

}  // namespace

bool IsUserTable(int number)
{
    return (number >= kFirstHistory && number <= kLastHistory) || (number >= kFirstCross && number <= kLastCross);
}

std::vector<StoredTable> Sanitized(std::vector<StoredTable> tables)
{
    // The cut comes first, so entries past the limit are dropped even when some before them are
    // rejected below.
    if (tables.size() > kMostUserTables)
        tables.resize(kMostUserTables);
    std::set<int> seen;
    // Of tables with the same number the first one stays, as later inserts into `seen` fail.
    std::erase_if(tables,
                  [&](const StoredTable& table) { return !IsUserTable(table.id) || !seen.insert(+table.id).second; });
    for (StoredTable& table : tables) {
        // A negative count must not get through: `WithUserTables` casts it to `std::size_t`, where
        // -1 would become an enormous span. The unary plus hands `clamp` a temporary value instead
        // of a reference to the field.
        table.columnCount = std::clamp<std::int32_t>(+table.columnCount, 0, StoredTable::kMostColumns);
        table.lockedColumns = std::clamp<std::int32_t>(+table.lockedColumns, 0, kMostLockedColumns);
    }
    return tables;
}

int FirstFreeId(const std::vector<StoredTable>& tables, bool history)
{
    // The lowest number that neither a built-in section nor a stored table uses is taken, so the
    // number of a deleted table can come back. 0 means that the range is full, and is no user
    // table's number.
    const auto [first, last] = history ? std::pair{kFirstHistory, kLastHistory} : std::pair{kFirstCross, kLastCross};
    for (int id = first; id <= last; ++id)
        if (!FindSection(id) && std::ranges::find(tables, id, &StoredTable::id) == tables.end())
            return id;
    return 0;
}

std::vector<Section> WithUserTables(const std::vector<StoredTable>& tables,
                                    const std::vector<info::InfoDefRecord>& infoClasses)
{
    constexpr int kFirstInfoItem = 201, kLastPlace = 79;
    const auto isClass = [](const info::InfoDefRecord& info) {
        return info.kindClass == info::InfoDefRecord::kCategory && info.InUse();
    };
    std::vector<Section> sections(StockSections().begin(), StockSections().end());
    // Built-in sections 201 to 299 give way only when at least one class is in use; otherwise they
    // stay, so the tree is not left without them.
    if (std::ranges::any_of(infoClasses, isClass)) {
        std::erase_if(sections, [](const Section& section) { return section.number > 200 && section.number < 300; });
        for (const info::InfoDefRecord& info : infoClasses)
            if (isClass(info))
                sections.push_back({info.caption.view(), kFirstInfoItem + std::min<int>(info.order, kLastPlace), 1,
                                    SectionKind::Text});
    }
    // The span points into `table.items` and copies nothing, so `tables` must outlive the returned
    // sections and stay unchanged while they are used. Comparing with `kFirstCross` is enough to
    // tell the kind, since valid numbers lie in the two ranges: 599 is history, 610 cross-section.
    for (const StoredTable& table : tables)
        sections.push_back({table.name.view(), table.id, 1,
                            table.id < kFirstCross ? SectionKind::History : SectionKind::CrossSection,
                            std::span<const int>(table.items.data(), static_cast<std::size_t>(table.columnCount)),
                            table.lockedColumns});
    // A stable sort leaves sections with equal numbers, such as several at 280, in the order in
    // which they were added.
    std::ranges::stable_sort(sections, {}, &Section::number);
    return sections;
}

bool EditTableDialog(CWnd* owner, StoredTable& table, bool history, std::string_view caption)
{
    // The name and the locked columns are edited as copies, and `table` is written only after OK.
    // Its number is never changed here.
    std::string name(table.name.view());
    int locked = table.lockedColumns;
    const std::vector<FieldGroup> groups = GroupsOf(history);
    CVQSelectList groupList;
    CVQSelectCtrl<FieldChoice> columns;
    CVQDialog dialog(std::string(caption), [&](Form& form) {
        form.Row("报表名称:").Edit(&name, kLongestName);
        form.Row("栏目最大为32个，固定栏目:").Combo({"0", "1", "2", "3", "4", "5"}, &locked);
        form.Row().Window(groupList, {140, 320}).Width(140).Window(columns, {560, 320});
        if (!history)
            form.Row().Note("以'%n'开始的表名取分类定义名 n=0,1,2...9");
        groupList.SetHeadDef<FieldGroup>({{"分类", 120, &FieldGroup::name}});
        // The list shows `groups` in the same order, so the line passed to `onSelect` is an index
        // into it. Choosing a group replaces the columns on offer, not those already chosen.
        groupList.SetListDataPointer(groups);
        groupList.onSelect = [&](int line) {
            if (line >= 0 && line < std::ssize(groups))
                columns.SetSourceData(FieldsOf(groups[line]));
        };
        columns.SetHeadDef(
            {{"ID", 40, &FieldChoice::id}, {"名称", 120, &FieldChoice::name}, {"分类", 80, &FieldChoice::group}});
        std::vector<FieldChoice> chosen;
        for (int n = 0; n < table.columnCount; ++n)
            chosen.push_back({table.items[n], NameOf(table.items[n]), {}});
        // A new cross-section table names its securities first.
        if (chosen.empty() && !history)
            for (const int id : {kCodeItem, kNameItem})
                chosen.push_back({id, NameOf(id), {}});
        columns.SetDestineData(std::move(chosen));
        if (!groups.empty()) {
            groupList.SetCursorLine(0, false);
            // Fills the offered columns for the first group directly, without counting on
            // `onSelect` for the initial line.
            columns.SetSourceData(FieldsOf(groups.front()));
        }
    });
    dialog.onValidate = [&] {
        if (name.empty() || columns.GetDestineData().empty()) {
            VQMessageBox(&dialog, "请输入报表名称并选择栏目。", "提示");
            return false;
        }
        return true;
    };
    if (dialog.DoModal(owner) != IDOK)
        return false;
    const std::vector<FieldChoice> chosen = columns.GetDestineData();
    table.name = name;
    table.lockedColumns = std::clamp(locked, 0, kMostLockedColumns);
    // Columns chosen beyond the limit are dropped from the end. Items past the new count keep
    // their old ids, which are not read because `columnCount` bounds each loop and span here.
    table.columnCount = static_cast<std::int32_t>(std::min(chosen.size(), StoredTable::kMostColumns));
    for (int n = 0; n < table.columnCount; ++n)
        table.items[n] = chosen[n].id;
    return true;
}

}  // namespace tt::profile
