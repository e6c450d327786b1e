#pragma once

// The compact form of a series of bars: delta records, newest first, each answer starting with a whole record so
// that it decodes by itself. See docs/quote-feed.md.

#include "base/Bytes.h"
#include "base/Export.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/Security.h"
#include "quotes/feedwire/api/Integers.h"

#include <span>

namespace tt::feed {

/// How far a series has gone out, kept by the sender between its answers.
struct BarSeriesCursor {
    int sent = 0;       ///< bars written so far, the newest first
    int remaining = 0;  ///< bars still wanted
};

/// Each record leaves at least this much of an answer free before it is begun.
inline constexpr std::size_t kBarRecordRoom = 120;

/// A record's first byte: whether it is whole, and its length.
inline constexpr std::uint8_t kWholeBarRecord = 0x80, kBarRecordLengthMask = 0x7F;

/// Which of a flagged record's optional fields follow its prices.
enum BarFieldBit : std::uint8_t {
    BarVolume = 1 << 0,
    BarAmount = 1 << 1,
    BarTrades = 1 << 2,
    BarOpenInterest = 1 << 3,
    BarBuyShare = 1 << 4,
    BarIndexAverage = 1 << 5,
};

/// The units of a price in a flagged record, by the security's decimals: 2 for any other count.
struct TT_API BarPriceScale {
    double multiplier = 100;
    double rounding = 0.005;

    static BarPriceScale Of(int decimals);
    std::int32_t Code(double price) const { return static_cast<std::int32_t>(multiplier * (price + rounding)); }
};

/// Whether the bars of a period carry their time as well as their date.
TT_API bool BarsCarryTime(int period);

/// Appends flagged records of the bars (oldest first) not yet sent while fewer than `budget` bytes are written, and
/// moves the cursor; returns the number written.
TT_API int EncodeBarSeries(std::span<const analysisdata> bars, int decimals, int period, BarSeriesCursor& cursor,
                           ByteWriter& out, std::size_t budget);
/// The same with every field present and prices in ten-thousandths.
TT_API int EncodeBarSeriesFixed(std::span<const analysisdata> bars, int period, BarSeriesCursor& cursor,
                                ByteWriter& out, std::size_t budget);

/// A price, or a difference of prices, in ten-thousandths: a fall as many units as the same rise, so that a bar's low
/// and a falling close arrive at their own prices.
inline void EncodePriceX10000(ByteWriter& out, double price)
{
    EncodeVarInt32(out, ScaledPrice(price));
}

}  // namespace tt::feed
