/*
 * Fixes the byte layout of the messages for credit accounts: orders and repayments that change
 * something, and queries for limits, funds, debts and contracts. Each request starts with the
 * account block and continues with its own fields, while the answer rows carry no such block. The
 * rows of queries name the function and sub-table they belong to in kQuery; the answers to the
 * credit order, the cash repayment and the return of securities have none. The structs hold data
 * only, and one-byte packing keeps their fields at the offsets given in the TT_LAYOUT lines.
 */
#pragma once

// Requests and answer rows that only credit (margin) accounts have.
// Prices are in 1/10000 yuan, amounts in yuan, dates yyyymmdd.

#include "frameworkapi/tradechannel/LinkRecords.h"

namespace tt {

#pragma pack(push, 1)

/// Buys or sells on credit, or to settle a debt.
struct tagReq_Fun1050 {
    // Takes bytes 0 to 144, so the request's own fields start at 145. A change in its size would
    // shift every later field of each request here.
    REQACCTINFO acct;
    FixedText<16> szOrderGroup;
    std::uint8_t cMarket = 0;
    // The number in a reserved name is its offset: cMarket sits at 161, so this gap starts at 162
    // and its 8 bytes lead to szHolderAcct at 170. The zero initialisers keep unnamed bytes from
    // going out with leftover memory.
    std::uint8_t reserved162[8] = {};
    FixedText<16> szHolderAcct;
    FixedText<32> szCode;
    std::uint8_t reserved218[32] = {};
    // Lies at 250, which is not a multiple of 8. Without the one-byte packing the compiler would
    // move it to 256 and shift all that follows.
    std::int64_t llQty = 0;
    // 12.34 yuan is stored as 123400. The 32-bit field ends at 2147483647, or 214748.3647 yuan, so
    // scale in a wider type and check the range before narrowing.
    std::int32_t nPrice = 0;
    char cDirection = 0;
    std::uint8_t reserved263[1] = {};
    char cCreditKind = 0;
    std::uint8_t reserved265[4] = {};
    FixedText<8> szHolderExt;
    std::uint8_t reserved277[96] = {};
};
// Gives the total size, then pairs of field and offset. Here the last gap starts at 277 and has 96
// bytes, which makes 373. Adjust these numbers together with the fields.
TT_LAYOUT(tagReq_Fun1050, 373, (szOrderGroup, 145), (cMarket, 161), (szHolderAcct, 170), (szCode, 186), (llQty, 250),
          (nPrice, 258), (cDirection, 262), (cCreditKind, 264), (szHolderExt, 269));

/// The answer to a credit order.
struct tagAns_Fun1050 {
    FixedText<36> szContractNo;
    FixedText<16> szOrderGroup;
    // This gap puts cFlag at 60, whereas tagAns_Fun1059 has it at 52 directly after the same two
    // texts. The two answers therefore need separate readers.
    std::uint8_t reserved52[8] = {};
    char cFlag = 0;
    std::uint8_t reserved61[12] = {};
    FixedText<92> szText;
};
TT_LAYOUT(tagAns_Fun1050, 165, (szOrderGroup, 36), (cFlag, 60), (szText, 73));

/// Repays financing with cash.
struct tagReq_Fun1058 {
    REQACCTINFO acct;
    char cQueryKind = QUERY_KIND_ALL;
    char cCurrency = 0;
    // In yuan, not in the 1/10000 units of the price fields. It lies at the odd offset 147, so
    // copy the value out instead of passing its address on as a plain double pointer.
    double dAmount = 0;
    std::uint8_t reserved155[48] = {};
    char cRepayFlag = 0;
    std::uint8_t reserved204[8] = {};
    FixedText<16> szHolderAcct;
    std::uint8_t reserved228[9] = {};
};
TT_LAYOUT(tagReq_Fun1058, 237, (cQueryKind, 145), (cCurrency, 146), (dAmount, 147), (cRepayFlag, 203),
          (szHolderAcct, 212));

/// The answer to a repayment.
struct tagAns_Fun1058 {
    // The contract number comes after these 16 bytes, while the answers to a credit order and to a
    // return of securities begin with it.
    std::uint8_t reserved0[16] = {};
    FixedText<36> szContractNo;
    std::uint8_t reserved52[65] = {};
};
TT_LAYOUT(tagAns_Fun1058, 117, (szContractNo, 16));

/// Returns borrowed securities from the holdings.
struct tagReq_Fun1059 {
    REQACCTINFO acct;
    std::uint8_t cMarket = 0;
    std::uint8_t reserved146[8] = {};
    FixedText<16> szHolderAcct;
    FixedText<32> szCode;
    std::uint8_t reserved202[32] = {};
    std::int64_t llQty = 0;
    std::uint8_t reserved242[1] = {};
    char cCreditKind = 0;
    std::uint8_t reserved244[3] = {};
    FixedText<8> szHolderExt;
    std::uint8_t reserved255[100] = {};
    // Has room for 16 bytes, although the answer rows hold contract numbers in 36. A longer number
    // does not fit whole.
    FixedText<16> szContractNo;  ///< of the lending contract, when one is named
    std::uint8_t reserved371[37] = {};
};
TT_LAYOUT(tagReq_Fun1059, 408, (cMarket, 145), (szHolderAcct, 154), (szCode, 170), (llQty, 234), (cCreditKind, 243),
          (szHolderExt, 247), (szContractNo, 355));

/// The answer to a return of securities.
struct tagAns_Fun1059 {
    FixedText<36> szContractNo;
    FixedText<16> szOrderGroup;
    char cFlag = 0;
    std::uint8_t reserved53[10] = {};
    FixedText<104> szText;
};
TT_LAYOUT(tagAns_Fun1059, 167, (szOrderGroup, 36), (cFlag, 52), (szText, 63));

/// Asks how much a credit order may be for.
struct tagReq_Fun1051 {
    REQACCTINFO acct;
    std::uint8_t cMarket = 0;
    std::uint8_t reserved146[8] = {};
    FixedText<16> szHolderAcct;
    FixedText<32> szCode;
    std::uint8_t reserved202[32] = {};
    std::int32_t nPrice = 0;
    char cDirection = 0;
    char cPriceType = PRICE_TYPE_LIMIT;
    char cCreditKind = 0;
    std::uint8_t reserved241[72] = {};
};
TT_LAYOUT(tagReq_Fun1051, 313, (cMarket, 145), (szHolderAcct, 154), (szCode, 170), (nPrice, 234), (cDirection, 238),
          (cPriceType, 239), (cCreditKind, 240));

/// The most that can be bought (sub 0) or sold (sub 1) on credit.
struct tagAns_Fun1051 {
    // Names sub 0 only, the buying side. The selling side uses the same 8-byte row under sub 1, so
    // the sub-table has to be told apart outside the row.
    static constexpr QueryId kQuery{FUN_CREDIT_MAX_QTY, 0};

