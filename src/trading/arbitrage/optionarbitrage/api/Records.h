#pragma once

// The records of the option arbitrage engine that its files keep, that its windows read by layout, or that other
// plug-ins hand in. Prices in integers are 1/10000 yuan; strikes are strike x 10000; dates yyyymmdd, times hhmmss.
// A pointer of the first design inside a stored record stays four reserved bytes: the live data sits beside it.

#include "frameworkapi/tradechannel/LinkRecords.h"
#include "frameworkapi/tradechannel/RecordLayout.h"
#include "trading/core/api/AcctInfo.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tt::trading::optionarbitrage {

/// Strategy kinds, as the strategy head and the position head keep them.
enum StrategyKind : std::int32_t {
    STRATEGY_OWN = 0,       ///< "自建策略"
    STRATEGY_PARITY = 1,    ///< "平价套利"
    STRATEGY_VERTICAL = 2,  ///< "垂直套利"
    STRATEGY_BOX = 3,       ///< "箱型套利"
};
/// A strategy handed in by another plug-in keeps its kind plus this.
inline constexpr std::int32_t kHandedInKindBase = 100;

/// The life of a position (`OPSTRATEGYTLHEAD::state`).
enum PositionState : std::int32_t {
    TL_STATE_OPENING = 0,
    TL_STATE_OPENED = 1,
    TL_STATE_CLOSING = 2,
    TL_STATE_CLOSED = 3,
};

/// What a leg trades in (`OPENPOSPARAM::legKind`).
enum LegKind : std::int32_t { LEG_KIND_STOCK = 1, LEG_KIND_OPTION = 2 };

/// What a leg knows of its fills (`OPENPOSPARAM::rebuilt`). A leg made again from its position's head and strategy,
/// whose detail was lost on a day that holds none of its orders, never knows what its fills cost.
enum LegRebuilt : std::int32_t {
    LEG_FROM_ORDERS = 0,  ///< its figures are its orders'
    LEG_TO_CHECK = 1,     ///< its quantities are the head's and the strategy's, until its account's holdings bear them
    LEG_QUANTITIES_SET = 2,  ///< those quantities, which its account's holdings bore out
    LEG_NOT_KNOWN = 3,       ///< what it opened and holds is not known
};

/// Whether a leg may take a new order (`OPENPOSPARAM::sendState`).
enum SendState : std::int32_t {
    SEND_FREE = -1,     ///< free for a new order
    SEND_REPORTED = 0,  ///< its order was reported
    SEND_AWAITING = 1,  ///< sent, no report yet
};

/// The code of the cash leg of a spread, and its market.
inline constexpr std::string_view kCashCode = "XCASH";
inline constexpr std::string_view kCashMarket = "XX";

#pragma pack(push, 1)

/// A strategy's head: block 0 of its file, "ssi_<id>.ssi". Kept apart from the strategy engine's record of the same
/// name and size: that one holds its update date at 124, where this one has the creation date, and its name at 164.
struct OPSTRATEGYHEAD {
    std::uint8_t reserved0[18] = {};
    FixedText<32> idText;    ///< the UTC second of creation, yyyymmddhhmmss; the store's key and part of the file name
    FixedText<32> secondId;  ///< empty in every strategy the engine makes; selects together with the id
    std::uint8_t reserved82[42] = {};
    std::int32_t createDate = 0;
    std::int32_t createTime = 0;
    std::uint8_t reserved132[8] = {};
    std::int32_t changeDate = 0;  ///< a strategy without a change date or time is not loaded
    std::int32_t changeTime = 0;
    std::uint8_t reserved148[12] = {};
    std::int32_t sourceFlag = 0;  ///< 2: a position opened from it takes its note
    std::uint8_t reserved164[4] = {};
    FixedText<32> name;
    std::uint8_t reserved200[2] = {};
    FixedText<258> note;
    std::uint8_t reserved460[260] = {};
    std::int32_t deleteLock = 0;  ///< non-zero hides "删除" in the strategy list
    std::int32_t kind = 0;        ///< a StrategyKind, or kHandedInKindBase + it
    std::int32_t legCount = 0;
    std::uint8_t reserved732[12] = {};
};
TT_LAYOUT(OPSTRATEGYHEAD, 744, (idText, 18), (secondId, 50), (createDate, 124), (createTime, 128), (changeDate, 140),
          (changeTime, 144), (sourceFlag, 160), (name, 168), (note, 202), (deleteLock, 720), (kind, 724),
          (legCount, 728));

