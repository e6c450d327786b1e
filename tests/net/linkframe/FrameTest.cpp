#include "net/linkframe/Assembler.h"
#include "net/linkframe/api/ClientProcessor.h"
#include "net/linkframe/api/ServerProcessor.h"

#include <gmock/gmock.h>
#include <random>

namespace tt::linkframe {
namespace {

using testing::ElementsAre;

TEST(ProcessorIdTest, PutsTheFirstKeyAboveTheSecondWidenedWithItsSign)
{
    struct Case {
        short key1, key2;
        ProcessorId id;
    };
    for (const Case& pair : {Case{101, 1, 0x00650001}, Case{1, -1, 0xFFFFFFFF}, Case{2, -1, 0xFFFFFFFF},
                             Case{1, 2, 0x00010002}, Case{2, 1, 0x00020001}, Case{-2, 3, 0xFFFE0003}}) {
        EXPECT_EQ(MakeProcessorId(pair.key1, pair.key2), pair.id) << pair.key1 << ", " << pair.key2;
        if (pair.key2 >= 0) {
            EXPECT_EQ(FirstKeyOf(pair.id), pair.key1);
        }
    }
}

class Idle : public CVZClientNetFrameProcessor {};

TEST(ProcessorIdTest, RefusesASecondTypeOfTheSameId)
{
    // Types stay registered as long as the process: this test repeated in it finds its first one there.
    static const bool registered = CVZClientNetFrameProcessor::Register<Idle>(1, -1, "first");
    EXPECT_TRUE(registered);
    // Another pair, but the same id.
    EXPECT_FALSE(CVZClientNetFrameProcessor::Register<Idle>(2, -1, "second"));
    EXPECT_FALSE(CVZClientNetFrameProcessor::Register<Idle>(1, -1, "again"));
    EXPECT_EQ(CVZClientNetFrameProcessor::Create(2, -1), nullptr);
    CVZClientNetFrameProcessor* first = CVZClientNetFrameProcessor::Create(1, -1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Id(), 0xFFFFFFFFu);
    EXPECT_TRUE(CVZClientNetFrameProcessor::Destroy(first));
    EXPECT_FALSE(CVZClientNetFrameProcessor::Destroy(nullptr));
}

FrameHeads HeadsOf(const Bytes& frame)
{
    FrameHeads heads;
    std::memcpy(&heads, frame.data(), sizeof heads);
    return heads;
}

Bytes Compressible(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t index = 0; index < size; ++index)
        bytes[index] = static_cast<std::uint8_t>("abcabcabd"[index % 9]);
    return bytes;
}

TEST(FrameTest, CarriesACompressedPayloadOnlyWhenItShrinks)
{
    std::mt19937 random(7);
    Bytes noise(1000);
    for (auto& byte : noise)
        byte = static_cast<std::uint8_t>(random());

    struct Case {
        Bytes payload;
        int flags;
        bool compressed;
    };
    for (const Case& sent : {Case{Compressible(1000), 1, true}, Case{Compressible(32), 1, false}, Case{noise, 1, false},
                             Case{Compressible(1000), 2, false}}) {
        const Bytes frame = BuildFrame(MakeProcessorId(101, 1), sent.payload, sent.flags);
        const FrameHeads heads = HeadsOf(frame);
        const std::size_t carried = frame.size() - sizeof heads;
        EXPECT_EQ(+heads.message.kind, 1);
        EXPECT_EQ(+heads.route.kind, 1);
        EXPECT_EQ(+heads.message.length, 36 + carried);
        EXPECT_EQ(+heads.route.plainLength, sent.payload.size() + 20);
        EXPECT_EQ(+heads.processor.carriedLength, carried);
        EXPECT_EQ(heads.processor.headLength, 20);
        EXPECT_EQ(+heads.processor.id, 0x00650001u);
        EXPECT_EQ(heads.processor.flags & kCompressed, sent.compressed ? 1 : 0);
        EXPECT_EQ(heads.processor.flags & ~kCompressed, sent.flags & ~kCompressed);
        if (sent.compressed)
            EXPECT_LT(carried, sent.payload.size());
        else
            EXPECT_EQ(carried, sent.payload.size());

        const std::optional<FrameView> read = ReadFrame(frame);
        ASSERT_TRUE(read);
        EXPECT_EQ(PayloadOf(*read), sent.payload);
    }
    EXPECT_EQ(BuildFrame(kSystemId, Compressible(1000), 0).size(), 1048u);
}

TEST(FrameTest, SkipsTheOptionalFieldsAndDropsWhatCannotHoldAProcessorHead)
{
    Bytes frame = BuildFrame(5, Compressible(40));
    // Three bytes of an optional field, which a peer may write.
    frame.insert(frame.begin() + 28, {9, 9, 9});
    frame[20] = 3;
    const std::optional<FrameView> read = ReadFrame(frame);
    ASSERT_TRUE(read);
    EXPECT_EQ(+read->processor.id, 5u);
    EXPECT_EQ(ToBytes(read->carried), Compressible(40));

    EXPECT_FALSE(ReadFrame(Bytes(12)));
    Bytes beyondItsEnd = BuildFrame(5, {});
    beyondItsEnd[28] = 40;
    EXPECT_FALSE(ReadFrame(beyondItsEnd));
    Bytes undecodable = BuildFrame(5, Compressible(400), kCompressed);
    undecodable[60] ^= 0xFF;
    EXPECT_FALSE(PayloadOf(*ReadFrame(undecodable)));
}

TEST(FrameTest, GreetsWithTheCountingBytesAndTheServersName)
{
    const Bytes client = ClientGreeting();
    ASSERT_EQ(client.size(), 256u);
    EXPECT_EQ(client[0], 0);
    EXPECT_EQ(client[99], 99);
    EXPECT_EQ(client[100], 0);
    EXPECT_TRUE(IsClientGreeting(client));

    const Bytes server = ServerGreeting("practice");
    ASSERT_EQ(server.size(), 256u);
    EXPECT_EQ(TextOf(ByteView(server).first(9)), std::string_view("practice\0", 9));
    EXPECT_EQ(TextOf(ByteView(server).subspan(100, 18)), std::string_view("00000001.practice\0", 18));
}

/// Collects the frames that the assembler hands on.
class Frames : public CCCEPacket {
public:
    std::vector<Bytes> frames;

private:
    void OnPacket(ByteView frame) override { frames.push_back(ToBytes(frame)); }
};

TEST(AssemblerTest, GivesTheSameFramesHoweverTheStreamIsCut)
{
    const Bytes first = BuildFrame(7, Compressible(300)), second = BuildFrame(8, Compressible(50), kCompressed);
    Bytes stream = first;
    stream.insert(stream.end(), second.begin(), second.end());

    Frames whole;
    ASSERT_TRUE(whole.OnReceiveData(stream));
    EXPECT_THAT(whole.frames, ElementsAre(first, second));

    Frames byteByByte;
    for (const std::uint8_t& byte : stream)
        ASSERT_TRUE(byteByByte.OnReceiveData({&byte, 1}));
    EXPECT_THAT(byteByByte.frames, ElementsAre(first, second));

    // Cut inside the second frame's head, then the rest together.
    Frames cut;
    ASSERT_TRUE(cut.OnReceiveData(ByteView(stream).first(first.size() + 5)));
    ASSERT_TRUE(cut.OnReceiveData(ByteView(stream).subspan(first.size() + 5)));
    EXPECT_THAT(cut.frames, ElementsAre(first, second));
}

TEST(AssemblerTest, TakesTheGreetingBeforeTheFirstFrame)
{
    Bytes delivery = ServerGreeting("practice");
    const Bytes frame = BuildFrame(7, Compressible(60));
    delivery.insert(delivery.end(), frame.begin(), frame.end());

    Greeting greeting;
    ByteView part = ByteView(delivery).first(100);
    EXPECT_FALSE(greeting.Take(part));
    EXPECT_TRUE(part.empty());
    ByteView rest = ByteView(delivery).subspan(100);
    ASSERT_TRUE(greeting.Take(rest));
    EXPECT_EQ(ToBytes(greeting.Bytes()), ServerGreeting("practice"));
    Frames frames;
    ASSERT_TRUE(frames.OnReceiveData(rest));
    EXPECT_THAT(frames.frames, ElementsAre(frame));
}

TEST(AssemblerTest, RefusesAFrameBeyondTheLimitBeforeItsBytesCome)
{
    Frames frames;
    // A frame whose length field is 0 is a whole 12-byte frame.
    ASSERT_TRUE(frames.OnReceiveData(Bytes(12)));
    EXPECT_THAT(frames.frames, ElementsAre(Bytes(12)));

    tagMSG_HEAD head{.length = 0x7FFFFFF0};
    EXPECT_FALSE(Frames().OnReceiveData(BytesOf(head)));
    head.length = kMostFrameBytes - 12;
    EXPECT_TRUE(Frames().OnReceiveData(BytesOf(head)));
    // The head may come in pieces.
    head.length = kMostFrameBytes;
    Frames pieces;
    ASSERT_TRUE(pieces.OnReceiveData(BytesOf(head).first(6)));
    EXPECT_FALSE(pieces.OnReceiveData(BytesOf(head).subspan(6)));
}

}  // namespace
}  // namespace tt::linkframe
