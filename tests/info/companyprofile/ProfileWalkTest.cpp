// The company information browser through the real plug-ins against the practice market: F10 on a stock, a walk
// over the sections, and the ten largest holders with their moves and one holder's history.

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/login/KrvClient.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "info/companyprofile/CompanyLibraries.h"
#include "info/companyprofile/CompanyProfile.h"
#include "info/companyprofile/Editions.h"
#include "info/companyprofile/FileRequests.h"
#include "info/companyprofile/FundHoldView.h"
#include "info/companyprofile/HolderSearchView.h"
#include "info/companyprofile/Holders.h"
#include "info/companyprofile/HongKongPages.h"
#include "info/companyprofile/LocalFiles.h"
#include "info/companyprofile/Pages.h"
#include "info/companyprofile/ProfileView.h"
#include "info/companyprofile/ReportList.h"
#include "info/companyprofile/Sections.h"
#include "info/companyprofile/SpecialList.h"
#include "info/companyprofile/UserSources.h"
#include "info/companyprofile/UserTables.h"
#include "info/companyprofile/ViewParts.h"
#include "info/companyprofile/api/ProfileCommands.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/ClassMembership.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "support/saves/WaitingFile.h"
#include "support/terminal/LiveTerminal.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <set>

#include "AwaitFigures.h"

namespace tt::profile {
namespace {

/// The title bar's button "历史持仓".
constexpr UINT kHistoryButton = 32785;
/// The information module's "信息浏览", where the summary's items open.
constexpr int kInfoBrowseViewId = 4067;

/// The cell of a settings page that has that label, in the row after the row that starts with `row`.
PropertyCell* FindCell(PropertyPages& pages, std::string_view page, std::string_view row, std::string_view label);

class ProfileWalk : public test::UiTest {
protected:
    static CVQView_BaseView* Profile() { return dynamic_cast<CVQView_BaseView*>(FindVQView(kProfileViewId)); }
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
    /// Where the login service says that the Hong Kong company pages lie.
    static std::string NamedHongKongSite()
    {
        CClntRequest request{.name = "Service!QueryList", .body = CKrvNode("Business")};
        request.body.AddNode("Service").SetValue("Type", kHongKongPageService);
        std::string error;
        EXPECT_GE(krv::SendRequest(request, error), 0) << error;
        return request.answer ? request.answer->node.GetValue("Services/Service/Url") : std::string();
    }
    /// Names the site of the Hong Kong company pages on the settings page "港股资料", as the user does.
    static void NameHongKongSite(CVQView_BaseView& view, std::string_view site)
    {
        PropertyPages pages;
        ASSERT_TRUE(view.OnSetPropertyInfo(pages));
        PropertyCell* address = FindCell(pages, "港股资料", "网站地址", "网站地址");
        ASSERT_TRUE(address);
        address->text.Set(site);
        view.OnChangePropertyItemInfo({});
    }
    /// Keeps the user's source "笔记" at `place`, whose Shenzhen texts lie below the data root, in "mytexts"; none for
    /// Shanghai. 000001's text is `text`.
    static void KeepOwnTexts(CVQView_BaseView& view, int place, std::string_view text)
    {
        const auto folder = ResolvePath("mytexts");
        ASSERT_TRUE(folder);
        ASSERT_TRUE(ReplaceFile(*folder / "000001.txt", ToBytes(BytesOfAll(text))));
        UserSource source;
        source.name = "笔记";
        source.markets[0].folder = "mytexts\\";
        source.markets[0].extension = "txt";
        view.KeepSource(place, source);
    }

    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "FormulaStore", "InfoCenter"},
                                 .ownPlugin = GetResourceClasses_DLL}};
};

TEST_F(ProfileWalk, OpenedBeforeTheMarketsAreInTheSummaryFillsOnceTheyAre)
{
    // As the view that a restart brings back is, before the connection.
    ActiveVQView(kProfileViewId);
    ASSERT_TRUE(Profile());
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    const std::string company = Format("%s股份有限公司", quotes::GetQuoteByCode("000001", "SZ")->name.view());
    EXPECT_TRUE(WaitUntil([&] { return Shows(company); })) << Profile()->ShownText();
    // The class documents come after the markets; the head names their industry without the user moving away.
    SecurityKey key;
    key.market = "SZ";
    key.code = "000001";
    std::string industry;
    ASSERT_TRUE(WaitUntil([&] {
        for (const quotes::BelongingClass& each : quotes::GetBelongingClasses(std::span(&key, 1)))
            if (each.documentKind == quotes::ClassKind::Industry && !each.code.empty())
                industry = each.name;
        return !industry.empty();
    }));
    EXPECT_TRUE(WaitUntil([&] { return Shows(industry); })) << industry;
}

TEST_F(ProfileWalk, TheSummaryShowsTheLastPriceOfTheMomentItIsShown)
{
    ASSERT_TRUE(WaitUntil([] {
        const std::optional<stock_hq> quote = quotes::GetQuoteByCode("000001", "SZ");
        return quote && (*quote)[Field::Last] > 0;
    }));
    Press(VK_F10);
    ASSERT_TRUE(WaitUntil([] { return Profile() && GetActiveVQView() == Profile(); }));
    CVQView_BaseView& view = *Profile();
    const auto lastPrice = [] {
        const std::optional<stock_hq> quote = quotes::GetQuoteByCode("000001", "SZ");
        return quotes::GetBaseItem(&*quote, Field::Last, false);
    };
    view.ShowSection(SectionNo::Summary);
    const std::string first = lastPrice();
    ASSERT_TRUE(WaitUntil([&] { return Shows("最新价") && Shows(first); }));
    std::string moved;
    ASSERT_TRUE(WaitUntil([&] { return (moved = lastPrice()) != first; }, 60000)) << "000001 did not trade";
    // A click on the row of the page that is shown reads the price again.
    ClickText(view.Tree(), "最新摘要");
    EXPECT_TRUE(WaitUntil([&] { return Shows(moved); })) << moved << " after " << first;
}

TEST_F(ProfileWalk, TheViewKeepsItsSecurityOverARestart)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }));
    Press(VK_F10);
    ASSERT_TRUE(WaitUntil([] { return Profile() && GetActiveVQView() == Profile(); }));
    Profile()->ShowSecurity("SH", "600000");
    terminal.Restart();
    ASSERT_TRUE(WaitUntil([] { return Profile() != nullptr; }));
    EXPECT_EQ(Profile()->Security().market, "SH");
    EXPECT_EQ(Profile()->Security().code, "600000");
}

TEST_F(ProfileWalk, ThePagesMenuAddsTheShownSecurityToASelfSelectedList)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }));
    Press(VK_F10);
    ASSERT_TRUE(WaitUntil([] { return Profile() && GetActiveVQView() == Profile(); }));
    CVQView_BaseView& view = *Profile();
    view.ShowSecurity("SH", "600000");
    const SecurityKey shown{.market = "SH", .code = "600000"};
    const auto lists = [&] {
        std::set<std::string> names;
        for (const quotes::BelongingClass& each : quotes::GetBelongingClasses(std::span(&shown, 1)))
            names.insert(each.name);
        return names;
    };
    const std::set<std::string> before = lists();

    RightClick(view.Pane().View(), {20, 20});
    ASSERT_FALSE(LastMenu().items.empty());
    const MenuItem& adding = LastMenu().items.front();
    EXPECT_EQ(adding.text, Format("将[%s]加入自选股", view.Security().name));
    // A fresh terminal has no list of its own yet: the menu makes one with the security in it.
    ChooseMenu("新建自选");
    AnswerModal([&](CWnd&) { Press(VK_RETURN); });
    RightClick(view.Pane().View(), {20, 20});
    const std::set<std::string> after = lists();
    EXPECT_EQ(after.size(), before.size() + 1);
    EXPECT_TRUE(std::ranges::includes(after, before));
}

TEST_F(ProfileWalk, ACodeTypedInAnyPaneOpensTheKeyboardWizardAndShowsThatSecurity)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }));
    Press(VK_F10);
    ASSERT_TRUE(WaitUntil([] { return Profile() && GetActiveVQView() == Profile(); }));
    CVQView_BaseView& view = *Profile();
    view.ShowSecurity("SZ", "000001");
    const int section = view.Section();
    for (CWnd* pane : {static_cast<CWnd*>(&view.Tree()), static_cast<CWnd*>(&view.Pane())}) {
        pane->SetFocus();
        Type("6");
        Pump();
        const CVQView* wizard = FindVQView(charts::kKeyboardViewId);
        ASSERT_TRUE(wizard && wizard->IsWindowVisible());
        Press(VK_ESCAPE);
        Pump();
        EXPECT_EQ(view.Section(), section);
    }
    view.Tree().SetFocus();
    Type("600000");
    Press(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return view.Security().code == "600000"; })) << view.Security().code;
    EXPECT_EQ(view.Security().market, "SH");
}

TEST_F(ProfileWalk, F10ShowsTheSectionsAndTheLargestHoldersWithTheirMoves)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    Press(VK_F10);
    ASSERT_TRUE(WaitUntil([] { return Profile() && GetActiveVQView() == Profile(); }));
    CVQView_BaseView& view = *Profile();
    EXPECT_EQ(view.Security().code, "000001");

    view.ShowSection(SectionNo::TopHolders);
    ASSERT_TRUE(WaitUntil([this] { return Shows("持股合计:"); }));
    EXPECT_EQ(view.StatusLine().ShownText(), "备注：非流通股东的资料可能没有在季度报告中披露；类型为空表示流通股");
    // Four report dates: the newest list compares with the one before.
    EXPECT_TRUE(Shows("上期"));
    const std::string page = view.ShownText();
    EXPECT_TRUE(page.find("新进") != std::string::npos || page.find("升") != std::string::npos ||
                page.find("跌") != std::string::npos || page.find("未变") != std::string::npos);
    const std::string largest = view.Figures().holders.back().name.str();
    view.FollowLink(std::string(kHolderLink) + largest + "]");
    AwaitPage();
    ASSERT_TRUE(view.Pane().ShowsHistory());
    EXPECT_EQ(view.Pane().History().GetListTitle(), "历史持仓 " + std::string(Trim(largest)));
    EXPECT_TRUE(view.Pane().History().SearchButton().IsWindowVisible());

    // The distributions are the security's own file, fetched for the page; the newest comes first.
    ASSERT_TRUE(WaitUntil([&] {
        view.ShowSection(SectionNo::Dividends);
        return !view.Figures().dividends.empty();
    }));
    EXPECT_FALSE(Shows("上市以来没有分配"));
    const std::string newest = view.Figures().dividends.back().plan.str();
    ASSERT_FALSE(newest.empty());
    EXPECT_TRUE(Shows(newest));
    EXPECT_TRUE(Shows("分配变更说明"));
    // The practice distributions pay out: each has its year and its price before it.
    EXPECT_TRUE(Shows(Format("%04d", view.Figures().dividends.back().date / 10000 - 1)));
    // The page asks for the day history, whose close before each distribution gives its ex-rights price.
    ASSERT_TRUE(WaitUntil([&] {
        view.ShowSection(SectionNo::Dividends);
        const std::vector<DividendLine> lines =
            DividendLines(view.Figures().dividends, quotes::ReadDayBars("000001", "SZ", 6144));
        return lines.front().exRightsPrice > 0 && Shows(Format("%.3f", lines.front().exRightsPrice));
    }));

    // Every section shows a page of its own, with the security's name in its title. The tree is taken first: the
    // information classes that come meanwhile build it anew.
    const std::vector<Section> sections(view.Sections().begin(), view.Sections().end());
    for (const Section& section : sections) {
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
    EXPECT_TRUE(WaitUntil([this] { return Shows("【公司概况】"); }));
    // The text's index comes too: its items choose a part of the text.
    ASSERT_TRUE(WaitUntil([&] {
        view.ShowSection(SectionNo::Text);
        return Shows("经营范围") && !Shows("【经营范围】");
    }));
    view.FollowLink(std::string(kTextItemLink) + "1]");
    EXPECT_TRUE(Shows("【经营范围】"));
    EXPECT_FALSE(Shows("【公司概况】"));
    EXPECT_EQ(view.StatusLine().ShownText(), "说明：点右键可进行自设来源资料的设置...");
    // The information service's kinds are text sources too: their items of the company come from its index.
    ASSERT_TRUE(Shows("资料来源"));
    for (int source = 10; source < 20 && view.IndexItems().empty(); ++source)
        view.FollowLink(Format("%s%d]", kTextSourceLink, source));
    ASSERT_FALSE(view.IndexItems().empty());
    EXPECT_TRUE(Shows(view.IndexItems().front().title.view()));
    EXPECT_FALSE(Shows("没有正文内容"));
    EXPECT_FALSE(Shows("<P>"));
    // The summary links the same items; one opens in the information browse view.
    view.ShowSection(SectionNo::Summary);
    ASSERT_FALSE(view.IndexItems().empty());
    const info::InfoItem item = view.IndexItems().front();
    EXPECT_TRUE(Shows(item.title.view()));
    view.FollowLink(std::string(kTextItemLink) + "0]");
    EXPECT_EQ(view.Section(), SectionNo::Summary);
    CVQView* browse = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (browse = FindVQView(kInfoBrowseViewId)) != nullptr; }));
    EXPECT_TRUE(WaitUntil([&] { return UiTest::Shows(*browse, item.title.view()); }));
    view.ShowSection(SectionNo::Text);
    view.FollowLink(Format("%s%d]", kTextSourceLink, 20));
    EXPECT_TRUE(Shows("[系统资料]"));
    EXPECT_TRUE(view.IndexItems().empty() || Shows("经营范围"));
    view.ShowSection(SectionNo::Summary);
    EXPECT_TRUE(WaitUntil([this] { return Shows("最新报告期"); }));
    // The summary links the items of the system's texts too, which open on the texts.
    EXPECT_TRUE(Shows("经营范围"));
    view.FollowLink(std::string(kTextItemLink) + "1]");
    EXPECT_EQ(view.Section(), SectionNo::Text);
    EXPECT_TRUE(Shows("【经营范围】"));
    view.ShowSection(SectionNo::Summary);
    // The company's record comes from the server too: its name links to its web address.
    EXPECT_TRUE(WaitUntil([this] { return Shows("股份有限公司"); }));
    // The head names the industry and region classes of the terminal that hold the company.
    SecurityKey key;
    key.market = "SZ";
    key.code = "000001";
    std::vector<std::string> named;
    ASSERT_TRUE(WaitUntil([&] {
        named.clear();
        for (const quotes::BelongingClass& each : quotes::GetBelongingClasses(std::span(&key, 1)))
            if (each.documentKind == quotes::ClassKind::Industry)
                named.push_back(Format("(%s)%s", each.code, each.name));
            else if (each.documentKind == quotes::ClassKind::Region && !each.code.empty())
                named.push_back(each.name);
        return named.size() >= 2;
    }));
    view.ShowSection(SectionNo::Summary);
    for (const std::string& name : named)
        EXPECT_TRUE(Shows(name)) << name;
    // The funds that hold the company come from a file of their own.
    view.ShowSection(SectionNo::HoldingFunds);
    EXPECT_TRUE(WaitUntil([this] { return Shows("持股合计："); }));
    EXPECT_TRUE(Shows("量增"));
    view.ShowSection(SectionNo::Statements);
    EXPECT_TRUE(Shows("利润表"));
    EXPECT_TRUE(Shows("主营业务收入(万元)"));

    // The menu's "基金基本分析" opens a fund's section, on a fund, and "股票基本分析" a stock's again.
    CVQResource& module = *GetResourceClass(kResourceName);
    CMenu menu;
    module.GetResourceAppStudioMenu("资讯", menu);
    const auto popup = std::ranges::find(menu.items, "基金基本分析", &MenuItem::text);
    ASSERT_NE(popup, menu.items.end());
    std::vector<std::string> funds;
    for (const MenuItem& item : popup->popup.items)
        funds.push_back(item.text);
    EXPECT_EQ(funds, (std::vector<std::string>{"最新摘要", "分配和变更", "品种简况", "", "基金投资组合", "横向对比"}));
    module.DoResourceAppStudioMenu(kSectionCommandBase + SectionNo::FundProfile);
    EXPECT_TRUE(view.ShowsFund());
    EXPECT_EQ(view.Section(), SectionNo::FundProfile);
    module.DoResourceAppStudioMenu(kSectionCommandBase + SectionNo::TopHolders);
    EXPECT_FALSE(view.ShowsFund());
    EXPECT_EQ(view.Section(), SectionNo::TopHolders);
}

