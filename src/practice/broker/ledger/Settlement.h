#pragma once

// What a deal does to cash, positions and debts. Nothing here checks or refuses.

#include "practice/broker/ledger/Account.h"

namespace tt::practice {

/// Books a fill whose quantity, price, amount and fee are known.
void Settle(Account& account, const Deal& deal);

/// Adds to a position.
Position& AddTo(Account& account, const Instrument& instrument, Leg leg, Quantity quantity, Money cost, Money price,
                char hedge = HEDGE_SPECULATION);
/// Takes from a position, which goes when it is empty. Returns the cost of what was taken. Of a future, `fromToday`
/// of the quantity comes from today's opens and the rest from yesterday's holding, each at its own cost.
Money TakeFrom(Account& account, const PositionKey& key, Quantity quantity, Quantity fromToday = 0);
/// What today's opens of a future that are still held cost.
Money TodaysCost(const Position& future);
/// How much of a futures close takes from what was opened today: all of a close of today's; of a plain close, what
/// goes beyond yesterday's holding, which it takes first, as the futures exchanges count it.
Quantity ClosedFromToday(const Position& position, Business business, Quantity quantity);
/// Pays interest, then financing, oldest first, with up to this much of the cash.
void RepayDebts(Account& account, Money amount);
/// Hands borrowed securities back, oldest first, and pays the interest of each contract that they close. Returns what
/// was not owed.
Quantity ReturnSecurities(Account& account, const SecurityId& id, Quantity quantity);

}  // namespace tt::practice
