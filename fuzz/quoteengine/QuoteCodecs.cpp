// Every packed form that the quote engine reads from a peer or a file. The first byte of an input picks the form.
#include "driver/Fuzz.h"
#include "frameworkapi/quoteengine/TableFile.h"
#include "frameworkapi/quoteengine/TradeData.h"

namespace tt::fuzz {
namespace {

// A position, not a code: it means 600000 only because TradedEngine lists that stock alone in the
// market.
constexpr StockPosition kStock = MakePosition(Market::SH, kFirstStockIndex);
// Also the count handed to the date and bar decoders in MakeForms, so their seeds must hold three
// records too.
constexpr int kRecords = 3;

/// A stock that has traded for three minutes.
CVQTradeData& TradedEngine()
{
    // The engine is shared, but each call lists the stock again, clears its data and replays the
    // trades, so that one input does not build on another. A reference from an earlier call sees
    // the reset as well.
    static CVQTradeData engine;
    const VQStockCode_Receive stock{.code = "600000", .name = "浦发银行", .previousClose = 100000};
    engine.SetDataLevel(Market::SH, 2);
    engine._CreateVQDynDataFromVQCode(Market::SH, 20240306, {&stock, 1});
    engine.ClearVQDynData(Market::SH);
    // The three passes give times 34260, 34320 and 34380, last prices 100001 to 100003, and
    // volumes 100, 200 and 300.
    for (int i = 1; i <= kRecords; ++i) {
        engine.OnProcessorKrvDynamicData(kStock, {.time = 34200 + 60 * i,
                                                  .previousClose = 100000,
                                                  .last = 100000 + i,
                                                  .volume = 100 * i,
                                                  .amount = 1000 * i});
        engine.OnWriteKrvDynStepData(kStock, {34200, 100000, 100});
        engine.OnWriteKrvDynOrderQueueDataAB50(kStock, {{34200 + i, 100000, 1, {100}}});
    }
    return engine;
}

/// Whatever was accepted must also be fit to show.
void Show(const CVQTradeData& engine)
{
    VQONEMINUTEMAP_DATA map{.chartMode = 1, .quote = {.code = "600000", .market = "SH"}};
    engine.ReadVQMinuteMapData(map);
    std::vector<analysisdata> bars(16);
    // The packet only points at the map's quote and at the 16 bars, so both must outlive the read.
    Mb1900KDataPacket packet{.quote = &map.quote, .period = {Period::Second5}, .bars = bars};
    engine.ReadMb1900AnalysisData(packet);
    QueueLevels(engine.GetVQStockDynData_AB200(kStock).ask);
}

// The seed is held without its leading form byte, which Seeds adds and Run strips before calling
// read.
struct Form {
    Bytes seed;
    std::function<void(ByteView)> read;
};

// Packing and reading both start from a default Record. Each read makes a fresh target, so nothing
// carries over from one input to the next. The decoder is captured by value because the form
// outlives this call.
template <class Record>
Form SectionForm(const Record& record, auto compress, auto decompress)
{
    Record sent;
    ByteWriter out;
    compress(sent, record, out);
    return {out.Take(), [decompress](ByteView bytes) {
                ByteReader in(bytes);
                Record target;
                decompress(in, target);
            }};
}

// For forms that are read into an engine. Show runs whether or not the bytes were accepted, so a
// refused input must leave the engine fit to show too.
Form EngineForm(Bytes seed, std::function<void(CVQTradeData&, ByteView)> apply)
{
    return {std::move(seed), [apply](ByteView bytes) {
                CVQTradeData& engine = TradedEngine();
                apply(engine, bytes);
                Show(engine);
            }};
}

// The record count is taken from the seed's stream and stays fixed while the bytes vary, so the
// engine can be given bytes that do not match the count.
Form StreamForm(const CVQTradeData& source, StreamKind kind)
{
    const PackedStream stream = source.GetVQDynStream(kind, kStock);
    return EngineForm(stream.bytes, [kind, records = stream.records](CVQTradeData& engine, ByteView bytes) {
        engine.SaveDynVQTickData(kind, kStock, {}, records, bytes);
    });
}

// Reads the last field of each record, moving one record at a time until Skip gives a negative
// number. The seed's table has one field, so field 0 is read.
void ReadTable(ByteView bytes)
{
    CVQFoxBase table;
    for (bool more = table.Open(ToBytes(bytes)); more; more = table.Skip(1) >= 0)
        table.Get_Field_Var(table.Fields().size() - 1);
}

// A form's place in the list is the byte that picks it, so inserting one in the middle changes
// what existing inputs mean. The seeds are copied out while the engine is in its traded state, and
// no form keeps a reference to source.
std::vector<Form> MakeForms()
{
    const CVQTradeData& source = TradedEngine();
    int sentSteps = 0;
    int sentMatches = 0;
    return {
        SectionForm(OrderBook{.ask = {{100100, 100200}, {500}}}, CompressKrvDynTickData_ABData,
                    DecompressKrvDynTickData_ABData),
        SectionForm(IndexBreadth{.members = 9, .leaders = {{{1, "600000", 5}}}}, CompressKrvDynTickData_Index,
                    DecompressKrvDynTickData_Index),
        SectionForm(OrderQueue{34200, 100000, 2, {100, 300}}, CompressKrvDynTickData_AB50,
                    DecompressKrvDynTickData_AB50),
        {CompressKrvData_HisStat({.high = {1, 2}}, 0),
         [](ByteView bytes) {
             // The second argument comes from the size and runs from 0 to 4: 12 bytes give 2. The
             // seed itself was packed with 0.
             HistoryStatistics figures;
             DecompressKrvData_HisStat(bytes, static_cast<int>(bytes.size() % 5), figures);
         }},
        {CompressKrvData_DynStatData({.orders = {{"600000", 1}}, .industries = {{"A", 1}}}),
         DecompressKrvData_DynStatData},
        {CompressLevel2CodeTable(source.MakeCodeTable(Market::SH)), DecompressLevel2CodeTable},
        {CompressDate(std::array{20240102, 20240103, 20240201}),
         [](ByteView bytes) { DeCompressDate(bytes, kRecords); }},
        {CompressVQKData(std::vector(kRecords, StoredBar{20240102, 1, 2, 3})),
         [](ByteView bytes) { DeCompressVQKData(bytes, kRecords); }},
        {CompressVQCQFP(std::array{BaseData_FP{.plan = "10派1"}}), DeCompressVQCQFP},
        {ToBytes(BytesOfAll(std::string("10派1送2配3股(4元)"))),
         [](ByteView bytes) { GetVQ_fpfa_from_FPFA(TextOf(bytes)); }},
        {PackSavedDay(source.ReadVQTickData("600000", "SH", 0)).bytes, UnpackSavedDay<VQTickData_Packet>},
        {PackDayView({"SH", 20240102, 20240102, {{"600000"}}}), UnpackDayView},
        {MakeTableFile(std::array{TableField{"CODE", 'C', 6}}, std::vector<std::vector<std::string>>(2, {"600000"})),
         ReadTable},
        StreamForm(source, StreamKind::Ticks),
        StreamForm(source, StreamKind::Minutes),
        StreamForm(source, StreamKind::Queues),
        EngineForm(source.CompressLevel2ServerData(kStock),
                   [](CVQTradeData& engine, ByteView bytes) { engine.OnProcessorLevel2ServerData(Market::SH, bytes); }),
        EngineForm(
            source.CompressKrvDynTickData_LastSteps(kStock, sentSteps),
            [](CVQTradeData& engine, ByteView bytes) { engine.DecompressKrvDynTickData_LastSteps(kStock, bytes); }),
        EngineForm(
            source.CompressKrvDynTickData_LastMatchs(kStock, sentMatches),
            [](CVQTradeData& engine, ByteView bytes) { engine.DecompressKrvDynTickData_LastMatchs(kStock, bytes); }),
    };
}

const std::vector<Form>& Forms()
{
    // Built once, at first use, so Seeds and Run number the forms alike.
    static const std::vector<Form> forms = MakeForms();
    return forms;
}

}  // namespace

std::vector<Bytes> Seeds()
{
    std::vector<Bytes> seeds;
    for (const Form& form : Forms()) {
        Bytes seed = form.seed;
        // The count of seeds so far is the form's index: the first gets 0, the next 1. It must fit
        // in one byte.
        seed.insert(seed.begin(), static_cast<std::uint8_t>(seeds.size()));
        seeds.push_back(std::move(seed));
    }
    return seeds;
}

void Run(ByteView input)
{
    // The remainder lets any first byte pick a form: with 19 forms, 20 picks form 1.
    if (!input.empty())
        Forms()[input[0] % Forms().size()].read(input.subspan(1));
}

}  // namespace tt::fuzz