/// One leg of a strategy: block 1 of its file holds them in order.
struct OPSTRATEGYLEG {
    FixedText<32> code;  ///< kCashCode for the cash leg
    FixedText<24> name;  ///< the code itself for the cash leg
    FixedText<4> market;
    std::int32_t accountType = 0;  ///< 1 stock, 2 futures, 8 option; 0 the cash leg or another class
    std::int32_t quantity = 0;     ///< per set; the amount of the cash leg
    std::uint8_t reserved68[4] = {};
    std::int32_t quantityCopy = 0;
    std::uint8_t reserved76[4] = {};
    double weight = 0;  ///< 1.0 for imported legs
    double margin = 0;  ///< the windows' own
    double change = 0;  ///< the windows' own
    char side = 0;      ///< 'B' or 'S'
    char callPut = 0;   ///< 'C' or 'P' for an option leg
    std::uint8_t reserved106[262] = {};
};
TT_LAYOUT(OPSTRATEGYLEG, 368, (name, 32), (market, 56), (accountType, 60), (quantity, 64), (quantityCopy, 72),
          (weight, 80), (margin, 88), (change, 96), (side, 104), (callPut, 105));

/// The choices of one side of a leg kind: indexes into the lists that the order windows show.
struct LegSideIndexes {
    std::int32_t tradeType = 0;
    std::int32_t priceMode = 0;    ///< into the price-mode table; 0 "自动盘口"
    std::int32_t priceOffset = 7;  ///< into the price-offset table; 7 "不浮动"
};
static_assert(sizeof(LegSideIndexes) == 12);

/// How the legs of one kind are ordered: the account and, per side, the trade type, price mode and offset.
struct LEGKINDSET {
    ACCTINFO account;  ///< its type tells stock (1) from credit (4)
    FixedText<32> buyText;
    FixedText<32> sellText;
    LegSideIndexes buy;
    LegSideIndexes sell;
};
TT_LAYOUT(LEGKINDSET, 5576, (buyText, 5488), (sellText, 5520), (buy, 5552), (sell, 5564));

/// The settings of one phase: the stock and credit legs, then the option legs.
struct LEGTRADESET {
    LEGKINDSET stock;
    LEGKINDSET option;
};
TT_LAYOUT(LEGTRADESET, 11152, (option, 5576));

/// The settings of opening and of closing, as "TradeSet\OptionArbitrage\TradeV2.Set" keeps them.
struct TLTRADESET {
    LEGTRADESET open;
    LEGTRADESET close;
};
TT_LAYOUT(TLTRADESET, 22304, (close, 11152));

/// One order sent for a leg: the per-leg blocks of the detail file.
struct LEGORDERINFO {
    struExchangeOrderInfo report;  ///< as received
    std::uint8_t reserved185[11] = {};
    std::int32_t pendingQty = 0;  ///< the order quantity while live; 0 once its unfilled part was given back
    std::uint8_t reserved200[8] = {};
};
TT_LAYOUT(LEGORDERINFO, 208, (pendingQty, 196));

/// How many characters of a code a leg's orders and reports are matched by: a stock code's first 32, an option
/// code's whole 40.
inline constexpr std::size_t kStockCode = 32, kOptionCode = 40;

/// Whether two codes agree over their first `width` characters.
inline bool SameCode(std::string_view a, std::string_view b, std::size_t width = kStockCode)
{
    return a.substr(0, width) == b.substr(0, width);
}

