// The menus "报价" and "分类".

#include "base/Format.h"
#include "charts/analysis/shell/menus/FieldMenus.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "charts/analysis/shell/menus/MenuParts.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

using namespace MenuCmd;

// Both kinds of quote list count. The settings that only make sense for a list are greyed by this
// test.
bool ShowsList(const MenuContext& context)
{
    return context.Shows({Screen::QuoteList, Screen::PastDayList});
}

void AppendClassRankMenu(CMenu& menu)
{
    AddRows(menu, {{RankAll, "深沪所有品种\t.80"},
                   {RankAShares, "深沪Ａ股中小板\t.88"},
                   {RankBShares, "深沪Ｂ股\t.81"},
                   {RankFunds, "深沪基金\t.82"},
                   {RankOpenFunds, "开放式基金\t.83"},
                   {RankGovernmentBonds, "深沪国债\t.84"},
                   {RankCorporateBonds, "深沪企债\t.85"},
                   {RankConvertibles, "深沪转债\t.86"},
                   {RankIndexes, "深沪指数\t.87"},
                   {RankSmallBoard, "中小板\t.89"}});
}

void AppendMinuteStatMenu(CMenu& menu, const MenuContext& context)
{
    constexpr int kDefaultPeriod = 2;
    const auto options = quotes::GetMinuteOptions();
    const auto nameOf = [&](int slot) { return slot == 0 ? "Tick" : Format("%d分钟", options.minutes[slot]); };
    // The context is const, but `list` points to the view's live description. An out-of-range
    // period is therefore corrected there as well, not just for this menu.
    if (context.list && (context.list->minutePeriod < 0 || context.list->minutePeriod >= std::ssize(options.enabled)))
        context.list->minutePeriod = kDefaultPeriod;
    const int current = context.list ? context.list->minutePeriod : kDefaultPeriod;

    // With no period enabled, the measures and the period submenu are left out and only the
    // settings item remains.
    if (std::ranges::any_of(options.enabled, std::identity())) {
        // The texts must keep the order of the enum from MinuteRise to MinuteStrength, because the
        // commands are simply counted up: "涨幅" gets MinuteRise, "跌幅" the next number, "力度" the
        // seventh.
        UINT command = MinuteRise;
        for (const char* measure :
             {"涨幅\tShift+F3", "跌幅\tCtrl+F3", "量比\tAlt+F3", "成交量", "成交笔数", "换手率", "力度"})
            menu.Add(command++, nameOf(current) + measure);
        menu.AddSeparator();
        CMenu& periods = menu.AddPopup("分钟统计周期");
        for (int slot = 0; slot < std::ssize(options.enabled); ++slot) {
            // Disabled slots are skipped, but the command still comes from the slot number. If
            // slot 1 is off, slot 2 keeps FirstMinutePeriod + 2, so a command means the same slot
            // whatever is enabled.
            if (options.enabled[slot])
                periods.Add(FirstMinutePeriod + slot, nameOf(slot)).Radio(slot == current);
        }
    }
    menu.Add(MenuCmd::MinuteOptions, "设置分钟统计参数");
}

void AppendMultiDayStatMenu(CMenu& menu, const MenuContext& context)
{
    const DayPeriods days = CurrentDayPeriods();
    // As with the minutes, a bad period is put right in the view's own order, here to the first
    // one.
    if (context.list && (context.list->order().dayPeriod < 0 || context.list->order().dayPeriod >= kDayPeriodCount))
        context.list->order().dayPeriod = 0;
    const int current = context.list ? context.list->order().dayPeriod : 0;

    // These texts follow the enum from DaysRise to DaysStrength. Inserting a measure in one place
    // only would make the later items run the wrong command.
    UINT command = DaysRise;
    for (const char* measure : {"涨幅", "跌幅", "振幅", "量比", "换手率", "总笔数", "力度"})
        menu.Add(command++, Format("%d日%s", days[current], measure));
    menu.AddSeparator();
    CMenu& periods = menu.AddPopup("多日统计周期");
    for (int period = 0; period < kDayPeriodCount; ++period)
        periods.Add(FirstDayPeriod + period, Format("%d日", days[period])).Radio(period == current);
}

void AppendMoreSortMenu(CMenu& menu, const MenuContext& context)
{
    // A sort command is the field number added to FieldCmd::Sort, so these items need no entries
    // of their own in MenuCmd.
    constexpr auto by = [](int field) -> UINT { return FieldCmd::Sort + field; };
    AddRows(menu, {{by(Field::PriceEarnings), "市盈率"},
                   {by(Field::Trades), "总笔数"},
                   {by(Field::VolumePerTrade), "每笔手"},
                   {by(Field::Streak), "连续涨跌"},
                   {},
                   {by(Field::CirculatingShares), "流通股"},
                   {by(Field::TotalShares), "总股本"},
                   {by(Field::AShareRatio), "流通A股比例"},
                   {by(Field::CirculatingValue), "流通市值"},
                   {by(Field::IssuedValue), "发行市值"},
                   {by(Field::SharesPerHolder), "户均持股"}});
    // The field is consulted only when the list is ordered by a column header. In the other modes
    // the order is not described by a field, so nothing is marked here.
    if (context.list && context.list->order().mode == ListOrder::ByHeader)
        menu.CheckMenuRadioItem(by(context.list->order().field));
}