    std::int64_t llMaxQty = 0;
};
// A static member takes no room in the object, so kQuery adds nothing and the row is just the 8
// bytes of llMaxQty.
static_assert(sizeof(tagAns_Fun1051) == 8);

/// Asks for the credit quotas.
struct tagReq_Fun1055 {
    REQACCTINFO acct;
    // Zero here is a null byte, not the character '0'.
    char cCurrency = 0;
    // The assets-and-debts request is an alias of this struct, so a change here alters both.
    // Overloads or template specialisations cannot tell them apart; the function number has to
    // travel separately.
    FixedText<16> szHolderAcct;
};
TT_LAYOUT(tagReq_Fun1055, 162, (cCurrency, 145), (szHolderAcct, 146));

/// Asks for assets and debts.
using tagReq_Fun1056 = tagReq_Fun1055;

/// The unused quotas, and the interest owed.
struct tagAns_Fun1055 {
    static constexpr QueryId kQuery{FUN_CREDIT_FUNDS, 0};

    std::uint8_t reserved0[138] = {};
    double dFinancingQuota = 0;
    std::uint8_t reserved146[8] = {};
    double dLendingQuota = 0;
    std::uint8_t reserved162[16] = {};
    double dFinancingInterest = 0;
    std::uint8_t reserved186[8] = {};
    double dLendingInterest = 0;
    std::uint8_t reserved202[104] = {};
};
TT_LAYOUT(tagAns_Fun1055, 306, (dFinancingQuota, 138), (dLendingQuota, 154), (dFinancingInterest, 178),
          (dLendingInterest, 194));

/// Assets and debts.
struct tagAns_Fun1056 {
    static constexpr QueryId kQuery{FUN_CREDIT_ASSET_DEBT, 0};

