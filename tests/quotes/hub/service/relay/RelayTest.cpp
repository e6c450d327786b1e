// The relay, fed by the practice server, serves a second feed client over a TCP link.

#include "../../feed/FeedTesting.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/IniFile.h"
#include "base/WriteBehind.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/login/PracticeSettings.h"
#include "frameworkapi/quoteengine/Codecs.h"
#include "practice/login/RelayUsers.h"
#include "quotes/feedwire/api/BarSeries.h"
#include "quotes/feedwire/api/FileMessages.h"
#include "quotes/feedwire/api/HongKongMessages.h"
#include "quotes/feedwire/api/Level2Decoder.h"
#include "quotes/feedwire/api/ListMessages.h"
#include "quotes/feedwire/api/NewsIndexFile.h"
#include "quotes/feedwire/api/ServerAlarms.h"
#include "quotes/feedwire/api/Snapshot.h"
#include "quotes/feedwire/api/SystemAlarms.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/DataCommands.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/RelayRegistry.h"
#include "quotes/hub/api/Requests.h"
#include "quotes/hub/api/UserCheck.h"
#include "quotes/hub/feed/Broadcasts.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/feed/client/DataPaths.h"
#include "quotes/hub/feed/client/PartialFile.h"
#include "quotes/hub/service/bridge/Bridge.h"
#include "quotes/hub/service/bridge/DataPipe.h"
#include "quotes/hub/service/relay/DialogHQService.h"
#include "quotes/hub/service/relay/DialogSetHqReceive.h"
#include "quotes/hub/service/relay/ReceiveList.h"
#include "quotes/hub/service/relay/RelayService.h"
#include "quotes/hub/service/relay/TsdbConnections.h"
#include "quotes/hub/service/relay/UploadList.h"
#include "quotes/hub/service/relay/UserList.h"
#include "quotes/hub/service/relay/ViewHqReceive.h"
#include "quotes/hub/service/relay/ViewHqUpload.h"
#include "quotes/hub/service/relay/ViewHqUsers.h"
#include "quotes/hub/service/relay/ViewTsdb.h"
#include "support/net/ConnectionFlood.h"
#include "support/net/IdleLinks.h"
#include "support/net/RawPeer.h"
#include "support/net/TerminalLogin.h"
#include "support/saves/SlowSyncs.h"

#include "frameworkapi/net/Digests.h"

#include <mutex>
#include <optional>
#include <set>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tt::quotes {
namespace {

using namespace feed;

using test::FreePort;

/// The second terminal: a link to the relay that keeps every message, and the feed's decoder over an engine of its
/// own.
class SecondTerminal : public CVZNetWorkClient {
public:
    // Init here and UnInit in the destructor bracket the link's life, so a SecondTerminal declared
    // in a test can be connected at once and needs no cleanup by the test.
    SecondTerminal() { Init(); }
    ~SecondTerminal() override
    {
        // Callbacks end while this object is still whole. OnReceive and OnClose run on a network
        // thread and use the mutex, the splitter and the bodies, which are destroyed right after
        // this body. Leaving it to the base class's destructor would be too late, since the
        // members and the overrides are gone by then.
        EndCallbacks();
        UnInit();
    }

    // Sends without waiting: the answer is gathered by OnReceive and fetched later with Count or
    // Take under its message type. The id is narrowed to 16 bits, so it must fit them. The tests
    // give requests that run side by side ids of their own, such as 101, 102 and 103, and let
    // one-off questions share the default.
    void Ask(MessageType type, ByteView body = {}, int id = 100, std::uint32_t argument = 0)
    {
        const Bytes packet =
            MakePacket({.requestId = static_cast<std::int16_t>(id), .type = type, .argument = argument}, body);
        Send(packet.data(), static_cast<int>(packet.size()));
    }

    /// The bodies of that type received so far, and forgets them.
    std::vector<Bytes> Take(MessageType type)
    {
        // The exchange leaves an empty list behind, so a wait on Count after a Take sees only what
        // has come since. A type that never came yields an empty vector, not a failure. That is
        // why callers first wait for Count to be above zero and then use at(0), which throws if
        // they did not.
        const std::scoped_lock lock(m_mutex);
        return std::exchange(m_bodies[type], {});
    }
    // Counts without taking, so repeated calls see a growing number until the next Take. The tests
    // for a day that comes late rely on this when they wait for a first and then a second answer
    // of the same type.
    std::size_t Count(MessageType type)
    {
        const std::scoped_lock lock(m_mutex);
        return m_bodies[type].size();
    }
    // Reads an atomic and needs no lock, so it can be polled while OnReceive holds the mutex.
    bool Closed() const { return m_closed; }

    /// Applies the pushes and streams received so far to the engine.
    void Apply()
    {
        // Held while everything is decoded, so bodies that arrive meanwhile wait in OnReceive and
        // belong to the next call. Within one type the bodies are applied in the order of their
        // arrival, which incremental pushes and streams need. Between types the order is fixed:
        // the quotes, then the ticks and steps, then the minutes. The engine changes only when the
        // test calls this or a decoder itself, hence comparisons need no lock on this side.
        const std::scoped_lock lock(m_mutex);
        for (const Bytes& body : std::exchange(m_bodies[TELEPACKET_MARKET_STATISTICS], {}))
            decoder.DecodePush(body);
        for (const Bytes& body : std::exchange(m_bodies[TELEPACKET_L2_STOCK_DATA], {}))
            decoder.DecodeStockAnswer(body);
        for (const Bytes& body : std::exchange(m_bodies[TELEPACKET_LEVEL2_DYN_DATA], {}))
            decoder.DecodeMinutesAnswer(body);
    }

    // An engine apart from the one that Engine() returns, which is the relay's, and with a path of
    // its own. The tests compare the two. It is declared before the decoder because the decoder is
    // built on a reference to it, and members are constructed in the order of their declaration.
    CVQTradeData engine{DataPath("second")};
    CVQLevel2Decoder decoder{engine, ~0u, CVQNetFrameProcessor_HQServer::kDecoderVersion};

protected:
    void OnReceive(const void* data, int length) override
    {
        // The data comes as the link delivers it: a piece may end in the middle of a packet or
        // hold several. The splitter keeps the rest for the next call, and the loop takes out each
        // packet that is complete. Bodies are copied, as they are kept long after the splitter has
        // moved on.
        const std::scoped_lock lock(m_mutex);
        m_splitter.Append({static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(length)});
        while (const auto packet = m_splitter.Next())
            m_bodies[packet->head.type].push_back(ToBytes(packet->body));
    }
    void OnClose() override { m_closed = true; }

private:
    // Guards the splitter and the bodies, which a network thread fills while the test's thread
    // takes from them.
    std::mutex m_mutex;
    PacketSplitter m_splitter;
    std::map<MessageType, std::vector<Bytes>> m_bodies;
    std::atomic<bool> m_closed = false;
};

/// What a relay below this one asks for at its login, of its build, as the settings' user.
struct RelayLogin {
    // A mask with one bit for each market. A test gives 0 to see a login refused that names no
    // market.
    std::uint32_t markets = MarketBit(Market::SZ) | MarketBit(Market::SH);
    // The third number of the version that the login states. The relay with Shenzhen at Level 2
    // lets 93 in and refuses 92 as too old.
    int build = 93;
    std::optional<std::string> password;  ///< the settings' own unless another is given
};

// The program under test runs as the relay inside this process: SetUp starts the practice server,
// waits for its data, and opens the relay's own port. SecondTerminal objects then connect to that
// port over the loopback address. Engine() is what the relay holds, a terminal's `engine` is what
// was received from it, and most tests come down to comparing the two.
class Relay : public FeedTest {
protected:
    /// A relay of Shenzhen and Shanghai at that level, and of the other markets named as "HK2;".
    explicit Relay(int level = 2, std::string others = {}) : m_level(level), m_others(std::move(others)) {}

    void SetUp() override
    {
        // The relay mode is a setting in the file and has to be there before Start brings the
        // program up. The check of the setup's mode further down fails if the program started as
        // something else.
        const Path settings = DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI));
        ASSERT_TRUE(IniFile::Update(settings, "Practice", "Relay", "1"));
        // With level 2 and "HK2;" the markets become "SZ2;SH2;HK2;". The practice market begins on
        // 20240612 at ten o'clock, the date that the test of day bars cuts off at, and runs at
        // speed 10, so tests that wait for quotes to move do not wait long.
        Start({.markets = Format("SZ%d;SH%d;%s", m_level, m_level, m_others),
               .marketOptions = Format("--stocks 200 --start 20240612100000 --level %d --speed 10", m_level)});
        // Waits until the relay has been fed before its port opens. Otherwise a terminal could log
        // in before there is a day or a code table, a case that one test produces on purpose by
        // taking the day away.
        ASSERT_TRUE(WaitForSteady()) << Site().StatusText();
        ASSERT_EQ(DataService().Setup().mode, DataMode::Relay);

        RelayService& relay = *DataService().FindPart<RelayService>();
        // The settings are read, changed in one place and set back whole, so the rest stays as it
        // was. The port is one found free for this run, and it is kept in m_port because terminals
        // connect to it and tests pick the relay's own links out of the list by it.
        ServiceSettingsFile file = relay.Settings();
        file.settings.ports[0] = m_port = FreePort();
        relay.SetSettings(file);
        ASSERT_TRUE(relay.OnStartHQService());
    }

    void TearDown() override
    {
        // Without a terminal SetUp did not get as far as a running program, and there is no
        // service to look up and stop.
        if (m_terminal)
            DataService().FindPart<RelayService>()->Stop();
    }

    // An ASSERT in a helper returns from the helper alone. Callers that must not go on without a
    // link wrap the call in ASSERT_NO_FATAL_FAILURE. A successful call to Connect is not yet a
    // link that is up, hence the wait.
    void Connect(SecondTerminal& terminal)
    {
        ASSERT_TRUE(terminal.Connect("127.0.0.1", static_cast<unsigned>(m_port)));
        ASSERT_TRUE(WaitUntil([&] { return terminal.IsConnected(); }));
    }

    /// Logs in as that user, with the password of the settings unless another is given; the login's answer.
    LoginAnswer LogIn(SecondTerminal& terminal, std::string_view user, std::optional<std::string> password = {})
    {
        // A link that is already up is used again. That lets a test send something before the
        // login, or log in twice on one link.
        if (!terminal.IsConnected())
            Connect(terminal);
        const Bytes login = test::TerminalLoginPacket(user, password.value_or(PracticeSettings::Read().password));
        terminal.Send(login.data(), static_cast<int>(login.size()));
        // When no answer comes in time, a default answer is returned, and the caller's comparison
        // of the result has to catch it.
        if (!WaitUntil([&] { return terminal.Count(TELEPACKET_LOGIN_RESULT) > 0; }))
            return {};
        // Taken, not merely read, so that a second login on the same link waits for its own answer
        // and does not find the first one's.
        return ReadLoginAnswer(terminal.Take(TELEPACKET_LOGIN_RESULT).at(0));
    }

    /// Logs in as a relay below this one; the login's answer, none where it did not come.
    std::optional<VQTELEPACKET_HQRESOURCE_LOGIN> LogInAsRelay(SecondTerminal& relay, const RelayLogin& asked = {})
    {
        // Unlike LogIn this opens the link each time, so it is called once for a terminal. Callers
        // that use value() on the result fail by exception when no answer came.
        Connect(relay);
        const PracticeSettings settings = PracticeSettings::Read();
        // The login carries the digest of the password, and the build goes into the third place of
        // the version. The answer comes back as the same record under the same message type, with
        // the result, text and granted markets filled in.
        const VQTELEPACKET_HQRESOURCE_LOGIN login{.user = settings.userName,
                                                  .passwordDigest = GetMD5(asked.password.value_or(settings.password)),
                                                  .markets = asked.markets,
                                                  .version = {6, 0, asked.build, 0}};
        relay.Ask(TELEPACKET_LOGIN, BytesOf(login));
        if (!WaitUntil([&] { return relay.Count(TELEPACKET_LOGIN) > 0; }))
            return std::nullopt;
        return ReadRecord<VQTELEPACKET_HQRESOURCE_LOGIN>(relay.Take(TELEPACKET_LOGIN).at(0));
    }

    /// Asks for the markets and their code tables, as a terminal does after its login.
    void LoadMarkets(SecondTerminal& terminal)
    {
        // The resync tells the relay which minute periods this terminal wants. Default options are
        // sent here, so terminals that load this way hold the same things. The test of shared
        // encodings sends other periods later to split one of them off.
        terminal.Ask(TELEPACKET_LEVEL2_RESYNC, BytesOf(MinuteOptions{}));
        terminal.Ask(TELEPACKET_SYSTEM_SETTINGS);
        ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_SYSTEM_SETTINGS) > 0; }));
        const SystemSettings settings = ReadSystemSettings(terminal.Take(TELEPACKET_SYSTEM_SETTINGS).at(0)).value();
        for (const SystemSettings::Market& market : settings.markets) {
            // The settings also list an entry for the classes, which is no market and has no code
            // table to ask for. Waiting for its table would never end well.
            if (market.number == SystemSettings::ClassMarket)
                continue;
            // The level named by the relay is set before the table is applied, so the engine takes
            // the table as that of a market of this level.
            terminal.engine.SetDataLevel(market.number, market.level);
            const auto asked = Level2TableRequest{.marketNumber = static_cast<std::uint32_t>(market.number)};
            terminal.Ask(TELEPACKET_CODE_TABLE_L2, BytesOf(asked), market.number);
            ByteWriter table;
            // The table comes compressed, in chunks whose heads each name the size of the whole.
            // `table` lives outside the lambda, so chunks add up over several polls. With a total
            // of 70000, chunks of 32000, 32000 and 6000 end the wait at the third. Nothing can be
            // decompressed before that.
            ASSERT_TRUE(WaitUntil([&] {
                for (const Bytes& body : terminal.Take(TELEPACKET_CODE_TABLE_L2)) {
                    const auto chunk = ReadHeaded<Level2TableChunk>(body).value();
                    table.WriteBytes(chunk.data);
                    if (table.Size() == chunk.head.total)
                        return true;
                }
                return false;
            }));
            terminal.engine.ApplyCodeTable(market.number, DecompressLevel2CodeTable(table.View()).value());
            // The head has just been filled from the received table. The version worked out from
            // its date, count and stamp must be the one that the settings announced, which shows
            // that the terminal ended up with the table that the relay meant.
            const VQHQDynamic_Head& head = *terminal.engine.GetDynDataHead(market.number);
            EXPECT_EQ(TableVersion(head.date, head.count, head.tableStamp), market.version);
        }
    }

    /// A file as the relay sends it, and the longest of its answers.
    struct Fetched {
        // Taken from the blocks that answer. A size of 0 is how a missing or refused file is
        // recognised in the tests.
        FileVersion version;
        Bytes content;
        // Counts the packet's head as well as the body, as it is the packet on the wire that has a
        // limit.
        std::size_t longest = 0;
    };

    // One request brings the whole file: the blocks follow each other without being asked for
    // again, and are put together in the order of their arrival.
    Fetched Fetch(SecondTerminal& terminal, MessageType type, std::string_view path)
    {
        const FileRequest request{.blockSize = 32736, .path = std::string(path)};
        terminal.Ask(type, WriteFileRequest(request), 106);
        Fetched fetched;
        EXPECT_TRUE(WaitUntil([&] {
            for (const Bytes& body : terminal.Take(type)) {
                const FileBlock block = ReadFileBlock(body).value();
                fetched.version = block.file;
                fetched.longest = std::max(fetched.longest, sizeof(VQTELEPACKET_HEAD) + body.size());
                fetched.content.insert(fetched.content.end(), block.data.begin(), block.data.end());
            }
            // The second condition matters for a file that is not there. Its size is 0 and so is
            // the content before any answer, so the sizes would agree at once. A longest answer
            // above zero proves that something came.
            return std::ssize(fetched.content) == fetched.version.size && fetched.longest > 0;
        }));
        return fetched;
    }

    /// Waits while the list is checked about as often as its timer checks it.
    bool SuperviseUntil(UploadList& list, const std::function<bool()>& done)
    {
        // The pause spaces the checks. WaitUntil alone would run Supervise at each turn, far more
        // often than the timer does, and whatever the list counts in checks would pass too fast.
        return WaitUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            list.Supervise();
            return done();
        });
    }

    const int m_level;
    const std::string m_others;
    // Zero until SetUp has chosen a port.
    int m_port = 0;
};

TEST_F(Relay, ASecondTerminalSeesQuotesCodesPagesBarsAndStreamsAsFromTheServer)
{
    // The relay's receive connections are open with its document; its other lists are only offered.
    const CVQView* receive = FindVQView(CVQWndHqReceiveList::kViewId);
    // The asserted pointer is needed for the check of visibility. The list of users below is
    // looked for without being opened, and so must not be found.
    ASSERT_TRUE(receive);
    EXPECT_TRUE(receive->IsWindowVisible());
    EXPECT_FALSE(FindVQView(CVQWndHqUserList::kViewId));

    SecondTerminal terminal;
    // Nothing is answered before the login.
    ASSERT_NO_FATAL_FAILURE(Connect(terminal));
    // Sent ahead of the login on the same link. Whether it was answered is looked at only once the
    // login's answer is here, since the login was sent after it.
    terminal.Ask(TELEPACKET_SYSTEM_SETTINGS);
    const LoginAnswer login = LogIn(terminal, PracticeSettings::Read().userName);
    ASSERT_EQ(login.result, LoginAnswer::Result::Accepted);
    EXPECT_EQ(login.positions, PositionForm::Compact);
    EXPECT_EQ(terminal.Count(TELEPACKET_SYSTEM_SETTINGS), 0u);

    ASSERT_NO_FATAL_FAILURE(LoadMarkets(terminal));
    // Compared by code and in order: positions are made of a market and an index, so a table with
    // the same codes in another order would make every position point to another security.
    const auto codes = Engine().GetDynStockCode(Market::SZ);
    const auto theirs = terminal.engine.GetDynStockCode(Market::SZ);
    ASSERT_EQ(theirs.size(), codes.size());
    EXPECT_TRUE(std::ranges::equal(theirs, codes, {}, &VQStockCode_Packet::code, &VQStockCode_Packet::code));

    // Every quote follows the relay's own.
    terminal.Ask(TELEPACKET_MARKET_STATISTICS, Bytes{0}, 0, MarketBit(Market::SZ) | MarketBit(Market::SH));
    // Sets m_stock, the security that the rest of the test asks about.
    ASSERT_NO_FATAL_FAILURE(PickStock(Market::SZ));
    // Applies what has come and then copies both records, the relay's under its lock because the
    // feed goes on changing it. The two sides move all the time and agree only at moments, so the
    // wait asks for one such moment and allows thirty seconds for it.
    const auto same = [&](StockPosition position) {
        terminal.Apply();
        const auto lock = Engine().Lock();
        const auto ours = *Engine().GetDynRecord(position), second = *terminal.engine.GetDynRecord(position);
        return second.volume == ours.volume && second.last == ours.last && second.book.bid == ours.book.bid;
    };
    EXPECT_TRUE(WaitUntil([&] { return same(m_stock.position); }, 30000));

    // The streams of one security, whole, and then as they grow.
    const auto about = [&]<class Request>(Request request) {
        // Fills the code and market into a request of whatever type is given, as the requests for
        // streams, minutes and bars name their security in the same way.
        SetCode(request, m_stock.code.view(), "SZ");
        return ToBytes(BytesOf(request));
    };
    terminal.Ask(TELEPACKET_L2_STOCK_DATA, about(Level2StockRequest{.kind = StreamKind::Ticks}), 101);
    terminal.Ask(TELEPACKET_L2_STOCK_DATA, about(Level2StockRequest{.kind = StreamKind::Steps}), 102);
    terminal.Ask(TELEPACKET_LEVEL2_DYN_DATA, about(MinutesRequest{}), 103);
    // The relay's streams grow while they are sent on, so the second terminal's must come to hold, byte for byte,
    // what the relay's held a moment before.
    for (const StreamKind kind : {StreamKind::Ticks, StreamKind::Steps, StreamKind::Minutes}) {
        // Kept over the polls. Until the relay's stream has more than ten records, it is fetched
        // anew at each turn and nothing is compared. From then on it stands still as the sample.
        PackedStream earlier;
        EXPECT_TRUE(WaitUntil(
            [&] {
                terminal.Apply();
                const auto lock = Engine().Lock();
                if (earlier.records <= 10) {
                    earlier = Engine().GetVQDynStream(kind, m_stock.position);
                    return false;
                }
                // Compares a beginning, not the whole. If the sample had 11 records and the relay
                // has sent 15 by now, the terminal's bytes must be at least as long as the sample
                // and start with it.
                const Bytes theirs = terminal.engine.GetVQDynStream(kind, m_stock.position).bytes;
                return theirs.size() >= earlier.bytes.size() &&
                       std::equal(earlier.bytes.begin(), earlier.bytes.end(), theirs.begin());
            },
            30000))
            << static_cast<int>(kind);
    }

    // The kinds of the relay's own system alarms.
    terminal.Ask(TELEPACKET_SYSTEM_ALARMS, {}, SystemAlarmsRequestId);
    // The answer has a head that says what it contains, here the list of kinds, and the count has
    // to be that of the built-in kinds.
    ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_SYSTEM_ALARMS) > 0; }));
    const auto kinds = ReadHeaded<SystemAlarmsHead>(terminal.Take(TELEPACKET_SYSTEM_ALARMS).at(0)).value();
    EXPECT_EQ(+kinds.head.content, SystemAlarmsHead::KindList);
    EXPECT_EQ(+kinds.head.count, DefaultServerAlarmKinds().size());

    // A sorted page of the market.
    winInformation list;
    // The first class of the first built-in group. Its id, its position and its markets together
    // form the key that the page is asked for.
    const auto shares = Engine().GetStockSystemClassTable(1).front();
    list.classType = {shares.id, SystemClassPosition(shares.number), shares.markets};
    list.visibleLines = 10;
    terminal.Ask(TELEPACKET_PRICE_TABLE, WritePriceTableRequest(MakePriceTableRequest(list), {}), 104);
    ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_PRICE_TABLE) > 0; }));
    // The terminal logged in with compact positions, and the page has to be read in that form. Ten
    // visible lines were asked for, and twenty positions come, while the head tells the number of
    // rows in the whole list.
    const PricePage page = ReadPricePage(terminal.Take(TELEPACKET_PRICE_TABLE).at(0), PositionForm::Compact).value();
    EXPECT_GT(+page.head.totalRows, 100);
    EXPECT_EQ(page.positions.size(), 20u);

    // The day bars that the relay has stored, without today's.
    Listener bars;
    // The packet below points to this quote, so it has to live as long as the request uses it.
    const stock_hq quote = *GetQuoteByCode(m_stock.code, "SZ");
    RequestKDataUpdate(bars, kNoRequest, Mb1900KDataPacket{.quote = &quote}, KDataRequestMode::First);
    // The relay serves the bars that it has stored. Its own request has to be finished first, or
    // there would be nothing to send and nothing to compare with.
    ASSERT_TRUE(WaitFor(bars));
    std::vector<StoredBar> stored = Engine().ReadVQKData_Day(m_stock.code, "SZ");
    // Today's bar still changes and is not part of what the terminal gets, so it is taken out of
    // the expected bars.
    std::erase_if(stored, [](const StoredBar& bar) { return bar.date() >= 20240612; });
    ASSERT_GT(stored.size(), 200u);
    terminal.Ask(TELEPACKET_MULTI_DAY_DATA_L2, about(BarsRequest{}), 105);
    std::vector<StoredBar> received;
    ASSERT_TRUE(WaitUntil([&] {
        for (const Bytes& body : terminal.Take(TELEPACKET_MULTI_DAY_DATA_L2)) {
            const auto answer = ReadHeaded<BarsAnswer>(body).value();
            // The end is an answer of its own that is marked as the last. It is not decoded, and
            // the bars received before it are complete.
            if (answer.head.last)
                return true;
            // The pieces come newest first, each in ascending order inside. Putting each piece in
            // front gives one ascending row: after the piece for May comes the one for April, and
            // the result reads April, May.
            const auto part = DeCompressVQKData(answer.data, answer.head.count).value();
            received.insert(received.begin(), part.begin(), part.end());
        }
        return false;
    }));
    ASSERT_EQ(received.size(), stored.size());
    EXPECT_TRUE(std::ranges::equal(received, stored, {}, &StoredBar::dateWord, &StoredBar::dateWord));
    EXPECT_TRUE(std::ranges::equal(received, stored, {}, &StoredBar::close, &StoredBar::close));
}

