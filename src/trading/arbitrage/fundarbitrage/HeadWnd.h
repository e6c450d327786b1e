#pragma once

// The pane "操作分类": the stock account that orders go to, its funds and link, and the list of all positions.

#include "trading/arbitrage/fundarbitrage/Module.h"
#include "trading/arbitrage/fundarbitrage/Records.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::fundarbitrage {

/// WM_SHOW_SETTINGS, from the head window to the view, opens the settings page.
inline constexpr UINT WM_SHOW_SETTINGS = 0x5242;

/// The positions of all accounts, one line each; the selection makes a position current.
class CVQList_TLHead : public CVQList_Base {
public:
    explicit CVQList_TLHead(const DeskServices& desk);
    int Count() const { return static_cast<int>(m_heads.size()); }
    /// Asks and deletes the position under the cursor.
    void DeleteSelected();

    /// Opens a new position, as "新建套利策略" does; set by the view.
    std::function<void()> onNewArbitrage;

private:
    int OnCreate() override;
    void OnTimer(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;

    void Reload(bool selectLast);
    void SelectLine(int line);
    void ChangeUnits(int units);
    void AskUnits();

    DeskServices m_desk;
    std::vector<ETFTLHEAD> m_heads;
    int m_lastLine = -1;
    bool m_deleting = false;
};

class CVQWnd_Head : public CVQWnd_Base {
public:
    explicit CVQWnd_Head(const DeskServices& desk) : m_desk(desk), m_list(desk) {}
    CVQList_TLHead& List() { return m_list; }

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDraw(CDC& dc) override;
    void OnTimer(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;

    void FillAccounts(const ACCTNOTIFYINFO& notice);
    void ShowFunds();
    void AccountChosen();

    DeskServices m_desk;
    CVQList_TLHead m_list;
    VQCtrlGroup_Item *m_label = nullptr, *m_accounts = nullptr, *m_funds = nullptr, *m_basket = nullptr,
                     *m_settings = nullptr;
    int m_accountIndex = 0;
    bool m_listRequested = false;
    bool m_listLoaded = false;
    int m_linkStatus = LINK_STATUS_LOGGED_IN;
};

}  // namespace tt::trading::fundarbitrage
