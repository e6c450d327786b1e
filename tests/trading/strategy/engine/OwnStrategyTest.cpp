// Own strategies: imported from text files, kept one file each, loaded again at the next start, and deleted.

#include "trading/strategy/engine/api/Engine.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/WriteBehind.h"
#include "frameworkapi/framework/Environment.h"
#include "support/saves/SlowSyncs.h"
#include "support/trading/TestQuotes.h"
#include "support/trading/TradingTest.h"
#include "trading/strategy/engine/api/TradeSetMgr.h"

#include <gmock/gmock.h>

namespace tt::strategy {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Runs the own-strategy calls against a fresh engine for each test. Imports come from files that
// Write() makes, and results are read back through Own().
class OwnStrategies : public test::TradingTest {
protected:
    // This body runs before the members are destroyed, so the engine still exists when its
    // strategies are shut down.
    ~OwnStrategies() override { strategies.Shutdown(); }

    std::filesystem::path Write(std::string_view text)
    {
        // The counter gives import1.txt, import2.txt and so on, so a test's later import does not
        // overwrite the source of an earlier one.
        const Path file = DataPath(Format("import%d.txt", ++m_files));
        EXPECT_TRUE(ReplaceFile(file, BytesOfAll(text)));
        return file;
    }

    std::vector<STRATEGYHEAD> Own() const
    {
        // Own strategies stand first in heads and ownCount marks where they end; the published
        // ones follow.
        const StrategyList list = strategies.GetStrategyList();
        return {list.heads.begin(), list.heads.begin() + list.ownCount};
    }

