// Lists the main-board shares of the practice market that a buyer finds a price for all day: those that trade today and
// stay below their upper limit, where the sellers go and a ticket's price with them. tools/soak-memory orders them.
//
//     soak_priced_shares MARKET-OPTIONS DATE       (as the practice server takes them: "--stocks 5000", yyyymmdd)

#include "practice/market/Market.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    using namespace tt::practice;
    if (argc != 3) {
        std::fprintf(stderr, "usage: soak_priced_shares MARKET-OPTIONS DATE\n");
        return EXIT_FAILURE;
    }
    const Market market(MarketSettingsOf(argv[1]), std::atoi(argv[2]));
    const auto securities = market.Securities();
    for (int id = 0; id < static_cast<int>(securities.size()); ++id) {
        const Security& share = securities[id];
        if (share.kind != Kind::MainBoard || !share.IsAShare() || !market.TradesToday(id))
            continue;
        const DayPlan& today = market.Today(id);
        if (today.Suspended() || (today.upperLimit && market.DayBar(id, today).high >= today.upperLimit))
            continue;
        std::printf("%s\n", share.code.c_str());
    }
    return EXIT_SUCCESS;
}
