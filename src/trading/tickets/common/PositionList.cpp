#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/tickets/common/api/Amounts.h"
#include "trading/tickets/common/api/StockLists.h"

namespace tt::trading {
namespace {

using Position = tagAns_Fun1023_1;

constexpr int kFundsHeight = 44;

std::optional<stock_hq> QuoteOf(const Position& position)
{
    return quotes::GetQuoteByCode(position.szCode, GetQuoteMarketCode(position.cMarket));
}

double LivePrice(const Position& position)
{
    const auto quote = QuoteOf(position);
    return quote ? quote->currentPrice() : 0;
}

constexpr COLORREF kCursorMark = 0xFFFFFF;

/// The last price marked against the price it moved from. A stock without a trade today shows its previous close
/// unmarked; a credit list marks it all the same. On the cursor line the mark is white, to stand out on its colour.
void MarkLivePrice(const Position& position, ListCell& cell, bool credit)
{
    const auto quote = QuoteOf(position);
    if (!quote) {
        cell.text.clear();
        cell.mark = ListMark::Blank;
        return;
    }
    const double last = (*quote)[Field::Last];
    const double move = last > 0 || credit ? last - (*quote)[Field::PreviousTickPrice] : 0;
    cell.mark = move > 0 ? ListMark::Up : move < 0 ? ListMark::Down : ListMark::Blank;
    cell.markColor = cell.isCursor ? kCursorMark : move > 0 ? TradeColor::Red : TradeColor::Green;
}

std::optional<double> ProfitPercent(const Position& position)
{
    const double price = LivePrice(position), cost = PriceFromInt(position.nCostPrice);
    return price > 0 && cost != 0 ? std::optional((price - cost) * 100 / cost) : std::nullopt;
}

}  // namespace

std::optional<double> CalcHoldingProfitRatio(const tagAns_Fun1023_1& position)
{
    const double cost = position.dMarketValue - position.dProfit;
    if (position.nCostPrice <= 0 || cost == 0)
        return position.nCostPrice < 0 ? std::nullopt : std::optional(0.0);
    return position.dProfit / cost;
}

namespace {

/// The profit over the cost as "+12.50%": blank without a cost or a profit, "--" for a cost below zero.
void ShowProfitRatio(const Position& position, ListCell& cell)
{
    const auto ratio = CalcHoldingProfitRatio(position);
    cell.text = !ratio ? "--" : *ratio == 0 ? " " : Format("%+3.2f%%", *ratio * 100);
}

/// Columns that only a list which picks its columns shows.
const CVQList_HoldStock::Columns kMorePositionColumns = {
    {"盈亏率(%)",
     72,
     [](const Position& position) { return CalcHoldingProfitRatio(position).value_or(0); },
     {},
     ShowProfitRatio},
    {"资金账号", 88, &Position::szFundAcct},
    {"可申赎数", 78, &Position::nCreatableQty},
};

CVQList_HoldStock::Columns PositionColumns(bool signedRatio)
{
    const auto showPercent = [signedRatio](const Position& position, ListCell& cell) {
        const auto percent = ProfitPercent(position);
        cell.text = percent ? Format(signedRatio ? "%+3.2f%%" : "%.2f%%", *percent) : "";
    };
    return {
        {"证券代码", 60, &Position::szCode},
        {"证券名称", 72, &Position::szName},
        {"持股数量", 60, &Position::nHoldQty},
        {"可用数量", 60, &Position::nAvailQty},
        PriceColumn<Position>("成本价", 60, &Position::nCostPrice, 1),
        {"现价",
         70,
         LivePrice,
         {.decimals = 3},
         [credit = signedRatio](const Position& position, ListCell& cell) { MarkLivePrice(position, cell, credit); }},
        AmountColumn<Position>("市值", 84, &Position::dMarketValue),
        AmountColumn<Position>("浮动盈亏", 76, &Position::dProfit),
        {"盈亏比(%)",
         68,
         [](const Position& position) { return ProfitPercent(position).value_or(0); },
         {},
         showPercent},
        {"市场", 40, [](const Position& position) { return GetMarketText(position.cMarket); }},
        {" 股东代码", 88, &Position::szHolderAcct},
        {"备注", 88, &Position::szRemark},
        {"股份余额", 60, &Position::llShareBalance},
        {"冻结数量", 60, &Position::nFrozenQty},
    };
}

}  // namespace

CVQList_HoldStock::CVQList_HoldStock(TicketAccount& account, const Columns& columns, bool fundsBand)
    : QueryList(account, columns, "持仓明细(0)", tagAns_Fun1023_0::kQuery), m_fundsBand(fundsBand)
{
    m_copyMenu = true;
}

CVQList_HoldStock::CVQList_HoldStock(TicketAccount& account, std::initializer_list<PickedColumn> columns)
    : CVQList_HoldStock(account, Pick(Joined(PositionColumns(account.IsCredit()), kMorePositionColumns), columns),
                        false)
{
}

CVQList_HoldStock::CVQList_HoldStock(TicketAccount& account)
    : CVQList_HoldStock(account, PositionColumns(account.IsCredit()), true)
{
    PickOnDoubleClick<Position>(*this, account);
}

CVQList_HoldStock::CVQList_HoldStock(TicketAccount& account, SignedRatio)
    : CVQList_HoldStock(account, PositionColumns(true), true)
{
    PickOnDoubleClick<Position>(*this, account);
}

void CVQList_HoldStock::OnDestroy()
{
    m_subscription.Clear();
}

void CVQList_HoldStock::Reload()
{
    QueryList::Reload();
    m_title->SetText(Format(m_account.IsCredit() && m_fundsBand ? "持仓明细（%d）" : "持仓明细(%d)", GetRecordCount()));
    m_subscription.AddRows(Rows<Position>(), &Position::szCode);
}

void CVQList_HoldStock::TimerReflash()
{
    if (GetRecordCount() > 0)
        Invalidate();
}

std::optional<COLORREF> CVQList_HoldStock::ColorOf(const Position& position) const
{
    const bool gains = m_account.IsCredit() ? position.dProfit > 0 : position.dProfit >= 0;
    return gains ? TradeColor::Red : TradeColor::Blue;
}

void CVQList_HoldStock::LayOutBands(CDC& dc, CRect& area)
{
    dc.SelectObject(CFont(12));
    if (m_fundsBand && m_account.IsCredit())
        DrawSums(dc, CRect(area).CutTop(kBandHeight).Deflated(140, 1, 45, 1));
    else if (m_fundsBand)
        DrawFunds(dc, area.CutTop(kFundsHeight).Deflated(1, 3, 1, 1));
    QueryList::LayOutBands(dc, area);
}

void CVQList_HoldStock::DrawFunds(CDC& dc, const CRect& block) const
{
    using Funds = tagAns_Fun1023_0;
    // The fields are read by name: the record is packed, and a member pointer would read them unaligned.
    const auto funds = m_account.FirstRow<Funds>();
    const Funds shown = funds.value_or(Funds{});
    const auto amount = [known = funds.has_value()](double value) { return known ? Format("%0.2f", value) : ""; };
    const std::pair<std::string, std::string> cells[2][3] = {
        {{"资金", "人民币(元)"}, {"可用资金", amount(shown.dAvailable)}, {"证券市值", amount(shown.dMarketValue)}},
        {{"资金余额", amount(shown.dBalance)},
         {"可取资金", amount(shown.dWithdrawable)},
         {"总资产", amount(shown.dTotalAssets)}},
    };

    const auto drawCell = [&dc](const CRect& place, std::string_view text, COLORREF fill) {
        const CRect framed = place.Deflated(0, 0, -1, -1);
        dc.FillSolidRect(framed, fill);
        dc.FrameRect(framed, 0x8D8B83);
        dc.DrawText(text, place.Deflated(3, 0), DT_CELL_RIGHT, Color::Black);
    };
    CRect rest = block;
    for (const auto& row : cells) {
        CRect line = rest.CutTop(block.Height() / 2 - 1);
        for (const auto& [caption, value] : row) {
            drawCell(line.CutLeft(63), caption, TradeColor::Background);
            drawCell(line.CutLeft(99), value, Color::White);
        }
    }
}

void CVQList_HoldStock::DrawSums(CDC& dc, CRect line) const
{
    double value = 0, profit = 0;
    for (const Position& position : Rows<Position>()) {
        value += position.dMarketValue;
        profit += position.dProfit;
    }
    for (const auto& [caption, sum] : {std::pair{"市值:", value}, {"盈亏:", profit}}) {
        dc.DrawText(caption, line.CutLeft(35), DT_CELL_LEFT, Color::Black);
        dc.DrawText(TenThousandYuan(sum), line.CutLeft(90), DT_CELL_LEFT,
                    sum > 0   ? TradeColor::Red
                    : sum < 0 ? TradeColor::Green
                              : Color::Black);
    }
}

}  // namespace tt::trading
