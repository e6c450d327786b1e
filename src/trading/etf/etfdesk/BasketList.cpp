/*
 * Builds the table of basket components: its columns, the text and colour of each cell, and the
 * filter that decides which rows appear. ApplyFilter is the way in for rows: it copies those that
 * pass into the list, and the filter links call it again with the rows of the desk's shared data.
 * Cells are made from their own row, and some also ask the shared data for the trade units or the
 * basket's rules. Edits from the context menu go to the shared data, not to the list's copies, and
 * show when rows are next applied.
 */
#include "trading/etf/etfdesk/BasketList.h"

#include "base/Format.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Menu.h"
#include "trading/core/api/ListClipboard.h"
#include "trading/core/api/TradeValues.h"
#include "trading/etf/etfdesk/GlobalData.h"
#include "trading/etf/etfdesk/RowDialogs.h"

namespace tt::trading::etfdesk {
namespace {

using Row = ETFBASKETITEM;
using namespace TradeColor;

constexpr UINT kSingleOrder = 6404, kCopy = 6408;
constexpr int kBarHeight = 28;
constexpr COLORREF kChoiceBuy = 0x0000C0;

// The position of a caption is the value of its BasketFilter and its index in m_options, so a new
// filter needs a place in all three and a case in Passes.
constexpr std::string_view kFilterNames[] = {"全部", "买盘不足", "现金替代", "使用库存", "卖盘不足", "保留股票"};

/// The trade units with their tenths kept, as the sample column multiplies them.
double TenthsOfUnits(const CGlobalData& data)
{
    // Cut, not rounded: 2.57 units count as 2.5, and 0.5 stays 0.5, so a component of 150 per unit
    // shows a sample of 75.
    return std::trunc(data.TradeUnits() * 10) / 10;
}

// Empties a cell whose value is under the threshold; a value equal to it keeps its text. Callers
// give the number itself, because the cell holds only finished text.
void BlankBelow(ListCell& cell, double value, double least)
{
    if (value < least)
        cell.text.clear();
}

// A side with its own choice stores a price mode code, while the basket's rule is an index into
// the list of modes. The two need different lookups and can't be swapped.
std::string ChoiceText(const SidePricing& pricing, int globalIndex)
{
    return std::string(pricing.ownChoice ? GetPriceModeTextByCode(PRICE_TABLE_PLAIN, pricing.choice)
                                         : GetPriceModeText(globalIndex).szText);
}

/// "不足" where the book holds fewer lots than the order needs.
std::string DepthText(const Row& row, const SidePricing& pricing, RowLimit shownLimit, std::string_view limitText)
{
    // Each side names only its own limit. In the buy column a row at the lower limit matches
    // neither this test nor the next, and goes on to the comparison with the book.
    if (row.limit == shownLimit)
        return std::string(limitText);
    if (row.limit == RowLimit::Halted)
        return "停牌";
    return pricing.quantity / kLot > pricing.depth ? "不足" : "";
}

// The limit's colour also covers the "不足" text; a halted row alone turns blue.
COLORREF DepthColor(const Row& row, COLORREF limitColor)
{
    return row.limit == RowLimit::Halted ? Blue : limitColor;
}

// A count column that stays empty under half a share. The getter is a plain function pointer, so a
// lambda given here can't capture anything.
ListColumn<Row> Shares(std::string_view title, int width, double (*value)(const Row&))
{
    return {title, width, value, {}, [value](const Row& row, ListCell& cell) { BlankBelow(cell, value(row), 0.5); }};
}

// Rows hold prices multiplied by kPriceScale, and the divisor applies only to the text. The
// thresholds of 1 in the price columns are therefore compared with the scaled number.
constexpr ListColumnOptions kPrice{.decimals = 3, .divisor = kPriceScale};

/// The columns that each side of the basket has, of its own plan: how its price is chosen, the price, and its book.
ListColumn<Row> ChoiceColumn(const CGlobalData& data, std::string_view caption, SidePricing Row::*side,
                             int BasketRules::*basketChoice, COLORREF color)
{
    // The shared data is captured by reference and the rule is read whenever the text is made, so
    // a new basket choice shows without rebuilding the columns.
    return {caption,
            54,
            [=, &data](const Row& row) { return ChoiceText(row.*side, data.Rules().*basketChoice); },
            {},
            [color](const Row&, ListCell& cell) { cell.textColor = color; }};
}

ListColumn<Row> PriceColumn(std::string_view caption, SidePricing Row::*side)
{
    return {caption, 54, [side](const Row& row) { return (row.*side).orderPrice; }, kPrice,
            [side](const Row& row, ListCell& cell) { BlankBelow(cell, (row.*side).orderPrice, 1); }};
}

/// As wide as the other two-line heads, whose first line it shares: narrower, it would show cut.
ListColumn<Row> DepthColumn(std::string_view caption, SidePricing Row::*side, RowLimit limit,
                            std::string_view limitText, COLORREF limitColor)
{
    return {caption,
            54,
            [=](const Row& row) { return DepthText(row, row.*side, limit, limitText); },
            {},
            [limitColor](const Row& row, ListCell& cell) { cell.textColor = DepthColor(row, limitColor); }};
}

std::vector<ListColumn<Row>> Columns(const CGlobalData& data)
{
    return {
        {" 代码", 42, [](const Row& row) { return row.code.view(); }},
        {" 名称", 54, [](const Row& row) { return row.name.view(); }},
        {"样本数量", 54, [&data](const Row& row) { return std::trunc(row.unitQuantity * TenthsOfUnits(data)); }},
        {"  现价", 54, &Row::last, kPrice,
         [](const Row& row, ListCell& cell) {
             // Rise, fall and no change against the previous close give red, green and blue. A
             // price under 1 has lost its text by then, so its colour doesn't matter.
             BlankBelow(cell, row.last, 1);
             cell.textColor = row.last > row.previousClose ? Red : row.last < row.previousClose ? Green : Blue;
         }},
        ChoiceColumn(data, "买入篮子\n取价方式", &Row::buy, &BasketRules::buyChoice, kChoiceBuy),
        PriceColumn("买入篮子\n委托价格", &Row::buy),
        {"买入篮子\n委托数量",
         54,
         [](const Row& row) { return RoundUpToLot(row.buy.quantity); },
         {},
         [](const Row& row, ListCell& cell) { BlankBelow(cell, static_cast<double>(row.buy.quantity), 1); }},
        DepthColumn("买入篮子\n盘口", &Row::buy, RowLimit::AtUpperLimit, "涨停", Red),
        {"买入篮子\n  替代",
         54,
         &Row::substituted,
         {},
         [](const Row& row, ListCell& cell) { BlankBelow(cell, row.substituted, 1); }},
        ChoiceColumn(data, "卖出篮子\n取价方式", &Row::sell, &BasketRules::sellChoice, Green),
        PriceColumn("卖出篮子\n委托价格", &Row::sell),
        {"卖出篮子\n委托数量",
         54,
         [](const Row& row) {
             // A whole holding is sold as it stands; other sales go in lots.
             return row.sellMode == SellMode::AllAvailable ? row.sell.quantity : RoundUpToLot(row.sell.quantity);
         },
         {},
         [](const Row& row, ListCell& cell) { BlankBelow(cell, static_cast<double>(row.sell.quantity), 1); }},
        DepthColumn("卖出篮子\n盘口", &Row::sell, RowLimit::AtLowerLimit, "跌停", Green),
        {"卖出篮子\n  保留", 54, &Row::kept, {}, [](const Row& row, ListCell& cell) { BlankBelow(cell, row.kept, 1); }},
        Shares("拥股数量", 54, [](const Row& row) { return row.holding; }),
        Shares("可用数量", 54, [](const Row& row) { return row.available; }),
        {"使用库存", 54, &Row::holdingsUsed},
        Shares("可申赎数量", 66, [](const Row& row) { return row.creatable; }),
        {"现金替代", 54,
         [](const Row& row) {
             // A flag that the list does not know is shown as its number.
             const std::string_view name = SubstitutionName(row.flag);
             return name.empty() ? std::to_string(static_cast<int>(row.flag)) : std::string(name);
         }},
        {"必须替代\n  金额",
         54,
         [&data](const Row& row) { return row.substitutionAmount * std::trunc(data.TradeUnits()); },
         {.decimals = 2},
         [](const Row& row, ListCell& cell) { BlankBelow(cell, row.substitutionAmount, 1e-9); }},
        {" 涨幅",
         42,
         [](const Row& row) { return row.changeRatio * 100; },
         {.decimals = 2},
         [](const Row& row, ListCell& cell) {
             // The ratio is a fraction, shown as a percentage: 0.012 gives a red 1.20 and -0.003 a
             // blue -0.30. From 0 up to and including 0.001 the cell is left empty.
             if (row.changeRatio > 0.001)
                 cell.textColor = Red;
             else if (row.changeRatio < 0)
                 cell.textColor = Blue;
             else
                 cell.text.clear();
         }},
        Shares(" 买盘数量", 66, [](const Row& row) { return row.buy.depth; }),
        Shares(" 卖盘数量", 66, [](const Row& row) { return row.sell.depth; }),
    };
}

}  // namespace

// The filters overlap: a row can pass several of them, for example Holdings and Kept together.
bool Passes(const ETFBASKETITEM& row, BasketFilter filter)
{
    switch (filter) {
    case BasketFilter::All: return true;
    case BasketFilter::ShortBids: return static_cast<double>(row.buy.quantity) > row.buy.depth;
    // Besides the two kinds of substitution, this takes in rows that are halted or at either price
    // limit.
    case BasketFilter::Cash: return row.substituted > 0 || row.substitutionAmount > 0 || row.limit != RowLimit::Normal;
    case BasketFilter::Holdings: return row.holdingsUsed > 0;
    case BasketFilter::ShortAsks: return static_cast<double>(row.sell.quantity) > row.sell.depth;
    case BasketFilter::Kept: return row.kept > 0;
    }
    // Reached only by a number outside the enumeration, which the cast in Filter() would let
    // through; such a filter shows nothing.
    return false;
}

// The columns keep a reference to desk.data, so that object must outlive the list.
CVQList_ETFTradeSelf::CVQList_ETFTradeSelf(const DeskServices& desk) : m_desk(desk)
{
    SetHeadDef<Row>(Columns(desk.data));
    SetListItemOrder(true, 30);
    EnableSort(true);
}

int CVQList_ETFTradeSelf::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    for (int value = 0; value < std::ssize(kFilterNames); ++value) {
        // The link captures its own index, and a click filters the current shared rows afresh
        // instead of narrowing those already shown.
        m_options[value] = &m_group.AddLink(kFilterNames[value], static_cast<UINT>(value)).OnChange([this, value] {
            m_filter = value;
            ApplyFilter(Filter(), m_desk.data.Rows());
        });
    }
    return 0;
}

