// A combination order against the paper broker: its legs go out as one batch of its group, and the broker's
// reports, partial fills, refusals and cancellations find their legs.

#include "trading/baskets/basketorders/BasketLegs.h"
#include "trading/baskets/basketorders/DetailTabs.h"
#include "trading/baskets/basketorders/Hub.h"
#include "trading/baskets/basketorders/OrderWindow.h"
#include "trading/baskets/basketorders/SendAndWait.h"
#include "trading/baskets/basketorders/Sending.h"
#include "trading/baskets/basketorders/TestDesk.h"
#include "trading/baskets/basketorders/TradePane.h"
#include "trading/core/api/FundsToCheck.h"

#include "support/main/Pace.h"
#include "support/saves/HeldFile.h"
#include "support/saves/HeldWriter.h"
#include "support/terminal/DropDowns.h"
#include "support/trading/HeldDisk.h"
#include "support/trading/LoggedTexts.h"
#include "support/trading/TradingTest.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/LegChecks.h"

#include "base/Bytes.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/WriteBehind.h"
#include "frameworkapi/ui/Application.h"

#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tt::trading::basketorders {
namespace {

// Drives basket orders end to end against the paper broker. A test builds legs, sends them, makes
// the broker fill, refuse or cancel, and then calls Pass, which asks the account afresh and lets a
// manager bring its orders up to date; what the legs then show is checked. There are two managers
// here: the fixture's own `manager` and the one in `desk.hub`, which the window tests use. An
// order must be looked up in the manager that sent it. Helpers that ask by account type reach the
// current account of that type, so tests on another account fetch its query side themselves.
class PaperBasketTest : public test::TradingTest {
protected:
    // Sources() runs while the members are still being built. That works because it does no more
    // than capture `this`; the registry is first touched when a manager calls the source.
    PaperBasketTest() : manager(DataRoot() / "BasketOrders" / "CombInfo", Sources())
    {
        // Clears the parent of CombInfo, so that orders kept by an earlier test are not found, and
        // with it the SlowDisk folder that SlowDiskDesk uses. The group counter's file lies
        // elsewhere and stays.
        std::filesystem::remove_all(DataRoot() / "BasketOrders");
    }

    // Gives a manager its way to read an account. The query side is looked up on each call by the
    // account's type and link number, so nothing is held across a logout. An account that the
    // registry does not know gives no answers at all, which differs from answers with no rows in
    // them. The lambda keeps `this`, so a manager made with it must not outlive the fixture.
    OrderSources Sources()
    {
        return {[this](const ACCTINFO& account, bool withPositions) -> std::optional<AccountAnswers> {
                    const auto queries = registry.GetDataMgr(account.nAcctType, account.nLinkId);
                    if (!queries)
                        return std::nullopt;
                    return AccountAnswers::Read(*queries, withPositions);
                },
                {}};
    }

    // Sends on the current account of a type. The request's own account is not derived from the
    // type, so the caller has to name the same account in both.
    SendOutcome SendNew(int type, const NewOrderRequest& request)
    {
        return SendNew(registry.GetCurTradeMgrByUserType(type), request);
    }
    // Takes the trade side directly, for an account that is not the current one of its type. The
    // outcome is returned, where SendNewOrder hands it to a callback. The order lands in the
    // fixture's `manager`; tests over the hub call SendAndWait with `hub.orders` instead.
    SendOutcome SendNew(std::shared_ptr<ITradeMgr> trade, const NewOrderRequest& request)
    {
        return SendAndWait(*this, manager, codes, std::move(trade), request);
    }

    /// A leg of a one-unit quantity basket, which orders its target.
    COMBLEG Leg(std::string_view code, std::string_view market, std::int32_t quantity, double price)
    {
        COMBLEG leg;
        leg.code = code;
        leg.market = market;
        // Target and ordered quantity start equal here. They part company in legs made from a
        // basket, where lots are rounded up, inventory is used or a limit holds an order back.
        leg.target = quantity;
        leg.orderQty = quantity;
        leg.orderPrice = PriceToInt(price);
        return leg;
    }

    /// A new basket order of those legs, named so, on the first stock account.
    NewOrderRequest StockOrder(std::vector<COMBLEG> legs = {}, std::string name = {})
    {
        // The account is copied into the request, so its number can still be read after a logout.
        // A current stock account must exist, since the pointer is dereferenced unchecked. The
        // side is left at the request's default.
        return {.name = std::move(name),
                .account = *registry.GetCurAcctInfoByType(ACCT_TYPE_STOCK),
                .legs = std::move(legs)};
    }

    /// The reports of the day's orders of the account of a type, asked for as the two-second timer does.
    std::vector<struExchangeOrderInfo> Reports(int type)
    {
        // The rows are read straight after the request with no pump between them. They hold the
        // account's whole day, so an order that the broker refused counts as a row too, and a test
        // that sends twice sees both batches.
        Queries(type).SendRequest(FUN_EXCHANGE_ORDER_INFO);
        return Queries(type).Rows<struExchangeOrderInfo>();
    }

    /// The stock account that has no shareholder account in Shenzhen, logged in where the registry knows it; none
    /// where it could not log in.
    ACCTINFO* LogInShanghaiOnly()
    {
        // The account is the last in the fixture's list. The pointer returned points into that
        // list and is not the caller's to free.
        ACCTINFO& account = *AccountsOf(ACCT_TYPE_STOCK).back();
        if (!LogIn(account))
            return nullptr;
        // The link number is read after LogIn, because a login can give the account a new one.
        // Registering it earlier would list the account under a link that it no longer has.
        registry.AddUserInfo({account.nLinkId, ACCT_TYPE_STOCK});
        Pump();
        return &account;
    }

    /// The codes of the day's orders that an account reports.
    static std::vector<std::string> ReportedCodes(IDataMgr& queries)
    {
        // Takes the query side itself rather than an account type, so that it also works for an
        // account that is not the current one. The codes come back in the order of the report
        // rows.
        queries.SendRequest(FUN_EXCHANGE_ORDER_INFO);
        std::vector<std::string> reported;
        for (const auto& report : queries.Rows<struExchangeOrderInfo>())
            reported.push_back(report.szCode.str());
        return reported;
    }

    /// The legs of an order once a pass has read its account's orders of the day; none where the order is unknown.
    std::vector<COMBLEG> LegsAfterTheDaysOrders(IDataMgr& queries, std::int64_t orderId)
    {
        // The day's orders are asked for, the pump lets their answer arrive, and the refresh then
        // works it into the legs; a refresh before the pump could still read the former answer.
        // The rows are a copy, and callers check their number before they index them, because an
        // unknown order gives none.
        queries.SendRequestEx(FUN_TODAY_ORDERS, 0, {});
        Pump();
        manager.RefreshAll();
        const auto order = manager.FindOrder(orderId);
        return order ? order->LegRows() : std::vector<COMBLEG>{};
    }

    /// What the account shows now, as the pass of `orders` (the test's manager, or the hub's) reads it.
    void Pass() { Pass(manager); }
    void Pass(CCombOrderDataMgr& orders)
    {
        // The four questions come before the refresh, which works from their answers; refreshed
        // first, the orders would show the state before the last fill or cancel. All four go to
        // the current stock account, so orders on a credit account or on another stock account are
        // not brought up to date by this.
        Queries(ACCT_TYPE_STOCK).SendRequest(FUN_EXCHANGE_ORDER_INFO);
        Ask<tagAns_Fun1027>(ACCT_TYPE_STOCK);
        Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK);
        Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK);
        orders.RefreshAll();
    }

    /// The test's own hub, for an order window, on the first account of a type.
    BasketHub& WindowHub(int acctType)
    {
        // Builds the hub up in steps: the host window, the list of logged-in accounts, the news
        // that the list changed, then the choice of the first account of the type. Accounts that a
        // test needs in the list are logged in before this call, or reported to the hub
        // afterwards. The hub belongs to `desk`, and a test that called this ends with
        // hub.Release().
        BasketHub& hub = desk.hub;
        hub.Init(&Host());
        hub.accounts.InitUserInfo();
        hub.AccountsChanged();
        hub.ChooseAccount(acctType, 0);
        return hub;
    }

    static baskets::VQCOMBDETAIL Member600000(std::int32_t quantity)
    {
        baskets::VQCOMBDETAIL member;
        member.code = "600000";
        member.market = "SH";
        member.quantity = quantity;
        return member;
    }

    /// A quantity basket of one member, bought or sold by `settings`, which the window's settings dialog may change.
    static OrderWindowSubject OneMemberBasket(OrderWindowKind kind, std::string_view name,
                                              const baskets::VQCOMBDETAIL& member, const COMBTRADESET& settings)
    {
        // The subject's makeLegs keeps references to `member` and `settings`, so both must outlive
        // its last call. That is also what lets a changed setting show up the next time the legs
        // are made.
        OrderWindowSubject subject{.kind = kind};
        subject.basket.name = name;
        // Anything but Sell counts as a buy here, so this helper does not suit the kind that
        // closes a held basket.
        const char side = kind == OrderWindowKind::Sell ? SIDE_SELL : SIDE_BUY;
        // The basket is captured by value because `subject` is a local that is returned; a
        // reference to its basket could dangle. The quotes are read inside the lambda, so legs
        // made later are priced at the market of that moment.
        subject.makeLegs = [basket = subject.basket, &member, &settings, side](double size) {
            return MakeBasketLegs(basket, std::span(&member, 1), size, side, settings, {}, LiveQuotes());
        };
        return subject;
    }

    // The counter's file is not under the folder that the constructor clears, so the tests do not
    // expect fixed numbers: they compare the codes of batches with one another, or check their
    // length.
    OrderGroupCounter codes{"00A", DataRoot() / "OrderGroupMgr" / "00A" / "OrderGroupSet.ini"};
    CCombOrderDataMgr manager;
    TestDesk desk;
};

/// A desk whose disk the test holds busy, or makes fail, as its files are written.
struct SlowDiskDesk {
    // The sources are taken by value so that the held disk's writer and the poster can be put in
    // before the manager is built. This is why `orders` is an optional: it is filled in the body,
    // once the sources are complete.
    explicit SlowDiskDesk(OrderSources sources)
    {
        sources.writeFiles = disk.Writer();
        // What follows a write is posted to the window's thread, so it does not run inside
        // disk.Release(). The tests therefore wait for the outcome with WaitUntil after releasing
        // the disk.
        sources.post = PostToUiThread;
        orders.emplace(DataRoot() / "BasketOrders" / "SlowDisk", std::move(sources));
    }

    // Declared before the manager that writes through it: members are destroyed in reverse order,
    // so the disk is still there while the manager goes.
    test::HeldDisk disk;
    std::optional<CCombOrderDataMgr> orders;
};

// Shows the order of things in a send: files first, broker second. With the disk held, the first
// press stays unanswered and the broker has nothing, while a second press is turned away at once.
// Releasing the disk lets the first one through.
TEST_F(PaperBasketTest, ANewOrderGoesOnceItsFilesAreOnDiskAndNoSecondGoesMeanwhile)
{
    SlowDiskDesk desk(Sources());
    NewOrderRequest request =
        StockOrder({Leg("600000", "SH", 1000, 10.00), Leg("000001", "SZ", 500, 20.00)}, "测试组合");
    std::optional<SendOutcome> sent, second;
    // The callback writes into a local by reference, so `sent` is declared before the send and
    // must live until the answer has come. Empty means that no answer has been given yet, which is
    // different from an answer that says no.
    SendNewOrder(*desk.orders, codes, registry.GetCurTradeMgrByUserType(ACCT_TYPE_STOCK), 0, request,
                 [&](SendOutcome outcome) { sent = std::move(outcome); });
    // Runs whatever is already posted. Without it, an empty `sent` could mean that the message
    // loop had not turned, and would not show that the send waits for the disk.
    Pump();
    EXPECT_FALSE(sent) << "the window goes on while the disk is busy";
    EXPECT_EQ(LastOrder(ACCT_TYPE_STOCK), "") << "and nothing is at the broker";
    ASSERT_EQ(desk.disk.Waiting(), 1u);
    SendNewOrder(*desk.orders, codes, registry.GetCurTradeMgrByUserType(ACCT_TYPE_STOCK), 0, request,
                 [&](SendOutcome outcome) { second = std::move(outcome); });
    ASSERT_TRUE(second) << "a second press is answered at once";
    EXPECT_FALSE(*second);
    EXPECT_EQ(second->message, kStillFiling);
    EXPECT_EQ(desk.disk.Waiting(), 1u) << "and writes nothing";

    desk.disk.Release();
    ASSERT_TRUE(WaitUntil([&] { return sent.has_value(); }));
    ASSERT_TRUE(*sent) << sent->message;
    // Two reports for two legs. Four would mean that the press made during the wait had gone out
    // as well, since both presses used the same request.
    EXPECT_EQ(Reports(ACCT_TYPE_STOCK).size(), 2u) << "each leg once";
    // The head is read back from the order's folder and not from the manager, which shows that the
    // file itself was written.
    const auto head = LoadHead(desk.orders->FolderOf(sent->orderId));
    ASSERT_TRUE(head);
    // The plus hands the macro the field's value and not a reference to the field inside the
    // record. The checks below do the same with other record fields.
    EXPECT_EQ(+head->orderId, sent->orderId);
}

TEST_F(PaperBasketTest, ANewOrderWhoseAccountLogsOutWhileItsFilesAreWrittenNamesTheAccountAndIsNotKept)
{
    SlowDiskDesk desk(Sources());
    NewOrderRequest request;
    request.name = "测试组合";
    request.account = *registry.GetCurAcctInfoByType(ACCT_TYPE_STOCK);
    request.legs = {Leg("600000", "SH", 1000, 10.00), Leg("000001", "SZ", 500, 20.00)};
    std::optional<SendOutcome> sent;
    SendNewOrder(*desk.orders, codes, registry.GetCurTradeMgrByUserType(ACCT_TYPE_STOCK), 0, request,
                 [&](SendOutcome outcome) { sent = std::move(outcome); });
    Pump();
    // The logout falls between the handing over of the files and the end of their writing, so the
    // account was fine when the user pressed and is gone when the legs would go. The account must
    // therefore be looked at again after the write.
    LogOut(Account(ACCT_TYPE_STOCK));
    desk.disk.Release();
    ASSERT_TRUE(WaitUntil([&] { return sent.has_value(); }));
    EXPECT_FALSE(*sent);
    // The message names the account from the request's copy, which the logout does not change.
    EXPECT_EQ(sent->message, Format("账号%s未连接，委托未发送！", request.account.szAcctNo));
    EXPECT_EQ(desk.orders->CountAccountOrders(request.account.szAcctNo.view()), 0) << "no order is listed";
}

