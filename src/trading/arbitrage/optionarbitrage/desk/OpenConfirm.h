#pragma once

// "开仓确认": every order that opening the strategy will send, with its totals; "确认开仓" opens the position.

#include "frameworkapi/tradechannel/OptionRecords.h"
#include "frameworkapi/tradechannel/StockRecords.h"
#include "trading/arbitrage/optionarbitrage/desk/LegOrders.h"
#include "trading/core/api/LegChecks.h"

#include <span>
#include <vector>

namespace tt::trading::optionarbitrage {

/// The rows of the open confirmation, built once from the strategy or the prepared position.
class CVQList_OpenPosPanel : public CVQList_LegOrders {
public:
    CVQList_OpenPosPanel(const DeskServices& desk, bool automatic);
    void SetScale(double scale);
    void Recompute() override;
    /// The legs that cannot be ordered: no quote, no account settings or no trade type. Never opened by half.
    const std::vector<std::string>& Incomplete() const { return m_incomplete; }
    bool HasAccounts() const { return m_hasAccounts; }
    /// The stock-side and option accounts that the rows go from, as the question opened: whichever account the bar
    /// shows later, the rows name these.
    void KeepAccounts(const ACCTINFO& stock, const ACCTINFO& option);
    const ACCTINFO& StockAccount() const { return m_stockAccount; }
    const ACCTINFO& OptionAccount() const { return m_optionAccount; }

    /// An open row of a strategy leg, before its settings.
    static OPENPOSPARAM RowOf(const OPSTRATEGYLEG& leg);
    /// Takes the account's holdings of the leg's security into the row.
    static void TakeHoldings(OPENPOSPARAM& row, std::span<const tagAns_Fun1023_1> stocks,
                             std::span<const tagAns_Fun1335_1> options);

private:
    int OnCreate() override;
    void BuildRows();

    bool m_automatic;
    double m_scale = -1;
    bool m_hasAccounts = false;
    ACCTINFO m_stockAccount, m_optionAccount;
    std::vector<OPENPOSPARAM> m_all;
    std::vector<std::string> m_incomplete;
};

/// The stock (or credit) and option accounts that a position's legs go from, as they are logged in now: one logged out
/// and in again while the desk heard nothing is taken up on its new link, and the positions with it; one that the desk
/// no longer lists is the copy kept, whose link has gone. Null where no account was kept.
struct LegAccounts {
    const ACCTINFO* stock = nullptr;
    const ACCTINFO* option = nullptr;

    /// The account that trades a leg: the option account an option's, the stock side's the others'.
    const ACCTINFO* Of(const OPENPOSPARAM& row) const { return row.securityType == ACCT_TYPE_OPTION ? option : stock; }
};
LegAccounts RenewedAccounts(const DeskServices& desk, const ACCTINFO& stock, const ACCTINFO& option);

/// The legs whose account cannot trade them now: logged out, or without a shareholder account of their market. Of a
/// close or a re-order only this is checked here; the rest is their own questions'.
std::vector<RefusedOrder> AccountRefusedLegs(std::span<const OPENPOSPARAM> rows, const LegAccounts& accounts);

/// Whether the accounts of the legs, kept by their numbers from before a question, can trade them now; else names the
/// legs with why (as "账号88080001未登录"), and nothing may go.
bool LegAccountsAgreed(const CWnd* owner, const DeskServices& desk, std::span<const OPENPOSPARAM> rows,
                       const ACCTINFO& stock, const ACCTINFO& option);

/// The legs that the exchange or the account would refuse, by the trading core's one check: their accounts, and an
/// option opens, bought or written; a stock is bought, or on a credit account lent and sold. A leg at the market's
/// price has no price or quantity to check.
std::vector<RefusedOrder> RefusedLegs(std::span<const OPENPOSPARAM> rows, const LegAccounts& accounts);

/// Told when an opening lacks the stock-side or the option account that its legs go from.
inline constexpr std::string_view kNoOpeningAccounts = "证券账号或期权账号未登录，无法开仓！";
/// Whether the desk has both accounts that an opening's legs go from.
bool HasOpeningAccounts(const DeskServices& desk);
/// Runs the confirmation of the current strategy, or of the prepared position; true when it was opened. Without
/// both accounts it asks nothing and says so.
bool RunOpenConfirm(CWnd* owner, const DeskServices& desk, bool automatic, double sets);

}  // namespace tt::trading::optionarbitrage
