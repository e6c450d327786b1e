#include "trading/strategy/engine/ServerLink.h"

#include "TestStrategyServer.h"
#include "support/net/RawPeer.h"

#include "support/ui/UiTest.h"

#include <gtest/gtest.h>

#include <atomic>

namespace tt::strategy {
namespace {

using namespace strategyfetch;
using namespace std::chrono_literals;

std::atomic<int> g_logins = 0;

/// Refuses every login.
std::vector<Bytes> Refuse(MessageId id, ByteView)
{
    if (id != MessageId::Login)
        return {};
    ++g_logins;
    return {MakeMessage(MessageId::LoginAnswer, BytesOf(Rqt_sps_login_res{.result = 1}))};
}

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
    const unsigned port = test::FreePort();
    const TestStrategyServer server(port, Refuse);
    ASSERT_TRUE(server.Listening());
    {
        ServerLink link([port] { return Loopback(port); }, {});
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
}

}  // namespace
}  // namespace tt::strategy
