/*
 * Drives a strategy fetcher against a real server processor over a loopback connection and checks
 * what each end sees. The fixture connects the two ends, and Login then makes the fetcher send a
 * first message, after which ScriptedServer can answer with pushes and contents. Requests land in
 * the server's static message list, while answers reach the fetcher's callbacks, which store them
 * for the test. Callbacks may run on other threads, so the lists are read as copies under a lock
 * and waited for with Eventually.
 */
#include "net/linkframe/api/ServerProcessor.h"
#include "net/strategyfetch/api/StrategyFetcher.h"
#include "support/net/RawPeer.h"
#include "support/ui/UiTest.h"

#include <gmock/gmock.h>

namespace tt::strategyfetch {
namespace {

using linkframe::CVZClientNetFrameProcessor;
using linkframe::CVZServerNetFrameProcessor;
using test::Eventually;
using testing::ElementsAre;

/// The server's end: keeps every message, and lets the test answer.
class ScriptedServer : public CVZServerNetFrameProcessor {
public:
    // Static, because the framework creates the processor itself after Register and the test gets
    // no pointer to it. The list outlives a connection, so the fixture's destructor has to empty
    // it.
    static inline std::mutex lock;
    static inline std::vector<Bytes> messages;
    static inline std::weak_ptr<CVZServerNetFrameProcessor> current;

    static std::vector<Bytes> Messages()
    {
        const std::lock_guard guard(lock);
        return messages;
    }
    static void Answer(const Bytes& message)
    {
        // With no live processor nothing is sent and nothing fails here; a caller notices only
        // when its own wait runs out. The tests therefore log in before they answer.
        if (const auto server = current.lock())
            server->Send(message.data(), static_cast<int>(message.size()), 1, 0, linkframe::kCompressed);
    }

protected:
    // weak_from_this would be empty in a constructor, so the processor is recorded here, once it
    // is under shared ownership.
    void OnInit() override { current = weak_from_this(); }
    void OnReceivePacket(const void* data, int length) override
    {
        const std::lock_guard guard(lock);
        messages.push_back(ToBytes({static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(length)}));
    }
};

/// The engine's end: keeps what it is told.
class Fetcher : public CStrategyFetcher {
public:
    std::mutex lock;
    std::vector<std::string> updates;
    std::vector<std::pair<std::vector<Rqt_stra_id>, std::thread::id>> completions;
    // Starts at -1 so that a result of 0 can be told from no answer yet.
    std::atomic<int> loginResults = -1;
    std::thread::id receiveThread;

