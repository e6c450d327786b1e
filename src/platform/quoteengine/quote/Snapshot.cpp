// Whole quotes, of today and of past days.
#include "platform/quoteengine/quote/QuoteSource.h"

#include <cstring>
#include <type_traits>

namespace tt {
using namespace engine;

namespace {

// Each mover keeps its place among the five: one without a code, or whose market is not found,
// becomes an empty mover where it stands, and the later ones do not move up.
void FillMovers(std::array<QuoteMover, 5>& shown, const std::array<IndexMover, 5>& movers, State& state)
{
    // Only indexes have movers: the others' quotes are cleared at once, where they hold any. A mover without a code is
    // all clear, as it is written below; clearing all five whole at each quote took a twentieth of a quote's time.
    if (std::ranges::all_of(movers, [](const IndexMover& mover) { return mover.code.empty(); })) {
        for (QuoteMover& mover : shown) {
            if (!mover.code.empty())
                mover = {};
        }
        return;
    }
    std::ranges::transform(movers, shown.begin(), [&](const IndexMover& mover) -> QuoteMover {
        const MarketData* market = mover.code.empty() ? nullptr : state.Market(mover.market);
        if (!market)
            return {};
        // The shown name comes from the mover's own market's code table, and the code itself
        // stands in where the table lacks it. The change is divided by 100, so a stored 250 is
        // shown as 2.5.
        const VQStockCode_Packet* code = market->history.Find(mover.code);
        return {market->settings.flag, mover.code, code ? code->name.view() : mover.code.view(),
                static_cast<float>(mover.change) / 100};
    });
}

/// Whether an index's breadth names any of its movers.
bool HasMovers(const IndexBreadth& breadth)
{
    const auto named = [](const IndexMover& mover) { return !mover.code.empty(); };
    return std::ranges::any_of(breadth.leaders, named) || std::ranges::any_of(breadth.laggers, named);
}

/// Of a live security's record (`live`) or a past day's.
std::string_view StatusText(const KrvDynamicData_Packet& r, const MarketData& market, bool live)
{
    // A text in the record goes before all else. A past day's record and an index return here even
    // with an empty text, so neither is ever worked out to be halted.
    if (!r.text.empty() || !live || IsIndex(r.type))
        return r.text;
    // A security that no quote has reached yet is not known to be halted; one with a price is not, whatever the
    // market's time, which is looked up only for the others.
    const bool quoted = r.last > 0 || r.book.bid.prices[0] > 0 || r.book.ask.prices[0] > 0;
    if (quoted || r.time <= 0)
        return "";
    // The same choice of sessions as QuoteSource::Sessions(), made here because Fill() asks for
    // the text without a QuoteSource.
    const exchange_time& sessions = r.sessions.count > 0 ? r.sessions : market.settings.sessions;
    // Example: a stock with a time but no last, bid or ask price gets the halted text while the
    // market's time falls in slot 1, and an empty text while the slot is 0.
    return MinuteSlot(sessions, market.summary.time) > 0 ? "停牌" : "";
}

/// Readies a quote for FillQuote(), which writes all else: what it writes only for some securities starts afresh, and
/// what the list that shows the quote has written into it stays. The quote is not made again whole: clearing its 4 KB
/// of values, which FillQuote() writes every one of at once, cost a read a tenth of its time.
void Rename(stock_hq& quote, const VQStockCode_Packet& code)
{
    static_assert(sizeof(stock_hq) == 5704, "a new member of a quote is to be written by FillQuote() or cleared here");
    NameQuote(quote, code);
    quote.reread = false;
    // FillQuote() sets these three where a security has them and never resets them. Without the
    // resets, a quote used again for another security would go on showing the former one's queues
    // or contract.
    quote.queues.reset();
    quote.contract.reset();
    quote.brokerQueue.reset();
}

/// Copies a kept quote whole. What only some securities have (the queues, a contract, a broker queue) is copied only
/// where the quote has it: a plain copy writes their room too, a ninth of the quote, also where they are absent.
void CopyQuote(stock_hq& quote, const stock_hq& kept)
{
    static_assert(std::is_trivially_copyable_v<stock_hq>);
    // The copy below takes everything before `queues` as one block, so a plain member placed after
    // `queues` would be left out of it.
    static_assert(offsetof(stock_hq, queues) > offsetof(stock_hq, lastClose) &&
                      offsetof(stock_hq, contract) > offsetof(stock_hq, queues) &&
                      offsetof(stock_hq, brokerQueue) > offsetof(stock_hq, contract),
                  "the members that some securities have come last");
    // This also overwrites the row numbers and the mark that a list has written into the quote, so
    // Fill() saves them before the call and puts them back after it.
    std::memcpy(static_cast<void*>(&quote), &kept, offsetof(stock_hq, queues));
    const auto copy = [](auto& to, const auto& from) {
        if (from)
            to = *from;
        else
            to.reset();
    };
    // Where the kept quote lacks one of these, the target's is reset, so nothing stays from what
    // the quote showed before.
    copy(quote.queues, kept.queues);
    copy(quote.contract, kept.contract);
    copy(quote.brokerQueue, kept.brokerQueue);
}

}  // namespace

// Gathers what a quote is made from beside the security's record and code, so that a kept quote
// can be told from an outdated one. Anything more that FillQuote() comes to read from the market
// or the state belongs here too, unless Fill() refreshes it after a copy.
QuoteCache::Surroundings QuoteCache::SurroundingsOf(const State& state, Security security, const MinuteOptions& options)
{
    const MarketData& market = *security.market;
    const SecurityExtras& extras = security.Extras();
    // A market's table may be too short to hold the index; its close and type then count as 0 and
    // the record is not touched.
    const bool hasIndex = market.records.Size() > kFirstStockIndex;
    // Of the linked securities the count is kept, and of the company figures the pointer, so these
    // two compare by number and by address. The Shanghai sessions are included because FillQuote()
    // falls back on them when a security's own are not usable.
    return {.previousValue = market.previousValue,
            .basketValue = extras.basketValue,
            .linked = extras.linked.size(),
            .finance = extras.finance,
            .basketFigures = extras.basketFigures,
            .options = options,
            .date = market.head.date,
            .level = market.level,
            .bookKind = market.settings.kind,
            .indexPreviousClose = hasIndex ? market.records[kFirstStockIndex].previousClose : 0,
            .indexType = hasIndex ? market.records[kFirstStockIndex].type : 0,
            .headChanges = market.headChanges,
            .sessions = market.settings.sessions,
            .firstSessions = state.markets[Market::SH].settings.sessions};
}

// Compares bytes, not values: a 0.0 and a -0.0 count as different, which costs no more than making
// the quote once again.
bool QuoteCache::Surroundings::operator==(const Surroundings& o) const
{
    // What lies beyond the last member is the room that rounds the size up.
    constexpr std::size_t kLength = offsetof(Surroundings, firstSessions) + sizeof(exchange_time);
    // The four eight-byte members are the two values, the linked count and the finance pointer;
    // the six integers run from the date to the head changes. A new member has to be added to this
    // sum, and one placed after `firstSessions` would not be compared unless kLength is moved on.
    static_assert(kLength == 4 * sizeof(double) + sizeof(BasketFundamentals) + sizeof(MinuteOptions) +
                                 6 * sizeof(std::int32_t) + 2 * sizeof(exchange_time),
                  "no room between the members, whose bytes are compared");
    // 14 doubles and two integers make 120 bytes with no gap, so no unset padding inside the
    // figures can make equal surroundings look different.
    static_assert(sizeof(BasketFundamentals) == 14 * sizeof(double) + 2 * sizeof(std::int32_t));
    return std::memcmp(this, &o, kLength) == 0;
}

namespace {

/// Whether a live security's whole quote holds its Level-2 queues.
bool ReadsQueues(const KrvDynamicData_Packet& record, const MarketData& market)
{
    // The level is part of the surroundings, so a quote kept at level 1 is not used once the
    // market is at level 2.
    return market.level >= 2 && !IsIndex(record.type);
}

}  // namespace

// The change count is compared first, being the cheapest. The whole code record is compared as
// well, since the quote's names are taken from it and may change while the position stays.
bool QuoteCache::Entry::MadeFrom(Security security, const Surroundings& around) const
{
    return changes == security.Extras().changes && surroundings == around &&
           std::ranges::equal(BytesOf(code), BytesOf(security.Code()));
}

// Does not write the entry's position, which EntryOf() has set. `around` has to be what held when
// the quote was made, or a later MadeFrom() would compare against the wrong state.
void QuoteCache::Entry::Take(Security security, const Surroundings& around, const stock_hq& made)
{
    changes = security.Extras().changes;
    code = security.Code();
    surroundings = around;
    quote = made;
}

// Gives the security its own entry, or the next place of a ring of kSize. A new place still holds
// its former owner's quote under the new position, so the caller has to call Take() at once.
QuoteCache::Entry& QuoteCache::EntryOf(Security security)
{
    // A reference, so that the place chosen below is remembered in the security's extras.
    int& place = security.Extras().cachedQuote;  // the cache's own
    // The place alone proves nothing. If A had place 0 and the ring has since given it to B, A
    // still remembers 0, but the entry's position is B's, and A is given a new place.
    if (place >= 0 && m_entries[place]->position == security.Code().position)
        return *m_entries[place];
    // Entries are made one at a time until the ring is full. This needs m_next to run in step with
    // their number, so that the place it names exists. Each entry is allocated by itself, so a
    // reference to one stays valid while the vector grows.
    if (m_entries.size() < kSize)
        m_entries.push_back(std::make_unique<Entry>());
    // After place kSize - 1 comes 0, so the place given out longest ago is the next to be reused,
    // however recently its quote was read.
    place = std::exchange(m_next, (m_next + 1) % kSize);
    m_entries[place]->position = security.Code().position;
    return *m_entries[place];
}

// Takes one of three ways: a security with instrument fields is made anew at each read, one not
// read lately is made but not kept, and one read repeatedly is copied from its entry or made and
// kept there.
void QuoteCache::Fill(stock_hq& quote, State& state, Security security, const MinuteOptions& options)
{
    const VQStockCode_Packet& code = security.Code();
    const KrvDynamicData_Packet& record = security.Record();
    // Rename() has to come first: it resets what FillQuote() sets for some securities only.
    const auto make = [&] {
        Rename(quote, code);
        FillQuote(quote, QuoteSource::Live(state, security, options));
    };
    // Their fields read other securities, whose changes their own records do not show.
    if (HasInstrumentFields(record, *security.market)) {
        make();
        return;
    }
    // Reads are numbered, and each security remembers the number of its latest one; 0 stands for
    // never read.
    const std::uint64_t lastRead = std::exchange(security.Extras().lastQuoteRead, ++m_reads);
    // Keeping a quote pays only if it is read again before the ring comes round. A list of kSize +
    // 1 rows read in turn comes back to each row after kSize + 1 reads, so its rows are not kept
    // and do not push out others.
    const bool readAgain = lastRead > 0 && m_reads - lastRead <= kSize;
    const int place = security.Extras().cachedQuote;
    // The same test of ownership as in EntryOf(), but without taking a place.
    const bool kept = place >= 0 && m_entries[place]->position == code.position;
    if (!kept && !readAgain) {
        make();
        return;
    }
    // Gathered only from here on, so a single read does not pay for it. It is also taken before
    // make(), so the entry records what the quote was made from.
    const Surroundings around = SurroundingsOf(state, security, options);
    if (kept && m_entries[place]->MadeFrom(security, around)) {
        // What the list that shows the quote has written into it stays.
        const auto row = quote.rowNumber;
        const auto investmentRow = quote.investmentRow;
        const bool marked = quote.marked;
        CopyQuote(quote, m_entries[place]->quote);
        quote.rowNumber = row;
        quote.investmentRow = investmentRow;
        quote.marked = marked;
        // The row number is held twice, as a member and among the values, and the copy has
        // replaced both.
        quote[Field::RowNumber] = row;
        // The names of an index's movers and the halted text come from elsewhere: the movers' code tables and the
        // market's time.
        if (HasMovers(record.breadth)) {
            FillMovers(quote.leaders, record.breadth.leaders, state);
            FillMovers(quote.laggers, record.breadth.laggers, state);
        }
        quote.statusText = StatusText(record, *security.market, true);
        return;
    }
    // Reached when the entry is outdated or there is none yet. An outdated entry whose security
    // was not read lately stays as it is, and MadeFrom() goes on refusing it.
    make();
    if (readAgain)
        EntryOf(security).Take(security, around, quote);
}

void engine::FillQuoteState(stock_hq& quote, const QuoteSource& q)
{
    const KrvDynamicData_Packet& r = q.record;
    const auto held = [&](StreamKind kind) { return r.stream(kind).held.records; };
    quote.time = r.time;
    quote.date = q.Date();
    // The extras are what tells a live security from a past day, here and in the lines below.
    quote.fromHistory = !q.extras;
    quote.bookLevels = static_cast<std::int8_t>(q.market.settings.kind);
    quote.dataLevel = static_cast<std::uint8_t>(q.market.level);
    quote.linkedCount = q.extras ? static_cast<std::int32_t>(q.extras->linked.size()) : 0;
    // The flag is added and never taken away here, so a quote that is used again keeps it until
    // its type is written afresh.
    if (quote.linkedCount > 0)
        quote.type |= SecurityType::HasWarrantsFlag;
    quote.tickCount = held(StreamKind::Ticks);
    quote.minuteCount = held(StreamKind::Minutes);
    // Never below the tick count: with 120 matches and 300 ticks held, it is 300.
    quote.matchCount = std::max(held(StreamKind::Matches), quote.tickCount);
    quote.stepCount = held(StreamKind::Steps);
    quote.queueCount = held(StreamKind::Queues);
    quote.orderCount = held(StreamKind::Orders);
    // Up goes before down and buy before sell, should a record have both bits set.
    quote.trend = r.status & TradeStatus::Up ? 'u' : r.status & TradeStatus::Down ? 'd' : ' ';
    quote.side = r.status & TradeStatus::Buy ? 'B' : r.status & TradeStatus::Sell ? 'S' : 0;
    quote.fullPriceQuoted = IsQuotedInFull(r.type);
    quote.statusText = StatusText(r, q.market, q.extras != nullptr);
    quote.finance = q.Finance();
    quote.book = r.book;
    // The unscaled counts, beside Field::Volume and Field::Amount, which are given in lots and ten
    // thousands.
    quote.rawVolume = static_cast<double>(r.volume);
    quote.rawAmount = static_cast<double>(r.amount);
    // This is the previous close for contracts too, where Field::PreviousClose gives the previous
    // settlement price if there is one. The two can therefore differ within one quote.
    quote.lastClose = PriceValue(r.previousClose);
}

void engine::FillQuote(stock_hq& quote, const QuoteSource& q)
{
    const KrvDynamicData_Packet& r = q.record;
    FillQuoteState(quote, q);
    // Writes every value, so it has to run before FillInstrumentFields(), which replaces some of
    // them, and before the row number is put back.
    FillFieldValues(quote.values, q);
    FillInstrumentFields(quote.values, q);
    quote[Field::RowNumber] = quote.rowNumber;

    FillMovers(quote.leaders, r.breadth.leaders, q.state);
    FillMovers(quote.laggers, r.breadth.laggers, q.state);
    quote.askChanges = r.askChanges;
    quote.bidChanges = r.bidChanges;
    // One to four sessions are usable. A count of 0 or 5 makes the quote take the Shanghai
    // market's sessions.
    const auto usable = [](const exchange_time& sessions) { return sessions.count >= 1 && sessions.count <= 4; };
    quote.sessions = usable(q.Sessions()) ? q.Sessions() : q.state.markets[Market::SH].settings.sessions;
    if (q.extras && ReadsQueues(r, q.market))
        quote.queues = r.queues;
    // Any one of the three is enough: a contract with a trade code but no strike price is still
    // copied.
    if (r.contract.strike > 0 || !r.contract.tradeCode.empty() || r.contract.expiryDate > 0)
        quote.contract = r.contract;
    if (q.extras && q.market.number == Market::HK && !IsIndex(r.type))
        quote.brokerQueue = r.brokerQueue;
}

// values[i] answers fields[i], so `values` has to be at least as long as `fields`; the callers see
// to that. An id may occur twice.
void engine::FillFields(std::span<const int> fields, std::span<double> values, const QuoteSource& q)
{
    // Ids from kQuoteFieldCount up are company figures, some of which may need the current price.
    // Without company figures they are 0.
    const auto summaryValue = [&](int field, double current) {
        const BaseData_HZ* finance = q.Finance();
        return finance ? BaseFieldValue(*finance, field, current) : 0;
    };
    if (!HasInstrumentFields(q)) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const int field = fields[i];
            if (ListFieldValue(q, field, values[i]))
                continue;
            // The order of the tests matters: negative ids also pass the second one, so
            // FieldValue() is asked for them as well, and the last 0 is not what answers them.
            values[i] = field == Field::RowNumber  ? 0
                        : field < kQuoteFieldCount ? FieldValue(q, field)
                        : field >= 0               ? summaryValue(field, q.Current())
                                                   : 0;
        }
        return;
    }
    // Their fields are worked out together, and may replace the plain ones.
    std::array<double, kQuoteFieldCount> all;
    // The array starts unset, so every value is written before FillInstrumentFields() works on it.
    for (int field = 0; field < kQuoteFieldCount; ++field)
        all[field] = FieldValue(q, field);
    FillInstrumentFields(all, q);
    all[Field::RowNumber] = 0;
    // Taken from the finished values and not from QuoteSource::Current(), as the instrument fields
    // may have replaced either price. With a last price of 0 and a previous close of 12.5 it is
    // 12.5.
    const double current = all[Field::Last] > 0 ? all[Field::Last] : all[Field::PreviousClose];
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int field = fields[i];
        values[i] = field < 0 ? 0 : field < kQuoteFieldCount ? all[field] : summaryValue(field, current);
    }
}

