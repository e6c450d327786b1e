// What a quote server sends to a connection that has a request of every kind open.

#include "driver/Fuzz.h"
#include "driver/StartedService.h"
#include "quotes/feedwire/api/SendCache.h"
#include "quotes/hub/feed/client/HQClient.h"
#include "quotes/hub/service/DataService.h"

namespace tt::fuzz {
namespace {

using namespace feed;
using namespace quotes;

// Used with plain subtraction: kToday - 1 is 20240611, a real date only because this day is not
// the first of its month.
constexpr int kToday = 20240612;
constexpr std::string_view kFile = "..\\basedata\\file.dat";
const SecurityKey kStock{"SZ", "000001"};

/// The requests of Run() take their ids in this order.
enum Request : std::int16_t { Bars = RequestSlots::kFirstFreeId + 1, Day, Page, WholeFile, Resumed, Titles };

// Seeds() and Run() both apply this same table, so a stock position encoded in a seed refers to
// the same stock when the seed is read.
Level2CodeTable Table()
{
    return {.date = kToday, .codes = {{.code = kStock.code, .name = "甲", .previousClose = 100000}}};
}

Bytes Message(MessageType type, std::int16_t id, ByteView body)
{
    return MakePacket({.requestId = id, .type = type}, body);
}

// Takes the head by value because it writes the stock's code and market into it before the body is
// made.
template <class Head>
Bytes About(Head head, ByteView data = {})
{
    SetCode(head, kStock.code, kStock.market);
    return MakeBody(head, data);
}

}  // namespace

std::vector<Bytes> Seeds()
{
    StartDataService();
    Engine().SetDataLevel(Market::SZ, 2);
    // Has to precede the lines below, which look up the table's one stock by position and
    // dereference its record unchecked.
    Engine().ApplyCodeTable(Market::SZ, Table());
    const StockPosition position = MakePosition(Market::SZ, kFirstStockIndex);
    KrvDynamicData_Packet quote = *Engine().GetDynRecord(position);
    quote.time = 36000;
    quote.volume = quote.last = 101000;
    // Feeds the altered copy back to the engine before anything is encoded, so the push and the
    // ticks below are made from a quote with a time, a price and a volume.
    Engine().OnProcessorKrvDynamicData(position, quote);

    CVQSendCache cache(Engine(), 0, PositionForm::Plain);
    ByteWriter push, ticks;
    cache.CompressStockData(position, Send::Usual, true, push);
    StreamMark held;
    const StreamPiece piece = cache.EncodeTicks(StreamKind::Ticks, position, held, 4096, ticks);
    const PackedStream day = PackSavedDay(Engine().ReadVQTickData(kStock.code, kStock.market, 0));
    // Serves as both the answer's length and its total, so the whole day arrives in a single
    // answer. The code table's chunk does the same with tableLength.
    const auto dayLength = static_cast<std::int32_t>(day.bytes.size());
    const Bytes table = CompressLevel2CodeTable(Table()), content(40, 'x');
    const auto tableLength = static_cast<std::uint32_t>(table.size());
    const StoredBar bar{.dateWord = kToday - 1, .close = 100};
    // The 40 bytes of content match the length given here, and they also make two whole records of
    // 20 in the title answer below.
    const Bytes block = WriteFileBlock({{kToday, 0, 40}, 0, std::string(kFile), content});
    // Messages that the server pushes unasked carry the id 0; answers carry the id of the request
    // that Run() opens for them.
    return {
        Message(TELEPACKET_CODE_TABLE_L2, 0,
                MakeBody(Level2TableChunk{.total = tableLength, .length = tableLength}, table)),
        Message(
            TELEPACKET_CODE_TABLE_PLAIN, 0,
            WritePlainTableChunk({.total = 1, .version = {kToday, 1}, .codes = {{.code = "000001", .name = "甲"}}})),
        Message(TELEPACKET_MARKET_STATISTICS, 0, MakeBody(PushHead{.count = 1}, push.View())),
        Message(TELEPACKET_L2_STOCK_DATA, 0, About(Level2StockAnswer{.piece = piece}, ticks.View())),
        Message(TELEPACKET_STOCK_DATA, 0,
                About(TickAnswer{.records = 1, .bytes = std::uint16_t(ticks.Size())}, ticks.View())),
        Message(TELEPACKET_MULTI_DAY_DATA_L2, Bars, About(BarsAnswer{.count = 1}, CompressVQKData({&bar, 1}))),
        Message(TELEPACKET_HISTORY_DATA, Day,
                About(HistoryAnswer{.date = kToday - 1, .length = dayLength, .total = {day.records, dayLength}},
                      day.bytes)),
        Message(TELEPACKET_PRICE_TABLE, Page,
                WritePricePage({{.totalRows = 1, .lastRow = 0}, {position}}, PositionForm::Plain)),
        Message(TELEPACKET_FILE_WHOLE, WholeFile, block),
        Message(TELEPACKET_SERVER_FILE, Resumed, block),
        Message(TELEPACKET_TITLE_FILE, Titles,
                WriteTitleAnswer({.path = std::string(kFile), .recordSize = 20, .records = content})),
        Message(TELEPACKET_SYSTEM_ALARMS, 0, MakeBody(SystemAlarmsHead{.count = 1}, content)),
        Message(TELEPACKET_HK_BROKER_DATA, 0,
                Bytes{8, 0, 12, 0, 1, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 3}),
    };
}

void Run(ByteView input)
{
    // Needed here as well as in Seeds(), which is not called when a single file is replayed.
    StartDataService();
    // Once while the code table is awaited, and once with everything open.
    for (const bool ready : {false, true}) {
        // A new client for each pass starts its request ids afresh and keeps nothing of what the
        // input did to the previous one.
        const auto client = std::make_shared<HQClient>(nullptr, 0, MarketBit(Market::SZ));
        // The client is taken through login and settings with the packets a server would send,
        // before it sees the input.
        client->OnReceiveData(
            Message(TELEPACKET_LOGIN_RESULT, 0, WriteLoginAnswer({.result = LoginAnswer::Result::Accepted})));
        client->OnReceiveData(
            Message(TELEPACKET_SYSTEM_SETTINGS, 0, WriteSystemSettings({.markets = {{Market::SZ, {}, 2}}})));
        client->Markets().RequestStaleTables();
        if (ready) {
            // The engine is shared by all passes and runs, so the table is applied again in case
            // an input has changed it.
            Engine().ApplyCodeTable(Market::SZ, Table());
            client->Markets().SetCodeTablesComplete();
            // These six requests must stay in the order of the Request enum. If two were swapped,
            // the seeds' answers would carry the id of a request of another kind.
            client->Stocks().RequestMultiDayData({}, kStock, Period::Minute30);
            client->Stocks().RequestHistoryData({}, kStock, SaveKind::Ticks, kToday - 1, 1);
            client->Lists().RequestPriceTable({}, {}, true);
            client->Files().RequestFile(TELEPACKET_FILE_WHOLE, {}, kFile);
            client->Files().RequestFile(TELEPACKET_SERVER_FILE, {}, kFile);
            client->Files().RequestTitleFile({}, kFile);
        }
        client->OnReceiveData(input);
    }
    // Runs after both passes, so that messages still waiting are handled within this run and not
    // during the next input.
    PumpMessages();
}

}  // namespace tt::fuzz
