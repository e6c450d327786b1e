#pragma once

// What the exchange and the account would refuse in an order, checked before its question. Where legs go out as one
// (a stock against a future), a leg that would be refused must hold the others back: sent alone they leave the
// trader unhedged.

#include "base/Export.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "trading/core/api/AcctInfo.h"
#include "trading/core/api/OrderParams.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tt::trading {

/// Why an account cannot send an order for a security now, in the words that name it: its link is not logged in now
/// ("账号88020001未登录", or "账号88020001连接中断" where the link has dropped), or it has no shareholder account of
/// the security's market ("无该市场股东账户"). Nothing when it can. The account is the one that the order would go
/// from, as the desk's registry has it now
/// (`CUserInfoMgr::Renewed`): a copy kept from before a logout names the link that has gone.
TT_API std::optional<std::string> AccountRefusal(const ACCTINFO& account, std::string_view code,
                                                 std::string_view market);
/// The first half of that: why the account's link cannot send now, whatever the security. Nothing when it can.
TT_API std::optional<std::string> LinkRefusal(const ACCTINFO& account);

/// One order as the checks see it.
struct LegOrder {
    const stock_hq& quote;
    /// The account that it goes from, checked first (`AccountRefusal`); null where the caller checked it.
    const ACCTINFO* account = nullptr;
    double price = 0;  ///< yuan
    bool atMarket = false;
    double quantity = 0;
    /// Sells or closes what is held. Odd shares may only be sold, and only all that is left of them.
    bool reduces = false;
    /// Sells borrowed shares, which the exchanges take at no less than the latest trade (before the day's first
    /// trade, the previous close).
    bool lendingSale = false;
    /// The most that the account can order, as the broker last said for this security and direction; unknown: not
    /// checked, and the broker decides.
    std::optional<std::int64_t> most;
    /// What the account has to pay for it, in yuan: cash, or for a financing buy or a lending sale the margin. An
    /// order worth more is refused; unknown: not checked, and the broker decides.
    std::optional<double> funds;
    /// Paid for with margin: a financing buy or a lending sale.
    bool onMargin = false;
    /// Goes as several orders of at most the largest that an exchange takes (shares only: `OrderPieces`).
    bool inPieces = false;
};

/// The largest order that an exchange takes of a security: 1,000 contracts of a future or an option, 1,000,000 shares
/// of anything else. A larger order of shares may go as several; one of contracts is refused.
TT_API std::int64_t LargestOrder(const stock_hq& quote);

/// What orders worth `needed` yuan lack of what the account has available to pay for them, told in one line before
/// their question ("可用资金不足：委托金额1327.00万元，可用资金799.90万元，尚差527.10万元"); `funds` names what pays
/// ("可用资金", "可用保证金"). Nothing when it is enough.
TT_API std::optional<std::string> FundsShortfall(double needed, double available, std::string_view funds = "可用资金");

/// Why the order would be refused, in the words of the refusal ("委托数量须为100的整数倍"); nothing when it may go.
TT_API std::optional<std::string> LegRefusal(const LegOrder& leg);

/// A stock order as a desk's row holds it, checked against its security's quote as it is when it is checked.
struct ListedLeg {
    std::string_view code, market;
    /// As `LegOrder::account`; checked also where the security has no quote.
    const ACCTINFO* account = nullptr;
    double price = 0;  ///< yuan
    std::int64_t quantity = 0;
    /// Sells what is held: no more than is available, and odd shares only as all of them.
    bool sells = false;
    bool lendingSale = false;
    /// What the account can sell of it, for a sale; unknown: not checked, and only whole lots may be sold.
    std::optional<std::int64_t> available;
    /// What the broker would lend of it, for a lending sale; unknown: not checked.
    std::optional<std::int64_t> lendable;
    /// What the account has to pay for it, as `LegOrder::funds`.
    std::optional<double> funds;
    bool onMargin = false;
    bool inPieces = false;
};

/// The same for such an order; nothing when it orders nothing, when it has no price (the trading core leaves it out and
/// says why), or, but for its account, when the security has no quote to check it by and the broker decides.
TT_API std::optional<std::string> ListedLegRefusal(const ListedLeg& leg);

/// An order of a send of many that would be refused: what names it to the trader (account, code, name) and why.
struct RefusedOrder {
    std::string label;
    std::string reason;
};

/// Told when a send of many orders would have some refused: the lines that name them follow.
inline constexpr std::string_view kRefusedOrders = "以下委托不能发送，请修改后再确认：";
/// The same, asked where the desk may send the others on their own.
inline constexpr std::string_view kRefusedOrdersLeftOut = "以下委托不能发送，将不予委托：";
inline constexpr std::string_view kSendTheRest = "是否发送其余委托？";

/// A line for each refused order, "label：reason"; only the first are named, the count says how many there are.
TT_API std::string RefusedOrderLines(std::span<const RefusedOrder> refused);

/// The contracts that a futures close can take now: what is available of the positions on the other side of the
/// order. Where the exchange keeps today's positions apart, a close of today's takes today's, a plain close the older.
TT_API std::int64_t ClosableContracts(std::span<const tagAns_Fun1115_1> positions, const FuturesOrderParam& close);

/// Why the exchange or the account would refuse a futures order: a price beyond the contract's day limits, more
/// contracts than one order takes, a quantity off its trading unit, a close of more than the positions hold, an open of
/// more than `openable`, what the broker last said the order's side may open (unknown: the broker decides), and first
/// the account that it goes from, where given. Nothing when it may go.
TT_API std::optional<std::string> FuturesLegRefusal(const stock_hq& contract, const FuturesOrderParam& order,
                                                    std::span<const tagAns_Fun1115_1> positions,
                                                    std::optional<std::int64_t> openable = std::nullopt,
                                                    const ACCTINFO* account = nullptr);

/// A leg of a close that cannot close all it would today: shares bought today can be sold from the next trading day on.
struct ShortClose {
    std::string_view code, name;
    std::int64_t wanted = 0;    ///< what the close would order
    std::int64_t closable = 0;  ///< what the account can close today
    double price = 0;           ///< yuan, of one share or one contract's unit
};

/// The question before a close that leaves some of its legs open: which legs, what stays of each, and the value
/// that stays unhedged once the other legs close. Only the first legs are named; the count says how many there are.
TT_API std::string OneSidedCloseQuestion(std::span<const ShortClose> legs);

/// What a leg of a close orders once that question is answered: what it would, but never more than the account can
/// close today (nothing when that is none). `closable` is read again after the question: what the question says goes
/// is all that is sent.
TT_API std::int64_t ClosableToday(std::int64_t wanted, std::int64_t closable);

/// Why a leg of a close ordered less than it holds, for its row to tell.
inline constexpr std::string_view kClosableNextDay = "当日买入的股票须下一交易日才能卖出";

/// The state of a closing leg whose close ordered less than it held, once all that it ordered is done: what stays
/// open of it, and why ("未平1000：当日买入的股票须下一交易日才能卖出").
TT_API std::string HeldOverText(std::int64_t left);
/// The same, told by the day: on the day of the close why, from the next day on, when what was bought may be sold,
/// what to do ("未平1000：请平仓补单").
TT_API std::string HeldOverText(std::int64_t left, int closeDate, int today);

}  // namespace tt::trading
