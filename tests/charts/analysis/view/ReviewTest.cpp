// The review view: its packets, the bar search, and a second view that follows the first.

#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/KChart.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/view/review/SynchChartView.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::charts {
namespace {

// Checks how one review view's state travels to another. The packet tests encode a head with
// optional list and layout sections, decode the bytes and damage them in single places, while two
// more cover finding a bar by date and time and writing a received list state into a list. The
// last test opens a leader and a follower in a live terminal, changes the leader's security and
// screen, and waits for the follower to do the same.
analysisdata Bar(int date, int time)
{
    analysisdata bar;
    bar.date = date;
    bar.time = time;
    return bar;
}

TEST(SynchPacket, APacketCarriesTheSectionsItNamesAndNoMore)
{
    VQSYNCH_HEAD head;
    head.kind = SynchKind::KLine;
    head.code = "600000";
    head.market = "SH";
    // The lengths in the head decide which sections are written. Further down a zero listLength
    // leaves the list out although one is passed, and the layout must still be found without it.
    head.listLength = sizeof(VQSYNCH_LISTSTATE);
    head.layoutLength = sizeof(VQSYNCH_KCHARTLAYOUT);
    VQSYNCH_LISTSTATE list;
    list.order.field = 23;
    VQSYNCH_KCHARTLAYOUT layout;
    layout.period = 7;

    const std::vector<std::uint8_t> bytes = EncodeSynchPacket(head, list, layout);
    EXPECT_EQ(bytes.size(), sizeof(VQSYNCH_HEAD) + sizeof(VQSYNCH_LISTSTATE) + sizeof(VQSYNCH_KCHARTLAYOUT));
    const auto packet = DecodeSynchPacket(bytes);
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->head.code.view(), "600000");
    ASSERT_TRUE(packet->list && packet->layout);
    EXPECT_EQ(packet->list->order.field, 23);
    EXPECT_EQ(packet->layout->period, 7);

    head.listLength = 0;
    const auto headOnly = DecodeSynchPacket(EncodeSynchPacket(head, list, layout));
    ASSERT_TRUE(headOnly);
    EXPECT_FALSE(headOnly->list);
    EXPECT_TRUE(headOnly->layout);
}

TEST(SynchPacket, ADamagedPacketIsRefused)
{
    VQSYNCH_HEAD head;
    head.kind = SynchKind::QuoteList;
    head.listLength = sizeof(VQSYNCH_LISTSTATE);
    const std::vector<std::uint8_t> whole = EncodeSynchPacket(head, {}, {});

    // Each call damages a fresh copy of the whole packet, so the cases do not build on each other.
    // The first one changes nothing and proves that the packet is accepted to begin with.
    const auto with = [&](auto change) {
        std::vector<std::uint8_t> bytes = whole;
        change(bytes);
        return DecodeSynchPacket(bytes).has_value();
    };
    EXPECT_TRUE(with([](auto&) {}));
    EXPECT_FALSE(with([](auto& bytes) { bytes.resize(sizeof(VQSYNCH_HEAD) - 1); }));
    EXPECT_FALSE(with([](auto& bytes) { bytes.resize(bytes.size() - 1); }));
    EXPECT_FALSE(with([](auto& bytes) { bytes[0] = 95; }));
    // A length that is not the section's, or a section that the buffer does not hold.
    EXPECT_FALSE(with([](auto& bytes) { bytes[offsetof(VQSYNCH_HEAD, listLength)] = 8; }));
    // Setting the second byte claims a layout of at least 0x7F00, or 32512, bytes on a
    // little-endian machine, far more than the buffer holds.
    EXPECT_FALSE(with([](auto& bytes) { bytes[offsetof(VQSYNCH_HEAD, layoutLength) + 1] = 0x7F; }));
    EXPECT_FALSE(with([](auto& bytes) { bytes[offsetof(VQSYNCH_HEAD, reservedLength)] = 0xFF; }));
}

