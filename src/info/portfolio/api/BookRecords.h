#pragma once

// The stored records of an investment book (".INV"), byte for byte as its files keep them.

#include "base/FixedText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tt::portfolio {

inline constexpr int kFirstAccountId = 1000;
inline constexpr int kFirstHolderCodeId = 5000;
inline constexpr int kNoHolderCode = -1;
inline constexpr int kMarketSlots = 24;
inline constexpr int kCustomPeriods = 20;
inline constexpr int kFeeCategories = 20;

/// What the book's file may hold of each array; more is refused when it is added.
inline constexpr std::size_t kMostAccounts = 100, kMostHolderCodes = 1000, kMostEntries = 20000, kMostFeeTables = 100;
inline constexpr std::size_t kMostLegacyEntries = 10000;

#pragma pack(push, 1)
/// The book's counters and custom reporting periods.
struct INVEST_BOOKHEAD {
    std::int32_t nextAccount = 0;
    std::int32_t nextHolderCode = 0;
    std::array<std::uint8_t, kCustomPeriods> periodUsed{};
    std::array<std::int32_t, kCustomPeriods> periodStart{};
    std::array<std::int32_t, kCustomPeriods> periodEnd{};
};
static_assert(sizeof(INVEST_BOOKHEAD) == 188 && offsetof(INVEST_BOOKHEAD, periodStart) == 28 &&
              offsetof(INVEST_BOOKHEAD, periodEnd) == 108);

enum class Currency : std::uint8_t { Yuan = 0, HongKongDollar = 1, UsDollar = 2, Euro = 3 };

/// A fund account (资金帐号).
struct INVEST_ACCOUNT {
    FixedText<36> name;
    std::int32_t id = 0;
    Currency currency = Currency::Yuan;
    /// The operation password: a lock against slips, stored as the file has always kept it.
    FixedText<19> password;
    std::int32_t keepPassword = 0;  ///< 1: the password dialog opens filled in
    std::int32_t open = 1;          ///< 0: closed, its entries count nowhere
};
static_assert(sizeof(INVEST_ACCOUNT) == 68 && offsetof(INVEST_ACCOUNT, id) == 36 &&
              offsetof(INVEST_ACCOUNT, password) == 41 && offsetof(INVEST_ACCOUNT, open) == 64);

/// A shareholder code (股东代码) under an account, for one market.
struct INVEST_HOLDERCODE {
    FixedText<4> market;
    std::int32_t accountId = 0;
    FixedText<36> code;
    std::int32_t id = 0;
};
static_assert(sizeof(INVEST_HOLDERCODE) == 48 && offsetof(INVEST_HOLDERCODE, code) == 8 &&
              offsetof(INVEST_HOLDERCODE, id) == 44);

/// A shareholder code as older books kept it: the market as a slot number.
struct LegacyHolderCode {
    std::int8_t marketSlot = -1;
    std::uint8_t unused[3] = {};
    std::int32_t accountId = 0;
    FixedText<36> code;
    std::int32_t id = 0;
};
static_assert(sizeof(LegacyHolderCode) == 48);

/// Whether the fee fields of an entry hold rates or amounts in yuan.
enum class FeeMode : std::uint8_t { Rates = 0, Amounts = 1 };

/// One journal entry.
struct INVEST_DETAIL {
    FixedText<3> market;  ///< of the security; a cash entry from a statement has 0xFF in the first byte
    FeeMode feeMode = FeeMode::Rates;
    std::int32_t subject = 0;
    std::int32_t accountId = 0;
    std::int32_t holderCodeId = kNoHolderCode;
    std::int32_t date = 0;  // yyyymmdd
    FixedText<7> code;
    FixedText<21> name;
    double amount = 0;       ///< yuan, money in positive
    std::int32_t price = 0;  ///< ten-thousandths of a yuan
    std::int32_t quantity = 0;
    float commission = 0;   ///< per mille, or yuan in FeeMode::Amounts
    float stampTax = 0;     ///< per mille, or yuan
    float transferFee = 0;  ///< yuan per 1000 shares, or yuan
    float otherFee = 0;     ///< yuan
    float minimumCommission = 0;
    std::array<char, 8> serial{};  ///< not terminated
    std::uint8_t unused[4] = {};
    FixedText<32> remark;
};
static_assert(sizeof(INVEST_DETAIL) == 128 && offsetof(INVEST_DETAIL, subject) == 4 &&
              offsetof(INVEST_DETAIL, date) == 16 && offsetof(INVEST_DETAIL, code) == 20 &&
              offsetof(INVEST_DETAIL, name) == 27 && offsetof(INVEST_DETAIL, amount) == 48 &&
              offsetof(INVEST_DETAIL, commission) == 64 && offsetof(INVEST_DETAIL, minimumCommission) == 80 &&
              offsetof(INVEST_DETAIL, serial) == 84 && offsetof(INVEST_DETAIL, remark) == 96);

/// A journal entry as older files kept it: the market as a slot number, and a name of `NameSize` bytes.
template <std::size_t NameSize>
struct SlotDetail {
    std::int8_t marketSlot = -1;
    std::int8_t subject = 0;
    FeeMode feeMode = FeeMode::Rates;
    std::uint8_t unused = 0;
    std::int32_t accountId = 0;
    std::int32_t holderCodeId = kNoHolderCode;
    std::int32_t date = 0;
    FixedText<8> code;
    FixedText<NameSize> name;
    double amount = 0;
    std::int32_t price = 0;
    std::int32_t quantity = 0;
    float commission = 0, stampTax = 0, transferFee = 0, otherFee = 0, minimumCommission = 0;
    std::array<char, 8> serial{};
    FixedText<36> remark;
};
/// A journal entry as older books kept it.
using LegacyDetail = SlotDetail<16>;
static_assert(sizeof(LegacyDetail) == 120 && offsetof(LegacyDetail, code) == 16 &&
              offsetof(LegacyDetail, amount) == 40 && offsetof(LegacyDetail, serial) == 76);

