// The one-second pass over a running 500-leg position with 2,000 deals against a plain loop that reads each leg's
// quote once and matches the deals by binary search in one sorted copy; both know the legs' orders from a first pass.

#include "base/Format.h"
#include "harness/Bench.h"
#include "support/trading/PaperTrading.h"
#include "trading/arbitrage/indexarbitrage/api/ArbInfo.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"

#include <algorithm>
#include <span>

namespace tt::trading::indexarbitrage {
namespace {

constexpr int kLegs = 500;
constexpr int kDealsPerLeg = 4;
constexpr int kToday = 20261229;
constexpr std::string_view kWave = "00D0001A0B1";

std::string CodeOf(int leg)
{
    return Format("6%05d", leg);
}

struct World {
    std::vector<ARBLEG> legs;
    FuturesAccountRows futures;
    StockAccountRows stock;
};

World MakeWorld(test::TestQuotes& quotes)
{
    World world;
    ARBLEG contract;
    contract.code = "IF2603";
    contract.market = "CF";
    contract.accountType = LEG_FUTURES;
    contract.side = SIDE_SELL;
    contract.kind = OFFSET_OPEN;
    contract.targetQty = -10;
    contract.state = LEG_OPENING;
    contract.batchNo = kWave;
    contract.indexRow.multiplier = 300;
    world.legs.push_back(contract);
    for (int leg = 0; leg < kLegs; ++leg) {
        const std::string code = CodeOf(leg);
        quotes.Add("SH", code, code, SecurityType::AShare, 5 + leg % 30);
        ARBLEG stock;
        stock.code = code;
        stock.market = "SH";
        stock.accountType = LEG_STOCK;
        stock.side = SIDE_BUY;
        stock.targetQty = 100 * (1 + leg % 20);
        stock.state = LEG_OPENING;
        stock.batchNo = kWave;
        stock.sendFlag = 1;
        world.legs.push_back(stock);

        const std::string contractNo = std::to_string(10000000 + leg);
        world.stock.reports.push_back({.nFunction = static_cast<int>(FUN_STOCK_ORDER),
                                       .nDate = kToday,
                                       .szResult = TRADE_RESULT_OK,
                                       .szCode = code,
                                       .nOrderQty = stock.targetQty,
                                       .szOrderGroup = kWave,
                                       .szContractNo = contractNo});
        for (int part = 0; part < kDealsPerLeg; ++part) {
            tagAns_Fun1027 deal;
            deal.szCode = code;
            deal.szContractNo = contractNo;
            deal.szDealNo = std::to_string(leg * kDealsPerLeg + part);
            deal.cBsType = SIDE_BUY;
            deal.nDealQty = stock.targetQty / kDealsPerLeg;
            deal.nDealPrice = (5 + leg % 30) * 10000;
            deal.nDealDate = kToday;
            deal.cOrderCategory = CATEGORY_NORMAL;
            world.stock.deals.push_back(deal);
        }
        tagAns_Fun1024 order;
        order.szCode = code;
        order.szContractNo = contractNo;
        order.nOrderQty = stock.targetQty;
        world.stock.orders.push_back(order);
        tagAns_Fun1023_1 position;
        position.szCode = code;
        position.nHoldQty = stock.targetQty;
        world.stock.holdings.push_back(position);
    }
    // Deals come in the order they were made, not by contract.
    std::ranges::reverse(world.stock.deals);
    return world;
}

/// The legs' order reports sorted by code: what a first pass finds, and later passes know.
std::vector<const struExchangeOrderInfo*> ReportsOf(const World& world)
{
    std::vector<const struExchangeOrderInfo*> reports;
    for (const struExchangeOrderInfo& report : world.stock.reports)
        reports.push_back(&report);
    std::ranges::sort(reports, {}, [](const struExchangeOrderInfo* report) { return report->szCode.view(); });
    return reports;
}

/// The floor, primed as ours is: the legs' reports known from a first pass, the rows copied as the trading core hands
/// them out, each leg's quote read once, its deals found by binary search in one sorted copy and summed.
double PlainPass(const World& world, std::span<const struExchangeOrderInfo* const> reports)
{
    const StockAccountRows rows = world.stock;
    std::vector<const tagAns_Fun1027*> deals;
    for (const tagAns_Fun1027& deal : rows.deals)
        deals.push_back(&deal);
    std::ranges::sort(deals, {}, [](const tagAns_Fun1027* deal) { return deal->szContractNo.view(); });
    double total = 0;
    for (const ARBLEG& leg : world.legs) {
        const auto quote = LiveQuotes().Facts(leg.code, leg.market);
        const auto report =
            std::ranges::lower_bound(reports, leg.code.view(), {}, [](const auto* r) { return r->szCode.view(); });
        if (report == reports.end() || (*report)->szCode != leg.code)
            continue;
        const auto [first, last] = std::ranges::equal_range(deals, (*report)->szContractNo.view(), {},
                                                            [](const auto* d) { return d->szContractNo.view(); });
        int filled = 0;
        double amount = 0;
        for (auto deal = first; deal != last; ++deal) {
            filled += (*deal)->nDealQty;
            amount += (*deal)->nDealQty * ((*deal)->nDealPrice / 10000.0);
        }
        total += filled + amount + (quote ? quote->lastPrice * filled - amount : 0);
    }
    return total;
}

const bench::Benchmark pass("index-arbitrage-pass", [] {
    test::TestQuotes quotes;
    const World world = MakeWorld(quotes);
    CFut2StockUserInfoMgr accounts;
    CTradeSetMgr settings;
    CArbitragyInfo order(accounts, settings, LiveQuotes());
    order.SetLegs(world.legs);
    order.BuildDetails(kToday, 100000, true);
    // The items are taken in once; the passes measured then follow a running position whose deals are all in.
    order.MatchAll(world.futures, world.stock);
    return bench::Compare(
        [&] {
            const FuturesAccountRows futures = world.futures;
            const StockAccountRows stock = world.stock;
            order.MatchAll(futures, stock);
            bench::Keep(order.GetRevision());
        },
        [&, reports = ReportsOf(world)] { bench::Keep(PlainPass(world, reports)); });
});

}  // namespace
}  // namespace tt::trading::indexarbitrage
