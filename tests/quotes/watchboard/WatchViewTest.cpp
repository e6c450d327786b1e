// The watch in the terminal, on the practice market: the list drives the chart, the boards watch what they are given
// and keep it.

#include "quotes/watchboard/WatchView.h"
#include "base/Format.h"
#include "base/Text.h"
#include "charts/analysis/api/ChartView.h"
#include "charts/analysis/api/ViewWindows.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/watchboard/BoardStrip.h"
#include "quotes/watchboard/ChartWindows.h"
#include "quotes/watchboard/Resource.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::quotes::watchboard {
namespace {

class WatchViewTest : public test::UiTest {
protected:
    void Open()
    {
        ASSERT_TRUE(WaitUntil([] { return GetQuoteByCode("600000", "SH").has_value(); }));
        CVQWatchBoard_Resource resource;
        resource.OnInitResource();
        resource.OnOpenUserDocument();
        view = dynamic_cast<CVQView_WatchBoard*>(ActiveVQView(kResourceId));
        ASSERT_TRUE(view);
        Pump();
        strip = dynamic_cast<CVQWnd_MutiPand*>(view->GetVQWnd(WatchWnd::Boards));
        chart = dynamic_cast<CVQWnd_RealChart*>(view->GetVQWnd(WatchWnd::Intraday));
        list = dynamic_cast<CVQWnd_ZRTPriceList*>(view->GetVQWnd(WatchWnd::QuoteList));
        ASSERT_TRUE(strip && chart && list);
    }