// The relay's settings name the mainland alone, and its server gives it the financial futures besides, as the Hong
// Kong server gives the Hong Kong futures with the Hong Kong market: a terminal is served every market that has a
// day here, not only those that the relay had in use as it started.
TEST_F(Relay, ATerminalGetsEveryMarketThatTheRelayHasADayOf)
{
    // Collects the markets that are in use and have a date but are not in the settings. The test
    // means nothing if there are none, and the assertion after the loop says so.
    std::uint32_t later = 0;
    for (int market = 0; market < kMarketCount; ++market)
        if (!(DataService().Setup().markets & MarketBit(market)) && Engine().MarketSet(market).inUse &&
            Engine().GetDataDate(market) > 0)
            later |= MarketBit(market);
    ASSERT_NE(later, 0u) << "the server gave the relay no market beyond its settings";

    SecondTerminal terminal;
    ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    terminal.Ask(TELEPACKET_SYSTEM_SETTINGS);
    ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_SYSTEM_SETTINGS) > 0; }));
    const SystemSettings settings = ReadSystemSettings(terminal.Take(TELEPACKET_SYSTEM_SETTINGS).at(0)).value();
    // The entry for the classes is not a market, and it has no bit in the mask, so it is left out.
    std::uint32_t listed = 0;
    for (const SystemSettings::Market& market : settings.markets)
        if (IsMarket(market.number))
            listed |= MarketBit(market.number);
    // Asks whether the later markets are among those listed. Others may be listed too, such as
    // Shenzhen and Shanghai, so the masks are not compared as a whole.
    EXPECT_EQ(listed & later, later);
}

// A relay that has just started lets its terminals in before its own servers have sent it their days: a terminal then
// takes the empty table of a market of the settings, and is not served the markets that the servers give besides.
// Once the relay has the day, the terminal is told to connect again, and takes them whole; what the relay would push
// meanwhile lands on records that the terminal never had.
TEST_F(Relay, ATerminalThatLoggedInBeforeTheRelayHadAMarketsDayConnectsAgainOnceItHasIt)
{
    // The same search as in the test before: markets that the server gave beyond the settings. It
    // must find one, because counting the trailing zeros of 0 gives 32, which is no market.
    std::uint32_t besides = 0;
    for (int market = 0; market < kMarketCount; ++market)
        if (!(DataService().Setup().markets & MarketBit(market)) && Engine().MarketSet(market).inUse &&
            Engine().GetDataDate(market) > 0)
            besides |= MarketBit(market);
    ASSERT_NE(besides, 0u) << "the server gave the relay no market beyond its settings";
    // Two cases that a terminal meets differently: a market of the settings, listed even without a
    // day, and one that is listed only once it has a day. The trailing zeros of the mask give the
    // number of its lowest market: a mask of binary 10100 gives 2.
    for (const int market : {int{Market::SZ}, std::countr_zero(besides)}) {
        SCOPED_TRACE(market);
        // Remembered so that the same day can be put back. The notice has to name exactly this
        // date.
        const std::int32_t today = Engine().GetDynDataHead(market)->date;
        // The day has not come yet.
        {
            // The relay's own threads read the head while they poll, so the date is changed under
            // the engine's lock, and the lock is let go before a terminal logs in.
            const auto lock = Engine().Lock();
            Engine().ChangeDynDataHead(market)->date = 0;
        }
        SecondTerminal terminal;
        ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
        // Each poll looks for new days before it answers: two answers have seen none.
        for (int asked = 1; asked <= 2; ++asked) {
            // The answers are counted and not taken, so the second turn waits until there are two.
            terminal.Ask(TELEPACKET_SYSTEM_SETTINGS);
            ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_SYSTEM_SETTINGS) >= std::size_t(asked); }));
        }
        EXPECT_EQ(terminal.Count(TELEPACKET_MARKET_VERSION), 0u) << "nothing has changed yet";

        {
            // Putting the date back is all that is done to announce the day. The terminal asks for
            // nothing more, and the notice that it gets comes from the relay's polling.
            const auto lock = Engine().Lock();
            Engine().ChangeDynDataHead(market)->date = today;
        }
        ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_MARKET_VERSION) > 0; }));
        // The notice names one market and its date. After it the relay closes the link, which is
        // what makes the terminal connect and log in again.
        const auto version = ReadRecord<MarketVersion>(terminal.Take(TELEPACKET_MARKET_VERSION).at(0));
        EXPECT_EQ(std::pair(+version.market, +version.date),
                  std::pair(static_cast<std::uint32_t>(market), static_cast<std::uint32_t>(today)));
        EXPECT_TRUE(WaitUntil([&] { return terminal.Closed(); }));
    }
}

TEST_F(Relay, TheViewMenuOffersEachOfItsWindowsOnceAndNotTheServersAlarmsNorTheDataUpdate)
{
    // A relay serves the servers' alarms to its terminals; it has neither their view nor their band to show. Nor does
    // it update data of its own.
    std::vector<std::string> offered;
    // Entries without a text cannot be one of the windows, and several of them would spoil the
    // check for duplicates below.
    for (const MenuItem& item : GetVQMainFrame()->GetMenu("查看").items)
        if (!item.text.empty())
            offered.push_back(item.text);
    for (const char* window : {"动态行情接收", "动态行情发送", "动态行情用户", "TSDB服务器连接"})
        EXPECT_EQ(std::ranges::count(offered, window), 1) << window;
    EXPECT_EQ(std::ranges::count(offered, "服务器系统报警"), 0);
    EXPECT_EQ(std::ranges::count(offered, "数据自动更新"), 0);
    // A set keeps equal texts once, so equal sizes mean that no text is offered twice in the menu.
    EXPECT_EQ(std::set<std::string>(offered.begin(), offered.end()).size(), offered.size());
}

TEST_F(Relay, TheRelayProgramSaysWhatItIsAndItsStatusLogMarksWhereARunBeginsAndEnds)
{
    // In front of what the window said before, such as that its quotes are practice ones.
    EXPECT_EQ(GetVQMainFrame()->GetWindowText(), "行情接收服务器 - TradeTerm");

    // The log is copied before the document is closed, and the positions found in it stay valid
    // for the comparison of their order.
    const std::vector<std::string> opened = practice::StatusLog();
    const auto started = std::ranges::find(opened, "***行情转发程序启动!***");
    const auto receiving = std::ranges::find(opened, "***动态行情接收服务已经打开!***");
    ASSERT_NE(started, opened.end());
    ASSERT_NE(receiving, opened.end());
    EXPECT_LT(started, receiving);

    // Closing writes the last line of the log. The test reads the log again afterwards, as the
    // copy above does not grow.
    GetVQMainFrame()->CloseUserDocument();
    const std::vector<std::string> closed = practice::StatusLog();
    ASSERT_FALSE(closed.empty());
    EXPECT_EQ(closed.back(), "***行情转发程序正常关闭!***");
}

TEST_F(Relay, PastDaysGoTheNewestThatTheTerminalLacksFirstAndOnlyThoseThatTheRelayKeeps)
{
    // The relay keeps the past days that it fetched for its own charts, one a request.
    ASSERT_NO_FATAL_FAILURE(PickStock(Market::SZ));
    const stock_hq quote = *GetQuoteByCode(m_stock.code, "SZ");
    const datetypedef threeDays{.period = Period::MinuteMap, .intradayDays = 2};
    // One past day is fetched by a request. Two rounds therefore leave two days in the relay's
    // store, which is checked before a terminal is asked to do anything.
    for (int fetched = 0; fetched < 2; ++fetched) {
        Listener days;
        RequestKDataUpdate(days, kNoRequest, Mb1900KDataPacket{.quote = &quote, .period = threeDays},
                           KDataRequestMode::First);
        ASSERT_TRUE(WaitFor(days));
    }
    const std::vector<std::int32_t> kept = Engine().GetVQSaveData_DateTable(m_stock.code, "SZ", SaveKind::Minutes);
    ASSERT_EQ(kept.size(), 2u);

    SecondTerminal terminal;
    ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    std::vector<std::int32_t> held;
    /// The day that comes for a request of the last five, whole; none when nothing more is to come.
    const auto nextDay = [&]() -> std::optional<std::int32_t> {
        HistoryRequest asked{.kind = static_cast<std::int32_t>(SaveKind::Minutes),
                             .days = 5,
                             .dateCount = static_cast<std::int16_t>(held.size())};
        SetCode(asked, m_stock.code.view(), "SZ");
        terminal.Ask(TELEPACKET_HISTORY_DATA, MakeBody(asked, CompressDate(held)), 107);
        std::optional<HistoryAnswer> day;
        std::int32_t received = 0;
        EXPECT_TRUE(WaitUntil([&] {
            for (const Bytes& body : terminal.Take(TELEPACKET_HISTORY_DATA)) {
                // A day may come in several pieces. Each repeats the total, and their lengths are
                // added until they reach it. When the relay has nothing more, an answer comes with
                // a total of no bytes, so the wait ends with the sum still at 0.
                const auto piece = ReadHeaded<HistoryAnswer>(body).value();
                day = piece.head;
                received += piece.head.length;
            }
            return day && received == day->total.bytes;
        }));
        // No records is the relay's way of saying that nothing is left. It is told apart from a
        // day by the total and not by the date.
        if (!day || day->total.records <= 0)
            return std::nullopt;
        EXPECT_EQ(CodeOf(*day), m_stock.code.view());
        return day->date;
    };
    // The stored dates are in ascending order and the newest comes first, so they are walked from
    // the back. Each date is put in front of those held, which keeps the terminal's list ascending
    // as well.
    for (const std::int32_t date : kept | std::views::reverse) {
        EXPECT_EQ(nextDay(), date);
        held.insert(held.begin(), date);
    }
    EXPECT_EQ(nextDay(), std::nullopt) << "the older days are the server's, which the relay has not fetched";
}

TEST_F(Relay, BarsOfAPeriodComeCompactNewestFirstWithTheExRightsInFront)
{
    SecondTerminal terminal;
    ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    ASSERT_NO_FATAL_FAILURE(PickStock(Market::SZ));
    const stock_hq quote = *GetQuoteByCode(m_stock.code, "SZ");
    Listener stored;
    RequestKDataUpdate(stored, kNoRequest, Mb1900KDataPacket{.quote = &quote}, KDataRequestMode::First);
    ASSERT_TRUE(WaitFor(stored));
    // Room for more weeks than can come. Reading fills the buffer and returns the number read, and
    // the vector is cut down to that. Shrinking does not move the elements, so the view of them in
    // the packet stays good.
    std::vector<analysisdata> weeks(500);
    Mb1900KDataPacket read{.quote = &quote, .period = {.period = Period::Week}, .bars = weeks};
    weeks.resize(static_cast<std::size_t>(Engine().ReadMb1900AnalysisData(read)));
    ASSERT_GT(weeks.size(), 20u);

    // The newest week ends in the live quote, which the market moves while a request goes round: an answer is
    // compared with the week as it stood both before the request and after the answer, and asked again otherwise.
    const auto newestWeek = [&] {
        const stock_hq now = *GetQuoteByCode(m_stock.code, "SZ");
        std::vector<analysisdata> bars(500);
        Mb1900KDataPacket again{.quote = &now, .period = {.period = Period::Week}, .bars = bars};
        bars.resize(static_cast<std::size_t>(Engine().ReadMb1900AnalysisData(again)));
        return bars.back();
    };
    // Asks and keeps the answer only if the newest week had the same close and volume before and
    // after. If it traded between, the answer could belong to either state, so the request is
    // released and made again, up to twenty times.
    const auto askWhileStill = [&](MessageType type, const CompactBarsRequest& request, int id) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const analysisdata before = newestWeek();
            terminal.Ask(type, BytesOf(request), id);
            if (!WaitUntil([&] { return terminal.Count(type) > 0; }))
                break;
            Bytes body = terminal.Take(type).at(0);
            const analysisdata after = newestWeek();
            if (after.close == before.close && after.volume == before.volume)
                return std::pair{std::move(body), after};
            // What the released request still sent comes in before the answer to one asked after it.
            terminal.Ask(TELEPACKET_RELEASE_REQUESTS, {}, id);
            // A question whose answer marks a point in the link's order. Once it is here, whatever
            // the released request still had to send has come as well and can be thrown away, so
            // the next attempt's first answer is its own.
            terminal.Ask(TELEPACKET_SYSTEM_SETTINGS);
            EXPECT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_SYSTEM_SETTINGS) > 0; }));
            terminal.Take(TELEPACKET_SYSTEM_SETTINGS);
            terminal.Take(type);
        }
        // The empty body that goes with this failure is what the callers test for before they read
        // any head.
        ADD_FAILURE() << "the week never stood still over a request";
        return std::pair{Bytes{}, analysisdata{}};
    };

    // Asked for them all: one answer holds them, the ex-rights records first.
    CompactBarsRequest asked{.flags = CompactBarsRequest::WithExRights, .period = Period::Week, .wanted = 1000};
    SetCode(asked, m_stock.code.view(), "SZ");
    const auto [body, newest] = askWhileStill(TELEPACKET_KLINE_COMPACT_DEC, asked, 106);
    ASSERT_FALSE(body.empty());
    // The head is copied out of the answer. The offsets in it count from the start of the body,
    // head included.
    const FinanceAnswer answer = ReadHeaded<FinanceAnswer>(body).value().head;
    EXPECT_EQ(CodeOf(answer), m_stock.code.view());
    EXPECT_EQ(+answer.barsRead, std::ssize(weeks));
    EXPECT_EQ(+answer.barsSent, std::ssize(weeks));
    EXPECT_EQ(+answer.exRightsCount, std::ssize(read.events));
    // The head takes 96 bytes, the ex-rights block follows it, and the bars follow that. With 40
    // bytes of ex-rights the bars begin at 136, and the body ends where the bars do.
    ASSERT_EQ(+answer.barsOffset, 96 + answer.exRightsLength);
    ASSERT_EQ(std::ssize(body), answer.barsOffset + answer.barsLength);
    const ByteView exRights = ByteView(body).subspan(96, static_cast<std::size_t>(answer.exRightsLength));
    EXPECT_EQ(DeCompressVQCQFP(exRights).value_or(std::vector<BaseData_FP>{1}).size(), read.events.size());
    // Reads the first bar by hand. The newest week comes first and must be marked as a whole
    // record, because there is no earlier one that it could be a difference from.
    ByteReader bars(ByteView(body).subspan(static_cast<std::size_t>(answer.barsOffset)));
    EXPECT_TRUE(bars.Read<std::uint8_t>() & kWholeBarRecord);
    // Steps over the second byte of the record, after which come the date and then the close.
    bars.Read<std::uint8_t>();
    EXPECT_EQ(DecodeVarInt32(bars), newest.date);
    // In this form the price is a whole number at the scale of the security's decimals, and the
    // expected value is coded by the same scale.
    EXPECT_EQ(DecodeVarInt32(bars), BarPriceScale::Of(m_stock.decimals).Code(newest.close));

    // Without the decimals and a few at a time; the rest come on the same request.
    asked = {.period = Period::Week, .wanted = 5};
    SetCode(asked, m_stock.code.view(), "SZ");
    const auto [fixedBody, fixedNewest] = askWhileStill(TELEPACKET_FINANCE_DATA, asked, 107);
    ASSERT_FALSE(fixedBody.empty());
    const auto fixed = ReadHeaded<FinanceAnswer>(fixedBody).value();
    // More weeks are stored than the five asked for, so the first answer stops at five. The flag
    // for ex-rights is not set this time, and their length has to be 0.
    EXPECT_EQ(+fixed.head.barsSent, 5);
    EXPECT_EQ(+fixed.head.exRightsLength, 0);
    ByteReader prices(fixed.data);
    // The records of this type have one byte in front of the date, where those of the compact type
    // above have two.
    prices.Read<std::uint8_t>();
    EXPECT_EQ(DecodeVarInt32(prices), fixedNewest.date);
    // Without decimals the price is sent in ten-thousandths. The small addition rounds before the
    // fraction is cut off: a close of 12.34 becomes 12.34005, then 123400.5, and is sent as
    // 123400, where a value stored a little too low could otherwise lose one.
    EXPECT_EQ(DecodeVarInt32(prices), static_cast<std::int32_t>((fixedNewest.close + 0.00005) * 10000));

    // A request shorter than its shortest form gets nothing; the next is answered.
    terminal.Ask(TELEPACKET_RELEASE_REQUESTS, {}, 107);
    // One byte less than the shortest form. This request still says five bars, while the next one
    // says one. The single bar in the first answer that comes therefore shows which of the two was
    // answered.
    terminal.Ask(TELEPACKET_FINANCE_DATA, ByteView(BytesOf(asked)).first(CompactBarsRequest::ShortForm - 1), 108);
    asked.wanted = 1;
    terminal.Ask(TELEPACKET_FINANCE_DATA, BytesOf(asked), 109);
    ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_FINANCE_DATA) > 0; }));
    const auto last = ReadHeaded<FinanceAnswer>(terminal.Take(TELEPACKET_FINANCE_DATA).at(0)).value();
    EXPECT_EQ(+last.head.barsSent, 1);
}

/// The groups of a TELEPACKET_SYSTEM_CLASSES answer, with the names of their classes.
std::vector<std::pair<std::string, std::vector<SystemClassEntry>>> ReadClassGroups(ByteView body)
{
    // The body starts with the number of groups, and the vector is made that long at once. Each
    // group then has a head with its name and count, followed by that many entries.
    ByteReader in(body);
    std::vector<std::pair<std::string, std::vector<SystemClassEntry>>> groups(in.Read<std::uint16_t>());
    for (auto& [name, entries] : groups) {
        const auto head = in.Read<SystemClassGroupHead>();
        name = head.name.view();
        for (int i = 0; i < head.count; ++i)
            entries.push_back(in.Read<SystemClassEntry>());
    }
    // Checks that the counts used up the body exactly, with nothing missing and nothing left over.
    // A wrong count anywhere would shift the reading and show here.
    EXPECT_TRUE(in.Ok() && in.AtEnd());
    return groups;
}

TEST_F(Relay, TheClassesOfTheMarketsAskedForComeInTheirGroups)
{
    SecondTerminal terminal;
    ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    // Expects exactly one answer for a request. That also lets it notice an answer that belongs to
    // an earlier request which should have had none.
    const auto ask = [&](SystemClassesRequest asked) {
        terminal.Ask(TELEPACKET_SYSTEM_CLASSES, BytesOf(asked));
        EXPECT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_SYSTEM_CLASSES) > 0; }));
        const std::vector<Bytes> answers = terminal.Take(TELEPACKET_SYSTEM_CLASSES);
        EXPECT_EQ(answers.size(), 1u);
        return ReadClassGroups(answers.at(0));
    };

    // The built-in groups that hold a class of Shenzhen, each with those classes.
    const auto groups = ask({.markets = MarketBit(Market::SZ), .deepest = 4});
    std::vector<std::string> expected;
    // Builds the expected names from the relay's own tables: a group counts if one of its classes
    // covers Shenzhen. A number without a group is passed over.
    for (int number = 1; number <= 18; ++number) {
        const auto group = Engine().GetSystemClassGroup(number);
        const auto tables = Engine().GetStockSystemClassTable(number);
        if (group &&
            std::ranges::any_of(tables, [](const auto& table) { return table.markets & MarketBit(Market::SZ); }))
            expected.emplace_back(group->name.view());
    }
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(groups.size(), expected.size());
    EXPECT_EQ(groups[0].first, expected[0]);
    const auto shares = Engine().GetStockSystemClassTable(1);
    const auto first =
        std::ranges::find_if(shares, [](const auto& table) { return table.markets & MarketBit(Market::SZ); });
    // The first Shenzhen class of the first group has to be the first entry of the answer, with
    // the position of the class as its key and the first level.
    ASSERT_NE(first, shares.end());
    const SystemClassEntry& entry = groups[0].second.at(0);
    EXPECT_EQ(entry.name.view(), first->name.view());
    EXPECT_EQ(entry.level, 1);
    EXPECT_EQ(+entry.key, static_cast<std::uint32_t>(SystemClassPosition(first->number)));
    // The filter applies to the entries and not just to the groups: a class that does not touch
    // Shenzhen may not ride along in a group that does.
    for (const auto& [name, entries] : groups)
        EXPECT_TRUE(std::ranges::all_of(entries, [](const auto& entry) {
            return entry.markets & MarketBit(Market::SZ);
        })) << name;

    // A mask of no market finds nothing; nor does a request without its fields.
    EXPECT_TRUE(ask({.markets = 0, .deepest = 4}).empty());
    // Nothing waits for this one. An answer to it would be picked up by the next request, which
    // expects its own single answer with classes in it.
    terminal.Ask(TELEPACKET_SYSTEM_CLASSES, ByteView(BytesOf(SystemClassesRequest{})).first(8));
    // The class documents' classes, no deeper than asked.
    const auto documents = ask({.markets = ~0u, .deepest = 1, .source = 0});
    // Without this check an empty answer would pass the test of the levels below, as a condition
    // on all entries of nothing is met.
    EXPECT_FALSE(documents.empty());
    for (const auto& [name, entries] : documents)
        EXPECT_TRUE(std::ranges::all_of(entries, [](const auto& entry) { return entry.level == 1; })) << name;
}

// A terminal mirrors the class files that its server lists: the relay lists those of its own base data, as the
// practice server lists its own, or its terminals' F10 and 分类 have no mainland classes.
TEST_F(Relay, ATerminalIsOfferedTheClassFilesThatTheRelayHolds)
{
    // The comparison is made against the files on disk in the relay's base data folder, which the
    // relay itself gets from its own server and which may arrive a little after the start.
    const Path folder = Engine().GetMDFPath_BaseData();
    const std::string_view mainland[] = {"industry.syc", "region.syc", "blocks.syc", "indexes.syc"};
    ASSERT_TRUE(WaitUntil([&] {
        return std::ranges::all_of(mainland, [&](std::string_view name) { return FileExists(folder / name); });
    })) << "the relay has the class files of its own server";
    SecondTerminal terminal;
    ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    terminal.Ask(TELEPACKET_SYSTEM_SETTINGS);
    ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_SYSTEM_SETTINGS) > 0; }));
    const SystemSettings settings = ReadSystemSettings(terminal.Take(TELEPACKET_SYSTEM_SETTINGS).at(0)).value();
    for (const std::string_view name : mainland) {
        // Found by name among the files that the settings list. Date, time and size together make
        // the version by which a file is known, so they are compared as one with the version on
        // disk.
        const auto listed = std::ranges::find(settings.classFiles, name, &SystemSettings::ClassFile::name);
        ASSERT_NE(listed, settings.classFiles.end()) << name;
        const FileVersion held = GetFileVersion(folder / name);
        EXPECT_EQ((FileVersion{static_cast<int>(listed->date), static_cast<int>(listed->time),
                               static_cast<int>(listed->size)}),
                  held)
            << name;
    }
}