// Without a period the record has no prices or date; ReadVQHistoryTickData() then adds the date
// and the previous close and builds the rest from ticks.
KrvDynamicData_Packet engine::PastRecord(const VQStockCode_Packet& code, const VQHQHistory_Packet* period)
{
    KrvDynamicData_Packet record{.code = code.code,
                                 .name = code.name,
                                 .type = code.type,
                                 .lotSize = code.lotSize,
                                 .market = code.market,
                                 .decimals = static_cast<std::int8_t>(code.decimals)};
    if (!period)
        return record;
    record.date = period->date;
    record.previousClose = period->previousClose;
    record.open = period->open;
    record.high = period->high;
    record.low = period->low;
    record.last = period->close;
    record.trades = period->trades;
    record.volume = period->volume();
    record.amount = period->amount();
    // The share is in ten-thousandths: of a volume of 8000 with a share of 2500, 2000 is bought.
    // The sold part is the remainder, so the two add up to the volume whatever the rounding.
    record.buyVolume = Saturated<std::int64_t>(record.volume * (period->buyShare / 10000.0));
    record.sellVolume = record.volume - record.buyVolume;
    record.volumeRatioBase = period->volumeRatioBase;
    // One stored price serves two ends: for a contract it is the settlement price, for other
    // securities that are not indexes the net value. The counts are read for indexes only.
    const auto& counts = period->breadth;
    if (IsIndex(code.type))
        record.breadth = {counts[0], counts[1], counts[2], counts[3]};
    else if (IsContract(code.type))
        record.book = {.settlement = period->extraPrice(), .openInterest = period->openInterest};
    else
        record.extension[Extension::NetValue] = period->extraPrice();
    return record;
}

