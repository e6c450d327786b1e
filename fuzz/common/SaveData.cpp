#include "common/SaveDataFile.h"
#include "driver/Fuzz.h"

namespace tt::fuzz {

std::vector<Bytes> Seeds()
{
    SaveDataFile file{.title = "设置文件"};
    file.blocks.Put(SaveDataBlock::FromText(1, "自选股"));
    file.blocks.Put(SaveDataBlock::FromArray(2, std::vector<int>(30, 7)));
    file.blocks.Put(SaveDataBlock::FromRecords(3, {file.blocks, file.blocks}));
    return {file.Encode(), file.blocks.Encode()};
}

void Run(ByteView input)
{
    static_cast<void>(SaveDataFile::Decode(input));
    // The file's checksum stops nearly every mutation, so the blocks are also read on their own.
    if (const auto blocks = SaveDataBlocks::Decode(input); blocks && !std::ranges::equal(blocks->Encode(), input))
        std::abort();
}

}  // namespace tt::fuzz
