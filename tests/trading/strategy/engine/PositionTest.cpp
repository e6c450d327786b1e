// One position against answers written by the test: orders, reports, deals and cancels, the phases, the status
// texts, and the detail file.

#include "trading/core/api/DayOrders.h"
#include "trading/core/api/LegChecks.h"
#include "trading/strategy/engine/StrategyPosition.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/WriteBehind.h"
#include "support/saves/SlowSyncs.h"
#include "support/trading/DayOrders.h"
#include "support/ui/UiTest.h"
#include "trading/strategy/engine/api/Helpers.h"
#include "trading/strategy/engine/api/StrategyPositionBook.h"

#include "StrategyLegs.h"

#include <gmock/gmock.h>

#include <atomic>
#include <mutex>
#include <tuple>

namespace tt::strategy {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr std::string_view kFolder = "StrategyDesk\\TLInfo\\1\\";

class Position : public test::UiTest {
protected:
    Position()
    {
        EXPECT_TRUE(CreateFolder(DataPath(kFolder)));
        head.id = 1;
        head.sequence = 12;
        head.openDate = 20260302;
        head.openTime = 100000;
    }

    /// Waits until the position's wave has gone out, once its files were on disk.
    void Filed(const StrategyPosition& position)
    {
        EXPECT_TRUE(WaitUntil([&] { return !position.IsSending(); }));
    }

    /// Opens `position` to buy 100 of 600000 in order C1, which fills `dealt` of it, in `deals` deals, and works on;
    /// what the broker answers then.
    BrokerAnswers OpenWithAnOrderWorking(StrategyPosition& position, int dealt = 0, int deals = 1)
    {
        EXPECT_TRUE(position.Open(std::vector{Leg("600000")}, {}));
        Filed(position);
        tagAns_Fun1025 working;
        working.szCode = "600000";
        working.szContractNo = "C1";
        working.cBsType = SIDE_BUY;
        working.nOrderQty = 100;
        working.nDealQty = dealt;
        BrokerAnswers answers{.reports = {Report("600000", "000", "C1")}, .cancellable = {working}};
        for (int i = 0; dealt > 0 && i < deals; ++i) {
            tagAns_Fun1027& deal = answers.deals.emplace_back(
                Deal("600000", "C1", CATEGORY_NORMAL, i == 0 ? dealt - dealt / deals * (deals - 1) : dealt / deals));
            deal.szDealNo = Format("DC1-%d", i);
        }
        position.Refresh(answers, LINK_STATUS_LOGGED_IN);
        return answers;
    }

    /// The leg of OpenWithAnOrderWorking() follows its order C1 alone, whose cancels and deals still count, until the
    /// broker cancels C1 whole: its quantity comes back, and only then is the leg free.
    static void ExpectFollowedUntilCancelled(StrategyPosition& position, BrokerAnswers& answers)
    {
        EXPECT_EQ(+position.Legs()[0].row.onOrderQty, 100);
        EXPECT_EQ(+position.Legs()[0].row.orderState, LEG_ACCEPTED) << "C1's cancels and deals still count";
        answers.deals = {Deal("600000", "C1", CATEGORY_CANCEL, -100)};
        answers.cancellable.clear();
        position.Refresh(answers, LINK_STATUS_LOGGED_IN);
        EXPECT_EQ(+position.Legs()[0].row.onOrderQty, 0);
        EXPECT_EQ(+position.Legs()[0].row.orderState, LEG_FREE);
    }

    /// Where the position's files are kept as the program's end left them.
    static Path Killed() { return DataPath("StrategyDesk\\Killed"); }

