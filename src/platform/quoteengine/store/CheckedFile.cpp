#include "platform/quoteengine/store/CheckedFile.h"

#include "base/Clock.h"
#include "base/Codec.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Memory.h"
#include "base/Text.h"
#include "platform/quoteengine/packing/PageFile.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tt::engine {
namespace {

constexpr std::array<char, 4> kMark{'T', 'T', 'Q', '1'};

struct Envelope {
    std::array<char, 4> mark = kMark;
    std::uint32_t layout = 0;
    std::uint32_t size = 0;
    std::uint32_t checksum = 0;
};
static_assert(sizeof(Envelope) == kContentOffset);

std::int64_t Nanoseconds(const timespec& time)
{
    return time.tv_sec * 1'000'000'000LL + time.tv_nsec;
}

/// None for a file that is missing.
std::optional<FileStamp> StampOf(const Path& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, status.st_size, Nanoseconds(status.st_mtim),
                     Nanoseconds(status.st_ctim)};
}

/// A file system keeps times in steps of up to a second, so that two changes within one step may leave the same
/// time: a file changed later than a step ago may change again unseen.
bool IsSettled(const FileStamp& stamp)
{
    constexpr std::int64_t kStep = 2'000'000'000;
    timespec now{};
    return clock_gettime(CLOCK_REALTIME, &now) == 0 &&
           Nanoseconds(now) - std::max(stamp.modified, stamp.changed) >= kStep;
}

std::atomic<std::uint64_t> misses = 0;

/// Whether a kept read or listing, last asked for at the tick `used`, has gone unasked for too long.
bool IsIdle(std::int64_t used, std::int64_t now)
{
    return now - used > kKeptReadIdle.count();
}

/// Of MakeOwn(): the reading of a mapped file into the file cache, and the copying that follows, so much at a time
/// that the address space's lock is not held for long by the copying of one step.
constexpr std::size_t kOwnStep = 256 << 10;

std::mutex fillerMutex;
FileBytes::CacheFiller filler = ReadIntoCache;

FileBytes::CacheFiller Filler()
{
    const std::scoped_lock lock(fillerMutex);
    return filler;
}

/// Files smaller than this are read into the program's memory rather than mapped. A block of this size comes from the
/// allocator's heap, whose room is used again, while a mapping, and its end, take the lock of the address space for
/// writing, which waits for as long as another thread's page fault in a mapped file holds it: beside a busy disk, a
/// second and more on the window thread as a chart read a security's dividends. From this size up the allocator maps
/// a block of its own anyway.
constexpr off_t kMappedFrom = 128 << 10;

