#include "trading/core/varietykit/api/ComfTools.h"
#include "quotes/hub/api/Requests.h"
#include "support/trading/PaperTrading.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace tt::varietykit {
namespace {

using Buffer = std::array<char, 12>;

Buffer Filled(std::string_view start)
{
    Buffer buffer;
    buffer.fill('#');
    std::memcpy(buffer.data(), start.data(), start.size());
    return buffer;
}

std::string Shown(const Buffer& buffer)
{
    std::string text(buffer.data(), buffer.size());
    std::replace(text.begin(), text.end(), '\0', '0');
    return text;
}

TEST(ExMemCopy, CopiesUpToTheTerminatorOrTheRoomBeforeTheLastByte)
{
    struct Case {
        std::string_view source;
        int length;
        std::string_view expected;
    };
    const Case cases[] = {
        {"abc", 10, "abc0########"},  // the terminator comes along
        {"abc", 3, "ab##########"},   // cut: no terminator of its own
        {"abc", 1, "############"},   // no room at all
        {"abcdef", 4, "abc#########"},
    };
    for (const auto& [source, length, expected] : cases) {
        auto destination = Filled("");
        const std::string text(source);
        EXPECT_EQ(CComfTools::ExMemCopy(destination.data(), text.c_str(), length), destination.data());
        EXPECT_EQ(Shown(destination), expected) << source << " in " << length;
    }
}

TEST(ExMemCopy, BothArgumentOrdersAgree)
{
    auto first = Filled(""), second = Filled("");
    CComfTools::ExMemCopy(first.data(), 4, "abcdef");
    CComfTools::ExMemCopy(second.data(), "abcdef", 4);
    EXPECT_EQ(first, second);
}

TEST(ExMemCopy, OverlappingAreasGetTheTextItself)
{
    // The destination one byte into the source: the three bytes that fit move up by one.
    auto buffer = Filled("abc");
    buffer[3] = '\0';
    CComfTools::ExMemCopy(buffer.data() + 1, buffer.data(), 4);
    EXPECT_EQ(Shown(buffer), "aabc########");

    // The destination before the source, with room for the whole text and its terminator.
    buffer = Filled("xhello");
    buffer[6] = '\0';
    CComfTools::ExMemCopy(buffer.data(), buffer.data() + 1, 10);
    EXPECT_EQ(Shown(buffer), "hello00#####");
}

TEST(ExMemCopy, RefusesNullPointersAndNoLength)
{
    auto buffer = Filled("");
    EXPECT_EQ(CComfTools::ExMemCopy(nullptr, "abc", 4), nullptr);
    EXPECT_EQ(CComfTools::ExMemCopy(buffer.data(), nullptr, 4), nullptr);
    EXPECT_EQ(CComfTools::ExMemCopy(buffer.data(), "abc", 0), nullptr);
    EXPECT_EQ(CComfTools::ExMemCopy(buffer.data(), "abc", -5), nullptr);
    EXPECT_EQ(Shown(buffer), "############");
}

TEST(MarketTexts, ByMarketAndFuturesExchange)
{
    struct Case {
        int market;
        int subMarket;
        std::string_view text;
    };
    const Case cases[] = {
        {0, 9, "SZ"},  {1, 0, "SH"},    {2, 0, "PT"},    {6, 0, "HK"}, {10, 0, "CF"}, {7, 0, "SP"}, {7, '0', "SP"},
        {7, 1, "CZC"}, {7, '2', "DCE"}, {7, '3', "SHF"}, {7, 5, ""},   {7, '4', ""},  {3, 0, ""},   {-1, 0, ""},
    };
    for (const auto& [market, subMarket, text] : cases)
        EXPECT_EQ(CComfTools::GetMarket2MarketType(static_cast<char>(market), static_cast<char>(subMarket)), text)
            << market << "/" << subMarket;
}

TEST(SplitString, SkipsEmptyPiecesAndAppends)
{
    std::vector<std::string> parts{"kept"};
    EXPECT_TRUE(CComfTools::SplitString(",a,,b,", ",", parts));
    EXPECT_EQ(parts, (std::vector<std::string>{"kept", "a", "b"}));

    parts.clear();
    EXPECT_TRUE(CComfTools::SplitString("600000;000001 510050", "; ", parts));
    EXPECT_EQ(parts, (std::vector<std::string>{"600000", "000001", "510050"}));

    parts.clear();
    EXPECT_FALSE(CComfTools::SplitString("", ",", parts));
    EXPECT_TRUE(parts.empty());
}

TEST(SplitString, ADelimiterIsNeverHalfAChineseCharacter)
{
    // The second byte of 表 is '|'.
    std::vector<std::string> parts;
    CComfTools::SplitString("报表|代码", "|", parts);
    EXPECT_EQ(parts, (std::vector<std::string>{"报表", "代码"}));
}

TEST(String2Utf8, ConvertsFromGbk)
{
    EXPECT_EQ(CComfTools::string2UTF8("常用品种 abc"), "\xE5\xB8\xB8\xE7\x94\xA8\xE5\x93\x81\xE7\xA7\x8D abc");
    EXPECT_EQ(CComfTools::string2UTF8(""), "");
}

/// A quote service that lists two securities and records the subscriptions.
class QuoteTools : public ::testing::Test {
protected:
    QuoteTools()
    {
        quotes.Add("SH", "600000", "浦江银行", SecurityType::AShare, 10.00);
        quotes.Add("SP", "a2609", "豆一2609", SecurityType::IndexFuture, 4000);
        quotes.service.handlers.insert(quotes::SubscribeQuotes.Serve(
            [this](std::span<const SecurityKey> securities, const GUID& subscriber, std::uint32_t) {
                subscribed.assign(securities.begin(), securities.end());
                subscribers.push_back(subscriber);
                return std::uint32_t{0b11};
            }));
    }

