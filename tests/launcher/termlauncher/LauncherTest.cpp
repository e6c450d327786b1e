#include "base/Files.h"
#include "base/NamedLock.h"
#include "base/Process.h"
#include "base/Text.h"
#include "launcher/upgrade/api/UpgradeHandshake.h"
#include "support/saves/SlowSyncs.h"

#include <gmock/gmock.h>
#include <thread>

namespace tt::upgrade {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using Lines = std::vector<std::string>;

/// The real launcher in an installation whose terminal and updater are scripts that say when they run.
class Launcher : public testing::Test {
protected:
    Launcher()
    {
        for (const char* folder : {"bin", "log", "Upgrade"})
            EXPECT_TRUE(CreateFolder(DataPath(folder)));
        for (const char* file : {"TermLauncher", "libBase.so", "libUpgradeHandshake.so"})
            EXPECT_FALSE(CopyProgram(ProgramFolder() / file, m_bin / file));
        Install("VelmoUpdate", "echo updater $(basename $0); echo end >> $TRADETERM_HOME/updated");
    }

    void Install(const char* program, const std::string& script)
    {
        EXPECT_TRUE(ReplaceFile(m_bin / program, BytesOfAll("#!/bin/sh\n" + script + "\n")));
        std::filesystem::permissions(m_bin / program, std::filesystem::perms::owner_all);
    }

    /// A terminal that says its arguments and stays until the updater has run.
    void InstallWaitingTerminal()
    {
        Install("TradeTerm", R"(echo "terminal $# $1"; until [ -e $TRADETERM_HOME/updated ]; do sleep 0.02; done)");
    }

    /// All that is printed until the last program has ended.
    Lines Run(const Lines& arguments = {}, const std::function<void()>& whileTerminalRuns = {})
    {
        auto launcher = Process::Start(m_bin / "TermLauncher", {.arguments = arguments, .piped = true});
        Lines lines;
        while (const auto line = launcher->ReadLine(20s)) {
            lines.push_back(FromUtf8(*line));
            if (line->starts_with("terminal") && whileTerminalRuns)
                whileTerminalRuns();
        }
        return lines;
    }

    static std::string Content(std::string_view file) { return std::string(TextOf(*ReadFile(DataPath(file)))); }
    static std::string Log() { return Content("log\\TradeTermLoader.log"); }

    const Path m_bin = DataPath("bin");
};

TEST_F(Launcher, PassesOneArgumentOnAndUpdatesAfterTheLogin)
{
    InstallWaitingTerminal();
    int synced = -1;
    EXPECT_THAT(Run({"a b;$(c)", "second"},
                    [&] {
                        // Noted behind the terminal's window thread, however slow the disk's syncs are.
                        const test::SlowSyncs syncs;
                        WriteUpgradeIni({.compulsory = true, .localServer = "10.0.0.1"});
                        synced = syncs.onWatchedThread;
                    }),
                ElementsAre("terminal 1 a b;$(c)", "updater VelmoUpdate"));
    EXPECT_EQ(synced, 0);
    EXPECT_EQ(Log(), "启动引导程序！\n生成升级配置文件成功！\n程序不处于复制状态，开始启动客户端！\n"
                     "客户端已经启动，等待启动升级程序！\n客户端已经登陆成功，开始启动升级程序！\n退出引导程序！\n");
    EXPECT_EQ(Split(Content("upgrade\\upgrade.ini"), "\r\n").size(), 22u);
    EXPECT_THAT(Content("upgrade\\upgrade.ini"), HasSubstr("CompelUpgrade=1\r\nIsLoginSuccess=0\r\n"));
    EXPECT_TRUE(FileExists(DataPath(IsAdministrator() ? "tmp\\TermLauncher.RUN1" : "tmp\\TermLauncher.RUN2")));
}

TEST_F(Launcher, ARepairRequestCompelsTheUpgrade)
{
    InstallWaitingTerminal();
    EXPECT_THAT(Run({}, [] { Write(IsRepair, 1); }), ElementsAre("terminal 0 ", "updater VelmoUpdate"));
    EXPECT_EQ(Read(CompelUpgrade), 1);
}

TEST_F(Launcher, TheEventOrTheTerminalsEndStartsTheUpdater)
{
    InstallWaitingTerminal();
    std::optional<NamedLock> event;
    EXPECT_EQ(Run({}, [&] { event = NamedLock::Acquire(PathText(m_bin / "TradeTerm")); }).size(), 2u);
    EXPECT_THAT(Log(), HasSubstr("客户端发来信号或已经退出！"));

    event.reset();
    EXPECT_THAT(Run(), ElementsAre("terminal 0 ", "updater VelmoUpdate"));
    EXPECT_THAT(Log(), HasSubstr("升级配置文件已存在！"));
}

TEST_F(Launcher, AnInterruptedUpgradeRunsFirstFromItsCopy)
{
    InstallWaitingTerminal();
    Write(UpgradeStatus, CopyingFiles);
    EXPECT_THAT(Run(), ElementsAre("updater VelmoUpdate.RUN", "terminal 0 "));
}

TEST_F(Launcher, ARunningTerminalIsNotStartedAgainButSaysSo)
{
    // The terminal's own start, which shows that one runs already, and ends.
    Install("TradeTerm", R"(echo "notice $#")");
    const auto running = NamedLock::Acquire(TerminalMutex);
    EXPECT_THAT(Run({"file"}), ElementsAre("客户端已经在运行，直接退出了！", "notice 1"));
    EXPECT_THAT(Log(), Not(HasSubstr("客户端已经启动")));
    EXPECT_FALSE(FileExists(DataPath("updated")));
}

TEST_F(Launcher, ATerminalThatIsStillEndingIsWaitedFor)
{
    InstallWaitingTerminal();
    // Killed a moment ago: the system takes a moment to end it, and its lock with it.
    std::optional<NamedLock> ending = NamedLock::Acquire(TerminalMutex);
    const std::jthread ends([&] {
        std::this_thread::sleep_for(500ms);
        ending.reset();
    });
    EXPECT_THAT(Run({}, [] { Write(IsLoginSuccess, 1); }), ElementsAre("terminal 0 ", "updater VelmoUpdate"));
}

TEST_F(Launcher, TheUpdateNoticeShowsFromTheThirdCheck)
{
    const UpdateNotice newer{"2.0"};
    EXPECT_EQ(CheckUpdateNotice(std::nullopt, "1.0"), UpdateAdvice::None);
    EXPECT_FALSE(FileExists(DataPath("upgrade\\upgrade.ini")));
    for (const auto advice : {UpdateAdvice::None, UpdateAdvice::None, UpdateAdvice::ShowNotice})
        EXPECT_EQ(CheckUpdateNotice(newer, "1.0"), advice);
    EXPECT_EQ(CheckUpdateNotice(newer, "2.0"), UpdateAdvice::None);
    EXPECT_EQ(Read(UpdateCheckCount), 0);
}

}  // namespace
}  // namespace tt::upgrade
