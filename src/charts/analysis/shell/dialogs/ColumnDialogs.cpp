// The dialogs in which the user chooses fields: one column, a whole header, the lists of a super ranking.

#include "base/Format.h"
#include "base/Paths.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartDialogs.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/shell/menus/FieldMenus.h"
#include "formula/api/FormulaStore.h"
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectCtrl.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/SaveBehind.h"

namespace tt::charts {
namespace {

using chartkernel::VQEZPROGRAM_LIST;

// The filter serves both the open and the save dialog. The tag is written into each exported
// header and compared on import, so changing its text makes files exported earlier unreadable.
constexpr std::string_view kHeaderFilter = "表头定义(*.表头定义)|*.表头定义", kHeaderTag = "澄岚表头定义";
// Export and import both use these block numbers and must keep agreeing on them. The name limit
// applies to headers and to super rankings.
constexpr int kTagBlock = 1, kHeaderBlock = 2, kLongestName = 30;
// The upper limit is one below the number of columns, because the ranking's own column takes a
// place without being counted as locked. TakeColumns lowers the entered number further if fewer
// columns are chosen.
constexpr VQPROPERTY_FORMAT kLockedColumns{0, VQPRICELIST_FIELDDEF::kMostColumns - 1}, kRowSpacing{1, 240};
/// The columns that the user's formulas calculate: a group of the dialog, not of the catalogue.
constexpr auto kCalculatedGroup = static_cast<FieldGroup>(1000);

struct Column {
    VQPRICELIST_FIELDSET field;

    // Calculated columns are all offered with the same id, so the source is needed to tell
    // formulas apart and the subIndex to tell the outputs of one formula apart. The caption is
    // left out, as it is display text and does not identify a column.
    bool operator==(const Column& other) const
    {
        return field.id == other.field.id && field.source == other.field.source &&
               field.subIndex == other.field.subIndex;
    }
};

/// The groups of fields beside the fields of one of them and the chosen columns.
class ColumnChooser {
public:
    // The header dialog passes true for withViews and the ranking dialog false. Groups without a
    // name are left out in both cases, since the user would have nothing to select them by.
    ColumnChooser(int listKind, bool withViews) : m_listKind(listKind)
    {
        std::ranges::copy_if(GetFieldGroupTable(listKind), std::back_inserter(m_groups), [&](const auto& group) {
            return !group.name.empty() && (withViews || group.group != FieldGroup::Views);
        });
        // A ranking of several items ranks by fields that every security has at once; a header may calculate more.
        if (withViews)
            m_groups.push_back({"自定义栏目", kCalculatedGroup});
        // The server group is added by hand under NoGroup, and only for lists of today's quotes.
        // It then takes the same path through FieldsOfGroup as the catalogue's groups.
        if (withViews && listKind == ListKind::Today)
            m_groups.push_back({"服务器栏目", FieldGroup::NoGroup});
    }

    // The windows and the handler refer to members of this object, so the chooser must live as
    // long as the dialog whose form it describes.
    void Describe(Form& form, std::span<const VQPRICELIST_FIELDSET> chosen)
    {
        form.Row().Window(m_groupList, {120, 320}).Width(120).Window(m_columns, {440, 320});
        m_columns.SetHeadDef({{"栏目名称", 150, [](const Column& column) { return column.field.caption; }}});
        m_groupList.SetHeadDef<VQPRICEFIELD_GROUP>({{"分组名称", 100, &VQPRICEFIELD_GROUP::name}});
        m_groupList.SetListDataPointer(m_groups);
        m_groupList.onSelect = [this](int line) { Offer(line); };
        m_groupList.SetCursorLine(0, false);
        // The first group is offered directly, so the dialog opens with its columns in place and
        // does not wait for the user to select a line.
        Offer(0);
        SetChosen(chosen);
    }

    void SetChosen(std::span<const VQPRICELIST_FIELDSET> chosen)
    {
        std::vector<Column> columns;
        // The loop works on a copy of each field, so what GetSvrFieldName fills in does not reach
        // the caller's definition.
        for (VQPRICELIST_FIELDSET field : chosen) {
            GetSvrFieldName(field, m_listKind);
            columns.push_back({field});
        }
        m_columns.SetDestineData(std::move(columns));
    }

