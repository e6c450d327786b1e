/*
 * Times two engine reads against plain loops that produce a comparable result. One ranks 5000
 * shares by percentage change against a sort of bare pairs; the other reads 6000 daily bars with
 * ex-rights events against decoding fixed-size records from a file. Each benchmark fills its own
 * engine through ListStocks before handing both callables to Compare.
 */
#include "base/Calendar.h"
#include "base/Files.h"
#include "base/Format.h"
#include "frameworkapi/quoteengine/TradeData.h"
#include "harness/Bench.h"

#include <random>

namespace tt {
namespace {

constexpr int kToday = 20240306;

void ListStocks(CVQTradeData& engine, int count)
{
    std::vector<VQStockCode_Receive> codes;
    // The row is padded to four digits, so 0 gives 600000, which bars-read looks up, and 4999
    // gives 604999; rows from 10000 on would give codes of seven characters.
    for (int i = 0; i < count; ++i)
        codes.push_back({.code = Format("60%04d", i), .previousClose = 100000});
    engine.SetDataLevel(Market::SH, 1);
    engine._CreateVQDynDataFromVQCode(Market::SH, kToday, codes);
}

const bench::Benchmark priceTable("price-table", [] {
    CVQTradeData engine;
    ListStocks(engine, 5000);
    // The generator keeps its default seed, so each run ranks the same prices: 90000 to 109999
    // against a close of 100000, from -10% to just under +10%.
    std::mt19937 random;
    const auto records = engine.GetDynDataL2Packet(Market::SH).subspan(kFirstStockIndex);
    for (int index = kFirstStockIndex; index < kFirstStockIndex + std::ssize(records); ++index)
        engine.ChangeDynRecord(MakePosition(Market::SH, index))->last = 90000 + static_cast<int>(random() % 20000);

    winInformation list{.classType = {SystemClassId(1), SystemClassPosition(2)}};
    list.order() = {.mode = ListOrder::Ranked, .direction = 1, .field = Field::ChangePercent};
    std::vector<sort_Table> rows(records.size());
    return bench::Compare(
        [&] { bench::Keep(engine.GetPriceTable(rows, list)); },
        [&] {
            // Each pair holds a change and its row, taken from the size before the insertion; the
            // sort puts equal changes in row order.
            std::vector<std::pair<double, int>> pairs;
            pairs.reserve(records.size());
            for (const KrvDynamicData_Packet& record : records)
                pairs.emplace_back(100.0 * (record.last - record.previousClose) / record.previousClose, pairs.size());
            std::sort(pairs.begin(), pairs.end());
            bench::Keep(pairs);
        });
});

const bench::Benchmark barsRead("bars-read", [] {
    constexpr int kCount = 6000;
    CVQTradeData engine;
    ListStocks(engine, 1);
    std::vector<StoredBar> stored;
    std::vector<BaseData_FP> events;
    for (int i = 0; i < kCount; ++i) {
        const int date = AddDays(kToday, i - kCount);
        stored.push_back(
            ToStoredBar({.date = date, .open = 10, .high = 11, .low = 9, .close = 10.5, .volume = 1e6, .amount = 1e7},
                        SecurityType::AShare, Period::Day));
        // Bars 100, 350 and so on up to 5850 get an event, 24 in all; the plain loop applies none
        // of them.
        if (i % 250 == 100)
            events.push_back({.date = date, .plan = "10派2送1"});
    }
    const Path plain = DataRoot() / "plain.dat";
    if (!engine._PutMb1900KData("600000", "SH", Period::Day, stored) || !engine.WriteBaseData("600000", "SH", events) ||
        !ReplaceFile(plain, PackBars(stored, kMinStoredBarSize)))
        std::abort();

    stock_hq quote;
    engine.GetVQStockDynData(quote, engine.SearchStockCode("600000", "SH"));
    // The plain loop fills this buffer by index too, so kMaxBars must not be less than kCount.
    std::vector<analysisdata> bars(kMaxBars);
    Mb1900KDataPacket packet{.quote = &quote, .exRights = ExRightsMode::Forward, .bars = bars};
    // Each read is a first one, as when the security is opened: a read again of the same series keeps its bars.
    return bench::Compare(
        [&] {
            engine.ForgetKeptBars();
            bench::Keep(engine.ReadMb1900AnalysisData(packet));
        },
        [&] {
            const auto file = ReadFile(plain);
            for (int i = 0; i < kCount; ++i) {
                std::array<std::int32_t, kMinStoredBarSize / 4> words;
                std::memcpy(words.data(), &(*file)[i * sizeof words], sizeof words);
                // Prices are integers in ten-thousandths: a fifth word of 105000 becomes a close
                // of 10.5.
                bars[i] = {.date = words[0],
                           .open = words[1] / 1e4,
                           .high = words[2] / 1e4,
                           .low = words[3] / 1e4,
                           .close = words[4] / 1e4,
                           .volume = words[5] / 100.0,
                           .amount = words[6] / 1e3,
                           .tradeCount = words[7]};
            }
            bench::Keep(bars);
        });
});

}  // namespace
}  // namespace tt
