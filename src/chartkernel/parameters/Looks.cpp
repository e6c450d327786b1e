/*
 * Fills a store with one of three built-in looks. Each look starts from CommonColors, the two dark
 * ones by way of DarkColors, changes what sets it apart and hands the result to Apply, which
 * writes it to the store. Colours are COLORREF values with blue in the high byte, so 0x0000FF is
 * red and 0xFF0000 blue.
 */
#include "chartkernel/parameters/Defaults.h"

namespace tt::chartkernel {
namespace {

/// What the looks have in common.
VQPRICE_KCHARTCOLOR CommonColors()
{
    // Whatever is not set here or by a look keeps the default of VQPRICE_KCHARTCOLOR.
    VQPRICE_KCHARTCOLOR colors;
    colors.horizontalGrid.style = PS_DOT;
    colors.simulated.fill(0xA0A0A0);
    colors.simulatedSeparator.color = Color::Silver;
    colors.rangeBox = {0xA0A0A0, 0xFF0000};
    colors.valueBox = {Color::Silver, 0x000080};
    colors.historyBoundary = Color::Yellow;
    colors.volumeProfile = Color::Gray;
    // Price lines start hidden, with a colour ready for when they are shown.
    colors.priceLines.fill({.shown = 0, .color = Color::Gray});
    colors.priceTagText.fill(Color::White);
    return colors;
}

VQPRICE_KCHARTCOLOR DarkColors()
{
    VQPRICE_KCHARTCOLOR colors = CommonColors();
    colors.text = colors.axisText = colors.tipText = Color::Silver;
    colors.yearText = colors.dateText = Color::Yellow;
    colors.cursor.color = colors.cursorText = Color::White;
    colors.tipTitle = Color::Cyan;
    return colors;
}

// Touches the colour alone, so a pen's style and visibility survive, whether set before or after.
void SetGridColor(VQPRICE_KCHARTCOLOR& colors, COLORREF color)
{
    for (ChartPen* pen : {&colors.horizontalGrid, &colors.timeGrid, &colors.daySeparator, &colors.sessionSeparator})
        pen->color = color;
}

// Replaces everything a look governs, so earlier changes to colours, switches and default pens are
// lost.
void Apply(CVQChartParamete& store, const VQPRICE_KCHARTCOLOR& colors, const LinePens& pens, bool dottedBoxes)
{
    store.m_colors = colors;
    // The right side is built before the assignment, so the information font is carried over while
    // the other fonts return to their defaults.
    store.m_fonts = {.information = store.m_fonts.information};
    store.m_switches = {.rangeBoxDotted = dottedBoxes, .valueBoxDotted = dottedBoxes};
    // These values repeat some of m_colors, so both are written together to stay in step. The pens
    // are the base on which DefaultSettings builds.
    store.m_defaultColor = {.back = colors.back,
                            .axisBack = colors.axisBack,
                            .frame = colors.frame,
                            .text = colors.text,
                            .horizontalGrid = colors.horizontalGrid,
                            .timeGrid = colors.timeGrid,
                            .pens = pens,
                            .daySeparator = colors.daySeparator,
                            .sessionSeparator = colors.sessionSeparator};
}

}  // namespace

void CVQChartParamete::InitilizeColor_WIN()
{
    VQPRICE_KCHARTCOLOR colors = CommonColors();
    colors.titleBack = colors.back = {Color::White, Color::White};
    colors.tipBack = {0xDCFFFF, 0xDCFFFF};
    colors.axisBack = {0xE6E6E6, 0xE6E6E6};
    colors.yearText = colors.axisText = colors.tipTitle = colors.dateText = Color::Blue;
    colors.cursor.color = 0x000080;
    colors.cursorBack = 0xDCFFFF;
    colors.candles = {0x0000FF, 0x0000FF, 0x008000, 0x008000, 0x808000, 0x808000};
    colors.candles3D = {0x0000FF, 0x00FFFF, 0x006000, 0x00FF00, 0x606000, 0xFFFF00};
    SetGridColor(colors, 0xA0A0A0);
    // The light look keeps the default pens except for the second, which becomes green.
    LinePens pens;
    pens.m_crLine[1] = Color::Green;
    Apply(*this, colors, pens, true);
}

void CVQChartParamete::InitilizeColor_DOS()
{
    VQPRICE_KCHARTCOLOR colors = DarkColors();
    colors.titleText = Color::Cyan;
    colors.frame = 0xA0A0A0;
    colors.candles = {0x5454FF, 0x5454FF, 0x91FD62, 0x91FD62, 0xC0C000, 0xC0C000};
    colors.candles3D = {0x0000FF, 0x54FFFF, 0x606000, 0xFFFF62, 0x606060, 0xFFFF00};
    // Overrides the lighter grey from CommonColors, as the next line does for the box fill.
    colors.simulated.fill(Color::Gray);
    colors.valueBox.fill = 0x600000;
    SetGridColor(colors, 0x282828);
    Apply(*this, colors, DarkPens(), false);
}

void CVQChartParamete::InitilizeColor_YL()
{
    VQPRICE_KCHARTCOLOR colors = DarkColors();
    colors.titleText = Color::Yellow;
    colors.frame = 0x0000A0;
    // The horizontal grid is hidden but still gets a colour from SetGridColor below, so it matches
    // the other lines once it is shown.
    colors.horizontalGrid.shown = 0;
    colors.timeGrid.style = PS_DOT;
    colors.candles = {0x0000FF, 0x0000FF, 0xFFFF00, 0xFFFF00, 0xFFFFFF, 0xFFFFFF};
    colors.candles3D = {0x0000FF, 0x00FFFF, 0x606000, 0xFFFF00, 0x606060, 0xFFFFFF};
    SetGridColor(colors, 0x0000A0);
    Apply(*this, colors, DarkPens(), true);
}

}  // namespace tt::chartkernel
