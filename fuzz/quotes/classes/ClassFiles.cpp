// The input is a file's blocks without the checksum around them, which would turn nearly every mutation away.

#include "base/Files.h"
#include "common/SaveDataFile.h"
#include "driver/Fuzz.h"
#include "quotes/hub/classes/model/ClassStorage.h"

namespace tt::fuzz {
namespace {

using namespace quotes;

void Use(VQINDEX_ClassInfo& info)
{
    info.ClearStaleRemarkKeys();
    info.AddClassTable("added");
    for (const VQINDEX_ClassTable* table : info.AllTables()) {
        const auto samples = table->SamplesOn(Clock::Today());
        // Copying walks the whole range, so each sample that SamplesOn yields is read, not only
        // counted.
        const std::vector copy(samples.begin(), samples.end());
        TextSortKey(table->Label());
        // The cast makes a negative count fail as well: -1 becomes 4294967295, more than the size
        // of sources. A count below the size passes.
        if (table->combination &&
            static_cast<unsigned>(table->combination->sourceCount) > table->combination->sources.size())
            std::abort();
    }
}

}  // namespace

std::vector<Bytes> Seeds()
{
    VQINDEX_ClassInfo info{.kind = ClassKind::SampleIndex};
    VQINDEX_ClassTable& table = *info.AddClassTable("样本");
    table.stocks = {{{"600000SH", ""}, info.AddRemark("说明")}};
    table.samples = {{{"000001", "SZ"}}, {{"000002", "SZ"}}};
    table.sampleChanges = {{20200101, 0, 1}, {20210101, 1, 1}};
    table.indexes = {{"指数", "880001"}};
    table.combination = DefaultCombination();

    CVQDataChannelCtrl channel("seed.scp");
    RegisterDocumentData(channel, info);
    channel.SaveRegistSaveData();
    // Only the blocks are kept, since Run wraps its input in a file again before it reads it.
    return {SaveDataFile::Load(DataPath("seed.scp"))->blocks.Encode()};
}

void Run(ByteView input)
{
    // Input that decodes as blocks gets its file form from Encode; anything else goes to the
    // readers as it came, so they also meet images that are no file at all.
    const auto blocks = SaveDataBlocks::Decode(input);
    const Bytes image = blocks ? SaveDataFile{"", *blocks}.Encode() : ToBytes(input);
    if (auto delivered = CVQIndexClassSave::ReadClassFile(image))
        Use(*delivered);

    // The same image is read a second way, into a document of its own, so nothing from the first
    // reading is in it.
    VQINDEX_ClassInfo document;
    CVQDataChannelCtrl channel;
    RegisterDocumentData(channel, document);
    if (channel.RestoreSaveData(image))
        Use(document);
}

}  // namespace tt::fuzz
