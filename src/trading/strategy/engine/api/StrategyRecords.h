#pragma once

// The strategy engine's records: strategies and their legs, positions with their detail rows and order records,
// the seen notices and the trade settings. Every one of them is stored in a file, so each has its exact bytes.

#include "base/FixedText.h"
#include "frameworkapi/tradechannel/LinkRecords.h"
#include "frameworkapi/tradechannel/RecordLayout.h"

#include <cstdint>

namespace tt::strategy {

/// Every engine notice is WM_TRADE_NOTIFY with one of these as wParam.
enum StrategyEvent : int {
    STRATEGY_EVENT_TL_OPENED = 2001,
    STRATEGY_EVENT_CUR_TL_CHANGED = 2002,  ///< lParam a CurTLChange
    STRATEGY_EVENT_LIST_CHANGED = 2003,    ///< lParam 1 published strategies, 0 own ones
    STRATEGY_EVENT_LIST_READY = 2004,      ///< lParam 1 legs of a published strategy, 0 of an own one
    STRATEGY_EVENT_MESSAGES = 2005,
    STRATEGY_EVENT_NOTIFICATIONS = 2006,
    STRATEGY_EVENT_NOTICE_CONTENT = 2007,
    STRATEGY_EVENT_TL_DELETED = 2010,  ///< lParam 0 deleted, 1 the position did not stop in time
    STRATEGY_EVENT_TL_CLOSING = 2011,
    STRATEGY_EVENT_TL_TOTALS = 2012,
};

/// What changed about the current position (lParam of STRATEGY_EVENT_CUR_TL_CHANGED).
enum CurTLChange : int { CUR_TL_SWITCHED = 0, CUR_TL_LEGS = 1, CUR_TL_CANCELLABLE = 2, CUR_TL_TODAY_ORDERS = 3 };

/// The kinds of a strategy head.
enum StrategyKind : std::int32_t {
    STRATEGY_KIND_STRATEGY = 0,
    STRATEGY_KIND_MESSAGE = 1,
    STRATEGY_KIND_NOTIFICATION = 2
};

/// The credit kind of a leg's order that is not on credit. The sides and the other kinds are the trade channel's.
inline constexpr char CREDIT_NONE = 0;

#pragma pack(push, 1)

/// One strategy, message or notification; own strategies store it as block 0 of their file.
struct STRATEGYHEAD {
    FixedText<16> label;
    std::uint8_t reserved16[2] = {};
    FixedText<32> id;        ///< own strategies: the creation stamp
    FixedText<32> secondId;  ///< with the id, names one notice
    std::uint8_t reserved82[2] = {};
    FixedText<40> sortKey;  ///< "%8d%d%d" of sortNumber, updateDate, updateTime
    std::int32_t updateDate = 0;
    std::int32_t updateTime = 0;
    std::int32_t secondDate = 0;
    std::int32_t secondTime = 0;
    std::int32_t createDate = 0;  ///< own strategies: the import
    std::int32_t createTime = 0;
    std::int32_t kind = STRATEGY_KIND_STRATEGY;
    std::int32_t sortNumber = 0;
    std::int32_t state = 0;  ///< of a published strategy; 2 makes a position show the text
    std::uint8_t reserved160[4] = {};
    FixedText<34> name;
    FixedText<258> text;
    std::uint8_t reserved456[260] = {};
    std::int32_t published = 0;
    std::int32_t longCount = 0;  ///< own strategies
    std::int32_t shortCount = 0;
    double proportionSum = 0;  ///< as read, own strategies
    std::int32_t unread = 0;   ///< notifications
    std::uint8_t reserved740[4] = {};
};
TT_LAYOUT(STRATEGYHEAD, 744, (id, 18), (secondId, 50), (sortKey, 84), (updateDate, 124), (updateTime, 128),
          (secondDate, 132), (secondTime, 136), (createDate, 140), (createTime, 144), (kind, 148), (sortNumber, 152),
          (state, 156), (name, 164), (text, 198), (published, 716), (longCount, 720), (shortCount, 724),
          (proportionSum, 728), (unread, 736));

/// One leg of a strategy; own strategies store their legs as blocks 1 and 2.
struct STRATEGYLEG {
    FixedText<32> code;
    FixedText<24> name;
    FixedText<4> market;
    std::uint8_t reserved60[4] = {};
    double proportion = 0;  ///< the leg's share of the strategy
    char side = 0;          ///< own strategies, and the open panel
    char creditKind = CREDIT_NONE;
    std::uint8_t reserved74[2] = {};
    std::int32_t targetQty = 0;  ///< the open panel fills the three
    std::uint8_t reserved80[16] = {};
    double lendableQty = 0;  ///< the open panel's, for lending sales
    std::int32_t orderQty = 0;
    std::int32_t orderPrice = 0;  ///< × 10000
    std::uint8_t reserved112[8] = {};
    std::int32_t limitState = 0;  ///< the open panel's LimitState of the security, when it fills the leg
    FixedText<256> description;   ///< published strategies, in the first leg of each side
    std::uint8_t reserved380[4] = {};
};
TT_LAYOUT(STRATEGYLEG, 384, (name, 32), (market, 56), (proportion, 64), (side, 72), (creditKind, 73), (targetQty, 76),
          (lendableQty, 96), (orderQty, 104), (orderPrice, 108), (limitState, 120), (description, 124));

/// A notice that the user has read, as "NotifyInfo.info" keeps it.
struct SeenNotice {
    FixedText<32> id;
    FixedText<32> secondId;
    std::uint8_t reserved64[2] = {};
};
TT_LAYOUT(SeenNotice, 66, (secondId, 32));

/// Why a position's own account does not follow its orders now.
enum AccountDown : std::int32_t { ACCOUNT_UP = 0, ACCOUNT_LOGGED_OUT = 1, ACCOUNT_LINK_LOST = 2 };

/// The phases of a position.
enum TLPhase : std::int32_t { TL_OPENING = 0, TL_OPENED = 1, TL_CLOSING = 2, TL_CLOSED = 3 };

/// The head of one position, the only block of "StrategyTLHead.head". Fields marked request are the open or close
/// panel's; the engine keeps them. Kept apart from the arbitrage desks' heads of the same name: each desk's file has
/// its own layout.
struct STRATEGYTLHEAD {
    std::int64_t id = 0;
    FixedText<32> strategyId;
    /// 1 for a head made again from the legs, which do not tell the amount that was asked: `openScale` is not known.
    std::int32_t scaleUnknown = 0;
    std::int32_t sequence = 0;
    std::int32_t strategyState = 0;
    FixedText<36> strategyName;
    std::int32_t phase = TL_OPENING;
    std::uint8_t reserved92[4] = {};
    double openScale = 0;  ///< money; the request gives units of 10,000
    double openAmount = 0;
    double closeAmount = 0;
    double fees = 0;
    double longValue = 0;
    double shortValue = 0;
    double longProfit = 0;
    double shortProfit = 0;
    double profit = 0;
    double profitRatio = 0;  ///< percent
    FixedText<258> prompt;
    std::uint8_t reserved434[2] = {};
    std::int32_t openDate = 0;
    std::int32_t openTime = 0;
    std::int32_t closeDate = 0;
    std::int32_t closeTime = 0;
    std::int32_t strategyDate = 0;
    std::int32_t strategyTime = 0;
    /// 1 while a position read back has not taken up its orders of the day from the account, so that its progress is
    /// not known; worked out in memory, 0 on disk.
    std::int32_t ordersUnread = 0;
    /// While the position's own account cannot follow its orders: `ACCOUNT_LOGGED_OUT` or `ACCOUNT_LINK_LOST`; worked
    /// out in memory, 0 on disk.
    std::int32_t accountDown = 0;
    std::int32_t openedLegs = 0;
    std::uint8_t reserved472[12] = {};
    std::int32_t closedLegs = 0;
    std::uint8_t reserved488[4] = {};
    std::int32_t longPriceMode = 0;  ///< request, from here to closeOptions
    std::int32_t longPriceOffset = 0;
    std::int32_t shortPriceMode = 0;
    std::int32_t shortPriceOffset = 0;
    std::int32_t longFunction = 0;
    std::int32_t shortFunction = 0;
    FixedText<32> longTradeKind;
    FixedText<32> shortTradeKind;
    std::int32_t longCount = 0;
    std::int32_t shortCount = 0;
    FixedText<16> fundAccount;
    std::int32_t accountType = 0;  ///< 1 ordinary, 4 credit, 2 futures
    FixedText<16> orderTag;
    std::uint8_t closeOptions[4] = {};
    std::int32_t upperLimitLegsAllowed = 0;  ///< request: legs at their upper limit may be ordered
    std::int32_t lowerLimitLegsAllowed = 0;
    std::int32_t published = 0;
    std::int32_t ofCurrentAccount = 0;  ///< recomputed, meaningless on disk
    std::uint8_t reserved644[4] = {};
};
TT_LAYOUT(STRATEGYTLHEAD, 648, (strategyId, 8), (sequence, 44), (strategyState, 48), (strategyName, 52), (phase, 88),
          (openScale, 96), (openAmount, 104), (closeAmount, 112), (fees, 120), (longValue, 128), (shortValue, 136),
          (longProfit, 144), (shortProfit, 152), (profit, 160), (profitRatio, 168), (prompt, 176), (openDate, 436),
          (openTime, 440), (closeDate, 444), (closeTime, 448), (strategyDate, 452), (strategyTime, 456),
          (ordersUnread, 460), (openedLegs, 468), (closedLegs, 484), (longPriceMode, 492), (longPriceOffset, 496),
          (shortPriceMode, 500), (shortPriceOffset, 504), (longFunction, 508), (shortFunction, 512),
          (longTradeKind, 516), (shortTradeKind, 548), (longCount, 580), (shortCount, 584), (fundAccount, 588),
          (accountType, 604), (orderTag, 608), (closeOptions, 624), (published, 636), (ofCurrentAccount, 640));
static_assert(offsetof(STRATEGYTLHEAD, scaleUnknown) == 40 && offsetof(STRATEGYTLHEAD, accountDown) == 464 &&
              offsetof(STRATEGYTLHEAD, upperLimitLegsAllowed) == 628 &&
              offsetof(STRATEGYTLHEAD, lowerLimitLegsAllowed) == 632);

/// One order of a leg: its report, and what the deals made of it.
struct TLOrderRecord {
    struExchangeOrderInfo report;
    std::uint8_t reserved185[3] = {};
    std::int32_t filledQty = 0;
    std::int32_t fillPrice = 0;  ///< × 10000
    std::int32_t outstandingQty = 0;
    std::int32_t dealSecondPrice = 0;
    std::int32_t dealCancelledValue = 0;
};
TT_LAYOUT(TLOrderRecord, 208, (filledQty, 188), (fillPrice, 192), (outstandingQty, 196), (dealSecondPrice, 200),
          (dealCancelledValue, 204));

/// Where a leg's order stands.
enum LegOrderState : std::int32_t { LEG_FREE = -1, LEG_ACCEPTED = 0, LEG_SENT = 1 };
/// Which side of the strategy a leg is on.
enum LegList : std::int32_t { LEG_LIST_LONG = 1, LEG_LIST_SHORT = 2 };

/// The detail row of one leg of a position, block 0 of "StrategyTLDetail.Detail". Its order records live beside it
/// (TLLeg::orders); the stored form keeps their count and zeros where the array was.
struct STRATEGYTLLEG {
    FixedText<32> code;
    FixedText<24> name;
    FixedText<4> market;
    std::int32_t targetQty = 0;
    std::int32_t orderQty = 0;  ///< of the next send
    std::int32_t orderState = LEG_FREE;
    std::int32_t orderPrice = 0;  ///< × 10000
    std::int32_t filledQty = 0;   ///< of the current phase
    std::int32_t onOrderQty = 0;
    std::int32_t sendTime = 0;  ///< hhmmss, 0 after a failure
    std::int32_t toOpenQty = 0;
    std::int32_t toCloseQty = 0;
    std::int32_t openedQty = 0;
    std::int32_t closedQty = 0;
    FixedText<80> status;
    double profit = 0;
    double fees = 0;
    double marketValue = 0;
    std::uint8_t reserved208[8] = {};
    char side = 0;
    char creditKind = CREDIT_NONE;
    std::uint8_t reserved218[2] = {};
    std::int32_t limitState = 0;  ///< the close panel's LimitState of the security, when it fills the leg
    std::uint8_t reserved224[4] = {};
    FixedText<16> orderTag;
    double openFees = 0;  ///< what the broker charged for the opening's deals, as they told it
    double closeFees = 0;
    std::uint8_t reserved260[240] = {};
    std::int32_t holdingQty = 0;  ///< of the security in the account
    double holdingValue = 0;      ///< from the account's position row
    std::uint8_t reserved512[8] = {};
    double lendableQty = 0;  ///< the close panel's
    double openAmount = 0;
    double closeAmount = 0;
    double openAvgPrice = 0;
    double closeAvgPrice = 0;
    std::int32_t list = LEG_LIST_LONG;
    std::int32_t openDate = 0;  ///< the position's opening, which later sends leave as it is
    std::int32_t openTime = 0;
    std::int32_t closeDate = 0;  ///< when the broker first took the leg's closing order; 0 before