    /// Copies the position's files aside as they stand now, as the program's end would leave them.
    static void KeepAsKilled()
    {
        std::filesystem::copy(DataPath(kFolder), Killed(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }

    /// The position that the next start reads from its files; none where they cannot be read.
    std::unique_ptr<StrategyPosition> ReadBack()
    {
        const auto stored = StrategyPosition::ReadHead(std::string(kFolder));
        if (!stored)
            return nullptr;
        auto restored = std::make_unique<StrategyPosition>(*stored, std::string(kFolder), Services());
        return restored->Load() ? std::move(restored) : nullptr;
    }

    /// The position that the next start reads from the files kept aside.
    std::unique_ptr<StrategyPosition> ReadBackKilled()
    {
        std::filesystem::remove_all(DataPath(kFolder));
        std::filesystem::copy(Killed(), DataPath(kFolder), std::filesystem::copy_options::recursive);
        return ReadBack();
    }

    /// The day's order `contract` of 100 of 600000, of the opening's batch, as the account lists it.
    static tagAns_Fun1024 OpeningDayOrder(std::string_view contract, char category = 0)
    {
        auto row = test::DayOrder<tagAns_Fun1024>({.code = "600000",
                                                   .contract = contract,
                                                   .group = "001120",
                                                   .side = SIDE_BUY,
                                                   .quantity = 100,
                                                   .date = 20260302,
                                                   .time = 100000});
        row.cOrderCategory = category;
        return row;
    }

    /// Opens `position` to buy 200 of 600000 and lets its first order C1 of 100 fill.
    void OpenWithHalfFilled(StrategyPosition& position)
    {
        STRATEGYLEG leg = Leg("600000");
        leg.targetQty = 200;
        ASSERT_TRUE(position.Open(std::vector{leg}, {}));
        Filed(position);
        position.Refresh(
            {.reports = {Report("600000", "000", "C1")}, .deals = {Deal("600000", "C1", CATEGORY_NORMAL, 100)}},
            LINK_STATUS_LOGGED_IN);
    }

    PositionServices Services()
    {
        return {.send =
                    [this](int, std::span<const trading::TRADEPARAM> orders) {
                        trading::SendResult result;
                        for (std::size_t i = 0; i < orders.size(); ++i) {
                            const auto sent = SentLeg(orders[i]);
                            sentCodes.push_back(Format("%d %s", sent.first, sent.second.code.view()));
                            sentLegs.push_back(sent);
                            if (unsent)
                                result.unsent.push_back({i, *unsent});
                        }
                        if (unsent)
                            return result;
                        if (atSend)
                            atSend();
                        result.sent = brokerTakes ? 1 : 0;
                        return result;
                    },
                .lastPrice = [this](const STRATEGYTLLEG&) { return price; },
                .feeRates = [] { return FEERATEALLDATA{}; },
                .log =
                    [this](std::string_view text, std::string_view, bool failed) {
                        logged.emplace_back(text);
                        failures += failed;
                    },
                .notify = {}};
    }

    /// The function of an order and what it orders, as a leg's row holds them.
    static std::pair<int, STRATEGYTLLEG> SentLeg(const trading::TRADEPARAM& order)
    {
        STRATEGYTLLEG row;
        const auto take = [&](const auto& param) {
            row.code = param.szCode;
            row.market = param.szMarket.view();
            row.orderTag = param.szOrderGroup;
            row.orderPrice = param.nPrice;
            row.side = param.cDirection;
        };
        if (const auto* stock = std::get_if<trading::StockOrderParam>(&order)) {
            take(*stock);
            row.orderQty = stock->nQty;
            return {FUN_STOCK_ORDER, row};
        }
        const auto& credit = std::get<trading::CreditOrderParam>(order);
        take(credit);
        row.orderQty = static_cast<int>(credit.llQty);
        row.creditKind = credit.cCreditKind;
        return {FUN_CREDIT_ORDER, row};
    }

    static STRATEGYLEG Leg(std::string_view code, int price = 100000) { return BuyLeg(code, 100, price); }

    static struExchangeOrderInfo Report(std::string_view code, std::string_view result, std::string_view contract)
    {
        struExchangeOrderInfo report;
        report.szCode = code;
        report.szResult = result;
        report.cDirection = SIDE_BUY;
        report.nOrderQty = 100;
        report.nOrderPrice = 100000;
        report.szOrderGroup = "001120";
        report.szContractNo = contract;
        report.szErrorText = "资金不足";
        report.nDate = 20260302;
        return report;
    }

    static tagAns_Fun1027 Deal(std::string_view code, std::string_view contract, char category, int quantity)
    {
        tagAns_Fun1027 deal;
        deal.szCode = code;
        deal.szContractNo = contract;
        deal.szOrderGroup = "001120";
        deal.szDealNo = Format("D%s", contract);
        deal.cOrderCategory = category;
        deal.nDealQty = quantity;
        deal.nDealPrice = 100000;
        deal.nDealDate = 20260302;
        return deal;
    }

    /// Opens 600000 and 600036 and fills both.
    void OpenFilled(StrategyPosition& position)
    {
        ASSERT_TRUE(position.Open(std::vector{Leg("600000"), Leg("600036")}, {}));
        Filed(position);
        BrokerAnswers answers{
            .reports = {Report("600000", "000", "C1"), Report("600036", "000", "C2")},
            .deals = {Deal("600000", "C1", CATEGORY_NORMAL, 100), Deal("600036", "C2", CATEGORY_NORMAL, 100)}};
        position.Refresh(answers, LINK_STATUS_LOGGED_IN);
        ASSERT_EQ(+position.Head().phase, TL_OPENED);
    }

    /// Closes the position by selling what `quantity` gives of each leg.
    void SellLegs(StrategyPosition& position, const std::function<int(const TLLeg&)>& quantity)
    {
        STRATEGYTLHEAD close = position.Head();
        close.phase = TL_CLOSING;
        std::vector<STRATEGYTLLEG> sales;
        for (const TLLeg& leg : position.Legs()) {
            STRATEGYTLLEG sale = leg.row;
            sale.side = SIDE_SELL;
            sale.orderQty = quantity(leg);
            sales.push_back(sale);
        }
        position.StartClose(close, sales, {});
        Filed(position);
    }

    /// Closes the position by selling 100 of each leg.
    void SellEveryLeg(StrategyPosition& position)
    {
        SellLegs(position, [](const TLLeg&) { return 100; });
    }

    /// The first leg and the head as a start would read them back from the position's files now.
    static std::pair<STRATEGYTLHEAD, STRATEGYTLLEG> OnFile()
    {
        const auto stored = StrategyPosition::ReadHead(std::string(kFolder));
        if (!stored)
            return {};
        StrategyPosition read(*stored, std::string(kFolder), {});
        return read.Load() ? std::pair(*stored, read.Legs()[0].row) : std::pair(*stored, STRATEGYTLLEG{});
    }

    STRATEGYTLHEAD head;
    double price = 10.0;  ///< of every leg's security
    bool brokerTakes = true;
    std::function<void()> atSend;  ///< runs as a batch goes out
    std::vector<std::string> sentCodes, logged;
    int failures = 0;                                     ///< lines logged as errors
    std::vector<std::pair<int, STRATEGYTLLEG>> sentLegs;  ///< each order as the trading core was given it
    std::optional<trading::UnsentReason> unsent;          ///< why the trading core leaves each order out
};

TEST_F(Position, AWaveGoesOnlyOnceTheWorkerHasItOnFileAndTheWindowGoesOnMeanwhile)
{
    StrategyPosition position(head, std::string(kFolder), Services());
    ASSERT_TRUE(position.Open(std::vector{Leg("600000")}, {}));
    // The send comes back to this thread, which has not turned since: the files are the worker's to write.
    EXPECT_TRUE(sentCodes.empty());
    EXPECT_TRUE(position.IsSending());
    // Pressed again meanwhile: the leg waits for its order already, and goes once.
    position.SendLegs(std::vector{position.Legs()[0].row});
    Filed(position);
    EXPECT_THAT(sentCodes, ElementsAre("1010 600000"));
    EXPECT_EQ(+position.Legs()[0].row.onOrderQty, 100);
}

TEST_F(Position, AWaveWhoseFilesCannotBeWrittenSendsNothingAndSaysSo)
{
    // A file where the position's folder should be.
    ASSERT_TRUE(ReplaceFile(DataPath("StrategyDesk\\Blocked"), Bytes(4, 1)));
    StrategyPosition position(head, "StrategyDesk\\Blocked\\1\\", Services());
    ASSERT_TRUE(position.Open(std::vector{Leg("600000")}, {}));
    Filed(position);
    EXPECT_TRUE(sentCodes.empty());
    const STRATEGYTLLEG leg = position.Legs()[0].row;
    EXPECT_EQ(+leg.orderState, LEG_FREE) << "free to go again";
    EXPECT_EQ(+leg.onOrderQty, 0);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged[0], testing::StartsWith(trading::UnfiledNotice("")));
    EXPECT_EQ(failures, 1);
}

TEST_F(Position, ADetailIsNeverOnFileWithoutItsHead)
{
    // A folder where the head's file should be: the head cannot be written, the detail may be.
    ASSERT_TRUE(CreateFolder(DataPath("StrategyDesk\\HeadBlocked\\1\\StrategyTLHead.head")));
    StrategyPosition position(head, "StrategyDesk\\HeadBlocked\\1\\", Services());
    ASSERT_TRUE(position.Open(std::vector{Leg("600000")}, {}));
    Filed(position);
    EXPECT_TRUE(sentCodes.empty());
    // A detail alone would be taken for a position whose head was lost at the next start.
    EXPECT_FALSE(FileExists(DataPath("StrategyDesk\\HeadBlocked\\1\\StrategyTLDetail.Detail")));
}

TEST_F(Position, SendsTheLegsThatCanBeOrderedAndLogsThem)
{
    StrategyPosition position(head, std::string(kFolder), Services());
    ASSERT_TRUE(position.Open(std::vector{Leg("600000"), Leg("600036", 0)}, {}));
    Filed(position);
    EXPECT_THAT(sentCodes, ElementsAre("1010 600000"));
    const auto legs = position.Legs();
    EXPECT_EQ(+legs[0].row.orderState, LEG_SENT);
    EXPECT_EQ(+legs[0].row.onOrderQty, 100);
    EXPECT_EQ(+legs[1].row.orderState, LEG_FREE) << "a leg without a price is not ordered";
    EXPECT_EQ(legs[0].row.orderTag.view(), "001120");
    EXPECT_THAT(logged, ElementsAre("买入委托(代码：600000 委托价格：10.00, 委托数量：100)请求已发送"));

    StrategyPosition empty(head, std::string(kFolder), Services());
    EXPECT_FALSE(empty.Open({}, {}));
}

TEST_F(Position, ALegWhoseOrderTheTradeLayerLeavesOutSaysWhyAndStaysFree)
{
    unsent = trading::UnsentReason::NoHolder;
    StrategyPosition position(head, std::string(kFolder), Services());
    ASSERT_TRUE(position.Open(std::vector{Leg("600000")}, {}));
    Filed(position);
    ASSERT_EQ(sentLegs.size(), 1u);
    EXPECT_EQ(sentLegs[0].second.market.view(), "SH") << "the leg's market names the entry that trades it";
    const STRATEGYTLLEG leg = position.Legs()[0].row;
    EXPECT_EQ(+leg.orderState, LEG_FREE) << "free to go again";
    EXPECT_EQ(+leg.onOrderQty, 0);
    EXPECT_EQ(leg.status.view(), "开仓失败-直接买入 (无该市场股东账户)");
    EXPECT_THAT(logged, ElementsAre("证券[代码:600000, 错误:无该市场股东账户]委托失败"));
    EXPECT_EQ(failures, 1);

    // The refresh keeps saying it until the next order of the leg.
    position.Refresh({}, LINK_STATUS_LOGGED_IN);
    EXPECT_EQ(position.Legs()[0].row.status.view(), "开仓失败-直接买入 (无该市场股东账户)");
}

TEST_F(Position, LegsAreSentAgainOnlyOnceTheirOrderIsNoLongerOnItsWay)
{
    StrategyPosition position(head, std::string(kFolder), Services());
    ASSERT_TRUE(position.Open(std::vector{Leg("600000"), Leg("600036", 0)}, {}));
    Filed(position);
    EXPECT_TRUE(position.IsLegBusy("600000"));
    EXPECT_FALSE(position.IsLegBusy("600036"));
    EXPECT_TRUE(position.IsLegBusy("000000")) << "an unknown leg is never sent";

    sentCodes.clear();
    auto rows = std::vector{position.Legs()[0].row, position.Legs()[1].row};
    rows[1].orderPrice = 123400;
    position.SendLegs(rows);
    Filed(position);
    EXPECT_THAT(sentCodes, ElementsAre("1010 600036")) << "the first leg's order is still on its way";
    EXPECT_EQ(+position.Legs()[1].row.orderPrice, 123400);
}

TEST_F(Position, ARefusedSendLeavesTheLegsFree)
{
    brokerTakes = false;
    StrategyPosition position(head, std::string(kFolder), Services());
    ASSERT_TRUE(position.Open(std::vector{Leg("600000")}, {}));
    Filed(position);
    EXPECT_EQ(+position.Legs()[0].row.orderState, LEG_FREE);
    EXPECT_TRUE(logged.empty());
}

TEST_F(Position, EachWaveIsOnFileBeforeItGoesOutAndAWaveOfWhichNothingWentIsForgotten)
{
    // What a program ended in the middle of each send would find at its next start.
    std::optional<std::pair<STRATEGYTLHEAD, STRATEGYTLLEG>> atSendOnFile;
    atSend = [&] { atSendOnFile = OnFile(); };
    const auto expectOnFile = [&](std::string_view wave, int phase, std::string_view tag, int onOrder) {
        ASSERT_TRUE(atSendOnFile) << wave << ": nothing went out";
        const auto& [stored, leg] = *atSendOnFile;
        EXPECT_EQ(+stored.phase, phase) << wave;
        EXPECT_EQ(stored.orderTag.view(), tag) << wave;
        EXPECT_EQ(leg.code.view(), "600000") << wave;
        EXPECT_EQ(leg.orderTag.view(), tag) << wave;
        EXPECT_EQ(+leg.orderState, LEG_SENT) << wave;
        EXPECT_EQ(+leg.onOrderQty, onOrder) << wave;
        atSendOnFile.reset();
    };
    const auto refuse = [](StrategyPosition& position) {
        auto report = Report("600000", "111", "");
        report.szOrderGroup = position.Head().orderTag;
        report.cDirection = position.Legs()[0].row.side;
        position.Refresh({.reports = {report}}, LINK_STATUS_LOGGED_IN);
    };

    StrategyPosition position(head, std::string(kFolder), Services());
    ASSERT_TRUE(position.Open(std::vector{Leg("600000")}, {}));
    Filed(position);
    expectOnFile("open", TL_OPENING, "001120", 100);

    refuse(position);
    position.SendLegs(std::vector{position.Legs()[0].row});
    Filed(position);
    expectOnFile("re-buy", TL_OPENING, "001120", 100);

    SellEveryLeg(position);
    expectOnFile("close", TL_CLOSING, "001121", 100);

    refuse(position);
    brokerTakes = false;
    position.SendLegs(std::vector{position.Legs()[0].row});
    Filed(position);
    ASSERT_TRUE(atSendOnFile);
    EXPECT_EQ(+atSendOnFile->second.orderState, LEG_SENT) << "written before the send";
    // Written again by the worker, behind the window thread.
    EXPECT_TRUE(WaitUntil([&] { return OnFile().second.orderState == LEG_FREE; }));
    const STRATEGYTLLEG forgotten = OnFile().second;
    EXPECT_EQ(+forgotten.orderState, LEG_FREE) << "nothing went: the leg is free on file too";
    EXPECT_EQ(+forgotten.onOrderQty, 0);
    EXPECT_EQ(+forgotten.sendTime, 0);

    // A chase orders later what it marks now, and the window thread that marks it never waits for the disk.
    test::SlowSyncs syncs;
    position.MarkLegSent("600000", 100);
    EXPECT_EQ(+OnFile().second.onOrderQty, 100);
    position.MarkLegFailed("600000", 100);
    EXPECT_EQ(+OnFile().second.orderState, LEG_FREE);
    EXPECT_EQ(syncs.onWatchedThread, 0);
}

TEST_F(Position, ARefusedReportFreesTheLegOnceAndShowsTheBrokersError)
{
    StrategyPosition position(head, std::string(kFolder), Services());
    ASSERT_TRUE(position.Open(std::vector{Leg("600000")}, {}));
    Filed(position);
    logged.clear();
    BrokerAnswers answers{.reports = {Report("600000", "111", "")}};
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_EQ(position.Refresh(answers, LINK_STATUS_LOGGED_IN), 0);
    const STRATEGYTLLEG row = position.Legs()[0].row;
    EXPECT_EQ(+row.orderState, LEG_FREE);
    EXPECT_EQ(row.status.view(), "开仓失败-直接买入 (资金不足)");
    EXPECT_THAT(logged, ElementsAre("证券[代码:600000, 错误:资金不足]委托失败")) << "a report seen again is not new";
    EXPECT_EQ(failures, 1) << "the refusal is an error";
    EXPECT_EQ(position.Refresh(answers, LINK_STATUS_DOWN), 2);
}

TEST_F(Position, ARefusedOrderBesideOneStillWorkingTakesOffOnlyItsOwnQuantity)
{
    StrategyPosition position(head, std::string(kFolder), Services());
    BrokerAnswers answers = OpenWithAnOrderWorking(position);
    ASSERT_FALSE(position.IsLegBusy("600000")) << "its order works on the book: the leg may be sent again";

    // The second order is refused; the first still works.
    position.SendLegs(std::vector{position.Legs()[0].row});
    Filed(position);
    ASSERT_EQ(+position.Legs()[0].row.onOrderQty, 200);
    struExchangeOrderInfo refused = Report("600000", "111", "C2");
    refused.nTime = 100500;
    answers.reports.push_back(refused);
    position.Refresh(answers, LINK_STATUS_LOGGED_IN);
    ExpectFollowedUntilCancelled(position, answers);
}

TEST_F(Position, AChaseGivenUpWhileTheChasedOrderStillWorksKeepsItFollowed)
{
    StrategyPosition position(head, std::string(kFolder), Services());
    BrokerAnswers answers = OpenWithAnOrderWorking(position);

    // The order detail chases C1, then gives the chase up: no cancel showed, so C1 still works.
    position.MarkLegSent("600000", 100);
    position.MarkLegFailed("600000", 100);
    ExpectFollowedUntilCancelled(position, answers);
}

TEST_F(Position, EachLegGoesAsTheBusinessOfItsKindForItsOwnQuantity)
{
    // Each leg in its list, as it opens, closes and is re-ordered, and the function that the business goes by.
    struct Case {
        std::string_view code;
        LegList list;
        std::string_view opens, closes;
        int openFunction, closeFunction;
    };
    const Case cases[] = {
        {"600000", LEG_LIST_LONG, "直接买入", "直接卖出", FUN_STOCK_ORDER, FUN_STOCK_ORDER},
        {"600036", LEG_LIST_LONG, "融资买入", "直接卖出", FUN_CREDIT_ORDER, FUN_STOCK_ORDER},
        {"000001", LEG_LIST_SHORT, "融券卖出", "买券还券", FUN_CREDIT_ORDER, FUN_CREDIT_ORDER},
    };
    const auto quantityOf = [](std::size_t index, int phase) { return static_cast<int>(index + 1) * 100 + phase; };
    std::vector<STRATEGYLEG> longLegs, shortLegs;
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        STRATEGYLEG leg = Leg(cases[index].code);
        const TradeKind kind = *GetTradeKindByText(cases[index].opens);
        leg.side = kind.side;
        leg.creditKind = kind.creditKind;
        leg.targetQty = leg.orderQty = quantityOf(index, 0);
        (cases[index].list == LEG_LIST_LONG ? longLegs : shortLegs).push_back(leg);
    }
    // What went out since the last look, checked against the kinds of one phase and its quantities.
    const auto expectSent = [&](int phase, bool closing) {
        ASSERT_EQ(sentLegs.size(), std::size(cases)) << phase;
        for (std::size_t index = 0; index < std::size(cases); ++index) {
            const Case& leg = cases[index];
            const auto [function, row] = sentLegs[index];
            const TradeKind kind = *GetTradeKindByText(closing ? leg.closes : leg.opens);
            EXPECT_EQ(row.code.view(), leg.code) << phase;
            EXPECT_EQ(function, closing ? leg.closeFunction : leg.openFunction) << leg.code << " " << phase;
            EXPECT_EQ(row.side, kind.side) << leg.code << " " << phase;
            EXPECT_EQ(row.creditKind, kind.creditKind) << leg.code << " " << phase;
            EXPECT_EQ(+row.orderQty, quantityOf(index, phase)) << leg.code << " " << phase;
        }
        sentLegs.clear();
    };
    // A refused report leaves every leg free for its next order.
    const auto refuseAll = [&](StrategyPosition& position) {
        BrokerAnswers refused;
        for (const TLLeg& leg : position.Legs()) {
            refused.reports.push_back(Report(leg.row.code.view(), "111", ""));
            refused.reports.back().szOrderGroup = position.Head().orderTag;
            refused.reports.back().cDirection = leg.row.side;
            refused.reports.back().nOrderQty = leg.row.orderQty;
        }
        position.Refresh(refused, LINK_STATUS_LOGGED_IN);
    };