    std::vector<std::string> Updates()
    {
        const std::lock_guard guard(lock);
        return updates;
    }
    auto Completions()
    {
        const std::lock_guard guard(lock);
        return completions;
    }

protected:
    void OnLoginRes(const Rqt_sps_login_res& answer) override { loginResults = static_cast<int>(answer.result); }
    void OnUpdateStraInfo(std::string_view kinds) override
    {
        const std::lock_guard guard(lock);
        updates.emplace_back(kinds);
        receiveThread = std::this_thread::get_id();
    }
    void OnDownloadCompleted(std::span<const Rqt_stra_id> ids) override
    {
        const std::lock_guard guard(lock);
        // The span only refers to the ids, so they are copied, along with the thread that
        // delivered them.
        completions.emplace_back(std::vector(ids.begin(), ids.end()), std::this_thread::get_id());
    }
};

// The second id matches the one in IdOf, so IdOf("s1") finds the record made by Info("s1").
Rqt_sps_stra_baseinfo Info(std::string_view id, std::string_view kind)
{
    return {.id = id, .secondId = "1", .kind = kind, .name = id};
}

Bytes TextBytes(std::string_view text)
{
    return ToBytes(BytesOfAll(text));
}

Rqt_stra_id IdOf(std::string_view id)
{
    return {.id = id, .secondId = "1"};
}

tagSTRA_MSG_HEAD HeadOf(const Bytes& message)
{
    tagSTRA_MSG_HEAD head;
    // Copied instead of cast, since a byte buffer promises no alignment for the header. The
    // message must hold at least a whole header.
    std::memcpy(&head, message.data(), sizeof head);
    return head;
}

class StrategyFetchTest : public test::UiTest {
protected:
    StrategyFetchTest()
    {
        // Registration happens once per process, in the first test to run; later tests check the
        // same stored result again.
        static const bool registered =
            CVZClientNetFrameProcessor::Register<Fetcher>(kFetcherKey1, kFetcherKey2, kFetcherName) &&
            CVZServerNetFrameProcessor::Register<ScriptedServer>(101, 1, "scripted");
        EXPECT_TRUE(registered);
        CVZClientNetFrameProcessor::Init();
        port = test::FreePort();
        // The server has to listen before the fetcher connects to the port.
        EXPECT_TRUE(CVZServerNetFrameProcessor::Listen(port));
        fetcher = dynamic_cast<Fetcher*>(CVZClientNetFrameProcessor::Create(kFetcherKey1, kFetcherKey2));
        EXPECT_TRUE(fetcher->Connect("127.0.0.1", port));
        // Connect returning true is not yet a connection, so the fixture waits until the link is
        // up.
        EXPECT_TRUE(Eventually([&] { return fetcher->IsConnected(); }));
    }
    ~StrategyFetchTest() override
    {
        CStrategyFetcher::End();
        CVZClientNetFrameProcessor::Destroy(fetcher);
        CVZServerNetFrameProcessor::StopListen(port);
        CVZClientNetFrameProcessor::UnInit();
        // Tests address messages by index and Login waits for a list that is not empty, so a
        // message left over from here would mislead the next test.
        const std::lock_guard guard(ScriptedServer::lock);
        ScriptedServer::messages.clear();
    }

    /// Sends something that the server keeps, so that it has a processor to answer from.
    void Login()
    {
        ASSERT_TRUE(fetcher->Login({.loginText = "trader", .clientTag = "TT0001", .brokerId = "8888"}));
        // The login stays at index 0 of the server's messages, so a test's own requests start at
        // index 1.
        ASSERT_TRUE(Eventually([] { return !ScriptedServer::Messages().empty(); }));
    }
    void Push(const Push& push)
    {
        // Counted before the answer goes out, so an update that arrives at once is not missed.
        // This works only for a push that the fetcher accepts: a dropped one gives no update and
        // the wait fails. A failed assertion here leaves just this helper, not the test.
        const std::size_t before = fetcher->Updates().size();
        ScriptedServer::Answer(WritePush(push));
        ASSERT_TRUE(Eventually([&] { return fetcher->Updates().size() > before; }));
    }

