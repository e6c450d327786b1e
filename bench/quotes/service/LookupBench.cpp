#include "base/Format.h"
#include "frameworkapi/framework/Plugin.h"
#include "harness/Bench.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/service/DataService.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace tt::quotes {
namespace {

/// A market of that many shares, coded 000001 and on.
std::vector<VQStockCode_Receive> MakeMarket(int securities)
{
    std::vector<VQStockCode_Receive> codes(securities);
    for (int row = 0; row < securities; ++row) {
        codes[row].code = Format("%06d", row + 1);
        codes[row].name = "A";
        codes[row].type = SecurityType::AShare;
        codes[row].previousClose = 100000 + row;
    }
    Engine()._CreateVQDynDataFromVQCode(Market::SZ, 20240315, codes);
    return codes;
}

/// Reads the whole quotes of 200 codes, spread evenly over a market of that size from the `first`, as a list, a board
/// or a ticket does.
void ReadQuotes(std::span<const VQStockCode_Receive> codes, stock_hq& quote, std::size_t first = 0)
{
    const std::size_t step = codes.size() / 200;
    for (std::size_t row = first; row < codes.size(); row += step)
        bench::Keep(FillQuoteByCode(codes[row].code, "SZ", &quote));
}

void WithService(const std::function<void()>& run)
{
    RegistVQExtResource({100, std::string(kDataService), "", RuntimeClassOf<CROZUVUver>()});
    StartResources();
    run();
    ReleaseResources();
}

/// The feed's next quote of one of the securities that are read: a trade at another price.
class Ticks {
public:
    explicit Ticks(std::span<const VQStockCode_Receive> codes) : m_codes(codes) {}

