/*
 * Shows the user's baskets as a list whose lines carry edit and delete buttons, inside a pane with
 * a caption and an import button. CVQBasketStore holds the data: the list fetches the baskets from
 * it and passes selections, edits and deletions back. Changes return as notices to OnTradeNotify,
 * which either rebuilds the lines through Reload or just repaints them. The cursor and the store's
 * current basket are kept in step, and m_current remembers which basket this list last made
 * current.
 */
#include "trading/baskets/basketstore/view/CombList.h"

#include "base/Format.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/core/api/AcctInfo.h"

namespace tt::baskets {
namespace {

using Column = ListColumn<VQCOMBHEAD>;
// Figures this close to zero count as none: 0.00004 leaves a cell blank, while 1.5 is shown as
// 1.50.
constexpr double kTiny = 0.00005;

std::string GroupText(const VQCOMBHEAD& head)
{
    // Both long-short kinds, by quantity and by weight, get the same mark; other kinds stay empty.
    return head.kind == COMB_KIND_LONG_SHORT_QUANTITY || head.kind == COMB_KIND_LONG_SHORT_WEIGHT ? "多空" : "";
}

std::string ClassifyText(const VQCOMBHEAD& head)
{
    switch (CVQBasketStore::GetCombClassify(head)) {
    case COMB_CLASSIFY_QUANTITY: return "数量";
    case COMB_CLASSIFY_WEIGHT: return "权重";
    default: return " ";
    }
}

/// The basket's own quote, which the index calculation keeps.
std::optional<stock_hq> OwnQuote(const VQCOMBHEAD& head)
{
    return quotes::GetQuoteByCode(head.code.view(), head.market.view());
}

std::vector<Column> CombColumns()
{
    const auto blank = [](const VQCOMBHEAD&) { return std::string(); };
    const auto icon = [](StockIcon picture) {
        // The cell receives a pointer to the bitmap inside this closure, so the pointer is valid
        // just as long as the column function that owns it.
        return [bitmap = CBitmap(picture)](const VQCOMBHEAD&, ListCell& cell) { cell.icon = &bitmap; };
    };
    // A figure of the basket's own quote, 0 while it has none.
    const auto ownQuoteColumn = [blank](std::string_view caption, int field,
                                        void (*show)(double figure, ListCell& cell)) -> Column {
        // The quote is looked up when the cell is filled and is not stored with the line, which is
        // why OnTradeNotify can bring in new figures with a repaint alone.
        return {caption, 88, blank, {.align = ListAlign::Right}, [field, show](const VQCOMBHEAD& head, ListCell& cell) {
                    const auto quote = OwnQuote(head);
                    show(quote ? (*quote)[field] : 0, cell);
                }};
    };
    return {
        {"组合名称", 88, &VQCOMBHEAD::name},
        {"类别", 40, GroupText},
        {"分类", 40, ClassifyText},
        {"样本数", 56, &VQCOMBHEAD::memberCount},
        {"应用", 128, [](const VQCOMBHEAD&) { return std::string("All"); }},
        {"修改日期", 72, &VQCOMBHEAD::modifiedDate, {.format = ListFormat::Date}},
        {"修改", 32, blank, {.id = CVQList_CombInfo::kModify, .align = ListAlign::Center}, icon(StockIcon::Edit)},
        {"删除", 32, blank, {.id = CVQList_CombInfo::kDelete, .align = ListAlign::Center}, icon(StockIcon::Delete)},
        ownQuoteColumn("市值", Field::BasketValue,
                       [](double value, ListCell& cell) { cell.text = value > kTiny ? Format("%0.2f", value) : " "; }),
        ownQuoteColumn("涨幅%%", Field::ChangePercent,
                       [](double change, ListCell& cell) {
                           // A change of -1.234 reads -1.23% in green and 0.5 reads 0.50% in red;
                           // within kTiny of zero the cell is blank and its colour is 0.
                           cell.text = std::abs(change) > kTiny ? Format("%0.2f%%", change) : " ";
                           cell.textColor = change > kTiny    ? trading::TradeColor::Red
                                            : change < -kTiny ? trading::TradeColor::Green
                                                              : 0;
                       }),
        {"备注", 88, blank},
    };
}

}  // namespace

int CVQList_CombInfo::OnCreate()
{
    // The base has to succeed first, because the registration below hands this window's handle to
    // the store.
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    SetListItemOrder(true, 24);
    SetHeadDef(CombColumns());
    EnableSort(false);
    // The manager answers at once with the baskets it has loaded so far.
    CVQBasketStore::GetInstance().RegObserver(GetSafeHwnd());
    Reload();
    return 0;
}

void CVQList_CombInfo::Reload()
{
    // Read before the new data goes in, so that the old place is still known if the current basket
    // is no longer listed.
    const int cursor = GetCursorLine();
    SetListData(CVQBasketStore::GetInstance().GetVQCombHeadInfoByType(COMB_TYPE_USER));
    const auto current = CVQBasketStore::GetInstance().GetCurCombInfo();
    int line = -1;
    for (int n = 0; n < GetLineCount() && current; ++n)
        if (const VQCOMBHEAD* head = GetItemData<VQCOMBHEAD>(n); head && head->id == current->id)
            line = n;
    SetCursorLine(line >= 0 ? line : std::min(std::max(cursor, 0), GetLineCount() - 1), false);
    // The line under the cursor is the current basket, so that the charts show what the list marks.
    if (line < 0)
        if (const VQCOMBHEAD* head = GetItemData<VQCOMBHEAD>(GetCursorLine())) {
            // Set ahead of the call to the store, so that a selection of this same basket arriving
            // meanwhile is not reported a second time.
            m_current = head->id;
            CVQBasketStore::GetInstance().SetCurCombInfo(*head);
        }
    Invalidate();
}

void CVQList_CombInfo::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    // Events other than COMB_VALUES may concern the baskets themselves, so the lines are fetched
    // anew. lParam is tested before NoticeOf reads it; a COMB_NOTIFY without one ends in the
    // repaint below.
    if (wParam == COMB_CURRENT_CHANGED || (wParam == COMB_NOTIFY && lParam && NoticeOf(lParam).event != COMB_VALUES))
        return Reload();
    if (wParam == COMB_NOTIFY)
        Invalidate();  // the figures come from the baskets' own quotes
}

