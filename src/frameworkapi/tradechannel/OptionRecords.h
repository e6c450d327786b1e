#pragma once

// Requests and answer rows of stock option accounts.
// Prices are in 1/10000 yuan, amounts in yuan, dates yyyymmdd, times hhmmss.

#include "frameworkapi/tradechannel/LinkRecords.h"

namespace tt {

#pragma pack(push, 1)

/// What an option order does.
struct OptionOrderKind {
    char cDirection = 0;
    char cOpenClose = 0;
    char cHedge = 0;
    char cCovered = 0;
    char cCallPut = 0;  ///< 'C' or 'P'
    char cPriceType = 0;
};
TT_LAYOUT(OptionOrderKind, 6, (cOpenClose, 1), (cHedge, 2), (cCovered, 3), (cCallPut, 4), (cPriceType, 5));

/// Opens, closes or exercises an option position.
struct tagReq_Fun1330 {
    REQACCTINFO acct;
    std::uint8_t cMarket = 0;
    OptionOrderKind kind;
    std::uint8_t reserved152[3] = {};
    FixedText<16> szHolderAcct;
    FixedText<40> szCode;
    FixedText<32> szUnderlying;
    FixedText<16> szOrderGroup;
    FixedText<8> szHolderExt;
    std::uint8_t reserved267[84] = {};
    std::int32_t nPrice = 0;
    std::int32_t nQty = 0;
    std::uint8_t reserved359[8] = {};
};
TT_LAYOUT(tagReq_Fun1330, 367, (cMarket, 145), (kind, 146), (szHolderAcct, 155), (szCode, 171), (szUnderlying, 211),
          (szOrderGroup, 243), (szHolderExt, 259), (nPrice, 351), (nQty, 355));

/// The answer to an option order.
struct tagAns_Fun1330 {
    char cFlag = 0;
    std::uint8_t reserved1[5] = {};
    FixedText<36> szContractNo;
    std::uint8_t reserved42[40] = {};
    FixedText<16> szOrderGroup;
    FixedText<112> szText;
};
TT_LAYOUT(tagAns_Fun1330, 210, (szContractNo, 6), (szOrderGroup, 82), (szText, 98));

/// Cancels an option order.
struct tagReq_Fun1331 {
    REQACCTINFO acct;
    std::uint8_t cMarket = 0;
    char cDirection = 0;
    char cOpenClose = 0;
    char cHedge = 0;
    char cCovered = 0;
    char cOrderCategory = 0;
    char cOrderFlag = 0;
    std::uint8_t reserved152[27] = {};
    FixedText<16> szHolderAcct;
    FixedText<40> szCode;
    FixedText<36> szContractNo;
    FixedText<8> szOrderExt8;
    FixedText<12> szOrderExt12;
    std::uint8_t reserved291[48] = {};
    std::int32_t nOrderPrice = 0;
    std::int64_t llOrderQty = 0;
};
TT_LAYOUT(tagReq_Fun1331, 351, (cMarket, 145), (cDirection, 146), (cOpenClose, 147), (cHedge, 148), (cCovered, 149),
          (cOrderCategory, 150), (cOrderFlag, 151), (szHolderAcct, 179), (szCode, 195), (szContractNo, 235),
          (szOrderExt8, 271), (szOrderExt12, 279), (nOrderPrice, 339), (llOrderQty, 343));

/// The answer to an option cancel.
struct tagAns_Fun1331 {
    std::uint8_t reserved0[1] = {};
    FixedText<36> szContractNo;
    std::uint8_t reserved37[52] = {};
    FixedText<128> szText;
};
TT_LAYOUT(tagAns_Fun1331, 217, (szContractNo, 1), (szText, 89));

/// Locks or unlocks the underlying security of covered calls.
struct tagReq_Fun1345 {
    REQACCTINFO acct;
    std::uint8_t cMarket = 0;
    char cLockKind = 0;  ///< COVER_LOCK or COVER_UNLOCK
    FixedText<40> szOptionCode;
    FixedText<32> szCode;
    FixedText<16> szHolderAcct;
    std::uint8_t reserved235[16] = {};
    std::array<std::uint8_t, 3> lockFlags = {};
    FixedText<8> szHolderExt;
    std::uint8_t reserved262[48] = {};
    std::int32_t nQty = 0;
    std::uint8_t reserved314[8] = {};
    FixedText<16> szStockFundAcct;
    FixedText<16> szStockHolderAcct;
    FixedText<24> szStockPassword;
};
TT_LAYOUT(tagReq_Fun1345, 378, (cMarket, 145), (cLockKind, 146), (szOptionCode, 147), (szCode, 187),
          (szHolderAcct, 219), (lockFlags, 251), (szHolderExt, 254), (nQty, 310), (szStockFundAcct, 322),
          (szStockHolderAcct, 338), (szStockPassword, 354));

/// The answer to a lock or unlock.
struct tagAns_Fun1345 {
    char cFlag = 0;
    std::uint8_t reserved1[1] = {};
    FixedText<36> szContractNo;
    FixedText<16> szOrderGroup;
    std::uint8_t reserved54[72] = {};
    FixedText<132> szText;
};
TT_LAYOUT(tagAns_Fun1345, 258, (szContractNo, 2), (szOrderGroup, 38), (szText, 126));

/// Asks how many contracts an order may be for.
struct tagReq_Fun1332 {
    REQACCTINFO acct;
    std::uint8_t cMarket = 0;
    OptionOrderKind kind;
    FixedText<40> szCode;
    std::uint8_t reserved192[32] = {};
    FixedText<16> szHolderAcct;
    std::uint8_t reserved240[59] = {};
    std::int32_t nPrice = 0;
};
TT_LAYOUT(tagReq_Fun1332, 303, (cMarket, 145), (kind, 146), (szCode, 152), (szHolderAcct, 224), (nPrice, 299));

/// The most contracts that can be ordered. Subs 0 to 5 keep six answers apart.
struct tagAns_Fun1332 {
    static constexpr QueryId kQuery{FUN_OPT_MAX_QTY, 0};

