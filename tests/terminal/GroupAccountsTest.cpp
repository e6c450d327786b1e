// The multi-account trading in the whole program: a total buy over three stock accounts and a credit account runs to
// its end and shows so in the view, a second batch is cancelled, and after a restart every batch, order and fill is
// there once. A buy sent from the execute window is closed from the position list the next day, a basket bought in the
// three accounts of a group rests at the lower limit and is chased until it fills, and all three batches come back
// after a restart. A preset batch opens a contract in both futures accounts, comes back after a restart, and the sell
// window closes both positions.

#include "trading/accounts/groupaccounts/api/GroupAccounts.h"
#include "base/Files.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "practice/broker/PaperBroker.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"
#include "support/terminal/LogLines.h"
#include "support/terminal/OfferedView.h"
#include "trading/accounts/groupaccounts/Allocators.h"
#include "trading/accounts/groupaccounts/ChaseDialog.h"
#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/ExecuteWindow.h"
#include "trading/accounts/groupaccounts/Module.h"
#include "trading/accounts/groupaccounts/OrderModes.h"
#include "trading/accounts/groupaccounts/PresetPanel.h"
#include "trading/accounts/groupaccounts/QueryWindow.h"
#include "trading/accounts/groupaccounts/SendAndWait.h"
#include "trading/accounts/groupaccounts/TradePanel.h"
#include "trading/core/api/PriceModes.h"

#include <sqlite3.h>

namespace tt::trading::groupaccounts {
namespace {

constexpr std::string_view kCode = "600000";

/// The paper broker's ledger as the next morning finds it: what was bought yesterday can be sold.
void BoughtTheDayBefore(const Path& ledger)
{
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(ledger.string().c_str(), &database), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(database, "UPDATE positions SET bought_today = 0", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(database);
}

/// The whole program's desk: its tests reach the process's managers (`LiveServices()`), which the loaded plug-in's view
/// and resource work over, as the terminal does.
class GroupAccountsProgram : public test::UiTest {
protected:
    static stock_hq Quote() { return quotes::GetQuoteByCode(kCode, "SH").value_or(stock_hq{}); }

    std::shared_ptr<CTask> TotalBuy(std::int64_t total, double price)
    {
        for (auto& allocator : MakeAllocators('B'))
            if (allocator->Name() == "总量买入(自动分配)") {
                allocator->SetOrderParams(100, 'B', 16, kCode, "SH", Quote().name.view(), 2);
                allocator->SetFixedPrice(price);
                bool random = false;
                auto params = allocator->GetParams(random);
                params.front().value = static_cast<double>(total);
                auto task = std::make_shared<CTask>();
                const DeskServices services = LiveServices();
                EXPECT_TRUE(allocator->Allocate(services.quotes, params, &services.desk.All(), task->groupOrders));
                task->chCode = kCode;
                task->chMarket = "SH";
                task->chAllocName = "总量买入(自动分配)";
                return task;
            }
        return nullptr;
    }

    static double Cents(double price) { return std::round(price * 100) / 100; }

    static std::string Status(const CTask& task)
    {
        std::scoped_lock guard(task.lock);
        return task.szTxtStatus.str();
    }

    /// Every order of the batch rests on the book, where it can be cancelled.
    bool AllResting(CTask& task)
    {
        return WaitUntil(
            [&] {
                std::scoped_lock guard(task.lock);
                return task.nCanCancelOrderCount > 0 &&
                       task.nCanCancelOrderCount == static_cast<int>(task.groupOrders.size());
            },
            30000);
    }

    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "TradeChannel", "PracticeBroker", "GroupAccounts"},
                                 .marketOptions = "--stocks 200 --speed 0.001"}};
};

// Opened again, as from the home page, the view is for typing an order, as a ticket is: the keys are in the order
// window's code, where they stayed on the box or button last used and what was typed reached no box.
TEST_F(GroupAccountsProgram, IsOfferedAsAFloatingViewOfItsSize)
{
    test::ExpectOfferedFloating(kViewId, "多账户交易", {1400, 700});
}

TEST_F(GroupAccountsProgram, OpenedAgainItTakesTheCodeAsItIsTyped)
{
    ASSERT_TRUE(WaitUntil([] { return Quote().name.view().size() > 0; }, 20000));
    CVQView* view = ActiveVQView(kViewId);
    ASSERT_TRUE(view);
    Pump();
    Type("000001");
    Press(VK_RETURN);
    Pump();
    HideVQView(*view);
    Pump();

    ASSERT_EQ(ActiveVQView(kViewId), view);
    Pump();
    Type(kCode);
    Press(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return Shows(*view, Quote().name.view()); }));
}

