#pragma once

// Sending a new combination order: the order is on file with its legs marked as going out before they go as one
// batch of its group, put back when none went, and written again with what became of each. The files are written
// behind the window thread, which sends once they are on disk.

#include "trading/baskets/basketorders/Codes.h"
#include "trading/baskets/basketorders/CombOrderMgr.h"
#include "trading/baskets/basketorders/LegOrders.h"

namespace tt::trading::basketorders {

inline constexpr std::string_view kTooManyOrders = "当前账号操作的组合已达上限32个！\n请删除部分组合单后再新建组合单！";
inline constexpr std::string_view kSendFailed = "发单失败！";
inline constexpr std::string_view kNoAccount = "请先登录证券或信用账户！";
/// Follows the name of an account that cannot send now ("账号88010001未登录，委托未发送！").
inline constexpr std::string_view kNothingSent = "委托未发送！";
/// Told with the count, the reason and the codes of legs that the trading core left out: "1只成份股没有委托价格，委托未
/// 发送：000001".
inline constexpr const char* kUnsentLegs = "%d只成份股%s，委托未发送：%s";
inline constexpr std::string_view kNothingTicked = "未选择委托品种，请重新选择！";
/// A new order while the files of the one before are still being written.
inline constexpr std::string_view kStillFiling = "上一组合单正在发出，请稍候再试！";
/// A new order whose files were still being written as the user's document closed: it never went out.
inline constexpr std::string_view kClosedBeforeSent = "用户文档已关闭，组合单委托未发出！";

inline constexpr std::string_view kStillWorking = "当前组合还有可撤单委托。\n请先完成撤单！";
inline constexpr std::string_view kNothingToClose = "无可平单！";
/// Added when the legs hold shares that none of them may sell yet.
inline constexpr std::string_view kNotSellableToday = "\n成份股可用数量为0：当日买入的股票须下一交易日才能卖出。";

/// What the order window hands over: the ticked legs, sized and priced.
struct NewOrderRequest {
    std::string name;  ///< of the basket
    char side = SIDE_BUY;
    double units = 1;  ///< basket units, or ten-thousand yuan of a weight basket
    /// A weight basket's legs carry the whole of their targets; a quantity basket's, what one unit holds.
    bool weightBasket = false;
    double scale = 0;  ///< the amount in ten-thousand yuan
    ACCTINFO account;
    COMBTRADESET settings;
    std::vector<COMBLEG> legs;
    int viewNumber = 0;
};

/// The outcome; a message for the user when it failed, or when some legs did not go for want of a price.
struct SendOutcome {
    std::int64_t orderId = 0;
    std::string message;
    std::vector<COMBLEG> legs;  ///< as sent, for the leg engine
    explicit operator bool() const { return orderId > 0; }
};

/// Refused when the account has its most orders, no leg is ticked or the order before still waits for its files:
/// `sent` hears that before the return. Otherwise the order is listed and its files handed over, and once they are
/// on disk its legs go out; `sent` hears then, on the window thread, of the order, of a sending of which no order went
/// out, or of files that could not be written (and nothing went out). A release of the manager before they are on
/// disk withdraws the order: `sent` hears of it within the release, and nothing goes out.
void SendNewOrder(CCombOrderDataMgr& orders, OrderGroupCounter& codes, std::shared_ptr<ITradeMgr> trade, HWND replyTo,
                  NewOrderRequest request, std::function<void(SendOutcome)> sent);

/// More orders for ticked legs of an order ("补单"), in a new batch of its group.
struct FollowUpRequest {
    std::int64_t orderId = 0;
    char side = SIDE_BUY;
    COMBTRADESET settings;
    std::vector<COMBLEG> legs;  ///< ticked, sized and priced
};

SendOutcome SendReorder(CCombOrderDataMgr& orders, OrderGroupCounter& codes, ITradeMgr& trade, HWND replyTo,
                        FollowUpRequest request);

/// "补单": for each opening leg still short of its target, what it lacks beyond its fills and its working orders,
/// sized by the open rules (a buy at its lower limit is left out when the rules say so). Legs that lack nothing are
/// left out; the inventory an opening took is not ordered again.
std::vector<COMBLEG> MakeReorderLegs(std::span<const COMBLEG> legs, std::span<const tagAns_Fun1025> working,
                                     const COMBTRADERULE& rules);

/// The side letter of a follow-up sending of an order of this side ('B', 'S', or a credit direction digit).
char SendingSide(char orderSide);

/// The legs that close a fraction (0.5 for "1/2") of what each leg of an order holds, sized by the close rules.
std::vector<COMBLEG> MakeCloseLegs(std::span<const COMBLEG> legs, double fraction, const COMBTRADERULE& rules);

/// The closing orders ("平仓"): refused while orders of the combination still work, or when nothing is left to close.
/// Why an order cannot be closed now: it still has working orders, or nothing opened that is not closed.
std::optional<std::string_view> CloseRefusal(const CCombOrderData& order);

SendOutcome SendClose(CCombOrderDataMgr& orders, OrderGroupCounter& codes, ITradeMgr& trade, HWND replyTo,
                      FollowUpRequest request);

}  // namespace tt::trading::basketorders
