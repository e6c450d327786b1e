#pragma once

// The settings of the order interface: loaded from the settings file or from the fronts that the host hands over,
// edited in the settings dialog and saved by it. The requests read them while the host changes them: each change
// puts a new record in force and leaves the one that a request holds as it was.

#include "base/Paths.h"
#include "base/Result.h"
#include "bridges/ctpbridge/api/HostRecords.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tt::ctpbridge {

/// The four futures markets, in the order of the market flags.
enum class Market { IndexFutures, Zhengzhou, Dalian, Shanghai };
inline constexpr int kMarkets = 4;
inline constexpr int kSlots = 100;
inline constexpr int kMostInstances = 100;
inline constexpr int kMostOtherBranches = 50;

struct OtherBranch {
    std::string code, name, markets;
};

struct MidSettings {
    std::string branchCode = "01";
    std::string branchName = "营业部";
    std::string brokerId = "2030";
    std::string marketFlags = "1111**";
    std::string frontAddress;
    std::array<std::string, kMarkets> exchanges = {"CFFEX", "CZCE", "DCE", "SHFE"};
    std::string productId = "VQ_Futures";
    std::string authCode;
    int workerThreads = 2;
    int instanceCount = 10;
    int timeoutSeconds = 10;
    int idleLogoutMinutes = 5;  ///< kept and edited only
    int sessionLimit = 6;
    bool queryTradingCodes = false;
    std::vector<OtherBranch> otherBranches;
    std::vector<std::string> backupAddresses;

    MidSettings();

    const std::string& Exchange(Market market) const { return exchanges[static_cast<int>(market)]; }
};

/// The front of the practice world.
inline constexpr const char* kDefaultFront = "tcp://127.0.0.1:41205";

/// The settings in force. The record never changes: a reader holds it for as long as it reads, and takes no
/// reference into it that outlives the pointer.
std::shared_ptr<const MidSettings> Current();
/// Puts a changed copy of the settings in force; changes made at once on several threads follow one another.
void Change(const std::function<void(MidSettings&)>& change);

/// Where the settings file lies: as the redirect file says, else "CtpBridge/CtpBridge.INI" under the data root.
Path SettingsFile();
/// The folder of the redirect file and of the flow files: "CtpBridge" under the data root.
Path BridgeFolder();

/// Loads the settings and the order counters from the settings file, in GBK or in UTF-8. A file that cannot be read
/// fails, saying why, and leaves the defaults in force, as a missing one does.
Status LoadSettings();
/// Writes the settings in force and the order counters to the settings file, behind the caller; the other branches are
/// not written. Fails when the file cannot be read; a failed write is logged.
Status SaveSettings();
/// The next order number of a slot. Its counter is saved at once, so that a restart does not repeat it, and a load of
/// the file never sets it back past a number already given.
int TakeOrderNumber(int slot);
/// Resets to the host's defaults and takes the fronts, broker and authentication code from the host's records.
void ApplyServers(std::span<const MidServerEntry> servers);
/// The proxy that API instances made from now on connect through. It stays out of the settings, so that its
/// password is neither shown in the settings dialog nor saved with the addresses, and taking it again adds nothing.
void UseProxy(const MidProxySet& proxy);
/// An address with the proxy written after it: the form the CTP API takes; the address alone without a usable proxy.
std::string ThroughProxy(std::string_view address, const MidProxySet& proxy);
/// The front and every backup address of the settings in force, through the proxy in use.
std::vector<std::string> FrontsToRegister();
/// A front address as a host record gives it, or nothing when it is no "tcp://" address.
std::optional<std::string> AddressOf(const MidServerEntry& server);

/// A broker id names the flow files: one with a path separator, a drive colon or ".." could lead out of their folder.
bool IsSafeBrokerId(std::string_view broker);

/// The worker count, instance count and the rest held to their ranges.
void ClampNumbers(MidSettings& settings);

}  // namespace tt::ctpbridge
