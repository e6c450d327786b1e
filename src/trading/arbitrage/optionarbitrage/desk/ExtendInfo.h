#pragma once

// The information about the current position: " 策略持仓状态 " with its legs and the re-order, and " 策略交易明细 "
// with its orders, cancel and cancel-and-chase.

#include "trading/arbitrage/optionarbitrage/api/Module.h"
#include "trading/arbitrage/optionarbitrage/api/Records.h"
#include "trading/arbitrage/optionarbitrage/desk/DeskPane.h"
#include "trading/core/cancelchase/api/KCDMgr.h"
#include "trading/tickets/common/api/PositionTabs.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::optionarbitrage {

class OptionPositionBook;

/// Whether a leg has something left to do in the position's phase.
bool IsUnfinishedLeg(const OPENPOSPARAM& leg, int state);
/// "全部(n)" and "未完成(n)" of a position.
std::pair<int, int> LegCounts(const OPSTRATEGYTLHEAD& head);
/// Which filter ticks a cancellable order: a buy ('B', 'o', 'q'), a sell ('S', 'p'), or neither.
OrderFilter FilterOf(const TLCANCELINFO& order);

/// The legs of the current position.
class OptionLegList : public CVQList_PositionLegs {
public:
    explicit OptionLegList(const DeskServices& desk);
    /// 0 every leg, 1 the unfinished ones.
    void SetFilter(int filter);

private:
    int OnCreate() override;
    void OnTimer(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void Reorder() override;
    void Reload();
    void FollowHead();
    void TellParent() const;

    DeskServices m_desk;
    int m_filter = 0;
};

class OptionStatusTab : public CVQWnd_StatusTab {
public:
    explicit OptionStatusTab(const DeskServices& desk) : m_desk(desk), m_list(desk) {}

private:
    CWnd& CreateLegs() override;
    void FilterLegs(LegFilter filter) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    DeskServices m_desk;
    OptionLegList m_list;
};

/// The cancellable orders of the current position.
class OptionPositionOrderList : public CVQList_PositionOrders {
public:
    explicit OptionPositionOrderList(const DeskServices& desk);
    /// The position's orders afresh, the ticks kept on those still there.
    void Reload() { Reload(true); }

private:
    int OnCreate() override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    OrderFilter FilterOfRecord(int record) const override;
    std::string ContractOfRecord(int record) const override;
    void CancelTicked(bool chase) override;
    void Reload(bool keepTicks);
    void EnableButtons();

    DeskServices m_desk;
};

/// All of today's orders of the current position.
class OptionDayOrderList : public CVQList_Base {
public:
    explicit OptionDayOrderList(const DeskServices& desk);
    void Reload();

private:
    int OnCreate() override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;

    DeskServices m_desk;
};

class OptionOrdersTab : public CVQWnd_OrdersTab {
public:
    explicit OptionOrdersTab(const DeskServices& desk) : m_desk(desk), m_cancellable(desk), m_all(desk) {}
    void ShowCancellable();

private:
    Lists CreateLists() override;
    void OnListShown(bool cancellable) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    DeskServices m_desk;
    OptionPositionOrderList m_cancellable;
    OptionDayOrderList m_all;
};

class OptionPositionTabs : public DeskPane {
public:
    explicit OptionPositionTabs(const DeskServices& desk) : m_desk(desk), m_status(desk), m_detail(desk) {}
    void ShowOrderDetail();

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void ShowPage(int page) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;

    DeskServices m_desk;
    OptionStatusTab m_status;
    OptionOrdersTab m_detail;
};

/// The chase of an order of the position: its cancellable row in the account; nothing once the row is gone.
std::optional<KCDINFO> ChaseEntryOf(CUserInfoMgr& accounts, const TLCANCELINFO& order, int priceMode);
/// How the log names a re-order that a chase sent: its code, price (1/10000 yuan), quantity and the position's batch.
std::string ReorderLogText(const KCDINFO& chase, int price, int quantity);

/// A cancel-and-chase service over `accounts` that names its re-orders as the position log does.
std::unique_ptr<CKCDMgr> MakeChaseService(CUserInfoMgr& accounts, ChaseCallback callback);

/// The desk's cancel-and-chase service, which tells the positions what became of each chase; made at its first use.
class DeskChase {
public:
    DeskChase(CUserInfoMgr& accounts, OptionPositionBook& positions) : m_accounts(accounts), m_positions(positions) {}
    ~DeskChase() { End(); }
    CKCDMgr& Service();
    /// Stops following chases, when the view goes; a later use makes a new service.
    void End();

private:
    CUserInfoMgr& m_accounts;
    OptionPositionBook& m_positions;
    std::unique_ptr<CKCDMgr> m_service;
};

}  // namespace tt::trading::optionarbitrage
