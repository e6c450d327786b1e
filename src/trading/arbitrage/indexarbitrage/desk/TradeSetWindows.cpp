/*
 * Edits the order settings of one direction as two halves, each holding a stock, a credit and a
 * futures unit. SetData must run before the windows are created, because CreateCtrl turns the
 * stored units into combo indexes and check values once. A chosen trade type goes into its unit at
 * once, while the price, offset, check and hedge values wait until GetUnits reads them from the
 * controls. GetBlock then puts both halves into a copy of the block it was given. Nothing is
 * stored here: onEnd only reports which button was pressed.
 */
#include "trading/arbitrage/indexarbitrage/desk/TradeSetWindows.h"

#include "frameworkapi/ui/DC.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/arbitrage/indexarbitrage/api/TradeTypes.h"
#include "trading/core/api/PriceModes.h"

namespace tt::trading::indexarbitrage {
namespace {

using namespace TradeColor;

// These serve both as ids of the tabs and as the page numbers that ShowPage compares, so the two
// uses must stay the same.
enum SetPage : int { PAGE_OPEN = 4000, PAGE_CLOSE = 4001 };
enum SetCommand : UINT { CMD_SET_OK = 1000, CMD_SET_CANCEL = 1001 };

/// The rows of a half, in the order of the block's units.
struct RowKind {
    // The key for the trade type table and for GetUnit.
    int accountType;
    std::string_view label;
    // A COLORREF holds its bytes as blue, green, red, so 0x0000FF is red and 0x008000 is green.
    COLORREF color;
};
// One index runs through kRows, m_units, m_rows and the three slots from a half's first one;
// reordering these entries alone would pair labels with the wrong units.
constexpr RowKind kRows[] = {
    {LEG_STOCK, "证券账户", 0}, {LEG_CREDIT, "信用账户", 0x0000FF}, {LEG_FUTURES, "期货账户", 0x008000}};
constexpr int kFuturesRow = 2;

/// The trade types of the rows' combo boxes; a constant table that every desk shares.
const CTradeTypeMgr& TradeTypes()
{
    return CTradeTypeMgr::GetInstance();
}

// Keeps the table's own order, since the combo's selection in CreateCtrl is an index that the same
// table gives.
std::vector<std::string> TradeTypeTexts(int accountType, char side)
{
    std::vector<std::string> texts;
    for (const TRADETYPE& type : TradeTypes().GetTradeTypes(accountType, side))
        texts.push_back(type.text.str());
    return texts;
}

}  // namespace

// With m_side 0 the rows give buy, buy, sell; with m_side 1 they give sell, sell, buy.
char CVQWnd_TradeSetUnit::SideOf(int row) const
{
    // The buying half buys the stocks and sells the futures.
    const bool buysStocks = m_side == 0;
    if (row == kFuturesRow)
        return buysStocks ? SIDE_SELL : SIDE_BUY;
    return buysStocks ? SIDE_BUY : SIDE_SELL;
}

// The items are bound to integers inside m_rows, so those are filled first and UpdateData(false)
// at the end carries them to the controls.
void CVQWnd_TradeSetUnit::CreateCtrl()
{
    // Indexed by row. The units store positions in these lists, so giving a row another table
    // changes what its stored priceMode and priceOffset select.
    const int table[] = {PRICE_TABLE_PLAIN, PRICE_TABLE_PLAIN, PRICE_TABLE_PLAIN2};
    const int offsets[] = {OFFSET_TABLE_FLOAT, OFFSET_TABLE_FLOAT, OFFSET_TABLE_ADD};
    // Both halves keep the boxes in limitSwitch and holdSwitch, but the rule behind each depends
    // on the side: a buying half skips stocks at limit down, a selling one those at limit up.
    const std::string_view ruleA = m_side == 0 ? "跌停不买" : "涨停不卖", ruleB = m_side == 0 ? "使用库存" : "不超可用";
    for (int index = 0; index < 3; ++index) {
        Row& row = m_rows[index];
        const TRADESETUNIT& unit = m_units[index];
        const char side = SideOf(index);
        row.directionIndex = TradeTypes().GetTradeTypeIndex(kRows[index].accountType, unit.side, unit.kind, unit.flag);
        row.priceModeIndex = unit.priceMode;
        row.offsetIndex = unit.priceOffset;
        // Any positive switch shows as checked, zero or less as unchecked. GetUnits writes back 0
        // or 1, so a stored 2 would return as 1.
        row.checkAValue = unit.limitSwitch > 0 ? 1 : 0;
        row.checkBValue = unit.holdSwitch > 0 ? 1 : 0;
        row.label = &m_group.AddLabel(kRows[index].label).SetTextColor(kRows[index].color);
        row.direction = &m_group.AddCombo(TradeTypeTexts(kRows[index].accountType, side), &row.directionIndex)
                             .OnChange([this, index] { DirectionChosen(index); });
        row.priceMode = &m_group.AddCombo(GetPriceModeList(table[index]), &row.priceModeIndex);
        row.offset = &m_group.AddCombo(GetPriceOffsetList(offsets[index]), &row.offsetIndex);
        // The futures row gets its boxes too, hidden, so that the layout can place the same six
        // items in every row without testing for null.
        row.checkA = &m_group.AddCheck(ruleA, &row.checkAValue, 1000 + index).Show(index != kFuturesRow);
        row.checkB = &m_group.AddCheck(ruleB, &row.checkBValue, 2000 + index).Show(index != kFuturesRow);
    }
    m_hedgeIndex = m_units[kFuturesRow].hedge;
    m_hedge = &m_group.AddCombo({"投机", "保值", "套利"}, &m_hedgeIndex).Show(false);
    // Runs after the loop because it dereferences the items of the rows it shows or hides.
    ShowRowsOf(m_stockType);
    m_group.UpdateData(false);
}

// Does nothing before the controls exist, so a caller must create the window first.
void CVQWnd_TradeSetUnit::ShowHedge(bool show)
{
    if (m_hedge)
        m_hedge->Show(show);
}

// Touches the two stock rows only; the futures row stays visible, and another account type leaves
// the rows as they are.
void CVQWnd_TradeSetUnit::ShowRowsOf(int stockType)
{
    const auto showRow = [this](int index, bool show) {
        Row& row = m_rows[index];
        for (VQCtrlGroup_Item* item : {row.label, row.direction, row.priceMode, row.offset, row.checkA, row.checkB})
            item->Show(show);
    };
    if (stockType == LEG_STOCK || stockType == LEG_CREDIT) {
        showRow(0, stockType == LEG_STOCK);
        showRow(1, stockType == LEG_CREDIT);
    }
}

// Writes the choice straight into the unit, which is why GetUnits doesn't read directionIndex. A
// text that the table lacks for this account and side leaves the unit unchanged.
void CVQWnd_TradeSetUnit::DirectionChosen(int index)
{
    const std::string text = m_rows[index].direction->GetText();
    const TRADETYPE* type = TradeTypes().GetTradeTypeByText(text, kRows[index].accountType, SideOf(index));
    if (!type)
        return;
    TRADESETUNIT& unit = m_units[index];
    unit.tradeType = type->text.view();
    unit.side = type->side;
    unit.kind = type->kind;
    unit.flag = type->flag;
}

// Before the controls exist the units come back as they were set.
std::array<TRADESETUNIT, 3> CVQWnd_TradeSetUnit::GetUnits()
{
    if (!m_hedge)
        return m_units;
    // Moves the controls' state into the bound integers; without it the loop would copy the values
    // from the last transfer.
    m_group.UpdateData(true);
    for (int index = 0; index < 3; ++index) {
        TRADESETUNIT& unit = m_units[index];
        const Row& row = m_rows[index];
        unit.priceMode = row.priceModeIndex;
        unit.priceOffset = row.offsetIndex;
        // The futures boxes are hidden, so that unit keeps the switches it came with.
        if (index != kFuturesRow) {
            unit.limitSwitch = row.checkAValue;
            unit.holdSwitch = row.checkBValue;
        }
    }
    m_units[kFuturesRow].hedge = m_hedgeIndex;
    return m_units;
}

// The pointer leads into m_units, so it lives as long as this window, and a later GetUnits or
// trade type choice changes what it shows.
const TRADESETUNIT* CVQWnd_TradeSetUnit::GetUnit(int accountType) const
{
    for (int index = 0; index < 3; ++index)
        if (kRows[index].accountType == accountType)
            return &m_units[index];
    return nullptr;
}

// A skipped row doesn't advance top: with a stock account the stock row stands at 10 and the
// futures row at 62, and with a credit account the credit row stands at 10 instead.
void CVQWnd_TradeSetUnit::ResetCtrlPos(const CRect&)
{
    if (!m_hedge)
        return;
    // The rows that are shown stand one under the other: the credit row takes the stock row's place when the stock
    // side is a credit account. The controls take the width of their longest texts in the group's font.
    int top = 10;
    for (int index = 0; index < 3; ++index) {
        const Row& row = m_rows[index];
        if (index == 0 && m_stockType == LEG_CREDIT)
            continue;
        if (index == 1 && m_stockType == LEG_STOCK)
            continue;
        row.label->Place({8, top + 2, 76, top + 22});
        row.direction->Place({80, top, 172, top + 22});
        row.priceMode->Place({178, top, 270, top + 22});
        row.offset->Place({276, top, 360, top + 22});
        row.checkA->Place({80, top + 26, 172, top + 46});
        row.checkB->Place({178, top + 26, 270, top + 46});
        // The hedge box takes the place under the futures row that the hidden rule boxes leave
        // free.
        if (index == kFuturesRow)
            m_hedge->Place({80, top + 26, 150, top + 48});
        top += 52;
    }
}

void CVQWnd_TradeSetUnit::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), Background);
    m_group.OnDraw(dc);
}

