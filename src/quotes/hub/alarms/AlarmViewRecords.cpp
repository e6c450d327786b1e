/*
 * Turns the alarms that the workers raise into the view's records and spreads them to the list,
 * the alarm bar, the document's alarm class and the user's own selection. A raised alarm waits in
 * a queue behind its mutex until the window thread takes the whole queue; what follows works on
 * the records without a lock. The methods that add or delete records also bring the list up to
 * date and mark the document modified. Just before a save, the records and the engine's watermarks
 * are copied into the members registered for saving.
 */
#include "quotes/hub/alarms/AlarmDocument.h"

#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/ClassLists.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes::alarms {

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

void CVQViewSysAlarm::RaiseAlarm(const RaisedAlarm& raised)
{
    VQAlarmData alarm = raised.alarm;
    alarm.reserved = 0;
    alarm.count = 0;
    m_records.push_back(alarm);
    if (CVQAlarmInRebar* bar = AlarmBar())
        bar->PushAlarm(alarm);
    // The alarmed positions stay sorted and unique, so the class is published only at a security's
    // first alarm. With 5 and 9 kept, an alarm for 7 goes between them; a second one for 7 changes
    // nothing here.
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

void CVQViewSysAlarm::TakeRaisedAlarms()
{
    std::vector<RaisedAlarm> raised;
    {
        const std::scoped_lock lock(m_raised->mutex);
        // The swap leaves the queue empty, which makes the next raise post a new call. The alarms
        // are then handled with the mutex free, so a worker never waits for the list or the bell.
        raised.swap(m_raised->alarms);
    }
    for (const RaisedAlarm& alarm : raised)
        RaiseAlarm(alarm);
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
        // A position whose row lies outside the market's code table still becomes a member, with
        // its market and position but no code.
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
    // Forgotten too, so that the next alarm of any security counts as its first and publishes the
    // class again.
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
    // The system's own kinds end here, as does an own alarm that the engine no longer holds.
    return {};
}

void CVQViewSysAlarm::OnBeforeSaveRegistSaveData()
{
    // These are the objects that OnCreate registered, so they have to be filled before the
    // framework writes them.
    m_history = KeptHistory(m_records, m_keeping);
    m_watermarks = m_engine.Watermarks();
}

}  // namespace tt::quotes::alarms
