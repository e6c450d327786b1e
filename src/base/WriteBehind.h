#pragma once

#include "base/Files.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace tt {

/// Replaces files on a worker of its own, so that whoever hands over a file's content goes on while a busy disk takes
/// its time (a synced replace took most of a second then). The files are written in the order in which their newest
/// content was handed over; content that a newer one replaced before it was written is never written. All that was
/// handed over is written before the writer goes.
class TT_API WriteBehind {
public:
    /// Runs on the writer, with why the file could not be written: a caller with a window thread posts from it.
    using OnFailure = std::function<void(const Failure&)>;

    WriteBehind();
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    /// The program's writer, which writes all before the program ends.
    static WriteBehind& Shared();

    /// Replaces the file as `ReplaceFile` does, later. Returns at once.
    void Write(const Path& path, Bytes content, Durability durability = Durability::Synced, OnFailure failed = {});
    /// Waits until what was handed over for the file is written: before the file is read, written at once or removed.
    void WaitFor(const Path& path);
    /// Waits until everything handed over is written.
    void Flush();

private:
    struct Pending {
        Bytes content;
        Durability durability;
        OnFailure failed;
    };

    bool IsBusyWith(const Path& path) const;
    void Serve(std::stop_token stop);

    mutable std::mutex m_mutex;
    std::condition_variable_any m_handed;
    std::condition_variable m_written;
    std::map<Path, Pending> m_pending;
    std::deque<Path> m_order;  ///< of the paths in m_pending
    std::optional<Path> m_writing;
    /// Last, so that it ends first.
    std::jthread m_writer;
};

}  // namespace tt
