// A quote on its way in: the live record, and all that follows from its change.
#include "platform/quoteengine/State.h"

#include "base/Memory.h"
#include "platform/quoteengine/packing/PageFile.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tt {
using namespace engine;

namespace {

/// A time word's four marks lie so far above those of the status byte.
constexpr int kStatusShift = 16;
constexpr std::uint8_t kSideBits = TradeStatus::Buy | TradeStatus::Sell;
constexpr std::uint8_t kTrendBits = TradeStatus::Up | TradeStatus::Down;
/// A tick of so many yuan counts as a large trade.
constexpr std::int64_t kLargeTradeAmount = 500'000;

/// A Level-1 word holds only the low bits of a total, which never falls but for small corrections.
std::int64_t Widen(std::int64_t low, int bits, std::int64_t atLeast)
{
    const std::int64_t span = std::int64_t{1} << bits;
    const std::int64_t value = atLeast / span * span + low;
    return value + span / 16 < atLeast ? value + span : value;
}

/// Against the book before the trade, else by the price's direction, else as the trade before.
std::uint8_t SideOf(const KrvDynamicData_Packet& before, std::int32_t price)
{
    const std::int32_t ask = before.book.ask.prices[0];
    const std::int32_t bid = before.book.bid.prices[0];
    if (ask != bid && ask > 0 && price >= ask)
        return TradeStatus::Buy;
    if (ask != bid && bid > 0 && price <= bid)
        return TradeStatus::Sell;
    const std::int32_t previous = before.last > 0 ? before.last : before.previousClose;
    if (price != previous)
        return price > previous ? TradeStatus::Buy : TradeStatus::Sell;
    return before.status & kSideBits;
}

/// The feed codes its changes against these very fields, so whatever it gives must be taken as it is.
void TakeTrade(KrvDynamicData_Packet& live, const KrvDynamicData_Packet& update)
{
    const std::int64_t traded = Minus(update.volume, live.volume);
    const std::int64_t sides = Plus(update.buyVolume, update.sellVolume);
    if (sides != 0 && (traded <= 0 || sides != Plus(live.buyVolume, live.sellVolume))) {
        live.status = update.status;
        live.buyVolume = update.buyVolume;
        live.sellVolume = update.sellVolume;
        live.lastVolume = update.lastVolume;
        live.indexByte = update.indexByte;
        live.largestTrade = std::max(update.largestTrade, IsIndex(live.type) ? 0 : update.lastVolume);
        return;
    }

    std::uint8_t side = live.status & kSideBits;
    if (traded > 0) {
        side = SideOf(live, update.last);
        const std::int64_t bought = side == TradeStatus::Buy ? traded : side == TradeStatus::Sell ? 0 : traded / 2;
        live.buyVolume = Plus(live.buyVolume, bought);
        live.sellVolume = Plus(live.sellVolume, traded - bought);
        live.indexByte = Saturated<std::uint8_t>(Percent(bought, traded));
        live.lastVolume = Saturated<std::int32_t>(IsIndex(live.type) ? Minus(update.amount, live.amount) : traded);
        if (!IsIndex(live.type))
            live.largestTrade = std::max(live.largestTrade, live.lastVolume);
    } else if (update.volume == 0) {
        live.buyVolume = live.sellVolume = live.lastVolume = 0;
    }
    const std::int32_t previous = live.last > 0 ? live.last : update.previousClose;
    const int trend = update.last <= 0 || update.last == previous ? live.status & kTrendBits
                      : update.last > previous                    ? TradeStatus::Up
                                                                  : TradeStatus::Down;
    live.status = static_cast<std::uint8_t>(side | trend);
}

/// What compares a new tick with the one before.
void NoteTick(KrvDynamicData_Packet& live, const KrvDynamicData_Packet& update)
{
    const std::int32_t previous = live.last > 0 ? live.last : update.previousClose;
    live.previousTickPrice = previous;
    live.trendBits = static_cast<std::uint16_t>(live.trendBits >> 2 | (update.last > previous   ? 2
                                                                       : update.last < previous ? 1
                                                                                                : 0)
                                                                          << 12);
    // The first quote seen sums up a stretch of unknown length.
    if (live.last <= 0)
        return;
    live.lastInterestChange = static_cast<std::int32_t>(Minus(update.book.openInterest, live.book.openInterest));
    auto& jump = live.tradeFigures[TradeFigure::LargestJump];
    jump = std::max(jump, Saturated<std::uint16_t>(100 * std::abs(Percent(Minus(update.last, previous), previous))));
    live.largeTradeCount += !IsIndex(live.type) && Minus(update.amount, live.amount) >= kLargeTradeAmount;
}

/// Where each price first stands among a side's levels, by bits; a side is searched for every level of the next.
class LevelPrices {
public:
    explicit LevelPrices(const std::array<std::int32_t, kBookLevels>& prices)
#ifdef __SSE2__
    {
        m_low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prices.data()));
        m_middle = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prices.data() + 4));
        m_high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(prices.data() + 8));
    }
