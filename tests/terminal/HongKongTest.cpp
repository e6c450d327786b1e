// The Hong Kong desk in the terminal: the frame's modes by keys and buttons, a broker seat followed, the ticks
// exported.

#include "base/Files.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/HongKongTables.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"
#include "support/terminal/TitledWindow.h"

namespace tt {
namespace {

constexpr int kDeskFrame = 1060;

/// The time of a trade in the tick list: "9:30:05" or "10:01:00" where a minute begins, ":05" or ".." after it.
bool IsTickTime(const test::ShownText& shown)
{
    const std::string_view text = shown.text;
    if (text == "..")
        return true;
    const bool digitsAndColons = !text.empty() && std::ranges::all_of(text, [](char c) {
        return c == ':' || std::isdigit(static_cast<unsigned char>(c));
    });
    return digitsAndColons && text.size() >= 3 && text[text.size() - 3] == ':' &&
           (text.size() == 3 || text.size() >= 7);
}

class HongKong : public test::UiTest {
protected:
    [[nodiscard]] bool Sees(std::string_view text)
    {
        return WaitUntil([&] { return Shows(*frame, text); });
    }
    [[nodiscard]] bool Loses(std::string_view text)
    {
        return WaitUntil([&] { return !Shows(*frame, text); });
    }
    /// The K-line chart names its first pane in full-width letters in some interface languages.
    [[nodiscard]] bool SeesChart()
    {
        return WaitUntil([&] { return Shows(*frame, "K线图") || Shows(*frame, "Ｋ线图"); });
    }
    int Count(std::string_view text)
    {
        const auto texts = Texts(*frame);
        return static_cast<int>(
            std::ranges::count_if(texts, [&](const test::ShownText& shown) { return Trim(shown.text) == text; }));
    }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub", "AnalysisCharts", "HongKongDesk"}}};
    CVQView* frame = nullptr;
};

TEST_F(HongKong, TheDeskStepsThroughItsModesFollowsASeatAndExportsTheTicks)
{
    frame = ActiveVQView(kDeskFrame);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(Sees("恒生指数"));
    ASSERT_TRUE(Sees("经纪跟踪"));

    // Enter goes from the ticks to the chart, Esc back.
    ClickText(*frame, "成交记录");
    ASSERT_TRUE(Sees("大单成交"));
    Press(VK_RETURN);
    ASSERT_TRUE(SeesChart());
    ASSERT_TRUE(Loses("大单成交"));
    Press(VK_ESCAPE);
    ASSERT_TRUE(Sees("大单成交"));
    Press(VK_F6);
    ASSERT_TRUE(SeesChart());
    Press(VK_F4);
    ASSERT_TRUE(Sees("大单成交"));

    // A seat picked in the broker table is tracked: its broker's seats are listed beside the table.
    ClickText(*frame, "经纪跟踪");
    ASSERT_TRUE(Sees("买入跟踪"));
    ASSERT_TRUE(WaitUntil([] { return !quotes::GetHKBrokerTable().empty(); }));
    const std::string seat(quotes::GetHKBrokerTable().front().code.view());
    ASSERT_TRUE(Sees(seat));
    ClickText(*frame, seat);
    EXPECT_TRUE(WaitUntil([&] { return Count(seat) >= 2; }));

    // The tick list goes to a comma-separated file: a heading and a line for each trade, once two have come.
    ClickText(*frame, "成交记录");
    ASSERT_TRUE(Sees("大单成交"));
    const auto tickTimes = [&] { return std::ranges::count_if(Texts(*frame), IsTickTime); };
    ASSERT_TRUE(WaitUntil([&] { return tickTimes() >= 2; }, 30000)) << tickTimes() << " trades shown";
    AnswerModal([&](CWnd&) {
        Type("ticks");
        Press(VK_RETURN);
    });
    ClickText(*frame, "输出");
    const Path file = DataPath(GetUserDocumentPath()) / "ticks.csv";
    ASSERT_TRUE(WaitUntil([&] { return FileExists(file); }));
    const auto bytes = ReadFile(file);
    ASSERT_TRUE(bytes);
    const auto lines = Split(TextOf(*bytes), "\r\n");
    ASSERT_GT(lines.size(), 2u);
    EXPECT_NE(lines[0].find(','), std::string_view::npos);
    EXPECT_EQ(lines[0].find('\t'), std::string_view::npos);
}

TEST_F(HongKong, TheMultiBoardShowsNineSecuritiesKeepsATypedCodeAndOpensTheTicks)
{
    frame = ActiveVQView(kDeskFrame);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(Sees("恒生指数"));
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("00002", "HK").has_value(); }));
    const std::string second(quotes::GetQuoteByCode("00002", "HK")->name.view());
    ClickText(*frame, "多盈穗市");
    ASSERT_TRUE(Sees("第一组"));
    EXPECT_TRUE(WaitUntil([&] { return Count("买入经纪") == 4; })) << "two by two";
    ChooseMenu("九个股票");
    ClickText(*frame, "版面");
    EXPECT_TRUE(WaitUntil([&] { return Count("买入经纪") == 9; })) << "three by three";

    // The last cell takes a code typed into its box.
    const auto boxes = [&] {
        std::vector<test::ShownText> codes;
        for (const test::ShownText& shown : Texts(*frame))
            if (shown.text == "00001")
                codes.push_back(shown);
        return codes;
    };
    ASSERT_TRUE(WaitUntil([&] { return boxes().size() >= 9; }));
    const test::ShownText last = std::ranges::max(
        boxes(), {}, [](const test::ShownText& shown) { return std::pair(shown.rect.top, shown.rect.left); });
    Click(*frame, last.rect.CenterPoint());
    Press('A', Modifier::Ctrl);
    Type("00002");
    Press(VK_RETURN);
    ASSERT_TRUE(Sees(second));

    // It is still there after the document was saved and opened again.
    terminal.Restart();
    frame = ActiveVQView(kDeskFrame);
    ASSERT_TRUE(frame);
    ClickText(*frame, "多盈穗市");
    ASSERT_TRUE(Sees("第一组"));
    EXPECT_TRUE(WaitUntil([&] { return Count("买入经纪") == 9; })) << "the grid is kept";
    ASSERT_TRUE(Sees(second));

    // A double click on a cell's trades opens the tick list.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto texts = Texts(*frame);
            return std::ranges::any_of(
                texts, [](const test::ShownText& shown) { return shown.text.size() == 5 && shown.text[2] == ':'; });
        },
        30000));
    const auto texts = Texts(*frame);
    const auto time = std::ranges::find_if(
        texts, [](const test::ShownText& shown) { return shown.text.size() == 5 && shown.text[2] == ':'; });
    DoubleClick(*frame, time->rect.CenterPoint());
    EXPECT_TRUE(Sees("大单成交"));
}