const VQHQHistory_Packet* engine::FindPastPeriod(const VQPriceListDateTable* table, const VQStockCode_Packet& code)
{
    if (!table)
        return nullptr;
    const auto& records = table->records[MarketOf(code.position)];
    // A binary search, which needs the market's records sorted by full code. It finds the first
    // code not below the one sought, hence the test for equality. The result points into the table
    // and is valid only as long as the table's records are.
    const auto found = std::ranges::lower_bound(records, code.code.view(), {}, &VQHQHistory_Packet::fullCode);
    return found != records.end() && found->fullCode() == code.code.view() ? &*found : nullptr;
}

StockPosition CVQTradeData::GetVQStockDynData(stock_hq& quote, StockPosition position,
                                              const MinuteOptions& options) const
{
    const auto lock = Lock();
    return GetVQStockDynDataWhileLocked(quote, position, options);
}

// The caller has to hold the lock. Although the method is const, Fill() changes the kept quotes,
// their read numbers and the securities' extras, so the lock is needed for reading too.
StockPosition CVQTradeData::GetVQStockDynDataWhileLocked(stock_hq& quote, StockPosition position,
                                                         const MinuteOptions& options) const
{
    const Security security = m_state->At(position);
    if (!security)
        return kNoPosition;
    m_state->quotes.Fill(quote, *m_state, security, options);
    return position;
}

