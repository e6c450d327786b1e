// The news side through the real plug-ins against the practice market: F9, a category and a text, a security's
// news, the full-text search and a pushed broadcast in the status strip.

#include "BroadcastPackets.h"
#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/ViewWindows.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/ArchivesView.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "info/infocenter/BroadcastSettings.h"
#include "info/infocenter/BrowseView.h"
#include "info/infocenter/Emergencies.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/InfoFiles.h"
#include "info/infocenter/InfoSources.h"
#include "info/infocenter/MineStatus.h"
#include "info/infocenter/MiniInfo.h"
#include "info/infocenter/MyLists.h"
#include "info/infocenter/NewsView.h"
#include "info/infocenter/ScrollInfo.h"
#include "info/infocenter/SeeMine.h"
#include "info/infocenter/TextSearch.h"
#include "info/infocenter/TodayList.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Quotes.h"
#include "support/saves/WaitingFile.h"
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
        // After the status strip's first load, which brings up the urgent broadcasts beside the view.
        CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
        if (!WaitUntil([&] { return resource.Monitor() && !resource.Monitor()->Items().empty(); }, 30000))
            return false;
        Press(VK_F9);
        // The menu is built again as its files arrive, the broker's index last: its places move until then.
        return WaitUntil(
            [] { return News() && GetActiveVQView() == News() && EntryOf("晨会纪要") >= 0 && !News()->Reading(); });
    }

    /// The news view's level, which it reads behind the window, has come and shows.
    [[nodiscard]] bool AwaitLevel()
    {
        return WaitUntil([] { return News() && !News()->Reading(); });
    }

    /// The news view shows the category or topic of that title, once the menu offers it, and its level has come.
    [[nodiscard]] bool ShowEntry(std::string_view title)
    {
        if (!WaitUntil([&] { return EntryOf(title) >= 0; }))
            return false;
        News()->ShowInfoPage(EntryOf(title));
        return AwaitLevel();
    }

    /// The urgent broadcast that the start brings up beside the view has its text. Its file is one of the market's
    /// news: a test that stands a pipe in place of such a file no longer relies on the broadcast to have fetched it,
    /// nor has the broadcast's answer put it back over the pipe meanwhile.
    [[nodiscard]] bool AwaitBroadcastText()
    {
        return WaitUntil([] {
            auto* important = dynamic_cast<CVQView_Emergencies*>(FindVQView(kImportantInfoViewId));
            return important && !important->Content().Reading() && !important->Content().Text().empty();
        });
    }

    /// Stands a pipe at a file while `read` begins to read it, as a read waits for a busy disk, and puts the file back
    /// before the read ends: the read finds nothing, and the file is here, as another window's request brings it
    /// meanwhile.
    [[nodiscard]] bool FileComesWhileItsReadFindsNone(const Path& file, const std::function<void()>& read)
    {
        using namespace std::chrono_literals;
        const Path kept = Path(file).concat(".kept");
        if (!RenameFile(file, kept))
            return false;
        test::WaitingFile held(file, 10s);
        read();
        const bool waited = held.Made() && WaitUntil(test::WaitingFile::SomeoneWaits, 5000);
        const bool back = RemoveFile(file) && RenameFile(kept, file);
        held.Release();
        return waited && back && WaitUntil([] { return !test::WaitingFile::SomeoneWaits(); }, 5000);
    }

    /// Brings title files here whole, as the windows ask for them: a read of them then gives the same rows whenever
    /// it comes, and the answers to the windows' own requests bring nothing new.
    [[nodiscard]] bool FetchTitleFiles(const std::vector<std::string>& paths)
    {
        return FetchFiles(paths, quotes::RequestTitleFile);
    }
    /// Brings files here for a window of the test's own, as another window's request would.
    [[nodiscard]] bool FetchFiles(const std::vector<std::string>& paths, const quotes::FileCommand& request)
    {
        struct Listener : CVQWnd {
            Listener() { CreateMessageWindow(); }
            bool OnVQProcessor(std::uint32_t command, CommandValue argument) override
            {
                const auto* notice = quotes::AnswerNotice::From(argument);
                if (notice && (command == quotes::FEED_NOTICE_NOT_FOUND ||
                               (command == quotes::FEED_NOTICE_DONE && notice->complete)))
                    answered.insert(notice->request);
                return true;
            }
            std::set<quotes::RequestId> answered;
        } listener;
        std::vector<quotes::RequestId> asked;
        for (const std::string& path : paths)
            asked.push_back(request(listener.GetSafeHwnd(), quotes::kNoRequest, path));
        return std::ranges::none_of(asked, [](quotes::RequestId request) { return request < 0; }) && WaitUntil([&] {
                   return std::ranges::all_of(asked, [&](auto id) { return listener.answered.contains(id); });
               });
    }
    /// A security's link and title files, as the link views ask for them.
    [[nodiscard]] bool FetchSecurityFiles(std::string_view market, std::string_view code)
    {
        NewsSecurity security;
        security.market = market;
        security.code = code;
        return FetchTitleFiles({SecurityLinks(security), SecurityInfoTitles(security)});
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
    ASSERT_TRUE(ShowEntry("市场快讯"));
    ASSERT_TRUE(WaitUntil([&] { return !news.LevelItems().empty(); }));
    EXPECT_EQ(news.LevelItems().front().kind, kTextDocument);
    // A menu file's texts are not dated: their date and time stay blank.
    enum Column { Date, Time };
    EXPECT_EQ(+news.LevelItems().front().date, 0);
    EXPECT_EQ(news.List().GetItemText(0, Date), "");
    EXPECT_EQ(news.List().GetItemText(0, Time), "");
    news.List().SetFocus();
    Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return news.Content().Text().find("收盘") != std::string::npos; }))
        << news.LevelItems().front().filePath;
    EXPECT_EQ(news.Level(), 1);

    // Its settings: the list's and the pages' look, and the text panes'.
    PropertyPages pages;
    ASSERT_TRUE(news.OnSetPropertyInfo(pages));
    EXPECT_EQ(pages.title, "F9信息");
    std::vector<std::string> groups;
    for (const PropertyGroup& group : pages.pages.front().groups)
        groups.push_back(group.caption);
    EXPECT_EQ(groups, (std::vector<std::string>{"导航区", "列表区", "内容区", "文本浏览", "其它", "选项"}));

    ASSERT_TRUE(ShowEntry("公司公告"));
    ASSERT_TRUE(WaitUntil([&] { return !news.LevelItems().empty(); }));
    EXPECT_EQ(news.ListTitle(), "公司公告");
    EXPECT_EQ(news.LevelItems().front().kind, kIndexEntry);
    EXPECT_EQ(news.List().GetItemText(0, Time), TimeText(news.LevelItems().front().time));

    news.List().SetFocus();
    Press(VK_BACK);
    EXPECT_TRUE(WaitUntil([&] { return !news.IsWindowVisible(); }));
}

// The folders that the files arrive in are made once the first screen has been drawn, which shows none of them; a
// key in the moment before finds them made all the same.
TEST_F(NewsWalk, TheInformationFoldersAreMadeBehindTheFirstScreenAndBeforeTheFirstKey)
{
    const UserIdentity user = GetCurrentUser();
    GetVQMainFrame()->CloseUserDocument();
    // Those that nothing has arrived in yet.
    std::vector<Path> emptied;
    for (const std::string_view folder : {"news\\nidx_hk", "basedata\\info\\link_hj", "basedata\\fund\\fund_hk"}) {
        std::error_code error;
        if (std::filesystem::remove(DataPath(folder), error))
            emptied.push_back(DataPath(folder));
    }
    ASSERT_FALSE(emptied.empty());
    ASSERT_TRUE(GetVQMainFrame()->OpenUserDocument(user));
    for (const Path& folder : emptied)
        EXPECT_FALSE(std::filesystem::is_directory(folder)) << PathText(folder) << " made before the first screen";
    Press(VK_ESCAPE);
    for (const Path& folder : emptied)
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << PathText(folder);
}

TEST_F(NewsWalk, WindowsThatAskForOneFileWithinTheMinuteEachHearOfIt)
{
    ASSERT_TRUE(OpenNews());
    struct Listener : CVQWnd {
        Listener() { CreateMessageWindow(); }
        bool OnVQProcessor(std::uint32_t command, CommandValue) override
        {
            heard |= command == quotes::FEED_NOTICE_DONE;
            return true;
        }
        bool heard = false;
    } chart, list;
    CVQWnd_MineStatus& status = *CVQInfoCenterResource::Instance().Status();
    // A chart's marks ask for a security's information titles, and the security's list asks a moment later.
    NewsSecurity security;
    security.code = "000002";
    const std::string titles = SecurityInfoTitles(security);
    ASSERT_FALSE(FileExists(*ResolveNewsPath(titles))) << "a fresh installation";
    EXPECT_NE(status.Request(chart.GetSafeHwnd(), quotes::kNoRequest, titles, true), quotes::kNoRequest);
    const quotes::RequestId listed = status.Request(list.GetSafeHwnd(), quotes::kNoRequest, titles, true);
    EXPECT_NE(listed, quotes::kNoRequest);
    ASSERT_TRUE(WaitUntil([&] { return chart.heard && list.heard; }));
    // Within the minute a window that asked before keeps its request, and the server is not asked again.
    list.heard = false;
    EXPECT_EQ(status.Request(list.GetSafeHwnd(), listed, titles, true), listed);
    EXPECT_FALSE(WaitUntil([&] { return list.heard; }, 500));
}

TEST_F(NewsWalk, BackAndForwardThroughNestedMenusKeepTheirPlaceAndTitles)
{
    ASSERT_TRUE(OpenNews());
    // A menu of menus, three levels deep; a title with hyphens of its own.
    const auto write = [&](std::string_view file, std::string_view text) {
        return ReplaceFile(DataPath(Format("news\\former\\%s", file)), BytesOfAll(text));
    };
    ASSERT_TRUE(write("former.mnu", "a.txt 一篇\r\nmonth.mnu 2026-12-31快讯\r\n"));
    ASSERT_TRUE(write("month.mnu", "b.txt 另一篇\r\nweek.mnu 更早\r\n"));
    ASSERT_TRUE(write("week.mnu", "c.txt 最早一篇\r\n"));
    for (std::string_view text : {"a.txt", "b.txt", "c.txt"})
        ASSERT_TRUE(write(text, text));
    // The server sends its own copy of the menu file whenever ours differs from it in size or time, and a reset of a
    // connection may ask for it at any moment: our entry takes the place of one of the same length, and the file keeps
    // its time.
    const Path menuPath = DataPath("news\\newsfm.ini");
    const std::string served(TextOf(*ReadFile(menuPath)));
    const auto servedTime = std::filesystem::last_write_time(menuPath);
    std::string menuFile = served;
    const std::string_view market = "市场快讯 ..\\news\\market\\market.mnu",
                           former = "往日资讯 ..\\news\\former\\former.mnu";
    const std::size_t line = menuFile.find(market);
    ASSERT_NE(line, std::string::npos) << served;
    menuFile.replace(line, market.size(), former);
    ASSERT_EQ(menuFile.size(), served.size());
    ASSERT_TRUE(ReplaceFile(menuPath, BytesOfAll(std::string_view(menuFile))));
    std::filesystem::last_write_time(menuPath, servedTime);
    CVQInfoCenterResource::Instance().GetNewsFM();
    ASSERT_GE(EntryOf("往日资讯"), 0);
    CVQInfoCenterSuperWnd& news = *News();
    ASSERT_TRUE(ShowEntry("往日资讯"));
    ASSERT_EQ(news.LevelItems().size(), 2u);
    const CPoint inList = news.List().GetClientRect().CenterPoint();
    // A file that comes while a level shows, as one asked for by the entry shown before may come late, reads the level
    // again in place.
    const auto fileArrives = [&] {
        news.OnVQProcessor(quotes::FEED_NOTICE_DONE, {});
        ASSERT_TRUE(AwaitLevel());
    };
    fileArrives();

    // Down to the third level, by the list's lines.
    news.List().SetFocus();
    news.List().SetCursorLine(1);
    Press(VK_RETURN);
    ASSERT_TRUE(AwaitLevel());
    ASSERT_EQ(news.Level(), 2);
    EXPECT_EQ(news.ListTitle(), "往日资讯-2026-12-31快讯");
    fileArrives();
    news.List().SetCursorLine(1);
    Press(VK_RETURN);
    ASSERT_TRUE(AwaitLevel());
    ASSERT_EQ(news.Level(), 3);
    EXPECT_EQ(news.ListTitle(), "往日资讯-更早");
    RightClick(news.List(), inList);
    EXPECT_EQ(LastMenu().Find(NewsCmd::Forward), nullptr) << "a text is shown, not entered";

    // Back: each level as it was, its title and the entry left under the cursor.
    Press(VK_BACK);
    ASSERT_EQ(news.Level(), 2);
    EXPECT_EQ(news.ListTitle(), "往日资讯-2026-12-31快讯");
    EXPECT_EQ(news.List().GetCursorLine(), 1);
    Press(VK_BACK);
    ASSERT_EQ(news.Level(), 1);
    EXPECT_EQ(news.ListTitle(), "往日资讯");
    EXPECT_EQ(news.List().GetCursorLine(), 1);
    // A newer entry comes in above the one that back came out of, which keeps the cursor and forward.
    ASSERT_TRUE(write("new.txt", "new.txt"));
    ASSERT_TRUE(write("former.mnu", "new.txt 新到一篇\r\na.txt 一篇\r\nmonth.mnu 2026-12-31快讯\r\n"));
    fileArrives();
    EXPECT_EQ(news.List().GetCursorLine(), 2);

    // Forward again into the entries that back came out of, with the cursor on them: by Shift+Backspace, by the
    // list's menu and by the framework's keys.
    Press(VK_BACK, Modifier::Shift);
    ASSERT_TRUE(AwaitLevel());
    ASSERT_EQ(news.Level(), 2);
    EXPECT_EQ(news.ListTitle(), "往日资讯-2026-12-31快讯");
    EXPECT_EQ(news.List().GetCursorLine(), 1);
    ChooseMenu("前进");
    RightClick(news.List(), inList);
    ASSERT_TRUE(AwaitLevel());
    ASSERT_EQ(news.Level(), 3);
    EXPECT_EQ(news.LevelItems().front().title, "最早一篇");
    EXPECT_TRUE(news.OnVQProcessor(charts::ViewKey::Back, {}));
    EXPECT_EQ(news.Level(), 2);
    EXPECT_TRUE(news.OnVQProcessor(charts::ViewKey::Forward, {}));
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(news.Level(), 3);

    // A level read afresh goes forward into its first entry, which here is a text: it is not entered.
    ASSERT_TRUE(ShowEntry("往日资讯"));
    Press(VK_BACK, Modifier::Shift);
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(news.Level(), 1) << "the first entry is a text";
}

TEST_F(NewsWalk, TheBrowseViewFollowsTheCursorOfTheNewsListAndOfTheLinkViewWhileItIsTicked)
{
    ASSERT_TRUE(OpenNews());
    ASSERT_TRUE(ShowEntry("定期报告"));
    CVQInfoCenterSuperWnd& news = *News();
    ASSERT_TRUE(WaitUntil([&] { return news.LevelItems().size() > 2; }));
    auto* browse = dynamic_cast<CVQViewHisLog*>(ActiveVQView(kBrowseViewId));
    ASSERT_TRUE(browse);
    ActiveVQView(kNewsViewId);
    Pump();
    ASSERT_TRUE(browse->IsWindowVisible());
    const auto titleOfLine = [](CVQSelectList& list, int line) {
        return list.GetItemData<InfoItem>(line)->title.str();
    };

    news.List().SetFocus();
    news.List().SetCursorLine(0);
    Press(VK_DOWN);
    ASSERT_EQ(news.List().GetCursorLine(), 1);
    EXPECT_TRUE(WaitUntil([&] { return browse->Title() == titleOfLine(news.List(), 1); })) << browse->Title();
    // Unticked, the page stays as the cursor moves on.
    browse->SetFollowing(false);
    Press(VK_DOWN);
    Pump();
    EXPECT_EQ(browse->Title(), titleOfLine(news.List(), 1));
    browse->SetFollowing(true);

    // The report's company in the link view: its cursor too.
    const std::string path(news.LevelItems().front().filePath.view());
    const quotes::VQLPARAM_STOCKCODE stock =
        quotes::GetCodeInfo(path.substr(path.rfind('\\') + 1, 6), ToUpper(path.substr(path.rfind('\\') - 2, 2)));
    ASSERT_TRUE(FetchSecurityFiles(stock.market.view(), stock.code.view()));
    auto* links = dynamic_cast<CVQView_SeeMine*>(ActiveVQView(kInfoLinkViewId));
    ASSERT_TRUE(links);
    links->OnVQProcessor(charts::ViewCmd::ShowStock, &stock);
    ASSERT_TRUE(WaitUntil([&] { return !links->Reading() && links->Items().size() > 1; }));
    links->List().SetFocus();
    links->List().SetCursorLine(0);
    Press(VK_DOWN);
    // The answers to the view's own requests read its list again meanwhile: the cursor stays on its item.
    const std::string chosen = titleOfLine(links->List(), 1);
    EXPECT_TRUE(WaitUntil([&] { return browse->Title() == chosen; })) << browse->Title();
    ASSERT_TRUE(links->List().GetSelectedData<InfoItem>());
    EXPECT_EQ(links->List().GetSelectedData<InfoItem>()->title, chosen);
}

