// A saved day's streams, read beside the rest of the program.
#pragma once

#include "platform/quoteengine/market/StandbyThreads.h"
#include "platform/quoteengine/packing/DayStream.h"
#include "platform/quoteengine/store/CheckedFile.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace tt::engine {

using StoredStreams = std::array<StoredStream, kStreamKindCount>;
using SecurityStreams = std::array<DayStream, kStreamKindCount>;

/// Reads a saved day's streams on workers, in two goes. Each stream's frames are checked as it is handed, while the
/// table is built: they must be whole for the day to be taken in, and a worker that checked them beside it cost more
/// to hand them to and to wake than the check itself. Decoding the records, which takes longest and which the first
/// screen needs for a security or two at most, waits until Decode() or Decoded() is called; a security's streams asked
/// for before then are decoded at once by Give(). A large market's streams have two workers. The workers touch
/// nothing but the file and the streams that they make; the rest is the caller's, under the engine's lock.
class SavedStreams {
public:
    /// `day` is the file `path` that holds the streams, which borrow their bytes from it. The workers are taken from
    /// `threads`.
    SavedStreams(std::shared_ptr<const FileBytes> day, Path path, std::size_t expected, StandbyThreads& threads);
    /// Stops the workers where they are.
    ~SavedStreams();
    SavedStreams(const SavedStreams&) = delete;
    SavedStreams& operator=(const SavedStreams&) = delete;

    void Hand(const StoredStreams& streams);
    /// Once all are handed: false when one of them is not whole.
    bool Checked();
    /// Lets the workers decode the streams, without waiting for them.
    void Decode();
    /// Waits until all streams are decoded.
    void Decoded();

    /// Gives the streams of the security handed `index`th, once, decoded here unless Decoded() has been called. False
    /// when they were given before.
    bool Give(std::size_t index, SecurityStreams& streams);
    /// The same into the room that a worker decoded them in, or into `streams`' own room, made if it has none.
    bool Give(std::size_t index, std::unique_ptr<SecurityStreams>& streams);
    /// Also true for a security that was not handed.
    bool Given(std::size_t index) const { return index >= m_given.size() || m_given[index]; }
    /// Whether a stream's records did not decode whole; it is given empty.
    bool Damaged() const { return m_damaged; }
    const Path& File() const { return m_path; }

private:
    static constexpr std::size_t kSecuritiesForTwoReaders = 1000;

    /// Decodes the streams of a run of the securities handed.
    class Reader {
    public:
        Reader(std::shared_ptr<const FileBytes> day, StandbyThreads& threads);
        ~Reader();

        std::size_t First() const { return m_first; }
        /// Lets the worker decode `stored`, the streams of the securities handed from `first` on, which stay as they
        /// are until it has.
        void Decode(std::size_t first, std::span<const StoredStreams> stored);
        /// False when a stream's records did not decode whole.
        bool Decoded();
        std::unique_ptr<SecurityStreams>& Loaded(std::size_t index) { return m_loaded[index - m_first]; }

    private:
        void Run();

        const std::shared_ptr<const FileBytes> m_day;
        std::size_t m_first = 0;
        std::mutex m_mutex;
        std::condition_variable m_wake;
        std::span<const StoredStreams> m_stored;
        bool m_decoding = false;
        std::atomic<bool> m_stopping = false;
        /// The worker's until it is joined. Each in room of its own, which its security takes as it is.
        std::vector<std::unique_ptr<SecurityStreams>> m_loaded;
        bool m_decodedWhole = true;
        StandbyThreads::Job m_worker;
    };

    /// The streams of the security handed `index`th, as a worker decoded them.
    std::unique_ptr<SecurityStreams>& Loaded(std::size_t index);

    const std::shared_ptr<const FileBytes> m_day;
    const Path m_path;
    /// All that were handed, which the workers read once they decode: before them, so that they stop first.
    std::vector<StoredStreams> m_stored;
    std::vector<std::unique_ptr<Reader>> m_readers;
    bool m_whole = true;
    std::vector<bool> m_given;
    bool m_decoding = false;
    bool m_decoded = false;
    bool m_damaged = false;
};

}  // namespace tt::engine
