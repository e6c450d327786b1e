#pragma once

// The broker's terms of business: fees, margins and what an account is worth.

#include "practice/broker/ledger/Account.h"

namespace tt::practice {

/// A rate in millionths.
enum class Rate : std::int64_t {};

inline constexpr Money kOpeningCash = 10'000'000 * kYuan;
inline constexpr Money kCreditLine = 10'000'000 * kYuan;
inline constexpr Quantity kLargestShareOrder = 1'000'000;
inline constexpr Quantity kLargestContractOrder = 1000;
inline constexpr int kCreditTermDays = 180;
inline constexpr Rate kCollateralRate{700'000};

/// The part `numerator / denominator` of an amount, rounded to the fen.
Money Portion(Money amount, std::int64_t numerator, std::int64_t denominator);
/// A rate of an amount, rounded to the fen.
Money operator*(Money amount, Rate rate);
/// A rate as a fraction.
double ToFraction(Rate rate);
/// An amount in yuan, as the records carry it.
double ToYuan(Money amount);

/// Whether it is a future or an option.
bool IsContract(const Instrument& instrument);
/// Whether it is a future of the financial futures exchange.
bool IsIndexFuture(const Instrument& instrument);
/// The product of a future, its code without the month: "IF" of "IF2701".
std::string_view ProductOf(const Instrument& future);
/// Whether a future has come so near its delivery that the financial futures exchange margins both of its sides: from
/// the close of the third trading day before its last, as its rules have it. Trading days are taken as the weekdays
/// that are no fixed holiday.
bool NearDelivery(const Instrument& future, int today);
/// Whether shares of it can be locked to write covered calls: the exchanges list options on funds only.
bool MayBackCalls(const Instrument& instrument);
/// What a quantity is worth at a price.
Money ValueOf(const Instrument& instrument, Quantity quantity, Money price);
/// The price of one unit when a quantity is worth an amount; 0 for no quantity.
Money AveragePrice(const Instrument& instrument, Quantity quantity, Money amount);
/// The fees of an order once so much of it has been filled: the commission, of which the least is due once per order;
/// of A shares the transfer fee, on either side; of stocks' sales the stamp duty. Each is rounded to the fen.
Money FeeOf(const Ticket& order, Quantity filled, Money amount);
/// What the broker charges for creating or redeeming ETF shares worth an amount: 5 in 10,000, the rate the
/// terminal's fee settings start from. Funds pay no stamp duty, on any of their trades.
Money CreationFeeOf(Money value);
/// The fee of a futures fill worth an amount, of which a part closed what had been opened the same day: the
/// financial futures exchange charges that part a higher rate.
Money FuturesFeeOf(const Instrument& future, Money amount, Money closedToday);
/// What the exchange asks, per unit of the underlying, of one who sells an option to open: the previous settlement
/// and a part of the underlying's previous close less what the option is out of the money, at least a smaller part
/// of that close (a call) or of the strike (a put); a put never more than its strike. The contracts of the low margin
/// class take 15 % and 7 %, the others 25 % and 10 %.
Money ShortOptionMargin(bool call, Money strike, Money settlement, Money underlyingClose, bool lowRates);
/// The margin of a futures holding at a price.
Money FuturesMargin(const Instrument& future, Quantity quantity, Money price);
/// The margin that opening a position takes.
Money MarginOf(const Ticket& order, Quantity quantity, Money price);
/// Whether an order uses the credit line rather than cash.
bool Borrows(Business business);
/// The cash or credit to freeze for a further quantity of an order, as far as the account's positions and other
/// working orders leave it to need more margin.
Money HoldFor(const Account& account, const Order& order, Quantity quantity);
/// The interest that a debt gathers in so many days.
Money InterestOf(const Debt& debt, int days);

/// What closing a position at its last price would gain.
Money ProfitOf(const Position& position);

/// An account at the last prices.
struct Funds {
    Money available = 0;
    Money marketValue = 0;  ///< short options count against it; futures have none
    Money profit = 0;
    Money margin = 0;
    Money assets = 0;
    Money financing = 0;
    Money financingInterest = 0;
    Money lendingValue = 0;
    Money lendingProceeds = 0;  ///< can only buy the securities back
    Money lendingInterest = 0;
    Money availableMargin = 0;
    Money quota = 0;  ///< what is left of the credit line
    /// The cash that may leave for the bank. Of a futures account what is available; of the others what is available
    /// and was settled, as far as three times the debt stays in the account.
    Money withdrawable = 0;

    Money TotalDebt() const { return financing + financingInterest + lendingValue + lendingInterest; }
    /// What a direct repayment can settle.
    Money CashDue() const { return financing + financingInterest + lendingInterest; }
};

/// The margin that an account's positions take. Index futures of one product are margined on their larger side
/// alone (单向大边): the exchange lets the longs of one month offset the shorts of another, except in contracts near
/// their delivery, which take the margin of both sides.
Money MarginOfPositions(const Account& account);
/// Values an account.
Funds FundsOf(const Account& account);
/// What an account can freeze for a new order.
Money PowerOf(const Account& account, Business business);

}  // namespace tt::practice
