// Snapshots, live records and the sorted lists of them.

#include "quotes/hub/api/CalcField.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassServices.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/QuoteFieldNames.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/service/MarketFiles.h"
#include "quotes/hub/service/analysis/Analysis.h"
#include "quotes/hub/service/commands/Commands.h"

namespace tt::quotes {
namespace {

constexpr std::uint32_t kNoPriceLimitsBit = 0x40, kFutureBits = 0x70;
constexpr int kIndexFutureDecimals = 1;

StockPosition FillLiveQuote(StockPosition position, stock_hq& quote)
{
    return Engine().GetVQStockDynData(quote, position, DataService().GetMinutePeriods());
}

/// The same under the engine's lock, which the minute options are set under too.
StockPosition FillLiveQuoteWhileLocked(StockPosition position, stock_hq& quote)
{
    return Engine().GetVQStockDynDataWhileLocked(quote, position, DataService().MinutePeriodsWhileLocked());
}

/// Leaves a quote of what is not listed today with its names alone: the history table's, or else the caller's.
void FillUnlistedQuote(Code code, MarketText market, stock_hq& quote)
{
    VQStockCode_Packet record;
    if (Engine().SearchStockCodeLS(code, market, &record) == kNoPosition) {
        quote.values = {};
        quote.book = {};
        quote.date = quote.tickCount = quote.minuteCount = quote.matchCount = 0;
        quote.stepCount = quote.queueCount = quote.orderCount = 0;
        quote.finance = nullptr;
        quote.queues.reset();
        quote.contract.reset();
        quote.brokerQueue.reset();
        return;
    }
    quote = QuoteOfCode(record);
    // The history position would name another security in today's table.
    quote.position = MakePosition(MarketOf(record.position), 0);
}

/// Futures exchanges pad the levels that they do not publish with tiny prices.
void ClearPaddedLevels(stock_hq& quote)
{
    for (int level = 1; level < 5; ++level) {
        if (double& ask = quote[AskPriceField(level)]; ask < 1 && ask < quote[Field::AskPrice1])
            ask = 0;
        if (double& bid = quote[BidPriceField(level)];
            bid < 1 && quote[Field::BidPrice1] > 0.00005 && quote[BidVolumeField(level)] < 1)
            bid = 0;
    }
}

void CorrectQuote(stock_hq& quote)
{
    if (quote.type & kNoPriceLimitsBit && quote.market == "SH") {
        quote[Field::UpperLimit] = 99999.99;
        quote[Field::LowerLimit] = 0.001;
        return;
    }
    if ((quote.type & kFutureBits) == kFutureBits)
        ClearPaddedLevels(quote);
    if (quote.market == "CF")
        quote.decimals = kIndexFutureDecimals;
}

StockPosition QuoteByCode(Code code, MarketText market, stock_hq* quote)
{
    const auto lock = Engine().Lock();
    const StockPosition position = Engine().SearchStockCodeWhileLocked(code, market);
    if (!quote)
        return position;
    if (position == kNoPosition)
        FillUnlistedQuote(code, market, *quote);
    else
        FillLiveQuoteWhileLocked(position, *quote);
    CorrectQuote(*quote);
    return position;
}

/// The market's flag is looked at last: a list asks this for each of its cells.
bool NeedsCorrection(std::uint32_t type, StockPosition position)
{
    return (type & kNoPriceLimitsBit && Engine().GetExchangeFileFlag(MarketOf(position)) == "SH") ||
           (type & kFutureBits) == kFutureBits;
}

/// The fields as FillQuoteByCode would give them, under the engine's lock for the search and the fields: taken here,
/// or `kHeld` by the reader that a list asked for. The minute options are set under that lock too.
template <bool kHeld>
StockPosition FieldsByCode(Code code, MarketText market, QuoteFieldRead read)
{
    std::uint32_t type = 0;
    std::unique_lock<std::recursive_mutex> lock;
    if constexpr (!kHeld)
        lock = Engine().Lock();
    const StockPosition position = Engine().GetQuoteFieldsWhileLocked(code, market, read.fields, read.values,
                                                                      DataService().MinutePeriodsWhileLocked(), &type);
    if (position == kNoPosition || !NeedsCorrection(type, position))
        return position;
    // Corrections work on the whole quote; only few securities need them.
    stock_hq quote;
    FillLiveQuoteWhileLocked(position, quote);
    CorrectQuote(quote);
    std::ranges::transform(read.fields, read.values.begin(),
                           [&](int field) { return field == Field::RowNumber ? 0 : quote.price(field); });
    return position;
}

/// A list's row as QuoteByIndex gives it without holdings, with only the values of `fields`, under the reader's hold.
StockPosition RowWhileLocked(StockPosition position, std::span<const int> fields, stock_hq& quote)
{
    return Engine().GetQuoteRowWhileLocked(quote, position, fields, DataService().MinutePeriodsWhileLocked());
}

StockPosition QuoteByIndex(StockPosition position, const winInformation* window, stock_hq& quote, bool withInvestment)
{
    const StockPosition found = FillLiveQuote(position, quote);
    if (found != kNoPosition && withInvestment && window && window->classType.kind == ClassKind::Investment)
        Engine().GetInvestPriceData(quote, quote.investmentRow, *window);
    return found;
}

/// Quotes of many securities, each read by `read` under one hold of the engine's lock. The copies are made before it
/// is taken, and a security that `read` does not find is left without one. Every 4 quotes (3 to 10 us: a chain's
/// quotes are more than the quote cache keeps, and each is made afresh) those who wait for the lock go
/// first, and they spin for it meanwhile, while the quotes go on, rather than sleep, so that neither the feed nor the
/// window thread waits much longer than a turn: one put to sleep would take longer to wake (some 20 us) than that, and
/// on a busy machine a turn can last as long. Turns of 16 quotes kept the window thread waiting a fifth to a third
/// longer at the 99th percentile than the feed alone did.
template <class Key, class Read>
std::vector<std::optional<stock_hq>> QuotesUnderOneLock(std::span<const Key> keys, Read read)
{
    constexpr std::size_t kQuotesPerTurn = 4;
    std::vector<std::optional<stock_hq>> quotes(keys.size(), std::optional<stock_hq>(std::in_place));
    const ReaderInTurns reader = Engine().ReadInTurns();
    auto lock = Engine().Lock();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0 && i % kQuotesPerTurn == 0)
            Engine().LetLockWaitersIn(lock);
        if (read(keys[i], *quotes[i]) == kNoPosition)
            quotes[i].reset();
        reader.Moved();
    }
    return quotes;
}