    StrategyPosition position(head, std::string(kFolder), Services());
    ASSERT_TRUE(position.Open(longLegs, shortLegs));
    Filed(position);
    expectSent(0, false);
    // A re-buy of the opening keeps each leg's business.
    refuseAll(position);
    std::vector<STRATEGYTLLEG> rebuy;
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        STRATEGYTLLEG row = position.Legs()[index].row;
        row.orderQty = quantityOf(index, 1);
        rebuy.push_back(row);
    }
    position.SendLegs(rebuy);
    Filed(position);
    expectSent(1, false);

    STRATEGYTLHEAD close = position.Head();
    close.phase = TL_CLOSING;
    std::vector<STRATEGYTLLEG> longCloses, shortCloses;
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        STRATEGYTLLEG row = position.Legs()[index].row;
        const TradeKind kind = *GetTradeKindByText(cases[index].closes);
        row.side = kind.side;
        row.creditKind = kind.creditKind;
        row.orderQty = quantityOf(index, 2);
        (cases[index].list == LEG_LIST_LONG ? longCloses : shortCloses).push_back(row);
    }
    position.StartClose(close, longCloses, shortCloses);
    Filed(position);
    expectSent(2, true);
    // A re-buy of the close goes as the close did.
    refuseAll(position);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        rebuy[index] = position.Legs()[index].row;
        rebuy[index].orderQty = quantityOf(index, 3);
    }
    position.SendLegs(rebuy);
    Filed(position);
    expectSent(3, true);
}