    // Returns the columns in the chosen list, each with the id it was offered or loaded with.
    // Callers turn these into their own form of definition.
    std::vector<Column> Chosen() { return m_columns.GetDestineData(); }

private:
    /// A column for each shown output of each formula of columns.
    static std::vector<Column> CalculatedColumns()
    {
        std::vector<Column> offered;
        for (const VQEZPROGRAM_LIST& formula : FormulaColumns(0, chartkernel::EntryKind::FormulaField)) {
            // A formula that cannot be described contributes no columns: the loop condition tests
            // the result before it reads the outputs.
            const auto described = formula::store::DescribeColumns(formula.guid);
            for (std::int8_t output = 0; described && output < std::ssize(described->columns); ++output) {
                const auto& column = described->columns[output];
                // The subIndex counts hidden outputs too. With three outputs of which the second
                // is hidden, the columns offered have subIndex 0 and 2. An output without a
                // caption takes the formula's name.
                if (!column.hidden)
                    offered.push_back({{.id = kFirstCalculatedField,
                                        .source = formula.guid,
                                        .subIndex = output,
                                        .caption = column.caption.empty() ? formula.name.str() : column.caption}});
            }
        }
        return offered;
    }

    void Offer(int line)
    {
        std::vector<Column> offered;
        // A line without a group gives a null pointer and falls through both branches, so an empty
        // list is offered.
        const auto* group = m_groupList.GetItemData<VQPRICEFIELD_GROUP>(line);
        if (group && group->group == kCalculatedGroup) {
            offered = CalculatedColumns();
        } else if (group) {
            for (const VQEZPROGRAM_LIST& entry : FieldsOfGroup(group->group, m_listKind)) {
                // Server fields all get the same id and are told apart by their source. Fields of
                // the catalogue bring their own column number as id.
                const bool fromServer = entry.kind == chartkernel::EntryKind::ServerField;
                offered.push_back({{.id = fromServer ? kFirstServerField : entry.column,
                                    .source = entry.guid,
                                    .subIndex = entry.instance,
                                    .caption = entry.name}});
            }
        }
        // Only the offered side is replaced. The columns already chosen stay as they are when the
        // user moves to another group.
        m_columns.SetSourceData(std::move(offered));
    }

    int m_listKind;
    std::vector<VQPRICEFIELD_GROUP> m_groups;
    CVQSelectList m_groupList;
    CVQSelectCtrl<Column> m_columns;
};

// Lets the user pick one field from a tree whose content depends on the tab. Selecting a formula
// also shows its outputs and description beside the tree; the panel is hidden for other entries.
class CDialog_PriceField : public CVQDialog {
public:
    CDialog_PriceField() : CVQDialog("显示栏目") { RegisterLanguageKeyID(TextGroup::Words); }

    // Empty until OK is accepted with an entry selected. ChoosePriceField reads it after the
    // dialog has closed.
    std::optional<VQEZPROGRAM_LIST> m_chosen;

private:
    void OnInitDialog(Form& form) override
    {
        // The order of these titles must match kGroups in Fill, which uses the tab's number as an
        // index.
        form.Row().Tabs({"行情", "服务器栏目", "ruv栏目"}, &m_tab).OnChange([this] { Fill(); });
        form.Row().Window(m_tree, {320, 300});
        Form& panel = form.Section().VisibleIf([this] { return m_formula.has_value(); });
        panel.Row().Label([this] { return m_formula ? m_formula->name : std::string(); });
        panel.Row().Window(m_outputs, {160, 90}).TextBox(&m_description, {160, 90}).ReadOnly();

        using formula::store::ColumnInfo;
        m_outputs.SetHeadDef<ColumnInfo>(
            {{"字段名称", 78, &ColumnInfo::caption}, {"类型", 54, [](const ColumnInfo&) { return Tr("数据"); }}});
        m_tree.onChange = [this] { DescribeSelection(); };
        m_tree.onActivate = [this](HTREEITEM) { Accept(); };
        Fill();
    }

