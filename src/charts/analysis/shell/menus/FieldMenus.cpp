/*
 * Turns the table of quote fields into menus, tree leaves and flat lists of entries. The common
 * step is OffersOf, which picks the fields of one group and, for today's list, writes the periods
 * into names and sorts the fields into folders; menus, trees and visitors read its result, so they
 * agree on names. The folding goes by position, so it depends on the order of the field table.
 * Class fields, server values and formulas do not pass through it but become entries directly. Day
 * periods come from the quotes and minute periods from the module state, both read anew on each
 * build.
 */
#include "charts/analysis/shell/menus/FieldMenus.h"

#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/shell/ChartResource.h"
#include "formula/api/FormulaStore.h"
#include "formula/api/ServerAnalysis.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

using chartkernel::VQEZPROGRAM_LIST;
namespace EntryKind = chartkernel::EntryKind;

/// The catalogue starts with fields that only boards use.
constexpr std::size_t kFirstOfferedField = 5;

/// A field as it is offered.
struct Offer {
    // Points into the table that GetPriceFieldTable returned, so an offer must not outlive that
    // table. The functions here use their offers up before they return.
    const VQPRICEFIELD_ITEM* field;
    std::string name;
    std::string folder = {};  ///< the submenu that holds it, if any
};
using Offers = std::vector<Offer>;

/// A field with N-day variants heads a folder of them.
void FoldDayVariants(Offers& offers, const DayPeriods& periods)
{
    constexpr int kHeads[] = {Field::Trades,   Field::ChangePercent, Field::Average,
                              Field::Turnover, Field::VolumeRatio,   Field::Strength};
    // The variants are taken to stand right behind their head, one for each period and in the
    // order of the periods. With seven periods a head at index 3 owns the offers 4 to 10. The loop
    // condition ensures that a full set of variants still fits behind the head.
    for (std::size_t head = 0; head + periods.size() < offers.size(); ++head) {
        if (!std::ranges::count(kHeads, offers[head].field->id))
            continue;
        // The head goes into the folder named after itself, ahead of its variants.
        offers[head].folder = offers[head].name;
        for (std::size_t period = 0; period < periods.size(); ++period) {
            Offer& variant = offers[head + 1 + period];
            // The new value is complete before it is assigned, so the old name can be read in the
            // same statement. A period of 5 puts "5" before the name.
            variant = {variant.field, Format("%d%s", periods[period], variant.name), offers[head].name};
        }
    }
}

void FoldMinutePeriods(Offers& offers)
{
    constexpr std::size_t kTickFields = 7, kMinuteFields = 9;
    const MinuteOptions& options = ModuleState().minuteOptions;
    for (std::size_t index = 0; index < offers.size(); ++index) {
        // Seven tick fields come first, then nine fields for each minute period. Index 16 gives 1
        // + (16 - 7) / 9 = 2, so `minutes[2]`; entry 0 is not used here. The group must not hold
        // more blocks than `minutes` has entries to name them.
        offers[index].folder =
            index < kTickFields ? "Tick" : Format("%d分钟", options.minutes[1 + (index - kTickFields) / kMinuteFields]);
    }
}

// Five plain fields stay as they are, then come 13 fields for each period. Index 13 belongs to the
// second period and changes offer 18; if that period is 10, its folder is "前10日统计". Seven periods
// need 5 + 7 * 13 = 96 offers, and `at` throws if there are fewer.
void FoldPastPeriods(Offers& offers, const DayPeriods& periods)
{
    constexpr std::size_t kPlainFields = 5, kPeriodFields = 13;
    for (std::size_t index = 0; index < periods.size() * kPeriodFields; ++index) {
        const int days = periods[index / kPeriodFields];
        Offer& offer = offers.at(kPlainFields + index);
        offer = {offer.field, Format("前%d%s", days, offer.name), Format("前%d日统计", days)};
    }
}

