#pragma once

// The fund holding rankings that the server offers under "basedata\fund\", and the local data files that hold them.

#include "base/Bytes.h"
#include "base/FixedText.h"
#include "quotes/feedwire/api/TitleFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tt::profile {

#pragma pack(push, 1)
/// One line of a fund holding ranking: what the funds together held of a security, or of an industry, at a report
/// date. Money in yuan.
struct FundRankRecord {
    std::int32_t date = 0;  ///< yyyymmdd
    FixedText<4> market;
    FixedText<8> code;  ///< of the security; of the industry in the industry table, "C5" under "C"
    FixedText<24> name;
    std::int32_t funds = 0;  ///< how many funds hold it
    std::uint8_t reserved[4] = {};
    double value = 0;            ///< held; bought in the buy ranking, sold in the sell ranking
    double quantity = 0;         ///< shares held; in the industry table the funds' shares together
    double valueChange = 0;      ///< against the report before
    float changeRatio = 0;       ///< per cent
    float circulatingRatio = 0;  ///< of the circulating market value, per cent; 0 until it is computed
    std::uint8_t reserved2[8] = {};
};
#pragma pack(pop)
static_assert(sizeof(FundRankRecord) == 88 && offsetof(FundRankRecord, funds) == 40 &&
              offsetof(FundRankRecord, value) == 48 && offsetof(FundRankRecord, changeRatio) == 72 &&
              offsetof(FundRankRecord, circulatingRatio) == 76);

/// One fund's holding of a security at a report date, as the security's file under "basedata\fund\fund_<market>\"
/// holds it.
struct FundHoldingRecord {
    std::int32_t reserved = 0;
    FixedText<4> report;  ///< the kind of the fund's report
    FixedText<8> fundCode;
    std::int32_t date = 0;  ///< yyyymmdd
    std::uint8_t reserved2[16] = {};
    FixedText<36> fundName;
    double shares = 0;
    double value = 0;  ///< yuan, at the report date
    std::int32_t reserved3 = 0;
    float netValueShare = 0;            ///< of the fund's net value, a fraction
    std::int32_t circulatingRatio = 0;  ///< of the circulating market value, in ten thousandths of a per cent
    std::int32_t reserved4 = 0;
};
static_assert(sizeof(FundHoldingRecord) == 104 && offsetof(FundHoldingRecord, date) == 16 &&
              offsetof(FundHoldingRecord, fundName) == 36 && offsetof(FundHoldingRecord, shares) == 72 &&
              offsetof(FundHoldingRecord, netValueShare) == 92 && offsetof(FundHoldingRecord, circulatingRatio) == 96);

/// The file of the funds that hold a security, below the data root.
inline std::string FundHoldingFile(std::string_view market, std::string_view code)
{
    return std::string("basedata\\fund\\fund_").append(market).append("\\").append(market).append(code).append(".rep");
}

#pragma pack(push, 1)
/// One category of the funds' portfolios in "Funddef.rep": the fund tree shows one row for each.
struct FundCategoryRecord {
    std::int32_t part = 0;  ///< the portfolio part of the category, 1 the first
    FixedText<36> name;
};

/// One fund in "FundCode.rep": its profile.
struct FundProfileRecord {
    FixedText<8> companyCode;  ///< of the fund company that manages it
    FixedText<8> systemCode;   ///< the fund's own code, which names its files
    FixedText<20> name;
    FixedText<20> type;     ///< "契约型封闭式", "契约型开放式"
    FixedText<16> style;    ///< "股票型", "混合型", "债券型", "货币型"
    FixedText<16> feature;  ///< "主动型", "指数型", "指数增强型"
    std::uint8_t reserved[50] = {};
    FixedText<8> tradingCode;  ///< its code on the exchange; empty for a fund that is not listed
    FixedText<40> text;
    FixedText<50> fullName;
    FixedText<50> sponsor;
    std::uint8_t reserved2[2] = {};
    std::int32_t founded = 0;      ///< yyyymmdd
    std::int32_t listed = 0;       ///< yyyymmdd
    std::int64_t firstShares = 0;  ///< raised at its founding
    FixedText<50> custodian;
    FixedText<50> manager;  ///< who manages its money
    FixedText<50> investmentGoal;
    std::uint8_t reserved3[58] = {};
};

/// One fund company in "fundcomp.rep".
struct FundCompanyRecord {
    FixedText<8> code;
    FixedText<50> name;
    FixedText<20> legalPerson;
    FixedText<20> generalManager;
    FixedText<50> registeredAddress;
    FixedText<50> officeAddress;
    FixedText<24> telephone;
    FixedText<24> fax;
    FixedText<64> website;
};

