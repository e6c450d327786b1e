// What the day's end settles, as the exchanges do: futures are marked to the day's settlement price and settled in
// cash on their delivery day; options exercised during the day are delivered, their writers assigned, and what was
// not exercised by its expiry lapses.

#include "frameworkapi/tradechannel/TradeCodes.h"
#include "practice/broker/ledger/Ledger.h"
#include "practice/broker/ledger/Settlement.h"
#include "practice/broker/ledger/Terms.h"
#include "practice/market/TradingTime.h"

#include <algorithm>
#include <numeric>

namespace tt::practice {
namespace {

/// A future's price for the day's mark: its settlement, or its last price where none was seen.
Money SettlementOf(const Position& future)
{
    return future.settlement > 0 ? future.settlement : future.last;
}

bool Expired(const Instrument& contract, int today)
{
    return contract.expiry > 0 && contract.expiry < today;
}

bool InTheMoney(const Instrument& option, Money underlying)
{
    return underlying > 0 && (option.call ? underlying > option.strike : underlying < option.strike);
}

/// A total shared out in proportion to the holdings, none beyond its holding: the units left over by rounding down
/// go to the largest fractions, the earlier holding first on a tie.
std::vector<Quantity> ShareOut(Quantity total, std::span<const Quantity> holdings)
{
    const Quantity whole = std::reduce(holdings.begin(), holdings.end(), Quantity{0});
    std::vector<Quantity> shares(holdings.size());
    if (whole <= 0)
        return shares;
    total = std::min(total, whole);
    std::vector<std::pair<Quantity, std::size_t>> fractions;
    Quantity given = 0;
    for (std::size_t i = 0; i < holdings.size(); ++i) {
        shares[i] = total * holdings[i] / whole;
        given += shares[i];
        fractions.emplace_back(total * holdings[i] % whole, i);
    }
    std::ranges::stable_sort(fractions, std::greater{}, &std::pair<Quantity, std::size_t>::first);
    for (std::size_t n = 0; given < total; ++n, ++given)
        ++shares[fractions[n].second];
    return shares;
}

/// What the ledger books of its own accord, at a moment.
Deal Booked(DateTime when, Business business, const Instrument& instrument, Leg leg, Quantity quantity, Money price,
            Money amount, char hedge = HEDGE_SPECULATION)
{
    return {.when = when,
            .order = {.placed = when, .business = business, .instrument = instrument, .hedge = hedge},
            .quantity = quantity,
            .price = price,
            .amount = amount,
            .leg = leg};
}

}  // namespace

Money Ledger::UnderlyingPrice(const Position& option)
{
    if (option.underlyingLast > 0)
        return option.underlyingLast;
    const auto book = m_books.Find({option.instrument.id.market, option.instrument.underlying});
    return book ? book->last : 0;
}

Instrument Ledger::UnderlyingOf(const Instrument& option)
{
    const SecurityId id{option.id.market, option.underlying};
    const auto book = m_books.Find(id);
    return book ? book->instrument : Instrument{.id = id, .name = option.underlying, .kind = InstrumentKind::Fund};
}

void Ledger::SettleExercises()
{
    std::vector<Account*> ending;
    for (Account& account : m_accounts) {
        if (account.type == ACCT_TYPE_OPTION && account.tradingDate > 0 && account.tradingDate < m_now.date)
            ending.push_back(&account);
    }
    std::map<SecurityId, Quantity> exercised;
    for (Account* account : ending) {
        const auto today = account->DealsToday();  // what follows adds deals
        for (const Deal& deal : std::vector<Deal>(today.begin(), today.end())) {
            if (deal.order.business == Business::Exercise && deal.quantity > 0) {
                exercised[deal.order.instrument.id] += deal.quantity;
                DeliverToHolder(*account, deal);
            }
        }
    }

    // The writers of each contract, in the order of the accounts.
    struct Written {
        Account* account;
        PositionKey key;
    };
    std::map<SecurityId, std::vector<Written>> writers;
    for (Account* account : ending) {
        for (const auto& [key, position] : account->positions) {
            if (position.instrument.kind == InstrumentKind::Option && position.leg != Leg::Long)
                writers[key.id].push_back({account, key});
        }
    }
    for (const auto& [id, written] : writers) {
        std::vector<Quantity> holdings;
        for (const auto& [account, key] : written)
            holdings.push_back(account->positions.at(key).quantity);
        const Position& sample = written.front().account->positions.at(written.front().key);
        // On its last day the market's holders exercise whatever ends in the money; before it, the exercises of
        // our own holders are shared out among our writers.
        const bool allTaken =
            Expired(sample.instrument, m_now.date) && InTheMoney(sample.instrument, UnderlyingPrice(sample));
        const std::vector<Quantity> assigned =
            ShareOut(allTaken ? std::reduce(holdings.begin(), holdings.end(), Quantity{0}) : exercised[id], holdings);
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (assigned[i] > 0)
                Assign(*written[i].account, written[i].key, assigned[i]);
        }
    }
}

