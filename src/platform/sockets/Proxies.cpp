#include "platform/sockets/Proxies.h"

#include "base/Text.h"

namespace tt {

QNetworkProxy QtProxy(const LinkProxy& proxy)
{
    const auto text = [](const std::string& gbk) { return QString::fromStdString(ToUtf8(gbk)); };
    return {proxy.kind == LinkProxy::Kind::Http ? QNetworkProxy::HttpProxy : QNetworkProxy::Socks5Proxy,
            text(proxy.host), static_cast<quint16>(proxy.port), text(proxy.user), text(proxy.password)};
}

}  // namespace tt
