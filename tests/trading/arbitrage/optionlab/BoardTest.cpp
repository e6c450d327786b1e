#include "trading/arbitrage/optionlab/BoardParts.h"
#include "trading/arbitrage/optionlab/Chain.h"
#include "trading/arbitrage/optionlab/PanelChart.h"
#include "trading/arbitrage/optionlab/TopList.h"
#include "trading/arbitrage/optionlab/api/TShapePriceReport.h"

#include "base/Format.h"
#include "charts/analysis/api/FieldCatalogue.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"
#include "trading/arbitrage/optionlab/api/Pricing.h"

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
                                   [](const TPriceCombRow& row) { return row.call.figures.last > 0; });
    }));
    // The title quotes the ETF to its own three decimals.
    EXPECT_TRUE(WaitUntil([&] {
        board.Title().Invalidate();
        Pump();
        const auto etf = quotes::GetQuoteByCode("510050", "SH");
        return etf && Shows(board.Title(), Format("%.3f", (*etf)[Field::Last]));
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
    ASSERT_EQ(title.Underlyings().size(), 3u);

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
    EXPECT_TRUE(WaitUntil([&] { return title.Underlying()->code == "510180"; }));
}

// The market rolls from its close into the next day, as many contracts listed as before: the series that expired
// leaves the title, the new one comes, without a restart. The day rolls a minute after the 16:15 close, some 15
// seconds after the start: time enough for the board to come up in a slow build.
class BoardOverADay : public test::UiTest {
protected:
    test::LiveTerminal terminal{
        *this, {.plugins = {"QuoteHub"}, .marketOptions = "--stocks 200 --level 1 --start 20270104161330 --speed 10"}};
};

TEST_F(BoardOverADay, TheTitleFollowsTheListAfterTheDaysRoll)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("510050", "SH").has_value(); }));
    LoadDockView({kViewId, "T型报价", RuntimeClassOf<BoardView>(), DockPlace::Tab});
    CVQWnd_TShapePriceReport& board = *static_cast<BoardView*>(ActiveVQView(kViewId))->board;
    ASSERT_TRUE(WaitUntil([&] { return !board.List().RowsShown().empty(); }, 20000));
    const CVQWnd_TOPTitle& title = board.Title();
    const auto lists = [&](int expiry) {
        return std::ranges::find(title.Expiries(), expiry) != title.Expiries().end();
    };
    const std::size_t expiries = title.Expiries().size();
    ASSERT_TRUE(lists(20270104));
    EXPECT_TRUE(WaitUntil([&] { return lists(20270105); }, 40000));
    EXPECT_FALSE(lists(20270104));
    EXPECT_EQ(title.Expiries().size(), expiries);
}

/// The settings of the first line of this kind in a pane of the chart, as the chart keeps them.
const chartkernel::analysis_Paramete* LineSettings(OptionIntradayChart& chart, int kind, int pane)
{
    const chartkernel::ChartLineQuery query{.line = {.kind = kind}, .pane = pane};
    return chart.SetVQData("GetChartLineParam", &query).As<const chartkernel::analysis_Paramete*>();
}

