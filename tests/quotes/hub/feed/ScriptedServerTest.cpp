// A connection whose server is played by the test: what it sends, and what it makes of odd or hostile answers.

#include "FeedTesting.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/net/Digests.h"
#include "quotes/feedwire/api/SendCache.h"
#include "quotes/hub/alarms/AlarmDocument.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Rankings.h"
#include "quotes/hub/feed/client/DataPaths.h"
#include "quotes/hub/feed/client/PartialFile.h"
#include "quotes/hub/feed/relay/RelayClient.h"

#include <latch>
#include <semaphore>
#include <thread>

namespace tt::quotes {
namespace {

using namespace feed;

// Plays the server's side of a feed connection by handing packets straight to a client's
// OnReceiveData, then checks the messages it queued, the notices its windows got and what the
// engine holds. The fixture takes a client through a fixed order: login answer, system settings,
// request for stale tables, and then the code table, after which shares can be looked up. The
// tests work on the engine and feed reached through Engine() and Feed(), while a second engine
// inside QuoteSource produces the server's pushes. Clients hand work to worker threads as well as
// the window thread, so checks on results wait with WaitUntil or Pump, and some tests hold the
// engine's lock elsewhere to fix the order of events. The relay tests at the end reuse the fixture
// but feed a RelayClient.
constexpr int kToday = 20240612;
// The last value is the file's size: m_content has this many bytes, so any offset plus length
// passed to SendBlock must stay within 40000.
constexpr FileVersion kVersion{20240611, 153000, 40000};

/// A client whose messages stay here.
template <class Client>
struct Tapped : Client {
    using Client::Client;

    // Nothing goes out; the message is queued in the order of sending, so sent.back() is the
    // latest one. The second argument plays no part.
    void Send(Bytes message, int) override { sent.push_back(std::move(message)); }

    std::vector<Packet> Sent(MessageType type) const
    {
        std::vector<Packet> packets;
        for (const Bytes& message : sent) {
            if (const Packet packet = *ReadPacket(message); packet.head.type == type)
                packets.push_back(packet);
        }
        return packets;
    }

    void Receive(MessageType type, int id, ByteView body = {})
    {
        // The call is made on the test's own thread, with the head put in front of the body. The
        // id is narrowed to the 16 bits that a packet carries. The base depends on the template
        // parameter, so its member is found only through this->.
        this->OnReceiveData(MakePacket({.requestId = static_cast<std::int16_t>(id), .type = type}, body));
    }

    // A deque, since push_back leaves references to earlier messages valid; clearing it ends them.
    std::deque<Bytes> sent;
};

/// What the log file holds, as GBK.
std::string Logged(const Path& log)
{
    const auto bytes = ReadFile(log);
    // A log that can't be read gives an empty text, so a search in it fails as an ordinary
    // expectation.
    return bytes ? FromUtf8({reinterpret_cast<const char*>(bytes->data()), bytes->size()}) : std::string();
}

// The day and the stamp 7 come back in the settings that LogIn sends, next to a 2 that equals the
// number of codes here. Change them together.
Level2CodeTable CodeTable()
{
    Level2CodeTable table{.date = kToday, .tableStamp = 7};
    table.codes = {{.code = "000001", .name = "甲"}, {.code = "000002", .name = "乙"}};
    return table;
}

Bytes PackedTable()
{
    return CompressLevel2CodeTable(CodeTable());
}

/// A server's engine with the same table, and the pushes of its trades in the first share.
class QuoteSource {
public:
    QuoteSource()
    {
        m_engine.SetDataLevel(Market::SZ, 1);
        Level2CodeTable table = CodeTable();
        // The helper's table leaves the sessions empty, so this engine's own are put in before it
        // is applied.
        table.sessions = m_engine.MarketSet(Market::SZ).sessions;
        m_engine.ApplyCodeTable(Market::SZ, table);
    }

    StockPosition Share() const { return m_engine.SearchStockCode("000001", "SZ"); }
    /// The share's ticks so far, as a stream answer carries them.
    PackedStream Ticks() const { return m_engine.GetVQDynStream(StreamKind::Ticks, Share()); }

    /// The body of the push that follows a trade at `price`.
    Bytes Trade(std::int32_t price) { return Trades(price, 1); }
    /// The body of one push of `count` trades, at `price` and a fen higher each.
    Bytes Trades(std::int32_t price, int count)
    {
        ByteWriter blocks;
        // Prices rise by 10 a trade: Trades(100000, 100) runs from 100000 to 100990. The blocks
        // follow each other in one body, whose head tells how many there are.
        for (int trade = 0; trade < count; ++trade)
            Record(price + trade * 10, blocks);
        return MakeBody(PushHead{.longCodes = 1, .count = static_cast<std::uint16_t>(count)}, blocks.View());
    }

private:
    void Record(std::int32_t price, ByteWriter& block)
    {
        // Works on a copy of what this engine last held, so volume and number of trades add up
        // from one call to the next.
        KrvDynamicData_Packet quote = *m_engine.GetDynRecord(Share());
        quote.date = kToday;
        // The first trade gets 34203, the second 34206, and so on; time never stands still between
        // two trades.
        quote.time = std::max(quote.time, 34200) + 3;
        quote.previousClose = 100000;
        // Zero means not yet set. The first trade fixes the open, and the low needs the same test
        // because a plain minimum would stay at zero; the high does without it.
        quote.open = quote.open ? quote.open : price;
        quote.high = std::max(quote.high, price);
        quote.low = quote.low ? std::min(quote.low, price) : price;
        quote.last = price;
        // Assigns from the right: lastVolume becomes 100 first, and that 100 is then added to
        // volume.
        quote.volume += quote.lastVolume = 100;
        ++quote.trades;
        // Must come before the compression below, which is given the share but no quote and so
        // takes the values from the engine.
        m_engine.OnProcessorKrvDynamicData(Share(), quote);
        EXPECT_GT(m_sent.CompressStockData(Share(), Send::Record, false, block), 0u);
    }

    // Declared before m_sent, whose constructor takes a reference to it. It has a data folder of
    // its own, apart from that of the engine under test.
    CVQTradeData m_engine{DataPath("server")};
    CVQSendCache m_sent{m_engine, LoginAnswer().decoderVersion, PositionForm::Compact};
};

/// What the engine held of the first share and its market as a message other than a push was dealt with.
using Held = std::pair<std::int32_t, std::uint8_t>;

Held HeldNow(StockPosition share)
{
    // Takes no lock of its own. The first value is the last price, the second the mark that the
    // market's data has come to its end.
    return {Engine().GetDynRecord(share)->last, Engine().GetDynDataHead(Market::SZ)->endOfData};
}

/// A client that notes what the engine held whenever it deals with a message that is not a push.
struct Watching : Tapped<HQClient> {
    using Tapped::Tapped;

