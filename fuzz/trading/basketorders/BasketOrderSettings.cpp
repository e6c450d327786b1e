// The basket orders' settings files, read as the desk reads them at its start: the trade settings of "CombSet" (the
// accounts' "CombTrade.Set" and the chase's "CombZDBD.Set") and each basket's stopped-member replacement,
// "StopReplace_<id>.set". The input is a file's blocks without the checksum around them, which would turn nearly
// every mutation away.

#include "base/Files.h"
#include "common/SaveDataFile.h"
#include "driver/Fuzz.h"
#include "driver/KeptAside.h"
#include "trading/baskets/basketorders/StopReplace.h"
#include "trading/baskets/basketorders/TradeSettings.h"

namespace tt::fuzz {
namespace {

using namespace trading;
using namespace trading::basketorders;

constexpr std::int64_t kBasket = 20260302100000;

Path Settings()
{
    return DataRoot() / "CombSet";
}

Path Replacements()
{
    return DataRoot() / "CombStopReplace";
}

ReplacementSettings ReplacementsManager()
{
    return {Replacements(), Settings() / "CombStopRepSet.ini"};
}

Bytes BlocksOf(const Path& path)
{
    const auto file = SaveDataFile::Load(path);
    return file ? file->blocks.Encode() : Bytes();
}

}  // namespace

std::vector<Bytes> Seeds()
{
    CombTradeSettings settings(Settings());
    static_cast<void>(settings.SaveTradeSet());
    static_cast<void>(settings.SaveChaseSet());
    STOPREPHEAD head{.basketId = kBasket, .mode = REPLACE_CHOSEN};
    const REPSTOCK stocks[] = {{.code = "600000", .name = "浦发银行", .market = "SH", .replaceQty = 100},
                               {.code = "000001", .name = "平安银行", .market = "SZ", .replaceQty = 0}};
    static_cast<void>(ReplacementsManager().SaveReplacement(head, stocks));
    std::vector<Bytes> seeds;
    for (const Path& file : {Settings() / "CombTrade.Set", Settings() / "CombZDBD.Set",
                             Replacements() / ("StopReplace_" + std::to_string(kBasket) + ".set")})
        seeds.push_back(BlocksOf(file));
    return seeds;
}

void Run(ByteView input)
{
    RemoveKeptAside();
    const auto blocks = SaveDataBlocks::Decode(input);
    const Bytes image = blocks ? SaveDataFile{"", *blocks}.Encode() : ToBytes(input);
    for (const Path& file : {Settings() / "CombTrade.Set", Settings() / "CombZDBD.Set",
                             Replacements() / ("StopReplace_" + std::to_string(kBasket) + ".set")})
        static_cast<void>(ReplaceFile(file, image, Durability::Unsynced));

    CombTradeSettings settings(Settings());
    settings.Load();
    static_cast<void>(settings.Of(ACCT_TYPE_STOCK));
    static_cast<void>(settings.Of(ACCT_TYPE_CREDIT));
    ReplacementSettings replacements = ReplacementsManager();
    replacements.LoadAll();
    // Whatever id the file names, the stocks that come back are as many as the head says.
    const std::vector<STOPREPHEAD> heads =
        blocks && blocks->Find(0) ? blocks->Find(0)->Array<STOPREPHEAD>(1) : std::vector<STOPREPHEAD>{};
    if (!heads.empty()) {
        if (const auto saved = replacements.FindSaved(heads.front().basketId);
            saved && static_cast<std::size_t>(saved->first.storedCount) != saved->second.size())
            std::abort();
    }
}

}  // namespace tt::fuzz
