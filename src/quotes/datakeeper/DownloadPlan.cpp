/*
 * Holds the ordered items of a run, notes which kinds of each have finished, and turns dates and
 * answers into what the run needs. Items are addressed by their position in `m_items`. `MarkDone`
 * and `IsDone` turn that position into a key, so two positions with the same key share one entry
 * of `m_done`. `m_index` holds positions in `m_done`, whose entries hold positions in `m_items`;
 * the three therefore have to be cleared together.
 */
#include "quotes/datakeeper/DownloadPlan.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "base/Text.h"

namespace tt::datakeeper {

void DownloadPlan::Clear()
{
    m_items.clear();
    m_done.clear();
    m_index.clear();
}

bool AnswerBringsData(std::uint32_t command, const quotes::AnswerNotice& notice, DownloadKind kind, bool marketFiles)
{
    if (command == quotes::FEED_NOTICE_PARTIAL)
        return true;
    if (command != quotes::FEED_NOTICE_DONE)
        return false;
    if (marketFiles)
        return true;
    // For bars either number is enough: total 0 with first 5 still counts as data, while 0 and 0
    // does not.
    if (kind == Days || kind == Minute30)
        return notice.total > 0 || notice.first > 0;
    // Minutes and ticks: each stored day is told on its own; the last answer says only that no day is left.
    return !notice.complete;
}

void DownloadPlan::AddSecurities(std::span<const VQStockCode_Packet> records)
{
    m_items.reserve(m_items.size() + records.size());
    for (const VQStockCode_Packet& record : records)
        m_items.push_back({.code = record.code.str(), .market = record.market.str()});
}

std::string DownloadPlan::KeyOf(const DownloadItem& item)
{
    // A code and a date never look alike: a market's day has no code.
    std::string key = item.code.empty() ? std::to_string(item.date) : item.code;
    key += '|';
    key += item.market;
    return key;
}

void DownloadPlan::MarkDone(std::size_t item, DownloadKind kind, Path file)
{
    if (item >= m_items.size())
        return;
    if (m_index.empty())
        m_index.reserve(m_items.size());
    // The position offered is that of the entry pushed next, so the key goes in before
    // `push_back`. A key already present keeps its old position, and the lines below then update
    // that entry.
    const auto [place, added] = m_index.try_emplace(KeyOf(m_items[item]), m_done.size());
    if (added)
        m_done.push_back({.item = item});
    m_done[place->second].kinds[kind] = true;
    m_done[place->second].files[kind] = std::move(file);
}

bool DownloadPlan::IsDone(std::size_t item, DownloadKind kind) const
{
    if (item >= m_items.size())
        return false;
    const auto found = m_index.find(KeyOf(m_items[item]));
    return found != m_index.end() && m_done[found->second].kinds[kind];
}

// The results point into `m_items`, so they hold until items are added or cleared.
std::vector<DownloadPlan::Finished> DownloadPlan::FinishedOf(DownloadKind kind, std::string_view market) const
{
    std::vector<Finished> finished;
    for (const Done& done : m_done) {
        if (done.kinds[kind] && m_items[done.item].market == market)
            finished.push_back({&m_items[done.item], done.files[kind]});
    }
    return finished;
}

std::vector<int> PeriodDates(int from, int to)
{
    std::vector<int> dates;
    // From 20261230 to 20270101 this gives 20270101, 20261231, 20261230. A start after the end, or
    // an invalid end date, gives an empty list.
    for (int date = to; date >= from && IsValidDate(date); date = AddDays(date, -1))
        dates.push_back(date);
    return dates;
}

std::string PastDayFileRequest(DownloadKind kind, std::string_view market, int date, int dataLevel)
{
    constexpr std::string_view kExtensions[KindCount] = {"ddv", "tlm", "tl1", "tlf"};
    const auto path = [&](std::string_view root) {
        // Ticks of "SZ" on 20261225 give "..\data\teledata\SZ\SZ2026\SZ261225.tlf". The six-digit
        // padding keeps the zero of early years: 20050103 leaves 50103, written as 050103.
        return Format("..\\%s\\%s\\%s\\%s%d\\%s%06d.%s", root, kind == Days ? "viewdata" : "teledata", market, market,
                      date / 10000, market, date % 1000000, kExtensions[kind]);
    };
    // A Level-2 market's day comes from the server's folder of that level into the plain one.
    if (dataLevel == 2)
        return Format(";%s;%s", path("data2"), path("data"));
    return path("data");
}

}  // namespace tt::datakeeper
