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

/// Reads a saved day's streams on workers, in the order that they are handed, in two goes. While the table is built,
/// the workers check each stream's frames, which must be whole for the day to be taken in. Decoding the records, which
/// takes longest and which the first screen needs for a security or two at most, waits until Decode() or Decoded() is
/// called; a security's streams asked for before then are decoded at once by Give(). A large market's streams have
/// two workers. The workers touch nothing but the file and the streams that they make; the rest is the caller's, under
/// the engine's lock.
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
    /// Waits until all streams handed have been checked; false when one of them is not whole.
    bool Checked();
    /// Lets the workers decode the streams, without waiting for them.
    void Decode();
    /// Waits until all streams are decoded.
    void Decoded();

    /// Gives the streams of the security handed `index`th, once, decoded here unless Decoded() has been called. False
    /// when they were given before.
    bool Give(std::size_t index, SecurityStreams& streams);
    /// Also true for a security that was not handed.
    bool Given(std::size_t index) const { return index >= m_given.size() || m_given[index]; }
    /// Whether a stream's records did not decode whole; it is given empty.
    bool Damaged() const { return m_damaged; }
    const Path& File() const { return m_path; }

private:
    /// Handed over so many at a time, so that the threads seldom meet at a lock.
    static constexpr std::size_t kBatch = 64;
    static constexpr std::size_t kSecuritiesForTwoReaders = 1000;

    class Reader {
    public:
        Reader(std::shared_ptr<const FileBytes> day, std::size_t expected, StandbyThreads& threads);
        ~Reader();

        void Give(const std::vector<StoredStreams>& batch);
        bool Checked();
        void Decode();
        /// False when a stream's records did not decode whole.
        bool Decoded();
        SecurityStreams& Loaded(std::size_t index) { return m_loaded[index]; }

    private:
        void Run();
        /// Checks batches as they are handed, until the last; false when stopped.
        bool CheckAll(std::unique_lock<std::mutex>& lock);
        void DecodeAll();

        const std::shared_ptr<const FileBytes> m_day;
        const std::size_t m_expected;
        std::mutex m_mutex;
        std::condition_variable m_wake;
        std::vector<StoredStreams> m_handed;
        bool m_handedAll = false;
        bool m_checked = false;
        bool m_decoding = false;
        std::atomic<bool> m_stopping = false;
        // The worker's, until it has checked them all or is joined.
        std::vector<StoredStreams> m_stored;
        bool m_whole = true;
        std::vector<SecurityStreams> m_loaded;
        bool m_decodedWhole = true;
        StandbyThreads::Job m_worker;
    };

    void Pass();
    /// The streams of the security handed `index`th, as a worker decoded them.
    SecurityStreams& Loaded(std::size_t index);

    const std::shared_ptr<const FileBytes> m_day;
    const Path m_path;
    std::vector<std::unique_ptr<Reader>> m_readers;
    // The caller's.
    std::vector<StoredStreams> m_batch;
    std::size_t m_passed = 0;
    /// All that were handed, each also handed to a worker.
    std::vector<StoredStreams> m_stored;
    std::vector<bool> m_given;
    bool m_decoded = false;
    bool m_damaged = false;
};

}  // namespace tt::engine
