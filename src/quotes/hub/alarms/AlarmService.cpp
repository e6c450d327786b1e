#include "quotes/hub/alarms/AlarmService.h"

#include "quotes/hub/alarms/AlarmDocument.h"
#include "quotes/hub/alarms/AlarmThreads.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes::alarms {

AlarmService::~AlarmService()
{
    OnCloseUserDocument();
}

void AlarmService::OnCreate()
{
    // Called inside the engine's lock after every applied quote, also those of the block indexes: it only notes the
    // security.
    Engine().SetDataFeedCallbackFuncPtr([](StockPosition position) { Alarms().Push(position); });
    Alarms().Start();
    RegistVQFileType(kAlarmDocuments, RuntimeClassOf<CZelPLXAlarm>());
}

void AlarmService::OnCloseUserDocument()
{
    Engine().SetDataFeedCallbackFuncPtr({});
    Alarms().Stop();
}

}  // namespace tt::quotes::alarms
