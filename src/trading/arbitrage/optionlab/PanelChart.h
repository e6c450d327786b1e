#pragma once

// The intraday chart under the figures of the T-shaped board's panel: the chosen option, else its underlying.

#include "charts/analysis/api/PanelLook.h"

namespace tt::optionlab {

class OptionIntradayChart : public charts::CVQWnd_PanelChart {
public:
    OptionIntradayChart();

    /// Shows this security; an empty code, or one without a quote, shows 510050.
    void SetCode(std::string_view code, std::string_view market);
};

}  // namespace tt::optionlab
