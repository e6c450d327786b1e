#pragma once

// The records of futures-spot arbitrage. The position files keep ARBHEAD, ARBDETAIL, ARBTRADEROW, ARBLEG and
// ARBORDERITEM byte for byte, the settings files TRADESETBLOCK, so their layouts are fixed. Prices in integers are
// 1/10000 yuan; quantities are signed: long positive, short negative.

#include "frameworkapi/tradechannel/LinkRecords.h"
#include "frameworkapi/tradechannel/RecordLayout.h"
#include "frameworkapi/ui/Types.h"
#include "trading/core/api/AcctInfo.h"

#include <array>
#include <cstdint>

namespace tt::trading::indexarbitrage {

/// Where a leg, a position row or a head stands.
enum LegState : std::int32_t {
    LEG_OPENING = 1,
    LEG_OPENED = 3,
    LEG_CLOSING = 4,
    LEG_CLOSED = 5,
};
/// The texts of the states, as the lists show them.
inline constexpr std::string_view kOpeningText = "正在开仓", kOpenedText = "开仓OK", kClosingText = "正在平仓",
                                  kClosedText = "平仓OK";
/// A position that is not complete while none of its orders works any more.
inline constexpr std::string_view kOpenUnfinishedText = "开仓未完成", kCloseUnfinishedText = "平仓未完成";
constexpr bool IsOpeningState(int state)
{
    return state == LEG_OPENING || state == LEG_OPENED;
}
constexpr bool IsClosingState(int state)
{
    return state == LEG_CLOSING || state == LEG_CLOSED;
}

/// Where the orders of a leg stand.
enum OrderStep : std::int32_t {
    STEP_IDLE = 0,
    STEP_REPORTED = 1,
    STEP_SENT = 2,  ///< waiting for its report; never sent again before it comes
    STEP_REFUSED = 3,
};

/// Which way a position trades.
enum ArbDirection : std::int32_t {
    ARB_FORWARD = 0,  ///< buy the basket, sell the futures
    ARB_REVERSE = 1,
};

/// What a wave of orders does to the legs it sends.
enum WaveMode : int {
    WAVE_OPEN = 1,
    WAVE_REORDER = 2,
    WAVE_CLOSE = 3,
};

/// The prefix of the batch numbers, apart from the other trading modules'.
inline constexpr std::string_view kBatchPrefix = "00D";
/// The length of a position's batch number, and of a wave's.
inline constexpr std::size_t kPositionBatchLength = 7, kWaveBatchLength = 11;

/// The account types of the legs, as TradeCore numbers them.
enum LegAccount : std::int32_t { LEG_STOCK = 1, LEG_FUTURES = 2, LEG_CREDIT = 4 };

/// The notices of the plug-in's managers: the wParam of WM_TRADE_NOTIFY.
enum Notice : WPARAM {
    NOTICE_ARB_CHANGED = 325,   ///< a position changed or was deleted
    NOTICE_ARB_CREATED = 331,   ///< a position was created
    NOTICE_ARB_ACCOUNTS = 332,  ///< other accounts: other positions are current
    NOTICE_COMB_CHANGED = 4000,
    NOTICE_FUT_CHANGED = 4001,
    NOTICE_REP_STOP = 0x5100,
    NOTICE_REP_LIST = 0x5101,
    NOTICE_REP_SELECT = 0x5102,
    NOTICE_REP_CALC = 0x5104,
    NOTICE_REP_BEGIN = 0x5105,
    NOTICE_REP_END = 0x5106,
    NOTICE_REP_REMOVED = 0x5107,
};
/// The lParam of NOTICE_COMB_CHANGED.
enum CombChange : LPARAM { COMB_LIST_RELOADED = 1, COMB_SELECTED = 2, COMB_REFRESHED = 3 };
/// The lParam of NOTICE_FUT_CHANGED.
enum FutChange : LPARAM { FUT_SELECTED = 1, FUT_QUOTES = 2, FUT_PICKED = 3 };

#pragma pack(push, 1)

/// One row of a futures family: the index in row 0, the listed contracts after it. Orders keep the index row.
struct FUTROW {
    FixedText<24> code;
    FixedText<24> name;
    std::uint8_t market = 0;  ///< 10 for contracts, 0 for the index
    FixedText<7> marketText;  ///< "SH" for the index, "CF" for contracts
    double last = 0;
    double previousClose = 0;
    double change = 0;
    double changeRatio = 0;  ///< a fraction
    double basis = 0;        ///< contract less the index's last price
    std::int32_t openInterest = 0;
    std::uint8_t reserved100[4] = {};
    double basisRatio = 0;      ///< basis over the index's last price
    double calendarSpread = 0;  ///< contract less the first contract
    std::int32_t multiplier = 0;
    std::uint8_t reserved124[4] = {};
};
TT_LAYOUT(FUTROW, 128, (name, 24), (market, 48), (marketText, 49), (last, 56), (previousClose, 64), (change, 72),
          (changeRatio, 80), (basis, 88), (openInterest, 96), (basisRatio, 104), (calendarSpread, 112),
          (multiplier, 120));

/// The order settings of one leg.
struct TRADESETUNIT {
    FixedText<32> tradeType;  ///< a text of CTradeTypeMgr
    char side = 0;
    char kind = 0;  ///< OFFSET_OPEN or OFFSET_CLOSE for futures, a credit kind, or 0
    char flag = 0;
    std::uint8_t reserved35 = 0;
    std::int32_t priceMode = 0;     ///< index into the stock or futures price-mode table
    std::int32_t priceOffset = 7;   ///< index into the stock or futures offset table; 7 is no offset
    std::int32_t limitSwitch = -1;  ///< "跌停不买" / "涨停不卖"; 1 on
    std::int32_t holdSwitch = -1;   ///< "使用库存" / "不超可用"; 1 on
    std::int32_t hedge = 0;         ///< futures: 0 speculation, 1 hedging, 2 arbitrage
};
TT_LAYOUT(TRADESETUNIT, 56, (side, 32), (kind, 33), (flag, 34), (priceMode, 36), (priceOffset, 40), (limitSwitch, 44),
          (holdSwitch, 48), (hedge, 52));

/// The slots of a block: opening units, then closing units.
enum TradeSlot : int {
    SLOT_STOCK_OPEN = 0,
    SLOT_CREDIT_OPEN = 1,
    SLOT_FUTURES_OPEN = 2,
    SLOT_STOCK_CLOSE = 3,
    SLOT_CREDIT_CLOSE = 4,
    SLOT_FUTURES_CLOSE = 5,
};
inline constexpr int kCloseSlots = SLOT_STOCK_CLOSE;

/// The settings of all legs of one direction.
struct TRADESETBLOCK {
    std::array<TRADESETUNIT, 6> units = {};
};
static_assert(sizeof(TRADESETBLOCK) == 336);

/// One entry of the trade-type tables.
struct TRADETYPE {
    FixedText<32> text;
    char side = 0;
    char kind = 0;
    char flag = 0;
    std::uint8_t reserved35 = 0;
    std::int32_t function = 0;
};
TT_LAYOUT(TRADETYPE, 40, (side, 32), (kind, 33), (flag, 34), (function, 36));

/// One security of an arbitrage order and what is ordered for it. Its order items live beside it, never in it. Kept
/// apart from the basket orders' COMBLEG: each is the 624- or 448-byte leg of its own desk's position files.
struct ARBLEG {
    FixedText<32> code;
    FixedText<24> name;
    FixedText<8> market;      ///< "SZ", "SH", "CF"
    FixedText<32> tradeType;  ///< the text of the setting unit in use
    char side = 0;
    char kind = 0;   ///< 0 a stock order, a credit kind, or OFFSET_OPEN / OFFSET_CLOSE
    char hedge = 0;  ///< sent as '0' when 0
    std::uint8_t reserved99 = 0;
    std::int32_t sendFlag = 0;  ///< 1: the leg takes part in the next wave
    std::int32_t accountType = 0;
    std::int32_t fullQty = 0;    ///< the basket's quantity, or the futures lots
    std::int32_t targetQty = 0;  ///< of the current wave
    std::int32_t state = 0;
    FixedText<32> stateText;
    FixedText<32> changeText;  ///< "%.2f", "涨停", "跌停", "停牌"
    double changePct = 0;
    double last = 0;
    FixedText<32> priceText;  ///< the price mode and its offset
    std::int32_t priceMode = 0;
    std::int32_t priceOffset = 0;
    std::int32_t orderPrice = 0;
    std::int32_t orderQty = 0;  ///< what the next wave sends
    std::int32_t filledQty = 0;
    std::uint8_t reserved252[4] = {};
    double avgFillPrice = 0;
    std::int32_t holdQty = 0;
    std::int32_t availQty = 0;
    FixedText<64> remark;   ///< the broker's reason of the last refusal
    FixedText<16> batchNo;  ///< of the wave: the position's seven characters and four more
    std::int32_t direction = ARB_FORWARD;
    std::int32_t sentQty = 0;  ///< raised by each order sent, lowered by what failed or was cancelled
    std::int32_t orderStep = STEP_IDLE;
    std::uint8_t reserved364[4] = {};
    FUTROW indexRow;
    std::int32_t prefilledQty = 0;  ///< covered by a position already held
    std::uint8_t reserved500[12] = {};
    double previousClose = 0;
    double plannedExposure = 0;  ///< yuan: stocks less futures at confirm
    double filledExposure = 0;
    std::uint8_t reserved536[48] = {};
    std::int32_t extraQty1 = 0;  ///< of a further wave
    std::int32_t extraQty2 = 0;
    double referencePrice = 0;  ///< yuan, of the automatic price mode
    std::uint8_t reserved600[8] = {};
    std::int32_t itemCount = 0;
    std::int32_t itemCapacity = 100;
    std::uint32_t itemSlot = 0;  ///< kept zero: the items live in a side array
    std::uint8_t reserved620[4] = {};
};
TT_LAYOUT(ARBLEG, 624, (name, 32), (market, 56), (tradeType, 64), (side, 96), (kind, 97), (hedge, 98), (sendFlag, 100),
          (accountType, 104), (fullQty, 108), (targetQty, 112), (state, 116), (stateText, 120), (changeText, 152),
          (changePct, 184), (last, 192), (priceText, 200), (priceMode, 232), (priceOffset, 236), (orderPrice, 240),
          (orderQty, 244), (filledQty, 248), (avgFillPrice, 256), (holdQty, 264), (availQty, 268), (remark, 272),
          (batchNo, 336), (direction, 352), (sentQty, 356), (orderStep, 360), (indexRow, 368), (prefilledQty, 496),
          (previousClose, 512), (plannedExposure, 520), (filledExposure, 528), (extraQty1, 584), (extraQty2, 588),
          (referencePrice, 592), (itemCount, 608), (itemCapacity, 612), (itemSlot, 616));

/// One order sent for a leg: the report that answered it, and what of it is still open. Kept apart from the basket
/// orders' LEGORDERREPORT, laid out with the report after the quantities, in 212 bytes.
struct ARBORDERITEM {
    struExchangeOrderInfo report;
    std::uint8_t reserved185[11] = {};
    std::int32_t openQty = 0;  ///< the reported quantity less its deals and cancels
    std::uint8_t reserved200[4] = {};
    std::int32_t workingQty = 0;  ///< from the cancellable orders; 0 once nothing is open
};
TT_LAYOUT(ARBORDERITEM, 208, (openQty, 196), (workingQty, 204));

/// The position of one leg. Kept apart from the strategies' STRATEGYLEG: the 400- and 384-byte leg rows of their own
/// desks' files.
struct ARBDETAIL {
    FixedText<32> code;
    FixedText<24> name;
    FixedText<8> market;
    std::int32_t accountType = 0;
    std::int32_t sampleQty = 0;  ///< the leg's target
    std::int32_t state = 0;
    FixedText<32> stateText;
    FixedText<32> tradeType;
    char side = 0;
    char kind = 0;
    char hedge = 0;
    std::uint8_t reserved143 = 0;
    std::int32_t openedQty = 0;
    std::uint8_t reserved148[4] = {};
    double avgOpenPrice = 0;
    double last = 0;
    double floatProfit = 0;    ///< yuan
    std::int32_t leftQty = 0;  ///< opened less closed
    std::int32_t closedQty = 0;
    double avgClosePrice = 0;
    std::int32_t openDate = 0;
    std::int32_t openTime = 0;
    std::int32_t closeDate = 0;
    std::int32_t closeTime = 0;
    FixedText<16> fundAcct;
    FixedText<16> batchNo;
    double openAmount = 0;  ///< of the opening deals, with the pre-filled part at the order price
    double closeAmount = 0;
    std::int32_t direction = ARB_FORWARD;
    std::int32_t baseOpenedQty = 0;  ///< carried over from before today's deals
    std::int32_t baseClosedQty = 0;
    std::uint8_t reserved268[4] = {};
    double baseOpenAmount = 0;
    double baseCloseAmount = 0;
    double openFees = 0;  ///< yuan the broker charged for the opening deals
    double closeFees = 0;
    double baseOpenFees = 0;  ///< carried over from before today's deals
    double baseCloseFees = 0;
    double takenFees = 0;  ///< of today's deals, above the base
    std::uint8_t reserved328[36] = {};
    std::int32_t prefilledQty = 0;
    std::int32_t takenQty = 0;        ///< from today's deals, above the base
    std::int32_t lastReportDate = 0;  ///< of the leg's last order item
    double prefilledAmount = 0;
    double takenAmount = 0;
    std::uint8_t reserved392[8] = {};
};
TT_LAYOUT(ARBDETAIL, 400, (name, 32), (market, 56), (accountType, 64), (sampleQty, 68), (state, 72), (stateText, 76),
          (tradeType, 108), (side, 140), (kind, 141), (hedge, 142), (openedQty, 144), (avgOpenPrice, 152), (last, 160),
          (floatProfit, 168), (leftQty, 176), (closedQty, 180), (avgClosePrice, 184), (openDate, 192), (openTime, 196),
          (closeDate, 200), (closeTime, 204), (fundAcct, 208), (batchNo, 224), (openAmount, 240), (closeAmount, 248),
          (direction, 256), (baseOpenedQty, 260), (baseClosedQty, 264), (baseOpenAmount, 272), (baseCloseAmount, 280),
          (openFees, 288), (closeFees, 296), (baseOpenFees, 304), (baseCloseFees, 312), (takenFees, 320),
          (prefilledQty, 364), (takenQty, 368), (lastReportDate, 372), (prefilledAmount, 376), (takenAmount, 384));

/// One row of the order, deal and working-order lists.
struct ARBTRADEROW {
    std::int32_t date = 0;
    std::int32_t time = 0;
    FixedText<32> code;
    FixedText<24> name;
    FixedText<8> marketText;
    FixedText<32> tradeType;
    char side = 0;
    char flag = 0;  ///< open/close or credit kind
    std::uint8_t reserved106[2] = {};
    std::int32_t orderPrice = 0;
    std::int32_t orderQty = 0;
    std::int32_t dealPrice = 0;
    std::int32_t dealQty = 0;
    FixedText<36> contractNo;  ///< the deal number, in the deal rows of stocks
    FixedText<48> status;
    FixedText<16> fundAcct;
    FixedText<16> holderAcct;
    std::uint8_t reserved240[80] = {};
};
TT_LAYOUT(ARBTRADEROW, 320, (time, 4), (code, 8), (name, 40), (marketText, 64), (tradeType, 72), (side, 104),
          (flag, 105), (orderPrice, 108), (orderQty, 112), (dealPrice, 116), (dealQty, 120), (contractNo, 124),
          (status, 160), (fundAcct, 208), (holderAcct, 224));

/// The head of one arbitrage position. Amounts in 万 yuan unless said. Kept apart from the basket orders' COMBORDERHEAD
/// and the strategies' STRATEGYTLHEAD: each is the 11504-, 5784- or 648-byte head of its own desk's files.
struct ARBHEAD {
    std::int64_t id = 0;    ///< the creation time as yyyymmddhhmmss; the file's name
    FixedText<16> batchNo;  ///< seven characters: "00D" and four digits
    std::uint8_t reserved24[16] = {};
    FixedText<24> futuresCode;
    FixedText<24> basketName;
    std::int32_t state = LEG_OPENING;
    FixedText<32> statusText;  ///< the state, with its progress while under way
    std::int32_t openedFutQty = 0;
    std::int32_t futPositionQty = 0;
    std::uint8_t reserved132[4] = {};
    double openedSpotAmount = 0;
    double createBasis = 0;  ///< futures last less the index, at creation
    double closeBasis = 0;
    double openBasis = 0;
    double positionBasis = 0;
    double positionBasisCopy = 0;
    double estimatedProfit = 0;
    double yieldPct = 0;
    double spotPositionValue = 0;
    double openExposure = 0;
    double positionExposure = 0;
    double spotProfit = 0;
    double futuresProfit = 0;
    double openIndex = 0;
    double closeIndex = 0;
    std::int32_t openDate = 0;
    std::int32_t openTime = 0;
    std::int32_t closeDate = 0;
    std::int32_t closeTime = 0;
    ACCTINFO futuresAccount;
    ACCTINFO stockAccount;  ///< of the stock or credit side
    FUTROW indexRow;
    double plannedExposureYuan = 0;
    double openExposureYuan = 0;
    std::uint8_t reserved11392[112] = {};
};
TT_LAYOUT(ARBHEAD, 11504, (batchNo, 8), (futuresCode, 40), (basketName, 64), (state, 88), (statusText, 92),
          (openedFutQty, 124), (futPositionQty, 128), (openedSpotAmount, 136), (createBasis, 144), (closeBasis, 152),
          (openBasis, 160), (positionBasis, 168), (positionBasisCopy, 176), (estimatedProfit, 184), (yieldPct, 192),
          (spotPositionValue, 200), (openExposure, 208), (positionExposure, 216), (spotProfit, 224),
          (futuresProfit, 232), (openIndex, 240), (closeIndex, 248), (openDate, 256), (openTime, 260), (closeDate, 264),
          (closeTime, 268), (futuresAccount, 272), (stockAccount, 5760), (indexRow, 11248),
          (plannedExposureYuan, 11376), (openExposureYuan, 11384));

#pragma pack(pop)

// Records that only live in memory, in their natural layout.

/// What the close window gives a head when the close is sent.
struct ARBCLOSEPRICES {
    std::int32_t state = LEG_CLOSING;
    double closeBasis = 0;
    double closeIndex = 0;
    std::int32_t closeDate = 0;
    std::int32_t closeTime = 0;
};

/// One entry of the basket list. Kept apart from the basket store's head that fills it: the entry adds the figures of
/// the arbitrage against the current contract (spread, fees, the two sides' values, basis).
struct COMBITEM {
    std::int32_t key1 = 0;
    std::int32_t key2 = 0;
    FixedText<24> code;
    FixedText<4> market;
    FixedText<32> name;
    std::int32_t kind = 0;
    std::int32_t stockCount = 0;
    double dayChangeAmount = 0;
    double marketValue = 0;
    double expectedSpread = 0;  ///< in index points
    double fees = 0;
    double changeRatio = 0;
    double valueChange = 0;
    double stockSideValue = 0;
    double futuresSideValue = 0;
    double valueLessIndex = 0;
    double basis = 0;
    std::int32_t atUpperLimit = 0;
    std::int32_t atLowerLimit = 0;
    std::int32_t halted = 0;
    std::int32_t subscribed = 0;
};

/// One row of the current basket: row 0 is the futures contract, the stocks follow.
struct COMBSTOCK {
    FixedText<32> code;
    FixedText<24> name;
    FixedText<4> market;
    std::int32_t accountType = 0;
    std::int32_t sampleQty = 0;  ///< shares per basket unit
    std::int32_t targetQty = 0;  ///< negative on the sell side
    std::int32_t orderQty = 0;
    std::int32_t orderPrice = 0;
    std::int32_t bookPrice = 0;  ///< what the book gives for the order quantity
    std::int32_t holdQty = 0;
    std::int32_t availQty = 0;
    std::int32_t limitState = -1;
    std::int32_t priceMode = 0;
    std::int32_t priceOffset = 0;
    double weight = 0;  ///< a fraction
    double basketValue = 0;
    double changeRatio = 0;
    double last = 0;
    double previousClose = 0;
    char tradeSide = 0;
    char tradeKind = 0;
    char legSide = 0;
};

/// A basket stock that cannot be traded now: a candidate for replacement. Kept apart, like ARBREPSTOCK, from the basket
/// orders' records of the same use (PREREPSTOCK, REPSTOCK): those are fixed layouts of 128 and 144 bytes that their
/// lists and settings files read; these two live only in memory.
struct ARBSTOPSTOCK {
    FixedText<32> code;
    FixedText<24> name;
    FixedText<4> market;
    FixedText<32> statusText;  ///< "停牌", "涨停", "跌停"
    std::int32_t state = 0;    ///< a LimitState
    std::int32_t quantity = 0;
    std::int32_t selected = 1;
    double firstPrice = 0;
    double secondPrice = 0;  ///< the value price of a suspended stock
};

/// A stock that takes the value of the replaced ones.
struct ARBREPSTOCK {
    FixedText<32> code;
    FixedText<24> name;
    FixedText<4> market;
    std::int32_t holdQty = 0;
    std::int32_t quantity = 0;
    std::int32_t fixed = 0;  ///< 1: set from a deselected candidate and not recalculated
    double last = 0;
    double referencePrice = 0;  ///< the previous close
    double weightPct = 0;
    double weightRatio = 0;
    double amount = 0;  ///< yuan
};

}  // namespace tt::trading::indexarbitrage
