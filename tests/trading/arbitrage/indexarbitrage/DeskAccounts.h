#pragma once

#include "support/ui/UiTest.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"

namespace tt::trading::indexarbitrage {

/// The accounts of every leg and the futures families, taken as the desk takes them when it opens.
inline void OpenDeskAccounts(test::UiDriver& ui)
{
    CFut2StockUserInfoMgr& accounts = CFut2StockUserInfoMgr::GetInstance();
    accounts.Init(&ui.Host(), LEG_STOCK | LEG_FUTURES | LEG_CREDIT);
    accounts.InitUserInfo();
    CFutMgr::GetInstance().InitFamilies();
    CFutMgr::GetInstance().Refresh();
    ui.Pump();
}

}  // namespace tt::trading::indexarbitrage