/// One leg of a position: block 0 of the detail file, and what the open and close panels hand to the manager.
struct OPENPOSPARAM {
    FixedText<40> code;  ///< stock codes use 32 characters
    FixedText<24> name;
    std::uint8_t reserved64[8] = {};
    FixedText<4> market;
    std::int32_t securityType = 0;  ///< the strategy leg's account type: 1 stock (lots of 100), 8 option
    std::int32_t targetQty = 0;     ///< the panels' quantity per set; the opening's target once opened
    std::int32_t orderQty = 0;      ///< of the next order ("委托数量")
    std::int32_t panelPrice = 0;    ///< the panels' own
    std::int32_t orderPrice = 0;    ///< of the next order ("委托价格")
    std::int32_t phaseDealtQty = 0;
    std::int32_t phaseOrderedQty = 0;
    std::int32_t rebuilt = LEG_FROM_ORDERS;  ///< a LegRebuilt
    std::int32_t toOpenQty = 0;              ///< still to open
    std::int32_t heldQty = 0;                ///< opened less closed, never below 0: what is left to close
    std::int32_t openedQty = 0;
    std::int32_t closedQty = 0;
    std::int32_t multiplier = 1;  ///< units per contract; 1 for stock
    FixedText<80> statusText;
    double profit = 0;  ///< floating, yuan
    double fees = 0;
    double marketValue = 0;
    double margin = 0;                  ///< the panels' own
    FixedText<32> tradeTypeText;        ///< of the next order: "买入开仓", "融资买入" ...
    std::int32_t tradeAccountType = 0;  ///< of the account that trades it: 1 stock, 4 credit, 8 option
    std::int32_t priceMode = 0;         ///< a PriceMode code; PRICE_MODE_MARKET orders at market
    std::int32_t priceOffset = 0;       ///< price steps
    std::int32_t limitState = -1;       ///< a LimitState when the leg was prepared
    std::uint8_t reserved288[4] = {};
    char strategySide = 0;  ///< the leg's side in the strategy
    char side = 0;          ///< of the next order
    char tradeKind = 0;     ///< credit kind or option open/close
    char covered = 0;       ///< '1' covered
    char panelFlag = 0;     ///< the panels' own
    char optionKind = 0;    ///< 'C' or 'P'
    FixedText<16> batchTag;
    std::uint8_t reserved314[254] = {};
    std::int32_t shortQty = 0;         ///< option legs
    std::int32_t positionQty = 0;      ///< the account's holding; of an option, the long one
    std::int32_t panelValues[2] = {};  ///< the panels' own; a position carries them as its panel gave them
    double stockValue = 0;             ///< of the stock holding
    double openedAmount = 0;
    double closedAmount = 0;
    double avgOpenPrice = 0;
    double avgClosePrice = 0;
    std::int32_t legKind = 0;        ///< a LegKind
    std::int32_t lastOrderDate = 0;  ///< the opening date until an order went out
    std::int32_t lastOrderTime = 0;
    std::int32_t closeDate = 0;
    std::int32_t closeTime = 0;
    std::uint8_t reserved644[8] = {};
    FixedText<16> fundAccount;
    std::int32_t slotCapacity = 0;
    std::int32_t slotCount = 0;  ///< order slots; they lie beside the record and in their own blocks
    std::uint8_t slotPointer[4] = {};
    struExchangeOrderInfo lastReport;
    std::uint8_t reserved865[3] = {};
    std::int32_t sentQty = 0;  ///< sent and not yet dealt, cancelled or refused
    std::int32_t sendState = SEND_FREE;
    std::int32_t sentTime = 0;

    /// Takes the next order that a panel's row of this leg asks: its trade type, side, kind, covered flag, price mode,
    /// price and quantity.
    void TakeNextOrder(const OPENPOSPARAM& row)
    {
        tradeTypeText = row.tradeTypeText;
        side = row.side;
        tradeKind = row.tradeKind;
        covered = row.covered;
        priceMode = row.priceMode;
        orderPrice = row.orderPrice;
        orderQty = row.orderQty;
    }
    /// Whether what it opened, closed and holds is known, and what its fills cost.
    bool QuantitiesKnown() const { return rebuilt != LEG_NOT_KNOWN; }
    bool AmountsKnown() const { return rebuilt == LEG_FROM_ORDERS; }
    /// The send state once an order of the leg came to nothing: free, unless another of its orders still works, whose
    /// cancels and deals the leg follows on.
    std::int32_t FreeUnlessWorking() const { return sentQty > phaseDealtQty ? SEND_REPORTED : SEND_FREE; }
};
TT_LAYOUT(OPENPOSPARAM, 880, (name, 40), (market, 72), (securityType, 76), (targetQty, 80), (orderQty, 84),
          (orderPrice, 92), (phaseDealtQty, 96), (phaseOrderedQty, 100), (rebuilt, 104), (toOpenQty, 108),
          (heldQty, 112), (openedQty, 116), (closedQty, 120), (multiplier, 124), (statusText, 128), (profit, 208),
          (fees, 216), (marketValue, 224), (tradeTypeText, 240), (tradeAccountType, 272), (priceMode, 276),
          (priceOffset, 280), (limitState, 284));
