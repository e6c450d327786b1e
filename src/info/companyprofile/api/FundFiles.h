#pragma once

// The fund holding rankings that the server offers under "basedata\fund\", and the local data files that hold them.

#include "base/Bytes.h"
#include "base/FixedText.h"
#include "quotes/feedwire/api/TitleFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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
