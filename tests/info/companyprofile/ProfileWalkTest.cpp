// The company information browser through the real plug-ins against the practice market: F10 on a stock, a walk
// over the sections, and the ten largest holders with their moves and one holder's history.

#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Menu.h"
#include "info/companyprofile/CompanyProfile.h"
#include "info/companyprofile/FundHoldView.h"
#include "info/companyprofile/HolderSearchView.h"
#include "info/companyprofile/ProfileView.h"
#include "info/companyprofile/ReportList.h"
#include "info/companyprofile/Sections.h"
#include "info/companyprofile/UserTables.h"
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
    EXPECT_TRUE(Shows("搜索其它持仓"));

    // Every section shows a page of its own, with the security's name in its title.
    for (const Section& section : StockSections()) {
        if (section.number >= 200 && section.number < 300)
            continue;
        view.ShowSection(section.number);
        EXPECT_EQ(view.Section(), section.number);
        EXPECT_TRUE(Shows(view.Security().name)) << section.number;
    }
    // The cross sections of the report slots are named after them, from the newest on.
    view.ShowSection(SectionNo::FirstCrossSection + 2);
    EXPECT_TRUE(Shows("最新一期"));
    view.ShowSection(SectionNo::FirstCrossSection + 7);
    EXPECT_TRUE(Shows("前五期"));
    view.ShowSection(SectionNo::Text);
    EXPECT_TRUE(WaitUntil([] { return Shows("【公司概况】"); }));
    view.ShowSection(SectionNo::Summary);
    EXPECT_TRUE(WaitUntil([] { return Shows("最新报告期"); }));
    // The company's record comes from the server too: its name links to its web address.
    EXPECT_TRUE(WaitUntil([] { return Shows("股份有限公司"); }));
    // The funds that hold the company come from a file of their own.
    view.ShowSection(SectionNo::HoldingFunds);
    EXPECT_TRUE(WaitUntil([] { return Shows("持股合计："); }));
    EXPECT_TRUE(Shows("量增"));
    // The settings pages edit the report colours of the pages, the list and the diagram.
    PropertyPages pages;
    ASSERT_TRUE(view.OnSetPropertyInfo(pages));
    ASSERT_EQ(pages.pages.size(), 3u);
    EXPECT_EQ(pages.pages[0].caption, "IE页面");
    view.ShowSection(SectionNo::Statements);
    EXPECT_TRUE(Shows("利润表"));
    EXPECT_TRUE(Shows("主营业务收入(万元)"));
}

TEST_F(ProfileWalk, ACrossSectionTableSortsByItsHeads)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    OpenProfile(SectionNo::FirstCrossSection, "SZ", "000001");
    ASSERT_TRUE(Profile());
    CVQList_Report& list = Profile()->Report();
    ASSERT_TRUE(WaitUntil([&] { return list.IsWindowVisible() && list.GetRecordCount() > 1; }));
    const ReportTable& table = list.Table();
    const auto price = std::ranges::find(table.columns, "成交价", &ReportColumn::name);
    ASSERT_NE(price, table.columns.end());
    const auto column = static_cast<std::size_t>(price - table.columns.begin());
    // Shown after the line numbers.
    const CPoint head = list.GetItemRect(-1, static_cast<int>(column) + 1).CenterPoint();
    const auto shown = [&] {
        std::vector<double> values;
        for (int line = 0; line < list.GetLineCount(); ++line)
            values.push_back(list.GetItemData<ReportLine>(line)->values[column].value_or(-1));
        return values;
    };
    Click(list, head);
    EXPECT_TRUE(std::ranges::is_sorted(shown(), std::greater{}));
    EXPECT_EQ(list.ChartColumn(), static_cast<int>(column));
    Click(list, head);
    EXPECT_TRUE(std::ranges::is_sorted(shown()));
    Click(list, head);
    EXPECT_EQ(list.GetDataBufferRecord(0), 0);
    EXPECT_EQ(list.GetDataBufferRecord(1), 1);

    // A table of the user's own joins the tree and shows its columns; deleted, it is gone.
    StoredTable own{.id = FirstFreeId(Profile()->UserTables(), false), .columnCount = 2};
    own.name = "我的对比";
    own.items[0] = 17;
    own.items[1] = 526;
    Profile()->KeepTable(own);
    EXPECT_EQ(Profile()->Section(), own.id);
    ASSERT_TRUE(WaitUntil([&] { return list.Table().columns.size() == 2; }));
    EXPECT_EQ(list.Table().columns[0].name, "成交价");
    EXPECT_TRUE(Profile()->Tree().Tree().FindItem(
        [&](HTREEITEM item) { return Profile()->Tree().Tree().GetItemText(item) == "我的对比"; }));
    Profile()->DeleteTable(own.id);
    EXPECT_TRUE(Profile()->UserTables().empty());
    EXPECT_EQ(Profile()->Section(), SectionNo::FirstCrossSection + 1);
}

