#pragma once

// The orders of a wave go out only once the files that record them are on disk, so that a program killed at any
// moment finds no order at the broker that its files do not know; and the window thread does not wait for the disk
// meanwhile: the files are written behind it, and the send is posted back to it once they are on disk.

#include "base/Bytes.h"
#include "base/Export.h"
#include "base/Paths.h"
#include "base/Result.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tt::trading {

/// One of a desk's files, whole, as it is to be on disk.
struct FileImage {
    Path path;
    Bytes content;
};

/// Sends a desk's orders once their files are on disk. One sending at a time: while the files of one are written,
/// another is refused, so that the same legs never go out twice.
class TT_API FiledSending {
public:
    /// Puts the files on disk; `done` hears, on any thread, success once all are there, or why one is not.
    using Writer = std::function<void(std::vector<FileImage> files, std::function<void(const Status&)> done)>;
    /// Runs an action later on the window thread.
    using Poster = std::function<void(std::function<void()> action)>;

    /// Through the program's writer behind the window thread, synced, and back to the window thread.
    FiledSending();
    FiledSending(Writer write, Poster post);
    /// A sending whose files are still being written is dropped: its orders never go out.
    ~FiledSending();
    FiledSending(const FiledSending&) = delete;
    FiledSending& operator=(const FiledSending&) = delete;

    /// Hands the files over and returns; once they are on disk, runs `send` on the window thread, or, when one cannot
    /// be written, `unfiled` with the reason, and sends nothing. False, with nothing written, while the files of an
    /// earlier sending are written.
    bool Send(std::vector<FileImage> files, std::function<void()> send,
              std::function<void(const std::string& reason)> unfiled);
    /// Whether a sending waits for its files.
    bool Waiting() const;

    struct State;

private:
    Writer m_write;
    Poster m_post;
    std::shared_ptr<State> m_state;
};

/// The writer of `FiledSending()`: the program's writer behind the window thread, synced.
TT_API void WriteFilesBehind(std::vector<FileImage> files, std::function<void(const Status&)> done);

/// What the user reads when the files of a sending cannot be written: nothing went out.
TT_API std::string UnfiledNotice(std::string_view reason);

}  // namespace tt::trading
