/*
 * Keeps one quote server per market group connected and remembers which one is preferred.
 * LoadServerList merges the given servers with the saved choices, builds the entries group by
 * group, then connects them or starts a speed test. After that a timer drives the work: each tick
 * advances the test or, when none runs, the entries, and one that gives up is handed to FailOver.
 * m_chosen and m_test point at entries they do not own, so they are emptied before the entries
 * are.
 */
#include "quotes/hub/feed/servers/ServerList.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Log.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

// In milliseconds. The entries count their waits in these ticks, so another period would change
// those waits too.
constexpr int kCheckPeriod = 100;
constexpr std::size_t kMostSavedSites = 64;
constexpr int kGroupCount = std::size(kMarketGroups);
/// The home page's switch for timing the sites every day.
constexpr int kTestEveryDay = 10001;
/// Older files have this for the usual retry limit.
constexpr int kUnsetRetries = 99;

enum Block { TestDate = 1, PreferredSites, AutoConnect, Sites };

/// The server's own fields are always the latest; the user's choices survive.
HQSITE_RECORD MakeSite(const VQTELEPACKET_HQSERVER& server, std::span<const HQSITE_RECORD> saved)
{
    // A server for SZ is taken to serve SH as well, so it gets both bits.
    HQSITE_RECORD site{.key = server.id,
                       .name =
                           GetVFCLanguageCode() == kTraditionalChinese ? ChnCode_GBtoBIG5(server.name) : server.name,
                       .address = server.address,
                       .port = server.port,
                       .level = server.level,
                       .markets = server.markets | (server.markets & MarketBit(Market::SZ) ? MarketBit(Market::SH) : 0),
                       .local = server.local,
                       .verifyDigest = server.verifyDigest};
    const auto known = std::ranges::find_if(saved, [&](const HQSITE_RECORD& other) { return other.key == site.key; });
    if (known == saved.end())
        return site;
    if (known->loginMode == LoginMode::Manual || known->loginMode == LoginMode::Disabled)
        site.loginMode = known->loginMode;
    if (known->retryLimit != kUnsetRetries)
        site.retryLimit = known->retryLimit;
    site.stopsAfterFailure = known->stopsAfterFailure;
    site.reportsBreaks = known->reportsBreaks;
    site.reportsFailures = known->reportsFailures;
    return site;
}

}  // namespace

ServerList::ServerList(std::string_view file) : m_file(file)
{
    m_file.RegisterSaveData(TestDate, m_testDate);
    m_file.RegisterSaveData(PreferredSites, m_preferred);
    m_file.RegisterSaveData(AutoConnect, m_autoConnect);
    m_file.RegisterSaveDataAddress(Sites, m_sites, kMostSavedSites);
    m_file.ReadRegistSaveData();
    m_autoConnect = 1;
    // The callback uses this object. m_timer is the last member declared and so the first
    // destroyed, before the entries that the callback walks.
    m_timer.Start(kCheckPeriod, [this] { OnTimer(); });
}

ServerList::~ServerList()
{
    Save();
}

void ServerList::Save()
{
    // The entries hold copies of the records, so their changes are brought back into m_sites by
    // key. A site without an entry keeps the record it has.
    for (const auto& entry : m_entries)
        std::ranges::replace_if(
            m_sites, [&](const HQSITE_RECORD& site) { return site.key == entry->site.key; }, entry->site);
    SaveRegistSaveDataBehind(m_file);
}

