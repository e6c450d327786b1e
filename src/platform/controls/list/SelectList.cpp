#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "platform/controls/list/ListPainter.h"
#include "platform/controls/list/SelectListModel.h"

#include <algorithm>
#include <stdexcept>

namespace tt {

using platform::kGlyphWidth;

CVQSelectList::CVQSelectList() : m_model(std::make_unique<Model>()) {}

CVQSelectList::~CVQSelectList() = default;

void CVQSelectList::SetHeads(std::vector<VQLISTCTRL_HEAD> heads, const std::type_info& type)
{
    Model& model = *m_model;
    // Lists that set their columns at every refresh keep the user's order and sorting.
    const bool sameColumns =
        std::ranges::equal(heads, model.heads, {}, &VQLISTCTRL_HEAD::title, &VQLISTCTRL_HEAD::title);
    model.heads = std::move(heads);
    model.headType = &type;
    model.ReadBoundWidths();
    if (!sameColumns) {
        SetHeadOrder({});
        SortList(-1, SortOrder::None);
    }
    Invalidate();
}

std::span<VQLISTCTRL_HEAD> CVQSelectList::GetHeads()
{
    return m_model->heads;
}

void CVQSelectList::SetHeadOrder(std::span<const int> order)
{
    std::vector<int> indexes(m_model->heads.size());
    std::iota(indexes.begin(), indexes.end(), 0);
    order = order.first(std::min(order.size(), indexes.size()));
    if (std::ranges::is_permutation(order, indexes))
        indexes.assign(order.begin(), order.end());
    m_model->headOrder = std::move(indexes);
    Invalidate();
}

const std::vector<int>& CVQSelectList::GetHeadOrder() const
{
    return m_model->headOrder;
}

void CVQSelectList::SetListItemOrder(bool show, int width, std::string_view title)
{
    m_model->numbered = show;
    m_model->numberHead.width = width;
    m_model->numberHead.title = title;
    m_model->ReadBoundWidths();
    Invalidate();
}

int CVQSelectList::GetListColumnOfHead(int head) const
{
    const Model& model = *m_model;
    const auto place = std::ranges::find(model.headOrder, head);
    return place == model.headOrder.end()
               ? -1
               : static_cast<int>(place - model.headOrder.begin()) + (model.numbered ? 1 : 0);
}

int CVQSelectList::GetListItemOrderWidth() const
{
    return m_model->numberHead.width;
}

void CVQSelectList::BindHeadWidths(std::span<std::int32_t> widths, std::span<std::uint8_t> hidden)
{
    m_model->boundWidths = widths;
    m_model->boundHidden = hidden;
    m_model->ReadBoundWidths();
    Invalidate();
}

void CVQSelectList::SetRows(RowArray rows)
{
    m_model->rows = std::move(rows);
    m_model->checked.clear();
    m_model->selected.clear();
    m_model->images.clear();
    ArrangeLines(-1);
}

void CVQSelectList::ClearListData()
{
    SetRows({});
}

void CVQSelectList::ArrangeLines(int cursorRecord)
{
    m_model->ArrangeLines();
    SetLineCount(m_model->LineCount());
    if (const int line = cursorRecord < 0 ? -1 : m_model->LineOf(cursorRecord); line >= 0) {
        const int firstLine = GetFirstLine();
        SetCursorLine(line, false);
        SetFirstLine(firstLine);
    }
    Invalidate();
}

int CVQSelectList::GetRecordCount() const
{
    return m_model->RecordCount();
}

int CVQSelectList::GetDataBufferRecord(int line) const
{
    return m_model->RecordOf(line);
}

int CVQSelectList::GetListRecord(int record) const
{
    return m_model->LineOf(record);
}

const void* CVQSelectList::RecordAddress(int record, const std::type_info& type) const
{
    if (!m_model->HasRecord(record))
        return nullptr;
    if (type != *m_model->rows.type)
        throw std::logic_error("the list holds rows of another type");
    return m_model->Row(record);
}

void CVQSelectList::EnableSort(bool on)
{
    m_model->sortable = on;
}

int CVQSelectList::GetHeadOfListColumn(int column) const
{
    return m_model->HeadIndex(column);
}

int CVQSelectList::GetSortHead() const
{
    return m_model->sortOrder == SortOrder::None ? -1 : m_model->sortHead;
}

SortOrder CVQSelectList::GetSortOrder() const
{
    return m_model->sortOrder;
}

void CVQSelectList::SortList(int head, SortOrder order)
{
    m_model->sortHead = head;
    m_model->sortOrder = order;
    ArrangeLines(GetDataBufferRecord(GetCursorLine()));
}

void CVQSelectList::EnableCheck(bool on)
{
    m_model->checkable = on;
    Invalidate();
}

bool CVQSelectList::GetCheck(int record) const
{
    return m_model->checked.contains(record);
}

void CVQSelectList::SetCheck(int record, bool checked)
{
    if (checked && m_model->HasRecord(record))
        m_model->checked.insert(record);
    else
        m_model->checked.erase(record);
    Invalidate();
}

void CVQSelectList::SetRecordImage(int record, CBitmap image)
{
    if (image.IsNull() || !m_model->HasRecord(record))
        m_model->images.erase(record);
    else
        m_model->images[record] = std::move(image);
    Invalidate();
}

std::vector<int> CVQSelectList::GetCheckedRecords() const
{
    return m_model->InLineOrder(m_model->checked);
}

void CVQSelectList::ToggleCheck(int record)
{
    if (record < 0 || !CanChangeCheck(record))
        return;
    const bool checked = !GetCheck(record);
    for (int member = m_model->EndOfBranch(record) - 1; member >= record; --member)
        SetCheck(member, checked);
    OnCheckChanged(record);
}

void CVQSelectList::EnableMultiSelect(bool on)
{
    m_model->multiSelect = on;
}

std::vector<int> CVQSelectList::GetSelectedRecords() const
{
    if (m_model->selected.empty() && GetCursorLine() >= 0)
        return {GetDataBufferRecord(GetCursorLine())};
    return m_model->InLineOrder(m_model->selected);
}

void CVQSelectList::SelectLines(int from, int to)
{
    m_model->selected.clear();
    for (int line = std::max(0, std::min(from, to)); from != to && line <= std::max(from, to); ++line) {
        if (const int record = GetDataBufferRecord(line); record >= 0)
            m_model->selected.insert(record);
    }
    m_model->anchorLine = from;
    Invalidate();
}

void CVQSelectList::SetTreeRelation(std::vector<VQLISTCTRL_TREERELATION> relations)
{
    m_model->tree = std::move(relations);
    ArrangeLines(-1);
}

const std::vector<VQLISTCTRL_TREERELATION>& CVQSelectList::GetTreeRelation() const
{
    return m_model->tree;
}

void CVQSelectList::SetCollapsed(int record, bool collapsed)
{
    if (!m_model->IsTree() || !m_model->HasRecord(record))
        return;
    const int cursorRecord = GetDataBufferRecord(GetCursorLine());
    if (collapsed && cursorRecord > record && cursorRecord < m_model->EndOfBranch(record))
        SetCursorLine(GetListRecord(record));
    if (record < std::ssize(m_model->tree))  // the selection handler may have refilled the list
        m_model->tree[record].collapsed = collapsed;
    ArrangeLines(GetDataBufferRecord(GetCursorLine()));
}

bool CVQSelectList::OnGetListHeadColumeInfo(int column, ListHead& head)
{
    Model& model = *m_model;
    const VQLISTCTRL_HEAD* definition = model.HeadOf(column);
    if (!definition)
        return false;
    const int decoration = column == model.DecoratedColumn() ? model.DecorationRoom() : 0;
    head.caption = definition->title;
    head.width = definition->hidden ? 0 : definition->width + decoration;
    head.align = definition->align.value_or(ListAlign::Left);
    head.growsToText = definition->growsToText;
    if (model.sortHead >= 0 && model.HeadIndex(column) == model.sortHead)
        head.sortMark = model.sortOrder;
    return true;
}

void CVQSelectList::OnGetListItemInfo(ListCell& cell)
{
    Model& model = *m_model;
    const VQLISTCTRL_HEAD* head = model.HeadOf(cell.column);
    const int record = model.RecordOf(cell.line);
    if (!head || record < 0 || !model.Readable())
        return;

    const void* row = model.Row(record);
    cell.text = head->value ? head->Text(row) : std::to_string(cell.line + 1);
    if (head->format == ListFormat::Percentage) {
        cell.bar = ToDouble(cell.text);
        cell.align = ListAlign::Center;
    }
    if ((model.checkable || model.IsTree() || !model.images.empty()) && cell.column == model.DecoratedColumn())
        Decorate(record, cell);
    if (head->decorate)
        head->decorate(row, cell);
    OnGetRecordItemInfo(*head, record, cell);
    if (model.selected.contains(record)) {
        cell.back1 = m_listColor.selection.back1;
        cell.back2 = m_listColor.selection.back2;
    }
}

void CVQSelectList::Decorate(int record, ListCell& cell) const
{
    if (m_model->checkable)
        cell.check = GetCheck(record);
    if (const auto image = m_model->images.find(record); image != m_model->images.end())
        cell.icon = &image->second;
    if (!m_model->IsTree())
        return;
    const VQLISTCTRL_TREERELATION& relation = m_model->tree[record];
    cell.level = relation.level;
    cell.align = ListAlign::Left;
    if (!relation.icon.IsNull() && !cell.icon)
        cell.icon = &relation.icon;
    if (m_model->EndOfBranch(record) > record + 1)
        cell.collapsed = relation.collapsed;
}

void CVQSelectList::OnChangedSelectItem(int line)
{
    if (const auto handler = onSelect)
        handler(line);
}

void CVQSelectList::OnLButtonDblClkOnListRecord(int line)
{
    if (const auto handler = onActivate)
        handler(line);
}

void CVQSelectList::OnSetListHeadSort(int column)
{
    if (!m_model->sortable)
        return;
    const int head = m_model->HeadIndex(column);
    const SortOrder order = head == m_model->sortHead ? m_model->sortOrder : SortOrder::None;
    SortList(head, order == SortOrder::None         ? SortOrder::Descending
                   : order == SortOrder::Descending ? SortOrder::Ascending
                                                    : SortOrder::None);
}

void CVQSelectList::OnSetListHeadColumeWidth(int column, int width)
{
    if (column == m_model->DecoratedColumn())
        width = std::max(1, width - m_model->DecorationRoom());
    if (VQLISTCTRL_HEAD* head = m_model->HeadOf(column))
        head->width = width;
    m_model->WriteBoundWidths();
}

void CVQSelectList::OnAdjustHeadOrder(int from, int to)
{
    const int moved = m_model->HeadIndex(from);
    if (moved < 0 || m_model->HeadIndex(to) < 0)
        return;
    std::vector<int>& order = m_model->headOrder;
    std::erase(order, moved);
    order.insert(order.begin() + to - (m_model->numbered ? 1 : 0), moved);
}

void CVQSelectList::SwapHeads(int column, int other)
{
    const int numbered = m_model->numbered ? 1 : 0;
    const auto places = std::ssize(m_model->headOrder);
    if (column == other || std::min(column, other) < numbered || std::max(column, other) - numbered >= places)
        return;
    std::swap(m_model->headOrder[column - numbered], m_model->headOrder[other - numbered]);
    Invalidate();
}

bool CVQSelectList::OnVQProcessor(UINT command, CommandValue argument)
{
    using namespace ListCommand;
    const int before = GetCursorLine();
    if (m_model->IsTree() && (command == ColumnLeft || command == ColumnRight)) {
        SetCollapsed(GetDataBufferRecord(before), command == ColumnLeft);
        return true;
    }
    static constexpr UINT kSelecting[] = {SelectUp, SelectDown, SelectPageUp, SelectPageDown, SelectHome, SelectEnd};
    const bool extends = m_model->multiSelect && std::ranges::count(kSelecting, command) > 0;
    const int anchor = m_model->selected.empty() ? before : m_model->anchorLine;
    if (command == Enter)  // may destroy the list
        return CVQListCtrl::OnVQProcessor(command, argument);
    if (!CVQListCtrl::OnVQProcessor(command, argument))
        return false;
    if (GetCursorLine() != before)
        SelectLines(extends ? anchor : GetCursorLine(), GetCursorLine());
    return true;
}

void CVQSelectList::OnKeyDown(UINT key)
{
    if (key == VK_SPACE && m_model->checkable)
        ToggleCheck(GetDataBufferRecord(GetCursorLine()));
    else if (key == 'A' && IsCtrlDown() && m_model->multiSelect)
        SelectLines(0, GetLineCount() - 1);
    else
        CVQListCtrl::OnKeyDown(key);
}

void CVQSelectList::OnLButtonDown(UINT flags, CPoint point)
{
    Model& model = *m_model;
    if (const int line = GetRecordFromPoint(point); line >= 0 && model.multiSelect) {
        const int cursor = GetCursorLine() < 0 ? line : GetCursorLine();
        if (flags & MK_SHIFT) {
            SelectLines(model.selected.empty() ? cursor : model.anchorLine, line);
        } else if (flags & MK_CONTROL) {
            if (model.selected.empty() && cursor != line)
                model.selected.insert(model.RecordOf(cursor));
            if (!model.selected.erase(model.RecordOf(line)))
                model.selected.insert(model.RecordOf(line));
            model.anchorLine = line;
            Invalidate();
        } else {
            SelectLines(line, line);
        }
    }
    if (!ClickDecoration(point))
        CVQListCtrl::OnLButtonDown(flags, point);
}

void CVQSelectList::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (!ClickDecoration(point))
        CVQListCtrl::OnLButtonDblClk(flags, point);
}

