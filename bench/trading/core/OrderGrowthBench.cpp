/*
 * Times one run of 500 orders and one of 5000, each on a desk of its own, and sets the time per
 * order of the long run against that of the short one, its floor.
 */
#include "StockDesk.h"

#include <stdexcept>

namespace tt::trading {
namespace {

/// Microseconds per order, from its sending until it has been answered and listed.
double TimePerOrder(test::UiDriver& ui, int count)
{
    StockDesk desk(ui, "growth");
    const auto start = std::chrono::steady_clock::now();
    desk.Send({"600000", "SH", "", 100, 99000, SIDE_BUY}, count);
    const auto listed = desk.Queries().Rows<tagAns_Fun1025>();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;

    // Lost orders would make the run look faster, so a wrong count throws instead of giving a
    // time.
    if (std::ssize(listed) != count || std::ssize(desk.Answers()) != count)
        throw std::runtime_error(
            Format("%d orders: %d answered, %d listed", count, desk.Answers().size(), listed.size()));
    return took.count() / count;
}

const bench::Benchmark orderGrowth("order-growth", [] {
    return BestOfThree([](test::UiDriver& ui) { return TimePerOrder(ui, 500); },
                       [](test::UiDriver& ui) { return TimePerOrder(ui, 5000); });
});

}  // namespace
}  // namespace tt::trading