#else
        : m_prices(prices)
    {
    }
#endif

    /// The first level at the price, or kBookLevels.
    int Find(std::int32_t price) const
    {
#ifdef __SSE2__
        const __m128i wanted = _mm_set1_epi32(price);
        const auto levels = [&](__m128i four) {
            return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, wanted))));
        };
        const unsigned found = levels(m_low) | levels(m_middle) << 4 | (levels(m_high) & 3) << 8;
        return found != 0 ? std::countr_zero(found) : kBookLevels;
#else
        return static_cast<int>(std::ranges::find(m_prices, price) - m_prices.begin());
#endif
    }

private:
    static_assert(kBookLevels == 10);
#ifdef __SSE2__
    __m128i m_low, m_middle, m_high;
#else
    const std::array<std::int32_t, kBookLevels>& m_prices;
#endif
};

/// The change of the volume waiting at each price, in lots: `lots` turns shares into them.
template <class Lots>
void NoteLevelChanges(std::array<std::int32_t, kBookLevels>& changes, const BookSide& before, const BookSide& after,
                      Lots lots)
{
    if (before.prices == after.prices && before.volumes == after.volumes)
        return;
    // A quotient that 32 bits cannot hold stops at the largest that they can, either way.
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    const LevelPrices levels(before.prices);
    for (int level = 0; level < kBookLevels; ++level) {
        const int same = levels.Find(after.prices[level]);
        changes[level] = same < kBookLevels
                             ? static_cast<std::int32_t>(std::clamp(
                                   lots(Minus(after.volumes[level], before.volumes[same])), -kLargest, kLargest))
                             : 0;
    }
}

/// Both sides' changes. Nearly every share trades in lots of 100 and nearly every contract in ones: by those the
/// compiler divides as by a constant, with a multiplication, where a lot that it does not know takes a division
/// instruction, among the slowest there are, for each of a book's 20 levels.
void NoteBookChanges(KrvDynamicData_Packet& live, const OrderBook& update)
{
    const auto note = [&](auto lots) {
        NoteLevelChanges(live.askChanges, live.book.ask, update.ask, lots);
        NoteLevelChanges(live.bidChanges, live.book.bid, update.bid, lots);
    };
    const std::int64_t lot = std::max(live.lotSize, 1);
    if (lot == 1)
        note([](std::int64_t shares) { return shares; });
    else if (lot == 100)
        note([](std::int64_t shares) { return shares / 100; });
    else
        note([lot](std::int64_t shares) { return shares / lot; });
}

/// Ages the marks, and fills the minutes in between with the state that the record still has.
void MoveMinute(Security security, int minute)
{
    const PeriodStatistics& held = security.Periods();
    if (minute == held.minute && minute > 0)
        return;
    const KrvDynamicData_Packet& record = security.Record();
    const int passed = MinuteSlot(security.Sessions(), minute * 60) - MinuteSlot(security.Sessions(), held.minute * 60);
    if (passed <= 0 && held.minute > 0)
        return;
    const auto change = security.PeriodsToChange();
    PeriodStatistics& periods = *change;
    const Units units(record);
    const PeriodMark mark{(record.last > 0 ? record.last : record.previousClose) / PriceStep(record.decimals),
                          Saturated<std::int32_t>(units.Lots(record.volume)),
                          Saturated<std::int32_t>(units.TenThousands(record.amount)), record.trades};
    const std::span marks = std::span(periods.ago).subspan(1);
    // Of a security first seen in mid-day, nothing earlier is known.
    const int unseen = MinuteSlot(security.Sessions(), minute * 60) <= 1 ? static_cast<int>(marks.size()) : 1;
    const auto shift = std::min<std::ptrdiff_t>(periods.minute > 0 ? passed : unseen, marks.size());
    std::shift_right(marks.begin(), marks.end(), shift);
    std::fill_n(marks.begin(), shift, mark);
    periods.minute = minute;
}

