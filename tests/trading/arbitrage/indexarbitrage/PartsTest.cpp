// The engine's smaller parts: trade types, trade settings, waves of targets, position files, futures families and the
// spreading of a replaced value.

#include "TestDesk.h"
#include "base/Files.h"
#include "base/Format.h"
#include "frameworkapi/framework/Environment.h"
#include "quotes/hub/api/Requests.h"
#include "support/saves/SlowSyncs.h"
#include "support/trading/PaperTrading.h"
#include "trading/arbitrage/indexarbitrage/HeadTotals.h"
#include "trading/arbitrage/indexarbitrage/Sizing.h"
#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/RepeatingWorker.h"
#include "trading/arbitrage/indexarbitrage/api/ReplaceStopStock.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/arbitrage/indexarbitrage/api/TradeTypes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>

namespace tt::trading::indexarbitrage {
namespace {

// A type is looked up by account and side together, so a credit-only name means nothing to a stock
// account, and an account with no table gives an empty list instead of failing.
TEST(TradeTypes, TablesByAccountAndSideAndTextsByKind)
{
    const CTradeTypeMgr& types = CTradeTypeMgr::GetInstance();
    const TRADETYPE* financing = types.GetTradeTypeByText("融资买入", LEG_CREDIT, SIDE_BUY);
    ASSERT_TRUE(financing);
    EXPECT_EQ(financing->kind, CREDIT_FINANCING_BUY);
    // The unary plus hands the macro a plain value. EXPECT_EQ takes its arguments by reference,
    // and the plus keeps that reference off the record's own field, here and in the checks below.
    EXPECT_EQ(+financing->function, FUN_CREDIT_ORDER);
    EXPECT_FALSE(types.GetTradeTypeByText("融资买入", LEG_STOCK, SIDE_BUY));
    EXPECT_EQ(types.GetTradeTypeList(LEG_CREDIT, SIDE_BUY, false), "买入;融资买入;买券还券;");
    EXPECT_EQ(types.GetTradeTypeIndex(LEG_FUTURES, SIDE_SELL, OFFSET_CLOSE, '0'), 1);
    EXPECT_TRUE(types.GetTradeTypes(8, SIDE_BUY).empty());
    int function = 0;
    // The kind names a sale while the side says buy. The side wins: the text falls back to the
    // plain purchase and the function to the ordinary stock order.
    EXPECT_EQ(CTradeTypeMgr::GetTradeTypeText(SIDE_BUY, CREDIT_SELL_TO_REPAY, function), "买入");
    EXPECT_EQ(function, FUN_STOCK_ORDER);
    EXPECT_EQ(CTradeTypeMgr::GetTradeTypeText(SIDE_SELL, OFFSET_OPEN, function), "卖出开仓");
    EXPECT_EQ(function, FUN_FUT_ORDER);
    char kind = 0, side = 0;
    // A combined side is split in two: the lending sale becomes a plain sell plus the credit kind
    // that tells it from other sales. The fourth argument plays no part in the result here.
    TypeToSideKind(kind, SIDE_LENDING_SELL, side, 0);
    EXPECT_EQ(side, SIDE_SELL);
    EXPECT_EQ(kind, CREDIT_LENDING_SELL);
    // A plain side carries no kind of its own, so the fourth argument is passed through as the
    // kind. Both outputs still hold the values of the call before, which shows that they are
    // overwritten.
    TypeToSideKind(kind, SIDE_BUY, side, 'x');
    EXPECT_EQ(side, SIDE_BUY);
    EXPECT_EQ(kind, 'x');
}

TEST(TradeSettings, ADamagedFileIsKeptAsideAndToldNotWrittenOverByTheNextChange)
{
    const Path file = DataPath(GetVQKrvSystemInformation(SYSINFO_USER_DIR)) / "TradeV2Damaged.Set";
    std::error_code ignored;
    // A copy left by an earlier run would satisfy the last check even if nothing had been kept
    // this time. The error_code overload keeps a failed removal from throwing.
    std::filesystem::remove(file.native() + ".damaged", ignored);
    const Bytes damaged(64, 0x5a);
    ASSERT_TRUE(ReplaceFile(file, damaged));
    std::vector<std::string> told;
    // The teller writes into a local vector by reference, so it has to be replaced before that
    // vector goes. It must also be set before Load, which is where the damage is noticed.
    SetDamagedFileTeller([&](const std::string& text) { told.push_back(text); });
    CTradeSetMgr settings;
    settings.Load(file);
    SetDamagedFileTeller({});
    // An ASSERT, because the next line indexes the vector and must not run when nothing was told.
    // Exactly one message is wanted for one damaged file.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("原文件已保留为“TradeV2Damaged.Set.damaged”"), std::string::npos);
    EXPECT_EQ(settings.GetTradeSet(0)->units[SLOT_FUTURES_OPEN].tradeType.view(), "卖出开仓") << "the defaults";

    // The block is given back its own values: what counts is the change itself, since this is the
    // moment at which a file is written again. The copy set aside must come through it byte for
    // byte.
    settings.SetTradeSet(*settings.GetTradeSet(0), 0);
    EXPECT_EQ(*ReadFile(file.native() + ".damaged"), damaged) << "the damaged copy stays as it was";
}

TEST(TradeSettings, BlockZeroIsKeptAndBlockOneStartsFromItsDefaultsAgain)
{
    const Path file = DataPath(GetVQKrvSystemInformation(SYSINFO_USER_DIR)) / "TradeV2Test.Set";
    std::error_code ignored;
    // Without the file, Load has nothing to read and the manager starts from its defaults,
    // whatever an earlier run saved under this name.
    std::filesystem::remove(file, ignored);
    CTradeSetMgr settings;
    settings.Load(file);
    // Taken by value, so the edits further down leave it as it was.
    const TRADESETBLOCK defaults = *settings.GetTradeSet(0);
    EXPECT_EQ(defaults.units[SLOT_FUTURES_OPEN].tradeType.view(), "卖出开仓");
    EXPECT_EQ(defaults.units[SLOT_FUTURES_CLOSE].side, SIDE_BUY);
    // In block 1 the same slot holds a closing sale: the slot stands for the first half of the
    // trade, and a reverse trade begins by closing the futures sold before.
    EXPECT_EQ(settings.GetTradeSet(1)->units[SLOT_FUTURES_OPEN].tradeType.view(), "卖出平仓");
    // There are two blocks, 0 and 1; an index past them gives null, so a caller has to test the
    // pointer before using it.
    EXPECT_FALSE(settings.GetTradeSet(2));

    TRADESETBLOCK edited = defaults;
    edited.units[SLOT_STOCK_OPEN].holdSwitch = 1;
    settings.SetTradeSet(edited, 0);
    TRADESETBLOCK other = *settings.GetTradeSet(1);
    other.units[SLOT_STOCK_OPEN].priceMode = 5;
    settings.SetTradeSet(other, 1);
    EXPECT_TRUE(FileExists(file));
    // Loading again into the same manager replaces what it holds in memory. The edit of block 0
    // comes back from the file as 1, while the price mode 5 given to block 1 is back at its
    // default 0.
    settings.Load(file);
    EXPECT_EQ(+settings.GetTradeSet(0)->units[SLOT_STOCK_OPEN].holdSwitch, 1);
    EXPECT_EQ(+settings.GetTradeSet(1)->units[SLOT_STOCK_OPEN].priceMode, 0);
    // The result tells whether the basis changed, so the same value set a second time gives false.
    EXPECT_TRUE(settings.SetPriceBasis(BASIS_CURRENT));
    EXPECT_FALSE(settings.SetPriceBasis(BASIS_CURRENT));
}

// Two savers are checked together, the settings manager and the desk's build units. Neither may
// make this thread wait for the disk, yet a read straight after the save has to find the new
// values.
TEST(TradeSettings, TheSettingsAndTheChasePricesSyncNothingOnTheWindowThreadAndAreReadBackAtOnce)
{
    const Path file = DataPath(GetVQKrvSystemInformation(SYSINFO_USER_DIR)) / "TradeV2Behind.Set";
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    TestDesk desk;
    CTradeSetMgr settings;
    settings.Load(file);
    // Created after the desk is built and the settings are loaded, so that the saves below are
    // what happens during its lifetime.
    test::SlowSyncs syncs;

    TRADESETBLOCK edited = *settings.GetTradeSet(0);
    edited.units[SLOT_STOCK_OPEN].holdSwitch = 1;
    settings.SetTradeSet(edited, 0);
    TRADESETBLOCK chase = desk.Build().GetBuildUnits();
    // 9 differs from the 10 that this slot has by default, so finding it again later proves that
    // it was read and not merely filled in.
    chase.units[SLOT_FUTURES_OPEN].priceOffset = 9;
    desk.Build().SetBuildUnits(chase);
    desk.Build().SaveBuildUnits();
    EXPECT_EQ(syncs.onWatchedThread, 0);

    // A second manager shares no memory with the first and can learn of the change only through
    // Load, even if the write has not reached the disk yet.
    CTradeSetMgr reread;
    reread.Load(file);
    EXPECT_EQ(+reread.GetTradeSet(0)->units[SLOT_STOCK_OPEN].holdSwitch, 1);
    // The units in memory are blanked first; otherwise the 9 would still be there and the read
    // would prove nothing.
    desk.Build().SetBuildUnits({});
    ASSERT_TRUE(desk.Build().ReadBuildUnits());
    EXPECT_EQ(+desk.Build().GetBuildUnits().units[SLOT_FUTURES_OPEN].priceOffset, 9);
}

/// A unit as the tables of defaults give it.
struct UnitWanted {
    // A view suffices, as the tables below fill it from string literals, which last as long as the
    // program.
    std::string_view text;
    char side, kind;
    // The braces in the tables follow this order. A row ending in 7, 10, 0, 0 means price mode 7,
    // price offset 10 and both switches off; -1 stands for a switch left unset.
    int mode, offset, limit, hold;
};

// Compares a block slot by slot. Slots 0 to 2 open the position and 3 to 5 close it, with the
// futures last in each half, so the order of the wanted rows matters.
void ExpectUnits(const TRADESETBLOCK& block, const std::array<UnitWanted, 6>& wanted)
{
    for (std::size_t slot = 0; slot < wanted.size(); ++slot) {
        // A failure inside the loop names the same source line for six slots; the trace adds the
        // slot number to the message.
        SCOPED_TRACE(slot);
        const TRADESETUNIT& unit = block.units[slot];
        EXPECT_EQ(unit.tradeType.view(), wanted[slot].text);
        EXPECT_EQ(unit.side, wanted[slot].side);
        EXPECT_EQ(unit.kind, wanted[slot].kind);
        EXPECT_EQ(+unit.priceMode, wanted[slot].mode);
        EXPECT_EQ(+unit.priceOffset, wanted[slot].offset);
        EXPECT_EQ(+unit.limitSwitch, wanted[slot].limit);
        EXPECT_EQ(+unit.holdSwitch, wanted[slot].hold);
        // These two are the same in every table, so they are checked here and not listed in the
        // rows.
        EXPECT_EQ(unit.flag, 0);
        EXPECT_EQ(+unit.hedge, 0);
    }
}

TEST(TradeSettings, EachDirectionAndTheChaseDialogStartFromTheirOwnUnits)
{
    ExpectUnits(CTradeSetMgr::DefaultBlock(ARB_FORWARD), {{{"买入", SIDE_BUY, 0, 0, 7, 0, 0},
                                                           {"买入", SIDE_BUY, 0, 0, 7, 0, 0},
                                                           {"卖出开仓", SIDE_SELL, OFFSET_OPEN, 7, 10, 0, 0},
                                                           {"卖出", SIDE_SELL, 0, 0, 7, 0, 0},
                                                           {"卖出", SIDE_SELL, 0, 0, 7, 0, 0},
                                                           {"买入平仓", SIDE_BUY, OFFSET_CLOSE, 5, 4, 0, 0}}});
    ExpectUnits(CTradeSetMgr::DefaultBlock(ARB_REVERSE), {{{"卖出", SIDE_SELL, 0, 0, 7, 0, 0},
                                                           {"卖出", SIDE_SELL, 0, 0, 7, 0, 0},
                                                           {"卖出平仓", SIDE_SELL, OFFSET_CLOSE, 0, 4, 0, 0},
                                                           {"买入", SIDE_BUY, 0, 0, 7, 0, 0},
                                                           {"买入", SIDE_BUY, 0, 0, 7, 0, 0},
                                                           {"买入开仓", SIDE_BUY, OFFSET_OPEN, 0, 10, 0, 0}}});
    // The chase dialog's futures units leave their switches unset, and its close keeps the side of the opening.
    TestDesk desk;
    // Nothing is set or read after construction, so these are the units that the constructor
    // itself puts in.
    const CArbBuildInfo build(desk.accounts, desk.settings, LiveQuotes());
    ExpectUnits(build.GetBuildUnits(), {{{"买入", SIDE_BUY, 0, 0, 7, 0, 0},
                                         {"买入", SIDE_BUY, 0, 0, 7, 0, 0},
                                         {"卖出开仓", SIDE_SELL, OFFSET_OPEN, 7, 10, -1, -1},
                                         {"卖出", SIDE_SELL, 0, 0, 7, 0, 0},
                                         {"卖出", SIDE_SELL, 0, 0, 7, 0, 0},
                                         {"买入平仓", SIDE_SELL, OFFSET_CLOSE, 5, 4, -1, -1}}});
}

// Wait gives false when there is work to do and true when it was asked to stop. The waits last 60
// seconds and the whole test must take less than 10, so a wake or a stop that got lost shows up as
// a failure.
TEST(PassWait, AWakeBeforeTheWaitIsKeptAndAStopEndsIt)
{
    using namespace std::chrono_literals;
    // Declared before the worker, so it outlives the thread that waits on it.
    PassWait pause;
    std::stop_source stop;
    const auto start = std::chrono::steady_clock::now();
    pause.Wake();
    // The wake came before anybody waited. It is remembered, ends this wait at once and is used up
    // by it, so it cannot cause a pass of the worker below.
    EXPECT_FALSE(pause.Wait(stop.get_token(), 60s));
    // Atomic, because the worker's thread counts while this one reads.
    std::atomic<int> passes = 0;
    {
        const std::jthread worker = pause.Repeat(60s, [&passes] { ++passes; });
        pause.Wake();
        // The worker runs its pass on its own thread, so the count is polled. The limit of 10
        // seconds keeps a worker that never wakes from hanging the test.
        while (passes == 0 && std::chrono::steady_clock::now() - start < 10s)
            std::this_thread::sleep_for(1ms);
    }  // the worker is asked to stop in its wait, and ends
    // One wake gives one pass. The stop that ends the block also ends the wait, but it must not
    // count as a reason for another pass.
    EXPECT_EQ(passes, 1);
    stop.request_stop();
    // The stop was requested before the wait begins, and is still seen at once.
    EXPECT_TRUE(pause.Wait(stop.get_token(), 60s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(Waves, TargetsSplitIntoWavesInWholeLots)
{
    struct Case {
        int accountType, full, target, waves, orderQty, newTarget;
    };
    // A wave's share is rounded up to a whole lot, or a whole contract. 1,000 shares in 3 waves
    // are 333.3 each, so 400 are ordered. For 50 shares the order is one lot of 100, but the
    // target stays at 50, never more than is wanted. Futures keep their sign in the target alone:
    // -2 in 3 waves orders 1 and aims at -1.
    const Case cases[] = {
        {LEG_STOCK, 1000, 1000, 3, 400, 400}, {LEG_STOCK, 50, 50, 3, 100, 50}, {LEG_STOCK, 900, 900, 3, 300, 300},
        {LEG_STOCK, 150, 150, 1, 200, 150},   {LEG_FUTURES, 2, -2, 3, 1, -1},  {LEG_FUTURES, 6, -6, 3, 2, -2},
    };
    TestDesk desk;
    for (const Case& test : cases) {
        // A new order for each case, because ScaleTargets overwrites the targets of the legs it
        // holds.
        CArbBuildInfo order(desk.accounts, desk.settings, LiveQuotes());
        ARBLEG leg;
        leg.code = "X";
        leg.accountType = test.accountType;
        leg.fullQty = test.full;
        leg.targetQty = test.target;
        order.SetLegs(std::span(&leg, 1));
        ASSERT_TRUE(order.ScaleTargets(test.waves));
        EXPECT_EQ(+order.GetLegs()[0].orderQty, test.orderQty) << test.full << "/" << test.waves;
        EXPECT_EQ(+order.GetLegs()[0].targetQty, test.newTarget) << test.full << "/" << test.waves;
    }
    CArbBuildInfo order(desk.accounts, desk.settings, LiveQuotes());
    EXPECT_FALSE(order.ScaleTargets(0));
}

TEST(PositionFiles, ItemsLieInTheirOwnBlocksAndTheLegsKeepNoPointer)
{
    PositionFile position;
    position.head.id = 20260302100000;
    position.head.batchNo = "00D0001";
    position.head.futuresAccount.nLoginState = 1;
    position.head.futuresAccount.linkSettings[0] = 7;
    position.details.resize(3);
    position.deals.resize(2);
    position.legs.resize(3);
    // Items run parallel to the legs, one list per leg. The middle one stays empty and the last is
    // five records longer than a block takes, which covers both edges.
    position.items.resize(3);
    position.items[0].resize(2);
    position.items[2].resize(kMostBlockRecords + 5);
    // Fills the slot with a value that cannot pass for an empty one, so that the zero found after
    // reading shows it was cleared on the way.
    for (ARBLEG& leg : position.legs)
        leg.itemSlot = 0xDEADBEEF;
    const SaveDataFile file = MakePositionFile(position);
    EXPECT_TRUE(file.blocks.Find(BLOCK_FIRST_ITEMS));
    // Blocks are numbered by the legs that have items, not by leg: the third leg's items lie in
    // the second block because the second leg has none. Reading still has to return them to the
    // third leg.
    EXPECT_TRUE(file.blocks.Find(BLOCK_FIRST_ITEMS + 1));
    EXPECT_FALSE(file.blocks.Find(BLOCK_FIRST_ITEMS + 2)) << "no block for a leg without items";

    // Goes through the encoded bytes and back, so the checks below see what a file would hold and
    // not the structures in memory.
    const auto read = ReadPositionFile(*SaveDataFile::Decode(file.Encode()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->head.batchNo.view(), "00D0001");
    EXPECT_EQ(+read->head.futuresAccount.nLoginState, 0) << "what only this login knows stays out";
    EXPECT_EQ(read->head.futuresAccount.linkSettings[0], 0);
    ASSERT_EQ(read->items.size(), 3u);
    EXPECT_EQ(read->items[0].size(), 2u);
    EXPECT_TRUE(read->items[1].empty());
    // The five records beyond the limit are dropped and the rest is kept; an overlong list does
    // not make the file unreadable.
    EXPECT_EQ(read->items[2].size(), kMostBlockRecords);
    for (const ARBLEG& leg : read->legs) {
        EXPECT_EQ(+leg.itemSlot, 0u);
        // Holds for the leg without items too: the capacity has a floor and does not follow the
        // number of items read.
        EXPECT_GE(+leg.itemCapacity, 100);
    }
    EXPECT_EQ(read->deals.size(), 2u);

    PositionFile headless = position;
    // The head stays filled in; it is the missing legs that make the file no position.
    headless.legs.clear();
    EXPECT_FALSE(ReadPositionFile(MakePositionFile(headless)));
    // The name must be fourteen digits and the extension, nothing else. The two names refused
    // below have extra text and one digit too few.
    EXPECT_TRUE(IsPositionFileName("20260302100000.arbsys"));
    EXPECT_FALSE(IsPositionFileName("20260302100000 copy.arbsys"));
    EXPECT_FALSE(IsPositionFileName("2026030210000.arbsys"));
}

// Gives the tests one index, its contracts and a contract of another family. The destructor's body
// runs before the members are destroyed, so the handlers go while the desk and the quotes still
// exist.
class Families : public ::testing::Test {
protected:
    Families()
    {
        quotes.Add("SH", "000300", "沪深300", SecurityType::Index, 3490);
        quotes.Add("CF", "IF2606", "股指2606", SecurityType::IndexFuture, 3520);
        // Belongs to another index. It is there so that a family which took every futures contract
        // would be caught.
        quotes.Add("CF", "IH2603", "上证2603", SecurityType::IndexFuture, 2700);
    }
    // The stand-in stays registered: the tests after this one must not reach these quotes once they are gone.
    ~Families() override { quotes.service.handlers.clear(); }

    // Declared before the desk, so the quotes exist when the desk is built and are destroyed after
    // it.
    test::TestQuotes quotes;
    TestDesk desk;
};

TEST_F(Families, ContractsComeFromTheCodeTablesWithTheirIndexAndBasis)
{
    IFutInfo family("000300", "沪深300", "IF", 300);
    EXPECT_FALSE(family.GetArbRow()) << "nothing before the contracts are loaded";
    ASSERT_EQ(family.LoadContracts(desk.subscriptions), 1);
    // With true the index leads as row 0 and the contracts follow by month; with false the
    // contracts come alone. The row numbers used below depend on this.
    const auto rows = family.GetRows(true);
    ASSERT_EQ(rows.size(), 3u) << "the index, IF2603 and IF2606, and no IH contract";
    EXPECT_EQ(rows[0].code.view(), "000300");
    EXPECT_EQ(rows[1].marketText.view(), "CF");
    EXPECT_EQ(+rows[1].multiplier, 300);
    // Rows do not follow the quotes by themselves: each change of a quote in this test shows only
    // after another refresh.
    family.RefreshQuotes(LiveQuotes());
    const FUTROW* contract = family.GetArbRow();
    ASSERT_TRUE(contract);
    EXPECT_NEAR(contract->basis, contract->last - family.GetRows(true)[0].last, 1e-9);
    // IF2606 at 3,520 stands 20 above the contract before it.
    EXPECT_NEAR(family.GetRows(true)[2].calendarSpread, 20, 1e-6);
    // The index itself may be chosen as the row to trade against, whereas a contract of another
    // family is refused.
    EXPECT_TRUE(family.SelectArbRow("000300"));
    EXPECT_EQ(family.GetArbRow()->code.view(), "000300");
    EXPECT_FALSE(family.SelectViewRow("IH2603"));

    // Before the first trade the spreads come from the settlement prices.
    quotes.Edit("IF2606", [](stock_hq& quote) { quote[Field::Last] = 0; });
    family.RefreshQuotes(LiveQuotes());
    const FUTROW& untraded = family.GetRows(true)[2];
    // A last price of 0 means no trade yet. Taken as a price it would show a fall of the whole
    // value, so the change is 0.
    EXPECT_EQ(+untraded.change, 0);
    EXPECT_NEAR(untraded.last, 3520, 1e-6) << "the last price stays";

    // Before the opening call the index has not traded: it has not moved, and the basis is against its previous close.
    quotes.Edit("000300", [](stock_hq& quote) {
        quote[Field::Last] = 0;
        quote.lastClose = 3480;
    });
    family.RefreshQuotes(LiveQuotes());
    const FUTROW& index = family.GetRows(true)[0];
    EXPECT_EQ(+index.change, 0);
    // The ratio has to be held at 0 as well, or an untraded index would show a fall of 100
    // percent.
    EXPECT_EQ(+index.changeRatio, 0);
    const FUTROW& traded = family.GetRows(true)[1];
    EXPECT_NEAR(traded.basis, traded.last - 3480, 1e-6);
}

/// A position's row: a target, what of it opened and closed, at an average and (for a contract) its own last price.
ARBDETAIL Row(std::string_view code, std::string_view market, int sample, int opened, int closed = 0,
              double avgOpen = 0, double last = 0)
{
    ARBDETAIL row;
    row.code = code;
    row.market = market;
    // The market alone decides the kind of account: CF is futures, anything else is stock.
    row.accountType = market == "CF" ? LEG_FUTURES : LEG_STOCK;
    row.sampleQty = sample;
    row.openedQty = opened;
    row.closedQty = closed;
    // Quantities are signed. A contract sold and still open has opened -1 and closed 0, which
    // leaves -1; once bought back, -1 less -1 leaves 0.
    row.leftQty = opened - closed;
    row.avgOpenPrice = avgOpen;
    // The amount is positive for a sale too, and leaves out the multiplier: one contract sold at
    // 3,510 gives 3,510, not 1,053,000.
    row.openAmount = std::abs(opened) * avgOpen;
    row.last = last;
    return row;
}

/// One contract of the CSI 300 family, opened against the index at 3490.
ARBHEAD CsiHead(int state)
{
    ARBHEAD head;
    head.state = state;
    head.openIndex = 3490;
    head.indexRow.code = "000300";
    head.indexRow.marketText = "SH";
    // Turns index points into money: at the opening index one contract stands for 300 x 3,490 =
    // 1,047,000.
    head.indexRow.multiplier = 300;
    return head;
}

class HeadTotals : public Families {
protected:
    HeadTotals()
    {
        // The last price, the previous close and the opening index of 3,490 all differ, so a total
        // made from the wrong one comes out visibly wrong.
        quotes.Edit("000300", [](stock_hq& quote) {
            quote[Field::Last] = 3480;
            quote.lastClose = 3470;
        });
    }
};

TEST_F(HeadTotals, ProgressWeighsTheSidesByTheirValue)
{
    // 100,000 shares at 10.00 against a contract of 300 at 3,500: the stocks weigh 1,000,000 / 2,050,000.
    const auto stocks = [](int opened, int closed = 0) { return Row("600000", "SH", 100000, opened, closed); };
    // The contract carries its own last price, and 0 marks it as untraded. It then weighs 300 x
    // 3,470 = 1,041,000 by the index's previous close, and the stocks' share is 1,000,000 /
    // 2,041,000 = 49.0%.
    const auto contract = [](int opened, int closed = 0, double last = 3500) {
        return Row("IF2603", "CF", -1, opened, closed, 0, last);
    };
    // Half the stocks and the contract make (500,000 + 1,050,000) / 2,050,000 = 75.6%. With ten
    // shares missing it is 2,049,900 / 2,050,000 = 99.995%, cut and not rounded. A contract closed
    // while the stocks are not makes 1,050,000 / 2,050,000 = 51.2%. Without rows there is no value
    // to divide by, and the plain opening text is shown whatever the state.
    struct Case {
        std::string_view what;
        int state;
        std::vector<ARBDETAIL> rows;
        std::string_view status;
        // False when no order works any more: a part-done position then reads as unfinished
        // instead of under way. One that is complete keeps its text either way.
        bool underWay = true;
    } cases[] = {
        {"stocks opened, the contract not", LEG_OPENING, {contract(0), stocks(100000)}, "正在开仓(48.8%)"},
        {"half the stocks, the contract opened", LEG_OPENING, {contract(-1), stocks(50000)}, "正在开仓(75.6%)"},
        {"stocks alone", LEG_OPENING, {stocks(30000)}, "正在开仓(30.0%)"},
        // 99.995% is not done: shown to a tenth, it stops at 99.9%, never rounded up to 100.0%.
        {"ten shares short", LEG_OPENING, {contract(-1), stocks(99990)}, "正在开仓(99.9%)"},
        {"an untraded contract weighs at the index's previous close",
         LEG_OPENING,
         {contract(0, 0, 0), stocks(100000)},
         "正在开仓(49.0%)"},
        {"closing measures the closed against the opened",
         LEG_CLOSING,
         {contract(-1), stocks(100000, 100000)},
         "正在平仓(48.8%)"},
        {"all opened", LEG_OPENED, {contract(-1), stocks(100000)}, kOpenedText},
        {"all closed", LEG_CLOSED, {contract(-1, -1), stocks(100000, 100000)}, kClosedText},
        {"no rows, also while closing", LEG_CLOSING, {}, kOpeningText},
        // Nothing works any more: every order was cancelled, or the contract's leg never went.
        {"all cancelled before a fill", LEG_OPENING, {contract(0), stocks(0)}, "开仓未完成(0.0%)", false},
        {"the stocks without their contract", LEG_OPENING, {contract(0), stocks(100000)}, "开仓未完成(48.8%)", false},
        {"shares that could not be sold today",
         LEG_CLOSING,
         {contract(-1, -1), stocks(100000)},
         "平仓未完成(51.2%)",
         false},
        {"complete is complete", LEG_OPENED, {contract(-1), stocks(100000)}, kOpenedText, false},
    };
    for (const Case& c : cases) {
        // Built anew for each case, since summing up writes its results into the head.
        ARBHEAD head = CsiHead(c.state);
        SumUpPosition(LiveQuotes(), head, c.rows, true, c.underWay);
        EXPECT_EQ(head.statusText.view(), c.status) << c.what;
    }
}

TEST_F(HeadTotals, AnOpenedPositionsAmountsExposureBasesAndProfit)
{
    // A contract sold at 3,510 against 60,000 shares bought at 9.90 and 25,000 at 20.20, now at 3,500, 10 and 20.
    const std::vector<ARBDETAIL> rows{
        Row("IF2603", "CF", -1, -1, 0, 3510, 3500),
        Row("600000", "SH", 60000, 60000, 0, 9.9),
        Row("000001", "SZ", 25000, 25000, 0, 20.2),
    };
    std::vector<ARBDETAIL> profits = rows;
    // The profits are given with the rows and only summed up by the code under test. They agree
    // with the prices: 10 points x 300 = 3,000, 60,000 x 0.10 = 6,000 and 25,000 x -0.20 = -5,000.
    profits[0].floatProfit = 3000;
    profits[1].floatProfit = 6000;
    profits[2].floatProfit = -5000;
    ARBHEAD head = CsiHead(LEG_OPENED);
    SumUpPosition(LiveQuotes(), head, profits);

    EXPECT_EQ(+head.openedFutQty, -1);
    EXPECT_EQ(+head.futPositionQty, -1);
    // The head's amounts are in units of 10,000 yuan: 594,000 + 505,000 = 1,099,000 is shown as
    // 109.9. The exposures and profits below use the same unit.
    EXPECT_NEAR(head.openedSpotAmount, 109.9, 1e-9);
    EXPECT_NEAR(head.spotPositionValue, 110.0, 1e-9);
    // 1,099,000 of stocks against the contract at the opening index: 300 x 3,490.
    EXPECT_NEAR(head.openExposure, 5.2, 1e-9);
    // 1,100,000 against the contract at the index now: 300 x 3,480.
    EXPECT_NEAR(head.positionExposure, 5.6, 1e-9);
    // The contract's opening price less the index at that time: 3,510 - 3,490.
    EXPECT_NEAR(head.openBasis, 20, 1e-9);
    // In points of the contract: 3,500 against the stocks' 1,100,000 less the opening exposure, over 300.
    EXPECT_NEAR(head.positionBasis, 3500 - (1100000.0 - 52000) / 300, 1e-6);
    EXPECT_DOUBLE_EQ(head.positionBasisCopy, head.positionBasis);
    EXPECT_NEAR(head.spotProfit, 0.1, 1e-9);
    EXPECT_NEAR(head.futuresProfit, 0.3, 1e-9);
    // Both sides together: 1,000 yuan on the stocks and 3,000 on the contract.
    EXPECT_NEAR(head.estimatedProfit, 0.4, 1e-9);
    // On the stocks and 30 % of the contract's value.
    EXPECT_NEAR(head.yieldPct, 4000.0 * 100 / (300 * 3510 * 0.3 + 1099000), 1e-9);
}

TEST_F(HeadTotals, APositionWhoseContractWasNeverOpenedHasNoOpeningBasis)
{
    // The stocks went alone: the futures leg was left out of the wave.
    ARBHEAD head = CsiHead(LEG_OPENING);
    // The contract's row is present but has neither a quantity nor an opening price. Its last
    // price of 3,500 must not be mistaken for one.
    SumUpPosition(LiveQuotes(), head,
                  std::vector{Row("IF2603", "CF", -1, 0, 0, 0, 3500), Row("600000", "SH", 60000, 60000, 0, 9.9)});
    // Subtracting regardless would give 0 - 3,490 and show a basis of -3,490 points for a contract
    // nobody sold.
    EXPECT_EQ(+head.openBasis, 0) << "not 0 less the index";
    EXPECT_EQ(+head.openedFutQty, 0);
}

TEST_F(Families, EqualWeightsSpreadTheRoundingOverTheStocksThatFollow)
{
    quotes.Add("SH", "600101", "甲", SecurityType::AShare, 10);
    quotes.Add("SH", "600102", "乙", SecurityType::AShare, 20);
    quotes.Add("SH", "600103", "丙", SecurityType::AShare, 30);
    CReplaceStopStockMgr& replacement = desk.Replacement();
    replacement.Init();
    std::vector<ARBREPSTOCK> rows(3);
    rows[0].code = "600101";
    rows[1].code = "600102";
    rows[2].code = "600103";
    for (ARBREPSTOCK& row : rows)
        row.market = "SH";
    // The rows and the equal weighting must be in place before Recalc, which works out the
    // quantities from them.
    replacement.SetRepStocks(rows);
    replacement.SetEqualWeight(1);
    ASSERT_EQ(replacement.Recalc(100000), 0);
    const auto spread = replacement.GetRepStocks();
    // A third of 100,000 buys 3,333, 1,667 and 1,111 shares at 10, 20 and 30. In whole lots that
    // is 3,300, 1,700 and 1,100, costing 33,000, 34,000 and 33,000: what the first row leaves
    // over, the second takes up.
    EXPECT_EQ(spread[0].quantity, 3300);
    EXPECT_EQ(spread[1].quantity, 1700);
    EXPECT_EQ(spread[2].quantity, 1100);
    EXPECT_NEAR(replacement.GetRepTotal(), 100000, 1000);
    replacement.SetEqualWeight(0);
    // Turning equal weights off does not merely clear a flag; it puts the mode back to the chosen
    // stocks.
    EXPECT_EQ(replacement.GetMode(), REPLACE_CHOSEN);
}

TEST_F(Families, AMemberTakenBackAmongTheOtherStocksIsThereOnce)
{
    quotes.Add("SH", "600101", "甲", SecurityType::AShare, 10);
    quotes.Add("SH", "600102", "乙", SecurityType::AShare, 20);
    CReplaceStopStockMgr& replacement = desk.Replacement();
    replacement.Init();
    // In this mode the replacements are the other members, so a halted stock that is taken back
    // joins the same list.
    replacement.SetMode(REPLACE_OTHER_MEMBERS);
    std::vector<ARBREPSTOCK> others(1);
    others[0].code = "600102";
    others[0].market = "SH";
    replacement.SetRepStocks(others);
    std::vector<ARBSTOPSTOCK> halted(1);
    halted[0].code = "600101";
    halted[0].market = "SH";
    halted[0].state = LIMIT_STATE_HALTED;
    halted[0].quantity = 1000;
    halted[0].secondPrice = 10;
    replacement.SetStopStocks(halted);
    // Copies the codes into strings, so each comparison sees the list as it is at that moment and
    // in its order.
    const auto codes = [&] {
        std::vector<std::string> listed;
        for (const ARBREPSTOCK& row : replacement.GetRepStocks())
            listed.emplace_back(row.code.view());
        return listed;
    };
    // The first argument is the row among the halted stocks. With 0 as the second the stock is
    // kept and joins the others; with 1 it is to be replaced and leaves them again.
    replacement.SelectStopStock(0, 0);
    replacement.SelectStopStock(0, 0);
    EXPECT_EQ(codes(), (std::vector<std::string>{"600102", "600101"})) << "taken back twice, listed once";
    replacement.SelectStopStock(0, 1);
    EXPECT_EQ(codes(), std::vector<std::string>{"600102"});
}

TEST_F(Families, TheOrderBeingBuiltFollowsItsLegsQuotesAndLimits)
{
    quotes.Add("SH", "600201", "整手", SecurityType::AShare, 10);
    quotes.Add("SH", "600202", "停牌", SecurityType::AShare, 10);
    quotes.Add("SH", "600203", "跌停", SecurityType::AShare, 10);
    // No price, no volume and nothing bid or asked is what marks a stock as halted, as opposed to
    // one that has merely not moved.
    quotes.Edit("600202", [](stock_hq& quote) {
        quote[Field::Last] = quote[Field::Volume] = quote[Field::BidPrice1] = quote[Field::AskPrice1] = 0;
    });
    // Trading exactly at its lower limit is enough to count as limit-down.
    quotes.Edit("600203", [](stock_hq& quote) { quote[Field::Last] = quote[Field::LowerLimit]; });
    CArbBuildInfo order(desk.accounts, desk.settings, LiveQuotes());
    std::vector<ARBLEG> legs(3);
    for (int n = 0; n < 3; ++n) {
        legs[n].code = Format("60020%d", n + 1);
        legs[n].market = "SH";
        legs[n].accountType = LEG_STOCK;
        // An odd quantity for the legs, so that rounding to whole lots shows. The halted and the
        // limit-down leg start with it too, and their zeros below are therefore the work of the
        // refresh.
        legs[n].targetQty = 150;
        legs[n].orderQty = 150;
        legs[n].sendFlag = 1;
        legs[n].state = LEG_OPENING;
    }
    order.SetLegs(legs);
    TRADESETBLOCK units = CTradeSetMgr::DefaultBlock(0);
    // Off by default. This switch is what keeps the limit-down stock from being bought.
    units.units[SLOT_STOCK_OPEN].limitSwitch = 1;
    // The offset is an index into a list of choices and not a number of steps: index 6 is one step
    // up, shown as +1 in the price text.
    units.units[SLOT_STOCK_OPEN].priceOffset = 6;  // "上浮1单位"
    order.SetTradeUnits(units);
    ASSERT_TRUE(order.RefreshLegs(false));
    const auto built = order.GetLegs();
    // The order is rounded up to 200 while the 150 wanted is the target.
    EXPECT_EQ(+built[0].orderQty, 200) << "150 shares are ordered as two lots";
    EXPECT_EQ(built[0].priceText.view(), "自动盘口+1");
    EXPECT_GT(+built[0].orderPrice, 0);
    EXPECT_EQ(built[1].changeText.view(), "停牌");
    EXPECT_EQ(+built[1].orderQty, 0);
    EXPECT_EQ(built[2].changeText.view(), "跌停");
    EXPECT_EQ(+built[2].orderQty, 0) << "跌停不买";
    EXPECT_EQ(built[0].tradeType.view(), "买入");
    EXPECT_FALSE(CArbBuildInfo(desk.accounts, desk.settings, LiveQuotes()).RefreshLegs(false))
        << "nothing without legs";
}

COMBSTOCK Stock(int sample, double price, double weight = 0)
{
    COMBSTOCK stock;
    stock.sampleQty = sample;
    // Both prices are the same, so the sizes do not depend on which price basis a test passes in.
    stock.last = stock.previousClose = price;
    stock.weight = weight;
    return stock;
}

TEST(Sizing, AWeightBasketCarriesEachRowsRoundingToTheRowsAfterIt)
{
    // 1,049 shares at 50 round down to 1,000: the 49 left over (2,450 yuan) raise what the next row gets, whose 540
    // shares at 10 become 553 and round up to 600 where alone they would have rounded down to 500.
    std::vector<COMBSTOCK> stocks{Stock(0, 50, 0.5245), Stock(0, 10, 0.054), Stock(0, 10, 0.05)};
    // Runs parallel to the stocks: the third entry says that the third row has no quote.
    std::vector<bool> quoted{true, true, false};
    // Not a whole number of lots, so any sizing of this row would change it.
    stocks[2].targetQty = 777;
    // The 10 is in units of 10,000 yuan. Row one gets 52,450 / 50 = 1,049 shares. The 2,450 left
    // over are added to the whole sum, not to the next row alone: 102,450 x 0.054 / 10 = 553
    // shares, which round to 600.
    SizeWeightBasket(stocks, quoted, 10, BASIS_CURRENT);
    EXPECT_EQ(stocks[0].targetQty, 1000);
    EXPECT_EQ(stocks[1].targetQty, 600);
    EXPECT_EQ(stocks[1].orderQty, 600);
    EXPECT_EQ(stocks[2].targetQty, 777) << "a row without a quote keeps its values";
}

TEST(Sizing, AQuantityBasketInUnitsOrMatchedToTheFutures)
{
    std::vector<COMBSTOCK> stocks{Stock(150, 10), Stock(149, 10), Stock(49, 10)};
    // Without matching, the target stays at the exact sample quantity and only the order is
    // rounded up to lots.
    SizeQuantityBasket(stocks, 1, false);
    EXPECT_EQ(stocks[0].targetQty, 150);
    EXPECT_EQ(stocks[0].orderQty, 200);
    // Starts again from the sample quantities, so the call before leaves no trace. Now the target
    // itself is rounded to the nearest lot, with one lot as the least.
    SizeQuantityBasket(stocks, 1, true);
    EXPECT_EQ(stocks[0].targetQty, 200);
    EXPECT_EQ(stocks[1].targetQty, 100) << "49 over a lot rounds down";
    EXPECT_EQ(stocks[2].targetQty, 100) << "a stock keeps at least a lot";
    const std::vector<bool> quoted{true, true, true};
    // Counts the sample quantities, not the lots sized above: 150 + 149 + 49 = 348 shares at 10
    // cost 3,480 per unit, so 348,000 yuan make 100 units.
    const auto units = UnitsForNotional(stocks, quoted, 34.8, BASIS_PREVIOUS_CLOSE);
    ASSERT_TRUE(units);
    EXPECT_NEAR(*units, 348000.0 / (348 * 10), 1e-9);
    // Without a single quote a unit has no price, so no number comes back, rather than a division
    // by zero.
    EXPECT_FALSE(UnitsForNotional(stocks, {false, false, false}, 34.8, BASIS_CURRENT));
}

TEST_F(Families, ADocumentOpenedAfterAnotherTakesTheContractsAndSubscriptionsOfItsOwn)
{
    CFutMgr& futures = desk.futures;
    // Starts from nothing, so the count below comes from this fixture's quotes and not from
    // families loaded before.
    futures.Forget();
    futures.InitFamilies();
    ASSERT_EQ(futures.GetFutRows(FAMILY_IF, false).size(), 2u);
    CVQUploadStocks& list = desk.subscriptions;
    const SecurityKey member[] = {{"SH", "600000"}};
    // The first document subscribes the member. The list remembers it, and unless forgotten would
    // treat it as nothing new later on.
    list.AddStocks(member);

    // The next document's market lists a contract more, and its quote service has subscribed nothing.
    quotes.Add("CF", "IF2609", "股指2609", SecurityType::IndexFuture, 3540);
    quotes.service.handlers.insert(quotes::SubscribeQuotes.Serve(
        [](std::span<const SecurityKey>, const GUID&, std::uint32_t) { return std::uint32_t{1}; }));
    // Both have to be forgotten before the families are set up again: the futures to find the
    // added contract, the list to send its codes to the new quote service.
    futures.Forget();
    list.Forget();
    futures.InitFamilies();
    EXPECT_EQ(futures.GetFutRows(FAMILY_IF, false).size(), 3u);
    EXPECT_EQ(list.AddStocks(member), 1) << "the member is subscribed again";
    // Leaves no families made from this fixture's quotes behind.
    futures.Forget();
}

TEST_F(Families, TheSubscriptionsKeepEveryCodeOnceAndGoOutWhenOneIsNew)
{
    int requests = 0;
    std::size_t lastCount = 0;
    quotes.service.handlers.insert(
        quotes::SubscribeQuotes.Serve([&](std::span<const SecurityKey> keys, const GUID&, std::uint32_t) {
            ++requests;
            // Kept apart from the number of requests, to tell a request for the whole list from
            // one for new codes alone.
            lastCount = keys.size();
            return std::uint32_t{1};
        }));
    // The list lasts as long as the process; each document starts it again, as this test does.
    CVQUploadStocks& list = desk.subscriptions;
    list.Forget();
    // One real code given twice with the cash placeholder between, so that the repeat is not next
    // to its first mention.
    const SecurityKey entries[] = {{"SH", "609901"}, {"SH", "XCASH"}, {"SH", "609901"}};
    EXPECT_EQ(list.AddStocks(entries), 1);
    EXPECT_EQ(list.Kept().size(), 1u) << "once, and never the cash placeholder";
    // The span covers just the first entry, which is already in the list.
    EXPECT_EQ(list.AddStocks(std::span(entries, 1)), 0) << "nothing new, nothing sent";
    EXPECT_EQ(requests, 1);
    // Sends even though nothing is new, unlike AddStocks.
    EXPECT_EQ(list.Resubscribe(), 1);
    EXPECT_EQ(lastCount, 1u) << "the whole list goes out again";
}

}  // namespace
}  // namespace tt::trading::indexarbitrage