    Engine engine;
    // Declared after engine, since members are initialised in that order and this one refers into
    // it.
    StrategyMgr& strategies = engine.strategies;

private:
    int m_files = 0;
};

TEST_F(OwnStrategies, AnImportKeepsKnownCodesOnceWithTheirSharesAndTellsOfTheOthers)
{
    // Files written on Windows end their lines in CR LF, those written here in LF alone.
    for (const std::string_view end : {"\r\n", "\n"}) {
        SCOPED_TRACE(end.size());
        AnswerBox(IDOK);
        // Shares are taken over both sides together. The repeat of 600000 and the unknown 999999
        // count for nothing, so the sum is 1 + 1 and each leg gets 0.5; adding the repeat would
        // give 3 / 4.
        const std::string text =
            Format("// pairs%s600000.SH 1 b%s600000.sh 2 B%s000001.sz 1 s%s999999.sh 1 b%s", end, end, end, end, end);
        const auto failed = strategies.ImportOwnStrategy(Write(text), "配对");
        EXPECT_THAT(failed, ElementsAre("999999  SH"));
        ASSERT_FALSE(Boxes().empty());
        EXPECT_THAT(Boxes().back().text, HasSubstr("因为格式或数据有问题，有如下代码未导入成功："));
        EXPECT_THAT(Boxes().back().text, HasSubstr("999999  SH"));

        const auto own = Own();
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(own[0].name.view(), "配对");
        strategies.LoadStrategyContent({own[0].id, {}}, false);
        const auto longLegs = strategies.GetLongLegs(), shortLegs = strategies.GetShortLegs();
        ASSERT_EQ(longLegs.size(), 1u);
        ASSERT_EQ(shortLegs.size(), 1u);
        EXPECT_EQ(longLegs[0].name.view(), "浦江银行");
        EXPECT_DOUBLE_EQ(longLegs[0].proportion, 0.5) << "the second line of the same code was left out";
        EXPECT_DOUBLE_EQ(shortLegs[0].proportion, 0.5);
        // Without this the second pass would find two own strategies where it expects one.
        strategies.DeleteOwnStrategy(own[0].id.view());
    }
}

TEST_F(OwnStrategies, AnImportAndTheKeptChoicesAreWrittenBehindTheirCaller)
{
    const std::filesystem::path file = Write("600000.sh 1 b\n000001.sz 1 s\n");
    test::SlowSyncs syncs;
    EXPECT_TRUE(strategies.ImportOwnStrategy(file, "快存").empty());
    StrategyTradeSets choices;
    choices.Load();
    choices.SetTradeSet(choices.GetTradeSet());
    // Checked before the flush below, which may itself wait for the disk on this thread.
    EXPECT_EQ(syncs.onWatchedThread, 0);

    // On disk for the next start.
    WriteBehind::Shared().Flush();
    // Shutdown empties the list, so what shows up afterwards was read from disk. The load finishes
    // later, hence the wait.
    strategies.Shutdown();
    strategies.LoadSelfStrategies();
    ASSERT_TRUE(WaitUntil([&] { return Own().size() == 1; }));
    EXPECT_EQ(Own()[0].name.view(), "快存");
}

TEST_F(OwnStrategies, AnEngineKnowsTheLegsByTheQuotesThatItIsMadeOverAndPushesThemThere)
{
    // These quotes know 000001 alone, under a name of their own, so the leg's name shows which
    // quotes were asked.
    trading::TestQuotes quotes;
    quotes.quotes["000001"].name = "自有名称";
    quotes.quotes["000001"].market = "SZ";
    Engine own(quotes);
    AnswerBox(IDOK);
    EXPECT_THAT(own.strategies.ImportOwnStrategy(Write("600000.sh 1 b\n000001.sz 1 s\n"), "自有"),
                ElementsAre("600000  SH"))
        << "a code that the engine's quotes do not know is not taken, whatever the process's quotes know";
    const StrategyList list = own.strategies.GetStrategyList();
    ASSERT_EQ(list.ownCount, 1);
    own.strategies.LoadStrategyContent({list.heads[0].id, {}}, false);
    ASSERT_EQ(own.strategies.GetShortLegs().size(), 1u);
    EXPECT_EQ(own.strategies.GetShortLegs()[0].name.view(), "自有名称");
    EXPECT_THAT(quotes.Pushed(), ElementsAre("000001"));
    own.strategies.DeleteOwnStrategy(list.heads[0].id.view());
    // The fixture's destructor shuts down only its own engine, not this second one.
    own.strategies.Shutdown();
}

TEST_F(OwnStrategies, ImportsOfOneSecondKeepTheirOwnFilesWhichComeBackAtTheNextStart)
{
    strategies.ImportOwnStrategy(Write("600000.sh 1 b\r\n"), "一");
    // A weight of 0 makes the whole sum 0; the leg is still kept, with a share of 0.
    strategies.ImportOwnStrategy(Write("000001.sz 0 s\r\n"), "二");
    AnswerBox(IDOK);
    strategies.ImportOwnStrategy(Write("999999.sh 1 b\r\n"), "无腿");
    const auto own = Own();
    // The strategy without legs is listed for this run, but only the other two return after the
    // reload.
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NE(own[0].id.view(), own[1].id.view());
    strategies.LoadStrategyContent({own[1].id, {}}, false);
    EXPECT_EQ(+strategies.GetShortLegs().at(0).proportion, 0) << "a sum of 0 divides nothing";

    strategies.Shutdown();
    EXPECT_TRUE(Own().empty());
    strategies.LoadSelfStrategies();
    ASSERT_TRUE(WaitUntil([&] { return Own().size() == 2; })) << "the strategy without legs is left out";

    // The id was read before the restart and still finds its strategy, so ids must stay the same
    // across a reload.
    const std::string id = own[0].id.str();
    strategies.DeleteOwnStrategy(id);
    EXPECT_EQ(Own().size(), 1u);
    EXPECT_FALSE(FileExists(DataPath(
        Format("%s\\StrategyDesk\\SelfStrategyInfo\\ssi_%s.ssi", GetVQKrvSystemInformation(SYSINFO_USER_DIR), id))));
}

}  // namespace
}  // namespace tt::strategy
