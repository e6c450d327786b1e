#include "base/Format.h"
#include "harness/Bench.h"
#include "support/trading/TradingTest.h"

#include <stdexcept>

namespace tt::trading {
namespace {

/// Microseconds per order, from its sending until it has been answered and listed.
double TimePerOrder(test::UiDriver& ui, int count)
{
    static int run = 0;
    const Path root = DataRoot();
    SetDataRoot(root / std::to_string(++run));
    test::PaperTrading paper;
    paper.broker->SetMatching(true);
    CUserInfoMgr registry;
    registry.Init(nullptr, ACCT_TYPE_STOCK);
    registry.InitUserInfo();
    ui.Pump();
    const auto orders = registry.GetCurTradeMgrByUserType(ACCT_TYPE_STOCK);
    test::NoticeWindow ticket;

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        orders->SendRequestEx(FUN_STOCK_ORDER, ticket.GetSafeHwnd(),
                              StockOrderParam{"600000", "SH", "", 100, 99000, SIDE_BUY});
    ui.Pump();
    const auto listed = registry.GetCurDataMgrByUserType(ACCT_TYPE_STOCK)->Rows<tagAns_Fun1025>();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;

    SetDataRoot(root);
    if (std::ssize(listed) != count || std::ssize(ticket.answers) != count)
        throw std::runtime_error(
            Format("%d orders: %d answered, %d listed", count, ticket.answers.size(), listed.size()));
    return took.count() / count;
}

const bench::Benchmark orderGrowth("order-growth", [] {
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    int argc = 1;
    const CWinApp application(argc, argv);
    test::UiDriver ui;
    bench::Measurement best{.ours = HUGE_VAL, .floor = HUGE_VAL};
    for (int round = 0; round < 3; ++round) {
        best.floor = std::min(best.floor, TimePerOrder(ui, 500));
        best.ours = std::min(best.ours, TimePerOrder(ui, 5000));
    }
    return best;
});

}  // namespace
}  // namespace tt::trading