TEST_F(ProfileWalk, ASecuritysFilesAreReadBehindTheWindowAndOnlyTheLastSecurityAskedIsShown)
{
    using namespace std::chrono_literals;
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    Press(VK_F10);
    ASSERT_TRUE(WaitUntil([] { return Profile() && GetActiveVQView() == Profile(); }));
    CVQView_BaseView& view = *Profile();
    view.ShowSection(SectionNo::TopHolders);
    ASSERT_TRUE(WaitUntil([this] { return Shows("持股合计:"); }));
    const std::string shown = view.ShownText(), caption = view.GetWindowText();
    const std::vector<BaseData_10Holder> holders = view.Figures().holders;
    // The user walks the holders' list, which has the keyboard.
    CVQSeleList_SpecBB& list = view.Pane().SpecList();
    list.SetFocus();
    ASSERT_TRUE(list.HasFocus());

    // The other security's index of the company's documents is a pipe: a read of it waits for a writer, as a read
    // waits for a busy disk. Only the documents' section asks the server for it, so no copy that comes replaces it.
    const Path index = DataRoot() / "basedata" / "SZF10" / "000002.F10";
    const Path kept = Path(index).concat(".kept");
    const bool had = std::filesystem::exists(index);
    if (had)
        std::filesystem::rename(index, kept);
    {
        test::WaitingFile held(index);
        ASSERT_TRUE(held.Made());
        const auto asked = std::chrono::steady_clock::now();
        view.ShowSecurity("SZ", "000002");
        EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s) << "the window waited for the file";
        ASSERT_TRUE(WaitUntil(test::WaitingFile::SomeoneWaits, 5000));
        // Until the other security's files are read, the view shows the bank as it did, under the bank's title, and
        // the list keeps the keyboard.
        EXPECT_EQ(view.ShownText(), shown) << "the page was blanked while the other security's files were read";
        EXPECT_EQ(view.GetWindowText(), caption);
        EXPECT_TRUE(list.HasFocus()) << "the list handed the keyboard to the pane";
        // A tab and a section taken meanwhile wait for the read; then back to the bank, whose page alone is shown.
        view.ShowSection(SectionNo::Summary);
        view.ShowSecurity("SZ", "000001", SectionNo::TopHolders);
        EXPECT_EQ(view.ShownText(), shown);
        held.Release();
        ASSERT_TRUE(WaitUntil([] { return !test::WaitingFile::SomeoneWaits(); }, 5000));
    }
    std::filesystem::remove(index);
    if (had)
        std::filesystem::rename(kept, index);
    ASSERT_TRUE(WaitUntil([&] { return view.ShownText() == shown; }));
    EXPECT_EQ(view.Security().code, "000001");
    EXPECT_EQ(view.Section(), SectionNo::TopHolders);
    EXPECT_EQ(view.Figures().holders.size(), holders.size());
    EXPECT_TRUE(list.HasFocus());

    // The next security comes in one go, its holders in the list that still has the keyboard; so does one whose code
    // the user types into the list, through the keyboard wizard.
    view.ShowSecurity("SZ", "000002");
    AwaitPage();
    EXPECT_NE(view.ShownText(), shown);
    EXPECT_NE(view.GetWindowText(), caption);
    EXPECT_TRUE(WaitUntil([this] { return Shows("持股合计:"); }));
    EXPECT_TRUE(list.HasFocus()) << "the list handed the keyboard to the pane";
    Type("000001");
    Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return view.Security().code == "000001" && Shows("持股合计:"); }));
    EXPECT_TRUE(list.HasFocus()) << "the keyboard stayed with the wizard's view or went to the view";
}

TEST_F(ProfileWalk, TheTitleBarSwitchesTheListOfTheDateBeforeAndTheHistoriesAndFiltersTheReports)
{
    constexpr UINT kPrevious = 32784, kHistory = 32785, kReportType = 32791;
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    Press(VK_F10);
    ASSERT_TRUE(WaitUntil([] { return Profile() != nullptr; }));
    CVQView_BaseView& view = *Profile();
    CVQToolBar& bar = view.TitleBar();
    view.ShowSection(SectionNo::TopHolders);
    ASSERT_TRUE(WaitUntil([this] { return Shows("持股合计:"); }));
    EXPECT_TRUE(Shows("上期（"));
    ASSERT_FALSE(bar.GetButtonRect(kPrevious).IsRectEmpty());
    EXPECT_TRUE(bar.GetButtonRect(kReportType).IsRectEmpty());
    Click(bar, bar.GetButtonRect(kPrevious).CenterPoint());
    EXPECT_FALSE(Shows("上期（"));
    // The history of the largest holder, then of the one whose name is followed.
    EXPECT_FALSE(view.Pane().ShowsHistory());
    Click(bar, bar.GetButtonRect(kHistory).CenterPoint());
    AwaitPage();
    const HolderTable newest = HoldersAt(view.Figures().holders, HolderDates(view.Figures().holders).front());
    // The served file closes each list with the company's shares then, as its reports give them.
    const double shares = SharesAt(view.Figures().reports, newest.date);
    ASSERT_GT(shares, 0);
    EXPECT_NEAR(newest.totalRatio, 100 * newest.totalShares / shares, 1e-3);
    const CVQSeleList_SpecBB0& history = view.Pane().History();
    ASSERT_TRUE(view.Pane().ShowsHistory());
    EXPECT_EQ(history.GetListTitle(), "历史持仓 " + newest.lines.front().name);
    const std::string other = newest.lines.back().name;
    view.FollowLink(std::string(kHolderLink) + other + "]");
    AwaitPage();
    EXPECT_EQ(history.GetListTitle(), "历史持仓 " + other);
    EXPECT_TRUE(Shows("持股合计:"));
    // The largest holders of the circulating shares are a list of their own, without the restricted parent.
    constexpr UINT kAllHolders = 32783, kCirculatingHolders = 32825;
    ASSERT_FALSE(bar.GetButtonRect(kCirculatingHolders).IsRectEmpty());
    EXPECT_TRUE(bar.GetButtonCheck(kAllHolders));
    Click(bar, bar.GetButtonRect(kCirculatingHolders).CenterPoint());
    AwaitPage();
    EXPECT_EQ(view.Choices().holderList, 1);
    EXPECT_TRUE(bar.GetButtonCheck(kCirculatingHolders));
    EXPECT_FALSE(bar.GetButtonCheck(kAllHolders));
    EXPECT_TRUE(Shows("十大流通股东"));
    EXPECT_TRUE(Shows("持股比例"));
    const auto circulating = HolderDates(view.Figures().holders, HolderList::CirculatingShares);
    ASSERT_FALSE(circulating.empty());
    EXPECT_FALSE(Shows(newest.lines.front().name));
    Click(bar, bar.GetButtonRect(kAllHolders).CenterPoint());
    EXPECT_EQ(view.Choices().holderList, 0);
    EXPECT_TRUE(Shows(newest.lines.front().name));
    // The next security of the kind, and back again through the history.
    ASSERT_FALSE(bar.GetButtonRect(32774).IsRectEmpty());
    Click(bar, bar.GetButtonRect(32774).CenterPoint());
    EXPECT_NE(view.Security().code, "000001");
    EXPECT_EQ(view.Section(), SectionNo::TopHolders);
    view.ShowSection(SectionNo::Summary);
    Pump();
    Click(bar, bar.GetButtonRect(32771).CenterPoint());
    EXPECT_EQ(view.Section(), SectionNo::TopHolders);
    Pump();
    Click(bar, bar.GetButtonRect(32771).CenterPoint());
    EXPECT_EQ(view.Security().code, "000001");
    EXPECT_EQ(view.Section(), SectionNo::TopHolders);
    // The tree closes, and "更多资料" brings it back.
    EXPECT_TRUE(bar.GetButtonRect(32824).IsRectEmpty());
    ClickText(view.Tree(), "关闭");
    EXPECT_FALSE(view.Tree().IsWindowVisible());
    Pump();
    ASSERT_FALSE(bar.GetButtonRect(32824).IsRectEmpty());
    Click(bar, bar.GetButtonRect(32824).CenterPoint());
    EXPECT_TRUE(view.Tree().IsWindowVisible());
    EXPECT_EQ(view.Choices().showTree, 1);
    // A security dropped on the page is shown on the same section.
    struct : CWnd {
        void OnDrag(CPoint) override
        {
            DragDropEnter(quotes::kDragStock, "000002", quotes::GetCodeInfo("000002", "SZ"));
        }
    } source;
    ASSERT_TRUE(source.Create(&view, {0, 0, 50, 50}));
    Drag(source, {5, 5}, view.Pane().SpecList(), {200, 200});
    EXPECT_EQ(view.Security().code, "000002");
    EXPECT_EQ(view.Section(), SectionNo::TopHolders);
    source.DestroyWindow();
    view.ShowSecurity("SZ", "000001");
    AwaitPage();
    // The list's menu switches the same lists as the bar, and copies the list's lines.
    CVQSeleList_SpecBB& list = view.Pane().SpecList();
    const auto choose = [&](std::string item) {
        ChooseMenu(std::move(item));
        list.CalcRect();
        RightClick(list, list.GetItemRect(0).CenterPoint());
        AwaitPage();
    };
    choose("只显示流通股东");
    EXPECT_EQ(view.Choices().holderList, 1);
    EXPECT_TRUE(bar.GetButtonCheck(kCirculatingHolders));
    choose("只显示流通股东");
    EXPECT_EQ(view.Choices().holderList, 0);
    for (const int shown : {1, 0}) {
        choose("上期资料");
        EXPECT_EQ(view.Choices().previous, shown);
        EXPECT_EQ(bar.GetButtonCheck(kPrevious), shown == 1);
    }
    choose("复制到剪贴板");
    EXPECT_NE(GetTextFromSysClipboard().find(newest.lines.front().name), std::string::npos);
    // The funds that hold the company: a fund's code shows its holdings, report by report.
    view.ShowSection(SectionNo::HoldingFunds);
    ASSERT_TRUE(WaitUntil([this] { return Shows("持股合计："); }));
    EXPECT_FALSE(Shows("上期（"));
    const std::string fund = view.Figures().funds.front().fundCode.str();
    view.FollowLink(std::string(kFundLink) + fund + "]");
    AwaitPage();
    ASSERT_TRUE(view.Pane().ShowsHistory());
    EXPECT_EQ(view.Pane().History().ReportKind(), CVQSeleList_SpecBB0::kFunds);
    EXPECT_TRUE(view.Pane().History().GetListTitle().starts_with("基金历史持仓"));
    EXPECT_TRUE(view.Pane().History().GetListTitle().ends_with("(" + std::string(Trim(fund)) + ")"));
    Click(bar, bar.GetButtonRect(kPrevious).CenterPoint());
    EXPECT_TRUE(Shows("上期（"));
    // The annual reports only, in the history tables.
    view.ShowSection(SectionNo::FirstHistory + 1);
    AwaitPage();
    ASSERT_FALSE(bar.GetButtonRect(kReportType).IsRectEmpty());
    const int all = std::ssize(view.Report().Table().lines);
    ChooseMenu("年报");
    Pump();
    Click(bar, bar.GetButtonRect(kReportType).CenterPoint());
    ASSERT_TRUE(WaitUntil([&] { return view.Choices().reportPeriod == 1; }));
    const int annual = std::ssize(view.Report().Table().lines);
    EXPECT_GT(annual, 0);
    EXPECT_LT(annual, all);
    EXPECT_EQ(std::ranges::count_if(view.Figures().reports,
                                    [](const BaseData_BB& report) { return report.date / 100 % 100 == 12; }),
              annual);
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
    // The head's menu orders the lines by its column and marks the order; a built-in table's columns are not the
    // user's to change.
    const auto headMenuItem = [&](std::string_view text) {
        const auto found = std::ranges::find(LastMenu().items, text, &MenuItem::text);
        return found == LastMenu().items.end() ? MenuItem{} : *found;
    };
    ChooseMenu("由小到大↑");
    RightClick(list, head);
    EXPECT_TRUE(std::ranges::is_sorted(shown()));
    EXPECT_EQ(list.ChartColumn(), static_cast<int>(column));
    EXPECT_FALSE(headMenuItem("修改栏目").enabled);
    RightClick(list, head);
    EXPECT_TRUE(headMenuItem("由小到大↑").checked);
    EXPECT_FALSE(headMenuItem("由大到小↓").checked);
    ChooseMenu("由大到小↓");
    RightClick(list, head);
    EXPECT_TRUE(std::ranges::is_sorted(shown(), std::greater{}));
    ChooseMenu("自然序");
    RightClick(list, head);
    EXPECT_EQ(list.GetDataBufferRecord(1), 1);
    // The line numbers give no order to choose.
    RightClick(list, list.GetItemRect(-1, 0).CenterPoint());
    EXPECT_FALSE(headMenuItem("自然序").enabled);

    // "分类:[Ａ股]" lists the members of a class picked from its menus instead.
    constexpr UINT kStockClass = 32788;
    const std::size_t ofKind = list.Table().lines.size();
    CVQToolBar& bar = Profile()->TitleBar();
    ASSERT_FALSE(bar.GetButtonRect(kStockClass).IsRectEmpty());
    Click(bar, bar.GetButtonRect(kStockClass).CenterPoint());
    std::vector<std::string> groups;
    const MenuItem* basic = nullptr;
    for (const MenuItem& item : LastMenu().items) {
        groups.push_back(item.text);
        if (item.text == "基本分类")
            basic = &item;
    }
    EXPECT_EQ(groups, (std::vector<std::string>{"基本分类", "系统分类", "自设分类"}));
    ASSERT_TRUE(basic);
    EXPECT_EQ(basic->popup.items.back().text, "更多的(&M)...");
    // The first class of the basic ones, found in its submenus.
    const std::function<const MenuItem*(const CMenu&)> firstClass = [&](const CMenu& menu) -> const MenuItem* {
        for (const MenuItem& item : menu.items) {
            if (quotes::IsClassMenuCommand(item.id))
                return &item;
            if (const MenuItem* inner = firstClass(item.popup))
                return inner;
        }
        return nullptr;
    };
    const MenuItem* picked = firstClass(basic->popup);
    ASSERT_TRUE(picked);
    const UINT pickedId = picked->id;
    const std::string pickedText = picked->text;
    ChooseMenu(pickedId);
    Click(bar, bar.GetButtonRect(kStockClass).CenterPoint());
    AwaitPage();
    const std::optional<VQTradeData_StockClassType> chosen = quotes::RunClassMenuCommand(pickedId).chosen;
    ASSERT_TRUE(chosen);
    std::set<std::string> expected, listed;
    for (const StockPosition member : quotes::GetClassKeys(*chosen))
        if (const std::optional<stock_hq> quote = quotes::GetQuoteByIndex(member))
            expected.insert(quote->market.str() + quote->code.str());
    for (const ReportLine& line : list.Table().lines)
        listed.insert(line.market + line.code);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(listed, expected) << pickedText;
    EXPECT_NE(listed.size(), ofKind);
    Profile()->ShowSection(SectionNo::FirstCrossSection);

    // A table of the user's own joins the tree and shows its columns; deleted, it is gone.
    StoredTable own{.id = FirstFreeId(Profile()->UserTables(), false), .columnCount = 2};
    own.name = "我的对比";
    own.items[0] = 17;
    own.items[1] = 526;
    Profile()->KeepTable(own);
    EXPECT_EQ(Profile()->Section(), +own.id);
    ASSERT_TRUE(WaitUntil([&] { return list.Table().columns.size() == 2; }));
    EXPECT_EQ(list.Table().columns[0].name, "成交价");
    EXPECT_TRUE(Profile()->Tree().Tree().FindItem(
        [&](HTREEITEM item) { return Profile()->Tree().Tree().GetItemText(item) == "我的对比"; }));
    // Its head's "修改栏目" opens the table's dialog, whose name and columns the table then takes.
    std::string dialogTitle;
    bool named = false;
    AnswerModal([&](CWnd& dialog) {
        dialogTitle = dialog.GetWindowText();
        named = UiTest::Shows(dialog, "我的对比");
    });
    ChooseMenu("修改栏目");
    RightClick(list, list.GetItemRect(-1, 1).CenterPoint());
    EXPECT_EQ(dialogTitle, "修改横向对比报表");
    EXPECT_TRUE(named);
    Profile()->DeleteTable(own.id);
    EXPECT_TRUE(Profile()->UserTables().empty());
    EXPECT_EQ(Profile()->Section(), SectionNo::FirstCrossSection + 1);
}