TEST_F(NewsWalk, LeftAndRightInTheListGoRoundTheTabs)
{
    ASSERT_TRUE(OpenNews());
    ASSERT_TRUE(ShowEntry("市场资讯"));
    CVQInfoCenterSuperWnd& news = *News();
    NewsTabs& tabs = news.Tabs();
    ASSERT_GE(tabs.Count(), 3) << "the channels and the search";
    ASSERT_EQ(tabs.Current(), 0);
    const std::string first = news.ListTitle();

    news.List().SetFocus();
    Press(VK_RIGHT);
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(tabs.Current(), 1);
    EXPECT_NE(news.ListTitle(), first);
    EXPECT_TRUE(news.List().HasFocus());
    Press(VK_LEFT);
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(tabs.Current(), 0);
    EXPECT_EQ(news.ListTitle(), first);
    // Before the first: the last, the search.
    Press(VK_LEFT);
    EXPECT_EQ(tabs.Current(), tabs.Count() - 1);
    EXPECT_TRUE(news.SearchControls().IsWindowVisible());
    // Alt+S takes the search field from the list, while the search is shown.
    news.List().SetFocus();
    Press('S', Modifier::Alt);
    EXPECT_TRUE(news.SearchControls().IsTyping());
    // An entry opened from there takes its own tab, not the search's.
    ASSERT_TRUE(ShowEntry("市场资讯"));
    EXPECT_EQ(tabs.Current(), 0);
    EXPECT_FALSE(news.SearchControls().IsWindowVisible());
    news.List().SetFocus();
    Press('S', Modifier::Alt);
    EXPECT_TRUE(news.List().HasFocus()) << "no search to type into";
}

TEST_F(NewsWalk, TheBranchsInformationServiceListsASecuritysReportsAndShowsThemWithTheirPictures)
{
    ASSERT_TRUE(OpenNews());
    InfoSources& sources = CVQInfoCenterResource::Instance().Sources();
    ASSERT_TRUE(IsServerMode());
    // Each kind keeps the sub-kind that the terminal lists, not its archive.
    ASSERT_EQ(sources.Kinds().size(), 3u);
    for (const InfoKindRow& kind : sources.Kinds()) {
        ASSERT_EQ(kind.subKinds.size(), 1u) << kind.name;
        EXPECT_TRUE(kind.subKinds[0].id.view().ends_with("999"));
    }
    const auto reports = std::ranges::find(sources.Kinds(), "定期报告", &InfoKindRow::name);
    ASSERT_NE(reports, sources.Kinds().end());
    const Result<std::vector<InfoItem>> all = sources.Client().QueryInfoIndexList({.kindId = reports->id});
    ASSERT_TRUE(all && !all->empty()) << all.Reason();
    const std::string code(BoundedText(all->back().subText.data() + 9, 8));
    const std::string market(BoundedText(all->back().subText.data(), 8));

    const int position = InfoSources::kFirstServerPosition + static_cast<int>(reports - sources.Kinds().begin());
    SecurityInfoList holder{.code = code, .market = market};
    // The first load asks the status window for the kind's index, which comes a moment later.
    ASSERT_TRUE(WaitUntil([&] { return sources.LoadHmiInfoItems(position, holder) > 0; }));
    const auto cache = sources.CacheFile(ServerList::Undated, *reports, market, code);
    EXPECT_TRUE(FileExists(*cache));
    const InfoItem report = holder.items.back();
    EXPECT_TRUE(report.title.view().find("季度报告") != std::string_view::npos) << report.title;

    // The report's page names its picture, which is fetched into the branch's folder and shown from there.
    CVQInfoCenterSuperWnd& news = *News();
    news.Content().ShowItem(&report);
    EXPECT_TRUE(news.Content().ShowsPage());
    const std::string pictureId = "P" + std::to_string(report.ref);
    const Path picture = *sources.Client().PictureFolder() / pictureId;
    EXPECT_TRUE(FileExists(picture));
    EXPECT_NE(news.Content().Text().find(PathText(picture)), std::string::npos) << news.Content().Text();
    EXPECT_NE(news.Content().Text().find("营业收入"), std::string::npos);

    // The information menu lists the service's kinds; one of them lists its items at level 1, newest first.
    CMenu menu;
    CVQInfoCenterResource::Instance().GetResourceAppStudioMenu("资讯", menu);
    const auto popup = std::ranges::find(menu.items, std::string("资讯服务"), &MenuItem::text);
    ASSERT_NE(popup, menu.items.end());
    ASSERT_EQ(popup->popup.items.size(), sources.Kinds().size());
    const MenuItem& kindItem = *std::next(popup->popup.items.begin(), reports - sources.Kinds().begin());
    EXPECT_EQ(kindItem.text, "定期报告");
    CVQInfoCenterResource::Instance().DoResourceAppStudioMenu(kindItem.id);
    EXPECT_EQ(news.ListTitle(), "资讯服务-定期报告");
    ASSERT_FALSE(news.LevelItems().empty());
    EXPECT_GE(+news.LevelItems().front().date, +news.LevelItems().back().date);
    news.List().SetFocus();
    news.List().SetCursorLine(0);
    Press(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return news.Content().Text().find("季度报告") != std::string::npos; }))
        << news.Content().Text();

    // The branch's web links stand in for the installation's.
    const std::vector<LinkRecord> links = GetDefaultLinks();
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links.front().name, "上海证券交易所");
}

TEST_F(NewsWalk, TheResourceHandsOtherModulesTheServicesKindsItemsTextsAndIndexSlots)
{
    ASSERT_TRUE(OpenNews());
    EXPECT_EQ(GetInfoLogin().code, "SIM001");
    const std::vector<InfoKindRow> kinds = GetInfoKinds();
    const auto notices = std::ranges::find(kinds, "公司公告", &InfoKindRow::name);
    ASSERT_NE(notices, kinds.end());

    const std::vector<InfoItem> items = QueryKindItems({.kind = *notices});
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().filePath, "公司公告");
    EXPECT_TRUE(QueryKindItems({.kind = *notices, .subKind = 1}).empty());
    const InfoItem& last = items.back();
    const std::string_view infoId = BoundedText(reinterpret_cast<const char*>(last.extra), sizeof last.extra);
    EXPECT_FALSE(QueryInfo(notices->id, infoId).empty());
    EXPECT_TRUE(QueryInfo(notices->id, "I0").empty());

    // The first request asks the status window for the index, which then fetches it.
    const int position = static_cast<int>(notices - kinds.begin());
    EXPECT_FALSE(RequestIndex(position, 0));
    ASSERT_EQ(GetIndexStates().size(), 100u);
    EXPECT_EQ(GetIndexStates()[InfoSources::SlotOf(position, 0)], InfoIndexSlot::Asked);
    EXPECT_TRUE(
        WaitUntil([&] { return GetIndexStates()[InfoSources::SlotOf(position, 0)] == InfoIndexSlot::Present; }));
    EXPECT_FALSE(GetIndexSlots()[InfoSources::SlotOf(position, 0)].rows.empty());

    // Deleted from the index, an item is no longer listed; deleted itself, its text is gone too.
    InfoServerClient& client = CVQInfoCenterResource::Instance().Sources().Client();
    ASSERT_TRUE(client.DeleteInfoIndex(IndexKey::Id, last.ref, {}, {}));
    const auto listed = [&](int ref) {
        return std::ranges::count(QueryKindItems({.kind = *notices}), ref, &InfoItem::ref) > 0;
    };
    EXPECT_FALSE(listed(last.ref));
    EXPECT_FALSE(QueryInfo(notices->id, infoId).empty());
    ASSERT_TRUE(client.DeleteInfo(notices->id, infoId));
    EXPECT_TRUE(QueryInfo(notices->id, infoId).empty());
    EXPECT_FALSE(client.DeleteInfo(notices->id, infoId));
    EXPECT_TRUE(listed(items.front().ref));
}

/// What a security's read at the current information position gives, its file asked for for `window` as a window
/// asks for it once it has the items.
std::vector<InfoItem> LinkInfoItems(const NewsSecurity& security, HWND window = 0, quotes::RequestId* request = nullptr)
{
    CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    const CVQInfoCenterResource::LinkInfoRead read = resource.LinkInfoReader(security, {}, false);
    std::vector<std::pair<std::string, bool>> named;
    std::vector<InfoItem> items =
        read ? read([&](std::string_view path, bool titleFile) { named.emplace_back(path, titleFile); })
             : std::vector<InfoItem>{};
    for (const auto& [path, titleFile] : named)
        if (request)
            resource.RequestLinkInfoFile(security, path, titleFile, window, *request);
    return items;
}

TEST_F(NewsWalk, TheChartsGetASecuritysLinksOnlyAtTheLinksPositionUnlessTheOverlayShowsThem)
{
    ASSERT_TRUE(OpenNews());
    CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    const NewsSecurity security{"SZ", "000001"};
    quotes::RequestId request = quotes::kNoRequest;
    resource.Settings().currentKind = kLinkPosition;
    ASSERT_EQ(resource.Settings().overlayKind, 25);
    EXPECT_TRUE(LinkInfoItems(security).empty());

    resource.Settings().overlayKind = 0;
    std::vector<InfoItem> links;
    ASSERT_TRUE(WaitUntil([&] {
        links = LinkInfoItems(security, News()->GetSafeHwnd(), &request);
        return !links.empty();
    }));
    EXPECT_TRUE(std::ranges::all_of(links, [](const InfoItem& item) { return item.typeCode == kLinkItemType; }));
    EXPECT_TRUE(
        std::ranges::is_sorted(links, {}, [](const InfoItem& item) { return std::pair(+item.date, +item.time); }));
    // Beyond the installation's information sources no position gives items.
    resource.Settings().currentKind = static_cast<int>(resource.InfoSourceTable().size()) + 1;
    EXPECT_TRUE(LinkInfoItems(security).empty());
}

TEST_F(NewsWalk, TheInformationSourcesGiveTheirItemsAtTheirPositions)
{
    ASSERT_TRUE(OpenNews());
    CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    ASSERT_TRUE(WaitUntil([&] {
        resource.LoadInfoSourceFile(false);
        return !resource.InfoSourceTable().empty();
    }));
    EXPECT_EQ(resource.InfoSourceTable()[0].name, "个股资讯");
    resource.Settings().currentKind = 1;
    resource.Settings().overlayKind = kOverlayKind;
    // The source keeps the companies' news by code: a followed company has some.
    const NewsSecurity security{"SZ", "000001"};
    quotes::RequestId request = quotes::kNoRequest;
    std::vector<InfoItem> items;
    ASSERT_TRUE(WaitUntil([&] {
        items = LinkInfoItems(security, News()->GetSafeHwnd(), &request);
        return !items.empty();
    }));
    for (const InfoItem& item : items) {
        EXPECT_EQ(+item.typeCode, kLinkItemType);
        EXPECT_EQ(item.Category(), "个股资讯");
    }
    // The overlay that shows the source already gets nothing more.
    resource.Settings().overlayKind = 0;
    EXPECT_TRUE(LinkInfoItems(security).empty());
    resource.Settings().overlayKind = kOverlayKind;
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
                                       [](const InfoItem& item) { return std::pair(+item.date, +item.time); }));
    // The reports are in the news titles, the information titles and the link file: each shows once.
    std::set<std::pair<std::string, int>> texts;
    for (const InfoItem& item : items)
        EXPECT_TRUE(texts.insert({ToUpper(item.filePath.view()), +item.textOffset}).second) << item.title;
}

TEST_F(NewsWalk, TheSearchShowsItsProgressItsResultsAndCanBeRefined)
{
    ASSERT_TRUE(OpenNews());
    // The per-security files come when they are shown.
    ASSERT_TRUE(ShowEntry("定期报告"));
    CVQInfoCenterSuperWnd& news = *News();
    ASSERT_TRUE(WaitUntil([&] { return !news.LevelItems().empty(); }));
    std::set<std::string> reports;
    for (const InfoItem& item : news.LevelItems())
        reports.insert(item.title.str());

    // The whole search takes some tens of milliseconds, which the window thread of a loaded machine can spend on the
    // Enter that starts it. The first file that it reads, a news set's index that comes when the set is opened, is
    // a pipe meanwhile: the search waits there as for a busy disk, and then finds no file, as it would without it.
    using namespace std::chrono_literals;
    const CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    const auto firstFile = ResolveNewsPath(ListSearchUnits(resource.Menu(), resource.InfoSourceTable()).front().path);
    ASSERT_TRUE(firstFile && !FileExists(*firstFile));

    // Typed into the field and Entered, as its button does; pausing is for a search that runs.
    news.StartSearch("季度报告", false);
    news.StopSearch();
    EXPECT_FALSE(news.SearchControls().CanPause());
    {
        test::WaitingFile held(*firstFile, 30s);
        ASSERT_TRUE(held.Made());
        Type("季度报告");
        Press(VK_RETURN);
        EXPECT_TRUE(news.IsSearching());
        EXPECT_TRUE(news.SearchControls().CanPause());
        held.Release();
        ASSERT_TRUE(WaitUntil([&] { return !news.IsSearching(); }, 30000));
    }
    EXPECT_FALSE(news.SearchControls().CanPause());
    const std::string done = news.Tabs().CurrentText();
    EXPECT_TRUE(done.starts_with("搜索结果:\"季度报告\" 共有")) << done;
    const int all = news.List().GetRecordCount();
    EXPECT_GT(all, 0);
    // A text that several title files list is found once.
    std::set<std::tuple<std::string, int, int>> found;
    for (const InfoItem& item : news.ShownItems())
        EXPECT_TRUE(found.insert({item.title.str(), +item.date, +item.time}).second) << item.title;

    // A paused search holds at its file and goes on from there: paused while it reads its first file, it goes no
    // further once the file is read.
    {
        test::WaitingFile held(*firstFile, 30s);
        ASSERT_TRUE(held.Made());
        news.StartSearch("季度报告", false);
        ASSERT_TRUE(WaitUntil(test::WaitingFile::SomeoneWaits, 30000));
        Pump();
        news.PauseOrResume();
        const std::string paused = news.Tabs().CurrentText();
        held.Release();
        ASSERT_TRUE(WaitUntil([] { return !test::WaitingFile::SomeoneWaits(); }, 30000));
        StepTimers(1500);
        EXPECT_TRUE(news.IsSearching());
        EXPECT_EQ(news.Tabs().CurrentText(), paused);
        news.PauseOrResume();
        ASSERT_TRUE(WaitUntil([&] { return !news.IsSearching(); }, 30000));
        EXPECT_EQ(news.List().GetRecordCount(), all);
    }
    ASSERT_TRUE(RemoveFile(*firstFile));

    // The texts of the news menu and of the securities' base data are searched by their texts alone.
    ASSERT_TRUE(CreateFolder(DataPath("basedata\\sztxt")));
    ASSERT_TRUE(
        ReplaceFile(DataPath("basedata\\sztxt\\000001.txt"), BytesOfAll(std::string_view("公司沿革：独有的文字"))));
    ASSERT_TRUE(ShowEntry("市场快讯"));
    ASSERT_TRUE(WaitUntil([&] { return !news.LevelItems().empty(); }));
    news.OpenItem(0);
    ASSERT_TRUE(WaitUntil([&] { return news.Content().Text().find("沪深两市收盘") != std::string::npos; }));
    for (const std::string_view text : {"独有的文字", "沪深两市收盘"}) {
        news.StartSearch(std::string(text), false);
        ASSERT_TRUE(WaitUntil([&] { return !news.IsSearching(); }, 30000));
        EXPECT_GT(news.List().GetRecordCount(), 0) << text;
    }
    EXPECT_EQ(news.List().GetItemData<InfoItem>(0)->kind, kTextDocument);

    // So are the brokers' lists: a research note is found by the code that only its text names.
    CTreeCtrl& tree = news.Navigation().Tree();
    const HTREEITEM research = tree.FindItem([&](HTREEITEM item) { return tree.GetItemText(item) == "公司研究"; });
    ASSERT_NE(research, 0u);
    tree.SelectItem(research);
    ASSERT_TRUE(WaitUntil([&] {
        return !news.LevelItems().empty() && news.ListTitle().find("公司研究") != std::string::npos;
    })) << news.ListTitle();
    const std::string note = news.LevelItems().front().title.str();
    news.OpenItem(0);
    ASSERT_TRUE(WaitUntil([&] { return news.Content().Text().find(")季度报告点评") != std::string::npos; }));
    const std::string text = news.Content().Text();
    const std::string code = text.substr(text.find('(') + 1, text.find(')') - text.find('(') - 1);
    ASSERT_EQ(code.size(), 6u) << text;
    ASSERT_EQ(note.find(code), std::string::npos) << "the title does not name the code";
    // The results are the list's lines.
    const auto results = [&] {
        std::vector<InfoItem> items;
        for (int line = 0; line < news.List().GetRecordCount(); ++line)
            items.push_back(*news.List().GetItemData<InfoItem>(line));
        return items;
    };
    news.StartSearch(code, false);
    ASSERT_TRUE(WaitUntil([&] { return !news.IsSearching(); }, 30000));
    EXPECT_TRUE(std::ranges::any_of(results(), [&](const InfoItem& item) { return item.title == note; }))
        << code << " " << note;
    // The reports' texts were never shown, and only they say "季度报告摘要": the search asks for them, as showing them
    // would, and reads them.
    news.StartSearch("季度报告摘要", false);
    ASSERT_TRUE(WaitUntil([&] { return !news.IsSearching(); }, 30000));
    std::set<std::string> summaries;
    for (const InfoItem& item : results())
        summaries.insert(item.title.str());
    EXPECT_GE(summaries.size(), reports.size());
    for (const std::string& title : reports)
        EXPECT_TRUE(summaries.contains(title)) << title;

    news.StartSearch("季度报告", false);
    ASSERT_TRUE(WaitUntil([&] { return !news.IsSearching(); }, 30000));
    // A result's text marks the searched text; the bar's buttons move the current mark through it.
    news.Content().ApplyDisplayMode(ContentMode::Text);
    news.List().SetCursorLine(0);
    EXPECT_EQ(news.Content().MarkCount(), 1) << news.Content().Text();
    news.Content().ShowText("第一季度报告、第二季度报告\n第三季度报告");
    ASSERT_EQ(news.Content().MarkCount(), 3);
    EXPECT_EQ(news.Content().CurrentMark(), 0);
    news.MoveMark(1);
    news.MoveMark(1);
    EXPECT_EQ(news.Content().CurrentMark(), 2);
    EXPECT_NE(news.Content().ShownText().find("第三季度报告"), std::string::npos);
    news.MoveMark(1);
    EXPECT_EQ(news.Content().CurrentMark(), 2) << "no mark after the last";
    news.MoveMark(-1);
    news.MoveMark(-1);
    news.MoveMark(-1);
    EXPECT_EQ(news.Content().CurrentMark(), 0) << "no mark before the first";
    news.Content().ApplyDisplayMode(ContentMode::Automatic);

    // A stopped search ends with what it found so far.
    news.StartSearch("季度报告", false);
    news.StopSearch();
    EXPECT_FALSE(news.IsSearching());
    EXPECT_TRUE(news.Tabs().CurrentText().starts_with("搜索结果:\"季度报告\" 共有")) << news.Tabs().CurrentText();

    news.StartSearch("季度报告", false);
    ASSERT_TRUE(WaitUntil([&] { return !news.IsSearching(); }, 30000));
    news.StartSearch("第1季度", true);
    ASSERT_TRUE(WaitUntil([&] { return !news.IsSearching(); }, 30000));
    EXPECT_GT(news.List().GetRecordCount(), 0);
    EXPECT_LT(news.List().GetRecordCount(), all);
    EXPECT_EQ(news.SearchHistory().front(), "第1季度");
}

