#include "base/Paths.h"

#include "base/FolderNames.h"
#include "base/Text.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <memory>
#include <mutex>
#include <span>
#include <sys/syscall.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;

namespace tt {
namespace {

/// Leaves room for the growth into UTF-8 and for a suffix within the file system's 255 bytes.
constexpr std::size_t LongestName = 150;

std::mutex rootMutex;
Path root;

Path DefaultRoot()
{
    const auto variable = [](const char* name) { return Path(std::getenv(name) ? std::getenv(name) : ""); };
    if (const Path home = variable("TRADETERM_HOME"); !home.empty())
        return home;
    const Path userData = variable("XDG_DATA_HOME");
    return (userData.empty() ? variable("HOME") / ".local/share" : userData) / "TradeTerm";
}

Path Created(const Path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    const Path real = fs::canonical(folder, error);
    return error ? fs::absolute(folder, error) : real;
}

bool IsForbidden(std::string_view character)
{
    return static_cast<unsigned char>(character[0]) < ' ' ||
           std::string_view("\\/:*?\"<>|").find(character[0]) != std::string_view::npos;
}

bool IsInside(const Path& folder, const Path& path)
{
    const Path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

/// How often the folders' names were read for paths.
std::atomic<int> folderReads = 0;

/// Whether a name is wanted in its first spelling only, or in every one that is there.
enum class Spellings { First, All };

/// The entries of `folder` that have this name in any case, its own spelling first. The names of the folders that
/// paths lead through are kept, so that whether an entry is there, and whether it is a link, is known without a look
/// into the folder on the disk: a look waited up to 316 ms for a busy disk on the window thread. Only the folder's own
/// time is asked each time. Where the folder changed since, its names are read again only where a look up of the name
/// itself does not find it, as before: a folder whose files are replaced often is read no more often than that.
std::vector<FolderEntry> SpellingsIn(const Path& folder, std::string_view name, Spellings wanted = Spellings::All)
{
    // Enough for the folders of a day's work; a program that goes through more starts afresh, as at its start.
    constexpr std::size_t kMostFolders = 512;
    static std::mutex mutex;
    static auto& kept = *new std::unordered_map<Path::string_type, std::shared_ptr<FolderNames>>;
    std::shared_ptr<FolderNames> names;
    {
        const std::scoped_lock lock(mutex);
        auto found = kept.find(folder.native());
        if (found == kept.end()) {
            if (kept.size() == kMostFolders)
                kept.clear();
            found = kept.emplace(folder.native(), std::make_shared<FolderNames>(folder)).first;
        }
        names = found->second;
    }
    if (auto known = names->KeptSpellings(name))
        return std::move(*known);
    if (wanted == Spellings::First) {
        const Path exact = folder / PathFromText(name);
        std::error_code error;
        if (const auto status = fs::symlink_status(exact, error); fs::exists(status))
            return {{exact, fs::is_symlink(status)}};
    }
    const int reads = names->Reads();
    std::vector<FolderEntry> entries = names->Spellings(name);
    folderReads += names->Reads() - reads;
    return entries;
}

bool LinksOutOf(const Path& folder, const FolderEntry& entry)
{
    if (!entry.link)
        return false;
    std::error_code error;
    const Path target = fs::canonical(entry.path, error);
    return error || !IsInside(fs::canonical(folder, error), target);
}

}  // namespace

Path DataRoot()
{
    const std::lock_guard lock(rootMutex);
    if (root.empty())
        root = Created(DefaultRoot());
    return root;
}

void SetDataRoot(const Path& newRoot)
{
    const std::lock_guard lock(rootMutex);
    root = Created(newRoot);
}

Path ProgramFile()
{
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error);
}

Path ProgramFolder()
{
    // Found through this library, because the launcher runs as a copy in another folder.
    static const Path folder = [] {
        Dl_info library{};
        dladdr(&rootMutex, &library);
        std::error_code error;
        return fs::canonical(library.dli_fname, error).parent_path();
    }();
    return folder;
}

std::optional<Path> ResolvePath(std::string_view stored)
{
    return ResolvePath(DataRoot(), stored);
}

namespace {

/// The path below `at` of the names that exists, in whichever spelling of each name: two folders may differ in case
/// alone ("BASEDATA" and "basedata"), and a file lies in one of them.
std::optional<Path> ExistingSpelling(const Path& root, const Path& at, std::span<const std::string_view> names)
{
    if (names.empty())
        return at;
    for (const FolderEntry& entry : SpellingsIn(at, names.front()))
        if (!LinksOutOf(root, entry))
            if (auto found = ExistingSpelling(root, entry.path, names.subspan(1)))
                return found;
    return std::nullopt;
}

/// The entry below `folder` spelt as the names are, when it is there and neither the folder nor any name on the way is
/// a link: then the look name by name would take each name in its own spelling, and find no link to check. One question
/// to the system, where that look asks one for each name, and reads a folder's names at the first look into it.
std::optional<Path> ExactEntry(const Path& folder, std::span<const std::string_view> names)
{
    // A system before Linux 5.6 cannot be asked so; every path is then looked up name by name.
    static std::atomic<bool> unasked = false;
    if (names.empty() || unasked)
        return std::nullopt;
    Path path = folder;
    for (const std::string_view name : names)
        path /= PathFromText(name);
    open_how how{};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS;
    const auto descriptor = static_cast<int>(syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how));
    if (descriptor < 0) {
        if (errno == ENOSYS)
            unasked = true;
        return std::nullopt;
    }
    close(descriptor);
    return path;
}

}  // namespace

