/*
 * Reads, replaces, lists and removes files so that callers see the newest content, whether it is
 * on disk or still waits in the `pending` writer. Queries ask `pending` first and the disk second;
 * changes settle or supersede what waits for the path before they touch the disk. Replacements are
 * written to a temporary sibling and renamed over the target, with syncs of content and folder
 * when they must last. Names of these siblings carry the writer's process number, by which
 * listings skip them and a cleanup finds those left by ended programs. Reports of damaged files go
 * to a teller, or wait in files until one is set.
 */
#include "base/Files.h"

#include "base/Format.h"
#include "base/Log.h"
#include "base/PendingWrites.h"
#include "base/Text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tt {
namespace {

// The default `errno` is read at the call, so build the failure before any cleanup call that could
// change it. The system's message is converted from UTF-8 to match the program's texts.
Failure Failed(std::string_view action, const Path& path, int error = errno)
{
    return {Format("无法%s“%s”：%s", action, PathText(path), FromUtf8(std::generic_category().message(error)))};
}

/// What a test of a slow disk runs before each sync of a file or a folder; set while the writer may sync.
std::mutex g_beforeSyncMutex;
std::function<void()> g_beforeSync;

// Owns one descriptor and closes it at the end of its scope, hence no copies. Opening can fail, so
// test the object before use. Reads and writes name their offset and share no file position.
class OpenFile {
public:
    OpenFile(const Path& path, int flags) : m_descriptor(open(path.c_str(), flags | O_CLOEXEC, 0644)) {}
    OpenFile(const OpenFile&) = delete;
    ~OpenFile()
    {
        if (m_descriptor >= 0)
            close(m_descriptor);
    }

    explicit operator bool() const { return m_descriptor >= 0; }
    bool Sync() const
    {
        BeforeSync();
        return fsync(m_descriptor) == 0;
    }
    bool Truncate(std::uint64_t size) const { return ftruncate(m_descriptor, static_cast<off_t>(size)) == 0; }

    std::uint64_t Size() const
    {
        struct stat status {};
        return fstat(m_descriptor, &status) == 0 ? status.st_size : 0;
    }

    /// Shortens `bytes` where the file ends.
    bool Read(std::uint64_t offset, Bytes& bytes) const
    {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t count =
                pread(m_descriptor, &bytes[done], bytes.size() - done, static_cast<off_t>(offset + done));
            // The file ended early, perhaps because it shrank since its size was taken. Cutting
            // `bytes` to `done` also ends the loop.
            if (count == 0)
                bytes.resize(done);
            else if (count > 0)
                done += count;
            else if (errno != EINTR)
                return false;
        }
        return true;
    }

    bool Write(std::uint64_t offset, ByteView bytes) const
    {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t count =
                pwrite(m_descriptor, &bytes[done], bytes.size() - done, static_cast<off_t>(offset + done));
            // A write may take only part of the bytes; the loop goes on with the rest. An
            // interrupted call is repeated.
            if (count >= 0)
                done += count;
            else if (errno != EINTR)
                return false;
        }
        return true;
    }

private:
    int m_descriptor;
};

Status CreateParent(const Path& path)
{
    if (path.empty())
        return Failure{"文件路径无效"};
    // A bare file name has no parent to create and succeeds.
    return path.has_parent_path() ? CreateFolder(path.parent_path()) : Status();
}

// The name stays in the target's folder, so the rename does not cross file systems. The process
// number separates programs and the serial separates writes within one: "a.txt" may become
// "a.txt.1234-7.tmp".
Path AsideName(const Path& path)
{
    static std::atomic<int> serial;
    return path.native() + Format(".%d-%d.tmp", getpid(), ++serial);
}

/// The process that wrote a file named by AsideName(), or 0 for any other name.
int AsideWriter(std::string_view name)
{
    if (!name.ends_with(".tmp"))
        return 0;
    name.remove_suffix(4);
    const auto dash = name.rfind('-');
    // Searches back from the dash, so dots in the file's own name do no harm: "a.txt.1234-7.tmp"
    // gives 1234. Without a dash `dot` is `npos` too, and the name is refused below.
    const auto dot = dash == std::string_view::npos ? dash : name.rfind('.', dash);
    if (dot == std::string_view::npos || !IsDigits(name.substr(dash + 1)) ||
        !IsDigits(name.substr(dot + 1, dash - dot - 1)))
        return 0;
    return ToInt(name.substr(dot + 1, dash - dot - 1));
}