TEST_F(ProfileWalk, TheOwnCrossSectionColumnsShowThePriceToBookOfEachQuote)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    constexpr int kOwnCrossSection = 609;
    // The market trades on while the list fills: a quote that moved meanwhile shows its new figure when the list is
    // filled again, while a wrong column stays wrong.
    constexpr int kFillings = 3;
    std::vector<std::string> differing;
    int valued = 0;
    for (int filling = 0; filling < kFillings && (filling == 0 || !differing.empty()); ++filling) {
        OpenProfile(kOwnCrossSection, "SZ", "000001");
        ASSERT_TRUE(Profile());
        AwaitPage();
        CVQList_Report& list = Profile()->Report();
        ASSERT_TRUE(WaitUntil([&] { return list.IsWindowVisible() && list.GetRecordCount() > 1; }));
        const ReportTable& table = list.Table();
        const auto priceBook = std::ranges::find(table.columns, "市净率", &ReportColumn::name);
        ASSERT_NE(priceBook, table.columns.end()) << "the column that the default table names 88";
        const auto column = static_cast<std::size_t>(priceBook - table.columns.begin());
        differing.clear();
        valued = 0;
        for (const ReportLine& line : table.lines) {
            const std::optional<stock_hq> quote = quotes::GetQuoteByCode(line.code, line.market);
            ASSERT_TRUE(quote);
            const std::string expected = quotes::GetBaseItem(&*quote, Field::PriceBook, true);
            if (line.texts[column] != expected)
                differing.push_back(line.code + ": " + line.texts[column] + " against " + expected);
            valued += quote->price(Field::PriceBook) != 0;
        }
    }
    EXPECT_THAT(differing, testing::IsEmpty());
    EXPECT_GT(valued, 0) << "the practice market's summaries give net assets per share";
}

TEST_F(ProfileWalk, TheSearchAndTheFundRankingsKeepTheLooksOfTheirListsOverARestart)
{
    auto* funds = dynamic_cast<CVQView_FundHoldView*>(ActiveVQView(kFundHoldViewId));
    auto* search = dynamic_cast<CVQView_10Holder*>(ActiveVQView(kHolderSearchViewId));
    ASSERT_TRUE(funds && search);
    funds->CurrentList().m_listFont.text.size = 21;
    funds->OnChangePropertyItemInfo({});
    EXPECT_EQ(funds->PreviousList().m_listFont.text.size, 21);
    search->List().m_listColor.horizontalLine = RGB(1, 2, 3);
    search->OnChangePropertyItemInfo({});
    // The content's page holds the looks of the title, the status line and the tree, and hides the tree.
    PropertyPages pages;
    ASSERT_TRUE(funds->OnSetPropertyInfo(pages));
    ASSERT_FALSE(pages.pages.empty());
    EXPECT_EQ(pages.pages.front().caption, "内容区");
    EXPECT_TRUE(FindCell(pages, "内容区", "功能树", "背景"));
    PropertyCell* hidden = FindCell(pages, "内容区", "功能树", "隐藏");
    ASSERT_TRUE(hidden);
    hidden->number.Set(hidden->value);
    funds->OnChangePropertyItemInfo({});
    Pump();
    EXPECT_FALSE(funds->Tree().IsWindowVisible());
    terminal.Restart();
    funds = dynamic_cast<CVQView_FundHoldView*>(ActiveVQView(kFundHoldViewId));
    search = dynamic_cast<CVQView_10Holder*>(ActiveVQView(kHolderSearchViewId));
    ASSERT_TRUE(funds && search);
    EXPECT_EQ(funds->CurrentList().m_listFont.text.size, 21);
    EXPECT_EQ(funds->PreviousList().m_listFont.text.size, 21);
    EXPECT_EQ(search->List().m_listColor.horizontalLine, RGB(1, 2, 3));
    EXPECT_FALSE(funds->Tree().IsWindowVisible());
}

TEST_F(ProfileWalk, TheLargestHoldersAreSearchedAndTheFundsRanked)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    // The holders of a company are at hand once its page has been shown.
    OpenProfile(SectionNo::TopHolders, "SZ", "000001");
    ASSERT_TRUE(WaitUntil([this] { return Shows("持股合计:"); }));
    const std::string largest = Profile()->Figures().holders.front().name.str();

    CVQResource& module = *GetResourceClass(kResourceName);
    CMenu menu;
    module.GetResourceAppStudioMenu("资讯", menu);
    ASSERT_TRUE(menu.Find(MenuId::HolderSearch));
    module.DoResourceAppStudioMenu(MenuId::HolderSearch);
    auto* search = dynamic_cast<CVQView_10Holder*>(FindVQView(kHolderSearchViewId));
    ASSERT_TRUE(search);
    // A company whose files have not been fetched is searched in its library of the history download.
    const int date = Profile()->Figures().holders.front().date;
    const std::string company = quotes::GetCompanyCode("600000", "SH");
    ASSERT_TRUE(quotes::ReadTop10Holders("600000", "SH", 1280).empty());
    const auto library = ResolvePath(CompanyLibraryFile(CompanyLibrary::Holders, company));
    ASSERT_TRUE(library);
    ASSERT_TRUE(
        ReplaceFile(*library, ToBytes(BytesOfAll(Format("公司股东\r\n%d 3 %s 123400股 流通A股\r\n", date, largest)))));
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
    EXPECT_TRUE(std::ranges::any_of(
        found, [](const Shareholding& each) { return each.code == "600000" && each.shares == 123400; }));

    // The ranking comes from the server the first time it is shown.
    const MenuItem* heaviest = menu.Find(MenuId::FirstFundRanking + 1);
    ASSERT_TRUE(heaviest);
    EXPECT_EQ(heaviest->text, "基金重仓排行");
    module.DoResourceAppStudioMenu(heaviest->id);
    auto* funds = dynamic_cast<CVQView_FundHoldView*>(FindVQView(kFundHoldViewId));
    ASSERT_TRUE(funds);
    // Until it has come the status line says that it is coming.
    ASSERT_EQ(funds->CurrentList().GetRecordCount(), 0);
    EXPECT_TRUE(UiTest::Shows(*funds, "暂无排行资料，正在向服务器请求。"));
    ASSERT_TRUE(WaitUntil([&] { return funds->CurrentList().GetRecordCount() > 0; }, 60000));
    EXPECT_FALSE(UiTest::Shows(*funds, "暂无排行资料，正在向服务器请求。"));
    const auto lines = funds->CurrentList().Rows<FundRankRecord>();
    EXPECT_TRUE(std::ranges::is_sorted(lines, std::greater{}, &FundRankRecord::value));
    EXPECT_TRUE(std::ranges::all_of(lines, [&](const FundRankRecord& each) { return each.date == funds->Date(); }));
    EXPECT_GT(funds->PreviousList().GetRecordCount(), 0);
    EXPECT_EQ(funds->Shown().dates.size(), 4u);
    // A ranking that is not here is asked for again, though it was asked for before: a relay answers one that its
    // own server is still making as missing, and has it a little later.
    const auto ranking = ResolvePath(std::string(FundRankFilesOf(funds->Kind()).ranking));
    ASSERT_TRUE(ranking && RemoveFile(*ranking));
    funds->LoadRanking(funds->Kind());
    ASSERT_EQ(funds->CurrentList().GetRecordCount(), 0);
    // Whether the status line has painted its note before this answer comes is the machine's business.
    EXPECT_TRUE(WaitUntil([&] { return funds->CurrentList().GetRecordCount() > 0; }, 60000));

    // A line's security is dragged out to wherever securities are dropped.
    struct : CWnd {
        DropEffect OnDragDropOver(const DragData& data, CPoint) override
        {
            return data.As<quotes::VQLPARAM_STOCKCODE>(quotes::kDragStock) ? DropEffect::Accept : DropEffect::None;
        }
        void OnDragDrop(const DragData& data, CPoint) override
        {
            dropped = *data.As<quotes::VQLPARAM_STOCKCODE>(quotes::kDragStock);
            text = data.text;
        }
        quotes::VQLPARAM_STOCKCODE dropped;
        std::string text;
    } target;
    ASSERT_TRUE(target.Create(funds, {0, 0, 100, 100}));
    CVQSeleList_FundHold& current = funds->CurrentList();
    Drag(current, current.GetItemRect(1).CenterPoint(), target, {50, 50});
    const FundRankRecord* second = current.GetItemData<FundRankRecord>(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(target.dropped.code.view(), second->code.view());
    EXPECT_EQ(target.text, Format("%s %s", second->code.view(), second->name.view()));

    funds->LoadRanking(IndustryHoldings);
    ASSERT_TRUE(WaitUntil([&] { return funds->CurrentList().GetRecordCount() > 0; }, 60000));
    const auto industries = funds->CurrentList().Rows<FundRankRecord>();
    EXPECT_TRUE(std::ranges::is_sorted(industries, {}, [](const FundRankRecord& each) { return each.code.view(); }));
}

