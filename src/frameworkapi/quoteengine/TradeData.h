// The quote engine: today's market and years of history, with no windows. See docs/quote-engine.md.
#pragma once

#include "frameworkapi/quoteengine/BaseDataStore.h"
#include "frameworkapi/quoteengine/Codecs.h"
#include "frameworkapi/quoteengine/History.h"
#include "frameworkapi/quoteengine/OwnIndex.h"
#include "frameworkapi/quoteengine/SideTables.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <utility>

namespace tt {

namespace engine {
struct State;
}

/// A live record taken to be written in place while the engine's lock is held. The engine gives a security's whole
/// quote again while its count of changes stands, and the change moves that count as it ends: a quote read while the
/// writes were under way, as by a listener that the change calls, is made again at its next read. A change that has
/// no name serves the one write of its statement (`engine.ChangeDynRecord(position)->last = price;`); the record
/// itself is given only by a change that has one, so that no reference to it outlives the change. Empty without a
/// record.
template <class Record>
class RecordChange {
public:
    RecordChange() = default;
    RecordChange(Record& record, std::uint32_t& changes) : m_record(&record), m_changes(&changes) {}
    RecordChange(RecordChange&& other) noexcept
        : m_record(std::exchange(other.m_record, nullptr)), m_changes(std::exchange(other.m_changes, nullptr))
    {
    }
    RecordChange& operator=(RecordChange&&) = delete;
    ~RecordChange()
    {
        if (m_changes)
            ++*m_changes;
    }

    explicit operator bool() const { return m_record != nullptr; }
    Record& operator*() const& { return *m_record; }
    Record& operator*() const&& = delete;
    Record* operator->() const { return m_record; }

private:
    Record* m_record = nullptr;
    std::uint32_t* m_changes = nullptr;
};

/// While it lives, whoever waits for the engine's lock spins for it a while rather than sleep: see
/// CVQTradeData::ReadInTurns().
class TT_API ReaderInTurns {
public:
    ReaderInTurns(const ReaderInTurns&) = delete;
    ReaderInTurns& operator=(const ReaderInTurns&) = delete;
    ~ReaderInTurns();

    /// Tells the waiters that the reader goes on, after each item of a turn: they spin while it moves, however long a
    /// busy machine makes the turn, and sleep once it has stood still for a while, as when the system stopped it.
    void Moved() const;

private:
    friend class CVQTradeData;
    explicit ReaderInTurns(const engine::State& state);
    const engine::State& m_state;
};

/// What a text search compares.
enum class MatchKind { Code, Name, Initials };
/// Where a security's code, name or initials stand in a free text, as a whole word; -1 when they do not.
TT_API int SearchStockFromeText(std::string_view code, std::string_view name, std::string_view text, MatchKind kind);

/// A past state of a market, for users entitled to delayed quotes only.
struct DelayedMarket {
    std::vector<KrvDynamicData_Packet> level2;
    std::vector<VQHQDynamic_Packet> level1;
    std::vector<VQHQStatistic_Packet> statistics;
    std::vector<VQHQHKData_Packet> hongKong;
    std::vector<VQHQHKBrokerDebug_Index> brokers;
    std::vector<VQHQHKPageText_Packet> pages;
};

/// Every operation is safe on any thread and harmless with an unknown market or position. Spans and pointers into
/// the engine stay valid for its whole life, but their content changes: hold Lock() for a consistent view or to write.
///
/// A market is used in this order: SetDataLevel(), OpenMb1900RTFile() or _CreateVQDynDataFromVQCode(), quotes in and
/// out, WriteHQDataToFile(). After the close, TranslateDynDataToVQKData() and TranslateDynDataToVQSaveData() turn a
/// security's day into history.
class TT_API CVQTradeData : public HistoryStore, public BaseDataStore, public SideTables {
public:
    /// Starts with the built-in markets, none of them in use. All files lie below `root`.
    explicit CVQTradeData(Path root = DataRoot());
    ~CVQTradeData();

