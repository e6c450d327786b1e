// The Hong Kong side of the practice market, as the feed brings it, and the Level-2 streams that the watch boards read.

#include "FeedTesting.h"
#include "base/Format.h"
#include "base/Text.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/HongKongTables.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"

#include <gmock/gmock.h>

namespace tt::quotes {
namespace {

using testing::Contains;
using testing::HasSubstr;

class HongKongFeed : public FeedTest {
protected:
    void Connect()
    {
        Start({.marketOptions = "--stocks 200 --start 20240612103000 --level 2 --speed 10"});
        ASSERT_TRUE(WaitForSteady()) << Site().StatusText();
        ASSERT_TRUE(WaitForSteady(1)) << Site(1).StatusText();
        ASSERT_TRUE(WaitUntil([] {
            return std::ranges::all_of(std::array{"HSIF01", "HHIF04", "MHIF04", "USDHKD", "XAUUSD", "00001", "00002"},
                                       [](std::string_view code) { return Code(code) && Last(code) > 0; });
        }));
    }

    /// A code of the stock market, the financial market or the futures exchange, which come on the same connection.
    static std::optional<VQStockCode_Packet> Code(std::string_view code)
    {
        for (const int market : {Market::HK, Market::KF, Market::HKF})
            for (const VQStockCode_Packet& each : GetDynCodes(market))
                if (each.code == code)
                    return each;
        return std::nullopt;
    }

    static double Last(std::string_view code)
    {
        const auto found = Code(code);
        return found ? (*GetQuoteByCode(code, found->market.view()))[Field::Last] : 0;
    }

    Listener m_window;
};

TEST_F(HongKongFeed, FuturesFollowTheirIndexesAndTheFeedQuotesRatesMetalsAndNewYork)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    for (const std::string_view service : {"HKSTOCK", "HKRPS", "HKFOREX"})
        EXPECT_EQ(FindServerEntry(service, "HK"), 1u) << service;
    for (const std::string_view index : {"299001", "299008", "299009"})
        EXPECT_EQ(Code(index).value().type, SecurityType::Index) << index;
    const std::pair<std::string_view, std::string_view> futures[] = {
        {"HSIF", "299001"}, {"HHIF", "299008"}, {"MHIF", "299001"}};
    for (const auto& [product, index] : futures) {
        for (int month = 1; month <= 4; ++month) {
            const std::string code = Format("%s%02d", product, month);
            ASSERT_TRUE(Code(code)) << code;
            EXPECT_EQ(Code(code)->type, SecurityType::IndexFuture);
            EXPECT_EQ(MarketOf(Code(code)->position), Market::HKF) << "quoted in the futures exchange's market";
            // Priced off the index, with a basis of a little interest and a drifting premium.
            EXPECT_NEAR(Last(code) / Last(index), 1, 0.03) << code;
        }
    }
    EXPECT_EQ(Code("HSIF01")->name.view(), "恒指当月");

    // The vendors' rates, metals and New York's shares are the financial market's, where the desk's pages look.
    const auto typesOf = [](int market) {
        std::set<std::uint32_t> types;
        for (const VQStockCode_Packet& each : GetDynCodes(market))
            types.insert(TypeOf(each.type));
        return types;
    };
    const std::set<std::uint32_t> stocks = typesOf(Market::HK), financial = typesOf(Market::KF);
    for (const std::uint32_t kind : {128u, 129u, 209u, 210u, 224u, 26u, 27u}) {
        EXPECT_THAT(financial, Contains(kind));
        EXPECT_THAT(stocks, testing::Not(Contains(kind)));
    }
    EXPECT_THAT(stocks, Contains(+SecurityType::HShare));
    EXPECT_NEAR(Last("USDHKD"), 7.8, 0.2);
    // The dollar's rate, in per cent, is the practice world's one rate.
    EXPECT_NEAR(Last("USD3M"), 5, 0.5);
    EXPECT_GT(Engine().GetDynRecord(Code("XAUUSD")->position)->book.bid.prices[0], 0);
}

TEST_F(HongKongFeed, APairsTableAndTheIndexGroupsComeAsFiles)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(WaitUntil([] { return !GetAHCodeTable().pairs.empty(); }));
    const AHCodeTable table = GetAHCodeTable();
    // The pairs compare at the Hong Kong dollar's last close, as the A shares' last closes are.
    ASSERT_TRUE(WaitUntil([] { return GetQuoteByCode("HKDCNY", "KF").has_value(); }));
    EXPECT_FLOAT_EQ(table.exchangeRate, static_cast<float>(GetQuoteByCode("HKDCNY", "KF")->lastClose));
    for (const AHPair& pair : table.pairs) {
        const auto aShare = GetQuoteByCode(pair.aShare.code, pair.aShare.market);
        const auto hShare = GetQuoteByCode(pair.hShare.code, pair.hShare.market);
        ASSERT_TRUE(aShare && hShare) << pair.hShare.code.view();
        EXPECT_EQ(aShare->name.view(), hShare->name.view());
        EXPECT_EQ(TypeOf(hShare->type), SecurityType::HShare);
        // Priced as one company: the premium drifts about the discount at which the H share was listed. A share that
        // has not traded today (a halted one) stands at its previous close.
        const auto price = [](const stock_hq& quote) {
            return quote[Field::Last] > 0 ? quote[Field::Last] : quote[Field::PreviousClose];
        };
        const double premium = price(*aShare) / (price(*hShare) * table.exchangeRate);
        EXPECT_GT(premium, 0.8);
        EXPECT_LT(premium, 2.5);
    }