    std::int32_t closeTime = 0;
    std::uint8_t reserved580[8] = {};
    std::int32_t orderCapacity = 0;  ///< stored as 0
    std::int32_t orderCount = 0;
    std::uint32_t orderArray = 0;  ///< a pointer slot: written 0, never read
    struExchangeOrderInfo lastReport;
    std::uint8_t reserved785[7] = {};

    /// The order state once an order of the leg came to nothing: free, unless another of its orders still works,
    /// whose cancels and deals the leg follows on.
    std::int32_t FreeUnlessWorking() const { return onOrderQty > filledQty ? LEG_ACCEPTED : LEG_FREE; }
};
TT_LAYOUT(STRATEGYTLLEG, 792, (name, 32), (market, 56), (targetQty, 60), (orderQty, 64), (orderState, 68),
          (orderPrice, 72), (filledQty, 76), (onOrderQty, 80), (sendTime, 84), (toOpenQty, 88), (toCloseQty, 92),
          (openedQty, 96), (closedQty, 100), (status, 104), (profit, 184), (fees, 192), (marketValue, 200), (side, 216),
          (creditKind, 217), (limitState, 220), (orderTag, 228), (openFees, 244), (closeFees, 252), (holdingQty, 500),
          (holdingValue, 504), (lendableQty, 520), (openAmount, 528), (closeAmount, 536), (openAvgPrice, 544),
          (closeAvgPrice, 552), (list, 560), (openDate, 564), (openTime, 568), (closeDate, 572), (closeTime, 576),
          (orderCapacity, 588), (orderCount, 592), (orderArray, 596), (lastReport, 600));

/// The open and close panels' saved choices, block 0 of "Trade.Set": two triples each of (option, price-mode
/// index, price-offset index).
struct TRADESET_RECORD {
    // Before the first file, each side orders at the automatic price without an offset (the 8th of the offsets).
    std::int32_t open[6] = {0, 0, 7, 0, 0, 7};
    std::int32_t close[6] = {0, 0, 7, 0, 0, 7};
};
TT_LAYOUT(TRADESET_RECORD, 48, (close, 24));

#pragma pack(pop)

}  // namespace tt::strategy