TEST_F(PaperBasketTest, ANewOrderWhoseFilesCannotBeWrittenSendsNothingAndSaysSo)
{
    SlowDiskDesk desk(Sources());
    // The failure is set before the send and stays until it is reset, so every write until then
    // meets it.
    desk.disk.failure = "磁盘已满";
    NewOrderRequest request = StockOrder({Leg("600000", "SH", 1000, 10.00)}, "测试组合");
    std::optional<SendOutcome> sent;
    SendNewOrder(*desk.orders, codes, registry.GetCurTradeMgrByUserType(ACCT_TYPE_STOCK), 0, request,
                 [&](SendOutcome outcome) { sent = std::move(outcome); });
    desk.disk.Release();
    ASSERT_TRUE(WaitUntil([&] { return sent.has_value(); }));
    EXPECT_FALSE(*sent);
    EXPECT_EQ(sent->message, UnfiledNotice("磁盘已满"));
    // Three things together make up a clean refusal: the disk's reason is in the message, the
    // broker has no order, and the manager lists none.
    EXPECT_EQ(LastOrder(ACCT_TYPE_STOCK), "");
    EXPECT_EQ(desk.orders->CountAccountOrders(request.account.szAcctNo.view()), 0) << "no order is listed";

    // The desk is free again: once the disk takes the files, the order goes.
    desk.disk.failure.reset();
    // Emptied before the second send. Otherwise WaitUntil would be satisfied at once by the first
    // outcome, and the check below would read the old refusal.
    sent.reset();
    SendNewOrder(*desk.orders, codes, registry.GetCurTradeMgrByUserType(ACCT_TYPE_STOCK), 0, request,
                 [&](SendOutcome outcome) { sent = std::move(outcome); });
    desk.disk.Release();
    ASSERT_TRUE(WaitUntil([&] { return sent.has_value(); }));
    EXPECT_TRUE(*sent) << sent->message;
    EXPECT_NE(LastOrder(ACCT_TYPE_STOCK), "");
}

TEST_F(PaperBasketTest, ANewOrderWhoseFilesAreStillWrittenAsTheDocumentClosesNeverGoesOut)
{
    // Init and Release bracket a document here. The test goes through the pair and then Init
    // again, to show that the same manager can serve the next document after a close in the middle
    // of a send.
    manager.Init();
    NewOrderRequest request = StockOrder({Leg("600000", "SH", 1000, 10.00)}, "测试组合");
    std::optional<SendOutcome> sent;
    // Kept outside the block because the order's folder is checked after the close, when the
    // manager can no longer name the order.
    std::int64_t listed = 0;
    {
        // Holds the writer until the end of this block, so the send, the close and the answer all
        // happen while the order's files are still unwritten.
        test::HeldWriter held;
        SendNewOrder(manager, codes, registry.GetCurTradeMgrByUserType(ACCT_TYPE_STOCK), 0, request,
                     [&](SendOutcome outcome) { sent = std::move(outcome); });
        Pump();
        ASSERT_FALSE(sent);
        // The order is already listed while its files are being written, although the sender has
        // had no answer. That is how the test learns its number.
        const auto orders = manager.AccountOrders(request.account.szAcctNo.view());
        ASSERT_EQ(orders.size(), 1u);
        listed = orders.front().head.orderId;
        // The user's document closes: no manager is left to follow the order's reports.
        manager.Release();
        // No pump stands between the release and this check, so the answer must be given inside
        // Release itself. Posted for later, it could reach a window that has closed.
        ASSERT_TRUE(sent) << "told within the close";
        EXPECT_FALSE(*sent);
        EXPECT_EQ(sent->message, kClosedBeforeSent);
    }
    // The files reach the disk, and what was posted for them runs.
    EXPECT_TRUE(WaitUntil([&] { return !manager.Filing().Waiting(); }));
    Pump();
    EXPECT_EQ(LastOrder(ACCT_TYPE_STOCK), "") << "nothing is at the broker";
    // The removal of the folder goes through the writer behind the window thread. The flush waits
    // for it; without it the folder could still be there when the next line looks.
    WriteBehind::Shared().Flush();
    EXPECT_FALSE(std::filesystem::exists(manager.FolderOf(listed))) << "nor on file";

    // The next document's manager finds no such order, and sends its own.
    manager.Init();
    EXPECT_EQ(manager.CountAccountOrders(request.account.szAcctNo.view()), 0);
    const SendOutcome next = SendNew(ACCT_TYPE_STOCK, request);
    EXPECT_TRUE(next) << next.message;
    EXPECT_NE(LastOrder(ACCT_TYPE_STOCK), "");
}

// Takes one order of three legs through its life: one leg refused, one working, one filled in
// part; then cancelled, ordered again, and closed in two halves. The steps build on one another,
// since a close is refused while orders work, so the cancels must stay ahead of the closes.
TEST_F(PaperBasketTest, PartialFillsRefusalsAndCancelsReachTheirLegs)
{
    NewOrderRequest request =
        StockOrder({Leg("600000", "SH", 1000, 10.00), Leg("000001", "SZ", 500, 20.00), Leg("510050", "SH", 2000, 2.5)},
                   "测试组合");
    // Hits the next order alone, which is the first leg's, as the legs go out in their order. The
    // later legs are taken normally.
    broker->RejectNext("可用资金不足");
    const SendOutcome sent = SendNew(ACCT_TYPE_STOCK, request);
    ASSERT_TRUE(sent) << sent.message;
    Queries(ACCT_TYPE_STOCK).SendRequest(FUN_EXCHANGE_ORDER_INFO);  // as the two-second timer does

    // Every order of the batch carries the group code into the broker's reports.
    const auto reports = Queries(ACCT_TYPE_STOCK).Rows<struExchangeOrderInfo>();
    // The refused order is among the three: the broker reports a refusal as a row with the group
    // code, and that is how it finds its leg.
    ASSERT_EQ(reports.size(), 3u);
    for (const auto& report : reports)
        EXPECT_EQ(report.szOrderGroup.view(), sent.legs.front().orderGroup.view());
    EXPECT_EQ(sent.legs.front().orderGroup.size(), 11u);

    // The last order sent is the third leg's, 510050, of 2000 shares. Filling 800 of it leaves
    // 1200 that can still be cancelled.
    const std::string contract = LastOrder(ACCT_TYPE_STOCK);
    EXPECT_EQ(broker->Fill(contract, 800), 800);
    Pass();
    // The order found here is followed by later passes, so it is looked up once and asked again.
    // The legs taken from it are a copy of the moment: `legs` has to be read again after a pass,
    // or it shows the old state.
    const auto order = manager.FindOrder(sent.orderId);
    ASSERT_TRUE(order);
    auto legs = order->LegRows();
    EXPECT_EQ(legs[0].status.view(), kLegError);
    EXPECT_EQ(legs[0].state, COMB_STATE_REFUSED);
    EXPECT_EQ(legs[1].status.view(), kLegSent);
    EXPECT_EQ(legs[2].status.view(), kLegPartFilled);
    EXPECT_EQ(+legs[2].filledQty, 800);
    EXPECT_EQ(+legs[2].openCancellableQty, 1200);
    EXPECT_EQ(+manager.FindOrderInfo(sent.orderId)->totalFilled, 800);

    // Half of the 800 filled could be sold, yet the close is refused as long as orders of the
    // basket are working: 000001 has all 500 open and 510050 has 1200.
    FollowUpRequest close{sent.orderId, SIDE_SELL, {}, MakeCloseLegs(legs, 0.5, {})};
    EXPECT_EQ(SendClose(manager, codes, Orders(ACCT_TYPE_STOCK), 0, close).message, kStillWorking);

    // Cancelling what still works ends the legs' tracking once the cancellations are reported.
    CKCDMgr service(registry);
    // In KCD_MODE_CANCEL the chase cancels and places nothing new. The entries come from the
    // order's own cancellable rows, so the refused leg is not among them.
    ASSERT_TRUE(
        ChaseLegs(service, *order, MakeChaseEntries(order->GetCancellable(), request.account, {}), KCD_MODE_CANCEL));
    Pump();
    Pass();
    legs = order->LegRows();
    // What a leg still counts as outstanding after its cancel is what filled: nothing of 000001,
    // and 800 of the 2000 of 510050. Both legs stop being tracked, because no further report is
    // expected.
    EXPECT_EQ(+legs[1].outstandingQty, 0);
    EXPECT_EQ(+legs[1].tracking, LEG_TRACK_NONE);
    EXPECT_EQ(+legs[2].outstandingQty, 800);
    EXPECT_EQ(+legs[2].tracking, LEG_TRACK_NONE);
    EXPECT_TRUE(order->GetCancellable().empty());

    // "追单补单" orders the cancelled leg again, in a new batch of the same group.
    const std::vector<CombLeg> ticked = {order->GetLegs(true)[1]};
    // The leg was ticked after the cancel had been reported, so it lacks its whole 500. The new
    // batch code is derived from the first leg's code, which keeps the new order in the basket's
    // group.
    const ChaseOutcome chased =
        ReorderUnfilled(service, *order, ticked, order->GetCancellable(), request.account, {},
                        NextBatchCode(codes, sent.legs.front().orderGroup.view()), Clock::Now());
    EXPECT_EQ(chased.requests, 1);
    EXPECT_EQ(chased.message, "");
    Pump();
    Pass();
    const CombLeg again = order->GetLegs(true)[1];
    // The leg now carries two reports, the cancelled order and the new one. The outstanding 500 is
    // the new order's alone; the cancelled 500 does not add to it.
    ASSERT_EQ(again.reports.size(), 2u);
    EXPECT_EQ(+again.reports[1].report.nOrderQty, 500);
    EXPECT_EQ(+again.row.outstandingQty, 500);
    EXPECT_EQ(+again.row.tracking, LEG_TRACK_WORKING);
    // Sent a moment ago and not among the working orders that the window read: its report may be on its way.
    EXPECT_EQ(ReorderUnfilled(service, *order, std::vector{again}, {}, request.account, {}, "00A00010009", Clock::Now())
                  .message,
              kReportsPending);
    // Clears the re-order away again, since the closes below are refused while anything works.
    ASSERT_TRUE(
        ChaseLegs(service, *order, MakeChaseEntries(order->GetCancellable(), request.account, {}), KCD_MODE_CANCEL));
    Pump();
    Pass();

    // Within what may be sold, shares bought today leave nothing to close, and the refusal says why.
    COMBTRADERULE withinAvailable;
    withinAvailable.notAboveAvailable = 1;
    close.legs = MakeCloseLegs(legs, 0.5, withinAvailable);
    // One leg remains to be closed, because 510050 is the one that filled. Half of its 800 would
    // be 400, but the rule limits the order to the shares available, which is 0 on the day they
    // were bought. The leg stays in the list with nothing ordered, so that the user can see it.
    ASSERT_EQ(close.legs.size(), 1u);
    EXPECT_EQ(+close.legs[0].orderQty, 0);
    EXPECT_TRUE(close.legs[0].status.empty()) << close.legs[0].status.view() << ": no close of it has gone yet";
    EXPECT_TRUE(close.legs[0].note.empty()) << close.legs[0].note.view() << ": the opening's contract number";
    EXPECT_EQ(SendClose(manager, codes, Orders(ACCT_TYPE_STOCK), 0, close).message,
              std::string(kNothingToClose) + std::string(kNotSellableToday));

    // Half of what was bought is sold again, from shares that may be sold today.
    GiveShares(ACCT_TYPE_STOCK, "510050", 800);
    close.legs = MakeCloseLegs(legs, 0.5, {});
    ASSERT_EQ(close.legs.size(), 1u);
    // Without that rule it is half of the 800 filled: 400.
    EXPECT_EQ(+close.legs[0].orderQty, 400);
    // MakeCloseLegs is given legs, a part and a rule, but no quotes, so the test sets the price
    // itself before sending.
    close.legs[0].orderPrice = PriceToInt(2.5);
    ASSERT_TRUE(SendClose(manager, codes, Orders(ACCT_TYPE_STOCK), 0, close));
    Pump();
    EXPECT_EQ(broker->Fill(LastOrder(ACCT_TYPE_STOCK), 400), 400);
    Pass();
    legs = order->LegRows();
    // Of the 800 bought, 400 are sold and 400 are left. The leg's status is about its orders and
    // reads filled, because the one close ordered 400 and got 400; the basket's state still says
    // closing, and its progress is 400 of 800.
    EXPECT_EQ(+legs[2].closedQty, 400);
    EXPECT_EQ(+legs[2].pendingCloseQty, 400);
    EXPECT_EQ(legs[2].status.view(), kLegFilled);
    EXPECT_EQ(manager.FindOrderInfo(sent.orderId)->head.state, COMB_STATE_CLOSING);
    EXPECT_DOUBLE_EQ(manager.FindOrderInfo(sent.orderId)->head.progress, 0.5) << "closed of what was opened";
    // With no legs at all the message is the bare "nothing to close", without the addition about
    // shares that may not be sold today.
    close.legs = MakeCloseLegs({}, 0.5, {});
    EXPECT_EQ(SendClose(manager, codes, Orders(ACCT_TYPE_STOCK), 0, close).message, kNothingToClose);

    // The rest sells too: a leg closed in part keeps its closing side, and is filled only once all its closes are.
    close.legs = MakeCloseLegs(legs, 1, {});
    ASSERT_EQ(close.legs.size(), 1u);
    EXPECT_EQ(close.legs[0].side, SIDE_SELL);
    EXPECT_EQ(+close.legs[0].orderQty, 400);
    close.legs[0].orderPrice = PriceToInt(2.5);
    ASSERT_TRUE(SendClose(manager, codes, Orders(ACCT_TYPE_STOCK), 0, close));
    Pump();
    Pass();
    // The two closes together have ordered 800 and sold 400, so the status goes back from filled
    // to part filled until the second close fills.
    EXPECT_EQ(order->LegRows()[2].status.view(), kLegPartFilled) << "half of what its closes ordered";
    EXPECT_EQ(broker->Fill(LastOrder(ACCT_TYPE_STOCK), 400), 400);
    Pass();
    EXPECT_EQ(order->LegRows()[2].status.view(), kLegFilled);
    EXPECT_EQ(manager.FindOrderInfo(sent.orderId)->head.state, COMB_STATE_CLOSED);
}

