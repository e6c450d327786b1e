#pragma once

// "替代停牌": the stocks of the order being built that cannot be traded now, which of them are replaced, and the
// stocks that take their value.

#include "trading/arbitrage/indexarbitrage/api/Module.h"
#include "trading/arbitrage/indexarbitrage/api/Records.h"
#include "trading/arbitrage/indexarbitrage/desk/EditBoxes.h"
#include "trading/tickets/common/api/WndBase.h"

#include <functional>

namespace tt::trading::indexarbitrage {

/// The candidates, with the check boxes that replace them.
class CVQList_PreRepStock : public CVQList_Base {
public:
    explicit CVQList_PreRepStock(CReplaceStopStockMgr& replacement);

private:
    int OnCreate() override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnCheckChanged(int record) override;

    CReplaceStopStockMgr& m_replacement;
};

/// The replacement stocks, typed in place; the last line is always an empty one for the next code.
class CVQList_RepStock : public CVQList_Base {
public:
    CVQList_RepStock(CReplaceStopStockMgr& replacement, const DeskQuotes& quotes);

private:
    int OnCreate() override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    bool PreTranslateMessage(MSG& message) override;

    void ShowRows();
    void HandOver();
    void CodeEntered();
    void WeightEntered();
    void EditWeight(int record);
    CRect CellRect(int record, int column) const;

    std::vector<ARBREPSTOCK> m_rows;  ///< without the empty last line
    CCodeEdit m_codeEdit;
    CNumEdit m_numEdit;
    CReplaceStopStockMgr& m_replacement;
    const DeskQuotes& m_quotes;
};

class CVQWnd_ReplaceStopStock : public CVQWnd_Base {
public:
    explicit CVQWnd_ReplaceStopStock(const DeskServices& desk);
    /// 确认 (true) or 取消 (false).
    std::function<void(bool)> onEnd;

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC& dc) override;

    void LoadMode(bool initial);
    /// The limit state that a leg's change text names while its box ("停牌", "涨停", "跌停") is checked; else -1: the
    /// leg is then no candidate for replacement.
    int CheckedStopState(std::string_view change) const;
    void BuildCandidates();
    void TakeBasketStocks();

    DeskServices m_desk;
    int m_halted = 1, m_upper = 0, m_lower = 0, m_equalWeight = 0;
    int m_mode = 0;
    CVQList_PreRepStock m_candidates;
    CVQList_RepStock m_replacements;
    VQCtrlGroup_Item *m_candidateTitle = nullptr, *m_replaceTitle = nullptr, *m_modeTitle = nullptr,
                     *m_candidateTotal = nullptr, *m_replaceTotal = nullptr, *m_note = nullptr,
                     *m_haltedCheck = nullptr, *m_upperCheck = nullptr, *m_lowerCheck = nullptr,
                     *m_equalCheck = nullptr, *m_modeCombo = nullptr, *m_import = nullptr, *m_recalc = nullptr,
                     *m_ok = nullptr, *m_cancel = nullptr;
};

}  // namespace tt::trading::indexarbitrage
