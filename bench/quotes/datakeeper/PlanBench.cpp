#include "base/Format.h"
#include "harness/Bench.h"
#include "quotes/datakeeper/DownloadPlan.h"

#include <unordered_set>

namespace tt::datakeeper {
namespace {

/// The history code tables of SZ and SH, about 10,000 securities.
std::vector<VQStockCode_Packet> TwoMarkets()
{
    std::vector<VQStockCode_Packet> records;
    for (const auto& [market, first] : {std::pair{"SZ", 0}, std::pair{"SH", 600000}}) {
        for (int n = 0; n < 5000; ++n) {
            VQStockCode_Packet record;
            record.code = Format("%06d", first + n);
            record.market = market;
            records.push_back(record);
        }
    }
    return records;
}

/// A run by market over the four kinds: the list built, then each item of each kind finished.
void Ours(const std::vector<VQStockCode_Packet>& records)
{
    DownloadPlan plan;
    plan.AddSecurities(records);
    for (int kind = 0; kind < KindCount; ++kind) {
        for (std::size_t item = 0; item < plan.Size(); ++item)
            plan.MarkDone(item, static_cast<DownloadKind>(kind));
    }
    bench::Keep(plan.IsDone(plan.Size() - 1, Ticks));
}

/// The same items in a vector, and for each kind a hash set of the finished ones.
void Floor(const std::vector<VQStockCode_Packet>& records)
{
    struct Item {
        std::string code, market;
    };
    std::vector<Item> items;
    items.reserve(records.size());
    for (const VQStockCode_Packet& record : records)
        items.push_back({record.code.str(), record.market.str()});
    std::unordered_set<std::string> done[KindCount];
    for (auto& finished : done) {
        for (const Item& item : items)
            finished.insert(item.code + "|" + item.market);
    }
    bench::Keep(done[KindCount - 1].size());
}

const bench::Benchmark plan("data-download-plan", [] {
    const std::vector<VQStockCode_Packet> records = TwoMarkets();
    return bench::Compare([&] { Ours(records); }, [&] { Floor(records); });
});

}  // namespace
}  // namespace tt::datakeeper
