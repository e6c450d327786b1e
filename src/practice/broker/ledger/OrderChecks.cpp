// What the ledger refuses, and the most that it would take.

#include "base/Format.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "practice/broker/ledger/Ledger.h"
#include "practice/broker/ledger/Terms.h"

#include <algorithm>
#include <ranges>

namespace tt::practice {
namespace {

// The cap goes by the kind of instrument alone. Check refuses an order above it and MaxQuantity
// searches no further than it.
Quantity LargestOrder(const Instrument& instrument)
{
    return IsContract(instrument) ? kLargestContractOrder : kLargestShareOrder;
}

bool ClosesToday(Business business)
{
    return business == Business::CloseLongToday || business == Business::CloseShortToday;
}

// Judges the pairing of account, instrument and business only, without looking at money or
// holdings. Check and MaxQuantity both ask it before anything else, so an order of the wrong kind
// is never measured against limits that do not fit it.
bool MayTrade(const Account& account, const Ticket& ticket)
{
    const Instrument& instrument = ticket.instrument;
    if (RuleOf(ticket.business).leg == Leg::Covered && !instrument.call)
        return false;
    // Only the futures exchanges keep today's opens apart.
    if (ClosesToday(ticket.business) && instrument.kind != InstrumentKind::Future)
        return false;
    if (account.type == ACCT_TYPE_FUTURES)
        return instrument.kind == InstrumentKind::Future;
    if (account.type == ACCT_TYPE_OPTION)
        return instrument.kind == InstrumentKind::Option;
    // What remains is a securities account: it takes no contracts, and it may not borrow to trade
    // a bond.
    return !IsContract(instrument) && !(Borrows(ticket.business) && instrument.kind == InstrumentKind::Bond);
}

Status CheckPrice(const Ticket& ticket, const Book& book)
{
    if (book.halted)
        return Failure{"该证券停牌，不能委托"};
    if (book.closed)
        return Failure{"该合约已收市，不能委托"};
    if (ticket.price <= 0)
        return Failure{"委托价格必须大于0"};
    // A tick of 0.01 yuan lets 10.02 through and refuses 10.025.
    if (ticket.price % ticket.instrument.tick != 0)
        return Failure{Format("委托价格不是最小变动价位%g的整数倍", ToYuan(ticket.instrument.tick))};
    // An upper limit of zero means that the book has no price limits, and then the lower one is
    // not looked at either.
    if (book.upperLimit > 0 && (ticket.price > book.upperLimit || ticket.price < book.lowerLimit))
        return Failure{Format("委托价格超出涨跌停范围(%.7g-%.7g)", ToYuan(book.lowerLimit), ToYuan(book.upperLimit))};
    return {};
}

/// The exchanges' rule for short sales: priced no lower than the latest trade, or before the day's first trade
/// the previous close.
Status CheckShortSale(const Ticket& ticket, const Book& book)
{
    if (ticket.business != Business::LendingSell)
        return {};
    if (ticket.price < book.last)
        return Failure{
            Format("融券卖出价格不能低于%s%.7g元", book.traded > 0 ? "最新成交价" : "前收盘价", ToYuan(book.last))};
    return {};
}

}  // namespace

// The first rule that fails gives the reason, so the order of the checks decides what the user
// reads. Money comes last, since the hold is worked out from a price and a quantity that have
// already passed.
Status Ledger::Check(const Account& account, const Order& order, const Book& book)
{
    const Quantity lot = order.instrument.lot;
    if (!MayTrade(account, order))
        return Failure{"该账户不能对此品种做这种委托"};
    if (order.quantity <= 0 || order.quantity > LargestOrder(order.instrument))
        return Failure{Format("委托数量须在1到%d之间", LargestOrder(order.instrument))};
    if (Status price = CheckPrice(order, book); !price)
        return price;
    if (Status shortSale = CheckShortSale(order, book); !shortSale)
        return shortSale;

    // An empty limit means that holdings and debts do not bound this business; only the largest
    // order and the money do.
    const auto limit = QuantityLimit(account, order);
    if (limit && order.quantity > *limit)
        return Failure{Format("可用数量不足，最多可委托%d", *limit)};
    // Odd shares can only be sold, and only all at once.
    const bool sellsOddShares = RuleOf(order.business).reduces && limit && order.quantity % lot == *limit % lot;
    // With a lot of 100 and 250 shares sellable, 50, 150 and 250 pass, as each takes the odd 50
    // along, but 130 is refused because its remainder is 30.
    if (order.quantity % lot != 0 && !sellsOddShares)
        return Failure{Format("委托数量须为%d的整数倍", lot)};

    const Money needed = HoldFor(account, order, order.quantity);
    // An order that needs no hold passes even if the account's power is below zero.
    if (needed > 0 && needed > PowerOf(account, order.business))
        return Failure{
            Format("%s不足，需要%.2f元", Borrows(order.business) ? "可用保证金或额度" : "可用资金", ToYuan(needed))};
    return {};
}

// Zero means that nothing can be ordered, while an empty result means that no holding or debt sets
// a bound. The closing cases run from the special to the general, and the first of them rules out
// a missing position, so the later ones may dereference it.
std::optional<Quantity> Ledger::QuantityLimit(const Account& account, const Ticket& ticket)
{
    const Instrument& instrument = ticket.instrument;
    const BusinessRule& rule = RuleOf(ticket.business);
    const Position* position = account.PositionOf(ticket);
    if (rule.reduces && !position)
        return 0;
    if (rule.reduces && ClosesToday(ticket.business))
        return account.ClosableToday(*position);
    // Where today's opens are kept apart, a plain close is one of yesterday's, as the exchange takes it.
    if (rule.reduces && instrument.closesTodayApart)
        return account.ClosableYesterday(*position);
    if (rule.reduces)
        return position->Sellable();

    switch (ticket.business) {
    case Business::BuyToReturn: {
        // Purchases come in lots, so the last one may be for more than is owed.
        const Quantity owed = account.Owed(instrument.id) - account.Pending(ticket.business, instrument.id);
        // Rounds up to whole lots: 250 owed with a lot of 100 gives 300. If the pending purchases
        // already exceed the debt, the result is held at zero.
        return std::max<Quantity>(0, (owed + instrument.lot - 1) / instrument.lot * instrument.lot);
    }
    case Business::Return: return std::min(position ? position->Free() : 0, account.Owed(instrument.id));
    case Business::CoveredOpen:
        // The division drops what does not cover a whole contract: 25000 unused shares at 10000 a
        // contract allow two.
        return UnusedCover(account, {instrument.id.market, instrument.underlying}) / instrument.multiplier;
    default: return std::nullopt;
    }
}

// Takes the ticket by value because it fills it in: the instrument comes from the book, and a
// missing price becomes the latest one.
Quantity Ledger::MaxQuantity(const Account& account, Ticket ticket)
{
    const auto book = m_books.Find(ticket.instrument.id);
    if (!book || book->halted || book->closed)
        return 0;
    ticket.instrument = book->instrument;
    if (ticket.price <= 0)
        ticket.price = book->last;
    if (!MayTrade(account, ticket))
        return 0;

    const Order order{ticket};
    const auto limit = QuantityLimit(account, order);
    // Where no hold is needed, money cannot bound the quantity, so the limit from holdings or
    // debts is the whole answer.
    if (!MeetsBook(order.business) || HoldFor(account, order, order.instrument.lot) == 0)
        return limit.value_or(0);

    // The least commission makes the cost no simple multiple of the quantity.
    const Quantity lot = order.instrument.lot;
    const Quantity most = std::min(limit.value_or(kLargestShareOrder), LargestOrder(order.instrument));
    const Money power = PowerOf(account, order.business);
    const auto lots = std::views::iota(1, static_cast<int>(most / lot) + 1);
    // The binary search relies on the hold never shrinking as lots are added. It stops at the
    // first count that costs more than the power, or at the end if all are affordable.
    const auto tooMany =
        std::ranges::partition_point(lots, [&](int n) { return HoldFor(account, order, n * lot) <= power; });
    // The counts start at 1, so the index of the first unaffordable one equals the number of
    // affordable lots: if 7 lots fit and 8 do not, the index is 7.
    return (tooMany - lots.begin()) * lot;
}

// Counts in shares, not contracts. With 30000 locked, one covered contract held and one still
// working at 10000 each, 10000 are left.
Quantity Ledger::UnusedCover(const Account& options, const SecurityId& underlying)
{
    const Position* shares = StockAccountOf(options).Find(underlying);
    Quantity unused = shares ? shares->locked : 0;
    const auto use = [&](const Instrument& option, Quantity contracts) {
        if (option.id.market == underlying.market && option.underlying == underlying.code)
            unused -= contracts * option.multiplier;
    };
    for (const auto& [key, position] : options.positions) {
        if (position.leg == Leg::Covered)
            use(position.instrument, position.quantity);
    }
    // Working opens claim their shares before they deal, or two orders could count on the same
    // ones. Only the part still open is taken, as the dealt part is among the positions above.
    for (const auto number : options.working) {
        if (const Order& order = options.orders.at(number); order.business == Business::CoveredOpen)
            use(order.instrument, order.Left());
    }
    return unused;
}

}  // namespace tt::practice
