#pragma once

// The full-text search of the information on the local disk. It runs on a worker, in slices with pauses between
// them, and posts what it finds to the window thread.

#include "info/infocenter/api/InfoRecords.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace tt::info {

struct NewsMenu;

/// One file to search, as the server names it.
struct SearchUnit {
    enum class Kind { NewsIndex, TitleFile, TextFile, MenuFile, IndexMenuFile, SourceFile } kind = Kind::TitleFile;
    std::string path;
    char sourceKind = 0;  ///< the layout of a source's file, as `LoadInfoItems` reads it
};

/// What the data root holds: the news sets, the latest news, the kinds, every per-security title file, the brokers'
/// lists, the securities' base-data texts, the files of the information sources and those of the news menu.
std::vector<SearchUnit> ListSearchUnits(const NewsMenu& menu, std::span<const InfoSourceRecord> sources);

/// Whether an item holds the text, in its title (unless `titleToo` is false) or in its text; or that its text is not
/// here to read: the texts of a title file come one by one as they are shown, and one that has not come is still zeros.
enum class ItemMatch { Found, NotFound, TextNotHere };
ItemMatch MatchItem(const InfoItem& item, std::string_view text, bool titleToo = true);

class TextSearch {
public:
    /// The wait before the first slice, the work in one slice, and the rest after it.
    static constexpr std::chrono::milliseconds kFirstWait{10}, kSlice{100}, kPause{500};

    struct Events {
        std::function<void(std::string path)> onFile;  ///< before each file
        std::function<void(InfoItem)> onFound;
        /// Once the files are searched, with the items whose texts are not here: the window asks for them, and tells
        /// the search with `TextsCame` when they have come. Without it they are left out.
        std::function<void(std::vector<InfoItem>)> onTextsMissing;
        std::function<void()> onDone;
    };

    ~TextSearch() { Stop(); }
    /// Searches the units, or with `within` only those items. Events come on the window thread.
    void Start(std::string text, std::vector<SearchUnit> units, std::optional<std::vector<InfoItem>> within,
               Events events);
    /// Holds the search at the file it is on, and goes on from there.
    void Pause();
    void Resume();
    void Stop();
    /// The texts that `onTextsMissing` named have come, or are all that can come: the search reads them.
    void TextsCame();
    bool IsPaused() const;
    bool IsRunning() const { return m_worker.joinable() && !m_finished; }

private:
    void Run(std::stop_token stop, std::string text, std::vector<SearchUnit> units,
             std::optional<std::vector<InfoItem>> within, Events events);
    /// Has the window ask for the texts that were not here, and searches them once they have come; false when the
    /// search is stopped meanwhile.
    bool SearchTextsThatCame(std::stop_token& stop, std::chrono::steady_clock::time_point& sliceStart,
                             const std::string& text, const std::vector<InfoItem>& missing, const Events& events);
    /// Waits while paused, and after a slice; false when the search is stopped.
    bool Continue(std::stop_token& stop, std::chrono::steady_clock::time_point& sliceStart);

    mutable std::mutex m_lock;
    std::condition_variable_any m_changed;
    bool m_paused = false;
    bool m_textsCame = false;
    std::atomic<bool> m_finished = false;
    std::jthread m_worker;
};

}  // namespace tt::info