    std::vector<std::string> SubscribedCodes() const
    {
        std::vector<std::string> codes;
        for (const auto& security : subscribed)
            codes.push_back(security.market.str() + ":" + security.code.str());
        return codes;
    }

    test::TestQuotes quotes;
    std::vector<SecurityKey> subscribed;
    std::vector<GUID> subscribers;
};

TEST_F(QuoteTools, ReadsAQuoteByMarketNumberOrText)
{
    stock_hq quote;
    EXPECT_NE(CComfTools::GetVarietyQuote("600000", char{Market::SH}, quote), kNoPosition);
    EXPECT_EQ(quote.name, "浦江银行");
    EXPECT_NE(CComfTools::GetVarietyQuote("a2609", "SP", quote), kNoPosition);
    EXPECT_EQ(quote.code, "a2609");

    EXPECT_EQ(CComfTools::GetVarietyQuote("600000", char{Market::SZ}, quote), kNoPosition);
    EXPECT_TRUE(quote.name.empty());
}

TEST_F(QuoteTools, SubscribesOnlyWhatIsNewUnderItsOwnId)
{
    CComfTools tools;
    const VQSTOCKCODETABLE_SAVE known{.code = "000300", .market = "SH"};
    EXPECT_EQ(tools.UpLoadStock(&known, 1), -1);
    EXPECT_TRUE(subscribers.empty());

    const VQSTOCKCODETABLE_SAVE added[] = {
        {.code = "600000", .market = "SH"}, {.code = "600000", .market = "SH"}, {.code = "a2609", .market = "SHFE"}};
    EXPECT_EQ(tools.UpLoadStock(added, 3), 0b11);
    // Entries of one call are not compared with each other; markets keep three characters.
    EXPECT_EQ(SubscribedCodes(), (std::vector<std::string>{"SH:000300", "SH:600000", "SH:600000", "SHF:a2609"}));

    EXPECT_EQ(tools.UpLoadStock(nullptr, 0), 0b11);
    EXPECT_EQ(subscribed.size(), 4u);
    ASSERT_EQ(subscribers.size(), 2u);
    EXPECT_EQ(subscribers[0], subscribers[1]);
    EXPECT_EQ(CComfTools().UpLoadStock(nullptr, 0), 0b11);
    EXPECT_NE(subscribers.back(), subscribers[0]);
}

TEST_F(QuoteTools, CopiesKeepTheirOwnLists)
{
    CComfTools first;
    CComfTools second = first;
    const VQSTOCKCODETABLE_SAVE added{.code = "600000", .market = "SH"};
    second.UpLoadStock(&added, 1);
    EXPECT_EQ(first.Subscribed().size(), 1u);
    EXPECT_EQ(second.Subscribed().size(), 2u);
}

}  // namespace
}  // namespace tt::varietykit
