/*
 * Keeps the chart module's options and the set of securities flagged QuoteSaved in one settings
 * file of numbered blocks. Reading resets the state to defaults, fills it from the file, marks the
 * securities in the code tables and hands the checked minute options to the quotes hub. Saving
 * goes the other way and first gathers the flags from the code tables. Both directions use one
 * registration of blocks, so numbers and targets agree. The flags stay in memory between calls, so
 * they can be applied again to code tables that arrive later.
 */
#include "charts/analysis/shell/SettingsFile.h"

#include "base/Files.h"
#include "base/Format.h"
#include "charts/analysis/shell/ChartResource.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/Environment.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

// These numbers identify the blocks in stored files, so changing one cuts existing files off from
// that setting. The three wizard blocks count on from ContinuousDrawing and are 5, 6 and 7.
enum Block { FlagMarkets = 1, FlagRecords, ContinuousDrawing = 4, WizardFont, WizardBack, WizardInput, Minutes = 20 };
constexpr std::size_t kMostFlagMarkets = 12, kMostFlags = 4096;

/// A security whose quotes are kept.
struct SaveFlag {
    FixedText<6> code;
    std::uint8_t market = 0;  ///< its place in the file's list of markets
    std::uint8_t mark = 0x80;
};
// Six characters and two single bytes fill the record without padding. Its size is part of what is
// registered for the file, so a new member must not slip in unnoticed.
static_assert(sizeof(SaveFlag) == 8);

// A record names its market by position in markets, so the two vectors belong together: reordering
// or trimming one alone would assign securities to the wrong market.
struct SaveFlags {
    std::vector<FixedText<4>> markets;
    std::vector<SaveFlag> records;
};

// One object serves reading, saving and marking. Being static, it stays at the same address for as
// long as the program uses it, which registration by address relies on.
SaveFlags& StoredFlags()
{
    static SaveFlags flags;
    return flags;
}

void RegisterBlocks(CVQDataChannelCtrl& file)
{
    ChartModuleState& state = ModuleState();
    file.SetSaveDataFileName(UserSettingsFile("MyAnalysis.set", "我的分析.set"));
    file.RegisterSaveData(Minutes, state.minuteOptions);
    file.RegisterSaveData(ContinuousDrawing, state.continuousDrawing);
    file.RegisterSaveDataAddress(FlagMarkets, StoredFlags().markets, kMostFlagMarkets);
    file.RegisterSaveDataAddress(FlagRecords, StoredFlags().records, kMostFlags);
    file.RegisterSaveData(WizardFont, state.wizard.font);
    file.RegisterSaveData(WizardBack, state.wizard.background);
    file.RegisterSaveData(WizardInput, state.wizard.input);
}

// The first slot is set to fixed values before the test, so whatever the file held there is
// ignored. The other slots need 1 to 60 minutes. One bad value discards the whole set: a single 61
// gives the defaults, even if the rest were valid.
MinuteOptions Checked(MinuteOptions options)
{
    options.enabled[0] = 1;
    options.minutes[0] = 0;
    const bool usable = std::ranges::all_of(options.enabled, [](int on) { return on <= 1; }) &&
                        std::ranges::all_of(std::span(options.minutes).subspan(1),
                                            [](int minutes) { return minutes >= 1 && minutes <= 60; });
    return usable ? options : MinuteOptions{};
}

void SaveStockSaveDataFlag()
{
    SaveFlags flags;
    bool anyTable = false;
    for (int market = 0; market < kMarketCount && flags.markets.size() < kMostFlagMarkets; ++market) {
        const std::size_t before = flags.records.size();
        for (const VQStockCode_Packet& record : quotes::GetHistoryCodes(market)) {
            anyTable = true;
            // The index is the size of markets before this market is appended, which is the place
            // it is about to take. If markets 0 and 3 have flagged securities and 1 and 2 have
            // none, their records get 0 and 1, and the empty ones take no place.
            if (record.flags & CodeFlag::QuoteSaved)
                flags.records.push_back({record.code, static_cast<std::uint8_t>(flags.markets.size())});
        }
        if (flags.records.size() > before)
            flags.markets.push_back(quotes::GetMarketFlag(market));
    }
    // A session without code tables knows nothing that could replace the file's flags.
    if (anyTable)
        StoredFlags() = std::move(flags);
}

}  // namespace

// The rename is tried only if the new file is absent and the old one exists. If it fails, the old
// path is returned, so the user's data is still found. With neither file present the result is the
// new path.
std::string UserSettingsFile(std::string_view name, std::string_view oldName)
{
    const std::string stored = Format("%s\\%s", GetUserDocumentPath(), name);
    const std::string old = Format("%s\\%s", GetUserDocumentPath(), oldName);
    const bool stillOld =
        !FileExists(DataPath(stored)) && FileExists(DataPath(old)) && !RenameFile(DataPath(old), DataPath(stored));
    return stillOld ? old : stored;
}

void ReadStockSaveDataFlag()
{
    const SaveFlags& flags = StoredFlags();
    for (const SaveFlag& flag : flags.records) {
        if (flag.market >= flags.markets.size())
            continue;
        for (VQStockCode_Packet& record :
             quotes::GetHistoryCodes(quotes::GetMarketByFlag(flags.markets[flag.market]))) {
            // The stored code holds at most six characters, so a longer code in the table is
            // compared by its first six. Marking only adds the flag and never clears it, so
            // calling this repeatedly does no harm.
            if (flag.code == record.code.view().substr(0, flag.code.capacity()))
                record.flags |= CodeFlag::QuoteSaved;
        }
    }
}

void ReadMyAnalysisSet()
{
    ChartModuleState& state = ModuleState();
    // All targets are cleared before the read, so settings from an earlier read cannot mix with
    // those of this file.
    state.minuteOptions = {};
    state.continuousDrawing = 0;
    state.wizard = {};
    StoredFlags() = {};

    CVQDataChannelCtrl file;
    RegisterBlocks(file);
    file.ReadRegistSaveData();

    ReadStockSaveDataFlag();
    // The check has to come before the hand-over, or the quotes hub would receive minute options
    // straight from the file.
    state.minuteOptions = Checked(state.minuteOptions);
    quotes::SetMinuteOptions(state.minuteOptions);
    RebuildFieldTables();
}

void SaveMyAnalysisSet()
{
    // Gathering comes first, because the file is written from the stored flags. If no code table
    // held a record, the flags from the last read are written back unchanged.
    SaveStockSaveDataFlag();
    CVQDataChannelCtrl file;
    RegisterBlocks(file);
    file.SaveRegistSaveData();
}

}  // namespace tt::charts