TEST_F(Position, OpensWhenEveryLegIsFilledAndClosesTheSameWay)
{
    StrategyPosition position(head, std::string(kFolder), Services());
    ASSERT_TRUE(position.Open(std::vector{Leg("600000"), Leg("600036")}, {}));
    Filed(position);
    BrokerAnswers answers{.reports = {Report("600000", "000", "C1"), Report("600036", "000", "C2")},
                          .deals = {Deal("600000", "C1", CATEGORY_NORMAL, 100)}};
    position.Refresh(answers, LINK_STATUS_LOGGED_IN);
    EXPECT_EQ(+position.Head().phase, TL_OPENING) << "one leg is still open";
    EXPECT_EQ(position.Legs()[0].row.status.view(), "开仓完成");
    EXPECT_EQ(position.Legs()[1].row.status.view(), "正在开仓-直接买入");

    answers.deals.push_back(Deal("600036", "C2", CATEGORY_NORMAL, 100));
    position.Refresh(answers, LINK_STATUS_LOGGED_IN);
    EXPECT_EQ(+position.Head().phase, TL_OPENED);
    EXPECT_EQ(+position.Head().openedLegs, 2);
    EXPECT_DOUBLE_EQ(position.Legs()[1].row.openAmount, 1000);
    EXPECT_EQ(+position.Legs()[1].row.orderState, LEG_FREE) << "all that was on order is filled";

    sentCodes.clear();
    SellEveryLeg(position);
    EXPECT_EQ(sentCodes.size(), 2u);
    EXPECT_EQ(position.Head().orderTag.view(), "001121");
    BrokerAnswers closing;
    for (const auto& [code, contract] : {std::pair{"600000", "C3"}, {"600036", "C4"}}) {
        auto report = Report(code, "000", contract);
        report.szOrderGroup = "001121";
        report.cDirection = SIDE_SELL;
        closing.reports.push_back(report);
        auto deal = Deal(code, contract, CATEGORY_NORMAL, 100);
        deal.szOrderGroup = "001121";
        closing.deals.push_back(deal);
    }
    position.Refresh(closing, LINK_STATUS_LOGGED_IN);
    EXPECT_EQ(+position.Head().phase, TL_CLOSED);
    EXPECT_GT(+position.Head().closeDate, 0);
    EXPECT_EQ(position.Legs()[0].row.status.view(), "平仓完成");
}

TEST_F(Position, ALegThatItsCloseHeldBackSaysWhatStaysOpenAndWhy)
{
    Clock::Freeze({20260302, 100000});
    StrategyPosition position(head, std::string(kFolder), Services());
    ASSERT_NO_FATAL_FAILURE(OpenFilled(position));
    // The shares of 600036 were bought today: its close orders none of them.
    sentCodes.clear();
    SellLegs(position, [](const TLLeg& leg) { return leg.row.code.view() == "600000" ? 100 : 0; });
    EXPECT_EQ(sentCodes, std::vector<std::string>{"1010 600000"}) << "nothing of 600036";
    auto report = Report("600000", "000", "C3");
    report.szOrderGroup = "001121";
    report.cDirection = SIDE_SELL;
    auto deal = Deal("600000", "C3", CATEGORY_NORMAL, 100);
    deal.szOrderGroup = "001121";
    position.Refresh({.reports = {report}, .deals = {deal}}, LINK_STATUS_LOGGED_IN);
    EXPECT_EQ(+position.Head().phase, TL_CLOSING) << "100 shares stay open";
    EXPECT_EQ(position.Legs()[0].row.status.view(), "平仓完成");
    EXPECT_EQ(position.Legs()[1].row.status.view(), trading::HeldOverText(100));
    // The next day the shares may be sold: the leg says what to do.
    Clock::Freeze({20260303, 100000});
    position.Refresh({}, LINK_STATUS_LOGGED_IN);
    EXPECT_EQ(position.Legs()[1].row.status.view(), "未平100：请平仓补单");
    Clock::Reset();
}

