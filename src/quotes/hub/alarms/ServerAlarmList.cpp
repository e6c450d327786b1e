#include "quotes/hub/alarms/ServerAlarmList.h"

#include "base/Format.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Codes.h"

#include <algorithm>
#include <cstring>

namespace tt::quotes::alarms {
namespace {

namespace Code = feed::ServerAlarm;

enum Column { kTime, kName, kPrice, kText };

constexpr COLORREF kCyan = 0xFFFF00, kYellow = 0x00FFFF, kRed = 0x0000FF, kGreen = 0x00FF00;
constexpr COLORREF kLightRed = 0x4040FF, kLightGreen = 0x40FF40, kWhite = 0xFFFFFF;

/// The built-in colour of each code, 1 to 15.
constexpr std::array<COLORREF, feed::ServerAlarm::kKindCount + 1> kKindColors{
    kWhite, kCyan,  kYellow,     kRed, kGreen, kRed, kRed, kLightRed,
    kGreen, kGreen, kLightGreen, kRed, kGreen, kRed, kRed, kGreen};

bool IsBuiltIn(int code)
{
    return code >= 1 && code <= feed::ServerAlarm::kKindCount;
}

/// The records of a block that the feed lends.
template <class Record>
std::vector<Record> CopyRecords(ByteView bytes)
{
    std::vector<Record> records(bytes.size() / sizeof(Record));
    std::memcpy(records.data(), bytes.data(), records.size() * sizeof(Record));
    return records;
}

/// The fields that order alarms of the same second: the code and the market.
auto PlaceOf(const VQSystemAlarm_Result& alarm)
{
    return std::pair(alarm.code.view(), alarm.market.view());
}

const std::vector<ListColumn<VQSystemAlarm_Result>>& Columns()
{
    using Alarm = VQSystemAlarm_Result;
    static const std::vector<ListColumn<Alarm>> columns{
        {"时间", 54, &Alarm::time, {.id = kTime, .align = ListAlign::Left}},
        {"名称", 54, [](const Alarm&) { return std::string(); }, {.id = kName}},
        {"成交价", 54, &Alarm::price, {.id = kPrice, .align = ListAlign::Right}},
        {"条件", 102, [](const Alarm&) { return std::string(); }, {.id = kText}},
    };
    return columns;
}

}  // namespace

std::string ServerAlarmText(const VQSystemAlarm_Result& alarm)
{
    switch (alarm.kind) {
    case Code::LargeOrder: return Format("大单 %d", alarm.value);
    case Code::LargeAmount: return Format("大额 %2.0f万", static_cast<double>(alarm.value));
    case Code::FastRise: return Format("快速上涨 %4.2f%%", alarm.value / 100.0);
    case Code::FastFall: return Format("快速下跌 %4.2f%%", alarm.value / 100.0);
    default: break;
    }
    static const auto names = [] {
        std::array<std::string, feed::ServerAlarm::kKindCount + 1> texts;
        for (const VQSystemAlarm_Item& kind : feed::DefaultServerAlarmKinds())
            texts[static_cast<std::size_t>(kind.code)] = kind.name.str();
        return texts;
    }();
    return IsBuiltIn(alarm.kind) ? names[static_cast<std::size_t>(alarm.kind)] : std::string();
}

ServerAlarmStore::ServerAlarmStore()
{
    for (DataSet& set : m_sets) {
        set.kinds = feed::DefaultServerAlarmKinds();
        for (VQSystemAlarm_Item& kind : set.kinds) {
            kind.options = VQSystemAlarm_Item::Shown;
            kind.textColor = kKindColors[static_cast<std::size_t>(kind.code)];
            kind.clientValues[0] = static_cast<std::uint32_t>(kind.code);
        }
    }
}

void ServerAlarmStore::TakeKinds(int set, std::uint32_t capacity, std::span<const VQSystemAlarm_Item> kinds)
{
    DataSet& data = Set(set);
    std::vector<VQSystemAlarm_Item> fresh(kinds.begin(), kinds.end());
    for (VQSystemAlarm_Item& kind : fresh) {
        if (const VQSystemAlarm_Item* own = KindOf(set, kind.code)) {
            kind.options = own->options;
            kind.textColor = own->textColor;
            kind.backColor = own->backColor;
            kind.clientValues = own->clientValues;
        }
    }
    data.kinds = std::move(fresh);
    data.hasKinds = true;
    data.capacity = capacity <= 100 ? kDefaultCapacity : capacity;
    data.received = 0;
    data.stored.clear();
    data.shown.clear();
}

ServerAlarmStore::Notice ServerAlarmStore::TakeAlarms(int set, std::span<const VQSystemAlarm_Result> alarms)
{
    DataSet& data = Set(set);
    if (!data.hasKinds || alarms.empty())
        return {};
    const std::size_t capacity = data.capacity;
    if (alarms.size() >= capacity) {
        data.stored.assign(alarms.end() - static_cast<std::ptrdiff_t>(capacity), alarms.end());
    } else {
        data.stored.insert(data.stored.end(), alarms.begin(), alarms.end());
        if (data.stored.size() > capacity)
            data.stored.erase(data.stored.begin(),
                              data.stored.begin() + static_cast<std::ptrdiff_t>(data.stored.size() - capacity));
    }
    data.received += static_cast<int>(alarms.size());
    std::ranges::stable_sort(data.stored, [](const VQSystemAlarm_Result& a, const VQSystemAlarm_Result& b) {
        return std::pair(a.time, PlaceOf(a)) < std::pair(b.time, PlaceOf(b));
    });
    Rebuild(set);

    Notice notice;
    for (const VQSystemAlarm_Result& alarm : alarms) {
        const VQSystemAlarm_Item* kind = KindOf(set, alarm.kind);
        if (!kind || !(kind->options & VQSystemAlarm_Item::Shown))
            continue;
        notice.bell |= (kind->options & VQSystemAlarm_Item::Bell) != 0;
        notice.popUp |= (kind->options & VQSystemAlarm_Item::PopUp) != 0;
    }
    return notice;
}

void ServerAlarmStore::Rebuild(int set)
{
    DataSet& data = Set(set);
    data.shown.clear();
    for (const VQSystemAlarm_Result& alarm : data.stored) {
        const VQSystemAlarm_Item* kind = KindOf(set, alarm.kind);
        if (kind && kind->options & VQSystemAlarm_Item::Shown)
            data.shown.push_back(alarm);
    }
}

const VQSystemAlarm_Item* ServerAlarmStore::KindOf(int set, int code) const
{
    const auto& kinds = Set(set).kinds;
    const auto found = std::ranges::find(kinds, code, &VQSystemAlarm_Item::code);
    return found == kinds.end() ? nullptr : &*found;
}

std::vector<VQSystemAlarm_Result> ServerAlarmStore::Since(int set, int& serial) const
{
    const DataSet& data = Set(set);
    if (!data.hasKinds || data.received == serial || data.stored.empty())
        return {};
    serial = data.received;
    return data.stored;
}

int CVQList_SystemDynAlarm::OnCreate()
{
    SetHeadDef(Columns());
    SetListStyle(17);
    // The kinds' colours are bright: they are meant for a dark list.
    SetListColor(0, 0);
    return 0;
}

void CVQList_SystemDynAlarm::ShowSet(int set)
{
    m_set = set;
    const auto& shown = m_store.Set(set).shown;
    SetListDataPointer(shown);
    if (!shown.empty())
        SetCursorLine(static_cast<int>(shown.size()) - 1, false);
}

void CVQList_SystemDynAlarm::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const auto* alarm = GetRecordData<VQSystemAlarm_Result>(record);
    if (!alarm)
        return;
    const int seconds = alarm->time & 0x1FFFF;
    switch (head.id) {
    case kTime: cell.text = Format("%2d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60); break;
    case kName:
        if (const auto found = SearchCode(alarm->code.view(), alarm->market.view()))
            cell.text = found->name.view().substr(0, 16);
        break;
    case kPrice:
        cell.text = Format("%4.3f", alarm->price / 10000.0);
        cell.textColor = alarm->flags & VQSystemAlarm_Result::kAbovePreviousClose   ? kRed
                         : alarm->flags & VQSystemAlarm_Result::kBelowPreviousClose ? kGreen
                                                                                    : kWhite;
        if (alarm->flags & VQSystemAlarm_Result::kLastTradeUp) {
            cell.mark = ListMark::Up;
            cell.markColor = kRed;
        } else if (alarm->flags & VQSystemAlarm_Result::kLastTradeDown) {
            cell.mark = ListMark::Down;
            cell.markColor = kGreen;
        }
        return;
    case kText: {
        const VQSystemAlarm_Item* kind = m_store.KindOf(m_set, alarm->kind);
        cell.text = IsBuiltIn(alarm->kind) ? ServerAlarmText(*alarm) : kind ? kind->name.str() : std::string();
        break;
    }
    default: break;
    }
    if (const VQSystemAlarm_Item* kind = m_store.KindOf(m_set, alarm->kind)) {
        const bool automatic = kind->options & VQSystemAlarm_Item::AutoColors && IsBuiltIn(alarm->kind);
        cell.textColor = automatic ? kKindColors[static_cast<std::size_t>(alarm->kind)] : kind->textColor;
        if (!automatic && kind->backColor)
            cell.back1 = cell.back2 = kind->backColor;
    }
}

void CVQList_SystemDynAlarm::OnLButtonDblClkOnListRecord(int line)
{
    if (const auto* alarm = GetRecordData<VQSystemAlarm_Result>(line))
        charts::ChangeChartTo(alarm->code.view(), alarm->market.view(), 0);
}

CVQView_SystemDynAlarm::CVQView_SystemDynAlarm() = default;
CVQView_SystemDynAlarm::~CVQView_SystemDynAlarm() = default;

int CVQView_SystemDynAlarm::OnCreate()
{
    if (CVQView::OnCreate() < 0)
        return -1;
    m_list = MakeWnd<CVQList_SystemDynAlarm>(m_store);
    m_list->Create(this, GetClientRect());
    return 0;
}

void CVQView_SystemDynAlarm::OnSize(CSize size)
{
    CVQView::OnSize(size);
    if (m_list)
        m_list->MoveWindow(GetClientRect());
}

// The feed hands each answer over while the command runs: what is kept is copied.
bool CVQView_SystemDynAlarm::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    const bool hongKong =
        command == kSystemAlarmKinds + kHongKongAlarmOffset || command == kSystemAlarms + kHongKongAlarmOffset;
    const std::uint32_t plain = hongKong ? command - kHongKongAlarmOffset : command;
    if ((plain != kSystemAlarmKinds && plain != kSystemAlarms) || !argument)
        return CVQView::OnVQProcessor(command, argument);
    const auto& block = *argument.As<const SystemAlarmBlock*>();
    const int set = hongKong ? 1 : 0;
    if (plain == kSystemAlarmKinds) {
        m_store.TakeKinds(set, block.head.ringCapacity, CopyRecords<VQSystemAlarm_Item>(block.items));
    } else {
        const ServerAlarmStore::Notice notice = m_store.TakeAlarms(set, CopyRecords<VQSystemAlarm_Result>(block.items));
        if (notice.bell)
            Ring();
        if (notice.popUp)
            ActiveVQView(*this);
    }
    if (m_list)
        m_list->ShowSet(set);
    return true;
}

void CVQView_SystemDynAlarm::Ring()
{
    bellFrequency = std::max(bellFrequency, 550);
    if (bellLength < 5)
        bellLength = 25;
    bellLength = std::min(bellLength, 200);
    Beep(bellFrequency, bellLength);
}

}  // namespace tt::quotes::alarms
