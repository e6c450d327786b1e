// The execute window over accounts and quotes of our own: pricing, the limit guards, the close fractions, the
// totals, and the volume editor of the allocation list.

#include "trading/accounts/groupaccounts/ExecuteWindow.h"
#include "Fixture.h"
#include "base/Format.h"
#include "support/ui/UiTest.h"
#include "trading/accounts/groupaccounts/BatchList.h"
#include "trading/core/api/PriceModes.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/tickets/common/api/ButtonFaces.h"

namespace tt::trading::groupaccounts {
namespace {

using testing::FakeAccount;
using testing::Share;

// The case values fit half a second for each full thousand of orders, held between 500 and 3000
// milliseconds: 1999 still gives 500, 2000 and 2500 give 1000, 6000 gives 3000, and 10000 stays
// there.
TEST(ExecuteWindow, RefreshesLessOftenTheLargerTheBatch)
{
    const struct {
        std::size_t orders;
        int milliseconds;
    } cases[] = {{1, 500}, {999, 500}, {1999, 500}, {2000, 1000}, {2500, 1000}, {6000, 3000}, {10000, 3000}};
    for (const auto& entry : cases)
        EXPECT_EQ(ExecuteRefreshMilliseconds(entry.orders), entry.milliseconds) << entry.orders;
}

// Joins the batch fixture, which brings accounts, quotes and services of the test's own, with the
// driver that shows windows and feeds them keys, clicks and timers. Tests read a batch under its
// lock, and where they go on using the window they let go of the lock first.
class ExecuteTest : public testing::BatchFixture, public test::UiDriver {
protected:
    ExecuteTest()
    {
        // These three facts decide most of the numbers below: typed prices are held inside 9.00 to
        // 11.00, orders outside are refused, and amounts are reckoned at 10.00. A test that needs
        // another state changes the facts itself.
        m_quotes.facts["600000"].upperLimit = 11.0;
        m_quotes.facts["600000"].lowerLimit = 9.0;
        m_quotes.facts["600000"].lastPrice = 10.0;
        // A second security, for batches that mix codes. It is given no limit prices here, so the
        // limits of 600000 are the only ones set.
        m_quotes.facts["600001"] = {.tradingDate = 20260105, .name = "邯郸钢铁", .decimals = 2, .lotSize = 100};
    }

    // Two buys of 600000, 1000 and 2000 shares, one for each account. The names are set by hand
    // because the window shows them, the account name as "[全部]".
    std::shared_ptr<CTask> TwoAccountBuy()
    {
        auto task = Batch({Share(one, 1000), Share(two, 2000)});
        task->chAllocName = "等量买入(1000)";
        task->chPrimitiveAllocName = "等量买入";
        task->chAccountName = "全部";
        return task;
    }

    // Creates the window under the host, shows it and pumps its messages, so that its texts can be
    // looked up as soon as this returns. The caller keeps its own share of the task and can look
    // into the batch after the window has changed it.
    std::unique_ptr<CVQWnd_ExecuteTask> Open(std::shared_ptr<CTask> task)
    {
        auto window = std::make_unique<CVQWnd_ExecuteTask>(m_services, std::move(task));
        EXPECT_TRUE(window->Create({}, &Host(), 1, {0, 0, 999, 522}));
        window->ShowWindow(true);
        Pump();
        return window;
    }

