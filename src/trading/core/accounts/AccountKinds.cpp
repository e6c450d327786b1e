/*
 * Holds one constant row per account type, with its login, queries, cancel rules and ticket, so
 * that other code can look a property up instead of branching on the type. RowOf defines the rows,
 * kKinds lists them for AccountKinds and FindAccountKind, and a compile-time check ties the two
 * together. EndedWithItsDay is a rule drawn from that table.
 */
#include "trading/core/api/AccountKinds.h"

#include "frameworkapi/tradechannel/CreditRecords.h"
#include "frameworkapi/tradechannel/FuturesRecords.h"
#include "trading/core/queries/QuerySets.h"

#include <array>

namespace tt::trading {
namespace {

// These arrays have no terminating zero, so the rows pass their size along with them. They are
// static because the rows keep views of them.
constexpr char kStockClasses[] = {ACCT_CLASS_STOCK, ACCT_CLASS_STOCK2};
constexpr char kCreditClasses[] = {ACCT_CLASS_CREDIT};
constexpr char kOptionClasses[] = {ACCT_CLASS_OPTION};

/// The row of each kind. Without a default, a kind added to AcctType does not compile until it has its row here.
constexpr AccountKind RowOf(AcctType type)
{
    switch (type) {
    // Fields that a row does not name keep the defaults of AccountKind.
    case ACCT_TYPE_STOCK:
        return {.type = type,
                .name = "股票",
                .login = LOGIN_KIND_SECURITIES,
                // A stock login takes the settings saved for credit: both log in at one securities broker.
                .savedFile = ACCT_TYPE_CREDIT,
                .holderClasses = {kStockClasses, std::size(kStockClasses)},
                .preferredHoldersFirst = true,
                .acctKind = '0',
                .queries = StockQueries,
                .firstQuery = FUN_FUNDS_AND_POSITIONS,
                .orderPush = FUN_TODAY_ORDERS,
                .cancel = CancelRules::Stock,
                .dayOrders = true,
                .ticket = "StockTicket",
                .funds = tagAns_Fun1023_0::kQuery};
    // No holder classes are given, so BuildAccount takes shareholder rows of whatever class for a
    // futures link.
    case ACCT_TYPE_FUTURES:
        return {.type = type,
                .name = "期货",
                .login = LOGIN_KIND_FUTURES,
                .savedFile = ACCT_TYPE_FUTURES,
                .futuresMarkets = true,
                .queries = FuturesQueries,
                .firstQuery = FUN_FUT_FUNDS_AND_POSITIONS,
                .orderPush = FUN_FUT_TODAY_ORDERS,
                .cancel = CancelRules::Futures,
                .ticket = "FuturesTicket",
                .funds = tagAns_Fun1115_0::kQuery};
    // Shares the queries and the order push with stock, but differs in holder class, ticket and
    // funds query, and is the one kind here that names a pollQuery.
    case ACCT_TYPE_CREDIT:
        return {.type = type,
                .name = "信用",
                .login = LOGIN_KIND_CREDIT,
                .savedFile = ACCT_TYPE_CREDIT,
                .holderClasses = {kCreditClasses, std::size(kCreditClasses)},
                .acctKind = '1',
                .queries = StockQueries,
                .firstQuery = FUN_FUNDS_AND_POSITIONS,
                .orderPush = FUN_TODAY_ORDERS,
                .pollQuery = FUN_TODAY_ORDERS,
                .cancel = CancelRules::Stock,
                .dayOrders = true,
                .ticket = "CreditTicket",
                .funds = tagAns_Fun1056::kQuery};
    // Logs in as a securities account like stock, yet keeps its own saved settings. It names
    // neither a funds query nor dayOrders.
    case ACCT_TYPE_OPTION:
        return {.type = type,
                .name = "期权",
                .login = LOGIN_KIND_SECURITIES,
                .savedFile = ACCT_TYPE_OPTION,
                .holderClasses = {kOptionClasses, std::size(kOptionClasses)},
                .queries = OptionQueries,
                .firstQuery = FUN_OPT_FUNDS_AND_POSITIONS,
                .orderPush = FUN_OPT_TODAY_ORDERS,
                .cancel = CancelRules::Option,
                .ticket = "OptionTicket"};
    }
    // Reached for bits without a row, which EveryRowIsListed tries out. The type of this empty row
    // must differ from the bit asked for, or the bit would count as a row.
    return {};
}

constexpr std::array kKinds{RowOf(ACCT_TYPE_STOCK), RowOf(ACCT_TYPE_FUTURES), RowOf(ACCT_TYPE_CREDIT),
                            RowOf(ACCT_TYPE_OPTION)};

/// Every type bit that has a row is in the list, so that the registry keeps a list of its accounts.
constexpr bool EveryRowIsListed()
{
    // The bit moves left until it drops out of the unsigned value and leaves 0, which ends the
    // loop.
    for (unsigned bit = 1; bit != 0; bit <<= 1) {
        const auto type = static_cast<AcctType>(bit);
        const bool listed = std::ranges::find(kKinds, type, &AccountKind::type) != kKinds.end();
        // A type with a case in RowOf but no place in kKinds gives false here and stops the build
        // at the static_assert.
        if (RowOf(type).type == type && !listed)
            return false;
    }
    return true;
}
static_assert(EveryRowIsListed());

}  // namespace

std::span<const AccountKind> AccountKinds()
{
    // The array lives as long as the program, so the span and the pointers from FindAccountKind
    // may be kept.
    return kKinds;
}

const AccountKind* FindAccountKind(int type)
{
    // The match is exact: two type bits combined find nothing and give null.
    const auto found = std::ranges::find(kKinds, static_cast<AcctType>(type), &AccountKind::type);
    return found == kKinds.end() ? nullptr : &*found;
}

bool EndedWithItsDay(int type, int orderDate, int today)
{
    const AccountKind* kind = FindAccountKind(type);
    // An order of today has not ended, and a date of 0 counts as unknown, so both give false, as
    // does an unknown type.
    return kind && kind->dayOrders && orderDate > 0 && orderDate < today;
}

}  // namespace tt::trading