/// Side by side, which the compiler copies with vector moves rather than a string instruction.
OrderBook CopyOf(const OrderBook& book)
{
    static_assert(sizeof(OrderBook) == 2 * sizeof(std::int32_t) + 2 * sizeof(BookSide));
    return {.settlement = book.settlement, .openInterest = book.openInterest, .ask = book.ask, .bid = book.bid};
}

VQTickData_Packet TickOf(const KrvDynamicData_Packet& record)
{
    return {.timeWord = (record.time & TimeWord::Seconds) | static_cast<std::uint32_t>(record.status & 0xF0)
                                                                << kStatusShift,
            .price = record.last,
            .volume = static_cast<double>(record.volume),
            .amount = static_cast<double>(record.amount),
            .trades = static_cast<std::uint32_t>(record.trades),
            .open = record.open,
            .high = record.high,
            .low = record.low,
            .buyVolume = record.buyVolume,
            .sellVolume = record.sellVolume,
            .lastVolume = record.lastVolume,
            .average = static_cast<float>(AveragePrice(record)),
            .buyShare = static_cast<std::int16_t>(IsIndex(record.type) ? record.indexByte * 100 : 0),
            .book = CopyOf(record.book),
            .extension = {record.extension[0], record.extension[1]},
            .breadth = record.breadth};
}

}  // namespace

WaitingTick::WaitingTick(const KrvDynamicData_Packet& record) : tick(TickOf(record)) {}

