#pragma once

// The orders of the day that a desk takes up after a restart: an order that went out before the program ended, and
// whose report died with it, stands in the account's list of the day's orders.

#include "frameworkapi/tradechannel/LinkRecords.h"
#include "frameworkapi/tradechannel/TradeCodes.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace tt::trading {

/// What a leg says of an order that it sent before the program was ended, when its account knows no such order.
inline constexpr std::string_view kOutcomeUnknown = "委托结果未知，请查当日委托";
/// What a leg says of a chase cut short: the program ended after the chase's cancel went and before its new order did.
/// A chase dies with the program that runs it, and no desk finishes one by itself at the next start, where the market
/// may stand elsewhere: the leg reads as its account's orders of the day have it (cancelled, nothing working) and its
/// re-order (补单) offers what no working order covers, once; an order that the chase did send is the leg's, taken up
/// as any order of the day.
inline constexpr std::string_view kChaseCutShort = "原委托已撤，新委托未发出，请补单";
/// What a position read back shows of its progress until its orders of the day are taken up from the accounts.
inline constexpr std::string_view kStateUnknown = "状态未知";
/// What a desk says of an order for a leg of such a position (a re-order, a chase, a close): it would order again what
/// may have filled, and goes once the account has told what its legs filled.
inline constexpr std::string_view kFillsUnknown = "头寸状态未知：账户的当日委托和成交尚未返回，请稍后再试！";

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

/// Whether the account's orders of the day show the order that a leg's last report names cancelled: an order of the
/// leg marked as sending that never went out (MarkedSend::NeverWent) came, then, after that cancel, as a chase's or a
/// re-order's does, and the leg says kChaseCutShort, not kOutcomeUnknown.
template <class OrderRow>
bool CancelledOfDay(std::span<const OrderRow> orders, const struExchangeOrderInfo& last)
{
    return !last.szContractNo.empty() && std::ranges::any_of(orders, [&](const OrderRow& order) {
        return order.szContractNo.view() == last.szContractNo.view() && order.nOrderDate == last.nDate &&
               order.cOrderCategory == CATEGORY_CANCEL;
    });
}

/// Whether a leg of a desk read back from its file leaves the account's orders of the day alone on this pass: it awaits
/// (`awaiting`) the report of an order that this run sent for it, rather than of the one marked as sending when the
/// file was written (`markedWhenRead`), whose report died with the program. This run's order stands among the day's
/// orders too, within the second of the read as after it, and a broker's list may time it otherwise than its report:
/// taken up before its report, it would be counted, and its fills, and listed again once the report came. The leg takes
/// up its orders of the day once this run's own reports are in.
inline bool AwaitsItsOwnReport(bool awaiting, bool markedWhenRead)
{
    return awaiting && !markedWhenRead;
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

/// Day orders end with their day: an order of a position read back from its file (`readFrom`, the date and time it
/// was read; none for a position made since the start) that was reported on an earlier day is at no broker now. What
/// it filled stays filled; none of today's orders is it, even under its contract number, which a broker may give again.
inline bool EndedWithItsDay(const struExchangeOrderInfo& report, const std::optional<std::pair<int, int>>& readFrom)
{
    return readFrom && report.nDate > 0 && report.nDate < readFrom->first;
}

/// Takes off what is still open (the member `open`) of each of a leg's orders that ended with its day, as the desk's
/// `endedWithItsDay` tells of an order; true when one had some open.
template <class Orders, class Ended, class Open>
bool EndOrdersOfEarlierDays(Orders& orders, Ended endedWithItsDay, Open open)
{
    bool ended = false;
    for (auto& order : orders) {
        auto& quantity = std::invoke(open, order);
        if (quantity > 0 && std::invoke(endedWithItsDay, order)) {
            quantity = 0;
            ended = true;
        }
    }
    return ended;
}

}  // namespace tt::trading