/// The fees of one market, per security category. Aligned as its numbers are, wherever a table of them lies: a
/// table kept in a window or a setting is read number by number.
struct alignas(float) FeeBlock {
    std::array<float, kFeeCategories> commission{};   ///< per mille
    std::array<float, kFeeCategories> stampTax{};     ///< per mille
    std::array<float, kFeeCategories> transferFee{};  ///< yuan per 1000 shares
    std::array<float, kFeeCategories> otherFee{};     ///< yuan
    std::array<float, kFeeCategories> minimumCommission{};
    std::array<std::uint8_t, kFeeCategories> categoryType{};
};
static_assert(sizeof(FeeBlock) == 420 && offsetof(FeeBlock, categoryType) == 400 &&
              alignof(FeeBlock) == alignof(float));

using FeeTable = std::array<FeeBlock, kMarketSlots>;

/// The fee table of one account.
struct INVEST_ACCOUNTFEE {
    std::int32_t accountId = 0;
    std::uint8_t unused[24] = {};
    FeeTable blocks{};
};
static_assert(sizeof(INVEST_ACCOUNTFEE) == 10108 && offsetof(INVEST_ACCOUNTFEE, blocks) == 28);

/// One row of a broker statement handed to the book for import.
struct StatementRow {
    std::int8_t marketSlot = -1;
    std::int8_t subject = 0;
    std::uint8_t unused1[2] = {};
    FixedText<12> holderCode;
    FixedText<12> remark;
    std::int32_t date = 0;
    FixedText<8> code;
    std::int32_t quantity = 0;
    std::int32_t price = 0;
    std::uint8_t unused2[8] = {};
    double amount = 0;
    std::uint8_t unused3[12] = {};
    std::array<char, 8> serial{};
    std::int32_t commission = 0;  ///< hundredths of the book's rates
    std::int32_t stampTax = 0;
    std::int32_t transferFee = 0;
    std::int32_t otherFee = 0;
    FixedText<36> name;
};
static_assert(sizeof(StatementRow) == 136 && offsetof(StatementRow, date) == 28 && offsetof(StatementRow, code) == 32 &&
              offsetof(StatementRow, price) == 44 && offsetof(StatementRow, amount) == 56 &&
              offsetof(StatementRow, serial) == 76 && offsetof(StatementRow, commission) == 84 &&
              offsetof(StatementRow, name) == 100);

/// The head of such a statement: only the account and its currency are read.
struct StatementHead {
    std::uint8_t unused1[432] = {};
    FixedText<12> account;
    std::uint8_t unused2[27] = {};
    std::uint8_t currency = 0;  ///< 11 yuan, 12 Hong Kong dollars, else US dollars
};
static_assert(offsetof(StatementHead, account) == 432 && offsetof(StatementHead, currency) == 471);
#pragma pack(pop)

/// The kinds of journal entry, in the order the entry dialog lists them.
enum Subject : std::int32_t {
    Buy = 0,
    Sell,
    TransferIn,
    TransferOut,
    RightsIssue,
    BonusShares,
    CashDividend,
    IncomeTax,
    Deposit,
    Withdrawal,
    Interest,
    Loan,
    LoanRepayment,
    InterestPaid,
    Rebate,
    SundryFee,
    CommissionPaid,
    Correction,
};
inline constexpr int kSubjects = 18;

struct SubjectInfo {
    std::string_view name;
    bool withSecurity;
    bool cash;
};
inline constexpr std::array<SubjectInfo, kSubjects> kSubjectTable{{
    {"买入", true, false},
    {"卖出", true, false},
    {"转入", true, false},
    {"转出", true, false},
    {"配股", true, false},
    {"送股", true, false},
    {"派现金", true, true},
    {"所得税", true, true},
    {"存款", false, true},
    {"取款", false, true},
    {"利息", false, true},
    {"贷款", false, true},
    {"还贷", false, true},
    {"还息", false, true},
    {"回佣", false, true},
    {"杂费", false, true},
    {"佣金", false, true},
    {"冲正", false, true},
}};

constexpr bool IsSubject(int subject)
{
    return subject >= 0 && subject < kSubjects;
}
/// Buys, sells, transfers, rights, bonus shares, dividends and tax name a security and a shareholder code.
constexpr bool IsSecuritySubject(int subject)
{
    return subject >= Buy && subject <= IncomeTax;
}
/// The subject's name; "" for a number outside the table, as an import may leave.
constexpr std::string_view SubjectName(int subject)
{
    return IsSubject(subject) ? kSubjectTable[subject].name : "";
}

/// The security categories of the fee tables and the type byte each stands for.
struct FeeCategory {
    std::string_view name;
    std::uint8_t type;
};
inline constexpr std::array<FeeCategory, 18> kFeeCategoryTable{{
    {"Ａ股", 0x10},
    {"Ｂ股", 0x16},
    {"中小板股", 0x11},
    {"国债", 0x30},
    {"企债", 0x31},
    {"可转债券", 0x33},
    {"基金", 0x20},
    {"未上市开放基金", 0x21},
    {"上市开放基金(LOF)", 0x22},
    {"交易型开放式指数基金(ETF)", 0x23},
    {"国债回购", 0x40},
    {"企债回购", 0x41},
    {"权证", 0x60},
    {"认购权证", 0x61},
    {"认沽权证", 0x62},
    {"其它", 0xF0},
    {"指数期货", 0x70},
    {"商品期货", 0x71},
}};

}  // namespace tt::portfolio
