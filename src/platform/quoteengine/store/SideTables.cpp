#include "frameworkapi/quoteengine/SideTables.h"

#include "base/IniFile.h"
#include "frameworkapi/quoteengine/Codecs.h"
#include "frameworkapi/quoteengine/TableFile.h"

namespace tt {
namespace {

template <class Records, class Key, class Member>
auto FindCopy(const Records& records, const Key& key, Member member)
{
    const auto found = std::ranges::find(records, key, member);
    return found != records.end() ? std::optional(*found) : std::nullopt;
}

SecurityKey KeyOf(std::string_view marketAndCode)
{
    const std::size_t split = std::min<std::size_t>(2, marketAndCode.size());
    return {marketAndCode.substr(0, split), marketAndCode.substr(split)};
}

}  // namespace

SideTables::SideTables(Path root) : m_root(std::move(root)) {}

void SideTables::LoadBrokerTable()
{
    CVQBDHBase table;
    if (!table.OpenBDH(ResolvePath(m_root, "basedata\\HKBroker.dbf").value_or(Path())))
        return;
    std::vector<HKBroker> brokers;
    for (int row = 0; row < table.RecordCount(); ++row, table.Skip(1))
        brokers.push_back({table.Get_Field_Var(0), table.Get_Field_Var(1)});
    const std::scoped_lock lock(m_mutex);
    m_brokers = std::move(brokers);
    ++m_brokerUpdates;
}

std::vector<HKBroker> SideTables::GetHKBrokerTable() const
{
    const std::scoped_lock lock(m_mutex);
    return m_brokers;
}

int SideTables::GetHKBrokerUpdates() const
{
    const std::scoped_lock lock(m_mutex);
    return m_brokerUpdates;
}

std::optional<std::string> SideTables::GetHKBrokerName(std::string_view code) const
{
    const std::scoped_lock lock(m_mutex);
    const auto broker = FindCopy(m_brokers, code, [](const HKBroker& seat) { return seat.code.view(); });
    return broker ? std::optional(broker->name.str()) : std::nullopt;
}

void SideTables::_PutHKBrokerIndex(std::span<const VQHQHKBrokerDebug_Index> brokers)
{
    const std::scoped_lock lock(m_mutex);
    m_brokerIndex.assign(brokers.begin(), brokers.end());
    for (auto& entry : m_brokerIndex) {
        if (const auto held = m_brokerQueues.find(entry.broker); held != m_brokerQueues.end())
            entry.version = held->second.version;
    }
    std::ranges::stable_sort(m_brokerIndex, std::greater(), &VQHQHKBrokerDebug_Index::total);
    ++m_brokerStamp;
}

std::vector<VQHQHKBrokerDebug_Index> SideTables::GetHKBrokerHot(int* stamp) const
{
    const std::scoped_lock lock(m_mutex);
    if (stamp)
        *stamp = m_brokerStamp;
    return m_brokerIndex;
}

std::optional<VQHQHKBrokerDebug_Index> SideTables::GetHKBrokerIndex(int broker) const
{
    const std::scoped_lock lock(m_mutex);
    return FindCopy(m_brokerIndex, broker, &VQHQHKBrokerDebug_Index::broker);
}

void SideTables::_PutHKBrokerDebugInfo(int broker, int version, std::span<const VQHQHKBrokerDebug_Packet> queues)
{
    const std::scoped_lock lock(m_mutex);
    m_brokerQueues[broker] = {version, {queues.begin(), queues.end()}};
    if (const auto entry = std::ranges::find(m_brokerIndex, broker, &VQHQHKBrokerDebug_Index::broker);
        entry != m_brokerIndex.end())
        entry->version = version;
    ++m_brokerStamp;
}

std::vector<VQHQHKBrokerDebug_Packet> SideTables::GetHKBrokerDebugInfo(int broker) const
{
    const std::scoped_lock lock(m_mutex);
    const auto held = m_brokerQueues.find(broker);
    return held != m_brokerQueues.end() ? held->second.queues : BrokerQueues().queues;
}

void SideTables::_PutHKPageTextIndex(std::span<const std::int16_t> pages)
{
    const std::scoped_lock lock(m_mutex);
    std::vector<VQHQHKPageText_Packet> listed;
    for (const std::int16_t page : pages)
        listed.push_back(FindCopy(m_pages, page, &VQHQHKPageText_Packet::page).value_or(VQHQHKPageText_Packet{page}));
    m_pages = std::move(listed);
}

void SideTables::_PutHKPageText(const VQHQHKPageText_Packet& page)
{
    const std::scoped_lock lock(m_mutex);
    std::ranges::replace(m_pages, page.page, page, &VQHQHKPageText_Packet::page);
}

std::vector<VQHQHKPageText_Packet> SideTables::GetHKPageTextIndex() const
{
    const std::scoped_lock lock(m_mutex);
    return m_pages;
}

std::optional<VQHQHKPageText_Packet> SideTables::GetHKPageText(int page) const
{
    const std::scoped_lock lock(m_mutex);
    return FindCopy(m_pages, page, &VQHQHKPageText_Packet::page);
}

void SideTables::SetHKOptionsData(const VQHQHKOptions_Packet& option, int side)
{
    if (side != 0 && side != 1)
        return;
    const std::scoped_lock lock(m_mutex);
    const auto key = [](const VQHQHKOptions_Packet& row) { return std::pair(row.series, row.strike); };
    auto row = std::ranges::lower_bound(m_options, key(option), {}, key);
    if (row == m_options.end() || key(*row) != key(option))
        row = m_options.insert(row, {.series = option.series, .strike = option.strike});
    row->sides[side] = option.sides[side];
}

std::vector<VQHQHKOptions_Packet> SideTables::GetHKOptionsData() const
{
    const std::scoped_lock lock(m_mutex);
    return m_options;
}

AHCodeTable SideTables::ReadAHCodeTable() const
{
    const IniFile file = IniFile::LoadOrEmpty(ResolvePath(m_root, "basedata\\AHList.ini").value_or(Path()));
    AHCodeTable table{static_cast<float>(ToDouble(file.GetText("Set", "Rate", "1")))};
    for (const auto& [aShare, hShare] : file.Entries("AH"))
        table.pairs.push_back({KeyOf(aShare), KeyOf(hShare)});
    return table;
}

void SideTables::SetLevel2Ranking(Level2Ranking ranking)
{
    const std::scoped_lock lock(m_mutex);
    Level2Ranking& held = m_rankings[ranking.head];
    held = std::move(ranking);
}

Level2Ranking SideTables::GetLevel2Ranking(const KrvLevel2DynStatData_Head& head) const
{
    const std::scoped_lock lock(m_mutex);
    const auto held = m_rankings.find(head);
    return held != m_rankings.end() ? held->second : Level2Ranking{head};
}

Bytes SideTables::CompressSnapshotMarketStaticsData(int market) const
{
    const std::scoped_lock lock(m_mutex);
    ByteWriter out;
    for (const auto& [head, ranking] : m_rankings) {
        if (head.market == market)
            out.WriteSized(CompressKrvData_DynStatData(ranking));
    }
    return out.Take();
}

bool SideTables::DecompressSnapshotMarketStaticsData(ByteView bytes)
{
    for (ByteReader in(bytes); !in.AtEnd();) {
        auto ranking = DecompressKrvData_DynStatData(in.ReadSized());
        if (!ranking)
            return false;
        SetLevel2Ranking(std::move(*ranking));
    }
    return true;
}

void SideTables::SetLevel2_CSIIndexComponent(std::string_view index,
                                             std::span<const KrvDynamicData_CSIIndexComponent_Stock> members)
{
    const std::scoped_lock lock(m_mutex);
    m_components[std::string(index)].assign(members.begin(), members.end());
}

std::vector<KrvDynamicData_CSIIndexComponent_Stock>
SideTables::GetLevel2_CSIIndexComponent(std::string_view index) const
{
    const std::scoped_lock lock(m_mutex);
    const auto held = m_components.find(index);
    return held != m_components.end() ? held->second : decltype(held->second)();
}

void SideTables::InitilizeServerDataSave(int market, ByteView codeTable)
{
    const std::scoped_lock lock(m_mutex);
    m_serverStreams[market] = {codeTable.size(), ToBytes(codeTable)};
}

bool SideTables::WriteLevel2DataSaveToBuffer(int market, int position, ByteView bytes)
{
    const std::scoped_lock lock(m_mutex);
    const auto held = m_serverStreams.find(market);
    if (held == m_serverStreams.end() || position < 0)
        return false;
    auto& [baseOffset, content] = held->second;
    const std::size_t offset = baseOffset + position;
    if (offset > content.size())
        return false;
    content.resize(std::max(content.size(), offset + bytes.size()));
    std::ranges::copy(bytes, content.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

std::optional<KrvLevel2SaveData_Head> SideTables::GetLevel2SaveDataHead(int market) const
{
    const std::scoped_lock lock(m_mutex);
    const auto held = m_serverStreams.find(market);
    if (held == m_serverStreams.end())
        return std::nullopt;
    return KrvLevel2SaveData_Head{static_cast<std::int32_t>(held->second.baseOffset),
                                  static_cast<std::int32_t>(held->second.bytes.size())};
}

Bytes SideTables::GetLevel2SaveData(int market, int offset, int length) const
{
    const std::scoped_lock lock(m_mutex);
    const auto held = m_serverStreams.find(market);
    if (held == m_serverStreams.end() || length <= 0)
        return {};
    ByteReader in(held->second.bytes);
    in.Seek(offset);
    return ToBytes(in.ReadBytes(std::min<std::size_t>(length, in.Remaining())));
}

}  // namespace tt
