#include "base/WriteBehind.h"

#include "base/Format.h"
#include "base/PendingWrites.h"
#include "base/Text.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <utility>
#include <vector>

namespace tt {
namespace {

/// In a child forked from the program.
std::atomic<bool> g_forked;

/// A file, or an empty folder.
Status RemovePath(const Path& path)
{
    std::error_code error;
    if (!std::filesystem::is_directory(path, error))
        return RemoveFile(path);
    std::filesystem::remove(path, error);
    return error ? Status(Failure{Format("无法删除“%s”：%s", PathText(path), error.message())}) : Status();
}

}  // namespace

/// The files that wait and the worker that writes them. A forked child gets a new line, since the copy of the old one
/// has no worker, and its locks may be held by threads that the child does not have. That line writes at once, on the
/// caller's thread: a child has no window thread to keep free, and a thread started after a fork is more than some
/// tools follow (the thread checker loses track of its ids).
struct WriteBehind::Line {
    /// The new name of a move, and whether it holds the content yet.
    struct Moved {
        Path to;
        std::atomic<bool> landed = false;
    };
    struct Pending {
        std::shared_ptr<const Bytes> content;  ///< none for a removal
        Durability durability;
        OnFailure failed;
        std::vector<OnWritten> written;           ///< also those of the contents that this one replaced
        std::shared_ptr<const Moved> moved = {};  ///< for the removal of a move's old name
    };

    /// Under the lock. The worker starts with the first file.
    void Start()
    {
        if (!writer.joinable())
            writer = std::jthread([this](std::stop_token stop) { Serve(stop); });
    }

    bool IsBusyWith(const Path& path) const { return pending.contains(path) || writing.contains(path); }

    /// The steps of a change, as `Progress` counts them.
    static std::uint64_t StepsOf(const Pending& job)
    {
        return job.content && job.durability == Durability::Synced ? 2 : 1;
    }
    /// Under the lock, as a change is handed over: it takes the place of the one that waits for the file, if any.
    void Hand(const Path& path, Pending job)
    {
        if (const auto waiting = pending.find(path); waiting != pending.end())
            stepsLeft -= StepsOf(waiting->second);
        stepsLeft += StepsOf(job);
        pending.insert_or_assign(path, std::move(job));
    }
    /// As the writer makes steps.
    void Step(std::uint64_t steps = 1)
    {
        stepsDone += steps;
        stepsLeft -= steps;
    }
    /// Whether the newest change handed over for the file, or the one being made, removes it.
    bool IsRemoving(const Path& path) const
    {
        if (const auto found = pending.find(path); found != pending.end())
            return !found->second.content;
        const auto made = writing.find(path);
        return made != writing.end() && !made->second;
    }
    /// Under the lock, once the newest content of `to` has gone to the back of the line: the old names moved to it
    /// follow it, as they are removed only once it holds the content.
    void KeepMovesBehind(const Path& to)
    {
        const auto movedTo = [&](const Path& path) {
            const auto found = pending.find(path);
            return found != pending.end() && found->second.moved && found->second.moved->to == to;
        };
        std::vector<Path> behind;
        std::ranges::copy_if(order, std::back_inserter(behind), movedTo);
        std::erase_if(order, movedTo);
        std::ranges::move(behind, std::back_inserter(order));
    }
    /// A removal as the writer makes it: the old name of a move whose new name did not get the content stays.
    static Status Removal(const Path& path, const Pending& job)
    {
        return job.moved && !job.moved->landed ? Status() : RemovePath(path);
    }
    void Remove(const Path& path, OnFailure failed, std::shared_ptr<const Moved> moved);

    /// Called under the lock after each change, so that the file functions need not take it while nothing waits.
    void Count() { busy = pending.size() + writing.size(); }
    bool OnWriter() const { return writerId == std::this_thread::get_id(); }

