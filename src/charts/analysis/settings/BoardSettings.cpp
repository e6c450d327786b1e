/*
 * Replaces unusable fonts by the default one and finds a field's colours by its place in the
 * catalogue, with a shared default group for a field that has none.
 */
#include "charts/analysis/api/BoardSettings.h"

#include "charts/analysis/api/FieldText.h"

namespace tt::charts {

void CheckPanFont(FontSetting& font)
{
    // What uninitialised memory reads as.
    constexpr std::string_view kGarbage = "屯";
    // Sizes 6 to 128 pass; 5 or 129 resets the font, and only the italic flag survives.
    if (font.size <= 5 || font.size > 128 || font.face.empty() || font.face.view().starts_with(kGarbage))
        font = {.italic = font.italic};
}

const VQPRICE_FIELDCOLOR& FieldColors::At(int catalogueIndex) const
{
    // Static, because the method returns a reference to it for a negative index or one past the
    // end.
    static constexpr VQPRICE_FIELDCOLOR kDefault;
    return catalogueIndex >= 0 && catalogueIndex < std::ssize(groups) ? groups[catalogueIndex] : kDefault;
}

const VQPRICE_FIELDCOLOR& FieldColors::Of(int fieldId) const
{
    return At(FindDataItemIndex(fieldId));
}

COLORREF FieldColors::OfChange(double change) const
{
    return Of(Field::Last).Text(ClassOfSign(change));
}

FieldColors CopyDataItemTable()
{
    FieldColors colors;
    // A group's place in the vector is the index that At takes, so no field may be skipped here.
    for (const VQPRICEFIELD_ITEM& field : GetPriceFieldTable()) {
        VQPRICE_FIELDCOLOR& group = colors.groups.emplace_back(VQPRICE_FIELDCOLOR{field.id});
        if (field.style == FieldStyle::Fixed)
            group.crFore.front() = group.Text(field.id == Field::Code ? ColorClass::Fall : ColorClass::Level);
    }
    return colors;
}

}  // namespace tt::charts
