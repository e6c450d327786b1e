#include "StockDesk.h"
#include "base/Format.h"

#include <stdexcept>

namespace tt::trading {
namespace {

constexpr int kTimedOrders = 500;

/// Microseconds for one more order, with so many held: sent, answered, pushed and listed, each with its own pump.
double TimeOfOneMore(test::UiDriver& ui, int held)
{
    static int run = 0;
    StockDesk desk(ui, Format("marginal-%d", ++run));
    const auto orders = desk.Orders();
    const auto queries = desk.Queries();
    test::NoticeWindow ticket;
    // Below the best bid, so that every order rests and stays cancellable; cheap enough for the cash of 10,500.
    const StockOrderParam order{"600000", "SH", "", 100, 91000, SIDE_BUY};
    for (int i = 0; i < held; ++i)
        orders->SendRequestEx(FUN_STOCK_ORDER, ticket.GetSafeHwnd(), order);
    ui.Pump();

    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= kTimedOrders; ++i) {
        orders->SendRequestEx(FUN_STOCK_ORDER, ticket.GetSafeHwnd(), order);
        ui.Pump();
        if (queries->GetData(FUN_CANCELLABLE_ORDERS, 0) != held + i)
            throw std::runtime_error(Format("order %d of %d more is not listed", i, kTimedOrders));
    }
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;

    const auto listed = queries->Rows<tagAns_Fun1025>();
    if (std::ssize(ticket.answers) != held + kTimedOrders ||
        listed.back().szContractNo != ticket.answers.back().szContractNo)
        throw std::runtime_error(Format("%d orders: %d answered", held + kTimedOrders, ticket.answers.size()));
    return took.count() / kTimedOrders;
}

const bench::Benchmark orderMarginal("order-marginal", [] {
    return BestOfThree([](test::UiDriver& ui) { return TimeOfOneMore(ui, 1000); },
                       [](test::UiDriver& ui) { return TimeOfOneMore(ui, 10000); });
});

}  // namespace
}  // namespace tt::trading
