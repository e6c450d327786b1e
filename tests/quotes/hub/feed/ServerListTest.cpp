#include "FeedTesting.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/IniFile.h"
#include "base/Log.h"
#include "base/Text.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/KrvNode.h"
#include "frameworkapi/net/Digests.h"
#include "quotes/feedwire/api/LinkMessages.h"
#include "quotes/feedwire/api/Packet.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/feed/relay/ReceiveService.h"
#include "quotes/hub/feed/servers/WndHQServerList.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tt::quotes {
namespace {

using testing::Contains;
using testing::ElementsAre;

/// Nothing listens there.
constexpr int kDeadPort = 1;

class Sites : public FeedTest {
protected:
    /// Lists a dead site above the practice server, and shows the list.
    Sites()
    {
        Start({});
        EXPECT_TRUE(WaitForSteady());
        m_servers = {{"dead", "远方站点", "127.0.0.1", kDeadPort, 0, 3},
                     {"live", "本地站点", "127.0.0.1", Site().site.port, 0, 3}};
        Feed().GetServerList()->LoadServerList(m_servers);
        m_list->Create("", &Host(), 1, {0, 0, 460, 200});
        m_list->Show();
    }

    void ChooseOn(std::string_view site, std::string item)
    {
        StepTimers(100);
        ChooseMenu(std::move(item));
        RightClick(*m_list, FindText(*m_list, site)->rect.CenterPoint());
    }

    std::vector<VQTELEPACKET_HQSERVER> m_servers;
    OwnedWnd<CVQWndHQServerList> m_list = MakeWnd<CVQWndHQServerList>();
};

TEST_F(Sites, TheFastestIsFoundAtFirstAndWhenAskedFor)
{
    ASSERT_TRUE(WaitForSteady(1));
    StepTimers(100);
    EXPECT_EQ(Site(0).StatusText(), "连接失败!");
    EXPECT_EQ(FindText(*m_list, "本地站点")->color, Color::Red);
    EXPECT_TRUE(Shows(*m_list, "深沪行情服务器") && Shows(*m_list, "已连接"));
    EXPECT_THAT(Feed().GetStatusWindow()->TipText(), testing::StartsWith("本地站点\n\n连接时间: "));

    AnswerBox(IDYES);
    AnswerBox(IDNO);
    ClickText(*m_list, "最优站点");
    ASSERT_TRUE(WaitUntil([&] { return Boxes().size() == 2; }));
    EXPECT_THAT(Boxes().back().text, testing::HasSubstr("本地站点"));
    EXPECT_THAT(Site(1).StatusText(), testing::StartsWith("***最快***"));
    EXPECT_FALSE(Feed().IsConnected());
}

TEST_F(Sites, ADeadOneIsRetriedTwiceAndThenTheNextTakesOver)
{
    ASSERT_TRUE(WaitForSteady(1));
    ChooseOn("本地站点", "停止");
    EXPECT_EQ(Site(1).StatusText(), "已经停止!");
    ChooseOn("远方站点", "启动");
    std::vector<std::string> shown;
    ASSERT_TRUE(WaitUntil([&] {
        if (shown.empty() || shown.back() != Site(0).StatusText())
            shown.push_back(Site(0).StatusText());
        return Feed().IsConnected();
    }));
    EXPECT_THAT(shown, ElementsAre("正在连接...", "重新连接(1/2)...", "重新连接(2/2)...", "连接失败!"));
}

TEST_F(Sites, TheUsersChoicesAreKept)
{
    ASSERT_TRUE(WaitForSteady(1));
    AnswerModal([&](CWnd& dialog) {
        ClickText(dialog, "连接中断时提示");

        ClickText(dialog, "确定");
    });
    ChooseOn("远方站点", "修改设置");
    ChooseOn("远方站点", "禁止");

    ServerList again(GetUserDocumentPath() + "\\HqServer.set");
    again.LoadServerList(m_servers);
    EXPECT_EQ(LoginMode{again.Entries()[0]->site.loginMode}, LoginMode::Disabled);
    EXPECT_TRUE(again.Entries()[0]->site.reportsBreaks);
    EXPECT_EQ(again.ActiveOf(0), again.Entries()[1].get());
}

/// A server on a port of its own that takes every login, or only one that carries the digest that `wantedDigest`
/// gives, and then answers each connection with what it is given. It refuses any other as an illegal user, or with the
/// refusal's text when it has one. It listens on the port given, else on a free one.
class BadServer {
public:
    explicit BadServer(Bytes afterLogin, std::function<std::string()> wantedDigest = {}, std::string refusal = {},
                       int port = 0)
        : m_afterLogin(std::move(afterLogin)), m_wantedDigest(std::move(wantedDigest)), m_refusal(std::move(refusal))
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        const int reuse = 1;
        setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
        sockaddr_in address{.sin_family = AF_INET,
                            .sin_port = htons(static_cast<std::uint16_t>(port)),
                            .sin_addr = {htonl(INADDR_LOOPBACK)},
                            .sin_zero = {}};
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(m_socket, reinterpret_cast<sockaddr*>(&address), size), 0);
        listen(m_socket, 16);
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        m_thread = std::jthread([this](const std::stop_token& stop) { Serve(stop); });
    }
    ~BadServer()
    {
        m_thread.request_stop();
        m_thread.join();
        close(m_socket);
    }

    int Port() const { return m_port; }
    int Connections() const { return m_connections; }
    /// Those of the logins so far.
    std::vector<std::string> Digests() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_digests;
    }

