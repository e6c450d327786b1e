// The terminal in a process of its own, as a user starts it, and what it survives: no quote server, a server that goes
// and comes back, being killed while it saves, and files cut short.

#include "TerminalProgram.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/IniFile.h"
#include "base/Text.h"
#include "support/saves/FilesOnDisk.h"
#include "support/saves/PlacedFiles.h"

#include <gmock/gmock.h>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tt::test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;

/// What the terminal says after a run that did not end properly.
constexpr std::string_view kCutShort = "上次运行没有正常结束";

/// The files that hold the user's work once a first run has ended, and what each holds.
struct UserFile {
    std::string_view path;
    std::string_view holds;
};
constexpr UserFile kUserFiles[] = {
    {"users\\SIM.practice\\SIM.practice.xpim", "the open documents and screens"},
    {"users\\SIM.practice\\分析图表.ctbEx", "the chart document's windows"},
    {"users\\SIM.practice\\MyChartLine.set", "the user's own indicators"},
    {"users\\SIM.practice\\MyEyes.set", "attention marks"},
    {"users\\SIM.practice\\VQPLXIndex.Set", "classes and self-selected lists"},
    {"users\\SIM.practice\\MyAnalysis.set", "the analysis settings"},
    {"users\\SIM.practice\\MyMapMode.tmp", "the chart layout"},
    {"users\\SIM.practice\\HqServer.set", "the quote servers"},
    {"users\\SIM.practice\\回访品种.scz", "the securities visited"},
    {"vqconfig\\VQKrvSet.set", "the market settings"},
    {"data\\sz\\SZCode.code", "the code table"},
    {"data\\sz\\today.dyn", "the saved day"},
};

/// Files that the user writes, or that stand for money, are kept where they are and reported by what they hold.
struct KeptFile {
    std::string_view path;
    std::string_view report;
};
constexpr KeptFile kKeptFiles[] = {
    {"Formula\\DNZ.txt", "公式“DNZ”"},
    {"practice\\PaperBroker.db", "PaperBroker.db"},
};

Bytes Contents(std::string_view path)
{
    auto bytes = ReadFile(DataPath(path));
    return bytes ? std::move(*bytes) : Bytes{};
}

std::string AWarningOrError(const std::string& log)
{
    for (const std::string_view line : Split(log, "\n")) {
        if (ContainsText(line, " warning: ") || ContainsText(line, " error: "))
            return std::string(line);
    }
    return {};
}

/// What the terminal logs as each market's day lands, before the day's file.
constexpr std::string_view kDaySaved = "的行情数据已保存到“";

/// The day files that landed in the log, each as often as it landed.
std::vector<std::string> SavedDays(std::string_view log)
{
    std::vector<std::string> files;
    for (const std::string_view line : Split(log, "\n")) {
        const std::size_t saved = line.find(kDaySaved);
        const std::size_t start = saved + kDaySaved.size();
        if (saved != std::string_view::npos)
            files.emplace_back(line.substr(start, line.find("”", start) - start));
    }
    return files;
}

/// The Shenzhen day, which the practice market fills most, and what its writer leaves aside while it writes.
constexpr std::string_view kDay = "data\\sz\\today.dyn";
/// A market whose day takes some milliseconds to write.
constexpr int kManyStocks = 3000;
bool DayWrittenAside()
{
    return std::ranges::any_of(FilesOnDisk(DataPath("data\\sz"), ".tmp"),
                               [](const Path& file) { return file.filename().native().starts_with("today.dyn."); });
}

/// Starts the terminal again and quits it: the start takes in what was saved and sets none of it aside.
void ExpectAStartThatSetsNothingAside(TerminalProgram& terminal)
{
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForQuotes());
    EXPECT_THAT(terminal.Log(), Not(HasSubstr(".damaged")));
    EXPECT_FALSE(DayWrittenAside());
    EXPECT_EQ(terminal.Quit(), 0);
}

TEST(Program, AFirstStartThroughTheLauncherShowsQuotesAndAQuitSavesTheUsersWork)
{
    TerminalProgram terminal({});
    ASSERT_TRUE(terminal.StartThroughLauncher());
    ASSERT_TRUE(terminal.WaitForQuotes()) << terminal.Log();
    EXPECT_EQ(terminal.Quit(), 0);
    for (const auto& [path, holds] : kUserFiles)
        EXPECT_TRUE(FileExists(DataPath(path))) << holds;

    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForQuotes());
    EXPECT_EQ(AWarningOrError(terminal.Log()), "");
    EXPECT_EQ(terminal.Quit(), 0);
}

