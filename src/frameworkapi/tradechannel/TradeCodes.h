#pragma once

// The vocabulary of trading: account types, function numbers, messages and the characters of the records.

#include <compare>
#include <cstdint>
#include <string_view>

namespace tt {

/// The types of account. They are bits, so that a plug-in can name several.
enum AcctType : int { ACCT_TYPE_STOCK = 1, ACCT_TYPE_FUTURES = 2, ACCT_TYPE_CREDIT = 4, ACCT_TYPE_OPTION = 8 };

/// What a request asks of the broker. The records of function N are tagReq_FunN and tagAns_FunN.
enum TradeFunction : unsigned {
    FUN_EXCHANGE_ORDER_INFO = 101,
    FUN_ACCOUNT_LIST = 1002,
    FUN_STOCK_ORDER = 1010,
    FUN_CANCEL_ORDER = 1011,
    FUN_ETF_CREATE_REDEEM = 1013,
    FUN_STOCK_MAX_QTY = 1014,
    FUN_STOCK_CODE_QUERY = 1015,
    FUN_SHAREHOLDER_LIST = 1020,
    FUN_FUNDS_AND_POSITIONS = 1023,
    FUN_TODAY_ORDERS = 1024,
    FUN_CANCELLABLE_ORDERS = 1025,
    FUN_TODAY_DEALS = 1027,
    FUN_HISTORY_DEALS = 1031,
    FUN_CREDIT_ORDER = 1050,
    FUN_CREDIT_MAX_QTY = 1051,
    FUN_CREDIT_FUNDS = 1055,
    FUN_CREDIT_ASSET_DEBT = 1056,
    FUN_CREDIT_REPAY_AMOUNT = 1057,
    FUN_CREDIT_DIRECT_REPAY = 1058,
    FUN_CREDIT_DIRECT_RETURN = 1059,
    FUN_CREDIT_ELIGIBLE_SECURITIES = 1060,
    FUN_CREDIT_DEBT_BY_SECURITY = 1066,
    FUN_CREDIT_CONTRACTS = 1067,
    FUN_FUT_ORDER = 1100,
    FUN_FUT_CANCEL = 1101,
    FUN_FUT_ACCT_COMMAND = 1102,
    FUN_FUT_MAX_QTY = 1104,
    FUN_FUT_FUNDS_EX = 1110,
    FUN_FUT_TODAY_ORDERS = 1113,
    FUN_FUT_ORDERS_EX = 1114,
    FUN_FUT_FUNDS_AND_POSITIONS = 1115,
    FUN_FUT_SETTLEMENT = 1116,
    FUN_FUT_CANCELLABLE_ORDERS = 1120,
    FUN_FUT_TODAY_DEALS = 1121,
    FUN_ACCOUNT_ETF_LIST = 1262,
    FUN_OPT_ORDER = 1330,
    FUN_OPT_CANCEL = 1331,
    FUN_OPT_MAX_QTY = 1332,
    FUN_OPT_FUNDS_AND_POSITIONS = 1335,
    FUN_OPT_TODAY_ORDERS = 1336,
    FUN_OPT_HISTORY_DEALS = 1339,
    FUN_OPT_CANCELLABLE_ORDERS = 1340,
    FUN_OPT_TODAY_DEALS = 1342,
    FUN_OPT_COVER_LOCK_QTY = 1343,
    FUN_OPT_QUERY_1344 = 1344,
    FUN_OPT_COVER_LOCK = 1345,
};

/// The subs of the funds-and-positions queries, and of the stock, credit and futures maximum quantities.
enum QuerySub : int { SUB_FUNDS = 0, SUB_POSITIONS = 1, SUB_BUY = 0, SUB_SELL = 1 };

/// Names a query. Subs keep apart answers of one function that are wanted side by side.
struct QueryId {
    unsigned function = 0;
    int sub = 0;

