/*
 * Checks the message bodies that travel inside packets, and the splitter that cuts a byte stream
 * back into packets. Most cases write a message and read it back, or compare it with bytes laid
 * out by hand, so that writer and reader cannot drift together. The rest feed in lengths, counts
 * and offsets that do not fit their data: depending on the message, the reader then gives nothing,
 * drops the part concerned, or keeps what came before it.
 */
#include "base/IniFile.h"
#include "quotes/feedwire/api/FileMessages.h"
#include "quotes/feedwire/api/HongKongMessages.h"
#include "quotes/feedwire/api/LinkMessages.h"
#include "quotes/feedwire/api/ListMessages.h"
#include "quotes/feedwire/api/MarketMessages.h"
#include "quotes/feedwire/api/StockMessages.h"

#include <gmock/gmock.h>

namespace tt::feed {
namespace {

using testing::ElementsAre;

TEST(Packets, SplitAtAnyByteTheyReadAlike)
{
    Bytes stream = MakePacket({.requestId = 5001, .type = TELEPACKET_MARKET_STATISTICS, .argument = 3}, Bytes{7});
    // The head is 16 bytes, low byte first: its own length, the request 5001 as 0x89, 0x13, the
    // type, the argument, and the total of 17 with the body.
    EXPECT_EQ(stream, (Bytes{16, 0, 0x89, 0x13, 128, 0, 0, 0, 3, 0, 0, 0, 17, 0, 0, 0, 7}));
    // This head calls itself 18 bytes long, two more than the usual one. The body must start after
    // those two, giving 8, 9 out of a total of 20.
    const Bytes longHead = {18, 0, 1, 0, 13, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 8, 9};
    stream.insert(stream.end(), longHead.begin(), longHead.end());

    // Covers the cuts inside a head, inside a body, between the packets, and at both ends, where
    // one of the pieces is empty.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        PacketSplitter splitter;
        std::vector<Bytes> bodies;
        for (const ByteView piece : {ByteView(stream).first(cut), ByteView(stream).subspan(cut)}) {
            splitter.Append(piece);
            // One piece may complete both packets or neither, so the splitter is emptied after
            // each append.
            while (const auto packet = splitter.Next())
                bodies.push_back(ToBytes(packet->body));
        }
        EXPECT_THAT(bodies, ElementsAre(Bytes{7}, Bytes{8, 9})) << cut;
    }
}

TEST(Packets, ImpossibleLengthsBreakTheLink)
{
    for (const VQTELEPACKET_HEAD head :
         {VQTELEPACKET_HEAD{.totalLength = 0}, {.totalLength = 0x7FFFFFFF}, {.headLength = 17}, {.headLength = 4}}) {
        PacketSplitter splitter;
        splitter.Append(BytesOf(head));
        EXPECT_FALSE(splitter.Next());
        // An empty result from Next also means that more bytes are needed. Broken tells the two
        // apart, as waiting cannot mend a wrong length.
        EXPECT_TRUE(splitter.Broken());
    }
}

TEST(Packets, AShortHeadHidesTheFieldsBeyondIt)
{
    // The head stops at 40 bytes, before the longer code, so the short one counts and the 32 bytes
    // after it are data. The structure has 72 bytes in all, which is why a head length of 73 is
    // refused.
    HistoryAnswer answer{.headLength = 40, .shortCode = "600000", .code = "data"};
    const auto parts = ReadHeaded<HistoryAnswer>(BytesOf(answer));
    EXPECT_EQ(CodeOf(parts->head), "600000");
    EXPECT_EQ(parts->data.size(), 32u);
    answer.headLength = 73;
    EXPECT_FALSE(ReadHeaded<HistoryAnswer>(BytesOf(answer)));
}

TEST(LinkMessages, LoginAnswers)
{
    using enum LoginAnswer::Result;
    // Without services the answer takes the upgrade form, with services another form. The reader
    // has to tell them apart from the bytes alone.
    const Bytes plain = WriteLoginAnswer({Accepted, PositionForm::Compact, 1, 9, {6, 0, 1, 0}, "up.zip"});
    ASSERT_EQ(plain.size(), sizeof(LoginUpgradeForm));
    const auto upgrade = ReadRecord<LoginUpgradeForm>(plain);
    EXPECT_EQ(std::tuple(upgrade.result.str(), upgrade.version, upgrade.file.str(), upgrade.tickOption),
              std::tuple("O;1;", ProgramVersion{6, 0, 1, 0}, "up.zip", 9));
    EXPECT_EQ(ReadLoginAnswer(plain).decoderVersion, 1);
    EXPECT_EQ(ReadLoginAnswer(plain).upgradeFile, "up.zip");

    const Bytes services = WriteLoginAnswer({.result = Accepted, .tickOption = 9, .services = {{"HKSTOCK", 5}}});
    ByteReader wire(services);
    const auto granted = wire.Read<LoginServicesForm>();
    EXPECT_EQ(std::tuple(granted.result.str(), granted.itemSize, granted.itemCount), std::tuple("2;0;", 20, 1));
    EXPECT_EQ(+wire.Read<ServiceItem>().value, 5u);
    // The tick option stands after the services and a gap, so its place depends on how many
    // services there are.
    wire.Skip(GapBeforeTickOption);
    EXPECT_EQ(wire.Read<std::int32_t>(), 9);
    EXPECT_TRUE(wire.Ok() && wire.AtEnd());
    EXPECT_EQ(ReadLoginAnswer(services).services.at(0).name, "HKSTOCK");
    EXPECT_EQ(ReadLoginAnswer(services).tickOption, 9);
    // The count says three, but the bytes of one service follow. The answer then reads as refused,
    // not as accepted with fewer services.
    auto claimsThree = granted;
    claimsThree.itemCount = 3;
    EXPECT_EQ(ReadLoginAnswer(MakeBody(claimsThree, ByteView(services).subspan(sizeof claimsThree))).result, Refused);
    EXPECT_EQ(ReadLoginAnswer(Bytes{'3'}).result, IllegalUser);
    EXPECT_EQ(ReadLoginAnswer({}).result, Refused);
}

TEST(LinkMessages, ALoginAnswerCarriesTheServersWordToTheUser)
{
    using enum LoginAnswer::Result;
    // The welcome shares the result's field, and is cut with it at 20 bytes.
    const Bytes plain = WriteLoginAnswer(
        {.result = Accepted, .positions = PositionForm::Compact, .decoderVersion = 1, .text = "欢迎使用澄岚软件!"});
    // The result takes 4 bytes and the eight characters two each, 20 together, so the exclamation
    // mark is what falls off.
    EXPECT_EQ(ReadRecord<LoginUpgradeForm>(plain).result.view(), "O;1;欢迎使用澄岚软件");
    EXPECT_EQ(ReadLoginAnswer(plain).text, "欢迎使用澄岚软件");
    EXPECT_EQ(ReadLoginAnswer(plain).decoderVersion, 1);
    // Beside the services it has a field of its own.
    const Bytes services =
        WriteLoginAnswer({.result = Accepted, .services = {{"HKSTOCK", 5}}, .text = "欢迎使用澄岚软件!"});
    EXPECT_EQ(ReadLoginAnswer(services).text, "欢迎使用澄岚软件!");
    EXPECT_EQ(ReadLoginAnswer(services).services.size(), 1u);
    // The leading digit is the result code and is not part of the text shown.
    EXPECT_EQ(ReadLoginAnswer(WriteLoginRefusal("1用户名称或密码错误!")).text, "用户名称或密码错误!");
    EXPECT_EQ(ReadLoginAnswer(WriteCheckRefusal("帐号已过期")).text, "帐号已过期");
}

TEST(LinkMessages, AReleaseAlwaysHasRoomForItsEntry)
{
    const Bytes one = WriteRelease(1, {150, 18, 0});
    ASSERT_EQ(one.size(), sizeof(ReleaseForm));
    const auto form = ReadRecord<ReleaseForm>(one);
    // The unary plus passes the tuple a value, not a reference to the field inside the form.
    EXPECT_EQ(std::tuple(+form.count, +form.entrySize, +form.named.type, +form.named.requestId),
              std::tuple(1u, 12u, 150, 18));
    EXPECT_EQ(+ReadRelease(one)->requestId, 18);
    // Three entries of 12 bytes and 8 bytes before them.
    EXPECT_EQ(WriteRelease(3, {}).size(), 44u);
}

TEST(LinkMessages, TheUpgradeOfferComesFromItsFile)
{
    ASSERT_TRUE(
        IniFile("[Pro]\nVer1=7\nVer3=2\nFile=a-name-longer-than-eighteen\n").Save(DataPath("vqconfig\\Upgrade.ini")));
    // The parts missing from the file, the second and the fourth, read as 0. The file name is cut
    // to 18 characters.
    EXPECT_EQ(ReadUpgradeVersion("Pro").version, (ProgramVersion{7, 0, 2, 0}));
    EXPECT_EQ(ReadUpgradeVersion("Pro").file, "a-name-longer-than");
}

TEST(MarketMessages, SystemSettings)
{
    const Bytes body = WriteSystemSettings({.markets = {{1, {2, 3, 4}, 2}}});
    EXPECT_EQ(body, (Bytes{0, 1, 0, 1, 25, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 2}));
    EXPECT_EQ(ReadSystemSettings(body)->markets.at(0).level, 2);
    // A market cut short spoils the whole message, while the class files further down are
    // optional: cut short, they are dropped and the settings still read.
    EXPECT_FALSE(ReadSystemSettings(ByteView(body).first(body.size() - 1)));

    Bytes withFiles = WriteSystemSettings({.markets = {{3}}, .classFiles = {{.size = 9, .name = "hy.syc"}}});
    EXPECT_EQ(ReadSystemSettings(withFiles)->classFiles.at(0).name, "hy.syc");
    withFiles.pop_back();
    EXPECT_TRUE(ReadSystemSettings(withFiles)->classFiles.empty());
}

TEST(MarketMessages, PlainCodesAreSentAsChanges)
{
    PlainTableChunk chunk{
        .total = 9, .first = 7, .codes = {{2, "600000", "AB", 16, 100, 2}, {3, "600001", "C", 16, 100, 2}}};
    // The second code is written against the first. The type 16 and the lot of 100 appear once,
    // and of its code just the last digit, '1', is sent.
    Bytes body = {9, 0, 7, 0,   2, 0, 8, 0,    2, 0,   '6', '0', '0',  '0', '0', '0', 16,
                  0, 0, 0, 100, 0, 0, 0, 0x20, 1, 'A', 'B', 0,   0x20, '1', 0,   'C', 0};
    EXPECT_EQ(WritePlainTableChunk(chunk), body);
    EXPECT_EQ(ReadPlainTableChunk(body)->codes, chunk.codes);
    // The table has 9 places, 0 to 8. Starting at 8, the second code would take place 9.
    chunk.first = 8;
    EXPECT_FALSE(ReadPlainTableChunk(WritePlainTableChunk(chunk))) << "the second code would lie beyond the table";

    chunk.first = 0;
    chunk.setup.sessions = {{570, 690}};
    chunk.codes.push_back({9, "510050", "ETF", 35, 100, 3, {1, 2}});
    const auto first = ReadPlainTableChunk(WritePlainTableChunk(chunk));
    EXPECT_EQ(first->codes, chunk.codes);
    EXPECT_EQ(first->setup.sessions.at(0).close, 690);
}

TEST(ListMessages, APageEndsWithTheTable)
{
    // The page asks for rows 20 to 39, but the table has 22, so just the two positions of rows 20
    // and 21 are there to be read.
    const PricePage page{{.totalRows = 22, .firstRow = 20, .lastRow = 39}, {0x10002, 0x10009}};
    EXPECT_EQ(ReadPricePage(WritePricePage(page, PositionForm::Compact), PositionForm::Compact)->positions,
              page.positions);
}

TEST(FileMessages, ABlockMustLieWithinItsFile)
{
    const Bytes data = {1, 2, 3};
    const Bytes body = WriteFileBlock({{1, 2, 10}, 7, "a", data});
    // Seven numbers of four bytes make the head of 28: its length, the three values of the first
    // group, the offset 7, the data length 3 and the name length 1.
    EXPECT_EQ(body, (Bytes{28, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 10,  0, 0, 0,
                           7,  0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 'a', 1, 2, 3}));
    EXPECT_EQ(ToBytes(ReadFileBlock(body)->data), data);
    // The file has 10 bytes. Offset 7 with 3 bytes ends exactly there, 8 runs past it, -1 lies
    // before it, and adding 3 to the largest offset would overflow 32 bits.
    for (const int offset : {8, -1, 0x7FFFFFFF})
        EXPECT_FALSE(ReadFileBlock(WriteFileBlock({{1, 2, 10}, offset, "a", data}))) << offset;
    // The path begins with its own separator; the first part is the remote path, the second the
    // local one.
    EXPECT_EQ(RemotePath(";..\\a;..\\b"), "..\\a");
    EXPECT_EQ(LocalPath(";..\\a;..\\b"), "..\\b");
}

TEST(FileMessages, TitlesComeAsKindsOrAsRecords)
{
    EXPECT_THAT(ReadTitleRequest(WriteTitleRequest({.path = "t", .heldKinds = {4, 5}}))->heldKinds, ElementsAre(4, 5));
    EXPECT_EQ(ReadTitleAnswer(WriteTitleAnswer({.path = "t", .kinds = {{4, "公告"}}}))->kinds.at(0).name, "公告");
    // Thirty-two bytes in records of 16 are two records, and the length field counts records, not
    // bytes.
    const Bytes records(32, 1);
    const Bytes body = WriteTitleAnswer({.path = "t", .recordSize = 16, .records = records});
    EXPECT_EQ(ReadRecord<AnswerHead<TitleStamp>>(body).length, 2) << "the number of records";
    EXPECT_EQ(ToBytes(ReadTitleAnswer(body)->records), records);
}

TEST(HongKongMessages, Brokers)
{
    // The head announces three brokers, but one byte is left for the third, so two are returned.
    // In the first, 0xC1 holds the id's high bit, giving 0x102 or 258, and marks both counts as
    // two bytes wide; the second has narrow counts.
    EXPECT_THAT(ReadBrokerIndex(Bytes{8, 0, 0, 0, 3, 0, 0, 0, 2, 0xC1, 0x2C, 1, 0, 2, 5, 0, 6, 7, 9}),
                ElementsAre(BrokerCounts{258, 300, 512}, BrokerCounts{5, 6, 7}));

    // Amounts are sent in tens: 0x10 reads as 160, and the four bytes 1, 0, 0, 1 are 16777217,
    // which reads as 167772170.
    const auto details =
        ReadBrokerDetails(Bytes{8,    0,    12, 0, 1, 0, 0, 0, 7,    0, 0, 0, 1,    0, 1, 0, 9, 0, 0, 0,  //
                                0x90, 0x62, 1,  2, 1, 0, 0, 1, 0x51, 4, 0, 3, 0x10, 0});
    EXPECT_THAT(details.at(0).entries, ElementsAre(BrokerDetail::Entry{16, 0x80, 0x102, 167772170, 3},
                                                   BrokerDetail::Entry{0, 0, 3, 160, 260}));
}

TEST(HongKongMessages, BrokersAreWrittenInTheirShortestForms)
{
    // Worked out by hand: an id with wide counts, then one with narrow ones.
    const Bytes index{8, 0, 0, 0, 2, 0, 0, 0, 2, 0xC1, 0x2C, 1, 0, 2, 5, 0, 6, 7};
    const BrokerCounts counts[] = {{258, 300, 512}, {5, 6, 7}};
    EXPECT_EQ(WriteBrokerIndex(counts), index);
    EXPECT_THAT(ReadBrokerIndex(index), testing::ElementsAreArray(counts));

    // The first side: level 16 marked, 3 seats in the lead byte, a four-byte amount. The second: 260 seats in a
    // byte after the lead, a one-byte amount; then the variable value of the second broker carries bit 16.
    const BrokerDetail brokers[] = {{7, 0, 0, 9, {{0, 0, 3, 160, 260}, {16, 0x80, 0x102, 167772170, 3}}},
                                    {8, 0, 0, 1, {{2, 0x01, 5, 20, 1}}}};
    EXPECT_EQ(WriteBrokerDetails(std::span(brokers).first(1), false),
              (Bytes{8,    0,    12, 0, 1, 0, 0, 0, 7,    0, 0, 0, 1,   0, 1, 0, 9, 0, 0, 0,  //
                     0x90, 0x62, 1,  2, 1, 0, 0, 1, 0x11, 4, 0, 3, 0x10}));
    const Bytes both = WriteBrokerDetails(brokers, true);
    const auto read = ReadBrokerDetails(both);
    ASSERT_EQ(read.size(), 2u);
    // The writer puts the marked level 16 before the unmarked level 0, so the entries return in
    // the opposite order to the one they were given in.
    EXPECT_THAT(read[0].entries, ElementsAre(brokers[0].entries[1], brokers[0].entries[0]));
    EXPECT_THAT(read[1].entries, ElementsAre(brokers[1].entries[0]));
    EXPECT_EQ(read[1].changeValue, 1);
    // Level 2 marked, one seat and a one-byte amount in the lead, then 0x10005 in three bytes: five low bits first.
    EXPECT_EQ(ToBytes(ByteView(both).last(6)), (Bytes{0x82, 0x00, 0x45, 0x00, 0x08, 0x02}));
}

TEST(HongKongMessages, ALineBeyondThePageEndsIt)
{
    const PageText text = ReadPageText(Bytes{8, 0, 5, 0, 3, 0, 0, 0, 22, 2, 9, 0, 'h', 'i', 23, 0, 0, 0, 1, 0, 0, 0});
    ASSERT_EQ(text.lines.size(), 1u);
    EXPECT_EQ(text.lines[0].text, "hi");
}

TEST(HongKongMessages, AnOverlongBrokerQueueIsDropped)
{
    HongKongExtras extras{HongKongExtras::Linked{{700}}, {{{{1, 2}, {3}}}}};
    const Bytes block = WriteHongKongExtras(extras);
    // Both parts follow, each after its length, which counts itself.
    ByteReader wire(block);
    EXPECT_EQ(wire.Read<std::uint8_t>(), 0xC0);
    const auto linkedLength = wire.Read<std::uint16_t>();
    EXPECT_EQ(linkedLength, 2 + 1 + 2 + 40) << "a count, one code and ten values";
    wire.Skip(linkedLength - sizeof linkedLength);
    EXPECT_EQ(wire.Read<std::uint16_t>(), 2 + 5 + 3) << "two counted sides";
    EXPECT_EQ(wire.Read<std::uint8_t>(), 2) << "the brokers of the first side";
    EXPECT_EQ(ReadHongKongExtras(block).brokers, extras.brokers);
    // A side may name 40 brokers. With 41 on the second side the whole queue is dropped, the first
    // side included.
    extras.brokers->at(1).resize(41);
    EXPECT_FALSE(ReadHongKongExtras(WriteHongKongExtras(extras)).brokers);
}

}  // namespace
}  // namespace tt::feed
