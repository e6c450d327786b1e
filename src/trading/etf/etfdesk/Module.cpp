#include "trading/etf/etfdesk/Module.h"

#include "trading/core/fundgroups/api/FundGroups.h"
#include "trading/etf/etfdesk/GlobalData.h"

namespace tt::trading::etfdesk {

CMySetMgr& CMySetMgr::GetInstance()
{
    static CMySetMgr manager;
    return manager;
}

DeskServices LiveServices()
{
    static TicketAccount account(ACCT_TYPE_STOCK);
    static CGlobalData data(account.Registry(), CMySetMgr::GetInstance(), LiveQuotes());
    static bool noConfirm = false;
    return {.account = account,
            .data = data,
            .settings = CMySetMgr::GetInstance(),
            .noConfirm = noConfirm,
            .groups = *fundgroups::CFundGroupsMgr::GetInstance(),
            .quotes = LiveQuotes()};
}

}  // namespace tt::trading::etfdesk