TEST_F(Relay, TheClassesOfASecurityAreNamedByTheirIndexes)
{
    SecondTerminal terminal;
    ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    // The market's first share, a sample of its indexes; a share that trades first may be in none.
    ASSERT_NO_FATAL_FAILURE(
        PickStock(Market::SZ, [](const VQStockCode_Packet& code) { return code.code.view() == "000001"; }));
    // Market and code go in separate fields here, while the entries of the answer name the
    // security with the two joined, such as "SZ000001".
    IndexClassesRequest asked{.market = "SZ", .code = m_stock.code.view()};
    terminal.Ask(TELEPACKET_STOCK_INDEX_CLASSES, BytesOf(asked));
    ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_STOCK_INDEX_CLASSES) > 0; }));
    const Bytes body = terminal.Take(TELEPACKET_STOCK_INDEX_CLASSES).at(0);
    const auto head = ReadRecord<IndexClassesHead>(body);
    // The entries follow the head without a gap. Their total size must be the count times the size
    // of one entry, which is checked before any is read.
    const ByteView entries = ByteView(body).subspan(sizeof head);
    EXPECT_EQ(head.code.view(), m_stock.code.view());
    ASSERT_EQ(entries.size(), head.count * sizeof(IndexClassEntry));
    // The exchanges' indexes whose samples hold it, named by their market and code.
    EXPECT_GT(+head.count, 0u);
    for (std::size_t i = 0; i < head.count; ++i) {
        const auto entry = ReadRecord<IndexClassEntry>(entries.subspan(i * sizeof(IndexClassEntry)));
        // An index has to be one that the relay knows by its market and code, and the security has
        // to be a member of the class whose type the entry gives. The entry can then be used to
        // open the class.
        EXPECT_NE(Engine().SearchStockCode(entry.code.view(), entry.market.view()), kNoPosition) << entry.code.view();
        EXPECT_TRUE(IsClassTypeMember(m_stock.code.view(), "SZ", entry.type, ListKind::Today)) << entry.code.view();
        EXPECT_EQ(entry.stock.view(), "SZ" + std::string(m_stock.code.view()));
    }

    // A security that the relay does not know is in no class.
    asked.code = "999999";
    terminal.Ask(TELEPACKET_STOCK_INDEX_CLASSES, BytesOf(asked));
    // Knowing no class is an answer, not silence: a head with the count 0 comes back, so a
    // terminal need not wait.
    ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_STOCK_INDEX_CLASSES) > 0; }));
    EXPECT_EQ(+ReadRecord<IndexClassesHead>(terminal.Take(TELEPACKET_STOCK_INDEX_CLASSES).at(0)).count, 0u);
}

TEST_F(Relay, TerminalsThatHoldTheSameShareOneEncodingAndEachStaysInStep)
{
    std::array<SecondTerminal, 3> terminals;
    // The three load in the same way and ask for the same markets, which is what puts them in one
    // group. A difference in any of this could give one of them a group of its own.
    for (SecondTerminal& terminal : terminals) {
        ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
        ASSERT_NO_FATAL_FAILURE(LoadMarkets(terminal));
        terminal.Ask(TELEPACKET_MARKET_STATISTICS, Bytes{0}, 0, MarketBit(Market::SZ) | MarketBit(Market::SH));
    }
    ASSERT_NO_FATAL_FAILURE(PickStock(Market::SZ));
    // Applies the terminal's pushes and compares volume, last price and the whole book of the
    // first twenty securities. Pushes build on what was sent before, so a terminal that had missed
    // one would go on differing.
    const auto inStep = [&](SecondTerminal& terminal) {
        terminal.Apply();
        const auto lock = Engine().Lock();
        for (int index = kFirstStockIndex; index < kFirstStockIndex + 20; ++index) {
            const StockPosition position = MakePosition(Market::SZ, index);
            const auto ours = *Engine().GetDynRecord(position), theirs = *terminal.engine.GetDynRecord(position);
            if (theirs.volume != ours.volume || theirs.last != ours.last || !(theirs.book == ours.book))
                return false;
        }
        return true;
    };
    // The number of groups counts the encodings that the relay makes. It is looked at together
    // with the quotes, as one group alone would not show that all three follow.
    const feed::SharedPushes& groups = *DataService().FindPart<RelayService>()->Shared().pushGroups;
    const auto allInStep = [&] { return std::ranges::all_of(terminals, inStep); };
    EXPECT_TRUE(WaitUntil([&] { return groups.Groups() == 1 && allInStep(); }, 30000));
    // The market moves on, and every terminal with it, from the one encoding.
    const int volume = Engine().GetDynRecord(m_stock.position)->volume;
    // Waits for a real change of the picked security. Otherwise the next check could be met by the
    // state that was compared already.
    EXPECT_TRUE(WaitUntil([&] { return Engine().GetDynRecord(m_stock.position)->volume != volume; }, 30000));
    EXPECT_TRUE(WaitUntil(allInStep, 30000));

    // One that starts again with periods of its own forms a group of its own.
    MinuteOptions periods;
    periods.minutes[1] = 3;
    // A different period for the minutes changes what this terminal is to be sent. The other two
    // stay in their group, and the third must come back into step from its fresh start.
    terminals[2].Ask(TELEPACKET_LEVEL2_RESYNC, BytesOf(periods));
    EXPECT_TRUE(WaitUntil([&] { return groups.Groups() == 2 && allInStep(); }, 30000));
}

TEST_F(Relay, ATerminalsListsAreNeverAnsweredAndItsPageOfOneShowsItsStocks)
{
    SecondTerminal terminal;
    ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    ASSERT_NO_FATAL_FAILURE(LoadMarkets(terminal));
    // Two markets and an order that is not ascending, so that neither a list of one market nor a
    // sorted one would do.
    const std::array mine{MakePosition(Market::SZ, 7), MakePosition(Market::SH, 3), MakePosition(Market::SZ, 4)};
    const VQTradeData_StockClassType own{.position = 12, .markets = MarketBit(Market::SZ) | MarketBit(Market::SH)};
    // Builds one list message: the key, the number of positions, an option, and the positions in
    // compact form. All five message types below are sent the same content.
    const auto listOf = [&](const ListKey& key, std::uint32_t option = 0) {
        ByteWriter out;
        out.Write(SubscriptionHead{.key = key, .count = static_cast<std::uint32_t>(mine.size()), .option = option});
        EncodePositions(out, mine, PositionForm::Compact);
        return out.Take();
    };
    // The key of the list is the beginning of the class type read as a ListKey. The page asked for
    // below names the same class type, and this is how the relay knows which of the lists it
    // should show.
    const ListKey key = ReadRecord<ListKey>(BytesOf(own));
    const std::array subscriptions{TELEPACKET_QUOTE_ROWS, TELEPACKET_PRIORITY_LIST, TELEPACKET_MARKET_LISTS,
                                   TELEPACKET_PUSH_STOCK_LIST, TELEPACKET_SUBSCRIBE_LISTS};
    for (const MessageType type : subscriptions)
        terminal.Ask(type, listOf(key, 20));

    winInformation list;
    list.classType = own;
    list.visibleLines = 10;
    // The page is the first thing with an answer. The relay has no class at this key from its own
    // data, and the three rows must come from the lists sent before.
    terminal.Ask(TELEPACKET_PRICE_TABLE, WritePriceTableRequest(MakePriceTableRequest(list), {}), 104);
    ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_PRICE_TABLE) > 0; }));
    const PricePage page = ReadPricePage(terminal.Take(TELEPACKET_PRICE_TABLE).at(0), PositionForm::Compact).value();
    EXPECT_EQ(+page.head.totalRows, 3);
    EXPECT_THAT(page.positions, testing::UnorderedElementsAreArray(mine));
    // Looked at after the page has come, which was asked for last. The lists only tell the relay
    // something, and a terminal does not expect an answer to them.
    for (const MessageType type : subscriptions)
        EXPECT_EQ(terminal.Count(type), 0u) << type;
}

TEST_F(Relay, FilesComeInPiecesFromTheDataRootAndNoPathLeavesIt)
{
    // Larger than three blocks of 32736 bytes, so it needs at least four. The values repeat every
    // 256 bytes, which does not divide the block size, so blocks put together in the wrong order
    // would not give the same content.
    Bytes large(100000);
    for (std::size_t n = 0; n < large.size(); ++n)
        large[n] = static_cast<std::uint8_t>(n * 7);
    ASSERT_TRUE(ReplaceFile(DataPath("basedata\\relay.dat"), large));
    ASSERT_TRUE(ReplaceFile(DataPath("basedata\\company1\\600000.co1"), BytesOfAll(std::string("F10"))));
    // Lies beside the data root and really exists. A size of 0 for it below therefore means that
    // it was refused, not that it was missing.
    ASSERT_TRUE(ReplaceFile(DataRoot().parent_path() / "outside.dat", large));

    SecondTerminal terminal;
    ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    // Paths come with a leading step up, as a terminal names them from one of its folders, and in
    // any case. Both spellings have to lead to the one file written above.
    for (const std::string_view path : {"..\\basedata\\relay.dat", "basedata\\RELAY.DAT"}) {
        const Fetched fetched = Fetch(terminal, TELEPACKET_FILE_WHOLE, path);
        EXPECT_TRUE(fetched.content == large) << path;
        // The packet with its head must fit into 32768 bytes.
        EXPECT_LE(fetched.longest, 32768u) << path;
    }
    // A company file is asked for by a short name in place of a path, and this one is answered
    // from the file written under company1.
    EXPECT_EQ(TextOf(Fetch(terminal, TELEPACKET_COMPANY_FILE, "001600000").content), "F10");

    const struct {
        MessageType type;
        std::string_view path;
    } refused[] = {
        {TELEPACKET_FILE_WHOLE, "..\\..\\outside.dat"}, {TELEPACKET_MARKET_FILE, "basedata\\..\\..\\outside.dat"},
        {TELEPACKET_FILE_WHOLE, "C:\\outside.dat"},     {TELEPACKET_COMPANY_FILE, "001..\\..\\..\\outside"},
        {TELEPACKET_COMPANY_FILE, "009600000"},
    };
    // Fetch ends at the first answer for these, as an answer with size 0 and no data is already
    // complete.
    for (const auto& [type, path] : refused)
        EXPECT_EQ(Fetch(terminal, type, path).version.size, 0) << path;
}

TEST_F(Relay, OnlyTheFoldersThatAFeedsFilesComeFromAreServed)
{
    // The terminal's own files lie in the same root: its user registry, settings, the paper broker's ledger, the
    // diary, what its modules keep and its logs. A record file among them answers like one of base data.
    ByteWriter records;
    // One well-formed record under a proper head. The question for the last records would then
    // succeed on these files as well if their folder were served, so the count of 0 below says
    // something.
    records.Write(RecordFileHead{.count = 1});
    records.WriteBytes(Bytes(RecordFileHead::RecordSize, 'r'));
    const std::string_view own[] = {"system\\Users.ini",
                                    "TradeTerm.ini",
                                    "practice\\PaperBroker.db",
                                    "users\\default\\KrvLogIdx.riz",
                                    "userdata\\BasketOrders\\orders.set",
                                    "log\\relay.log"};
    for (const std::string_view path : own) {
        // Files that the running program has made already are left alone, as overwriting its
        // settings would disturb the relay in the middle of the test.
        if (!FileExists(DataPath(path))) {
            ASSERT_TRUE(ReplaceFile(DataPath(path), records.View())) << path;
        }
    }
    // These two are the counterpart: files in folders that are served. They show that the refusals
    // below do not come from the form of the paths.
    ASSERT_TRUE(ReplaceFile(DataPath("news\\relay.txt"), BytesOfAll(std::string("news"))));
    ASSERT_TRUE(ReplaceFile(DataPath("data\\SH\\relay.dat"), records.View()));
    // Nor does a link in a served folder lead to them.
    std::filesystem::create_directories(DataPath("basedata"));
    // The link lies in a served folder under a harmless path, and its target does not. The path
    // has to be judged by where it ends.
    std::filesystem::create_symlink(DataPath("system\\Users.ini"), DataPath("basedata") / "Users.ini");

    SecondTerminal terminal;
    ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    EXPECT_EQ(TextOf(Fetch(terminal, TELEPACKET_FILE_WHOLE, "..\\NEWS\\relay.txt").content), "news");
    EXPECT_EQ(Fetch(terminal, TELEPACKET_FILE_WHOLE, "data\\sh\\relay.dat").content, ToBytes(records.View()));
    for (const std::string_view path : own) {
        // Four spellings of the same file: with a step up, plain, inside a list of names parted by
        // semicolons, and by way of a served folder and out again.
        const std::string forms[] = {"..\\" + std::string(path), std::string(path),
                                     ";..\\" + std::string(path) + ";kept.dat", "basedata\\..\\" + std::string(path)};
        for (const std::string& form : forms) {
            EXPECT_EQ(Fetch(terminal, TELEPACKET_FILE_WHOLE, form).version.size, 0) << form;
            EXPECT_EQ(Fetch(terminal, TELEPACKET_MARKET_FILE, form).version.size, 0) << form;
        }
        // Asks for the last records by the same path. This message reads files too, and has to
        // follow the same rule about folders.
        terminal.Ask(TELEPACKET_LAST_RECORDS, WriteLastRecordsRequest("..\\" + std::string(path), 0, 1), 107);
        ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_LAST_RECORDS) > 0; }));
        EXPECT_EQ(ReadLastRecords(terminal.Take(TELEPACKET_LAST_RECORDS).at(0)).value().form.fileCount, 0) << path;
    }
    EXPECT_EQ(Fetch(terminal, TELEPACKET_FILE_WHOLE, "..\\basedata\\Users.ini").version.size, 0);
}

// The relay's server makes an information item's text when it is first asked for: a terminal of the relay that opens
// an item which nobody there has opened gets its text all the same, whole or by its range, as the relay fetches it.
TEST_F(Relay, AFileOfAServedFolderThatTheRelayLacksIsFetchedFromItsServerAndThenSent)
{
    SecondTerminal terminal;
    ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    const std::string_view indexPath = "..\\news\\news0\\news0.hni";
    // If the relay had the index already, the answer would show nothing about fetching, so its
    // absence is checked first. The same is done for both texts below.
    ASSERT_FALSE(FileExists(DataPath("news\\news0\\news0.hni")));
    const Fetched index = Fetch(terminal, TELEPACKET_FILE_WHOLE, indexPath);
    ByteReader in(index.content);
    const auto head = in.Read<NewsIndexHead>();
    ASSERT_TRUE(in.Ok() && head.count > 1) << "the index came";
    // Two records are read because each is used for another kind of request. Both texts must still
    // be missing at the relay.
    const auto first = in.Read<VQNEWSINDEX_RECORD>(), second = in.Read<VQNEWSINDEX_RECORD>();
    ASSERT_TRUE(in.Ok());

    // The first text is asked for whole and the second as a market file, so both ways of asking
    // are seen to wait for the relay's own fetch.
    for (const auto& [record, type] : {std::pair(first, TELEPACKET_FILE_IF_NEWER), {second, TELEPACKET_MARKET_FILE}}) {
        const std::string path = "..\\news\\" + record.file.str();
        // The path begins with three characters for the step up, "..\", and the rest is the path
        // below the data root.
        ASSERT_FALSE(FileExists(DataPath(path.substr(3)))) << path;
        const Fetched text = Fetch(terminal, type, path);
        // The index states the size of a text before the text exists at the relay. What comes has
        // to have that size.
        EXPECT_EQ(text.version.size, record.size) << path;
        EXPECT_EQ(std::ssize(text.content), record.size) << path;
    }
    // What the relay's server lacks as well is answered missing after a while, not held back for ever.
    EXPECT_EQ(Fetch(terminal, TELEPACKET_FILE_WHOLE, "..\\news\\news0\\nothing.txt").version.size, 0);
}

TEST_F(Relay, TheSettingsKeepTheirRecordAndNameTheMarketsWithTheirLevels)
{
    const int checked[] = {1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0}, levels[] = {2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // A position in the arrays is a market, and checked markets are written with their level. Here
    // the first, second and sixth are checked, with levels 2, 2 and 1.
    EXPECT_EQ(CDialog_HQService::MarketsText(checked, levels), "SZ2;SH2;CF1;");
    // Hong Kong's financial market has a box of its own, beside the exchange's.
    const int hongKong[] = {0, 0, 0, 0, 0, 0, 1, 1}, level1[] = {1, 1, 1, 1, 1, 1, 1, 1};
    // The seventh and eighth boxes are checked. Hong Kong is written with 2 even though its level
    // here says 1, while the financial market keeps its 1.
    EXPECT_EQ(CDialog_HQService::MarketsText(hongKong, level1), "HK2;KF1;");
    EXPECT_EQ(
        std::tuple(StoredRankingSeconds(0), StoredRankingSeconds(-2), StoredRankingSeconds(4), StoredRankingSeconds(9)),
        std::tuple(3, 3, 4, 6));

    RelayService& relay = *DataService().FindPart<RelayService>();
    // Starts from the settings in use, so the port of SetUp is still in them and can be looked for
    // after the file has been read back.
    ServiceSettingsFile file = relay.Settings();
    file.settings.rankingSeconds = 0;
    file.entries.resize(2);
    // A byte at a high offset of the second entry. It comes back only if the entries are stored at
    // their full length.
    file.entries[1].bytes[219] = 7;
    relay.SetSettings(file);
    // The file is opened by its own format first, to pin down its title and its blocks, before the
    // settings class reads it back.
    const auto loaded = SaveDataFile::Load(DataPath(GetUserDocumentPath() + "\\Telecom.set"));
    ASSERT_TRUE(loaded);
    const SaveDataFile& saved = *loaded;
    EXPECT_EQ(saved.title, "设置文件");
    EXPECT_EQ(saved.blocks.Find(1)->bytes.size(), 124u);
    EXPECT_EQ(saved.blocks.Find(2)->Count(), 2u);

    ServiceSettingsFile read;
    // A fresh object that knows only what the file says. The interval was set to 0 and is read as
    // 3, so it was put into its range on the way.
    read.Read();
    EXPECT_EQ(read.settings.ports[0], m_port);
    EXPECT_EQ(+read.settings.rankingSeconds, 3);
    EXPECT_EQ(read.entries.at(1).bytes[219], 7);
}

// Another relay logs in with the record of its receive connections; its markets come with their day and level.
TEST_F(Relay, AReceiveConnectionNeedsARecentBuildAMarketAndARoomOfItsOwn)
{
    const Path settings = DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI));
    // One connection at most. The refused logins below must not use it up, as the one after them
    // is accepted.
    ASSERT_TRUE(IniFile::Update(settings, "UserDef", "RelayConnectionLimit", "1"));
    SecondTerminal old, none, first, second;
    // The build is the only thing that differs from a login that is accepted, so the refusal and
    // its text belong to the build.
    const auto tooOld = LogInAsRelay(old, {.build = 92}).value();
    EXPECT_EQ(ReceiveLoginResult{tooOld.result}, ReceiveLoginResult::Refused);
    EXPECT_EQ(tooOld.loginText.view(), "行情接收程序版本太老!");
    // The registry let the user in, and its code is what the refusal names.
    const auto noMarket = LogInAsRelay(none, {.markets = 0}).value();
    EXPECT_EQ(ReceiveLoginResult{noMarket.result}, ReceiveLoginResult::Refused);
    EXPECT_EQ(noMarket.loginText.view(), "用户名称或密码错误(1)!");

    // The relay takes its quotes as a terminal and keeps no stream of them: it names no market of a stream, and gives
    // the days and levels of those that go as to a terminal.
    const auto accepted = LogInAsRelay(first).value();
    EXPECT_EQ(ReceiveLoginResult{accepted.result}, ReceiveLoginResult::Accepted);
    EXPECT_EQ(+accepted.markets, 0u);
    // For a market that goes as to a terminal, this field holds the date of its day and not a
    // number of records.
    EXPECT_EQ(accepted.relayedCounts[Market::SZ], Engine().GetDynDataHead(Market::SZ)->date);
    EXPECT_EQ(accepted.relayedLevels[Market::SH], 2);

    // The same login as the accepted one. Only the limit of one connection stands against it, and
    // the link is closed after the answer.
    const auto full = LogInAsRelay(second).value();
    EXPECT_EQ(ReceiveLoginResult{full.result}, ReceiveLoginResult::Refused);
    EXPECT_EQ(full.loginText.view(), "超出最大连接数!");
    EXPECT_TRUE(WaitUntil([&] { return second.Closed(); }));

    // A name of the field's whole width stays a name, and the digest behind it stays out of the link list.
    SecondTerminal longName;
    Connect(longName);
    // Exactly as long as the field, so there is no room for a terminating zero. Reading on to the
    // next zero would run into the digest of 32 letters that follows.
    const std::string name(32, 'n');
    VQTELEPACKET_HQRESOURCE_LOGIN login{.user = name, .passwordDigest = std::string(32, 'd'), .version = {6, 0, 93}};
    longName.Ask(TELEPACKET_LOGIN, BytesOf(login));
    ASSERT_TRUE(WaitUntil([&] { return longName.Count(TELEPACKET_LOGIN) > 0; }));
    // The list keeps a link's texts under numbered slots. A link counts here only if the text for
    // the user is the name and nothing more.
    const auto links = CVZNetWorkServer::Links();
    EXPECT_TRUE(std::ranges::any_of(links, [&](const VZLinkInfo& link) {
        const auto user = link.texts.find(RelaySlot::User);
        return user != link.texts.end() && user->second == name;
    }));
}

// A relay below this one holds the day that its login was granted: it is not sent away as if a new one had begun.
TEST_F(Relay, AReceiveConnectionKeepsItsLinkThroughTheDayItWasGranted)
{
    SecondTerminal relay;
    const auto answered = LogInAsRelay(relay);
    ASSERT_TRUE(answered);
    const VQTELEPACKET_HQRESOURCE_LOGIN& answer = *answered;
    ASSERT_EQ(ReceiveLoginResult{answer.result}, ReceiveLoginResult::Accepted);
    // The session looks for a new day at each of its polls, 20 ms apart.
    EXPECT_FALSE(WaitUntil([&] { return relay.Count(TELEPACKET_MARKET_VERSION) > 0 || relay.Closed(); }, 1500))
        << "told of a new day of " << ReadRecord<MarketVersion>(relay.Take(TELEPACKET_MARKET_VERSION).at(0)).date
        << ", granted " << answer.relayedCounts[Market::SZ];
}

// A relay below this one takes a market of no stream as a terminal does: the push of every record, in the form of
// its session's positions, which the head of each answer names.
TEST_F(Relay, AReceiveConnectionIsPushedTheMarketsOfNoStreamInTheFormThatTheirAnswersName)
{
    SecondTerminal relay;
    ASSERT_TRUE(LogInAsRelay(relay, {.markets = MarketBit(Market::SZ)}));
    ASSERT_NO_FATAL_FAILURE(LoadMarkets(relay));
    // The head's argument names the markets by their bits, here Shenzhen alone.
    relay.Ask(TELEPACKET_MARKET_STATISTICS, BytesOf(std::uint8_t{0}), 100, MarketBit(Market::SZ));
    int decoded = 0;
    ASSERT_TRUE(WaitUntil([&] {
        // Decoded here and not by Apply, because the number of records that DecodePush returns is
        // what is being waited for. The first push covers every security, so the sum must reach
        // the number of items from the first stock on.
        for (const Bytes& body : relay.Take(TELEPACKET_MARKET_STATISTICS))
            decoded += relay.decoder.DecodePush(body);
        return decoded >= Engine().GetStockItems(Market::SZ) - kFirstStockIndex;
    })) << decoded
        << " records decoded";
    // The previous close does not move during the day, so the two engines can be compared without
    // waiting for a quiet moment.
    const StockPosition first = MakePosition(Market::SZ, kFirstStockIndex);
    EXPECT_EQ(relay.engine.GetDynRecord(first)->previousClose, Engine().GetDynRecord(first)->previousClose);
}

