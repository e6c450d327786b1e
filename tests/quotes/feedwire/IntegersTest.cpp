#include "quotes/feedwire/api/Integers.h"

#include "quotes/feedwire/api/Positions.h"

#include <gmock/gmock.h>

namespace tt::feed {
namespace {

struct Case {
    std::int64_t value;
    Bytes bytes;
};

template <class Value, class Encoded>
void ExpectForm(Encoded (*encode)(ByteWriter&, Value), Value (*decode)(ByteReader&), const std::vector<Case>& cases)
{
    for (const auto& [value, bytes] : cases) {
        ByteWriter out;
        encode(out, static_cast<Value>(value));
        EXPECT_EQ(out.Take(), bytes) << value;
        ByteReader in(bytes);
        EXPECT_EQ(decode(in), value);
        EXPECT_TRUE(in.Ok() && in.AtEnd()) << value;

        ByteReader cut(ByteView(bytes).first(bytes.size() - 1));
        decode(cut);
        EXPECT_FALSE(cut.Ok()) << value;
    }
}

TEST(Integers, VariableForms)
{
    ExpectForm(EncodeVarInt32, DecodeVarInt32,
               {{0, {0}},
                {31, {0x1F}},
                {32, {0x20, 1}},
                {-1, {0x81}},
                {-40, {0xA8, 1}},
                {8192, {0x40, 0, 1}},
                {0x200000, {0x60, 0, 0, 1}},
                {(1 << 29) - 1, {0x7F, 0xFF, 0xFF, 0xFF}}});
    ExpectForm(EncodeVarInt64, DecodeVarInt64,
               {{15, {0x0F}},
                {-16, {0x90, 1}},
                {1LL << 28, {0x40, 0, 0, 0, 1}},
                {1LL << 36, {0x60, 0, 0, 0, 0, 1, 0}},
                {1LL << 44, {0x70, 0, 0, 0, 0, 0, 1, 0}}});
    const Bytes sixBytes = {0x51, 0, 0, 0, 0, 1};
    ByteReader in(sixBytes);
    EXPECT_EQ(DecodeVarInt64(in), (1LL << 36) + 1);
}

TEST(Integers, ScaledForms)
{
    ExpectForm(EncodeScaledUInt, DecodeScaledUInt,
               {{0, {0xC0}}, {15, {0x0F}}, {16, {0x10, 1}}, {1500, {0x8F}}, {25000, {0xD9, 1}}});
    ExpectForm(EncodeScaledInt, DecodeScaledInt,
               {{0, {0x60}}, {-7, {0x87}}, {-20, {0xA2}}, {-300, {0xC3}}, {2049, {0x11, 0, 1}}});
    ExpectForm(EncodeScaledInt64, DecodeScaledInt64,
               {{0, {0x60}},
                {-15, {0x8F}},
                {17, {0x11, 4}},
                {12345678, {0x1A, 0x53, 0x18, 0x2F}},
                {123456789, {0x1D, 0x45, 0xF3, 0xD6, 1}},
                {20'000'000'000, {0x78, 0x40, 0x4B, 0x4C}}});
}

TEST(Integers, ALargeValueLosesItsLastDigitsAndTheWriterSaysSo)
{
    for (const auto& [value, kept] : {std::pair{1LL << 34, 17'179'869'180},
                                      {171'798'691'999, 171'798'691'900},
                                      {-1'717'986'918'999, -1'717'986'918'000}}) {
        ByteWriter out;
        EXPECT_EQ(EncodeScaledInt64(out, value), kept);
        ByteReader in(out.View());
        EXPECT_EQ(DecodeScaledInt64(in), kept);
    }
}

TEST(Integers, NibbleForms)
{
    struct NibbleCase {
        std::int32_t value;
        unsigned nibble;
        Bytes bytes;
    };
    for (const auto& [value, nibble, bytes] :
         {NibbleCase{100, 0, {}}, {95, 0xD, {}}, {106, 6, {6}}, {356, 7, {0, 1, 0, 0}}}) {
        ByteWriter out;
        EXPECT_EQ(EncodeSmallDelta(out, value, 100), nibble);
        EXPECT_EQ(out.Take(), bytes);
        ByteReader in(bytes);
        EXPECT_EQ(DecodeSmallDelta(in, nibble, 100), value);
    }
    for (const auto& [value, nibble, bytes] :
         {NibbleCase{12000, 0xC, {12}}, {0, 0xC, {0}}, {123457, 2, {0x41, 0xE2, 1}}}) {
        ByteWriter out;
        EXPECT_EQ(EncodeScaledNibble(out, value), nibble);
        EXPECT_EQ(out.Take(), bytes);
        ByteReader in(bytes);
        EXPECT_EQ(DecodeScaledNibble(in, nibble), value);
    }
}

TEST(Positions, ListsInBothForms)
{
    const std::vector positions = {0x10005, 0x10007, 2};
    for (const auto& [form, bytes] : {std::pair{PositionForm::Compact, Bytes{5, 0, 1, 2, 0xC5, 0, 8}},
                                      {PositionForm::Plain, Bytes{0x8D, 0x13, 0x8F, 0x13, 2, 0}}}) {
        ByteWriter out;
        EncodePositions(out, positions, form);
        EXPECT_EQ(out.Take(), bytes);
        ByteReader in(bytes), tooShort(bytes);
        EXPECT_EQ(DecodePositions(in, 3, form), positions);
        EXPECT_THAT(DecodePositions(tooShort, 2'000'000'000, form), testing::IsEmpty());
    }
}

TEST(Positions, StockCodesDropTheirCommonBeginnings)
{
    const std::pair<MarketCode, std::string_view> cases[] = {{{1, "600519"},
                                                              "\xA1"
                                                              "519"},
                                                             {{5, "021234"},
                                                              "\xA5"
                                                              "1234"},
                                                             {{0, "123456"},
                                                              "\xF0"
                                                              "123456"},
                                                             {{2, "450001"},
                                                              "\xF2"
                                                              "450001"}};
    for (const auto& [code, bytes] : cases) {
        ByteWriter out;
        ClassifyStockCode(out, code);
        EXPECT_EQ(TextOf(out.View()), bytes);
        ByteReader in(BytesOfAll(bytes));
        EXPECT_EQ(DecodeStockCode(in), code);
    }
}

}  // namespace
}  // namespace tt::feed
