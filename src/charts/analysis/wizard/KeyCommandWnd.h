#pragma once

#include "charts/analysis/wizard/KeySearch.h"
#include "frameworkapi/controls/ListCtrl.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Bitmap.h"
#include "quotes/hub/api/Codes.h"

namespace tt::charts {

/// The keyboard wizard: lists the securities and commands that match what is typed, and carries out the chosen one.
class CVQWndKeyCommand : public CVQListCtrl {
public:
    CVQWndKeyCommand();

    /// Names the view that choices go to, and takes up the present command tables.
    void SetTargetView(CVQView* target);
    /// Lists the matches of a text.
    void OnChangeInput(const std::string& text) override;
    std::span<const KeyMatchLine> Matches() const { return m_matches; }
    /// The security under the cursor, if it is one.
    std::optional<quotes::VQLPARAM_STOCKCODE> GetCurrentStockCode() const;

    bool OnVQProcessor(UINT command, CommandValue argument) override;

    /// What is offered. The user's own settings are filled in at each search.
    SearchOptions m_search;
    /// For a wizard that serves an edit box: takes the choice in place of a view.
    std::function<void()> onChoose;

protected:
    int OnCreate() override;
    bool OnGetListHeadColumeInfo(int column, ListHead& head) override;
    void OnGetListItemInfo(ListCell& cell) override;
    void OnDrawOwnerItem(CDC& dc, const CRect& rect, const ListCell& cell) override;
    void OnSetListHeadColumeWidth(int column, int width) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnKeyDown(UINT key) override;
    void OnChar(UINT character) override;
    void OnContextMenu(CPoint screenPoint) override;
    void OnDrag(CPoint pressPoint) override;

private:
    enum Column { Icon, Key, Text, ColumnCount };

    const KeyMatchLine* CursorMatch() const;
    void ReloadKeyTipTables();
    void ApplySettings();
    void Choose();
    void Leave();
    void SendToTarget(UINT command, CommandValue argument, bool orTradingView);
    const CBitmap& MarketIcon(int market);

    std::vector<VQKeyTipMatchStruct> m_tables;
    std::vector<KeyMatchLine> m_matches;
    WndRef<CVQView> m_target;
    std::array<int, ColumnCount> m_widths{20, 72, 360};
    std::array<CBitmap, kMarketCount> m_marketIcons;
};

}  // namespace tt::charts
