#pragma once

// The row of labelled quote values above the small intraday chart: which items it shows for a security.

#include "charts/analysis/api/FieldText.h"

#include <string>
#include <vector>

namespace tt::charts {

/// How the items of a quote line are spaced and labelled.
enum class QuoteLayout {
    Plain,   ///< labels follow the captions setting; values take the field formatter's text
    Option,  ///< labels always shown, tighter spacing
};

struct QuoteItem {
    std::string label;  ///< empty: none
    std::string value;  ///< empty: the item keeps its room with blanks (Plain) or is left out (Option)
    int field = 0;      ///< whose colours the value takes
    ColorClass colorClass = ColorClass::Rise;
    std::optional<COLORREF> color = {};  ///< one that the text itself asked for
};

struct QuoteLine {
    QuoteLayout layout = QuoteLayout::Plain;
    std::vector<QuoteItem> items;
};

struct QuoteLineContext {
    bool analysisView = false;  ///< the analysis view's own charts lay some classes out by their own lists
    bool historyDay = false;    ///< a past day is shown: the last trade's volume has no meaning
};

/// The items to draw for `quote`, whose figures are those of the day shown.
QuoteLine QuoteLineItems(const stock_hq& quote, const QuoteLineContext& context);

/// An exercise ratio such as "2.5 1:1": both numbers with three decimals, trailing zeros and points removed.
std::string RatioText(double a, double b);

}  // namespace tt::charts
