#pragma once

// The settings that the loader and the practice services share: section "Practice" of the settings file.

#include "frameworkapi/framework/Environment.h"

namespace tt {

struct PracticeSettings {
    /// The user that a new installation logs in.
    std::string userName;
    std::string password;
    /// "host:port" of a quote server to use in place of the practice market.
    std::string quoteServer;
    /// The practice market's options, blank-separated ("--seed 7 --speed 20").
    std::string marketOptions;
    /// A relay build: the practice keeps the accounts of those who take quotes from this terminal.
    bool relay = false;

    static PracticeSettings Read()
    {
        const IniFile file = GetSettingsFile();
        return {file.GetText("Practice", "UserName", "practice"), file.GetText("Practice", "Password", "practice"),
                file.GetText(kApplicationName, "QuoteServer"), file.GetText("Practice", "MarketOptions"),
                file.GetInt("Practice", "Relay") == 1};
    }
};

}  // namespace tt
