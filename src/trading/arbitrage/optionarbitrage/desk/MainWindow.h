#pragma once

// The arbitrage desk: the strategy column at the left; at the right the account bar, the strategy waiting to be
// opened, the position list with its close button, and the information about the current position.

#include "trading/arbitrage/optionarbitrage/desk/AccountBar.h"
#include "trading/arbitrage/optionarbitrage/desk/ClosePos.h"
#include "trading/arbitrage/optionarbitrage/desk/ExtendInfo.h"
#include "trading/arbitrage/optionarbitrage/desk/OpenPos.h"
#include "trading/arbitrage/optionarbitrage/desk/StrategyColumn.h"

namespace tt::trading::optionarbitrage {

/// Where the five panes of the desk lie in a client area of that size.
struct DeskLayout {
    CRect strategies, accounts, open, close, info;
};
DeskLayout LayOutDesk(CSize client);

class CVQWnd_OptionArbitrage : public CVQWnd_Base {
public:
    explicit CVQWnd_OptionArbitrage(const DeskServices& desk)
        : m_strategies(desk), m_open(desk), m_close(desk), m_info(desk), m_accounts(desk)
    {
    }
    OptionAccountBar& AccountBar() { return m_accounts; }
    OptionStrategyColumn& StrategyColumn() { return m_strategies; }
    OptionOpenPane& OpenPane() { return m_open; }
    OptionClosePane& ClosePane() { return m_close; }
    OptionPositionTabs& InfoPane() { return m_info; }

    /// The strategy column beside what the account bar and the opening pane need.
    CSize GetLeastSize() override;

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDraw(CDC& dc) override;

    // Destroyed in the reverse order, the account bar first.
    OptionStrategyColumn m_strategies;
    OptionOpenPane m_open;
    OptionClosePane m_close;
    OptionPositionTabs m_info;
    OptionAccountBar m_accounts;
};

}  // namespace tt::trading::optionarbitrage
