/*
 * Holds the table that ties each business to its side, credit kind, offset flag and leg, and
 * answers questions about what an Account holds. Flags of an incoming order are matched against
 * the table to find its Business, whose rule then tells which position the order touches. The sums
 * over debts and working orders are worked out anew at each call, so they rely on `working` and
 * `orders` agreeing. Of the methods here, only Open itself changes the account.
 */
#include "practice/broker/ledger/Account.h"

#include "frameworkapi/tradechannel/TradeCodes.h"

#include <algorithm>
#include <utility>

namespace tt::practice {
namespace {

/// The kinds of a stock account's row that the trading windows name "认购行权" and "认沽行权".
constexpr char kCallExercise = 'E', kPutExercise = 'F';

// In the order of Business.
constexpr BusinessRule kRules[] = {
    {Business::Buy, SIDE_BUY, 0, 0, Leg::Long, false},
    {Business::Sell, SIDE_SELL, 0, 0, Leg::Long, true},
    {Business::FinancingBuy, SIDE_BUY, CREDIT_FINANCING_BUY, 0, Leg::Long, false},
    {Business::LendingSell, SIDE_SELL, CREDIT_LENDING_SELL, 0, Leg::Short, false},
    {Business::BuyToReturn, SIDE_BUY, CREDIT_BUY_TO_RETURN, 0, Leg::Long, false},
    {Business::SellToRepay, SIDE_SELL, CREDIT_SELL_TO_REPAY, 0, Leg::Long, true},
    {Business::OpenLong, SIDE_BUY, 0, OFFSET_OPEN, Leg::Long, false},
    {Business::OpenShort, SIDE_SELL, 0, OFFSET_OPEN, Leg::Short, false},
    {Business::CloseLong, SIDE_SELL, 0, OFFSET_CLOSE, Leg::Long, true},
    {Business::CloseShort, SIDE_BUY, 0, OFFSET_CLOSE, Leg::Short, true},
    {Business::CoveredOpen, SIDE_SELL, 0, OFFSET_OPEN, Leg::Covered, false},
    {Business::CoveredClose, SIDE_BUY, 0, OFFSET_CLOSE, Leg::Covered, true},
    {Business::Create, SIDE_ETF_CREATE, 0, 0, Leg::Long, false},
    {Business::Redeem, SIDE_ETF_REDEEM, 0, 0, Leg::Long, false},
    {Business::Exercise, SIDE_SELL, 0, OFFSET_EXERCISE, Leg::Long, true},
    {Business::Lock, COVER_LOCK, 0, 0, Leg::Long, false},
    {Business::Unlock, COVER_UNLOCK, 0, 0, Leg::Long, false},
    {Business::Repay, SIDE_DIRECT_REPAY, 0, 0, Leg::Long, false},
    {Business::Return, SIDE_DIRECT_RETURN, 0, 0, Leg::Long, false},
    {Business::CloseLongToday, SIDE_SELL, 0, OFFSET_CLOSE_TODAY, Leg::Long, true},
    {Business::CloseShortToday, SIDE_BUY, 0, OFFSET_CLOSE_TODAY, Leg::Short, true},
    {Business::MarkToMarket, 0, 0, 0, Leg::Long, false},
    {Business::Delivery, 0, 0, OFFSET_CLOSE, Leg::Long, true},
    {Business::Assignment, SIDE_SELL, 0, OFFSET_EXERCISE, Leg::Short, true},
    {Business::Lapse, 0, 0, OFFSET_CLOSE, Leg::Long, true},
    {Business::CallDelivery, kCallExercise, 0, OFFSET_EXERCISE, Leg::Long, false},
    {Business::PutDelivery, kPutExercise, 0, OFFSET_EXERCISE, Leg::Long, false},
};
// RuleOf uses the business as an index, so a row left out or put in too many would shift the last
// one and fail here. Two rows swapped further up would still compile: keep their order by hand.
static_assert(kRules[static_cast<int>(kLastBusiness)].business == kLastBusiness);

}  // namespace

const BusinessRule& RuleOf(Business business)
{
    return kRules[static_cast<int>(business)];
}

std::optional<Business> CreditBusiness(char side, char creditKind)
{
    for (const auto& rule : kRules) {
        // The test for 0 keeps plain businesses out: without it, a buy with no credit kind would
        // match the row of Business::Buy. A kind paired with the wrong side finds no row and gives
        // nothing.
        if (rule.creditKind != 0 && rule.creditKind == creditKind && rule.side == side)
            return rule.business;
    }
    return std::nullopt;
}

std::optional<Business> ContractBusiness(char side, char openClose, bool covered)
{
    // Decided before the search and whatever the side, because the assignment and delivery rows
    // carry the same offset flag.
    if (openClose == OFFSET_EXERCISE)
        return Business::Exercise;
    for (const auto& rule : kRules) {
        // The leg parts rows that are otherwise alike: selling to open matches OpenShort when not
        // covered, and CoveredOpen when covered. Buying to open as covered matches nothing.
        if (rule.openClose != 0 && rule.openClose == openClose && rule.side == side &&
            (rule.leg == Leg::Covered) == covered)
            return rule.business;
    }
    return std::nullopt;
}

const Position* Account::Find(const SecurityId& id, Leg leg, char hedge) const
{
    const auto found = positions.find({id, leg, hedge});
    // The pointer leads into the map, so it outlives the adding of other positions but not the
    // erasing of this one.
    return found == positions.end() ? nullptr : &found->second;
}

Position* Account::Find(const SecurityId& id, Leg leg, char hedge)
{
    // as_const picks the const overload; without it this method would call itself without end. The
    // cast only takes back the const added here, as the account itself is not const.
    return const_cast<Position*>(std::as_const(*this).Find(id, leg, hedge));
}

const Position* Account::PositionOf(const Ticket& order) const
{
    // The leg comes from the business, not from the side: CloseShort is a buy, yet it finds the
    // Short position.
    return Find(order.instrument.id, RuleOf(order.business).leg, order.hedge);
}

Position* Account::PositionOf(const Ticket& order)
{
    return const_cast<Position*>(std::as_const(*this).PositionOf(order));
}

Position& Account::Open(const Instrument& instrument, Leg leg, char hedge)
{
    // try_emplace leaves a position that is already there untouched, quantities and instrument
    // included; the new one starts with zero quantities.
    return positions
        .try_emplace({instrument.id, leg, hedge}, Position{.instrument = instrument, .leg = leg, .hedge = hedge})
        .first->second;
}

std::span<const Deal> Account::DealsBetween(int firstDate, int lastDate) const
{
    // Two binary searches, which need the deals in ascending order of date. With deals of days 2,
    // 3, 3 and 5, the range 3 to 4 gives the middle two. The result is a view into `deals`: adding
    // a deal may invalidate it, so copy it first if deals are booked while going through it.
    const auto first =
        std::ranges::partition_point(deals, [&](const Deal& deal) { return deal.when.date < firstDate; });
    return {first,
            std::partition_point(first, deals.end(), [&](const Deal& deal) { return deal.when.date <= lastDate; })};
}

Quantity Account::Owed(const SecurityId& id) const
{
    Quantity owed = 0;
    for (const Debt& debt : debts) {
        // Financing debts add 0 here, since OwedQuantity counts only borrowed securities.
        if (debt.order.instrument.id == id)
            owed += debt.OwedQuantity();
    }
    return owed;
}

Quantity Account::Pending(Business business, const SecurityId& id, char hedge) const
{
    Quantity pending = 0;
    for (const auto orderNumber : working) {
        // `at` throws for a working number that has no order, so an order must not be erased
        // before its number leaves `working`.
        if (const Order& order = orders.at(orderNumber);
            order.business == business && order.instrument.id == id && order.hedge == hedge)
            pending += order.Left();
    }
    return pending;
}

Quantity Account::ClosableToday(const Position& position) const
{
    const SecurityId& id = position.instrument.id;
    const bool isLong = position.leg == Leg::Long;
    const Quantity yesterdays = position.quantity - position.openedToday;
    const char hedge = position.hedge;
    // Plain closes use up yesterday's holding first, and only their excess eats into today's. With
    // 10 held, 4 of them opened today, and 8 pending in plain closes, the excess is 8 - 6 = 2.
    const Quantity plainBeyondYesterday =
        std::max<Quantity>(0, Pending(isLong ? Business::CloseLong : Business::CloseShort, id, hedge) - yesterdays);
    const Quantity closable = position.openedToday -
                              Pending(isLong ? Business::CloseLongToday : Business::CloseShortToday, id, hedge) -
                              plainBeyondYesterday;
    // Continuing with 1 pending in closes of today's: 4 - 1 - 2 = 1 is left, and Free() is also 10
    // - 9 = 1. The clamp needs Free() to be no less than 0.
    return std::clamp<Quantity>(closable, 0, position.Free());
}

Quantity Account::ClosableYesterday(const Position& position) const
{
    const bool isLong = position.leg == Leg::Long;
    const Quantity yesterdays = position.quantity - position.openedToday;
    // Working closes of today's are not subtracted, as they take nothing from yesterday's part.
    // With 6 from yesterday, 5 pending leave 1, and 8 pending give -2, which the clamp raises to
    // 0.
    const Quantity closable = yesterdays - Pending(isLong ? Business::CloseLong : Business::CloseShort,
                                                   position.instrument.id, position.hedge);
    return std::clamp<Quantity>(closable, 0, position.Free());
}

}  // namespace tt::practice
