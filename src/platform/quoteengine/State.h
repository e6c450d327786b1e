// What CVQTradeData keeps in memory. Everything here is guarded by State::mutex.
#pragma once

#include "frameworkapi/quoteengine/Sessions.h"
#include "frameworkapi/quoteengine/TradeData.h"
#include "platform/quoteengine/history/KeptBars.h"
#include "platform/quoteengine/market/SavedStreams.h"
#include "platform/quoteengine/packing/DayStream.h"
#include "platform/quoteengine/packing/TradeMinutes.h"
#include "platform/quoteengine/store/CheckedFile.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace tt::engine {

/// The most weekdays in a row that the mainland exchanges close for a holiday, with a day to spare.
inline constexpr int kLongestClosure = 7;

/// Writes a field of a record where its bytes differ from the value's: a record lent from a saved day's file keeps
/// the file's pages, shared with the file cache, until one of them is first written.
template <PlainRecord Field, class Value>
void SetIfOther(Field& field, const Value& value)
{
    const Field wanted = value;
    if (!std::ranges::equal(BytesOf(field), BytesOf(wanted)))
        field = wanted;
}

/// An array into which others keep pointers: a block that has become too small is retired, never freed. It may be lent
/// items where they lie, as a saved day's records lie in its file: they are taken as they are, and the array grows
/// into a block of its own once it outgrows them.
template <class T>
class StableArray {
public:
    /// The engine hands its arrays out for writing, also from its const operations.
    std::span<T> View() const { return m_lender ? m_lent.first(m_size) : std::span<T>(m_items); }
    T& operator[](std::size_t index) const { return View()[index]; }
    int Size() const { return static_cast<int>(View().size()); }

    void Clear()
    {
        Retire();
        m_items.clear();
    }
    /// Built in place: a record can be several kilobytes. A lent item is taken as it lies.
    T& Add()
    {
        Reserve(Size() + 1);
        return m_lender ? m_lent[m_size++] : m_items.emplace_back();
    }
    T& Add(const T& item)
    {
        Reserve(Size() + 1);
        return m_lender ? (m_lent[m_size++] = item) : m_items.emplace_back(item);
    }
    void Reserve(std::size_t size)
    {
        if (size <= (m_lender ? m_lent.size() : m_items.capacity()))
            return;
        std::vector<T> larger;
        larger.reserve(size + size / 2);
        larger.assign(View().begin(), View().end());
        Retire();
        m_retired.push_back(std::exchange(m_items, std::move(larger)));
    }
    /// Empties the array, which then takes `items` by its next Add()s, in turn; `lender` keeps them where they lie.
    void Lend(std::span<T> items, std::shared_ptr<const void> lender)
    {
        Clear();
        if (m_items.capacity() > 0)
            m_retired.push_back(std::exchange(m_items, {}));
        m_lent = items;
        m_lender = std::move(lender);
    }
    bool IsLent() const { return m_lender != nullptr; }
    /// All the items lent, those not yet taken included; none once the array has outgrown them.
    std::span<T> Lent() const { return m_lent; }

private:
    /// Lent items are retired as a block is.
    void Retire()
    {
        if (!m_lender)
            return;
        m_retiredLenders.push_back(std::exchange(m_lender, nullptr));
        m_lent = {};
        m_size = 0;
    }

    mutable std::vector<T> m_items;
    std::vector<std::vector<T>> m_retired;
    std::span<T> m_lent;
    std::size_t m_size = 0;  ///< of the lent items, those taken
    std::shared_ptr<const void> m_lender;
    std::vector<std::shared_ptr<const void>> m_retiredLenders;
};

/// A market's code records, found by code.
class CodeTable {
public:
    static constexpr int kMaxSize = 0xFFFF - kFirstStockIndex;

    std::span<VQStockCode_Packet> View() const { return m_records.View(); }
    VQStockCode_Packet* Find(std::string_view code) const;
    /// The row of the code's record, or -1; the slots hold the codes, so the record is not read.
    int FindRow(std::string_view code) const;
    /// Null for a position outside the table.
    VQStockCode_Packet* At(StockPosition position) const;