    /// The engine's lock, which a thread may take again.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() const;
    /// For one who reads much under a hold of Lock(), taken once: while others wait for the lock, they go first (for
    /// 2 ms at most) and the hold is taken again. Nothing happens while nobody waits.
    void LetLockWaitersIn(std::unique_lock<std::recursive_mutex>& lock) const;
    /// For one who reads much under Lock() and lets the waiters in every few microseconds (LetLockWaitersIn()), while
    /// the result lives: whoever waits for the lock meanwhile spins for it rather than sleep, as a thread put to sleep
    /// takes longer to wake (some 20 us) than such a turn lasts; while the reader moves (ReaderInTurns::Moved()), and
    /// until it has not for 20 us.
    [[nodiscard]] ReaderInTurns ReadInTurns() const;

    // Settings and markets

    const Path& Root() const;
    Path GetMDFPath_Config() const;
    /// Reads the settings file. A missing one is created; a damaged one is kept aside first.
    Status ReadSystemSet();
    Status _SaveSystemSet();
    /// The same by the program's writer, so that the caller does not wait for the disk: `written` hears, on the writer,
    /// once the file holds them, or why not.
    void SaveSystemSetBehind(std::function<void(const Status&)> written);
    /// The settings, to read or change in place. `market` must be 0 to 23. The feed's worker saves them, and the
    /// history store keeps by the head, under the engine's lock: whoever changes them holds it, or calls the two below.
    VQKrvSystemSet_Head& SystemSet();
    VQKrvSystemSet_SSE& MarketSet(int market);
    const VQKrvSystemSet_SSE& MarketSet(int market) const;
    /// Changes the head under the engine's lock.
    void ChangeSystemSet(const std::function<void(VQKrvSystemSet_Head&)>& change);
    /// Opens or closes a market for use, under the engine's lock; returns whether it was in use.
    bool SetMarketInUse(int market, bool inUse);
    /// Whether it is in use, for a thread other than the window thread.
    bool IsMarketInUse(int market) const;
    const MarketTables& GetMarketTables(int market) const;
    /// A number that tells this data root from others.
    std::uint32_t GetNetworkId() const;
    /// The titles in "vqconfig\NewsSet.ini": 20 news sets and 10 match lists. Empty when not set.
    std::string GetNewFileSet(int number) const;
    std::string GetMatchName(int number) const;

    /// A market's flag text, full name and short name; empty for no market.
    std::string_view GetExchangeFileFlag(int market) const;
    std::string_view GetExchangeName(int market) const;
    std::string_view GetExchangeName_JC(int market) const;
    /// The market of a flag text or internal name ("SZ", "深圳"), or -1.
    int FindMarket(std::string_view text) const;
    /// 0: Level-1 records; 1: Level-2 records; 2: also steps, queues and orders.
    int GetDataLevel(int market) const;
    /// A change drops the market's day; its history stays.
    void SetDataLevel(int market, int level);
    /// What every view that shows a market's quotes says of them; the feed keeps it. Live for a market that no
    /// connection has served.
    QuoteStanding GetQuoteStanding(int market) const;
    void SetQuoteStanding(int market, QuoteStanding standing);
    /// The security's own sessions where the quote has them, else the market's.
    exchange_time GetExchTime(int market, const stock_hq* quote = nullptr) const;
    /// The part of the trading day that has passed at the quote's time, or the market's: above 0, at most 1.
    double GetVolRateTime(int market, const stock_hq* quote = nullptr) const;
    /// The market's trading dates up to and with its current one.
    std::vector<std::int32_t> GetExchangeDateTable(int market) const;
    /// The server has no list of a market's past day that the stored calendar leaves out: the day did not trade. The
    /// mainland's markets share what is learnt, and so do Hong Kong's stocks and futures; other markets learn nothing.
    /// Weekends, the fixed holidays of the market's calendar, today and later, and a day that would shut the market
    /// longer than any holiday are ignored. The days so taken are kept in the settings folder, and a later start takes
    /// them in again by the same rules.
    void NoteClosedDate(int market, int date);
    /// The weekdays that the markets of a market's calendar are so known to have been shut, in order; none for the
    /// markets that learn none.
    std::vector<std::int32_t> GetClosedDates(int market) const;
    /// The yuan that one unit of a security type's currency buys.
    double GetCerExchangeRate(std::uint32_t type, int market) const;
    /// The name of a security type; empty when no market knows it.
    std::string GetStockClassName(std::uint32_t type) const;

