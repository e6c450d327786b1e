#include "charts/analysis/api/PriceList.h"

#include <gmock/gmock.h>

#include "base/Format.h"
#include "charts/analysis/list/MultiList.h"
#include "frameworkapi/framework/TypedCommand.h"
#include "quotes/hub/api/Quotes.h"
#include "support/chart/ShownGrid.h"
#include "support/ui/UiTest.h"

namespace tt::charts {
namespace {

constexpr int kSecurities = 30;

/// A quote service whose quotes change all the time, and which counts the whole reads of its table in each tick.
class BusyService : public CVQResource {
public:
    CommandValue ResourceData(const ResourceCommand& command) override { return ServeCommand(m_handlers, command); }

    std::vector<int> readsPerTick;

private:
    std::map<std::uint32_t, CommandHandler> m_handlers{
        quotes::GetUpdateCount.Serve([this] { return static_cast<std::uint32_t>(readsPerTick.size()); }),
        quotes::GetPriceTable.Serve([this](winInformation&) {
            if (!readsPerTick.empty())
                ++readsPerTick.back();
            std::vector<sort_Table> rows;
            for (int n = 0; n < kSecurities; ++n)
                rows.push_back({.position = MakePosition(Market::SH, kFirstStockIndex + n)});
            return rows;
        }),
        quotes::FillQuoteByIndex.Serve([](StockPosition position, const winInformation*, stock_hq& quote, bool) {
            quote.code = Format("6%05d", RowOf(position));
            quote.market = "SH";
            return quote.position = position;
        }),
    };
};

class Renewals : public test::UiTest {
protected:
    void SetUp() override
    {
        service = static_cast<BusyService*>(
            RegistVQExtResource({100, std::string(quotes::kDataService), "", RuntimeClassOf<BusyService>()}));
        service->readsPerTick.clear();
        list.classType = {SystemClassId(1), SystemClassPosition(2), 1, 1, 0};
    }

    /// The whole reads of each of so many ticks of the timer, once the lists have been read on being shown and then
    /// left to renew for a while, as they do when nothing forces a read.
    std::vector<int> ReadsOverTicks(int ticks)
    {
        StepTimers(8 * CVQWnd::kReflashPeriod);
        service->readsPerTick.clear();
        for (int tick = 0; tick < ticks; ++tick) {
            service->readsPerTick.push_back(0);
            StepTimers(CVQWnd::kReflashPeriod);
        }
        return service->readsPerTick;
    }

    BusyService* service = nullptr;
    winInformation list;
};

TEST_F(Renewals, ListsShownSideBySideShareTheirWholeReadsOutOverTheTicksOfTheirPeriod)
{
    const struct {
        const char* owner;
        std::function<OwnedWnd<CVQWnd>()> show;
        int lists;
        int mostInOneTick;
    } cases[] = {
        {"the rankings grid, 3 x 3", [&] { return OwnedWnd<CVQWnd>(test::ShowGrid(Host(), {.list = list})); }, 9, 3},
        {"the super ranking",
         [&] {
             auto window = MakeWnd<CVQWndMultiList>();
             window->Create("超级排行", &Host(), -1, {0, 0, 1700, 640});
             window->SetChartInformation(&list);
             window->Show();
             return OwnedWnd<CVQWnd>(std::move(window));
         },
         8, 2},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.owner);
        const auto window = each.show();
        Pump();
        // Each list renews every fourth tick, as alone, but not all in the same one.
        const std::vector<int> reads = ReadsOverTicks(12);
        EXPECT_EQ(std::accumulate(reads.begin(), reads.end(), 0), each.lists * 3);
        EXPECT_THAT(reads, testing::Each(testing::Le(each.mostInOneTick))) << testing::PrintToString(reads);
        for (int tick = 4; tick < 12; ++tick)
            EXPECT_EQ(reads[tick], reads[tick - 4]) << "tick " << tick;
    }
}

TEST_F(Renewals, AListAloneRenewsOnEveryFourthTick)
{
    auto alone = MakeWnd<CVQWndPriceList>();
    alone->Create("报价", &Host(), WNDTPL_VIEW_PRICE_LIST, {0, 0, 900, 400});
    alone->SetPriceListSet(&list, nullptr);
    alone->Show();
    Pump();
    const std::vector<int> reads = ReadsOverTicks(8);
    std::vector<int> readAt;
    for (int tick = 0; tick < std::ssize(reads); ++tick)
        readAt.insert(readAt.end(), reads[tick], tick);
    ASSERT_EQ(readAt.size(), 2u) << testing::PrintToString(reads);
    EXPECT_EQ(readAt[1] - readAt[0], 4);
}

// A view refreshes each of its windows as it links them, before it shows them: a list that is itself hidden is read
// once, as it is shown.
TEST_F(Renewals, AHiddenListIsReadOnceAsItIsShownWhateverRefreshedItBefore)
{
    auto hidden = MakeWnd<CVQWndPriceList>();
    hidden->Create("报价", &Host(), WNDTPL_VIEW_PRICE_LIST, {0, 0, 900, 400});
    hidden->SetPriceListSet(&list, nullptr);
    service->readsPerTick = {0};
    hidden->TimerReflash();
    Pump();
    EXPECT_EQ(service->readsPerTick.back(), 0) << "read while hidden";
    hidden->Show();
    Pump();
    EXPECT_EQ(service->readsPerTick.back(), 1);
    EXPECT_EQ(hidden->GetLineCount(), kSecurities);
}

}  // namespace
}  // namespace tt::charts