// The filter is stored first because LayOutBands colours the links by it. The list owns its
// copies, so the caller's span need only last for this call; an empty span empties the list.
void CVQList_ETFTradeSelf::ApplyFilter(BasketFilter filter, std::span<const ETFBASKETITEM> rows)
{
    m_filter = static_cast<int>(filter);
    std::vector<ETFBASKETITEM> shown;
    for (const ETFBASKETITEM& row : rows)
        if (Passes(row, filter))
            shown.push_back(row);
    SetListData(std::move(shown));
    Invalidate();
}

// Needs the links that OnCreate makes, since it places them without a null test.
void CVQList_ETFTradeSelf::LayOutBands(CDC& dc, CRect& area)
{
    CRect bar{area.left, area.top, area.right, area.top + kBarHeight};
    dc.FillSolidRect(bar, 0xFFFFFF);
    dc.Draw3dRect(bar, ListFrame, ListFrame);
    int x = bar.left + 6;
    for (int value = 0; value < std::ssize(m_options); ++value) {
        // The width follows the bytes of the caption, not its characters. In UTF-8 a Chinese
        // character takes three bytes: "全部" has 6, giving (6 + 1) * 6 + 16 = 58, and a caption of
        // four characters gets 94.
        const int width = static_cast<int>(kFilterNames[value].size() + 1) * 6 + 16;
        m_options[value]->Place({x, bar.top + 5, x + width, bar.bottom - 5});
        m_options[value]->SetTextColor(value == m_filter ? Red : Blue);
        x += width + 6;
    }
    // Hands the rest of the area back to the base class; without this the bar and the rows would
    // share the same space.
    area.top = bar.bottom;
}

