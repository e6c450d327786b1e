/*
 * Runs boards and monitor strips in a terminal with the quote plug-in loaded, so that names, ticks
 * and index members come from the quote service. SetUp waits for a first quote; tests then poll
 * with WaitUntil for what a window fetches by itself. Expected names are asked of the service
 * rather than written into the tests. The strips are driven through their menu, width, document or
 * frame bar, and the drawn text is read back.
 */
#include "base/Format.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/CombinedPan.h"
#include "charts/analysis/api/DrawPriceField.h"
#include "charts/analysis/api/MonitorStrip.h"
#include "charts/analysis/shell/documents/MonitorDocument.h"
#include "frameworkapi/controls/ListCtrl.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/quoteengine/TradeData.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Upkeep.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::charts {
namespace {

class LiveBoards : public test::UiTest {
protected:
    void SetUp() override
    {
        // A failure here skips the test's body, which matters because the tests use the results of
        // quote lookups without checking each one.
        ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}}};
};

TEST_F(LiveBoards, ABoardOnItsOwnFetchesTheDaysTicks)
{
    auto board = MakeWnd<CVQWndCombinedPan>();
    board->Create("组合报价板", &Host(), -1, {0, 0, 226, 700});
    board->ShowWindow();
    // The initialising command goes before the one that names the security. The board is handed no
    // quote or ticks and has to fetch them.
    board->SetVQData("初始化", {}, {});
    board->SetVQData("显示组合报价板", "000001", "SZ");
    EXPECT_TRUE(WaitUntil([&] {
        // Set again on every try, because the ticks may arrive after an earlier one and 9:31 can
        // be found only then.
        board->SetCursorTime(9 * 3600 + 31 * 60);
        return Shows(*board, " 9:31");
    }));
}

TEST_F(LiveBoards, TheTitlesMenuButtonOpensTheHomePagesMenuOfTheBoardsSecurity)
{
    // The board is given this quote's address, so the data is declared first and outlives it.
    OwnBoardData data;
    data.quote = quotes::GetQuoteByCode("000001", "SZ").value();
    data.set.showTitle = 1;
    std::vector<VQTickData_Packet> ticks;
    auto board = MakeWnd<CVQWndCombinedPan>();
    board->Create("组合报价板", &Host(), -1, {0, 0, 226, 700});
    board->SetSetInfo(data.Look());
    board->SetStockHQ(&data.quote, ticks);
    board->ShowWindow();
    Pump();
    const std::string name = data.quote.name.str();
    const auto title = FindText(*board, Format("000001 %s", name));
    ASSERT_TRUE(title);
    // The button follows the title.
    Click(*board, {title->rect.right + 10, title->rect.CenterPoint().y});
    // The entry that adds a security to the favourites contains its name, so a menu opened for
    // another security would not match.
    EXPECT_NE(std::ranges::find(LastMenu().items, Format("将《%s》加入自选", name), &MenuItem::text),
              LastMenu().items.end());
}

TEST_F(LiveBoards, AnIndexListsItsSamplesInPlaceOfItsTicks)
{
    const auto samples = quotes::FindTypeOfIndex("SH999991", {});
    // The first group must not be empty, as front() below is undefined on an empty list.
    ASSERT_TRUE(samples && !samples->members[0].empty());
    const std::string sample = quotes::GetQuoteByIndex(samples->members[0].front())->name.str();
    auto board = MakeWnd<CVQWndCombinedPan>();
    board->Create("组合报价板", &Host(), -1, {0, 0, 226, 700});
    board->ShowWindow();
    board->SetVQData("初始化", {}, {});
    board->SetVQData("显示组合报价板", "999991", "SH");
    // As wide as a dock makes it.
    board->OnSetVQWndDockSize();
    board->MoveWindow({0, 0, board->GetDockSize().cx, 700});
    ClickText(*board, "样本");
    const auto children = board->GetChildren();
    // The sample list is a child window known by its title. Its rows need quotes that may still be
    // on their way, hence the wait below.
    const auto members = std::ranges::find(children, "行情列表", &CWnd::GetWindowText);
    ASSERT_NE(members, children.end());
    ASSERT_TRUE(WaitUntil([&] { return Shows(**members, sample); }));
    // The changes end inside the lines, before the scroll bar; a text cut by it would reach the edge.
    const CRect lines = static_cast<CVQListCtrl&>(**members).GetListRect();
    for (const test::ShownText& shown : Texts(**members))
        EXPECT_LT(shown.rect.right, lines.right) << shown.text;
}

