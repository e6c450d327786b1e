#include "platform/quoteengine/State.h"

#include "base/Format.h"
#include "base/Memory.h"
#include "platform/quoteengine/market/SavedStreams.h"

#include <bit>
#include <chrono>
#include <cstring>

namespace tt::engine {

namespace {

/// Tells the processor that the thread spins, which lets the other threads of its core run meanwhile.
void PauseProcessor()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    __asm__ volatile("yield");
#endif
}

/// The room for at most so many waiting ticks that a security keeps between the packer's rounds: what most of them
/// gather.
constexpr std::size_t kWaitingTicksKept = 4;

std::size_t SlotCountFor(std::size_t records)
{
    return std::bit_ceil(std::max<std::size_t>(2 * records, 64));
}

/// Whether the field holds `text`, without measuring the field first: a list asks for a market by name for each of
/// its cells, and most fields differ in their first byte.
template <std::size_t N>
bool Holds(const FixedText<N>& field, std::string_view text)
{
    if (text.size() > N)
        return false;
    // Byte by byte: a market's name is too short for calls of memcmp and memchr to pay.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (field[i] != text[i] || text[i] == '\0')
            return false;
    }
    return text.size() == N || field[text.size()] == '\0';
}

static_assert(std::endian::native == std::endian::little, "a slot's words hold a code's bytes in memory order");

/// Up to eight bytes as one word, without a loop or a call: two loads of the largest width that fits, which overlap
/// where the bytes are fewer than twice that width.
template <class Part>
std::uint64_t Overlapping(const char* bytes, std::size_t count)
{
    Part first, last;
    std::memcpy(&first, bytes, sizeof(Part));
    std::memcpy(&last, bytes + count - sizeof(Part), sizeof(Part));
    return first | std::uint64_t{last} << (count - sizeof(Part)) * 8;
}

std::uint64_t WordOf(const char* bytes, std::size_t count)
{
    if (count >= 4)
        return Overlapping<std::uint32_t>(bytes, count);
    if (count >= 2)
        return Overlapping<std::uint16_t>(bytes, count);
    return count ? static_cast<unsigned char>(bytes[0]) : 0;
}

}  // namespace

inline CodeTable::Slot::Words CodeTable::Slot::WordsOf(std::string_view code)
{
    Words words{};
    for (std::size_t at = 0; at < code.size(); at += 8)
        words[at / 8] = WordOf(code.data() + at, std::min<std::size_t>(code.size() - at, 8));
    return words;
}

// The words mixed by multiplication and the high bits of the product taken (Fibonacci hashing): the codes of a market
// differ mostly in their last digits, on which the high bits depend as much as on the first.
std::size_t CodeTable::FirstSlot(const Slot::Words& code) const
{
    constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15;
    const std::uint64_t mixed = ((code[0] * kGolden ^ code[1]) * kGolden ^ code[2]) * kGolden;
    return mixed >> (64 - std::countr_zero(m_slots.size()));
}

VQStockCode_Packet* CodeTable::Find(std::string_view code) const
{
    const int row = FindRow(code);
    return row >= 0 ? &m_records[row] : nullptr;
}

int CodeTable::FindRow(std::string_view code) const
{
    if (m_slots.empty() || code.size() > Slot::kLongest)
        return -1;
    const Slot::Words wanted = Slot::WordsOf(code);
    for (std::size_t at = FirstSlot(wanted);; at = (at + 1) & (m_slots.size() - 1)) {
        const Slot& slot = m_slots[at];
        if (slot.row < 0 || slot.Holds(wanted, code.size()))
            return slot.row;
    }
}

void CodeTable::Index(std::string_view code, int row)
{
    if (m_slots.size() < SlotCountFor(row + 1)) {
        std::vector<Slot> indexed = std::exchange(m_slots, std::vector<Slot>(SlotCountFor(row + 1)));
        for (const Slot& slot : indexed) {
            if (slot.row >= 0)
                Index(slot.Code(), slot.row);
        }
    }
    const Slot::Words words = Slot::WordsOf(code);
    std::size_t at = FirstSlot(words);
    while (m_slots[at].row >= 0)
        at = (at + 1) & (m_slots.size() - 1);
    Slot& slot = m_slots[at];
    slot.words = words;
    slot.size = static_cast<std::uint8_t>(code.size());
    slot.row = row;
}

