/*
 * Builds the SOCKS 4 connect request, judges the proxy's answer, and keeps the user's proxy for
 * the whole process. The setting is one static object whose mutex both its reader and its writer
 * take.
 */
#include "platform/net/Socks4.h"

#include "frameworkapi/net/NetFrameProcessor.h"

#include <QHostAddress>
#include <mutex>

namespace tt::platform {
namespace {

constexpr std::uint8_t kVersion = 4, kConnect = 1, kGranted = 90;
/// The address 0.0.0.1, which no target has: the name follows the user.
constexpr std::uint32_t kNameFollows = 1;

struct UserProxySetting {
    std::mutex mutex;
    std::optional<LinkProxy> proxy;
};

UserProxySetting& TheUserProxy()
{
    static UserProxySetting setting;
    return setting;
}

void Append(Bytes& bytes, std::string_view text)
{
    // The zero byte ends the text, so an empty user still takes one byte.
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

}  // namespace

Bytes Socks4Request(std::string_view host, std::uint16_t port, std::string_view user)
{
    bool isIpv4 = false;
    const std::uint32_t address =
        QHostAddress(QString::fromUtf8(host.data(), static_cast<qsizetype>(host.size()))).toIPv4Address(&isIpv4);
    const std::uint32_t target = isIpv4 ? address : kNameFollows;
    // High byte first: port 1080 goes out as 4, 56, and kNameFollows as 0, 0, 0, 1.
    Bytes request{kVersion,
                  kConnect,
                  static_cast<std::uint8_t>(port >> 8),
                  static_cast<std::uint8_t>(port),
                  static_cast<std::uint8_t>(target >> 24),
                  static_cast<std::uint8_t>(target >> 16),
                  static_cast<std::uint8_t>(target >> 8),
                  static_cast<std::uint8_t>(target)};
    Append(request, user);
    // Host "a.cn" with an empty user makes 8 + 1 + 5 = 14 bytes.
    if (!isIpv4)
        Append(request, host);
    return request;
}

bool Socks4Granted(ByteView answer)
{
    // The size is tested first, so that a short answer is refused before its bytes are read.
    return answer.size() == kSocks4AnswerSize && answer[0] == 0 && answer[1] == kGranted;
}

std::optional<LinkProxy> UserProxy()
{
    UserProxySetting& setting = TheUserProxy();
    const std::scoped_lock lock(setting.mutex);
    // The copy is made before the lock is released.
    return setting.proxy;
}

}  // namespace tt::platform

namespace tt {

void SetUserProxy(std::optional<LinkProxy> proxy)
{
    platform::UserProxySetting& setting = platform::TheUserProxy();
    const std::scoped_lock lock(setting.mutex);
    setting.proxy = std::move(proxy);
}

}  // namespace tt
