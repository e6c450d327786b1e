#include "base/Paths.h"

#include "base/Text.h"

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <span>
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

/// The entry of `folder` that has this name in any case, else the name as it is spelt.
Path FindEntry(const Path& folder, std::string_view name)
{
    const Path exact = folder / PathFromText(name);
    std::error_code error;
    if (fs::exists(fs::symlink_status(exact, error)))
        return exact;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (EqualsNoCase(PathText(entry->path().filename()), name))
            return entry->path();
    }
    return exact;
}

bool LinksOutOf(const Path& folder, const Path& path)
{
    std::error_code error;
    if (!fs::is_symlink(path, error))
        return false;
    const Path target = fs::canonical(path, error);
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
    std::error_code error;
    if (names.empty())
        return fs::exists(fs::symlink_status(at, error)) ? std::optional(at) : std::nullopt;
    const auto below = [&](const Path& entry) -> std::optional<Path> {
        return LinksOutOf(root, entry) ? std::nullopt : ExistingSpelling(root, entry, names.subspan(1));
    };
    const Path exact = at / PathFromText(names.front());
    if (fs::exists(fs::symlink_status(exact, error)))
        if (auto found = below(exact))
            return found;
    for (fs::directory_iterator entry(at, error), end; !error && entry != end; entry.increment(error))
        if (entry->path() != exact && EqualsNoCase(PathText(entry->path().filename()), names.front()))
            if (auto found = below(entry->path()))
                return found;
    return std::nullopt;
}

}  // namespace

std::optional<Path> ResolvePath(const Path& folder, std::string_view stored)
{
    if (folder.empty() || stored.starts_with('\\') || stored.starts_with('/'))
        return std::nullopt;
    std::vector<std::string_view> names;
    Path path = folder;
    for (const std::string_view name : Split(stored, "\\/")) {
        if (name == ".")
            continue;
        if (!IsSafeFileName(name))
            return std::nullopt;
        names.push_back(name);
        path = FindEntry(path, name);
        if (LinksOutOf(folder, path))
            return std::nullopt;
    }
    // Where the first spelling of each name holds no such entry, another spelling may.
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error)))
        if (auto existing = ExistingSpelling(folder, folder, names))
            return existing;
    return path;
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