/// A fund's net value and shares at a report date, in "fund_hj\hj<system code>.rid". Money in yuan.
struct FundValueRecord {
    FixedText<8> systemCode;
    std::int32_t reserved = 0;
    std::int32_t date = 0;  ///< of the report, yyyymmdd
    std::int32_t reserved2 = 0;
    std::int32_t announced = 0;  ///< yyyymmdd
    std::uint8_t reserved3[8] = {};
    double netValue = 0;
    double shares = 0;
    double stockValue = 0;
    double stockBought = 0, stockSold = 0;  ///< in the period
    double subscribed = 0, redeemed = 0;    ///< shares, in the period
    std::uint8_t reserved4[36] = {};
    float unitValue = 0;  ///< worked out by the reader: net value per share
    std::uint8_t reserved5[24] = {};
};

/// One holding of a fund's portfolio at a report date, in "fund_hj\hj<system code>.rep": a share or a bond of the
/// category `part`. Money in yuan.
struct FundPortfolioRecord {
    std::int32_t item = 0;  ///< its number in the fund's report
    FixedText<4> part;      ///< "01" the first category
    FixedText<8> fundCode;
    std::int32_t date = 0;  ///< yyyymmdd
    FixedText<4> market;
    FixedText<8> code;
    std::uint8_t reserved2[4] = {};
    FixedText<36> name;
    double shares = 0;
    double value = 0;
    std::int32_t level = 0;   ///< 0 a holding or a category of its own, 1 and 2 the parts of the one above
    float netValueShare = 0;  ///< of the fund's net value, a fraction
    std::uint8_t reserved3[8] = {};
};
/// One fund's report with its changes since the report before, as the table of all funds "hold_TZ.rep" holds it.
/// Money in yuan; ratios are per cent, 0 where there is nothing to compare with.
struct FundRowRecord {
    std::int32_t date = 0;  ///< of the report, yyyymmdd
    FixedText<8> code;      ///< its trading code
    FixedText<20> name;
    std::int32_t announced = 0;
    std::int32_t reserved = 0;
    FixedText<8> systemCode;
    double netValue = 0, shares = 0, netValueChange = 0, shareChange = 0;
    double subscribed = 0, redeemed = 0, netSubscribed = 0;
    double stockValue = 0, stockBought = 0, stockSold = 0;
    double topTenValue = 0;
    float unitValue = 0, unitValueChangeRatio = 0, netValueChangeRatio = 0, shareChangeRatio = 0;
    float stockValueChangeRatio = 0, stockRatio = 0, turnover = 0, topTenRatio = 0;
};
#pragma pack(pop)
static_assert(sizeof(FundCategoryRecord) == 40 && offsetof(FundCategoryRecord, name) == 4);
static_assert(sizeof(FundProfileRecord) == 512 && offsetof(FundProfileRecord, systemCode) == 8 &&
              offsetof(FundProfileRecord, name) == 16 && offsetof(FundProfileRecord, type) == 36 &&
              offsetof(FundProfileRecord, style) == 56 && offsetof(FundProfileRecord, feature) == 72 &&
              offsetof(FundProfileRecord, tradingCode) == 138 && offsetof(FundProfileRecord, fullName) == 186 &&
              offsetof(FundProfileRecord, sponsor) == 236 && offsetof(FundProfileRecord, founded) == 288 &&
              offsetof(FundProfileRecord, firstShares) == 296 && offsetof(FundProfileRecord, custodian) == 304);
static_assert(sizeof(FundCompanyRecord) == 310 && offsetof(FundCompanyRecord, website) == 246);
static_assert(sizeof(FundValueRecord) == 152 && offsetof(FundValueRecord, date) == 12 &&
              offsetof(FundValueRecord, announced) == 20 && offsetof(FundValueRecord, netValue) == 32 &&
              offsetof(FundValueRecord, redeemed) == 80 && offsetof(FundValueRecord, unitValue) == 124);
static_assert(sizeof(FundRowRecord) == 168 && offsetof(FundRowRecord, code) == 4 &&
              offsetof(FundRowRecord, name) == 12 && offsetof(FundRowRecord, announced) == 32 &&
              offsetof(FundRowRecord, systemCode) == 40 && offsetof(FundRowRecord, netValue) == 48 &&
              offsetof(FundRowRecord, subscribed) == 80 && offsetof(FundRowRecord, stockValue) == 104 &&
              offsetof(FundRowRecord, topTenValue) == 128 && offsetof(FundRowRecord, unitValue) == 136 &&
              offsetof(FundRowRecord, shareChangeRatio) == 148 && offsetof(FundRowRecord, turnover) == 160);
