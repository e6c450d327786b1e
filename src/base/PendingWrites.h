#pragma once

// What the program's writer behind holds for a file, as the file functions of this library see it. Each does nothing
// on the writer's own thread, and when no such writer was made.

#include "base/WriteBehind.h"

#include <functional>
#include <utility>
#include <vector>

namespace tt::pending {

/// The content that waits to be written, or is being written, for the file.
std::shared_ptr<const Bytes> ContentOf(const Path& path);
/// Whether the newest change handed over for the file removes it: the file is then not there.
bool Removes(const Path& path);
/// What `list` finds of a folder on disk, and the files directly in it whose newest change waits or is being made:
/// true for a content, false for a removal (of a file, or of an empty folder); and the folders directly in it that
/// such a content lies in, at any depth, which the writer makes if they are missing. Taken so that a change handed
/// over before is in one or the other.
struct Listing {
    std::vector<Path> onDisk;
    std::vector<std::pair<Path, bool>> waiting;
    std::vector<Path> holding;
};
Listing ListWith(const Path& folder, const std::function<std::vector<Path>()>& list);
/// Whom to tell about a content that was taken back.
struct Superseded {
    WriteBehind::OnFailure failed;  ///< told when the caller's replacement fails, as the writer would have
    std::vector<WriteBehind::OnWritten> written;
    /// Tells them what became of the caller's replacement.
    void Tell(const Status& replaced) const;
    /// Tells those who wait for the content on disk that it never gets there: the file was removed (`movedOver`
    /// false) or another moved over it.
    void Dropped(const Path& path, bool movedOver) const;
};
/// Takes back what waits to be written for the file, once a write of it that has begun has ended: the caller is about
/// to replace or remove the file.
Superseded Supersede(const Path& path);
/// Waits until what was handed over for the file is written.
void Settle(const Path& path);

}  // namespace tt::pending
