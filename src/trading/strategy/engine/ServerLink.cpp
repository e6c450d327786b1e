/*
 * Keeps a link to a strategy server up with one worker thread. Connect and ScheduleRetry only set
 * a due time and wake the worker, which makes the actual try. The outcome comes back through the
 * callbacks of PublishStrategyInfo, which lead from OnConnected to the login, then OnLoginAnswer
 * and the request for pushes; a failure or loss sets the next due time from the backoff. m_lock
 * guards the link's state, while the fetcher has a lock of its own so that Detach can cut it off
 * from the link.
 */
#include "trading/strategy/engine/ServerLink.h"

#include "base/Workers.h"
#include "trading/core/api/LockedCopy.h"

#include <algorithm>

namespace tt::strategy {

using linkframe::CVZClientNetFrameProcessor;
using namespace strategyfetch;

namespace {

/// Tries on one server before the other is tried.
constexpr int kTriesPerServer = 5;

}  // namespace

ServerLink::ServerLink(std::function<std::optional<ServerAddress>()> address, ServerLinkEvents events)
    : m_address(std::move(address)), m_events(std::move(events))
{
    CVZClientNetFrameProcessor::Init();
    CVZClientNetFrameProcessor::Register<PublishStrategyInfo>(kFetcherKey1, kFetcherKey2, kFetcherName);
    m_fetcher = dynamic_cast<PublishStrategyInfo*>(CVZClientNetFrameProcessor::Create(kFetcherKey1, kFetcherKey2));
    if (m_fetcher)
        m_fetcher->Attach(this, &m_events);
    // Started last, as Run uses the fetcher and the address callback.
    m_worker = std::jthread([this](std::stop_token stop) { Run(stop); });
}

ServerLink::~ServerLink()
{
    Close();
    // The client side was started for this link: ended with it, its socket thread is joined now and not at exit.
    CVZClientNetFrameProcessor::UnInit();
}

void ServerLink::Close()
{
    {
        const std::scoped_lock lock(m_lock);
        m_leaving = true;
    }
    // First, so that no answer reaches the link while its worker and processor end. A try that the worker makes
    // meanwhile gets no callback through.
    if (m_fetcher)
        m_fetcher->Detach();
    // The worker calls the fetcher without holding the lock, so it must have ended before the
    // fetcher is destroyed.
    StopAndJoin(m_worker, m_wake);
    if (m_fetcher) {
        m_fetcher->Disconnect();
        CStrategyFetcher::End();
        CVZClientNetFrameProcessor::Destroy(m_fetcher);
        // Makes a second Close, such as the destructor's after an explicit one, skip the fetcher.
        m_fetcher = nullptr;
    }
}

void ServerLink::Connect()
{
    {
        const std::scoped_lock lock(m_lock);
        m_due = std::chrono::steady_clock::now();
    }
    m_wake.notify_all();
}

void ServerLink::Reconnect()
{
    {
        const std::scoped_lock lock(m_lock);
        m_backoff.Reset();
        m_leaving = true;  // the disconnect below is asked for, not a loss
    }
    if (m_fetcher)
        m_fetcher->Disconnect();
    {
        const std::scoped_lock lock(m_lock);
        m_leaving = false;
        // Replaces the LINK_LOST that OnDisconnected may have set during the disconnect.
        m_state = LINK_DOWN;
    }
    Connect();
}

LinkState ServerLink::State() const
{
    return trading::CopyUnder(m_lock, m_state);
}

int ServerLink::Attempts() const
{
    return trading::CopyUnder(m_lock, m_tries);
}

void ServerLink::Run(std::stop_token stop)
{
    std::unique_lock lock(m_lock);
    while (!stop.stop_requested()) {
        if (!m_due) {
            m_wake.wait(lock, stop, [&] { return m_due.has_value(); });
            continue;
        }
        if (m_wake.wait_until(lock, stop, *m_due, [] { return false; }), stop.stop_requested())
            break;
        // Each due time is good for one try. After a refused login or without an address none is
        // made, and the worker sleeps until a new due time is set.
        m_due.reset();
        if (m_backoff.IsRefused())
            continue;
        lock.unlock();
        const auto address = m_address();
        lock.lock();
        if (!address || !m_fetcher)
            continue;
        // An odd number of switches means the backup server. Counting from zero, tries 1 to 5 go
        // to the main host, 6 to 10 to the backup and 11 to the main host again; without a backup
        // host all go to the main one.
        const bool backup = m_switches % 2 == 1 && !address->backupHost.empty();
        const std::string host = backup ? address->backupHost : address->host;
        const unsigned port = backup ? address->backupPort : address->port;
        ++m_tries;
        if (++m_attempts == kTriesPerServer) {
            m_attempts = 0;
            ++m_switches;
        }
        // Let go because OnConnected takes the same lock.
        lock.unlock();
        // The outcome comes back through OnConnected, perhaps before Connect returns.
        m_fetcher->Connect(host.c_str(), static_cast<unsigned short>(port));
        lock.lock();
    }
}

void ServerLink::ScheduleRetry()
{
    {
        const std::scoped_lock lock(m_lock);
        // Drops the retry when the disconnect was asked for or the login was refused.
        if (m_leaving || m_backoff.IsRefused())
            return;
        m_due = std::chrono::steady_clock::now() + m_backoff.Failed();
    }
    m_wake.notify_all();
}

// A connection is only half the way: success sends the login, and failure plans the next try. The
// state is stored before the event goes out, and the event is called without the lock, so its
// handler may ask State().
void ServerLink::OnConnected(bool ok)
{
    {
        const std::scoped_lock lock(m_lock);
        m_state = ok ? LINK_UP : LINK_DOWN;
    }
    if (m_events.stateChanged)
        m_events.stateChanged(ok ? LINK_UP : LINK_DOWN);
    if (!ok) {
        ScheduleRetry();
        return;
    }
    if (const auto address = m_address())
        m_fetcher->Login(address->login);
}

void ServerLink::OnDisconnected()
{
    {
        const std::scoped_lock lock(m_lock);
        m_state = LINK_LOST;
    }
    if (m_events.stateChanged)
        m_events.stateChanged(LINK_LOST);
    ScheduleRetry();
}

void ServerLink::OnLoginAnswer(bool accepted)
{
    if (!accepted) {
        // Logging in again at once would be refused again: wait for another address.
        const std::scoped_lock lock(m_lock);
        // This holds until Reconnect resets the backoff; Connect alone wakes the worker but makes
        // no try.
        m_backoff.Refused();
        return;
    }
    {
        const std::scoped_lock lock(m_lock);
        // Reset here and not on connecting, so a server that accepts connections but drops them
        // before the login still meets growing waits.
        m_backoff.Reset();
    }
    if (m_events.loggedIn)
        m_events.loggedIn();
    m_fetcher->ReqPush();
}

void PublishStrategyInfo::Attach(ServerLink* link, const ServerLinkEvents* events)
{
    const std::scoped_lock lock(m_ownerLock);
    m_link = link;
    m_events = events;
}

// New callbacks find no link from here on, and those already running are waited for, so the link
// may be destroyed afterwards. When the only one running is on this very thread, waiting would
// never end, so it is let through.
void PublishStrategyInfo::Detach()
{
    std::unique_lock lock(m_ownerLock);
    m_link = nullptr;
    m_events = nullptr;
    m_ownerFree.wait(lock, [this] {
        return m_runners.empty() || (m_runners.size() == 1 && m_runners.front() == std::this_thread::get_id());
    });
}

// Runs a callback on the link unless it is detached. The thread is listed as a runner under the
// lock, but the callback runs without it, so that it can call Detach itself.
template <class Callback>
void PublishStrategyInfo::WithLink(Callback&& callback)
{
    ServerLink* link = nullptr;
    const ServerLinkEvents* events = nullptr;
    {
        const std::scoped_lock lock(m_ownerLock);
        if (!m_link)
            return;
        link = m_link;
        events = m_events;
        m_runners.push_back(std::this_thread::get_id());
    }
    // A destructor does the signing off, so a callback that throws does not leave Detach waiting
    // for good.
    const struct Done {
        PublishStrategyInfo& fetcher;
        ~Done()
        {
            {
                const std::scoped_lock lock(fetcher.m_ownerLock);
                fetcher.m_runners.erase(std::ranges::find(fetcher.m_runners, std::this_thread::get_id()));
            }
            fetcher.m_ownerFree.notify_all();
        }
    } done{*this};
    callback(*link, *events);
}

void PublishStrategyInfo::OnConnected(bool ok)
{
    WithLink([&](ServerLink& link, const ServerLinkEvents&) { link.OnConnected(ok); });
}

void PublishStrategyInfo::OnDisconnected()
{
    // The base class hears of the loss first, and does so even when no link is attached any more.
    CStrategyFetcher::OnDisconnected();
    WithLink([](ServerLink& link, const ServerLinkEvents&) { link.OnDisconnected(); });
}

void PublishStrategyInfo::OnLoginRes(const Rqt_sps_login_res& answer)
{
    WithLink([&](ServerLink& link, const ServerLinkEvents&) {
        link.OnLoginAnswer(answer.result == Rqt_sps_login_res::kAccepted);
    });
}

void PublishStrategyInfo::OnUpdateStraInfo(std::string_view kinds)
{
    WithLink([&](ServerLink&, const ServerLinkEvents& events) {
        if (events.pushed)
            events.pushed(kinds);
    });
}

void PublishStrategyInfo::OnDownloadCompleted(std::span<const Rqt_stra_id> ids)
{
    WithLink([&](ServerLink&, const ServerLinkEvents& events) {
        if (events.downloaded)
            events.downloaded(ids);
    });
}

}  // namespace tt::strategy
