#include "base/Format.h"
#include "frameworkapi/framework/Plugin.h"
#include "harness/Bench.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

/// The time to look up 200 codes, spread evenly over a market of that size.
double TimeLookups(int securities)
{
    std::vector<VQStockCode_Receive> codes(securities);
    for (int row = 0; row < securities; ++row) {
        codes[row].code = Format("%06d", row + 1);
        codes[row].name = "A";
        codes[row].type = SecurityType::AShare;
    }
    Engine()._CreateVQDynDataFromVQCode(Market::SZ, 20240315, codes);
    stock_hq quote;
    return bench::Time([&] {
        for (int row = 0; row < securities; row += securities / 200)
            bench::Keep(FillQuoteByCode(codes[row].code, "SZ", &quote));
    });
}

const bench::Benchmark lookup("quote-lookup", [] {
    RegistVQExtResource({100, std::string(kDataService), "", RuntimeClassOf<CROZUVUver>()});
    StartResources();
    const double small = TimeLookups(200);
    const bench::Measurement measured{TimeLookups(20000), small};
    ReleaseResources();
    return measured;
});

}  // namespace
}  // namespace tt::quotes
