#pragma once

// The account's orders of the day as the broker lists them, for tests of what a desk takes up after a restart.

#include "frameworkapi/tradechannel/LinkRecords.h"

#include <cstdint>
#include <string_view>

namespace tt::test {

/// What a test says of an order of the day; the rest of the row stays empty.
struct DayOrderFields {
    std::string_view code, contract, group;
    char side = 0;  ///< a stock order's buy or sell letter, a futures or option order's direction
    std::int64_t quantity = 0;
    std::int32_t price = 0;  ///< in 1/10000 yuan
    std::int32_t date = 0, time = 0;
    std::uint8_t market = 0;
};

template <class OrderRow>
OrderRow DayOrder(const DayOrderFields& fields)
{
    OrderRow order;
    order.szCode = fields.code;
    order.szContractNo = fields.contract;
    order.szOrderGroup = fields.group;
    if constexpr (requires { order.cBsType; })
        order.cBsType = fields.side;
    else
        order.cDirection = fields.side;
    order.nOrderQty = static_cast<decltype(order.nOrderQty)>(fields.quantity);
    order.nOrderPrice = fields.price;
    order.nOrderDate = fields.date;
    order.nOrderTime = fields.time;
    order.cMarket = static_cast<decltype(order.cMarket)>(fields.market);
    return order;
}

/// The order of the day that a report stood for, under the group that it went out with.
template <class OrderRow>
OrderRow DayOrderOf(const struExchangeOrderInfo& report, std::string_view group)
{
    return DayOrder<OrderRow>({.code = report.szCode.view(),
                               .contract = report.szContractNo.view(),
                               .group = group,
                               .side = report.cDirection,
                               .quantity = report.nOrderQty,
                               .price = report.nOrderPrice,
                               .date = report.nDate,
                               .time = report.nTime,
                               .market = report.cMarket});
}

}  // namespace tt::test
