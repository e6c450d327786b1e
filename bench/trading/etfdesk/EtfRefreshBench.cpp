// One refresh of a 300-component basket against a plain loop that reads each record once and computes the same
// figures.

#include "harness/Bench.h"
#include "support/trading/BookedRecords.h"
#include "trading/etf/etfdesk/Basket.h"

#include <cmath>
#include <map>

namespace tt::trading::etfdesk {
namespace {

constexpr int kComponents = 300;

// The records are keyed by code; std::less<> lets them be found by a string view without making a
// string.
struct Market {
    quotes::VQETFCreationRedemptionList definition;
    std::map<std::string, KrvDynamicData_Packet, std::less<>> records;
};

Market MakeMarket()
{
    Market market;
    market.definition.unit = 900000;
    market.definition.estimateCashComponent = 5000;
    market.definition.navPerUnit = 3600000;
    for (int n = 0; n < kComponents; ++n) {
        const std::string code = std::to_string(600000 + n);
        // Quantities run from 100 to 5000 in whole hundreds, so rounding up to a lot changes none
        // of them here.
        market.definition.components.push_back(
            {code, "成分", 100 * (1 + n % 50), quotes::EtfSubstitution::Allowed, 0, 0});
        KrvDynamicData_Packet record = test::ShanghaiRecord(code, 100000 + n * 10);
        record.decimals = 2;
        market.records.emplace(code, record);
    }
    // The map is sorted by code, so this copies the record of 600000. The ETF thus has that
    // component's book under its own code.
    KrvDynamicData_Packet etf = market.records.begin()->second;
    etf.code = "510300";
    market.records.emplace("510300", etf);
    return market;
}

/// The floor: each record read once, the plan, the automatic prices, the book walks and the basket figures.
BasketSummary PlainRefresh(const Market& market, const FEERATEALLDATA& fees)
{
    const StockFeeRates& rates = fees.shanghai;
    // Rates are in ten-thousandths of the amount. The minimum holds for the first part only, and
    // the extra part comes on top: with a rate of 3 and a minimum of 5, an amount of 10000 is
    // charged 3 raised to 5, plus the extra.
    const auto fee = [&](double amount, bool buys) {
        return std::max<double>(rates.minimumFee, amount * (buys ? rates.buyRate : rates.sellRate) / 10000) +
               amount * (buys ? rates.buyExtraRate : rates.sellExtraRate) / 10000;
    };
    // Takes the quantity level by level from the best price, with a fee for each level used. For
    // 600 against 300 at 10.00 and 500 at 10.01, the first level gives 3000 and the other 300 cost
    // 3003, together 6003.
    const auto walk = [&](const BookSide& side, double quantity, bool buys, double& amount, double& fees) {
        int price = 0;
        for (int level = 0; level < kBookLevels && quantity > 0; ++level) {
            if (side.prices[level] <= 0)
                break;
            price = side.prices[level];
            const double volume = static_cast<double>(side.volumes[level]);
            if (quantity <= volume)
                break;
            amount += volume * price / 10000;
            fees += fee(volume * price / 10000, buys);
            quantity -= volume;
        }
        // What is left is either the part that the last level covers or the excess over the whole
        // book; both are priced at the last level that had a price.
        if (quantity > 0) {
            amount += quantity * price / 10000;
            fees += fee(quantity * price / 10000, buys);
        }
    };
    // Gives the one price at which the whole quantity would be covered, not an average. For the
    // same 600 this is 10.01, an amount of 6006 against the 6003 of walk. If five levels do not
    // suffice, the fifth level's price is taken.
    const auto sweep = [](const BookSide& side, double quantity) {
        for (int level = 0; level < 5; ++level) {
            quantity -= static_cast<double>(side.volumes[level]);
            if (quantity <= 0)
                return side.prices[level];
        }
        return side.prices[4];
    };
    BasketSummary summary;
    double buyCost = 0, sellValue = 0, buyFees = 0, sellFees = 0, nav = 0, buyAmount = 0, sellAmount = 0;
    for (const quotes::VQETFComponent& component : market.definition.components) {
        // The record is copied once and serves all figures below. The find is not tested, so every
        // component must have a record.
        const KrvDynamicData_Packet record = market.records.find(component.code.view())->second;
        const double needed = component.quantity;
        // Buying goes in lots of 100, rounded up: 250 needed makes (250 + 99) / 100 * 100 = 300.
        // Selling keeps the exact quantity.
        const std::int64_t buy = (static_cast<std::int64_t>(needed) + 99) / 100 * 100;
        const auto sell = static_cast<std::int64_t>(needed);
        walk(record.book.ask, std::min<double>(needed, static_cast<double>(buy)), true, buyCost, buyFees);
        walk(record.book.bid, static_cast<double>(sell), false, sellValue, sellFees);
        buyAmount += sweep(record.book.ask, static_cast<double>(buy)) / 10000.0 * static_cast<double>(buy);
        sellAmount += sweep(record.book.bid, static_cast<double>(sell)) / 10000.0 * static_cast<double>(sell);
        nav += needed * record.last / 10000;
        summary.buyRows += buy > 0;
        summary.sellRows += sell > 0;
    }
    const KrvDynamicData_Packet etf = market.records.find("510300")->second;
    const double shares = market.definition.unit, cash = market.definition.estimateCashComponent;
    // The cash component belongs to the whole unit, so it is added before dividing by the unit's
    // shares. The result is per share and can be set against the ETF's own bid and ask.
    summary.buyCost = (buyCost + cash) / shares;
    summary.sellValue = (sellValue + cash) / shares;
    summary.navEstimate = static_cast<float>((nav + cash) / shares);
    summary.buyAmount = buyAmount / 10000;
    summary.sellAmount = sellAmount / 10000;
    summary.bid1 = static_cast<float>(etf.book.bid.prices[0] / 10000.0);
    summary.ask1 = static_cast<float>(etf.book.ask.prices[0] / 10000.0);
    // The premium trade buys the components and sells the ETF at its bid; the discount trade buys
    // the ETF at its ask and sells the components. The difference per share is multiplied back to
    // the unit before the fees, which are already totals. The per-share figures must be set first.
    summary.premiumProfit = static_cast<float>((summary.bid1 - summary.buyCost) * shares - buyFees);
    summary.discountProfit = static_cast<float>((summary.sellValue - summary.ask1) * shares - sellFees);
    return summary;
}

const bench::Benchmark refresh("etf-refresh", [] {
    const Market market = MakeMarket();
    const FEERATEALLDATA fees = DefaultFeeRates();
    BasketBook book;
    book.definition = market.definition;
    book.etf = {"SH", "510300"};
    // The book is filled and built once, outside the runs, so that only Refresh is compared with
    // the loop.
    book.Build({});
    const RecordReader read = [&](std::string_view code, std::string_view) -> std::optional<KrvDynamicData_Packet> {
        const auto found = market.records.find(code);
        return found == market.records.end() ? std::nullopt : std::optional(found->second);
    };
    return bench::Compare([&] { bench::Keep(book.Refresh(read, {}, {}, fees)); },
                          [&] { bench::Keep(PlainRefresh(market, fees)); });
});

}  // namespace
}  // namespace tt::trading::etfdesk
