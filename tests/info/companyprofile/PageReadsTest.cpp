// The files that the company browser's pages read as the user acts, each held as a busy disk holds it: the window
// never waits for one, and the pane keeps its page and the keyboard until the new page has been read.

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/companyprofile/CompanyProfile.h"
#include "info/companyprofile/InfoLists.h"
#include "info/companyprofile/PageFiles.h"
#include "info/companyprofile/ProfileView.h"
#include "info/companyprofile/Sections.h"
#include "info/companyprofile/SpecialList.h"
#include "info/companyprofile/TextPresenter.h"
#include "info/companyprofile/UserSources.h"
#include "info/companyprofile/UserTables.h"
#include "info/companyprofile/ViewParts.h"
#include "info/companyprofile/api/ProfileCommands.h"
#include "info/infocenter/api/InfoCommands.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"
#include "support/saves/WaitingFile.h"
#include "support/terminal/LiveTerminal.h"

#include "AwaitFigures.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <span>

namespace tt::profile {
namespace {

using namespace std::chrono_literals;

/// The heading of a stock's information and the section of its companies' notices.
constexpr int kInfoHeading = 200, kNotices = 203;

TEST(PageFiles, APageLacksWhatIsNotReadAndKeepsOnlyWhatItLookedUp)
{
    const Path folder = DataRoot() / "pagefiles";
    ASSERT_TRUE(CreateFolder(folder));
    ASSERT_TRUE(ReplaceFile(folder / "text.txt", BytesOfAll(std::string_view("【一】甲【二】乙"))));
    PageFiles files;
    const auto lookUp = [&files](std::uint64_t offset) {
        files.BeginPage();
        const PartText part = files.Part("pagefiles\\text.txt", offset, 6);
        return std::pair(part.text, files.State("pagefiles\\gone.txt"));
    };
    // Nothing is at hand before it has been read, and the page says what it lacks.
    EXPECT_EQ(lookUp(0), std::pair(std::optional<std::string>(), FileState::Unknown));
    ASSERT_TRUE(files.Lacks());
    PageFilesWanted wanted = files.TakeWanted();
    EXPECT_EQ(wanted.parts.size(), 1u);
    EXPECT_EQ(wanted.files, std::set<std::string>{"pagefiles\\gone.txt"});
    files.Take(ReadWantedFiles(wanted));
    EXPECT_EQ(lookUp(0), std::pair(std::optional<std::string>("【一】"), FileState::Missing));
    EXPECT_FALSE(files.Lacks());
    files.KeepUsed();
    // Another part is read on its own; once it is laid out, the part before it, which it did not look up, goes.
    EXPECT_EQ(lookUp(6).first, std::nullopt);
    files.Take(ReadWantedFiles(files.TakeWanted()));
    EXPECT_EQ(lookUp(6).first, "甲【二");
    files.KeepUsed();
    files.BeginPage();
    EXPECT_EQ(files.Part("pagefiles\\text.txt", 0, 6).text, std::nullopt);
    // A template is the installation's, else the browser's own; a forgotten file is read anew.
    EXPECT_EQ(files.Template("GBQK.HTM"), "");
    files.Take(ReadWantedFiles(files.TakeWanted()));
    EXPECT_EQ(files.Template("GBQK.HTM"), BuiltInTemplate("GBQK.HTM"));
    files.Forget();
    files.BeginPage();
    EXPECT_EQ(files.State("pagefiles\\gone.txt"), FileState::Unknown);
    EXPECT_TRUE(files.Lacks());
}

class PageReads : public test::UiTest {
protected:
    static CVQView_BaseView* Profile() { return ProfileView(); }
    bool Shows(std::string_view text)
    {
        if (Profile())
            AwaitFigures(*this, *Profile());
        return Profile() && Profile()->ShownText().find(text) != std::string::npos;
    }
    CVQView_BaseView& Open(int section, std::string_view market, std::string_view code)
    {
        return OpenOnItsQuote(*this, section, market, code);
    }
    /// Shows the section until the page shows the text: its files come from the server meanwhile.
    bool ShowsOnceThere(CVQView_BaseView& view, int section, std::string_view text)
    {
        return WaitUntil([&] {
            view.ShowSection(section);
            return Shows(text);
        });
    }

