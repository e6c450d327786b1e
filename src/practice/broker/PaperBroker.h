#pragma once

#include "base/Export.h"
#include "base/Paths.h"
#include "base/Result.h"
#include "frameworkapi/tradechannel/Broker.h"
#include "practice/broker/BookSource.h"

#include <memory>

namespace tt::practice {

/// Where the paper accounts are kept: beside the market's files, or where an earlier version kept them.
TT_API Path PaperBrokerFile();

/// A broker who trades no money: several accounts of each type under two broker ids, filled against a BookSource and
/// kept in one file by account number.
class TT_API PaperBroker : public IBroker {
public:
    /// When the file cannot be read it is left as it is, and nobody can log in.
    PaperBroker(std::shared_ptr<BookSource> books, const Path& file);
    ~PaperBroker() override;

    /// Why the file could not be read, in words for the user; empty when it was.
    const std::string& Unreadable() const;

    void SetListener(IBrokerListener* listener) override;
    /// Tells this listener too of every change, beside the one that SetListener set: another door to the same
    /// accounts, such as the futures front. Once RemoveListener returns, it is not called again.
    void AddListener(IBrokerListener* listener);
    void RemoveListener(IBrokerListener* listener);
    /// Logs the account in unless it is already: a second door to an account that the terminal has logged in shares
    /// its session. False for an unknown account.
    bool Join(std::string_view account);
    std::vector<BrokerAccount> Accounts() const override;
    bool Login(std::string_view account) override;
    void Logout(std::string_view account) override;
    BrokerSession Session(std::string_view account) const override;
    bool Submit(const BrokerRequest& request, const AnswerHandler& handler) override;
    std::vector<struExchangeOrderInfo> Reports(std::string_view account) const override;

    /// Follows the clock and the market: starts a new day, and fills the orders that the books have come to.
    void Step();
    /// The securities that are held, owed or on order, whose books must be kept current.
    std::vector<SecurityId> Watched() const;

    // For stepping the broker by hand.

    /// Without matching, orders rest until Fill().
    void SetMatching(bool matching);
    /// The product of Shanghai's futures exchange ("cu") whose nearest month an unused futures account of the second
    /// broker holds from the day before, so that its closes of yesterday's and today's position can be told apart from
    /// the start; it is given at the first login that finds the contract quoted. None while empty.
    void CarryFuturesOver(std::string product);
    /// Waits until every change so far is saved and told, as Fill(), TransferIn() and MoveCash() do before they
    /// return. Orders, steps and logins save behind the caller.
    void WaitForSaves();
    /// The contract number of an account's latest order of the day, whoever sent it; empty before the first.
    std::string LastOrder(std::string_view account) const;
    /// Fills up to this much of a working order at its own price. Returns how much, once it is saved and told.
    Quantity Fill(std::string_view contractNo, Quantity quantity);
    /// The next order is rejected with this reason.
    void RejectNext(std::string reason);
    /// Drops the connection of a logged-in account, or restores it with a new session.
    void SetConnected(std::string_view account, bool connected);
    /// Puts shares into an account, as if bought on an earlier day at the last price, or a futures position, long or
    /// short, as if opened on an earlier day. False for an unknown security.
    bool TransferIn(std::string_view account, const SecurityId& id, Quantity quantity, bool shortPosition = false);
    /// Moves cash in from a bank (a positive amount) or out to it, as a transfer does, and returns once that is saved.
    /// Refuses an unknown account and what would take more than the account may withdraw.
    Status MoveCash(std::string_view account, Money amount);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace tt::practice