// Fields without a name are left out before any folding, so the blocks counted in the folding
// functions consist of named fields alone. Lists other than today's return early, with plain
// names, no folders and no look at `hidden`.
Offers OffersOf(FieldGroup group, int listKind)
{
    Offers offers;
    for (const VQPRICEFIELD_ITEM& field : GetPriceFieldTable(listKind).subspan(kFirstOfferedField)) {
        if (field.group == group && !field.name.empty())
            offers.push_back({&field, field.name.str()});
    }
    if (listKind != ListKind::Today)
        return offers;

    if (group == FieldGroup::Quotes)
        FoldDayVariants(offers, CurrentDayPeriods());
    else if (group == FieldGroup::Minutes)
        FoldMinutePeriods(offers);
    else if (group == FieldGroup::PastDays)
        FoldPastPeriods(offers, CurrentDayPeriods());
    // Hidden fields may go only now: the folding counts positions, and a gap made earlier would
    // give the later fields the wrong period.
    std::erase_if(offers, [](const Offer& offer) { return offer.field->hidden; });
    return offers;
}

// The columns of these two groups are defined by the quotes hub, so the builders here branch on
// this before they turn to the field table.
bool IsClassGroup(FieldGroup group)
{
    return group == FieldGroup::Blocks || group == FieldGroup::Remarks;
}

CMenu GroupMenu(FieldGroup group, UINT base, int listKind)
{
    constexpr int kColumnStarts[] = {Field::BuyVolume, Field::OrderCountDifference, Field::OrderDifference};
    CMenu menu;
    if (IsClassGroup(group)) {
        (group == FieldGroup::Blocks ? quotes::BuildClassFieldMenu : quotes::BuildRemarkFieldMenu)(menu, base);
        return menu;
    }

    const bool choosesColumn = base == FieldCmd::Replace || base == FieldCmd::Insert;
    for (const Offer& offer : OffersOf(group, listKind)) {
        const int id = offer.field->id;
        // The row number makes sense as a column, but not as something to sort by or to plot.
        if (id == Field::RowNumber && !choosesColumn)
            continue;
        if (offer.folder.empty()) {
            menu.Add(base + id, offer.name).BreakColumn(std::ranges::count(kColumnStarts, id));
            continue;
        }
        // A folder is opened when the last item is not already the popup of that name. This works
        // because the offers of one folder follow each other; scattered ones would produce several
        // popups with the same caption.
        if (menu.items.empty() || !menu.items.back().isPopup || menu.items.back().text != offer.folder)
            menu.AddPopup(offer.folder);
        menu.items.back().popup.Add(base + id, offer.name);
    }
    return menu;
}

// A field of the table is identified by its number in `column`; ClassColumns passes a GUID as
// well.
VQEZPROGRAM_LIST AddDataItem(std::string_view group, int field, std::string_view name, const GUID& id = {})
{
    return {
        .kind = EntryKind::QuoteField, .guid = id, .column = field, .name = name, .category = "系统", .group = group};
}

// Column numbers may have gaps, so an undefined one is passed over and the scan runs on to the
// limit, 40 for remarks and 100 for classes.
std::vector<VQEZPROGRAM_LIST> ClassColumns(FieldGroup group)
{
    constexpr int kMostClassFields = 100, kMostRemarks = 40;
    const bool remarks = group == FieldGroup::Remarks;
    std::vector<VQEZPROGRAM_LIST> entries;
    for (int column = 0; column < (remarks ? kMostRemarks : kMostClassFields); ++column) {
        if (const auto field = (remarks ? quotes::GetRemarkFieldDefine : quotes::GetClassFieldDefine)(column))
            entries.push_back(AddDataItem(remarks ? "入选说明" : "所属分类", field->field, field->name, field->id));
    }
    return entries;
}

void FillClassFieldItems(CTreeCtrl& tree, HTREEITEM parent, FieldGroup group)
{
    for (const VQEZPROGRAM_LIST& entry : ClassColumns(group))
        tree.InsertItem(entry.name, parent, entry, StockIcon::List);
}