// Makes a list row without the kept quotes: names, state and the named values. All other values,
// the movers, queues, contract and sessions stay as the quote had them, so they are not to be
// relied on. The caller has to hold the lock.
StockPosition CVQTradeData::GetQuoteRowWhileLocked(stock_hq& quote, StockPosition position, std::span<const int> fields,
                                                   const MinuteOptions& options) const
{
    const Security security = m_state->At(position);
    if (!security)
        return kNoPosition;
    NameQuote(quote, security.Code());
    const QuoteSource source = QuoteSource::Live(*m_state, security, options);
    FillQuoteState(quote, source);
    std::array<double, kQuoteFieldCount> values;
    // At most kQuoteFieldCount fields are read; any beyond that number are dropped.
    const std::span<double> read = std::span(values).first(std::min(fields.size(), values.size()));
    FillFields(fields.first(read.size()), read, source);
    for (std::size_t i = 0; i < read.size(); ++i) {
        // The results stand in the order of `fields` and are now put at their ids. An id outside
        // the quote's values has no place there and is passed over.
        if (fields[i] >= 0 && fields[i] < kQuoteFieldCount)
            quote[fields[i]] = read[i];
    }
    // FillFields() gives 0 for the row number, so it is written again from the member.
    quote[Field::RowNumber] = quote.rowNumber;
    return position;
}