    /// Does what the user does while a read of `stored` waits for the disk: the window goes on at once, and until the
    /// file has been read the pane shows what it showed and `keyboard` keeps the keyboard. Then the new page comes.
    void ExpectReadBehind(std::string_view stored, const std::function<void()>& act, CWnd& keyboard)
    {
        CVQView_BaseView& view = *Profile();
        keyboard.SetFocus();
        ASSERT_TRUE(keyboard.HasFocus());
        const std::string shown = view.ShownText(), caption = view.GetWindowText();
        const auto file = ResolvePath(stored);
        ASSERT_TRUE(file);
        const Path kept = Path(*file).concat(".kept");
        const bool had = std::filesystem::exists(*file);
        if (had)
            std::filesystem::rename(*file, kept);
        {
            test::WaitingFile held(*file);
            ASSERT_TRUE(held.Made());
            const auto asked = std::chrono::steady_clock::now();
            act();
            EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s) << "the window waited for " << stored;
            EXPECT_TRUE(WaitUntil(test::WaitingFile::SomeoneWaits, 5000)) << stored << " was not read";
            EXPECT_EQ(view.ShownText(), shown) << "the page was blanked while " << stored << " was read";
            EXPECT_EQ(view.GetWindowText(), caption);
            EXPECT_TRUE(keyboard.HasFocus()) << "the keyboard left its pane while " << stored << " was read";
            held.Release();
            PutBack(*file, had ? std::optional(kept) : std::nullopt);
        }
        AwaitFigures(*this, view);
        EXPECT_NE(view.ShownText(), shown) << "the page did not come once " << stored << " was read";
        EXPECT_TRUE(keyboard.HasFocus());
    }

    /// Opens the browser on a section of the bank while a file that its page reads waits for the disk: the window goes
    /// on at once, and the file is read behind it, now or once the server's files that name it have come.
    void ExpectOpensWhileHeld(std::string_view stored, int section)
    {
        ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
        const auto file = ResolvePath(stored);
        ASSERT_TRUE(file);
        {
            test::WaitingFile held(*file);
            ASSERT_TRUE(held.Made());
            const auto asked = std::chrono::steady_clock::now();
            OpenProfile(section, "SZ", "000001");
            ASSERT_TRUE(WaitUntil([] { return Profile() != nullptr; }));
            EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s) << "the window waited for " << stored;
            EXPECT_TRUE(WaitUntil(test::WaitingFile::SomeoneWaits, 10000)) << stored << " was not read";
            held.Release();
            // Unless the server's copy has taken its place, the pipe goes.
            PutBack(*file, std::nullopt);
            AwaitFigures(*this, *Profile());
        }
    }
    /// Puts the file that a pipe stood in for back in its place, or takes the pipe away, and waits until the reads that
    /// waited for it have gone on.
    void PutBack(const Path& file, const std::optional<Path>& kept)
    {
        if (kept)
            std::filesystem::rename(*kept, file);
        else if (std::filesystem::is_fifo(file))
            std::filesystem::remove(file);
        EXPECT_TRUE(WaitUntil([] { return !test::WaitingFile::SomeoneWaits(); }, 5000));
    }

    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "FormulaStore", "InfoCenter"},
                                 .ownPlugin = GetResourceClasses_DLL}};
};

TEST_F(PageReads, TheTextOfAnItemIsReadBehindTheWindow)
{
    CVQView_BaseView& view = Open(SectionNo::Text, "SZ", "000001");
    // The text and its index come from the server; the index's items are parts of the text.
    ASSERT_TRUE(ShowsOnceThere(view, SectionNo::Text, "经营范围"));
    ASSERT_TRUE(Shows("【公司概况】"));
    ExpectReadBehind(
        TextFile(view.Security()), [&] { view.FollowLink(std::string(kTextItemLink) + "1]"); }, view.Pane().View());
    // Read once more from the real file, the item shows its own part.
    view.ShowSection(SectionNo::Summary);
    view.ShowSection(SectionNo::Text);
    view.FollowLink(std::string(kTextItemLink) + "1]");
    EXPECT_TRUE(Shows("【经营范围】"));
    EXPECT_FALSE(Shows("【公司概况】"));
}

TEST_F(PageReads, TheIndexOfAnInstallationsSourceIsReadBehindTheWindow)
{
    CVQView_BaseView& view = Open(SectionNo::Text, "SZ", "000001");
    ASSERT_TRUE(ShowsOnceThere(view, SectionNo::Text, "公司研究"));
    // The source "公司研究" brings its index of the company and the text that its items are parts of.
    view.FollowLink(Format("%s%d]", kTextSourceLink, 1));
    ASSERT_TRUE(ShowsOnceThere(view, SectionNo::Text, "营业收入"));
    view.FollowLink(Format("%s%d]", kTextSourceLink, kSystemTextSource));
    ASSERT_TRUE(Shows("[系统资料]"));
    const std::vector<info::InfoSourceRecord> sources = info::GetInfoSources();
    ASSERT_GT(sources.size(), 1u);
    const std::string index = QuoteSourcePath(sources[1], quotes::GetCodeInfo("000001", "SZ").marketNumber, "000001");
    ASSERT_TRUE(IsIndexFile(index)) << index;
    ExpectReadBehind(
        ServerFileName(index), [&] { view.FollowLink(Format("%s%d]", kTextSourceLink, 1)); }, view.Pane().View());
    EXPECT_TRUE(Shows("[公司研究]"));
}

