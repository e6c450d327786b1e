#include "trading/strategy/engine/ServerLink.h"

#include "net/linkframe/api/ServerProcessor.h"

#include "support/ui/UiTest.h"

#include <gtest/gtest.h>

#include <atomic>

namespace tt::strategy {
namespace {

using namespace strategyfetch;
using namespace std::chrono_literals;

/// A strategy server that refuses every login.
std::atomic<int> g_logins = 0;
class RefusingServer : public linkframe::CVZServerNetFrameProcessor {
protected:
    void OnReceivePacket(const void* data, int length) override
    {
        const ByteView message(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(length));
        if (MessageIdOf(message) != MessageId::Login)
            return;
        ++g_logins;
        const Rqt_sps_login_res refused{.result = 1};
        const auto answer = MakeMessage(MessageId::LoginAnswer, BytesOf(refused));
        Send(answer.data(), static_cast<int>(answer.size()));
    }
};

class StrategyServerLink : public test::UiTest {};

std::optional<ServerAddress> Loopback(unsigned port)
{
    ServerAddress address;
    address.host = "127.0.0.1";
    address.port = port;
    return address;
}

TEST_F(StrategyServerLink, AFailingServerIsTriedAgainAfterGrowingWaits)
{
    // Nothing listens there, so every try fails at once; without a wait the link would try thousands of times.
    ServerLink link([] { return Loopback(1); }, {});
    link.Connect();
    std::this_thread::sleep_for(2500ms);
    EXPECT_GE(link.Attempts(), 2);  // at 0 s and 1 s
    EXPECT_LE(link.Attempts(), 3);  // the next is due at 3 s
    EXPECT_NE(link.State(), LINK_UP);
}

TEST_F(StrategyServerLink, ARefusedLoginIsNotSentAgainUntilTheAddressChanges)
{
    constexpr unsigned kPort = 47613;
    linkframe::CVZServerNetFrameProcessor::Init();
    linkframe::CVZServerNetFrameProcessor::Register<RefusingServer>(kFetcherKey1, kFetcherKey2, "refusing");
    ASSERT_TRUE(linkframe::CVZServerNetFrameProcessor::Listen(kPort));
    {
        ServerLink link([] { return Loopback(kPort); }, {});
        link.Connect();
        for (int i = 0; i < 100 && g_logins == 0; ++i)
            std::this_thread::sleep_for(20ms);
        std::this_thread::sleep_for(1500ms);
        EXPECT_EQ(g_logins, 1);

        link.Reconnect();
        for (int i = 0; i < 100 && g_logins < 2; ++i)
            std::this_thread::sleep_for(20ms);
        EXPECT_EQ(g_logins, 2);
    }
    linkframe::CVZServerNetFrameProcessor::StopListen(kPort);
}

}  // namespace
}  // namespace tt::strategy
