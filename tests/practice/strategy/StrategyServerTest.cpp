#include "practice/strategy/StrategyServer.h"
#include "net/strategyfetch/api/StrategyFetcher.h"
#include "support/net/RawPeer.h"
#include "support/ui/UiTest.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tt::practice {
namespace {

using namespace strategyfetch;
using linkframe::CVZClientNetFrameProcessor;
using test::Eventually;
using testing::HasSubstr;

class Follower : public CStrategyFetcher {
public:
    std::atomic<int> logins = 0, userAnswers = 0, updates = 0, downloads = 0;

protected:
    void OnLoginRes(const Rqt_sps_login_res& answer) override { logins += answer.result == 0; }
    void OnSetUserInfoRsp(const Rqt_sps_set_user_rsp&) override { ++userAnswers; }
    void OnUpdateStraInfo(std::string_view) override { ++updates; }
    void OnDownloadCompleted(std::span<const Rqt_stra_id> ids) override { downloads += static_cast<int>(ids.size()); }
};

std::string ContentOf(const Rqt_sps_stra_baseinfo& info)
{
    const std::optional<Bytes> content = CStrategyFetcher::GetContent({info.id, info.secondId});
    return content ? std::string(TextOf(*content)) : std::string();
}

class PracticeStrategyTest : public test::UiTest {};

/// Whether a link to the port at this address of the machine is taken.
bool Connects(const char* address, int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port))};
    ::inet_pton(AF_INET, address, &to.sin_addr);
    const bool connected = ::connect(socket, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
    ::close(socket);
    return connected;
}

// As the market's other ports: the practice login names the loopback as the strategy server's host.
TEST_F(PracticeStrategyTest, ListensOnTheLoopbackAlone)
{
    StrategyServer server({});
    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(Connects("127.0.0.1", server.Port()));
    // Another address of the machine: a server that listens on every address takes it.
    EXPECT_FALSE(Connects("127.0.0.2", server.Port()));
}

TEST_F(PracticeStrategyTest, PublishesStrategiesOfPracticeSharesAndSendsTheirDocuments)
{
    const Market market({.seed = 1, .stockCount = 20}, 20261225);
    StrategyServer server({});
    ASSERT_TRUE(server.Start());
    // Types stay registered as long as the process: this test repeated in it finds its follower there.
    static const bool registered =
        CVZClientNetFrameProcessor::Register<Follower>(kFetcherKey1, kFetcherKey2, kFetcherName);
    ASSERT_TRUE(registered);
    CVZClientNetFrameProcessor::Init();
    auto* follower = dynamic_cast<Follower*>(CVZClientNetFrameProcessor::Create(kFetcherKey1, kFetcherKey2));
    ASSERT_TRUE(follower->Connect("127.0.0.1", static_cast<unsigned short>(server.Port())));
    ASSERT_TRUE(Eventually([&] { return follower->IsConnected(); }));

    ASSERT_TRUE(follower->Login({.loginText = "trader", .clientTag = "TT0001", .brokerId = "SIM001"}));
    ASSERT_TRUE(follower->SetUserInfo(UserOperation::Add, std::vector<Rqt_sps_user_info>{{"310000000001"}}));
    ASSERT_TRUE(follower->ReqPush());
    ASSERT_TRUE(Eventually([&] { return follower->logins == 1 && follower->userAnswers == 1; }));
    // Nothing is pushed before the market's day is open.
    EXPECT_EQ(follower->updates, 0);
    server.Open(market, 20261225, 103000);
    ASSERT_TRUE(Eventually([&] { return follower->updates >= 1; }));

    const auto strategies = follower->GetBaseInfoList(kStrategyKind);
    const auto notifications = follower->GetBaseInfoList(kNotificationKind);
    ASSERT_EQ(strategies.size(), 3u);
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_FALSE(follower->GetBaseInfoList(kMessageKind).empty());
    EXPECT_EQ(+strategies[0].updated.date, 20261225);

    std::vector<Rqt_stra_id> ids;
    for (const auto& info : {strategies[0], notifications[0]})
        ids.push_back({info.id, info.secondId});
    ASSERT_TRUE(follower->Download(ids));
    ASSERT_TRUE(Eventually([&] { return follower->downloads == 2; }));
    const std::string strategy = ContentOf(strategies[0]);
    EXPECT_THAT(strategy, HasSubstr("<tradeinfo>"));
    EXPECT_THAT(strategy, HasSubstr("<b:file_type>strategy</b:file_type>"));
    EXPECT_THAT(strategy, HasSubstr("<e:stock_list type=\"long\">"));
    EXPECT_THAT(strategy, HasSubstr("<e:stock_list type=\"short\">"));
    EXPECT_THAT(strategy, HasSubstr("<e:desc>"));
    // The legs are practice shares, by code and market.
    const Security& largest =
        *std::ranges::find(market.Securities(), 0, [](const Security& security) { return security.sizeRank; });
    EXPECT_THAT(strategy,
                HasSubstr("<e:code>" + largest.code + (largest.exchange == Exchange::Shanghai ? ".SH" : ".SZ")));
    EXPECT_THAT(ContentOf(notifications[0]), HasSubstr("<b:file_type>notification</b:file_type>"));

    // A message comes when the market's day turns, and not as the clock merely runs on; usage reports are taken.
    const auto messages = [&] { return follower->GetBaseInfoList(kMessageKind); };
    const std::size_t told = messages().size();
    for (const int time : {112959, 113000, 113003, 130000, 130003})
        server.SetTime(time);
    ASSERT_TRUE(Eventually([&] { return messages().size() >= told + 2; }));
    std::vector<std::string> texts;
    for (const auto& message : messages())
        texts.emplace_back(message.text.view());
    EXPECT_THAT(texts, testing::Contains("11:30 沪深股市午间休市，未成交的策略委托请留意"));
    EXPECT_THAT(texts, testing::Contains("13:00 沪深股市下午开盘"));
    // Nothing was told as the clock ran on after a turn, nor twice of one.
    server.SetTime(150000);
    ASSERT_TRUE(Eventually([&] { return messages().size() >= told + 3; }));
    EXPECT_EQ(messages().size(), told + 3);
    EXPECT_TRUE(follower->UploadUsedInfo(std::vector<Rqt_sps_used_info>{{.strategy = ids[0], .account = "a"}}));

    CStrategyFetcher::End();
    CVZClientNetFrameProcessor::Destroy(follower);
    CVZClientNetFrameProcessor::UnInit();
}

}  // namespace
}  // namespace tt::practice
