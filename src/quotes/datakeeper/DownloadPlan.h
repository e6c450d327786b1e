#pragma once

// What a run of "数据下载" fetches: the items in the order in which they are asked for, and which kinds of each have
// finished. The finished items of a time-period run are the files that go on to be translated.

#include "base/Paths.h"
#include "frameworkapi/quoteengine/Security.h"
#include "quotes/hub/api/Requests.h"

#include <array>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace tt::datakeeper {

/// The kinds of a download, in the order in which a run fetches them.
enum DownloadKind : int { Days, Minute30, Minutes, Ticks, KindCount };

/// A security to fetch, or a market's day of a time-period run (no code).
struct DownloadItem {
    std::string code;
    std::string market;  ///< "SZ"
    int date = 0;        ///< yyyymmdd of a market's day
};

class DownloadPlan {
public:
    void Clear();
    void Add(DownloadItem item) { m_items.push_back(std::move(item)); }
    /// Adds every security of a history code table.
    void AddSecurities(std::span<const VQStockCode_Packet> records);
    const std::vector<DownloadItem>& Items() const { return m_items; }
    std::size_t Size() const { return m_items.size(); }

    /// Notes that a kind of the item has finished, with the file that it brought, if any. A security listed twice
    /// counts once.
    void MarkDone(std::size_t item, DownloadKind kind, Path file = {});
    bool IsDone(std::size_t item, DownloadKind kind) const;

    struct Finished {
        const DownloadItem* item = nullptr;
        Path file;
    };
    /// The finished items of a kind and market, in the order in which they finished.
    std::vector<Finished> FinishedOf(DownloadKind kind, std::string_view market) const;
    /// Whether any kind of any item has finished.
    bool AnyFinished() const { return !m_done.empty(); }

private:
    struct Done {
        std::size_t item = 0;
        std::array<bool, KindCount> kinds{};
        std::array<Path, KindCount> files;
    };
    static std::string KeyOf(const DownloadItem& item);

    std::vector<DownloadItem> m_items;
    std::vector<Done> m_done;                              ///< in order of completion
    std::unordered_map<std::string, std::size_t> m_index;  ///< key of an item -> its entry of `m_done`
};

/// Whether an answer shows that the server has data of what was asked: a piece of it, a market's file, a day of
/// minutes or ticks, or bars that it holds (also when they are all here already). A relay that keeps no history
/// answers with none of these.
bool AnswerBringsData(std::uint32_t command, const quotes::AnswerNotice& notice, DownloadKind kind, bool marketFiles);

/// The dates of a time-period run, from the last back to the first, every calendar day.
std::vector<int> PeriodDates(int from, int to);

/// Where the server keeps a market's file of a day and kind, as the request names it: "sz261225.tl1" in the year's
/// folder of the market below "data\teledata", or below "data2" for a market served at Level 2; day data are the
/// day's price list below "viewdata".
std::string PastDayFileRequest(DownloadKind kind, std::string_view market, int date, int dataLevel);

}  // namespace tt::datakeeper