    std::uint8_t reserved0[105] = {};
    std::int32_t nMaxQty = 0;
    std::uint8_t reserved109[8] = {};
};
TT_LAYOUT(tagAns_Fun1332, 117, (nMaxQty, 105));

/// Asks for funds and positions.
struct tagReq_Fun1335 {
    REQACCTINFO acct;
    char cQueryKind = QUERY_KIND_ALL;
    std::uint8_t reserved146[2] = {};
    char cPaging = '1';
    std::uint8_t reserved149[40] = {};
    FixedText<16> szHolderAcct;
    std::uint8_t reserved205[40] = {};
};
TT_LAYOUT(tagReq_Fun1335, 245, (cQueryKind, 145), (cPaging, 148), (szHolderAcct, 189));

/// The funds of an account.
struct tagAns_Fun1335_0 {
    static constexpr QueryId kQuery{FUN_OPT_FUNDS_AND_POSITIONS, SUB_FUNDS};

    std::uint8_t reserved0[97] = {};
    double dAvailable = 0;
    std::uint8_t reserved105[8] = {};
    double dMargin = 0;
    std::uint8_t reserved121[24] = {};
    double dTotalAssets = 0;
    std::uint8_t reserved153[24] = {};
    double dEquity = 0;
    std::uint8_t reserved185[112] = {};
    double dProfit = 0;
    std::uint8_t reserved305[32] = {};
};
TT_LAYOUT(tagAns_Fun1335_0, 337, (dAvailable, 97), (dMargin, 113), (dTotalAssets, 145), (dEquity, 177), (dProfit, 297));

/// One position.
struct tagAns_Fun1335_1 {
    static constexpr QueryId kQuery{FUN_OPT_FUNDS_AND_POSITIONS, SUB_POSITIONS};