    // The document of the groups, by the id that the Hong Kong windows know it by.
    const GUID groups{0x5DA1A77E, 0x7EBC, 0x4E83, {'*', 'S', 'y', 's', 't', 'e', 'm', 0xC7}};
    constexpr int BlueChips = 15, RedChips = 10, HShares = 11, Conglomerates = 1;
    ASSERT_TRUE(WaitUntil([&] { return !GetClassKeys({groups, BlueChips}).empty(); }, 30000));
    for (const int group : {RedChips, HShares, Conglomerates})
        EXPECT_FALSE(GetClassKeys({groups, group}).empty()) << group;
    for (const StockPosition member : GetClassKeys({groups, HShares}))
        EXPECT_EQ(TypeOf(Engine().GetDynRecord(member)->type), SecurityType::HShare);

    // The quote lists' class tabs find the same groups in the system index-class group, and the warrants and
    // contracts as the instruments related to the shares.
    const GUID indexClasses{0x4EE5E89D, 0x4FED, 0x7C24, {'*', 'S', 'y', 's', 't', 'e', 'm', 0xF2}};
    constexpr int RelatedInstruments = 0x3000000;
    ASSERT_TRUE(WaitUntil([&] { return !GetClassKeys({indexClasses, RelatedInstruments}).empty(); }, 30000));
    for (const int group : {BlueChips, RedChips, HShares, Conglomerates})
        EXPECT_EQ(GetClassKeys({indexClasses, group}), GetClassKeys({groups, group})) << group;
    for (const StockPosition member : GetClassKeys({indexClasses, RelatedInstruments}))
        EXPECT_EQ(ClassOf(Engine().GetDynRecord(member)->type), SecurityClass::Warrant);
}

TEST_F(HongKongFeed, PagesComeInBig5AndOptionsAreStruckAroundTheIndex)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    RequestHKPageTextIndex(m_window, kNoRequest);
    ASSERT_TRUE(WaitFor(m_window));
    ASSERT_EQ(GetHKPageTextIndex().size(), 20u);
    for (const int page : {1, 2, 20}) {
        RequestHKPageText(m_window, kNoRequest, page);
        ASSERT_TRUE(WaitFor(m_window));
        const auto text = GetHKPageText(page);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->lines[0].view().size(), 80u) << "each line fills the page";
        EXPECT_THAT(FromBig5(text->lines[0].view()), HasSubstr(Format("第%02d頁", page)));
    }
    EXPECT_THAT(std::string(GetHKPageText(2)->lines[2].view()), testing::StartsWith("HHIF01"));

    ASSERT_TRUE(WaitUntil([] { return !GetHKMarketTable().empty(); }));
    const auto series = std::bit_cast<std::array<char, 8>>(GetHKMarketTable().front());
    ASSERT_EQ(std::string_view(series.data(), 3), "HSI");
    RequestHKOptions(m_window, kNoRequest, std::string_view(series.data(), 5));
    ASSERT_TRUE(WaitFor(m_window));

    const auto options = GetHKOptions();
    ASSERT_EQ(options.size(), 19u);
    const auto figure = [](const VQHQHKOptions_Packet& option, int side, int word) {
        return std::bit_cast<std::array<std::int32_t, 8>>(option.sides[side])[word];
    };
    constexpr int Last = 2;
    const double level = (*GetQuoteByCode("299001", "HK"))[Field::Last];
    EXPECT_NEAR(options[9].strike, level, 200);
    for (std::size_t n = 1; n < options.size(); ++n) {
        EXPECT_EQ(options[n].strike - options[n - 1].strike, 200);
        EXPECT_LE(figure(options[n], 0, Last), figure(options[n - 1], 0, Last)) << "calls cheapen as strikes rise";
        EXPECT_GE(figure(options[n], 1, Last), figure(options[n - 1], 1, Last)) << "puts dearen";
    }
}

TEST_F(HongKongFeed, ShanghaiAtLevel2GivesTheWatchBoardsTenLevelsQueuesAndMatches)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(PickStock(Market::SH));
    EXPECT_GT(GetMarketKind(Market::SH), 9);
    for (const TodayRequest& request : {RequestTodayMatches, RequestTodayQueues}) {
        Listener list;
        request(list, kNoRequest, m_stock, false);
        ASSERT_TRUE(WaitFor(list));
    }
    EXPECT_FALSE(WholeDay(GetTodayMatches, m_stock.position).empty());
    EXPECT_FALSE(WholeDay(GetTodayQueues, m_stock.position).empty());
    EXPECT_GT(Engine().GetDynRecord(m_stock.position)->book.ask.prices[9], 0);
}

}  // namespace
}  // namespace tt::quotes
