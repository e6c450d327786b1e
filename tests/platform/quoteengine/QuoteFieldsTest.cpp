// A whole quote against its fields read one at a time, on a market where every field has something to say.
#include "Exchange.h"

namespace tt {
namespace {

using testing::Each;
using testing::Ne;

/// A record of a day well under way: ten levels of a book, the statistics of every period and a mark for every minute.
KrvDynamicData_Packet Busy(KrvDynamicData_Packet r, int seed)
{
    const std::int32_t base = r.previousClose > 0 ? r.previousClose : 100000;
    r.time = TimeToSeconds(103000);
    r.last = base + 37 * seed + 150;
    r.open = base - 200;
    r.high = r.last + 400;
    r.low = base - 500;
    r.previousTickPrice = r.last - 100;
    r.volume = 2'000'000 + 1000 * seed;
    r.amount = r.volume * (r.last / 10000);
    r.trades = 3100 + seed;
    r.buyVolume = r.volume * 3 / 5;
    r.sellVolume = r.volume - r.buyVolume;
    r.lastVolume = 700;
    r.largestTrade = 90000;
    r.largeTradeCount = 4;
    r.tradeFigures = {120, 3, 4, 5};
    r.extension = {base + 10, base - 10, 2500, 450, 380, 600};
    r.extended = {5100, 4900, 5500, 800000, 120, 35, 0, 11, 12, 4000, 95000, 0};
    for (int level = 0; level < kBookLevels; ++level) {
        r.book.bid.prices[level] = r.last - 10 * (level + 1);
        r.book.ask.prices[level] = r.last + 10 * (level + 1);
        r.book.bid.volumes[level] = 1000 * (level + 1) + seed;
        r.book.ask.volumes[level] = 900 * (level + 2);
        r.book.bid.orders[level] = 3 + level;
        r.book.ask.orders[level] = 5 + level;
    }
    r.book.bid.totalVolume = 200000;
    r.book.bid.averagePrice = r.last - 300;
    r.book.ask.totalVolume = 180000;
    r.book.ask.averagePrice = r.last + 250;
    r.book.openInterest = 5200;
    r.book.settlement = r.last - 20;
    r.lastInterestChange = -30;
    r.breadth.members = 500;
    r.breadth.advancers = 310;
    r.breadth.decliners = 150;
    r.breadth.unchanged = 40;
    r.breadth.unweightedChange = 123;
    return r;
}

/// A year of day bars, which give the statistics of every period, and an hour of quotes a minute apart, which give a
/// mark for every minute, before the busy record.
void Feed(CVQTradeData& engine, std::string_view code, int seed)
{
    const StockPosition at = engine.SearchStockCode(code, "");
    ASSERT_NE(at, kNoPosition) << code;
    const KrvDynamicData_Packet first = *engine.GetDynRecord(at);
    const double close = std::max<double>(first.previousClose, 10000) / 10000;
    std::vector<analysisdata> days;
    for (int day = 300; day > 0; --day) {
        const double price = close * (1 + 0.02 * std::sin(day + seed));
        days.push_back({.date = AddDays(kToday, -day),
                        .open = price * 0.99,
                        .high = price * 1.02,
                        .low = price * 0.97,
                        .close = price,
                        .volume = 100000.0 + 1000 * (day % 17),
                        .amount = price * (100000.0 + 1000 * (day % 17)),
                        .tradeCount = 900 + day % 31});
    }
    engine.SetHistoryStatistics(at, days);
    KrvDynamicData_Packet r = Busy(first, seed);
    for (int minute = 0; minute < 62; ++minute) {
        KrvDynamicData_Packet step = r;
        step.time = TimeToSeconds(93000) + 60 * minute;
        step.last = r.last - 40 + 7 * (minute % 13);
        step.volume = r.volume * minute / 62;
        step.amount = r.amount * minute / 62;
        step.trades = r.trades * minute / 62;
        engine.OnProcessorKrvDynamicData(at, step);
    }
    engine.OnProcessorKrvDynamicData(at, r);
}

VQStockCode_Receive Option(const char* code, std::uint32_t type, char callOrPut, std::int32_t strike)
{
    return {.code = code,
            .type = type,
            .decimals = 4,
            .previousClose = 10451,
            .contract = {.underlyingCode = "000001",
                         .callOrPut = callOrPut,
                         .contractUnit = 5000,
                         .strike = strike,
                         .expiryDate = AddDays(kToday, 200)}};
}

/// Lists a security of every kind that has fields of its own (an index, shares of each board, a bond, a fund, options,
/// a warrant, a future and a Hong Kong share), with company figures, and feeds each a busy day; returns their codes.
std::vector<const char*> ListEveryKind(Exchange& engine)
{
    BaseData_HZ stock{.code = "000001"};
    stock.item(Field::CirculatingShares) = 150;
    stock.item(Field::TotalShares) = 190;
    stock.item(Field::AnnualEarnings) = 0.8;
    stock.item(Field::LatestEarnings) = 0.35;
    stock.item(Field::ReportDate) = 20230930;
    BaseData_HZ bond{.code = "112001"};
    bond.couponRate = 3.5;
    bond.valueDate = 20210601;
    bond.item(Field::EndDate) = 20280601;
    EXPECT_TRUE(engine.WriteBaseData("SZ", std::array{stock, bond}));
    engine.ReadBaseData(Market::SZ);
    engine.InsertCodeToTable(Market::SZ,
                             {.code = "112001", .type = SecurityType::CorporateBond, .previousClose = 1000000});
    engine.InsertCodeToTable(Market::SZ, {.code = "159901", .type = SecurityType::Etf, .previousClose = 30000});
    engine.InsertCodeToTable(Market::SZ, Option("90000001", SecurityType::StockCall, 'C', 100000));
    engine.InsertCodeToTable(Market::SZ, Option("90000002", SecurityType::StockPut, 'P', 105000));
    engine.InsertCodeToTable(Market::SZ, Option("031001", SecurityType::CallWarrant, 'C', 95000));
    const VQStockCode_Receive future{.code = "IF2403",
                                     .type = SecurityType::IndexFuture,
                                     .previousClose = 90100000,
                                     .contract = {.tradeCode = "SZ399001", .expiryDate = AddDays(kToday, 10)}};
    engine._CreateVQDynDataFromVQCode(Market::CF, kToday, {&future, 1});
    const VQStockCode_Receive hongKong{.code = "00700", .type = SecurityType::AShare, .previousClose = 3200000};
    engine._CreateVQDynDataFromVQCode(Market::HK, kToday, {&hongKong, 1});

    const std::vector<const char*> codes{"399001", "000001",   "002001",   "300001", "200002", "112001",
                                         "159901", "90000001", "90000002", "031001", "IF2403", "00700"};
    for (int seed = 0; const char* code : codes)
        Feed(engine, code, ++seed);
    return codes;
}

/// Folds what a whole quote holds into one number: its values bit by bit, its state, book, names and movers. Not the
/// count of its minutes, which a worker makes of the trades as it comes to them.
std::uint64_t Digest(const stock_hq& quote)
{
    std::uint64_t digest = 14695981039346656037u;  // FNV-1a
    const auto bytes = [&](const void* data, std::size_t size) {
        for (const auto byte : std::span(static_cast<const unsigned char*>(data), size))
            digest = (digest ^ byte) * 1099511628211u;
    };
    const auto fold = [&](const auto&... members) {
        const auto one = [&]<class Member>(const Member& member) {
            if constexpr (std::is_convertible_v<Member, std::string_view>) {
                const std::string_view text = member;
                bytes(text.data(), text.size() + 1);
            } else {
                // Numbers, and records of them without gaps.
                static_assert(std::is_trivially_copyable_v<Member>);
                bytes(&member, sizeof member);
            }
        };
        (one(members), ...);
    };
    fold(quote.values, quote.book, quote.askChanges, quote.bidChanges, quote.sessions, quote.rawVolume, quote.rawAmount,
         quote.lastClose, quote.time, quote.date, quote.tickCount, quote.matchCount, quote.stepCount, quote.queueCount,
         quote.orderCount, quote.linkedCount, quote.trend, quote.side, quote.fullPriceQuoted, quote.dataLevel,
         quote.bookLevels, quote.fromHistory, quote.statusText, quote.position, quote.type, quote.code, quote.name,
         quote.market, quote.secondName, quote.initials, quote.decimals, quote.lotSize, quote.queues.has_value(),
         quote.contract.has_value(), quote.brokerQueue.has_value());
    for (const auto& movers : {quote.leaders, quote.laggers}) {
        for (const QuoteMover& mover : movers)
            fold(mover.market, mover.code, mover.name, mover.change);
    }
    return digest;
}

TEST(QuoteFields, AWholeQuoteHoldsEachFieldAsItIsReadAlone)
{
    Exchange engine(2);
    const std::vector<const char*> codes = ListEveryKind(engine);
    std::vector<int> fields(kQuoteFieldCount);
    std::iota(fields.begin(), fields.end(), 0);
    // The options of a list that has turned the 60-minute slot off and moved the 30-minute one.
    const MinuteOptions moved{.enabled = {1, 1, 1, 1, 1, 0, 0, 0}, .minutes = {0, 2, 5, 10, 45, 60, 30, 60}};
    for (const MinuteOptions& options : {MinuteOptions{}, moved}) {
        for (const char* code : codes) {
            SCOPED_TRACE(code);
            const StockPosition at = engine.SearchStockCode(code, "");
            stock_hq quote;
            ASSERT_EQ(engine.GetVQStockDynData(quote, at, options), at);
            quote[Field::RowNumber] = 0;
            std::vector<double> values(fields.size(), -1);
            ASSERT_EQ(engine.GetQuoteFields(at, fields, values, options), at);
            for (const int field : fields)
                ASSERT_EQ(std::bit_cast<std::uint64_t>(values[field]), std::bit_cast<std::uint64_t>(quote[field]))
                    << "field " << field << ": " << values[field] << " alone, " << quote[field] << " in the quote";
        }
    }

    // The fixture reaches the fields that are worked out from several figures.
    const stock_hq quote = engine.Quote("000001");
    EXPECT_THAT(
        (std::vector{quote[Field::TickVolume + 5], quote[kMinuteAmplitudeFields[4]], quote[Field::DaysChange + 6],
                     quote[Field::PastTurnover + 3], quote[Field::AllAsksVolume], quote[Field::OrderRatio],
                     quote[Field::DynamicPriceEarnings], quote[Field::PastAverageAmount + 60]}),
        Each(Ne(0)));
    EXPECT_GT(engine.Quote("90000002")[Field::ImpliedVolatility], 0);
    EXPECT_NE(engine.Quote("112001")[Field::CompoundYield], 0);
}

/// The test above holds a whole quote to the fields read alone, which share their formulas; this one holds every value
/// of a security of each kind to what it was when the figures were last meant to change, so that making a quote faster
/// changes none. A change of a figure that is meant takes the digests again: the failure prints them.
TEST(QuoteFields, AWholeQuoteServesTheValuesThatItServedBefore)
{
    const std::map<std::string_view, std::uint64_t> before{
        {"399001", 12486898194348726294u}, {"000001", 8310912601409612487u},    {"002001", 16374536488089240851u},
        {"300001", 14015234689417610570u}, {"200002", 14335627528271373848u},   {"112001", 8513256485691942830u},
        {"159901", 2757463353555085183u},  {"90000001", 16939809042841140802u}, {"90000002", 1469433053759898076u},
        {"031001", 7487853233691834056u},  {"IF2403", 11283815727410887252u},   {"00700", 18191983992512337153u},
    };
    Exchange engine(2);
    std::map<std::string_view, std::uint64_t> now;
    for (const char* code : ListEveryKind(engine))
        now[code] = Digest(engine.Quote(code));
    EXPECT_EQ(now, before) << testing::PrintToString(now);
}

/// The feed gives only some of a traded security's minute marks: each stretch starts at the oldest known mark within
/// its minutes and reaches as high and as low as the known marks and the last price.
TEST(QuoteFields, AStretchOfMinutesTakesTheKnownMarksWithinIt)
{
    Exchange engine(2);
    engine.Trade("000001", 103000, 10.00, 5000);
    {
        const auto writing = engine.Lock();
        const auto record = engine.ChangeDynRecord(engine.At("000001"));
        auto& marks = record->periods.ago;
        marks = {};
        // In cents, the share's price steps: none a minute ago, nor beyond half an hour.
        for (const auto& [ago, cents] : {std::pair(2, 1005), {5, 1020}, {7, 1001}, {10, 990}, {30, 1000}})
            marks[ago].level = cents;
    }
    const stock_hq quote = engine.Quote("000001");
    struct Expected {
        int slot;
        double start, high, low;
    };
    // The default slots: 2, 5, 10, 30 and 60 minutes.
    const Expected stretches[] = {
        {1, 10.05, 10.05, 10.00}, {2, 10.20, 10.20, 10.00}, {3, 9.90, 10.20, 9.90},
        {4, 10.00, 10.20, 9.90},  {5, 10.00, 10.20, 9.90},
    };
    for (const auto& [slot, start, high, low] : stretches) {
        SCOPED_TRACE(slot);
        EXPECT_DOUBLE_EQ(quote[Field::PreviousTickPrice + slot], start);
        EXPECT_DOUBLE_EQ(quote[kMinuteAmplitudeFields[slot - 1]], (high - low) / start * 100);
    }
}

/// A list reads each of its rows into the one quote that it keeps: what one security's quote held and another's has not
/// is gone, and only what the list wrote into it stays.
TEST(QuoteFields, AQuoteReadOverAnotherKeepsOnlyWhatTheListWrote)
{
    Exchange engine(2);
    engine.InsertCodeToTable(Market::SZ, Option("90000001", SecurityType::StockCall, 'C', 100000));
    const VQStockCode_Receive hongKong{.code = "00700", .type = SecurityType::AShare, .previousClose = 3200000};
    engine._CreateVQDynDataFromVQCode(Market::HK, kToday, {&hongKong, 1});
    for (int seed = 0; const char* code : {"399001", "000001", "90000001", "00700"})
        Feed(engine, code, ++seed);

    stock_hq kept;
    for (const char* code : {"00700", "90000001", "000001", "399001"}) {
        SCOPED_TRACE(code);
        kept.rowNumber = 7;
        kept.investmentRow = 3;
        kept.marked = true;
        kept.reread = true;
        ASSERT_EQ(engine.GetVQStockDynData(kept, engine.At(code)), engine.At(code));
        const stock_hq fresh = engine.Quote(code);
        EXPECT_EQ(std::tuple(kept.rowNumber, kept.investmentRow, kept.marked), std::tuple(7, 3, true));
        EXPECT_EQ(kept[Field::RowNumber], 7);
        EXPECT_FALSE(kept.reread);
        EXPECT_EQ(kept.code.view(), code);
        EXPECT_EQ(kept.type, fresh.type);
        EXPECT_EQ(kept.queues.has_value(), fresh.queues.has_value());
        EXPECT_EQ(kept.contract.has_value(), fresh.contract.has_value());
        EXPECT_EQ(kept.brokerQueue.has_value(), fresh.brokerQueue.has_value());
        for (int field = 0; field < kQuoteFieldCount; ++field) {
            if (field == Field::RowNumber)
                continue;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(kept[field]), std::bit_cast<std::uint64_t>(fresh[field]))
                << "field " << field;
        }
    }
    // The fixture reaches each part that only some securities have.
    EXPECT_TRUE(engine.Quote("00700").brokerQueue.has_value());
    EXPECT_TRUE(engine.Quote("90000001").contract.has_value());
    EXPECT_TRUE(engine.Quote("000001").queues.has_value());
    EXPECT_FALSE(engine.Quote("399001").queues.has_value());
}

/// A whole quote read again after one of the things that it is worked out from has changed holds what that change
/// makes of it, as the field read alone does: nothing of an earlier quote is served again, though a board has read the
/// same quote again and again before, whichever writer made the change: the feed's calls, the statistics and minutes
/// that the engine works out, or a decoder writing the record in place.
TEST(QuoteFields, AWholeQuoteFollowsEachOfItsInputs)
{
    Exchange engine(2);
    const auto summaries = [&](double circulatingShares) {
        BaseData_HZ stock{.code = "000001"};
        stock.item(Field::CirculatingShares) = circulatingShares;
        stock.item(Field::TotalShares) = 190;
        ASSERT_TRUE(engine.WriteBaseData("SZ", std::array{stock}));
        engine.ReadBaseData(Market::SZ);
    };
    summaries(150);
    engine.InsertCodeToTable(Market::SZ, Option("90000001", SecurityType::StockCall, 'C', 100000));
    const auto contract = [](const char* code) {
        return VQStockCode_Receive{.code = code,
                                   .type = SecurityType::IndexFuture,
                                   .previousClose = 90100000,
                                   .contract = {.tradeCode = "SZ399001", .expiryDate = AddDays(kToday, 10)}};
    };
    engine._CreateVQDynDataFromVQCode(Market::CF, kToday, std::array{contract("IF2403"), contract("IF2406")});
    for (int seed = 0; const char* code : {"399001", "000001", "90000001", "IF2403", "IF2406"})
        Feed(engine, code, ++seed);

    const auto update = [&](const char* code, const auto& change) {
        const StockPosition at = engine.SearchStockCode(code, "");
        KrvDynamicData_Packet record = *engine.GetDynRecord(at);
        change(record);
        engine.OnProcessorKrvDynamicData(at, record);
    };
    const auto trade = [&](const char* code, int more) {
        update(code, [&](KrvDynamicData_Packet& r) {
            r.time += 60;
            r.last += more;
            r.volume += 1000;
            r.amount += 1000 * (r.last / 10000);
        });
    };
    struct Input {
        const char* name;
        const char* code;
        int field;
        std::function<void()> change;
    };
    const std::vector<Input> inputs{
        {"its own tick", "000001", Field::Last, [&] { trade("000001", 300); }},
        {"the first index", "000001", Field::IndexContribution,
         [&] { update("399001", [](KrvDynamicData_Packet& r) { r.previousClose -= 500000; }); }},
        {"the underlying", "90000001", Field::UnderlyingPrice, [&] { trade("000001", -700); }},
        {"another contract of the product", "IF2403", Field::InterestShare,
         [&] { update("IF2406", [](KrvDynamicData_Packet& r) { r.book.openInterest += 4000; }); }},
        {"the company summary", "000001", Field::Turnover, [&] { summaries(75); }},
        {"a minute mark written in place", "000001", Field::PreviousTickPrice + 2,
         [&] {
             const auto writing = engine.Lock();
             engine.ChangeDynRecord(engine.At("000001"))->periods.ago[5].level += 7;
         }},
        {"the book written in place", "000001", Field::BidVolume1,
         [&] {
             const auto writing = engine.Lock();
             engine.ChangeDynRecord(engine.At("000001"))->book.bid.volumes[0] += 500;
         }},
        {"the N-day statistics", "000001", Field::AllTimeHigh,
         [&] {
             engine.SetHistoryStatistics(
                 engine.At("000001"), std::array{analysisdata{.date = AddDays(kToday, -1), .high = 99, .close = 98}});
         }},
        {"the minute moved on", "000001", Field::PreviousTickPrice + 1,
         [&] { engine.MoveVQDynMinuteData(Market::SZ, TimeToSeconds(104500) / 60); }},
    };
    std::vector<int> fields(kQuoteFieldCount);
    std::iota(fields.begin(), fields.end(), 0);
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        double before = 0;
        for (int read = 0; read < 3; ++read)
            before = engine.Quote(input.code)[input.field];
        input.change();
        const stock_hq after = engine.Quote(input.code);
        EXPECT_NE(after[input.field], before);
        std::vector<double> alone(fields.size());
        ASSERT_NE(engine.GetQuoteFields(engine.At(input.code), fields, alone), kNoPosition);
        std::vector<int> unlike;
        for (const int field : fields) {
            if (field != Field::RowNumber &&
                std::bit_cast<std::uint64_t>(alone[field]) != std::bit_cast<std::uint64_t>(after[field]))
                unlike.push_back(field);
        }
        EXPECT_THAT(unlike, testing::IsEmpty()) << "the fields read alone";
    }