TEST_F(Relay, ThePipeAnswersTheBridgeUntilTheClientSaysGoodbye)
{
    // Opens the pipe on request. The socket lies in the data root under a fixed name, and users
    // other than the owner and the group have no rights to it.
    GetResourceData(kDataService, DATA_START_PIPE);
    const Path path = DataPath(DataPipe::kName);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::others_all,
              std::filesystem::perms::none);
    const int client = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    // The rest of the field is zero from the initialisation, so the copied path is terminated. The
    // path must be shorter than the field, which limits how deep the data root may lie.
    std::ranges::copy(path.string(), address.sun_path);
    ASSERT_EQ(connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const auto ask = [&](int command, std::string_view subject) {
        // One round of question and answer. The answer is a packet of the same fixed size, whose
        // resultSize says how many bytes follow it.
        VQRESOURCEBRIDGE_PACKET packet{.bodyOffset = sizeof packet, .command = command, .subject = subject};
        send(client, &packet, sizeof packet, 0);
        // A stream socket may hand over less than was asked for. MSG_WAITALL waits for the full
        // packet, and a shorter result means that the other side has gone.
        Bytes answer(sizeof packet);
        if (recv(client, answer.data(), answer.size(), MSG_WAITALL) != std::ssize(answer))
            return std::pair(packet, Bytes{});
        packet = ReadRecord<VQRESOURCEBRIDGE_PACKET>(answer);
        // The result size may be zero or negative, and then no bytes follow. Reading anyway would
        // wait for data that nobody sends.
        answer.resize(static_cast<std::size_t>(std::max(packet.resultSize, 0)));
        if (!answer.empty())
            recv(client, answer.data(), answer.size(), MSG_WAITALL);
        return std::pair(packet, answer);
    };
    const auto [codes, table] = ask(BRIDGE_CODE_TABLE, "SZ");
    EXPECT_EQ(codes.bodyOffset, sizeof codes);
    // The table is a plain row of records of 156 bytes, one for each code that the relay holds of
    // the market.
    EXPECT_EQ(table.size(), Engine().GetDynStockCode(Market::SZ).size() * 156);
    const auto [unknown, nothing] = ask(99, "SZ");
    // A command that the pipe does not know gets an answer with no result, and the connection
    // stays open for the next one.
    EXPECT_EQ(unknown.resultSize, 0);

    const VQRESOURCEBRIDGE_PACKET goodbye{.bodyOffset = sizeof goodbye, .command = BRIDGE_END_SESSION};
    send(client, &goodbye, sizeof goodbye, 0);
    std::uint8_t byte = 0;
    // Zero bytes from a blocking read mean that the other side has closed the connection. The
    // goodbye itself has no answer.
    EXPECT_EQ(recv(client, &byte, 1, 0), 0);
    close(client);
}

TEST_F(Relay, AStrangerIsTurnedAwayAndAKickedUserPutOut)
{
    // Logs in with the valid password, so it is the name alone that the registry does not know.
    SecondTerminal stranger;
    const LoginAnswer refused = LogIn(stranger, "stranger");
    EXPECT_EQ(refused.result, LoginAnswer::Result::Refused);
    EXPECT_TRUE(WaitUntil([&] { return stranger.Closed(); }));

    SecondTerminal user;
    // Two sessions under one name follow. The stop by name has to take the later one, `stopped`,
    // because the earlier one is still needed for the kick.
    const std::string name = PracticeSettings::Read().userName;
    ASSERT_EQ(LogIn(user, name).result, LoginAnswer::Result::Accepted);
    // Another plug-in stops a user's session by name.
    SecondTerminal stopped;
    ASSERT_EQ(LogIn(stopped, name).result, LoginAnswer::Result::Accepted);
    GetResourceData(CVQAuthProcessResource::kName, CVQAuthProcessResource::kCloseUser, name.c_str());
    EXPECT_TRUE(WaitUntil([&] { return stopped.Closed(); }));

    practice::KickRelayUser(name, "您已被管理员剔出!");
    // The kicked user is told first and closed afterwards. A terminal that saw only the closed
    // link would not know why it was put out.
    ASSERT_TRUE(WaitUntil([&] { return user.Count(TELEPACKET_HOME_DATA) > 0; }));
    EXPECT_EQ(ReadRecord<KickOutNotice>(user.Take(TELEPACKET_HOME_DATA).at(0)).text.view(), "您已被管理员剔出!");
    EXPECT_TRUE(WaitUntil([&] { return user.Closed(); }));
}

TEST_F(Relay, TheUsersNameWithoutItsPasswordLetsNoOneIn)
{
    const PracticeSettings settings = PracticeSettings::Read();
    // The test needs a password that is wrong, so the settings may not happen to use this one.
    ASSERT_NE(settings.password, "guessed");
    SecondTerminal terminal, guesser;
    EXPECT_EQ(LogIn(terminal, settings.userName).result, LoginAnswer::Result::Accepted);
    EXPECT_EQ(LogIn(guesser, settings.userName, "guessed").result, LoginAnswer::Result::Refused);

    // A relay further down and a user of the time series log in by name and password too.
    const auto asReceiver = [&](SecondTerminal& relay, std::string password) {
        return LogInAsRelay(relay, {.markets = MarketBit(Market::SZ), .password = std::move(password)}).value().result;
    };
    SecondTerminal relay, relayGuessing;
    EXPECT_EQ(asReceiver(relay, settings.password), ReceiveLoginResult::Accepted);
    EXPECT_EQ(asReceiver(relayGuessing, "guessed"), ReceiveLoginResult::Refused);

    const auto asUser = [&](SecondTerminal& user, std::string_view password) {
        Connect(user);
        user.Ask(TELEPACKET_TS_LOGIN, BytesOf(TimeSeriesLogin{.user = settings.userName, .password = password}));
        EXPECT_TRUE(WaitUntil([&] { return user.Count(TELEPACKET_TS_LOGIN) > 0; }));
        // This login answers with a number: 1 when the user is let in and 0 when refused.
        return +ReadRecord<TimeSeriesLoginAnswer>(user.Take(TELEPACKET_TS_LOGIN).at(0)).result;
    };
    SecondTerminal user, userGuessing;
    EXPECT_EQ(asUser(user, settings.password), 1u);
    EXPECT_EQ(asUser(userGuessing, "guessed"), 0u);
}

TEST_F(Relay, ATerminalGetsInByItsUsersPasswordAloneAndNotByTheNamesDigest)
{
    const std::string name = PracticeSettings::Read().userName;
    const Path settingsFile = DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI));
    // One row of the table: what password the relay is set to, who logs in, and what the terminal
    // offers.
    struct Case {
        std::string_view relayPassword;
        std::string_view user;
        std::optional<std::string_view> offered;  ///< the password whose digest the terminal offers, if any
        bool accepted;
    };
    const Case cases[] = {
        {"relay-secret", name, "relay-secret", true},
        {"relay-secret", name, "guessed", false},
        {"relay-secret", "stranger", "relay-secret", false},
        {"relay-secret", name, std::nullopt, false},
        // Where the password is the name, a login that offers none still carries the name's digest, which is the
        // password's: it says that it offers none, and is refused as any other without the password.
        {name, name, std::nullopt, false},
        {name, name, name, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(Format("%s / %s", test.relayPassword, test.offered.value_or("(none)")));
        // Written to the file while the relay runs. It is not restarted between the cases, so each
        // login has to be checked against the password as it is now.
        ASSERT_TRUE(IniFile::Update(settingsFile, "Practice", "Password", test.relayPassword));
        // Built by hand because the usual login packet offers a password. The flag says whether
        // the digest is that of a password. Without one the field holds the digest of the user's
        // name, as such a terminal sends it.
        TerminalLogin login{.user = "vq",
                            .digestFollows = test.offered ? TerminalLogin::kPasswordDigest : TerminalLogin::kNoPassword,
                            .digest = GetMD5(test.offered.value_or(test.user)),
                            .userDigest = GetMD5(test.user),
                            .protocol = 8,
                            .version = {6, 0, 0, 0}};
        SecondTerminal terminal;
        ASSERT_NO_FATAL_FAILURE(Connect(terminal));
        terminal.Ask(TELEPACKET_LOGIN_RESULT, BytesOf(login));
        ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_LOGIN_RESULT) > 0; }));
        const Bytes answer = terminal.Take(TELEPACKET_LOGIN_RESULT).at(0);
        EXPECT_EQ(ReadLoginAnswer(answer).result == LoginAnswer::Result::Accepted, test.accepted);
        if (!test.accepted) {
            // A refusal is read as another record over the same bytes. Its text starts with a
            // digit in front of the words that the user sees.
            EXPECT_EQ(ReadRecord<LoginUpgradeForm>(answer).result.view(), "1用户名称或密码错误!");
        }
    }
}

TEST_F(Relay, TheUserListShowsWhoIsLoggedInWithTheirMarketsAndState)
{
    const std::string name = PracticeSettings::Read().userName;
    SecondTerminal first, second, stranger;
    ASSERT_EQ(LogIn(first, name).result, LoginAnswer::Result::Accepted);
    EXPECT_EQ(LogIn(stranger, "stranger").result, LoginAnswer::Result::Refused);
    // Logged in after the stranger was turned away, so the stranger must leave no line behind.
    // This terminal's session is also the newest, which decides below whose link is dropped.
    ASSERT_EQ(LogIn(second, name).result, LoginAnswer::Result::Accepted);
    // A terminal that logs in again on its link is listed once.
    ASSERT_EQ(LogIn(second, name).result, LoginAnswer::Result::Accepted);

    // A line is put together from two sources: the sessions know the user and the markets, and the
    // links know the address and the traffic.
    std::vector<UserLine> lines = CVQWndHqUserList::LinesOf(UserListManager::Users(), CVZNetWorkServer::Links());
    ASSERT_EQ(lines.size(), 2u);
    for (const UserLine& line : lines) {
        EXPECT_EQ(line.user, name);
        EXPECT_EQ(line.state, "已经登录!");
        // The mainland of the settings, and the markets that the relay's server gave it besides.
        EXPECT_EQ(line.markets, "SZ2;SH2;HZ2;CF2;");
        EXPECT_EQ(line.client, "6.0.0");
        EXPECT_TRUE(line.address.starts_with("127.0.0.1:"));
        EXPECT_EQ(line.loginDate, Clock::Today());
        // The login and its answer have gone over each link, so neither counter can still be 0.
        EXPECT_GT(line.sent, 0);
        EXPECT_GT(line.received, 0);
    }

    // The window stops a user as any plug-in does: the newest session of the name goes, the other stays. Nothing
    // keeps the user out, so the window says that it drops the link, which the terminal makes again.
    OwnedWnd<CVQWndHqUserList> list = MakeWnd<CVQWndHqUserList>();
    list->Create(&Host(), {0, 0, 900, 300});
    list->Show();
    Pump();
    // Any line with this text will do, as both belong to the same user and the command works by
    // the name.
    const auto row = FindText(*list, "已经登录!");
    ASSERT_TRUE(row);
    Click(*list, row->rect.CenterPoint());
    // The answer to the box and the choice in the menu are set up before the right click, since
    // the click is what opens both.
    AnswerBox(IDYES);
    TryMenu("断开连接");
    RightClick(*list, row->rect.CenterPoint());
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, Format("确定断开用户 \"%s\" 的连接吗?\n其终端会自动重新连接。(Y/N)", name));
    // The clicked line may have been that of either session. What goes is the newest one of the
    // name, so it is always `second` here.
    EXPECT_TRUE(WaitUntil([&] { return second.Closed(); }));
    EXPECT_TRUE(WaitUntil([&] { return UserListManager::Users().size() == 1; }));
    EXPECT_FALSE(first.Closed());
    // A terminal may end its session itself.
    first.Ask(TELEPACKET_STOP);
    EXPECT_TRUE(WaitUntil([&] { return first.Closed(); }));
    // The session leaves the list once its link has closed, which the terminal may hear of first.
    EXPECT_TRUE(WaitUntil([] { return UserListManager::Users().empty(); }));
}

TEST_F(Relay, ATerminalOverTheLimitIsRefusedAndItsLinkSaysTheRelayIsFull)
{
    const Path settings = DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI));
    // Written while the relay runs, and it has to count for the very next login.
    ASSERT_TRUE(IniFile::Update(settings, "UserDef", "RelayConnectionLimit", "1"));
    const std::string name = PracticeSettings::Read().userName;
    SecondTerminal first, second;
    ASSERT_EQ(LogIn(first, name).result, LoginAnswer::Result::Accepted);
    // Only the failure is checked, without naming which kind of refusal it is. The reason is
    // looked for in the list of links below.
    EXPECT_NE(LogIn(second, name).result, LoginAnswer::Result::Accepted);
    // The list shows why, as soon as the terminal has its answer.
    std::vector<std::string> states;
    // The process holds other links as well, such as those of the relay to its own server. Those
    // with the relay's port are the ones that terminals made.
    for (const VZLinkInfo& link : CVZNetWorkServer::Links())
        if (link.port == m_port)
            states.push_back(link.texts.at(RelaySlot::State));
    EXPECT_EQ(std::ranges::count(states, "连接用户已满!"), 1) << states.size();
}

TEST_F(Relay, LinksThatNeverLogInShutOutNoTerminalAndAreClosed)
{
    // More links than the port takes, from fifty addresses of this computer, and none logs in.
    constexpr int kIdle = 1500, kAddresses = 50;
    // Thirty links from each of fifty addresses. They come before the terminal does, so it logs in
    // while they are open.
    test::IdleLinks idle(static_cast<unsigned short>(m_port), kIdle, kAddresses);
    SecondTerminal terminal;
    EXPECT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted)
        << idle.Count() << " idle links";
    // The links have sent nothing and are closed by the relay within ten seconds.
    EXPECT_TRUE(idle.AllEnded(std::chrono::seconds(10)));
    // A link leaves the list just after its end is sent.
    EXPECT_TRUE(
        WaitUntil([&] { return std::ranges::count(CVZNetWorkServer::Links(), m_port, &VZLinkInfo::port) == 1; }));
    EXPECT_FALSE(terminal.Closed());
}

TEST_F(Relay, AnAddressThatConnectsFasterThanAnyTerminalIsTurnedAwayAndEveryLoginIsStillAnswered)
{
    // Logged in before the flood starts. It is looked at again at the very end to see that an
    // established session is not affected.
    SecondTerminal before;
    ASSERT_EQ(LogIn(before, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    // Fifty-two addresses of this computer hold links that never log in, and open each again as soon as it ends, as
    // fast as eight threads can, for half a minute at most.
    const test::ConnectionFlood flood(static_cast<unsigned short>(m_port), 1560, 52, std::chrono::seconds(30), 8);
    // More than the 1560 that are held at first, so by now links have been ended and opened again
    // and the flood is at full pace.
    ASSERT_TRUE(WaitUntil([&] { return flood.Connects() > 2000; }));
    // Each is answered within the 3 seconds that a terminal gives its login, and stays: a terminal that goes ends the
    // links of every other of this process.
    std::vector<std::unique_ptr<SecondTerminal>> terminals;
    // Made once before the loop, so that reading the settings takes nothing from the three seconds
    // measured for each login.
    const Bytes login = test::TerminalLoginPacket(PracticeSettings::Read().userName, PracticeSettings::Read().password);
    for (int n = 0; n < 16; ++n) {
        SecondTerminal& terminal = *terminals.emplace_back(std::make_unique<SecondTerminal>());
        ASSERT_NO_FATAL_FAILURE(Connect(terminal));
        terminal.Send(login.data(), static_cast<int>(login.size()));
        ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_LOGIN_RESULT) > 0; }, 3000))
            << n << " after " << flood.Connects() << " links of the flood";
        EXPECT_EQ(ReadLoginAnswer(terminal.Take(TELEPACKET_LOGIN_RESULT).at(0)).result, LoginAnswer::Result::Accepted);
    }
    // The flood ends by itself after half a minute. A thousand further links after the last login
    // show that it had not ended while the logins were being timed.
    const int made = flood.Connects();
    EXPECT_TRUE(WaitUntil([&] { return flood.Connects() > made + 1000; })) << "the flood went on all the while";
    EXPECT_FALSE(before.Closed());
    EXPECT_FALSE(std::ranges::any_of(terminals, &SecondTerminal::Closed));
}

TEST_F(Relay, ATerminalIsListedAndPutOutByTheNameOfItsClient)
{
    // Every terminal logs in under the same user field and tells its own name beside it.
    const PracticeSettings settings = PracticeSettings::Read();
    SecondTerminal terminal;
    ASSERT_NO_FATAL_FAILURE(Connect(terminal));
    // Made by hand because the name of the client matters here. The user field says "vq", the
    // digest of the user's name tells who logs in, and the nickname is the name shown.
    terminal.Ask(TELEPACKET_LOGIN_RESULT, BytesOf(TerminalLogin{.user = "vq",
                                                                .digest = GetMD5(settings.password),
                                                                .nickname = "交易室",
                                                                .userDigest = GetMD5(settings.userName),
                                                                .protocol = 8,
                                                                .version = {6, 0, 0, 0}}));
    ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_LOGIN_RESULT) > 0; }));
    ASSERT_EQ(ReadLoginAnswer(terminal.Take(TELEPACKET_LOGIN_RESULT).at(0)).result, LoginAnswer::Result::Accepted);

    const std::vector<UserLine> lines = CVQWndHqUserList::LinesOf(UserListManager::Users(), CVZNetWorkServer::Links());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].user, "交易室");
    // The kick goes by the name in the list, and that is the nickname. The session must be found
    // by it although the registry let the user in under another name.
    practice::KickRelayUser("交易室", "您已被管理员剔出!");
    EXPECT_TRUE(WaitUntil([&] { return terminal.Closed(); }));
}

TEST_F(Relay, MiniClientsAreTakenAsTheSettingsSay)
{
    // One row: the settings of the section, the kind of client that logs in, and what the list and
    // the registry have to say about it.
    struct Case {
        std::vector<std::pair<std::string_view, std::string_view>> settings;  ///< of [HqServer]
        std::uint8_t kind;
        bool accepted;
        std::string_view clientText, state;
        bool told;  ///< the registry is only told of the client
    };
    const Case cases[] = {
        {{{"UserLocalCheck", "2"}}, 4, false, "6.0.0", "不支持小行情!", false},
        {{{"UserLocalCheck", "2"}}, 0, true, "6.0.0", "已经登录!", false},
        {{}, 4, true, "内网小行情", "已经登录!", false},
        {{}, 3, true, "6.0.0", "已经登录!", true},
        {{{"VireVar", "-1"}}, 5, true, "内网小行情", "已经登录!", true},
        {{{"VireVar", "-1"}, {"MiniABPan", "100"}}, 5, true, "6.0.0", "已经登录!", true},
        {{{"UserLocalCheck", "1"}}, 3, true, "内网小行情", "已经登录!", false},
    };
    const Path settingsFile = DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI));
    RelayService& relay = *DataService().FindPart<RelayService>();
    const PracticeSettings user = PracticeSettings::Read();
    for (int index = 0; const Case& test : cases) {
        SCOPED_TRACE(Format("case %d", index));
        IniFile settings = IniFile::LoadOrEmpty(settingsFile);
        // A case names only the keys that it sets. Keys left by the case before would otherwise
        // still count, so all three are removed first.
        for (const std::string_view key : {"UserLocalCheck", "VireVar", "MiniABPan"})
            settings.Remove(MiniClientRules::kSection, key);
        for (const auto& [key, value] : test.settings)
            settings.Set(MiniClientRules::kSection, key, value);
        ASSERT_TRUE(settings.Save(settingsFile));
        // The rules are set for a run of the service, so it is stopped and started for each case.
        // That also clears the links of the earlier cases, and the first link on the port is the
        // present client's.
        relay.Stop();
        ASSERT_TRUE(relay.OnStartHQService());

        SecondTerminal terminal;
        ASSERT_NO_FATAL_FAILURE(Connect(terminal));
        // The number makes the name differ from case to case. The last client that the registry
        // was told of can then be matched to this case and not to an earlier one.
        const std::string client = Format("小行情%d", index++);
        Bytes login = ToBytes(BytesOf(TerminalLogin{.user = user.userName,
                                                    .digest = GetMD5(user.password),
                                                    .nickname = client,
                                                    .userDigest = GetMD5(user.userName),
                                                    .protocol = 8,
                                                    .version = {6}}));
        constexpr std::size_t kKindAt = 175;
        // The kind is written into the finished bytes of the login at its place.
        login[kKindAt] = test.kind;
        terminal.Ask(TELEPACKET_LOGIN_RESULT, login);
        ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_LOGIN_RESULT) > 0; }));
        const LoginAnswer answer = ReadLoginAnswer(terminal.Take(TELEPACKET_LOGIN_RESULT).at(0));
        EXPECT_EQ(answer.result == LoginAnswer::Result::Accepted, test.accepted);
        const auto links = CVZNetWorkServer::Links();
        const auto link = std::ranges::find(links, m_port, &VZLinkInfo::port);
        ASSERT_NE(link, links.end());
        // The link shows the kind of client and its state even when the login was refused, so the
        // link is looked up in both cases.
        EXPECT_EQ(link->texts.at(RelaySlot::ClientKind), test.clientText);
        EXPECT_EQ(link->texts.at(RelaySlot::State), test.state);
        // In the cases where the registry does not get the name in this way, the last name it
        // knows is still another one, and the comparison gives false.
        EXPECT_EQ(practice::LastMiniClient() == client, test.told);
    }
}

TEST_F(Relay, AnOlderClientIsListedByItsLinuxMarkAndItsKind)
{
    // The Linux mark comes first and the kind refines it: with mark 1, kind 1 is the USB client,
    // while kind 9 is not known and falls back to the plain text. Without a mark the client is
    // just too old.
    struct Case {
        std::uint8_t linuxMark, kind;
        std::string_view clientText;
    };
    const Case cases[] = {
        {0, 1, "太老了!"}, {1, 0, "Linux!"}, {1, 1, "USB Linux!"}, {2, 2, "Top Linux!"}, {1, 9, "Linux!"},
    };
    RelayService& relay = *DataService().FindPart<RelayService>();
    const PracticeSettings user = PracticeSettings::Read();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.clientText);
        // Anew for each, so that the one link on its port is this client's.
        relay.Stop();
        ASSERT_TRUE(relay.OnStartHQService());
        SecondTerminal terminal;
        ASSERT_NO_FATAL_FAILURE(Connect(terminal));
        // An older client: not of the modern protocol, its marks where a terminal of ours ends its texts.
        Bytes login = ToBytes(BytesOf(TerminalLogin{.user = user.userName,
                                                    .digest = GetMD5(user.password),
                                                    .nickname = "老终端",
                                                    .userDigest = GetMD5(user.userName),
                                                    .protocol = 7}));
        constexpr std::size_t kLinuxMarkAt = 95, kKindAt = 175;
        // Both marks are written into the finished bytes of the login, after the texts, so that
        // they replace whatever stood at these places.
        login[kLinuxMarkAt] = test.linuxMark;
        login[kKindAt] = test.kind;
        terminal.Ask(TELEPACKET_LOGIN_RESULT, login);
        ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_LOGIN_RESULT) > 0; }));
        const auto links = CVZNetWorkServer::Links();
        const auto link = std::ranges::find(links, m_port, &VZLinkInfo::port);
        ASSERT_NE(link, links.end());
        EXPECT_EQ(link->texts.at(RelaySlot::ClientKind), test.clientText);
    }
}