TEST_F(Position, ACloseThatHeldItsOnlyFilledLegBackHasClosedNothingAndNoRefusalOfTheOpeningIsAFailedClose)
{
    StrategyPosition position(head, std::string(kFolder), Services());
    ASSERT_TRUE(position.Open(std::vector{Leg("600000"), Leg("600036")}, {}));
    Filed(position);
    // 600036 was refused: it opened nothing. 600000 filled today, and its close sells none of it.
    position.Refresh({.reports = {Report("600000", "000", "C1"), Report("600036", "111", "")},
                      .deals = {Deal("600000", "C1", CATEGORY_NORMAL, 100)}},
                     LINK_STATUS_LOGGED_IN);
    ASSERT_EQ(position.Legs()[1].row.status.view(), "开仓失败-直接买入 (资金不足)");
    SellLegs(position, [](const TLLeg&) { return 0; });
    position.Refresh({}, LINK_STATUS_LOGGED_IN);
    EXPECT_EQ(FormatTLProgress(position.Head()), "正在平仓(50.00%)") << "the empty leg is closed from the start";
    EXPECT_EQ(position.Legs()[0].row.status.view(), trading::HeldOverText(100));
    EXPECT_EQ(position.Legs()[1].row.status.view(), "平仓完成") << "nothing to close, and no close of it refused";
}

TEST_F(Position, ALegClosedTheNextDayGainsWhatItsDealsGaveLessTheFeesCharged)
{
    // Rates that estimate 20.00 of commission and 10 in 10,000 of the value beside it: the broker charged 5.00 for the
    // purchase and 5.50 for the sale. A leg whose deals told no fee keeps the estimate, at the price it closed at.
    const struct {
        double boughtFee, soldFee, fees;
    } cases[] = {{5, 5.5, 10.5}, {0, 0, 20 + 9.5 * 100 * 10 / 10000}};
    const auto services = [this] {
        PositionServices services = Services();
        services.feeRates = [] {
            FEERATEALLDATA rates;
            rates.shanghaiCredit.minimumFee = 10;
            rates.shanghaiCredit.sellExtraRate = 10;
            return rates;
        };
        return services;
    };
    for (const auto& [boughtFee, soldFee, fees] : cases) {
        SCOPED_TRACE(fees);
        Clock::Freeze({20260302, 100000});
        {
            StrategyPosition position(head, std::string(kFolder), services());
            ASSERT_TRUE(position.Open(std::vector{Leg("600000")}, {}));
            Filed(position);
            tagAns_Fun1027 bought = Deal("600000", "C1", CATEGORY_NORMAL, 100);
            bought.dFee = boughtFee;
            position.Refresh({.reports = {Report("600000", "000", "C1")}, .deals = {bought}}, LINK_STATUS_LOGGED_IN);
            ASSERT_EQ(+position.Head().phase, TL_OPENED);
        }
        Clock::Freeze({20260303, 100000});
        const auto stored = StrategyPosition::ReadHead(std::string(kFolder));
        ASSERT_TRUE(stored);
        StrategyPosition position(*stored, std::string(kFolder), services());
        ASSERT_TRUE(position.Load());
        // Read back, it closes once the account has told its day, which holds no order of it yet.
        position.Refresh({}, LINK_STATUS_LOGGED_IN);
        SellEveryLeg(position);
        auto report = Report("600000", "000", "C2");
        report.szOrderGroup = "001121";
        report.cDirection = SIDE_SELL;
        report.nDate = 20260303;
        tagAns_Fun1027 sold = Deal("600000", "C2", CATEGORY_NORMAL, 100);
        sold.szOrderGroup = "001121";
        sold.nDealPrice = 95000;
        sold.nDealDate = 20260303;
        sold.dFee = soldFee;
        // Whatever the price is now, or none known: the leg is closed.
        for (const double now : {10.0, 0.0}) {
            price = now;
            position.Refresh({.reports = {report}, .deals = {sold}}, LINK_STATUS_LOGGED_IN);
            ASSERT_EQ(+position.Head().phase, TL_CLOSED);
            const STRATEGYTLLEG row = position.Legs()[0].row;
            EXPECT_DOUBLE_EQ(row.fees, fees) << now;
            EXPECT_DOUBLE_EQ(row.profit, 950 - 1000 - fees) << now;
        }
    }
    Clock::Reset();
}

TEST_F(Position, APositionReadBackSaysThatItsAccountIsLoggedOutOrLostAndKnowsItsDayOnceItAnswers)
{
    head.fundAccount = "66040001";
    {
        StrategyPosition opened(head, std::string(kFolder), Services());
        OpenWithAnOrderWorking(opened);
    }
    const auto stored = StrategyPosition::ReadHead(std::string(kFolder));
    ASSERT_TRUE(stored);
    std::atomic<int> status = -1, asked = 0;
    PositionServices services = Services();
    services.linkStatus = [&] {
        ++asked;
        return +status;
    };
    services.answers = [] { return BrokerAnswers{.answered = true}; };
    StrategyPosition restored(*stored, std::string(kFolder), services);
    ASSERT_TRUE(restored.Load());
    restored.SetObserved(true);
    restored.Start();
    for (const auto& [link, down, text] : {std::tuple{-1, ACCOUNT_LOGGED_OUT, "账号66040001未登录"},
                                           {+LINK_STATUS_DOWN, ACCOUNT_LINK_LOST, "账号66040001连接中断"}}) {
        status = link;
        asked = 0;
        ASSERT_TRUE(WaitUntil([&] { return asked >= 2; }));
        const STRATEGYTLHEAD shown = restored.Head();
        EXPECT_EQ(+shown.accountDown, down) << text;
        EXPECT_EQ(+shown.ordersUnread, 1) << text;
        EXPECT_EQ(FormatTLProgress(shown), text);
    }
    status = LINK_STATUS_LOGGED_IN;
    EXPECT_TRUE(WaitUntil([&] { return OrdersKnown(restored.Head()); })) << "its own account has told the day";
}

TEST_F(Position, ALegKeepsItsOpeningTimeAndIsClosingOnlyOnceTheBrokerTookItsClose)
{
    Clock::Freeze({20260302, 100000});
    StrategyPosition position(head, std::string(kFolder), Services());
    ASSERT_NO_FATAL_FAILURE(OpenFilled(position));

    Clock::Freeze({20260305, 140000});
    SellEveryLeg(position);
    BrokerAnswers closing;
    for (const auto& [code, result] : {std::pair{"600000", "000"}, {"600036", "111"}}) {
        auto report = Report(code, result, code);
        report.szOrderGroup = "001121";
        report.cDirection = SIDE_SELL;
        closing.reports.push_back(report);
    }
    Clock::Freeze({20260305, 140005});
    position.Refresh(closing, LINK_STATUS_LOGGED_IN);
    Clock::Reset();

    const STRATEGYTLLEG taken = position.Legs()[0].row;
    const STRATEGYTLLEG refused = position.Legs()[1].row;
    for (const STRATEGYTLLEG& row : {taken, refused}) {
        EXPECT_EQ(+row.openDate, +head.openDate) << row.code.view() << ": the closing send is not the opening";
        EXPECT_EQ(+row.openTime, +head.openTime) << row.code.view();
    }
    EXPECT_EQ(+taken.closeDate, 20260305);
    EXPECT_EQ(+taken.closeTime, 140005);
    EXPECT_EQ(+refused.closeDate, 0) << "the broker refused its close";
    EXPECT_EQ(+refused.closeTime, 0);
}

