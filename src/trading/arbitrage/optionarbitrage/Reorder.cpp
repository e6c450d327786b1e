// Re-ordering what a phase left unfilled, as the re-order panel asks.

#include "trading/arbitrage/optionarbitrage/api/Positions.h"

namespace tt::trading::optionarbitrage {

int OptionPosition::Reorder(std::span<const OPENPOSPARAM> rows)
{
    const std::scoped_lock lock(m_mutex);
    // What the legs filled before a restart is not known until a pass has taken up their orders of the day.
    if (m_ordersUnread)
        return 0;
    int applied = 0;
    for (OptionPositionLeg& leg : m_legs) {
        OPENPOSPARAM& param = leg.param;
        const auto row = std::ranges::find_if(rows, [&](const OPENPOSPARAM& given) {
            return given.code.view() == param.code.view() && given.legKind == param.legKind;
        });
        if (row == rows.end()) {
            param.orderQty = 0;
            continue;
        }
        param.TakeNextOrder(*row);
        // The re-order panel's row also gives the account type and the price offset, which the leg keeps.
        param.tradeAccountType = row->tradeAccountType;
        param.priceOffset = row->priceOffset;
        ++applied;
    }
    SendLegOrders(m_legs);
    KeepOnFile();
    return applied;
}

}  // namespace tt::trading::optionarbitrage
