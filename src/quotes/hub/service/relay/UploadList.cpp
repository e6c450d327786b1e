/*
 * Runs the relay's upload connections, each a service that shares an UploadLink with the session
 * serving it. Start fills the link and passes it to the session maker; afterwards the check
 * methods read the link's state and login result and move the service on. Giving a link up means
 * raising its stop flag and letting go of it. UploadList holds the connections, stores them, and
 * drives the services through Supervise.
 */
#include "quotes/hub/service/relay/UploadList.h"

#include "base/Clock.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Desktop.h"

namespace tt::quotes {

void CVQHqUploadService::DropLink()
{
    // The move empties m_link at once, so the service counts as having no session, while the
    // session's own share keeps the object alive for it to see the flag.
    if (const auto link = std::move(m_link))
        link->stopRequested = true;
}

void CVQHqUploadService::Start()
{
    if (m_link)
        return;
    auto link = std::make_shared<UploadLink>();
    // The login data are copied into the link before the session maker gets it; later changes of
    // the settings do not reach a link already made.
    link->user = settings.user;
    link->passwordDigest = settings.PasswordDigest();
    link->level2Markets = settings.markets;
    const NetAddress& server = settings.server;
    m_linkId = CVZNetWorkServer::CreateLink(server.host.c_str(), static_cast<unsigned>(server.port),
                                            m_makeSession(link), {.proxy = server.proxy});
    // m_link is still null here, so a later Start is not turned away by the test at its top.
    if (m_linkId == 0)
        return Enter(State::Idle, "端口已被占用!");
    m_link = std::move(link);
    Enter(State::Connecting, ConnectingText());
}

void CVQHqUploadService::CheckConnected()
{
    if (m_link->state == UploadLink::State::Down) {
        // The link has to go first: Start returns at once while m_link is set, and waiting would
        // never lead to a new link.
        DropLink();
        Enter(settings.reconnects ? State::Waiting : State::Ended, "连接中断!");
        MessageBeep();
    } else if (settings.stopTime && Clock::TimeOfDay() > *settings.stopTime) {
        Stop();
    }
}

bool CVQHqUploadService::CheckLink()
{
    // Read once, so that both tests below judge the same value.
    const UploadLink::State link = m_link->state;
    if (link == UploadLink::State::Up)
        Enter(State::Registering, "正在注册...");
    if (link != UploadLink::State::Down)
        return false;
    return OnLinkFailed();
}

void CVQHqUploadService::CheckLogin()
{
    // 1 is accepted, a negative value refused, and 0 no answer yet. With 0 and the link still
    // there, the check returns until m_checks reaches kChecksForLoginAnswer.
    const int login = m_link->login;
    if (login == 1) {
        m_failures = 0;
        return OnRegistered("连接成功");
    }
    const bool ended = m_link->state == UploadLink::State::Down;
    if (login == 0 && !ended && m_checks < kChecksForLoginAnswer)
        return;
    // A refusal is named before a broken link, as both can hold at once.
    EndRegistration(login < 0 ? "错误用户!" : ended ? "连接中断!" : "服务器无响应!", login < 0);
}

std::string UploadList::FileName()
{
    return GetUserDocumentPath() + "\\HqUpload.set";
}

void UploadList::Read(std::string_view fileName)
{
    m_connections.clear();
    for (StoredConnection& connection : ReadConnections(fileName))
        m_connections.push_back(std::make_unique<UploadConnection>(std::move(connection), m_makeSession));
}

bool UploadList::Save(std::string_view fileName) const
{
    std::vector<StoredConnection> stored;
    for (const auto& connection : m_connections)
        stored.push_back(connection->stored);
    return SaveConnections(fileName, std::move(stored));
}

std::optional<bool> UploadList::Supervise()
{
    for (const auto& connection : m_connections)
        // One that is idle starts on its own only when it may; any other goes on with what it does.
        if ((connection->stored.loginMode == LoginMode::Automatic && connection->automatic) ||
            connection->service.GetState() != CVQHqUploadService::State::Idle)
            connection->service.OnTimerCheck();
    if (!std::exchange(m_reported, false))
        return std::nullopt;
    return false;
}

void UploadList::Start(std::size_t index)
{
    if (UploadConnection* connection = At(index); connection && connection->stored.loginMode != LoginMode::Disabled) {
        // Brought up to date from the stored record first, so a start by hand uses what was last
        // edited.
        connection->service.settings = connection->stored.Settings();
        connection->service.StartByHand();
    }
}

void UploadList::Stop(std::size_t index)
{
    if (UploadConnection* connection = At(index)) {
        // Without this the next Supervise would start an idle connection in automatic mode again.
        connection->automatic = false;
        connection->service.Stop();
    }
}

void UploadList::StartAll()
{
    for (std::size_t index = 0; index < m_connections.size(); ++index)
        Start(index);
}

void UploadList::StopAll()
{
    // Leaves the automatic flags alone, unlike Stop, so Supervise may start automatic connections
    // again.
    for (const auto& connection : m_connections)
        connection->service.Stop();
}

void UploadList::Change(std::size_t index, const StoredConnection& settings)
{
    if (UploadConnection* connection = At(index)) {
        connection->stored = settings;
        connection->service.settings = settings.Settings();
    }
}

bool UploadList::Add(const StoredConnection& settings)
{
    if (m_connections.size() >= ReceiveList::kMostConnections)
        return false;
    m_connections.push_back(std::make_unique<UploadConnection>(settings, m_makeSession));
    return true;
}

void UploadList::Remove(std::size_t index)
{
    // Erasing destroys the service, whose destructor drops the link and so asks the session to
    // stop.
    if (index < m_connections.size())
        m_connections.erase(m_connections.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace tt::quotes