bool CVQSelectList::ClickDecoration(CPoint point)
{
    const int line = GetRecordFromPoint(point);
    const int record = GetDataBufferRecord(line);
    if (record < 0)
        return false;
    ListCell cell;
    Decorate(record, cell);
    CRect rest = GetItemRect(line, m_model->DecoratedColumn());
    const bool onFoldMark = rest.CutLeft(platform::TreeIndent(cell.level)).PtInRect(point) && cell.collapsed;
    const bool onCheckBox = cell.check && rest.CutLeft(kGlyphWidth).PtInRect(point);
    if (onFoldMark || onCheckBox)
        SetFocus();
    if (onFoldMark)
        SetCollapsed(record, !*cell.collapsed);
    else if (onCheckBox)
        ToggleCheck(record);
    return onFoldMark || onCheckBox;
}

void CVQSelectList::OnRButtonUp(UINT flags, CPoint point)
{
    if (!GetHeadRect().PtInRect(point)) {
        CVQListCtrl::OnRButtonUp(flags, point);
        return;
    }
    const auto shown = std::ranges::count(m_model->heads, false, &VQLISTCTRL_HEAD::hidden);
    CMenu menu;
    for (int column = 0; const VQLISTCTRL_HEAD* head = m_model->HeadOf(column); ++column) {
        const auto toggle = [this, column] {
            if (VQLISTCTRL_HEAD* chosen = m_model->HeadOf(column))
                chosen->hidden = !chosen->hidden;
            m_model->WriteBoundWidths();
            Invalidate();
        };
        menu.Add(head->title, toggle).Check(!head->hidden).Enable(head->hidden || shown > 1);
    }
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

}  // namespace tt
