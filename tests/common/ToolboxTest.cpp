/*
 * Checks the block compressor and the saved-settings format on bytes in memory and on files. For
 * the compressor, one block is written out by hand, random data makes the round trip, and a small
 * encoder builds blocks with chosen copies that the real compressor need not produce. For
 * settings, one sample with nested records is saved, cut, altered and read with wider elements.
 * Refusals matter as much as results: bad input must come back as a failure with a reason.
 */
#include "common/Lzrw.h"
#include "common/SaveDataFile.h"

#include <cstring>
#include <gmock/gmock.h>
#include <random>

namespace tt {
namespace {

using testing::ElementsAre;

TEST(Lzrw, WritesTheBytesWorkedOutByHand)
{
    // Four little-endian words lead: 16 for the head's size, the signature, 9 plain bytes and 23
    // bytes in all. In the control word bits 0 to 2 are clear for three literals and bit 3 is set
    // for a copy. The copy's bytes 3, 3 mean length 3 + 3 = 6 from 3 back, which turns "abc" into
    // nine bytes; 16 + 2 + 3 + 2 = 23.
    const Bytes block = {16, 0, 0, 0, 'L', 'Z', 'R', 'W', 9, 0, 0, 0, 23, 0, 0, 0, 0b1000, 0, 'a', 'b', 'c', 3, 3};
    EXPECT_EQ(CVZCompressLZRW::Compress(BytesOfAll(std::string("abcabcabc"))), block);
    EXPECT_EQ(TextOf(*CVZCompressLZRW::Decompress(block)), "abcabcabc");

    // Each pair alters one byte: the head's size, the signature, the plain length made huge, the
    // total one short, and last the copy's distance. Distance 4 reaches before the three bytes
    // written so far, and distance 0 points at no earlier byte.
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
    // One letter gives long runs, three give frequent repeats, and 256 leave little to copy. Sizes
    // 16 and 17 lie on either side of a full group of literals, and the fixed seed makes a failure
    // repeatable.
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
    // The buffer starts longer than the result, so unpacking must also shrink it to 5000 bytes;
    // leftover 'y' bytes would fail the comparison.
    Bytes unpacked(9000, 'y');  // what the last block left
    ASSERT_TRUE(CVZCompressLZRW::DecompressInto(CVZCompressLZRW::Compress(plain), unpacked));
    EXPECT_EQ(unpacked, plain);
    Bytes broken = CVZCompressLZRW::Compress(plain);
    // One byte fewer than the total that the head states.
    broken.pop_back();
    EXPECT_FALSE(CVZCompressLZRW::DecompressInto(broken, unpacked));
}

/// One item of a block: a literal byte, or a copy of `length` earlier bytes from `distance` back.
struct Item {
    // An item with length 0 is a literal. A copy's length must be 3 to 18 to fit four bits after 3
    // is taken off, and its distance must fit twelve bits.
    std::uint8_t literal = 0;
    std::size_t distance = 0, length = 0;
};

/// The block of those items, and the bytes that they stand for, worked out a byte at a time. A copy that reaches
/// before the start stands for zeros.
std::pair<Bytes, Bytes> BlockOf(const std::vector<Item>& items)
{
    Bytes body, plain;
    for (std::size_t first = 0; first < items.size(); first += 16) {
        // Room for the control word is kept ahead of its group, since its bits are known only
        // after the items are written. The place is kept as an index because growing the body may
        // move its storage.
        const std::size_t controlAt = body.size();
        body.resize(body.size() + 2);
        std::uint16_t control = 0;
        for (std::size_t index = first; index < std::min(first + 16, items.size()); ++index) {
            const Item& item = items[index];
            if (item.length == 0) {
                body.push_back(item.literal);
                plain.push_back(item.literal);
                continue;
            }
            control |= 1u << (index - first);
            // The first byte holds the top four bits of the distance and the length less 3, the
            // second the low eight bits of the distance. Distance 300 with length 5 gives 0x12,
            // 0x2C.
            body.push_back(static_cast<std::uint8_t>(item.distance >> 8 << 4 | (item.length - 3)));
            body.push_back(static_cast<std::uint8_t>(item.distance));
            // One byte at a time, so a copy longer than its distance reads bytes it has just
            // written: distance 1 with length 3 repeats the last byte three times.
            for (std::size_t i = 0; i < item.length; ++i)
                plain.push_back(item.distance <= plain.size() ? plain[plain.size() - item.distance] : 0);
        }
        std::memcpy(&body[controlAt], &control, sizeof control);
    }
    const std::uint32_t head[] = {16, 0x57525A4C, static_cast<std::uint32_t>(plain.size()),
                                  static_cast<std::uint32_t>(16 + body.size())};
    Bytes block(sizeof head);
    std::memcpy(block.data(), head, sizeof head);
    block.insert(block.end(), body.begin(), body.end());
    return {block, plain};
}

std::vector<Item> Literals(int count, int seed)
{
    std::vector<Item> items;
    // The step 37 is odd, so 256 literals in a row all differ and a copy from the wrong distance
    // shows up.
    for (int i = 0; i < count; ++i)
        items.push_back({.literal = static_cast<std::uint8_t>(i * 37 + seed)});
    return items;
}

TEST(Lzrw, UnpacksCopiesOfEveryLengthFromEveryDistanceInALongBlock)
{
    // Far from both ends of the block, where groups are unpacked whole, and near its end.
    std::vector<Item> items = Literals(300, 1);
    // Distances on both sides of the longest length cover overlapping and separate copies. The
    // literal after each copy reveals one that wrote too few or too many bytes.
    for (std::size_t distance = 1; distance <= 40; ++distance) {
        for (std::size_t length = 3; length <= 18; ++length) {
            items.push_back({.distance = distance, .length = length});
            items.push_back({.literal = static_cast<std::uint8_t>(distance * length)});
        }
    }
    // 4095 is the longest distance twelve bits can hold. By now 300 + 40 × 168 + 640 = 7660 bytes
    // precede, so these copies stay within the output.
    for (std::size_t length = 3; length <= 18; ++length)
        items.push_back({.distance = 4095, .length = length});
    for (const Item& item : Literals(40, 2))
        items.push_back(item);
    for (std::size_t distance = 1; distance <= 20; ++distance)
        items.push_back({.distance = distance, .length = 18});
    // The last group all copies of the longest, so that it ends just where the room does.
    while (items.size() % 16 != 0)
        items.push_back({.literal = 9});
    for (int copy = 0; copy < 15; ++copy)
        items.push_back({.distance = 18, .length = 18});
    // The sixteenth copy completes the group at 16 × 18 = 288 bytes, and this one overlaps itself.
    items.push_back({.distance = 8, .length = 18});
    const auto [block, plain] = BlockOf(items);
    ASSERT_GT(plain.size(), 4095u);
    const Result<Bytes> unpacked = CVZCompressLZRW::Decompress(block);
    ASSERT_TRUE(unpacked) << unpacked.Reason();
    EXPECT_EQ(*unpacked, plain);
}

TEST(Lzrw, RefusesACopyFromBeforeTheStartAnywhereInABlock)
{
    for (const int before : {0, 20, 700}) {
        std::vector<Item> items = Literals(before, 3);
        // The distance is one more than the bytes before it. The 700 literals that follow keep the
        // copy away from the block's end, so the refusal cannot rest on the end checks alone.
        items.push_back({.distance = static_cast<std::size_t>(before) + 1, .length = 5});
        for (const Item& item : Literals(700, 4))
            items.push_back(item);
        EXPECT_FALSE(CVZCompressLZRW::Decompress(BlockOf(items).first)) << before;
        // Now the copy reaches exactly to the first byte and is accepted. With nothing before it,
        // distance 1 is still too far, so that case must go on being refused.
        items[static_cast<std::size_t>(before)].distance = std::max(before, 1);
        EXPECT_EQ(before > 0, static_cast<bool>(CVZCompressLZRW::Decompress(BlockOf(items).first))) << before;
    }
}

SaveDataFile Sample()
{
    SaveDataBlocks record;
    record.Put(SaveDataBlock::FromText(2, "自选股"));
    record.Put(SaveDataBlock::FromArray(1, std::vector<double>(40, 1.5)));
    SaveDataFile file{.title = "设置文件"};
    // The empty record in the middle makes sure that the one after it keeps its place.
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
    // The elements were saved with 16 bits and are read with 32, and only two of the three are
    // asked for.
    EXPECT_THAT(Sample().blocks.Find(7)->Array<std::int32_t>(2), ElementsAre(1, 2));
}

TEST(SaveDataFile, RefusesEveryCutAndEveryAlteredByte)
{
    Bytes image = Sample().Encode();
    ASSERT_TRUE(TextOf(image).starts_with("澄岚.Net文件"));
    for (std::size_t place = 0; place < image.size(); ++place) {
        // The cut is tried while the image is whole, then one bit is flipped and flipped back, so
        // each failure comes from a single change.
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
    // A byte too many is reported like a byte too few; only an image of the right length with a
    // wrong content counts as damaged.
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
    // Each pass wraps everything so far in one more record. Encoding is allowed to go this deep;
    // decoding has to stop with a failure.
    for (int depth = 0; depth < 100; ++depth)
        blocks.Put(SaveDataBlock::FromRecords(1, {blocks}));
    EXPECT_FALSE(SaveDataBlocks::Decode(blocks.Encode()));
}

}  // namespace
}  // namespace tt
