/*
 * Runs a practice quote server in memory and talks to it in packets as a terminal does, then
 * compares what the client has decoded with the market from which the server made it. Link ties
 * the pieces together: a request goes into the session, the replies are polled, split into packets
 * and applied to a client engine, and their bodies are handed to the test by message type. Market
 * time moves when a test advances the day, and the client learns of it once the session is
 * drained. Files are asked for in the same way and checked against the generated bars and plans.
 * The tests of settlements, alarms and the clock work on a trading day or a clock directly, some
 * of them across restarts.
 */
#include "practice/quotes/Session.h"

#include "practice/quotes/Rankings.h"
#include "practice/quotes/Records.h"

#include "base/Calendar.h"
#include "base/Codec.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/IniFile.h"
#include "frameworkapi/quoteengine/History.h"
#include "frameworkapi/quoteengine/TableFile.h"
#include "info/infocenter/api/InfoRecords.h"
#include "practice/market/Company.h"
#include "quotes/feedwire/api/HongKongMessages.h"
#include "quotes/feedwire/api/Level2Decoder.h"
#include "quotes/feedwire/api/LinkMessages.h"
#include "quotes/feedwire/api/ListMessages.h"
#include "quotes/feedwire/api/MarketMessages.h"
#include "quotes/feedwire/api/NewsIndexFile.h"
#include "quotes/feedwire/api/ServerAlarms.h"
#include "quotes/feedwire/api/SystemAlarms.h"
#include "quotes/feedwire/api/TeleDataFiles.h"
#include "quotes/feedwire/api/TitleFile.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tt::practice {
namespace {

using namespace feed;

// A Wednesday. Several tests write its neighbours out: 20261215 is the last finished day, 20261214
// the Monday, 20261212 a Saturday without any list. Another date here would need those changed
// with it.
constexpr int Today = 20261216;

/// A server, and the least client that follows it in an engine of its own.
struct Link {
    // The steps follow the order a terminal needs: login, settings, a code table for each market,
    // and only then the subscriptions, since records can be placed only once the client has the
    // tables. A step that gets no answer throws from at(0) or value(), so a test never runs on a
    // half-built link.
    explicit Link(int level, int time = At(10, 0), std::uint32_t served = MainlandMarkets, int date = Today)
        : day({{3, 60}, level}, {date, time}, DataPath("server")), folder(OfferFiles(day, DataPath("files"))),
          session(day, folder, served)
    {
        // A Hong Kong server names its services.
        const LoginAnswer login = ReadLoginAnswer(Ask(TELEPACKET_LOGIN_RESULT, BytesOf(TerminalLogin{})).at(0));
        EXPECT_EQ(login.result, LoginAnswer::Result::Accepted);
        EXPECT_EQ(login.positions, PositionForm::Compact);
        EXPECT_EQ(login.services.size(), served & MarketBit(tt::Market::HK) ? 5u : 0u);
        Ask(TELEPACKET_LEVEL2_RESYNC, BytesOf(MinuteOptions{}));
        SystemSettings settings = ReadSystemSettings(Ask(TELEPACKET_SYSTEM_SETTINGS).at(0)).value();
        EXPECT_EQ(settings.Mask(), served | MarketBit(SystemSettings::ClassMarket));
        // The class market is an extra entry beside the served ones. It is dropped here because
        // the loops below ask for a code table and a subscription for each entry that remains.
        std::erase_if(settings.markets,
                      [](const auto& market) { return market.number == SystemSettings::ClassMarket; });
        for (const SystemSettings::Market& market : settings.markets) {
            client.SetDataLevel(market.number, market.level);
            client.ApplyCodeTable(market.number, level > 0 ? Level2Table(market.number) : PlainTable(market.number));
            const VQHQDynamic_Head& head = *client.GetDynDataHead(market.number);
            // The settings announced a version for each table. Working it out again from the head
            // of the applied table shows that the client holds the table the server meant, also
            // for the plain form, whose date and stamp are copied by hand.
            EXPECT_EQ(TableVersion(head.date, head.count, head.tableStamp), market.version);
        }
        // Each call does a part of the preparation and returns true while more is left, so the
        // loop needs no body. It is finished before the subscriptions, which then start from a
        // prepared day.
        while (day.WarmUp()) {
        }
        // Above level 0 the market statistics are asked for with request id 0, the id by which a
        // later test releases them. At level 0 each market has its refresh under its own number as
        // the id.
        for (const SystemSettings::Market& market : settings.markets)
            Ask(level > 0 ? TELEPACKET_MARKET_STATISTICS : TELEPACKET_MARKET_REFRESH, Bytes{0},
                level > 0 ? 0 : market.number, served);
    }

    Level2CodeTable Level2Table(int market)
    {
        // The table is compressed as a whole and cut into chunks. They are joined in the order of
        // arrival and unpacked once at the end, because a chunk is only a part of the compressed
        // data.
        ByteWriter table;
        for (const Bytes& body :
             Ask(TELEPACKET_CODE_TABLE_L2,
                 BytesOf(Level2TableRequest{.marketNumber = static_cast<std::uint32_t>(market)}), market))
            table.WriteBytes(ReadHeaded<Level2TableChunk>(body)->data);
        return DecompressLevel2CodeTable(table.View()).value();
    }

    Level2CodeTable PlainTable(int market)
    {
        const PlainTableChunk chunk =
            ReadPlainTableChunk(Ask(TELEPACKET_CODE_TABLE_PLAIN, BytesOf(PlainTableRequest{}), market).at(0)).value();
        // The plain table comes in one answer and carries fewer fields. It is poured into the same
        // structure as the Level 2 table so that the constructor can apply either; the fields it
        // lacks keep their defaults.
        Level2CodeTable table = EmptyCodeTable(client, market, static_cast<int>(chunk.version.date));
        table.tableStamp = static_cast<int>(chunk.version.stamp);
        for (const PlainCode& code : chunk.codes)
            table.codes.push_back({.code = code.code,
                                   .name = code.name,
                                   .type = code.type,
                                   .decimals = code.decimals,
                                   .lotSize = static_cast<int>(code.lotSize)});
        return table;
    }

    /// The bodies of the answers.
    std::vector<Bytes> Ask(MessageType type, ByteView body = {}, int id = 100, std::uint32_t argument = 0)
    {
        // Replies are picked by message type and not by request id, so a body of the same type
        // that another open request brings lies in the same vector. Everything else that arrives
        // has still been applied to the client. With no reply of the type the vector is empty,
        // which some tests expect.
        EXPECT_TRUE(session.Receive(
            MakePacket({.requestId = static_cast<std::int16_t>(id), .type = type, .argument = argument}, body)));
        return Drain()[type];
    }

    std::map<MessageType, std::vector<Bytes>> Drain()
    {
        std::map<MessageType, std::vector<Bytes>> bodies;
        // An empty poll alone does not end the loop: the session may still be making a file in
        // pieces, and polling is what carries that on. It ends when a poll gives nothing and
        // nothing is being made.
        for (Bytes bytes; !(bytes = session.Poll()).empty() || session.IsMaking();) {
            splitter.Append(bytes);
            // What one poll returns need not be exactly one packet, so the bytes pass through the
            // splitter, and the inner loop takes out every packet that is complete by then.
            while (const auto packet = splitter.Next()) {
                Apply(*packet);
                // The packet is applied first and then copied into the map, so the bodies handed
                // out outlive the splitter's buffer, and by the time a test reads them the client
                // already reflects them.
                bodies[packet->head.type].push_back(ToBytes(packet->body));
            }
        }
        return bodies;
    }

    void Apply(const Packet& packet)
    {
        if (packet.head.type == TELEPACKET_MARKET_STATISTICS) {
            // The decoder must take in as many records as the head announces. The unary plus turns
            // the record's field into a plain integer value before the macro takes it by
            // reference; the same sign does this throughout the tests.
            EXPECT_EQ(decoder.DecodePush(packet.body), +ReadRecord<PushHead>(packet.body).count);
        } else if (packet.head.type == TELEPACKET_L2_STOCK_DATA) {
            EXPECT_TRUE(decoder.DecodeStockAnswer(packet.body));
        } else if (packet.head.type == TELEPACKET_LEVEL2_DYN_DATA) {
            EXPECT_TRUE(decoder.DecodeMinutesAnswer(packet.body));
        } else if (packet.head.type == TELEPACKET_MARKET_REFRESH) {
            // After the head come blocks of differing size, each with its own length in its first
            // byte: a first byte of 40 puts the next block 40 bytes on. A block that the client
            // cannot decode ends the walk through the assertion, which is possible here because
            // the method returns nothing.
            for (ByteView rest = packet.body.subspan(sizeof(DynRecordsHead)); !rest.empty();
                 rest = rest.subspan(rest.front()))
                ASSERT_GT(DecodeDynRecordBlock(client, rest, packet.head.Market()).length, 0u);
        }
    }

    void RunTo(int time)
    {
        // Goes in steps of three seconds and drains after each, so the client receives every push
        // on its own and not one sum at the end. The last step can pass the target by up to two
        // seconds if the distance is no multiple of three. A time already reached does nothing.
        while (day.Now().seconds < time) {
            day.AdvanceTo(day.Now().seconds + 3);
            Drain();
        }
    }

    /// A file of the server's folder, whole.
    Bytes FileOf(std::string_view path)
    {
        Bytes content;
        // A long file arrives as several answers, one block in each, in the order of the file, so
        // appending them restores it.
        for (const Bytes& body : Ask(TELEPACKET_FILE_WHOLE, WriteFileRequest({.path = std::string(path)}))) {
            const FileBlock block = ReadFileBlock(body).value();
            content.insert(content.end(), block.data.begin(), block.data.end());
        }
        return content;
    }

    template <class Request>
    static Request About(std::string_view code, Request request = {})
    {
        // The market is fixed to Shanghai, so tests of other markets call SetCode themselves. When
        // the request is given in braces the caller must name its type, as a braced list gives the
        // template nothing to deduce from.
        SetCode(request, code, "SH");
        return request;
    }

    // Looks in Shanghai alone. The result is an index into the generator's securities, and it is
    // negative for a code that is not listed there.
    int Id(std::string_view code) const { return day.Generator().Find(Exchange::Shanghai, code); }

