/*
 * Builds what the practice strategy server publishes from a fixed table of strategies and the
 * securities of a market. PublishFor ranks the shares by size, turns each recipe's ranks into legs
 * and writes them as an XML document, then adds one message and one notification. Later in the day
 * StrategyDesk asks MarketTurnsPassed which turns its clock has passed and gets a publication for
 * each from MessageAt. No state is kept between calls, so the caller carries on the numbering.
 */
#include "practice/strategy/StrategyBook.h"

#include "base/Format.h"
#include "practice/market/TradingTime.h"

namespace tt::practice {
namespace {

using strategyfetch::kMessageKind, strategyfetch::kNotificationKind, strategyfetch::kStrategyKind;

constexpr std::string_view kLabel = "模拟策略";
/// Published and running.
constexpr std::uint32_t kPublished = 1;

/// What a strategy holds, by the place of its shares among the largest of the exchanges.
struct Recipe {
    std::string_view id, name, description;
    std::vector<std::pair<int, double>> longs, shorts;  ///< size rank and proportion, in percent
};

const std::vector<Recipe>& Recipes()
{
    // Each side that is not empty adds up to 100 percent on its own: 30 + 30 + 40 long and 50 + 50
    // short in the first. The highest rank is 12, so all legs are filled only with thirteen shares
    // or more.
    static const std::vector<Recipe> recipes{
        {"S0001",
         "龙头多空",
         "做多三只大盘股，融券卖出两只，博取相对收益",
         {{0, 30}, {1, 30}, {2, 40}},
         {{3, 50}, {4, 50}}},
        {"S0002", "蓝筹均衡", "四只蓝筹股等权持有", {{0, 25}, {5, 25}, {6, 25}, {7, 25}}, {}},
        {"S0003", "小盘轮动", "做多两只中盘股，对冲一只大盘股", {{10, 40}, {12, 60}}, {{8, 100}}},
    };
    return recipes;
}

std::string MarketOf(const Security& security)
{
    return security.exchange == Exchange::Shanghai ? "SH" : "SZ";
}

/// The A shares, largest first.
std::vector<const Security*> LargestShares(const Market& market)
{
    std::vector<const Security*> shares;
    for (const Security& security : market.Securities()) {
        // A negative rank keeps a security out of the list, and so out of the strategies.
        if (security.sizeRank >= 0)
            shares.push_back(&security);
    }
    std::ranges::sort(shares, {}, &Security::sizeRank);
    return shares;
}

std::vector<Leg> LegsOf(const std::vector<std::pair<int, double>>& picks, std::span<const Security* const> shares)
{
    std::vector<Leg> legs;
    for (const auto& [rank, proportion] : picks) {
        // The rank is a place in the sorted list, not a sizeRank value. A place past the end is
        // dropped and the other proportions stay as they are: with ten shares S0003 loses its long
        // legs (10 and 12) and keeps its short one (8).
        if (rank < std::ssize(shares))
            legs.push_back({shares[static_cast<std::size_t>(rank)], proportion});
    }
    return legs;
}

/// The text of an element, with what XML reserves escaped.
std::string Escaped(std::string_view text)
{
    std::string escaped;
    // A single pass, so the ampersand of an escape just added is not escaped again. Quotes stay as
    // they are, which suits element text but not attribute values.
    for (const char character : text) {
        switch (character) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += character;
        }
    }
    return escaped;
}

std::string Element(std::string_view name, std::string_view text)
{
    return Format("<%s>%s</%s>", name, Escaped(text), name);
}

/// A whole document: the declaration, the base with its file type, then `ext`.
Bytes Document(std::string_view fileType, std::string_view ext)
{
    // `ext` goes in as it stands: callers pass elements that are already escaped and end with a
    // newline.
    return ToBytes(BytesOfAll(Format("<?xml version=\"1.0\" encoding=\"GBK\"?>\n<tradeinfo>\n<base>%s</base>\n"
                                     "<ext>\n%s</ext>\n</tradeinfo>\n",
                                     Element("b:file_type", fileType), ext)));
}

strategyfetch::Rqt_sps_stra_baseinfo InfoOf(std::string_view id, std::string_view kind, std::string_view name,
                                            std::string_view text, int date, int time, int number)
{
    return {.id = id,
            .secondId = "1",
            .label = kLabel,
            .kind = kind,
            .name = name,
            .text = text,
            .sortNumber = static_cast<std::uint32_t>(number),
            .state = kPublished,
            .secondStamp = {time, date},
            .updated = {time, date},
            .thirdStamp = {time, date}};
}

}  // namespace

