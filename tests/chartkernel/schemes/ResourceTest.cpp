/*
 * Checks the user's own indicator list, the indicator tool box, the keyboard wizard's table and
 * the regression line. The first three go through the kernel of a running frame; the regression is
 * computed from plain bars.
 */
#include "KernelTerminal.h"
#include "formula/api/IndicatorKeys.h"

namespace tt::chartkernel {
namespace {

using Key = formula::IndicatorKey;
using ChartResource = KernelTerminal;

TEST_F(ChartResource, OwnIndicatorsAreKeptPerKindOfChartAndSurviveARestart)
{
    // An indicator counts once per kind of chart: MACD is refused a second time for the same tag
    // but accepted for the other. A formula that does not exist is refused too.
    EXPECT_TRUE(Kernel().AddMyLine({Key::MACD}, kKLineChartTag));
    EXPECT_FALSE(Kernel().AddMyLine({Key::MACD}, kKLineChartTag));
    EXPECT_TRUE(Kernel().AddMyLine({Key::MACD}, kIntradayChartTag));
    EXPECT_TRUE(Kernel().AddMyLine({Key::RSI}, kKLineChartTag));
    EXPECT_FALSE(Kernel().AddMyLine({Key::UserFormula, UuidCreate()}, kKLineChartTag));
    EXPECT_TRUE(Kernel().RemoveMyLine({Key::MACD}, kKLineChartTag));

    Restart();
    // Removing MACD took away the K line entry alone, so the intraday MACD and RSI remain in the
    // order they were added.
    const auto mine = Kernel().GetMyLineList();
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].shortName, "MACD");
    EXPECT_EQ(mine[0].tag, kIntradayChartTag);
    EXPECT_EQ(mine[1].kind, Key::RSI);
}

TEST_F(ChartResource, TheToolBoxListsTheClassesThatHaveIndicators)
{
    CTreeCtrl& tree = *Kernel().ShowLineArchive();
    GetArchivesView()->ShowArchivesWnd(kIndicatorPageId);
    Pump();
    EXPECT_EQ(Children(tree), (std::vector<std::string>{"自用指标", "分析指标(内部)"}));
    EXPECT_EQ(Children(tree, tree.GetSelectedItem()).front(), "主图指标");
    EXPECT_TRUE(Shows(*GetArchivesView(), "指标名称"));
}

TEST_F(ChartResource, TheKeyboardWizardFindsIndicatorsAndPeriods)
{
    const auto rows = Kernel().GetSystemKeyTable();
    // Keys in the table start with a dot, for indicator names and period numbers alike.
    const auto macd = std::ranges::find(rows, ".macd", &VQKeyTipMatchStruct::key);
    ASSERT_NE(macd, rows.end());
    EXPECT_EQ(macd->entry->kind, Key::MACD);
    const auto day = std::ranges::find(rows, ".66", &VQKeyTipMatchStruct::key);
    ASSERT_NE(day, rows.end());
    EXPECT_EQ(day->name, "日线(分析周期)");
}

TEST(Regression, FitsTheClosesAndStaysInsideTheBars)
{
    const std::vector<analysisdata> bars{{.close = 12}, {.close = 14}, {.close = 16}, {.close = 100}};
    // The closes 12, 14 and 16 are fitted and 100 is left out. Counting starts at 1, so the first
    // close is 10 + 2 * 1 = 12.
    const auto line = CalcRegression(bars, 3, 1);
    EXPECT_DOUBLE_EQ(line->slope, 2);
    EXPECT_DOUBLE_EQ(line->intercept, 10);
    EXPECT_FALSE(CalcRegression(bars, 2, 3));
    EXPECT_FALSE(CalcRegression(bars, 3, 9));
}

}  // namespace
}  // namespace tt::chartkernel
