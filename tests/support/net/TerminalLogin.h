#pragma once

// What a terminal sends first when it logs in at a quote server or a relay.

#include "frameworkapi/net/Digests.h"
#include "quotes/feedwire/api/LinkMessages.h"
#include "quotes/feedwire/api/Packet.h"

namespace tt::test {

/// The login of a terminal of version 6, as a whole packet: the user by name and by the digest of the name, and the
/// digest of the password as a terminal offers it once it is asked for it.
inline Bytes TerminalLoginPacket(std::string_view user, std::string_view password = {}, std::int16_t requestId = 100)
{
    const feed::TerminalLogin login{
        .user = user, .digest = GetMD5(password), .userDigest = GetMD5(user), .protocol = 8, .version = {6, 0, 0, 0}};
    return feed::MakePacket({.requestId = requestId, .type = feed::TELEPACKET_LOGIN_RESULT}, BytesOf(login));
}

}  // namespace tt::test
