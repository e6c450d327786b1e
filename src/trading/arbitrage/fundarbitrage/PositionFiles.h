#pragma once

// The two files of a position and the folder that holds them: "FundArbitrageV1\TLInfo\<id>\" under the users' folder.

#include "base/Paths.h"
#include "common/SaveDataFile.h"
#include "trading/arbitrage/fundarbitrage/Records.h"

#include <optional>
#include <set>

namespace tt::trading::fundarbitrage {

inline constexpr std::string_view kHeadFileName = "StrategyTLHead.head";
inline constexpr std::string_view kDetailFileName = "StrategyTLDetail.Detail";
inline constexpr std::string_view kFileTitle = "设置文件";
/// Seconds between the chases of a new position.
inline constexpr int kDefaultChaseInterval = 15;

/// The blocks of the detail file.
enum DetailBlock : std::uint32_t { BLOCK_LEGS = 0, BLOCK_ORDERS = 1, BLOCK_DEALS = 2, BLOCK_FIRST_ENTRIES = 3 };
inline constexpr std::uint32_t kMostLegs = 2000, kMostRows = 1000, kMostEntries = 1000;

/// "FundArbitrageV1\TLInfo" of the users' folder, created when missing.
Path PositionsFolder();
/// The folder of one position.
Path GetTLFolder(std::int64_t id);

/// The head file of a folder; nothing when it is missing or damaged.
std::optional<ETFTLHEAD> ReadHeadFile(const Path& folder);
/// The head of position `id` made again from the legs of its detail when its head file is lost: the ETF, its unit and
/// the direction from the ETF leg, the sequence from the legs' tag, the step from the last that a sent leg went in, the
/// first day from its first order (`today` without one); the account is for the caller to give. Nothing when the
/// detail cannot be read either.
std::optional<ETFTLHEAD> HeadOfDetail(const Path& folder, std::int64_t id, int today);
/// The head file's content: the head with the per-login bytes of its account records blanked.
Bytes HeadFileImage(const ETFTLHEAD& head);

/// What the detail file holds.
struct Detail {
    std::vector<Leg> legs;
    std::vector<tagAns_Fun1024> orders;
    std::vector<tagAns_Fun1027> deals;
};
SaveDataFile MakeDetailFile(std::span<const Leg> legs, std::span<const tagAns_Fun1024> orders,
                            std::span<const tagAns_Fun1027> deals);
std::optional<Detail> ReadDetail(const SaveDataFile& file);
std::optional<Detail> ReadDetailFile(const Path& folder);

/// An account record as a file keeps it: without what only this login knows.
ACCTINFO StoredAccount(const ACCTINFO& account);

}  // namespace tt::trading::fundarbitrage
