#pragma once

// What the engine and every window of the desk share: the desk's managers, which the view hands to each window it
// makes, and the account type of the stock legs.

#include "base/Export.h"
#include "frameworkapi/tradesettings/SetMgr.h"
#include "trading/core/api/DeskQuotes.h"
#include "trading/core/api/UserInfoMgr.h"

#include <atomic>

namespace tt::trading::optionarbitrage {

/// The account types that the plug-in serves: stock, credit and option.
inline constexpr int kServedAccountTypes = ACCT_TYPE_STOCK | ACCT_TYPE_CREDIT | ACCT_TYPE_OPTION;

/// The account type of the stock legs: 1 ordinary or 4 credit, as the account bar last picked; 1 at start. Any thread:
/// the monitor's worker values the parities by it.
class StockLegAccount {
public:
    int Type() const { return m_type; }
    /// Any other type than credit is an ordinary stock account.
    void SetType(int type) { m_type = type == ACCT_TYPE_CREDIT ? ACCT_TYPE_CREDIT : ACCT_TYPE_STOCK; }

private:
    std::atomic<int> m_type = ACCT_TYPE_STOCK;
};

class OptionPositionBook;
class OptionStrategyMgr;
class OptionTradeSets;
class CAutoOpenPosSetMgr;
class DeskChase;
class OptionArbitrageEngine;

/// The managers that the engine and the desk's windows and dialogs work with. The plug-in makes it once, from the
/// process's own managers (`LiveServices`), and hands it to every window it makes; a test hands in its own.
struct DeskServices {
    CUserInfoMgr& accounts;  ///< the stock, credit and option accounts that the legs go through
    CSetMgr& settings;       ///< the fee rates and their page; the desk keeps no settings of its own there
    StockLegAccount& stockLeg;
    OptionPositionBook& positions;
    OptionStrategyMgr& strategies;
    OptionTradeSets& tradeSets;  ///< the user's order settings of opening and closing
    CAutoOpenPosSetMgr& autoOpen;
    DeskChase& chase;    ///< the cancel-and-chase service of the positions' orders
    DeskQuotes& quotes;  ///< the legs' quotes and books, and the securities pushed to the desk
};

/// The desk's services over the process's managers.
TT_API DeskServices LiveServices();
/// The process's engine, over `LiveServices()`.
TT_API OptionArbitrageEngine& LiveEngine();

}  // namespace tt::trading::optionarbitrage
