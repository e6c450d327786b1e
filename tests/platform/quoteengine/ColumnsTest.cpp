// The hand-written rows of ticks and books against the descriptions that every other reader goes by.

#include "platform/quoteengine/packing/Columns.h"
#include "frameworkapi/quoteengine/Codecs.h"

#include <gmock/gmock.h>
#include <random>

namespace tt::engine {
namespace {

/// Values of every size and sign, and many that are as they were, as in a feed.
struct Values {
    // The seed is fixed, so a failure that names its n comes back at the same n when the same
    // build runs again.
    std::mt19937_64 random{20240306};

    // Two of the six draws, 4 and 5, fall to the default and give multiples of 100 up to
    // 9,999,900; the others give 0, all 64 bits, a signed 32-bit value, or -999 to 0.
    std::int64_t Next()
    {
        switch (random() % 6) {
        case 0: return 0;
        case 1: return static_cast<std::int64_t>(random());
        case 2: return static_cast<std::int32_t>(random());
        case 3: return -static_cast<std::int64_t>(random() % 1000);
        default: return static_cast<std::int64_t>(random() % 100000) * 100;
        }
    }
    template <class T>
    void Fill(T& field)
    {
        field = static_cast<T>(Next());
    }
    // More specialised than the template above, so arrays come here and are filled element by
    // element, each through the overload of its own type.
    template <class T, std::size_t N>
    void Fill(std::array<T, N>& fields)
    {
        for (T& field : fields)
            Fill(field);
    }
    // Whole parts below 2^50 in size and quarters need 52 bits at most, which a double holds
    // without rounding.
    void Fill(double& field) { field = static_cast<double>(Next() % (std::int64_t{1} << 50)) + 0.25 * (random() % 4); }
    void Fill(float& field) { field = static_cast<float>(Next() % 100000000) / 1000; }
    void Fill(BookSide& side)
    {
        Fill(side.prices), Fill(side.volumes), Fill(side.orders);
        Fill(side.averagePrice), Fill(side.cancelledOrders), Fill(side.totalVolume);
    }
    void Fill(OrderBook& book) { Fill(book.settlement), Fill(book.openInterest), Fill(book.ask), Fill(book.bid); }