    void Clear(std::size_t expectedSize = 0);
    /// Appends the record, or renews the one with its code. Null when the table is full.
    VQStockCode_Packet* Put(int market, VQStockCode_Packet record);

private:
    /// Where the record of a code lies. The slots are open-addressed: a code is in the one that its hash picks, or
    /// in one of those after it, before the next free one.
    struct Slot {
        static constexpr std::size_t kLongest = decltype(VQStockCode_Packet::code)::capacity();
        /// A code's bytes in memory order, zero after its end: codes are hashed and compared a word at a time.
        using Words = std::array<std::uint64_t, (kLongest + 7) / 8>;
        static_assert(std::tuple_size_v<Words> == 3, "Holds() compares three words");

        static Words WordsOf(std::string_view code);
        bool Holds(const Words& wanted, std::size_t wantedSize) const
        {
            return size == wantedSize && words[0] == wanted[0] && words[1] == wanted[1] && words[2] == wanted[2];
        }
        std::string_view Code() const { return {reinterpret_cast<const char*>(words.data()), size}; }

        Words words{};
        std::uint8_t size = 0;
        std::int32_t row = -1;  ///< -1 in a free slot
    };

    std::size_t FirstSlot(const Slot::Words& code) const;
    void Index(std::string_view code, int row);

    StableArray<VQStockCode_Packet> m_records;
    /// A power of two, at least twice the records.
    std::vector<Slot> m_slots;
};

/// A tick that a quote made, not yet packed into the streams that it belongs to.
struct WaitingTick {
    /// Made where it waits, without a copy on the way: a tick is a fifth of a record.
    explicit WaitingTick(const KrvDynamicData_Packet& record);

    VQTickData_Packet tick;
    bool toTicks = false;
    bool toMatches = false;
};

/// What a security has beside its live record. What its quote reads is written through `Security::ExtrasToChange()`;
/// the streams and their intake, which no quote reads and whose readers pack what waits as they read, are written in
/// place.
struct SecurityExtras {
    /// Made as they are first written or given: a start takes in thousands of securities, whose saved streams come
    /// once the first screen is drawn, and their room would be most of what it writes for each.
    mutable std::unique_ptr<SecurityStreams> streams;
    /// Packing a tick and adding it to its minute cost more than applying its quote, so it waits for the packer or for
    /// the first reader of those streams, whichever comes first.
    mutable std::vector<WaitingTick> waitingTicks;
    /// Of them, those for the tick stream and those for the trade stream.
    mutable int waitingForTicks = 0;
    mutable int waitingForMatches = 0;
    /// The minute that is not over yet, as its only element.
    mutable std::vector<VQOneMinuteData> openMinute;
    /// The source's number of the last step held; steps before it may be missing.
    mutable int stepNumber = 0;
    VQStockLinkedSecurity linked;
    std::array<std::uint32_t, 10> hongKongFigures{};
    const BaseData_HZ* finance = nullptr;
    double basketValue = 0;
    BasketFundamentals basketFigures;  ///< of a basket: its members' company figures
    /// Its whole quote's place in the quote cache, and the cache's count of reads at its last read; see QuoteCache.
    /// The cache's own, which a read writes.
    mutable int cachedQuote = -1;
    mutable std::uint64_t lastQuoteRead = 0;
    /// Moves on as each change of its record, statistics, extension values or these extras ends (`RecordChange`): a
    /// quote kept at the same count is still what they make.
    mutable std::uint32_t changes = 0;

    /// Its streams to read: empty ones while it has none of its own.
    const SecurityStreams& Streams() const { return streams ? *streams : NoStreams(); }
    /// Its streams to write, made empty if it has none.
    SecurityStreams& OwnStreams() const
    {
        if (!streams)
            streams = std::make_unique<SecurityStreams>();
        return *streams;
    }

private:
    static const SecurityStreams& NoStreams();
};