    std::uint8_t reserved0[17] = {};
    double dFinancingAmount = 0;
    double dLendingValue = 0;
    std::uint8_t reserved33[136] = {};
    double dAvailable = 0;
    std::uint8_t reserved177[8] = {};
    double dMarketValue = 0;
    std::uint8_t reserved193[8] = {};
    double dTotalAssets = 0;
    std::uint8_t reserved209[56] = {};
    double dAvailMargin = 0;
    std::uint8_t reserved273[8] = {};
    double dCreditLine = 0;
    std::uint8_t reserved289[16] = {};
    // A fraction, so multiply by 100 to show percent. Since only a negative value means none, the
    // initial 0 of a fresh row reads as a real ratio of zero.
    double dMaintainRatio = 0;  ///< 1.5 is 150 %, negative is none
    double dWithdrawable = 0;
    double dTotalDebt = 0;
    std::uint8_t reserved329[40] = {};
    double dOtherDebt = 0;
    // To name a double at 385, split this gap into reserved377[8], the new field and
    // reserved393[16]. The sum stays 32 bytes and dLendingSaleAmount stays at 409.
    std::uint8_t reserved377[32] = {};
    double dLendingSaleAmount = 0;
    std::uint8_t reserved417[24] = {};
};
TT_LAYOUT(tagAns_Fun1056, 441, (dFinancingAmount, 17), (dLendingValue, 25), (dAvailable, 169), (dMarketValue, 185),
          (dTotalAssets, 201), (dAvailMargin, 265), (dCreditLine, 281), (dMaintainRatio, 305), (dWithdrawable, 313),
          (dTotalDebt, 321), (dOtherDebt, 369), (dLendingSaleAmount, 409));

/// Asks what can be repaid.
struct tagReq_Fun1057 {
    REQACCTINFO acct;
    char cQueryKind = QUERY_KIND_ALL;
    char cCurrency = 0;
};
TT_LAYOUT(tagReq_Fun1057, 147, (cQueryKind, 145), (cCurrency, 146));

/// What is owed, and how much of it the cash covers.
struct tagAns_Fun1057 {
    static constexpr QueryId kQuery{FUN_CREDIT_REPAY_AMOUNT, 0};

    double dAmountDue = 0;
    double dRepayable = 0;
    std::uint8_t reserved16[48] = {};
};
TT_LAYOUT(tagAns_Fun1057, 64, (dRepayable, 8));

/// Asks which securities can be traded on credit.
struct tagReq_Fun1060 {
    REQACCTINFO acct;
    char cQueryKind = QUERY_KIND_ALL;
    std::uint8_t reserved146[77] = {};
};
TT_LAYOUT(tagReq_Fun1060, 223, (cQueryKind, 145));

/// A security that can be traded on credit.
struct tagAns_Fun1060 {
    static constexpr QueryId kQuery{FUN_CREDIT_ELIGIBLE_SECURITIES, 0};

    std::uint8_t cMarket = 0;
    std::uint8_t reserved1[24] = {};
    // Several bits can be set at once, so test each with a mask rather than comparing the whole
    // byte.
    std::uint8_t cEligibleFlags = 0;  ///< ELIGIBLE_... bits
    std::uint8_t reserved26[2] = {};
    FixedText<32> szCode;
    std::uint8_t reserved60[32] = {};
    FixedText<24> szName;
    double dCollateralRate = 0;
    std::uint8_t reserved124[16] = {};
    // Text, unlike the numeric quantities of the other rows, so it must be parsed before any
    // arithmetic.
    FixedText<32> szMaxLendable;
    std::uint8_t reserved172[45] = {};
};
TT_LAYOUT(tagAns_Fun1060, 217, (cEligibleFlags, 25), (szCode, 28), (szName, 92), (dCollateralRate, 116),
          (szMaxLendable, 140));

/// Asks which securities are owed.
struct tagReq_Fun1066 {
    REQACCTINFO acct;
    char cQueryKind = QUERY_KIND_ALL;
    std::uint8_t cMarket = 0;
    std::uint8_t reserved147[8] = {};
    FixedText<16> szHolderAcct;
    FixedText<32> szCode;
    std::uint8_t reserved203[32] = {};
    // The defaults here and in cPaging are the character '1', not the number 1.
    char cDebtKind = '1';
    char cPaging = '1';
    std::uint8_t reserved237[49] = {};
};
TT_LAYOUT(tagReq_Fun1066, 286, (cQueryKind, 145), (cMarket, 146), (szHolderAcct, 155), (szCode, 171), (cDebtKind, 235),
          (cPaging, 236));

/// A debt in securities. One security may have several rows, which add up.
struct tagAns_Fun1066 {
    static constexpr QueryId kQuery{FUN_CREDIT_DEBT_BY_SECURITY, 0};