TEST_F(LiveBoards, AnIndexListsTheOtherIndexesOfItsMarket)
{
    // Shenzhen's table begins with its stocks.
    const std::string other = quotes::GetQuoteByCode("399004", "SZ")->name.str();
    auto board = MakeWnd<CVQWndCombinedPan>();
    board->Create("组合报价板", &Host(), -1, {0, 0, 226, 700});
    board->ShowWindow();
    board->SetVQData("初始化", {}, {});
    board->SetVQData("显示组合报价板", "399001", "SZ");
    ClickText(*board, "指数");
    EXPECT_TRUE(WaitUntil([&] { return Shows(*board, other); }));
}

TEST_F(LiveBoards, TheStripShowsQuotesInEveryMode)
{
    // The middle code has no security; it must not keep the others from being shown.
    const quotes::VQSTOCKCODETABLE_SAVE codes[] = {{"000001", "SZ"}, {"NOSUCH", "SZ"}, {"999999", "SH"}};
    const std::string first = quotes::GetQuoteByCode("000001", "SZ")->name.str();
    auto strip = MakeWnd<CVQMonitorInRebar>();
    strip->Create("动态行情监视", &Host(), -1, {0, 0, 900, 28});
    strip->ShowWindow();
    strip->SetMonitorCode({}, codes);
    // The order matters: the last mode stays in force for the timer check below, where the strip
    // has moved on from the first security after three seconds.
    for (const char* mode : {"双行模式", "单行模式", "走马灯模式", "精简模式", "翻滚灯模式"}) {
        ChooseMenu(mode);
        RightClick(*strip, {5, 5});
        EXPECT_TRUE(Shows(*strip, first)) << mode;
    }
    StepTimers(3000);
    EXPECT_FALSE(Shows(*strip, first));
}

TEST_F(LiveBoards, AStripOfOneSecurityAtATimeOrInRowsLeavesOutTheColumnsThatItsWidthHasNoRoomFor)
{
    const quotes::VQSTOCKCODETABLE_SAVE codes[] = {{"000001", "SZ"}, {"600000", "SH"}};
    const std::string name = quotes::GetQuoteByCode("000001", "SZ")->name.str();
    for (const auto mode : {VQSTOCKMONITOR_SET::Roll, VQSTOCKMONITOR_SET::TwoRows}) {
        VQSTOCKMONITOR_SET set;
        set.mode = mode;
        set.fixedNameLength = 1;
        set.items[VQSTOCKMONITOR_SET::Securities].fill(1);
        auto strip = MakeWnd<CVQMonitorInRebar>();
        strip->Create("动态行情监视", &Host(), -1, {0, 0, 900, 28});
        strip->ShowWindow();
        strip->SetMonitorCode(set, codes);
        strip->SetMonitorFontSize(12);
        std::size_t widest = 0;
        // 900 has to come first, because it sets the number of texts that the narrower widths are
        // compared with. Those are not compared with one another.
        for (const int width : {900, 208, 150, 90}) {
            strip->MoveWindow({0, 0, width, 28});
            Pump();
            const auto shown = Texts(*strip);
            // The name must survive even at 90 pixels; only other columns may be dropped.
            EXPECT_TRUE(Shows(*strip, name)) << width;
            for (const test::ShownText& text : shown)
                EXPECT_LT(text.rect.right, width) << text.text << " at " << width << " in mode " << mode;
            if (width == 900)
                widest = shown.size();
            else
                EXPECT_LT(shown.size(), widest) << width << " in mode " << mode;
        }
    }
}

// A server may serve one market of the strip and not another, as a relay may: its securities say that they are old.
TEST_F(LiveBoards, TheStripSaysWhichQuotesAreNotLive)
{
    const quotes::VQSTOCKCODETABLE_SAVE codes[] = {{"000001", "SZ"}, {"600000", "SH"}};
    auto strip = MakeWnd<CVQMonitorInRebar>();
    strip->Create("动态行情监视", &Host(), -1, {0, 0, 1400, 28});
    strip->ShowWindow();
    strip->SetMonitorCode({}, codes);
    const auto marks = [&] {
        // A repaint is forced so that the count comes from the present standing and not from an
        // earlier drawing.
        strip->Invalidate();
        Pump();
        const auto texts = Texts(*strip);
        return std::ranges::count(texts, std::string("(行情未更新)"), &test::ShownText::text);
    };
    EXPECT_EQ(marks(), 0);
    // Only Shanghai loses its link, so just one of the two securities may carry the mark.
    quotes::GetEngine()->SetQuoteStanding(Market::SH, QuoteStanding::LinkLost);
    ASSERT_EQ(marks(), 1);
    const CRect mark = FindText(*strip, "(行情未更新)")->rect;
    EXPECT_GT(mark.left, FindText(*strip, quotes::GetQuoteByCode("600000", "SH")->name.view())->rect.right)
        << "after the Shanghai share";
    // The mark has to vanish without setting the codes again. This also leaves the engine's market
    // live at the end of the test.
    quotes::GetEngine()->SetQuoteStanding(Market::SH, QuoteStanding::Live);
    EXPECT_EQ(marks(), 0);
}