    void Next()
    {
        const std::size_t step = m_codes.size() / 200;
        const StockPosition position = Engine().SearchStockCode(m_codes[m_tick % 200 * step].code.view(), "SZ");
        KrvDynamicData_Packet record = Engine().GetDynRecord(position).value();
        ++m_tick;
        record.time = 34200 + m_tick / 200;
        record.last = record.previousClose + static_cast<std::int32_t>(m_tick % 100);
        record.volume += 100;
        Engine().OnProcessorKrvDynamicData(position, record);
    }

private:
    std::span<const VQStockCode_Receive> m_codes;
    std::size_t m_tick = 0;
};

/// Which 200 a pass reads: the same each time, or new ones each time, as a list scrolled or a board turned over reads
/// quotes that no cache of the last pass holds.
enum class Reads { Same, New };

/// 200 whole quotes by code of 20,000, against a hash table of the codes to quotes ready, each found and copied; with
/// `live`, one of the 200 trades before each pass, on both sides.
bench::Measurement LookUp(bool live, Reads reads = Reads::Same)
{
    bench::Measurement measured;
    WithService([&] {
        const auto codes = MakeMarket(20000);
        std::unordered_map<std::string, stock_hq> stored;
        std::vector<std::string> keys;
        for (const VQStockCode_Receive& code : codes) {
            keys.push_back(code.code.str());
            stored[keys.back()] = GetQuoteByCode(code.code.view(), "SZ").value();
        }
        const std::size_t step = codes.size() / 200;
        stock_hq quote;
        // Every code, since a pass may read any of them.
        for (std::size_t row = 0; row < codes.size(); ++row) {
            FillQuoteByCode(codes[row].code, "SZ", &quote);
            if (std::memcmp(&quote.values, &stored[keys[row]].values, sizeof(quote.values)) != 0)
                throw std::runtime_error("the stored quote is not the one that the service gives");
        }
        Ticks ticks(codes);
        const auto tick = [&] {
            if (live)
                ticks.Next();
        };
        // Each side walks the same sets in the same order.
        std::size_t ourFirst = 0, floorFirst = 0;
        const auto next = [&](std::size_t& first) {
            const std::size_t now = first;
            if (reads == Reads::New)
                first = (first + 1) % step;
            return now;
        };
        measured = bench::Compare(
            [&] {
                tick();
                ReadQuotes(codes, quote, next(ourFirst));
            },
            [&] {
                tick();
                for (std::size_t row = next(floorFirst); row < keys.size(); row += step) {
                    const auto found = stored.find(keys[row]);
                    if (found != stored.end())
                        quote = found->second;
                    bench::Keep(quote);
                }
            });
    });
    return measured;
}

const bench::Benchmark lookup("quote-lookup", [] { return LookUp(false); });
/// The same with 200 others at each pass: the quotes come from memory on both sides.
const bench::Benchmark lookupNew("quote-lookup-new", [] { return LookUp(false, Reads::New); });
/// The same between the ticks of a live market.
const bench::Benchmark live("quote-lookup-live", [] { return LookUp(true); });

/// The same reads with 20,000 securities against 200: whether a quote's cost grows with the market.
const bench::Benchmark growth("quote-lookup-growth", [] {
    bench::Measurement measured;
    WithService([&] {
        stock_hq quote;
        const auto time = [&](int securities) {
            const auto codes = MakeMarket(securities);
            return bench::Time([&] { ReadQuotes(codes, quote); });
        };
        const double small = time(200);
        measured = {time(20000), small};
    });
    return measured;
});

/// What a list's cells of one row ask.
constexpr std::array kCellFields{+Field::Last, +Field::ChangePercent, +Field::Volume, +Field::Amount};

/// The cells of 200 rows spread over a market of 20,000, read through the service by code as a list's paint reads them,
/// against a hash table of the values ready.
const bench::Benchmark cell("quote-cell", [] {
    constexpr int kSecurities = 20000, kStep = kSecurities / 200;
    bench::Measurement measured;
    WithService([&] {
        const auto codes = MakeMarket(kSecurities);
        // The floor's table holds just those fields, ready, in the order asked.
        using Values = std::array<double, kCellFields.size()>;
        std::unordered_map<std::string, Values> plain;
        std::vector<std::string> keys;
        for (const VQStockCode_Receive& code : codes) {
            keys.push_back(code.code.str());
            plain[keys.back()] = {code.previousClose / 10000.0, 1, 2, 3};
        }
        Values values{};
        measured = bench::Compare(
            [&] {
                const QuoteFieldReader read = GetQuoteFieldReader();
                for (int row = 0; row < kSecurities; row += kStep)
                    bench::Keep(read(keys[row], "SZ", {kCellFields, values}));
                bench::Keep(values);
            },
            [&] {
                for (int row = 0; row < kSecurities; row += kStep) {
                    const auto found = plain.find(keys[row]);
                    if (found != plain.end())
                        values = found->second;
                }
                bench::Keep(values);
            });
    });
    return measured;
});

/// Codes spread evenly over the market: the members of a basket, or the options of a chain.
std::vector<SecurityKey> Members(const std::vector<VQStockCode_Receive>& codes, int count)
{
    std::vector<SecurityKey> keys;
    for (int n = 0; n < count; ++n)
        keys.push_back({"SZ", codes[n * (std::ssize(codes) / count)].code});
    return keys;
}

void ReadAlone(std::span<const SecurityKey> keys)
{
    for (const SecurityKey& key : keys)
        bench::Keep(GetQuoteByCode(key.code.view(), key.market.view()));
}

/// A 300-member basket's quotes, read whole as its refresh and live index read them: at once, against one read for
/// each member.
const bench::Benchmark basket("quote-basket", [] {
    bench::Measurement measured;
    WithService([&] {
        const auto keys = Members(MakeMarket(20000), 300);
        measured = bench::Compare([&] { bench::Keep(GetQuotesByCode(keys)); }, [&] { ReadAlone(keys); });
    });
    return measured;
});

/// The window thread's waits for the engine's lock, in microseconds: their mean, which a few long ones move, and their
/// 99th and 99.9th percentiles, the waits that a user meets.
struct Waits {
    double mean = 0, slow = 0, slowest = 0;

