#pragma once

#include "trading/core/api/AcctInfo.h"
#include "trading/core/api/HeldAccount.h"
#include "trading/etf/etfdesk/Module.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::etfdesk {

/// "ETF账号": the stock account that the desk trades with, its funds and link, and the ETFs of each account.
class CVQWnd_ETFAccount : public CVQWnd_Base {
public:
    explicit CVQWnd_ETFAccount(const DeskServices& desk) : m_desk(desk) {}

    /// Fetches the ETF list of each stock account that lacks one; true when none lacks it any more. A list still
    /// missing is told in the log unless `quietly`.
    bool FetchAcctETFCodes(bool quietly = false);
    /// The pause before the next try, after so many tries: 1 s, then from the third on 5 s times their count.
    static int RetryPeriod(int tries);

    /// A link has gone: its accounts' lists go with it. False when no stock account is left.
    bool RemoveAccountLink(const ACCTLINKINFO& link);
    std::function<void()> onSettings;
    std::function<void()> onAccountChanged;

    std::string FundsText() const { return m_funds->GetText(); }

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDraw(CDC& dc) override;
    void OnTimer(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;

    void ShowFunds();
    /// `afterLogin`: an account has just logged in.
    void FillAccounts(bool afterLogin = false);
    void StartRetries();

    DeskServices m_desk;
    int m_selected = 0;
    /// The account whose choice the desk was last told of.
    HeldAccount m_announced;
    int m_linkStatus = -1;
    int m_tries = 0;
    VQCtrlGroup_Item *m_label = nullptr, *m_selector = nullptr, *m_funds = nullptr, *m_value = nullptr,
                     *m_assets = nullptr, *m_basket = nullptr, *m_settings = nullptr;
};

}  // namespace tt::trading::etfdesk