void ServerList::LoadServerList(std::span<const VQTELEPACKET_HQSERVER> servers)
{
    // Working offline must not cost the user the choices for the service's sites.
    if (servers.empty())
        return;
    m_test.reset();
    m_chosen.clear();
    m_entries.clear();
    std::vector<HQSITE_RECORD> sites;
    for (const VQTELEPACKET_HQSERVER& server : servers)
        sites.push_back(MakeSite(server, m_sites));
    m_sites = sites;
    for (int group = 0; group < kGroupCount; ++group) {
        const std::uint32_t markets = kMarketGroups[group].markets;
        if (!(markets & DataService().Setup().markets))
            continue;
        // The group's sites move to the front in their given order, and others begins where they
        // end. They are erased afterwards, so a site joins one group only: with SZ and HK both set
        // up, a server for both lands in the first group and not in the HK one.
        const auto others =
            std::ranges::stable_partition(sites, [&](const HQSITE_RECORD& site) { return site.markets & markets; });
        for (const HQSITE_RECORD& site : std::ranges::subrange(sites.begin(), others.begin()))
            m_entries.push_back(std::make_unique<Entry>(site, group));
        sites.erase(sites.begin(), others.begin());
    }

    m_locked = false;
    // The first test is due whatever the switch says; later ones come once a day while it is on.
    const bool due =
        m_testDate == 0 || (m_testDate != Clock::Today() && GetRegisterInt("StartPage", kTestEveryDay) != 0);
    const bool hasChoice =
        std::ranges::any_of(m_entries, [this](const auto& entry) { return AutomaticOf(entry->Group()).size() > 1; });
    if (due && hasChoice) {
        ActiveVQView(kDataTeleViewId);
        ShowSystemMessageInfo(FeedText("为了获取最快的行情速度，系统正在检测最快的行情站点。\n\n这将消耗一点时间。"));
        TestSpeed(false);
    } else {
        ConnectAll();
    }
}

std::vector<ServerList::Entry*> ServerList::AutomaticOf(int group) const
{
    std::vector<Entry*> automatic;
    for (const auto& entry : m_entries) {
        if (entry->Group() == group && entry->site.loginMode == LoginMode::Automatic)
            automatic.push_back(entry.get());
    }
    return automatic;
}

// A site that waits to retry counts as active too, which keeps Start from opening a second
// connection for its group.
ServerList::Entry* ServerList::ActiveOf(int group) const
{
    const auto active = std::ranges::find_if(
        m_entries, [&](const auto& entry) { return entry->Group() == group && entry->IsActive(); });
    return active == m_entries.end() ? nullptr : active->get();
}

/// The file counts only the groups that have sites.
std::size_t ServerList::PreferredSlot(const Entry& entry) const
{
    // If only groups 0 and 2 have sites, group 2 has one group above it and uses slot 1.
    std::set<int> above;
    for (const auto& other : m_entries) {
        if (other->Group() < entry.Group())
            above.insert(other->Group());
    }
    return above.size();
}

bool ServerList::IsPreferred(const Entry& entry) const
{
    return m_preferred[PreferredSlot(entry)] == entry.site.key.view();
}

void ServerList::Start(Entry& entry)
{
    if (m_locked || ActiveOf(entry.Group()))
        return;
    // The preference is written only when OnTimer finds the entry steady, so a site that never
    // connects does not replace the last good one.
    m_chosen.insert(&entry);
    // Old failures would otherwise use up the retry limit, and the entry could give up at its
    // first failed link.
    entry.ForgetFailures();
    entry.Connect();
}

void ServerList::ConnectAll()
{
    for (int group = 0; group < kGroupCount; ++group) {
        const std::vector<Entry*> automatic = AutomaticOf(group);
        // A preferred site set to manual or disabled is not in this list, so the group falls back
        // to its first automatic one.
        const auto preferred =
            std::ranges::find_if(automatic, [this](const Entry* entry) { return IsPreferred(*entry); });
        if (!automatic.empty())
            Start(preferred != automatic.end() ? **preferred : *automatic.front());
    }
}

void ServerList::DisconnectAll()
{
    for (const auto& entry : m_entries)
        entry->Disconnect();
}

void ServerList::Lock()
{
    // Start refuses while this is set. The entries go to SameUser, where their timer step does
    // nothing, so none asks for a fail-over.
    m_locked = true;
    for (const auto& entry : m_entries)
        entry->OnSameUserLogin();
}

void ServerList::Unlock()
{
    // Cleared first, since ConnectAll goes through Start, which does nothing while locked.
    m_locked = false;
    for (const auto& entry : m_entries) {
        if (!entry->IsActive())
            entry->SetStatusText({});
    }
    ConnectAll();
}

