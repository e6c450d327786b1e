// The information sections of the company browser: a security's announcements and the rest of what the information
// service files for it, listed section by section over the page of the current item, against the practice server.

#include "info/companyprofile/InfoLists.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/companyprofile/CompanyProfile.h"
#include "info/companyprofile/ProfileView.h"
#include "info/companyprofile/Sections.h"
#include "info/companyprofile/SpecialList.h"
#include "info/companyprofile/api/ProfileCommands.h"
#include "info/infocenter/api/InfoCommands.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

#include "AwaitFigures.h"

namespace tt::profile {
namespace {

info::InfoItem Item(int date, std::string_view title, std::string_view section)
{
    info::InfoItem item{.date = date};
    item.title = title;
    std::memcpy(item.subText.data() + info::InfoItem::kSecondTextAt, section.data(), section.size());
    return item;
}

std::vector<std::string> Titles(std::span<const info::InfoItem> items)
{
    std::vector<std::string> titles;
    for (const info::InfoItem& item : items)
        titles.push_back(item.title.str());
    return titles;
}

TEST(InfoLists, ASectionListsItsOwnItemsNewestFirstWithTheLinksStillToCome)
{
    constexpr int kToday = 20261231;
    const info::InfoItem titles[] = {Item(20260428, "一季报", "定期报告"), Item(20260830, "中报", "定期报告"),
                                     Item(20260901, "分派", "公告和摘要")};
    // A link dated today has its item in the title file by now; only one of a day after today is merged.
    const info::InfoItem links[] = {Item(kToday, "年报预约", "定期报告"), Item(20270128, "年报预告", "定期报告"),
                                    Item(20270301, "股东大会", "公告和摘要")};
    struct Case {
        std::string_view section;
        bool heading;
        std::vector<std::string> expected;
    } const cases[] = {
        {"定期报告", false, {"年报预告", "中报", "一季报"}},
        {"公告和摘要", false, {"股东大会", "分派"}},
        {"研究报告", false, {}},
        {"公告信息", true, {"股东大会", "年报预告", "分派", "中报", "一季报"}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(Titles(SectionItems(titles, links, each.section, each.heading, kToday)), each.expected)
            << each.section;
}

TEST(InfoLists, TheTitleFilesLieInTheFoldersOfTheirMarket)
{
    EXPECT_EQ(InfoTitleFile("SH", "600000"), "basedata\\info\\info_sh\\SH600000.hti");
    EXPECT_EQ(InfoLinkFile("SZ", "000001"), "basedata\\info\\link_sz\\SZ000001.hlk");
    EXPECT_EQ(PageOfLine(0), 0);
    EXPECT_EQ(PageOfLine(9), 0);
    EXPECT_EQ(PageOfLine(10), 10);
    EXPECT_EQ(PageOfLine(-1), 0);
}

/// The heading of a stock's information, its section of the companies' notices (the category of "InfoDef.rep" that
/// the practice server files them under) and that of a fund's listing.
constexpr int kInfoHeading = 200, kNotices = 203, kFundListing = 1204;
/// The information module's "信息浏览", where Enter opens an item.
constexpr int kInfoBrowseViewId = 4067;

class InfoSectionWalk : public test::UiTest {
public:
    static CVQView_BaseView* Profile() { return ProfileView(); }

protected:
    /// Returns once the figures that the view reads behind the window are in, with the page asked for meanwhile.
    void AwaitPage()
    {
        if (Profile())
            AwaitFigures(*this, *Profile());
    }
    /// Whether the page shows the text, once the figures read behind the window are in.
    bool Shows(std::string_view text)
    {
        AwaitPage();
        return Profile() && Profile()->ShownText().find(text) != std::string::npos;
    }
    /// Opens the browser on a section of a security, once its quote is there.
    CVQView_BaseView& Open(int section, std::string_view market, std::string_view code)
    {
        return OpenOnItsQuote(*this, section, market, code);
    }
    /// The security's title file as it lies here, once it has come.
    static std::vector<info::InfoItem> TitleFile(std::string_view market, std::string_view code)
    {
        return info::ReadInfoFile('N', "..\\" + InfoTitleFile(market, code));
    }
    static std::string CellOf(CVQSeleList_SpecBB& list, int line, std::string_view title)
    {
        const std::span<VQLISTCTRL_HEAD> heads = list.GetHeads();
        const auto head = std::ranges::find(heads, title, &VQLISTCTRL_HEAD::title);
        return head == heads.end()
                   ? std::string()
                   : list.GetItemText(line, list.GetListColumnOfHead(static_cast<int>(head - heads.begin())));
    }

    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "FormulaStore", "InfoCenter"},
                                 .ownPlugin = GetResourceClasses_DLL}};
};

TEST_F(InfoSectionWalk, EachSectionListsTheItemsOfTheSecuritysTitleFileFiledUnderIt)
{
    CVQView_BaseView& view = Open(kInfoHeading, "SH", "600000");
    ASSERT_EQ(view.Section(), kInfoHeading);
    CVQSeleList_SpecBB& list = view.Pane().SpecList();
    ASSERT_TRUE(WaitUntil([&] {
        view.ShowSection(kInfoHeading);
        return !view.InfoItems().empty();
    }));
    const std::vector<info::InfoItem> filed = TitleFile("SH", "600000");
    // The heading lists every item of the file, the newest first, each with its section and class.
    ASSERT_EQ(list.GetLineCount(), std::ssize(filed));
    EXPECT_EQ(list.ReportKind(), kInfoHeading);
    const auto newest = std::ranges::max_element(
        filed, {}, [](const info::InfoItem& item) { return std::pair(+item.date, +item.time); });
    EXPECT_EQ(CellOf(list, 0, "标题"), newest->title.str());
    EXPECT_EQ(CellOf(list, 0, "日期"),
              Format("%04d/%02d/%02d", newest->date / 10000, newest->date / 100 % 100, newest->date % 100));
    EXPECT_EQ(CellOf(list, 0, "栏目"), ItemSection(*newest));
    EXPECT_EQ(CellOf(list, 0, "分类"), ItemClass(*newest));
    EXPECT_TRUE(Shows("600000"));
    EXPECT_TRUE(Shows("信息公告"));

    // A section lists only what is filed under it.
    // The tree is taken first: the information classes that come meanwhile build it anew.
    const std::vector<Section> tree(view.Sections().begin(), view.Sections().end());
    int sections = 0;
    for (const Section& section : tree) {
        if (!IsInfoListSection(section.number) || IsInfoHeading(section.number))
            continue;
        ++sections;
        view.ShowSection(section.number);
        AwaitPage();
        ASSERT_EQ(view.Section(), section.number);
        const auto count =
            std::ranges::count_if(filed, [&](const info::InfoItem& item) { return ItemSection(item) == section.name; });
        EXPECT_EQ(list.GetLineCount(), count) << ToUtf8(section.name);
        for (int line = 0; line < list.GetLineCount(); ++line)
            EXPECT_EQ(CellOf(list, line, "栏目"), section.name);
        EXPECT_TRUE(Shows(Format("信息公告 -%s", section.name)));
    }
    EXPECT_GE(sections, 2);
    // The listing's text comes from the server once its line is chosen, under the list.
    view.ShowSection(kNotices);
    AwaitPage();
    ASSERT_GT(list.GetLineCount(), 0);
    int listing = -1;
    for (int line = 0; line < list.GetLineCount(); ++line)
        if (CellOf(list, line, "标题").find("上市公告书") != std::string::npos)
            listing = line;
    ASSERT_GE(listing, 0);
    list.SetCursorLine(listing);
    EXPECT_EQ(view.CurrentInfoItem(), list.GetDataBufferRecord(listing));
    EXPECT_TRUE(WaitUntil([this] { return Shows("上市交易"); })) << ToUtf8(Profile()->ShownText());
    EXPECT_FALSE(Shows("正在请求正文"));
    // The text links the securities that it names; a link shows that security on the same section.
    EXPECT_NE(view.Pane().PageHtml().find("app:hcode[SH:600000]"), std::string::npos);
    view.FollowLink("app:hcode[SZ:000001]");
    EXPECT_EQ(view.Security().code, "000001");
    EXPECT_EQ(view.Section(), kNotices);
}

TEST_F(InfoSectionWalk, TheCursorShowsItsItemTheLinksTurnThePagesAndEnterOpensItInTheBrowseView)
{
    CVQView_BaseView& view = Open(kInfoHeading, "SH", "600000");
    CVQSeleList_SpecBB& list = view.Pane().SpecList();
    ASSERT_TRUE(WaitUntil([&] {
        view.ShowSection(kInfoHeading);
        return view.InfoItems().size() > 10;
    }));
    EXPECT_EQ(view.CurrentInfoItem(), 0);
    EXPECT_TRUE(Shows(Format("1) %d %s", view.InfoItems()[0].date, view.InfoItems()[0].title.view())));
    // The arrow moves the cursor, and the page shows the text of its line.
    list.SetFocus();
    Press(VK_DOWN);
    EXPECT_EQ(view.CurrentInfoItem(), 1);
    const info::InfoItem second = view.InfoItems()[1];
    EXPECT_TRUE(Shows(Format("2) %d %s", second.date, second.title.view())));
    // The page steps to the item after it, and the list's cursor follows.
    EXPECT_TRUE(Shows("上一条"));
    view.FollowLink(std::string(kShowItemLink) + "2]");
    AwaitPage();
    EXPECT_EQ(view.CurrentInfoItem(), 2);
    EXPECT_EQ(list.GetDataBufferRecord(list.GetCursorLine()), 2);
    view.FollowLink(std::string(kShowItemLink) + "1]");
    // "下页" makes the first line of the next page current; "...返回..." goes back to the first item.
    EXPECT_TRUE(Shows("共"));
    view.FollowLink(std::string(kPageDownLink) + "10]");
    AwaitPage();
    EXPECT_EQ(view.CurrentInfoItem(), 10);
    EXPECT_EQ(list.GetDataBufferRecord(list.GetCursorLine()), 10);
    EXPECT_TRUE(Shows(Format("11) %d", view.InfoItems()[10].date)));
    view.FollowLink(Format("%s%d]", kBackToListLink, kInfoHeading));
    AwaitPage();
    EXPECT_EQ(view.CurrentInfoItem(), 0);
    EXPECT_EQ(list.GetCursorLine(), 0);
    // Enter opens the cursor line's item in the information module's browse view.
    list.SetFocus();
    Press(VK_DOWN);
    Press(VK_RETURN);
    CVQView* browse = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (browse = FindVQView(kInfoBrowseViewId)) != nullptr; }));
    EXPECT_TRUE(WaitUntil([&] { return UiTest::Shows(*browse, second.title.view()); }));
}

