#pragma once

// "新建策略": the editor of an own strategy, its legs typed in one by one or read from a text file.

#include "trading/arbitrage/optionarbitrage/api/Strategies.h"
#include "trading/arbitrage/optionarbitrage/desk/PanelDialog.h"
#include "trading/tickets/common/api/CodeBox.h"

namespace tt::trading::optionarbitrage {

/// The most legs that an own strategy takes from the editor.
inline constexpr std::size_t kMostEditorLegs = 50;

/// The legs of the strategy being edited, with the rules of the editor's buttons.
class StrategyLegTable {
public:
    std::vector<OPSTRATEGYLEG>& Legs() { return m_legs; }
    /// A leg of the same code and side takes the new quantity; else the leg is appended. False when full.
    bool Add(const OPSTRATEGYLEG& leg);
    /// False at the top, or the bottom, or with no such leg.
    bool MoveUp(int row);
    bool MoveDown(int row);
    bool Remove(int row);

private:
    std::vector<OPSTRATEGYLEG> m_legs;
};

class CVQList_NewTL : public CVQList_Base {
public:
    CVQList_NewTL();
    void Show(const std::vector<OPSTRATEGYLEG>& legs, int cursor);
    int SelectedRow() const { return GetDataBufferRecord(GetCursorLine()); }
};

class CVQWnd_NewTL : public CVQWnd_DeskPanel {
public:
    CVQWnd_NewTL(OptionStrategyMgr& strategies, const DeskQuotes& quotes, bool modify)
        : m_strategies(strategies), m_quotes(quotes), m_modify(modify)
    {
    }
    /// Whether closing would lose a change.
    bool Changed() const { return m_changed; }
    bool AskToQuit();
    bool MayLeave() override { return AskToQuit(); }

private:
    void CreateCtrl() override;
    void InitCtrlData() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnDraw(CDC& dc) override;

    void Import();
    void ShowTemplate();
    void AddLeg();
    void SaveLeg();
    void Finish();
    /// The leg that the code box and the choices describe; nothing, after telling the user, for a bad code.
    std::optional<OPSTRATEGYLEG> LegFromInput();
    void ShowLegs(int cursor);
    void ShowChosenLeg();
    void StepQuantityByItsDigits();
    void OfferSave();

    OptionStrategyMgr& m_strategies;
    const DeskQuotes& m_quotes;
    bool m_modify;
    bool m_changed = false;
    StrategyLegTable m_table;
    OPSTRATEGYHEAD m_head;
    std::string m_name;
    double m_quantity = 1;
    int m_side = 0;  ///< 0 buy, 1 sell
    CodeBox m_code;
    CVQList_NewTL m_list;
    VQCtrlGroup_Item *m_nameEdit = nullptr, *m_securityName = nullptr, *m_save = nullptr, *m_quantityEdit = nullptr;
    std::vector<std::pair<VQCtrlGroup_Item*, CRect>> m_places;
};

/// Runs the editor for a new strategy, or for the current one; the store has the strategy after "确定". IDOK or
/// IDCANCEL.
int RunStrategyEditor(CWnd* owner, OptionStrategyMgr& strategies, const DeskQuotes& quotes, bool modify);

}  // namespace tt::trading::optionarbitrage