    // The declaration order matters: members are built from top to bottom, the folder is made from
    // the day, and the session from both. They are destroyed the other way round, so the session
    // goes before what it refers to.
    TradingDay day;
    PracticeFolder folder;
    Session session;
    PacketSplitter splitter;
    // The client keeps its files in a folder of its own, apart from the server's. A day that it
    // can read back must therefore have come through packets or have been saved there by the test.
    CVQTradeData client{DataPath("client")};
    CVQLevel2Decoder decoder{client, ~0u, 1};
};

TEST(PracticeSession, TheNewsSettingsNameTheMatchSetOfThePaperBroker)
{
    // The terminal fetches them over its own: a match list opened before the first deal has its title.
    Link link(1, At(10, 0), MainlandMarkets);
    const auto settings = link.folder.Find("..\\vqconfig\\NewsSet.ini");
    ASSERT_TRUE(settings);
    const IniFile file(TextOf(settings->content));
    EXPECT_EQ(file.GetText("Match", "0"), "模拟券商成交公告");
    EXPECT_EQ(file.GetText("News", "0"), "财经要闻");
}

TEST(PracticeSession, ARelaysReceiveConnectionIsTurnedAwayAtOnceAndTold)
{
    Link link(2);
    const VQTELEPACKET_HQRESOURCE_LOGIN login{.user = "relay", .markets = MainlandMarkets, .version = {6, 0, 93, 0}};
    // This is another message than the terminal's login that the constructor sends. It must bring
    // exactly one reply in the same record form, with the result, the granted markets and the text
    // to show filled in.
    const std::vector<Bytes> answers = link.Ask(TELEPACKET_LOGIN, BytesOf(login));
    ASSERT_EQ(answers.size(), 1u) << "answered, not left waiting";
    const auto answer = ReadRecord<VQTELEPACKET_HQRESOURCE_LOGIN>(answers[0]);
    EXPECT_EQ(+answer.headLength, sizeof answer);
    EXPECT_NE(ReceiveLoginResult{answer.result}, ReceiveLoginResult::Accepted);
    EXPECT_EQ(+answer.markets, 0u);
    EXPECT_EQ(answer.loginText.view(), "不提供行情接收!");
}

TEST(PracticeSession, PushesKeepEveryQuoteCurrentAtEveryLevel)
{
    // Six links in all, one for each level and set of markets, and each runs two minutes, or forty
    // steps, so that the records compared have been through pushes and not just the first full
    // answer.
    for (const int level : {0, 1, 2}) {
        for (const std::uint32_t markets : {MainlandMarkets, HongKongMarkets}) {
            Link link(level, At(10, 0), markets);
            link.RunTo(At(10, 2));
            int checked = 0;
            for (int id = 0; const Security& security : link.day.Generator().Securities()) {
                const Ticker& ticker = link.day.TickerOf(id);
                // The id moves on here, ahead of the continue below, so that it stays in step with
                // the securities also when one is skipped. TickerOf above needs the value from
                // before the increment.
                const auto got = link.client.GetDynRecord(link.day.PositionOf(id++));
                // Securities of markets that this link does not serve have no record in the
                // client. The count after the loop makes sure that not everything was skipped.
                if (!got)
                    continue;
                SCOPED_TRACE(Format("%s at level %d", security.code, level));
                // The expected quote is made straight from the generator and the ticker, without
                // any packet, so a difference lies in the pushing, the encoding or the decoding.
                const KrvDynamicData_Packet want =
                    ToQuote(link.day.Generator(), ticker, link.client.MarketSet(MarketNumber(security)).kind);
                // A rate's quote of level 0 carries its selling prices alone.
                const bool bids = level > 0 || ClassOf(TypeWord(security)) != SecurityClass::Forex;
                // The fields that every level carries. Where the bid is not sent, both sides get 0
                // in its place, so that the same tuple serves all cases.
                const auto figures = [bids](const auto& r) {
                    return std::tuple(r.previousClose, r.last, r.high, r.upperLimit, r.volume, r.amount,
                                      bids ? r.book.bid.prices[0] : 0, r.breadth.advancers);
                };
                EXPECT_EQ(figures(*got), figures(want));
                // Only Level 2 has the whole book to compare. Below it the best bid among the
                // figures is all that is checked of the book.
                EXPECT_TRUE(level < 2 || got->book == want.book);
                EXPECT_GT(got->history.high[0], 0);
                EXPECT_TRUE(ticker.Plan().Suspended() || got->periods.ago[5].level > 0);
                ++checked;
            }
            EXPECT_GT(checked, markets == MainlandMarkets ? 100 : 2);
        }
    }
}

/// The latest day before the test's date on which a share of Shanghai or Shenzhen is suspended, and the share.
std::pair<int, std::string> LatestSuspension()
{
    // The settings are those that Link uses, so the share found here is suspended in the link's
    // market as well; the test asserts this again once its link stands.
    const Market market({3, 60}, Today);
    std::pair<int, std::string> latest;
    for (int id = 0; id < std::ssize(market.Securities()); ++id) {
        const Security& security = market.Securities()[id];
        for (const DayPlan& plan : market.Plans(id))
            if (security.IsAShare() && plan.Suspended())
                latest = std::max(latest, {market.Dates()[plan.day], security.code});
    }
    return latest;
}

TEST(PracticeSession, AHaltedShareIsQuotedWithTheMarketsTimeAndNoTradeNorBook)
{
    const auto [date, code] = LatestSuspension();
    ASSERT_NE(date, 0);
    for (const int level : {0, 2}) {
        SCOPED_TRACE(Format("%s on %d at level %d", code, date, level));
        Link link(level, At(10, 0), MainlandMarkets, date);
        int id = -1;
        // The code comes without its exchange, so both are tried. A failed search gives a negative
        // index, and the maximum keeps the one that succeeded.
        for (const Exchange exchange : {Exchange::Shanghai, Exchange::Shenzhen})
            id = std::max(id, link.day.Generator().Find(exchange, code));
        ASSERT_TRUE(link.day.TickerOf(id).Plan().Suspended());
        link.RunTo(At(10, 3));
        const auto got = link.client.GetDynRecord(link.day.PositionOf(id));
        ASSERT_TRUE(got);
        // A halted share does carry a time, in contrast to one that merely has not traded yet,
        // whose quote has the time 0 in the next test. That is how the two can be told apart when
        // both have no last price.
        EXPECT_GE(got->time, At(10, 0));
        EXPECT_EQ(got->previousClose, link.day.TickerOf(id).Plan().previousClose);
        // The price limits are there although nothing trades, and they lie strictly on either side
        // of the previous close.
        EXPECT_GT(got->upperLimit, got->previousClose);
        EXPECT_GT(got->previousClose, got->lowerLimit);
        EXPECT_EQ(std::tuple(got->last, got->volume, got->book.bid.prices[0], got->book.ask.prices[0]),
                  std::tuple(0, 0, 0, 0));
    }
}

TEST(PracticeSession, BeforeTheOpeningCallASharesQuoteCarriesNoTrade)
{
    // The clock runs from 9:00, when Shanghai's commodities open; a share's first trade is the call at 9:30.
    for (const int level : {0, 2}) {
        SCOPED_TRACE(level);
        Link link(level, At(9, 1), MainlandMarkets);
        const int id = link.Id("600000");
        ASSERT_FALSE(link.day.TickerOf(id).Plan().Suspended());
        link.RunTo(At(9, 3));
        // A negative slot marks a ticker that has not made any trade yet. It is checked on the
        // server's side first, so that the zeros in the client's quote below are known to mean
        // that and not a lost push.
        EXPECT_LT(link.day.TickerOf(id).Last().slot, 0);
        const auto got = link.client.GetDynRecord(link.day.PositionOf(id));
        ASSERT_TRUE(got);
        EXPECT_EQ(got->previousClose, link.day.TickerOf(id).Plan().previousClose);
        // Neither traded nor halted: the quote carries no time of the day.
        EXPECT_EQ(std::tuple(got->last, got->volume, got->time), std::tuple(0, 0, 0));
    }
}

TEST(PracticeSession, VolumesCompareWithTheUsualDayWhateverTheLot)
{
    // Hong Kong volumes are shown in shares, as its lots differ: a lot of 500 or of 10,000 must not enter a ratio.
    for (const std::uint32_t markets : {MainlandMarkets, HongKongMarkets}) {
        Link link(1, At(10, 30), markets);
        link.RunTo(At(10, 32));
        // Summed over all securities, because a single one may have traded nothing in its last
        // five minutes or nearly everything in them.
        double recent = 0;
        double wholeDay = 0;
        for (int id = 0; const Security& security : link.day.Generator().Securities()) {
            const Ticker& ticker = link.day.TickerOf(id);
            const StockPosition position = link.day.PositionOf(id++);
            const auto record = link.client.GetDynRecord(position);
            stock_hq quote;
            // The order of the conditions counts: the quote is filled by the last of them, and
            // only for a security that passed the others. The index, having no lot to compare, and
            // suspended securities, which have no volume, are left out.
            if (!record || security.kind == Kind::Index || ticker.Plan().Suspended() ||
                link.client.GetVQStockDynData(quote, position) == kNoPosition)
                continue;
            SCOPED_TRACE(Format("%s, %d shares a lot", security.code, security.lot));
            // The ratio's base is the usual day in the units of the volume beside it. Until the next quote, the
            // average of the last stored days can stand in for the server's and differ from it a little.
            const double usualShare = static_cast<double>(record->volume) / ticker.Plan().usualVolume;
            EXPECT_NEAR(quote[Field::Volume] / quote[Field::VolumeRatioBase], usualShare, 0.2 * usualShare);
            recent += quote[Field::TickVolume + 2];
            wholeDay += quote[Field::Volume];
        }
        // Five minutes of the hour that has passed.
        EXPECT_LT(recent, 0.3 * wholeDay) << markets;
    }
}

TEST(PracticeSession, StreamsHaveNoGapAndNoDoubleAcrossARestart)
{
    Link first(2);
    const StockPosition stock = first.day.PositionOf(first.Id("600000"));
    const StreamKind kinds[] = {StreamKind::Ticks, StreamKind::Matches, StreamKind::Steps, StreamKind::Queues,
                                StreamKind::Orders};
    // Each kind of stream gets a request id of its own, starting at 100, so that all of them stay
    // open side by side. The minutes below have 110, the id that is released at the end.
    for (const StreamKind kind : kinds)
        first.Ask(TELEPACKET_L2_STOCK_DATA, BytesOf(Link::About<Level2StockRequest>("600000", {.kind = kind})),
                  100 + static_cast<int>(kind));
    first.Ask(TELEPACKET_LEVEL2_DYN_DATA, BytesOf(Link::About<MinutesRequest>("600000")), 110);
    first.RunTo(At(10, 3, 30));

    // The first day has run 210 seconds, exactly 70 steps of three, so both stand at the same
    // moment. This one has made the morning again from the start of trading, without any client
    // having followed it.
    Link restarted(2, At(10, 3, 30));
    restarted.day.Watch(restarted.Id("600000"));
    for (int kind = 0; kind < kStreamKindCount; ++kind) {
        const PackedStream got = first.client.GetVQDynStream(static_cast<StreamKind>(kind), stock);
        EXPECT_GT(got.records, 30) << kind;
        // The packed bytes are compared and not the decoded records. A record lost or sent twice
        // between the first answer and the pushes would change them, and so would a difference in
        // how the restarted server makes the day.
        EXPECT_TRUE(got.bytes == restarted.day.Engine().GetVQDynStream(static_cast<StreamKind>(kind), stock).bytes)
            << kind;
    }
    const auto ticks = first.client.GetVQDynTickData(stock);
    const auto steps = first.client.GetVQDynStepData(stock);
    const auto volume = first.client.GetDynRecord(stock)->volume;
    // Every trade of the day is in exactly one tick, so the tick volumes must add up to the day's
    // volume in the quote. The steps are held to the same sum, which a gap or a double in either
    // would break.
    EXPECT_EQ(
        std::transform_reduce(ticks.begin(), ticks.end(), 0L, std::plus{}, std::mem_fn(&VQTickData_Packet::lastVolume)),
        volume);
    EXPECT_EQ(
        std::transform_reduce(steps.begin(), steps.end(), 0L, std::plus{}, std::mem_fn(&VQStepData_Packet::volume)),
        volume);
    EXPECT_GT(first.client.GetDynRecord(stock)->queues.bid.orderCount, 0);

    // The client tells the restarted server how far it holds the ticks. The answer starts at that
    // very mark and is no longer than its head: both servers are at the same moment, so nothing is
    // left to send.
    const StreamMark held = first.client.GetStreamCounters(StreamKind::Ticks, stock).confirmed;
    const Bytes answer =
        restarted.Ask(TELEPACKET_STOCK_TICK, BytesOf(Link::About<TickRequest>("600000", {.held = held}))).at(0);
    EXPECT_EQ(ReadRecord<TickAnswer>(answer).Piece().start, held);
    EXPECT_EQ(answer.size(), sizeof(TickAnswer));

    // A release names the type and the id of the request. Two and a half minutes pass afterwards,
    // ample for new minutes, and none may arrive. The test advances and drains by itself because
    // RunTo throws the bodies away.
    first.Ask(TELEPACKET_RELEASE_REQUESTS, WriteRelease(1, {TELEPACKET_LEVEL2_DYN_DATA, 110}));
    first.day.AdvanceTo(At(10, 6));
    EXPECT_FALSE(first.Drain().contains(TELEPACKET_LEVEL2_DYN_DATA));
}

TEST(PracticeSession, OnlyMissingBarsAndDaysAreSentAndTheyAgree)
{
    Link link(1);
    const auto fetch = [&](const BarsRequest& request, std::span<const std::int32_t> dates = {}) {
        std::vector<StoredBar> bars;
        const auto answers =
            link.Ask(TELEPACKET_MULTI_DAY_DATA_L2, MakeBody(Link::About("600000", request), CompressDate(dates)));
        // The last answer only closes the series and is marked so; it is left out of the loop and
        // checked after it. The parts come newest first, each in ascending order within itself, so
        // each is put in front of those already read.
        for (const Bytes& body : std::span(answers).first(answers.size() - 1)) {
            const auto answer = ReadHeaded<BarsAnswer>(body);
            const auto part = DeCompressVQKData(answer->data, answer->head.count).value();
            bars.insert(bars.begin(), part.begin(), part.end());
        }
        EXPECT_EQ(ReadRecord<BarsAnswer>(answers.back()).last, 1);
        return bars;
    };
    const std::vector<StoredBar> days = fetch({});
    ASSERT_GT(days.size(), 2500u);
    EXPECT_TRUE(std::ranges::is_sorted(days, {}, &StoredBar::date));
    // The request asks for everything, and the server stops at 2000 bars for this period, while
    // the days above are more than 2500.
    EXPECT_EQ(fetch({.period = Period::Minute30}).size(), 2000u);
    // The 10th lies as a hole among the held days and the 15th comes after the newest held. The
    // range claimed as held begins at the first trading date, so nothing older is sent, and today
    // is not among the finished days. That leaves just two bars.
    const std::int32_t held[] = {20261209, 20261211, 20261214};
    const auto missing = fetch({.oldestHeld = FirstTradingDate, .newestHeld = 20261214, .dateCount = 3}, held);
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(std::pair(missing[0].date(), missing[1].date()), std::pair(20261210, 20261215));

    // Of the last two finished days, the 14th and the 15th, the client already names the 14th, so
    // the answer holds the 15th alone. Its chunks are joined and saved as that day's ticks in the
    // client's own folder, from which they are read back.
    ByteWriter saved;
    for (const Bytes& body :
         link.Ask(TELEPACKET_HISTORY_DATA,
                  MakeBody(Link::About<HistoryRequest>("600000", {.days = 2, .dateCount = 3}), CompressDate(held))))
        saved.WriteBytes(ReadHeaded<HistoryAnswer>(body)->data);
    ASSERT_TRUE(link.client.SaveVQSaveData("600000", "SH", SaveKind::Ticks, 20261215, saved.View()));
    const VQTickData_Packet last = link.client.ReadVQTickData("600000", "SH", 20261215).records.back();
    // The last tick carries the running figures of its day, so its high and volume are those of
    // the whole day and must agree with the daily bar that came by another request. The amount may
    // differ by 10, as the two forms round it differently.
    const analysisdata bar = FromStoredBar(days.back(), SecurityType::AShare, Period::Day);
    EXPECT_EQ(std::tuple(last.price, last.high, last.volume),
              std::tuple(days.back().close, days.back().high, bar.volume));
    EXPECT_NEAR(last.amount, bar.amount, 10);

    // With both days held nothing is missing, and the server still answers, with a total of no
    // records, so that the client does not wait.
    const std::int32_t all[] = {20261214, 20261215};
    const Bytes end =
        link.Ask(TELEPACKET_HISTORY_DATA,
                 MakeBody(Link::About<HistoryRequest>("600000", {.days = 2, .dateCount = 2}), CompressDate(all)))
            .at(0);
    EXPECT_EQ(ReadRecord<HistoryAnswer>(end).total.records, 0);

    // Sent with Receive and not with Ask, because the interest is in another type of message: a
    // request for bars also brings the finance data of the share, even when the bars are held up
    // to today.
    link.session.Receive(MakePacket({.requestId = 100, .type = TELEPACKET_MULTI_DAY_DATA_L2},
                                    BytesOf(Link::About<BarsRequest>("600000", {.newestHeld = Today}))));
    const Bytes finance = link.Drain()[TELEPACKET_FINANCE_DATA].at(0);
    EXPECT_GT(GetVQ_fpfa_from_FPFA(DeCompressVQCQFP(ReadHeaded<FinanceAnswer>(finance)->data).value().at(0).plan).cash,
              0);
}

TEST(PracticeSession, TheCodeTablesGiveEachSecurityItsEnglishName)
{
    Link link(1);
    for (const int market : {tt::Market::SZ, tt::Market::SH}) {
        const std::span<const VQStockCode_Packet> codes = link.client.GetDynStockCode(market);
        ASSERT_FALSE(codes.empty());
        for (const VQStockCode_Packet& code : codes) {
            const Exchange exchange = market == tt::Market::SH ? Exchange::Shanghai : Exchange::Shenzhen;
            // The listed security is looked up by the code from the client's table, so the check
            // covers every row that was received, whatever the order of the rows.
            const Security& listed = link.day.Generator().Securities()[link.day.Generator().Find(exchange, code.code)];
            EXPECT_EQ(code.secondName.view(), listed.englishName) << code.code.view();
        }
    }
    // The composite goes by 999999 on the wire. The position found holds both the market and the
    // row, and the row leads into the same code table that was checked above.
    const StockPosition composite = link.client.SearchStockCode("999999", "SH");
    EXPECT_EQ(link.client.GetDynStockCode(tt::Market::SH)[RowOf(composite)].secondName.view(), "SSE COMPOSITE");
}

TEST(PracticeSession, APageIsSortedAndAnIndexListsItsMembers)
{
    Link link(1);
    winInformation list{.visibleLines = 10, .feedListVersion = 1};
    list.order() = {.mode = ListOrder::ByHeader, .direction = 1, .field = Field::Last};
    // The server is given the list itself, as positions in the code tables, and not the name of a
    // class. The members of the index serve as a list long enough to fill a page.
    for (const int id : link.day.Generator().Members(link.Id("999998")))
        list.feedList.push_back(link.day.PositionOf(id));
    const Bytes body =
        link.Ask(TELEPACKET_PRICE_TABLE, WritePriceTableRequest(MakePriceTableRequest(list), list.feedList)).at(0);
    const PricePage page = ReadPricePage(body, PositionForm::Compact).value();
    // The total counts all the rows of the list, while the page below holds only its first 20, for
    // a window that shows 10 lines.
    EXPECT_EQ(+page.head.totalRows, std::ssize(list.feedList));
    EXPECT_EQ(page.positions.size(), 20u);
    // Direction 1 puts the highest price first. The order is judged by the prices that the client
    // itself holds, so the ranking on the server and the quotes on the client must be of the same
    // moment.
    EXPECT_TRUE(std::ranges::is_sorted(page.positions, std::greater{},
                                       [&](StockPosition p) { return link.client.GetDynRecord(p)->last; }));

    const Bytes members =
        link.Ask(TELEPACKET_INDEX_COMPONENTS, BytesOf(IndexComponentsRequest{.code = "999998", .market = "SH"})).at(0);
    EXPECT_EQ(ReadIndexComponents(members).value().components.size(), list.feedList.size());
}

TEST(PracticeSession, RankingsFillFromTheMarketAndAreRenewed)
{
    Link link(2, At(10, 30));
    // The cases cover both sides of the book, and the industries, which have no side and send 0
    // for it.
    const struct {
        RankingKind kind;
        char side;
    } asked[] = {{RankingKind::Orders, 'B'},
                 {RankingKind::Cancels, 'A'},
                 {RankingKind::TotalCancels, 'B'},
                 {RankingKind::Industries, 0}};
    for (int id = 200; const auto [kind, side] : asked) {
        const RankingRequest request{.market = tt::Market::SH,
                                     .valueA = static_cast<std::uint32_t>(kind),
                                     .valueB = static_cast<std::uint8_t>(side),
                                     .valueC = SecurityType::AShare};
        // Rising ids keep the four rankings open at once. With one id for all, a later request
        // could take the place of the one before, and the renewals counted at the end depend on
        // all four.
        const std::vector<Bytes> bodies = link.Ask(TELEPACKET_LEVEL2_STATISTICS, BytesOf(request), id++);
        ASSERT_EQ(bodies.size(), 1u);
        // Drain does not apply this type to the client, so the test decodes the body itself before
        // it asks the client for the ranking under the same market, kind and side.
        ASSERT_TRUE(link.decoder.DecodeDynStatistics(bodies[0]));
        const Level2Ranking ranking =
            link.client.GetLevel2Ranking({.market = tt::Market::SH, .kind = kind, .side = side});
        SCOPED_TRACE(static_cast<int>(kind));
        if (kind == RankingKind::Industries) {
            ASSERT_FALSE(ranking.industries.empty());
            EXPECT_TRUE(std::ranges::is_sorted(ranking.industries, std::greater{}, &RankedIndustry::amount));
            const RankedIndustry& top = ranking.industries[0];
            EXPECT_GE(top.amount, top.stocks[0].tradedAmount);
            EXPECT_GE(top.stocks[0].tradedAmount, top.stocks[1].tradedAmount);
            // An industry goes by its classification code, which the terminal turns into its name.
            const Market& market = link.day.Generator();
            for (const RankedOrder& stock : top.stocks) {
                // An industry with fewer shares than the table has places leaves the rest with an
                // empty code.
                if (stock.code.empty())
                    continue;
                const Security& security = market.Securities()[market.Find(Exchange::Shanghai, stock.code.view())];
                EXPECT_EQ(IndustryClassCodes()[security.industry], top.code.view()) << stock.code.view();
            }
        } else {
            ASSERT_EQ(ranking.orders.size(), RankedOrders);
            EXPECT_TRUE(std::ranges::is_sorted(ranking.orders, std::greater{}, &RankedOrder::quantity));
            for (const RankedOrder& line : ranking.orders) {
                const auto record = link.client.GetDynRecord(link.client.SearchStockCode(line.code.str(), "SH"));
                ASSERT_TRUE(record);
                EXPECT_EQ(line.lastPrice, record->last);
                // An order among the waiting ones can be no larger than the whole volume at the
                // best bid, which holds because that ranking is asked for with side B. Cancelled
                // quantities have left the book, so they are measured against the volume of the
                // day.
                EXPECT_LE(line.quantity, kind == RankingKind::Orders ? record->book.bid.volumes[0] : record->volume);
            }
        }
    }
    // The rankings move with the market, and a ranking for a market that the link does not serve gets no answer.
    std::size_t renewed = 0;
    // Twenty steps of three seconds with four rankings open make 80 renewals if each comes at
    // every step. At least 40 are asked for, as a ranking need not come at every step.
    for (int time = At(10, 30); time < At(10, 31); time += 3) {
        link.day.AdvanceTo(time + 3);
        renewed += link.Drain()[TELEPACKET_LEVEL2_STATISTICS].size();
    }
    EXPECT_GE(renewed, 4 * 10u);
    EXPECT_TRUE(link.Ask(TELEPACKET_LEVEL2_STATISTICS, BytesOf(RankingRequest{.market = tt::Market::HK}), 300).empty());
}

TEST(PracticeSession, AnAnswerForTheQuoteAloneSaysWhereTheStreamStands)
{
    // Such an answer comes whenever the quote or the book changed; a window that took it for a piece at the start of
    // the day would read all of it again.
    Link link(2);
    const StockPosition stock = link.day.PositionOf(link.Id("600000"));
    link.Ask(TELEPACKET_L2_STOCK_DATA, BytesOf(Link::About<Level2StockRequest>("600000", {.kind = StreamKind::Ticks})));
    int withoutTicks = 0;
    for (int time = At(10, 0); time < At(10, 10); time += 3) {
        link.day.AdvanceTo(time);
        auto answers = link.Drain();
        for (const Bytes& body : answers[TELEPACKET_L2_STOCK_DATA]) {
            // Answers that do bring ticks are passed over, having been applied already. The case
            // of interest is the one where only the quote or the book moved.
            if (ReadHeaded<Level2StockAnswer>(body)->head.piece.size.records != 0)
                continue;
            ++withoutTicks;
            // The body has been through the decoder once, in Drain. It is decoded again for the
            // answer that the call returns, and without a tick in it there is nothing that could
            // be added twice.
            const auto answer = link.decoder.DecodeStockAnswer(body);
            ASSERT_TRUE(answer);
            const int held = link.client.GetStreamCounters(StreamKind::Ticks, stock).held.records;
            // Without this a start at 0 would also agree with a client that holds nothing, and the
            // comparison below would prove nothing.
            EXPECT_GT(held, 0);
            EXPECT_EQ(answer->piece.start.records, held);
            EXPECT_TRUE(answer->piece.IsLast());
        }
    }
    EXPECT_GT(withoutTicks, 0);
}

TEST(PracticeSession, TheQueuesBehindTheBestPricesStandAtTheBooksBestPricesAtEveryStep)
{
    // A board shows the queue under 卖① beside the book's 卖①: both must be of the same moment, for a share that
    // trades every few seconds as for one that trades once in minutes.
    Link link(2);
    // A board's share need not stand in any list on the screen, so no push of the market brings its queues.
    link.Ask(TELEPACKET_RELEASE_REQUESTS, WriteRelease(1, {TELEPACKET_MARKET_STATISTICS, 0}));
    std::vector<StockPosition> watched;
    // The ids of the requests run on, two for each share, so 40 shares take 100 to 179 and none
    // replaces another.
    for (int id = 0, request = 100; const Security& security : link.day.Generator().Securities()) {
        const StockPosition position = link.day.PositionOf(id++);
        // The increment of the id has been done in the line above, so skipping keeps the index
        // right. After 40 shares the loop runs on without asking for more.
        if (!security.IsAShare() || std::ssize(watched) == 40)
            continue;
        // What a board asks: the day's minutes and its trades.
        const std::string_view market = security.exchange == Exchange::Shanghai ? "SH" : "SZ";
        MinutesRequest minutes;
        SetCode(minutes, security.code, market);
        Level2StockRequest trades{.kind = StreamKind::Matches};
        SetCode(trades, security.code, market);
        link.Ask(TELEPACKET_LEVEL2_DYN_DATA, BytesOf(minutes), request++);
        link.Ask(TELEPACKET_L2_STOCK_DATA, BytesOf(trades), request++);
        watched.push_back(position);
    }
    int compared = 0;
    for (int time = At(10, 0); time < At(10, 20); time += 3) {
        link.day.AdvanceTo(time);
        link.Drain();
        for (const StockPosition position : watched) {
            const auto got = link.client.GetDynRecord(position);
            ASSERT_TRUE(got);
            // A book with one empty side, as at a price limit, has no best price there to compare
            // a queue with.
            if (got->book.ask.prices[0] == 0 || got->book.bid.prices[0] == 0)
                continue;
            EXPECT_EQ(std::pair(got->queues.ask.price, got->queues.bid.price),
                      std::pair(got->book.ask.prices[0], got->book.bid.prices[0]))
                << got->code.view() << " at " << time;
            ++compared;
        }
    }
    // Four hundred steps with 40 shares give at most 16,000 comparisons. The floor of 5000 makes
    // sure that the skipped books did not leave the test empty.
    EXPECT_GT(compared, 5000);
}

/// The A+H table and the list of pairs compare the A shares' last closes at the Hong Kong dollar's last close, and the
/// boards the live prices at its live rate: the rate that the feed quotes, which is what the dollar's rates make of it.
TEST(PracticeSession, TheAPlusHRateIsTheHongKongDollarThatTheDollarsRatesMake)
{
    Link link(1, At(10, 0), HongKongMarkets);
    const Market& market = link.day.Generator();
    // The return type is written out because a lambda would otherwise return a copy of the ticker
    // and not a reference to it.
    const auto ticker = [&](std::string_view code) -> const Ticker& {
        return link.day.TickerOf(market.Find(Exchange::HongKong, code));
    };
    const auto closed = [&](std::string_view code) {
        return static_cast<double>(ticker(code).Plan().previousClose) / Yuan;
    };
    const auto now = [&](std::string_view code) { return static_cast<double>(ticker(code).Day().close) / Yuan; };
    // The rate is quoted to four decimals, so rounding moves it by half of 0.0001 at most. With
    // 7.1000 and 7.8000 the quotient is 0.910256 and the quote 0.9103, which is 0.000044 away.
    constexpr double kHalfTick = 0.00005;

    EXPECT_NEAR(closed("HKDCNY"), closed("USDCNY") / closed("USDHKD"), kHalfTick);
    CVQFoxBase table;
    ASSERT_TRUE(table.Open(link.FileOf("..\\basedata\\AHTable.dbf")));
    std::optional<double> rate;
    // The rate has no table of its own but stands in the record whose H is 0000000, in column A.
    // The loop goes on until Skip reports with a negative value that there is no further record.
    do {
        if (table.Get_Field_Var("H") == "0000000")
            rate = ToDouble(table.Get_Field_Var("A"));
    } while (table.Skip(1) >= 0);
    ASSERT_TRUE(rate) << "the table's rate record";
    // The closing rate must come out exactly and not just within half a tick, since the table and
    // the list write the quoted rate itself and do not divide anew.
    EXPECT_DOUBLE_EQ(*rate, closed("HKDCNY"));
    const IniFile pairs(TextOf(link.FileOf("..\\basedata\\AHList.ini")));
    EXPECT_DOUBLE_EQ(ToDouble(pairs.GetText("Set", "Rate", "")), closed("HKDCNY"));

    // The first round takes the live rates as they stand at the start, the second after two
    // minutes of trading, when all three have had time to move. The relation must hold at both.
    for (const int time : {At(10, 0), At(10, 2)}) {
        link.RunTo(time);
        EXPECT_NEAR(now("HKDCNY"), now("USDCNY") / now("USDHKD"), kHalfTick) << time;
    }
}

TEST(PracticeSession, AHongKongCompanysLatestResultsPageGivesItsNewestReportAndNoClose)
{
    Link link(2, At(10, 30), HongKongMarkets);
    const Market& market = link.day.Generator();
    const int id = market.Find(Exchange::HongKong, "00001");
    ASSERT_GE(id, 0);
    const std::vector<Report> reports = Reports(market, id);
    ASSERT_FALSE(reports.empty());
    const auto page = link.folder.Find("..\\basedata\\HKBASE\\S\\HTML\\LR0001.HTM");
    ASSERT_TRUE(page);
    const std::string text(TextOf(page->content));
    // Only the newest report is looked for, the last in the list. Searching with the table cell's
    // tags makes sure that the date stands as a figure of its own.
    EXPECT_NE(text.find(Format("<td>%d</td>", reports.back().date)), std::string::npos) << text;
    EXPECT_NE(text.find("每股盈利"), std::string::npos) << text;
    // Today's close is not known before the close.
    EXPECT_EQ(text.find("收盘"), std::string::npos) << text;
}

TEST(PracticeSession, HongKongGivesWarrantsBrokerQueuesAndWhereEachBrokerStands)
{
    Link link(2, At(10, 30), HongKongMarkets);
    Level2StockRequest request{.kind = StreamKind::Ticks, .sections = LinkedCodes | BrokerQueue};
    // Set by hand because Link::About writes Shanghai as the market. The sections ask for the
    // linked codes and the broker queue beside the ticks, and both are read from the client below.
    SetCode(request, "00001", "HK");
    ASSERT_FALSE(link.Ask(TELEPACKET_L2_STOCK_DATA, BytesOf(request)).empty());

    const StockPosition stock = link.client.SearchStockCode("00001", "HK");
    const VQStockLinkedSecurity linked = link.client.GetStockLinkedCode(stock);
    std::set<std::uint32_t> kinds;
    // A linked code carries its market in front: HK10001 is looked up as 10001 in Hong Kong.
    for (const FixedText<8>& code : linked) {
        const std::string text = code.str();
        ASSERT_TRUE(text.starts_with("HK")) << text;
        const auto record = link.client.GetDynRecord(link.client.SearchStockCode(text.substr(2), "HK"));
        ASSERT_TRUE(record) << text;
        kinds.insert(TypeOf(record->type));
    }
    // The sets must be equal, so each of the four kinds has to occur and no other kind may be
    // linked.
    EXPECT_EQ(kinds, (std::set<std::uint32_t>{SecurityType::CallWarrant, SecurityType::PutWarrant,
                                              SecurityType::BullContract, SecurityType::BearContract}));
    const HKSecDetailQueue_Information brokers = link.client.GetDynRecord(stock).value().brokerQueue;
    EXPECT_GT(brokers.ask.count, 0);
    EXPECT_GT(brokers.bid.count, 0);

    // The index counts each broker's seats in all queues; the details say where they are.
    const std::vector<BrokerCounts> index = ReadBrokerIndex(link.Ask(TELEPACKET_HK_BROKER_INDEX, {}, 101).at(0));
    ASSERT_FALSE(index.empty());
    // The broker with the most seats on both sides together gives the fullest details to check.
    // The first of its counts is compared with the asks below and the second with the bids.
    const BrokerCounts& busiest =
        *std::ranges::max_element(index, {}, [](const BrokerCounts& b) { return b.first + b.second; });
    const std::array items{BrokerDetailRequest::Item{0, static_cast<std::uint16_t>(busiest.broker)}};
    const auto details = ReadBrokerDetails(
        link.Ask(TELEPACKET_HK_BROKER_DATA, MakeBody(BrokerDetailRequest{.count = 1}, BytesOfAll(items)), 102).at(0));
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].id, busiest.broker);
    int asks = 0, bids = 0;
    // The high bit of sideFlags marks the ask side; without it the entry is a bid. The seats of
    // all entries are added up by side and must reach the two counts of the index.
    for (const BrokerDetail::Entry& entry : details[0].entries) {
        (entry.sideFlags & 0x80 ? asks : bids) += entry.number;
        // The entry names its stock by the code's number.
        const auto record = link.client.GetDynRecord(
            link.client.SearchStockCode(Format("%05d", static_cast<std::uint16_t>(entry.value)), "HK"));
        ASSERT_TRUE(record) << entry.value;
        // The level is an index into the five or more prices of that side, with 0 for the best.
        // The stock's number is padded to five digits to find it: 1 becomes 00001.
        EXPECT_EQ(entry.amount, (entry.sideFlags & 0x80 ? record->book.ask : record->book.bid).prices[entry.level]);
    }
    EXPECT_EQ(asks, busiest.first);
    EXPECT_EQ(bids, busiest.second);
}