TEST_F(InfoSectionWalk, RefreshAsksTheServerAgainAndAListTheServerDoesNotHaveSaysSo)
{
    CVQView_BaseView& view = Open(kNotices, "SH", "600000");
    ASSERT_EQ(view.Section(), kNotices);
    CVQSeleList_SpecBB& list = view.Pane().SpecList();
    ASSERT_TRUE(WaitUntil([&] {
        view.ShowSection(kNotices);
        return !view.InfoItems().empty();
    }));
    // A copy that went wrong here is asked for again at the next showing: the page asks for more files than the
    // eight that the browser remembers, so its own have been pushed out.
    const auto local = ResolvePath(InfoTitleFile("SH", "600000"));
    ASSERT_TRUE(local);
    ASSERT_TRUE(ReplaceFile(*local, {}));
    view.ShowSection(kNotices);
    EXPECT_TRUE(WaitUntil([&] { return !view.InfoItems().empty(); }));
    // The list's menu asks for the whole file again.
    list.SetFocus();
    ChooseMenu("刷新信息");
    Press(VK_SPACE);
    EXPECT_TRUE(WaitUntil([&] { return !view.InfoItems().empty(); }));
    EXPECT_TRUE(Shows("上市公告书"));

    // The information service files nothing for an index: once the server has answered, the list says so.
    view.ShowSecurity("SH", "000001", kNotices);
    ASSERT_EQ(view.Section(), kNotices);
    EXPECT_TRUE(WaitUntil([this] { return Shows("本栏目暂无资料"); })) << ToUtf8(Profile()->ShownText());
    EXPECT_TRUE(view.InfoItems().empty());
}

