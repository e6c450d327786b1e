#include "base/Format.h"
#include "frameworkapi/framework/Plugin.h"
#include "harness/Bench.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/service/DataService.h"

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

/// The time to look up 200 codes, spread evenly over a market of that size.
double TimeLookups(int securities)
{
    const auto codes = MakeMarket(securities);
    stock_hq quote;
    return bench::Time([&] {
        for (int row = 0; row < securities; row += securities / 200)
            bench::Keep(FillQuoteByCode(codes[row].code, "SZ", &quote));
    });
}

void WithService(const std::function<void()>& run)
{
    RegistVQExtResource({100, std::string(kDataService), "", RuntimeClassOf<CROZUVUver>()});
    StartResources();
    run();
    ReleaseResources();
}

const bench::Benchmark lookup("quote-lookup", [] {
    bench::Measurement measured;
    WithService([&] {
        const double small = TimeLookups(200);
        measured = {TimeLookups(20000), small};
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

}  // namespace
}  // namespace tt::quotes
