#pragma once

// The SOCKS 4 handshake, which the sockets do not speak: one request, one answer of eight bytes, then the link is the
// target's.

#include "base/Bytes.h"
#include "frameworkapi/net/LinkProxy.h"

#include <optional>
#include <string_view>

namespace tt::platform {

inline constexpr std::size_t kSocks4AnswerSize = 8;

/// The request that asks the proxy to connect to the host: an IPv4 address as such, a name in the 4a form, which
/// leaves the name's lookup to the proxy.
Bytes Socks4Request(std::string_view host, std::uint16_t port, std::string_view user);
/// Whether the proxy's answer grants the connect.
bool Socks4Granted(ByteView answer);

/// The user's proxy, as the login last set it; nothing when the user goes straight to the servers.
std::optional<LinkProxy> UserProxy();

}  // namespace tt::platform
