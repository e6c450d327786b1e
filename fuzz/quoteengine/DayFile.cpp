// A market's saved day as the engine takes it in at a start: the records, the streams and their cursors, read by
// several threads. The file's checksum is made good for each input, so that what lies inside it is what varies.
#include "driver/Fuzz.h"
#include "frameworkapi/quoteengine/TradeData.h"
#include "platform/quoteengine/store/CheckedFile.h"

#include <cstdlib>

namespace tt::fuzz {
namespace {

constexpr int kDate = 20240306;

Path EngineFolder()
{
    return DataRoot() / "terminal";
}

/// A small market that has traded `trades` times in each of its stocks, saved; its day file's layout and content.
engine::CheckedContent SaveDay(int trades)
{
    CVQTradeData engine(EngineFolder());
    engine.SetDataLevel(Market::SZ, 2);
    const VQStockCode_Receive listed[] = {{.code = "000001", .name = "平安银行", .previousClose = 100000},
                                          {.code = "300001", .name = "特锐德", .previousClose = 200000}};
    engine._CreateVQDynDataFromVQCode(Market::SZ, kDate, listed);
    for (int trade = 1; trade <= trades; ++trade) {
        for (const auto& [code, previousClose] : {std::pair{"000001", 100000}, std::pair{"300001", 200000}}) {
            const StockPosition stock = engine.SearchStockCode(code, "");
            KrvDynamicData_Packet record = *engine.GetDynRecord(stock);
            record.time = 34200 + 10 * trade;
            record.last = previousClose + trade % 50;
            record.volume += 100 * trade;
            record.amount += 1000 * trade;
            ++record.trades;
            engine.OnProcessorKrvDynamicData(stock, record);
            engine.OnWriteKrvDynStepData(stock, {static_cast<std::uint32_t>(record.time), record.last, 100});
        }
    }
    if (!engine.WriteHQDataToFile(Market::SZ))
        std::abort();
    auto read = engine::ReadCheckedFile(engine.GetMDFPath_Code(engine.GetExchangeFileFlag(Market::SZ)) / "today.dyn");
    if (!read)
        std::abort();
    return std::move(*read);
}

/// A day of three trades a stock, and one long enough for its streams to keep resume points and lie in the page file.
const std::vector<engine::CheckedContent>& SavedDays()
{
    static const std::vector<engine::CheckedContent> saved = [] {
        std::vector<engine::CheckedContent> days{SaveDay(3), SaveDay(1100)};
        if (days[0].layout != days[1].layout)
            std::abort();
        return days;
    }();
    return saved;
}

/// Whether each security's streams reach as far in both engines.
bool SameStreams(const CVQTradeData& saved, const CVQTradeData& read)
{
    for (const VQStockCode_Packet& code : saved.GetDynStockCode(Market::SZ)) {
        const StockPosition one = saved.SearchStockCode(code.code.view(), "");
        const StockPosition other = read.SearchStockCode(code.code.view(), "");
        for (int kind = 0; kind < kStreamKindCount; ++kind) {
            const StreamCounters a = saved.GetStreamCounters(static_cast<StreamKind>(kind), one);
            const StreamCounters b = read.GetStreamCounters(static_cast<StreamKind>(kind), other);
            if (other == kNoPosition || a.held != b.held || a.confirmed != b.confirmed)
                return false;
        }
    }
    return true;
}

}  // namespace

std::vector<Bytes> Seeds()
{
    std::vector<Bytes> seeds;
    for (const engine::CheckedContent& day : SavedDays())
        seeds.push_back(ToBytes(day.View()));
    return seeds;
}

void Run(ByteView input)
{
    // The days differ in their content alone.
    const std::uint32_t layout = SavedDays().front().layout;
    CVQTradeData engine(EngineFolder());
    engine.SetDataLevel(Market::SZ, 2);
    const Path day = engine.GetMDFPath_Code(engine.GetExchangeFileFlag(Market::SZ)) / "today.dyn";
    if (!engine::WriteCheckedFile(day, layout, input))
        std::abort();
    // As a start opens it: the streams' frames are checked, and their records decoded later.
    const int markets[] = {Market::SZ};
    if (engine.OpenMb1900RTFiles(markets).empty()) {
        // Whatever was taken in must also be fit to show, before the rest of the streams is decoded, and to save
        // again while they are.
        const StockPosition stock = engine.SearchStockCode("300001", "");
        if (stock != kNoPosition) {
            VQONEMINUTEMAP_DATA map{.chartMode = 1, .quote = {.code = "300001", .market = "SZ"}};
            engine.ReadVQMinuteMapData(map);
        }
        engine.ReadDayStreams();
        // A day that was saved reads back whole, without a stream to set aside.
        if (engine.WriteHQDataToFile(Market::SZ)) {
            const std::size_t setAside = ListFiles(day.parent_path(), ".damaged").size();
            CVQTradeData again(EngineFolder());
            again.SetDataLevel(Market::SZ, 2);
            if (!again.OpenMb1900RTFile(Market::SZ) || !SameStreams(engine, again) ||
                ListFiles(day.parent_path(), ".damaged").size() != setAside)
                std::abort();
        }
    }
    // A day that did not read whole is set aside; the next input starts without it.
    for (const auto& entry : std::filesystem::directory_iterator(day.parent_path()))
        std::filesystem::remove(entry.path());
}

}  // namespace tt::fuzz
