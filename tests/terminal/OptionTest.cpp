// The option analysis and the T-shaped board, as plug-ins of the running terminal against the practice market.

#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"
#include "trading/arbitrage/optionlab/api/OptionLab.h"
#include "trading/arbitrage/optionlab/api/TShapePriceReport.h"

namespace tt {
namespace {

// Drives one test through two windows in turn: the analysis view, opened by a resource request,
// then a board docked inside a small host view. Each window fills some time after it opens, so the
// test first waits for a text that marks its content and then checks the captions. A failed ASSERT
// ends the test there, which keeps the later steps from using a null view.
constexpr int kBoardViewId = 7301;

/// A host that embeds the board, as the option ticket does.
struct BoardHost : CVQView {
    int OnCreate() override
    {
        board->CreateDocked("T型报价", *this, 1);
        return 0;
    }
    // Constructed together with the host, so the object already exists when OnCreate docks its
    // window.
    OwnedWnd<optionlab::CVQWnd_TShapePriceReport> board = MakeWnd<optionlab::CVQWnd_TShapePriceReport>();
};

class Options : public test::UiTest {
protected:
    bool ShowsTextWith(const CWnd& window, std::initializer_list<std::string_view> parts)
    {
        return std::ranges::any_of(Texts(window), [&](const test::ShownText& shown) {
            return std::ranges::all_of(
                parts, [&](std::string_view part) { return shown.text.find(part) != std::string::npos; });
        });
    }

    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "OptionLab"},
                                 .marketOptions = "--stocks 200 --level 1"}};
};

TEST_F(Options, TheAnalysisOpensOnBullSpreadsAndTheBoardListsStrikes)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("510050", "SH").has_value(); }));
    GetResourceData(optionlab::kOptionLabResource, optionlab::OPTIONLAB_OPEN_KIND, 2);
    CVQView* analysis = FindVQView(optionlab::kOptionLabViewId);
    ASSERT_NE(analysis, nullptr);
    // Spreads named like "50ETF2612@2.900/3.000", with their totals and margin.
    ASSERT_TRUE(WaitUntil([&] { return ShowsTextWith(*analysis, {"50ETF", "@", "/"}); }, 30000));
    // These checks look once without waiting, so they rely on the wait above.
    EXPECT_TRUE(Shows(*analysis, "牛市价差"));
    EXPECT_TRUE(Shows(*analysis, "保证金"));
    EXPECT_TRUE(Shows(*analysis, "到期收益试算: 预期标的到期价格"));
    EXPECT_TRUE(Shows(*analysis, "0.00%"));

    LoadDockView({kBoardViewId, "T型报价", RuntimeClassOf<BoardHost>(), DockPlace::Tab});
    // The cast gives null if the active view is not a BoardHost, which the next line catches
    // before *host is used.
    auto* host = dynamic_cast<BoardHost*>(ActiveVQView(kBoardViewId));
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ShowsTextWith(*host, {"认购("}); }, 30000));
    EXPECT_TRUE(Shows(*host, "行权价"));
    EXPECT_TRUE(Shows(*host, "50ETF"));
}

}  // namespace
}  // namespace tt