/// Keeps a file, a market's day or code table or the settings, from going back to an older state. Several threads may
/// write the same file at once, each taking what it writes under the engine's lock and writing it to the disk outside
/// it. The writes land one at a time, and one whose content was taken before that of a write already landed is dropped:
/// the file only goes forward.
class OrderedWrites {
public:
    /// Under the engine's lock, as the day is taken: the write's place in the order.
    std::uint64_t Take() { return ++m_taken; }
    /// Lands the write taken in place `place` through `write`, unless a later one has landed.
    Status Land(std::uint64_t place, const std::function<Status()>& write);

private:
    std::uint64_t m_taken = 0;
    std::mutex m_landing;
    std::uint64_t m_landed = 0;
};

struct MarketData;

/// One security of today's table. False when there is none.
struct Security {
    MarketData* market = nullptr;
    int index = 0;

    explicit operator bool() const { return market != nullptr; }
    VQStockCode_Packet& Code() const;
    const KrvDynamicData_Packet& Record() const;
    /// The record to write, whose change moves its count of changes as it ends: its kept quote is made again at its
    /// next read.
    RecordChange<KrvDynamicData_Packet> RecordToChange() const;
    const SecurityExtras& Extras() const;
    /// The same to write, as RecordToChange().
    RecordChange<SecurityExtras> ExtrasToChange() const;
    /// Its extension values to write, as RecordToChange().
    RecordChange<VQHQExData_Packet> ExtraWordsToChange() const;
    /// The tick and trade streams are first brought up to date.
    DayStream& Stream(StreamKind kind) const;
    /// The feed writes these into the statistics packet of a Level-1 market and into the record of any other.
    const HistoryStatistics& History() const;
    const PeriodStatistics& Periods() const;
    /// The same to write, as RecordToChange().
    RecordChange<HistoryStatistics> HistoryToChange() const;
    RecordChange<PeriodStatistics> PeriodsToChange() const;
    /// The statistics packet of a Level-1 market to write, as RecordToChange().
    RecordChange<VQHQStatistic_Packet> StatisticsToChange() const;
    const exchange_time& Sessions() const;

    template <class Item>
    void Append(StreamKind kind, const Item& record) const;
    void AppendRow(StreamKind kind, std::span<const std::int64_t> row) const;
    /// Brings the record's stream counters and its Level-1 form up to date, and marks the day as changed. Waiting ticks
    /// count in the records of the counters, not yet in their bytes.
    void Publish() const;
    /// Packs the waiting ticks, and adds the trades among them to their minutes. The live record is read without the
    /// lock, so only its writer may bring its counters up to date, at its next Publish().
    void PackWaitingTicks() const;
    /// Adds the pages of the page file that packing the waiting ticks writes first, as far as they are known.
    void PagesForWaitingTicks(std::vector<std::uint8_t*>& pages) const;
    /// Sets the copy's stream counters to those of the streams.
    void CopyCounters(KrvDynamicData_Packet& copy) const;
    /// Gives the record what the code table says of the security: its code, names, type, lot and decimals.
    void TakeListedFields() const;
    /// A copy of the live record, with all of its ticks packed and counted.
    KrvDynamicData_Packet PackedRecord() const;
    /// Back to how it stood before the day's first quote.
    void ClearTrades() const;
};

/// The whole quotes of the securities that are read again and again: a board, a ticket or a chart reads the same few
/// quotes at each tick of the market, and a tick changes one security. A quote is given again only while its security's
/// count of changes stands where it stood (its record and statistics are written only through the accessors that move
/// it), and its code record and all else that it reads are as they were: those are few bytes, compared at each read.
class QuoteCache {
public:
    /// Fills a live security's quote as Rename() and FillQuote() do, from the quote made last where nothing that it is
    /// made from has changed since.
    void Fill(stock_hq& quote, State& state, Security security, const MinuteOptions& options);

private:
    /// At most that many quotes are kept, some 6 KB each, and a security's is kept only once it is read again within
    /// as many reads: a list scrolled or a board turned over reads quotes that nothing reads again soon.
    static constexpr int kSize = 256;