// The type asked for must be the one given to SetHeadDef. Callers have to test for null, which
// stands for no row under the cursor.
const ETFBASKETITEM* CVQList_ETFTradeSelf::CursorRow() const
{
    return GetItemData<Row>(GetCursorLine());
}

void CVQList_ETFTradeSelf::OpenRowDialog(const FixedText<32>& code, UINT dialog)
{
    // The dialog starts from the basket as last refreshed, not from the list's sorted or filtered copy.
    CGlobalData& data = m_desk.data;
    const auto& rows = data.Rows();
    const auto row = std::ranges::find_if(rows, [&](const Row& each) { return each.code.view() == code.view(); });
    if (row == rows.end())
        return;
    // A dialog that yields no edit leaves the basket as it was.
    if (const auto edit = RunRowDialog(this, *row, dialog, data.TradeUnits()))
        data.EditRow(code.view(), *edit);
    SetFocus();
}

void CVQList_ETFTradeSelf::OnRButtonUp(UINT flags, CPoint point)
{
    // A right click is first treated as a left one, so that the cursor moves to the row under the
    // mouse before CursorRow is asked.
    CVQSelectList::OnLButtonDown(flags, point);
    CMenu menu;
    if (const ETFBASKETITEM* row = CursorRow()) {
        // Copied because the pointer leads into the list's data, which ApplyFilter replaces.
        const ETFBASKETITEM picked = *row;
        menu.Add("单笔委托", [this, picked] { onSingleOrder(picked); });
        menu.AddSeparator();
        // Makes the handler for one dialog. It carries only the code, so the row is looked up when
        // the item is chosen and not when the menu opens.
        const auto dialog = [this, code = picked.code](UINT id) {
            return [this, code, id] { OpenRowDialog(code, id); };
        };
        menu.Add("设置买入", dialog(kBuyDialog));
        menu.Add("设置卖出", dialog(kSellDialog));
        menu.Add("设置样本数", dialog(kSampleDialog));
        menu.AddSeparator();
        menu.Add("复制到剪贴板(&C)", [this] { CopyShownLines(*this); });
    }
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

}  // namespace tt::trading::etfdesk
