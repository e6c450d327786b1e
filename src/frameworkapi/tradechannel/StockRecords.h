#pragma once

// Requests and answer rows of stock accounts. Credit accounts use them too.
// Prices are in 1/10000 yuan, amounts in yuan, dates yyyymmdd, times hhmmss.

#include "frameworkapi/tradechannel/LinkRecords.h"

namespace tt {

#pragma pack(push, 1)

/// Buys or sells a security.
struct tagReq_Fun1010 {
    REQACCTINFO acct;
    FixedText<16> szOrderGroup;
    std::uint8_t cMarket = 0;
    FixedText<16> szHolderAcct;
    FixedText<32> szCode;
    std::int32_t nQty = 0;
    std::int32_t nPrice = 0;
    char cDirection = 0;
    char cEtfKind = 0;  ///< only for creation and redemption
    std::uint8_t reserved220[2] = {};
    FixedText<8> szHolderExt;
    std::uint8_t reserved230[44] = {};
};
TT_LAYOUT(tagReq_Fun1010, 274, (szOrderGroup, 145), (cMarket, 161), (szHolderAcct, 162), (szCode, 178), (nQty, 210),
          (nPrice, 214), (cDirection, 218), (cEtfKind, 219), (szHolderExt, 222));

/// Creates or redeems ETF shares.
using tagReq_Fun1013 = tagReq_Fun1010;

/// The answer to a stock order.
struct tagAns_Fun1010 {
    FixedText<36> szContractNo;
    FixedText<16> szOrderGroup;
    std::uint8_t reserved52[12] = {};
    char cFlag = 0;
    std::uint8_t reserved65[2] = {};
    FixedText<76> szText;
};
TT_LAYOUT(tagAns_Fun1010, 143, (szOrderGroup, 36), (cFlag, 64), (szText, 67));

/// The answer to a creation or redemption.
struct tagAns_Fun1013 {
    FixedText<36> szContractNo;
    FixedText<16> szOrderGroup;
    std::uint8_t reserved52[12] = {};
    char cFlag = 0;
    std::uint8_t reserved65[2] = {};
    FixedText<64> szText;
};
TT_LAYOUT(tagAns_Fun1013, 131, (szOrderGroup, 36), (cFlag, 64), (szText, 67));

/// Cancels a stock or credit order.
struct tagReq_Fun1011 {
    REQACCTINFO acct;
    std::int32_t nOrderDate = 0;
    std::int32_t nOrderTime = 0;
    FixedText<16> szOrderGroup;  ///< the tag of the order; senders that follow their own orders fill it
    FixedText<36> szContractNo;
    std::uint8_t cMarket = 0;
    FixedText<16> szHolderAcct;
    FixedText<32> szCode;
    std::int32_t nOrderQty = 0;
    std::int32_t nOrderPrice = 0;
    char cBsType = 0;
    char cBsSubType = 0;
    std::array<std::uint8_t, 2> orderFlags = {};
    FixedText<8> szOrderExt8;
    FixedText<12> szOrderExt12;
    std::uint8_t reserved286[32] = {};
};
TT_LAYOUT(tagReq_Fun1011, 318, (nOrderDate, 145), (nOrderTime, 149), (szOrderGroup, 153), (szContractNo, 169),
          (cMarket, 205), (szHolderAcct, 206), (szCode, 222), (nOrderQty, 254), (nOrderPrice, 258), (cBsType, 262),
          (cBsSubType, 263), (orderFlags, 264), (szOrderExt8, 266), (szOrderExt12, 274));

/// The answer to a cancel.
struct tagAns_Fun1011 {
    FixedText<36> szContractNo;
};
static_assert(sizeof(tagAns_Fun1011) == 36);

/// Asks how much can be bought or sold at a price.
struct tagReq_Fun1014 {
    REQACCTINFO acct;
    std::uint8_t cMarket = 0;
    FixedText<16> szHolderAcct;
    FixedText<32> szCode;
    char cDirection = 0;
    std::int32_t nPrice = 0;
    std::uint8_t reserved199[75] = {};
};
TT_LAYOUT(tagReq_Fun1014, 274, (cMarket, 145), (szHolderAcct, 146), (szCode, 162), (cDirection, 194), (nPrice, 195));

/// The most that can be bought (sub 0) or sold (sub 1). Brokers fill one pair or the other.
struct tagAns_Fun1014 {
    static constexpr QueryId kQuery{FUN_STOCK_MAX_QTY, 0};