// Checks that a pass does not hold the managers' lock while it writes. One thread runs the pass
// and hangs on the held file; a second asks for the order's info and must get it meanwhile.
TEST_F(PaperBasketTest, APassWritesAHeadOutsideTheLockThatWindowsTake)
{
    NewOrderRequest request = StockOrder({Leg("600000", "SH", 1000, 10.00)}, "测试组合");
    const SendOutcome sent = SendNew(ACCT_TYPE_STOCK, request);
    ASSERT_TRUE(sent) << sent.message;
    Queries(ACCT_TYPE_STOCK).SendRequest(FUN_EXCHANGE_ORDER_INFO);
    ASSERT_EQ(broker->Fill(LastOrder(ACCT_TYPE_STOCK), 400), 400);

    // The disk is busy with the head file as the pass that took the fill writes it.
    test::HeldFile held(DataRoot() / "BasketOrders" / "CombInfo" / std::to_string(sent.orderId) / kHeadFile);
    // The steps of Pass are spelled out because the questions are asked on this thread, and the
    // refresh alone runs on the other. The questions are answered before it starts.
    Queries(ACCT_TYPE_STOCK).SendRequest(FUN_EXCHANGE_ORDER_INFO);
    Ask<tagAns_Fun1027>(ACCT_TYPE_STOCK);
    Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK);
    Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK);
    auto pass = std::async(std::launch::async, [this] { manager.RefreshAll(); });
    // The timeout is the expected result: it proves that the pass has reached the held file and is
    // stuck there. Had it finished, the read below would prove nothing about the lock.
    ASSERT_EQ(pass.wait_for(test::Paced(std::chrono::milliseconds(300))), std::future_status::timeout);
    auto read = std::async(std::launch::async, [&] { return manager.FindOrderInfo(sent.orderId); });
    EXPECT_EQ(read.wait_for(test::Paced(std::chrono::milliseconds(2000))), std::future_status::ready)
        << "a window waits for the disk";
    // The file must be let go before pass.get(), which would otherwise wait for a pass that cannot
    // end.
    held.Release();
    pass.get();
    EXPECT_EQ(+manager.FindOrderInfo(sent.orderId)->totalFilled, 400);
    const auto stored = LoadHead(DataRoot() / "BasketOrders" / "CombInfo" / std::to_string(sent.orderId));
    ASSERT_TRUE(stored) << stored.Reason();
    EXPECT_EQ(+stored->orderId, sent.orderId);
}

TEST_F(PaperBasketTest, AReorderOrdersWhatALegLacksBeyondItsFillsAndWorkingOrders)
{
    NewOrderRequest request =
        StockOrder({Leg("600000", "SH", 1000, 10.00), Leg("000001", "SZ", 500, 20.00)}, "补单组合");
    const SendOutcome sent = SendNew(ACCT_TYPE_STOCK, request);
    ASSERT_TRUE(sent) << sent.message;
    const auto reports = Reports(ACCT_TYPE_STOCK);
    ASSERT_EQ(reports.size(), 2u);
    // The contract number is looked up by code, because LastOrder would give the second leg's
    // order and the fill is meant for the first.
    const auto first =
        std::ranges::find(reports, std::string_view("600000"), [](const auto& r) { return r.szCode.view(); });
    ASSERT_NE(first, reports.end());
    EXPECT_EQ(broker->Fill(first->szContractNo.str(), 300), 300);
    Pass();
    const auto order = manager.FindOrder(sent.orderId);
    ASSERT_TRUE(order);
    // Both legs still have orders working for what they lack.
    EXPECT_TRUE(MakeReorderLegs(order->LegRows(), order->GetCancellable(), {}).empty());

    // Once the first leg's order is cancelled, its 700 shares are ordered again, in a new batch of the group.
    std::vector<tagAns_Fun1025> working = order->GetCancellable();
    // Keeps the second leg's order out of the cancel, so that afterwards one leg has something to
    // order again and the other still has not.
    std::erase_if(working, [](const tagAns_Fun1025& row) { return row.szCode.view() != "600000"; });
    CKCDMgr service(registry);
    ASSERT_TRUE(ChaseLegs(service, *order, MakeChaseEntries(working, request.account, {}), KCD_MODE_CANCEL));
    Pump();
    Pass();
    std::vector<COMBLEG> legs = MakeReorderLegs(order->LegRows(), order->GetCancellable(), {});
    ASSERT_EQ(legs.size(), 1u);
    EXPECT_EQ(legs[0].code.view(), "600000");
    // 1000 wanted less 300 filled, with nothing working any more, is 700.
    EXPECT_EQ(+legs[0].orderQty, 700);
    legs[0].orderPrice = PriceToInt(10.00);
    const SendOutcome reordered =
        SendReorder(manager, codes, Orders(ACCT_TYPE_STOCK), 0, {sent.orderId, SendingSide(SIDE_BUY), {}, legs});
    ASSERT_TRUE(reordered) << reordered.message;
    // Until its report comes the re-order is on its way: a chase leaves the leg alone rather than order it again.
    int remaining = 0;
    // The re-order has been sent, but no pass has read it and it is not among the cancellable
    // rows. Judged by those rows alone, the leg would look as if it lacked 700 and would be
    // ordered twice. The outstanding 1000 already counts the 300 filled and the 700 on their way.
    EXPECT_TRUE(IsLegOrderPending(order->GetLegs(true).front(), order->GetCancellable(), ThirtyDayStamp(Clock::Now()),
                                  remaining));
    EXPECT_EQ(+order->LegRows().front().outstandingQty, 1000);
    const auto after = Reports(ACCT_TYPE_STOCK);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(+after.back().nOrderQty, 700);
    // Batches of one basket share the first seven characters of the code, and the rest tells them
    // apart. Both checks are needed: the same beginning keeps the order with its basket, and the
    // different whole keeps it out of the first batch.
    EXPECT_EQ(after.back().szOrderGroup.view().substr(0, 7), sent.legs.front().orderGroup.view().substr(0, 7));
    EXPECT_NE(after.back().szOrderGroup.view(), sent.legs.front().orderGroup.view());
    Pass();
    // Now working again: nothing more to order.
    EXPECT_TRUE(MakeReorderLegs(order->LegRows(), order->GetCancellable(), {}).empty());
}

// A basket left working at the close: the day ended its order, and the next morning its 追单补单 orders the rest.
TEST_F(PaperBasketTest, AReorderTheNextDayOrdersWhatTheOrderOfTheDayBeforeLeft)
{
    const NewOrderRequest request = StockOrder({Leg("600000", "SH", 1000, 10.00)}, "隔夜组合");
    const SendOutcome sent = SendNew(ACCT_TYPE_STOCK, request);
    ASSERT_TRUE(sent) << sent.message;
    EXPECT_EQ(broker->Fill(LastOrder(ACCT_TYPE_STOCK), 300), 300);
    Pass();
    const auto order = manager.FindOrder(sent.orderId);
    ASSERT_TRUE(order);

    // Moves the clock on to the next trading day. The pass after it meets a broker whose order
    // list is empty, so what the leg knows of the 300 fills must come from the order's own record.
    Clock::Freeze({20260303, 100000});
    Pass();
    ASSERT_TRUE(Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK).empty()) << "the broker's new day";
    ASSERT_EQ(+order->LegRows().front().filledQty, 300) << "yesterday's fills stay";
    CKCDMgr service(registry);
    // With no order of yesterday among today's rows, nothing is pending, and the leg is free to
    // order 1000 less 300, which is 700. If yesterday's order still counted as working, nothing
    // would go.
    const ChaseOutcome chased =
        ReorderUnfilled(service, *order, order->GetLegs(true), order->GetCancellable(), request.account, {},
                        NextBatchCode(codes, sent.legs.front().orderGroup.view()), Clock::Now());
    EXPECT_EQ(chased.requests, 1) << chased.message;
    const std::vector<tagAns_Fun1024> today = Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK);
    // The list holds today's orders alone, so one row means that the re-order went out once.
    ASSERT_EQ(today.size(), 1u);
    EXPECT_EQ(+today[0].nOrderQty, 700);
}

TEST_F(PaperBasketTest, AChaseThatOrdersNothingLeavesItsLegAsItWas)
{
    NewOrderRequest request = StockOrder({Leg("600000", "SH", 1000, 10.00)});
    const SendOutcome sent = SendNew(ACCT_TYPE_STOCK, request);
    ASSERT_TRUE(sent) << sent.message;
    // The contract number of the first order is kept to tell, further down, when the chase has
    // placed its own.
    const std::string first = LastOrder(ACCT_TYPE_STOCK);
    Pass();
    const auto order = manager.FindOrder(sent.orderId);
    ASSERT_TRUE(order);
    CKCDMgr service(registry);
    const std::vector<tagAns_Fun1025> working = order->GetCancellable();
    ASSERT_EQ(working.size(), 1u);
    // In KCD_MODE_CHASE the order is cancelled and what it leaves is to be placed anew. Until then
    // the leg counts both, the 1000 still working and the 1000 to come.
    ASSERT_TRUE(ChaseLegs(service, *order, MakeChaseEntries(working, request.account, {}), KCD_MODE_CHASE));
    const COMBLEG chased = order->LegRows().front();
    EXPECT_EQ(+chased.outstandingQty, 2000) << "the order and the one that its chase is to place";

    // The order is being chased already: neither a second chase of it nor "追单补单" of its leg places anything.
    ASSERT_TRUE(ChaseLegs(service, *order, MakeChaseEntries(working, request.account, {}), KCD_MODE_CHASE));
    EXPECT_EQ(+order->LegRows().front().outstandingQty, 2000);
    // The leg is refused a re-order because the chase already has an order to place for it. The
    // checks after it compare the leg with the copy taken before, so a chase that places nothing
    // must not have touched the quantity, the tracking or the status.
    const ChaseOutcome again = ReorderUnfilled(service, *order, order->GetLegs(true), working, request.account, {},
                                               NextBatchCode(codes, sent.legs.front().orderGroup.view()), Clock::Now());
    EXPECT_EQ(again.requests, 0);
    EXPECT_EQ(again.message, kReportsPending);
    const COMBLEG kept = order->LegRows().front();
    EXPECT_EQ(+kept.outstandingQty, 2000);
    EXPECT_EQ(+kept.tracking, +chased.tracking);
    EXPECT_EQ(kept.status.view(), chased.status.view());

    // The chase places its order; the leg expects that order alone, and its end ends the leg's following.
    for (int second = 0; second < 5 && LastOrder(ACCT_TYPE_STOCK) == first; ++second)
        StepTimers(1000);
    const std::string placed = LastOrder(ACCT_TYPE_STOCK);
    ASSERT_NE(placed, first);
    Pass();
    // Once the pass has seen the old order end, it drops out of the count: 2000 goes back to 1000,
    // the new order alone. After 400 of that fill and the rest is cancelled, 400 is left and the
    // tracking ends.
    EXPECT_EQ(+order->LegRows().front().outstandingQty, 1000);
    EXPECT_EQ(broker->Fill(placed, 400), 400);
    ASSERT_TRUE(
        ChaseLegs(service, *order, MakeChaseEntries(order->GetCancellable(), request.account, {}), KCD_MODE_CANCEL));
    Pump();
    Pass();
    const COMBLEG ended = order->LegRows().front();
    EXPECT_EQ(+ended.outstandingQty, 400);
    EXPECT_EQ(+ended.tracking, LEG_TRACK_NONE);
}

TEST_F(PaperBasketTest, AChaseOrdersNothingAgainThatWasRefusedForAReasonThatStillHolds)
{
    CKCDMgr service(registry);
    const ACCTINFO account = *registry.GetCurAcctInfoByType(ACCT_TYPE_STOCK);
    NewOrderRequest request;
    request.account = account;
    // Larger than an exchange takes in one order: the broker refused it, and would again.
    request.legs = {Leg("600000", "SH", 1'100'000, 10.00)};
    const SendOutcome sent = SendNew(ACCT_TYPE_STOCK, request);
    // The send counts as done although the broker refuses the order: the request went out, and the
    // refusal comes back later as a report. The pass is what turns the leg's state to refused.
    ASSERT_TRUE(sent) << sent.message;
    Pass();
    const auto order = manager.FindOrder(sent.orderId);
    ASSERT_TRUE(order);
    ASSERT_EQ(order->LegRows().front().state, COMB_STATE_REFUSED);
    // Counted before the attempt and compared after it, so that an order which went out in spite
    // of the message would be noticed.
    const std::size_t orders = Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK).size();
    const ChaseOutcome chased =
        ReorderUnfilled(service, *order, order->GetLegs(true), order->GetCancellable(), account, {},
                        NextBatchCode(codes, sent.legs.front().orderGroup.view()), Clock::Now());
    EXPECT_EQ(chased.requests, 0);
    // The message must give the heading, the leg's code and the broker's own reason. With
    // 1,100,000 shares against a limit of 1,000,000, sending the same quantity again would meet
    // the same refusal.
    EXPECT_TRUE(chased.message.starts_with(kRefusedOrders)) << chased.message;
    EXPECT_NE(chased.message.find("600000"), std::string::npos) << chased.message;
    EXPECT_NE(chased.message.find("委托数量须在1到1000000之间"), std::string::npos) << chased.message;
    EXPECT_EQ(Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK).size(), orders);
}

TEST_F(PaperBasketTest, ARefusedLegOrderedAgainShowsItsFillsAndReachesItsEnd)
{
    CKCDMgr service(registry);
    const ACCTINFO account = *registry.GetCurAcctInfoByType(ACCT_TYPE_STOCK);
    // "追单补单" of the leg, and "补单" of what it lacks.
    for (const bool chase : {true, false}) {
        NewOrderRequest request;
        request.account = account;
        request.legs = {Leg("600000", "SH", 1000, 10.00)};
        // Refuses one order, the basket's first. Lack of funds is a reason that may pass, so the
        // leg can be ordered again, unlike an order that is too large; and the second order gets
        // through because the refusal has been used up.
        broker->RejectNext("可用资金不足");
        const SendOutcome sent = SendNew(ACCT_TYPE_STOCK, request);
        ASSERT_TRUE(sent) << sent.message;
        Pass();
        const auto order = manager.FindOrder(sent.orderId);
        ASSERT_TRUE(order);
        ASSERT_EQ(order->LegRows().front().state, COMB_STATE_REFUSED) << chase;

        if (chase) {
            const ChaseOutcome chased =
                ReorderUnfilled(service, *order, order->GetLegs(true), order->GetCancellable(), account, {},
                                NextBatchCode(codes, sent.legs.front().orderGroup.view()), Clock::Now());
            ASSERT_EQ(chased.requests, 1) << chased.message;
        } else {
            std::vector<COMBLEG> legs = MakeReorderLegs(order->LegRows(), order->GetCancellable(), {});
            ASSERT_EQ(legs.size(), 1u);
            legs[0].orderPrice = PriceToInt(10.00);
            ASSERT_TRUE(SendReorder(manager, codes, Orders(ACCT_TYPE_STOCK), 0,
                                    {sent.orderId, SendingSide(SIDE_BUY), {}, legs}));
        }
        Pump();
        Pass();
        // The state has to leave refused as soon as the new order is reported. Otherwise the fills
        // that follow would belong to a leg that still shows an error.
        EXPECT_EQ(order->LegRows().front().state, COMB_STATE_OPENING) << chase;
        const std::string placed = LastOrder(ACCT_TYPE_STOCK);
        // 400 and then 600 of the same order make up the 1000. The status passes through part
        // filled, and both the leg and the basket reach opened with the last fill.
        EXPECT_EQ(broker->Fill(placed, 400), 400);
        Pass();
        EXPECT_EQ(order->LegRows().front().status.view(), kLegPartFilled) << chase;
        EXPECT_EQ(broker->Fill(placed, 600), 600);
        Pass();
        const COMBLEG leg = order->LegRows().front();
        EXPECT_EQ(leg.status.view(), kLegFilled) << chase;
        EXPECT_EQ(leg.state, COMB_STATE_OPENED) << chase;
        EXPECT_EQ(+leg.tracking, LEG_TRACK_NONE) << chase;
        EXPECT_EQ(manager.FindOrderInfo(sent.orderId)->head.state, COMB_STATE_OPENED) << chase;
    }
}