TT_LAYOUT(OPENPOSPARAM, 880, (strategySide, 292), (side, 293), (tradeKind, 294), (covered, 295), (optionKind, 297),
          (batchTag, 298), (shortQty, 568), (positionQty, 572), (panelValues, 576), (stockValue, 584),
          (openedAmount, 592), (closedAmount, 600), (avgOpenPrice, 608), (avgClosePrice, 616), (legKind, 624),
          (lastOrderDate, 628), (closeDate, 636), (fundAccount, 652), (slotCapacity, 668), (slotCount, 672),
          (slotPointer, 676), (lastReport, 680), (sentQty, 868), (sendState, 872), (sentTime, 876));

/// One position: the whole of "StrategyTLHead.head". Kept apart from the strategy engine's and the ETF desk's heads of
/// that file name: each desk's file has its own layout (33,848 bytes here, 648 and 11,664 there).
struct OPSTRATEGYTLHEAD {
    std::int64_t id = 0;  ///< MMDDhhmmss of the UTC opening, stepped past ids in use; below 2^31
    FixedText<32> strategyId;
    /// 1 for a head made again from the legs, which do not tell how many sets were opened: `scale` is not known.
    std::int32_t scaleUnknown = 0;
    std::int32_t batch = 0;  ///< "批号": the orders carry "006", it and the phase digit
    std::int32_t sourceFlag = 0;
    FixedText<34> name;
    FixedText<34> kindText;  ///< "平价套利" ...; empty for handed-in kinds
    std::int32_t kind = 0;
    std::int32_t state = TL_STATE_OPENING;
    double scale = 0;  ///< sets to open ("开仓份数")
    double openAmount = 0;
    double closeAmount = 0;
    double fees = 0;
    double longValue = 0;
    double shortValue = 0;
    double longProfit = 0;
    double shortProfit = 0;
    double floatProfit = 0;
    double profitRatio = 0;  ///< percent of the opening amount
    FixedText<258> note;
    std::uint8_t reserved466[2] = {};
    std::int32_t openDate = 0;
    std::int32_t openTime = 0;
    std::int32_t closeDate = 0;
    std::int32_t closeTime = 0;
    std::int32_t strategyCreateDate = 0;
    std::int32_t strategyCreateTime = 0;
    /// In memory only, never written: 1 while a position read back has not yet taken up its orders from its accounts,
    /// so that its progress is not known.
    std::int32_t ordersUnread = 0;
    /// In memory only, never written: 1 while a leg made again from the head does not know what its fills cost, so
    /// that the position's money figures are not known.
    std::int32_t amountsUnknown = 0;
    std::int32_t openDoneLegs = 0;
    /// In memory only, never written: what the long legs opened for ("开仓价差"), which no close lowers.
    double longOpenAmount = 0;
    std::uint8_t reserved512[4] = {};
    std::int32_t closeDoneLegs = 0;
    std::uint8_t reserved520[4] = {};
    std::int32_t legsOrdered = 0;
    std::int32_t furtherLegs = 0;  ///< the position works on legsOrdered + furtherLegs legs
    std::uint8_t reserved532[4] = {};
    LEGTRADESET openSet;
    LEGTRADESET closeSet;
    ACCTINFO stockAccount;            ///< of the stock and credit legs
    ACCTINFO optionAccount;           ///< of the option legs
    FixedText<16> batchTag;           ///< of the orders now sent
    std::int32_t orderLimitUp = 1;    ///< order legs that stand at the upper limit
    std::int32_t orderLimitDown = 1;  ///< and at the lower one
    std::int32_t deleteLock = 0;
    std::int32_t accountsFound = 0;  ///< both accounts are logged in; else the head is listed, not recomputed

    int LegCount() const { return legsOrdered + furtherLegs; }
    bool ScaleKnown() const { return scaleUnknown == 0; }
};
TT_LAYOUT(OPSTRATEGYTLHEAD, 33848, (strategyId, 8), (scaleUnknown, 40), (batch, 44), (sourceFlag, 48), (name, 52),
          (kindText, 86), (kind, 120), (state, 124), (scale, 128), (openAmount, 136), (closeAmount, 144), (fees, 152),
          (longValue, 160), (shortValue, 168), (longProfit, 176), (shortProfit, 184), (floatProfit, 192),
          (profitRatio, 200), (note, 208), (openDate, 468), (openTime, 472), (closeDate, 476), (closeTime, 480),
          (strategyCreateDate, 484), (strategyCreateTime, 488), (ordersUnread, 492), (amountsUnknown, 496),
          (openDoneLegs, 500), (longOpenAmount, 504), (closeDoneLegs, 516), (legsOrdered, 524), (furtherLegs, 528),
          (openSet, 536), (closeSet, 11688), (stockAccount, 22840), (optionAccount, 28328), (batchTag, 33816),
          (orderLimitUp, 33832), (orderLimitDown, 33836), (deleteLock, 33840), (accountsFound, 33844));