/// The cell of a settings group that edits a field of that label.
PropertyCell* CellOf(PropertyGroup& group, std::string_view label)
{
    for (PropertyRow& row : group.rows)
        for (PropertyCell& cell : row.cells)
            if (cell.label == label)
                return &cell;
    return nullptr;
}

TEST_F(NewsWalk, ABroadcastRollsThroughTheStatusStripAndIsKeptOnce)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    ASSERT_TRUE(WaitUntil([&] { return resource.Monitor() && !resource.Monitor()->Items().empty(); }, 30000));
    const std::string shown = resource.Monitor()->CurrentText();
    EXPECT_NE(shown.find(" ["), std::string::npos) << shown;
    EXPECT_NE(shown.find(":"), std::string::npos) << shown;

    // Its settings: the stays are kept to 1 to 600 seconds; with only the latest item rolling, that is the one shown.
    CVQWnd_MiniInfo& strip = *resource.Monitor();
    PropertyPages pages;
    ASSERT_TRUE(strip.OnSetPropertyInfo(pages));
    EXPECT_EQ(pages.title, "资讯监视");
    PropertyGroup& group = pages.pages.front().groups.front();
    PropertyCell* oldStay = CellOf(group, "旧信息停留时间(秒):");
    PropertyCell* count = CellOf(group, "数量:");
    ASSERT_TRUE(oldStay && count);
    EXPECT_EQ(oldStay->format.maximum, 600);
    ASSERT_GT(strip.Items().size(), 1u);
    MonitorLook& look = resource.Settings().monitor;
    look.latestOnly = 1;
    count->number.Set(1);
    strip.OnChangePropertyItemInfo({});
    EXPECT_EQ(strip.Current(), std::ssize(strip.Items()) - 1);
    look.latestOnly = 0;
}

TEST_F(NewsWalk, TheFirstLoadShowsTheUrgentBroadcastsWhileTheUsersViewKeepsTheKeys)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    CVQView* working = GetActiveVQView();
    ASSERT_TRUE(working);
    CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    ASSERT_TRUE(WaitUntil([&] { return resource.Monitor() && !resource.Monitor()->Items().empty(); }, 30000));
    ASSERT_FALSE(resource.Emergencies().empty()) << "the practice day has an urgent broadcast";

    // It follows the main window's first screen.
    CVQView_Emergencies* important = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        important = dynamic_cast<CVQView_Emergencies*>(FindVQView(kImportantInfoViewId));
        return important && important->IsWindowVisible();
    }));
    const int count = static_cast<int>(resource.Emergencies().size());
    EXPECT_EQ(important->Place(), Format("%d/%d", count, count));
    // The place keeps off the bar's right edge as far as the title keeps off its left.
    const auto place = FindText(*important, important->Place());
    ASSERT_TRUE(place);
    EXPECT_GE(important->GetClientRect().right - place->rect.right, 5) << place->rect.right;
    // Where notices are looked for: in the screen's lower right corner, away from the list that the user works in.
    const CRect placed = important->GetWindowRect(), screen = GetWorkArea(placed.CenterPoint());
    EXPECT_TRUE(placed.left > screen.CenterPoint().x && placed.top > screen.CenterPoint().y &&
                placed.right > screen.right - 60)
        << Format("%d,%d to %d,%d", placed.left, placed.top, placed.right, placed.bottom);
    EXPECT_EQ(GetActiveVQView(), working);
    EXPECT_TRUE(working->HasFocus());
    EXPECT_FALSE(important->HasFocus());
    // The next key is the user's: F9 there opens the news.
    Press(VK_F9);
    EXPECT_TRUE(WaitUntil([] { return News() && GetActiveVQView() == News(); }));

    // Unasked for, it gives the corner back after a while, as the user works elsewhere; asked for, it stays.
    StepTimers(30'000);
    EXPECT_FALSE(important->IsWindowVisible());
    ActiveVQView(kImportantInfoViewId);
    important->ShowNewest(resource.Emergencies().back());
    Press(VK_F9);
    StepTimers(60'000);
    EXPECT_TRUE(important->IsWindowVisible());
}

TEST_F(NewsWalk, AnAnswerToARequestThatTheNextItemReplacedLeavesThatItemsTextToCome)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    auto* important = dynamic_cast<CVQView_Emergencies*>(ActiveVQView(kImportantInfoViewId));
    ASSERT_TRUE(important);
    ContentPane& pane = important->Content();
    // Two of the session's quick news that are out by the practice market's start, whose files the pane fetches: the
    // second replaces the first's request.
    const InfoItem first{.title = "盘中快讯", .filePath = "..\\news\\market\\b0.txt"};
    const InfoItem second{.title = "盘中快讯", .filePath = "..\\news\\market\\b1.txt"};
    pane.ShowItem(&first);
    pane.ShowItem(&second);
    ASSERT_TRUE(WaitUntil([&] { return !pane.Reading(); }));
    ASSERT_EQ(pane.Text(), "") << "the second item's file is not here yet";
    const quotes::AnswerNotice late{.request = 1 << 30};
    pane.OnVQProcessor(quotes::FEED_NOTICE_DONE, &late);
    EXPECT_TRUE(WaitUntil([&] { return pane.Text().find("09:55") != std::string::npos; }))
        << "the second item's own answer still shows its text";
}

TEST_F(NewsWalk, AnAnswerToTheItemBeforesRequestThatComesWhileTheNextItemsFileIsReadLeavesThatFileToBeAskedFor)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    auto* browse = dynamic_cast<CVQViewHisLog*>(ActiveVQView(kBrowseViewId));
    ASSERT_TRUE(browse);
    ContentPane& pane = browse->Content();
    // The first item's file is asked for, and the server does not have it: its request stays open.
    const InfoItem first{.title = "盘中快讯", .filePath = "..\\news\\market\\withdrawn.txt"};
    pane.ShowItem(&first);
    ASSERT_TRUE(WaitUntil([&] { return !pane.Reading(); }));
    const quotes::RequestId asked = pane.Request();
    ASSERT_NE(asked, quotes::kNoRequest);

    // The next item's file (the session's first quick news, which no other window shows) is not here, and while it
    // is read the first one's request is answered after all: the next one's read finds nothing, and its file is
    // asked for still.
    const InfoItem next{.title = "盘中快讯", .filePath = "..\\news\\market\\b0.txt"};
    const auto nextFile = ResolveNewsPath(next.filePath.view());
    ASSERT_TRUE(nextFile);
    ASSERT_FALSE(FileExists(*nextFile)) << "a fresh installation";
    pane.ShowItem(&next);
    const quotes::AnswerNotice late{.request = asked};
    pane.OnVQProcessor(quotes::FEED_NOTICE_DONE, &late);
    EXPECT_TRUE(WaitUntil([&] { return pane.Text().find("09:35") != std::string::npos; }))
        << "the next item's text never came: " << pane.Text();
}

TEST_F(NewsWalk, AnItemShownBeforeItsFileCameShowsItsTextWhenTheFileArrives)
{
    ASSERT_TRUE(OpenNews());
    CVQInfoCenterSuperWnd& news = *News();
    ASSERT_TRUE(ShowEntry("晨会纪要"));
    ContentPane& pane = news.Content();
    ASSERT_TRUE(WaitUntil([&] { return !news.LevelItems().empty() && !pane.Text().empty(); }));
    const std::string text = pane.Text();
    const InfoItem item = news.LevelItems().front();
    const auto local = ResolveNewsPath(item.filePath.view());
    ASSERT_TRUE(local);
    const Result<Bytes> file = ReadFile(*local);
    ASSERT_TRUE(file);

    // The item is shown while its file is away, as before the file first comes, and has been asked for already: its
    // file then comes with another window's request, or with the list's.
    const quotes::AnswerNotice another{.request = 1 << 30};
    const std::pair<std::string_view, std::function<void()>> arrivals[] = {
        {"with the list", [&] { news.OnVQProcessor(quotes::FEED_NOTICE_DONE, &another); }},
        {"with another request", [&] { pane.OnVQProcessor(quotes::FEED_NOTICE_DONE, &another); }},
    };
    for (const auto& [arrival, arrive] : arrivals) {
        ASSERT_TRUE(RemoveFile(*local));
        pane.ShowItem(&item);
        ASSERT_TRUE(WaitUntil([&] { return !pane.Reading(); }));
        ASSERT_EQ(pane.Text(), "") << arrival;
        ASSERT_TRUE(ReplaceFile(*local, *file));
        arrive();
        ASSERT_TRUE(AwaitLevel());
        ASSERT_TRUE(WaitUntil([&] { return !pane.Reading(); }));
        EXPECT_EQ(pane.Text(), text) << arrival;
        EXPECT_EQ(news.LevelItems().front().title, item.title) << arrival;
    }
}

TEST_F(NewsWalk, TheTextPaneReadsAnItemsFileBehindTheWindowAndShowsOnlyTheLastItemAsked)
{
    using namespace std::chrono_literals;
    ASSERT_TRUE(OpenNews());
    // Each of the day's tips is a file of its own.
    ASSERT_TRUE(ShowEntry("今日提示"));
    CVQInfoCenterSuperWnd& news = *News();
    ContentPane& pane = news.Content();
    ASSERT_TRUE(WaitUntil([&] { return news.LevelItems().size() > 1 && !pane.Text().empty(); }))
        << news.LevelItems().size() << " tips, the text " << (pane.Reading() ? "still read" : "read");
    const InfoItem held = news.LevelItems()[0];
    const auto heldFile = ResolveNewsPath(held.filePath.view());
    ASSERT_TRUE(heldFile);
    // Another item, in another file: its text as the pane shows it.
    const auto other = std::ranges::find_if(
        news.LevelItems(), [&](const InfoItem& item) { return ResolveNewsPath(item.filePath.view()) != heldFile; });
    ASSERT_NE(other, news.LevelItems().end());
    const InfoItem last = *other;
    ASSERT_TRUE(AwaitBroadcastText());
    // Its file comes once it is shown.
    pane.ShowItem(&last);
    ASSERT_TRUE(WaitUntil([&] { return !pane.Reading() && !pane.Text().empty(); }));
    const std::string lastText = pane.Text(), lastPage = pane.Page();
    pane.ShowItem(&held);
    ASSERT_TRUE(WaitUntil([&] { return !pane.Reading(); }));
    const std::string heldText = pane.Text();

    // The first item's file is a pipe while a read waits for it, as a read waits for a busy disk; then the file again.
    const Path kept = Path(*heldFile).concat(".kept");
    ASSERT_TRUE(RenameFile(*heldFile, kept));
    {
        // The item shown read again, as its list is: its text stays meanwhile.
        test::WaitingFile pipe(*heldFile);
        ASSERT_TRUE(pipe.Made());
        pane.ShowItem(&held);
        ASSERT_TRUE(WaitUntil(test::WaitingFile::SomeoneWaits, 5000));
        EXPECT_EQ(pane.Text(), heldText) << "the item's own text went while it was read again";
        pane.ShowItem(&last);
        pipe.Release();
        ASSERT_TRUE(WaitUntil([&] { return !test::WaitingFile::SomeoneWaits() && !pane.Reading(); }, 5000));
        ASSERT_EQ(pane.Text(), lastText);
    }
    {
        test::WaitingFile pipe(*heldFile);
        ASSERT_TRUE(pipe.Made());
        const auto asked = std::chrono::steady_clock::now();
        pane.ShowItem(&held);
        EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s) << "the window waited for the file";
        EXPECT_EQ(pane.Text(), "") << "another item's text stands under this one's title";
        ASSERT_TRUE(WaitUntil(test::WaitingFile::SomeoneWaits, 5000));
        // The next item is asked for while the first one's read is out: only its text shows.
        pane.ShowItem(&last);
        pipe.Release();
        ASSERT_TRUE(WaitUntil([&] { return !test::WaitingFile::SomeoneWaits() && !pane.Reading(); }, 5000));
        EXPECT_EQ(pane.Text(), lastText);
        EXPECT_EQ(pane.Page(), lastPage);
    }
    ASSERT_TRUE(RemoveFile(*heldFile));
    ASSERT_TRUE(RenameFile(kept, *heldFile));
    pane.ShowItem(&held);
    ASSERT_TRUE(WaitUntil([&] { return !pane.Reading(); }));
    EXPECT_EQ(pane.Text(), heldText);
}

