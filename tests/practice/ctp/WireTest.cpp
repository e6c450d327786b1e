/*
 * Feeds encoded login messages to a MessageReader, whole, byte by byte and with a bad head behind
 * them, and checks what comes back. Encode makes the bytes, Add takes them in and tells whether
 * more may follow, and Next hands out one complete message at a time, or nothing.
 */
#include "practice/ctp/Wire.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tt::practice::ctp {
namespace {

TEST(CtpWire, ABadSizeBehindWholeMessagesBreaksTheStreamAtOnceAndTheyAreStillRead)
{
    const RspUserLogin login{.tradingDay = "20260302"};
    Bytes stream = Encode(Call::UserLogin, 7, &login);
    const Bytes second = Encode(Call::UserLogin, 8, &login);
    stream.insert(stream.end(), second.begin(), second.end());
    // Only the head goes into the stream, with no body behind it: the size it claims is enough to
    // break the stream.
    MessageHead oversized{.size = 64 * 1024, .call = Call::QryOrder};
    const auto* head = reinterpret_cast<const std::uint8_t*>(&oversized);
    stream.insert(stream.end(), head, head + sizeof oversized);

    MessageReader reader;
    EXPECT_FALSE(reader.Add(stream.data(), static_cast<int>(stream.size())))
        << "no more bytes may come: the link is to be closed now";
    EXPECT_EQ(reader.BrokenSize(), 64u * 1024);
    for (const int id : {7, 8}) {
        const auto message = reader.Next();
        ASSERT_TRUE(message);
        EXPECT_EQ(+message->head.requestId, id);
        ASSERT_TRUE(message->As<RspUserLogin>());
        EXPECT_EQ(message->As<RspUserLogin>()->tradingDay.str(), "20260302");
    }
    EXPECT_FALSE(reader.Next());
    EXPECT_FALSE(reader.Add(stream.data(), 4)) << "a broken stream stays broken";
}

TEST(CtpWire, AStreamCutIntoPiecesIsReadWhole)
{
    const RspUserLogin login{.tradingDay = "20260302"};
    const Bytes stream = Encode(Call::UserLogin, 7, &login);
    MessageReader reader;
    // Next is asked before each byte goes in, so it must give nothing until the very last one has
    // arrived.
    for (const std::uint8_t byte : stream) {
        EXPECT_FALSE(reader.Next());
        ASSERT_TRUE(reader.Add(&byte, 1));
    }
    const auto message = reader.Next();
    ASSERT_TRUE(message);
    EXPECT_EQ(+message->head.requestId, 7);
    EXPECT_FALSE(reader.Broken());
}

}  // namespace
}  // namespace tt::practice::ctp