    // The accounts are built from the base fixture's directory, which therefore exists before them
    // and outlives them. Their numbers appear again in the refusal texts, as in "1002 600000：".
    FakeAccount one{m_accounts, "1001"};
    FakeAccount two{m_accounts, "1002"};
};

TEST_F(ExecuteTest, ShowsTheBatchWithItsTotalsAndSendsNothingWithoutAVolume)
{
    auto task = TwoAccountBuy();
    auto window = Open(task);
    EXPECT_TRUE(Shows(*window, "确认买入"));
    // 1000 and 2000 shares make 3000, and 3000 at 10.00 is 30000, shown as 3.00万.
    EXPECT_TRUE(Shows(*window, ":2  委托总量:3000  金额3.00万")) << "both rows ticked, at 10.00";
    EXPECT_TRUE(Shows(*window, "[全部]"));
    // A missing head becomes an empty text here, so the comparison fails with a message and no
    // empty optional is read.
    EXPECT_EQ(FindText(*window, "序").value_or(test::ShownText{}).text, "序") << "the head of the line numbers";

    // Unticking a row takes its order out of the totals and of the send.
    window->List().CheckAll(false);
    // The cycle is run by hand, so the totals are new at once and the test waits for no timer.
    window->RefreshCycle();
    EXPECT_TRUE(Shows(*window, ":0  委托总量:0  金额0.00万"));
    // The answer is laid ready before Send, because the box comes up inside that call. Its text is
    // read from Boxes() afterwards.
    AnswerBox(IDOK);
    EXPECT_FALSE(window->Send());
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "委托总量为零，请检查!");
    std::scoped_lock guard(task->lock);
    EXPECT_EQ(task->nTaskStatus, TASK_NEW);
    EXPECT_TRUE(one.sent.empty());
}

TEST_F(ExecuteTest, TheProgressOfABatchNamesTheSharesThatStayedOut)
{
    auto task = TwoAccountBuy();
    // Each of these has a target of 300 but a volume of 0, a remark with the reason, and no tick.
    // They travel with the batch only to be counted, so the two real orders are still sent.
    for (int i = 0; i < 120; ++i) {
        CGroupOrder left = Share(two, 0);
        left.iTargetVolume = 300;
        left.chRemark = "无该市场股东账户";
        left.bIsSelected = false;
        task->groupOrders.push_back(left);
    }
    auto window = Open(task);
    ASSERT_TRUE(window->Send());
    window->RefreshCycle();
    Pump();
    // The line is copied under the lock and the lock is released when the lambda returns, so the
    // window is searched without holding it.
    const std::string line = [&] {
        std::scoped_lock guard(task->lock);
        return task->progressLine;
    }();
    EXPECT_TRUE(line.ends_with(" 未下单:120")) << line;
    EXPECT_TRUE(Shows(*window, line));
}

TEST_F(ExecuteTest, ATypedRandomPriceStaysOnTheTickGridBetweenTheTwoPricesAndInsideTheLimits)
{
    auto task = TwoAccountBuy();
    task->randomPrice = true;
    // Twenty more orders give the random price 22 draws, so one that leaves the range or the grid
    // is unlikely to slip through.
    for (int i = 0; i < 20; ++i)
        task->groupOrders.push_back(Share(one, 100));
    auto window = Open(task);
    window->TypePrice(10.00, 10.05);
    {
        std::scoped_lock guard(task->lock);
        for (const CGroupOrder& order : task->groupOrders) {
            EXPECT_GE(order.dOrderPrice, 10.00 - 1e-9);
            EXPECT_LE(order.dOrderPrice, 10.05 + 1e-9);
            // With a tick of 0.01 a price times 100 must be a whole number: 10.03 gives 1003,
            // while 10.034 would give 1003.4 and fail. The tolerances allow only for floating
            // point.
            const double ticks = order.dOrderPrice * 100;
            EXPECT_NEAR(ticks, std::round(ticks), 1e-6) << order.dOrderPrice;
        }
    }
    // Beyond the limit-up price an order is held at it.
    window->TypePrice(11.50, 11.80);
    std::scoped_lock guard(task->lock);
    for (const CGroupOrder& order : task->groupOrders)
        EXPECT_DOUBLE_EQ(order.dOrderPrice, 11.0);
}

TEST_F(ExecuteTest, TheLimitDownGuardTakesTheBuysAtLimitDownOutAndGivesThemBack)
{
    auto task = TwoAccountBuy();
    // An order of another code whose volume is 0 from the start. It shows that lifting the guard
    // gives back what each order had and makes up no volume for one that had none.
    CGroupOrder other = Share(two, 0);
    other.chCode = "600001";
    task->groupOrders.push_back(other);
    auto window = Open(task);
    // The state changes after the window is open, so it is setting the guard that must look at the
    // quote anew.
    m_quotes.facts["600000"].limitState = LIMIT_STATE_DOWN;
    window->SetLimitGuards(true, false);
    {
        std::scoped_lock guard(task->lock);
        EXPECT_EQ(task->groupOrders[0].orderVolume, 0);
        EXPECT_EQ(task->groupOrders[1].orderVolume, 0);
        EXPECT_EQ(task->groupOrders[2].orderVolume, 0) << "a volume that was 0 stays 0";
    }
    // Lifting the guard must bring back 1000 and 2000, so the volumes have to be remembered while
    // the orders stand at 0.
    window->SetLimitGuards(false, false);
    std::scoped_lock guard(task->lock);
    EXPECT_EQ(task->groupOrders[0].orderVolume, 1000);
    EXPECT_EQ(task->groupOrders[1].orderVolume, 2000);
    EXPECT_EQ(task->groupOrders[2].orderVolume, 0);
}

TEST_F(ExecuteTest, FollowingTheMarketPricesEveryOrderByTheModeAndTheStepsMoveIt)
{
    // The ask differs from the last price of 10.00, so an order at 10.02 can only have been priced
    // by the chosen mode.
    m_quotes.book[PRICE_MODE_ASK1] = 10.02;
    auto task = TwoAccountBuy();
    auto window = Open(task);
    window->SetFollowMarket(true);
    // The window takes a place in the price table, not the mode itself, hence the lookup.
    window->ChoosePriceMode(GetPriceModeIndex(PRICE_TABLE_PLAIN, PRICE_MODE_ASK1));
    {
        std::scoped_lock guard(task->lock);
        EXPECT_DOUBLE_EQ(task->groupOrders[1].dOrderPrice, 10.02);
        EXPECT_EQ(task->groupOrders[1].szPriceModeText.view(), "卖①");
    }
    // One step is one tick on top of the followed price: 10.02 + 0.01 = 10.03.
    window->StepPrice(1);
    EXPECT_TRUE(Shows(*window, "+1"));
    std::scoped_lock guard(task->lock);
    EXPECT_NEAR(task->groupOrders[0].dOrderPrice, 10.03, 1e-9);
}

TEST_F(ExecuteTest, ACloseBatchSellsAShareOfWhatIsAvailableInWholeLots)
{
    auto task = Batch({Share(one, 0), Share(two, 0)});
    task->chAllocName = "平仓";
    for (CGroupOrder& order : task->groupOrders)
        order.chSide = 'S';
    // Both accounts hold 1000, but the second has only 550 available. Half of what it holds would
    // be 500, so the 200 expected below proves that the share is taken of the available volume.
    for (auto [account, available] : {std::pair{&one, 1000}, std::pair{&two, 550}}) {
        PositionRow& position = account->positions["600000"];
        position.heldVolume = 1000;
        position.availableVolume = available;
    }
    auto window = Open(task);
    EXPECT_TRUE(Shows(*window, "确认平仓"));
    EXPECT_TRUE(Shows(*window, "平仓数量"));
    // Index 0 sells everything, the odd 550 included, without rounding. The others round down to
    // lots of 100: at index 1, half of 550 is 275 and becomes 200. At index 5 the second account's
    // share is under one lot, so it sells nothing.
    const struct {
        int index;
        std::int64_t first, second;
    } cases[] = {{0, 1000, 550}, {1, 500, 200}, {2, 300, 100}, {5, 100, 0}};
    for (const auto& entry : cases) {
        window->ChooseCloseFraction(entry.index);
        std::scoped_lock guard(task->lock);
        EXPECT_EQ(task->groupOrders[0].orderVolume, entry.first) << entry.index;
        EXPECT_EQ(task->groupOrders[1].orderVolume, entry.second) << entry.index;
    }
}

TEST_F(ExecuteTest, AMixedBatchIsPricedTogetherAndHasNoPriceOfItsOwn)
{
    auto task = TwoAccountBuy();
    // An empty market together with two codes and two sides makes the batch a mixed one. The
    // orders are changed before the window opens, since its layout depends on them.
    task->chMarket.clear();
    task->groupOrders[1].chSide = 'S';
    task->groupOrders[1].chCode = "600001";
    auto window = Open(task);
    // The batch carries side 'A' once it is open, as it holds both a buy and a sale. Both limit
    // guards are offered for the same reason.
    EXPECT_EQ(task->chSide, 'A');
    EXPECT_TRUE(Shows(*window, "统一取价"));
    EXPECT_FALSE(Shows(*window, "委托价格:")) << "no price edits";
    EXPECT_TRUE(Shows(*window, "跌停不买"));
    EXPECT_TRUE(Shows(*window, "涨停不卖"));
    std::string code, market;
    // With two codes there is no single security to report, so this must return false, while
    // GetSecurities lists both.
    EXPECT_FALSE(task->GetSingleSecurity(m_quotes, code, market));
    EXPECT_EQ(task->GetSecurities().size(), 2u);
    // The step reaches the buy and the sale alike, with the same sign: each order gets -1 price
    // units.
    window->StepPrice(-1);
    std::scoped_lock guard(task->lock);
    for (const CGroupOrder& order : task->groupOrders)
        EXPECT_EQ(order.nPriceUnits, -1);
}

TEST_F(ExecuteTest, TheVolumeEditorPutsATypedVolumeIntoItsRowAndZeroLeavesTheRowOut)
{
    CVQList_AllocOrder list;
    ASSERT_TRUE(list.Create({}, &Host(), 1, {0, 0, 900, 300}));
    list.ShowWindow(true);
    list.SetAllocResult('B', {Share(one, 1000), Share(two, 2000)});
    list.CheckAll();
    Pump();
    // Edits one row through the keyboard as a user would: open, erase, type, confirm with Enter.
    // The ASSERT ends only this lambda, not the test, so the editor is also checked to have
    // closed.
    const auto edit = [&](int line, std::string_view typed) {
        ASSERT_TRUE(list.BeginQuantityEdit(line));
        Pump();
        // The old volume is selected: what is typed replaces it.
        Press(VK_BACK);
        Type(typed);
        Press(VK_RETURN);
        Pump();
        EXPECT_FALSE(list.IsEditingQuantity());
    };
    edit(0, "1500");
    EXPECT_TRUE(Shows(list, "委托账户:2  委托总量:3500"));
    // Nothing is typed after the old volume is erased, so Enter confirms an empty field, which
    // counts as a volume of 0.
    edit(1, "");
    const auto batch = list.FillBatchOrders();
    ASSERT_EQ(batch.size(), 1u) << "a row edited to nothing stays but is not sent";
    EXPECT_EQ(batch[0].orderVolume, 1500);
    EXPECT_EQ(list.GetRecordCount(), 2);
    EXPECT_TRUE(list.LeftOutOrders().empty()) << "edited to nothing by the user, not left out for a reason";

    // A click on the volume cell opens the editor there.
    const auto cell = FindText(list, "1500");
    ASSERT_TRUE(cell);
    Click(list, cell->rect.CenterPoint());
    EXPECT_TRUE(list.IsEditingQuantity());
}

TEST_F(ExecuteTest, TheAllocationsRowsTakeTheirAccountsFundsAsTheyComeAndKeepTheirTicks)
{
    CVQList_AllocOrder list;
    ASSERT_TRUE(list.Create({}, &Host(), 1, {0, 0, 900, 300}));
    list.ShowWindow(true);
    // Made while the account had just logged in and had not read its funds.
    two.funds.reset();
    list.SetAllocResult('B', {Share(one, 1000), Share(two, 0)});
    list.CheckAll();
    list.SetCheck(1, false);
    Pump();
    EXPECT_FALSE(Shows(list, "4321.00"));
    // 43,210,000 divided by 10,000 is 4321.00, and 87,650,000 gives 8765.00.
    two.funds = FundRow{.dAvailFund = 43'210'000, .dTotalAssets = 87'650'000};  // shown in 万元
    // Only the timers are moved on and no refresh is called, so the list's own timer has to fetch
    // the funds.
    StepTimers(2000);
    Pump();
    EXPECT_TRUE(Shows(list, "4321.00")) << "可用资金 follows the account";
    EXPECT_TRUE(Shows(list, "8765.00")) << "总资产 too";
    EXPECT_TRUE(list.GetCheck(0));
    EXPECT_FALSE(list.GetCheck(1)) << "the untick stays";
}

TEST_F(ExecuteTest, ARowThatWantedSharesAndOrdersNoneForAReasonGoesWithTheBatchUnticked)
{
    CVQList_AllocOrder list;
    ASSERT_TRUE(list.Create({}, &Host(), 1, {0, 0, 900, 300}));
    CGroupOrder shenzhen = Share(two, 0);
    // A target above 0 with a volume of 0 and a remark marks a row left out for a reason. A row
    // the user edited to nothing is not reported this way.
    shenzhen.iTargetVolume = 300;
    shenzhen.chRemark = "无该市场股东账户";
    list.SetAllocResult('B', {Share(one, 1000), shenzhen});
    list.CheckAll();
    // Ticking all rows does not bring the row without volume into the batch; it comes back from
    // LeftOutOrders instead, unticked and with its remark and target kept.
    EXPECT_EQ(list.FillBatchOrders().size(), 1u);
    const auto left = list.LeftOutOrders();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_FALSE(left[0].bIsSelected);
    EXPECT_EQ(left[0].chRemark.view(), "无该市场股东账户");
    EXPECT_EQ(left[0].iTargetVolume, 300);
}

TEST_F(ExecuteTest, EnterInTheDialogSendsFromTheConfirmButtonAndLeavesTheDialogOpen)
{
    auto task = TwoAccountBuy();
    bool openAfterwards = false;
    // The handler must be set before DoModal, which does not return until the dialog is closed.
    // Whether Enter left the dialog open can be seen only inside the handler, so it is noted there
    // and checked afterwards.
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "【回车】键将直接发送以上委托单"));
        Press(VK_RETURN);
        openAfterwards = dialog.IsWindowVisible();
    });
    CVQDialog_ExecuteTask dialog(m_services, task);
    dialog.DoModal(&Host());
    EXPECT_TRUE(openAfterwards);
    std::scoped_lock guard(task->lock);
    EXPECT_EQ(task->nTaskStatus, TASK_EXECUTING) << Boxes().size();
    EXPECT_EQ(one.sent.size(), 1u);
}

