// The server's half of a feed connection, as a relay or the practice server answers from its engine.

#include "quotes/feedwire/api/ServerSession.h"
#include "quotes/feedwire/api/MarketMessages.h"

#include <gtest/gtest.h>

namespace tt::feed {
namespace {

/// Serves every market; only Shanghai has been opened in its engine.
class Server final : public ServerSession {
public:
    // ~0u sets the bit of every market, so the answer for a market that is not opened comes from
    // its lack of a table and not from the mask.
    explicit Server(const CVQTradeData& engine) : ServerSession(engine, ~0u, 1, PositionForm::Plain) {}

    /// The bodies of the answers to one request.
    std::vector<Bytes> Ask(MessageType type, int market)
    {
        // The market number travels as the request id. Receive takes the request and Poll hands
        // out the answer bytes, which can hold several packets. The bodies are copied, as they
        // outlive the splitter.
        EXPECT_TRUE(Receive(MakePacket({.requestId = static_cast<std::int16_t>(market), .type = type}, {})));
        PacketSplitter answers;
        answers.Append(Poll());
        std::vector<Bytes> bodies;
        while (const auto packet = answers.Next())
            bodies.push_back(ToBytes(packet->body));
        return bodies;
    }

private:
    int Level(int) const override { return 2; }
    bool HasStatistics() const override { return false; }
    int Changes() const override { return 0; }
    bool Knows(StockPosition position) const override { return CodeAt(position) != nullptr; }
    void Watch(StockPosition, StreamKind) override {}
    // The date and the time of day are fixed, so that no answer depends on when the test runs.
    int Today() const override { return 20260105; }
    int Seconds() const override { return 36000; }
    std::vector<SystemSettings::ClassFile> ClassFiles() override
    {
        // This size, date and time come back as the file's stamp in the server information.
        return {{.size = 1200, .date = 20260105, .time = 93000, .name = "sysclass.cla"}};
    }
    std::shared_ptr<const ServedFile> FindFile(std::string_view) override { return nullptr; }
    bool DispatchOwn(const Packet&) override { return false; }
};

TEST(ServerSession, AServedMarketThatIsNotOpenedHasNoPlainTableYet)
{
    CVQTradeData engine;
    const VQStockCode_Receive share{.code = "600000", .name = "浦发银行", .type = SecurityType::AShare};
    engine._CreateVQDynDataFromVQCode(Market::SH, 20260105, {&share, 1});
    Server server(engine);

    const auto notOpened = server.Ask(TELEPACKET_CODE_TABLE_PLAIN, Market::SZ);
    ASSERT_EQ(notOpened.size(), 1u);
    // A market without a table still gets one packet. NoTable takes the place of the index of the
    // first code, which is 0 in the Shanghai answer below.
    EXPECT_EQ(ReadPlainTableChunk(notOpened[0]).value().first, PlainTableChunk::NoTable);

    const auto opened = server.Ask(TELEPACKET_CODE_TABLE_PLAIN, Market::SH);
    ASSERT_EQ(opened.size(), 1u);
    const PlainTableChunk chunk = ReadPlainTableChunk(opened[0]).value();
    EXPECT_EQ(chunk.first, 0);
    ASSERT_EQ(chunk.codes.size(), 1u);
    EXPECT_EQ(chunk.codes[0].code, "600000");
}

TEST(ServerSession, TheServerInformationNamesItsClassGroupsTheExchangesDaysAndItsClassFiles)
{
    CVQTradeData engine;
    const VQStockCode_Receive share{.code = "600000", .name = "浦发银行", .type = SecurityType::AShare};
    engine._CreateVQDynDataFromVQCode(Market::SH, 20260105, {&share, 1});
    Server server(engine);

    const auto answers = server.Ask(TELEPACKET_SERVER_INFO, 0);
    ASSERT_EQ(answers.size(), 1u);
    // The fields are read strictly in the order in which they are sent, so one field of a wrong
    // size shifts all that follow. The check for the end of the body at the bottom catches bytes
    // left over or lacking.
    ByteReader in(answers[0]);
    using Form = std::array<std::uint8_t, 4>;
    EXPECT_EQ(in.Read<Form>(), ServerInfo::Form);
    EXPECT_EQ(in.Read<FixedText<16>>().view(), ServerInfo::Name);
    const auto groups = in.Read<std::uint8_t>();
    std::vector<ServerInfo::Group> expected;
    // The expected list comes from the engine's own groups, and a number without a table is left
    // out, so the test does not fix how many there are.
    for (int group = 1; group <= 18; ++group)
        if (const auto table = engine.GetSystemClassGroup(group))
            expected.push_back({static_cast<std::uint8_t>(group), table->name});
    // These two stop the test: with a wrong count the reads below would be out of step, and with
    // no groups the loop would check nothing.
    ASSERT_EQ(groups, expected.size());
    ASSERT_GT(groups, 0);
    for (const ServerInfo::Group& group : expected) {
        const auto sent = in.Read<ServerInfo::Group>();
        EXPECT_EQ(sent.number, group.number);
        EXPECT_EQ(sent.name.view(), group.name.view());
    }
    const auto days = in.Read<decltype(ServerInfo::exchanges)>();
    EXPECT_EQ(days[Market::SZ].date, 0u) << "Shenzhen has no day yet";
    EXPECT_EQ(days[Market::SH].date, 20260105u);
    EXPECT_EQ(days[Market::SH].stamp, static_cast<std::uint32_t>(engine.GetDynDataHead(Market::SH)->tableStamp));
    EXPECT_EQ(TextOf(in.ReadBytes(ServerInfo::Boards)), std::string(ServerInfo::Boards, '\0'));
    EXPECT_EQ(in.Read<std::uint32_t>(), 1u);
    using Stamp = std::array<std::uint32_t, 3>;
    EXPECT_EQ(in.Read<Stamp>(), (Stamp{1200, 20260105, 93000}));
    // Sixteen bytes are passed over unchecked to reach the name.
    in.Read<std::array<std::uint32_t, 4>>();
    // The name has 12 characters in a field of 13 bytes.
    EXPECT_EQ(in.ReadText(13), "sysclass.cla");
    EXPECT_TRUE(in.Ok() && in.AtEnd());
}

}  // namespace
}  // namespace tt::feed