TEST_F(HongKong, TheMoneyMarketAndNewYorkPagesListTheirInstrumentsWithPrices)
{
    frame = ActiveVQView(kDeskFrame);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(Sees("恒生指数"));

    // A row is priced when a figure above zero stands on the line of its name.
    const auto priced = [&](std::string_view name) {
        const auto texts = Texts(*frame);
        const auto row =
            std::ranges::find_if(texts, [&](const test::ShownText& shown) { return Trim(shown.text) == name; });
        return row != texts.end() && std::ranges::any_of(texts, [&](const test::ShownText& shown) {
                   const double figure = std::atof(std::string(Trim(shown.text)).c_str());
                   return &shown != &*row && std::abs(shown.rect.top - row->rect.top) <= 2 && figure > 0;
               });
    };
    struct Page {
        std::string_view button, tab, code;
    };
    // The depositary shares' tab is the first of New York's; the shares that trade there alone come second.
    constexpr Page kPages[] = {
        {"外汇", "美元汇率", "USDHKD"},       {"外汇", "交叉汇率", "EURJPY"}, {"外汇", "港元现钞", "USD3M"},
        {"贵金属", "贵金属", "XAUUSD"},       {"利率", "港币利率", "HIBON"},  {"美股", "美国股票", "ADR001"},
        {"美股", "美国预托证券港股", "LANR"},
    };
    for (const Page& page : kPages) {
        std::string name;
        ASSERT_TRUE(WaitUntil([&] {
            const auto quote = quotes::GetQuoteByCode(page.code, "KF");
            name = quote ? std::string(Trim(quote->name.view())) : "";
            return !name.empty();
        })) << page.code
            << " is quoted in the financial market";
        ClickText(*frame, page.button);
        ASSERT_TRUE(Sees(page.tab)) << page.button;
        ClickText(*frame, page.tab);
        EXPECT_TRUE(WaitUntil([&] { return priced(name); }, 30000)) << page.tab << ": " << page.code;
    }
}

/// The desk in a tab beside another.
class HongKongBeside : public test::UiTest {
protected:
    static constexpr int kWatchBoardView = 4650;  // "多股看盘"

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub", "AnalysisCharts", "HongKongDesk", "WatchBoard"}}};
    CVQView* frame = nullptr;
};

TEST_F(HongKongBeside, TheFloatingMonitorIsShownWithTheDeskAlone)
{
    frame = ActiveVQView(kDeskFrame);
    ASSERT_TRUE(frame);
    // It is on at first.
    CWnd* floating = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        floating = test::FindTitled(*GetVQMainFrame(), "Float Stock Monitor");
        return floating && floating->IsWindowVisible();
    }));

    ASSERT_TRUE(ActiveVQView(kWatchBoardView));
    EXPECT_TRUE(WaitUntil([&] { return !floating->IsWindowVisible(); })) << "it covered the other tab";
    ASSERT_TRUE(ActiveVQView(kDeskFrame));
    EXPECT_TRUE(WaitUntil([&] { return floating->IsWindowVisible(); }));

    // Switched off, it stays off when the desk comes back.
    ClickText(*frame, "浮动");
    ASSERT_TRUE(WaitUntil([&] { return !floating->IsWindowVisible(); }));
    ASSERT_TRUE(ActiveVQView(kWatchBoardView));
    ASSERT_TRUE(ActiveVQView(kDeskFrame));
    Pump();
    EXPECT_FALSE(floating->IsWindowVisible());
}

}  // namespace
}  // namespace tt