/// Which account's orders a list row is (`rowKind`).
enum OrderRowKind : std::int32_t { ROW_STOCK = 1, ROW_OPTION = 2 };

/// What the two order lists of a position show alike of one order, as its stock and option answers give it. The
/// lists' rows live only in the position's processor: they are neither stored nor sent.
struct PositionOrderRow {
    FixedText<36> positionStr;
    FixedText<16> customerNo;
    FixedText<16> fundAccount;
    char extraFlag = 0;
    std::uint8_t market = 0;  ///< "市场"
    char side = 0;            ///< "买卖", "类别"
    char stockFlags[3] = {};  ///< credit kind and order flags of a stock order
    char openClose = 0;       ///< 'K' "开", 'P' or 'p' "平", 'X' "行权"
    char status = 0;
    FixedText<16> holderAccount;  ///< "股东代码"
    FixedText<40> code;           ///< "证券代码"
    FixedText<32> name;
    FixedText<8> branch;
    std::int32_t orderDate = 0;
    std::int32_t orderTime = 0;
    std::int32_t orderQty = 0;
    std::int32_t orderPrice = 0;
    std::int32_t dealQty = 0;
    std::int32_t dealAvgPrice = 0;
    std::int32_t cancelQty = 0;
    std::int32_t orderExt = 0;
    std::int32_t rowKind = 0;  ///< an OrderRowKind
    FixedText<36> contractNo;
    FixedText<48> remark;
    double dealAmount = 0;
};

/// One of today's orders of a position, as the order detail list shows it.
struct TLORDERINFO : PositionOrderRow {
    char optionFlags[3] = {};  ///< covered flag and order kind of an option order
    FixedText<16> batchNo;
};

/// One order of a position that can still be cancelled, as the cancel-and-chase list shows it and hands back.
struct TLCANCELINFO : PositionOrderRow {
    char covered = 0;
    char category = 0;
    char orderFlag = 0;
    FixedText<8> orderExt8;
    FixedText<12> orderExt12;
    FixedText<16> batchTag;        ///< the position's
    std::int32_t accountType = 0;  ///< of the account whose order it is
    std::int32_t linkId = 0;
};

/// The contracts of one expiry month at a strike.
struct OPMONTHSLOT {
    std::uint32_t callIndex = 0;  ///< stock index of the call
    std::int32_t callExpiry = 0;  ///< 0 when the strike has no call of that month
    std::uint32_t putIndex = 0;
    std::int32_t putExpiry = 0;
};
static_assert(sizeof(OPMONTHSLOT) == 16);

/// Parity of one month at a strike.
struct OPPARITYRESULT {
    std::int32_t direction = 0;  ///< 1 forward, -1 reverse, 0 none
    std::uint8_t reserved4[4] = {};
    double profit = 0;      ///< per set, after fees
    double annualised = 0;  ///< a fraction
    double unit = 0;        ///< the contract unit
    double fees = 0;
    std::uint8_t reserved40[16] = {};
};
TT_LAYOUT(OPPARITYRESULT, 56, (profit, 8), (annualised, 16), (unit, 24), (fees, 32));

/// The month slots that a strike row has: the first six expiries of the underlying.
inline constexpr int kMonthSlots = 6;

/// One strike of one underlying in the parity table.
struct OPSTRIKEROW {
    std::int32_t strikeKey = 0;
    OPMONTHSLOT months[kMonthSlots] = {};
    std::uint8_t reserved100[4] = {};
    OPPARITYRESULT results[kMonthSlots] = {};
};
TT_LAYOUT(OPSTRIKEROW, 440, (months, 4), (results, 104));

/// One leg of a spread row.
struct OPSPREADLEG {
    FixedText<24> code;
    FixedText<8> market;
    std::uint8_t cash = 0;  ///< 1 for the cash leg
    char side = 0;          ///< 'B' or 'S'
    std::uint8_t reserved34[6] = {};
    std::int64_t quantity = 0;  ///< contracts, or money for the cash leg
    std::int32_t unit = 0;      ///< contract unit, 1 for the cash leg
    std::uint8_t reserved52[4] = {};
};
TT_LAYOUT(OPSPREADLEG, 56, (cash, 32), (side, 33), (quantity, 40), (unit, 48));