TEST_F(PaperBasketTest, AnOrderKeepsItsOrderRowsWhileAWindowShowsItsDetails)
{
    NewOrderRequest request =
        StockOrder({Leg("600000", "SH", 1000, 10.00), Leg("000001", "SZ", 500, 20.00)}, "委托明细");
    const SendOutcome first = SendNew(ACCT_TYPE_STOCK, request);
    ASSERT_TRUE(first) << first.message;
    request.legs = {Leg("510050", "SH", 2000, 2.5)};
    const SendOutcome second = SendNew(ACCT_TYPE_STOCK, request);
    ASSERT_TRUE(second) << second.message;
    Pass();
    const auto order = manager.FindOrder(first.orderId);
    ASSERT_TRUE(order);
    // A pass keeps an order's rows if some view has chosen that order. None has yet, so the list
    // is empty although both legs have orders.
    EXPECT_TRUE(order->Orders().empty()) << "read for no one";

    // Their addresses serve as the identity of two views; the values do not matter. They are two
    // separate objects, so the manager can tell one view's choice from the other's.
    const int detailWindow = 0, otherView = 0;
    manager.SelectOrder(&detailWindow, first.orderId);
    Pass();
    std::vector<std::string> codesShown;
    for (const tagAns_Fun1024& row : order->Orders())
        codesShown.push_back(row.szCode.str());
    EXPECT_THAT(codesShown, ::testing::UnorderedElementsAre("600000", "000001"));

    // Another view choosing another order leaves this one shown; the window choosing none lets it go.
    manager.SelectOrder(&otherView, second.orderId);
    Pass();
    EXPECT_EQ(order->Orders().size(), 2u);
    EXPECT_EQ(manager.FindOrder(second.orderId)->Orders().size(), 1u);
    // Order number 0 means that the view shows none. The rows are dropped at the next pass, not by
    // the call itself.
    manager.SelectOrder(&detailWindow, 0);
    Pass();
    EXPECT_TRUE(order->Orders().empty());
}

TEST_F(PaperBasketTest, ACancelAndReorderSendsAgainOnlyWhatDidNotFill)
{
    CKCDMgr service(registry);
    const ACCTINFO account = *registry.GetCurAcctInfoByType(ACCT_TYPE_STOCK);
    // What is ordered again is 1000 less the fill: 1000, 700 and 100. The case of 0 skips the
    // fill, and 900 leaves the smallest rest, a single lot.
    for (const int filled : {0, 300, 900}) {
        NewOrderRequest request;
        request.account = account;
        request.legs = {Leg("600000", "SH", 1000, 10.00)};
        const SendOutcome sent = SendNew(ACCT_TYPE_STOCK, request);
        ASSERT_TRUE(sent) << sent.message;
        const std::string first = LastOrder(ACCT_TYPE_STOCK);
        if (filled > 0) {
            ASSERT_EQ(broker->Fill(first, filled), filled);
        }
        Pass();
        const auto order = manager.FindOrder(sent.orderId);
        ASSERT_TRUE(order);
        ASSERT_EQ(order->GetCancellable().size(), 1u) << filled;
        // "撤单补单" of the working order, as the list hands it over.
        ASSERT_TRUE(ChaseLegs(service, *order, MakeChaseEntries(order->GetCancellable(), account, {}), KCD_MODE_CHASE));
        for (int second = 0; second < 5 && LastOrder(ACCT_TYPE_STOCK) == first; ++second)
            StepTimers(1000);
        const std::string again = LastOrder(ACCT_TYPE_STOCK);
        ASSERT_NE(again, first) << filled << ": ordered again";
        const auto orders = Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK);
        // The new order is picked from the day's list by its contract number, because the list
        // also holds the cancelled one and the orders of earlier turns.
        const auto reordered =
            std::ranges::find(orders, again, [](const tagAns_Fun1024& row) { return row.szContractNo.str(); });
        ASSERT_NE(reordered, orders.end());
        EXPECT_EQ(+reordered->nOrderQty, 1000 - filled) << filled;
        Pass();
        // The total stays at 1000 in each case, for example 900 filled and 100 working. 1900 would
        // mean that the cancelled order was still counted.
        EXPECT_EQ(+order->LegRows().front().outstandingQty, 1000) << filled << ": what filled and what works again";
    }
}

// The hub has its own list of accounts beside the fixture's `registry`, and the two are told of
// logins separately. The test uses this to make the bar show one account while the order belongs
// to another, and to log an account out with or without the desk hearing of it.
TEST_F(PaperBasketTest, ACancelOfAnOrderGoesOnTheAccountItWasMadeOnWhicheverTheBarShows)
{
    BasketHub& hub = WindowHub(ACCT_TYPE_STOCK);
    ACCTINFO& own = AccountNamed(hub.CurrentAccount()->szAcctNo.view());
    NewOrderRequest request;
    request.account = *hub.CurrentAccount();
    request.legs = {Leg("600000", "SH", 1000, 10.00)};
    const SendOutcome sent =
        SendAndWait(*this, hub.orders, codes, hub.accounts.GetCurTradeMgrByUserType(ACCT_TYPE_STOCK), request);
    ASSERT_TRUE(sent) << sent.message;
    const auto order = hub.orders.FindOrder(sent.orderId);
    ASSERT_TRUE(order);
    // Asks again on each try, since the answer and the refresh may need several turns before the
    // order's one row can be cancelled.
    ASSERT_TRUE(WaitUntil([&] {
        hub.accounts.GetCurDataMgrByUserType(ACCT_TYPE_STOCK)->SendRequest(FUN_CANCELLABLE_ORDERS);
        Pump();
        hub.orders.RefreshAll();
        return order->GetCancellable().size() == 1;
    }));
    CVQList_CombKCD list(desk.services);
    ASSERT_TRUE(list.Create({}, &Host(), 1, {0, 0, 900, 300}));
    // The list asks for its order through this function whenever it needs it. The local `order` is
    // captured by reference and must live as long as the list does.
    list.currentOrder = [&] { return order; };
    // The bar turns to another account, which never saw the order.
    LogInOrOut(hub.accounts, LINK_EVENT_LOGIN, "88010002");
    hub.AccountsChanged();
    hub.ChooseAccount(ACCT_TYPE_STOCK, static_cast<int>(hub.accounts.GetAcctInfoByType(ACCT_TYPE_STOCK).size()) - 1);
    ASSERT_EQ(hub.CurrentAccount()->szAcctNo.view(), "88010002");
    // Counts through the fixture's registry and not through the hub, so the account that the bar
    // has turned to does not change whose working orders are counted.
    const auto working = [&] { return Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK).size(); };

    // Its own account logged out, the cancel names it and sends nothing.
    LogOut(own);
    list.Show(order->GetCancellable(), &hub.orders.FindOrderInfo(sent.orderId)->head);
    const std::size_t before = Boxes().size();
    list.CancelAll();
    ASSERT_GT(Boxes().size(), before);
    EXPECT_EQ(Boxes()[before].text, Format("账号%s未登录", own.szAcctNo));
    ASSERT_TRUE(LogIn(own));
    // A login may bring a new link number, so the registry is told to take it up before the broker
    // is asked again.
    registry.Renewed(own.nAcctType, own.szAcctNo.view());
    ASSERT_EQ(working(), 1u);

    // Logged out while the question is open, as the desk hears it: named once it is answered, and nothing goes to the
    // account that has taken its place in the list.
    list.Show(order->GetCancellable(), &hub.orders.FindOrderInfo(sent.orderId)->head);
    // The second argument runs while the box is open, before the answer is given. The account is
    // there when the question is asked and gone when it is answered.
    AnswerBox(IDOK, [&] { LogInOrOut(hub.accounts, LINK_EVENT_LOGOUT, own.szAcctNo.view()); });
    // Throws away the requests made so far, so that the search for a cancel below covers this
    // attempt alone.
    TakeRequests();
    const std::size_t asked = Boxes().size();
    list.CancelAll();
    // Gives a cancel that waits for a timer the chance to go, so that finding none means it was
    // not sent, and not that it was merely late.
    StepTimers(2000);
    EXPECT_TRUE(std::ranges::none_of(TakeRequests(), [](const Request& r) { return r.function == FUN_CANCEL_ORDER; }));
    ASSERT_EQ(Boxes().size(), asked + 2) << "the question, then the account";
    EXPECT_EQ(Boxes()[asked + 1].text, Format("账号%s未登录", own.szAcctNo));
    LogInOrOut(hub.accounts, LINK_EVENT_LOGIN, own.szAcctNo.view());
    registry.Renewed(own.nAcctType, own.szAcctNo.view());
    ASSERT_EQ(working(), 1u);

    // Logged in again, it goes there: the broker's working order is cancelled.
    list.Show(order->GetCancellable(), &hub.orders.FindOrderInfo(sent.orderId)->head);
    AnswerBox(IDOK);
    list.CancelAll();
    EXPECT_TRUE(WaitUntil([&] {
        StepTimers(500);
        return working() == 0;
    })) << "cancelled on its own account";
    hub.Release();
}

TEST_F(PaperBasketTest, The33rdOrderOfAnAccountIsRefused)
{
    NewOrderRequest request = StockOrder({Leg("600000", "SH", 100, 10.00)});
    // The loop follows the constant, so the limit is met exactly and the next send is the first
    // above it. The same request serves each time and makes a new order at every send.
    for (int i = 0; i < kMostOrdersPerAccount; ++i)
        ASSERT_TRUE(SendNew(ACCT_TYPE_STOCK, request));
    const SendOutcome refused = SendNew(ACCT_TYPE_STOCK, request);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.message, kTooManyOrders);
}

TEST_F(PaperBasketTest, ALegWithoutAPriceIsLoggedAndToldAsNotSent)
{
    const auto logged = test::CaptureLogTexts();
    // Counts the captured lines that name the code and end in the given words. The ending is what
    // separates a leg that was sent from one that was not, since both kinds of line name the code.
    const auto linesOf = [&](std::string_view code, std::string_view ending) {
        return std::ranges::count_if(*logged, [&](const std::string& line) {
            return line.find(Format("代码：%s,", code)) != std::string::npos && line.ends_with(ending);
        });
    };
    using testing::HasSubstr;
    NewOrderRequest request = StockOrder({}, "未报价组合");

    // One leg priced, one not: the priced one goes, the other shows as refused for want of a price.
    request.legs = {Leg("600000", "SH", 1000, 10.00), Leg("000001", "SZ", 500, 0)};
    const SendOutcome some = SendNew(ACCT_TYPE_STOCK, request);
    // One leg that goes is enough for the send to succeed. The message is filled all the same, and
    // names the leg that stayed behind, so a caller must not take a message for a failure.
    ASSERT_TRUE(some) << some.message;
    const auto reports = Reports(ACCT_TYPE_STOCK);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].szCode.view(), "600000");
    EXPECT_EQ(linesOf("600000", "请求已发送!"), 1);
    EXPECT_EQ(linesOf("000001", "请求已发送!"), 0);
    EXPECT_EQ(linesOf("000001", "没有委托价格，委托未发送!"), 1);
    EXPECT_EQ(some.message, Format(kUnsentLegs, 1, "没有委托价格", "000001"));
    // The leg that did not go is not tracked. No report will come for it, and a tracked leg would
    // be waited for.
    EXPECT_EQ(+some.legs[1].tracking, LEG_TRACK_NONE);
    EXPECT_EQ(some.legs[1].status.view(), kLegError);
    EXPECT_EQ(some.legs[1].note.view(), "没有委托价格");

    // No leg priced: nothing goes, and the refusal says why.
    logged->clear();
    request.legs = {Leg("600000", "SH", 1000, 0), Leg("000001", "SZ", 500, 0)};
    const SendOutcome none = SendNew(ACCT_TYPE_STOCK, request);
    EXPECT_FALSE(none);
    EXPECT_THAT(none.message, HasSubstr(kSendFailed));
    // Legs held back for the same reason share one text: the count of 2, the reason, and their
    // codes joined together.
    EXPECT_THAT(none.message, HasSubstr(Format(kUnsentLegs, 2, "没有委托价格", "600000、000001")));
    EXPECT_EQ(linesOf("600000", "请求已发送!") + linesOf("000001", "请求已发送!"), 0);
    EXPECT_EQ(linesOf("600000", "没有委托价格，委托未发送!") + linesOf("000001", "没有委托价格，委托未发送!"), 2);
    EXPECT_EQ(Reports(ACCT_TYPE_STOCK).size(), 1u) << "no more orders";
    // Written before its request went, and put back: neither listed nor on file, once the writer behind the window
    // thread has removed it.
    EXPECT_EQ(manager.AccountOrders(request.account.szAcctNo.view()).size(), 1u);
    // The removal of the refused order's folder runs behind the window thread, so the flush has to
    // come before the folders are counted. One is left, that of the order that went.
    WriteBehind::Shared().Flush();
    EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(DataRoot() / "BasketOrders" / "CombInfo")), 1);
    // The order that went has its legs as the send left them, on file too.
    CCombOrderData stored(manager.FolderOf(some.orderId));
    ASSERT_TRUE(stored.Load(*LoadHead(manager.FolderOf(some.orderId))));
    EXPECT_EQ(stored.LegRows()[1].note.view(), "没有委托价格");
    EXPECT_EQ(+stored.LegRows()[0].outstandingQty, 1000);
}