static_assert(sizeof(FundPortfolioRecord) == 104 && offsetof(FundPortfolioRecord, date) == 16 &&
              offsetof(FundPortfolioRecord, code) == 24 && offsetof(FundPortfolioRecord, name) == 36 &&
              offsetof(FundPortfolioRecord, shares) == 72 && offsetof(FundPortfolioRecord, value) == 80);

/// The fund files below the data root.
inline constexpr std::string_view kFundCategoryFile = "basedata\\fund\\Funddef.rep",
                                  kFundProfileFile = "basedata\\fund\\FundCode.rep",
                                  kFundCompanyFile = "basedata\\fund\\fundcomp.rep";
/// A fund's net values, and its portfolio, by its system code.
inline std::string FundValueFile(std::string_view systemCode)
{
    return std::string("basedata\\fund\\fund_hj\\hj").append(systemCode).append(".rid");
}
inline std::string FundPortfolioFile(std::string_view systemCode)
{
    return std::string("basedata\\fund\\fund_hj\\hj").append(systemCode).append(".rep");
}

/// The table of every fund's reports.
inline constexpr std::string_view kFundTableFile = "basedata\\fund\\hold_TZ.rep";

/// The reports of one fund, newest first, each compared with the report before it in time; `code` and `name` are
/// the fund's.
inline std::vector<FundRowRecord> FundRows(std::span<const FundValueRecord> records, std::string_view code,
                                           std::string_view name)
{
    const auto perCent = [](double part, double whole) {
        return whole != 0 ? static_cast<float>(part * 100 / whole) : 0.0f;
    };
    std::vector<FundValueRecord> ordered(records.begin(), records.end());
    std::ranges::stable_sort(ordered, {}, &FundValueRecord::date);
    std::vector<FundRowRecord> rows;
    for (const FundValueRecord& record : ordered) {
        FundRowRecord row{.date = record.date,
                          .announced = record.announced,
                          .netValue = record.netValue,
                          .shares = record.shares,
                          .subscribed = record.subscribed,
                          .redeemed = record.redeemed,
                          .netSubscribed = record.subscribed - record.redeemed,
                          .stockValue = record.stockValue,
                          .stockBought = record.stockBought,
                          .stockSold = record.stockSold};
        row.code = code;
        row.name = name;
        row.systemCode = record.systemCode;
        row.unitValue = record.shares != 0 ? static_cast<float>(record.netValue / record.shares) : 0.0f;
        row.stockRatio = perCent(record.stockValue, record.netValue);
        row.turnover = perCent(record.stockSold, record.netValue);
        if (!rows.empty()) {
            const FundRowRecord& before = rows.back();
            row.netValueChange = record.netValue - before.netValue;
            row.shareChange = record.shares - before.shares;
            row.netValueChangeRatio = perCent(row.netValueChange, before.netValue);
            row.shareChangeRatio = perCent(row.shareChange, before.shares);
            row.unitValueChangeRatio = perCent(row.unitValue - before.unitValue, before.unitValue);
            row.stockValueChangeRatio = perCent(record.stockValue - before.stockValue, before.stockValue);
        }
        rows.push_back(row);
    }
    std::ranges::reverse(rows);
    return rows;
}

/// The rankings, by their report kind.
enum FundRanking : int {
    FundHoldingStatistics = 700,
    HeaviestHoldings = 701,
    FundsBuying = 702,
    FundsSelling = 703,
    IndustryHoldings = 704,
};

/// The studio menu's commands of the rankings: the first plus the kind's place after 700.
inline constexpr std::uint32_t kFirstRankingCommand = 0x402710, kEndRankingCommand = 0x402774;

/// The file of a ranking below the data root, and the name of the copy with the computed ratios in the user's folder;
/// empty for the industry table, which has no ratios.
struct FundRankFiles {
    std::string_view ranking, computed;
};
constexpr FundRankFiles FundRankFilesOf(int kind)
{
    switch (kind) {
    case FundHoldingStatistics:
    case HeaviestHoldings: return {"basedata\\fund\\hold_ZC.rep", "hold_ZC.cal"};
    case FundsBuying: return {"basedata\\fund\\hold_MR.rep", "hold_MR.cal"};
    case FundsSelling: return {"basedata\\fund\\hold_MC.rep", "hold_MC.cal"};
    case IndustryHoldings: return {"basedata\\fund\\hold_HY.rep", {}};
    default: return {};
    }
}

/// A local data file: the head of a title file without a directory, then the records.
template <PlainRecord Record>
Bytes LocalFileBytes(std::span<const Record> records)
{
    feed::TitleFileHead head;
    head.recordSize = sizeof(Record);
    head.recordCount = static_cast<std::uint32_t>(records.size());
    ByteWriter file;
    file.Write(head);
    file.WriteBytes(BytesOfAll(records));
    return file.Take();
}

}  // namespace tt::profile