bool IsAlive(int process)
{
    // Signal 0 sends nothing and only tests for the process. EPERM means that it exists but
    // belongs to another user.
    return process == getpid() || kill(process, 0) == 0 || errno == EPERM;
}

std::vector<Path> ListEntries(const Path& folder, fs::file_type type, std::string_view suffix)
{
    std::vector<Path> paths;
    std::error_code error;
    // The error-code forms do not throw: a missing folder gives an empty list, and an error midway
    // ends the walk with what was found so far.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        // A replacement that a writer still writes aside is not the file yet, and may be read half written.
        std::error_code vanished;
        if (entry->status(vanished).type() == type && AsideWriter(entry->path().filename().native()) == 0 &&
            EndsWithNoCase(PathText(entry->path().filename()), suffix))
            paths.push_back(entry->path());
    }
    std::ranges::sort(paths);
    return paths;
}

}  // namespace

bool FileExists(const Path& path)
{
    // A waiting removal or write decides the answer before the disk is asked, since the disk may
    // still hold the older state. `FileSize` and `ReadFileRange` keep the same order.
    if (pending::Removes(path))
        return false;
    if (pending::ContentOf(path))
        return true;
    std::error_code error;
    return fs::exists(path, error);
}

std::optional<std::uint64_t> FileSize(const Path& path)
{
    if (pending::Removes(path))
        return std::nullopt;
    if (const auto content = pending::ContentOf(path))
        return content->size();
    std::error_code error;
    const std::uint64_t size = fs::file_size(path, error);
    return error ? std::nullopt : std::optional(size);
}

Result<Bytes> ReadFile(const Path& path)
{
    return ReadFileRange(path, 0, std::numeric_limits<std::size_t>::max());
}

Result<Bytes> ReadFileRange(const Path& path, std::uint64_t offset, std::size_t count)
{
    // What waits to be written behind is the file's newest content, which the disk will have.
    if (pending::Removes(path))
        return Failed("打开", path, ENOENT);
    if (const auto content = pending::ContentOf(path)) {
        // Clamping the offset first keeps the subtraction from wrapping. Of 10 bytes, offset 8 and
        // count 5 give 2 bytes; offset 20 gives none.
        const std::size_t from = std::min<std::uint64_t>(offset, content->size());
        const auto first = content->begin() + static_cast<std::ptrdiff_t>(from);
        return Bytes(first, first + static_cast<std::ptrdiff_t>(std::min(count, content->size() - from)));
    }
    const OpenFile file(path, O_RDONLY);
    if (!file)
        return Failed("打开", path);
    const std::uint64_t size = file.Size();
    // Sized by what the file has left after `offset`, so the huge count from `ReadFile` allocates
    // no more than the file needs.
    Bytes bytes(std::min<std::uint64_t>(count, size - std::min(offset, size)));
    if (!file.Read(offset, bytes))
        return Failed("读取", path);
    return bytes;
}

Status ReplaceFile(const Path& path, ByteView content, Durability durability)
{
    return ReplaceFileFromPieces(path, std::span(&content, 1), durability);
}

namespace {

// Does the disk work of a replacement; `ReplaceFileFromPieces` deals with `pending` around it.
// `written` hears running totals, 100 and then 150 for pieces of 100 and 50 bytes, before the sync
// and the rename, so they show progress and not success.
Status WriteAside(const Path& path, std::span<const ByteView> pieces, Durability durability,
                  const std::function<void(std::uint64_t)>& written)
{
    if (Status created = CreateParent(path); !created)
        return created;
    const bool synced = durability == Durability::Synced;
    const Path aside = AsideName(path);
    const OpenFile file(aside, O_WRONLY | O_CREAT | O_TRUNC);
    const auto writeAll = [&] {
        std::uint64_t offset = 0;
        for (const ByteView piece : pieces) {
            if (!file.Write(offset, piece))
                return false;
            offset += piece.size();
            if (written)
                written(offset);
        }
        return true;
    };
    // The order matters: the content is synced before the rename, or a power cut could leave the
    // new name on incomplete content. The first step that fails skips the rest, and the old file
    // stays.
    if (!file || !writeAll() || (synced && !file.Sync()) || rename(aside.c_str(), path.c_str()) != 0) {
        // Built before `unlink`, which may change `errno`.
        const Failure failure = Failed("写入", path);
        unlink(aside.c_str());
        return failure;
    }
    // The rename is a change to the folder, which the file's own sync does not cover.
    if (synced)
        OpenFile(path.parent_path(), O_RDONLY | O_DIRECTORY).Sync();
    return {};
}

/// Syncs each at once, each but the first of a round on a thread of its own: a disk then takes about one sync's time
/// for a round. Whether each is on disk; none for a file that is not open.
std::vector<bool> SyncTogether(std::span<const OpenFile* const> files,
                               const std::function<void(std::size_t)>& each = {})
{
    constexpr std::size_t kMostAtOnce = 32;
    // Chars and not a `vector<bool>`, whose packed bits several threads could not set at once
    // without a race.
    std::vector<char> synced(files.size());
    // Runs on several threads at the same time, so `each` must bear concurrent calls.
    const auto sync = [&](std::size_t n) {
        synced[n] = files[n] && *files[n] && files[n]->Sync();
        if (synced[n] && each)
            each(n);
    };
    // 70 files make rounds of 32, 32 and 6. The calling thread syncs the first of a round itself,
    // and `others` joins its threads as it goes out of scope, so a round ends before the next
    // begins.
    for (std::size_t first = 0; first < files.size(); first += kMostAtOnce) {
        const std::size_t end = std::min(first + kMostAtOnce, files.size());
        std::vector<std::jthread> others;
        for (std::size_t n = first + 1; n < end; ++n)
            others.emplace_back(sync, n);
        sync(first);
    }
    return {synced.begin(), synced.end()};
}

}  // namespace