TEST_F(PaperBasketTest, ALegOfAMarketThatTheAccountLacksShowsRefusedWithItsReasonAndTheOthersGo)
{
    const auto logged = test::CaptureLogTexts();
    ACCTINFO* loggedIn = LogInShanghaiOnly();
    ASSERT_TRUE(loggedIn);
    ACCTINFO& shanghaiOnly = *loggedIn;
    ITradeMgr* trade = registry.GetTradeMgr(ACCT_TYPE_STOCK, shanghaiOnly.nLinkId).get();
    IDataMgr* queries = registry.GetDataMgr(ACCT_TYPE_STOCK, shanghaiOnly.nLinkId).get();
    ASSERT_TRUE(trade && queries);

    // The account has no shareholder account in Shenzhen, so the middle leg cannot go. Placing it
    // between two that can shows that the send goes on after a leg it cannot place.
    NewOrderRequest request;
    request.name = "沪深组合";
    request.account = shanghaiOnly;
    request.legs = {Leg("600000", "SH", 1000, 10.00), Leg("000001", "SZ", 500, 20.00), Leg("510050", "SH", 2000, 2.5)};
    const SendOutcome sent = SendNew(registry.GetTradeMgr(ACCT_TYPE_STOCK, shanghaiOnly.nLinkId), request);
    ASSERT_TRUE(sent) << sent.message;
    EXPECT_EQ(sent.message, Format(kUnsentLegs, 1, "无该市场股东账户", "000001"));
    EXPECT_EQ(std::ranges::count_if(*logged,
                                    [](const std::string& line) {
                                        return line.find("代码：000001,") != std::string::npos &&
                                               line.ends_with("无该市场股东账户，委托未发送!");
                                    }),
              1);

    // Two codes are reported and not three: the middle leg was stopped before the broker, which is
    // why no report can ever tell what became of it.
    EXPECT_THAT(ReportedCodes(*queries), testing::UnorderedElementsAre("600000", "510050"));

    // The order keeps the refusal through the passes that read the account, as a broker's refusal stays.
    const auto legs = LegsAfterTheDaysOrders(*queries, sent.orderId);
    ASSERT_EQ(legs.size(), 3u);
    for (const COMBLEG& leg : legs) {
        const bool refused = leg.code.view() == "000001";
        EXPECT_EQ(leg.status.view(), refused ? kLegError : kLegSent) << leg.code.view();
        EXPECT_EQ(leg.state, refused ? COMB_STATE_REFUSED : COMB_STATE_OPENING) << leg.code.view();
        // A refused leg has nothing outstanding, although its ordered quantity still says 500; the
        // other two expect their whole order.
        EXPECT_EQ(+leg.outstandingQty, refused ? 0 : +leg.orderQty) << leg.code.view();
    }
    EXPECT_EQ(legs[1].note.view(), "无该市场股东账户");
}

TEST_F(PaperBasketTest, ALegLeftOutBeforeTheQuestionIsKeptAndOrderedAgainAsOneThatTheTradingCoreRefused)
{
    ACCTINFO* loggedIn = LogInShanghaiOnly();
    ASSERT_TRUE(loggedIn);
    ACCTINFO& shanghaiOnly = *loggedIn;
    const auto trade = registry.GetTradeMgr(ACCT_TYPE_STOCK, shanghaiOnly.nLinkId);
    IDataMgr* queries = registry.GetDataMgr(ACCT_TYPE_STOCK, shanghaiOnly.nLinkId).get();
    ASSERT_TRUE(trade && queries);

    // 000002 as the order window leaves it out once the user agrees to send the rest; 000001 goes to the trading
    // core, which refuses it for the same reason.
    NewOrderRequest request;
    request.account = shanghaiOnly;
    // The leg keeps its target of 500 while its order is set to 0, and it already carries the
    // state, status and note of a refusal. The target is what lets a re-order know how much is
    // lacking.
    COMBLEG leftOut = Leg("000002", "SZ", 500, 20.00);
    leftOut.orderQty = 0;
    leftOut.state = COMB_STATE_REFUSED;
    leftOut.status = kLegError;
    leftOut.note = "无该市场股东账户";
    request.legs = {Leg("600000", "SH", 1000, 10.00), leftOut, Leg("000001", "SZ", 300, 20.00)};
    const SendOutcome sent = SendNew(trade, request);
    ASSERT_TRUE(sent) << sent.message;
    EXPECT_THAT(ReportedCodes(*queries), testing::ElementsAre("600000"));

    const auto legs = LegsAfterTheDaysOrders(*queries, sent.orderId);
    ASSERT_EQ(legs.size(), 3u);
    // Both refused legs, the one left out beforehand and the one that the trading core refused,
    // must look the same from here on, whichever way they came about.
    for (const COMBLEG& leg : {legs[1], legs[2]}) {
        EXPECT_EQ(leg.state, COMB_STATE_REFUSED) << leg.code.view();
        EXPECT_EQ(leg.status.view(), kLegError) << leg.code.view();
        EXPECT_EQ(leg.note.view(), "无该市场股东账户") << leg.code.view();
        EXPECT_EQ(+leg.tracking, LEG_TRACK_NONE) << leg.code.view();
        EXPECT_EQ(+leg.outstandingQty, 0) << leg.code.view();
    }
    EXPECT_EQ(UnfinishedLegs(legs).size(), 3u) << "the window lists both refused legs beside the working one";
    // The hint counts one leg as unfinished and two as errors, where UnfinishedLegs above gives
    // three: the list includes the refused ones, and the hint counts them apart.
    EXPECT_EQ(ProgressHint(MeasureProgress(legs), legs.size(), 1),
              "正在执行(0%), 未完成：1 可撤单：1 已完成：0 错误：2");

    // "补单" orders the whole of what each refused leg lacks, and nothing of the leg still working.
    const auto order = manager.FindOrder(sent.orderId);
    ASSERT_TRUE(order);
    // 000002 lacks its 500 and 000001 its 300, since neither had anything filled or working.
    // 600000 has 1000 working for the 1000 it lacks and is left out.
    const std::vector<COMBLEG> reorder = MakeReorderLegs(legs, order->GetCancellable(), {});
    ASSERT_EQ(reorder.size(), 2u);
    EXPECT_EQ(reorder[0].code.view(), "000002");
    EXPECT_EQ(+reorder[0].orderQty, 500);
    EXPECT_EQ(reorder[1].code.view(), "000001");
    EXPECT_EQ(+reorder[1].orderQty, 300);
    // "追单补单" orders neither, and names each with its reason: no report of the broker's will ever come for them.
    CKCDMgr service(registry);
    for (const std::size_t leg : {1u, 2u}) {
        const CombLeg& refused = order->GetLegs(true)[leg];
        const ChaseOutcome outcome =
            ReorderUnfilled(service, *order, std::span(&refused, 1), order->GetCancellable(), shanghaiOnly, {},
                            NextBatchCode(codes, legs[0].orderGroup.view()), Clock::Now());
        EXPECT_EQ(outcome.requests, 0) << leg;
        EXPECT_EQ(outcome.message, Format("%s\r\n\r\n%s %s：无该市场股东账户\r\n", kRefusedOrders,
                                          refused.row.code.view(), refused.row.name.view()))
            << leg;
    }
    // Beside a leg that goes, the chase says what went and names what did not.
    const std::vector<CombLeg> all = order->GetLegs(true);
    const ChaseOutcome both = ReorderUnfilled(service, *order, all, order->GetCancellable(), shanghaiOnly, {},
                                              NextBatchCode(codes, legs[0].orderGroup.view()), Clock::Now());
    EXPECT_THAT(both.message, testing::HasSubstr("000002 "));
    EXPECT_THAT(both.message, testing::HasSubstr("000001 "));
    // A leg that never reached the broker is not told as one whose report is on its way, because
    // that would have the user wait for something that cannot come.
    EXPECT_THAT(both.message, testing::Not(testing::HasSubstr(std::string(kReportsPending))));
}

// Separates two numbers of a leg: its target, which the basket asks for, and the order, rounded up
// to whole lots. The leg is done when it reaches the target, and may end above it.
TEST_F(PaperBasketTest, ALegIsToReachWhatTheBasketAsksOfItNotWhatItsLotsOrdered)
{
    baskets::VQCOMBDETAIL member;
    member.code = "600000";
    member.market = "SH";
    member.weightRatio = 1;
    std::vector<tagAns_Fun1023_1> held(1);
    held[0].szCode = "600000";
    // 600000 trades at 10.00, and a buy is priced at the ask, 10.01.
    struct Case {
        const char* what;
        int basketKind;
        // Ordered is the basket's need, less any holding used, rounded up to a lot. 2.5 units of
        // 60 are 150 and order 200; 250 less 120 held are 130 and order 200 too. The weight case
        // has 1,500 yuan at 10.01, just under 150 shares, and also orders 200; there the rounded
        // quantity is itself the target.
        std::int32_t perUnit;  ///< the member's quantity
        double size;           ///< units, or ten-thousand yuan
        std::int64_t holding;  ///< used, with "使用库存"
        std::int64_t ordered;
        std::int32_t target;
    } cases[] = {
        {"2.5 units of 60, rounded up to a lot", baskets::COMB_KIND_QUANTITY, 60, 2.5, 0, 200, 150},
        {"0.5 units of 1000", baskets::COMB_KIND_QUANTITY, 1000, 0.5, 0, 500, 500},
        {"250 of which 120 are held", baskets::COMB_KIND_QUANTITY, 100, 2.5, 120, 200, 250},
        {"a weight basket of 1,500 yuan, its lot already whole", baskets::COMB_KIND_WEIGHT, 0, 0.15, 0, 200, 200},
    };
    for (const Case& c : cases) {
        baskets::VQCOMBHEAD basket;
        basket.kind = c.basketKind;
        member.quantity = c.perUnit;
        // One position serves all cases and is set anew for each. Inventory is switched on only
        // where something is held.
        held[0].nHoldQty = static_cast<std::int32_t>(c.holding);
        COMBTRADESET settings;
        settings.open.useInventory = c.holding > 0;
        NewOrderRequest request = StockOrder();
        request.settings = settings;
        request.units = c.size;
        request.weightBasket = IsWeightBasket(basket);
        request.legs = MakeBasketLegs(basket, std::span(&member, 1), c.size, SIDE_BUY, settings, held, LiveQuotes());
        ASSERT_EQ(request.legs.size(), 1u) << c.what;
        ASSERT_EQ(+request.legs[0].orderQty, c.ordered) << c.what;
        const SendOutcome sent = SendNew(ACCT_TYPE_STOCK, request);
        ASSERT_TRUE(sent) << c.what << ": " << sent.message;
        const auto order = manager.FindOrder(sent.orderId);
        ASSERT_TRUE(order) << c.what;
        EXPECT_EQ(+order->LegRows()[0].target, c.target) << c.what;

        // Short of the target, the leg is still opening; the lot rounded up fills it.
        Pump();
        const std::string contract = LastOrder(ACCT_TYPE_STOCK);
        // A first fill of 100 leaves each case short: 100 of 150, 100 of 500, 220 of 250 with the
        // holding, 100 of 200.
        ASSERT_EQ(broker->Fill(contract, 100), 100) << c.what;
        Pass();
        EXPECT_EQ(order->LegRows()[0].state, COMB_STATE_OPENING) << c.what;
        ASSERT_EQ(broker->Fill(contract, c.ordered - 100), c.ordered - 100) << c.what;
        Pass();
        const COMBLEG leg = order->LegRows()[0];
        // With 120 held, the order of 200 brings the leg to 320, past its target of 250. In the
        // other cases the fill is simply the order.
        EXPECT_EQ(+leg.filledQty, c.ordered + c.holding) << c.what << ": the inventory used counts as filled";
        EXPECT_EQ(leg.state, COMB_STATE_OPENED) << c.what;
        EXPECT_EQ(manager.FindOrderInfo(sent.orderId)->head.state, COMB_STATE_OPENED) << c.what;
        EXPECT_EQ(+manager.FindOrderInfo(sent.orderId)->head.completedLegs, 1) << c.what;
    }
}

TEST_F(PaperBasketTest, ALegThatALimitHeldBackIsStillToBeBoughtAndAReorderBuysIt)
{
    baskets::VQCOMBDETAIL members[2];
    members[0].code = "600000";
    members[0].market = "SH";
    members[0].quantity = 300;
    members[1].code = "000001";
    members[1].market = "SZ";
    members[1].quantity = 100;
    COMBTRADESET settings;
    settings.open.noBuyAtLowerLimit = 1;
    quotes.SetPrice("600000", 9.00);  // its lower limit
    NewOrderRequest request = StockOrder();
    request.settings = settings;
    // Two units make targets of 600 and 200. The rule holds the first leg's order back at the
    // lower limit, so it orders nothing and says why, but keeps its target.
    request.units = 2;
    request.legs = MakeBasketLegs({}, members, 2, SIDE_BUY, settings, {}, LiveQuotes());
    ASSERT_EQ(request.legs.size(), 2u);
    EXPECT_EQ(+request.legs[0].orderQty, 0);
    EXPECT_EQ(request.legs[0].note.view(), "跌停不买");
    const SendOutcome sent = SendNew(ACCT_TYPE_STOCK, request);
    ASSERT_TRUE(sent) << sent.message;
    Pump();
    // The last order is 000001's, the one that went. Its fill of 200 completes that leg, yet the
    // basket stays at opening because 600000 is still 600 short.
    ASSERT_EQ(broker->Fill(LastOrder(ACCT_TYPE_STOCK), 200), 200);
    Pass();
    const auto order = manager.FindOrder(sent.orderId);
    ASSERT_TRUE(order);
    EXPECT_EQ(+order->LegRows()[0].target, 600);
    EXPECT_EQ(order->LegRows()[1].state, COMB_STATE_OPENED);
    EXPECT_EQ(manager.FindOrderInfo(sent.orderId)->head.state, COMB_STATE_OPENING) << "600000 was not bought";
    EXPECT_EQ(+manager.FindOrderInfo(sent.orderId)->head.completedLegs, 1);

    // "补单" buys the whole of it, by rules that do not hold it back at the limit.
    std::vector<COMBLEG> legs = MakeReorderLegs(order->LegRows(), order->GetCancellable(), {});
    ASSERT_EQ(legs.size(), 1u);
    EXPECT_EQ(legs[0].code.view(), "600000");
    EXPECT_EQ(+legs[0].orderQty, 600);
}

/// The price that a member gets by a price mode and offset, each in its own digit; a lending sale is offered a step
/// higher, at the market.
MemberMarket PricedByRule(std::string_view, std::string_view, char side, int mode, int offset)
{
    // For mode 3 and offset 5 this gives 103500, and 103510 for a lending sale, so one number
    // tells which mode, offset and kind were used. That holds for digits from 0 to 9; a larger or
    // negative one would run into its neighbour.
    return {10, 10, LIMIT_STATE_NONE, 100000 + mode * 1000 + offset * 100 + (side == SIDE_LENDING_SELL ? 10 : 0)};
}

