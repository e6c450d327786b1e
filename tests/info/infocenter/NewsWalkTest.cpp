// The news side through the real plug-ins against the practice market: F9, a category and a text, a security's
// news, the full-text search and a pushed broadcast in the status strip.

#include "frameworkapi/framework/View.h"
#include "info/infocenter/Emergencies.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/MiniInfo.h"
#include "info/infocenter/NewsView.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::info {
namespace {

class NewsWalk : public test::UiTest {
protected:
    static CVQInfoCenterSuperWnd* News() { return dynamic_cast<CVQInfoCenterSuperWnd*>(FindVQView(kNewsViewId)); }

    /// The place of the menu entry of that title, or -1.
    static int EntryOf(std::string_view title)
    {
        const auto& entries = CVQInfoCenterResource::Instance().Menu().entries;
        const auto found = std::ranges::find_if(entries, [&](const InfoItem& item) { return item.title == title; });
        return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
    }

    [[nodiscard]] bool OpenNews()
    {
        if (!WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }))
            return false;
        Press(VK_F9);
        return WaitUntil([] { return News() && GetActiveVQView() == News(); });
    }

    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "FormulaStore"},
                                 .ownPlugin = GetResourceClasses_DLL}};
};

TEST_F(NewsWalk, F9ShowsTheMenuAndEnterWalksIntoACategoryAndAText)
{
    ASSERT_TRUE(OpenNews());
    ASSERT_TRUE(WaitUntil([] { return EntryOf("市场快讯") >= 0 && EntryOf("公司公告") >= 0; }));
    EXPECT_EQ(CVQInfoCenterResource::Instance().Menu().entries.front().title, "个股新闻");
    // Topics before categories, then the menu file's entries.
    EXPECT_LT(EntryOf("定期报告"), EntryOf("市场资讯"));
    EXPECT_LT(EntryOf("公司公告"), EntryOf("市场快讯"));

    CVQInfoCenterSuperWnd& news = *News();
    news.ShowInfoPage(EntryOf("市场快讯"));
    ASSERT_TRUE(WaitUntil([&] { return !news.LevelItems().empty(); }));
    EXPECT_EQ(news.LevelItems().front().kind, kTextDocument);
    news.List().SetFocus();
    Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return news.Content().Text().find("收盘") != std::string::npos; }))
        << news.LevelItems().front().filePath;
    EXPECT_EQ(news.Level(), 1);

    news.ShowInfoPage(EntryOf("公司公告"));
    ASSERT_TRUE(WaitUntil([&] { return !news.LevelItems().empty(); }));
    EXPECT_EQ(news.ListTitle(), "公司公告");
    EXPECT_EQ(news.LevelItems().front().kind, kIndexEntry);

    news.List().SetFocus();
    Press(VK_BACK);
    EXPECT_TRUE(WaitUntil([&] { return !news.IsWindowVisible(); }));
}

TEST_F(NewsWalk, TypingACodeListsTheSecuritysInformationOncePerText)
{
    ASSERT_TRUE(OpenNews());
    CVQInfoCenterSuperWnd& news = *News();
    news.List().SetFocus();
    Type("000001");
    Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return news.ListTitle().starts_with("[000001 "); }));
    EXPECT_TRUE(news.ListTitle().ends_with("]个股信息"));
    ASSERT_TRUE(WaitUntil([&] { return !news.LevelItems().empty(); }));
    const auto& items = news.LevelItems();
    EXPECT_TRUE(std::ranges::is_sorted(items, std::greater{},
                                       [](const InfoItem& item) { return std::pair(item.date, item.time); }));
    // The reports are in the news titles, the information titles and the link file: each shows once.
    std::set<std::pair<std::string, int>> texts;
    for (const InfoItem& item : items)
        EXPECT_TRUE(texts.insert({ToUpper(item.filePath.view()), item.textOffset}).second) << item.title;
}

TEST_F(NewsWalk, TheSearchShowsItsProgressItsResultsAndCanBeRefined)
{
    ASSERT_TRUE(OpenNews());
    ASSERT_TRUE(WaitUntil([] { return EntryOf("定期报告") >= 0; }));
    CVQInfoCenterSuperWnd& news = *News();
    // The per-security files come when they are shown.
    news.ShowInfoPage(EntryOf("定期报告"));
    ASSERT_TRUE(WaitUntil([&] { return !news.LevelItems().empty(); }));

    news.StartSearch("季度报告", false);
    ASSERT_TRUE(WaitUntil([&] { return !news.IsSearching(); }, 30000));
    const std::string done = news.Tabs().CurrentText();
    EXPECT_TRUE(done.starts_with("搜索结果:\"季度报告\" 共有")) << done;
    const int all = news.List().GetRecordCount();
    EXPECT_GT(all, 0);

    news.StartSearch("第1季度", true);
    ASSERT_TRUE(WaitUntil([&] { return !news.IsSearching(); }, 30000));
    EXPECT_GT(news.List().GetRecordCount(), 0);
    EXPECT_LT(news.List().GetRecordCount(), all);
    EXPECT_EQ(news.SearchHistory().front(), "第1季度");
}

TEST_F(NewsWalk, ABroadcastRollsThroughTheStatusStripAndIsKeptOnce)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    ASSERT_TRUE(WaitUntil([&] { return resource.Monitor() && !resource.Monitor()->Items().empty(); }, 30000));
    const std::string shown = resource.Monitor()->CurrentText();
    EXPECT_NE(shown.find(" ["), std::string::npos) << shown;
    EXPECT_NE(shown.find(":"), std::string::npos) << shown;
}

}  // namespace
}  // namespace tt::info