TEST(Program, WithoutAServerItStartsAndSaysSoAndItTakesQuotesWheneverTheServerIsThere)
{
    const int port = UnusedPort();
    TerminalProgram terminal({.quoteServer = Format("127.0.0.1:%d", port)});
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForLog("连接失败"));

    const auto startServer = [&] {
        auto server = Process::Start(
            ProgramFolder() / "PracticeServer",
            {.arguments = {"--stocks", "200", "--port", std::to_string(port), "--folder", DataPath("server").native()},
             .piped = true});
        EXPECT_EQ(server->ReadLine(30s), Format("port %d", port));
        return std::move(*server);
    };
    {
        Process server = startServer();
        ASSERT_TRUE(terminal.WaitForQuotes());
        ASSERT_TRUE(terminal.WaitForLog("连接成功"));
        server.Kill();
        ASSERT_TRUE(terminal.WaitForLog("连接中断"));
    }
    Process server = startServer();
    ASSERT_TRUE(terminal.WaitForLog("连接成功", 2));
    EXPECT_EQ(terminal.Quit(), 0);
    // Waited for, or it would stay behind as a dead child of this program until the end of all tests.
    server.Kill();
}

TEST(Program, APracticeMarketWhosePortIsTakenIsReportedAndTheTerminalStartsWithoutIt)
{
    const int port = UnusedPort();
    const int taken = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address{.sin_family = AF_INET,
                              .sin_port = htons(static_cast<std::uint16_t>(port)),
                              .sin_addr = {htonl(INADDR_LOOPBACK)},
                              .sin_zero = {}};
    ASSERT_EQ(bind(taken, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(taken, 1), 0);

    TerminalProgram terminal({.marketOptions = Format("--stocks 200 --port %d", port)});
    ASSERT_TRUE(terminal.Start());
    EXPECT_TRUE(terminal.WaitForLog("模拟行情服务器未能启动"));
    EXPECT_EQ(terminal.Quit(), 0);
    close(taken);
}

// A trading program outside the terminal, without Qt of its own, trades the paper futures accounts through the futures
// interface, whose front the terminal serves.
TEST(Program, AProgramOutsideTradesThePaperFuturesAccountsThroughTheFrontThatTheTerminalServes)
{
    const int port = UnusedPort();
    TerminalProgram terminal({.settings = {{"Practice", "FuturesFrontPort", std::to_string(port)}}});
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForQuotes());

    const Path outside = DataRoot() / "outside";
    std::filesystem::create_directories(outside / "CtpBridge");
    IniFile settings;
    settings.Set("后台处理方式", "前置地址", Format("tcp://127.0.0.1:%d", port));
    settings.Set("后台处理方式", "经纪人代码", "PAPER");
    ASSERT_TRUE(settings.Save(outside / "CtpBridge" / "CtpBridge.INI"));
    auto host =
        Process::Start(ProgramFolder() / "OutsideHost",
                       {.arguments = {PathText(ProgramFolder() / "libCtpBridge.so"), "88020001", "PAPER", "practice"},
                        .environment = {"TRADETERM_HOME=" + PathText(outside)},
                        .piped = true});
    ASSERT_TRUE(host) << host.Reason();
    const std::optional<std::string> login = host->ReadLine(60s);
    ASSERT_TRUE(login);
    EXPECT_THAT(*login, testing::StartsWith("login 000"));
    EXPECT_EQ(host->ReadLine(60s), "funds 000 1");
    if (!host->Wait(30s))
        host->Kill();
    EXPECT_EQ(terminal.Quit(), 0);
}

TEST(Program, KilledWhileItSavesItComesBackSaysSoAndHasLostNothingThatWasSaved)
{
    TerminalProgram terminal({});
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForQuotes());
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(terminal.Quit(), 0);
    const auto saving = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);

    std::mt19937 dice(19);
    int cutsShort = 0;
    // Four rounds killed at random within the time that saving took above, and up to four more while no kill has come
    // before the end of saving: a loaded machine makes that first saving longer than the later ones. Those kill as
    // soon as the terminal is asked to quit.
    for (int round = 0; round < 8 && (round < 4 || cutsShort == 0); ++round) {
        ASSERT_TRUE(terminal.Start());
        ASSERT_TRUE(terminal.WaitForQuotes());
        const auto delay = round < 4 ? std::uniform_int_distribution<std::int64_t>(0, saving.count())(dice) * 1ms : 0ms;
        terminal.QuitAndKill(delay);
        // The terminal marks its run until it has saved everything; a kill after that cuts nothing short.
        const bool cutShort = FileExists(DataPath("tmp\\TradeTerm.running"));
        cutsShort += cutShort;

        ASSERT_TRUE(terminal.Start());
        ASSERT_TRUE(terminal.WaitForQuotes());
        const std::string log = terminal.Log();
        const std::string when = Format("killed %d ms into saving", delay.count());
        if (cutShort) {
            EXPECT_THAT(log, HasSubstr(kCutShort)) << when;
        } else {
            EXPECT_THAT(log, Not(HasSubstr(kCutShort))) << when;
        }
        EXPECT_THAT(log, Not(HasSubstr(".damaged"))) << when;
        for (const auto& [path, holds] : kUserFiles)
            EXPECT_TRUE(FileExists(DataPath(path))) << holds;
        ASSERT_EQ(terminal.Quit(), 0);
    }
    EXPECT_GT(cutsShort, 0) << "no kill came before the end of saving";
}

