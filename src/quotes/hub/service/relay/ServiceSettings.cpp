/*
 * Loads and saves the relay's settings record and its upstream entries as two numbered blocks of
 * one file, and reads the rules for mini clients from an ini section. Read and Save both go
 * through Register, so the two directions agree on the block numbers and the entry limit. Read
 * then brings the ranking seconds into range, which Save does not do.
 */
#include "quotes/hub/service/relay/ServiceSettings.h"

#include "base/IniFile.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/SaveBehind.h"

#include <algorithm>

namespace tt::quotes {

namespace {

enum Block : int { Settings = 1, Entries = 2 };

std::string FileName()
{
    return GetUserDocumentPath() + "\\Telecom.set";
}

void Register(CVQDataChannelCtrl& file, ServiceSettingsFile& stored)
{
    file.RegisterSaveData(Settings, stored.settings);
    file.RegisterSaveDataAddress(Entries, stored.entries, kMostServiceEntries);
}

}  // namespace

int StoredRankingSeconds(int seconds)
{
    // 0 gives 3, 4 stays 4 and 9 gives 6.
    return seconds < kFewestRankingSeconds ? 3 : std::min(seconds, kMostRankingSeconds);
}

void ServiceSettingsFile::Read()
{
    CVQDataChannelCtrl file(FileName());
    Register(file, *this);
    file.ReadRegistSaveData();
    settings.rankingSeconds = StoredRankingSeconds(settings.rankingSeconds);
}

bool ServiceSettingsFile::Save()
{
    CVQDataChannelCtrl file(FileName());
    Register(file, *this);
    return SaveRegistSaveDataBehind(file);
}

MiniClientRules MiniClientRules::Read(const IniFile& settings)
{
    const int mode = settings.GetInt(kSection, "UserLocalCheck");
    constexpr int kVerifyAll = -1, kOwnPanel = 100;
    // A panel of its own has no verification of the kinds that are only told of.
    const bool ownPanel = settings.GetInt(kSection, "MiniABPan") == kOwnPanel;
    // A mode other than 1 or 2, say 7, counts as Notified.
    return {.mode = mode == 1 || mode == 2 ? static_cast<Mode>(mode) : Mode::Notified,
            .verifyNotified = !ownPanel && settings.GetInt(kSection, "VireVar") == kVerifyAll};
}

}  // namespace tt::quotes