void FillGroupItems(CTreeCtrl& tree, HTREEITEM parent, const VQPRICEFIELD_GROUP& group, int selectedField)
{
    HTREEITEM folder = 0;
    for (const Offer& offer : OffersOf(group.group, ListKind::Today)) {
        // A new folder begins when the name differs from that of the last one. Unlike in
        // GroupMenu, a field without a folder in between does not end the current folder; it goes
        // directly under `parent`.
        if (!offer.folder.empty() && tree.GetItemText(folder) != offer.folder)
            folder = tree.InsertItem(offer.folder, parent, {}, StockIcon::Folder);
        const HTREEITEM leaf = tree.InsertItem(offer.name, offer.folder.empty() ? parent : folder,
                                               AddDataItem(group.name, offer.field->id, offer.name), StockIcon::List);
        if (offer.field->id == selectedField)
            tree.SelectItem(leaf, false);
    }
}

// The columns are numbered straight through all services. If the first service has three values,
// they get 2000 to 2002 and the next service starts at 2003. The number thus depends on what
// stands before it in the list.
std::vector<VQEZPROGRAM_LIST> ServerColumns()
{
    constexpr int kFirstColumn = 2000;
    std::vector<VQEZPROGRAM_LIST> entries;
    for (const auto& service : formula::server::ListFields()) {
        for (const auto& value : service.values) {
            entries.push_back({.kind = EntryKind::ServerField,
                               .guid = service.id,
                               .type = static_cast<std::int8_t>(value.style),
                               .instance = value.subIndex,
                               .decimals = static_cast<std::uint8_t>(value.format),
                               .column = kFirstColumn + static_cast<int>(entries.size()),
                               .name = value.name,
                               .group = service.name});
        }
    }
    return entries;
}

void FillByGroup(CTreeCtrl& tree, const std::vector<VQEZPROGRAM_LIST>& entries)
{
    std::map<std::string_view, HTREEITEM> groups;
    for (const VQEZPROGRAM_LIST& entry : entries) {
        // A handle of 0 means that the group has no folder yet, and the reference stores the new
        // one in the map. Entries of a group may therefore be scattered. Those without a group
        // name keep 0 and land at the top level.
        HTREEITEM& group = groups[entry.group];
        if (!group && !entry.group.empty())
            group = tree.InsertItem(entry.group, 0, {}, StockIcon::Folder);
        tree.InsertItem(entry.name, group, entry, StockIcon::LineChart);
    }
}

}  // namespace

// The standard periods stand in when the quotes supply none.
DayPeriods CurrentDayPeriods()
{
    return quotes::GetDayPeriods().value_or(DayPeriods{5, 10, 20, 30, 60, 120, 250});
}

// `listKind` matters for the fields of the table alone; server and class columns are the same for
// all lists. The entries made from offers carry no group name, as the caller has just named the
// group.
std::vector<VQEZPROGRAM_LIST> FieldsOfGroup(FieldGroup group, int listKind)
{
    if (group == FieldGroup::NoGroup)
        return ServerColumns();
    if (IsClassGroup(group))
        return ClassColumns(group);
    std::vector<VQEZPROGRAM_LIST> entries;
    for (const Offer& offer : OffersOf(group, listKind))
        entries.push_back(AddDataItem({}, offer.field->id, offer.name));
    return entries;
}

// Goes group by group in the order of the group table. The name belongs to a temporary offer, so a
// visitor that wants to keep it must copy it.
void ForEachOfferedField(const std::function<void(const VQPRICEFIELD_ITEM&, const std::string&)>& visit)
{
    for (const VQPRICEFIELD_GROUP& group : GetFieldGroupTable()) {
        for (const Offer& offer : OffersOf(group.group, ListKind::Today))
            visit(*offer.field, offer.name);
    }
}

std::vector<VQEZPROGRAM_LIST> FormulaColumns(std::uint8_t flag, int kind)
{
    using namespace formula::store;
    std::vector<VQEZPROGRAM_LIST> entries;
    for (const ProgramRecord& formula : ListFormulas(Source::Column)) {
        // With a flag, a formula needs at least one of its bits. With 0 the test turns round:
        // formulas marked for area statistics or K-line data are left out, and the rest is for
        // quote lists.
        if (flag ? !(formula.flags & flag) : formula.flags & (kAreaStatisticsItem | kKDataItem))
            continue;
        entries.push_back({.kind = kind,
                           .guid = formula.id,
                           .flags = formula.flags,
                           .programClass = std::max(formula.programClass, 0),
                           .source = static_cast<int>(formula.source),
                           .shortName = formula.shortName,
                           .name = formula.displayName,
                           .category = formula.category,
                           .group = formula.group,
                           .versionDate = formula.versionDate});
    }
    return entries;
}