    /// The queue under 卖① and 买① stands at the book's best prices as they move, and the trades come in.
    void ExpectQueuesAtTheBestPrices(const CVQWnd_MiniMap& board)
    {
        // After a restart the feed first logs in again; the clock must not be stepped past its patience meanwhile.
        ASSERT_TRUE(WaitUntil([] {
            const std::optional<stock_hq> quote = GetQuoteByCode("600000", "SH");
            return quote && quote->book.ask.prices[0] > 0 && quote->book.bid.prices[0] > 0;
        }));
        const std::size_t tradesBefore = board.Trades().size();
        int compared = 0;
        // Ten refreshes that show both a book and its queues, however long the feed takes on a loaded machine.
        EXPECT_TRUE(WaitUntil([&] {
            StepTimers(500);
            const stock_hq& shown = board.Quote();
            if (!shown.queues) {
                ADD_FAILURE() << "the board shows no queues";
                return true;
            }
            // A refresh can fall between a book and the queues that follow it.
            if (shown.book.ask.prices[0] == 0 || shown.book.bid.prices[0] == 0 || shown.queues->ask.price == 0 ||
                shown.queues->bid.price == 0)
                return false;
            EXPECT_EQ(std::pair(shown.queues->ask.price, shown.queues->bid.price),
                      std::pair(shown.book.ask.prices[0], shown.book.bid.prices[0]));
            return ++compared >= 10;
        }));
        EXPECT_TRUE(WaitUntil([&] {
            StepTimers(500);
            return board.Trades().size() > tradesBefore;
        }));
    }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub", "AnalysisCharts"}}};
    CVQView_WatchBoard* view = nullptr;
    CVQWnd_MutiPand* strip = nullptr;
    CVQWnd_RealChart* chart = nullptr;
    CVQWnd_ZRTPriceList* list = nullptr;
};

TEST_F(WatchViewTest, TheListCursorMovesTheChart)
{
    Open();
    EXPECT_EQ(view->GetMainMode(), 0);
    EXPECT_TRUE(strip->IsWindowVisible());
    EXPECT_TRUE(chart->IsWindowVisible());
    list->SetFocus();
    Press(VK_DOWN);
    Press(VK_DOWN);
    const stock_hq* cursor = list->CursorQuote();
    ASSERT_TRUE(cursor);
    EXPECT_EQ(chart->Chart().Quote().code, cursor->code);
}

TEST_F(WatchViewTest, ItOpensItsChartOnTheListsCursorWhereAnotherViewShowedASecurityThatTheListLacks)
{
    // Another view, such as the Hong Kong desk, last showed a security of a market that the watch's list does not hold.
    ASSERT_TRUE(WaitUntil([] { return GetQuoteByCode("00001", "HK").has_value(); }));
    auto* before = dynamic_cast<charts::CVQPLXChartView*>(GetActiveVQView());
    ASSERT_TRUE(before);
    ASSERT_GE(before->GetStockHQPriceData("00001", "HK"), 0);
    const stock_hq elsewhere = *GetQuoteByCode("00001", "HK");
    Open();
    const stock_hq* cursor = list->CursorQuote();
    ASSERT_TRUE(cursor);
    EXPECT_NE(cursor->code, elsewhere.code);
    EXPECT_EQ(chart->Chart().Quote().code, cursor->code);
}

TEST_F(WatchViewTest, ABoardShowsItsSecurityAndPassesItOn)
{
    Open();
    const stock_hq quote = *GetQuoteByCode("600000", "SH");
    CVQWnd_MiniMap& board = strip->Board(0);
    EXPECT_TRUE(Shows(board, "或把股票拖到这里")) << "an empty board says how to fill it";
    board.SetSecurity("600000", "SH");
    StepTimers(600);
    EXPECT_FALSE(Shows(board, "或把股票拖到这里"));
    EXPECT_TRUE(Shows(board, Format("600000 %s", quote.name))) << "its title";
    for (const std::string_view label : {"卖⑤", "卖①", "买①", "买⑤", "成交", "总量", "涨停"})
        EXPECT_TRUE(Shows(board, label)) << label;
    ASSERT_EQ(board.Depth(), 10);
    EXPECT_TRUE(Shows(board, "卖⑩"));
    // The market sends ten levels: the rows for what lies beyond them carry their mark alone.
    const std::vector<test::ShownText> texts = Texts(board);
    int beyondRows = 0;
    for (const test::ShownText& beyond : texts) {
        if (beyond.text != " ...")
            continue;
        ++beyondRows;
        for (const test::ShownText& other : texts)
            EXPECT_TRUE(&other == &beyond || other.rect.top != beyond.rect.top) << other.text;
    }
    EXPECT_EQ(beyondRows, 2);

    ExpectQueuesAtTheBestPrices(board);

    // A security dragged from one board shows on another; a drop on the board it came from changes nothing.
    CVQWnd_MiniMap& second = strip->Board(1);
    const DragData drag{.kind = kDragStock, .source = board.GetSafeHwnd(), .payload = GetCodeInfo("600000", "SH")};
    ASSERT_EQ(second.OnDragDropOver(drag, {60, 100}), DropEffect::Accept);
    second.OnDragDrop(drag, {60, 100});
    EXPECT_EQ(second.Security().code.view(), "600000");
    board.SetSecurity("000001", "SZ");
    EXPECT_EQ(board.OnDragDropOver(drag, {60, 100}), DropEffect::None);
    board.OnDragDrop(drag, {60, 100});
    EXPECT_EQ(board.Security().code.view(), "000001");

    // The menu's book modes are kept, and "转到K线图" opens the K-line screen on the board's security.
    ChooseMenu("传统5档模式");
    RightClick(second, {100, 300});
    EXPECT_EQ(second.BookModeCommand(), kFiveTraditional);
    EXPECT_EQ(second.Depth(), 5);
    ChooseMenu("转到K线图");
    RightClick(second, {100, 300});
    ASSERT_TRUE(WaitUntil([&] { return view->GetMainMode() == charts::ViewMode::KLine; }));
    CVQWnd* beside = view->GetVQWnd(charts::ViewWnd::Board);
    ASSERT_TRUE(beside);
    EXPECT_TRUE(WaitUntil([&] { return Shows(*beside, "600000"); })) << "the board beside the chart";
}

TEST_F(WatchViewTest, AnEmptyBoardsHintStaysWholeWhereTheStripEnds)
{
    Open();
    // The strip ends inside a board at each of these widths, as where a list is docked beside it.
    for (const int width : {1000, 1060, 1200, 700}) {
        strip->MoveWindow({0, 0, width, 600});
        Pump();
        int hints = 0;
        for (int index = 0; index < CVQWnd_MutiPand::kBoardCount; ++index) {
            const CVQWnd_MiniMap& board = strip->Board(index);
            const int left = board.GetRectInParent().left;
            if (left >= width)
                break;
            for (const test::ShownText& shown : Texts(board)) {
                if (shown.text.find("键入代码") == std::string::npos)
                    continue;
                ++hints;
                EXPECT_LE(left + shown.rect.right, width) << "board " << index << " in " << width;
            }
        }
        EXPECT_GE(hints, width / CVQWnd_MutiPand::kBoardWidth) << width;
    }
}

TEST_F(WatchViewTest, TheBoardsKeepTheirSecuritiesAndModes)
{
    Open();
    strip->Board(3).SetSecurity("600000", "SH");
    strip->Board(3).SetBookMode(kFiveTraditional);
    strip->Board(15).SetSecurity("000001", "SZ");
    terminal.Restart();
    Open();
    EXPECT_EQ(strip->Board(3).Security().code.view(), "600000");
    EXPECT_EQ(strip->Board(3).BookModeCommand(), kFiveTraditional);
    EXPECT_EQ(strip->Board(15).Security().market.view(), "SZ");
    EXPECT_TRUE(strip->Board(0).Security().code.empty());
    // A restored board asks for its security's data as a new one does.
    ExpectQueuesAtTheBestPrices(strip->Board(3));
}

TEST_F(WatchViewTest, ACodeTypedIntoTheBoardIsWatchedAndATextThatNamesNoneSaysSoAndKeepsTheSecurity)
{
    Open();
    CVQWnd_MiniMap& board = strip->Board(0);
    board.SetSecurity("600000", "SH");
    StepTimers(600);
    const CPoint box{board.GetClientRect().right - 27, 11};
    const auto enter = [&](std::string_view typed) {
        MoveMouse(board, {100, 10});
        Click(board, box);
        Press('A', Modifier::Ctrl);
        Press(VK_DELETE);
        Type(typed);
        Press(VK_RETURN);
        StepTimers(600);
    };
    struct Case {
        std::string_view typed, watched, answer;
    };
    // Letters that name nothing, and a Hong Kong code, which this market does not list.
    for (const Case& entry :
         {Case{"abcdefg", "600000", "无此代码"}, Case{"00700", "600000", "无此代码"}, Case{"", "600000", "600000"},
          Case{"000001", "000001", "000001"}, Case{"IF2701", "IF2701", "IF2701"}}) {
        enter(entry.typed);
        EXPECT_EQ(board.Security().code.view(), entry.watched) << entry.typed;
        EXPECT_TRUE(Shows(board, entry.answer)) << entry.typed;
    }
    // The answer stands until the box is put away; the box keeps the text to be mended.
    enter("abcdefg");
    ASSERT_TRUE(Shows(board, "abcdefg"));
    Press(VK_ESCAPE);
    StepTimers(600);
    EXPECT_FALSE(Shows(board, "无此代码"));
    EXPECT_FALSE(Shows(board, "abcdefg")) << "the box is put away";
    EXPECT_TRUE(Shows(board, "IF2701"));
}

}  // namespace
}  // namespace tt::quotes::watchboard
