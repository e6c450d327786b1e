/*
 * Sends packets to ExtResourceData and checks the raw bytes that come back, so the sizes and
 * offsets here are the layout that clients depend on. The fixture keeps one packet and one answer:
 * Ask fills in the command, subject and market and stores the answer, and At reads a value from it
 * at a byte offset. Other packet fields persist from one request to the next, so tests set them
 * just before the request that uses them.
 */
#include "quotes/hub/service/bridge/Bridge.h"
#include "ServiceTest.h"
#include "base/Format.h"

namespace tt::quotes {
namespace {

using testing::ElementsAre;

/// Asks as a client does, and reads the answer by the offsets that clients know.
class BridgeTest : public ServiceTest {
protected:
    std::size_t Ask(int command, std::string_view subject, std::string_view market = {}, ByteView body = {})
    {
        packet.command = command;
        packet.subject = subject;
        packet.market = market;
        answer = ExtResourceData(packet, body).value();
        EXPECT_EQ(packet.resultSize, std::ssize(answer));
        return answer.size();
    }

    template <class T = std::int32_t>
    T At(std::size_t offset) const
    {
        ByteReader in(answer);
        in.Seek(offset);
        return in.Read<T>();
    }

    VQRESOURCEBRIDGE_PACKET packet;
    Bytes answer;
};

TEST_F(BridgeTest, SendsRecordsInTheirWireForms)
{
    StoreDays("000002", {8, 9});
    Trade("000002", 10.5);

    EXPECT_EQ(Ask(BRIDGE_CODE_TABLE, "SZ"), 3 * 156u);
    EXPECT_EQ(At<FixedText<17>>(156 + 4), "000002");
    EXPECT_EQ(At(156 + 148), TimeToSeconds(93100));

    EXPECT_EQ(Ask(BRIDGE_QUOTE, "000002", "SZ"), 8312u);
    EXPECT_EQ(At<double>(352), 10.5);
    EXPECT_EQ(At(124), kToday);
    EXPECT_EQ(Ask(BRIDGE_QUOTE, "123456", "SZ"), 0u);

    // Five records against three in the code table: securities start at index 2, so 000002 is
    // record 3.
    EXPECT_EQ(Ask(BRIDGE_DYN_RECORDS, "SZ"), 5 * 232u);
    EXPECT_EQ(At(3 * 232 + 68), 105000);
    EXPECT_EQ(Ask(BRIDGE_STAT_RECORDS, "SZ"), 5 * 1232u);

    packet.first = kToday;
    EXPECT_EQ(Ask(BRIDGE_TICKS, "000002", "SZ"), 312u);
    EXPECT_THAT((std::array{At(8), packet.recordSize}), ElementsAre(105000, 100000));
    EXPECT_EQ(Ask(BRIDGE_MINUTES, "000002", "SZ"), 20 + 80u);

    packet.first = Period::Day;
    EXPECT_EQ(Ask(BRIDGE_KDATA, "000002", "SZ"), 3 * 208u);
    EXPECT_EQ(At<double>(144 + 32), 9);

    packet.flag = 1;
    packet.second = Field::Last;
    EXPECT_EQ(Ask(BRIDGE_PRICE_TABLE, "sz;"), 3 * 16u);
    EXPECT_EQ(At(8), Position("000002"));
}

TEST_F(BridgeTest, CutsALargeMarketToOneMessage)
{
    std::vector<std::pair<std::string, std::string>> securities;
    for (int code = 1; code <= 1800; ++code)
        securities.emplace_back(Format("%06d", code), "A");
    // 1800 records of 1232 bytes would need 2217600 bytes, above the limit of 2097152; the
    // expected 1696 take 2089472.
    List(Market::SZ, securities);
    EXPECT_LE(Ask(BRIDGE_STAT_RECORDS, "SZ"), 2097152u);
    EXPECT_EQ(packet.count, 1696);
}

TEST_F(BridgeTest, DoesNotTrustThePeer)
{
    packet.command = 13;
    EXPECT_FALSE(ExtResourceData(packet));

    BaseData_HZ summary;
    summary.code = "000002";
    ASSERT_TRUE(Engine().WriteBaseData("SZ", std::span<const BaseData_HZ>(&summary, 1)));
    Engine().ReadBaseData(Market::SZ);
    // The data is 3176 bytes long, so offset 3000 leaves 176, while an offset before its start or
    // past its end gives an empty answer.
    for (const auto& [offset, size] : {std::pair{3000, 176u}, {-1, 0u}, {4000, 0u}}) {
        packet.startOffset = offset;
        EXPECT_EQ(Ask(BRIDGE_BASE_DATA, "SZ"), size);
    }

    std::vector<std::string> added;
    Fake(kClassResource).insert(AddToSelfSet.Serve([&](std::span<const SecurityKey> keys, std::string_view) {
        for (const SecurityKey& key : keys)
            added.push_back(key.market.str() + key.code.str());
    }));
    const FixedText<16> body[] = {"000002", "SZ", "600000", "SH"};
    // The body holds 64 bytes: two entries of 32, each a code and a market. Three entries would
    // need 96, and 2 * 0x80000000 wraps to 0 in 32 bits, which a plain length check would let
    // through. Only the last pair may add anything.
    for (const auto& [count, entrySize] : {std::pair{3, 32u}, {-1, 32u}, {2, 0u}, {2, 0x80000000u}, {2, 32u}}) {
        packet.first = count;
        packet.second = entrySize;
        Ask(BRIDGE_ADD_TO_CLASS, " 自选股 ", {}, BytesOfAll(body));
    }
    EXPECT_THAT(added, ElementsAre("SZ000002", "SH600000"));
}

}  // namespace
}  // namespace tt::quotes