    // The market's time: a share that has had a record but no price all morning is halted once the market is open.
    update("300001", [](KrvDynamicData_Packet& r) { r.time = TimeToSeconds(91500); });
    engine.GetDynSumPacket(Market::SZ)->time = TimeToSeconds(91500);
    for (int read = 0; read < 3; ++read)
        EXPECT_EQ(engine.Quote("300001").statusText.view(), "");
    engine.GetDynSumPacket(Market::SZ)->time = TimeToSeconds(100000);
    EXPECT_EQ(engine.Quote("300001").statusText.view(), "停牌");

    // A Level-2 share's queues, which a quote holds beside its values, and its contract terms, written in place.
    const auto inPlace = [&](const auto& change) {
        for (int read = 0; read < 3; ++read)
            engine.Quote("000001");
        const auto writing = engine.Lock();
        const auto record = engine.ChangeDynRecord(engine.At("000001"));
        change(*record);
    };
    inPlace([](KrvDynamicData_Packet& r) { r.queues.bid.volumes[3] = 4200; });
    ASSERT_TRUE(engine.Quote("000001").queues);
    EXPECT_EQ(engine.Quote("000001").queues->bid.volumes[3], 4200);
    inPlace([](KrvDynamicData_Packet& r) { r.contract.expiryDate = AddDays(kToday, 30); });
    ASSERT_TRUE(engine.Quote("000001").contract);
    EXPECT_EQ(engine.Quote("000001").contract->expiryDate, AddDays(kToday, 30));
    // The queues as the feed gives them.
    for (int read = 0; read < 3; ++read)
        engine.Quote("000001");
    KrvDynamicData_AB2data queues = *engine.Quote("000001").queues;
    queues.ask.volumes[1] = 3100;
    engine.OnWriteKrvDynOrderQueueDataAB50(engine.At("000001"), queues);
    EXPECT_EQ(engine.Quote("000001").queues->ask.volumes[1], 3100);

