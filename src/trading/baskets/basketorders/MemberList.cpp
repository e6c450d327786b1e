/*
 * Lists a basket's members with what a buy and a sell basket would order of each, under a band
 * that sums the basket up. The constructor fixes the columns once; their callbacks read the line
 * they get, and the direction and price-choice columns also read the rules and account type held
 * by the list. ShowLines replaces rules, summary and rows together and needs the label that
 * OnCreate adds.
 */
#include "trading/baskets/basketorders/MemberList.h"

#include "base/Format.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "trading/baskets/basketorders/LegCells.h"
#include "trading/core/api/ListClipboard.h"

#include <algorithm>

namespace tt::trading::basketorders {

using namespace TradeColor;

CVQList_CombStockHQ::CVQList_CombStockHQ()
{
    using Line = MemberLine;
    std::vector<ListColumn<Line>> columns({
        {"代码", 64, [](const Line& line) { return line.buy.code.str(); }},
        {"名称", 76, [](const Line& line) { return line.buy.name.str(); }},
        {"权重",
         52,
         [](const Line& line) { return line.buy.weight * 100; },
         {.decimals = 2},
         [](const Line& line, ListCell& cell) {
             // The weight is a fraction shown as a percentage, so 0.0525 gives "5.25%". Without a
             // positive weight the cell is blank, not "0.00%".
             if (line.buy.weight <= 0)
                 cell.text = " ";
             else
                 cell.text += "%";
         }},
        {"样本数量", 64, [](const Line& line) { return std::int64_t{line.buy.target}; }},
        {"涨幅",
         56,
         [](const Line& line) { return line.buy.changeRatio * 100; },
         {.decimals = 2},
         [](const Line& line, ListCell& cell) { LegChangeCell(line.buy, cell); }},
        {"现价",
         56,
         [](const Line& line) { return line.buy.latest; },
         {.decimals = 2},
         [](const Line& line, ListCell& cell) {
             // A price of practically zero counts as no price; returning here also skips the
             // colouring against the previous close.
             if (std::abs(line.buy.latest) < 0.00005) {
                 cell.text = " ";
                 return;
             }
             // The cast drops the fraction, so a double just under its decimal value, such as
             // 12.339999999 for 12.34, would lose a whole unit. The added 0.000005 lifts it over
             // first.
             cell.text = TruncatedPriceText(static_cast<std::int64_t>((line.buy.latest + 0.000005) * kPriceScale),
                                            line.decimals);
             if (line.buy.latest != line.buy.previousClose)
                 cell.textColor = line.buy.latest > line.buy.previousClose ? Red : Green;
         }},
    });
    // The buy columns come before the sell ones. The returned vector lives until the inner loop
    // ends, so its columns may be moved out.
    for (const bool buys : {true, false})
        for (ListColumn<Line>& column : SideColumns(buys))
            columns.push_back(std::move(column));
    columns.insert(columns.end(), {
                                      {"可用数", 60, [](const Line& line) { return line.buy.availableQty; }},
                                      {"持仓数", 60, [](const Line& line) { return line.buy.holdingQty; }},
                                      {"备注", 96,
                                       [](const Line& line) {
                                           // One cell serves two notes: the sell note shows when
                                           // the buy note is empty or the same, and the buy note
                                           // wins when they differ.
                                           return line.buy.note.empty() || line.buy.note == line.sell.note
                                                      ? line.sell.note.str()
                                                      : line.buy.note.str();
                                       }},
                                  });
    SetHeadDef(std::move(columns));
}

std::vector<ListColumn<MemberLine>> CVQList_CombStockHQ::SideColumns(bool buys) const
{
    using Line = MemberLine;
    // The callbacks outlive this call, so they copy this pointer to member, which lets one set of
    // columns serve both sides.
    const COMBLEG Line::*leg = buys ? &Line::buy : &Line::sell;
    const COLORREF colour = buys ? Red : Green;
    const std::string side = buys ? "买入组合\n" : "卖出组合\n";
    return {
        {side + "委托方式",
         64,
         [this, buys](const Line&) { return Direction(buys); },
         {},
         [colour](const Line&, ListCell& cell) { cell.textColor = colour; }},
        {side + "取价", 72,
         [this, buys](const Line&) {
             // Read through this, so that columns built once follow the rules of every later
             // ShowLines.
             return buys ? PriceChoiceText(m_rules.buyPriceMode, m_rules.buyOffset)
                         : PriceChoiceText(m_rules.sellPriceMode, m_rules.sellOffset);
         }},
        {side + "委托价格",
         64,
         [leg](const Line& line) { return std::int64_t{(line.*leg).orderPrice}; },
         {.decimals = 2, .divisor = 10000},
         [leg](const Line& line, ListCell& cell) {
             // The price is an integer in ten-thousandths: 123400 stands for 12.34.
             const std::int64_t price = (line.*leg).orderPrice;
             cell.text = price > 0 ? TruncatedPriceText(price, line.decimals) : "";
         }},
        {side + "委托数量",
         64,
         [leg](const Line& line) { return (line.*leg).orderQty; },
         {},
         [leg, colour](const Line& line, ListCell& cell) {
             if ((line.*leg).orderQty < 1)
                 cell.text = " ";
             cell.textColor = colour;
         }},
    };
}

void CVQList_CombStockHQ::ShowLines(std::vector<MemberLine> lines, const COMBTRADERULE& rules, bool credit,
                                    const BasketValue& value)
{
    // Rules and account type go in before the rows, whose side columns read them.
    m_rules = rules;
    m_credit = credit;
    m_summary->SetText(Format("品种：%d只  市值：%0.2f万  日升跌：%0.2f万（%0.1f%%）", static_cast<int>(lines.size()),
                              value.marketValue / 10000, value.dayChange / 10000, value.ChangeRatio() * 100));
    SetListData(std::move(lines));
    Invalidate();
}

void CVQList_CombStockHQ::OnRButtonUp(UINT flags, CPoint point)
{
    if (!GetListRect().PtInRect(point)) {
        CVQList_Base::OnRButtonUp(flags, point);
        return;
    }
    CVQSelectList::OnLButtonDown(flags, point);
    if (GetRecordCount() == 0)
        return;
    CMenu menu;
    menu.Add("导出为Excel组合文件", [this] {
        if (onExport)
            onExport();
    });
    menu.Add("复制到剪贴板(&C)", [this] { CopyShownLines(*this); });
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

int CVQList_CombStockHQ::OnCreate()
{
    // ShowLines and LayOutBands use this label without a null test, so neither may run earlier.
    m_summary = &m_group.AddLabel("品种：0只  市值：0万  日升跌：0万（0.0%）");
    return CVQList_Base::OnCreate();
}

void CVQList_CombStockHQ::LayOutBands(CDC& dc, CRect& area)
{
    CRect band = area.CutTop(kSummaryHeight);
    CVQDraw::draw_GradientFillNS(dc, band, 0xFFE8D7, 0xFFF6F0);
    m_summary->Place({band.left + 10, band.top + 4, band.right - 10, band.bottom - 1});
}

std::string CVQList_CombStockHQ::Direction(bool buys) const
{
    return SideDirectionText(buys, buys ? m_rules.buyDirection : m_rules.sellDirection, m_credit);
}

}  // namespace tt::trading::basketorders
