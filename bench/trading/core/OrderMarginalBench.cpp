#include "StockDesk.h"

#include <stdexcept>

namespace tt::trading {
namespace {

constexpr int kTimedOrders = 500;

/// Microseconds for one more order, with so many held: sent, answered, pushed and listed, each with its own pump.
double TimeOfOneMore(test::UiDriver& ui, int held)
{
    StockDesk desk(ui, "marginal");
    // Below the best bid, so that every order rests and stays cancellable; cheap enough for the cash of 10,500.
    const StockOrderParam order{"600000", "SH", "", 100, 91000, SIDE_BUY};
    desk.Send(order, held);

    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= kTimedOrders; ++i) {
        desk.Send(order);
        if (desk.Queries().GetData(FUN_CANCELLABLE_ORDERS, 0) != held + i)
            throw std::runtime_error(Format("order %d of %d more is not listed", i, kTimedOrders));
    }
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;

    const auto listed = desk.Queries().Rows<tagAns_Fun1025>();
    if (std::ssize(desk.Answers()) != held + kTimedOrders ||
        listed.back().szContractNo != desk.Answers().back().szContractNo)
        throw std::runtime_error(Format("%d orders: %d answered", held + kTimedOrders, desk.Answers().size()));
    return took.count() / kTimedOrders;
}

const bench::Benchmark orderMarginal("order-marginal", [] {
    return BestOfThree([](test::UiDriver& ui) { return TimeOfOneMore(ui, 1000); },
                       [](test::UiDriver& ui) { return TimeOfOneMore(ui, 10000); });
});

}  // namespace
}  // namespace tt::trading
