/*
 * Formats and limits property numbers, and builds fonts from stored settings.
 */
#include "base/Format.h"
#include "frameworkapi/controls/Binding.h"
#include "frameworkapi/controls/ColorSets.h"
#include "frameworkapi/ui/DC.h"

namespace tt {

std::string VQPROPERTY_FORMAT::Text(double value) const
{
    return Format("%.*f", decimals, value);
}

double VQPROPERTY_FORMAT::Limit(double value) const
{
    const double scale = std::pow(10.0, decimals);
    // With 2 decimals, 1.239 becomes 123.9, then 124, then 1.24.
    const double rounded = std::round(value * scale) / scale;
    // An overflow while scaling falls back to the unrounded value. The bounds apply last, and NaN
    // ends up as the minimum.
    return std::max(minimum, std::min(std::isfinite(rounded) ? rounded : value, maximum));
}

CFont FontSetting::Font() const
{
    // Settings come from files, so the size may be anything.
    constexpr int kLargest = 200;
    return CFont(std::clamp(size, -kLargest, kLargest), (bold ? FontStyle::Bold : 0) | (italic ? FontStyle::Italic : 0),
                 face);
}

}  // namespace tt