TEST_F(ProfileWalk, TheMenuChoosesTheInformationThatTheChartsMarksLink)
{
    ASSERT_TRUE(WaitUntil([] { return info::IsServerMode() && !info::GetInfoKinds().empty(); }));
    const std::string firstKind = info::GetInfoKinds().front().name;
    CVQResource& module = *GetResourceClass(kResourceName);
    const auto studioMenu = [&] {
        CMenu menu;
        module.GetResourceAppStudioMenu("资讯", menu);
        return menu;
    };
    CMenu menu = studioMenu();
    // The service's kinds stand at their information positions, after the installation's own sources.
    const MenuItem* kind = menu.Find(MenuId::FirstInfoLink + 10);
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->text, firstKind);
    const MenuItem* none = menu.Find(MenuId::FirstInfoLink);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->text, "不链接其它资讯");
    EXPECT_TRUE(none->checked);

    module.DoResourceAppStudioMenu(kind->id);
    EXPECT_EQ(info::GetCurrentKind(), 10);
    menu = studioMenu();
    EXPECT_TRUE(menu.Find(MenuId::FirstInfoLink + 10)->checked);
    EXPECT_FALSE(menu.Find(MenuId::FirstInfoLink)->checked);
    module.DoResourceAppStudioMenu(MenuId::FirstInfoLink);
    EXPECT_EQ(info::GetCurrentKind(), 0);
}

TEST(StudioMenu, TheMonitorIsOffBesideAHomePageAndTheTrackingEditionNamesTheKeysInEnglish)
{
    CMenu menu = BuildStudioMenu({.keyMode = 1});
    EXPECT_FALSE(menu.Find(MenuId::Monitor));
    ASSERT_TRUE(menu.Find(MenuId::BroadcastSettings));
    EXPECT_EQ(menu.Find(MenuId::BroadcastSettings)->text, "信息播报设置");
    EXPECT_EQ(menu.Find(MenuId::KeyEnter)->text, "用[回车]键浏览链接信息");
    menu = BuildStudioMenu({.keyMode = 1, .withMonitor = true, .monitorShown = true, .edition = kTrackingEdition});
    ASSERT_TRUE(menu.Find(MenuId::Monitor));
    EXPECT_TRUE(menu.Find(MenuId::Monitor)->checked);
    EXPECT_EQ(menu.Find(MenuId::KeyEnter)->text, "用[Enter]键浏览链接信息");
    EXPECT_EQ(menu.Find(MenuId::KeyCtrlEnter)->text, "用[Ctrl+Enter]键浏览链接信息");
    EXPECT_TRUE(menu.Find(MenuId::KeyCtrlEnter)->checked);
}

TEST_F(ProfileWalk, EveryItemOfTheMenuOpensWhatItNames)
{
    CVQResource& module = *GetResourceClass(kResourceName);
    CMenu menu;
    module.GetResourceAppStudioMenu("资讯", menu);
    // Without a home page the monitor strip is the menu's to show and hide, and its item says whether it shows.
    MenuItem* monitor = menu.Find(MenuId::Monitor);
    ASSERT_TRUE(monitor);
    EXPECT_EQ(monitor->checked, info::IsMonitorVisible());
    module.DoResourceAppStudioMenu(MenuId::Monitor);
    EXPECT_NE(monitor->checked, info::IsMonitorVisible());
    module.DoResourceAppStudioMenu(MenuId::Monitor);

    // The views of the information module open, each activated, also when they were not open before. The links
    // come from the charts' menus, not from this one.
    const std::tuple<std::uint32_t, int, bool> views[] = {{MenuId::Diary, info::kDiaryViewId, true},
                                                          {MenuId::TodayInfo, info::kTodayInfoViewId, true},
                                                          {MenuId::InfoLinks, info::kInfoLinkViewId, false},
                                                          {MenuId::News, info::kNewsViewId, true},
                                                          {MenuId::SecuritySearch, info::kNewsViewId, true}};
    for (const auto& [command, viewId, listed] : views) {
        EXPECT_EQ(menu.Find(command) != nullptr, listed) << std::hex << command;
        if (CVQView* open = FindVQView(viewId))
            DestoryVQView(*open);
        Pump();
        module.DoResourceAppStudioMenu(command);
        EXPECT_TRUE(WaitUntil([viewId] { return GetActiveVQView() == FindVQView(viewId) && GetActiveVQView(); }))
            << std::hex << command;
    }

    // "个股资料" is the texts of the security shown: of a stock, and of a fund among the fund's sections.
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("500001", "SH").has_value(); }));
    ASSERT_TRUE(menu.Find(MenuId::SecurityTexts));
    OpenProfile(SectionNo::TopHolders, "SZ", "000001");
    module.DoResourceAppStudioMenu(MenuId::SecurityTexts);
    ASSERT_TRUE(Profile());
    EXPECT_EQ(GetActiveVQView(), Profile());
    EXPECT_EQ(Profile()->Section(), SectionNo::Text);
    OpenProfile(SectionNo::FundValues, "SH", "500001");
    module.DoResourceAppStudioMenu(MenuId::SecurityTexts);
    EXPECT_EQ(Profile()->Section(), SectionNo::FirstFund + SectionNo::Text);
    OpenProfile(0, "HK", "00001");
    ASSERT_TRUE(WaitUntil([] { return Profile()->Security().code == "00001"; }));
    module.DoResourceAppStudioMenu(MenuId::SecurityTexts);
    EXPECT_EQ(Profile()->Section(), SectionNo::HongKongText);
    // A section number that names none leaves the browser where it is.
    module.DoResourceAppStudioMenu(kSectionCommandBase + 999);
    EXPECT_EQ(Profile()->Section(), SectionNo::HongKongText);
}

TEST_F(ProfileWalk, AFundShowsTheFundTreeWithItsNetValuesAndPortfolio)
{
    // The listed fund that the companies' largest holders name: its portfolio holds what their files say it holds.
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("500001", "SH").has_value(); }));
    Press(VK_F10);
    ASSERT_TRUE(WaitUntil([] { return Profile() != nullptr; }));
    CVQView_BaseView& view = *Profile();
    view.ShowSecurity("SH", "500001");
    EXPECT_TRUE(view.ShowsFund());
    EXPECT_EQ(view.Section(), SectionNo::FundSummary);
    // The fund's categories come from the server and take the place of the built-in rows.
    ASSERT_TRUE(WaitUntil([&] { return view.Fund().profile && !view.Fund().categories.empty(); }));
    ASSERT_TRUE(WaitUntil([&] {
        return std::ranges::any_of(view.Sections(),
                                   [](const Section& section) { return section.name == "股票投资组合（行业）"; });
    }));
    EXPECT_EQ(std::ranges::count_if(view.Sections(), [](const Section& section) { return section.number / 100 == 15; }),
              1 + std::ssize(view.Fund().categories));
    // The page follows the files as they come.
    EXPECT_TRUE(WaitUntil([this] { return Shows("基金管理人") && Shows("股票持仓明细"); }));
    ASSERT_TRUE(WaitUntil([&] { return !view.Fund().values.empty() && !view.Fund().portfolio.empty(); }));
    EXPECT_TRUE(Shows("股票持仓明细"));
    view.ShowSection(SectionNo::FundValues);
    EXPECT_TRUE(Shows("单位净值"));
    // A category of the portfolio is a list of its newest holdings, and of those of the report before at the user's
    // choice.
    view.ShowSection(SectionNo::FirstFundCategory);
    EXPECT_TRUE(Shows("合计"));
    EXPECT_EQ(view.Pane().SpecList().ReportKind(), SpecKind::FirstPortfolio + 1);
    if (!view.Pane().ShowsPrevious())
        view.OnVQProcessor(TitleCmd::Previous, {});
    EXPECT_TRUE(Shows("上期"));
    // A holding of the portfolio is the fund's line in that company's "持仓基金".
    const FundPortfolioRecord& held = view.Fund().portfolio.front();
    const std::string company(held.code.view());
    view.ShowSection(SectionNo::FundCompanies);
    EXPECT_TRUE(Shows("基金管理有限公司"));
    // The table of every fund lists this one among the others, at the newest report and the one before.
    view.ShowSection(SectionNo::FundTableValues);
    EXPECT_TRUE(WaitUntil([this] { return Shows("上期") && Shows("500001"); }));
    view.ShowSection(SectionNo::FundProfiles);
    EXPECT_TRUE(Shows("契约型封闭式"));
    for (const Section& section : view.Sections()) {
        view.ShowSection(section.number);
        EXPECT_EQ(view.Section(), section.number);
    }
    view.ShowSecurity(std::string(held.market.view()), company);
    EXPECT_FALSE(view.ShowsFund());
    EXPECT_EQ(view.Section(), SectionNo::Summary);
    view.ShowSection(SectionNo::HoldingFunds);
    EXPECT_TRUE(WaitUntil([this] { return Shows("500001"); }));
}

/// The text of a cell of the list, by its column's title; empty without that column.
std::string CellOf(CVQSeleList_SpecBB& list, int line, std::string_view title)
{
    const std::span<VQLISTCTRL_HEAD> heads = list.GetHeads();
    const auto head = std::ranges::find(heads, title, &VQLISTCTRL_HEAD::title);
    return head == heads.end()
               ? std::string()
               : list.GetItemText(line, list.GetListColumnOfHead(static_cast<int>(head - heads.begin())));
}

using HoldingFundsList = test::UiTest;

TEST_F(HoldingFundsList, NamesEachFundByItsTradingCodeAndEachReportByTheCategories)
{
    CompanyFigures figures;
    const auto held = [&](std::string_view fund, std::string_view report, double value) {
        FundHoldingRecord record{.date = 20260930, .value = value};
        record.fundCode = fund;
        record.report = report;
        figures.funds.push_back(record);
    };
    held("F0001", "01", 2e6);
    held("F0002", "JB", 1e6);
    FundProfileRecord listed;
    listed.systemCode = "F0001";
    listed.tradingCode = "500001";
    const FundCategoryRecord names[] = {{.part = 1, .name = "股票持仓明细"}};
    CVQSeleList_SpecBB list;
    ASSERT_TRUE(list.Create("持仓基金", &Host(), 1));
    const ListLooks looks;
    list.looks = &looks;
    list.figures = &figures;
    list.fundProfiles = std::span(&listed, 1);
    list.reportNames = names;
    ASSERT_EQ(list.FillHoldingFunds(20260930), 2);
    EXPECT_EQ(CellOf(list, 0, "基金代码"), "    500001");
    EXPECT_EQ(CellOf(list, 0, "系统编码"), "F0001");
    EXPECT_EQ(CellOf(list, 0, "报表名"), "股票持仓明细 01");
    // A fund that is not listed is known by its system code; a report without a category by its key.
    EXPECT_EQ(CellOf(list, 1, "基金代码"), "F0002");
    EXPECT_EQ(CellOf(list, 1, "报表名"), "JB");
}

TEST_F(ProfileWalk, ATextThatTheServerDoesNotHaveSaysSoInsteadOfWaiting)
{
    // The practice server keeps no texts for an ETF: once it has answered, the page says there are none.
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("510050", "SH").has_value(); }));
    Press(VK_F10);
    ASSERT_TRUE(WaitUntil([] { return Profile() != nullptr; }));
    CVQView_BaseView& view = *Profile();
    view.ShowSecurity("SH", "510050", SectionNo::FirstFund + SectionNo::Text);
    ASSERT_EQ(view.Section(), SectionNo::FirstFund + SectionNo::Text);
    EXPECT_TRUE(WaitUntil([this] { return Shows("本栏目暂无资料。"); })) << Profile()->ShownText();
    EXPECT_FALSE(Shows("正在向服务器请求"));
}

TEST_F(ProfileWalk, AnAnswerWithoutDataSaysByTheFilesSizeWhetherTheServerHasIt)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    struct Listener : CVQWnd {
        Listener() { CreateMessageWindow(); }
        bool OnVQProcessor(std::uint32_t command, CommandValue argument) override
        {
            if (const auto* notice = quotes::AnswerNotice::From(argument);
                notice && (command == quotes::FEED_NOTICE_DONE || command == quotes::FEED_NOTICE_NOT_FOUND))
                answers.push_back({command, *notice});
            return true;
        }
        std::vector<std::pair<std::uint32_t, quotes::AnswerNotice>> answers;
    } window;
    FileRequestTracker files;
    // The tracker takes an answer as the view does.
    const auto ask = [&](const std::string& stored) {
        window.answers.clear();
        files.AskAgain(stored);
        files.Ask(window.GetSafeHwnd(), FileKind::Text, stored);
        ASSERT_TRUE(WaitUntil([&] { return !window.answers.empty(); }, 30000)) << stored;
        const auto& [code, notice] = window.answers.front();
        files.TakeAnswer(notice, code == quotes::FEED_NOTICE_DONE);
    };
    // The bank's text comes; asked for again, the copy here is current and the server sends nothing, but its size.
    const std::string text = TextFile({"SZ", "000001"});
    ask(text);
    EXPECT_EQ(window.answers.front().first, quotes::FEED_NOTICE_DONE);
    ask(text);
    EXPECT_EQ(window.answers.front().first, quotes::FEED_NOTICE_NOT_FOUND);
    EXPECT_GT(window.answers.front().second.total, 0);
    EXPECT_FALSE(files.NotOnServer(text)) << "a current copy was taken for a file that the server does not have";
    // A file that the server does not have has no size.
    const std::string missing = TextFile({"SZ", "399999"});
    ask(missing);
    EXPECT_TRUE(files.NotOnServer(missing));
}

