// The exchange's text pages: lines of exactly 80 bytes, and the lines that changed.

#include "quotes/hongkong/panels/PageText.h"
#include "base/Text.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hongkong/Windows.h"
#include "quotes/hongkong/panels/PanelTexts.h"
#include "quotes/hub/api/HongKongTables.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::quotes::hongkong {
namespace {

/// A page whose every line fills its 80 bytes, with nothing after them to stop a read.
VQHQHKPageText_Packet FullPage(std::int16_t number)
{
    VQHQHKPageText_Packet page{.page = number};
    for (int i = 0; i < kPageLines; ++i) {
        std::string line = std::string(ToBig5("恒生指数")) + " LINE " + std::to_string(i + 1);
        line.resize(kPageLineBytes, '.');
        page.lines[i] = line;
    }
    return page;
}

TEST(PageLines, TakeExactlyTheEightyBytesOfEachLine)
{
    const VQHQHKPageText_Packet page = FullPage(101);
    const auto lines = PageLines(page, {}, false);
    for (int i = 0; i < kPageLines; ++i) {
        EXPECT_EQ(lines[i].text.view().size(), kPageLineBytes);
        EXPECT_EQ(lines[i].number, i + 1);
        EXPECT_EQ(lines[i].changes, 0);
    }
    // The lines lie one after the other without terminators: the title must stop at the first one's end.
    const std::string title = PageTitle(page);
    EXPECT_EQ(title, FromBig5(page.lines[0].view()));
    EXPECT_FALSE(ContainsText(title, "LINE 2"));
}

TEST(PageLines, AreShownInBig5UnderTheTraditionalInterface)
{
    const std::string big5 = ToBig5("香港交易所");
    ASSERT_NE(big5, "香港交易所") << "the two encodings differ";
    const int before = GetVFCLanguageCode();
    SetVFCLanguageCode(kTraditionalChinese);
    EXPECT_EQ(ExchangeText(big5), big5);
    SetVFCLanguageCode(kSimplifiedChinese);
    EXPECT_EQ(ExchangeText(big5), "香港交易所");
    SetVFCLanguageCode(before);
}

TEST(PageLines, MarkOnlyTheLinesThatChanged)
{
    VQHQHKPageText_Packet page = FullPage(101);
    const auto shown = PageLines(page, {}, false);
    page.lines[4] = "changed";
    const auto marked = PageLines(page, shown, true);
    for (int i = 0; i < kPageLines; ++i)
        EXPECT_EQ(marked[i].changes, i == 4 ? 1 : 0) << "line " << i + 1;
    EXPECT_EQ(PageLines(page, shown, false)[4].changes, 0) << "without the mark nothing is highlighted";
}

class PageTextTest : public test::UiTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.Create("交易所页", &Host(), 0, {0, 0, 900, 600}));
        window.ShowWindow();
    }

    CVQWndHKPageText window;
};

TEST_F(PageTextTest, ShowsThePageAndItsHighlightFades)
{
    VQHQHKPageText_Packet page = FullPage(300);
    window.ShowPage(page, false);
    Pump();
    EXPECT_TRUE(Shows(window, FromBig5(page.lines[22].view())));
    EXPECT_EQ(window.GetListTitle(), PageTitle(page));
    page.lines[4] = "changed";
    window.ShowPage(page, true);
    Pump();
    EXPECT_EQ(window.Lines()[4].changes, 1);
    for (int i = 0; i < PageLine::kHighlightRefreshes; ++i)
        window.TimerReflash();
    EXPECT_EQ(window.Lines()[4].changes, 0);
}

TEST_F(PageTextTest, TheSplitterMovesThePageNumbers)
{
    const int y = 100;
    Drag(window, {window.SplitterPosition() + 1, y}, {300, y});
    EXPECT_EQ(window.SplitterPosition(), 300);
    EXPECT_EQ(window.PageList().GetRectInParent().Width(), 300);
}

constexpr int kHostViewId = 7313;

/// A view that holds the page window, as the desk's page-text view does.
struct PageHost : CVQView {
    int OnCreate() override
    {
        window->CreateDocked("交易所页", *this, HKWnd::PageText);
        return 0;
    }
    OwnedWnd<CVQWndHKPageText> window = MakeWnd<CVQWndHKPageText>();
};

class LivePageTextTest : public test::UiTest {};

TEST_F(LivePageTextTest, ThePracticeExchangesPagesAreListedAndShown)
{
    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub", "AnalysisCharts"}}};
    LoadDockView({kHostViewId, "交易所页", RuntimeClassOf<PageHost>(), DockPlace::Tab});
    auto* host = dynamic_cast<PageHost*>(ActiveVQView(kHostViewId));
    ASSERT_TRUE(host);
    CVQWndHKPageText& pages = *host->window;
    ASSERT_TRUE(WaitUntil([&] { return pages.PageList().GetLineCount() > 0; }, 20000)) << "the index arrives";
    pages.PageList().SetCursorLine(0);
    const VQHQHKPageText_Packet* first = pages.PageList().SelectedPage();
    ASSERT_TRUE(first);
    const int number = first->page;
    // The page's lines come with the answer to its own request, and are read anew from the service.
    ASSERT_TRUE(WaitUntil([&] { return !Trim(pages.GetListTitle()).empty(); }, 20000));
    EXPECT_EQ(pages.GetListTitle(), PageTitle(*GetHKPageText(number)));
    // The page is asked again while it is shown, and the lines that changed stand out.
    EXPECT_TRUE(WaitUntil(
        [&] { return std::ranges::any_of(pages.Lines(), [](const PageLine& line) { return line.changes > 0; }); },
        20000));

    // Digits typed into the page numbers move to the first page that begins with them.
    pages.PageList().SetFocus();
    const std::string digit = std::to_string(number).substr(0, 1);
    Type(digit);
    ASSERT_TRUE(pages.PageList().SelectedPage());
    EXPECT_TRUE(std::to_string(pages.PageList().SelectedPage()->page).starts_with(digit));
    const int before = pages.PageList().GetCursorLine();
    Type("9999");
    EXPECT_EQ(pages.PageList().GetCursorLine(), before) << "no page begins with that";
}

}  // namespace
}  // namespace tt::quotes::hongkong
