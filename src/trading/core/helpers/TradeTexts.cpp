/*
 * Finds the display texts and codes of markets and business types in constant tables, and writes
 * usage and trade lines to the log. Tables are searched from the top and the first match decides.
 * A value without a row still gives a result: a market its number or SZ, a business type a general
 * text. The views returned for markets and business types point to literals, so they stay valid.
 */
#include "trading/core/api/TradeTexts.h"

#include "base/Format.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "tools/logbook/api/LogEntry.h"

#include <algorithm>

namespace tt::trading {
namespace {

struct MarketTexts {
    TradeMarket number;
    std::string_view name;
    std::string_view code;
    std::string_view quoteCode;
};

// The two codes differ in one row: TRADE_MARKET_TRANSFER is SZT as a code and PT in quotes.
constexpr MarketTexts kMarkets[] = {
    {TRADE_MARKET_SZ, "深圳", "SZ", "SZ"},        {TRADE_MARKET_SH, "上海", "SH", "SH"},
    {TRADE_MARKET_TRANSFER, "特转", "SZT", "PT"}, {TRADE_MARKET_COMMODITY, "商品", "SP", "SP"},
    {TRADE_MARKET_FUTURES, "股指", "CF", "CF"},
};

// Points into the constant table, or is null for a number without a row, which callers have to
// check.
const MarketTexts* FindMarket(int market)
{
    const auto* found = std::ranges::find(kMarkets, static_cast<TradeMarket>(market), &MarketTexts::number);
    return found == std::end(kMarkets) ? nullptr : found;
}

// The member pointer picks the column, so name and code share one lookup. An unknown number is
// narrowed to eight bits before it is printed: 300 would read 44.
std::string TextOrNumber(int market, std::string_view MarketTexts::*text)
{
    const MarketTexts* found = FindMarket(market);
    return found ? std::string(found->*text) : std::to_string(static_cast<std::int8_t>(market));
}

// A text that holds only for a business type together with a credit flag.
struct RefinedText {
    char type;
    char flag;
    std::string_view text;
};

constexpr RefinedText kRefinedTexts[] = {
    {'B', '0', "融资买入"},   {'B', '2', "买券还券"},   {'S', '1', "融券卖出"},   {'S', '3', "卖券还款"},
    {'o', 'A', "正回购回购"}, {'o', 'B', "正回购购回"}, {'p', 'A', "逆回购回购"}, {'p', 'B', "逆回购购回"},
};

// The keys 2 to 17 are character values, not digits: the row of 5 matches the byte 5, not the
// character '5'.
constexpr std::pair<char, std::string_view> kBusinessTexts[] = {
    {2, "转入股票"},
    {3, "转出股票"},
    {4, "配股 "},
    {5, "申购"},
    {6, "派现金"},
    {7, "所得税"},
    {8, "存款"},
    {9, "取款"},
    {10, "利息"},
    {11, "贷款"},
    {12, "还贷"},
    {13, " 还息"},
    {14, "回佣"},
    {15, "杂费"},
    {16, "佣金"},
    {17, "冲正"},
    {'B', "买入"},
    {'C', "申购"},
    {'D', "赎回"},
    {'E', "认购行权"},
    {'F', "认沽行权"},
    {'G', "ETF申购"},
    {'H', "ETF赎回"},
    {'I', "网下现金认购"},
    {'J', "网下股票认购"},
    {'K', "预受要约"},
    {'L', "接触预受要约"},
    {'M', "转债转股"},
    {'N', "转债回售"},
    {'O', "转债赎回"},
    {'P', "配股缴款"},
    {'Q', "配售缴款"},
    {'R', "认购"},
    {'S', "卖出"},
    {'T', "新股配售"},
    {'U', "新股申购"},
    {'V', "增发申购"},
    {'W', "申购还款"},
    {'X', "申购中签"},
    {'Y', "申购配号"},
    {'Z', "配售中签"},
    {'a', "即时成交剩撤买"},
    {'b', "最优成交转价买"},
    {'c', "最优成交剩撤买"},
    {'d', "全成交或撤销买"},
    {'e', "本方最优价格买"},
    {'f', "对方最优价格买"},
    {'g', "即时成交剩撤卖"},
    {'h', "最优成交转价卖"},
    {'i', "最优成交剩撤卖"},
    {'j', "全成交或撤销卖"},
    {'k', "本方最优价格卖"},
    {'l', "对方最优价格卖"},
    {'m', "担保品划入"},
    {'n', "担保品划出"},
    {'o', "融资买入"},
    {'p', "融券卖出"},
    {'q', "买券还券"},
    {'r', "现券还券"},
    {'s', "现金还款"},
    {'t', "卖券还款"},
    {'u', "基金合并"},
    {'v', "基金分拆"},
};

}  // namespace

std::string GetMarketText(int market)
{
    return TextOrNumber(market, &MarketTexts::name);
}

std::string GetMarketCode(int market)
{
    return TextOrNumber(market, &MarketTexts::code);
}

// A number without a row falls back to SZ here, where GetMarketCode would give the number.
std::string_view GetQuoteMarketCode(int market)
{
    const MarketTexts* found = FindMarket(market);
    return found ? found->quoteCode : "SZ";
}

// Looks at the start of the code only, so SZT also gives the name for SZ. Other codes give an
// empty name.
std::string_view GetMarketName(std::string_view marketCode)
{
    return marketCode.starts_with("SZ") ? "深圳" : marketCode.starts_with("SH") ? "上海" : "";
}

// The refined table has to be searched first, because its types also stand in the general one: 'B'
// with flag '2' is 买券还券, while 'B' with a flag not listed falls through to 买入.
std::string_view GetBusinessTypeText(char businessType, char creditFlag)
{
    for (const RefinedText& row : kRefinedTexts) {
        if (row.type == businessType && row.flag == creditFlag)
            return row.text;
    }
    for (const auto& [type, text] : kBusinessTexts) {
        if (type == businessType)
            return text;
    }
    return "其他";
}

// A missing name, or one that merely repeats the code, leaves the code alone instead of showing it
// twice.
std::string CodeAndName(std::string_view code, std::string_view name)
{
    if (name.empty() || name == code)
        return std::string(code);
    return Format("%s %s", code, name);
}

void LogUsagePoint(std::uint32_t source, std::string_view functionName, std::string_view usagePointId)
{
    logbook::WriteLogEntry({.level = logbook::LOG_LEVEL_USAGE,
                            .source = source,
                            .text = Format("功能点:%s", functionName),
                            .id = usagePointId});
}

// Sets LOG_SHOW, which LogUsagePoint does not; failure changes nothing but the level.
void LogTradeLine(std::uint32_t source, std::string_view text, std::string_view id, bool failure)
{
    logbook::WriteLogEntry({.flags = logbook::LOG_SHOW,
                            .level = failure ? logbook::LOG_LEVEL_ERROR : logbook::LOG_LEVEL_INFO,
                            .source = source,
                            .text = text,
                            .id = id});
}

}  // namespace tt::trading