std::vector<std::optional<stock_hq>> QuotesByCode(std::span<const SecurityKey> keys)
{
    return QuotesUnderOneLock(keys, [](const SecurityKey& key, stock_hq& quote) {
        return QuoteByCode(key.code.view(), key.market.view(), &quote);
    });
}

std::vector<std::optional<stock_hq>> QuotesByIndex(std::span<const StockPosition> positions)
{
    return QuotesUnderOneLock(positions, [](StockPosition position, stock_hq& quote) {
        return QuoteByIndex(position, nullptr, quote, false);
    });
}

StockPosition PastQuote(const VQPriceListDateTable* day, stock_hq& quote, StockPosition position)
{
    return Engine().GetVQStockHistoryStockHQ(quote, position, day);
}

std::optional<KrvDynamicData_Packet> LiveRecord(StockPosition position)
{
    return Engine().IsClearingData() ? std::nullopt : Engine().GetDynRecord(position);
}

std::optional<SecurityKey> LiveRecordHead(int market, int index)
{
    const auto record = LiveRecord(MakePosition(market, IndexOf(index)));
    return record ? std::optional(SecurityKey{Engine().GetExchangeFileFlag(market), record->code}) : std::nullopt;
}

std::optional<VQStockData_Interface> StockInterface(Code code, MarketText market)
{
    VQStockCode_Packet record;
    const auto live = Engine().GetDynRecord(Engine().SearchStockCode(code, market, &record));
    if (!live)
        return std::nullopt;
    return VQStockData_Interface{record, *live, Engine().GetBaseData_HZ(record.code, record.market)};
}

std::optional<KrvDynamicData_AB200data> Depth200(Code code, MarketText market)
{
    const StockPosition position = Engine().SearchStockCode(code, market);
    return position == kNoPosition ? std::nullopt : std::optional(Engine().GetVQStockDynData_AB200(position));
}

