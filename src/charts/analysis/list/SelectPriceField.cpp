// The field selector of the column dialogs.

#include "charts/analysis/list/SelectPriceField.h"

#include "charts/analysis/Language.h"
#include "charts/analysis/shell/menus/FieldMenus.h"

namespace tt::charts {
namespace {

// Gives the untranslated text, which callers pass through Tr. Catalogue fields,
// FieldSource::Quote, take the default.
std::string_view TypeOf(int id)
{
    switch (SourceOf(id)) {
    case FieldSource::Class: return "所属板块";
    case FieldSource::Remark: return "入选说明";
    case FieldSource::Calculated: return "自定义";
    case FieldSource::Server: return "服务器";
    default: return "系统";
    }
}

// The header that the selector starts with, until SetFieldSet brings another. RowNumber stands in
// it twice because FillSelectedFields skips column 0: the first fills the ranking column, the
// second is the one that shows among the chosen.
VQPRICELIST_FIELDDEF CommonFields()
{
    using namespace Field;
    VQPRICELIST_FIELDDEF definition{.name = "常用栏目", .lockedCount = 3};
    for (const auto& [id, width] : {std::pair{RowNumber, 40}, {RowNumber, 40}, {Code, 56}, {Name, 72}, {Last, 72}})
        definition.columns[definition.count++] = InitListFieldDef(id, width);
    return definition;
}

}  // namespace

CVQWndSelectPriceField::CVQWndSelectPriceField() : m_definition(CommonFields()) {}

int CVQWndSelectPriceField::OnCreate()
{
    if (SelectCtrlBase::OnCreate() < 0)
        return -1;
    SetHeadDef({
        {Tr("栏目"), 90, [](const SelectedFieldRow& row) { return row.name.view(); }},
        {Tr("类型"), 78, [](const SelectedFieldRow& row) { return row.type.view(); }},
    });
    GetSourceList().EnableCheck(true);
    GetSourceList().EnableSort(true);
    // A header set before the window existed was stored but not shown, so the list is filled now.
    FillSelectedFields();
    return 0;
}

void CVQWndSelectPriceField::SetFieldSet(int headerType, int listKind, const VQPRICELIST_FIELDDEF* definition)
{
    m_definition.headerType = headerType;
    m_definition.listKind = static_cast<std::uint8_t>(listKind);
    // The whole struct is assigned last, so a given definition brings its own header type and list
    // kind; with null the present columns stay and take the two arguments.
    if (definition)
        m_definition = *definition;
    FillSelectedFields();
}

void CVQWndSelectPriceField::FillSelectedFields()
{
    std::vector<SelectedFieldRow> rows;
    const auto columns = m_definition.Columns();
    for (std::size_t column = 1; column < columns.size(); ++column) {
        // A copy, since GetSvrFieldName writes the caption into the field it is given.
        VQPRICELIST_FIELDSET field = columns[column];
        GetSvrFieldName(field, m_definition.listKind);
        rows.push_back({.id = field.id,
                        .source = field.source,
                        .subIndex = field.subIndex,
                        .name = field.caption.view(),
                        .type = Tr(TypeOf(field.id))});
    }
    // Without a window there is no list to fill; OnCreate calls this again.
    if (GetSafeHwnd())
        SetDestineData(std::move(rows));
}

// Depends on the list kind held in m_definition, so SetFieldSet has to come first for the offer to
// suit the header.
void CVQWndSelectPriceField::LoadSourceFields(FieldGroup group)
{
    std::vector<SelectedFieldRow> rows;
    for (const chartkernel::VQEZPROGRAM_LIST& entry : FieldsOfGroup(group, m_definition.listKind)) {
        const bool server = entry.kind == chartkernel::EntryKind::ServerField;
        // Server fields share one id and are told apart by source and subIndex, which is why
        // SelectedFieldRow compares all three.
        const int id = server ? kFirstServerField : entry.column;
        rows.push_back({.id = id,
                        .source = entry.guid,
                        .subIndex = entry.instance,
                        .name = entry.name.view(),
                        .type = server ? std::string(entry.category.view()) : Tr(TypeOf(id))});
    }
    SetSourceData(std::move(rows));
}

// Edits the caller's header in place: its old columns decide what is kept, and column 0 is left
// untouched.
void CVQWndSelectPriceField::GetSelectedFields(VQPRICELIST_FIELDDEF& definition)
{
    // Leaves room for the ranking column in front and for at least one column with id 0 behind the
    // chosen ones.
    constexpr int kMostChosen = VQPRICELIST_FIELDDEF::kMostColumns - 2;
    const std::vector<SelectedFieldRow> chosen = GetDestineData();
    const int count = std::min<int>(static_cast<int>(chosen.size()), kMostChosen);
    definition.count = count + 1;
    for (int row = 0; row < count; ++row) {
        VQPRICELIST_FIELDSET& column = definition.columns[row + 1];
        // The comparison is by position, so a field that has moved is set up afresh with its
        // default width.
        const SelectedFieldRow& field = chosen[row];
        // A catalogue field that stays where it was keeps its width and caption.
        if (column.id == field.id && SourceOf(field.id) == FieldSource::Quote)
            continue;
        column = InitListFieldDef(field.id);
        column.source = field.source;
        column.subIndex = field.subIndex;
        // Without a usable width one is derived from the name's length: a size of 6 gives 6 * 8 +
        // 4 = 52 pixels.
        if (column.pixelWidth < 2)
            column.pixelWidth = static_cast<std::int16_t>(field.name.size() * 8 + 4);
    }
    // Clears what a longer header had left behind the new end.
    for (int column = count + 1; column < VQPRICELIST_FIELDDEF::kMostColumns; ++column)
        definition.columns[column].id = 0;
}

}  // namespace tt::charts
