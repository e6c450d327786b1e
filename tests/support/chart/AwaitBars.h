#pragma once

#include "chartkernel/api/BaseChart.h"
#include "support/ui/UiTest.h"

#include <chrono>
#include <thread>

namespace tt::test {

/// Returns once the bars that the chart reads behind the window, for a security that it was just given, are shown.
/// Timers do not run meanwhile.
inline void AwaitBars(UiDriver& ui, const chartkernel::CVQWndPLXBaseChart& chart)
{
    // A chart that was just shown asks for its bars as it paints, which is work posted to the window thread.
    ui.Pump();
    for (int wait = 0; chart.IsReadingBehind() && wait < 10000; ++wait) {
        ui.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(chart.IsReadingBehind());
    ui.Pump();
}

}  // namespace tt::test
