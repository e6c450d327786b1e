/*
 * Holds one process-wide list of the sessions logged in at the relay, with user name and login
 * time, behind one mutex. Sessions are entered and taken out by address, and looked up by name to
 * be closed. The command resource at the end lets other code close a user through the same path.
 */
#include "quotes/hub/service/relay/UserList.h"

#include "quotes/hub/service/relay/RelaySession.h"

#include <mutex>

namespace tt::quotes {

namespace {

struct Entry {
    CVQNetFrameProcessor_HQServer* session;
    std::string user;
    DateTime since;
};

std::mutex lock;
std::vector<Entry> entries;  // oldest first

}  // namespace

void UserListManager::InesrtUser(CVQNetFrameProcessor_HQServer& session, std::string_view user)
{
    const std::scoped_lock held(lock);
    entries.push_back({&session, std::string(user), Clock::Now()});
}

void UserListManager::DeleteUser(const CVQNetFrameProcessor_HQServer& session)
{
    const std::scoped_lock held(lock);
    // Matched by address, not by name, so another session of the same user stays listed.
    std::erase_if(entries, [&](const Entry& entry) { return entry.session == &session; });
}

void UserListManager::ClearUser()
{
    const std::scoped_lock held(lock);
    entries.clear();
}

// Under the lock, so that the session cannot go meanwhile: it leaves the list before it is deleted.
bool UserListManager::CloseUser(std::string_view user)
{
    const std::scoped_lock held(lock);
    // Searched from the back: of two logins under one name, the later is found. Its entry stays
    // until DeleteUser, as closing is only requested.
    const auto found = std::ranges::find(entries.rbegin(), entries.rend(), user, &Entry::user);
    if (found == entries.rend())
        return false;
    found->session->RequestClose();
    return true;
}

std::vector<RelayUser> UserListManager::Users()
{
    const std::scoped_lock held(lock);
    std::vector<RelayUser> users;
    users.reserve(entries.size());
    for (const Entry& entry : entries)
        users.push_back({.user = entry.user, .link = entry.session->GetId(), .since = entry.since});
    return users;
}

CommandValue CVQAuthProcessResource::ResourceData(const ResourceCommand& command)
{
    if (command.id == kCloseUser && command.wParam)
        UserListManager::CloseUser(command.wParam.As<const char*>());
    return 0;
}

}  // namespace tt::quotes
