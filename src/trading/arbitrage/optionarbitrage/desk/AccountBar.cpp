/*
 * Draws a bar with a stock or credit account choice on the left, an option account choice on the
 * right, and each side's funds and query link. Account notices refill the lists, restore the
 * earlier choice and apply it; a pick by the user goes through the same apply step. Applying makes
 * the account the current one of its type and writes it into the opening half of the order
 * settings. Funds notices only renew the texts. CreateCtrl has to run before the other methods,
 * which use the control pointers it sets.
 */
#include "trading/arbitrage/optionarbitrage/desk/AccountBar.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/api/TradeSets.h"
#include "trading/tickets/common/api/TicketWindow.h"

namespace tt::trading::optionarbitrage {
namespace {

enum : UINT { ID_ACCT_STOCK_QUERY = 2000, ID_ACCT_OPTION_QUERY = 2001 };

// COLORREF holds blue in the high byte, so 0xF3EEDB is red DB, green EE, blue F3.
constexpr COLORREF kBarBackground = 0xF3EEDB, kBarFrame = 0xA48080;
constexpr std::string_view kStockLabel = "* 证券账号", kCreditLabel = "* 信用账号";

// Amounts are shown in units of 万: 123456 becomes 12.35万.
constexpr double kTenThousand = 10000;

/// The openings of new positions go through this account from now on.
void TakeOpeningAccount(OptionTradeSets& settings, const ACCTINFO& account, LEGKINDSET LEGTRADESET::*leg)
{
    // Works on a copy of the whole set, so the other blocks of the opening half go back unchanged;
    // HALF_OPEN keeps the closing half out of the save.
    TLTRADESET changed = settings.GetTradeSet();
    (changed.open.*leg).account = account;
    settings.SaveTradeSet(changed, HALF_OPEN);
}

}  // namespace

// Dashes stand for unknown figures, so that a missing answer can't be read as a balance of zero.
std::string StockFundsText(bool hasQueries, const std::optional<tagAns_Fun1023_0>& funds)
{
    if (!hasQueries || !funds)
        return "可用:--.--万 总市值:--.--万";
    return Format("可用:%0.2f万 总市值:%0.2f万", funds->dAvailable / kTenThousand, funds->dMarketValue / kTenThousand);
}

std::string OptionFundsText(bool hasQueries, const std::optional<tagAns_Fun1335_0>& funds)
{
    if (!hasQueries)
        return "可用:--.--万  市值:--.--万";
    if (!funds)
        return "可用:--.--万 市值:--.--万";
    return Format("可用:%0.2f万 权益:%0.2f万", funds->dAvailable / kTenThousand, funds->dTotalAssets / kTenThousand);
}

void OptionAccountBar::CreateCtrl()
{
    m_group.SetFont({12});
    m_stockLabel = &m_group.AddLabel(kStockLabel);
    // The combo is bound to the index member: UpdateData(true) brings the user's pick into it,
    // UpdateData(false) shows the member's value in the combo.
    m_stockCombo = &m_group.AddCombo({}, &m_stockIndex).OnChange([this] { OnStockAcctChanged(); });
    m_stockFunds = &m_group.AddLabel("");
    m_stockQuery = &m_group.AddLink("查询", ID_ACCT_STOCK_QUERY).SetTextColor(TradeColor::Blue);
    m_optionLabel = &m_group.AddLabel("* 期权账号");
    m_optionCombo = &m_group.AddCombo({}, &m_optionIndex).OnChange([this] { OnOptionAcctChanged(); });
    m_optionFunds = &m_group.AddLabel("");
    m_optionQuery = &m_group.AddLink("查询", ID_ACCT_OPTION_QUERY).SetTextColor(TradeColor::Blue);

    CUserInfoMgr& accounts = m_desk.accounts;
    // The registrations carry this window's handle, so the window has to exist by now.
    accounts.RegObserver(GetSafeHwnd());
    accounts.RegObj4Mgr(FUN_FUNDS_AND_POSITIONS, SUB_FUNDS, GetSafeHwnd());
    accounts.RegObj4Mgr(FUN_OPT_FUNDS_AND_POSITIONS, SUB_FUNDS, GetSafeHwnd());
}

void OptionAccountBar::ResetCtrlPos(const CRect& area)
{
    const int width = area.Width();
    // Each side takes half the width, and only the funds texts stretch. At a width of 1000 the
    // stock funds run from 220 to 500 and the option funds from 715 to 1000.
    const int half = width / 2;
    m_stockLabel->Place({5, 6, 65, 24});
    m_stockCombo->Place({70, 5, 180, 23});
    m_stockQuery->Place({185, 6, 211, 24});
    m_stockFunds->Place({220, 6, half, 24});
    m_optionLabel->Place({half, 6, half + 60, 24});
    m_optionCombo->Place({half + 65, 5, half + 175, 23});
    m_optionQuery->Place({half + 180, 6, half + 206, 24});
    m_optionFunds->Place({half + 215, 6, width, 24});
}

void OptionAccountBar::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    dc.FrameRect(client, kBarFrame);
    dc.FillSolidRect(client.Deflated(1, 1), kBarBackground);
    m_group.OnDraw(dc);
}

