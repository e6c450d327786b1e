#include "driver/Fuzz.h"
#include "trading/arbitrage/fundarbitrage/PositionFiles.h"

namespace tt::fuzz {

using trading::fundarbitrage::Leg;

std::vector<Bytes> Seeds()
{
    std::vector<Leg> legs(3);
    legs[0].record.code = "600000";
    legs[2].entries.resize(2);
    legs[2].record.entryCount = 2;
    const SaveDataFile file = trading::fundarbitrage::MakeDetailFile(legs, {}, {});
    return {file.blocks.Encode()};
}

void Run(ByteView input)
{
    // The blocks of a detail file, without the checksum of the file around them, which stops nearly every mutation.
    const auto blocks = SaveDataBlocks::Decode(input);
    if (!blocks)
        return;
    const SaveDataFile file{.title = "设置文件", .blocks = *blocks};
    if (const auto detail = trading::fundarbitrage::ReadDetail(file))
        for (const Leg& leg : detail->legs)
            if (leg.record.entryCount != static_cast<int>(leg.entries.size()))
                std::abort();
}

}  // namespace tt::fuzz