VQStockCode_Packet* CodeTable::At(StockPosition position) const
{
    const int row = RowOf(position);
    return row >= 0 && row < m_records.Size() ? &m_records[row] : nullptr;
}

void CodeTable::Clear(std::size_t expectedSize)
{
    m_records.Clear();
    m_records.Reserve(expectedSize);
    m_slots.assign(SlotCountFor(expectedSize), {});
}

VQStockCode_Packet* CodeTable::Put(int market, VQStockCode_Packet record)
{
    record.extension = nullptr;
    if (VQStockCode_Packet* known = Find(record.code)) {
        record.position = known->position;
        record.flags = known->flags;
        *known = record;
        return known;
    }
    if (m_records.Size() == kMaxSize)
        return nullptr;
    record.position = MakePosition(market, m_records.Size() + kFirstStockIndex);
    Index(record.code, m_records.Size());
    return &m_records.Add(record);
}

const SecurityStreams& SecurityExtras::NoStreams()
{
    static const SecurityStreams none;
    return none;
}

void Security::Publish() const
{
    const auto record = RecordToChange();
    CopyCounters(*record);
    if (const int waiting = Extras().waitingForTicks)
        record->streams[static_cast<int>(StreamKind::Ticks)].held.records += waiting;
    if (const int waiting = Extras().waitingForMatches)
        record->streams[static_cast<int>(StreamKind::Matches)].held.records += waiting;
    if (market->level == 0)
        market->level1[index] = Level1Form(*record);
    market->changed = true;
}

void Security::PackWaitingTicks() const
{
    if (Extras().waitingTicks.empty())
        return;
    market->TakeInStreams(index);
    // Taken out first: the minutes read their own stream, which packs what waits.
    const SecurityExtras& extras = Extras();
    std::vector<WaitingTick> waiting = std::exchange(extras.waitingTicks, {});
    extras.waitingForTicks = extras.waitingForMatches = 0;
    const bool perLevel = market->head.flags & VQHQDynamic_Head::kQueuePerLevel;
    const auto append = [&](StreamKind kind, const Row& row) {
        extras.OwnStreams()[static_cast<int>(kind)].AppendRow({.kind = kind, .queuePerLevel = perLevel}, row);
    };
    thread_local Row row;
    for (const WaitingTick& each : waiting) {
        FillTickRow(row, each.tick);
        if (each.toTicks)
            append(StreamKind::Ticks, row);
        if (each.toMatches) {
            append(StreamKind::Matches, row);
            AddToMinutes(*this, each.tick);
        }
    }
    // Its room serves the next ticks, unless a burst made it larger than the usual few, or these ticks filled no more
    // than half of it: kept, it would grow to the most that ever waited, for each security, as the day goes on.
    if (waiting.capacity() > kWaitingTicksKept || 2 * waiting.size() <= waiting.capacity())
        return;
    waiting.clear();
    extras.waitingTicks = std::move(waiting);
}

void Security::PagesForWaitingTicks(std::vector<std::uint8_t*>& pages) const
{
    if (Extras().waitingTicks.empty())
        return;
    for (const StreamKind kind : {StreamKind::Ticks, StreamKind::Matches, StreamKind::Minutes}) {
        if (std::uint8_t* page = Extras().Streams()[static_cast<int>(kind)].NextPage())
            pages.push_back(page);
    }
}

void Security::CopyCounters(KrvDynamicData_Packet& copy) const
{
    // Until its saved streams are given, the record holds the counters that they were saved with.
    if (market->savedStreams && !market->savedStreams->Given(index - kFirstStockIndex))
        return;
    for (int kind = 0; kind < kStreamKindCount; ++kind)
        SetIfOther(copy.streams[kind], Extras().Streams()[kind].Counters());
}

