#pragma once

#include "base/Result.h"
#include "practice/broker/ledger/Account.h"

#include <functional>

namespace tt::practice {

/// The broker ids that the investor's accounts are opened under.
inline constexpr const char* kFirstBroker = "PAPER";
inline constexpr const char* kSecondBroker = "PAPERB";
/// The accounts that earlier versions opened, one of each type.
inline constexpr std::size_t kEarlierAccounts = 4;

/// The books of one investor, who has several accounts of each type under two brokers. It knows nothing of records,
/// files or threads.
class Ledger {
public:
    /// Opens the accounts with their opening cash.
    explicit Ledger(BookSource& books);

    std::span<Account> Accounts() { return m_accounts; }
    std::span<const Account> Accounts() const { return m_accounts; }
    /// The stock account whose shares back the covered calls of an option account: the first at its broker.
    Account& StockAccountOf(const Account& account);
    BookSource& Books() { return m_books; }

    /// Sets the time of what follows. A new day lapses the working orders, frees the day's purchases, charges
    /// interest, delivers the day's exercises and assigns their writers, marks futures to the day's settlement
    /// price, settles those that reached their delivery day and lapses the options that expired.
    void Advance(DateTime now);

    /// Takes an order. It comes back working, carried out, or rejected with the reason.
    Order Place(Account& account, Ticket ticket);
    /// Records an order as rejected.
    Order Reject(Account& account, Ticket ticket, std::string reason);
    /// Cancels what is left of an order.
    Status Cancel(Account& account, std::int64_t number);
    /// Fills up to this much of a working order. Returns how much.
    Quantity Fill(Account& account, std::int64_t number, Quantity quantity, Money price);
    /// Fills a new order with what the book offers within its price.
    void MatchNew(Account& account, std::int64_t number);
    /// Fills the working orders that the market has come to, each at its own price.
    void MatchResting(Account& account);
    /// Has the prices that the day's end settles at written with the next save: at once, or when a while has passed
    /// since they last were.
    void KeepPrices(Account& account, bool now = false);
    /// Brings the last prices of positions and debts up to date, and what the day's end settles at; an account whose
    /// prices moved is marked `revalued`.
    void Revalue(Account& account);

    /// The most that an order like this could be for.
    Quantity MaxQuantity(const Account& account, Ticket ticket);
    /// The locked shares of an underlying that back no covered call of an option account yet.
    Quantity UnusedCover(const Account& options, const SecurityId& underlying);

private:
    // Ledger.cpp
    Order& Enter(Account& account, Ticket ticket);
    void SetState(Account& account, Order& order, OrderState state);
    void CancelRest(Account& account, Order& order);
    void Record(Account& account, Deal deal, const std::function<void(const Deal&)>& settle);
    void Match(Account& account, Order& order, Book& book, bool resting);
    Book* Liquidity(const SecurityId& id);
    void StartDay(Account& account);

    // DayEnd.cpp
    void SettleExercises();
    void DeliverToHolder(Account& options, const Deal& exercise);
    void Assign(Account& options, const PositionKey& key, Quantity contracts);
    void CloseTheDay(Account& account);
    /// Marks the holding of a future kept from before today at a settlement price, under a moment. Returns what its
    /// cash gained.
    Money MarkToMarket(Account& account, const PositionKey& key, Money price, DateTime when);
    /// Marks a future's holding again when its quote has settled a day that the broker did not see.
    void MarkMissedDay(Account& account, const PositionKey& key, const Book& book);
    Money UnderlyingPrice(const Position& option);
    Instrument UnderlyingOf(const Instrument& option);

    // OrderChecks.cpp
    Status Check(const Account& account, const Order& order, const Book& book);
    std::optional<Quantity> QuantityLimit(const Account& account, const Ticket& ticket);

    // Transfers.cpp: each checks, and does all or nothing.
    Status Transfer(Account& account, Order& order);
    Status Exchange(Account& account, Order& order);
    Status Create(Account& account, const Order& order, const EtfBasket& basket);
    Status Redeem(Account& account, const Order& order, const EtfBasket& basket);
    Status Exercise(Account& account, Order& order);
    Status LockCover(const Account& options, const Order& order);
    Status Repay(Account& account, Order& order);
    Status Return(Account& account, const Order& order);

    /// A book as it was quoted, and what our own fills have left of it.
    struct Depth {
        Book quoted;
        Book left;
    };

    BookSource& m_books;
    std::vector<Account> m_accounts;  ///< never resized, so that accounts stay where they are
    std::map<SecurityId, Depth> m_depths;
    DateTime m_now;
};

/// Whether orders of this business go to the book.
constexpr bool MeetsBook(Business business)
{
    return business < Business::Create || business == Business::CloseLongToday || business == Business::CloseShortToday;
}

}  // namespace tt::practice