void Ledger::DeliverToHolder(Account& options, const Deal& exercise)
{
    const Instrument& option = exercise.order.instrument;
    const Instrument shares = UnderlyingOf(option);
    const Quantity units = exercise.quantity * option.multiplier;
    const Money strike = exercise.amount;
    const Business business = option.call ? Business::CallDelivery : Business::PutDelivery;
    // A call's holder pays the strike and receives the underlying; a put's delivers it and receives the strike.
    const Leg way = option.call ? Leg::Long : Leg::Short;
    Account& stocks = StockAccountOf(options);

    Record(options, Booked(m_now, business, option, way, exercise.quantity, option.strike, strike), [&](const Deal&) {
        if (option.call) {
            options.cash -= strike;
            options.deliveryHeld = std::max<Money>(0, options.deliveryHeld - strike);
        } else {
            options.cash += strike;
        }
    });
    Record(stocks, Booked(m_now, business, shares, way, units, option.strike, strike), [&](const Deal&) {
        if (option.call) {
            AddTo(stocks, shares, Leg::Long, units, strike, option.strike);
        } else if (Position* held = stocks.Find(shares.id)) {
            held->frozen = std::max<Quantity>(0, held->frozen - units);
            TakeFrom(stocks, {shares.id, Leg::Long}, std::min(units, held->quantity));
        }
    });
    options.changed = stocks.changed = true;
}

void Ledger::Assign(Account& options, const PositionKey& key, Quantity contracts)
{
    const Position written = options.positions.at(key);
    const Instrument& option = written.instrument;
    const Instrument shares = UnderlyingOf(option);
    const Quantity units = contracts * option.multiplier;
    const Money strike = ValueOf(option, contracts, option.strike);
    Account& stocks = StockAccountOf(options);

    // The short position goes, and with it its margin; the premium was received when it was written.
    Record(options, Booked(m_now, Business::Assignment, option, key.leg, contracts, option.strike, strike),
           [&](const Deal&) { TakeFrom(options, key, contracts); });

    if (!option.call) {
        // A put's writer pays the strike and receives the underlying.
        Record(options, Booked(m_now, Business::PutDelivery, option, Leg::Long, contracts, option.strike, strike),
               [&](const Deal&) { options.cash -= strike; });
        Record(stocks, Booked(m_now, Business::PutDelivery, shares, Leg::Long, units, option.strike, strike),
               [&](const Deal&) { AddTo(stocks, shares, Leg::Long, units, strike, option.strike); });
    } else {
        // A call's writer receives the strike and delivers the underlying: a covered writer the locked shares, an
        // uncovered one what its stock account holds free, and what it lacks in cash at the underlying's close.
        Position* held = stocks.Find(shares.id);
        const Quantity available = !held                     ? 0
                                   : key.leg == Leg::Covered ? std::min(held->locked, held->quantity)
                                                             : std::max<Quantity>(0, held->Free());
        const Quantity delivered = std::min(units, available);
        const Money shortfall = ValueOf(shares, units - delivered, UnderlyingPrice(written));
        Record(options, Booked(m_now, Business::CallDelivery, option, Leg::Short, contracts, option.strike, strike),
               [&](const Deal&) { options.cash += strike - shortfall; });
        if (delivered > 0) {
            Record(stocks,
                   Booked(m_now, Business::CallDelivery, shares, Leg::Short, delivered, option.strike,
                          ValueOf(shares, delivered, option.strike)),
                   [&](const Deal&) {
                       if (key.leg == Leg::Covered)
                           held->locked -= delivered;
                       TakeFrom(stocks, {shares.id, Leg::Long}, delivered);
                   });
        }
    }
    options.changed = stocks.changed = true;
}

