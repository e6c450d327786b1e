#pragma once

// The records of an arbitrage position as its two files keep them: the head, the legs with their order entries, and
// the settings that the windows hand to a running position, which stay in memory. Prices in integers are 1/10000 yuan.

#include "frameworkapi/tradechannel/LinkRecords.h"
#include "frameworkapi/tradechannel/RecordLayout.h"
#include "frameworkapi/tradechannel/StockRecords.h"
#include "trading/core/api/AcctInfo.h"

#include <string>
#include <vector>

namespace tt::trading::fundarbitrage {

/// Which way a position trades.
enum Direction : std::int32_t {
    DIRECTION_PREMIUM = 0,   ///< buy the basket, create ETF units, sell the ETF
    DIRECTION_DISCOUNT = 1,  ///< buy the ETF, redeem the units, sell the basket
};

/// How far a position has come.
enum PositionState : std::int32_t {
    STATE_NEW = -1,      ///< nothing sent
    STATE_STEP1 = 0,     ///< the first step has been sent
    STATE_STEP2 = 1,     ///< the creation or redemption has been sent
    STATE_STEP3 = 2,     ///< the last step has been sent
    STATE_FINISHED = 3,  ///< all of the last step filled
    STATE_STOPPED = 4,   ///< working orders cancelled, the worker ended
};

/// How far one step has come.
enum StepStatus : std::int32_t { STEP_NOT_STARTED = 0, STEP_SENT = 1, STEP_COMPLETE = 7 };

/// Where one leg stands.
enum LegStatus : std::int32_t {
    LEG_UNPLANNED = -1,  ///< before the worker's first pass
    LEG_NONE = 0,
    LEG_ORDERING = 1,
    LEG_CANCELLING = 2,
    LEG_CANCEL_THEN_CHASE = 3,
    LEG_CANCELLED = 4,
    LEG_CHASING = 5,
    LEG_REORDERING = 6,
    LEG_COMPLETE = 7,
};

/// Whether orders of a leg await their report.
enum ReportState : std::int32_t { REPORT_NONE = -1, REPORT_RECEIVED = 0, REPORT_AWAITED = 1 };

enum LegKind : std::int32_t { LEG_KIND_STOCK = 1, LEG_KIND_ETF = 2 };

/// Whether a component may be paid in cash, as the ETF's list says: from `CASH_REQUIRED` on, it must be.
enum CashFlag : char {
    CASH_FORBIDDEN = '0',
    CASH_ALLOWED = '1',
    CASH_REQUIRED = '2',
    CASH_SHENZHEN_REFUNDABLE = '3',
    CASH_SHENZHEN_REQUIRED = '4',
    CASH_ABROAD_REFUNDABLE = '5',
    CASH_ABROAD_REQUIRED = '6',
};

/// How much of a component leg is paid in cash.
enum SubstState : char { SUBST_NONE = '0', SUBST_PARTIAL = '1', SUBST_WHOLE = '2' };

/// Whether a bought leg takes shares the account already holds.
enum InventoryState : char { INVENTORY_UNUSED = '0', INVENTORY_USED = '1', INVENTORY_COVERS = '2' };

/// How much of a sold leg the account keeps back.
enum ReserveState : char { RESERVE_WHOLE = '0', RESERVE_PART = '1', RESERVE_NONE = '2' };

/// Market status of a leg: a LimitState of the quote helpers.
inline constexpr std::int32_t kMarketNormal = -1;

#pragma pack(push, 1)

/// One arbitrage position, the whole of its head file. Kept apart from the option arbitrage's and the strategy
/// engine's heads of the same name: each desk's file has its own layout.
struct STRATEGYTLHEAD {
    std::int64_t id = 0;
    std::uint8_t reserved8[34] = {};
    FixedText<31> title;  ///< "code name" of the ETF
    std::uint8_t reserved73[35] = {};
    FixedText<32> etfCode;
    FixedText<8> creationCode;
    std::uint8_t reserved148[4] = {};
    FixedText<24> etfName;
    std::int32_t sequence = 0;  ///< gives the order tag
    std::int32_t etfClass = 0;  ///< an EtfCodeKind, as when the position was made
    std::int32_t unitSize = 0;  ///< ETF shares per creation unit
    std::uint8_t reserved188[4] = {};
    double buyPrice = 0;   ///< per ETF share: estimated until the buying side is done, then actual
    double sellPrice = 0;  ///< likewise for the selling side
    double finalSalePrice = 0;
    double cashComponent = 0;     ///< per creation unit
    double listCashEstimate = 0;  ///< the list's estimated cash component; copied, read by nothing
    /// 1 when the list's figures of the position's first day (cash component, unit value, net value) are not known: a
    /// head made again from the legs of a position of an earlier day. What is worked out of them reads as not known.
    std::int32_t listFiguresUnknown = 0;
    std::uint8_t reserved236[4] = {};
    double unitValue = 0;          ///< of one creation unit: the base of the creation fee
    double listMostCashRatio = 0;  ///< the list's highest cash substitution ratio; copied, read by nothing
    double quotedIopv = 0;
    double estimatedIopv = 0;  ///< from the basket's prices
    double quotedAmount = 0;   ///< the ETF's traded amount in 100 million yuan
    double listNav = 0;        ///< the list's net value per share, shown as "净值"
    double changeRatio = 0;
    double premium = 0;       ///< per share: last price less the quoted IOPV
    double premiumRatio = 0;  ///< premium over the quoted IOPV
    double basketDifference = 0;
    std::int32_t substitutedLegs = 0;  ///< "自动替代数"
    std::int32_t reservedLegs = 0;
    std::int32_t tradableLegs = 0;  ///< legs that are not must-substitute
    std::int32_t etfAvailable = 0;
    std::int32_t totalShares = 0;   ///< unit size times units, at creation
    std::int32_t templateWord = 0;  ///< 0 in the new-position template, taken from it on change; read by nothing
    std::int32_t priceMode = 0;
    std::int32_t priceOffset = 0;
    std::int32_t useInventory = 0;
    std::int32_t autoChase = 0;
    std::int32_t chaseInterval = 0;  ///< seconds
    std::uint8_t reserved364[4] = {};
    double units = 0;  ///< creation units
    double fees = 0;   ///< estimated, of all legs
    double profit = 0;
    double substitutionPremium = 0;          ///< of all legs
    std::int64_t clearedAtCreation[2] = {};  ///< cleared when a position is made; read by nothing
    double etfLast = 0;
    FixedText<16> orderTag;
    std::int32_t direction = DIRECTION_PREMIUM;
    std::int32_t state = STATE_NEW;
    std::int32_t stepStatus[3] = {};
    std::int32_t startDate = 0;  ///< yyyymmdd on which the first step was confirmed
    std::int32_t startTime = 0;  ///< hhmmss of the same moment
    std::uint8_t reserved468[4] = {};
    std::int32_t finishTime = 0;  ///< hhmmss at which the position finished
    std::int32_t legCount = 0;    ///< components and the ETF
    std::uint8_t reserved480[8] = {};
    ACCTINFO account;
    ACCTINFO secondAccount;
    std::int32_t currentStep = 0;
    std::int32_t legsWithOrders[3] = {};
    std::int32_t completedLegs[3] = {};
    std::int32_t partialLegs[3] = {};
    double stockFilledAmount = 0;
    double costPerShare = 0;
    double etfFilledAmount = 0;
    double etfAveragePrice = 0;
    std::int32_t etfFilledQty = 0;
    std::int32_t active = 0;        ///< 1 while the position's account is logged in
    std::int32_t basketOrders = 0;  ///< the orders of the basket's legs, their chases and re-orders among them
    std::uint8_t reserved11548[12] = {};
    double basketValue = 0;
    double reservedValue = 0;
    double substitutionAmount = 0;
    double mustAmount = 0;
    double creationFunds = 0;  ///< "申购所需资金"
    double marketCost = 0;
    double substitutionCost = 0;
    double substitutionRatio = 0;
    std::uint8_t reserved11624[16] = {};
    double amountEstimate = 0;
    double bookCost = 0;
    double etfBookCost = 0;

