#include "trading/arbitrage/optionlab/BoardParts.h"
#include "trading/arbitrage/optionlab/PanelChart.h"
#include "trading/arbitrage/optionlab/TopList.h"
#include "trading/arbitrage/optionlab/api/TShapePriceReport.h"

#include "base/Format.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::optionlab {
namespace {

constexpr int kViewId = 7300;
constexpr UINT kPickedMessage = 2229;

/// A host like the option ticket: it keeps the codes that the board reports.
struct BoardView : CVQView {
    int OnCreate() override
    {
        board->CreateDocked("T型报价", *this, 1);
        board->SetNotifyMessage(GetSafeHwnd(), kPickedMessage);
        return 0;
    }
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kPickedMessage)
            picked.push_back(reinterpret_cast<const char*>(wParam));
        return CVQView::OnMessage(message, wParam, lParam);
    }
    OwnedWnd<CVQWnd_TShapePriceReport> board = MakeWnd<CVQWnd_TShapePriceReport>();
    std::vector<std::string> picked;
};

class Board : public test::UiTest {
protected:
    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}, .marketOptions = "--stocks 200 --level 1"}};
};

TEST_F(Board, ListsTheStrikesOfTheUnderlyingAndReportsThePick)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("510050", "SH").has_value(); }));
    LoadDockView({kViewId, "T型报价", RuntimeClassOf<BoardView>(), DockPlace::Tab});
    auto* view = static_cast<BoardView*>(ActiveVQView(kViewId));
    CVQWnd_TShapePriceReport& board = *view->board;
    ASSERT_TRUE(WaitUntil([&] { return !board.List().RowsShown().empty(); }, 20000));
    EXPECT_EQ(board.Title().Underlying()->code, "510050");
    const auto& rows = board.List().RowsShown();
    EXPECT_TRUE(std::ranges::is_sorted(rows, {}, &TPriceCombRow::strike));
    EXPECT_FALSE(rows.front().call.Empty());
    // The subscribed quotes arrive and the list's refresh takes them up.
    EXPECT_TRUE(WaitUntil([&] {
        return std::ranges::any_of(board.List().RowsShown(),
                                   [](const TPriceCombRow& row) { return row.call.last > 0; });
    }));
    EXPECT_NE(board.List().GetHeads()[0].title.find("认购("), std::string::npos);

    // Choosing a put moves the cursor to its row and reports it with its own code.
    const std::string put = rows[rows.size() / 2].put.code.str();
    ASSERT_EQ(board.SetSelectOptionCode(put, "SH"), 0);
    EXPECT_FALSE(board.List().CallSideActive());
    board.ChangeOneOP();
    ASSERT_TRUE(WaitUntil([&] { return !view->picked.empty(); }));
    EXPECT_EQ(view->picked.back(), put);
    // The panel prices the put against the underlying, not against itself, and charts the put.
    EXPECT_EQ(board.Panel().UnderlyingCode(), "510050");
    EXPECT_EQ(board.Panel().Chart().ShownCode(), put);
    // The selectors are the title's own controls; wider than 1140 pixels the panel stands right of the list.
    EXPECT_TRUE(Shows(board.Title(), "50ETF"));
    EXPECT_TRUE(Shows(board.Title(), Format("%d", board.Title().Expiry())));
    board.MoveWindow({0, 0, 1400, 600});
    EXPECT_TRUE(board.Panel().IsWindowVisible());
    EXPECT_EQ(board.Panel().GetWindowRect().left - board.GetWindowRect().left, 802 + 78 + 2);
    board.MoveWindow({0, 0, 1140, 600});
    EXPECT_FALSE(board.Panel().IsWindowVisible());
    EXPECT_EQ(board.SetSelectOptionCode("99999999", "SH"), -1);

    // Page Down steps to the next expiry; with Ctrl to the other underlying.
    const int expiry = board.Title().Expiry();
    board.ChangeOptionSubjectMonthViaKeyBoard(VK_NEXT);
    EXPECT_GT(board.Title().Expiry(), expiry);
}

}  // namespace
}  // namespace tt::optionlab