/// The values of class and remark columns are the class resource's.
void SortByOutsideField(const winInformation& window, std::span<sort_Table> rows)
{
    if (const int field = window.order().field; field >= kFirstClassField && field < kFirstCalculatedField)
        (field < kFirstRemarkField ? SortByClassField : SortByRemarkField)(window, rows);
}

std::vector<sort_Table> GetStockPriceTable(winInformation& window)
{
    GetClassCodes(window.classType, window.classTable);
    const bool sorted = window.order().mode != ListOrder::ByInstrument;
    if (sorted && window.order().field == Field::RowNumber)
        GetPriceTableSet(window, window.listKind);
    window.minuteOptions = DataService().GetMinutePeriods();

    // An investment list can hold a security more than once.
    std::size_t room = window.classTable.members[0].size() + window.classTable.members[1].size();
    for (int market = 0; market < kMarketCount; ++market)
        room += std::max(Engine().GetStockItems(market), Engine().GetStockItemsLS(market));
    std::vector<sort_Table> rows(room);
    rows.resize(Engine().GetPriceTable(rows, window));

    if (sorted && window.classType.position != VQTradeData_StockClassType::kNothing)
        SortByOutsideField(window, rows);
    return rows;
}

void InitilizeCalcField(VQPRICELIST_FIELDCALC& record, int date)
{
    std::vector<VQPRICELIST_FIELDCALC::Entry> entries;
    std::array<int, kMarketCount> starts{};
    const bool today = date < kEarliestDate;
    for (int market = 0; market < kMarketCount; ++market) {
        starts[market] = static_cast<int>(entries.size());
        const auto lock = Engine().Lock();
        for (const VQStockCode_Packet& code :
             today ? Engine().GetDynStockCode(market) : Engine().GetStockCodeIndexLS(market))
            entries.push_back({code.code, code.market, code.name, false, {}});
    }
    const std::scoped_lock lock(record.resultsLock);
    record.date = today ? -1 : date;
    record.marketStart = starts;
    record.entries = std::move(entries);
}

VQStatusIndexInfo::Kind MonitorKind(std::uint32_t type)
{
    using enum VQStatusIndexInfo::Kind;
    switch (ClassOf(type)) {
    case SecurityClass::Index: return Index;
    case SecurityClass::Future: return Future;
    case SecurityClass::Forex: return Forex;
    default: return Security;
    }
}

/// Replaces an index's own figures by those of its market, or of both exchanges for an index that spans them.
void TakeMarketTotals(VQStatusIndexInfo& info)
{
    const int market = MarketOf(info.position);
    const bool spansBoth = market <= Market::SH && (info.code == "000300" || info.code == "399300" ||
                                                    info.code == "399902" || info.code == "999902");
    double amount = 0;
    info.counts = {};
    for (const int source : spansBoth ? std::vector<int>{Market::SZ, Market::SH} : std::vector{market}) {
        const index_sum sum = Engine().GetSum(source);
        const RiseFallCounts& counts = sum.counts.at(sum.count);
        amount += sum.amounts.at(sum.count) * 1e6;
        info.counts.advancers += counts.advancers;
        info.counts.decliners += counts.decliners;
        info.counts.unchanged += counts.unchanged;
    }
    if (market != Market::HK)
        info.amount = amount;
}