    std::int32_t nMaxQty = 0;
    std::int64_t llMaxQty = 0;
    std::uint8_t reserved12[93] = {};
    std::int32_t nMaxQty2 = 0;
    std::int64_t llMaxQty2 = 0;
};
TT_LAYOUT(tagAns_Fun1014, 117, (llMaxQty, 4), (nMaxQty2, 105), (llMaxQty2, 109));

/// Asks about one security.
struct tagReq_Fun1015 {
    REQACCTINFO acct;
    std::uint8_t reserved145[1] = {};
    FixedText<16> szHolderAcct;
    FixedText<32> szCode;
    std::uint8_t reserved194[3] = {};
};
TT_LAYOUT(tagReq_Fun1015, 197, (szHolderAcct, 146), (szCode, 162));

/// What the broker says about one security; no field is known.
struct tagAns_Fun1015 {
    static constexpr QueryId kQuery{FUN_STOCK_CODE_QUERY, 0};

    std::uint8_t reserved0[181] = {};
};
static_assert(sizeof(tagAns_Fun1015) == 181);

/// Asks for funds and positions.
struct tagReq_Fun1023 {
    REQACCTINFO acct;
    char cQueryKind = QUERY_KIND_ALL;
    std::uint8_t reserved146[49] = {};
    char cPaging = '1';
    std::uint8_t reserved196[40] = {};
};
TT_LAYOUT(tagReq_Fun1023, 236, (cQueryKind, 145), (cPaging, 195));

/// The funds of an account.
struct tagAns_Fun1023_0 {
    static constexpr QueryId kQuery{FUN_FUNDS_AND_POSITIONS, SUB_FUNDS};

    std::uint8_t reserved0[40] = {};
    char cCurrency = 0;
    char cMainFlag = 0;
    std::uint8_t reserved42[48] = {};
    double dAvailable = 0;
    double dBalance = 0;
    double dMarketValue = 0;
    double dFundValue = 0;
    double dTotalAssets = 0;
    double dProfit = 0;
    double dFrozen = 0;
    double dWithdrawable = 0;
    std::uint8_t reserved154[114] = {};
};
TT_LAYOUT(tagAns_Fun1023_0, 268, (cCurrency, 40), (cMainFlag, 41), (dAvailable, 90), (dBalance, 98),
          (dMarketValue, 106), (dFundValue, 114), (dTotalAssets, 122), (dProfit, 130), (dFrozen, 138),
          (dWithdrawable, 146));

/// One position.
struct tagAns_Fun1023_1 {
    static constexpr QueryId kQuery{FUN_FUNDS_AND_POSITIONS, SUB_POSITIONS};