TEST_F(GroupAccountsProgram, LogsItsOpeningAndEachShowAsUsagePoints)
{
    const test::LogLines& log = test::LogLines::Register();
    CVQView* view = ActiveVQView(kViewId);
    ASSERT_TRUE(view);
    Pump();
    EXPECT_EQ(log.UsagePoints(), (std::vector<std::string>{"功能点:打开多账户交易", "功能点:多账户交易"}));
    HideVQView(*view);
    Pump();
    ASSERT_EQ(ActiveVQView(kViewId), view);
    Pump();
    EXPECT_EQ(log.UsagePoints(),
              (std::vector<std::string>{"功能点:打开多账户交易", "功能点:多账户交易", "功能点:多账户交易"}));
}

TEST_F(GroupAccountsProgram, ATotalBuyOverAllAccountsFinishesAndEveryBatchComesBackOnceAfterARestart)
{
    ASSERT_TRUE(WaitUntil([] { return Quote()[Field::AskPrice1] > 0 && Quote().price(Field::LowerLimit) > 0; }, 20000));
    CVQView& view = *ActiveVQView(kViewId);
    // The desk opens its stores behind the window: a batch sent before they are ready is held, as a trader's is.
    ASSERT_TRUE(WaitUntil([] { return LiveServices().desk.StoresReady(); }));
    CGroupAccountsDesk& desk = LiveServices().desk;
    const auto accounts = desk.Accounts();
    const auto futures = std::ranges::count_if(
        accounts, [](const CTradeAccount* account) { return account->GetAccountType() == ACCOUNT_FUTURES; });
    EXPECT_EQ(futures, 2) << "the two futures accounts of the practice investor";
    ASSERT_EQ(accounts.size() - futures, 6u) << "four stock (one in Shanghai only) and two credit accounts";

    // Priced at the limit up, the buy takes what the book offers, level by level.
    const double limitUp = Cents(Quote().price(Field::UpperLimit));
    auto bought = TotalBuy(10000, limitUp);
    ASSERT_TRUE(testing::ExecuteAndWait(*this, LiveServices().tasks, bought));
    const std::string first = bought->chBatchNO.str();
    ASSERT_TRUE(WaitUntil([&] { return Status(*bought) == "已完成(100%)"; }, 60000)) << Status(*bought);
    EXPECT_TRUE(Shows(view, "##合计")) << "the view opens on the funds of all accounts";
    ClickText(view, "批单操作(F9)");
    // The batch number stands in the list's last column, out of the view; the batch shows by its status and volume.
    ASSERT_TRUE(WaitUntil([&] { return Shows(view, "已完成(100%)") && Shows(view, "10000"); }, 5000)) << first;

    // A second batch far below the market rests, and is cancelled.
    const double low = Cents(Quote().price(Field::LowerLimit));
    auto resting = TotalBuy(1000, low);
    ASSERT_TRUE(testing::ExecuteAndWait(*this, LiveServices().tasks, resting));
    const std::string second = resting->chBatchNO.str();
    ASSERT_TRUE(AllResting(*resting));
    EXPECT_GT(LiveServices().tasks.CancelBatch(*resting), 0);
    ASSERT_TRUE(WaitUntil([&] { return Status(*resting) == "已撤单(0%)"; }, 30000)) << Status(*resting);

    // "追单补单" with its first choice, the automatic price, orders the cancelled rest again and it fills.
    auto chased = TotalBuy(1000, low);
    ASSERT_TRUE(testing::ExecuteAndWait(*this, LiveServices().tasks, chased));
    ASSERT_TRUE(AllResting(*chased));
    const Path settings = std::filesystem::temp_directory_path() / ("OrderMode-" + std::to_string(::getpid()) + ".Set");
    {
        CVQDialog_CancelAndReOrder dialog(LiveServices(), chased, settings);
        ASSERT_EQ(dialog.Rows().Records().size(), 1u) << "plain buys only";
        EXPECT_TRUE(dialog.Confirm());
    }
    EXPECT_TRUE(OrderModeSettings::Load(settings).Find('B', 0)) << "the choice is kept";
    // Through the file functions: the choice is written behind the window thread, and would land after a plain
    // removal.
    EXPECT_TRUE(RemoveFile(settings));
    ASSERT_TRUE(WaitUntil([&] { return Status(*chased) == "已完成(100%)"; }, 60000)) << Status(*chased);
    EXPECT_EQ(chased->filledVolume, 1000);
    chased.reset();

    bought.reset();
    resting.reset();
    terminal.Restart();
    ASSERT_TRUE(WaitUntil([] { return LiveServices().desk.StoresReady(); }));
    ASSERT_EQ(LiveServices().tasks.Count(), 3u);
    auto again = LiveServices().tasks.Find(first);
    ASSERT_TRUE(again);
    {
        // The manager takes its own lock before a batch's: a batch's is never held while the manager is asked.
        std::scoped_lock guard(again->lock);
        EXPECT_EQ(again->filledVolume, 10000) << "every fill once";
        EXPECT_EQ(again->nTaskStatus, TASK_FINISHED);
    }
    EXPECT_TRUE(LiveServices().tasks.Find(second));
}