std::optional<Path> ResolvePath(const Path& folder, std::string_view stored)
{
    if (folder.empty() || stored.starts_with('\\') || stored.starts_with('/'))
        return std::nullopt;
    std::vector<std::string_view> names;
    for (const std::string_view name : Split(stored, "\\/")) {
        if (name == ".")
            continue;
        if (!IsSafeFileName(name))
            return std::nullopt;
        names.push_back(name);
    }
    if (auto exact = ExactEntry(folder, names))
        return exact;
    Path path = folder;
    // Each name in the spelling that is there, else as it is spelt.
    bool there = true;
    for (const std::string_view name : names) {
        const std::vector<FolderEntry> entries =
            there ? SpellingsIn(path, name, Spellings::First) : std::vector<FolderEntry>();
        there = !entries.empty();
        if (!there) {
            path /= PathFromText(name);
            continue;
        }
        if (LinksOutOf(folder, entries.front()))
            return std::nullopt;
        path = entries.front().path;
    }
    // Where the first spelling of each name holds no such entry, another spelling may.
    if (!there)
        if (auto existing = ExistingSpelling(folder, folder, names))
            return existing;
    return path;
}

int ResolvedFolderReads()
{
    return folderReads;
}

Path DataPath(std::string_view stored)
{
    return ResolvePath(stored).value_or(Path());
}

std::optional<std::string> StoredPath(const Path& path)
{
    const Path folder = DataRoot();
    const Path normal = path.lexically_normal();
    if (!IsInside(folder, normal))
        return std::nullopt;
    return ReplaceAll(PathText(normal.lexically_relative(folder)), "/", "\\");
}

std::string PathText(const Path& path)
{
    return FromUtf8(path.native());
}

Path PathFromText(std::string_view text)
{
    return ToUtf8(text);
}

bool IsSafeFileName(std::string_view name)
{
    return !name.empty() && name.size() <= LongestName && name != "." && name != ".." &&
           std::ranges::none_of(Characters(name), IsForbidden);
}

std::string CleanFileName(std::string_view name)
{
    std::string clean;
    for (const std::string_view character : Characters(CutText(name, LongestName)))
        clean += IsForbidden(character) ? "_" : character;
    return IsSafeFileName(clean) ? clean : "_";
}

}  // namespace tt