StockPosition CVQTradeData::GetQuoteFields(StockPosition position, std::span<const int> fields,
                                           std::span<double> values, const MinuteOptions& options) const
{
    const auto lock = Lock();
    const Security security = m_state->At(position);
    // A buffer that is too short is refused before anything is written, with the same answer as an
    // unknown position.
    if (!security || values.size() < fields.size())
        return kNoPosition;
    FillFields(fields, values, QuoteSource::Live(*m_state, security, options));
    return position;
}

StockPosition CVQTradeData::GetQuoteFields(std::string_view code, std::string_view market, std::span<const int> fields,
                                           std::span<double> values, const MinuteOptions& options,
                                           std::uint32_t* type) const
{
    const auto lock = Lock();
    return GetQuoteFieldsWhileLocked(code, market, fields, values, options, type);
}

StockPosition CVQTradeData::GetQuoteFieldsWhileLocked(std::string_view code, std::string_view market,
                                                      std::span<const int> fields, std::span<double> values,
                                                      const MinuteOptions& options, std::uint32_t* type) const
{
    const StockPosition position = SearchToday(*m_state, code, market);
    const Security security = m_state->At(position);
    if (!security || values.size() < fields.size())
        return kNoPosition;
    // Written on success only, so the caller's value stays after a failed search; null means that
    // the type is not wanted.
    if (type)
        *type = security.Record().type;
    FillFields(fields, values, QuoteSource::Live(*m_state, security, options));
    return position;
}

