#include "platform/quoteengine/market/SavedStreams.h"

namespace tt::engine {

namespace {

/// False when a stream's records do not decode whole; it is left empty then.
bool DecodeInto(SecurityStreams& streams, const StoredStreams& stored, const std::shared_ptr<const FileBytes>& day)
{
    bool whole = true;
    for (int kind = 0; kind < kStreamKindCount; ++kind) {
        if (!streams[kind].Load(stored[kind], day)) {
            streams[kind] = {};
            whole = false;
        }
    }
    return whole;
}

}  // namespace

SavedStreams::SavedStreams(std::shared_ptr<const FileBytes> day, Path path, std::size_t expected,
                           StandbyThreads& threads)
    : m_day(std::move(day)), m_path(std::move(path))
{
    const std::size_t readers = expected >= kSecuritiesForTwoReaders ? 2 : 1;
    for (std::size_t reader = 0; reader < readers; ++reader)
        m_readers.push_back(std::make_unique<Reader>(m_day, expected / readers + kBatch, threads));
    m_batch.reserve(kBatch);
    m_stored.reserve(expected);
}

SavedStreams::~SavedStreams() = default;

void SavedStreams::Hand(const StoredStreams& streams)
{
    m_batch.push_back(streams);
    m_stored.push_back(streams);
    if (m_batch.size() == kBatch)
        Pass();
}

void SavedStreams::Pass()
{
    if (m_batch.empty())
        return;
    m_readers[m_passed++ % m_readers.size()]->Give(m_batch);
    m_batch.clear();
}

bool SavedStreams::Checked()
{
    Pass();
    m_given.assign(m_stored.size(), false);
    bool whole = true;
    for (const auto& reader : m_readers)
        whole &= reader->Checked();
    return whole;
}

void SavedStreams::Decode()
{
    for (const auto& reader : m_readers)
        reader->Decode();
}

void SavedStreams::Decoded()
{
    Decode();
    // A security given before was decoded again by its worker, which stays as good.
    for (const auto& reader : m_readers)
        m_damaged |= !reader->Decoded();
    m_decoded = true;
}

bool SavedStreams::Give(std::size_t index, SecurityStreams& streams)
{
    if (Given(index))
        return false;
    m_given[index] = true;
    if (m_decoded)
        streams = std::move(Loaded(index));
    else
        m_damaged |= !DecodeInto(streams, m_stored[index], m_day);
    return true;
}

SecurityStreams& SavedStreams::Loaded(std::size_t index)
{
    // Whole batches went to the readers in turn.
    const std::size_t batch = index / kBatch;
    return m_readers[batch % m_readers.size()]->Loaded((batch / m_readers.size()) * kBatch + index % kBatch);
}

SavedStreams::Reader::Reader(std::shared_ptr<const FileBytes> day, std::size_t expected, StandbyThreads& threads)
    : m_day(std::move(day)), m_expected(expected)
{
    m_stored.reserve(expected);
    m_worker = threads.Run([this] { Run(); });
}

SavedStreams::Reader::~Reader()
{
    {
        const std::scoped_lock lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
}

void SavedStreams::Reader::Give(const std::vector<StoredStreams>& batch)
{
    {
        const std::scoped_lock lock(m_mutex);
        m_handed.insert(m_handed.end(), batch.begin(), batch.end());
    }
    m_wake.notify_all();
}

bool SavedStreams::Reader::Checked()
{
    std::unique_lock lock(m_mutex);
    m_handedAll = true;
    m_wake.notify_all();
    m_wake.wait(lock, [this] { return m_checked; });
    return m_whole;
}

void SavedStreams::Reader::Decode()
{
    {
        const std::scoped_lock lock(m_mutex);
        m_decoding = true;
    }
    m_wake.notify_all();
}

bool SavedStreams::Reader::Decoded()
{
    Decode();
    m_worker.Join();
    return m_decodedWhole;
}

void SavedStreams::Reader::Run()
{
    std::unique_lock lock(m_mutex);
    if (!CheckAll(lock))
        return;
    m_wake.wait(lock, [this] { return m_decoding || m_stopping; });
    if (m_stopping)
        return;
    lock.unlock();
    DecodeAll();
}

bool SavedStreams::Reader::CheckAll(std::unique_lock<std::mutex>& lock)
{
    while (true) {
        m_wake.wait(lock, [this] { return !m_handed.empty() || m_handedAll || m_stopping; });
        if (m_stopping)
            return false;
        if (m_handed.empty())
            break;
        const std::size_t from = m_stored.size();
        m_stored.insert(m_stored.end(), m_handed.begin(), m_handed.end());
        m_handed.clear();
        lock.unlock();
        for (std::size_t i = from; i < m_stored.size() && m_whole; ++i) {
            for (const StoredStream& stream : m_stored[i])
                m_whole &= IsFramedWhole(stream.bytes);
        }
        lock.lock();
    }
    m_checked = true;
    m_wake.notify_all();
    return true;
}

void SavedStreams::Reader::DecodeAll()
{
    m_loaded.reserve(m_expected);
    for (const StoredStreams& stored : m_stored) {
        if (m_stopping)
            return;
        m_decodedWhole &= DecodeInto(m_loaded.emplace_back(), stored, m_day);
    }
    m_stored = {};
}

}  // namespace tt::engine