// The desk follows its batches from the start of the program, whatever desk is shown: a chase that the end of the
// program cut short, once the store held it, is not finished by the next start, which says so without 多账户交易
// being opened, and chased again its rest is bought once.
TEST_F(GroupAccountsProgram, AChaseCutShortByTheEndOfTheProgramIsOfferedAtTheNextStartAndBuysItsRestOnceChasedAgain)
{
    ASSERT_TRUE(WaitUntil([] { return Quote()[Field::AskPrice1] > 0 && Quote().price(Field::LowerLimit) > 0; }, 20000));
    ASSERT_FALSE(FindVQView(kViewId));
    ASSERT_TRUE(WaitUntil([] { return LiveServices().desk.StoresReady(); })) << "the desk starts with the document";
    const auto held = [] {
        std::int64_t shares = 0;
        for (const CTradeAccount* account : LiveServices().desk.Accounts())
            if (const auto position = account->FindPosition(kCode, "SH"))
                shares += position->heldVolume;
        return shares;
    };
    // The accounts' positions, before the buy, as their first answers give them.
    ASSERT_TRUE(WaitUntil([] { return LiveServices().desk.All().GetFundRow(CURRENCY_RMB).has_value(); }, 20000));
    const std::int64_t before = held();

    auto resting = TotalBuy(1000, Cents(Quote().price(Field::LowerLimit)));
    ASSERT_TRUE(testing::ExecuteAndWait(*this, LiveServices().tasks, resting));
    const std::string number = resting->chBatchNO.str();
    ASSERT_TRUE(AllResting(*resting));
    // Chased at the book's own price; the program ends as the store has the chase, before or after its cancels.
    LiveServices().tasks.ChaseBatch(*resting, {MakePriceModeRecord({SIDE_BUY, 0, "买入"}, 0, 0)});
    resting.reset();
    terminal.Restart();

    ASSERT_FALSE(FindVQView(kViewId)) << "nobody opened the desk";
    ASSERT_TRUE(WaitUntil([&] { return LiveServices().tasks.Find(number) != nullptr; }, 20000));
    const auto chased = LiveServices().tasks.Find(number);
    const auto offered = [&] {
        std::scoped_lock guard(chased->lock);
        return std::ranges::all_of(chased->groupOrders,
                                   [](const CGroupOrder& order) { return order.szTxtStatus.view() == "未追单"; });
    };
    ASSERT_TRUE(WaitUntil(offered, 20000)) << "every account's share says that its chase did not go";
    EXPECT_EQ(held(), before) << "nothing bought by itself";
    LiveServices().tasks.ChaseBatch(*chased, {MakePriceModeRecord({SIDE_BUY, 0, "买入"}, 0, 0)});
    ASSERT_TRUE(WaitUntil([&] { return Status(*chased) == "已完成(100%)"; }, 60000)) << Status(*chased);
    {
        std::scoped_lock guard(chased->lock);
        EXPECT_EQ(chased->filledVolume, 1000);
    }
    EXPECT_TRUE(WaitUntil([&] { return held() == before + 1000; }, 20000))
        << "bought once: " << held() - before << " more held";
}