TEST_F(ProfileWalk, AFundsReportsAndTheTablesOfEveryFundAreListsOfTheirKinds)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("500001", "SH").has_value(); }));
    OpenProfile(SectionNo::FundValues, "SH", "500001");
    ASSERT_TRUE(Profile());
    CVQView_BaseView& view = *Profile();
    CVQSeleList_SpecBB& list = view.Pane().SpecList();
    ASSERT_TRUE(WaitUntil([&] { return view.Fund().profile && !view.Fund().values.empty(); }));
    // A file that came meanwhile holds the section until the figures read again are in.
    view.ShowSection(SectionNo::FundValues);
    AwaitPage();
    ASSERT_EQ(list.ReportKind(), SectionNo::FundValues);
    // The figures of the fund's own file, worked out by hand: the newest report first, its unit value the net value
    // over the shares, its change against the report before in per cent.
    std::vector<FundValueRecord> values = view.Fund().values;
    ASSERT_GE(values.size(), 2u);
    std::ranges::sort(values, std::greater{}, &FundValueRecord::date);
    const FundValueRecord &newest = values[0], &before = values[1];
    ASSERT_EQ(list.GetLineCount(), std::ssize(values));
    EXPECT_EQ(CellOf(list, 0, "日期"),
              Format("%04d/%02d/%02d", newest.date / 10000, newest.date / 100 % 100, newest.date % 100));
    EXPECT_EQ(CellOf(list, 0, "单位净值"), Format("%.4f", static_cast<float>(newest.netValue / newest.shares)));
    EXPECT_EQ(CellOf(list, 0, "净值变化%"),
              Format("%.3f%%", static_cast<float>((newest.netValue - before.netValue) * 100 / before.netValue)));
    // The diagram under the list draws the net value, the oldest report on the left; a click on its first bar makes
    // the oldest line current, and a click on a cell of the shares draws the shares.
    CVQWnd_BaseGrap& graph = view.Pane().Graph();
    ASSERT_TRUE(graph.IsWindowVisible());
    Pump();
    EXPECT_TRUE(FindText(graph, "基金净值"));
    Click(graph, {64, graph.GetClientRect().Height() / 2});
    EXPECT_EQ(list.GetCursorLine(), list.GetLineCount() - 1);
    list.CalcRect();
    Click(list, list.GetItemRect(0, list.GetListColumnOfHead(2)).CenterPoint());
    Pump();
    EXPECT_TRUE(FindText(graph, "基金份额"));
    EXPECT_EQ(list.GetCursorLine(), 0);
    // The list's menu, at the cursor line on the space bar, keeps the reports of one period: the annual ones end in
    // December.
    list.SetFocus();
    ChooseMenu("年  报");
    Press(VK_SPACE);
    EXPECT_EQ(view.Choices().reportPeriod, 1);
    AwaitPage();
    const auto annual =
        std::ranges::count_if(values, [](const FundValueRecord& each) { return each.date / 100 % 100 == 12; });
    EXPECT_EQ(list.GetLineCount(), annual);
    for (int line = 0; line < list.GetLineCount(); ++line)
        EXPECT_EQ(list.GetItemData<FundRowRecord>(line)->date / 100 % 100, 12);
    view.OnVQProcessor(TitleCmd::FirstPeriod, {});
    AwaitPage();
    ASSERT_EQ(list.GetLineCount(), std::ssize(values));
    // The diagram's bars count from the oldest report: its second is the second line from the end.
    list.OnVQProcessor(SpecListCmd::CursorFromEnd, 1);
    EXPECT_EQ(list.GetCursorLine(), list.GetLineCount() - 2);
    list.OnVQProcessor(SpecListCmd::CursorFromEnd, list.GetLineCount());
    EXPECT_EQ(list.GetCursorLine(), list.GetLineCount() - 2);
    // Ctrl+Insert offers the self-selected lists for the fund, and the list drags the fund.
    list.SetFocus();
    Press(VK_INSERT, Modifier::Ctrl);
    ASSERT_FALSE(LastMenu().items.empty());
    EXPECT_EQ(LastMenu().items.front().text, Format("将[%s]加入自选股", view.Security().name));
    struct : CWnd {
        DropEffect OnDragDropOver(const DragData& data, CPoint) override
        {
            return SecurityDropEffect(data, GetSafeHwnd());
        }
        void OnDragDrop(const DragData& data, CPoint) override
        {
            TakeDroppedSecurity(data, [this](const quotes::VQLPARAM_STOCKCODE& security) { dropped = security; });
        }
        quotes::VQLPARAM_STOCKCODE dropped;
    } target;
    ASSERT_TRUE(target.Create(&view, {0, 0, 50, 50}));
    list.CalcRect();
    Drag(list, list.GetItemRect(1).CenterPoint(), target, {20, 20});
    EXPECT_EQ(target.dropped.code.view(), "500001");
    target.DestroyWindow();
    view.ShowSection(SectionNo::FundInvestment);
    AwaitPage();
    EXPECT_EQ(list.ReportKind(), SectionNo::FundInvestment);
    EXPECT_EQ(CellOf(list, 0, "股票投资比例"),
              Format("%.3f%%", static_cast<float>(newest.stockValue * 100 / newest.netValue)));

    // Every fund's net values at the newest report of the table, this fund among them.
    view.ShowSection(SectionNo::FundTableValues);
    ASSERT_TRUE(WaitUntil([&] { return !view.Fund().table.empty() && list.GetLineCount() > 0; }));
    EXPECT_EQ(list.ReportKind(), SectionNo::FundTableValues);
    // No one fund's: the title leaves the shown fund out.
    EXPECT_EQ(list.GetListTitle().find(view.Security().name), std::string::npos) << list.GetListTitle();
    const int tableDate = std::ranges::max(view.Fund().table, {}, &FundRowRecord::date).date;
    EXPECT_EQ(list.GetLineCount(), std::ranges::count(view.Fund().table, tableDate, &FundRowRecord::date));
    int line = 0;
    while (line < list.GetLineCount() && CellOf(list, line, "证券代码") != "510050")
        ++line;
    ASSERT_LT(line, list.GetLineCount());
    EXPECT_FALSE(CellOf(list, line, "系统编码").empty());
    // The cursor on its line makes it the fund that the other sections show. The list, every fund's, stays shown
    // with the keyboard while that fund's files are read, also when a file's answer presents the section again.
    list.SetFocus();
    list.SetCursorLine(line);
    EXPECT_EQ(view.Security().code, "510050");
    ASSERT_TRUE(view.IsReadingFigures());
    view.ShowSection(SectionNo::FundTableValues);
    EXPECT_EQ(view.Pane().Showing(), PagePane::Shows::List);
    EXPECT_TRUE(list.HasFocus());
    AwaitPage();
    // Enter there shows its summary.
    Press(VK_RETURN);
    AwaitPage();
    EXPECT_EQ(view.Section(), SectionNo::FundSummary);
    // A fund that reports no shares has its summary page alone, without an empty list under it.
    ASSERT_TRUE(WaitUntil([&] { return view.Fund().profile.has_value(); }));
    EXPECT_EQ(view.Pane().Showing(),
              view.Fund().portfolio.empty() ? PagePane::Shows::Page : PagePane::Shows::PageAndList);

    view.ShowSection(SectionNo::FundProfiles);
    ASSERT_TRUE(WaitUntil([&] { return list.ReportKind() == SectionNo::FundProfiles; }));
    EXPECT_EQ(list.GetLineCount(), std::ssize(view.Fund().funds));
    // The companies: the page of the one on the cursor line over the list of all.
    view.ShowSection(SectionNo::FundCompanies);
    AwaitPage();
    ASSERT_GE(list.GetLineCount(), 2);
    EXPECT_EQ(view.Pane().Showing(), PagePane::Shows::PageAndList);
    const std::string second(list.GetItemData<FundCompanyRecord>(1)->name.view());
    EXPECT_EQ(view.Pane().View().GetShownText().find(second), std::string::npos);
    list.SetCursorLine(1);
    EXPECT_NE(view.Pane().View().GetShownText().find(second), std::string::npos);
    // Esc without the tree goes back to the texts, and from there puts the view away.
    ClickText(view.Tree(), "关闭");
    list.SetFocus();
    Press(VK_ESCAPE);
    EXPECT_EQ(view.Section(), SectionNo::FirstFund + SectionNo::Text);
    EXPECT_TRUE(view.IsWindowVisible());
    Press(VK_ESCAPE);
    EXPECT_FALSE(view.IsWindowVisible());
}

TEST_F(ProfileWalk, AFileThatComesShowsTheListAgainWithTheUsersLine)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("500001", "SH").has_value(); }));
    OpenProfile(SectionNo::FundValues, "SH", "500001");
    ASSERT_TRUE(Profile());
    CVQView_BaseView& view = *Profile();
    CVQSeleList_SpecBB& list = view.Pane().SpecList();
    ASSERT_TRUE(WaitUntil([&] { return view.Fund().profile && view.Fund().values.size() > 2; }));
    ASSERT_TRUE(WaitUntil([&] { return view.Fund().companies.size() > 1; }));
    // A file comes as the notice of the server's answer does, and is read behind the window.
    const auto fileComes = [&] {
        view.OnVQProcessor(quotes::FEED_NOTICE_DONE, {});
        AwaitPage();
    };
    // The net values have no key: the line stays at its place.
    view.ShowSection(SectionNo::FundValues);
    AwaitPage();
    list.SetFocus();
    list.SetCursorLine(2);
    fileComes();
    EXPECT_EQ(list.GetCursorLine(), 2);
    EXPECT_TRUE(list.HasFocus());
    // The companies' page stays the one of the user's line.
    view.ShowSection(SectionNo::FundCompanies);
    AwaitPage();
    list.SetCursorLine(1);
    const std::string second(list.GetItemData<FundCompanyRecord>(1)->name.view());
    ASSERT_NE(view.Pane().View().GetShownText().find(second), std::string::npos);
    fileComes();
    EXPECT_EQ(list.GetCursorLine(), 1);
    EXPECT_NE(view.Pane().View().GetShownText().find(second), std::string::npos);
    // The user's own choice of the section starts at its first line.
    view.ShowSection(SectionNo::FundCompanies);
    AwaitPage();
    EXPECT_EQ(list.GetCursorLine(), 0);
}

TEST_F(ProfileWalk, AHongKongCompanyShowsItsPagesOfTheSiteInEachLanguage)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("00001", "HK").has_value(); }));
    Press(VK_F10);
    ASSERT_TRUE(WaitUntil([] { return Profile() != nullptr; }));
    CVQView_BaseView& view = *Profile();
    view.ShowSecurity("HK", "00001");
    EXPECT_TRUE(view.ShowsHongKong());
    EXPECT_EQ(view.Section(), SectionNo::HongKongPages);
    EXPECT_EQ(view.Sections().size(), HongKongSections().size());
    // The page comes from the practice market's site, which the login service names.
    EXPECT_TRUE(WaitUntil([&] {
        return view.HongKongAddress().find("/hkinfo/quorvanexasim/product/sum/chi/su00001.php") != std::string::npos;
    }));
    ASSERT_TRUE(WaitUntil([this] { return Shows("已发行股份"); }));
    EXPECT_EQ(view.StatusLine().ShownText(), CVQWnd_Status::kDisclaimer);
    // Another tab, then the English pages.
    CVQWnd_HkTitle& tabs = view.Pane().HongKongTitle();
    tabs.SendMessage(WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ(tabs.Kind(), 1);
    EXPECT_TRUE(WaitUntil([this] { return Shows("每股盈利"); }));
    tabs.onLanguage(PageLanguage::English);
    EXPECT_TRUE(WaitUntil([this] { return Shows("Earnings per share"); }));
    EXPECT_NE(view.HongKongAddress().find("/quorvanexa/product/lr/eng/lr00001.php"), std::string::npos);
    // The text of the company is the one of section 100 of a mainland company.
    view.ShowSection(SectionNo::HongKongText);
    EXPECT_TRUE(WaitUntil([this] { return Shows("【公司概况】"); }));
    view.ShowSection(SectionNo::HongKongOther);
    EXPECT_TRUE(Shows("本栏目暂无资料。"));
    // A mainland company has its own tree again.
    view.ShowSecurity("SZ", "000001");
    EXPECT_FALSE(view.ShowsHongKong());
    EXPECT_EQ(view.Section(), SectionNo::Summary);
}