    /// What a quote reads beyond its security's records: the reader's minute options, the market's day, its
    /// head's count of changes, level, sessions and value, the first index, and the security's company figures and
    /// links. Without room between its members, so that it is compared as one run of bytes.
    struct Surroundings {
        double previousValue = 0;
        double basketValue = 0;
        std::size_t linked = 0;
        const BaseData_HZ* finance = nullptr;  ///< never changed where it lies
        BasketFundamentals basketFigures;
        MinuteOptions options;
        std::int32_t date = 0;
        std::int32_t level = 0;
        std::int32_t bookKind = 0;
        std::int32_t indexPreviousClose = 0;
        std::uint32_t indexType = 0;
        std::uint32_t headChanges = 0;
        exchange_time sessions;
        exchange_time firstSessions;

        bool operator==(const Surroundings& other) const;
    };
    struct Entry {
        StockPosition position = kNoPosition;
        /// The security's count of changes when the quote was made.
        std::uint32_t changes = 0;
        /// The engine writes the code table's marks in place.
        VQStockCode_Packet code;
        Surroundings surroundings;
        stock_hq quote;

        bool MadeFrom(Security security, const Surroundings& around) const;
        void Take(Security security, const Surroundings& around, const stock_hq& made);
    };
    static Surroundings SurroundingsOf(const State& state, Security security, const MinuteOptions& options);
    /// The security's entry, taken for it when it has none.
    Entry& EntryOf(Security security);

    std::vector<std::unique_ptr<Entry>> m_entries;
    int m_next = 0;  ///< the entry taken next, the oldest taken
    std::uint64_t m_reads = 0;
};

/// An own index's samples and weights.
struct IndexDefinition {
    std::string code;
    VQINDEX_CalcSet calcSet;
    std::vector<SecurityKey> members;
};

struct MarketData {
    int number = 0;
    VQKrvSystemSet_SSE settings;
    MarketTables tables;
    int level = 0;

    bool historyLoaded = false;
    CodeTable history;

    bool hasDay = false;
    bool clearing = false;
    bool changed = false;
    OrderedWrites writes;
    OrderedWrites codeWrites;
    int loadTimes = 0;
    VQHQDynamic_Head head;
    /// Moves on as each change of the head ends, as a security's count does for its own records.
    std::uint32_t headChanges = 0;
    VQIndexSumRecord_Packet summary;
    /// The market value of its stocks at their previous closes, in 10,000 yuan.
    double previousValue = 0;
    CodeTable today;
    // By stock index. The two Level-1 arrays are empty at the other levels.
    StableArray<KrvDynamicData_Packet> records;
    StableArray<VQHQDynamic_Packet> level1;
    StableArray<VQHQStatistic_Packet> statistics;
    StableArray<VQHQExData_Packet> extraWords;
    std::vector<SecurityExtras> extras;
    /// The saved day's streams while they are read, after the rest of the day has been taken in.
    std::shared_ptr<SavedStreams> savedStreams;
    /// The saved day's file whose records `records` were lent, while they may still be; see MakeLentRecordsOwn().
    std::shared_ptr<const FileBytes> recordsLender;

    /// Not empty only while the indexes are calculated here rather than received.
    std::vector<IndexDefinition> indexDefinitions;
    bool builtLocally = false;
    /// By the clock's ticks, oldest first.
    std::deque<std::pair<std::int64_t, std::shared_ptr<const DelayedMarket>>> delayed;

    Security At(int index)
    {
        return index >= kFirstStockIndex && index < records.Size() ? Security{this, index} : Security{};
    }
    Security Find(std::string_view code);
    auto Securities()
    {
        return std::views::iota(kFirstStockIndex, std::max(kFirstStockIndex, records.Size())) |
               std::views::transform([this](int index) {
                   return Security{this, index};
               });
    }

