#include "quotes/marketrules/api/TradeDataSet.h"

#include "base/Calendar.h"
#include "base/Format.h"

namespace tt::marketrules {
namespace {

struct Hours {
    int opens;  ///< hhmm
    int closes;
};

/// What is not given is not written.
struct MarketRow {
    const char* flag;
    const char* fullName;
    const char* shortName;
    const char* internalName;
    std::uint8_t kind;
    std::uint8_t marketFlags;
    std::optional<int> inUse;
    std::optional<int> local;
    std::vector<Hours> sessions;
};

const MarketRow kMarkets[kMarketCount] = {
    {"SZ", "深圳证券交易所", "深", "深圳", 5, 0, {}, {}, {{930, 1130}, {1300, 1500}}},
    {"SH", "上海证券交易所", "沪", "上海", 5, 0, {}, {}, {{930, 1130}, {1300, 1500}}},
    {"PT", "深圳特别转让股", "特", "深特", 3, 0, {}, {}, {{930, 1130}, {1300, 1500}}},
    {"HZ", "系统板块指数", "指", "板块指数", 5, 0, 0, {}, {}},
    {"SL", "自定义市场", "自", "自定义", 5, 0, 0, 1, {{930, 1130}, {1300, 1500}}},
    {"MI", "自定义指数", "自", "自设指数", 5, 0, 0, 1, {}},
    {"HK", "香港联合交易所", "港", "港股", 10, 128, {}, {}, {{930, 1200}, {1300, 1600}}},
    {"SP", "国内商品期货", "期", "国内期货", 1, 0, {}, {}, {{900, 1015}, {1030, 1130}, {1330, 1500}}},
    {"FE", "外汇", "汇", "外汇", 1, 0, 0, {}, {{0, 2400}}},
    {"KF", "香港金融市场", "", "", 5, 128, {}, {}, {{1000, 1230}, {1430, 1600}}},
    {"CF", "中国金融指数期货", "指", "期指", 5, 0, 0, 0, {{915, 1130}, {1300, 1515}}},
    {"SHF", "上海金属期货", "上", "上海金属", 1, 0, {}, {}, {{900, 1015}, {1030, 1130}, {1330, 1500}}},
    {"CZC", "郑州商品期货", "郑", "郑州商品", 1, 0, {}, {}, {{900, 1015}, {1030, 1130}, {1330, 1500}}},
    {"DCE", "大连商品期货", "大", "大连商品", 1, 0, {}, {}, {{900, 1015}, {1030, 1130}, {1330, 1500}}},
    {"CME", "芝加哥商业交易所", "CME", "芝商", 5, 0, 0, 0, {{1645, 0}}},
    {"CBT", "芝加哥期货交易所", "CBT", "芝期", 5, 0, 0, 0, {{1645, 1600}}},
    {"CMX", "纽约商品期货交易所", "CMX", "纽商期", 5, 0, 0, 0, {{1740, 1715}}},
    {"NYM", "纽约商品交易所", "NYM", "纽商", 5, 0, 0, 0, {{1745, 1715}}},
    {"NYB", "纽约期货交易所", "NYB", "纽期", 5, 0, 0, 0, {{1800, 1415}}},
    {"IPE", "伦敦国际石油交易所", "IPE", "伦油", 5, 0, 0, 0, {{0, 2300}}},
    {"LME", "伦敦金属交易所", "LME", "伦金", 5, 0, 0, 0, {{100, 1900}}},
    {"N", "纽约交易所", "纽", "纽交", 5, 0, 0, 0, {{930, 1600}}},
    {"O", "纳斯达克交易所", "纳", "纳斯", 5, 0, 0, 0, {{930, 1600}}},
    {"HKF", "香港联合交易所", "港", "港股", 5, 128, 0, 0, {{915, 1200}, {1300, 1615}}},
};

/// The rule of the type that takes whatever no other does.
constexpr const char* kNoRule = "              ";

// Name, type, trading unit, flag, decimals, code rule, figures. The more specific rule comes first.
constexpr VQKrvSystemSet_StockType kShenzhenTypes[] = {
    {"Ａ股", 16, 100, 1, 2, R"(v(c)="395001",s(c)="000",s(c)="001")", {3, 1, 0, 0, 5, 1, 0}},
    {"Ｂ股", 22, 100, 1, 2, R"(v(c)="395002",s(c)="20")", {3, 1, 0, 0, 5, 1, 0}},
    {"基金", 32, 100, 1, 3, R"(v(c)="395011",s(c)="18",s(c)="150")", {3, 1, 0, 0, 5, 1, 0}},
    {"国债", 48, 10, 1, 3, R"(v(c)="395031",s(c)="10")", {3, 0, 0, 0, 5, 1, 0}},
    {"可换债", 53, 10, 1, 3, R"(s(c)="117")", {3, 0, 0, 0, 0, 1, 0}},
    {"企债", 49, 10, 1, 3, R"(v(c)="395022",s(c)="11")", {3, 0, 0, 0, 0, 1, 0}},
    {"可转债", 51, 10, 1, 3, R"(v(c)="395021",s(c)="12")", {3, 0, 0, 0, 0, 1, 0}},
    {"中小板", 17, 100, 1, 2, R"(v(c)="395003",s(c)="002",s(c)="003",s(c)="004")", {3, 1, 0, 0, 0, 1, 0}},
    {"创业板", 18, 100, 1, 2, R"(s(c)="30")", {3, 1, 0, 0, 0, 1, 0}},
    {"认购", 97, 100, 1, 3, R"(s(c)="030",s(c)="031",s(c)="032",s(c)="037")", {3, 1, 0, 0, 0, 1, 0}},
    {"认沽", 98, 100, 1, 3, R"(s(c)="038",s(c)="039")", {3, 1, 0, 0, 0, 1, 0}},
    {"ETF", 35, 100, 1, 3, R"(t(xxzqjb)="E",s(c)="15",s(c)="16")", {3, 1, 0, 0, 0, 1, 0}},
    {"LOF", 34, 100, 1, 3, R"(v(c)="395012",t(xxzqjb)="L",s(c)="15",s(c)="16")", {3, 1, 0, 0, 0, 1, 0}},
    {"国购", 64, 1, 1, 3, R"(v(c)="395032",s(c)="1318")", {3, 0, 0, 0, 0, 1, 0}},
    {"企购", 65, 1, 1, 3, R"(v(c)="395023",s(c)="1319")", {3, 0, 0, 0, 0, 1, 0}},
    {"开放式", 33, 100, 1, 3, R"(s(c)="15",s(c)="16")", {3, 1, 0, 0, 0, 1, 0}},
    {"其它", 240, 100, 1, 3, kNoRule, {3, 1, 0, 0, 0, 1, 0}},
};

constexpr VQKrvSystemSet_StockType kShanghaiTypes[] = {
    {"Ａ股", 16, 100, 1, 2, R"(s(c)="60")", {3, 1, 0, 0, 0, 1, 0}},
    {"Ｂ股", 22, 100, 1, 3, R"(s(c)="900")", {3, 1, 0, 0, 0, 7.8f, 0}},
    {"基金", 32, 100, 1, 3, R"(s(c)="500",s(c)="505")", {3, 1, 0, 0, 0, 1, 0}},
    {"国债", 48, 1, 1, 3, R"(s(c)="00",s(c)="01",s(c)="02")", {3, 0, 0, 0, 0, 1, 0}},
    {"可换债", 53, 1, 1, 3, R"(s(c)="132")", {3, 0, 0, 0, 0, 1, 0}},
    {"企债", 49, 1, 1, 3, R"(s(c)="12")", {3, 0, 0, 0, 0, 1, 0}},
    {"可转债", 51, 1, 1, 3, R"(s(c)="10",s(c)="11")", {3, 0, 0, 0, 0, 1, 0}},
    {"认购",
     97,
     100,
     1,
     3,
     R"(s(c)="5800",s(c)="5801",s(c)="5802",s(c)="5803",s(c)="5804",s(c)="5805",s(c)="5806",s(c)="5807")",
     {3, 1, 0, 0, 0, 1, 0}},
    {"认沽", 98, 100, 1, 3, R"(s(c)="5808",s(c)="5809")", {3, 1, 0, 0, 0, 1, 0}},
    {"ETF", 35, 100, 1, 3, R"(s(c)="510",s(c)="511",s(c)="512",s(c)="513",s(c)="518")", {3, 1, 0, 0, 0, 1, 0}},
    {"国购", 64, 1, 1, 3, R"(s(c)="201")", {3, 0, 0, 0, 0, 1, 0}},
    {"企购", 65, 1, 1, 3, R"(s(c)="202",s(c)="203",s(c)="204")", {3, 0, 0, 0, 0, 1, 0}},
    {"开放式", 33, 100, 1, 3, R"(s(c)="519")", {3, 1, 0, 0, 0, 1, 0}},
    {"其它", 240, 100, 1, 3, kNoRule, {3, 0, 0, 0, 0, 1, 0}},
};

constexpr VQKrvSystemSet_StockType kTransferTypes[] = {
    {"Ａ股", 16, 100, 1, 3, R"(s(c)="40",s(c)="41",s(c)="43")", {3, 4, 0, 0, 5, 1, 0}},
    {"Ｂ股", 22, 100, 1, 3, R"(s(c)="42")", {4.3f, 3, 0, 0, 0, 1.06f, 0}},
};

constexpr VQKrvSystemSet_StockType kHongKongTypes[] = {
    {"主板", 16, 0, 1}, {"创业板", 17, 0, 1}, {"基金", 32, 0, 1}, {"政府债", 48, 0, 1}, {"企债", 49, 0, 1},
    {"认购", 97, 0, 1}, {"认沽", 98, 0, 1},   {"ZRT", 35, 0, 1},  {"其它", 240, 0, 1},
};

struct IndexRow {
    const char* code;
    const char* name;
};

constexpr int kShenzhenIndexesDeclared = 82;
constexpr IndexRow kShenzhenIndexes[] = {
    {"399001", "深证成指"}, {"399002", "成份Ａ指"}, {"399003", "成份Ｂ指"}, {"399004", "深证100 "},
    {"399005", "中小板指"}, {"399100", "新 指 数"}, {"399101", "中小板指"}, {"399106", "深证综指"},
    {"399107", "深证Ａ指"}, {"399108", "深证Ｂ指"}, {"399110", "农林指数"}, {"399120", "采掘指数"},
    {"399130", "制造指数"}, {"399131", "食品指数"}, {"399132", "纺织指数"}, {"399133", "木材指数"},
    {"399134", "造纸指数"}, {"399135", "石化指数"}, {"399136", "电子指数"}, {"399137", "金属指数"},
    {"399138", "机械指数"}, {"399139", "医药指数"}, {"399140", "水电指数"}, {"399150", "建筑指数"},
    {"399160", "运输指数"}, {"399170", "ＩＴ指数"}, {"399180", "批零指数"}, {"399190", "金融指数"},
    {"399200", "地产指数"}, {"399210", "服务指数"}, {"399220", "传播指数"}, {"399230", "综企指数"},
    {"399300", "沪深300 "}, {"399305", "基金指数"},
};

constexpr IndexRow kShanghaiIndexes[] = {
    {"999999", "上证指数"}, {"999998", "上证Ａ股"}, {"999997", "上证Ｂ股"}, {"999996", "工业指数"},
    {"999995", "商业指数"}, {"999994", "地产指数"}, {"999993", "公用指数"}, {"999992", "综合事业"},
    {"999991", "上证180 "}, {"999990", "基金指数"}, {"999989", "国债指数"}, {"999988", "企债指数"},
    {"999987", "上证５０"}, {"999986", "红利指数"}, {"000300", "沪深300 "},
};

VQKrvSystemSet_DbfFieldMap TransferFieldMap()
{
    VQKrvSystemSet_DbfFieldMap map{
        .market = "PT",
        .information = {"XXZQDM", "XXZQJC", "*", "*", "*", "*", "*"},
        .fileKind = 2,
        .quote = {"HQZQDM", "HQZQJC", "HQZRSP", "HQJRKP", "HQZGCJ", "HQZDCJ", "HQZJCJ", "HQCJSL", "HQCJJE", "HQSYL1",
                  "HQCJBS"},
    };
    for (int level = 0; level < 5; ++level) {
        map.askPrices[level] = Format("HQSJW%d", level + 1);
        map.bidPrices[level] = Format("HQBJW%d", level + 1);
        map.askVolumes[level] = Format("HQSSL%d", level + 1);
        map.bidVolumes[level] = Format("HQBSL%d", level + 1);
    }
    return map;
}

/// The transfer board is part of the Shenzhen exchange, whose own files carry more.
VQKrvSystemSet_DbfFieldMap ShenzhenFieldMap()
{
    VQKrvSystemSet_DbfFieldMap map = TransferFieldMap();
    map.market = "SZ";
    map.information = {"XXZQDM", "XXZQJC", "*XXHYZL", "*XXCFBZ", "*XXZFXL", "*XXLTGS", "*XXSNLR", "XXZTJG", "XXDTJG"};
    map.quote[11] = "HQSYL2";
    map.quote[12] = "HQHYCC";
    map.index = {"ZSZSDM", "ZSSSZS", "ZSKSZS", "ZSZGZS", "ZSZDZS", "ZSZJZS", "ZSCJSL", "ZSCJJE"};
    return map;
}

constexpr VQKrvSystemSet_DbfFieldMap kShanghaiFieldMap{
    .market = "SH",
    .information = {"S1", "S2", "*", "*", "*", "*", "*", "*", "*"},
    .fileKind = 17,
    .quote = {"S1", "S2", "S3", "S4", "S6", "S7", "S8", "S11", "S5", "S13", "*", "*", "*"},
    .askPrices = {"S10", "S22", "S24", "S30", "S32"},
    .bidPrices = {"S9", "S16", "S18", "S26", "S28"},
    .askVolumes = {"S21", "S23", "S25", "S31", "S33"},
    .bidVolumes = {"S15", "S17", "S19", "S27", "S29"},
    .index = {"S1", "S3", "S4", "S6", "S7", "S8", "S11", "S5"},
};

void SetDescription(VQKrvSystemSet_SSE& record, const MarketRow& row)
{
    record.flag = row.flag;
    record.fullName = row.fullName;
    record.shortName = row.shortName;
    record.internalName = row.internalName;
    record.kind = row.kind;
    record.marketFlags = row.marketFlags;
    record.inUse = row.inUse.value_or(record.inUse);
    record.local = row.local.value_or(record.local);

    const auto minutes = [](int hhmm) { return static_cast<std::int16_t>(TimeToSeconds(hhmm * 100) / 60); };
    for (std::size_t i = 0; i < row.sessions.size(); ++i) {
        record.sessions.count = static_cast<std::int16_t>(i + 1);
        record.sessions.starts[i] = minutes(row.sessions[i].opens);
        record.sessions.ends[i] = minutes(row.sessions[i].closes);
    }
}

}  // namespace

void CVQTradeDataSet::GetMarketDefine(VQKrvSystemSet_SSE& record, MarketTables& tables, int market, int capacity)
{
    if (!IsMarket(market)) {
        record = {};
        tables = {};
        return;
    }
    const auto setTypes = [&](std::span<const VQKrvSystemSet_StockType> types) {
        record.typeCount = static_cast<std::int32_t>(types.size());
        tables.types.assign(types.begin(), types.end());
    };
    const auto setIndexes = [&](std::span<const IndexRow> rows, int declared) {
        record.indexCount = declared;
        tables.indexes.assign(std::max(capacity, declared), {});
        std::ranges::transform(rows, tables.indexes.begin(), [](const IndexRow& row) {
            return VQKrvSystemSet_IndexCode{.code = row.code, .name = row.name, .kind = 'K'};
        });
    };

    SetDescription(record, kMarkets[market]);
    switch (market) {
    case Market::SZ:
        setTypes(kShenzhenTypes);
        setIndexes(kShenzhenIndexes, kShenzhenIndexesDeclared);
        tables.indexRule = R"(s(c)="395")";
        tables.fieldMap = ShenzhenFieldMap();
        break;
    case Market::SH:
        setTypes(kShanghaiTypes);
        setIndexes(kShanghaiIndexes, std::size(kShanghaiIndexes));
        tables.indexRule.clear();
        tables.fieldMap = kShanghaiFieldMap;
        break;
    case Market::PT:
        setTypes(kTransferTypes);
        tables.indexRule.clear();
        tables.fieldMap = TransferFieldMap();
        record.sourceFiles = {};
        break;
    case Market::HK:
        setTypes(kHongKongTypes);
        record.indexCount = 0;
        break;
    case Market::KF:
        setTypes({});
        record.indexCount = 0;
        break;
    }
}

}  // namespace tt::marketrules
