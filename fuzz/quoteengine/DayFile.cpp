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

/// A small market that has traded, saved; its day file's layout and content.
const engine::CheckedContent& SavedDay()
{
    static const engine::CheckedContent saved = [] {
        CVQTradeData engine(EngineFolder());
        engine.SetDataLevel(Market::SZ, 2);
        const VQStockCode_Receive listed[] = {{.code = "000001", .name = "平安银行", .previousClose = 100000},
                                              {.code = "300001", .name = "特锐德", .previousClose = 200000}};
        engine._CreateVQDynDataFromVQCode(Market::SZ, kDate, listed);
        for (int minute = 1; minute <= 3; ++minute) {
            for (const auto& [code, previousClose] : {std::pair{"000001", 100000}, std::pair{"300001", 200000}}) {
                const StockPosition stock = engine.SearchStockCode(code, "");
                KrvDynamicData_Packet record = *engine.GetDynRecord(stock);
                record.time = 34200 + 60 * minute;
                record.last = previousClose + minute;
                record.volume += 100 * minute;
                record.amount += 1000 * minute;
                ++record.trades;
                engine.OnProcessorKrvDynamicData(stock, record);
                engine.OnWriteKrvDynStepData(stock, {static_cast<std::uint32_t>(record.time), record.last, 100});
            }
        }
        if (!engine.WriteHQDataToFile(Market::SZ))
            std::abort();
        auto read =
            engine::ReadCheckedFile(engine.GetMDFPath_Code(engine.GetExchangeFileFlag(Market::SZ)) / "today.dyn");
        if (!read)
            std::abort();
        return std::move(*read);
    }();
    return saved;
}

}  // namespace

std::vector<Bytes> Seeds()
{
    return {ToBytes(SavedDay().View())};
}

void Run(ByteView input)
{
    const engine::CheckedContent& saved = SavedDay();
    CVQTradeData engine(EngineFolder());
    engine.SetDataLevel(Market::SZ, 2);
    const Path day = engine.GetMDFPath_Code(engine.GetExchangeFileFlag(Market::SZ)) / "today.dyn";
    if (!engine::WriteCheckedFile(day, saved.layout, input))
        std::abort();
    if (engine.OpenMb1900RTFile(Market::SZ)) {
        // Whatever was taken in must also be fit to show and to save again.
        const StockPosition stock = engine.SearchStockCode("300001", "");
        if (stock != kNoPosition) {
            VQONEMINUTEMAP_DATA map{.chartMode = 1, .quote = {.code = "300001", .market = "SZ"}};
            engine.ReadVQMinuteMapData(map);
        }
        static_cast<void>(engine.WriteHQDataToFile(Market::SZ));
    }
    // A day that did not read whole is set aside; the next input starts without it.
    for (const auto& entry : std::filesystem::directory_iterator(day.parent_path()))
        std::filesystem::remove(entry.path());
}

}  // namespace tt::fuzz
