// The profit calculator: its sums, its spin steps and the two dock views against the practice market.

#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/view/calculator/CalcView.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::charts {
namespace {

using Texts = std::array<std::string, CalcResult::Count>;

TEST(ProfitCalculation, BothModesWorkOutTheTradeAsTheBoxShowsIt)
{
    const CalcInput trade{.feePerMille = "3", .volume = "1000", .buyPrice = "10", .sellPrice = "11"};
    const CalcResult profit = Calculate(trade, CalcMode::Profit);
    // 1000 at 10 is 10000.00 plus 3 per mille, 30.00; the sale brings 11000.00 less 33.00. The
    // profit is 10967.00 - 10030.00 = 937.00, and its rate is taken on the amount with the fee:
    // 937 / 10030 = 9.34%.
    EXPECT_EQ(profit.texts, (Texts{"10030.00", "30.00", "10967.00", "33.00", "937.00", "+9.34%"}));
    EXPECT_TRUE(profit.gain);

    const CalcResult even = Calculate(trade, CalcMode::BreakEven);
    // The price that brings back 10030.00 after the selling fee is 10030 / (1000 * 0.997) =
    // 10.06018. The third text is the sale before its fee here, 10060.18, not the net amount as in
    // profit mode, and the sell price of 11 plays no part.
    EXPECT_EQ(even.texts, (Texts{"10030.00", "30.00", "10060.18", "30.18", "10.060", ""}));
}

TEST(ProfitCalculation, MissingOrWrongInputsLeaveResultsOut)
{
    // A missing sell price costs only the four results that need it, while a negative or empty
    // volume or a buy price that is no number empties all six. A trade that comes out even reads
    // +0.00% but does not count as a gain.
    const struct {
        CalcInput input;
        Texts expected;
        bool gain;
    } cases[] = {
        {{"0", "100", "10", "10"}, {"1000.00", "0.00", "1000.00", "0.00", "0.00", "+0.00%"}, false},
        {{"3", "1000", "10", "10.03"}, {"10030.00", "30.00", "9999.91", "30.09", "-30.09", "-0.30%"}, false},
        {{"3", "1000", "10", ""}, {"10030.00", "30.00", "", "", "", ""}, false},
        {{"3", "-50", "10", "11"}, {}, false},
        {{"3", "1000", "abc", "11"}, {}, false},
        {{"3", "", "10", "11"}, {}, false},
    };
    for (const auto& [input, expected, gain] : cases) {
        const CalcResult result = Calculate(input, CalcMode::Profit);
        EXPECT_EQ(result.texts, expected) << input.volume << " " << input.buyPrice << " " << input.sellPrice;
        EXPECT_EQ(result.gain, gain);
    }
}

TEST(ProfitCalculation, LargeTradesComeOutExactToTheFen)
{
    // A rate or a volume held in single precision is out by tens of fen at these sizes.
    const struct {
        // In the second case 16777217 is 2^24 + 1, the first whole number that a float cannot
        // hold: it would become 16777216 and the amount would be 10.00 short.
        CalcInput input;
        Texts expected;
    } cases[] = {
        {{"3", "100000000", "100", "100"},
         {"10030000000.00", "30000000.00", "9970000000.00", "30000000.00", "-60000000.00", "-0.60%"}},
        {{"0", "16777217", "10", "10"}, {"167772170.00", "0.00", "167772170.00", "0.00", "0.00", "+0.00%"}},
        {{"2.5", "12345678", "12.34", "13.57"},
         {"152726530.69", "380864.17", "167112023.33", "418827.13", "14385492.65", "+9.42%"}},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(Calculate(input, CalcMode::Profit).texts, expected) << input.volume;
}

TEST(ProfitCalculation, FeesOfTheWholeAmountHaveNoBreakEvenPrice)
{
    // At 1000 per mille the fee eats the whole sale and the divisor 1 - fee is 0; at 1500 it is
    // negative. The buying side needs no such division, so the invested amount stays.
    for (const std::string_view fee : {"1000", "1500"}) {
        const CalcResult result = Calculate({fee, "1000", "10", ""}, CalcMode::BreakEven);
        EXPECT_FALSE(result.texts[CalcResult::Invested].empty()) << fee;
        EXPECT_EQ(result.texts[CalcResult::ProfitOrPrice], "") << fee;
        EXPECT_EQ(result.texts[CalcResult::Returned], "") << fee;
    }
}

TEST(ProfitCalculation, AHugeNumberIsLeftOutRatherThanOverrunItsText)
{
    const CalcResult result = Calculate(
        {.feePerMille = "3", .volume = "999999999", .buyPrice = "1e290", .sellPrice = "1e290"}, CalcMode::Profit);
    for (const std::string& text : result.texts)
        EXPECT_LE(text.size(), kResultTextSize);
    // Amounts near 1e299 still fit a double but not the text. In the rate the size cancels out:
    // (0.997 - 1.003) / 1.003 = -0.60%.
    EXPECT_EQ(result.texts[CalcResult::Invested], "");
    EXPECT_EQ(result.texts[CalcResult::ReturnRate], "-0.60%");
}

TEST(ProfitCalculation, SpinStepsMoveByALotOrByTheLastDecimal)
{
    // Up from 40 lands on a whole lot, 100 rather than 140, but down simply takes 100 off, with no
    // stop at zero.
    EXPECT_EQ(StepVolume(40, true), 100);
    EXPECT_EQ(StepVolume(300, true), 400);
    EXPECT_EQ(StepVolume(300, false), 200);
    EXPECT_EQ(StepVolume(50, false), -50);

    // The step is one unit of the last decimal in the text, so 9.99 goes to 10.00 but 12 to 13,
    // and the number of decimals stays. An empty text steps to 0.
    const struct {
        std::string_view price;
        bool up;
        std::string_view expected;
    } prices[] = {
        {"0.05", true, "0.06"}, {"1.00", false, "0.99"},  {"10.00", false, "9.99"}, {"9.99", true, "10.00"},
        {"12", true, "13"},     {"0.00", false, "-0.01"}, {"-0.01", true, "0.00"},  {"", true, "0"},
    };
    for (const auto& [price, up, expected] : prices)
        EXPECT_EQ(StepPrice(price, up), expected) << price << (up ? " up" : " down");
}

TEST(ProfitCalculation, ACarriageReturnTextHoldsItsCodeAfterTheSeparator)
{
    EXPECT_EQ(CodeFromTypedText("600000"), "600000");
    // After a leading carriage return the code is what follows the last semicolon; if nothing
    // follows it, there is no code.
    EXPECT_EQ(CodeFromTypedText("\rSH;600000"), "600000");
    EXPECT_EQ(CodeFromTypedText("\r;a;000001"), "000001");
    EXPECT_EQ(CodeFromTypedText("\r;;"), std::nullopt);
    EXPECT_EQ(FormatCalcPrice(10.06, 2), "10.06");
    EXPECT_EQ(FormatCalcPrice(9.9999999, 3), "10.000");
    // Without decimals the fraction is dropped, not rounded as in the case above.
    EXPECT_EQ(FormatCalcPrice(3.5, 0), "3");
}

// Drives the calculator's dock views by keyboard. GoogleTest builds a new fixture for each test,
// so the terminal member is there before the test's body runs and goes after it.
class Calculator : public test::UiTest {
protected:
    CVQCalcView& Open(int id)
    {
        auto* view = dynamic_cast<CVQCalcView*>(ActiveVQView(id));
        EXPECT_TRUE(view);
        Pump();
        return *view;
    }

    // Enters a text through the focus and the keyboard, as a user would, rather than setting it.
    // In an edit box the old content is selected first, so that the typed text replaces it; an
    // empty text types nothing and merely moves the focus.
    void Fill(CVQCalcView& view, int field, std::string_view text)
    {
        CWnd* window = view.FieldWindow(field);
        window->SetFocus();
        Pump();
        if (auto* edit = dynamic_cast<CEdit*>(window))
            edit->SelectAll();
        Type(text);
        Pump();
    }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}, .ownPlugin = GetResourceClasses_DLL}};
};