    std::uint8_t reserved0[52] = {};
    FixedText<16> szFundAcct;
    std::uint8_t cMarket = 0;
    std::uint8_t reserved69[1] = {};
    char cDirection = 0;     ///< SIDE_BUY is long
    char cPositionKind = 0;  ///< OPTION_POSITION_...
    char cCallPut = 0;
    char cCovered = 0;
    std::uint8_t reserved74[24] = {};
    FixedText<40> szCode;
    FixedText<32> szName;
    FixedText<16> szQuoteCode;
    std::uint8_t reserved186[128] = {};
    std::int32_t nFrozenQty = 0;
    std::int32_t nAvailQty = 0;
    std::int32_t nHoldQty = 0;
    std::uint8_t reserved326[8] = {};
    std::int32_t nCostPrice = 0;
    std::int32_t nLastPrice = 0;
    std::uint8_t reserved342[4] = {};
    double dProfit = 0;
    std::uint8_t reserved354[24] = {};
    FixedText<8> szInTheMoney;
    std::uint8_t reserved386[24] = {};
};
TT_LAYOUT(tagAns_Fun1335_1, 410, (szFundAcct, 52), (cMarket, 68), (cDirection, 70), (cPositionKind, 71), (cCallPut, 72),
          (cCovered, 73), (szCode, 98), (szName, 138), (szQuoteCode, 170), (nFrozenQty, 314), (nAvailQty, 318),
          (nHoldQty, 322), (nCostPrice, 334), (nLastPrice, 338), (dProfit, 346), (szInTheMoney, 378));

/// Asks for today's orders.
struct tagReq_Fun1336 {
    REQACCTINFO acct;
    char cQueryKind = QUERY_KIND_ALL;
    std::uint8_t reserved146[1] = {};
    char cPaging = '1';
    FixedText<16> szHolderAcct;
    std::uint8_t reserved164[148] = {};
};
TT_LAYOUT(tagReq_Fun1336, 312, (cQueryKind, 145), (cPaging, 147), (szHolderAcct, 148));

/// Asks for today's deals.
using tagReq_Fun1342 = tagReq_Fun1336;

/// Asks for the orders that can be cancelled.
struct tagReq_Fun1340 {
    REQACCTINFO acct;
    char cQueryKind = QUERY_KIND_ALL;
    FixedText<16> szHolderAcct;
    std::uint8_t reserved162[109] = {};
    char cPaging = '1';
    std::uint8_t reserved272[40] = {};
};
TT_LAYOUT(tagReq_Fun1340, 312, (cQueryKind, 145), (szHolderAcct, 146), (cPaging, 271));

/// How order and deal rows begin.
struct OptionRow {
    FixedText<36> szPositionStr;
    FixedText<16> szCustomerNo;
    FixedText<16> szFundAcct;
    FixedText<8> szBranch;
    FixedText<16> szHolderAcct;
    FixedText<40> szCode;
    FixedText<32> szName;
    std::uint8_t reserved164[40] = {};
    FixedText<32> szCode2;  ///< the underlying, but in a cancellable order the contract again
    std::uint8_t reserved236[24] = {};
    char cDirection = 0;
    char cOpenClose = 0;
};
TT_LAYOUT(OptionRow, 262, (szCustomerNo, 36), (szFundAcct, 52), (szBranch, 68), (szHolderAcct, 76), (szCode, 92),
          (szName, 132), (szCode2, 204), (cDirection, 260), (cOpenClose, 261));

/// One of today's orders.
struct tagAns_Fun1336 : OptionRow {
    static constexpr QueryId kQuery{FUN_OPT_TODAY_ORDERS, 0};