TEST_F(Relay, AnOutsideCheckDecidesOnTerminalsAndNamesWhatTheyMayHave)
{
    // Asked on the relay's thread; the terminals' answers, which come after, are seen here through a socket.
    std::mutex askedLock;
    std::vector<UserCheckRequest> asked;
    const auto askedSoFar = [&] {
        const std::scoped_lock lock(askedLock);
        return asked;
    };
    // The check holds references to the lock and the list of this test, so it has to be taken out
    // again before they go. That happens further down, where the registry's own decision is tested
    // as well.
    InstallUserCheck([&](const UserCheckRequest& request) {
        const std::scoped_lock lock(askedLock);
        asked.push_back(request);
        if (request.user != "customer")
            return UserCheckVerdict{.text = "账户已过期!"};
        // The entries name what the user may have and until when. They come back to the terminal
        // as the services of its login's answer.
        return UserCheckVerdict{.accepted = true, .entries = {{"SZ", 20991231}, {"HKDELAY", 20991231}}};
    });
    SecondTerminal stranger;
    // A refusal by the outside check is reported as an illegal user, which is another result than
    // the registry's refusal in the tests above.
    EXPECT_EQ(LogIn(stranger, "stranger").result, LoginAnswer::Result::IllegalUser);
    EXPECT_TRUE(WaitUntil([&] { return stranger.Closed(); }));

    SecondTerminal customer;
    ASSERT_NO_FATAL_FAILURE(Connect(customer));
    // No digest of a password is given. With a check installed, its verdict alone lets the
    // customer in.
    TerminalLogin login{
        .user = "customer", .nickname = "交易室", .documentName = "主机", .protocol = 8, .version = {6, 0, 0, 0}};
    customer.Ask(TELEPACKET_LOGIN_RESULT, BytesOf(login));
    ASSERT_TRUE(WaitUntil([&] { return customer.Count(TELEPACKET_LOGIN_RESULT) > 0; }));
    const LoginAnswer answer = ReadLoginAnswer(customer.Take(TELEPACKET_LOGIN_RESULT).at(0));
    EXPECT_EQ(answer.result, LoginAnswer::Result::Accepted);
    EXPECT_EQ(answer.positions, PositionForm::Compact);
    ASSERT_EQ(answer.services.size(), 2u);
    EXPECT_EQ(answer.services[1].name.view(), "HKDELAY");
    const std::vector<UserCheckRequest> checked = askedSoFar();
    // One request for each login. The second is the customer's, with the client's name and text as
    // the login gave them and the address without its port.
    ASSERT_EQ(checked.size(), 2u);
    EXPECT_EQ(checked[1].clientName, "交易室");
    EXPECT_EQ(checked[1].clientText, "主机");
    EXPECT_EQ(checked[1].peerAddress, "127.0.0.1");
    // Once logged in it is served.
    customer.Ask(TELEPACKET_SYSTEM_SETTINGS);
    EXPECT_TRUE(WaitUntil([&] { return customer.Count(TELEPACKET_SYSTEM_SETTINGS) > 0; }));

    // Without the check the registry decides again.
    InstallUserCheck(UserCheck());
    SecondTerminal user;
    EXPECT_EQ(LogIn(user, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    // Still two: the third login went to the registry and not to the check that was taken out.
    EXPECT_EQ(askedSoFar().size(), 2u);
}

/// Whether the file at that stored path holds the text anywhere.
bool FileHolds(std::string_view fileName, std::string_view text)
{
    // The file has to exist. The search covers the raw bytes and finds the text wherever it
    // stands, so it does not depend on the layout.
    const Bytes content = *ReadFile(DataPath(fileName));
    return std::string_view(reinterpret_cast<const char*>(content.data()), content.size()).find(text) !=
           std::string_view::npos;
}

/// The password item of a connection as the settings file of the receive list keeps it.
std::string StoredPasswordItem(std::size_t connection)
{
    constexpr std::uint32_t kConnections = 1, kPassword = 15;
    // The settings file holds a block of connections, a record for each, and numbered items in the
    // record. An item that is not there gives an empty text, in which nothing is found.
    const SaveDataFile file = *SaveDataFile::Load(DataPath(ReceiveList::FileName()));
    const SaveDataBlock* item = file.blocks.Find(kConnections)->records.at(connection).Find(kPassword);
    return item ? std::string(item->bytes.begin(), item->bytes.end()) : std::string();
}

TEST_F(Relay, TheReceiveListKeepsItsConnectionsButNoPassword)
{
    ReceiveList list;
    StoredConnection first{.name = "主站", .address = "127.0.0.1", .port = 7001, .user = "relay"};
    first.SetPassword("秘密123");
    // Copied with the password already set, which the next lines then replace by the older form.
    StoredConnection older = first;
    older.name = "备用";
    // An older build kept the password as it was typed.
    older.password = {};
    std::ranges::copy(std::string_view("old-secret"), older.password.begin());
    older.proxy = {.inUse = 1, .host = "10.0.0.9", .port = 3128, .user = "通道"};
    std::ranges::copy(std::string_view("old-proxy"), older.proxy.password.begin());
    ASSERT_TRUE(list.Add(first) && list.Add(older));
    ASSERT_TRUE(list.Save());
    // Neither the password nor its plain digest may stand in the item. The second check matters
    // because the digest is what a login sends.
    EXPECT_EQ(StoredPasswordItem(0).find("秘密123"), std::string::npos);
    EXPECT_EQ(StoredPasswordItem(0).find(GetMD5("秘密123")), std::string::npos);
    // The first save writes the older form as it is given. It is reading the file that recognises
    // it, so the list has to be read and saved once more to be rid of it.
    EXPECT_EQ(StoredPasswordItem(1).find("old-secret"), 0u);

    ReceiveList read;
    read.Read();
    ASSERT_EQ(read.Connections().size(), 2u);
    EXPECT_EQ(read.At(0)->stored.port, 7001);
    // The service of a connection gets the digest, whether the file held the new form or the older
    // one.
    EXPECT_EQ(read.At(0)->service->settings.PasswordDigest(), GetMD5("秘密123"));
    EXPECT_EQ(read.At(1)->service->settings.PasswordDigest(), GetMD5("old-secret"));
    // The proxy is told its password as it is: it is kept for the run, and the file keeps a mark.
    EXPECT_EQ(read.At(1)->stored.proxyPassword, "old-proxy");
    // A connection with a proxy gives it to its service as host and password. One without leaves
    // it unset, and that is different from an empty proxy.
    const std::optional<LinkProxy> through = read.At(1)->service->settings.server.proxy;
    ASSERT_TRUE(through);
    EXPECT_EQ(through->host, "10.0.0.9");
    EXPECT_EQ(through->password, "old-proxy");
    EXPECT_FALSE(read.At(0)->service->settings.server.proxy) << "a connection without a proxy goes as the user's do";
    // Saved again, the older one is no longer in clear either.
    ASSERT_TRUE(read.Save());
    EXPECT_EQ(StoredPasswordItem(1).find("old-secret"), std::string::npos);
    EXPECT_FALSE(FileHolds(ReceiveList::FileName(), "old-proxy"));
    // A third list that reads the file after the second save. The digest of the login's password
    // has survived it. Of the proxy's password only the fact that there is one remains, so the
    // text is empty until it is typed again.
    ReceiveList again;
    again.Read();
    EXPECT_EQ(again.At(1)->stored.PasswordDigest(), GetMD5("old-secret"));
    EXPECT_TRUE(again.At(1)->stored.proxy.HasPassword());
    EXPECT_TRUE(again.At(1)->stored.proxyPassword.empty());
}

TEST_F(Relay, AnEtfListThatCameIsKeptOnceADayInTheInformationFolders)
{
    const std::string_view stored = "..\\Basedata\\SZ159901.etf";
    // The path as the server names it is turned into the local one, so the file is put where the
    // relay would have stored it.
    const Path fetched = MapRemoteDataPath(stored).value();
    ASSERT_TRUE(CreateFolder(fetched.parent_path()));
    ASSERT_TRUE(ReplaceFile(fetched, BytesOfAll(std::string_view("first"))));
    {
        // Copied behind the feed's notice, which waits for no disk.
        const test::SlowSyncs syncs;
        ArchiveEtfList(stored);
        EXPECT_EQ(syncs.onWatchedThread, 0);
    }
    ASSERT_TRUE(ReplaceFile(fetched, BytesOfAll(std::string_view("second"))));
    // The file now has other content, and the list is reported for a second time on the same day.
    // The copies of the first report have to stay.
    ArchiveEtfList(stored);
    // The copies are written behind. Without waiting for them here the files might not be there
    // yet when they are read.
    WriteBehind::Shared().Flush();
    const int today = Clock::Today();
    for (const std::string_view folder : {"data", "data2"}) {
        // The folder takes the year from the date, and the name takes the whole of it: for
        // 20240612 the folder ends in SZ1\SZ12024 and the file is 20240612-SZ159901.etf. Both
        // roots get a copy.
        const Path copy = ResolvePath(Engine().Root(),
                                      Format("%s\\infodata\\SZ1\\SZ1%d\\%d-SZ159901.etf", folder, today / 10000, today))
                              .value();
        const Result<Bytes> kept = ReadFile(copy);
        ASSERT_TRUE(kept) << copy;
        EXPECT_EQ(std::string(kept->begin(), kept->end()), "first");
    }
}

TEST_F(Relay, EveryKindOfConnectionGoesThroughAProxyOfItsOwn)
{
    // What a proxy on this computer is asked first by a link that `open` starts through it to 127.0.0.1:7001.
    const auto firstProxyRequest = [this](const auto& open) {
        test::RawPeer proxy;
        const StoredProxy stored{.inUse = 1, .host = "127.0.0.1", .port = proxy.Listen()};
        // Written by the listener's thread and read by the test after `asked` has been set. The
        // order of the two statements over there is what makes this right.
        std::string request;
        std::atomic<bool> asked = false;
        std::jthread listener([&] {
            if (std::optional<test::RawPeer> link = proxy.Accept(std::chrono::seconds(10))) {
                // Reads just as many bytes as the expected line has. The rest of the request, such
                // as the credentials, is left unread.
                const Bytes head = link->Read(std::string_view("CONNECT 127.0.0.1:7001").size());
                request.assign(head.begin(), head.end());
            }
            // Set as well when nobody connected within ten seconds. The wait then ends, and the
            // empty text fails the comparison.
            asked = true;
        });
        open(stored, "proxy-secret");
        EXPECT_TRUE(WaitUntil([&] { return asked.load(); }, 15000));
        return request;
    };
    ReceiveList receive;
    EXPECT_EQ(firstProxyRequest([&](const StoredProxy& proxy, std::string_view password) {
                  StoredConnection connection{.stopAtTime = 0, .address = "127.0.0.1", .port = 7001, .user = "relay"};
                  connection.SetPassword("p");
                  connection.proxy = proxy;
                  connection.proxyPassword = password;
                  ASSERT_TRUE(receive.Add(connection));
                  receive.Start(0);
              }),
              "CONNECT 127.0.0.1:7001");
    receive.StopAll();

    TsdbConnections tsdb;
    EXPECT_EQ(firstProxyRequest([&](const StoredProxy& proxy, std::string_view password) {
                  TsdbConnectionRecord record{.account = "tsdb", .address = "127.0.0.1", .port = 7001, .proxy = proxy};
                  // The record says by a mark that there is a password, and the password itself is
                  // handed over beside it, together with the one for the proxy.
                  record.password = {TsdbConnectionRecord::kPasswordMark};
                  ASSERT_TRUE(tsdb.Add(record, {"secret", password}));
                  ASSERT_TRUE(tsdb.Connect(0));
              }),
              "CONNECT 127.0.0.1:7001");
    tsdb.Disconnect(0);

    // Uploads serve the server further up from the relay's sessions, so the list is made on those
    // of the running service.
    UploadList upload(DataService().FindPart<RelayService>()->UploadSessions());
    EXPECT_EQ(firstProxyRequest([&](const StoredProxy& proxy, std::string_view password) {
                  StoredConnection connection{.stopAtTime = 0, .address = "127.0.0.1", .port = 7001, .user = "relay"};
                  connection.SetPassword("p");
                  connection.proxy = proxy;
                  connection.proxyPassword = password;
                  ASSERT_TRUE(upload.Add(connection));
                  upload.StartAll();
              }),
              "CONNECT 127.0.0.1:7001");
    upload.StopAll();
}

TEST_F(Relay, AReceiveConnectionThatGivesUpHandsOverToTheNext)
{
    ReceiveList list;
    // Makes a connection to a port where nobody listens, which fails quickly and gives up after
    // one retry.
    const auto dead = [](std::string_view name, LoginMode mode) {
        StoredConnection connection{.loginMode = mode,
                                    .startTime = 0,
                                    .stopAtTime = 0,
                                    .name = name,
                                    .address = "127.0.0.1",
                                    .port = FreePort(),
                                    .user = "relay",
                                    .retries = 1};
        connection.SetPassword("p");
        return connection;
    };
    ASSERT_TRUE(list.Add(dead("一", LoginMode::Automatic)));
    ASSERT_TRUE(list.Add(dead("手动", LoginMode::Manual)));
    ASSERT_TRUE(list.Add(dead("三", LoginMode::Automatic)));
    // Collects which connection was the current one at each check, as the wait sees only the
    // present one and the changes happen in between.
    std::set<std::size_t> served;
    EXPECT_TRUE(WaitUntil(
        [&] {
            list.Supervise();
            served.insert(list.Current());
            // The third connection has had its turn and the first has it again: the hand-over goes
            // round from the last to the first.
            return served.contains(2) && list.Current() == 0;
        },
        30000));
    EXPECT_FALSE(served.contains(1)) << "a connection started by hand is left alone";

    // One that is stopped by the user is not started on its own again.
    list.Stop(0);
    // Both automatic connections are stopped by hand. If one were started again by a check, the
    // five checks below would bring it up.
    list.Stop(2);
    for (int tick = 0; tick < 5; ++tick)
        list.Supervise();
    EXPECT_FALSE(list.Running());
}

/// What a relay that is a save client keeps of a market's stream: the head area and code table as its server sent
/// them, and the stream's records.
struct KeptStream {
    // The area is the saved head, its table mark and the compressed code table in one piece, as a
    // client gets them.
    Bytes area, stream;
    // Taken while the stream is made, since a client that decodes the stream has to arrive at this
    // value.
    std::int32_t firstClose = 0;  ///< the previous close of the first security, as the stream has it
};

// Puts a kept stream into the relay's engine as if it had been saved from a server: it makes the
// area and the records, writes their measures into the head of the market, and then stores both.
// It returns what a client should receive.
KeptStream KeepStream(int market, int records)
{
    const auto lock = Engine().Lock();
    KeptStream kept;
    const Bytes table = CompressLevel2CodeTable(Engine().MakeCodeTable(market));
    SavedStreamHead saved{.length = sizeof(SavedStreamHead)};
    // The first word is the length of the mark and the table together, and the second is the
    // number of securities. A table of 5000 bytes with a mark of 2 gives 5002. The remaining words
    // are plain sample values.
    saved.words = {static_cast<std::uint32_t>(SavedStreamHead::TableMarkLength + table.size()),
                   static_cast<std::uint32_t>(Engine().GetStockItems(market)),
                   7,
                   1,
                   3,
                   2,
                   11,
                   12,
                   13,
                   14};
    kept.area = ToBytes(BytesOf(saved));
    // Growing the area leaves zeros between the head and the table in the place of the mark. A
    // client skips the head and these bytes before it decompresses.
    kept.area.resize(kept.area.size() + SavedStreamHead::TableMarkLength);
    kept.area.insert(kept.area.end(), table.begin(), table.end());
    // One record for each of the first securities, from the first stock on, one after the other
    // without separators. A reader finds the next by the length of the one before.
    for (int n = 0; n < records; ++n) {
        const Bytes record = Engine().CompressLevel2ServerData(MakePosition(market, kFirstStockIndex + n));
        kept.stream.insert(kept.stream.end(), record.begin(), record.end());
    }
    kept.firstClose = Engine().GetDynRecord(MakePosition(market, kFirstStockIndex))->previousClose;
    {
        // The same thread holds this lock already from the start of the function, so the engine's
        // lock has to be one that a thread may take again.
        const auto lock = Engine().Lock();
        const auto head = Engine().ChangeDynDataHead(market);
        // The head of the market tells how long the saved head is, and behind it come the words in
        // their order. The position is the end of the stream, that is, the point up to which a
        // client can be served.
        head->streamState[HeadLength] = saved.length;
        std::ranges::copy(saved.words, head->streamState.begin() + TableLength);
        head->streamPosition = static_cast<std::int32_t>(kept.stream.size());
    }
    // The area begins a new save and has to come before the records, which are then written from
    // position 0.
    Engine().InitilizeServerDataSave(market, kept.area);
    EXPECT_TRUE(Engine().WriteLevel2DataSaveToBuffer(market, 0, kept.stream));
    return kept;
}

TEST_F(Relay, AReceiveConnectionTakesTheKeptStreamOfAMarketThatHasOne)
{
    // Done before the login, as the answer to it is what names the markets that have a stream.
    KeepStream(Market::SZ, 3);
    SecondTerminal relay;
    const auto answered = LogInAsRelay(relay);
    ASSERT_TRUE(answered);
    const VQTELEPACKET_HQRESOURCE_LOGIN& answer = *answered;
    ASSERT_EQ(ReceiveLoginResult{answer.result}, ReceiveLoginResult::Accepted);
    // The login asked for both markets. Only the one with a stream is named in the answer.
    EXPECT_EQ(+answer.markets, MarketBit(Market::SZ)) << "Shanghai, of no stream, goes as to a terminal";
    EXPECT_EQ(answer.relayedCounts[Market::SH], Engine().GetDynDataHead(Market::SH)->date);
}

/// The server further up that an upload connection logs in at: it keeps what the relay sends, and answers the login
/// with the verdict that it is given.
struct UpstreamServer {
    // One such object is made for each link by the server's factory. What it receives goes into
    // the shared lists of the UpstreamServer that it refers to, and that object has to outlive it,
    // which it does by destroying the server in its destructor.
    class End : public CVZNetWorkServer {
    public:
        explicit End(UpstreamServer& server) : m_server(server) {}

    protected:
        void OnReceive(const void* data, int length) override
        {
            m_splitter.Append({static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(length)});
            while (const auto packet = m_splitter.Next()) {
                // The bodies, the link and the verdict are shared with the test's thread. The lock
                // is held for one packet at a time and also while the answer is sent.
                const std::scoped_lock lock(m_server.mutex);
                m_server.link = GetId();
                m_server.bodies[packet->head.type].push_back(ToBytes(packet->body));
                if (packet->head.type == TELEPACKET_L2SAVE_LOGIN) {
                    // The answer goes out under the head of the request, so that it has the same
                    // type and id.
                    const Bytes answer = MakePacket(packet->head, BytesOf(m_server.verdict));
                    Send(answer.data(), static_cast<int>(answer.size()));
                }
            }
        }

    private:
        UpstreamServer& m_server;
        PacketSplitter m_splitter;
    };

    explicit UpstreamServer(int port) : port(port)
    {
        // From here on links can come in on a network thread. The other members have been
        // constructed by then, as they come before the constructor's body.
        CVZNetWorkServer::CreateServer(static_cast<unsigned short>(port), "上游",
                                       [this] { return std::make_unique<End>(*this); });
    }
    ~UpstreamServer() { CVZNetWorkServer::DestroyServer(static_cast<unsigned short>(port)); }

    std::vector<Bytes> Take(MessageType type)
    {
        const std::scoped_lock lock(mutex);
        return std::exchange(bodies[type], {});
    }
    void Ask(MessageType type, ByteView body = {}, int id = 100)
    {
        const Bytes packet = MakePacket({.requestId = static_cast<std::int16_t>(id), .type = type}, body);
        // Sends to the link that last sent something, so the connection has to have logged in
        // before the test asks it anything.
        CVZNetWorkServer::SendData(Link(), packet.data(), static_cast<int>(packet.size()));
    }
    /// The connection that last sent, which a network worker sets.
    std::int64_t Link()
    {
        const std::scoped_lock lock(mutex);
        return link;
    }

    const int port;
    std::mutex mutex;
    // What the login is answered with. The tests set it before they start a connection.
    RelayRegistration verdict;
    std::int64_t link = 0;
    std::map<MessageType, std::vector<Bytes>> bodies;
};

/// An upload list with one connection to the server there, which lets it in, started.
std::unique_ptr<UploadList> StartUploadTo(UpstreamServer& upstream)
{
    // Set before the list starts, as the login may arrive as soon as it does. The caller keeps the
    // list and has to go on checking it, or nothing would move it along.
    upstream.verdict = {.accepted = 1};
    StoredConnection connection{.stopAtTime = 0, .address = "127.0.0.1", .port = upstream.port, .user = "relay"};
    connection.SetPassword("秘密");
    auto list = std::make_unique<UploadList>(DataService().FindPart<RelayService>()->UploadSessions());
    EXPECT_TRUE(list->Add(connection));
    list->StartAll();
    return list;
}

/// A server that lets every receive connection in, under a name of its own for the user, and grants it the day of
/// the markets that it is given; one that sends the connection away sends it a new day's notice at once.
struct NamingServer {
    static constexpr std::string_view kName = "甲用户";

    class End : public CVZNetWorkServer {
    public:
        explicit End(const NamingServer& server) : m_server(server) {}

    protected:
        void OnReceive(const void* data, int length) override
        {
            m_splitter.Append({static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(length)});
            while (const auto packet = m_splitter.Next()) {
                // Anything but the login is taken and left unanswered. A connection that asks for
                // its tables here waits in vain.
                if (packet->head.type != TELEPACKET_LOGIN)
                    continue;
                VQTELEPACKET_HQRESOURCE_LOGIN answer{
                    .user = kName, .result = ReceiveLoginResult::Accepted, .loginText = "已经登录!(1)"};
                // A market counts as granted when it has a date. With a mask of 0 the loop does
                // nothing, and the login is accepted without any market.
                for (const int market : MarketsOf(m_server.granted))
                    answer.relayedCounts[static_cast<std::size_t>(market)] = Engine().GetDataDate(market);
                Bytes bytes = MakePacket(packet->head, BytesOf(answer));
                // The notice is joined to the answer and both go out in one send. It reaches the
                // connection straight after the acceptance, before it can have loaded any code
                // table.
                if (m_server.sendsAway) {
                    const MarketVersion notice{Market::SZ,
                                               static_cast<std::uint32_t>(Engine().GetDataDate(Market::SZ))};
                    const Bytes away =
                        MakePacket({.requestId = LinkRequestId, .type = TELEPACKET_MARKET_VERSION}, BytesOf(notice));
                    bytes.insert(bytes.end(), away.begin(), away.end());
                }
                Send(bytes.data(), static_cast<int>(bytes.size()));
            }
        }

    private:
        const NamingServer& m_server;
        PacketSplitter m_splitter;
    };

    explicit NamingServer(std::uint32_t granted = MarketBit(Market::SZ), bool sendsAway = false)
        : granted(granted), sendsAway(sendsAway)
    {
        CVZNetWorkServer::CreateServer(static_cast<unsigned short>(port), "命名",
                                       [this] { return std::make_unique<End>(*this); });
    }
    ~NamingServer() { CVZNetWorkServer::DestroyServer(static_cast<unsigned short>(port)); }

    const std::uint32_t granted;
    const bool sendsAway;
    // Chosen while the members are made, so it is ready when the constructor's body opens the
    // server on it.
    const int port = FreePort();
};

TEST_F(Relay, TheReceiveViewShowsTheUserAsTheServerNamesThem)
{
    NamingServer server;
    // Works on the list inside the view that is open with the relay, and not on one of the test's
    // own, since the lines shown are what is tested.
    auto* view = dynamic_cast<CVQViewHqReceive*>(ActiveVQView(CVQWndHqReceiveList::kViewId));
    ASSERT_TRUE(view && view->List());
    CVQWndHqReceiveList& list = *view->List();
    StoredConnection connection{.stopAtTime = 0, .address = "127.0.0.1", .port = server.port, .user = "relay"};
    connection.SetPassword("p");
    // With this on, the state of the connection shows how long the server has been silent, against
    // a limit of thirty.
    connection.reconnectWhenSilent = 1;
    connection.silenceLimit = 30;
    ASSERT_TRUE(list.Connections().Add(connection));
    list.Connections().Start(0);
    const ReceiveLine* line = nullptr;
    const auto shows = [&](std::string_view status) {
        // Checks the list as its timer would and fetches the line anew each time. An earlier
        // pointer is not used across a check.
        return WaitUntil([&] {
            list.Supervise();
            line = list.GetItemData<ReceiveLine>(0);
            return line && line->status.starts_with(status);
        });
    };
    ASSERT_TRUE(shows("已连接")) << (line ? line->status : "");
    EXPECT_EQ(line->userName, NamingServer::kName);
    EXPECT_EQ(line->user, "relay");
    // The server sends nothing after its answer: the line counts the seconds against the limit.
    ASSERT_TRUE(shows("接收检测: ")) << line->status;
    // The status counts up to the limit, for example 5/30.
    EXPECT_TRUE(line->status.ends_with("/30")) << line->status;
    view->OnDisconnectAll();
    // Fetched again after the disconnection. The name must be gone although the connection itself
    // is still listed.
    line = list.GetItemData<ReceiveLine>(0);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->userName.empty()) << "the name is the server's, while it lets the user in";
}

// A connection that is let in but cannot take its quotes says why, and waits for the user rather than trying again
// unseen: a server that grants no market, or one that sends it away each time before it has had its code tables.
TEST_F(Relay, AReceiveConnectionThatCannotTakeItsQuotesSaysWhy)
{
    // The first server grants nothing. The second grants Shenzhen but sends the connection away at
    // once, and the text about three times in a row shows that the connection tries again before
    // it gives up.
    const std::pair<std::unique_ptr<NamingServer>, std::string_view> cases[] = {
        {std::make_unique<NamingServer>(0), "服务器没有可接收的市场!"},
        {std::make_unique<NamingServer>(MarketBit(Market::SZ), true),
         "服务器连续3次在登录后即要求重新连接，未能接收行情!"}};
    for (const auto& [server, reason] : cases) {
        SCOPED_TRACE(reason);
        ReceiveList list;
        StoredConnection connection{
            .stopAtTime = 0, .name = "上游", .address = "127.0.0.1", .port = server->port, .user = "relay"};
        connection.SetPassword("p");
        ASSERT_TRUE(list.Add(connection));
        list.Start(0);
        const CVQHqReceiveService& service = *list.At(0)->service;
        const auto check = [&] {
            // The condition never holds, so this lets a tenth of a second pass by the fixture's
            // own wait. The result is always false and is dropped on purpose.
            static_cast<void>(WaitUntil([] { return false; }, 100));
            list.Supervise();
        };
        // At most 200 checks, about twenty seconds. The loop ends as soon as the reason is shown.
        for (int checks = 0; checks < 200 && service.StatusText() != reason; ++checks)
            check();
        ASSERT_EQ(service.StatusText(), reason);
        // The reason must be final: ten more checks may not bring the connection out of its rest.
        for (int checks = 0; checks < 10; ++checks) {
            check();
            EXPECT_TRUE(service.GetState() == UpstreamConnection::State::Ended ||
                        service.GetState() == UpstreamConnection::State::Idle)
                << "tried again: " << service.StatusText();
        }
        list.StopAll();
    }
}

/// A server that takes the link of a receive connection and never answers it.
struct SilentServer {
    class End : public CVZNetWorkServer {
    protected:
        // Takes the data and says nothing. To the connection the link is up while its login stays
        // unanswered.
        void OnReceive(const void*, int) override {}
    };

    SilentServer()
    {
        CVZNetWorkServer::CreateServer(static_cast<unsigned short>(port), "静默",
                                       [] { return std::make_unique<End>(); });
    }
    ~SilentServer() { CVZNetWorkServer::DestroyServer(static_cast<unsigned short>(port)); }

    const int port = FreePort();
};

TEST_F(Relay, AReceiveConnectionThatIsNotLetInEndsWithinSecondsAndSaysWhy)
{
    const SilentServer silent;
    // The practice market's server passes its quotes to terminals only, a relay among them through its server list.
    const std::pair<int, std::string_view> cases[] = {{silent.port, "服务器无响应!"},
                                                      {+Site().site.port, "不提供行情接收!"}};
    for (const auto& [port, status] : cases) {
        SCOPED_TRACE(status);
        ReceiveList list;
        StoredConnection connection{
            .stopAtTime = 0, .name = "上游", .address = "127.0.0.1", .port = port, .user = "relay"};
        connection.SetPassword("p");
        ASSERT_TRUE(list.Add(connection));
        list.Start(0);
        const CVQHqReceiveService& service = *list.At(0)->service;
        const auto registering = [&] { return service.GetState() == UpstreamConnection::State::Registering; };
        // The state of registering means that the link is up and the login is under way. Counting
        // the checks starts only from there, so the time for connecting is not included.
        ASSERT_TRUE(WaitUntil([&] {
            list.Supervise();
            return registering();
        }));
        // A check runs once a second: a server that has said nothing by the fifteenth is given up. An answer may
        // come between two checks.
        for (int check = 0; check < 15 && registering(); ++check) {
            // Supervise counts as one check of the second timer however soon it is called. Fifteen
            // of them take a second and a half here in place of fifteen.
            static_cast<void>(WaitUntil([&] { return false; }, 100));
            list.Supervise();
        }
        EXPECT_FALSE(registering());
        EXPECT_EQ(service.StatusText(), status);
        // The user also gets a notice with the name of the connection and the reason. It may
        // appear a little after the state has changed, so it is waited for.
        EXPECT_TRUE(WaitUntil([&] {
            return std::ranges::any_of(Notices(), [&](const std::string& notice) {
                return notice == Format("连接 上游 失败!\n\n  %s", status);
            });
        })) << (Notices().empty() ? "" : Notices().back());
    }
}

// Relays of one build chain: the receive connection states the build of the program, which a relay with Shenzhen at
// Level 2 asks of it. One that is turned away shows the server's reason, though the server closes the link soon after
// it, and waits for the user: the same login would only be turned away again.
TEST_F(Relay, ARelayTakesItsQuotesFromARelayOfItsBuildAndOneTurnedAwaySaysWhyAndWaitsForTheUser)
{
    ASSERT_EQ(Engine().GetDataLevel(Market::SZ), 2);
    // A connection to this test's own relay, so the program is at once the one that serves and the
    // one that receives.
    const auto receiving = [&](std::string_view user, std::uint32_t markets) {
        StoredConnection connection{
            .stopAtTime = 0, .markets = markets, .name = "上游", .address = "127.0.0.1", .port = m_port, .user = user};
        connection.SetPassword(PracticeSettings::Read().password);
        return connection;
    };
    using State = UpstreamConnection::State;
    {
        ReceiveList list;
        ASSERT_TRUE(list.Add(receiving(PracticeSettings::Read().userName, MarketBit(Market::SZ))));
        list.Start(0);
        const CVQHqReceiveService& service = *list.At(0)->service;
        EXPECT_TRUE(WaitUntil([&] {
            // Ending is taken as a result too, so that a refused login fails the next check at
            // once with its text and not after the whole wait.
            list.Supervise();
            return service.GetState() == State::Connected || service.GetState() == State::Ended;
        }));
        EXPECT_EQ(service.GetState(), State::Connected) << service.StatusText();
        // The relay keeps no stream of its markets: they come as to a terminal, their records pushed.
        EXPECT_TRUE(WaitUntil([&] {
            list.Supervise();
            // The client belongs to the feed and is changed on its thread, so it is looked at
            // under the feed's lock. It may not be there yet.
            const auto lock = LockFeed();
            return service.Client() && service.Client()->Markets().IsPushing();
        })) << service.StatusText();
        list.StopAll();
    }
    // A market that the connection has no day of is not asked for: a login that asks for none is turned away with
    // the registry's code.
    const std::pair<StoredConnection, std::string_view> refused[] = {
        {receiving("stranger", MarketBit(Market::SZ)), ""},
        {receiving(PracticeSettings::Read().userName, MarketBit(Market::DCE)), "用户名称或密码错误(1)!"}};
    for (const auto& [connection, reason] : refused) {
        SCOPED_TRACE(connection.user.str());
        ReceiveList list;
        ASSERT_TRUE(list.Add(connection));
        list.Start(0);
        const CVQHqReceiveService& service = *list.At(0)->service;
        // Checked less often than the server closes a refused link.
        const auto check = [&] {
            // Four tenths of a second between the checks. The server's reason and the closing of
            // the link then fall between two checks, and the reason has to survive the closing.
            static_cast<void>(WaitUntil([] { return false; }, 400));
            list.Supervise();
        };
        for (int checks = 0; checks < 20 && service.GetState() != State::Ended && service.GetState() != State::Idle;
             ++checks)
            check();
        // Kept as a copy. Later checks may neither start the connection again nor replace this
        // text by another.
        const std::string said = service.StatusText();
        EXPECT_TRUE(said.starts_with("用户名称或密码错误")) << said;
        if (!reason.empty()) {
            EXPECT_EQ(said, reason);
        }
        for (int checks = 0; checks < 8; ++checks) {
            check();
            EXPECT_TRUE(service.GetState() == State::Ended || service.GetState() == State::Idle)
                << "tried again: " << service.StatusText();
            EXPECT_EQ(service.StatusText(), said);
        }
        // Started by hand, it tries once more.
        list.Start(0);
        // Looked at right after the start: the rest after a refusal holds against the checks but
        // not against the user.
        EXPECT_EQ(service.GetState(), State::Connecting);
        list.StopAll();
    }
}

/// A list that says when it is deleted, in a view that hosts it as the relay's views host theirs.
class ProbeList : public CVQWnd {
public:
    // Keeps a reference to a flag that outlives the window. The destructor sets it, and it is read
    // after the window is gone.
    explicit ProbeList(bool& deleted) : m_deleted(deleted) {}
    ~ProbeList() override { m_deleted = true; }

private:
    bool& m_deleted;
};

class ProbeView : public ListHostView {
public:
    // Static because the view is made from its runtime class, which gives the test no way to hand
    // it anything.
    static inline bool listDeleted = false;

private:
    int OnCreate() override
    {
        // The base has to make its frame first, and a failure there is passed on, so nothing is
        // hosted in a view that does not exist.
        if (ListHostView::OnCreate() < 0)
            return -1;
        Host(MakeWnd<ProbeList>(listDeleted), "列表");
        return 0;
    }
};

TEST_F(Relay, AHostedListIsDeletedWithItsView)
{
    constexpr int kViewId = 7001;
    LoadDockView({kViewId, "列表", RuntimeClassOf<ProbeView>(), DockPlace::Tab});
    // Set back since the flag belongs to the class and would keep its value from an earlier view
    // in the same process.
    ProbeView::listDeleted = false;
    CVQView* view = ActiveVQView(kViewId);
    ASSERT_TRUE(view);
    DestoryVQView(*view);
    // Lets the messages that are still waiting run before the flag is read, as part of the
    // deletion may be left to them.
    Pump();
    EXPECT_TRUE(ProbeView::listDeleted);
}

TEST_F(Relay, AnUploadConnectionLogsInFurtherUpAndServesTheServerThere)
{
    RelayService& relay = *DataService().FindPart<RelayService>();
    UpstreamServer upstream(FreePort());
    StoredConnection connection{.stopAtTime = 0, .address = "127.0.0.1", .port = upstream.port, .user = "relay"};
    connection.SetPassword("秘密");
    UploadList list(relay.UploadSessions());
    ASSERT_TRUE(list.Add(connection));
    // Checked about as often as the list's timer checks, not at every turn of the wait.
    const auto supervised = [&](CVQHqUploadService::State state) {
        // The same spacing as SuperviseUntil, here with a state of the one connection as the goal.
        return WaitUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            list.Supervise();
            return list.At(0)->service.GetState() == state;
        });
    };

    // The relay build offers its kept streams, so it logs in as a saving relay.
    const KeptStream kept = KeepStream(Market::SZ, 3);
    // The first login is refused on purpose, so that its content can be examined at leisure and
    // the state after a refusal can be seen.
    upstream.verdict = {.accepted = 0, .resultText = "用户名称或密码错误!"};
    list.StartAll();
    ASSERT_TRUE(supervised(CVQHqUploadService::State::Ended));
    EXPECT_EQ(list.At(0)->service.StatusText(), "错误用户!");
    const std::vector<Bytes> logins = upstream.Take(TELEPACKET_L2SAVE_LOGIN);
    // One login and no more: a refused connection does not log in again while it is being checked.
    ASSERT_EQ(logins.size(), 1u);
    const auto login = ReadRecord<RelayRegistration>(logins[0]);
    EXPECT_EQ(login.user.view(), "relay");
    EXPECT_EQ(login.passwordDigest.view(), GetMD5("秘密"));
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(logins[0].data()) + 560), "127.0.0.1");
    // It names the streams that it keeps by their heads.
    EXPECT_EQ(+login.markets, MarketBit(Market::SZ));
    const auto saved = ReadRecord<SavedStreamHead>(kept.area);
    EXPECT_EQ(login.streamCodes[Market::SZ].view(), "SZ");
    EXPECT_EQ(login.streamRecordCounts[Market::SZ], Engine().GetStockItems(Market::SZ));
    // The login repeats the measures of the saved head, so that the server further up can tell
    // whether it holds the same save.
    EXPECT_EQ(login.streamTableLengths[Market::SZ], static_cast<std::int32_t>(saved.words[0]));
    EXPECT_EQ(login.streamHeadLengths[Market::SZ], static_cast<std::int32_t>(sizeof(SavedStreamHead)));
    EXPECT_EQ(login.streamRecordCounts[Market::SH], 0);

    upstream.verdict = {.accepted = 1};
    // Checked until the refused connection has come to rest. Only then is it started by hand, this
    // time to a server that lets it in.
    ASSERT_TRUE(supervised(CVQHqUploadService::State::Idle));
    list.Start(0);
    ASSERT_TRUE(supervised(CVQHqUploadService::State::Connected));
    // From now on the server there asks, as a terminal would.
    upstream.Ask(TELEPACKET_SYSTEM_SETTINGS);
    // Looks without taking, so that the answer is still there to be read below. The map is shared
    // with the network thread, hence the lock.
    ASSERT_TRUE(WaitUntil([&] {
        const std::scoped_lock lock(upstream.mutex);
        return !upstream.bodies[TELEPACKET_SYSTEM_SETTINGS].empty();
    }));
    const SystemSettings settings = ReadSystemSettings(upstream.Take(TELEPACKET_SYSTEM_SETTINGS).at(0)).value();
    EXPECT_TRUE(std::ranges::any_of(settings.markets, [](const auto& market) { return market.number == Market::SZ; }));

    // A link that breaks is opened again.
    CVZNetWorkServer::DestroyServer(static_cast<unsigned short>(upstream.port));
    ASSERT_TRUE(supervised(CVQHqUploadService::State::Waiting));
    list.StopAll();
    // Stopping also removes the session through which the server further up was served.
    EXPECT_FALSE(list.At(0)->service.HasSession());
}

