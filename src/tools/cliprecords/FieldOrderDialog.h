#pragma once

// "设置栏目顺序": which field of a pasted line goes to which field of the record.

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectList.h"
#include "tools/cliprecords/LineConvert.h"

namespace tt::cliprecords {

#pragma pack(push, 1)
/// A line of either list: the record field, or -1 for a field of the line that is dropped.
struct FieldHeadRow {
    std::int32_t field = -1;
    FixedText<64> title;
};
#pragma pack(pop)
static_assert(sizeof(FieldHeadRow) == 68);

class CVQDlg_SetFieldHead : public CVQDialog {
public:
    CVQDlg_SetFieldHead(const RecordLayout& layout, FieldOrder order, int languageGroup = 0);

    /// After "确定": the record field of each field of a line.
    const FieldOrder& Order() const { return m_order; }

    /// "加入>>": the offered field before the chosen line of the order, unless it is there already.
    void AddField();
    /// "加入无效项": a dropped field of the line before the chosen line.
    void AddSkipped();
    /// "全部加入": every offered field that the order lacks, at its end.
    void AddAllFields();
    /// "删除全部": an empty order, which drops every field of a line.
    void RemoveAllFields();
    /// "<<删除".
    void RemoveField();
    /// "上移" and "下移".
    void MoveField(int step);

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    void InsertIntoOrder(const FieldHeadRow& row);
    void ShowOrder(int cursor);
    FieldHeadRow RowOf(int field) const;

    const RecordLayout& m_layout;
    FieldOrder m_order;
    std::vector<FieldHeadRow> m_orderRows;
    CVQSelectList m_offered;
    CVQSelectList m_chosen;
};

}  // namespace tt::cliprecords
