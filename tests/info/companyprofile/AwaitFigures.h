#pragma once

// What the tests of the browser through the real plug-ins share: opening it, and waiting for what it reads behind the
// window.

#include "frameworkapi/framework/View.h"
#include "info/companyprofile/CompanyProfile.h"
#include "info/companyprofile/ProfileView.h"
#include "info/companyprofile/api/ProfileCommands.h"
#include "quotes/hub/api/Quotes.h"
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

inline CVQView_BaseView* ProfileView()
{
    return dynamic_cast<CVQView_BaseView*>(FindVQView(kProfileViewId));
}

/// The browser on a section of a security, once its quote is there.
inline CVQView_BaseView& OpenOnItsQuote(test::UiDriver& ui, int section, std::string_view market, std::string_view code)
{
    EXPECT_TRUE(ui.WaitUntil([&] { return quotes::GetQuoteByCode(code, market).has_value(); }));
    OpenProfile(section, market, code);
    EXPECT_TRUE(ui.WaitUntil([] { return ProfileView() != nullptr; }));
    return *ProfileView();
}

}  // namespace tt::profile