TEST_F(GroupAccountsProgram,
       ABuyIsClosedFromThePositionListABasketIsBoughtOverThreeAccountsAndChasedAndAllComeBackAfterARestart)
{
    ASSERT_TRUE(WaitUntil([] { return Quote()[Field::AskPrice1] > 0 && Quote().price(Field::LowerLimit) > 0; }, 20000));
    CVQView& view = *ActiveVQView(kViewId);
    // The desk opens its stores behind the window: a batch sent before they are ready is held, as a trader's is.
    ASSERT_TRUE(WaitUntil([] { return LiveServices().desk.StoresReady(); }));

    // The execute window sends the batch and follows it to its end.
    auto bought = TotalBuy(2000, Cents(Quote().price(Field::UpperLimit)));
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "委托总量:2000"));
        ClickText(dialog, "确认买入");
        EXPECT_TRUE(WaitUntil([&] { return Shows(dialog, "已完成(100%)"); }, 60000)) << Status(*bought);
        ClickText(dialog, "返回");
    });
    OpenExecuteTask(LiveServices(), bought, &view);
    const std::string buy = bought->chBatchNO.str();
    ASSERT_EQ(Status(*bought), "已完成(100%)");
    bought.reset();

    terminal.Restart([] { BoughtTheDayBefore(practice::PaperBrokerFile()); });
    // The close batch is refused until the stores, opened anew, are ready.
    ASSERT_TRUE(WaitUntil([] { return LiveServices().desk.StoresReady(); }));
    ASSERT_TRUE(LiveServices().tasks.Find(buy));
    CGroupAccountsDesk& desk = LiveServices().desk;
    CVQList_Position positions(LiveServices());
    ASSERT_TRUE(positions.Create({}, &Host(), 1, {0, 0, 900, 300}));
    positions.Show();
    positions.ShowAccount(&desk.All());
    ASSERT_TRUE(WaitUntil(
        [&] {
            positions.Reload();
            const auto lines = PositionLines(&desk.All(), false);
            return lines.size() >= 4 && std::ranges::all_of(lines, [](const PositionLine& line) {
                       return line.row.chCode.view() != kCode || line.row.availableVolume > 0;
                   });
        },
        30000))
        << "every account holds what it bought, and can sell it";

    // "全部平仓" opens the execute window on the close batch, which sells every position.
    std::string close;
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "确认平仓"));
        ClickText(dialog, "确认平仓");
        EXPECT_TRUE(WaitUntil([&] { return Shows(dialog, "已完成(100%)"); }, 60000));
        ClickText(dialog, "返回");
    });
    positions.CloseAll();
    ASSERT_EQ(LiveServices().tasks.Count(), 2u);
    {
        std::vector<CTaskData> rows;
        int total = 0;
        ASSERT_TRUE(LiveServices().tasks.GetTaskRows(rows, TASKS_ALL, nullptr, total, false));
        for (const CTaskData& row : rows)
            if (row.chBatchNO.view() != buy)
                close = row.chBatchNO.str();
    }
    ASSERT_FALSE(close.empty());
    positions.DestroyWindow();

    // A basket bought in the three accounts of a group at the lower limit, where nothing sells, and chased.
    CAccountGroup& group = desk.Groups().AddGroup("三户");
    for (CTradeAccount* account : desk.Accounts())
        if (account->GetAccountType() == ACCOUNT_STOCK && group.GetAccountCount() < 3)
            group.AddAccount(account);
    ASSERT_EQ(group.GetAccountCount(), 3);
    // Stored as the group editor stores what the user chose.
    desk.Groups().SaveMembers(group);
    std::vector<std::string> members;
    for (const CAccount* account : group.Members())
        members.push_back(account->GetAccountID());
    CVQWnd_TradePannel panel(LiveServices());
    ASSERT_TRUE(panel.Create({}, &Host(), 1, {0, 0, 900, 620}));
    // Seen, as the user sees the page whose orders are reckoned.
    panel.Show();
    panel.ShowSide(PANEL_BASKET_BUY);
    CVQWnd_InputCombinationOrder& entry = panel.Basket(PANEL_BASKET_BUY);
    BasketEntry basket{.name = "浦发两手", .kind = BASKET_QUANTITY};
    ComponentEntry& member = basket.members.emplace_back();
    member.code = kCode;
    member.market = "SH";
    member.quantity = 100;
    entry.SetBaskets({basket});
    const auto choices = AccountChoices(desk.All(), desk.Groups());
    const auto chosen = std::ranges::find(choices, static_cast<CAccount*>(&group), &AccountChoice::account);
    ASSERT_NE(chosen, choices.end());
    entry.ChooseAccount(static_cast<int>(chosen - choices.begin()));
    entry.ChoosePrice(PRICE_MODE_LIMIT_DOWN, 0);
    entry.SetParam(2);
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "委托总量:600"));
        ClickText(dialog, "确认买入");
        EXPECT_TRUE(WaitUntil([&] { return Shows(dialog, "可撤单:3"); }, 30000)) << "every leg rests";
        ClickText(dialog, "返回");
    });
    entry.PlaceBasketOrder();
    ASSERT_EQ(LiveServices().tasks.Count(), 3u);
    panel.DestroyWindow();
    std::shared_ptr<CTask> basketBatch;
    {
        std::vector<CTaskData> rows;
        int total = 0;
        ASSERT_TRUE(LiveServices().tasks.GetTaskRows(rows, TASKS_ALL, nullptr, total, false));
        for (const CTaskData& row : rows)
            if (row.chBatchNO.view() != buy && row.chBatchNO.view() != close)
                basketBatch = LiveServices().tasks.Find(row.chBatchNO.view());
    }
    ASSERT_TRUE(basketBatch);
    const std::string basketNumber = basketBatch->chBatchNO.str();
    ASSERT_TRUE(WaitUntil(
        [&] {
            std::scoped_lock guard(basketBatch->lock);
            return basketBatch->groupOrders.size() == 3 &&
                   basketBatch->nCanCancelOrderCount == static_cast<int>(basketBatch->groupOrders.size());
        },
        30000))
        << "one leg in each account, all resting";
    const Path settings = std::filesystem::temp_directory_path() / ("OrderMode-" + std::to_string(::getpid()) + ".Set");
    {
        CVQDialog_CancelAndReOrder dialog(LiveServices(), basketBatch, settings);
        EXPECT_TRUE(dialog.Confirm());
    }
    // Through the file functions: the choice is written behind the window thread, and would land after a plain
    // removal.
    EXPECT_TRUE(RemoveFile(settings));
    ASSERT_TRUE(WaitUntil([&] { return Status(*basketBatch) == "已完成(100%)"; }, 60000)) << Status(*basketBatch);
    basketBatch.reset();

    terminal.Restart();
    ASSERT_TRUE(WaitUntil([] { return LiveServices().desk.StoresReady(); }));
    ASSERT_EQ(LiveServices().tasks.Count(), 3u) << "the buy, the close and the basket";
    // Both are found before either batch's lock is taken, which the manager takes after its own.
    auto closed = LiveServices().tasks.Find(close);
    auto chasedBasket = LiveServices().tasks.Find(basketNumber);
    ASSERT_TRUE(closed);
    ASSERT_TRUE(chasedBasket);
    {
        std::scoped_lock guard(closed->lock);
        EXPECT_EQ(closed->chAllocName.view(), "全部平仓");
        EXPECT_EQ(closed->chSide, 'S');
        EXPECT_EQ(closed->nTaskStatus, TASK_FINISHED);
    }
    {
        std::scoped_lock basketGuard(chasedBasket->lock);
        EXPECT_EQ(chasedBasket->filledVolume, 600) << "every fill of the chase once";
        EXPECT_EQ(chasedBasket->nTaskStatus, TASK_FINISHED);
    }
    // The group that the basket was bought in, with its three accounts in their order.
    const CAccountGroup* kept = LiveServices().desk.Groups().FindGroupByName("三户");
    ASSERT_TRUE(kept);
    std::vector<std::string> keptMembers;
    for (const CAccount* account : kept->Members())
        keptMembers.push_back(account->GetAccountID());
    EXPECT_EQ(keptMembers, members);
}

