#pragma once

// "动态行情接收": the list of the relay's receive connections, and the view that hosts it.

#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/service/relay/ReceiveList.h"

namespace tt::quotes {

/// What a line of the list shows of a connection.
struct ReceiveLine {
    std::string state;  ///< how it starts, and whether it runs
    std::string server, address;
    int port = 0;
    std::string status, information;
    std::int64_t sentRate = 0, receivedRate = 0, sent = 0, received = 0;  ///< bytes, those of the last second
    std::string connectedSince, transfer, user;
    std::string userName;  ///< what the server calls the user
};

/// The columns of a list of connections.
std::vector<ListColumn<ReceiveLine>> ConnectionColumns();
/// How long a connection has been connected, as its status says it.
std::string ConnectedText(std::int64_t seconds);
/// Now, as the column "连接时间" shows when a connection came up.
std::string ConnectedSince();
/// The market of the engine that is being cleared, if any.
std::optional<int> ClearingMarket();

/// A connection as its line shows it, in either list.
struct ConnectionState {
    struct Traffic {
        std::uint64_t sent = 0, received = 0;
    };

    const StoredConnection& stored;
    const UpstreamConnection& service;
    bool hasLink = false;
    std::optional<Traffic> traffic = {};  ///< the bytes of its link, while it has one
    std::string information = {};         ///< what the link tells while it is connected
    std::string userName = {};            ///< what the server calls the user, once it has said
    std::string transfer = {};            ///< what is being sent or fetched over the link now
    int silentSeconds = 0;                ///< while it watches for silence: since the server last sent anything
};

/// What a connection's line keeps between refreshes: when the link came up, and the bytes counted at the last.
struct LineCounters {
    std::int64_t connectedAt = 0;  ///< ticks, 0 while not connected
    std::string since;
    std::uint64_t sent = 0, received = 0;

    /// The line of the connection now.
    ReceiveLine Line(const ConnectionState& connection, std::int64_t now);

private:
    /// The seconds that the link has been up; 0 while it is not.
    std::int64_t Connected(bool connected, std::int64_t now);
    /// Shows the bytes of the last second and in all.
    void Count(ConnectionState::Traffic traffic, ReceiveLine& line);
};

/// Shows a line for each connection, keeping the list's cursor line and a line's counters between refreshes.
void ShowConnections(CVQSelectList& list, std::vector<LineCounters>& counters,
                     const std::vector<ConnectionState>& connections);

/// The record of the list's cursor line, among `count`; none without one.
std::optional<std::size_t> CursorRecord(const CVQSelectList& list, std::size_t count);

/// What the receive and the upload lists share: the commands on a connection, and its settings dialog. `List` is
/// the list of connections, each with its `stored` settings and its `automatic` state.
template <class List>
class ConnectionListWnd : public CVQSelectList {
public:
    enum Command : std::uint32_t {
        Start = 51000,
        Stop = 51001,
        ManualState = 51002,
        AutomaticState = 51003,
        Modify = 51005,
        Delete = 51006,
        AddConnection = 51007,
        AddFromToolbar = 32771,
    };

protected:
    /// `receives` names the dialog's kind of connection, and the list's title.
    ConnectionListWnd(List& list, bool receives) : m_connections(list), m_receives(receives) {}

    int OnCreate() override;

    /// Shows the connections as they stand.
    virtual void Show() = 0;
    /// The commands above; false for any other.
    bool OnConnectionCommand(std::uint32_t command);
    void OnLButtonDblClkOnListRecord(int line) override;
    std::optional<std::size_t> Selected() const { return CursorRecord(*this, m_connections.Connections().size()); }
    void AddConnectionByDialog();
    void ModifySelected();
    void DeleteSelected();
    /// The items of the selected connection that both lists have: its state, deleting and changing it. `canStart`
    /// enables what may be done only while it is not running.
    template <class Connection>
    void AddConnectionItems(CMenu& menu, const Connection& selected, bool canStart)
    {
        if (selected.stored.loginMode == LoginMode::Automatic) {
            menu.AddSeparator();
            menu.Add(AutomaticState, "自动状态").Radio(selected.automatic).Enable(canStart);
            menu.Add(ManualState, "手工状态").Radio(!selected.automatic).Enable(canStart);
        }
        menu.AddSeparator();
        menu.Add(Delete, "删除").Enable(canStart);
        menu.Add(Modify, "修改设置");
        menu.AddSeparator();
    }

private:
    List& m_connections;
    bool m_receives;
};

/// The list: a line for each connection, its menu, and the supervision that runs them once a second.
class CVQWndHqReceiveList : public ConnectionListWnd<ReceiveList> {
public:
    /// The view id under which the frame offers the receive list.
    static constexpr int kViewId = 1035;
    static constexpr std::uint32_t ReceiveMarketAgain = 51100;  ///< + the market

    CVQWndHqReceiveList();
    ~CVQWndHqReceiveList() override;

    int OnCreate() override;
    void OnDestroy() override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;
    /// Once a second.
    void Supervise();
    /// Stops every connection, as the user document closes.
    void OnDisconnectAll();
    ReceiveList& Connections() { return m_list; }

protected:
    void OnContextMenu(CPoint screenPoint) override;

private:
    void Show() override;

    ReceiveList m_list;
    std::vector<LineCounters> m_counters;
    bool m_firstOpen = false;
};

/// A view that hosts one list window over all of itself.
class ListHostView : public CVQView {
public:
    void OnSize(CSize size) override;

protected:
    /// Creates a new list as the view's child, which it deletes as it is destroyed, under the view's title, and has
    /// the timer refresh it once a second.
    template <class List>
    List* Host(OwnedWnd<List> list, std::string_view title)
    {
        List* hosted = list.release();
        hosted->Create(this, GetDockArea());
        // Only a window that exists can be told to delete itself.
        hosted->DeleteOnDestroy();
        m_hosted = hosted;
        SetWindowText(title);
        SetTimer(kRefreshTimer, kRefreshMilliseconds);
        return hosted;
    }
    static constexpr int kRefreshMilliseconds = 1000;
    static constexpr UINT kRefreshTimer = 1000;

    CWnd* m_hosted = nullptr;
};

/// The view of the receive list, with its tool bar.
class CVQViewHqReceive : public ListHostView {
public:
    enum ToolCommand : std::uint32_t {
        ImportToDatabase = 32773,  ///< the day's data into the database, when one is set up
        ConvertByHand = 32777,     ///< the day's data into history, and a line of it in the registry's log
    };

    int OnCreate() override;
    void OnTimer(UINT id) override;
    void OnOpenUserDocument() override;
    void OnCloseUserDocument() override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;
    void OnDisconnectAll();
    CVQWndHqReceiveList* List() const { return m_list; }

private:
    void OfferImport();
    void ConvertDataByHand();

    CVQWndHqReceiveList* m_list = nullptr;
};

}  // namespace tt::quotes
