#pragma once

#include "base/FixedText.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tt {
class CKrvNode;
}

namespace tt::quotes {

/// A quote server that the login answer or the settings name.
struct VQTELEPACKET_HQSERVER {
    std::string id;
    std::string name;
    std::string address;
    int port = 0;
    int level = 0;
    std::uint32_t markets = 0;
    bool local = false;
    std::string verifyDigest = {};
};

/// The quote servers of a login answer, in the order in which they are tried.
std::vector<VQTELEPACKET_HQSERVER> ReadServerList(const CKrvNode& loginAnswer);
/// Those of the settings file.
std::vector<VQTELEPACKET_HQSERVER> CreateSpecialVQUserHqServerList();

/// Whether a site connects by itself.
enum class LoginMode : std::int32_t { Automatic, Manual, Disabled };

#pragma pack(push, 1)
/// A server with the user's choices for it, as "HqServer.set" stores it.
struct HQSITE_RECORD {
    static constexpr int kUsualRetries = 2;

    FixedText<16> key;
    FixedText<46> name;
    std::uint8_t reserved = 0;
    std::uint8_t present = 1;
    FixedText<48> address;
    std::int32_t port = 0;
    std::int32_t level = 0;
    std::uint32_t markets = 0;
    std::int32_t local = 0;
    FixedText<64> verifyDigest;
    std::uint8_t account[48] = {};  ///< the place of a user and a password, which are never stored
    LoginMode loginMode = LoginMode::Automatic;
    std::int32_t retryLimit = kUsualRetries;
    std::int32_t stopsAfterFailure = 0;  ///< else the next site is tried
    std::uint8_t proxy[160] = {};        ///< the place of a proxy: all sites use the login's
    std::uint8_t reportsBreaks = 0;
    std::uint8_t reportsFailures = 0;
    std::uint8_t reserved2[2] = {};
};
#pragma pack(pop)
static_assert(sizeof(HQSITE_RECORD) == 416 && offsetof(HQSITE_RECORD, port) == 112 &&
              offsetof(HQSITE_RECORD, loginMode) == 240 && offsetof(HQSITE_RECORD, reportsBreaks) == 412);

}  // namespace tt::quotes