    /// Waits for the saved day's streams, if they are still being read, and gives them to their securities. They take
    /// longest to read and the first screen needs a security's at most, so the day is taken in before them: whatever
    /// uses a security's streams comes here first.
    void TakeInStreams()
    {
        if (savedStreams)
            GiveSavedStreams();
    }
    /// The same for one security, whose streams are decoded at once while the market's are still being read.
    void TakeInStreams(int index)
    {
        if (savedStreams)
            GiveSavedStreams(index);
    }
    void GiveSavedStreams();
    void GiveSavedStreams(int index);
    /// Leaves today's table without securities. A saved day's records may be lent where they lie, its first
    /// `kFirstStockIndex` rows included, so that its securities take them as they are added.
    void EmptyDay(std::size_t expectedSize = 0, std::span<KrvDynamicData_Packet> savedRecords = {},
                  std::shared_ptr<const FileBytes> lender = nullptr);
    /// Makes the records that the market was lent, while it still is, the program's own, outside the engine's lock,
    /// which `lock` takes only between steps: a first write to a lent page under that lock, as a security first
    /// trades, would otherwise copy it from the file, and wait for the disk where the file cache has let it go.
    void MakeLentRecordsOwn(const std::function<std::unique_lock<std::recursive_mutex>()>& lock,
                            const std::stop_token& stop);
    /// Appends a security with a record that has no prices. False when the table is full.
    Security Add(const VQStockCode_Packet& code);
};

struct State {
    mutable std::recursive_mutex mutex;
    /// The threads that wait for the lock, which the packer lets in between its batches.
    mutable std::atomic<int> lockWaiters = 0;
    /// The readers in short turns (CVQTradeData::ReadInTurns()), for whom the waiters spin, and how far they have come.
    mutable std::atomic<int> readersInTurns = 0;
    mutable std::atomic<std::uint32_t> readersMoves = 0;
    Path root;
    VQKrvSystemSet_Head settings;
    OrderedWrites settingsWrites;
    std::array<MarketData, kMarketCount> markets;
    /// A copy of the markets' in-use flags as bits, taken under the lock whenever one changes, for readers that must
    /// not wait for it.
    std::atomic<std::uint32_t> marketsInUse = 0;
    /// Takes that copy; under the lock.
    void PublishMarketsInUse();
    QuoteCache quotes;

    std::function<void(StockPosition)> quoteListener;
    /// System classes that stand in for the built-in ones, by group and place.
    std::map<std::pair<int, int>, VQTradeData_SystemClassTable> replacedClasses;

    /// Securities whose ticks wait to be packed, and the thread that packs them; see PackWaitingTicks().
    std::vector<StockPosition> waitingSecurities;
    /// Whether the packer is called, under a mutex of its own: it waits without the engine's lock, which it takes only
    /// once there is something to pack.
    std::mutex packerMutex;
    bool packerCalled = false;
    std::condition_variable_any ticksWaiting;
    std::jthread packer;

    /// The minutes made from the trades of the securities last read, newest last; see GetVQDynMinuteData(). Taken
    /// after the engine's lock, and never held while trades are read from the disk.
    std::mutex tradeMinutesMutex;
    std::vector<std::pair<StockPosition, TradeMinutes>> tradeMinutes;
    /// Under the same mutex: the securities whose trades a chart asked for that may first have to come back from the
    /// disk, which the trade reader reads, and who hears when they are ready; see GetVQDynMinuteDataAtOnce().
    std::vector<StockPosition> tradesToRead;
    std::condition_variable_any tradesWaiting;
    std::function<void(StockPosition)> tradeMinutesListener;
    /// Under the same mutex: the streams that a reader on the window thread could not read at once, which the same
    /// reader reads in, each from the first record asked of it, and who hears when they are in; see
    /// TodayStreamAtHand().
    struct StreamToRead {
        StockPosition position = kNoPosition;
        StreamKind kind = StreamKind::Ticks;
        int first = 0;
    };
    std::vector<StreamToRead> streamsToRead;
    std::function<void(StockPosition)> streamListener;
    /// Earlier days' minutes by the saved bytes that they were unpacked from, newest last; see GetVQOneMinuteData().
    std::mutex savedMinutesMutex;
    std::vector<std::pair<Bytes, std::optional<DayRecords<VQOneMinuteData>>>> savedMinutes;
    /// What the reads of bars kept of the series last read, newest last; see ReadMb1900AnalysisData().
    std::mutex keptSeriesMutex;
    std::vector<KeptSeries> keptSeries;

    /// The days that the markets of a calendar turned out shut beyond their stored one; see NoteClosedDate(). Those
    /// that an earlier start kept join them once, and only then is the list kept again.
    struct ClosedDates {
        std::mutex mutex;
        std::vector<std::int32_t> dates;
        std::atomic<bool> recalled = false;
    };
    /// By `HolidayCalendar`.
    std::array<ClosedDates, 2> closedDates;

