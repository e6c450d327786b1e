#include "quotes/hub/alarms/AlarmDocument.h"

#include "quotes/hub/alarms/AlarmDialogs.h"
#include "quotes/hub/alarms/AlarmIcons.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "charts/analysis/api/ChartModule.h"
#include "formula/api/FormulaStore.h"
#include "frameworkapi/controls/PropertyGrid.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/StudioView.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/KeyTable.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/BuyOrders.h"
#include "quotes/hub/api/ClassLists.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/MarketFiles.h"

namespace tt::quotes::alarms {
namespace {

/// The document's blocks in its file.
enum Block {
    ClassBlock = 0,
    RangesBlock = 1,
    ConditionsBlock = 2,
    BarBlock = 3,
    SysOnBlock = 4,
    StockOnBlock = 5,
    SysBellBlock = 6,
    StockBellBlock = 8,
    ConditionOnBlock = 10,
    ConditionBellBlock = 11,
    CustomOnBlock = 15,
    CustomClassBlock = 16,
    MarketBlock = 18,
    StockAlarmsBlock = 20,
    ConditionAlarmsBlock = 21,
    ShowListBlock = 30,
    ShowBarBlock = 31,
    ShowPromptBlock = 32,
    PromptBlock = 34,
    HistoryKeepingBlock = 101,
    HongKongBlocks = 200,
};
/// The alarm bars' ids in the frame, and their height: two rows.
constexpr int kFirstAlarmBarId = 300, kAlarmBarHeight = 2 * CVQAlarmInRebar::kRowHeight + 4;
/// The view's blocks: the trading dates and the watermarks of the system, stock and condition alarms, and the kept
/// alarms.
enum ViewBlock {
    TradingDatesBlock = 2,
    FirstWatermarkBlock = 3,
    HistoryBlock = 11,
};
constexpr std::size_t kMostAlarms = 1024, kMostKept = 102'400;
/// A formula's name in a stock alarm's texts, as the settings have room for it.
constexpr std::size_t kMostFormulaNameBytes = 127;
/// How long after the user's last move in the alarm list new alarms leave the cursor where the user put it.
constexpr std::int64_t kReadingMs = 10'000;

constexpr COLORREF kAlarmRowBack = 0xFFFFFF, kAddRowBack = 0xFFEFEF;
/// The lines under the list, in reds that read on the view's dark ground.
constexpr COLORREF kDebugColor = 0x6060FF, kRiskPromptColor = 0x4040FF;

/// Gives a row of the user's alarm its menu and keys: change, add, delete.
PropertyCell WithRowActions(PropertyCell cell, const AlarmPageActions& actions, bool stock, std::size_t index)
{
    const auto change = stock ? actions.changeStock : actions.changeCondition;
    const auto remove = stock ? actions.deleteStock : actions.deleteCondition;
    const auto add = stock ? actions.addStock : actions.addCondition;
    if (!change)
        return cell;
    return std::move(cell)
        .OnMenu([=](CPoint point) {
            CWnd* grid = GetPropertyWindowGrid();
            if (!grid)
                return;
            CMenu menu;
            menu.Add(stock ? "修改报警条件" : "修改条件报警", [=] { change(index); });
            menu.AddSeparator();
            menu.Add(stock ? "增加报警品种" : "增加条件报警", add);
            menu.Add(stock ? "删除报警品种(&D)" : "删除条件报警(&D)", [=] { remove(index); }).Image(StockIcon::Delete);
            menu.TrackPopupMenu(point, *grid);
        })
        .OnKey([=](UINT key) {
            if (key == VK_DELETE)
                remove(index);
            else if (key == VK_INSERT)
                add();
        });
}

/// The two rows after the alarms of a page, the second with "增加......".
void AddRows(PropertyGroup& group, const std::function<void()>& add, int emptyCells)
{
    for (const bool second : {false, true}) {
        std::vector<PropertyCell> cells{prop::Text("")};
        PropertyCell command = second && add ? prop::Button("增加......", add) : prop::Text("");
        cells.push_back(std::move(command).Back(second ? kAddRowBack : kAlarmRowBack));
        for (int n = 0; n < emptyCells; ++n)
            cells.push_back(prop::Text(""));
        group.Row(std::move(cells), kAlarmRowBack);
    }
}

/// Commands of the list's menu.
enum ListCommand : UINT {
    CopyAlarms = 32695,
    DeleteSelected = 32667,
    DeleteAll = 32664,
    Settings = 32665,
    OpenMenu = 32591,
    HideAlarms = 32212,
    ShowAlarmChart = 32180,
    BuyAlarmed = 32701,     ///< the security at the cursor
    BuyAllAlarmed = 32702,  ///< those of the chosen alarms, each once
    BuyInAccounts = 32703,  ///< the security at the cursor, in several accounts
};
/// The buy entries of the menu are offered where this user setting is on.
constexpr std::string_view kBuySetting = "Enable_VipMaeBS";
/// The trading module's order records carry the start of the alarm's text as the security's name.
constexpr std::size_t kOrderTextBytes = 20;

/// Whether the security is known and of a type that trades.
bool IsTradeable(const VQAlarmData& alarm)
{
    constexpr std::uint32_t kFirstTradeableType = 16;
    const auto quote = GetQuoteByCode(alarm.code.view(), alarm.market.view());
    return quote && TypeOf(quote->type) >= kFirstTradeableType;
}

/// The list's keys: its menu, hiding the view, and the chart of the alarm at the cursor.
constexpr KeyRow kAlarmListKeys[] = {
    {.key = VK_DIVIDE, .command = OpenMenu, .text = "环境菜单"},
    {.key = '/', .command = OpenMenu, .text = "环境菜单", .character = true},
    {.key = VK_SPACE, .command = OpenMenu, .text = "环境菜单"},
    {.key = VK_ESCAPE, .command = HideAlarms, .text = "隐藏报警窗口"},
    {.key = VK_RETURN, .command = ShowAlarmChart, .text = "显示报警品种走势"},
};

void DescribeStockAlarm(SaveItems& items, StockAlarmRecord& alarm)
{
    items.Item(0, alarm.settings);
    items.Item(1, alarm.formula);
    items.Item(3, alarm.blocks, 64);
    items.Item(4, alarm.control);
    items.Item(8, alarm.id);
    if (items.IsReading())
        alarm.settings.raised = 0;
}

void DescribeConditionAlarm(SaveItems& items, AlarmConditionRecord& alarm)
{
    std::array<std::uint8_t, 3> switches{alarm.enabled, alarm.bell, alarm.popup};
    items.Item(0, switches);
    items.Item(1, alarm.marketTexts);
    items.Item(2, alarm.name);
    items.Item(4, alarm.conditions, 64);
    items.Item(5, alarm.rangeActive, 256);
    items.Item(6, alarm.ranges, 256);
    items.Item(7, alarm.control);
    items.Item(8, alarm.id);
    if (items.IsReading()) {
        std::tie(alarm.enabled, alarm.bell, alarm.popup) = std::tuple(switches[0], switches[1], switches[2]);
        alarm.rangeActive.resize(alarm.ranges.size());
    }
}

std::string PriceText(std::int32_t price, int scale)
{
    switch (scale) {
    case 0: return Format("%d", price / 10000);
    case 3: return Format("%d.%03d", price / 10000, price / 10 % 1000);
    case 4: return Format("%d.%04d", price / 10000, price % 10000);
    default: return Format("%d.%02d", price / 10000, price / 100 % 100);
    }
}

enum ColumnId {
    kTime = 'h',
    kCount = 'l',
    kIcon = 'i',
    kCode = 'c',
    kName = 'n',
    kPrice = 'p',
    kText = 'a',
    kChange = 'f',
    kNow = 'y'
};

const std::vector<ListColumn<VQAlarmData>>& AlarmColumns()
{
    using Alarm = VQAlarmData;
    static const std::vector<ListColumn<Alarm>> columns{
        {"时间", 76, &Alarm::stamp, {.id = kTime, .align = ListAlign::Left}},
        {"次数", 24, &Alarm::count, {.id = kCount, .hidden = true}},
        {"i", 18, [](const Alarm&) { return std::string(); }, {.id = kIcon}},
        {"代码", 48, [](const Alarm& alarm) { return alarm.code.str(); }, {.id = kCode}},
        {"名称", 64, [](const Alarm& alarm) { return alarm.name.str(); }, {.id = kName}},
        {"价格", 54, &Alarm::price, {.id = kPrice, .align = ListAlign::Right}},
        {"报警内容", 110, [](const Alarm&) { return std::string(); }, {.id = kText}},
        {"涨幅", 48, &Alarm::changePct, {.id = kChange}},
        {"现价/盈亏", 96, [](const Alarm&) { return std::string(); }, {.id = kNow, .align = ListAlign::Right}},
    };
    return columns;
}

/// The list's own blocks, kept with the view's.
enum ListBlock {
    PriceColorsBlock = 7,
    ListFontsBlock = 8,
    ListColorsBlock = 9,
    ListSetBlock = 10,
};

/// How each row of the system alarm conditions looks: the kind of alarm that it raises, whose picture it shows, and
/// its colours, the volumes', the fast moves', the limits' and the records' each their own.
struct ConditionLook {
    std::int32_t raisedKind;
    COLORREF rowBack;
    std::optional<COLORREF> iconBack;
};
constexpr COLORREF kVolumeBack = 0xC8FFFF, kMoveBack = 0xDCDCFF, kLimitBack = 0xFEFEFE, kRecordBack = 0xFFDCDC;
const ConditionLook kConditionLooks[] = {
    {AlarmKind::BigVolume, kVolumeBack, {}},      {AlarmKind::BigAmount, kVolumeBack, {}},
    {AlarmKind::FastRise, kMoveBack, {}},         {AlarmKind::FastFall, kMoveBack, {}},
    {AlarmKind::SealedUp, kLimitBack, kMoveBack}, {AlarmKind::UpperOpened, kLimitBack, {}},
    {AlarmKind::SealedDown, kLimitBack, {}},      {AlarmKind::LowerOpened, kLimitBack, {}},
    {AlarmKind::NewHigh, kRecordBack, {}},        {AlarmKind::NewLow, kRecordBack, {}},
    {AlarmKind::RecordVolume, kRecordBack, {}},   {AlarmKind::Turnover, kRecordBack, {}},
};
static_assert(std::size(kConditionLooks) == kSysAlarmKindCount + 1);

/// The check boxes of the system alarms' ranges, row by row, with the range byte of each.
using RangeRow = std::array<std::pair<const char*, int>, 5>;
constexpr RangeRow kMainlandRanges[] = {
    {{{"Ａ股", 0}, {"基金", 2}, {"企债", 6}, {"国债", 4}, {"中小板", 8}}},
    {{{"Ｂ股", 1}, {"开放基金", 3}, {"可转债", 7}, {"国债回购", 5}, {"其他", 9}}},
    {{{"认购权证", 10}, {"认沽权证", 11}}},
};
constexpr RangeRow kHongKongRanges[] = {
    {{{"主板", 0}, {"基金", 2}, {"其他", 9}}},
    {{{"创业版", 8}, {"债券", 4}}},
    {{{"认购权证", 10}, {"认沽权证", 11}}},
};

/// Whether the market has Level-2 data.
bool HasLevel2(MarketText market)
{
    return GetDataLevel(market) > 0;
}

}  // namespace

AlarmContent DefaultAlarmContent()
{
    AlarmContent content;
    for (SysAlarmGroup& group : content.settings.groups) {
        SysAlarmConditions& conditions = group.conditions;
        for (int kind = 0; kind < kSysAlarmKindCount; ++kind)
            conditions[kind].enabled = 1;
        conditions[0].value2 = conditions[1].value2 = 500;
        for (const int kind : {2, 3}) {
            conditions[kind].value1 = 5;
            conditions[kind].SetPercent(3.5f);
        }
        conditions[11].SetPercent(1.0f);
    }
    return content;
}

void PurgeRemovedAlarms(std::vector<VQAlarmData>& raised, const AlarmContent& content)
{
    // The system's own kinds stay whatever changed: only an alarm that was removed takes its records with it.
    std::erase_if(raised, [&](const VQAlarmData& alarm) {
        if (AlarmKind::IsStockAlarmId(alarm.kind))
            return std::ranges::none_of(content.stockAlarms, [&](const auto& own) { return own.id == alarm.kind; });
        if (AlarmKind::IsConditionAlarmId(alarm.kind))
            return std::ranges::none_of(content.conditionAlarms, [&](const auto& own) { return own.id == alarm.kind; });
        return false;
    });
}

void BuildAlarmPages(PropertyPages& pages, AlarmContent& content, const AlarmPageActions& actions)
{
    AlarmSettings& settings = content.settings;
    pages.title = std::string(kAlarmDocuments);
    pages.languageGroup = TextGroup::Alarms;
    constexpr VQPROPERTY_FORMAT kFrequency{600, 9999}, kLength{10, 500}, kDays{0, 99}, kLots{50, 99999999},
        kPercent{0.1, 9999, 2};

    const auto head = [&](PropertyGroup& group, std::string on, auto& enabled, Bell& bell, HistoryKeeping& history) {
        group.Row({prop::Check(std::move(on), &enabled)});
        group.Row({prop::Number("报警铃声频率:", &bell.frequency, kFrequency),
                   prop::Number("报警铃声长度:", &bell.length, kLength)});
        group.Row({prop::Check("保存历史报警  ", &history.keep), prop::Number("保存天数:", &history.days, kDays)});
    };

    PropertyPage& system = pages.AddPage("系统报警", "系统报警设置");
    head(system.AddGroup(), "启动系统报警", settings.sysAlarmOn, settings.sysBell, content.history[0]);
    const bool hongKong = settings.Watched() == AlarmSettings::HongKong;
    SysAlarmGroup& group = settings.System();
    PropertyGroup& markets = system.AddGroup("系统报警市场:");
    // Only markets whose Level-2 records the engine holds can be chosen; choosing one shows its group.
    const auto rebuild = [rebuild = actions.rebuild] {
        if (rebuild)
            rebuild();
    };
    if (HasLevel2("SZ") || HasLevel2("SH"))
        markets.Row(
            {prop::Option("深沪证券", &settings.sysAlarmMarket, AlarmSettings::kMainlandMarkets).OnChange(rebuild)});
    if (HasLevel2("HK"))
        markets.Row(
            {prop::Option("港股", &settings.sysAlarmMarket, AlarmSettings::kHongKongMarkets).OnChange(rebuild)});
    PropertyGroup& ranges = system.AddGroup("系统报警范围:");
    for (const auto& row : hongKong ? kHongKongRanges : kMainlandRanges) {
        std::vector<PropertyCell> cells;
        for (const auto& [label, flag] : row) {
            if (label)
                cells.push_back(prop::Check(label, &group.ranges[flag]));
        }
        ranges.Row(std::move(cells));
    }
    const std::string ownRange = ClassName(group.customRange);
    ranges.Row({prop::Check("自设范围:", &group.customRangeOn),
                prop::Button(ownRange.empty() ? "未设置" : ownRange, actions.chooseOwnRange)});
    PropertyGroup& kinds = system.AddGroup("系统报警条件:");
    std::vector<std::string> windows;
    for (const int minutes : kAlarmWindows)
        windows.push_back(Format("%d", minutes));
    constexpr const char* kPlainKinds[] = {"涨停板",      "打开涨停板(*须打开涨停板报警)",
                                           "跌停板",      "打开跌停板(*须打开跌停板报警)",
                                           "创历史新高",  "创历史新低",
                                           "创历史最高量"};
    // The thresholds' labels and the long kinds take the room that the check boxes do not need; "铃" and "弹出" stay
    // in one column down the page.
    const std::vector<double> kCondition{0.14, 0.05, 0.55, 0.1, 0.16},
        kConditionWithWindow{0.14, 0.05, 0.12, 0.43, 0.1, 0.16};
    for (int kind = 0; kind < kSysAlarmKindCount + 1; ++kind) {
        SysAlarmConditionSetting& condition = group.conditions[kind];
        const ConditionLook& look = kConditionLooks[kind];
        std::vector<PropertyCell> cells{
            prop::Check(Format("条件(%d)", kind + 1), &condition.enabled),
            prop::Icon(AlarmKindIcon(look.raisedKind)).Back(look.iconBack.value_or(look.rowBack))};
        if (kind <= 1)
            cells.push_back(prop::Number(kind == 1  ? "单笔成交额大于(万元):"
                                         : hongKong ? "单笔成交量大于(股):"
                                                    : "单笔成交量大于(百股):",
                                         &condition.value2, kLots));
        else if (kind <= 3) {
            cells.push_back(prop::Choice(windows, &condition.value1));
            cells.push_back(
                prop::Number(kind == 2 ? "分钟涨幅％上破:" : "分钟跌幅％下破:", &condition.percent, kPercent));
        } else if (kind < kSysAlarmKindCount)
            cells.push_back(prop::Text(kPlainKinds[kind - 4]));
        else
            cells.push_back(prop::Number("股票单笔换手大于(‰):", &condition.percent, {0.05, 10, 2}));
        cells.push_back(prop::Check("铃", &condition.bell));
        cells.push_back(prop::Check("弹出", &condition.popup));
        kinds.Split(cells.size() == kConditionWithWindow.size() ? kConditionWithWindow : kCondition);
        kinds.Row(std::move(cells), look.rowBack);
    }

    PropertyPage& stock = pages.AddPage("个股报警", "个股报警设置");
    head(stock.AddGroup(), "启动个股报警", settings.stockAlarmOn, settings.stockBell, content.history[1]);
    PropertyGroup& stocks = stock.AddGroup("报警品种:");
    stocks.Split({0.08, 0.28, 0.08, 0.08, 0.48});
    stocks.Heading({"报警", "品种名称", "铃声", "弹出", "报警条件"});
    for (std::size_t index = 0; index < content.stockAlarms.size(); ++index) {
        StockAlarmRecord& alarm = content.stockAlarms[index];
        const auto found = SearchHistoryCode(alarm.settings.code.view(), alarm.settings.market.view());
        // A copy: the actions that the pages are built with are gone by the time the user clicks.
        const auto change = [changeStock = actions.changeStock, index] {
            if (changeStock)
                changeStock(index);
        };
        const auto row = [&](PropertyCell cell) { return WithRowActions(std::move(cell), actions, true, index); };
        stocks.Row({row(prop::Bit("警", &alarm.settings.families, StockAlarmSettings::SwitchedOn)),
                    row(prop::Button(alarm.settings.code.str() + (found ? found->name.str() : std::string()), change)),
                    row(prop::Check("铃", &alarm.settings.bell)), row(prop::Check("弹", &alarm.settings.popup)),
                    row(prop::Button(FormatStockAlarmConditions(alarm), change))},
                   kAlarmRowBack);
    }
    AddRows(stocks, actions.addStock, 3);

    PropertyPage& condition = pages.AddPage("条件报警", "可以自由定义的报警设置");
    head(condition.AddGroup(), "启动条件报警", settings.conditionAlarmOn, settings.conditionBell, content.history[2]);
    PropertyGroup& conditions = condition.AddGroup("条件报警:");
    conditions.Split({0.1, 0.6, 0.15, 0.15});
    conditions.Heading({"报警", "报警条件", "铃声", "弹出"});
    for (std::size_t index = 0; index < content.conditionAlarms.size(); ++index) {
        AlarmConditionRecord& alarm = content.conditionAlarms[index];
        const auto change = [changeCondition = actions.changeCondition, index] {
            if (changeCondition)
                changeCondition(index);
        };
        const auto row = [&](PropertyCell cell) { return WithRowActions(std::move(cell), actions, false, index); };
        conditions.Row({row(prop::Check("警", &alarm.enabled)), row(prop::Button(alarm.name, change)),
                        row(prop::Check("铃", &alarm.bell)), row(prop::Check("弹", &alarm.popup))},
                       kAlarmRowBack);
    }
    AddRows(conditions, actions.addCondition, 2);

    PropertyPage& barPage = pages.AddPage("报警监视栏", "报警监视栏的显示属性");
    PropertyGroup& bar = barPage.AddGroup("动态行情报警监视栏颜色");
    bar.Row({prop::Check("显示报警状态栏", &content.showStatusBar)});
    bar.Row({prop::Check("显示边框", &content.bar.showBorder)});
    bar.Row({prop::Check("显示图标", &content.bar.showIcon)});
    PropertyGroup& barColors = bar.SubList({prop::Text("动态行情报警颜色").Back(0xDCDCDC)});
    barColors.Split({0.3, 0.2, 0.3, 0.2});
    const std::pair<const char*, COLORREF*> kBarColors[] = {
        {"价格上涨颜色", &content.bar.upColor},       {"证券名称颜色", &content.bar.nameColor},
        {"价格下跌颜色", &content.bar.downColor},     {"背景颜色", &content.bar.backColor},
        {"价格持平颜色", &content.bar.flatColor},     {"分割线颜色", &content.bar.dividerColor},
        {"报警名称颜色", &content.bar.alarmNameColor}};
    for (std::size_t n = 0; n < std::size(kBarColors); n += 2) {
        std::vector<PropertyCell> cells{prop::Text(kBarColors[n].first), prop::Color("", kBarColors[n].second)};
        if (n + 1 < std::size(kBarColors)) {
            cells.push_back(prop::Text(kBarColors[n + 1].first));
            cells.push_back(prop::Color("", kBarColors[n + 1].second));
        } else {
            cells.push_back(prop::Text("").Back(0xFEFEFE));
        }
        barColors.Row(std::move(cells), 0xECECEC);
    }

    PropertyPage& list = pages.AddPage("报警列表", "报警列表的显示属性");
    PropertyGroup& shown = list.AddGroup("动态行情报警列表颜色");
    shown.Row({prop::Check("显示报警列表", &content.showAlarmList)});
    shown.Row({prop::Check("显示风险提示:", &content.showRiskPrompt), prop::Edit("", &content.riskPrompt)});
    PriceColors& prices = content.listLook.prices;
    shown.Row({prop::Text("价格颜色:"), prop::Color("涨", &prices.up), prop::Color("跌", &prices.down),
               prop::Color("平", &prices.flat)});
    AlarmListLook& look = content.listLook;
    list.AddGroup("列表").ListRows(&look.fonts, &look.colors, &look.set);
}

void CZelPLXAlarm::OnRegistFileType()
{
    RegistFileType({.documentClass = RuntimeClassOf<CPimPLXAlarm>(),
                    .extension = ".als",
                    .name = std::string(kAlarmDocuments),
                    .description = std::string(kAlarmDocuments),
                    .viewClass = RuntimeClassOf<CVQViewSysAlarm>(),
                    .firstDocumentId = kFirstAlarmDocumentId});
}

void CPimPLXAlarm::OnInitVQDocument()
{
    AlarmSettings& settings = m_content.settings;
    RegisterSaveData(ClassBlock, m_alarmClass);
    for (const AlarmSettings::Group group : {AlarmSettings::Mainland, AlarmSettings::HongKong}) {
        // The Hong Kong group's blocks are those of the mainland's, 200 higher.
        const int offset = group == AlarmSettings::HongKong ? HongKongBlocks : 0;
        SysAlarmGroup& system = settings.groups[group];
        RegisterSaveData(RangesBlock + offset, system.ranges);
        RegisterSaveData(ConditionsBlock + offset, system.conditions);
        RegisterSaveData(CustomOnBlock + offset, system.customRangeOn);
        RegisterSaveData(CustomClassBlock + offset, system.customRange);
    }
    RegisterSaveData(SysOnBlock, settings.sysAlarmOn);
    RegisterSaveData(StockOnBlock, settings.stockAlarmOn);
    RegisterSaveData(ConditionOnBlock, settings.conditionAlarmOn);
    RegisterSaveData(SysBellBlock, settings.sysBell);
    RegisterSaveData(StockBellBlock, settings.stockBell);
    RegisterSaveData(ConditionBellBlock, settings.conditionBell);
    RegisterSaveData(HistoryKeepingBlock, m_content.history);
    RegisterSaveData(MarketBlock, settings.sysAlarmMarket);
    RegisterSaveDataStruct(StockAlarmsBlock, m_content.stockAlarms, kMostAlarms, DescribeStockAlarm);
    RegisterSaveDataStruct(ConditionAlarmsBlock, m_content.conditionAlarms, kMostAlarms, DescribeConditionAlarm);
    RegisterSaveData(ShowListBlock, m_content.showAlarmList);
    RegisterSaveData(ShowBarBlock, m_content.showStatusBar);
    RegisterSaveData(BarBlock, m_content.bar);
    RegisterSaveData(ShowPromptBlock, m_content.showRiskPrompt);
    RegisterSaveData(PromptBlock, m_content.riskPrompt);
}

bool CPimPLXAlarm::OnNewVQDocument(CWnd* parent)
{
    // The user confirms the defaults, or changes them, before the document exists; cancelling makes none.
    m_editing = m_content;
    PropertyGrid grid;
    m_creationGrid = &grid;
    CVQPropertySheet sheet("创建动态报警 - " + GetFileName(), CVQPropertySheet::Mode::Tabs, {760, 480});
    sheet.AddPage(grid, std::string(kAlarmDocuments));
    sheet.onPagesCreated = [&] { grid.SetSource(EditingSource()); };
    sheet.onApply = [this] { SetContent(m_editing); };
    const bool confirmed = sheet.DoModal(parent) == IDOK;
    grid.SetSource({});
    m_creationGrid = nullptr;
    if (!confirmed)
        return false;
    AddAlarmClass(m_alarmClass, GetFileName());
    return true;
}

void CompleteStoredAlarms(AlarmContent& content)
{
    for (StockAlarmRecord& alarm : content.stockAlarms) {
        // The name shows in the alarm's row and in the text of its alarms: the formula store knows it by its key.
        if (alarm.HasFormula()) {
            if (const auto condition = formula::store::GetCondition(alarm.formula))
                alarm.conditionText = CutText(condition->name, kMostFormulaNameBytes);
        }
        if (!AlarmKind::IsStockAlarmId(alarm.id))
            alarm.id = NextAlarmId(content.stockAlarms, AlarmKind::FirstStockAlarmId);
    }
    // Raised alarms name the alarm by its id, also once the settings change: the engine's copy and the document's
    // must give the same.
    for (AlarmConditionRecord& alarm : content.conditionAlarms) {
        if (!AlarmKind::IsConditionAlarmId(alarm.id))
            alarm.id = NextAlarmId(content.conditionAlarms, AlarmKind::FirstConditionAlarmId);
    }
}

bool CPimPLXAlarm::OnOpenVQDocument()
{
    if (!ReadRegistSaveData())
        return false;
    CompleteStoredAlarms(m_content);
    AddAlarmClass(m_alarmClass, GetFileName());
    return true;
}

void CPimPLXAlarm::OnCloseVQDocument()
{
    DropPropertyWindow(this);
    DeleteAlarmClass(m_alarmClass);
}

CVQViewSysAlarm* CPimPLXAlarm::AlarmView() const
{
    return dynamic_cast<CVQViewSysAlarm*>(GetView());
}

void CPimPLXAlarm::SetContent(AlarmContent content)
{
    // Only a change of "显示报警列表" shows or hides the view: the user may have closed it since.
    const bool listShownChanged = content.showAlarmList != m_content.showAlarmList;
    m_content = std::move(content);
    if (CVQViewSysAlarm* view = AlarmView()) {
        view->TakeContent(m_content);
        if (listShownChanged)
            ShowVQView(*view, m_content.showAlarmList != 0);
    }
    SetModifiedFlag();
}

void CPimPLXAlarm::KeepShown(std::uint8_t AlarmContent::*shown, bool show)
{
    // Only kept: the alarms' tests go on as they were, with their latches.
    if (std::exchange(m_content.*shown, show) != show)
        SetModifiedFlag();
}

void CPimPLXAlarm::TakeEdits()
{
    SetContent(m_editing);
    if (m_creationGrid)
        m_creationGrid->Rebuild();
    else
        UpdatePropertyWindow(this);
}

AlarmPageActions CPimPLXAlarm::EditingActions()
{
    AlarmPageActions actions;
    CWnd* owner = m_creationGrid ? m_creationGrid : GetPropertyWindowGrid();
    actions.addStock = [this, owner] {
        CDialog_SetSpeAlarm dialog;
        if (dialog.DoModal(owner) != IDOK)
            return;
        StockAlarmRecord alarm = dialog.Record();
        alarm.id = NextAlarmId(m_editing.stockAlarms, AlarmKind::FirstStockAlarmId);
        m_editing.stockAlarms.push_back(std::move(alarm));
        TakeEdits();
    };
    actions.changeStock = [this, owner](std::size_t index) {
        if (index >= m_editing.stockAlarms.size())
            return;
        CDialog_SetSpeAlarm dialog;
        dialog.SetRecord(m_editing.stockAlarms[index]);
        if (dialog.DoModal(owner) != IDOK || index >= m_editing.stockAlarms.size())
            return;
        m_editing.stockAlarms[index] = dialog.Record();
        TakeEdits();
    };
    actions.deleteStock = [this, owner](std::size_t index) {
        if (index >= m_editing.stockAlarms.size())
            return;
        const StockAlarmSettings& set = m_editing.stockAlarms[index].settings;
        const auto found = SearchCode(set.code.view(), set.market.view());
        const std::string question =
            Format("确信删除个股报警“%s %s”吗？", set.code.str(), found ? found->name.str() : std::string());
        if (VQMessageBox(owner, question, "删除", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        m_editing.stockAlarms.erase(m_editing.stockAlarms.begin() + static_cast<std::ptrdiff_t>(index));
        TakeEdits();
    };
    actions.rebuild = [this] { TakeEdits(); };
    actions.chooseOwnRange = [this] {
        SysAlarmGroup& group = m_editing.settings.System();
        if (const auto chosen = SelectClassTypeDialog(&group.customRange, "选择报警范围", 0)) {
            group.customRange = *chosen;
            group.customRangeOn = true;
            TakeEdits();
        }
    };
    actions.addCondition = [this, owner] {
        CDialog_SetProgramAlarm dialog;
        if (dialog.DoModal(owner) != IDOK)
            return;
        AlarmConditionRecord alarm = dialog.Record();
        alarm.id = NextAlarmId(m_editing.conditionAlarms, AlarmKind::FirstConditionAlarmId);
        alarm.enabled = 1;
        m_editing.conditionAlarms.push_back(std::move(alarm));
        TakeEdits();
    };
    actions.changeCondition = [this, owner](std::size_t index) {
        if (index >= m_editing.conditionAlarms.size())
            return;
        CDialog_SetProgramAlarm dialog;
        dialog.SetRecord(m_editing.conditionAlarms[index]);
        if (dialog.DoModal(owner) != IDOK || index >= m_editing.conditionAlarms.size())
            return;
        m_editing.conditionAlarms[index] = dialog.Record();
        TakeEdits();
    };
    actions.deleteCondition = [this, owner](std::size_t index) {
        if (index >= m_editing.conditionAlarms.size())
            return;
        const std::string question = Format("确信删除条件报警“%s”吗？", m_editing.conditionAlarms[index].name);
        if (VQMessageBox(owner, question, "删除", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        m_editing.conditionAlarms.erase(m_editing.conditionAlarms.begin() + static_cast<std::ptrdiff_t>(index));
        TakeEdits();
    };
    return actions;
}

CommandValue CPimPLXAlarm::GetVQDocumentData(int kind, CommandValue type, CommandValue)
{
    if (kind != kGetDocumentClass || !type)
        return false;
    *type.As<VQTradeData_StockClassType*>() = m_alarmClass;
    return true;
}

bool CPimPLXAlarm::OnProperty()
{
    m_editing = m_content;
    return ShowPropertyWindow(EditingSource());
}

PropertySource CPimPLXAlarm::EditingSource()
{
    return {.key = this,
            .build =
                [this](PropertyPages& pages) {
                    BuildAlarmPages(pages, m_editing, EditingActions());
                    return true;
                },
            .changed = [this](const PropertyChange&) { SetContent(m_editing); }};
}

int CVQWndAlarmList::OnCreate()
{
    RegisterKeyTable(*this, kAlarmListKeys);
    RegisterSaveData(PriceColorsBlock, m_prices, SaveClass::Color);
    RegisterSaveData(ListFontsBlock, m_listFont, SaveClass::Font);
    RegisterSaveData(ListColorsBlock, m_listColor, SaveClass::Color);
    RegisterSaveData(ListSetBlock, m_listSet, SaveClass::Setting);
    ReadRegistSaveData();
    SetHeadDef(AlarmColumns());
    // Several alarms can be chosen at once: to delete them, add their securities to a list, or buy them.
    EnableMultiSelect(true);
    SetListStyle(1);
    InitResoruce();
    return 0;
}

AlarmListLook CVQWndAlarmList::Look() const
{
    return {.fonts = m_listFont, .colors = m_listColor, .set = m_listSet, .prices = m_prices};
}

void CVQWndAlarmList::SetLook(const AlarmListLook& look)
{
    m_prices = look.prices;
    m_showing = true;
    SetListSet(look.fonts, look.colors, look.set);
    m_showing = false;
    Invalidate();
}

bool CVQWndAlarmList::IsBeingRead() const
{
    return m_touched >= 0 && Clock::Ticks() - m_touched < kReadingMs && GetCursorLine() >= 0 &&
           GetCursorLine() < GetLineCount() - 1;
}

void CVQWndAlarmList::ShowRecords(const std::vector<VQAlarmData>& records)
{
    const bool reading = IsBeingRead();
    m_showing = true;
    SetListDataPointer(records);
    if (!reading && !records.empty())
        SetCursorLine(static_cast<int>(records.size()) - 1, false);
    m_showing = false;
}

void CVQWndAlarmList::OnKeyDown(UINT key)
{
    m_touched = Clock::Ticks();
    CVQSelectList::OnKeyDown(key);
}

void CVQWndAlarmList::OnLButtonDown(UINT flags, CPoint point)
{
    m_touched = Clock::Ticks();
    CVQSelectList::OnLButtonDown(flags, point);
}

void CVQWndAlarmList::OnScrolled(int lines)
{
    if (!m_showing)
        m_touched = Clock::Ticks();
    CVQSelectList::OnScrolled(lines);
}

void CVQWndAlarmList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    VQAlarmData* alarm = const_cast<VQAlarmData*>(GetRecordData<VQAlarmData>(record));
    if (!alarm)
        return;
    switch (head.id) {
    case kTime:
        cell.text = Format("%d/%02d %2d:%02d", alarm->Month(), alarm->Day(), alarm->Hour(), alarm->Minute());
        break;
    case kIcon: cell.icon = &AlarmKindIcon(alarm->kind); break;
    case kName:
        // Alarms of the history come without names.
        if (alarm->name.empty()) {
            if (const auto found = SearchCode(alarm->code.view(), alarm->market.view()))
                alarm->name = found->name.view().substr(0, 16);
        }
        cell.text = alarm->name.str();
        break;
    case kPrice:
        cell.text = PriceText(alarm->price, alarm->priceScale);
        cell.textColor = m_prices.BySign(alarm->changePct);
        break;
    case kText: cell.text = AlarmText(*alarm); break;
    case kChange:
        cell.text = alarm->changePct != 0 ? Format("%+4.2f", static_cast<double>(alarm->changePct)) : std::string();
        cell.textColor = m_prices.BySign(alarm->changePct);
        break;
    case kNow: {
        if (alarm->price == 0)
            break;
        const auto quote = GetQuoteByCode(alarm->code.view(), alarm->market.view());
        if (!quote)
            break;
        double now = (*quote)[Field::Last];
        if (now == 0)
            now = (*quote)[Field::PreviousClose];
        const double then = alarm->price / 10000.0;
        cell.text = Format("%4.2f/%+4.2f%%", now, (now - then) * 100 / then);
        cell.textColor = m_prices.BySign(now - then);
        break;
    }
    default: break;
    }
}

void CVQWndAlarmList::OnLButtonDblClkOnListRecord(int line)
{
    if (const VQAlarmData* alarm = GetItemData<VQAlarmData>(line))
        charts::ChangeChartTo(alarm->code.view(), alarm->market.view(), 0);
}

std::string CVQWndAlarmList::AlarmText(const VQAlarmData& alarm) const
{
    return AlarmKind::IsBuiltIn(alarm.kind) ? FormatAlarmText(alarm).text : m_view.GetAlarmName(alarm);
}

VQLPARAM_STOCKCODE CVQWndAlarmList::OrderOf(const VQAlarmData& alarm) const
{
    VQLPARAM_STOCKCODE order;
    order.market = alarm.market.view();
    order.code = alarm.code.view();
    order.name = CutText(AlarmText(alarm), kOrderTextBytes);
    return order;
}

void CVQWndAlarmList::BuyAlarmedSecurities(UINT command)
{
    const auto& records = m_view.Records();
    const auto recordAt = [&](int record) {
        return std::cmp_less(record, records.size()) && record >= 0 ? &records[static_cast<std::size_t>(record)]
                                                                    : nullptr;
    };
    std::vector<VQLPARAM_STOCKCODE> orders;
    if (command != BuyAllAlarmed) {
        const int cursor = m_menuCursor >= 0 ? m_menuCursor : GetDataBufferRecord(GetCursorLine());
        if (const VQAlarmData* alarm = recordAt(cursor))
            orders.push_back(OrderOf(*alarm));
        SendBuyOrder(command == BuyAlarmed ? BuyOne : BuyManyAccounts, orders);
        return;
    }
    // Each security once, however many of its alarms were chosen; one that does not trade is left out.
    for (const int record : m_menuRecords.empty() ? ChosenRecords() : m_menuRecords) {
        const VQAlarmData* alarm = recordAt(record);
        if (!alarm || !IsTradeable(*alarm))
            continue;
        const bool listed = std::ranges::any_of(orders, [&](const VQLPARAM_STOCKCODE& order) {
            return order.code == alarm->code.view() && order.market == alarm->market.view();
        });
        if (!listed)
            orders.push_back(OrderOf(*alarm));
    }
    SendBuyOrder(BuyCombination, orders);
}

std::vector<int> CVQWndAlarmList::ChosenRecords() const
{
    std::vector<int> records = GetSelectedRecords();
    if (const int cursor = GetDataBufferRecord(GetCursorLine()); records.empty() && cursor >= 0)
        records.push_back(cursor);
    return records;
}

void CVQWndAlarmList::OnContextMenu(CPoint screenPoint)
{
    // Taken now: alarms that come while the menu is open move the cursor, and the record named is the one deleted.
    m_touched = Clock::Ticks();
    m_menuRecords = ChosenRecords();
    m_menuCursor = GetDataBufferRecord(GetCursorLine());
    m_menuStocks.clear();
    for (const int record : m_menuRecords) {
        if (std::cmp_less(record, m_view.Records().size())) {
            const VQAlarmData& chosen = m_view.Records()[static_cast<std::size_t>(record)];
            m_menuStocks.push_back(StockOf(chosen.code.view(), chosen.market.view()));
        }
    }
    CMenu menu;
    menu.Add(CopyAlarms, "拷贝报警数据(&C)");
    menu.AddSeparator();
    const bool several = GetSelectedRecords().size() > 1;
    const VQAlarmData* alarm = GetItemData<VQAlarmData>(GetCursorLine());
    const bool onSecurity = alarm && !alarm->market.empty();
    if (onSecurity) {
        // The home page's links for the security, when it has any.
        CMenu links;
        const VQStockCode_Packet security{.code = alarm->code.view(), .market = alarm->market.view()};
        AppStudioProcessor(kStudioLinksMenu, &links, &security);
        if (!links.items.empty())
            menu.AddPopup("相关链接", std::move(links));
        BuildSelfMenu(
            menu.AddPopup(several ? std::string("加入自选(&A)") : Format("将《%s》加入自选(&A)", alarm->name.str())),
            SelfMenu::AddTo);
        menu.Add(DeleteSelected, several ? std::string("删除记录(&D)") : Format("删除《%s》(&D)", alarm->name.str()));
        menu.AddSeparator();
    }
    menu.Add(DeleteAll, "删除所有报警记录");
    menu.AddSeparator();
    if (onSecurity && GetPrivateProfileInt_UserDef(kBuySetting) && IsTradeable(*alarm)) {
        // Without the trading module only the orders over several accounts are offered.
        if (GetResourceClass(kTradingResource)) {
            menu.Add(BuyAlarmed, "个股买入");
            menu.Add(BuyAllAlarmed, "组合买入");
        }
        menu.Add(BuyInAccounts, "多账号买入");
        menu.AddSeparator();
    }
    menu.Add(HideAlarms, "报警列表").Check(true);
    menu.Add("报警栏", [this] { m_view.ShowAlarmBar(!m_view.IsAlarmBarShown()); }).Check(m_view.IsAlarmBarShown());
    menu.Add("关闭报警", [view = WndRef<CVQViewSysAlarm>(&m_view)] {
        if (view.get() && view->GetVQDocument())
            view->GetVQDocument()->CloseVQDocument();
    });
    menu.AddSeparator();
    menu.Add(Settings, "设置");
    // "关闭报警" closes the document and so this list before the menu returns.
    const WndRef<CVQWndAlarmList> self = this;
    menu.TrackPopupMenu(screenPoint, *this);
    if (self.get()) {
        m_menuRecords.clear();
        m_menuCursor = -1;
    }
}

bool CVQWndAlarmList::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    if (IsClassMenuCommand(command))
        return RunClassMenuCommand(command, m_menuStocks).handled;
    if (command >= kFirstStudioLink && command <= kLastStudioLink && GetAppStudioView())
        return GetAppStudioView()->OnVQProcessor(command, argument);
    switch (command) {
    case CopyAlarms: CopyDataToClipboard(); return true;
    case DeleteSelected: {
        const std::vector<int> records = m_menuRecords.empty() ? ChosenRecords() : m_menuRecords;
        for (const int record : records) {
            if (std::cmp_less(record, m_view.Records().size()))
                m_view.Records()[record].marked = 1;
        }
        m_view.DeleteMarkedRecords();
        return true;
    }
    case DeleteAll:
        if (VQMessageBox(this, "确信清除所有报警记录吗?", "信息", MB_YESNO | MB_ICONQUESTION) == IDYES)
            m_view.DeleteAllRecords();
        return true;
    case Settings:
        if (CVQDocument* document = m_view.GetVQDocument())
            document->OnProperty();
        return true;
    case OpenMenu:
        OnContextMenu(ClientToScreen({GetClientRect().Width() / 3, GetClientRect().Height() / 3}));
        return true;
    case HideAlarms: m_view.ShowList(false); return true;
    case ShowAlarmChart:
        if (GetCursorLine() >= 0)
            OnLButtonDblClkOnListRecord(GetCursorLine());
        return true;
    case BuyAlarmed:
    case BuyAllAlarmed:
    case BuyInAccounts: BuyAlarmedSecurities(command); return true;
    default: return CVQSelectList::OnVQProcessor(command, argument);
    }
}

CVQViewSysAlarm::CVQViewSysAlarm()
    : m_engine(
          [alive = std::weak_ptr<bool>(m_alive), this](const RaisedAlarm& raised) {
              // Raised on a worker; the records belong to the window thread.
              PostToUiThread([alive, this, raised] {
                  if (alive.lock())
                      RaiseAlarm(raised);
              });
          },
          [alive = std::weak_ptr<bool>(m_alive), this](const AlarmDebugInfo& info) {
              PostToUiThread([alive, this, info] {
                  if (alive.lock())
                      ShowDebugInfo(info);
              });
          })
{
}

CVQViewSysAlarm::~CVQViewSysAlarm()
{
    m_alive.reset();
    Alarms().Unregister(m_engine);
}

CPimPLXAlarm* CVQViewSysAlarm::Document()
{
    return dynamic_cast<CPimPLXAlarm*>(GetVQDocument());
}

int CVQViewSysAlarm::OnCreate()
{
    RegisterSaveData(TradingDatesBlock, m_watermarks.dates);
    for (std::size_t family = 0; family < m_watermarks.seconds.size(); ++family)
        RegisterSaveData(FirstWatermarkBlock + static_cast<int>(family), m_watermarks.seconds[family]);
    RegisterSaveDataAddress(HistoryBlock, m_history, kMostKept);
    ReadRegistSaveData();
    m_engine.SetWatermarks(m_watermarks);
    m_records = RestoredHistory(m_history);
    m_history.clear();
    m_list = MakeWnd<CVQWndAlarmList>(*this);
    m_list->Create(this, GetClientRect());
    if (CPimPLXAlarm* document = Document()) {
        document->MirrorListLook(m_list->Look());
        m_barId = CreateFrameToolBarID(kFirstAlarmBarId);
        m_bar = dynamic_cast<CVQAlarmInRebar*>(
            LoadToolReBarToFrame(m_barId, document->GetFileName(), RuntimeClassOf<CVQAlarmInRebar>(), kAlarmBarHeight));
        if (m_bar.get())
            m_bar->SetAlarmView(this, &m_barSettings, m_barId);
        TakeContent(document->Content());
        // Put away in the last run: the framework brings every document's view back with it.
        if (!document->Content().showAlarmList) {
            m_restoringPutAway = true;
            PostToUiThread([alive = std::weak_ptr<bool>(m_alive), this] {
                if (!alive.lock())
                    return;
                HideVQView(*this);
                m_restoringPutAway = false;
            });
        }
    }
    RefreshList();
    Alarms().Register(m_engine);
    return 0;
}

CVQAlarmInRebar* CVQViewSysAlarm::AlarmBar() const
{
    return m_bar.get();
}

bool CVQViewSysAlarm::IsAlarmBarShown() const
{
    return m_barId && IsFrameBarShown(m_barId);
}

void CVQViewSysAlarm::ShowAlarmBar(bool show)
{
    if (!m_barId)
        return;
    ShowFrameBar(m_barId, show);
    if (CPimPLXAlarm* document = Document())
        document->KeepShown(&AlarmContent::showStatusBar, show);
}

void CVQViewSysAlarm::OnActivateVQView(bool active)
{
    // Brought forward by any way, from the window menu too, the list is shown again, and so after a restart.
    CPimPLXAlarm* document = Document();
    if (active && !m_restoringPutAway && document)
        document->KeepShown(&AlarmContent::showAlarmList, true);
}

void CVQViewSysAlarm::ShowList(bool show)
{
    // Put away, the document stays open and its alarms are still watched; the bar's menu and a pop-up alarm bring the
    // list back.
    if (show)
        ActiveVQView(*this);
    else
        HideVQView(*this);
    if (CPimPLXAlarm* document = Document())
        document->KeepShown(&AlarmContent::showAlarmList, show);
}

void CVQViewSysAlarm::OnDestroy()
{
    Alarms().Unregister(m_engine);
    CancelSubscriptions();
    if (m_barId)
        DestroyFrameBar(std::exchange(m_barId, 0));
    CVQView::OnDestroy();
}

void CVQViewSysAlarm::OnSize(CSize)
{
    Layout();
}

OwnedWnd<CStatic> CVQViewSysAlarm::MakeNote(COLORREF color)
{
    auto note = MakeWnd<CStatic>();
    note->Create(this);
    note->SetTextColor(color);
    note->ShowWindow(false);
    return note;
}

// Under the list, while they have a text: the document's risk prompt, and at the bottom the line of a failing formula.
void CVQViewSysAlarm::Layout()
{
    if (!m_list)
        return;
    const CRect client = GetClientRect();
    int bottom = client.Height();
    for (CStatic* note : {m_debugLine.get(), m_riskPrompt.get()}) {
        if (!note || note->GetWindowText().empty())
            continue;
        const int height = note->GetPreferredSize().cy + 2;
        bottom -= height;
        note->MoveWindow({2, bottom + 1, client.Width(), bottom + height});
    }
    m_list->MoveWindow({0, 0, client.Width(), std::max(0, bottom)});
}

void CVQViewSysAlarm::ShowNote(OwnedWnd<CStatic>& note, COLORREF color, const std::string& text)
{
    // Made with its first text: most views never show one.
    if (!note && (text.empty() || !m_list))
        return;
    if (!note)
        note = MakeNote(color);
    note->SetWindowText(text);
    note->SetTip(text);
    note->ShowWindow(!text.empty());
    Layout();
}

void CVQViewSysAlarm::ShowDebugInfo(const AlarmDebugInfo& info)
{
    m_debugText = alarms::DebugText(info);
    if (!m_debugText.empty())
        LogWarning("%s", m_debugText);
    ShowNote(m_debugLine, kDebugColor, m_debugText);
}

void CVQViewSysAlarm::TakeContent(const AlarmContent& content)
{
    {
        const auto lock = Alarms().Lock();
        m_engine.SetSettings(content.settings);
        m_engine.SetStockAlarms(content.stockAlarms);
        m_engine.SetConditionAlarms(content.conditionAlarms);
    }
    m_keeping = content.history;
    m_barSettings = content.bar;
    ShowNote(m_riskPrompt, kRiskPromptColor, content.showRiskPrompt ? content.riskPrompt : std::string());
    if (m_list)
        m_list->SetLook(content.listLook);
    if (m_barId) {
        ShowFrameBar(m_barId, content.showStatusBar != 0);
        if (CVQAlarmInRebar* bar = AlarmBar())
            bar->Invalidate();
    }
    PurgeRemovedAlarms(m_records, content);
    RefreshList();
    SubscribeAlarmData();
}

bool CVQViewSysAlarm::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    if (command != kSubscribeAgain)
        return CVQView::OnVQProcessor(command, argument);
    SubscribeAlarmData();
    return true;
}

// The servers are told what to watch for and which securities to push, so that every security that the alarms test
// stays current: the markets of the system alarms, the own range and the classes of the condition alarms.
void CVQViewSysAlarm::SubscribeAlarmData()
{
    // A relay is the server: it has nobody to ask.
    if (IsServerMode(DataService().Setup().mode))
        return;
    const AlarmSettings& settings = m_engine.Settings();
    const VQTradeData_StockClassType& subscriber = Document() ? Document()->AlarmClass() : VQTradeData_StockClassType{};
    std::vector<feed::SysAlarmParameter> conditions;
    if (settings.sysAlarmOn) {
        for (const SysAlarmConditionSetting& condition : settings.System().conditions)
            conditions.push_back(condition.Parameter());
    }
    const AlarmSubscription alarms{
        .document = subscriber.id,
        .conditions = conditions,
        .stockClass = settings.System().customRangeOn ? std::optional(settings.System().customRange) : std::nullopt,
        .securityTypes = SecurityTypeMask(settings.System().ranges)};
    const bool hongKong = settings.sysAlarmMarket == AlarmSettings::kHongKongMarkets;
    m_subscribedMarkets = (hongKong ? SubscribeHongKongAlarms : SubscribeAlarms)(alarms);

    std::vector<VQTradeData_StockClassType> ranges;
    if (settings.conditionAlarmOn) {
        for (const AlarmConditionRecord& alarm : m_engine.ConditionAlarms()) {
            for (std::size_t range = 0; alarm.enabled && range < alarm.ranges.size(); ++range) {
                if (range < alarm.rangeActive.size() && alarm.rangeActive[range])
                    ranges.push_back(alarm.ranges[range]);
            }
        }
    }
    if (!ranges.empty() || std::exchange(m_subscribedClasses, !ranges.empty()))
        SubscribeClasses(ranges, subscriber.id);
    if (settings.System().customRangeOn)
        SubscribeClass(settings.System().customRange, -1, nullptr);
}

void CVQViewSysAlarm::CancelSubscriptions()
{
    if (IsServerMode(DataService().Setup().mode) || !Document())
        return;
    const GUID& subscriber = Document()->AlarmClass().id;
    const bool hongKong = m_engine.Settings().sysAlarmMarket == AlarmSettings::kHongKongMarkets;
    (hongKong ? SubscribeHongKongAlarms : SubscribeAlarms)({.document = subscriber});
    if (std::exchange(m_subscribedClasses, false))
        SubscribeClasses({}, subscriber);
}

void CVQViewSysAlarm::RaiseAlarm(const RaisedAlarm& raised)
{
    VQAlarmData alarm = raised.alarm;
    alarm.reserved = 0;
    alarm.count = 0;
    m_records.push_back(alarm);
    if (CVQAlarmInRebar* bar = AlarmBar())
        bar->PushAlarm(alarm);
    if (const auto place = std::ranges::lower_bound(m_alarmed, raised.position);
        place == m_alarmed.end() || *place != raised.position) {
        m_alarmed.insert(place, raised.position);
        PublishMembers();
    }
    if (raised.addTo) {
        VQLPARAM_STOCKCODE code;
        code.market = alarm.market.view();
        code.code = alarm.code.view();
        AddToSelfSelSilent(std::span(&code, 1), *raised.addTo, true);
    }
    RefreshList();
    if (raised.bell)
        Beep(raised.bell->frequency, raised.bell->length);
    // Showing alone leaves a tab behind the one in front: the view is brought forward.
    if (raised.popup && !IsWindowVisible())
        ShowList(true);
    SetDocumentModify();
}

void CVQViewSysAlarm::PublishMembers()
{
    CPimPLXAlarm* document = Document();
    if (!document)
        return;
    std::vector<VQLPARAM_STOCKCODE> codes;
    for (const StockPosition position : m_alarmed) {
        VQLPARAM_STOCKCODE& code = codes.emplace_back();
        code.market = Engine().GetExchangeFileFlag(MarketOf(position));
        if (const auto table = Engine().GetDynStockCode(MarketOf(position));
            RowOf(position) >= 0 && std::cmp_less(RowOf(position), table.size()))
            code.code = table[RowOf(position)].code.view();
        code.position = position;
    }
    SetAlarmClassMembers(document->AlarmClass(), codes);
}

void CVQViewSysAlarm::RefreshList()
{
    if (m_list)
        m_list->ShowRecords(m_records);
}

// The bar keeps its own copies of the newest alarms: once records go, it would still show alarms that are gone.
void CVQViewSysAlarm::ShowLatestOnBar()
{
    if (CVQAlarmInRebar* bar = AlarmBar())
        bar->ShowLatest(m_records);
}

void CVQViewSysAlarm::DeleteMarkedRecords()
{
    std::erase_if(m_records, [](const VQAlarmData& alarm) { return alarm.marked == 1; });
    RefreshList();
    ShowLatestOnBar();
    SetDocumentModify();
}

void CVQViewSysAlarm::DeleteAllRecords()
{
    m_records.clear();
    m_alarmed.clear();
    PublishMembers();
    m_list->ClearListData();
    ShowLatestOnBar();
    SetDocumentModify();
}

std::string CVQViewSysAlarm::GetAlarmName(const VQAlarmData& alarm) const
{
    if (AlarmKind::IsConditionAlarmId(alarm.kind)) {
        for (const AlarmConditionRecord& own : m_engine.ConditionAlarms()) {
            if (own.id == alarm.kind)
                return own.name;
        }
    } else if (AlarmKind::IsStockAlarmId(alarm.kind)) {
        for (const StockAlarmRecord& own : m_engine.StockAlarms()) {
            if (own.id == alarm.kind)
                return own.conditionText;
        }
    }
    return {};
}

void CVQViewSysAlarm::OnBeforeSaveRegistSaveData()
{
    m_history = KeptHistory(m_records, m_keeping);
    m_watermarks = m_engine.Watermarks();
}

}  // namespace tt::quotes::alarms
