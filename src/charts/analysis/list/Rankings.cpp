/*
 * Turns ranking commands into list orders and list orders back into names, and builds the sort
 * menu, from the same constant tables. A row of the minute or day table gives the field of its
 * first period, and the period chosen for the list is added to it as a slot. The minute slot is
 * kept in the list itself, the day slot in the list's order. OrderOfCommand writes these slots; it
 * and the menus read them through MinuteSlot and DaySlot, which bring a stored value into range.
 */
#include "charts/analysis/list/Rankings.h"

#include "base/Format.h"
#include "base/Text.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/FieldSet.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/menus/FieldMenus.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

struct Ranking {
    UINT command;
    // Looked up as a translation key; in kDays it still holds the "%d" that the menu replaces with
    // a number of days.
    std::string_view text;
    int field;  ///< of the first period, where there are several
    // Starts with a tab and is put at the very end of the menu text, after the period name where
    // there is one.
    std::string_view key = {};
    // With -1 a fall uses the same field as its rise, ranked the other way round.
    std::int8_t direction = 1;
};

constexpr Ranking kCommon[] = {
    {MenuCmd::SortByVolume, "成交量", Field::Volume, "\t.30"},
    {MenuCmd::SortByTurnover, "换手率", Field::Turnover, "\t.31"},
    {MenuCmd::SortByAmount, "成交金额", Field::Amount, "\t.32"},
    {MenuCmd::SortByPrice, "成交价", Field::Last, "\t.33"},
    {MenuCmd::SortByChange, "升跌值", Field::Change, "\t.34"},
    {MenuCmd::SortByStrength, "力度", Field::Strength, "\t.35"},
    {MenuCmd::SortByRise, "涨幅", Field::ChangePercent, "\t.36"},
    {MenuCmd::SortByFall, "跌幅", Field::ChangePercent, "\t.37", -1},
    {MenuCmd::SortBySwing, "振幅", Field::Amplitude, "\t.38"},
    {MenuCmd::SortByVolumeRatio, "量比", Field::VolumeRatio, "\t.39"},
};

constexpr Ranking kMinutes[] = {
    {MenuCmd::MinuteRise, "涨幅", Field::TickChange, "\tShift+F3"},
    {MenuCmd::MinuteFall, "跌幅", Field::TickChange, "\tCtrl+F3", -1},
    {MenuCmd::MinuteVolumeRatio, "量比", Field::TickVolumeRatio, "\tAlt+F3"},
    {MenuCmd::MinuteVolume, "成交量", Field::TickVolume},
    {MenuCmd::MinuteTrades, "成交笔数", Field::TickTrades},
    {MenuCmd::MinuteTurnover, "换手率", Field::TickTurnover},
    {MenuCmd::MinuteStrength, "力度", Field::TickStrength},
};

constexpr Ranking kDays[] = {
    {MenuCmd::DaysRise, "%d日涨幅", Field::DaysChange},
    {MenuCmd::DaysFall, "%d日跌幅", Field::DaysChange, {}, -1},
    {MenuCmd::DaysSwing, "%d日振幅", Field::PastAmplitude},
    {MenuCmd::DaysVolumeRatio, "%d日量比", Field::DaysVolumeRatio},
    {MenuCmd::DaysTurnover, "%d日换手率", Field::DaysTurnover},
    {MenuCmd::DaysTrades, "%d日总笔数", Field::DaysTrades},
    {MenuCmd::DaysStrength, "%d日力度", Field::DaysStrength},
};

// CreateGeneralSortMenu marks the current field by the same sum, so the two must stay alike.
constexpr UINT SortBy(int field)
{
    return FieldCmd::Sort + field;
}

constexpr MenuRow kMore[] = {
    {SortBy(Field::PriceEarnings), "市盈率"},
    {SortBy(Field::Trades), "总笔数"},
    {SortBy(Field::VolumePerTrade), "每笔手"},
    {SortBy(Field::Streak), "连续涨跌"},
    {},
    {SortBy(Field::CirculatingShares), "流通股"},
    {SortBy(Field::TotalShares), "总股本"},
    {SortBy(Field::AShareRatio), "流通A股比例"},
    {SortBy(Field::CirculatingValue), "流通市值"},
    {SortBy(Field::MarketValue), "总市值"},
    {SortBy(Field::SharesPerHolder), "户均持股"},
};

/// Only the tick and five periods have fields; the main menu's last two periods rank by the longest.
constexpr int kMinuteSlots = 6, kMinuteCommands = 8;

// OrderOfCommand may store a slot of 6 or 7, for which there is no field; both come out as 5 here.
int MinuteSlot(const winInformation& list)
{
    return std::clamp<int>(list.minutePeriod, 0, kMinuteSlots - 1);
}

// The clamp lets the result index the day periods directly, whatever the order holds.
int DaySlot(const winInformation& list)
{
    return std::clamp<int>(list.order().dayPeriod, 0, kDayPeriodCount - 1);
}

// Slot 0 is the tick and has no length in minutes; another slot indexes the options unchecked, so
// the caller must pass one in range.
std::string MinuteName(int slot)
{
    return slot == 0 ? "Tick" : std::to_string(ModuleState().minuteOptions.minutes[slot]) + Tr("分钟");
}

std::string MenuText(const Ranking& ranking)
{
    return Tr(ranking.text, TextGroup::QuoteMenu);
}

