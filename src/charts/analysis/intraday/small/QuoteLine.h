#pragma once

// The row of labelled quote values above the small intraday chart: which items it shows for a security.

#include "charts/analysis/api/FieldText.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tt::charts {

/// How the items of a quote line are spaced and labelled.
enum class QuoteLayout {
    Plain,   ///< labels follow the captions setting; values take the field formatter's text
    Option,  ///< labels always shown, tighter spacing
    Stock,   ///< the price and the company's figures
    Fund,    ///< the price against the net value
    Bond,    ///< prices, interest, yields and dates
};

/// The room around the labels and values of a layout, in pixels.
struct QuoteSpacing {
    bool labelsAlways = false;  ///< drawn whatever the captions setting says
    int labelAt = 0;            ///< from the item's start
    int afterLabel = 0;
    int withoutLabel = 0;  ///< in place of a label that the captions setting hides
    int valueAt = 0;       ///< from the end of the label
    int afterValue = 0;
    bool blanksForEmpty = true;  ///< an empty value keeps its room with blanks; else it is left out
};

constexpr QuoteSpacing SpacingOf(QuoteLayout layout)
{
    switch (layout) {
    case QuoteLayout::Option: return {.labelsAlways = true, .afterLabel = 1, .afterValue = 4, .blanksForEmpty = false};
    case QuoteLayout::Stock: return {.afterLabel = 1, .withoutLabel = 5, .afterValue = 8};
    case QuoteLayout::Fund:
        return {.labelAt = 1, .withoutLabel = 8, .valueAt = 1, .afterValue = 6, .blanksForEmpty = false};
    case QuoteLayout::Bond: return {.labelAt = 1, .withoutLabel = 8, .valueAt = 1, .afterValue = 6};
    case QuoteLayout::Plain: break;
    }
    return {.labelAt = 1, .withoutLabel = 6, .valueAt = 1, .afterValue = 8};
}

/// A second text right after a value, in another field's colours.
struct QuoteNote {
    std::string text;
    int field = 0;
};

struct QuoteItem {
    std::string label;  ///< empty: none
    std::string value;  ///< empty: kept as blanks or left out, as the layout says
    int field = 0;      ///< whose colours the value takes
    ColorClass colorClass = ColorClass::Rise;
    std::optional<COLORREF> color = {};  ///< one that the text itself asked for
    bool literal = false;                ///< the label is shown as it stands, not in the user's language
    bool priceBox = false;               ///< the value takes the room of "00000.00", clipped to it
    bool trendArrow = false;             ///< the quote's trend arrow follows the value
    std::optional<QuoteNote> note = {};
};

struct QuoteLine {
    QuoteLayout layout = QuoteLayout::Plain;
    std::vector<QuoteItem> items;
};

struct QuoteLineContext {
    bool analysisView = false;  ///< the analysis view's own charts lay some classes out by their own lists
    bool historyDay = false;    ///< a past day is shown: the last trade's volume has no meaning
    int today = 0;              ///< yyyymmdd: names the last full year of a company without figures
    std::array<std::int32_t, 6> reportDates{};  ///< of the report periods of the quote's summary, in order
};

/// The items to draw for `quote`, whose figures are those of the day shown.
QuoteLine QuoteLineItems(const stock_hq& quote, const QuoteLineContext& context);

/// The fields that a host chose, in its order and with its captions. A past day has no last trade to show.
QuoteLine HostFieldItems(std::span<const VQPRICELIST_FIELDSET> fields, const stock_hq& quote, bool historyDay);

/// An exercise ratio such as "2.5 1:1": both numbers with three decimals, trailing zeros and points removed.
std::string RatioText(double a, double b);

}  // namespace tt::charts
