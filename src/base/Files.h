#pragma once

#include "base/Bytes.h"
#include "base/Paths.h"
#include "base/Result.h"

#include <functional>
#include <vector>

namespace tt {

TT_API bool FileExists(const Path& path);
/// Nothing when there is no such file.
TT_API std::optional<std::uint64_t> FileSize(const Path& path);

TT_API Result<Bytes> ReadFile(const Path& path);
/// At most `count` bytes from `offset`; fewer where the file ends.
TT_API Result<Bytes> ReadFileRange(const Path& path, std::uint64_t offset, std::size_t count);

enum class Durability {
    Synced,   ///< survives a power cut: for all that the user made
    Unsynced  ///< survives a crash of the program: for bulk data that can be fetched again
};

/// Writes aside and renames, so that the file is always the old one or the new one. Creates missing folders.
TT_API Status ReplaceFile(const Path& path, ByteView content, Durability durability = Durability::Synced);
/// The same with content that lies in several places, written one after the other. `written`, when given, hears how
/// many bytes are written after each piece.
TT_API Status ReplaceFileFromPieces(const Path& path, std::span<const ByteView> pieces,
                                    Durability durability = Durability::Synced,
                                    const std::function<void(std::uint64_t)>& written = {});
/// A file's new content, for `ReplaceFilesTogether`.
struct Replacement {
    Path path;
    ByteView content;
};
/// Replaces each file as `ReplaceFile` does, synced, with the syncs made together: all the files' contents at once,
/// then each folder once for all the names put in place in it. The disk takes about two syncs' time however many
/// there are. How each went, in their order. `synced`, when given, hears the place of each file whose content is on
/// disk as it is, on the thread that synced it.
TT_API std::vector<Status> ReplaceFilesTogether(std::span<const Replacement> files,
                                                const std::function<void(std::size_t)>& synced = {});
/// For tests of a slow disk: runs before each sync of a file or a folder, on the thread that syncs.
TT_API void SetBeforeSync(std::function<void()> wait);
/// Runs what `SetBeforeSync` set: called by every sync, those that a library makes of its own files among them.
TT_API void BeforeSync();

/// Adds to the end of a file, which is created when missing. A failed write is taken back.
TT_API Status AppendFile(const Path& path, ByteView content);
/// Writes into the middle of a file, which is created when missing: for downloads that arrive in blocks.
TT_API Status WriteFileRange(const Path& path, std::uint64_t offset, ByteView content);

TT_API Status CreateFolder(const Path& folder);
TT_API Status RenameFile(const Path& from, const Path& to);
/// A file that is not there counts as removed.
TT_API Status RemoveFile(const Path& path);
/// Moves a file that cannot be read out of harm's way, to "name.damaged" or a numbered sibling, and logs it.
TT_API Result<Path> KeepAside(const Path& path);
/// What became of a file that `KeepAside` moved, for the user: "原文件已保留为“name.damaged”", or why it stayed.
TT_API std::string KeptAsideText(const Result<Path>& aside);

/// Tells the user of a file that was found damaged and what became of it: logged, and shown once the desktop has said
/// how, also when this program has no desktop (the report then waits under the data root for the terminal's). Any
/// thread may call.
TT_API void ReportDamagedFile(const std::string& text);
/// How the desktop shows those reports, which it is first told those that waited for it; an empty one stops showing
/// them.
TT_API void SetDamagedFileTeller(std::function<void(const std::string&)> tell);

/// Removes, in the folder and all below it, what writers that have ended left of their files written aside (a kill
/// cuts a replacement short before its rename). Returns how many bytes that freed.
TT_API std::uint64_t RemoveAbandonedAsideFiles(const Path& folder);

/// The files of a folder whose names end in `suffix` (in any case), sorted by name, as the program's writer behind will
/// leave them. None for a missing folder that nothing waits to be written into. What a replacement writes aside before
/// its rename is no file of the folder, and is not listed.
TT_API std::vector<Path> ListFiles(const Path& folder, std::string_view suffix = {});
TT_API std::vector<Path> ListFolders(const Path& folder);

}  // namespace tt