void CreateSortMenu(CMenu& menu, const MenuContext& context)
{
    menu.Add(SortByCode, "商品代码顺序");
    AppendMinuteStatMenu(menu.AddPopup("分钟统计"), context);
    AppendMultiDayStatMenu(menu.AddPopup("多日统计"), context);
    AddRows(menu, {{},
                   {SortByVolume, "成交量\t.30"},
                   {SortByTurnover, "换手率\t.31"},
                   {SortByAmount, "成交金额\t.32"},
                   {SortByPrice, "成交价\t.33"},
                   {SortByChange, "升跌值\t.34"},
                   {SortByStrength, "力度\t.35"},
                   {SortByRise, "涨幅\t.36"},
                   {SortByFall, "跌幅\t.37"},
                   {SortBySwing, "振幅\t.38"},
                   {SortByVolumeRatio, "量比\t.39"},
                   {}});
    AppendMoreSortMenu(menu.AddPopup("更多常用排序"), context);
    // Without a list the choices are those for today's quotes. Any list kind other than Today
    // switches to the past-day fields, which have a command base of their own.
    const bool pastDay = context.list && context.list->listKind != ListKind::Today;
    menu.AddPopup("所有排序", pastDay ? CreateDataStatMenu(FieldCmd::SortPastDay, ListKind::PastDay)
                                      : CreateDataStatMenu(FieldCmd::Sort))
        .Image(StockIcon::Sort);
}

/// A submenu that the main window fills, or else that offers these items.
void AppendOwnMenu(CMenu& menu, OwnMenu which, const MenuContext& context, std::initializer_list<MenuRow> rows,
                   bool enabled)
{
    // The main window need not offer its own menus. The cast gives null for a window of another
    // type and also when there is no view, and both cases lead to the fixed rows.
    auto* source = dynamic_cast<OwnMenuSource*>(context.MainWindow());
    // The rows are added only if the window declines, so a window that returns true has to have
    // filled the submenu completely. `enabled` does not reach its items.
    if (!source || !source->FillOwnMenu(which, menu))
        AddRows(menu, rows, enabled);
}

void AppendHistoryDateMenu(CMenu& menu, const MenuContext& context)
{
    // Kinds are counted from a base within each run, while the commands count straight through all
    // three. The twelve dates take 0x200110 to 0x20011B; the second week, for example, has kind
    // Week + 2 and command 0x200117. Lengthening a run shifts the commands of the runs after it,
    // and the total must stay below AddDateLabel at 0x20011F.
    constexpr std::pair<int, int> kRuns[] = {{DateKind::Today, 6}, {DateKind::Week, 3}, {DateKind::Month, 3}};
    UINT command = FirstPastDate;
    for (const auto& [kind, count] : kRuns) {
        for (int step = 1; step <= count; ++step) {
            VQPriceListDateTable day;
            day.kind = kind + step;
            // Must come before the item is added, because the caption shown is read from `day`
            // afterwards.
            quotes::NameHistoryPriceList(day);
            menu.Add(command++, day.caption);
        }
    }
    // The dates above can be picked from any screen, while these two items are greyed unless a
    // list is showing.
    AddRows(menu, {{}, {ChoosePastDate, "设置历史行情日期"}, {AddDateLabel, "新增日期标签"}}, ShowsList(context));
}

void AppendStarChartMenu(CMenu& menu, const MenuContext& context)
{
    const bool shown = context.Shows({Screen::StarChart});
    // When another screen shows, the submenu is left empty and greyed, and the field menu is not
    // built at all.
    menu.AddPopup("Y坐标项目", shown ? CreateDataStatMenu(FieldCmd::StarY) : CMenu()).Enable(shown);
    menu.AddPopup("X坐标项目", shown ? CreateDataStatMenu(FieldCmd::StarX) : CMenu()).Enable(shown);
    AddRows(menu,
            {{},
             {StarStandardScale, "标准坐标"},
             {StarLogScale, "对数坐标"},
             {},
             {StarFlashBlock, "设置闪烁板块"},
             {StarStopFlashing, "取消闪烁板块"},
             {},
             {Reload, "刷新图形"}},
            shown);
}