    void Serve(std::stop_token stop)
    {
        writerId = std::this_thread::get_id();
        std::unique_lock lock(mutex);
        // All that waits is taken at once, so that its files are synced together.
        while (handed.wait(lock, stop, [&] { return !order.empty() && !paused && (gathering == 0 || waiting > 0); })) {
            std::vector<std::pair<Path, Pending>> jobs;
            for (Path& path : order) {
                auto node = pending.extract(path);
                writing.emplace(path, node.mapped().content);
                jobs.emplace_back(std::move(path), std::move(node.mapped()));
            }
            order.clear();
            Count();
            lock.unlock();
            Make(jobs);
            lock.lock();
            writing.clear();
            ended += jobs.size();
            Count();
            done.notify_all();
        }
    }

    /// In their order: the synced contents that come one after another are written together, each removal and each
    /// unsynced content on its own.
    void Make(std::span<const std::pair<Path, Pending>> jobs)
    {
        const auto tell = [](const Pending& job, const Status& made) {
            if (!made && job.failed)
                job.failed(Failure{made.Reason()});
            for (const OnWritten& told : job.written)
                told(made);
        };
        for (std::size_t first = 0; first < jobs.size();) {
            std::vector<Replacement> together;
            for (std::size_t n = first; n < jobs.size(); ++n) {
                const Pending& job = jobs[n].second;
                if (!job.content || job.durability != Durability::Synced)
                    break;
                together.push_back({jobs[n].first, *job.content});
            }
            if (together.empty()) {
                const auto& [path, job] = jobs[first++];
                tell(job, job.content ? ReplaceFile(path, *job.content, job.durability) : Removal(path, job));
                Step(StepsOf(job));
                continue;
            }
            // A content on disk is a step; its name in place, or its failure, the rest.
            std::vector<char> synced(together.size());
            const std::vector<Status> made = ReplaceFilesTogether(together, [&](std::size_t n) {
                synced[n] = 1;
                Step();
            });
            for (std::size_t n = 0; n < made.size(); ++n) {
                tell(jobs[first++].second, made[n]);
                Step(synced[n] ? 1 : 2);
            }
        }
    }

    mutable std::mutex mutex;
    std::condition_variable_any handed;
    std::condition_variable done;
    std::map<Path, Pending> pending;
    std::deque<Path> order;  ///< of the paths in `pending`
    /// The files being written and their contents, none for a removal.
    std::map<Path, std::shared_ptr<const Bytes>> writing;
    std::atomic<std::size_t> busy = 0;     ///< files that wait or are being written
    std::atomic<std::uint64_t> ended = 0;  ///< changes made or taken back, so that a list of a folder sees them
    std::atomic<std::uint64_t> stepsDone = 0, stepsLeft = 0;  ///< as `Progress` counts them
    bool paused = false;                                      ///< while the process forks
    std::atomic<bool> atOnce = g_forked.load();               ///< in a forked child, and once the program has ended
    std::atomic<std::thread::id> writerId;
    std::atomic<int> errands = 0;  ///< running, counted as the writer's own; changed under the lock
    int gathering = 0;             ///< holds of `Gather` that keep the writer from beginning
    int waiting = 0;               ///< callers that wait for a file, and so let it begin all the same

    /// Under the lock: waits until `done`, letting the writer begin meanwhile even while it gathers.
    void WaitUntil(std::unique_lock<std::mutex>& lock, const std::function<bool()>& finished)
    {
        ++waiting;
        handed.notify_one();
        done.wait(lock, finished);
        --waiting;
    }

    /// The worker of an errand, until it is joined.
    struct ErrandWorker {
        explicit ErrandWorker(Path file) : file(std::move(file)) {}
        Path file;
        std::atomic<bool> ended = false;
        std::jthread worker;  ///< last, so that it is joined before the rest goes
    };
    /// Under the lock, for the caller to join once it has let the lock go.
    std::vector<std::unique_ptr<ErrandWorker>> TakeErrandWorkers(const std::function<bool(const ErrandWorker&)>& which)
    {
        std::vector<std::unique_ptr<ErrandWorker>> taken;
        for (auto& errand : errandWorkers)
            if (which(*errand))
                taken.push_back(std::move(errand));
        std::erase(errandWorkers, nullptr);
        return taken;
    }
    std::vector<std::unique_ptr<ErrandWorker>> errandWorkers;  ///< under the lock; joined before what they use goes

