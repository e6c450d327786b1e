/*
 * Takes in a saved day's streams security by security, checks their framing on the caller's thread
 * and decodes them on one or two workers that wait from construction on. The caller hands all
 * securities, then calls Checked(), which sizes the list that Give() consults: until then every
 * index counts as given. From Decode() on the handed list must not grow, as the workers read it
 * through spans. Once Decoded() has joined them, Give() moves out what a worker made; before that
 * it decodes on the spot from the same stored streams.
 */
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
        m_readers.push_back(std::make_unique<Reader>(m_day, threads));
    m_stored.reserve(expected);
}

SavedStreams::~SavedStreams() = default;

void SavedStreams::Hand(const StoredStreams& streams)
{
    m_stored.push_back(streams);
    // Once one is not whole, the day is not taken in.
    for (const StoredStream& stream : streams)
        m_whole = m_whole && IsFramedWhole(stream.bytes);
}

bool SavedStreams::Checked()
{
    m_given.assign(m_stored.size(), false);
    return m_whole;
}

void SavedStreams::Decode()
{
    if (std::exchange(m_decoding, true))
        return;
    // Each worker a run of its own, in the order handed.
    const std::size_t count = m_stored.size();
    for (std::size_t reader = 0; reader < m_readers.size(); ++reader) {
        // Integer shares without gap or overlap: 1001 securities on two workers give 0 to 500 and
        // 500 to 1001, the end not included.
        const std::size_t first = count * reader / m_readers.size();
        const std::size_t end = count * (reader + 1) / m_readers.size();
        m_readers[reader]->Decode(first, std::span(m_stored).subspan(first, end - first));
    }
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
    std::unique_ptr<SecurityStreams> given;
    if (!Give(index, given))
        return false;
    streams = std::move(*given);
    return true;
}

bool SavedStreams::Give(std::size_t index, std::unique_ptr<SecurityStreams>& streams)
{
    if (Given(index))
        return false;
    m_given[index] = true;
    if (m_decoded) {
        streams = std::move(Loaded(index));
        return true;
    }
    if (!streams)
        streams = std::make_unique<SecurityStreams>();
    m_damaged |= !DecodeInto(*streams, m_stored[index], m_day);
    return true;
}

std::unique_ptr<SecurityStreams>& SavedStreams::Loaded(std::size_t index)
{
    // Searched from the last run back, as the runs start in rising order. With one security and
    // two workers both start at 0 and the first run is empty, so a forward search would pick the
    // wrong worker.
    const auto reader = std::ranges::find_if(m_readers.rbegin(), m_readers.rend(),
                                             [&](const auto& each) { return each->First() <= index; });
    return (*reader)->Loaded(index);
}

SavedStreams::Reader::Reader(std::shared_ptr<const FileBytes> day, StandbyThreads& threads) : m_day(std::move(day))
{
    // The worker uses this object until it is joined. m_worker is the last member and so is
    // destroyed first, which joins the thread while the mutex and the streams still exist.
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

void SavedStreams::Reader::Decode(std::size_t first, std::span<const StoredStreams> stored)
{
    {
        const std::scoped_lock lock(m_mutex);
        m_first = first;
        m_stored = stored;
        m_decoding = true;
    }
    m_wake.notify_all();
}

bool SavedStreams::Reader::Decoded()
{
    m_worker.Join();
    return m_decodedWhole;
}

void SavedStreams::Reader::Run()
{
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_decoding || m_stopping; });
    }
    // When stopped before any work was given, m_stored is empty and nothing is decoded.
    m_loaded.reserve(m_stored.size());
    for (const StoredStreams& stored : m_stored) {
        if (m_stopping)
            return;
        m_decodedWhole &= DecodeInto(*m_loaded.emplace_back(std::make_unique<SecurityStreams>()), stored, m_day);
    }
}

}  // namespace tt::engine
