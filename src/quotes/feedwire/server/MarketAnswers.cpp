// A session's answers about whole markets and lists.

#include "quotes/feedwire/api/ListMessages.h"
#include "quotes/feedwire/api/ServerAlarms.h"
#include "quotes/feedwire/api/ServerSession.h"

#include <random>

namespace tt::feed {

namespace {

// OnMarketCodesEx sends a chunk as soon as it holds this many codes.
constexpr std::size_t CodesPerChunk = 200;

MarketSetup SetupOf(const Level2CodeTable& table)
{
    MarketSetup setup{table.kind, table.marketFlags};
    // Only the first count entries of the session arrays are in use.
    for (int n = 0; n < table.sessions.count; ++n)
        setup.sessions.push_back({table.sessions.starts[n], table.sessions.ends[n]});
    // The copy knows no bound of its own, so times must have room for all of dayPeriods.
    std::ranges::copy(table.dayPeriods, setup.constants.times.begin());
    return setup;
}

/// The page that a list shows, with a page before and after it for scrolling.
PricePage MakePage(const CVQTradeData& engine, const PriceTableRequest& request, const winInformation& list,
                   std::size_t mostRows, bool exact)
{
    // Made as large as the longest possible list, because the engine fills the rows in place; the
    // resize below cuts them to the number it gives back.
    std::vector<sort_Table> rows(mostRows);
    // A class that is neither a system class nor backed by a list of its own gives an empty page
    // instead of asking the engine.
    const bool known = engine.FindSystemClassTable(list.classType) || !list.classTable.members[ListKind::Today].empty();
    rows.resize(known ? engine.GetPriceTable(rows, list) : 0);
    const auto total = static_cast<int>(rows.size());

    int start = std::min(list.firstLine, total);
    if (list.lockWhileSorting && !list.cursorStock.code.empty()) {
        const auto focus = std::ranges::find(
            rows, engine.SearchStockCode(list.cursorStock.code, list.cursorStock.market), &sort_Table::position);
        if (const auto row = static_cast<int>(focus - rows.begin());
            row < total && (row < start || row >= start + list.visibleLines))
            start = row;
    }
    // With a start of 45 and 10 visible lines this covers rows 35 to 64, or 45 to 54 when the page
    // is exact, cut to the list's ends.
    const int around = exact ? 0 : list.visibleLines;
    const int first = std::max(start - around, 0), end = std::min(start + list.visibleLines + around, total);

    const auto small = [](int value) { return static_cast<std::int16_t>(value); };
    // The last number is the last row itself, not the one behind it, so an empty list gives -1.
    PricePage page{{request.classType, request.sortMode, request.minutePeriod, request.direction, request.showFocus,
                    request.sortField, 0, small(total), small(start), small(list.visibleLines), small(first),
                    small(end - 1)}};
    for (int row = first; row < end; ++row)
        page.positions.push_back(rows[row].position);
    return page;
}

/// The stocks that a page shows are counted as watched while it shows them.
class ShownRows {
public:
    // The lists may be null, and then nothing is counted. Otherwise they must outlive this object,
    // whose destructor still calls them.
    explicit ShownRows(PushLists* lists) : m_lists(lists) {}
    ~ShownRows() { Show({}); }
    // A copy would take its rows off the watch a second time.
    ShownRows(const ShownRows&) = delete;
    ShownRows& operator=(const ShownRows&) = delete;

