/*
 * Turns a raw ranking from the quotes hub into the rows and titles that the ranking lists display.
 * RankedRows and RankedIndustries cut the data to a fixed number of entries, number them from 1
 * and build each stock row through RowOf, with names from a lookup the caller supplies. Nothing is
 * kept between calls.
 */
#include "base/Format.h"
#include "charts/analysis/api/MarketDynStat.h"

namespace tt::charts {
namespace {

// IndustryName matches the whole code, so "C" and "C0" are separate entries and their order does
// not matter.
constexpr std::pair<std::string_view, std::string_view> kIndustries[] = {
    {"A", "农林牧渔"},  {"B", "采掘业"},     {"C", "制造业"},    {"C0", "食品饮料"}, {"C1", "纺织服装"},
    {"C2", "木材家具"}, {"C3", "造纸印刷"},  {"C4", "石油化工"}, {"C5", "电子"},     {"C6", "金属非金属"},
    {"C7", "机械仪表"}, {"C8", "医药生物"},  {"C9", "其他制造"}, {"D", "电力、水"},  {"E", "建筑业"},
    {"F", "交通仓储"},  {"G", "信息技术"},   {"H", "批发零售"},  {"I", "金融保险"},  {"J", "房地产"},
    {"K", "社会服务"},  {"L", "传播、文化"}, {"M", "综合类"},
};

MarketStatRow RowOf(const RankedOrder& order, int rank, const std::function<std::string(std::string_view)>& nameOf)
{
    MarketStatRow row;
    row.rank = rank;
    // The name is looked up by this shortened code, at most six characters, and not by the full
    // one.
    row.code = order.code.view().substr(0, 6);
    row.name = nameOf(row.code);
    row.time = order.time;
    row.price = PriceValue(order.price);
    row.lastPrice = PriceValue(order.lastPrice);
    row.quantity = order.quantity;
    row.tradedVolume = order.tradedVolume;
    row.tradedAmount = order.tradedAmount;
    return row;
}

}  // namespace

// Gives an empty view for a code that is not in the table. The views point at constants and stay
// valid.
std::string_view IndustryName(std::string_view code)
{
    for (const auto& [industry, name] : kIndustries) {
        if (industry == code)
            return name;
    }
    return {};
}

std::vector<MarketStatRow> RankedRows(const Level2Ranking& ranking,
                                      const std::function<std::string(std::string_view)>& nameOf)
{
    std::vector<MarketStatRow> rows;
    // Taking the smaller size matters, since first() must not be asked for more orders than there
    // are.
    for (const RankedOrder& order : std::span(ranking.orders).first(std::min(ranking.orders.size(), kRankedRows)))
        rows.push_back(RowOf(order, static_cast<int>(rows.size()) + 1, nameOf));
    return rows;
}

std::vector<IndustryRow> RankedIndustries(const Level2Ranking& ranking,
                                          const std::function<std::string(std::string_view)>& nameOf)
{
    std::vector<IndustryRow> rows;
    const auto shown = std::span(ranking.industries).first(std::min(ranking.industries.size(), kRankedIndustries));
    for (const RankedIndustry& industry : shown) {
        // The reference stays good for the whole pass, as rows grows again only at the next
        // industry.
        IndustryRow& row = rows.emplace_back();
        row.rank = static_cast<int>(rows.size());
        row.code = industry.code.view().substr(0, 4);
        row.name = IndustryName(row.code);
        row.amount = industry.amount;
        for (const RankedOrder& stock : industry.stocks) {
            // Empty slots are skipped and take no rank: a stock, an empty slot and another stock
            // get ranks 1 and 2.
            if (!stock.code.empty())
                row.stocks.push_back(RowOf(stock, static_cast<int>(row.stocks.size()) + 1, nameOf));
        }
    }
    return rows;
}

// The time is in seconds since midnight: 34215 is written as 9:30:15. Any side other than 'A'
// reads as buying, and the industries ignore the side.
std::string RankingTitle(RankingKind kind, char side, int time)
{
    const bool sell = side == 'A';
    std::string_view title;
    switch (kind) {
    case RankingKind::Orders: title = sell ? "委托卖出前10名" : "委托买入前10名"; break;
    case RankingKind::Cancels: title = sell ? "卖出撤单前10名" : "买入撤单前10名"; break;
    case RankingKind::TotalCancels: title = sell ? "卖出累计撤单前10名" : "买入累计撤单前10名"; break;
    case RankingKind::Industries: title = "行业成交排名"; break;
    }
    return Format("%s(%d:%02d:%02d)", title, time / 3600, time / 60 % 60, time % 60);
}

}  // namespace tt::charts