void ServerList::OnTimer()
{
    if (m_test) {
        if (m_test->Step())
            FinishSpeedTest();
        return;
    }
    for (const auto& entry : m_entries) {
        if (entry->OnTimerCheck())
            FailOver(*entry);
        if (entry->GetState() != Entry::State::Steady)
            continue;
        m_groupsDown.erase(entry->Group());
        // The erase succeeds once per choice, so the preference is stored when the chosen site
        // first becomes steady. FailOver adds nothing to m_chosen, so a substitute leaves the
        // preference alone.
        if (m_chosen.erase(entry.get()))
            m_preferred[PreferredSlot(*entry)] = entry->site.key;
    }
}

void ServerList::FailOver(const Entry& failed)
{
    m_chosen.erase(&failed);
    const std::vector<Entry*> sites = AutomaticOf(failed.Group());
    // The + 1 is valid because OnTimerCheck returns true only for automatic sites, so the failed
    // one is in the list. With sites A, B and C, a failing B leads to C; if C fails too, the round
    // ends and A follows after a wait, unless it refused the user.
    if (const auto next = std::ranges::find(sites, &failed) + 1; next != sites.end()) {
        (*next)->ForgetFailures();
        return (*next)->Connect();
    }
    // The insert succeeds only the first time, so the user is told once per outage; OnTimer
    // removes the group when one of its sites is steady.
    if (m_groupsDown.insert(failed.Group()).second) {
        LogWarning("%s %s:%d: %s", failed.site.name.str(), failed.site.address.str(), failed.site.port,
                   failed.StatusText());
        ShowSystemMessageInfo(FeedText("行情服务器连接失败!"));
    }
    // The round begins again, but a server that has turned the user away is not pestered.
    if (const auto first = std::ranges::find_if_not(sites, &Entry::WasRefused); first != sites.end()) {
        (*first)->ForgetFailures();
        (*first)->ConnectLater();
    }
}

void ServerList::TestSpeed(bool requested)
{
    DisconnectAll();
    std::vector<Entry*> sites;
    for (int group = 0; group < kGroupCount; ++group)
        std::ranges::copy(AutomaticOf(group), std::back_inserter(sites));
    m_test.emplace(sites);
    m_testRequested = requested;
}

void ServerList::FinishSpeedTest()
{
    std::string results;
    for (const auto& [group, best] : m_test->Best()) {
        m_preferred[PreferredSlot(*best.entry)] = best.entry->site.key;
        best.entry->SetStatusText(Format("%s(%dms)", FeedText("***最快***"), best.milliseconds));
        results += "\n" + Format(FeedText("%s(%d毫秒)"), best.entry->site.name, best.milliseconds);
    }
    // Ended before the message boxes below, because a timer tick would step the test again as long
    // as m_test is set.
    m_test.reset();
    // Set even when no site answered, so the automatic test does not run again today.
    m_testDate = Clock::Today();
    Save();

    const std::string noSite = FeedText("没有能够连接的站点! 检测失败!");
    if (!m_testRequested) {
        ShowSystemMessageInfo(results.empty()
                                  ? noSite
                                  : Format("%s\n%s: %s\n%s", FeedText("行情站点速度检测完毕!"),
                                           FeedText("最快的行情站点是"), results, FeedText("行情连接此站点!")));
        if (!results.empty())
            ConnectAll();
    } else if (results.empty()) {
        VQMessageBox(GetMainWnd(), noSite, FeedText("检测完毕"), MB_ICONERROR);
    } else {
        const std::string question =
            Format("%s\n%s\n\n  %s\n", FeedText("最快的站点是："), results, FeedText("现在就连接此站点?(Y/N)"));
        // The user's document, and this list with it, may close while the question is open.
        if (VQMessageBox(GetMainWnd(), question, FeedText("检测完毕"), MB_YESNO | MB_ICONINFORMATION) == IDYES &&
            Feed().GetServerList())
            Feed().GetServerList()->ConnectAll();
    }
}

}  // namespace tt::quotes
