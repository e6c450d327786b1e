#pragma once

#include "frameworkapi/framework/View.h"
#include "quotes/hub/feed/relay/RelayClient.h"

namespace tt::quotes {

/// Shows an upstream connection of a relay, and how many quotes of each market its server passes on.
class CVQViewHqCert : public CVQView {
public:
    void SetCertData(const ReceiveSettings& connection, const feed::VQTELEPACKET_HQRESOURCE_LOGIN& login);
    void OnDraw(CDC& dc) override;

private:
    std::string m_server;
    std::string m_user;
    std::vector<std::string> m_markets;
};

}  // namespace tt::quotes
