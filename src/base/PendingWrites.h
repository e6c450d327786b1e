#pragma once

// What the program's writer behind holds for a file, as the file functions of this library see it. Each does nothing
// on the writer's own thread, and when no such writer was made.

#include "base/WriteBehind.h"

namespace tt::pending {

/// The content that waits to be written, or is being written, for the file.
std::shared_ptr<const Bytes> ContentOf(const Path& path);
/// Takes back what waits to be written for the file, once a write of it that has begun has ended: the caller is about
/// to replace or remove the file. Returns what to tell if the caller fails, as the writer would have.
WriteBehind::OnFailure Supersede(const Path& path);
/// Waits until what was handed over for the file is written.
void Settle(const Path& path);

}  // namespace tt::pending