namespace {

/// A piece from the server may already reach past the quote that is being applied.
bool IsNewer(const TickOrder& next, const TickOrder& last)
{
    return next.volume > last.volume ||
           (next.volume == last.volume && next.price != last.price && next.seconds >= last.seconds);
}

bool IsNewer(std::span<const std::int64_t> tick, const DayStream& stream)
{
    return IsNewer(TickOrderOf(tick), TickOrderOf(stream.LastRow()));
}

/// The last tick of the stream, counting those that wait to be packed into it.
TickOrder LastTickOf(Security security, StreamKind kind, std::span<const WaitingTick> waiting)
{
    const auto last = std::ranges::find_if(waiting.rbegin(), waiting.rend(), [&](const WaitingTick& each) {
        return kind == StreamKind::Ticks ? each.toTicks : each.toMatches;
    });
    return last != waiting.rend() ? TickOrderOf(last->tick)
                                  : TickOrderOf(security.Extras().Streams()[static_cast<int>(kind)].LastLead());
}

/// So many ticks of a security may wait for the packer.
constexpr std::size_t kMostWaitingTicks = 64;

/// The packer lets the ticks of so long come before it packs them: with a turn under the engine's lock for each tick, a
/// busy market's readers of quotes waited for the packer at nearly every read.
constexpr auto kTicksGathered = std::chrono::milliseconds(1);

/// Waits, without the engine's lock, until the packer is called; false once it is to stop.
bool WaitForCall(std::stop_token stop, State& state)
{
    std::unique_lock called(state.packerMutex);
    if (!state.ticksWaiting.wait(called, stop, [&] { return state.packerCalled; }))
        return false;
    state.packerCalled = false;
    // Those that come meanwhile find the packer called.
    state.ticksWaiting.wait_for(called, stop, kTicksGathered, [] { return false; });
    return !stop.stop_requested();
}

/// Packs waiting ticks away from the thread that applies quotes, a few securities at a time.
void PackInBackground(std::stop_token stop, State& state)
{
    constexpr std::size_t kBatch = 256;
    const auto batch = [&] {
        return std::span(state.waitingSecurities).last(std::min(kBatch, state.waitingSecurities.size()));
    };
    std::vector<std::uint8_t*> pages;
    while (WaitForCall(stop, state)) {
        std::unique_lock lock(state.mutex);
        while (!state.waitingSecurities.empty()) {
            // The pages that the batch writes are made the streams' own without the lock: the first write to a page of
            // the page file reads the file's page in, which can wait in the file system, and every reader of quotes,
            // the window thread among them, would wait as long (113 ms in a soak, 28 pages read).
            pages.clear();
            for (const StockPosition position : batch()) {
                if (const Security security = state.At(position))
                    security.PagesForWaitingTicks(pages);
            }
            std::ranges::sort(pages);
            pages.erase(std::ranges::unique(pages).begin(), pages.end());
            lock.unlock();
            PageReadier::Instance().ReadyNow(pages);
            lock.lock();
            // More may have come meanwhile, and they are packed first as before.
            const std::size_t count = batch().size();
            for (const StockPosition position : batch()) {
                if (const Security security = state.At(position))
                    security.PackWaitingTicks();
            }
            state.waitingSecurities.resize(state.waitingSecurities.size() - count);
            // Quotes and their readers go first, before the next batch.
            if (!state.waitingSecurities.empty())
                state.LetWaitersIn(lock);
        }
    }
}

/// Called by the first security whose ticks wait, under the engine's lock.
void CallPacker(State& state)
{
    {
        const std::lock_guard called(state.packerMutex);
        state.packerCalled = true;
    }
    state.ticksWaiting.notify_one();
    if (!state.packer.joinable())
        state.packer = std::jthread(PackInBackground, std::ref(state));
}

void AppendTick(State& state, Security security, std::int32_t underlyingPrice)
{
    // A tick is ordered after the last of each stream.
    security.market->TakeInStreams(security.index);
    const SecurityExtras& extras = security.Extras();
    std::vector<WaitingTick>& ticks = extras.waitingTicks;
    // Also where the packer has lost sight of the security, as when its table was rebuilt.
    if (ticks.size() >= kMostWaitingTicks)
        security.PackWaitingTicks();
    const bool first = ticks.empty();

    // The tick is put where it waits, and taken back when neither stream wants it.
    WaitingTick& waiting = ticks.emplace_back(security.Record());
    waiting.tick.underlyingPrice = underlyingPrice;
    const TickOrder order = TickOrderOf(waiting.tick);
    const auto before = std::span(ticks).first(ticks.size() - 1);
    waiting.toTicks = IsNewer(order, LastTickOf(security, StreamKind::Ticks, before));
    waiting.toMatches = security.market->level > 0 && IsNewer(order, LastTickOf(security, StreamKind::Matches, before));
    if (!waiting.toTicks && !waiting.toMatches) {
        ticks.pop_back();
        return;
    }
    extras.waitingForTicks += waiting.toTicks;
    extras.waitingForMatches += waiting.toMatches;
    if (first) {
        if (state.waitingSecurities.empty())
            CallPacker(state);
        state.waitingSecurities.push_back(security.Code().position);
    }
}

std::int32_t UnderlyingPrice(State& state, const KrvDynamicData_Packet& record)
{
    const Security underlying =
        ClassOf(record.type) == SecurityClass::Future ? UnderlyingOf(state, record) : Security{};
    return underlying ? underlying.Record().last : 0;
}

/// A push applies its securities' quotes in their order, thousands at once. What the next one's quote uses beside its
/// record lies on lines of its own, its streams' counters, the room of its next waiting tick, its code and its minute
/// marks, and is fetched while this one is applied: fetched when it was needed, each line was a wait for memory. So are
/// the lines of its book's changes, which lie past the part of the record that the feed's decoder reads first, and
/// which are only written: their stores were the slowest steps of noting the book's changes.
void PrefetchNext(Security security)
{
    const Security next = security.market->At(security.index + 1);
    if (!next)
        return;
    constexpr std::size_t kChangesSize = sizeof(KrvDynamicData_Packet::askChanges) * 2;
    static_assert(offsetof(KrvDynamicData_Packet, bidChanges) ==
                  offsetof(KrvDynamicData_Packet, askChanges) + sizeof(KrvDynamicData_Packet::askChanges));
    PrefetchToWrite(security.market->records[next.index].askChanges.data(), kChangesSize);
    const SecurityExtras& extras = next.Extras();
    if (extras.streams)
        Prefetch(extras.streams.get(), sizeof *extras.streams);
    if (extras.waitingTicks.size() < extras.waitingTicks.capacity())
        PrefetchToWrite(extras.waitingTicks.data() + extras.waitingTicks.size(), sizeof(WaitingTick));
    Prefetch(&next.Code().position, sizeof next.Code().position);
    Prefetch(&next.Periods().minute, sizeof next.Periods().minute);
}

void Apply(State& state, Security security, const KrvDynamicData_Packet& update)
{
    PrefetchNext(security);
    const auto change = security.RecordToChange();
    KrvDynamicData_Packet& live = *change;
    const int time = static_cast<int>(update.time & TimeWord::Seconds);
    const bool ticked = update.last > 0 && (update.volume != live.volume || update.last != live.last);
    if (live.last <= 0)
        live.previousClose = update.previousClose;
    if (live.last > 0 || MinuteSlot(security.Sessions(), time) <= 1)
        MoveMinute(security, time / 60);
    if (ticked)
        NoteTick(live, update);
    // The feed's figure is the base of its next change.
    if (update.decoderFlags != 0 || update.tradeFigures > live.tradeFigures)
        live.tradeFigures = update.tradeFigures;
    TakeTrade(live, update);
    NoteBookChanges(live, update.book);

    live.time = time;
    live.date = update.date;
    live.tradingPhase = update.tradingPhase;
    live.sessions = update.sessions;
    live.previousClose = update.previousClose;
    live.open = update.open;
    live.high = update.high;
    live.low = update.low;
    live.last = update.last;
    live.upperLimit = update.upperLimit;
    live.lowerLimit = update.lowerLimit;
    live.trades = update.trades;
    live.volume = update.volume;
    live.amount = update.amount;
    live.volumeRatioBase = update.volumeRatioBase;
    live.extension = update.extension;
    live.extended = update.extended;
    CopyByLines(live.book, update.book);
    live.breadth = update.breadth;

    if (live.last > 0)
        AppendTick(state, security, UnderlyingPrice(state, live));
    security.market->summary.time = std::max(security.market->summary.time, time);
    security.Publish();
}

}  // namespace

