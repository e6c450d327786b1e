// The push of a Level-1 market's quotes, and what the client's lists add to it.

#include "quotes/feedwire/api/MarketMessages.h"
#include "quotes/feedwire/api/ServerSession.h"
#include "quotes/feedwire/level2/Blocks.h"

#include <cstring>
#include <unordered_map>

namespace tt::feed {

namespace {

/// Poll rounds: the framework polls a session 20 times a second.
constexpr int kRoundsPerSecond = 20;
/// A market's answer goes in one poll round of this many, unless what the client shows has changed.
constexpr std::int64_t kPaceRounds = 6;
/// Rounds between two alarm scans, and between the turns of two rotating lists.
constexpr std::int64_t kListRounds = 120;
/// Rounds between two sends of a market's summary as a whole.
constexpr std::int64_t kSummaryRounds = 120;
/// What a second block of the same stock must leave free of an answer.
constexpr std::size_t kSecondBlockRoom = 80;
/// The alarm kinds of a Level-1 record.
constexpr int kAlarmKinds = 11;
/// A stamp that makes a list's first turn come at once.
constexpr std::int64_t kNever = -1'000'000'000;

/// The kinds that are worth a second block of the stock. A new high or low, or a burst of trades, is not while the
/// whole market goes out in the background anyway.
bool MarksTwice(SysAlarmType kind, bool inBackground)
{
    return kind == SysAlarmType::FastRise || kind == SysAlarmType::FastFall ||
           (kind >= SysAlarmType::NewHigh && !inBackground);
}

/// What the engine holds of a market: a new trading day, or the same one loaded again, is another generation.
struct Generation {
    int date = 0;
    int loads = 0;

