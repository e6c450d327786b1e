/*
 * Shows server alarms as a four-column list that keeps its cursor on the last row and opens the
 * chart of a double-clicked security. The timer replaces m_alarms with each non-empty answer of
 * GetServerAlarms and hands the rows to the list, which asks OnGetRecordItemInfo for the text and
 * colour of a cell. Settings come in through SetAlarmSet: font, list colours and list settings are
 * copied into the list's own members, while the alarm colours are read and edited in place through
 * m_colors.
 */
#include "charts/analysis/api/DynAlarmList.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/Codes.h"

namespace tt::charts {
namespace {

using quotes::VQSystemAlarm_Result;

enum ColumnId { kTime = 't', kName = 'c', kPrice = 'p', kCondition = 'a' };

constexpr int kHongKongMarket = 6;
constexpr std::int32_t kMarkedDown = 0x10, kMarkedUp = 0x20;

// Kind numbers start at 1, so kind 1 is at index 0 and a lookup subtracts one.
constexpr std::string_view kKindNames[kSystemAlarmKinds] = {
    "大单",   "大额",     "快速上涨",   "快速下跌",   "涨停",       "封涨停",   "打开涨停", "跌停",
    "封跌停", "打开跌停", "创历史新高", "创历史新低", "创历史天量", "异常拉高", "异常打压"};

const std::vector<ListColumn<VQSystemAlarm_Result>>& AlarmColumns()
{
    using Alarm = VQSystemAlarm_Result;
    // The getters of the name and the condition return nothing, because both texts need a lookup
    // that OnGetRecordItemInfo makes.
    static const std::vector<ListColumn<Alarm>> columns{
        {"时间", 54, &Alarm::time, {.id = kTime}},
        {"名称", 54, [](const Alarm&) { return std::string(); }, {.id = kName}},
        {"成交价", 54, &Alarm::price, {.id = kPrice}},
        {"条件", 102, [](const Alarm&) { return std::string(); }, {.id = kCondition, .align = ListAlign::Left}},
    };
    return columns;
}

}  // namespace

std::string_view AlarmKindName(int kind)
{
    // Zero, negative and too large kinds give an empty view instead of an index outside the table.
    return kind >= 1 && kind <= kSystemAlarmKinds ? kKindNames[kind - 1] : std::string_view();
}

std::string FormatAlarmKindText(const VQSystemAlarm_Result& alarm)
{
    // The value's unit depends on the kind: for kinds 3 and 4 it is hundredths of a percent, so
    // 250 reads 2.50%, while kinds 1 and 2 write the number as it is. The other kinds show their
    // name alone.
    switch (alarm.kind) {
    case 1: return Format("大单 %d", alarm.value);
    case 2: return Format("大额 %2.0f万", static_cast<double>(alarm.value));
    case 3: return Format("快速上涨 %4.2f%%", alarm.value / 100.0);
    case 4: return Format("快速下跌 %4.2f%%", alarm.value / 100.0);
    default: return std::string(AlarmKindName(alarm.kind));
    }
}

void CVQWndDynAlarmList::SetAlarmSet(const VQLISTSET_FONT* font, const VQLISTSET_COLOR* color, const VQLISTSET_SET* set,
                                     DynAlarmColors* colors)
{
    // The pointers are kept, so what they point to must outlive their use here. A null colour set
    // falls back to the window's own, and a null font, colour or set leaves the list's present
    // value in TakeSettings.
    m_font = font;
    m_color = color;
    m_set = set;
    m_colors = colors ? colors : &m_ownColors;
    TakeSettings();
}

void CVQWndDynAlarmList::TakeSettings()
{
    if (m_font)
        m_listFont = *m_font;
    if (m_color)
        m_listColor = *m_color;
    if (m_set)
        m_listSet = *m_set;
    InitResoruce();
}

int CVQWndDynAlarmList::OnCreate()
{
    EnableSort(false);
    SetHeadDef(AlarmColumns());
    SetListStyle(17);
    return 0;
}

int CVQWndDynAlarmList::AlarmSet() const
{
    // The market is in the upper 16 bits of the position: 0x60005 >> 16 is 6 and picks alarm set
    // 1. Without a quote it is set 0.
    return m_quote && (m_quote->position >> 16) == kHongKongMarket ? 1 : 0;
}

void CVQWndDynAlarmList::TimerReflash()
{
    // An empty answer keeps the rows already held. The list is cleared only when m_alarms is empty
    // too but records are still shown.
    auto fresh = quotes::GetServerAlarms(kSystemAlarmData, m_serial, AlarmSet());
    if (!fresh.empty()) {
        m_alarms = std::move(fresh);
        SetListDataPointer(m_alarms);
        SetCursorLine(static_cast<int>(m_alarms.size()) - 1, false);
    } else if (m_alarms.empty() && GetRecordCount() > 0) {
        ClearListData();
    }
}

void CVQWndDynAlarmList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const VQSystemAlarm_Result* alarm = GetRecordData<VQSystemAlarm_Result>(record);
    if (!alarm)
        return;
    switch (head.id) {
    case kTime: cell.text = SecondsText(alarm->time); break;
    case kName:
        // A security that is not found gets no name here. A found name is cut to 16 bytes, since
        // substr on a view counts bytes and not characters.
        if (const auto found = quotes::SearchCode(alarm->code.view(), alarm->market.view()))
            cell.text = found->name.view().substr(0, 16);
        break;
    case kPrice: {
        cell.text = RoundedPriceText(alarm->price, 3);
        cell.textColor =
            alarm->flags & VQSystemAlarm_Result::kAbovePreviousClose   ? m_colors->prices[DynAlarmColors::Rise]
            : alarm->flags & VQSystemAlarm_Result::kBelowPreviousClose ? m_colors->prices[DynAlarmColors::Fall]
                                                                       : m_colors->prices[DynAlarmColors::Flat];
        // The marks follow the quote's own direction bits.
        if (alarm->flags & kMarkedDown) {
            cell.mark = ListMark::Down;
            cell.markColor = m_colors->prices[DynAlarmColors::Rise];
        } else if (alarm->flags & kMarkedUp) {
            cell.mark = ListMark::Up;
            cell.markColor = m_colors->prices[DynAlarmColors::Fall];
        } else {
            cell.mark = ListMark::Blank;
            cell.markColor = m_colors->prices[DynAlarmColors::Flat];
        }
        // Returns rather than breaks, so that the kind's colour below does not replace the price's
        // colour.
        return;
    }
    case kCondition:
        // Kinds outside the built-in range take their name from the server's alarm table, for the
        // same alarm set that TimerReflash asked for.
        cell.text = alarm->kind >= 1 && alarm->kind <= kSystemAlarmKinds
                        ? FormatAlarmKindText(*alarm)
                        : quotes::GetServerAlarmName(kSystemAlarmData, alarm->kind, AlarmSet());
        break;
    default: break;
    }
    // This table is indexed by the kind itself, unlike kKindNames. The range check keeps
    // server-named kinds from reading past it.
    if (alarm->kind >= 1 && alarm->kind <= kSystemAlarmKinds)
        cell.textColor = m_colors->kinds[alarm->kind];
}

