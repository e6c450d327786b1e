#include "quotes/feedwire/api/BarSeries.h"

#include <gmock/gmock.h>

namespace tt::feed {
namespace {

/// A flagged record as a terminal reads it back: prices in the codes of the scale, the rest as sent.
struct ReadBar {
    bool whole = false;
    std::int32_t date = 0, time = 0, close = 0, low = 0, high = 0, open = 0;
    std::int64_t volume = 0, amount = 0;
    std::int32_t trades = 0, openInterest = 0, buyShare = 0, indexAverage = 0;
};

std::vector<ReadBar> ReadFlagged(ByteView bytes, int period)
{
    std::vector<ReadBar> bars;
    ByteReader in(bytes);
    while (in.Ok() && !in.AtEnd()) {
        const std::size_t start = in.Position();
        const auto first = in.Read<std::uint8_t>();
        const auto present = in.Read<std::uint8_t>();
        ReadBar delta{.whole = (first & kWholeBarRecord) != 0};
        delta.date = DecodeVarInt32(in);
        if (BarsCarryTime(period))
            delta.time = DecodeVarInt32(in);
        delta.close = DecodeVarInt32(in);
        delta.low = DecodeVarInt32(in);
        delta.high = DecodeVarInt32(in);
        delta.open = DecodeVarInt32(in);
        const auto optional32 = [&](BarFieldBit bit) { return present & bit ? DecodeVarInt32(in) : 0; };
        delta.volume = present & BarVolume ? DecodeVarInt64(in) : 0;
        delta.amount = present & BarAmount ? DecodeVarInt64(in) : 0;
        delta.trades = optional32(BarTrades);
        delta.openInterest = optional32(BarOpenInterest);
        delta.buyShare = optional32(BarBuyShare);
        delta.indexAverage = optional32(BarIndexAverage);
        EXPECT_EQ(in.Position() - start, first & kBarRecordLengthMask);

        ReadBar bar = delta;
        if (!delta.whole && !bars.empty()) {
            const ReadBar& newer = bars.back();
            bar.date += newer.date;
            bar.time += newer.time;
            bar.close += newer.close;
            bar.volume += newer.volume;
            bar.amount += newer.amount;
            bar.trades += newer.trades;
            bar.openInterest += newer.openInterest;
            bar.buyShare += newer.buyShare;
            bar.indexAverage += newer.indexAverage;
        }
        bar.low += bar.close;
        bar.high += bar.close;
        bar.open += bar.close;
        bars.push_back(bar);
    }
    EXPECT_TRUE(in.Ok());
    return bars;
}

std::vector<analysisdata> Bars(int count)
{
    std::vector<analysisdata> bars;
    for (int i = 0; i < count; ++i) {
        const double close = 10 + 0.01 * (i % 7);
        bars.push_back({.date = 20240101 + i,
                        .time = 54000,
                        .open = close - 0.02,
                        .high = close + 0.05,
                        .low = close - 0.03,
                        .close = close,
                        .volume = 1000.0 * (i % 3),
                        .amount = 10000.25 * (i % 3),
                        .tradeCount = i % 2 ? 17 : 0,
                        .buyShare = 0.5f});
    }
    return bars;
}

TEST(BarSeries, PricesAreCodedInTheUnitsOfTheSecuritysDecimals)
{
    EXPECT_EQ(BarPriceScale::Of(2).Code(10.006), 1001);
    EXPECT_EQ(BarPriceScale::Of(0).Code(10.6), 11);
    EXPECT_EQ(BarPriceScale::Of(3).Code(10.0004), 10000);
    EXPECT_EQ(BarPriceScale::Of(4).Code(1.23456), 12346);
    EXPECT_EQ(BarPriceScale::Of(7).Code(10.006), 1001);
    EXPECT_TRUE(BarsCarryTime(Period::Minute30) && BarsCarryTime(Period::NMinutes));
    EXPECT_FALSE(BarsCarryTime(Period::Day) || BarsCarryTime(Period::Week) || BarsCarryTime(Period::NDays));
}

TEST(BarSeries, AnswersGoNewestFirstAndEachDecodesByItself)
{
    const std::vector<analysisdata> bars = Bars(300);
    BarSeriesCursor cursor{.remaining = 1000};
    std::vector<ReadBar> all;
    for (int answers = 0; cursor.sent < std::ssize(bars); ++answers) {
        ASSERT_LT(answers, 20);
        ByteWriter out;
        const int written = EncodeBarSeries(bars, 2, Period::Day, cursor, out, 2000);
        ASSERT_GT(written, 0);
        EXPECT_LE(out.Size(), 2000u);
        const std::vector<ReadBar> read = ReadFlagged(out.View(), Period::Day);
        ASSERT_EQ(std::ssize(read), written);
        EXPECT_TRUE(read.front().whole);
        EXPECT_TRUE(std::ranges::none_of(read | std::views::drop(1), &ReadBar::whole));
        all.insert(all.end(), read.begin(), read.end());
    }
    ASSERT_EQ(all.size(), bars.size());
    const BarPriceScale cents = BarPriceScale::Of(2);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const analysisdata& bar = bars[bars.size() - 1 - i];
        const ReadBar& read = all[i];
        EXPECT_EQ(read.date, bar.date);
        EXPECT_EQ(read.time, 0);
        EXPECT_EQ(std::tuple(read.open, read.high, read.low, read.close),
                  std::tuple(cents.Code(bar.open), cents.Code(bar.high), cents.Code(bar.low), cents.Code(bar.close)));
        EXPECT_EQ(read.volume, static_cast<std::int64_t>(bar.volume));
        EXPECT_EQ(read.amount, static_cast<std::int64_t>(100 * bar.amount));
        EXPECT_EQ(read.trades, bar.tradeCount);
        EXPECT_EQ(read.buyShare, 5000);
    }
    EXPECT_EQ(cursor.remaining, 1000 - 300);

