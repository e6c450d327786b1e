#include "charts/analysis/api/ChartView.h"

#include <gmock/gmock.h>

#include "base/Format.h"
#include "frameworkapi/framework/TypedCommand.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "support/ui/UiTest.h"

namespace tt::charts {
namespace {

constexpr int kListed = 40;
constexpr std::uint32_t kShanghai = MarketBit(Market::SH);

VQHQHistory_Packet Record(int n)
{
    VQHQHistory_Packet record;
    record.shortCode = Format("51%04d", n);
    record.code = record.shortCode.str();
    record.close = 1000 + n;
    return record;
}

/// A quote service for one past day of Shanghai. Until the server's list has come, a read builds the list from the
/// day bars kept here, which are those of three funds; once it has come, a read takes the server's whole list. As
/// the terminal's service does, a read leaves alone a market that already has records.
class PastDayService : public CVQResource {
public:
    CommandValue ResourceData(const ResourceCommand& command) override { return ServeCommand(m_handlers, command); }

    bool serverListCame = false;
    bool served = true;  ///< else no connection takes the request
    std::vector<std::string> requested;

private:
    std::map<std::uint32_t, CommandHandler> m_handlers{
        quotes::ReadHistoryPriceList.Serve([this](std::uint32_t markets, int, VQPriceListDateTable& day) {
            if (!(markets & kShanghai) || !day.records[Market::SH].empty())
                return 0;
            auto& records = day.records[Market::SH];
            if (serverListCame) {
                for (int n = 0; n < kListed; ++n)
                    records.push_back(Record(n));
            } else {
                records = {Record(50), Record(180), Record(300)};
            }
            day.states[Market::SH] = 1;
            return static_cast<int>(kShanghai);
        }),
        quotes::RequestServerFile.Serve([this](HWND, quotes::RequestId, std::string_view path, int) {
            requested.emplace_back(path);
            return served ? static_cast<quotes::RequestId>(requested.size()) : quotes::kNoRequest;
        }),
        quotes::QueueRelease.Serve([](HWND, quotes::RequestId) {}),
    };
};

class PastDayRequests : public test::UiTest {
protected:
    void SetUp() override
    {
        service = static_cast<PastDayService*>(
            RegistVQExtResource({100, std::string(quotes::kDataService), "", RuntimeClassOf<PastDayService>()}));
        service->serverListCame = false;
        service->served = true;
        service->requested.clear();
        ASSERT_TRUE(view->Create("分析图表", &Host(), -1, {0, 0, 800, 600}));
        day.kind = DateKind::Day;
        day.date = 20261230;
        day.marketFiles[Market::SH] = "history/sh20261230.day";
    }