    std::uint8_t reserved0[52] = {};
    FixedText<16> szFundAcct;
    std::uint8_t cMarket = 0;
    FixedText<16> szHolderAcct;
    FixedText<32> szCode;
    FixedText<32> szName;
    std::uint8_t reserved149[1] = {};
    FixedText<32> szRemark;
    std::uint8_t reserved182[20] = {};
    std::int32_t nAvailQty = 0;  ///< can be sold now
    std::int32_t nFrozenQty = 0;
    std::uint8_t reserved210[8] = {};
    std::int32_t nHoldQty = 0;
    std::int32_t nCreatableQty = 0;  ///< can go into an ETF creation or redemption
    std::int32_t nCostPrice = 0;
    std::uint8_t reserved230[4] = {};
    std::int32_t nLastPrice = 0;
    double dMarketValue = 0;
    double dProfit = 0;
    std::int64_t llShareBalance = 0;
    std::int64_t llAvailQty = 0;
    std::int64_t llFrozenQty = 0;
    std::uint8_t reserved278[16] = {};
    std::int64_t llHoldQty = 0;
    std::int64_t llCreatableQty = 0;
    std::uint8_t reserved310[56] = {};
    double dProfitRatio = 0;  ///< percent
    std::uint8_t reserved374[24] = {};
};
TT_LAYOUT(tagAns_Fun1023_1, 398, (szFundAcct, 52), (cMarket, 68), (szHolderAcct, 69), (szCode, 85), (szName, 117),
          (szRemark, 150), (nAvailQty, 202), (nFrozenQty, 206), (nHoldQty, 218), (nCreatableQty, 222),
          (nCostPrice, 226), (nLastPrice, 234), (dMarketValue, 238), (dProfit, 246), (llShareBalance, 254),
          (llAvailQty, 262), (llFrozenQty, 270), (llHoldQty, 294), (llCreatableQty, 302), (dProfitRatio, 366));

/// Asks for today's orders.
struct tagReq_Fun1024 {
    REQACCTINFO acct;
    char cQueryKind = QUERY_KIND_ALL;
    FixedText<16> szHolderAcct;
    std::uint8_t reserved162[69] = {};
    char cPaging = '1';
    std::uint8_t reserved232[4] = {};
    FixedText<36> szPositionStr;
};
TT_LAYOUT(tagReq_Fun1024, 272, (cQueryKind, 145), (szHolderAcct, 146), (cPaging, 231), (szPositionStr, 236));

/// Asks for the orders that can be cancelled.
using tagReq_Fun1025 = tagReq_Fun1024;
/// Asks for today's deals.
using tagReq_Fun1027 = tagReq_Fun1024;

/// What today's orders and cancellable orders share. A negative price means none.
struct StockOrderRow {
    FixedText<36> szPositionStr;
    FixedText<16> szCustomerNo;
    FixedText<16> szFundAcct;
    std::uint8_t reserved68[1] = {};
    std::uint8_t cMarket = 0;
    char cBsType = 0;
    char cBsSubType = 0;  ///< CREDIT_..., 0 for a plain order
    std::array<std::uint8_t, 2> orderFlags = {};
    char cOrderCategory = 0;  ///< CATEGORY_...
    FixedText<16> szHolderAcct;
    FixedText<32> szCode;
    FixedText<24> szName;
    FixedText<8> szBranch;
    std::int32_t nOrderDate = 0;
    std::int32_t nOrderTime = 0;
    std::int32_t nOrderQty = 0;
    std::int32_t nOrderPrice = 0;
    std::int32_t nDealQty = 0;
    std::int32_t nDealAvgPrice = 0;
    std::int32_t nCancelQty = 0;
    std::int32_t nOrderExt = 0;
    FixedText<36> szContractNo;
    FixedText<16> szOrderGroup;
    FixedText<48> szRemark;
    FixedText<8> szOrderExt8;
    FixedText<12> szOrderExt12;  ///< repeated in the remark of the order's deals
    std::uint8_t reserved307[8] = {};
    double dDealAmount = 0;
};
TT_LAYOUT(StockOrderRow, 323, (szCustomerNo, 36), (szFundAcct, 52), (cMarket, 69), (cBsType, 70), (cBsSubType, 71),
          (orderFlags, 72), (cOrderCategory, 74), (szHolderAcct, 75), (szCode, 91), (szName, 123), (szBranch, 147),
          (nOrderDate, 155), (nOrderTime, 159), (nOrderQty, 163), (nOrderPrice, 167), (nDealQty, 171),
          (nDealAvgPrice, 175), (nCancelQty, 179), (nOrderExt, 183), (szContractNo, 187), (szOrderGroup, 223),
          (szRemark, 239), (szOrderExt8, 287), (szOrderExt12, 295), (dDealAmount, 315));

/// One of today's orders.
struct tagAns_Fun1024 : StockOrderRow {
    static constexpr QueryId kQuery{FUN_TODAY_ORDERS, 0};

    std::int64_t llOrderQty = 0;
    std::int64_t llDealQty = 0;
    std::uint8_t reserved339[127] = {};
};
TT_LAYOUT(tagAns_Fun1024, 466, (llOrderQty, 323), (llDealQty, 331));

/// An order that can be cancelled.
struct tagAns_Fun1025 : StockOrderRow {
    static constexpr QueryId kQuery{FUN_CANCELLABLE_ORDERS, 0};

