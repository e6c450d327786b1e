// The multi-account trading in the whole program: a total buy over three stock accounts and a credit account runs to
// its end and shows so in the view, a second batch is cancelled, and after a restart every batch, order and fill is
// there once.

#include "trading/accounts/groupaccounts/api/GroupAccounts.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"
#include "trading/accounts/groupaccounts/Allocators.h"
#include "trading/accounts/groupaccounts/Desk.h"

namespace tt::trading::groupaccounts {
namespace {

constexpr std::string_view kCode = "600000";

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
                EXPECT_TRUE(allocator->Allocate(params, &CGroupAccountsDesk::Instance().All(), task->groupOrders));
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

    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "TradeChannel", "PracticeBroker", "GroupAccounts"},
                                 .marketOptions = "--stocks 200 --speed 0.001"}};
};

TEST_F(GroupAccountsProgram, ATotalBuyOverAllAccountsFinishesAndEveryBatchComesBackOnceAfterARestart)
{
    ASSERT_TRUE(WaitUntil([] { return Quote()[Field::AskPrice1] > 0 && Quote().price(Field::LowerLimit) > 0; }, 20000));
    CVQView& view = *ActiveVQView(kViewId);
    Pump();
    CGroupAccountsDesk& desk = CGroupAccountsDesk::Instance();
    ASSERT_EQ(desk.Accounts().size(), 5u) << "three stock and two credit accounts of the practice investor";

    // Priced at the limit up, the buy takes what the book offers, level by level.
    const double limitUp = Cents(Quote().price(Field::UpperLimit));
    auto bought = TotalBuy(10000, limitUp);
    ASSERT_TRUE(CTaskManager::Instance().Execute(bought));
    const std::string first = bought->chBatchNO.str();
    ASSERT_TRUE(WaitUntil([&] { return Status(*bought) == "已完成(100%)"; }, 60000)) << Status(*bought);
    ASSERT_TRUE(WaitUntil([&] { return Shows(view, first) && Shows(view, "已完成(100%)"); }, 5000));

    // A second batch far below the market rests, and is cancelled.
    const double low = Cents(Quote().price(Field::LowerLimit));
    auto resting = TotalBuy(1000, low);
    ASSERT_TRUE(CTaskManager::Instance().Execute(resting));
    const std::string second = resting->chBatchNO.str();
    ASSERT_TRUE(WaitUntil(
        [&] {
            std::scoped_lock guard(resting->lock);
            return resting->nCanCancelOrderCount > 0 &&
                   resting->nCanCancelOrderCount == static_cast<int>(resting->groupOrders.size());
        },
        30000));
    EXPECT_GT(CTaskManager::Instance().CancelBatch(*resting), 0);
    ASSERT_TRUE(WaitUntil([&] { return Status(*resting) == "已撤单(0%)"; }, 30000)) << Status(*resting);

    bought.reset();
    resting.reset();
    terminal.Restart();
    ASSERT_EQ(CTaskManager::Instance().Count(), 2u);
    auto again = CTaskManager::Instance().Find(first);
    ASSERT_TRUE(again);
    std::scoped_lock guard(again->lock);
    EXPECT_EQ(again->iMadeVolumn, 10000) << "every fill once";
    EXPECT_EQ(again->nTaskStatus, TASK_FINISHED);
    EXPECT_TRUE(CTaskManager::Instance().Find(second));
}

}  // namespace
}  // namespace tt::trading::groupaccounts
