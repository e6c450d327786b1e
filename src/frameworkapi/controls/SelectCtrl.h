#pragma once

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/SelectList.h"

#include <algorithm>
#include <array>

namespace tt {

/// The part of `CVQSelectCtrl` that does not depend on the row type: two lists and four buttons.
class TT_API SelectCtrlBase : public CVQWnd {
public:
    SelectCtrlBase();
    ~SelectCtrlBase() override;

    /// The list that offers rows; it has check boxes.
    CVQSelectList& GetSourceList();
    /// The list of chosen rows.
    CVQSelectList& GetDestineList();
    /// Adds the checked source rows, or else the selected ones, to the chosen rows.
    void AddSelected();
    /// Removes the selected chosen rows.
    void RemoveSelected();
    /// Moves the chosen row under the cursor up (-1) or down (1).
    void MoveSelected(int step);

    /// The user changed the chosen rows.
    std::function<void()> onChange;

protected:
    /// Places the derived class's own controls and shrinks `rect` to what the lists may use.
    virtual void OnSetSelectCtrlRect(CRect& /*rect*/) {}
    /// The user typed `text` to search the source list.
    virtual void OnChangeInput(const std::string& /*text*/) {}
    /// The user starts to drag a source row: call `DragDropEnter`.
    virtual void OnDragSourceRecord(int /*record*/) {}
    /// Whether a drag over the chosen rows brings rows to add.
    virtual bool AcceptsDropOnChosen(const DragData& /*data*/) const { return false; }
    /// The accepted drop: add what it brings.
    virtual void OnDropOnChosen(const DragData& /*data*/) {}

    /// Appends source records to the chosen rows.
    virtual void Choose(const std::vector<int>& sourceRecords) = 0;
    /// Keeps just these chosen records, in this order.
    virtual void KeepChosen(const std::vector<int>& records) = 0;

    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnDraw(CDC& dc) override;
    bool PreTranslateMessage(MSG& message) override;

private:
    class SourceList;
    class ChosenList;
    std::vector<int> ChosenInShownOrder() const;
    void Changed(int cursorLine);

    std::unique_ptr<SourceList> m_source;
    std::unique_ptr<ChosenList> m_chosen;
    std::array<CButton, 4> m_buttons;
};

/// Lets the user pick rows from a source list into an ordered list of chosen rows, by buttons, double
/// clicks and Enter. A row that equals a chosen one (`Row` has `==`) is not chosen twice.
template <class Row>
class CVQSelectCtrl : public SelectCtrlBase {
public:
    /// Gives both lists their columns.
    void SetHeadDef(const std::vector<ListColumn<Row>>& columns)
    {
        GetSourceList().SetHeadDef(columns);
        GetDestineList().SetHeadDef(columns);
    }
    /// Sets the rows on offer.
    void SetSourceData(std::vector<Row> rows) { GetSourceList().SetListData(std::move(rows)); }
    /// Sets the chosen rows.
    void SetDestineData(std::vector<Row> rows) { GetDestineList().SetListData(std::move(rows)); }
    /// The chosen rows as they are shown.
    std::vector<Row> GetDestineData()
    {
        std::vector<Row> rows;
        for (int line = 0; line < GetDestineList().GetLineCount(); ++line)
            rows.push_back(*GetDestineList().template GetItemData<Row>(line));
        return rows;
    }
    /// Appends rows that are not chosen yet, as after a drop or a paste.
    void AddDestineData(const std::vector<Row>& more)
    {
        auto rows = GetDestineList().template Rows<Row>();
        for (const Row& row : more) {
            if (std::find(rows.begin(), rows.end(), row) == rows.end())
                rows.push_back(row);
        }
        SetDestineData(std::move(rows));
    }

protected:
    void Choose(const std::vector<int>& records) override
    {
        AddDestineData(GetSourceList().template Rows<Row>(records));
    }
    void KeepChosen(const std::vector<int>& records) override
    {
        SetDestineData(GetDestineList().template Rows<Row>(records));
    }
};

}  // namespace tt
