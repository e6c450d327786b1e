#include "common/Lzrw.h"
#include "common/SaveDataFile.h"

#include <gmock/gmock.h>
#include <random>

namespace tt {
namespace {

using testing::ElementsAre;

TEST(Lzrw, WritesTheBytesWorkedOutByHand)
{
    const Bytes block = {16, 0, 0, 0, 'L', 'Z', 'R', 'W', 9, 0, 0, 0, 23, 0, 0, 0, 0b1000, 0, 'a', 'b', 'c', 3, 3};
    EXPECT_EQ(CVZCompressLZRW::Compress(BytesOfAll(std::string("abcabcabc"))), block);
    EXPECT_EQ(TextOf(*CVZCompressLZRW::Decompress(block)), "abcabcabc");

    const std::pair<std::size_t, std::uint8_t> lies[] = {{0, 15},  {0, 99}, {4, 0}, {11, 0x7F},
                                                         {12, 22}, {22, 4}, {22, 0}};
    for (const auto& [place, value] : lies) {
        Bytes altered = block;
        altered[place] = value;
        EXPECT_NE(CVZCompressLZRW::Decompress(altered).Reason(), "") << place;
    }
}

TEST(Lzrw, RestoresAnyBytes)
{
    std::mt19937 random(1);
    for (const unsigned alphabet : {1, 3, 256}) {
        for (const std::size_t size : {0, 1, 16, 17, 20000}) {
            Bytes plain(size);
            std::ranges::generate(plain, [&] { return random() % alphabet; });
            EXPECT_EQ(*CVZCompressLZRW::Decompress(CVZCompressLZRW::Compress(plain)), plain);
        }
    }
}

TEST(Lzrw, UnpacksIntoABufferThatOutlivesTheBlocks)
{
    Bytes plain(5000, 'x');
    Bytes unpacked(9000, 'y');  // what the last block left
    ASSERT_TRUE(CVZCompressLZRW::DecompressInto(CVZCompressLZRW::Compress(plain), unpacked));
    EXPECT_EQ(unpacked, plain);
    Bytes broken = CVZCompressLZRW::Compress(plain);
    broken.pop_back();
    EXPECT_FALSE(CVZCompressLZRW::DecompressInto(broken, unpacked));
}

SaveDataFile Sample()
{
    SaveDataBlocks record;
    record.Put(SaveDataBlock::FromText(2, "自选股"));
    record.Put(SaveDataBlock::FromArray(1, std::vector<double>(40, 1.5)));
    SaveDataFile file{.title = "设置文件"};
    file.blocks.Put(SaveDataBlock::FromRecords(20, {record, {}, record}, 32));
    file.blocks.Put(SaveDataBlock::FromArray(7, std::array<std::int16_t, 3>{1, 2, 3}, 100));
    return file;
}

TEST(SaveDataFile, KeepsNestedBlocksAcrossAFile)
{
    ASSERT_TRUE(Sample().Save(DataPath("a.set")));
    const auto file = SaveDataFile::Load(DataPath("a.set"));
    ASSERT_TRUE(file) << file.Reason();
    EXPECT_EQ(file->title, "设置文件");
    EXPECT_EQ(file->blocks, Sample().blocks);
    EXPECT_EQ(file->blocks.Find(20)->records[2].Find(2)->Text(), "自选股");
    EXPECT_EQ(file->blocks.Find(8), nullptr);
    EXPECT_FALSE(SaveDataFile::Load(DataPath("absent.set")));
}

TEST(SaveDataFile, ReadsElementsThatHaveGrownSinceTheyWereSaved)
{
    EXPECT_THAT(Sample().blocks.Find(7)->Array<std::int32_t>(2), ElementsAre(1, 2));
}

TEST(SaveDataFile, RefusesEveryCutAndEveryAlteredByte)
{
    Bytes image = Sample().Encode();
    ASSERT_TRUE(TextOf(image).starts_with("澄岚.Net文件"));
    for (std::size_t place = 0; place < image.size(); ++place) {
        EXPECT_NE(SaveDataFile::Decode(ByteView(image).first(place)).Reason(), "") << place;
        image[place] ^= 0x40;
        EXPECT_NE(SaveDataFile::Decode(image).Reason(), "") << place;
        image[place] ^= 0x40;
    }
}

TEST(SaveDataFile, SaysWhetherAFileWasCutShortWrittenOverOrDamaged)
{
    const Bytes image = Sample().Encode();
    Bytes overwritten(image.size(), 'x');
    Bytes damaged = image;
    damaged.back() ^= 1;
    Bytes longer = image;
    longer.push_back(0);
    const std::pair<ByteView, std::string_view> cases[] = {
        {ByteView(image).first(10), "文件不完整"},
        {ByteView(image).first(image.size() - 1), "文件不完整"},
        {longer, "文件不完整"},
        {overwritten, "文件格式不正确"},
        {damaged, "文件已损坏"},
    };
    for (const auto& [bytes, reason] : cases)
        EXPECT_EQ(SaveDataFile::Decode(bytes).Reason(), reason) << bytes.size();
}

TEST(SaveDataFile, RefusesEndlessNesting)
{
    SaveDataBlocks blocks;
    for (int depth = 0; depth < 100; ++depth)
        blocks.Put(SaveDataBlock::FromRecords(1, {blocks}));
    EXPECT_FALSE(SaveDataBlocks::Decode(blocks.Encode()));
}

}  // namespace
}  // namespace tt
