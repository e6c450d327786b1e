/*
 * Defines the option ticket's lists of cancellable orders, today's orders, today's deals, past
 * deals and positions. Each is a table of columns handed to a base list, with a few overrides for
 * filtering, colours and layout. Order, deal and cost prices arrive as integers and get the
 * decimals of the contract's quote when a cell's text is made. The position list also draws a
 * funds panel above its rows, from the same query, and holds a quote subscription that Reload
 * fills and OnDestroy clears.
 */
#include "trading/tickets/option/api/OptionPages.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/option/BuySale.h"
#include "trading/tickets/option/ListParts.h"

namespace tt::trading::option {
namespace {

constexpr int kFundsPanelHeight = 48;

// Generic, so that one function serves every row type that has the member.
constexpr auto Direction = [](const auto& row) { return SideText(row.cDirection); };
constexpr auto OpenClose = [](const auto& row) { return OpenCloseText(row.cOpenClose); };
constexpr auto Covered = [](const auto& row) { return CoveredText(row.cCovered); };
constexpr auto Status = [](const auto& row) { return row.szStatus.view(); };

/// A price in ten-thousandths with the contract's decimals, blank where it is negative.
template <class Row>
ListColumn<Row> ContractPrice(std::string_view caption, int width, std::int32_t Row::*price)
{
    // The first function gives the column its number, the second replaces the text. Both capture
    // the member pointer by value, since they outlive this call.
    return {caption,
            width,
            [price](const Row& row) { return PriceFromInt(ReadMember(row, price)); },
            {.decimals = 4},
            [price](const Row& row, ListCell& cell) {
                const std::int32_t value = ReadMember(row, price);
                // 1234 reads 0.1234 for a contract of four decimals, but 0.1 for one that the
                // quotes do not know, as ContractDecimals then gives 1. Zero is still printed.
                cell.text = value < 0 ? " " : Format("%0.*f", ContractDecimals(row), PriceFromInt(value));
            }};
}

using Working = tagAns_Fun1340;
const OptionCancelList::Columns kWorkingColumns = {
    {"时间", 56, &Working::nOrderTime, kTimeCol},
    {"日期", 72, &Working::nOrderDate, kDateCol},
    {"合同号", 56, &Working::szContractNo},
    {"合约代码", 72, &Working::szCode},
    {"合约名称", 184, &Working::szName},
    {"买卖", 56, Direction},
    {"开平", 56, OpenClose},
    {"状态", 56, Status},
    ContractPrice<Working>("委托价格", 72, &Working::nOrderPrice),
    {"委托数量", 72, &Working::nOrderQty},
    {"成交数量", 72, &Working::nDealQty},
    ContractPrice<Working>("成交均价", 72, &Working::nDealAvgPrice),
    {"备兑标志", 72, Covered},
    {"委托编号", 56, &Working::szContractNo},
    {"合约账户", 88, &Working::szFundAcct},
};

using Order = tagAns_Fun1336;
// The side goes through OrderSideText here, because this list can hold lock orders, whose side is
// not a buy or sell code.
const OptionOrderList::Columns kOrderColumns = {
    {"委托日期", 72, &Order::nOrderDate, kDateCol},
    {"委托时间", 56, &Order::nOrderTime, kTimeCol},
    {"合约代码", 72, &Order::szCode},
    {"合约名称", 184, &Order::szName},
    {"买卖", 56, [](const Order& order) { return OrderSideText(order.cOrderKind, order.cDirection); }},
    {"开平", 56, OpenClose},
    {"状态", 56, Status},
    ContractPrice<Order>("委托价格", 72, &Order::nOrderPrice),
    {"委托数量", 56, &Order::nOrderQty},
    {"成交数量", 56, &Order::nDealQty},
    ContractPrice<Order>("成交价格", 88, &Order::nDealAvgPrice),
    {"撤单数量", 56, &Order::nCancelQty},
    {"备兑标志", 88, Covered},
    {"委托编号", 72, &Order::szContractNo},
    {"合约账户", 88, &Order::szFundAcct},
};

// Today's and past deals have the same member names, so one table serves both; `history` changes
// captions and nothing else.
template <class Deal>
typename QueryList<Deal>::Columns DealColumns(bool history)
{
    return {
        {history ? "成交日期" : "日期日期", 72, &Deal::nDealDate, kDateCol},
        {history ? "成交时间" : "日期时间", 56, &Deal::nDealTime, kTimeCol},
        {"合约代码", 72, &Deal::szCode},
        {"合约名称", 184, &Deal::szName},
        {"买卖", 56, Direction},
        {"开平", 56, OpenClose},
        {"状态", 56, Status},
        {"成交数量", 56, &Deal::nDealQty},
        ContractPrice<Deal>(history ? "成交均价" : "成交价格", 72, &Deal::nDealPrice),
        {"备兑标志", 72, Covered},
        {"委托编号", 72, &Deal::szContractNo},
        {"成交编号", 72, &Deal::szDealNo},
        {"合约账户", 88, &Deal::szFundAcct},
    };
}

// Shared by both deal lists, so that today's and past deals are filtered by one rule.
bool IsDeal(const OptionDealRow& row)
{
    return row.cOrderCategory == CATEGORY_NORMAL;
}

using Position = tagAns_Fun1335_1;

// The number behind the latest-price column, 0 without a quote; MarkLast makes the text from a
// lookup of its own.
double LastOf(const Position& position)
{
    const auto quote = QuoteOf(position);
    return quote ? quote->currentPrice() : 0;
}

void MarkLast(const Position& position, ListCell& cell)
{
    const auto quote = QuoteOf(position);
    if (!quote || quote->currentPrice() <= 0) {
        cell.text.clear();
        return;
    }
    cell.text = Format("%0.*f", quote->decimals, quote->currentPrice());
    // The colour rests on the Last field, not on currentPrice(): while Last is 0 the move counts
    // as 0, and a price that is shown stays black. A Last of 0.1250 over a close of 0.1200 is red.
    const double move = (*quote)[Field::Last] > 0 ? (*quote)[Field::Last] - quote->lastClose : 0;
    cell.textColor = move > 0 ? TradeColor::Red : move < 0 ? TradeColor::Green : Color::Black;
}

const OptionPositionList::Columns kPositionColumns = {
    {"合约代码", 72, &Position::szCode},
    {"合约名称", 184, &Position::szName},
    {"合约类型", 56, [](const Position& row) { return CallPutText(row.cCallPut, ""); }},
    {"持仓类型", 56, [](const Position& row) { return PositionKindText(row.cPositionKind); }},
    {"买卖", 56, Direction},
    {"持仓", 72, &Position::nHoldQty},
    {"可用", 72, &Position::nAvailQty},
    ContractPrice<Position>("成本价", 72, &Position::nCostPrice),
    {"最新价", 72, LastOf, {.decimals = 4}, MarkLast},
    {"浮动盈亏", 72, &Position::dProfit, {.decimals = 2}},
    {"备兑标志", 72, Covered},
    {"证券冻结", 56, &Position::nFrozenQty},
    {"合约账户", 88, &Position::szFundAcct},
};

}  // namespace

OptionCancelList::OptionCancelList(TicketAccount& account)
    : CancelPage(FUN_OPT_CANCEL, account, kWorkingColumns, "可撤单委托")
{
    m_copyMenu = true;
}

int OptionCancelList::OnCreate()
{
    m_cancel = &AddBarButton(m_group, m_captions.one, Color::Black, [this] { CancelSelected(); });
    // Shown for its place in the bar but never enabled: option orders are not re-priced from this list.
    m_reprice = &AddBarButton(m_group, m_captions.reprice, Color::Black, {}).Enable(false);
    m_cancelAll = &AddBarButton(m_group, m_captions.all, Color::Black, [this] { CancelAll(); });
    return CancelPage::OnCreate();
}

void OptionCancelList::LayOutBands(CDC& dc, CRect& area)
{
    CancelPage::LayOutBands(dc, area);
    CRect bar = BottomBar(dc, area);
    m_cancel->Place(bar.CutLeft(BarButtonWidth(m_captions.one, 60)));
    bar.CutLeft(50);
    // The button takes its 60 pixels even when an empty caption hides it. The button for
    // cancelling everything is cut from the right, so it keeps its place whatever the captions on
    // the left need.
    m_reprice->Place(bar.CutLeft(60)).Show(!m_captions.reprice.empty());
    m_cancelAll->Place(bar.CutRight(BarButtonWidth(m_captions.all, 60)));
}

std::optional<COLORREF> OptionCancelList::ColorOf(const Working& order) const
{
    return TradeSideColor(order.cDirection);
}

/// "委托不确认" of the order window covers single cancels; all of them are always asked.
bool OptionCancelList::SkipsQuestion(bool all) const
{
    return !all && OptionOrderWindow::NoConfirm();
}

OptionOrderList::OptionOrderList(TicketAccount& account) : QueryList(account, kOrderColumns, "当日委托信息")
{
    m_copyMenu = true;
    PickOnDoubleClick<Order>(*this, account);
}

std::optional<COLORREF> OptionOrderList::ColorOf(const Order& order) const
{
    return TradeSideColor(order.cDirection);
}

OptionFillList::OptionFillList(TicketAccount& account)
    : QueryList(account, DealColumns<tagAns_Fun1342>(false), "当日成交信息")
{
    m_copyMenu = true;
    PickOnDoubleClick<tagAns_Fun1342>(*this, account);
}

bool OptionFillList::Shows(const tagAns_Fun1342& deal) const
{
    return IsDeal(deal);
}

std::optional<COLORREF> OptionFillList::ColorOf(const tagAns_Fun1342& deal) const
{
    return TradeSideColor(deal.cDirection);
}

OptionHistoryFillList::OptionHistoryFillList(TicketAccount& account)
    : HistoryList(account, DealColumns<tagAns_Fun1339>(true), "历史成交信息", "查 询")
{
    EnableCheck(true);
    m_copyMenu = true;
}

bool OptionHistoryFillList::Shows(const tagAns_Fun1339& deal) const
{
    return IsDeal(deal);
}

// The query is named explicitly because it belongs to the funds record, while the rows are of
// another type; one answer serves the panel and the list. The count in the title is 0 until the
// first Reload.
OptionPositionList::OptionPositionList(TicketAccount& account)
    : QueryList(account, kPositionColumns, "持仓明细(0)", tagAns_Fun1335_0::kQuery)
{
    m_copyMenu = true;
    PickOnDoubleClick<Position>(*this, account);
}

void OptionPositionList::OnDestroy()
{
    m_subscription.Clear();
}

void OptionPositionList::Reload()
{
    QueryList::Reload();
    // Counted after the base has reloaded, so that the title matches the new rows.
    m_title->SetText(Format("持仓明细(%d)", GetRecordCount()));
    // The code that the quotes know the contract by.
    m_subscription.AddRows(Rows<Position>(), &Position::szQuoteCode);
}

void OptionPositionList::LayOutBands(CDC& dc, CRect& area)
{
    // CutTop takes the panel off the area, so this must come before the base lays out its own
    // bands in what is left.
    DrawFunds(dc, area.CutTop(kFundsPanelHeight));
    QueryList::LayOutBands(dc, area);
}

void OptionPositionList::DrawFunds(CDC& dc, const CRect& panel) const
{
    constexpr int kLabelWidth = 70, kCellHeight = 20;
    constexpr COLORREF kCellFrame = 0x8D8B83;
    // Empty until an answer has come; the panel is then drawn with its frames and blank values.
    const auto funds = m_account.FirstRow<tagAns_Fun1335_0>();
    const auto amount = [&](double tagAns_Fun1335_0::*field) {
        return funds ? Format("%0.2f", ReadMember(*funds, field)) : std::string(" ");
    };
    // The texts are built before anything is drawn, because the width of the value cells depends
    // on the widest of them.
    const std::array<std::array<std::pair<std::string, std::string>, 4>, 2> cells = {{
        {{{"资金", funds ? "人民币(元)" : " "},
          {"可用资金", amount(&tagAns_Fun1335_0::dAvailable)},
          {"总资产", amount(&tagAns_Fun1335_0::dTotalAssets)},
          {funds ? "客户权益" : "净资产", amount(&tagAns_Fun1335_0::dEquity)}}},
        {{{"担保比例", funds ? "0.00%" : " "},
          {"持仓保证金", amount(&tagAns_Fun1335_0::dMargin)},
          {"浮动盈亏", amount(&tagAns_Fun1335_0::dProfit)},
          {"", ""}}},
    }};
    const CFont font(13);
    dc.SelectObject(font);
    // The values give up width before the panel is cut at the right, as in a ticket of the view's first size, but
    // never so much that a figure loses its first digits.
    int widest = 0;
    // The 8 pixels cover the inset of 3 on either side of the text and leave 2 over.
    for (const auto& row : cells)
        for (const auto& [label, value] : row)
            widest = std::max(widest, font.TextWidth(value) + 8);
    // Four labels and four values with shared borders need 275 pixels and four value widths: a
    // panel of 676 gives the full 100, one of 596 gives 80. If the widest figure needs 90, the
    // values stay at 90 and the row runs past the panel's right edge. The inner min keeps the
    // lower bound from exceeding the upper, which std::clamp requires.
    const int valueWidth = std::clamp((panel.Width() - 276) / 4, std::min(widest, 100), 100);
    for (int row = 0; row < 2; ++row) {
        int left = panel.left + 2;
        // Rows are 19 apart so that neighbours share a border line; the second ends at 44, inside
        // the panel's 48.
        const int top = panel.top + 5 + row * (kCellHeight - 1);
        for (const auto& [label, value] : cells[row]) {
            // Each pair becomes two cells, the label on the background colour and the value on
            // white.
            for (const auto& [text, width, fill] :
                 {std::tuple{label, kLabelWidth, TradeColor::Background}, {value, valueWidth, Color::White}}) {
                const CRect cell{left, top, left + width, top + kCellHeight};
                dc.FillSolidRect(cell, fill);
                dc.Draw3dRect(cell, kCellFrame, kCellFrame);
                dc.DrawText(text, cell.Deflated(3, 0), DT_CELL_RIGHT, Color::Black);
                // Steps back one pixel, so that adjoining frames overlap instead of doubling.
                left += width - 1;
            }
        }
    }
}

}  // namespace tt::trading::option
