#pragma once

#include "charts/analysis/shell/documents/MonitorDocument.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {

struct MonitorText {
    std::string text = {};
    COLORREF color = 0;
};

/// The texts of all columns; an empty one takes no room.
std::array<MonitorText, VQSTOCKMONITOR_SET::ItemCount> MonitorTexts(const quotes::VQStatusIndexInfo& info,
                                                                    const VQSTOCKMONITOR_SET& set);

}  // namespace tt::charts