    bool IsPremium() const { return direction == DIRECTION_PREMIUM; }
    bool IsActive() const { return active == 1; }
    bool ListFiguresKnown() const { return listFiguresUnknown == 0; }
    /// The ETF shares that the position trades.
    double Shares() const { return unitSize * units; }
    /// Whether the first step has been sent and completed.
    /// The index of the step that trades the basket: the first for premium, the last for discount.
    int BasketStep() const { return IsPremium() ? 0 : 2; }
    bool FirstStepDone() const
    {
        return state > STATE_STEP1 || (state == STATE_STEP1 && stepStatus[0] == STEP_COMPLETE);
    }
};
TT_LAYOUT(STRATEGYTLHEAD, 11664, (title, 42), (etfCode, 108), (creationCode, 140), (etfName, 152), (sequence, 176),
          (unitSize, 184), (buyPrice, 192), (cashComponent, 216), (unitValue, 240), (quotedIopv, 256), (listNav, 280),
          (basketDifference, 312), (substitutedLegs, 320), (priceMode, 344), (chaseInterval, 360), (units, 368),
          (substitutionPremium, 392), (etfLast, 416), (orderTag, 424), (direction, 440), (state, 444),
          (stepStatus, 448), (startDate, 460), (finishTime, 472), (legCount, 476), (account, 488),
          (secondAccount, 5976), (currentStep, 11464), (legsWithOrders, 11468), (completedLegs, 11480),
          (partialLegs, 11492), (stockFilledAmount, 11504), (etfFilledQty, 11536), (active, 11540),
          (basketOrders, 11544), (basketValue, 11560), (creationFunds, 11592), (substitutionRatio, 11616),
          (amountEstimate, 11640), (etfBookCost, 11656));
TT_LAYOUT(STRATEGYTLHEAD, 11664, (listCashEstimate, 224), (listFiguresUnknown, 232), (listMostCashRatio, 248),
          (templateWord, 340), (clearedAtCreation, 400));

/// One order of a leg, from its order report.
struct TLLEGORDER {
    struExchangeOrderInfo report;
    std::uint8_t reserved185[11] = {};
    std::int32_t accepted = 0;  ///< the quantity that the exchange took; 0 once a cancel is seen
    std::uint8_t reserved200[8] = {};
};
TT_LAYOUT(TLLEGORDER, 208, (accepted, 196));

/// One leg of a position: a component stock, or the ETF itself. The `window…` fields are taken over from the leg
/// that the creating window hands in, which leaves them zero, and written back unread. Kept apart from the other
/// desks' legs of like fields: each desk's file has its own layout.
struct TLLEG {
    FixedText<32> code;
    std::uint8_t reserved32[8] = {};
    FixedText<8> creationCode;  ///< of the ETF leg
    FixedText<24> name;
    std::uint8_t reserved72[8] = {};
    FixedText<4> market;
    std::uint8_t reserved84[4] = {};
    std::int32_t windowWordBeforeQuantity = 0;
    std::int32_t unitQuantity = 0;  ///< per creation unit; the unit size on the ETF leg
    std::int32_t units = 0;
    std::int32_t target = 0;  ///< to trade in the current step
    std::int32_t last = 0;
    std::int32_t orderPrice = 0;
    std::int32_t previousClose = 0;
    std::int32_t traded = 0;  ///< below 1: no trade today
    std::uint8_t reserved120[32] = {};
    std::int32_t windowWordBeforeMode = 0;
    std::int32_t priceMode = 0;
    std::int32_t priceOffset = 0;
    char windowCharBeforeSide = 0;
    char side = 0;  ///< 'B', 'S', 'G' creation, 'H' redemption
    char windowCharAfterSide = 0;
    std::uint8_t reserved167[1] = {};
    std::int32_t marketStatus = kMarketNormal;  ///< a LimitState
    std::uint8_t reserved172[4] = {};
    FixedText<16> orderTag;
    double available = 0;  ///< creatable or redeemable in the account
    double held = 0;
    double sellable = 0;
    double shortOnBook = 0;   ///< read by the "盘口不足" filter
    double bookQuantity = 0;  ///< on the book at the order price
    std::int64_t holdingValue = 0;
    std::int32_t kind = LEG_KIND_STOCK;
    std::int32_t sendDate = 0;
    std::int32_t sendTime = 0;
    std::uint8_t reserved252[8] = {};
    FixedText<16> windowText;
    std::int32_t entryCapacity = 0;
    std::int32_t entryCount = 0;
    std::uint32_t entriesSlot = 0;  ///< where a pointer once lay: zero in the file, the entries lie beside the record
    struExchangeOrderInfo lastReport;
    std::uint8_t reserved473[3] = {};
    std::int32_t direction = DIRECTION_PREMIUM;
    std::int32_t lastStep = -1;
    std::int32_t status = LEG_UNPLANNED;
    CashFlag cashFlag = CASH_FORBIDDEN;
    std::uint8_t reserved489[7] = {};
    double premiumRatio = 0;
    double mustAmount = 0;  ///< per unit, of a must-substitute component
    SubstState substState = SUBST_NONE;
    std::uint8_t reserved513[3] = {};
    std::int32_t substituted = 0;
    double substPrice = 0;  ///< yuan
    double substAmount = 0;
    double substPremiumAmount = 0;
    std::uint8_t reserved544[8] = {};
    double marketCost = 0;
    double substCost = 0;
    InventoryState inventoryState = INVENTORY_UNUSED;
    std::uint8_t reserved569[3] = {};
    std::int32_t inventoryShares = 0;
    std::int32_t creatableShares = 0;  ///< filled plus inventory
    ReserveState reserveState = RESERVE_NONE;
    std::uint8_t reserved581[3] = {};
    std::int32_t reservedShares = 0;
    std::int32_t bookPrice = 0;  ///< at which the book covers the leg
    double reservedValue = 0;
    std::uint8_t reserved600[8] = {};
    double changeRatio = 0;
    std::uint8_t reserved616[4] = {};
    std::int32_t autoChase = 0;
    std::int32_t forced = 0;  ///< cannot trade in the needed direction
    std::int32_t chaseCount = 0;
    double amountEstimate = 0;
    double bookCost = 0;
    double etfBookCost = 0;
    std::int32_t remaining = 0;
    std::int32_t filled = 0;
    std::int32_t secondQty = 0;
    std::uint8_t reserved668[4] = {};
    double filledAmount = 0;
    double averagePrice = 0;  ///< yuan
    std::uint8_t reserved688[8] = {};
    double fees = 0;
    double substPremium = 0;
    double fillRatio = 0;
    FixedText<80> orderInfo;
    std::uint8_t reserved800[256] = {};
    std::int32_t pendingQty = 0;  ///< ordered and not yet reported
    std::int32_t reportState = REPORT_NONE;
    std::int32_t pendingSince = 0;  ///< hhmmss of the send that awaits its report
    std::uint8_t reserved1068[4] = {};

