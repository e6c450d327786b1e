/*
 * Edits the order in which a pasted line's fields go to the record's fields. The constructor turns
 * the order it is given into rows, the buttons change only those rows, and `OnOK` writes them
 * back, so `Order` doesn't reflect an edit before then. Each change ends in `ShowOrder`, which
 * hands the rows to the list again.
 */
#include "tools/cliprecords/FieldOrderDialog.h"

#include <algorithm>

namespace tt::cliprecords {
namespace {

constexpr std::string_view kSkippedTitle = "无效域";
constexpr CSize kListSize{160, 240};

const std::vector<ListColumn<FieldHeadRow>> kColumns{
    {"栏目", 80, &FieldHeadRow::title},
};

void SetUp(CVQSelectList& list, std::string title)
{
    list.SetListStyle(ListStyle::Head | ListStyle::Title | ListStyle::FillWidth);
    list.SetListTitle(std::move(title));
    list.SetListItemOrder(true);
    list.SetHeadDef(kColumns);
}

}  // namespace

// The layout is kept by reference and has to outlive the dialog. The order is cut to
// `kMostOrderEntries`, and an index outside the layout becomes a skipped row, since `RowOf` gives
// it -1.
CVQDlg_SetFieldHead::CVQDlg_SetFieldHead(const RecordLayout& layout, FieldOrder order, int languageGroup)
    : CVQDialog("设置栏目顺序"), m_layout(layout), m_order(std::move(order))
{
    RegisterLanguageKeyID(languageGroup);
    m_order.resize(std::min(m_order.size(), kMostOrderEntries));
    for (const int field : m_order)
        m_orderRows.push_back(RowOf(field));
}

FieldHeadRow CVQDlg_SetFieldHead::RowOf(int field) const
{
    FieldHeadRow row;
    const bool known = field >= 0 && field < std::ssize(m_layout.fields);
    row.field = known ? field : -1;
    row.title = known ? std::string_view(m_layout.fields[field].title) : kSkippedTitle;
    return row;
}

void CVQDlg_SetFieldHead::OnInitDialog(Form& form)
{
    Form& offered = form.Column();
    offered.Row().Window(m_offered, kListSize);
    Form& buttons = form.Column();
    buttons.Row().Stretch();
    buttons.Row().Button("加入>>", [this] { AddField(); });
    buttons.Row().Button("加入无效项", [this] { AddSkipped(); });
    buttons.Row().Button("全部加入", [this] { AddAllFields(); });
    buttons.Row().Button("<<删除", [this] { RemoveField(); });
    buttons.Row().Button("删除全部", [this] { RemoveAllFields(); });
    buttons.Row().Button("上移", [this] { MoveField(-1); });
    buttons.Row().Button("下移", [this] { MoveField(1); });
    buttons.Row().Stretch();
    Form& chosen = form.Column();
    chosen.Row().Window(m_chosen, kListSize);

    SetUp(m_offered, "列表栏目");
    std::vector<FieldHeadRow> fields;
    for (int n = 0; n < std::ssize(m_layout.fields); ++n)
        fields.push_back(RowOf(n));
    m_offered.SetListData(std::move(fields));
    SetUp(m_chosen, "剪切板栏目");
    ShowOrder(-1);
}

// A negative cursor shows the rows without placing the cursor, as after clearing or adding in
// bulk.
void CVQDlg_SetFieldHead::ShowOrder(int cursor)
{
    m_chosen.SetListDataPointer(m_orderRows);
    if (cursor >= 0)
        m_chosen.SetCursorLine(cursor, false);
}

void CVQDlg_SetFieldHead::InsertIntoOrder(const FieldHeadRow& row)
{
    if (m_orderRows.size() >= kMostOrderEntries)
        return;
    // The list's cursor line is translated to a position in the data before it indexes
    // `m_orderRows`; a negative one counts as no chosen line.
    const int cursor = m_chosen.GetDataBufferRecord(m_chosen.GetCursorLine());
    // With rows A and B and the cursor on B, the new row goes between them.
    const auto at = cursor >= 0 ? m_orderRows.begin() + cursor : m_orderRows.end();
    const int placed = static_cast<int>(m_orderRows.insert(at, row) - m_orderRows.begin());
    ShowOrder(placed);
}

void CVQDlg_SetFieldHead::AddField()
{
    const FieldHeadRow* offered = m_offered.GetSelectedData<FieldHeadRow>();
    if (!offered)
        return;
    const bool present =
        std::ranges::any_of(m_orderRows, [&](const FieldHeadRow& row) { return row.field == offered->field; });
    if (!present)
        InsertIntoOrder(*offered);
}

// Unlike `AddField` this looks for no duplicate, because several fields of a line may be dropped.
void CVQDlg_SetFieldHead::AddSkipped()
{
    InsertIntoOrder(RowOf(-1));
}

void CVQDlg_SetFieldHead::AddAllFields()
{
    for (int field = 0; field < std::ssize(m_layout.fields) && m_orderRows.size() < kMostOrderEntries; ++field)
        if (std::ranges::none_of(m_orderRows, [&](const FieldHeadRow& row) { return row.field == field; }))
            m_orderRows.push_back(RowOf(field));
    ShowOrder(-1);
}

void CVQDlg_SetFieldHead::RemoveAllFields()
{
    m_orderRows.clear();
    ShowOrder(-1);
}

void CVQDlg_SetFieldHead::RemoveField()
{
    const int cursor = m_chosen.GetDataBufferRecord(m_chosen.GetCursorLine());
    if (cursor < 0)
        return;
    m_orderRows.erase(m_orderRows.begin() + cursor);
    // The cursor stays at the same position, or moves to the new last row: removing row 2 of 0 to
    // 2 leaves it on 1. Removing the only row gives -1, which sets no cursor.
    ShowOrder(std::min(cursor, static_cast<int>(m_orderRows.size()) - 1));
}

void CVQDlg_SetFieldHead::MoveField(int step)
{
    const int cursor = m_chosen.GetDataBufferRecord(m_chosen.GetCursorLine());
    const int other = cursor + step;
    if (cursor < 0 || other < 0 || other >= std::ssize(m_orderRows))
        return;
    std::swap(m_orderRows[cursor], m_orderRows[other]);
    // The cursor follows the moved row, so pressing the button again moves the same row further.
    ShowOrder(other);
}

bool CVQDlg_SetFieldHead::OnOK()
{
    m_order.clear();
    // The plus yields a temporary int, so `push_back` gets no reference to a member of a packed
    // struct.
    for (const FieldHeadRow& row : m_orderRows)
        m_order.push_back(+row.field);
    return true;
}

}  // namespace tt::cliprecords
