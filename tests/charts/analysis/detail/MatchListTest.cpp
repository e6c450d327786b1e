/*
 * Follows match deals from the bytes of a file to the rows of a window. Deal and MatchFile build
 * such a file in memory; the first tests hand it to the reader and single deals to the profit
 * formula, while the window test writes one under the data path and lets the list load it. There
 * the quote must carry the deals' code, because the name and last price shown come from it. At the
 * end a row's security goes through the menu to SelfCodeLists, which records what it is handed.
 */
#include "charts/analysis/api/MatchList.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "charts/analysis/api/ChartModule.h"
#include "support/detail/DetailFeed.h"
#include "support/ui/UiTest.h"

namespace tt::charts {
namespace {

using feed::MatchFileHead;
using feed::MatchFileRecord;

// Prices are whole ten-thousandths, so 100100 means 10.01.
MatchFileRecord Deal(std::string_view dealNo, char side, std::int32_t price, std::int32_t volume)
{
    MatchFileRecord deal;
    deal.dealNo = dealNo;
    deal.code = "600000";
    deal.contractNo = "C1";
    deal.time = 93000;
    deal.price = price;
    deal.volume = volume;
    deal.side = side;
    deal.holder = "A123456789012345";  // fills the field: no terminator
    return deal;
}

Bytes MatchFile(const std::vector<MatchFileRecord>& deals, MatchFileHead head = {})
{
    return feed::MakeMatchFile(deals, head);
}

TEST(MatchFile, ReadsTheDealsThatTheFileHolds)
{
    const std::vector deals{Deal("1", 'B', 100100, 1000), Deal("2", 's', 99900, 500)};
    const auto read = feed::ReadMatchRecords(MatchFile(deals));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].dealNo.view(), "2");
    // Sixteen characters went in and fifteen come out, because the last place is given up for the
    // terminator.
    EXPECT_EQ(read[1].holder.view(), "A12345678901234");
    EXPECT_EQ(feed::SideOf(read[1]), feed::MatchSide::Sell);

    // A count beyond the file is cut to what it holds; another offset or kind gives nothing.
    EXPECT_EQ(feed::ReadMatchRecords(MatchFile(deals, {.count = 1'000'000'000})).size(), 2u);
    EXPECT_TRUE(feed::ReadMatchRecords(MatchFile(deals, {.offset = 200})).empty());
    EXPECT_TRUE(feed::ReadMatchRecords(MatchFile(deals, {.kind = 8})).empty());
    EXPECT_TRUE(feed::ReadMatchRecords(MatchFile(deals, {.count = -1})).empty());

    // A damaged record reads as zeros.
    Bytes damaged = MatchFile(deals);
    // Changes a byte of the first record only. The second must still read 500, so one bad record
    // does not cost the others.
    damaged[sizeof(MatchFileHead) + 20] ^= 0x55;
    EXPECT_EQ(+feed::ReadMatchRecords(damaged)[0].volume, 0);
    EXPECT_EQ(+feed::ReadMatchRecords(damaged)[1].volume, 500);
}

TEST(MatchFile, RoundsOnlyTheProfit)
{
    // A sell gains by what its price lies above the last one: (10.001 - 10.0) x 1000 = 1.0. A buy
    // turns the sign.
    EXPECT_DOUBLE_EQ(*MatchProfit(Deal("1", 'S', 100010, 1000), 10.0), 1.0);
    EXPECT_DOUBLE_EQ(*MatchProfit(Deal("1", 'B', 100010, 1000), 10.0), -1.0);
    // (10.0004 - 10.0) x 3 = 0.0012 becomes 0.001. Rounding the difference to three decimals
    // before multiplying would give 0.
    EXPECT_DOUBLE_EQ(*MatchProfit(Deal("1", 'b', 100000, 3), 10.0004), 0.001);
    EXPECT_FALSE(MatchProfit(Deal("1", 'x', 100000, 3), 10.0));
}

/// The chart module's self-selected lists: one, "我的自选".
struct SelfCodeLists : CVQResource {
    static SelfCodeLists& Install()
    {
        auto& lists = static_cast<SelfCodeLists&>(
            *RegistVQExtResource({101, std::string(kResourceName), "", RuntimeClassOf<SelfCodeLists>()}));
        lists.added.clear();
        return lists;
    }

    CommandValue ResourceData(const ResourceCommand& command) override { return ServeCommand(handlers, command); }

    std::vector<std::string> added;
    // The second handler captures this, so a copy of the object would still write to the first
    // one's list.
    const std::map<std::uint32_t, CommandHandler> handlers = {
        CreateAddSelfCodeMenu.Serve([](CMenu& menu, SelfCodeMenu) {
            // The id given here comes back to the other handler as the chosen list, hence "42600
            // 600000" below.
            menu.Add(42600, "我的自选");
            return 1;
        }),
        AddStocksToSelfCode.Serve([this](int id, std::string_view, std::span<const quotes::VQLPARAM_STOCKCODE> codes) {
            for (const auto& code : codes)
                added.push_back(Format("%d %s", id, code.code));
            return true;
        }),
    };
};

using MatchListWindow = test::UiTest;

TEST_F(MatchListWindow, ShowsTheDealsOfTheChosenSetWithTheirProfit)
{
    test::DetailFeed& feed = test::DetailFeed::Install();
    feed.matchNames = {"上海成交", "深圳成交"};
    stock_hq quote{.position = 9, .code = "600000", .name = "浦发银行", .market = "SH"};
    quote[Field::Last] = 10.0;
    feed.quote = quote;
    ASSERT_TRUE(CreateFolder(DataPath("telecom")));
    // Only set 1 gets a file, and the command sent below is kFirstMatchSet + 1 to match it. The
    // folder must exist before the file is written.
    ASSERT_TRUE(ReplaceFile(DataPath(feed::MatchFilePath(1)),
                            MatchFile({Deal("1", 'S', 100500, 1000), Deal("2", 'x', 100000, 100)})));

    auto window = MakeWnd<CVQWndMatchList>();
    window->Create("成交公告", &Host(), 35, {0, 0, 700, 300});
    window->ShowWindow();
    Pump();
    EXPECT_EQ(window->GetRecordCount(), 0);

    window->SendCommand(CVQWndMatchList::kFirstMatchSet + 1);
    Pump();
    EXPECT_EQ(window->GetRecordCount(), 2);
    EXPECT_TRUE(Shows(*window, "浦发银行"));
    ASSERT_TRUE(Shows(*window, "50.000"));
    EXPECT_TRUE(Shows(*window, "撤单"));
    // A COLORREF keeps red in its lowest byte, so this is red: a profit of (10.05 - 10.0) x 1000.
    EXPECT_EQ(FindText(*window, "50.000")->color, 0x0000FFu);

    // The deal's security goes into a self-selected list from the menu.
    SelfCodeLists& lists = SelfCodeLists::Install();
    window->SetCursorLine(0);
    // The choice is laid down before the right click that opens the menu, as the result is checked
    // straight after the click.
    ChooseMenu("我的自选");
    RightClick(*window, {100, 60});
    EXPECT_EQ(lists.added, std::vector<std::string>{"42600 600000"});
}

}  // namespace
}  // namespace tt::charts
