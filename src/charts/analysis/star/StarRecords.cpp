/*
 * Supplies what a star chart starts with: its list of definitions and the colours that depend on
 * the kind of view. The definitions are built from the record's own defaults, with only the
 * differing members set. The colours are overwritten in place, so that step belongs before saved
 * settings are read.
 */
#include "charts/analysis/star/StarRecords.h"

#include "base/Text.h"
#include "charts/analysis/api/ViewWindows.h"
#include "frameworkapi/ui/DC.h"

namespace tt::charts {
namespace {

VQSTAR_DEFINE Define(std::string_view name, int xField, int yField)
{
    VQSTAR_DEFINE definition;
    definition.name = name;
    definition.xField = xField;
    definition.yField = yField;
    return definition;
}

}  // namespace

std::vector<VQSTAR_DEFINE> DefaultStarDefines()
{
    VQSTAR_DEFINE prices = Define("盘价图", Field::CirculatingShares, Field::Last);
    struct Band {
        float price;
        std::string_view label;
        COLORREF color;
    };
    constexpr Band kBands[] = {
        {5, "超低价股", 0x00FFFF}, {10, "低价股", 0xFF00FF}, {20, "中价股", 0xFFFF00}, {30, "次高价股", 0xFFFFFF}};
    // Fills four of the six slots; the other two keep shown at 0 and are not drawn. The bands are
    // prices, so they go to the y axis, which holds the last price.
    for (std::size_t line = 0; line < std::size(kBands); ++line) {
        prices.yValues[line] = kBands[line].price;
        prices.yLabels[line] = kBands[line].label;
        prices.yPens[line] = {{.width = 1, .style = PS_SOLID, .shown = 1}, kBands[line].color};
    }
    return {prices, Define("涨盘图", Field::CirculatingShares, Field::ChangePercent),
            Define("盘股图", Field::CirculatingShares, Field::SharesPerHolder),
            Define("量价图", Field::Volume, Field::Last)};
}

void SetStarViewDefaults(VQSTAR_COLOR& colors, VQLISTSET_SET& listSet, int viewKind)
{
    if (viewKind == ViewKind::Light)
        return;
    constexpr COLORREF kBlack = 0x000000, kGrey = 0xC0C0C0, kDarkGrey = 0x808080, kLine = 0x282828;
    // A COLORREF has blue in its highest byte, so 0x00FFFF is yellow and 0xFFFF00 is cyan.
    colors.title = viewKind == ViewKind::Guide ? 0x00FFFF : 0xFFFF00;
    colors.titleBack1 = colors.titleBack2 = kBlack;

    VQLISTSET_COLOR& lists = colors.lists;
    lists.head = {kGrey, kBlack, kBlack};
    lists.headBorder = kDarkGrey;
    lists.row = {kGrey, kBlack, kBlack};
    lists.horizontalLine = lists.verticalLine = kLine;
    listSet.headBack = ListHeadBack::Flat;
    colors.listLevel = 0xFFFFFF;
    colors.listFalling = 0x00FF00;

    if (viewKind == ViewKind::Dark) {
        colors.xGrid = colors.yGrid = {.width = 1, .style = PS_SOLID, .shown = 1};
        colors.xGridColor = colors.yGridColor = colors.axisBack = kLine;
    }
}

void SetStarName(VQSTAR_DEFINE& definition, std::string_view name)
{
    // The limit counts bytes, so it leaves room to spare in the 32 of the field.
    definition.name = CutText(name, VQSTAR_DEFINE::kNameCharacters);
}

}  // namespace tt::charts
