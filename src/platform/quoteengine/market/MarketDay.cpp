// Building, clearing, saving and loading a market's day.
#include "base/Chinese.h"
#include "base/Clock.h"
#include "platform/quoteengine/State.h"
#include "platform/quoteengine/market/SavedStreams.h"
#include "platform/quoteengine/market/StandbyThreads.h"
#include "platform/quoteengine/market/StoredCode.h"
#include "platform/quoteengine/store/CheckedFile.h"

#include <sys/mman.h>

#include <chrono>
#include <future>
#include <thread>

namespace tt {
using namespace engine;

namespace {

/// The saved day holds the live records as they lie in memory, in a block of their own at its end, which a day taken
/// in is lent where the file lies. It is only a head start on the server, so a program whose records differ, or
/// whose day kept each record among the rest of its security (the layout without this bit), does without it.
constexpr std::uint32_t kRecordsApart = 1u << 31;
constexpr std::uint32_t kDayLayout =
    kRecordsApart | sizeof(KrvDynamicData_Packet) << 16 | (sizeof(VQHQStatistic_Packet) + sizeof(VQHQDynamic_Head));

/// The records' block begins on a page of the file, and so of its mapping.
constexpr std::size_t kRecordsAlignment = 4096;

Path DayFile(const HistoryStore& store, const MarketData& market)
{
    return store.GetMDFPath_TSDB(market.settings.flag) / "today.dyn";
}

/// What the code table, not the quotes, says in a security's record.
struct ListedFields {
    decltype(KrvDynamicData_Packet::name) name;
    decltype(KrvDynamicData_Packet::secondName) secondName;
    decltype(KrvDynamicData_Packet::type) type;
    decltype(KrvDynamicData_Packet::lotSize) lotSize;
    decltype(KrvDynamicData_Packet::decimals) decimals;

    static ListedFields Of(const KrvDynamicData_Packet& record)
    {
        return {record.name, record.secondName, record.type, record.lotSize, record.decimals};
    }

    void To(KrvDynamicData_Packet& record) const
    {
        record.name = name;
        record.secondName = secondName;
        record.type = type;
        record.lotSize = lotSize;
        record.decimals = decimals;
    }
};

/// What the engine holds of one security beside its record.
struct SideHoldings {
    VQHQStatistic_Packet statistics;
    VQHQExData_Packet extraWord;
    SecurityExtras extras;

    void GiveTo(Security security)
    {
        // The extras first: they carry the count of changes, which the other changes then move.
        {
            const auto own = security.ExtrasToChange();
            *own = std::move(extras);
        }
        if (security.market->level == 0) {
            const auto own = security.StatisticsToChange();
            *own = statistics;
        }
        const auto words = security.ExtraWordsToChange();
        *words = extraWord;
    }
};

/// All that the engine holds of one security, lifted out while the table is rebuilt.
struct Holdings {
    KrvDynamicData_Packet record;
    SideHoldings side;

    static Holdings TakeFrom(Security security)
    {
        security.market->TakeInStreams(security.index);
        const MarketData& market = *security.market;
        const auto extras = security.ExtrasToChange();
        return {security.Record(),
                {market.level == 0 ? market.statistics[security.index] : VQHQStatistic_Packet{},
                 market.extraWords[security.index], std::move(*extras)}};
    }

