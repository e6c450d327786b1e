#pragma once

#include "support/ui/UiTest.h"
#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/arbitrage/indexarbitrage/api/Waves.h"

#include <memory>
#include <optional>

namespace tt::trading::indexarbitrage {

/// Creates a position on the current accounts as the open window does, and waits on the window thread until its wave
/// went out, or did not.
inline bool CreateAndWait(tt::test::UiDriver& ui, CArbSystemMgr& positions, CFut2StockUserInfoMgr& accounts, int date,
                          int time, std::span<const ARBLEG> legs)
{
    const ACCTINFO* futures = accounts.GetCurAcctInfoByType(LEG_FUTURES);
    const ACCTINFO* stock = accounts.GetCurAcctInfoByType(accounts.StockAccountType());
    if (!futures || !stock)
        return false;
    const auto created = std::make_shared<std::optional<bool>>();
    positions.CreateArb(date, time, legs, *futures, *stock, [created](bool sent) { *created = sent; });
    return ui.WaitUntil([&] { return created->has_value(); }) && **created;
}

/// Sends a wave of a position's legs, and waits on the window thread for whether any order of it went out.
inline bool SendAndWait(tt::test::UiDriver& ui, IArbInfo& order, std::span<const ARBLEG> legs, int mode)
{
    const auto sent = std::make_shared<std::optional<bool>>();
    order.SendLegOrders(legs, mode, [sent](bool went) { *sent = went; });
    return ui.WaitUntil([&] { return sent->has_value(); }) && **sent;
}

/// Confirms a wave as the trade windows do and waits for it: whether it was sent; false, and nothing waited for, when
/// the confirmation stopped it. The legs become those that the window shows after the wave.
template <class Confirm>
bool ConfirmAndWait(tt::test::UiDriver& ui, const DeskServices& desk, Confirm confirm, std::vector<ARBLEG>& legs,
                    const WaveWindow& window)
{
    const auto sent = std::make_shared<std::optional<std::pair<bool, std::vector<ARBLEG>>>>();
    if (!confirm(desk, legs, window, [sent](bool went, std::vector<ARBLEG> shown) {
            *sent = {went, std::move(shown)};
        }))
        return false;
    if (!ui.WaitUntil([&] { return sent->has_value(); }))
        return false;
    legs = (*sent)->second;
    return (*sent)->first;
}

}  // namespace tt::trading::indexarbitrage
