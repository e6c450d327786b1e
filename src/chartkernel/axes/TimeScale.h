// The ticks, labels and grid lines of the date axis. They need no window.
#pragma once

#include "chartkernel/api/ChartCtrl.h"
#include "frameworkapi/ui/DC.h"

#include <string>

namespace tt::chartkernel {

/// What the date axis draws for the bars in view.
struct TimeScale {
    struct Tick {
        int x;
        int length;
    };
    struct Label {
        int x;
        std::string text;
        UINT align = TA_LEFT;
        bool major = false;  ///< a year or an earlier day: it has a font and colour of its own
    };

    std::vector<Tick> ticks;
    std::vector<Label> labels;
    std::vector<GridEntry> grid;
};

/// The scale of a view that `LayOutBars` has fitted into `band`, for labels whose digits are `digitWidth` wide.
TimeScale BuildTimeScale(const VQPRICE_KCHARTCTRL& ctrl, const CRect& band, int digitWidth, bool kLineMode);

/// "2024.01.31".
std::string FormatDate(int date);

/// The time of a bar as exactly as its period needs it: "09:35" or "09:35:20".
std::string FormatBarTime(int seconds, int period);

/// The cursor's label: the date without its century, the weekday and, within a day, the time.
std::string CursorDateText(const analysisdata& bar, int period);

}  // namespace tt::chartkernel