    bool operator==(const Generation&) const = default;
};

Generation GenerationOf(const CVQTradeData& engine, int market)
{
    const VQHQDynamic_Head* head = engine.GetDynDataHead(market);
    return {head ? static_cast<int>(head->date) : 0, engine.GetLastLoadTimes(market)};
}

}  // namespace

struct ServerSession::MarketPush {
    int market = 0;
    bool allStocks = false;  ///< asked for by type 18: every stock, shown or not
    Generation generation;   ///< of the market that the client was sent
    std::vector<StockPosition> stocks;
    std::vector<StockPosition> shown;  ///< of a market of type 16: its summary and the stocks that the client shows
    Sweep sweep;
    bool ended = false;  ///< the client has been told that it holds the whole market
    int listsVersion = -1, seenLists = -1;
    std::int64_t rounds = 0, answeredAt = kNever;
    std::int64_t scannedAt = kNever, rotatedAt = kNever, listedAt = kNever;
    std::int64_t summedAt = 0;  ///< the first answers carry the summary anyway
    std::int64_t backgroundAt = kNever;
    std::size_t backgroundNext = 0;
    std::size_t rotating = 0;  ///< the rotating list whose turn it is
    /// What the alarm scan remembers of each stock: its time at the last scan, and what it has reported.
    std::unordered_map<StockPosition, std::pair<std::uint32_t, SysAlarmState>> scanned;
};

void ServerSession::OnMarketPush(const Packet& request)
{
    if (!Serves(request.head.Market()))
        return;
    Head head = request.head;
    if (Level(head.Market()) > 0) {
        head.type = TELEPACKET_MARKET_STATISTICS;
        head.argument = m_markets;
        return AnswerFullPush({head, {}});
    }
    const bool allStocks = head.type == TELEPACKET_MARKET_UPDATE;
    m_pushesAll = m_pushesAll || allStocks;
    std::erase_if(m_sentQuotes, [&](const auto& sent) { return MarketOf(sent.first) == head.Market(); });
    auto push = std::make_shared<MarketPush>(MarketPush{.market = head.Market(),
                                                        .allStocks = allStocks,
                                                        .generation = GenerationOf(m_engine, head.Market()),
                                                        .stocks = PositionsOf(MarketBit(head.Market()))});
    Open(head, [this, head, push] {
        StepMarketPush(head, *push);
        return true;
    });
}

void ServerSession::StepMarketPush(const Head& head, MarketPush& push)
{
    ++push.rounds;
    PushLists* lists = Subscriptions();
    // A paced market's answer waits for its round, but what the client has just come to show goes at once.
    const bool listsChanged = lists && std::exchange(push.seenLists, lists->Version()) != lists->Version();
    if (PacesMarketPushes() && !listsChanged && push.rounds - push.answeredAt < kPaceRounds)
        return;
    push.answeredAt = push.rounds;
    if (GenerationOf(m_engine, push.market) != push.generation)
        RestartMarketPush(push);
    ByteWriter blocks;
    int count = 0;
    // The lists of a client that takes every stock go ahead of the sweep, while the answer has room.
    if (lists && m_pushesAll) {
        count += PushPriorityLists(*lists, push.market, blocks);
        if (BackgroundSeconds() <= 0)
            count += PushRotatingList(*lists, push, blocks);
    }
    const int swept = Push(push.sweep, SweptStocks(lists, push), blocks, MarketPushSize());
    count += swept + PushSummary(push, swept > 0, blocks);
    if (lists) {
        count += ScanAlarms(*lists, push, blocks);
        count += PushListedStocks(*lists, push, blocks);
    }
    count += PushInBackground(push, blocks);
    if (count > 0)
        Answer(head, MakeBody(DynRecordsHead{static_cast<std::int16_t>(count)}, blocks.View()));
    if (!push.ended && push.sweep.settledAt >= 0) {
        Answer(head, BytesOf(DynRecordsHead{DynRecordsHead::EndOfData}));
        push.ended = true;
    }
}

void ServerSession::RestartMarketPush(MarketPush& push)
{
    const int market = push.market;
    std::erase_if(m_sentQuotes, [&](const auto& sent) { return MarketOf(sent.first) == market; });
    push = MarketPush{.market = market,
                      .allStocks = push.allStocks,
                      .generation = GenerationOf(m_engine, market),
                      .stocks = PositionsOf(MarketBit(market)),
                      .seenLists = push.seenLists,
                      .rounds = push.rounds,
                      .answeredAt = push.answeredAt};
    ForgetSummary(market);
}

void ServerSession::ForgetSummary(int market)
{
    // No market's clock stands before midnight.
    m_sentSummaries[static_cast<std::size_t>(market)] = {.time = -1};
}

// The summary goes whenever it changes; besides, while the market moves (or always, to a client that takes every
// stock), it goes whole every so often.
int ServerSession::PushSummary(MarketPush& push, bool found, ByteWriter& out)
{
    if (!(found || m_pushesAll) || push.rounds - push.summedAt < kSummaryRounds || out.Size() >= MarketPushSize())
        return 0;
    push.summedAt = push.rounds;
    ForgetSummary(push.market);
    return WriteRecordBlock(MakePosition(push.market, SummaryIndex), out) > 0;
}

// With background transmission on, the whole market goes out once in each interval, a piece in each answer, and
// then waits for the next.
int ServerSession::PushInBackground(MarketPush& push, ByteWriter& out)
{
    const int seconds = BackgroundSeconds();
    if (seconds <= 0 || push.rounds - push.backgroundAt < std::int64_t{seconds} * kRoundsPerSecond)
        return 0;
    int blocks = 0;
    for (; push.backgroundNext < push.stocks.size() && out.Size() < MarketPushSize(); ++push.backgroundNext)
        if (const StockPosition position = push.stocks[push.backgroundNext]; IndexOf(position) >= kFirstStockIndex)
            blocks += WriteWhole(position, out) > 0;
    if (push.backgroundNext >= push.stocks.size()) {
        push.backgroundNext = 0;
        push.backgroundAt = push.rounds;
    }
    return blocks;
}

std::size_t ServerSession::WriteWhole(StockPosition position, ByteWriter& out)
{
    m_sentQuotes.erase(position);
    return WriteRecordBlock(position, out);
}

// A market asked for with its changes only (type 16) sends the stocks that the client shows; once it shows others,
// the sweep goes round again, for those have changes that the client has not been sent.
std::span<const StockPosition> ServerSession::SweptStocks(const PushLists* lists, MarketPush& push)
{
    if (!lists || push.allStocks)
        return push.stocks;
    if (std::exchange(push.listsVersion, lists->Version()) != lists->Version()) {
        push.shown.clear();
        std::ranges::copy_if(push.stocks, std::back_inserter(push.shown), [&](StockPosition position) {
            return IndexOf(position) == SummaryIndex || lists->Watchers(position) > 0;
        });
        push.sweep.settledAt = -1;
    }
    return push.shown;
}

int ServerSession::WriteTwice(StockPosition position, ByteWriter& out)
{
    int blocks = WriteRecordBlock(position, out) > 0;
    if (out.Size() + kSecondBlockRoom < MarketPushSize())
        blocks += WriteRecordBlock(position, out) > 0;
    return blocks;
}

int ServerSession::PushPriorityLists(const PushLists& lists, int market, ByteWriter& out)
{
    int blocks = 0;
    for (const StockList& list : lists.PriorityLists())
        for (const StockPosition position : list.In(market))
            if (out.Size() < MarketPushSize() && CodeAt(position))
                blocks += WriteTwice(position, out);
    return blocks;
}

// Every so often, the stocks of the market that have changed since the last scan are tested for the alarms that the
// client has set; one that raises an alarm is sent, shown or not, so that the client sees it.
int ServerSession::ScanAlarms(PushLists& lists, MarketPush& push, ByteWriter& out)
{
    if (lists.AlarmLists().empty() || push.rounds - push.scannedAt < kListRounds)
        return 0;
    push.scannedAt = push.rounds;
    int blocks = 0;
    for (const AlarmList& alarms : lists.AlarmLists()) {
        if (!alarms.secondKey) {
            for (const StockPosition position : push.stocks)
                if (IndexOf(position) >= kFirstStockIndex && ScansType(alarms.ScanTypes(), TypeWordOf(position)))
                    blocks += EvaluateStockAlarms(alarms, position, push, out);
            continue;
        }
        // Only the stocks of the list that the alarms are set for, whatever their types.
        const auto named = std::ranges::find_if(lists.StockLists(), [&](const StockList& list) {
            return std::memcmp(list.key.data(), alarms.secondKey->data(), PushLists::kPageKeyBytes) == 0;
        });
        if (named != lists.StockLists().end())
            for (const StockPosition position : named->In(push.market))
                blocks += EvaluateStockAlarms(alarms, position, push, out);
    }
    return blocks;
}

int ServerSession::EvaluateStockAlarms(const AlarmList& alarms, StockPosition position, MarketPush& push,
                                       ByteWriter& out)
{
    const VQHQDynamic_Packet* record = RecordAt(m_engine.GetDynDataPacket(push.market), position);
    const VQHQStatistic_Packet* statistics = RecordAt(m_engine.GetStaDataPacket(push.market), position);
    if (!record || !statistics || out.Size() >= MarketPushSize())
        return 0;
    auto& [time, state] = push.scanned[position];
    if (std::exchange(time, record->timeWord) == record->timeWord)
        return 0;
    // The first kind that fires is the stock's alarm.
    for (int kind = 0; kind < std::min<int>(kAlarmKinds, std::ssize(alarms.items)); ++kind) {
        const SysAlarmParameter& item = alarms.items[static_cast<std::size_t>(kind)];
        const auto type = static_cast<SysAlarmType>(kind);
        SysAlarmResult result;
        if (item.active == 1 && EvaluateSysAlarm(*record, *statistics, &result, item, type, state))
            return MarksTwice(type, BackgroundSeconds() > 0) ? WriteTwice(position, out)
                                                             : WriteRecordBlock(position, out) > 0;
    }
    return 0;
}

// Clients that take every stock are sent their rotating lists in turn: one list every so often, from where it
// stopped in this market, as far as the answer has room.
int ServerSession::PushRotatingList(PushLists& lists, MarketPush& push, ByteWriter& out)
{
    std::vector<RotatingList>& rotating = lists.RotatingLists();
    if (rotating.empty() || push.rounds - push.rotatedAt < kListRounds)
        return 0;
    RotatingList& list = rotating[push.rotating % rotating.size()];
    std::size_t& cursor = list.cursors[static_cast<std::size_t>(push.market)];
    int blocks = 0;
    for (; cursor < list.positions.size() && out.Size() < MarketPushSize(); ++cursor)
        if (const StockPosition position = list.positions[cursor];
            MarketOf(position) == push.market && CodeAt(position))
            blocks += WriteTwice(position, out);
    if (cursor >= list.positions.size()) {
        cursor = 0;
        push.rotating = (push.rotating + 1) % rotating.size();
        push.rotatedAt = push.rounds;
    }
    return blocks;
}

// The push list's stocks go whole, whatever the client holds of them, once in each of its intervals.
int ServerSession::PushListedStocks(PushLists& lists, MarketPush& push, ByteWriter& out)
{
    PushList& listed = lists.Pushed();
    if (listed.positions.empty() || push.rounds - push.listedAt < std::int64_t{listed.seconds} * kRoundsPerSecond)
        return 0;
    std::size_t& cursor = listed.cursors[static_cast<std::size_t>(push.market)];
    int blocks = 0;
    for (; cursor < listed.positions.size() && out.Size() < MarketPushSize(); ++cursor) {
        const StockPosition position = listed.positions[cursor];
        if (MarketOf(position) != push.market || IndexOf(position) < kFirstStockIndex || !CodeAt(position))
            continue;
        blocks += WriteWhole(position, out) > 0;
    }
    if (cursor >= listed.positions.size()) {
        cursor = 0;
        push.listedAt = push.rounds;
    }
    return blocks;
}

}  // namespace tt::feed