class HongKongRelay : public Relay {
protected:
    // Gives the practice server the markets "SZ2;SH2;HK2;". The financial market is not named, and
    // the tests wait for it as something that the server adds.
    HongKongRelay() : Relay(2, "HK2;") {}
};

// A terminal is granted what the relay's own server granted the relay, the financial market's rates, metals and shares
// among them.
TEST_F(HongKongRelay, ATerminalIsGrantedTheHongKongServicesOfTheRelaysServer)
{
    ASSERT_TRUE(WaitUntil([] { return Engine().GetDataDate(Market::KF) > 0; })) << "the relay has the financial market";
    // Turns the answer's services into their names, as the dates beside them are not of interest
    // here.
    const auto names = [](const LoginAnswer& answer) {
        std::vector<std::string> granted;
        std::ranges::transform(answer.services, std::back_inserter(granted),
                               [](const ServiceItem& item) { return item.name.str(); });
        return granted;
    };
    SecondTerminal hongKong;
    const LoginAnswer ofHongKong = LogIn(hongKong, PracticeSettings::Read().userName);
    ASSERT_EQ(ofHongKong.result, LoginAnswer::Result::Accepted) << ofHongKong.text;
    // Names and order both count. The first of them is not a market's data, and a relay further
    // below does not pass it on.
    EXPECT_EQ(names(ofHongKong), (std::vector<std::string>{"HKVER1", "HKSTOCK", "HKRPS", "HKFOREX", "HKSYS"}));

    // What its settings then name, the financial market is among, as a market of its own.
    hongKong.Ask(TELEPACKET_SYSTEM_SETTINGS);
    ASSERT_TRUE(WaitUntil([&] { return hongKong.Count(TELEPACKET_SYSTEM_SETTINGS) > 0; }));
    const SystemSettings settings = ReadSystemSettings(hongKong.Take(TELEPACKET_SYSTEM_SETTINGS).at(0)).value();
    EXPECT_TRUE(std::ranges::any_of(settings.markets, [](const auto& market) { return market.number == Market::KF; }));

    // A relay that has just started lets its terminals in before its server has granted it Hong Kong: a terminal that
    // logged in before a change of the grant is sent away to take the new one.
    EXPECT_FALSE(WaitUntil([&] { return hongKong.Count(TELEPACKET_MARKET_VERSION) > 0; }, 300));
    Feed().KeepHongKongServices({{"HKSTOCK", 1}});
    EXPECT_TRUE(WaitUntil([&] { return hongKong.Count(TELEPACKET_MARKET_VERSION) > 0; }));
}

TEST_F(HongKongRelay, AnUploadLinkOfHongKongSaysThatItLivesWhenItHasNothingToSend)
{
    UpstreamServer upstream(FreePort());
    const std::unique_ptr<UploadList> list = StartUploadTo(upstream);
    // Takes the messages at each turn, so one that came during the connecting ends the wait just
    // as well. The server asks for nothing in this test.
    ASSERT_TRUE(SuperviseUntil(*list, [&] { return !upstream.Take(TELEPACKET_LINK_ALIVE).empty(); }));
    list->StopAll();
}

// A relay below grants its own terminals the Hong Kong services of the markets that it was granted, the financial
// market's among them, as a relay that takes them from its server grants that server's.
TEST_F(HongKongRelay, ARelayBelowGrantsTheHongKongServicesOfWhatItWasGranted)
{
    ASSERT_TRUE(WaitUntil([] { return Engine().GetDataDate(Market::KF) > 0; }));
    // The list of services is emptied first. What stands in it at the end can only have come with
    // the receive connection's grant.
    Feed().KeepHongKongServices({});
    StoredConnection connection{.stopAtTime = 0,
                                .markets = MarketBit(Market::HK) | MarketBit(Market::KF),
                                .name = "上游",
                                .address = "127.0.0.1",
                                .port = m_port,
                                .user = PracticeSettings::Read().userName};
    connection.SetPassword(PracticeSettings::Read().password);
    ReceiveList list;
    ASSERT_TRUE(list.Add(connection));
    list.Start(0);
    const CVQHqReceiveService& service = *list.At(0)->service;
    ASSERT_TRUE(WaitUntil([&] {
        list.Supervise();
        return service.GetState() == UpstreamConnection::State::Connected;
    })) << service.StatusText();
    std::vector<std::string> names;
    // Read once the connection counts as connected, as it is the login's answer that fills the
    // list.
    for (const ServiceItem& item : Feed().HongKongServices())
        names.push_back(item.name.str());
    EXPECT_EQ(names, (std::vector<std::string>{"HKSTOCK", "HKRPS", "HKSYS", "HKFOREX"}));
    list.StopAll();
}

class LevelOneRelay : public Relay {
protected:
    // Shenzhen and Shanghai without Level 2, where an upload sends a market as a whole.
    LevelOneRelay() : Relay(1) {}
};

class PlainRelay : public Relay {
protected:
    // Level 0, where the quotes go as records in a market refresh.
    PlainRelay() : Relay(0) {}
};

TEST_F(PlainRelay, InTheBackgroundAMarketGoesWholeUnaskedAtMostEveryThreeSeconds)
{
    RelayService& relay = *DataService().FindPart<RelayService>();
    ServiceSettingsFile file = relay.Settings();
    // Background pushes are switched on with an interval of one second. That is below the smallest
    // that the relay keeps to, and the test is about that difference.
    file.settings.backgroundPush = 1;
    file.settings.pushSeconds = 1;
    relay.SetSettings(file);
    SecondTerminal terminal;
    ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    ASSERT_NO_FATAL_FAILURE(LoadMarkets(terminal));
    ASSERT_EQ(Engine().GetDataLevel(Market::SZ), 0);

    // The terminal shows nothing of Shenzhen, and is sent all of it.
    const int shares = Engine().GetStockItems(Market::SZ);
    const auto blocks = [&] {
        // Adds up the records in the refreshes since the last call. A negative count is not a
        // number of records and is taken as none, so it cannot lower the sum.
        int count = 0;
        for (const Bytes& body : terminal.Take(TELEPACKET_MARKET_REFRESH))
            count += std::max<int>(0, +ReadRecord<DynRecordsHead>(body).count);
        return count;
    };
    terminal.Ask(TELEPACKET_MARKET_REFRESH, BytesOf(std::uint8_t{0}), Market::SZ);
    int sent = 0;
    // The sum goes on over the polls, as one round of the whole market comes in several messages.
    ASSERT_TRUE(WaitUntil([&] { return (sent += blocks()) >= shares; }));
    // Not again after the interval of the settings, but only after that of three seconds: 60 poll rounds, of 20 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_LT(blocks(), shares);
    sent = 0;
    EXPECT_TRUE(WaitUntil([&] { return (sent += blocks()) >= shares; }));
}

TEST_F(LevelOneRelay, AnUploadConnectionSendsAMarketWholeWhenTheServerAsks)
{
    UpstreamServer upstream(FreePort());
    const std::unique_ptr<UploadList> started = StartUploadTo(upstream);
    UploadList& list = *started;
    ASSERT_TRUE(
        SuperviseUntil(list, [&] { return list.At(0)->service.GetState() == CVQHqUploadService::State::Connected; }));
    ASSERT_LT(Engine().GetDataLevel(Market::SZ), 2);
    // The relay holds the ticks of the securities that someone watches.
    const VQStockCode_Packet watched = Engine().GetDynStockCode(Market::SZ)[0];
    // The position is looked up by the code, as the place in the code table is not the position in
    // the engine.
    const StockPosition first = Engine().SearchStockCode(watched.code.view(), "SZ");
    RequestTodayTicks(HWND{}, kNoRequest, watched, false);
    std::int32_t held = 0;
    // Waits until the number of ticks is the same twice, 300 ms apart, and above one. The exchange
    // stores the new number and returns the one before, so each turn compares with the last.
    ASSERT_TRUE(WaitUntil([&] {
        const std::int32_t before = std::exchange(held, Engine().GetVQDynStream(StreamKind::Ticks, first).records);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return held > 1 && held == before;
    }));

    // The line of the connection in the list tells which security is on its way, while a push lasts.
    CVQWndHqUploadList window(list);
    window.Create(&Host(), {0, 0, 1200, 200});
    // Showing the window brings its line up to date. The text is empty while nothing is being
    // sent.
    const auto transferShown = [&] {
        window.Show();
        const ReceiveLine* line = window.GetItemData<ReceiveLine>(0);
        return line ? line->transfer : "no line";
    };
    // The market is not in the body but in the request's id: a base, then 20, then the number of
    // the market. Another market therefore has another id, and a cancel names its push by the same
    // one.
    constexpr int kShanghaiPush = RequestIdsPerConnection + 20 + Market::SH;
    upstream.Ask(TELEPACKET_MARKET_PUSH, {}, kShanghaiPush);
    // Shanghai is started only to be cancelled. Some of its pieces may be under way already, and
    // the loop below has to expect them.
    ASSERT_TRUE(WaitUntil([&] { return transferShown().starts_with("SH."); }));
    upstream.Ask(TELEPACKET_CANCEL, {}, kShanghaiPush);
    EXPECT_TRUE(WaitUntil([&] { return transferShown().empty(); })) << "a cancelled push is on its way no more";

    // The push of a market is asked for by its id; a Level-1 market goes whole, every security with all its ticks.
    constexpr int kShenzhenPush = RequestIdsPerConnection + 20 + Market::SZ;
    upstream.Ask(TELEPACKET_MARKET_PUSH, {}, kShenzhenPush);
    std::map<std::string, std::int32_t> ticks;  ///< by code, those received
    // A security is put in here with its last piece. Anything more that comes for it fails the
    // check that each goes once.
    std::set<std::string> complete;
    const int securities = Engine().GetStockItems(Market::SZ);
    std::set<std::string> shown;
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (const std::string sending = transferShown(); !sending.empty())
                shown.insert(sending);
            for (const Bytes& body : upstream.Take(TELEPACKET_STOCK_UPLOAD)) {
                const auto answer = ReadHeaded<TickAnswer>(body).value();
                const std::string code(CodeOf(answer.head));
                if (answer.head.market.view() == "SH")
                    continue;  // of the cancelled push
                EXPECT_EQ(answer.head.market.view(), "SZ");
                EXPECT_FALSE(complete.contains(code)) << "each security goes once";
                const StreamPiece piece = answer.head.Piece();
                // The pieces of a security join without a gap: the start of each is the number of
                // ticks received before it. A first piece of 100 has to be followed by one that
                // starts at 100.
                EXPECT_EQ(piece.start.records, ticks[code]);
                EXPECT_EQ(answer.head.quoteLength > 0, piece.start.records == 0)
                    << "the quote comes with the first piece";
                ticks[code] += piece.size.records;
                if (piece.IsLast())
                    complete.insert(code);
            }
            return std::ssize(complete) == securities;
        },
        30000));
    // At least as many as the relay held before the push, since the market may have traded in the
    // meantime.
    EXPECT_GE(ticks[watched.code.str()], held);
    ASSERT_FALSE(shown.empty());
    // What the window showed was a security of this push: cut after "SZ.", the code has to be
    // among those completed.
    for (const std::string& sending : shown)
        EXPECT_TRUE(sending.starts_with("SZ.") && complete.contains(sending.substr(3))) << sending;
    EXPECT_TRUE(WaitUntil([&] { return transferShown().empty(); })) << "nothing is on its way once the market is whole";
    list.StopAll();
}

