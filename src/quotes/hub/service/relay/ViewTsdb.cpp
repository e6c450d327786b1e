/*
 * Manages the connections to TSDB servers: a dialog edits one connection's record, a list window
 * shows and commands them, and a view hosts the list. The list window reads the stored connections
 * as it is created. After that the view's timer has it supervise them and redraw once a second.
 * Commands work on the connection under the cursor, and changes to the set or its records are
 * saved right away. Passwords travel beside the record, not in it.
 */
#include "quotes/hub/service/relay/ViewTsdb.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Log.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/relay/ViewHqReceive.h"

namespace tt::quotes {

namespace {

/// The exchanges whose quotes a connection takes, as "SZ;SH;".
std::string MarketsOf(const CVQHqServerEntry& entry)
{
    // Only a steady connection with a client has markets to show; otherwise the column is empty.
    // Each bit set in the served mask adds one exchange flag and a semicolon, so two served
    // markets give two flags, the last also closed by one.
    HQClient* client = entry.Client();
    if (!client || entry.GetState() != CVQHqServerEntry::State::Steady)
        return {};
    std::string text;
    for (int market = 0; market < kMarketCount; ++market)
        if (client->Markets().Served() & MarketBit(market))
            text += Format("%s;", Engine().GetExchangeFileFlag(market));
    return text;
}

}  // namespace

CDialog_TSDBSvr::CDialog_TSDBSvr() : ConnectionDialog("连接TSDB服务器") {}

void CDialog_TSDBSvr::SetRecord(const TsdbConnectionRecord& record)
{
    // Both typed passwords are cleared so that an empty field after the dialog means "not
    // changed", and nothing typed for another record carries over.
    m_edited = record;
    typedPassword.clear();
    typedProxyPassword.clear();
}

void CDialog_TSDBSvr::OnInitDialog(Form& form)
{
    TsdbConnectionRecord& edited = m_edited;
    form.Row("说明:").Edit(&edited.description, 47);
    form.Row("服务器IP:")
        .Edit(&edited.address, 47)
        .Label("端口:")
        .Number(&edited.port, {0, 65535})
        .Button("代理设置", [this] { EditProxy(this, m_edited.proxy, typedProxyPassword); });
    form.Row("账号:").Edit(&edited.account, 15);
    form.Row("密码:").Password(&typedPassword, 15).Tip(edited.HasPassword() ? "不改密码时留空" : "");
}

// Reports the first thing missing, in the order address, account, password, and returns false with
// the reason. The port is not checked here; its field has the range 0 to 65535.
bool CDialog_TSDBSvr::TakeValues(std::string& reason)
{
    const auto refuse = [&](std::string_view text) {
        reason = text;
        return false;
    };
    if (m_edited.address.empty())
        return refuse("请输入服务器IP!");
    if (m_edited.account.empty())
        return refuse("请输入账号!");
    // An empty field is refused only when the record has no password yet, as for a new connection.
    if (typedPassword.empty() && !m_edited.HasPassword())
        return refuse("请输入密码!");
    // The record gets only a mark that a password exists. The typed text stays in typedPassword,
    // from where the caller hands it to the list.
    if (!typedPassword.empty())
        m_edited.password = {TsdbConnectionRecord::kPasswordMark};
    return true;
}

// The prompt for a password replaces the entry's status only while the connection is idle and has
// none; an active one shows its real status. The login time is shown only in the steady state,
// whatever the caller passes.
TsdbLine CVQWndTSDBServiceList::LineOf(const TsdbConnection& connection, std::string_view loginTime)
{
    const TsdbConnectionRecord& record = connection.record;
    const bool steady = connection.entry.GetState() == CVQHqServerEntry::State::Steady;
    return {.account = record.account.str(),
            .server = Format("%s:%d", record.address.view(), record.port),
            .status = connection.password.empty() && !connection.entry.IsActive() ? "请输入密码"
                                                                                  : connection.entry.StatusText(),
            .markets = MarketsOf(connection.entry),
            .loginTime = steady ? std::string(loginTime) : std::string(),
            .receivedRate = connection.receivedRate,
            .sentRate = connection.sentRate,
            .received = static_cast<std::int64_t>(connection.received),
            .sent = static_cast<std::int64_t>(connection.sent)};
}

int CVQWndTSDBServiceList::OnCreate()
{
    if (CVQSelectList::OnCreate() < 0)
        return -1;
    SetWindowText("TSDB服务器连接");
    EnableSort(false);
    SetHeadDef<TsdbLine>({
        {"用户帐户", 80, &TsdbLine::account},
        {"TSDB服务器", 150, &TsdbLine::server},
        {"状态", 140, &TsdbLine::status},
        {"市场", 100, &TsdbLine::markets},
        {"登陆时间", 130, &TsdbLine::loginTime},
        {"接收", 64, &TsdbLine::receivedRate},
        {"发送", 64, &TsdbLine::sentRate},
        {"总接收", 80, &TsdbLine::received},
        {"总发送", 80, &TsdbLine::sent},
    });
    // Read before the first Show, so that the stored connections appear as soon as the window
    // opens.
    m_list.Read();
    Show();
    return 0;
}

void CVQWndTSDBServiceList::Supervise()
{
    // Supervision runs first, so the lines show the states it leaves behind.
    m_list.Supervise();
    Show();
}

void CVQWndTSDBServiceList::Show()
{
    const auto& connections = m_list.Connections();
    // Login times run parallel to the connections by index. A connection added at the end gets an
    // empty time, which the loop takes as "not yet seen steady".
    m_loginTimes.resize(connections.size());
    std::vector<TsdbLine> lines;
    for (std::size_t n = 0; n < connections.size(); ++n) {
        const bool steady = connections[n]->entry.GetState() == CVQHqServerEntry::State::Steady;
        // The time is taken at the first refresh that finds the connection steady and is kept
        // while it stays so. Any other state clears it, so a reconnect gets a new time.
        if (!steady)
            m_loginTimes[n].clear();
        else if (m_loginTimes[n].empty())
            m_loginTimes[n] = ConnectedSince();
        lines.push_back(LineOf(*connections[n], m_loginTimes[n]));
    }
    const int cursor = GetCursorLine();
    SetListData(std::move(lines));
    SetCursorLine(std::max(cursor, 0));
}

std::optional<std::size_t> CVQWndTSDBServiceList::Selected() const
{
    return CursorRecord(*this, m_list.Connections().size());
}

void CVQWndTSDBServiceList::AddByDialog()
{
    // The limit is tested before the dialog opens, so the user does not fill it in for nothing.
    if (m_list.Connections().size() >= TsdbConnections::kMostConnections) {
        VQMessageBox(this, Format("最多只能有%d个连接!", static_cast<int>(TsdbConnections::kMostConnections)), "新增",
                     MB_ICONINFORMATION);
        return;
    }
    CDialog_TSDBSvr dialog;
    // Add is called only after the dialog is confirmed. If it refuses, nothing has changed and
    // nothing is saved.
    if (dialog.DoModal(this) != IDOK || !m_list.Add(dialog.Edited(), {dialog.typedPassword, dialog.typedProxyPassword}))
        return;
    // A failed save is only logged; the new connection is not taken out of the list again.
    if (!m_list.Save())
        LogError("%s 不能保存", TsdbConnections::FileName());
}

// Returns whether the user confirmed the dialog, even if saving then failed; ConnectSelected
// relies on this to decide on its second attempt. The index must be that of an existing
// connection.
bool CVQWndTSDBServiceList::ModifyByDialog(std::size_t index)
{
    CDialog_TSDBSvr dialog;
    dialog.SetRecord(m_list.At(index)->record);
    if (dialog.DoModal(this) != IDOK)
        return false;
    m_list.Change(index, dialog.Edited(), {dialog.typedPassword, dialog.typedProxyPassword});
    if (!m_list.Save())
        LogError("%s 不能保存", TsdbConnections::FileName());
    return true;
}

// The password is kept for the run only: the first connect of a run asks for it.
void CVQWndTSDBServiceList::ConnectSelected()
{
    const std::optional<std::size_t> index = Selected();
    if (!index || m_list.At(*index)->entry.IsActive())
        return;
    // When the first attempt is refused, the dialog opens for this connection, and confirming it
    // leads to one more attempt. Cancelling ends the command, and a second refusal does not open
    // the dialog again.
    if (!m_list.Connect(*index) && ModifyByDialog(*index))
        m_list.Connect(*index);
}

void CVQWndTSDBServiceList::DeleteSelected()
{
    const std::optional<std::size_t> index = Selected();
    if (!index)
        return;
    const TsdbConnectionRecord& record = m_list.At(*index)->record;
    const std::string question =
        Format("确信删除此连接吗?(Y/N)\n\n  IP: %s\nPort: %d", record.address.view(), record.port);
    if (VQMessageBox(this, question, "删除", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_list.Remove(*index);
    if (!m_list.Save())
        LogError("%s 不能保存", TsdbConnections::FileName());
}

bool CVQWndTSDBServiceList::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    // Without a selection, Disconnect and Modify do nothing, yet still count as handled. The
    // commands of this list end in a redraw; others go to the base class and skip it.
    const std::optional<std::size_t> index = Selected();
    switch (command) {
    case Connect: ConnectSelected(); break;
    case Disconnect:
        if (index)
            m_list.Disconnect(*index);
        break;
    case Modify:
        if (index)
            ModifyByDialog(*index);
        break;
    case Delete: DeleteSelected(); break;
    case Add: AddByDialog(); break;
    default: return CVQSelectList::OnVQProcessor(command, argument);
    }
    Show();
    return true;
}

// Answers by the index that the caller gives, not by the cursor, so other code can ask about a
// connection whatever line is selected.
CommandValue CVQWndTSDBServiceList::GetVQData(int kind, CommandValue index, CommandValue unused)
{
    switch (kind) {
    case RecordOf: return m_list.Record(index.Int());
    case IsConnectedAt: return m_list.IsConnected(index.Int());
    default: return CVQSelectList::GetVQData(kind, index, unused);
    }
}

void CVQWndTSDBServiceList::OnContextMenu(CPoint screenPoint)
{
    CMenu menu;
    const std::optional<std::size_t> index = Selected();
    // Connecting and disconnecting exclude each other by the entry's activity, while modifying and
    // deleting stay enabled in either case. With no selection only the item for adding remains.
    if (const TsdbConnection* selected = index ? m_list.At(*index) : nullptr) {
        const bool active = selected->entry.IsActive();
        menu.Add(Connect, "连接").Enable(!active);
        menu.Add(Disconnect, "断开").Enable(active);
        menu.AddSeparator();
        menu.Add(Modify, "修改");
        menu.Add(Delete, "删除");
        menu.AddSeparator();
    }
    menu.Add(Add, "新增").Enable(m_list.Connections().size() < TsdbConnections::kMostConnections);
    menu.TrackPopupMenu(screenPoint, *this);
}

int CVQViewTSDB::OnCreate()
{
    if (CVQView::OnCreate() < 0)
        return -1;
    m_list = Host(MakeWnd<CVQWndTSDBServiceList>(), "TSDB服务器连接");
    return 0;
}

void CVQViewTSDB::OnTimer(UINT id)
{
    // This tick drives the supervision of the connections as well as the redraw, unlike a timer
    // that only refreshes the lines.
    if (id == kRefreshTimer && m_list)
        m_list->Supervise();
}

}  // namespace tt::quotes