void OptionAccountBar::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam == ACCTNOTIFY_WPARAM) {
        // For an account notice lParam refers to the notice itself, so zero has nothing to read;
        // for the funds notices below it is a plain sub-function number.
        if (!lParam)
            return;
        const ACCTNOTIFYINFO& notice = AccountNotice(lParam);
        if (notice.nCode == ACCTNOTIFY_CURRENT)
            return;
        if (notice.nAcctType == ACCT_TYPE_STOCK || notice.nAcctType == ACCT_TYPE_CREDIT)
            FillStockAccounts();
        else if (notice.nAcctType == ACCT_TYPE_OPTION)
            FillOptionAccounts();
        // The figures are those of the accounts now chosen: unknown where none is, or until its funds come.
        ShowStockFunds();
        ShowOptionFunds();
        m_desk.positions.RefreshTLAccounts();
        // The refills may have changed the index members; this shows them in the combos.
        m_group.UpdateData(false);
    } else if (wParam == FUN_FUNDS_AND_POSITIONS && lParam == SUB_FUNDS) {
        ShowStockFunds();
    } else if (wParam == FUN_OPT_FUNDS_AND_POSITIONS && lParam == SUB_FUNDS) {
        ShowOptionFunds();
    } else {
        // A notice that isn't handled here causes no redraw.
        return;
    }
    Invalidate();
}

void OptionAccountBar::FillStockAccounts()
{
    CUserInfoMgr& accounts = m_desk.accounts;
    const auto stocks = accounts.GetAcctInfoByType(ACCT_TYPE_STOCK);
    const auto credits = accounts.GetAcctInfoByType(ACCT_TYPE_CREDIT);
    std::vector<std::string> numbers;
    // Stock accounts come first, then credit accounts, in one list. The index arithmetic elsewhere
    // relies on this order, and so does the combined list given to Hold and Restore.
    for (const auto& list : {stocks, credits})
        for (const ACCTINFO& account : list)
            numbers.push_back(account.szAcctNo.str());
    m_stockCombo->Control<CComboBox>().SetItems(numbers);
    // Marks where the credit accounts begin; it must be set before StockSideAccount is asked,
    // which splits the index by it.
    m_stockAccounts = static_cast<int>(stocks.size());
    // The account chosen stays while it is listed; otherwise the first of the list serves the openings until the
    // user chooses. In memory only.
    m_stockIndex = m_heldStock.Restore(accounts.GetCSCombinAcctInfo(), 0);
    // Applied without comparing with m_appliedStock, since after a refill the same index may mean
    // another account. With an empty list the settings keep their last account.
    if (StockSideAccount(m_stockIndex))
        ApplyStockAccount();
}

void OptionAccountBar::FillOptionAccounts()
{
    CUserInfoMgr& accounts = m_desk.accounts;
    accounts.SetAcctInfo(ACCT_TYPE_OPTION, m_optionCombo);
    m_optionIndex = m_heldOption.Restore(accounts.GetAcctInfoByType(ACCT_TYPE_OPTION), 0);
    if (accounts.GetAcctInfo(ACCT_TYPE_OPTION, m_optionIndex))
        ApplyOptionAccount();
}

void OptionAccountBar::ShowStockFunds()
{
    // With no account at all, index 0 is not below a count of 0 and the credit type is asked;
    // without queries for it the dashes appear.
    const int type = m_stockIndex < m_stockAccounts ? ACCT_TYPE_STOCK : ACCT_TYPE_CREDIT;
    const auto queries = m_desk.accounts.GetCurDataMgrByUserType(type);
    m_stockFunds->SetText(
        StockFundsText(queries != nullptr, queries ? queries->FirstRow<tagAns_Fun1023_0>() : std::nullopt));
}