TEST_F(Position, TheHeadAddsUpItsLegsAtTheirPrices)
{
    StrategyPosition position(head, std::string(kFolder), Services());
    auto sold = Leg("600036");
    sold.side = SIDE_SELL;
    ASSERT_TRUE(position.Open(std::vector{Leg("600000")}, std::vector{sold}));
    Filed(position);
    BrokerAnswers answers{
        .reports = {Report("600000", "000", "C1"), Report("600036", "000", "C2")},
        .deals = {Deal("600000", "C1", CATEGORY_NORMAL, 100), Deal("600036", "C2", CATEGORY_NORMAL, 100)}};
    answers.reports[1].cDirection = SIDE_SELL;
    position.Refresh(answers, LINK_STATUS_LOGGED_IN);
    position.RefreshTotals([](const STRATEGYTLLEG& leg) { return leg.code.view() == "600000" ? 11.0 : 9.0; });
    const STRATEGYTLHEAD totals = position.Head();
    EXPECT_DOUBLE_EQ(totals.longValue, 1100);
    EXPECT_DOUBLE_EQ(totals.shortValue, 900);
    EXPECT_DOUBLE_EQ(totals.openAmount, 2000);
    // The legs' own profits are at the price of their last refresh, 10.00: none.
    EXPECT_DOUBLE_EQ(totals.profit, 0);
    EXPECT_DOUBLE_EQ(totals.profitRatio, 0);
}

TEST_F(Position, ACancelRowSettlesItsOrderOnce)
{
    StrategyPosition position(head, std::string(kFolder), Services());
    ASSERT_TRUE(position.Open(std::vector{Leg("600000")}, {}));
    Filed(position);
    BrokerAnswers answers{.reports = {Report("600000", "000", "C1")}};
    position.Refresh(answers, LINK_STATUS_LOGGED_IN);
    auto cancel = Deal("600000", "C1", CATEGORY_CANCEL, -100);
    answers.deals = {cancel, cancel};
    position.Refresh(answers, LINK_STATUS_LOGGED_IN);
    position.Refresh(answers, LINK_STATUS_LOGGED_IN);
    EXPECT_EQ(+position.Legs()[0].row.onOrderQty, 0);
    EXPECT_EQ(+position.Legs()[0].orders[0].outstandingQty, 0);
}

TEST_F(Position, TheDetailFileBringsBackLegsAndOrders)
{
    {
        // Written by the position's worker, at the latest when it ends.
        StrategyPosition position(head, std::string(kFolder), Services());
        ASSERT_TRUE(position.Open(std::vector{Leg("600000"), Leg("600036")}, {}));
        Filed(position);
        position.Refresh({.reports = {Report("600036", "000", "C2")}}, LINK_STATUS_LOGGED_IN);
    }
    StrategyPosition restored(head, std::string(kFolder), Services());
    ASSERT_TRUE(restored.Load());
    const auto legs = restored.Legs();
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_TRUE(legs[0].orders.empty());
    ASSERT_EQ(legs[1].orders.size(), 1u);
    EXPECT_EQ(legs[1].orders[0].report.szContractNo.view(), "C2");
    EXPECT_EQ(+legs[1].row.orderArray, 0u) << "the stored pointer slot means nothing";

    STRATEGYTLHEAD unopened = head;
    unopened.openDate = 0;
    StrategyPosition refused(unopened, std::string(kFolder), Services());
    EXPECT_FALSE(refused.Load());
}

TEST_F(Position, APositionReadBackBeforeItsReportsTakesUpItsOrdersOfTheDay)
{
    {
        // Both orders went out; the program was ended before their reports came, and they died with it.
        StrategyPosition position(head, std::string(kFolder), Services());
        ASSERT_TRUE(position.Open(std::vector{Leg("600000"), Leg("600036")}, {}));
        Filed(position);
    }
    const auto read = ReadBack();
    ASSERT_TRUE(read);
    StrategyPosition& restored = *read;
    const DateTime sent = Clock::Now();  // before the position was read back, at the latest
    const auto order = test::DayOrder<tagAns_Fun1024>({.code = "600000",
                                                       .contract = "C1",
                                                       .group = "001120",
                                                       .side = SIDE_BUY,
                                                       .quantity = 100,
                                                       .date = sent.date,
                                                       .time = sent.time});
    tagAns_Fun1024 other = order;
    other.szContractNo = "C9";
    other.szOrderGroup = "001130";  // another position's
    const BrokerAnswers answers{.deals = {Deal("600000", "C1", CATEGORY_NORMAL, 100)}, .orders = {order, other}};
    // Until the account has told its day, the progress that the files give is of another run.
    EXPECT_EQ(FormatTLProgress(restored.Head()), "状态未知");
    BrokerAnswers unanswered;
    unanswered.answered = false;
    restored.Refresh(unanswered, LINK_STATUS_LOGGED_IN);
    EXPECT_EQ(FormatTLProgress(restored.Head()), "状态未知") << "the empty lists of a query not answered yet";
    // Meanwhile no leg is ordered again, nor closed: what they filled is not known.
    EXPECT_TRUE(restored.IsLegBusy("600036"));
    std::vector<STRATEGYTLLEG> again;
    for (const TLLeg& leg : restored.Legs())
        again.push_back(leg.row);
    sentCodes.clear();
    restored.SendLegs(again);
    STRATEGYTLHEAD closing = restored.Head();
    closing.phase = TL_CLOSING;
    EXPECT_FALSE(restored.StartClose(closing, again, {}));
    EXPECT_TRUE(sentCodes.empty()) << "nothing went";
    EXPECT_EQ(+restored.Head().phase, TL_OPENING);
    logged.clear();
    for (int pass = 0; pass < 2; ++pass)
        restored.Refresh(answers, LINK_STATUS_LOGGED_IN);
    EXPECT_EQ(FormatTLProgress(restored.Head()), "正在开仓(50.00%)");
    for (const std::string& line : logged)
        EXPECT_EQ(line.find("委托成功"), std::string::npos) << "this run did not send it: " << line;
    EXPECT_EQ(+StrategyPosition::ReadHead(std::string(kFolder))->ordersUnread, 0) << "never written";
    const auto legs = restored.Legs();
    ASSERT_EQ(legs[0].orders.size(), 1u) << "taken up once, and only its own";
    EXPECT_EQ(+legs[0].row.openedQty, 100);
    EXPECT_EQ(legs[1].row.status.view(), "委托结果未知，请查当日委托")
        << "sent, and found nowhere: not an order that did nothing";
}