void engine::AddToDerivedStreams(Security security, const VQTickData_Packet& tick)
{
    AddToDerivedStreams(security, tick, RowOfRecord(tick));
}

void engine::AddToDerivedStreams(Security security, const VQTickData_Packet& tick, std::span<const std::int64_t> row)
{
    if (!IsNewer(row, security.Stream(StreamKind::Matches)))
        return;
    security.AppendRow(StreamKind::Matches, row);
    AddToMinutes(security, tick);
}

void engine::AddToMinutes(Security security, const VQTickData_Packet& tick)
{
    std::vector<VQOneMinuteData>& open = security.Extras().openMinute;
    AddTickToMinutes(open, tick, security.Sessions());
    if (open.size() < 2)
        return;
    const DayStream& minutes = security.Stream(StreamKind::Minutes);
    const auto slotOf = [&](const VQOneMinuteData& minute) {
        return MinuteSlot(security.Sessions(), minute.minute * 60);
    };
    if (minutes.Count() == 0 || slotOf(open.front()) > slotOf(minutes.Last<VQOneMinuteData>()))
        security.Append(StreamKind::Minutes, open.front());
    open.erase(open.begin());
}

Security engine::UnderlyingOf(State& state, const KrvDynamicData_Packet& record)
{
    if (ClassOf(record.type) != SecurityClass::Future)
        return record.contract.underlyingCode.empty() ? Security{}
                                                      : state.Find(record.contract.underlyingCode, record.market);
    const std::string_view key = record.contract.tradeCode;
    return key.size() > 2 ? state.Find(key.substr(2), key.substr(0, 2)) : Security{};
}

namespace {

/// The quotient of the amount per unit by the first divisor that brings it within the range, if any. Every tick asks
/// for its average, and nearly every one is found undivided: that is tried without a division.
std::optional<double> PriceWithin(double amountPerUnit, double low, double high, int multiplier)
{
    // Stored amounts are rounded, so the quotient may miss the range by a hair.
    const double least = low * 0.999, most = high * 1.001;
    if (amountPerUnit >= least && amountPerUnit <= most)
        return amountPerUnit;
    for (const int divisor : {std::max(multiplier, 1), 10, 100, 300, 200, 1000, 10000}) {
        if (const double price = amountPerUnit / divisor; price >= least && price <= most)
            return price;
    }
    return std::nullopt;
}

}  // namespace

double engine::AveragePrice(const KrvDynamicData_Packet& record)
{
    if (IsIndex(record.type) || record.volume <= 0)
        return PriceValue(record.last);
    const auto price = PriceWithin(Ratio(record.amount, record.volume), PriceValue(record.low), PriceValue(record.high),
                                   record.contract.contractUnit);
    return price ? *price : PriceValue(record.last);
}

double engine::AverageWithin(double amountPerUnit, double low, double high, double fallback, int multiplier)
{
    return PriceWithin(amountPerUnit, low, high, multiplier).value_or(fallback);
}

