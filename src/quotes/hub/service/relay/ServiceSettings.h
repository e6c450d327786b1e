#pragma once

#include "base/Export.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tt {
class IniFile;
}

namespace tt::quotes {

#pragma pack(push, 1)

/// The settings of the relay service, block 1 of "Telecom.set".
struct VQHQSERVICE_SET {
    static constexpr int kPorts = 4;

    std::int32_t serviceMode = 0;        ///< 1 or 2: the upstream entries are in use
    std::int32_t startWithDocument = 0;  ///< 1: listen as soon as the user's document is open
    std::array<std::int32_t, kPorts> portEnabled{1, 0, 0, 0};
    std::array<std::int32_t, kPorts> ports{8000, 8001, 8002, 8003};
    std::uint8_t reserved[48] = {};
    std::int32_t reserved88 = 703;
    std::int32_t rankingSeconds = 0;  ///< between refreshes of sorted pages, 1 to 6
    std::int32_t reserved96 = 1;
    std::int32_t backgroundPush = 0;  ///< 1: markets are pushed unasked, every `pushSeconds`
    std::int32_t reserved104 = 0;
    std::int32_t pushSeconds = 0;
    std::int32_t updateCheckSuspended = 0;
    std::int32_t reserved116 = 0;
    std::int32_t delayedQuotes = 0;  ///< 1 once delayed quotes were read
};
static_assert(sizeof(VQHQSERVICE_SET) == 124 && offsetof(VQHQSERVICE_SET, ports) == 24 &&
              offsetof(VQHQSERVICE_SET, rankingSeconds) == 92 && offsetof(VQHQSERVICE_SET, pushSeconds) == 108 &&
              offsetof(VQHQSERVICE_SET, updateCheckSuspended) == 112);

/// An upstream entry of the service, kept as it is.
struct VQHQSERVICE_ENTRY {
    std::uint8_t bytes[220] = {};
};

#pragma pack(pop)

/// What the sessions read of the settings, as the service last published them.
struct RelayPacing {
    std::atomic<int> rankingSeconds = 3;
    std::atomic<bool> backgroundPush = false;
    std::atomic<int> pushSeconds = 0;
};

/// How the classic logins of mini clients (kinds 3 to 6) are taken: "UserLocalCheck", "VireVar" and "MiniABPan" of
/// the section [HqServer] of the settings file.
struct MiniClientRules {
    enum class Mode : std::int32_t {
        Notified = 0,  ///< the registry is told of kinds 3 and 5, and verifies kinds 4 and 6
        Verified = 1,  ///< the registry verifies them all
        Refused = 2,   ///< none is taken
    };
    Mode mode = Mode::Notified;
    /// In the first mode, whether kinds 3 and 5 are verified as mini clients too ("VireVar" -1).
    bool verifyNotified = false;

    static constexpr std::string_view kSection = "HqServer";
    static MiniClientRules Read(const IniFile& settings);
};

/// The fewest and most seconds between refreshes of a sorted page.
inline constexpr int kFewestRankingSeconds = 1, kMostRankingSeconds = 6;
/// The fewest seconds between two background sends of a market, whatever the settings say.
inline constexpr int kFewestBackgroundSeconds = 3;
/// The entries that the file keeps at most.
inline constexpr std::size_t kMostServiceEntries = 128;

/// The ranking refresh of a stored record: 0 or less was never set, and means 3.
int StoredRankingSeconds(int seconds);

/// "Telecom.set" in the user's folder: the settings and the upstream entries.
struct ServiceSettingsFile {
    VQHQSERVICE_SET settings;
    std::vector<VQHQSERVICE_ENTRY> entries;

    /// Reads the file of the user's document; the defaults stay where it has nothing.
    void Read();
    /// Hands the file to the writer behind the window; a failure is reported.
    bool Save();
};

}  // namespace tt::quotes
