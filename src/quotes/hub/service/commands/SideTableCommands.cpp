// What the feed delivers beside the quotes: rankings, index members and the Hong Kong tables.

#include "quotes/hub/api/HongKongTables.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Rankings.h"
#include "quotes/hub/service/commands/Commands.h"

namespace tt::quotes {
namespace {

// The returned callable holds kind and side by value, so a command's call supplies just the market
// and the type. The type is narrowed to eight bits on its way into the request: 257 would arrive
// as 1.
auto Ranking(RankingKind kind, char side)
{
    return [=](int market, int type) {
        return Engine().GetLevel2Ranking({market, kind, side, static_cast<std::uint8_t>(type)});
    };
}

}  // namespace

// Each callable here asks for Engine() when its command is served, not while the table is being
// filled, so filling the table reads nothing from the engine.
void AddSideTableCommands(CommandTable& commands)
{
    // The industry ranking has no side and passes 0 where the others pass a letter.
    // GetHKBrokerName takes a market to fit the command's signature but ignores it, and its
    // value_or gives the caller text even when the engine knows no name.
    commands.insert({
        GetTopOrdersA.Serve(Ranking(RankingKind::Orders, 'A')),
        GetTopOrdersB.Serve(Ranking(RankingKind::Orders, 'B')),
        GetTopCancelsA.Serve(Ranking(RankingKind::Cancels, 'A')),
        GetTopCancelsB.Serve(Ranking(RankingKind::Cancels, 'B')),
        GetTopTotalCancelsA.Serve(Ranking(RankingKind::TotalCancels, 'A')),
        GetTopTotalCancelsB.Serve(Ranking(RankingKind::TotalCancels, 'B')),
        GetTopIndustries.Serve(Ranking(RankingKind::Industries, 0)),
        GetIndexComponents.Serve([](std::string_view index) { return Engine().GetLevel2_CSIIndexComponent(index); }),

        GetHKBrokerName.Serve(
            [](std::string_view broker, MarketText) { return Engine().GetHKBrokerName(broker).value_or(""); }),
        GetHKBrokerTable.Serve([] { return Engine().GetHKBrokerTable(); }),
        GetHKBrokerUpdates.Serve([] { return Engine().GetHKBrokerUpdates(); }),
        LoadBrokerTable.Serve([] { Engine().LoadBrokerTable(); }),
        GetHKBrokerHot.Serve([](int* stamp) { return Engine().GetHKBrokerHot(stamp); }),
        GetHKBrokerDetail.Serve([](int broker) { return Engine().GetHKBrokerDebugInfo(broker); }),
        GetHKPageText.Serve([](int page) { return Engine().GetHKPageText(page); }),
        GetHKPageTextIndex.Serve([] { return Engine().GetHKPageTextIndex(); }),
        GetHKOptions.Serve([] { return Engine().GetHKOptionsData(); }),
        GetAHCodeTable.Serve([] { return Engine().ReadAHCodeTable(); }),
    });
}

}  // namespace tt::quotes
