#pragma once

#include "base/Files.h"

#include <functional>
#include <memory>

namespace tt {

/// Replaces files on a worker of its own, so that whoever hands over a file's content goes on while a busy disk takes
/// its time (a synced replace took most of a second then). The files are written in the order in which their newest
/// content was handed over; content that a newer one replaced before it was written is never written. A removal is
/// handed over as a file's newest content is. All that was handed over is written before the writer goes. The writer
/// takes all that waits at once and syncs those files together (`ReplaceFilesTogether`), so that a quit's dozen files
/// take about as long as one.
///
/// The program's writer is known to the file functions of `Files.h`, so that a file written both behind and directly
/// always ends with its newest content: a read sees what waits to be written, a direct replacement or removal
/// supersedes it, and any other change waits for it.
///
/// A process forked from the program pauses the writer between two files while it forks. The child's writer writes
/// each file at once, and none of the parent's waiting files, which the parent writes.
class TT_API WriteBehind {
public:
    /// Runs on the writer, with why the file could not be written: a caller with a window thread posts from it.
    using OnFailure = std::function<void(const Failure&)>;
    /// Runs on the writer once it is done with the content handed over: a success once the file holds it, or a newer
    /// content that replaced it before it was written; otherwise why it is not on disk. For whoever may act only once
    /// the content is on disk.
    using OnWritten = std::function<void(const Status&)>;

    WriteBehind();
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    /// The program's writer, which writes all before the program ends, and what is handed over after that at once.
    static WriteBehind& Shared();

    /// Replaces the file as `ReplaceFile` does, later. Returns at once. The `written` of a content that a newer one
    /// replaced before it was written hears what became of the newer one, or of a direct replacement; a removal or a
    /// move onto the file tells it a failure.
    void Write(const Path& path, Bytes content, Durability durability = Durability::Synced, OnFailure failed = {},
               OnWritten written = {});
    /// Removes the file as `RemoveFile` does, or an empty folder, later, in its place among the files handed over: a
    /// removal handed over after a file's content is done after it is written. Returns at once. Until it is done, the
    /// file functions find no file there. The `written` of a content that it replaced hears a failure.
    void Remove(const Path& path, OnFailure failed = {});
    /// Moves a file to another name, later, in its place among the files handed over: `content`, the file's newest,
    /// is written under the new name as `Write` does, and the old name is removed once the new one holds it. A failed
    /// write leaves the old file as it was. Returns at once. Until it is done, the file functions find the file under
    /// its new name only.
    void Move(const Path& from, const Path& to, Bytes content, OnFailure failed = {}, OnWritten written = {});
    /// Waits until what was handed over for the file is written: before the file is read, written at once or removed.
    void WaitFor(const Path& path);
    /// Waits until everything handed over is written and every errand is done.
    void Flush();

    struct Line;

    /// Whether everything handed over is written, errands among it: for a window thread that serves its window until
    /// then.
    bool Idle() const;

    /// How far the writer is, in steps: a synced file takes two, its content on disk and then its name in place, and
    /// anything else one. `done` counts the steps made since the writer began, `left` those of what waits or is being
    /// written; each moves as the writer makes a step. Any thread may ask: for a window that shows the progress.
    struct Progress {
        std::uint64_t done = 0;
        std::uint64_t left = 0;
    };
    Progress Counted() const;

    /// While one lives, what is handed over waits, so that the files of one moment (a quit's) are synced together
    /// once it goes. Whoever waits for a file meanwhile lets the writer go on.
    class TT_API Gathering {
    public:
        explicit Gathering(WriteBehind& writer);
        ~Gathering();
        Gathering(const Gathering&) = delete;
        Gathering& operator=(const Gathering&) = delete;

    private:
        Line* m_line;
    };

    /// Runs `work` on a worker of its own, for work on a file that syncs it itself and must not hold whoever hands it
    /// over, such as a database that closes (an errand). Returns at once. Until it ends the writer is not idle and
    /// counts a step still to make, so that the quit serves the window and shows the progress meanwhile, and `Flush`
    /// waits for it; once the program has ended, and in a forked child, it runs at once.
    void RunErrand(const Path& file, std::function<void()> work);
    /// Waits until the errands run for the file have ended: before the file is opened again.
    void WaitForErrands(const Path& file);

private:
    friend struct SharedWriterAccess;

    std::unique_ptr<Line> m_line;
};

}  // namespace tt