    unsigned short port = 0;
    Fetcher* fetcher = nullptr;
};

TEST_F(StrategyFetchTest, LogsInAndAsksForPushesWithMessagesOfTheirFixedSizes)
{
    Login();
    ASSERT_TRUE(fetcher->ReqPush());
    ASSERT_TRUE(Eventually([] { return ScriptedServer::Messages().size() == 2; }));
    const auto messages = ScriptedServer::Messages();
    // 16 bytes of header and 176 of body make 192. The size is asserted first because the copies
    // below would otherwise read past a short message.
    ASSERT_EQ(messages[0].size(), 192u);
    EXPECT_EQ(HeadOf(messages[0]).id, MessageId::Login);
    // The unary plus hands the check a plain value instead of a reference to the header's field.
    EXPECT_EQ(+HeadOf(messages[0]).bodyLength, 176u);
    Rqt_sps_login_req request;
    std::memcpy(&request, messages[0].data() + 16, sizeof request);
    EXPECT_EQ(request.clientTag, "TT0001");
    // The body length says 4, yet 1024 more bytes follow it (16 + 4 + 1024 = 1044). The zero check
    // below covers those as well.
    ASSERT_EQ(messages[1].size(), 1044u);
    EXPECT_EQ(HeadOf(messages[1]).id, MessageId::AskPushes);
    EXPECT_EQ(+HeadOf(messages[1]).bodyLength, 4u);
    EXPECT_TRUE(std::all_of(messages[1].begin() + 16, messages[1].end(), [](auto byte) { return byte == 0; }));

    ScriptedServer::Answer(MakeMessage(MessageId::LoginAnswer, BytesOf(Rqt_sps_login_res{})));
    EXPECT_TRUE(Eventually([&] { return fetcher->loginResults == 0; }));
}

TEST_F(StrategyFetchTest, KeepsPushedRecordsAndListsThemByKind)
{
    Login();
    // No mode is given, which makes this a full push.
    Push({.records = {{.info = Info("s1", kStrategyKind)},
                      {.info = Info("s2", "strategy2")},
                      {.info = Info("m1", kMessageKind)},
                      {.info = Info("n1", kNotificationKind)}}});
    // The update names each kind once, in sorted order, joined by bars.
    EXPECT_EQ(fetcher->Updates().back(), "message|notification|strategy|strategy2");
    const auto ids = [&](std::string_view pattern) {
        std::vector<std::string> listed;
        for (const auto& info : fetcher->GetBaseInfoList(pattern))
            listed.push_back(info.id.str());
        return listed;
    };
    // A pattern has to match the whole kind: "strategy" leaves out s2, whose kind is "strategy2".
    // A malformed pattern lists nothing and does not throw.
    EXPECT_THAT(ids("strategy"), ElementsAre("s1"));
    EXPECT_THAT(ids("strat.*"), ElementsAre("s1", "s2"));
    EXPECT_THAT(ids("(unclosed"), ElementsAre());
    EXPECT_TRUE(fetcher->GetBaseInfo(IdOf("m1")));

    // Changes: a replaced strategy and a deleted message; an unknown key changes nothing.
    Push({.mode = PushMode::Changes,
          .records = {{.operation = PushOperation::Replace, .key = "s1", .info = Info("s1", kStrategyKind)},
                      {.operation = PushOperation::Delete, .key = "m1"},
                      {.operation = PushOperation::Delete, .key = "unknown"}}});
    // The delete carried no info, so "message" can only come from the record that was held.
    EXPECT_EQ(fetcher->Updates().back(), "message|strategy");
    EXPECT_FALSE(fetcher->GetBaseInfo(IdOf("m1")));
    Push({.mode = PushMode::Changes, .records = {{.operation = PushOperation::Delete, .key = "unknown"}}});
    // A change without effect is still reported, with no kinds; Push relies on that to return.
    EXPECT_EQ(fetcher->Updates().back(), "");
    // Added ones take their place by key, also before the last; one that is there already stays as it was.
    Push({.mode = PushMode::Changes,
          .records = {{.operation = PushOperation::Add, .info = Info("t1", kMessageKind)},
                      {.operation = PushOperation::Add, .info = Info("a0", kStrategyKind)},
                      {.operation = PushOperation::Add, .info = Info("s2", kNotificationKind)}}});
    // s2 was already held, so its second Add is ignored and it keeps the kind "strategy2".
    EXPECT_THAT(ids(".*"), ElementsAre("a0", "n1", "s1", "s2", "t1"));
    EXPECT_EQ(fetcher->GetBaseInfo(IdOf("s2"))->kind.view(), "strategy2");
    EXPECT_EQ(fetcher->GetBaseInfo(IdOf("t1"))->kind.view(), kMessageKind);

    // A full push replaces them all, in whatever order it lists them; of two records of one id the first stays.
    Push({.records = {{.info = Info("z9", kStrategyKind)},
                      {.info = Info("a1", kStrategyKind)},
                      {.info = Info("z9", kMessageKind)}}});
    EXPECT_THAT(ids(".*"), ElementsAre("a1", "z9"));
    EXPECT_EQ(fetcher->GetBaseInfo(IdOf("z9"))->kind.view(), kStrategyKind);

    // An empty full push clears the list. Its update names no kinds, although strategies went: a
    // full push reports what it brings, not what it removes.
    Push({});
    EXPECT_EQ(fetcher->Updates().back(), "");
    EXPECT_THAT(ids(".*"), ElementsAre());
}

TEST_F(StrategyFetchTest, TellsKeysAndKindsByTheirTextsWhateverFollowsTheirEnds)
{
    // A server may leave bytes after a text's end: records are ordered and told apart by the texts alone, and a
    // byte above 0x7F comes after every plain one.
    const auto trailed = [](Rqt_sps_stra_baseinfo info, std::size_t at, char byte) {
        // The byte goes behind the text's end: "a1" ends at index 2 and gets its 'z' at index 5.
        // The kind "strategy" ends at index 8 and gets an 'x' at 12.
        info.id.data()[at] = byte;
        info.kind.data()[12] = 'x';
        return info;
    };
    Rqt_sps_stra_baseinfo high = Info("a", kMessageKind);
    // Overwrites the end mark of "a", so the text becomes the two bytes "a\xE4".
    high.id.data()[1] = static_cast<char>(0xE4);
    Login();
    Push({.records = {{.info = trailed(Info("a1", kStrategyKind), 5, 'z')},
                      {.info = high},
                      {.info = Info("a1", kStrategyKind)},
                      {.info = Info("a10", kStrategyKind)},
                      {.info = trailed(Info("a", kStrategyKind), 2, static_cast<char>(0xFF))}}});
    EXPECT_EQ(fetcher->Updates().back(), "message|strategy");
    std::vector<std::string> ids;
    for (const auto& info : fetcher->GetBaseInfoList(".*"))
        ids.push_back(info.id.str());
    // Compared as signed chars, 0xE4 would be negative and sort before the '1' of "a1".
    EXPECT_THAT(ids, ElementsAre("a", "a1", "a10", "a\xE4"));
    // The 'z' shows that the first of the two "a1" records was kept and the second dropped.
    EXPECT_EQ(fetcher->GetBaseInfo(IdOf("a1"))->id.data()[5], 'z');
    EXPECT_EQ(fetcher->GetBaseInfoList(kStrategyKind).size(), 3u);
}

TEST_F(StrategyFetchTest, DropsAPushOrAnAnswerThatDoesNotFitItsBytes)
{
    Login();
    Push({.records = {{.info = Info("s1", kStrategyKind)}}});
    const std::size_t updates = fetcher->Updates().size();

    Bytes lying = WritePush({.records = {{.info = Info("s2", kStrategyKind)}}});
    lying[20] = 3;  // three records claimed, one there
    ScriptedServer::Answer(lying);
    // A valid delete of s1 comes before the part that is cut. The push has to be dropped as a
    // whole, or s1 would be gone below.
    Bytes cut = WritePush(
        {.mode = PushMode::Changes,
         .records = {{.operation = PushOperation::Delete, .key = "s1"}, {.info = Info("s3", kStrategyKind)}}});
    cut.resize(cut.size() - 1);
    ScriptedServer::Answer(cut);
    Bytes longContent = WriteDownloadAnswer(std::vector<Content>{{IdOf("s1"), Bytes(10, 'x')}});
    longContent[16 + 4 + 64] = 11;  // one byte more than there is
    ScriptedServer::Answer(longContent);
    Bytes manyEntries = WriteDownloadAnswer(std::vector<Content>{{IdOf("s1"), Bytes(10, 'x')}});
    // Byte 19 is the highest of the four that follow the header, so with the low byte first a
    // count of 1 turns into 0x7F000001, far more entries than the message could hold.
    manyEntries[19] = 0x7F;
    ScriptedServer::Answer(manyEntries);
    // A message that does fit, sent last, shows that the others have been handled.
    Push({.mode = PushMode::Changes});

    // Just the closing push was reported, so none of the malformed messages reached
    // OnUpdateStraInfo.
    EXPECT_EQ(fetcher->Updates().size(), updates + 1);
    EXPECT_EQ(fetcher->GetBaseInfoList(".*").size(), 1u);
    EXPECT_TRUE(fetcher->Completions().empty());
    EXPECT_FALSE(CStrategyFetcher::GetContent(IdOf("s1")));
}

TEST_F(StrategyFetchTest, DownloadsWhatIsMissingAndAnswersWhatIsHeldOnTheDeliveryThread)
{
    Login();
    const Rqt_stra_id held = IdOf("held"), missing = IdOf("missing");
    // Sent without a request: the content is kept all the same, and its completion shows which
    // thread receives.
    ScriptedServer::Answer(WriteDownloadAnswer(std::vector<Content>{{held, TextBytes("<tradeinfo/>")}}));
    ASSERT_TRUE(Eventually([&] { return fetcher->Completions().size() == 1; }));
    const std::thread::id receiving = fetcher->Completions()[0].second;
    EXPECT_EQ(CStrategyFetcher::GetContent(held), TextBytes("<tradeinfo/>"));

    const std::vector ids{held, missing};
    ASSERT_TRUE(fetcher->Download(ids));
    ASSERT_TRUE(Eventually([&] { return fetcher->Completions().size() == 2; }));
    const auto [answered, thread] = fetcher->Completions()[1];
    // The held id is answered from what is kept, while the server is asked just for the missing
    // one.
    EXPECT_THAT(answered, ElementsAre(held));
    // Neither the receiving thread nor the caller's: Download does not call back from within
    // itself.
    EXPECT_NE(thread, receiving);
    EXPECT_NE(thread, std::this_thread::get_id());
    ASSERT_TRUE(Eventually([] { return ScriptedServer::Messages().size() == 2; }));
    EXPECT_EQ(ReadListMessage<Rqt_stra_id>(ScriptedServer::Messages()[1]), std::vector{missing});
    EXPECT_TRUE(fetcher->Download({}));

    // Contents are kept only while connected.
    fetcher->Disconnect();
    EXPECT_FALSE(CStrategyFetcher::GetContent(held));
    EXPECT_FALSE(fetcher->Download(std::vector{missing}));
}

TEST_F(StrategyFetchTest, SendsLargeRequestsWhole)
{
    Login();
    std::vector<Rqt_stra_id> many;
    for (int index = 0; index < 1100; ++index)
        many.push_back(IdOf(std::to_string(index)));
    // An id takes 64 bytes in a download answer, so 1100 of them come to 70,400, more than 64 KB,
    // and still have to arrive as one message.
    ASSERT_TRUE(fetcher->Download(many));
    const std::vector<Rqt_sps_used_info> uses(600, Rqt_sps_used_info{.strategy = IdOf("s1"), .account = "a"});
    ASSERT_TRUE(fetcher->UploadUsedInfo(uses));
    ASSERT_TRUE(Eventually([] { return ScriptedServer::Messages().size() == 3; }));
    EXPECT_EQ(ReadListMessage<Rqt_stra_id>(ScriptedServer::Messages()[1])->size(), 1100u);
    EXPECT_EQ(ReadListMessage<Rqt_sps_used_info>(ScriptedServer::Messages()[2])->size(), 600u);
}

TEST_F(StrategyFetchTest, SetsAtMostTheAccountsThatFitInSixtyFourKilobytes)
{
    Login();
    // Refused before anything is sent; otherwise this request would be the message at index 1
    // below.
    EXPECT_FALSE(fetcher->SetUserInfo(UserOperation::Add, std::vector<Rqt_sps_user_info>(1024)));
    ASSERT_TRUE(fetcher->SetUserInfo(UserOperation::Add, std::vector<Rqt_sps_user_info>(1023, {"account"})));
    ASSERT_TRUE(Eventually([] { return ScriptedServer::Messages().size() == 2; }));
    const Bytes message = ScriptedServer::Messages()[1];
    // 1023 accounts of 64 bytes, 8 bytes before them and the 16 of the header make 65,496. One
    // more account gives 65,560, which is over 65,536.
    EXPECT_EQ(message.size(), 65496u);
    EXPECT_EQ(HeadOf(message).id, MessageId::SetUsers);
    EXPECT_EQ(+HeadOf(message).bodyLength, 65480u);
}

}  // namespace
}  // namespace tt::strategyfetch