TEST_F(Calculator, TheProfitViewFillsThePricesFromTheQuoteAndComputes)
{
    ASSERT_TRUE(WaitUntil([] {
        const auto quote = quotes::GetQuoteByCode("600000", "SH");
        return quote && (*quote)[Field::Last] > 0;
    }));
    CVQCalcView& view = Open(kProfitCalculatorViewId);
    EXPECT_EQ(view.Mode(), CalcMode::Profit);
    EXPECT_TRUE(view.FieldWindow(CVQCalcView::SellPrice)->IsWindowVisible());

    Fill(view, CVQCalcView::Code, "600000");
    Press(VK_ESCAPE);  // closes the code's drop-down, if it opened
    Pump();
    view.RefreshQuote();
    EXPECT_FALSE(view.QuoteTexts()[0].empty());
    EXPECT_FALSE(view.FieldWindow(CVQCalcView::BuyPrice)->GetWindowText().empty());
    EXPECT_EQ(view.FieldWindow(CVQCalcView::Fee)->GetWindowText(), "0.00");

    Fill(view, CVQCalcView::Fee, "3");
    Fill(view, CVQCalcView::Volume, "1000");
    Fill(view, CVQCalcView::BuyPrice, "10");
    Fill(view, CVQCalcView::SellPrice, "11");
    EXPECT_EQ(view.Result().texts[CalcResult::ProfitOrPrice], "937.00");
    EXPECT_TRUE(Shows(view, "盈亏额:"));
    EXPECT_TRUE(Shows(view, "+9.34%"));
    EXPECT_EQ(FindText(view, "937.00")->color, 0x5c5cffu);

    // A step has to recalculate just as typing does: 1100 at 10 with 3 per mille is 11033.00.
    view.StepField(CVQCalcView::Volume, true);
    EXPECT_EQ(view.FieldWindow(CVQCalcView::Volume)->GetWindowText(), "1100");
    EXPECT_EQ(view.Result().texts[CalcResult::Invested], "11033.00");
}