TEST_F(PaperBasketTest, AHeldBasketIsSoldAsTheOpenRulesSellAndOnlyWhatMaySoBeSold)
{
    baskets::VQCOMBDETAIL member;
    member.code = "600000";
    member.market = "SH";
    std::vector<tagAns_Fun1023_1> positions(1);
    positions[0].szCode = "600000";
    positions[0].nHoldQty = 1250;
    positions[0].nAvailQty = 1000;  // 250 bought today
    struct Case {
        const char* what;
        int acctType;
        int openSellDirection;
        unsigned function;
        char creditKind;
    } cases[] = {
        {"a stock account", ACCT_TYPE_STOCK, 1, FUN_STOCK_ORDER, 0},
        {"a plain credit sale", ACCT_TYPE_CREDIT, 0, FUN_STOCK_ORDER, 0},
        {"a lending sale", ACCT_TYPE_CREDIT, 1, FUN_CREDIT_ORDER, CREDIT_LENDING_SELL},
        {"a sale to repay", ACCT_TYPE_CREDIT, 2, FUN_CREDIT_ORDER, CREDIT_SELL_TO_REPAY},
    };
    for (const Case& c : cases) {
        COMBTRADESET settings;
        settings.acctType = c.acctType;
        // Only the sell side of the open rules is filled in. The close rules below are given
        // different values on purpose, so that a price or credit kind taken from them would fail
        // the checks.
        settings.open = {.sellDirection = c.openSellDirection, .sellPriceMode = 3, .sellOffset = 5};
        // Close rules that would give another price and the other credit kind, were they used.
        settings.close = {.sellDirection = c.openSellDirection == 2 ? 1 : 2, .sellPriceMode = 6, .sellOffset = 9};
        settings.close.notAboveAvailable = 1;
        const std::vector<COMBLEG> legs = HeldBasketLegs(std::span(&member, 1), positions, settings, 1, PricedByRule);
        ASSERT_EQ(legs.size(), 1u) << c.what;
        EXPECT_EQ(legs[0].creditDirection, c.creditKind) << c.what << ": as the order window names it";
        // The settings hold places in the drop-down lists, while the pricing function is given the
        // codes behind them. The expected price has to be built from the converted values.
        const int mode = PriceModeCode(3), offset = PriceOffsetUnits(5);

        // Empties the record of requests, so that what is found after the send belongs to this
        // case.
        TakeRequests();
        NewOrderRequest request;
        request.side = SIDE_SELL;
        request.account = *registry.GetCurAcctInfoByType(c.acctType);
        request.settings = HeldSaleSettings(settings);
        request.legs = legs;
        const SendOutcome sent = SendNew(c.acctType, request);
        ASSERT_TRUE(sent) << c.what << ": " << sent.message;
        auto requests = TakeRequests();
        // The send may be accompanied by other requests. Leaving the two order functions alone
        // makes the count of one mean a single order.
        std::erase_if(requests,
                      [](const Request& r) { return r.function != FUN_STOCK_ORDER && r.function != FUN_CREDIT_ORDER; });
        ASSERT_EQ(requests.size(), 1u) << c.what;
        EXPECT_EQ(requests[0].function, c.function) << c.what;
        std::int64_t quantity = 0;
        std::int32_t price = 0;
        char direction = 0, creditKind = 0;
        // Plain and credit orders travel in different records, so the bytes are read by the
        // function that carried them. The plain record has no credit kind; it stays at 0, which is
        // what the plain cases expect.
        if (requests[0].function == FUN_CREDIT_ORDER) {
            const auto order = ByteReader(requests[0].records).Read<tagReq_Fun1050>();
            quantity = order.llQty, price = order.nPrice, direction = order.cDirection, creditKind = order.cCreditKind;
        } else {
            const auto order = ByteReader(requests[0].records).Read<tagReq_Fun1010>();
            quantity = order.nQty, price = order.nPrice, direction = order.cDirection;
        }
        // 1250 are held and 1000 are available, so the order is for 1000.
        EXPECT_EQ(quantity, 1000) << c.what << ": what is available, not all that is held";
        const int lending = c.creditKind == CREDIT_LENDING_SELL ? 10 : 0;
        EXPECT_EQ(price, 100000 + mode * 1000 + offset * 100 + lending) << c.what << ": the open rules' sell price";
        EXPECT_EQ(direction, SIDE_SELL) << c.what;
        EXPECT_EQ(creditKind, c.creditKind) << c.what;

        // The order remembers how to close it: a lending sale buys back to return, a financed holding repays.
        const auto record = manager.FindOrderInfo(sent.orderId);
        ASSERT_TRUE(record) << c.what;
        if (c.acctType == ACCT_TYPE_CREDIT) {
            // Checked for credit accounts. The lending sale, with direction 1, records a buy
            // direction of 2 for its close; the other two credit cases record 0.
            EXPECT_EQ(+record->head.settings.close.buyDirection, c.openSellDirection == 1 ? 2 : 0) << c.what;
        }
    }
}

TEST_F(PaperBasketTest, ABasketFromTheTradeTabGoesOutAsItsOpenRulesDirectItAndTheBrokerTakesIt)
{
    baskets::VQCOMBDETAIL member;
    member.code = "600000";
    member.market = "SH";
    member.quantity = 200;
    const baskets::VQCOMBHEAD basket;
    // Both accounts hold the shares, so the sales are not turned away for want of them.
    GiveShares(ACCT_TYPE_STOCK, "600000", 1000);
    GiveShares(ACCT_TYPE_CREDIT, "600000", 1000);
    // 600000 trades at 10.00 between a bid of 9.99 and an ask of 10.01; the rules price at "自动盘口".
    struct Case {
        const char* what;
        int acctType;
        char side;
        int direction;  ///< of the open rules, on the side
        unsigned function;
        char creditKind;
        double price;
        // For the plain orders the record keeps the side itself; the financed buy, the lending
        // sale and the sale to repay are kept under letters of their own. The broker's row still
        // shows the plain side, with the credit kind in a second field.
        char recorded;  ///< the order's side letter
    } cases[] = {
        {"a stock buy", ACCT_TYPE_STOCK, SIDE_BUY, 1, FUN_STOCK_ORDER, 0, 10.01, SIDE_BUY},
        {"a stock sale", ACCT_TYPE_STOCK, SIDE_SELL, 1, FUN_STOCK_ORDER, 0, 9.99, SIDE_SELL},
        {"a plain credit sale", ACCT_TYPE_CREDIT, SIDE_SELL, 0, FUN_STOCK_ORDER, 0, 9.99, SIDE_SELL},
        {"a financed buy", ACCT_TYPE_CREDIT, SIDE_BUY, 1, FUN_CREDIT_ORDER, CREDIT_FINANCING_BUY, 10.01, '0'},
        {"a lending sale, at the market", ACCT_TYPE_CREDIT, SIDE_SELL, 1, FUN_CREDIT_ORDER, CREDIT_LENDING_SELL, 10.01,
         '1'},
        {"a sale to repay", ACCT_TYPE_CREDIT, SIDE_SELL, 2, FUN_CREDIT_ORDER, CREDIT_SELL_TO_REPAY, 9.99, '3'},
    };
    for (const Case& c : cases) {
        COMBTRADESET settings;
        settings.acctType = c.acctType;
        (c.side == SIDE_BUY ? settings.open.buyDirection : settings.open.sellDirection) = c.direction;
        TakeRequests();
        NewOrderRequest request;
        request.side = c.side;
        request.units = 1;
        request.account = *registry.GetCurAcctInfoByType(c.acctType);
        request.settings = settings;
        request.legs = MakeBasketLegs(basket, std::span(&member, 1), 1, c.side, settings, {}, LiveQuotes());
        const SendOutcome sent = SendNew(c.acctType, request);
        ASSERT_TRUE(sent) << c.what << ": " << sent.message;
        Pump();

        auto requests = TakeRequests();
        std::erase_if(requests,
                      [](const Request& r) { return r.function != FUN_STOCK_ORDER && r.function != FUN_CREDIT_ORDER; });
        ASSERT_EQ(requests.size(), 1u) << c.what;
        EXPECT_EQ(requests[0].function, c.function) << c.what;
        // The newest row is the order of this case. It must carry this batch's group code, since
        // the accounts keep the orders of the cases before it.
        const tagAns_Fun1024 placed = Ask<tagAns_Fun1024>(c.acctType).back();
        EXPECT_EQ(placed.szCode.view(), "600000") << c.what;
        EXPECT_EQ(placed.szOrderGroup.view(), sent.legs.front().orderGroup.view()) << c.what;
        EXPECT_EQ(+placed.llOrderQty, 200) << c.what;
        EXPECT_EQ(+placed.nOrderPrice, PriceToInt(c.price)) << c.what;
        EXPECT_EQ(placed.cBsType, c.side) << c.what;
        EXPECT_EQ(placed.cBsSubType, c.creditKind) << c.what;
        EXPECT_EQ(placed.szRemark.view(), "已报") << c.what << ": the broker took it";
        EXPECT_EQ(manager.FindOrderInfo(sent.orderId)->head.side, c.recorded) << c.what;
    }
}

TEST_F(PaperBasketTest, ALendingSaleIsSentAtThePriceOfItsKindWhenSentAfterTheMarketMoved)
{
    baskets::VQCOMBDETAIL member;
    member.code = "600000";
    member.market = "SH";
    member.quantity = 200;
    // The basket's own price of 10.05 is used in the one case whose basket kind asks for it; the
    // other cases price by their mode.
    member.price = 10.05;
    baskets::VQCOMBHEAD basket;
    // The window opens at 10.00, between a bid of 9.99 and an ask of 10.01; the order goes once the market is at 10.20.
    struct Case {
        const char* kind;
        int modeIndex;   ///< of the plain price list
        int basketKind;  ///< a member's own price, typed into the basket, in COMB_KIND_QUANTITY_PRICE
        bool requoted;   ///< as the window does when it sends; false: priced when it opened
        double price;    ///< sent
        bool taken;      ///< or refused: a lending sale may not be offered below the last trade
    } cases[] = {
        {"自动盘口", 0, 0, true, 10.21, true},
        {"卖①", 5, 0, true, 10.21, true},
        {"成交价", 6, 0, true, 10.20, true},
        {"买①", 7, 0, true, 10.19, false},
        {"涨停价", 12, 0, true, 11.00, true},
        {"成交价, priced when the window opened", 6, 0, false, 10.00, false},
        {"自动盘口, priced when the window opened", 0, 0, false, 10.01, false},
        {"the basket's own price", 6, baskets::COMB_KIND_QUANTITY_PRICE, true, 10.05, false},
    };
    for (const Case& c : cases) {
        // Each case leaves the quote at 10.20, so it is put back before the legs are made.
        // Otherwise the cases priced at the opening would already see the later market.
        quotes.SetPrice("600000", 10.00);
        COMBTRADESET settings;
        settings.acctType = ACCT_TYPE_CREDIT;
        settings.open.sellDirection = 1;
        settings.open.sellPriceMode = c.modeIndex;
        basket.kind = c.basketKind;
        std::vector<COMBLEG> legs =
            MakeBasketLegs(basket, std::span(&member, 1), 1, SIDE_SELL, settings, {}, LiveQuotes());
        ASSERT_EQ(legs.size(), 1u);

        quotes.SetPrice("600000", 10.20);
        // Without this step the legs go at the prices of the opening: 10.00 or 10.01, below the
        // last trade at 10.20, and the broker refuses them. With it, the ask gives 10.21 and is
        // taken, while the bid gives 10.19 and is refused even though it is fresh.
        if (c.requoted)
            RequoteLegs(legs, MemberMarketsOf(LiveQuotes()), Repricing::NewOrder);
        NewOrderRequest request;
        request.side = SIDE_SELL;
        request.account = *registry.GetCurAcctInfoByType(ACCT_TYPE_CREDIT);
        request.settings = settings;
        request.legs = legs;
        const SendOutcome sent = SendNew(ACCT_TYPE_CREDIT, request);
        // Holds for the refused cases as well: the send reports that the order went, and the
        // broker's verdict is found in its report.
        ASSERT_TRUE(sent) << c.kind << ": " << sent.message;
        Pump();
        const struExchangeOrderInfo report = Reports(ACCT_TYPE_CREDIT).back();
        EXPECT_EQ(report.szOrderGroup.view(), sent.legs.front().orderGroup.view()) << c.kind;
        EXPECT_EQ(report.cFlag, CREDIT_LENDING_SELL) << c.kind;
        EXPECT_EQ(+report.nOrderPrice, PriceToInt(c.price)) << c.kind;
        EXPECT_EQ(report.szResult.view() == TRADE_RESULT_OK, c.taken) << c.kind << ": " << report.szErrorText.view();
        if (!c.taken) {
            EXPECT_THAT(report.szErrorText.str(), testing::HasSubstr("融券卖出价格不能低于最新成交价")) << c.kind;
        }
    }
}

TEST_F(PaperBasketTest, LegsOfEveryKindArePricedAgainByTheKindThatTheyWerePricedBy)
{
    baskets::VQCOMBDETAIL member;
    member.code = "600000";
    member.market = "SH";
    member.quantity = 200;
    const baskets::VQCOMBHEAD basket;
    // From 10.00 to 9.80: a bid of 9.79 and an ask of 9.81; the limits stay at 9.00 and 11.00.
    struct Case {
        const char* kind;
        int modeIndex;
        // A place in the list of offsets, as the cases read it: 7 stands for none, 5 for two units
        // up and 8 for one unit down.
        int offsetIndex;
        char side;
        // The price after the market has moved to 9.80. The bid of 9.79 raised by two units is
        // 9.81; the third ask lies two steps above the first, at 9.83; the last trade less one
        // unit is 9.79.
        double price;
    } cases[] = {
        {"a buy, 自动盘口", 0, 7, SIDE_BUY, 9.81}, {"a buy, 买① 上浮2单位", 7, 5, SIDE_BUY, 9.81},
        {"a buy, 跌停价", 13, 7, SIDE_BUY, 9.00},  {"a sale, 自动盘口", 0, 7, SIDE_SELL, 9.79},
        {"a sale, 卖③", 3, 7, SIDE_SELL, 9.83},    {"a sale, 成交价 下浮1单位", 6, 8, SIDE_SELL, 9.79},
    };
    for (const Case& c : cases) {
        quotes.SetPrice("600000", 10.00);
        COMBTRADESET settings;
        (c.side == SIDE_BUY ? settings.open.buyPriceMode : settings.open.sellPriceMode) = c.modeIndex;
        (c.side == SIDE_BUY ? settings.open.buyOffset : settings.open.sellOffset) = c.offsetIndex;
        std::vector<COMBLEG> legs =
            MakeBasketLegs(basket, std::span(&member, 1), 1, c.side, settings, {}, LiveQuotes());
        ASSERT_EQ(legs.size(), 1u);
        EXPECT_EQ(+legs[0].latest, 10.00) << c.kind << ": the quote's last price, which the lists show";
        EXPECT_EQ(+legs[0].previousClose, 10.00) << c.kind;
        quotes.SetPrice("600000", 9.80);
        // Copied before the legs are priced again, so the two lists can go separate ways: one as a
        // new order, the other as a re-order or close.
        std::vector<COMBLEG> followUp = legs;
        RequoteLegs(legs, MemberMarketsOf(LiveQuotes()), Repricing::NewOrder);
        EXPECT_EQ(+legs[0].orderPrice, PriceToInt(c.price)) << c.kind;
        EXPECT_EQ(+legs[0].latest, 9.80) << c.kind;
        // A re-order or a close is priced by the rules that it opens with, and again by the same ones.
        COMBTRADESET closing;
        closing.open.buyPriceMode = closing.open.sellPriceMode = 6;  // 成交价
        // The follow-up takes up the last-trade rule here and must keep it. Priced again at 10.00,
        // it gives 10.00 in every case, and not what the rule of the first opening would give,
        // such as the lower limit.
        PriceLegs(followUp, closing.open, MemberMarketsOf(LiveQuotes()));
        EXPECT_EQ(+followUp[0].orderPrice, PriceToInt(9.80)) << c.kind;
        quotes.SetPrice("600000", 10.00);
        RequoteLegs(followUp, MemberMarketsOf(LiveQuotes()), Repricing::FollowUp);
        EXPECT_EQ(+followUp[0].orderPrice, PriceToInt(10.00)) << c.kind;
    }
}