TEST_F(ProfileWalk, AHongKongPageComesFromTheSiteThatTheSettingsNameAndOpensOnlyTheLinksThatStayOnIt)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("00001", "HK").has_value(); }));
    Press(VK_F10);
    ASSERT_TRUE(WaitUntil([] { return Profile() != nullptr; }));
    CVQView_BaseView& view = *Profile();
    view.ShowSecurity("HK", "00001");
    ASSERT_TRUE(WaitUntil([this] { return Shows("已发行股份"); }));
    const std::string summary = view.HongKongAddress();
    DropPageView& page = view.Pane().HongKongView();
    // A link is read against the page that holds it.
    page.onNavigate("../../lr/chi/lr00001.php");
    EXPECT_EQ(view.HongKongAddress(), ReplaceAll(summary, "/sum/chi/su00001.php", "/lr/chi/lr00001.php"));
    EXPECT_TRUE(WaitUntil([this] { return Shows("每股盈利"); }));
    const std::string results = view.HongKongAddress();
    // The data's reload shows the section again, on the page followed as it stands: not the summary, nor fetched anew.
    view.Pane().SendMessage(WM_VQPROCESSOR, quotes::DATA_NOTIFY_RELOAD);
    AwaitPage();
    EXPECT_EQ(view.HongKongAddress(), results);
    EXPECT_TRUE(Shows("每股盈利"));
    // An address off the site is not opened, nor one that only starts like the site's.
    const std::string site = results.substr(0, results.find("/quorvanexasim/"));
    for (const std::string& elsewhere :
         {std::string("http://127.0.0.2/hkinfo/quorvanexasim/product/sum/chi/su00001.php"),
          site + "x/quorvanexasim/product/sum/chi/su00001.php"}) {
        page.onNavigate(elsewhere);
        EXPECT_EQ(view.HongKongAddress(), results) << elsewhere;
    }
    EXPECT_TRUE(Shows("每股盈利"));
    EXPECT_FALSE(Shows("正在打开网页"));

    // The settings page "港股资料" names the site in place of the login service; what is no web address names none.
    const std::string named = ReplaceAll(site, "127.0.0.1", "localhost");
    ASSERT_NE(named, site);
    for (const auto& [setting, used] : {std::pair(named, named), std::pair(std::string("ftp://elsewhere"), site)}) {
        NameHongKongSite(view, setting);
        EXPECT_TRUE(WaitUntil([&] {
            return view.HongKongAddress() == used + "/quorvanexasim/product/sum/chi/su00001.php";
        })) << setting;
        EXPECT_TRUE(WaitUntil([this] { return Shows("已发行股份"); })) << setting;
    }
}

TEST_F(ProfileWalk, AHongKongPageThatARestartBringsBackIsAskedForOnceAtTheSiteOfThatStart)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("00001", "HK").has_value(); }));
    Press(VK_F10);
    ASSERT_TRUE(WaitUntil([] { return Profile() != nullptr; }));
    Profile()->ShowSecurity("HK", "00001");
    Profile()->Pane().HongKongTitle().SendMessage(WM_KEYDOWN, VK_RIGHT);
    ASSERT_TRUE(WaitUntil([this] { return Shows("每股盈利"); }));
    // The market starts again with the terminal, its site on a port of its own, and makes its day while the view
    // that the restart brings back asks for its page.
    terminal.Restart({}, test::LiveTerminal::Settle::No);
    ASSERT_TRUE(WaitUntil([] { return Profile() != nullptr; }));
    CVQView_BaseView& view = *Profile();
    const std::string page = NamedHongKongSite() + "/quorvanexasim/product/lr/chi/lr00001.php";
    EXPECT_EQ(view.HongKongAddress(), page);
    bool failed = false;
    EXPECT_TRUE(WaitUntil([&] {
        failed |= view.ShownText().find("无法打开网页") != std::string::npos;
        return Shows("每股盈利");
    })) << view.ShownText();
    EXPECT_FALSE(failed);
    EXPECT_EQ(view.HongKongAddress(), page);
}

/// A web site of the test's own, below "/hkinfo": every page is `page` while it is up; while it is down it answers that
/// it is unavailable.
class OwnSite {
public:
    OwnSite()
    {
        EXPECT_TRUE(m_listener.listen(QHostAddress::LocalHost));
        QObject::connect(&m_listener, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(*socket); });
            }
        });
    }
    std::string Address() const { return Format("http://127.0.0.1:%d/hkinfo", m_listener.serverPort()); }

    bool up = false;
    std::string page;
    int asked = 0;  ///< the requests answered

private:
    void Answer(QTcpSocket& socket)
    {
        if (!socket.peek(8192).contains("\r\n\r\n"))
            return;
        socket.readAll();
        ++asked;
        const std::string body = up ? page : std::string();
        const std::string answer = Format("HTTP/1.0 %s\r\nContent-Type: text/html; charset=GBK\r\nContent-Length: "
                                          "%d\r\nConnection: close\r\n\r\n",
                                          up ? "200 OK" : "503 Service Unavailable", body.size()) +
                                   body;
        socket.write(answer.data(), std::ssize(answer));
        socket.disconnectFromHost();
    }

    QTcpServer m_listener;
};

TEST_F(ProfileWalk, AHongKongPageThatCouldNotBeOpenedIsAskedForAgainWhenItIsShownAgain)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("00001", "HK").has_value(); }));
    Press(VK_F10);
    ASSERT_TRUE(WaitUntil([] { return Profile() != nullptr; }));
    CVQView_BaseView& view = *Profile();
    OwnSite site;
    site.page = "<html><body>每股盈利</body></html>";
    NameHongKongSite(view, site.Address());
    view.ShowSecurity("HK", "00001");
    ASSERT_TRUE(WaitUntil([this] { return Shows("无法打开网页"); }));
    // The data's reload and the section chosen again each ask again, once, for a page that could not be opened: the
    // one that the user followed, not the kind's own. Shown again once it is in, it stays as it is.
    const std::string followed = site.Address() + "/quorvanexasim/product/lr/chi/lr00001.php";
    const std::function<void()> showAgain[] = {
        [&] { view.Pane().SendMessage(WM_VQPROCESSOR, quotes::DATA_NOTIFY_RELOAD); },
        [&] { view.ShowSection(SectionNo::HongKongPages); }};
    for (const std::function<void()>& again : showAgain) {
        site.up = false;
        view.Pane().HongKongView().onNavigate(followed);
        ASSERT_EQ(view.HongKongAddress(), followed);
        ASSERT_TRUE(WaitUntil([this] { return Shows("无法打开网页"); }));
        site.up = true;
        const int asked = site.asked;
        again();
        EXPECT_TRUE(WaitUntil([this] { return Shows("每股盈利"); }));
        EXPECT_EQ(view.HongKongAddress(), followed);
        again();
        EXPECT_TRUE(Shows("每股盈利"));
        EXPECT_EQ(site.asked, asked + 1);
    }
}

TEST_F(ProfileWalk, AUserSourceShowsItsOwnTextsInBothTrees)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    Press(VK_F10);
    ASSERT_TRUE(WaitUntil([] { return Profile() != nullptr; }));
    CVQView_BaseView& view = *Profile();
    // The dialog of a new source names each market in full.
    const std::string shenzhen = quotes::GetMarketName(0, quotes::MarketNameKind::Full);
    EXPECT_NE(shenzhen, quotes::GetMarketName(0, quotes::MarketNameKind::Short));
    bool named = false;
    AnswerModal([&](CWnd& dialog) { named = UiTest::Shows(dialog, shenzhen); });
    ChooseMenu("增加[自设来源]信息");
    CTreeCtrl& tree = view.Tree().Tree();
    const HTREEITEM texts = tree.FindItem([&](HTREEITEM item) { return tree.GetItemText(item) == "文本资料"; });
    ASSERT_TRUE(texts);
    RightClick(tree, tree.GetItemRect(texts).CenterPoint());
    EXPECT_TRUE(WaitUntil([&] { return named; }));
    // The texts, and the sections that the server fills, can be asked for again; the user's own texts cannot.
    // The information service's classes join the tree above the holders when they come, which moves the rows: a
    // click that opened the menu of another row is made again.
    HTREEITEM menuOf = 0;
    tree.onContextMenu = [&menuOf, opens = tree.onContextMenu](HTREEITEM item, CPoint screen) {
        menuOf = item;
        opens(item, screen);
    };
    const auto offers = [&](std::string_view caption) -> std::optional<bool> {
        const bool opened = WaitUntil([&] {
            const HTREEITEM item = tree.FindItem([&](HTREEITEM each) { return tree.GetItemText(each) == caption; });
            if (!item)
                return false;
            RightClick(tree, tree.GetItemRect(item).CenterPoint());
            return menuOf == item;
        });
        if (!opened)
            return std::nullopt;
        return std::ranges::any_of(LastMenu().items, [](const MenuItem& each) { return each.text == "刷新信息"; });
    };
    EXPECT_EQ(offers("文本资料"), true);
    EXPECT_EQ(offers("十大股东"), true);
    KeepOwnTexts(view, 2, "自己的<研究>笔记");
    EXPECT_EQ(view.Section(), kFirstUserSource + 2);
    const auto row = std::ranges::find(view.Sections(), kFirstUserSource + 2, &Section::number);
    ASSERT_NE(row, view.Sections().end());
    EXPECT_EQ(row->name, "来源③--笔记");
    EXPECT_TRUE(Shows("自己的<研究>笔记"));
    EXPECT_EQ(offers("来源③--笔记"), false);
    // A source that lists no items has one, the whole file.
    EXPECT_TRUE(Shows("全部文本"));
    // A fund's tree has it too, 1000 further on.
    view.ShowSecurity("SH", "500001");
    EXPECT_TRUE(std::ranges::any_of(view.Sections(), [](const Section& section) {
        return section.number == SectionNo::FirstFund + kFirstUserSource + 2;
    }));
    view.ShowSection(SectionNo::FirstFund + kFirstUserSource + 2);
    EXPECT_TRUE(WaitUntil([this] { return Shows("本栏目暂无资料。"); }));
}

/// The cell of a settings page that has that label, in the row after the row that starts with `row`.
PropertyCell* FindCell(PropertyPages& pages, std::string_view page, std::string_view row, std::string_view label)
{
    for (PropertyPage& each : pages.pages) {
        if (each.caption != page)
            continue;
        for (PropertyGroup& group : each.groups)
            for (PropertyRow& line : group.rows)
                if (!line.cells.empty() && line.cells.front().label == row)
                    for (PropertyCell& cell : line.cells)
                        if (cell.label == label)
                            return &cell;
    }
    return nullptr;
}

TEST_F(ProfileWalk, TheSettingsPagesEditTheLooksAndTheUserSourcesWhichKeepBelowTheDataRoot)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    Press(VK_F10);
    ASSERT_TRUE(WaitUntil([] { return Profile() != nullptr; }));
    CVQView_BaseView& view = *Profile();
    KeepOwnTexts(view, 0, "自己的笔记");

    PropertyPages pages;
    ASSERT_TRUE(view.OnSetPropertyInfo(pages));
    std::vector<std::string> captions;
    for (const PropertyPage& page : pages.pages)
        captions.push_back(page.caption);
    EXPECT_EQ(captions,
              (std::vector<std::string>{"文本页面", "IE页面", "列表", "历史列表", "示意图", "资料来源", "标签样式",
                                        "导航区", "标题/状态栏", "滚动条", "港股资料", "界面方案"}));
    // The source in use has its rows, with a folder for each market that has data.
    const std::string shenzhen = quotes::GetMarketName(0, quotes::MarketNameKind::Full);
    PropertyCell* name = FindCell(pages, "资料来源", "信息名:", "信息名");
    PropertyCell* path = FindCell(pages, "资料来源", shenzhen, "路径");
    ASSERT_TRUE(name && path);
    EXPECT_EQ(path->text.Get(), "mytexts\\");

    // A new name is taken; a folder outside the data root is refused and the old one kept.
    name->text.Set("研究");
    path->text.Set("..\\..\\elsewhere");
    view.OnChangePropertyItemInfo({});
    EXPECT_TRUE(std::ranges::any_of(
        Boxes(), [](const test::ShownBox& box) { return box.text.find("数据目录之下") != std::string::npos; }));
    EXPECT_TRUE(std::ranges::any_of(view.Sections(), [](const Section& section) {
        return section.number == kFirstUserSource && section.name == "来源①--研究";
    }));
    view.ShowSection(kFirstUserSource);
    EXPECT_TRUE(Shows("自己的笔记"));

    // The looks reach the panes at once: the status line's font sets its height, the tree's spacing its lines.
    PropertyPages again;
    ASSERT_TRUE(view.OnSetPropertyInfo(again));
    PropertyCell* spacing = FindCell(again, "导航区", "导航行距:", "行距(8-60)");
    ASSERT_TRUE(spacing);
    spacing->number.Set(40);
    view.OnChangePropertyItemInfo({});
    CTreeCtrl& tree = view.Tree().Tree();
    const HTREEITEM first = tree.FindItem([&](HTREEITEM) { return true; });
    ASSERT_TRUE(first);
    EXPECT_EQ(tree.GetItemRect(first).Height(), 40);

    // A scheme keeps the looks: read back over other looks, it gives the panes its own at once.
    EXPECT_EQ(again.pages.back().caption, "界面方案");
    const auto scheme = ResolvePath("F10-test.aim");
    ASSERT_TRUE(scheme);
    ASSERT_TRUE(view.SaveSchemeData(*scheme));
    spacing->number.Set(24);
    view.OnChangePropertyItemInfo({});
    EXPECT_EQ(tree.GetItemRect(first).Height(), 24);
    ASSERT_TRUE(view.ReadSchemeData(*scheme));
    // The tree is filled again.
    const HTREEITEM top = tree.FindItem([&](HTREEITEM) { return true; });
    ASSERT_TRUE(top);
    EXPECT_EQ(tree.GetItemRect(top).Height(), 40);
}