// Works in phases: write all contents aside, sync them together, rename each, then sync each
// folder once. Files fail one by one: a failure is noted in that file's place and the others go
// on.
std::vector<Status> ReplaceFilesTogether(std::span<const Replacement> files,
                                         const std::function<void(std::size_t)>& synced)
{
    // Versions that wait to be written behind are older than these, as for ReplaceFile.
    std::vector<pending::Superseded> superseded;
    for (const Replacement& file : files)
        superseded.push_back(pending::Supersede(file.path));
    std::vector<Status> replaced(files.size());
    std::vector<Path> asides(files.size());
    std::vector<std::unique_ptr<OpenFile>> written(files.size());
    for (std::size_t n = 0; n < files.size(); ++n) {
        // Leaves both `asides[n]` and `written[n]` empty, by which the later phases know that
        // there is nothing to sync, rename or remove.
        if (replaced[n] = CreateParent(files[n].path); !replaced[n])
            continue;
        asides[n] = AsideName(files[n].path);
        auto file = std::make_unique<OpenFile>(asides[n], O_WRONLY | O_CREAT | O_TRUNC);
        if (*file && file->Write(0, files[n].content))
            written[n] = std::move(file);
        else
            replaced[n] = Failed("写入", files[n].path);
    }
    std::vector<const OpenFile*> toSync(files.size());
    // A file that could not be written gives a null pointer here, which `SyncTogether` passes over
    // as not synced. The places thus stay those of `files`.
    std::ranges::transform(written, toSync.begin(), &std::unique_ptr<OpenFile>::get);
    const std::vector<bool> contents = SyncTogether(toSync, synced);
    std::vector<Path> folders;
    for (std::size_t n = 0; n < files.size(); ++n) {
        const Path& path = files[n].path;
        // A name without an open file means that the opening or writing failed, perhaps after the
        // file was created, so the remains are removed. The reason is already in `replaced`.
        if (!written[n]) {
            if (!asides[n].empty())
                unlink(asides[n].c_str());
        } else if (!contents[n] || rename(asides[n].c_str(), path.c_str()) != 0) {
            replaced[n] = Failed("写入", path);
            unlink(asides[n].c_str());
        } else if (std::ranges::find(folders, path.parent_path()) == folders.end()) {
            folders.push_back(path.parent_path());
        }
    }
    // One sync for each folder, of all the names put in place in it.
    std::vector<std::unique_ptr<OpenFile>> opened;
    for (const Path& folder : folders)
        opened.push_back(std::make_unique<OpenFile>(folder, O_RDONLY | O_DIRECTORY));
    toSync.resize(opened.size());
    std::ranges::transform(opened, toSync.begin(), &std::unique_ptr<OpenFile>::get);
    SyncTogether(toSync);
    // Told last, when the outcome of each file is settled.
    for (std::size_t n = 0; n < files.size(); ++n)
        superseded[n].Tell(replaced[n]);
    return replaced;
}

void BeforeSync()
{
    std::function<void()> wait;
    {
        const std::scoped_lock lock(g_beforeSyncMutex);
        // Copied under the lock but run outside it, so that a slow wait neither makes the syncs of
        // other threads queue up nor blocks `SetBeforeSync`.
        wait = g_beforeSync;
    }
    if (wait)
        wait();
}