TEST(PracticeSession, HongKongWarrantsCarryTheirTermsAndBrokersHoldSeveralSeats)
{
    Link link(2, At(10, 30), HongKongMarkets);
    link.RunTo(At(10, 40));
    const auto quote = [&](std::string_view code) {
        return link.client.GetDynRecord(link.client.SearchStockCode(code, "HK")).value();
    };
    const KrvDynamicData_Packet stock = quote("00001");
    // The warrants are compared with the stock's last price, or with its previous close while it
    // has not traded.
    const double spot = stock.last > 0 ? stock.last : stock.previousClose;
    std::map<std::string_view, double> strikes;
    // One instrument of each kind on the same stock. The first digit of the code tells the
    // direction: 1 and 5 gain when the stock rises and are marked C, 2 and 6 are marked P.
    for (const std::string_view code : {"10001", "20001", "50001", "60001"}) {
        const KrvDynamicData_Packet warrant = quote(code);
        const OPTION_CONTRACT_INFO& terms = warrant.contract;
        SCOPED_TRACE(code);
        EXPECT_EQ(terms.underlyingCode.view(), "00001");
        EXPECT_GT(terms.expiryDate, Today) << "the issue that trades today has not expired";
        EXPECT_LT(terms.expiryDate, Today + 30000) << "nor does it run past two years";
        EXPECT_TRUE(terms.contractUnit == 1000 || terms.contractUnit == 10000) << terms.contractUnit;
        const bool upward = code.starts_with('1') || code.starts_with('5');
        EXPECT_EQ(terms.callOrPut, upward ? 'C' : 'P');
        // Struck around the stock's worth when listed, which the stock has wandered from since.
        strikes[code] = terms.strike;
        // Strike and spot are in the same price units, so only their ratio is judged: for a stock
        // at 50 a strike from 30 to 70 passes.
        EXPECT_NEAR(terms.strike / spot, 1, 0.4);
        EXPECT_EQ(warrant.name.view().substr(0, 4), stock.name.view().substr(0, 4)) << "named for its stock";
        EXPECT_GE(warrant.name.view().size(), 12u) << "and for its issuer";
    }
    // Warrants out of the money or near it, contracts in it.
    EXPECT_GE(strikes["10001"], strikes["20001"]);
    // With a stock at 100, contracts in the money might be struck at 85 and 115. The lower one
    // raised by a tenth is 93.5 and still below the higher, so the two must lie clearly apart,
    // unlike the warrants above, which may meet.
    EXPECT_LT(strikes["50001"] * 1.1, strikes["60001"]);

    // The broker table lists each house's seats under its name.
    std::map<std::string, int> seats;
    // The table has one entry for each seat, so counting the entries by name gives the seats of
    // each house. At least eight houses must have two or more.
    for (const HKBroker& seat : Brokers())
        ++seats[seat.name.str()];
    EXPECT_GE(seats.size(), 8u);
    EXPECT_TRUE(std::ranges::all_of(seats, [](const auto& house) { return house.second >= 2; }));
}