    void Dispatch(const Packet& packet) override
    {
        // Noted before the message is handed on, so the entry shows what the pushes ahead of it
        // had already done. While share is unset, as during login, nothing is noted.
        if (share != kNoPosition && !PushDecoding::IsPush(packet.head.type))
            held.push_back(HeldNow(share));
        Tapped::Dispatch(packet);
    }

    StockPosition share = kNoPosition;
    std::vector<Held> held;
};

/// The engine's lock, held by a reader on another thread until it is released.
class LockedElsewhere {
public:
    // Returns only once the reader has the lock, so whatever a test sends afterwards is sure to
    // meet a locked engine.
    LockedElsewhere() { m_locked.wait(); }
    // Has to release before the members go: the thread's destructor joins it, and the thread would
    // otherwise wait for ever.
    ~LockedElsewhere() { Release(); }

    void Release()
    {
        // The exchange lets an early call and the destructor's both happen; counting a latch below
        // zero is undefined.
        if (!std::exchange(m_released, true))
            m_release.count_down();
    }

private:
    // Both latches stand before the thread, which uses them as soon as it is initialised.
    // Destruction runs the other way, so the thread is joined while they still exist.
    std::latch m_locked{1}, m_release{1};
    bool m_released = false;
    std::jthread m_reader{[this] {
        // Taken on the reader's thread on purpose. The engine's mutex is recursive, so a lock held
        // by the test's own thread would not stop that thread.
        const auto lock = Engine().Lock();
        m_locked.count_down();
        m_release.wait();
    }};
};

/// The engine's lock, held by a reader on another thread until it is released, or for two seconds: a window thread
/// that waits for it is then seen waiting, rather than held for good.
class LockedAWhile {
public:
    LockedAWhile() { m_locked.wait(); }
    ~LockedAWhile() { Release(); }

