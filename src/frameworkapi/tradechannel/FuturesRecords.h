#pragma once

// Requests and answer rows of futures accounts.
// Prices are in 1/10000 (negative is none), amounts in yuan, dates yyyymmdd, times hhmmss.

#include "frameworkapi/tradechannel/LinkRecords.h"

namespace tt {

#pragma pack(push, 1)

/// Opens or closes a futures position.
struct tagReq_Fun1100 {
    REQACCTINFO acct;
    std::uint8_t cMarket = 0;
    char cExchangeKind = 0;  ///< '0' for index futures
    char cDirection = 0;
    char cOpenClose = 0;
    char cHedge = 0;
    std::uint8_t reserved150[2] = {};
    FixedText<16> szHolderAcct;
    FixedText<24> szCode;
    std::int32_t nQty = 0;
    std::int32_t nPrice = 0;
    FixedText<16> szOrderGroup;
    FixedText<8> szHolderExt;
    std::uint8_t reserved224[92] = {};
    char cPriceType = 0;
    std::uint8_t reserved317[11] = {};
};
TT_LAYOUT(tagReq_Fun1100, 328, (cMarket, 145), (cExchangeKind, 146), (cDirection, 147), (cOpenClose, 148),
          (cHedge, 149), (szHolderAcct, 152), (szCode, 168), (nQty, 192), (nPrice, 196), (szOrderGroup, 200),
          (szHolderExt, 216), (cPriceType, 316));

/// The answer to a futures order.
struct tagAns_Fun1100 {
    FixedText<36> szContractNo;
    FixedText<16> szOrderGroup;
    char cFlag = 0;
    std::uint8_t reserved53[4] = {};
    FixedText<58> szText;
};
TT_LAYOUT(tagAns_Fun1100, 115, (szOrderGroup, 36), (cFlag, 52), (szText, 57));

/// Cancels a futures order.
struct tagReq_Fun1101 {
    REQACCTINFO acct;
    std::uint8_t cMarket = 0;
    char cExchangeKind = 0;
    char cDirection = 0;
    char cOpenClose = 0;
    char cHedge = 0;
    std::uint8_t reserved150[2] = {};
    FixedText<16> szHolderAcct;
    FixedText<24> szCode;
    std::int32_t nOrderQty = 0;
    std::int32_t nOrderPrice = 0;
    FixedText<36> szContractNo;
    FixedText<8> szOrderExt8;
    FixedText<12> szOrderExt12;
    std::uint8_t reserved256[56] = {};
    FixedText<24> szPassword;
    char cCovered = 0;
    char cOrderFlag = 0;
    char cChaseFlag = 0;
};
TT_LAYOUT(tagReq_Fun1101, 339, (cMarket, 145), (cExchangeKind, 146), (cDirection, 147), (cOpenClose, 148),
          (cHedge, 149), (szHolderAcct, 152), (szCode, 168), (nOrderQty, 192), (nOrderPrice, 196), (szContractNo, 200),
          (szOrderExt8, 236), (szOrderExt12, 244), (szPassword, 312), (cCovered, 336), (cOrderFlag, 337),
          (cChaseFlag, 338));

/// The answer to a futures cancel.
struct tagAns_Fun1101 {
    FixedText<36> szContractNo;
};
static_assert(sizeof(tagAns_Fun1101) == 36);

/// A command to the account, whose two values are the broker's to interpret.
struct tagReq_Fun1102 {
    REQACCTINFO acct;
    std::int32_t nValue1 = 0;
    std::int32_t nValue2 = 0;
    std::uint8_t reserved153[48] = {};
};
TT_LAYOUT(tagReq_Fun1102, 201, (nValue1, 145), (nValue2, 149));

/// The answer to an account command.
struct tagAns_Fun1102 {
    std::uint8_t reserved0[1] = {};
};
static_assert(sizeof(tagAns_Fun1102) == 1);

/// Asks how many contracts can be opened or closed.
struct tagReq_Fun1104 {
    REQACCTINFO acct;
    std::uint8_t cMarket = 0;
    char cExchangeKind = 0;
    char cDirection = 0;
    char cOpenClose = 0;
    char cHedge = 0;
    FixedText<16> szHolderAcct;
    FixedText<24> szCode;
    std::int32_t nPrice = 0;
    FixedText<8> szHolderExt;
    std::uint8_t reserved202[48] = {};
    char cPriceType = 0;
    std::uint8_t reserved251[1] = {};
};
TT_LAYOUT(tagReq_Fun1104, 252, (cMarket, 145), (cExchangeKind, 146), (cDirection, 147), (cOpenClose, 148),
          (cHedge, 149), (szHolderAcct, 150), (szCode, 166), (nPrice, 190), (szHolderExt, 194), (cPriceType, 250));

/// The most contracts that can be ordered.
struct tagAns_Fun1104 {
    static constexpr QueryId kQuery{FUN_FUT_MAX_QTY, 0};