TEST(PracticeSession, PagesAndOptionBoardsSendWhatTheClientDoesNotHold)
{
    Link link(2, At(10, 30), HongKongMarkets);
    const auto pages = ReadPageIndex(link.Ask(TELEPACKET_HK_PAGE_TEXT_INDEX, BytesOf(PageIndexRequest{})).at(0));
    ASSERT_EQ(pages.size(), 20u);
    // The pages are numbered up to 20. For a page beyond them there is no answer at all, not an
    // empty one.
    EXPECT_TRUE(link.Ask(TELEPACKET_HK_PAGE_TEXT, BytesOf(PageTextRequest{.page = 21})).empty());

    const auto read = [&](const PageTextRequest& request) {
        return ReadPageText(link.Ask(TELEPACKET_HK_PAGE_TEXT, BytesOf(request)).at(0));
    };
    const PageText whole = read({.page = 1});
    ASSERT_EQ(whole.lines.size(), LinesPerPage);
    // Built up from the first answer: for each line the version received with it, at the index of
    // the line's number. The server compares these with its own and sends only the lines that
    // differ, so the same request is used for both reads that follow.
    PageTextRequest held{.page = 1};
    for (const PageText::Line& line : whole.lines) {
        EXPECT_EQ(line.text.size(), PageLineLength);
        held.lineVersions[line.number] = line.version;
    }
    EXPECT_TRUE(FromBig5(whole.lines[0].text).starts_with("第01頁"));
    EXPECT_TRUE(read(held).lines.empty());
    // The title carries the time, and the indexes move: some lines change, the blank ones stay.
    link.RunTo(At(10, 35));
    // The versions are still those of 10:30. More than one line must have changed since, and fewer
    // than all.
    const PageText later = read(held);
    EXPECT_GT(later.lines.size(), 1u);
    EXPECT_LT(later.lines.size(), LinesPerPage);

    const auto classes = ReadMarketInfo(link.Ask(TELEPACKET_HK_MARKET_INFO, BytesOf(MarketInfoRequest{})).at(0));
    ASSERT_EQ(classes.size(), 8u) << "the Hang Seng and the China enterprises index, in four months each";
    // The eight bytes of a class, taken as they stand, are the key by which its option board is
    // asked for. The cast compiles only while both types have the same size.
    const auto key = std::bit_cast<FixedText<8>>(classes[0]);
    const auto board =
        ReadOptionQuotes(link.Ask(TELEPACKET_HK_OPTIONS, MakeBody(OptionsRequest{.underlying = key}, {}), 103).at(0));
    EXPECT_EQ(board.underlying.view().substr(0, 5), key.view().substr(0, 5));
    ASSERT_EQ(board.sides.size(), 38u);
    // Renewed as the index moves, each time with only the sides that changed.
    std::vector<std::size_t> renewals;
    // The loop is written out because RunTo would throw the bodies away, and here the size of
    // every renewal is wanted.
    while (link.day.Now().seconds < At(10, 40)) {
        link.day.AdvanceTo(link.day.Now().seconds + 3);
        auto answers = link.Drain();
        for (const Bytes& body : answers[TELEPACKET_HK_OPTIONS])
            renewals.push_back(ReadOptionQuotes(body).sides.size());
    }
    ASSERT_FALSE(renewals.empty());
    // A renewal without any side must not be sent, and at least one must be smaller than the full
    // board of 38. Together they show that the unchanged sides are left out.
    EXPECT_TRUE(std::ranges::all_of(renewals, [](std::size_t sides) { return sides > 0 && sides <= 38; }));
    EXPECT_TRUE(std::ranges::any_of(renewals, [](std::size_t sides) { return sides < 38; }));
}

TEST(PracticeSession, FilesResumeAndStayInsideTheFolder)
{
    Link link(1);
    // The first file goes into the folder that the link offers to clients, the second one level
    // above it, where a path that climbs out would find it.
    ASSERT_TRUE(ReplaceFile(DataPath("files\\data\\a.bin"), Bytes(40000, 7)));
    ASSERT_TRUE(ReplaceFile(DataPath("secret.txt"), Bytes(9, 1)));
    const auto fetch = [&](MessageType type, const FileRequest& request) {
        std::pair<FileVersion, Bytes> got;
        for (const Bytes& body : link.Ask(type, WriteFileRequest(request))) {
            const FileBlock block = ReadFileBlock(body).value();
            EXPECT_EQ(block.path, request.path);
            // Every block repeats the version of the file, so the last one seen serves for the
            // whole. For a file that is not given the version stays at its default and the content
            // is empty.
            got.first = block.file;
            got.second.insert(got.second.end(), block.data.begin(), block.data.end());
        }
        return got;
    };
    // The folder is written in capitals, and the file is found all the same; the answer repeats
    // the path exactly as it was asked.
    const auto [version, content] = fetch(TELEPACKET_FILE_WHOLE, {.path = "..\\DATA\\a.bin"});
    EXPECT_EQ(content.size(), 40000u);
    // The client names the version that it holds. It is the current one, so the answer carries no
    // content.
    EXPECT_EQ(fetch(TELEPACKET_FILE_WHOLE, {.held = version, .path = "..\\data\\a.bin"}).second.size(), 0u);
    // The request says that 16,384 bytes are already there, and the server sends the other 23,616.
    // In this form of request the file's path stands between two semicolons.
    EXPECT_EQ(fetch(TELEPACKET_SERVER_FILE, {version, 16384, 1, 16384, ";..\\data\\a.bin;b"}).second.size(),
              40000u - 16384);
    // A path that climbs above the folder, an absolute one, and a folder instead of a file. Each
    // is answered as a file that does not exist, with the empty version.
    for (const std::string path : {"..\\..\\secret.txt", "/etc/passwd", "..\\data"})
        EXPECT_EQ(fetch(TELEPACKET_FILE_WHOLE, {.path = path}).first, FileVersion{}) << path;

    const std::string summaries = "basedata\\" + BaseDataStore::SummaryFileName("SH");
    // Fetched through packets and stored under the same name in the client's folder, from which
    // ReadBaseData then loads it. This shows that the client can read the file the server made.
    ASSERT_TRUE(ReplaceFile(DataPath("client\\" + summaries),
                            fetch(TELEPACKET_FILE_WHOLE, {.path = "..\\" + summaries}).second));
    link.client.ReadBaseData(tt::Market::SH);
    EXPECT_GT((*link.client.GetBaseData_HZ("600000", "SH"))[Field::NetAssetsPerShare], 0);
    EXPECT_FALSE(fetch(TELEPACKET_FILE_WHOLE, {.path = "..\\basedata\\" + link.client.ReportFileName("600000", "SH")})
                     .second.empty());

    // The folders of the texts come first, then the records.
    const auto titles = link.Ask(TELEPACKET_TITLE_FILE, WriteTitleRequest({.path = "..\\news\\lastnews.hti"}));
    ASSERT_GE(titles.size(), 2u);
    EXPECT_FALSE(ReadTitleAnswer(titles.at(0))->kinds.empty());
    // The records are 176 bytes long and the newest stands last. A record begins with its stamp,
    // which is why the same bytes can be read as a stamp for the next request.
    const ByteView newest = ReadTitleAnswer(titles.at(1))->records.last(176);
    // Asked again with the stamp of the newest record, the server has nothing later to send.
    // Answers still come, so the client is not left waiting.
    const auto again = link.Ask(TELEPACKET_TITLE_FILE,
                                WriteTitleRequest({ReadRecord<TitleStamp>(newest), 176, "..\\news\\lastnews.hti"}));
    for (const Bytes& answer : again)
        EXPECT_TRUE(ReadTitleAnswer(answer)->records.empty());
}