void CVQTradeData::GetInvestPriceData(stock_hq& quote, int row, const winInformation& list) const
{
    const auto lock = Lock();
    // Touches the values alone; the quote's names, state and book stay as they were.
    FillHoldingFields(quote.values, *m_state, list, row);
}

StockPosition CVQTradeData::GetVQStockHistoryStockHQ(stock_hq& quote, StockPosition position,
                                                     const VQPriceListDateTable* table) const
{
    const auto lock = Lock();
    const MarketData* market = m_state->Market(MarketOf(position));
    // The code is looked up in the market's code table, not among the live records.
    const VQStockCode_Packet* code = market ? market->history.At(position) : nullptr;
    if (!code)
        return kNoPosition;
    // May be null. The quote is then still filled, with names but no prices, and the position is
    // returned as usual.
    const VQHQHistory_Packet* period = FindPastPeriod(table, *code);
    // The source holds this record by reference, so it has to outlive the call of FillQuote().
    const KrvDynamicData_Packet record = PastRecord(*code, period);
    Rename(quote, *code);
    FillQuote(quote, QuoteSource::Past(*m_state, *market, record, GetBaseData_HZ(code->code, code->market), period));
    return position;
}

bool CVQTradeData::ReadVQHistoryTickData(std::string_view code, std::string_view market,
                                         VQHistoryTickData_Head& head) const
{
    VQStockCode_Packet listed;
    // Cleared before the search, so a failed call does not leave the ticks of an earlier one.
    head.ticks.clear();
    if (SearchStockCodeLS(code, market, &listed) == kNoPosition)
        return false;
    DayRecords<VQTickData_Packet> day = ReadVQTickData(listed.code, listed.market, head.date);
    KrvDynamicData_Packet record = PastRecord(listed);
    // The date of the ticks that were read, which is what the quote will show, not the date asked
    // for.
    record.date = day.date;
    record.previousClose = day.previousClose;
    record.volumeRatioBase = day.volumeRatioBase;
    // After the last tick the record stands as at the end of the day; the ticks have to be in
    // order of time for that.
    for (const VQTickData_Packet& tick : day.records)
        AdvanceRecord(record, tick);

    // Taken only now, so this method does not hold it while it reads and replays the ticks. The
    // state is read from here on.
    const auto lock = Lock();
    // The quote is replaced whole, which is why Rename() is not needed before FillQuote().
    head.quote = QuoteOfCode(listed);
    const BaseData_HZ* finance = GetBaseData_HZ(listed.code, listed.market);
    FillQuote(head.quote,
              QuoteSource::Past(*m_state, m_state->markets[MarketOf(listed.position)], record, finance, nullptr));
    // FillQuote() has just written the counts of the record's streams, which do not describe the
    // ticks read here. The size also has to be taken before the ticks are moved out below.
    head.quote.tickCount = head.quote.matchCount = static_cast<std::int32_t>(day.records.size());
    // Read after FillQuote(), which settles which sessions are usable.
    head.sessions = head.quote.sessions;
    head.previousClose = static_cast<float>(PriceValue(day.previousClose));
    head.volumeRatioBase = static_cast<std::int32_t>(day.volumeRatioBase);
    head.shareBase = Saturated<std::int32_t>(head.quote.price(Field::CirculatingShares));
    head.ticks = std::move(day.records);
    // False for a day without ticks, though the quote has been filled by then.
    return !head.ticks.empty();
}

