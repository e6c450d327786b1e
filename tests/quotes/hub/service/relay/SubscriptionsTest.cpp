// What a terminal tells the relay that it shows, and what the relay then pushes of a market without levels.

#include "base/Format.h"
#include "quotes/feedwire/api/Level1Blocks.h"
#include "quotes/feedwire/api/LinkMessages.h"
#include "quotes/feedwire/api/ListMessages.h"
#include "quotes/feedwire/api/MarketMessages.h"
#include "quotes/feedwire/api/Positions.h"
#include "quotes/feedwire/api/PushLists.h"
#include "quotes/feedwire/api/ServerSession.h"

#include <gmock/gmock.h>

namespace tt::feed {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// At most 10, because the code is built as "60000" and one digit.
constexpr int kShares = 6;
constexpr int kDate = 20260105;
/// A market's push answers once in this many poll rounds.
constexpr int kPace = 6;

// Counts on the engine giving the codes indexes in table order from kFirstStockIndex, so that
// Share(1) is 600001.
constexpr StockPosition Share(int n)
{
    return MakePosition(Market::SH, kFirstStockIndex + n);
}
constexpr StockPosition kSummary = MakePosition(Market::SH, 1);

// Only the first element varies. A test that needs keys differing elsewhere changes an element
// itself.
ListKey KeyOf(std::uint32_t name)
{
    return {name, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
}

/// A message of stocks: its key, count and option, and the positions in the compact form.
Bytes StockListBody(const ListKey& key, std::span<const StockPosition> stocks, std::uint32_t option = 0,
                    std::optional<std::uint32_t> count = {})
{
    // The count normally matches the positions written. Passing one makes the head claim another
    // number than the body holds, which is how the tests build a list that is too long.
    ByteWriter out;
    out.Write(SubscriptionHead{
        .key = key, .count = count.value_or(static_cast<std::uint32_t>(stocks.size())), .option = option});
    EncodePositions(out, stocks, PositionForm::Compact);
    return out.Take();
}

Packet MessageOf(MessageType type, ByteView body)
{
    return {{.type = type}, body};
}

/// A relay's session of a terminal that takes compact lists, with its lists; Shanghai is served without levels.
class Session final : public ServerSession {
public:
    explicit Session(const CVQTradeData& engine) : ServerSession(engine, ~0u, 1, PositionForm::Compact), lists(engine)
    {
    }
    // Runs while the lists and the overrides of this class still exist. In the base destructor the
    // lists would be gone and virtual calls would no longer reach this class.
    ~Session() override { EndRequests(); }

    // The id does two jobs: push requests put their market in it, and price pages use it as the
    // name by which a later release closes them.
    void Send(MessageType type, ByteView body = {}, int id = 100)
    {
        EXPECT_TRUE(Receive(MakePacket({.requestId = static_cast<std::int16_t>(id), .type = type}, body)));
    }

    /// The answers of one poll round.
    std::vector<std::pair<VQTELEPACKET_HEAD, Bytes>> Round()
    {
        // One poll may return several packets joined together. Each body is kept as its own Bytes,
        // so the answers outlive this local splitter.
        PacketSplitter answers;
        answers.Append(Poll());
        std::vector<std::pair<VQTELEPACKET_HEAD, Bytes>> bodies;
        while (const auto packet = answers.Next())
            bodies.emplace_back(packet->head, ToBytes(packet->body));
        return bodies;
    }

    // Trade raises this for the fixture's own session only. Other sessions that a test makes keep
    // their count at 0.
    int changes = 0;
    // 0 leaves the session in the foreground. A test sets it before it asks for pushes.
    int backgroundSeconds = 0;
    // The same object that DispatchOwn fills and Subscriptions() hands to the base class, so a
    // test sees the very counts that the pushes go by. It is built after the base class, whose
    // constructor must not use it.
    PushLists lists;

private:
    int Level(int) const override { return 0; }
    bool HasStatistics() const override { return true; }
    int Changes() const override { return changes; }
    bool Knows(StockPosition position) const override { return CodeAt(position) != nullptr; }
    void Watch(StockPosition, StreamKind) override {}
    int Today() const override { return kDate; }
    // The clock stands still at 10:00:00, so intervals in these tests pass by counting poll
    // rounds, 20 to the second.
    int Seconds() const override { return 36000; }
    int BackgroundSeconds() const override { return backgroundSeconds; }
    bool PacesMarketPushes() const override { return true; }
    std::vector<SystemSettings::ClassFile> ClassFiles() override { return {}; }
    std::shared_ptr<const ServedFile> FindFile(std::string_view) override { return nullptr; }
    // Take returns false for a message that is no list, such as a price table request, which the
    // session still answers.
    bool DispatchOwn(const Packet& request) override { return lists.Take(request, Form()); }
    PushLists* Subscriptions() override { return &lists; }
};

class Subscriptions : public testing::Test {
protected:
    Subscriptions()
    {
        // A member rather than a local, so that a test can load the same day a second time.
        shanghai = {.date = kDate, .kind = 5, .sessions = server.MarketSet(Market::SH).sessions};
        for (int n = 0; n < kShares; ++n)
            shanghai.codes.push_back(
                {.code = Format("60000%d", n), .type = SecurityType::AShare, .decimals = 2, .lotSize = 100});
        // Both engines get the same table, so a position in a push means the same share when the
        // client decodes it.
        for (CVQTradeData* engine : {&server, &client}) {
            engine->SetDataLevel(Market::SH, 0);
            engine->ApplyCodeTable(Market::SH, shanghai);
        }
        // Gives each share a quote before the test starts, so a first push has something to carry.
        for (int n = 0; n < kShares; ++n)
            Trade(Share(n), 100);
    }

    /// One more trade of the share at 10.10 yuan.
    void Trade(StockPosition position, std::int32_t volume)
    {
        // Starts from the record as it stands, so volume and trade count grow from one call to the
        // next.
        KrvDynamicData_Packet quote = *server.GetDynRecord(position);
        quote.date = kDate;
        // The first trade is at 34203, or 9:30:03 in seconds of the day, and each later one 3
        // seconds on, so the time of a share moves only forward.
        quote.time = std::max(quote.time, 34200) + 3;
        // Prices are in units of 1/10000 yuan: 100000 is 10.00, and the limits below are 11.00 and
        // 9.00.
        quote.previousClose = quote.open = quote.low = 100000;
        quote.high = quote.last = 101000;
        quote.upperLimit = 110000;
        quote.lowerLimit = 90000;
        // The inner assignment runs first. After trades of 100 and 300, lastVolume is 300 and
        // volume is 400.
        quote.volume += quote.lastVolume = volume;
        ++quote.trades;
        server.OnProcessorKrvDynamicData(position, quote);
        // Reports the trade through Changes(), beside the record that the engine itself has
        // updated.
        ++session.changes;
    }

    /// Asks for the pushes of Shanghai: with its changes only, or with every stock.
    void AskPushes(MessageType type) { session.Send(type, BytesOf(std::uint8_t{0}), Market::SH); }

    /// The blocks of a session's push answers, round by round, as the client's engine takes them.
    std::vector<std::vector<StockPosition>> BlocksByRound(Session& pusher, int rounds)
    {
        // A round without blocks keeps its empty entry, so the index stays the number of the
        // round.
        std::vector<std::vector<StockPosition>> blocks(static_cast<std::size_t>(rounds));
        for (auto& round : blocks) {
            for (const auto& [head, body] : pusher.Round()) {
                ByteReader in(body);
                // An answer that only marks the end of the data has no blocks to decode.
                if (in.Read<DynRecordsHead>().count == DynRecordsHead::EndOfData)
                    continue;
                EXPECT_LE(body.size(), 8192u) << "the budget of an answer of a market without levels";
                while (!in.AtEnd()) {
                    // The client engine is shared by every session of the test, and the decoder
                    // gets the rest of the body because a block's length is known only after
                    // decoding.
                    const DecodedBlock block = DecodeDynRecordBlock(client, in.Rest(), Market::SH);
                    // A length of 0 means that no block could be read. Going on would skip nothing
                    // and loop for ever.
                    if (block.length == 0)
                        break;
                    in.Skip(block.length);
                    round.push_back(block.position);
                }
            }
        }
        return blocks;
    }

    /// The shares that a session's pushes of that many rounds carry, each once, in the order of their first blocks.
    std::vector<StockPosition> PushedBy(Session& pusher, int rounds = 1)
    {
        // Duplicates are dropped across rounds as well as within one, and the first place is kept,
        // so tests can check the order of sending. The summary is left out and has to be counted
        // from BlocksByRound.
        std::vector<StockPosition> pushed;
        for (const std::vector<StockPosition>& round : BlocksByRound(pusher, rounds))
            for (const StockPosition position : round)
                if (position != kSummary && std::ranges::find(pushed, position) == pushed.end())
                    pushed.push_back(position);
        return pushed;
    }
    // Each call polls the session, so even a call whose result is ignored moves its rounds on. The
    // tests use that to get the first answer out of the way.
    std::vector<StockPosition> Pushed(int rounds = 1) { return PushedBy(session, rounds); }

    /// Whether the pushes of that many rounds carry the share.
    bool Pushes(StockPosition position, int rounds = 1)
    {
        // Polls all the rounds asked for, even when the share comes in the first one, so callers
        // can add up rounds exactly.
        const std::vector<StockPosition> pushed = Pushed(rounds);
        return std::ranges::find(pushed, position) != pushed.end();
    }

    // The engines stand before the session because it is built on the server. Being declared last,
    // it is also destroyed first, while the server still exists.
    CVQTradeData server{DataPath("relay")}, client{DataPath("terminal")};
    Level2CodeTable shanghai;
    Session session{server};
};

TEST_F(Subscriptions, AWatchedListCountsItsStocksOnceAndTheSameKeyReplacesIt)
{
    PushLists& lists = session.lists;
    const std::array watched{Share(0), Share(3), MakePosition(Market::SH, 0), kSummary};
    session.Send(TELEPACKET_QUOTE_ROWS, StockListBody(KeyOf(1), watched));
    // Sent twice on purpose: if the second message added to the first, the counts below would be
    // 2.
    session.Send(TELEPACKET_QUOTE_ROWS, StockListBody(KeyOf(1), watched));
    EXPECT_THAT(session.Round(), IsEmpty()) << "a list is never answered";
    ASSERT_EQ(lists.WatchedLists().size(), 1u);
    EXPECT_EQ(lists.WatchedLists()[0].markets, MarketBit(Market::SH));
    EXPECT_EQ(lists.Watchers(Share(0)), 1);
    EXPECT_EQ(lists.Watchers(Share(3)), 1);
    EXPECT_EQ(lists.Watchers(MakePosition(Market::SH, 0)), 0) << "indexes 0 and 1 are never counted";
    EXPECT_EQ(lists.Watchers(kSummary), 0);

    // Another window's list of the same stock counts it again; a count of 0 takes its list away.
    session.Send(TELEPACKET_QUOTE_ROWS, StockListBody(KeyOf(2), std::array{Share(3)}));
    EXPECT_EQ(lists.Watchers(Share(3)), 2);
    // Only the list with key 1 goes, so Share(3) keeps the one watcher that it has from key 2.
    session.Send(TELEPACKET_QUOTE_ROWS, StockListBody(KeyOf(1), {}));
    EXPECT_EQ(lists.WatchedLists().size(), 1u);
    EXPECT_EQ(lists.Watchers(Share(0)), 0);
    EXPECT_EQ(lists.Watchers(Share(3)), 1);
    lists.Unwatch(Share(0));
    EXPECT_EQ(lists.Watchers(Share(0)), 0) << "never below 0";

    // A count beyond the longest list only unsubscribes, as does a compact list that runs past its message.
    session.Send(TELEPACKET_QUOTE_ROWS, StockListBody(KeyOf(2), std::array{Share(3)}, 0, PushLists::kLongestList + 1));
    EXPECT_THAT(lists.WatchedLists(), IsEmpty());
    EXPECT_EQ(lists.Watchers(Share(3)), 0);
    Bytes cut = StockListBody(KeyOf(2), std::array{Share(1), Share(4), Share(5)});
    // The head still says three stocks while the last position has lost a byte. The whole list is
    // dropped, including Share(1), which could have been read.
    cut.pop_back();
    session.Send(TELEPACKET_QUOTE_ROWS, cut);
    EXPECT_THAT(lists.WatchedLists(), IsEmpty());
    EXPECT_EQ(lists.Watchers(Share(1)), 0);

    // A market that starts again forgets its counts.
    session.Send(TELEPACKET_QUOTE_ROWS, StockListBody(KeyOf(2), std::array{Share(1)}));
    // Clears the lists together with the counts. A list left behind would later take away watchers
    // that are no longer counted.
    lists.ResetSubscriptions(Market::SH);
    EXPECT_EQ(lists.Watchers(Share(1)), 0);
    EXPECT_THAT(lists.WatchedLists(), IsEmpty());
}

TEST_F(Subscriptions, EachListKeepsWhatItsMessageSaysWithinItsBody)
{
    // Separate from the session's lists and fed directly, so no poll round or page has a part in
    // the results.
    PushLists lists(server);
    const auto take = [&](MessageType type, ByteView body) {
        EXPECT_TRUE(lists.Take(MessageOf(type, body), PositionForm::Compact));
    };
    // False tells the caller that the message is not a list and is still to be handled.
    EXPECT_FALSE(lists.Take(MessageOf(TELEPACKET_PRICE_TABLE, {}), PositionForm::Compact));

    // The push list's interval lies between 10 and 60 seconds, 60 until a list says otherwise.
    EXPECT_EQ(lists.Pushed().seconds, 60);
    // The interval travels in the option field of the message.
    for (const auto& [asked, kept] : {std::pair(5, 10), std::pair(90, 60), std::pair(25, 25)}) {
        take(TELEPACKET_PUSH_STOCK_LIST, StockListBody({}, std::array{Share(1)}, asked));
        EXPECT_EQ(lists.Pushed().seconds, kept) << asked;
    }
    take(TELEPACKET_PUSH_STOCK_LIST, StockListBody({}, {}));
    EXPECT_THAT(lists.Pushed().positions, IsEmpty());

    // A rotating list keeps as many stocks as its body holds in the old form.
    ByteWriter rotating;
    // The head claims 1000 stocks but 300 follow, so the body sets the limit. They are in the
    // plain form of two bytes each, although the lists are told that the client takes compact
    // ones.
    rotating.Write(SubscriptionHead{.key = KeyOf(5), .count = 1000});
    std::vector<std::uint16_t> plain(300, ToPlainPosition(Share(2)));
    rotating.WriteArray(plain);
    take(TELEPACKET_MARKET_LISTS, rotating.View());
    ASSERT_EQ(lists.RotatingLists().size(), 1u);
    EXPECT_EQ(lists.RotatingLists()[0].positions.size(), 300u);

    // Priority lists are told apart by their whole key.
    ListKey other = KeyOf(5);
    // Differs from KeyOf(5) in the last element alone, so comparing only a part of the key would
    // make the two lists one.
    other[7] = 1;
    take(TELEPACKET_PRIORITY_LIST, StockListBody(KeyOf(5), std::array{Share(1)}));
    take(TELEPACKET_PRIORITY_LIST, StockListBody(other, std::array{Share(2)}));
    // The older list with this key is removed and the new one appended. The order becomes other,
    // then KeyOf(5), which is why index 1 holds Share(4).
    take(TELEPACKET_PRIORITY_LIST, StockListBody(KeyOf(5), std::array{Share(4)}));
    ASSERT_EQ(lists.PriorityLists().size(), 2u);
    EXPECT_THAT(lists.PriorityLists()[1].positions, ElementsAre(Share(4))) << "a replaced list goes to the end";

    // An alarm list: its items, and the key of the stock list that it scans when it names one.
    const auto alarmBody = [](std::uint32_t count, bool second) {
        // The body is the head, then count items, then a key only if the head announces one.
        NamedListHead head{.hasSecondName = second, .securityTypes = 0x3, .count = count};
        head.name[0] = 'A';
        ByteWriter out;
        out.Write(head);
        out.WriteArray(std::vector<SysAlarmParameter>(count, {.active = 1, .threshold = 50}));
        if (second)
            out.Write(KeyOf(9));
        return out.Take();
    };
    take(TELEPACKET_NAMED_LIST, alarmBody(2, true));
    ASSERT_EQ(lists.AlarmLists().size(), 1u);
    // A reference into the lists, to be used only until the next message, which may remove the
    // list.
    const AlarmList& alarms = lists.AlarmLists()[0];
    EXPECT_EQ(alarms.items.size(), 2u);
    EXPECT_EQ(alarms.secondKey, KeyOf(9));
    EXPECT_EQ(alarms.ScanTypes(), 0x3u);
    EXPECT_EQ(alarms.key[4], 0u) << "the stored head does not say that a second key follows";
    // The name is the same as before, so the refused message removes the list that was held.
    take(TELEPACKET_NAMED_LIST, alarmBody(16, false));
    EXPECT_THAT(lists.AlarmLists(), IsEmpty()) << "more kinds than there are only unsubscribe";
    Bytes noSecondKey = alarmBody(1, true);
    // Takes 8 bytes off the end, which leaves the announced key incomplete while the item before
    // it is whole.
    noSecondKey.resize(noSecondKey.size() - 8);
    take(TELEPACKET_NAMED_LIST, noSecondKey);
    EXPECT_THAT(lists.AlarmLists(), IsEmpty()) << "a second key cut short";

    // Code values: a mark for each stock that the engine knows.
    std::vector<CodeListItem> marks{{.code = "600001", .value = -3, .market = "SH"},
                                    {.code = "999999", .value = 7, .market = "SH"},
                                    {.code = "600004", .value = 9, .market = "SH"}};
    const Bytes values = MakeBody(std::uint32_t{3}, BytesOfAll(marks));
    // The count says 3 but the body ends after two items. The unknown 999999 uses up the second
    // place, so the mark of 600004 is never reached.
    take(TELEPACKET_CODE_LIST, ByteView(values).first(sizeof(std::uint32_t) + 2 * sizeof(CodeListItem)));
    EXPECT_EQ(lists.ValueOf(Share(1)), -3);
    EXPECT_EQ(lists.ValueOf(Share(4)), 0) << "beyond the body";
    take(TELEPACKET_CODE_LIST, MakeBody(std::uint32_t{0}, {}));
    EXPECT_EQ(lists.ValueOf(Share(1)), 0);
}

TEST_F(Subscriptions, APageOfAStoredListShowsItsStocksAndCountsThemWhileItIsOpen)
{
    const VQTradeData_StockClassType mine{.position = 7, .markets = MarketBit(Market::SH), .kind = 3};
    // A class type and a list key are the same bytes read in two ways. That is how a page asking
    // for a class type finds the list that the client stored under the key.
    const ListKey key = ReadRecord<ListKey>(BytesOf(mine));
    session.Send(TELEPACKET_SUBSCRIBE_LISTS, StockListBody(key, std::array{Share(4), Share(1)}));
    const auto askPage = [&](int id) {
        winInformation list;
        list.classType = mine;
        list.visibleLines = 10;
        session.Send(TELEPACKET_PRICE_TABLE, WritePriceTableRequest(MakePriceTableRequest(list), {}), id);
    };
    // Two requests for the same list under different ids are two open pages, and each counts its
    // stocks.
    askPage(104);
    askPage(105);
    std::vector<PricePage> pages;
    // Both pages come out of a single round. A body that cannot be read makes value() throw, which
    // fails the test.
    for (const auto& [head, body] : session.Round())
        if (head.type == TELEPACKET_PRICE_TABLE)
            pages.push_back(ReadPricePage(body, PositionForm::Compact).value());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(+pages[0].head.totalRows, 2);
    EXPECT_THAT(pages[0].positions, UnorderedElementsAre(Share(1), Share(4)));
    EXPECT_EQ(session.lists.Watchers(Share(1)), 2) << "two pages show it";

    // The id picks the page to close. The one opened as 104 stays, so the count goes from 2 to 1.
    session.Send(TELEPACKET_RELEASE_REQUESTS, {}, 105);
    EXPECT_EQ(session.lists.Watchers(Share(1)), 1);
    EXPECT_EQ(session.lists.Watchers(Share(2)), 0);

    // A code list is found by its key when no stock list has it; its unknown codes stay unknown.
    const VQTradeData_StockClassType holdings{.position = 8, .markets = MarketBit(Market::SH)};
    // Each entry has its code at byte 0 and its market at byte 16, with zeros elsewhere, which
    // also end the texts.
    std::array<std::array<std::uint8_t, 52>, 2> entries{};
    for (auto& entry : entries)
        std::ranges::copy(std::string_view("SH"), entry.begin() + 16);
    std::ranges::copy(std::string_view("600005"), entries[0].begin());
    std::ranges::copy(std::string_view("123456"), entries[1].begin());
    session.Send(
        TELEPACKET_SUBSCRIBE_ITEMS,
        MakeBody(ItemListHead{.key = ReadRecord<ListKey>(BytesOf(holdings)), .count = 2}, BytesOfAll(entries)));
    ASSERT_EQ(session.lists.CodeLists().size(), 1u);
    // The entry keeps its place in the stored list without a position, and the search by key below
    // leaves it out.
    EXPECT_EQ(session.lists.CodeLists()[0].entries[1].position, kNoPosition);
    EXPECT_THAT(session.lists.FindListByKey(holdings).value(), ElementsAre(Share(5)));
    // The search gives the stocks in the order of the message, not by index.
    EXPECT_THAT(session.lists.FindListByKey(mine).value(), ElementsAre(Share(4), Share(1)));
    EXPECT_FALSE(session.lists.FindListByKey({.position = 9}));
}

TEST_F(Subscriptions, AMarketOfChangesOnlyPushesTheStocksShownAndOneOfEveryStockPushesAll)
{
    AskPushes(TELEPACKET_MARKET_REFRESH);
    EXPECT_THAT(Pushed(), IsEmpty()) << "nothing is shown yet";

    session.Send(TELEPACKET_QUOTE_ROWS, StockListBody(KeyOf(1), std::array{Share(2)}));
    EXPECT_THAT(Pushed(), ElementsAre(Share(2)));
    // Both shares trade, but only Share(2) is on a list. Six rounds are sure to include the
    // market's next turn, so the absence of Share(3) is not a matter of pace.
    Trade(Share(2), 300);
    Trade(Share(3), 300);
    EXPECT_THAT(Pushed(kPace), ElementsAre(Share(2)));

    // A page that shows a stock has it pushed too.
    session.Send(TELEPACKET_SUBSCRIBE_LISTS, StockListBody(KeyOf(7), std::array{Share(3)}));
    winInformation list;
    // Names the list by its key read as a class type. The list alone does not count as shown;
    // opening the page is what adds a watcher to Share(3).
    list.classType = ReadRecord<VQTradeData_StockClassType>(BytesOf(KeyOf(7)));
    list.visibleLines = 5;
    session.Send(TELEPACKET_PRICE_TABLE, WritePriceTableRequest(MakePriceTableRequest(list), {}), 104);
    EXPECT_TRUE(Pushes(Share(3), 2));

    // A second session on the same engine, because the first has already asked for the shown
    // stocks only.
    Session all(server);
    all.Send(TELEPACKET_MARKET_UPDATE, {}, Market::SH);
    EXPECT_EQ(PushedBy(all).size(), std::size_t{kShares}) << "every share, none of them shown";
}

TEST_F(Subscriptions, ThePushListGoesWholeInEachOfItsIntervals)
{
    AskPushes(TELEPACKET_MARKET_REFRESH);
    Pushed();
    // The 5 seconds asked for are raised to the shortest interval, 10 seconds, or 200 rounds.
    session.Send(TELEPACKET_PUSH_STOCK_LIST, StockListBody({}, std::array{Share(4), kSummary}, 5));
    EXPECT_THAT(Pushed(), ElementsAre(Share(4))) << "at once, and never the summary";
    // With the round that sent the list, these 199 make up the 200 of the interval. The next
    // sending is then due within the six rounds below.
    EXPECT_FALSE(Pushes(Share(4), 199)) << "an unchanged stock that is not shown";
    EXPECT_THAT(Pushed(kPace), ElementsAre(Share(4))) << "again after 10 seconds of rounds, whole";
}

TEST_F(Subscriptions, PriorityListsComeFirstToClientsThatTakeEveryStock)
{
    AskPushes(TELEPACKET_MARKET_UPDATE);
    Pushed();
    session.Send(TELEPACKET_PRIORITY_LIST, StockListBody(KeyOf(3), std::array{Share(5)}));
    for (int n = 0; n < kShares; ++n)
        Trade(Share(n), 200);
    // One round is enough although the first answer has just gone out: the new list brings the
    // next one without waiting for the turn.
    const std::vector<StockPosition> pushed = Pushed();
    ASSERT_FALSE(pushed.empty());
    EXPECT_EQ(pushed.front(), Share(5));
    EXPECT_EQ(pushed.size(), std::size_t{kShares});

    // A rotating list goes next, in its turn.
    session.Send(TELEPACKET_MARKET_LISTS, StockListBody(KeyOf(6), std::array{Share(3), Share(1)}));
    for (int n = 0; n < kShares; ++n)
        Trade(Share(n), 200);
    const std::vector<StockPosition> next = Pushed();
    // Guards the iterator three places on in the next check.
    ASSERT_GE(next.size(), 3u);
    // The priority list stays ahead, then the rotating list follows in its own order, 3 before 1,
    // and not by index.
    EXPECT_THAT(std::vector(next.begin(), next.begin() + 3), ElementsAre(Share(5), Share(3), Share(1)));
}

TEST_F(Subscriptions, AStockThatRaisesAnAlarmOfTheClientIsPushedThoughItIsNotShown)
{
    AskPushes(TELEPACKET_MARKET_REFRESH);
    Pushed();
    NamedListHead head{.securityTypes = 1, .count = 1};
    ByteWriter alarms;
    alarms.Write(head);
    alarms.Write(SysAlarmParameter{.active = 1, .threshold = 100});  // lots
    alarms.Write(KeyOf(0));
    session.Send(TELEPACKET_NAMED_LIST, alarms.View());
    // At 100 shares a lot this is 500 lots, over the threshold of 100. The 500 shares of the next
    // trade are 5 lots and raise nothing.
    Trade(Share(1), 50'000);
    Trade(Share(2), 500);
    EXPECT_THAT(Pushed(), ElementsAre(Share(1)));

    // The next scan comes 120 rounds later.
    Trade(Share(3), 50'000);
    // Counted from the round of the first scan, these are rounds 1 to 118. The two polled next
    // take in the 120th, where the scan falls.
    EXPECT_FALSE(Pushes(Share(3), 118));
    EXPECT_THAT(Pushed(2), ElementsAre(Share(3)));

    // The same alarms for the stocks of one list, whatever their types.
    session.Send(TELEPACKET_SUBSCRIBE_LISTS, StockListBody(KeyOf(4), std::array{Share(4)}));
    // The name stays all zeros, as in the first message, so this list takes its place. No security
    // type is given, and the key that follows selects the stocks.
    head = {.hasSecondName = 1, .securityTypes = 0, .count = 1};
    ByteWriter named;
    named.Write(head);
    named.Write(SysAlarmParameter{.active = 1, .threshold = 100});
    named.Write(KeyOf(4));
    session.Send(TELEPACKET_NAMED_LIST, named.View());
    ASSERT_EQ(session.lists.AlarmLists().size(), 1u) << "it replaces the list of the same name";
    // Both trades pass the threshold, so only membership of the named list tells the two shares
    // apart.
    Trade(Share(4), 50'000);
    Trade(Share(5), 50'000);
    // Up to 120 rounds until the next scan, and up to six more until the market's turn to answer.
    EXPECT_THAT(Pushed(120 + kPace), ElementsAre(Share(4)));
}

TEST_F(Subscriptions, AMarketAnswersInOneRoundOfSixUnlessWhatTheClientShowsChanged)
{
    AskPushes(TELEPACKET_MARKET_UPDATE);
    // Takes the first full push out of the way, so that the loop sees only the steady pace.
    Pushed(kPace);
    std::vector<int> answered;
    // Twelve rounds hold two turns wherever the first one falls. With a trade in each round, a
    // round without an answer is due to the pace and not to a lack of news.
    for (int round = 0; round < 2 * kPace; ++round) {
        Trade(Share(round % kShares), 100);
        if (!Pushed().empty())
            answered.push_back(round);
    }
    ASSERT_EQ(answered.size(), 2u) << "a trade in every round";
    EXPECT_EQ(answered[1] - answered[0], kPace);

    // A stock that the client comes to show goes in the next round, whatever its turn.
    Session shown(server);
    shown.Send(TELEPACKET_MARKET_REFRESH, BytesOf(std::uint8_t{0}), Market::SH);
    // Uses up this session's turn, so an answer in the very next round can only come from the
    // newly shown stock.
    PushedBy(shown);
    Trade(Share(3), 100);
    shown.Send(TELEPACKET_QUOTE_ROWS, StockListBody(KeyOf(1), std::array{Share(3)}));
    EXPECT_THAT(PushedBy(shown), ElementsAre(Share(3)));
}

TEST_F(Subscriptions, AMarketLoadedAgainIsPushedAsIfTheClientHeldNoneOfIt)
{
    AskPushes(TELEPACKET_MARKET_UPDATE);
    ASSERT_EQ(Pushed(kPace).size(), std::size_t{kShares});
    EXPECT_THAT(Pushed(kPace), IsEmpty()) << "the client holds every share";

    // The same day loaded again keeps its quotes; the client is sent them whole all the same.
    server.ApplyCodeTable(Market::SH, shanghai);
    EXPECT_EQ(Pushed(kPace).size(), std::size_t{kShares});
    EXPECT_THAT(Pushed(kPace), IsEmpty());
}

TEST_F(Subscriptions, TheSummaryGoesWholeEvery120RoundsWhileTheMarketMovesOrToAClientOfEveryStock)
{
    // Counts from the blocks themselves, since PushedBy leaves the summary out.
    const auto summaries = [&](Session& pusher, int rounds) {
        int count = 0;
        for (const std::vector<StockPosition>& blocks : BlocksByRound(pusher, rounds))
            count += static_cast<int>(std::ranges::count(blocks, kSummary));
        return count;
    };
    Session all(server);
    all.Send(TELEPACKET_MARKET_UPDATE, {}, Market::SH);
    EXPECT_EQ(summaries(all, kPace), 1) << "the first answer carries it";
    // If the summary went in one of rounds 1 to 6, the next is due in one of rounds 121 to 126.
    // The 120 polled here are rounds 7 to 126, so exactly one falls inside.
    EXPECT_EQ(summaries(all, 120), 1) << "unchanged, and still sent";

    // A client of the stocks shown is not sent it again while nothing moves.
    AskPushes(TELEPACKET_MARKET_REFRESH);
    session.Send(TELEPACKET_QUOTE_ROWS, StockListBody(KeyOf(1), std::array{Share(2)}));
    EXPECT_EQ(summaries(session, kPace), 1);
    // Long enough for two turns of 120 rounds, both of which pass without a summary because no
    // trade came in between.
    EXPECT_EQ(summaries(session, 240), 0);
}

TEST_F(Subscriptions, InTheBackgroundTheWholeMarketGoesOnceInEachIntervalAndNoRotatingList)
{
    session.backgroundSeconds = 3;
    AskPushes(TELEPACKET_MARKET_UPDATE);
    EXPECT_EQ(Pushed(kPace).size(), std::size_t{kShares});
    session.Send(TELEPACKET_MARKET_LISTS, StockListBody(KeyOf(6), std::array{Share(3), Share(1)}));
    // That is 53 rounds: with the six before, 59 of the 60 in 3 seconds are used up. The whole
    // market is then due within the next six.
    EXPECT_THAT(Pushed(3 * 20 - kPace - 1), IsEmpty()) << "nothing changed, and the rotating list waits";
    EXPECT_EQ(Pushed(kPace).size(), std::size_t{kShares}) << "whole again after 3 seconds";

    // A client of the stocks shown takes them too, unasked.
    Session shown(server);
    shown.backgroundSeconds = 3;
    shown.Send(TELEPACKET_MARKET_REFRESH, BytesOf(std::uint8_t{0}), Market::SH);
    // No list was sent, so in the foreground this client would get nothing, as the test of a
    // market with changes only shows.
    EXPECT_EQ(PushedBy(shown).size(), std::size_t{kShares});
}

}  // namespace
}  // namespace tt::feed