TEST(PracticeSession, InformationIsPublishedAtItsTimeWithoutARestart)
{
    Link link(1, At(9, 0));
    const Market& market = link.day.Generator();
    const int yesterday = market.Dates()[market.Dates().size() - 2];
    const auto text = [&](const std::string& path) {
        std::string got;
        for (const Bytes& body : link.Ask(TELEPACKET_FILE_WHOLE, WriteFileRequest({.path = path})))
            got += TextOf(ReadFileBlock(body).value().data);
        return got;
    };
    const auto titles = [&](const std::string& path, TitleStamp newest = {}) {
        std::vector<TitleRecord> records;
        // Each answer holds a run of whole records without any separator, so the walk goes on by
        // the record's length. The stamp says what the client holds already; an empty one brings
        // the whole list.
        for (const Bytes& body : link.Ask(TELEPACKET_TITLE_FILE, WriteTitleRequest({newest, 176, path})))
            for (ByteView rest = ReadTitleAnswer(body)->records; !rest.empty(); rest = rest.subspan(176))
                records.push_back(ReadRecord<TitleRecord>(rest));
        return records;
    };
    const auto closing = [](int date) { return Format("市场快讯：%s收盘", DateText(date, '-')); };
    const std::string lists[] = {"..\\news\\lastnews.hti",           "..\\basedata\\info\\info_001.hti",
                                 "..\\basedata\\info\\info_002.hti", "..\\basedata\\info\\info_048.hti",
                                 "..\\news\\N0000101\\TP001.hti",    "..\\news\\N0000101\\TP002.hti"};

    /// How far the day has come: the session's quick news out by then, whether the day's note is, whether the latest
    /// news have grown since the moment before, and whether the Hong Kong companies' notices of the day are out.
    struct Moment {
        int time, sessionNews;
        bool closed, newer, hongKong;
    };
    TitleStamp seen{};
    // The rows read as time, quick news out, closing note out, newer records, Hong Kong notices
    // out. At 9:00 the list counts as newer because nothing has been seen yet. At 10:31 three
    // quick news are out but the latest news have not grown. At 16:31 the Hong Kong notices have
    // come.
    for (const auto& [time, sessionNews, closed, newer, hongKong] :
         {Moment{At(9, 0), 0, false, true, false}, Moment{At(10, 31), 3, false, false, false},
          Moment{At(15, 40), 6, true, true, false}, Moment{At(16, 31), 6, true, false, true}}) {
        link.day.AdvanceTo(time);
        // Dates and times are compared as pairs, the date first, so a note of yesterday evening
        // counts as earlier than one of this morning.
        const std::pair now(Today, SecondsToTime(time));
        const std::string tips = text(Format("..\\news\\market\\t%d.mnu", Today));
        int listed = 0;
        // Counts how often the heading occurs. The search must go on one place behind the last
        // hit, or it would find the same one for ever.
        for (std::size_t at = 0; (at = FindText(tips, "盘中快讯", at)) != std::string::npos; ++at)
            ++listed;
        EXPECT_EQ(listed, sessionNews) << tips;
        EXPECT_EQ(ContainsText(tips, closing(Today)), closed) << tips;
        const std::string menu = text("..\\news\\market\\market.mnu");
        // The closing note of the day before stands in the menu at all four times, also after
        // today's has joined it.
        EXPECT_TRUE(ContainsText(menu, closing(yesterday)));
        EXPECT_EQ(ContainsText(menu, closing(Today)), closed);
        EXPECT_EQ(text(Format("..\\news\\market\\d%d.txt", Today)).empty(), !closed);
        // The number is the count of the news already out, so with three of them b3.txt is asked
        // for and must still be empty.
        EXPECT_EQ(text(Format("..\\news\\market\\b%d.txt", sessionNews)), "");
        for (const std::string& list : lists) {
            const std::vector<TitleRecord> records = titles(list);
            EXPECT_FALSE(records.empty()) << list;
            EXPECT_TRUE(std::ranges::all_of(records, [&](const TitleRecord& record) {
                return std::pair(+record.date, +record.time) <= now;
            })) << list;
        }
        // A client that holds the list up to what it saw last is sent what has come since.
        const std::vector<TitleRecord> since = titles("..\\news\\lastnews.hti", seen);
        EXPECT_EQ(!since.empty(), newer) << time;
        if (!since.empty())
            seen = ReadRecord<TitleStamp>(BytesOf(since.back()));
        for (const Bytes& body : link.Ask(TELEPACKET_TITLE_LIST, BytesOf(TitleListRequest{.version = Today})))
            EXPECT_LE(+ReadRecord<info::stru_MemInfoIdxHead>(ByteView(body).subspan(sizeof(TitleListAnswer))).time,
                      now.second);

        const std::string index = text("..\\news\\hk\\HKNEWS_L.hni");
        ByteReader in(BytesOfAll(std::string_view(index)));
        const int count = in.Read<NewsIndexHead>().count;
        std::vector<VQNEWSINDEX_RECORD> notices;
        // The index is a head with the count and then that many records. The reader notes when it
        // runs past the end, so Ok is asked once after the loop and not after each record.
        for (int n = 0; n < count; ++n)
            notices.push_back(in.Read<VQNEWSINDEX_RECORD>());
        ASSERT_TRUE(in.Ok() && !notices.empty());
        // The records are in order of time, so the last decides whether anything of today is in
        // the list. Every notice named there must also have its file, as the last line of the
        // round checks.
        EXPECT_EQ(notices.back().date == Today, hongKong);
        EXPECT_LE(std::pair(notices.back().date, notices.back().time), now);
        EXPECT_FALSE(text("..\\news\\" + notices.back().file.str()).empty());
    }
}

TEST(PracticeSession, TheBrokersListsHoldMorningNotesBeforeTheOpenAndNotesOnReports)
{
    Link link(1, At(9, 0));
    const auto listed = [&](std::string_view code) {
        std::vector<std::pair<TitleRecord, std::string>> notes;
        const std::string folder = "..\\news\\N0000101\\";
        for (const Bytes& body :
             link.Ask(TELEPACKET_TITLE_FILE, WriteTitleRequest({{}, 176, folder + "TP" + std::string(code) + ".hti"})))
            for (ByteView rest = ReadTitleAnswer(body)->records; !rest.empty(); rest = rest.subspan(176)) {
                // The list holds only the title and the place of the text: a file, an offset and a
                // length. The file is fetched whole and the note cut out of it, so a wrong offset
                // would show in the text checks below.
                const auto record = ReadRecord<TitleRecord>(rest);
                std::string texts;
                for (const Bytes& block :
                     link.Ask(TELEPACKET_FILE_WHOLE, WriteFileRequest({.path = folder + record.file.str()})))
                    texts += TextOf(ReadFileBlock(block).value().data);
                notes.emplace_back(record, texts.substr(record.textOffset, record.textLength));
            }
        return notes;
    };
    const auto morning = listed("001");
    ASSERT_FALSE(morning.empty());
    EXPECT_EQ(+morning.back().first.date, Today);
    for (const auto& [record, text] : morning) {
        // Half past eight as hours, minutes and seconds in one number. The link stands at 9:00, so
        // today's morning note is already out and is the last in the list.
        EXPECT_EQ(+record.time, 83000);
        EXPECT_TRUE(record.title.str().starts_with("晨会纪要：")) << record.title.str();
        EXPECT_TRUE(ContainsText(text, "晨会纪要") && !ContainsText(text, "两市收盘")) << text;
    }
    const auto research = listed("002");
    ASSERT_FALSE(research.empty());
    for (const auto& [record, text] : research) {
        // The notes on reports are dated before the opening too. The time is turned into seconds
        // of the day first, the unit in which the trading hours are kept.
        EXPECT_LT(TimeToSeconds(record.time), StockHours.open);
        EXPECT_TRUE(record.title.str().ends_with("季度报告点评")) << record.title.str();
        EXPECT_TRUE(ContainsText(text, "净利润")) << text;
    }
}

TEST(PracticeSession, TheUpdateListNamesEachCompanysLibrariesAsTheyAreServed)
{
    Link link(1);
    const auto fetch = [&](MessageType type, const std::string& path) {
        std::pair<FileVersion, Bytes> got;
        for (const Bytes& body : link.Ask(type, WriteFileRequest({.path = path}))) {
            const FileBlock block = ReadFileBlock(body).value();
            got.first = block.file;
            got.second.insert(got.second.end(), block.data.begin(), block.data.end());
        }
        return got;
    };
    const Path list = DataPath("client\\HCUpdate.log");
    // Written to a file first, because the table is opened by its path and not from memory.
    ASSERT_TRUE(ReplaceFile(list, fetch(TELEPACKET_FILE_WHOLE, "..\\basedata\\HCUpdate.log").second));
    CVQBDHBase table;
    ASSERT_TRUE(table.OpenBDH(list));
    EXPECT_GT(table.RecordCount(), 10);
    const std::string company(table.Get_Field_Var("COMCODE"));
    // Each of the three libraries is the file that the list describes; the fourth column is empty.
    for (int library = 0; library < 3; ++library) {
        // The request puts the library's number in front of the company: 00, 01 and 02. The
        // columns of the list count from 1, so library 0 is described by LEN_HC1, DATE_HC1 and
        // TIME_HC1.
        const auto [version, content] = fetch(TELEPACKET_COMPANY_FILE, Format("%02d:%s", library, company));
        ASSERT_FALSE(content.empty()) << library;
        EXPECT_EQ(version.size, ToInt(table.Get_Field_Var(Format("LEN_HC%d", library + 1))));
        EXPECT_EQ(version.date, ToInt(table.Get_Field_Var(Format("DATE_HC%d", library + 1))));
        EXPECT_EQ(version.time, ToInt(table.Get_Field_Var(Format("TIME_HC%d", library + 1))));
    }
    EXPECT_EQ(ToInt(table.Get_Field_Var("LEN_HC4")), 0);
    const std::string holders(TextOf(fetch(TELEPACKET_COMPANY_FILE, Format("02:%s", company)).second));
    EXPECT_NE(holders.find("公司股东"), std::string::npos);
    // What follows the colon must be a company of the market. A path in its place brings no
    // content.
    EXPECT_TRUE(fetch(TELEPACKET_COMPANY_FILE, "02:..\\x").second.empty());
}

TEST(PracticeSession, OtherRequestsAreAnsweredWhileAMarketsMinutesAreReplayed)
{
    Link link(0);
    const Market& market = link.day.Generator();
    const int yesterday = market.Dates()[market.Dates().size() - 2];
    const auto path = [&](std::string_view folder, std::string_view extension) {
        // The year goes into the folder and the last six digits into the name: 20261215 gives
        // sh2026 and sh261215.
        return Format("..\\data\\%s\\sh\\sh%d\\sh%06d.%s", folder, yesterday / 10000, yesterday % 1000000, extension);
    };
    const auto ask = [&](int id, const std::string& file) {
        return link.session.Receive(
            MakePacket({.requestId = static_cast<std::int16_t>(id), .type = TELEPACKET_FILE_WHOLE},
                       WriteFileRequest({.path = file})));
    };
    // The requests are only handed in here. Ask would drain until everything is done, and the test
    // could not see which answer comes while the other is still being made.
    ASSERT_TRUE(ask(7, path("teledata", "tl1")));
    EXPECT_TRUE(link.session.Poll().empty());
    EXPECT_TRUE(link.session.IsMaking());
    ASSERT_TRUE(ask(8, path("viewdata", "ddv")));
    // The second request is answered although the first, which came before it, is still in the
    // making. A long piece of work must not hold up a short one.
    EXPECT_FALSE(link.session.Poll().empty()) << "the price list comes before the minutes are all replayed";
    EXPECT_TRUE(link.session.IsMaking());

    std::map<int, int> received;
    // The answers of both requests may come mixed, so the bytes are added up by request id. Time
    // stands still here, so no push of the market gets among the file blocks.
    for (Bytes bytes; !(bytes = link.session.Poll()).empty() || link.session.IsMaking();) {
        link.splitter.Append(bytes);
        while (const auto packet = link.splitter.Next())
            received[packet->head.requestId] += static_cast<int>(ReadFileBlock(packet->body).value().data.size());
    }
    ASSERT_GT(received[7], 0);
    // The same file made directly by the folder, without packets, gives the size that the pieces
    // must reach together.
    EXPECT_EQ(received[7], static_cast<int>(link.folder.Find(path("teledata", "tl1"))->content.size()));
}

TEST(PracticeSession, ACompanysFilesAreAnsweredWhileTheFundsAreMade)
{
    Link link(0);
    const Market& market = link.day.Generator();
    const auto company = std::ranges::find_if(market.Securities(), [](const Security& security) {
        return security.IsAShare() && security.exchange == Exchange::Shanghai;
    });
    ASSERT_NE(company, market.Securities().end());
    // The funds' profiles and table come from one pass over the market, its rankings from another.
    const std::string fundFiles[] = {"..\\basedata\\fund\\FundCode.rep", "..\\basedata\\fund\\hold_TZ.rep",
                                     "..\\basedata\\fund\\hold_ZC.rep"};
    const std::string profile = Format("..\\basedata\\company\\sh%s.pro", company->code);
    const auto ask = [&](int id, const std::string& file) {
        return link.session.Receive(
            MakePacket({.requestId = static_cast<std::int16_t>(id), .type = TELEPACKET_FILE_WHOLE},
                       WriteFileRequest({.path = file})));
    };
    // Both the number of fund files, which take the ids 0 to 2, and the id of the request for the
    // profile, which is handed in last.
    constexpr int kProfile = 3;
    for (int id = 0; id < kProfile; ++id)
        ASSERT_TRUE(ask(id, fundFiles[id]));
    EXPECT_TRUE(link.session.Poll().empty());
    EXPECT_TRUE(link.session.IsMaking());
    ASSERT_TRUE(ask(kProfile, profile));

    std::vector<int> order;
    std::map<int, int> received;
    for (Bytes bytes; !(bytes = link.session.Poll()).empty() || link.session.IsMaking();) {
        link.splitter.Append(bytes);
        while (const auto packet = link.splitter.Next()) {
            // An id is noted when its first block comes. The order therefore tells who was served
            // first and not who was finished first.
            if (!received.contains(packet->head.requestId))
                order.push_back(packet->head.requestId);
            received[packet->head.requestId] += static_cast<int>(ReadFileBlock(packet->body).value().data.size());
        }
    }
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), kProfile) << "the company's profile waits for no fund";
    EXPECT_EQ(received[kProfile], static_cast<int>(link.folder.Find(profile)->content.size()));
    for (int id = 0; id < kProfile; ++id) {
        // Each fund file made in pieces must have the size of the one that the folder gives at
        // once. Checking the order alone would not notice a file cut short by the request that
        // overtook it.
        const auto file = link.folder.Find(fundFiles[id]);
        EXPECT_GT(file->content.size(), 0u) << fundFiles[id];
        EXPECT_EQ(received[id], static_cast<int>(file->content.size())) << fundFiles[id];
    }
}

