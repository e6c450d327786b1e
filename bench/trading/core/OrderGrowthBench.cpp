#include "StockDesk.h"
#include "base/Format.h"

#include <stdexcept>

namespace tt::trading {
namespace {

/// Microseconds per order, from its sending until it has been answered and listed.
double TimePerOrder(test::UiDriver& ui, int count)
{
    static int run = 0;
    StockDesk desk(ui, std::to_string(++run));
    const auto orders = desk.Orders();
    test::NoticeWindow ticket;

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        orders->SendRequestEx(FUN_STOCK_ORDER, ticket.GetSafeHwnd(),
                              StockOrderParam{"600000", "SH", "", 100, 99000, SIDE_BUY});
    ui.Pump();
    const auto listed = desk.Queries()->Rows<tagAns_Fun1025>();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;

    if (std::ssize(listed) != count || std::ssize(ticket.answers) != count)
        throw std::runtime_error(
            Format("%d orders: %d answered, %d listed", count, ticket.answers.size(), listed.size()));
    return took.count() / count;
}

const bench::Benchmark orderGrowth("order-growth", [] {
    return BestOfThree([](test::UiDriver& ui) { return TimePerOrder(ui, 500); },
                       [](test::UiDriver& ui) { return TimePerOrder(ui, 5000); });
});

}  // namespace
}  // namespace tt::trading
