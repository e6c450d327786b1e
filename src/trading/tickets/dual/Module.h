#pragma once

// The managers that the panel's windows work with, which the view hands to its window.

#include "trading/tickets/common/api/TicketAccount.h"
#include "trading/tickets/dual/Settings.h"

namespace tt::trading::dual {

/// The check boxes that the whole panel shares.
struct PanelFlags {
    bool noConfirm = false;     ///< "委托不确认": orders go without the question
    bool keepQuantity = false;  ///< "保留数量": a ticket keeps its quantity after an order
    bool oneKey = false;        ///< numeric-pad + and − send ticket one and two
};

/// The view makes it once, from the process's own managers; a test hands in its own.
struct DeskServices {
    CUserInfoMgr& accounts;  ///< the panel's one registry of its stock, credit and option accounts
    TicketAccount& stock;    ///< the views of each account type over that registry
    TicketAccount& credit;
    TicketAccount& option;
    PanelFlags& flags;
    CZazorovEraviSetMgr& settings;

    /// The view of an account type; the stock one for another type.
    TicketAccount& AccountOf(int type) const
    {
        return type == ACCT_TYPE_CREDIT ? credit : type == ACCT_TYPE_OPTION ? option : stock;
    }
    /// Readers take a field when they act, so that a change holds at its next use.
    const ZAZOROVERAVI_SET& Settings() const { return settings.m_set; }
};

/// The panel's managers in the order of their making: the process's one set, or a test's own.
struct DualPanelManagers {
    CUserInfoMgr accounts;
    TicketAccount stock{ACCT_TYPE_STOCK, accounts}, credit{ACCT_TYPE_CREDIT, accounts},
        option{ACCT_TYPE_OPTION, accounts};
    PanelFlags flags;
    CZazorovEraviSetMgr settings;

    DeskServices Services()
    {
        return {.accounts = accounts,
                .stock = stock,
                .credit = credit,
                .option = option,
                .flags = flags,
                .settings = settings};
    }
};

/// The panel's services over the process's managers.
DeskServices LiveServices();

}  // namespace tt::trading::dual