    void GiveTo(Security security)
    {
        const ListedFields listed = ListedFields::Of(security.Record());
        side.GiveTo(security);
        const auto fresh = security.RecordToChange();
        *fresh = record;
        listed.To(*fresh);
    }
};

Security AddListing(MarketData& market, const VQStockCode_Receive& given)
{
    const VQStockCode_Receive listing = WithCodeRules(market.tables, given);
    const VQStockCode_Packet* known = market.history.Find(listing.code);
    return market.Add(
        {.code = listing.code,
         .name = listing.name,
         .initials = known && known->name == listing.name ? known->initials.str() : CreatePyCode(listing.name),
         .type = listing.type,
         .decimals = listing.decimals,
         .lotSize = listing.lotSize,
         .secondName = listing.secondName});
}

/// What a listing leaves at 0 stays as the quotes gave it.
void TakeReferences(KrvDynamicData_Packet& record, const VQStockCode_Receive& listing)
{
    const auto take = [](auto& field, auto value) { field = value != 0 ? value : field; };
    take(record.previousClose, listing.previousClose);
    take(record.upperLimit, listing.upperLimit);
    take(record.lowerLimit, listing.lowerLimit);
    take(record.volumeRatioBase, listing.volumeRatioBase);
    if (!std::ranges::equal(BytesOf(listing.contract), BytesOf(OPTION_CONTRACT_INFO{})))
        record.contract = listing.contract;
}

void AttachSummary(Security security, const BaseDataStore& store)
{
    const BaseData_HZ* finance = store.GetBaseData_HZ(security.Code().code, security.Code().market);
    security.ExtrasToChange()->finance = finance;
    SetIfOther(security.RecordToChange()->circulatingShares,
               finance ? Saturated<std::int64_t>((*finance)[Field::CirculatingShares]) : 0);
    security.Publish();
}

/// Gives each security its summary, once the market's are loaded.
void AttachSummaries(MarketData& market, const BaseDataStore& store)
{
    market.previousValue = 0;
    for (const Security security : market.Securities()) {
        AttachSummary(security, store);
        if (const BaseData_HZ* finance = security.Extras().finance;
            finance && ClassOf(security.Code().type) == SecurityClass::Stock)
            market.previousValue +=
                BaseFieldValue(*finance, Field::MarketValue, PriceValue(security.Record().previousClose));
    }
}

/// All of a security but its record, which follows with the others.
void SaveSecurity(PieceWriter& out, Security security)
{
    // Before the streams are taken, as the record's counters will be.
    security.PackWaitingTicks();
    const SecurityExtras& extras = security.Extras();
    out.Write(StoredCode::From(security.Code()));
    if (security.market->level == 0)
        out.Write(security.market->statistics[security.index]);
    out.Write(security.market->extraWords[security.index]);
    for (const DayStream& stream : extras.Streams())
        stream.Save(out);
    out.WriteSized(BytesOfAll(extras.openMinute));
    out.WriteSized(BytesOfAll(extras.linked));
    out.Write(extras.hongKongFigures);
    out.Write<std::int32_t>(extras.stepNumber);
}

/// Every row of the records, the leading ones that hold no security included, from the next page on.
void SaveRecords(PieceWriter& out, MarketData& market)
{
    const std::size_t end = kContentOffset + out.Size();
    out.WriteZeros((kRecordsAlignment - end % kRecordsAlignment) % kRecordsAlignment);
    for (int index = 0; index < kFirstStockIndex; ++index)
        out.Write(market.records[index]);
    for (const Security security : market.Securities())
        out.Write(security.PackedRecord());
}

/// The block of records at the end of the content; empty when the content cannot hold them where they may lie.
ByteView SavedRecords(ByteView content, int count)
{
    const std::size_t size = static_cast<std::size_t>(count + kFirstStockIndex) * sizeof(KrvDynamicData_Packet);
    if (content.size() < size)
        return {};
    const ByteView records = content.last(size);
    return reinterpret_cast<std::uintptr_t>(records.data()) % alignof(KrvDynamicData_Packet) == 0 ? records
                                                                                                  : ByteView();
}

template <class T>
std::vector<T> ReadSizedArray(ByteReader& in)
{
    const ByteView bytes = in.ReadSized();
    return ByteReader(bytes).ReadArray<T>(bytes.size() / sizeof(T));
}

/// Hands the security's streams to `streams`, which reads them. Its record is the next of those lent to the market,
/// where the file lies.
void LoadSecurity(ByteReader& in, MarketData& market, SavedStreams& streams)
{
    const auto code = in.Read<StoredCode>();
    SideHoldings side;
    if (market.level == 0)
        side.statistics = in.Read<VQHQStatistic_Packet>();
    side.extraWord = in.Read<VQHQExData_Packet>();
    StoredStreams stored;
    for (StoredStream& stream : stored)
        stream = StoredStream::Read(in);
    side.extras.openMinute = ReadSizedArray<VQOneMinuteData>(in);
    side.extras.linked = ReadSizedArray<FixedText<8>>(in);
    side.extras.hongKongFigures = in.Read<decltype(side.extras.hongKongFigures)>();
    side.extras.stepNumber = in.Read<std::int32_t>();

    const Security security = in.Ok() ? market.Add(code.ToRecord(market.settings.flag)) : Security{};
    if (!security) {
        in.Fail();
        return;
    }
    side.GiveTo(security);
    streams.Hand(stored);
}

/// From this size on, a day's checksum is computed on a worker while its table is built.
constexpr std::size_t kCheckedBeside = 1 << 20;

/// The helpers that taking in a day starts beside its worker: a reader of its streams, and for a large day another and
/// a checker of its checksum. The worker makes the pages of the securities' extras itself as it fills them: a helper
/// that made them ahead held the address space's lock for each 2 MB, and the libraries that a start opens beside its
/// days waited for it at each mapping, a tenth of their time.
int HelpersOfDay(const Path& file)
{
    return FileSize(file).value_or(0) >= kCheckedBeside ? 3 : 1;
}

/// Reads the history code table and the saved day into the market. It touches no other market and nothing else of
/// the engine's, so that several markets take their days in side by side while the caller holds the engine's lock.
bool TakeInDay(MarketData& market, const HistoryStore& store, const Path& file, StandbyThreads& helpers)
{
    // Read again each time: the baskets and own indexes change with the user.
    market.historyLoaded &= !market.settings.local;
    LoadHistoryCodes(market, store);
    const auto content = OpenCheckedFile(file);
    if (!content || !content->file)
        return false;
    // The market has no day until the checksum agrees, and so nothing of the file is seen before.
    bool checkedSound = false;
    StandbyThreads::Job checking;
    if (content->View().size() >= kCheckedBeside)
        checking = helpers.Run([&] { checkedSound = content->Sound(); });
    const auto sound = [&] {
        if (!checking.Joinable())
            return content->Sound();
        checking.Join();
        return checkedSound;
    };
    ByteReader in(content->View());
    const auto head = in.Read<VQHQDynamic_Head>();
    // Another layout or level is no damage.
    if (content->layout != kDayLayout || in.Read<std::int32_t>() != market.level) {
        if (!sound())
            SetAside(file);
        return false;
    }

    const auto summary = in.Read<VQIndexSumRecord_Packet>();
    const int count = std::clamp(head.count, 0, CodeTable::kMaxSize);
    const ByteView saved = SavedRecords(content->View(), count);
    if (saved.empty() || !in.Ok()) {
        SetAside(file);
        return false;
    }
    // Lent where the file lies, each page copied as it is first written.
    const std::span<std::uint8_t> lent = content->file->Private(saved);
    if (lent.empty())
        return false;
    market.head = head;
    market.summary = summary;
    market.EmptyDay(
        count, {reinterpret_cast<KrvDynamicData_Packet*>(lent.data()), lent.size() / sizeof(KrvDynamicData_Packet)},
        content->file);
    auto streams = std::make_shared<SavedStreams>(content->file, file, count, helpers);
    // The rest of each security lies before the records.
    ByteReader securities(content->View().first(content->View().size() - saved.size()));
    securities.Skip(in.Position());
    for (int row = 0; row < head.count && securities.Ok(); ++row)
        LoadSecurity(securities, market, *streams);
    market.hasDay =
        streams->Checked() && securities.Ok() && market.records.Size() == count + kFirstStockIndex && sound();
    if (!market.hasDay) {
        market.EmptyDay();
        SetAside(file);
        return false;
    }
    for (const Security security : market.Securities())
        security.TakeListedFields();
    market.savedStreams = std::move(streams);
    ++market.loadTimes;
    return true;
}

/// Gives the security its saved streams, unless it has them.
void GiveStreams(SavedStreams& saved, Security security)
{
    if (!saved.Give(security.index - kFirstStockIndex, security.Extras().streams))
        return;
    // As they were saved, unless a stream was left out. A reading call may hand them over, and its quote changes.
    const auto record = security.RecordToChange();
    security.CopyCounters(*record);
    if (security.market->level == 0)
        security.market->level1[security.index] = Level1Form(security.Record());
}

template <class T>
std::vector<std::remove_const_t<T>> CopyOf(std::span<T> items)
{
    return {items.begin(), items.end()};
}

}  // namespace

void MarketData::GiveSavedStreams()
{
    const std::shared_ptr<SavedStreams> saved = std::exchange(savedStreams, nullptr);
    saved->Decoded();
    for (const Security security : Securities())
        GiveStreams(*saved, security);
    // The day's quotes may have been shown by now: only the damaged streams are left out, which the server sends again.
    if (saved->Damaged()) {
        LogWarning("%s的行情数据文件“%s”有不能读出的数据流, 已另存", settings.fullName.view(), PathText(saved->File()));
        SetAside(saved->File());
    }
}

void MarketData::GiveSavedStreams(int index)
{
    if (const Security security = At(index))
        GiveStreams(*savedStreams, security);
}

bool CVQTradeData::OpenMb1900RTFile(int number)
{
    const auto lock = Lock();
    const bool opened = OpenDays(std::span(&number, 1), {}, SummaryPages::Own).empty();
    // Opened on its own, a market's streams are decoded beside the caller at once.
    if (opened && m_state->markets[number].savedStreams)
        m_state->markets[number].savedStreams->Decode();
    return opened;
}

void CVQTradeData::ReadDayStreams()
{
    {
        const auto lock = Lock();
        for (MarketData& market : m_state->markets) {
            if (market.savedStreams)
                market.savedStreams->Decode();
        }
    }
    // Outside the lock, which a reader still at work would wait for while it is stopped. The records first: the feed
    // writes them as soon as their securities trade.
    m_state->lentReader = std::jthread([this](const std::stop_token& stop) {
        for (MarketData& market : m_state->markets)
            market.MakeLentRecordsOwn([this] { return Lock(); }, stop);
        ReadMappedSummariesIn(stop);
    });
}

void CVQTradeData::ReadMappedSummariesIn(const std::stop_token& stop)
{
    for (int number = 0; number < kMarketCount && !stop.stop_requested(); ++number) {
        // Copied under the lock: the settings that name it may be read again meanwhile.
        const std::string flag = [&] {
            const auto lock = Lock();
            return std::string(GetExchangeFileFlag(number));
        }();
        if (!SummariesMapped(flag))
            continue;
        const bool changed = LoadSummaries(flag);
        const auto lock = Lock();
        MarketData& market = m_state->markets[number];
        // The same summaries where they now lie change nothing of the day.
        const bool dayChanged = market.changed;
        AttachSummaries(market, *this);
        market.changed = dayChanged || changed;
    }
}

std::vector<int> CVQTradeData::OpenMb1900RTFiles(std::span<const int> markets,
                                                 const std::function<void()>& workersStarted)
{
    return OpenDays(markets, workersStarted, SummaryPages::Mapped);
}

std::vector<int> CVQTradeData::OpenDays(std::span<const int> markets, const std::function<void()>& workersStarted,
                                        SummaryPages pages)
{
    const auto lock = Lock();
    struct Opening {
        int number;
        /// Set once the market's summaries are loaded, which its worker then gives to its securities.
        std::promise<void> summariesLoaded;
        std::future<bool> taken;
    };
    // Outlives the workers, which take their helpers from it. Made before them: their first writes to their records
    // would hold back the making of each thread.
    StandbyThreads helpers;
    for (const int number : markets) {
        if (const MarketData* market = m_state->Market(number))
            helpers.Make(HelpersOfDay(DayFile(*this, *market)));
    }
    std::vector<Opening> opening;
    std::vector<int> unopened;
    for (const int number : markets) {
        MarketData* market = m_state->Market(number);
        if (!market) {
            unopened.push_back(number);
            continue;
        }
        // A market named twice is taken in once: two threads must not share it.
        if (std::ranges::count(opening, number, &Opening::number) > 0)
            continue;
        // Each market is taken in on a worker of its own, which reads its file, while this thread loads the
        // summaries that they are given. A worker more for each file would only slow the starting of these.
        Opening& each = opening.emplace_back(Opening{.number = number});
        each.taken = std::async(std::launch::async, [this, market, file = DayFile(*this, *market), &helpers,
                                                     summaries = each.summariesLoaded.get_future()] {
            if (!TakeInDay(*market, *this, file, helpers))
                return false;
            summaries.wait();
            AttachSummaries(*market, *this);
            return true;
        });
    }
    if (workersStarted)
        workersStarted();
    // The summaries are the engine's, not a market's: the workers only read them, once they are loaded.
    for (Opening& each : opening) {
        LoadSummaries(GetExchangeFileFlag(each.number), pages);
        each.summariesLoaded.set_value();
    }
    for (Opening& each : opening) {
        if (each.taken.get())
            m_state->markets[each.number].changed = false;
        else
            unopened.push_back(each.number);
    }
    return unopened;
}

Status CVQTradeData::WriteHQDataToFile(int number, const std::function<void(int done, int total)>& progress)
{
    {
        const auto lock = Lock();
        if (!m_state->Day(number))
            return {};
    }
    // Written outside the lock, as the day is.
    if (Status saved = UpdateCodeTable(number); !saved)
        return saved;
    auto lock = Lock();
    MarketData* market = m_state->Day(number);
    if (!market)
        return {};
    market->TakeInStreams();
    // After the lock, so that the streams are let go while it is held again.
    PieceWriter out;
    out.Write(market->head);
    out.Write<std::int32_t>(market->level);
    out.Write(market->summary);
    for (const Security security : market->Securities())
        SaveSecurity(out, security);
    SaveRecords(out, *market);
    const Path file = DayFile(*this, *market);
    market->changed = false;
    const std::uint64_t place = market->writes.Take();
    const std::string_view name = GetExchangeName(number);

    // Quotes keep flowing while the disk works, and the streams are written where they lie.
    lock.unlock();
    Status written = market->writes.Land(place, [&] {
        const auto began = std::chrono::steady_clock::now();
        const std::vector<ByteView> pieces = out.Pieces();
        Status landed = WriteCheckedFile(file, kDayLayout, pieces, progress);
        if (landed) {
            const auto took = std::chrono::steady_clock::now() - began;
            std::uint64_t bytes = 0;
            for (const ByteView piece : pieces)
                bytes += piece.size();
            LogInfo("%s的行情数据已保存到“%s” (%llu KB, %lld 毫秒)", name, PathText(file),
                    static_cast<unsigned long long>(bytes >> 10),
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
        }
        return landed;
    });
    lock.lock();
    market->changed |= !written;
    return written;
}

std::optional<VQHQDynamic_Head> CVQTradeData::ReadStoredHead(int number) const
{
    const MarketData* market = m_state->Market(number);
    if (!market)
        return std::nullopt;
    const Bytes start = PeekCheckedFile(DayFile(*this, *market), kDayLayout, sizeof(VQHQDynamic_Head));
    return start.empty() ? std::nullopt : std::optional(ByteReader(start).Read<VQHQDynamic_Head>());
}

void CVQTradeData::CreateMb1900RTFileFromCodeTable(int number)
{
    if (IsMarket(number))
        LoadSummaries(GetExchangeFileFlag(number));
    const auto lock = Lock();
    MarketData* market = m_state->Market(number);
    if (!market)
        return;
    LoadHistoryCodes(*market, *this);
    market->head = {};
    market->summary = {};
    market->EmptyDay(market->history.View().size());
    for (const VQStockCode_Packet& code : market->history.View())
        market->Add(code);
    market->hasDay = true;
    AttachSummaries(*market, *this);
}

bool CVQTradeData::_CreateVQDynDataFromVQCode(int number, int date, std::span<const VQStockCode_Receive> codes,
                                              const DayPeriods& dayPeriods)
{
    if (IsMarket(number))
        LoadSummaries(GetExchangeFileFlag(number));
    const auto lock = Lock();
    MarketData* market = m_state->Market(number);
    if (!market)
        return false;
    LoadHistoryCodes(*market, *this);
    const bool sameDay = market->hasDay && market->head.date == date;
    const bool sameOrder =
        std::ranges::equal(market->today.View(), codes, {}, &VQStockCode_Packet::code, &VQStockCode_Receive::code);

    std::unordered_map<std::string, Holdings> kept;
    if (sameDay) {
        // Its workers decode a market's saved streams faster than one security after another here.
        market->TakeInStreams();
        for (const Security security : market->Securities())
            kept.emplace(security.Code().code.str(), Holdings::TakeFrom(security));
    } else {
        // What the reads of bars kept is yesterday's.
        ForgetKeptBars();
        market->summary = {.date = date};
        market->head.converted = market->head.endOfData = 0;
        market->head.streamPosition = 0;
        market->delayed.clear();
        // What was received yesterday no longer reaches up to today.
        for (VQStockCode_Packet& code : market->history.View())
            code.flags &= CodeFlag::QuoteSaved;
    }
    market->head.date = date;
    market->head.dayPeriods = dayPeriods[0] > 0 ? dayPeriods : kDefaultDayPeriods;
    market->EmptyDay(codes.size());
    for (const VQStockCode_Receive& listing : codes) {
        const Security security = AddListing(*market, listing);
        if (!security)
            break;
        if (const auto held = kept.find(security.Code().code.str()); held != kept.end())
            held->second.GiveTo(security);
        const auto record = security.RecordToChange();
        TakeReferences(*record, listing);
    }
    market->hasDay = market->changed = true;
    market->builtLocally = false;
    market->indexDefinitions.clear();
    ++market->loadTimes;
    AttachSummaries(*market, *this);
    return !sameOrder;
}

bool CVQTradeData::ApplyCodeTable(int number, const Level2CodeTable& table)
{
    const auto lock = Lock();
    MarketData* market = m_state->Market(number);
    if (!market)
        return false;
    if (table.kind > 0) {
        market->settings.kind = table.kind;
        market->settings.marketFlags = table.marketFlags;
    }
    if (table.sessions.count >= 1 && table.sessions.count <= 4)
        market->settings.sessions = table.sessions;
    market->head.tableStamp = table.tableStamp;
    market->head.writeMarketFile = table.writeMarketFile;
    market->head.sourceWords = table.sourceWords;
    return _CreateVQDynDataFromVQCode(number, table.date, table.codes, table.dayPeriods);
}

Level2CodeTable CVQTradeData::MakeCodeTable(int number) const
{
    const auto lock = Lock();
    MarketData* market = m_state->Day(number);
    if (!market)
        return {};
    const VQHQDynamic_Head& head = market->head;
    Level2CodeTable table{head.date,
                          head.tableStamp,
                          market->settings.kind,
                          market->settings.marketFlags,
                          head.writeMarketFile,
                          market->settings.sessions,
                          head.dayPeriods,
                          head.sourceWords};
    for (const Security security : market->Securities()) {
        const KrvDynamicData_Packet& r = security.Record();
        table.codes.push_back({r.code, r.name, r.secondName, 0, r.type, r.decimals, r.lotSize, r.previousClose,
                               r.upperLimit, r.lowerLimit, r.volumeRatioBase, r.contract});
    }
    return table;
}

StockPosition CVQTradeData::InsertCodeToTable(int number, const VQStockCode_Receive& code)
{
    const auto lock = Lock();
    MarketData* market = m_state->Day(number);
    if (!market)
        return kNoPosition;
    Security security = market->Find(code.code);
    if (!security && !(security = AddListing(*market, code)))
        return kNoPosition;
    {
        const auto record = security.RecordToChange();
        TakeReferences(*record, code);
    }
    AttachSummary(security, *this);
    return security.Code().position;
}

void CVQTradeData::ClearVQDynData(int number)
{
    const auto lock = Lock();
    MarketData* market = m_state->Day(number);
    if (!market)
        return;
    for (const Security security : market->Securities())
        security.ClearTrades();
    market->summary = {.date = market->head.date};
    market->head.converted = market->head.endOfData = 0;
    market->head.streamPosition = 0;
}

void CVQTradeData::ReadBaseData(int number)
{
    if (!IsMarket(number))
        return;
    // The file is read before the lock: every reader of quotes waits for it.
    LoadSummaries(GetExchangeFileFlag(number));
    const auto lock = Lock();
    AttachSummaries(m_state->markets[number], *this);
}

bool CVQTradeData::HasDynDataInTerminalBuffer(int market) const
{
    const auto lock = Lock();
    return m_state->Day(market) && m_state->markets[market].changed;
}

void CVQTradeData::SetClearDataFlag(int market, bool clearing)
{
    const auto lock = Lock();
    if (IsMarket(market))
        m_state->markets[market].clearing = clearing;
}

bool CVQTradeData::GetClearDataFlag(int market) const
{
    const auto lock = Lock();
    return IsMarket(market) && m_state->markets[market].clearing;
}

bool CVQTradeData::IsClearingData() const
{
    const auto lock = Lock();
    return std::ranges::any_of(m_state->markets, &MarketData::clearing);
}

int CVQTradeData::GetLastLoadTimes(int market) const
{
    const auto lock = Lock();
    return IsMarket(market) ? m_state->markets[market].loadTimes : 0;
}

int CVQTradeData::GetDataDate(int market) const
{
    const auto lock = Lock();
    return m_state->Day(market) ? m_state->markets[market].head.date : 0;
}

int CVQTradeData::GetDynLastUpdateTime(int market) const
{
    const auto lock = Lock();
    return m_state->Day(market) ? m_state->markets[market].summary.time : 0;
}

const VQHQDynamic_Head* CVQTradeData::GetDynDataHead(int market) const
{
    const auto lock = Lock();
    return m_state->Day(market) ? &m_state->markets[market].head : nullptr;
}

RecordChange<VQHQDynamic_Head> CVQTradeData::ChangeDynDataHead(int number)
{
    const auto lock = Lock();
    MarketData* market = m_state->Day(number);
    return market ? RecordChange<VQHQDynamic_Head>(market->head, market->headChanges)
                  : RecordChange<VQHQDynamic_Head>();
}

VQIndexSumRecord_Packet* CVQTradeData::GetDynSumPacket(int market) const
{
    const auto lock = Lock();
    return m_state->Day(market) ? &m_state->markets[market].summary : nullptr;
}

std::span<const KrvDynamicData_Packet> CVQTradeData::GetDynDataL2Packet(int number) const
{
    const auto lock = Lock();
    const MarketData* market = m_state->Day(number);
    return market && market->level > 0 ? market->records.View() : std::span<KrvDynamicData_Packet>();
}

RecordChange<KrvDynamicData_Packet> CVQTradeData::ChangeDynRecord(StockPosition position)
{
    const auto lock = Lock();
    const Security security = m_state->At(position);
    return security && security.market->level > 0 ? security.RecordToChange() : RecordChange<KrvDynamicData_Packet>();
}

std::span<const VQHQDynamic_Packet> CVQTradeData::GetDynDataPacket(int number) const
{
    const auto lock = Lock();
    const MarketData* market = m_state->Day(number);
    return market ? market->level1.View() : std::span<VQHQDynamic_Packet>();
}

RecordChange<VQHQDynamic_Packet> CVQTradeData::ChangeLevel1Record(StockPosition position)
{
    const auto lock = Lock();
    const Security security = m_state->At(position);
    return security && security.market->level == 0
               ? RecordChange<VQHQDynamic_Packet>(security.market->level1[security.index], security.Extras().changes)
               : RecordChange<VQHQDynamic_Packet>();
}

std::span<const VQHQStatistic_Packet> CVQTradeData::GetStaDataPacket(int number) const
{
    const auto lock = Lock();
    const MarketData* market = m_state->Day(number);
    return market ? market->statistics.View() : std::span<VQHQStatistic_Packet>();
}

RecordChange<VQHQStatistic_Packet> CVQTradeData::ChangeStaRecord(StockPosition position)
{
    const auto lock = Lock();
    const Security security = m_state->At(position);
    return security && security.market->level == 0 ? security.StatisticsToChange()
                                                   : RecordChange<VQHQStatistic_Packet>();
}

std::span<const VQHQExData_Packet> CVQTradeData::GetExDataPacket(int number) const
{
    const auto lock = Lock();
    const MarketData* market = m_state->Day(number);
    return market ? market->extraWords.View() : std::span<VQHQExData_Packet>();
}

RecordChange<VQHQExData_Packet> CVQTradeData::ChangeExRecord(StockPosition position)
{
    const auto lock = Lock();
    const Security security = m_state->At(position);
    return security ? security.ExtraWordsToChange() : RecordChange<VQHQExData_Packet>();
}

std::shared_ptr<const DelayedMarket> CVQTradeData::ReadDelayHQData(int number, int minutes)
{
    constexpr std::int64_t kMinute = 60'000;
    const auto lock = Lock();
    MarketData* market = m_state->Day(number);
    if (!market)
        return nullptr;
    auto& copies = market->delayed;
    const std::int64_t now = Clock::Ticks();
    if (copies.empty() || now - copies.back().first >= kMinute) {
        DelayedMarket copy{CopyOf(GetDynDataL2Packet(number)),
                           CopyOf(GetDynDataPacket(number)),
                           CopyOf(GetStaDataPacket(number)),
                           {},
                           GetHKBrokerHot(),
                           GetHKPageTextIndex()};
        for (int index = 0; index < market->records.Size(); ++index)
            copy.hongKong.push_back(GetHKDataPacket(MakePosition(number, index)));
        for (const Security security : market->Securities())
            copy.level2[security.index] = security.PackedRecord();
        copies.emplace_back(now, std::make_shared<const DelayedMarket>(std::move(copy)));
    }
    const std::int64_t due = now - minutes * kMinute;
    while (copies.size() > 1 && copies[1].first <= due)
        copies.pop_front();
    return copies.front().first <= due ? copies.front().second : nullptr;
}

}  // namespace tt
