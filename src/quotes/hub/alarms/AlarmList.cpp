/*
 * Shows the raised alarms as a list over records that the alarm view owns, and works out most cell
 * texts only when a cell is asked for. New alarms arrive through ShowRecords, which moves the
 * cursor to the newest one unless the user was just busy further up. That decision rests on the
 * time of the last key, click or scroll, while a flag keeps the list's own scrolling out of it.
 * The look is stored in blocks that are registered when the window is created.
 */
#include "frameworkapi/quoteengine/Security.h"
#include "quotes/hub/alarms/AlarmDocument.h"

#include "quotes/hub/alarms/AlarmIcons.h"
#include "quotes/hub/alarms/AlarmListCommands.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "charts/analysis/api/ChartModule.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::quotes::alarms {
namespace {

/// How long after the user's last move in the alarm list new alarms leave the cursor where the user put it.
constexpr std::int64_t kReadingMs = 10'000;

// Each id links a column of the table below to its case in OnGetRecordItemInfo. The count and the
// code have no case there, so their cells are left as they come.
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
    // The columns whose getter returns an empty string get their icon or text from
    // OnGetRecordItemInfo, since it depends on live quotes, the alarm's kind or the view.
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

}  // namespace

int CVQWndAlarmList::OnCreate()
{
    RegisterKeyTable(*this, kAlarmListKeys);
    RegisterSaveData(PriceColorsBlock, m_prices, SaveClass::Color);
    RegisterSaveData(ListFontsBlock, m_listFont, SaveClass::Font);
    RegisterSaveData(ListColorsBlock, m_listColor, SaveClass::Color);
    RegisterSaveData(ListSetBlock, m_listSet, SaveClass::Setting);
    // Must follow the four registrations, which tell it what members to fill.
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
    // SetListSet does not take the price colours, so they are stored separately and the list is
    // redrawn at the end.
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
    // Asked before the new records go in: a cursor on the last of 50 lines would seem to stand
    // above the end once there are 51.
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
    // Scrolling that ShowRecords or SetLook sets off is not the user's and must not hold the
    // cursor back for the next ten seconds.
    if (!m_showing)
        m_touched = Clock::Ticks();
    CVQSelectList::OnScrolled(lines);
}

void CVQWndAlarmList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    // The const is cast away so that a name found below can be stored in the record itself.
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
            // A name that is found is looked up once; while none is found, the record stays
            // nameless and the next drawing asks again.
            if (const auto found = SearchCode(alarm->code.view(), alarm->market.view()))
                alarm->name = found->name.view().substr(0, 16);
        }
        cell.text = alarm->name.str();
        break;
    case kPrice:
        cell.text = AlarmPriceText(alarm->price, alarm->priceScale);
        cell.textColor = m_prices.BySign(alarm->changePct);
        break;
    case kText: cell.text = AlarmText(*alarm); break;
    case kChange:
        // No change leaves the cell blank; a change of 2.5 reads "+2.50".
        cell.text = alarm->changePct != 0 ? Format("%+4.2f", static_cast<double>(alarm->changePct)) : std::string();
        cell.textColor = m_prices.BySign(alarm->changePct);
        break;
    case kNow: {
        // The price at the alarm is the divisor below, so an alarm without one shows nothing here.
        if (alarm->price == 0)
            break;
        const auto quote = GetQuoteByCode(alarm->code.view(), alarm->market.view());
        if (!quote)
            break;
        double now = (*quote)[Field::Last];
        // Before the first trade there is no last price, and the previous close stands in. An
        // alarm at 10.00 with the price now at 10.50 reads "10.50/+5.00%".
        if (now == 0)
            now = (*quote)[Field::PreviousClose];
        const double then = PriceValue(alarm->price);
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
    // Built-in kinds are worded from the alarm's own data; for the user's own alarms the view
    // supplies the name. Buy orders use this text too.
    return AlarmKind::IsBuiltIn(alarm.kind) ? FormatAlarmText(alarm).text : m_view.GetAlarmName(alarm);
}

}  // namespace tt::quotes::alarms
