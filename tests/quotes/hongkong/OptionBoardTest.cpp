// The options board: its price texts, its class rows and its change highlights.

#include "quotes/hongkong/panels/OptionBoard.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hongkong/Windows.h"
#include "quotes/hub/api/HongKongTables.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::quotes::hongkong {
namespace {

// Checks the options board from its text helpers up to a docked window on live data. The helper
// tests call the formatting and class functions directly, with packets from the builder below
// where a series is needed. The board tests create a window, load packets through ShowTable, pump
// messages and then look for texts and highlight pixels on screen. The last test lets a running
// terminal fill a class list and a board docked together, where the list chooses the board's
// class.
VQHQHKOptions_Packet Option(std::string_view series, int decimals, std::int32_t strike, HKOptionSide call,
                            HKOptionSide put = {})
{
    VQHQHKOptions_Packet option;
    // At most five bytes are taken: the underlying's letters, then year and month as plain
    // numbers, so \x18\x06 reads as 24年06月.
    std::ranges::copy(series.substr(0, 5), option.series.begin());
    option.series[5] = static_cast<char>(decimals);
    option.strike = strike;
    // bit_cast compiles only while a side is trivially copyable and exactly 32 bytes long, so a
    // change of its size stops the build here.
    option.sides[VQHQHKOptions_Packet::Call] = std::bit_cast<std::array<char, 32>>(call);
    option.sides[VQHQHKOptions_Packet::Put] = std::bit_cast<std::array<char, 32>>(put);
    return option;
}

TEST(OptionPrices, AreScaledByTheFeedsDecimals)
{
    // Prices are right-aligned to six characters, longer ones stay whole and zero becomes a padded
    // dash. The cases with 10 decimals or more expect a bare dash.
    const struct {
        std::int32_t value;
        int decimals;
        std::string_view text;
    } cases[] = {
        {12345, 2, "123.45"}, {5, 0, "     5"},         {7, 1, "   0.7"},  {1234, 3, " 1.234"},
        {12345, 4, "1.2345"}, {1000001, 6, "1.000001"}, {0, 2, "     -"},  {-150, 2, " -1.50"},
        {12345, 10, "-"},     {12345, 32, "-"},         {12345, 255, "-"},
    };
    for (const auto& one : cases)
        EXPECT_EQ(FormatScaledPrice(one.value, one.decimals), one.text) << one.value << " at " << one.decimals;
    EXPECT_EQ(FormatPriceQty(12345, 2, 10), "123.45(  10)");
    // Price and quantity both zero leave a blank cell; a quantity without a price still shows,
    // behind the dash.
    EXPECT_EQ(FormatPriceQty(0, 2, 0), " ");
    EXPECT_EQ(FormatPriceQty(0, 2, 5), "     -(   5)");
}

TEST(OptionClassRows, FitTheirFieldWithWholeCharacters)
{
    const OptionClassKey key = OptionClassKey::Of(Option("HSI\x18\x06", 0, 0, {}));
    EXPECT_EQ(OptionClassText(key, "恒生指数"), "HSI 恒生指数期权(24年06月)");
    EXPECT_EQ(OptionClassText(key, ""), "HSI 期权(24年06月)");
    // With a name of 17 bytes the year's "年" would straddle the 29th byte: it is left out whole.
    const std::string cut = OptionClassText(key, "A恒生指数恒生指数");
    // At two bytes a Chinese character, 4 for "HSI ", 17 for the name, 4 for 期权, 1 for the bracket
    // and 2 for 24 make 28, so 年 would need bytes 29 and 30.
    EXPECT_EQ(cut, "HSI A恒生指数恒生指数期权(24");
    EXPECT_LE(OptionClassText(key, "恒生指数恒生指数恒生").size(), OptionClassRow::kTextBytes);
}

TEST(OptionClassRows, ComeOncePerClassInTableOrder)
{
    // The last row has a blank series and must yield no class. Its length is given because a view
    // of the literal alone would end at the first zero byte.
    const std::vector table{Option("HSI\x18\x06", 0, 20000, {}), Option("HSI\x18\x06", 0, 20200, {}),
                            Option("HSI\x18\x07", 0, 20000, {}), Option("HHI\x18\x06", 0, 7000, {}),
                            Option(std::string_view("\0\0\0\0\0", 5), 0, 0, {})};
    const std::vector classes = ClassesOfOptionTable(table);
    ASSERT_EQ(classes.size(), 3u);
    EXPECT_EQ(classes[0].month(), 6);
    EXPECT_EQ(classes[1].month(), 7);
    EXPECT_EQ(classes[2].underlying(), "HHI");
    const std::vector rows = BuildOptionClassRows(classes);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].group, rows[1].group) << "two months of one underlying share a background";
    EXPECT_NE(rows[1].group, rows[2].group);
}

