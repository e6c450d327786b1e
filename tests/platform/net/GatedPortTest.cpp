// The gate of a port whose links wait to be let in, and the pace at which one address may open links.

#include "NetWorkTest.h"
#include "support/net/ConnectionFlood.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace tt::nettest {
namespace {

/// Lets itself in when its client says "in", as a session does once its client has logged in.
class GateLink : public CVZNetWorkServer {
    void OnReceive(const void* data, int length) override
    {
        if (std::string_view(static_cast<const char*>(data), length) == "in") {
            Admit();
            SetLinkText(1, "in");
        }
    }
};

class GatedPort : public NetWorkTest {
protected:
    bool Listen(VZServerOptions options)
    {
        return CVZNetWorkServer::CreateServer(
            port, "gated", [] { return std::make_unique<GateLink>(); }, options);
    }
    /// A link from that address, let in or left to wait; once the port has taken it.
    RawPeer Open(const char* from, bool letIn = false)
    {
        // The port's newest link, and whether it is in.
        const auto newest = [this] {
            std::pair<std::int64_t, bool> found{0, false};
            for (const VZLinkInfo& link : Accepted())
                found = std::max(found, std::pair(link.id, link.texts.contains(1)));
            return found;
        };
        const std::int64_t before = newest().first;
        RawPeer link = RawPeer::From(from);
        EXPECT_TRUE(link.Connect(port));
        if (letIn)
            link.Write("in");
        EXPECT_TRUE(Eventually([&] { return newest().first > before && newest().second == letIn; }));
        return link;
    }
};

TEST_F(GatedPort, ALinkThatIsNotLetInInTimeIsClosed)
{
    ASSERT_TRUE(Listen({.admitMilliseconds = 100}));
    RawPeer silent = RawPeer::From("127.0.0.1"), speaking = RawPeer::From("127.0.0.1");
    ASSERT_TRUE(silent.Connect(port));
    ASSERT_TRUE(speaking.Connect(port));
    speaking.Write("in");
    EXPECT_TRUE(silent.Closed());
    EXPECT_FALSE(speaking.Closed(300ms));
    EXPECT_EQ(Accepted().size(), 1u);
}

TEST_F(GatedPort, LinksThatWaitGiveWayLongestWaitingFirstOfTheirAddressThenOfAll)
{
    ASSERT_TRUE(Listen({.maxLinks = 10, .admitMilliseconds = 60000, .maxWaiting = 3, .maxWaitingPerAddress = 2}));
    RawPeer first = Open("127.0.0.2"), second = Open("127.0.0.2"), third = Open("127.0.0.2");
    EXPECT_TRUE(first.Closed()) << "one address has two waiting at most";
    RawPeer other = Open("127.0.0.3");
    EXPECT_FALSE(second.Closed(50ms));
    RawPeer another = Open("127.0.0.3");
    EXPECT_TRUE(second.Closed()) << "three wait at most";
    for (RawPeer* staying : {&third, &other, &another})
        EXPECT_FALSE(staying->Closed(50ms));
}

TEST_F(GatedPort, ALinkThatWaitsAloneOutlastsAddressesThatEachKeepSeveralWaiting)
{
    // A flood from many addresses, each under its own limit, fills the places of all.
    ASSERT_TRUE(Listen({.maxLinks = 10, .admitMilliseconds = 60000, .maxWaiting = 4, .maxWaitingPerAddress = 3}));
    RawPeer alone = Open("127.0.0.1");
    RawPeer first = Open("127.0.0.2"), second = Open("127.0.0.3"), third = Open("127.0.0.3");
    RawPeer fourth = Open("127.0.0.2");
    EXPECT_TRUE(second.Closed()) << "of the addresses with most waiting, the link that has waited longest goes";
    RawPeer fifth = Open("127.0.0.4");
    EXPECT_TRUE(first.Closed());
    for (RawPeer* staying : {&alone, &third, &fourth, &fifth})
        EXPECT_FALSE(staying->Closed(50ms));
}

TEST_F(GatedPort, AFullPortClosesALinkThatWaitsButNeverOneLetIn)
{
    ASSERT_TRUE(Listen({.maxLinks = 3, .admitMilliseconds = 60000}));
    RawPeer in = Open("127.0.0.1", true), alsoIn = Open("127.0.0.1", true), waiting = Open("127.0.0.2");
    RawPeer newcomer = Open("127.0.0.3", true);
    EXPECT_TRUE(waiting.Closed()) << "it gives way to the newcomer";
    RawPeer refused = RawPeer::From("127.0.0.4");
    ASSERT_TRUE(refused.Connect(port));
    EXPECT_TRUE(refused.Closed()) << "the port is full of links that are in";
    for (RawPeer* staying : {&in, &alsoIn, &newcomer})
        EXPECT_FALSE(staying->Closed(50ms));
}

TEST_F(GatedPort, AnAddressThatConnectsTooFastIsTurnedAwayUntilItHasSlowedDown)
{
    ASSERT_TRUE(Listen({.admitMilliseconds = 60000, .maxWaitingPerAddress = 100, .connectsPerSecondPerAddress = 5}));
    std::vector<RawPeer> burst;
    for (int n = 0; n < 8; ++n) {
        burst.push_back(RawPeer::From("127.0.0.2"));
        ASSERT_TRUE(burst.back().Connect(port));
    }
    for (std::size_t n = 0; n < burst.size(); ++n)
        EXPECT_EQ(burst[n].Closed(n < 5 ? 50ms : 1000ms), n >= 5) << "a burst of five comes in, the rest not: " << n;
    EXPECT_EQ(std::ranges::count(Accepted(), port, &VZLinkInfo::port), 5);
    RawPeer other = Open("127.0.0.3");
    EXPECT_FALSE(other.Closed(50ms)) << "another address is let in meanwhile";
    std::this_thread::sleep_for(1s);
    RawPeer later = Open("127.0.0.2");
    EXPECT_FALSE(later.Closed(50ms)) << "having slowed down, it is let in again";
}

/// The processor time of the process's threads, in clock ticks: those of each name together, and that of this one.
struct ThreadTimes {
    std::map<std::string, long> byName;
    long own = 0;

