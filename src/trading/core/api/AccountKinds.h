#pragma once

// What the trading core knows of each kind of account, in one row per kind. Everything that differs between stock,
// futures, credit and option accounts is read from here; a kind without a row cannot log in, and the table does not
// compile without a row for every AcctType.

#include "base/Export.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "trading/core/api/AcctInfo.h"

#include <optional>
#include <span>
#include <string_view>

namespace tt::trading {

struct QuerySpec;

/// Which rows and requests cancel and chase a kind's orders.
enum class CancelRules { Stock, Futures, Option };

struct AccountKind {
    AcctType type{};
    std::string_view name;  ///< as the home page shows it
    LoginKind login{};      ///< what the channel is told to prepare before the login
    int savedFile = 0;      ///< the N of the saved login "AcctInfo_N.inf"
    /// The classes of the link's shareholder rows that the account keeps; empty for every row of the link.
    std::string_view holderClasses;
    bool preferredHoldersFirst = false;  ///< the link's preferred shareholder accounts go first
    char acctKind = 0;                   ///< the account's kind code; 0 for the one its account row gives
    bool futuresMarkets = false;         ///< its link's shareholder accounts are on the futures markets
    std::span<const QuerySpec> (*queries)() = nullptr;
    unsigned firstQuery = 0;  ///< what a new link asks first
    unsigned orderPush = 0;   ///< the push of the day's orders, which its query manager subscribes to
    unsigned pollQuery = 0;   ///< asked again at each tick of its query manager's timer; 0 for none
    CancelRules cancel{};
    /// Its orders are a stock exchange's, which end with their trading day: none works on the next. (A futures order
    /// of the day before may still work in the night session.)
    bool dayOrders = false;
    std::string_view ticket;  ///< the order window that takes an account of this kind
    /// The funds that its ticket asks for while it is shown without an order window; the option ticket asks for none.
    std::optional<QueryId> funds;
};

/// Every kind, in the order the registry keeps their lists.
TT_API std::span<const AccountKind> AccountKinds();

/// The row of an account type; null for a number that is no kind.
TT_API const AccountKind* FindAccountKind(int type);

/// Whether an order that an account of `type` placed on `orderDate` (yyyymmdd) has ended by `today`: a day order has
/// once its day is over, whatever it was doing at the close, and no list of today's orders shows it. Of an undated
/// order nothing is known.
TT_API bool EndedWithItsDay(int type, int orderDate, int today);

}  // namespace tt::trading