class OptionBoardTest : public test::UiTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(board.Create("期权", &Host(), 0, {0, 0, 900, 400}));
        board.ShowWindow();
        board.SetOptionClass(hsi, "HSI 恒生指数期权(24年06月)");
    }

    const OptionClassKey hsi = OptionClassKey::Of(Option("HSI\x18\x06", 0, 0, {}));
    CVQWndHKOptions board;
};

TEST_F(OptionBoardTest, ShowsTheClassAndHighlightsOnlyWhatChanged)
{
    const HKOptionSide call{.volume = 120,
                            .last = 35000,
                            .lastQuantity = 5,
                            .ask = 35500,
                            .bid = 34800,
                            .askQuantity = 10,
                            .bidQuantity = 20};
    // With two decimals 2000000 reads as 20000.00 and 34800 as 348.00. The middle row belongs to
    // the next month.
    std::vector table{Option("HSI\x18\x06", 2, 2000000, call), Option("HSI\x18\x07", 2, 2000000, call),
                      Option("HSI\x18\x06", 2, 2020000, call)};
    // There is no earlier table to compare with, so this load only sets the baseline for the
    // highlights.
    board.ShowTable(table);
    Pump();
    EXPECT_EQ(board.Rows().size(), 2u) << "the other month is not shown";
    EXPECT_TRUE(Shows(board, "20000.00"));
    EXPECT_TRUE(Shows(board, "348.00(  20)"));
    EXPECT_TRUE(Shows(board, "HSI 恒生指数期权(24年06月)"));
    const COLORREF lastChanged = board.m_changeColors[2];
    EXPECT_EQ(CountPixels(board, lastChanged), 0) << "nothing starts highlighted";

    HKOptionSide moved = call;
    moved.last = 36000;
    table[0].sides[VQHQHKOptions_Packet::Call] = std::bit_cast<std::array<char, 32>>(moved);
    board.ShowTable(table);
    Pump();
    const auto cell = FindText(board, "360.00(   5)");
    ASSERT_TRUE(cell);
    EXPECT_GT(CountPixels(board, lastChanged), 0);
    EXPECT_EQ(CountPixels(board, board.m_changeColors[4]), 0) << "the bid did not change";
    // The same data again: nothing differs from the previous load, so the highlight goes.
    board.ShowTable(table);
    Pump();
    EXPECT_EQ(CountPixels(board, lastChanged), 0) << "the highlight lasts until the next reload";

    const auto exported = board.ExportRows({});
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->text.substr(0, exported->text.find("\r\n")),
              "成交量\t现价(量)\t买价(量)\t卖价(量)\t行使价\t买价(量)\t卖价(量)\t现价(量)\t成交量\t");
    // The leading line break ties the match to the start of a row. The text stops after the
    // strike, so the put side is not compared.
    EXPECT_NE(exported->text.find("\r\n120\t360.00(   5)\t348.00(  20)\t355.00(  10)\t20000.00\t"), std::string::npos);

    // Another class, chosen in the main view's selector, starts without highlights.
    EXPECT_FALSE(board.TakeSelection({.selector = Selector::Stock, .text = "00700"}));
    ASSERT_TRUE(board.TakeSelection(
        {.selector = Selector::Option, .text = "HSI 期权(24年07月)", .series = OptionSeries{"HSI", 24, 7}}));
    // table[1] is the July row. The class has changed before a new table is shown, and that row
    // alone matches it afterwards.
    EXPECT_EQ(board.OptionClass(), OptionClassKey::Of(table[1]));
    board.ShowTable(table);
    board.RedrawWindow();
    Pump();
    EXPECT_EQ(board.Rows().size(), 1u);
    EXPECT_EQ(CountPixels(board, lastChanged), 0);
}

