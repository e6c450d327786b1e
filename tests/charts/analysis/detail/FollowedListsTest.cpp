// The lists that work out their rows from today's ticks take each tick once: a notice of new ticks reads those alone,
// and only another security, a new day or a reload reads the day whole. What they show stays what a list that read
// the whole day at once shows.

#include "charts/analysis/api/BookLists.h"
#include "charts/analysis/api/CancelList.h"
#include "charts/analysis/api/DynTickList.h"
#include "support/detail/DetailFeed.h"
#include "support/ui/UiTest.h"

namespace tt::charts {
namespace {

stock_hq Stock(StockPosition position = 12)
{
    stock_hq quote = test::Share600000(position);
    quote.sessions = {.count = 2, .starts = {570, 780}, .ends = {690, 900}};
    quote[Field::Last] = 10.02;
    quote[Field::LastVolume] = 3;
    quote.rawVolume = 300;
    return quote;
}

/// A lively day: the price walks, the book moves with it and its levels grow and shrink.
std::vector<VQTickData_Packet> Day(int count, int seed)
{
    std::vector<VQTickData_Packet> ticks;
    double volume = 0, amount = 0;
    for (int i = 0; i < count; ++i) {
        const std::int32_t step = (i * 7 + seed) % 11 - 5;
        const std::int32_t price = 100000 + 100 * step;
        const double traded = 100.0 * ((i * 13 + seed) % 17);
        volume += traded;
        amount += traded * price / 10000.0;
        VQTickData_Packet tick{.timeWord = static_cast<std::uint32_t>(34200 + 3 * i) | (i % 2 ? 0x80000000u : 0u),
                               .price = price,
                               .volume = volume,
                               .amount = amount};
        for (int level = 0; level < 5; ++level) {
            tick.book.bid.prices[level] = price - 100 * (level + 1);
            tick.book.ask.prices[level] = price + 100 * (level + 1);
            tick.book.bid.volumes[level] = 100 * ((i + level * 3 + seed) % 9 + 1);
            tick.book.ask.volumes[level] = 100 * ((i * 2 + level + seed) % 7 + 1);
        }
        ticks.push_back(tick);
    }
    return ticks;
}

// How each list is given its quote, and what it holds, to be compared with another list's.

struct AskBid {
    using Window = CVQWndAskBidList;
    static constexpr const char* kCaption = "挂单队列";
    static void Give(Window& list, stock_hq& quote) { list.SetListData(&quote); }
    static std::vector<AskBidRow> Held(const Window& list) { return list.Shown().rows; }
};

struct Cancels {
    using Window = CVQWndCancelList;
    static constexpr const char* kCaption = "新单撤单";
    static void Give(Window& list, stock_hq& quote) { list.SetCancelStat(&quote); }
    static std::vector<std::int64_t> Held(const Window& list)
    {
        std::vector<std::int64_t> held;
        for (const CancelEvent& event : list.Statistics().Events())
            held.insert(held.end(), {event.time, event.price, event.volume, event.side, event.level});
        for (const CancelMinute& minute : list.Statistics().Minutes())
            held.insert(held.end(),
                        {minute.start, minute.newBuy, minute.newSell, minute.cancelledBuy, minute.cancelledSell});
        return held;
    }
};

struct DynTicks {
    using Window = CVQWndDynTickList;
    static constexpr const char* kCaption = "盘口明细";
    static void Give(Window& list, stock_hq& quote) { list.SetListData(&quote); }
    static std::vector<double> Held(const Window& list)
    {
        std::vector<double> held;
        for (const DynTickRow& row : list.Rows().Rows())
            held.insert(held.end(), {static_cast<double>(row.tick.timeWord), static_cast<double>(row.tick.price),
                                     static_cast<double>(row.totalVolume), static_cast<double>(row.volume),
                                     static_cast<double>(row.amount), static_cast<double>(row.trades), row.buyRatio,
                                     static_cast<double>(row.bookBalance), row.bidValue5, row.askValue5,
                                     row.lotsPerTrade, row.volumeRatio});
        return held;
    }
};

template <class List>
class FollowedList : public test::UiTest {
protected:
    using Window = typename List::Window;

    OwnedWnd<Window> Open()
    {
        auto list = MakeWnd<Window>();
        list->Create(List::kCaption, &Host(), 31, {0, 0, 400, 300});
        list->ShowWindow();
        List::Give(*list, quote);
        list->TimerReflash();
        Pump();
        return list;
    }

