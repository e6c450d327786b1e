#pragma once

// The orders of the day that a desk takes up after a restart: an order that went out before the program ended, and
// whose report died with it, stands in the account's list of the day's orders.

#include "frameworkapi/tradechannel/LinkRecords.h"
#include "frameworkapi/tradechannel/TradeCodes.h"

#include <string_view>

namespace tt::trading {

/// What a leg says of an order that it sent before the program was ended, when its account knows no such order.
inline constexpr std::string_view kOutcomeUnknown = "委托结果未知，请查当日委托";

/// What became of the order that a leg was marked as sending when its desk's file was written, by the account's orders
/// of the day of the leg that went out before the program was started again: `atBroker` of them, of which the leg's
/// orders already knew `known`.
enum class MarkedSend {
    Unknown,    ///< the account lists no order of the leg (yet): nothing is known of the marked one
    Went,       ///< the account lists an order of the leg that the leg did not know
    NeverWent,  ///< the account lists the leg's orders, each one that the leg knew: the marked order never went out
};

inline MarkedSend OutcomeOfMarkedSend(int atBroker, int known)
{
    if (atBroker <= 0)
        return MarkedSend::Unknown;
    return known < atBroker ? MarkedSend::Went : MarkedSend::NeverWent;
}

/// The side of an order of the day: a stock order names it its buy or sell letter, a futures or option order its
/// direction.
template <class OrderRow>
char SideOfDayOrder(const OrderRow& order)
{
    if constexpr (requires { order.cBsType; })
        return order.cBsType;
    else
        return order.cDirection;
}

/// The report that an order of the day stands for, as the account sent it when the order went out; a refusal carries
/// the broker's remark as its error.
template <class OrderRow>
struExchangeOrderInfo ReportOfDayOrder(const OrderRow& order, unsigned function)
{
    const bool refused = order.cOrderCategory == CATEGORY_REJECTED;
    struExchangeOrderInfo report;
    report.nFunction = static_cast<std::int32_t>(function);
    report.nDate = order.nOrderDate;
    report.nTime = order.nOrderTime;
    report.szResult = refused ? TRADE_RESULT_REFUSED : TRADE_RESULT_OK;
    report.szCode = order.szCode.view();
    report.cDirection = SideOfDayOrder(order);
    report.nOrderQty = order.nOrderQty;
    report.nOrderPrice = order.nOrderPrice;
    report.szOrderGroup = order.szOrderGroup.view();
    report.szContractNo = order.szContractNo.view();
    report.cMarket = order.cMarket;
    if constexpr (requires { order.szRemark; })
        if (refused)
            report.szErrorText = order.szRemark.view();
    return report;
}

}  // namespace tt::trading