    std::int32_t nMaxQty = 0;
    std::uint8_t reserved4[184] = {};
};
static_assert(sizeof(tagAns_Fun1104) == 188);

/// Asks for a further form of the funds.
struct tagReq_Fun1110 {
    REQACCTINFO acct;
    char cQueryKind = 0;
};
TT_LAYOUT(tagReq_Fun1110, 146, (cQueryKind, 145));

/// A further form of the funds; no field is known.
struct tagAns_Fun1110 {
    static constexpr QueryId kQuery{FUN_FUT_FUNDS_EX, 0};

    std::uint8_t reserved0[385] = {};
};
static_assert(sizeof(tagAns_Fun1110) == 385);

/// Asks for today's orders.
struct tagReq_Fun1113 {
    REQACCTINFO acct;
    char cQueryKind = QUERY_KIND_ALL;
    FixedText<16> szHolderAcct;  ///< only when asking for cancellable orders
    std::uint8_t reserved162[62] = {};
    char cPaging = '1';
    std::uint8_t reserved225[40] = {};
};
TT_LAYOUT(tagReq_Fun1113, 265, (cQueryKind, 145), (szHolderAcct, 146), (cPaging, 224));

/// Asks for a further form of the orders.
using tagReq_Fun1114 = tagReq_Fun1113;
/// Asks for the orders that can be cancelled.
using tagReq_Fun1120 = tagReq_Fun1113;
/// Asks for today's deals.
using tagReq_Fun1121 = tagReq_Fun1113;

/// What today's orders and cancellable orders share.
struct FuturesOrderRow {
    std::uint8_t reserved0[52] = {};
    FixedText<16> szFundAcct;
    std::int32_t nOrderDate = 0;
    std::int32_t nOrderTime = 0;
    std::int32_t nOrderQty = 0;
    std::int32_t nOrderPrice = 0;
    std::int32_t nDealQty = 0;
    std::int32_t nDealAvgPrice = 0;
    std::int32_t nCancelQty = 0;
    std::uint8_t reserved96[20] = {};
    std::uint8_t cMarket = 0;
    char cExchangeKind = 0;
    char cDirection = 0;
    char cOpenClose = 0;
    char cHedge = 0;
    std::uint8_t reserved121[2] = {};
    char cOrderCategory = 0;  ///< CATEGORY_...
    FixedText<16> szHolderAcct;
    FixedText<24> szCode;
    FixedText<24> szName;
    FixedText<36> szContractNo;
    FixedText<16> szOrderGroup;
    FixedText<8> szOrderExt8;
    FixedText<12> szOrderExt12;  ///< repeated in the remark of the order's deals
    FixedText<48> szStatus;
};
TT_LAYOUT(FuturesOrderRow, 308, (szFundAcct, 52), (nOrderDate, 68), (nOrderTime, 72), (nOrderQty, 76),
          (nOrderPrice, 80), (nDealQty, 84), (nDealAvgPrice, 88), (nCancelQty, 92), (cMarket, 116),
          (cExchangeKind, 117), (cDirection, 118), (cOpenClose, 119), (cHedge, 120), (cOrderCategory, 123),
          (szHolderAcct, 124), (szCode, 140), (szName, 164), (szContractNo, 188), (szOrderGroup, 224),
          (szOrderExt8, 240), (szOrderExt12, 248), (szStatus, 260));

/// One of today's orders.
struct tagAns_Fun1113 : FuturesOrderRow {
    static constexpr QueryId kQuery{FUN_FUT_TODAY_ORDERS, 0};