TEST_F(PaperBasketTest, TheOrderWindowSendsALendingSaleAtThePriceOfTheMomentItIsSent)
{
    BasketHub& hub = WindowHub(ACCT_TYPE_CREDIT);
    // A reference into the hub's settings, so the changes below are what the window works with.
    COMBTRADESET& settings = hub.settings.Of(ACCT_TYPE_CREDIT);
    settings.acctType = ACCT_TYPE_CREDIT;
    settings.open.sellDirection = 1;
    settings.open.sellPriceMode = 6;  // 成交价
    const baskets::VQCOMBDETAIL member = Member600000(200);
    const OrderWindowSubject subject = OneMemberBasket(OrderWindowKind::Sell, "融券组合", member, settings);

    // Opened at 10.00, shown at 10.10 on the window's next refresh; the market stands at 10.20 when the user sends,
    // before the refresh after that.
    quotes.SetPrice("600000", 10.00);
    // What is to happen in the window is laid down before the window is opened, because
    // OpenOrderWindow returns only once it has closed. The same pattern is used by the window
    // tests that follow.
    AnswerModal([&](CWnd& window) {
        EXPECT_TRUE(Shows(window, "10.00"));
        quotes.SetPrice("600000", 10.10);
        StepTimers(2000);
        EXPECT_TRUE(Shows(window, "10.10"));
        EXPECT_FALSE(Shows(window, "10.00"));
        quotes.SetPrice("600000", 10.20);
        // No timer runs between the new quote and this click, so the list still shows 10.10. The
        // report's 10.20 below can therefore come only from pricing at the moment of sending.
        ClickText(window, "确认卖出");
        EXPECT_TRUE(WaitUntil([&] { return Shows(window, "正在执行"); }));
        // Lined up for the box that leaving the window brings while the order is still being
        // carried out.
        AnswerBox(IDOK);
        ClickText(window, "返回");
    });
    const std::int64_t sent = OpenOrderWindow(&Host(), desk.services, subject);
    EXPECT_GT(sent, 0);
    const auto reports = Reports(ACCT_TYPE_CREDIT);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].cFlag, CREDIT_LENDING_SELL);
    EXPECT_EQ(+reports[0].nOrderPrice, PriceToInt(10.20));
    EXPECT_EQ(reports[0].szResult.view(), TRADE_RESULT_OK) << reports[0].szErrorText.view();
    hub.Release();
}

TEST_F(PaperBasketTest, AnOrderSentPastTheFundsQuestionGoesAtThePricesShownWhenItIsAnswered)
{
    BasketHub& hub = WindowHub(ACCT_TYPE_STOCK);
    COMBTRADESET& settings = hub.settings.Of(ACCT_TYPE_STOCK);
    settings.open.buyPriceMode = 6;  // 成交价
    // 10,050,000 yuan at 10.05, more than the account has, so that 确认买入 asks first.
    const baskets::VQCOMBDETAIL member = Member600000(1'000'000);
    const OrderWindowSubject subject = OneMemberBasket(OrderWindowKind::Buy, "大额组合", member, settings);

    // The user reads the question while the list is priced again: what goes out is what it shows at the answer.
    quotes.SetPrice("600000", 10.05);
    AnswerModal([&](CWnd& window) {
        EXPECT_TRUE(Shows(window, "10.05"));
        // Runs while the question is open. At 10.05 the order costs 10,050,000 yuan; the new price
        // of 9.95 is shown by the timer's refresh before the answer is given, so the price sent
        // can be told from the one that was asked about.
        AnswerBox(IDOK, [&] {
            quotes.SetPrice("600000", 9.95);
            StepTimers(2000);
            EXPECT_TRUE(Shows(window, "9.95"));
        });
        ClickText(window, "确认买入");
        EXPECT_TRUE(WaitUntil([&] { return Shows(window, "正在执行") || Shows(window, "执行完成"); }));
        AnswerBox(IDOK);
        ClickText(window, "返回");
    });
    const std::int64_t sent = OpenOrderWindow(&Host(), desk.services, subject);
    ASSERT_GT(sent, 0);
    // The last box is the one answered on the way out of the window, so the funds question is the
    // one before it. Its text is compared up to the first line break, since the amounts follow.
    EXPECT_EQ(Boxes().at(Boxes().size() - 2).text.substr(0, Boxes().at(Boxes().size() - 2).text.find('\n')),
              "可用资金不足, 是否继续下单？");
    const auto order = hub.orders.FindOrder(sent);
    ASSERT_TRUE(order);
    EXPECT_EQ(+order->LegRows()[0].orderPrice, PriceToInt(9.95));
    const auto reports = Reports(ACCT_TYPE_STOCK);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(+reports[0].nOrderPrice, PriceToInt(9.95));
    hub.Release();
}

TEST_F(PaperBasketTest, AnOrderWhoseAccountLogsOutWhileItsQuestionIsOpenGoesNowhereAndNamesTheAccount)
{
    // Another stock account is logged in too, and a credit account: the bar goes on to one of them once the
    // order's own has gone.
    ASSERT_TRUE(LogIn(AccountNamed("88010002")));
    BasketHub& hub = WindowHub(ACCT_TYPE_STOCK);
    const std::string own = hub.CurrentAccount()->szAcctNo.str();
    ASSERT_EQ(own, "88010001");
    ASSERT_EQ(hub.accounts.GetAcctInfoByType(ACCT_TYPE_STOCK).size(), 2u);
    // More than the account has, so that 确认买入 asks first.
    const baskets::VQCOMBDETAIL member = Member600000(1'000'000);
    const OrderWindowSubject subject =
        OneMemberBasket(OrderWindowKind::Buy, "大额组合", member, hub.settings.Of(ACCT_TYPE_STOCK));
    quotes.SetPrice("600000", 10.05);
    std::vector<Request> requests;
    AnswerModal([&](CWnd& window) {
        // Waits for the funds to be shown. Before they come, a buy is turned away with another
        // message and the funds question is not asked.
        EXPECT_TRUE(WaitUntil([&] { return Shows(window, "可用资金：1000.00万"); }));
        // 注销 cannot be pressed while the question is open: the account logs out under it, and the desk hears it.
        AnswerBox(IDOK, [&] { LogInOrOut(hub.accounts, LINK_EVENT_LOGOUT, own); });
        AnswerBox(IDOK);
        TakeRequests();
        ClickText(window, "确认买入");
        // Once nothing waits to be filed, and the pump has run what was posted, an order that was
        // going to leave would have left. Only then are the requests collected.
        EXPECT_TRUE(WaitUntil([&] { return !hub.orders.Filing().Waiting(); }));
        Pump();
        requests = TakeRequests();
        ClickText(window, "返回");
    });
    EXPECT_EQ(OpenOrderWindow(&Host(), desk.services, subject), 0);
    EXPECT_TRUE(std::ranges::none_of(requests, [](const Request& r) {
        return r.function == FUN_STOCK_ORDER || r.function == FUN_CREDIT_ORDER;
    })) << "on no account";
    ASSERT_GE(Boxes().size(), 2u) << "the question, then what became of the answer";
    EXPECT_EQ(Boxes()[1].text, Format("账号%s未登录，委托未发送！", own));
    // Nor on the account that the bar then shows, of either type.
    for (const int type : {ACCT_TYPE_STOCK, ACCT_TYPE_CREDIT})
        for (const ACCTINFO& account : hub.accounts.GetAcctInfoByType(type))
            EXPECT_TRUE(hub.orders.AccountOrders(account.szAcctNo.view()).empty()) << account.szAcctNo.view();
    hub.Release();
}

TEST_F(PaperBasketTest, TheBarWhoseAccountLogsOutTradesOnTheAccountItShowsInItsPlace)
{
    ASSERT_TRUE(LogIn(AccountNamed("88010002")));
    BasketHub& hub = WindowHub(ACCT_TYPE_STOCK);
    CVQWnd_CombTradeMgr pane{desk.services};
    ASSERT_TRUE(pane.Create({}, &Host(), 1, {0, 0, 1000, 400}));
    pane.Show();
    pane.ReloadAccounts();
    // The bar's second box, after the basket's.
    const auto accountBox = [&]() -> CComboBox& {
        std::vector<CComboBox*> boxes;
        for (CWnd* bar : pane.GetChildren())
            for (CWnd* child : bar->GetChildren())
                if (auto* box = dynamic_cast<CComboBox*>(child))
                    boxes.push_back(box);
        EXPECT_EQ(boxes.size(), 2u);
        return *boxes.back();
    };
    ASSERT_EQ(ShownChoice(accountBox()), "88010001");
    // The credit account makes the check meaningful: there is something of the other type that the
    // bar could wrongly turn to.
    ASSERT_NE(hub.accounts.GetCurAcctInfoByType(ACCT_TYPE_CREDIT), nullptr) << "a credit account is logged in too";

    // As the view hears it.
    LogInOrOut(hub.accounts, LINK_EVENT_LOGOUT, "88010001");
    // The hub settles its current account before the pane reloads its box, so the box can show the
    // account that trades.
    hub.AccountsChanged();
    pane.ReloadAccounts();
    Pump();
    const std::string shown = ShownChoice(accountBox());
    ASSERT_NE(hub.CurrentAccount(), nullptr);
    EXPECT_EQ(hub.CurrentAccount()->szAcctNo.view(), shown) << "what the bar shows is what trades";
    EXPECT_EQ(shown, "88010002");
    EXPECT_TRUE(Shows(pane, "证券账号"));
    EXPECT_FALSE(Shows(pane, "信用账户"));
    hub.Release();
}

TEST_F(PaperBasketTest, TheOrderWindowNamesTheLegsThatWouldBeRefusedAndSendsOnlyTheRest)
{
    BasketHub& hub = WindowHub(ACCT_TYPE_STOCK);
    COMBTRADESET& settings = hub.settings.Of(ACCT_TYPE_STOCK);
    // With this rule on, a sale is limited to the available shares. Off, the leg of 000001 keeps
    // its 500 and comes to the check as an order that the account cannot cover.
    settings.open.notAboveAvailable = 0;
    settings.open.sellAllAvailable = 0;
    GiveShares(ACCT_TYPE_STOCK, "600000", 1000);
    baskets::VQCOMBDETAIL members[2] = {Member600000(1000), {}};
    members[1].code = "000001";
    members[1].market = "SZ";
    members[1].quantity = 500;
    OrderWindowSubject subject{.kind = OrderWindowKind::Sell};
    subject.basket.name = "卖出组合";
    subject.makeLegs = [&](double size) {
        return MakeBasketLegs(subject.basket, members, size, SIDE_SELL, settings,
                              Ask<tagAns_Fun1023_1>(ACCT_TYPE_STOCK), LiveQuotes());
    };
    // Opens the window once and confirms the sale, giving `answer` to the question about the legs
    // that would be refused. Agreed, it also waits for the order to run and answers the box on
    // leaving. It returns the number of the order, which is not positive when nothing was sent.
    const auto confirm = [&](int answer) {
        AnswerModal([&, answer](CWnd& window) {
            AnswerBox(answer);
            ClickText(window, "确认卖出");
            if (answer == IDOK) {
                EXPECT_TRUE(WaitUntil([&] { return Shows(window, "正在执行") || Shows(window, "执行完成"); }));
                AnswerBox(IDOK);
            }
            ClickText(window, "返回");
        });
        const std::int64_t sent = OpenOrderWindow(&Host(), desk.services, subject);
        return sent;
    };
    // Finds the first such question among the boxes of the whole test. The iterator points into
    // that list, so its text is read before the next window adds boxes.
    const auto question = [&] {
        return std::ranges::find_if(
            Boxes(), [](const test::ShownBox& box) { return box.text.starts_with(kRefusedOrdersLeftOut); });
    };

    // 000001 is not held: its sale is named before anything goes, and declined, nothing goes.
    EXPECT_LE(confirm(IDCANCEL), 0);
    const auto asked = question();
    ASSERT_NE(asked, Boxes().end());
    EXPECT_THAT(asked->text, ::testing::HasSubstr("000001"));
    EXPECT_THAT(asked->text, ::testing::HasSubstr("可用数量不足，最多可委托0"));
    EXPECT_THAT(asked->text, ::testing::Not(::testing::HasSubstr("600000")));
    EXPECT_EQ(LastOrder(ACCT_TYPE_STOCK), "");

    // Agreed, the held leg goes alone, and the order keeps the other with nothing ordered and why.
    const std::int64_t sent = confirm(IDOK);
    ASSERT_GT(sent, 0);
    // One report, and it is a good one: the leg that was left out never reached the broker, where
    // it would have shown up as a refused row.
    const auto reports = Reports(ACCT_TYPE_STOCK);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].szCode.view(), "600000");
    EXPECT_EQ(reports[0].szResult.view(), TRADE_RESULT_OK) << reports[0].szErrorText.view();
    const auto order = hub.orders.FindOrder(sent);
    ASSERT_TRUE(order);
    const auto legs = order->LegRows();
    const auto unsold = std::ranges::find_if(legs, [](const COMBLEG& leg) { return leg.code.view() == "000001"; });
    ASSERT_NE(unsold, legs.end());
    EXPECT_EQ(unsold->note.view(), "可用数量不足，最多可委托0");
    hub.Release();
}

