#pragma once

#include "frameworkapi/controls/ListColumn.h"

#include <span>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace tt {

/// A row's place in a list that is shown as a tree. Its children are the deeper rows that follow it.
struct VQLISTCTRL_TREERELATION {
    int level = 0;
    bool collapsed = false;
    CBitmap icon = {};
};

/// A list over an array of rows, described by a table of columns. It sorts by a click on a header,
/// and can number its lines, give them check boxes and fold them as a tree.
///
/// A *record* is an index into the rows; a *line* is a place on the screen, after sorting and folding.
/// Asking for rows by another type than they were given with throws `std::logic_error`.
class TT_API CVQSelectList : public CVQListCtrl {
public:
    CVQSelectList();
    ~CVQSelectList() override;

    /// Sets the columns: `SetHeadDef<Order>({{"合同号", 56, &Order::contractNo}, ...})`.
    template <class Row>
    void SetHeadDef(const std::vector<ListColumn<Row>>& columns)
    {
        SetHeads({columns.begin(), columns.end()}, typeid(Row));
    }
    /// The columns in table order, with the widths and hidden flags that the user has given them.
    std::span<VQLISTCTRL_HEAD> GetHeads();
    /// Shows the columns in this order of their indexes. Anything but a permutation means table order.
    void SetHeadOrder(std::span<const int> order);
    /// The order in which the columns are shown.
    const std::vector<int>& GetHeadOrder() const;
    /// The displayed column of the head at this index of the table, for `GetItemRect`; -1 when there is none.
    int GetListColumnOfHead(int head) const;
    /// The head shown in a displayed column (from `GetColumnFromPoint`); -1 for the line numbers and past the last.
    int GetHeadOfListColumn(int column) const;
    /// Lets two shown columns change places; the line-number column stays first.
    void SwapHeads(int column, int other);
    /// Shows or hides a first column with the line numbers, headed "序号" unless another title is given.
    void SetListItemOrder(bool show, int width = 32, std::string_view title = "序号");
    /// The width of the line-number column.
    int GetListItemOrderWidth() const;
    /// Keeps widths and hidden flags in the caller's arrays, so that they can be saved: entry 0 is the
    /// line-number column, entry k the k-th column. Widths below 1 take the table's.
    void BindHeadWidths(std::span<std::int32_t> widths, std::span<std::uint8_t> hidden = {});

    /// Shows these rows, which the list keeps. Checks and the multiple selection are cleared.
    template <class Row>
    void SetListData(std::vector<Row> rows)
    {
        auto kept = std::make_shared<const std::vector<Row>>(std::move(rows));
        SetRows({kept->data(), kept->size(), sizeof(Row), &typeid(Row), kept});
    }
    /// Shows the caller's rows (a vector, an array or a span), which must stay put until the next call.
    template <class Range>
    void SetListDataPointer(const Range& rows)
    {
        using Row = std::remove_cvref_t<decltype(*std::data(rows))>;
        SetRows({std::data(rows), std::size(rows), sizeof(Row), &typeid(Row), nullptr});
    }
    /// Adds rows after the present ones.
    template <class Row>
    void InsertListData(const std::vector<Row>& more)
    {
        auto rows = Rows<Row>();
        rows.insert(rows.end(), more.begin(), more.end());
        SetListData(std::move(rows));
    }
    /// Shows no rows.
    void ClearListData();

    /// The number of rows, folded ones included.
    int GetRecordCount() const;
    /// The record shown on a line, or -1.
    int GetDataBufferRecord(int line) const;
    /// The line that shows a record, or -1.
    int GetListRecord(int record) const;
    /// A row by its record; null when there is none.
    template <class Row>
    const Row* GetRecordData(int record) const
    {
        return static_cast<const Row*>(RecordAddress(record, typeid(Row)));
    }
    /// The row on a line; null when there is none.
    template <class Row>
    const Row* GetItemData(int line) const
    {
        return GetRecordData<Row>(GetDataBufferRecord(line));
    }
    /// The row under the cursor; null when there is none. Copy it before opening a dialog.
    template <class Row>
    const Row* GetSelectedData() const
    {
        return GetItemData<Row>(GetCursorLine());
    }
    /// A copy of all rows, in the order they were given.
    template <class Row>
    std::vector<Row> Rows() const
    {
        const Row* first = GetRecordData<Row>(0);
        return {first, first + GetRecordCount()};
    }
    /// A copy of the given records: `Rows<Order>(GetCheckedRecords())`.
    template <class Row>
    std::vector<Row> Rows(const std::vector<int>& records) const
    {
        std::vector<Row> rows;
        for (const int record : records) {
            if (const Row* row = GetRecordData<Row>(record))
                rows.push_back(*row);
        }
        return rows;
    }