void CreateQuoteSettingMenu(CMenu& menu, const MenuContext& context)
{
    // Decides the state of the items that act on a list. The rankings and the star chart further
    // down test their own screens instead, so one part can be usable while the others are grey.
    const bool list = ShowsList(context);
    AppendOwnMenu(menu.AddPopup("表头"), OwnMenu::Headers, context,
                  {{EditHeader, "修改表头定义"},
                   {DeleteHeader, "删除当前表头"},
                   {},
                   {NewHeader, "新建表头"},
                   {},
                   {ShowHeaderLabels, "显示表头标签"}},
                  list);
    AppendOwnMenu(menu.AddPopup("分类标签"), OwnMenu::ClassLabels, context,
                  {{InsertLabel, "插入标签"},
                   {DeleteLabel, "删除标签"},
                   {},
                   {ManageLabels, "分类标签管理"},
                   {},
                   {ShowClassLabels, "显示分类标签"}},
                  list);
    AddRows(menu, {{}, {FlashChanges, "报价变动闪烁"}});
    menu.Add(ShowListTitle, "显示标题").Enable(list);
    AddRows(menu, {{MenuCmd::MinuteOptions, "设置分钟统计参数"}, {}});
    AppendHistoryDateMenu(menu.AddPopup("历史行情设置"), context);
    AppendGridMenu(menu.AddPopup("综合排行设置"), HotListsGrid2x2, context);
    AppendOwnMenu(menu.AddPopup("超级排行设置"), OwnMenu::SuperRankings, context,
                  {{NewItemRanking, "新建多项排行"},
                   {NewDayRanking, "新建多日统计排行"},
                   {},
                   {EditRanking, "修改排行定义"},
                   {DeleteRanking, "删除排行定义"}},
                  context.Shows({Screen::MultiList}));
    AppendStarChartMenu(menu.AddPopup("星空图设置"), context);
    menu.AddSeparator();
    // The caption is shared through kRollCaption and already contains the key, so it does not go
    // through WithKey and shows the key in both hot-key modes.
    AppendListRollMenu(menu.AddPopup(kRollCaption), context);
    AddRows(menu, {{}, {ListProperties, "属性(&R)"}});
}

}  // namespace

void AppendListRollMenu(CMenu& menu, const MenuContext& context)
{
    AppendRollMenu(menu, ListRollOff, ListRollCustom, context, ShowsList(context));
}

void CreateClassMenu(CMenu& menu, const MenuContext& context)
{
    constexpr std::pair<int, std::string_view> kGroups[] = {
        {1, "深沪证券分类"}, {3, "港股"}, {6, "国内期货"}, {7, "外汇"}, {8, "金融指数期货"}};
    // This group is added whatever it holds, unlike the basic groups below, which are dropped when
    // empty.
    quotes::BuildClassMenuGroup(menu.AddPopup("自选品种"), quotes::ClassKind::SelfSelected);
    for (const auto& [group, caption] : kGroups) {
        // The classes are built first in a separate menu and moved into a popup only if there are
        // any, so a market group without classes leaves no empty submenu behind.
        if (CMenu classes; quotes::BuildClassMenuGroup(classes, quotes::ClassKind::Basic, group) > 0)
            menu.AddPopup(caption, std::move(classes));
    }

    // Points into the view's live list description, or is null when there is no list. It is used
    // only while this menu is being built.
    const VQTradeData_StockClassType* current = context.list ? &context.list->classType : nullptr;
    CMenu& blocks = menu.AddPopup("板块");
    quotes::BuildClassMenu(blocks, current, quotes::ClassMenuGroup::Delivered);
    // The same command as the item further down. It is offered inside the blocks submenu too, and
    // both lead to one handler.
    AddRows(blocks, {{}, {MoreClasses, "更多的(&M)..."}});
    quotes::BuildClassMenu(menu.AddPopup("指数"), current, quotes::ClassMenuGroup::BlockIndexes);
    menu.Add(MoreClasses, "更多分类...");
    AddRows(menu, {{}, {IndexManager, "板块和指数管理器"}, {BlockInformation, "所属板块"}});
}

void CreateQuoteMenu(CMenu& menu, const MenuContext& context)
{
    AddRows(menu, {{QuoteList, WithKey("行情报价", "F2")}, {DateLabels, "历史行情\tShift+F2"}, {}});
    // The classes are put directly into this menu instead of a submenu. CreateClassMenu also
    // serves as the whole menu "分类", so a change there shows in both places.
    CreateClassMenu(menu, context);
    menu.AddSeparator();
    AppendClassRankMenu(menu.AddPopup("常用分类涨幅排行"));
    CreateSortMenu(menu.AddPopup("排序"), context);
    AddRows(menu, {{}, {HotLists, WithKey("综合排行", "F12")}, {MultiList, "综合排行列表"}, {StarChart, "星空图"}});
    // Receives the same context as the other parts, so the whole menu is greyed and marked from
    // one snapshot of the screen.
    CreateQuoteSettingMenu(menu.AddPopup("设置"), context);
}

}  // namespace tt::charts
