#pragma once

// "动态行情用户": who is logged in at the relay now, with what each session shows of itself in the link list.

#include "frameworkapi/net/VZNetWork.h"
#include "quotes/hub/service/relay/UserList.h"
#include "quotes/hub/service/relay/ViewHqReceive.h"

namespace tt::quotes {

/// What a line of the user list shows of a logged-in session.
struct UserLine {
    std::string user;  ///< the name that the user list knows the session by
    std::string name, address, state, markets, client;
    int loginDate = 0, loginTime = 0;
    std::int64_t sent = 0, received = 0;
};

class CVQWndHqUserList : public CVQSelectList {
public:
    /// The view id under which the frame offers the user list.
    static constexpr int kViewId = 1038;
    enum Command : std::uint32_t { CloseUser = 51200 };

    int OnCreate() override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;
    /// Shows the users as they stand.
    void Show();

    /// The lines of those users, by what their links show; a user whose link has just gone has none.
    static std::vector<UserLine> LinesOf(const std::vector<RelayUser>& users, const std::vector<VZLinkInfo>& links);

protected:
    void OnContextMenu(CPoint screenPoint) override;

private:
    std::vector<UserLine> m_lines;
};

/// The view of the user list.
class CVQViewHqUsers : public ListHostView {
public:
    int OnCreate() override;
    void OnTimer(UINT id) override;

private:
    CVQWndHqUserList* m_list = nullptr;
};

}  // namespace tt::quotes