    VQTickData_Packet Tick()
    {
        VQTickData_Packet tick;
        Fill(tick.timeWord), Fill(tick.price), Fill(tick.volume), Fill(tick.amount), Fill(tick.trades);
        Fill(tick.open), Fill(tick.high), Fill(tick.low), Fill(tick.buyVolume), Fill(tick.sellVolume);
        Fill(tick.lastVolume), Fill(tick.average), Fill(tick.buyShare), Fill(tick.book), Fill(tick.extension);
        Fill(tick.underlyingPrice);
        IndexBreadth& breadth = tick.breadth;
        Fill(breadth.members), Fill(breadth.advancers), Fill(breadth.decliners), Fill(breadth.unchanged);
        Fill(breadth.advancersAmount), Fill(breadth.declinersAmount), Fill(breadth.unweightedChange);
        Fill(breadth.averagePrice), Fill(breadth.previousAveragePrice);
        for (auto* movers : {&breadth.leaders, &breadth.laggers}) {
            for (IndexMover& mover : *movers) {
                Fill(mover.market), Fill(mover.change);
                // Not padded with zeros, so the codes differ in length: 42 gives "42".
                mover.code = std::to_string(random() % 1000000);
            }
        }
        return tick;
    }
    /// A book that differs from `book` in some of its columns.
    OrderBook Moved(OrderBook book)
    {
        Row row = RowOfRecord(book);
        for (std::int64_t& column : row)
            if (random() % 4 == 0)
                column = Next();
        ApplyRow(row, book);
        return book;
    }
};

TEST(Columns, ATicksRowIsTheOneItsDescriptionGives)
{
    Values values;
    // Both rows are reused for each tick: a column that one of the fillers skipped would still
    // hold the last tick's value and disagree.
    Row typed;
    Row described;
    for (int n = 0; n < 500; ++n) {
        const VQTickData_Packet tick = values.Tick();
        FillTickRow(typed, tick);
        FillRow(described, tick);
        ASSERT_EQ(typed, described) << "tick " << n;
    }
    EXPECT_EQ(typed.size(), kTickColumns);
}

TEST(Columns, ABooksChangesComeOutAsThroughItsRow)
{
    Values values;
    ASSERT_EQ(RowOfRecord(OrderBook{}).size(), kBookColumns);
    OrderBook received;
    values.Fill(received);
    for (int n = 0; n < 500; ++n) {
        const OrderBook book = values.Moved(received);
        OrderBook sent = received;
        ByteWriter out;
        CompressKrvDynTickData_ABData(sent, book, out);
        Bytes section = ToBytes(out.View());
        // Now and then a damaged section, which must change nothing.
        if (n % 5 == 4 && section.size() > 2)
            section.resize(values.random() % section.size());
        // The length byte is spared. A flipped section may still read well and just say something
        // else, so whether it is sound is worked out below, not assumed.
        if (n % 7 == 6 && section.size() > 2)
            section[1 + values.random() % (section.size() - 1)] ^= 0x80;

        OrderBook described = received;
        ByteReader expected(section);
        // The length counts its own byte: a section that begins with 12 has 11 bytes of changes.
        const std::size_t length = expected.Read<std::uint8_t>();
        ByteReader changes(expected.ReadBytes(length - 1));
        Row row = RowOfRecord(described);
        ReadDelta(changes, row);
        const bool sound = expected.Ok() && changes.Ok() && changes.AtEnd();
        if (sound)
            ApplyRow(row, described);

        ByteReader in(section);
        DecompressKrvDynTickData_ABData(in, received);
        ASSERT_EQ(in.Ok(), sound) << "section " << n;
        ASSERT_EQ(received, described) << "section " << n;
        // Only a section that arrived as it was written must bring the reader to where the writer
        // stands.
        if (sound && std::ranges::equal(section, out.View())) {
            ASSERT_EQ(received, sent) << "section " << n;
        }
    }
}

/// The changes from `sent` to `row` as the packed forms describe them, column by column.
Bytes PlainDelta(Row& sent, const Row& row, std::size_t limit)
{
    // Both divisions round up: 130 columns make 17 groups, whose bits take 3 bytes at the front.
    // These are there even when nothing changed or the limit is smaller.
    const std::size_t groups = (sent.size() + 7) / 8;
    Bytes out((groups + 7) / 8);
    for (std::size_t group = 0; group < groups; ++group) {
        Bytes numbers;
        std::uint8_t mask = 0;
        bool full = false;
        for (std::size_t column = 8 * group; column < std::min(8 * group + 8, sent.size()) && !full; ++column) {
            const std::int64_t value = column < row.size() ? row[column] : 0;
            if (value == sent[column])
                continue;
            ByteWriter number;
            WriteNumber(number, Minus(value, sent[column]));
            // The 1 is the group's mask. With 3 bytes out, 4 of numbers and a number of 2, the sum
            // is 10, which a limit of 10 takes and one of 9 does not.
            full = out.size() + 1 + numbers.size() + number.View().size() > limit;
            if (full)
                break;
            mask |= 1 << column % 8;
            numbers.insert(numbers.end(), number.View().begin(), number.View().end());
            // Moved on only for a number that went in, so that after a cut `sent` is still what a
            // reader of these bytes holds.
            sent[column] = value;
        }
        // A group without changes leaves its bit at 0 and takes no mask. One that was cut is still
        // written with the numbers that fitted, so this comes before the stop below.
        if (mask != 0) {
            out[group / 8] |= 1 << group % 8;
            out.push_back(mask);
            out.insert(out.end(), numbers.begin(), numbers.end());
        }
        if (full)
            break;
    }
    return out;
}

TEST(Columns, ChangesAreWrittenColumnByColumnAndCutWhereTheyNoLongerFit)
{
    Values values;
    for (int n = 0; n < 2000; ++n) {
        Row sent(1 + values.random() % 130);
        for (std::int64_t& column : sent)
            column = values.random() % 3 ? 0 : values.Next();
        // Rows of the stream's width, and shorter ones whose missing columns are 0.
        Row row(values.random() % 4 ? sent.size() : values.random() % (sent.size() + 1));
        for (std::size_t column = 0; column < row.size(); ++column)
            row[column] = values.random() % 3 ? sent[column] : values.Next();
        // Limits from 0 to 299 cut many rows short, some before their first number.
        const std::size_t limit = values.random() % 2 ? SIZE_MAX : values.random() % 300;

        Row plain = sent;
        const Bytes expected = PlainDelta(plain, row, limit);
        Row held = sent;
        ByteWriter out;
        WriteDelta(out, held, row, limit);
        ASSERT_EQ(ToBytes(out.View()), expected) << "row " << n;
        ASSERT_EQ(held, plain) << "row " << n;

        // Read from the same start, the bytes must lead to `held` rather than to `row`, whose last
        // changes a cut leaves out.
        Row read = sent;
        ByteReader in(out.View());
        ReadDelta(in, read);
        ASSERT_TRUE(in.Ok() && in.AtEnd());
        ASSERT_EQ(read, held) << "row " << n;
    }
}

}  // namespace
}  // namespace tt::engine