void CVQList_CombInfo::OnChangedSelectItem(int line)
{
    const VQCOMBHEAD* head = GetItemData<VQCOMBHEAD>(line);
    // Comparing ids rather than lines keeps a basket that merely moved to another line from being
    // set again.
    if (head && head->id != m_current) {
        m_current = head->id;
        CVQBasketStore::GetInstance().SetCurCombInfo(*head);
    }
    CVQList_Base::OnChangedSelectItem(line);
}

void CVQList_CombInfo::Press(int line, Column column)
{
    const VQCOMBHEAD* shown = GetItemData<VQCOMBHEAD>(line);
    if (!shown)
        return;
    // Copied: the editor and the deletion both renew this very list.
    const VQCOMBHEAD head = *shown;
    if (column == kModify)
        CVQBasketStore::GetInstance().ModifyCombInfo(head, COMB_TYPE_USER);
    else if (column == kDelete)
        CVQBasketStore::GetInstance().DeleteCombInfo(head, COMB_TYPE_USER);
}

void CVQList_CombInfo::OnLButtonDown(UINT flags, CPoint point)
{
    CVQList_Base::OnLButtonDown(flags, point);
    const int line = GetRecordFromPoint(point);
    // The order-number column, when it has a width, is counted as column 0. A click on it gives 0
    // - 1 = -1 and is turned away below, and the first data column gives 1 - 1 = 0.
    const int column = GetColumnFromPoint(point) - (GetListItemOrderWidth() > 0 ? 1 : 0);
    const auto& order = GetHeadOrder();
    if (line < 0 || column < 0 || column >= static_cast<int>(order.size()))
        return;
    // The order maps a place on the screen to the index of its head, so the buttons are recognised
    // by id wherever their columns stand.
    const int id = GetHeads()[static_cast<std::size_t>(order[static_cast<std::size_t>(column)])].id;
    if (id == kModify || id == kDelete)
        Press(line, static_cast<Column>(id));
}

void CVQList_CombInfo::OnLButtonDblClk(UINT flags, CPoint point)
{
    // The download dialog comes first: the members' history is only on this machine once it was asked for, and
    // "直接计算" goes straight on.
    if (GetRecordFromPoint(point) >= 0 && GetCursorLine() >= 0)
        CVQBasketStore::GetInstance().DownLoadAllCombData();
    CVQList_Base::OnLButtonDblClk(flags, point);
}

void CVQWnd_CombInfo::CreateCtrl()
{
    // Both pointers are null until this has run, so the controls must be created before
    // ResetCtrlPos places them.
    m_caption = &m_group.AddLabel("组合名称");
    m_import = &m_group.AddButton("文件导入", kImport);
    m_list.Create("", this, -1);
    m_list.ShowWindow(true);
}

void CVQWnd_CombInfo::ResetCtrlPos(const CRect& area)
{
    m_caption->Place({area.left + 7, area.top + 8, area.left + 107, area.top + 26});
    // The button is 80 wide and follows the right edge: in an area from 0 to 400 it spans 315 to
    // 395.
    m_import->Place({area.right - 85, area.top + 6, area.right - 5, area.top + 26});
    m_list.MoveWindow({area.left + 5, area.top + 32, area.right - 5, area.bottom - 5});
}

void CVQWnd_CombInfo::OnCtrlGroupCommand(UINT id)
{
    if (id == kImport)
        CVQBasketStore::GetInstance().CreateComb();
}

}  // namespace tt::baskets
