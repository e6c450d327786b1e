#include "quotes/marketrules/api/TradeDataSet.h"

namespace tt::marketrules {
namespace {

using namespace Market;
using Selector = std::array<std::uint8_t, 8>;

constexpr std::uint32_t Mask(std::initializer_list<int> markets)
{
    std::uint32_t mask = 0;
    for (const int market : markets)
        mask |= MarketBit(market);
    return mask;
}

constexpr Selector Tag(std::string_view text)
{
    Selector selector{};
    std::ranges::copy(text, selector.begin());
    return selector;
}

constexpr std::uint32_t kBoth = Mask({SZ, SH});
constexpr std::uint32_t kCommodityExchanges = Mask({SHF, CZC, DCE});
constexpr std::uint32_t kCommodities = kCommodityExchanges | Mask({SP});

struct ClassRow {
    std::uint8_t number;
    std::uint32_t markets;
    std::uint32_t kind;
    const char* name;
    const char* description;
    Selector selector;
    std::uint8_t code;
    std::uint8_t statusBits = 0;
    std::uint8_t stockFlag = 0;
};

constexpr ClassRow kMainlandClasses[] = {
    {1, kBoth, 0, "所有品种", "所有品种(包含指数)", {}, 0},
    {2, kBoth, 0, "Ａ股", "Ａ股(含中小、创业板)", {16, 17, 18}, 1},
    {3, kBoth, 0, "Ｂ股", "Ｂ股", {22}, 0},
    {10, Mask({SZ}), 0, "中小板", "中小盘板块", {17}, 0},
    {15, Mask({SZ}), 0, "创业板", "创业板块", {18}, 0},
    {112, kBoth, 0, "Ｈ股", "在香港联交所上市的A股", {23}, 0},
    {4, kBoth, 1, "基金", "封闭式基金", {32}, 0},
    {5, kBoth, 2, "国债", "国债现货", {48}, 0},
    {6, kBoth, 2, "企债", "企业债券", {49}, 0},
    {7, kBoth, 3, "可转债", "可转换债券", {51}, 0},
    {67, kBoth, 3, "可交换债券", "可交换债券", {53}, 0},
    {16, kBoth, 5, "认购权证", "认购权证", {97}, 0},
    {17, kBoth, 5, "认沽权证", "认沽权证", {98}, 0},
    {8, kBoth, 4, "回购", "国债回购和企债回购", {64, 65}, 1},
    {11, kBoth, 1, "开放基金", "未上市开放式基金", {33}, 0},
    {12, kBoth, 1, "LOF/ETF", "深圳上市开放式基金", {34, 35}, 1},
    {13, Mask({SZ}), 1, "LOF", "上海上市的开放式基金", {34}, 0},
    {14, kBoth, 1, "ETF", "交易型开放式指数基金", {35}, 0},
    {9, kBoth, 6, "指数", "交易所指数", {1}, 0},
    {20, Mask({SZ}), 0, "深圳Ａ股", "深圳交易所Ａ股", {16}, 0},
    {21, Mask({SZ}), 0, "深圳Ｂ股", "深圳交易所Ｂ股", {22}, 0},
    {22, Mask({SH}), 0, "上海Ａ股", "上海交易所Ａ股", {16}, 0},
    {23, Mask({SH}), 0, "上海Ｂ股", "上海交易所Ｂ股", {22}, 0},
    {18, Mask({PT}), 0, "特转Ａ股", "特别转让Ａ股", {16}, 0},
    {19, Mask({PT}), 0, "特转Ｂ股", "特别转让Ｂ股", {22}, 0},
    {24, Mask({PT}), 0, "全部特转股", "全部特别转让股", {}, 0},
    {46, kBoth, 0, "Ａ股(主板A股)", "A股(不含中小、创业板)", {16}, 0},
    {47, kBoth, 0, "其它", "其它", {240}, 0},
    {48, kBoth, 0, "AB中小创业基金", "A,B,中小,创业和基金", {16, 22, 17, 18, 32}, 1},
    {49, kBoth, 0, "AB股中小创业", "A,B股和中小板、创业板", {16, 22, 17, 18}, 1},
    {50, kBoth, 0, "A股中小创业基金", "A股、中小、创业和基金", {16, 17, 18, 32}, 1},
    {51, kBoth, 2, "债券", "国债和企债", {48, 49}, 1},
    {55, kBoth, 5, "权证", "认购权证和认沽权证", {97, 98}, 1},
    {52, kBoth, 1, "所有开放基金", "LOF、ETF和开放式基金", {34, 33}, 1},
    {53, kBoth, 4, "国债回购", "国债回购", {64}, 0},
    {54, kBoth, 4, "企债回购", "企债回购", {65}, 0},
    {64, kBoth, 0, "股票期权全部", "股票期权全部", {144, 145}, 1},
    {65, kBoth, 0, "股票认购期权", "股票认购期权", {144}, 0},
    {66, kBoth, 0, "股票认沽期权", "股票认沽期权", {145}, 0},
};

constexpr ClassRow kMainlandStatisticClasses[] = {
    {1, kBoth, 0, "ST板块", "ST亏损品种", Tag("ST"), 10},
    {2, kBoth, 0, "*ST板块", "*ST亏损品种", Tag("*ST"), 11},
    {5, kBoth, 0, "风险警示", "风险警示（ST）板块", {}, 17, 4},
    {7, kBoth, 0, "退市整理", "退市整理板块", Tag("TZ"), 17, 8},
    {3, kBoth, 0, "G板块", "全流通板块", Tag("G"), 12},
    {4, kBoth, 0, "S板块", "未全流通板块", Tag("S"), 13},
    {16, kBoth, 0, "未成交", "没有成交的股票和基金", Tag("NO"), 100},
    {17, kBoth, 0, "涨停板", "涨停板的股票和基金", Tag("ZT"), 102},
    {18, kBoth, 0, "曾经涨停", "曾经涨停的股票和基金", Tag("CZT"), 103},
    {19, kBoth, 0, "跌停板", "跌停板的股票和基金", Tag("DT"), 104},
    {20, kBoth, 0, "曾经跌停", "曾经跌停的股票和基金", Tag("CDT"), 105},
    {21, kBoth, 0, "涨跌停板", "涨停跌停的股票和基金", Tag("ZD"), 106},
    {22, kBoth, 0, "曾经停板", "曾经涨跌停的股票基金", Tag("CZD"), 107},
    {23, kBoth, 0, "创新高", "创历史新高的品种", Tag("CXG"), 109},
    {32, kBoth, 0, "创新低", "创历史新低的品种", Tag("CXD"), 110},
    {33, kBoth, 0, "创天量", "创历史最大量的品种", Tag("CTL"), 111},
    {34, kBoth, 0, "新股", "上市18个月内的A股", {}, 112},
    {48, kBoth, 0, "小盘股", "发行量小于1.5亿的A股", {}, 113},
    {49, kBoth, 0, "大盘股", "发行量大于10亿的A股", {}, 114},
    {50, kBoth, 0, "近期强势股", "近期强势股", {}, 115},
    {51, kBoth, 0, "近期弱势股", "近期弱势股", {}, 116},
};

constexpr ClassRow kHongKongClasses[] = {
    {1, Mask({HK}), 0, "港股全部品种", "香港联交易所全部品种", {}, 0},
    {2, Mask({HK}), 0, "港股全部股票", "港股主板和成长板股票", {16, 23, 17}, 1},
    {3, Mask({HK}), 0, "港股主板", "港股主板股票(MAIN-EQTY)", {16, 23}, 1},
    {4, Mask({HK}), 0, "港股创业板", "港股成长板股票(GEM-EQTY)", {17, 23}, 0},
    {5, Mask({HK}), 0, "港股Ｈ股", "在香港联交所上市的A股", {23}, 0},
    {32, Mask({HK}), 0, "港股正股", "港股有权证的股票", {16, 17, 23}, 0, 0, 128},
    {21, Mask({HK}), 0, "港股NASDAQ股票", "港股NASDAQ股票(NASDAQ-EQTY)", {22}, 0},
    {6, Mask({HK}), 0, "港股ZRT", "港股EXTENDED TRADING SEC ", {37}, 0},
    {7, Mask({HK}), 0, "港股债券", "港股债券(BOND)", {49}, 0},
    {8, Mask({HK}), 0, "港股基金", "港股基金(TRST)", {32}, 0},
    {10, Mask({HK}), 5, "港股认购权证", "港股认购权证(Calls)", {97}, 0},
    {11, Mask({HK}), 5, "港股认沽权证", "港股认沽权证(Puts)", {98}, 0},
    {12, Mask({HK}), 5, "港股牛证", "港股牛证", {102}, 0},
    {14, Mask({HK}), 5, "港股熊证", "港股熊证", {103}, 0},
    {15, Mask({HK}), 0, "港股其他", "港股其他", {240}, 0},
    {16, Mask({HKF}), 11, "港股期货期权", "港股期货期权", {}, 0},
    {17, Mask({HKF}), 11, "港股指数期货", "港股指数期货", {112}, 0},
    {18, Mask({HKF}), 11, "港股股票期货", "港股股票期货", {114}, 0},
    {19, Mask({HKF}), 11, "港股拆借利率期货", "港股拆借利率期货", {115}, 0},
    {20, Mask({HKF}), 11, "港股交换基金期货", "港股交换基金期货", {116}, 0},
    {21, Mask({HKF}), 7, "港股黄金期货", "港股黄金期货", {113}, 0},
    {33, Mask({HKF}), 7, "港股期权全部", "港股期权全部", {144, 145}, 1},
    {34, Mask({HKF}), 7, "港股认购期权", "港股认购期权", {144}, 0},
    {35, Mask({HKF}), 7, "港股认沽期权", "港股认沽期权", {145}, 0},
    {9, Mask({HK}), 6, "港股指数", "港股指数", {1}, 0},
    {48, Mask({KF}), 6, "亚洲指数(HK)", "亚洲股票市场指数", {3}, 0},
    {49, Mask({KF}), 6, "国际指数(HK)", "国际股票市场指数", {4}, 0},
    {65, Mask({KF}), 8, "基本汇率(HK)", "美元汇率", {128}, 0},
    {66, Mask({KF}), 8, "交叉汇率(HK)", "外汇交叉盘", {129}, 0},
    {67, Mask({KF}), 10, "贵金属", "贵重金属", {224}, 0},
    {80, Mask({KF}), 10, "港币利率", "港币利率", {209}, 0},
    {96, Mask({KF}), 10, "国际利率", "世界主要银行利率", {210}, 0},
    {128, Mask({KF}), 0, "US ADR", "美国ADR", {26}, 0},
    {144, Mask({KF}), 0, "US股票", "美国股票", {27}, 0},
    {0, Mask({KF}), 0, "", "", {}, 0},
};

constexpr ClassRow kHongKongStatisticClasses[] = {
    {96, Mask({HK}), 0, "港股未成交", "港股无成交的股票基金", Tag("NO"), 100},
    {23, Mask({HK}), 0, "港股创新高", "港股创历史新高的品种", Tag("CXG"), 109},
    {32, Mask({HK}), 0, "港股创新低", "港股创历史新低的品种", Tag("CXD"), 110},
    {33, Mask({HK}), 0, "港股创天量", "港股创历史最大量的品种", Tag("CTL"), 111},
    {50, Mask({HK}), 0, "港股近期强势股", "港股近期强势股", {}, 115},
    {51, Mask({HK}), 0, "港股近期弱势股", "港股近期弱势股", {}, 116},
    {64, Mask({HK}), 0, "港股创205日新高", "港股创205日新高的品种", Tag("C250XG"), 117},
    {65, Mask({HK}), 0, "港股创205日新低", "港股创205日新低的品种", Tag("C250XD"), 118},
};

constexpr ClassRow kCommodityClasses[] = {
    {1, kCommodities, 7, "全部商品", "国内商品期货全部品种", {}, 0},
    {32, Mask({SHF}), 7, "商品指数", "商品期货指数", {7}, 0},
    {48, Mask({SHF}), 7, "期转现", "期转现", {117}, 0},
    {64, kCommodityExchanges, 7, "商品期权全部", "商品期权全部", {148, 149}, 1},
    {80, kCommodityExchanges, 7, "商品认购期权", "商品认购期权", {148}, 0},
    {96, kCommodityExchanges, 7, "商品认沽期权", "商品认沽期权", {149}, 0},
};

constexpr ClassRow kCommodityExchangeClasses[] = {
    {1, kCommodities, 7, "全部期货交易所", "全部国内商品期货交易所", {}, 0},
};

constexpr ClassRow kForexClasses[] = {
    {32, Mask({FE}), 8, "基本汇率", "外汇基本汇率", {128}, 0},
    {48, Mask({FE}), 8, "交叉汇率", "外汇交叉汇率", {129}, 0},
    {80, Mask({FE}), 6, "国际指数", "国际股票市场指数", {3, 4}, 1},
    {96, Mask({FE}), 10, "国际指数期货", "国际指数期货", {112}, 0},
    {112, Mask({FE}), 6, "亚洲指数", "亚洲股票市场指数", {3}, 0},
    {128, Mask({FE}), 6, "主要国际指数", "国际股票市场指数", {4}, 0},
    {144, Mask({FE}), 10, "黄金能源", "黄金能源", {224}, 0},
    {0, Mask({FE}), 0, "", "", {}, 0},
};

constexpr ClassRow kIndexFutureClasses[] = {
    {16, Mask({CF}), 11, "指数期货全部", "指数期货全部", {}, 0},
    {32, Mask({CF}), 11, "指数期货", "指数期货", {8, 112}, 1},
    {48, Mask({CF}), 11, "指数期货连线", "指数期货连线", {8, 120, 121}, 1},
    {96, Mask({CF}), 11, "指数期权全部", "指数期权全部", {146, 147}, 1},
    {112, Mask({CF}), 11, "指数认购期权", "指数认购期权", {146}, 0},
    {128, Mask({CF}), 11, "指数认沽期权", "指数认沽期权", {147}, 0},
    {0, Mask({CF}), 7, "", "", {}, 0},
};

constexpr ClassRow kWorldFutureClasses[] = {
    {2, Mask({CME}), 7, "芝加哥商业", "芝加哥商业", {}, 0},
    {3, Mask({CBT}), 7, "芝加哥期货", "芝加哥期货", {}, 0},
    {4, Mask({CMX}), 7, "纽约商品期货", "纽约商品期货", {}, 0},
    {5, Mask({NYM}), 7, "纽约商品", "纽约商品", {}, 0},
    {6, Mask({NYB}), 7, "纽约期货", "纽约期货", {}, 0},
    {7, Mask({IPE}), 7, "伦敦国际石油", "伦敦国际石油", {}, 0},
    {8, Mask({LME}), 7, "伦敦金属", "伦敦金属", {}, 0},
    {9, Mask({HKF}), 7, "港股期货", "港股期货", {}, 0},
};

constexpr ClassRow kUnitedStatesClasses[] = {
    {2, Mask({N}), 0, "纽约", "纽约", {}, 0},
    {3, Mask({O}), 0, "纳斯达克", "纳斯达克", {}, 0},
};

struct GroupRow {
    std::uint32_t markets;
    std::uint32_t kind;
    const char* name;
    const char* description;
    std::span<const ClassRow> classes;
};

constexpr GroupRow kGroups[kClassGroupCount] = {
    {kBoth, 0x0, "深沪基本分类", "深沪基本分类", kMainlandClasses},
    {kBoth, 0x0, "深沪特别统计股", "深沪特别统计股", kMainlandStatisticClasses},
    {Mask({HK, HKF}), 0x10, "港股基本分类", "港股基本分类", kHongKongClasses},
    {Mask({HK, HKF}), 0x10, "港股特别统计", "港股特别统计", kHongKongStatisticClasses},
    {kCommodities, 0x70, "国内期货品种", "国内期货品种", kCommodityClasses},
    {kCommodities, 0x70, "国内期货交易所", "国内期货交易所", kCommodityExchangeClasses},
    {Mask({FE}), 0x80, "外汇", "外汇、国际指数及期货", kForexClasses},
    {Mask({CF}), 0x70, "中国指数期货", "中国金融指数期货", kIndexFutureClasses},
    {Mask({CME, CBT, CMX, NYM, NYB, IPE, LME, HKF}), 0x70, "国际期货", "国际期货", kWorldFutureClasses},
    {Mask({N, O}), 0x10, "美国股", "美国股", kUnitedStatesClasses},
};

}  // namespace

bool CVQTradeDataSet::GetSystemClassGroupTable(int group, VQTradeData_SystemClassTable& record)
{
    if (group < 0 || group >= kClassGroupCount)
        return false;
    const GroupRow& row = kGroups[group];
    record = {.markets = row.markets,
              .kind = row.kind,
              .name = row.name,
              .description = row.description,
              .inUse = !row.classes.empty()};
    return true;
}

bool CVQTradeDataSet::GetSystemClassTable(int group, int position, VQTradeData_SystemClassTable& record)
{
    if (group < 0 || group >= kClassGroupCount || position < 0 || position >= kClassesPerGroup)
        return false;
    record = {};
    if (const auto classes = kGroups[group].classes; position < std::ssize(classes)) {
        const ClassRow& row = classes[position];
        record = {.markets = row.markets,
                  .kind = row.kind,
                  .name = row.name,
                  .description = row.description,
                  .number = row.number,
                  .selector = row.selector,
                  .code = row.code,
                  .stockFlag = row.stockFlag,
                  .statusBits = row.statusBits};
    }
    return true;
}

}  // namespace tt::marketrules
