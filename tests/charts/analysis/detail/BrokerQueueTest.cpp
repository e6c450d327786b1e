/*
 * Decodes a Hong Kong broker queue from its 16-bit entries and checks the window that shows both
 * sides. ReadBrokerQueue fills a list the caller keeps between calls and reports whether it
 * changed, so the order of the calls in the first test matters. The window tests feed such queues
 * through a quote, switch what is shown by command, and reopen the window to see what was saved.
 */
#include "charts/analysis/api/BrokerQueue.h"
#include "support/detail/DetailFeed.h"
#include "support/ui/UiTest.h"

namespace tt::charts {
namespace {

// The count normally matches the entries; giving it separately lets a test make the two disagree.
// The entries must fit the side's fixed array.
BrokerQueueSide Side(std::vector<std::uint16_t> entries, std::optional<std::int32_t> count = {})
{
    BrokerQueueSide side{.count = count.value_or(static_cast<std::int32_t>(entries.size()))};
    std::ranges::copy(entries, side.entries.begin());
    return side;
}

// Knows a single broker; an empty name stands for an unknown one.
std::string NameOf(std::string_view code)
{
    return code == "0291" ? "高盛" : "";
}

TEST(BrokerQueue, ReadsBrokersAndLevelMarks)
{
    std::vector<BrokerQueueItem> items;
    // 0x8123 without its top bit is 0x123 = 291, padded to the code 0291; 0x4007 likewise leaves
    // 7, or 0007. With neither high bit set, 0x0002 is no broker but the mark of level 2, so it
    // has no code.
    EXPECT_TRUE(ReadBrokerQueue(Side({0x8123, 0x0002, 0x4007}), items, NameOf, false));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].code.view(), "0291");
    EXPECT_EQ(items[0].name.view(), "高盛");
    EXPECT_EQ(items[1].level, 2);
    EXPECT_EQ(items[1].code.view(), "");
    EXPECT_EQ(items[2].name.view(), "");
    // The same queue read into the same items is no change.
    EXPECT_FALSE(ReadBrokerQueue(Side({0x8123, 0x0002, 0x4007}), items, NameOf, false));

    // A queue that only got shorter drops its last brokers.
    EXPECT_TRUE(ReadBrokerQueue(Side({0x8123, 0x0002}), items, NameOf, false));
    EXPECT_EQ(items.size(), 2u);

    // Counts outside the queue's room.
    EXPECT_TRUE(ReadBrokerQueue(Side({0x8123}, -5), items, NameOf, false));
    EXPECT_TRUE(items.empty());
    ReadBrokerQueue(Side({}, 1000), items, NameOf, false);
    // A negative count was taken as zero; 1000 is cut to the room of the queue.
    EXPECT_EQ(items.size(), kBrokerQueueLength);

    // Showing names alone, an unknown broker is named by its code.
    items.clear();
    ReadBrokerQueue(Side({0x4007}), items, NameOf, true);
    EXPECT_EQ(items[0].name.view(), "0007");
}

using BrokerQueueWindow = test::UiTest;

TEST_F(BrokerQueueWindow, ShowsBothSidesSideBySide)
{
    test::DetailFeed& feed = test::DetailFeed::Install();
    feed.brokers["0291"] = "高盛";
    stock_hq quote{.position = 6 << 16, .code = "00700", .market = "HK"};
    quote.brokerQueue = HKSecDetailQueue_Information{.ask = Side({0x8123}), .bid = Side({0x0002, 0x4007})};
    auto window = MakeWnd<CVQWndHKSecDetailQueue>();
    window->Create("HKBrokers", &Host(), -1, {0, 0, 101, 200});
    window->InitilizeSet();
    window->SetStockHQ(&quote);
    window->ShowWindow();
    Pump();
    // The 101 pixels split into a border of 1, a list of 49, a divider of 1, a list of 49 and a
    // border of 1, which puts the second list at 51.
    EXPECT_EQ(window->BuyList().GetWindowRect().left - window->GetWindowRect().left, 1);
    EXPECT_EQ(window->BuyList().GetClientRect().Width(), 49);
    EXPECT_EQ(window->SellList().GetWindowRect().left - window->GetWindowRect().left, 51);
    EXPECT_EQ(window->SellList().GetClientRect().Width(), 49);
    EXPECT_TRUE(Shows(window->SellList(), "高盛"));
    // Level marks carry the side's sign: minus among the buyers, plus among the sellers.
    EXPECT_TRUE(Shows(window->BuyList(), "-2"));
    EXPECT_TRUE(Shows(window->BuyList(), "0007"));

    window->SendCommand(HongKongListCmd::CodesOnly);
    Pump();
    EXPECT_TRUE(Shows(window->SellList(), "0291"));
    EXPECT_EQ(window->CalcSDQSize().cx, 243);

    quote.brokerQueue.reset();
    window->TimerReflash();
    EXPECT_EQ(window->SellList().GetRecordCount(), 0);
}

TEST_F(BrokerQueueWindow, KeepsItsColoursAndModeOverARestart)
{
    test::DetailFeed::Install();
    const auto open = [&] {
        auto window = MakeWnd<CVQWndHKSecDetailQueue>();
        window->Create("HKBrokers", &Host(), -1, {0, 0, 300, 200});
        window->ShowWindow();
        Pump();
        return window;
    };
    {
        auto window = open();
        // Only the first window is initialized this way. The second gets its mode and colours from
        // what the first one saved.
        window->InitilizeSet();
        window->SendCommand(HongKongListCmd::CodesAndNames);
        window->SaveRegistSaveDataToFrame();
    }
    auto window = open();
    EXPECT_EQ(window->showMode, CVQWndHKSecDetailQueue::CodesAndNames);
    // No quote is set, so both lists are empty and a point in the middle shows plain background.
    // The lists are of like size, so one point serves both.
    const CPoint inside = window->SellList().GetClientRect().CenterPoint();
    EXPECT_EQ(Pixel(window->SellList(), inside), 0xC8FFC8u);
    EXPECT_EQ(Pixel(window->BuyList(), inside), 0xC8C8FFu);
}

}  // namespace
}  // namespace tt::charts