private:
    void Serve(const std::stop_token& stop)
    {
        std::vector<int> links;
        const auto answer = [](feed::LoginAnswer::Result result) {
            return feed::MakePacket({.requestId = 0, .type = feed::TELEPACKET_LOGIN_RESULT},
                                    feed::WriteLoginAnswer({.result = result}));
        };
        const Bytes accepted = answer(feed::LoginAnswer::Result::Accepted);
        const Bytes refused = m_refusal.empty()
                                  ? answer(feed::LoginAnswer::Result::IllegalUser)
                                  : feed::MakePacket({.requestId = 0, .type = feed::TELEPACKET_LOGIN_RESULT},
                                                     feed::WriteLoginRefusal(m_refusal));
        while (!stop.stop_requested()) {
            pollfd waiting{m_socket, POLLIN, 0};
            if (poll(&waiting, 1, 20) <= 0)
                continue;
            const int link = accept(m_socket, nullptr, nullptr);
            ++m_connections;
            const timeval patience{.tv_sec = 0, .tv_usec = 200000};
            setsockopt(link, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
            std::uint8_t login[4096];
            ssize_t got = 0;
            do
                got = recv(link, login, sizeof login, 0);
            while (got < 0 && errno == EAGAIN && !stop.stop_requested());
            const auto record = got > 0 ? std::optional(feed::ReadRecord<feed::TerminalLogin>(
                                              ByteView(login, got).subspan(sizeof(feed::VQTELEPACKET_HEAD))))
                                        : std::nullopt;
            if (record) {
                const std::scoped_lock lock(m_mutex);
                m_digests.emplace_back(record->digest.view());
            }
            if (record && m_wantedDigest && record->digest.view() != m_wantedDigest()) {
                send(link, refused.data(), refused.size(), MSG_NOSIGNAL);
            } else if (record) {
                send(link, accepted.data(), accepted.size(), MSG_NOSIGNAL);
                send(link, m_afterLogin.data(), m_afterLogin.size(), MSG_NOSIGNAL);
            }
            links.push_back(link);
        }
        for (const int link : links)
            close(link);
    }

    Bytes m_afterLogin;
    std::function<std::string()> m_wantedDigest;
    std::string m_refusal;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_digests;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<int> m_connections = 0;
    std::jthread m_thread;
};

/// Runs the feed's checks for that long, without waiting for it.
void RunChecks(test::UiDriver& driver, int seconds)
{
    for (int second = 0; second < seconds; ++second)
        driver.StepTimers(1000);
}

