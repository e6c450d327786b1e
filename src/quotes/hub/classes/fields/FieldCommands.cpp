// The columns of quote lists that show a security's class or its remark.

#include "base/Format.h"
#include "frameworkapi/framework/SortIndex.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/classes/ClassResource.h"
#include "quotes/hub/classes/commands/ClassCommands.h"

namespace tt::quotes {
namespace {

/// Columns by their numbers.
using Columns = std::map<int, ClassFieldDefine>;

// A number outside the levels gives 0, so the result can always serve as an index below
// `kClassLevels`.
int LevelOf(int field)
{
    const int level = field - kClassFieldBase;
    return level > 0 && level < static_cast<int>(kClassLevels) ? level : 0;
}

std::string RemarkCaption(const VQINDEX_ClassInfo& info)
{
    return Format("[%s]", info.Name());
}

// Columns are numbered in blocks of `kClassLevels`, one block per document that offers a field.
// Level 1 of the second such document has the number `kClassLevels` + 1, but its field is
// `kClassFieldBase` + 1: the field tells only the level, and the id tells the document.
Columns ClassColumns()
{
    const auto catalogue = Catalogue();
    Columns columns;
    for (int first = 0; const VQINDEX_ClassInfo* info : catalogue->Documents()) {
        // A document that offers nothing takes up no block. Documents whose block would begin at
        // the remark fields or beyond are left out.
        if (std::ranges::none_of(info->fields, &ClassField::IsOffered) || kClassFieldBase + first >= kRemarkFieldBase)
            continue;
        for (int level = 0; level < std::ssize(info->fields); ++level) {
            // Levels that aren't offered leave gaps in the numbering; the others keep their place
            // within the block.
            if (info->fields[level].IsOffered())
                columns[first + level] = {kClassFieldBase + level, info->Id(), info->fields[level].name};
        }
        first += kClassLevels;
    }
    return columns;
}

Columns RemarkColumns()
{
    const auto catalogue = Catalogue();
    Columns columns;
    for (const VQINDEX_ClassInfo* info : catalogue->Documents()) {
        // Remark columns are numbered without gaps, since only documents with remarks count. Here
        // the field number itself differs from document to document, and those past
        // `kRemarkFieldEnd` get no column.
        if (const int number = static_cast<int>(columns.size());
            !info->remarks.empty() && kRemarkFieldBase + number < kRemarkFieldEnd)
            columns[number] = {kRemarkFieldBase + number, info->Id(), RemarkCaption(*info)};
    }
    return columns;
}

void FillMenu(CMenu& menu, const Columns& columns, int firstId, std::string_view noneText)
{
    menu.items.clear();
    // The command id is `firstId` plus the column's number, the same number that `ColumnAt` looks
    // up.
    for (const auto& [number, column] : columns)
        menu.Add(firstId + number, column.name);
    // An empty menu gets one disabled line saying so.
    if (columns.empty())
        menu.Add(firstId, ClassMenuText(noneText)).Enable(false);
}

std::optional<ClassFieldDefine> ColumnAt(const Columns& columns, int number)
{
    const auto found = columns.find(number);
    return found != columns.end() ? std::optional(found->second) : std::nullopt;
}

/// What `read` gives for the document with that id; nothing when there is none.
template <class Read>
auto FromDocument(const GUID& id, Read read) -> std::invoke_result_t<Read, const VQINDEX_ClassInfo&>
{
    // The first screen shows the columns of the user's own classes.
    Classes().LookUpMembersNow(id);
    // Holding the catalogue keeps `info` valid while `read` runs. What `read` returns must not
    // point into it, because the hold ends with this call.
    const auto catalogue = Catalogue();
    const VQINDEX_ClassInfo* info = catalogue->FindClassDocumentInfo(id);
    // `read` has to return an optional, so that both branches have one type.
    return info ? read(*info) : std::nullopt;
}

const VQINDEX_ClassTable* ClassHolding(const VQINDEX_ClassInfo& info, StockPosition position, int level, int row)
{
    // The first class of that level in the document's order wins when several hold the security.
    for (const VQINDEX_ClassTable& table : info.classes) {
        if (table.level == level && FindMember(*table.members, position, row))
            return &table;
    }
    // Only level 0 falls back on the document's own list, and only after no class of that level
    // held the security.
    return level == 0 && FindMember(*info.own.members, position, row) ? &info.own : nullptr;
}

std::optional<std::string> RemarkOf(const VQINDEX_ClassInfo& info, StockPosition position, int row)
{
    // The own list comes before the classes, and the search ends at the first one that holds the
    // security, even if it has no remark there. Nothing is returned only for a security that is
    // nowhere in the document.
    const ClassMemberKey* member = FindMember(*info.own.members, position, row);
    for (auto table = info.classes.begin(); !member && table != info.classes.end(); ++table)
        member = FindMember(*table->members, position, row);
    return member ? std::optional<std::string>(CutText(info.GetRemarkText(member->remarkKey), kLongestRemark))
                  : std::nullopt;
}

/// Sorts a list's rows by the text that its sorted column shows for each.
void SortByText(const winInformation& list, std::span<sort_Table> rows,
                const std::function<std::string(const VQINDEX_ClassInfo&, StockPosition)>& textOf)
{
    Classes().LookUpMembersNow(list.order().fieldId);
    const auto catalogue = Catalogue();
    const VQINDEX_ClassInfo* info = catalogue->FindClassDocumentInfo(list.order().fieldId);
    // Without the document the rows keep their present order and keys.
    if (!info)
        return;
    // A row's own key is a double, which has no room for seven bytes.
    using Keyed = std::pair<std::uint64_t, sort_Table>;
    std::vector<Keyed> keyed;
    // The text is worked out once for each row, not at every comparison.
    for (const sort_Table& row : rows)
        keyed.emplace_back(TextSortKey(textOf(*info, row.position)), row);
    // Direction 1 sorts downwards; any other value sorts upwards.
    CVQSortIndex::Sort(keyed, &Keyed::first,
                       list.order().direction == 1 ? SortDirection::Descending : SortDirection::Ascending);
    // The keys are narrowed to double only now that the order is settled, so the rounding can't
    // affect it. Position and member are carried over unchanged.
    std::ranges::transform(keyed, rows.begin(), [](const Keyed& entry) {
        return sort_Table{static_cast<double>(entry.first), entry.second.position, entry.second.member};
    });
}

void CalcClassFieldHot(const winInformation& list, std::span<sort_Table> rows)
{
    SortByText(list, rows, [&](const VQINDEX_ClassInfo& info, StockPosition position) {
        const VQINDEX_ClassTable* table = ClassHolding(info, position, LevelOf(list.order().field), list.listKind);
        // A security without a class sorts as an empty text.
        return table ? table->name : "";
    });
}

void CalcStockRemarkFieldHot(const winInformation& list, std::span<sort_Table> rows)
{
    SortByText(list, rows, [&](const VQINDEX_ClassInfo& info, StockPosition position) {
        // Securities outside the document and members without a remark get the same empty text
        // here.
        return RemarkOf(info, position, list.listKind).value_or("");
    });
}

std::optional<ClassFieldValue> ClassFieldOf(StockPosition position, const GUID& id, int field, int row)
{
    return FromDocument(id, [&](const VQINDEX_ClassInfo& info) {
        // The same lookup serves the sorting, so the order of the rows follows the names that the
        // column shows.
        const VQINDEX_ClassTable* table = ClassHolding(info, position, LevelOf(field), row);
        return table ? std::optional(ClassFieldValue{table->name, table->code}) : std::nullopt;
    });
}

}  // namespace

void AddFieldCommands(CommandTable& commands)
{
    // Menus and definitions are built anew from the current catalogue at each call. A column's
    // number therefore fits its menu only as long as the documents offering columns, and their
    // order, stay the same.
    commands.insert({
        BuildClassFieldMenu.Serve(
            [](CMenu& menu, int base) { FillMenu(menu, ClassColumns(), base + kClassFieldBase, "没有板块"); }),
        BuildRemarkFieldMenu.Serve(
            [](CMenu& menu, int base) { FillMenu(menu, RemarkColumns(), base + kRemarkFieldBase, "没有入选说明"); }),
        GetClassFieldDefine.Serve([](int number) { return ColumnAt(ClassColumns(), number); }),
        GetRemarkFieldDefine.Serve([](int number) { return ColumnAt(RemarkColumns(), number); }),
        GetClassFieldCaption.Serve([](const GUID& id, int field) {
            return FromDocument(id,
                                [field](const auto& info) { return std::optional(info.fields[LevelOf(field)].name); });
        }),
        GetRemarkFieldCaption.Serve([](const GUID& id) {
            return FromDocument(id, [](const auto& info) { return std::optional(RemarkCaption(info)); });
        }),
        GetClassFieldData.Serve(ClassFieldOf),
        GetRemarkFieldData.Serve([](StockPosition position, const GUID& id, int row) {
            return FromDocument(id, [&](const auto& info) { return RemarkOf(info, position, row); });
        }),
        SortByClassField.Serve(CalcClassFieldHot),
        SortByRemarkField.Serve(CalcStockRemarkFieldHot),
        GetBlockMark.Serve(
            [](StockPosition position, bool pastDay) { return Classes().Marks().GetBlockMark(position, pastDay); }),
        GetBlockMarkTip.Serve(
            [](StockPosition position, bool pastDay) { return Classes().Marks().GetBlockMarkTip(position, pastDay); }),
    });
}

}  // namespace tt::quotes