void SetBeforeSync(std::function<void()> wait)
{
    const std::scoped_lock lock(g_beforeSyncMutex);
    g_beforeSync = std::move(wait);
}

Status ReplaceFileFromPieces(const Path& path, std::span<const ByteView> pieces, Durability durability,
                             const std::function<void(std::uint64_t)>& written)
{
    // A version that waits to be written behind is older than this one, and must not land over it.
    const pending::Superseded superseded = pending::Supersede(path);
    Status replaced = WriteAside(path, pieces, durability, written);
    superseded.Tell(replaced);
    return replaced;
}

Status AppendFile(const Path& path, ByteView content)
{
    // Comes before the size is taken, because that size decides where the new bytes go.
    pending::Settle(path);
    if (Status created = CreateParent(path); !created)
        return created;
    const OpenFile file(path, O_WRONLY | O_CREAT);
    if (!file)
        return Failed("打开", path);
    const std::uint64_t end = file.Size();
    if (!file.Write(end, content)) {
        const Failure failure = Failed("写入", path);
        // Takes back a part that was written: if 30 of 50 bytes reached a file of 100, it is cut
        // to 100 again. The failure is built first, while `errno` is still that of the write.
        file.Truncate(end);
        return failure;
    }
    return {};
}

Status WriteFileRange(const Path& path, std::uint64_t offset, ByteView content)
{
    pending::Settle(path);
    if (Status created = CreateParent(path); !created)
        return created;
    // Opened without O_TRUNC, so the bytes outside the range stay. A block may lie beyond the end;
    // the gap reads as zeros until it is filled.
    const OpenFile file(path, O_WRONLY | O_CREAT);
    return file && file.Write(offset, content) ? Status() : Failed("写入", path);
}

Status CreateFolder(const Path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    // A folder that already exists is no error. The library reports through `error` and not
    // `errno`, so its value is passed on.
    return error ? Failed("创建", folder, error.value()) : Status();
}

// An existing file at `to` is replaced. Both paths are cleared with the writer behind before the
// disk is touched. `rename` cannot move a file to another file system and fails there.
Status RenameFile(const Path& from, const Path& to)
{
    pending::Settle(from);
    pending::Supersede(to).Dropped(to, true);
    if (Status created = CreateParent(to); !created)
        return created;
    return rename(from.c_str(), to.c_str()) == 0 ? Status() : Failed("移动", from);
}

Status RemoveFile(const Path& path)
{
    pending::Supersede(path).Dropped(path, false);
    return unlink(path.c_str()) == 0 || errno == ENOENT ? Status() : Failed("删除", path);
}

Result<Path> KeepAside(const Path& path)
{
    Path kept = path.native() + ".damaged";
    // Looks for a free name, as `RenameFile` would overwrite an older kept file: ".damaged", then
    // ".damaged2", ".damaged3". `FileExists` also counts names that only wait to be written.
    for (int number = 2; FileExists(kept); ++number)
        kept = path.native() + Format(".damaged%d", number);
    if (const Status moved = RenameFile(path, kept); !moved)
        return Failure{moved.Reason()};
    LogWarning("无法读取的文件已另存为“%s”", PathText(kept));
    return kept;
}

std::string KeptAsideText(const Result<Path>& aside)
{
    return aside ? Format("原文件已保留为“%s”", PathText(aside->filename())) : Format("未能另存：%s", aside.Reason());
}