TEST_F(GroupAccountsProgram, APresetOpensAContractInBothFuturesAccountsComesBackAfterARestartAndTheSellWindowClosesThem)
{
    std::string contract;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const std::string_view code : {"IF2701", "IF2702", "IF2703"})
                if (const auto quote = quotes::GetQuoteByCode(code, "CF"); quote && (*quote)[Field::AskPrice1] > 0) {
                    contract = code;
                    return true;
                }
            return false;
        },
        20000));
    ASSERT_TRUE(ActiveVQView(kViewId));
    // The desk opens its stores behind the window: until they are ready, a new preset is refused with a notice.
    ASSERT_TRUE(WaitUntil([] { return LiveServices().desk.StoresReady(); }));
    Pump();
    CGroupAccountsDesk& desk = LiveServices().desk;
    std::vector<CTradeAccount*> futures;
    for (CTradeAccount* account : desk.Accounts())
        if (account->GetAccountType() == ACCOUNT_FUTURES)
            futures.push_back(account);
    ASSERT_EQ(futures.size(), 2u);
    const auto held = [&] {
        std::int64_t contracts = 0;
        for (CTradeAccount* account : futures) {
            account->QueryAll();
            if (const auto position = account->FindPosition(contract, "CF"))
                contracts += position->heldVolume;
        }
        return contracts;
    };

    CVQWnd_TradePannel panel(LiveServices());
    ASSERT_TRUE(panel.Create({}, &Host(), 1, {0, 0, 900, 620}));
    panel.Show();
    panel.ShowSide(PANEL_PRESETS);
    const auto kinds = PresetKinds();
    const int buyOpen = static_cast<int>(std::ranges::find(kinds, "买入开仓", &PresetKind::text) - kinds.begin());
    AnswerModal([&](CWnd& dialog) {
        auto& editor = dynamic_cast<CVQDialog_PresetTask&>(dialog);
        editor.SetEntry(0, contract, buyOpen, 1, GetPriceModeIndex(PRICE_TABLE_PLAIN, PRICE_MODE_AUTO));
        EXPECT_FALSE(editor.AddOrders());
        EXPECT_EQ(editor.Preset().orders.size(), 2u) << "one order in each futures account of 全部";
        Click(dialog, FindText(dialog, "组合名称:")->rect.CenterPoint() + CPoint{120, 0});
        Type("期货开仓");
        ClickText(dialog, "确定");
    });
    panel.Presets().NewPreset();
    ASSERT_EQ(desk.Presets().Presets().size(), 1u);
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "买入开仓"));
        ClickText(dialog, "确认买入");
        EXPECT_TRUE(WaitUntil([&] { return Shows(dialog, "已完成(100%)"); }, 60000));
        ClickText(dialog, "返回");
    });
    panel.Presets().PlacePreset();
    ASSERT_TRUE(WaitUntil([&] { return held() == 2; }, 30000)) << "one contract in each account";
    panel.DestroyWindow();

    terminal.Restart();
    ASSERT_TRUE(WaitUntil([] { return LiveServices().desk.StoresReady(); }));
    ASSERT_TRUE(ActiveVQView(kViewId));
    Pump();
    ASSERT_EQ(LiveServices().desk.Presets().Presets().size(), 1u);
    EXPECT_EQ(LiveServices().desk.Presets().Presets().front().name, "期货开仓");
    EXPECT_EQ(LiveServices().desk.Presets().Presets().front().orders.size(), 2u);
    EXPECT_EQ(LiveServices().tasks.Count(), 1u);

    futures.clear();
    for (CTradeAccount* account : LiveServices().desk.Accounts())
        if (account->GetAccountType() == ACCOUNT_FUTURES)
            futures.push_back(account);
    ASSERT_TRUE(WaitUntil([&] { return held() == 2; }, 30000));
    CVQWnd_TradePannel again(LiveServices());
    ASSERT_TRUE(again.Create({}, &Host(), 1, {0, 0, 900, 620}));
    again.Show();
    again.ShowSide(PANEL_SELL);
    CVQWnd_InputOrder& sell = again.Current();
    sell.SetOrderCode(contract);
    sell.ChooseAccount(0);
    sell.ChooseStrategy(0);
    sell.SetOpenClose(OFFSET_CLOSE);
    sell.SetParam(3);
    sell.SetPrice(quotes::GetQuoteByCode(contract, "CF")->price(Field::LowerLimit));
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "卖出平仓"));
        ClickText(dialog, "确认卖出");
        EXPECT_TRUE(WaitUntil([&] { return Shows(dialog, "已完成(100%)"); }, 60000));
        ClickText(dialog, "返回");
    });
    sell.PlaceBatchOrder();
    EXPECT_TRUE(WaitUntil([&] { return held() == 0; }, 30000)) << "each closed within its one contract";
    EXPECT_EQ(LiveServices().tasks.Count(), 2u);
}

}  // namespace
}  // namespace tt::trading::groupaccounts
