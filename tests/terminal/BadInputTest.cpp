// The terminal against settings and files that a user, a crash or a disk has spoiled: it says what it found, keeps
// what it could not read, and still starts.

#include "TerminalProgram.h"
#include "base/Files.h"
#include "base/IniFile.h"
#include "base/Text.h"
#include "frameworkapi/framework/Environment.h"

#include <gmock/gmock.h>

namespace tt::test {
namespace {

using testing::HasSubstr;

Path SettingsPath()
{
    return DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI));
}

void SetUserSetting(std::string_view key, std::string_view value)
{
    ASSERT_TRUE(IniFile::Update(SettingsPath(), "UserDef", key, value));
}

TEST(BadInput, AMarketListThatNamesNoMarketIsReportedWithItsFileAndKeyAndTheDefaultIsUsed)
{
    TerminalProgram terminal({});
    SetUserSetting("Markets", "QQ7;?;");
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForQuotes()) << terminal.Log();
    const std::string log = terminal.Log();
    EXPECT_THAT(log, HasSubstr("TradeTerm.ini"));
    EXPECT_THAT(log, HasSubstr("Markets=QQ7;?;"));
    EXPECT_EQ(terminal.Quit(), 0);
}

TEST(BadInput, ABoxThatEndsTheStartDoesNotKeepTheTerminalFromEndingWhenAsked)
{
    TerminalProgram terminal({});
    // The user's folder cannot be made, which ends the start with a box.
    ASSERT_TRUE(ReplaceFile(DataPath("users\\SIM.practice"), {}));
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForLog("登录"));
    EXPECT_TRUE(terminal.Quit().has_value());
}

}  // namespace
}  // namespace tt::test