    void Release() { m_release.release(); }
    bool Released() const { return m_released; }

private:
    std::latch m_locked{1};
    std::binary_semaphore m_release{0};
    std::atomic<bool> m_released = false;
    std::jthread m_reader{[this] {
        const auto lock = Engine().Lock();
        m_locked.count_down();
        // Whether the release came or the two seconds ran out makes no difference, so the result
        // is dropped.
        static_cast<void>(m_release.try_acquire_for(std::chrono::seconds(2)));
        // Set while the lock is still held. A thread that had to wait for the engine therefore
        // finds it true once it gets through, which is how a test can tell.
        m_released = true;
    }};
};

/// Waits as a busy window thread would, without dealing with any of its messages.
[[nodiscard]] bool WaitWithoutPumping(const std::function<bool()>& done)
{
    // Gives up after 2000 rounds of 5 ms, about ten seconds. The condition is asked once more at
    // the end, so one met during the last sleep still counts.
    for (int tries = 0; tries < 2000 && !done(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

Bytes TableChunk(ByteView table, std::size_t offset, std::size_t length)
{
    // Each chunk names the length of the whole packed table besides its own place in it. With (0,
    // 30) and (30, size - 30) the two join without gap or overlap.
    return MakeBody(Level2TableChunk{.total = std::uint32_t(table.size()),
                                     .offset = std::int32_t(offset),
                                     .length = std::uint32_t(length)},
                    table.subspan(offset, length));
}

class ScriptedServer : public FeedTest, public FeedOwner {
protected:
    ScriptedServer()
    {
        // An address without a port leaves the terminal without a server of its own.
        Start({.quoteServer = "none"});
        // The bytes n * 7 alone would repeat every 256; adding n / 256 shifts each run by one, so
        // byte 0 is 0 and byte 256 is 1. A block written a multiple of 256 off its place then
        // shows in a comparison.
        for (std::size_t n = 0; n < m_content.size(); ++n)
            m_content[n] = static_cast<std::uint8_t>(n * 7 + n / 256);
    }

    // Keeps the latest ending only, as text: "0/2" is a link that was not broken, closed for
    // reason 2. Tests that wait for one clear it first.
    void OnLinkBroken(bool broken, CloseReason reason) override { m_ended = Format("%d/%d", broken, reason); }
    void OnSameUserLogin() override { m_ended = "same user"; }

    /// Logs a new client in, as far as its request for the code table.
    template <class Client = Tapped<HQClient>>
    void LogIn(LoginAnswer answer = {})
    {
        // Replaces the client of an earlier call, so a test may connect several times. The fixture
        // is the owner that hears how the link ends.
        m_client = std::make_shared<Client>(this, 0, MarketBit(Market::SZ));
        // Overrides whatever the caller passed, who needs to fill in only the other fields of the
        // answer.
        answer.result = LoginAnswer::Result::Accepted;
        m_client->Receive(TELEPACKET_LOGIN_RESULT, 0, WriteLoginAnswer(answer));
        m_client->Receive(TELEPACKET_SYSTEM_SETTINGS, 0,
                          WriteSystemSettings({.markets = {{Market::SZ, {kToday, 2, 7}, 1}}}));
        // This asks for the code table. Tests that count table requests after LogIn must count
        // this one too.
        m_client->Markets().RequestStaleTables();
    }

    template <class Client = Tapped<HQClient>>
    void Connect()
    {
        LogIn<Client>();
        const Bytes table = PackedTable();
        m_client->Receive(TELEPACKET_CODE_TABLE_L2, 0, TableChunk(table, 0, table.size()));
        // Forgets what login and table caused to be sent, so that tests count from zero.
        m_client->sent.clear();
    }

    void SendBlock(MessageType type, RequestId id, std::string path, int offset, int length)
    {
        // Each block carries kVersion and the bytes of m_content at its own offset, whatever the
        // path, so a file put together rightly equals m_content.
        m_client->Receive(
            type, id, WriteFileBlock({kVersion, offset, std::move(path), ByteView(m_content).subspan(offset, length)}));
        // Lets the window thread's messages be dealt with, so that notices and files can be
        // checked right after the call.
        Pump();
    }

    // Looks the share up in the engine under test and needs its code table: call it after Connect.
    // Stock(0) is 000001, Stock(1) is 000002.
    static VQStockCode_Packet Stock(int n) { return *GetCodeRecord(Market::SZ, kFirstStockIndex + n); }

    std::shared_ptr<Tapped<HQClient>> m_client;
    std::string m_ended;
    Listener m_window;
    Bytes m_content = Bytes(kVersion.size);
};

// A relay names its Hong Kong services to every connection of a terminal: one whose site does not carry Hong Kong
// leaves them to the one that does, and keeps its markets.
TEST_F(ScriptedServer, AConnectionWithoutHongKongLeavesTheHongKongServicesToTheOneWithIt)
{
    LoginAnswer answer{.services = {{"HKSTOCK", 1}, {"HKFOREX", 1}}};
    LogIn(answer);
    EXPECT_EQ(m_client->GetLoginResult(), LoginState::Accepted);
    EXPECT_EQ(m_client->GetHongKongRights().kinds, HongKongRights{}.kinds) << "not cut to the shares alone";
    // The services named in the answer must not widen the markets that the client was made for.
    EXPECT_EQ(m_client->Markets().Served(), MarketBit(Market::SZ));
    EXPECT_TRUE(Feed().HongKongServices().empty()) << "what a relay grants its terminals comes from Hong Kong's";
}

TEST_F(ScriptedServer, TheLoginCarriesThePasswordsDigestOnlyWhenTheServerAsksForItWhereverItIs)
{
    NoteUserPassword("secret");
    // Ties GetMD5 to a well-known digest in lower-case hex. The expectations below use GetMD5
    // themselves and would agree with the client even if both were wrong.
    EXPECT_EQ(GetMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // A site of Hong Kong, such as a relay that passes those quotes on, may check the password as well.
    for (const std::uint32_t site : {MarketBit(Market::SZ), MarketBit(Market::SZ) | MarketBit(Market::HK)}) {
        SCOPED_TRACE(site);
        // A new client for each site, because offering the password uses up the offer:
        // CanOfferPassword turns false after the second login below.
        Tapped<HQClient> client(this, 0, site);
        const auto sent = [&](bool withPassword) {
            client.SendLogin("", 1, withPassword);
            const Bytes& login = client.sent.back();
            // Checked before the record is read out of the message: a login is exactly a head and
            // a record, with nothing behind.
            EXPECT_EQ(login.size(), sizeof(VQTELEPACKET_HEAD) + sizeof(TerminalLogin));
            return ReadRecord<TerminalLogin>(ByteView(login).subspan(sizeof(VQTELEPACKET_HEAD)));
        };
        const auto first = sent(false);
        EXPECT_EQ(first.digestFollows, TerminalLogin::kNoPassword) << "says that it offers no password";
        // Without a password the digest field repeats the user's digest instead of staying empty,
        // and digestFollows tells the two cases apart.
        EXPECT_EQ(first.digest.view(), GetUserMD5());
        EXPECT_EQ(first.userDigest.view(), GetUserMD5());
        EXPECT_EQ(first.user.view(), "vq");
        EXPECT_EQ(+first.loginValue, 1);
        EXPECT_GE(first.version[2], 200) << "the build";
        EXPECT_TRUE(client.CanOfferPassword());
        const auto second = sent(true);
        EXPECT_EQ(second.digestFollows, TerminalLogin::kPasswordDigest);
        EXPECT_EQ(second.digest.view(), GetMD5("secret"));
        EXPECT_FALSE(client.CanOfferPassword());
    }
}

TEST_F(ScriptedServer, OnlyANewerUpgradeIsFetchedAndOnlyIntoItsFolder)
{
    const auto [major, minor, build, patch] = GetProgramVersion();
    // Built from the running program's own version, so the cases hold for any build. The first is
    // newer and fetched once. The second has a higher minor and build but a lower major, which
    // decides. The third is the newest of all, yet its name leads out of the folder.
    const std::tuple<ProgramVersion, std::string, std::size_t> cases[] = {
        {{major, minor + 1, 0, 0}, "new.zip", 1},
        {{major - 1, minor + 1, build + 1, 0}, "old.zip", 0},
        {{major + 1, 0, 0, 0}, "..\\x.zip", 0}};
    const Path log = DataPath("log\\feed.log");
    OpenLog(log);
    for (const auto& [version, file, requests] : cases) {
        // Each case logs in anew, so the count of requests belongs to that case alone.
        LogIn({.offeredVersion = version, .upgradeFile = file});
        EXPECT_EQ(m_client->Sent(TELEPACKET_SERVER_FILE).size(), requests) << file;
    }
    // The name that was refused is written to the log, and only the third case can have put it
    // there.
    EXPECT_THAT(Logged(log), testing::HasSubstr("“..\\x.zip”"));
}

TEST_F(ScriptedServer, ATableSplitAtAnyByteArrivesAndOneThatOverrunsIsAskedForAgain)
{
    LogIn();
    const Bytes table = PackedTable();
    m_client->Receive(TELEPACKET_CODE_TABLE_L2, 0, TableChunk(table, 0, 30));
    // The chunk claims to end at 30 + 20 = 50 in a table of 40. The client drops what it had and
    // asks again, which makes two requests with the one from the login.
    m_client->Receive(TELEPACKET_CODE_TABLE_L2, 0,
                      MakeBody(Level2TableChunk{.total = 40, .offset = 30, .length = 20}, Bytes(20)));
    EXPECT_EQ(m_client->Sent(TELEPACKET_CODE_TABLE_L2).size(), 2u);
    // Files are refused while the code table is still incomplete.
    EXPECT_EQ(RequestFileWhole(m_window, kNoRequest, "..\\basedata\\a.dat"), kNoRequest);

    for (const Bytes& body : {TableChunk(table, 0, 30), TableChunk(table, 30, table.size() - 30)}) {
        // One byte per call, so the split falls once at every place in the head and the body of
        // both packets. The table starts again from offset 0, the first 30 bytes having gone with
        // the overrun.
        for (const std::uint8_t byte : MakePacket({.requestId = 0, .type = TELEPACKET_CODE_TABLE_L2}, body))
            m_client->OnReceiveData(BytesOf(byte));
    }
    ASSERT_TRUE(m_client->Markets().IsCodeTablesComplete());
    EXPECT_EQ(Stock(1).name, "乙");
    EXPECT_EQ(Engine().GetExchTime(Market::SZ).ends[1], 900);
}

TEST_F(ScriptedServer, AMarketIsSetUpWhileTheWorkerSavesTheSettingsOfTheTablesBefore)
{
    Connect();
    // A second link, as after a reconnection, takes its settings once the worker has saved the first's.
    auto second = std::make_shared<Tapped<HQClient>>(this, 0, MarketBit(Market::SZ));
    second->Receive(TELEPACKET_LOGIN_RESULT, 0, WriteLoginAnswer({.result = LoginAnswer::Result::Accepted}));
    // Relaxed: the thread sanitizer sees no order between the save and the settings but that of the engine's lock.
    std::atomic<bool> saved = false;
    Feed().Stores().Add([&] { saved.store(true, std::memory_order_relaxed); });
    // Spins on the relaxed flag instead of waiting on a latch, which would itself put the two
    // threads in order and so hide a missing lock from the sanitizer.
    while (!saved.load(std::memory_order_relaxed))
        std::this_thread::yield();
    second->Receive(TELEPACKET_SYSTEM_SETTINGS, 0, WriteSystemSettings({.markets = {{Market::SZ, {kToday, 2, 7}, 1}}}));
    Feed().Stores().Finish();
    EXPECT_TRUE(second->Markets().IsSettingsReceived());
    EXPECT_EQ(second->Markets().Served(), MarketBit(Market::SZ));
}

TEST_F(ScriptedServer, TheServerEndsTheLinkInFourWays)
{
    // Each message stands with the ending it must cause. Today's date and a later one give
    // different reasons, 16 bytes that form no packet count as a broken link, and the last case
    // repeats the system message under another request id, which must end nothing.
    const std::tuple<Bytes, std::string> cases[] = {
        {MakePacket({.requestId = 0, .type = TELEPACKET_MARKET_VERSION}, BytesOf(MarketVersion{0, kToday})), "0/2"},
        {MakePacket({.requestId = 0, .type = TELEPACKET_MARKET_VERSION}, BytesOf(MarketVersion{0, kToday + 1})), "0/1"},
        {MakePacket({.requestId = 0, .type = TELEPACKET_SYSTEM_MESSAGE}), "same user"},
        {Bytes(16, 0xFF), "1/0"},
        {MakePacket({.requestId = RequestIdLimit, .type = TELEPACKET_SYSTEM_MESSAGE}), ""},
    };
    for (const auto& [message, ended] : cases) {
        Connect();
        // A request has to be open, or no window would be there to receive the notice of the
        // closing.
        RequestTodayTicks(m_window, kNoRequest, Stock(0), false);
        m_window.notices.clear();
        // Cleared only now, after connecting and requesting, so that what is found below comes
        // from the message.
        m_ended.clear();
        m_client->OnReceiveData(message);
        ASSERT_TRUE(WaitUntil([&] { return m_ended == ended && m_window.Got(FEED_NOTICE_CLOSED) != ended.empty(); }))
            << ended;
        EXPECT_EQ(Feed().IsConnected(), ended.empty());
    }
}

TEST_F(ScriptedServer, PushesAreDecodedWhileTheWindowThreadIsBusyAndWhatFollowsThemWaitsForThem)
{
    Connect<Watching>();
    auto& client = static_cast<Watching&>(*m_client);
    QuoteSource source;
    // Set after connecting, so nothing from the login is noted. The position comes from the
    // server's engine; the check below makes sure that it means the same share in the engine under
    // test.
    client.share = source.Share();
    ASSERT_EQ(client.share, Stock(0).position);
    client.Receive(TELEPACKET_MARKET_STATISTICS, 0, source.Trade(100500));
    ASSERT_TRUE(WaitUntil([&] { return HeldNow(client.share) == Held(100500, 0); }));
    // Read once the first push is in, as the base for the counts below.
    const std::uint32_t updates = DataService().Counters().updates;
    {
        // The window thread takes the messages while a reader elsewhere holds the engine, and nothing is written
        // under that reader.
        LockedElsewhere reader;
        client.Receive(TELEPACKET_MARKET_STATISTICS, 0, source.Trade(101000));
        client.Receive(TELEPACKET_MARKET_STATISTICS, 0, source.Trade(102000));
        client.Receive(TELEPACKET_MARKET_RECORDS, Market::SZ,
                       MakeBody(DynRecordsHead{.count = DynRecordsHead::EndOfData}));
        client.Receive(TELEPACKET_PRICE_TABLE, 0);
        client.Receive(TELEPACKET_MARKET_STATISTICS, 0, source.Trade(103000));
        client.Receive(TELEPACKET_PRICE_TABLE, 0);
        // Gives the worker time to try; if it wrote without the lock, the count would have moved.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(DataService().Counters().updates, updates);
    }
    // The pushes before the first price table come in, and the windows are told, while the window thread is busy; the
    // push behind the table waits for it.
    EXPECT_TRUE(WaitWithoutPumping([&] { return DataService().Counters().updates == updates + 3; }));
    // The two pushes and the end of data make the three updates. The price is 102000 and not
    // 103000, because the last push stands behind the price table.
    EXPECT_EQ(HeldNow(client.share), Held(102000, 1));
    EXPECT_TRUE(DataService().Counters().marketReady[Market::SZ]);
    EXPECT_TRUE(client.held.empty());
    ASSERT_TRUE(WaitUntil([&] { return client.held.size() == 2; }));
    // One entry for each price table: the first finds the two pushes before it and the end mark,
    // the second also the push sent between them.
    EXPECT_THAT(client.held, testing::ElementsAre(Held(102000, 1), Held(103000, 1)));
    // Other parts raise the count too once the window thread is back.
    EXPECT_GE(DataService().Counters().updates, updates + 4);
}

TEST_F(ScriptedServer, NoPushOnItsWayReachesTheEngineOnceTheLinkIsClosed)
{
    Connect();
    QuoteSource source;
    m_client->Receive(TELEPACKET_MARKET_STATISTICS, 0, source.Trade(101000));
    ASSERT_TRUE(WaitUntil([&] { return HeldNow(Stock(0).position) == Held(101000, 0); }));
    {
        // The clearing of a market closes the link before the market is made afresh.
        LockedElsewhere reader;
        m_client->Receive(TELEPACKET_MARKET_STATISTICS, 0, source.Trade(102000));
        m_client->Receive(TELEPACKET_MARKET_RECORDS, Market::SZ,
                          MakeBody(DynRecordsHead{.count = DynRecordsHead::EndOfData}));
        // The worker can't have written these two yet, as the reader still holds the engine, so
        // closing has to make it drop them.
        m_client->Close();
    }
    // Its worker has ended when it is gone.
    m_client.reset();
    EXPECT_EQ(HeldNow(Stock(0).position), Held(101000, 0));
}

TEST_F(ScriptedServer, ALongPushLetsOthersHaveTheEngineNowAndThenAndStopsAtATurn)
{
    QuoteSource source;
    const StockPosition share = source.Share();
    const Bytes push = source.Trades(100000, 100);
    // With 0 the callback never says stop, since the list is never empty when it is compared; with
    // 3 it says so at the third turn.
    for (const int stopAt : {0, 3}) {
        Connect();
        std::vector<std::int32_t> seen;  ///< the last price at each turn
        const auto taken = m_client->Decoder().DecodePush(push, [&](std::unique_lock<std::recursive_mutex>& lock) {
            // The callback gets the decoder's lock while it is held, which is what allows it to
            // read the engine here.
            EXPECT_TRUE(lock.owns_lock());
            seen.push_back(Engine().GetDynRecord(share)->last);
            return std::ssize(seen) != stopAt;
        });
        if (stopAt == 0) {
            EXPECT_EQ(taken, 100);
            EXPECT_EQ(Engine().GetDynRecord(share)->last, 100990);
        } else {
            // Those after the turn that said stop are left out.
            EXPECT_EQ(taken, 64);
            EXPECT_EQ(Engine().GetDynRecord(share)->last, 100630);
        }
        // Block 32 is at 100000 + 31 * 10 = 100310.
        EXPECT_EQ(seen.at(1), 100310) << "a turn after each 32 blocks";
        // The client goes first and the quotes after it, so the next round starts from an engine
        // without them.
        m_client.reset();
        Engine().ClearVQDynData(Market::SZ);
    }
}

TEST_F(ScriptedServer, AStreamsPiecesAreStoredBehindTheWindowThreadAndEachNoticeFollowsItsPiece)
{
    Connect();
    QuoteSource source;
    source.Trades(100000, 6);
    const PackedStream ticks = source.Ticks();
    ASSERT_EQ(ticks.records, 6);
    ASSERT_EQ(Engine().GetStreamCounters(StreamKind::Ticks, Stock(0).position).held, StreamMark{});
    // The server's stream in two pieces: its head and first three ticks, and the rest.
    StreamMark middle{0, ticks.bytes.at(0)};
    for (; middle.records < 3; ++middle.records)
        middle.bytes += static_cast<std::int32_t>(StreamRecordLength(ticks.bytes, middle.bytes));
    const StreamMark whole{ticks.records, static_cast<std::int32_t>(ticks.bytes.size())};
    const auto piece = [&](StreamMark from, StreamMark to) {
        Level2StockAnswer answer;
        SetCode(answer, "000001", "SZ");
        // A piece tells where it starts, how many records and bytes it brings, and how far the
        // whole stream goes. For the second one that is from record 3, three records, out of six.
        answer.piece = {from, {to.records - from.records, to.bytes - from.bytes}, whole};
        return MakeBody(answer, ByteView(ticks.bytes).subspan(from.bytes, to.bytes - from.bytes));
    };
    const RequestId id = RequestTodayTicks(m_window, kNoRequest, Stock(0), false);
    // So that the two notices counted below are those of the two answers.
    m_window.notices.clear();
    // Made as the first push comes, which reads the engine.
    m_client->Decoder();
    {
        // The window thread takes both answers while a reader elsewhere holds the engine.
        LockedAWhile reader;
        m_client->Receive(TELEPACKET_L2_STOCK_DATA, id, piece({}, middle));
        m_client->Receive(TELEPACKET_L2_STOCK_DATA, id, piece(middle, whole));
        // Had either call needed the engine, it would have come back only after the reader's two
        // seconds, with the flag set.
        EXPECT_FALSE(reader.Released()) << "the window thread waited for the engine";
    }
    ASSERT_TRUE(WaitUntil([&] { return m_window.Got(FEED_NOTICE_DONE); }));
    ASSERT_EQ(m_window.notices.size(), 2u);
    EXPECT_EQ(m_window.notices[0].first, FEED_NOTICE_PARTIAL);
    EXPECT_EQ(m_window.notices[0].second.first, 0);
    // The notices name the record at which their piece starts: 0, then 3. The order shows that
    // neither was merged or overtaken.
    EXPECT_EQ(m_window.notices[1].second.first, 3);
    EXPECT_EQ(Engine().GetStreamCounters(StreamKind::Ticks, Stock(0).position).confirmed, whole);
    EXPECT_EQ(Engine().GetVQDynStream(StreamKind::Ticks, Stock(0).position).bytes, ticks.bytes);
}

TEST_F(ScriptedServer, SystemAlarmsReachTheirViewOnlyWhole)
{
    ASSERT_NE(GetVQView(kSystemAlarmViewId), nullptr);
    Connect();
    const auto alarms = [&](std::int32_t content, std::uint32_t count, std::size_t bytes) {
        m_client->Receive(TELEPACKET_SYSTEM_ALARMS, 0,
                          MakeBody(SystemAlarmsHead{.content = content, .count = count}, Bytes(bytes, 1)));
    };
    // More alarms than the body holds, or an item cut short, drop the block; bytes behind the items are left out.
    // The kinds come first: the view keeps only alarms of kinds it knows.
    alarms(SystemAlarmsHead::KindList, 1, SystemAlarmsHead::KindSize - 1);
    alarms(SystemAlarmsHead::KindList, 1, SystemAlarmsHead::KindSize);
    // Three alarms announced, room for two: the whole block is dropped. The next one holds its two
    // and 5 bytes more, so two alarms are expected in all.
    alarms(0, 3, 2 * SystemAlarmsHead::AlarmSize);
    alarms(0, 2, 2 * SystemAlarmsHead::AlarmSize + 5);
    int serial = 0;
    EXPECT_EQ(GetServerAlarms(GUID{}, serial, 0).size(), 2U);
    // The bodies are filled with ones, so the kind's four-byte number reads 0x01010101 and its
    // name is 16 such bytes.
    EXPECT_EQ(GetServerAlarmName(GUID{}, 0x01010101, 0), std::string(16, '\x01'));
}

TEST_F(ScriptedServer, AnAlarmViewTellsTheServerItsConditionsAndTheTypesOfSecuritiesThatItWatches)
{
    Connect();
    Pump();
    // Subscriptions go only to a link that pushes its quotes.
    m_client->Markets().RequestQuotes(false);
    alarms::AlarmContent content = alarms::DefaultAlarmContent();
    alarms::SysAlarmRanges& ranges = content.settings.System().ranges;
    // Emptied first, so that the types set here are the only ones and the mask below can be exact.
    ranges = {};
    ranges[1] = ranges[10] = 1;
    ranges[13] = 1;  // beyond the types that a server scans
    alarms::CVQViewSysAlarm view;
    ASSERT_TRUE(view.Create(&Host(), {0, 0, 300, 200}));
    view.TakeContent(content);

    const auto lists = m_client->Sent(TELEPACKET_NAMED_LIST);
    ASSERT_EQ(lists.size(), 1u);
    const auto head = ReadRecord<NamedListHead>(lists[0].body);
    // Bits 1 and 10 give 2 + 1024 = 1026; type 13 is left out.
    EXPECT_EQ(+head.securityTypes, (1u << 1) | (1u << 10));
    EXPECT_EQ(+head.count, content.settings.System().conditions.size());
    EXPECT_EQ(view.SubscribedMarkets(), MarketBit(Market::SZ));
}

TEST_F(ScriptedServer, WindowsShareAStreamUntilItsOwnerLeaves)
{
    Connect();
    Listener other;
    RequestId own = RequestTodayTicks(m_window, kNoRequest, Stock(0), false);
    // The id passed as the old one belongs to the other window, so this listener gets a new number
    // and the first request is left alone.
    const RequestId shared = RequestTodayTicks(other, own, Stock(1), false);
    // Kept apart, as own is handed to ReleaseRequest before the number is compared again.
    const RequestId firstId = own;
    EXPECT_EQ(shared, own + 1);
    RequestTodayTicks(m_window, own, Stock(0), false);
    RequestTodayTicks(other, shared, Stock(0), false);
    // Four calls, two messages: repeating a request sends nothing, and neither does asking for a
    // stream that another window already has on its way.
    EXPECT_EQ(m_client->Sent(TELEPACKET_L2_STOCK_DATA).size(), 2u);

    Level2StockAnswer answer;
    SetCode(answer, "000001", "SZ");
    m_client->Receive(TELEPACKET_L2_STOCK_DATA, own, BytesOf(answer));
    // The stream is stored on the connection's worker; its notices follow on the window thread.
    ASSERT_TRUE(WaitUntil([&] { return m_window.Got(FEED_NOTICE_DONE) && other.Got(FEED_NOTICE_DONE); }));
    // The answer came under the owner's id, but each window is told under its own.
    EXPECT_EQ(other.Last().request, shared);

    ReleaseRequest(own);
    Pump();
    EXPECT_TRUE(other.Got(DATA_NOTIFY_RELOAD));
    // The shared stream went with its owner, so this time the same request does go to the server,
    // as the third.
    RequestTodayTicks(other, shared, Stock(0), false);
    EXPECT_EQ(m_client->Sent(TELEPACKET_L2_STOCK_DATA).size(), 3u);
    EXPECT_EQ(+ReadRelease(m_client->Sent(TELEPACKET_RELEASE_REQUESTS).at(0).body)->requestId, firstId);
    // The number that was released is the next to be given out.
    EXPECT_EQ(m_client->Slots().NewRequestId(), firstId);
}

TEST_F(ScriptedServer, AFileIsWrittenOnlyWholeAndOnlyWhereItWasAskedFor)
{
    Connect();
    const Path log = DataPath("log\\feed.log");
    OpenLog(log);
    EXPECT_EQ(RequestFileWhole(m_window, kNoRequest, "..\\..\\outside.dat"), kNoRequest);
    EXPECT_THAT(Logged(log), testing::HasSubstr("“..\\..\\outside.dat”"));
    // The only connection here carries Shenzhen, so a file named for HK has nobody to go to.
    EXPECT_EQ(RequestFileWhole(m_window, kNoRequest, "HK:..\\basedata\\a.dat"), kNoRequest);
    const std::string path = "..\\basedata\\a.dat";
    const Path file = DataPath("basedata\\a.dat");
    const RequestId id = RequestFileWhole(m_window, kNoRequest, path);
    // The id is right but the path is not the one requested, so the block must not create a file.
    SendBlock(TELEPACKET_FILE_WHOLE, id, "..\\basedata\\b.dat", 0, kVersion.size);
    EXPECT_FALSE(FileExists(DataPath("basedata\\b.dat")));

    // The second half twice: 40000 bytes have come, as many as the file has, yet the first half is
    // missing. Completeness has to go by places covered, not by bytes counted.
    SendBlock(TELEPACKET_FILE_WHOLE, id, path, 20000, 20000);
    SendBlock(TELEPACKET_FILE_WHOLE, id, path, 20000, 20000);
    EXPECT_FALSE(FileExists(file));
    // Overlaps what is there from 20000 to 25000 and closes the gap, which makes the file whole.
    SendBlock(TELEPACKET_FILE_WHOLE, id, path, 0, 25000);
    ASSERT_TRUE(m_window.Got(FEED_NOTICE_DONE));
    EXPECT_EQ(m_window.Last().text, "basedata\\a.dat");
    EXPECT_EQ(*ReadFile(file), m_content);
    EXPECT_EQ(GetFileVersion(file), kVersion);
}

TEST_F(ScriptedServer, ARangeOfAFileIsWholeAtItsOwnEnd)
{
    Connect();
    const std::string path = "..\\news\\notes.txt";
    const Path file = DataPath("news\\notes.txt");
    // A range longer than one answer comes in blocks, each written where it belongs; the last one makes it whole.
    RequestId id = RequestMarketFile(m_window, kNoRequest, {path, 1000, 31000});
    SendBlock(TELEPACKET_MARKET_FILE, id, path, 1000, 20000);
    ASSERT_TRUE(m_window.Got(FEED_NOTICE_DONE));
    EXPECT_FALSE(m_window.Last().complete);
    SendBlock(TELEPACKET_MARKET_FILE, id, path, 21000, 10000);
    EXPECT_TRUE(m_window.Last().complete) << "the range ends before the file";
    EXPECT_EQ(*ReadFileRange(file, 1000, 30000), ToBytes(ByteView(m_content).subspan(1000, 30000)));
    // One to the file's end.
    m_window.notices.clear();
    // An end of -1 stands for the end of the file: 35000 and the 5000 bytes sent make 40000.
    id = RequestMarketFile(m_window, id, {path, 35000, -1});
    SendBlock(TELEPACKET_MARKET_FILE, id, path, 35000, kVersion.size - 35000);
    ASSERT_TRUE(m_window.Got(FEED_NOTICE_DONE));
    EXPECT_TRUE(m_window.Last().complete);
}

TEST_F(ScriptedServer, ABrokenDownloadResumesAtItsFirstMissingBlock)
{
    constexpr int kBlock = PartialFile::kBlockSize;
    const std::string path = "..\\basedata\\list.log";
    Connect();
    RequestId id = RequestFileAppend(m_window, kNoRequest, path);
    SendBlock(TELEPACKET_FILE_APPEND, id, path, 0, kBlock);
    // Leaves out just the second block, so the download stays in its partial file, under a name of
    // its own beside the target.
    SendBlock(TELEPACKET_FILE_APPEND, id, path, 2 * kBlock, kVersion.size - 2 * kBlock);
    EXPECT_TRUE(FileExists(DataPath("basedata\\list.~!!")));

    // A new client takes the place of the old one; what is known of the download from here on
    // comes from the partial file.
    Connect();
    id = RequestFileAppend(m_window, id, path);
    const auto request = ReadFileRequest(m_client->Sent(TELEPACKET_FILE_APPEND).back().body);
    // Asks from the gap, not from the end of what was received, and names the version held so that
    // the blocks belong together.
    EXPECT_EQ(request->offset, kBlock);
    EXPECT_EQ(request->held, kVersion);
    // A single block is enough: the rest behind it was kept from before the break. The partial
    // file then gives way to the real one.
    SendBlock(TELEPACKET_FILE_APPEND, id, path, kBlock, kBlock);
    EXPECT_TRUE(m_window.Got(FEED_NOTICE_DONE));
    EXPECT_EQ(*ReadFile(DataPath("basedata\\list.log")), m_content);
    EXPECT_FALSE(FileExists(DataPath("basedata\\list.~!!")));
}

TEST_F(ScriptedServer, AGrowingFileIsContinuedButNeverGivenAHole)
{
    Connect();
    const std::string path = "..\\news\\a.txt";
    const RequestId id = RequestFile(m_window, kNoRequest, path);
    SendBlock(TELEPACKET_FILE_IF_SAME, id, path, 0, 100);
    SendBlock(TELEPACKET_FILE_IF_SAME, id, path, 100, 100);
    // Starts at 300 when the file ends at 200. The block is turned down with a notice, and the 200
    // bytes already written stay.
    SendBlock(TELEPACKET_FILE_IF_SAME, id, path, 300, 100);
    EXPECT_TRUE(m_window.Got(FEED_NOTICE_NOT_FOUND));
    EXPECT_EQ(*ReadFile(DataPath("news\\a.txt")), ToBytes(ByteView(m_content).first(200)));
}

TEST_F(ScriptedServer, ARequestMayNameTheServersFileAndTheLocalOneApart)
{
    Connect();
    const std::string server = "..\\news\\level2\\a.txt", local = "..\\news\\a.txt";
    // Both names in one text, each led by a semicolon: first the server's, then the local one.
    const RequestId id = RequestServerFile(m_window, kNoRequest, ";" + server + ";" + local, 0);
    const auto request = ReadFileRequest(m_client->Sent(TELEPACKET_SERVER_FILE).back().body);
    // Has to hold before the request is read through on the next line.
    ASSERT_TRUE(request);
    EXPECT_EQ(request->path, server) << "the server is asked for its own file";
    SendBlock(TELEPACKET_SERVER_FILE, id, server, 0, m_content.size());
    EXPECT_TRUE(m_window.Got(FEED_NOTICE_DONE));
    EXPECT_EQ(*ReadFile(DataPath("news\\a.txt")), m_content) << "and it is kept as the local one";
    EXPECT_FALSE(FileExists(DataPath("news\\level2\\a.txt")));
}

TEST_F(ScriptedServer, AMissingListOfOnePastDayTellsThatTheDayDidNotTrade)
{
    Connect();
    const auto answerMissing = [&](RequestId id, MessageType type, std::string path) {
        // An answer with an empty version and no data is how the server says that it has no such
        // file.
        m_client->Receive(type, id, WriteFileBlock({{}, 0, std::move(path), {}}));
        Pump();
    };
    // The Monday of the Dragon Boat Festival of 2024, the market's day being the Wednesday after.
    const std::string holiday = "..\\data\\viewdata\\sz\\sz2024\\sz240610.ddv";
    answerMissing(RequestServerFile(m_window, kNoRequest, holiday, Market::SZ), TELEPACKET_SERVER_FILE, holiday);
    EXPECT_TRUE(m_window.Got(FEED_NOTICE_NOT_FOUND));
    // Not a day's list, or not missing: a whole file that comes without data is current.
    for (const std::string path : {"..\\data\\viewdata\\sz\\sz2024\\sz240607-240603.ddv",
                                   "..\\data\\teledata\\sz\\sz2024\\sz240607.tlm", "..\\basedata\\sz240607.ddv"})
        answerMissing(RequestServerFile(m_window, kNoRequest, path, Market::SZ), TELEPACKET_SERVER_FILE, path);
    const std::string current = "..\\data\\viewdata\\sz\\sz2024\\sz240611.ddv";
    answerMissing(RequestFileWhole(m_window, kNoRequest, current), TELEPACKET_FILE_WHOLE, current);
    // Just the first answer counts; its six digits 240610 become 20240610.
    EXPECT_THAT(Engine().GetClosedDates(Market::SZ), testing::ElementsAre(20240610));
}

TEST_F(ScriptedServer, ServerPathsFindTheirLocalFolders)
{
    // At level 2 the market's day file is expected under L2, as the first case shows.
    Engine().SetDataLevel(Market::SH, 2);
    // The year of the folder is read from the file's name, with two digits or four: 230115 gives
    // 2023, 20240102 gives 2024. A path that climbs out of the data folder, or one from the root,
    // has no local place.
    const std::pair<std::string_view, std::optional<Path>> cases[] = {
        {"..\\data\\SH\\day\\SH600000.day", DataPath("L2\\SH\\day\\SH600000.day")},
        {"..\\data\\teledata\\SZ230115.tld",
         Engine().GetMDFPath_SaveData("SZ", 2023, kTeleDataFolder) / "SZ230115.tld"},
        {"..\\data2\\save\\SHF20240102.sav", Engine().GetMDFPath_SaveData("SHF", 2024, -1) / "SHF20240102.sav"},
        {"..\\VQConfig\\x.ini", Engine().GetMDFPath_Config() / "x.ini"},
        {"..\\basedata\\..\\..\\x", std::nullopt},
        {"/etc/passwd", std::nullopt},
    };
    for (const auto& [remote, local] : cases)
        EXPECT_EQ(MapRemoteDataPath(remote), local) << remote;
}

TEST_F(ScriptedServer, ANoticeShowsItsButtonsAndMayEndTheLink)
{
    Connect();
    // The head announces 99 buttons and 5000 bytes of text, though there are two buttons and a
    // short text. The box must show just the text that came.
    const ServerNotice notice{.buttonCount = 99,
                              .buttons = {"好", "退出"},
                              .links = {"", "file:///etc/passwd"},
                              .actions = {{}, ServerNotice::CloseAndOpenLink},
                              .caption = "公告",
                              .textLength = 5000};
    // Chosen before the notice comes, since no user is there to answer. It is the second button,
    // whose action closes the link.
    AnswerBox(IDCUSTOM + 1);
    m_client->Receive(TELEPACKET_SERVER_NOTICE, 0, MakeBody(notice, BytesOfAll(std::string_view("今晚维护"))));
    ASSERT_TRUE(WaitUntil([&] { return m_ended == "0/0"; }));
    EXPECT_EQ(Boxes().back().text, "今晚维护");
}

/// A relay that receives the stream of Shenzhen from a server played by the test, logged in as far as the stream.
class RelayStream : public ScriptedServer {
protected:
    /// What a quote of the stock becomes as the stream has it: its last price in every field of price.
    Bytes Record(int stock, std::int32_t price)
    {
        const StockPosition position = Stock(stock).position;
        // Changes the engine under test itself, as the record is compressed from there. Make the
        // records before StartRelay, which clears these quotes; otherwise Last would find the
        // price without anything having been decoded.
        KrvDynamicData_Packet quote = *Engine().GetDynRecord(position);
        quote.time = 36000;
        quote.last = quote.open = quote.high = quote.low = price;
        quote.volume = 500;
        Engine().OnProcessorKrvDynamicData(position, quote);
        return Engine().CompressLevel2ServerData(position);
    }
    static std::int32_t Last(int stock) { return Engine().GetDynRecord(Stock(stock).position)->last; }

    void StartRelay(bool saves)
    {
        Engine().ClearVQDynData(Market::SZ);
        m_relay =
            std::make_shared<Tapped<RelayClient>>(this, ReceiveSettings{.user = "r", .markets = MarketBit(Market::SZ)});
        m_relay->Receive(TELEPACKET_LOGIN, 0,
                         BytesOf(VQTELEPACKET_HQRESOURCE_LOGIN{.markets = saves ? 0x8003u : 0x3u,
                                                               .result = ReceiveLoginResult::Accepted,
                                                               .connectionCounters = {3, 0, 10}}));
        EXPECT_EQ(m_relay->GetSummary(), saves ? "[3/9] SZ1;" : "[3] SZ1;");
        // Each step waits for the relay's own request: the login makes it ask for the code table,
        // and only the table makes it ask for the stream.
        ASSERT_TRUE(WaitUntil([&] { return Sent(TELEPACKET_CODE_TABLE) == 1; }));
        SendTable();
        ASSERT_TRUE(WaitUntil([&] { return Sent(TELEPACKET_DYN_DATA) == 1; }));
    }
    void SendTable()
    {
        // 66 bytes stand before the packed table, the first of them 64 and the others zero. The
        // head is declared as 64 long, so the last two count towards the table's length.
        const Bytes table = MakeBody(std::array<std::uint8_t, 66>{64}, PackedTable());
        const int length = static_cast<int>(table.size());
        m_relay->Receive(
            TELEPACKET_CODE_TABLE, 0,
            MakeBody(SaveState{.saveHeadLength = 64, .tableLength = length - 64, .pieceLength = length}, table));
    }
    void SendStream(int at, ByteView bytes)
    {
        m_relay->Receive(TELEPACKET_DYN_DATA, 0,
                         MakeBody(DynDataAnswer{.countOrPosition = at, .length = std::uint32_t(bytes.size())}, bytes));
    }
    std::size_t Sent(MessageType type) const { return m_relay->Sent(type).size(); }

    std::shared_ptr<Tapped<RelayClient>> m_relay;
};

TEST_F(RelayStream, TakesItsStreamAndAsksAgainWhenItIsDamaged)
{
    Connect();
    // The connection was needed only to give the engine its code table, without which Stock finds
    // nothing.
    m_client.reset();
    const Bytes record = Record(0, 123400);
    for (const bool saves : {false, true}) {
        StartRelay(saves);
        // Cut after 9 bytes, so the record can be decoded only if the relay joins what comes in
        // two messages.
        SendStream(0, ByteView(record).first(9));
        SendStream(9, ByteView(record).subspan(9));
        EXPECT_TRUE(WaitUntil([&] { return Last(0) == 123400; })) << saves;
        if (saves)
            continue;
        // Four pieces of zeros stand for the damage; the relay answers by asking for the table
        // anew, its second request.
        for (int n = 0; n < 4; ++n)
            SendStream(0, Bytes(64));
        EXPECT_TRUE(WaitUntil([&] { return Sent(TELEPACKET_CODE_TABLE) == 2; }));
    }
}

TEST_F(RelayStream, RecordsAfterAStreamIsAskedForAgainWaitForItsTable)
{
    Connect();
    m_client.reset();
    // Three records with prices of their own, so the last price of a share tells which of them
    // were decoded.
    const Bytes first = Record(0, 111100), dropped = Record(1, 222200), after = Record(0, 333300);
    StartRelay(false);
    // All of it comes before the window thread has sent the new request or applied the new table.
    SendStream(0, first);
    for (int n = 0; n < 4; ++n)
        SendStream(0, Bytes(64));
    SendStream(0, dropped);
    SendTable();
    SendStream(0, after);
    ASSERT_TRUE(WaitUntil([&] { return Sent(TELEPACKET_DYN_DATA) == 2; }));
    EXPECT_TRUE(WaitUntil([&] { return Last(0) == 333300; })) << "what came after the table is decoded after it";
    // The run of damaged pieces leads to one new request, not to one for each piece.
    EXPECT_EQ(Sent(TELEPACKET_CODE_TABLE), 2u);
    EXPECT_NE(Last(1), 222200) << "what came between the damage and the table is not";
}

TEST_F(RelayStream, NothingThatCameBeforeTheLinkWasClosedIsDecodedAfterIt)
{
    Connect();
    m_client.reset();
    const Bytes first = Record(0, 111100), second = Record(1, 222200);
    StartRelay(false);
    {
        // The worker waits for the engine with the first while the link is closed.
        LockedElsewhere reader;
        SendStream(0, first);
        SendStream(0, second);
        // Lets the worker take up the first record and stop at the lock; the second is then still
        // waiting when the link closes.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_relay->Close();
    }
    EXPECT_TRUE(WaitUntil([&] { return Last(0) == 111100; })) << "what it had begun is done";
    // Checked after the relay is gone, so the second record can't still be on its way.
    m_relay.reset();
    EXPECT_NE(Last(1), 222200);
}

TEST_F(ScriptedServer, ARelayRegistersOnlyWithTheRightAccount)
{
    std::string nearlyRight = GetMD5("p");
    // Changes the last digit alone, so a comparison that stops short of the end would accept it.
    nearlyRight.back() = nearlyRight.back() == '0' ? '1' : '0';
    // Both sides are given the same account below. The last case therefore matches in name and
    // digest and is refused because the account is empty.
    for (const auto& [account, digest, accepted] : {std::tuple{"r", GetMD5("p"), true},
                                                    {"r", GetMD5("wrong"), false},
                                                    {"r", nearlyRight, false},
                                                    {"r", std::string(), false},
                                                    {"", GetMD5("p"), false}}) {
        const auto relay =
            std::make_shared<Tapped<RelayClient>>(this, ReceiveSettings{.user = account, .password = "p"});
        relay->Receive(TELEPACKET_RELAY_LOGIN, 0,
                       BytesOf(RelayRegistration{.user = account, .passwordDigest = digest}));
        // The answer's first byte is the character '0' for accepted and '1' for refused.
        EXPECT_EQ(relay->Sent(TELEPACKET_RELAY_LOGIN).at(0).body[0], accepted ? '0' : '1');
        EXPECT_EQ(Feed().IsConnected(), accepted);
    }
}

TEST(ResendRule, WaitsForFourSecondsAndMoreData)
{
    ResendRule rule;
    // The first call while stuck starts the clock and the count that the later ones are measured
    // against.
    EXPECT_FALSE(rule.OnStuck(0, 0));
    // Enough data, but only three of the four seconds. After four seconds 32000 bytes are still
    // too few, and one more is enough.
    EXPECT_FALSE(rule.OnStuck(3000, 50000));
    EXPECT_FALSE(rule.OnStuck(4000, 32000));
    EXPECT_TRUE(rule.OnStuck(4000, 32001));
    rule.OnProgress();
    // Progress wipes the start, so this call begins a new wait however large its numbers are.
    EXPECT_FALSE(rule.OnStuck(9000, 99000));
}

}  // namespace
}  // namespace tt::quotes
