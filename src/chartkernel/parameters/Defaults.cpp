/*
 * Works out the settings that an indicator line starts with, in layers where a later one overrides
 * an earlier one. The store's default pens come first, then the definition's styles, the pens
 * special to some indicators, and the pens that the definition locks. Parameters, signals and
 * scale follow. ApplyLockedPens can also be used alone on pens from elsewhere.
 */
#include "chartkernel/parameters/Defaults.h"

#include "chartkernel/resource/DefaultTable.h"
#include "formula/api/IndicatorKeys.h"

namespace tt::chartkernel {
namespace {

using namespace formula;
using K = IndicatorKey;

// The top margin for keys below ChartOwned that have neither a default scale nor the MinuteMap
// rule.
constexpr std::int8_t kIndicatorMargin = 12;

/// The pens of the indicators that users expect in a look of their own.
void ApplyOwnPens(const analysis_LineProperty& definition, const VQPRICE_KCHARTCOLOR& colors, LinePens& pens)
{
    const CandleColors& candles = colors.candles;
    // Overwrites as many pens as are listed, from the first on; the rest keep the store's colours.
    // Tower changes pens 0 and 1.
    const auto use = [&](std::initializer_list<COLORREF> own) { std::ranges::copy(own, pens.m_crLine.begin()); };
    switch (definition.key) {
    case K::Tower: return use({candles.rise, candles.fall});
    case K::PostLine: return use({candles.flat, candles.rise, candles.fall});
    case K::PointAndFigure: return use({candles.fall, candles.rise});
    case K::SAR: return pens.m_nLineStyle.fill(static_cast<std::uint8_t>(DrawStyle::Circle));
    // Replaces bars by colour sticks, which works because DefaultSettings has already put the
    // definition's styles in place.
    case K::MACD:
        return std::replace(pens.m_nLineStyle.begin(), pens.m_nLineStyle.end(),
                            static_cast<std::uint8_t>(DrawStyle::Bar),
                            static_cast<std::uint8_t>(DrawStyle::ColorStick));
    case K::MinuteMap:
        // The place in the list is the pen's index. With black title text the second pen is a dark
        // amber instead of yellow.
        use({colors.frame, colors.titleText == Color::Black ? RGB(192, 128, 0) : Color::Yellow, candles.rise,
             candles.fall, Color::Magenta});
        pens.m_crLine[minute_pen::NetValue] = pens.m_crLine[minute_pen::Settlement] = Color::Magenta;
        pens.m_crLine[minute_pen::SingleColor] = colors.cursor.color;
        for (const int on : {minute_pen::Average, minute_pen::Leading, minute_pen::NetValue, minute_pen::Settlement})
            pens.m_nLineStyle[on] = 1;
        return;
    default:
        // Patterns are recognised by category, so a new one needs no case of its own.
        if (definition.category == Category::Pattern)
            use({candles.rise, candles.fall, candles.flat, Color::Magenta});
    }
}

}  // namespace

// Widths and styles keep the defaults of LinePens.
LinePens DarkPens()
{
    return {.m_crLine = {0x0000FF, 0x00FF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF, 0xFFFF00, 0xC0C0C0, 0xFF0000, 0x0080FF,
                         0x80FF00, 0x80FFFF, 0xFF80FF, 0xBEC8D2, 0xFFFF80, 0x808080, 0xFF8000}};
}

void ApplyLockedPens(const analysis_LineProperty& definition, LinePens& pens)
{
    for (int i = 0; i < kMaxLines; ++i) {
        const analysis_OutputLine& output = definition.lines[i];
        // AllGiven locks all three parts; otherwise each part needs its own flag. A line with
        // ColorGiven alone keeps its style and width.
        const auto locks = [&](std::uint32_t part) { return output.styleFlags & (part | line_flag::AllGiven); };
        if (locks(line_flag::ColorGiven))
            pens.m_crLine[i] = static_cast<COLORREF>(output.color);
        if (locks(line_flag::StyleGiven))
            pens.m_nLineStyle[i] = static_cast<std::uint8_t>(output.drawStyle);
        if (locks(line_flag::ThicknessGiven))
            pens.m_nLineWidth[i] = output.thickness;
    }
}

analysis_Paramete DefaultSettings(const analysis_LineProperty& definition, const CVQChartParamete& store)
{
    analysis_Paramete settings;
    static_cast<LinePens&>(settings) = store.m_defaultColor.pens;
    // The clamp keeps a definition's count within the fixed arrays.
    for (int i = 0; i < std::clamp(definition.lineCount, 0, kMaxLines); ++i) {
        const analysis_OutputLine& output = definition.lines[i];
        settings.m_cLineShown[i] = output.shown != 0;
        // A plain Line counts as no choice, so the store's own style stands.
        if (output.drawStyle != DrawStyle::Line)
            settings.m_nLineStyle[i] = static_cast<std::uint8_t>(output.drawStyle);
    }
    // A definition that shows none of its lines would leave nothing to see, so the first is shown.
    if (std::ranges::count(settings.m_cLineShown, 1) == 0)
        settings.m_cLineShown[0] = 1;
    // The order matters: the special pens build on the styles set above, and the locked pens come
    // last so that the definition wins over the look.
    ApplyOwnPens(definition, store.m_colors, settings);
    ApplyLockedPens(definition, settings);

    for (int i = 0; i < kMaxParameters; ++i)
        settings.m_Param[i] = definition.parameters[i].value;
    for (int i = 0; i < kMaxSignalParameters; ++i) {
        const analysis_InputDef& setting = definition.signalParameters[i];
        settings.m_nSignalValue[i] =
            static_cast<float>(setting.kind == ValueKind::Number ? setting.value.Double() : setting.value.Int());
    }

    const int key = definition.key;
    // A table entry replaces the whole signal part.
    if (const analysis_Signal* signal = FindDefaultSignal(key))
        static_cast<analysis_Signal&>(settings) = *signal;
    // A default scale from the table comes first, then the zero margin of MinuteMap, then the
    // general margin. Keys from ChartOwned on keep the margin of a new analysis_Scale.
    if (const analysis_Scale* scale = FindDefaultScale(key))
        static_cast<analysis_Scale&>(settings) = *scale;
    else if (key == K::MinuteMap)
        settings.m_cTopMargin = 0;
    else if (key < K::ChartOwned)
        settings.m_cTopMargin = kIndicatorMargin;
    return settings;
}

}  // namespace tt::chartkernel
