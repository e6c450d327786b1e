#pragma once

// "动态行情接收": the list of the relay's receive connections, and the view that hosts it.

#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/framework/View.h"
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
};

/// The columns of a list of connections.
std::vector<ListColumn<ReceiveLine>> ConnectionColumns();
/// How long a connection has been connected, as its status says it.
std::string ConnectedText(std::int64_t seconds);
/// Now, as the column "连接时间" shows when a connection came up.
std::string ConnectedSince();
/// The market of the engine that is being cleared, if any.
std::optional<int> ClearingMarket();

/// The list: a line for each connection, its menu, and the supervision that runs them once a second.
class CVQWndHqReceiveList : public CVQSelectList {
public:
    /// The view id under which the frame offers the receive list.
    static constexpr int kViewId = 1035;

    enum Command : std::uint32_t {
        Start = 51000,
        Stop = 51001,
        ManualState = 51002,
        AutomaticState = 51003,
        Modify = 51005,
        Delete = 51006,
        AddConnection = 51007,
        AddFromToolbar = 32771,
        ReceiveMarketAgain = 51100,  ///< + the market
    };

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

    /// What the line of a connection shows; `seconds` is how long it has been connected.
    static ReceiveLine LineOf(const ReceiveConnection& connection, std::int64_t seconds);

protected:
    void OnContextMenu(CPoint screenPoint) override;
    void OnLButtonDblClkOnListRecord(int line) override;

private:
    struct Counters {
        std::uint64_t sent = 0, received = 0;
        std::int64_t connectedAt = 0;  ///< ticks, 0 while not connected
        std::string since;
    };

    void Show();
    void AddConnectionByDialog();
    void ModifySelected();
    void DeleteSelected();
    std::optional<std::size_t> Selected() const;

    ReceiveList m_list;
    std::vector<Counters> m_counters;
    bool m_firstOpen = false;
};

/// The view of the receive list.
class CVQViewHqReceive : public CVQView {
public:
    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnTimer(UINT id) override;
    void OnOpenUserDocument() override;
    void OnCloseUserDocument() override;
    void OnDisconnectAll();

private:
    CVQWndHqReceiveList* m_list = nullptr;
};

}  // namespace tt::quotes
