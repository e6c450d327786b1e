#pragma once

#include "quotes/hub/feed/client/HQClient.h"
#include "quotes/hub/feed/servers/ServerRecords.h"

namespace tt::quotes {

/// One site of a server list, with its connection. It walks that from connecting to steady, and tries again when it
/// fails. It has no timer: its list calls `OnTimerCheck`, and every wait here is a number of such checks.
class CVQHqServerEntry final : public FeedOwner {
public:
    enum class State {
        Idle,
        Waiting,
        Connecting,
        LoggingIn,
        SameUser,
        Settings,
        CodeTables,
        Steady,
        Clearing,
        NewCodeTables
    };

    /// The account of a time-series service, which has a login of its own.
    struct Account {
        std::string user, password, loginBlock;
    };

    CVQHqServerEntry(const HQSITE_RECORD& record, int group) : site(record), m_group(group) {}
    ~CVQHqServerEntry() { Disconnect(); }

    /// Starts to connect, unless the site is disabled or has a connection.
    void Connect();
    /// The same after a short wait.
    void ConnectLater();
    void Disconnect();
    /// One step. True when the entry has given up and another site may take over.
    bool OnTimerCheck();
    /// Lets it try as often again as its retry limit allows.
    void ForgetFailures() { m_failures = 0; }

    int Group() const { return m_group; }
    State GetState() const { return m_state; }
    /// Its connection, or null.
    HQClient* Client() const { return m_client.get(); }
    /// Whether it has a connection or is about to make one.
    bool IsActive() const { return m_state != State::Idle && m_state != State::SameUser; }
    /// Whether the server turned its last login away.
    bool WasRefused() const { return m_refused; }
    /// What the list shows of it.
    std::string StatusText() const;
    /// Shows a text until the state next changes.
    void SetStatusText(std::string text) { m_status = std::move(text); }
    NetAddress Address() const { return {site.address.str(), site.port, site.name.str(), proxy}; }

    void OnLinkBroken(bool broken, CloseReason reason) override;
    void OnSameUserLogin() override;

    HQSITE_RECORD site;
    std::optional<Account> timeSeriesAccount;
    std::optional<LinkProxy> proxy;  ///< the entry's own, in place of the user's

private:
    void Enter(State state, std::string_view status);
    bool GiveUp(std::string_view status);
    /// Drops the link, and connects again after a wait.
    void Retry(std::string_view status);
    /// The checks to wait before the next attempt.
    int RetryWait() const;
    void Warn(std::string_view status);
    void DropClient();
    void Report(std::string headline) const;
    void SendLogin();
    bool CheckLink();
    bool CheckLogin();
    void CheckSettings();
    void CheckCodeTables();
    void CountDown(std::string_view format);
    void RequestPushes();

    int m_group;
    State m_state = State::Idle;
    int m_checks = 0;
    int m_failures = 0;
    /// Links made that failed since the last steady one, across fail-overs.
    int m_brokenInARow = 0;
    /// Warnings logged since then.
    int m_warned = 0;
    bool m_refused = false;
    /// The server has asked for the password's digest.
    bool m_offersPassword = false;
    std::string m_status;
    std::int64_t m_connectedAt = 0;
    std::shared_ptr<HQClient> m_client;
};

}  // namespace tt::quotes