// The sides are opposite in the two halves: a forward position buys stocks in the opening half (0)
// and sells them in the closing one (1).
void CVQWnd_TradeSetTab::SetData(int mode, int direction, const TRADESETBLOCK& block, int stockAccountType)
{
    m_block = block;
    m_direction = direction;
    m_firstPage = mode == 2 || mode == 3 ? PAGE_CLOSE : PAGE_OPEN;
    // Relies on the stock, credit and futures slots of a half following one another from its first
    // slot.
    const auto half = [&](int first) {
        return std::array<TRADESETUNIT, 3>{block.units[first], block.units[first + 1], block.units[first + 2]};
    };
    m_open.SetUnits(half(SLOT_STOCK_OPEN));
    m_close.SetUnits(half(kCloseSlots));
    // The opening of a reverse position sells the stocks.
    m_open.SetSide(direction == ARB_FORWARD ? 0 : 1);
    m_close.SetSide(direction == ARB_FORWARD ? 1 : 0);
    m_open.SetStockAccountType(stockAccountType);
    m_close.SetStockAccountType(stockAccountType);
}

// Starting from m_block keeps whatever the block holds besides these six units.
TRADESETBLOCK CVQWnd_TradeSetTab::GetBlock()
{
    TRADESETBLOCK block = m_block;
    const auto open = m_open.GetUnits(), close = m_close.GetUnits();
    for (int index = 0; index < 3; ++index) {
        block.units[SLOT_STOCK_OPEN + index] = open[index];
        block.units[kCloseSlots + index] = close[index];
    }
    return block;
}

