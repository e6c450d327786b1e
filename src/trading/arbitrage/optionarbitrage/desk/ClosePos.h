#pragma once

// "已开仓策略监控": every position with its progress, amounts and profit; "平仓" closes the chosen one, "删除"
// removes one.

#include "trading/arbitrage/optionarbitrage/api/Module.h"
#include "trading/arbitrage/optionarbitrage/api/Records.h"
#include "trading/tickets/common/api/ClosePane.h"

#include <optional>

namespace tt::trading::optionarbitrage {

/// "正在开仓(50.00%)" and its kin, with the colour the list gives it.
std::pair<std::string, COLORREF> PositionStateCell(const OPSTRATEGYTLHEAD& head);

class OptionHeadList : public CVQList_Base {
public:
    explicit OptionHeadList(const DeskServices& desk);
    /// The head under the cursor, copied.
    std::optional<OPSTRATEGYTLHEAD> Selected() const;
    void Reload();

private:
    /// Puts the cursor on the current position, else on the first, while no row is under it.
    void ChooseWhenUnchosen();
    int OnCreate() override;
    void OnTimer(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnChangedSelectItem(int line) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void Delete();
    void MakeCurrent(int line);

    DeskServices m_desk;
    int m_lastRecord = -1;
    bool m_deleting = false;
};

class OptionClosePane : public CVQWnd_ClosePane {
public:
    explicit OptionClosePane(const DeskServices& desk);

private:
    CWnd& CreatePositions() override;
    std::optional<ClosePaneChoice> Chosen() const override;
    bool Close() override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;

    DeskServices m_desk;
    OptionHeadList m_list;
};

/// Starts a deletion and waits, in a window that nobody sees, until `positions` tells how it ended: true when deleted.
/// False at once when `start` fails, and after `timeout` without an answer.
bool DeleteAndWait(OptionPositionBook& positions, const std::function<bool()>& start,
                   std::chrono::milliseconds timeout);

}  // namespace tt::trading::optionarbitrage
