#pragma once

// The records of a combination order: one basket order that has been sent, its legs (one per member security) and
// the orders sent for each leg. The stored ones keep their byte layouts: "CombOrderHead.head", "BasketOrders.Detail",
// "CombTrade.Set" and "CombZDBD.Set" hold them as they stand.

#include "base/FixedText.h"
#include "frameworkapi/tradechannel/LinkRecords.h"
#include "frameworkapi/tradechannel/RecordLayout.h"
#include "trading/core/api/AcctInfo.h"

#include <cstdint>

namespace tt::trading::basketorders {

/// The state letters of a combination order and of a leg.
enum CombState : char {
    COMB_STATE_PREPARED = 'z',  ///< a leg before sending
    COMB_STATE_OPENING = '0',
    COMB_STATE_ADJUSTING = '1',
    COMB_STATE_OPENED = '2',
    COMB_STATE_CLOSING = '3',
    COMB_STATE_CLOSED = '4',
    COMB_STATE_REFUSED = 'x',  ///< a leg whose order was refused
    /// An order whose leg file is missing or damaged, until its account's orders of the day give its legs back.
    COMB_STATE_LEGS_LOST = 'L',
};

/// The round letters: which orders are being followed.
enum CombRound : char { COMB_ROUND_OPEN = '0', COMB_ROUND_CLOSE = '1' };

/// What a leg still waits for.
enum LegTracking : std::int32_t { LEG_TRACK_NONE = 0, LEG_TRACK_WORKING = 1, LEG_TRACK_CHASED = 2 };

/// The status texts of a leg.
inline constexpr std::string_view kLegSent = "已发";
inline constexpr std::string_view kLegError = "错误";
inline constexpr std::string_view kLegPartFilled = "部成";
inline constexpr std::string_view kLegFilled = "已成";
inline constexpr std::string_view kLegChased = "追单";

#pragma pack(push, 1)

/// How one side of a basket is ordered: directions, prices and the buy and sell rules.
struct COMBTRADERULE {
    std::int32_t buyDirection = 0;  ///< 0 "买入", 1 "融资买入", 2 "买券还券"
    std::int32_t buyPriceMode = 0;
    std::int32_t buyOffset = 7;      ///< an index of PriceOffsetUnits; 7 is "不浮动"
    std::int32_t sellDirection = 0;  ///< 0 "卖出", 1 "融券卖出", 2 "卖券还款"
    std::int32_t sellPriceMode = 0;
    std::int32_t sellOffset = 7;
    std::uint8_t noBuyAtLowerLimit = 0;   ///< "跌停不买"
    std::uint8_t useInventory = 0;        ///< "使用库存"
    std::uint8_t noSellAtUpperLimit = 0;  ///< "涨停不卖"
    std::uint8_t notAboveAvailable = 0;   ///< "不超过可用数"
    std::uint8_t sellAllAvailable = 0;    ///< "按账户可用数全卖"
    std::uint8_t reserved29[3] = {};
};
TT_LAYOUT(COMBTRADERULE, 32, (buyPriceMode, 4), (buyOffset, 8), (sellDirection, 12), (sellPriceMode, 16),
          (sellOffset, 20), (noBuyAtLowerLimit, 24), (useInventory, 25), (noSellAtUpperLimit, 26),
          (notAboveAvailable, 27), (sellAllAvailable, 28));

/// The trade settings of one account type.
struct COMBTRADESET {
    std::int32_t firstWord = 0;
    std::int32_t secondWord = 0;
    std::int32_t acctType = ACCT_TYPE_STOCK;
    COMBTRADERULE open;
    COMBTRADERULE close;
    std::uint8_t reserved76[4] = {};
};
TT_LAYOUT(COMBTRADESET, 80, (acctType, 8), (open, 12), (close, 44));

/// Whether a side letter buys: 'B', or a credit direction that buys (financed, or to return lent securities). An
/// order's side holds its credit direction, where it has one; orders saved before that hold 'B' or 'S'.
inline bool IsBuySide(char side)
{
    return side == SIDE_BUY || side == CREDIT_FINANCING_BUY || side == CREDIT_BUY_TO_RETURN;
}

/// The head of a combination order: the whole of "CombOrderHead.head". Kept apart from the arbitrage and strategy
/// positions' heads of like fields: each file has its own layout.
struct COMBORDERHEAD {
    FixedText<32> name;        ///< of the basket
    FixedText<16> orderGroup;  ///< "00A" and four characters; the log's "批号"
    std::uint8_t reserved48[48] = {};
    char state = COMB_STATE_OPENING;
    char side = 'B';  ///< 'B', 'S', or a credit direction digit
    char round = COMB_ROUND_OPEN;
    std::uint8_t reserved99[5] = {};
    std::int64_t orderId = 0;
    std::int32_t completedLegs = 0;
    std::int32_t openDate = 0;
    std::int32_t openTime = 0;
    std::int32_t closeDate = 0;
    std::int32_t closeTime = 0;
    std::uint8_t reserved132[4] = {};
    double units = 0;  ///< basket units, or ten-thousand yuan of a weight basket ("数量(份\万元)")
    double scale = 0;  ///< the order amount in ten-thousand yuan ("规模")
    double buyAmount = 0;
    double buyValue = 0;
    double sellAmount = 0;
    double sellValue = 0;
    double profit = 0;
    double profitRatio = 0;
    double progress = 0;  ///< filled / target over all legs
    std::int32_t accountOnline = 0;
    std::uint8_t reserved212[4] = {};
    ACCTINFO account;
    COMBTRADESET settings;
};
TT_LAYOUT(COMBORDERHEAD, 5784, (orderGroup, 32), (state, 96), (side, 97), (round, 98), (orderId, 104),
          (completedLegs, 112), (openDate, 116), (openTime, 120), (closeDate, 124), (closeTime, 128), (units, 136),
          (scale, 144), (buyAmount, 152), (buyValue, 160), (sellAmount, 168), (sellValue, 176), (profit, 184),
          (profitRatio, 192), (progress, 200), (accountOnline, 208), (account, 216), (settings, 5704));

/// The manager's record of a combination order, which the order lists show.
struct COMBORDERINFO {
    std::int32_t firstQty = 0;   ///< buy fills while opening
    std::int32_t secondQty = 0;  ///< sell fills while opening
    std::int32_t viewNumber = 0;
    std::int32_t followers = 0;
    std::int32_t totalTarget = 0;
    std::int32_t totalFilled = 0;
    COMBORDERHEAD head;
};
TT_LAYOUT(COMBORDERINFO, 5808, (viewNumber, 8), (totalTarget, 16), (totalFilled, 20), (head, 24));

/// One member security of a combination order, as "BasketOrders.Detail" stores it. Kept apart from the arbitrage and
/// strategy legs of like fields: each file has its own layout.
struct COMBLEG {
    FixedText<32> code;
    FixedText<24> name;
    FixedText<16> orderGroup;  ///< of the leg's latest sending: the order's group code and a batch
    FixedText<16> fundAcct;
    FixedText<48> status;  ///< kLegSent ...
    FixedText<64> note;    ///< the contract number of the last report, or the refusal
    FixedText<4> market;
    char state = COMB_STATE_PREPARED;
    char round = COMB_ROUND_OPEN;
    std::uint8_t reserved206[2] = {};
    std::int32_t target = 0;     ///< per basket unit ("样本数量"), or the quantity to close
    std::int32_t lastPrice = 0;  ///< of the last fill, 1/10000 yuan
    std::uint8_t reserved216[4] = {};
    std::int32_t limitState = -1;  ///< a LimitState
    std::int64_t filledQty = 0;
    std::int64_t pendingCloseQty = 0;
    std::int64_t closedQty = 0;
    std::int64_t availableQty = 0;
    std::int64_t holdingQty = 0;
    std::uint8_t reserved264[8] = {};
    double latest = 0;
    double previousClose = 0;
    double avgFillPrice = 0;
    double avgClosePrice = 0;
    double floatingProfit = 0;
    double filledAmount = 0;
    double closedAmount = 0;
    double changeRatio = 0;
    double weight = 0;
    std::int32_t openDate = 0;
    std::int32_t openTime = 0;
    std::int32_t closeDate = 0;
    std::int32_t closeTime = 0;
    char side = 0;             ///< 'B' or 'S'; 0 until a window gives one
    char creditDirection = 0;  ///< '0'..'3'
    std::uint8_t reserved362[2] = {};
    std::int32_t priceMode = 0;
    std::int32_t priceOffset = 0;
    std::int32_t orderPrice = 0;  ///< 1/10000 yuan
    std::int64_t orderQty = 0;
    std::int32_t reportCount = 0;
    std::int32_t reportCapacity = 0;
    std::uint32_t reportsSlot = 0;  ///< a pointer in the old format; written 0, ignored on reading
    std::int32_t tracking = LEG_TRACK_NONE;
    std::int32_t outstandingQty = 0;  ///< sent and still expected
    std::int32_t openCancellableQty = 0;
    std::int32_t inventoryUsed = 0;  ///< shares taken from the holding instead of bought
    std::int32_t fixedPrice = 0;
    std::uint8_t reserved416[4] = {};
    std::int32_t chaseState = 0;
    double inventoryPrice = 0;
    std::uint8_t reserved432[8] = {};
    std::int32_t sendStamp = 0;  ///< on the 30-day clock
    std::uint8_t reserved444[4] = {};
};
TT_LAYOUT(COMBLEG, 448, (name, 32), (orderGroup, 56), (fundAcct, 72), (status, 88), (note, 136), (market, 200),
          (state, 204), (round, 205), (target, 208), (lastPrice, 212), (limitState, 220), (filledQty, 224),
          (pendingCloseQty, 232), (closedQty, 240), (availableQty, 248), (holdingQty, 256), (latest, 272),
          (previousClose, 280), (avgFillPrice, 288), (avgClosePrice, 296), (floatingProfit, 304), (filledAmount, 312),
          (closedAmount, 320), (changeRatio, 328), (weight, 336), (openDate, 344), (closeDate, 352), (side, 360),
          (creditDirection, 361), (priceMode, 364));
TT_LAYOUT(COMBLEG, 448, (priceOffset, 368), (orderPrice, 372), (orderQty, 376), (reportCount, 384),
          (reportCapacity, 388), (reportsSlot, 392), (tracking, 396), (outstandingQty, 400), (openCancellableQty, 404),
          (inventoryUsed, 408), (fixedPrice, 412), (chaseState, 420), (inventoryPrice, 424), (sendStamp, 440));

/// One order sent for a leg, with its report.
struct LEGORDERREPORT {
    std::uint8_t reserved0[12] = {};
    std::int32_t openQty = 0;  ///< not yet filled or withdrawn
    std::int32_t openCancellableQty = 0;
    std::uint8_t reserved20[4] = {};
    struExchangeOrderInfo report;
    std::uint8_t reserved209[3] = {};
};
TT_LAYOUT(LEGORDERREPORT, 212, (openQty, 12), (openCancellableQty, 16), (report, 24));

/// A member to be replaced because it cannot be traded today.
struct PREREPSTOCK {
    FixedText<32> code;
    FixedText<24> name;
    std::uint8_t reserved56[1] = {};
    FixedText<4> market;
    std::uint8_t reserved61[35] = {};
    std::int32_t state = 0;  ///< 0 "涨停", 1 "跌停", 2 "停牌"
    std::int32_t quantity = 0;
    std::int32_t checked = 1;  ///< to be replaced
    std::uint8_t reserved108[4] = {};
    double latest = 0;
    double previousClose = 0;
};
TT_LAYOUT(PREREPSTOCK, 128, (name, 32), (market, 57), (state, 96), (quantity, 100), (checked, 104), (latest, 112),
          (previousClose, 120));

/// A stock that takes over the value of replaced members; stored in "StopReplace_<id>.set".
struct REPSTOCK {
    FixedText<32> code;
    FixedText<24> name;
    std::uint8_t reserved56[1] = {};
    FixedText<4> market;
    std::uint8_t reserved61[3] = {};
    std::int32_t currentQty = 0;  ///< of this code among the order's legs
    std::int32_t replaceQty = 0;  ///< shares to add
    std::int32_t fixed = 0;       ///< taken over from an unchecked member: kept out of a recalculation
    std::uint8_t reserved76[12] = {};
    double latest = 0;
    double previousClose = 0;
    double weightPercent = 0;
    double weight = 0;
    double amount = 0;
    std::uint8_t reserved128[16] = {};
};
TT_LAYOUT(REPSTOCK, 144, (market, 57), (currentQty, 64), (replaceQty, 68), (fixed, 72), (latest, 88),
          (previousClose, 96), (weightPercent, 104), (weight, 112), (amount, 120));

/// The replacement settings of one basket.
struct STOPREPHEAD {
    std::uint8_t replaceHalted = 0;
    std::uint8_t replaceUpperLimit = 0;
    std::uint8_t replaceLowerLimit = 0;
    std::uint8_t equalWeight = 0;
    std::uint8_t reserved4[4] = {};
    std::int64_t basketId = 0;
    std::int32_t mode = 0;  ///< 0 "自设替代品种", 1 "分配给其余品种"
    std::int32_t storedCount = 0;
    std::int32_t listedCount = 0;
    std::uint8_t reserved28[36] = {};
    std::uint32_t recordsSlot = 0;  ///< a pointer in the old format; written 0, ignored on reading
    std::uint8_t reserved68[4] = {};
};
TT_LAYOUT(STOPREPHEAD, 72, (basketId, 8), (mode, 16), (storedCount, 20), (listedCount, 24), (recordsSlot, 64));

#pragma pack(pop)

/// The stored limits of "BasketOrders.Detail": more is kept in memory, but not across a restart.
inline constexpr int kMostStoredLegs = 2000;
inline constexpr int kMostStoredDeals = 2000;
inline constexpr int kMostStoredReports = 1000;
/// Most legs of one sending.
inline constexpr int kMostLegs = 3000;
/// Most combination orders that one account may have.
inline constexpr int kMostOrdersPerAccount = 32;

}  // namespace tt::trading::basketorders