// Adding the slot works because the fields of a family follow one another by period: MinuteFall
// with slot 2 gives Field::TickChange + 2 and direction -1. An unknown command gives nothing,
// which lets OrderOfCommand go on to the next table.
std::optional<ListOrder> Find(std::span<const Ranking> table, UINT command, int slot)
{
    const auto row = std::ranges::find(table, command, &Ranking::command);
    if (row == table.end())
        return std::nullopt;
    return ListOrder{0, ListOrder::Ranked, row->direction, row->field + slot, {}, 0};
}

// The text is joined as name, period and key, so slot 0 gives "涨幅Tick" and then the shortcut.
void CreateHotOrderMenu_Minutes(CMenu& menu, int current)
{
    for (const Ranking& ranking : kMinutes)
        menu.Add(ranking.command, MenuText(ranking) + MinuteName(current) + std::string(ranking.key));
    menu.AddSeparator();
    CMenu& periods = menu.AddPopup("分钟统计周期");
    for (int slot = 0; slot < kMinuteSlots; ++slot)
        periods.Add(MenuCmd::FirstMinutePeriod + slot, MinuteName(slot)).Radio(slot == current);
}

void CreateHotOrderMenu_Days(CMenu& menu, int current)
{
    // The fallback keeps the menu usable while no day periods are to be had; with it, slot 1 reads
    // "10日涨幅".
    const DayPeriods days = quotes::GetDayPeriods().value_or(DayPeriods{5, 10, 20, 30, 60, 120, 250});
    for (const Ranking& ranking : kDays)
        menu.Add(ranking.command, ReplaceAll(MenuText(ranking), "%d", std::to_string(days[current])));
    menu.AddSeparator();
    CMenu& periods = menu.AddPopup("多日统计周期");
    for (int slot = 0; slot < kDayPeriodCount; ++slot)
        periods.Add(MenuCmd::FirstDayPeriod + slot, Format("%d日", days[slot])).Radio(slot == current);
}

}  // namespace

// A period command is first stored and then treated as the rise command of its family, so the
// table lookups below already see the new slot. Choosing a period therefore also ranks by rise
// over that period.
std::optional<ListOrder> OrderOfCommand(UINT command, winInformation& list)
{
    if (command == MenuCmd::SortByCode)
        return ListOrder{};
    // The subtraction is unsigned: a command below the first one wraps to a huge slot and fails
    // the test, so one comparison checks both ends.
    if (const UINT slot = command - MenuCmd::FirstMinutePeriod; slot < kMinuteCommands) {
        list.minutePeriod = static_cast<std::int8_t>(slot);
        command = MenuCmd::MinuteRise;
    }
    if (const UINT slot = command - MenuCmd::FirstDayPeriod; slot < kDayPeriodCount) {
        list.order().dayPeriod = static_cast<std::int8_t>(slot);
        command = MenuCmd::DaysRise;
    }
    if (const auto order = Find(kMinutes, command, MinuteSlot(list)))
        return order;
    if (const auto order = Find(kDays, command, DaySlot(list)))
        return order;
    return Find(kCommon, command, 0);
}

std::string GetHotName(const ListOrder& order, std::string_view caption)
{
    if (order.mode == ListOrder::ByInstrument)
        return Tr("商品顺序");
    // The name of a calculated column is known to the caller alone, hence the caption.
    if (SourceOf(order.field) == FieldSource::Calculated)
        return caption.empty() ? Tr("自定义") : std::string(caption);
    VQPRICELIST_FIELDSET field{.id = order.field, .source = order.fieldId, .subIndex = order.subIndex};
    // A field that is not found in the first lookup is tried again among those of past-day lists.
    if (!GetSvrFieldName(field))
        GetSvrFieldName(field, ListKind::PastDay);
    std::string name(field.caption.view());
    for (const Ranking& family : kMinutes) {
        // Slot 0 keeps the name found above; slots 1 to 5 get the period in front of the family's
        // name. Rows with direction -1 are passed over because MinuteFall shares its field with
        // MinuteRise and would overwrite the name.
        if (const int slot = order.field - family.field; family.direction > 0 && slot > 0 && slot < kMinuteSlots)
            name = MinuteName(slot) + MenuText(family);
    }
    // The names speak of a rise, so a descending family such as "涨幅" becomes "跌幅" when the
    // direction is negative; a name without that word stays as it is.
    return order.direction < 0 ? ReplaceAll(name, Tr("涨幅"), Tr("跌幅")) : name;
}

void CreateGeneralSortMenu(CMenu& menu, const winInformation& list)
{
    menu.Add(MenuCmd::SortByCode, "商品代码顺序");
    menu.AddSeparator();
    for (const Ranking& ranking : kCommon)
        menu.Add(ranking.command, MenuText(ranking) + std::string(ranking.key));
    menu.AddSeparator();
    // The minute rankings are offered for today's list alone, the day rankings for other kinds
    // too.
    if (list.listKind == ListKind::Today)
        CreateHotOrderMenu_Minutes(menu.AddPopup("分钟统计"), MinuteSlot(list));
    CreateHotOrderMenu_Days(menu.AddPopup("多日统计"), DaySlot(list));
    CMenu& more = menu.AddPopup("更多常用排序").Add(kMore);
    if (list.order().mode != ListOrder::ByInstrument)
        more.CheckMenuRadioItem(FieldCmd::Sort + list.order().field);
}

}  // namespace tt::charts
