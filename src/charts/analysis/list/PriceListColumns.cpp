// The quote list's headers and their columns.
#include "base/Format.h"
#include "chartkernel/api/IndicatorEntry.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/list/CellPainters.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/ClassLookup.h"

namespace tt::charts {
namespace {

constexpr int kFewestColumns = 3, kMostRowSpacing = 240, kDefaultRowSpacing = 5;
constexpr int kCellPadding = 8, kMarkWidth = 10, kNewsMarkWidth = 11;
constexpr int kPanLines = 5, kPanDigits = 20;

/// Whether a column widens to its longest value. The catalogue's widths are made for the usual values; an index's
/// current volume, which counts ten thousands of yuan, or a warrant's volume ratio can be longer. A number cut short
/// cannot be read, and neither can the change after an index's leading class. Codes and names are as long as the market
/// makes them. Only descriptions, such as a main business, may end in an ellipsis.
bool GrowsToValues(const VQPRICELIST_FIELDSET& field)
{
    constexpr int kMovers = 10;  // the five leading classes and the five lagging ones
    const bool isText = field.format == FieldFormat::Text || field.format == FieldFormat::ColoredText ||
                        field.format == FieldFormat::OwnerText;
    const bool isMover = field.id >= Field::Leader1 && field.id < Field::Leader1 + kMovers;
    return !isText || isMover || field.id == Field::Code || field.id == Field::Name;
}

/// A header's columns as displayed; `StoreColumns` is the way back.
std::vector<VQPRICELIST_FIELDSET> ShownColumns(const VQPRICELIST_FIELDDEF& header)
{
    std::vector<VQPRICELIST_FIELDSET> shown;
    for (int column = 0; column < std::ssize(header.Columns()); ++column)
        shown.push_back(header.columns[header.GetPriceListHeadOrder(column)]);
    return shown;
}

void StoreColumns(VQPRICELIST_FIELDDEF& header, std::span<const VQPRICELIST_FIELDSET> shown)
{
    header.count = static_cast<int>(shown.size());
    header.lockedCount = static_cast<std::uint8_t>(std::min<int>(header.lockedCount, header.count - 1));
    for (int column = 0; column < header.count; ++column)
        header.columns[header.GetPriceListHeadOrder(column)] = shown[column];
}

/// A quote column as chosen; a class or remark column is kept by its field and class document, since the number
/// that a header menu gives it changes with the document list.
VQPRICELIST_FIELDSET ColumnOfField(const chartkernel::VQEZPROGRAM_LIST& choice)
{
    const int id = choice.column;
    if (SourceOf(id) != FieldSource::Class && SourceOf(id) != FieldSource::Remark)
        return {.id = id};
    if (!choice.guid.IsNull())
        return {.id = id, .source = choice.guid};
    const auto define = SourceOf(id) == FieldSource::Class ? quotes::GetClassFieldDefine(id - kFirstClassField)
                                                           : quotes::GetRemarkFieldDefine(id - kFirstRemarkField);
    return define ? VQPRICELIST_FIELDSET{.id = define->field, .source = define->id} : VQPRICELIST_FIELDSET{.id = id};
}

/// A formula gives a column for each of its outputs.
std::vector<VQPRICELIST_FIELDSET> ColumnsOfChoice(const chartkernel::VQEZPROGRAM_LIST& choice, int calculatedId)
{
    if (choice.kind == chartkernel::EntryKind::ServerField)
        return {{.id = kFirstServerField, .source = choice.guid, .subIndex = choice.instance}};
    if (choice.kind != chartkernel::EntryKind::FormulaField)
        return {ColumnOfField(choice)};
    std::vector<VQPRICELIST_FIELDSET> columns;
    if (const auto formula = formula::store::DescribeColumns(choice.guid)) {
        for (const auto& output : formula->columns) {
            columns.push_back({.id = calculatedId,
                               .source = choice.guid,
                               .subIndex = static_cast<std::int8_t>(columns.size()),
                               .hidden = output.hidden});
        }
    }
    return columns;
}

}  // namespace

VQPRICELIST_FIELDDEF& CVQWndPriceList::Header()
{
    if (m_headerIndex < 0 || m_headerIndex >= std::ssize(*m_headers))
        GetNowFieldDef();
    return (*m_headers)[m_headerIndex];
}

VQPRICELIST_FIELDSET* CVQWndPriceList::ColumnAt(int column)
{
    VQPRICELIST_FIELDDEF& header = Header();
    const auto columns = header.Columns();
    const int record = header.GetPriceListHeadOrder(column);
    return column >= 0 && column < std::ssize(columns) && record < std::ssize(columns) ? &columns[record] : nullptr;
}

bool CVQWndPriceList::NeedsResolving(const VQPRICELIST_FIELDSET& column) const
{
    return column.catalogueIndex == 0 || (!IsNormal() && column.caption.empty());
}

void CVQWndPriceList::ResolveColumn(VQPRICELIST_FIELDSET& column, Caption caption)
{
    const Caption rule = column.id >= kFirstClassField ? Caption::Rewrite : caption;
    GetSvrFieldName(column, m_info->listKind, rule, m_calculations.GetCalcField(column));
}

VQPRICELIST_FIELDSET* CVQWndPriceList::ResolvedColumnAt(int column)
{
    // The list can be laid out between a header's creation and its resolving, as when a class of another header
    // type is shown: its columns are looked up when they are first asked for.
    VQPRICELIST_FIELDSET* field = ColumnAt(column);
    if (field && NeedsResolving(*field))
        ResolveColumn(*field);
    return field;
}

int CVQWndPriceList::FieldAt(int column)
{
    const VQPRICELIST_FIELDSET* field = ColumnAt(column);
    return field ? field->id : -1;
}

std::vector<int> CVQWndPriceList::OwnHeaders() const
{
    std::vector<int> indexes;
    for (int index = 0; index < std::ssize(*m_headers); ++index) {
        const VQPRICELIST_FIELDDEF& header = (*m_headers)[index];
        if (m_fixedHeader || (header.headerType == m_info->classType.kind && header.listKind == m_info->listKind))
            indexes.push_back(index);
    }
    return indexes;
}

void CVQWndPriceList::GetNowFieldDef()
{
    std::vector<int> own = OwnHeaders();
    if (own.empty()) {
        own.push_back(static_cast<int>(m_headers->size()));
        m_headers->push_back(NewPriceFieldDefine(m_info->classType.kind, m_info->listKind));
        // The fonts decide how wide its columns have to be.
        for (VQPRICELIST_FIELDSET& column : m_headers->back().Columns())
            column.pixelWidth = 0;
    }
    const auto marked = std::ranges::find_if(own, [this](int index) { return (*m_headers)[index].current; });
    const int index = marked != own.end() ? *marked : own.back();
    if (index != m_headerIndex)
        SelectHeader(index);
}

void CVQWndPriceList::SelectHeader(int index)
{
    for (const int own : OwnHeaders())
        (*m_headers)[own].current = own == index;
    m_headerIndex = index;
    VQPRICELIST_FIELDDEF& header = Header();
    if (header.rowSpacing < 0 || header.rowSpacing > kMostRowSpacing)
        header.rowSpacing = kDefaultRowSpacing;
    header.count = std::clamp(header.count, 1, VQPRICELIST_FIELDDEF::kMostColumns);
    header.lockedCount = static_cast<std::uint8_t>(std::min<int>(header.lockedCount, header.count - 1));
    if (header.columns[0].id == Field::RowNumber)
        header.columns[0] = InitListFieldDef(Field::ChangePercent, header.columns[0].pixelWidth);
    m_listSet.rowSpacing = header.rowSpacing;
    m_listStyle = header.multiColumn ? m_listStyle | ListStyle::MultiColumn : m_listStyle & ~ListStyle::MultiColumn;
    SetFirstColumn(header.lockedCount);
    ResetFieldDef();
}

bool CVQWndPriceList::GetNextFieldDef(bool forward)
{
    GetNowFieldDef();
    const std::vector<int> own = OwnHeaders();
    if (own.size() < 2)
        return false;
    const std::size_t place = std::ranges::find(own, m_headerIndex) - own.begin();
    SelectHeader(own[(place + (forward ? 1 : own.size() - 1)) % own.size()]);
    HeaderChanged();
    return true;
}

void CVQWndPriceList::ResetFieldDef(Caption caption)
{
    VQPRICELIST_FIELDDEF& header = Header();
    bool hasPans = false;
    for (VQPRICELIST_FIELDSET& column : header.Columns()) {
        ResolveColumn(column, caption);
        hasPans |= IsViewField(column.id) && !column.hidden;
    }
    SetLockCols(header.lockedCount);
    SetMinLineHeight(hasPans ? kPanLines * std::max(m_listFont.text.size, m_listFont.digits.Font().Height()) + 4 : 0);
    m_screen.clear();
    Invalidate();
}

void CVQWndPriceList::HeaderChanged()
{
    m_calculations.ClearCalcField(*m_headers);
    ResetFieldDef();
    SetDocumentModify();
}

void CVQWndPriceList::SetHotFiled(const ListOrder& order)
{
    GetNowFieldDef();
    for (const int index : OwnHeaders()) {
        VQPRICELIST_FIELDSET& column = (*m_headers)[index].columns[0];
        const bool keepsWidth = m_hostWidths || column.id == order.field;
        column = {.id = order.field,
                  .source = order.fieldId,
                  .subIndex = order.subIndex,
                  .hidden = m_mode == ListMode::CombinedBoard,
                  .pixelWidth = keepsWidth ? column.pixelWidth : std::int16_t{}};
    }
    ResetFieldDef();
}

void CVQWndPriceList::SetHeadDefine_Name(int field, std::string_view caption)
{
    for (VQPRICELIST_FIELDSET& column : Header().Columns()) {
        if (column.id == field)
            column.caption = caption;
    }
    Invalidate();
}

void CVQWndPriceList::SetHotColWidth(std::array<std::int32_t, 4>* widths)
{
    m_hostWidths = widths;
    for (std::size_t record = 0; widths && record < widths->size(); ++record)
        Header().columns[record].pixelWidth = static_cast<std::int16_t>((*widths)[record]);
    Invalidate();
}

void CVQWndPriceList::NewFieldDef()
{
    // The ranking column, and the number, code, name and price that every header begins with.
    constexpr int kFirstColumns = 5;
    VQPRICELIST_FIELDDEF header = NewPriceFieldDefine(m_info->classType.kind, m_info->listKind);
    header.name = Tr("新建表头");
    header.count = kFirstColumns;
    if (!EditPriceFieldDef(this, header, false))
        return;
    m_headers->push_back(header);
    SelectHeader(static_cast<int>(m_headers->size()) - 1);
    HeaderChanged();
}

void CVQWndPriceList::EditFieldDef()
{
    // A copy: the table may grow while the dialog is open.
    VQPRICELIST_FIELDDEF header = Header();
    const int index = m_headerIndex;
    if (!EditPriceFieldDef(this, header, true) || index >= std::ssize(*m_headers))
        return;
    (*m_headers)[index] = header;
    SelectHeader(index);
    HeaderChanged();
}

void CVQWndPriceList::DeleteFieldDef()
{
    if (OwnHeaders().size() < 2 ||
        !AskYesNo(this, Format("是否删除表头定义: %s", Header().name.view()), Tr("删除表头定义")))
        return;
    m_headers->erase(m_headers->begin() + std::exchange(m_headerIndex, -1));
    HeaderChanged();
}

bool CVQWndPriceList::SetPriceListHeadItem(int column, const chartkernel::VQEZPROGRAM_LIST& choice, Placement placement)
{
    const auto added = ColumnsOfChoice(choice, m_calculations.CreateCalcFieldID(choice.guid, *m_headers));
    if (added.empty())
        return false;
    if (placement == Placement::Ranking) {
        const VQPRICELIST_FIELDSET& field = added.front();
        if (IsViewField(field.id))
            return false;
        SetRanking({0, ListOrder::Ranked, 1, field.id, field.source, field.subIndex});
        return true;
    }
    if (!IsEditable())
        return false;
    auto shown = ShownColumns(Header());
    if (column < 0 || column > std::ssize(shown))
        column = static_cast<int>(shown.size());
    if (placement == Placement::Replace && column < std::ssize(shown))
        shown.erase(shown.begin() + column);
    shown.insert(shown.begin() + column, added.begin(), added.end());
    if (std::ssize(shown) > VQPRICELIST_FIELDDEF::kMostColumns)
        return false;
    StoreColumns(Header(), shown);
    HeaderChanged();
    return true;
}

void CVQWndPriceList::DeletePriceListHeadItem(int column)
{
    if (!IsEditable() || Header().count <= kFewestColumns || !ColumnAt(column))
        return;
    auto shown = ShownColumns(Header());
    shown.erase(shown.begin() + column);
    StoreColumns(Header(), shown);
    HeaderChanged();
}

void CVQWndPriceList::OnAdjustHeadOrder(int from, int to)
{
    if (!IsNormal() || !ColumnAt(from) || !ColumnAt(to))
        return;
    auto shown = ShownColumns(Header());
    const VQPRICELIST_FIELDSET moved = shown[from];
    shown.erase(shown.begin() + from);
    shown.insert(shown.begin() + to, moved);
    StoreColumns(Header(), shown);
    HeaderChanged();
}

void CVQWndPriceList::OnSetListHeadColumeWidth(int column, int width)
{
    VQPRICELIST_FIELDSET* field = ColumnAt(column);
    if (!field || m_mode == ListMode::MultiChart)
        return;
    field->pixelWidth = static_cast<std::int16_t>(width);
    if (const int record = Header().GetPriceListHeadOrder(column); m_hostWidths && record < std::ssize(*m_hostWidths))
        (*m_hostWidths)[record] = width;
    SetDocumentModify();
}

int CVQWndPriceList::FittingWidth(const VQPRICELIST_FIELDSET& field)
{
    const bool isText = field.format == FieldFormat::Text && field.id != Field::Code;
    const CFont font = (isText ? m_listFont.text : m_listFont.digits).Font();
    const int digits = IsViewField(field.id) ? kPanDigits : field.width;
    const int mark = field.id == Field::Name || field.id == Field::Last ? kMarkWidth : 0;
    const int icon = field.id == Field::RowNumber ? kAttentionWidth : 0;
    const int content = digits * font.TextWidth("8") + mark + icon;
    const int caption = m_listFont.head.Font().TextWidth(field.caption) + kMarkWidth;
    return std::max(content, caption) + kCellPadding;
}

int CVQWndPriceList::ColumnsWidth()
{
    int width = 0;
    ListHead head;
    for (int column = 0; OnGetListHeadColumeInfo(column, head); ++column, head = {})
        width += head.width;
    return width;
}

bool CVQWndPriceList::OnGetListHeadColumeInfo(int column, ListHead& head)
{
    VQPRICELIST_FIELDSET* field = ResolvedColumnAt(column);
    if (!field)
        return false;
    int width = field->pixelWidth;
    if (width <= 0) {
        width = FittingWidth(*field);
        // A column that is not known yet, such as a class column before the classes are read, is measured again.
        if (!NeedsResolving(*field))
            field->pixelWidth = static_cast<std::int16_t>(width);
    }
    head.width = field->hidden ? 0 : field->id == Field::NewsMark ? kNewsMarkWidth : width;
    // The small lists of rankings have no room to spare. Side by side in a super ranking, though, a long name, such as
    // an option's, would push the value that the list ranks by out of its narrow window: there names are shortened.
    const bool ranksBesideName = m_mode == ListMode::MultiList && field->id == Field::Name;
    head.growsToText = (GrowsToValues(*field) || !IsNormal()) && !ranksBesideName;
    head.ownerDrawn = field->id == Field::Attention || field->id == Field::NewsMark;
    head.caption = head.ownerDrawn ? std::string_view() : field->caption.view();
    head.align = field->format == FieldFormat::Text ? ListAlign::Left : ListAlign::Right;

    const ListOrder& order = m_hostOrder ? *m_hostOrder : m_info->order();
    if (order.mode != ListOrder::ByInstrument && order.field == field->id && order.fieldId == field->source &&
        order.subIndex == field->subIndex)
        head.sortMark = order.direction < 0 ? SortOrder::Ascending : SortOrder::Descending;
    return true;
}

}  // namespace tt::charts