    // A market's day

    /// Loads the history code table, the base data and the saved day. False when there is no such day. The day's
    /// streams are decoded beside the caller.
    bool OpenMb1900RTFile(int market);
    /// The same for several markets, whose days are read side by side. The markets that have no such day.
    /// `workersStarted` is called once every market's worker runs, before they are waited for. The days' streams are
    /// decoded after the rest, once ReadDayStreams() is called; a stream that is used before then waits for its
    /// market's. So are the markets' summaries read into the program's own memory: until then they are mapped.
    std::vector<int> OpenMb1900RTFiles(std::span<const int> markets, const std::function<void()>& workersStarted = {});
    /// Lets the saved days' streams be decoded, and their summaries read in, beside the caller, without waiting for
    /// them.
    void ReadDayStreams();
    /// Begins an empty day, without a date, from the history code table, which may be empty too.
    void CreateMb1900RTFileFromCodeTable(int market);
    /// Rebuilds the market from a server's table, in the table's order. A new date clears the day; on the same date
    /// known securities keep their data. The history table takes every code. Returns true when positions changed.
    bool _CreateVQDynDataFromVQCode(int market, int date, std::span<const VQStockCode_Receive> codes,
                                    const DayPeriods& dayPeriods = kDefaultDayPeriods);
    /// The same, taking over the table's sessions, market bytes and stamp.
    bool ApplyCodeTable(int market, const Level2CodeTable& table);
    /// Today's table as a server sends it.
    Level2CodeTable MakeCodeTable(int market) const;
    /// Adds a security that was listed during the day; its position.
    StockPosition InsertCodeToTable(int market, const VQStockCode_Receive& code);
    /// Forgets the day's trades and streams; the securities and their previous closes stay.
    void ClearVQDynData(int market);
    /// Saves the market's day and its history code table. `progress`, when given, hears how far the day's file has
    /// come, on the caller's thread, as a part of a total.
    Status WriteHQDataToFile(int market, const std::function<void(int done, int total)>& progress = {});
    /// True when the day has changed since it was saved.
    bool HasDynDataInTerminalBuffer(int market) const;
    /// The head of the saved day, which another process may have written.
    std::optional<VQHQDynamic_Head> ReadStoredHead(int market) const;
    /// Set while a market is being rebuilt for a new day.
    void SetClearDataFlag(int market, bool clearing);
    bool GetClearDataFlag(int market) const;
    bool IsClearingData() const;
    /// How often the market has been rebuilt.
    int GetLastLoadTimes(int market) const;
    /// The trading day (0 without one) and the time of its latest quote.
    int GetDataDate(int market) const;
    int GetDynLastUpdateTime(int market) const;
    /// Reads the market's summaries again and attaches them to its securities.
    void ReadBaseData(int market);

    // Code tables. A market text may be empty (all markets), a flag or an internal name.

    /// Today's table and the history table: row r has index r + 2. History positions never change but through
    /// WriteStockCodeTable().
    std::span<const VQStockCode_Packet> GetDynStockCode(int market) const;
    std::span<VQStockCode_Packet> GetStockCodeIndexLS(int market) const;
    int GetStockItems(int market) const { return static_cast<int>(GetDynStockCode(market).size()); }
    int GetStockItemsLS(int market) const { return static_cast<int>(GetStockCodeIndexLS(market).size()); }
    /// The position of a code, or kNoPosition; fills `record` when given. An own index is also found by its key,
    /// "document id-number". Without a market text, a tradable security goes before an index of the same code.
    StockPosition SearchStockCode(std::string_view code, std::string_view market,
                                  VQStockCode_Packet* record = nullptr) const;
    /// The position alone, while the caller holds Lock().
    StockPosition SearchStockCodeWhileLocked(std::string_view code, std::string_view market) const;
    StockPosition SearchStockCodeLS(std::string_view code, std::string_view market,
                                    VQStockCode_Packet* record = nullptr) const;
    /// The type word that the feed gave or, for an unknown code, that the market's code rules give.
    std::uint32_t GetStockType(std::string_view code, std::string_view market) const;
    /// Replaces and saves the history table, sorted by code.
    Status WriteStockCodeTable(int market, std::span<const VQStockCode_Packet> records);
    /// Saves the history table.
    Status UpdateCodeTable(int market);

