#pragma once

#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/ui/Application.h"
#include "quotes/hub/feed/servers/SpeedTest.h"

namespace tt::quotes {

/// Markets that are served together, by one connection.
struct MarketGroup {
    std::uint32_t markets;
    std::string_view heading;
};
inline constexpr MarketGroup kMarketGroups[] = {
    {MarketBit(Market::SZ) | MarketBit(Market::SH), "深沪行情服务器"},
    {MarketBit(Market::HK), "港股行情服务器"},
    {MarketBit(Market::SP) | MarketBit(Market::SHF) | MarketBit(Market::CZC) | MarketBit(Market::DCE),
     "商品期货行情服务器"},
    {MarketBit(Market::FE), "外汇行情服务器"},
};

/// The user's quote servers. It keeps one site of each market group connected: the fastest or the last used one, and
/// the next when that fails. It works whether or not a `CVQWndHQServerList` shows it.
class ServerList {
public:
    using Entry = CVQHqServerEntry;

    /// Reads the user's choices from the file at that stored path; they are saved there when it ends.
    explicit ServerList(std::string_view file);
    ~ServerList();

    /// Makes these servers its sites, and connects them, after a speed test when one is due.
    void LoadServerList(std::span<const VQTELEPACKET_HQSERVER> servers);
    void Save();

    /// The sites, group by group.
    const std::vector<std::unique_ptr<Entry>>& Entries() const { return m_entries; }
    /// The site of that group which is connected or about to be, or null.
    Entry* ActiveOf(int group) const;
    bool IsPreferred(const Entry& entry) const;

    /// Connects each group's preferred site, else its first automatic one.
    void ConnectAll();
    void DisconnectAll();
    /// Connects a site by the user's wish; once connected it is the preferred one.
    void Start(Entry& entry);
    /// Stops everything because the user has logged in elsewhere.
    void Lock();
    /// Ends that, and connects again.
    void Unlock();
    bool IsLocked() const { return m_locked; }

    /// Disconnects and times the automatic sites. If `requested` by the user, it asks before connecting.
    void TestSpeed(bool requested);
    bool IsTesting() const { return m_test.has_value(); }

private:
    using SiteKey = FixedText<32>;

    void OnTimer();
    void FailOver(const Entry& failed);
    void FinishSpeedTest();
    std::vector<Entry*> AutomaticOf(int group) const;
    std::size_t PreferredSlot(const Entry& entry) const;

    CVQDataChannelCtrl m_file;
    std::int32_t m_testDate = 0;
    std::array<SiteKey, 16> m_preferred{};
    std::int32_t m_autoConnect = 1;
    std::vector<HQSITE_RECORD> m_sites;

    std::vector<std::unique_ptr<Entry>> m_entries;
    std::set<const Entry*> m_chosen;  ///< those that become preferred once they are connected
    std::set<int> m_groupsDown;       ///< those whose failure the user has been told
    bool m_locked = false;
    std::optional<SpeedTest> m_test;
    bool m_testRequested = false;
    Timer m_timer;
};

}  // namespace tt::quotes
