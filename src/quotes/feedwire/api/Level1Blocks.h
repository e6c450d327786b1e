#pragma once

// The record blocks of markets at data level 0.

#include "frameworkapi/quoteengine/TradeData.h"

namespace tt::feed {

/// What a client holds of one security.
struct SentQuote {
    /// By the field's bit in the two masks of a quote block.
    using Slots = std::array<std::optional<std::int64_t>, 48>;

    std::optional<std::uint32_t> timeWord;
    std::int32_t extension = 0;
    std::int32_t reference = -1;
    bool opened = false;
    Slots slots;
    std::int16_t extraData = -1;
    int minute = -1;
    int statisticsSteps = 0;
    std::array<std::int32_t, 2> auction{};  ///< Hong Kong
};

/// What a client is sent, and may be sent.
struct Level1Options {
    bool quotesOnly = false;  ///< no secondary blocks
    bool extraData = true;
    bool periodPrices = true;
    bool statistics = true;  ///< false while the market's statistics are not ready
    bool extended = true;    ///< an index's leading and lagging members too
    bool hongKongShares = true;
    bool hongKongContracts = true;
    const DelayedMarket* delayedHongKong = nullptr;  ///< sent in place of the live market
};

/// Appends a security's quote when it changed, else the first secondary block that is due. Returns the block's length,
/// 0 when there is nothing to send.
TT_API std::size_t CompressDynQuoteRecord(const CVQTradeData& engine, StockPosition position, SentQuote& sent,
                                          const Level1Options& options, ByteWriter& out);
/// The same for a market's summary, the record of index 1.
TT_API std::size_t CompressDynQuoteRecord(const CVQTradeData& engine, int market, VQIndexSumRecord_Packet& sent,
                                          ByteWriter& out);

/// What reading one block did.
struct DecodedBlock {
    enum class Content : std::uint8_t { Nothing, Summary, Quote, Statistics };

    std::size_t length = 0;  ///< 0 for a damaged block, which ends its batch
    StockPosition position = kNoPosition;
    Content content = Content::Nothing;
};

/// Applies the block at the start of `bytes` to the engine. A block of an unknown security is passed over.
TT_API DecodedBlock DecodeDynRecordBlock(CVQTradeData& engine, ByteView bytes, int market);

}  // namespace tt::feed