    // Live records, addressed by stock index: elements 0 and 1 are unused.

    /// Null until the market has a day.
    const VQHQDynamic_Head* GetDynDataHead(int market) const;
    /// The head to write in place while the caller holds Lock(), as ChangeDynRecord() says of a record: the quotes of
    /// all of the market's securities are made again after it. Empty until the market has a day.
    RecordChange<VQHQDynamic_Head> ChangeDynDataHead(int market);
    VQIndexSumRecord_Packet* GetDynSumPacket(int market) const;
    /// Empty at data level 0.
    std::span<const KrvDynamicData_Packet> GetDynDataL2Packet(int market) const;
    /// A security's record of those, to write in place while the caller holds Lock() (see `RecordChange`); empty
    /// without one.
    RecordChange<KrvDynamicData_Packet> ChangeDynRecord(StockPosition position);
    /// Empty at the other levels.
    std::span<const VQHQDynamic_Packet> GetDynDataPacket(int market) const;
    /// A security's record of those, to write in place as ChangeDynRecord() says, as a Level-1 server's source does.
    RecordChange<VQHQDynamic_Packet> ChangeLevel1Record(StockPosition position);
    std::span<const VQHQStatistic_Packet> GetStaDataPacket(int market) const;
    /// A security's statistics of those, to write in place as ChangeDynRecord() says.
    RecordChange<VQHQStatistic_Packet> ChangeStaRecord(StockPosition position);
    std::span<const VQHQExData_Packet> GetExDataPacket(int market) const;
    /// A security's extension values, to write in place as ChangeDynRecord() says.
    RecordChange<VQHQExData_Packet> ChangeExRecord(StockPosition position);
    /// A copy of the full record, which the engine keeps at every level.
    std::optional<KrvDynamicData_Packet> GetDynRecord(StockPosition position) const;
    /// The record in its Level-1 form, at every level.
    std::optional<VQHQDynamic_Packet> GetFilePriceData(StockPosition position) const;
    /// The market as it stood at least `minutes` ago, from copies that these calls take once a minute.
    std::shared_ptr<const DelayedMarket> ReadDelayHQData(int market, int minutes = 15);

    // Quotes in

    /// Applies the time, date, prices, totals, extension values and book (or breadth) of `update`, and adds to the
    /// streams and statistics. Side, last volume and buy and sell volumes are taken when the update moves the latter,
    /// else derived. `update` may be a changed copy of the live record, never that record itself.
    void OnProcessorKrvDynamicData(StockPosition position, const KrvDynamicData_Packet& update);
    /// The same from a Level-1 record.
    void ProcessSourcePriceData_Client(StockPosition position, const VQHQProcess_Packet& update);
    /// Has `listener` told of each such update, on the updating thread and under the lock. An empty one ends that.
    void SetDataFeedCallbackFuncPtr(std::function<void(StockPosition)> listener);
    /// Add to the streams of a Level-2 market.
    void OnWriteKrvDynStepData(StockPosition position, const VQStepData_Packet& step);
    void OnWriteKrvDynOrderData(StockPosition position, const VQOrderData_Packet& order);
    /// Sets the best-price queues, or those of five levels, and adds them to the queue stream when they changed.
    void OnWriteKrvDynOrderQueueDataAB50(StockPosition position, const KrvDynamicData_AB2data& queues);
    void SetVQStockDynData_AB200(StockPosition position, const KrvDynamicData_AB200data& queues);
    /// Hong Kong: a security's warrants, and its broker queue.
    void SetStockLinkedCode(StockPosition position, VQStockLinkedSecurity codes);
    void _PutDynHKData(StockPosition position, const VQHQHKData_Packet& data);
    /// Moves every security's minute statistics on to a minute of the day.
    void MoveVQDynMinuteData(int market, int minute);
    /// For a source of quotes: counts the market's summary record from its securities.
    void UpdateMarketSummary(int market);
    /// For a source of quotes: works out a security's N-day statistics from its day bars before today (raw units).
    void SetHistoryStatistics(StockPosition position, std::span<const analysisdata> days);

