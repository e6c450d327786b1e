#pragma once

#include "info/companyprofile/ProfileView.h"
#include "support/ui/UiTest.h"

#include <chrono>
#include <thread>

namespace tt::profile {

/// Returns once the figures and the page files that the view reads behind the window are in, and with them the page
/// asked for meanwhile. Timers do not run meanwhile.
inline void AwaitFigures(test::UiDriver& ui, const CVQView_BaseView& view)
{
    // A notice of a file that came is work posted to the window thread, and starts a read of its own.
    ui.Pump();
    for (int wait = 0; view.IsReading() && wait < 10000; ++wait) {
        ui.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(view.IsReading());
}

}  // namespace tt::profile