TEST_F(NewsWalk, TheBrowseViewsRefreshDeletesTheCopyBehindTheWindowAndShowsTheTextFetchedAgain)
{
    ASSERT_TRUE(OpenNews());
    ASSERT_TRUE(ShowEntry("今日提示"));
    CVQInfoCenterSuperWnd& news = *News();
    ASSERT_TRUE(WaitUntil([&] { return news.LevelItems().size() > 1; }));
    const InfoItem item = news.LevelItems()[0], other = news.LevelItems()[1];
    ASSERT_TRUE(AwaitBroadcastText());
    auto* browse = dynamic_cast<CVQViewHisLog*>(ActiveVQView(kBrowseViewId));
    ASSERT_TRUE(browse);
    ContentPane& pane = browse->Content();
    // A tip's file comes once the tip is shown: the other one's is fetched here, before a pipe stands in its place.
    const auto showText = [&](const InfoItem& shown) {
        browse->ShowItem(shown, 0, false);
        return WaitUntil([&] { return !pane.Reading() && !pane.Text().empty() && !browse->ShownText().empty(); });
    };
    ASSERT_TRUE(showText(other));
    ASSERT_TRUE(showText(item));
    const std::string text = browse->ShownText();
    const auto local = ResolveNewsPath(item.filePath.view()), otherFile = ResolveNewsPath(other.filePath.view());
    ASSERT_TRUE(local && otherFile && *local != *otherFile);
    const Result<Bytes> before = ReadFile(*local);
    ASSERT_TRUE(before);

    // While the reader waits for another item's file, the refresh's read is taken the place of before it began: the
    // read that does carries out its deletion.
    const Path kept = Path(*otherFile).concat(".kept");
    ASSERT_TRUE(RenameFile(*otherFile, kept));
    // The texts that the reads bring, in turn: the copy fetched again may come at once after the deletion.
    const auto taken = std::make_shared<std::vector<std::string>>();
    pane.onTextShown = [&pane, taken] { taken->push_back(pane.Text()); };
    {
        test::WaitingFile held(*otherFile);
        ASSERT_TRUE(held.Made());
        pane.ShowItem(&other);
        ASSERT_TRUE(WaitUntil(test::WaitingFile::SomeoneWaits, 5000));
        pane.ShowItem(&item);
        browse->OnVQProcessor(CVQViewHisLog::Refresh, {});
        pane.ShowItem(&item);
        held.Release();
        ASSERT_TRUE(WaitUntil([&] { return !test::WaitingFile::SomeoneWaits() && !taken->empty(); }, 5000));
        EXPECT_EQ(taken->front(), "") << "the copy was read, not deleted";
    }
    ASSERT_TRUE(RemoveFile(*otherFile));
    ASSERT_TRUE(RenameFile(kept, *otherFile));
    ASSERT_TRUE(WaitUntil([&] { return !browse->ShownText().empty(); }, 20000)) << "the text was not fetched again";
    EXPECT_EQ(browse->ShownText(), text);
    const Result<Bytes> after = ReadFile(*local);
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, *before);
}

TEST_F(NewsWalk, ALevelWhoseFileCameAfterItsReadFoundNoneShowsWhenTheServerFindsTheCopyCurrent)
{
    ASSERT_TRUE(OpenNews());
    ASSERT_TRUE(WaitUntil([] { return EntryOf("今日提示") >= 0; }));
    CVQInfoCenterSuperWnd& news = *News();
    // The tips' menu here, as another window asked for it: the news view has not.
    const std::string tips(CVQInfoCenterResource::Instance().Menu().entries[EntryOf("今日提示")].filePath.view());
    ASSERT_TRUE(FetchFiles({tips}, quotes::RequestFileIfNewer));
    const auto tipsFile = ResolveNewsPath(tips);
    ASSERT_TRUE(tipsFile);
    // The view asks for the file once its read has found none, and the server finds the copy current: it sends nothing.
    ASSERT_TRUE(FileComesWhileItsReadFindsNone(*tipsFile, [&] { news.ShowInfoPage(EntryOf("今日提示")); }));
    ASSERT_TRUE(AwaitLevel());
    EXPECT_TRUE(WaitUntil([&] { return news.LevelItems().size() > 1; }, 10000)) << news.LevelItems().size() << " tips";
    EXPECT_EQ(news.ListTitle(), "今日提示");
    EXPECT_EQ(news.List().GetRecordCount(), std::ssize(news.LevelItems()));
}

TEST_F(NewsWalk, ATextWhoseFileCameAfterItsReadFoundNoneShowsWhenTheServerFindsTheCopyCurrent)
{
    ASSERT_TRUE(OpenNews());
    ASSERT_TRUE(AwaitBroadcastText());
    ASSERT_TRUE(ShowEntry("今日提示"));
    CVQInfoCenterSuperWnd& news = *News();
    ASSERT_TRUE(WaitUntil([&] { return news.LevelItems().size() > 1; }));
    // A tip's text, fetched by the news view's pane; the browse view has asked for none.
    const InfoItem item = news.LevelItems().back();
    news.Content().ShowItem(&item);
    ASSERT_TRUE(WaitUntil([&] { return !news.Content().Reading() && !news.Content().Text().empty(); }));
    const std::string text = news.Content().Text();
    auto* browse = dynamic_cast<CVQViewHisLog*>(ActiveVQView(kBrowseViewId));
    ASSERT_TRUE(browse);
    const auto local = ResolveNewsPath(item.filePath.view());
    ASSERT_TRUE(local);
    ASSERT_TRUE(FileComesWhileItsReadFindsNone(*local, [&] { browse->ShowItem(item, 0, false); }));
    EXPECT_TRUE(WaitUntil([&] { return browse->Content().Text() == text; }, 10000)) << browse->Content().Text();
}

TEST_F(NewsWalk, AnUrgentBroadcastShownAtTheStartGetsItsTextOnceTheMarketsAreReady)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    const auto important = [] { return dynamic_cast<CVQView_Emergencies*>(FindVQView(kImportantInfoViewId)); };
    ASSERT_TRUE(WaitUntil([&] { return important() && !important()->Content().Text().empty(); }, 30000));
    const std::string text = important()->Content().Text();
    const std::string place = important()->Place();
    const auto local = ResolveNewsPath(CVQInfoCenterResource::Instance().Emergencies().back().filePath.view());
    ASSERT_TRUE(local && FileExists(*local));

    // The broadcasts are kept here and shown again as the terminal starts, before its connection: the newest one's
    // text is not kept, and comes once there is a connection to bring it.
    terminal.Restart([&] { ASSERT_TRUE(RemoveFile(*local)); });
    ASSERT_TRUE(WaitUntil([&] { return important() && important()->IsWindowVisible(); }));
    EXPECT_EQ(important()->Place(), place);
    EXPECT_TRUE(WaitUntil([&] { return important()->Content().Text() == text; }, 30000))
        << "shows: " << important()->Content().Text();
}

TEST_F(NewsWalk, ATitleLongerThanTheStatusStripMovesUntilItsEndShowsBeforeItRollsOn)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    ASSERT_TRUE(WaitUntil([&] { return resource.Monitor() && !resource.Monitor()->Items().empty(); }, 30000));
    CVQWnd_MiniInfo& strip = *resource.Monitor();
    ASSERT_TRUE(strip.IsWindowVisible());
    const std::string title = "恒远重工股份有限公司关于控股股东股份质押的公告";
    const Bytes packet = BroadcastPacket(title, "news\\long.txt", strip.Items().front().date, 93000);
    const auto parsed = MemInfoPacket::Parse(packet);
    ASSERT_TRUE(parsed);
    strip.AddPacket(*parsed);
    ASSERT_EQ(strip.Items().back().title.view(), title);

    // Only the newest item rolls, and it stays a second: less than its title needs to move by.
    MonitorLook& look = resource.Settings().monitor;
    const MonitorLook before = look;
    look.latestOnly = 1;
    look.latestCount = 1;
    look.oldStay = look.newStay = 1;
    strip.OnChangePropertyItemInfo({});
    ASSERT_EQ(strip.CurrentText().substr(0, title.size()), title);
    const int right = strip.GetClientRect().right, width = look.item.Font().TextWidth(strip.CurrentText());
    ASSERT_GT(width, right);
    const bool endShown = WaitUntil([&] { return strip.TextLeft() + width <= right; }, 20000);
    look = before;
    strip.OnChangePropertyItemInfo({});
    EXPECT_TRUE(endShown) << strip.CurrentText();
}

TEST_F(NewsWalk, TheStudioPageOpensTheMenusEntriesInTheNewsView)
{
    ASSERT_TRUE(OpenNews());
    ASSERT_TRUE(WaitUntil([] { return EntryOf("市场快讯") >= 0 && EntryOf("公司公告") >= 0; }));
    auto* page = dynamic_cast<CVQInfoCenterTreeView*>(GetArchivesView()->GetArchivesWnd(4068));
    ASSERT_TRUE(page);
    for (const std::string_view node : {"个股信息检索", "资讯频道", "最新资讯总览", "专题检索", "资讯信息", "我的链接"})
        EXPECT_TRUE(page->Tree().FindItem([&](HTREEITEM item) { return page->Tree().GetItemText(item) == node; }))
            << node;
    // The entries in the tree and the menu are counted the same: each node opens its own entry.
    CVQInfoCenterSuperWnd& news = *News();
    const std::pair<int, std::string_view> opened[] = {
        {NodeId::FirstCategory + 1, "公司公告"}, {NodeId::FirstTopic, "定期报告"}, {NodeId::FirstRecord, "市场快讯"}};
    for (const auto& [node, entry] : opened) {
        page->Open(node);
        ASSERT_TRUE(AwaitLevel());
        EXPECT_EQ(news.ListTitle(), entry);
    }

    // A link added in one tree shows in the other, and both keep it.
    InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
    ASSERT_FALSE(AddMyLink(settings.myLinks, {.name = "深交所", .address = "https://www.szse.cn"}));
    CVQInfoCenterResource::Instance().RebuildTrees();
    EXPECT_TRUE(page->Find(NodeId::FirstLink));
    EXPECT_TRUE(news.Navigation().Find(NodeId::FirstLink));
    EXPECT_EQ(page->Tree().GetItemText(page->Find(NodeId::FirstLink)), "深交所(https://www.szse.cn)");
    // Beside the news list a link shows its name, or its address when it has none.
    EXPECT_EQ(news.Navigation().Tree().GetItemText(news.Navigation().Find(NodeId::FirstLink)), "深交所");
    ASSERT_FALSE(AddMyLink(settings.myLinks, {.name = " ", .address = "https://www.sse.com.cn"}));
    CVQInfoCenterResource::Instance().RebuildTrees();
    EXPECT_EQ(news.Navigation().Tree().GetItemText(news.Navigation().Find(NodeId::FirstLink + 1)),
              "https://www.sse.com.cn");
    EXPECT_TRUE(page->Tree().GetItemText(page->Find(NodeId::FirstLink + 1)).ends_with("(https://www.sse.com.cn)"));
}

TEST_F(NewsWalk, TheListFollowsANodeThatAClickOrAKeySelectsBesideItAndOnTheStudiosPageADoubleClick)
{
    ASSERT_TRUE(OpenNews());
    ASSERT_TRUE(WaitUntil([] { return EntryOf("市场快讯") >= 0 && EntryOf("今日提示") >= 0; }));
    CVQInfoCenterSuperWnd& news = *News();
    const auto nodeOf = [](CTreeCtrl& tree, std::string_view text) {
        return tree.FindItem([&](HTREEITEM item) { return tree.GetItemText(item) == text; });
    };
    const auto clickOn = [&](CTreeCtrl& tree, std::string_view text) {
        const HTREEITEM node = nodeOf(tree, text);
        ASSERT_TRUE(node) << text;
        Click(tree, tree.GetItemRect(node).CenterPoint());
        ASSERT_EQ(tree.GetSelectedItem(), node) << text;
    };

    CTreeCtrl& beside = news.Navigation().Tree();
    clickOn(beside, "市场快讯");
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(news.ListTitle(), "市场快讯");
    ASSERT_TRUE(WaitUntil([&] { return !news.LevelItems().empty(); }));
    EXPECT_EQ(news.LevelItems().front().kind, kTextDocument);
    beside.SetFocus();
    Press(VK_DOWN);
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(beside.GetItemText(beside.GetSelectedItem()), "今日提示");
    EXPECT_EQ(news.ListTitle(), "今日提示");

    // The studio's page only selects on a click.
    auto* page = dynamic_cast<CVQInfoCenterTreeView*>(GetArchivesView()->GetArchivesWnd(4068));
    ASSERT_TRUE(page);
    page->ShowWindow();
    clickOn(page->Tree(), "市场快讯");
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(news.ListTitle(), "今日提示");
    DoubleClick(page->Tree(), page->Tree().GetItemRect(nodeOf(page->Tree(), "市场快讯")).CenterPoint());
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(news.ListTitle(), "市场快讯");
}

TEST_F(NewsWalk, AClickBesideTheListOpensItsNodeOnceAndShowsItsFirstText)
{
    ASSERT_TRUE(OpenNews());
    ASSERT_TRUE(WaitUntil([] { return EntryOf("市场快讯") >= 0 && EntryOf("今日提示") >= 0; }));
    CVQInfoCenterSuperWnd& news = *News();
    CTreeCtrl& beside = news.Navigation().Tree();
    const auto nodeOf = [&](std::string_view text) {
        return beside.FindItem([&](HTREEITEM item) { return beside.GetItemText(item) == text; });
    };
    // Shown by the keys, each node's list is read and shows its first text.
    beside.SetFocus();
    for (std::string_view text : {"今日提示", "市场快讯"}) {
        ASSERT_TRUE(nodeOf(text)) << text;
        beside.SelectItem(nodeOf(text));
        ASSERT_TRUE(AwaitLevel());
        ASSERT_TRUE(WaitUntil([&] {
            return !news.LevelItems().empty() && !news.Content().Reading() && !news.Content().Text().empty();
        })) << text;
    }

    // A click on the node that is open leaves its text, as a click on another node opens that one with its first.
    const std::string shown = news.Content().Text();
    Click(beside, beside.GetItemRect(nodeOf("市场快讯")).CenterPoint());
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(news.ListTitle(), "市场快讯");
    EXPECT_EQ(news.Content().Text(), shown);

    // A double click opens the node with its first click only.
    DoubleClick(beside, beside.GetItemRect(nodeOf("今日提示")).CenterPoint());
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(beside.GetSelectedItem(), nodeOf("今日提示"));
    EXPECT_EQ(news.ListTitle(), "今日提示");
    EXPECT_FALSE(news.LevelItems().empty());
    EXPECT_TRUE(WaitUntil([&] { return !news.Content().Text().empty() && news.Content().Text() != shown; }));
}

TEST_F(NewsWalk, TheNavigationBesideTheListTakesItsLookFromF9AndKeepsIt)
{
    ASSERT_TRUE(OpenNews());
    CVQInfoCenterSuperWnd& news = *News();
    CTreeCtrl& tree = news.Navigation().Tree();
    const HTREEITEM first = tree.GetChildren().at(0);
    EXPECT_EQ(tree.GetItemRect(first).Height(), 16);

    PropertyPages pages;
    ASSERT_TRUE(news.OnSetPropertyInfo(pages));
    PropertyGroup& navigation = pages.pages.front().groups.front();
    ASSERT_EQ(navigation.caption, "导航区");
    PropertyCell* rowHeight = CellOf(navigation, "导航行距:");
    PropertyCell* back = CellOf(navigation, "背景");
    ASSERT_TRUE(rowHeight && back);
    EXPECT_EQ(rowHeight->format.minimum, 8);
    EXPECT_EQ(rowHeight->format.maximum, 60);
    rowHeight->number.Set(30);
    back->number.Set(RGB(200, 230, 255));
    news.OnChangePropertyItemInfo({});
    Pump();
    EXPECT_EQ(tree.GetItemRect(first).Height(), 30);
    const CRect area = tree.GetClientRect();
    EXPECT_EQ(Pixel(tree, {area.right - 3, area.bottom - 3}), RGB(200, 230, 255));

    // The text's menu: copy it, show it as a page (which the view takes up), its settings.
    ChooseMenu(ContentPane::HtmlMode);
    RightClick(news.Content(), news.Content().GetClientRect().CenterPoint());
    EXPECT_TRUE(WaitUntil([&] { return news.Content().Mode() == ContentMode::Html; }))
        << LastMenu().items.size() << " " << testing::PrintToString(UnhandledCommands());
    news.OnVQProcessor(NewsCmd::AutomaticContent, {});

    // With nothing to show, the text's strip says so.
    news.Content().ShowItem(nullptr);
    EXPECT_NE(news.Content().ShownText().find("未发现相关文件"), std::string::npos) << news.Content().ShownText();

    // Tab goes from the text to the navigation.
    news.Content().SetFocus();
    Press(VK_TAB);
    EXPECT_TRUE(tree.HasFocus());

    // On a small screen the title gives up room: the category and the class stay in the list.
    const auto visibleWidth = [&] {
        int sum = news.List().GetListItemOrderWidth();
        for (const VQLISTCTRL_HEAD& head : news.List().GetHeads())
            sum += head.hidden ? 0 : head.width;
        return sum;
    };
    const CRect placed = news.GetRectInParent();
    news.MoveWindow(CRect::At(placed.TopLeft(), {800, placed.Height()}));
    Pump();
    EXPECT_LE(visibleWidth(), news.List().GetClientRect().Width());
    news.MoveWindow(placed);
    Pump();

    // "显示控制" hides the navigation, and the list takes its room.
    const int listWidth = news.List().GetClientRect().Width();
    news.Navigation().Look().shown = 0;
    news.OnChangePropertyItemInfo({});
    Pump();
    EXPECT_FALSE(news.Navigation().IsWindowVisible());
    EXPECT_GT(news.List().GetClientRect().Width(), listWidth);

    // The view keeps the look with the user's document.
    terminal.Restart();
    // The user's document opens the view again as it was left.
    ASSERT_TRUE(WaitUntil([] { return News() != nullptr; }) || OpenNews());
    EXPECT_EQ(News()->Navigation().Look().rowHeight, 30);
    EXPECT_EQ(News()->Navigation().Look().back, RGB(200, 230, 255));
    EXPECT_FALSE(News()->Navigation().IsWindowVisible());
}