/// Kinds of spread row, also the monitor's table numbers.
enum SpreadKind : std::int32_t { SPREAD_VERTICAL = 1, SPREAD_BOX = 2 };

/// One vertical-spread or box-spread row, named like "50ETF2703@2.5000/2.6000", "-P" or "-R".
struct OPSPREADROW {
    FixedText<32> name;          ///< the key of its table
    std::int32_t kind = 0;       ///< a SpreadKind
    std::int32_t direction = 1;  ///< 1 the legs as listed, -1 every side reversed
    std::int32_t profit = 0;     ///< rounded to whole yuan
    std::uint8_t reserved44[4] = {};
    double annualised = 0;
    double fees = 0;
    std::int32_t date = 0;  ///< of the computation
    std::int32_t time = 0;
    std::int32_t legCount = 0;  ///< 3 vertical, 5 box
    std::uint8_t reserved76[4] = {};
    OPSPREADLEG legs[5] = {};
};
TT_LAYOUT(OPSPREADROW, 360, (kind, 32), (direction, 36), (profit, 40), (annualised, 48), (fees, 56), (date, 64),
          (time, 68), (legCount, 72), (legs, 80));

/// A trade type that a leg may have. Laid out as the index arbitrage's entry, whose byte 34 is the futures flag where
/// this one's is the covered flag; each desk keeps its own tables.
struct OPTRADETYPE {
    FixedText<32> text;  ///< "融资买入" ...
    char side = 0;       ///< 'B' or 'S'
    char kind = 0;       ///< 0 plain; credit '0', '2', '1'; option 'K' open, 'P' close
    char covered = 0;    ///< option entries: '0' or '1'
    std::uint8_t reserved35[1] = {};
    std::int32_t function = 0;  ///< FUN_STOCK_ORDER, FUN_CREDIT_ORDER or FUN_OPT_ORDER
};
TT_LAYOUT(OPTRADETYPE, 40, (side, 32), (kind, 33), (covered, 34), (function, 36));

/// The order setting of one leg kind and side in automatic opening.
struct AUTOMONITORITEM {
    OPTRADETYPE tradeType;
    std::int32_t tradeTypeIndex = 0;
    std::int32_t priceModeIndex = 0;
    std::int32_t priceOffsetIndex = 7;
};
static_assert(sizeof(AUTOMONITORITEM) == 52);

/// The settings of automatic opening; kept in memory only.
struct AUTOMONITORSET {
    std::int32_t watchParityForward = 1;  ///< "平价套利(买标的券)"
    std::int32_t watchParityReverse = 0;  ///< "平价套利(卖标的券)"
    std::int32_t watchVertical = 1;       ///< "垂直价差"
    std::int32_t watchBox = 1;            ///< "箱型价差"
    std::int32_t openWithoutConfirm = 0;  ///< "满足开仓条件时直接发单，不再弹出确认。"
    std::uint8_t reserved20[4] = {};
    double sets = 0;              ///< "开仓份数"
    double minProfit = 1000.0;    ///< yuan; an opportunity must earn more
    double minAnnualised = 10.0;  ///< percent
    ACCTINFO stockAccount;        ///< "证券账号"
    ACCTINFO optionAccount;       ///< "衍生品账号"
    AUTOMONITORITEM stockBuy;     ///< "证券买入"
    AUTOMONITORITEM stockSell;    ///< "证券卖出"
    AUTOMONITORITEM optionBuy;    ///< "期权买入"
    AUTOMONITORITEM optionSell;   ///< "期权卖出"
};
TT_LAYOUT(AUTOMONITORSET, 11232, (sets, 24), (minProfit, 32), (minAnnualised, 40), (stockAccount, 48),
          (optionAccount, 5536), (stockBuy, 11024), (optionSell, 11180));

#pragma pack(pop)

/// The row that a calculated list has selected, which the strategy sources turn into a strategy. In memory only.
struct OPSELECTEDROW {
    std::string name;
    double profit = 0;  ///< rounded
    double annualised = 0;
    int kind = 0;       ///< 0 parity, else a SpreadKind
    int direction = 0;  ///< 1 or -1; 0 when the row has none
    std::vector<OPSPREADLEG> legs;
};

}  // namespace tt::trading::optionarbitrage
