/*
 * Builds the five settings pages of the alarms from one AlarmContent. BuildAlarmPages calls a
 * helper for each page; the system, stock and condition pages share AddFamilyHead, and the latter
 * two also WithRowActions and AddRows. The cells are given the addresses of the content's own
 * fields, so the content must stay where it is while the pages are in use. What a cell cannot
 * change by itself, such as adding an alarm, goes through the callbacks of AlarmPageActions. The
 * system page shows one market group at a time, so choosing the other one asks for a rebuild.
 */
#include "quotes/hub/alarms/AlarmDocument.h"

#include "quotes/hub/alarms/AlarmDialogs.h"
#include "quotes/hub/alarms/AlarmIcons.h"

#include "base/Format.h"
#include "frameworkapi/controls/PropertyGrid.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes::alarms {
namespace {

constexpr COLORREF kAlarmRowBack = 0xFFFFFF, kAddRowBack = 0xFFEFEF;

/// Gives a row of the user's alarm its menu and keys: change, add, delete.
PropertyCell WithRowActions(PropertyCell cell, const AlarmPageActions& actions, bool stock, std::size_t index)
{
    // The handlers below keep these copies together with the row's index as it was at building. If
    // row 1 is deleted, the alarm of row 2 moves to index 1 while its handlers still say 2, so the
    // pages have to be built again after a deletion.
    const auto change = stock ? actions.changeStock : actions.changeCondition;
    const auto remove = stock ? actions.deleteStock : actions.deleteCondition;
    const auto add = stock ? actions.addStock : actions.addCondition;
    // A missing change callback leaves the row without menu and keys. Add and delete are not
    // tested one by one: whoever sets change must set these two as well.
    if (!change)
        return cell;
    return std::move(cell)
        .OnMenu([=](CPoint point) {
            // Looked up when the menu opens, not when the row is built; without a grid there is no
            // window to own the menu, and none is shown.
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
            // Delete and Insert call the same callbacks as the menu entries, without opening the
            // menu.
            if (key == VK_DELETE)
                remove(index);
            else if (key == VK_INSERT)
                add();
        });
}

/// The two rows after the alarms of a page, the second with "增加......".
void AddRows(PropertyGroup& group, const std::function<void()>& add, int emptyCells)
{
    // The first pass gives a blank row, the second the one with the button. The row has two cells
    // of its own plus `emptyCells`, which must add up to the columns of the group: 2 + 3 for the
    // five of the stocks, 2 + 2 for the four of the conditions.
    for (const bool second : {false, true}) {
        std::vector<PropertyCell> cells{prop::Text("")};
        // Without an add callback the second row keeps its colour but has no button.
        PropertyCell command = second && add ? prop::Button("增加......", add) : prop::Text("");
        cells.push_back(std::move(command).Back(second ? kAddRowBack : kAlarmRowBack));
        for (int n = 0; n < emptyCells; ++n)
            cells.push_back(prop::Text(""));
        group.Row(std::move(cells), kAlarmRowBack);
    }
}

/// How each row of the system alarm conditions looks: the kind of alarm that it raises, whose picture it shows, and
/// its colours, the volumes', the fast moves', the limits' and the records' each their own.
struct ConditionLook {
    // An AlarmKind value, which is not the row's position: the row at index 5 raises UpperOpened,
    // which is 6, because ReachedUpper has no row of its own.
    std::int32_t raisedKind;
    COLORREF rowBack;
    // Empty means the colour of the row; the row of SealedUp is the one that sets it.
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
// The table is read by the same index as the group's conditions. The extra one is the turnover
// row, which follows the others at index kSysAlarmKindCount, here 11.
static_assert(std::size(kConditionLooks) == kSysAlarmKindCount + 1);

/// The check boxes of the system alarms' ranges, row by row, with the range byte of each.
using RangeRow = std::array<std::pair<const char*, int>, 5>;
// The number is the index into SysAlarmGroup::ranges, and it follows the kind of security, not the
// place on the page. The two market groups use the same numbers, so 8 is "中小板" here and "创业版" for
// Hong Kong. Rows with fewer than five boxes end in pairs whose label is null.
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

// Some of these limits serve two rows: kLots both the volume and the amount threshold, kPercent
// both the rise and the fall. Changing one changes both.
constexpr VQPROPERTY_FORMAT kFrequency{600, 9999}, kLength{10, 500}, kDays{0, 99}, kLots{50, 99999999},
    kPercent{0.1, 9999, 2}, kTurnover{0.05, 10, 2};

/// The rows at the top of the system, stock and condition pages: the family's switch, its bell and its history.
void AddFamilyHead(PropertyPage& page, std::string on, bool& enabled, Bell& bell, HistoryKeeping& history)
{
    // `enabled`, `bell` and `history` are taken by reference because the cells get their
    // addresses; a local copy passed in would leave the cells pointing at a dead object.
    PropertyGroup& group = page.AddGroup();
    group.Row({prop::Check(std::move(on), &enabled)});
    group.Row({prop::Number("报警铃声频率:", &bell.frequency, kFrequency),
               prop::Number("报警铃声长度:", &bell.length, kLength)});
    group.Row({prop::Check("保存历史报警  ", &history.keep), prop::Number("保存天数:", &history.days, kDays)});
}

// Both options are tied to the one field sysAlarmMarket, each with its own value, so choosing one
// gives up the other. The ranges and conditions further down belong to the group that was watched
// at building, which is why a change has to rebuild the pages.
void AddSystemMarkets(PropertyPage& page, AlarmSettings& settings, const std::function<void()>& rebuildPages)
{
    PropertyGroup& markets = page.AddGroup("系统报警市场:");
    // Only markets whose Level-2 records the engine holds can be chosen; choosing one shows its group.
    const auto rebuild = [rebuild = rebuildPages] {
        // The callback may be empty; the choice then changes the setting, but the groups below
        // keep showing the former market.
        if (rebuild)
            rebuild();
    };
    // Shenzhen and Shanghai share one option, so Level-2 data of either is enough to offer it.
    if (HasLevel2("SZ") || HasLevel2("SH"))
        markets.Row(
            {prop::Option("深沪证券", &settings.sysAlarmMarket, AlarmSettings::kMainlandMarkets).OnChange(rebuild)});
    if (HasLevel2("HK"))
        markets.Row(
            {prop::Option("港股", &settings.sysAlarmMarket, AlarmSettings::kHongKongMarkets).OnChange(rebuild)});
}

// Ties the check boxes to the range bytes of the given group, so the table chosen by `hongKong`
// has to fit that group.
void AddSystemRanges(PropertyPage& page, SysAlarmGroup& group, bool hongKong,
                     const std::function<void()>& chooseOwnRange)
{
    PropertyGroup& ranges = page.AddGroup("系统报警范围:");
    // Both tables must have the same number of rows: arrays of different length would turn into
    // pointers in this conditional, and the loop would no longer compile.
    for (const auto& row : hongKong ? kHongKongRanges : kMainlandRanges) {
        std::vector<PropertyCell> cells;
        for (const auto& [label, flag] : row) {
            // Skips the null pairs that fill up the short rows; the last row, with two warrants,
            // gives two cells.
            if (label)
                cells.push_back(prop::Check(label, &group.ranges[flag]));
        }
        ranges.Row(std::move(cells));
    }
    // The name is read once, at building, so a newly chosen class shows on the button after the
    // next rebuild.
    const std::string ownRange = ClassName(group.customRange);
    ranges.Row({prop::Check("自设范围:", &group.customRangeOn),
                prop::Button(ownRange.empty() ? "未设置" : ownRange, chooseOwnRange)});
}

// Makes one row for each condition, numbered from 1 for the user and from 0 in the tables. Index 0
// and 1 have a threshold in value2, 2 and 3 a time window and a percentage, 4 to 10 a plain text,
// and 11 the turnover.
void AddSystemConditions(PropertyPage& page, SysAlarmGroup& group, bool hongKong)
{
    PropertyGroup& kinds = page.AddGroup("系统报警条件:");
    std::vector<std::string> windows;
    for (const int minutes : kAlarmWindows)
        windows.push_back(Format("%d", minutes));
    // Starts at condition 4, hence the `kind - 4` below; its seven texts must stay in the order of
    // kConditionLooks from SealedUp to RecordVolume.
    constexpr const char* kPlainKinds[] = {"涨停板",      "打开涨停板(*须打开涨停板报警)",
                                           "跌停板",      "打开跌停板(*须打开跌停板报警)",
                                           "创历史新高",  "创历史新低",
                                           "创历史最高量"};
    // The thresholds' labels and the long kinds take the room that the check boxes do not need; "铃" and "弹出" stay
    // in one column down the page.
    const std::vector<double> kCondition{0.14, 0.05, 0.55, 0.1, 0.16},
        kConditionWithWindow{0.14, 0.05, 0.12, 0.43, 0.1, 0.16};
    // Runs one past kSysAlarmKindCount to take in the turnover row, so the group needs that many
    // conditions too.
    for (int kind = 0; kind < kSysAlarmKindCount + 1; ++kind) {
        SysAlarmConditionSetting& condition = group.conditions[kind];
        const ConditionLook& look = kConditionLooks[kind];
        std::vector<PropertyCell> cells{
            prop::Check(Format("条件(%d)", kind + 1), &condition.enabled),
            prop::Icon(AlarmKindIcon(look.raisedKind)).Back(look.iconBack.value_or(look.rowBack))};
        // The volume is entered in shares for Hong Kong and in hundreds of shares for the
        // mainland, while both go into the same field value2. A limit of 500 thus means 500 shares
        // there and 50000 here.
        if (kind <= 1)
            cells.push_back(prop::Number(kind == 1  ? "单笔成交额大于(万元):"
                                         : hongKong ? "单笔成交量大于(股):"
                                                    : "单笔成交量大于(百股):",
                                         &condition.value2, kLots));
        else if (kind <= 3) {
            // The window goes into value1 and the size of the move into `percent`; these are the
            // two rows with six cells.
            cells.push_back(prop::Choice(windows, &condition.value1));
            cells.push_back(
                prop::Number(kind == 2 ? "分钟涨幅％上破:" : "分钟跌幅％下破:", &condition.percent, kPercent));
        } else if (kind < kSysAlarmKindCount)
            cells.push_back(prop::Text(kPlainKinds[kind - 4]));
        else
            cells.push_back(prop::Number("股票单笔换手大于(‰):", &condition.percent, kTurnover));
        // Turnover shares the field `percent` with the moves, but counts in thousandths: 5 means
        // 0.5 %.
        cells.push_back(prop::Check("铃", &condition.bell));
        cells.push_back(prop::Check("弹出", &condition.popup));
        // The columns are set before every row because the number of cells varies. The window and
        // its threshold share the room of the single wide cell, 0.12 + 0.43 = 0.55, so the last
        // two columns stay aligned.
        kinds.Split(cells.size() == kConditionWithWindow.size() ? kConditionWithWindow : kCondition);
        kinds.Row(std::move(cells), look.rowBack);
    }
}

/// The system alarms of the market group being watched: its markets, ranges and conditions.
void AddSystemPage(PropertyPages& pages, AlarmContent& content, const AlarmPageActions& actions)
{
    AlarmSettings& settings = content.settings;
    PropertyPage& page = pages.AddPage("系统报警", "系统报警设置");
    AddFamilyHead(page, "启动系统报警", settings.sysAlarmOn, settings.sysBell, content.history[0]);
    // The flag and System() both follow the market setting; the labels and the group they edit are
    // to be taken from the same state.
    const bool hongKong = settings.Watched() == AlarmSettings::HongKong;
    AddSystemMarkets(page, settings, actions.rebuild);
    AddSystemRanges(page, settings.System(), hongKong, actions.chooseOwnRange);
    AddSystemConditions(page, settings.System(), hongKong);
}

// Gives each stock alarm a row whose cells point into content.stockAlarms. Adding to or deleting
// from that vector may move its records, so the pages must be built anew before they are used
// again.
void AddStockPage(PropertyPages& pages, AlarmContent& content, const AlarmPageActions& actions)
{
    PropertyPage& page = pages.AddPage("个股报警", "个股报警设置");
    AlarmSettings& settings = content.settings;
    AddFamilyHead(page, "启动个股报警", settings.stockAlarmOn, settings.stockBell, content.history[1]);
    PropertyGroup& stocks = page.AddGroup("报警品种:");
    stocks.Split({0.08, 0.28, 0.08, 0.08, 0.48});
    stocks.Heading({"报警", "品种名称", "铃声", "弹出", "报警条件"});
    for (std::size_t index = 0; index < content.stockAlarms.size(); ++index) {
        StockAlarmRecord& alarm = content.stockAlarms[index];
        // A code that is not found is shown without a name; the row stays, so the alarm can still
        // be changed or deleted.
        const auto found = SearchHistoryCode(alarm.settings.code.view(), alarm.settings.market.view());
        // A copy: the actions that the pages are built with are gone by the time the user clicks.
        const auto change = [changeStock = actions.changeStock, index] {
            if (changeStock)
                changeStock(index);
        };
        // Every cell gets the menu and the keys, so they work wherever in the row the user is.
        const auto row = [&](PropertyCell cell) { return WithRowActions(std::move(cell), actions, true, index); };
        // The box gets just the SwitchedOn mask, as the same byte tells which parts the alarm has:
        // 0x83 is a standard alarm switched on, 0x80 the same one switched off.
        stocks.Row({row(prop::Bit("警", &alarm.settings.families, StockAlarmSettings::SwitchedOn)),
                    row(prop::Button(alarm.settings.code.str() + (found ? found->name.str() : std::string()), change)),
                    row(prop::Check("铃", &alarm.settings.bell)), row(prop::Check("弹", &alarm.settings.popup)),
                    row(prop::Button(FormatStockAlarmConditions(alarm), change))},
                   kAlarmRowBack);
    }
    AddRows(stocks, actions.addStock, 3);
}

// Works as the stock page does, with pointers into content.conditionAlarms, but the switch is a
// field of its own and the button shows the alarm's name instead of a text put together from its
// settings.
void AddConditionPage(PropertyPages& pages, AlarmContent& content, const AlarmPageActions& actions)
{
    PropertyPage& page = pages.AddPage("条件报警", "可以自由定义的报警设置");
    AlarmSettings& settings = content.settings;
    AddFamilyHead(page, "启动条件报警", settings.conditionAlarmOn, settings.conditionBell, content.history[2]);
    PropertyGroup& conditions = page.AddGroup("条件报警:");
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
}

void AddBarPage(PropertyPages& pages, AlarmContent& content)
{
    PropertyPage& page = pages.AddPage("报警监视栏", "报警监视栏的显示属性");
    PropertyGroup& bar = page.AddGroup("动态行情报警监视栏颜色");
    bar.Row({prop::Check("显示报警状态栏", &content.showStatusBar)});
    bar.Row({prop::Check("显示边框", &content.bar.showBorder)});
    bar.Row({prop::Check("显示图标", &content.bar.showIcon)});
    PropertyGroup& barColors = bar.SubList({prop::Text("动态行情报警颜色").Back(0xDCDCDC)});
    barColors.Split({0.3, 0.2, 0.3, 0.2});
    // Read in pairs, so neighbours here share a row: entries with an even index stand on the left,
    // those with an odd one on the right.
    const std::pair<const char*, COLORREF*> kBarColors[] = {
        {"价格上涨颜色", &content.bar.upColor},       {"证券名称颜色", &content.bar.nameColor},
        {"价格下跌颜色", &content.bar.downColor},     {"背景颜色", &content.bar.backColor},
        {"价格持平颜色", &content.bar.flatColor},     {"分割线颜色", &content.bar.dividerColor},
        {"报警名称颜色", &content.bar.alarmNameColor}};
    for (std::size_t n = 0; n < std::size(kBarColors); n += 2) {
        std::vector<PropertyCell> cells{prop::Text(kBarColors[n].first), prop::Color("", kBarColors[n].second)};
        // Seven colours make three full rows and a fourth with one: at n = 6 there is no entry 7,
        // and a blank cell takes the place of the right half. Without this test the loop would
        // read past the table.
        if (n + 1 < std::size(kBarColors)) {
            cells.push_back(prop::Text(kBarColors[n + 1].first));
            cells.push_back(prop::Color("", kBarColors[n + 1].second));
        } else {
            cells.push_back(prop::Text("").Back(0xFEFEFE));
        }
        barColors.Row(std::move(cells), 0xECECEC);
    }
}

void AddListPage(PropertyPages& pages, AlarmContent& content)
{
    PropertyPage& page = pages.AddPage("报警列表", "报警列表的显示属性");
    PropertyGroup& shown = page.AddGroup("动态行情报警列表颜色");
    shown.Row({prop::Check("显示报警列表", &content.showAlarmList)});
    shown.Row({prop::Check("显示风险提示:", &content.showRiskPrompt), prop::Edit("", &content.riskPrompt)});
    // A reference into the content, not a copy, since the colour cells take the addresses of its
    // fields.
    PriceColors& prices = content.listLook.prices;
    shown.Row({prop::Text("价格颜色:"), prop::Color("涨", &prices.up), prop::Color("跌", &prices.down),
               prop::Color("平", &prices.flat)});
    AlarmListLook& look = content.listLook;
    page.AddGroup("列表").ListRows(&look.fonts, &look.colors, &look.set);
}

}  // namespace

// Adds the pages in a fixed order and clears nothing that `pages` already holds.
void BuildAlarmPages(PropertyPages& pages, AlarmContent& content, const AlarmPageActions& actions)
{
    pages.title = std::string(kAlarmDocuments);
    // The labels above are written in Chinese; this is the same text group from which the alarm
    // texts take their translations.
    pages.languageGroup = TextGroup::Alarms;
    AddSystemPage(pages, content, actions);
    AddStockPage(pages, content, actions);
    AddConditionPage(pages, content, actions);
    AddBarPage(pages, content);
    AddListPage(pages, content);
}

}  // namespace tt::quotes::alarms
