/*
 * Builds baskets from records already in memory: a class's quotes, an ETF's component list or an
 * account's positions. Each import fills rows directly, without the lookup, merging or failure
 * list that file imports go through, so repeats stay separate rows. The class import yields raw
 * weights from recent turnover, the other two yield quantities. Bars and component markets come
 * through callbacks, which keeps the conversions independent of where that data is fetched.
 */
#include "trading/baskets/basketstore/imports/SourceImports.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/tradechannel/TradeCodes.h"

namespace tt::baskets {
namespace {

/// What a head's name keeps of an imported one.
constexpr std::size_t kNameBytes = 16;
// Fewer bars are averaged over their own number.
constexpr std::size_t kAveragedBars = 5;

std::string MarketTextOf(StockPosition position, std::string_view code, std::uint32_t type)
{
    int market = MarketOf(position);
    // A record without a type comes from a class file: the code tells its exchange.
    if (type == 0) {
        // "600000" and codes starting with 9 go to SH, other codes to SZ. An empty code gives -1
        // and so SZ as well.
        const int first = code.empty() ? -1 : code.front() - '0';
        market = first == 6 || first == 9 ? Market::SH : Market::SZ;
    }
    switch (market) {
    case Market::SH: return "SH";
    case Market::PT: return "PT";
    case Market::SP: return "SP";
    case Market::CF: return "CF";
    // Markets not named above are also shown as SZ.
    default: return "SZ";
    }
}

/// The market text of a position's market code, as the broker gives it.
std::string HoldingMarketText(std::uint8_t market)
{
    switch (market) {
    case 0: return "SZ";
    case 1: return "SH";
    case 2: return "SZ";
    case 7: return "SP";
    case 10: return "CF";
    // An unlisted code is kept as its number, cut to two characters: 12 gives "12", 123 gives
    // "12".
    default: return Format("%d", market).substr(0, 2);
    }
}

}  // namespace

double RecentAverageAmount(std::span<const analysisdata> bars)
{
    if (bars.empty())
        return 0;
    // Bars run oldest first, so the newest are at the end: of seven, the third to the seventh
    // count. The min is needed because last() must not ask for more than there are.
    const auto recent = bars.last(std::min(bars.size(), kAveragedBars));
    double sum = 0;
    for (const analysisdata& bar : recent)
        sum += bar.amount;
    return sum / static_cast<double>(recent.size());
}

ImportResult ImportCombFromBlock(std::span<const stock_hq> members, const DayBarsOf& dayBars)
{
    ImportResult result{.kind = COMB_KIND_WEIGHT};
    for (const stock_hq& quote : members) {
        if (result.rows.size() == kMostImportedMembers)
            break;
        VQCOMBDETAIL row;
        row.code = quote.code.view();
        row.name = CutText(quote.name.view(), kNameBytes);
        row.market = MarketTextOf(quote.position, quote.code.view(), quote.type);
        row.memberClass = MemberClassOfType(quote.type);
        // Code and market must be set before this, as they are the query. The returned vector
        // lives until the end of the statement, long enough for the span over it. Only the raw
        // weight is set here, not the ratio.
        row.weight = RecentAverageAmount(dayBars(row.code.view(), row.market.view()));
        result.rows.push_back(row);
    }
    return result;
}

ImportResult ImportCombFromETF(const quotes::VQETFCreationRedemptionList& list, const MarketOfCode& marketOf)
{
    ImportResult result{.kind = COMB_KIND_QUANTITY};
    for (const quotes::VQETFComponent& component : list.components) {
        VQCOMBDETAIL row;
        row.code = component.code.view();
        row.name = component.name.view();
        row.quantity = component.quantity;
        row.direction = SIDE_BUY;
        const std::string_view code = component.code.view();
        // An empty callback is allowed; calling it unchecked would throw. The prefix rule below
        // then decides alone: "510050" gives SH, "159915" gives SZ.
        const auto market = marketOf ? marketOf(code) : std::nullopt;
        row.market = market                                                                         ? *market
                     : code.starts_with("60") || code.starts_with("510") || code.starts_with("511") ? "SH"
                                                                                                    : "SZ";
        result.rows.push_back(row);
    }
    return result;
}

std::string EtfBasketName(std::string_view name, std::string_view code)
{
    const std::string whole = Format("%s(%s)", name, code);
    // The cut is at the end, so a long name costs the code its last characters first.
    return std::string(CutText(whole, kNameBytes));
}

ImportResult ImportCombFromHold(std::span<const tagAns_Fun1023_1> positions)
{
    ImportResult result{.kind = COMB_KIND_QUANTITY};
    for (const tagAns_Fun1023_1& position : positions) {
        if (position.szCode.empty())
            continue;
        VQCOMBDETAIL row;
        row.code = position.szCode.view();
        row.name = CutText(position.szName.view(), 23);
        row.market = HoldingMarketText(position.cMarket);
        // nHoldQty counts when positive; otherwise llHoldQty is taken, narrowed to 32 bits.
        row.quantity = position.nHoldQty > 0 ? position.nHoldQty : static_cast<std::int32_t>(position.llHoldQty);
        result.rows.push_back(row);
    }
    return result;
}

std::string HoldingsBasketName(std::string_view fundAccount)
{
    const std::string whole = Format("%s持仓", fundAccount);
    return std::string(CutText(whole, kNameBytes));
}

}  // namespace tt::baskets
