/*
 * Runs the engine over a desk of the fixture's own and checks what its start, its stop and a
 * change of data root do to the strategies, positions and settings around it. The strategies load
 * apart from the start, so a test calls JoinLoad after Start before it reads the store again. A
 * change of root goes Stop, SetDataRoot, OpenDocument, Start, in that order. The tests outside the
 * fixture check the lines of the debug log, with the clock frozen, and the texts for progress,
 * trade types and strategy kinds.
 */
#include "trading/arbitrage/optionarbitrage/api/Engine.h"

#include "base/Bytes.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "support/ui/UiTest.h"
#include "trading/arbitrage/optionarbitrage/OwnDesk.h"

#include <gtest/gtest.h>

namespace tt::trading::optionarbitrage {
namespace {

class Engine : public test::UiTest {
protected:
    OwnDesk desk{"Engine"};

    // A head and two leg codes are enough, as the tests only count the stored entries.
    static StrategyEntry Parity()
    {
        StrategyEntry entry;
        entry.head.name = "平价";
        entry.head.changeDate = 20261229;
        entry.head.changeTime = 93000;
        entry.legs.resize(2);
        entry.legs[0].code = "510050";
        entry.legs[1].code = "10000001";
        return entry;
    }
};

TEST_F(Engine, StartsOncePerProcess)
{
    SelfStrategyInfo& store = desk.strategies.GetSelfStrategyInfo();
    store.SaveStrategy(Parity(), 0);
    // Counted before the start, so that a load which added the saved entries to those in memory
    // would show as a larger number.
    const std::size_t kept = store.GetStrategies().size();

    // The first view starts the engine; one made after the last account left finds it running.
    CWnd first, second;
    ASSERT_TRUE(first.Create(&Host()));
    ASSERT_TRUE(second.Create(&Host()));
    desk.engine.Start(&first);
    store.JoinLoad();
    EXPECT_TRUE(desk.engine.IsStarted());
    EXPECT_TRUE(desk.positions.IsLoaded());
    EXPECT_EQ(store.GetStrategies().size(), kept);
    desk.engine.Start(&second);
    store.JoinLoad();
    EXPECT_EQ(store.GetStrategies().size(), kept);

    desk.engine.Stop();
    EXPECT_FALSE(desk.engine.IsStarted());
    EXPECT_FALSE(desk.positions.IsLoaded());
    // The trace tells that the workers were waited for, and that they ended.
    const auto trace = ReadFile(DebugLogPath());
    ASSERT_TRUE(trace);
    const std::string_view text = TextOf(*trace);
    // find gives npos, the largest value, for an absent text, so a trace without the waiting line
    // fails here too.
    EXPECT_LT(text.find("等待线程结束！"), text.find("线程已经结束！\r\n"));
}

TEST_F(Engine, ADocumentOfAnotherDataRootFindsOnlyWhatThatRootKeeps)
{
    const Path first = DataRoot();
    SelfStrategyInfo& store = desk.strategies.GetSelfStrategyInfo();
    OptionTradeSets& settings = desk.tradeSets;
    CAutoOpenPosSetMgr& autoOpen = desk.autoOpen;
    const auto open = [&](const Path& root) {
        desk.engine.Stop();
        SetDataRoot(root);
        desk.engine.OpenDocument();
        CWnd view;
        EXPECT_TRUE(view.Create(&Host()));
        desk.engine.Start(&view);
        store.JoinLoad();
    };

    // The first user keeps a strategy and order settings of their own, and sets automatic opening up.
    open(first);
    store.SaveStrategy(Parity(), 0);
    TLTRADESET changed = OptionTradeSets::Defaults();
    changed.open.stock.buyText = "融资买入";
    settings.SaveTradeSet(changed, HALF_OPEN);
    AUTOMONITORSET watched;
    watched.minProfit = 500;
    autoOpen.SetMonitorSet(watched);

    // The second root lies inside the first, so a path under either begins with the first; only
    // the longer prefix tells them apart.
    const Path second = first / "second";
    open(second);
    EXPECT_TRUE(store.GetStrategies().empty());
    EXPECT_EQ(desk.positions.Root(), OptionPositionBook::DefaultRoot());
    EXPECT_TRUE(desk.positions.Root().string().starts_with(second.string()));
    EXPECT_EQ(settings.GetTradeSet().open.stock.buyText.view(), "直接买入");
    EXPECT_EQ(+autoOpen.GetMonitorSet().minProfit, +AUTOMONITORSET{}.minProfit);

    // The first user's document opened again finds what it kept.
    open(first);
    EXPECT_EQ(store.GetStrategies().size(), 1u);
    EXPECT_EQ(settings.GetTradeSet().open.stock.buyText.view(), "融资买入");
}

TEST(DebugLog, ALineHoldsTheTimeThePlaceAndTheText)
{
    const Path log = DataRoot() / "trace" / "DebugLog.txt";
    (void)RemoveFile(log);
    WriteDebugLog("", std::source_location::current(), log);
    EXPECT_FALSE(ReadFile(log)) << "an empty text makes no file";

    Clock::Freeze({.date = 20270105, .time = 93005});
    const std::source_location here = std::source_location::current();
    WriteDebugLog("等待线程结束！", here, log);
    WriteDebugLog("线程已经结束！", here, log);
    // Reset before the ASSERT below, which could leave the test early with the clock still frozen.
    Clock::Reset();
    const auto written = ReadFile(log);
    ASSERT_TRUE(written);
    // Date and time carry no leading zeros: 20270105 and 93005 become 2027-1-5 and 9:30:5.
    const std::string line = Format("2027-1-5 9:30:5 EngineTest.cpp(%d) ", here.line());
    EXPECT_EQ(TextOf(*written), line + "等待线程结束！\r\n" + line + "线程已经结束！\r\n");
}

TEST(EngineTexts, Progress)
{
    OPSTRATEGYTLHEAD head;
    EXPECT_EQ(FormatTLProgress(head), "正在开仓(0%)");
    head.legsOrdered = 4;
    head.openDoneLegs = 3;
    EXPECT_EQ(FormatTLProgress(head), "正在开仓(75.00%)");
    // Closing divides closeDoneLegs by the same legsOrdered: 1 of 4 gives 25.00%, and the 3 opened
    // legs no longer count.
    head.state = TL_STATE_CLOSING;
    head.closeDoneLegs = 1;
    EXPECT_EQ(FormatTLProgress(head), "正在平仓(25.00%)");
    head.state = 7;
    EXPECT_EQ(FormatTLProgress(head), "");
    EXPECT_EQ(FormatTradeTypeText('S', 'K', '1'), "备兑开仓");
    EXPECT_EQ(FormatTradeTypeText('B', 'K', '1'), "买入开仓");
    EXPECT_EQ(FormatTradeTypeText('X', 'K', 0), "");
    EXPECT_EQ(FormatStrategyKindText(3), "箱型套利");
    EXPECT_EQ(FormatStrategyKindText(4), "");
}

}  // namespace
}  // namespace tt::trading::optionarbitrage
