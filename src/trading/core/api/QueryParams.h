#pragma once

// What a caller says about a query. szMarket is a market text such as "SH"; prices are in 1/10000.

#include "frameworkapi/tradechannel/CreditRecords.h"
#include "frameworkapi/tradechannel/FuturesRecords.h"
#include "frameworkapi/tradechannel/OptionRecords.h"
#include "frameworkapi/tradechannel/StockRecords.h"

#include <variant>

namespace tt::trading {

// Each query's parameters are a record of their own, kept apart from those of the same fields, the orders' among them:
// the query objects keep each in the layout of their own function's parameters.

/// FUN_STOCK_MAX_QTY. The buy side is not asked without a price.
struct StockMaxQtyParam {
    FixedText<32> szCode;
    FixedText<6> szMarket;
    char cDirection = 0;
    int nPrice = 0;
};

/// FUN_STOCK_CODE_QUERY.
struct StockCodeParam {
    FixedText<32> szCode;
    FixedText<6> szMarket;
};

/// FUN_HISTORY_DEALS.
struct HistoryDealsParam {
    char cQueryKind = QUERY_KIND_ALL;
    int nBeginDate = 0;
    int nEndDate = 0;
};

/// FUN_CREDIT_MAX_QTY.
struct CreditMaxQtyParam {
    FixedText<32> szCode;
    FixedText<6> szMarket;
    int nPrice = 0;
    char cCreditKind = 0;
};

/// The cCurrency of a RepayAmountParam that asks for the currency of the shareholder account.
inline constexpr char CURRENCY_OF_ACCOUNT = -1;

/// FUN_CREDIT_REPAY_AMOUNT.
struct RepayAmountParam {
    REQACCTINFO acct;  ///< used when there is no code
    FixedText<32> szCode;
    FixedText<6> szMarket;
    char cCurrency = CURRENCY_OF_ACCOUNT;
};

/// FUN_CREDIT_DEBT_BY_SECURITY, sub 1. Sub 0 asks for all debts.
struct DebtBySecurityParam {
    char cQueryKind = QUERY_KIND_BY_CODE;
    FixedText<32> szCode;
    FixedText<6> szMarket;
};

/// FUN_CREDIT_CONTRACTS.
struct CreditContractsParam {
    char cQueryKind = QUERY_KIND_ALL;
    FixedText<32> szCode;
    char cContractFilter = 0;  ///< '1' financing, '0' lending, 0 both; the answer may hold both in any case
};

/// FUN_FUT_MAX_QTY.
struct FuturesMaxQtyParam {
    std::uint8_t cMarket = TRADE_MARKET_FUTURES;
    char cExchangeKind = EXCHANGE_KIND_INDEX_FUTURES;
    char cDirection = 0;
    char cOpenClose = 0;
    char cHedge = HEDGE_SPECULATION;
    FixedText<24> szCode;
    int nPrice = 0;
    char cPriceType = 0;
};

/// FUN_FUT_FUNDS_EX.
struct FuturesFundsParam {
    char cQueryKind = 0;
};

/// FUN_FUT_SETTLEMENT.
struct SettlementParam {
    int nBeginDate = 0;
    int nEndDate = 0;
    char cQueryKind = QUERY_KIND_ALL;
    char cFormat = '0';
};

/// FUN_OPT_MAX_QTY.
struct OptionMaxQtyParam {
    OptionOrderKind kind;
    FixedText<40> szCode;
    FixedText<6> szMarket;
    int nPrice = 0;
};

/// FUN_OPT_HISTORY_DEALS.
struct OptionHistoryParam {
    char cQueryKind = QUERY_KIND_ALL;
    FixedText<39> szCode;  ///< one byte shorter than in the request, where it must be terminated; so is the next
    FixedText<67> szPositionStr;
    int nBeginDate = 0;
    int nEndDate = 0;
};

/// FUN_OPT_QUERY_1344. Its fields lead as those of `CoverLockParam` do; kept apart: the lock goes on with the quantity
/// and the stock account, and is an order.
struct LockQueryParam {
    std::uint8_t cMarket = 0;
    char cLockKind = 0;
    FixedText<40> szOptionCode;
    FixedText<32> szCode;
    std::array<std::uint8_t, 2> lockFlags = {};
};

/// The parameters of one query. A query that is given those of another uses its defaults.
using DATAPARAM =
    std::variant<std::monostate, StockMaxQtyParam, StockCodeParam, HistoryDealsParam, CreditMaxQtyParam,
                 RepayAmountParam, DebtBySecurityParam, CreditContractsParam, FuturesMaxQtyParam, FuturesFundsParam,
                 SettlementParam, OptionMaxQtyParam, OptionHistoryParam, LockQueryParam>;

}  // namespace tt::trading