    // Nothing more, nor into a budget too small for one record.
    ByteWriter out;
    EXPECT_EQ(EncodeBarSeries(bars, 2, Period::Day, cursor, out, 2000), 0);
    BarSeriesCursor fresh{.remaining = 10};
    EXPECT_EQ(EncodeBarSeries(bars, 2, Period::Day, fresh, out, kBarRecordRoom - 1), 0);
    EXPECT_EQ(out.Size(), 0u);
}

TEST(BarSeries, ARecordLikeTheNewerOneHoldsItsDateAndPricesOnly)
{
    std::vector<analysisdata> bars = Bars(2);
    bars[0].volume = bars[1].volume = 500;
    bars[0].amount = bars[1].amount = 5000;
    bars[0].tradeCount = bars[1].tradeCount = 9;
    BarSeriesCursor cursor{.remaining = 2};
    ByteWriter out;
    ASSERT_EQ(EncodeBarSeries(bars, 2, Period::Minute30, cursor, out, 1000), 2);
    const std::vector<ReadBar> read = ReadFlagged(out.View(), Period::Minute30);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].date, bars[0].date);
    EXPECT_EQ(read[1].time, bars[0].time);
    // The older record: its head, the date and time and the four prices, each in one byte.
    const std::size_t older = out.View()[0] & kBarRecordLengthMask;
    EXPECT_EQ(out.View()[older] & kBarRecordLengthMask, 2 + 2 + 4);
    EXPECT_EQ(out.View()[older + 1], 0);
}

TEST(BarSeries, TheFixedFormHoldsEveryFieldInTenThousandths)
{
    const std::vector<analysisdata> bars = Bars(3);
    BarSeriesCursor cursor{.sent = 1, .remaining = 5};
    ByteWriter out;
    ASSERT_EQ(EncodeBarSeriesFixed(bars, Period::Day, cursor, out, 1000), 2);
    EXPECT_EQ(cursor.sent, 3);
    ByteReader in(out.View());
    const auto first = in.Read<std::uint8_t>();
    EXPECT_TRUE(first & kWholeBarRecord);
    EXPECT_EQ(DecodeVarInt32(in), bars[1].date);
    // A low and an open below the close are as many units below it as they are: 10.01 less 0.03 is 9.98.
    EXPECT_EQ(DecodeVarInt32(in), 100100);
    EXPECT_EQ(DecodeVarInt32(in), -300);
    EXPECT_EQ(DecodeVarInt32(in), 500);
    EXPECT_EQ(DecodeVarInt32(in), -200);
    EXPECT_EQ(DecodeVarInt64(in), 1000);
    EXPECT_EQ(DecodeVarInt64(in), 10000);
    EXPECT_EQ(DecodeVarInt32(in), 17);
    EXPECT_EQ(in.Position(), first & kBarRecordLengthMask);
    const auto second = in.Read<std::uint8_t>();
    EXPECT_FALSE(second & kWholeBarRecord);
    EXPECT_EQ(DecodeVarInt32(in), -1);
    EXPECT_EQ(DecodeVarInt32(in), -100);  // a falling close: a unit short on each would add up along the answer
}

}  // namespace
}  // namespace tt::feed
