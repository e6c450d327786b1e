// One worker pass over a running 300-leg position against a plain loop that reads each leg's quote and book once and
// matches the deals through one index; both know the legs' orders from a first pass.

#include "harness/Bench.h"
#include "support/trading/BookedRecords.h"
#include "trading/arbitrage/fundarbitrage/Position.h"

#include <bit>
#include <filesystem>
#include <map>
#include <unordered_map>

namespace tt::trading::fundarbitrage {
namespace {

constexpr int kLegs = 300;
constexpr int kUnit = 900000;

struct World {
    std::map<std::string, KrvDynamicData_Packet, std::less<>> records;
    StockAccountRows rows;
    std::vector<TLLEG> legs;
};

std::string ContractOf(int leg)
{
    return std::to_string(10000000 + leg);
}

World MakeWorld()
{
    World world;
    const std::string tag = EtfPosition::MakeOrderTag(1);
    for (int n = 0; n <= kLegs; ++n) {
        const bool etf = n == kLegs;
        const std::string code = etf ? "510300" : std::to_string(600000 + n);
        KrvDynamicData_Packet record = test::ShanghaiRecord(code, 100000 + n * 10);
        record.decimals = 3;
        record.time = 36000;
        record.volume = 100000;
        world.records.emplace(code, record);

        TLLEG leg;
        leg.code = code;
        leg.market = "SH";
        leg.unitQuantity = etf ? kUnit : 100 * (1 + n % 50);
        leg.units = 1;
        leg.cashFlag = CASH_ALLOWED;
        leg.priceMode = PRICE_MODE_AUTO;
        leg.side = etf ? SIDE_SELL : SIDE_BUY;
        leg.kind = etf ? LEG_KIND_ETF : LEG_KIND_STOCK;
        leg.target = leg.unitQuantity;
        world.legs.push_back(leg);
        if (etf)
            continue;

        // Each component was ordered once and has filled in two parts.
        struExchangeOrderInfo report;
        report.nDate = 20261229;
        report.szResult = TRADE_RESULT_OK;
        report.szCode = code;
        report.cDirection = SIDE_BUY;
        report.nOrderQty = leg.target;
        report.szOrderGroup = tag;
        report.szContractNo = ContractOf(n);
        world.rows.reports.push_back(report);
        tagAns_Fun1024 order;
        order.szCode = code;
        order.szContractNo = report.szContractNo;
        order.nOrderDate = 20261229;
        order.nOrderQty = leg.target;
        world.rows.orders.push_back(order);
        for (int part = 0; part < 2; ++part) {
            tagAns_Fun1027 deal;
            deal.szCode = code;
            deal.szContractNo = report.szContractNo;
            deal.szDealNo = std::to_string(n * 2 + part);
            deal.nDealQty = leg.target / 4;
            deal.nDealPrice = record.last;
            deal.nDealDate = 20261229;
            world.rows.deals.push_back(deal);
        }
        tagAns_Fun1025 working;
        working.szCode = code;
        working.szContractNo = report.szContractNo;
        world.rows.cancellable.push_back(working);
    }
    return world;
}

/// Each leg's order report by the leg's code: what a first pass finds, and later passes know.
using KnownReports = std::unordered_map<std::string_view, const struExchangeOrderInfo*>;

KnownReports ReportsOf(const World& world)
{
    KnownReports reports;
    for (const struExchangeOrderInfo& report : world.rows.reports)
        reports[report.szCode.view()] = &report;
    return reports;
}

/// Each contract's first deal, in an open-addressed table of deal numbers reserved for all the deals and probed in
/// turn, with a chain from each deal to the next of its contract.
class DealIndex {
public:
    static constexpr int kNone = -1;

    explicit DealIndex(const std::vector<tagAns_Fun1027>& deals)
        : m_deals(deals), m_slots(std::bit_ceil(2 * deals.size() + 1), kNone), m_next(deals.size(), kNone)
    {
        for (int deal = static_cast<int>(deals.size()) - 1; deal >= 0; --deal) {
            int& slot = Slot(deals[deal].szContractNo.view());
            m_next[deal] = slot;
            slot = deal;
        }
    }

    int First(std::string_view contract) { return Slot(contract); }
    int Next(int deal) const { return m_next[deal]; }

private:
    int& Slot(std::string_view contract)
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = std::hash<std::string_view>()(contract) & mask;; at = (at + 1) & mask)
            if (m_slots[at] == kNone || m_deals[m_slots[at]].szContractNo.view() == contract)
                return m_slots[at];
    }

    const std::vector<tagAns_Fun1027>& m_deals;
    std::vector<int> m_slots;
    std::vector<int> m_next;
};

/// The floor, primed as ours is: the legs' reports known from a first pass, the account's rows read once, as the
/// trading core hands them out (a copy), each leg's record read once for its prices and limit state, its fills summed
/// through one index of the deals.
double PlainPass(const World& world, const KnownReports& reports)
{
    const StockAccountRows rows = world.rows;
    DealIndex deals(rows.deals);
    double total = 0;
    for (const TLLEG& leg : world.legs) {
        const KrvDynamicData_Packet record = world.records.find(leg.code.view())->second;
        const BookSide& side = leg.side == SIDE_BUY ? record.book.ask : record.book.bid;
        std::int64_t covered = 0;
        int price = 0;
        for (int level = 0; level < 5 && covered < leg.target; ++level) {
            covered += side.volumes[level];
            price = side.prices[level];
        }
        const bool halted = record.last <= 0 && record.volume <= 0;
        double amount = 0;
        int filled = 0;
        const auto report = reports.find(leg.code.view());
        const int first = report == reports.end() ? DealIndex::kNone : deals.First(report->second->szContractNo.view());
        for (int at = first; at != DealIndex::kNone; at = deals.Next(at)) {
            const tagAns_Fun1027& deal = rows.deals[at];
            filled += deal.nDealQty;
            amount += static_cast<double>(deal.nDealQty) * deal.nDealPrice / 10000;
        }
        total += price + covered + halted + filled + (filled > 0 ? amount / filled : 0);
    }
    return total;
}

const bench::Benchmark pass("etf-arbitrage-pass", [] {
    const World world = MakeWorld();
    PositionSources sources;
    sources.record = [&](std::string_view code, std::string_view) -> std::optional<KrvDynamicData_Packet> {
        const auto found = world.records.find(code);
        return found == world.records.end() ? std::nullopt : std::optional(found->second);
    };
    sources.linkUsable = [](int) { return true; };
    sources.account = [&](const ACCTINFO&, bool) -> std::optional<StockAccountRows> { return world.rows; };
    sources.fees = [] { return DefaultFeeRates(); };
    sources.now = [] { return DateTime{20261229, 100000}; };
    ETFTLHEAD head;
    head.id = 1;
    head.sequence = 1;
    head.units = 1;
    head.unitSize = kUnit;
    head.legCount = kLegs + 1;
    head.active = 1;
    head.chaseInterval = 15;
    // The detail file is written as the program writes it: on change only, after comparing.
    const Path folder = DataRoot() / "position";
    std::filesystem::create_directories(folder);
    YJTLInterface position(sources, folder);
    position.Init(head, world.legs);
    position.StopWorker();
    position.EditHead([](ETFTLHEAD& live) { live.state = STATE_STEP1; });
    // The legs take their orders' reports once; the passes measured then reconcile a running position.
    position.Pass();
    position.Pass();
    const KnownReports reports = ReportsOf(world);
    return bench::Compare([&] { bench::Keep(position.Pass()); }, [&] { bench::Keep(PlainPass(world, reports)); });
});

}  // namespace
}  // namespace tt::trading::fundarbitrage