TEST_F(Calculator, TheAmountsOfALargeTradeAreShownWhole)
{
    CVQCalcView& view = Open(kProfitCalculatorViewId);
    Fill(view, CVQCalcView::Fee, "3");
    Fill(view, CVQCalcView::Volume, "100000000");
    Fill(view, CVQCalcView::BuyPrice, "100");
    Fill(view, CVQCalcView::SellPrice, "101");
    constexpr int kDigitWidth = 8;  // half the height of the box's 16-pixel font
    for (const std::string_view amount : {"10030000000.00", "30000000.00", "10069700000.00", "30300000.00"}) {
        const auto shown = FindText(view, amount);
        ASSERT_TRUE(shown) << amount;
        // The longest amount has 14 characters and so needs 112 pixels; a narrower rectangle would
        // mean that it is cut.
        EXPECT_GE(shown->rect.Width(), kDigitWidth * std::ssize(amount)) << amount;
    }
}

TEST_F(Calculator, TheInvestmentViewHidesTheSellPriceAndShowsTheBreakEvenPrice)
{
    CVQCalcView& view = Open(kInvestmentCalculatorViewId);
    EXPECT_EQ(view.Mode(), CalcMode::BreakEven);
    EXPECT_FALSE(view.FieldWindow(CVQCalcView::SellPrice)->IsWindowVisible());
    Fill(view, CVQCalcView::Fee, "3");
    Fill(view, CVQCalcView::Volume, "1000");
    Fill(view, CVQCalcView::BuyPrice, "10");
    EXPECT_TRUE(Shows(view, "平衡价:"));
    EXPECT_TRUE(Shows(view, "10.060"));
    EXPECT_FALSE(Shows(view, "利润率:"));
}

TEST_F(Calculator, UpAndDownWalkTheVisibleFieldsAndWrap)
{
    // From the fee, the first Up reaches the code and the second wraps to the last visible field,
    // which is the buy price where the sell price is hidden. Down then wraps back to the code.
    for (const auto& [id, last] : {std::pair{kProfitCalculatorViewId, CVQCalcView::SellPrice},
                                   std::pair{kInvestmentCalculatorViewId, CVQCalcView::BuyPrice}}) {
        CVQCalcView& view = Open(id);
        Fill(view, CVQCalcView::Fee, "");
        Press(VK_UP);
        Pump();
        Press(VK_UP);
        Pump();
        EXPECT_TRUE(view.FieldWindow(last)->HasFocus()) << id;
        Press(VK_DOWN);
        Pump();
        EXPECT_TRUE(view.FieldWindow(CVQCalcView::Code)->HasFocus() ||
                    view.FieldWindow(CVQCalcView::Code)->IsChild(CWnd::GetFocus()))
            << id;
    }
}

TEST_F(Calculator, EachFieldLabelEndsWithItsColonLeftOfItsFieldAndReadsOnTheFrame)
{
    CVQCalcView& view = Open(kProfitCalculatorViewId);
    const auto brightness = [](COLORREF color) {
        return (GetRValue(color) * 299 + GetGValue(color) * 587 + GetBValue(color) * 114) / 1000;
    };
    // These stand in the order of the fields' numbers from 0, since the loop pairs label and field
    // by position.
    constexpr std::string_view labels[] = {"代码:", "费率‰:", "买入量:", "买入价:", "卖出价:"};
    for (int field = 0; const std::string_view label : labels) {
        const auto shown = FindText(view, label);
        ASSERT_TRUE(shown) << field;
        const CRect box = view.FieldWindow(field++)->GetWindowRect();
        EXPECT_EQ(shown->text, label);
        // The label's rectangle is in the view's client coordinates and the field's in screen
        // coordinates, so the field's corner is converted before the two are compared.
        EXPECT_LE(shown->rect.right, view.ScreenToClient(box.TopLeft()).x) << field;
        // The background is sampled two pixels left of the text. Brightness runs from 0 to 255, so
        // the two must differ by about half the scale, whichever is the lighter.
        EXPECT_GT(std::abs(brightness(shown->color) - brightness(Pixel(view, {shown->rect.left - 2, shown->rect.top}))),
                  125)
            << field;
    }
}
}  // namespace
}  // namespace tt::charts