TEST_F(ExecuteTest, ABatchWithAnOrderThatWouldBeRefusedSendsNothingAndSaysWhichAndWhy)
{
    // Matters only for the sales further down: 400 shares are more than the 300 available, 300 are
    // just enough. Buys are not held to it.
    one.positions["600000"].availableVolume = 300;
    const struct {
        std::string_view name;
        CGroupOrder order;
        std::string refusal;
    } cases[] = {
        {"above the limit-up price", Share(one, 600, 30.00), "委托价格超出涨跌停范围(9.00-11.00)"},
        {"below the limit-down price", Share(two, 600, 8.99), "委托价格超出涨跌停范围(9.00-11.00)"},
        {"off the lot", Share(two, 650), "委托数量须为100的整数倍"},
    };
    for (const auto& [name, order, refusal] : cases) {
        SCOPED_TRACE(name);
        // The first order is a good one in each case, so the checks also show that a single bad
        // order holds back the whole batch.
        auto task = Batch({Share(one, 1000), order});
        auto window = Open(task);
        AnswerBox(IDOK);
        EXPECT_FALSE(window->Send());
        ASSERT_FALSE(Boxes().empty());
        EXPECT_THAT(Boxes().back().text, ::testing::StartsWith("以下委托不能发送"));
        EXPECT_THAT(Boxes().back().text, ::testing::HasSubstr(Format("%s 600000：%s", order.chAccountID, refusal)));
        std::scoped_lock guard(task->lock);
        EXPECT_EQ(task->nTaskStatus, TASK_NEW);
        EXPECT_TRUE(one.sent.empty() && two.sent.empty()) << "no line goes without the other";
    }

    // An account that cannot trade now, whatever the batch heard of it, is named by the core's check.
    two.refusal = "账号1002未登录";
    {
        auto window = Open(Batch({Share(one, 1000), Share(two, 600)}));
        AnswerBox(IDOK);
        EXPECT_FALSE(window->Send());
        EXPECT_THAT(Boxes().back().text, ::testing::HasSubstr("1002 600000：账号1002未登录"));
        EXPECT_TRUE(one.sent.empty() && two.sent.empty());
    }
    // Cleared so that the later batches of account 1002 are judged by their own prices and
    // volumes.
    two.refusal.reset();

    // A sale of more than is available, and the same sale within it.
    for (const auto& [volume, refused] : {std::pair{400, true}, std::pair{300, false}}) {
        CGroupOrder sale = Share(one, volume);
        sale.chSide = 'S';
        auto window = Open(Batch({sale}));
        AnswerBox(IDOK);
        const std::size_t boxes = Boxes().size();
        EXPECT_EQ(window->Send(), !refused) << volume;
        EXPECT_EQ(Boxes().size(), boxes + (refused ? 1 : 0)) << volume;
        if (refused) {
            EXPECT_THAT(Boxes().back().text, ::testing::HasSubstr("1001 600000：可用数量不足，最多可委托300"));
        }
        EXPECT_EQ(one.sent.size(), refused ? 0u : 1u) << volume;
    }

    // The order windows open it for a new batch: one that would be refused is told before the window asks.
    int opened = 0;
    // Counts the dialogs that open and leaves each by its back button, so nothing is sent. The
    // first batch is refused before a dialog is made, which leaves this handler for the second.
    AnswerModal([&](CWnd& dialog) {
        ++opened;
        ClickText(dialog, "返回");
    });
    AnswerBox(IDOK);
    OpenExecuteTask(m_services, Batch({Share(two, 600, 30.00)}), &Host());
    EXPECT_EQ(opened, 0);
    EXPECT_THAT(Boxes().back().text, ::testing::HasSubstr("1002 600000：委托价格超出涨跌停范围(9.00-11.00)"));
    OpenExecuteTask(m_services, Batch({Share(two, 600)}), &Host());
    EXPECT_EQ(opened, 1) << "one within the limits is shown";
    EXPECT_TRUE(two.sent.empty());
}

