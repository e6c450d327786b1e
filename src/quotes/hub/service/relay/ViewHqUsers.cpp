/*
 * Lists the users logged in at the relay and lets the operator drop one of them. Each refresh
 * takes the user list and the network links afresh, joins them by link id and keeps the resulting
 * lines in m_lines. The close command and the menu look up the cursor's record in those same
 * lines, so they act on what was last shown. The view's timer repeats the refresh once a second.
 */
#include "quotes/hub/service/relay/ViewHqUsers.h"

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/service/relay/RelaySession.h"

#include <map>

namespace tt::quotes {

namespace {

/// What the menu item does: it drops the link of the user's newest session.
constexpr std::string_view kCloseUserText = "断开连接";

std::vector<ListColumn<UserLine>> UserColumns()
{
    return {
        {"用户", 100, &UserLine::user},
        {"名称", 100, &UserLine::name},
        {"地址", 130, &UserLine::address},
        {"状态", 120, &UserLine::state},
        {"市场", 160, &UserLine::markets},
        {"客户端", 90, &UserLine::client},
        {"登录日期", 80, &UserLine::loginDate, {.format = ListFormat::Date}},
        {"登录时间", 70, &UserLine::loginTime, {.format = ListFormat::Time}},
        {"总发送", 80, &UserLine::sent},
        {"总接收", 80, &UserLine::received},
    };
}

// A slot that the session has not filled gives an empty text, so its column stays blank.
std::string TextOf(const VZLinkInfo& link, int slot)
{
    const auto found = link.texts.find(slot);
    return found == link.texts.end() ? std::string() : found->second;
}

}  // namespace

std::vector<UserLine> CVQWndHqUserList::LinesOf(const std::vector<RelayUser>& users,
                                                const std::vector<VZLinkInfo>& links)
{
    // The map points into `links` rather than copying it, so it is valid only as long as the
    // caller's vector stays unchanged.
    std::map<std::int64_t, const VZLinkInfo*> byId;
    for (const VZLinkInfo& link : links)
        byId.emplace(link.id, &link);
    std::vector<UserLine> lines;
    for (const RelayUser& user : users) {
        const auto found = byId.find(user.link);
        // The users and the links are two separate snapshots, so a user may name a link that is no
        // longer among them. With 3 users and 2 matching links, 2 lines result, in the order of
        // the users.
        if (found == byId.end())
            continue;
        const VZLinkInfo& link = *found->second;
        lines.push_back({.user = user.user,
                         .name = TextOf(link, RelaySlot::User),
                         .address = link.peer,
                         .state = TextOf(link, RelaySlot::State),
                         .markets = TextOf(link, RelaySlot::Markets),
                         .client = TextOf(link, RelaySlot::ClientKind),
                         .loginDate = user.since.date,
                         .loginTime = user.since.time,
                         .sent = link.sent,
                         .received = link.received});
    }
    return lines;
}

int CVQWndHqUserList::OnCreate()
{
    if (CVQSelectList::OnCreate() < 0)
        return -1;
    SetWindowText("动态行情用户");
    SetHeadDef(UserColumns());
    Show();
    return 0;
}

void CVQWndHqUserList::Show()
{
    m_lines = LinesOf(UserListManager::Users(), CVZNetWorkServer::Links());
    const int cursor = GetCursorLine();
    SetListData(m_lines);
    SetCursorLine(std::max(cursor, 0));
}

bool CVQWndHqUserList::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    if (command != CloseUser)
        return CVQSelectList::OnVQProcessor(command, argument);
    const std::optional<std::size_t> index = CursorRecord(*this, m_lines.size());
    // Without a selected line the command still counts as handled, so it does not go on to the
    // base class.
    if (!index)
        return true;
    // A copy, because Show replaces m_lines, and the name is needed both in the question and after
    // it is answered.
    const std::string user = m_lines[*index].user;
    // The session stops, and nothing keeps the user out: the terminal connects again by itself, as after any lost link.
    if (VQMessageBox(this, Format("确定断开用户 \"%s\" 的连接吗?\n其终端会自动重新连接。(Y/N)", user), kCloseUserText,
                     MB_YESNO | MB_ICONQUESTION) != IDYES)
        return true;
    // As any plug-in would ask: the newest session of that name stops.
    GetResourceData(CVQAuthProcessResource::kName, CVQAuthProcessResource::kCloseUser, user.c_str());
    Show();
    return true;
}

void CVQWndHqUserList::OnContextMenu(CPoint screenPoint)
{
    CMenu menu;
    menu.Add(CloseUser, kCloseUserText).Enable(CursorRecord(*this, m_lines.size()).has_value());
    menu.TrackPopupMenu(screenPoint, *this);
}

int CVQViewHqUsers::OnCreate()
{
    if (CVQView::OnCreate() < 0)
        return -1;
    m_list = Host(MakeWnd<CVQWndHqUserList>(), "动态行情用户");
    return 0;
}

void CVQViewHqUsers::OnTimer(UINT id)
{
    if (id == kRefreshTimer && m_list)
        m_list->Show();
}

}  // namespace tt::quotes