    std::uint8_t reserved0[48] = {};
    FixedText<32> szCode;
    std::uint8_t reserved80[185] = {};
    // Sum this over the rows with the same szCode: rows of 300 and 200 mean 500 owed. Keeping only
    // the first or last row would understate the debt.
    std::int64_t llOwedQty = 0;
    std::uint8_t reserved273[149] = {};
};
TT_LAYOUT(tagAns_Fun1066, 422, (szCode, 48), (llOwedQty, 265));

/// Asks for credit contracts.
struct tagReq_Fun1067 {
    REQACCTINFO acct;
    // Starts at 0, unlike the repayment, eligible-securities and owed-securities queries, which
    // start at QUERY_KIND_ALL. The caller has to choose a kind explicitly.
    char cQueryKind = 0;
    std::uint8_t reserved146[9] = {};
    FixedText<16> szHolderAcct;
    FixedText<32> szCode;
    std::uint8_t reserved203[68] = {};
    char cPaging = '1';
    char cDetailed = '1';
    char cCurrency = 0;
    char cContractFilter = 0;
    char cOpenOnly = '1';
    std::uint8_t reserved276[49] = {};
    // As yyyymmdd integers, dates sort correctly by plain comparison, but subtracting two does not
    // give a number of days.
    std::int32_t nBeginDate = 0;
    std::int32_t nEndDate = 0;
    std::uint8_t reserved333[41] = {};
};
TT_LAYOUT(tagReq_Fun1067, 374, (cQueryKind, 145), (szHolderAcct, 155), (szCode, 171), (cPaging, 271), (cDetailed, 272),
          (cCurrency, 273), (cContractFilter, 274), (cOpenOnly, 275), (nBeginDate, 325), (nEndDate, 329));

/// A credit contract.
struct tagAns_Fun1067 {
    static constexpr QueryId kQuery{FUN_CREDIT_CONTRACTS, 0};

    std::uint8_t reserved0[92] = {};
    FixedText<32> szCode;
    std::uint8_t reserved124[32] = {};
    FixedText<24> szName;
    FixedText<36> szContractNo;
    std::uint8_t reserved216[1] = {};
    char cContractKind = 0;  ///< CREDIT_FINANCING_BUY or CREDIT_LENDING_SELL
    std::uint8_t reserved218[10] = {};
    std::int32_t nDate = 0;
    std::int32_t nExpiryDate = 0;
    std::int64_t llFinancingQty = 0;
    std::int32_t nDealPrice = 0;
    std::uint8_t reserved248[24] = {};
    std::int64_t llLendingQty = 0;
    std::uint8_t reserved280[24] = {};
    std::int64_t llReturnedQty = 0;
    // A count of securities, while dOwedAmount below is in yuan; the two cannot be added or
    // compared directly.
    std::int64_t llOwedQty = 0;
    double dRepaidAmount = 0;
    double dOwedAmount = 0;
    std::uint8_t reserved336[28] = {};
    double dInterest = 0;
    double dInterestPaid = 0;
    std::uint8_t reserved380[8] = {};
    FixedText<48> szRemark;
    // One byte closes the row at an odd 437, so in an array of rows the alignment of a field
    // changes from one row to the next.
    std::uint8_t reserved436[1] = {};
};
TT_LAYOUT(tagAns_Fun1067, 437, (szCode, 92), (szName, 156), (szContractNo, 180), (cContractKind, 217), (nDate, 228),
          (nExpiryDate, 232), (llFinancingQty, 236), (nDealPrice, 244), (llLendingQty, 272), (llReturnedQty, 304),
          (llOwedQty, 312), (dRepaidAmount, 320), (dOwedAmount, 328), (dInterest, 364), (dInterestPaid, 372),
          (szRemark, 388));

#pragma pack(pop)

}  // namespace tt