/// Reads `size` bytes from the start of the file into `bytes`; the error, or 0.
int ReadWhole(int descriptor, std::size_t size, Bytes& bytes)
{
    bytes.resize(size);
    for (std::size_t done = 0; done < size;) {
        const ssize_t got = pread(descriptor, bytes.data() + done, size - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        // The engine replaces its files whole: one that ends early is not the file that was opened.
        if (got == 0)
            return EIO;
        done += static_cast<std::size_t>(got);
    }
    return 0;
}

/// Hears of every change to the files of some folders, so that a file read before is known unchanged without a look
/// at it: a look up in a folder whose block the system has let go waits for the disk.
class FolderWatch {
public:
    FolderWatch() : m_descriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    ~FolderWatch()
    {
        if (m_descriptor >= 0)
            close(m_descriptor);
    }

    /// False when the folder cannot be watched; each true is matched by an Unwatch().
    bool Watch(const Path& folder)
    {
        if (m_descriptor < 0)
            return false;
        if (const auto found = m_folders.find(folder); found != m_folders.end()) {
            ++found->second.uses;
            return true;
        }
        constexpr std::uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                           IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
        const int watch = inotify_add_watch(m_descriptor, folder.c_str(), kChanges);
        // The same folder under another name would hear the changes for one of the names only.
        if (watch < 0 || m_watches.contains(watch))
            return false;
        m_folders.emplace(folder, Folder{watch, 1});
        m_watches.emplace(watch, folder);
        return true;
    }

    void Unwatch(const Path& folder)
    {
        const auto found = m_folders.find(folder);
        if (found == m_folders.end() || --found->second.uses > 0)
            return;
        inotify_rm_watch(m_descriptor, found->second.watch);
        m_watches.erase(found->second.watch);
        m_folders.erase(found);
    }

    /// Calls `changed(folder, name)` for each change heard since, with an empty name where any file of the folder
    /// may have changed, and an empty folder as well where any file of any folder may have.
    void TakeChanges(const std::function<void(const Path& folder, const Path& name)>& changed)
    {
        if (m_descriptor < 0)
            return;
        alignas(inotify_event) std::array<char, 16 * 1024> buffer;
        for (;;) {
            const ssize_t got = read(m_descriptor, buffer.data(), buffer.size());
            if (got <= 0)
                return;
            for (ssize_t at = 0; at < got;) {
                inotify_event event;
                std::memcpy(&event, buffer.data() + at, sizeof event);
                const std::string_view name(buffer.data() + at + sizeof event, event.len);
                at += static_cast<ssize_t>(sizeof event + event.len);
                if (event.mask & IN_Q_OVERFLOW) {
                    changed({}, {});
                    continue;
                }
                const auto found = m_watches.find(event.wd);
                if (found == m_watches.end())
                    continue;
                const bool wholeFolder = (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0;
                // A copy: the folder may stop being watched meanwhile.
                const Path folder = found->second;
                changed(folder, wholeFolder ? Path() : Path(std::string(name.substr(0, name.find('\0')))));
            }
        }
    }

private:
    struct Folder {
        int watch = -1;
        int uses = 0;
    };

    int m_descriptor = -1;
    std::map<Path, Folder> m_folders;
    std::unordered_map<int, Path> m_watches;
};

/// The last reads of some files, newest last, each watched from before it was read and then kept until it changes,
/// or, where its folder cannot be watched, with the stamp that its path had before it was read. They are as many as
/// kKept and as large as kKeptReadBytes at most, and each goes once it has not been asked for in kKeptReadIdle: a
/// file's pages stay in the program's memory once read.
template <class Value>
class KeptReads {
public:
    template <class Read>
    Value Get(const Path& path, const Read& read)
    {
        const auto readAnew = [&] {
            ++misses;
            return read();
        };
        std::string key = path.string();
        bool watched = false;
        std::uint64_t changesBefore = 0;
        if (m_watch) {
            const std::lock_guard lock(m_mutex);
            ForgetChanged();
            ForgetIdle();
            const auto found = std::ranges::find(m_kept, key, &Kept::key);
            if (found != m_kept.end() && found->watched)
                return Used(found);
            watched = m_watch->Watch(path.parent_path());
            changesBefore = m_changes;
        }
        const auto unwatch = [&] {
            if (!watched)
                return;
            const std::lock_guard lock(m_mutex);
            m_watch->Unwatch(path.parent_path());
        };
        const std::optional<FileStamp> stamp = StampOf(path);
        if (!stamp) {
            unwatch();
            return read();
        }
        // A change after the watch began is heard, however close to the read.
        if (!watched && !IsSettled(*stamp))
            return readAnew();
        {
            const std::lock_guard lock(m_mutex);
            const auto found = std::ranges::find(m_kept, key, &Kept::key);
            if (found != m_kept.end() && !found->watched && found->stamp == *stamp) {
                // Unchanged since the watch began, the file is watched from now on.
                if (watched && m_changes == changesBefore)
                    found->watched = true;
                else if (watched)
                    m_watch->Unwatch(path.parent_path());
                return Used(found);
            }
            if (found != m_kept.end())
                Erase(found);
        }
        Value value = readAnew();
        if (!IsWorthKeeping(value)) {
            unwatch();
            return value;
        }
        const std::lock_guard lock(m_mutex);
        // A change heard by another read meanwhile might have been this file's.
        if (watched && m_changes != changesBefore) {
            m_watch->Unwatch(path.parent_path());
            watched = false;
            if (!IsSettled(*stamp))
                return value;
        }
        if (const auto found = std::ranges::find(m_kept, key, &Kept::key); found != m_kept.end())
            Erase(found);
        const std::size_t bytes = value->file->View().size();
        if (bytes > kKeptReadBytes) {
            if (watched)
                m_watch->Unwatch(path.parent_path());
            return value;
        }
        while (!m_kept.empty() && (std::ssize(m_kept) == kKept || m_keptBytes + bytes > kKeptReadBytes))
            Erase(m_kept.begin());
        m_kept.push_back({std::move(key), path, *stamp, watched, value, bytes, Clock::Ticks()});
        m_keptBytes += bytes;
        return value;
    }

private:
    /// A few months of saved days of a security, with its bar and rights files, or those of several securities.
    static constexpr int kKept = 128;

    struct Kept {
        std::string key;
        Path path;
        FileStamp stamp;
        bool watched = false;
        Value value;
        std::size_t bytes = 0;
        std::int64_t used = 0;  ///< the tick of the last time it was asked for
    };

    static bool IsWorthKeeping(const Value& value) { return value && value->file; }

    /// The newest now.
    const Value& Used(typename std::vector<Kept>::iterator kept)
    {
        std::rotate(kept, kept + 1, m_kept.end());
        m_kept.back().used = Clock::Ticks();
        return m_kept.back().value;
    }

    /// The oldest lead.
    void ForgetIdle()
    {
        const std::int64_t now = Clock::Ticks();
        while (!m_kept.empty() && IsIdle(m_kept.front().used, now))
            Erase(m_kept.begin());
    }

    void Erase(typename std::vector<Kept>::iterator kept)
    {
        if (kept->watched)
            m_watch->Unwatch(kept->path.parent_path());
        m_keptBytes -= kept->bytes;
        m_kept.erase(kept);
    }

    void ForgetChanged()
    {
        m_watch->TakeChanges([&](const Path& folder, const Path& name) {
            ++m_changes;
            std::erase_if(m_kept, [&](const Kept& kept) {
                const bool changed =
                    kept.watched && (folder.empty() || (kept.path.parent_path() == folder &&
                                                        (name.empty() || kept.path.filename() == name)));
                if (changed) {
                    m_watch->Unwatch(folder.empty() ? kept.path.parent_path() : folder);
                    m_keptBytes -= kept.bytes;
                }
                return changed;
            });
        });
    }

    std::mutex m_mutex;
    std::unique_ptr<FolderWatch> m_watch = std::make_unique<FolderWatch>();
    /// Every change heard, of any watched folder.
    std::uint64_t m_changes = 0;
    std::vector<Kept> m_kept;
    /// What the files kept take where they are mapped, once their pages have been read.
    std::size_t m_keptBytes = 0;
};

/// The stamps of files and folders that charts look at with every read, or that they are missing, each kept while
/// the folder that it lies in hears of no change to it; a folder, whose files are listed, hears of its own changes too.
/// A file or folder that is missing with the folder that would hold it is watched from the nearest folder above it that
/// is there.
class KeptStamps {
public:
    enum class Target { File, Folder };

    struct Look {
        std::optional<FileStamp> stamp;
        /// Whether it was looked at now, rather than kept from before.
        bool anew = true;
        /// Names the look while it is kept; 0 for one that is not.
        std::uint64_t kept = 0;
    };

    Look Get(const Path& path, Target target)
    {
        // The names as they are spelt: compared part by part, the 512 kept took 19 of the 46 ms that the window
        // thread worked through a wait of 119 ms as a chart read its bars. One spelt otherwise is looked at anew.
        const auto same = [&](const Kept& kept) {
            return kept.target == target && kept.path.native() == path.native();
        };
        Path watched;
        std::uint64_t changesBefore = 0;
        {
            const std::lock_guard lock(m_mutex);
            ForgetChanged();
            if (const auto found = std::ranges::find_if(m_kept, same); found != m_kept.end()) {
                std::rotate(found, found + 1, m_kept.end());
                return {m_kept.back().stamp, false, m_kept.back().number};
            }
            watched = WatchNearest(target == Target::Folder ? path : path.parent_path());
            changesBefore = m_changes;
        }
        Look look{StampOf(path)};
        const std::lock_guard lock(m_mutex);
        ForgetChanged();
        if (watched.empty())
            return look;
        // A change heard meanwhile might have been this one's.
        if (m_changes != changesBefore || std::ranges::find_if(m_kept, same) != m_kept.end()) {
            m_watch.Unwatch(watched);
            return look;
        }
        if (std::ssize(m_kept) == kKept)
            Erase(m_kept.begin());
        look.kept = ++m_lastNumber;
        m_kept.push_back({path, target, std::move(watched), look.stamp, look.kept});
        return look;
    }

private:
    /// The files of a few charts' saved days, with the built bars of each of their periods and the saved days' folders.
    static constexpr int kKept = 512;

    struct Kept {
        Path path;
        Target target = Target::File;
        /// The folder that holds it, the folder itself, or the nearest one above that is there.
        Path watched;
        std::optional<FileStamp> stamp;
        std::uint64_t number = 0;
    };

    /// The folder, or the nearest one above it that is there; empty when none can be watched.
    Path WatchNearest(Path folder)
    {
        for (; !folder.empty(); folder = folder.parent_path()) {
            if (m_watch.Watch(folder))
                return folder;
            if (folder == folder.parent_path())
                break;
        }
        return {};
    }

    void Erase(std::vector<Kept>::iterator kept)
    {
        m_watch.Unwatch(kept->watched);
        m_kept.erase(kept);
    }

    void ForgetChanged()
    {
        m_watch.TakeChanges([&](const Path& folder, const Path& name) {
            ++m_changes;
            const auto changed = [&](const Kept& kept) {
                if (!folder.empty() && kept.watched != folder)
                    return false;
                // Any change to a watched folder's own files, or to what lies on the way to the path.
                return folder.empty() || name.empty() || kept.watched == kept.path ||
                       *kept.path.lexically_relative(folder).begin() == name;
            };
            std::erase_if(m_kept, [&](const Kept& kept) {
                if (!changed(kept))
                    return false;
                m_watch.Unwatch(kept.watched);
                return true;
            });
        });
    }

    std::mutex m_mutex;
    FolderWatch m_watch;
    /// Every change heard, of any watched folder.
    std::uint64_t m_changes = 0;
    std::uint64_t m_lastNumber = 0;
    std::vector<Kept> m_kept;
};

KeptStamps keptStamps;

/// The last listings of some folders, newest last, each with the kept look at its folder that it was listed after,
/// and each until it has not been asked for in kKeptReadIdle.
class KeptListings {
public:
    std::vector<Path> Get(const Path& folder, std::string_view suffix)
    {
        const KeptStamps::Look look = keptStamps.Get(folder, KeptStamps::Target::Folder);
        std::string key = folder.string();
        key.append(1, '\0').append(suffix);
        {
            const std::lock_guard lock(m_mutex);
            const std::int64_t now = Clock::Ticks();
            while (!m_kept.empty() && IsIdle(m_kept.front().used, now))
                m_kept.erase(m_kept.begin());
            const auto found = std::ranges::find(m_kept, key, &Kept::key);
            if (found != m_kept.end() && !look.anew && found->look == look.kept) {
                std::rotate(found, found + 1, m_kept.end());
                m_kept.back().used = now;
                return m_kept.back().files;
            }
        }
        ++misses;
        std::vector<Path> files = ListFiles(folder, suffix);
        if (look.kept == 0)
            return files;
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_kept, [&](const Kept& kept) { return kept.key == key; });
        if (std::ssize(m_kept) == kKept)
            m_kept.erase(m_kept.begin());
        m_kept.push_back({std::move(key), look.kept, files, Clock::Ticks()});
        return files;
    }

private:
    /// The saved days of each kind of a few securities.
    static constexpr int kKept = 128;

    struct Kept {
        std::string key;
        std::uint64_t look = 0;
        std::vector<Path> files;
        std::int64_t used = 0;  ///< the tick of the last time it was asked for
    };

    std::mutex m_mutex;
    std::vector<Kept> m_kept;
};

KeptListings keptListings;

KeptReads<Result<CheckedContent>> keptFiles;

/// Keeps a stored file that fails its check aside and tells the user, once: the next read finds no file, and what the
/// file held is asked of the server again.
Result<Path> KeepDamaged(const Path& path, std::string_view reason)
{
    const Result<Path> aside = KeepAside(path);
    if (aside)
        ReportDamagedFile(
            Format("行情文件“%s”无法读取（%s），%s。", PathText(path.filename()), reason, KeptAsideText(aside)));
    return aside;
}

}  // namespace