    /// Last, so that it ends first.
    std::jthread writer;
};

namespace {

std::atomic<WriteBehind*> g_shared;

}  // namespace

WriteBehind::WriteBehind() : m_line(std::make_unique<Line>()) {}

WriteBehind::~WriteBehind()
{
    Flush();
    WriteBehind* self = this;
    g_shared.compare_exchange_strong(self, nullptr);
}

void WriteBehind::Write(const Path& path, Bytes content, Durability durability, OnFailure failed, OnWritten written)
{
    Line& line = *m_line;
    if (line.atOnce) {
        const Status replaced = ReplaceFile(path, content, durability);
        if (!replaced && failed)
            failed(Failure{replaced.Reason()});
        if (written)
            written(replaced);
        return;
    }
    {
        const std::scoped_lock lock(line.mutex);
        std::vector<OnWritten> told;
        // The newest content goes to the back of the line: whatever was handed over before it is written first.
        if (const auto waiting = line.pending.find(path); waiting != line.pending.end()) {
            told = std::move(waiting->second.written);
            std::erase(line.order, path);
        }
        if (written)
            told.push_back(std::move(written));
        line.Hand(path, Line::Pending{std::make_shared<const Bytes>(std::move(content)), durability, std::move(failed),
                                      std::move(told)});
        line.order.push_back(path);
        line.KeepMovesBehind(path);
        line.Count();
        line.Start();
    }
    line.handed.notify_one();
}

void WriteBehind::Line::Remove(const Path& path, OnFailure failed, std::shared_ptr<const Moved> moved)
{
    const Pending removal{nullptr, Durability::Synced, std::move(failed), {}, std::move(moved)};
    if (atOnce) {
        if (const Status removed = Removal(path, removal); !removed && removal.failed)
            removal.failed(Failure{removed.Reason()});
        return;
    }
    std::vector<OnWritten> told;
    {
        const std::scoped_lock lock(mutex);
        if (const auto waiting = pending.find(path); waiting != pending.end()) {
            told = std::move(waiting->second.written);
            std::erase(order, path);
        }
        Hand(path, removal);
        order.push_back(path);
        Count();
        Start();
    }
    handed.notify_one();
    const Failure why{Format("“%s”已被删除", PathText(path))};
    for (const OnWritten& tell : told)
        tell(why);
}

void WriteBehind::Remove(const Path& path, OnFailure failed)
{
    m_line->Remove(path, std::move(failed), nullptr);
}

void WriteBehind::Move(const Path& from, const Path& to, Bytes content, OnFailure failed, OnWritten written)
{
    auto moved = std::make_shared<Line::Moved>();
    moved->to = to;
    Write(to, std::move(content), Durability::Synced, std::move(failed),
          [moved, written = std::move(written)](const Status& made) {
              moved->landed = static_cast<bool>(made);
              if (written)
                  written(made);
          });
    m_line->Remove(from, {}, std::move(moved));
}

void WriteBehind::WaitFor(const Path& path)
{
    Line& line = *m_line;
    std::unique_lock lock(line.mutex);
    line.WaitUntil(lock, [&] { return !line.IsBusyWith(path); });
}

void WriteBehind::Flush()
{
    Line& line = *m_line;
    std::vector<std::unique_ptr<Line::ErrandWorker>> done;
    std::unique_lock lock(line.mutex);
    line.WaitUntil(lock, [&] { return line.order.empty() && line.writing.empty() && line.errands == 0; });
    // Every errand's work is done by now, and its worker only ends: it is joined, not left running past the writer.
    done = line.TakeErrandWorkers([](const Line::ErrandWorker&) { return true; });
    lock.unlock();
}

bool WriteBehind::Idle() const
{
    return m_line->busy == 0 && m_line->errands == 0;
}

WriteBehind::Progress WriteBehind::Counted() const
{
    return {m_line->stepsDone, m_line->stepsLeft};
}

WriteBehind::Gathering::Gathering(WriteBehind& writer) : m_line(writer.m_line.get())
{
    const std::scoped_lock lock(m_line->mutex);
    ++m_line->gathering;
}

WriteBehind::Gathering::~Gathering()
{
    {
        const std::scoped_lock lock(m_line->mutex);
        --m_line->gathering;
    }
    m_line->handed.notify_one();
}

void WriteBehind::RunErrand(const Path& file, std::function<void()> work)
{
    Line& line = *m_line;
    if (line.atOnce) {
        work();
        return;
    }
    std::vector<std::unique_ptr<Line::ErrandWorker>> ended;
    const std::scoped_lock lock(line.mutex);
    ended = line.TakeErrandWorkers([](const Line::ErrandWorker& errand) { return errand.ended.load(); });
    ++line.errands;
    ++line.stepsLeft;
    auto& errand = *line.errandWorkers.emplace_back(std::make_unique<Line::ErrandWorker>(file.lexically_normal()));
    errand.worker = std::jthread([&line, &errand, work = std::move(work)] {
        work();
        {
            const std::scoped_lock done(line.mutex);
            --line.errands;
            line.Step();
        }
        line.done.notify_all();
        errand.ended = true;
    });
}

void WriteBehind::WaitForErrands(const Path& file)
{
    Line& line = *m_line;
    std::vector<std::unique_ptr<Line::ErrandWorker>> joined;
    const std::scoped_lock lock(line.mutex);
    joined = line.TakeErrandWorkers(
        [normal = file.lexically_normal()](const Line::ErrandWorker& errand) { return errand.file == normal; });
}

/// Reaches the line of the program's writer for the file functions and the fork handlers.
struct SharedWriterAccess {
    static WriteBehind::Line* LineOf(WriteBehind& writer) { return writer.m_line.get(); }
    /// In a forked child, whose only thread is the one that forked: the old line is left as it is, since its worker
    /// does not exist here and its destruction would wait for it.
    static void Renew(WriteBehind& writer)
    {
        static_cast<void>(writer.m_line.release());
        writer.m_line = std::make_unique<WriteBehind::Line>();
    }
    /// As the program ends: what waits is written, and whatever comes after it is written at once, on the caller's
    /// thread, as the worker goes.
    static void WriteAtOnceFromNowOn(WriteBehind& writer)
    {
        WriteBehind::Line& line = *writer.m_line;
        {
            const std::scoped_lock lock(line.mutex);
            line.atOnce = true;
        }
        writer.Flush();
        line.writer.request_stop();
        if (line.writer.joinable())
            line.writer.join();
    }
};

namespace {

/// The program's line, unless the caller is its writer, which must not wait for itself.
WriteBehind::Line* SharedLine()
{
    WriteBehind* writer = g_shared;
    WriteBehind::Line* line = writer ? SharedWriterAccess::LineOf(*writer) : nullptr;
    return line && !line->OnWriter() ? line : nullptr;
}

/// The same, for the file functions: nothing while no file waits.
WriteBehind::Line* BusyLine()
{
    WriteBehind::Line* line = SharedLine();
    return line && line->busy > 0 ? line : nullptr;
}

// Around a fork, the writer is held between two files: a write that has begun ends first, and no other begins until
// the fork is done. The child leaves the parent's files to the parent and writes its own.

void PauseForFork()
{
    if (WriteBehind::Line* line = SharedLine()) {
        std::unique_lock lock(line->mutex);
        line->paused = true;
        line->done.wait(lock, [&] { return line->writing.empty(); });
        lock.release();
    }
}

void ResumeAfterFork()
{
    if (WriteBehind::Line* line = SharedLine()) {
        line->paused = false;
        line->mutex.unlock();
        line->handed.notify_one();
    }
}

void RenewAfterFork()
{
    g_forked = true;
    if (WriteBehind* writer = g_shared)
        SharedWriterAccess::Renew(*writer);
}

// From the start, so that a child knows itself a child even when the program made no writer before it forked.
[[maybe_unused]] const int g_forkHandlers = pthread_atfork(PauseForFork, ResumeAfterFork, RenewAfterFork);

}  // namespace

WriteBehind& WriteBehind::Shared()
{
    // Never destroyed: a static object made before it is destroyed after it, and may save a file as it goes.
    static WriteBehind* const writer = [] {
        auto* const made = new WriteBehind;
        g_shared = made;
        return made;
    }();
    // Made after the writer, so ended before everything that was made before the writer.
    struct AtTheEnd {
        ~AtTheEnd() { SharedWriterAccess::WriteAtOnceFromNowOn(*writer); }
    };
    [[maybe_unused]] static const AtTheEnd atTheEnd;
    return *writer;
}

namespace pending {

std::shared_ptr<const Bytes> ContentOf(const Path& path)
{
    WriteBehind::Line* line = BusyLine();
    if (!line)
        return nullptr;
    const std::scoped_lock lock(line->mutex);
    if (const auto found = line->pending.find(path); found != line->pending.end())
        return found->second.content;
    const auto made = line->writing.find(path);
    return made != line->writing.end() ? made->second : nullptr;
}

bool Removes(const Path& path)
{
    WriteBehind::Line* line = BusyLine();
    if (!line)
        return false;
    const std::scoped_lock lock(line->mutex);
    return line->IsRemoving(path);
}

namespace {

/// The entry directly in `folder` that `path` lies in or is, when it lies below the folder.
std::optional<Path> EntryOf(const Path& path, const Path& folder)
{
    const auto [inFolder, inPath] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    if (inFolder != folder.end() || inPath == path.end())
        return std::nullopt;
    return folder / *inPath;
}

/// Under the line's lock.
void AddChange(pending::Listing& listing, const Path& folder, const Path& path, bool content)
{
    const std::optional<Path> entry = EntryOf(path, folder);
    if (!entry)
        return;
    if (*entry == path)
        listing.waiting.emplace_back(path, content);
    else if (content && std::ranges::find(listing.holding, *entry) == listing.holding.end())
        listing.holding.push_back(*entry);
}

/// Under the line's lock.
pending::Listing ChangesIn(const WriteBehind::Line& line, const Path& folder, std::vector<Path> onDisk)
{
    pending::Listing listing{std::move(onDisk), {}, {}};
    for (const auto& [path, job] : line.pending)
        AddChange(listing, folder, path, job.content != nullptr);
    for (const auto& [path, content] : line.writing)
        if (!line.pending.contains(path))
            AddChange(listing, folder, path, content != nullptr);
    return listing;
}

/// Lists left to the writer before the folder is read with it held.
constexpr int kFreeLists = 3;

}  // namespace

Listing ListWith(const Path& folder, const std::function<std::vector<Path>()>& list)
{
    WriteBehind::Line* line = BusyLine();
    if (!line)
        return {list(), {}};
    // A change that the writer ends while the disk is read is neither in the disk's list nor among those that wait:
    // the folder is read again. The writer is held only when it keeps ending changes meanwhile.
    for (int tries = 0; tries < kFreeLists; ++tries) {
        const std::uint64_t before = line->ended;
        std::vector<Path> entries = list();
        const std::scoped_lock lock(line->mutex);
        if (line->ended == before)
            return ChangesIn(*line, folder, std::move(entries));
    }
    const std::scoped_lock lock(line->mutex);
    return ChangesIn(*line, folder, list());
}

void Superseded::Tell(const Status& replaced) const
{
    if (!replaced && failed)
        failed(Failure{replaced.Reason()});
    for (const WriteBehind::OnWritten& tell : written)
        tell(replaced);
}

void Superseded::Dropped(const Path& path, bool movedOver) const
{
    if (written.empty())
        return;
    const Failure why{Format(movedOver ? "“%s”已被另一文件替换" : "“%s”已被删除", PathText(path))};
    for (const WriteBehind::OnWritten& tell : written)
        tell(why);
}

Superseded Supersede(const Path& path)
{
    WriteBehind::Line* line = BusyLine();
    if (!line)
        return {};
    std::unique_lock lock(line->mutex);
    line->done.wait(lock, [&] { return !line->writing.contains(path); });
    auto node = line->pending.extract(path);
    if (node.empty())
        return {};
    std::erase(line->order, path);
    ++line->ended;
    line->Count();
    // Whoever waits for the file goes on: what waited is not to be written now.
    line->done.notify_all();
    return {std::move(node.mapped().failed), std::move(node.mapped().written)};
}

void Settle(const Path& path)
{
    if (WriteBehind::Line* line = BusyLine()) {
        std::unique_lock lock(line->mutex);
        line->WaitUntil(lock, [&] { return !line->IsBusyWith(path); });
    }
}

}  // namespace pending
}  // namespace tt
