#pragma once

// A connection's own proxy, which the relay's settings files keep for each of their connections.

#include "base/FixedText.h"
#include "frameworkapi/net/LinkProxy.h"

#include <array>
#include <optional>

namespace tt {
class CWnd;
}

namespace tt::quotes {

#pragma pack(push, 1)
/// The proxy as a settings file keeps it. The proxy must be told the password as it is, so the file keeps no form
/// of it at all, only a mark that there is one: it is typed once a run.
struct StoredProxy {
    enum Type : std::int32_t { Socks4 = 1, Socks5 = 3, Http = 4 };
    static constexpr std::uint8_t kPasswordMark = 1;

    std::int32_t inUse = 0;
    std::int32_t type = Http;
    FixedText<64> host;
    std::int32_t port = 80;
    FixedText<32> user;
    std::array<std::uint8_t, 16> password{};
    FixedText<32> domain;  ///< of the user, for a proxy of a Windows domain

    bool HasPassword() const { return password[0] != 0; }
    /// A file of an older build may hold the password in clear: it is taken out, and the mark stays.
    std::string TakeClearPassword();
    /// Notes that it has a password, or that it has none.
    void MarkPassword(bool has) { password = {has ? kPasswordMark : std::uint8_t{0}}; }
    /// What the link goes through with the password of this run; none when it is not in use.
    std::optional<LinkProxy> Through(std::string_view typedPassword) const;
};
#pragma pack(pop)
static_assert(sizeof(StoredProxy) == 156 && offsetof(StoredProxy, port) == 72 && offsetof(StoredProxy, domain) == 124);

/// "代理设置": edits the proxy and the password of this run; true after OK. An empty password keeps the one there is.
bool EditProxy(CWnd* owner, StoredProxy& proxy, std::string& password);

}  // namespace tt::quotes
