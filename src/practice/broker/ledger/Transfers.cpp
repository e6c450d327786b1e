// The orders that never meet a book: ETF creation and redemption, exercise, locks and direct repayments.

#include "base/Format.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "practice/broker/ledger/Ledger.h"
#include "practice/broker/ledger/Settlement.h"
#include "practice/broker/ledger/Terms.h"

#include <algorithm>

namespace tt::practice {
namespace {

// No position counts as zero free shares, so callers can compare quantities without asking first
// whether anything is held.
Quantity FreeShares(const Account& account, const SecurityId& id)
{
    const Position* position = account.Find(id);
    return position ? position->Free() : 0;
}

/// Today's purchases go first, which leaves the sellable shares sellable.
Money HandOver(Account& account, const SecurityId& id, Quantity quantity)
{
    // The position must exist, since it is dereferenced unchecked; callers first compare a
    // quantity above 0 with what is free or allowed. The count of today's purchases is lowered
    // before TakeFrom, which removes a position that it empties. With 300 bought today, handing
    // over 500 leaves that count at 0 and takes the other 200 from older shares.
    Position& position = *account.Find(id);
    position.boughtToday = std::max<Quantity>(0, position.boughtToday - quantity);
    return TakeFrom(account, {id, Leg::Long}, quantity);
}

/// The movement of one security in a creation or redemption.
Deal Movement(const Order& order, const Book& book, Quantity quantity)
{
    // The deal carries a copy of the order with its instrument replaced, so a component's movement
    // is booked under the component and not under the fund.
    Deal deal{.order = order, .quantity = quantity, .price = book.last};
    deal.order.instrument = book.instrument;
    deal.amount = ValueOf(book.instrument, quantity, book.last);
    return deal;
}

/// A creation or redemption with the broker's fee on the value of the fund's shares.
Deal Charged(Deal exchange)
{
    exchange.fee = CreationFeeOf(exchange.amount);
    return exchange;
}

}  // namespace

Status Ledger::Transfer(Account& account, Order& order)
{
    // A repayment brings its amount in the price and is checked by Repay itself, so it branches
    // off before the quantity test.
    if (order.business == Business::Repay)
        return Repay(account, order);
    if (order.quantity <= 0)
        return Failure{"委托数量必须大于0"};
    switch (order.business) {
    case Business::Exercise: return Exercise(account, order);
    case Business::Lock:
    case Business::Unlock: return LockCover(account, order);
    case Business::Return: return Return(account, order);
    default: return Exchange(account, order);
    }
}

Status Ledger::Exchange(Account& account, Order& order)
{
    const auto basket = m_books.Basket(order.instrument.id);
    const auto fund = basket ? m_books.Find(basket->fund) : std::nullopt;
    // A unit of 0 would make the remainder below divide by zero.
    if (!fund || basket->unit <= 0)
        return Failure{"没有该ETF的申购赎回清单"};
    if (order.quantity % basket->unit != 0)
        return Failure{Format("委托数量须为%d的整数倍", basket->unit)};
    // From here on the order names the fund, whichever code found the basket.
    order.instrument = fund->instrument;
    Status done =
        order.business == Business::Create ? Create(account, order, *basket) : Redeem(account, order, *basket);
    // Create and Redeem both record the fund's own deal after those of the components, so the last
    // deal holds the fund's value. Another order of recording would put a component's value here.
    if (done)
        order.amount = account.deals.back().amount;
    return done;
}

// Everything is priced and checked before the first Record, so a refusal leaves the account as it
// was.
Status Ledger::Create(Account& account, const Order& order, const EtfBasket& basket)
{
    const Quantity units = order.quantity / basket.unit;
    Money cash = Portion(basket.cash, units, 1);
    std::vector<Deal> deliveries;
    for (const auto& component : basket.components) {
        const auto book = m_books.Find(component.id);
        const Quantity due = component.quantity * units;
        // What is missing may be paid in cash at the last price where the component allows it.
        // With 300 per unit, 2 units and 450 free, 450 are delivered and 150 are paid for.
        const Quantity held = std::min(due, FreeShares(account, component.id));
        if (!book || (held < due && !component.cashAllowed))
            return Failure{Format("成份股%s数量不足", component.id.code)};
        cash += ValueOf(book->instrument, due - held, book->last);
        if (held > 0)
            deliveries.push_back(Movement(order, *book, held));
    }
    const Deal created =
        Charged(Movement(order, m_books.Find(basket.fund).value_or(Book{order.instrument}), order.quantity));
    if (cash + created.fee > FundsOf(account).available)
        return Failure{Format("可用资金不足，需要%.2f元", ToYuan(cash + created.fee))};

    // The new shares cost the cash, the fee and what the delivered shares had cost, not their
    // present value. With 1,000 yuan of cash, a fee of 50 and shares bought for 9,000, the
    // position starts at 10,050 and keeps the gain or loss of the components.
    Money cost = cash + created.fee;
    // The deliveries must be recorded first, because each adds to the cost that the fund's
    // position is then opened with.
    for (const Deal& delivery : deliveries)
        Record(account, delivery,
               [&](const Deal& deal) { cost += HandOver(account, deal.order.instrument.id, deal.quantity); });
    Record(account, created, [&](const Deal& deal) {
        // Only the cash part and the fee are paid; the rest of the cost was paid when the
        // components were bought.
        account.cash -= cash + deal.fee;
        account.fees += deal.fee;
        AddTo(account, order.instrument, Leg::Long, deal.quantity, cost, deal.price);
    });
    return {};
}

Status Ledger::Redeem(Account& account, const Order& order, const EtfBasket& basket)
{
    const Quantity units = order.quantity / basket.unit;
    const Money cash = Portion(basket.cash, units, 1);
    if (order.quantity > FreeShares(account, basket.fund))
        return Failure{"可赎回份额不足"};
    const Deal redeemed =
        Charged(Movement(order, m_books.Find(basket.fund).value_or(Book{order.instrument}), order.quantity));
    // The cash part pays towards the fee, so only the excess must be available: a fee of 60 yuan
    // against 20 of cash needs 40.
    if (redeemed.fee - cash > FundsOf(account).available)
        return Failure{Format("可用资金不足，需要%.2f元", ToYuan(redeemed.fee - cash))};
    // Collected before anything is booked, so that a component without a book refuses the whole
    // redemption.
    std::vector<Deal> receipts;
    for (const auto& component : basket.components) {
        const auto book = m_books.Find(component.id);
        if (!book)
            return Failure{Format("成份股%s没有行情", component.id.code)};
        receipts.push_back(Movement(order, *book, component.quantity * units));
    }

    for (const Deal& receipt : receipts) {
        Record(account, receipt, [&](const Deal& deal) {
            // Components come in at their value at the last price, so they start without profit;
            // the cost of the fund's shares is not carried over as Create does.
            AddTo(account, deal.order.instrument, Leg::Long, deal.quantity, deal.amount, deal.price);
        });
    }
    Record(account, redeemed, [&](const Deal& deal) {
        account.cash += cash - deal.fee;
        account.fees += deal.fee;
        HandOver(account, basket.fund, deal.quantity);
    });
    return {};
}

Status Ledger::Exercise(Account& account, Order& order)
{
    const Instrument& option = order.instrument;
    // A number compares as greater than an empty optional, so an order without a limit is refused
    // too.
    if (option.kind != InstrumentKind::Option || order.quantity > QuantityLimit(account, order))
        return Failure{"可行权数量不足"};
    if (m_now.date < option.firstExercise)
        return Failure{Format("未到行权日(%d)", option.firstExercise)};
    // Both end days are allowed, and an expiry of 0 means no last day is checked.
    if (option.expiry > 0 && m_now.date > option.expiry)
        return Failure{Format("已过行权期(%d)", option.expiry)};
    const auto underlying = m_books.Find({option.id.market, option.underlying});
    if (!underlying)
        return Failure{"标的证券没有行情"};
    const Money gain = option.call ? underlying->last - option.strike : option.strike - underlying->last;
    if (gain <= 0)
        return Failure{"虚值合约不能行权"};

    // Settled by delivery the next day: a call's strike is set aside now, a put's shares are frozen now.
    const Quantity units = order.quantity * option.multiplier;
    // ValueOf applies the multiplier: 2 contracts of 10,000 units at a strike of 2.5 yuan come to
    // 50,000 yuan.
    order.amount = ValueOf(option, order.quantity, option.strike);
    order.fee = FeeOf(order, order.quantity, order.amount);
    if (option.call && order.amount + order.fee > FundsOf(account).available)
        return Failure{Format("可用资金不足，行权需要%.2f元", ToYuan(order.amount + order.fee))};
    Account& stocks = StockAccountOf(account);
    const SecurityId delivered{option.id.market, option.underlying};
    if (!option.call && FreeShares(stocks, delivered) < units)
        return Failure{Format("标的证券%s可用数量不足，行权需要%d", option.underlying, units)};

    Record(
        account,
        {.order = order, .quantity = order.quantity, .price = option.strike, .amount = order.amount, .fee = order.fee},
        [&](const Deal& deal) {
            account.cash -= deal.fee;
            account.fees += deal.fee;
            TakeFrom(account, {option.id, Leg::Long}, deal.quantity);
            if (option.call) {
                // The strike stays in the cash, but FundsOf subtracts it from what is available.
                account.deliveryHeld += deal.amount;
            } else {
                stocks.Find(delivered)->frozen += units;
                stocks.changed = true;
            }
        });
    return {};
}

Status Ledger::LockCover(const Account& options, const Order& order)
{
    Account& stocks = StockAccountOf(options);
    const SecurityId& id = order.instrument.id;
    const bool locks = order.business == Business::Lock;
    // A security that is not held passes this test and fails the next one, where its free shares
    // are 0.
    if (const Position* held = stocks.Find(id); locks && held && !MayBackCalls(held->instrument))
        return Failure{"该证券不是期权标的，不能锁定"};
    if (order.quantity > (locks ? FreeShares(stocks, id) : UnusedCover(options, id)))
        return Failure{locks ? "可锁定数量不足" : "可解锁数量不足"};
    // No deal is recorded for a lock, so the stock account is marked as changed by hand.
    stocks.Find(id)->locked += locks ? order.quantity : -order.quantity;
    stocks.changed = true;
    return {};
}

Status Ledger::Repay(Account& account, Order& order)
{
    // The amount is moved out of the price before the deal copies the order, so the recorded order
    // shows no price.
    const Money amount = std::exchange(order.price, 0);
    const Funds funds = FundsOf(account);
    if (amount <= 0)
        return Failure{"还款金额必须大于0"};
    // Borrowed securities are not part of this limit, only the interest on them; the securities
    // themselves go back through Return.
    if (amount > funds.CashDue())
        return Failure{Format("还款金额超过需还款额%.2f元", ToYuan(funds.CashDue()))};
    if (amount > funds.available)
        return Failure{"可用资金不足"};
    order.amount = amount;
    Record(account, {.order = order, .amount = amount}, [&](const Deal&) { RepayDebts(account, amount); });
    return {};
}

Status Ledger::Return(Account& account, const Order& order)
{
    // Here a missing limit counts as 0, which refuses any quantity.
    if (const Quantity limit = QuantityLimit(account, order).value_or(0); order.quantity > limit)
        return Failure{Format("可还数量不足，最多可还%d", limit)};
    Record(account, {.order = order, .quantity = order.quantity}, [&](const Deal&) {
        // The shares leave the position and the debt shrinks by the same quantity, so both steps
        // belong in one deal.
        HandOver(account, order.instrument.id, order.quantity);
        ReturnSecurities(account, order.instrument.id, order.quantity);
    });
    return {};
}

}  // namespace tt::practice