TEST_F(LiveBoards, TheStripOfADocumentTakesADroppedSecurityAndGivesItUp)
{
    // The strip is given the document's address, so the document is declared first and outlives
    // it.
    CPimDataMonitorStatus document;
    document.SetContent({.stocks = {}});
    auto strip = MakeWnd<CVQMonitorInRebar>();
    strip->Create("动态行情监视", &Host(), -1, {0, 0, 900, 28});
    strip->ShowWindow();
    strip->OnVQProcessor(CPimDataMonitorStatus::kShowDocument, &document);
    const auto security = quotes::GetCodeInfo("000001", "SZ");
    strip->OnDragDrop({.kind = ViewCmd::ShowStock, .payload = security}, {});
    Pump();
    ASSERT_TRUE(Shows(*strip, security.name));

    // The only security lies under the click at (5, 5). The document's own list is checked, so the
    // removal must reach it and not just the drawing.
    ChooseMenu("删除");
    RightClick(*strip, {5, 5});
    EXPECT_TRUE(document.GetContent().stocks.empty());
}

TEST_F(LiveBoards, TheStripOfADocumentDocksOnTheScreenAndStaysOnTopByItsMenu)
{
    constexpr int kBar = 230;
    CPimDataMonitorStatus document;
    CPimDataMonitorStatus::Content content;
    content.settings.barId = kBar;
    document.SetContent(content);
    // The frame creates the strip from its class, so the test holds a plain pointer and has to
    // remove the bar itself at the end.
    auto* strip = dynamic_cast<CVQMonitorInRebar*>(
        LoadToolReBarToFrame(kBar, "动态行情监视", RuntimeClassOf<CVQMonitorInRebar>(), 28));
    ASSERT_TRUE(strip);
    strip->OnVQProcessor(CPimDataMonitorStatus::kShowDocument, &document);
    Pump();
    // Reads the menu opened last, so a right click must come first. An entry that is not there
    // gives a default MenuItem.
    const auto item = [this](std::string_view text) {
        const auto found = std::ranges::find(LastMenu().items, text, &MenuItem::text);
        return found == LastMenu().items.end() ? MenuItem{} : *found;
    };
    const auto choose = [&](std::string_view text) {
        ChooseMenu(std::string(text));
        RightClick(*strip, {5, 5});
        // Messages are handled before returning, so that the dock and the topmost state can be
        // queried right after a choice.
        Pump();
    };

    // In the main window it cannot be kept on top.
    RightClick(*strip, {5, 5});
    EXPECT_FALSE(item("总是前端显示").enabled);
    EXPECT_TRUE(item("窗口停靠方式").checked);
    EXPECT_FALSE(item("屏幕停靠方式").checked);

    choose("屏幕停靠方式");
    EXPECT_EQ(GetFrameBarDock(kBar), BandDock::Screen);
    choose("总是前端显示");
    EXPECT_TRUE(IsFrameBarTopMost(kBar));
    // The menu is opened anew because LastMenu still holds the entries from before the choice took
    // effect.
    RightClick(*strip, {5, 5});
    EXPECT_TRUE(item("总是前端显示").enabled);
    EXPECT_TRUE(item("总是前端显示").checked);
    EXPECT_TRUE(item("屏幕停靠方式").checked);

    choose("窗口停靠方式");
    EXPECT_EQ(GetFrameBarDock(kBar), BandDock::Frame);
    // Moving back into the main window must leave the strip visible as well as change its dock.
    EXPECT_TRUE(strip->IsWindowVisible());
    // The bar goes while the document it shows still exists.
    DestroyFrameBar(kBar);
}

}  // namespace
}  // namespace tt::charts
