#pragma once

// The numbered items of DATAn, DYNAINFO, FINANCE and FINTAB, for the functions and the function table.

#include "formula/language/FunctionId.h"

#include <optional>

namespace tt::formula {

/// A field of the readings DATA2 to DATA5.
struct DataField {
    int number;  // within the reading's band of ids
    const char* keyword;
    std::optional<DataKind> kind;  // nothing: the word compiles but has no values
};

// clang-format off
inline constexpr DataField kDataFields[] = {
    {0, "CLOSE", DataKind::Close}, {1, "OPEN", DataKind::Open}, {2, "HIGH", DataKind::High},
    {3, "LOW", DataKind::Low}, {4, "AVPRICE", DataKind::IndexAverage}, {5, "PRICE", DataKind::Close},
    {6, "VOL", DataKind::Volume}, {7, "AMOUNT", DataKind::Amount},
    {8, "OPENINT", {}}, {9, "ASKPRICE", {}}, {10, "ASKVOL", {}}, {11, "BIDPRICE", {}}, {12, "BIDVOL", {}},
    {13, "BUYVOL", {}}, {14, "SELLVOL", {}}, {16, "BARPOS", {}},
    {17, "DATE", DataKind::Date}, {18, "YEAR", DataKind::Year}, {19, "SEASON", DataKind::Quarter},
    {20, "MONTH", DataKind::Month}, {21, "DAY", DataKind::Day}, {22, "TIME", DataKind::Time},
    {23, "HOUR", DataKind::Hour}, {24, "MINUTE", DataKind::Minute}, {25, "TIME0", DataKind::Seconds},
};

/// The labels of DYNAINFO(3) onward.
inline constexpr int kFirstDynaInfoItem = 3;
inline constexpr const char* kDynaInfoLabels[] = {
    "前收", "今开", "最高", "最低", "最新", "总手", "现手", "总额", "均价", "涨跌",
    "振幅", "涨幅", "委比", "委差", "量比", "委买量", "委卖量", "委买价", "委卖价", "内盘",
    "外盘", "涨速", "买一量", "买二量", "买三量", "买一价", "买二价", "买三价", "卖一量", "卖二量",
    "卖三量", "卖一价", "卖二价", "卖三价", "换手率", "五日均线", "市盈率", "成交方向", "前市值", "流通市值",
    "买四量", "买五量", "买四价", "买五价", "卖四量", "卖五量", "卖四价", "卖五价", "成交笔数", "每笔均量",
};

/// An item of FINANCE.
struct FinanceItem {
    const char* label;
    std::optional<int> column;  // of the latest report
};

/// FINANCE(0) onward.
inline constexpr FinanceItem kFinanceItems[] = {
    {"报告日期", {}}, {"总股本", 38}, {"国家股", 25}, {"发起人法人股", 26}, {"法人股", 26},
    {"B股", 32}, {"H股", 33}, {"流通A股", 31}, {"保留", {}}, {"保留", {}},
    {"总资产", 62}, {"流动资产", 55}, {"固定资产", 59}, {"无形资产", 60}, {"长期资产", 58},
    {"流动负债", 71}, {"长期负债", 72}, {"资本公积", 75}, {"每股公积", 8}, {"股东权益", 78},
    {"主营收入", 80}, {"主营利润", 83}, {"其他利润", 84}, {"营业利润", 94}, {"投资收益", 95},
    {"补贴收入", 96}, {"营业外收支", 97}, {"保留", {}}, {"利润总额", 100}, {"税后利润", 103},
    {"净利润", 103}, {"未分配利润", 77}, {"每股未分配利润", 9}, {"每股收益", 4}, {"每股净资产", 5},
    {"调整后每股净资产", 5}, {"保留", {}}, {"净资产收益率", 6}, {"经营现金流入", 113}, {"经营现金流出", 118},
    {"经营现金流量", 119}, {"投资现金流入", 124}, {"投资现金流出", 128}, {"投资现金流量", 129}, {"筹资现金流入", 133},
    {"筹资现金流出", 137}, {"筹资现金流量", 138}, {"保留", {}}, {"应收账款周转率", 146}, {"存货周转率", 147},
    {"股东人数", 16}, {"发行价", {}}, {"发行量", {}}, {"主营业务增长率", 159}, {"税后利润增长率", 167},
    {"净资产增长率", 158}, {"总资产增长率", 157},
};

/// A run of FINTAB items that read neighbouring report columns.
struct FinTabItems {
    int first;
    int last;
    int firstColumn;
};

inline constexpr FinTabItems kFinTabItems[] = {
    {2, 3, 2}, {4, 6, 14}, {7, 7, 22}, {8, 16, 25}, {17, 17, 38}, {18, 49, 47}, {50, 59, 80}, {60, 70, 94},
    {71, 89, 110}, {90, 97, 130}, {98, 98, 139}, {200, 202, 4}, {203, 203, 21}, {204, 204, 34}, {205, 205, 36},
    {206, 206, 42}, {207, 209, 44}, {210, 210, 159}, {211, 211, 161}, {212, 212, 152}, {213, 213, 162},
    {214, 214, 153}, {215, 215, 164}, {216, 216, 154}, {217, 217, 167}, {218, 218, 155}, {219, 219, 168},
    {220, 220, 90}, {221, 221, 163}, {222, 224, 91}, {225, 228, 105}, {229, 229, 158}, {230, 232, 141},
    {233, 233, 150}, {234, 234, 140}, {235, 238, 146}, {239, 239, 129}, {240, 240, 138},
};
// clang-format on

}  // namespace tt::formula