TEST_F(ProfileWalk, TheLargestHoldersAreSearchedAndTheFundsRanked)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    // The holders of a company are at hand once its page has been shown.
    OpenProfile(SectionNo::TopHolders, "SZ", "000001");
    ASSERT_TRUE(WaitUntil([] { return Shows("持股合计:"); }));
    const std::string largest = Profile()->Figures().holders.front().name.str();

    CVQResource& module = *GetResourceClass(kResourceName);
    CMenu menu;
    module.GetResourceAppStudioMenu("资讯", menu);
    ASSERT_TRUE(menu.Find(MenuId::HolderSearch));
    module.DoResourceAppStudioMenu(MenuId::HolderSearch);
    auto* search = dynamic_cast<CVQView_10Holder*>(FindVQView(kHolderSearchViewId));
    ASSERT_TRUE(search);
    // The holder's history page starts the search on its name.
    Profile()->FollowLink(std::string(kHolderLink) + largest + "]");
    Profile()->FollowLink(std::string(kSearchLink) + largest + "]");
    EXPECT_TRUE(search->IsSearching());
    ASSERT_TRUE(WaitUntil([&] { return !search->IsSearching(); }, 60000));
    EXPECT_TRUE(search->ProgressText().starts_with("搜索完成，共发现:")) << search->ProgressText();
    const auto found = search->List().Rows<Shareholding>();
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(std::ranges::all_of(found, [&](const Shareholding& each) { return each.holder == largest; }));
    EXPECT_TRUE(std::ranges::any_of(found, [](const Shareholding& each) { return each.code == "000001"; }));

    // The ranking comes from the server the first time it is shown.
    const MenuItem* heaviest = menu.Find(MenuId::FirstFundRanking + 1);
    ASSERT_TRUE(heaviest);
    EXPECT_EQ(heaviest->text, "基金重仓排行");
    module.DoResourceAppStudioMenu(heaviest->id);
    auto* funds = dynamic_cast<CVQView_FundHoldView*>(FindVQView(kFundHoldViewId));
    ASSERT_TRUE(funds);
    ASSERT_TRUE(WaitUntil([&] { return funds->CurrentList().GetRecordCount() > 0; }, 60000));
    const auto lines = funds->CurrentList().Rows<FundRankRecord>();
    EXPECT_TRUE(std::ranges::is_sorted(lines, std::greater{}, &FundRankRecord::value));
    EXPECT_TRUE(std::ranges::all_of(lines, [&](const FundRankRecord& each) { return each.date == funds->Date(); }));
    EXPECT_GT(funds->PreviousList().GetRecordCount(), 0);
    EXPECT_EQ(funds->Shown().dates.size(), 4u);

    funds->LoadRanking(IndustryHoldings);
    ASSERT_TRUE(WaitUntil([&] { return funds->CurrentList().GetRecordCount() > 0; }, 60000));
    const auto industries = funds->CurrentList().Rows<FundRankRecord>();
    EXPECT_TRUE(std::ranges::is_sorted(industries, {}, [](const FundRankRecord& each) { return each.code.view(); }));
}

}  // namespace
}  // namespace tt::profile