TEST(SynchPacket, TheBarSearchFindsTheLastBarNotLater)
{
    const std::vector<analysisdata> bars{Bar(20240102, 34200), Bar(20240102, 36000), Bar(20240103, 34200),
                                         Bar(20240103, 36000), Bar(20240105, 34200)};
    // At 35000 on the 3rd, bar 3 (36000) is still to come, so the answer is 2. With dateOnly the
    // time is ignored and the day's last bar, 3, is taken. A moment before every bar gives the
    // last one, 4, and an empty list gives -1.
    const struct {
        int date, time;
        bool dateOnly;
        int expected;
    } cases[] = {
        {20240103, 36000, false, 3}, {20240103, 35000, false, 2}, {20240104, 40000, false, 3}, {20240103, 0, true, 3},
        {20240101, 0, false, 4},     {20240103, 30000, false, 1}, {20240109, 0, true, 4},
    };
    for (const auto& [date, time, dateOnly, expected] : cases)
        EXPECT_EQ(FindBarByDateTime(date, time, dateOnly, bars), expected) << date << " " << time;
    EXPECT_EQ(FindBarByDateTime(20240103, 0, false, {}), -1);
}

TEST(SynchPacket, AnUnknownKindOfListWritesTodaysEntries)
{
    winInformation list;
    VQSYNCH_LISTSTATE state;
    // 7 is no known kind, so the list must fall back to Today and the order must land in its first
    // entry, leaving the second as it was.
    state.listKind = 7;
    state.order.field = 19;
    state.order.mode = ListOrder::Ranked;
    ApplyListState(state, list);
    EXPECT_EQ(list.listKind, ListKind::Today);
    EXPECT_EQ(list.orders[0].field, 19);
    EXPECT_EQ(list.orders[1].field, 0);
}

class Review : public test::UiTest {
protected:
    void SetUp() override
    {
        // Waits for a quote of the security used below before any view is opened.
        ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }));
        follower = dynamic_cast<CVQSynchChartView*>(ActiveVQView(kSecondSynchReviewViewId));
        // The leader is activated after the follower, and the key presses in the test are expected
        // to change its screen.
        leader = dynamic_cast<CVQSynchChartView*>(ActiveVQView(kSynchReviewViewId));
        ASSERT_TRUE(leader && follower);
        Pump();
    }

    const stock_hq& Quote(CVQSynchChartView& view) { return *view.GetVQData("当前品种").As<const stock_hq*>(); }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}, .ownPlugin = GetResourceClasses_DLL}};
    CVQSynchChartView* leader = nullptr;
    CVQSynchChartView* follower = nullptr;
};

TEST_F(Review, ASecondViewFollowsTheScreenAndSecurityOfTheFirst)
{
    leader->SetChartStockCode("600000", "SH");
    Pump();
    Press(VK_F6);
    Pump();
    Pump();
    ASSERT_TRUE(dynamic_cast<CVQWndKChart*>(leader->GetMainVQWnd()));
    // The follower changes when a packet arrives, not with the key press, so the test waits for
    // one and pumps again before looking at its screen.
    ASSERT_TRUE(WaitUntil([&] { return follower->PacketsReceived() > 0; }));
    Pump();
    EXPECT_TRUE(dynamic_cast<CVQWndKChart*>(follower->GetMainVQWnd()));
    EXPECT_EQ(Quote(*follower).code.view(), "600000");

    // Both keep the dark look of their lists.
    VQLISTSET_FONT fonts;
    VQLISTSET_COLOR colors;
    VQLISTSET_SET set;
    follower->FillListSettings(fonts, colors, set);
    EXPECT_NE(colors.row.back1, 0xFFFFFFu);

    // A key that changes nothing sends nothing.
    const int received = follower->PacketsReceived();
    Press(VK_SHIFT);
    Pump();
    EXPECT_EQ(follower->PacketsReceived(), received);
}

}  // namespace
}  // namespace tt::charts
