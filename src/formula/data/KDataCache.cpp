/*
 * Keeps copies of series in a list ordered by last use, under one mutex. A caller tries Find
 * first; on a miss it takes the generation, reads the series without the lock, and offers the
 * result to Store. A slot is found by its series alone, and Find then judges whether its tick
 * count, length and side tables will do.
 */
#include "formula/data/KDataCache.h"

#include <algorithm>
#include <tuple>

namespace tt::formula {
namespace {

constexpr std::size_t kSlots = 36;

auto SeriesOf(const KDataCache::Key& key)
{
    const KDataRequest& r = key.request;
    // Count, tick count and the wishes for capital and reports are left out, so a series has one
    // slot whatever its size. The tuple holds references and must not outlive the key.
    return std::tie(r.code, r.market, r.period, r.periodCount, r.readOption1, r.readParameter, r.readOption2);
}

/// The last `count` records.
template <class Record>
std::vector<Record> Newest(const std::vector<Record>& records, int count)
{
    return {records.end() - std::min<std::ptrdiff_t>(count, std::ssize(records)), records.end()};
}

}  // namespace

std::optional<KData> KDataCache::Find(const Key& key)
{
    const std::scoped_lock lock(m_mutex);
    const auto slot = std::ranges::find(m_slots, SeriesOf(key), [](const Slot& held) { return SeriesOf(held.key); });
    if (slot == m_slots.end() || slot->key.tickCount != key.tickCount)
        return std::nullopt;
    const KDataRequest& wanted = key.request;
    const KDataRequest& held = slot->key.request;
    // A read that filled its capacity may have left older bars behind. With 360 bars held at
    // capacity 360, a wish for 1000 misses; with 200 bars held at that capacity, the history is
    // complete and will do.
    const bool cutShort = std::ssize(slot->data.bars) >= held.count && held.count < wanted.count;
    if (cutShort || (wanted.withCapital && !held.withCapital) || (wanted.withReports && !held.withReports))
        return std::nullopt;

    // Splicing moves the node without copying it, so `slot` stays valid for the lines below.
    m_slots.splice(m_slots.begin(), m_slots, slot);
    return KData{Newest(slot->data.bars, wanted.count),
                 Newest(slot->data.capital, wanted.withCapital ? wanted.count : 0),
                 Newest(slot->data.reports, wanted.withReports ? wanted.count : 0)};
}

std::uint64_t KDataCache::Generation()
{
    const std::scoped_lock lock(m_mutex);
    return m_generation;
}

void KDataCache::Store(const Key& key, const KData& data, std::uint64_t generation)
{
    const std::scoped_lock lock(m_mutex);
    // A drop during the read may mean that the data is already out of date.
    if (generation != m_generation)
        return;
    m_slots.remove_if([&](const Slot& held) { return SeriesOf(held.key) == SeriesOf(key); });
    m_slots.push_front({key, data});
    if (m_slots.size() > kSlots)
        m_slots.pop_back();
}

void KDataCache::Drop(std::string_view code, std::string_view market)
{
    // History files name a security by the first eight characters of its code.
    constexpr std::size_t storedCodeLength = 8;
    const std::scoped_lock lock(m_mutex);
    // Raised even if no slot matches, since a read of the dropped series may still be under way.
    ++m_generation;
    m_slots.remove_if([&](const Slot& held) {
        const KDataRequest& request = held.key.request;
        return request.market == market &&
               request.code.compare(0, storedCodeLength, code.substr(0, storedCodeLength)) == 0;
    });
}

void KDataCache::Clear()
{
    const std::scoped_lock lock(m_mutex);
    ++m_generation;
    m_slots.clear();
}

}  // namespace tt::formula
