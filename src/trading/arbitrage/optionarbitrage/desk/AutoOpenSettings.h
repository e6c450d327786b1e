#pragma once

// "自动开仓设置": which opportunities automatic opening watches, its thresholds, accounts and order settings.

#include "trading/arbitrage/optionarbitrage/api/Module.h"
#include "trading/arbitrage/optionarbitrage/api/Records.h"
#include "trading/arbitrage/optionarbitrage/desk/PanelDialog.h"

namespace tt::trading::optionarbitrage {

/// The texts of the trade types of a leg kind and side; for options only those that open ('K') or close ('P').
std::vector<std::string> TradeTypeTexts(int legKind, char side, char optionFilter = 0);

class CVQWnd_AutoOpenPosSet : public CVQWnd_DeskPanel {
public:
    explicit CVQWnd_AutoOpenPosSet(const DeskServices& desk) : m_desk(desk) {}
    /// The record that "启动自动开仓" hands to the manager, from what the window shows.
    AUTOMONITORSET CollectSettings();

private:
    void CreateCtrl() override;
    void InitCtrlData() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnDraw(CDC& dc) override;

    /// The stock or credit type of the chosen stock-side account.
    int StockKind() const { return m_stockIndex < m_stockAccounts ? ACCT_TYPE_STOCK : ACCT_TYPE_CREDIT; }
    void FillStockMethods();

    /// One leg kind and side: its order method, price mode and offset.
    struct LegChoice {
        int method = 0, priceMode = 0, priceOffset = 7;
        VQCtrlGroup_Item *label = nullptr, *methods = nullptr, *modes = nullptr, *offsets = nullptr;
    };

    DeskServices m_desk;
    int m_parityForward = 1, m_parityReverse = 0, m_vertical = 1, m_box = 1, m_direct = 0;
    double m_sets = 1, m_minProfit = 1000, m_minAnnualised = 10;
    int m_stockIndex = 0, m_optionIndex = 0, m_stockAccounts = 0;
    std::array<LegChoice, 4> m_legs;          ///< stock buy, stock sell, option buy, option sell
    std::vector<VQCtrlGroup_Item*> m_placed;  ///< in the order of the layout table
    VQCtrlGroup_Item *m_stockAccountsItem = nullptr, *m_optionAccountsItem = nullptr;
};

/// Runs the dialog; true when the user started automatic opening, whose settings the manager now has.
bool RunAutoOpenSettings(CWnd* owner, const DeskServices& desk);

}  // namespace tt::trading::optionarbitrage