    // A Level-1 market keeps the statistics apart from the record, and its decoder writes them in place.
    Exchange level1(0, "level1");
    Feed(level1, "000001", 1);
    for (int read = 0; read < 3; ++read)
        level1.Quote("000001");
    const double before = level1.Quote("000001")[Field::PreviousTickPrice + 2];
    {
        const auto writing = level1.Lock();
        level1.ChangeStaRecord(level1.At("000001"))->periods.ago[5].level += 7;
    }
    EXPECT_NE(level1.Quote("000001")[Field::PreviousTickPrice + 2], before);
}

/// A record, statistics or head taken to be written and held across a read of the quote, as a decoder holds one
/// across the feed's call whose listener reads it: what is written after the read is in the next quote.
TEST(QuoteFields, AChangeHeldAcrossAReadOfTheQuoteIsInTheNextQuote)
{
    struct Door {
        const char* name;
        int level;
        int field;
        std::function<void(Exchange&, const std::function<void()>& read)> write;
    };
    const std::vector<Door> doors{
        {"the record", 2, Field::BidVolume1,
         [](Exchange& engine, const auto& read) {
             const auto record = engine.ChangeDynRecord(engine.At("000001"));
             read();
             record->book.bid.volumes[0] += 500;
         }},
        {"the statistics of a Level-1 market", 0, Field::PreviousTickPrice + 2,
         [](Exchange& engine, const auto& read) {
             const auto statistics = engine.ChangeStaRecord(engine.At("000001"));
             read();
             statistics->periods.ago[5].level += 7;
         }},
        {"the market's head", 2, Field::Date,
         [](Exchange& engine, const auto& read) {
             const auto head = engine.ChangeDynDataHead(Market::SZ);
             read();
             head->date = AddDays(head->date, 1);
         }},
    };
    for (const Door& door : doors) {
        SCOPED_TRACE(door.name);
        Exchange engine(door.level, door.name);
        Feed(engine, "000001", 1);
        for (int read = 0; read < 3; ++read)
            engine.Quote("000001");
        const double before = engine.Quote("000001")[door.field];
        {
            const auto writing = engine.Lock();
            door.write(engine, [&] { EXPECT_EQ(engine.Quote("000001")[door.field], before); });
        }
        EXPECT_NE(engine.Quote("000001")[door.field], before);
    }
}

}  // namespace
}  // namespace tt