TEST_F(NewsWalk, TheSettingsLastFromOneDocumentToTheNextButTheOverlayKind)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
    settings.overlayKind = 3;
    settings.myLinks.push_back({.name = "交易所", .address = "https://www.szse.cn"});
    settings.newsContentMode = ContentMode::Html;
    terminal.Restart();
    const InfoSettings& read = CVQInfoCenterResource::Instance().Settings();
    EXPECT_EQ(read.overlayKind, kOverlayKind);
    ASSERT_EQ(read.myLinks.size(), 1u);
    EXPECT_EQ(read.myLinks[0].name, "交易所");
    EXPECT_EQ(read.newsContentMode, ContentMode::Html);
}

/// A broadcast of today at `time`.
Bytes Broadcast(std::string_view title, std::string_view path, int time, std::string_view show = {})
{
    return BroadcastPacket(title, path, Clock::Today(), time, show);
}

int MinutesAgo(int minutes)
{
    return MinutesBefore(Clock::TimeOfDay(), minutes);
}

TEST_F(NewsWalk, PushedBroadcastsRaiseTheirMessagesOnceAndAfterTheCutOff)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    // The categories that pass come with the kind table.
    ASSERT_TRUE(WaitUntil([] { return EntryOf("公司公告") >= 0; }));
    CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    const auto raised = [&](std::string_view title) {
        return std::ranges::count_if(Notices(), [&](const std::string& text) { return text.starts_with(title); });
    };
    const int today = Clock::Today();
    resource.PushMemInfo(today, Broadcast("旧消息", "..\\news\\t\\old.txt", MinutesAgo(20)));
    resource.PushMemInfo(today, Broadcast("新消息", "..\\news\\t\\new.txt", MinutesAgo(0)));
    resource.PushMemInfo(today, Broadcast("要闻", "..\\news\\t\\big.txt", MinutesAgo(0), "走马灯"));
    resource.PushMemInfo(today, Broadcast("要闻", "..\\news\\t\\big.txt", MinutesAgo(0), "走马灯"));
    ASSERT_TRUE(WaitUntil([&] { return raised("要闻") > 0 && raised("新消息") > 0; }))
        << testing::PrintToString(Notices());
    StepTimers(500);
    EXPECT_EQ(raised("旧消息"), 0);
    EXPECT_EQ(raised("要闻"), 1);
    EXPECT_EQ(std::ranges::count(resource.Emergencies(), "要闻", &InfoItem::title), 1);

    // While the user looks at today's information, only important ones are raised.
    ASSERT_TRUE(ActiveVQView(kTodayInfoViewId));
    resource.PushMemInfo(today, Broadcast("再一条", "..\\news\\t\\again.txt", MinutesAgo(0)));
    resource.PushMemInfo(today, Broadcast("又要闻", "..\\news\\t\\big2.txt", MinutesAgo(0), "走马灯"));
    ASSERT_TRUE(WaitUntil([&] { return raised("又要闻") > 0; }));
    StepTimers(500);
    EXPECT_EQ(raised("再一条"), 0);

    // Opening the important message shows the newest as "n/m"; the steps go back to the first and forth again.
    const auto packet = Broadcast("又要闻", "..\\news\\t\\big2.txt", MinutesAgo(0), "走马灯");
    resource.OnProcessSystemMessage({.name = "重要信息;公司公告", .packet = ToBytes(packet)});
    auto* important = dynamic_cast<CVQView_Emergencies*>(FindVQView(kImportantInfoViewId));
    ASSERT_TRUE(important && important->IsWindowVisible());
    const int count = static_cast<int>(resource.Emergencies().size());
    EXPECT_EQ(important->Place(), Format("%d/%d", count, count));
    important->Step(-count);
    EXPECT_EQ(important->Place(), Format("0/%d", count));
    important->Step(1);
    EXPECT_EQ(important->Place(), Format("1/%d", count));
}

TEST_F(NewsWalk, AnImportantTitleLongerThanItsBarRollsToItsEndAndBackWithoutBeingCut)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    const std::string title = "恒远重工股份有限公司关于控股股东股份质押的公告";
    const auto packet = Broadcast(title, "..\\news\\t\\long.txt", MinutesAgo(0), "走马灯");
    resource.PushMemInfo(Clock::Today(), packet);
    resource.OnProcessSystemMessage({.name = "重要信息;公司公告", .packet = ToBytes(packet)});
    auto* important = dynamic_cast<CVQView_Emergencies*>(FindVQView(kImportantInfoViewId));
    ASSERT_TRUE(important && important->IsWindowVisible());
    Pump();
    ASSERT_EQ(important->GetClientRect().Width(), 330) << "the size it is offered with stays";
    EXPECT_THAT(CutTexts(*important), testing::IsEmpty());
    const auto shown = FindText(*important, title);
    ASSERT_TRUE(shown);
    const int start = shown->rect.left, width = resource.Settings().textPane.title.Font().TextWidth(title);
    std::optional<test::ShownText> place;
    ASSERT_TRUE(WaitUntil([&] { return (place = FindText(*important, important->Place())).has_value(); }));
    ASSERT_GT(start + width, place->rect.left) << "longer than its bar";

    // It stays a moment, moves on until its end stands before the place, and starts again.
    StepTimers(1000);
    EXPECT_EQ(important->TitleShift(), 0);
    ASSERT_TRUE(WaitUntil([&] { return important->TitleShift() > 0; }, 5000));
    ASSERT_TRUE(WaitUntil([&] { return start + width - important->TitleShift() < place->rect.left; }, 20000));
    EXPECT_TRUE(WaitUntil([&] { return important->TitleShift() == 0; }, 10000));
}

TEST_F(NewsWalk, TheKLineChartsInformationKeysOpenTheSecuritysInformationAndLinks)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    Press(VK_F6);
    StepTimers(500);
    CVQView* chart = GetActiveVQView();
    ASSERT_TRUE(chart);
    const auto active = [](int id) { return GetActiveVQView() && GetActiveVQView()->GetViewID() == id; };
    Press(VK_RETURN, Modifier::Ctrl);
    ASSERT_TRUE(WaitUntil([&] { return active(kNewsViewId); }));
    ASSERT_TRUE(AwaitLevel());
    EXPECT_TRUE(News()->ListTitle().ends_with("]个股信息"));

    ActiveVQView(*chart);
    Press(VK_QUOTE, Modifier::Ctrl);
    ASSERT_TRUE(WaitUntil([&] { return active(kInfoLinkViewId); }));
    auto* links = dynamic_cast<CVQView_SeeMine*>(GetActiveVQView());
    EXPECT_TRUE(links->Title().ends_with("信息链接"));
    // The same key closes it again.
    Press(VK_QUOTE, Modifier::Ctrl);
    EXPECT_TRUE(WaitUntil([&] { return !links->IsWindowVisible(); }));
}

TEST_F(NewsWalk, TheLinkViewFollowsASecurityAndRefreshesItsFiles)
{
    ASSERT_TRUE(OpenNews());
    ASSERT_TRUE(ShowEntry("定期报告"));
    CVQInfoCenterSuperWnd& news = *News();
    ASSERT_TRUE(WaitUntil([&] { return !news.LevelItems().empty(); }));
    // A report's text lies in its company's file: "..\basedata\info\text_sz\000001.txt".
    const std::string path(news.LevelItems().front().filePath.view());
    const std::string market = ToUpper(path.substr(path.rfind('\\') - 2, 2));
    const std::string code = path.substr(path.rfind('\\') + 1, 6);

    auto* links = dynamic_cast<CVQView_SeeMine*>(ActiveVQView(kInfoLinkViewId));
    ASSERT_TRUE(links);
    const quotes::VQLPARAM_STOCKCODE stock = quotes::GetCodeInfo(code, market);
    links->OnVQProcessor(charts::ViewCmd::ShowStock, &stock);
    EXPECT_EQ(links->Title(), Format("%s %s 信息链接", code, stock.name.view()));
    ASSERT_TRUE(WaitUntil([&] { return !links->Items().empty(); }));
    // The link file spells the folders in capitals: its items and those of the title index show once.
    std::set<std::string> paths;
    for (const InfoItem& item : links->Items())
        EXPECT_TRUE(paths.insert(ToUpper(item.filePath.view()) + Format("@%d", item.textOffset)).second);

    const Path linkFile =
        DataRoot() / "basedata" / "info" / Format("link_%s", ToLower(market)) / Format("%s%s.hlk", market, code);
    ASSERT_TRUE(FileExists(linkFile));
    links->RefreshItems();
    EXPECT_TRUE(links->Items().empty());
    ASSERT_TRUE(WaitUntil([&] { return !links->Items().empty(); }));
    EXPECT_TRUE(FileExists(linkFile));

    // Its settings choose which information the charts mark, and the information source linked besides.
    PropertyPages pages;
    ASSERT_TRUE(links->OnSetPropertyInfo(pages));
    EXPECT_EQ(pages.title, "信息链接");
    PropertyGroup& sources = pages.pages.front().groups.front();
    ASSERT_EQ(sources.caption, "信息来源");
    const auto cellsOf = [&](std::string_view source) {
        const auto row = std::ranges::find_if(sources.rows, [&](const PropertyRow& each) {
            return !each.cells.empty() && each.cells.front().label == source;
        });
        return row == sources.rows.end() ? std::span<PropertyCell>() : std::span<PropertyCell>(row->cells);
    };
    ASSERT_EQ(cellsOf("股海日志").size(), 3u);
    ASSERT_EQ(cellsOf("第三方资讯").size(), 3u);
    EXPECT_EQ(cellsOf("除权分配").size(), 2u) << "intraday charts show no ex-rights marks";
    const std::uint32_t before = GetViewFlags();
    cellsOf("第三方资讯")[2].number.Set(0);
    links->OnChangePropertyItemInfo({});
    EXPECT_EQ(GetViewFlags(), before & ~(1u << IntradayOtherInfo));
    cellsOf("第三方资讯")[2].number.Set(1);
    // The practice installation names two sources, "个股资讯" and "公司研究".
    ASSERT_EQ(cellsOf("其它信息").size(), 2u);
    PropertyCell* other = &cellsOf("其它信息")[1];
    EXPECT_EQ(other->choices, (std::vector<std::string>{"不链接其它信息", "个股资讯", "公司研究"}));
    other->number.Set(1);
    EXPECT_EQ(GetCurrentKind(), 1);
    other->number.Set(0);
}

TEST_F(NewsWalk, TheLinkViewListsTheInformationOfTheChosenPositionBesideTheLinksOnce)
{
    ASSERT_TRUE(OpenNews());
    CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    ASSERT_TRUE(WaitUntil([&] {
        resource.LoadInfoSourceFile(false);
        return !resource.InfoSourceTable().empty();
    }));
    auto* links = dynamic_cast<CVQView_SeeMine*>(ActiveVQView(kInfoLinkViewId));
    ASSERT_TRUE(links);
    const quotes::VQLPARAM_STOCKCODE stock = quotes::GetCodeInfo("000001", "SZ");
    // The position is read once the security's files have been fetched again.
    const auto show = [&](int position) {
        resource.Settings().currentKind = position;
        links->OnVQProcessor(charts::ViewCmd::ShowStock, &stock);
        links->RefreshItems();
    };
    const auto fromPosition = [&] {
        return std::ranges::count(links->Items(), +kLinkItemType, [](const InfoItem& item) { return +item.typeCode; });
    };
    show(0);
    ASSERT_TRUE(WaitUntil([&] { return !links->Items().empty(); }));
    const std::size_t linked = links->Items().size();
    EXPECT_EQ(fromPosition(), 0);

    // "其它信息" chooses the installation's "个股资讯": its news of the company joins the list, newest first.
    show(1);
    ASSERT_TRUE(WaitUntil([&] {
        return !links->Reading() && fromPosition() > 0 &&
               links->Items().size() >= linked + static_cast<std::size_t>(fromPosition());
    }));
    EXPECT_TRUE(std::ranges::is_sorted(links->Items(), std::ranges::greater{},
                                       [](const InfoItem& item) { return std::pair(+item.date, +item.time); }));
    // The links' own position gives texts of the link file, which the list holds already: none shows twice.
    resource.Settings().overlayKind = kOverlayKind;
    show(kLinkPosition);
    ASSERT_TRUE(WaitUntil([&] { return !links->Reading() && links->Items().size() >= linked; }));
    std::set<std::string> texts;
    for (const InfoItem& item : links->Items())
        EXPECT_TRUE(
            texts.insert(Format("%s@%d+%d", ToUpper(item.filePath.view()), item.textOffset, item.textLength)).second)
            << item.title;
    show(0);
}

TEST_F(NewsWalk, TodaysListShowsASecuritysItemsFromItsDayAndOpensThemInTheLinkView)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    CVQMainFrame* frame = GetVQMainFrame();
    ASSERT_TRUE(frame);
    const int today = Clock::Today(), start = SubtractDays(today, 120);
    TodayInfoRequest request{.parent = frame, .at = {200, 150}, .startDate = start, .market = "SZ", .code = "000001"};
    ShowTodayInfo(request);
    CVQKrvPrice_MineList* list = CVQInfoCenterResource::Instance().TodayList();
    ASSERT_TRUE(list);
    // The security's files arrive and the list fills.
    ASSERT_TRUE(WaitUntil([&] { return !list->Shown().empty(); }));
    EXPECT_TRUE(list->IsWindowVisible());
    EXPECT_EQ(list->GetParent(), frame);
    EXPECT_LE(list->Shown().size(), CVQKrvPrice_MineList::kMostShown);
    for (std::size_t each = 0; each < list->Shown().size(); ++each) {
        const InfoItem& item = list->Shown()[each];
        EXPECT_GE(+item.date, start) << item.title.view();
        if (each > 0) {
            EXPECT_LE(+list->Shown()[each - 1].date, +item.date);
        }
    }
    const CRect placed = list->GetRectInParent();
    EXPECT_EQ(placed.left, 200);
    EXPECT_GT(placed.Width(), 42);
    // It opens below the point when it fits there, above it when not.
    EXPECT_TRUE(placed.top == 150 || placed.bottom == 130);

    // The key brings the browse view up with an item; with the key mode Ctrl+Enter, Enter alone does nothing.
    const int line = static_cast<int>(list->Shown().size()) - 1;
    list->SetCursorLine(line);
    const InfoItem chosen = *list->GetSelectedData<InfoItem>();
    list->OnVQProcessor(CVQKrvPrice_MineList::CtrlEnterOpens, {});
    if (CVQView* shown = FindVQView(kBrowseViewId))
        HideVQView(*shown);
    list->SetFocus();
    Press(VK_RETURN);
    StepTimers(100);
    const auto active = [](int id) { return GetActiveVQView() && GetActiveVQView()->GetViewID() == id; };
    EXPECT_FALSE(active(kBrowseViewId));
    Press(VK_RETURN, Modifier::Ctrl);
    ASSERT_TRUE(WaitUntil([&] { return active(kBrowseViewId); }));
    auto* browse = dynamic_cast<CVQViewHisLog*>(FindVQView(kBrowseViewId));
    ASSERT_TRUE(WaitUntil([&] { return browse->Current() && browse->Current()->title == chosen.title; }));
    EXPECT_FALSE(active(kInfoLinkViewId));

    // The menu's entry opens it in the link view, the cursor on it.
    list->OnVQProcessor(CVQKrvPrice_MineList::OpenLinkView, {});
    ASSERT_TRUE(WaitUntil([&] { return active(kInfoLinkViewId); }));
    auto* links = dynamic_cast<CVQView_SeeMine*>(FindVQView(kInfoLinkViewId));
    ASSERT_TRUE(links);
    // The security's items are read behind the window; the cursor goes on the item once they are in.
    EXPECT_TRUE(WaitUntil([&] {
        const InfoItem* selected = links->List().GetSelectedData<InfoItem>();
        return selected && selected->title == chosen.title;
    }));

    // A day after today is today; the command without "show" hides the list.
    request.startDate = today + 1;
    ShowTodayInfo(request);
    EXPECT_EQ(list->StartDate(), today);
    for (const InfoItem& item : list->Shown())
        EXPECT_GE(+item.date, today);
    request.show = false;
    ShowTodayInfo(request);
    EXPECT_FALSE(list->IsWindowVisible());
}