Result<std::shared_ptr<const FileBytes>> FileBytes::Read(const Path& path)
{
    const auto failure = [&](int error) {
        return Failure{Format("无法读取“%s”：%s", PathText(path), FromUtf8(std::generic_category().message(error)))};
    };
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (descriptor < 0 || fstat(descriptor, &status) != 0) {
        const int error = errno;
        if (descriptor >= 0)
            close(descriptor);
        return failure(error);
    }
    std::unique_ptr<FileBytes> bytes(new FileBytes);
    if (status.st_size > 0 && status.st_size < kMappedFrom) {
        const int error = ReadWhole(descriptor, static_cast<std::size_t>(status.st_size), bytes->m_read);
        close(descriptor);
        if (error != 0)
            return failure(error);
        return std::shared_ptr<const FileBytes>(std::move(bytes));
    }
    if (status.st_size > 0) {
        // Read ahead, but not filled in at once: that would hold the address space's lock for as long, and every
        // other thread's mapping with it (the libraries being opened, new threads' stacks, the heaps).
        void* start = mmap(nullptr, status.st_size, PROT_READ, MAP_PRIVATE, descriptor, 0);
        if (start != MAP_FAILED) {
            madvise(start, status.st_size, MADV_WILLNEED);
            bytes->m_mapped = static_cast<const std::uint8_t*>(start);
            bytes->m_size = static_cast<std::size_t>(status.st_size);
        }
    }
    close(descriptor);
    if (bytes->m_mapped) {
        bytes->m_path = path;
        bytes->m_device = status.st_dev;
        bytes->m_inode = status.st_ino;
        return std::shared_ptr<const FileBytes>(bytes.release(), Release);
    }
    if (status.st_size > 0) {
        auto read = ReadFile(path);
        if (!read)
            return Failure{read.Reason()};
        bytes->m_read = std::move(*read);
    }
    return std::shared_ptr<const FileBytes>(std::move(bytes));
}