void Security::TakeListedFields() const
{
    // Written only where they differ: a lent record's pages are the file's until they are first written.
    const VQStockCode_Packet& code = Code();
    const auto record = RecordToChange();
    SetIfOther(record->code, code.code);
    SetIfOther(record->name, code.name);
    SetIfOther(record->secondName, code.secondName);
    SetIfOther(record->type, code.type);
    SetIfOther(record->lotSize, code.lotSize);
    SetIfOther(record->market, code.market);
    SetIfOther(record->decimals, static_cast<std::int8_t>(code.decimals));
}

KrvDynamicData_Packet Security::PackedRecord() const
{
    PackWaitingTicks();
    KrvDynamicData_Packet copy = Record();
    CopyCounters(copy);
    return copy;
}

void Security::ClearTrades() const
{
    // The saved streams must not come back after this.
    market->TakeInStreams(index);
    const KrvDynamicData_Packet old = Record();
    {
        const auto record = RecordToChange();
        *record = {.code = old.code,
                   .name = old.name,
                   .secondName = old.secondName,
                   .type = old.type,
                   .lotSize = old.lotSize,
                   .market = old.market,
                   .decimals = old.decimals,
                   .sessions = old.sessions,
                   .previousClose = old.previousClose,
                   .upperLimit = old.upperLimit,
                   .lowerLimit = old.lowerLimit,
                   .volumeRatioBase = old.volumeRatioBase,
                   .circulatingShares = old.circulatingShares,
                   .contract = old.contract,
                   .history = old.history};
        const auto periods = PeriodsToChange();
        *periods = {};
        // The count of changes goes on from where it stood: a quote kept at a count that came back would be given.
        const auto extras = ExtrasToChange();
        *extras = {.finance = extras->finance, .changes = extras->changes};
    }
    Publish();
}

Security MarketData::Find(std::string_view code)
{
    const VQStockCode_Packet* record = today.Find(code);
    return record ? At(IndexOf(record->position)) : Security{};
}

Status OrderedWrites::Land(std::uint64_t place, const std::function<Status()>& write)
{
    const std::scoped_lock lock(m_landing);
    if (place < m_landed)
        return {};
    Status written = write();
    if (written)
        m_landed = place;
    return written;
}

void MarketData::EmptyDay(std::size_t expectedSize, std::span<KrvDynamicData_Packet> savedRecords,
                          std::shared_ptr<const FileBytes> lender)
{
    const auto restart = [](auto& array, std::size_t capacity) {
        array.Clear();
        // A market's records fill many megabytes when its day is taken in, page by page.
        array.Reserve(capacity);
        while (capacity > 0 && array.Size() < kFirstStockIndex)
            array.Add();
    };
    const std::size_t capacity = expectedSize + kFirstStockIndex;
    today.Clear(expectedSize);
    recordsLender = savedRecords.size() < kFirstStockIndex ? nullptr : std::move(lender);
    if (!recordsLender) {
        restart(records, capacity);
    } else {
        records.Lend(savedRecords, recordsLender);
        while (records.Size() < kFirstStockIndex)
            records.Add();
    }
    restart(extraWords, capacity);
    restart(level1, level == 0 ? capacity : 0);
    restart(statistics, level == 0 ? capacity : 0);
    savedStreams = nullptr;
    // The day's streams go on a worker, which a first day, with none, does not need to start.
    if (!extras.empty())
        FreeAside(std::make_shared<std::vector<SecurityExtras>>(std::exchange(extras, {})));
    extras.reserve(capacity);
    extras.resize(kFirstStockIndex);
    head.market = settings.flag;
    head.count = 0;
}

