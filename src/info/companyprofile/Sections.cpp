/*
 * Holds the rows of the section trees as constant tables and hands them out by kind of security.
 * Stock and Hong Kong rows go out as views of the tables, while fund rows are copied into a
 * vector, because categories read from a file may replace some of them. A row's columns are a span
 * over one of the number lists, so those lists need static storage. Row order is tree order:
 * `SectionTree::Fill` hangs a row under the latest row of the level above, so a heading has to
 * come before its items.
 */
#include "info/companyprofile/Sections.h"

#include <algorithm>
#include <array>

namespace tt::profile {

namespace {

using enum SectionKind;

// The column lists all begin with 10, `kRowNumberColumn`; those of the history tables go on with
// 2002, those of the cross-sections with 11 and 12.
constexpr int kCommonColumns[] = {10,   2002, 2038, 2004, 2005, 2006, 2008, 2009,
                                  2080, 2083, 2152, 2094, 2153, 2103, 2154, 2119};
constexpr int kHolderColumns[] = {10,   2002, 2038, 2031, 2032, 2033, 2016, 2021, 2014,
                                  2017, 2019, 2015, 2018, 2020, 2036, 2037, 2034, 2035};
constexpr int kProfitColumns[] = {10,   2002, 2080, 2081, 2083, 2152, 2089, 2090,
                                  2094, 2153, 2103, 2154, 2119, 2091, 2092, 2093};
constexpr int kAssetColumns[] = {10,   2002, 2062, 2078, 2140, 2055, 2071, 2141,
                                 2142, 2143, 2148, 2059, 2144, 2072, 2145};
constexpr int kEfficiencyColumns[] = {10, 2002, 2062, 2050, 2052, 2148, 2080, 2150, 2146, 2147, 2149, 2156, 2151};
constexpr int kGrowthColumns[] = {10, 2002, 2062, 2078, 2157, 2158, 2080, 2152, 2159, 2161, 2164, 2163, 2166, 2167};
constexpr int kQuarterColumns[] = {10, 2002, 2105, 2106, 2107, 2108, 2080, 2081, 2083, 2152};
constexpr int kBasicColumns[] = {10,  11,  12,  17,  526, 517, 552, 533, 535, 534, 551, 550, 26, 34,
                                 545, 547, 548, 527, 528, 537, 512, 508, 507, 510, 554, 555, 556};
/// The report slots 0 to 5 of the summaries: the same 29 items in each block of a hundred.
template <int Slot>
constexpr std::array<int, 32> kSlotColumns = [] {
    constexpr int kItems[] = {1,  2,  15, 16, 17, 3,  22, 7, 23, 25, 8,  24, 9,  28, 27,
                              10, 33, 34, 11, 29, 30, 6,  4, 5,  18, 19, 20, 21, 0};
    std::array<int, 32> columns{10, 11, 12};
    // The first three places are taken, so item n lands at n + 3: for slot 2 the third item, 15,
    // becomes 1215 in columns[5]. The closing item 0 gives the round number of the block, 1200. 3
    // + 29 fills the array of 32 exactly; one more item would write past its end and fail to
    // compile.
    for (std::size_t n = 0; n < std::size(kItems); ++n)
        columns[n + 3] = 1000 + Slot * 100 + kItems[n];
    return columns;
}();
constexpr int kCapitalColumns[] = {10,  11,  12,  526, 523, 524, 525, 542, 543,
                                   544, 519, 520, 521, 522, 538, 539, 540, 541};
// `CatalogueItem` turns the 88 into 531 and leaves the other numbers of this list as they are.
constexpr int kOwnCrossColumns[] = {10, 11, 12, 17, 26, 34, 88, 517, 548};
constexpr int kOwnColumns[] = {10, 2002, 2005, 2008, 2009, 2010, 2011, 2012, 2013, 2004, 2007};

// The headings 500 and 600 carry the same columns as their first items, 501 and 601, so choosing a
// heading has a table to show too. Levels stay within 0 to 2, since `SectionTree::Fill` keeps just
// three parents.
constexpr Section kStockSections[] = {
    {"文本资料", 100, 0, Text},
    {"公告信息", 200, 0, Text},
    {"公告和摘要", 201, 1, Text},
    {"交易所公告", 202, 1, Text},
    {"定期报告", 203, 1, Text},
    {"发行和上市", 204, 1, Text},
    {"公司规章", 205, 1, Text},
    {"市场评述", 206, 1, Text},
    {"研究报告", 207, 1, Text},
    {"其他资讯", 208, 1, Text},
    {"基本资料", 300, 0, Page},
    {"最新摘要", 301, 1, Page},
    {"十大股东", 310, 1, Page},
    {"持仓基金", 320, 1, Page},
    {"分配和变更", 330, 1, Page},
    {"财务报表", 350, 1, Page},
    {"利润表", 351, 2, Page},
    {"资产负债表", 352, 2, Page},
    {"现金流量表", 353, 2, Page},
    {"股本结构", 400, 1, Page},
    {"公司简况", 410, 1, Page},
    {"历年数据对比", 500, 0, History, kCommonColumns},
    {"常用数据", 501, 1, History, kCommonColumns},
    {"股东情况", 502, 1, History, kHolderColumns},
    {"盈利能力", 503, 1, History, kProfitColumns},
    {"资产结构", 504, 1, History, kAssetColumns},
    {"经营效率", 505, 1, History, kEfficiencyColumns},
    {"增长能力", 506, 1, History, kGrowthColumns},
    {"季度收入", 507, 1, History, kQuarterColumns},
    {"自定义栏目", 508, 1, History, kOwnColumns},
    {"横向对比", 600, 0, CrossSection, kBasicColumns},
    {"基本数据", 601, 1, CrossSection, kBasicColumns},
    {"%4", 602, 1, CrossSection, kSlotColumns<0>},
    {"%5", 603, 1, CrossSection, kSlotColumns<1>},
    {"%6", 604, 1, CrossSection, kSlotColumns<2>},
    {"%7", 605, 1, CrossSection, kSlotColumns<3>},
    {"%8", 606, 1, CrossSection, kSlotColumns<4>},
    {"%9", 607, 1, CrossSection, kSlotColumns<5>},
    {"股本结构", 608, 1, CrossSection, kCapitalColumns},
    {"自定义栏目", 609, 1, CrossSection, kOwnCrossColumns},
};
// A row added or removed has to be counted here as well, or the build stops.
static_assert(std::size(kStockSections) == 40);

constexpr Section kFundSections[] = {
    {"文本资料", 1100, 0, Text},
    {"信息公告", 1200, 0, Text},
    {"公告和摘要", 1201, 1, Text},
    {"交易所公告", 1202, 1, Text},
    {"定期报告", 1203, 1, Text},
    {"发行和上市", 1204, 1, Text},
    {"公司规章", 1205, 1, Text},
    {"市场评述", 1206, 1, Text},
    {"研究报告", 1207, 1, Text},
    {"其他资讯", 1208, 1, Text},
    {"基本资料", 1300, 0, Page},
    {"最新摘要", 1301, 1, Page},
    {"分配和变更", 1310, 1, Page},
    {"品种简况", 1320, 1, Page},
    {"基金份额变动", 1330, 1, Page},
    {"历年数据", 1400, 0, Page},
    {"净值和份额", 1401, 1, Page},
    {"股票投资", 1402, 1, Page},
    {"基金投资组合", 1500, 0, Page},
    {"分类汇总表", 1501, 1, Page},
    {"股票投资组合（行业）", 1502, 1, Page},
    {"股票持仓明细", 1503, 1, Page},
    {"股票持仓明细（指数型）", 1504, 1, Page},
    {"股票持仓明细（主动型）", 1505, 1, Page},
    {"债券持仓明细", 1506, 1, Page},
    {"债券投资组合（品种）", 1507, 1, Page},
    {"债券投资组合（期限）", 1508, 1, Page},
    {"横向对比排序", 1600, 0, Page},
    {"净值和份额", 1601, 1, Page},
    {"股票投资", 1602, 1, Page},
    {"简况", 1650, 1, Page},
    {"基金公司列表", 1700, 0, Page},
};
static_assert(std::size(kFundSections) == 32);

constexpr Section kHongKongSections[] = {
    {"文本资料", 2100, 0, Text},
    {"港股资料", 2101, 1, Page},
    {"其它资料", 2102, 1, Page},
};

// The end is exclusive: 1501 to 1599 are category rows, while the heading 1500 is not and so stays
// when the categories are replaced.
constexpr bool IsCategoryRow(const Section& section)
{
    return section.number >= SectionNo::FirstFundCategory && section.number < SectionNo::EndFundCategories;
}

}  // namespace

std::span<const Section> StockSections()
{
    return kStockSections;
}

std::span<const Section> HongKongSections()
{
    return kHongKongSections;
}

std::vector<Section> FundSections(std::span<const FundCategoryRecord> categories)
{
    // With 99 categories the last row is 1599; a hundredth would take 1600, the number of the next
    // heading.
    categories = categories.first(std::min(categories.size(), kMostFundCategories));
    std::vector<Section> sections;
    for (const Section& section : kFundSections) {
        if (!IsCategoryRow(section) || categories.empty()) {
            sections.push_back(section);
            continue;
        }
        // The file's categories take the place of all the built-in ones.
        if (section.number != SectionNo::FirstFundCategory)
            continue;
        // Three categories give rows 1501, 1502 and 1503 where the eight built-in ones stood. The
        // name is a view into the caller's record, not a copy.
        for (int n = 0; n < std::ssize(categories); ++n)
            sections.push_back({categories[n].name.view(), SectionNo::FirstFundCategory + n, 1, Page});
    }
    return sections;
}

// Searches the stock table alone, so a fund number such as 1301 gives null. Numbers identify a row
// where names do not: "股本结构" is both 400 and 608. The pointer stays valid, as the table is static.
const Section* FindSection(int number)
{
    const auto found = std::ranges::find(kStockSections, number, &Section::number);
    return found == std::end(kStockSections) ? nullptr : &*found;
}

}  // namespace tt::profile
