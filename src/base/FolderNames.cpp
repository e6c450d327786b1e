#include "base/FolderNames.h"

#include "base/Text.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace tt {
namespace {

/// The folder's entry of a safe name, unless it is a link that leads out of the folder.
std::optional<Path> EntryOf(const Path& folder, std::string_view name)
{
    Path entry = folder / PathFromText(name);
    std::error_code error;
    if (!fs::is_symlink(entry, error))
        return entry;
    const Path target = fs::canonical(entry, error);
    const Path relative = target.lexically_relative(fs::canonical(folder, error));
    if (error || relative.empty() || *relative.begin() == "..")
        return std::nullopt;
    return entry;
}

}  // namespace

FolderNames::FolderNames(Path folder) : m_folder(std::move(folder)) {}

void FolderNames::ReadIfChanged()
{
    std::error_code error;
    const auto written = fs::last_write_time(m_folder, error);
    if (error) {
        // No folder yet: nothing is in it, and it is read once it is there.
        m_names.clear();
        m_readAt.reset();
        return;
    }
    if (m_readAt == written)
        return;
    // The time moves in steps of a few milliseconds, so an entry made just after this read may leave it as it is:
    // a folder that changed a moment ago is read again at the next look.
    constexpr auto kSettled = std::chrono::seconds(1);
    const bool settled = fs::file_time_type::clock::now() - written > kSettled;
    m_readAt = settled ? std::optional(written) : std::nullopt;
    ++m_reads;
    m_names.clear();
    for (fs::directory_iterator entry(m_folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = PathText(entry->path().filename());
        std::error_code unknown;
        m_names[ToLower(name)].emplace_back(name, entry->is_symlink(unknown));
    }
}

std::optional<Path> FolderNames::Find(std::string_view name)
{
    if (!IsSafeFileName(name))
        return std::nullopt;
    std::string spelt;
    {
        std::scoped_lock lock(m_mutex);
        ReadIfChanged();
        const auto found = m_names.find(ToLower(name));
        if (found == m_names.end())
            return std::nullopt;
        spelt = found->second.front().first;
    }
    return EntryOf(m_folder, spelt);
}

std::optional<Path> FolderNames::PathOf(std::string_view name)
{
    if (auto found = Find(name))
        return found;
    return IsSafeFileName(name) ? EntryOf(m_folder, name) : std::nullopt;
}

std::vector<FolderEntry> FolderNames::Spellings(std::string_view name)
{
    if (!IsSafeFileName(name))
        return {};
    std::scoped_lock lock(m_mutex);
    ReadIfChanged();
    return Matching(name);
}

std::optional<std::vector<FolderEntry>> FolderNames::KeptSpellings(std::string_view name)
{
    if (!IsSafeFileName(name))
        return std::vector<FolderEntry>();
    std::scoped_lock lock(m_mutex);
    std::error_code error;
    const auto written = fs::last_write_time(m_folder, error);
    if (error)
        return std::vector<FolderEntry>();
    if (m_readAt != written)
        return std::nullopt;
    return Matching(name);
}

std::vector<FolderEntry> FolderNames::Matching(std::string_view name) const
{
    std::vector<FolderEntry> entries;
    if (const auto found = m_names.find(ToLower(name)); found != m_names.end())
        for (const auto& [spelt, link] : found->second)
            entries.push_back({m_folder / PathFromText(spelt), link});
    const auto own =
        std::ranges::find(entries, name, [](const FolderEntry& entry) { return PathText(entry.path.filename()); });
    if (own != entries.end())
        std::rotate(entries.begin(), own, own + 1);
    return entries;
}

void FolderNames::Added(std::string_view name)
{
    std::scoped_lock lock(m_mutex);
    ReadIfChanged();
    auto& spellings = m_names[ToLower(name)];
    if (std::ranges::find(spellings, name, &std::pair<std::string, bool>::first) == spellings.end())
        spellings.emplace_back(name, false);
}

int FolderNames::Reads() const
{
    std::scoped_lock lock(m_mutex);
    return m_reads;
}

}  // namespace tt
