#pragma once

// Orders as callers give them. szMarket is a market text such as "SH"; prices are in 1/10000 (see PriceToInt).
// An order whose security has no shareholder entry in the account is not sent; ITradeMgr::SendOrders says which.

#include "frameworkapi/tradechannel/CreditRecords.h"
#include "frameworkapi/tradechannel/FuturesRecords.h"
#include "frameworkapi/tradechannel/OptionRecords.h"
#include "frameworkapi/tradechannel/StockRecords.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tt::trading {

// Each function's order is its own record, kept apart from the others of the same fields: the order objects fill each
// request from its own record, field by field, in the order that function's request lays them out.

/// FUN_STOCK_ORDER. Not sent without a positive quantity and price.
struct StockOrderParam {
    FixedText<32> szCode;
    FixedText<6> szMarket;
    FixedText<16> szOrderGroup;
    int nQty = 0;
    int nPrice = 0;
    char cDirection = 0;
};

/// FUN_ETF_CREATE_REDEEM.
struct EtfOrderParam {
    FixedText<16> szOrderGroup;
    FixedText<32> szCode;
    FixedText<6> szMarket;
    int nQty = 0;
    int nPrice = 0;
    char cDirection = 0;  ///< SIDE_ETF_CREATE or SIDE_ETF_REDEEM
    char cEtfKind = 0;    ///< see GetEtfOrderKind
};

/// FUN_CANCEL_ORDER: see MakeCancel.
struct StockCancelParam {
    std::uint8_t cMarket = 0;
    char cBsType = 0;
    char cBsSubType = 0;
    std::array<std::uint8_t, 2> orderFlags = {};
    int nOrderDate = 0;
    int nOrderTime = 0;
    int nOrderQty = 0;
    int nOrderPrice = 0;
    FixedText<16> szHolderAcct;
    FixedText<32> szCode;
    FixedText<36> szContractNo;
    FixedText<8> szOrderExt8;
    FixedText<12> szOrderExt12;
};

/// FUN_CREDIT_ORDER. Not sent without a positive quantity and price.
struct CreditOrderParam {
    FixedText<32> szCode;
    FixedText<6> szMarket;
    FixedText<16> szOrderGroup;
    std::int64_t llQty = 0;
    int nPrice = 0;
    char cDirection = 0;
    char cCreditKind = 0;
};

/// FUN_CREDIT_DIRECT_REPAY.
struct DirectRepayParam {
    REQACCTINFO acct;  ///< of the shareholder entry that the user chose
    char cCurrency = CURRENCY_RMB;
    double dAmount = 0;
    FixedText<16> szHolderAcct;
    char cRepayFlag = 0;
};

/// FUN_CREDIT_DIRECT_RETURN.
struct DirectReturnParam {
    FixedText<32> szCode;
    FixedText<6> szMarket;  ///< may be empty; it tells apart a code that both markets have
    int nQty = 0;
    char cCreditKind = CREDIT_BUY_TO_RETURN;
};

/// FUN_FUT_ORDER. Not sent without a positive quantity.
struct FuturesOrderParam {
    FixedText<24> szCode;
    FixedText<6> szMarket;
    FixedText<16> szOrderGroup;
    int nQty = 0;
    int nPrice = 0;
    char cDirection = 0;
    char cOpenClose = 0;
    char cHedge = 0;
    char cPriceType = 0;
};

/// FUN_FUT_CANCEL: see MakeCancel.
struct FuturesCancelParam {
    std::uint8_t cMarket = 0;
    char cExchangeKind = 0;
    char cDirection = 0;
    char cOpenClose = 0;
    char cHedge = 0;
    FixedText<24> szCode;
    int nOrderQty = 0;
    int nOrderPrice = 0;
    FixedText<36> szContractNo;
    FixedText<8> szOrderExt8;
    FixedText<12> szOrderExt12;
    char cCovered = 0;
    char cOrderFlag = 0;
    char cChaseFlag = 0;  ///< '1' from the cancel-and-chase service
};

/// FUN_FUT_ACCT_COMMAND. Nobody is told of its answer.
struct FuturesCommandParam {
    int nValue1 = 0;
    int nValue2 = 0;
};

