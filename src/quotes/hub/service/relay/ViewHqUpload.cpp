/*
 * Shows the relay's upload connections in a list, one line each, and turns menu commands into
 * calls on the connection list. The list window holds only a reference to connections that the
 * relay service owns, so the view cannot open without that service. The view's timer calls Show
 * once a second; Show joins the connections with the network links by link id and passes the
 * result to ShowConnections.
 */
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

/// Whether it has a link, or is about to have one.
bool IsUnderway(const UploadConnection& connection)
{
    // A session counts whatever the state, and Connecting or Waiting counts without one, so a
    // connection in either state is offered stopping rather than a second start.
    const LinkState state = connection.service.GetState();
    return connection.service.HasSession() || state == LinkState::Connecting || state == LinkState::Waiting;
}

}  // namespace

int CVQWndHqUploadList::OnCreate()
{
    if (ConnectionListWnd::OnCreate() < 0)
        return -1;
    Show();
    return 0;
}

void CVQWndHqUploadList::Show()
{
    // The link list counts the bytes of each session's link.
    std::map<std::int64_t, VZLinkInfo> links;
    for (VZLinkInfo& link : CVZNetWorkServer::Links())
        links.emplace(link.id, std::move(link));
    std::vector<ConnectionState> states;
    for (const auto& connection : m_list.Connections()) {
        // The state refers to the connection's own settings and service, so it must not outlive
        // this call.
        ConnectionState& state = states.emplace_back(connection->stored, connection->service);
        state.hasLink = connection->service.HasSession();
        state.transfer = connection->service.Transfer();
        // Without a matching link the traffic stays unset, which is distinct from a link that has
        // carried 0 bytes.
        if (const auto link = links.find(connection->service.LinkId()); link != links.end())
            state.traffic = {static_cast<std::uint64_t>(link->second.sent),
                             static_cast<std::uint64_t>(link->second.received)};
    }
    ShowConnections(*this, m_counters, states);
}

bool CVQWndHqUploadList::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    if (command == StartAll || command == StopAll) {
        if (command == StartAll)
            m_list.StartAll();
        else
            m_list.StopAll();
        // Redraws at once instead of leaving the old states up until the next timer tick.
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
        // A disabled connection can be neither started nor stopped; canStart also governs deleting
        // it and switching its automatic state.
        const bool canStart = !disabled && !IsUnderway(*selected);
        menu.Add(Start, "启动").Enable(canStart);
        menu.Add(Stop, "停止").Enable(!disabled && IsUnderway(*selected));
        AddConnectionItems(menu, *selected, canStart);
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