    static Waits Of(std::vector<double> waited)
    {
        Waits waits{.mean = std::reduce(waited.begin(), waited.end()) / std::ssize(waited)};
        std::ranges::sort(waited);
        waits.slow = waited[waited.size() * 99 / 100];
        waits.slowest = waited[waited.size() * 999 / 1000];
        return waits;
    }
};

/// The market of the chain's benchmark.
constexpr int kChainMarketSecurities = 20000;

/// The feed's quote of a security of that market, the `tick`th of the feed, at another price.
void Trade(StockPosition position, int tick)
{
    KrvDynamicData_Packet record = Engine().GetDynRecord(position).value();
    record.time = 34200 + tick / kChainMarketSecurities;
    record.last = record.previousClose + tick % 100;
    record.volume += 100;
    Engine().OnProcessorKrvDynamicData(position, record);
}

/// The feed writes a quote every 50 us or so and a worker reads a 400-option chain at once every 5 ms, as the T board's
/// parity scan and a basket's refresh do on a busy day; meanwhile the window thread takes the engine's lock every
/// 200 us. Its waits with the chain read, against its waits with the feed alone; measured once for the rows. An
/// uncontended wait is some 100 ns and moves with where the threads run, so the two sides take turns in rounds on the
/// same three threads, and each side's figures come from the waits of all its rounds. The 99.9th percentile is the
/// 40th longest of a side's 40,000 waits: of 10,000, it was the 10th, and the few waits that the system's time slices
/// make, falling to either side, moved it from 0.8 to 4.4 times the other's from run to run.
const std::pair<Waits, Waits>& ChainWaits()
{
    static const std::pair<Waits, Waits> measured = [] {
        constexpr int kSecurities = kChainMarketSecurities, kRounds = 160, kTakesPerRound = 250;
        std::pair<Waits, Waits> both;
        WithService([&] {
            const auto codes = MakeMarket(kSecurities);
            const auto chain = Members(codes, 400);
            // Every security has traded before either side is timed, as on a live day: a security's first trade
            // makes room for its day under the lock, and the side timed first would wait for 20,000 of them.
            for (int index = 0; index < kSecurities; ++index)
                Trade(MakePosition(Market::SZ, kFirstStockIndex + index), 0);

            enum Side { Ours, Floor };
            std::atomic<Side> side = Ours;
            std::array<std::atomic<int>, 2> scans{};
            std::atomic<bool> stop = false;
            std::jthread feed([&] {
                for (int tick = kSecurities; !stop; ++tick) {
                    Trade(MakePosition(Market::SZ, kFirstStockIndex + tick % kSecurities), tick);
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                }
            });
            std::jthread scanner([&] {
                while (!stop) {
                    const Side scanning = side;
                    if (scanning == Ours)
                        bench::Keep(GetQuotesByCode(chain));
                    ++scans[scanning];
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            });
            std::array<std::vector<double>, 2> waited;
            for (int round = 0; round < 2 * kRounds; ++round) {
                // Each pair of rounds puts the other side first.
                const Side turn = (round % 2 == 0) == (round / 2 % 2 == 0) ? Ours : Floor;
                side = turn;
                // Its waits count once the scanner has read the chain, or let a turn pass without it.
                for (const int before = scans[turn]; scans[turn] == before;)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                for (int take = 0; take < kTakesPerRound; ++take) {
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    const auto asked = std::chrono::steady_clock::now();
                    const auto lock = Engine().Lock();
                    waited[turn].push_back(
                        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - asked).count());
                }
            }
            stop = true;
            both = {Waits::Of(std::move(waited[Ours])), Waits::Of(std::move(waited[Floor]))};
        });
        return both;
    }();
    return measured;
}

bench::Measurement WaitsBy(double Waits::*figure)
{
    const auto& [ours, floor] = ChainWaits();
    return {ours.*figure, floor.*figure};
}

const bench::Benchmark waits("quote-chain-waits", [] { return WaitsBy(&Waits::mean); });
const bench::Benchmark waitsSlow("quote-chain-waits-p99", [] { return WaitsBy(&Waits::slow); });
const bench::Benchmark waitsSlowest("quote-chain-waits-p999", [] { return WaitsBy(&Waits::slowest); });

}  // namespace
}  // namespace tt::quotes