TEST_F(Position, AnOrderSentAfterARestartIsNotTakenUpAsOneWhoseReportDied)
{
    Clock::Freeze({20260302, 100000});
    {
        // The first 100 of 200 went and filled; then the program was ended.
        StrategyPosition position(head, std::string(kFolder), Services());
        OpenWithHalfFilled(position);
    }
    const auto read = ReadBack();
    ASSERT_TRUE(read);
    StrategyPosition& restored = *read;
    BrokerAnswers answers{.deals = {Deal("600000", "C1", CATEGORY_NORMAL, 100)}, .orders = {OpeningDayOrder("C1")}};
    restored.Refresh(answers, LINK_STATUS_LOGGED_IN);
    ASSERT_FALSE(restored.IsLegBusy("600000"));

    // The rest is bought in the second of the read: the account lists it before its report comes, which the broker
    // times otherwise.
    restored.SendLegs(std::vector{restored.Legs()[0].row});
    Filed(restored);
    answers.orders.push_back(OpeningDayOrder("C2"));
    restored.Refresh(answers, LINK_STATUS_LOGGED_IN);
    EXPECT_EQ(restored.Legs()[0].orders.size(), 1u) << "its own order waits for its report";
    EXPECT_NE(restored.Legs()[0].row.status.view(), "委托结果未知，请查当日委托");

    answers.reports = {Report("600000", "000", "C2")};
    answers.deals.push_back(Deal("600000", "C2", CATEGORY_NORMAL, 100));
    for (int pass = 0; pass < 2; ++pass)
        restored.Refresh(answers, LINK_STATUS_LOGGED_IN);
    Clock::Reset();
    const TLLeg leg = restored.Legs()[0];
    EXPECT_EQ(leg.orders.size(), 2u) << "each order listed once";
    EXPECT_EQ(+leg.row.openedQty, 200) << "and its fill counted once";
    EXPECT_EQ(+leg.row.onOrderQty, 200);
}

/// What the account shows on the morning after a day whose order of 100 the position bought part of and left working:
/// nothing of its own, or today's order of the position that the broker gave yesterday's contract number again, with
/// what it filled and still works. The position is read back from its files, or ran on through the night.
struct NextMorning {
    std::string name;
    int dealtYesterday;
    bool numberGivenAgain;
    int opened;  ///< what the leg has bought
    int onOrder;
    bool busy;
    int dealsYesterday = 1;  ///< in how many deals it filled what it filled
    bool readBack = true;
};

class NextDay : public Position, public ::testing::WithParamInterface<NextMorning> {};

TEST_P(NextDay, TheOrdersOfTheDayBeforeHaveEndedAndTheLegIsFreeWithWhatTheyFilled)
{
    const NextMorning& morning = GetParam();
    Clock::Freeze({20260302, 100000});
    head.accountType = ACCT_TYPE_CREDIT;
    auto position = std::make_unique<StrategyPosition>(head, std::string(kFolder), Services());
    OpenWithAnOrderWorking(*position, morning.dealtYesterday, morning.dealsYesterday);
    ASSERT_EQ(+position->Legs()[0].row.orderState, LEG_ACCEPTED);
    if (morning.readBack)
        position.reset();
    Clock::Freeze({20260303, 93500});
    if (morning.readBack) {
        position = ReadBack();
        ASSERT_TRUE(position);
    }
    StrategyPosition& restored = *position;
    BrokerAnswers answers;
    if (morning.numberGivenAgain) {
        answers.orders = {test::DayOrder<tagAns_Fun1024>({.code = "600000",
                                                          .contract = "C1",
                                                          .group = "001120",
                                                          .side = SIDE_BUY,
                                                          .quantity = 100,
                                                          .date = 20260303,
                                                          .time = 93000})};
        tagAns_Fun1027 deal = Deal("600000", "C1", CATEGORY_NORMAL, 30);
        deal.nDealDate = 20260303;
        answers.deals = {deal};
        tagAns_Fun1025 working;
        working.szCode = "600000";
        working.szContractNo = "C1";
        working.cBsType = SIDE_BUY;
        working.nOrderQty = 100;
        working.nDealQty = 30;
        answers.cancellable = {working};
    }
    for (int pass = 0; pass < 2; ++pass)
        restored.Refresh(answers, LINK_STATUS_LOGGED_IN);
    Clock::Reset();
    const STRATEGYTLLEG leg = restored.Legs()[0].row;
    EXPECT_EQ(+leg.openedQty, morning.opened) << "yesterday's fills, and today's order's own";
    EXPECT_EQ(+leg.onOrderQty, morning.onOrder);
    EXPECT_EQ(restored.IsLegBusy("600000"), morning.busy);
}

INSTANTIATE_TEST_SUITE_P(Position, NextDay,
                         ::testing::Values(NextMorning{"PartlyFilled", 40, false, 40, 40, false},
                                           NextMorning{"PartlyFilledInTwoDeals", 40, false, 40, 40, false, 2},
                                           NextMorning{"NothingFilled", 0, false, 0, 0, false},
                                           NextMorning{"NothingFilledAndItsNumberGivenAgain", 0, true, 30, 100, false},
                                           NextMorning{"PartlyFilledRunningOn", 40, false, 40, 40, false, 1, false},
                                           // Today's order is not the position's: it sent none today.
                                           NextMorning{"NothingFilledAndItsNumberGivenAgainRunningOn", 0, true, 0, 0,
                                                       false, 1, false}),
                         [](const auto& info) { return info.param.name; });

/// A deal of an earlier day as the account lists its deals of several days.
tagAns_Fun1031 PastDeal(std::string_view code, std::string_view contract, std::string_view group, char side,
                        char creditKind, int ordered, int dealt, int date)
{
    static int numbers = 0;
    tagAns_Fun1031 deal;
    deal.szCode = code;
    deal.szContractNo = contract;
    deal.szOrderGroup = group;
    deal.szDealNo = Format("P%d", ++numbers);
    deal.cBsType = side;
    deal.cBsSubType = creditKind;
    deal.cOrderCategory = CATEGORY_NORMAL;
    deal.nOrderQty = ordered;
    deal.nDealQty = dealt;
    deal.nDealPrice = 100000;
    deal.nOrderDate = deal.nDealDate = date;
    return deal;
}

