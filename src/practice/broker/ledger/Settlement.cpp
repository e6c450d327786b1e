/*
 * Books a deal into an account: its cash, fees, positions and debts. Settle adds up the fee and
 * then takes one of two paths, securities or contracts, both of which change positions through
 * AddTo and TakeFrom. Securities deals may also open debts or pay them down, in money or in
 * shares. Contract deals keep today's opens of a future apart from the older ones, because the two
 * leave at different costs. Several steps read the position or the cash as an earlier step left
 * it, so their order matters.
 */
#include "practice/broker/ledger/Settlement.h"

#include "frameworkapi/tradechannel/TradeCodes.h"
#include "practice/broker/ledger/Terms.h"

#include <algorithm>

namespace tt::practice {
namespace {

// A debt stays while money, shares or interest is still owed. Callers run this after their loops
// over the debts, since erasing inside one would invalidate its iterators.
void DropSettledDebts(Account& account)
{
    std::erase_if(account.debts, [](const Debt& debt) {
        return debt.OwedAmount() == 0 && debt.OwedQuantity() == 0 && debt.OwedInterest() == 0;
    });
}

// Keeps one debt per order: the first deal creates it and later deals of the same order add to it.
void Borrow(Account& account, const Deal& deal, Money amount)
{
    auto debt = std::ranges::find(account.debts, deal.order.number, [](const Debt& each) { return each.order.number; });
    if (debt == account.debts.end())
        debt = account.debts.insert(debt, Debt{.order = deal.order});
    debt->quantity += deal.quantity;
    // For a financed buy this includes the fee, while the dealt sum below does not: a deal of
    // 10000 with a fee of 5 adds 10005 here and 10000 there.
    debt->amount += amount;
    debt->dealt += deal.amount;
    debt->last = deal.price;
}

// The quantity may be less than was dealt, when part of a purchase went to a lender. Of 300 bought
// for 3006 with the fee, 50 kept shares carry a cost of 501.
void ReceiveShares(Account& account, const Deal& deal, Quantity quantity)
{
    if (quantity == 0)
        return;
    const Instrument& instrument = deal.order.instrument;
    const Money cost = Portion(deal.amount + deal.fee, quantity, deal.quantity);
    Position& position = AddTo(account, instrument, Leg::Long, quantity, cost, deal.price);
    if (instrument.kind != InstrumentKind::Bond)  // bonds can be sold on the day they are bought
        position.boughtToday += quantity;
}

void SettleSecurities(Account& account, const Deal& deal)
{
    const Business business = deal.order.business;
    const SecurityId& id = deal.order.instrument.id;
    const Money cost = deal.amount + deal.fee;
    const Money proceeds = deal.amount - deal.fee;

    if (business == Business::FinancingBuy) {
        // The cash stays as it is: the whole cost, fee included, becomes debt.
        Borrow(account, deal, cost);
        ReceiveShares(account, deal, deal.quantity);
    } else if (business == Business::LendingSell) {
        account.cash += proceeds;
        // No position is reduced, since the shares sold are borrowed ones.
        Borrow(account, deal, deal.amount);
    } else if (RuleOf(business).side == SIDE_BUY) {
        // The purchase is paid before any shares are returned, because closing a debt takes its
        // interest from the cash that is left.
        account.cash -= cost;
        const bool returning = business == Business::BuyToReturn;
        ReceiveShares(account, deal, returning ? ReturnSecurities(account, id, deal.quantity) : deal.quantity);
    } else {
        account.cash += proceeds;
        TakeFrom(account, {id, Leg::Long}, deal.quantity);
        // The proceeds are already in the cash, from which the repayment is taken. A fee above the
        // amount would make them negative, and a negative payment would raise the debts, hence the
        // floor at zero.
        if (business == Business::SellToRepay)
            RepayDebts(account, std::max<Money>(proceeds, 0));
    }
}

void SettleContracts(Account& account, const Deal& deal)
{
    const Instrument& contract = deal.order.instrument;
    const BusinessRule& rule = RuleOf(deal.order.business);
    const PositionKey key{contract.id, rule.leg, deal.order.hedge};
    Money profit = 0;
    if (rule.reduces) {
        // Must be asked before TakeFrom, which changes the position and erases it once it is
        // empty.
        const Quantity fromToday = ClosedFromToday(account.positions.at(key), deal.order.business, deal.quantity);
        const Money gain = deal.amount - TakeFrom(account, key, deal.quantity, fromToday);
        // A short leg earns when it closes for less than it opened at: opened at 5000 and bought
        // back at 4800, the gain is -200 and the profit 200.
        profit = rule.leg == Leg::Long ? gain : -gain;
    } else {
        const auto held = account.positions.find(key);
        // Read before AddTo raises the cost and quantity, which would shift the average that
        // TodaysCost may fall back on.
        const Money todays = held == account.positions.end() ? 0 : TodaysCost(held->second);
        Position& position =
            AddTo(account, contract, rule.leg, deal.quantity, deal.amount, deal.price, deal.order.hedge);
        position.margin += MarginOf(deal.order, deal.quantity, deal.price);
        // A new position is margined by today's rules; one held from before keeps its day until the next settles it.
        if (position.quantity == deal.quantity)
            position.settledOn = account.tradingDate;
        if (contract.kind == InstrumentKind::Future) {
            position.openedToday += deal.quantity;
            // Set rather than added to, so that a figure worked out from the average is stored
            // from now on.
            position.todayCost = todays + deal.amount;
        }
    }
    // An option's premium changes hands; of a future, only the difference does.
    const Money premium = rule.side == SIDE_BUY ? -deal.amount : deal.amount;
    // An option bought for 300 and sold for 500 moves the cash by both premiums. Its profit of 200
    // goes only into the close profit, or the cash would count it twice.
    account.cash += (contract.kind == InstrumentKind::Option ? premium : profit) - deal.fee;
    account.closeProfit += profit;
}

}  // namespace

void Settle(Account& account, const Deal& deal)
{
    account.fees += deal.fee;
    if (IsContract(deal.order.instrument))
        SettleContracts(account, deal);
    else
        SettleSecurities(account, deal);
}

// Leaves the margin and the counts of today's shares or contracts to the caller, who sets them
// through the returned reference.
Position& AddTo(Account& account, const Instrument& instrument, Leg leg, Quantity quantity, Money cost, Money price,
                char hedge)
{
    Position& position = account.Open(instrument, leg, hedge);
    position.openCost = position.OpenCost() + cost;
    position.quantity += quantity;
    position.cost += cost;
    position.last = price;
    return position;
}

Money TodaysCost(const Position& future)
{
    // Rows of files that did not keep it apart hold today's opens at the average of the whole.
    if (future.todayCost == 0 && future.openedToday > 0)
        return Portion(future.cost, future.openedToday, future.quantity);
    return future.todayCost;
}

// Takes out a quantity, the given part of it from today's opens, and returns its cost. Say 10 are
// held for 50800, 4 of them opened today for 20800. Closing 3 with 1 from today takes 5200 and 2
// of the older 6 at 10000, so 15200 in all. The position must exist, or the lookup throws.
Money TakeFrom(Account& account, const PositionKey& key, Quantity quantity, Quantity fromToday)
{
    Position& position = account.positions.at(key);
    fromToday = std::clamp<Quantity>(fromToday, 0, std::min(quantity, position.openedToday));
    const Quantity held = position.quantity - position.openedToday, fromYesterday = quantity - fromToday;
    const Money todays = TodaysCost(position);
    const auto share = [](Money amount, Quantity part, Quantity whole) {
        // A part that holds nothing cannot be divided by, so whatever cost is still booked on it
        // goes along whole.
        return whole > 0 ? Portion(amount, part, whole) : amount;
    };
    const Money takenToday = share(todays, fromToday, position.openedToday);
    const Money cost = takenToday + share(position.cost - todays, fromYesterday, held);
    const Money opened = position.OpenCost();
    // Today's opens leave at the same cost here as above; only the older ones have an opening cost
    // of their own.
    position.openCost = opened - takenToday - share(opened - todays, fromYesterday, held);
    // Each lot's margin follows its cost: 12 % of what it was opened at today, or of yesterday's settlement.
    position.margin -= position.openedToday > 0 && position.cost > 0
                           ? Portion(position.margin, cost, position.cost)
                           : Portion(position.margin, quantity, position.quantity);
    // The figures are lowered only now, because the shares of cost and margin above are measured
    // against the position before the close.
    position.cost -= cost;
    position.todayCost = todays - takenToday;
    position.openedToday -= fromToday;
    position.quantity -= quantity;
    // Erasing ends the life of the reference, so nothing may use the position after this.
    if (position.quantity == 0)
        account.positions.erase(key);
    return cost;
}

// A close marked for today takes today's opens only; any other uses up the older ones first. With
// 10 held, 4 of them from today, a plain close of 8 takes 6 older ones and 2 of today's.
Quantity ClosedFromToday(const Position& position, Business business, Quantity quantity)
{
    if (position.instrument.kind != InstrumentKind::Future)
        return 0;
    const bool today = RuleOf(business).openClose == OFFSET_CLOSE_TODAY;
    const Quantity yesterdays = position.quantity - position.openedToday;
    const Quantity fromToday = today ? quantity : std::max<Quantity>(0, quantity - yesterdays);
    return std::min(fromToday, position.openedToday);
}

// Pays the interest of all debts before the amount of any, each in list order. With interest of 30
// and 20 and amounts of 1000 and 500, a payment of 1100 clears the interest and the first amount
// and leaves 450 of the second. Anything beyond the debts stays in the cash.
void RepayDebts(Account& account, Money amount)
{
    const auto pay = [&](Money owed) {
        const Money paid = std::min(owed, amount);
        amount -= paid;
        account.cash -= paid;
        return paid;
    };
    for (Debt& debt : account.debts)
        debt.interestPaid += pay(debt.OwedInterest());
    for (Debt& debt : account.debts)
        debt.repaid += pay(debt.OwedAmount());
    DropSettledDebts(account);
}

// Gives shares back to the debts in list order and returns what none of them needed: 300 against
// 250 owed leaves 50 for the buyer to keep.
Quantity ReturnSecurities(Account& account, const SecurityId& id, Quantity quantity)
{
    for (Debt& debt : account.debts) {
        if (debt.order.instrument.id != id || debt.OwedQuantity() == 0)
            continue;
        const Quantity returned = std::min(debt.OwedQuantity(), quantity);
        debt.returned += returned;
        quantity -= returned;
        // A contract whose shares are all back is closed: its interest is taken from the cash, as far as it goes.
        if (debt.OwedQuantity() == 0) {
            // Frozen cash is not touched. With interest of 80, cash of 1000 and 950 of it frozen,
            // 50 is paid, and the debt stays listed for the other 30.
            const Money paid = std::max<Money>(0, std::min(debt.OwedInterest(), account.cash - account.frozenCash));
            debt.interestPaid += paid;
            account.cash -= paid;
        }
    }
    DropSettledDebts(account);
    return quantity;
}

}  // namespace tt::practice
