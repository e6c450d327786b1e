// The index arbitrage desk's position files ("<id>.arbsys"), taken up as a start takes them: the head, the rows with
// their bases worked out again, the deals, and the legs with their order items. The input is the file's blocks
// without the checksum around them, which would turn nearly every mutation away.

#include "common/SaveDataFile.h"
#include "driver/Fuzz.h"
#include "trading/arbitrage/indexarbitrage/api/ArbInfo.h"
#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"

namespace tt::fuzz {

using namespace trading::indexarbitrage;

std::vector<Bytes> Seeds()
{
    PositionFile position;
    position.head.id = 20260302100000;
    position.head.batchNo = "00D0001";
    position.head.futuresCode = "IF2603";
    ARBDETAIL row{.code = "600000", .name = "浦发银行", .market = "SH", .sampleQty = 1000};
    row.openedQty = 600;
    row.takenQty = 100;
    row.lastReportDate = 20260302;
    position.details = {row, row};
    position.deals = {ARBTRADEROW{}};
    ARBLEG leg{.code = "600000", .market = "SH", .side = 'B'};
    position.legs = {leg, leg};
    position.items = {{ARBORDERITEM{}, ARBORDERITEM{}}, {}};
    position.legs[0].itemCount = 2;
    return {MakePositionFile(position).blocks.Encode()};
}

void Run(ByteView input)
{
    const auto blocks = SaveDataBlocks::Decode(input);
    if (!blocks)
        return;
    std::optional<PositionFile> position = ReadPositionFile(SaveDataFile{"", *blocks});
    if (!position)
        return;
    if (position->items.size() != position->legs.size())
        std::abort();
    RecomputeBases(position->details, 20260302);
    CFut2StockUserInfoMgr accounts;
    CTradeSetMgr settings;
    CArbitragyInfo order(accounts, settings, trading::LiveQuotes());
    order.SetDetails(position->details);
    order.SetDeals(position->deals);
    order.RebuildLegs(&position->head.indexRow);
    order.SetLegs(position->legs, position->items);
    order.SetRevision(static_cast<int>(position->deals.size()));
}

}  // namespace tt::fuzz
