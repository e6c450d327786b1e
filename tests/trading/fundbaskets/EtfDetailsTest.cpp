// The list fetcher against the quote service's stand-in: a list that is there is read at once, a second fetch is
// refused while one runs, a fetch whose request cannot go out is over at once, and a fetcher that goes lets its
// workers go.

#include "trading/core/fundbaskets/EtfDetails.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Markets.h"
#include "support/trading/TradingTest.h"

#include <thread>

namespace tt::trading::fundbaskets {
namespace {

class EtfFetches : public test::TradingTest {
protected:
    EtfFetches()
    {
        quotes.service.handlers.insert(quotes::FindMarketDate.Serve([](std::string_view, int) { return kToday; }));
        details.SetOwnerWindow(&owner);
    }

    /// The quote service sends the requests for files with this id, or cannot send them (`quotes::kNoRequest`); the
    /// server answers none of them.
    void ServeFetches(quotes::RequestId id)
    {
        auto [command, handler] =
            quotes::RequestFileIfNewer.Serve([this, id](HWND, quotes::RequestId, std::string_view path) {
                if (id != quotes::kNoRequest)
                    asked.emplace_back(path);
                return id;
            });
        quotes.service.handlers.insert_or_assign(command, std::move(handler));
    }

    std::string LastBox() { return Boxes().empty() ? std::string() : Boxes().back().text; }

    test::NoticeWindow owner;
    CETFDetailMgr details;
    std::vector<std::string> asked;
};

TEST_F(EtfFetches, AListThatIsThereIsReadWhileAnotherIsFetchedAndOnlyAnotherFetchIsRefused)
{
    ServeFetches(7);
    EXPECT_FALSE(details.LoadBasket("159901", "SZ", true));
    ASSERT_TRUE(details.IsBusy());

    const auto list = details.LoadBasket("510050", "SH", true);
    ASSERT_TRUE(list) << "its list is today's";
    EXPECT_EQ(list->components.size(), 2u);
    EXPECT_NE(details.GetDetailText().find("成份股数量=2"), std::string::npos);

    EXPECT_FALSE(details.LoadBasket("159902", "SZ", true));
    Pump();
    EXPECT_EQ(LastBox(), "上一次请求还未结束，请稍后再请求。");
    EXPECT_EQ(asked, std::vector<std::string>{"..\\basedata\\SZ159901.ETF"});

    // Unanswered, the fetch ends at its deadline and the next one goes out.
    StepTimers(CETFDetailMgr::kFetchMilliseconds + 200);
    EXPECT_FALSE(details.IsBusy());
    EXPECT_EQ(LastBox(), "ETF的清单日期错误。") << "no list file has a trading day";
    EXPECT_FALSE(details.LoadBasket("159902", "SZ", false));
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(EtfFetches, AFetchWhoseRequestCannotGoOutEndsAtOnceWithItsError)
{
    // Without a link to the quote server the request cannot go out.
    ServeFetches(quotes::kNoRequest);
    EXPECT_FALSE(details.LoadBasket("159901", "SZ", true));
    EXPECT_FALSE(details.IsBusy()) << "no answer will come to end it";
    Pump();
    EXPECT_EQ(LastBox(), "ETF的清单获取失败，请确认行情是否连接。");

    ServeFetches(7);
    EXPECT_FALSE(details.LoadBasket("159902", "SZ", true));
    EXPECT_EQ(asked, std::vector<std::string>{"..\\basedata\\SZ159902.ETF"}) << "the next fetch is not refused";
}

TEST_F(EtfFetches, AFetcherThatGoesWhileAWorkerWaitsForItLetsTheWorkerGoAndStartsNothing)
{
    ServeFetches(7);
    auto leaving = std::make_unique<CETFDetailMgr>();
    std::optional<std::optional<quotes::VQETFCreationRedemptionList>> loaded;
    std::jthread worker([&] { loaded = leaving->LoadBasket("159901", "SZ", false); });
    // The worker's fetch waits for the window thread to start it, which pumps nothing here; the user's document
    // closes first.
    while (!leaving->IsBusy())
        std::this_thread::yield();
    leaving.reset();
    worker.join();
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(*loaded) << "the worker hears that nothing came";
    Pump();
    EXPECT_TRUE(asked.empty()) << "the start that was posted finds the fetcher gone";
}

}  // namespace
}  // namespace tt::trading::fundbaskets