std::span<std::uint8_t> FileBytes::Private(ByteView part) const
{
    // What was read is this object's own.
    auto* start = const_cast<std::uint8_t*>(part.data());
    if (!m_mapped)
        return {start, part.size()};
    // The mapping is private: its pages become this process's own as they are written.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(start) & ~(page - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(start) + part.size();
    if (mprotect(reinterpret_cast<void*>(from), to - from, PROT_READ | PROT_WRITE) != 0)
        return {};
    return {start, part.size()};
}

void FileBytes::MakeOwn(std::span<std::uint8_t> part, const std::function<bool()>& keepOn) const
{
    // What was read is this object's own already.
    if (!m_mapped || part.empty())
        return;
    const CacheFiller fill = Filler();
    // The file is read through a descriptor of its own, unless it was replaced: the system is then only asked to read
    // its pages ahead of the copying.
    const int descriptor = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    const bool same =
        descriptor >= 0 && fstat(descriptor, &status) == 0 && status.st_dev == m_device && status.st_ino == m_inode;
    const std::size_t page = PageSize();
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(part.data()) / page * page;
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(part.data() + part.size());
    for (std::uintptr_t from = first; from < end && keepOn(); from += kOwnStep) {
        const std::size_t size = WholePages(std::min<std::size_t>(kOwnStep, end - from));
        if (same)
            fill(descriptor, static_cast<std::int64_t>(from - reinterpret_cast<std::uintptr_t>(m_mapped)), size);
        else
            madvise(reinterpret_cast<void*>(from), size, MADV_WILLNEED);
        // Systems before Linux 5.14 know no such advice: the pages are then copied as they are first written.
        if (madvise(reinterpret_cast<void*>(from), size, MADV_POPULATE_WRITE) != 0 && errno == EINVAL)
            break;
    }
    if (descriptor >= 0)
        close(descriptor);
}

