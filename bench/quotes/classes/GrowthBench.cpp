/*
 * Measures whether rebuilding stock classes costs more per member as their lists grow. The
 * benchmark registers and starts two resources, takes the same timing at 500 and then 5000 members
 * through the shared engine and class store, and releases the resources. Near-equal figures mean
 * linear growth.
 */
#include "base/Format.h"
#include "frameworkapi/framework/Plugin.h"
#include "harness/Bench.h"
#include "quotes/hub/classes/ClassResource.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

void ListMarket(int count)
{
    std::vector<VQStockCode_Receive> codes;
    for (int row = 0; row < count; ++row)
        codes.push_back({.code = Format("%06d", row), .name = "A", .type = SecurityType::AShare});
    Engine()._CreateVQDynDataFromVQCode(Market::SZ, 20240315, codes);
}

/// The time for each member to rebuild two lists that overlap by half, and the four combinations of them.
double TimePerMember(int members)
{
    ListMarket(members * 2);
    std::array<CPimStockClass, 6> documents;
    for (int n = 0; CPimStockClass & document : documents) {
        VQINDEX_ClassInfo& info = document.info;
        if (n < 2) {
            info.kind = ClassKind::SelfSelected;
            // As 7 shares no factor with 500 or 5000, the remainders visit each number once, out
            // of order. With 500 members the lists hold 0 to 499 and 250 to 749, within the 1000
            // codes listed.
            for (int member = 0; member < members; ++member)
                info.own.datedStocks.push_back({{Format("%06d", member * 7 % members + n * members / 2), "SZ"}});
        } else {
            info.kind = ClassKind::Combination;
            // Here n - 2 runs from 0 to 3; both lists were added in earlier passes.
            info.own.combination = {2, n - 2, {documents[0].info.own.type, documents[1].info.own.type}};
        }
        Classes().AddClassDocument(document);
        ++n;
    }
    return bench::Time([&] {
               for (CPimStockClass& document : documents)
                   Classes().UpdateClassDocument(document);
           }) /
           members;
}

const bench::Benchmark growth("class-growth", [] {
    RegistVQExtResource({100, std::string(kDataService), "", RuntimeClassOf<CROZUVUver>()});
    RegistVQExtResource({1002, std::string(kClassResource), "", RuntimeClassOf<CVQPLXIndex>()});
    StartResources();
    const double small = TimePerMember(500);
    const bench::Measurement measured{TimePerMember(5000), small};
    ReleaseResources();
    return measured;
});

}  // namespace
}  // namespace tt::quotes
