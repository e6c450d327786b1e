// The envelope of the engine's own files: a mark, a layout number and a checksum before the content.
#pragma once

#include "base/Files.h"
#include "base/Log.h"

#include <chrono>
#include <functional>

#include <sys/types.h>

namespace tt::engine {

/// A file's bytes for as long as some content refers to them: a large one mapped read-only where the file system
/// allows, which spares copying a day of quotes, else read; a small one read. The engine's files are replaced, never
/// written over in place, so the bytes stay as they were read.
///
/// A file that was replaced since it was mapped goes from the disk when its last mapping does, and the system may wait
/// for the disk to take its blocks back (57 ms on the window thread of a soak, where the disk discards what is freed):
/// the last mapping of such a file goes on a worker.
class FileBytes {
public:
    static Result<std::shared_ptr<const FileBytes>> Read(const Path& path);
    FileBytes(const FileBytes&) = delete;
    ~FileBytes();

    ByteView View() const { return m_mapped ? ByteView(m_mapped, m_size) : ByteView(m_read); }
    /// `part`, which lies in View(), for writes of this process alone, which the file never sees: a mapped page is
    /// copied as it is first written. Empty where the system refuses.
    std::span<std::uint8_t> Private(ByteView part) const;
    /// Makes the pages of `part`, which Private() gave, the program's own, so that no write to them waits for the file
    /// system: a step at a time, each first read from the file into the file cache, with no lock of the address space
    /// held, then copied, which holds that lock only while the step's pages are copied. It stops where `keepOn` says
    /// no more, or at the first step that the system cannot copy.
    void MakeOwn(std::span<std::uint8_t> part, const std::function<bool()>& keepOn) const;

    /// What reads `size` bytes of a mapped file at `offset` into the file cache: the file system, or a test's stand-in
    /// for a busy disk. An empty one is the file system again.
    using CacheFiller = std::function<void(int descriptor, std::int64_t offset, std::size_t size)>;
    static void FillCacheWith(CacheFiller filler);

private:
    FileBytes() = default;
    /// Whether the path names another file than the one mapped, or none.
    bool WasReplaced() const;
    static void Release(const FileBytes* bytes);

    const std::uint8_t* m_mapped = nullptr;
    std::size_t m_size = 0;
    tt::Bytes m_read;
    /// Of the mapped file.
    Path m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

/// Where the content of an engine's file begins: after its mark, layout number, length and checksum.
inline constexpr std::size_t kContentOffset = 16;

struct CheckedContent {
    /// The size of a record, or whatever else tells the reader that it knows this layout. 0 without a file.
    std::uint32_t layout = 0;
    /// Null without a file. Mapping spares copying a day of quotes, which is read whole at the start.
    std::shared_ptr<const FileBytes> file;

    ByteView View() const;
};

/// A file whose envelope is sound and whose checksum is still to be compared, so that a large file can be taken in
/// while its checksum is computed beside.
struct UncheckedContent : CheckedContent {
    std::uint32_t checksum = 0;

    /// Whether the content is what was written. Nothing of it may be used before this agrees.
    bool Sound() const;
};

/// What tells a file or folder from what was there before. The engine replaces a file by another, whose inode differs
/// from that of any file still mapped; one written over, or a folder whose files changed, has another time or size.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    bool operator==(const FileStamp&) const = default;
};

/// None for a file that is missing, or that changed so lately that a change since might leave the same stamp. For a
/// file that is looked at again and again, as charts do with each read: looked at only once its folder has heard of a
/// change, or at each call where the folder cannot be watched.
std::optional<FileStamp> WatchedSettledStampOf(const Path& path);
/// Whether the file is there, looked at on the same terms.
bool WatchedFileExists(const Path& path);

/// Whether a read may give what an earlier read of the same file gave, when the file has not changed since: for the
/// files that charts read again at every refresh.
enum class Reading { Fresh, Kept };

/// The most that the files of kept reads may hold in all: a few months of a liquid security's saved trades are some
/// hundred times what its minutes are, and a file larger than this is read anew each time.
inline constexpr std::size_t kKeptReadBytes = 32 << 20;
/// How long a kept read or listing stays unasked for before it is let go: a chart reads its files again at each
/// refresh, so that one not read for a minute is of a security that no window shows any more.
inline constexpr std::chrono::milliseconds kKeptReadIdle{60'000};

/// Empty when the file is missing, or was damaged and has been kept aside. Fails when it is there but cannot be
/// read, so that nobody writes over it.
Result<CheckedContent> ReadCheckedFile(const Path& path, Reading reading = Reading::Fresh);
/// The files of `folder` that end in `suffix`, listed again only when the folder has changed since.
std::vector<Path> ListKeptFiles(const Path& folder, std::string_view suffix);
/// How many times a file was read and checked, or a folder listed, where a kept read was asked for.
std::uint64_t KeptReadMisses();
/// The same but for the checksum, which the caller compares with Sound(), and sets the file aside if it disagrees.
Result<UncheckedContent> OpenCheckedFile(const Path& path);
/// The first `size` bytes of the content, unchecked; empty unless the file has that layout and so many.
Bytes PeekCheckedFile(const Path& path, std::uint32_t layout, std::size_t size);
Status WriteCheckedFile(const Path& path, std::uint32_t layout, ByteView content);
/// The same with content that lies in several places. `progress`, when given, hears how far the checksum and the
/// write have come, in percent, each value once.
Status WriteCheckedFile(const Path& path, std::uint32_t layout, std::span<const ByteView> pieces,
                        const std::function<void(int done, int total)>& progress = {});
/// Keeps aside, and so reports, a file whose content makes no sense.
void SetAside(const Path& path);

/// A code, market flag or company code from outside as one lower-case file name; different texts stay different.
std::string FileNameOf(std::string_view text);

/// A file's records where they lie, mapped or read, which `holder` keeps.
template <PlainRecord T>
struct MappedRecords {
    std::shared_ptr<const void> holder;
    std::span<const T> records;
};

/// None from a missing or unusable file.
template <PlainRecord T>
MappedRecords<T> MapRecordFile(const Path& path, Reading reading = Reading::Fresh)
{
    // The content follows a head of 16 bytes on a mapped page, or in a block of the heap.
    static_assert(alignof(T) <= 16);
    auto content = ReadCheckedFile(path, reading);
    if (!content || !content->file)
        return {};
    if (content->layout != sizeof(T)) {
        SetAside(path);
        return {};
    }
    const ByteView bytes = content->View();
    return {std::move(content->file), {reinterpret_cast<const T*>(bytes.data()), bytes.size() / sizeof(T)}};
}

/// None from a missing or unusable file.
template <PlainRecord T>
std::vector<T> ReadRecordFile(const Path& path, Reading reading = Reading::Fresh)
{
    const auto mapped = MapRecordFile<T>(path, reading);
    return {mapped.records.begin(), mapped.records.end()};
}

template <std::ranges::contiguous_range Records>
Status WriteRecordFile(const Path& path, const Records& records)
{
    return WriteCheckedFile(path, sizeof(std::ranges::range_value_t<Records>), BytesOfAll(records));
}

/// For a write whose caller has nobody to tell.
inline void LogFailure(const Status& status)
{
    if (!status)
        LogError("quote engine: %s", status.Reason());
}

}  // namespace tt::engine
