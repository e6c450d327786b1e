#include "quotes/hub/service/relay/ViewHqUpload.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/relay/RelayService.h"

#include <map>

namespace tt::quotes {

namespace {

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
        const bool connected = connection.service.GetState() == LinkState::Connected;
        LineCounters& counters = m_counters[n];
        ReceiveLine line = LineOf(connection, counters.Connected(connected, now));
        if (connected)
            line.connectedSince = counters.since;
        if (const auto link = links.find(connection.service.LinkId()); link != links.end())
            counters.Count(static_cast<std::uint64_t>(link->second.sent),
                           static_cast<std::uint64_t>(link->second.received), line);
        lines.push_back(std::move(line));
    }
    ShowLines(*this, std::move(lines));
}

bool CVQWndHqUploadList::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    if (command == StartAll || command == StopAll) {
        if (command == StartAll)
            m_list.StartAll();
        else
            m_list.StopAll();
        Show();
        return true;
    }
    return OnConnectionCommand(command) || CVQSelectList::OnVQProcessor(command, argument);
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
    m_list = Host(MakeWnd<CVQWndHqUploadList>(relay->Uploads()), "动态行情发送");
    return 0;
}

void CVQViewHqUpload::OnTimer(UINT id)
{
    if (id == kRefreshTimer && m_list)
        m_list->Show();
}

}  // namespace tt::quotes
