/*
 * Lists the holding lines of the view's figures and paints a band of totals beneath them.
 * ShowLines takes the lines and widens columns until the totals fit; OnGetListRectPos cuts the
 * band from the list's area, and OnUpdateNoListRect paints it, with BandCell placing each total
 * under its column. The totals are worked out from the view's figures both for the widths and for
 * each painting, so those figures must already match the lines when ShowLines is called.
 */
#include "info/portfolio/HoldingList.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/KeyTable.h"
#include "frameworkapi/ui/Menu.h"
#include "info/portfolio/BookView.h"
#include "info/portfolio/Money.h"
#include "quotes/hub/api/ClassMenus.h"

#include <algorithm>
#include <array>

namespace tt::portfolio {
namespace {

/// The holdings' columns, in table order.
enum HoldingHead {
    // The order is shared with HoldingColumns, and ShowLines uses these values as indexes into the
    // heads: a column added or moved in one must be added or moved in the other.
    kCodeHead,
    kNameHead,
    kQuantityHead,
    kCostPriceHead,
    kLastPriceHead,
    kCostValueHead,
    kMarketValueHead,
    kProfitHead,
    kRateHead,
    kShareHead,
    kHoldingHeads
};

/// The holdings' columns after the line numbers; the totals are drawn in a band under the lines.
std::vector<ListColumn<HoldLine>> HoldingColumns()
{
    // The member pointer is captured by value because the formatter is called after this function
    // has returned.
    const auto money = [](double HoldLine::*field) {
        return [field](const HoldLine& line, ListCell& cell) { cell.text = MoneyText(line.*field); };
    };
    return {
        {"代码", 60, &HoldLine::code},
        {"品种名称", 80, &HoldLine::name},
        {"持仓数量",
         80,
         &HoldLine::quantity,
         {},
         [](const HoldLine& line, ListCell& cell) { cell.text = Format("%ld", static_cast<long>(line.quantity)); }},
        {"成本价",
         60,
         &HoldLine::costPrice,
         {},
         [](const HoldLine& line, ListCell& cell) { cell.text = CostPriceText(line.costPrice); }},
        {"最新价",
         60,
         &HoldLine::endPrice,
         {},
         [](const HoldLine& line, ListCell& cell) { cell.text = PriceText(line.endPrice); }},
        {"成本值", 100, &HoldLine::costValue, {}, money(&HoldLine::costValue)},
        {"市值", 100, &HoldLine::marketValue, {}, money(&HoldLine::marketValue)},
        {"浮动盈亏", 80, &HoldLine::floatingProfit, {}, money(&HoldLine::floatingProfit)},
        {"利润率",
         60,
         &HoldLine::profitRate,
         {},
         [](const HoldLine& line, ListCell& cell) { cell.text = Format("%+4.2f%%", Rounded(line.profitRate, 2)); }},
        {"市值比重",
         60,
         &HoldLine::share,
         {},
         [](const HoldLine& line, ListCell& cell) { cell.text = Format("%4.2f%%", line.share); }},
    };
}

/// The columns of the band's totals, with their texts.
std::array<std::pair<int, const std::string*>, 7> TotalCells(const HoldingTotals& totals)
{
    // The pairs point into `totals`, so the caller must keep it in a named variable while it uses
    // them. The share column carries the combined profits text, not a sum of the shares.
    return {{
        {kQuantityHead, &totals.quantity},
        {kCostPriceHead, &totals.costPrice},
        {kCostValueHead, &totals.costValue},
        {kMarketValueHead, &totals.marketValue},
        {kProfitHead, &totals.floatingProfit},
        {kRateHead, &totals.profitRate},
        {kShareHead, &totals.profits},
    }};
}

/// A band cell lies this far inside its column's edges.
constexpr int kBandCellLeft = 1, kBandCellRight = 3, kBandCellMargins = kBandCellLeft + kBandCellRight;

}  // namespace

bool CVQList_InvestHold::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    if (!quotes::IsClassMenuCommand(command))
        return m_view.OnVQProcessor(command, argument);
    // The shown holdings go to the chosen list of the user's own securities.
    std::vector<quotes::VQLPARAM_STOCKCODE> codes;
    // All lines of the figures are sent, whichever line is selected.
    for (const HoldLine& line : m_view.Figures().lines)
        codes.push_back({.market = line.market, .code = line.code});
    return quotes::RunClassMenuCommand(command, codes).handled;
}