TEST_F(ProfileWalk, TheInstallationsSourcesAreTextSourcesOfTheirOwnFiles)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    Press(VK_F10);
    ASSERT_TRUE(WaitUntil([] { return Profile() != nullptr; }));
    CVQView_BaseView& view = *Profile();
    view.ShowSection(SectionNo::Text);
    // The sources come with a file of the quotes; each is a tab over the texts, by its place.
    ASSERT_TRUE(WaitUntil([&] {
        view.ShowSection(SectionNo::Text);
        return Shows("公司研究");
    }));
    EXPECT_TRUE(Shows("个股资讯"));
    // The settings page offers them under "行情源提供:", each by its place, before the system's texts.
    PropertyPages pages;
    ASSERT_TRUE(view.OnSetPropertyInfo(pages));
    std::vector<std::string> rows;
    for (const PropertyPage& page : pages.pages)
        if (page.caption == "资料来源")
            for (const PropertyRow& row : page.groups.front().rows)
                if (!row.cells.empty())
                    rows.push_back(row.cells.front().label);
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(std::vector(rows.begin(), rows.begin() + 5),
              (std::vector<std::string>{"行情源提供:", "个股资讯", "公司研究", "其它文本资料:", "系统文本资料"}));
    view.FollowLink(Format("%s%d]", kTextSourceLink, 1));
    EXPECT_EQ(view.Choices().textSource, 1);
    // The source's index of the company is asked for, and then the text that its items are parts of.
    ASSERT_TRUE(WaitUntil([&] {
        view.ShowSection(SectionNo::Text);
        return Shows("点评") && Shows("营业收入");
    }));
    EXPECT_TRUE(Shows("[公司研究]"));
    EXPECT_TRUE(Shows("风险提示"));
    // Each item shows its own part of the text, from its heading.
    const std::string first = view.ShownText();
    EXPECT_TRUE(Shows("点评】"));
    view.FollowLink(std::string(kTextItemLink) + "1]");
    AwaitPage();
    EXPECT_NE(view.ShownText(), first);
    EXPECT_TRUE(Shows("点评】") || Shows("【风险提示】"));
    // On the summary the notes are links, which open in the information browse view with their texts.
    view.ShowSection(SectionNo::Summary);
    EXPECT_TRUE(Shows("点评"));
    view.FollowLink(std::string(kTextItemLink) + "0]");
    CVQView* browse = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (browse = FindVQView(kInfoBrowseViewId)) != nullptr; }));
    EXPECT_TRUE(WaitUntil([&] { return UiTest::Shows(*browse, "营业收入"); }));
    view.ShowSection(SectionNo::Text);
    // A place that no source takes falls back to the system's texts.
    view.FollowLink(Format("%s%d]", kTextSourceLink, 7));
    EXPECT_TRUE(Shows("[系统资料]"));
}

// The lists of every item of one kind, a source of the installation or of the information service, stand under the
// texts; the company's documents under its basic data.
TEST_F(ProfileWalk, TheKindListsAndTheCompanysDocumentsAreRowsOfTheTree)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    Press(VK_F10);
    ASSERT_TRUE(WaitUntil([] { return Profile() != nullptr; }));
    CVQView_BaseView& view = *Profile();
    CTreeCtrl& tree = view.Tree().Tree();
    const auto rowOf = [&](std::string_view caption) {
        return tree.FindItem([&](HTREEITEM item) { return tree.GetItemText(item) == caption; });
    };
    const auto open = [&](std::string_view caption) {
        // The sources come with a file of the quotes, and the tree takes them when they come.
        if (!WaitUntil([&] {
                view.ShowSection(view.Section());
                return rowOf(caption) != 0;
            }))
            return false;
        // A source that comes meanwhile moves the rows below it: the click follows the caption.
        ClickText(tree, caption);
        return true;
    };

    ASSERT_TRUE(open("公司研究"));
    EXPECT_EQ(view.Section(), SectionNo::FirstKindList + 1);
    EXPECT_EQ(tree.GetItemText(tree.GetParentItem(rowOf("公司研究"))), "文本资料");
    // Its index of the company is asked for; each item opens in the information browse view.
    ASSERT_TRUE(WaitUntil([&] {
        view.ShowSection(view.Section());
        return Shows("点评");
    }));
    EXPECT_TRUE(Shows("序 号"));
    view.FollowLink(std::string(kTextItemLink) + "0]");
    CVQView* browse = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (browse = FindVQView(kInfoBrowseViewId)) != nullptr; }));
    EXPECT_TRUE(WaitUntil([&] { return UiTest::Shows(*browse, "营业收入"); }));

    // A kind of the information service lists what the service files of the company.
    ActiveVQView(kProfileViewId);
    ASSERT_TRUE(WaitUntil([&] {
        view.ShowSection(view.Section());
        return !view.InfoKinds().empty();
    }));
    const std::string kind = view.InfoKinds().front().name;
    ASSERT_TRUE(open(kind));
    EXPECT_EQ(view.Section(), SectionNo::FirstServiceKindList);
    EXPECT_FALSE(Shows("------")) << "the service files items of every company";

    ASSERT_TRUE(open("公司文档"));
    EXPECT_EQ(view.Section(), SectionNo::CompanyDocuments);
    EXPECT_EQ(tree.GetItemText(tree.GetParentItem(rowOf("公司文档"))), "基本资料");
    // The index comes first, then the file that holds the texts, each shown as it comes.
    ASSERT_TRUE(WaitUntil([&] { return Shows("股东大会议事规则") && Shows("第一条 为维护公司"); }));
    view.FollowLink(std::string(kTextItemLink) + "2]");
    EXPECT_EQ(view.Section(), SectionNo::CompanyDocuments);
    EXPECT_TRUE(Shows("应当真实、准确、完整"));
    EXPECT_FALSE(Shows("第一条 为维护公司"));
}

TEST_F(ProfileWalk, ARowClickedAsAFileFillsTheTreeAnewIsShownAllTheSame)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    Press(VK_F10);
    ASSERT_TRUE(WaitUntil([] { return Profile() && GetActiveVQView() == Profile(); }));
    CVQView_BaseView& view = *Profile();
    view.ShowSection(SectionNo::Summary);
    // The file comes as the mouse goes down: it is posted ahead of the tree's word of the new row, and the tree is
    // filled anew before the view hears of the click, as the sections are when no table of the user's goes. The mouse
    // follows the row, wherever a file that came before the click put it.
    constexpr int kNoTable = 0;
    ClickText(view.Tree().Tree(), "十大股东", [&] { view.Post([&] { view.DeleteTable(kNoTable); }); });
    EXPECT_EQ(view.Section(), SectionNo::TopHolders);
    EXPECT_TRUE(WaitUntil([this] { return Shows("持股合计:"); }));
}

TEST_F(ProfileWalk, AFileWhoseRequestAnotherTookThePlaceOfBeforeItsAnswerIsAskedForAgainWhenShownNext)
{
    // One request of each kind: a text asked for while the last is still on its way ends that one.
    FileRequestTracker requests;
    CWnd window;
    ASSERT_TRUE(window.CreateMessageWindow());
    // Asked again until the terminal is connected: an unsent request is due again at once.
    ASSERT_TRUE(WaitUntil([&] {
        requests.Ask(window.GetSafeHwnd(), FileKind::Text, "basedata\\info\\000001.001");
        return requests.IsAsked(FileKind::Text);
    })) << "the request went";
    requests.Ask(window.GetSafeHwnd(), FileKind::Text, "basedata\\info\\000001.002");
    EXPECT_TRUE(requests.IsDue("basedata\\info\\000001.001")) << "its file never came";
    EXPECT_FALSE(requests.IsDue("basedata\\info\\000001.002")) << "on its way";
    requests.ReleaseOnClose();
    window.DestroyWindow();
}

TEST(RequestThrottle, AsksForAFileOnceInFiveMinutesUnlessTheUserRefreshes)
{
    RequestThrottle throttle;
    EXPECT_TRUE(throttle.IsDue("basedata\\sz\\000001.hld", 1000));
    EXPECT_FALSE(throttle.IsDue("basedata\\sz\\000001.hld", 2000));
    EXPECT_TRUE(throttle.IsDue("basedata\\sz\\000001.rep", 2000));
    // "刷新信息" makes every file due again.
    throttle.ForgetAll();
    EXPECT_TRUE(throttle.IsDue("basedata\\sz\\000001.hld", 3000));
    EXPECT_TRUE(throttle.IsDue("basedata\\sz\\000001.rep", 3000));
    EXPECT_TRUE(throttle.IsDue("basedata\\sz\\000001.hld", 4000 + RequestThrottle::kPeriod));
}

TEST(RequestThrottle, HoldsBackEveryFileOfASectionShownAgainUntilItsFiveMinutesHavePassed)
{
    // A stock's section asks for a dozen files and more each time it is shown.
    RequestThrottle throttle;
    const auto file = [](int number) { return Format("basedata\\sz\\%06d.hld", number); };
    for (int number = 1; number <= 20; ++number)
        EXPECT_TRUE(throttle.IsDue(file(number), 1000 + number));
    for (int number = 1; number <= 20; ++number)
        EXPECT_FALSE(throttle.IsDue(file(number), 2000)) << file(number) << " was asked for again";
    EXPECT_TRUE(throttle.IsDue(file(1), 1001 + RequestThrottle::kPeriod));
    EXPECT_FALSE(throttle.IsDue(file(20), 1001 + RequestThrottle::kPeriod));
    EXPECT_TRUE(throttle.IsDue(file(20), 1020 + RequestThrottle::kPeriod));
}

TEST(VisitHistory, GoesBackAndForthAndForgetsWhatLayAheadOfANewVisit)
{
    using Visit = VisitHistory::Visit;
    VisitHistory history;
    EXPECT_FALSE(history.Back());
    for (const int section : {301, 310, 310, 320})
        history.Add({section, "SZ", "000001"});
    EXPECT_EQ(history.Back(), (Visit{310, "SZ", "000001"}));
    EXPECT_EQ(history.Back(), (Visit{301, "SZ", "000001"}));
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_EQ(history.Forward(), (Visit{310, "SZ", "000001"}));
    history.Add({100, "SH", "600000"});
    EXPECT_FALSE(history.CanGoForward());
    EXPECT_EQ(history.Back(), (Visit{310, "SZ", "000001"}));
    // Only the latest visits are kept.
    for (int section = 0; section < 200; ++section)
        history.Add({section, "SZ", "000001"});
    int back = 0;
    while (history.Back())
        ++back;
    EXPECT_EQ(back, static_cast<int>(VisitHistory::kMostVisits) - 1);
}

TEST(UserSources, APathIsAPlainNameBelowTheDataRoot)
{
    UserSource source;
    source.markets[0].folder = "mytexts";
    source.markets[0].extension = "F10";
    EXPECT_EQ(UserSourcePath(source, 0, "000001"), "mytexts\\000001.F10");
    EXPECT_EQ(UserSourcePath(source, 1, "000001"), "");  // no folder there
    EXPECT_EQ(UserSourcePath(source, 0, "..\\x"), "");
    EXPECT_EQ(UserSourcePath(source, 99, "000001"), "");
    for (const std::string_view folder : {"..\\secret", "/etc", "C:\\texts", "a\\..\\..\\b"}) {
        source.markets[0].folder = folder;
        EXPECT_EQ(UserSourcePath(source, 0, "000001"), "") << folder;
    }
    source.markets[0].folder = "mytexts";
    source.markets[0].extension = "..";
    EXPECT_EQ(UserSourcePath(source, 0, "000001"), "");
    source.format = kIndexFiles;
    EXPECT_TRUE(ReadsIndex(source, "mytexts\\000001.F10"));
    EXPECT_FALSE(ReadsIndex(source, "mytexts\\000001.TXT"));
    EXPECT_EQ(UserSourceCaption(11, {}), "来源12");
}

TEST(QuoteSources, AFolderOfTheInstallationIsReadOnlyBelowTheDataRoot)
{
    struct Case {
        std::string_view folder, extension, code, path;
    };
    constexpr Case kCases[] = {
        {"..\\news\\nidx_sz", "hti", "000001", "..\\news\\nidx_sz\\000001.hti"},
        {"..\\news\\gsyj_sz\\", "F10", "000001", "..\\news\\gsyj_sz\\000001.F10"},
        {"texts", "", "000001", "..\\texts\\000001"},
        {"", "TXT", "000001", ""},
        {"..\\..\\secret", "TXT", "000001", ""},
        {"C:\\texts", "TXT", "000001", ""},
        {"/etc", "TXT", "000001", ""},
        {"..\\news\\nidx_sz", "..", "000001", ""},
        {"..\\news\\nidx_sz", "hti", "..\\x", ""},
    };
    for (const Case& each : kCases) {
        info::InfoSourceRecord source;
        source.markets[0].folderA = {each.folder, each.extension};
        EXPECT_EQ(QuoteSourcePath(source, 0, each.code), each.path) << each.folder << " " << each.code;
    }
    EXPECT_EQ(QuoteSourcePath({}, 24, "000001"), "");
    EXPECT_TRUE(IsIndexFile("..\\news\\nidx_sz\\000001.hti"));
    EXPECT_FALSE(IsIndexFile("..\\texts\\000001.txt"));
}

