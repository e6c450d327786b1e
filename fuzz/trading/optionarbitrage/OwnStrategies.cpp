// The user's own option arbitrage strategies from outside bytes: a text file of legs imported, and a strategy file
// of the store loaded at start and made current. The first byte picks the form; the rest is the file, and for a
// stored strategy its blocks, without the checksum around them, which would stop nearly every mutation.

#include "base/Files.h"
#include "common/SaveDataFile.h"
#include "driver/Fuzz.h"
#include "driver/Inputs.h"
#include "trading/arbitrage/optionarbitrage/api/Strategies.h"

namespace tt::fuzz {
namespace {

using namespace trading::optionarbitrage;

enum Form : std::uint8_t { TextImport, StoredStrategy };

/// Every code is known, in the market that it names or else in Shanghai.
StrategySources Anything()
{
    return {.quote = [](std::string_view code, std::string_view market) -> std::optional<OptionLegQuote> {
                OptionLegQuote quote;
                quote.code = code;
                quote.name = "甲";
                quote.market = market.empty() ? std::string_view("SH") : market;
                quote.last = quote.bid = quote.ask = 1;
                return quote;
            },
            .now =
                [] {
                    return DateTime{20260105, 93000};
                },
            .utcNow = [] { return std::chrono::sys_days{std::chrono::year{2026} / 1 / 5} + std::chrono::hours{1}; },
            .subscribe = [](std::span<const SecurityKey>) {},
            .post = {}};
}

}  // namespace

std::vector<Bytes> Seeds()
{
    OPSTRATEGYHEAD head;
    head.idText = "20260105010000";
    head.name = "平价";
    head.changeDate = 20260105;
    head.changeTime = 93000;
    std::vector<OPSTRATEGYLEG> legs(2);
    legs[0].code = "510050";
    legs[0].market = "SH";
    legs[0].quantity = 10000;
    legs[0].side = 'B';
    legs[1].code = "10000001";
    legs[1].market = "SH";
    legs[1].quantity = 1;
    legs[1].side = 'S';
    SaveDataBlocks blocks;
    blocks.Put(SaveDataBlock::FromValue(0, head));
    blocks.Put(SaveDataBlock::FromArray(1, legs));
    const auto text = BytesOfAll(std::string_view("// 平价\r\n510050.sh 10000 b\r\n10000001 1 s\r\nxcash 500\r\n"));
    return {Tagged(TextImport, text), Tagged(StoredStrategy, blocks.Encode())};
}

void Run(ByteView input)
{
    if (input.empty() || input[0] > StoredStrategy)
        return;
    const ByteView file = input.subspan(1);
    const Path folder = DataPath("OptionArbitrage");
    if (!CreateFolder(folder))
        std::abort();
    SelfStrategyInfo strategies(Anything(), folder);
    if (input[0] == TextImport) {
        const Path path = DataPath("legs.txt");
        if (!ReplaceFile(path, file, Durability::Unsynced))
            std::abort();
        std::vector<std::string> errors;
        strategies.ImportFromText(path, "甲", true, &errors);
        return;
    }
    const auto blocks = SaveDataBlocks::Decode(file);
    if (!blocks)
        return;
    if (!SaveDataFile{.title = "设置文件", .blocks = *blocks}.Save(folder / "ssi_20260105010000.ssi"))
        std::abort();
    strategies.LoadStrategies();
    strategies.JoinLoad();
    for (const OPSTRATEGYHEAD& head : strategies.GetHeads())
        strategies.LoadStrategy(head.idText.view());
}

}  // namespace tt::fuzz
