#pragma once

#include "quotes/hub/feed/relay/UpstreamConnection.h"

namespace tt::quotes {

/// Keeps a copy of an ETF list that has come in each information folder, once a day, such as
/// "data\infodata\SZ1\SZ12026\20260105-SZ159901.etf".
void ArchiveEtfList(std::string_view stored);

/// One upstream connection of a relay, which takes its quotes from there.
class CVQHqReceiveService final : public UpstreamConnection, public FeedOwner {
public:
    explicit CVQHqReceiveService(ReceiveSettings chosen) : UpstreamConnection(std::move(chosen)) {}
    ~CVQHqReceiveService() override { DropLink(); }

    void Start() override;
    /// Its connection, or null.
    RelayClient* Client() const { return m_client.get(); }

    void OnLinkBroken(bool broken, CloseReason reason) override;
    void OnSameUserLogin() override { OnLinkBroken(false, CloseReason::None); }

private:
    void DropLink() override;
    bool CheckLink() override;
    void CheckLogin() override;
    void CheckConnected() override;
    void CheckClearing() override;
    /// Why the server turned the login away.
    std::string Refusal() const;
    void FetchNextEtfList();

    std::vector<std::string> m_etfLists;  ///< still to be fetched, the next one last
    RequestId m_etfRequest = kNoRequest;
    bool m_etfListCame = false;  ///< since the last check
    /// Ends with the service, for what its requests call later.
    std::shared_ptr<bool> m_lifetime = std::make_shared<bool>(true);
    std::shared_ptr<RelayClient> m_client;
};

}  // namespace tt::quotes
