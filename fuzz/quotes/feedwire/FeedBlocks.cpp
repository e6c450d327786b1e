// Every reader of the feed's bodies and blocks gets every input.

#include "driver/Fuzz.h"
#include "quotes/feedwire/api/FileMessages.h"
#include "quotes/feedwire/api/HongKongMessages.h"
#include "quotes/feedwire/api/Level1Blocks.h"
#include "quotes/feedwire/api/Level2Decoder.h"
#include "quotes/feedwire/api/LinkMessages.h"
#include "quotes/feedwire/api/ListMessages.h"
#include "quotes/feedwire/api/MarketMessages.h"
#include "quotes/feedwire/api/SendCache.h"
#include "quotes/feedwire/api/Snapshot.h"

namespace tt::fuzz {

using namespace feed;

namespace {

/// Shenzhen is at data level 0, Shanghai and Hong Kong at level 2.
CVQTradeData& Engine()
{
    // One engine serves Seeds and every Run in the process. Each call passes over all three
    // markets before it hands the engine out, so callers take it once and keep the reference.
    static CVQTradeData engine;
    for (const int market : {Market::SZ, Market::SH, Market::HK}) {
        // A market that already has securities was set up by an earlier call. Its code table stays
        // and only its dynamic data is cleared, which spares building the table again for each
        // input.
        if (engine.GetStockItems(market) > 0) {
            engine.ClearVQDynData(market);
            continue;
        }
        engine.SetDataLevel(market, market == Market::SZ ? 0 : 2);
        const VQStockCode_Receive codes[] = {{.code = "1", .type = SecurityType::AShare, .decimals = 2},
                                             {.code = "2", .type = SecurityType::Index},
                                             {.code = "3", .type = SecurityType::IndexFuture}};
        engine._CreateVQDynDataFromVQCode(market, 20260105, codes);
    }
    return engine;
}

}  // namespace

std::vector<Bytes> Seeds()
{
    // These four take places 0 to 3, so seeds[4] further down is the first block that the loop
    // adds. A seed added or removed here moves that index.
    std::vector seeds = {WriteSystemSettings({.markets = {{3}}, .classFiles = {{.name = "a.syc"}}}),
                         WritePlainTableChunk({.total = 2, .codes = {{2, "600000", "A"}, {3, "600001", "B"}}}),
                         WriteFileBlock({{1, 2, 3}, 0, "path", Bytes{1, 2, 3}}),
                         WriteTitleAnswer({.path = "t", .kinds = {{1, "k"}}})};
    CVQTradeData& engine = Engine();
    CVQSendCache cache(engine, 0, PositionForm::Compact);
    cache.ResetSentMarkers({});
    for (const int index : {2, 3, 4}) {
        const KrvDynamicData_Packet quote{
            .time = 34203, .previousClose = 9900, .last = 10000, .volume = 300, .book = {.ask = {{10100}, {500}, {2}}}};
        engine.OnProcessorKrvDynamicData(MakePosition(Market::SH, index), quote);
        engine.OnProcessorKrvDynamicData(MakePosition(Market::SZ, index), quote);
        // Each round writes into an empty writer and becomes a seed of its own; the loop ends when
        // the call returns 0 or less, with nothing more to write.
        for (ByteWriter out; cache.CompressStockData(MakePosition(Market::SH, index), ~0u, false, out) > 0; out = {})
            seeds.push_back(out.Take());
        // Declared outside the loop, so that all rounds for one security share it, while the next
        // security starts with a fresh one.
        SentQuote sent;
        for (ByteWriter out; CompressDynQuoteRecord(engine, MakePosition(Market::SZ, index), sent, {}, out) > 0;
             out = {})
            seeds.push_back(out.Take());
    }
    // The length of the one block stands both as the total and as the first entry of blocks, and
    // must be that of the bytes appended to the answer below.
    Level2StockAnswer answer{.longCodes = 1,
                             .blocksLength = static_cast<int>(seeds[4].size()),
                             .blocks = {static_cast<int>(seeds[4].size())}};
    SetCode(answer, "1", "SH");
    // MakeBody has built its result before push_back may move the vector's storage, so reading
    // seeds[4] in the same statement is sound.
    seeds.push_back(MakeBody(answer, seeds[4]));
    return seeds;
}

void Run(ByteView input)
{
    CVQTradeData& engine = Engine();
    for (const PositionForm form : {PositionForm::Plain, PositionForm::Compact}) {
        CVQLevel2Decoder decoder(engine, ~0u, form == PositionForm::Plain);
        decoder.DecodeRecordBlock(input, form);
        // The second pass meets the decoder and the engine as the first left them, so the block is
        // also read on top of values already held.
        decoder.DecodeRecordBlock(input, form);
        decoder.DecodeAB50Block(input, form);
        decoder.DecodeAB200Block(input, form);
        ReadPricePage(input, form);
    }
    // One decoder takes all the calls below in turn, so what an earlier one leaves behind is there
    // for the later ones.
    CVQLevel2Decoder decoder(engine, ~0u, 1);
    decoder.DecodePush(input);
    decoder.DecodeStockAnswer(input);
    decoder.DecodeMinutesAnswer(input);
    decoder.DecodeLinkedCodes(MakePosition(Market::HK, 2), input);
    decoder.DecodeBrokerQueue(MakePosition(Market::HK, 2), input);
    decoder.DecodeDynStatistics(input);
    DecodeDynRecordBlock(engine, input, Market::SZ);
    DecodeSnapshotRecord(engine, Market::SH, input);

    // The fold calls the readers from left to right and drops their results. Each must be callable
    // with the input alone; ReadPricePage also takes a form and is therefore called in the loop
    // above.
    const auto readAll = [&](auto... readers) { (readers(input), ...); };
    readAll(ReadPacket, ReadLoginAnswer, ReadSystemSettings, ReadPlainTableChunk, ReadIndexComponents, ReadFileRequest,
            ReadFileBlock, ReadTitleRequest, ReadTitleAnswer, ReadBrokerIndex, ReadBrokerDetails, ReadPageIndex,
            ReadPageText, ReadMarketInfo, ReadOptionQuotes, ReadHongKongExtras);
}

}  // namespace tt::fuzz