TEST(PracticeSession, PastDaysAreListedForTheHistoryDownload)
{
    Link link(2);
    const Market& market = link.day.Generator();
    const int yesterday = market.Dates()[market.Dates().size() - 2];
    const auto fetch = [&](const std::string& path) {
        Bytes content;
        for (const Bytes& body : link.Ask(TELEPACKET_FILE_WHOLE, WriteFileRequest({.path = path})))
            std::ranges::copy(ReadFileBlock(body).value().data, std::back_inserter(content));
        return content;
    };
    const auto view = UnpackDayView(
        fetch(Format("..\\data2\\viewdata\\sh\\sh%d\\sh%06d.ddv", yesterday / 10000, yesterday % 1000000)));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->firstDate, yesterday);
    const int id = link.Id("600000");
    const auto record = std::ranges::find(view->records, std::string_view("600000"), &VQHQHistory_Packet::fullCode);
    ASSERT_NE(record, view->records.end());
    // The past days do not include today, so the last of them is yesterday, the day of the list.
    const DayPlan plan = link.day.PastDays(id).back();
    const Bar bar = market.DayBar(id, plan);
    const analysisdata raw = ToBar(market.Securities()[id], plan, bar);
    EXPECT_EQ(record->date, yesterday);
    EXPECT_EQ(record->close, ScaledPrice(raw.close));
    EXPECT_EQ(record->high, ScaledPrice(raw.high));
    EXPECT_EQ(record->volume(), static_cast<std::int64_t>(raw.volume));
    // The volume ratio compares with the five days before, in lots.
    const std::vector<DayPlan> plans = link.day.PastDays(id);
    double usual = 0;
    // The last six days are yesterday and the five before it, and taking the first five of them
    // leaves yesterday out. A mean of 1,000,000 shares becomes a base of 10,000 lots, and one lot
    // of rounding is allowed.
    for (const DayPlan& before : std::span(plans).last(6).first(5))
        usual += ToBar(market.Securities()[id], before, market.DayBar(id, before)).volume / 5;
    EXPECT_NEAR(record->volumeRatioBase, usual / 100, 1);
    // The closed funds and the bonds are in the list as the shares are, in code order.
    EXPECT_TRUE(std::ranges::is_sorted(view->records, {}, &VQHQHistory_Packet::fullCode));
    for (const std::string_view code : {"500001", "019401", "122001", "113001"}) {
        const int other = link.Id(code);
        ASSERT_GE(other, 0) << code;
        const auto listed = std::ranges::find(view->records, code, &VQHQHistory_Packet::fullCode);
        ASSERT_NE(listed, view->records.end()) << code;
        const DayPlan last = link.day.PastDays(other).back();
        // Makes sure that the security traded yesterday. Otherwise its last past day would be an
        // older one, and the comparison of the closes would be between different days.
        ASSERT_EQ(market.Dates()[last.day], yesterday) << code;
        EXPECT_EQ(listed->close, ScaledPrice(ToBar(market.Securities()[other], last, market.DayBar(other, last)).close))
            << code;
        EXPECT_GT(listed->volume(), 0) << code;
    }

    // The same day in 30-minute bars: an entry for each security, then its bars, the last closing as the day.
    const Bytes halfHours =
        fetch(Format("..\\data2\\teledata\\sh\\sh%d\\sh%06d.tlm", yesterday / 10000, yesterday % 1000000));
    ByteReader in(halfHours);
    const auto head = in.Read<TeleFileHead>();
    EXPECT_EQ(+head.date, yesterday);
    EXPECT_EQ(+head.count, std::ssize(view->records));
    std::vector<TeleMinute30Bar> bars;
    // The bars of a security follow its entry directly, so those of the others have to be read as
    // well to reach the next entry. The loop stops as soon as a read fails, and AtEnd afterwards
    // shows that no byte is left over.
    for (int n = 0; n < head.count && in.Ok(); ++n) {
        const auto entry = in.Read<TeleMinute30Entry>();
        const auto read = in.ReadArray<TeleMinute30Bar>(entry.count);
        if (entry.code.view() == "600000")
            bars.assign(read.begin(), read.end());
    }
    EXPECT_TRUE(in.Ok() && in.AtEnd());
    // Four hours of trading make eight bars of half an hour. The last is marked 900, the minutes
    // from midnight to 15:00, and it closes at the day's close.
    ASSERT_EQ(bars.size(), 8u);
    EXPECT_EQ(+bars.back().time, 900);
    EXPECT_EQ(+bars.back().values.close, record->close);

    // The same day's minutes and ticks: a saved day of each security that traded, which the client stores as it
    // stores a history answer.
    const int close = record->close;
    for (const auto& [extension, kind] : {std::pair{"tl1", kTeleMinutesKind}, std::pair{"tlf", kTeleTicksKind}}) {
        const Bytes file = fetch(
            Format("..\\data2\\teledata\\sh\\sh%d\\sh%06d.%s", yesterday / 10000, yesterday % 1000000, extension));
        ByteReader days(file);
        const auto daysHead = days.Read<TeleDaysFileHead>();
        EXPECT_EQ(+daysHead.kind, kind) << extension;
        EXPECT_EQ(+daysHead.firstDate, yesterday);
        EXPECT_EQ(+daysHead.headLength, static_cast<std::int32_t>(sizeof(TeleDaysFileHead)));
        EXPECT_EQ(+daysHead.blockCount, std::ssize(view->records)) << extension;
        // The head gives the length of everything behind it, so the head and this length together
        // must be the whole file.
        EXPECT_EQ(+daysHead.dataLength, file.size() - sizeof(TeleDaysFileHead));
        bool found = false;
        for (int n = 0; n < daysHead.blockCount && days.Ok(); ++n) {
            const auto block = days.Read<TeleDaysBlockHead>();
            // The length of each block is taken from its own head. The checksum is verified for
            // every block, also for those of the securities that the test does not look into.
            const ByteView saved = days.ReadBytes(block.dataLength);
            EXPECT_EQ(+block.checksum, Crc32(saved));
            // The other blocks are passed over but still read, so that the check after the loop
            // can tell whether the file ends where its last block does.
            if (block.code.view() != "600000")
                continue;
            found = true;
            const SaveKind saveKind = kind == kTeleTicksKind ? SaveKind::Ticks : SaveKind::Minutes;
            ASSERT_TRUE(link.client.SaveVQSaveData("600000", "SH", saveKind, yesterday, saved));
            if (saveKind == SaveKind::Minutes) {
                const auto minutes = link.client.GetVQOneMinuteData("600000", "SH", yesterday);
                // Four hours are 240 minutes. The day has been saved in the client first and is
                // read back in its usual way, which shows that a block has the form of a saved
                // day.
                ASSERT_GE(minutes.records.size(), 240u);
                EXPECT_EQ(minutes.records.back().close, close);
            } else {
                const auto ticks = link.client.ReadVQTickData("600000", "SH", yesterday);
                ASSERT_GT(ticks.records.size(), 240u);
                EXPECT_EQ(ticks.records.back().price, close);
            }
        }
        EXPECT_TRUE(found && days.Ok() && days.AtEnd()) << extension;
    }

    // Kinds that the server does not make come from its folder, as before.
    ASSERT_TRUE(ReplaceFile(DataPath("files\\data2\\teledata\\sh\\sh2026\\sh261215.tld"), Bytes(300, 5)));
    EXPECT_EQ(fetch("..\\data2\\teledata\\sh\\sh2026\\sh261215.tld").size(), 300u);

    // Today is not past yet; a weekend, a name that does not fit and an unknown market have no file.
    const int today = market.Date();
    // In turn: today, a Saturday, a folder of 2025 for a day of 2026, a market xx that does not
    // exist, and a path that climbs. Each must come back empty rather than with the list of some
    // other day.
    for (const std::string& path : {Format("..\\data2\\viewdata\\sh\\sh%d\\sh%06d.ddv", today / 10000, today % 1000000),
                                    std::string("..\\data2\\viewdata\\sh\\sh2026\\sh261212.ddv"),
                                    std::string("..\\data2\\viewdata\\sh\\sh2025\\sh261211.ddv"),
                                    std::string("..\\data2\\viewdata\\xx\\xx2026\\xx261211.ddv"),
                                    std::string("..\\data2\\viewdata\\sh\\..\\..\\secret.ddv")})
        EXPECT_TRUE(fetch(path).empty()) << path;
}

TEST(PracticeSession, APeriodOfPastDaysIsListedAsTheTerminalNamesIt)
{
    Link link(2);
    const Market& market = link.day.Generator();
    const auto fetch = [&](const std::string& path) {
        Bytes content;
        for (const Bytes& body : link.Ask(TELEPACKET_FILE_WHOLE, WriteFileRequest({.path = path})))
            std::ranges::copy(ReadFileBlock(body).value().data, std::back_inserter(content));
        return content;
    };
    // Named by its last and its first day, as a week's or a month's list of the terminal.
    const auto periodFile = [](std::string_view area, int first, int last) {
        // The last day comes first in the name and also gives the folder's year: a period from
        // 20261209 to 20261215 is sh2026 and sh261215-261209.
        return Format("..\\data2\\%s\\sh\\sh%d\\sh%06d-%06d.%s", area == "ddv" ? "viewdata" : "teledata", last / 10000,
                      last % 1000000, first % 1000000, area);
    };
    const std::span<const int> dates = market.Dates();
    // The last date is today, so the period ends yesterday and is five days long. It must leave
    // out today, as the check further down on a period that reaches today shows.
    const int first = dates[dates.size() - 6], last = dates[dates.size() - 2];
    const auto view = UnpackDayView(fetch(periodFile("ddv", first, last)));
    ASSERT_TRUE(view);
    EXPECT_EQ(std::pair(+view->firstDate, +view->lastDate), std::pair(first, last));

    const int id = link.Id("600000");
    const auto record = std::ranges::find(view->records, std::string_view("600000"), &VQHQHistory_Packet::fullCode);
    ASSERT_NE(record, view->records.end());
    const std::vector<DayPlan> plans = link.day.PastDays(id);
    const auto bar = [&](const DayPlan& plan) { return ToBar(market.Securities()[id], plan, market.DayBar(id, plan)); };
    std::vector<analysisdata> days, before;
    // Divides the share's whole history at the first day of the period. Days on which the share
    // has no plan are in neither part, so the count of trading days is the share's own.
    for (const DayPlan& plan : plans)
        (dates[plan.day] < first ? before : days).push_back(bar(plan));
    ASSERT_FALSE(days.empty());
    ASSERT_GE(before.size(), static_cast<std::size_t>(kVolumeRatioDays));
    // Only the last five days before the period are kept, counted as the share's own past days.
    // The assertion above makes sure that there are as many, as erasing would otherwise start
    // before the beginning.
    before.erase(before.begin(), before.end() - kVolumeRatioDays);
    EXPECT_EQ(record->tradingDays, days.size());
    EXPECT_EQ(record->date, last);
    // Its names and trading shares (which the practice engine leaves 0) are those of the whole quote.
    stock_hq quote;
    link.day.Engine().GetVQStockDynData(quote, link.day.PositionOf(id));
    EXPECT_EQ(std::tuple(+record->type, +record->decimals, +record->circulatingShares),
              std::tuple(static_cast<int>(quote.type), static_cast<int>(quote.decimals),
                         static_cast<std::uint32_t>(quote.price(Field::CirculatingShares))));
    // A period is summed up like one long day: the close before its first day, the close of its
    // last, the highest price of them all and the volumes added up.
    EXPECT_EQ(record->previousClose, ScaledPrice(days.front().previousClose));
    EXPECT_EQ(record->close, ScaledPrice(days.back().close));
    EXPECT_EQ(record->high, ScaledPrice(std::ranges::max(days, {}, &analysisdata::high).high));
    double volume = 0, usual = 0;
    for (const analysisdata& day : days)
        volume += day.volume;
    // Each day is divided as it is added, so the sum is the mean of the five. With 1,000,000
    // shares on a usual day and a period of five days the base is 10,000 lots times 5, or 50,000.
    for (const analysisdata& day : before)
        usual += day.volume / kVolumeRatioDays;
    EXPECT_NEAR(static_cast<double>(record->volume()), volume, 1);
    // The volume ratio compares with the usual day of the five before, over the period's days, in lots.
    EXPECT_NEAR(record->volumeRatioBase, usual / 100 * static_cast<double>(days.size()), 5);

    // A period that reaches today has not ended; the other files are a day's only.
    EXPECT_TRUE(fetch(periodFile("ddv", first, dates.back())).empty());
    EXPECT_TRUE(fetch(periodFile("tlm", first, last)).empty());

    // The list of every past day replays them all, a few at a time: a day's list asked after it comes first.
    const auto ask = [&](int id, const std::string& file) {
        return link.session.Receive(
            MakePacket({.requestId = static_cast<std::int16_t>(id), .type = TELEPACKET_FILE_WHOLE},
                       WriteFileRequest({.path = file})));
    };
    // From the first date of the market on, so that the list is long in the making. As with the
    // minutes of a day, the request that follows must overtake it.
    ASSERT_TRUE(ask(7, periodFile("ddv", dates.front(), last)));
    EXPECT_TRUE(link.session.Poll().empty());
    EXPECT_TRUE(link.session.IsMaking());
    ASSERT_TRUE(ask(8, Format("..\\data2\\viewdata\\sh\\sh%d\\sh%06d.ddv", last / 10000, last % 1000000)));
    EXPECT_FALSE(link.session.Poll().empty()) << "the day's list comes before the period's is made";
    EXPECT_TRUE(link.session.IsMaking());
}

// A period's list reads the days of its period and a few traded before it, not every day since the listing.
TEST(PracticeSession, ThePastDaysOfAPeriodAreThoseOfTheWholeHistory)
{
    Link link(2);
    const Market& market = link.day.Generator();
    const int today = static_cast<int>(market.Dates().size()) - 1;
    for (int id = 0; id < std::ssize(market.Securities()); ++id) {
        const std::vector<DayPlan> whole = link.day.PastDays(id);
        const int listed = market.Securities()[id].firstDay;
        struct Asked {
            // Both are counted in days of the market: from is an index into its dates, before a
            // number of days to go back from there.
            int from, before;
        };
        // Far more days before than lie within the first look back, near the listing, and over suspensions.
        for (const auto [from, before] :
             {Asked{today - 5, kVolumeRatioDays}, Asked{today - 130, 135}, Asked{today, 1000},
              Asked{listed + 2, kVolumeRatioDays}, Asked{listed, 0}, Asked{today - 600, 0}, Asked{today + 1, 3}}) {
            // The expected part is cut out of the whole history: the first day at or after from,
            // then back by as many entries as asked, but not beyond the beginning. A from of
            // tomorrow finds the end, and with 3 before it the last three days are expected.
            const auto at = std::ranges::lower_bound(whole, from, {}, &DayPlan::day);
            const auto first = at - std::min<std::ptrdiff_t>(at - whole.begin(), before);
            const std::vector<DayPlan> days = link.day.PastDays(id, from, before);
            // The sizes are compared first, so that the loop below cannot run past either of the
            // two. Any missing or additional day already fails here.
            ASSERT_EQ(days.size(), static_cast<std::size_t>(whole.end() - first)) << id << " " << from;
            for (std::size_t n = 0; n < days.size(); ++n)
                ASSERT_EQ(std::tie(days[n].day, days[n].close, days[n].volume, days[n].usualVolume),
                          std::tie(first[n].day, first[n].close, first[n].volume, first[n].usualVolume))
                    << id << " " << from << " " << n;
        }
    }
}

TEST(PracticeSession, TheListsOfRecentPeriodsComeFromKeptDaysWithTheFiguresOfTheirTicks)
{
    const auto fetch = [](Link& link, std::string_view days) {
        Bytes content;
        for (const Bytes& body :
             link.Ask(TELEPACKET_FILE_WHOLE,
                      WriteFileRequest({.path = Format("..\\data2\\viewdata\\sz\\sz2026\\sz%s.ddv", days)})))
            std::ranges::copy(ReadFileBlock(body).value().data, std::back_inserter(content));
        return content;
    };
    // One server adds up each day's ticks when a list asks for it. The other keeps the recent days behind: its lists
    // are asked for while it does so, and again once all are kept.
    Link asked(2), kept(2);
    // Starts the keeping of recent days and returns while it goes on, so the lists below are asked
    // for at a time when some days are kept and others are not.
    kept.day.KeepRecentDaysBehind();
    // A week, a month, a quarter, and a year that reaches past the kept days: every field of every record alike.
    const std::string_view periods[] = {"261211-261207", "261130-261102", "260930-260701", "261130-251201"};
    // Named with the last day first. The longest reaches back to December 2025, so its list has to
    // be put together from kept days and from days added up anew.
    std::vector<Bytes> made;
    for (const std::string_view days : periods) {
        made.push_back(fetch(asked, days));
        const auto view = UnpackDayView(made.back());
        ASSERT_TRUE(view) << days;
        EXPECT_GT(view->records.size(), 10u) << days;
        // The files are compared byte for byte. It must make no difference to a client whether the
        // server had kept a day, was just about to, or added it up on demand.
        EXPECT_EQ(fetch(kept, days), made.back()) << days;
    }

    // Unlike the call above, this one returns when the recent days are all kept, so from here on
    // the lists are made from what is kept.
    kept.day.KeepRecentDays();
    const int id = kept.Id("600000");
    const DayPlan latest = kept.day.PastDays(id).back();
    // The first bar comes from the kept days and the second from the generator, for the same day.
    // Each field is compared because the list shows only some of them.
    const Bar bar = kept.day.PastDayBar(id, latest), ticks = kept.day.Generator().DayBar(id, latest);
    EXPECT_EQ(std::tie(bar.date, bar.open, bar.high, bar.low, bar.close, bar.volume, bar.boughtVolume, bar.trades),
              std::tie(ticks.date, ticks.open, ticks.high, ticks.low, ticks.close, ticks.volume, ticks.boughtVolume,
                       ticks.trades));
    EXPECT_EQ(bar.amount, ticks.amount);
    for (std::size_t n = 0; n < made.size(); ++n)
        EXPECT_EQ(fetch(kept, periods[n]), made[n]) << periods[n];
}

