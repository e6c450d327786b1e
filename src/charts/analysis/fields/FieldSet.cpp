/*
 * Builds the default columns of a price list and fills in how one column looks. The first function
 * picks rows from a constant table by list kind. The second looks a field up in the catalogue, or
 * asks the outside source that owns it, and copies the width, format, style and caption into the
 * caller's record.
 */
#include "charts/analysis/api/FieldSet.h"

#include "charts/analysis/Language.h"
#include "charts/analysis/fields/OutsideFields.h"

namespace tt::charts {
namespace {

constexpr struct {
    int id;
    int pixelWidth;
    bool todayOnly = false;
} kDefaultColumns[] = {
    {Field::RowNumber, 60},
    {Field::RowNumber, 40},
    {Field::Code, 56},
    {Field::Name, 72},
    {Field::Last, 72},
    {Field::BidPrice1, 64, true},
    {Field::AskPrice1, 64, true},
    {Field::LastVolume, 64, true},
    {Field::Volume, 72},
    {Field::VolumeRatio, 64},
    {Field::ChangePercent, 56},
    {Field::Change, 56},
    {Field::Turnover, 56},
    {Field::PriceEarnings, 56},
    {Field::CirculatingShares, 56},
    {Field::BuyVolume, 56, true},
    {Field::SellVolume, 56, true},
    {Field::Amount, 56},
    {Field::High, 56},
    {Field::Low, 56},
    {Field::PreviousClose, 56},
};

}  // namespace

// Columns marked `todayOnly` are left out for other list kinds, so `count` comes to 21 for `Today`
// and 16 otherwise.
VQPRICELIST_FIELDDEF NewPriceFieldDefine(int headerType, int listKind)
{
    VQPRICELIST_FIELDDEF header{
        .name = Tr("常用栏目"), .listKind = static_cast<std::uint8_t>(listKind), .headerType = headerType};
    for (const auto& column : kDefaultColumns) {
        if (listKind == ListKind::Today || !column.todayOnly)
            header.columns[header.count++] = InitListFieldDef(column.id, column.pixelWidth);
    }
    return header;
}

bool GetSvrFieldName(VQPRICELIST_FIELDSET& field, int listKind, Caption caption,
                     const quotes::VQPRICELIST_FIELDCALC* calculation)
{
    const bool inCatalogue = field.id < kFirstClassField;
    std::optional<VQPRICEFIELD_ITEM> look;
    if (!inCatalogue)
        look = DescribeOutsideField(field, calculation);
    else if (const VQPRICEFIELD_ITEM* item = FindField(field.id, listKind))
        look = *item;
    // Nothing has been written yet, so after a false return the caller can retry the same record
    // with another list kind.
    if (!look)
        return false;

    field.width = static_cast<std::int8_t>(look->width);
    field.format = look->format;
    field.style = look->style;
    // A caption already present survives unless a rewrite is asked for.
    if (caption == Caption::Rewrite || field.caption.empty()) {
        field.caption = look->name;
        field.captionState = 0;
    }
    const int todayIndex = FindDataItemIndex(field.id);
    // The today catalogue wins; the given list kind is searched when the field is missing there.
    field.catalogueIndex = !inCatalogue ? 1 : todayIndex >= 0 ? todayIndex : FindDataItemIndex(field.id, listKind);
    return true;
}

}  // namespace tt::charts
