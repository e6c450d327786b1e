/*
 * Answers requests for quote data: the command in the packet picks a handler from a table, and the
 * handler reads the engine and writes records to a byte buffer. Packet, request body and buffer
 * travel together in an Exchange. The packet is both question and answer, as counts and sizes are
 * written back into it. ExtResourceData clears these before the call, so a handler that returns
 * early leaves an empty answer with a count of 0.
 */
#include "quotes/hub/service/bridge/Bridge.h"

#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/service/BarReader.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/bridge/BridgeRecords.h"

namespace tt::quotes {
namespace {

/// One pipe message is never longer.
constexpr std::size_t kLargestAnswer = 2 * 1024 * 1024, kLargestBaseDataPiece = kLargestAnswer - 1024;
/// The two head records, and the room that clients leave at the end of their buffers.
constexpr std::size_t kSpareRecords = 6;
constexpr int kMostReports = 240, kMostClasses = 2048;

/// A request being answered.
struct Exchange {
    // The caller's own packet, so what a handler sets here is part of the answer.
    VQRESOURCEBRIDGE_PACKET& packet;
    ByteView body;
    ByteWriter result;

    template <class Records>
    void Answer(const Records& records)
    {
        // Appends after what the handler has written already. Count and record size describe these
        // records alone, and a handler that puts something else in those fields must do so
        // afterwards.
        result.WriteArray(records);
        packet.count = static_cast<std::int32_t>(std::ranges::size(records));
        packet.recordSize = sizeof(std::ranges::range_value_t<Records>);
    }
};

void SendCodeTable(Exchange& exchange)
{
    std::vector<BridgeCode> codes;
    // Held over the whole loop, so the codes and their live records belong together.
    const auto lock = Engine().Lock();
    for (const VQStockCode_Packet& record : Engine().GetDynStockCode(Engine().FindMarket(exchange.packet.subject))) {
        const auto live = Engine().GetFilePriceData(record.position);
        codes.emplace_back(record, live ? live->seconds() : 0);
    }
    exchange.Answer(codes);
}

void SendQuote(Exchange& exchange)
{
    auto quote = GetQuoteByCode(exchange.packet.subject, exchange.packet.market);
    // Carries the security's position instead of a number of records; kNoPosition tells that there
    // is no quote.
    exchange.packet.count = quote ? quote->position : kNoPosition;
    if (quote) {
        quote->date = Engine().GetDataDate(MarketOf(quote->position));
        exchange.result.Write(BridgeQuote(*quote));
    }
}

void SendTicks(Exchange& exchange)
{
    VQRESOURCEBRIDGE_PACKET& packet = exchange.packet;
    const auto day = Engine().ReadVQTickData(packet.subject, packet.market, packet.first);
    const std::uint32_t type = Engine().GetStockType(packet.subject, packet.market);
    for (const VQTickData_Packet& tick : day.records)
        exchange.result.Write(BridgeTick(tick, type));
    packet.count = static_cast<std::int32_t>(day.records.size());
    // Carries the previous close instead of a record size. When that is 0, the first tick's price
    // stands in for it, if there is a tick.
    packet.recordSize = day.previousClose || day.records.empty() ? day.previousClose : day.records.front().price;
}

void SendMinutes(Exchange& exchange)
{
    VQRESOURCEBRIDGE_PACKET& packet = exchange.packet;
    const auto day = Engine().GetVQOneMinuteData(packet.subject, packet.market, packet.first);
    if (day.records.empty())
        return;
    // The trading hours go before the minutes and are not included in the count.
    exchange.result.Write(GetExchangeTimeByCode(packet.subject, packet.market));
    exchange.Answer(std::vector<BridgeMinute>(day.records.begin(), day.records.end()));
    // After Answer, which has put the record size here; the client finds the previous close in
    // this field.
    packet.recordSize = day.previousClose;
    packet.high = std::ranges::max(day.records, {}, &VQOneMinuteData::high).high;
    packet.low = std::ranges::min(day.records, {}, &VQOneMinuteData::low).low;
    packet.volumeRatioBase = day.volumeRatioBase;
}

void SendBars(Exchange& exchange)
{
    const VQRESOURCEBRIDGE_PACKET& packet = exchange.packet;
    BarRequest request{.exRights = static_cast<ExRightsMode>(packet.flag & 0xFF),
                       .withSideTables = true,
                       .cleanPrice = packet.cleanPrice != 0,
                       .exRightsDate = packet.exRightsDate,
                       .withToday = !packet.storedOnly};
    request.period.period = static_cast<std::int16_t>(packet.first);
    // The count is the low 16 bits, and at least 1.
    request.period.count = std::max<int>(packet.second & 0xFFFF, 1);
    request.period.intradayDays = std::clamp(packet.intradayDays, 0, kMaxMapDays - 1);
    request.period.tradingDays = std::clamp(static_cast<TradingDayMode>(packet.tradingDayMode), TradingDayMode::Traded,
                                            TradingDayMode::Calendar);
    // The values come straight from the client, so a period or mode out of range ends here with an
    // empty answer.
    if (request.period.period < Period::SecondMap || request.period.period > Period::NSeconds ||
        request.exRights > ExRightsMode::Manual)
        return;
    const BarSeries series = ReadKData_Day(packet.subject, packet.market, request);
    exchange.Answer(series.bars);
    exchange.result.WriteArray(series.capital);
    // All bars come first and then all capital records, so the size given is that of one pair:
    // count times this is the whole result.
    exchange.packet.recordSize = sizeof(analysisdata) + sizeof(analysisdata_gb);
}

/// Two head records, then one for each security, as many as fit.
template <class Record>
void SendMarket(Exchange& exchange)
{
    // Held until the answer is built, so that head, codes and live records come from one moment.
    const auto lock = Engine().Lock();
    const int market = Engine().FindMarket(exchange.packet.subject);
    const VQHQDynamic_Head* head = Engine().GetDynDataHead(market);
    if (!head)
        return;
    std::vector<Record> records;
    // Leaves room for the head records: with records of 256 bytes, 2097152 / 256 - 6 = 8186
    // securities are looked at.
    for (const VQStockCode_Packet& code :
         Engine().GetDynStockCode(market) | std::views::take(kLargestAnswer / sizeof(Record) - kSpareRecords)) {
        // Securities without a live record are left out, so a row's place says nothing; its
        // position is stored with it.
        if (const auto live = Engine().GetDynRecord(code.position))
            records.emplace_back(*live, code.position);
    }
    exchange.result.Write(BridgeMarketHead(*head, records.size(), DataService().Counters().updates));
    // Fills the first head up to one record's length, so the market head must not be longer than a
    // record.
    exchange.result.WriteZeros(sizeof(Record) - exchange.result.Size());
    if (const VQIndexSumRecord_Packet* summary = Engine().GetDynSumPacket(market))
        exchange.result.Write(*summary);
    // Fills up to where the securities begin, so they start at the same place with or without a
    // summary.
    exchange.result.WriteZeros(kFirstStockIndex * sizeof(Record) - exchange.result.Size());
    exchange.Answer(records);
}

void SendBaseData(Exchange& exchange)
{
    VQRESOURCEBRIDGE_PACKET& packet = exchange.packet;
    const auto summaries = Engine().GetBaseDataBuffer(packet.subject);
    const ByteView all = BytesOfAll(summaries);
    // The size of the whole table, from which the client sees how many more pieces to ask for.
    packet.totalSize = static_cast<std::int32_t>(all.size());
    packet.count = static_cast<std::int32_t>(summaries.size());
    packet.recordSize = sizeof(BaseData_HZ);
    // An offset outside the table brings no bytes, but the sizes above are still reported.
    if (packet.startOffset >= 0 && packet.startOffset < packet.totalSize) {
        const ByteView rest = all.subspan(packet.startOffset);
        // A table of 5000000 bytes takes three requests, at offsets 0, 2096128 and 4192256, the
        // last bringing 807744 bytes. A piece may end within a record.
        exchange.result.WriteBytes(rest.first(std::min(rest.size(), kLargestBaseDataPiece)));
    }
}

void SendBaseRecord(Exchange& exchange)
{
    // A count of -1 tells the client that the security has no summary.
    if (const BaseData_HZ* summary = Engine().GetBaseData_HZ(exchange.packet.subject, exchange.packet.market))
        exchange.Answer(std::span(summary, 1));
    else
        exchange.packet.count = -1;
}

void SendReports(Exchange& exchange)
{
    exchange.Answer(ReadBaseReports(exchange.packet.subject, exchange.packet.market, kMostReports));
}

void SendClassList(Exchange& exchange)
{
    std::vector<BridgeClassRow> rows;
    // Rows are numbered without gaps: the first missing one ends the list.
    for (int number = 0; number < kMostClasses; ++number) {
        const auto row = GetClassTableText(exchange.packet.subject, number);
        if (!row)
            break;
        rows.push_back({row->type, row->level, 0, row->name});
    }
    exchange.Answer(rows);
}

void SendPriceTable(Exchange& exchange)
{
    const VQRESOURCEBRIDGE_PACKET& packet = exchange.packet;
    winInformation window;
    // The subject holds market flags such as "sh;sz", in either case; unknown flags are passed
    // over.
    for (const std::string_view flag : Split(packet.subject, ";")) {
        if (const int market = Engine().FindMarket(ToUpper(flag)); IsMarket(market))
            window.classType.markets |= MarketBit(market);
    }
    window.classType.selectedMarkets = window.classType.markets;
    // For this command the market field holds the class's id as text; text that is not a UUID
    // gives the zero id.
    window.classType.id = UuidFromString(packet.market).value_or(GUID());
    window.classType.position = ToInt(packet.number);
    // Ranked when both a direction and a field are given; otherwise the window keeps its default
    // order.
    if (packet.flag && packet.second) {
        window.order().mode = ListOrder::Ranked;
        window.order().direction = static_cast<std::int8_t>(packet.flag);
        window.order().field = static_cast<std::int32_t>(packet.second);
    }
    exchange.Answer(GetPriceTable(window));
}

void AddToClass(Exchange& exchange)
{
    VQRESOURCEBRIDGE_PACKET& packet = exchange.packet;
    const std::string_view list = Trim(packet.subject);
    const std::size_t entrySize = packet.second;
    // The claimed number of entries must fit in the body. Dividing avoids the overflow that
    // multiplying could bring: 100 bytes with entries of 40 allow two.
    if (list.empty() || packet.first <= 0 || entrySize == 0 ||
        std::cmp_greater(packet.first, exchange.body.size() / entrySize))
        return;
    std::vector<SecurityKey> securities;
    for (ByteReader in(exchange.body); std::ssize(securities) < packet.first;) {
        BridgeSecurity entry;
        // The client states its own entry size. The tail of a longer entry is skipped, and a
        // shorter one fills just the beginning of the record.
        std::ranges::copy(in.ReadBytes(entrySize) | std::views::take(sizeof entry), WritableBytesOf(entry).begin());
        securities.push_back({entry.market, entry.code});
    }
    AddToSelfSet(securities, list);
    // Tells the client that the entries were handed on; a refused request leaves 0.
    packet.count = 1;
}

/// By `BridgeCommand`.
constexpr std::array kHandlers{SendCodeTable,
                               SendQuote,
                               SendTicks,
                               SendBars,
                               SendMarket<BridgeLiveRecord>,
                               SendMarket<BridgeStatistics>,
                               SendMinutes,
                               SendBaseData,
                               SendBaseRecord,
                               SendReports,
                               SendClassList,
                               SendPriceTable,
                               AddToClass};
// Catches a command without a handler, but not two handlers in the wrong order.
static_assert(kHandlers.size() == BRIDGE_ADD_TO_CLASS + 1);

}  // namespace

std::optional<Bytes> ExtResourceData(VQRESOURCEBRIDGE_PACKET& packet, ByteView body)
{
    // Checked before anything is cleared, so an unknown command leaves the packet as it came.
    if (packet.command < 0 || packet.command >= std::ssize(kHandlers))
        return std::nullopt;
    // Clears the answer's fields alone; subject, market, first, second and the offset are still
    // needed by the handlers.
    packet.totalSize = packet.count = packet.recordSize = packet.high = packet.low = 0;
    packet.bodySlot = packet.resultSlot = packet.volumeRatioBase = 0;
    Exchange exchange{packet, body, {}};
    kHandlers[packet.command](exchange);
    // The result is to follow directly after the packet.
    packet.bodyOffset = sizeof packet;
    packet.resultSize = static_cast<std::int32_t>(exchange.result.Size());
    return exchange.result.Take();
}

}  // namespace tt::quotes