TEST_F(OptionBoardTest, ANarrowBoardShowsItsClassWholeBetweenTheCallsAndThePuts)
{
    // As narrow as the desk's options view leaves it beside the class list on a screen of 1280 x 720.
    for (const int width : {900, 400}) {
        board.MoveWindow({0, 0, width, 400});
        Pump();
        // The texts are looked up anew at each width, since their places depend on it.
        const auto title = FindText(board, "HSI 恒生指数期权(24年06月)");
        const auto calls = FindText(board, "认购");
        const auto puts = FindText(board, "认沽");
        ASSERT_TRUE(title && calls && puts) << width;
        EXPECT_LT(title->rect.right, board.GetClientRect().right - 20) << width;
        EXPECT_LT(calls->rect.right, title->rect.left) << width;
        EXPECT_LT(title->rect.right, puts->rect.left) << width;
        EXPECT_LE(puts->rect.right, board.GetClientRect().right) << width;
    }
}

constexpr int kHostViewId = 7314;

/// A view with the class list beside the board, as the desk's options view has them.
struct OptionsHost : CVQView {
    int OnCreate() override
    {
        // The board is created first because the list is docked against it. SetBoard comes last
        // and links the two, so that the list's cursor can choose the board's class.
        board->CreateDocked("期权", *this, HKWnd::Options);
        classes->CreateDocked("期权类别", *this, 2);
        // A share far too narrow for the class names, as in a small options window.
        DockVQWnd(*classes, board.get(), DockSide::Left, 0.05F);
        classes->SetBoard(board.get());
        return 0;
    }
    // Declared before the list and so destroyed after it: the list was handed a raw pointer to
    // this board.
    OwnedWnd<CVQWndHKOptions> board = MakeWnd<CVQWndHKOptions>();
    OwnedWnd<CVQWndHKOptionsIndex> classes = MakeWnd<CVQWndHKOptionsIndex>();
};

// Kept apart from OptionBoardTest, whose SetUp would create a second, standalone board.
class LiveOptionsTest : public test::UiTest {};

TEST_F(LiveOptionsTest, TheClassListChoosesTheHangSengBoard)
{
    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub", "AnalysisCharts"}}};
    LoadDockView({kHostViewId, "期权", RuntimeClassOf<OptionsHost>(), DockPlace::Tab});
    auto* host = dynamic_cast<OptionsHost*>(ActiveVQView(kHostViewId));
    ASSERT_TRUE(host);
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Each try refreshes the list by hand, as the classes arrive at a moment the test
            // cannot know.
            host->classes->RefreshClasses();
            return host->classes->GetLineCount() > 0;
        },
        20000))
        << "the classes arrive";
    // The test selects nothing itself, so the list must have put its cursor on a row.
    const OptionClassRow* row = host->classes->GetSelectedData<OptionClassRow>();
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->text.view().starts_with("HSI")) << ToUtf8(row->text.view());
    EXPECT_LE(row->text.view().size(), OptionClassRow::kTextBytes);
    // The docked share was too narrow; the list takes the width of its columns all the same.
    const int columns = host->classes->GetListItemOrderWidth() + host->classes->GetHeads()[0].width;
    EXPECT_GE(host->classes->GetListRect().Width(), columns);
    EXPECT_EQ(host->board->OptionClass(), row->key) << "the list's cursor chose the board's class";
    ASSERT_TRUE(WaitUntil(
        [&] {
            host->board->TimerReflash();
            return !host->board->Rows().empty();
        },
        20000))
        << "the board of the class fills";
    EXPECT_TRUE(Shows(*host->board, "认购"));
    EXPECT_TRUE(Shows(*host->board, "认沽"));
    // Live strikes are not known beforehand, so the expected text is built from one of the board's
    // own rows. The wait above guarantees a row, and with just one the index is 0.
    const VQHQHKOptions_Packet& middle = host->board->Rows()[host->board->Rows().size() / 2];
    EXPECT_TRUE(Shows(*host->board, FormatScaledPrice(middle.strike, middle.decimals())));
}

}  // namespace
}  // namespace tt::quotes::hongkong