    static ThreadTimes Now()
    {
        ThreadTimes times;
        const auto own = std::to_string(gettid());
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            // The kernel's files have no size: they are read as streams.
            std::string thread, line;
            std::getline(std::ifstream(task.path() / "comm"), thread);
            std::getline(std::ifstream(task.path() / "stat"), line);
            const std::size_t nameEnd = line.rfind(')');
            if (thread.empty() || nameEnd == std::string::npos)
                continue;
            // utime and stime are the 12th and 13th fields after the name, which ends with the last ')'.
            std::istringstream fields(line.substr(nameEnd + 1));
            std::string field;
            long spent = 0;
            for (int n = 1; n <= 13 && fields >> field; ++n)
                spent += n >= 12 ? std::stol(field) : 0;
            times.byName[thread] += spent;
            if (task.path().filename() == own)
                times.own = spent;
        }
        return times;
    }
};

// Links opened again as fast as they close, from more addresses than any office has, are turned away by the
// listeners' thread, which says its name: the window thread does nothing for them.
TEST_F(GatedPort, AFloodOfConnectsIsTheListenersWorkAndNoneOfTheWindowThreads)
{
    ASSERT_TRUE(Listen({.admitMilliseconds = 5000, .connectsPerSecondPerAddress = 32}));
    const ThreadTimes before = ThreadTimes::Now();
    {
        const test::ConnectionFlood flood(port, 1560, 52, 2s, 8);
        // The window thread runs its loop meanwhile, as the terminal's does.
        static_cast<void>(WaitUntil([] { return false; }, 2000));
        EXPECT_GT(flood.Connects(), 2000);
    }
    const ThreadTimes after = ThreadTimes::Now();
    const long listeners = after.byName.at("net listeners") - before.byName.at("net listeners");
    EXPECT_GT(listeners, 10) << "two seconds of connects turned away";
    EXPECT_LT(after.own - before.own, listeners / 4) << "the window thread's share";
}

}  // namespace
}  // namespace tt::nettest
