#include "quotes/hub/alarms/AlarmService.h"
#include "frameworkapi/framework/FirstScreen.h"

#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/Application.h"
#include "quotes/hub/alarms/AlarmDocument.h"
#include "quotes/hub/alarms/AlarmThreads.h"
#include "quotes/hub/alarms/ServerAlarmList.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/MarketFiles.h"

namespace tt::quotes::alarms {

AlarmService::~AlarmService()
{
    OnCloseUserDocument();
}

namespace {

CVQView_SystemDynAlarm* ServerAlarmView()
{
    return dynamic_cast<CVQView_SystemDynAlarm*>(FindVQView(kSystemAlarmViewId));
}

// Only a terminal that takes its quotes from the servers shows their alarms: a relay or a data server serves them.
// The view is there in every mode, since the program's own alarm lists read the servers' alarms from it.
bool ShowsServerAlarms()
{
    return DataService().Setup().mode == DataMode::Terminal;
}

}  // namespace

void AlarmService::AddCommands(CommandTable& commands)
{
    commands.insert({
        GetServerAlarms.Serve([](const GUID&, int& serial, int set) {
            CVQView_SystemDynAlarm* view = ServerAlarmView();
            return view ? view->Store().Since(set, serial) : std::vector<VQSystemAlarm_Result>();
        }),
        GetServerAlarmName.Serve([](const GUID&, int kind, int set) {
            CVQView_SystemDynAlarm* view = ServerAlarmView();
            const VQSystemAlarm_Item* item = view ? view->Store().KindOf(set, kind) : nullptr;
            return item ? item->name.str() : std::string();
        }),
        // The markets are served again, after a login or a new trading day: the servers of the new links are told
        // afresh what the alarms watch for.
        ResetAlarmBits.Serve([](std::uint32_t) {
            PostToUiThread([] {
                for (CVQView* view : GetVQViewRegistList()) {
                    if (auto* alarms = dynamic_cast<CVQViewSysAlarm*>(view))
                        alarms->PostMessage(WM_VQPROCESSOR, CVQViewSysAlarm::kSubscribeAgain);
                }
            });
        }),
    });
}

void AlarmService::OnCreate()
{
    RegistVQFileType(kAlarmDocuments, RuntimeClassOf<CZelPLXAlarm>());
    LoadDockView({.id = kSystemAlarmViewId,
                  .title = "服务器系统报警",
                  .viewClass = RuntimeClassOf<CVQView_SystemDynAlarm>(),
                  .place = DockPlace::Bottom,
                  .size = {300, 200},
                  .listed = ShowsServerAlarms()});
    Listen();
}

// A closing stops the workers, and the next user's documents bring their alarm views again.
void AlarmService::OnOpenUserDocument()
{
    Listen();
    if (IsServerMode(DataService().Setup().mode) && CVQSystemAlarmThread::IsWanted()) {
        if (!m_relayAlarms)
            m_relayAlarms = std::make_unique<CVQSystemAlarmThread>(Engine());
        m_relayAlarms->Start();
    }
}

// The servers' alarms are kept from the first on, whether or not the user looks at them. Their band is in the first
// screen, which a band that came later would lay out anew (12 to 17 ms once the window is on the screen, against 1 to
// 1.5 before it), but it is filled once that screen is drawn: the alarms of this start are not in before then.
void AlarmService::OnAfterOpenUserDocument()
{
    if (!ShowsServerAlarms())
        return;
    auto* bar = dynamic_cast<CVQSvrSystemAlarmInRebar*>(
        LoadToolReBarToFrame(CVQSvrSystemAlarmInRebar::kBarId, "服务器系统报警",
                             RuntimeClassOf<CVQSvrSystemAlarmInRebar>(), 2 * CVQSvrSystemAlarmInRebar::kRowHeight + 6));
    AfterFirstScreen([bar = WndRef(bar)] {
        if (auto* view = dynamic_cast<CVQView_SystemDynAlarm*>(GetVQView(kSystemAlarmViewId)))
            view->LinkBar(bar);
    });
}

void AlarmService::OnCloseUserDocument()
{
    if (m_relayAlarms)
        m_relayAlarms->Stop();
    DestroyFrameBar(CVQSvrSystemAlarmInRebar::kBarId);
    Engine().SetDataFeedCallbackFuncPtr({});
    Alarms().Stop();
}

// The alarms stop as the quit begins: the documents are saved next, with every alarm raised until then, and nothing
// changes them after their save. An alarm that would have come later is not raised, as the program is ending.
void AlarmService::OnBeginQuit()
{
    Alarms().Stop();
    for (CVQView* view : GetVQViewRegistList()) {
        if (auto* alarms = dynamic_cast<CVQViewSysAlarm*>(view))
            alarms->TakeRaisedAlarms();
    }
}

// What changed meanwhile is tested now.
void AlarmService::OnCancelQuit()
{
    Listen();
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