    std::uint8_t reserved308[110] = {};
    std::int64_t llOrderQty = 0;
    std::int64_t llDealQty = 0;
    std::uint8_t reserved434[12] = {};
    double dDealAmount = 0;
    char cCovered = 0;
    std::uint8_t reserved455[7] = {};
};
TT_LAYOUT(tagAns_Fun1113, 462, (llOrderQty, 418), (llDealQty, 426), (dDealAmount, 446), (cCovered, 454));

/// A further form of an order; no field is known.
struct tagAns_Fun1114 {
    static constexpr QueryId kQuery{FUN_FUT_ORDERS_EX, 0};

    std::uint8_t reserved0[436] = {};
};
static_assert(sizeof(tagAns_Fun1114) == 436);

/// An order that can be cancelled.
struct tagAns_Fun1120 : FuturesOrderRow {
    static constexpr QueryId kQuery{FUN_FUT_CANCELLABLE_ORDERS, 0};

    std::uint8_t reserved308[96] = {};
    std::int64_t llOrderQty = 0;
    std::int64_t llDealQty = 0;
    std::uint8_t reserved420[8] = {};
    char cCovered = 0;
    std::uint8_t reserved429[1] = {};
    char cOrderFlag = 0;
    std::uint8_t reserved431[5] = {};
};
TT_LAYOUT(tagAns_Fun1120, 436, (llOrderQty, 404), (llDealQty, 412), (cCovered, 428), (cOrderFlag, 430));

/// One of today's fills, or the record of a cancel.
struct tagAns_Fun1121 {
    static constexpr QueryId kQuery{FUN_FUT_TODAY_DEALS, 0};

    std::uint8_t reserved0[52] = {};
    FixedText<16> szFundAcct;
    std::int32_t nDealDate = 0;
    std::int32_t nDealTime = 0;
    std::int32_t nOrderQty = 0;
    std::int32_t nOrderPrice = 0;
    std::int32_t nDealQty = 0;
    std::int32_t nDealPrice = 0;
    std::int32_t nCancelQty = 0;
    std::uint8_t reserved96[8] = {};
    std::uint8_t cMarket = 0;
    std::uint8_t reserved105[1] = {};
    char cDirection = 0;
    char cOpenClose = 0;
    char cHedge = 0;
    char cCreditKind = 0;
    std::uint8_t reserved110[1] = {};
    char cOrderCategory = 0;  ///< CATEGORY_...
    FixedText<16> szHolderAcct;
    FixedText<24> szCode;
    FixedText<24> szName;
    FixedText<36> szContractNo;
    FixedText<16> szOrderGroup;
    FixedText<24> szDealNo;
    std::uint8_t reserved252[44] = {};
    FixedText<48> szStatus;
    FixedText<12> szRemark;
    double dFee = 0;  ///< yuan the broker charged for the fill; 0 from a channel that does not say
    std::uint8_t reserved364[36] = {};
    std::int64_t llDealQty = 0;
    std::uint8_t reserved408[20] = {};
    char cCovered = 0;
    std::uint8_t reserved429[7] = {};
};
TT_LAYOUT(tagAns_Fun1121, 436, (szFundAcct, 52), (nDealDate, 68), (nDealTime, 72), (nOrderQty, 76), (nOrderPrice, 80),
          (nDealQty, 84), (nDealPrice, 88), (nCancelQty, 92), (cMarket, 104), (cDirection, 106), (cOpenClose, 107),
          (cHedge, 108), (cCreditKind, 109), (cOrderCategory, 111), (szHolderAcct, 112), (szCode, 128), (szName, 152),
          (szContractNo, 176), (szOrderGroup, 212), (szDealNo, 228), (szStatus, 296), (szRemark, 344), (dFee, 356),
          (llDealQty, 400), (cCovered, 428));

/// Asks for funds and positions.
struct tagReq_Fun1115 {
    REQACCTINFO acct;
    char cQueryKind = QUERY_KIND_ALL;
    FixedText<16> szHolderAcct;
    std::uint8_t reserved162[67] = {};
};
TT_LAYOUT(tagReq_Fun1115, 229, (cQueryKind, 145), (szHolderAcct, 146));

/// The funds of an account.
struct tagAns_Fun1115_0 {
    static constexpr QueryId kQuery{FUN_FUT_FUNDS_AND_POSITIONS, SUB_FUNDS};