    void Fill()
    {
        // Tab 0 shows the quote groups, tab 1 the server fields and tab 2 the formula fields. A
        // new tab needs an entry here too, or the index would run past the array.
        constexpr std::uint32_t kGroups[] = {kQuoteFieldGroups, kServerFieldGroup, kFormulaFieldGroup};
        FillFieldTreeItems(m_tree, kGroups[m_tab]);
        // On the second and third tab the first root is opened, so the fields are visible without
        // another click. The test for an empty list is needed because front() may not be called on
        // one.
        if (const auto roots = m_tree.GetChildren(); m_tab > 0 && !roots.empty())
            m_tree.Expand(roots.front());
        // Refilling invalidates what was selected before, so the formula is dropped and its panel
        // disappears.
        m_formula.reset();
    }

    // Runs on every change of selection. For anything but a formula field m_formula becomes empty;
    // the old outputs and description then remain in their members, but the panel that shows them
    // is hidden.
    void DescribeSelection()
    {
        const auto* entry = m_tree.GetSelectedData<VQEZPROGRAM_LIST>();
        const bool isFormula = entry && entry->kind == chartkernel::EntryKind::FormulaField;
        m_formula = isFormula ? formula::store::DescribeColumns(entry->guid) : std::nullopt;
        if (m_formula) {
            m_description = m_formula->description;
            m_outputs.SetListData(m_formula->columns);
        }
        // Comes last, because the panel's visibility and label are worked out from m_formula,
        // which must already be up to date.
        UpdateData();
    }

    bool OnOK() override
    {
        // The entry is copied, so it remains valid after the tree is gone. If the selection
        // carries no entry, m_chosen stays empty and OK is refused.
        if (const auto* entry = m_tree.GetSelectedData<VQEZPROGRAM_LIST>())
            m_chosen = *entry;
        return m_chosen.has_value();
    }

    int m_tab = 0;
    CTreeCtrl m_tree;
    CVQSelectList m_outputs;
    std::optional<formula::store::ColumnsInfo> m_formula;
    std::string m_description;
};

// Edits a header definition: its name, number of locked columns, row spacing and columns. While
// the dialog is open the chosen columns live in the chooser; TakeColumns brings them into
// m_definition before an export and on OK.
class CDialog_EditPriceFieldDef : public CVQDialog {
public:
    CDialog_EditPriceFieldDef(const VQPRICELIST_FIELDDEF& definition, bool editing)
        : CVQDialog(Tr(editing ? "修改表头定义 - " : "新建表头定义 - ") + GetSecurityClassName(definition.headerType)),
          m_definition(definition), m_chooser(definition.listKind, true)
    {
        RegisterLanguageKeyID(TextGroup::Words);
        AddButton("导入(&I)", [this] { Import(); });
        AddButton("导出(&O)", [this] { Export(); });
    }

    // A copy of the caller's definition, so cancelling loses nothing there. EditPriceFieldDef
    // copies it back after OK.
    VQPRICELIST_FIELDDEF m_definition;

private:
    /// The first column is the ranking's, which the list keeps for itself.
    static auto OwnColumns(const VQPRICELIST_FIELDDEF& definition)
    {
        // The comparison yields 0 or 1 and serves as the offset. With five columns the result is
        // the four from index 1 on; with none the offset is 0, as an empty span may not be cut at
        // 1. The span points into the definition, which must outlive it.
        return definition.Columns().subspan(definition.count > 0);
    }

    void OnInitDialog(Form& form) override
    {
        form.Row("名称:")
            .Edit(&m_definition.name, kLongestName)
            .Label("固定列数:")
            .Number(&m_definition.lockedCount, kLockedColumns)
            .Label("行间距:")
            .Number(&m_definition.rowSpacing, kRowSpacing)
            .Check("多列显示", &m_definition.multiColumn);
        m_chooser.Describe(form, OwnColumns(m_definition));
    }

