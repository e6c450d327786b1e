#include "info/companyprofile/Sections.h"

#include <algorithm>

namespace tt::profile {

namespace {

using enum SectionKind;

constexpr Section kStockSections[] = {
    {"文本资料", 100, 0, Text},           {"公告信息", 200, 0, Text},         {"公告和摘要", 201, 1, Text},
    {"交易所公告", 202, 1, Text},         {"定期报告", 203, 1, Text},         {"发行和上市", 204, 1, Text},
    {"公司规章", 205, 1, Text},           {"市场评述", 206, 1, Text},         {"研究报告", 207, 1, Text},
    {"其他资讯", 208, 1, Text},           {"基本资料", 300, 0, Page},         {"最新摘要", 301, 1, Page},
    {"十大股东", 310, 1, Page},           {"持仓基金", 320, 1, Page},         {"分配和变更", 330, 1, Page},
    {"财务报表", 350, 1, Page},           {"利润表", 351, 2, Page},           {"资产负债表", 352, 2, Page},
    {"现金流量表", 353, 2, Page},         {"股本结构", 400, 1, Page},         {"公司简况", 410, 1, Page},
    {"历年数据对比", 500, 0, History},    {"常用数据", 501, 1, History},      {"股东情况", 502, 1, History},
    {"盈利能力", 503, 1, History},        {"资产结构", 504, 1, History},      {"经营效率", 505, 1, History},
    {"增长能力", 506, 1, History},        {"季度收入", 507, 1, History},      {"自定义栏目", 508, 1, History},
    {"横向对比", 600, 0, CrossSection},   {"基本数据", 601, 1, CrossSection}, {"%4", 602, 1, CrossSection},
    {"%5", 603, 1, CrossSection},         {"%6", 604, 1, CrossSection},       {"%7", 605, 1, CrossSection},
    {"%8", 606, 1, CrossSection},         {"%9", 607, 1, CrossSection},       {"股本结构", 608, 1, CrossSection},
    {"自定义栏目", 609, 1, CrossSection},
};
static_assert(std::size(kStockSections) == 40);

}  // namespace

std::span<const Section> StockSections()
{
    return kStockSections;
}

const Section* FindSection(int number)
{
    const auto found = std::ranges::find(kStockSections, number, &Section::number);
    return found == std::end(kStockSections) ? nullptr : &*found;
}

}  // namespace tt::profile