TEST_F(Relay, ASaveClientTakesTheKeptHeadAndTableAndThenTheStream)
{
    constexpr int market = Market::SZ;
    // Forty records, and the head of the market points to their end. The client below starts from
    // nothing and is to arrive there.
    const KeptStream kept = KeepStream(market, 40);
    SecondTerminal client;
    ASSERT_EQ(LogIn(client, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    // Joins the pieces of the head area. Each must start where the last one ended and keep to the
    // limit of size. More than the total also ends the wait, and the caller's comparison then
    // shows the surplus.
    const auto headPieces = [&](std::size_t total) {
        Bytes area;
        EXPECT_TRUE(WaitUntil([&] {
            for (const Bytes& body : client.Take(TELEPACKET_CODE_TABLE)) {
                const auto piece = ReadHeaded<SaveState>(body).value();
                EXPECT_EQ(+piece.head.position, std::ssize(area));
                EXPECT_LE(+piece.head.pieceLength, 32640);
                area.insert(area.end(), piece.data.begin(), piece.data.end());
            }
            return area.size() >= total;
        }));
        return area;
    };

    // A record of the wrong length is not answered; one of a client that holds nothing gets everything.
    SaveState fresh{.market = market};
    // One byte is cut off. If the relay answered it as well, the area would begin a second time at
    // position 0, and the check of the positions would fail.
    client.Ask(TELEPACKET_CODE_TABLE, BytesOf(fresh).first(63), market);
    client.Ask(TELEPACKET_CODE_TABLE, BytesOf(fresh), market);
    const Bytes area = headPieces(kept.area.size());
    EXPECT_EQ(area, kept.area);
    // Skips the saved head and the two bytes of the table's mark. What remains is the compressed
    // table.
    const auto table = DecompressLevel2CodeTable(ByteView(area).subspan(sizeof(SavedStreamHead) + 2));
    ASSERT_TRUE(table);
    client.engine.SetDataLevel(market, 2);
    // The table has to be in place before the stream is decoded, as the records in it refer to the
    // securities by their place.
    ASSERT_TRUE(client.engine.ApplyCodeTable(market, *table));

    // A client that holds this save set is told so at once.
    SaveState held = KeptSaveState(market, *Engine().GetDynDataHead(market));
    held.position = 0;
    client.Ask(TELEPACKET_CODE_TABLE, BytesOf(held), market);
    ASSERT_TRUE(WaitUntil([&] { return client.Count(TELEPACKET_CODE_TABLE) > 0; }));
    const std::vector<Bytes> told = client.Take(TELEPACKET_CODE_TABLE);
    ASSERT_EQ(told.size(), 1u);
    // No piece of the area is sent, just a single answer with the length 0. The client may go on
    // to the stream at once.
    EXPECT_EQ(+ReadRecord<SaveState>(told[0]).pieceLength, 0);

    // The stream comes from where the client stands, and decodes into its engine.
    client.Ask(TELEPACKET_DYN_DATA, BytesOf(held), market);
    Bytes stream;
    ASSERT_TRUE(WaitUntil([&] {
        for (const Bytes& body : client.Take(TELEPACKET_DYN_DATA)) {
            const auto piece = ReadHeaded<DynDataAnswer>(body).value();
            // In an answer of the stream this field is the position of the piece, and in one of a
            // snapshot it is the number of records. Here it has to follow on from what has been
            // received.
            EXPECT_EQ(+piece.head.countOrPosition, std::ssize(stream));
            stream.insert(stream.end(), piece.data.begin(), piece.data.end());
        }
        return stream.size() >= kept.stream.size();
    }));
    EXPECT_EQ(stream, kept.stream);
    ByteView rest = stream;
    while (!rest.empty()) {
        // Decodes one record and returns its length, by which the rest is moved on. The check that
        // follows also keeps the loop from standing still on a length of 0.
        const int length = client.engine.OnProcessorLevel2ServerData(market, rest);
        ASSERT_GT(length, 0);
        rest = rest.subspan(static_cast<std::size_t>(length));
    }
    const StockPosition first = MakePosition(market, kFirstStockIndex);
    EXPECT_EQ(client.engine.GetDynRecord(first)->previousClose, kept.firstClose);
    // Guards the comparison before it: two engines that both had 0 there would agree without
    // anything having been decoded.
    EXPECT_NE(kept.firstClose, 0);

    // Far behind by its own measure, it takes every security as it stands, and the stream from there.
    SaveState behind = held;
    behind.snapshot = SaveState::WhenFarBehind;
    // With a limit of 0 kilobytes the client calls itself far behind at once. The relay has a
    // measure of its own, by which these few records are near, and sends no snapshot.
    behind.snapshotKilobytes = 0;
    client.Ask(TELEPACKET_DYN_DATA, BytesOf(behind), market);
    // Near enough by the relay's measure: the stream alone.
    ASSERT_TRUE(WaitUntil([&] { return client.Count(TELEPACKET_DYN_DATA) > 0; }));
    for (const Bytes& body : client.Take(TELEPACKET_DYN_DATA))
        EXPECT_EQ(+ReadHeaded<DynDataAnswer>(body).value().head.snapshot, 0u);
    // Now the client insists, so a snapshot comes even though it is not far behind.
    behind.snapshot = SaveState::Always;
    client.Ask(TELEPACKET_DYN_DATA, BytesOf(behind), market);
    int records = 0;
    ASSERT_TRUE(WaitUntil([&] {
        for (const Bytes& body : client.Take(TELEPACKET_DYN_DATA)) {
            const auto answer = ReadHeaded<DynDataAnswer>(body).value();
            // Answers without a snapshot come behind those with one. They have to go on at the end
            // of the kept stream, the position that the snapshot stands for.
            if (!answer.head.snapshot) {
                EXPECT_EQ(+answer.head.countOrPosition, std::ssize(kept.stream)) << "the stream goes on after it";
                continue;
            }
            EXPECT_EQ(+answer.head.snapshotPosition, std::ssize(kept.stream));
            ByteView rest = answer.data.first(answer.head.length);
            // The records of a snapshot have no index in front. Each is decoded at the start of
            // the rest, which is then moved on by its length and has to be used up at the end.
            for (int n = 0; n < answer.head.countOrPosition; ++n) {
                const auto snapshot = DecodeSnapshotRecord(client.engine, market, rest);
                EXPECT_TRUE(snapshot);
                // Returning true ends the wait, as nothing after a broken record can be read. The
                // expectation before it has already marked the test as failed.
                if (!snapshot)
                    return true;
                if (snapshot->index == kFirstStockIndex) {
                    EXPECT_EQ(snapshot->record.code, Engine().GetDynRecord(first)->code);
                    EXPECT_EQ(snapshot->record.previousClose, kept.firstClose);
                }
                rest = rest.subspan(snapshot->length);
                ++records;
            }
            EXPECT_TRUE(rest.empty());
        }
        return records >= Engine().GetStockItems(market);
    }));
    // The wait asked for at least this many. Equality shows that no security was sent twice.
    EXPECT_EQ(records, Engine().GetStockItems(market));

    // A new save set sends the client back to the head area and the code table.
    const KeptStream next = KeepStream(market, 3);
    {
        const auto lock = Engine().Lock();
        // Changes one word of the kept state so that it no longer matches what the client holds.
        // The client does not ask: the relay notices it and sends the new area by itself.
        ++Engine().ChangeDynDataHead(market)->streamState[RecordCount];
    }
    EXPECT_EQ(headPieces(next.area.size()), next.area);
}

TEST_F(Relay, AShanghaiSnapshotBeginsWithTheMarketsRankings)
{
    constexpr int market = Market::SH;
    const KeptStream kept = KeepStream(market, 3);
    // A ranking of Shanghai for one kind and one side. It is put into the relay and looked for in
    // the client's engine under the same head.
    const KrvLevel2DynStatData_Head ranked{market, RankingKind::Cancels, 'B'};
    Engine().SetLevel2Ranking({ranked, 93000, {{.code = "600000", .quantity = 123456}}});
    SecondTerminal client;
    ASSERT_EQ(LogIn(client, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    SaveState asked = KeptSaveState(market, *Engine().GetDynDataHead(market));
    // Takes the snapshot in any case, as the stream is short and the client would not count as far
    // behind.
    asked.snapshot = SaveState::Always;
    client.Ask(TELEPACKET_DYN_DATA, BytesOf(asked), market);

    std::vector<std::int32_t> counts;  ///< of the snapshot answers, in their order
    int records = 0;
    ASSERT_TRUE(WaitUntil([&] {
        for (const Bytes& body : client.Take(TELEPACKET_DYN_DATA)) {
            const auto answer = ReadHeaded<DynDataAnswer>(body).value();
            counts.push_back(+answer.head.countOrPosition);
            // The statistics of the market are marked by a special value in the place of the
            // number of records. They must not be added to the securities.
            if (answer.head.countOrPosition != DynDataAnswer::MarketStatistics) {
                records += answer.head.countOrPosition;
                continue;
            }
            const auto read = DecodeSnapshotRecord(client.engine, market, answer.data.first(answer.head.length));
            // The statistics fill their answer completely. If they could not be decoded, the
            // length 0 is compared and fails.
            EXPECT_EQ(read ? read->length : 0u, +answer.head.length);
        }
        return records >= Engine().GetStockItems(market);
    }));
    // The statistics come first and once, before the securities, so a client has them when the
    // first security arrives.
    EXPECT_EQ(counts.front(), DynDataAnswer::MarketStatistics);
    EXPECT_EQ(std::ranges::count(counts, DynDataAnswer::MarketStatistics), 1) << "the securities follow";
    EXPECT_EQ(client.engine.GetLevel2Ranking(ranked).orders.at(0).quantity, 123456);
    EXPECT_FALSE(kept.stream.empty());
}

TEST_F(Relay, ARankingIsAskedForUpstreamAndPassedOn)
{
    SecondTerminal terminal;
    ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    const KrvLevel2DynStatData_Head ranking{Market::SH, RankingKind::Orders, 'A'};
    // The kind and the side go into fields with neutral names, valueA and valueB. The answer gives
    // the side back in a valueB of its own.
    const auto ask = [&](char side, int id) {
        const RankingRequest request{.market = Market::SH,
                                     .valueA = static_cast<std::uint32_t>(RankingKind::Orders),
                                     .valueB = static_cast<std::uint8_t>(side),
                                     .valueC = ranking.type};
        terminal.Ask(TELEPACKET_LEVEL2_STATISTICS, BytesOf(request), id);
    };
    ask('C', 101);
    ask('A', 102);
    // The relay does not have the ranking and fetches it from its own server, so this may take
    // longer than an answer from its own data.
    ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_LEVEL2_STATISTICS) > 0; }, 20000));
    for (const Bytes& body : terminal.Take(TELEPACKET_LEVEL2_STATISTICS)) {
        // The side 'C' was asked for first. If it had been answered, the answer would be among
        // those looked at here.
        EXPECT_EQ(+ReadRecord<RankingAnswer>(body).valueB, static_cast<std::uint32_t>('A')) << "no side 'C'";
        EXPECT_TRUE(terminal.decoder.DecodeDynStatistics(body));
    }
    const Level2Ranking passed = terminal.engine.GetLevel2Ranking(ranking);
    EXPECT_FALSE(passed.orders.empty());
    // Compared by the first security of the list, in the relay's engine and the terminal's.
    EXPECT_EQ(passed.orders.at(0).code, Engine().GetLevel2Ranking(ranking).orders.at(0).code);
}

TEST_F(Relay, TheDaysBroadcastItemsArePassedOnAsTheServerSentThem)
{
    ASSERT_TRUE(WaitUntil([] { return Broadcasts().Count() > 0; }, 20000)) << "the relay's own server sends some";
    // Items belong to a version, and a client that names another one has none of the present. Its
    // claim to need item 5 next is therefore set aside.
    const int version = Broadcasts().Version();
    SecondTerminal terminal;
    ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    // A client that holds another day's items starts again with the first.
    terminal.Ask(TELEPACKET_TITLE_LIST, BytesOf(TitleListRequest{.version = version - 1, .nextItem = 5}));
    std::vector<Bytes> items;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const Bytes& body : terminal.Take(TELEPACKET_TITLE_LIST)) {
                const auto answer = ReadHeaded<TitleListAnswer>(body).value();
                EXPECT_EQ(answer.head.version, version);
                // The items are numbered from 1: with none received yet the first has to be 1, and
                // with three received the next is 4.
                EXPECT_EQ(answer.head.item, std::ssize(items) + 1);
                items.push_back(ToBytes(answer.data.first(answer.head.length)));
            }
            return std::ssize(items) >= Broadcasts().Count();
        },
        20000));
    for (std::size_t n = 0; n < items.size(); ++n)
        EXPECT_EQ(items[n], Broadcasts().ItemAt(version, static_cast<int>(n)));
}

TEST_F(Relay, AScreenNamesTheSecuritiesOfItsTypesThatMeetItsConditions)
{
    SecondTerminal terminal;
    ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    const StockPosition first = MakePosition(Market::SZ, kFirstStockIndex);
    std::uint32_t type = 0;
    double close = 0;
    std::vector<std::uint32_t> ofType;
    {
        // Held over the whole collection, so that the type, the close and the list of securities
        // are from one moment.
        const auto lock = Engine().Lock();
        type = Engine().GetDynRecord(first)->type;
        stock_hq quote;
        Engine().GetVQStockDynData(quote, first);
        close = quote[Field::PreviousClose];
        // First Shenzhen and then Shanghai, each by index. The answer has to name the positions in
        // this very order.
        for (const int market : {Market::SZ, Market::SH})
            for (int index = kFirstStockIndex; index < kFirstStockIndex + Engine().GetStockItems(market); ++index)
                if (Engine().GetDynRecord(MakePosition(market, index))->type == type)
                    ofType.push_back(static_cast<std::uint32_t>(MakePosition(market, index)));
    }
    // Makes a screen for one type and lets the caller set its conditions. The id is used as the
    // second word of the key as well, and the answers are told apart by it.
    const auto screen = [&](int id, auto change) {
        ConditionScreenRequest asked{.key = {7, static_cast<std::uint32_t>(id)}};
        asked.types[0] = type;
        change(asked);
        terminal.Ask(TELEPACKET_L2_CONDITION_SCREEN, BytesOf(asked), id);
    };
    // Never met; then every security of the type; then those whose previous close is the first one's, by a bound
    // that a field scales.
    screen(101, [](ConditionScreenRequest& asked) {
        // One condition that is marked as never met, although its upper bound is wide enough for
        // any value.
        asked.conditionCount = 1;
        asked.never[0] = 1;
        asked.upperFactors[0] = 1e12;
    });
    screen(102, [](ConditionScreenRequest&) {});
    screen(103, [&](ConditionScreenRequest& asked) {
        // More than there is room for. The conditions up to the limit get a wide upper bound, so
        // that only the first one selects.
        asked.conditionCount = 999;  // held to the thirty that the request has room for, all of them open but one
        for (std::size_t n = 0; n < ConditionScreenRequest::MostConditions; ++n)
            asked.upperFactors[n] = 1e12;
        asked.fields[0] = Field::PreviousClose;
        asked.lowerFactors[0] = close;
        asked.upperFactors[0] = 1;
        // The upper bound is the factor 1 scaled by the previous close of the security itself. The
        // lower bound is the close of the first security as a plain number.
        asked.upperScales[0] = Field::PreviousClose;
    });
    std::map<std::uint32_t, std::vector<std::uint32_t>> found;
    ASSERT_TRUE(WaitUntil([&] {
        for (const Bytes& body : terminal.Take(TELEPACKET_L2_CONDITION_SCREEN)) {
            const auto piece = ReadHeaded<ScreenAnswerHead>(body).value();
            std::vector<std::uint32_t>& positions = found[piece.head.key[1]];
            // A long answer comes in pieces, and each names the place where it goes on. The
            // positions after the head take four bytes each.
            EXPECT_EQ(+piece.head.start, std::ssize(positions));
            for (int n = 0; n < piece.head.count; ++n)
                positions.push_back(ReadRecord<std::uint32_t>(piece.data.subspan(4 * static_cast<std::size_t>(n))));
        }
        // Two answers are enough: the screen that is never met sends nothing, so waiting for a
        // third would only run out the time.
        return found.size() >= 2;
    }));
    EXPECT_FALSE(found.contains(101));
    EXPECT_EQ(found[102], ofType);
    ASSERT_FALSE(found[103].empty());
    // The first security meets its own bounds and is the first in order. How many others share its
    // values depends on the market, so just an upper limit is checked.
    EXPECT_EQ(found[103].front(), static_cast<std::uint32_t>(first));
    EXPECT_LE(found[103].size(), ofType.size());
}

TEST_F(Relay, TsdbConnectionsKeepEightRecordsAndNoPassword)
{
    const Path file = DataPath(TsdbConnections::FileName());
    // An older file: an incomplete record, then one with its password in clear.
    TsdbConnectionRecord incomplete{.account = "a", .address = "127.0.0.1"};
    TsdbConnectionRecord older{.description = "旧", .account = "tsdb", .address = "10.0.0.1", .port = 9001};
    std::ranges::copy(std::string_view("secret"), older.password.begin());
    older.proxy = {.inUse = 1, .host = "10.0.0.9", .port = 3128};
    std::ranges::copy(std::string_view("px-secret"), older.proxy.password.begin());
    // The file always has room for eight records, and those not used are zeros. The first has no
    // port and does not count as complete.
    Bytes content(8 * sizeof(TsdbConnectionRecord));
    std::ranges::copy(BytesOf(incomplete), content.begin());
    std::ranges::copy(BytesOf(older), content.begin() + sizeof(TsdbConnectionRecord));
    ASSERT_TRUE(ReplaceFile(file, content));

    TsdbConnections list;
    list.Read();
    // The incomplete record is dropped in reading, and the one after it moves up to the first
    // place.
    ASSERT_EQ(list.Connections().size(), 1u);
    EXPECT_EQ(+list.At(0)->record.port, 9001);
    // The password of the older file is still known in this run, though the file will not keep it.
    EXPECT_EQ(list.At(0)->password, "secret");
    EXPECT_EQ(list.At(0)->proxyPassword, "px-secret");
    TsdbConnectionRecord added{.account = "second", .address = "10.0.0.2", .port = 9002};
    added.password = {TsdbConnectionRecord::kPasswordMark};
    // The record itself says only that there is a password. The text is passed beside it and stays
    // in memory.
    ASSERT_TRUE(list.Add(added, {"秘密"}));
    EXPECT_FALSE(list.Add(TsdbConnectionRecord{.account = "x"}, {"p"})) << "an incomplete record is not taken";
    ASSERT_TRUE(list.Save());
    const Bytes saved = *ReadFile(file);
    // Eight records of 304 bytes each, however many are in use.
    ASSERT_EQ(saved.size(), 2432u);
    const std::string_view text(reinterpret_cast<const char*>(saved.data()), saved.size());
    EXPECT_EQ(text.find("secret"), std::string_view::npos);
    EXPECT_EQ(text.find("秘密"), std::string_view::npos);
    EXPECT_EQ(text.find("px-secret"), std::string_view::npos);

    TsdbConnections again;
    again.Read();
    ASSERT_EQ(again.Connections().size(), 2u);
    EXPECT_EQ(again.At(1)->record.account.view(), "second");
    // A new run knows no password, and asks for it before it connects.
    EXPECT_TRUE(again.At(1)->password.empty());
    // There is no password to log in with, so the attempt is turned down before a link is opened.
    EXPECT_FALSE(again.Connect(1));
    // The records behind the removed one move up, and the second is the first in the file
    // afterwards.
    again.Remove(0);
    ASSERT_TRUE(again.Save());
    TsdbConnections after;
    after.Read();
    ASSERT_EQ(after.Connections().size(), 1u);
    EXPECT_EQ(after.At(0)->record.account.view(), "second");
}

TEST_F(Relay, ACutTsdbConnectionsFileIsKeptAsideAndToldNotWrittenOverByTheNextSave)
{
    const Path file = DataPath(TsdbConnections::FileName());
    // Far too short for eight records. The content is of no meaning and serves to recognise the
    // copy later.
    const Bytes cut(100, 0x41);
    ASSERT_TRUE(ReplaceFile(file, cut));
    std::vector<std::string> told;
    // Holds a reference to the list of this test, so it is taken back as soon as the file has been
    // read.
    SetDamagedFileTeller([&](const std::string& text) { told.push_back(text); });
    TsdbConnections list;
    list.Read();
    SetDamagedFileTeller({});
    EXPECT_TRUE(list.Connections().empty());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("原文件已保留为“connection2.set.damaged”"), std::string::npos);

    TsdbConnectionRecord added{.account = "second", .address = "10.0.0.2", .port = 9002};
    added.password = {TsdbConnectionRecord::kPasswordMark};
    // Adding and saving is what would overwrite the file. The damaged one has been put aside under
    // another name by then.
    ASSERT_TRUE(list.Add(added, {"秘密"}));
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(*ReadFile(file.native() + ".damaged"), cut) << "the damaged copy stays as it was";
    EXPECT_TRUE(RemoveFile(file.native() + ".damaged"));
}

TEST_F(Relay, ATsdbConnectionLogsInWithItsAccount)
{
    TsdbConnections list;
    TsdbConnectionRecord record{.account = PracticeSettings::Read().userName, .address = "127.0.0.1", .port = m_port};
    // The mark declares that there is a password, which is given beside the record, as the record
    // does not carry it.
    record.password = {TsdbConnectionRecord::kPasswordMark};
    ASSERT_TRUE(list.Add(record, {PracticeSettings::Read().password}));
    ASSERT_TRUE(list.Connect(0));
    // The connection moves on by being checked. The wait ends as soon as it is neither connecting
    // nor logging in, whichever way that went.
    ASSERT_TRUE(WaitUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        list.Supervise();
        const auto state = list.At(0)->entry.GetState();
        return state != CVQHqServerEntry::State::Connecting && state != CVQHqServerEntry::State::LoggingIn;
    }));
    EXPECT_NE(list.At(0)->entry.GetState(), CVQHqServerEntry::State::Idle) << list.At(0)->entry.StatusText();
    const auto links = CVZNetWorkServer::Links();
    EXPECT_TRUE(std::ranges::any_of(links, [&](const VZLinkInfo& link) {
        // The two slots of the link hold the account and its state. Both are looked for on the
        // same link, since other links have texts of their own.
        return link.texts.contains(0x4003) && link.texts.at(0x4003) == record.account.view() &&
               link.texts.at(0x4010) == "已经登录!";
    }));
    list.Disconnect(0);
}

TEST(TsdbList, OtherWindowsAskForARecordAndWhetherItIsConnected)
{
    CVQWndTSDBServiceList window;
    TsdbConnectionRecord record{.account = "tsdb", .address = "10.0.0.1", .port = 9001};
    record.password = {TsdbConnectionRecord::kPasswordMark};
    ASSERT_TRUE(window.Connections().Add(record, {"secret"}));
    using Query = CVQWndTSDBServiceList::Query;
    // Other windows get the record as a pointer inside a general value. It is empty for a row that
    // does not exist, so it can be tested before use.
    const auto* asked = window.GetVQData(Query::RecordOf, 0).As<const TsdbConnectionRecord*>();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->account.view(), "tsdb");
    EXPECT_FALSE(window.GetVQData(Query::RecordOf, -1));
    EXPECT_FALSE(window.GetVQData(Query::RecordOf, 1));
    // Three answers have to be kept apart: 0 for a row that is not connected, -1 for no such row,
    // whether the number is too high or negative.
    EXPECT_EQ(window.GetVQData(Query::IsConnectedAt, 0).Int(), 0);
    EXPECT_EQ(window.GetVQData(Query::IsConnectedAt, 8).Int(), -1);
    EXPECT_EQ(window.GetVQData(Query::IsConnectedAt, -1).Int(), -1);
}