    /// One record of a Level-2 server stream: the security's whole quote, last step and queues.
    Bytes CompressLevel2ServerData(StockPosition position) const;
    /// Applies the first record of such a stream. Returns its length, 0 while it is incomplete, -2 when it is damaged.
    int OnProcessorLevel2ServerData(int market, ByteView stream, int* seconds = nullptr);
    /// The steps or trades after the first `sent` ones (the last 64 at most), moving `sent` on; empty without any.
    Bytes CompressKrvDynTickData_LastSteps(StockPosition position, int& sent) const;
    Bytes CompressKrvDynTickData_LastMatchs(StockPosition position, int& sent) const;
    /// Adds those that are new. False when the block is damaged.
    bool DecompressKrvDynTickData_LastSteps(StockPosition position, ByteView block);
    bool DecompressKrvDynTickData_LastMatchs(StockPosition position, ByteView block);

    // Streams

    /// A copy of a live stream, with its head. A server sends it in pieces of whole records.
    PackedStream GetVQDynStream(StreamKind kind, StockPosition position) const;
    /// The same into `stream`, whose room is kept.
    void GetVQDynStream(StreamKind kind, StockPosition position, PackedStream& stream) const;
    StreamCounters GetStreamCounters(StreamKind kind, StockPosition position) const;
    /// The memory that the streams of all of today's securities hold in the program. The pages that long streams have
    /// filled lie in the file cache and are not counted.
    std::uint64_t GetDayStreamBytes() const;
    /// Stores `records` records that begin at `from` ({0, 0}: with the head) in place of what was derived locally
    /// from there on. A piece already held changes nothing. False for a gap or a damaged piece.
    bool SaveDynVQTickData(StreamKind kind, StockPosition position, StreamMark from, int records, ByteView piece);
    /// The mark's record count when the received part of the stream has a boundary there, else -1.
    int CheckVQDynTickData(StreamKind kind, StockPosition position, StreamMark mark) const;
    /// Empties a stream, so that it is asked for again.
    void DeleteVQDynTickData(StreamKind kind, StockPosition position);
    /// Derives the minute and trade streams afresh from the ticks.
    void SaveDynMinuteAndMatchData(StockPosition position);

