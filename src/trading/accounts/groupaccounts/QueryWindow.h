#pragma once

// The query side of the view: the cancellable orders ("撤单(F3)"), the accounts' funds over the positions of the
// chosen account ("资金持仓(F5)"), the deals ("成交(F4)"), the orders ("委托(F6)"), the deals of past days
// ("历史成交") and the batches ("批单操作(F9)"); F11 asks the accounts again.

#include "trading/accounts/groupaccounts/BatchList.h"
#include "trading/accounts/groupaccounts/Fills.h"
#include "trading/accounts/groupaccounts/OrderEntry.h"
#include "trading/accounts/groupaccounts/QueryLists.h"

namespace tt::trading::groupaccounts {

/// One account's funds, or their total ("##合计").
struct FundsLine {
    CAccount* account = nullptr;
    std::string id;
    std::string name;
    int type = -1;
    FundRow row;  ///< in 万元 where the list shows them so; a total's risk degree is none
};

/// The funds of the chosen account or of every member of the chosen group, with their total for more than one.
TT_API std::vector<FundsLine> FundsLines(CAccount* chosen, bool inWan);

/// One position of an account, or one security's positions over the accounts of a group.
struct PositionLine {
    std::string accountId;
    std::string accountName;
    CAccount* account = nullptr;  ///< none on a summed line whose accounts differ
    PositionRow row;
};

/// The positions of an account, or of every member of a group, by code; `summed` gives one line per security.
TT_API std::vector<PositionLine> PositionLines(CAccount* shown, bool summed);

/// The positions of what the funds list shows, with "平仓" of the chosen lines and "全部平仓", which open the execute
/// window on a close batch.
class TT_API CVQList_Position : public CVQList_Refreshing {
public:
    explicit CVQList_Position(const DeskServices& desk);
    /// Shows the positions of an account, or of every member of a group.
    void ShowAccount(CAccount* account);
    CAccount* Shown() const { return m_account; }
    void Reload() override;
    void SetSummed(bool summed);

    /// The close batch of the chosen lines, one group order per account that holds a chosen security.
    std::shared_ptr<CTask> BuildCloseSelected();
    /// The close batch of every position of the shown account or group.
    std::shared_ptr<CTask> BuildCloseAll();
    void CloseSelected();
    void CloseAll();

    /// A line's security was clicked: the order window takes it.
    std::function<void(std::string_view code)> onPickCode;
    /// A line was double-clicked: the order window that closes it takes its security and account.
    std::function<void(const PositionRow& position, CAccount* account)> onCloseFrom;

protected:
    bool MayRefresh() const override { return !m_busy; }
    int OnCreate() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnRButtonUp(UINT flags, CPoint point) override;

private:
    void OpenCloseBatch(std::shared_ptr<CTask> task);

    DeskServices m_desk;
    CAccount* m_account = nullptr;
    int m_summed = 0;
    bool m_busy = false;
    double m_marketValue = 0;
    VQCtrlGroup_Item* m_title = nullptr;
    VQCtrlGroup_Item* m_summedItem = nullptr;
    VQCtrlGroup_Item* m_closeAllItem = nullptr;
    VQCtrlGroup_Item* m_summary = nullptr;
};

/// The funds of the chosen account, or of every member of the chosen group under their total. A double click, or
/// "打开" of its menu, opens a line's account in its order ticket; the menu also copies the lines.
class TT_API CVQList_Account : public CVQList_AccountQuery {
public:
    CVQList_Account(const DeskServices& desk, CVQList_Position& positions);

    void Reload() override;

protected:
    void OnChosen() override;
    void PlaceHeaderItems(int x, int top, int bottom, int right) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnChangedSelectItem(int line) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    int OnCreate() override;
    void OnTimer(UINT id) override;

private:
    /// Opens the account of a line in the order ticket of its type; the total line, a group's, opens nothing.
    void OpenAccount(int line);

    CVQList_Position& m_positions;
    bool m_inWan = true;
    VQCtrlGroup_Item* m_unitLabel = nullptr;
    VQCtrlGroup_Item* m_unit = nullptr;
    VQCtrlGroup_Item* m_closeLabel = nullptr;
};

class TT_API CVQWnd_QueryInfo : public CVQWnd_Base {
public:
    explicit CVQWnd_QueryInfo(const DeskServices& desk);
    ~CVQWnd_QueryInfo() override;

    CVQWnd_Task& Batches() { return *m_batches; }
    CVQList_CanCancel& Cancellable() { return m_cancellable; }
    CVQList_Account& Funds() { return m_funds; }
    CVQList_Position& Positions() { return m_positions; }
    AccountsOrderList& Orders() { return m_orders; }
    CVQList_Transaction& Deals() { return m_deals; }
    AccountsHistoryFillList& History() { return m_history; }
    /// The tab of its id, as F3, F4, F5, F6 and F9 choose them.
    void ShowTab(int tab);
    /// A line's security was clicked in a list: the order window takes it.
    void SetCodePicker(std::function<void(std::string_view code)> pick);
    /// F11: the accounts are asked again and every list shows what they have.
    void Refresh();
    void RefreshGroupChoosers();
    /// The view hands its F-keys here, with the `Modifier`s held.
    bool HandleKey(UINT key, UINT modifiers = Modifier::None);

protected:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void ShowPage(int page) override;

private:
    DeskServices m_desk;
    CVQList_CanCancel m_cancellable{m_desk};
    CVQList_Position m_positions{m_desk};
    CVQList_Account m_funds{m_desk, m_positions};
    CVQList_Transaction m_deals{m_desk};
    AccountsOrderList m_orders{m_desk};
    AccountsHistoryFillList m_history{m_desk};
    OwnedWnd<CVQWnd_Task> m_batches;
    VQCtrlGroup_Item* m_refresh = nullptr;
    int m_tab = 0;
};

}  // namespace tt::trading::groupaccounts