void FileBytes::FillCacheWith(CacheFiller given)
{
    const std::scoped_lock lock(fillerMutex);
    filler = given ? std::move(given) : CacheFiller(ReadIntoCache);
}

bool FileBytes::WasReplaced() const
{
    struct stat status {};
    return stat(m_path.c_str(), &status) != 0 || status.st_dev != m_device || status.st_ino != m_inode;
}

void FileBytes::Release(const FileBytes* bytes)
{
    if (bytes->WasReplaced())
        FreeAside(std::shared_ptr<void>(const_cast<FileBytes*>(bytes)));
    else
        delete bytes;
}

FileBytes::~FileBytes()
{
    // Whole pages, as the system unmaps them anyway. The thread checker forgets what it saw of a mapping only over the
    // length that it is told, and would take the rest of the last page, where a library may be loaded next, for the
    // file's still.
    if (m_mapped) {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        munmap(const_cast<std::uint8_t*>(m_mapped), (m_size + page - 1) / page * page);
    }
}

ByteView CheckedContent::View() const
{
    return file ? file->View().subspan(sizeof(Envelope)) : ByteView();
}

bool UncheckedContent::Sound() const
{
    return Crc32(View(), layout) == checksum;
}

Result<UncheckedContent> OpenCheckedFile(const Path& path)
{
    auto file = FileBytes::Read(path);
    if (!file) {
        if (!FileExists(path))
            return UncheckedContent{};
        LogError("quote engine: %s", file.Reason());
        return Failure{file.Reason()};
    }
    ByteReader in((*file)->View());
    const auto envelope = in.Read<Envelope>();
    if (in.Ok() && envelope.mark == kMark && envelope.size == in.Remaining())
        return UncheckedContent{{envelope.layout, std::move(*file)}, envelope.checksum};
    if (const auto aside = KeepDamaged(path, "文件不完整"); !aside)
        return Failure{aside.Reason()};
    return UncheckedContent{};
}