    std::uint8_t reserved262[1] = {};
    char cCovered = 0;
    std::uint8_t reserved264[1] = {};
    char cOrderKind = 0;      ///< OPTION_ORDER_KIND_LOCK for a lock or unlock
    char cOrderCategory = 0;  ///< CATEGORY_...
    std::uint8_t reserved267[1] = {};
    std::uint8_t cMarket = 0;
    std::uint8_t reserved269[6] = {};
    FixedText<36> szContractNo;
    FixedText<16> szOrderGroup;
    FixedText<8> szOrderExt8;
    FixedText<12> szOrderExt12;
    FixedText<48> szStatus;
    std::uint8_t reserved395[100] = {};
    std::int32_t nOrderPrice = 0;
    std::int32_t nDealAvgPrice = 0;
    std::int32_t nOrderDate = 0;
    std::int32_t nOrderTime = 0;
    std::int32_t nOrderQty = 0;
    std::int32_t nDealQty = 0;
    std::int32_t nCancelQty = 0;
    std::uint8_t reserved523[8] = {};
    double dDealAmount = 0;
    std::uint8_t reserved539[72] = {};
};
TT_LAYOUT(tagAns_Fun1336, 611, (cCovered, 263), (cOrderKind, 265), (cOrderCategory, 266), (cMarket, 268),
          (szContractNo, 275), (szOrderGroup, 311), (szOrderExt8, 327), (szOrderExt12, 335), (szStatus, 347),
          (nOrderPrice, 495), (nDealAvgPrice, 499), (nOrderDate, 503), (nOrderTime, 507), (nOrderQty, 511),
          (nDealQty, 515), (nCancelQty, 519), (dDealAmount, 531));

/// An order that can be cancelled. Its flags, prices and times lie elsewhere than in today's orders.
struct tagAns_Fun1340 : OptionRow {
    static constexpr QueryId kQuery{FUN_OPT_CANCELLABLE_ORDERS, 0};

    char cHedge = 0;
    std::uint8_t cMarket = 0;
    char cState = 0;
    char cCovered = 0;
    char cOrderCategory = 0;
    std::uint8_t reserved267[1] = {};
    char cOrderFlag = 0;
    std::uint8_t reserved269[6] = {};
    FixedText<36> szContractNo;
    FixedText<16> szOrderGroup;
    FixedText<8> szOrderExt8;
    FixedText<12> szOrderExt12;  ///< repeated in the remark of the order's deals
    FixedText<48> szStatus;
    std::uint8_t reserved395[96] = {};
    std::int32_t nOrderPrice = 0;
    std::int32_t nDealAvgPrice = 0;
    std::int32_t nOrderDate = 0;
    std::int32_t nOrderTime = 0;
    std::uint8_t reserved507[4] = {};
    std::int32_t nOrderQty = 0;
    std::int32_t nDealQty = 0;
    std::int32_t nCancelQty = 0;
    std::uint8_t reserved523[88] = {};
};
TT_LAYOUT(tagAns_Fun1340, 611, (cHedge, 262), (cMarket, 263), (cState, 264), (cCovered, 265), (cOrderCategory, 266),
          (cOrderFlag, 268), (szContractNo, 275), (szOrderGroup, 311), (szOrderExt8, 327), (szOrderExt12, 335),
          (szStatus, 347), (nOrderPrice, 491), (nDealAvgPrice, 495), (nOrderDate, 499), (nOrderTime, 503),
          (nOrderQty, 511), (nDealQty, 515), (nCancelQty, 519));

/// Asks for the deals of a range of days.
struct tagReq_Fun1339 {
    REQACCTINFO acct;
    char cQueryKind = 0;
    std::uint8_t reserved146[1] = {};
    FixedText<16> szHolderAcct;
    FixedText<40> szCode;
    FixedText<68> szPositionStr;
    std::uint8_t reserved271[36] = {};
    char cPaging = '1';
    std::int32_t nBeginDate = 0;
    std::int32_t nEndDate = 0;
    std::uint8_t reserved316[4] = {};
};
TT_LAYOUT(tagReq_Fun1339, 320, (cQueryKind, 145), (szHolderAcct, 147), (szCode, 163), (szPositionStr, 203),
          (cPaging, 307), (nBeginDate, 308), (nEndDate, 312));

/// A fill, or the record of a cancel.
struct OptionDealRow : OptionRow {
    std::uint8_t reserved262[4] = {};
    FixedText<8> szState;
    /// The order group or batch number that the sender gave the order dealt, as in the stock deal rows; a broker that
    /// keeps none leaves it empty.
    FixedText<16> szOrderGroup;
    std::uint8_t reserved290[8] = {};
    FixedText<24> szDealNo;
    char cOrderCategory = 0;  ///< CATEGORY_...
    FixedText<36> szContractNo;
    std::uint8_t cMarket = 0;
    std::uint8_t reserved360[1] = {};
    char cCovered = 0;
    std::uint8_t reserved362[44] = {};
    FixedText<48> szStatus;
    FixedText<12> szRemark;
    std::uint8_t reserved466[36] = {};
    std::int32_t nCancelQty = 0;
    std::int32_t nDealQty = 0;
    std::int32_t nDealPrice = 0;
    std::int32_t nDealDate = 0;
    std::int32_t nDealTime = 0;
    std::int32_t nOrderQty = 0;
    std::uint8_t reserved526[96] = {};
};
TT_LAYOUT(OptionDealRow, 622, (szState, 266), (szOrderGroup, 274), (szDealNo, 298), (cOrderCategory, 322),
          (szContractNo, 323), (cMarket, 359), (cCovered, 361), (szStatus, 406), (szRemark, 454), (nCancelQty, 502),
          (nDealQty, 506), (nDealPrice, 510), (nDealDate, 514), (nDealTime, 518), (nOrderQty, 522));

/// One of today's deals.
struct tagAns_Fun1342 : OptionDealRow {
    static constexpr QueryId kQuery{FUN_OPT_TODAY_DEALS, 0};
};
static_assert(sizeof(tagAns_Fun1342) == 622);

/// A deal of a range of days.
struct tagAns_Fun1339 : OptionDealRow {
    static constexpr QueryId kQuery{FUN_OPT_HISTORY_DEALS, 0};
};
static_assert(sizeof(tagAns_Fun1339) == 622);

/// Asks what can be locked for covered calls.
struct tagReq_Fun1343 {
    REQACCTINFO acct;
    char cQueryKind = QUERY_KIND_ALL;
    char cPaging = '1';
    FixedText<16> szHolderAcct;
    std::uint8_t reserved163[72] = {};
};
TT_LAYOUT(tagReq_Fun1343, 235, (cQueryKind, 145), (cPaging, 146), (szHolderAcct, 147));

/// A holding that can back covered calls.
struct tagAns_Fun1343 {
    static constexpr QueryId kQuery{FUN_OPT_COVER_LOCK_QTY, 0};