TEST_F(PaperBasketTest, FinancingBuysShowAndAskTheMarginThatPaysForThem)
{
    BasketHub& hub = WindowHub(ACCT_TYPE_CREDIT);
    COMBTRADESET& settings = hub.settings.Of(ACCT_TYPE_CREDIT);
    settings.acctType = ACCT_TYPE_CREDIT;
    settings.open.buyDirection = 1;  // 融资买入
    settings.open.buyPriceMode = 6;  // 成交价
    // An earlier financing buy has taken part of the margin, and none of the cash.
    Order(ACCT_TYPE_CREDIT, FUN_CREDIT_ORDER,
          CreditOrderParam{"600000", "SH", "", 300'000, PriceToInt(10), SIDE_BUY, CREDIT_FINANCING_BUY});
    const double margin = Ask<tagAns_Fun1056>(ACCT_TYPE_CREDIT).at(0).dAvailMargin;
    ASSERT_GT(margin, 0);
    ASSERT_NE(margin, Ask<tagAns_Fun1023_0>(ACCT_TYPE_CREDIT).at(0).dAvailable);
    // Worth more than the margin, though not more than the cash.
    const auto shares = static_cast<std::int32_t>(RoundUpToLot(static_cast<std::int64_t>(margin / 10) + 100));
    const baskets::VQCOMBDETAIL member = Member600000(shares);
    const OrderWindowSubject subject = OneMemberBasket(OrderWindowKind::Buy, "融资组合", member, settings);
    quotes.SetPrice("600000", 10.00);
    // The trade pane's foot names the margin too, with the same figure.
    CVQWnd_CombTradeMgr pane{desk.services};
    ASSERT_TRUE(pane.Create({}, &Host(), 1, {0, 0, 1000, 400}));
    pane.Show();
    // The pane writes its label with a plain colon and the order window with a full-width one, so
    // the two texts looked for differ although the figure is the same.
    EXPECT_TRUE(WaitUntil([&] { return Shows(pane, Format("可用保证金: %0.2f万", margin / 10000)); }));
    EXPECT_FALSE(Shows(pane, "可用资金:"));
    AnswerModal([&](CWnd& window) {
        EXPECT_TRUE(WaitUntil([&] { return Shows(window, Format("可用保证金：%0.2f万", margin / 10000)); }));
        EXPECT_FALSE(Shows(window, "可用资金："));
        AnswerBox(IDCANCEL);
        ClickText(window, "确认买入");
        ClickText(window, "返回");
    });
    EXPECT_EQ(OpenOrderWindow(&Host(), desk.services, subject), 0) << "kept back at the question";
    ASSERT_FALSE(Boxes().empty());
    // Both amounts are in units of ten thousand yuan, hence the division: the shares at 10.00 for
    // the order, and the margin as the account reported it.
    EXPECT_EQ(Boxes().front().text, Format("可用保证金不足, 是否继续下单？\n委托金额：%0.2f万元\n可用保证金：%0.2f万元",
                                           shares * 10.0 / 10000, margin / 10000));
    hub.Release();
}

TEST_F(PaperBasketTest, TheOrderWindowNamesTheLegsThatTheAccountCannotTradeNowBeforeAnythingGoes)
{
    // The account that trades in Shanghai only, chosen in the window's hub.
    ACCTINFO& shanghaiOnly = AccountNamed("88010003");
    // The login comes before the hub is built, so that the account is in its list; being the
    // newest there, it is then chosen by the last index.
    ASSERT_TRUE(LogIn(shanghaiOnly));
    BasketHub& hub = WindowHub(ACCT_TYPE_STOCK);
    hub.ChooseAccount(ACCT_TYPE_STOCK, static_cast<int>(hub.accounts.GetAcctInfoByType(ACCT_TYPE_STOCK).size()) - 1);
    ASSERT_EQ(hub.CurrentAccount()->szAcctNo.view(), "88010003");
    baskets::VQCOMBDETAIL members[2] = {Member600000(1000), {}};
    members[1].code = "000001";
    members[1].market = "SZ";
    members[1].quantity = 500;
    OrderWindowSubject subject{.kind = OrderWindowKind::Buy};
    subject.basket.name = "沪深组合";
    const COMBTRADESET& settings = hub.settings.Of(ACCT_TYPE_STOCK);
    subject.makeLegs = [&](double size) {
        return MakeBasketLegs(subject.basket, members, size, SIDE_BUY, settings, {}, LiveQuotes());
    };
    // Confirms the buy, declines whatever is asked, and returns the box that this press brought
    // up. The count taken before the click tells it from earlier boxes, and an empty box stands
    // for none.
    const auto confirm = [&] {
        std::optional<test::ShownBox> told;
        AnswerModal([&](CWnd& window) {
            const std::size_t before = Boxes().size();
            AnswerBox(IDCANCEL);
            ClickText(window, "确认买入");
            if (Boxes().size() > before)
                told = Boxes()[before];
            ClickText(window, "返回");
        });
        OpenOrderWindow(&Host(), desk.services, subject);
        return told.value_or(test::ShownBox{});
    };
    TakeRequests();
    test::ShownBox told = confirm();
    EXPECT_TRUE(told.text.starts_with(kRefusedOrdersLeftOut)) << told.text;
    EXPECT_THAT(told.text, ::testing::HasSubstr("000001 "));
    EXPECT_THAT(told.text, ::testing::HasSubstr("：无该市场股东账户"));
    EXPECT_THAT(told.text, ::testing::Not(::testing::HasSubstr("600000")));

    // Logged out unheard, the account is named for every leg, and nothing may go.
    LogOut(shanghaiOnly);
    told = confirm();
    EXPECT_TRUE(told.text.starts_with(kRefusedOrders)) << told.text;
    EXPECT_THAT(told.text, ::testing::HasSubstr("600000 "));
    EXPECT_THAT(told.text, ::testing::HasSubstr("：账号88010003未登录"));
    Pump();
    // The requests were emptied before the first window, so this covers both attempts.
    EXPECT_TRUE(std::ranges::none_of(TakeRequests(),
                                     [](const Request& request) { return request.function == FUN_STOCK_ORDER; }));
    hub.Release();
}

TEST_F(PaperBasketTest, ABuyOnAnAccountJustLoggedInAgainAsksForItsFundsSaysSoAndSendsNothingBeforeTheyCome)
{
    BasketHub& hub = WindowHub(ACCT_TYPE_STOCK);
    const OrderWindowSubject subject =
        OneMemberBasket(OrderWindowKind::Buy, "测试组合", Member600000(1000), hub.settings.Of(ACCT_TYPE_STOCK));
    quotes.SetPrice("600000", 10.00);
    std::vector<Request> requests;
    AnswerModal([&](CWnd& window) {
        EXPECT_TRUE(WaitUntil([&] { return Shows(window, "可用资金：1000.00万"); }));
        // The account logs out and in again on the home page, which the desk does not hear: its new link's funds
        // have not come when the order is confirmed.
        ACCTINFO& account = Account(ACCT_TYPE_STOCK);
        // Kept to make sure that the login really gave a new link. With the old one, the funds
        // already shown would still belong to it and nothing would be pending.
        const int formerLink = account.nLinkId;
        LogOut(account);
        ASSERT_TRUE(LogIn(account));
        ASSERT_NE(account.nLinkId, formerLink);
        // The login may have asked for funds itself. Emptied here, the record shows what the press
        // asks for.
        TakeRequests();
        ClickText(window, "确认买入");
        requests = TakeRequests();
        ClickText(window, "返回");
    });
    EXPECT_EQ(OpenOrderWindow(&Host(), desk.services, subject), 0);
    // A single box, and it says that the funds are pending. Treating unknown funds as 0 would have
    // asked whether to go on without enough money.
    ASSERT_EQ(Boxes().size(), 1u) << "no funds question with a 0 in it";
    EXPECT_EQ(Boxes().front().text, kFundsPending);
    EXPECT_TRUE(std::ranges::none_of(requests, [](const Request& r) { return r.function == FUN_STOCK_ORDER; }));
    EXPECT_TRUE(std::ranges::any_of(requests, [](const Request& r) { return r.function == FUN_FUNDS_AND_POSITIONS; }))
        << "the new link's funds are asked for";
    hub.Release();
}

TEST_F(PaperBasketTest, TheFundsFiguresShowTheFundsThatComeAfterTheirWindowsOpenAndFollowThem)
{
    // The broker does not answer the funds that the login asks for before the view and the order window open.
    SetConnected(ACCT_TYPE_STOCK, false);
    BasketHub& hub = WindowHub(ACCT_TYPE_STOCK);
    CVQWnd_CombTradeMgr pane{desk.services};
    ASSERT_TRUE(pane.Create({}, &Host(), 1, {0, 0, 1000, 400}));
    pane.Show();
    const baskets::VQCOMBDETAIL member = Member600000(1000);
    const OrderWindowSubject subject =
        OneMemberBasket(OrderWindowKind::Buy, "测试组合", member, hub.settings.Of(ACCT_TYPE_STOCK));
    AnswerModal([&](CWnd& window) {
        // No figure: "--.--万" as it opens, "--.--" once the refused request's answer brings no funds.
        EXPECT_TRUE(ShowsNow(window, "可用资金：--.--"));
        EXPECT_TRUE(ShowsNow(pane, "可用资金: --.--万"));
        SetConnected(ACCT_TYPE_STOCK, true);
        hub.accounts.GetDataMgr(ACCT_TYPE_STOCK, hub.CurrentAccount()->nLinkId)->SendRequest(FUN_FUNDS_AND_POSITIONS);
        EXPECT_TRUE(WaitUntil([&] { return Shows(window, "可用资金：1000.00万"); }));
        EXPECT_TRUE(Shows(pane, "可用资金: 1000.00万"));

        // A buy freezes funds: the next answer shows what is left, in both.
        Trade(SIDE_BUY, "600000", 1000, 10.00);
        const double left = Ask<tagAns_Fun1023_0>(ACCT_TYPE_STOCK).at(0).dAvailable / 10000;
        // Makes sure that the buy of 10,000 yuan can be seen in a figure with two decimals of ten
        // thousand. If it still read 1000.00, the check after it would pass on the old figure.
        ASSERT_LT(left, 999.5);
        hub.accounts.GetDataMgr(ACCT_TYPE_STOCK, hub.CurrentAccount()->nLinkId)->SendRequest(FUN_FUNDS_AND_POSITIONS);
        EXPECT_TRUE(WaitUntil([&] { return Shows(window, Format("可用资金：%0.2f万", left)); }));
        EXPECT_TRUE(Shows(pane, Format("可用资金: %0.2f万", left)));
        ClickText(window, "返回");
    });
    OpenOrderWindow(&Host(), desk.services, subject);
    hub.Release();
}

TEST_F(PaperBasketTest, TheOrderWindowRecordsWhatItsSizeOrPartAsksOfEachLeg)
{
    BasketHub& hub = WindowHub(ACCT_TYPE_STOCK);
    GiveShares(ACCT_TYPE_STOCK, "600000", 1000);
    const COMBTRADESET settings = hub.settings.Of(ACCT_TYPE_STOCK);
    baskets::VQCOMBDETAIL member;
    member.code = "600000";
    member.market = "SH";
    member.weightRatio = 1;
    member.quantity = 60;
    std::vector<tagAns_Fun1023_1> held(1);
    held[0].szCode = "600000";
    // All 1000 are held and available, so half of the holding gives a target of 500 with nothing
    // to cut it down.
    held[0].nHoldQty = held[0].nAvailQty = 1000;
    struct Case {
        const char* what;
        OrderWindowKind kind;
        int basketKind;
        double size;
        std::string_view confirm;
        // 2.5 units of 60 are 150, kept although the order is rounded up to 200. 1,500 yuan come
        // to a lot of 200, which is itself the target. The third is half of 1000.
        std::int32_t target;
    } cases[] = {
        {"2.5 units of 60", OrderWindowKind::Buy, baskets::COMB_KIND_QUANTITY, 2.5, "确认买入", 150},
        {"a weight basket of 1,500 yuan", OrderWindowKind::Buy, baskets::COMB_KIND_WEIGHT, 0.15, "确认买入", 200},
        {"half of a held 1,000", OrderWindowKind::CloseHeld, baskets::COMB_KIND_WEIGHT, 1, "确认平仓", 500},
    };
    for (const Case& c : cases) {
        // The legs are made from locals of this turn, captured by reference. That holds because
        // the window opens and closes within the same turn.
        OrderWindowSubject subject{.kind = c.kind, .size = c.size};
        subject.basket.name = "窗口组合";
        subject.basket.kind = c.basketKind;
        if (c.kind == OrderWindowKind::CloseHeld)
            subject.makeLegs = [&](double part) {
                return HeldBasketLegs(std::span(&member, 1), held, settings, part, MemberMarketsOf(LiveQuotes()));
            };
        else
            subject.makeLegs = [&](double size) {
                return MakeBasketLegs(subject.basket, std::span(&member, 1), size, SIDE_BUY, settings, {},
                                      LiveQuotes());
            };
        AnswerModal([&](CWnd& window) {
            if (c.kind == OrderWindowKind::CloseHeld) {
                // The box that shows the whole holding is found by its text. One press of the down
                // key moves it to the half, and the window then makes its legs for that part.
                CComboBox* part = test::ListShowing(window, "全部");
                ASSERT_TRUE(part) << c.what;
                part->SetFocus();
                Press(VK_DOWN);
                ASSERT_EQ(part->GetLBText(part->GetCurSel()), "1/2") << c.what;
            }
            ClickText(window, c.confirm);
            EXPECT_TRUE(WaitUntil([&] { return Shows(window, "正在执行") || Shows(window, "执行完成"); })) << c.what;
            AnswerBox(IDOK);
            ClickText(window, "返回");
        });
        const std::int64_t sent = OpenOrderWindow(&Host(), desk.services, subject);
        ASSERT_GT(sent, 0) << c.what;
        const auto order = hub.orders.FindOrder(sent);
        ASSERT_TRUE(order) << c.what;
        EXPECT_EQ(+order->LegRows()[0].target, c.target) << c.what;
    }
    hub.Release();
}

TEST_F(PaperBasketTest, TheReorderAndCloseWindowsOpenOnlyOverAnOrderThatTheCentreFollows)
{
    BasketHub& hub = WindowHub(ACCT_TYPE_STOCK);
    const COMBTRADESET settings = hub.settings.Of(ACCT_TYPE_STOCK);
    const baskets::VQCOMBDETAIL member = Member600000(100);
    AnswerModal([&](CWnd& window) {
        ClickText(window, "确认买入");
        EXPECT_TRUE(WaitUntil([&] { return Shows(window, "正在执行") || Shows(window, "执行完成"); }));
        AnswerBox(IDOK);
        ClickText(window, "返回");
    });
    const std::int64_t sent =
        OpenOrderWindow(&Host(), desk.services, OneMemberBasket(OrderWindowKind::Buy, "跟踪组合", member, settings));
    ASSERT_GT(sent, 0);
    const std::size_t boxes = Boxes().size();

    // The number after the order's is unknown to the hub. Both openers return false and show no
    // box, which the unchanged count confirms.
    for (const auto open : {OpenReorderWindow, OpenCloseWindow})
        EXPECT_FALSE(open(&Host(), desk.services, sent + 1));
    EXPECT_EQ(Boxes().size(), boxes);

    // The leg's order works for all it lacks, or has filled it: there is nothing to order again.
    Pass(hub.orders);
    EXPECT_FALSE(OpenReorderWindow(&Host(), desk.services, sent));
    ASSERT_EQ(Boxes().size(), boxes + 1);
    EXPECT_EQ(Boxes().back().text, "无未完成品种！");

    bool shown = false;
    AnswerModal([&](CWnd& window) {
        // Noted while the window is open, since its contents are gone when OpenCloseWindow
        // returns. The flag starts false, so a window that never opened would fail the check as
        // well.
        shown = Shows(window, "确认平仓") && Shows(window, "跟踪组合");
        ClickText(window, "返回");
    });
    EXPECT_TRUE(OpenCloseWindow(&Host(), desk.services, sent));
    EXPECT_TRUE(shown);
    hub.Release();
}

}  // namespace
}  // namespace tt::trading::basketorders
