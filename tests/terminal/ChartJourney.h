#pragma once

#include "chartkernel/api/BaseChart.h"
#include "frameworkapi/framework/View.h"
#include "support/ui/UiTest.h"

namespace tt::test {

/// A whole-program test that goes through a security's K-line chart, opened from the quote list as a user does.
class ChartJourney : public UiTest {
protected:
    /// The chart on the screen, of bars or of the day, else null.
    static chartkernel::CVQWndPLXBaseChart* Chart()
    {
        for (const CVQView* view : GetVQViewRegistList()) {
            if (auto* chart = dynamic_cast<chartkernel::CVQWndPLXBaseChart*>(view->GetMainVQWnd()))
                return chart;
        }
        return nullptr;
    }

    /// Types the code into the quote list of the frame, and Enter once more for its K-line chart.
    void OpenChart(CWnd& frame, std::string_view code)
    {
        ASSERT_TRUE(WaitUntil([&] { return Shows(frame, "000002"); }, 30000));
        ClickText(frame, "000002");
        Type(code);
        Press(VK_RETURN);
        Press(VK_RETURN);
        ASSERT_TRUE(WaitUntil([code] {
            return Chart() && Chart()->m_bKLineMode && Chart()->m_pStockHQ && Chart()->m_pStockHQ->code == code;
        }));
    }
};

}  // namespace tt::test
