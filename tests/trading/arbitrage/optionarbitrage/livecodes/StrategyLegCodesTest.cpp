// The own-strategy editor takes its legs' codes from the box with suggestions, over the practice market's codes.

#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"
#include "support/terminal/PracticeCodes.h"
#include "trading/arbitrage/optionarbitrage/OwnDesk.h"
#include "trading/arbitrage/optionarbitrage/desk/StrategyEditor.h"

#include <gtest/gtest.h>

namespace tt::trading::optionarbitrage {
namespace {

class StrategyLegCodes : public test::UiTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("510050", "SH").has_value(); }, 20000));
        call = test::FirstShanghaiCall();
        ASSERT_FALSE(call.empty()) << "the practice market lists no call on Shanghai";
    }

    /// Types a code into the box under "品种" and takes the first suggestion with Enter, then adds the leg.
    void AddLeg(CWnd& editor, std::string_view code)
    {
        TypeFromField(editor, "品种", {code});
        ClickText(editor, "新增");
    }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub", "AnalysisCharts"}}};
    OwnDesk desk{"StrategyLegCodes"};
    std::string call;
};

TEST_F(StrategyLegCodes, AStockAndAnOptionBothBecomeLegs)
{
    std::string optionName;
    bool stockShown = false, optionShown = false;
    AnswerModal([&](CWnd& editor) {
        AddLeg(editor, "510050");
        AddLeg(editor, call);
        optionName = quotes::GetQuoteByCode(call, "SH")->name.str();
        stockShown = Shows(editor, "50ETF");
        optionShown = Shows(editor, optionName);
        AnswerBox(IDYES);
        ClickText(editor, "取消");
    });
    RunStrategyEditor(&Host(), desk.strategies, LiveQuotes(), false);
    EXPECT_TRUE(stockShown);
    EXPECT_TRUE(optionShown) << call << " " << optionName;
    for (const auto& box : Boxes())
        EXPECT_NE(box.text, "代码格式有问题，操作失败！") << "a leg was refused";
}

}  // namespace
}  // namespace tt::trading::optionarbitrage