    /// Today's records, oldest first; of more than `capacity` the newest.
    std::vector<VQTickData_Packet> GetVQDynTickData(StockPosition position, std::size_t capacity = SIZE_MAX) const;
    std::vector<VQTickData_Packet> GetVQDynMatchData(StockPosition position, std::size_t capacity = SIZE_MAX) const;
    /// At most `count` of today's records from record `first` on. A reader that follows the day reads only what is new.
    std::vector<VQTickData_Packet> GetVQDynTickWindow(StockPosition position, int first, int count) const;
    std::vector<VQTickData_Packet> GetVQDynMatchWindow(StockPosition position, int first, int count) const;
    std::vector<VQStepData_Packet> GetVQDynStepData(StockPosition position, std::size_t capacity = SIZE_MAX) const;
    std::vector<VQAB50Data_Packet> GetVQDynAB50Data(StockPosition position, std::size_t capacity = SIZE_MAX) const;
    std::vector<VQOrderData_Packet> GetVQDynOrderData(StockPosition position, std::size_t capacity = SIZE_MAX) const;
    /// All of today's records in place of what `records` held, whose room is kept: a window that reads a day whole
    /// again and again would otherwise have a block of that size each time, which the allocator maps and unmaps, and
    /// either waits for the lock of the address space while another thread's page fault holds it.
    void GetVQDynTickData(StockPosition position, std::vector<VQTickData_Packet>& records) const;
    void GetVQDynMatchData(StockPosition position, std::vector<VQTickData_Packet>& records) const;
    void GetVQDynStepData(StockPosition position, std::vector<VQStepData_Packet>& records) const;
    void GetVQDynAB50Data(StockPosition position, std::vector<VQAB50Data_Packet>& records) const;
    void GetVQDynOrderData(StockPosition position, std::vector<VQOrderData_Packet>& records) const;
    std::vector<VQOneMinuteData> GetVQDynMinuteData(StockPosition position) const;
    /// The same for a reader that must not wait for the disk, as a chart on the window thread: while the trades may
    /// lie on disk, only the server's minutes, with `whole` false, and the trades are read on a worker, after which
    /// the trade minutes listener hears of the security, on that worker.
    std::vector<VQOneMinuteData> GetVQDynMinuteDataAtOnce(StockPosition position, bool& whole) const;
    void SetTradeMinutesListener(std::function<void(StockPosition)> listener);
    /// Whether a reader that must not wait for the disk, as a window on the window thread, can read the stream from
    /// record `first` on now (of the matches, the stream that GetVQDynMatchData() reads): false where some of its
    /// pages lie on disk. They are then read in on the trade reader, after which the stream listener hears of the
    /// security, on that worker.
    bool TodayStreamAtHand(StreamKind kind, StockPosition position, int first) const;
    void SetStreamListener(std::function<void(StockPosition)> listener);

    /// The records of any day: today's for a date of 0 or the market's own, else the saved ones. Today's minutes are
    /// none while they are made of quotes alone and begin in mid-day, as those of a security first seen then are until
    /// its day's trades come from the server: its first quote sums up the morning.
    DayRecords<VQTickData_Packet> ReadVQTickData(std::string_view code, std::string_view market, int date) const;
    DayRecords<VQOneMinuteData> GetVQOneMinuteData(std::string_view code, std::string_view market, int date) const;
    /// The same at once; `whole` is false where only the server's minutes of today are there yet, as with
    /// GetVQDynMinuteDataAtOnce(), and where today's minutes do not reach the quote yet, as while the day's trades
    /// come.
    DayRecords<VQOneMinuteData> GetVQOneMinuteDataAtOnce(std::string_view code, std::string_view market, int date,
                                                         bool& whole) const;
    DayRecords<VQStepData_Packet> GetVQHistoryStepData(std::string_view code, std::string_view market, int date) const;
    DayRecords<VQAB50Data_Packet> GetVQHistoryAB50Data(std::string_view code, std::string_view market, int date) const;
    DayRecords<VQOrderData_Packet> GetVQHistoryOrderData(std::string_view code, std::string_view market,
                                                         int date) const;
    /// Fills the head for its date. False without ticks.
    bool ReadVQHistoryTickData(std::string_view code, std::string_view market, VQHistoryTickData_Head& head) const;
    /// Fills the map up to a date (0: today). False when no day of it has data.
    bool ReadVQMinuteMapData(VQONEMINUTEMAP_DATA& map, int date = 0) const;
    /// Makes the map's last day from ticks, for playback.
    void TranslateTickDataToOneMinuteData(std::span<const VQTickData_Packet> ticks, VQONEMINUTEMAP_DATA& map) const;

    // Quotes out