void engine::AdvanceRecord(KrvDynamicData_Packet& record, const VQTickData_Packet& tick)
{
    // A tick without a price changes nothing, not even the time or the volume.
    if (tick.price <= 0)
        return;
    // Has to be known before the last price is replaced below.
    const bool first = record.last <= 0;
    record.time = tick.seconds();
    record.status =
        static_cast<std::uint8_t>((tick.isBuy() ? TradeStatus::Buy : 0) | (tick.isSell() ? TradeStatus::Sell : 0));
    // Example: a first tick at 1010 with open 1000, high 1015 and no low gives open 1000, high
    // 1015, low 1010. A second at 990 with low 985 leaves the open and takes the low to 985.
    record.open = first ? (tick.open > 0 ? tick.open : tick.price) : record.open;
    record.high = std::max({record.high, tick.high, tick.price});
    // On the first tick the record's low is still 0 and would win every comparison, so the price
    // stands in for it; likewise for a tick without a low.
    record.low = std::min({first ? tick.price : record.low, tick.low > 0 ? tick.low : tick.price, tick.price});
    record.previousTickPrice = std::exchange(record.last, tick.price);
    // The trades, volumes and amount replace the former ones and are not added up: a tick's
    // figures count as the day's totals so far.
    record.trades = static_cast<std::int32_t>(tick.trades);
    record.volume = Saturated<std::int64_t>(tick.volume);
    record.amount = Saturated<std::int64_t>(tick.amount);
    record.buyVolume = tick.buyVolume;
    record.sellVolume = tick.sellVolume;
    record.lastVolume = tick.lastVolume;
    // Copies all of the tick's extension to the front of the record's, which therefore has to be
    // at least as long.
    std::ranges::copy(tick.extension, record.extension.begin());
    record.book = tick.book;
    record.breadth = tick.breadth;
}

}  // namespace tt
