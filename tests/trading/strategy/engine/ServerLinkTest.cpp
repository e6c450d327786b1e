#include "trading/strategy/engine/ServerLink.h"

#include "TestStrategyServer.h"

#include "support/ui/UiTest.h"

#include "base/Files.h"
#include "base/Log.h"
#include "base/Text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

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

/// Accepts every login and pushes one strategy when asked.
std::vector<Bytes> AcceptAndPush(MessageId id, ByteView)
{
    switch (id) {
    case MessageId::Login: return {MakeMessage(MessageId::LoginAnswer, BytesOf(Rqt_sps_login_res{}))};
    case MessageId::AskPushes: {
        Push push;
        const Rqt_sps_stra_baseinfo info{.id = "S1", .secondId = "1", .kind = kStrategyKind, .name = "S1"};
        push.records.push_back({.key = info.id, .info = info});
        return {WritePush(push)};
    }
    default: return {};
    }
}

/// Accepts every login and answers the ask for pushes with what a broken server might send, then the right push.
std::vector<Bytes> BadAnswersThenPush(MessageId id, ByteView message)
{
    if (id == MessageId::Login)
        return {MakeMessage(MessageId::LoginAnswer, BytesOf(Rqt_sps_login_res{}))};
    if (id != MessageId::AskPushes)
        return {};
    const Bytes good = AcceptAndPush(id, message).front();
    Bytes truncated = good;
    truncated.resize(good.size() / 2);
    // Far longer than any push, of bytes that are no records: as a push, of a kind that no server sends; the link
    // reads past it to the next answer.
    const Bytes oversized = MakeMessage(MessageId::Push, Bytes(64 * 1024, 0xEE));
    return {truncated, oversized, MakeMessage(static_cast<MessageId>(999), {}),
            MakeMessage(MessageId::LoginAnswer, {}),  // out of order, and short
            good};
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
    // The link asks for the address before each try, which gives the times of the tries. A busy machine can only
    // make a wait longer than the link chose, so the waits are checked from below.
    std::mutex lock;
    std::vector<std::chrono::steady_clock::time_point> tries;
    ServerLink link(
        [&] {
            const std::scoped_lock held(lock);
            tries.push_back(std::chrono::steady_clock::now());
            return Loopback(1);
        },
        {});
    link.Connect();
    const auto triedThrice = [&] {
        const std::scoped_lock held(lock);
        return tries.size() >= 3;
    };
    ASSERT_TRUE(WaitUntil(triedThrice, 30000));
    const std::scoped_lock held(lock);
    EXPECT_GE(tries[1] - tries[0], 1s);
    EXPECT_GE(tries[2] - tries[1], 2s);
    EXPECT_NE(link.State(), LINK_UP);
}

TEST_F(StrategyServerLink, ARefusedLoginIsNotSentAgainUntilTheAddressChanges)
{
    g_logins = 0;  // counted from this run's server on, also when the test runs again in the same process
    const TestStrategyServer server(Refuse);
    const unsigned port = server.Port();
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

TEST_F(StrategyServerLink, AnswersThatCannotBeReadAreLoggedAndTheLinkGoesOn)
{
    const Path log = DataRoot() / "strategy-link.log";
    OpenLog(log);
    const TestStrategyServer server(BadAnswersThenPush);
    const unsigned port = server.Port();
    ASSERT_TRUE(server.Listening());
    std::atomic<bool> pushed = false;
    ServerLink link([port] { return Loopback(port); }, {.pushed = [&](std::string_view kinds) {
                        if (kinds.find(kStrategyKind) != std::string_view::npos)
                            pushed = true;
                    }});
    link.Connect();
    ASSERT_TRUE(WaitUntil([&] { return pushed.load(); }, 10000)) << "the right push after the bad ones is taken";
    EXPECT_EQ(link.State(), LINK_UP);
    link.Close();
    OpenLog(DataRoot() / "after.log");  // the test's own log is let go and flushed
    const auto file = ReadFile(log);
    ASSERT_TRUE(file);
    const std::string written = FromUtf8(TextOf(*file));
    const auto count = [&](std::string_view text) {
        int found = 0;
        for (auto at = written.find(text); at != std::string::npos; at = written.find(text, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count("策略服务器的回应无法读取(编号106"), 1) << "the cut push";
    EXPECT_EQ(count("策略服务器的推送方式未知"), 1) << "the garbage push";
    EXPECT_EQ(count("策略服务器发来未知的消息(编号999"), 1);
    EXPECT_EQ(count("策略服务器的回应无法读取(编号102"), 1) << "the short login answer out of order";
}

TEST_F(StrategyServerLink, EndingTheLinkWaitsForAnAnswerThatIsBeingTold)
{
    // The owner frees what the events use once the link has gone: an answer still being told then would use it.
    // The test learns of the answer through relaxed loads, which order nothing: the link alone must.
    using Slow = std::function<void()>;
    struct Case {
        const char* event;
        std::function<ServerLinkEvents(Slow)> events;
    };
    const Case cases[] = {
        {"login", [](Slow slow) { return ServerLinkEvents{.loggedIn = slow}; }},
        {"push", [](Slow slow) { return ServerLinkEvents{.pushed = [slow](std::string_view) { slow(); }}; }},
    };
    const TestStrategyServer server(AcceptAndPush);
    const unsigned port = server.Port();
    ASSERT_TRUE(server.Listening());
    for (const Case& with : cases) {
        SCOPED_TRACE(with.event);
        std::atomic<bool> telling = false, told = false;
        {
            const Slow slow = [&] {
                telling.store(true, std::memory_order_relaxed);
                std::this_thread::sleep_for(300ms);
                telling.store(false, std::memory_order_relaxed);
                told.store(true, std::memory_order_relaxed);
            };
            ServerLink link([port] { return Loopback(port); }, with.events(slow));
            link.Connect();
            ASSERT_TRUE(WaitUntil(
                [&] { return telling.load(std::memory_order_relaxed) || told.load(std::memory_order_relaxed); },
                10000));
        }
        EXPECT_FALSE(telling.load(std::memory_order_relaxed));
        EXPECT_TRUE(told.load(std::memory_order_relaxed));
    }
}

}  // namespace
}  // namespace tt::strategy