TEST(Program, EachFileCutShortIsReportedAndKeptAsideAndNothingElseIsLost)
{
    TerminalProgram terminal({});
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForQuotes());
    ASSERT_EQ(terminal.Quit(), 0);
    ASSERT_TRUE(RemoveFile(DataPath("practice\\PaperBroker.db-wal")));
    std::map<std::string_view, Bytes> cut;
    const auto cutInHalf = [&](std::string_view path) {
        Bytes bytes = Contents(path);
        bytes.resize(bytes.size() / 2);
        ASSERT_TRUE(ReplaceFile(DataPath(path), bytes)) << path;
        cut[path] = bytes;
    };
    for (const UserFile& file : kUserFiles)
        cutInHalf(file.path);
    for (const KeptFile& file : kKeptFiles)
        cutInHalf(file.path);

    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForQuotes());
    ASSERT_EQ(terminal.Quit(), 0);
    const std::string log = terminal.Log();
    for (const auto& [path, holds] : kUserFiles) {
        const std::string aside = std::string(path) + ".damaged";
        EXPECT_THAT(log, HasSubstr(std::string(Split(aside, "\\").back()))) << holds;
        EXPECT_EQ(Contents(aside), cut[path]) << holds;
    }
    for (const auto& [path, report] : kKeptFiles) {
        EXPECT_THAT(log, HasSubstr(report));
        EXPECT_EQ(Contents(path), cut[path]) << path;
    }

    ExpectAStartThatSetsNothingAside(terminal);
}

TEST(Program, AQuitWritesEachDayOnceAndEndsWhenItHasLanded)
{
    TerminalProgram terminal({});
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForQuotes());
    const std::size_t before = terminal.Log().size();
    ASSERT_EQ(terminal.Quit(), 0);
    const std::string end = terminal.Log().substr(before);
    std::vector<std::string> saved = SavedDays(end);
    ASSERT_FALSE(saved.empty()) << end;
    std::ranges::sort(saved);
    EXPECT_EQ(std::ranges::adjacent_find(saved), saved.end()) << end;
    EXPECT_FALSE(DayWrittenAside());

    // What landed last is whole: the next start takes it in.
    ExpectAStartThatSetsNothingAside(terminal);
}

TEST(Program, AQuitWritesEachOfTheUsersFilesOnce)
{
    TerminalProgram terminal({});
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForQuotes());
    const std::vector<Path> users = ListFolders(terminal.File("users"));
    ASSERT_FALSE(users.empty());
    PlacedFiles placed(users.front());
    for (const Path& user : users)
        placed.Add(user);
    ASSERT_EQ(terminal.Quit(), 0);
    std::vector<std::string> names = placed.Take();
    // The user's document, the windows' own files and the plug-ins' settings, each saved as the quit begins and again
    // as they close.
    EXPECT_GE(names.size(), 5u);
    std::ranges::sort(names);
    EXPECT_EQ(std::ranges::adjacent_find(names), names.end()) << testing::PrintToString(names);
}

TEST(Program, KilledWhileItWritesTheDayAtTheEndItKeepsTheLastWholeDay)
{
    // A day of many securities takes a while to write, and the watch never sleeps: a thread that sleeps on a busy
    // machine wakes long after the write of a small day has landed.
    TerminalProgram terminal({.marketOptions = Format("--stocks %d", kManyStocks)});
    int caught = 0;
    // A kill may still come too late now and then, and the round is run again.
    for (int round = 0; round < 6 && caught < 2; ++round) {
        ASSERT_TRUE(terminal.Start());
        ASSERT_TRUE(terminal.WaitForQuotes());
        const Bytes lastWhole = Contents(kDay);
        terminal.AskToQuit();
        const auto asked = std::chrono::steady_clock::now();
        while (!DayWrittenAside() && terminal.IsRunning() && std::chrono::steady_clock::now() - asked < 60s)
            std::this_thread::yield();
        const bool writing = DayWrittenAside();
        terminal.Kill();
        if (!writing || !DayWrittenAside())
            continue;
        ++caught;
        EXPECT_EQ(Contents(kDay), lastWhole);

        ExpectAStartThatSetsNothingAside(terminal);
    }
    EXPECT_GT(caught, 0) << "no kill came while the day was written";
}

}  // namespace
}  // namespace tt::test