TEST_F(PageReads, TheFilesOfAnInformationSectionAreReadBehindTheWindow)
{
    CVQView_BaseView& view = Open(kInfoHeading, "SH", "600000");
    // Once the server's title file has come: a copy that came later would take the place of the one held below.
    ASSERT_TRUE(WaitUntil([&] {
        view.ShowSection(kInfoHeading);
        AwaitFigures(*this, view);
        return !view.InfoItems().empty() && !view.AsksForInfoList();
    }));
    const std::size_t everything = view.InfoItems().size();
    CVQSeleList_SpecBB& list = view.Pane().SpecList();
    ExpectReadBehind(
        InfoTitleFile("SH", "600000"), [&] { view.ShowSection(kNotices); }, list);
    EXPECT_EQ(view.Section(), kNotices);
    // Read again from the real files, the section lists its own items.
    view.ShowSection(kInfoHeading);
    view.ShowSection(kNotices);
    AwaitFigures(*this, view);
    EXPECT_FALSE(view.InfoItems().empty());
    EXPECT_LT(view.InfoItems().size(), everything);
}

TEST_F(PageReads, ThePageTemplatesAreReadBehindTheWindow)
{
    CVQView_BaseView& view = Open(SectionNo::CompanyBrief, "SZ", "000001");
    ASSERT_TRUE(ShowsOnceThere(view, SectionNo::CompanyBrief, "公司名称"));
    ExpectReadBehind(
        "vqconfig\\basehtm\\GSZY0.HTM", [&] { view.ShowSection(SectionNo::Summary); }, view.Pane().View());
    EXPECT_TRUE(Shows("最新摘要"));
}

TEST_F(PageReads, TheInformationClassesAreReadBehindTheWindowWhenThePageOpens)
{
    ExpectOpensWhileHeld(kInfoClassFile, kInfoHeading);
    // Once the server's copy has come, the tree's information sections are its classes. The tree holds other rows
    // that come meanwhile, such as the user's text sources once the information center has read them: only the
    // information sections are counted.
    const auto infoSections = [](std::span<const Section> sections) {
        return std::ranges::count_if(sections, [](const Section& section) {
            return section.number > kInfoHeading && section.number < kInfoHeading + 100;
        });
    };
    EXPECT_TRUE(WaitUntil([&] {
        return std::ranges::any_of(Profile()->Sections(),
                                   [](const Section& section) { return section.number == kNotices; }) &&
               infoSections(Profile()->Sections()) < infoSections(StockSections());
    }));
}

TEST_F(PageReads, TheFundFilesThatNameTheFundsHoldingAStockAreReadBehindTheWindow)
{
    ExpectOpensWhileHeld(kFundProfileFile, SectionNo::HoldingFunds);
    EXPECT_EQ(Profile()->Section(), SectionNo::HoldingFunds);
    EXPECT_TRUE(WaitUntil([&] {
        Profile()->ShowSection(SectionNo::HoldingFunds);
        return Shows("持股合计") && !Profile()->Figures().fundProfiles.empty();
    }));
}

TEST_F(PageReads, AnAnswerForASecurityThatTheUserHasLeftIsNotShown)
{
    CVQView_BaseView& view = Open(SectionNo::Text, "SZ", "000001");
    ASSERT_TRUE(ShowsOnceThere(view, SectionNo::Text, "经营范围"));
    view.ShowSecurity("SZ", "000002");
    ASSERT_TRUE(ShowsOnceThere(view, SectionNo::Text, "经营范围"));
    const std::string other = view.ShownText();
    view.ShowSecurity("SZ", "000001");
    ASSERT_TRUE(Shows("000001"));
    // The bank's second item waits for the disk; meanwhile the user goes to the other company.
    const auto file = ResolvePath(TextFile(view.Security()));
    ASSERT_TRUE(file);
    const Path kept = Path(*file).concat(".kept");
    std::filesystem::rename(*file, kept);
    {
        test::WaitingFile held(*file);
        ASSERT_TRUE(held.Made());
        view.FollowLink(std::string(kTextItemLink) + "1]");
        ASSERT_TRUE(WaitUntil(test::WaitingFile::SomeoneWaits, 5000));
        view.ShowSecurity("SZ", "000002");
        held.Release();
        PutBack(*file, kept);
        AwaitFigures(*this, view);
    }
    EXPECT_EQ(view.Security().code, "000002");
    EXPECT_EQ(view.ShownText(), other) << "the bank's late text was shown for the other company";
    EXPECT_NE(view.GetWindowText().find("000002"), std::string::npos);
}

}  // namespace
}  // namespace tt::profile