/// A list's rows: each item's date and title, in their order.
std::vector<std::string> RowsOf(std::span<const InfoItem> items)
{
    std::vector<std::string> rows;
    for (const InfoItem& item : items)
        rows.push_back(Format("%d %s", item.date, item.title.view()));
    return rows;
}

TEST_F(NewsWalk, TheLinkViewAndTodaysListReadASecuritysFilesBehindTheWindowAndShowOnlyTheLastSecurityAsked)
{
    using namespace std::chrono_literals;
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    ASSERT_TRUE(FetchSecurityFiles("SZ", "000001"));
    const quotes::VQLPARAM_STOCKCODE bank = quotes::GetCodeInfo("000001", "SZ");
    const quotes::VQLPARAM_STOCKCODE other = quotes::GetCodeInfo("000002", "SZ");
    ASSERT_FALSE(other.code.empty());
    // The other security's links are a pipe: a read of them waits for a writer, as a read waits for a busy disk.
    const Path otherLinks = DataRoot() / "basedata" / "info" / "link_sz" / "SZ000002.hlk";
    const auto heldRead = [&](auto show, auto rows) {
        test::WaitingFile held(otherLinks);
        ASSERT_TRUE(held.Made());
        const auto asked = std::chrono::steady_clock::now();
        show(other);
        EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s) << "the window waited for the file";
        EXPECT_THAT(rows(), testing::IsEmpty()) << "another security's rows stand under this one";
        ASSERT_TRUE(WaitUntil(test::WaitingFile::SomeoneWaits, 5000));
        // Back to the bank while the other's read is out: its answer is not shown.
        show(bank);
        held.Release();
        ASSERT_TRUE(WaitUntil([] { return !test::WaitingFile::SomeoneWaits(); }, 5000));
    };

    auto* links = dynamic_cast<CVQView_SeeMine*>(ActiveVQView(kInfoLinkViewId));
    ASSERT_TRUE(links);
    const auto showLinks = [&](const quotes::VQLPARAM_STOCKCODE& stock) {
        links->OnVQProcessor(charts::ViewCmd::ShowStock, &stock);
    };
    const auto linkRows = [&] { return RowsOf(links->Items()); };
    showLinks(bank);
    ASSERT_TRUE(WaitUntil([&] { return !links->Reading() && !links->Items().empty(); }));
    const std::vector<std::string> bankLinks = linkRows();
    heldRead(showLinks, linkRows);
    EXPECT_TRUE(WaitUntil([&] { return !links->Reading(); }));
    EXPECT_EQ(linkRows(), bankLinks);
    std::filesystem::remove(otherLinks);

    CVQMainFrame* frame = GetVQMainFrame();
    TodayInfoRequest request{.parent = frame, .at = {200, 150}, .startDate = SubtractDays(Clock::Today(), 120)};
    const auto showToday = [&](const quotes::VQLPARAM_STOCKCODE& stock) {
        request.market = stock.market.view();
        request.code = stock.code.view();
        ShowTodayInfo(request);
    };
    showToday(bank);
    CVQKrvPrice_MineList* list = CVQInfoCenterResource::Instance().TodayList();
    ASSERT_TRUE(list);
    const auto todayRows = [&] { return RowsOf(list->Shown()); };
    ASSERT_TRUE(WaitUntil([&] { return !list->Reading() && !list->Shown().empty(); }));
    const std::vector<std::string> bankToday = todayRows();
    heldRead(showToday, todayRows);
    EXPECT_TRUE(WaitUntil([&] { return !list->Reading(); }));
    EXPECT_EQ(todayRows(), bankToday);
    std::filesystem::remove(otherLinks);
}

TEST_F(NewsWalk, ARefreshOfTheLinkViewOrTodaysListDeletesTheRefreshedSecuritysFilesWhenAnotherSecurityIsReadInItsPlace)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    const quotes::VQLPARAM_STOCKCODE busy = quotes::GetCodeInfo("600000", "SH");
    const quotes::VQLPARAM_STOCKCODE refreshed = quotes::GetCodeInfo("000001", "SZ");
    const quotes::VQLPARAM_STOCKCODE next = quotes::GetCodeInfo("000002", "SZ");
    ASSERT_FALSE(busy.code.empty() || next.code.empty());
    const auto linksOf = [](const quotes::VQLPARAM_STOCKCODE& stock) {
        NewsSecurity security;
        security.market = stock.market;
        security.code = stock.code;
        return *ResolveNewsPath(SecurityLinks(security));
    };
    const Path busyLinks = linksOf(busy), refreshedLinks = linksOf(refreshed), nextLinks = linksOf(next);
    struct Window {
        std::string_view name;
        std::function<void(const quotes::VQLPARAM_STOCKCODE&)> show;
        std::function<void()> refresh;
        std::function<bool()> reading;
        std::function<std::vector<std::string>()> rows;
    };
    auto* links = dynamic_cast<CVQView_SeeMine*>(ActiveVQView(kInfoLinkViewId));
    ASSERT_TRUE(links);
    TodayInfoRequest request{
        .parent = GetVQMainFrame(), .at = {200, 150}, .startDate = SubtractDays(Clock::Today(), 3650)};
    const auto list = [] { return CVQInfoCenterResource::Instance().TodayList(); };
    const Window windows[] = {
        {"the link view",
         [&](const quotes::VQLPARAM_STOCKCODE& stock) { links->OnVQProcessor(charts::ViewCmd::ShowStock, &stock); },
         [&] { links->OnVQProcessor(CVQView_SeeMine::Refresh, {}); }, [&] { return links->Reading(); },
         [&] { return RowsOf(links->Items()); }},
        {"today's list",
         [&](const quotes::VQLPARAM_STOCKCODE& stock) {
             request.market = stock.market.view();
             request.code = stock.code.view();
             ShowTodayInfo(request);
         },
         [&] { list()->OnVQProcessor(CVQKrvPrice_MineList::RefreshLinks, {}); },
         [&] { return list() && list()->Reading(); }, [&] { return RowsOf(list()->Shown()); }},
    };
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        ASSERT_TRUE(FetchSecurityFiles("SZ", "000001") && FetchSecurityFiles("SZ", "000002"));
        ASSERT_TRUE(FileExists(refreshedLinks) && FileExists(nextLinks));
        window.show(next);
        ASSERT_TRUE(WaitUntil([&] { return !window.reading() && !window.rows().empty(); }));
        const std::vector<std::string> nextRows = window.rows();
        window.show(refreshed);
        ASSERT_TRUE(WaitUntil([&] { return !window.reading() && !window.rows().empty(); }));
        const std::vector<std::string> refreshedRows = window.rows();
        // The busy security's links are a pipe, as a read waits for a busy disk: meanwhile the refreshed security is
        // shown again and refreshed, and the user moves on at once: the next one's read takes the refresh's place
        // before it began.
        std::filesystem::remove(busyLinks);
        {
            test::WaitingFile held(busyLinks);
            ASSERT_TRUE(held.Made());
            window.show(busy);
            ASSERT_TRUE(WaitUntil(test::WaitingFile::SomeoneWaits, 5000));
            window.show(refreshed);
            window.refresh();
            window.show(next);
            held.Release();
            ASSERT_TRUE(WaitUntil([&] { return !test::WaitingFile::SomeoneWaits() && !window.reading(); }, 5000));
        }
        std::filesystem::remove(busyLinks);
        EXPECT_FALSE(FileExists(refreshedLinks)) << "the refreshed security kept its old files";
        EXPECT_TRUE(FileExists(nextLinks)) << "the next security's files were deleted in place of the refreshed one's";
        EXPECT_EQ(window.rows(), nextRows);
        // Shown again, the refreshed security's files are fetched anew.
        window.show(refreshed);
        EXPECT_TRUE(WaitUntil(
            [&] { return FileExists(refreshedLinks) && !window.reading() && window.rows() == refreshedRows; }, 20000))
            << "the refreshed security's link file was not fetched again";
    }
}

TEST_F(NewsWalk, AFileThatArrivesReadsTheLinkViewAndTodaysListAgainWithTheCursorOnItsItemWhereAKeyMovesIt)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    ASSERT_TRUE(FetchSecurityFiles("SZ", "000001"));
    NewsSecurity bank;
    const Path titles = *ResolveNewsPath(SecurityInfoTitles(bank));
    const Path kept = Path(titles).concat(".kept");
    // The items of the link file, which a read without the title index still gives.
    const auto linkFile = ResolveNewsPath(SecurityLinks(bank));
    ASSERT_TRUE(linkFile);
    std::set<std::string> linked;
    for (const InfoItem& item : LoadInfoItems(*linkFile, SecurityLinks(bank)))
        linked.insert(item.title.str());
    // The title index is a pipe while the list is read again, as a read waits for a busy disk: a key moves the cursor
    // meanwhile, to an item of the link file.
    const auto readAgainUnderAKey = [&](CVQSelectList& list, const quotes::AnswerNotice& arrival, auto arrive,
                                        auto reading) -> std::string {
        int line = 1;
        while (line < list.GetLineCount() && !linked.contains(list.GetItemData<InfoItem>(line)->title.str()))
            ++line;
        EXPECT_LT(line, list.GetLineCount()) << "no item of the link file below the first line";
        if (line >= list.GetLineCount())
            return {};
        list.SetFocus();
        list.SetCursorLine(line - 1);
        EXPECT_TRUE(RenameFile(titles, kept));
        test::WaitingFile held(titles);
        EXPECT_TRUE(held.Made());
        arrive(arrival);
        EXPECT_TRUE(reading());
        EXPECT_TRUE(WaitUntil(test::WaitingFile::SomeoneWaits, 5000));
        Press(VK_DOWN);
        const std::string chosen = list.GetItemData<InfoItem>(line)->title.str();
        EXPECT_EQ(list.GetSelectedData<InfoItem>()->title, chosen);
        held.Release();
        EXPECT_TRUE(WaitUntil([&] { return !test::WaitingFile::SomeoneWaits() && !reading(); }, 5000));
        EXPECT_EQ(list.GetSelectedData<InfoItem>()->title, chosen) << "read without the title index";
        // The index back, the list read again gives its items too.
        EXPECT_TRUE(RemoveFile(titles));
        EXPECT_TRUE(RenameFile(kept, titles));
        arrive(arrival);
        EXPECT_TRUE(WaitUntil([&] { return !reading(); }, 5000));
        return chosen;
    };

    auto* links = dynamic_cast<CVQView_SeeMine*>(ActiveVQView(kInfoLinkViewId));
    ASSERT_TRUE(links);
    const quotes::VQLPARAM_STOCKCODE stock = quotes::GetCodeInfo("000001", "SZ");
    links->OnVQProcessor(charts::ViewCmd::ShowStock, &stock);
    ASSERT_TRUE(WaitUntil([&] { return !links->Reading() && links->Items().size() > 2; }));
    const std::string chosen = readAgainUnderAKey(
        links->List(), {.request = links->Requests().titles, .complete = true},
        [&](const quotes::AnswerNotice& notice) { links->OnVQProcessor(quotes::FEED_NOTICE_DONE, &notice); },
        [&] { return links->Reading(); });
    ASSERT_FALSE(chosen.empty());
    ASSERT_TRUE(links->List().GetSelectedData<InfoItem>());
    EXPECT_EQ(links->List().GetSelectedData<InfoItem>()->title, chosen);

    TodayInfoRequest request{.parent = GetVQMainFrame(),
                             .at = {200, 150},
                             .startDate = SubtractDays(Clock::Today(), 3650),
                             .market = "SZ",
                             .code = "000001"};
    ShowTodayInfo(request);
    CVQKrvPrice_MineList* list = CVQInfoCenterResource::Instance().TodayList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(WaitUntil([&] { return !list->Reading() && list->Shown().size() > 2; }));
    const std::string todays = readAgainUnderAKey(
        *list, {.request = list->Requests().titles, .complete = true},
        [&](const quotes::AnswerNotice& notice) { list->OnVQProcessor(quotes::FEED_NOTICE_DONE, &notice); },
        [&] { return list->Reading(); });
    ASSERT_FALSE(todays.empty());
    ASSERT_TRUE(list->GetSelectedData<InfoItem>());
    EXPECT_EQ(list->GetSelectedData<InfoItem>()->title, todays);
}

TEST_F(NewsWalk, TheLinkViewAndTodaysListAreReadAgainOnlyForTheAnswersToTheirOwnRequestsWhichTheyMakeOnce)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    auto* links = dynamic_cast<CVQView_SeeMine*>(ActiveVQView(kInfoLinkViewId));
    ASSERT_TRUE(links);
    const quotes::VQLPARAM_STOCKCODE stock = quotes::GetCodeInfo("000001", "SZ");
    links->OnVQProcessor(charts::ViewCmd::ShowStock, &stock);
    TodayInfoRequest request{.parent = GetVQMainFrame(),
                             .at = {200, 150},
                             .startDate = SubtractDays(Clock::Today(), 120),
                             .market = "SZ",
                             .code = "000001"};
    ShowTodayInfo(request);
    CVQKrvPrice_MineList* list = CVQInfoCenterResource::Instance().TodayList();
    ASSERT_TRUE(list);
    // Each list asks for the security's files once: their answers read it again, and then it rests.
    ASSERT_TRUE(WaitUntil([&] { return !links->Items().empty() && !list->Shown().empty(); }));
    const auto reading = [&] { return links->Reading() || list->Reading(); };
    ASSERT_TRUE(WaitUntil([&] { return !reading(); }));
    int readings = 0;
    bool wasReading = false;
    (void)WaitUntil([&] { return (readings += !std::exchange(wasReading, reading()) && wasReading) > 20; }, 3000);
    EXPECT_LE(readings, 20) << "the lists are read again and again";

    ASSERT_TRUE(WaitUntil([&] { return !reading(); }));
    const quotes::AnswerNotice another{
        .text = "..\\basedata\\info\\info_sz\\SZ000001.hti", .request = 1 << 30, .complete = true};
    links->OnVQProcessor(quotes::FEED_NOTICE_DONE, &another);
    list->OnVQProcessor(quotes::FEED_NOTICE_DONE, &another);
    EXPECT_FALSE(links->Reading()) << "another request's answer read the link view again";
    EXPECT_FALSE(list->Reading()) << "another request's answer read today's list again";
    // Of their own, the links' title file counts for today's list once it is whole.
    const quotes::AnswerNotice part{.text = "..\\basedata\\info\\link_sz\\SZ000001.hlk",
                                    .request = list->Requests().links};
    list->OnVQProcessor(quotes::FEED_NOTICE_DONE, &part);
    EXPECT_FALSE(list->Reading());
    quotes::AnswerNotice whole = part;
    whole.complete = true;
    list->OnVQProcessor(quotes::FEED_NOTICE_DONE, &whole);
    EXPECT_TRUE(list->Reading());
    const quotes::AnswerNotice own{.request = links->Requests().links};
    links->OnVQProcessor(quotes::FEED_NOTICE_DONE, &own);
    EXPECT_TRUE(links->Reading());
}

TEST_F(NewsWalk, TheTickerScrollsTheWeeksHeadlinesRestingEachAtTheTopAndStartsAgain)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    CVQMainFrame* frame = GetVQMainFrame();
    ASSERT_TRUE(frame);
    const auto made =
        CreateCVQWndObject(GetVQWndRuntimeClassFromTemplate("CVQView_ScrollInfo"), *frame, 4083, {0, 0, 300, 40});
    auto* ticker = dynamic_cast<CVQView_ScrollInfo*>(made.get());
    ASSERT_TRUE(ticker);
    // Hidden, it moves only when told: the first tick loads the headlines and starts at the bottom edge.
    ticker->Scroll();
    EXPECT_EQ(ticker->Top(), 39);
    ASSERT_TRUE(WaitUntil([&] { return !ticker->Items().empty(); }));
    const int oldest = SubtractDays(Clock::Today(), CVQView_ScrollInfo::kShownDays);
    for (std::size_t each = 0; each < ticker->Items().size(); ++each) {
        EXPECT_GE(+ticker->Items()[each].date, oldest);
        EXPECT_FALSE(ticker->Items()[each].Category().empty());
        if (each > 0) {
            EXPECT_GE(+ticker->Items()[each - 1].date, +ticker->Items()[each].date);
        }
    }

    ticker->Settings().dwell = 4;
    const int lineHeight = ticker->Settings().font.size + ticker->Settings().gap;
    std::vector<std::pair<int, int>> ticks;  // (first line, top) after each tick
    const std::size_t count = ticker->Items().size();
    while (ticks.size() < (count + 2) * (lineHeight + 8) &&
           !(ticks.size() > 1 && ticker->FirstLine() == 0 && ticker->Top() == 40)) {
        ticker->Scroll();
        ticks.emplace_back(ticker->FirstLine(), ticker->Top());
    }
    // The first line rests at the top for the dwell count, the next one when it has come up there.
    EXPECT_EQ(std::ranges::count(ticks, std::pair(0, 1)), 4);
    EXPECT_EQ(std::ranges::count(ticks, std::pair(0, 1 - lineHeight)), 4);
    if (count > 1) {
        EXPECT_TRUE(std::ranges::find(ticks, std::pair(1, -1)) != ticks.end());
    }
    // After the last headline has gone, the first comes in again from the bottom edge.
    EXPECT_EQ(ticker->FirstLine(), 0);
    EXPECT_EQ(ticker->Top(), 40);

    // The settings name the units of the numbers in their tips.
    PropertyPages pages;
    ASSERT_TRUE(ticker->OnSetPropertyInfo(pages));
    std::map<std::string, std::string> tips;
    for (const PropertyRow& row : pages.pages.front().groups.front().rows)
        for (const PropertyCell& cell : row.cells)
            if (!cell.tip.empty())
                tips[cell.label] = cell.tip;
    EXPECT_EQ(tips["停留时间:"], "每行停留时间(0到200之间, 基数为50ms)");
    EXPECT_EQ(tips.size(), 3u);

    // Refresh deletes the file and asks for it again.
    ticker->OnVQProcessor(CVQView_ScrollInfo::RefreshData, {});
    EXPECT_TRUE(ticker->Items().empty());
    ASSERT_TRUE(WaitUntil([&] { return !ticker->Items().empty(); }));
}

