// The home page's menu of a security, which the windows that show one pop up through the framework, against the
// practice market.

#include "base/Format.h"
#include "charts/analysis/api/ChartScreen.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/StudioView.h"
#include "info/companyprofile/api/ProfileCommands.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassMembership.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::startpage {
namespace {

using charts::Screen::Intraday, charts::Screen::KLine;

/// The texts of the menu's items, without its separators.
std::vector<std::string> ItemTexts(const CMenu& menu)
{
    std::vector<std::string> texts;
    for (const MenuItem& item : menu.items) {
        if (!item.IsSeparator())
            texts.push_back(item.text);
    }
    return texts;
}

// Finds an item by the start of its text, since some texts go on with the security's name. The
// pointer leads into the menu's own items, so it must not be used after the next PopUp, which
// replaces LastMenu. Null when no item matches.
const MenuItem* FindItem(const CMenu& menu, std::string_view start)
{
    const auto item =
        std::ranges::find_if(menu.items, [&](const MenuItem& each) { return each.text.starts_with(start); });
    return item == menu.items.end() ? nullptr : &*item;
}

/// Pops the menu up as the windows do; each fixture loads its own plug-ins.
class MenuTest : public test::UiTest {
protected:
    void SetUp() override
    {
        // The terminal is a member of the derived fixture, so it is built before SetUp runs. The
        // tests need the quotes in: PopUp looks the security up, and NameOf throws when there is
        // no quote.
        ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }));
    }

    /// Pops up the menu of a security as a chart's title does, and answers it with the choice queued before.
    void PopUp(std::string_view code, std::string_view market)
    {
        // A failed assertion leaves only PopUp, and the calling test goes on.
        const auto record = quotes::SearchHistoryCode(code, market);
        ASSERT_TRUE(record) << code;
        // Cleared first, so that the menu of an earlier call cannot pass for this one when none
        // pops up.
        LastMenu() = {};
        ShowInstrumentMenu(CRect::At({300, 200}, {}), *record);
        Pump();
    }
    static std::string NameOf(std::string_view code, std::string_view market)
    {
        return quotes::GetQuoteByCode(code, market).value().name.str();
    }
};

class InstrumentMenu : public MenuTest {
protected:
    static charts::ChartScreen* ChartView()
    {
        // Null when there is no chart view or the view is of another type; callers must check
        // before use.
        return dynamic_cast<charts::ChartScreen*>(GetActiveVQDocumentView(charts::kChartDocuments, false));
    }
    static std::string ShownCode(charts::ChartScreen& view)
    {
        return view.GetVQData("当前品种").As<const stock_hq*>()->code.str();
    }

    test::LiveTerminal terminal{
        *this,
        {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "FormulaStore", "InfoCenter", "CompanyProfile"}}};
};

TEST_F(InstrumentMenu, AStockIsOfferedItsChartsItsF10ItsListsAndItsAttention)
{
    PopUp("600000", "SH");
    // The whole list is compared, so an extra item or a changed order fails as well.
    EXPECT_EQ(ItemTexts(LastMenu()),
              (std::vector<std::string>{"分时走势", "技术分析", "F10资料",
                                        Format("将《%s》加入自选", NameOf("600000", "SH")), "关注标志"}));
    for (const std::string_view popup : {"将", "关注标志"}) {
        const MenuItem* item = FindItem(LastMenu(), popup);
        ASSERT_TRUE(item && item->isPopup) << ToUtf8(popup);
        EXPECT_FALSE(item->popup.items.empty()) << ToUtf8(popup);
    }
}

TEST_F(InstrumentMenu, EachChartItemShowsTheClickedSecurityAndNotTheOneOnTheActiveView)
{
    struct Case {
        std::string_view item;
        UINT screen;
    };
    for (const auto& [item, screen] : {Case{"分时走势", Intraday}, Case{"技术分析", KLine}}) {
        charts::ChartScreen* view = ChartView();
        ASSERT_TRUE(view);
        // Picks the security that the chart does not show: with 600000 on the chart, 000001 is
        // clicked, and otherwise 600000. A menu that ignored the click and left the chart as it
        // was would then fail.
        const auto [code, market] =
            ShownCode(*view) == "600000" ? std::pair("000001", "SZ") : std::pair("600000", "SH");
        // Puts the home page in front, so the chosen item has to bring the chart view back by
        // itself.
        ActiveVQView(kStudioViewId);
        // The choice must be queued before PopUp, which has no other answer for the menu.
        ChooseMenu(std::string(item));
        PopUp(code, market);
        EXPECT_EQ(GetActiveVQView(), view) << ToUtf8(item);
        EXPECT_EQ(view->GetScreenState().screen, screen) << ToUtf8(item);
        EXPECT_EQ(ShownCode(*view), code) << ToUtf8(item);
    }
}

TEST_F(InstrumentMenu, F10OpensTheCompanyInformationOfTheClickedSecurity)
{
    ChooseMenu("F10资料");
    PopUp("600000", "SH");
    ASSERT_TRUE(GetActiveVQView());
    EXPECT_EQ(GetActiveVQView()->GetViewID(), profile::kProfileViewId);
    // The page's text may come after the view is active, hence the wait.
    EXPECT_TRUE(WaitUntil([&] { return Shows(*GetActiveVQView(), NameOf("600000", "SH")); }));
}

TEST_F(InstrumentMenu, ANewListOfTheSelfSelectedGetsTheClickedSecurity)
{
    // Asks the class membership rather than the menu, so it shows what was really stored. A
    // security can belong to several classes; one of the self-selected kind is enough.
    const auto inSelfSelected = [] {
        const SecurityKey key{.market = "SZ", .code = "000001"};
        const auto classes = quotes::GetBelongingClasses(std::span(&key, 1));
        return std::ranges::any_of(classes, [](const quotes::BelongingClass& each) {
            return each.documentKind == quotes::ClassKind::SelfSelected;
        });
    };
    // Without this the last check could pass on a list that held the security before.
    ASSERT_FALSE(inSelfSelected());
    ChooseMenu("新建自选");
    // Queued ahead of PopUp too, because the dialog opens while PopUp is still running. Return
    // accepts it as it stands.
    AnswerModal([&](CWnd&) { Press(VK_RETURN); });
    PopUp("000001", "SZ");
    EXPECT_TRUE(inSelfSelected());
}

class InstrumentMenuWithoutCharts : public MenuTest {
protected:
    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}}};
};

TEST_F(InstrumentMenuWithoutCharts, OffersOnlyWhatTheLoadedPluginsDo)
{
    PopUp("600000", "SH");
    // With the quote plug-in alone, the five items shrink to one: the charts, F10 and the
    // attention mark go with the plug-ins left out.
    EXPECT_EQ(ItemTexts(LastMenu()), std::vector<std::string>{Format("将《%s》加入自选", NameOf("600000", "SH"))});
}

}  // namespace
}  // namespace tt::startpage
