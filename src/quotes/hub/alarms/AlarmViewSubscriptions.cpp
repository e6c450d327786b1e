#include "quotes/hub/alarms/AlarmDocument.h"

#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/MarketFiles.h"

namespace tt::quotes::alarms {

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

}  // namespace tt::quotes::alarms
