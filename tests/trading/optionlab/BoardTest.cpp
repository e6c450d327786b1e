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
    // The titles read as drawn: each side's name with the days left over the figure's name, none of them cut.
    const std::string days = Format("(%d天)", board.List().GetRemainDays());
    const auto drawn = Texts(board.List());
    const auto count = [&](std::string_view text) { return std::ranges::count(drawn, text, &test::ShownText::text); };
    EXPECT_EQ(count("认购" + days), 7);
    EXPECT_EQ(count("认沽" + days), 7);
    EXPECT_EQ(count("现价"), 2);
    EXPECT_EQ(count("溢价率(%)"), 2);
    EXPECT_EQ(count("行权价"), 1);
    EXPECT_LT(FindText(board.List(), "认购" + days)->rect.left, FindText(board.List(), "行权价")->rect.left);
    EXPECT_GT(FindText(board.List(), "认沽" + days)->rect.left, FindText(board.List(), "行权价")->rect.left);
    EXPECT_TRUE(CutTexts(board.List()).empty());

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
}

TEST_F(Board, PageKeysStepTheExpiryAndWithCtrlTheUnderlying)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("510050", "SH").has_value(); }));
    LoadDockView({kViewId, "T型报价", RuntimeClassOf<BoardView>(), DockPlace::Tab});
    CVQWnd_TShapePriceReport& board = *static_cast<BoardView*>(ActiveVQView(kViewId))->board;
    ASSERT_TRUE(WaitUntil([&] { return !board.List().RowsShown().empty(); }, 20000));
    const CVQWnd_TOPTitle& title = board.Title();
    ASSERT_GT(title.Expiries().size(), 1u);
    ASSERT_EQ(title.Underlyings().size(), 2u);

    // On the title, wherever it is embedded, the keys step the expiry, and the rows follow.
    const int days = board.List().GetRemainDays();
    Click(board.Title(), {20, 14});
    Press(VK_NEXT);
    EXPECT_EQ(title.ExpiryIndex(), 1);
    EXPECT_GT(board.List().GetRemainDays(), days);
    Press(VK_PRIOR);
    EXPECT_EQ(title.ExpiryIndex(), 0);
    // Back from the first expiry goes to the last of the underlying before.
    Press(VK_PRIOR);
    EXPECT_EQ(title.Underlying()->code, "510300");
    EXPECT_EQ(title.ExpiryIndex(), std::ssize(title.Expiries()) - 1);
    Press(VK_NEXT, Modifier::Ctrl);
    EXPECT_EQ(title.Underlying()->code, "510050");
    ASSERT_TRUE(WaitUntil([&] { return !board.List().RowsShown().empty(); }));
    EXPECT_EQ(quotes::GetQuoteByCode(board.List().RowsShown()[0].call.code.view(), "SH")->contract->underlyingCode,
              "510050");

    // In the list they page the list, unless the board shows only the title and the list.
    const int expiry = title.ExpiryIndex();
    Click(board.List(), {20, 60});
    Press(VK_NEXT);
    EXPECT_EQ(title.ExpiryIndex(), expiry);
    board.SetShowMode(SHOW_LIST_ONLY);
    Click(board.List(), {20, 60});
    Press(VK_NEXT);
    EXPECT_TRUE(WaitUntil([&] { return title.ExpiryIndex() == expiry + 1; }));
    Press(VK_NEXT, Modifier::Ctrl);
    EXPECT_TRUE(WaitUntil([&] { return title.Underlying()->code == "510300"; }));
}

}  // namespace
}  // namespace tt::optionlab
