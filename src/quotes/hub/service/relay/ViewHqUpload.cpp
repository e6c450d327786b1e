#include "quotes/hub/service/relay/ViewHqUpload.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/relay/DialogSetHqReceive.h"
#include "quotes/hub/service/relay/RelayService.h"

#include <map>

namespace tt::quotes {

namespace {

constexpr UINT kRefreshTimer = 1000;
constexpr int kSecond = 1000;

using LinkState = CVQHqUploadService::State;

std::string StateText(const UploadConnection& connection)
{
    switch (connection.stored.loginMode) {
    case LoginMode::Automatic: return connection.service.HasSession() ? "运行" : "自动";
    case LoginMode::Manual: return "手动";
    case LoginMode::Disabled: break;
    }
    return "禁用";
}

/// Whether it has a link, or is about to have one.
bool IsUnderway(const UploadConnection& connection)
{
    const LinkState state = connection.service.GetState();
    return connection.service.HasSession() || state == LinkState::Connecting || state == LinkState::Waiting;
}

}  // namespace

ReceiveLine CVQWndHqUploadList::LineOf(const UploadConnection& connection, std::int64_t seconds)
{
    const StoredConnection& stored = connection.stored;
    ReceiveLine line{.state = StateText(connection),
                     .server = stored.name.str(),
                     .address = stored.address.str(),
                     .port = stored.port,
                     .status = connection.service.StatusText(),
                     .user = stored.user.str()};
    if (connection.service.GetState() == LinkState::Connected) {
        const std::optional<int> clearing = ClearingMarket();
        line.status = clearing ? Format("%s正在清盘...", Engine().GetExchangeName(*clearing)) : ConnectedText(seconds);
    } else if (!connection.service.HasSession() && stored.loginMode == LoginMode::Disabled) {
        line.status = "禁用";
    }
    return line;
}

int CVQWndHqUploadList::OnCreate()
{
    if (CVQSelectList::OnCreate() < 0)
        return -1;
    SetWindowText("动态行情发送");
    EnableSort(false);
    SetHeadDef(ConnectionColumns());
    Show();
    return 0;
}

void CVQWndHqUploadList::Show()
{
    // The link list counts the bytes of each session's link.
    std::map<std::int64_t, VZLinkInfo> links;
    for (VZLinkInfo& link : CVZNetWorkServer::Links())
        links.emplace(link.id, std::move(link));
    const auto& connections = m_list.Connections();
    m_counters.resize(connections.size());
    std::vector<ReceiveLine> lines;
    const std::int64_t now = Clock::Ticks();
    for (std::size_t n = 0; n < connections.size(); ++n) {
        const UploadConnection& connection = *connections[n];
        Counters& counters = m_counters[n];
        const bool connected = connection.service.GetState() == LinkState::Connected;
        if (!connected) {
            counters.connectedAt = 0;
        } else if (counters.connectedAt == 0) {
            counters.connectedAt = now;
            counters.since = ConnectedSince();
        }
        ReceiveLine line = LineOf(connection, (now - counters.connectedAt) / kSecond);
        if (const auto link = links.find(connection.service.LinkId()); link != links.end()) {
            line.sentRate = link->second.sent - std::min(link->second.sent, counters.sent);
            line.receivedRate = link->second.received - std::min(link->second.received, counters.received);
            line.sent = counters.sent = link->second.sent;
            line.received = counters.received = link->second.received;
        }
        if (connected)
            line.connectedSince = counters.since;
        lines.push_back(std::move(line));
    }
    const int cursor = GetCursorLine();
    SetListData(std::move(lines));
    SetCursorLine(std::max(cursor, 0));
}

std::optional<std::size_t> CVQWndHqUploadList::Selected() const
{
    const int record = GetDataBufferRecord(GetCursorLine());
    return record >= 0 && static_cast<std::size_t>(record) < m_list.Connections().size()
               ? std::optional(static_cast<std::size_t>(record))
               : std::nullopt;
}

void CVQWndHqUploadList::AddConnectionByDialog()
{
    CDialog_SetHqReceive dialog;
    dialog.receives = false;
    dialog.SetNewRecord({});
    if (dialog.DoModal(this) != IDOK || !m_list.Add(dialog.Edited()))
        return;
    m_list.Save();
    Show();
}

void CVQWndHqUploadList::ModifySelected()
{
    const std::optional<std::size_t> index = Selected();
    if (!index)
        return;
    CDialog_SetHqReceive dialog;
    dialog.receives = false;
    dialog.SetEditRecord(m_list.At(*index)->stored);
    if (dialog.DoModal(this) == IDOK)
        m_list.Change(*index, dialog.Edited());
    m_list.Save();
    Show();
}

void CVQWndHqUploadList::DeleteSelected()
{
    const std::optional<std::size_t> index = Selected();
    if (!index || VQMessageBox(this, "确信删除吗?(Y/N)", "删除", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_list.Remove(*index);
    m_list.Save();
    Show();
}

bool CVQWndHqUploadList::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    const std::optional<std::size_t> index = Selected();
    UploadConnection* selected = index ? m_list.At(*index) : nullptr;
    switch (command) {
    case Start:
        if (index)
            m_list.Start(*index);
        break;
    case Stop:
        if (index)
            m_list.Stop(*index);
        break;
    case ManualState:
    case AutomaticState:
        if (selected)
            selected->automatic = command == AutomaticState;
        break;
    case Modify: ModifySelected(); break;
    case Delete: DeleteSelected(); break;
    case AddConnection:
    case AddFromToolbar: AddConnectionByDialog(); break;
    case StartAll: m_list.StartAll(); break;
    case StopAll: m_list.StopAll(); break;
    default: return CVQSelectList::OnVQProcessor(command, argument);
    }
    Show();
    return true;
}

void CVQWndHqUploadList::OnLButtonDblClkOnListRecord(int /*line*/)
{
    ModifySelected();
}

// Upload connections run side by side: each is started and stopped on its own.
void CVQWndHqUploadList::OnContextMenu(CPoint screenPoint)
{
    CMenu menu;
    const std::optional<std::size_t> index = Selected();
    if (const UploadConnection* selected = index ? m_list.At(*index) : nullptr) {
        const bool disabled = selected->stored.loginMode == LoginMode::Disabled;
        const bool canStart = !disabled && !IsUnderway(*selected);
        menu.Add(Start, "启动").Enable(canStart);
        menu.Add(Stop, "停止").Enable(!disabled && IsUnderway(*selected));
        if (selected->stored.loginMode == LoginMode::Automatic) {
            menu.AddSeparator();
            menu.Add(AutomaticState, "自动状态").Radio(selected->automatic).Enable(canStart);
            menu.Add(ManualState, "手工状态").Radio(!selected->automatic).Enable(canStart);
        }
        menu.AddSeparator();
        menu.Add(Delete, "删除").Enable(canStart);
        menu.Add(Modify, "修改设置");
        menu.AddSeparator();
    }
    menu.Add(AddConnection, "新增上载服务");
    if (!m_list.Connections().empty()) {
        menu.Add(StartAll, "启动所有上载服务");
        menu.Add(StopAll, "停止所有上载服务");
    }
    menu.TrackPopupMenu(screenPoint, *this);
}

int CVQViewHqUpload::OnCreate()
{
    if (CVQView::OnCreate() < 0)
        return -1;
    auto* relay = DataService().FindPart<RelayService>();
    if (!relay)
        return -1;
    m_list = MakeWnd<CVQWndHqUploadList>(relay->Uploads()).release();
    m_list->DeleteOnDestroy();
    m_list->Create(this, GetClientRect());
    SetWindowText("动态行情发送");
    SetTimer(kRefreshTimer, kSecond);
    return 0;
}

void CVQViewHqUpload::OnSize(CSize size)
{
    CVQView::OnSize(size);
    if (m_list)
        m_list->MoveWindow(GetClientRect());
}

void CVQViewHqUpload::OnTimer(UINT id)
{
    if (id == kRefreshTimer && m_list)
        m_list->Show();
}

}  // namespace tt::quotes