/// FUN_OPT_ORDER. Not sent without a positive quantity, nor without a positive price unless it is at market.
struct OptionOrderParam {
    OptionOrderKind kind;
    FixedText<40> szCode;
    FixedText<6> szMarket;
    FixedText<32> szUnderlying;
    FixedText<16> szOrderGroup;
    int nPrice = 0;
    int nQty = 0;
};

/// FUN_OPT_CANCEL: see MakeCancel.
struct OptionCancelParam {
    std::uint8_t cMarket = 0;
    char cDirection = 0;
    char cOpenClose = 0;
    char cHedge = 0;
    char cCovered = 0;
    char cOrderCategory = 0;
    char cOrderFlag = 0;
    FixedText<16> szHolderAcct;
    FixedText<40> szCode;
    FixedText<36> szContractNo;
    FixedText<16> szOrderGroup;  ///< when the first record has one, nobody is told of the answer
    FixedText<8> szOrderExt8;
    FixedText<12> szOrderExt12;
    int nOrderPrice = 0;
    int nOrderQty = 0;
};

/// FUN_OPT_COVER_LOCK.
struct CoverLockParam {
    std::uint8_t cMarket = TRADE_MARKET_SH;
    char cLockKind = 0;
    FixedText<40> szOptionCode;
    FixedText<32> szCode;  ///< of the underlying
    std::array<std::uint8_t, 3> lockFlags = {};
    int nQty = 0;
    FixedText<16> szStockFundAcct;
    FixedText<16> szStockHolderAcct;
    FixedText<24> szStockPassword;
    /// The shareholder account of the row that was chosen; when empty, the account's own for the code.
    FixedText<16> szHolderAcct;
};

/// One order. A function does not send the orders of another.
using TRADEPARAM = std::variant<StockOrderParam, EtfOrderParam, StockCancelParam, CreditOrderParam, DirectRepayParam,
                                DirectReturnParam, FuturesOrderParam, FuturesCancelParam, FuturesCommandParam,
                                OptionOrderParam, OptionCancelParam, CoverLockParam>;

/// The cancel of a stock or credit order.
TT_API StockCancelParam MakeCancel(const StockOrderRow& order);
/// The cancel of a futures order.
TT_API FuturesCancelParam MakeCancel(const tagAns_Fun1120& order);
/// The cancel of an option order.
TT_API OptionCancelParam MakeCancel(const tagAns_Fun1340& order);

/// Why the manager left an order out of its requests.
enum class UnsentReason : std::uint8_t {
    UnknownCode,  ///< the quote service does not know the security
    NoHolder,     ///< the account has no shareholder account on the security's market
    NoQuantity,
    NoPrice,
    WrongKind,  ///< a record of another function
    /// The account's link is not logged in as the order goes: logged out, or dropped, since its question was asked
    NoLink,
};

/// What the user is told of it: "无该市场股东账户".
TT_API std::string_view UnsentText(UnsentReason reason);

/// Why the trading core leaves an order out for its size, whatever the account: no quantity, or no price where its
/// kind needs one (an order at the market needs none). Nothing when it may go as far as that goes; the account's
/// checks (the code, a shareholder account on its market) come at the send. A desk that marks its legs before they
/// go asks this, not a rule of its own.
TT_API std::optional<UnsentReason> OrderSizeFault(const TRADEPARAM& order);

/// An order that went into no request.
struct UnsentOrder {
    std::size_t index = 0;  ///< among the orders given
    UnsentReason reason = UnsentReason::NoHolder;

    bool operator==(const UnsentOrder&) const = default;
};

/// What became of the orders of one sending.
struct TT_API SendResult {
    int sent = 0;                     ///< 1 when the channel took at least one request, else 0
    std::vector<UnsentOrder> unsent;  ///< in the order given

    /// Why the order at this index stayed out, or nothing when it went into a request.
    std::optional<UnsentReason> ReasonOf(std::size_t index) const;
    /// Nothing went for want of the account's link: it logged out, or its link dropped, after it was last checked
    /// (as while a question was open).
    bool LinkGone() const;
};

/// The orders that stayed out, a line each of code and reason ("000001 无该市场股东账户"); empty when none did.
TT_API std::string UnsentLines(std::span<const TRADEPARAM> orders, const SendResult& result);

}  // namespace tt::trading
