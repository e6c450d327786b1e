#pragma once

// Turning legs into orders: the quantity rules of a side, the orders of one sending, and the chase and cancel of what
// a sending left working.

#include "base/Calendar.h"
#include "trading/baskets/basketorders/CombOrder.h"
#include "trading/core/api/OrderParams.h"
#include "trading/core/api/TradeMgr.h"
#include "trading/core/cancelchase/api/KCDMgr.h"

namespace tt::trading::basketorders {

/// A weight basket's target for an amount in yuan: the value at the latest price (the previous close before the
/// first trade), in lots of 100, rounded to the nearer lot and never below one lot.
std::int32_t WeightTarget(double weight, double amount, double latest, double previousClose);

/// Which orders a leg window prepares.
enum class LegMode { Buy = 0, Sell = 1, Reorder = 2, Close = 3 };

/// What a leg's target comes to for a size in basket units: target × units, truncated.
std::int64_t SizedTarget(const COMBLEG& leg, double units);

/// The order quantity and note of a leg before sending, from its target, the units, its position and its limits.
void ApplyQuantityRules(COMBLEG& leg, const COMBTRADERULE& rules, double units, LegMode mode);

/// Whether a leg buys (a plain buy, or a credit direction that buys).
bool IsBuyLeg(const COMBLEG& leg);

/// Why the exchange or the account would refuse the leg's order as it stands, by the trading core's one check: the
/// account that it goes from (null: not checked) logged in now with a holder of its market, and a sale no more than the
/// leg has available, odd shares only as all of them. Nothing when it may go, when it orders nothing, or, but for the
/// account, when there is no quote to check it by and the broker decides.
std::optional<std::string> LegOrderRefusal(const COMBLEG& leg, const ACCTINFO* account);

/// The credit kind of a side by the rules' direction (financing buy and its like); 0 for a plain buy or sale.
char CreditKindOf(const COMBTRADERULE& rules, char side);

/// The orders of one sending, all of one function.
struct LegOrderBatch {
    unsigned function = 0;  ///< FUN_STOCK_ORDER or FUN_CREDIT_ORDER; 0 when the account has none for the rules
    std::vector<TRADEPARAM> orders;
    char creditKind = 0;
};

/// The orders of ticked legs for a side ('B' or 'S') and a round, each with the batch code. Legs without quantity
/// or price get an order too, which the trading core leaves out. Sets each leg's credit direction letter.
LegOrderBatch MakeLegOrders(std::span<COMBLEG> legs, const COMBTRADESET& settings, std::string_view batchCode,
                            char side, char round);

/// Sends a batch and tells what became of each leg's order: sent is non-zero when the channel took it, 0 when nothing
/// went. Logs each order that went, each leg that the trading core left out with its reason, and any failure.
SendResult SendLegOrders(ITradeMgr& orders, HWND replyTo, const LegOrderBatch& batch, std::span<const COMBLEG> legs,
                         int acctType, char side);

/// Why the trading core left a leg's order out, or nothing when it went or the leg had nothing to order.
std::optional<UnsentReason> UnsentReasonOf(const SendResult& result, std::span<const COMBLEG> legs, std::size_t leg);

/// Marks the legs that went out as sent now, so that their reports are awaited, and those that the trading core left
/// out as refused, with its reason in the note.
void MarkSent(std::span<COMBLEG> legs, const SendResult& result, const DateTime& now);

/// The cancellable row of a checked line: the same contract number on the same order date.
const tagAns_Fun1025* FindCancellable(std::span<const tagAns_Fun1025> rows, std::string_view contract, int orderDate);

/// The chase (cancel and re-order) or re-order entries of an order's working rows for the service.
std::vector<KCDINFO> MakeChaseEntries(std::span<const tagAns_Fun1025> rows, const ACCTINFO& account,
                                      const COMBTRADERULE& rules);

/// Hands the entries to the service, and adds to the legs still expected only what it then ordered for them.
bool ChaseLegs(CKCDMgr& service, CCombOrderData& order, std::span<const KCDINFO> entries, KCDMode mode);

/// What the service reports of a chase, applied to the order the entry's group code names.
void ApplyChaseResult(CCombOrderData& order, const KCDINFO& entry, ChaseResult result);

inline constexpr std::string_view kChaseFailed = "追单补单失败！";
inline constexpr std::string_view kReportsPending = "部分委托信息尚未返回，请稍后再试！";
inline constexpr std::string_view kAskCancel = "是否撤单？";
inline constexpr std::string_view kCancelFailed = "撤单失败！";
inline constexpr std::string_view kNothingToCancel = "没有可撤单！";
inline constexpr std::string_view kNothingToReorder = "无单可补！";

/// The working rows worth cancelling and ordering again: those of legs that still lack quantity (an opening leg short
/// of its target, a closing leg with something left to close).
std::vector<tagAns_Fun1025> RowsOfUnfinishedLegs(std::span<const tagAns_Fun1025> rows, std::span<const COMBLEG> legs);

/// Whether a leg's last order may still be on its way: sent less than six hours ago and not yet among the account's
/// working orders. Otherwise `remaining` is what its working order still has open (0 without one). A refused order is
/// not the last one: the order beside it may work.
bool IsLegOrderPending(const CombLeg& leg, std::span<const tagAns_Fun1025> rows, std::int32_t now, int& remaining);

/// What a chase orders for a leg: the open rest of its working order (`remaining`), else what its round still lacks
/// (an order of an earlier day whose report never came, or a leg no longer followed): a buy or a short sale in lots of
/// 100, a sale of held shares as its rest stands where the market takes it and no more than it may sell. 0 for
/// nothing to chase.
std::int64_t ChaseQuantity(const COMBLEG& leg, int remaining, int today);

/// "追单补单": orders again, at the chase rules' prices, what each ticked leg still lacks. The service takes the leg's
/// reports so that it orders only what the broker has not already been sent; a leg that it ordered nothing for stays as
/// it was. `requests` counts the legs ordered for; empty message on full success.
struct ChaseOutcome {
    int requests = 0;
    std::string message;
};
ChaseOutcome ReorderUnfilled(CKCDMgr& service, CCombOrderData& order, std::span<const CombLeg> legs,
                             std::span<const tagAns_Fun1025> rows, const ACCTINFO& account, const COMBTRADERULE& rules,
                             std::string_view batchCode, const DateTime& now);

/// The first working order of each ticked leg, for a cancel; empty when the legs have none.
std::vector<KCDINFO> MakeCancelEntries(std::span<const COMBLEG> legs, std::span<const tagAns_Fun1025> rows,
                                       const ACCTINFO& account);

/// The market number of a market text: "SZ" 0, "SH" 1, "SZT" 2, "SP" 7, "CF" 10.
std::uint8_t MarketFromCode(std::string_view market);

/// Price units of an offset index 0..14: 20 up to 20 down.
int PriceOffsetUnits(int index);
/// The price mode of an index of the plain list.
int PriceModeCode(int index);

}  // namespace tt::trading::basketorders
