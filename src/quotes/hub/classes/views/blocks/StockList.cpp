/*
 * A sortable list shows securities by code, name and market and lets the row under the cursor be
 * dragged out. Its host supplies ready rows and decides afterwards whether the list is visible,
 * since each filling hides it.
 */
#include "quotes/hub/classes/views/blocks/StockList.h"

#include "base/Format.h"
#include "frameworkapi/framework/Language.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {

int CVQWndStockList::OnCreate()
{
    const int created = CVQSelectList::OnCreate();
    const auto title = [](std::string_view text) { return GetVFCLanguageString(ClassTextGroup::Lists, text); };
    SetListItemOrder(true, 34);
    EnableSort(true);
    SetHeadDef<StockListRow>({{title("代码"), 42, &StockListRow::code},
                              {title("证券名称"), 54, &StockListRow::name},
                              {title("市场"), 30, &StockListRow::market}});
    return created;
}

void CVQWndStockList::SetStocks(std::vector<StockListRow> stocks)
{
    SetListData(std::move(stocks));
    Show(false);
}

void CVQWndStockList::OnDrag(CPoint pressPoint)
{
    if (!GetListRect().PtInRect(pressPoint))
        return;
    // The payload is a single security under `kDragStock`, one of the two forms that the class
    // list beside it accepts. Without a row at the cursor no drag starts.
    if (const StockListRow* row = GetItemData<StockListRow>(GetCursorLine())) {
        VQLPARAM_STOCKCODE dragged;
        dragged.market = row->market;
        dragged.code = row->code;
        dragged.name = row->name;
        DragDropEnter(kDragStock, Format("%s %s", row->code, row->name), dragged);
    }
}

}  // namespace tt::quotes
