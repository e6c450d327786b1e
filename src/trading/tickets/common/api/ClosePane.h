#pragma once

// "已开仓策略监控", the close pane of the desks that keep positions: the desk's list of positions on the left and, in a
// column on its right, the chosen position's name, its long and short market values ("持多 …万元", "持空 …万元"), and
// "平仓".

#include "trading/tickets/common/api/WndBase.h"

#include <optional>
#include <string>

namespace tt::trading {

/// The position under the list's cursor, as the column shows it.
struct ClosePaneChoice {
    std::string name;
    /// Market values, yuan; nothing while they are not known, as after a restart before the account's orders are read.
    std::optional<double> longValue, shortValue;
    bool closable = false;  ///< "平仓" may start on it
};

/// How a desk draws the column, as its other panes draw theirs.
struct ClosePaneFace {
    /// The colour of the word on the desk's picture button; none gives a plain button in bold type.
    std::optional<COLORREF> buttonWord;
    /// The market values in small grey type under the name.
    bool quietValues = false;
    /// "平仓" is offered while no position is chosen, and the desk's close says why nothing closes; otherwise it
    /// waits for a closable position.
    bool offeredUnchosen = false;
    /// The column is refreshed while the pane is hidden too, so that it is current the moment it shows again.
    bool refreshedHidden = false;
};

/// The pane; a desk supplies its list, what is chosen in it and what "平仓" does.
class TT_API CVQWnd_ClosePane : public CVQWnd_Base {
protected:
    explicit CVQWnd_ClosePane(ClosePaneFace face) : m_face(face) {}

    /// Makes the desk's list of positions inside the pane.
    virtual CWnd& CreatePositions() = 0;
    /// The position under the list's cursor; none while no row is.
    virtual std::optional<ClosePaneChoice> Chosen() const = 0;
    /// "平仓": the desk's questions and its close dialog. True when the close went out, which holds the button back
    /// until a refresh finds the position closable.
    virtual bool Close() = 0;

    /// Shows the chosen position afresh; without one the values read zero, and the name and the button stay.
    void ShowChosen();
    /// The last position went: nothing is named and nothing can be closed.
    void ShowNoPosition();

    void OnTimer(UINT id) override;

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;

    ClosePaneFace m_face;
    CWnd* m_positions = nullptr;
    VQCtrlGroup_Item *m_name = nullptr, *m_long = nullptr, *m_short = nullptr, *m_close = nullptr;
};

}  // namespace tt::trading