namespace {

// The mutex guards `tell` and is held while it runs, so a teller must not call `ReportDamagedFile`
// or `SetDamagedFileTeller` itself: that would deadlock.
struct DamageTeller {
    std::mutex mutex;
    std::function<void(const std::string&)> tell;
};

DamageTeller& Teller()
{
    // Made on first use, so a report during the program's static initialization finds it ready.
    static DamageTeller teller;
    return teller;
}

/// Where a report waits that no desktop could show: one made before the desktop starts, after it ends, or by a program
/// without one (the launcher, the updater, the practice server). One file a report, as several programs may write.
Path UntoldFolder()
{
    return DataRoot() / "log" / "untold";
}

void KeepUntold(const std::string& text)
{
    static std::atomic<int> serial;
    const Path file = UntoldFolder() / Format("%d-%d.txt", getpid(), ++serial);
    // Replaced by rename, so a program that collects the reports does not read half of one. A
    // failure is only logged: reporting it as damage would take the teller's mutex again.
    if (const Status kept = ReplaceFile(file, BytesOfAll(text), Durability::Unsynced); !kept)
        LogWarning("文件损坏的报告未能保存：%s", kept.Reason());
}

/// Tells the reports that waited, oldest first, and lets them go.
void TellUntold(const std::function<void(const std::string&)>& tell)
{
    std::vector<std::pair<fs::file_time_type, Path>> untold;
    for (const Path& file : ListFiles(UntoldFolder(), ".txt")) {
        std::error_code gone;
        // If the time cannot be read, the error form gives the earliest time instead of throwing,
        // so such a file sorts first. Equal times are ordered by path.
        untold.emplace_back(fs::last_write_time(file, gone), file);
    }
    std::ranges::sort(untold);
    for (const auto& [written, file] : untold) {
        if (const auto text = ReadFile(file))
            tell(std::string(TextOf(*text)));
        // Removed only after it was told: a program that ends in between repeats the report at the
        // next start instead of losing it.
        if (const Status removed = RemoveFile(file); !removed)
            LogWarning("%s", removed.Reason());
    }
}

}  // namespace

void ReportDamagedFile(const std::string& text)
{
    LogError("%s", text);
    DamageTeller& teller = Teller();
    // Held over the choice and the deed, so that no report is put aside unseen while a teller is
    // being set.
    const std::scoped_lock lock(teller.mutex);
    if (teller.tell)
        teller.tell(text);
    else
        KeepUntold(text);
}

void SetDamagedFileTeller(std::function<void(const std::string&)> tell)
{
    DamageTeller& teller = Teller();
    const std::scoped_lock lock(teller.mutex);
    teller.tell = std::move(tell);
    // Still under the lock, so the waiting reports are told before any new one. An empty teller
    // leaves them in their files.
    if (teller.tell)
        TellUntold(teller.tell);
}

// A process number that is in use again makes a leftover look alive; it then stays until a later
// call.
std::uint64_t RemoveAbandonedAsideFiles(const Path& folder)
{
    std::uint64_t freed = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && entry != end; entry.increment(error)) {
        std::error_code vanished;
        const int writer = AsideWriter(entry->path().filename().native());
        // Zero marks a name that is not an aside file, and `kill` would take numbers below 1 for
        // process groups. A live writer, this program included, may still be about to rename its
        // file.
        if (writer <= 0 || IsAlive(writer) || !entry->is_regular_file(vanished))
            continue;
        // Taken before the removal, after which it could not be asked.
        const std::uint64_t size = entry->file_size(vanished);
        if (fs::remove(entry->path(), vanished))
            freed += size;
    }
    return freed;
}

// With "a.txt" and "b.txt" on disk, a waiting removal of "b.txt" and a waiting write of "c.txt",
// the result is "a.txt" and "c.txt".
std::vector<Path> ListFiles(const Path& folder, std::string_view suffix)
{
    // As a read does, the list sees what the writer behind holds: a file that waits to be written, and none that
    // waits to be removed.
    auto [files, waiting, holding] =
        pending::ListWith(folder, [&] { return ListEntries(folder, fs::file_type::regular, suffix); });
    if (waiting.empty())
        return files;
    for (const auto& [path, written] : waiting) {
        const auto listed = std::ranges::find(files, path);
        if (!written && listed != files.end())
            files.erase(listed);
        else if (written && listed == files.end() && EndsWithNoCase(PathText(path.filename()), suffix))
            files.push_back(path);
    }
    std::ranges::sort(files);
    return files;
}

std::vector<Path> ListFolders(const Path& folder)
{
    // As the files are listed: a folder that the writer behind will make for a file that waits is there, and one that
    // waits to be removed is not, unless such a file keeps it.
    auto [folders, waiting, holding] =
        pending::ListWith(folder, [&] { return ListEntries(folder, fs::file_type::directory, {}); });
    if (waiting.empty() && holding.empty())
        return folders;
    // Only removals matter here, since a waiting write concerns a file; the folders that such
    // files need come from `holding`.
    for (const auto& [path, written] : waiting) {
        const auto listed = std::ranges::find(folders, path);
        if (!written && listed != folders.end() && std::ranges::find(holding, path) == holding.end())
            folders.erase(listed);
    }
    // Adds folders that do not exist on disk yet. They go to the end, hence the sort afterwards.
    for (const Path& held : holding)
        if (std::ranges::find(folders, held) == folders.end())
            folders.push_back(held);
    std::ranges::sort(folders);
    return folders;
}

}  // namespace tt
