/*
 * Builds the list of quote servers from one of two sources. ReadServerList takes them from a login
 * answer, which may have either of two layouts. CreateSpecialVQUserHqServerList takes them from
 * the local settings, where an edition's own servers replace the numbered ones. The order of the
 * result matters, because ServerList falls back to a group's first automatic site and fails over
 * in list order.
 */
#include "quotes/hub/feed/servers/ServerRecords.h"

#include "base/Format.h"
#include "base/IniFile.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/login/LoginFrame.h"
#include "frameworkapi/quoteengine/Security.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

constexpr int kMostLocalServers = 20;
constexpr int kLowestLocalPort = 80, kHighestPort = 65535;
constexpr std::uint32_t kMainland = MarketBit(Market::SZ) | MarketBit(Market::SH) | MarketBit(Market::PT);
constexpr int kEditionPort = 8003;

constexpr std::pair<std::string_view, int> kMarketCodes[] = {
    {"SZ", Market::SZ}, {"SH", Market::SH},   {"PT", Market::PT},   {"HZ", Market::HZ},
    {"HK", Market::HK}, {"SP", Market::SP},   {"FE", Market::FE},   {"KF", Market::KF},
    {"CF", Market::CF}, {"SHF", Market::SHF}, {"CZC", Market::CZC}, {"DCE", Market::DCE},
};

/// Where a login answer lists its services, and what it calls their fields.
struct ServiceKeys {
    std::string_view path, id, type;
};
constexpr ServiceKeys kOldStyle{"MarketServers/MarketServer", "MarketServerID", "Type"};
constexpr ServiceKeys kNewStyle{"Services/Service", "ServiceId", "ServiceType"};

// The codes found are joined as bits, whatever their case. A text with none gives 0, and
// ServerList then makes no entry for that server.
std::uint32_t MarketsNamedIn(std::string_view text)
{
    const std::string upper = ToUpper(text);
    std::uint32_t markets = 0;
    for (const auto& [code, market] : kMarketCodes)
        markets |= ContainsText(upper, code) ? MarketBit(market) : 0;
    return markets;
}

bool IsQuoteService(std::string_view type)
{
    return type == "HqServer" || type == "行情服务" || type.starts_with(ChnCode_GBtoBIG5("行情服务"));
}

/// The two editions that have servers of their own. The settings give those servers' addresses.
std::vector<VQTELEPACKET_HQSERVER> EditionServers(const IniFile& settings)
{
    constexpr std::string_view kExchange = "溪屿证券交易所";
    // An edition named exactly kExchange gets one server, and a longer name that begins with it
    // gets two. An edition that matches nothing gets an empty list, which sends the caller on to
    // the numbered servers.
    const std::string edition = settings.GetText(kApplicationName, "OEMName");
    std::vector<VQTELEPACKET_HQSERVER> servers;
    const auto add = [&](std::string id, std::string name) {
        servers.push_back(
            {id, std::move(name), settings.GetText("HQSVR_ADDR", id, "127.0.0.1"), kEditionPort, 0, kMainland});
    };
    if (edition.starts_with(kExchange))
        add("XYSSE1", "行情服务器①");
    if (edition.starts_with(kExchange) && edition != kExchange)
        add("XYSSE2", "行情服务器②");
    if (edition == "丰岐源")
        add("FQY_HQSVR", "丰岐源内部行情服务器");
    return servers;
}

}  // namespace

std::vector<VQTELEPACKET_HQSERVER> ReadServerList(const CKrvNode& loginAnswer)
{
    // The new layout needs both an application ID and at least one node at its path; otherwise the
    // old path is read.
    const bool newStyle =
        !GetApplicationString(APPSTRING_APP_ID).empty() && !loginAnswer.SelectNodes(kNewStyle.path).empty();
    const ServiceKeys& keys = newStyle ? kNewStyle : kOldStyle;
    const bool anyType = !newStyle && GetVFCLanguageCode() != 0 && GetVFCLanguageCode() != kSimplifiedChinese;

    std::vector<VQTELEPACKET_HQSERVER> servers;
    for (const CKrvNode* node : loginAnswer.SelectNodes(keys.path)) {
        if (const std::string type = node->GetValue(keys.type); anyType || type.empty() || IsQuoteService(type))
            servers.push_back({node->GetValue(keys.id), node->GetValue("Name"), node->GetValue("IP"),
                               node->GetInt("Port"), node->GetInt("Level"), MarketsNamedIn(node->GetValue("Reserved")),
                               false, node->GetValue("VerifyMD5")});
    }
    // Both steps are stable. In the old layout the level decides, and the prefix only orders
    // servers of equal level; in the new one the prefix alone moves servers forward.
    std::ranges::stable_partition(servers,
                                  [](const auto& server) { return StartsWithNoCase(server.id, "vq_hqserver_l2"); });
    if (!newStyle)
        std::ranges::stable_sort(servers, {}, &VQTELEPACKET_HQSERVER::level);
    return servers;
}

std::vector<VQTELEPACKET_HQSERVER> CreateSpecialVQUserHqServerList()
{
    const IniFile settings = GetSettingsFile();
    std::vector<VQTELEPACKET_HQSERVER> servers = EditionServers(settings);
    if (!servers.empty())
        return servers;

    // FE is never taken from the setting. If nothing else is named there, the servers get the
    // mainland markets and HZ.
    const std::uint32_t named = MarketsNamedIn(DataService().Setup().marketList) & ~MarketBit(Market::FE);
    for (int n = 0; n < kMostLocalServers; ++n) {
        const std::string key = Format("hqsvr%d", n), value = settings.GetText("HQSVR_ADDR", key);
        // For "host:8080" the address is host and the port 8080. Without a colon the port is 0,
        // which fails the range check, so that number is skipped; the loop goes on, so gaps in the
        // numbering do no harm.
        const std::size_t colon = value.rfind(':');
        const int port = colon == std::string::npos ? 0 : ToInt(value.substr(colon + 1));
        if (port >= kLowestLocalPort && port <= kHighestPort)
            servers.push_back({key, Format("行情服务器%d", n + 1), value.substr(0, colon), port, 0,
                               named != 0 ? named : kMainland | MarketBit(Market::HZ), true});
    }
    return servers;
}

}  // namespace tt::quotes