TEST(TsdbDialog, OkNeedsAServerAnAccountAndAPassword)
{
    CDialog_TSDBSvr dialog;
    std::string reason;
    // Fills the dialog as if a user had typed and presses OK. An empty text stands for acceptance,
    // and otherwise it is the reason shown.
    const auto refusal = [&](const TsdbConnectionRecord& record, std::string_view typed) {
        dialog.SetRecord(record);
        dialog.typedPassword = typed;
        return dialog.Complete(&reason) ? std::string() : reason;
    };
    // The server is asked for before the account and the account before the password, so the user
    // is led through the fields one by one.
    EXPECT_EQ(refusal({.account = "a"}, "p"), "请输入服务器IP!");
    EXPECT_EQ(refusal({.address = "1.2.3.4"}, "p"), "请输入账号!");
    EXPECT_EQ(refusal({.account = "a", .address = "1.2.3.4"}, ""), "请输入密码!");
    EXPECT_EQ(refusal({.account = "a", .address = "1.2.3.4"}, "p"), "");
    EXPECT_TRUE(dialog.Edited().IsComplete());
    // One that has a password keeps it when none is typed.
    EXPECT_EQ(refusal(dialog.Edited(), ""), "");
}

// Needs the windows of the user interface but no feed and no relay.
class ServiceDialog : public test::UiTest {};

TEST_F(ServiceDialog, WritesToTheSettingsFileThatEveryoneReadsAlsoOnANewInstallation)
{
    // The file may not exist yet, as the test is about the one that the dialog makes by itself.
    ASSERT_FALSE(FileExists(DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI))));
    CDialog_HQService dialog{ServiceSettingsFile{}};
    // Set up before the dialog opens, as DoModal does not return until it is closed. The box that
    // follows the click gets its answer in advance too.
    AnswerModal([&](CWnd& shown) {
        AnswerBox(IDOK);
        ClickText(shown, "确定");
    });
    ASSERT_EQ(dialog.DoModal(nullptr), IDOK);
    EXPECT_EQ(GetSettingsFile().GetText("DATASERVER", "MemFile"), "On");
    // Read once through the program's settings and once straight from the file on disk. Both have
    // to find the value, or the dialog wrote somewhere else.
    EXPECT_EQ(IniFile::LoadOrEmpty(DataRoot() / "TradeTerm.ini").GetText("DATASERVER", "MemFile"), "On");
    // On a file system that tells upper and lower case apart, this name would be a second file.
    EXPECT_FALSE(FileExists(DataRoot() / "tradeterm.ini")) << "no second file that nobody reads";
}

TEST(ReceiveDialog, OkNeedsAUserAndAPasswordAndKeepsOnlyTheMarketsShown)
{
    CDialog_SetHqReceive dialog;
    // All markets set, also those without a box, and a limit of silence that is too low.
    dialog.SetNewRecord({.markets = 0xFFFFFFFF, .silenceLimit = 2});
    std::string reason;
    EXPECT_FALSE(dialog.Complete(&reason));
    EXPECT_EQ(reason, "请输入用户名!");
    StoredConnection named{.markets = 0xFFFFFFFF, .user = "relay", .resumeFromNow = 5, .silenceLimit = 2};
    dialog.SetEditRecord(named);
    EXPECT_FALSE(dialog.Complete(&reason));
    EXPECT_EQ(reason, "请输入用户密码!");
    dialog.typedPassword = "p";
    ASSERT_TRUE(dialog.Complete());
    // Hong Kong's financial market (bit 9) has a box beside the exchange's.
    EXPECT_EQ(dialog.Edited().markets, 0x00FFFECFu);
    // The limit of 2 is raised to the least allowed, 10, and the 5 for resuming is not a valid
    // choice and becomes 0.
    EXPECT_EQ(dialog.Edited().silenceLimit, 10);
    EXPECT_EQ(dialog.Edited().resumeFromNow, 0);
    EXPECT_EQ(dialog.Edited().PasswordDigest(), GetMD5("p"));
    // A stored password stays when none is typed.
    dialog.SetEditRecord(dialog.Edited());
    ASSERT_TRUE(dialog.Complete());
    EXPECT_EQ(dialog.Edited().PasswordDigest(), GetMD5("p"));
}

TEST_F(Relay, ATerminalsReportOfWhatItHoldsIsShownAndPassedOn)
{
    ASSERT_TRUE(
        IniFile::Update(DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI)), "UserDef", "SendHQ_OnlineInfo", "1"));
    RelayService& relay = *DataService().FindPart<RelayService>();
    // The setting is in the file now, and the service is started again to take it up.
    relay.Stop();
    ASSERT_TRUE(relay.OnStartHQService());
    SecondTerminal terminal;
    const std::string user = PracticeSettings::Read().userName;
    ASSERT_EQ(LogIn(terminal, user).result, LoginAnswer::Result::Accepted);

    // Four words of 32 bits, 16 bytes in all. The first word is used only in the first item, where
    // it describes the whole report.
    struct Item {
        std::uint32_t lead, kind;
        std::int32_t held, total;
    };
    // Level 2 and its ticks; an unknown kind; one beyond the body is not read.
    std::vector<Item> items = {
        {0, 2551256578u, 150, 200}, {0, 2551256580u, 7, 9}, {0, 12, 1, 1}, {0, 2551256577u, 5, 6}};
    // The lower half of the word is the number of items and the upper half the size of one: 5 and
    // 16 give 0x00100005. Five are claimed while four were written.
    items[0].lead = 5 | sizeof(Item) << 16;
    Bytes report = ToBytes(BytesOfAll(items));
    // Cuts the last byte off, so that the fourth item is no longer whole. Its 5 and 6 must not
    // appear in the counters below.
    report.resize(report.size() - 1);
    terminal.Ask(TELEPACKET_STATUS_REPORT, report);
    terminal.Ask(TELEPACKET_HOME_ANSWER, BytesOfAll(std::string_view("在线")));
    EXPECT_TRUE(WaitUntil([&] { return practice::LastClientNote(user) == "在线"; }));
    const registry::ClientCounters counters = practice::LastClientCounters(user);
    // Held and total go side by side: 150 and 200 at the places 2 and 3, and 7 and 9 at the places
    // 6 and 7. The unknown kind leaves no trace.
    EXPECT_EQ(std::vector(counters.counts.begin(), counters.counts.begin() + 8),
              (std::vector<std::int32_t>{0, 0, 150, 200, 0, 0, 7, 9}));
    const auto links = CVZNetWorkServer::Links();
    EXPECT_TRUE(std::ranges::any_of(links, [](const VZLinkInfo& link) {
        // The same two items as a text in the list of links, written as held/total.
        return link.texts.contains(0x4020) && link.texts.at(0x4020).ends_with(" | L2:150/200;T2:7/9;");
    }));
}

TEST_F(Relay, AUserLoginIsCheckedByTheRegistryAndThenServed)
{
    const auto logIn = [&](SecondTerminal& terminal, std::string_view user) {
        Connect(terminal);
        // This login gives the name, the password and the version, and is answered by a record of
        // its own with a number as the result.
        TimeSeriesLogin login{.user = user, .password = PracticeSettings::Read().password, .version = {6, 0, 1, 0}};
        terminal.Ask(TELEPACKET_TS_LOGIN, BytesOf(login));
        EXPECT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_TS_LOGIN) > 0; }));
        const std::vector<Bytes> answers = terminal.Take(TELEPACKET_TS_LOGIN);
        return answers.empty() ? TimeSeriesLoginAnswer{} : ReadRecord<TimeSeriesLoginAnswer>(answers[0]);
    };
    SecondTerminal stranger;
    const TimeSeriesLoginAnswer refused = logIn(stranger, "stranger");
    EXPECT_EQ(+refused.result, 0u);
    EXPECT_EQ(refused.refusal.view(), "用户名称或密码错误!");
    EXPECT_TRUE(WaitUntil([&] { return stranger.Closed(); }));

    SecondTerminal user;
    const std::string name = PracticeSettings::Read().userName;
    const TimeSeriesLoginAnswer accepted = logIn(user, name);
    ASSERT_EQ(+accepted.result, 1u);
    EXPECT_EQ(accepted.displayName.view(), name);
    // The markets granted are a mask of bits, here the two of the settings.
    EXPECT_EQ(+accepted.markets, MarketBit(Market::SZ) | MarketBit(Market::SH));
    LoadMarkets(user);
    // A second login on the same link is not answered.
    user.Ask(TELEPACKET_TS_LOGIN, BytesOf(TimeSeriesLogin{.user = name}));
    // The link still shows the user as logged in after the second login was sent, so that login
    // has not reset the session.
    const auto links = CVZNetWorkServer::Links();
    EXPECT_TRUE(std::ranges::any_of(links, [&](const VZLinkInfo& link) {
        return link.texts.contains(0x4003) && link.texts.at(0x4003) == name && link.texts.at(0x4010) == "已经登录!";
    }));
    EXPECT_EQ(user.Count(TELEPACKET_TS_LOGIN), 0u);
}

TEST_F(Relay, ADownstreamRelaysStatusRecordComesBackWithTheRegistrysValue)
{
    SecondTerminal relay;
    ASSERT_EQ(LogIn(relay, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    registry::OnlineStatus status{.kind = 1};
    // A value that is not zero, so that bytes cut off and read as zeros can be told from those
    // that were sent.
    status.data.fill(7);
    relay.Ask(TELEPACKET_HOME_DATA_LONG, BytesOf(registry::OnlineStatus{}));  // names no kind: nothing comes back
    relay.Ask(TELEPACKET_HOME_DATA_LONG, BytesOf(status));
    // A short record reads as zeros beyond its end, and is answered whole.
    relay.Ask(TELEPACKET_HOME_DATA_LONG, BytesOf(status).first(30));
    ASSERT_TRUE(WaitUntil([&] { return relay.Count(TELEPACKET_HOME_DATA_LONG) >= 2; }));
    const std::vector<Bytes> answers = relay.Take(TELEPACKET_HOME_DATA_LONG);
    // Three records were sent, and the one without a kind is missing here. The answers stay in the
    // order of the others.
    ASSERT_EQ(answers.size(), 2u);
    for (const Bytes& answer : answers)
        ASSERT_EQ(answer.size(), sizeof(registry::OnlineStatus));
    const auto whole = ReadRecord<registry::OnlineStatus>(answers[0]);
    EXPECT_EQ(whole.data, status.data);
    EXPECT_GE(+whole.registryValue, 1);
    const auto cut = ReadRecord<registry::OnlineStatus>(answers[1]);
    // The first thirty bytes reach up to data[5]. What lies behind them is 0 in the answer, which
    // still has its full size.
    EXPECT_EQ(cut.data[5], 7);
    EXPECT_EQ(cut.data[6], 0);
}

TEST_F(Relay, TheNewestRecordsOfARecordFileComeNewestFirstAndOnlyFromTheFile)
{
    constexpr int kRecords = 5;
    ByteWriter file;
    file.Write(RecordFileHead{.count = kRecords + 3});  // the head claims more than there are
    for (int n = 0; n < kRecords; ++n) {
        // The records are filled with one letter each, from 'a' for the oldest to 'e' for the
        // newest, so a single byte tells which one came.
        Bytes record(RecordFileHead::RecordSize, static_cast<std::uint8_t>('a' + n));
        file.WriteBytes(record);
    }
    ASSERT_TRUE(ReplaceFile(DataPath("basedata\\records.dat"), file.View()));
    SecondTerminal terminal;
    ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    // An answer's records point into the last body taken.
    Bytes body;
    // Writes the request and then puts the given value over its first four bytes, so a request can
    // claim another place for the records than the proper one.
    const auto ask = [&](std::string_view path, int held, int wanted, std::uint32_t recordsAt = 280) {
        Bytes request = WriteLastRecordsRequest(path, held, wanted);
        std::memcpy(request.data(), &recordsAt, sizeof recordsAt);
        terminal.Ask(TELEPACKET_LAST_RECORDS, request, 107);
        EXPECT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_LAST_RECORDS) > 0; }));
        body = terminal.Take(TELEPACKET_LAST_RECORDS).at(0);
        return ReadLastRecords(body).value();
    };
    // Makes a text of the first letters, in the order in which the records came: "ed" is the
    // newest and the one before it.
    const auto firstBytes = [](const LastRecords& answer) {
        std::string bytes;
        for (const ByteView record : answer.records)
            bytes += static_cast<char>(record[0]);
        return bytes;
    };
    struct Case {
        int held, wanted;
        std::uint32_t recordsAt;
        std::string_view sent;
    };
    // With one held, the newest is skipped, and 100 wanted gives the four that remain. A negative
    // number held counts as none, and the odd place of the records is not followed. With nine held
    // of five there is nothing left to send.
    for (const auto& [held, wanted, recordsAt, sent] :
         {Case{0, 2, 280, "ed"}, Case{1, 100, 280, "dcba"}, Case{-7, 60, 100000, "edcba"}, Case{9, 3, 280, ""},
          Case{0, 0, 280, ""}}) {
        const LastRecords answer = ask("..\\basedata\\records.dat", held, wanted, recordsAt);
        // The number is worked out from the length of the file, 5, and not taken from its head,
        // which says 8. When nothing is wanted it is 0.
        EXPECT_EQ(answer.form.fileCount, wanted > 0 ? kRecords : 0);
        EXPECT_EQ(answer.form.recordsAt, 280u);
        EXPECT_EQ(firstBytes(answer), sent) << held << " " << wanted;
    }
    EXPECT_TRUE(ask("..\\..\\records.dat", 0, 5).records.empty());
}

TEST_F(Relay, TheMembersOfAnIndexComeFromUpstreamAsTheServerHasThem)
{
    const auto codes = Engine().GetDynStockCode(Market::SH);
    // Takes whichever index comes first in the table, so the test does not depend on a certain one
    // being there.
    const auto index = std::ranges::find_if(codes, [](const VQStockCode_Packet& code) { return IsIndex(code.type); });
    ASSERT_NE(index, codes.end());
    SecondTerminal terminal;
    ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    const IndexComponentsRequest request{.code = index->code.view(), .market = "SH"};
    terminal.Ask(TELEPACKET_INDEX_COMPONENTS, BytesOf(request), 108);
    ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_INDEX_COMPONENTS) > 0; }, 20000));
    const IndexComponents answer = ReadIndexComponents(terminal.Take(TELEPACKET_INDEX_COMPONENTS).at(0)).value();
    // Read after the answer has come, since the relay gets the members from its own server for
    // this request and then holds them itself.
    const auto members = Engine().GetLevel2_CSIIndexComponent("SH" + index->code.str());
    ASSERT_FALSE(members.empty());
    ASSERT_EQ(answer.components.size(), members.size());
    EXPECT_EQ(+answer.head.total, std::ssize(members));
    // The order is that of the server as well: members and weights are compared place by place.
    for (std::size_t n = 0; n < members.size(); ++n) {
        EXPECT_EQ(answer.components[n].stock.code.view(), members[n].code.view());
        EXPECT_EQ(answer.components[n].firstValue, members[n].weight);
    }
}

TEST_F(Relay, TheHongKongBrokersAreShownAsTheRelayHasThem)
{
    // Two brokers with their numbers of queues on each side. The version is what tells whether a
    // broker's details have changed.
    const std::vector<VQHQHKBrokerDebug_Index> index = {
        {.broker = 1234, .total = 3, .sellCount = 2, .buyCount = 1, .version = 7},
        {.broker = 88, .total = 1, .sellCount = 0, .buyCount = 1}};
    using Queue = VQHQHKBrokerDebug_Packet;
    // Given out of order on purpose, with the buying side first and the farther level before the
    // nearer.
    const std::vector<Queue> queues = {{.level = 1, .flags = 0, .stockNumber = 5, .price = 3000, .count = 2},
                                       {.level = 2, .flags = Queue::kSellSide, .stockNumber = 700, .price = 3900},
                                       {.level = 1, .flags = Queue::kSellSide, .stockNumber = 700, .price = 3800}};
    Engine()._PutHKBrokerIndex(index);
    // The broker and the version 7 match the index above, so the details belong to that state of
    // the broker.
    Engine()._PutHKBrokerDebugInfo(1234, 7, queues);
    SecondTerminal terminal;
    ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);

    terminal.Ask(TELEPACKET_HK_BROKER_INDEX, BytesOf(BrokerIndexRequest{.market = Market::HK}), 109);
    ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_HK_BROKER_INDEX) > 0; }));
    const auto counts = ReadBrokerIndex(terminal.Take(TELEPACKET_HK_BROKER_INDEX).at(0));
    // Broker, selling and buying count, in the order of the index.
    EXPECT_EQ(counts, (std::vector<BrokerCounts>{{1234, 2, 1}, {88, 0, 1}}));

    ByteWriter asked;
    asked.Write(BrokerDetailRequest{.count = 2});
    asked.Write(BrokerDetailRequest::Item{.broker = 1234});
    asked.Write(BrokerDetailRequest::Item{.broker = 4321});  // no such broker
    terminal.Ask(TELEPACKET_HK_BROKER_DATA, asked.View(), 110);
    ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_HK_BROKER_DATA) > 0; }));
    const auto details = ReadBrokerDetails(terminal.Take(TELEPACKET_HK_BROKER_DATA).at(0));
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(std::tuple(details[0].id, details[0].firstCount, details[0].secondCount, details[0].changeValue),
              std::tuple(std::int16_t{1234}, std::int16_t{2}, std::int16_t{1}, 7));
    ASSERT_EQ(details[0].entries.size(), 3u);
    // The selling side comes first with its levels in ascending order, 3800 and then 3900, and the
    // buying side with 3000 follows.
    EXPECT_EQ(std::tuple(details[0].entries[0].amount, details[0].entries[1].amount, details[0].entries[2].amount),
              std::tuple(3800, 3900, 3000));
}

TEST_F(Relay, TheExchangesPagesGoLineByLineAsTheyChange)
{
    // A page has numbered lines with a version for each. Only two of them are filled, and the
    // others stay at version 0 and are not sent.
    VQHQHKPageText_Packet page{.page = 301};
    page.lineVersions[0] = 1;
    page.lines[0] = "恒生指数";
    page.lineVersions[5] = 2;
    page.lines[5] = "HSI 17500";
    Engine()._PutHKPageTextIndex(std::vector<std::int16_t>{301});
    Engine()._PutHKPageText(page);
    SecondTerminal terminal;
    ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    terminal.Ask(TELEPACKET_HK_PAGE_TEXT_INDEX, BytesOf(PageIndexRequest{}), 111);
    ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_HK_PAGE_TEXT_INDEX) > 0; }));
    EXPECT_EQ(ReadPageIndex(terminal.Take(TELEPACKET_HK_PAGE_TEXT_INDEX).at(0)), std::vector<std::int16_t>{301});

    PageTextRequest asked{.page = 301};
    asked.lineVersions[5] = 2;  // held already
    terminal.Ask(TELEPACKET_HK_PAGE_TEXT, BytesOf(asked), 112);
    ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_HK_PAGE_TEXT) > 0; }));
    PageText text = ReadPageText(terminal.Take(TELEPACKET_HK_PAGE_TEXT).at(0));
    ASSERT_EQ(text.lines.size(), 1u);
    EXPECT_EQ(std::tuple(text.page, text.lines[0].number, text.lines[0].text), std::tuple(301, 0u, "恒生指数"));

    // The line gets a new version and a new text. The terminal does not ask again: its request
    // goes on, and it is sent the one line that changed.
    page.lineVersions[5] = 3;
    page.lines[5] = "HSI 17600";
    Engine()._PutHKPageText(page);
    ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_HK_PAGE_TEXT) > 0; }));
    text = ReadPageText(terminal.Take(TELEPACKET_HK_PAGE_TEXT).at(0));
    ASSERT_EQ(text.lines.size(), 1u);
    EXPECT_EQ(std::tuple(text.lines[0].number, text.lines[0].version, text.lines[0].text),
              std::tuple(5u, std::int16_t{3}, "HSI 17600"));
}

TEST_F(Relay, TheOptionsOfAnUnderlyingGoSideBySideAsTheyChange)
{
    // Makes the record of one strike, with the call as the first side and the put as the second.
    // The texts stand in for the quotes and can be compared as they are.
    const auto option = [](std::string_view series, std::int32_t strike, std::string_view call, std::string_view put) {
        VQHQHKOptions_Packet packet{.strike = strike};
        std::ranges::copy(series, packet.series.begin());
        std::ranges::copy(call, packet.sides[0].begin());
        std::ranges::copy(put, packet.sides[1].begin());
        return packet;
    };
    for (const auto& packet : {option("HSI", 17000, "C1.25", "P0.75"), option("HSI", 17200, "C1.05", "P0.95"),
                               option("HHI", 6000, "C0.50", "P0.50")})
        for (int side = 0; side < 2; ++side)
            Engine().SetHKOptionsData(packet, side);
    SecondTerminal terminal;
    ASSERT_EQ(LogIn(terminal, PracticeSettings::Read().userName).result, LoginAnswer::Result::Accepted);
    ByteWriter asked;
    asked.Write(OptionsRequest{.count = 1, .underlying = "HSI"});
    // The call of 17200 is held as it is.
    asked.Write(OptionsRequest::Item{.firstSide = ReadRecord<std::uint32_t>(BytesOfAll(std::string_view("C1.05"))),
                                     .option = 17200});
    terminal.Ask(TELEPACKET_HK_OPTIONS, asked.View(), 113);
    ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_HK_OPTIONS) > 0; }));
    OptionQuotes quotes = ReadOptionQuotes(terminal.Take(TELEPACKET_HK_OPTIONS).at(0));
    EXPECT_EQ(quotes.underlying.view(), "HSI");
    std::vector<std::pair<std::int32_t, int>> sides;
    for (const OptionSide& side : quotes.sides)
        sides.push_back({+side.option, side.side});
    // Both sides of 17000 and only the put of 17200. The options on the other underlying were not
    // asked for.
    EXPECT_EQ(sides, (std::vector<std::pair<std::int32_t, int>>{{17000, 0}, {17000, 1}, {17200, 1}}));

    // The call changes from "C1.25" to "C1.30", which shows in the first four bytes. The answer
    // that follows comes on the request made before and has this side alone.
    Engine().SetHKOptionsData(option("HSI", 17000, "C1.30", "P0.75"), 0);
    ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_HK_OPTIONS) > 0; }));
    quotes = ReadOptionQuotes(terminal.Take(TELEPACKET_HK_OPTIONS).at(0));
    ASSERT_EQ(quotes.sides.size(), 1u);
    // The classes, each once.
    terminal.Ask(TELEPACKET_HK_MARKET_INFO, BytesOf(MarketInfoRequest{}), 114);
    ASSERT_TRUE(WaitUntil([&] { return terminal.Count(TELEPACKET_HK_MARKET_INFO) > 0; }));
    const auto classes = ReadMarketInfo(terminal.Take(TELEPACKET_HK_MARKET_INFO).at(0));
    // Three records with two underlyings give two classes. They come in the order of their names,
    // although HSI was put in first.
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(TextOf(BytesOf(classes[0])).substr(0, 3), "HHI");
    EXPECT_EQ(TextOf(BytesOf(classes[1])).substr(0, 3), "HSI");
    EXPECT_STREQ(reinterpret_cast<const char*>(quotes.sides[0].text.data()), "C1.30");
}

TEST(HongKongData, TheEntriesNameWhatIsGranted)
{
    // Turns names into entries with a date far ahead, so that only the names decide.
    const auto of = [](std::vector<std::string_view> names) {
        std::vector<ServiceItem> entries;
        for (const std::string_view name : names)
            entries.push_back({name, 20991231});
        return HongKongDataOf(entries);
    };
    EXPECT_EQ(of({"SZ"}), 0u);
    // Each name adds a bit to the result, and one that is not of Hong Kong adds none.
    EXPECT_EQ(of({"HKSTOCK", "HKRPS"}), 3u);
    EXPECT_EQ(of({"HKSYS", "HKFOREX"}), 13u);
    // The delayed service has the bit 128. Alone it brings the bit 1 with it and gives 129, while
    // beside HKRPS it is 128 and 2, without the 1.
    EXPECT_EQ(of({"HKDELAY"}), 129u);
    EXPECT_EQ(of({"HKRPS", "HKDELAY"}), 130u);
}

}  // namespace
}  // namespace tt::quotes