TEST_F(NewsWalk, TheTickerReadsItsHeadlinesBehindTheWindowAndKeepsThemMeanwhile)
{
    using namespace std::chrono_literals;
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    const auto made = CreateCVQWndObject(GetVQWndRuntimeClassFromTemplate("CVQView_ScrollInfo"), *GetVQMainFrame(),
                                         4083, {0, 0, 300, 40});
    auto* ticker = dynamic_cast<CVQView_ScrollInfo*>(made.get());
    ASSERT_TRUE(ticker);
    ASSERT_TRUE(FetchTitleFiles({std::string(kHeadlineFile)}));
    ticker->Scroll();
    const auto rows = [&] { return RowsOf(ticker->Items()); };
    ASSERT_TRUE(WaitUntil([&] { return !ticker->Reading() && !ticker->Items().empty(); }));
    const std::vector<std::string> shown = rows();

    // The headlines are a pipe while a read waits for it, as a read waits for a busy disk; then the file again.
    const Path file = DataRoot() / "basedata" / "info" / "info_048.hti";
    const Path kept = Path(file).concat(".kept");
    ASSERT_TRUE(RenameFile(file, kept));
    test::WaitingFile held(file);
    ASSERT_TRUE(held.Made());
    const auto asked = std::chrono::steady_clock::now();
    ticker->Reload(false, false);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s) << "the window waited for the file";
    ASSERT_TRUE(WaitUntil(test::WaitingFile::SomeoneWaits, 5000));
    EXPECT_EQ(rows(), shown) << "the headlines are kept while they are read";
    held.Release();
    ASSERT_TRUE(WaitUntil([] { return !test::WaitingFile::SomeoneWaits(); }, 5000));
    ASSERT_TRUE(RenameFile(kept, file));
    ticker->Reload(false, false);
    ASSERT_TRUE(WaitUntil([&] { return !ticker->Reading(); }));
    EXPECT_EQ(rows(), shown);
}

TEST_F(NewsWalk, TheBrokersTransferListsStandBetweenTheNewsSetsAndTheTopics)
{
    ASSERT_TRUE(OpenNews());
    ASSERT_TRUE(
        WaitUntil([] { return EntryOf("晨会纪要") >= 0 && EntryOf("公司研究") >= 0 && EntryOf("定期报告") >= 0; }));
    const NewsMenu& menu = CVQInfoCenterResource::Instance().Menu();
    const int morning = EntryOf("晨会纪要");
    EXPECT_EQ(menu.Place(NewsMenu::Part::Transfer, 0), morning);
    EXPECT_EQ(menu.Place(NewsMenu::Part::Topic, 0), EntryOf("定期报告"));
    EXPECT_EQ(EntryOf("公司研究"), morning + 1);
    const InfoItem& entry = menu.entries[static_cast<std::size_t>(morning)];
    EXPECT_EQ(entry.kind, kTransferIndex);
    EXPECT_EQ(entry.filePath, "..\\news\\N0000101\\TP001.hti");

    CVQInfoCenterSuperWnd& news = *News();
    // The view opens on the first list after the news sets, and its navigation marks that list.
    CTreeCtrl& tree = news.Navigation().Tree();
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), news.ListTitle());
    news.ShowInfoPage(morning);
    ASSERT_TRUE(AwaitLevel());
    ASSERT_TRUE(WaitUntil([&] { return !news.LevelItems().empty(); }));
    EXPECT_TRUE(news.LevelItems().front().title.view().starts_with("晨会纪要"));

    // The navigation holds the broker, by the name that the information service gives its code, with its lists, and
    // hands out the broker's node; its list opens the list. The broker's kind lists nothing of the service.
    ASSERT_TRUE(WaitUntil([] { return GetTreeSelection().newsChannels.size() == 1; }));
    const NavigationNodes nodes = GetTreeSelection();
    EXPECT_EQ(nodes.tree->GetItemText(nodes.newsChannels[0]), "模拟证券研究所");
    const InfoSources& sources = CVQInfoCenterResource::Instance().Sources();
    EXPECT_TRUE(std::ranges::none_of(sources.Kinds(), [](const InfoKindRow& kind) { return kind.id == "0000101"; }));
    news.Navigation().Open(NodeId::FirstChannelItem + 1);
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(news.ListTitle(), "公司研究");
    news.Navigation().Open(NodeId::FirstNewsChannel);
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(news.ListTitle(), "晨会纪要");
}

TEST_F(NewsWalk, EveryListOfTheMenuShowsTheNewestFirst)
{
    ASSERT_TRUE(OpenNews());
    const char* const lists[] = {"财经要闻", "晨会纪要", "公司研究", "定期报告", "市场资讯", "公司公告"};
    ASSERT_TRUE(
        WaitUntil([&] { return std::ranges::all_of(lists, [](const char* list) { return EntryOf(list) >= 0; }); }));
    CVQInfoCenterSuperWnd& news = *News();
    const auto stamp = [](const InfoItem& item) { return std::pair(+item.date, +item.time); };
    for (const char* list : lists) {
        news.ShowInfoPage(EntryOf(list));
        ASSERT_TRUE(AwaitLevel());
        ASSERT_TRUE(WaitUntil([&] { return news.LevelItems().size() > 1; })) << list;
        EXPECT_TRUE(std::ranges::is_sorted(news.LevelItems(), std::greater{}, stamp)) << list;
    }
}

TEST_F(NewsWalk, TheMenusFunctionCodesSelectTheNavigationsNodesAndACategorysClassesNarrowItsList)
{
    ASSERT_TRUE(OpenNews());
    ASSERT_TRUE(WaitUntil([] { return EntryOf("财经要闻") >= 0 && EntryOf("公司公告") >= 0 && IsServerMode(); }));
    CVQInfoCenterSuperWnd& news = *News();
    CVQInfoCenterTreeView& tree = news.Navigation();
    // The branch that an information service serves shows its own information: the news sets.
    ASSERT_TRUE(WaitUntil([&] { return tree.Find(NodeId::Branch) != HTREEITEM{}; }));
    EXPECT_EQ(tree.Tree().GetItemText(tree.Find(NodeId::Branch)), "营业部信息");
    EXPECT_EQ(tree.Tree().GetItemText(tree.Find(NodeId::FirstBranchItem)), "财经要闻");

    // Each code selects its node, which opens its list; a broker's node opens its first list.
    const struct {
        std::uint32_t code;
        std::string_view node, title;
    } selected[] = {
        {0x400384, "财经要闻", "财经要闻"},     {0x4006A4 + 1, "公司公告", "公司公告"},
        {0x400708, "定期报告", "定期报告"},     {0x40076C, "模拟证券研究所", "晨会纪要"},
        {0x40076C + 1, "公司研究", "公司研究"},
    };
    for (const auto& [code, node, title] : selected) {
        ShowNews({.function = static_cast<NewsFunction>(code)});
        ASSERT_TRUE(AwaitLevel());
        EXPECT_EQ(news.ListTitle(), title) << std::hex << code;
        EXPECT_EQ(tree.Tree().GetItemText(tree.Tree().GetSelectedItem()), node) << std::hex << code;
    }
    // A twenty-first broker, or a link that is not there, selects nothing.
    EXPECT_FALSE(tree.SelectByFunctionCode(0x40076C + 50 * kMostNewsChannels));
    EXPECT_FALSE(tree.SelectByFunctionCode(0x40044D + 7));
    EXPECT_EQ(news.ListTitle(), "公司研究");
    EXPECT_TRUE(tree.SelectByFunctionCode(0x40000C));
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(tree.Tree().GetItemText(tree.Tree().GetSelectedItem()), "最新资讯总览");

    // A category's list offers its classes; a class narrows it, "<所有信息>" shows it whole again.
    ShowNews({.function = static_cast<NewsFunction>(0x4006A4 + 1)});
    ASSERT_TRUE(AwaitLevel());
    ASSERT_TRUE(WaitUntil([&] { return !news.LevelItems().empty(); }));
    ASSERT_TRUE(news.ClassBox().IsWindowVisible());
    ASSERT_EQ(news.ClassBox().GetCount(), 3);
    EXPECT_EQ(news.ClassBox().GetLBText(0), "<所有信息>");
    // The box lies in the header's top right corner and leaves the category's title in sight, however wide the list:
    // as wide as the view makes it, and as the navigation beside it leaves it.
    const auto keepsTitleInSight = [&](std::string_view how) {
        const auto title = FindText(news.List(), "栏目");
        ASSERT_TRUE(title) << how;
        const CRect box = news.ClassBox().GetRectInParent(), list = news.List().GetClientRect();
        EXPECT_FALSE(box.Intersects(title->rect)) << how << ": " << box.left << " to " << title->rect.right;
        EXPECT_TRUE(box.right <= list.right && box.left >= list.right - 100) << how << ": " << box.left;
    };
    const CRect placed = news.GetRectInParent();
    for (const int width : {placed.Width(), 1366, 800, 640, 580}) {
        news.MoveWindow(CRect::At(placed.TopLeft(), {width, placed.Height()}));
        Pump();
        keepsTitleInSight(Format("%d wide", width));
    }
    for (const int shown : {0, 1}) {
        news.Navigation().Look().shown = shown;
        news.OnChangePropertyItemInfo({});
        Pump();
        keepsTitleInSight(shown ? "beside the navigation" : "without the navigation");
    }
    news.MoveWindow(placed);
    Pump();
    // Which classes the day's notices fall in follows the market: a day without a halt has no halt notice. The
    // class chosen is one that some but not all of the notices have, else one that none has.
    const struct {
        std::string_view caption, word;
    } classes[] = {{"停牌公告", "停牌"}, {"分配公告", "分派"}};
    const auto titledWith = [](const std::vector<InfoItem>& items, std::string_view word) {
        return std::ranges::count_if(
            items, [&](const InfoItem& item) { return item.title.view().find(word) != std::string_view::npos; });
    };
    const auto all = std::ssize(news.LevelItems());
    const auto narrowing = [&](bool needsNotices) {
        return std::ranges::find_if(classes, [&](const auto& noticeClass) {
            const auto count = titledWith(news.LevelItems(), noticeClass.word);
            return count < all && (count > 0 || !needsNotices);
        });
    };
    const auto* chosen = narrowing(true);
    if (chosen == std::end(classes))
        chosen = narrowing(false);
    ASSERT_NE(chosen, std::end(classes)) << "every notice is in every class";
    const int place = static_cast<int>(chosen - std::begin(classes));
    EXPECT_EQ(news.ClassBox().GetLBText(place + 1), chosen->caption);
    const auto expected = titledWith(news.LevelItems(), chosen->word);
    tree.Open(NodeId::FirstClass + kMostClasses * 1 + place);
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(news.ClassBox().GetCurSel(), place + 1);
    EXPECT_EQ(news.ListTitle(), chosen->caption);
    if (const char* folder = std::getenv("TT_SHOTS"))
        SavePng(news, std::filesystem::path(folder) / "news-classes.png");
    EXPECT_EQ(std::ssize(news.ShownItems()), expected);
    for (const InfoItem& item : news.ShownItems())
        EXPECT_NE(item.title.view().find(chosen->word), std::string_view::npos) << item.title;
    EXPECT_EQ(news.List().GetRecordCount(), std::ssize(news.ShownItems()));
    news.SelectClass(0);
    EXPECT_EQ(news.List().GetRecordCount(), std::ssize(news.LevelItems()));
    EXPECT_EQ(news.ListTitle(), "公司公告");
    // Another page hides the box, and so do the search's results.
    news.Tabs().onTab(nullptr);
    EXPECT_FALSE(news.ClassBox().IsWindowVisible());
    tree.Open(NodeId::FirstCategory);
    ASSERT_TRUE(AwaitLevel());
    ASSERT_TRUE(news.ClassBox().IsWindowVisible());
    tree.Open(NodeId::FirstTopic);
    ASSERT_TRUE(AwaitLevel());
    EXPECT_FALSE(news.ClassBox().IsWindowVisible());

    // A topic or category that the kinds do not have shows an empty list and says so.
    tree.Open(NodeId::FirstTopic + 40);
    EXPECT_EQ(news.ListTitle(), "专题检索");
    EXPECT_TRUE(news.LevelItems().empty());
    EXPECT_NE(news.Content().Text().find("没有该专题检索内容"), std::string::npos);
    tree.Open(NodeId::FirstCategory + 40);
    EXPECT_EQ(news.ListTitle(), "信息频道");
    EXPECT_NE(news.Content().Text().find("没有该信息频道内容"), std::string::npos);
}

TEST_F(NewsWalk, TheTabsFollowTheKindOfTheChosenEntryAndTheMenuKeepsEveryEntry)
{
    ASSERT_TRUE(OpenNews());
    ASSERT_TRUE(
        WaitUntil([] { return EntryOf("财经要闻") >= 0 && EntryOf("公司公告") >= 0 && EntryOf("今日提示") >= 0; }));
    CVQInfoCenterSuperWnd& news = *News();
    const auto texts = [&] {
        std::vector<std::string> shown;
        for (const NewsTab& tab : news.Tabs().Shown())
            shown.push_back(tab.text);
        return shown;
    };
    using Texts = std::vector<std::string>;
    ASSERT_TRUE(ShowEntry("公司公告"));
    EXPECT_EQ(texts(), (Texts{"市场资讯频道", "公司公告频道"}));
    EXPECT_EQ(news.Tabs().CurrentText(), "公司公告频道");
    ASSERT_TRUE(ShowEntry("定期报告"));
    EXPECT_EQ(texts(), (Texts{"定期报告专题"}));
    ASSERT_TRUE(ShowEntry("市场快讯"));
    EXPECT_EQ(texts(), (Texts{"市场快讯", "今日提示"}));
    EXPECT_EQ(news.Tabs().CurrentText(), "市场快讯");
    ASSERT_TRUE(ShowEntry("财经要闻"));
    EXPECT_EQ(texts(), (Texts{"财经要闻"}));
    news.ShowInfoPage(0);
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(texts(), (Texts{"个股信息检索", "最新资讯总览"}));
    // The security that the view starts on is named, as one chosen later is.
    const auto first = quotes::GetQuoteByCode("000001", "SZ");
    ASSERT_TRUE(first);
    EXPECT_EQ(news.ListTitle(), Format("[000001 %s]个股信息", first->name.view()));
    // The overview is of every security's latest news, and titled so.
    news.Navigation().Open(NodeId::LatestOverview);
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(news.ListTitle(), "最新资讯总览");
    news.Navigation().Open(NodeId::SecuritySearch);
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(news.ListTitle(), Format("[000001 %s]个股信息", first->name.view()));
    // A broker's list shows a tab per broker, titled by the name that the service gives it and chosen over all of
    // that broker's lists.
    ASSERT_FALSE(CVQInfoCenterResource::Instance().Menu().transfers.empty());
    const std::string broker = CVQInfoCenterResource::Instance().Menu().transfers.front().code;
    for (const char* list : {"晨会纪要", "公司研究"}) {
        ASSERT_GE(EntryOf(list), 0) << list;
        news.ShowInfoPage(EntryOf(list));
        ASSERT_TRUE(AwaitLevel());
        EXPECT_EQ(texts(), (Texts{"模拟证券研究所"})) << list;
        EXPECT_EQ(news.Tabs().CurrentText(), "模拟证券研究所") << list;
    }
    // A channel name of the user's titles a broker that the service does not name; the service's name comes first,
    // and a broker that neither names keeps its code.
    CVQInfoCenterResource::Instance().Settings().channels = {{"晨光证券", broker}, {"远帆证券", "0000202"}};
    const struct {
        std::string_view code, title;
    } titles[] = {
        {broker, "模拟证券研究所"}, {"0000202", "远帆证券"}, {"0000303", "0000303"}, {"001001C00157", "交易所信息"}};
    for (const auto& [code, title] : titles)
        EXPECT_EQ(BrokerTitle(code), title) << code;
    news.Navigation().Build();
    EXPECT_EQ(news.Navigation().Tree().GetItemText(news.Navigation().Find(NodeId::FirstNewsChannel)), "模拟证券研究所");
    CVQInfoCenterResource::Instance().Settings().channels.clear();
    // Today's tips are a menu of the day's texts, as the market's news is.
    ASSERT_TRUE(ShowEntry("今日提示"));
    EXPECT_EQ(texts(), (Texts{"市场快讯", "今日提示"}));
    EXPECT_EQ(news.Tabs().CurrentText(), "今日提示");
    ASSERT_TRUE(WaitUntil([&] { return news.LevelItems().size() > 1; }));
    for (const InfoItem& item : news.LevelItems())
        EXPECT_EQ(item.kind, kTextDocument) << item.title;
    // An entry of another kind keeps every entry of the menu as a tab: here a text that the menu file names itself.
    // The menu file is the server's: asked for again, as it is when a market connects anew, the server's copy takes
    // the place of this one and the entry goes with it, as it should. Then the line is written again.
    const std::string menuFile(TextOf(*ReadFile(DataPath("news\\newsfm.ini"))));
    const auto showTextEntry = [&] {
        if (!ReplaceFile(DataPath("news\\newsfm.ini"),
                         BytesOfAll(std::string_view(menuFile + "交易提示 ..\\news\\market\\b0.txt\r\n"))))
            return false;
        CVQInfoCenterResource::Instance().GetNewsFM();
        return ShowEntry("交易提示");
    };
    ASSERT_TRUE(showTextEntry());
    for (int tries = 0; tries < 3 && EntryOf("交易提示") < 0; ++tries)
        ASSERT_TRUE(showTextEntry());
    ASSERT_GE(EntryOf("交易提示"), 0);
    EXPECT_EQ(news.Tabs().Shown().size(), CVQInfoCenterResource::Instance().Menu().entries.size());
    EXPECT_EQ(news.Tabs().CurrentText(), "交易提示");

    // A tab picks its node in the navigation, which shows its entry.
    ASSERT_TRUE(ShowEntry("市场资讯"));
    news.Tabs().onTab(&news.Tabs().Shown()[1]);
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(news.ListTitle(), "公司公告");
    EXPECT_EQ(news.Tabs().CurrentText(), "公司公告频道");
    EXPECT_EQ(news.Navigation().Tree().GetItemText(news.Navigation().Tree().GetSelectedItem()), "公司公告");
    news.ShowInfoPage(0);
    ASSERT_TRUE(AwaitLevel());
    news.Tabs().onTab(&news.Tabs().Shown()[1]);
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(news.Tabs().CurrentText(), "最新资讯总览");
    // The view's menu holds every entry of the news menu.
    news.OnVQProcessor(NewsCmd::FirstMenuEntry + EntryOf("定期报告"), {});
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(news.ListTitle(), "定期报告");
    EXPECT_EQ(texts(), (Texts{"定期报告专题"}));
}