/// What an alarm document of the terminal watches for by default, but for single trades of 2 million yuan, as a
/// relay's kinds have it: a terminal's 5 million are rare among a few hundred shares.
std::array<SysAlarmParameter, 11> TerminalAlarmDefaults()
{
    std::array<SysAlarmParameter, 11> parameters{};
    for (SysAlarmParameter& parameter : parameters)
        parameter.active = 1;
    // The second threshold is counted in units of ten thousand yuan, so 200 is the 2 million of
    // the comment above.
    parameters[0].threshold = 500;
    parameters[1].threshold = 200;
    // These two kinds take a fraction, but the field is a whole number. The bits of 3.5f are
    // stored as they are; an ordinary conversion would leave 3, which the evaluation would then
    // read as quite another fraction.
    for (const int fast : {2, 3})
        parameters[fast] = {.active = 1, .periodIndex = 5, .threshold = std::bit_cast<std::int32_t>(3.5f)};
    return parameters;
}

/// The kinds raised on a client's records over a day, each tested on every new trade, on the state of the security.
struct ClientAlarms {
    // Indexed by the market's number and then by the row in its table, as Test receives them, so
    // the two markets tested must be numbered 0 and 1. A state lives for the whole day, since the
    // alarms compare a trade with what came before.
    std::array<std::vector<SysAlarmState>, 2> states;
    std::array<std::vector<std::pair<int, std::int64_t>>, 2> seen;  // time and volume of the last test
    std::set<int> raised;

    template <class Evaluate>
    void Test(int market, std::size_t index, int time, std::int64_t volume, Evaluate evaluate)
    {
        auto& marketStates = states[market];
        // The tables grow as rows turn up. A new row starts with the time -1, which no trade has,
        // so its first trade always counts as new.
        if (marketStates.size() <= index) {
            marketStates.resize(index + 1);
            seen[market].resize(index + 1, {-1, 0});
        }
        // The exchange stores the new pair and returns the one before in a single step. When both
        // are equal nothing has traded since, and the same trade must not be tested twice, as the
        // state would take it for another. A row without volume is remembered but not tested.
        if (std::exchange(seen[market][index], {time, volume}) == std::pair(time, volume) || volume <= 0)
            return;
        static const auto parameters = TerminalAlarmDefaults();
        for (int kind = 0; kind < std::ssize(parameters); ++kind) {
            // A fresh result for each kind, so that the code of one cannot pass for the next. The
            // state, on the other hand, is shared by all the kinds of the security and carried on
            // to its next trade.
            SysAlarmResult result;
            evaluate(&result, parameters[kind], static_cast<SysAlarmType>(kind), marketStates[index]);
            if (result.code != SysAlarmResult::None)
                raised.insert(result.code);
        }
    }
};

/// The latest day on which, as the practice market plans it, A shares close at either limit, one trades far more than
/// it ever did and one closes well above every price before it: a record volume is rare among a few hundred shares,
/// and so is a price higher than ever in a market whose prices return to their companies' worth.
int DayOfRecords(const MarketSettings& settings)
{
    const Market market(settings, Today);
    std::array<std::set<int>, 4> days;  // record volumes, record prices, upper and lower limits
    for (int id = 0; id < std::ssize(market.Securities()); ++id) {
        if (!market.Securities()[id].IsAShare())
            continue;
        std::int64_t most = 0;
        Price highest = 0;
        for (const DayPlan& plan : market.Plans(id)) {
            const int date = market.Dates()[plan.day];
            // Half as much again as the largest volume so far: after 1,000,000 only more than
            // 1,500,000 counts. The margin keeps the day clear of a near tie, and the first day
            // with any volume sets no record.
            if (plan.volume > most * 3 / 2 && most > 0)
                days[0].insert(date);
            // A close more than a twentieth above every price before: after 2000 it takes more
            // than 2100. The first day is left out here as well, having nothing to compare with.
            if (plan.close > highest * 21 / 20 && highest > 0 && !plan.Suspended())
                days[1].insert(date);
            // A limit of 0 means that the day has none, so it must not be compared with the close.
            if (!plan.Suspended() && plan.upperLimit > 0 && plan.close == plan.upperLimit)
                days[2].insert(date);
            if (!plan.Suspended() && plan.lowerLimit > 0 && plan.close == plan.lowerLimit)
                days[3].insert(date);
            // Raised only after the tests above, so that a day is measured against the days before
            // it and not against itself.
            most = std::max(most, plan.volume);
            highest = std::max({highest, plan.open, plan.close});
        }
    }
    // Starts with the days of record volumes and strikes out each one that is absent from any of
    // the other three sets. What is left are the days on which all four things happen, though not
    // to the same share.
    std::vector<int> all(days[0].begin(), days[0].end());
    for (const std::set<int>& more : std::span(days).subspan(1))
        std::erase_if(all, [&](int date) { return !more.contains(date); });
    // The dates come out of a set in ascending order, and striking out keeps the order, so the
    // last is the latest. Without such a day it is 0, which the test asserts against.
    return all.empty() ? 0 : all.back();
}

TEST(PracticeSession, ADayRaisesEverySystemAlarmOnTheClientAndOnTheServer)
{
    // Ten times the shares of the other tests' market, because the rare alarms need enough shares.
    // DayOfRecords and the trading day must be given the same settings, or the day found would not
    // be the day that is played.
    constexpr MarketSettings kMarket{3, 600};
    const int date = DayOfRecords(kMarket);
    ASSERT_GT(date, 0);
    for (const int level : {0, 2}) {
        SCOPED_TRACE(Format("level %d on %d", level, date));
        // Each level has a folder of its own, so the second run starts without anything that the
        // first has written.
        TradingDay day({kMarket, level}, {date, At(9, 30)}, DataPath(Format("server%d", level)));
        while (day.WarmUp()) {
        }
        CVQTradeData& engine = day.Engine();
        ClientAlarms client;
        std::set<int> server;
        std::int64_t serverSeen = 0;
        for (int time = At(9, 30); time < At(15, 0); time += 3) {
            day.AdvanceTo(time);
            for (const int market : {tt::Market::SZ, tt::Market::SH}) {
                const std::string_view text = engine.GetExchangeFileFlag(market);
                if (level == 2) {
                    for (std::size_t index = 0;
                         const KrvDynamicData_Packet& record : engine.GetDynDataL2Packet(market)) {
                        if (TypeOf(record.type) >= 16)
                            client.Test(market, index, record.time, record.volume, [&](auto&&... arguments) {
                                // The lambda binds what differs between the levels, the record and
                                // its form, and passes on the rest, so that Test can run the same
                                // kinds over either.
                                return EvaluateSysAlarmLevel2(text, record, arguments...);
                            });
                        ++index;
                    }
                } else {
                    const auto records = engine.GetDynDataPacket(market);
                    const auto statistics = engine.GetStaDataPacket(market);
                    // The record and the statistics of a security stand at the same index of two
                    // tables. The shorter one sets the end, so that neither is read beyond its
                    // last row.
                    for (std::size_t index = 0; index < std::min(records.size(), statistics.size()); ++index) {
                        const VQHQDynamic_Packet& record = records[index];
                        if (TypeOf(record.type) >= 16)
                            client.Test(market, index, record.seconds(), record.volume(), [&](auto&&... arguments) {
                                return EvaluateSysAlarm(record, statistics[index], arguments...);
                            });
                    }
                }
            }
            // Collected after every step. The kinds go into a set, so it does not matter how often
            // or for how many securities one is raised.
            for (const VQSystemAlarm_Result& alarm : day.Alarms().Since(serverSeen))
                server.insert(alarm.kind);
        }
        // The market's prices return to their companies' worth, so a share at its lowest in ten years is rare: the new
        // lows of this day are those of securities that the server does not watch and Level 1 does not carry.
        std::set<int> allClient, allServer;
        for (int code = SysAlarmResult::LargeVolume; code <= SysAlarmResult::RecordVolume; ++code) {
            if (level == 2 || code != SysAlarmResult::NewLow)
                allClient.insert(code);
        }
        // Asks that every expected kind was raised and allows others besides. The check needs both
        // ranges in order, which sets are.
        EXPECT_TRUE(std::ranges::includes(client.raised, allClient));
        // Below Level 2 the loop does not run at all, the expected set stays empty, and the check
        // that follows holds without asking anything of the server.
        for (int code = ServerAlarm::LargeOrder; level == 2 && code <= ServerAlarm::RecordVolume; ++code) {
            if (code != ServerAlarm::NewLow)
                allServer.insert(code);
        }
        EXPECT_TRUE(std::ranges::includes(server, allServer));
    }
}

// The day's settlement prices, as its quotes gave them at the close, are what the next day's quotes give as their
// previous settlement, also after a restart on that day; a contract of a day that the server did not see counts from
// the day made up again.
TEST(PracticeSession, TheNextDaysPreviousSettlementIsTheSettlementThatTheDayEndedAt)
{
    // The two dates are neighbours in trading: 1 January 2027 is a holiday, the 2nd and 3rd are a
    // weekend, and trading goes on with Monday the 4th.
    constexpr ServerSettings Settings{{3, 60}, 2};
    constexpr int Day = 20261231, NextDay = 20270104;
    const Path folder = DataPath("settling");
    std::map<std::string, Price> settled;
    {
        // Lives in a block of its own, so that the first day is closed before another opens the
        // same folder. What the next day knows of the settlements it must have from there.
        TradingDay day(Settings, {Day, At(14, 0)}, folder);
        // Steps of a minute are enough, as only the end counts. The close itself is included, so
        // the settlement prices are those of the finished session.
        for (int time = At(14, 0); time <= FuturesHours.close; time += 60)
            day.AdvanceTo(time);
        for (int id = 0; id < std::ssize(day.Generator().Securities()); ++id) {
            const Security& contract = day.Generator().Securities()[id];
            if (contract.contract.expiry && contract.exchange != Exchange::HongKong)
                settled[contract.code] = SettlementPrice(contract, day.TickerOf(id).Day());
        }
    }
    ASSERT_GT(settled.size(), 50u);
    // Two starts on the next day, one at its opening and one in the middle. The second comes after
    // a day has already run in the folder, so the settlements must survive the first start.
    for (const int restart : {At(9, 0), At(10, 30)}) {
        TradingDay day(Settings, {NextDay, restart}, folder);
        day.AdvanceTo(restart + 60);
        int counted = 0;
        for (int id = 0; id < std::ssize(day.Generator().Securities()); ++id) {
            const Security& contract = day.Generator().Securities()[id];
            const auto was = settled.find(contract.code);
            // Passes over what did not settle the day before, such as shares and contracts listed
            // since. The count at the end shows that enough contracts were left.
            if (was == settled.end() || !contract.contract.expiry)
                continue;
            const DayPlan& plan = day.TickerOf(id).Plan();
            EXPECT_EQ(plan.previousSettlement, was->second) << contract.code << " at " << restart;
            const auto quote = day.Engine().GetDynRecord(day.PositionOf(id));
            ASSERT_TRUE(quote) << contract.code;
            EXPECT_EQ(quote->extension[Extension::PreviousSettlement], was->second) << contract.code;
            if (contract.contract.venue == "CFFEX") {
                // The limit is a tenth above the settlement, brought onto the contract's price
                // step: 4000 gives 4400. It would come out differently if the day worked from the
                // previous close.
                EXPECT_EQ(quote->upperLimit, contract.OnTick(was->second * 1.1)) << contract.code;
            }
            ++counted;
        }
        EXPECT_GT(counted, 50);
    }

    // Without the file the server knows nothing of the day before, as if it had not run then.
    ASSERT_TRUE(RemoveFile(folder / "Settlements.txt"));
    TradingDay madeUp(Settings, {NextDay, At(9, 0)}, folder);
    const int future = madeUp.Generator().Find(Exchange::Futures, "IF2701");
    const std::vector<DayPlan> plans = madeUp.Generator().Plans(future);
    // The last plan is today's, so the one before it is the day that was not seen. Its bar is made
    // again by the generator, and the settlement taken from that bar is the one expected.
    EXPECT_EQ(
        madeUp.TickerOf(future).Plan().previousSettlement,
        SettlementPrice(madeUp.Generator().Securities()[future], madeUp.Generator().DayBar(future, plans.end()[-2])));
}

TEST(PracticeSession, ShanghaisCommoditiesTradeThroughTheDayOnAConnectionOfTheirOwn)
{
    Link link(2, At(9, 30), CommodityMarkets);
    const Market& market = link.day.Generator();
    std::map<std::string, int> months;
    std::map<int, std::int64_t> volumes;
    for (int id = 0; id < std::ssize(market.Securities()); ++id) {
        const Security& contract = market.Securities()[id];
        if (!contract.IsShanghaiCommodity())
            continue;
        SCOPED_TRACE(contract.code);
        // The first two letters of a code are the commodity, the rest its month, so this counts
        // the months listed for each.
        ++months[contract.code.substr(0, 2)];
        const auto quote = link.client.GetDynRecord(link.client.SearchStockCode(contract.code, "SHF"));
        ASSERT_TRUE(quote);
        EXPECT_EQ(quote->contract.contractUnit, contract.contract.multiplier);
        EXPECT_EQ(quote->contract.expiryDate, contract.contract.expiry);
        const Price settled = quote->extension[Extension::PreviousSettlement];
        ASSERT_GT(settled, 0);
        // The limits are measured from the previous settlement and not from the close. At 70,000
        // with a limit of 0.05 they are 73,500 and 66,500, give or take the one price step that
        // rounding can move them.
        EXPECT_NEAR(quote->upperLimit, settled * (1 + contract.limit), contract.tick);
        EXPECT_NEAR(quote->lowerLimit, settled * (1 - contract.limit), contract.tick);
        EXPECT_EQ(quote->last % contract.tick, 0) << "on the exchange's step";
        // The volume at the start, by security, to be compared after half an hour of trading.
        volumes[id] = quote->volume;
    }
    // The whole map is compared, so a commodity too many fails as well as one missing.
    EXPECT_EQ(months, (std::map<std::string, int>{{"al", 2}, {"au", 2}, {"cu", 2}, {"rb", 2}}));
    EXPECT_EQ(link.client.SearchStockCode("IF2701", "CF"), kNoPosition) << "the financial futures are the mainland's";

    link.RunTo(At(10, 0));
    for (const auto& [id, volume] : volumes)
        EXPECT_GT(link.client.GetDynRecord(link.day.PositionOf(id))->volume, volume) << market.Securities()[id].code;
}