void CVQWnd_TradeSetTab::CreateCtrl()
{
    m_tabBar.AddTabItem({.text = " 正向开仓 ", .id = PAGE_OPEN});
    m_tabBar.AddTabItem({.text = " 平仓方式 ", .id = PAGE_CLOSE});
    m_ok = &m_group.AddButton("确认", CMD_SET_OK);
    m_cancel = &m_group.AddButton("取消", CMD_SET_CANCEL);
    m_open.Create("", this, 0);
    m_close.Create("", this, 1);
    // Must follow m_open.Create, since the hedge combo doesn't exist before. The closing half's
    // stays hidden and hands back its loaded value.
    m_open.ShowHedge(true);
    m_tabBar.SetCurSelTo(m_firstPage);
    ShowPage(m_firstPage);
}

// Works from the lower right corner: with client.right 400 the cancel button spans 320 to 380 and
// the confirm button 240 to 300. Both halves get the same rectangle, as ShowPage leaves at most
// one visible.
void CVQWnd_TradeSetTab::ResetCtrlPos(const CRect&)
{
    if (!m_cancel)
        return;
    const CRect client = GetClientRect();
    m_tabBar.SetTabPos({client.left, client.top + 4, client.right, client.top + 26});
    const CRect cancel{client.right - 80, client.bottom - 30, client.right - 20, client.bottom - 5};
    m_cancel->Place(cancel);
    m_ok->Place({cancel.left - 80, cancel.top, cancel.left - 20, cancel.bottom});
    const CRect page{client.left + 5, client.top + 30, client.right - 5, client.bottom - 36};
    m_open.MoveWindow(page);
    m_close.MoveWindow(page);
}

// An id that is neither page hides both halves.
void CVQWnd_TradeSetTab::ShowPage(int page)
{
    m_open.ShowWindow(page == PAGE_OPEN);
    m_close.ShowWindow(page == PAGE_CLOSE);
    Invalidate();
}

// The callback may be unset, in which case the buttons have no effect.
void CVQWnd_TradeSetTab::OnCtrlGroupCommand(UINT id)
{
    if ((id == CMD_SET_OK || id == CMD_SET_CANCEL) && onEnd)
        onEnd(id == CMD_SET_OK);
}

}  // namespace tt::trading::indexarbitrage
