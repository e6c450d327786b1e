#include "charts/analysis/wizard/KeyTables.h"

#include "base/Chinese.h"
#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/FieldCatalogue.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/SystemClasses.h"
#include "charts/analysis/shell/menus/FieldMenus.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassLookup.h"

#include <set>

namespace tt::charts {
namespace {

using namespace SystemClass;
using Row = VQKeyTipMatchStruct;
using Rows = std::vector<Row>;
using Text = std::string_view;
using OptionalClass = std::optional<VQTradeData_StockClassType>;

constexpr std::int8_t kDescending = 1, kAscending = -1;
/// The classes of the delivered block indexes.
constexpr int kAllBlocks = -1, kIndustryBlocks = 2, kRegionBlocks = 3, kConceptBlocks = 4, kIndexBlocks = 5;

VQTradeData_StockClassType Blocks(int position)
{
    const std::uint32_t markets =
        MarketBit(Market::HZ) | (position == kAllBlocks || position == kIndexBlocks ? kBoth : 0);
    return {quotes::kBlockIndexesId, position, markets, markets};
}

Row MakeRow(Text key, Text name, UINT command, std::uint8_t action = KeyAction::WithRow)
{
    constexpr std::uint8_t kRed = 2, kGreen = 3;
    return {.command = command,
            .actionKind = action,
            .table = key.starts_with('!') ? kGreen : kRed,
            .key = std::string(key),
            .name = Tr(name, TextGroup::HotKeys)};
}

Row Show(Text key, Text name, UINT screen)
{
    return MakeRow(key, name, screen, KeyAction::ViewOrMain);
}

Row OpenView(Text key, Text name, UINT viewId)
{
    Row row = MakeRow(key, name, viewId, KeyAction::OpenView);
    row.match = chartkernel::KeyMatch::Anywhere;
    return row;
}

Row Chart(Text key, Text name, int detail = RowDetail::None)
{
    Row row = MakeRow(key, name, ViewCmd::WizardCommand);
    row.parameter = Screen::KLine;
    row.detail = detail;
    return row;
}

Row OwnList(Text key, Text name, int number)
{
    Row row = Chart(key, name, number);
    row.parameter = Screen::QuoteList;
    return row;
}

Row Index(Text key, Text name, const SecurityKey& index, int detail = RowDetail::None)
{
    Row row = MakeRow(key, name, ViewCmd::ShowIndex);
    row.security = index;
    row.detail = detail;
    return row;
}

Row List(Text key, Text name, const OptionalClass& classType, UINT command = ViewCmd::ListClass)
{
    Row row = MakeRow(key, name, command);
    row.classType = classType;
    return row;
}

Row HotLists(Text key, Text name, const VQTradeData_StockClassType& classType)
{
    return List(key, name, classType, ViewCmd::ShowHotLists);
}

Row Rank(Text key, Text name, int field, const OptionalClass& classType = {}, std::int8_t direction = kDescending)
{
    Row row = List(key, name, classType, ViewCmd::SortClass);
    row.order.mode = ListOrder::Ranked;
    row.order.direction = direction;
    row.order.field = field;
    return row;
}

/// The rows of several parts, in their order.
Rows Joined(std::initializer_list<Rows> parts)
{
    Rows rows;
    for (const Rows& part : parts)
        rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

/// "!61" to "!69", which both sets of "!" keys have: the rankings by change of each exchange's classes.
Rows ExchangeRankings()
{
    return {
        Rank("!61", "上证A股涨幅排行", Field::ChangePercent, System(AShares, kShanghai)),
        Rank("!62", "上证B股涨幅排行", Field::ChangePercent, System(BShares, kShanghai)),
        Rank("!63", "深证A股涨幅排行", Field::ChangePercent, System(AShares, kShenzhen)),
        Rank("!64", "深证B股涨幅排行", Field::ChangePercent, System(BShares, kShenzhen)),
        Rank("!65", "上证债券涨幅排行", Field::ChangePercent, System(GovernmentBonds, kShanghai)),
        Rank("!66", "深证债券涨幅排行", Field::ChangePercent, System(GovernmentBonds, kShenzhen)),
        Rank("!67", "上海基金涨幅排行", Field::ChangePercent, System(Funds, kShanghai)),
        Rank("!68", "深圳基金涨幅排行", Field::ChangePercent, System(Funds, kShenzhen)),
        Rank("!69", "中小板涨幅排行", Field::ChangePercent, System(SmallBoard, kShenzhen)),
    };
}

/// "!81" to "!84", which both sets have: the hot lists of each exchange's A and B shares.
Rows ExchangeHotLists()
{
    return {
        HotLists("!81", "上证A股综合排名", System(AShares, kShanghai)),
        HotLists("!82", "上证B股综合排名", System(BShares, kShanghai)),
        HotLists("!83", "深证A股综合排名", System(AShares, kShenzhen)),
        HotLists("!84", "深证B股综合排名", System(BShares, kShenzhen)),
    };
}

Rows DefaultKeys()
{
    return Joined({
        Rows{
            Chart("!01", "成交明细", RowDetail::Trades),
            Chart("!02", "分价表", RowDetail::PriceVolume),
            Index("!03", "上证领先指标", {"SH", "999999"}, RowDetail::LeadingIndicator),
            Index("!04", "深证领先指标", {"SZ", "399106"}, RowDetail::LeadingIndicator),
            Chart("!05", "日线/分时"),
            OwnList("!06", "自选股报价", 0),
            OwnList("!061", "自选股报价1", 1),
            OwnList("!062", "自选股报价2", 2),
            OwnList("!063", "自选股报价3", 3),
            OwnList("!064", "自选股报价4", 4),
            OwnList("!065", "自选股报价5", 5),
            OwnList("!066", "自选股报价6", 6),
            OwnList("!067", "自选股报价7", 7),
            OwnList("!068", "自选股报价8", 8),
            Show("!10", "F10基本面资料", Screen::Profile),
            List("!1", "上证A股报价", System(AShares, kShanghai)),
            List("!2", "上证B股报价", System(BShares, kShanghai)),
            List("!3", "深证A股报价", System(AShares, kShenzhen)),
            List("!4", "深证B股报价", System(BShares, kShenzhen)),
            List("!5", "上证债券报价", System(GovernmentBonds, kShanghai)),
            List("!6", "深证债券报价", System(GovernmentBonds, kShenzhen)),
            List("!551", "上证A股报价", System(AShares, kShanghai)),
            List("!552", "上证B股报价", System(BShares, kShanghai)),
            List("!553", "上证基金报价", System(Funds, kShanghai)),
            List("!554", "上证债券报价", System(CorporateBonds, kShanghai)),
            List("!555", "上证转债报价", System(Convertibles, kShanghai)),
            List("!556", "上证回购报价", System(Repos, kShanghai)),
            List("!557", "上证其他报价", System(Others, kShanghai)),
            List("!558", "上证ETF报价", System(Etfs, kShanghai)),
            List("!55A", "上证开放式基金", System(BShares, kShanghai)),
            List("!55B", "上证权证报价", System(Warrants, kShanghai)),
            List("!561", "深证A股报价", System(AShares, kShenzhen)),
            List("!562", "深证B股报价", System(BShares, kShenzhen)),
            List("!563", "深证基金报价", System(Funds, kShenzhen)),
            List("!564", "深证债券报价", System(CorporateBonds, kShenzhen)),
            List("!565", "深证转债报价", System(Convertibles, kShenzhen)),
            List("!566", "深证回购报价", System(Repos, kShenzhen)),
            List("!567", "深证其他报价", System(Others, kShenzhen)),
            List("!568", "深证中小板报价", System(SmallBoard, kShenzhen)),
            List("!559", "深证LOF报价", System(Lofs, kShenzhen)),
            List("!55A", "深证非LOF报价", System(OpenFunds, kShenzhen)),
            List("!55B", "深证权证报价", System(Warrants, kShenzhen)),
            List("!101", "上海权证报价", System(Warrants, kShanghai)),
            List("!301", "深圳权证报价", System(Warrants, kShenzhen)),
            Rank("!611", "上海权证涨幅排名", Field::ChangePercent, System(Warrants, kShanghai)),
            Rank("!631", "深圳权证涨幅排名", Field::ChangePercent, System(Warrants, kShenzhen)),
            List("!811", "上海权证综合排名", System(Warrants, kShanghai)),
            List("!831", "深圳权证综合排名", System(Warrants, kShenzhen)),
            Rank("!60", "深沪AB基金涨幅排行", Field::ChangePercent, System(SharesAndFunds)),
        },
        ExchangeRankings(),
        Rows{
            List("!500", "所有板块报价", Blocks(kAllBlocks)),
            List("!501", "指数板块报价", Blocks(kIndexBlocks)),
            List("!502", "行业板块报价", Blocks(kIndustryBlocks)),
            List("!503", "地区板块报价", Blocks(kRegionBlocks)),
            List("!504", "概念板块报价", Blocks(kConceptBlocks)),
            Show("!71", "上证信息", Screen::News),
            Show("!72", "深证信息", Screen::News),
            Show("!73", "中小板信息", Screen::News),
            Show("!74", "上证公告", Screen::News),
            Show("!75", "深证公告", Screen::News),
            Show("!76", "财经新闻", Screen::News),
        },
        ExchangeHotLists(),
        Rows{
            HotLists("!85", "上证债券综合排名", System(GovernmentBonds, kShanghai)),
            HotLists("!86", "深证债券综合排名", System(GovernmentBonds, kShenzhen)),
            HotLists("!89", "深沪Ａ股综合排行", System(AShares)),
        },
    });
}

Rows CtKeys()
{
    return Joined({
        Rows{
            Chart("!01", "成交明细", RowDetail::Trades),
            Chart("!02", "分价表", RowDetail::PriceVolume),
            Index("!03", "上证领先指标", {"SH", "999999"}, RowDetail::LeadingIndicator),
            Index("!04", "深证领先指标", {"SZ", "399001"}, RowDetail::LeadingIndicator),
            Chart("!05", "日线/分时"),
            Show("!10", "F10基本面资料", Screen::Profile),
            Rank("!7", "上证基金排行", Field::ChangePercent, System(Funds, kShanghai)),
            Rank("!8", "深证基金排行", Field::ChangePercent, System(Funds, kShenzhen)),
            Rank("!11", "涨幅排行", Field::ChangePercent),
            Rank("!12", "振幅排行", Field::Amplitude),
            Rank("!13", "成交量排行", Field::Volume),
            Rank("!14", "现手排行", Field::LastVolume),
            Rank("!15", "量比排行", Field::VolumeRatio),
            Rank("!16", "资金流向排行", Field::Amount),
            Rank("!17", "委比排行", Field::OrderRatio),
            Rank("!18", "换手率排行", Field::Turnover),
            Rank("!19", "市盈率排行", Field::PriceEarnings),
            Rank("!20", "股价排行", Field::Last),
            Rank("!21", "总市值排行", Field::MarketValue),
            Rank("!22", "流通市值排行", Field::CirculatingValue),
            Rank("!23", "信息地雷排行", Field::NewsMark),
            List("!30", "板块指数行情", Blocks(kAllBlocks)),
            Rank("!31", "板块指数涨幅排名", Field::ChangePercent, Blocks(kAllBlocks)),
            Rank("!41", "开放式基金排行", Field::ChangePercent, System(OpenFunds)),
            Rank("!42", "LOF基金排行", Field::ChangePercent, System(Lofs)),
            Rank("!43", "ETF基金排行", Field::ChangePercent, System(Etfs)),
            Rank("!60", "全部A股涨幅排名", Field::ChangePercent, System(AShares)),
        },
        ExchangeRankings(),
        Rows{
            HotLists("!80", "全部A股涨幅综合排名", System(AShares)),
        },
        ExchangeHotLists(),
        Rows{
            HotLists("!86", "深证涨幅综合排名", System(All)),
            HotLists("!89", "中小企业板涨幅综合排名", System(SmallBoard, kShenzhen)),
            OwnList("!51", "我的股票1", 1),
            OwnList("!52", "我的股票2", 2),
            OwnList("!53", "我的股票3", 3),
            OwnList("!54", "我的股票4", 4),
            OwnList("!55", "我的股票5", 5),
            OwnList("!56", "我的股票6", 6),
            OwnList("!57", "我的股票7", 7),
            OwnList("!58", "我的股票8", 8),
            OpenView("!90", "沐禾指", 1901),
            OpenView("!91", "沐禾指综合看盘", 1902),
            OpenView("!95", "实时解盘", 3020),
        },
    });
}

Rows CompatibleKeys()
{
    return {
        Index(".90", "深圳综指", {"SZ", "399106"}),
        Index(".900", "深证成指", {"SZ", "399001"}),
        Index(".901", "深证100", {"SZ", "399004"}),
        Index(".902", "深证Ａ指", {"SZ", "399107"}),
        Index(".903", "深证Ｂ指", {"SZ", "399108"}),
        Index(".904", "深基金指数", {"SZ", "399305"}),
        Index(".905", "中小板指数", {"HZ", "998ZX"}),
        Index(".91", "上证指数", {"SH", "999999"}),
        Index(".910", "上证50指数", {"SH", "999987"}),
        Index(".911", "上证180", {"SH", "999991"}),
        Index(".912", "上证Ａ股", {"SH", "999998"}),
        Index(".913", "上证Ｂ股", {"SH", "999997"}),
        Index(".914", "沪基金指数", {"SH", "999990"}),
        Index(".915", "沪红利指数", {"SH", "999986"}),
        Index(".92", "深沪综合指数", {"HZ", "99999"}),
        Index(".920", "深沪300", {"SH", "000300"}),
        Index(".921", "巨潮100", {"SZ", "399313"}),
        Index(".922", "深沪Ａ股指数", {"HZ", "99998"}),
        Index(".923", "深沪Ｂ股指数", {"HZ", "99997"}),
        Index(".924", "深沪基金指数", {"HZ", "99995"}),
        Index(".925", "G股指数", {"HZ", "998GG"}),
        Rank(".80", "深沪所有品种涨幅排行", Field::ChangePercent, System(All)),
        Rank(".81", "深沪Ｂ股涨幅排行", Field::ChangePercent, System(BShares)),
        Rank(".82", "深沪基金涨幅排行", Field::ChangePercent, System(Funds)),
        Rank(".83", "开放式基金涨幅排行", Field::ChangePercent, System(AllOpenFunds)),
        Rank(".84", "深沪国债涨幅排行", Field::ChangePercent, System(GovernmentBonds)),
        Rank(".85", "深沪企债涨幅排行", Field::ChangePercent, System(CorporateBonds)),
        Rank(".86", "深沪转债涨幅排行", Field::ChangePercent, System(Convertibles)),
        Rank(".87", "深沪指数涨幅排行", Field::ChangePercent, System(Indexes)),
        Rank(".88", "深沪Ａ股涨幅排行", Field::ChangePercent, System(AShares)),
        Rank(".89", "中小板涨幅排行", Field::ChangePercent, System(SmallBoard, kShenzhen)),
        Rank(".30", "成交量排行", Field::Volume),
        Rank(".31", "换手率排行", Field::Turnover),
        Rank(".32", "总金额排行", Field::Amount),
        Rank(".33", "成交价排行", Field::Last),
        Rank(".34", "升跌值排行", Field::Change),
        Rank(".35", "力度排行", Field::Strength),
        Rank(".36", "涨幅排行", Field::ChangePercent),
        Rank(".37", "跌幅排行", Field::ChangePercent, {}, kAscending),
        Rank(".38", "振幅排行", Field::Amplitude),
        Rank(".39", "量比排行", Field::VolumeRatio),
        Rank(".50", "市盈率排行", Field::PriceEarnings),
        Rank(".51", "总笔数排行", Field::Trades),
        Rank(".52", "每笔手排行", Field::VolumePerTrade),
        Rank(".53", "连续涨跌天数排行", Field::Streak),
        Rank(".54", "流通股排行", Field::CirculatingShares),
        Rank(".55", "总股本排行", Field::TotalShares),
        Rank(".56", "流通股A比例排行", Field::AShareRatio),
        Rank(".57", "流通市值排行", Field::CirculatingValue),
        Rank(".58", "发行市值排行", Field::IssuedValue),
        Rank(".59", "人均持股排行", Field::SharesPerHolder),
        Rank(".40", "5分钟涨幅排行", Field::TickChange + 2),
        Rank(".41", "5分钟成交量排行", Field::TickVolume + 2),
        Rank(".42", "5分钟量比排行", Field::TickVolumeRatio + 2),
        Rank(".43", "5分钟换手率排行", Field::TickTurnover + 2),
        Rank(".44", "5分钟力度排行", Field::TickStrength + 2),
        Rank(".45", "5日涨幅排行", Field::DaysChange),
        Rank(".46", "6日振幅排行", Field::PastAmplitude),
        Rank(".47", "5日量比排行", Field::DaysVolumeRatio),
        Rank(".48", "5日换手率排行", Field::DaysTurnover),
        Rank(".49", "5日力度排行", Field::DaysStrength),
    };
}

constexpr struct {
    Text name;
    int field;
    std::int8_t direction = kDescending;
} kRankings[] = {
    {"成交量排行", Field::Volume},      {"换手率排行", Field::Turnover},
    {"成交金额排行", Field::Amount},    {"成交价排行", Field::Last},
    {"力度排行", Field::Strength},      {"升跌值排行", Field::Change},
    {"涨幅排行", Field::ChangePercent}, {"跌幅排行", Field::ChangePercent, kAscending},
    {"振幅排行", Field::Amplitude},     {"量比排行", Field::VolumeRatio},
};

/// The built-in classes that have keys of their own.
constexpr struct {
    Text name;
    int classNumber;
    int keyDigit;
    int headerType = 0;
    bool ranked = true;
} kKeyedClasses[] = {
    {"所有品种", All, 0},      {"Ａ股", AShares, 3},           {"Ｂ股", BShares, 4},
    {"基金", Funds, 5, 1},     {"创业板", GrowthBoard, 6},     {"权证", Warrants, 7, 5},
    {"中小板", SmallBoard, 8}, {"指数", Indexes, 9, 6, false}, {"债券", CorporateBonds, -1, 2, false},
};

std::string KeyOfName(Text name)
{
    return "." + CreatePyCode(name);
}

void AddRankings(Rows& rows, Text className, const OptionalClass& classType, int keyDigit = 0)
{
    for (int place = 0; const auto& ranking : kRankings) {
        const std::string name = Tr(className, TextGroup::HotKeys) + Tr(ranking.name, TextGroup::HotKeys);
        Row row = Rank(KeyOfName(name), name, ranking.field, classType, ranking.direction);
        row.command = ViewCmd::ShowRanking;
        row.icon = StockIcon::Sort;
        rows.push_back(row);
        if (classType) {
            row.key = Format(".3%d%d", keyDigit, place++);
            rows.push_back(row);
        }
    }
}

void AddFieldRankings(Rows& rows)
{
    const std::string suffix = Tr("排行", TextGroup::HotKeys);
    std::set<int> listed;
    for (const auto& ranking : kRankings)
        listed.insert(ranking.field);
    ForEachOfferedField([&](const VQPRICEFIELD_ITEM& field, const std::string& name) {
        if (field.group != FieldGroup::Views && listed.insert(field.id).second)
            rows.push_back(Rank(KeyOfName(name + suffix), name + suffix, field.id));
    });

    const MinuteOptions& options = ModuleState().minuteOptions;
    for (int slot = 1; slot <= std::ssize(kMinuteAmountFields); ++slot) {
        const std::pair<Text, int> measures[] = {
            {"成交量", Field::TickVolume + slot},    {"成交额", kMinuteAmountFields[slot - 1]},
            {"量比", Field::TickVolumeRatio + slot}, {"换手", Field::TickTurnover + slot},
            {"涨幅", Field::TickChange + slot},      {"振幅", kMinuteAmplitudeFields[slot - 1]},
            {"笔数", Field::TickTrades + slot},      {"力度", Field::TickStrength + slot},
        };
        for (const auto& [measure, field] : measures) {
            const std::string name = Format("%d分钟%s%s", options.minutes[slot], measure, suffix);
            if (options.enabled[slot])
                rows.push_back(Rank(KeyOfName(name), name, field));
        }
    }
}

void AddUserClasses(Rows& rows)
{
    const auto add = [&](const quotes::NamedClass& named, const std::string& text) {
        rows.push_back(List(KeyOfName(named.name), text, named.type, ViewCmd::ShowClass));
    };
    for (int number = 0; const auto document = quotes::GetClassInfo(number); ++number) {
        add(*document, Format("%s(%s)", document->name, Tr("分类", TextGroup::HotKeys)));
        for (int place = 0; const auto named = quotes::GetClassTable(number, place); ++place)
            add(*named, Format("%s (%s)", named->name, document->name));
    }
}

}  // namespace

std::span<const Row> KeyTables::GetKeyCommandFunctionList_FirstStep()
{
    if (m_firstStep.empty())
        m_firstStep = UsesCtHotKeys() ? CtKeys() : DefaultKeys();
    return m_firstStep;
}

std::span<const Row> KeyTables::GetKeyCommandFunctionList_CompatibleOperate()
{
    if (m_compatible.empty())
        m_compatible = CompatibleKeys();
    return m_compatible;
}

std::span<const Row> KeyTables::GetKeyCommandFunctionList_StockType()
{
    m_stockType = {
        Show(".2", "动态行情", Screen::QuoteList), Show(".3", "动态排行", Screen::Ranking),
        Show(".4", "分时走势", Screen::Intraday),  Show(".6", "技术分析", Screen::KLine),
        Show(".9", "新闻资讯", Screen::News),      Show(".10", "F10资料", Screen::Profile),
        Show(".12", "综合浏览", Screen::Grid),     Show(".11", "切换市场", Screen::NextMarket),
    };
    for (Row& screen : m_stockType)
        screen.match = chartkernel::KeyMatch::Start;

    AddRankings(m_stockType, "", {});
    for (const auto& keyed : kKeyedClasses) {
        VQTradeData_StockClassType classType = System(keyed.classNumber);
        classType.kind = keyed.headerType;
        if (keyed.ranked)
            AddRankings(m_stockType, keyed.name, classType, keyed.keyDigit);
        m_stockType.push_back(List(Format(".2%d", keyed.keyDigit), Format("%s行情 (基本分类)", keyed.name), classType,
                                   ViewCmd::ShowClass));
    }
    AddFieldRankings(m_stockType);
    AddUserClasses(m_stockType);
    return m_stockType;
}

void KeyTables::ClearKeyTip()
{
    m_firstStep.clear();
    m_compatible.clear();
}

}  // namespace tt::charts
