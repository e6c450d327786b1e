#pragma once

#include <string>

namespace tt {

/// A proxy that one link goes through, in place of the user's.
struct LinkProxy {
    enum class Kind { Socks5, Http, Socks4 };

    Kind kind = Kind::Http;
    std::string host;
    int port = 0;
    std::string user = {};
    std::string password = {};
};

}  // namespace tt