    // Rebuilds the columns from the chooser. Starting the count at 1 leaves columns[0], the
    // ranking's, untouched and writes the user's columns from index 1.
    void TakeColumns()
    {
        m_definition.count = 1;
        // The outputs of one formula share an id, which no other formula of the header has.
        std::vector<GUID> formulas;
        for (Column column : m_chooser.Chosen()) {
            if (SourceOf(column.field.id) == FieldSource::Calculated) {
                const auto known = std::ranges::find(formulas, column.field.source);
                // For a formula not met yet, the distance equals the size of the list and so is
                // the next free number. Columns from formulas A, B and A get the first calculated
                // id plus 0, 1 and 0. The number is taken before push_back, which may invalidate
                // the iterator.
                column.field.id = kFirstCalculatedField + static_cast<int>(known - formulas.begin());
                if (known == formulas.end())
                    formulas.push_back(column.field.source);
            }
            // Columns beyond the capacity are dropped without a message. As the ranking's column
            // has a place already, at most kMostColumns - 1 of the user's fit.
            if (m_definition.count < VQPRICELIST_FIELDDEF::kMostColumns)
                m_definition.columns[m_definition.count++] = column.field;
        }
        // At most the user's own columns can be locked. With three of them the count is 4, so an
        // entry of 5 becomes 3; with none it becomes 0.
        m_definition.lockedCount = std::min<int>(m_definition.lockedCount, m_definition.count - 1);
    }

    void Import()
    {
        const auto file = ChooseFileToOpen(this, kHeaderFilter, DataPath(GetUserDocumentPath()));
        // A cancelled choice and a rejected file both leave the dialog as it was. From an accepted
        // file only the name, the locked count and the columns are used; row spacing and the
        // multi-column setting stay. The columns go to the chooser and reach m_definition through
        // TakeColumns.
        if (const auto imported = file ? ImportPriceFieldDef(*file, m_definition) : std::nullopt) {
            m_definition.name = imported->name;
            m_definition.lockedCount = imported->lockedCount;
            m_chooser.SetChosen(OwnColumns(*imported));
        }
    }

    void Export()
    {
        // Needed first, so that the file holds the columns now in the chooser and not those from
        // when the dialog was opened.
        TakeColumns();
        // The header's name is free text and may contain characters that a file name cannot, so it
        // is cleaned before it is proposed.
        const Path proposed = DataPath(GetUserDocumentPath()) / PathFromText(CleanFileName(m_definition.name));
        if (const auto file = ChooseFileToSave(this, kHeaderFilter, proposed))
            ExportPriceFieldDef(*file, m_definition);
    }

    bool OnOK() override
    {
        TakeColumns();
        return true;
    }