void MarketData::MakeLentRecordsOwn(const std::function<std::unique_lock<std::recursive_mutex>()>& lock,
                                    const std::stop_token& stop)
{
    std::span<KrvDynamicData_Packet> lent;
    std::shared_ptr<const FileBytes> lender;
    {
        const auto held = lock();
        if (!records.IsLent() || !recordsLender)
            return;
        // All that was lent, also the rows that no security has taken yet.
        lent = records.Lent();
        lender = recordsLender;
    }
    // Between steps: the records may have moved into a block of their own meanwhile, or the day gone.
    const auto stillLent = [&] {
        const auto held = lock();
        return !stop.stop_requested() && records.IsLent() && records.Lent().data() == lent.data();
    };
    lender->MakeOwn({reinterpret_cast<std::uint8_t*>(lent.data()), lent.size_bytes()}, stillLent);
}

Security MarketData::Add(const VQStockCode_Packet& code)
{
    // Positions must match the server's, so a code that it lists twice still takes a row.
    VQStockCode_Packet listed = code;
    listed.market = settings.flag;
    const bool listedTwice = today.Find(code.code) != nullptr;
    if (listedTwice) {
        listed.code = Format("#%d", records.Size());
        listed.type |= SecurityType::DeletedFlag;
    } else {
        history.Put(number, listed);
    }
    if ((listedTwice && today.Find(listed.code)) || !today.Put(number, listed))
        return {};

    KrvDynamicData_Packet& record = records.Add();
    extras.emplace_back();
    // A lent record is a saved day's, whose file may still be being checked where it lies: it takes its fields once
    // the check agrees.
    if (!records.IsLent())
        Security{this, records.Size() - 1}.TakeListedFields();
    extraWords.Add();
    if (level == 0) {
        level1.Add(Level1Form(record));
        statistics.Add();
    }
    ++head.count;
    return At(records.Size() - 1);
}

int State::FindMarket(std::string_view text) const
{
    // The names under which trading accounts know the two futures markets.
    if (text == "商品" || text == "股指")
        return text == "商品" ? tt::Market::SP : tt::Market::CF;
    const auto found = std::ranges::find_if(markets, [&](const MarketData& market) {
        return Holds(market.settings.flag, text) || Holds(market.settings.internalName, text);
    });
    return text.empty() || found == markets.end() ? -1 : found->number;
}

void State::PublishMarketsInUse()
{
    std::uint32_t inUse = 0;
    for (const MarketData& market : markets)
        if (market.settings.inUse)
            inUse |= MarketBit(market.number);
    marketsInUse.store(inUse, std::memory_order_release);
}

void State::LetWaitersIn(std::unique_lock<std::recursive_mutex>& lock) const
{
    // Others can take it all the while.
    constexpr auto kMostWaitForWaiters = std::chrono::milliseconds(2);
    lock.unlock();
    const auto until = std::chrono::steady_clock::now() + kMostWaitForWaiters;
    do
        std::this_thread::yield();
    while (lockWaiters > 0 && std::chrono::steady_clock::now() < until);
    lock.lock();
}

void State::SpinForReaderInTurns(std::unique_lock<std::recursive_mutex>& lock) const
{
    // A reader that moves ends its turn soon, however much a busy machine slows each of its steps; one that the system
    // stopped meanwhile is waited for asleep. Longer than a turn lasts on a busy machine, the spin ends regardless.
    constexpr auto kMostStill = std::chrono::microseconds(20);
    constexpr auto kMostSpin = std::chrono::microseconds(200);
    if (readersInTurns == 0)
        return;
    const auto start = std::chrono::steady_clock::now();
    auto moved = start;
    std::uint32_t moves = readersMoves.load(std::memory_order_relaxed);
    while (readersInTurns > 0 && !lock.try_lock()) {
        const auto now = std::chrono::steady_clock::now();
        if (const std::uint32_t seen = readersMoves.load(std::memory_order_relaxed); seen != moves) {
            moves = seen;
            moved = now;
        }
        if (now - moved > kMostStill || now - start > kMostSpin)
            return;
        PauseProcessor();
    }
}

Security State::Find(std::string_view code, std::string_view market)
{
    MarketData* day = Day(FindMarket(market));
    return day ? day->Find(code) : Security{};
}

}  // namespace tt::engine