TEST_F(Board, PanelChartTakesThePanelsFieldColoursAndPens)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("510050", "SH").has_value(); }));
    LoadDockView({kViewId, "T型报价", RuntimeClassOf<BoardView>(), DockPlace::Tab});
    CVQWnd_TShapePriceReport& board = *static_cast<BoardView*>(ActiveVQView(kViewId))->board;
    ASSERT_TRUE(WaitUntil([&] { return !board.List().RowsShown().empty(); }, 20000));
    board.MoveWindow({0, 0, 1400, 600});
    OptionIntradayChart& chart = board.Panel().Chart();

    // One entry per catalogue field, in its order, each with the panel's colours.
    const auto fields = charts::GetPriceFieldTable();
    const charts::FieldColors& colors = chart.FieldColorTable();
    ASSERT_EQ(colors.groups.size(), std::min<std::size_t>(fields.size(), 512));
    for (std::size_t n = 0; n < colors.groups.size(); ++n) {
        const charts::VQPRICE_FIELDCOLOR& entry = colors.groups[n];
        ASSERT_EQ(entry.nFieldID, fields[n].id);
        EXPECT_EQ(entry.crFore[1], 0x008000u);
        EXPECT_EQ(entry.crFore[2], 0xFF0000u);
        EXPECT_EQ(entry.crFore[3], 0xFF00FFu);
        EXPECT_EQ(entry.crBack1, (std::array<COLORREF, 4>{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x00FFFF}));
        EXPECT_EQ(entry.crBack2[0], 0xFFE6E6u);
        EXPECT_EQ(entry.bAutoBack, (std::array<std::uint8_t, 4>{1, 1, 1, 1}));
        if (n >= 2 && fields[n].id > Field::Name) {
            EXPECT_EQ(entry.crFore[0], fields[n].style == charts::FieldStyle::Fixed ? 0xFF0000u : 0x0000FFu)
                << fields[n].id;
        }
    }
    EXPECT_EQ(colors.Of(Field::Time).crFore[0], 0xFF0000u);
    EXPECT_EQ(colors.Of(Field::RowNumber).crFore[0], 0x008000u);
    EXPECT_EQ(colors.Of(Field::Code).crFore[0], 0xFF0000u);
    EXPECT_EQ(colors.Of(Field::Name).crFore[0], 0x202020u);
    EXPECT_EQ(colors.Of(Field::Last).crFore[0], 0x0000FFu);

    const std::string option = board.List().RowsShown()[board.List().RowsShown().size() / 2].call.code.str();
    board.Panel().SetOptionCode(option, "SH");
    Pump();

    // The minute map has its yellow average line and a grey price line, the volume pane brown bars.
    using formula::IndicatorKey;
    namespace minute_pen = chartkernel::minute_pen;
    const chartkernel::analysis_Paramete* minutes = LineSettings(chart, IndicatorKey::MinuteMap, 0);
    ASSERT_NE(minutes, nullptr);
    EXPECT_EQ(minutes->m_nLineStyle[minute_pen::Average], 1);
    EXPECT_EQ(minutes->m_crLine[minute_pen::Average], 0x00FFFFu);
    EXPECT_EQ(minutes->m_nLineStyle[minute_pen::SingleColor], 1);
    EXPECT_EQ(minutes->m_crLine[minute_pen::SingleColor], 0xACACACu);
    const chartkernel::analysis_Paramete* volume = LineSettings(chart, IndicatorKey::Volume, 1);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->m_nLineStyle[0], static_cast<std::uint8_t>(formula::DrawStyle::Bar));
    EXPECT_EQ(volume->m_crLine[0], 0x0054A8u);
    EXPECT_EQ(chart.ShownCode(), option);

    // A newly chosen option marks no price; the timer tracks the latest against the one before.
    EXPECT_EQ(board.Panel().LatestPrices().last, board.Panel().PreviousPrices().last);
    EXPECT_EQ(board.Panel().LatestPrices().ask, board.Panel().PreviousPrices().ask);
    EXPECT_EQ(CountPixels(board.Panel(), 0xC80000), 0);
    const auto quote = quotes::GetQuoteByCode(option, "SH");
    ASSERT_TRUE(quote.has_value());
    EXPECT_EQ(board.Panel().LatestPrices().last, FiguresOf(*quote).last);

    // Wide, the figures stand right of the chart: the title at the top, the rows from y 34.
    board.SetShowMode(SHOW_PANEL_ONLY);
    const CRect client = board.Panel().GetClientRect();
    EXPECT_EQ(board.Panel().Places().title, CRect(client.right - 350, 4, client.right, 20));
    EXPECT_EQ(board.Panel().Places().rows[2][7], CRect(client.right - 350 + 284, 74, client.right - 350 + 342, 90));
    EXPECT_EQ(chart.GetClientRect().Width(), client.Width() - 360);

    // A code that the quotes do not know, or none, shows the first underlying.
    for (const std::string_view unknown : {"NOSUCH", ""}) {
        chart.SetCode(unknown, "SH");
        EXPECT_EQ(chart.ShownCode(), "510050") << unknown;
    }
}

TEST_F(Board, TitleWorksTheVolatilityOutOncePerUnderlyingAndBars)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("510050", "SH").has_value(); }));
    LoadDockView({kViewId, "T型报价", RuntimeClassOf<BoardView>(), DockPlace::Tab});
    CVQWnd_TShapePriceReport& board = *static_cast<BoardView*>(ActiveVQView(kViewId))->board;
    ASSERT_TRUE(WaitUntil([&] { return !board.List().RowsShown().empty(); }, 20000));
    const CVQWnd_TOPTitle& title = board.Title();
    ASSERT_EQ(title.Underlying()->code, "510050");
    ASSERT_GE(title.VolatilityComputations(), 1);
    EXPECT_EQ(title.Volatility(), HistoricalVolatility("510050", "SH").value_or(0));

    // Paints and timer ticks over the same bars leave it be. The practice market trades on: a new price of the day
    // is a new newest bar, worked out again, and the title may see one between two looks at the bars; but a title that
    // worked it out on every paint or tick would do so in every round.
    const auto newestBar = [] {
        const std::vector<analysisdata> bars = quotes::ReadAdjustedDayBars("510050", "SH", 1);
        return bars.empty() ? std::pair{-1, 0.0} : std::pair{bars.back().date, bars.back().close};
    };
    for (int round = 0;; ++round) {
        ASSERT_LT(round, 8) << "the volatility was worked out again in every round";
        const int before = title.VolatilityComputations();
        const auto bar = newestBar();
        for (int n = 0; n < 5; ++n) {
            board.Title().Invalidate();
            Pump();
        }
        StepTimers(4500);
        if (newestBar() == bar && title.VolatilityComputations() == before)
            break;
    }
    EXPECT_TRUE(Shows(board.Title(), Format("%.2f", title.Volatility())));
    const int computations = title.VolatilityComputations();

    // Another underlying is worked out once.
    Click(board.Title(), {20, 14});
    Press(VK_NEXT, Modifier::Ctrl);
    ASSERT_EQ(title.Underlying()->code, "510180");
    EXPECT_EQ(title.VolatilityComputations(), computations + 1);
    EXPECT_EQ(title.Volatility(), HistoricalVolatility("510180", "SH").value_or(0));
    board.Title().Invalidate();
    Pump();
    EXPECT_EQ(title.VolatilityComputations(), computations + 1);
}

}  // namespace
}  // namespace tt::optionlab
