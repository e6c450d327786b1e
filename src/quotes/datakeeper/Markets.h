#pragma once

// The markets that a page offers: those that the quote service has, in market number order.

#include "base/FixedText.h"
#include "frameworkapi/controls/SelectList.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tt {
class Form;
}

namespace tt::datakeeper {

struct MarketChoice {
    int market = 0;
    std::string name;  ///< "深圳市场(SZ)"
    std::string flag;  ///< "SZ"
    int checked = 0;
};

/// The security classes that a code may be given, with their type values: the high hexadecimal digit is the group
/// (indexes, stocks, funds, bonds, repos, warrants, futures, exchange rates, interest rates, metals, other).
struct SecurityClass {
    std::string_view name;
    std::uint32_t type;
};
inline constexpr SecurityClass kSecurityClasses[] = {
    {"交易所指数", 1},
    {"系统分类指数", 5},
    {"用户分类指数", 6},
    {"A股", 16},
    {"中小板", 17},
    {"B股", 22},
    {"扩展板块股票(港)", 30},
    {"基金", 32},
    {"未上市开放基金", 33},
    {"LOF", 34},
    {"ETF", 35},
    {"扩展板块基金", 37},
    {"国债", 48},
    {"企债", 49},
    {"可转债券", 51},
    {"国债回购", 64},
    {"企债回购", 65},
    {"权证", 96},
    {"认购权证", 97},
    {"认沽权证", 98},
    {"指数期货", 112},
    {"商品期货", 113},
    {"同业拆借利率期货", 115},
    {"基本汇率", 128},
    {"交叉汇率", 129},
    {"反向汇率", 130},
    {"银行利率", 208},
    {"银行利率(HK)", 209},
    {"银行利率(Interal)", 210},
    {"贵金属(noble metal)", 224},
    {"其他", 240},
};
static_assert(std::size(kSecurityClasses) == 31);

/// The market table of the pages, by market number: flag and display name. The tenth row is a placeholder that no
/// page lists.
struct MarketRow {
    std::string_view flag;
    std::string_view name;
};
inline constexpr MarketRow kMarketTable[] = {
    {"SZ", "深圳市场(SZ)"}, {"SH", "上海市场(SH)"},     {"PT", "特转市场(PT)"},
    {"HZ", "板块指数(HZ)"}, {"SL", "自定义市场(SL)"},   {"MI", "自定义指数(MI)"},
    {"HK", "港股市场(HK)"}, {"SP", "国内期货市场(SP)"}, {"FE", "外汇市场(FE)"},
    {"XX", "XX"},           {"CF", "指数期货(CF)"},
};

/// The markets in use, and the user's own ones too when asked for.
std::vector<MarketChoice> MarketsInUse(bool withOwn = false);
/// Markets 0 to 8 of the table but the user's own ones, whether in use or not, as the conversion pages list them.
std::vector<MarketChoice> ConvertibleMarkets();

/// A checked list of markets: "市场", "标志", "编号".
class MarketList : public CVQSelectList {
public:
    MarketList();
    /// Shows the markets, checked as they are.
    void Show(const std::vector<MarketChoice>& markets);
    /// Bit n for each checked market n.
    std::uint32_t CheckedMask() const;
};

/// A check box for each of them.
void AddMarketChecks(Form& form, std::vector<MarketChoice>& markets);
/// Bit n for each checked market n.
std::uint32_t CheckedMarkets(const std::vector<MarketChoice>& markets);

/// yymmdd of a date, as file names carry it.
std::string ShortDate(int date);

}  // namespace tt::datakeeper
