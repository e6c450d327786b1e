#pragma once

// What a terminal sends first when it logs in at a quote server or a relay.

#include "quotes/feedwire/api/LinkMessages.h"
#include "quotes/feedwire/api/Packet.h"

namespace tt::test {

/// The login of a terminal of version 6, as a whole packet.
inline Bytes TerminalLoginPacket(std::string_view user, std::int16_t requestId = 100)
{
    const feed::TerminalLogin login{.user = user, .protocol = 8, .version = {6, 0, 0, 0}};
    return feed::MakePacket({.requestId = requestId, .type = feed::TELEPACKET_LOGIN_RESULT}, BytesOf(login));
}

}  // namespace tt::test
