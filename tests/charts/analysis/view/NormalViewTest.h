#pragma once

// The base of the tests that work in the terminal's normal analysis view on the practice market.

#include "charts/analysis/api/ChartScreen.h"
#include "charts/analysis/view/ClassicView.h"
#include "quotes/hub/api/Quotes.h"
#include "support/ui/UiTest.h"

namespace tt::charts {

class NormalViewTest : public test::UiTest {
protected:
    /// Waits for the practice market's quotes, then makes the normal analysis view the active one.
    void OpenNormalView()
    {
        ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }));
        view = dynamic_cast<CVQVQMeView*>(FindActiveChart(true));
        ASSERT_TRUE(view);
        ActiveVQView(*view);
        Pump();
    }

    CVQVQMeView* view = nullptr;
};

}  // namespace tt::charts
