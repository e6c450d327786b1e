/*
 * Shows the relay's receive connections as a list window inside a view with a toolbar, and carries
 * out the commands on them. The view's timer calls Supervise, which advances the connections and
 * then Show; Show gathers a state for each connection, and the line counters turn it into text,
 * rates and connected time. The list template holds what receive and upload lists have in common:
 * adding, editing, deleting, starting and stopping. Its editing commands save the list and redraw
 * it. The view adds the conversion and import of the day's data.
 */
#include "quotes/hub/service/relay/ViewHqReceive.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Log.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/RelayRegistry.h"
#include "quotes/hub/api/Upkeep.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/relay/DialogSetHqReceive.h"
#include "quotes/hub/service/relay/UploadList.h"

namespace tt::quotes {

namespace {

constexpr int kSecond = 1000;

using LinkState = UpstreamConnection::State;

/// The column "i": how it starts, and whether it runs.
std::string StateText(LoginMode mode, bool hasLink)
{
    // The link matters in automatic mode alone; a manual connection reads the same whether it runs
    // or not.
    switch (mode) {
    case LoginMode::Automatic: return hasLink ? "运行" : "自动";
    case LoginMode::Manual: return "手动";
    case LoginMode::Disabled: break;
    }
    return "禁用";
}

}  // namespace

std::string ConnectedText(std::int64_t seconds)
{
    const auto s = static_cast<int>(seconds);
    // 59 shows seconds alone, 60 shows 1 minute 0 seconds, and 3725 shows 1 hour, 3725 / 60 % 60 =
    // 2 minutes and 5 seconds.
    if (s < 60)
        return Format("已连接: %d秒", s);
    if (s < 3600)
        return Format("已连接: %d分%d秒", s / 60, s % 60);
    return Format("已连接: %d小时%d分%d秒", s / 3600, s / 60 % 60, s % 60);
}

std::string ConnectedSince()
{
    // Date and time come as decimal digits run together: the time 93005 splits into 9, 30 and 5
    // and shows as 09:30:05.
    const int date = Clock::Today(), time = Clock::TimeOfDay();
    return Format("%04d-%02d-%02d %02d:%02d:%02d", date / 10000, date / 100 % 100, date % 100, time / 10000,
                  time / 100 % 100, time % 100);
}

std::optional<int> ClearingMarket()
{
    // A market without a data head is passed over before its clear flag is asked for. With several
    // being cleared, the lowest number is told.
    for (int market = 0; market < kMarketCount; ++market)
        if (Engine().GetDynDataHead(market) && Engine().GetClearDataFlag(market))
            return market;
    return std::nullopt;
}

std::vector<ListColumn<ReceiveLine>> ConnectionColumns()
{
    return {
        {"i", 36, &ReceiveLine::state},
        {"服务器", 120, &ReceiveLine::server},
        {"地址", 110, &ReceiveLine::address},
        {"端口", 48, &ReceiveLine::port},
        {"状态", 140, &ReceiveLine::status},
        {"信息", 140, &ReceiveLine::information},
        {"当前发送", 64, &ReceiveLine::sentRate},
        {"当前接收", 64, &ReceiveLine::receivedRate},
        {"总发送", 80, &ReceiveLine::sent},
        {"总接收", 80, &ReceiveLine::received},
        {"连接时间", 130, &ReceiveLine::connectedSince},
        {"正在传送", 100, &ReceiveLine::transfer},
        {"用户账号", 80, &ReceiveLine::user},
        {"用户名称", 100, &ReceiveLine::userName},
    };
}

std::optional<std::size_t> CursorRecord(const CVQSelectList& list, std::size_t count)
{
    // The record is checked against the count given, since the cursor may stand on no record or
    // the window may still show more lines than there are connections.
    const int record = list.GetDataBufferRecord(list.GetCursorLine());
    return record >= 0 && static_cast<std::size_t>(record) < count ? std::optional(static_cast<std::size_t>(record))
                                                                   : std::nullopt;
}

template <class List>
int ConnectionListWnd<List>::OnCreate()
{
    if (CVQSelectList::OnCreate() < 0)
        return -1;
    SetWindowText(m_receives ? "动态行情接收" : "动态行情发送");
    // The lines stay in the order of the connections, whose index the commands work with.
    EnableSort(false);
    SetHeadDef(ConnectionColumns());
    return 0;
}

template <class List>
void ConnectionListWnd<List>::AddConnectionByDialog()
{
    CDialog_SetHqReceive dialog;
    dialog.receives = m_receives;
    dialog.SetNewRecord({});
    // Add runs only after OK. A cancelled dialog and a refused record both leave the list and its
    // file untouched.
    if (dialog.DoModal(this) != IDOK || !m_connections.Add(dialog.Edited()))
        return;
    m_connections.Save();
    Show();
}

template <class List>
void ConnectionListWnd<List>::ModifySelected()
{
    const std::optional<std::size_t> index = Selected();
    if (!index)
        return;
    CDialog_SetHqReceive dialog;
    dialog.receives = m_receives;
    dialog.SetEditRecord(m_connections.At(*index)->stored);
    if (dialog.DoModal(this) == IDOK)
        m_connections.Change(*index, dialog.Edited());
    m_connections.Save();
    Show();
}

template <class List>
void ConnectionListWnd<List>::DeleteSelected()
{
    const std::optional<std::size_t> index = Selected();
    // Without a selected line the question is not asked.
    if (!index || VQMessageBox(this, "确信删除吗?(Y/N)", "删除", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_connections.Remove(*index);
    m_connections.Save();
    Show();
}

template <class List>
bool ConnectionListWnd<List>::OnConnectionCommand(std::uint32_t command)
{
    // A known command without a selected line does nothing but still counts as handled. False is
    // returned for unknown commands alone, so that the caller can pass them on.
    const std::optional<std::size_t> index = Selected();
    switch (command) {
    case Start:
        if (index)
            m_connections.Start(*index);
        break;
    case Stop:
        if (index)
            m_connections.Stop(*index);
        break;
    case ManualState:
    case AutomaticState:
        if (index)
            m_connections.At(*index)->automatic = command == AutomaticState;
        break;
    case Modify: ModifySelected(); break;
    case Delete: DeleteSelected(); break;
    case AddConnection:
    case AddFromToolbar: AddConnectionByDialog(); break;
    default: return false;
    }
    Show();
    return true;
}

template <class List>
void ConnectionListWnd<List>::OnLButtonDblClkOnListRecord(int /*line*/)
{
    // Edits the line that is selected, whatever line number the call brings.
    ModifySelected();
}

// The member templates are defined in this file, so they must be instantiated here for the list
// types that other files use; a further list type needs its own line.
template class ConnectionListWnd<ReceiveList>;
template class ConnectionListWnd<UploadList>;

// Gives the whole seconds since the connection was first seen up, with connectedAt 0 meaning that
// it is down. First seen at tick 50000, a call at 53500 gives 3. The text of the start time is
// taken once, at that first sight.
std::int64_t LineCounters::Connected(bool connected, std::int64_t now)
{
    if (!connected) {
        connectedAt = 0;
        return 0;
    }
    if (connectedAt == 0) {
        connectedAt = now;
        since = ConnectedSince();
    }
    return (now - connectedAt) / kSecond;
}

void LineCounters::Count(ConnectionState::Traffic traffic, ReceiveLine& line)
{
    // The rates are the growth since the previous call, not divided by any time, so they depend on
    // how often the list is shown. A total that fell, say from 4000 to 1500, gives 0 instead of
    // wrapping.
    line.sentRate = static_cast<std::int64_t>(traffic.sent - std::min(traffic.sent, sent));
    line.receivedRate = static_cast<std::int64_t>(traffic.received - std::min(traffic.received, received));
    // Stores the new totals for the next call while filling the line; it has to follow the rates,
    // which need the old ones.
    line.sent = static_cast<std::int64_t>(sent = traffic.sent);
    line.received = static_cast<std::int64_t>(received = traffic.received);
}

// A connected line tells which market is being cleared meanwhile, else how long its server has been silent, else how
// long it has been up.
ReceiveLine LineCounters::Line(const ConnectionState& connection, std::int64_t now)
{
    const StoredConnection& stored = connection.stored;
    ReceiveLine line{.state = StateText(stored.loginMode, connection.hasLink),
                     .server = stored.name.str(),
                     .address = stored.address.str(),
                     .port = stored.port,
                     .status = connection.service.StatusText(),
                     .user = stored.user.str(),
                     .userName = connection.userName};
    const bool connected = connection.hasLink && connection.service.GetState() == LinkState::Connected;
    // Called for lines that are down as well, since that call resets the start time for the next
    // connection.
    const std::int64_t seconds = Connected(connected, now);
    if (connected) {
        const std::optional<int> clearing = ClearingMarket();
        line.status = clearing                       ? Format("%s正在清盘...", Engine().GetExchangeName(*clearing))
                      : connection.silentSeconds > 0 ? Format("接收检测: %d/%d", connection.silentSeconds,
                                                              connection.service.settings.silenceSeconds)
                                                     : ConnectedText(seconds);
        line.information = connection.information;
        line.transfer = connection.transfer;
        line.connectedSince = since;
    } else if (!connection.hasLink && stored.loginMode == LoginMode::Disabled) {
        // A disabled connection that still has a link keeps the service's own status text until
        // the link is gone.
        line.status = "禁用";
    }
    // Traffic is counted for any line that has it, also while its link is still logging in.
    if (connection.traffic)
        Count(*connection.traffic, line);
    return line;
}

void ShowConnections(CVQSelectList& list, std::vector<LineCounters>& counters,
                     const std::vector<ConnectionState>& connections)
{
    // Counters belong to lines by position and have to outlive the call, as they carry the former
    // totals and the start times.
    counters.resize(connections.size());
    std::vector<ReceiveLine> lines;
    const std::int64_t now = Clock::Ticks();
    for (std::size_t n = 0; n < connections.size(); ++n)
        lines.push_back(counters[n].Line(connections[n], now));
    // The cursor is taken before the data are replaced and put back afterwards; a negative one, no
    // line, becomes the first line.
    const int cursor = list.GetCursorLine();
    list.SetListData(std::move(lines));
    list.SetCursorLine(std::max(cursor, 0));
}

void ListHostView::OnSize(CSize size)
{
    CVQView::OnSize(size);
    // A size can arrive before a window is hosted.
    if (m_hosted)
        m_hosted->MoveWindow(GetDockArea());
}

// The base is constructed before m_list, so its constructor may keep the reference but must not
// use the list yet.
CVQWndHqReceiveList::CVQWndHqReceiveList() : ConnectionListWnd(m_list, true) {}
CVQWndHqReceiveList::~CVQWndHqReceiveList() = default;

int CVQWndHqReceiveList::OnCreate()
{
    if (ConnectionListWnd::OnCreate() < 0)
        return -1;
    m_list.Read();
    // Some relays pass the ETF lists of a market on although they take none of its quotes.
    m_list.SetEtfMarkets((GetPrivateProfileInt_UserDef("SZETF") ? MarketBit(Market::SZ) : 0) |
                         (GetPrivateProfileInt_UserDef("SHETF") ? MarketBit(Market::SH) : 0));
    Show();
    return 0;
}

void CVQWndHqReceiveList::OnDestroy()
{
    if (!m_list.Save())
        LogError("%s 不能保存", ReceiveList::FileName());
    CVQSelectList::OnDestroy();
}

// The first tick of an empty list asks for a connection, once.
void CVQWndHqReceiveList::Supervise()
{
    if (m_list.Connections().empty()) {
        // The flag is set before the dialog opens, so a timer tick that arrives while the dialog
        // is up does not open a second one.
        if (!std::exchange(m_firstOpen, true))
            AddConnectionByDialog();
        return;
    }
    // Tests whether there is news at all; the value inside says which. A tick without news logs
    // nothing but still redraws the list.
    if (const std::optional<bool> connected = m_list.Supervise())
        LogInfo("动态行情接收: %s", *connected ? "已连接" : "未连接");
    Show();
}

void CVQWndHqReceiveList::Show()
{
    std::vector<ConnectionState> states;
    for (const auto& connection : m_list.Connections()) {
        // This reference holds only until the next emplace_back, which may move the states, so
        // each is filled completely within its turn. Without a client the link's fields keep their
        // defaults.
        ConnectionState& state = states.emplace_back(connection->stored, *connection->service);
        if (const RelayClient* client = connection->service->Client()) {
            state.hasLink = true;
            state.traffic = {client->GetTraffic().sent, client->GetTraffic().received};
            state.information = client->GetSummary();
            state.userName = client->UserName();
            state.silentSeconds = client->SilentSeconds();
        }
    }
    ShowConnections(*this, m_counters, states);
}

bool CVQWndHqReceiveList::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    const std::optional<std::size_t> index = Selected();
    ReceiveConnection* selected = index ? m_list.At(*index) : nullptr;
    // Each market has its own command number, counted from ReceiveMarketAgain just as the context
    // menu adds them: the base plus 3 means market 3.
    if (command >= ReceiveMarketAgain && command < ReceiveMarketAgain + kMarketCount) {
        const int market = static_cast<int>(command - ReceiveMarketAgain);
        const std::string question =
            Format("请确认操作!\n\n确定重新接收 \"%s\" 行情数据吗(Y/N)?\n", Engine().GetExchangeName(market));
        // The question comes up only while the selected connection has a client. The command
        // counts as handled whatever the answer.
        if (selected && selected->service->Client() &&
            VQMessageBox(this, question, "重新接收", MB_YESNO | MB_ICONQUESTION) == IDYES)
            selected->service->Client()->Markets().ReloadMarkets(MarketBit(market));
        return true;
    }
    return OnConnectionCommand(command) || CVQSelectList::OnVQProcessor(command, argument);
}

// One connection runs at a time: while one has a link, no other may be started, and only it may be stopped.
void CVQWndHqReceiveList::OnContextMenu(CPoint screenPoint)
{
    CMenu menu;
    const std::optional<std::size_t> index = Selected();
    // With no line selected the menu offers just the new connection.
    if (const ReceiveConnection* selected = index ? m_list.At(*index) : nullptr) {
        const std::optional<std::size_t> running = m_list.Running();
        const bool disabled = selected->stored.loginMode == LoginMode::Disabled;
        const bool canStart = !running && !disabled;
        menu.Add(Start, "启动").Enable(canStart);
        menu.Add(Stop, "停止").Enable(!disabled && running == index);
        if (const RelayClient* client = selected->service->Client()) {
            menu.AddSeparator();
            // Offers the markets that the running client was set up with, which can differ from
            // those in the stored record after an edit.
            for (int market = 0; market < kMarketCount; ++market)
                if (client->Settings().markets & MarketBit(market))
                    menu.Add(ReceiveMarketAgain + static_cast<UINT>(market),
                             Format("重新接收 \"%s\" 行情数据", Engine().GetExchangeName(market)));
        }
        AddConnectionItems(menu, *selected, canStart);
    }
    menu.Add(AddConnection, "新增连接");
    menu.TrackPopupMenu(screenPoint, *this);
}

void CVQWndHqReceiveList::OnDisconnectAll()
{
    m_list.StopAll();
    Show();
}

// A view opened after the user's document has opened is supervised from now.
int CVQViewHqReceive::OnCreate()
{
    if (CVQView::OnCreate() < 0)
        return -1;
    LoadToolBar().AddButtons({
        {ConvertByHand, StockIcon::Refresh, "数据转换", "将今天的数据转换为历史数据"},
        {ImportToDatabase, StockIcon::Save, "导入数据库", "将今天的数据导入数据库"},
        {CVQWndHqReceiveList::AddFromToolbar, StockIcon::Add, "新增连接", "新增行情接收"},
    });
    // m_list is null until here, which is why the commands, the timer and the disconnect below
    // test it first.
    m_list = Host(MakeWnd<CVQWndHqReceiveList>(), "动态行情接收服务");
    OfferImport();
    return 0;
}

void CVQViewHqReceive::OnOpenUserDocument()
{
    CVQView::OnOpenUserDocument();
    // Supervision begins with the document, not with the window: until then no tick starts a
    // connection.
    SetTimer(kRefreshTimer, kRefreshMilliseconds);
    OfferImport();
}

// The import is offered only where a database store is set up.
void CVQViewHqReceive::OfferImport()
{
    std::string report;
    // Asked here for its result alone; the report is needed for the call and dropped, while the
    // import command below shows it when it is not empty.
    LoadToolBar().EnableButton(ImportToDatabase, SaveDynDataToSql(true, false, report) == SqlExport::Available);
}

bool CVQViewHqReceive::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    switch (command) {
    case ImportToDatabase: {
        std::string report;
        SaveDynDataToSql(false, true, report);
        if (!report.empty())
            ShowSystemMessageInfo(report);
        return true;
    }
    case ConvertByHand: ConvertDataByHand(); return true;
    // The button sits on the view's toolbar but the list carries the command out; without a list
    // it counts as not handled.
    case CVQWndHqReceiveList::AddFromToolbar: return m_list && m_list->OnVQProcessor(command, argument);
    default: return CVQView::OnVQProcessor(command, argument);
    }
}

// The registry keeps the relay's log: it is told how the conversion ended. A conversion that was not started tells
// nothing.
void CVQViewHqReceive::ConvertDataByHand()
{
    constexpr int kFirstDate = 20010102, kByHand = -2;
    // The result carries two things: 0 means that nothing was started, a date that the conversion
    // finished, and a date with a minus sign that it was interrupted.
    const int date = TranslateToHistory(false, 0);
    if (date == 0)
        return;
    const bool interrupted = date < kFirstDate;
    // The sign comes off before the digits are split, or year, month and day would all come out
    // negative.
    const int day = interrupted ? -date : date;
    const int year = day / 10000, month = day / 100 % 100, dayOfMonth = day % 100;
    registry::PostStatusLine(kByHand, "",
                             interrupted ? Format("%d-%02d-%02d 数据转换被中断(手工)!", year, month, dayOfMonth)
                                         : Format("%d-%02d-%02d 数据转换完毕(手工)!", year, month, dayOfMonth));
}

void CVQViewHqReceive::OnCloseUserDocument()
{
    // The connections are stopped first, while the user's document is still open.
    OnDisconnectAll();
    CVQView::OnCloseUserDocument();
}

void CVQViewHqReceive::OnTimer(UINT id)
{
    // Ticks of other timers are ignored, and so are those that come before the list exists.
    if (id == kRefreshTimer && m_list)
        m_list->Supervise();
}

void CVQViewHqReceive::OnDisconnectAll()
{
    if (m_list)
        m_list->OnDisconnectAll();
}

}  // namespace tt::quotes
