#include "LinkFixture.h"
#include "frameworkapi/net/VZNetWork.h"

namespace tt::linkframe {
namespace {

using testing::ElementsAre;
using namespace std::chrono_literals;

FrameView Read(const Bytes& frame)
{
    const std::optional<FrameView> read = ReadFrame(frame);
    EXPECT_TRUE(read);
    return read.value_or(FrameView{});
}

TEST_F(LinkFrameTest, AClientGreetsReportsItsAddressAndThenIsConnected)
{
    RawPeer listener;
    const unsigned short rawPort = listener.Listen();
    Recorder* client = Make();
    ASSERT_TRUE(client->Connect(kLoopback, rawPort));
    std::optional<RawPeer> server = listener.Accept();
    ASSERT_TRUE(server);

    EXPECT_EQ(server->Read(256), ClientGreeting());
    EXPECT_TRUE(client->Connects().empty());
    server->Write(ServerGreeting("practice"));
    const Bytes report = server->ReadFrame();
    ASSERT_EQ(report.size(), 56u);
    const FrameView frame = Read(report);
    EXPECT_EQ(+frame.processor.id, kSystemId);
    EXPECT_EQ(frame.processor.kind, static_cast<int>(SystemKind::AddressReport));
    EXPECT_EQ(ReadMember(*reinterpret_cast<const tagMSG_HEAD*>(report.data()), &tagMSG_HEAD::length), 44u);
    AddressReport addresses;
    std::memcpy(&addresses, frame.carried.data(), sizeof addresses);
    EXPECT_EQ(+addresses.own, 0x0100007Fu);
    EXPECT_EQ(+addresses.peer, 0x0100007Fu);
    ASSERT_TRUE(Eventually([&] { return client->Connects() == std::vector{true}; }));
    EXPECT_TRUE(client->IsConnected());

    // The peer closes the processor.
    const ProcessorId id = client->Id();
    server->Write(BuildFrame(kSystemId, BytesOf(id), 0, SystemKind::CloseProcessor));
    EXPECT_TRUE(Eventually([&] { return client->Disconnects() == 1; }));
    EXPECT_FALSE(client->IsConnected());
}

TEST_F(LinkFrameTest, AServerGreetsReportsAndAnswersSystemMessages)
{
    Listen();
    CVZServerNetFrameProcessor::SetServerName("practice");
    RawPeer client;
    ASSERT_TRUE(client.Connect(port));
    client.Write(ClientGreeting());
    EXPECT_EQ(client.Read(256), ServerGreeting("practice"));
    EXPECT_EQ(Read(client.ReadFrame()).processor.kind, static_cast<int>(SystemKind::AddressReport));

    client.Write(BuildFrame(kSystemId, TextBytes("ping"), 0, SystemKind::Echo));
    const Bytes echo = client.ReadFrame();
    EXPECT_EQ(echo.size(), 48u);
    EXPECT_EQ(Read(echo).processor.kind, static_cast<int>(SystemKind::EchoAnswer));

    client.Write(BuildFrame(kSystemId, BytesOf(RoundTripProbe{.tick = 123456}), 0, SystemKind::RoundTrip));
    const Bytes answer = client.ReadFrame();
    ASSERT_EQ(answer.size(), 1076u);
    const FrameView frame = Read(answer);
    EXPECT_EQ(frame.processor.kind, static_cast<int>(SystemKind::RoundTrip));
    RoundTripProbe probe;
    std::memcpy(&probe, frame.carried.data(), sizeof probe);
    EXPECT_EQ(probe.subKind, RoundTripProbe::kAnswer);
    EXPECT_EQ(+probe.tick, 123456u);
    EXPECT_TRUE(std::ranges::all_of(probe.zeros, [](auto byte) { return byte == 0; }));
    EXPECT_TRUE(std::ranges::all_of(probe.filler, [](auto byte) { return byte == 3; }));
}

TEST_F(LinkFrameTest, AServerClosesALinkWhoseGreetingIsWrong)
{
    Listen();
    for (const std::size_t changed : {0, 42, 99}) {
        RawPeer client;
        ASSERT_TRUE(client.Connect(port));
        Bytes greeting = ClientGreeting();
        greeting[changed] ^= 0x80;
        client.Write(greeting);
        EXPECT_TRUE(client.Closed()) << "byte " << changed;
    }
    // Beyond the first 100 bytes nothing is checked.
    RawPeer client;
    ASSERT_TRUE(client.Connect(port));
    Bytes greeting = ClientGreeting();
    greeting[100] = 1;
    client.Write(greeting);
    EXPECT_EQ(client.Read(256).size(), 256u);
}

TEST_F(LinkFrameTest, AServerClosesALinkThatAnnouncesAFrameBeyondTheLimit)
{
    Listen();
    RawPeer client;
    ASSERT_TRUE(client.Connect(port));
    client.Write(ClientGreeting());
    client.Read(256);
    client.ReadFrame();
    client.Write(BytesOf(tagMSG_HEAD{.length = 0x7FFFFFF0}));
    EXPECT_TRUE(client.Closed());
}

TEST_F(LinkFrameTest, ProcessorsOfTwoTypesShareOneLinkAndGetOnlyTheirFrames)
{
    Listen();
    Recorder *first = Make(), *second = Make();
    ASSERT_TRUE(first->Connect(kLoopback, port));
    ASSERT_TRUE(Eventually([&] { return first->IsConnected(); }));
    // The link is up, so the second is told before Connect returns, on this thread.
    ASSERT_TRUE(second->Connect(kLoopback, port));
    EXPECT_THAT(second->Connects(), ElementsAre(true));
    EXPECT_EQ(second->ConnectThread(), std::this_thread::get_id());
    const auto links = tt::CVZNetWorkServer::Links();
    EXPECT_EQ(std::ranges::count(links, port, &tt::VZLinkInfo::port), 1);

    EXPECT_EQ(first->SendText("to the first"), 12);
    EXPECT_EQ(second->SendText("to the second"), 13);
    ASSERT_TRUE(Eventually([&] { return first->Payloads().size() == 1 && second->Payloads().size() == 1; }));
    EXPECT_THAT(first->Payloads(), ElementsAre(TextBytes("to the first")));
    EXPECT_THAT(second->Payloads(), ElementsAre(TextBytes("to the second")));
    const auto payloads = ServerLog::Instance().Payloads();
    ASSERT_EQ(payloads.size(), 2u);
    EXPECT_NE(payloads[0].key1, payloads[1].key1);
    EXPECT_EQ(payloads[0].link, payloads[1].link);
    EXPECT_EQ(ServerLog::Instance().inits, 2);
}

TEST_F(LinkFrameTest, CompressedPayloadsArriveDecoded)
{
    Listen();
    Recorder* client = Make();
    ASSERT_TRUE(client->Connect(kLoopback, port));
    ASSERT_TRUE(Eventually([&] { return client->IsConnected(); }));
    const std::string text(1000, 'x');
    EXPECT_EQ(client->Send(text.data(), 1000, true, 0, kCompressed), 1000);
    ASSERT_TRUE(Eventually([&] { return client->Payloads().size() == 1; }));
    EXPECT_EQ(ServerLog::Instance().Payloads().at(0).bytes, TextBytes(text));
    EXPECT_EQ(client->Payloads()[0], TextBytes(text));
}

TEST_F(LinkFrameTest, ServerProcessorsAreMadeByFirstKeyForEachIdAndLink)
{
    Listen();
    // Types stay registered as long as the process: this test repeated in it finds its first ones there.
    static const bool seven = CVZServerNetFrameProcessor::Register<Echo>(7, 1, "seven");
    EXPECT_TRUE(seven);
    EXPECT_FALSE(CVZServerNetFrameProcessor::Register<Echo>(7, 2, "also seven"));
    static const bool neverMade = CVZServerNetFrameProcessor::Register<Echo>(0, 5, "never made");
    EXPECT_TRUE(neverMade);
    for (const short key2 : {1, 2, 5})
        CVZClientNetFrameProcessor::Register<Recorder>(key2 == 5 ? 0 : 7, key2, "test");
    Recorder *one = MakeOf(7, 1), *two = MakeOf(7, 2), *unserved = MakeOf(0, 5);
    for (Recorder* client : {one, two, unserved}) {
        ASSERT_TRUE(client->Connect(kLoopback, port));
        ASSERT_TRUE(Eventually([&] { return client->IsConnected(); }));
        client->SendText("hello");
    }
    ASSERT_TRUE(Eventually([&] { return one->Payloads().size() == 1 && two->Payloads().size() == 1; }));
    const auto payloads = ServerLog::Instance().Payloads();
    ASSERT_EQ(payloads.size(), 2u);
    EXPECT_EQ(payloads[0].key1, 7);
    EXPECT_EQ(payloads[0].key2, 1);
    EXPECT_EQ(payloads[1].key2, 2);
    EXPECT_TRUE(unserved->Payloads().empty());

    // The last processor to leave ends the link, and each server processor hears of it once.
    for (Recorder* client : {one, two, unserved})
        EXPECT_TRUE(client->Disconnect());
    EXPECT_FALSE(one->Disconnect());
    EXPECT_TRUE(Eventually([] { return ServerLog::Instance().disconnects == 2; }));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(ServerLog::Instance().disconnects, 2);
    EXPECT_EQ(one->Disconnects(), 1);
}

TEST_F(LinkFrameTest, ASilentServerFailsEveryProcessorOfTheLink)
{
    CVZClientNetFrameProcessor::SetGreetingTimeout(300ms);
    RawPeer listener;
    const unsigned short rawPort = listener.Listen();
    Recorder *first = Make(), *second = Make();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(first->Connect(kLoopback, rawPort));
    ASSERT_TRUE(second->Connect(kLoopback, rawPort));
    std::optional<RawPeer> server = listener.Accept();
    ASSERT_TRUE(server);
    EXPECT_EQ(server->Read(256).size(), 256u);

    ASSERT_TRUE(Eventually([&] { return !first->Connects().empty() && !second->Connects().empty(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_THAT(first->Connects(), ElementsAre(false));
    EXPECT_THAT(second->Connects(), ElementsAre(false));
    EXPECT_TRUE(server->Closed());
    EXPECT_FALSE(listener.Accept(100ms)) << "one link for both";
}

TEST_F(LinkFrameTest, ASendIsReportedOnlyWhenItWillGo)
{
    Listen();
    Recorder* client = Make();
    EXPECT_EQ(client->SendText("not yet"), -1);
    ASSERT_TRUE(client->Connect(kLoopback, port));
    ASSERT_TRUE(Eventually([&] { return client->IsConnected(); }));

    // Nobody would ever send a queued frame of a processor that no worker serves.
    EXPECT_EQ(client->SendText("later", false), -1);
    // A large payload goes at once, like any other.
    const std::string large(70000, 'L');
    EXPECT_EQ(client->Send(large.data(), static_cast<int>(large.size())), 70000);
    ASSERT_TRUE(Eventually([&] { return client->Payloads().size() == 1; }));
    EXPECT_EQ(client->Payloads()[0].size(), 70000u);
    EXPECT_EQ(ServerLog::Instance().queuedWithoutTimer, -1);

    const std::string beyond(kMostFrameBytes, 'B');
    EXPECT_EQ(client->Send(beyond.data(), static_cast<int>(beyond.size())), -1);
}

}  // namespace
}  // namespace tt::linkframe