    /// The list under test, and the id of its request for the ticks.
    OwnedWnd<Window> OpenFollowed()
    {
        auto list = Open();
        const auto asked = std::ranges::find(feed.requests | std::views::reverse, +quotes::DATA_REQ_TODAY_TICKS);
        EXPECT_NE(asked, feed.requests.rend()) << "the list asks for today's ticks";
        request = static_cast<quotes::RequestId>(feed.requests.rend() - asked);
        return list;
    }

    /// The ticks that the service holds, and the quote's count of them.
    void Hold(std::vector<VQTickData_Packet> ticks)
    {
        feed.ticks = std::move(ticks);
        quote.tickCount = static_cast<int>(feed.ticks.size());
    }

    /// The notice of a piece of the day from `first` on, as the feed sends it to the list's request.
    void Notify(Window& list, int first)
    {
        const quotes::AnswerNotice notice{
            .code = quote.code, .market = quote.market, .request = request, .first = first};
        list.OnVQProcessor(quotes::FEED_NOTICE_PARTIAL, &notice);
        Pump();
    }

    /// What a list shows that reads the service's ticks at once.
    auto HeldByAFreshList()
    {
        const int wholeReads = feed.wholeReads;
        const auto held = List::Held(*Open());
        feed.wholeReads = wholeReads;
        return held;
    }

    test::DetailFeed& feed = test::DetailFeed::Install();
    stock_hq quote = Stock();
    quotes::RequestId request = quotes::kNoRequest;
};

using Lists = ::testing::Types<AskBid, Cancels, DynTicks>;
TYPED_TEST_SUITE(FollowedList, Lists);

TYPED_TEST(FollowedList, ReadsOnlyTheTicksThatANoticeBrings)
{
    const auto day = Day(300, 1);
    this->Hold({day.begin(), day.begin() + 40});
    auto list = this->OpenFollowed();
    ASSERT_EQ(this->feed.wholeReads, 1);

    // A piece of new ticks, and an answer for the quote alone that says where the day stands.
    for (std::size_t held = 40; held < day.size(); held += 1 + held % 4) {
        this->Hold({day.begin(), day.begin() + static_cast<std::ptrdiff_t>(std::min(held + 1 + held % 4, day.size()))});
        this->Notify(*list, static_cast<int>(held));
        this->Notify(*list, this->quote.tickCount);
        list->TimerReflash();
    }
    EXPECT_EQ(this->feed.wholeReads, 1) << "each notice reads only what it brought";
    const auto followed = TypeParam::Held(*list);
    EXPECT_FALSE(followed.empty());
    EXPECT_EQ(followed, this->HeldByAFreshList());

    // Hidden and shown again, as when the screen is shown again, the list goes on from what it held.
    list->ShowWindow(false);
    list->ShowWindow();
    list->TimerReflash();
    EXPECT_EQ(this->feed.wholeReads, 1);
    EXPECT_EQ(TypeParam::Held(*list), followed);
}

TYPED_TEST(FollowedList, ReadsTheDayWholeWhereWhatItHeldNoLongerStands)
{
    this->Hold(Day(120, 1));
    auto list = this->OpenFollowed();
    ASSERT_EQ(this->feed.wholeReads, 1);

    // A new day, which holds fewer ticks than the last.
    this->Hold(Day(50, 4));
    list->TimerReflash();
    EXPECT_EQ(this->feed.wholeReads, 2);
    EXPECT_EQ(TypeParam::Held(*list), this->HeldByAFreshList());

    // A download that puts right the ticks already read.
    auto mended = Day(50, 4);
    mended[10].book.bid.volumes[0] += 5000;
    this->Hold(mended);
    this->Notify(*list, 0);
    list->TimerReflash();
    EXPECT_EQ(this->feed.wholeReads, 3);
    EXPECT_EQ(TypeParam::Held(*list), this->HeldByAFreshList());

    // Another security.
    this->quote.position = 13;
    this->Hold(Day(80, 7));
    list->TimerReflash();
    EXPECT_EQ(this->feed.wholeReads, 4);
    EXPECT_EQ(TypeParam::Held(*list), this->HeldByAFreshList());
}

}  // namespace
}  // namespace tt::charts
