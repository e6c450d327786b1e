#include "info/infocenter/InfoSources.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/FileTime.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "frameworkapi/framework/Environment.h"
#include "info/infocenter/InfoFiles.h"

namespace tt::info {
namespace {

constexpr int kMostSubKinds = 99, kMostIndexRows = 10000, kMostMergedRows = 2999;
constexpr int kMostCachedItems = 1499;
constexpr int kMinutesOfDay = 1440;
/// The sub-kinds that the terminal lists end in these numbers.
constexpr int kFirstListedSubKind = 997, kLastListedSubKind = 999;

KrvRead ThroughClient()
{
    return [](std::string_view path, std::string& content) { return krv::ReadFile(path, content) >= 0; };
}

bool IsListedSubKind(const InfoSubKindRow& row)
{
    const std::string_view id = row.id;
    if (id.size() < 3)
        return false;
    const auto number = ParseInt(id.substr(id.size() - 3));
    return number && *number >= kFirstListedSubKind && *number <= kLastListedSubKind;
}

/// The fields of an index row that tell whether a list changed: count, date and whether it was brought up to date.
struct ListFields {
    std::int32_t InfoIndexRow::*count;
    std::int32_t InfoIndexRow::*date;
    std::uint8_t InfoIndexRow::*done;
    std::string_view extension;
};
constexpr ListFields kUndated{&InfoIndexRow::indexCount, &InfoIndexRow::indexDate, &InfoIndexRow::indexDone, ".HMI"};
constexpr ListFields kDated{&InfoIndexRow::dayCount, &InfoIndexRow::dayDate, &InfoIndexRow::dayDone, ".RMI"};

const ListFields& FieldsOf(ServerList list)
{
    return list == ServerList::Undated ? kUndated : kDated;
}

std::string StartTimeOf(int date, int days)
{
    const int from = days > 0 ? SubtractDays(date, days) : date;
    return Format("%04d-%02d-%02d 00:00:01", from / 10000, from / 100 % 100, from % 100);
}

void SaveCache(const Path& file, std::span<const InfoItem> items, DateTime stamp)
{
    Status saved = CreateFolder(file.parent_path());
    // The server gives the list again whenever it is lost: a power cut may take it.
    if (saved)
        saved = ReplaceFile(file, ItemCacheBytes(items), Durability::Unsynced);
    if (saved && IsValidDate(stamp.date))
        saved = SetFileTime(file, stamp);
    if (!saved)
        LogError("%s", saved.Reason());
}

}  // namespace

InfoSources::InfoSources(KrvSend send, KrvRead read)
    : m_client(std::move(send)), m_read(read ? std::move(read) : ThroughClient())
{
}

bool InfoSources::InitInfoSettings()
{
    if (m_started)
        return m_serverMode;
    m_started = true;
    if (m_client.BranchCode().empty())
        if (const Status login = m_client.Login(); !login)
            return false;
    if (m_deferrer.start && m_deferrer.start(DeferredStep::Service))
        return true;
    RunStartStep(DeferredStep::Service);
    return m_serverMode;
}

void InfoSources::SetDeferrer(Deferrer deferrer, std::function<void()> changed)
{
    m_deferrer = std::move(deferrer);
    m_kindsChanged = std::move(changed);
}

void InfoSources::RunStartStep(DeferredStep step)
{
    if (step == DeferredStep::Kinds) {
        QueryKinds();
        return;
    }
    if (const Status service = m_client.QueryServiceList(); !service) {
        LogError("%s", service.Reason());
        return;
    }
    m_serverMode = true;
    if (!m_deferrer.start || !m_deferrer.start(DeferredStep::Kinds))
        QueryKinds();
}

void InfoSources::QueryKinds()
{
    Result<std::vector<InfoKindRow>> kinds = m_client.QueryChildInfoSorts();
    if (!kinds) {
        LogError("%s", kinds.Reason());
        return;
    }
    m_allKinds = std::move(*kinds);
    for (InfoKindRow& kind : m_allKinds)
        ReadKindSubList(kind);
    m_kinds = BuildKindList(m_allKinds);
    ++m_revision;
    if (m_kindsChanged)
        m_kindsChanged();
}

std::vector<LinkRecord> InfoSources::ReadBranchLinkIndex() const
{
    constexpr int kMostBranchLinks = 99;
    const std::string branch = m_client.BranchCode();
    std::string content;
    if (!m_serverMode || !IsServerFileName(branch) ||
        !m_read(Format("krv:%s\\%s000000\\VQIELINK.IDX", branch, branch), content))
        return {};
    return ParseCountedRecords<LinkRecord>(BytesOfAll(content), kMostBranchLinks);
}

void InfoSources::ReadKindSubList(InfoKindRow& kind) const
{
    std::string content;
    const std::string path =
        Format("krv:%s\\%s\\VQ%s.IDX", m_client.BranchCode(), m_client.Service().rootKindId, kind.id);
    kind.subKinds = m_read(path, content) ? ParseCountedRecords<InfoSubKindRow>(BytesOfAll(content), kMostSubKinds)
                                          : std::vector<InfoSubKindRow>();
}

std::vector<InfoKindRow> InfoSources::BuildKindList(const std::vector<InfoKindRow>& kinds)
{
    std::vector<InfoKindRow> listed;
    for (const InfoKindRow& kind : kinds) {
        if (kind.subKinds.empty())
            continue;
        InfoKindRow& row = listed.emplace_back(kind.name, kind.id);
        std::ranges::copy_if(kind.subKinds, std::back_inserter(row.subKinds), IsListedSubKind);
        std::ranges::sort(row.subKinds, std::ranges::greater{},
                          [](const InfoSubKindRow& sub) { return sub.id.view(); });
    }
    return listed;
}

std::size_t InfoSources::SlotOf(int kindPosition, int marketIndex)
{
    const int kind = kindPosition >= kKindPositions ? kindPosition - kKindPositions : kindPosition;
    return static_cast<std::size_t>(std::clamp(kind, 0, kKindPositions - 1) * kMarketsPerKind +
                                    std::abs(marketIndex) % kMarketsPerKind);
}

std::optional<std::vector<InfoIndexRow>> InfoSources::ReadIndex(const InfoKindRow& kind, std::string_view market) const
{
    std::string content;
    const std::string path =
        Format("krv:%s\\%s\\VQMine%s%s.IDX", m_client.BranchCode(), m_client.Service().rootKindId, kind.id, market);
    if (!m_read(path, content))
        return std::nullopt;
    return ParseCountedRecords<InfoIndexRow>(BytesOfAll(content), kMostIndexRows);
}

void InfoSources::MergeIndex(Slot& slot, const std::vector<InfoIndexRow>& rows) const
{
    if (rows.empty() || rows.size() > static_cast<std::size_t>(kMostMergedRows))
        return;
    for (InfoIndexRow& held : slot.rows) {
        const auto found =
            std::ranges::find(rows, held.code.view(), [](const InfoIndexRow& row) { return row.code.view(); });
        if (found == rows.end())
            continue;
        if (held.dayDate != found->dayDate) {
            held.dayDate = found->dayDate;
            held.dayTime = found->dayTime;
            held.dayCount = found->dayCount;
            held.dayDone = 0;
        } else if (held.dayTime != found->dayTime) {
            held.dayTime = found->dayTime;
            held.dayDone = 0;
        }
        if (held.indexCount != found->indexCount || held.indexDate != found->indexDate) {
            held.indexCount = found->indexCount;
            held.indexDate = found->indexDate;
            held.indexDone = 0;
        }
        if (held.value3 != found->value3 || held.value3Time != found->value3Time) {
            held.value3 = found->value3;
            held.value3Time = found->value3Time;
            held.value3Done = 0;
        }
    }
    // A security that the index names for the first time joins the slot.
    for (const InfoIndexRow& row : rows)
        if (std::ranges::find(slot.rows, row.code.view(), [](const InfoIndexRow& held) { return held.code.view(); }) ==
            slot.rows.end())
            slot.rows.push_back(row);
}

bool InfoSources::RequestInfoIndex(int kindPosition, int marketIndex, std::string_view market, int minutes,
                                   int minuteOfDay)
{
    if (m_kinds.empty())
        return false;
    // The information positions of the kinds (10 and up) are asked as their places, a market as its place of ten.
    if (kindPosition >= kKindPositions)
        kindPosition -= kKindPositions;
    marketIndex %= kMarketsPerKind;
    const std::size_t place = SlotOf(kindPosition, marketIndex);
    const std::size_t kindPlace = place / kMarketsPerKind;
    if (kindPlace >= m_kinds.size())
        return false;
    Slot& slot = m_slots[place];
    const InfoKindRow& kind = m_kinds[kindPlace];
    switch (slot.state) {
    case InfoIndexSlot::NotAsked:
        // Each slot is fetched on its own; one that fails is asked again, never stuck.
        slot.state = InfoIndexSlot::Asked;
        slot.market = market;
        if (!m_deferrer.fetch || !m_deferrer.fetch(kindPosition, marketIndex))
            FetchIndex(kindPosition, marketIndex, minuteOfDay);
        return false;
    case InfoIndexSlot::Asked: return false;
    case InfoIndexSlot::Present: break;
    }
    const int passed = (minuteOfDay - slot.lastRefresh + kMinutesOfDay) % kMinutesOfDay;
    if (passed <= minutes)
        return false;
    slot.lastRefresh = minuteOfDay;
    if (const auto rows = ReadIndex(kind, market)) {
        MergeIndex(slot, *rows);
        ++m_revision;
    }
    return true;
}

void InfoSources::FetchIndex(int kindPosition, int marketIndex, int minuteOfDay)
{
    const std::size_t place = SlotOf(kindPosition, marketIndex);
    const std::size_t kindPlace = place / kMarketsPerKind;
    if (kindPlace >= m_kinds.size())
        return;
    Slot& slot = m_slots[place];
    std::optional<std::vector<InfoIndexRow>> rows = ReadIndex(m_kinds[kindPlace], slot.market);
    slot.state = rows ? InfoIndexSlot::Present : InfoIndexSlot::NotAsked;
    if (rows) {
        slot.rows = std::move(*rows);
        slot.lastRefresh = minuteOfDay;
        ++m_revision;
    }
}

std::optional<Path> InfoSources::CacheFile(ServerList list, const InfoKindRow& kind, std::string_view market,
                                           std::string_view code) const
{
    const std::string name = Format("%s%s%s", market, code, FieldsOf(list).extension);
    if (!IsServerFileName(m_client.BranchCode()) || !IsServerFileName(kind.id) || !IsServerFileName(name))
        return std::nullopt;
    return DataPath(GetVQKrvSystemInformation(SYSINFO_DOC_DIR)) / PathFromText(m_client.BranchCode()) /
           PathFromText(kind.id) / PathFromText(name);
}

int InfoSources::LoadServerItems(ServerList list, int position, SecurityInfoList& holder, int date, int days,
                                 InfoRequestNote* note)
{
    if (note)
        note->valid = false;
    holder.items.clear();
    if (holder.code.empty() || !m_serverMode || m_kinds.empty() || position < kFirstServerPosition ||
        position > kLastServerPosition)
        return 0;
    int kindPlace = position - kFirstServerPosition;
    if (static_cast<std::size_t>(kindPlace) >= m_kinds.size())
        kindPlace = 0;
    const InfoKindRow& kind = m_kinds[static_cast<std::size_t>(kindPlace)];
    const DateTime now = Clock::Now();
    RequestInfoIndex(kindPlace, holder.marketIndex, holder.market, 10, now.time / 10000 * 60 + now.time / 100 % 100);
    Slot& slot = m_slots[SlotOf(kindPlace, holder.marketIndex)];
    if (slot.state != InfoIndexSlot::Present || kind.subKinds.empty())
        return 0;

    const std::optional<Path> cacheFile = CacheFile(list, kind, holder.market, holder.code);
    if (!cacheFile)
        return 0;
    // The cache is stamped with the date of the index row it was made for.
    const std::optional<DateTime> cacheStamp = GetFileTime(*cacheFile);
    std::vector<InfoItem> cached;
    if (cacheStamp)
        if (const Result<Bytes> bytes = ReadFile(*cacheFile))
            cached = ParseItemCache(*bytes);
    const ListFields& fields = FieldsOf(list);
    const auto row = std::ranges::find(slot.rows, std::string_view(holder.code),
                                       [](const InfoIndexRow& each) { return each.code.view(); });
    bool fetch = false;
    if (row != slot.rows.end()) {
        InfoIndexRow& index = *row;
        if (list == ServerList::Dated && index.dayDate == 0)
            index.dayDate = date;
        const int count = index.*fields.count;
        if (cacheStamp)
            fetch = count > 0 && count != static_cast<int>(cached.size())
                        ? true
                        : !(count < 0 || index.*fields.date == cacheStamp->date || index.*fields.done);
        else
            fetch = !(count < 0 || index.*fields.done);
        index.*fields.done = 1;
        if (fetch) {
            if (note)
                *note = {*cacheFile, index.*fields.date, now.time, holder.callerValue, true};
            InfoIndexQuery query{.kindId = kind.id,
                                 .market = holder.market,
                                 .code = holder.code,
                                 .type = std::string(kind.subKinds.front().id.view())};
            if (list == ServerList::Dated && days >= 0)
                query.startTime = StartTimeOf(date, days);
            Result<std::vector<InfoItem>> fetched = m_client.QueryInfoIndexList(query);
            if (!fetched) {
                LogError("%s", fetched.Reason());
                return 0;
            }
            cached = std::move(*fetched);
            index.*fields.count = static_cast<std::int32_t>(cached.size());
            if (!cached.empty())
                SaveCache(*cacheFile, cached, {index.*fields.date, now.time});
        }
    }
    if (cached.size() > static_cast<std::size_t>(kMostCachedItems))
        cached.clear();
    holder.items = std::move(cached);
    SortInfoItemsByTime(holder.items, true);
    // Opened through the service, which the item names by its kind and its id.
    for (InfoItem& item : holder.items) {
        item.flag1 = 0;
        item.kind = kServerItem;
    }
    return static_cast<int>(holder.items.size());
}

}  // namespace tt::info