    /// Both as one number, as messages carry them.
    constexpr unsigned Key() const { return (function << 16) + static_cast<unsigned>(sub); }
    /// The reverse of Key().
    static constexpr QueryId FromKey(unsigned key) { return {key >> 16, static_cast<std::int16_t>(key)}; }
    auto operator<=>(const QueryId&) const = default;
};

/// Whether one answer of the function holds two tables: the funds, then the positions.
constexpr bool IsFundsAndPositions(unsigned function)
{
    return function == FUN_FUNDS_AND_POSITIONS || function == FUN_FUT_FUNDS_AND_POSITIONS ||
           function == FUN_OPT_FUNDS_AND_POSITIONS;
}

/// The messages of the trade channel.
enum TradeMessage : unsigned {
    WM_TRADE_DATA_RESPONSE = 0x5013,  ///< an answer can be read; wParam link << 16, lParam a QueryId::Key()
    WM_TRADE_PUSH_DATA = 0x5210,      ///< the same, unasked
    WM_TRADE_EVENT = 0x5211,          ///< registered for, but without a meaning here
    WM_TRADE_LINK_STATUS = 0x5212,    ///< wParam the link, lParam a LinkStatus
};

/// The state of a link.
enum LinkStatus : int {
    LINK_STATUS_UNKNOWN = 0,
    LINK_STATUS_DOWN = 1,
    LINK_STATUS_LOGGED_IN = 3,
    LINK_STATUS_LOGGED_IN_AGAIN = 5,
};

/// Whether a link in this state takes requests.
constexpr bool IsLinkUsable(int status)
{
    return status == LINK_STATUS_LOGGED_IN || status == LINK_STATUS_LOGGED_IN_AGAIN;
}

/// The result of a request that was carried out.
inline constexpr std::string_view TRADE_RESULT_OK = "000";
/// The result of a request that was refused.
inline constexpr std::string_view TRADE_RESULT_REFUSED = "111";
/// The first character of a result, which alone tells the two apart; a fill marks its order's report carried out.
inline constexpr char RESULT_MARK_OK = TRADE_RESULT_OK.front(), RESULT_MARK_REFUSED = TRADE_RESULT_REFUSED.front();

/// The market numbers of the trade records (cMarket).
enum TradeMarket : std::uint8_t {
    TRADE_MARKET_SZ = 0,
    TRADE_MARKET_SH = 1,
    TRADE_MARKET_TRANSFER = 2,
    TRADE_MARKET_COMMODITY = 7,
    TRADE_MARKET_FUTURES = 10,
};

/// The market text of a shareholder entry ("SZ", "SH", "CF"); empty for other markets.
constexpr std::string_view HolderMarketText(int market)
{
    switch (market) {
    case TRADE_MARKET_SZ:
    case TRADE_MARKET_TRANSFER: return "SZ";
    case TRADE_MARKET_SH: return "SH";
    case TRADE_MARKET_FUTURES: return "CF";
    default: return {};
    }
}

/// The kind of a shareholder account, which settles its currency.
enum TradeMarketKind : std::uint8_t { TRADE_KIND_RMB = 11, TRADE_KIND_HKD = 12, TRADE_KIND_USD = 13 };

/// cAcctClass. Ordinary stock accounts come in two classes.
inline constexpr char ACCT_CLASS_STOCK = '0', ACCT_CLASS_STOCK2 = '1', ACCT_CLASS_CREDIT = '2', ACCT_CLASS_OPTION = '3';
/// cHolderFlag.
inline constexpr char HOLDER_USABLE = '1';
/// cEditable: the covered-call dialog may edit the account fields.
inline constexpr char ACCOUNT_EDITABLE = '1';
/// cDirection and cBsType.
inline constexpr char SIDE_BUY = 'B', SIDE_SELL = 'S', SIDE_ETF_CREATE = 'G', SIDE_ETF_REDEEM = 'H';
/// A side and a credit kind in one character, as the credit tickets and some brokers' rows have it.
inline constexpr char SIDE_FINANCING_BUY = 'o', SIDE_LENDING_SELL = 'p', SIDE_BUY_TO_RETURN = 'q',
                      SIDE_SELL_TO_REPAY = 't';
/// The cBsType of debts that are settled without a trade.
inline constexpr char SIDE_DIRECT_RETURN = 'r', SIDE_DIRECT_REPAY = 's';
/// cCreditKind and cBsSubType. The last only asks how much can be returned from the holdings.
inline constexpr char CREDIT_FINANCING_BUY = '0', CREDIT_LENDING_SELL = '1', CREDIT_BUY_TO_RETURN = '2',
                      CREDIT_SELL_TO_REPAY = '3', CREDIT_DIRECT_RETURN = '4';
/// cOpenClose.
inline constexpr char OFFSET_OPEN = 'K', OFFSET_CLOSE = 'P', OFFSET_CLOSE_TODAY = 'p', OFFSET_EXERCISE = 'X';
/// cExchangeKind: the futures exchange of a contract. Those of Zhengzhou, Dalian and Shanghai share the commodity
/// market.
inline constexpr char EXCHANGE_KIND_INDEX_FUTURES = '0', EXCHANGE_KIND_ZHENGZHOU = '1', EXCHANGE_KIND_DALIAN = '2',
                      EXCHANGE_KIND_SHANGHAI = '3';
/// cHedge.
inline constexpr char HEDGE_SPECULATION = '0', HEDGE_HEDGING = '1', HEDGE_ARBITRAGE = '2';
/// cCovered.
inline constexpr char COVERED_NO = '0', COVERED_YES = '1', COVERED_CLOSE_FIRST = '2';
/// cPriceType. A zero byte is a limit order too.
inline constexpr char PRICE_TYPE_LIMIT = '0', PRICE_TYPE_MARKET = '1';
/// The cPriceType of options, besides PRICE_TYPE_LIMIT: fill or kill, immediate or cancel, rest to a limit order.
inline constexpr char OPTION_PRICE_LIMIT_FOK = '1', OPTION_PRICE_MARKET_IOC = '2', OPTION_PRICE_MARKET_FOK = '3',
                      OPTION_PRICE_MARKET_GTC = '4', OPTION_PRICE_EXERCISE = '5';
/// cOrderCategory.
inline constexpr char CATEGORY_NORMAL = '0', CATEGORY_CANCEL = '1', CATEGORY_REJECTED = '2';
/// cPositionKind of an option holding: a bought right, a sold obligation, or one sold against locked shares.
inline constexpr char OPTION_POSITION_RIGHT = '0', OPTION_POSITION_OBLIGATION = '1', OPTION_POSITION_COVERED = '2';
/// cLockKind.
inline constexpr char COVER_LOCK = 'B', COVER_UNLOCK = 'S';
/// The cOrderKind of a lock or unlock among today's option orders.
inline constexpr char OPTION_ORDER_KIND_LOCK = '6';
/// cCurrency.
inline constexpr char CURRENCY_RMB = '0', CURRENCY_HKD = '1', CURRENCY_USD = '2';
/// cQueryKind.
inline constexpr char QUERY_KIND_ALL = '0', QUERY_KIND_BY_HOLDER = '1', QUERY_KIND_BY_CODE = '2';
/// The bits of cEligibleFlags.
inline constexpr std::uint8_t ELIGIBLE_FINANCING = 1, ELIGIBLE_LENDING = 2, ELIGIBLE_COLLATERAL = 4;

}  // namespace tt
