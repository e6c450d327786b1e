// Today's minutes as the trades make them, for readers that may wait for the disk and for charts that may not.
#include "base/Process.h"
#include "platform/quoteengine/State.h"
#include "platform/quoteengine/packing/PageFile.h"

namespace tt {
using namespace engine;

namespace {

/// The securities whose minutes are kept for the next reader: those of the charts on screen, with their overlays, and a
/// few more. A grid of small charts needs them all: a chart whose minutes went would be shown only the server's again
/// at its next refresh, until the trade reader had read them anew.
constexpr int kKeptTradeMinutes = 64;

using KeptTradeMinutes = std::vector<std::pair<StockPosition, TradeMinutes>>;

ByteView ServerMinutesOf(const Security& security)
{
    const DayStream& minutes = security.Stream(StreamKind::Minutes);
    return minutes.Content().first(minutes.Counters().confirmed.bytes);
}

void TakeTrades(TradeMinutes& made, const Security& security)
{
    const StreamKind trades = TradesOf(security);
    made.Take(trades, ServerMinutesOf(security), security.Stream(StreamKind::Minutes).Counters().confirmed.records,
              security.Stream(trades), security.Sessions());
}

/// A copy of the security's minutes of those kept, or new ones, which Keep() puts in their place. Those kept stay
/// meanwhile, for the charts to be shown.
TradeMinutes KeptOrNew(const KeptTradeMinutes& kept, StockPosition position)
{
    const auto found = std::ranges::find(kept, position, &KeptTradeMinutes::value_type::first);
    return found == kept.end() ? TradeMinutes() : found->second;
}

/// Newest last. Those of a reader that came back meanwhile give way: these were taken later.
void Keep(KeptTradeMinutes& kept, StockPosition position, TradeMinutes made)
{
    std::erase_if(kept, [&](const auto& minutes) { return minutes.first == position; });
    if (std::ssize(kept) == kKeptTradeMinutes)
        kept.erase(kept.begin());
    kept.emplace_back(position, std::move(made));
}

}  // namespace

StreamKind engine::TradesOf(const Security& security)
{
    const auto held = [&](StreamKind kind) { return security.Stream(kind).Counters().held.records; };
    return held(StreamKind::Matches) > held(StreamKind::Ticks) ? StreamKind::Matches : StreamKind::Ticks;
}

std::vector<VQOneMinuteData> CVQTradeData::GetVQDynMinuteData(StockPosition position) const
{
    auto lock = Lock();
    const Security security = m_state->At(position);
    if (!security)
        return {};
    TradeMinutes made;
    {
        const std::lock_guard keeping(m_state->tradeMinutesMutex);
        made = KeptOrNew(m_state->tradeMinutes, position);
    }
    TakeTrades(made, security);
    lock.unlock();
    // Unpacked outside both locks: the trades may have to come back from the disk.
    std::vector<VQOneMinuteData> minutes = made.Minutes();
    lock.lock();
    const std::lock_guard keeping(m_state->tradeMinutesMutex);
    Keep(m_state->tradeMinutes, position, std::move(made));
    return minutes;
}

std::vector<VQOneMinuteData> CVQTradeData::GetVQDynMinuteDataAtOnce(StockPosition position, bool& whole) const
{
    whole = true;
    auto lock = Lock();
    const Security security = m_state->At(position);
    if (!security)
        return {};
    const std::lock_guard keeping(m_state->tradeMinutesMutex);
    KeptTradeMinutes& kept = m_state->tradeMinutes;
    const auto found = std::ranges::find(kept, position, &KeptTradeMinutes::value_type::first);
    const StreamKind trades = TradesOf(security);
    const DayStream& tradeStream = security.Stream(trades);
    const bool readsOn = found != kept.end() &&
                         found->second.LeadsOn(trades, ServerMinutesOf(security), tradeStream, security.Sessions());
    // A read that leads on unpacks the trades that came since, whose pages the file cache may have handed back to the
    // disk as well: it then waits for the trade reader too.
    const auto inMemory = [&] {
        const ByteView content = tradeStream.Content();
        const std::size_t from = std::min(found->second.BytesRead(), content.size());
        const std::size_t onDisk = std::max(std::min(tradeStream.BytesOnDisk(), content.size()), from);
        return PageReadier::Instance().InMemory(content.subspan(from, onDisk - from));
    };
    // What a chart has meanwhile, whole up to its last minute: those of the last read, where only the server's minutes
    // have grown since or the trades were rewritten within the day, else the server's.
    if (tradeStream.MayWaitForDisk() && (!readsOn || !inMemory())) {
        whole = false;
        ReadTradesAhead(position);
        if (found != kept.end() && (found->second.ReadsOnInTrades(trades, tradeStream, security.Sessions()) ||
                                    found->second.ShowsDayOf(tradeStream, security.Sessions())))
            return found->second.MinutesRead();
        const DayStream& minutes = security.Stream(StreamKind::Minutes);
        return ReadRecords<VQOneMinuteData>(ServerMinutesOf(security), minutes.Counters().confirmed.records);
    }
    TradeMinutes made = KeptOrNew(kept, position);
    TakeTrades(made, security);
    Keep(kept, position, std::move(made));
    lock.unlock();
    // Outside the engine's lock, from bytes that are in memory.
    return kept.back().second.Minutes();
}

void CVQTradeData::SetTradeMinutesListener(std::function<void(StockPosition)> listener)
{
    const std::lock_guard keeping(m_state->tradeMinutesMutex);
    m_state->tradeMinutesListener = std::move(listener);
}

void CVQTradeData::ReadTradesAhead(StockPosition position) const
{
    State& state = *m_state;
    if (std::ranges::find(state.tradesToRead, position) != state.tradesToRead.end())
        return;
    state.tradesToRead.push_back(position);
    if (!state.tradeReader.joinable())
        state.tradeReader = std::jthread([this](std::stop_token stop) {
            // A chart on the window thread asks it at each of its reads.
            RunThisThreadBehind();
            ReadTradesInBackground(stop);
        });
    state.tradesWaiting.notify_one();
}

void CVQTradeData::ReadTradesInBackground(std::stop_token stop) const
{
    State& state = *m_state;
    std::unique_lock keeping(state.tradeMinutesMutex);
    const auto asked = [&] { return !state.tradesToRead.empty() || !state.streamsToRead.empty(); };
    while (state.tradesWaiting.wait(keeping, stop, asked)) {
        // Each is left in its queue while it is read, so that those who ask meanwhile are told with the rest.
        if (!state.tradesToRead.empty()) {
            const StockPosition position = state.tradesToRead.front();
            keeping.unlock();
            // The same steps as a reader that may wait: the engine's lock is held only to share the bytes.
            GetVQDynMinuteData(position);
            keeping.lock();
            std::erase(state.tradesToRead, position);
            Tell(keeping, state.tradeMinutesListener, position);
            continue;
        }
        const State::StreamToRead stream = state.streamsToRead.front();
        keeping.unlock();
        ReadStreamIn(stream.kind, stream.position, stream.first);
        keeping.lock();
        // One asked meanwhile from further back is read again, and told of then.
        const auto read = std::erase_if(state.streamsToRead, [&](const State::StreamToRead& each) {
            return each.position == stream.position && each.kind == stream.kind && each.first >= stream.first;
        });
        if (read > 0)
            Tell(keeping, state.streamListener, stream.position);
    }
}

void CVQTradeData::Tell(std::unique_lock<std::mutex>& keeping, const std::function<void(StockPosition)>& listener,
                        StockPosition position) const
{
    const auto told = listener;
    keeping.unlock();
    if (told)
        told(position);
    keeping.lock();
}

}  // namespace tt