TEST_F(Position, AClosingPositionWhoseDetailWasLostTakesItsLegsFromItsBatchsDealsOfEarlierDaysAndItsOrdersOfTheDay)
{
    // Opened on the 2nd: 100 of 600000 bought in two deals, 100 of 600036 sold short on credit. Its close sold 40 of
    // the purchase on the 3rd; today, the 4th, the rest of it works, and the buy back.
    Clock::Freeze({20260304, 100000});
    head.phase = TL_CLOSING;
    head.orderTag = "001121";
    head.closeDate = 20260303;
    StrategyPosition position(head, std::string(kFolder), Services());
    const std::vector<tagAns_Fun1031> past = {
        PastDeal("600000", "C1", "001120", SIDE_BUY, 0, 100, 60, 20260302),
        PastDeal("600000", "C1", "001120", SIDE_BUY, 0, 100, 40, 20260302),
        PastDeal("600036", "C2", "001120", SIDE_SELL, CREDIT_LENDING_SELL, 100, 100, 20260302),
        PastDeal("600000", "C7", "001121", SIDE_SELL, 0, 40, 40, 20260303),
        PastDeal("600000", "C9", "001130", SIDE_BUY, 0, 100, 100, 20260302),  // another position's
    };
    std::vector<tagAns_Fun1024> today = {
        test::DayOrder<tagAns_Fun1024>({.code = "600000",
                                        .contract = "C3",
                                        .group = "001121",
                                        .side = SIDE_SELL,
                                        .quantity = 60,
                                        .date = 20260304}),
        test::DayOrder<tagAns_Fun1024>({.code = "600036",
                                        .contract = "C4",
                                        .group = "001121",
                                        .side = SIDE_BUY,
                                        .quantity = 100,
                                        .date = 20260304}),
    };
    today[1].cBsSubType = CREDIT_BUY_TO_RETURN;
    // The account's list holds an order twice, as its answer and a push.
    std::vector<tagAns_Fun1024> listed = today;
    listed.push_back(today[0]);
    ASSERT_TRUE(position.TakeUpLegs(listed, past));
    position.Refresh({.orders = listed}, LINK_STATUS_LOGGED_IN);
    Clock::Reset();

    struct Expected {
        std::string_view code;
        LegList list;
        char side, creditKind;
        int opened, closed, toClose;
        int onOrder;         ///< what its close filled and still works
        int ordered;         ///< by its close
        std::size_t orders;  ///< its close's, of the day before and of today
    };
    const Expected expected[] = {{"600000", LEG_LIST_LONG, SIDE_SELL, 0, 100, 40, 60, 100, 100, 2},
                                 {"600036", LEG_LIST_SHORT, SIDE_BUY, CREDIT_BUY_TO_RETURN, 100, 0, 100, 100, 100, 1}};
    const std::vector<TLLeg> legs = position.Legs();
    ASSERT_EQ(legs.size(), std::size(expected));
    for (std::size_t i = 0; i < legs.size(); ++i) {
        SCOPED_TRACE(expected[i].code);
        const STRATEGYTLLEG& row = legs[i].row;
        EXPECT_EQ(row.code.view(), expected[i].code);
        EXPECT_EQ(+row.list, expected[i].list);
        EXPECT_EQ(row.side, expected[i].side);
        EXPECT_EQ(row.creditKind, expected[i].creditKind);
        EXPECT_EQ(row.orderTag.view(), "001121");
        EXPECT_EQ(+row.openedQty, expected[i].opened);
        EXPECT_EQ(+row.closedQty, expected[i].closed);
        EXPECT_EQ(+row.toCloseQty, expected[i].toClose);
        EXPECT_EQ(+row.onOrderQty, expected[i].onOrder);
        EXPECT_EQ(+row.orderQty, expected[i].ordered);
        EXPECT_EQ(legs[i].orders.size(), expected[i].orders);
    }
    EXPECT_EQ(+position.Head().phase, TL_CLOSING);

    // Today's close fills: the position is closed, and its legs take no order more.
    Clock::Freeze({20260304, 100000});
    std::vector<tagAns_Fun1027> deals = {Deal("600000", "C3", CATEGORY_NORMAL, 60),
                                         Deal("600036", "C4", CATEGORY_NORMAL, 100)};
    for (tagAns_Fun1027& deal : deals) {
        deal.szOrderGroup = "001121";
        deal.nDealDate = 20260304;
    }
    for (int pass = 0; pass < 2; ++pass)
        position.Refresh({.deals = deals, .orders = listed}, LINK_STATUS_LOGGED_IN);
    Clock::Reset();
    EXPECT_EQ(+position.Head().phase, TL_CLOSED);
    for (const TLLeg& leg : position.Legs()) {
        EXPECT_EQ(+leg.row.toCloseQty, 0) << leg.row.code.view();
        EXPECT_FALSE(position.IsLegBusy(leg.row.code.view())) << leg.row.code.view();
    }
}

TEST_F(Position, ALegWhoseNextOrderTheProgramEndedBeforeItWentIsFreeAfterARestart)
{
    {
        StrategyPosition position(head, std::string(kFolder), Services());
        OpenWithHalfFilled(position);
        ASSERT_FALSE(position.IsLegBusy("600000"));
        // The re-buy is on file as going out, and the program is ended before its request goes: the files stay as
        // they were at that moment.
        atSend = KeepAsKilled;
        position.SendLegs(std::vector{position.Legs()[0].row});
        Filed(position);
    }
    const auto read = ReadBackKilled();
    ASSERT_TRUE(read);
    StrategyPosition& restored = *read;
    ASSERT_EQ(+restored.Legs()[0].row.orderState, LEG_SENT) << "as the file was written";
    ASSERT_EQ(+restored.Legs()[0].row.onOrderQty, 200);

    // The account holds the first order alone, filled.
    const auto first = OpeningDayOrder("C1");
    const BrokerAnswers answers{.deals = {Deal("600000", "C1", CATEGORY_NORMAL, 100)}, .orders = {first}};
    for (int pass = 0; pass < 2; ++pass)
        restored.Refresh(answers, LINK_STATUS_LOGGED_IN);
    const TLLeg leg = restored.Legs()[0];
    EXPECT_EQ(leg.orders.size(), 1u);
    EXPECT_EQ(+leg.row.onOrderQty, 100) << "what went: the first order, filled";
    EXPECT_EQ(+leg.row.orderState, LEG_FREE);
    EXPECT_FALSE(restored.IsLegBusy("600000"));
    EXPECT_EQ(leg.row.status.view(), "委托结果未知，请查当日委托");

    // It is bought again, and its report ends the doubt.
    sentLegs.clear();
    atSend = {};
    restored.SendLegs(std::vector{leg.row});
    Filed(restored);
    ASSERT_EQ(sentLegs.size(), 1u);
    EXPECT_EQ(+restored.Legs()[0].row.onOrderQty, 200);
    restored.Refresh({.reports = {Report("600000", "000", "C2")}, .orders = {first}}, LINK_STATUS_LOGGED_IN);
    EXPECT_NE(restored.Legs()[0].row.status.view(), "委托结果未知，请查当日委托");
}

TEST_F(Position, AChaseEndedWithTheProgramBetweenItsCancelAndItsNewOrderIsOfferedOnceAtTheNextStart)
{
    {
        StrategyPosition position(head, std::string(kFolder), Services());
        OpenWithHalfFilled(position);
        // The rest is bought again, C2 works, and is chased: the chase marks what it will order, its cancel of C2
        // goes, and the program ends before the chase's new order does.
        position.SendLegs(std::vector{position.Legs()[0].row});
        Filed(position);
        position.Refresh({.reports = {Report("600000", "000", "C1"), Report("600000", "000", "C2")},
                          .deals = {Deal("600000", "C1", CATEGORY_NORMAL, 100)}},
                         LINK_STATUS_LOGGED_IN);
        position.MarkLegSent("600000", 100);
        // The mark is on disk once the writer behind the window has it there, well before the cancel is answered.
        WriteBehind::Shared().Flush();
        KeepAsKilled();
    }
    const auto read = ReadBackKilled();
    ASSERT_TRUE(read);
    StrategyPosition& restored = *read;
    ASSERT_EQ(+restored.Legs()[0].row.orderState, LEG_SENT) << "as the file was written";

    sentLegs.clear();
    const BrokerAnswers answers{
        .deals = {Deal("600000", "C1", CATEGORY_NORMAL, 100)},
        .orders = {OpeningDayOrder("C1", CATEGORY_NORMAL), OpeningDayOrder("C2", CATEGORY_CANCEL)}};
    for (int pass = 0; pass < 2; ++pass)
        restored.Refresh(answers, LINK_STATUS_LOGGED_IN);
    const TLLeg leg = restored.Legs()[0];
    EXPECT_EQ(+leg.row.onOrderQty, 100) << "C1's fill; C2 cancelled and nothing in its place";
    EXPECT_EQ(+leg.row.orderState, LEG_FREE);
    EXPECT_FALSE(restored.IsLegBusy("600000")) << "offered to be bought again";
    EXPECT_EQ(leg.row.status.view(), trading::kChaseCutShort) << "the day's orders show C2 cancelled";
    EXPECT_TRUE(sentLegs.empty()) << "nothing goes by itself";
}

}  // namespace
}  // namespace tt::strategy
