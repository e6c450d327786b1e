// A market's saved day written again while its streams are still being decoded, as a save soon after the start
// writes it, and the writer killed in the middle: the day read back is the last one written, whole.

#include "Exchange.h"
#include "base/Files.h"
#include "base/Format.h"
#include "support/saves/KilledSaves.h"

#include <memory>

namespace tt {
namespace {

/// Enough securities for their streams to have two readers, each with one trade; version n has traded the first one
/// n times.
struct KilledDay {
    static constexpr int kSecurities = 1200;

    static std::string CodeOf(int i) { return Format("%06d", 600000 + i); }
    static std::int32_t PriceOf(int i) { return ScaledPrice(10 + (i % 50) * 0.01); }
    static std::int32_t VersionPrice(int version) { return ScaledPrice(20 + version * 0.01); }

    static Path Folder() { return DataRoot() / "terminal"; }

    static void Trade(CVQTradeData& engine, int i, int seconds, std::int32_t price)
    {
        TradeHundred(engine, CodeOf(i), seconds, price);
    }

    /// A child opens the day this many times less often than it saves: the saves of an opening follow one another,
    /// as a running terminal's do, so that most of the child's time is spent inside a save, where the kills fall.
    static constexpr int kSavesPerOpening = 4;

    /// Opens the day as a start does, its streams left to decode; the first opening lists the securities and trades
    /// each but the first once.
    static std::unique_ptr<CVQTradeData> Open(int version)
    {
        auto engine = std::make_unique<CVQTradeData>(Folder());
        engine->SetDataLevel(Market::SH, 0);
        const int markets[] = {Market::SH};
        if (!engine->OpenMb1900RTFiles(markets).empty()) {
            if (version != 1)
                std::abort();
            std::vector<VQStockCode_Receive> listings;
            for (int i = 0; i < kSecurities; ++i)
                listings.push_back({.code = CodeOf(i), .name = "浦发银行", .previousClose = 100000});
            engine->_CreateVQDynDataFromVQCode(Market::SH, kToday, listings);
            for (int i = 1; i < kSecurities; ++i)
                Trade(*engine, i, TimeToSeconds(93000), PriceOf(i));
        }
        return engine;
    }

    /// Saves the day with the version's trade; the first save of each opening comes before its streams are decoded.
    static void Save(int version)
    {
        static std::unique_ptr<CVQTradeData> engine;
        static int saves = 0;
        if (saves++ % kSavesPerOpening == 0) {
            engine.reset();
            engine = Open(version);
        }
        Trade(*engine, 0, TimeToSeconds(93000) + version, VersionPrice(version));
        if (!engine->WriteHQDataToFile(Market::SH))
            std::abort();
    }

    /// The version that the day holds whole: the first security's trades one after another, and each other's one.
    static std::optional<int> ReadBack()
    {
        CVQTradeData engine(Folder());
        engine.SetDataLevel(Market::SH, 0);
        if (!engine.OpenMb1900RTFile(Market::SH))
            return std::nullopt;
        const std::vector<VQTickData_Packet> first = engine.GetVQDynTickData(engine.SearchStockCode(CodeOf(0), ""));
        for (std::size_t trade = 0; trade < first.size(); ++trade) {
            if (first[trade].price != VersionPrice(static_cast<int>(trade) + 1))
                return std::nullopt;
        }
        for (int i = 1; i < kSecurities; ++i) {
            const auto ticks = engine.GetVQDynTickData(engine.SearchStockCode(CodeOf(i), ""));
            if (ticks.size() != 1 || ticks[0].price != PriceOf(i))
                return std::nullopt;
        }
        // A stream that did not decode is left out and its day set aside, which loses what was saved.
        if (!ListFiles(Folder() / "data" / "sh", ".damaged").empty() || first.empty())
            return std::nullopt;
        return static_cast<int>(first.size());
    }
};

TEST(DayKills, ADaySavedBeforeItsStreamsAreDecodedAndKilledKeepsTheLastDayWhole)
{
    test::KillWhileSaving({.save = KilledDay::Save, .readBack = KilledDay::ReadBack, .startsThreads = true}, 100);
}

}  // namespace
}  // namespace tt
