#pragma once

#include "quotes/hub/feed/relay/RelayClient.h"

namespace tt::quotes {

/// One upstream connection of a relay. It keeps itself connected during its hours. It has no timer: its owner calls
/// `OnTimerCheck`, and every wait here is a number of such checks.
class CVQHqReceiveService final : public FeedOwner {
public:
    enum class State { Idle, Waiting, Connecting, Registering, Ended, Connected, Clearing };

    explicit CVQHqReceiveService(ReceiveSettings chosen) : settings(std::move(chosen)) {}
    ~CVQHqReceiveService() { DropClient(); }

    void Start();
    void Stop();
    /// One step. True when it has given up and another connection may take over.
    bool OnTimerCheck();

    State GetState() const { return m_state; }
    const std::string& StatusText() const { return m_status; }
    /// Its connection, or null.
    RelayClient* Client() const { return m_client.get(); }

    void OnLinkBroken(bool broken, CloseReason reason) override;
    void OnSameUserLogin() override { OnLinkBroken(false, CloseReason::None); }

    ReceiveSettings settings;  ///< they count from the next start

private:
    void Enter(State state, std::string status);
    void DropClient();
    bool CheckLink();
    void CheckLogin();
    void FetchNextEtfList();

    State m_state = State::Idle;
    int m_checks = 0;
    int m_failures = 0;
    std::string m_status;
    std::vector<std::string> m_etfLists;  ///< still to be fetched, the next one last
    RequestId m_etfRequest = kNoRequest;
    std::shared_ptr<RelayClient> m_client;
};

}  // namespace tt::quotes