void Ledger::CloseTheDay(Account& account)
{
    // Futures are settled under the day that ends, so that its statement shows its marks. An option's lapse comes
    // after the new day's deliveries and assignments, which are booked before it, and under their date.
    const DateTime dayEnd{account.tradingDate > 0 ? account.tradingDate : m_now.date,
                          SecondsToTime(FuturesHours.close)};
    const auto positions = account.positions;  // what is settled here may go
    for (const auto& [key, position] : positions) {
        const Instrument& contract = position.instrument;
        if (contract.kind == InstrumentKind::Future) {
            MarkToMarket(account, key, SettlementOf(position), dayEnd);
            Position& marked = account.positions.at(key);
            marked.last = SettlementOf(marked);
            marked.settlement = 0;
        }
        if (!IsContract(contract) || !Expired(contract, m_now.date))
            continue;
        const Position& left = account.positions.at(key);
        const bool future = contract.kind == InstrumentKind::Future;
        // A future is settled in cash at the settlement price that it was just marked to; an option that nobody
        // exercised is worth nothing.
        Record(account,
               Booked(future ? dayEnd : m_now, future ? Business::Delivery : Business::Lapse, contract, key.leg,
                      left.quantity, future ? left.last : 0, future ? left.cost : 0, key.hedge),
               [&](const Deal& deal) { TakeFrom(account, key, deal.quantity); });
    }
}

Money Ledger::MarkToMarket(Account& account, const PositionKey& key, Money price, DateTime when)
{
    Position& position = account.positions.at(key);
    // Today's opens are valued at their own price until the day ends.
    const Quantity held = position.quantity - position.openedToday;
    const Money todays = TodaysCost(position);
    const Money value = ValueOf(position.instrument, held, price);
    const Money cashBefore = account.cash;
    Record(account, Booked(when, Business::MarkToMarket, position.instrument, key.leg, held, price, value, key.hedge),
           [&](const Deal&) {
               const Money gain = value - (position.cost - todays);
               account.cash += key.leg == Leg::Long ? gain : -gain;
               position.openCost = position.OpenCost();
               position.margin = FuturesMargin(position.instrument, held, price) +
                                 (position.cost > 0 ? Portion(position.margin, todays, position.cost) : 0);
               position.cost = value + todays;
               position.settledOn = when.date;
           });
    return account.cash - cashBefore;
}

void Ledger::MarkMissedDay(Account& account, const PositionKey& key, const Book& book)
{
    const Position& position = account.positions.at(key);
    if (book.date != account.tradingDate || book.previousSettlement <= 0 || position.settledOn <= 0 ||
        position.quantity == position.openedToday)
        return;
    // The market settled a day after the one that marked the holding, which the broker did not see: the clock leapt
    // over it. Its settlement is the quote's previous one.
    const int missed = LatestTradingDate(AddDays(book.date, -1), Calendar::Mainland);
    if (position.settledOn >= missed)
        return;
    // Deals stay in the order of their days: one booked today already puts the mark under today's date.
    const bool bookedSince = !account.deals.empty() && account.deals.back().when.date > missed;
    const DateTime when{bookedSince ? m_now.date : missed, SecondsToTime(FuturesHours.close)};
    account.previousEquity += MarkToMarket(account, key, book.previousSettlement, when);
    account.positions.at(key).settledOn = missed;
    account.changed = true;
}

}  // namespace tt::practice
