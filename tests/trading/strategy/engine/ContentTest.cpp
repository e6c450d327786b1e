// Published strategies through the engine's own link: the push becomes the list, a content becomes the legs, and a
// content that cannot be read leaves none, not those of the strategy picked before.

#include "trading/strategy/engine/api/Engine.h"

#include "TestStrategyServer.h"
#include "support/trading/TradingTest.h"

namespace tt::strategy {
namespace {

using namespace strategyfetch;

Rqt_sps_stra_baseinfo Publication(std::string_view id, std::string_view kind)
{
    return {.id = id, .secondId = "1", .kind = kind, .name = id, .sortNumber = 1, .updated = {100000, 20260302}};
}

/// The login and user messages as they came.
std::mutex g_seenLock;
std::vector<std::string> g_seen;

std::vector<Bytes> Publish(MessageId id, ByteView message)
{
    if (id == MessageId::Login || id == MessageId::SetUsers) {
        const std::scoped_lock lock(g_seenLock);
        g_seen.emplace_back(reinterpret_cast<const char*>(message.data()), message.size());
    }
    switch (id) {
    case MessageId::Login: return {MakeMessage(MessageId::LoginAnswer, BytesOf(Rqt_sps_login_res{}))};
    case MessageId::AskPushes: {
        Push push;
        for (const auto& info : {Publication("GOOD", kStrategyKind), Publication("BAD", kStrategyKind),
                                 Publication("M1", kMessageKind), Publication("N1", kNotificationKind)})
            push.records.push_back({.key = info.id, .info = info});
        return {WritePush(push)};
    }
    case MessageId::Download: {
        std::vector<Content> contents;
        for (const Rqt_stra_id& asked : ReadListMessage<Rqt_stra_id>(message).value_or(std::vector<Rqt_stra_id>{})) {
            const std::string_view text =
                asked.id.view() == "GOOD"
                    ? "<tradeinfo><base><b:file_type>strategy</b:file_type></base><ext><e:desc>d</e:desc>"
                      "<e:stock_list type=\"long\"><e:stock><e:code>600000.sh</e:code>"
                      "<e:capital_proportion>30</e:capital_proportion></e:stock><e:stock><e:code>000001.sz</e:code>"
                      "<e:capital_proportion>70</e:capital_proportion></e:stock></e:stock_list></ext></tradeinfo>"
                    : "<tradeinfo><base>";
            contents.push_back({asked, Bytes(text.begin(), text.end())});
        }
        return {WriteDownloadAnswer(contents)};
    }
    default: return {};
    }
}

class PublishedStrategies : public test::TradingTest {
protected:
    PublishedStrategies()
    {
        startPage.handlers[startpage::RESCMD_STARTPAGE_1000] = [port = port](const ResourceCommand& command) {
            startpage::BrokerRecord& record = *command.buffer.As<startpage::BrokerRecord*>();
            record.brokerId = "SIM001";
            record.strategyHost = "127.0.0.1";
            record.strategyPort = port;
            return CommandValue();
        };
        engine.accounts.ReadHomePage();
        // Each test reads the messages of its own connections, whichever test ran before.
        const std::scoped_lock lock(g_seenLock);
        g_seen.clear();
    }
    ~PublishedStrategies() override { strategies.Shutdown(); }

    std::vector<STRATEGYHEAD> Published() const
    {
        const StrategyList list = strategies.GetStrategyList();
        return {list.heads.begin() + list.ownCount, list.heads.end()};
    }

    /// Each test's own: a port that a whole run of the program kept could be taken meanwhile by another's connection.
    TestStrategyServer server{Publish};
    const unsigned port = server.Port();
    Engine engine;
    StrategyMgr& strategies = engine.strategies;
};

TEST_F(PublishedStrategies, AContentThatCannotBeReadLeavesNoLegs)
{
    ASSERT_TRUE(server.Listening());
    engine.accounts.LoadAccounts(nullptr);
    strategies.Connect();
    ASSERT_TRUE(WaitUntil([&] { return Published().size() == 2; }));
    {
        // The login names the broker, then the credit account's customer number follows as a user.
        const std::scoped_lock lock(g_seenLock);
        ASSERT_GE(g_seen.size(), 2u);
        EXPECT_NE(g_seen[0].find("SIM001"), std::string::npos);
        const std::string customer = Account(ACCT_TYPE_CREDIT).szAcctText2.str();
        ASSERT_FALSE(customer.empty());
        EXPECT_NE(g_seen[1].find(customer), std::string::npos);
    }
    EXPECT_EQ(strategies.GetMessages().size(), 1u);
    EXPECT_EQ(strategies.GetNotifications().size(), 1u);

    strategies.LoadStrategyContent({"GOOD", "1"}, true);
    ASSERT_TRUE(WaitUntil([&] { return strategies.GetLongLegs().size() == 2; }));
    const auto legs = strategies.GetLongLegs();
    EXPECT_DOUBLE_EQ(legs[0].proportion, 0.3);
    EXPECT_DOUBLE_EQ(legs[1].proportion, 0.7);
    EXPECT_EQ(legs[0].description.view(), "d");

    strategies.LoadStrategyContent({"BAD", "1"}, true);
    EXPECT_TRUE(WaitUntil([&] { return strategies.GetLongLegs().empty(); }));
}

TEST_F(PublishedStrategies, AViewMadeAgainTellsTheServerNoAccountOfTheUserBefore)
{
    ASSERT_TRUE(server.Listening());
    const std::string customer = Account(ACCT_TYPE_CREDIT).szAcctText2.str();
    const auto toldOfCustomer = [&] {
        const std::scoped_lock lock(g_seenLock);
        return std::ranges::any_of(g_seen,
                                   [&](const std::string& seen) { return seen.find(customer) != std::string::npos; });
    };
    const auto forget = [] {
        const std::scoped_lock lock(g_seenLock);
        g_seen.clear();
    };
    forget();
    engine.accounts.LoadAccounts(nullptr);
    strategies.Connect();
    ASSERT_TRUE(WaitUntil(toldOfCustomer));
    strategies.Shutdown();
    forget();

    // The next user's view logs in to the server before any account of theirs is there.
    strategies.Connect();
    ASSERT_TRUE(WaitUntil([&] { return Published().size() == 2; }));
    EXPECT_FALSE(toldOfCustomer());
}

}  // namespace
}  // namespace tt::strategy