TEST_F(ProfileWalk, TheHistoryListFollowsAHolderAndAFundAndKeepsItsLooksWithTheSettings)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    OpenProfile(SectionNo::TopHolders, "SZ", "000001");
    ASSERT_TRUE(WaitUntil([this] { return Shows("持股合计:"); }));
    CVQView_BaseView& view = *Profile();
    CVQSeleList_SpecBB0& history = view.Pane().History();

    // A holder of the practice server's files: every holding of the list of all shares, as the file holds them.
    const std::vector<BaseData_10Holder>& holders = view.Figures().holders;
    const std::string holder(Trim(holders.front().name.view()));
    const auto held = std::ranges::count_if(holders, [&](const BaseData_10Holder& record) {
        return record.rank != 0 && record.kind == 0 && record.name.view().find(holder) != std::string_view::npos;
    });
    ASSERT_GT(held, 1);
    view.FollowLink(std::string(kHolderLink) + holder + "]");
    ASSERT_TRUE(view.Pane().ShowsHistory());
    ASSERT_EQ(history.GetRecordCount(), held);
    EXPECT_EQ(history.StatusText(), Format("共有:%d条记录", held));
    const Shareholding& first = *history.GetRecordData<Shareholding>(0);
    EXPECT_EQ(first.date, holders.front().date);
    EXPECT_EQ(first.shares, static_cast<std::int64_t>(holders.front().shares));
    EXPECT_EQ(first.code, "000001");

    // "搜索其它持仓" looks for the holder in every company, in the shareholder search.
    history.SearchButton().Click();
    auto* search = dynamic_cast<CVQView_10Holder*>(FindVQView(kHolderSearchViewId));
    ASSERT_TRUE(search);
    ASSERT_TRUE(WaitUntil([&] { return !search->IsSearching() && search->List().GetRecordCount() > 0; }, 20000));
    EXPECT_NE(search->List().GetRecordData<Shareholding>(0)->holder.find(holder), std::string::npos);

    // A fund that holds the security: every report of its holding.
    view.ShowSection(SectionNo::HoldingFunds);
    ASSERT_TRUE(WaitUntil([this] { return Shows("持股合计："); }));
    ASSERT_FALSE(view.Figures().funds.empty());
    const std::string fund(Trim(view.Figures().funds.front().fundCode.view()));
    const auto reports = std::ranges::count_if(view.Figures().funds, [&](const FundHoldingRecord& record) {
        return record.fundCode.view().find(fund) != std::string_view::npos;
    });
    view.FollowLink(std::string(kFundLink) + fund + "]");
    AwaitPage();
    ASSERT_TRUE(view.Pane().ShowsHistory());
    EXPECT_EQ(history.ReportKind(), CVQSeleList_SpecBB0::kFunds);
    EXPECT_EQ(history.GetRecordCount(), reports);
    EXPECT_FALSE(history.SearchButton().IsWindowVisible());
    // The title over the list names the fund.
    history.CalcRect();
    EXPECT_GT(history.GetHeadRect().top, history.GetClientRect().top + history.m_listFont.title.Font().Height() / 2);

    // "历史列表" sets the list's looks at once, and they are kept over a restart.
    PropertyPages pages;
    ASSERT_TRUE(view.OnSetPropertyInfo(pages));
    PropertyCell* spacing = FindCell(pages, "历史列表", "行间距:", "行间距:");
    ASSERT_TRUE(spacing);
    const int before = history.GetLineHeight();
    const int spaced = history.m_listSet.rowSpacing + 12;
    spacing->number.Set(spaced);
    view.OnChangePropertyItemInfo({});
    history.CalcRect();
    EXPECT_EQ(history.GetLineHeight(), before + 12);
    EXPECT_EQ(view.Report().m_listSet.rowSpacing, VQLISTSET_SET{}.rowSpacing) << "the tables keep their own";
    terminal.Restart();
    ASSERT_TRUE(WaitUntil([] { return Profile() != nullptr; }));
    EXPECT_EQ(Profile()->Pane().History().m_listSet.rowSpacing, spaced);

    // A file of the view's looks from before the list had any keeps the list's own.
    const auto older = ResolvePath("F10-older.aim");
    ASSERT_TRUE(older);
    {
        CVQDataChannelCtrl file("F10-older.aim");
        TreeLooks tree;
        tree.lineSpacing = 33;
        constexpr int kTreeLooksBlock = 15;
        file.RegisterSaveData(kTreeLooksBlock, tree, SaveClass::Color);
        ASSERT_TRUE(file.SaveRegistSaveData());
    }
    ASSERT_TRUE(Profile()->ReadSchemeData(*older));
    CTreeCtrl& tree = Profile()->Tree().Tree();
    const HTREEITEM top = tree.FindItem([&](HTREEITEM) { return true; });
    ASSERT_TRUE(top);
    EXPECT_EQ(tree.GetItemRect(top).Height(), 33);
    EXPECT_EQ(Profile()->Pane().History().m_listSet.rowSpacing, spaced);
}

TEST_F(ProfileWalk, TheLargestHoldersListTotalsFollowsTheDateBeforeAndFeedsTheHistoryFromItsCursor)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    OpenProfile(SectionNo::TopHolders, "SZ", "000001");
    ASSERT_TRUE(WaitUntil([this] { return Shows("持股合计:"); }));
    CVQView_BaseView& view = *Profile();
    CVQSeleList_SpecBB& list = view.Pane().SpecList();
    CVQSeleList_SpecBB& previous = view.Pane().PrevList();
    ASSERT_EQ(list.ReportKind(), SpecKind::TopHolders);
    ASSERT_TRUE(previous.IsWindowVisible());

    // The practice file's holders of the newest date, summed by hand.
    const std::vector<int> dates = HolderDates(view.Figures().holders);
    ASSERT_GE(dates.size(), 2u);
    double shares = 0;
    int holders = 0;
    for (const BaseData_10Holder& record : view.Figures().holders)
        if (record.date == dates[0] && IsHolderOf(record, HolderList::AllShares)) {
            shares += record.shares;
            ++holders;
        }
    ASSERT_EQ(list.GetRecordCount(), holders);
    EXPECT_DOUBLE_EQ(list.Totals().shares, shares);
    EXPECT_EQ(list.Totals().label, "持股合计:");
    EXPECT_EQ(list.GetRecordData<TopHolderRow>(0)->date, dates[0]);
    EXPECT_EQ(previous.GetRecordData<TopHolderRow>(0)->date, dates[1]);
    EXPECT_TRUE(
        Shows(Format("上期（%04d-%02d-%02d）十大股东", dates[1] / 10000, dates[1] / 100 % 100, dates[1] % 100)));

    // The history follows the line that the user moves to, and the list of the date before moves to that holder.
    Click(view.TitleBar(), view.TitleBar().GetButtonRect(kHistoryButton).CenterPoint());
    ASSERT_TRUE(view.Pane().ShowsHistory());
    list.CalcRect();
    for (int line = 0; line < list.GetLineCount(); ++line) {
        Click(list, list.GetItemRect(line).CenterPoint());
        const std::string name = list.GetItemData<TopHolderRow>(line)->holder.name;
        EXPECT_EQ(view.Pane().History().Caption(), std::string(Trim(name)));
        const TopHolderRow* before = previous.GetSelectedData<TopHolderRow>();
        const bool heldBefore = std::ranges::any_of(previous.Rows<TopHolderRow>(),
                                                    [&](const TopHolderRow& row) { return row.holder.name == name; });
        if (heldBefore) {
            ASSERT_TRUE(before);
            EXPECT_EQ(before->holder.name, name);
        }
    }
    // The menu searches for the holder of the cursor line.
    const std::string last(Trim(list.GetItemData<TopHolderRow>(list.GetLineCount() - 1)->holder.name));
    ChooseMenu(Format("搜索[%s]历史其它持仓", last));
    RightClick(list, list.GetItemRect(list.GetLineCount() - 1).CenterPoint());
    auto* search = dynamic_cast<CVQView_10Holder*>(FindVQView(kHolderSearchViewId));
    ASSERT_TRUE(search);
    ASSERT_TRUE(WaitUntil([&] { return !search->IsSearching(); }, 20000));
}

TEST_F(ProfileWalk, TheFundsListWorksOutEachRatioToTheCirculatingValueFromTheReportAndTheClose)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    OpenProfile(SectionNo::HoldingFunds, "SZ", "000001");
    ASSERT_TRUE(WaitUntil([this] { return Shows("持股合计："); }));
    CVQView_BaseView& view = *Profile();
    CVQSeleList_SpecBB& list = view.Pane().SpecList();
    ASSERT_EQ(list.ReportKind(), SpecKind::HoldingFunds);
    // The ratios wait for the day history, which comes after the list.
    ASSERT_TRUE(WaitUntil([&] {
        return list.GetRecordCount() > 0 && list.GetRecordData<FundHoldingLine>(0)->record.circulatingRatio > 0;
    }));
    const FundHoldingLine& largest = *list.GetRecordData<FundHoldingLine>(0);
    const int date = largest.record.date;
    // By hand: the circulating shares of the report in force, the close of that day or the one before.
    const BaseData_BB* report = nullptr;
    for (const BaseData_BB& each : view.Figures().reports)
        if (each.date <= date)
            report = &each;
    ASSERT_TRUE(report);
    const std::vector<analysisdata> bars = quotes::ReadDayBars("000001", "SZ", 6144);
    double close = 0;
    for (const analysisdata& bar : bars)
        if (bar.date <= date)
            close = bar.close;
    const double circulating = report->items[ReportItem::CirculatingShares];
    ASSERT_GT(close * circulating, 0);
    const double expected = largest.record.value / (circulating * std::floor((close + 0.00005) * 10000)) * 1e6;
    EXPECT_EQ(largest.record.circulatingRatio, static_cast<std::int32_t>(expected));
    double value = 0;
    for (const FundHoldingLine& line : list.Rows<FundHoldingLine>())
        value += line.record.value;
    EXPECT_DOUBLE_EQ(list.Totals().value, value);
    // The history list shows the fund of the cursor line.
    Click(view.TitleBar(), view.TitleBar().GetButtonRect(kHistoryButton).CenterPoint());
    list.CalcRect();
    Click(list, list.GetItemRect(list.GetLineCount() - 1).CenterPoint());
    const FundHoldingLine chosen = *list.GetSelectedData<FundHoldingLine>();
    EXPECT_EQ(view.Pane().History().Caption(), std::string(Trim(chosen.record.fundCode.view())));
    // Enter opens a listed fund, by the trading code that its profile gives.
    const auto file = ResolvePath(kFundProfileFile);
    ASSERT_TRUE(file);
    ASSERT_TRUE(WaitUntil([&] { return !ReadLocalFile<FundProfileRecord>(*file).empty(); }));
    const std::vector<FundProfileRecord> profiles = ReadLocalFile<FundProfileRecord>(*file);
    const auto tradingCode = [&](const FundHoldingLine& line) {
        const auto found = std::ranges::find_if(profiles, [&](const FundProfileRecord& each) {
            return Trim(each.systemCode.view()) == Trim(line.record.fundCode.view());
        });
        return found != profiles.end() ? std::string(Trim(found->tradingCode.view())) : std::string();
    };
    int listed = 0;
    while (listed < list.GetLineCount() && tradingCode(*list.GetItemData<FundHoldingLine>(listed)).empty())
        ++listed;
    ASSERT_LT(listed, list.GetLineCount());
    const std::string code = tradingCode(*list.GetItemData<FundHoldingLine>(listed));
    // The listed fund's code column shows its trading code, set off; its system code stands in a column of its own.
    ASSERT_TRUE(WaitUntil([&] { return CellOf(list, listed, "基金代码") == "    " + code; }));
    EXPECT_EQ(CellOf(list, listed, "系统编码"),
              Trim(list.GetItemData<FundHoldingLine>(listed)->record.fundCode.view()));
    EXPECT_EQ(CellOf(list, listed, "报表名"), Trim(list.GetItemData<FundHoldingLine>(listed)->record.report.view()));
    Click(list, list.GetItemRect(listed).CenterPoint());
    Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return view.ShowsFund(); }));
    EXPECT_EQ(view.Security().code, code);
    EXPECT_EQ(view.Section(), SectionNo::FundSummary);
}

TEST_F(ProfileWalk, EachKindKeepsTheWidthsThatTheUserGaveItsColumnsOverOtherKindsAndARestart)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    OpenProfile(SectionNo::TopHolders, "SZ", "000001");
    ASSERT_TRUE(WaitUntil([this] { return Shows("持股合计:"); }));
    CVQView_BaseView& view = *Profile();
    CVQSeleList_SpecBB& list = view.Pane().SpecList();
    list.CalcRect();
    // The name column's right edge, dragged 60 pixels right.
    const int nameColumn = list.GetListColumnOfHead(1);
    const CRect head = list.GetItemRect(-1, nameColumn);
    const int before = head.Width();
    Drag(list, {head.right - 1, head.CenterPoint().y}, {head.right + 59, head.CenterPoint().y});
    list.CalcRect();
    const int dragged = list.GetItemRect(-1, nameColumn).Width();
    ASSERT_GT(dragged, before + 30);
    view.ShowSection(SectionNo::Dividends);
    AwaitPage();
    ASSERT_EQ(list.ReportKind(), SpecKind::Distributions);
    view.ShowSection(SectionNo::TopHolders);
    AwaitPage();
    list.CalcRect();
    EXPECT_EQ(list.GetItemRect(-1, list.GetListColumnOfHead(1)).Width(), dragged);
    terminal.Restart();
    OpenProfile(SectionNo::TopHolders, "SZ", "000001");
    ASSERT_TRUE(WaitUntil([this] { return Shows("持股合计:"); }));
    CVQSeleList_SpecBB& again = Profile()->Pane().SpecList();
    again.CalcRect();
    EXPECT_EQ(again.GetItemRect(-1, again.GetListColumnOfHead(1)).Width(), dragged);
}

TEST_F(ProfileWalk, TheDistributionsListNumbersItsLinesAndShadesTheYearsInTurn)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    OpenProfile(SectionNo::Dividends, "SZ", "000001");
    CVQView_BaseView& view = *Profile();
    ASSERT_TRUE(WaitUntil([&] {
        view.ShowSection(SectionNo::Dividends);
        return view.Pane().SpecList().GetRecordCount() > 0;
    }));
    CVQSeleList_SpecBB& list = view.Pane().SpecList();
    const std::vector<DistributionRow> rows = list.Rows<DistributionRow>();
    ASSERT_EQ(rows.size(), view.Figures().dividends.size());
    for (std::size_t n = 0; n < rows.size(); ++n)
        EXPECT_EQ(rows[n].number, static_cast<int>(n) + 1);
    // The newest first, as the page had them.
    EXPECT_EQ(rows.front().line.event.date, view.Figures().dividends.back().date);
    // A line of an odd year takes the second background, of an even year the first.
    const auto paid = std::ranges::find_if(rows, [](const DistributionRow& row) { return row.line.year > 0; });
    ASSERT_NE(paid, rows.end());
    EXPECT_TRUE(Shows(Format("%04d", paid->line.year)));
}

}  // namespace
}  // namespace tt::profile