std::optional<VQStatusIndexInfo> GetVQRebarMonitorData(Code code, MarketText market, bool marketTotals)
{
    VQStockCode_Packet listed;
    const auto record = Engine().GetDynRecord(Engine().SearchStockCode(code, market, &listed));
    if (!record)
        return std::nullopt;
    const int lotSize = std::max(record->lotSize, 1);
    const bool isIndex = IsIndex(record->type);
    const auto mark = [&](int first, char firstMark, int second, char secondMark) {
        return record->status & first ? firstMark : record->status & second ? secondMark : ' ';
    };
    VQStatusIndexInfo info{
        .position = listed.position,
        .kind = MonitorKind(record->type),
        .type = static_cast<std::uint8_t>(record->type),
        .decimals = record->decimals,
        .lotSize = lotSize,
        .code = listed.code,
        .market = listed.market,
        .name = listed.name,
        .previousClose = record->previousClose,
        .price = record->last,
        .trend = mark(TradeStatus::Up, 'u', TradeStatus::Down, 'd'),
        .side = mark(TradeStatus::Buy, 'B', TradeStatus::Sell, 'S'),
        .tickTrends = record->trendBits,
        // An index counts its totals in hundreds.
        .amount = static_cast<double>(record->amount) * (isIndex ? 100 : 1),
        .volume = static_cast<double>(record->volume) / (isIndex ? 1 : lotSize),
        .lastVolume = record->lastVolume / (isIndex ? 1 : lotSize),
        .counts = {record->breadth.advancers, record->breadth.decliners, record->breadth.unchanged},
    };
    if (info.kind == VQStatusIndexInfo::Kind::Future) {
        const int settlement = record->extension[Extension::PreviousSettlement];
        info.amount = settlement ? PriceValue((record->last ? record->last : record->previousClose) - settlement) : 0;
    } else if (info.kind == VQStatusIndexInfo::Kind::Forex) {
        info.amount = record->high;
        info.volume = record->low;
        info.price = record->book.bid.prices[0];
        info.lastVolume = record->book.ask.prices[0];
    } else if (isIndex && marketTotals) {
        TakeMarketTotals(info);
    }
    return info;
}

std::uint32_t UpdateCount()
{
    // A server's records are written by other processes, which cannot raise the count.
    auto& updates = DataService().Counters().updates;
    return IsServerMode(DataService().Setup().mode) ? ++updates : updates.load();
}

}  // namespace

void AddQuoteCommands(CommandTable& commands)
{
    commands.insert({
        GetUpdateCount.Serve(UpdateCount),
        BumpUpdateCount.Serve([] { ++DataService().Counters().updates; }),
        FillQuoteByCode.Serve(QuoteByCode),
        FillQuoteByIndex.Serve(QuoteByIndex),
        GetQuotesByCode.Serve(QuotesByCode),
        GetQuotesByIndex.Serve(QuotesByIndex),
        ReadQuoteFields.Serve(FieldsByCode<false>),
        GetQuoteFieldReader.Serve([] { return QuoteFieldReader(FieldsByCode<true>, RowWhileLocked, Engine().Lock()); }),
        ReadQuoteFieldsByIndex.Serve([](StockPosition position, QuoteFieldRead read) {
            return Engine().GetQuoteFields(position, read.fields, read.values, DataService().GetMinutePeriods());
        }),
        FillPlainQuote.Serve(FillLiveQuote),
        FillHistoryQuote.Serve(PastQuote),
        FillPlainHistoryQuote.Serve(PastQuote),
        FillHistoryStockQuote.Serve([](const VQPriceListDateTable& day, stock_hq& quote, StockPosition position) {
            return PastQuote(&day, quote, position);
        }),
        NameHistoryPriceList.Serve([](VQPriceListDateTable& day) {
            Engine().GetVQHistoryHQFileName(day, GetMarketDate());
            return day.flag;
        }),
        GetLevel2Record.Serve(
            [](Code code, MarketText market) { return LiveRecord(Engine().SearchStockCode(code, market)); }),
        GetLevel2RecordByIndex.Serve(
            [](int market, int index) { return LiveRecord(MakePosition(market, IndexOf(index))); }),
        GetLevel2RecordHead.Serve(LiveRecordHead),
        GetStockInterface.Serve(StockInterface),
        GetDepth200.Serve(Depth200),
        GetPriceTable.Serve(GetStockPriceTable),
        InitCalcField.Serve(InitilizeCalcField),
        GetRebarMonitor.Serve(GetVQRebarMonitorData),
        GetMinuteOptions.Serve([] { return DataService().GetMinutePeriods(); }),
        SetMinuteOptions.Serve([](const MinuteOptions& options) { DataService().SetMinutePeriods(options, false); }),
    });
    commands[DATA_FAIL] = [](const ResourceCommand&) { return -1; };
    commands[DATA_TO_CHART] = [](const ResourceCommand& sent) {
        return GetResourceData(kChartModule, sent.id, sent.wParam, sent.lParam, sent.buffer, 0, sent.out);
    };
}

}  // namespace tt::quotes
