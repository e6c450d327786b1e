#pragma once

// The query side of the view: the accounts' funds over the positions of the chosen account ("资金持仓(F5)"), and
// the batches ("批单操作(F9)"); F11 asks the accounts again.

#include "trading/accounts/groupaccounts/BatchList.h"
#include "trading/accounts/groupaccounts/OrderEntry.h"

namespace tt::trading::groupaccounts {

/// One account's funds, or their total ("##合计").
struct FundsLine {
    CAccount* account = nullptr;
    std::string id;
    std::string name;
    int type = -1;
    double dTotalAssets = 0;
    double dAvailFund = 0;
    double dMarketValue = 0;
    double dProfit = 0;
    double dBalance = 0;
};

/// The funds of the chosen account or of every member of the chosen group, with their total for more than one.
TT_API std::vector<FundsLine> FundsLines(CAccount* chosen, bool inWan);

/// One position of an account.
struct PositionLine {
    std::string accountId;
    PositionRow row;
};

class TT_API CVQList_Position : public CVQList_Base {
public:
    CVQList_Position();
    /// Shows the positions of an account, or of every member of a group.
    void ShowAccount(CAccount* account);
    void Reload();

private:
    CAccount* m_account = nullptr;
};

class TT_API CVQList_Account : public CVQList_Base {
public:
    explicit CVQList_Account(CVQList_Position& positions);

    void Reload();
    /// Lists the accounts and groups again.
    void ReloadChoices();
    /// Asks the chosen accounts for their funds and positions.
    void QueryChosen();

protected:
    void LayOutBands(CDC& dc, CRect& area) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnChangedSelectItem(int line) override;
    int OnCreate() override;
    void OnTimer(UINT id) override;

private:
    CAccount* Chosen() const;

    CVQList_Position& m_positions;
    std::vector<AccountChoice> m_choices;
    int m_choice = 0;
    bool m_inWan = true;
    VQCtrlGroup_Item* m_label = nullptr;
    VQCtrlGroup_Item* m_selector = nullptr;
    VQCtrlGroup_Item* m_unitLabel = nullptr;
    VQCtrlGroup_Item* m_unit = nullptr;
    VQCtrlGroup_Item* m_closeLabel = nullptr;
};

class TT_API CVQWnd_QueryInfo : public CVQWnd_Base {
public:
    CVQWnd_QueryInfo();
    ~CVQWnd_QueryInfo() override;

    CVQWnd_Batches& Batches() { return *m_batches; }
    /// F5 or F9.
    void ShowTab(int tab);
    /// F11: the accounts are asked again and every list shows what they have.
    void Refresh();
    void RefreshGroupChoosers();
    /// The view hands its F-keys here.
    bool HandleKey(UINT key);

protected:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void ShowPage(int page) override;

private:
    CVQList_Position m_positions;
    CVQList_Account m_funds{m_positions};
    OwnedWnd<CVQWnd_Batches> m_batches;
    VQCtrlGroup_Item* m_refresh = nullptr;
    int m_tab = 0;
};

}  // namespace tt::trading::groupaccounts
