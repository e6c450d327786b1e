#pragma once

#include "quotes/hub/feed/relay/RelayClient.h"

#include <string>

namespace tt::quotes {

/// What a relay's connections further up share, whichever side logs in: they keep themselves connected during their
/// hours, wait a little before they try again, and give up after their attempts. There is no timer here: the owner
/// calls `OnTimerCheck` once a second, and every wait is a number of such checks.
class UpstreamConnection {
public:
    enum class State { Idle, Waiting, Connecting, Registering, Connected, Ended, Clearing };

    UpstreamConnection(const UpstreamConnection&) = delete;
    UpstreamConnection& operator=(const UpstreamConnection&) = delete;

    /// One step. True when it has used up its attempts, or the server turned it away, and another connection may take
    /// over.
    bool OnTimerCheck();
    virtual void Start() = 0;
    /// A start by the user, which also tries a connection again that its server turned away.
    void StartByHand();
    void Stop();

    State GetState() const { return m_state; }
    const std::string& StatusText() const { return m_status; }

    ReceiveSettings settings;  ///< they count from the next start

protected:
    explicit UpstreamConnection(ReceiveSettings chosen) : settings(std::move(chosen)) {}
    virtual ~UpstreamConnection() = default;

    /// Lets the link go, if there is one.
    virtual void DropLink() = 0;
    /// While the link is being made: true when it has given up.
    virtual bool CheckLink() = 0;
    virtual void CheckLogin() = 0;
    virtual void CheckConnected() = 0;
    /// While the server clears a market: only a receiving connection has that.
    virtual void CheckClearing() {}

    /// How long it waits before another attempt, and after a link ended.
    static constexpr int kChecksBeforeRetry = 2, kChecksAfterEnd = 3;
    /// A server that has neither let the connection in nor turned it away by then is not going to: the login is sent
    /// once more on the way.
    static constexpr int kChecksForLoginAnswer = 15, kRepeatLoginAt = 10;

    void Enter(State state, std::string status);
    /// The status of a start: a first one, or the how-manieth attempt.
    std::string ConnectingText() const;
    /// The link did not come up: it waits for another attempt, or gives up. True when it gives up.
    bool OnLinkFailed();
    /// The server did not let the connection in: the list says why, and so does a notice, once for each reason until
    /// a connection succeeds. One that the server turned away is not tried again until the user starts it: the same
    /// login would be turned away again.
    void EndRegistration(std::string status, bool turnedAway);
    void OnRegistered(std::string status);

    State m_state = State::Idle;
    int m_checks = 0;    ///< since the state was entered
    int m_failures = 0;  ///< links that did not come up
    std::string m_status;
    std::string m_toldRefusal;
    bool m_turnedAway = false;
    int m_clearingsUntaken = 0;  ///< the server's clearings in a row that came before the code tables
};

}  // namespace tt::quotes
