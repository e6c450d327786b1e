#include "charts/analysis/api/PriceList.h"

#include <gmock/gmock.h>

#include "base/Format.h"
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

TEST_F(Renewals, TheGridsNineRankingsShareTheirWholeReadsOutOverTheTicksOfTheirPeriod)
{
    const auto grid = test::ShowGrid(Host(), {.list = list});
    Pump();
    int lists = 0;
    for (int cell = 0; cell < 9; ++cell)
        lists += grid->CellWindow(cell) != nullptr;
    ASSERT_EQ(lists, 9);

    // Each list renews every fourth tick, as alone; no more than three of them in one turn.
    const std::vector<int> reads = ReadsOverTicks(12);
    EXPECT_EQ(std::accumulate(reads.begin(), reads.end(), 0), 9 * 3);
    EXPECT_THAT(reads, testing::Each(testing::Le(3))) << testing::PrintToString(reads);
    for (int tick = 4; tick < 12; ++tick)
        EXPECT_EQ(reads[tick], reads[tick - 4]) << "tick " << tick;
}

TEST_F(Renewals, AListAloneRenewsOnEveryFourthTick)
{
    auto alone = MakeWnd<CVQWndPriceList>();
    alone->Create("报价", &Host(), WNDTPL_VIEW_PRICE_LIST, {0, 0, 900, 400});
    alone->SetPriceListSet(&list, nullptr);
    alone->Show();
    Pump();
    const std::vector<int> reads = ReadsOverTicks(8);
    EXPECT_EQ(std::accumulate(reads.begin(), reads.end(), 0), 2);
    EXPECT_THAT(reads, testing::Each(testing::Le(1)));
    EXPECT_EQ(std::ranges::find(reads, 1) - reads.begin() + 4,
              std::ranges::find_end(reads, std::vector{1}).begin() - reads.begin());
}

}  // namespace
}  // namespace tt::charts