    /// Fills the whole quote but its rowNumber, investmentRow and marked. Returns the position, or kNoPosition.
    StockPosition GetVQStockDynData(stock_hq& quote, StockPosition position, const MinuteOptions& options = {}) const;
    /// The same while the caller holds Lock().
    StockPosition GetVQStockDynDataWhileLocked(stock_hq& quote, StockPosition position,
                                               const MinuteOptions& options) const;
    /// What a list's row shows, while the caller holds Lock(): the names, times, counts, state and book of the whole
    /// quote, and of its values only `fields` (below kQuoteFieldCount, each as the whole quote holds it). The other
    /// values, the movers, queues, contract and sessions stay as they were. Returns the position, or kNoPosition.
    StockPosition GetQuoteRowWhileLocked(stock_hq& quote, StockPosition position, std::span<const int> fields,
                                         const MinuteOptions& options) const;
    /// Only the named fields, each as `quote.price(field)` of the whole quote would give it, without filling one:
    /// what a list cell asks. Field::RowNumber is the caller's and comes back 0. Returns the position, or kNoPosition
    /// and leaves `values` alone.
    StockPosition GetQuoteFields(StockPosition position, std::span<const int> fields, std::span<double> values,
                                 const MinuteOptions& options = {}) const;
    /// The same for a code of today, found as SearchStockCode finds it; `type`, when given, gets its type word.
    StockPosition GetQuoteFields(std::string_view code, std::string_view market, std::span<const int> fields,
                                 std::span<double> values, const MinuteOptions& options = {},
                                 std::uint32_t* type = nullptr) const;
    /// The same while the caller holds Lock(), as a reader of a paint's cells does.
    StockPosition GetQuoteFieldsWhileLocked(std::string_view code, std::string_view market, std::span<const int> fields,
                                            std::span<double> values, const MinuteOptions& options,
                                            std::uint32_t* type) const;
    /// Adds the fields of one holding of an investment list.
    void GetInvestPriceData(stock_hq& quote, int row, const winInformation& list) const;
    /// The quote of a history position on the table's day or period; without a table or record only its names.
    StockPosition GetVQStockHistoryStockHQ(stock_hq& quote, StockPosition position,
                                           const VQPriceListDateTable* table) const;
    KrvDynamicData_AB200data GetVQStockDynData_AB200(StockPosition position) const;
    VQStockLinkedSecurity GetStockLinkedCode(StockPosition position) const;
    VQHQHKData_Packet GetHKDataPacket(StockPosition position) const;
    /// The market's turnover by security type.
    index_sum GetSum(int market) const;

    // Classes and lists

    /// System class group 1 to 12; nothing for an unused one.
    std::optional<VQTradeData_SystemClassTable> GetSystemClassGroup(int group) const;
    /// A group's named classes, in order. A class's position word is SystemClassPosition(number).
    std::vector<VQTradeData_SystemClassTable> GetStockSystemClassTable(int group) const;
    /// Replaces the class at a place (from 0) of its group, for this run. False when there is none.
    bool SetStockSystemClassTable(int group, int place, const VQTradeData_SystemClassTable& table);
    /// The system class or whole group that a class type names.
    std::optional<VQTradeData_SystemClassTable> FindSystemClassTable(const VQTradeData_StockClassType& type) const;
    /// The rows of a list: the members of its system class, else of its classTable (without any class: of all
    /// markets), in its order. Securities without the sort value go last. Returns how many fit `rows`.
    int GetPriceTable(std::span<sort_Table> rows, const winInformation& list) const;
    /// The members of each system class that `types` name, as GetPriceTable lists them in a list of `listKind` in
    /// its order of instruments, found in one pass over the securities. A class that its quotes decide, or a type
    /// that names none, has no entry: its rows are GetPriceTable's to find.
    std::vector<std::optional<std::vector<StockPosition>>>
    ListSystemClassMembers(std::span<const VQTradeData_StockClassType> types, int listKind) const;

    // History

    /// Reads the packet's bars, today's included, and returns their count.
    int ReadMb1900AnalysisData(Mb1900KDataPacket& packet) const;
    /// Lets go of what the reads of bars kept for the next read of the same series, which is then built whole.
    void ForgetKeptBars() const;
    /// Fill side records in step with bars in chart units.
    void ReadMb1900AnalysisData_GB(std::string_view code, std::string_view market, std::span<const analysisdata> bars,
                                   std::span<analysisdata_gb> capital) const;
    void ReadMb1900AnalysisData_BB(std::string_view code, std::string_view market, std::span<const analysisdata> bars,
                                   std::span<analysisdata_bb> reports) const;
    /// Stores today's day bar and 30-minute bars.
    Status TranslateDynDataToVQKData(StockPosition position);
    /// Stores today's streams as saved days.
    Status TranslateDynDataToVQSaveData(StockPosition position);
    /// Stores the minutes of a saved day of ticks.
    Status SaveVQ1MinuteFromeSaveTick(std::string_view code, std::string_view market, int date, ByteView savedTicks);
    /// Rebuild a security's minutes from its saved ticks, and its 30-minute bars from its minutes.
    Status Create1MinuteDataFromTick(std::string_view code, std::string_view market);
    Status CreateXMinuteDataFrom1Minute(std::string_view code, std::string_view market);

