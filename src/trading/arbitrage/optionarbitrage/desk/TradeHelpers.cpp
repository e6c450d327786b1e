/*
 * Opens the quick ticket that belongs to an account's type by looking up the plug-in's name and
 * sending it a request to select that account.
 */
#include "trading/arbitrage/optionarbitrage/desk/TradeHelpers.h"

#include "frameworkapi/framework/Resource.h"
#include "trading/tickets/common/api/TicketWindow.h"

namespace tt::trading::optionarbitrage {
namespace {

struct QuickTicket {
    int type;
    std::string_view resource;
};
constexpr QuickTicket kQuickTickets[] = {{ACCT_TYPE_STOCK, "StockTicket"},
                                         {ACCT_TYPE_FUTURES, "FuturesTicket"},
                                         {ACCT_TYPE_CREDIT, "CreditTicket"},
                                         {ACCT_TYPE_OPTION, "OptionTicket"}};

}  // namespace

void OpenQuickTicketModule(const ACCTINFO& account)
{
    // The type is compared for equality, so a value that joins several account types finds no
    // ticket.
    const auto ticket = std::ranges::find(kQuickTickets, account.nAcctType, &QuickTicket::type);
    if (ticket == std::end(kQuickTickets))
        return;
    // Only type, link and number travel; together they name the account to select.
    TicketAccountChoice choice{.nAcctType = account.nAcctType, .nLinkId = account.nLinkId};
    choice.szAcctNo = account.szAcctNo.view();
    GetResourceData(ticket->resource, RESCMD_TICKET_SELECT_ACCOUNT, &choice);
}

}  // namespace tt::trading::optionarbitrage