    PastDayService* service = nullptr;
    OwnedWnd<CVQPLXChartView> view = MakeWnd<CVQPLXChartView>();
    VQPriceListDateTable day;
};

TEST_F(PastDayRequests, AListBuiltFromAFewStoredBarsIsAskedOfTheServerAndReplacedByItsList)
{
    constexpr int kFirstRead = 0, kAfterNotice = 2;
    view->ReadHistoryHQData(kShanghai, day, kFirstRead, *view);
    EXPECT_EQ(day.records[Market::SH].size(), 3u);
    EXPECT_THAT(service->requested, testing::ElementsAre("history/sh20261230.day"));

    service->serverListCame = true;
    view->ReadHistoryHQData(kShanghai, day, kAfterNotice, *view);
    ASSERT_EQ(day.records[Market::SH].size(), static_cast<std::size_t>(kListed));
    for (const VQHQHistory_Packet& record : day.records[Market::SH])
        EXPECT_GT(record.close, 0) << record.code.str();
    EXPECT_EQ(service->requested.size(), 1u) << "the list that came is not asked for again";
}

TEST_F(PastDayRequests, AReadAnewAsksOnlyForWhatIsNotStored)
{
    constexpr int kReadAnew = 1;
    service->serverListCame = true;
    view->ReadHistoryHQData(kShanghai, day, kReadAnew, *view);
    EXPECT_EQ(day.records[Market::SH].size(), static_cast<std::size_t>(kListed));
    EXPECT_THAT(service->requested, testing::IsEmpty());
}

// The list says that it reads while the view awaits the server: only while a request that will be answered is out.
TEST_F(PastDayRequests, TheServerIsAwaitedFromARequestUntilItsAnswerOrTheLinkDrops)
{
    constexpr int kFirstRead = 0, kReadAnew = 1, kAfterNotice = 2;
    constexpr quotes::RequestId kFirstRequest = 1;
    EXPECT_FALSE(view->AwaitsPastDay());
    view->ReadHistoryHQData(kShanghai, day, kFirstRead, *view);
    EXPECT_TRUE(view->AwaitsPastDay());
    view->OnPastDayAnswer(kFirstRequest + 10, true);
    EXPECT_TRUE(view->AwaitsPastDay()) << "another request's answer";
    view->OnPastDayAnswer(kFirstRequest, true);
    EXPECT_FALSE(view->AwaitsPastDay());

    // Read again once the server's list is here: nothing is asked, so nothing is awaited.
    service->serverListCame = true;
    view->ReadHistoryHQData(kShanghai, day, kAfterNotice, *view);
    view->ReadHistoryHQData(kShanghai, day, kReadAnew, *view);
    EXPECT_FALSE(view->AwaitsPastDay());

    // A reload of the quote data asks again; the link drops before the answer.
    view->ForgetPastDays();
    view->ReadHistoryHQData(kShanghai, day, kFirstRead, *view);
    EXPECT_TRUE(view->AwaitsPastDay());
    view->OnPastDayAnswer(quotes::kNoRequest, false);
    EXPECT_FALSE(view->AwaitsPastDay());

    // Asked again, then the class leaves the market: its request is let go.
    view->ReadHistoryHQData(kShanghai, day, kFirstRead, *view);
    EXPECT_TRUE(view->AwaitsPastDay());
    view->ReadHistoryHQData(MarketBit(Market::SZ), day, kFirstRead, *view);
    EXPECT_FALSE(view->AwaitsPastDay());

    // Without a connection for the market nothing goes out.
    service->served = false;
    view->ReadHistoryHQData(kShanghai, day, kFirstRead, *view);
    EXPECT_FALSE(view->AwaitsPastDay());
}

// The user goes back to a day whose list the server gave: it shows at once, with no note that it reads. A day of which
// the server had none, or one given before the quote data were loaded anew, is asked for again.
TEST_F(PastDayRequests, ADayChosenAgainThatTheServerGaveIsNotAskedAgain)
{
    constexpr int kFirstRead = 0, kAfterNotice = 2;
    view->ReadHistoryHQData(kShanghai, day, kFirstRead, *view);
    view->OnPastDayAnswer(static_cast<quotes::RequestId>(service->requested.size()), true);
    service->serverListCame = true;
    view->ReadHistoryHQData(kShanghai, day, kAfterNotice, *view);

    VQPriceListDateTable other = day;
    other.date = 20261229;
    other.marketFiles[Market::SH] = "history/sh20261229.day";
    other.records = {};
    view->ReadHistoryHQData(kShanghai, other, kFirstRead, *view);
    ASSERT_TRUE(view->AwaitsPastDay());
    view->OnPastDayAnswer(static_cast<quotes::RequestId>(service->requested.size()), false);

    // Back to the first while the second is still out, and then to the second, which the server lacked.
    view->ReadHistoryHQData(kShanghai, other, kFirstRead, *view);
    ASSERT_TRUE(view->AwaitsPastDay());
    view->ReadHistoryHQData(kShanghai, day, kFirstRead, *view);
    EXPECT_FALSE(view->AwaitsPastDay()) << "the day that came is shown as it is";
    EXPECT_EQ(day.records[Market::SH].size(), static_cast<std::size_t>(kListed));
    EXPECT_THAT(service->requested,
                testing::ElementsAre("history/sh20261230.day", "history/sh20261229.day", "history/sh20261229.day"));

    view->ForgetPastDays();
    view->ReadHistoryHQData(kShanghai, day, kFirstRead, *view);
    EXPECT_TRUE(view->AwaitsPastDay()) << "asked again once the data were loaded anew";
}

}  // namespace
}  // namespace tt::charts