TEST_F(FeedTest, AServerThatSendsNoUsableSettingsIsDroppedAfterAWhileAndTriedAgain)
{
    // The settings come with a head, but their body is noise.
    Bytes noise(300);
    for (std::size_t n = 0; n < noise.size(); ++n)
        noise[n] = static_cast<std::uint8_t>(n * 37 + 11);
    const BadServer server(feed::MakePacket({.requestId = 0, .type = feed::TELEPACKET_SYSTEM_SETTINGS}, noise));
    Start({.quoteServer = Format("127.0.0.1:%d", server.Port())});
    ASSERT_TRUE(WaitUntil([&] { return Site().GetState() == CVQHqServerEntry::State::Settings; }));
    RunChecks(*this, 29);
    EXPECT_EQ(Site().GetState(), CVQHqServerEntry::State::Settings);
    for (int check = 0; check < 20 && Site().GetState() == CVQHqServerEntry::State::Settings; ++check)
        StepTimers(100);
    EXPECT_EQ(Site().GetState(), CVQHqServerEntry::State::Waiting);
    EXPECT_EQ(Site().StatusText(), "接收系统设置超时!");
    ASSERT_TRUE(WaitUntil([&] { return server.Connections() == 2; }));
}

TEST_F(FeedTest, OnlyAServerThatAsksForThePasswordsDigestIsGivenIt)
{
    const BadServer server({}, [] { return GetUserPasswordMD5(); });
    Start({.quoteServer = Format("127.0.0.1:%d", server.Port())});
    const auto loggedIn = [&] { return Site().GetState() == CVQHqServerEntry::State::Settings; };
    // The practice user's password is its name: until it is another, the server cannot tell them apart.
    ASSERT_TRUE(WaitUntil(loggedIn));
    NoteUserPassword("secret");
    Site().Disconnect();
    Site().Connect();
    ASSERT_TRUE(WaitUntil(loggedIn));
    EXPECT_THAT(server.Digests(), ElementsAre(GetUserMD5(), GetUserMD5(), GetMD5("secret")));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(FeedTest, AServerThatTurnsTheUserAwaySaysSoAndTheQuotesShownAreOld)
{
    const BadServer server(
        {}, [] { return std::string("nobody's"); }, "1用户名称或密码错误!");
    Start({.quoteServer = Format("127.0.0.1:%d", server.Port())});
    ASSERT_TRUE(WaitUntil([&] { return Site().WasRefused(); }));
    EXPECT_EQ(Site().StatusText(), "错误用户!");
    EXPECT_EQ(server.Digests().size(), 2u) << "without the password, then with it";
    EXPECT_EQ(GetFeedStanding(), FeedStanding::TurnedAway);
    EXPECT_EQ(GetQuoteStanding("SZ"), QuoteStanding::TurnedAway) << "as every view reads it";
    const std::string told = Format("连接 %s 失败!\n\n  错误用户!\n  用户名称或密码错误!", Site().site.name);
    EXPECT_TRUE(WaitUntil([&] { return std::ranges::count(Notices(), told) == 1; }))
        << (Notices().empty() ? "" : Notices().back());
}

TEST_F(FeedTest, AServerThatKeepsFailingIsTriedLessAndLessOftenAndLoggedTwice)
{
    // Noise at once: the link breaks as soon as it is made.
    const BadServer server(Bytes(4096, 0xA5));
    const Path logFile = DataPath("log\\feed.log");
    OpenLog(logFile);
    Start({.quoteServer = Format("127.0.0.1:%d", server.Port())});
    std::vector<int> attempts;
    for (int second = 0; second < 300; ++second) {
        StepTimers(1000);
        // The links are made and broken on the network's own time.
        static_cast<void>(WaitUntil([] { return false; }, 5));
        attempts.push_back(server.Connections());
    }
    // Many in the first seconds, then about one a minute.
    EXPECT_GT(attempts[10], 3);
    EXPECT_LE(attempts[299] - attempts[179], 3);
    const auto log = ReadFile(logFile);
    ASSERT_TRUE(log);
    const std::string text = FromUtf8({reinterpret_cast<const char*>(log->data()), log->size()});
    // The site's first failure and its repeat, and the list's word that the group is down.
    EXPECT_EQ(Split(text, "\n").size(), 3u) << text;
    EXPECT_EQ(std::ranges::count(Split(text, "\n"), true,
                                 [](std::string_view line) { return ContainsText(line, "再次出现"); }),
              1)
        << text;
}

TEST_F(FeedTest, AServerThatQuitsMarksTheQuotesOldAndIsTriedAgainPromptlyUntilItIsBack)
{
    std::optional<BadServer> server(std::in_place, Bytes{});
    const int port = server->Port();
    Start({.quoteServer = Format("127.0.0.1:%d", port)});
    const auto loggedIn = [&] { return Site().GetState() == CVQHqServerEntry::State::Settings; };
    ASSERT_TRUE(WaitUntil(loggedIn));
    EXPECT_EQ(GetFeedStanding(), FeedStanding::Live);

    server.reset();
    ASSERT_TRUE(WaitUntil([&] { return !loggedIn(); }));
    EXPECT_EQ(GetFeedStanding(), FeedStanding::LinkLost) << "from the moment the link is lost";
    for (const std::string_view market : {"SZ", "SH"})
        EXPECT_EQ(GetQuoteStanding(market), QuoteStanding::LinkLost) << market << ", as every view reads it";
    // Each check in its turn, and the network between them, for three minutes.
    const auto check = [&] {
        StepTimers(100);
        static_cast<void>(WaitUntil([] { return false; }, 1));
    };
    int lastMinutesAttempts = 0;
    for (int checks = 0; checks < 1800; ++checks) {
        const bool connecting = Site().GetState() == CVQHqServerEntry::State::Connecting;
        check();
        if (checks >= 1200 && !connecting && Site().GetState() == CVQHqServerEntry::State::Connecting)
            ++lastMinutesAttempts;
    }
    EXPECT_GE(lastMinutesAttempts, 30) << "a server gone for minutes is still looked for every second";
    EXPECT_EQ(GetFeedStanding(), FeedStanding::LinkLost);

    server.emplace(Bytes{}, nullptr, "", port);
    int checks = 0;
    for (; server->Connections() == 0 && checks < 900; ++checks)
        check();
    EXPECT_LE(checks, 20) << "and found as soon as it is back";
    ASSERT_TRUE(WaitUntil(loggedIn));
    EXPECT_EQ(GetFeedStanding(), FeedStanding::Live);
}

TEST_F(FeedTest, ServersComeFromTheLoginAnswerOrTheSettings)
{
    IniFile settings("[UserDef]\nUseLocalHQ=1\n[HQSVR_ADDR]\nhqsvr0=a:79\nhqsvr1=b\nhqsvr7=127.0.0.1:81\n");
    ASSERT_TRUE(settings.Save(DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI))));
    Start({.quoteServer = "unused:99"});
    ASSERT_EQ(Feed().GetServerList()->Entries().size(), 1u);
    EXPECT_EQ(Site().site.name, "行情服务器8");

    CKrvNode answer;
    CKrvNode& list = answer.AddNode("MarketServers");
    for (const auto& [id, type, level] : {std::tuple{"high", "HqServer", "2"},
                                          {"news", "News", "0"},
                                          {"low", "行情服务", "1"},
                                          {"VQ_HqServer_L2a", "HqServer", "1"}})
        list.AddNode("MarketServer")
            .SetValue("MarketServerID", id)
            .SetValue("Type", type)
            .SetValue("Level", level)
            .SetValue("Reserved", "sz;hk");
    const auto id = [](std::string_view text) { return testing::Field(&VQTELEPACKET_HQSERVER::id, text); };
    EXPECT_THAT(ReadServerList(answer), ElementsAre(id("VQ_HqServer_L2a"), id("low"), id("high")));
    EXPECT_EQ(ReadServerList(answer).front().markets, 0x41u);
}

TEST_F(FeedTest, AReceiveConnectionKeepsItsHoursAndItsFailureLimit)
{
    Start({.quoteServer = "none"});
    CVQHqReceiveService upstream({.server = {"127.0.0.1", kDeadPort}, .failureLimit = 1});
    Clock::Set({20240612, 80000});
    upstream.OnTimerCheck();
    EXPECT_EQ(upstream.Client(), nullptr);

    Clock::Set({20240612, 90000});
    std::vector<std::string> shown;
    ASSERT_TRUE(WaitUntil([&] {
        shown.push_back(upstream.StatusText());
        return upstream.OnTimerCheck();
    }));
    EXPECT_THAT(shown, Contains("重新连接(1)..."));
}

}  // namespace
}  // namespace tt::quotes
