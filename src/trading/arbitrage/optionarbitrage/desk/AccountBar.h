#pragma once

// The bar above the desk's right column: the stock-side and option accounts that every order of the desk goes
// through, with their funds and a way to each account's quick ticket.

#include "frameworkapi/tradechannel/OptionRecords.h"
#include "frameworkapi/tradechannel/StockRecords.h"
#include "trading/arbitrage/optionarbitrage/api/Module.h"
#include "trading/core/api/AcctInfo.h"
#include "trading/core/api/HeldAccount.h"
#include "trading/tickets/common/api/WndBase.h"

#include <optional>

namespace tt::trading::optionarbitrage {

/// "可用:..万 总市值:..万" of a stock or credit account; `hasQueries` false while it has no query manager.
std::string StockFundsText(bool hasQueries, const std::optional<tagAns_Fun1023_0>& funds);
/// "可用:..万 权益:..万" of an option account.
std::string OptionFundsText(bool hasQueries, const std::optional<tagAns_Fun1335_0>& funds);

class OptionAccountBar : public CVQWnd_Base {
public:
    explicit OptionAccountBar(const DeskServices& desk) : m_desk(desk) {}
    /// Apply the choice of the combo box to the current accounts and the opening order settings.
    void OnStockAcctChanged();
    void OnOptionAcctChanged();

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC& dc) override;

    void FillStockAccounts();
    void FillOptionAccounts();
    /// Makes the account chosen in each box the one that the openings go from.
    void ApplyStockAccount();
    void ApplyOptionAccount();
    void ShowStockFunds();
    void ShowOptionFunds();
    /// The stock or credit account at an index of the stock-side combo box, which lists the stock accounts first.
    const ACCTINFO* StockSideAccount(int index) const;
    void ShowStockLabel(bool credit);

    DeskServices m_desk;
    int m_stockIndex = 0, m_optionIndex = 0;
    int m_appliedStock = -1, m_appliedOption = -1;
    /// What each box shows, found again when accounts log out or in.
    HeldAccount m_heldStock, m_heldOption;
    int m_stockAccounts = 0;
    VQCtrlGroup_Item *m_stockLabel = nullptr, *m_stockCombo = nullptr, *m_stockFunds = nullptr, *m_stockQuery = nullptr;
    VQCtrlGroup_Item *m_optionLabel = nullptr, *m_optionCombo = nullptr, *m_optionFunds = nullptr,
                     *m_optionQuery = nullptr;
};

}  // namespace tt::trading::optionarbitrage
