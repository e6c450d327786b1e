#include "info/infocenter/TextSearch.h"

#include "base/Files.h"
#include "base/Format.h"
#include "frameworkapi/ui/Application.h"
#include "info/infocenter/InfoFiles.h"
#include "info/infocenter/NewsMenu.h"

namespace tt::info {

namespace {

/// The folders of per-security title files.
constexpr std::pair<std::string_view, std::string_view> kSecurityFolders[] = {
    {"news", "nidx_"}, {"basedata\\info", "info_"}, {"basedata\\info", "link_"}};

/// News texts may begin with a banner of stars and a line of the server's own.
constexpr std::string_view kNewsBanner = "************";
constexpr std::size_t kBannerLength = 67;

std::vector<InfoItem> ItemsOf(const SearchUnit& unit)
{
    const auto local = ResolveNewsPath(unit.path);
    if (!local)
        return {};
    return unit.kind == SearchUnit::Kind::NewsIndex ? LoadNewsIndex(*local, kNewsSet)
                                                    : LoadInfoItems(*local, unit.path);
}

}  // namespace

std::vector<SearchUnit> ListSearchUnits(std::size_t newsSets, const std::vector<InfoDefRecord>& kinds)
{
    std::vector<SearchUnit> units;
    for (std::size_t set = 0; set < newsSets; ++set)
        units.push_back({SearchUnit::Kind::NewsIndex, Format("..\\news\\news%d\\news%d.hni", set, set)});
    units.push_back({SearchUnit::Kind::TitleFile, std::string(kLatestNewsFile)});
    for (const InfoDefRecord& kind : kinds) {
        if (kind.InUse() && (kind.kindClass == InfoDefRecord::kCategory || kind.kindClass == InfoDefRecord::kTopic))
            units.push_back({SearchUnit::Kind::TitleFile, Format("..\\basedata\\info\\info_%03d.hti", kind.id)});
    }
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
    return units;
}

bool MatchItem(const InfoItem& item, std::string_view text)
{
    if (!item.title.empty() && item.title.view().find(text) != std::string_view::npos)
        return true;
    const auto local = ResolveNewsPath(item.filePath);
    if (!local)
        return false;
    std::string body = ReadItemText(*local, item);
    std::string_view searched = body;
    if (item.kind == kNewsSet && searched.starts_with(kNewsBanner) && searched.size() > kBannerLength)
        searched.remove_prefix(kBannerLength);
    return searched.find(text) != std::string_view::npos;
}

void TextSearch::Start(std::string text, std::vector<SearchUnit> units, std::optional<std::vector<InfoItem>> within,
                       Events events)
{
    Stop();
    m_paused = false;
    m_finished = false;
    m_worker = std::jthread([this, text = std::move(text), units = std::move(units), within = std::move(within),
                             events = std::move(events)](std::stop_token stop) mutable {
        Run(stop, std::move(text), std::move(units), std::move(within), std::move(events));
    });
}

void TextSearch::Pause()
{
    const std::scoped_lock lock(m_lock);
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
    if (!m_worker.joinable())
        return;
    m_worker.request_stop();
    m_changed.notify_all();
    m_worker.join();
    m_worker = {};
}

bool TextSearch::IsPaused() const
{
    const std::scoped_lock lock(m_lock);
    return m_paused;
}

bool TextSearch::Continue(std::stop_token& stop, std::chrono::steady_clock::time_point& sliceStart)
{
    std::unique_lock lock(m_lock);
    if (std::chrono::steady_clock::now() - sliceStart > kSlice) {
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
    const auto found = [&](const InfoItem& item) { PostToUiThread([on = events.onFound, item] { on(item); }); };
    if (within) {
        for (const InfoItem& item : *within) {
            if (!Continue(stop, sliceStart))
                return;
            if (MatchItem(item, text))
                found(item);
        }
    } else {
        for (const SearchUnit& unit : units) {
            if (!Continue(stop, sliceStart))
                return;
            PostToUiThread([on = events.onFile, path = unit.path] { on(path); });
            for (const InfoItem& item : ItemsOf(unit)) {
                if (stop.stop_requested())
                    return;
                if (MatchItem(item, text))
                    found(item);
            }
        }
    }
    m_finished = true;
    PostToUiThread(events.onDone);
}

}  // namespace tt::info