Bytes StrategyDocument(std::string_view description, std::span<const Leg> longLegs, std::span<const Leg> shortLegs)
{
    std::string ext = Element("e:desc", description) + "\n";
    // A side without legs still gets its list, an empty one, as the short side of S0002 does. Each
    // leg must point to a security.
    for (const auto& [side, legs] : {std::pair{"long", longLegs}, std::pair{"short", shortLegs}}) {
        ext += Format("<e:stock_list type=\"%s\">\n", side);
        for (const Leg& leg : legs)
            ext += Format("<e:stock>%s%s%s</e:stock>\n", Element("e:name", leg.security->name),
                          Element("e:code", leg.security->code + "." + MarketOf(*leg.security)),
                          Element("e:capital_proportion", Format("%g", leg.proportion)));
        ext += "</e:stock_list>\n";
    }
    return Document(kStrategyKind, ext);
}

Bytes NotificationDocument(std::string_view text)
{
    return Document(kNotificationKind, Element("e:desc", text) + "\n");
}

std::vector<Publication> PublishFor(const Market& market, int date, int time)
{
    const std::vector<const Security*> shares = LargestShares(market);
    std::vector<Publication> publications;
    // Counts all publications: the strategies take 1 to 3, the message 4 and the notification 5.
    // StrategyDesk::RunTo continues with the size of the list plus one, so the next message is
    // M0006.
    int number = 0;
    for (const Recipe& recipe : Recipes()) {
        const std::vector<Leg> longs = LegsOf(recipe.longs, shares), shorts = LegsOf(recipe.shorts, shares);
        publications.push_back({InfoOf(recipe.id, kStrategyKind, recipe.name, recipe.description, date, time, ++number),
                                StrategyDocument(recipe.description, longs, shorts)});
    }
    publications.push_back(MessageAt(date, time, ++number, "模拟市场提示：策略仓位请留意涨跌停与停牌"));
    const std::string_view notice = "模拟策略服务器今日收盘后维护，届时策略推送暂停";
    publications.push_back({InfoOf("N0001", kNotificationKind, "系统维护通知", notice, date, time, ++number),
                            NotificationDocument(notice)});
    return publications;
}

Publication MessageAt(int date, int time, int number, std::string_view text)
{
    // For 93005 the hour is 9 and the minute 930 % 100 = 30, which gives "09:30 " before the text.
    const std::string told = Format("%02d:%02d %s", time / 10000, time / 100 % 100, text);
    return {InfoOf(Format("M%04d", number), kMessageKind, "市场提示", told, date, time, number), {}};
}

std::vector<MarketTurn> MarketTurnsPassed(int from, int to)
{
    static constexpr MarketTurn kTurns[] = {
        {StockHours.open, "沪深股市开盘，策略仓位请留意涨跌停与停牌"},
        {StockHours.lunch, "沪深股市午间休市，未成交的策略委托请留意"},
        {StockHours.resume, "沪深股市下午开盘"},
        {StockHours.close, "沪深股市收盘，未成交的策略委托今日不再成交"},
    };
    std::vector<MarketTurn> passed;
    // `from` is excluded and `to` included, so calls that follow on from each other neither repeat
    // nor miss a turn.
    for (const MarketTurn& turn : kTurns)
        if (turn.seconds > from && turn.seconds <= to)
            passed.push_back(turn);
    return passed;
}

}  // namespace tt::practice
