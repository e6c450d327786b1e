// The relay's settings and its receive connections, saved while the writer is killed.

#include "base/Format.h"
#include "quotes/hub/service/relay/ReceiveList.h"
#include "quotes/hub/service/relay/ServiceSettings.h"
#include "support/saves/KilledSaves.h"

#include <gtest/gtest.h>

namespace tt::quotes {
namespace {

/// Version n of the settings: pushed every n seconds, with 1 + n % 60 upstream entries.
ServiceSettingsFile SettingsVersion(int version)
{
    ServiceSettingsFile file;
    file.settings.backgroundPush = 1;
    // The version goes into the file unchanged, so a reader gets back from this one field the
    // number it needs to rebuild the rest.
    file.settings.pushSeconds = version;
    // Stays between 1 and kMostRankingSeconds for any version from 0 up.
    file.settings.rankingSeconds = 1 + version % kMostRankingSeconds;
    // The bound is inclusive, so version 60 still has one entry and version 61 has two.
    // Neighbouring versions differ in length as well as in content.
    for (int i = 0; i <= version % 60; ++i)
        Format("%d", version + i).copy(reinterpret_cast<char*>(file.entries.emplace_back().bytes), 12);
    return file;
}

TEST(RelaySettingsKills, AKilledSaveLeavesTheLastSettingsWhole)
{
    // Rebuilds the version named by pushSeconds and compares it record by record with what was
    // read. A file mixed from two saves matches neither version and gives nullopt.
    const auto readBack = []() -> std::optional<int> {
        ServiceSettingsFile read;
        read.Read();
        const ServiceSettingsFile saved = SettingsVersion(read.settings.pushSeconds);
        const bool whole = test::SameRecords<VQHQSERVICE_SET>({&read.settings, 1}, {&saved.settings, 1}) &&
                           test::SameRecords<VQHQSERVICE_ENTRY>(read.entries, saved.entries);
        return whole ? std::optional(+read.settings.pushSeconds) : std::nullopt;
    };
    test::KillWhileSaving({.save = [](int version) { SettingsVersion(version).Save(); }, .readBack = readBack}, 100);
}

/// Version n of the connections: 1 + n % 40 servers, the first on port n.
std::vector<StoredConnection> ConnectionsVersion(int version)
{
    // Version 39 gives 40 servers and version 40 gives one again, so the saved list also shrinks.
    std::vector<StoredConnection> connections(static_cast<std::size_t>(1 + version % 40));
    for (std::size_t i = 0; i < connections.size(); ++i) {
        connections[i].name = Format("行情服务%d", static_cast<int>(i) + 1);
        connections[i].address = Format("10.0.%d.1", static_cast<int>(i));
        // The first port is the version itself, which is where the reader finds it.
        connections[i].port = version + static_cast<int>(i);
    }
    return connections;
}

TEST(RelaySettingsKills, AKilledSaveLeavesTheLastConnectionsWhole)
{
    const auto save = [](int version) {
        ReceiveList list;
        for (const StoredConnection& connection : ConnectionsVersion(version))
            list.Add(connection);
        list.Save();
    };
    const auto readBack = []() -> std::optional<int> {
        ReceiveList list;
        list.Read();
        // Must come before front(), which needs an element. An empty list counts as not whole,
        // since each version has at least one server.
        if (list.Connections().empty())
            return std::nullopt;
        const int version = list.Connections().front()->stored.port;
        // Compares just the three fields that ConnectionsVersion sets.
        const auto same = [](const auto& read, const StoredConnection& saved) {
            return read->stored.name == saved.name && read->stored.address == saved.address &&
                   read->stored.port == saved.port;
        };
        // Lists of different lengths are unequal too, so a list cut short fails even when the
        // servers it kept are right.
        return std::ranges::equal(list.Connections(), ConnectionsVersion(version), same) ? std::optional(version)
                                                                                         : std::nullopt;
    };
    test::KillWhileSaving({.save = save, .readBack = readBack}, 100);
}

}  // namespace
}  // namespace tt::quotes