CMenu CreateDataStatMenu(UINT base, int listKind)
{
    const bool isAxis = base == FieldCmd::StarX || base == FieldCmd::StarY;
    const bool isSort = base == FieldCmd::Sort || base == FieldCmd::SortPastDay;
    CMenu menu;
    for (const VQPRICEFIELD_GROUP& group : GetFieldGroupTable(listKind)) {
        // A group without a name is a separator in the table. On the axes of the star chart the
        // class groups are replaced by a separator too, and the views are left out there and when
        // sorting.
        if (group.name.empty() || (isAxis && IsClassGroup(group.group)))
            menu.AddSeparator();
        else if (group.group != FieldGroup::Views || !(isAxis || isSort))
            menu.AddPopup(group.name, GroupMenu(group.group, base, listKind));
    }
    if (!isAxis && listKind == ListKind::Today) {
        menu.AddSeparator();
        // `More` takes the place of an id, so field ids must stay below 999. `Sort` + 999 is
        // 0x201F3F, the last number before `SortPastDay`.
        menu.Add(base + FieldCmd::More, isSort ? "更多的排行(&M)" : "更多的栏目(&M)");
    }
    return menu;
}

CMenu CreateFieldMenu(int listKind, CMenu chosenColumns, CMenu headers)
{
    CMenu menu;
    menu.Add(HeaderCmd::NaturalOrder, "自然序");
    menu.Add(HeaderCmd::Descending, "由大到小↓");
    menu.Add(HeaderCmd::Ascending, "由小到大↑");
    menu.AddSeparator();
    menu.AddPopup("替换(&P)", CreateDataStatMenu(FieldCmd::Replace, listKind));
    menu.AddPopup("插入(&I)", CreateDataStatMenu(FieldCmd::Insert, listKind));
    menu.AddSeparator();
    menu.Add(HeaderCmd::Delete, "删除(&D)").Image(StockIcon::Delete);
    menu.Add(HeaderCmd::Hide, "隐藏(&H)");
    menu.AddSeparator();
    menu.AddPopup("已选栏目", std::move(chosenColumns));
    menu.AddPopup("表头定义", std::move(headers));
    menu.AddSeparator();
    menu.Add(HeaderCmd::NewColumn, "新建栏目");
    // Translates the captions of this level in one pass, which is why it comes after the last
    // item. The texts inside the popups are not touched.
    for (MenuItem& item : menu.items)
        item.text = Tr(item.text, TextGroup::QuoteMenu);
    return menu;
}

void FillFieldTreeItems(CTreeCtrl& tree, std::uint32_t groups, int selectedField, bool limited)
{
    tree.DeleteAllItems();
    for (int bit = 0; const VQPRICEFIELD_GROUP& group : GetFieldGroupTable()) {
        const bool leftOut = limited && (IsClassGroup(group.group) || group.group == FieldGroup::Views);
        // Bit n of the mask stands for the n-th group of the table, nameless ones included: a mask
        // of 5 shows the first and the third. The shift has to remain the first operand, because
        // `bit++` must run for each group; behind another test it could be skipped and the later
        // bits would slip.
        if (!(groups >> bit++ & 1) || group.name.empty() || leftOut)
            continue;
        const HTREEITEM node = tree.InsertItem(group.name, 0, {}, StockIcon::Folder);
        if (IsClassGroup(group.group))
            FillClassFieldItems(tree, node, group.group);
        else
            FillGroupItems(tree, node, group, selectedField);
    }
    // Formulas and server fields are no groups of the table but have mask bits of their own. A
    // limited tree leaves them out even if their bits are set, and `selectedField` has no effect
    // on them.
    if (!limited && groups & kFormulaFieldGroup)
        FillByGroup(tree, FormulaColumns(0, EntryKind::FormulaField));
    if (!limited && groups & kServerFieldGroup)
        FillByGroup(tree, ServerColumns());
}

}  // namespace tt::charts
