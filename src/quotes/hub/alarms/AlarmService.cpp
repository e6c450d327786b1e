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
    RegistVQFileType(kAlarmDocuments, RuntimeClassOf<CZelPLXAlarm>());
    Listen();
}

// A closing stops the workers, and the next user's documents bring their alarm views again.
void AlarmService::OnOpenUserDocument()
{
    Listen();
}

void AlarmService::OnCloseUserDocument()
{
    Engine().SetDataFeedCallbackFuncPtr({});
    Alarms().Stop();
}

void AlarmService::Listen()
{
    if (Alarms().IsRunning())
        return;
    // Called inside the engine's lock after every applied quote, also those of the block indexes: it only notes the
    // security.
    Engine().SetDataFeedCallbackFuncPtr([](StockPosition position) { Alarms().Push(position); });
    Alarms().Start();
}

}  // namespace tt::quotes::alarms