    std::uint8_t reserved0[36] = {};
    FixedText<16> szFundAcct;
    FixedText<16> szHolderAcct;
    FixedText<32> szCode;
    FixedText<24> szName;
    std::uint8_t reserved124[8] = {};
    char cSecurityKind = 0;
    std::uint8_t reserved133[103] = {};
    std::int64_t llUnlockableQty = 0;
    std::int64_t llLockableQty = 0;
    std::int64_t llCoverAvailQty = 0;
};
TT_LAYOUT(tagAns_Fun1343, 260, (szFundAcct, 36), (szHolderAcct, 52), (szCode, 68), (szName, 100), (cSecurityKind, 132),
          (llUnlockableQty, 236), (llLockableQty, 244), (llCoverAvailQty, 252));

/// A question about a lock or unlock.
struct tagReq_Fun1344 {
    REQACCTINFO acct;
    std::uint8_t cMarket = 0;
    char cLockKind = 0;
    FixedText<40> szOptionCode;
    FixedText<32> szCode;
    FixedText<16> szHolderAcct;
    std::array<std::uint8_t, 2> lockFlags = {};
    char cDirection = 0;
    FixedText<8> szHolderExt;
    std::uint8_t reserved246[104] = {};
};
TT_LAYOUT(tagReq_Fun1344, 350, (cMarket, 145), (cLockKind, 146), (szOptionCode, 147), (szCode, 187),
          (szHolderAcct, 219), (lockFlags, 235), (cDirection, 237), (szHolderExt, 238));

/// The answer to that question; no field is known.
struct tagAns_Fun1344 {
    static constexpr QueryId kQuery{FUN_OPT_QUERY_1344, 0};

    std::uint8_t reserved0[123] = {};
};
static_assert(sizeof(tagAns_Fun1344) == 123);

#pragma pack(pop)

}  // namespace tt
