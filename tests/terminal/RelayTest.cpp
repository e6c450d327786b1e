// A relay as its user sets it up: the terminal passes its quotes on, and a second terminal, the real program in a
// process and data folder of its own, takes them from it, also after the relay has been restarted.

#include "TerminalProgram.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/IniFile.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/login/PracticeSettings.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt {
namespace {

/// The password of the practice user, unlike the name, so that a terminal that offers the digest of the name is not
/// taken for one that knows the password.
constexpr std::string_view kPassword = "relay-secret";

/// A relay build: the practice login also keeps the accounts of those who take quotes from this terminal.
bool MakeRelayBuild()
{
    const Path settings = DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI));
    return IniFile::Update(settings, "Practice", "Relay", "1") &&
           IniFile::Update(settings, "Practice", "Password", kPassword);
}

class RelayJourney : public test::UiTest {
protected:
    /// Waits, while the relay's window thread runs, until the second terminal has logged the text `count` times.
    [[nodiscard]] bool Logged(const test::TerminalProgram& second, std::string_view text, int count = 1)
    {
        return WaitUntil([&] { return second.Logged(text, count); }, 30000);
    }

    /// "服务设置": the first port, on which terminals log in, and the service started with the user's document.
    void SetUpService(int port)
    {
        AnswerModal([&](CWnd& dialog) {
            EXPECT_EQ(dialog.GetWindowText(), "动态行情服务设置");
            ClickText(dialog, "程序启动时启动动态行情服务");
            // The first port is on by itself; its number is the relay's own.
            const CRect check = FindText(dialog, "端口(1)")->rect;
            Click(dialog, {check.right + 30, check.CenterPoint().y});
            Press('A', Modifier::Ctrl);
            Type(std::to_string(port));
            Press(VK_TAB);
            AnswerBox(IDOK);
            ClickText(dialog, "确定");
        });
        terminal.Choose({"文件", "服务设置"});
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().text, "设置修改后必须重新启动程序才生效!");
    }

    const bool m_relayBuild = MakeRelayBuild();
    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "FormulaStore"}}};
};

/// A terminal of a user who takes the quotes of a relay as the user guide sets it up: the relay in place of the quote
/// servers, and the Hong Kong market beside the mainland's, which its connection is then listed with.
test::TerminalProgram RelayClient(int port, std::string name, std::string_view user, std::string_view password)
{
    return test::TerminalProgram({.quoteServer = Format("127.0.0.1:%d", port),
                                  .dataRoot = DataRoot() / name,
                                  .password = std::string(password),
                                  .userName = std::string(user),
                                  .settings = {{"UserDef", "UseLocalHQ", "1"},
                                               {"UserDef", "Markets", "SZ1;SH1;HK1;"},
                                               {"HQSVR_ADDR", "hqsvr0", Format("127.0.0.1:%d", port)}}});
}

TEST_F(RelayJourney, ASecondTerminalTakesItsQuotesFromTheRelayAndComesBackToItAfterTheRelayRestarted)
{
    ASSERT_TRUE(m_relayBuild);
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000002", "SZ").has_value(); }, 20000));
    const int port = test::UnusedPort();
    SetUpService(port);
    const auto fileMenu = [&] {
        std::vector<std::string> texts;
        std::ranges::transform(terminal.Frame().GetMenu("文件").items, std::back_inserter(texts), &MenuItem::text);
        return texts;
    };
    std::vector<std::string> running = fileMenu();
    terminal.Choose({"文件", "启动服务"});
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, Format("行情服务器已经启动!\n\n侦听端口: %d", port)) << "started, and said so";
    // The start item says that the service runs, where it stood: 退出 stays where it was.
    std::ranges::replace(running, std::string("启动服务"), std::string("动态行情服务已经启动"));
    EXPECT_EQ(fileMenu(), running);
    terminal.Choose({"文件", "动态行情服务已经启动"});
    EXPECT_EQ(Boxes().back().text, Format("行情服务器已经启动!\n\n侦听端口: %d", port));

    // A terminal of the same user that does not know the password is refused, also when it offers its digest, and so
    // is one of a user whom the relay does not know; both are told.
    const std::string user = PracticeSettings::Read().userName;
    test::TerminalProgram guesser = RelayClient(port, "guessing terminal", user, "guessed");
    test::TerminalProgram stranger = RelayClient(port, "stranger's terminal", "stranger", kPassword);
    ASSERT_TRUE(guesser.Start());
    ASSERT_TRUE(stranger.Start());
    for (const test::TerminalProgram* refused : {&guesser, &stranger}) {
        ASSERT_TRUE(Logged(*refused, "以密码摘要重新登录")) << refused->Log();
        ASSERT_TRUE(Logged(*refused, "错误用户! 用户名称或密码错误!")) << refused->Log();
    }

    test::TerminalProgram second = RelayClient(port, "second terminal", user, kPassword);
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(Logged(second, "连接成功")) << second.Log();
    ASSERT_TRUE(Logged(second, test::TerminalProgram::kQuotesShown)) << "the relay's quotes reach its list";
    EXPECT_FALSE(second.Logged("错误用户")) << second.Log();
    for (test::TerminalProgram* refused : {&guesser, &stranger}) {
        EXPECT_FALSE(refused->Logged("连接成功")) << refused->Log();
        EXPECT_EQ(refused->Quit(), 0);
    }

    // The relay starts its service by itself with the user's document, on the port that it was given.
    terminal.Restart();
    terminal.Choose({"文件", "动态行情服务已经启动"});
    EXPECT_EQ(Boxes().back().text, Format("行情服务器已经启动!\n\n侦听端口: %d", port));
    EXPECT_TRUE(Logged(second, "连接中断")) << second.Log();
    EXPECT_TRUE(Logged(second, "连接成功", 2)) << "the second terminal logs in again";
    EXPECT_EQ(second.Quit(), 0);
}

// The relay's server makes the information files when they are first asked for, and the relay's own user opened none
// of them: the relay fetches them for its terminal, whose news and "重要信息" would show titles without a body.
TEST_F(RelayJourney, ARelayTerminalGetsTheInformationFilesThatTheRelayHadNotFetchedForItself)
{
    ASSERT_TRUE(m_relayBuild);
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000002", "SZ").has_value(); }, 20000));
    const int port = test::UnusedPort();
    SetUpService(port);
    terminal.Choose({"文件", "启动服务"});
    // What the information module of a terminal asks for as it starts.
    const std::string_view information[] = {"vqconfig\\HInfoCenter.Krv", "basedata\\info\\InfoDef.rep",
                                            "news\\newsfm.ini", "vqconfig\\NewsSet.ini"};
    std::vector<std::string_view> lacking;
    std::ranges::copy_if(information, std::back_inserter(lacking),
                         [](std::string_view stored) { return !FileExists(DataPath(stored)); });
    ASSERT_FALSE(lacking.empty()) << "the relay fetched them all for itself";

    test::TerminalProgram second = RelayClient(port, "second terminal", PracticeSettings::Read().userName, kPassword);
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(Logged(second, "连接成功")) << second.Log();
    // A terminal may write a default of a settings file before the server's copy comes: the copy is what counts.
    for (const std::string_view stored : lacking) {
        const auto same = [&] {
            const Result<Bytes> relayed = ReadFile(DataPath(stored)), taken = ReadFile(second.File(stored));
            return relayed && taken && !relayed->empty() && *taken == *relayed;
        };
        EXPECT_TRUE(WaitUntil(same, 30000)) << stored;
    }
    EXPECT_EQ(second.Quit(), 0);
}
}  // namespace
}  // namespace tt