TEST_F(InfoSectionWalk, AFundListsItsOwnDocumentsAndTheCursorOfEveryFundsTablesChoosesTheFund)
{
    CVQView_BaseView& view = Open(kFundListing, "SH", "510050");
    ASSERT_TRUE(view.ShowsFund());
    ASSERT_EQ(view.Section(), kFundListing);
    EXPECT_TRUE(WaitUntil([&] {
        view.ShowSection(kFundListing);
        return Shows("上市交易公告书") && Shows("本基金于");
    })) << ToUtf8(Profile()->ShownText());
    EXPECT_EQ(view.Pane().SpecList().ReportKind(), kFundListing);
    EXPECT_EQ(view.InfoItems().size(), 1u);

    // A fund's share changes list its file of net values, the newest report first, with the unit value worked out.
    CVQSeleList_SpecBB& list = view.Pane().SpecList();
    view.ShowSecurity("SH", "500001", SectionNo::FundShares);
    ASSERT_EQ(view.Section(), SectionNo::FundShares);
    // The fund's own files are asked for once its profile has been read, and read again as each comes.
    ASSERT_TRUE(WaitUntil([&] {
        view.ShowSection(SectionNo::FundShares);
        return view.Fund().values.size() > 1 && list.GetLineCount() == std::ssize(view.Fund().values);
    }));
    EXPECT_EQ(list.ReportKind(), SectionNo::FundShares);
    const FundValueRecord newest = *std::ranges::max_element(view.Fund().values, {}, &FundValueRecord::date);
    EXPECT_EQ(CellOf(list, 0, "日期"),
              Format("%04d/%02d/%02d", newest.date / 10000, newest.date / 100 % 100, newest.date % 100));
    EXPECT_EQ(CellOf(list, 0, "单位净值"), Format("%.4f", static_cast<float>(newest.netValue / newest.shares)));
    EXPECT_TRUE(Shows("基金份额变动"));

    // On the table of every fund the cursor's line is the fund that the other sections show.
    view.ShowSection(SectionNo::FundTableValues);
    ASSERT_TRUE(WaitUntil([&] {
        view.ShowSection(SectionNo::FundTableValues);
        return list.GetLineCount() > 1;
    }));
    // The first line chosen as the user does: a file that comes meanwhile keeps the cursor on the fund that it chose.
    list.SetFocus();
    list.SetCursorLine(0);
    Press(VK_DOWN);
    const FundRowRecord* row = list.GetItemData<FundRowRecord>(list.GetCursorLine());
    ASSERT_TRUE(row);
    EXPECT_EQ(view.Security().code, Trim(row->code.view()));
    EXPECT_EQ(view.Section(), SectionNo::FundTableValues);
    EXPECT_EQ(list.GetCursorLine(), 1);
}

/// A terminal whose quote server does not answer.
class InfoWithoutServer : public test::UiTest {
protected:
    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "FormulaStore", "InfoCenter"},
                                 .ownPlugin = GetResourceClasses_DLL,
                                 .quoteServer = "127.0.0.1:9"}};
};

TEST_F(InfoWithoutServer, AListThatCannotBeAskedForSaysThatTheServerCannotBeReached)
{
    OpenProfile(kNotices, "SH", "600000");
    ASSERT_TRUE(WaitUntil([] { return InfoSectionWalk::Profile() != nullptr; }));
    CVQView_BaseView& view = *InfoSectionWalk::Profile();
    ASSERT_EQ(view.Section(), kNotices);
    EXPECT_TRUE(WaitUntil([&] { return view.ShownText().find("未连接到服务器") != std::string::npos; }))
        << ToUtf8(view.ShownText());
}

}  // namespace
}  // namespace tt::profile
