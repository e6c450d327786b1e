/*
 * Lists the local files that can hold information texts and searches them for a string on a worker
 * thread. Each listed unit is expanded into items only when its turn comes, and each item is
 * matched by title and then by text. Items whose texts are not here are collected, and after the
 * files the window is asked once to fetch them before they are tried again. Between units the
 * worker rests, honours a pause and looks for a stop. The pause and arrival flags are shared with
 * the callers' thread under one lock, and one condition variable wakes the worker; results leave
 * it only as posted events.
 */
#include "info/infocenter/TextSearch.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Workers.h"
#include "frameworkapi/ui/Application.h"
#include "info/infocenter/InfoFiles.h"
#include "info/infocenter/NewsMenu.h"

#include <set>

namespace tt::info {

namespace {

/// The folders of per-security title files.
constexpr std::pair<std::string_view, std::string_view> kSecurityFolders[] = {
    {"news", "nidx_"}, {"basedata\\info", "info_"}, {"basedata\\info", "link_"}};

/// News texts may begin with a banner of stars and a line of the server's own.
constexpr std::string_view kNewsBanner = "************";
// Counted from the first star, so it takes in the stars as well as the line after them.
constexpr std::size_t kBannerLength = 67;

// Only this much of a menu file is read, from its start; entries further on are not searched.
constexpr std::size_t kMostMenuFile = 256 * 1024;

std::vector<InfoItem> ReadMenuEntries(std::string_view path, bool indexMenu)
{
    const auto local = ResolveNewsPath(path);
    if (!local)
        return {};
    const auto text = ReadFileRange(*local, 0, kMostMenuFile);
    return text ? ReadMenuFileText(TextOf(*text), indexMenu, DirOfPath(path), 1) : std::vector<InfoItem>{};
}

/// The items that an entry of a menu file stands for: a text itself, the entries of a menu once more, the items of
/// an index.
std::vector<InfoItem> EntryItems(const InfoItem& entry, bool nested)
{
    switch (entry.kind) {
    case kTextDocument: return {entry};
    case kRecordIndex: {
        const auto local = ResolveNewsPath(entry.filePath);
        return local ? LoadInfoItems('R', *local, entry.filePath) : std::vector<InfoItem>{};
    }
    case kMenuFile:
    case kIndexMenuFile: {
        // Menus are followed one level down: the entries of the unit's own menu are expanded, but
        // a menu among the entries of those is dropped. That also ends the recursion for menus
        // that name each other. Texts and indexes are still taken at the lower level.
        if (nested)
            return {};
        std::vector<InfoItem> items;
        for (const InfoItem& inner : ReadMenuEntries(entry.filePath, entry.kind == kIndexMenuFile)) {
            const auto more = EntryItems(inner, true);
            items.insert(items.end(), more.begin(), more.end());
        }
        return items;
    }
    default: return {};
    }
}

/// A text file without an index: the item that a match shows.
std::vector<InfoItem> TextFileItem(const std::string& path)
{
    // The base-data texts lie outside the news store.
    const auto local = LocalFile(path);
    const auto size = local ? FileSize(*local) : std::nullopt;
    if (!size)
        return {};
    return {{.title = CutText(path, 63),
             .filePath = CutText(path, 79),
             .textOffset = -1,
             .textLength = static_cast<std::int32_t>(*size),
             .kind = kTextDocument}};
}

std::vector<InfoItem> ItemsOf(const SearchUnit& unit)
{
    using Kind = SearchUnit::Kind;
    switch (unit.kind) {
    case Kind::TextFile: return TextFileItem(unit.path);
    case Kind::MenuFile:
    case Kind::IndexMenuFile: {
        // The unit is dressed up as a menu entry so that EntryItems can expand it like any other.
        const InfoItem menu{.filePath = unit.path,
                            .kind = unit.kind == Kind::IndexMenuFile ? kIndexMenuFile : kMenuFile};
        return EntryItems(menu, false);
    }
    default: break;
    }
    // The kinds left are indexes in the news store; one whose path doesn't resolve there gives no
    // items, and the search goes on with the next unit.
    const auto local = ResolveNewsPath(unit.path);
    if (!local)
        return {};
    if (unit.kind == Kind::SourceFile)
        return LoadInfoItems(unit.sourceKind, *local, unit.path);
    return unit.kind == Kind::NewsIndex ? LoadNewsIndex(*local, kNewsSet) : LoadInfoItems(*local, unit.path);
}

/// The files of an information source: its files of each market, and the files of its folders that the data root
/// holds, "<folder>\<code>.<extension>" (only the securities whose files have come can hold the text).
void AddSourceUnits(std::vector<SearchUnit>& units, const InfoSourceRecord& source)
{
    // Markets may name the same file, so paths are compared in upper case and the file is searched
    // once, under the spelling met first. The set lives for one source: a file shared by two
    // sources is listed for both, each with its own `sourceKind`.
    std::set<std::string> added;
    const auto add = [&](std::string path) {
        if (!path.empty() && added.insert(ToUpper(path)).second)
            units.push_back({SearchUnit::Kind::SourceFile, std::move(path), source.kind});
    };
    for (int market = 0; market < InfoSourceRecord::kMarkets; ++market) {
        for (const SourceFile which : {SourceFile::A, SourceFile::B})
            add(SourceFilePath(source, market, which, false, {}));
        for (const InfoSourceMarket::Folder* folder :
             {&source.markets[market].folderA, &source.markets[market].folderB}) {
            const std::string stored(Trim(folder->folder.view()));
            const auto local = stored.empty() ? std::nullopt : ResolveNewsPath(stored);
            if (!local)
                continue;
            // The dot is added here, so the record holds the bare extension. With an empty one the
            // test is for a name ending in ".", and a file such as "000001.txt" is not taken.
            const std::string extension = "." + std::string(Trim(folder->extension.view()));
            const std::string_view separator = stored.ends_with('\\') ? "" : "\\";
            for (const Path& file : ListFiles(*local)) {
                // Only the name comes from the disk. The unit keeps the folder as the record
                // stores it, since ItemsOf resolves the path again.
                const std::string name = PathText(file.filename());
                if (EndsWithNoCase(name, extension))
                    add(Format("%s%s%s", stored, separator, name));
            }
        }
    }
}

}  // namespace

std::vector<SearchUnit> ListSearchUnits(const NewsMenu& menu, std::span<const InfoSourceRecord> sources)
{
    // The order in which units are added is the order in which they are searched and reported.
    std::vector<SearchUnit> units;
    for (std::size_t set = 0; set < menu.newsSets.size(); ++set)
        units.push_back({SearchUnit::Kind::NewsIndex, Format("..\\news\\news%d\\news%d.hni", set, set)});
    units.push_back({SearchUnit::Kind::TitleFile, std::string(kLatestNewsFile)});
    for (const InfoDefRecord& kind : menu.kinds) {
        // An id of 7 gives "info_007.hti". Whether the file exists is not looked at here; that
        // shows when its turn comes.
        if (kind.InUse() && (kind.kindClass == InfoDefRecord::kCategory || kind.kindClass == InfoDefRecord::kTopic))
            units.push_back({SearchUnit::Kind::TitleFile, Format("..\\basedata\\info\\info_%03d.hti", kind.id)});
    }
    // The lists of the brokers' channels, as the tree shows them.
    for (const BrokerTransfer& broker : menu.transfers)
        for (const TransferItem& list : broker.items)
            if (IsListedTransfer(list))
                units.push_back({SearchUnit::Kind::TitleFile, broker.ListFile(list)});
    for (const auto& [parent, prefix] : kSecurityFolders) {
        for (const Path& folder : ListFolders(DataPath(parent))) {
            const std::string name = PathText(folder.filename());
            if (!StartsWithNoCase(name, prefix))
                continue;
            for (const Path& file : ListFiles(folder))
                units.push_back(
                    {SearchUnit::Kind::TitleFile, Format("..\\%s\\%s\\%s", parent, name, PathText(file.filename()))});
        }
    }
    // The texts of the securities' base data: "..\basedata\sztxt\000001.txt".
    for (const Path& folder : ListFolders(DataPath("basedata"))) {
        const std::string name = PathText(folder.filename());
        if (!EndsWithNoCase(name, "txt"))
            continue;
        for (const Path& file : ListFiles(folder, ".txt"))
            units.push_back(
                {SearchUnit::Kind::TextFile, Format("..\\basedata\\%s\\%s", name, PathText(file.filename()))});
    }
    for (const InfoSourceRecord& source : sources)
        AddSourceUnits(units, source);
    for (const InfoItem& entry : menu.menuFileEntries) {
        if (entry.kind == kTextDocument)
            units.push_back({SearchUnit::Kind::TextFile, entry.filePath.str()});
        else
            units.push_back(
                {entry.kind == kIndexMenuFile ? SearchUnit::Kind::IndexMenuFile : SearchUnit::Kind::MenuFile,
                 entry.filePath.str()});
    }
    return units;
}

ItemMatch MatchItem(const InfoItem& item, std::string_view text, bool titleToo)
{
    // A match in the title settles it without opening a file, so an item can be found while its
    // text is still missing. The comparison is by bytes and heeds case.
    if (titleToo && !item.title.empty() && item.title.view().find(text) != std::string_view::npos)
        return ItemMatch::Found;
    auto local = ResolveNewsPath(item.filePath);
    if (!local)
        local = LocalFile(item.filePath);
    const std::string body = local ? ReadItemText(*local, item) : std::string();
    // A part of a file that has not all come is shorter than the part: it stops at the first zero.
    if (body.empty() || (!item.WholeFile() && std::ssize(body) < item.textLength))
        return ItemMatch::TextNotHere;
    std::string_view searched = body;
    // A match within the banner alone doesn't count. A text no longer than the banner is searched
    // whole, which also keeps remove_prefix within its bounds.
    if (item.kind == kNewsSet && searched.starts_with(kNewsBanner) && searched.size() > kBannerLength)
        searched.remove_prefix(kBannerLength);
    return searched.find(text) != std::string_view::npos ? ItemMatch::Found : ItemMatch::NotFound;
}

void TextSearch::Start(std::string text, std::vector<SearchUnit> units, std::optional<std::vector<InfoItem>> within,
                       Events events)
{
    // Has to come before the flags are reset, since a worker still running from an earlier search
    // reads and sets them.
    Stop();
    m_paused = false;
    m_textsCame = false;
    m_finished = false;
    // The worker takes over its own text, units and handlers, so the caller's may go once Start
    // returns. It also uses this object, which the destructor protects by stopping the worker
    // first.
    m_worker = std::jthread([this, text = std::move(text), units = std::move(units), within = std::move(within),
                             events = std::move(events)](std::stop_token stop) mutable {
        Run(stop, std::move(text), std::move(units), std::move(within), std::move(events));
    });
}

void TextSearch::Pause()
{
    const std::scoped_lock lock(m_lock);
    // Nothing is woken, as no wait ends on a pause. The worker sees the flag at its next call of
    // Continue, so the items of the unit in hand are finished first.
    m_paused = true;
}

void TextSearch::Resume()
{
    {
        const std::scoped_lock lock(m_lock);
        m_paused = false;
    }
    m_changed.notify_all();
}

void TextSearch::Stop()
{
    // The worker's waits take the stop token, so a paused or resting search ends promptly. One in
    // the middle of reading a file ends at its next check.
    StopAndJoin(m_worker, m_changed);
}

void TextSearch::TextsCame()
{
    {
        const std::scoped_lock lock(m_lock);
        // The flag stays set until the next Start, so a call that comes before the worker begins
        // to wait is not lost. It has to be called even when no text could be fetched, or the
        // worker waits until it is stopped.
        m_textsCame = true;
    }
    m_changed.notify_all();
}

bool TextSearch::IsPaused() const
{
    const std::scoped_lock lock(m_lock);
    return m_paused;
}

bool TextSearch::SearchTextsThatCame(std::stop_token& stop, std::chrono::steady_clock::time_point& sliceStart,
                                     const std::string& text, const std::vector<InfoItem>& missing,
                                     const Events& events)
{
    PostToUiThread([on = events.onTextsMissing, missing] { on(missing); });
    {
        // The lock must be released before the loop, because Continue takes the same mutex, which
        // can't be locked twice by one thread.
        std::unique_lock lock(m_lock);
        // A stop ends this wait as well; the first Continue below then returns false.
        m_changed.wait(lock, stop, [this] { return m_textsCame; });
    }
    // This is the last try: an item whose text is still not here is passed over and not asked for
    // again.
    for (const InfoItem& item : missing) {
        if (!Continue(stop, sliceStart))
            return false;
        // Their titles were searched already.
        if (MatchItem(item, text, false) == ItemMatch::Found)
            PostToUiThread([on = events.onFound, item] { on(item); });
    }
    return !stop.stop_requested();
}

bool TextSearch::Continue(std::stop_token& stop, std::chrono::steady_clock::time_point& sliceStart)
{
    std::unique_lock lock(m_lock);
    // After more than 100 ms of work the worker rests for 500 ms, leaving the disk free for about
    // five sixths of the time. The time is looked at only between units or items, so a unit that
    // takes three seconds runs through without a rest.
    if (std::chrono::steady_clock::now() - sliceStart > kSlice) {
        // The predicate is never true, so a notification from Resume or TextsCame doesn't cut the
        // rest short; only a stop does. The lock is free during the wait, so callers aren't held
        // up.
        m_changed.wait_for(lock, stop, kPause, [] { return false; });
        sliceStart = std::chrono::steady_clock::now();
    }
    m_changed.wait(lock, stop, [this] { return !m_paused; });
    return !stop.stop_requested();
}

void TextSearch::Run(std::stop_token stop, std::string text, std::vector<SearchUnit> units,
                     std::optional<std::vector<InfoItem>> within, Events events)
{
    {
        // As a timer would, so that a pause right after the start holds the search before its first file.
        std::unique_lock lock(m_lock);
        m_changed.wait_for(lock, stop, kFirstWait, [] { return false; });
    }
    auto sliceStart = std::chrono::steady_clock::now();
    std::vector<InfoItem> missing;
    // Each posted event carries copies of its handler and its item, since it may run when this
    // loop has moved on or ended.
    const auto test = [&](const InfoItem& item, bool titles) {
        switch (MatchItem(item, text, titles)) {
        case ItemMatch::Found: PostToUiThread([on = events.onFound, item] { on(item); }); break;
        case ItemMatch::TextNotHere: missing.push_back(item); break;
        case ItemMatch::NotFound: break;
        }
    };
    // An empty list still counts as given: nothing is searched, and the search goes straight to
    // its end without turning to the units.
    if (within) {
        for (const InfoItem& item : *within) {
            if (!Continue(stop, sliceStart))
                return;
            test(item, true);
        }
    } else {
        for (const SearchUnit& unit : units) {
            if (!Continue(stop, sliceStart))
                return;
            PostToUiThread([on = events.onFile, path = unit.path] { on(path); });
            // A text without an index has no title of its own: only its text counts.
            const bool titles = unit.kind != SearchUnit::Kind::TextFile;
            for (const InfoItem& item : ItemsOf(unit)) {
                // Only a stop is looked for between the items of a unit; pauses and rests wait for
                // the next unit.
                if (stop.stop_requested())
                    return;
                test(item, titles);
            }
        }
    }
    // Without a handler for missing texts nobody could answer, so the wait is skipped and those
    // items go unreported.
    if (!missing.empty() && events.onTextsMissing && !SearchTextsThatCame(stop, sliceStart, text, missing, events))
        return;
    // Set before the event is posted, so that IsRunning is already false when `onDone` runs. A
    // search that a stop ended at one of the returns above posts no `onDone`.
    m_finished = true;
    PostToUiThread(events.onDone);
}

}  // namespace tt::info
