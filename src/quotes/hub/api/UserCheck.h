#pragma once

// An outside check of the terminals that log in at the relay. A component that knows the relay's customers installs
// it; while one is installed, it decides on every classic login in place of the registry, and names the markets and
// data that the user may have.

#include "quotes/feedwire/api/LinkMessages.h"
#include "quotes/hub/api/DataCommands.h"

#include <functional>

namespace tt::quotes {

/// What a terminal says of itself when it logs in.
struct UserCheckRequest {
    std::string clientName;  ///< as the terminal shows it
    std::string user;
    std::string peerAddress;  ///< "10.0.0.8"
    std::string clientText;
};

/// The check's verdict. An accepted user is given at least one entry: a market or kind of data by name, such as
/// "SZ" or "HKDELAY", with the date until which the user has it.
struct UserCheckVerdict {
    bool accepted = false;
    std::string text;  ///< shown to a refused user
    std::vector<feed::ServiceItem> entries;
};

using UserCheck = std::function<UserCheckVerdict(const UserCheckRequest& request)>;

/// Installs the check, from any thread; an empty one leaves the logins to the registry again.
inline constexpr DataCommand<void(const UserCheck& check)> InstallUserCheck{DATA_SET_USER_CHECK};

/// Entries that name the Hong Kong data that a user may have.
namespace HongKongData {
enum : std::uint32_t { Shares = 1, Brokers = 2, Forex = 4, System = 9, Delayed = 128 };
}

/// The Hong Kong data that the entries grant: "HKDELAY" alone gives the shares, delayed.
inline std::uint32_t HongKongDataOf(std::span<const feed::ServiceItem> entries)
{
    constexpr std::pair<std::string_view, std::uint32_t> kNames[] = {{"HKSTOCK", HongKongData::Shares},
                                                                     {"HKSYS", HongKongData::System},
                                                                     {"HKRPS", HongKongData::Brokers},
                                                                     {"HKFOREX", HongKongData::Forex},
                                                                     {"HKDELAY", HongKongData::Delayed}};
    std::uint32_t granted = 0;
    for (const feed::ServiceItem& entry : entries)
        for (const auto& [name, bits] : kNames)
            if (entry.name.view() == name)
                granted |= bits;
    return granted == HongKongData::Delayed ? HongKongData::Delayed | HongKongData::Shares : granted;
}

}  // namespace tt::quotes