    void Show(std::vector<StockPosition> rows)
    {
        if (!m_lists)
            return;
        // The new rows are counted before the old ones are released, so a stock that stays on the
        // page never drops out of the watch in between.
        std::ranges::for_each(rows, [this](StockPosition row) { m_lists->Watch(row); });
        std::ranges::for_each(m_rows, [this](StockPosition row) { m_lists->Unwatch(row); });
        m_rows = std::move(rows);
    }

private:
    PushLists* m_lists;
    std::vector<StockPosition> m_rows;
};

/// The rows of a page that its window shows, without those before and after them.
std::vector<StockPosition> VisibleRows(const PricePage& page)
{
    std::vector<StockPosition> rows;
    // Turns a row of the list into a place in positions, which begins at firstRow: a page start of
    // 45 with a first row of 35 shows the places 10 and up.
    const int first = page.head.pageStart - page.head.firstRow;
    for (int row = std::max(first, 0); row < first + page.head.pageLength && row < std::ssize(page.positions); ++row)
        rows.push_back(page.positions[static_cast<std::size_t>(row)]);
    return rows;
}

/// Room for every row that a page can sort: the securities of every market and their summaries.
std::size_t MostRows(const CVQTradeData& engine)
{
    std::size_t rows = 0;
    for (int market = 0; market < kMarketCount; ++market)
        rows += static_cast<std::size_t>(engine.GetStockItems(market)) + kFirstStockIndex;
    return rows;
}

}  // namespace

void ServerSession::OnMarketStatus(const Packet& request)
{
    SystemSettings settings{.classFiles = ClassFiles()};
    for (int market = 0; market < kMarketCount; ++market) {
        const VQHQDynamic_Head* head = m_engine.GetDynDataHead(market);
        // A market counts only when it is served and its data is open; without a head there is no
        // version to give.
        if (Serves(market) && head)
            settings.markets.push_back({market, VersionOf(*head), static_cast<std::uint8_t>(Level(market))});
        else if (market == SystemSettings::ClassMarket && !settings.classFiles.empty())
            settings.markets.push_back({market, {}, static_cast<std::uint8_t>(Level(tt::Market::SH))});
    }
    Answer(request.head, WriteSystemSettings(settings));
}

void ServerSession::OnServerInfo(const Packet& request)
{
    ServerInfo info{.classFiles = ClassFiles()};
    // Groups are numbered from 1, and a number without a table is left out.
    for (int group = 1; group <= static_cast<int>(ServerInfo::MostGroups); ++group)
        if (const auto table = m_engine.GetSystemClassGroup(group))
            info.groups.push_back({static_cast<std::uint8_t>(group), table->name});
    // An exchange that is not served or not open keeps the entry that ServerInfo starts with.
    for (const int market : {tt::Market::SZ, tt::Market::SH})
        if (const VQHQDynamic_Head* head = m_engine.GetDynDataHead(market); head && Serves(market))
            info.exchanges[static_cast<std::size_t>(market)] = {static_cast<std::uint32_t>(head->date),
                                                                static_cast<std::uint32_t>(head->tableStamp)};
    Answer(request.head, WriteServerInfo(info));
}

void ServerSession::OnLevel2Codes(const Packet& request)
{
    Level2TableChunk chunk{.market = ReadRecord<Level2TableRequest>(request.body).marketNumber};
    // The client still gets an answer, with a mark in place of the offset that says there is no
    // table.
    if (!Serves(static_cast<int>(chunk.market))) {
        chunk.offset = Level2TableChunk::NoTable;
        return Answer(request.head, BytesOf(chunk));
    }
    // The table is packed as a whole and then cut, so the client has to join all the pieces before
    // it can unpack them.
    const Bytes table = CompressLevel2CodeTable(m_engine.MakeCodeTable(static_cast<int>(chunk.market)));
    chunk.total = static_cast<std::uint32_t>(table.size());
    // The loop moves on by the length that its body has just set, so the length must be assigned
    // on every turn.
    for (std::size_t offset = 0; offset < table.size(); offset += chunk.length) {
        chunk.offset = static_cast<std::int32_t>(offset);
        chunk.length = static_cast<std::uint32_t>(std::min(table.size() - offset, PieceSize));
        Answer(request.head, MakeBody(chunk, ByteView(table).subspan(offset, chunk.length)));
    }
}

void ServerSession::OnMarketCodesEx(const Packet& request)
{
    const int market = request.head.Market();
    // A market that is served but not opened yet has no table to give either.
    const VQHQDynamic_Head* head = m_engine.GetDynDataHead(market);
    if (!Serves(market) || !head)
        return Answer(request.head, WritePlainTableChunk({.first = PlainTableChunk::NoTable}));
    const Level2CodeTable table = m_engine.MakeCodeTable(market);
    PlainTableChunk chunk{static_cast<int>(table.codes.size()), 0, VersionOf(*head), SetupOf(table)};
    // After the increment, row is the number of codes taken so far, which makes the comparison
    // with the total true at the last code. 450 codes go out as 200, 200 and 50, with a first of
    // 0, 200 and 400.
    for (int row = 0; const VQStockCode_Receive& code : table.codes) {
        chunk.codes.push_back({static_cast<std::int16_t>(kFirstStockIndex + row++), code.code, code.name, code.type,
                               static_cast<std::uint32_t>(code.lotSize), static_cast<std::int8_t>(code.decimals)});
        if (chunk.codes.size() == CodesPerChunk || row == chunk.total) {
            Answer(request.head, WritePlainTableChunk(chunk));
            chunk.codes.clear();
            chunk.first = row;
        }
    }
}

std::vector<StockPosition> ServerSession::PositionsOf(std::uint32_t markets) const
{
    std::vector<StockPosition> positions;
    for (int market = 0; market < kMarketCount; ++market)
        if (Serves(market) && markets & MarketBit(market))
            for (int index = SummaryIndex; index < kFirstStockIndex + m_engine.GetStockItems(market); ++index)
                positions.push_back(MakePosition(market, index));
    return positions;
}

unsigned ServerSession::RecordSections(int market) const
{
    // Markets at level 2 and Hong Kong carry the order counts as well.
    const bool orderCounts = Level(market) == 2 || market == tt::Market::HK;
    // The history statistics are taken out last, whatever the first half has put in, when the
    // session has no statistics to send.
    return (Send::Usual | (orderCounts ? Send::LevelCounts : 0u)) & ~(HasStatistics() ? 0u : Send::HistoryStatistics);
}

// While a push group sends a market's records, they are its alone: the client holds what the group's memory says.
std::size_t ServerSession::WriteRecordBlock(StockPosition position, ByteWriter& out)
{
    const int market = MarketOf(position);
    // A market above level 0 goes through the session's cache. While a group has it, nothing is
    // written, and Push takes the 0 for a security without news.
    if (Level(market) > 0)
        return m_groupMarkets & MarketBit(market)
                   ? 0
                   : m_cache->CompressStockData(position, RecordSections(market), false, out);
    // At level 0 the session keeps what it last sent, for summaries by market and for quotes by
    // position, and hands that to the packing.
    if (IndexOf(position) == SummaryIndex)
        return CompressDynQuoteRecord(m_engine, market, m_sentSummaries[market], out);
    return CompressDynQuoteRecord(m_engine, position, m_sentQuotes[position],
                                  {.statistics = HasStatistics(), .delayedHongKong = m_delayed.get()}, out);
}

// Goes round the securities, a block for each that has one, until a whole round has found nothing.
int ServerSession::Push(Sweep& sweep, std::span<const StockPosition> positions, ByteWriter& out, std::size_t budget)
{
    // A state of the data is known by this sum. A restart changes it too, so a sweep that had
    // settled begins again even without new quotes.
    const int changes = Changes() + m_restarts;
    int blocks = 0;
    // The budget is looked at before each block, so the last one may pass it. The next call goes
    // on where this one stopped, so the securities at the end of the list get their turn.
    for (std::size_t idle = 0; sweep.settledAt != changes && out.Size() < budget;) {
        // The test for an empty list must come first, as it keeps the modulo from dividing by
        // zero. Such a list settles at once.
        const bool found = !positions.empty() && WriteRecordBlock(positions[sweep.next++ % positions.size()], out) > 0;
        blocks += found;
        // Any find starts the count again. With three securities of which only the second has
        // news, the sweep visits 1, 2, 3, 1 and 2 before it settles.
        idle = found ? 0 : idle + 1;
        if (idle >= positions.size())
            sweep.settledAt = changes;
    }
    return blocks;
}

// The session pushes on its own until its client holds what a group's clients hold, and then the group pushes for it.
void ServerSession::AnswerFullPush(const Packet& request)
{
    // Judged by the lowest served market alone: at level 0 there, no full push is opened.
    if (Level(std::countr_zero(m_markets)) == 0)
        return;
    Open(request.head, [this, head = request.head, positions = PositionsOf(request.head.argument), sweep = Sweep{},
                        triedAt = -1, group = std::shared_ptr<GroupTicket>()]() mutable {
        // While the group holds, it delivers the records, and this step has nothing to do but stay
        // open.
        if (group && group->Holds())
            return true;
        // Dropping the ticket makes the session leave the group, which forgets the records of its
        // markets. The sweep has to start from the beginning then, to bring the client back to a
        // known state.
        if (std::exchange(group, nullptr))
            sweep = {};
        // Once the client holds every security, a session that may join a group catches up at once, for a client
        // that is always a few changes behind would never be in step with one.
        const bool catchUp = PushGroups() && sweep.next >= positions.size();
        // Without catching up, this runs once and sends at most one budget's worth; otherwise it
        // goes on until the sweep has settled.
        do {
            ByteWriter blocks;
            if (const int count = Push(sweep, positions, blocks))
                Answer(head, MakeBody(PushHead{.longCodes = LongCodesMark(m_form),
                                               .count = static_cast<std::uint16_t>(count)},
                                      blocks.View()));
        } while (catchUp && sweep.settledAt != Changes() + m_restarts);
        // Joining is tried only by a settled session, and once for each state of the data, so a
        // refusal is not repeated at every step.
        if (sweep.settledAt == Changes() + m_restarts && std::exchange(triedAt, sweep.settledAt) != sweep.settledAt)
            group = JoinPushGroup(head, positions);
        return true;
    });
}

std::shared_ptr<ServerSession::GroupTicket> ServerSession::JoinPushGroup(const Head& request,
                                                                         std::span<const StockPosition> positions)
{
    SharedPushes* groups = PushGroups();
    // A session belongs to one group at a time.
    if (!groups || m_pushMember)
        return nullptr;
    PushForm form{.request = request,
                  .version = m_decoderVersion,
                  .positions = m_form,
                  .periods = m_restarts > 0 ? std::optional(m_periods) : std::nullopt};
    // The markets come from the positions themselves, so the form names just those that the sweep
    // has covered.
    for (const StockPosition position : positions)
        form.markets |= MarketBit(MarketOf(position));
    for (int market = 0; market < kMarketCount; ++market) {
        if (!(form.markets & MarketBit(market)))
            continue;
        // A single market at level 0 rules the group out, because its records do not go through
        // the cache that is handed over below.
        if (Level(market) == 0)
            return nullptr;
        form.send[market] = RecordSections(market);
    }
    // The group gets the session's cache and the current state of the changes, which is why the
    // caller joins only after its sweep has settled.
    m_pushMember = groups->Join(form, *m_cache, positions, Changes(),
                                [this](const std::shared_ptr<const Bytes>& answers) { return DeliverPush(answers); });
    if (!m_pushMember)
        return nullptr;
    // Set only once the group has accepted the session. From here on WriteRecordBlock leaves these
    // markets to the group.
    m_groupMarkets = form.markets;
    return std::make_shared<GroupTicket>(*this, m_pushMember.get());
}

void ServerSession::LeavePushGroup()
{
    // The member goes first, then the cache forgets the markets it covered: the client got their
    // records through the group, so the session's own memory of them no longer fits. The exchange
    // hands the markets back to the session.
    m_pushMember.reset();
    m_cache->ForgetRecords(std::exchange(m_groupMarkets, 0));
}

ServerSession::GroupTicket::~GroupTicket()
{
    // The ticket ends only its own membership. If the session has left in the meantime or joined
    // again, this does nothing.
    if (session.m_pushMember.get() == member)
        session.LeavePushGroup();
}

void ServerSession::OnPriceTable(const Packet& request)
{
    const auto parts = ReadHeaded<PriceTableRequest>(request.body);
    if (!parts)
        return;
    // An explicit list is sent once for each of its versions.
    std::vector<StockPosition>& members = m_explicitLists[request.head.requestId];
    // Otherwise the codes are added to those already stored under this request number, so that a
    // long list may arrive in several requests.
    if (parts->head.listCount <= 0 || parts->head.listState == 1)
        members.clear();
    // Codes that the session does not know are passed over and do not count towards the list's
    // length.
    for (ByteReader in(parts->data); !in.AtEnd() && std::ssize(members) < parts->head.listCount;)
        if (const StockPosition position = DecodeBlockCode(in, m_form); Knows(position))
            members.push_back(position);

    winInformation list = PriceTableRequestToWinInfo(parts->head);
    // The open answer works on a copy, so a later request that changes the stored list does not
    // reach it.
    list.classTable.members[ListKind::Today] = members;
    list.minuteOptions = m_periods;
    // The rows are held through a shared pointer because they cannot be copied, and they leave the
    // watch when the step is dropped. A sortedAt of -1 makes the first step sort at once.
    Open(request.head, [this, head = request.head, asked = parts->head, list, sortedAt = -1, sortedSecond = 0,
                        sent = Bytes{}, shown = std::make_shared<ShownRows>(Subscriptions())]() mutable {
        // A clock that runs backwards, as over midnight, counts as rested too; otherwise the page
        // could stand still until the old second came round again.
        const bool rested = sortedAt < 0 || Seconds() - sortedSecond >= SortSeconds() || Seconds() < sortedSecond;
        // A list that the client sends later makes the page of its key sort again.
        const int changes = Changes() + (Subscriptions() ? Subscriptions()->Version() : 0);
        // The new state is noted only when rested. A change during the pause therefore still
        // differs afterwards and is not lost.
        if (rested && std::exchange(sortedAt, changes) != changes) {
            sortedSecond = Seconds();
            const PricePage page = MakePage(m_engine, asked, WithStoredList(list), MostRows(m_engine), m_exactPages);
            // Sorting again often gives the same page, and then nothing is sent and the watched
            // rows stay as they are.
            if (Bytes written = WritePricePage(page, m_form); written != sent) {
                shown->Show(VisibleRows(page));
                Answer(head, written);
                sent = std::move(written);
            }
        }
        return true;
    });
}

// A class that is no system class may be one of the lists that the client has sent, named by its key.
winInformation ServerSession::WithStoredList(winInformation list)
{
    std::vector<StockPosition>& members = list.classTable.members[ListKind::Today];
    // Runs at every sort and not once at the request, so a list that arrives later is found. A
    // page with members of its own or of a system class is left alone.
    if (const PushLists* lists = Subscriptions();
        lists && members.empty() && !m_engine.FindSystemClassTable(list.classType))
        if (std::optional<std::vector<StockPosition>> stored = lists->FindListByKey(list.classType))
            members = std::move(*stored);
    return list;
}

// The kinds at once, then every new alarm. Like a relay, the session lets its first polls pass, so that a client that
// has just taken the kinds is not sent the alarms in the same breath.
void ServerSession::AnswerSystemAlarms(const Packet& request)
{
    constexpr int QuietPolls = 11;
    const ServerAlarms* watched = SystemAlarms();
    // The alarms need a source and at least one of the two mainland exchanges.
    if (!watched || (!Serves(tt::Market::SZ) && !Serves(tt::Market::SH)))
        return;
    const ServerAlarms& alarms = *watched;
    SystemAlarmsHead kinds{.content = SystemAlarmsHead::KindList,
                           .itemSize = SystemAlarmsHead::KindSize,
                           .ringCapacity = ServerAlarms::kCapacity,
                           .count = static_cast<std::uint32_t>(alarms.Kinds().size())};
    std::random_device random;
    for (std::uint8_t& byte : kinds.guid)
        byte = static_cast<std::uint8_t>(random());
    // Sent before the answer is opened, so the kinds are at the client ahead of the first alarm.
    Answer(request.head, MakeBody(kinds, BytesOfAll(alarms.Kinds())));
    // The alarms are held by reference and must outlive the open answer. A seen of -1 lies before
    // the first alarm.
    Open(request.head, [this, &alarms, request = request.head, polls = 0, seen = std::int64_t{-1}]() mutable {
        // Polls 1 to 11 do not even ask for alarms; the twelfth is the first that can send some.
        if (++polls <= QuietPolls)
            return true;
        const std::vector<VQSystemAlarm_Result> fresh = alarms.Since(seen);
        if (fresh.empty())
            return true;
        const SystemAlarmsHead head{.itemSize = SystemAlarmsHead::AlarmSize,
                                    .ringCapacity = ServerAlarms::kCapacity,
                                    .count = static_cast<std::uint32_t>(fresh.size())};
        Answer(request, MakeBody(head, BytesOfAll(fresh)));
        return true;
    });
}

}  // namespace tt::feed
