/*
 * Defines, for each group of quote types, which columns the tick list shows and how each value is
 * read from a row. ColumnsOf starts with shared time, price and volume columns, then adds or
 * removes some by the group bits in quote.type. As packs the way a cell is written into the
 * column's id, which KindOf unpacks when the cell is filled. The list keeps widths and hidden
 * flags by position, so a column put in the middle shifts the saved settings of those after it.
 */
#include "charts/analysis/detail/dyntick/DynTickColumns.h"

#include "base/Format.h"
#include "frameworkapi/quoteengine/Security.h"

namespace tt::charts::dyntick {
namespace {

using Row = DynTickRow;
using Column = ListColumn<Row>;

constexpr int kWidth = 56;
constexpr std::string_view kCircled[] = {"①", "②", "③", "④", "⑤"};

/// Columns of one kind are told apart by the number after it.
ListColumnOptions As(CellKind kind, int number = 0, ListColumnOptions options = {})
{
    // The number has to stay below 100, or the division in KindOf yields another kind: the fourth
    // ask price gets 2 * 100 + 23 = 223, and 223 / 100 is 2 again.
    options.id = kind * 100 + number;
    return options;
}

void AddLevels(std::vector<Column>& columns)
{
    // Bids run from the fifth level to the first and asks from the first to the fifth, so the two
    // best prices stand next to each other.
    for (int level = 4; level >= 0; --level)
        columns.push_back({Format("买价%s", kCircled[level]), kWidth,
                           [level](const Row& row) { return row.tick.book.bid.prices[level]; },
                           As(kPrice, 10 + level)});
    // level is captured by value, as the columns outlive the loop.
    for (int level = 0; level < 5; ++level)
        columns.push_back({Format("卖价%s", kCircled[level]), kWidth,
                           [level](const Row& row) { return row.tick.book.ask.prices[level]; },
                           As(kPrice, 20 + level)});
    for (int level = 4; level >= 0; --level)
        columns.push_back({Format("买量%s", kCircled[level]), kWidth,
                           [level](const Row& row) { return row.tick.book.bid.volumes[level]; },
                           As(kVolume, 30 + level)});
    for (int level = 0; level < 5; ++level)
        columns.push_back({Format("卖量%s", kCircled[level]), kWidth,
                           [level](const Row& row) { return row.tick.book.ask.volumes[level]; },
                           As(kVolume, 40 + level)});
}

}  // namespace

std::vector<Column> ColumnsOf(const stock_hq& quote)
{
    std::vector<Column> columns{
        {"时间", kWidth, [](const Row& row) { return row.tick.seconds(); }, As(kTime)},
        {"价格", kWidth, [](const Row& row) { return row.tick.price; }, As(kPrice, 1)},
        {"成交量", kWidth, &Row::volume, As(kTickVolume)},
    };
    const std::uint32_t group = quote.type & 0xF0;
    if (group == 0) {
        // Of the leaders and the laggers just the first is shown, by its code.
        const auto mover = [](const IndexMover& mover) { return mover.code.str(); };
        columns.insert(
            columns.end(),
            {
                {"总额(万)", kWidth, &Row::totalVolume},
                {"成交额", kWidth, &Row::amount},
                {"笔数", kWidth, &Row::trades},
                {"涨家", kWidth, [](const Row& row) { return row.tick.breadth.advancers; }},
                {"跌家", kWidth, [](const Row& row) { return row.tick.breadth.decliners; }},
                {"平家", kWidth, [](const Row& row) { return row.tick.breadth.unchanged; }},
                {"不加权", kWidth, [](const Row& row) { return row.tick.breadth.unweightedChange; }, As(kUnweighted)},
                {"买比", kWidth, &Row::buyRatio, As(kRatio)},
                {"量比", kWidth, &Row::volumeRatio, {.decimals = 2}},
                {"领涨", kWidth, [mover](const Row& row) { return mover(row.tick.breadth.leaders[0]); }},
                {"领跌", kWidth, [mover](const Row& row) { return mover(row.tick.breadth.laggers[0]); }},
            });
        return columns;
    }
    if (group == 0x80) {
        // Takes off the volume column, which therefore has to stay last in the shared list.
        columns.pop_back();
        columns.push_back(
            {"买入价", kWidth, [](const Row& row) { return row.tick.book.bid.prices[0]; }, As(kPrice, 2)});
        columns.push_back(
            {"买出价", kWidth, [](const Row& row) { return row.tick.book.ask.prices[0]; }, As(kPrice, 3)});
        return columns;
    }
    // Changes the heading only; the cell reads the same totalVolume either way.
    const bool inLots = ShownLot(quote.market, quote.lotSize) > 1;
    columns.push_back({inLots ? "总量(手)" : "总量", kWidth, &Row::totalVolume});
    if (group == 0x70) {
        // These two kinds are the ones that HasPriceBias tests for in the list. For them
        // Row::settlement goes under the heading of an average price and Row::trades under that of
        // a flow.
        const std::uint32_t kind = quote.type & 0xFF;
        if (kind == 0x7E || kind == 0x7F) {
            columns.push_back({"算术均价", kWidth, &Row::settlement, {.decimals = 2}});
            columns.push_back({"流量", kWidth, &Row::trades});
        } else {
            // Contracts show Row::amount as the change in open positions, where securities and
            // indexes show it as turnover, so the code that fills the rows has to follow the same
            // groups.
            columns.insert(columns.end(),
                           {
                               {"仓差", kWidth, &Row::amount},
                               {"开仓", kWidth, &Row::opened},
                               {"平仓", kWidth, &Row::closed},
                               {"换仓", kWidth, &Row::swapped},
                               {"总持仓", kWidth, [](const Row& row) { return row.tick.book.openInterest; }},
                               {"结算价", kWidth, &Row::settlement, {.decimals = 2}},
                               {"标的价",
                                kWidth,
                                [](const Row& row) { return PriceValue(row.tick.underlyingPrice); },
                                {.decimals = 2}},
                           });
        }
    } else {
        columns.insert(columns.end(), {
                                          {"成交额", kWidth, &Row::amount},
                                          {"委量差", kWidth, &Row::bookBalance, As(kLots, 1)},
                                          {"委买量", kWidth, &Row::bidVolume5, As(kLots, 2)},
                                          {"委卖量", kWidth, &Row::askVolume5, As(kLots, 3)},
                                          {"委买额", kWidth, &Row::bidValue5, {.decimals = 0}},
                                          {"委卖额", kWidth, &Row::askValue5, {.decimals = 0}},
                                          {"每笔手", kWidth, &Row::lotsPerTrade, {.decimals = 2}},
                                          {"买盘", kWidth, [](const Row& row) { return row.tick.buyVolume; }},
                                          {"卖盘", kWidth, [](const Row& row) { return row.tick.sellVolume; }},
                                      });
    }
    // Securities and contracts share this tail; indexes have the two ratios in their own list and
    // no book levels.
    columns.push_back({"买比", kWidth, &Row::buyRatio, As(kRatio)});
    columns.push_back({"量比", kWidth, &Row::volumeRatio, {.decimals = 2}});
    AddLevels(columns);
    return columns;
}

}  // namespace tt::charts::dyntick