    /// Lets clicks on a header sort descending, ascending and not at all, in turn.
    void EnableSort(bool on);
    /// Sorts by a column of the table; the order holds for rows given later.
    void SortList(int head, SortOrder order);
    /// The head that the lines are sorted by, -1 for none, and in which order.
    int GetSortHead() const;
    SortOrder GetSortOrder() const;

    /// Shows a check box on each line. In a tree a row's children follow its check.
    void EnableCheck(bool on);
    /// Whether a record is checked.
    bool GetCheck(int record) const;
    /// Checks a record, without calling `OnCheckChanged`.
    void SetCheck(int record, bool checked);
    /// The checked records, in the order of their lines.
    std::vector<int> GetCheckedRecords() const;

    /// Shows a picture before a record's first text, after its check box; a null picture takes it away. New rows
    /// come without pictures.
    void SetRecordImage(int record, CBitmap image);

    /// Lets Ctrl and Shift select several lines.
    void EnableMultiSelect(bool on);
    /// The selected records in the order of their lines; without a selection, the cursor's.
    std::vector<int> GetSelectedRecords() const;

    /// Shows the rows as a tree, by one entry for each; none makes the list flat again.
    void SetTreeRelation(std::vector<VQLISTCTRL_TREERELATION> relations);
    /// The entries, with the folds that the user has made.
    const std::vector<VQLISTCTRL_TREERELATION>& GetTreeRelation() const;
    /// Folds or unfolds a record's children.
    void SetCollapsed(int record, bool collapsed);

    bool OnVQProcessor(UINT command, CommandValue argument) override;

    /// For a list that is used without deriving from it: the cursor moved to a line.
    std::function<void(int line)> onSelect;
    /// For a list that is used without deriving from it: a line was double-clicked or entered.
    std::function<void(int line)> onActivate;

protected:
    /// Changes a cell after the list has filled it in; `GetRecordData<Row>(record)` is its row.
    /// Also called for the line numbers, with a head whose id is `kLineNumberId`.
    virtual void OnGetRecordItemInfo(const VQLISTCTRL_HEAD&, int /*record*/, ListCell&) {}
    /// Whether the user may change a record's check just now.
    virtual bool CanChangeCheck(int /*record*/) { return true; }
    /// The user changed a record's check.
    virtual void OnCheckChanged(int /*record*/) {}

    static constexpr int kLineNumberId = -1;

    bool OnGetListHeadColumeInfo(int column, ListHead& head) override;
    void OnGetListItemInfo(ListCell& cell) override;
    void OnChangedSelectItem(int line) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnSetListHeadSort(int column) override;
    void OnSetListHeadColumeWidth(int column, int width) override;
    void OnAdjustHeadOrder(int from, int to) override;
    void OnKeyDown(UINT key) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    /// On the header, offers to hide and show columns.
    void OnRButtonUp(UINT flags, CPoint point) override;

private:
    struct RowArray {
        const void* first = nullptr;
        std::size_t count = 0;
        std::size_t stride = 0;
        const std::type_info* type = nullptr;
        std::shared_ptr<const void> owner;
    };
    void SetHeads(std::vector<VQLISTCTRL_HEAD> heads, const std::type_info& type);
    void SetRows(RowArray rows);
    const void* RecordAddress(int record, const std::type_info& type) const;
    void ArrangeLines(int cursorRecord);
    void Decorate(int record, ListCell& cell) const;
    bool ClickDecoration(CPoint point);
    void ToggleCheck(int record);
    void SelectLines(int from, int to);

    struct Model;
    std::unique_ptr<Model> m_model;
};

}  // namespace tt