TEST(ExecuteWindow, TheListsMarkRefusedAndWaitingOrdersWithTheSharedPictures)
{
    // Refusals win over waiting: two errors with the text "下单" give the refused picture, though
    // that text alone gives the unanswered one. ORDER_FAILED is enough without any error count.
    // The pictures are compared by address, so the lists must hand out the shared bitmaps and not
    // copies.
    const struct {
        int errors;
        char status;
        std::string_view text;
        const CBitmap* icon;
    } cases[] = {
        {1, ORDER_NEW, "正在执行", &RefusedOrderIcon()}, {0, ORDER_FAILED, "", &RefusedOrderIcon()},
        {0, ORDER_NEW, "下单", &UnansweredOrderIcon()},  {0, ORDER_NEW, "撤单", &UnansweredOrderIcon()},
        {0, ORDER_NEW, "追单", &UnansweredOrderIcon()},  {0, ORDER_NEW, "已完成", nullptr},
        {2, ORDER_NEW, "下单", &RefusedOrderIcon()},
    };
    for (const auto& entry : cases) {
        CGroupOrder order;
        order.nErrorOrderCount = entry.errors;
        order.chStatus = entry.status;
        order.szTxtStatus = entry.text;
        EXPECT_EQ(StatusIcon(order), entry.icon) << entry.text << " " << entry.errors;
    }
    // A batch as a whole is marked by its error count: none gives no picture, 3 gives the refused
    // one.
    CTaskData batch;
    EXPECT_EQ(StatusIcon(batch), nullptr);
    batch.nErrorOrderCount = 3;
    EXPECT_EQ(StatusIcon(batch), &RefusedOrderIcon());
}