    /// The report state once an order of the leg came to nothing: nothing outstanding, unless another of its orders
    /// still works, whose cancels and deals the leg follows on.
    std::int32_t FreeUnlessWorking() const { return pendingQty > filled ? REPORT_RECEIVED : REPORT_NONE; }

    bool IsEtf() const { return kind == LEG_KIND_ETF; }
    bool IsMustSubstitute() const { return cashFlag >= CASH_REQUIRED && cashFlag <= CASH_ABROAD_REQUIRED; }
    bool IsComplete() const { return status == LEG_COMPLETE; }
    /// Quantity per unit times units.
    int Needed() const { return unitQuantity * units; }
    /// What the leg's order reports and rows are known by: its code, or for a creation its creation code.
    std::string_view MatchKey() const
    {
        if (IsEtf() && (side == SIDE_ETF_CREATE || side == SIDE_ETF_REDEEM))
            return creationCode.view().substr(0, 7);
        return code.view();
    }
};
TT_LAYOUT(TLLEG, 1072, (creationCode, 40), (name, 48), (market, 80), (unitQuantity, 92), (target, 100),
          (orderPrice, 108), (priceMode, 156), (side, 165), (marketStatus, 168), (orderTag, 176), (available, 192),
          (shortOnBook, 216), (bookQuantity, 224), (kind, 240), (entryCapacity, 276), (entriesSlot, 284),
          (lastReport, 288), (direction, 476), (status, 484), (cashFlag, 488), (premiumRatio, 496));
TT_LAYOUT(TLLEG, 1072, (substState, 512), (substPrice, 520), (substPremiumAmount, 536), (marketCost, 552),
          (inventoryState, 568), (creatableShares, 576), (reserveState, 580), (bookPrice, 588), (reservedValue, 592),
          (changeRatio, 608), (autoChase, 620), (chaseCount, 628), (amountEstimate, 632), (etfBookCost, 648),
          (remaining, 656), (secondQty, 664), (filledAmount, 672), (fees, 696), (fillRatio, 712), (orderInfo, 720),
          (pendingQty, 1056), (pendingSince, 1064));
TT_LAYOUT(TLLEG, 1072, (windowWordBeforeQuantity, 88), (windowWordBeforeMode, 152), (windowCharBeforeSide, 164),
          (windowCharAfterSide, 166), (windowText, 260));

#pragma pack(pop)

/// What a change of the settings applies to.
enum TradeSetMode : std::int32_t { TRADESET_ONE_LEG = 0, TRADESET_ALL_LEGS = 1, TRADESET_ACCOUNT = 2 };

/// Settings that a window hands to a position; its worker applies them before its next pass. Kept in memory only.
struct TRADESET {
    ACCTINFO account;  ///< TRADESET_ACCOUNT
    TradeSetMode mode = TRADESET_ALL_LEGS;
    std::string code;  ///< TRADESET_ONE_LEG
    std::string market;
    std::int32_t units = 0;
    std::int32_t priceMode = 0;
    std::int32_t priceOffset = 0;
    std::int32_t autoChase = 0;
    std::int32_t chaseInterval = 0;
    std::int32_t useInventory = 0;
    std::int32_t inventoryShares = 0;
    std::int32_t substFlag = 0;
    std::int32_t substShares = 0;
    std::int32_t reserveFlag = 0;
    std::int32_t reservedShares = 0;
};

/// A leg with its order entries, which the file keeps in blocks of their own.
struct Leg {
    TLLEG record;
    std::vector<TLLEGORDER> entries;
    /// Of a position read from its files: the leg was waiting for the report of an order when they were written, and
    /// no report has come since. Kept in memory only.
    bool sentBeforeRead = false;
    /// Of a position read from its files: the leg was being chased, and the chase ended with the program. Kept in
    /// memory only.
    bool chaseCutShort = false;
};

}  // namespace tt::trading::fundarbitrage
