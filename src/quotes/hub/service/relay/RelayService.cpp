#include "quotes/hub/service/relay/RelayService.h"

#include "base/Format.h"
#include "base/IniFile.h"
#include "base/Log.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/alarms/AlarmService.h"
#include "quotes/hub/api/DataCommands.h"
#include "quotes/hub/api/RelayRegistry.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/DelayedQuotes.h"
#include "quotes/hub/service/MarketFiles.h"
#include "quotes/hub/service/relay/DialogHQService.h"
#include "quotes/hub/service/relay/ViewHqReceive.h"
#include "quotes/hub/service/relay/ViewHqUpload.h"
#include "quotes/hub/service/relay/ViewHqUsers.h"
#include "quotes/hub/service/relay/ViewTsdb.h"

namespace tt::quotes {

namespace {

/// Ports below this are nobody's: a port number that low is a mistake in the settings.
constexpr int kLowestPort = 10;

/// The relay program's own lines in the home page's status log, which mark where one run of it begins and ends.
constexpr int kProgramLine = -2;
constexpr std::string_view kProgramStarted = "***行情转发程序启动!***";
constexpr std::string_view kReceiveOpened = "***动态行情接收服务已经打开!***";
constexpr std::string_view kProgramClosed = "***行情转发程序正常关闭!***";
/// What the relay program's main window says it is, in front of what the program says of its data.
constexpr std::string_view kReceiveCaption = "行情接收服务器";
/// The item of the menu 文件 that starts the service, once it runs.
constexpr std::string_view kRunningItem = "动态行情服务已经启动";

void PostProgramLine(std::string_view line)
{
    registry::PostStatusLine(kProgramLine, "", line);
}

/// Once for the program's run: a change of user opens the document again under the same caption.
void ShowReceiveCaption()
{
    CVQMainFrame* frame = GetVQMainFrame();
    if (!frame)
        return;
    const std::string caption = frame->GetWindowText();
    if (!caption.starts_with(kReceiveCaption))
        frame->SetWindowText(caption.empty() ? std::string(kReceiveCaption)
                                             : Format("%s - %s", kReceiveCaption, caption));
}

CommandHandler MenuItem(std::function<void()> action)
{
    return [action = std::move(action)](const ResourceCommand&) {
        action();
        return CommandValue();
    };
}

}  // namespace

RelayService::~RelayService()
{
    Stop();
}

void RelayService::AddCommands(CommandTable& commands)
{
    commands[DATA_SET_HQ_SERVICE] = [this](const ResourceCommand&) { return OnSetHQService(); };
    commands[DATA_START_HQ_SERVICE] = [this](const ResourceCommand&) { return OnStartHQService(); };
    commands.insert(
        InstallUserCheck.Serve([shared = m_shared](const UserCheck& check) { shared->SetUserCheck(check); }));
    m_shared->delayedHongKong = [] {
        const auto* delayed = DataService().FindPart<DelayedQuotes>();
        return delayed ? delayed->GetDelayDynHqData(Market::HK) : nullptr;
    };
    m_shared->hongKongServices = [] { return Feed().HongKongServices(); };
    m_shared->hongKongServicesVersion = [] { return Feed().HongKongServicesVersion(); };
    commands[static_cast<std::uint32_t>(DataMenu::SetService)] = MenuItem([this] { OnSetHQService(); });
    commands[static_cast<std::uint32_t>(DataMenu::StartService)] = MenuItem([this] { StartFromMenu(); });
}

// A server keeps its settings; a terminal that starts the service by command takes the defaults until it saves.
void RelayService::OnOpenUserDocument()
{
    if (IsServerMode(DataService().Setup().mode)) {
        m_file.Read();
        if (!m_menuShown) {
            // Once the service runs, its start item says so where it stands, and the menu keeps its order.
            SetMainFramePopupMenu("文件", [this](CMenu& items) {
                items.Add("服务设置", [this] { OnSetHQService(); });
                items.Add(IsRunning() ? kRunningItem : "启动服务", [this] { StartFromMenu(); });
            });
            m_menuShown = true;
        }
    }
    if (DataService().Setup().mode == DataMode::Relay) {
        PostProgramLine(kProgramStarted);
        ShowReceiveCaption();
        DataService().Counters().relayUpkeep = false;
        LoadDockView({.id = CVQWndHqReceiveList::kViewId,
                      .title = "动态行情接收",
                      .viewClass = RuntimeClassOf<CVQViewHqReceive>(),
                      .place = DockPlace::Bottom,
                      .size = {600, 200}});
        LoadDockView({.id = CVQWndHqUploadList::kViewId,
                      .title = "动态行情发送",
                      .viewClass = RuntimeClassOf<CVQViewHqUpload>(),
                      .place = DockPlace::Bottom,
                      .size = {600, 200}});
        LoadDockView({.id = CVQWndHqUserList::kViewId,
                      .title = "动态行情用户",
                      .viewClass = RuntimeClassOf<CVQViewHqUsers>(),
                      .place = DockPlace::Bottom,
                      .size = {600, 200}});
        LoadDockView({.id = CVQWndTSDBServiceList::kViewId,
                      .title = "TSDB服务器连接",
                      .viewClass = RuntimeClassOf<CVQViewTSDB>(),
                      .place = DockPlace::Bottom,
                      .size = {600, 200}});
        PostProgramLine(kReceiveOpened);
    }
    Publish();
}

// A relay receives its quotes through its connections: their list is opened with the document, the others are only
// offered.
void RelayService::OnAfterOpenUserDocument()
{
    if (DataService().Setup().mode == DataMode::Relay) {
        if (CVQView* receive = GetVQView(CVQWndHqReceiveList::kViewId))
            ShowVQView(*receive);
        m_shared->updates = &DataService().Counters().updates;
        m_uploadLinks.emplace();
        m_uploads.Read();
        constexpr int kCheckMilliseconds = 1000;
        m_uploadChecks.Start(kCheckMilliseconds, [this] { m_uploads.Supervise(); });
    }
    if (IsServerMode(DataService().Setup().mode) && m_file.settings.startWithDocument == 1)
        OnStartHQService();
}

void RelayService::OnCloseUserDocument()
{
    m_uploadChecks.Stop();
    m_uploads.StopAll();
    Stop();
    m_uploadLinks.reset();
    if (DataService().Setup().mode == DataMode::Relay)
        PostProgramLine(kProgramClosed);
}

bool RelayService::OnStartHQService()
{
    if (IsRunning())
        return true;
    m_shared->updates = &DataService().Counters().updates;
    const auto* alarms = DataService().FindPart<alarms::AlarmService>();
    m_shared->alarms = alarms && alarms->RelayAlarms() ? &alarms->RelayAlarms()->Alarms() : nullptr;
    m_pusher = std::make_unique<RelayPusher>(Engine(), *m_shared);
    m_shared->miniClients = MiniClientRules::Read(GetSettingsFile());
    if (DataService().Setup().mode == DataMode::Relay)
        m_shared->onlineInfo = GetPrivateProfileInt_UserDef("SendHQ_OnlineInfo") != 0;

    const VQHQSERVICE_SET& settings = m_file.settings;
    const std::uint32_t markets = DataService().Setup().markets;
    for (std::size_t n = 0; n < settings.ports.size(); ++n) {
        const int port = settings.ports[n];
        if (!settings.portEnabled[n] || port < kLowestPort)
            continue;
        const auto makeSession = [shared = m_shared, markets] {
            return std::make_unique<CVQNetFrameProcessor_HQServer>(Engine(), markets, shared);
        };
        if (CVZNetWorkServer::CreateServer(static_cast<unsigned short>(port), kServerName, makeSession,
                                           CVQNetFrameProcessor_HQServer::PortOptions())) {
            m_listening.push_back(port);
            LogInfo("%s: 侦听端口 %d", kServerName, port);
        } else {
            VQMessageBox(GetVQMainFrame(), Format("行情服务器启动失败!\n\n侦听端口: %d", port), kServerName,
                         MB_ICONERROR);
        }
    }
    if (!IsRunning())
        m_pusher.reset();
    m_file.settings.updateCheckSuspended = 0;
    // A service started by command, in a terminal that offers no start item, says that it runs all the same.
    if (IsRunning() && GetVQMainFrame() && !std::exchange(m_menuShown, true))
        SetMainFramePopupMenu("文件", kRunningItem, [this] { ShowListening(); });
    return IsRunning();
}

// A port that fails says so by itself; one that listens would otherwise leave the user with nothing to see.
void RelayService::StartFromMenu()
{
    if (OnStartHQService())
        ShowListening();
}

void RelayService::ShowListening() const
{
    std::string ports;
    for (const int port : m_listening)
        ports += Format(" %d", port);
    VQMessageBox(GetVQMainFrame(), Format("行情服务器已经启动!\n\n侦听端口:%s", ports), kServerName,
                 MB_ICONINFORMATION);
}

CVQHqUploadService::SessionMaker RelayService::UploadSessions()
{
    return [shared = m_shared](std::shared_ptr<UploadLink> link) -> std::unique_ptr<CVZNetWorkServer> {
        link->offersStreams = DataService().Setup().mode == DataMode::Relay;
        return std::make_unique<CVQNetFrameProcessor_HQServer>(Engine(), DataService().Setup().markets, shared,
                                                               std::move(link));
    };
}

void RelayService::Stop()
{
    for (const int port : std::exchange(m_listening, {}))
        CVZNetWorkServer::DestroyServer(static_cast<unsigned short>(port));
    m_pusher.reset();
}

bool RelayService::OnSetHQService()
{
    CDialog_HQService dialog(m_file);
    if (dialog.DoModal(GetVQMainFrame()) != IDOK)
        return false;
    SetSettings(dialog.Edited());
    if (IsRunning())
        VQMessageBox(GetVQMainFrame(), "行情通讯服务已经启动, 您的本次修改将在下次程序启动时生效!", "信息",
                     MB_ICONINFORMATION);
    return true;
}

void RelayService::SetSettings(const ServiceSettingsFile& file)
{
    m_file = file;
    if (!m_file.Save())
        LogError("Telecom.set 不能保存");
    Publish();
}

void RelayService::Publish()
{
    RelayPacing& pacing = m_shared->pacing;
    pacing.rankingSeconds = StoredRankingSeconds(m_file.settings.rankingSeconds);
    pacing.backgroundPush = m_file.settings.backgroundPush == 1;
    pacing.pushSeconds = m_file.settings.pushSeconds;
}

}  // namespace tt::quotes
