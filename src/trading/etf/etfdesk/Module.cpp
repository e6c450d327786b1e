#include "trading/etf/etfdesk/Module.h"

#include "trading/core/api/ProcessDesk.h"
#include "trading/core/fundgroups/api/FundGroups.h"
#include "trading/etf/etfdesk/GlobalData.h"

namespace tt::trading::etfdesk {
namespace {

/// The process's managers, in the order of their making.
struct EtfDeskManagers {
    TicketAccount account{ACCT_TYPE_STOCK};
    CMySetMgr settings;
    CGlobalData data{account.Registry(), settings, LiveQuotes()};
    bool noConfirm = false;

    DeskServices Services()
    {
        return {.account = account,
                .data = data,
                .settings = settings,
                .noConfirm = noConfirm,
                // The groups plug-in keeps one registry for every library of the process.
                .groups = *fundgroups::CFundGroupsMgr::GetInstance(),
                .quotes = LiveQuotes()};
    }
};

}  // namespace

}  // namespace tt::trading::etfdesk

TT_PROCESS_DESK(tt::trading::etfdesk::EtfDeskManagers)

namespace tt::trading::etfdesk {

DeskServices LiveServices()
{
    return ProcessDesk<EtfDeskManagers>().Services();
}

}  // namespace tt::trading::etfdesk
