// The company information browser through the real plug-ins against the practice market: F10 on a stock, a walk
// over the sections, and the ten largest holders with their moves and one holder's history.

#include "frameworkapi/framework/View.h"
#include "info/companyprofile/ProfileView.h"
#include "info/companyprofile/Sections.h"
#include "info/companyprofile/api/ProfileCommands.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::profile {
namespace {

class ProfileWalk : public test::UiTest {
protected:
    static CVQView_BaseView* Profile() { return dynamic_cast<CVQView_BaseView*>(FindVQView(kProfileViewId)); }
    static bool Shows(std::string_view text)
    {
        return Profile() && Profile()->ShownText().find(text) != std::string::npos;
    }

    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "FormulaStore"},
                                 .ownPlugin = GetResourceClasses_DLL}};
};

TEST_F(ProfileWalk, F10ShowsTheSectionsAndTheLargestHoldersWithTheirMoves)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    Press(VK_F10);
    ASSERT_TRUE(WaitUntil([] { return Profile() && GetActiveVQView() == Profile(); }));
    CVQView_BaseView& view = *Profile();
    EXPECT_EQ(view.Security().code, "000001");

    view.ShowSection(SectionNo::TopHolders);
    ASSERT_TRUE(WaitUntil([] { return Shows("持股合计:"); }));
    // Four report dates: the newest list compares with the one before.
    EXPECT_TRUE(Shows("上期"));
    const std::string page = view.ShownText();
    EXPECT_TRUE(page.find("新进") != std::string::npos || page.find("升") != std::string::npos ||
                page.find("跌") != std::string::npos || page.find("未变") != std::string::npos);
    const std::string largest = view.Figures().holders.back().name.str();
    view.FollowLink(std::string(kHolderLink) + largest + "]");
    EXPECT_TRUE(Shows("股东持股历史"));

    // Every section shows a page of its own, with the security's name in its title.
    for (const Section& section : StockSections()) {
        if (section.number >= 200 && section.number < 300)
            continue;
        view.ShowSection(section.number);
        EXPECT_EQ(view.Section(), section.number);
        EXPECT_TRUE(Shows(view.Security().name)) << section.number;
    }
    view.ShowSection(SectionNo::Text);
    EXPECT_TRUE(WaitUntil([] { return Shows("【公司概况】"); }));
    view.ShowSection(SectionNo::Summary);
    EXPECT_TRUE(WaitUntil([] { return Shows("最新报告期"); }));
}

}  // namespace
}  // namespace tt::profile