TEST(PracticeSession, ShanghaisCommoditiesRestFromAQuarterPastTenToHalfPastAndThenTradeOn)
{
    Link link(2, At(10, 5), CommodityMarkets);
    const Market& market = link.day.Generator();
    std::vector<int> contracts;
    for (int id = 0; id < std::ssize(market.Securities()); ++id)
        if (market.Securities()[id].IsShanghaiCommodity())
            contracts.push_back(id);
    ASSERT_FALSE(contracts.empty());
    const auto volume = [&](int id) { return link.client.GetDynRecord(link.day.PositionOf(id))->volume; };

    // Ten minutes are 200 steps of three seconds, so the run stops exactly at the beginning of the
    // pause.
    link.RunTo(At(10, 15));
    std::map<int, std::int64_t> atPause;
    for (const int id : contracts) {
        EXPECT_GT(link.day.TickerOf(id).Last().time, At(10, 5)) << market.Securities()[id].code;
        atPause[id] = volume(id);
    }
    // The last step before trading goes on at 10:30. The server's last trade must still be from
    // before the pause, and the client's volume must be what it was at its start.
    link.RunTo(At(10, 29, 57));
    for (const int id : contracts) {
        SCOPED_TRACE(market.Securities()[id].code);
        EXPECT_LE(link.day.TickerOf(id).Last().time, At(10, 15)) << "nothing trades in the pause";
        EXPECT_EQ(volume(id), atPause[id]);
    }
    link.RunTo(At(10, 35));
    for (const int id : contracts) {
        SCOPED_TRACE(market.Securities()[id].code);
        // Checks the server's trades and, in the next line, the client's volume, so that both the
        // trading and its pushes must have started again.
        EXPECT_GT(link.day.TickerOf(id).Last().time, At(10, 30));
        EXPECT_GT(volume(id), atPause[id]);
    }
}

TEST(PracticeSession, AMarketShutForAHolidayOfItsOwnShowsItsLastDayWholeAndListsNoDayForTheHoliday)
{
    // The Tuesday after Easter Monday, which takes Ching Ming: Hong Kong has been shut since Good Friday, the mainland
    // trades.
    constexpr int Holiday = 20260407, LastDay = 20260402;
    Link link(2, At(10, 0), MainlandMarkets | HongKongMarkets, Holiday);
    const Market& market = link.day.Generator();
    // Within one link each market's table carries a date of its own: the last day on which that
    // market traded, not the day of the server.
    EXPECT_EQ(+link.client.GetDynDataHead(tt::Market::HK)->date, LastDay);
    EXPECT_EQ(+link.client.GetDynDataHead(tt::Market::SH)->date, Holiday);

    const int share = market.Find(Exchange::HongKong, "00001"), index = market.Find(Exchange::HongKong, "299001");
    for (const int id : {share, index}) {
        // The share and the index are both checked against the generator's finished day. At 10:00
        // a market that was trading would show only a part of it.
        const Ticker& ticker = link.day.TickerOf(id);
        EXPECT_EQ(ticker.Day().date, LastDay);
        EXPECT_EQ(ticker.Day().close, market.Today(id).close) << "the whole of the last day";
    }
    // A copy, since the ticker's own bar would move along with it and the comparison after the run
    // would always hold.
    const Bar before = link.day.TickerOf(share).Day();
    const std::int64_t shanghai = link.day.TickerOf(link.Id("600000")).Day().volume;
    link.RunTo(At(10, 30));
    EXPECT_EQ(link.day.TickerOf(share).Day().volume, before.volume) << "nothing trades on the holiday";
    // The shut market stands at the time of its close, while the open one goes with the clock.
    EXPECT_EQ(link.day.Engine().GetDynSumPacket(tt::Market::HK)->time, HongKongHours.close);
    EXPECT_EQ(link.day.Engine().GetDynSumPacket(tt::Market::SH)->time, At(10, 30));
    EXPECT_GT(link.day.TickerOf(link.Id("600000")).Day().volume, shanghai);
    // The last day that traded, the 2nd, counts as the current day in Hong Kong, so the past ones
    // end with the 1st.
    EXPECT_EQ(market.Dates()[link.day.PastDays(share).back().day], 20260401);

    // Each market's past days are its own: Good Friday traded in Shanghai only.
    const auto listed = [&](std::string_view flag, int date) {
        const std::string path =
            Format("..\\data2\\viewdata\\%s\\%s%d\\%s%06d.ddv", flag, flag, date / 10000, flag, date % 1000000);
        Bytes content;
        // A list that does not exist may come back without a readable block, so the block is
        // tested here and not taken for granted. Content that stays empty then fails to unpack,
        // and the answer is false.
        for (const Bytes& body : link.Ask(TELEPACKET_FILE_WHOLE, WriteFileRequest({.path = path})))
            if (const auto block = ReadFileBlock(body))
                std::ranges::copy(block->data, std::back_inserter(content));
        return UnpackDayView(content).has_value();
    };
    EXPECT_TRUE(listed("sh", 20260403));
    EXPECT_FALSE(listed("hk", 20260403));
    EXPECT_TRUE(listed("hk", 20260401));
    EXPECT_FALSE(listed("hk", LastDay)) << "Hong Kong's current day";
}

TEST(PracticeSession, OnTheEveOfTheNewYearHongKongTradesItsMorningSessionAlone)
{
    Link link(2, At(14, 0), MainlandMarkets | HongKongMarkets, 20261231);
    const exchange_time hongKong = link.client.GetExchTime(tt::Market::HK);
    ASSERT_EQ(hongKong.count, 1);
    // Session times are in minutes from midnight: 570 for 9:30 and 720 for noon. Shanghai has its
    // two sessions on the same day.
    EXPECT_EQ(std::pair(+hongKong.starts[0], +hongKong.ends[0]), std::pair(9 * 60 + 30, 12 * 60));
    EXPECT_EQ(link.client.GetExchTime(tt::Market::SH).count, 2);
    const int share = link.day.Generator().Find(Exchange::HongKong, "00001");
    // At 14:00 the last trade is still that of noon, and the day's close is already final.
    EXPECT_EQ(link.day.TickerOf(share).Last().time, HongKongHours.lunch);
    EXPECT_EQ(link.day.TickerOf(share).Day().close, link.day.Generator().Today(share).close);
}

TEST(MarketClock, StaysInsideATradingDayAndNeverGoesBack)
{
    using enum MarketClock::Step;
    constexpr int Saturday = 20261226;
    MarketClock clock(DataPath("clock.ini"), Saturday);
    // With no saved clock, a start on a Saturday goes back to the last day on which either market
    // traded, at 10:30.
    EXPECT_EQ(clock.Now(), (MarketTime{20261225, At(10, 30)}));
    // Christmas closes Hong Kong alone: the mainland's lunch is the market's, its futures trade to 15:15. The next
    // day opens with Shanghai's commodities at 9:00; Hong Kong trades through the mainland's lunch and on to its own
    // futures' close.
    const std::tuple<double, MarketClock::Step, MarketTime> steps[] = {
        {3600, Ran, {20261225, At(11, 30)}},    {2, Leapt, {20261225, At(13, 0)}},
        {7205, Ran, {20261225, At(15, 0, 5)}},  {900, Ran, {20261225, At(15, 15, 5)}},
        {56, NewDay, {20261228, At(9, 0)}},     {1800, Ran, {20261228, At(9, 30)}},
        {7201, Ran, {20261228, At(11, 30, 1)}}, {1800, Leapt, {20261228, At(13, 0)}},
        {11700, Ran, {20261228, At(16, 15)}},   {60, NewDay, {20261229, At(9, 0)}}};
    // Two seconds after 11:30 both markets rest, so the clock leaps to 13:00 and drops the two. On
    // the 28th one second after 11:30 it runs on, as Hong Kong trades until noon, and only the
    // 1800 seconds that end at 12:00:01 make it leap. The weekend is skipped by the new day.
    for (const auto& [seconds, step, time] : steps) {
        EXPECT_EQ(clock.Advance(seconds), step) << time.date << ' ' << time.seconds;
        EXPECT_EQ(clock.Now(), time);
    }
    ASSERT_TRUE(clock.Save());
    // The saved time is taken up again when the clock starts on the same date. On the day after it
    // is out of date, and the next line expects 10:30 of the new day.
    EXPECT_EQ(MarketClock(DataPath("clock.ini"), 20261229).Now(), clock.Now());
    EXPECT_EQ(MarketClock(DataPath("clock.ini"), 20261230).Now(), (MarketTime{20261230, At(10, 30)}));
    // Hong Kong trades in the mainland's National Day week to its own close; on its half days only in the morning.
    EXPECT_EQ(MarketClock(DataPath("holiday.ini"), 20261003).Now(), (MarketTime{20261002, At(10, 30)}));
    MarketClock nationalDay(DataPath("day.ini"), 20261002, MarketTime{20261002, At(15, 30)});
    // At 15:31 the mainland would long be closed after an ordinary day, but on this date Hong Kong
    // trades alone, so the clock simply runs.
    EXPECT_EQ(nationalDay.Advance(60), Ran);
    MarketClock newYearsEve(DataPath("eve.ini"), 20261231, MarketTime{20261231, At(11, 59)});
    // Two seconds past noon: Hong Kong has ended its half day and the mainland is at lunch, so
    // there is nothing to run through until 13:00.
    EXPECT_EQ(newYearsEve.Advance(62), Leapt) << "the mainland trades in the afternoon";
    EXPECT_EQ(newYearsEve.Now(), (MarketTime{20261231, At(13, 0)}));
    constexpr int SpringFestivalEve = 20260216;
    ASSERT_FALSE(IsTradingDate(SpringFestivalEve, Calendar::Mainland));
    MarketClock eve(DataPath("spring.ini"), SpringFestivalEve, MarketTime{SpringFestivalEve, At(11, 59)});
    EXPECT_EQ(eve.Advance(60), Ran);
    // At 12:01:01 the half day is over and the mainland is shut, so no afternoon is left to leap
    // to, and the next day begins. It is the next on which either market opens, and without
    // Shanghai's commodities it starts at 9:15 instead of 9:00.
    EXPECT_EQ(eve.Advance(61), NewDay);
    EXPECT_EQ(eve.Now(), (MarketTime{NextTradingDate(SpringFestivalEve, Calendar::Either), At(9, 15)}))
        << "Hong Kong alone opens, with its futures";
}

// A year's list goes through every day of every security: several workers make it, as the terminal asks for it, and
// each record holds what the server's own day bars add up to.
TEST(PracticeSession, TheListOfAPastYearComesForEachMarket)
{
    constexpr int kTerminalBlockSize = 16384;
    Link link(1);
    const Market& market = link.day.Generator();
    struct Asked {
        Exchange exchange;
        const char* code;
        const char* path;
    };
    for (const auto& [exchange, code, path] :
         {Asked{Exchange::Shanghai, "600000", "..\\data\\viewdata\\sh\\sh2025\\sh251231-250101.ddv"},
          Asked{Exchange::Shenzhen, "000001", "..\\data\\viewdata\\sz\\sz2025\\sz251231-250101.ddv"}}) {
        Bytes content;
        for (const Bytes& body :
             link.Ask(TELEPACKET_SERVER_FILE, WriteFileRequest({.blockSize = kTerminalBlockSize, .path = path})))
            std::ranges::copy(ReadFileBlock(body).value().data, std::back_inserter(content));
        const auto view = UnpackDayView(content);
        ASSERT_TRUE(view) << path;
        // Only the years are compared: the name runs from 1 January, a holiday, so the first day
        // in the list is a later one.
        EXPECT_EQ(std::pair(+view->firstDate / 10000, +view->lastDate / 10000), std::pair(2025, 2025)) << path;

        const int id = market.Find(exchange, code);
        const auto record = std::ranges::find(view->records, std::string_view(code), &VQHQHistory_Packet::fullCode);
        ASSERT_NE(record, view->records.end()) << path;
        std::vector<analysisdata> days;
        for (const DayPlan& plan : link.day.PastDays(id))
            if (market.Dates()[plan.day] / 10000 == 2025)
                days.push_back(ToBar(market.Securities()[id], plan, market.DayBar(id, plan)));
        ASSERT_GT(days.size(), 200u) << path;
        EXPECT_EQ(record->tradingDays, days.size()) << path;
        // Taken over the year as a whole: the close before its first day, the close of its last
        // day and the lowest price of all. Parts put together in the wrong order would give a
        // wrong first or last value.
        EXPECT_EQ(std::tuple(+record->previousClose, +record->close, +record->low),
                  std::tuple(ScaledPrice(days.front().previousClose), ScaledPrice(days.back().close),
                             ScaledPrice(std::ranges::min(days, {}, &analysisdata::low).low)))
            << path;
        double volume = 0;
        for (const analysisdata& day : days)
            volume += day.volume;
        EXPECT_NEAR(static_cast<double>(record->volume()), volume, 1) << path;
    }

    // Asked again while it is being made, the list starts afresh, and the workers of the first are stopped.
    const auto ask = [&](int id) {
        return link.session.Receive(
            MakePacket({.requestId = static_cast<std::int16_t>(id), .type = TELEPACKET_SERVER_FILE},
                       WriteFileRequest({.path = "..\\data\\viewdata\\sz\\sz2024\\sz241231-240101.ddv"})));
    };
    // Both requests have the same id and the same path, and one poll lies between them, so that
    // the first is already under way when the second takes its place.
    ASSERT_TRUE(ask(9));
    EXPECT_TRUE(link.session.Poll().empty());
    ASSERT_TRUE(ask(9));
    const auto answers = link.Drain()[TELEPACKET_SERVER_FILE];
    ASSERT_FALSE(answers.empty());
    // The list that was started afresh must still arrive, so stopping the first workers may not
    // take the second request down with them.
    EXPECT_GT(ReadFileBlock(answers.front()).value().file.size, 0);
}

}  // namespace
}  // namespace tt::practice
