#pragma once

// Where a security's information comes from when an information service serves the user's branch: the service's
// kinds, their index files by market, and each security's lists kept in cache files between runs.

#include "info/infocenter/InfoServer.h"

#include <array>

namespace tt::info {

/// Reads a file that the service keeps for the branch ("krv:..."); false when it has none.
using KrvRead = std::function<bool(std::string_view path, std::string& content)>;

/// One security's information as the loaders fill it.
struct SecurityInfoList {
    std::string code;
    std::string name;
    std::string market;  ///< "SZ"
    int marketIndex = 0;
    int callerValue = 0;
    std::vector<InfoItem> items;
};

/// Which of a security's lists a loader fills: the undated one, or the one from a date on.
enum class ServerList { Undated, Dated };

/// What a loader asked the service for, when it did.
struct InfoRequestNote {
    Path cacheFile;
    int indexDate = 0;
    int time = 0;
    int callerValue = 0;
    bool valid = false;
};

/// The steps that the module's status window runs when they are posted to it.
enum class DeferredStep : int { Service = 1, Kinds = 2 };

class InfoSources {
public:
    /// Posts a step to be run later on the window thread: `FetchIndex` for a kind position and market, or
    /// `RunStartStep`. False when it cannot be posted; the step then runs at once.
    struct Deferrer {
        std::function<bool(DeferredStep)> start;
        std::function<bool(int kindPosition, int marketIndex)> fetch;
    };

    static constexpr int kKindPositions = 10, kMarketsPerKind = 10;
    /// The information positions of the service's kinds: 10 and the kind's place in the kind table.
    static constexpr int kFirstServerPosition = 10, kLastServerPosition = 19;

    /// By default through the resource "VQKrvClient".
    explicit InfoSources(KrvSend send = {}, KrvRead read = {});

    /// Once: the branch, its service, the service's kinds and their sub-kinds. Whether a service serves the branch;
    /// with a deferrer the queries run later, and this tells only whether the branch is known.
    bool InitInfoSettings();
    /// Runs the start-up's queries later, and each index fetch, on the window thread; `changed` is told when the kinds
    /// have come.
    void SetDeferrer(Deferrer deferrer, std::function<void()> changed);
    /// The service's name and root kind; then, posted on, its kinds.
    void RunStartStep(DeferredStep step);
    /// Reads a slot's index, which `RequestInfoIndex` asked for, of the market it named: present when it came, else to
    /// be asked again.
    void FetchIndex(int kindPosition, int marketIndex, int minuteOfDay);
    bool IsServerMode() const { return m_serverMode; }
    InfoServerClient& Client() { return m_client; }
    /// Counts the arrivals of kinds and indexes: what was loaded before one may now have items.
    int Revision() const { return m_revision; }

    /// The branch's own web links, which stand in for the installation's; none without a service or a list.
    std::vector<LinkRecord> ReadBranchLinkIndex() const;

    /// The kinds that have sub-kinds, each keeping only those whose id ends in 997 to 999, the highest first.
    const std::vector<InfoKindRow>& Kinds() const { return m_kinds; }
    /// Every kind that the service answered, with or without sub-kinds: a broker's kind names only the broker.
    const std::vector<InfoKindRow>& AllKinds() const { return m_allKinds; }
    static std::vector<InfoKindRow> BuildKindList(const std::vector<InfoKindRow>& kinds);

    /// Brings the index of a kind position and market up to date, once in `minutes`. True when it was read now;
    /// the first call only asks for it.
    bool RequestInfoIndex(int kindPosition, int marketIndex, std::string_view market, int minutes, int minuteOfDay);
    InfoIndexSlot::State StateOf(int kindPosition, int marketIndex) const
    {
        return m_slots[SlotOf(kindPosition, marketIndex)].state;
    }
    /// Every slot, in the order of `SlotOf`.
    std::vector<InfoIndexSlot> Slots() const { return {m_slots.begin(), m_slots.end()}; }
    static std::size_t SlotOf(int kindPosition, int marketIndex);

    /// Fill a security's undated or dated list of the kind at `position` (10 and its place in `Kinds`), from its
    /// cache file while the index shows no change, else from the service, which then refreshes the cache. The items
    /// are sorted by time; the count is returned. The dated list holds the items from `days` days before `date`
    /// (from `date` with 0; all with a negative count).
    int LoadHmiInfoItems(int position, SecurityInfoList& holder, InfoRequestNote* note = nullptr)
    {
        return LoadServerItems(ServerList::Undated, position, holder, 0, -1, note);
    }
    int LoadRmiInfoItems(int position, SecurityInfoList& holder, int date, int days, InfoRequestNote* note = nullptr)
    {
        return LoadServerItems(ServerList::Dated, position, holder, date, days, note);
    }
    /// The cache file of a security's list of a kind.
    std::optional<Path> CacheFile(ServerList list, const InfoKindRow& kind, std::string_view market,
                                  std::string_view code) const;

private:
    struct Slot : InfoIndexSlot {
        int lastRefresh = -1;  ///< minute of the day
        std::string market;    ///< whose index it holds
    };

    int LoadServerItems(ServerList list, int position, SecurityInfoList& holder, int date, int days,
                        InfoRequestNote* note);
    std::optional<std::vector<InfoIndexRow>> ReadIndex(const InfoKindRow& kind, std::string_view market) const;
    void ReadKindSubList(InfoKindRow& kind) const;
    void MergeIndex(Slot& slot, const std::vector<InfoIndexRow>& rows) const;

    void QueryKinds();

    InfoServerClient m_client;
    KrvRead m_read;
    Deferrer m_deferrer;
    std::function<void()> m_kindsChanged;
    bool m_started = false, m_serverMode = false;
    int m_revision = 0;
    std::vector<InfoKindRow> m_allKinds, m_kinds;
    std::array<Slot, kKindPositions * kMarketsPerKind> m_slots;
};

}  // namespace tt::info