void OptionAccountBar::ShowOptionFunds()
{
    const auto queries = m_desk.accounts.GetCurDataMgrByUserType(ACCT_TYPE_OPTION);
    m_optionFunds->SetText(
        OptionFundsText(queries != nullptr, queries ? queries->FirstRow<tagAns_Fun1335_0>() : std::nullopt));
}

const ACCTINFO* OptionAccountBar::StockSideAccount(int index) const
{
    // With 2 stock and 1 credit accounts, index 1 is the second stock account and index 2 the
    // credit account 0. Callers have to check for null.
    const CUserInfoMgr& accounts = m_desk.accounts;
    return index < m_stockAccounts ? accounts.GetAcctInfo(ACCT_TYPE_STOCK, index)
                                   : accounts.GetAcctInfo(ACCT_TYPE_CREDIT, index - m_stockAccounts);
}

void OptionAccountBar::ShowStockLabel(bool credit)
{
    m_stockLabel->SetText(credit ? kCreditLabel : kStockLabel);
}

void OptionAccountBar::OnStockAcctChanged()
{
    m_group.UpdateData(true);
    // Picking the account already applied does nothing, which spares a write of the settings.
    if (m_appliedStock != m_stockIndex)
        ApplyStockAccount();
}

void OptionAccountBar::ApplyStockAccount()
{
    m_appliedStock = m_stockIndex;
    const bool credit = m_stockIndex >= m_stockAccounts;
    CUserInfoMgr& accounts = m_desk.accounts;
    // Remembers the chosen account for the next refill, where its place in the list may differ.
    m_heldStock.Hold(accounts.GetCSCombinAcctInfo(), m_stockIndex);
    if (const ACCTINFO* account = StockSideAccount(m_stockIndex)) {
        // Has to come before TakeOpeningAccount: it compares the account's type with the one still
        // in the stock block. Were the new account copied in first, the types would always match
        // and the trade types of the former account type would stay.
        m_desk.tradeSets.SetLegKindText(*account, HALF_OPEN);
        TakeOpeningAccount(m_desk.tradeSets, *account, &LEGTRADESET::stock);
    }
    if (credit)
        accounts.SetCurAcctInfo(ACCT_TYPE_CREDIT, m_stockIndex - m_stockAccounts);
    else
        accounts.SetCurAcctInfo(ACCT_TYPE_STOCK, m_stockIndex);
    ShowStockLabel(credit);
    m_desk.stockLeg.SetType(credit ? ACCT_TYPE_CREDIT : ACCT_TYPE_STOCK);
    Invalidate();
}

void OptionAccountBar::OnOptionAcctChanged()
{
    m_group.UpdateData(true);
    if (m_appliedOption != m_optionIndex)
        ApplyOptionAccount();
}

void OptionAccountBar::ApplyOptionAccount()
{
    m_appliedOption = m_optionIndex;
    CUserInfoMgr& accounts = m_desk.accounts;
    // The option list holds a single account type, so the index needs no shift and no trade types
    // are reset.
    m_heldOption.Hold(accounts.GetAcctInfoByType(ACCT_TYPE_OPTION), m_optionIndex);
    if (const ACCTINFO* account = accounts.GetAcctInfo(ACCT_TYPE_OPTION, m_optionIndex))
        TakeOpeningAccount(m_desk.tradeSets, *account, &LEGTRADESET::option);
    accounts.SetCurAcctInfo(ACCT_TYPE_OPTION, m_optionIndex);
}

void OptionAccountBar::OnCtrlGroupCommand(UINT id)
{
    // Stays null for another id or when there is no account, and then no ticket opens.
    const ACCTINFO* account = nullptr;
    if (id == ID_ACCT_STOCK_QUERY)
        account = StockSideAccount(m_stockIndex);
    else if (id == ID_ACCT_OPTION_QUERY)
        account = m_desk.accounts.GetCurAcctInfoByType(ACCT_TYPE_OPTION);
    if (account)
        ShowTicketOfAccount(*account);
}

}  // namespace tt::trading::optionarbitrage
