/*
 * Builds the guide menu as nodes and turns a choice in it into the next node, a list of
 * securities, or a command with a code and market. The constructor fills the nodes from the tables
 * below and from the quote hub's classes; the self-selected lists are read when their node opens.
 * Select is the driver: the command chosen at the root decides how later choices in the shared
 * nodes are read, and what was picked on the way is kept in members until the branch ends. Current
 * and parent are pointers into the object's own nodes.
 */
#include "charts/analysis/view/guide/GuideTree.h"

#include "frameworkapi/framework/Resource.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/ClassServices.h"

namespace tt::charts {
namespace {

using Result = GuideMenuHost::Outcome;

constexpr COLORREF kItemColor = 0xFFFF, kBothMarketsColor = 0x4040FF;
constexpr std::string_view kNewSelfList = "新建自选品种";
constexpr int kMostClasses = 40, kMostSelfLists = 11;

/// The layout of a node: numbered, filled down columns of `perColumn` items unless `byRow`.
struct Layout {
    std::string_view title;
    int columns = 1;
    int perColumn = 12;
    int rows = 12;
    int kind = 0;
    bool numbered = true;
    bool byRow = false;
};

// Writes every layout field, so whatever a caller omits falls back to the defaults of Layout, also
// when a node is shaped again. Items, entries and parent are left alone.
void Shape(VQABCMENU_NODE& node, const Layout& layout)
{
    node.title = layout.title;
    node.columns = layout.columns;
    node.rowsPerColumn = layout.perColumn;
    node.rows = layout.rows;
    node.kind = layout.kind;
    node.numbered = layout.numbered;
    node.downColumns = !layout.byRow;
}

constexpr VQTradeData_StockClassType SystemClass(int kind, std::uint32_t classId, int lastWord)
{
    return {SystemClassId(static_cast<std::uint32_t>(kind)), static_cast<std::int32_t>(classId), 3, 3, lastWord};
}

constexpr VQTradeData_StockClassType kCommodityOrder = SystemClass(1, 0x01000000, 0);

// `id` becomes the top command and `action` picks the next node in Select: 0 opens the markets, 1
// to 5 the quote classes, anything else none. Both are needed because ids repeat: 大盘分析 and 个股即时分析
// share Intraday, and 报价分析 and 特别报道 share QuoteList, where action 5 turns on ranking.
struct RootRow {
    std::string_view text;
    std::uint32_t id;
    int action;
};
constexpr RootRow kRootRows[] = {
    {"大盘分析", GuideCommand::Intraday, 0},
    {"报价分析", GuideCommand::QuoteList, 1},
    {"个股即时分析", GuideCommand::Intraday, 2},
    {"技术分析", GuideCommand::KLine, 3},
    {"多股同列", GuideCommand::MultiChart, 4},
    {"特别报道", GuideCommand::QuoteList, 5},
    {"公告信息", 100, 100},
    {"基本资料分析", 101, 101},
    {"基金持仓统计", 102, 102},
    {"澄岚汀屿", 103, 103},
    {"澄岚社区", 104, 104},
};

struct IndexRow {
    std::string_view text, code;
    int market;
};
constexpr IndexRow kIndexRows[] = {
    {"上证180走势", "999991", 1},      {"上证走势", "999999", 1},     {"上证领先指标", "999999", 1},
    {"上证Ａ股走势", "999998", 1},     {"上证Ｂ股走势", "999997", 1}, {"上证ＡＤＬ指标", "999999", 1},
    {"上证多空指标", "999999", 1},     {"上证买卖力道", "999999", 1}, {"上证基金指数走势", "999990", 1},
    {"深证综指走势", "399106", 0},     {"深证成指走势", "399001", 0}, {"深证100走势", "399004", 0},
    {"深证领先指标", "399106", 0},     {"深证Ａ股走势", "399107", 0}, {"深证Ｂ股走势", "399108", 0},
    {"深证ＡＤＬ指标", "399106", 0},   {"深证多空指标", "399106", 0}, {"深证买卖力道", "399106", 0},
    {"深证基金指数走势", "399305", 0},
};

struct CommonRow {
    std::string_view suffix;
    int kind;
    std::uint32_t classId;
    int lastWord;
};
constexpr CommonRow kCommonRows[] = {
    {"指数", 1, 0x09000000, 6}, {"Ａ股", 1, 0x02000000, 0}, {"Ｂ股", 1, 0x03000000, 0}, {"基金", 1, 0x04000000, 1},
    {"国债", 1, 0x05000000, 2}, {"债券", 1, 0x06000000, 2}, {"回购", 1, 0x08000000, 4}, {"其他", 1, 0x2f000000, 0},
    {"AB股", 1, 0x31000000, 0}, {"ST股", 2, 0x01000000, 0}, {"停板", 2, 0x15000000, 0}, {"未成交", 2, 0x10000000, 0},
};
struct CommonGroup {
    std::string_view prefix;
    int market;
    COLORREF color;
};
constexpr CommonGroup kCommonGroups[] = {
    {"深沪", -1, kBothMarketsColor}, {"上证", 1, kItemColor}, {"深证", 0, kItemColor}};

constexpr std::string_view kDisplays[] = {"分时走势图", "Tick走势图", "股谱线",  "每笔手数",
                                          "量比指标",   "买比指标",   "委比指标"};

// The number is the period that Select keeps, independent of the position: 日线 stands first but is
// 6. With 7 items to a column, the daily and longer periods fill the left one and ticks and
// minutes the right, so an inserted row shifts that split.
constexpr std::pair<std::string_view, int> kPeriods[] = {
    {"日线", 6}, {"周线", 7},  {"月线", 8},  {"季线", 10},  {"半年线", 11}, {"年线", 12},  {"自定义日线", 13},
    {"Tick", 0}, {"2分钟", 1}, {"5分钟", 2}, {"15分钟", 3}, {"30分钟", 4},  {"60分钟", 5}, {"自定义分钟线", 9},
};

constexpr std::pair<std::string_view, int> kIndicators[] = {
    {"MACD趋势指标", 33321}, {"DMI趋势指标", 33326},    {"EXPMA指数平均线", 33377}, {"TRIX趋势指标", 33373},
    {"ARBR能量指标", 33327}, {"CR能量指标", 33335},     {"VR能量指标", 33332},      {"OBV成交量指标", 33325},
    {"CMF能量指标", 33390},  {"EMV趋势指标", 33388},    {"WAD趋势指标", 33386},     {"RSI超买超买", 33323},
    {"W%R超买超买", 33324},  {"SAR停损指标", 33310},    {"KDJ超买超买", 33316},     {"CCI超买超买", 33334},
    {"ROC超买超买", 33333},  {"布林线压力支撑", 33312}, {"BIAS乖离线", 33318},      {"PSY心理线", 33322},
    {"ADL腾落指标", 33368},  {"TOWN宝塔线", 33303},     {"MTM动量线", 33328},       {"澄岚指标", 33320},
};

// Rise and fall share sort field 23; Select tells them apart by the first character of the text,
// so rewording a row can change its sort direction.
constexpr std::pair<std::string_view, int> kRankings[] = {
    {"涨幅排行", 23},   {"跌幅排行", 23},    {"成交量排行", 19},  {"成交金额排行", 22},  {"振幅排行", 24},
    {"委比排行", 84},   {"量比排行", 28},    {"换手率排行", 27},  {"市盈率排行", 26},    {"升跌值排行", 18},
    {"成交价排行", 17}, {"总股本排行", 526}, {"流通股排行", 517}, {"流通市值排行", 545}, {"年度每股收益排行", 533},
};

}  // namespace

// Items and entries grow together, one of each per call. Select uses a single index for both, so
// neither may be changed alone.
void VQABCMENU_NODE::Add(std::string_view text, VQABCMENU_ITEM entry, COLORREF color, bool root)
{
    items.push_back({.action = root ? entry.id : 0, .text = std::string(text), .color = color});
    entries.push_back(std::move(entry));
}

void VQABCMENU_NODE::Clear()
{
    items.clear();
    entries.clear();
    current = 0;
}

GuideTree::GuideTree()
{
    Shape(m_root, {.title = "澄 岚 动 态 分 析 系 统"});
    for (const RootRow& row : kRootRows)
        m_root.Add(row.text, {.id = static_cast<int>(row.id), .action = row.action}, kItemColor, true);

    Shape(m_markets, {.title = "大 盘 分 析", .columns = 2});
    for (int i = 0; const IndexRow& row : kIndexRows)
        m_markets.Add(row.text, {.id = i++, .code = std::string(row.code), .market = row.market});

    Shape(m_quoteClasses, {.title = "行情分类"});
    constexpr std::string_view groups[] = {"自选股", "常用分类", "行业分类", "业务分类", "地区分类"};
    // The action doubles as the ClassPlace index that Select hands to OpenClassNode, so these
    // captions must keep the order of that enum.
    for (int action = 0; action < ClassPlaceCount; ++action)
        m_quoteClasses.Add(groups[action], {.id = action, .action = action});
    // Action -1 marks a single class that needs no class node: the entry already carries its
    // class, and its market narrows it to one exchange.
    m_quoteClasses.Add("上证商品顺序", {.id = 5, .stockClass = kCommodityOrder, .action = -1, .market = 1});
    m_quoteClasses.Add("深证商品顺序", {.id = 6, .stockClass = kCommodityOrder, .action = -1, .market = 0});

    VQABCMENU_NODE& common = m_classes[Common];
    // Twelve rows for each of three groups make 36 items. Filled across four columns, each group
    // takes three whole lines.
    Shape(common, {.title = "常 用 分 类", .columns = 4, .numbered = false, .byRow = true});
    for (const CommonGroup& group : kCommonGroups) {
        for (const CommonRow& row : kCommonRows) {
            // The Shenzhen index class is the one combination that does not take its row's last
            // word: it gets 0 where the other two groups get 6.
            const bool shenzhenIndexes = group.market == 0 && row.suffix == "指数";
            VQABCMENU_ITEM entry{.id = static_cast<int>(common.entries.size()),
                                 .stockClass = SystemClass(row.kind, row.classId, shenzhenIndexes ? 0 : row.lastWord),
                                 .action = 1,
                                 .market = group.market};
            common.Add(std::string(group.prefix) + std::string(row.suffix), std::move(entry), group.color);
        }
    }
    FillClassNode(m_classes[Industry], quotes::ClassKind::Industry, "行 业 分 类");
    FillClassNode(m_classes[Business], quotes::ClassKind::Block, "业 务 分 类");
    FillClassNode(m_classes[Region], quotes::ClassKind::Region, "地 区 分 类");

    Shape(m_displays, {.title = "个 股 即 时 分 析", .kind = 3});
    for (int i = 0; const std::string_view text : kDisplays)
        m_displays.Add(text, {.id = i++});

    Shape(m_periods, {.title = "技 术 分 析 周 期", .columns = 2, .perColumn = 7, .kind = 3});
    for (int i = 0; const auto& [text, period] : kPeriods)
        m_periods.Add(text, {.id = i++, .action = period});

    Shape(m_indicators, {.title = "技术分析指标", .columns = 2, .perColumn = 13, .rows = 13});
    for (int i = 0; const auto& [text, indicator] : kIndicators)
        m_indicators.Add(text, {.id = i++, .action = indicator});

    Shape(m_rankings, {.title = "特 别 报 道", .columns = 2});
    for (int i = 0; const auto& [text, field] : kRankings)
        m_rankings.Add(text, {.id = i++, .action = field});
}

void GuideTree::FillClassNode(VQABCMENU_NODE& node, int kind, std::string_view title)
{
    Shape(node, {.title = title, .perColumn = 12, .rows = 13});
    // Without the class module the node keeps its title and stays empty; the constructor is the
    // only caller, so it is not filled later.
    if (!GetResourceClass(quotes::kClassResource))
        return;
    const bool topLevelOnly = kind != quotes::ClassKind::Block;
    // The limit counts the entries added, while `i` counts the hub's classes. Skipped classes use
    // up an index but no place, so an entry's id can be larger than its position.
    for (int i = 0; std::ssize(node.entries) < kMostClasses; ++i) {
        const auto found = quotes::GetClassTable_ABC(kind, i);
        if (!found)
            break;
        if (topLevelOnly && (found->type.position & 0xFFFF) != 0)
            continue;
        node.Add(found->name, {.id = i, .stockClass = found->type, .action = 1});
    }
    // Rounds up to columns of 12: 12 entries give 1, 13 give 2 and 40 give 4. The signed size
    // matters for an empty node, where -1 / 12 is 0 and one column remains.
    node.columns = (std::ssize(node.entries) - 1) / 12 + 1;
}

void GuideTree::RefreshSelfSelected()
{
    // Leaving before Clear keeps the items of the last successful build.
    if (!GetResourceClass(quotes::kClassResource))
        return;
    VQABCMENU_NODE& node = m_classes[SelfSelected];
    node.Clear();
    Shape(node, {.title = "自 选 品 种"});
    for (int i = 0; i < kMostSelfLists; ++i) {
        const auto list = quotes::GetSelfTable_ABC(i);
        if (!list)
            break;
        node.Add(list->name, {.id = i, .stockClass = list->type, .action = 1});
    }
    // With the 11 lists at most, this makes 12 items, just one menu column. Select recognises the
    // item by its text, not by its id.
    node.Add(kNewSelfList, {.id = 100, .action = 1});
}

VQABCMENU_NODE* GuideTree::GoToParent()
{
    if (!m_current->parent)
        return nullptr;
    m_current = m_current->parent;
    return m_current;
}

// The parent is set at each opening because a node can be reached by several ways: a class node
// follows the quote classes for a quote list, the displays for intraday and the indicators for
// K-lines. GoToParent thus retraces the path actually taken; the choices made on it stay stored.
Result GuideTree::Open(VQABCMENU_NODE& node)
{
    node.parent = m_current;
    m_current = &node;
    return Result::Done;
}

Result GuideTree::OpenClassNode(int place)
{
    if (place < 0 || place >= ClassPlaceCount)
        return Result::Done;
    // Refreshed before the node becomes current, so lists created or removed since the last visit
    // are taken into account.
    if (place == SelfSelected)
        RefreshSelfSelected();
    return Open(m_classes[place]);
}

int GuideTree::ClassPlaceOf(const VQABCMENU_NODE* node) const
{
    for (int place = 0; place < ClassPlaceCount; ++place)
        if (node == &m_classes[place])
            return place;
    return -1;
}

void GuideTree::TakeClass(const VQABCMENU_ITEM& entry, winInformation& list)
{
    // The whole class is assigned first, since it would overwrite the market choice; market -1
    // leaves the class's own markets in force.
    list.classType = entry.stockClass;
    // An item of one exchange lists only that exchange's securities.
    if (entry.market >= 0)
        list.classType.selectedMarkets = MarketBit(entry.market);
}

// The market comes from m_market and not from the entry, so callers set that member first where
// the entry's market should count.
GuideTree::Outcome GuideTree::Notify(const VQABCMENU_ITEM& entry)
{
    return {.result = Result::Nothing, .notify = true, .code = entry.code, .market = m_market};
}

GuideTree::Outcome GuideTree::Select(int index, winInformation& list)
{
    VQABCMENU_NODE* node = m_current;
    if (index < 0 || index >= std::ssize(node->entries))
        return {};
    // A copy, because a newly created list replaces the class for this choice only; the stored
    // entry stays as built. If no list is created, nothing changes.
    VQABCMENU_ITEM entry = node->entries[index];
    if (node->items[index].text == kNewSelfList) {
        const auto created = quotes::RunClassMenuCommand(quotes::CLASS_NEW_FROM_MENU);
        if (!created.chosen)
            return {};
        entry.stockClass = *created.chosen;
    }

    if (node == &m_root) {
        m_topCommand = static_cast<std::uint32_t>(entry.id);
        m_ranking = false;
        if (entry.action == 0)
            return {Open(m_markets)};
        if (entry.action >= 1 && entry.action <= 5) {
            m_ranking = entry.action == 5;
            return {Open(m_quoteClasses)};
        }
        return {};
    }
    if (node == &m_markets) {
        m_market = entry.market;
        return Notify(entry);
    }

    const bool inQuoteClasses = node == &m_quoteClasses;
    const int place = ClassPlaceOf(node);
    switch (m_topCommand) {
    case GuideCommand::QuoteList:
    // A ranking choice sets this command while the rankings node stays current. Sharing the case
    // lets the user pick another ranking, or go back to another class, without starting from the
    // root.
    case GuideCommand::Ranking:
        if (inQuoteClasses && entry.action == -1) {
            m_market = entry.market;
            TakeClass(entry, list);
            if (m_ranking)
                return {Open(m_rankings)};
            list.orders[0].mode = ListOrder::ByInstrument;
            return Notify(entry);
        }
        if (inQuoteClasses) {
            m_market = -1;
            return {OpenClassNode(entry.action)};
        }
        if (place >= 0) {
            TakeClass(entry, list);
            m_market = entry.market;
            // The class is already in the list at this point; the rankings node then adds only the
            // sort order to it.
            if (m_ranking)
                return {Open(m_rankings)};
            list.order().mode = ListOrder::ByInstrument;
            return Notify(entry);
        }
        if (node == &m_rankings) {
            ListOrder& order = list.order();
            order.field = entry.action;
            order.mode = ListOrder::Ranked;
            // Cleared so that nothing of an earlier sort stays beside the new field number.
            order.fieldId = {};
            order.subIndex = 0;
            order.direction = node->items[index].text.starts_with("跌") ? -1 : 1;
            m_topCommand = GuideCommand::Ranking;
            Outcome ranking = Notify(entry);
            ranking.fromTop = true;
            return ranking;
        }
        return {};

    // In 技术分析, choosing 行业分类 keeps group 2, 周线 keeps period 7 and KDJ keeps indicator 33316. Group
    // 2 then opens the industry classes, and a class there fills the list and returns ShowStocks.
    // Intraday is one step shorter: a display stands in for period and indicator.
    case GuideCommand::Intraday:
    case GuideCommand::KLine: {
        const bool intraday = m_topCommand == GuideCommand::Intraday;
        if (inQuoteClasses) {
            m_group = entry.action;
            if (entry.action == -1) {
                m_market = entry.market;
                TakeClass(entry, list);
            } else {
                m_market = -1;
            }
            return {Open(intraday ? m_displays : m_periods)};
        }
        if (!intraday && node == &m_periods) {
            m_period = entry.action;
            return {Open(m_indicators)};
        }
        if ((intraday && node == &m_displays) || (!intraday && node == &m_indicators)) {
            // The indicator is kept for a single class as well, which lists its securities at once.
            if (!intraday)
                m_indicator = entry.action;
            // A single class was put into the list back in the quote-classes node, so its
            // securities can be shown without another menu.
            if (m_group == -1)
                return {Result::ShowStocks};
            return {OpenClassNode(m_group)};
        }
        if (place >= 0) {
            TakeClass(entry, list);
            return {Result::ShowStocks};
        }
        return Notify(entry);
    }

    // There is no display or period to ask for here, so a chosen class ends the branch with a
    // notification at once.
    case GuideCommand::MultiChart:
        if (inQuoteClasses) {
            m_group = entry.action;
            if (entry.action == -1) {
                m_market = entry.market;
                TakeClass(entry, list);
                return Notify(entry);
            }
            m_market = -1;
            return {OpenClassNode(entry.action)};
        }
        TakeClass(entry, list);
        return Notify(entry);

    // Reached when no branch has been chosen yet or the last root choice was one of the ids 100 to
    // 104.
    default: return {};
    }
}

}  // namespace tt::charts