    char cCurrency = 0;
    std::uint8_t reserved1[32] = {};
    double dBalance = 0;
    double dAvailable = 0;
    double dWithdrawable = 0;
    std::uint8_t reserved57[32] = {};
    double dPositionProfit = 0;
    double dPreviousEquity = 0;
    double dEquity2 = 0;  ///< stands in for dEquity when that is 0
    double dEquity = 0;
    std::uint8_t reserved121[8] = {};
    double dCloseProfit = 0;
    double dFrozenMargin = 0;
    double dMargin = 0;
    std::uint8_t reserved153[72] = {};
    double dWithdrawals = 0;
    double dDeposits = 0;
    std::uint8_t reserved241[120] = {};
    double dFees = 0;
    std::uint8_t reserved369[16] = {};
};
TT_LAYOUT(tagAns_Fun1115_0, 385, (dBalance, 33), (dAvailable, 41), (dWithdrawable, 49), (dPositionProfit, 89),
          (dPreviousEquity, 97), (dEquity2, 105), (dEquity, 113), (dCloseProfit, 129), (dFrozenMargin, 137),
          (dMargin, 145), (dWithdrawals, 225), (dDeposits, 233), (dFees, 361));

/// One position.
struct tagAns_Fun1115_1 {
    static constexpr QueryId kQuery{FUN_FUT_FUNDS_AND_POSITIONS, SUB_POSITIONS};

    std::uint8_t reserved0[52] = {};
    FixedText<16> szFundAcct;
    FixedText<16> szHolderAcct;
    std::uint8_t reserved84[8] = {};
    FixedText<24> szCode;
    FixedText<24> szName;
    std::uint8_t cMarket = 0;
    char cExchangeKind = 0;
    std::uint8_t reserved142[1] = {};
    char cDirection = 0;  ///< SIDE_BUY is long
    std::uint8_t reserved144[4] = {};
    std::int32_t nHoldQty = 0;
    std::int32_t nAvailQty = 0;
    std::int32_t nTodayQty = 0;       ///< the part of the position opened today
    std::int32_t nTodayAvailQty = 0;  ///< of which a close of today's ("平今仓") can still take
    std::int32_t nCostPrice = 0;
    std::int32_t nLastPrice = 0;
    std::uint8_t reserved172[8] = {};
    double dProfit = 0;
    std::uint8_t reserved188[116] = {};
    char cPositionKind = 0;
    std::uint8_t reserved305[2] = {};
    char cHedge = 0;
    std::uint8_t reserved308[4] = {};
    std::int64_t llOpenPrice = 0;
    std::uint8_t reserved320[32] = {};
    double dProfitRatio = 0;  ///< percent
};
TT_LAYOUT(tagAns_Fun1115_1, 360, (szFundAcct, 52), (szHolderAcct, 68), (szCode, 92), (szName, 116), (cMarket, 140),
          (cExchangeKind, 141), (cDirection, 143), (nHoldQty, 148), (nAvailQty, 152), (nTodayQty, 156),
          (nTodayAvailQty, 160), (nCostPrice, 164), (nLastPrice, 168), (dProfit, 180), (cPositionKind, 304),
          (cHedge, 307), (llOpenPrice, 312), (dProfitRatio, 352));

/// Asks for the settlement statement of a range of days.
struct tagReq_Fun1116 {
    REQACCTINFO acct;
    std::int32_t nBeginDate = 0;
    std::int32_t nEndDate = 0;
    char cQueryKind = 0;
    char cFormat = 0;
};
TT_LAYOUT(tagReq_Fun1116, 155, (nBeginDate, 145), (nEndDate, 149), (cQueryKind, 153), (cFormat, 154));

/// A settlement statement.
struct tagAns_Fun1116 {
    static constexpr QueryId kQuery{FUN_FUT_SETTLEMENT, 0};

    std::uint8_t reserved0[40] = {};
    FixedText<32768> szStatement;
};
TT_LAYOUT(tagAns_Fun1116, 32808, (szStatement, 40));

#pragma pack(pop)

}  // namespace tt