    ColumnChooser m_chooser;
};

}  // namespace

// Cancelling gives an empty result. After OK the chosen entry is copied out of the dialog, which
// ends with this function.
std::optional<VQEZPROGRAM_LIST> ChoosePriceField(CWnd* parent)
{
    CDialog_PriceField dialog;
    return dialog.DoModal(parent) == IDOK ? dialog.m_chosen : std::nullopt;
}

// The caller's definition changes only if the result is true; until then all editing happens in
// the dialog's copy.
bool EditPriceFieldDef(CWnd* parent, VQPRICELIST_FIELDDEF& definition, bool editing)
{
    CDialog_EditPriceFieldDef dialog(definition, editing);
    if (dialog.DoModal(parent) != IDOK)
        return false;
    definition = dialog.m_definition;
    return true;
}

// The tag goes into a block of its own, so import can recognise the file's kind apart from the
// header itself.
bool ExportPriceFieldDef(const Path& file, VQPRICELIST_FIELDDEF definition)
{
    FixedText<16> tag = kHeaderTag;
    CVQDataChannelCtrl channel;
    channel.SetChosenSaveDataFile(file, "表头定义");
    channel.RegisterSaveData(kTagBlock, tag);
    channel.RegisterSaveData(kHeaderBlock, definition);
    return SaveRegistSaveDataBehind(channel);
}

std::optional<VQPRICELIST_FIELDDEF> ImportPriceFieldDef(const Path& file, const VQPRICELIST_FIELDDEF& like)
{
    FixedText<16> tag;
    VQPRICELIST_FIELDDEF definition;
    CVQDataChannelCtrl channel;
    channel.SetChosenSaveDataFile(file);
    channel.RegisterSaveData(kTagBlock, tag);
    channel.RegisterSaveData(kHeaderBlock, definition);
    // The header must be for the same security class and kind of list as the one being edited,
    // because its field ids are chosen for them. A failed read, a wrong tag or another type all
    // give an empty result.
    if (!channel.ReadRegistSaveData() || tag != kHeaderTag || definition.headerType != like.headerType ||
        definition.listKind != like.listKind)
        return std::nullopt;

    // The count is set from the span that Columns returns, so the number and the usable columns
    // agree. The locked count is then limited to one less: a count of 4 with 9 locked gives 3, and
    // the inner maximum keeps a count of 0 from giving -1.
    definition.count = static_cast<int>(definition.Columns().size());
    definition.lockedCount = std::min<int>(definition.lockedCount, std::max(definition.count - 1, 0));
    // Runs over all slots, including those beyond the count, so neither value is carried over from
    // the file anywhere.
    for (VQPRICELIST_FIELDSET& column : definition.columns) {
        column.reserved = 0;
        column.catalogueIndex = 0;
    }
    return definition;
}

MULTIRANK_DEFINE NewMultiRank(bool multiDay, int index)
{
    using namespace Field;
    MULTIRANK_DEFINE definition;
    // The index counts from 0 and the name from 1, so index 0 gives a name ending in 1.
    definition.name = Format(multiDay ? "多日排行%d" : "多项排行%d", index + 1);
    if (multiDay) {
        definition.kind = MULTIRANK_DEFINE::MultiDay;
        definition.fields = {ChangePercent};
        definition.orders = {1};
    } else {
        // Fields and orders belong together by position. ChangePercent stands twice, with orders 1
        // and -1, so the first two lists rank the same field in opposite directions.
        definition.fields = {ChangePercent, ChangePercent,  Amplitude, VolumeRatio,
                             Turnover,      TickChange + 2, Change,    VolumePerTrade};
        definition.orders = {1, -1, 1, 1, 1, 1, 1, 1};
    }
    return definition;
}

bool EditMultiRank(CWnd* parent, MULTIRANK_DEFINE& definition, bool editing)
{
    const std::size_t lists = definition.kind == MULTIRANK_DEFINE::MultiDay ? 1 : MULTIRANK_DEFINE::kLists;
    std::vector<VQPRICELIST_FIELDSET> ranked;
    // A field of 0 ends the lists in use, so entries after the first gap are not shown. A ranking
    // over several days has one list at most.
    for (std::size_t list = 0; list < lists && definition.fields[list] != 0; ++list)
        ranked.push_back({.id = definition.fields[list], .source = definition.sources[list]});

    // With false the chooser leaves out the views, the calculated columns and the server fields.
    ColumnChooser chooser(ListKind::Today, false);
    CVQDialog dialog(editing ? "设置超级排行" : "新建超级排行列表定义", [&](Form& form) {
        // Both radio buttons show the kind of ranking but cannot be changed, since the columns
        // shown were already picked according to that kind.
        const auto never = [] { return false; };
        form.Row("名称:")
            .Edit(&definition.name, kLongestName)
            .Radio("多项排行", &definition.kind, MULTIRANK_DEFINE::MultiItem)
            .EnabledIf(never)
            .Radio("多日统计排行", &definition.kind, MULTIRANK_DEFINE::MultiDay)
            .EnabledIf(never);
        chooser.Describe(form, ranked);
    });
    dialog.onValidate = [&] {
        std::vector<Column> chosen = chooser.Chosen();
        // Brings the choice to exactly kLists entries: surplus columns are cut off and missing
        // ones are filled with default columns. With three chosen, the slots from the fourth on
        // are overwritten too, so no field from the earlier definition is left behind. The orders
        // are not touched.
        chosen.resize(MULTIRANK_DEFINE::kLists);
        for (std::size_t list = 0; list < chosen.size(); ++list) {
            definition.fields[list] = chosen[list].field.id;
            definition.sources[list] = chosen[list].field.source;
        }
        return true;
    };
    return dialog.DoModal(parent) == IDOK;
}

}  // namespace tt::charts
