#pragma once

// The member grid of the basket editor: one line per member and an empty entry line at the end. A code is typed in
// the code box over its cell; Enter walks code, quantity (and price) and on to the next line.

#include "trading/baskets/basketstore/editor/CombDraft.h"
#include "trading/tickets/common/api/CellEdits.h"
#include "trading/tickets/common/api/CodeBox.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::baskets {

class CVQList_CreateComb : public trading::CVQList_Base {
public:
    /// The columns, by their ids.
    enum Column : int { kCode = 1, kName, kQuantity, kWeight, kPrice, kLast, kValue, kDelete, kUp, kDown };

    CVQList_CreateComb(CombDraft& draft, SecurityLookup lookup);

    /// Shows the draft's rows again, after a change from outside the grid.
    void Reload();
    /// Opens the box of a column on a line: the code box for `kCode`, the number box for an amount.
    void EditCell(int line, Column column);
    /// Takes the code in the code box for the cursor's line; false for a code that another line holds.
    bool TakeCode(std::string_view code, std::string_view market);
    /// Takes the security that the code box shows, in the market that the lookup knows it by.
    void TakeTypedCode();
    /// Takes the number box's text for the cell that it edits and walks on, as Enter does.
    void TakeNumber();
    /// What a click on a cell's button does.
    void Press(int line, Column column);

    bool IsEditing(Column column) const { return m_editing == column; }
    trading::CNumEdit& NumberBox() { return *m_numberBox; }
    trading::CodeBox& CodeEntry() { return m_codeBox; }

    /// Runs after every change that the grid made to the draft.
    std::function<void()> changed;

protected:
    int OnCreate() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    bool PreTranslateMessage(MSG& message) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

private:
    Column ColumnAt(CPoint point);
    Column AmountColumn() const;
    void HideBoxes();
    void Changed();

    CombDraft& m_draft;
    SecurityLookup m_lookup;
    trading::CodeBox m_codeBox;
    OwnedWnd<trading::CNumEdit> m_numberBox = MakeWnd<trading::CNumEdit>();
    int m_editLine = -1;
    Column m_editing = Column{};
};

}  // namespace tt::baskets
