#pragma once

// The seam behind the trade channel: what a broker's adapter implements. Trading plug-ins never see it.

#include "base/Bytes.h"
#include "frameworkapi/tradechannel/LinkRecords.h"
#include "frameworkapi/tradechannel/RowTable.h"

#include <functional>
#include <string>
#include <vector>

namespace tt {

/// The resource that supplies the broker.
inline constexpr std::string_view kTradeBrokerResource = "TradeBroker";
/// Its one command: fills the std::shared_ptr<IBroker> that the buffer points to.
inline constexpr std::uint32_t TRADEBROKER_GET_BROKER = 1;

/// What a broker tells about an account that has logged in. The channel fills in the link ids.
struct BrokerSession {
    tagAns_Fun1002_0 account;
    std::vector<tagAns_Fun1020_Ext> holders;
    std::vector<std::int32_t> functions;  ///< those that the account may use
};

/// One request. A query without records asks for everything that the account has.
struct BrokerRequest {
    std::string_view account;
    unsigned function = 0;
    std::size_t recordSize = 0;
    ByteView records;
};

/// The answer to one request.
struct BrokerAnswer {
    tagANS_HEAD head;
    RowTable rows;
    RowTable positions;  ///< the second table of a funds-and-positions answer
};

/// Hears what a broker says unasked, on any thread. It must not call the broker back.
class IBrokerListener {
public:
    /// Funds, positions, orders or deals have changed.
    virtual void OnAccountChanged(std::string_view account) = 0;
    /// The connection of a logged-in account was lost, or is back with a new session.
    virtual void OnConnection(std::string_view account, bool up) = 0;

protected:
    ~IBrokerListener() = default;
};

/// A broker. Every operation may be called from any thread.
class IBroker {
public:
    /// Takes an answer, on any thread. It must not call the broker back.
    using AnswerHandler = std::function<void(BrokerAnswer)>;

    virtual ~IBroker() = default;

    /// Replaces the listener; once this returns, the old one is not called again.
    virtual void SetListener(IBrokerListener* listener) = 0;
    /// The accounts that the user has with this broker.
    virtual std::vector<BrokerAccount> Accounts() const = 0;
    /// Starts a session; false when the account is unknown or the broker cannot be reached.
    virtual bool Login(std::string_view account) = 0;
    /// Ends the session. Working orders stay.
    virtual void Logout(std::string_view account) = 0;
    /// The session of a logged-in account; without holders when there is none.
    virtual BrokerSession Session(std::string_view account) const = 0;
    /// False: the request was not sent. True: the handler is called once, in the order of the requests, unless the
    /// listener is replaced first.
    virtual bool Submit(const BrokerRequest& request, const AnswerHandler& handler) = 0;
    /// One report for each of today's orders.
    virtual std::vector<struExchangeOrderInfo> Reports(std::string_view account) const = 0;
};

}  // namespace tt