void CVQList_InvestHold::OnContextMenu(CPoint screenPoint)
{
    if (!m_view.Book())
        return;
    // This is null when no line is selected, which the entry for the current security handles by
    // being disabled.
    const HoldLine* line = GetSelectedData<HoldLine>();
    CMenu menu;
    // Shown as the book has always shown it, never offered.
    menu.Add(kExportToBookListCommand, "导出为投资品种行情").Enable(false);
    quotes::BuildSelfMenu(menu.AddPopup("导出为自选品种行情"), quotes::SelfMenu::AddTo);
    menu.AddSeparator();
    menu.Add("将数据复制到剪贴板", [this] {
        CopyTextToSysClipboard(HoldingsClipboardText(m_view.PeriodText(), m_view.Figures().lines));
        ShowSystemMessageInfo("数据已复制到系统剪贴板中!");
    });
    menu.AddSeparator();
    // The market and code are copied into the action, so it does not depend on the line still
    // existing when it runs.
    menu.Add("显示当前品种明细", [this, security = line ? std::optional(std::pair(line->market, line->code))
                                                        : std::nullopt] { m_view.NarrowJournal(security); })
        .Enable(line != nullptr);
    menu.Add("显示当前帐号资料", [this] { m_view.NarrowJournal(std::nullopt); });
    menu.AddSeparator();
    menu.Add(m_view.IsJournalShown() ? "关闭明细表" : "打开明细表",
             [this] { m_view.ShowJournal(!m_view.IsJournalShown()); });
    menu.Add("属性(&R)", [this] { m_view.ActivePropertyPage(); });
    menu.TrackPopupMenu(screenPoint, *this);
}

void CVQList_InvestHold::ShowLines(const std::vector<HoldLine>& lines)
{
    SetListData(lines);
    // A total is read whole, as the lines' numbers are: its column widens to it.
    const CFont digits = m_listFont.digits.Font();
    const std::span<VQLISTCTRL_HEAD> heads = GetHeads();
    const HoldingTotals totals = TotalsOf(m_view.Figures());
    // This loop only widens. A total 110 pixels wide needs 110 + 4 = 114, so a column of 100 grows
    // to 114 and one of 120 stays as it is.
    for (const auto& [head, text] : TotalCells(totals))
        heads[head].width = std::max(heads[head].width, digits.TextWidth(*text) + kBandCellMargins);
    Invalidate();
}

int CVQList_InvestHold::OnCreate()
{
    RegisterKeyTable(*this, kTabKeys);
    SetHeadDef(HoldingColumns());
    SetListItemOrder(true, kLineNumberWidth);
    SetListStyle(ListStyle::Head | ListStyle::Title);
    SetWindowText("投资汇总");
    return 0;
}

void CVQList_InvestHold::OnGetListRectPos(CDC& dc, CRect& rect)
{
    CVQSelectList::OnGetListRectPos(dc, rect);
    // The base class settles the rectangle first, then the band is taken off its bottom. With a
    // font 14 pixels high the band is 2 + 14 + 6 = 22 pixels.
    m_band = rect.CutBottom(2 + m_listFont.text.Font().Height() + 6);
}

CRect CVQList_InvestHold::BandCell(int head) const
{
    // A negative column means that the head is not shown. Only the left and right edges come from
    // the item rectangle; the top and bottom come from the band.
    const int column = GetListColumnOfHead(head);
    const CRect cell = column < 0 ? CRect{} : GetItemRect(-1, column);
    return cell.IsRectEmpty()
               ? CRect{}
               : CRect(cell.left + kBandCellLeft, m_band.top, cell.right - kBandCellRight, m_band.bottom - 1);
}

void CVQList_InvestHold::OnUpdateNoListRect(CDC& dc)
{
    if (m_band.IsRectEmpty())
        return;
    dc.FillSolidRect(m_band, m_listColor.row.back1);
    dc.Draw3dRect(m_band, COLOR_BTNFACE, COLOR_BTNFACE);
    const CRect nameCell = BandCell(kNameHead);
    // The name cell carries the caption; without it the band keeps just its background and frame.
    if (nameCell.IsRectEmpty())
        return;
    CDC band = dc.Clipped(m_band);
    const CFont previous = band.SelectObject(m_listFont.text.Font());
    band.DrawText("持股合计", nameCell.Moved({0, 2}), DT_CELL_LEFT, m_listColor.row.text);
    band.SelectObject(m_listFont.digits.Font());
    const HoldingTotals totals = TotalsOf(m_view.Figures());
    for (const auto& [head, text] : TotalCells(totals))
        band.DrawText(*text, BandCell(head).Moved({0, 4}), DT_CELL_RIGHT, m_listColor.row.text);
    // BandCell ends 3 pixels inside the column, so adding 2 puts the separator 1 pixel inside the
    // column's edge: a column ending at 200 has its cell end at 197 and its line at 199.
    for (int head = 0; head < kHoldingHeads; ++head)
        if (const CRect cell = BandCell(head); !cell.IsRectEmpty())
            band.Line({cell.right + 2, m_band.top + 1}, {cell.right + 2, m_band.bottom - 1},
                      CPen(m_listColor.verticalLine));
    band.SelectObject(previous);
}

}  // namespace tt::portfolio