    std::uint8_t reserved323[16] = {};
    std::int64_t llOrderQty = 0;
    std::int64_t llDealQty = 0;
    std::uint8_t reserved355[92] = {};
};
TT_LAYOUT(tagAns_Fun1025, 447, (llOrderQty, 339), (llDealQty, 347));

/// Asks for the deals of a range of days.
struct tagReq_Fun1031 {
    REQACCTINFO acct;
    char cQueryKind = 0;
    std::uint8_t reserved146[85] = {};
    std::int32_t nBeginDate = 0;
    std::int32_t nEndDate = 0;
    char cPaging = '1';
    std::uint8_t reserved240[4] = {};
    FixedText<36> szPositionStr;
};
TT_LAYOUT(tagReq_Fun1031, 280, (cQueryKind, 145), (nBeginDate, 231), (nEndDate, 235), (cPaging, 239),
          (szPositionStr, 244));

/// A fill, or the record of a cancel.
struct StockDealRow {
    FixedText<36> szPositionStr;
    std::uint8_t reserved36[16] = {};
    FixedText<16> szFundAcct;
    std::uint8_t reserved68[1] = {};
    std::uint8_t cMarket = 0;
    char cBsType = 0;
    char cBsSubType = 0;
    std::uint8_t reserved72[2] = {};
    char cOrderCategory = 0;  ///< CATEGORY_...
    FixedText<16> szHolderAcct;
    FixedText<32> szCode;
    FixedText<24> szName;
    std::int32_t nOrderDate = 0;
    std::int32_t nOrderTime = 0;
    std::int32_t nOrderQty = 0;
    std::int32_t nOrderPrice = 0;
    std::int32_t nDealQty = 0;
    std::int32_t nDealPrice = 0;
    std::int32_t nCancelQty = 0;
    std::int32_t nDealDate = 0;
    std::int32_t nDealTime = 0;
    std::uint8_t reserved183[4] = {};
    FixedText<36> szContractNo;
    FixedText<16> szOrderGroup;
    FixedText<24> szDealNo;
    FixedText<48> szExplain;
    FixedText<48> szRemark;
    double dDealAmount = 0;
    double dFee = 0;
    std::int64_t llDealQty = 0;
    std::uint8_t reserved383[35] = {};
};
TT_LAYOUT(StockDealRow, 418, (szFundAcct, 52), (cMarket, 69), (cBsType, 70), (cBsSubType, 71), (cOrderCategory, 74),
          (szHolderAcct, 75), (szCode, 91), (szName, 123), (nOrderDate, 147), (nOrderTime, 151), (nOrderQty, 155),
          (nOrderPrice, 159), (nDealQty, 163), (nDealPrice, 167), (nCancelQty, 171), (nDealDate, 175), (nDealTime, 179),
          (szContractNo, 187), (szOrderGroup, 223), (szDealNo, 239), (szExplain, 263), (szRemark, 311),
          (dDealAmount, 359), (dFee, 367), (llDealQty, 375));

/// One of today's deals.
struct tagAns_Fun1027 : StockDealRow {
    static constexpr QueryId kQuery{FUN_TODAY_DEALS, 0};
};
static_assert(sizeof(tagAns_Fun1027) == 418);

/// A deal of a range of days.
struct tagAns_Fun1031 : StockDealRow {
    static constexpr QueryId kQuery{FUN_HISTORY_DEALS, 0};
};
static_assert(sizeof(tagAns_Fun1031) == 418);

/// Asks which ETFs the broker creates and redeems.
struct tagReq_Fun1262 {
    REQACCTINFO acct;
    std::uint8_t reserved145[16] = {};
};
static_assert(sizeof(tagReq_Fun1262) == 161);

/// An ETF that the broker creates and redeems.
struct tagAns_Fun1262 {
    static constexpr QueryId kQuery{FUN_ACCOUNT_ETF_LIST, 0};

    std::uint8_t cMarket = 0;  ///< the market number, TRADE_MARKET_SH or TRADE_MARKET_SZ
    FixedText<8> szCode;       ///< the fund's code, or in Shanghai its creation code
    std::uint8_t reserved9[16] = {};

    /// Whether the row names the ETF of this code. A Shanghai row may name it by its creation code, which differs
    /// from the fund's in the sixth character only.
    bool Names(std::string_view etfCode) const
    {
        const std::size_t compared = cMarket == TRADE_MARKET_SH ? 5 : 6;
        const std::string_view code = szCode.view();
        return code.size() >= compared && etfCode.size() >= compared &&
               code.substr(0, compared) == etfCode.substr(0, compared) &&
               (compared == 5 || code.substr(0, 6) == etfCode.substr(0, 6));
    }
};
TT_LAYOUT(tagAns_Fun1262, 25, (szCode, 1));

#pragma pack(pop)

}  // namespace tt