    std::atomic<bool> indexesPaused = false;
    std::mutex indexThreadMutex;
    /// Last, so that they stop before the rest goes.
    std::jthread indexThread;
    std::jthread tradeReader;
    /// Makes the program's own what a start left lent or mapped, the days' records and the summaries; see
    /// ReadDayStreams().
    std::jthread lentReader;

    /// Lets go of the lock, which the caller holds once, while others wait for it (for 2 ms at most, and for one turn
    /// of the processor at least), and takes it again. The lock is not handed over as it is let go: a waiter takes a
    /// while to wake, and would find it taken again at once, turn after turn.
    void LetWaitersIn(std::unique_lock<std::recursive_mutex>& lock) const;
    /// Spins for the lock while a reader in turns goes on, until it has stood still for 20 us; `lock` owns it if it was
    /// taken.
    void SpinForReaderInTurns(std::unique_lock<std::recursive_mutex>& lock) const;

    /// Null for a number that is no market.
    MarketData* Market(int market) { return IsMarket(market) ? &markets[market] : nullptr; }
    /// Null also for a market without a day.
    MarketData* Day(int market) { return IsMarket(market) && markets[market].hasDay ? &markets[market] : nullptr; }
    Security At(StockPosition position)
    {
        MarketData* market = Day(MarketOf(position));
        return market ? market->At(IndexOf(position)) : Security{};
    }
    /// By flag text or internal name; -1 for neither.
    int FindMarket(std::string_view text) const;
    Security Find(std::string_view code, std::string_view market);
};

inline VQStockCode_Packet& Security::Code() const
{
    return market->today.View()[index - kFirstStockIndex];
}

inline const KrvDynamicData_Packet& Security::Record() const
{
    return market->records[index];
}

inline RecordChange<KrvDynamicData_Packet> Security::RecordToChange() const
{
    return {market->records[index], Extras().changes};
}

inline const SecurityExtras& Security::Extras() const
{
    return market->extras[index];
}

inline RecordChange<SecurityExtras> Security::ExtrasToChange() const
{
    return {market->extras[index], Extras().changes};
}

inline RecordChange<VQHQExData_Packet> Security::ExtraWordsToChange() const
{
    return {market->extraWords[index], Extras().changes};
}

inline DayStream& Security::Stream(StreamKind kind) const
{
    market->TakeInStreams(index);
    const bool fromTicks = kind == StreamKind::Ticks || kind == StreamKind::Matches || kind == StreamKind::Minutes;
    if (fromTicks && !Extras().waitingTicks.empty())
        PackWaitingTicks();
    return Extras().OwnStreams()[static_cast<int>(kind)];
}

inline const HistoryStatistics& Security::History() const
{
    return market->level == 0 ? market->statistics[index].history : Record().history;
}

inline const PeriodStatistics& Security::Periods() const
{
    return market->level == 0 ? market->statistics[index].periods : Record().periods;
}

inline RecordChange<HistoryStatistics> Security::HistoryToChange() const
{
    return {market->level == 0 ? market->statistics[index].history : market->records[index].history, Extras().changes};
}

inline RecordChange<PeriodStatistics> Security::PeriodsToChange() const
{
    return {market->level == 0 ? market->statistics[index].periods : market->records[index].periods, Extras().changes};
}

inline RecordChange<VQHQStatistic_Packet> Security::StatisticsToChange() const
{
    return {market->statistics[index], Extras().changes};
}

inline const exchange_time& Security::Sessions() const
{
    return Record().sessions.count > 0 ? Record().sessions : market->settings.sessions;
}

template <class Item>
void Security::Append(StreamKind kind, const Item& record) const
{
    const bool perLevel = market->head.flags & VQHQDynamic_Head::kQueuePerLevel;
    Stream(kind).Append({.kind = kind, .queuePerLevel = perLevel}, record);
}

inline void Security::AppendRow(StreamKind kind, std::span<const std::int64_t> row) const
{
    const bool perLevel = market->head.flags & VQHQDynamic_Head::kQueuePerLevel;
    Stream(kind).AppendRow({.kind = kind, .queuePerLevel = perLevel}, row);
}