void CVQWndDynAlarmList::OnGetListRectPos(CDC& dc, CRect& rect)
{
    // Draws a strip three pixels high along the top and a frame, then leaves the list what is
    // inside them: a rectangle of 0, 0, 100, 50 becomes 1, 3, 99, 49.
    CVQDraw::draw_GradientFillNS(dc, {rect.left, rect.top, rect.right, rect.top + 3}, 0xA0A0A0, 0x646464);
    dc.FrameRect(rect, 0xA0A0A0);
    rect = {rect.left + 1, rect.top + 2 + 1, rect.right - 1, rect.bottom - 1};
}

void CVQWndDynAlarmList::OnLButtonDblClkOnListRecord(int line)
{
    if (const VQSystemAlarm_Result* alarm = GetItemData<VQSystemAlarm_Result>(line))
        ChangeChartTo(alarm->code.view(), alarm->market.view(), 0);
}

bool CVQWndDynAlarmList::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = "系统报警";
    pages.languageGroup = TextGroup::DetailMenu;
    PropertyPage& page = pages.AddPage("系统报警");
    page.AddGroup("列表").ListRows(&m_listFont, &m_listColor, &m_listSet);
    PropertyGroup& items = page.AddGroup("项目");
    items.Heading({"价格颜色"});
    // The colour items point into m_colors, so an edit writes straight into the caller's set when
    // SetAlarmSet was given one.
    items.Row({prop::Color("涨:", &m_colors->prices[DynAlarmColors::Rise])});
    items.Row({prop::Color("跌:", &m_colors->prices[DynAlarmColors::Fall])});
    items.Row({prop::Color("平:", &m_colors->prices[DynAlarmColors::Flat])});
    items.Heading({"项目", "前景颜色"});
    for (int kind = 1; kind <= kSystemAlarmKinds; ++kind)
        items.Row({prop::Text(std::string(AlarmKindName(kind))), prop::Color("", &m_colors->kinds[kind])});
    return true;
}

void CVQWndDynAlarmList::OnChangePropertyItemInfo(const PropertyChange&)
{
    InitResoruce();
    Invalidate();
}

}  // namespace tt::charts
