#pragma once

#include "frameworkapi/controls/SelectList.h"

#include <map>
#include <set>

namespace tt {

/// The rows and columns of a record list, and the order in which they are shown.
struct CVQSelectList::Model {
    Model();

    int RecordCount() const { return static_cast<int>(rows.count); }
    bool HasRecord(int record) const { return record >= 0 && record < RecordCount(); }
    const void* Row(int record) const { return static_cast<const std::byte*>(rows.first) + record * rows.stride; }
    /// Whether the columns were made for the type of the rows; while both are being replaced they are not.
    bool Readable() const { return rows.type && headType && *rows.type == *headType; }

    /// Sorts and folds the records into lines.
    void ArrangeLines();
    int LineCount() const { return lines ? static_cast<int>(lines->size()) : RecordCount(); }
    int RecordOf(int line) const;
    int LineOf(int record) const;
    /// The records of a set in the order of their lines; folded ones come last.
    std::vector<int> InLineOrder(const std::set<int>& records) const;

    bool IsTree() const { return !tree.empty() && tree.size() == rows.count; }
    /// The record after the last one below `record`.
    int EndOfBranch(int record) const;

    /// The index into `heads` of a displayed column; -1 for the line numbers and for no column.
    int HeadIndex(int column) const;
    VQLISTCTRL_HEAD* HeadOf(int column);
    /// The displayed column that carries check boxes, pictures and fold marks.
    int DecoratedColumn() const;
    /// What that column gives its check boxes and pictures beside its own width.
    int DecorationRoom() const;
    /// Takes widths and hidden flags from the bound arrays, or gives them back.
    void ReadBoundWidths();
    void WriteBoundWidths();

    RowArray rows;
    std::vector<VQLISTCTRL_HEAD> heads;
    const std::type_info* headType = nullptr;
    std::vector<int> headOrder;
    VQLISTCTRL_HEAD numberHead;
    bool numbered = false;
    std::span<std::int32_t> boundWidths;
    std::span<std::uint8_t> boundHidden;

    std::optional<std::vector<int>> lines;  // none while each record is on its own line, as in long tick lists
    std::vector<VQLISTCTRL_TREERELATION> tree;
    bool sortable = false;
    int sortHead = -1;
    SortOrder sortOrder = SortOrder::None;

    bool checkable = false;
    std::set<int> checked;
    std::map<int, CBitmap> images;
    bool multiSelect = false;
    std::set<int> selected;
    int anchorLine = -1;

private:
    void AppendBranches(int from, int to, const std::vector<ListValue>& keys);
};

}  // namespace tt