    /// Completes a table's dates, caption and file name from its kind, as seen from `today`.
    void GetVQHistoryHQFileName(VQPriceListDateTable& table, int today) const;
    /// Loads the table's stored lists of these markets. Returns the mask of those found.
    std::uint32_t ReadHistoryHQ(std::uint32_t markets, VQPriceListDateTable& table) const;
    /// Stores the list of the market's current day.
    Status CalcHistoryHQ_Everyday(int market);

    // Own indexes (markets HZ and MI) and baskets (market SL)

    /// Rebuilds a local market from these records, in their order. Previous closes come from the stored bars.
    void CreateHQDataFile(int market, std::span<const VQStockCode_Packet> records);
    /// The same from index definitions, whose members the dynamic calculation then follows.
    void InsertVQIndexCodeToTable(int market, std::span<const VQTradeData_RecordTable> indexes);
    /// Only takes the members of the indexes that the market already lists.
    void SetVQIndexStockCodeRecordTable(int market, std::span<const VQTradeData_RecordTable> indexes);
    /// Replaces the bars of the own index that the record names (by class, else by code) with its extension's days.
    Status WriteVQMyIndexKData(const VQStockCode_Packet& index);
    /// Replaces a basket's bars, and today's ticks with its extension's slots; sets the extension's previous close.
    Status WriteSelfCombinedKData(const VQStockCode_Packet& basket, std::span<const Mb1900_KDataIndex> days);
    /// Makes a basket's quote from its extension's live values.
    void ProcessVQIndexData(const VQStockCode_Packet& basket);
    /// Brings the own indexes up to the members' quotes, once.
    void CalcMyDynIndexes();
    /// Does so every (interval + 1) x 10 seconds on a thread, and calls `updated` there after each round.
    void StartMyDynIndexThread(int interval, std::function<void()> updated = {});
    void StopMyDynIndexThread();
    void PasueMyDynIndexThread();
    void ContinueMyDynIndexThread();

private:
    CVQTradeData(const Path& root, std::unique_ptr<engine::State> state);
    std::vector<VQTickData_Packet> ReadTickWindow(StreamKind kind, StockPosition position, int first, int count) const;
    /// Takes in the closed days that an earlier start kept for a market's calendar, once the calendar's leading
    /// market has its day to judge them by.
    void RecallClosedDates(int market) const;
    /// Asks the trade reader for the security's minutes; under the trade minutes' mutex.
    void ReadTradesAhead(StockPosition position) const;
    void ReadTradesInBackground(std::stop_token stop) const;
    std::vector<int> OpenDays(std::span<const int> markets, const std::function<void()>& workersStarted,
                              SummaryPages pages);
    /// Reads the summaries that are still mapped into the program's own memory, and gives them to their markets.
    void ReadMappedSummariesIn(const std::stop_token& stop);
    /// Reads in the stream's pages from record `first` on, outside the engine's lock.
    void ReadStreamIn(StreamKind kind, StockPosition position, int first) const;
    /// Calls the listener, if there is one, without the trade minutes' mutex.
    void Tell(std::unique_lock<std::mutex>& keeping, const std::function<void(StockPosition)>& listener,
              StockPosition position) const;
    /// At once where `whole` is given.
    DayRecords<VQOneMinuteData> ReadOneMinuteData(std::string_view code, std::string_view market, int date,
                                                  bool* whole) const;

    std::unique_ptr<engine::State> m_state;
    /// Apart from the state and its lock: views read it as they paint.
    std::array<std::atomic<QuoteStanding>, kMarketCount> m_standings{};
};

}  // namespace tt
