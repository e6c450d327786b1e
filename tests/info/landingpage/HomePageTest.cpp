// The home page on the screen, beside the views that stand in the screen's corner.

#include "base/Format.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/StudioView.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::startpage {
namespace {

/// The buttons of a window and of its windows, where they are on the screen.
void CollectButtons(const CWnd& window, std::vector<std::pair<std::string, CRect>>& buttons)
{
    for (const CWnd* child : window.GetChildren()) {
        if (!child->IsWindowVisible())
            continue;
        if (dynamic_cast<const CButton*>(child))
            buttons.emplace_back(child->GetWindowText(), child->GetWindowRect());
        CollectButtons(*child, buttons);
    }
}

class HomePage : public test::UiTest {
protected:
    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub", "InfoCenter"}}};
};

TEST_F(HomePage, NoButtonLiesUnderTheImportantInformationInTheScreensCorner)
{
    const CRect corner = GetScreenCornerArea();
    ASSERT_FALSE(corner.IsRectEmpty());
    const CRect screen = GetWorkArea(corner.CenterPoint());
    // A main window that fills a screen of 1440 x 900, and lower ones whose lower right corner is the screen's, where
    // the page's last rows reach under the corner, the last too low for the page above it.
    for (const CSize size : {CSize{1440, 900}, CSize{1440, 620}, CSize{1280, 560}}) {
        SCOPED_TRACE(Format("%dx%d", size.cx, size.cy));
        terminal.Frame().MoveWindow(CRect::At(screen.BottomRight() - CPoint{size.cx, size.cy}, size));
        ActiveVQView(kStudioViewId);
        Pump();
        CVQView* home = FindVQView(kStudioViewId);
        ASSERT_TRUE(home && home->IsWindowVisible());
        // A view too low for the page above the corner scrolls it out from under the corner.
        Wheel(*home, {10, 10}, -20);
        std::vector<std::pair<std::string, CRect>> buttons;
        CollectButtons(*home, buttons);
        ASSERT_GT(buttons.size(), 10u);
        for (const auto& [text, place] : buttons)
            EXPECT_TRUE(place.Intersected(corner).IsRectEmpty()) << text;
    }
}

}  // namespace
}  // namespace tt::startpage
