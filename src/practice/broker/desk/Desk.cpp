/*
 * Answers one broker request and puts its result into row form. A Desk starts with a successful
 * answer; the service for the request's function reads the records, goes through the ledger or the
 * order taker, and fills the answer, and the first failure reported turns it into a refusal. The
 * kept lists outlive the desk, so a repeated query redoes only the rows of orders or deals that
 * are new to its list. The free functions below translate orders, deals and positions into the
 * codes, words and 32-bit numbers that the rows of all account types share.
 */
#include "practice/broker/desk/Desk.h"

#include <limits>

namespace tt::practice {

Desk::Desk(Ledger& books, Account& client, KeptLists& kept, const BrokerRequest& request, OrderTaker take)
    : ledger(books), account(client), m_kept(kept), m_request(request), m_take(std::move(take))
{
    answer.head.szReturnCode = TRADE_RESULT_OK;
}

KeptList& Desk::KeptListOf(std::size_t rowSize)
{
    // An existing list is left as it is. A new one carries the date -1, so the comparison below
    // normally replaces it and stamps the day.
    KeptList& list = m_kept.try_emplace(m_request.function, KeptList{KeptRows(rowSize)}).first->second;
    // The replacement also sets filled back to false and seen to 0, so the next pass starts again
    // from the whole account.
    if (list.tradingDate != account.tradingDate)
        list = {KeptRows(rowSize), account.tradingDate};
    return list;
}

std::vector<std::int64_t> Desk::ChangedOrders(KeptList& list) const
{
    std::vector<std::int64_t> changed;
    // The exchange tests and sets the flag in one step, so only the first pass over a list takes
    // every order.
    if (!std::exchange(list.filled, true)) {
        for (const auto& [number, order] : account.orders)
            changed.push_back(number);
    } else {
        // Takes the tail of the change log: with 5 seen and 8 logged, the last three. The log must
        // not be shorter than seen. A number that occurs twice merely has its row brought up to
        // date twice.
        changed.assign(account.orderChanges.begin() + static_cast<std::ptrdiff_t>(list.seen),
                       account.orderChanges.end());
    }
    // This holds for the first pass too: the full pass already covers whatever the log contains by
    // then.
    list.seen = account.orderChanges.size();
    return changed;
}

Funds Desk::CurrentFunds()
{
    // Must come before FundsOf, which works from the account as the revaluation leaves it.
    ledger.Revalue(account);
    return FundsOf(account);
}

void Desk::Report(const Status& status)
{
    // Once one failure is in the head, later ones are dropped. If the second and third of three
    // records fail, the answer gives the second's reason, though PlaceEach and CancelEach still
    // add a row for all three.
    if (status || !Succeeded(answer.head))
        return;
    answer.head.szReturnCode = TRADE_RESULT_REFUSED;
    answer.head.szMessage = CutText(status.Reason(), answer.head.szMessage.capacity() - 1);
}

bool Desk::IsListed(const Order& order)
{
    return order.state != OrderState::Rejected ||
           (order.business != Business::Repay && order.business != Business::Return);
}

std::optional<Order> Desk::Place(std::optional<Ticket> ticket)
{
    // No order comes into being here. The caller still adds a row, with an empty contract number,
    // so rows and records stay in step.
    if (!ticket) {
        Report(Failure{"委托类别无效"});
        return std::nullopt;
    }
    // The order keeps this number, and ReportOf reads it back from there.
    ticket->function = m_request.function;
    Order order = m_take(std::move(*ticket));
    // A rejected order is reported and still returned, so its row shows the number it was given.
    if (order.state == OrderState::Rejected)
        Report(Failure{order.refusal});
    return order;
}

std::vector<Service> ServicesOf(int accountType)
{
    std::vector<Service> services;
    const auto offer = [&](int types, std::span<const Service> more) {
        // The types are bits of a mask, so one offer can serve several account types: a credit
        // account collects the stock services and then its own.
        if (accountType & types)
            services.insert(services.end(), more.begin(), more.end());
    };
    offer(ACCT_TYPE_STOCK | ACCT_TYPE_CREDIT, StockServices());
    offer(ACCT_TYPE_CREDIT, CreditServices());
    offer(ACCT_TYPE_FUTURES, FuturesServices());
    offer(ACCT_TYPE_OPTION, OptionServices());
    return services;
}

std::vector<std::uint8_t> MarketsOf(const Account& account)
{
    if (account.type == ACCT_TYPE_FUTURES)
        return {TRADE_MARKET_FUTURES, TRADE_MARKET_COMMODITY};
    if (account.shanghaiOnly)
        return {TRADE_MARKET_SH};
    return {TRADE_MARKET_SZ, TRADE_MARKET_SH};
}

std::string HolderCode(const Account& account, std::uint8_t market)
{
    return (market == TRADE_MARKET_SH ? "A0" : "00") + account.number;
}

char CategoryOf(const Order& order)
{
    // A cancelled order counts as cancelled even when part of it was filled; only StatusText tells
    // the two apart.
    return order.state == OrderState::Rejected    ? CATEGORY_REJECTED
           : order.state == OrderState::Cancelled ? CATEGORY_CANCEL
                                                  : CATEGORY_NORMAL;
}

char CategoryOf(const Deal& deal)
{
    return deal.cancelled > 0 ? CATEGORY_CANCEL : CATEGORY_NORMAL;
}

std::string StatusText(const Order& order)
{
    switch (order.state) {
    // An order for 10 with 3 filled reads 部成 while it works and 部撤 once the rest is cancelled.
    case OrderState::Working: return order.filled > 0 ? "部成" : "已报";
    case OrderState::Filled: return "已成";
    case OrderState::Cancelled: return order.filled > 0 ? "部撤" : "已撤";
    default: return order.refusal;
    }
}

std::string_view StatusText(const Deal& deal)
{
    switch (deal.order.business) {
    case Business::Exercise: return "行权";
    case Business::Assignment: return "指派";
    case Business::CallDelivery:
    case Business::PutDelivery: return "行权交收";
    case Business::Lapse: return "到期失效";
    case Business::MarkToMarket: return "盯市结算";
    case Business::Delivery: return "到期交割";
    default: return deal.cancelled > 0 ? "撤单" : "成交";
    }
}

char SideOf(const Deal& deal)
{
    const Business business = deal.order.business;
    // Ordinary deals and assignments have a fixed side in their rule. For the other steps of the
    // day's end it depends on the leg.
    if (!SettlesDay(business) || business == Business::Assignment)
        return RuleOf(business).side;
    // What takes a position away trades against it, as a close does.
    const bool closes = RuleOf(business).reduces;
    // Taking away a long leg gives a sale, and taking away any other leg a purchase. Where the
    // business does not reduce, long gives a purchase and the others a sale.
    return (deal.leg == Leg::Long) != closes ? SIDE_BUY : SIDE_SELL;
}

double ProfitPercent(const Position& position)
{
    // A cost of zero or below gives 0, which also avoids the division. A profit of 100 on a cost
    // of 2000 gives 5.
    return position.cost > 0 ? 100 * ToYuan(ProfitOf(position)) / ToYuan(position.cost) : 0;
}

std::int32_t Narrow(std::int64_t value)
{
    using Limits = std::numeric_limits<std::int32_t>;
    // The limits are applied in 64 bits, before the cast: 3000000000 becomes 2147483647 instead of
    // wrapping to a negative number.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

struExchangeOrderInfo ReportOf(const Order& order)
{
    const BusinessRule& rule = RuleOf(order.business);
    // The serial may stop at the 32-bit limit, but the contract number below is written from the
    // full value. In cFlag a credit kind, where the rule has one, takes the place of the open or
    // close code.
    return {.nSerial = Narrow(order.number),
            .nFunction = static_cast<int>(order.function),
            .nDate = order.placed.date,
            .nTime = order.placed.time,
            .szResult = order.state == OrderState::Rejected ? TRADE_RESULT_REFUSED : TRADE_RESULT_OK,
            .szCode = order.instrument.id.code,
            .cFlag = rule.creditKind ? rule.creditKind : rule.openClose,
            .cDirection = rule.side,
            .nOrderQty = Narrow(order.quantity),
            .nOrderPrice = Narrow(order.price),
            .szOrderGroup = order.group,
            .szErrorText = order.refusal,
            .szContractNo = std::to_string(order.number),
            .cMarket = order.instrument.id.market};
}

}  // namespace tt::practice