Result<CheckedContent> ReadCheckedFile(const Path& path, Reading reading)
{
    if (reading == Reading::Kept)
        return keptFiles.Get(path, [&] { return ReadCheckedFile(path); });
    auto content = OpenCheckedFile(path);
    if (!content)
        return Failure{content.Reason()};
    if (content->Sound())
        return CheckedContent{std::move(*content)};
    if (const auto aside = KeepDamaged(path, "校验和不符"); !aside)
        return Failure{aside.Reason()};
    return CheckedContent{};
}

std::vector<Path> ListKeptFiles(const Path& folder, std::string_view suffix)
{
    return keptListings.Get(folder, suffix);
}

bool WatchedFileExists(const Path& path)
{
    return keptStamps.Get(path, KeptStamps::Target::File).stamp.has_value();
}

std::optional<FileStamp> WatchedSettledStampOf(const Path& path)
{
    // A kept stamp is still the file's, as its folder heard of no change; one looked at now may change again unseen
    // within a step of the file system's clock.
    const auto look = keptStamps.Get(path, KeptStamps::Target::File);
    return look.stamp && (!look.anew || IsSettled(*look.stamp)) ? look.stamp : std::nullopt;
}

std::uint64_t KeptReadMisses()
{
    return misses;
}

Bytes PeekCheckedFile(const Path& path, std::uint32_t layout, std::size_t size)
{
    const auto start = ReadFileRange(path, 0, sizeof(Envelope) + size);
    ByteReader in(start ? ByteView(*start) : ByteView());
    const auto envelope = in.Read<Envelope>();
    return envelope.mark == kMark && envelope.layout == layout ? ToBytes(in.ReadBytes(size)) : Bytes();
}

Status WriteCheckedFile(const Path& path, std::uint32_t layout, ByteView content)
{
    return WriteCheckedFile(path, layout, std::span(&content, 1));
}

Status WriteCheckedFile(const Path& path, std::uint32_t layout, std::span<const ByteView> pieces,
                        const std::function<void(int done, int total)>& progress)
{
    // A day's streams can be some hundred megabytes each: they are checked and written in blocks, so that the
    // progress moves.
    constexpr std::size_t kBlock = 1 << 20;
    std::vector<ByteView> blocks;
    std::uint64_t size = 0;
    for (ByteView piece : pieces) {
        size += piece.size();
        for (; piece.size() > kBlock; piece = piece.subspan(kBlock))
            blocks.push_back(piece.first(kBlock));
        blocks.push_back(piece);
    }
    // The checksum reads every byte, some of which may first have to come back from the disk, and the write takes
    // each again: each is half of the way.
    int shown = -1;
    const auto show = [&](std::uint64_t done) {
        const int percent = size > 0 ? static_cast<int>(done * 100 / (2 * size)) : 100;
        if (progress && percent != shown)
            progress(shown = percent, 100);
    };
    Envelope envelope{.layout = layout, .size = static_cast<std::uint32_t>(size), .checksum = layout};
    std::uint64_t checked = 0;
    for (const ByteView block : blocks) {
        envelope.checksum = Crc32(block, envelope.checksum);
        show(checked += block.size());
    }
    blocks.insert(blocks.begin(), BytesOf(envelope));
    // A day's conversion writes thousands of these, and all of them can be fetched again.
    return ReplaceFileFromPieces(path, blocks, Durability::Unsynced, [&](std::uint64_t written) {
        show(size + (written > sizeof(Envelope) ? written - sizeof(Envelope) : 0));
    });
}

void SetAside(const Path& path)
{
    if (const auto aside = KeepAside(path); !aside)
        LogError("quote engine: %s", aside.Reason());
}

std::string FileNameOf(std::string_view text)
{
    std::string name;
    for (const unsigned char c : text) {
        if (c >= 'A' && c <= 'Z')
            name += static_cast<char>(c - 'A' + 'a');
        else if (c >= '0' && c <= '9')
            name += static_cast<char>(c);
        else if (c >= 'a' && c <= 'z')
            name += {'_', static_cast<char>(c)};
        else
            name += Format("%%%02x", c);
    }
    return name.empty() ? "-" : name;
}

}  // namespace tt::engine
