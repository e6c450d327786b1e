#include "quotes/feedwire/api/BarSeries.h"

namespace tt::feed {

namespace {

/// A bar and the one that its record is coded against: none for a whole record.
struct BarPair {
    const analysisdata& bar;
    const analysisdata* reference;

    template <typename Field>
    auto Delta(Field analysisdata::*field) const
    {
        return reference ? bar.*field - reference->*field : bar.*field;
    }
};

void WriteDateAndTime(ByteWriter& out, const BarPair& pair, int period)
{
    EncodeVarInt32(out, pair.Delta(&analysisdata::date));
    if (BarsCarryTime(period))
        EncodeVarInt32(out, pair.Delta(&analysisdata::time));
}

void EncodeFlaggedRecord(ByteWriter& out, const BarPriceScale& scale, int period, const BarPair& pair)
{
    const analysisdata& bar = pair.bar;
    const std::int32_t close = scale.Code(bar.close);
    const std::int32_t referenceClose = pair.reference ? scale.Code(pair.reference->close) : 0;
    const auto volume = static_cast<std::int64_t>(pair.Delta(&analysisdata::volume));
    const auto amount = static_cast<std::int64_t>(100 * pair.Delta(&analysisdata::amount));
    const std::int32_t trades = pair.Delta(&analysisdata::tradeCount);
    const std::int32_t openInterest = pair.Delta(&analysisdata::openInterest);
    const auto buyShare = static_cast<std::int32_t>(10000 * pair.Delta(&analysisdata::buyShare));
    const auto indexAverage = static_cast<std::int32_t>(pair.Delta(&analysisdata::indexAverage));
    const std::uint8_t present = (volume ? BarVolume : 0) | (amount ? BarAmount : 0) | (trades ? BarTrades : 0) |
                                 (openInterest ? BarOpenInterest : 0) | (buyShare ? BarBuyShare : 0) |
                                 (indexAverage ? BarIndexAverage : 0);
    out.Write(present);
    WriteDateAndTime(out, pair, period);
    EncodeVarInt32(out, close - referenceClose);
    for (const double price : {bar.low, bar.high, bar.open})
        EncodeVarInt32(out, scale.Code(price) - close);
    if (volume)
        EncodeVarInt64(out, volume);
    if (amount)
        EncodeVarInt64(out, amount);
    for (const std::int32_t value : {trades, openInterest, buyShare, indexAverage})
        if (value)
            EncodeVarInt32(out, value);
}

void EncodeFixedRecord(ByteWriter& out, int period, const BarPair& pair)
{
    const analysisdata& bar = pair.bar;
    WriteDateAndTime(out, pair, period);
    EncodePriceX10000(out, pair.Delta(&analysisdata::close));
    for (const double price : {bar.low, bar.high, bar.open})
        EncodePriceX10000(out, price - bar.close);
    EncodeVarInt64(out, static_cast<std::int64_t>(pair.Delta(&analysisdata::volume)));
    EncodeVarInt64(out, static_cast<std::int64_t>(pair.Delta(&analysisdata::amount)));
    EncodeVarInt32(out, pair.Delta(&analysisdata::tradeCount));
}

// Newest first from the newest bar not yet sent: a whole record, then each against the bar written before it.
template <typename EncodeRecord>
int EncodeSeries(std::span<const analysisdata> bars, BarSeriesCursor& cursor, ByteWriter& out, std::size_t budget,
                 EncodeRecord encode)
{
    const std::size_t start = out.Size();
    const int wanted = cursor.remaining;
    int written = 0;
    const analysisdata* reference = nullptr;
    for (int index = static_cast<int>(bars.size()) - cursor.sent - 1; index >= 0 && written < wanted; --index) {
        if (out.Size() - start + kBarRecordRoom > budget)
            break;
        const analysisdata& bar = bars[static_cast<std::size_t>(index)];
        ByteWriter record;
        encode(record, BarPair{bar, reference});
        const auto length = static_cast<std::uint8_t>(record.Size() + 1);
        out.Write(static_cast<std::uint8_t>((reference ? 0 : kWholeBarRecord) | (length & kBarRecordLengthMask)));
        out.WriteBytes(record.View());
        reference = &bar;
        ++written;
        ++cursor.sent;
        --cursor.remaining;
    }
    return written;
}

}  // namespace

BarPriceScale BarPriceScale::Of(int decimals)
{
    switch (decimals) {
    case 0: return {1, 0.5};
    case 1: return {10, 0.05};
    case 3: return {1000, 0.0005};
    case 4: return {10000, 0.00005};
    default: return {};
    }
}

bool BarsCarryTime(int period)
{
    return period < Period::Day || period == Period::NMinutes;
}

int EncodeBarSeries(std::span<const analysisdata> bars, int decimals, int period, BarSeriesCursor& cursor,
                    ByteWriter& out, std::size_t budget)
{
    const BarPriceScale scale = BarPriceScale::Of(decimals);
    return EncodeSeries(bars, cursor, out, budget, [&](ByteWriter& record, const BarPair& pair) {
        EncodeFlaggedRecord(record, scale, period, pair);
    });
}

int EncodeBarSeriesFixed(std::span<const analysisdata> bars, int period, BarSeriesCursor& cursor, ByteWriter& out,
                         std::size_t budget)
{
    return EncodeSeries(bars, cursor, out, budget,
                        [&](ByteWriter& record, const BarPair& pair) { EncodeFixedRecord(record, period, pair); });
}

}  // namespace tt::feed