/// How the quantities of a security's records become those that the user sees.
struct Units {
    Units(std::uint32_t type, int lotSize, std::string_view market)
        : perLot(IsIndex(type) ? 1 : ShownLot(market, lotSize)), hundreds(IsIndex(type) ? 100 : 1)
    {
    }
    /// Each cell of a list that shows a volume asks.
    template <class Record>
    explicit Units(const Record& record) : Units(record.type, record.lotSize, record.market.view())
    {
    }

    double Lots(double volume) const { return volume / perLot; }
    double TenThousands(double amount) const { return amount * hundreds / 10000; }
    double SharesPerLot() const { return perLot * hundreds; }

    double perLot;
    double hundreds;
};

/// Convertibles trade with their accrued interest, other bonds without.
constexpr bool IsQuotedInFull(std::uint32_t type)
{
    return TypeOf(type) == SecurityType::ConvertibleBond || TypeOf(type) == SecurityType::ExchangeableBond;
}

inline double Ratio(double part, double whole)
{
    return whole != 0 ? part / whole : 0;
}

inline double Percent(double part, double whole)
{
    return 100 * Ratio(part, whole);
}

/// Rounds, and stops at the ends of the type's range.
template <class T>
T Saturated(double value)
{
    constexpr double kLargest = std::min<double>(std::numeric_limits<T>::max(), 9e18);
    return static_cast<T>(std::llround(std::clamp<double>(value, std::is_signed_v<T> ? -kLargest : 0, kLargest)));
}

/// The part of the trading day that has passed: a minute at least.
inline double DayFraction(const exchange_time& sessions, int seconds)
{
    return Ratio(std::max(MinuteSlot(sessions, seconds), 1), TradingMinutes(sessions));
}

/// The day's average price. Amounts of contracts and bonds count a multiplier, which is taken out.
double AveragePrice(const KrvDynamicData_Packet& record);
/// The same from amount / volume and the range in which the price must lie.
double AverageWithin(double amountPerUnit, double low, double high, double fallback, int multiplier = 1);
/// Continues the trade and minute streams of a Level-2 security.
void AddToDerivedStreams(Security security, const VQTickData_Packet& tick);
/// The same with the tick's row, where the caller has it.
void AddToDerivedStreams(Security security, const VQTickData_Packet& tick, std::span<const std::int64_t> row);
/// Continues only the minutes, with a tick that is newer than the trade stream.
void AddToMinutes(Security security, const VQTickData_Packet& tick);
/// The stream that the day's trades are read from: whichever was received further, as every tick is a trade.
StreamKind TradesOf(const Security& security);
/// What a future, option or warrant is written on.
Security UnderlyingOf(State& state, const KrvDynamicData_Packet& record);
VQHQDynamic_Packet Level1Form(const KrvDynamicData_Packet& record);
/// Fills in what a listing leaves open from the market's code rules.
VQStockCode_Receive WithCodeRules(const MarketTables& tables, VQStockCode_Receive listing);
/// A code of today in every market, or in one that a row of a list does not name, as SearchToday() finds it.
StockPosition SearchTodayInAll(const State& state, std::string_view code, std::string_view market);
/// A code of today, as CVQTradeData::SearchStockCode finds it, for a caller that holds the engine's lock. A search in
/// one market, which a list makes for each of its cells, looks in that market's table only, and takes the position
/// from the slot's row, which is the row that `Put` gave the security, without reading the code record.
inline StockPosition SearchToday(const State& state, std::string_view code, std::string_view market)
{
    const int wanted = market.empty() ? -1 : state.FindMarket(market);
    if (!IsMarket(wanted) || wanted == Market::MI)
        return SearchTodayInAll(state, code, market);
    const int row = state.markets[wanted].today.FindRow(code);
    return row >= 0 ? MakePosition(wanted, row + kFirstStockIndex) : kNoPosition;
}
/// The key under which an own index is found.
std::string IndexKey(const GUID& id, std::int32_t position);
/// Reads the history code table, unless that has been done.
void LoadHistoryCodes(MarketData& market, const HistoryStore& store);

}  // namespace tt::engine
