#pragma once

// Moves the practice market on to a later day between two starts of the terminal, as a user who comes back the next
// morning finds it.

#include "base/Calendar.h"
#include "base/Format.h"
#include "base/IniFile.h"
#include "frameworkapi/framework/Environment.h"

#include <gtest/gtest.h>

namespace tt::test {

/// The weekday after `date` that is no fixed holiday; the market starts on the next day that it trades from there.
inline int NextTradingDay(int date)
{
    return TradingDayAfter(date, {});
}

/// Has the market's clock start at ten in the morning of `date` at the terminal's next start, with the other options
/// of the market as given. Call it while the terminal is stopped.
inline void StartMarketOn(int date, std::string_view otherOptions)
{
    const Path path = DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI));
    IniFile settings = IniFile::LoadOrEmpty(path);
    settings.Set("Practice", "MarketOptions", Format("%s --start %d100000", otherOptions, date));
    EXPECT_TRUE(settings.Save(path));
}

}  // namespace tt::test