VQHQDynamic_Packet engine::Level1Form(const KrvDynamicData_Packet& r)
{
    const auto low = [](std::int64_t value) { return static_cast<std::uint32_t>(value); };
    VQHQDynamic_Packet record{.decimals = r.decimals,
                              .lotSize = r.lotSize,
                              .type = r.type,
                              .code = r.code,
                              .name = r.name,
                              .ticks = r.stream(StreamKind::Ticks),
                              .trendBits = r.trendBits,
                              .timeWord = low(r.time) | low(r.status & 0xF0) << kStatusShift,
                              .volumeRatioBase = r.volumeRatioBase,
                              .lastVolume = r.lastVolume,
                              .previousTickPrice = r.previousTickPrice,
                              .largestTrade = low(r.largestTrade),
                              .previousClose = r.previousClose,
                              .open = r.open,
                              .high = r.high,
                              .low = r.low,
                              .last = r.last,
                              .trades = low(r.trades),
                              .upperLimit = r.upperLimit,
                              .lowerLimit = r.lowerLimit,
                              .buyVolume = low(r.buyVolume),
                              .sellVolume = low(r.sellVolume),
                              .extension = {r.extension[0], r.extension[1]},
                              .book = r.book,
                              .breadth = r.breadth,
                              .sessions = r.sessions,
                              .expiryDate = r.contract.expiryDate,
                              .largeTradeCount = low(r.largeTradeCount),
                              .tradeFigures = r.tradeFigures};
    record.setTotals(r.volume, r.amount);
    return record;
}

void CVQTradeData::OnProcessorKrvDynamicData(StockPosition position, const KrvDynamicData_Packet& update)
{
    const auto lock = Lock();
    const Security security = m_state->At(position);
    if (!security)
        return;
    Apply(*m_state, security, update);
    if (m_state->quoteListener)
        m_state->quoteListener(position);
}

void CVQTradeData::SetDataFeedCallbackFuncPtr(std::function<void(StockPosition)> listener)
{
    const auto lock = Lock();
    m_state->quoteListener = std::move(listener);
}

void CVQTradeData::ProcessSourcePriceData_Client(StockPosition position, const VQHQProcess_Packet& source)
{
    const auto lock = Lock();
    const Security security = m_state->At(position);
    if (!security)
        return;
    KrvDynamicData_Packet update = security.Record();
    update.time = source.seconds();
    update.status = source.timeWord >> kStatusShift & 0xF0;
    update.sessions = source.sessions;
    update.previousClose = source.previousClose;
    update.open = source.open;
    update.high = source.high;
    update.low = source.low;
    update.last = source.last;
    update.upperLimit = source.upperLimit;
    update.lowerLimit = source.lowerLimit;
    update.trades = static_cast<std::int32_t>(source.trades);
    const auto total = [&](std::int64_t low, int bits, std::int64_t held) {
        return source.volume() > 0 ? Widen(low, bits, held) : 0;
    };
    update.volume = total(source.volume(), 36, update.volume);
    update.amount = total(source.amount(), 36, update.amount);
    update.buyVolume = total(source.buyVolume, 32, update.buyVolume);
    update.sellVolume = total(source.sellVolume, 32, update.sellVolume);
    update.lastVolume = source.lastVolume;
    update.largestTrade = static_cast<std::int32_t>(source.largestTrade);
    update.volumeRatioBase = source.volumeRatioBase;
    std::ranges::copy(source.extension, update.extension.begin());
    update.tradeFigures = source.tradeFigures;
    update.book = source.book;
    update.breadth = source.breadth;
    Apply(*m_state, security, update);

    // The source sees every tick and we may not.
    {
        const auto live = security.RecordToChange();
        live->largeTradeCount = std::max(live->largeTradeCount, static_cast<std::int32_t>(source.largeTradeCount));
        if (source.expiryDate != 0)
            live->contract.expiryDate = source.expiryDate;
    }
    security.Publish();
    if (m_state->quoteListener)
        m_state->quoteListener(position);
}

void CVQTradeData::MoveVQDynMinuteData(int market, int minute)
{
    const auto lock = Lock();
    if (!m_state->Day(market) || minute <= 0 || minute > int{TimeWord::Seconds} / 60)
        return;
    for (const Security security : m_state->markets[market].Securities())
        MoveMinute(security, minute);
}

std::optional<KrvDynamicData_Packet> CVQTradeData::GetDynRecord(StockPosition position) const
{
    const auto lock = Lock();
    const Security security = m_state->At(position);
    if (!security)
        return std::nullopt;
    KrvDynamicData_Packet record = security.PackedRecord();
    record.history = security.History();
    record.periods = security.Periods();
    return record;
}

std::optional<VQHQDynamic_Packet> CVQTradeData::GetFilePriceData(StockPosition position) const
{
    const auto lock = Lock();
    const Security security = m_state->At(position);
    if (!security)
        return std::nullopt;
    return Level1Form(security.PackedRecord());
}

}  // namespace tt