TEST_F(NewsWalk, TodaysTipsReadAgainKeepTheCursorOnTheItemThatTheTextShows)
{
    ASSERT_TRUE(OpenNews());
    ASSERT_TRUE(ShowEntry("今日提示"));
    CVQInfoCenterSuperWnd& news = *News();
    ASSERT_TRUE(WaitUntil([&] { return news.LevelItems().size() > 1; }));
    news.List().SetFocus();
    news.List().SetCursorLine(0);
    Press(VK_DOWN);
    ASSERT_EQ(news.List().GetCursorLine(), 1);
    const std::string title = news.List().GetItemData<InfoItem>(1)->title.str();
    ASSERT_TRUE(WaitUntil([&] { return !news.Content().Text().empty(); })) << title;
    const std::string text = news.Content().Text();

    // A newer tip comes in at the top of the menu file, as the session's quick news does.
    const InfoItem& entry = CVQInfoCenterResource::Instance().Menu().entries[EntryOf("今日提示")];
    const auto tips = ResolveNewsPath(entry.filePath.view());
    ASSERT_TRUE(tips);
    const std::string lines(TextOf(*ReadFile(*tips)));
    ASSERT_TRUE(ReplaceFile(tips->parent_path() / "b99.txt", BytesOfAll(std::string_view("新到的快讯正文"))));
    ASSERT_TRUE(ReplaceFile(*tips, BytesOfAll(std::string_view("b99.txt 盘中快讯：新到的一条\r\n" + lines))));
    news.OnVQProcessor(quotes::FEED_NOTICE_DONE, {});
    ASSERT_TRUE(AwaitLevel());
    ASSERT_EQ(news.List().GetItemData<InfoItem>(0)->title, "盘中快讯：新到的一条");
    EXPECT_EQ(news.List().GetCursorLine(), 2);
    EXPECT_EQ(news.List().GetItemData<InfoItem>(news.List().GetCursorLine())->title, title);
    ASSERT_TRUE(WaitUntil([&] { return !news.Content().Reading(); }));
    EXPECT_EQ(news.Content().Text(), text);

    // The item under the cursor gone, the cursor stays at its line and the text follows it.
    ASSERT_TRUE(ReplaceFile(*tips, BytesOfAll(std::string_view("b99.txt 盘中快讯：新到的一条\r\n"))));
    news.OnVQProcessor(quotes::FEED_NOTICE_DONE, {});
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(news.List().GetCursorLine(), 0);
    EXPECT_TRUE(WaitUntil([&] { return news.Content().Text() == "新到的快讯正文"; })) << news.Content().Text();
}

TEST_F(NewsWalk, TheListsMenuOpensTheNavigationsNodesAndHidesOrShowsTheText)
{
    ASSERT_TRUE(OpenNews());
    ASSERT_TRUE(WaitUntil([] { return EntryOf("定期报告") >= 0 && EntryOf("晨会纪要") >= 0; }));
    CVQInfoCenterSuperWnd& news = *News();
    ASSERT_TRUE(ShowEntry("定期报告"));
    const CPoint inList = news.List().GetClientRect().CenterPoint();

    // A category, under "资讯频道"; space opens the same menu from the keyboard.
    ChooseMenu("公司公告");
    news.Content().SetFocus();
    Press(VK_SPACE);
    ASSERT_TRUE(AwaitLevel());
    EXPECT_EQ(news.ListTitle(), "公司公告");
    EXPECT_TRUE(news.List().HasFocus());
    EXPECT_EQ(LastMenu().Find(NewsCmd::Back), nullptr) << "nothing to go back to at the first level";
    EXPECT_EQ(news.Navigation().Tree().GetItemText(news.Navigation().Tree().GetSelectedItem()), "公司公告");

    // A broker's list, under the broker.
    ChooseMenu("晨会纪要");
    RightClick(news.List(), inList);
    ASSERT_TRUE(AwaitLevel());
    ASSERT_FALSE(CVQInfoCenterResource::Instance().Menu().transfers.empty());
    EXPECT_EQ(news.Tabs().CurrentText(), "模拟证券研究所");
    EXPECT_EQ(news.Navigation().Tree().GetItemText(news.Navigation().Tree().GetSelectedItem()), "晨会纪要");

    // "正文同屏显示" hides the text and shows it again.
    ChooseMenu(NewsCmd::ToggleContent);
    RightClick(news.List(), inList);
    ASSERT_TRUE(AwaitLevel());
    EXPECT_FALSE(news.Content().IsWindowVisible());
    EXPECT_EQ(CVQInfoCenterResource::Instance().Settings().newsContentShown, 0);
    ChooseMenu(NewsCmd::ToggleContent);
    RightClick(news.List(), inList);
    ASSERT_TRUE(AwaitLevel());
    EXPECT_TRUE(news.Content().IsWindowVisible());
}

TEST_F(NewsWalk, AnItemOfTheServiceIsDeletedFromItAfterAQuestion)
{
    ASSERT_TRUE(OpenNews());
    CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    ASSERT_TRUE(WaitUntil([&] { return resource.Sources().IsServerMode() && !resource.Sources().Kinds().empty(); }));
    CVQInfoCenterSuperWnd& news = *News();
    news.ShowServiceKind(0);
    ASSERT_TRUE(WaitUntil([&] { return news.List().GetRecordCount() > 0; }));
    news.List().SetCursorLine(0);
    const InfoItem doomed = *news.List().GetSelectedData<InfoItem>();

    // Answered No, it stays.
    news.OnVQProcessor(NewsCmd::DeleteInformation, {});
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, Format("删除'%s'?", doomed.title.view()));
    AnswerBox(IDYES);
    news.OnVQProcessor(NewsCmd::DeleteInformation, {});
    EXPECT_EQ(Boxes().back().text, "删除成功!请重新读取资料");

    news.OnVQProcessor(NewsCmd::Refresh, {});
    const auto& items = news.LevelItems();
    EXPECT_TRUE(std::ranges::none_of(items, [&](const InfoItem& item) {
        return std::string_view(reinterpret_cast<const char*>(item.extra)) ==
               std::string_view(reinterpret_cast<const char*>(doomed.extra));
    }));
}

TEST(BroadcastCategories, TheKindsCategoriesThenTheBrokersNumberedListsBelow995)
{
    NewsMenu menu;
    menu.kinds = {{.kindClass = InfoDefRecord::kCategory, .id = 1, .caption = "公司公告", .flags = 1},
                  {.kindClass = InfoDefRecord::kTopic, .id = 101, .caption = "定期报告", .flags = 1},
                  {.kindClass = InfoDefRecord::kCategory, .id = 9, .caption = "停用", .flags = 0}};
    BrokerTransfer& broker = menu.transfers.emplace_back(BrokerTransfer{.code = "0000101"});
    broker.items = {{"晨会纪要", "001"}, {"快评", "12994"}, {"自选", "995"}, {"无号", "12A"}, {"短", "7"}};
    for (int more = 0; more < 60; ++more)
        broker.items.push_back({"更多", "100"});

    const auto sources = BroadcastCategorySources(menu);
    ASSERT_GE(sources.size(), 3u);
    EXPECT_EQ(sources[0], (BroadcastCategory{1, "公司公告"}));
    EXPECT_EQ(sources[1], (BroadcastCategory{1, "晨会纪要"}));
    EXPECT_EQ(sources[2], (BroadcastCategory{12994, "快评"}));
    // Only the first fifty lists of a broker are looked at.
    EXPECT_EQ(std::ranges::count(sources, BroadcastCategory{100, "更多"}), 50 - 5);
    EXPECT_EQ(sources.size(), 3u + 45u);
}

TEST_F(NewsWalk, TheBroadcastSettingsChooseTheCategoriesThatRaiseMessages)
{
    ASSERT_TRUE(OpenNews());
    auto* today = dynamic_cast<CVQView_SeeMine*>(ActiveVQView(kTodayInfoViewId));
    ASSERT_TRUE(today);
    CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    ASSERT_FALSE(resource.BroadcastCategories().empty());

    bool answered = false;
    AnswerModal([&](CWnd& window) {
        auto* dialog = dynamic_cast<CVQDialog_UserSetMemInfo*>(&window);
        ASSERT_TRUE(dialog);
        answered = true;
        const auto offered = dialog->Categories().GetSourceList().Rows<BroadcastCategory>();
        for (const std::string_view name : {"公司公告", "市场资讯", "晨会纪要", "公司研究"})
            EXPECT_EQ(
                std::ranges::count(offered, name, [](const BroadcastCategory& row) { return row.caption.view(); }), 1)
                << name;
        dialog->Categories().SetDestineData(std::vector{BroadcastCategory{2, "市场资讯"}});
        ClickText(*dialog, "确定");
    });
    ChooseMenu("信息播报设置");
    RightClick(today->List(), today->List().GetClientRect().CenterPoint());
    ASSERT_TRUE(WaitUntil([&] { return answered; }));
    ASSERT_EQ(resource.BroadcastCategories().size(), 1u);
    EXPECT_EQ(resource.BroadcastCategories().front().caption, "市场资讯");

    // A company notice no longer raises a message; an important one still does.
    ASSERT_TRUE(ActiveVQView(kNewsViewId));
    const int now = MinutesBefore(Clock::TimeOfDay(), 0);
    resource.PushMemInfo(Clock::Today(), Broadcast("公告一则", "..\\news\\t\\notice.txt", now));
    resource.PushMemInfo(Clock::Today(), Broadcast("大事", "..\\news\\t\\huge.txt", now, "走马灯"));
    const auto raised = [&](std::string_view title) {
        return std::ranges::count_if(Notices(), [&](const std::string& text) { return text.starts_with(title); });
    };
    ASSERT_TRUE(WaitUntil([&] { return raised("大事") > 0; }));
    StepTimers(500);
    EXPECT_EQ(raised("公告一则"), 0);
}

/// The rows that a list shows, in its order.
std::vector<std::string> ListRows(CVQSelectList& list)
{
    std::vector<InfoItem> items;
    for (int line = 0; line < list.GetRecordCount(); ++line)
        items.push_back(*list.GetItemData<InfoItem>(line));
    return RowsOf(items);
}

TEST_F(NewsWalk, TheNewsViewReadsALevelBehindTheWindowKeepsItsListMeanwhileAndDropsTheAnswerOfALevelLeft)
{
    using namespace std::chrono_literals;
    ASSERT_TRUE(OpenNews());
    ASSERT_TRUE(WaitUntil([] { return EntryOf("今日提示") >= 0 && EntryOf("市场快讯") >= 0; }));
    CVQInfoCenterSuperWnd& news = *News();
    // The day's tips are a menu file that the server writes: here once, and asked for no more within the minute.
    news.ShowInfoPage(EntryOf("今日提示"));
    ASSERT_TRUE(WaitUntil([&] { return !news.Reading() && !news.LevelItems().empty(); }));
    const auto shownFirst = std::chrono::steady_clock::now();
    (void)WaitUntil([&] { return std::chrono::steady_clock::now() - shownFirst > 1s; });
    news.ShowInfoPage(EntryOf("市场快讯"));
    ASSERT_TRUE(WaitUntil([&] { return !news.Reading() && !news.LevelItems().empty(); }));
    const std::vector<std::string> shown = ListRows(news.List());
    const std::string title = news.ListTitle();
    ASSERT_EQ(news.Tabs().Current(), 0) << "the first of the menu file's entries";

    // The tips' file is a pipe: a read of it waits for a writer, as a read waits for a busy disk.
    const auto tips = ResolveNewsPath(CVQInfoCenterResource::Instance().Menu().entries[EntryOf("今日提示")].filePath);
    ASSERT_TRUE(tips && FileExists(*tips));
    const Path kept = Path(*tips).concat(".kept");
    ASSERT_TRUE(RenameFile(*tips, kept));
    {
        test::WaitingFile held(*tips, 10s);
        ASSERT_TRUE(held.Made());
        news.List().SetFocus();
        const auto asked = std::chrono::steady_clock::now();
        news.ShowInfoPage(EntryOf("今日提示"));
        EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s) << "the window waited for the file";
        EXPECT_TRUE(news.Reading());
        ASSERT_TRUE(WaitUntil(test::WaitingFile::SomeoneWaits, 5000));
        EXPECT_EQ(ListRows(news.List()), shown) << "the list gave up its items before the level's came";
        EXPECT_EQ(news.ListTitle(), title);
        EXPECT_TRUE(news.List().HasFocus());

        // Left for the search while it is read: its answer is dropped, and the results stay.
        Press(VK_LEFT);
        ASSERT_TRUE(news.SearchControls().IsWindowVisible());
        held.Release();
        ASSERT_TRUE(WaitUntil([] { return !test::WaitingFile::SomeoneWaits(); }, 5000));
        const auto released = std::chrono::steady_clock::now();
        (void)WaitUntil([&] { return std::chrono::steady_clock::now() - released > 300ms; });
        EXPECT_TRUE(news.SearchControls().IsWindowVisible()) << "the answer of the level left showed";
        EXPECT_EQ(news.ListTitle(), title);
    }
    ASSERT_TRUE(RemoveFile(*tips));
    ASSERT_TRUE(RenameFile(kept, *tips));

    // A level that comes while the user types in the search field hands the keyboard to the list, where it shows
    // its first line.
    ASSERT_TRUE(news.SearchControls().IsTyping());
    ASSERT_TRUE(ShowEntry("今日提示"));
    EXPECT_EQ(news.ListTitle(), "今日提示");
    EXPECT_FALSE(news.SearchControls().IsWindowVisible());
    EXPECT_FALSE(ListRows(news.List()).empty());
    EXPECT_EQ(news.List().GetCursorLine(), 0);
    EXPECT_TRUE(news.List().HasFocus());
}

}  // namespace
}  // namespace tt::info