/// The batch list over rows of the test's own.
class ShownBatches : public CVQList_Task {
public:
    ShownBatches(const DeskServices& services, std::vector<CTaskData> rows)
        : CVQList_Task(services, false), m_rows(std::move(rows))
    {
    }

protected:
    // Hands out a copy of the fixed rows on each load, so every refresh sees the same data, and
    // gives their number as the total.
    bool LoadRows(std::vector<CTaskData>& rows, int& total, bool) override
    {
        rows = m_rows;
        total = static_cast<int>(rows.size());
        return true;
    }

private:
    std::vector<CTaskData> m_rows;
};

// Beyond their values, the lists of batches and of their group orders colour the sides, the quote, the profit and the
// limits, show prices with the security's decimals and sums in 万.
TEST_F(ExecuteTest, TheListsOfBatchesColourAndShapeTheirCells)
{
    // Below the last price of 10.00, so the quote counts as risen and is drawn red.
    m_quotes.facts["600000"].previousClose = 9.5;
    CGroupOrder buy = Share(one, 1000), sale = Share(two, 2000, 10.5);
    buy.nDec = sale.nDec = 2;
    // With the last price at 10.00 the buy's profit is (10.00 - 9.876) * 100 = 12.40, expected in
    // the detail list below. The sale has no fill.
    buy.filledVolume = 100;
    buy.avgFillPrice = 9.876;
    sale.chSide = SIDE_SELL;
    sale.chRemark = "涨停";
    const auto task = Batch({buy, sale});
    struct Cell {
        std::string text;
        COLORREF color;
        bool operator==(const Cell&) const = default;
    };
    // A text that is not on the list comes back as "(not shown)", so a failure says so, and the
    // basket check below can expect exactly that.
    const auto cell = [&](const CWnd& list, std::string_view text) {
        const auto shown = FindText(list, text).value_or(test::ShownText{"(not shown)"});
        return Cell{shown.text, shown.color};
    };

    const auto window = Open(task);
    const CVQList_ExecuteTask& orders = window->List();
    EXPECT_EQ(cell(orders, "买入"), (Cell{"买入", TradeColor::Red}));
    EXPECT_EQ(cell(orders, "卖出"), (Cell{"卖出", TradeColor::Green}));
    EXPECT_EQ(cell(orders, "10.00"), (Cell{"10.00", TradeColor::Red})) << "the last price, above the previous close";
    EXPECT_EQ(cell(orders, "10.50").text, "10.50") << "the order price";
    EXPECT_EQ(cell(orders, "涨停"), (Cell{"涨停", TradeColor::Red}));

    CVQList_TaskDetail detail{m_quotes};
    ASSERT_TRUE(detail.Create({}, &Host(), 2, {0, 0, 1200, 300}));
    detail.SetTask(task);
    detail.Refresh();
    detail.ShowWindow(true);
    Pump();
    EXPECT_EQ(cell(detail, "卖出"), (Cell{"卖出", TradeColor::Green}));
    EXPECT_EQ(cell(detail, "9.876").text, "9.876") << "an average price with one decimal more";
    EXPECT_EQ(cell(detail, "10.00").text, "10.00") << "the latest price";
    EXPECT_EQ(cell(detail, "12.40"), (Cell{"12.40", TradeColor::Red})) << "the profit of the buy";

    CTaskData batch;
    batch.chSide = SIDE_SELL;
    batch.chCode = "600000";
    batch.chMarket = "SH";
    batch.nDec = 2;
    // 123400 divided by 10,000 is the 12.34 looked for below.
    batch.dOrderAmount = 123400;
    batch.filledVolume = 100;
    batch.avgFillPrice = 9.876;
    batch.dIncome = -5;
    batch.nCanCancelOrderCount = 1;
    // The basket differs from the batch by its empty market and has an average price of its own,
    // so finding 8.765 could only mean that the basket's row showed it.
    CTaskData basket = batch;
    basket.chMarket.clear();
    basket.avgFillPrice = 8.765;
    ShownBatches batches(m_services, {batch, basket});
    ASSERT_TRUE(batches.Create({}, &Host(), 3, {0, 0, 1400, 300}));
    batches.RefreshRows(false);
    batches.ShowWindow(true);
    Pump();
    EXPECT_EQ(cell(batches, "12.34").text, "12.34") << "the amount in 万";
    EXPECT_EQ(cell(batches, "9.876").text, "9.876");
    EXPECT_EQ(cell(batches, "8.765").text, "(not shown)") << "a basket has no one average price";
    EXPECT_EQ(cell(batches, "-5.00"), (Cell{"-5.00", TradeColor::Green}));
    const auto texts = Texts(batches);
    // The column's head has the same text as the link, so the search runs from the end to meet the
    // cell before the head.
    const auto link = std::ranges::find(texts | std::views::reverse, "撤单", &test::ShownText::text);
    ASSERT_NE(link, texts.rend()) << "under its head";
    // A COLORREF holds blue, green and red from high to low, so this is red AA, green 4C, blue 50.
    EXPECT_EQ(link->color, COLORREF{0x504CAA}) << "the link";
}

}  // namespace
}  // namespace tt::trading::groupaccounts
