// The stock and the credit tickets on the common ticket window.

#include "trading/tickets/dual/Tickets.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "tools/logbook/api/LogEntry.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/dual/Desk.h"
#include "trading/tickets/dual/Pages.h"
#include "trading/tickets/dual/Settings.h"

#include <numeric>

namespace tt::trading::dual {

// --- Stock tickets ---

CVQWnd_StockTrade::CVQWnd_StockTrade(TicketAccount& account, int side) : CVQWnd_BaseTrade(account, side)
{
    m_mode = side;
}

void CVQWnd_StockTrade::CreateCtrl()
{
    CVQWnd_BaseTrade::CreateCtrl();
    m_modeItem->Control<CComboBox>().SetItems({"买入", "卖出"});
    // The most that may be ordered comes only to the ticket that asked (see QueryStockMaxQty): the other ticket may
    // trade another security, or the same one the other way.
    m_group.UpdateData(false);
    OnQueryQty();
}

void CVQWnd_StockTrade::OnQueryQty()
{
    ReadBoxes();
    const bool buys = m_mode == 0;
    if (m_priceType == (buys ? PT_STK_ASK1 : PT_STK_BID1))
        SetPriceType(buys ? PT_STK_BID1 : PT_STK_ASK1, true);
    m_sendItem->SetText(buys ? "买入" : "卖出").SetTextColor(buys ? TradeColor::Red : TradeColor::Green);
    m_positionCaptions[1]->SetText(buys ? "可买" : "可卖");
    m_positionCaptions[0]->SetText("持仓");
    m_group.UpdateData(false);
    PlacePositionRow();
    QueryStockMaxQty(buys ? SIDE_BUY : SIDE_SELL, buys ? 0 : 1);
    Invalidate();
}

bool CVQWnd_StockTrade::OnOrderCommand()
{
    return SendStockOrder(m_mode == 0 ? SIDE_BUY : SIDE_SELL);
}

namespace {

/// The lines of a stock order in the question of the simultaneous order.
std::string StockOrderText(const StockOrderParam& order, std::string_view name)
{
    const char* verb = order.cDirection == SIDE_SELL ? "卖出" : "买入";
    return Format("%s品种: %s    %s\r\n%s数量: %d\r\n%s价格: %0.3f\r\n\r\n", verb, order.szCode, name, verb, order.nQty,
                  verb, PriceFromInt(order.nPrice));
}

}  // namespace

std::string CVQWnd_StockTrade::FormatConfirmText() const
{
    return HasDraft() ? StockOrderText(std::get<StockOrderParam>(m_drafts.front()), Name()) : std::string();
}

void CVQWnd_StockTrade::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    if (!IsWindowVisible() && wParam != ACCTNOTIFY_WPARAM)
        return;
    if (wParam == FUN_STOCK_ORDER) {
        ShowOrderAnswer(OrderAnswer(lParam));
    } else if (wParam == FUN_STOCK_MAX_QTY && (lParam == 0 || lParam == 1)) {
        const auto row = m_account.FirstRow<tagAns_Fun1014>(static_cast<int>(lParam));
        m_openable = !row ? 0 : row->llMaxQty > 0 ? std::int64_t{row->llMaxQty} : std::int64_t{row->nMaxQty};
        ShowPosition(1, m_openable);
    } else {
        CVQWnd_BaseTrade::OnTradeNotify(wParam, lParam);
    }
    Invalidate();
}

// --- Credit tickets ---

namespace {

struct CreditWay {
    std::string_view caption;
    char side;
    char kind;                   ///< the credit kind; 0 for a trade on collateral, which goes as a stock order
    std::string_view available;  ///< the figure after the position
    bool CreditLimit() const { return kind == CREDIT_FINANCING_BUY || kind == CREDIT_LENDING_SELL; }
    int Sub() const { return side == SIDE_BUY ? 0 : 1; }
};
constexpr CreditWay kCreditWays[] = {
    {"买入", SIDE_BUY, 0, "可买"},
    {"融资买入", SIDE_BUY, CREDIT_FINANCING_BUY, "可融资买"},
    {"买券还券", SIDE_BUY, CREDIT_BUY_TO_RETURN, "可买"},
    {"卖出", SIDE_SELL, 0, "可卖"},
    {"融券卖出", SIDE_SELL, CREDIT_LENDING_SELL, "可融券卖"},
    {"卖券还款", SIDE_SELL, CREDIT_SELL_TO_REPAY, "可卖"},
};

/// The way of a mode, the nearest one for a mode out of range.
const CreditWay& WayOf(int mode)
{
    return kCreditWays[std::clamp(mode, 0, static_cast<int>(std::size(kCreditWays)) - 1)];
}

}  // namespace

CVQWnd_CreditTrade::CVQWnd_CreditTrade(TicketAccount& account, int side) : CVQWnd_BaseTrade(account, side)
{
    m_mode = side ? 3 : 0;
}

void CVQWnd_CreditTrade::CreateCtrl()
{
    CVQWnd_BaseTrade::CreateCtrl();
    std::vector<std::string> ways;
    for (const CreditWay& way : kCreditWays)
        ways.emplace_back(way.caption);
    m_modeItem->Control<CComboBox>().SetItems(ways);
    // As a stock ticket, it hears only the answers to its own questions for the most that may be ordered.
    m_group.UpdateData(false);
    OnQueryQty();
}

char CVQWnd_CreditTrade::GetDirection() const
{
    return WayOf(m_mode).side;
}

void CVQWnd_CreditTrade::OnQueryQty()
{
    ReadBoxes();
    const CreditWay& way = WayOf(m_mode);
    const bool buys = way.side == SIDE_BUY;
    m_sendItem->SetText(way.caption).SetTextColor(buys ? TradeColor::Red : TradeColor::Green);
    m_positionCaptions[0]->SetText("持仓");
    m_positionCaptions[1]->SetText(way.available);
    m_group.UpdateData(false);
    PlacePositionRow();
    if (way.CreditLimit())
        QueryCreditMaxQty(way.kind, way.Sub());
    else
        QueryStockMaxQty(way.side, way.Sub());
    Invalidate();
}

bool CVQWnd_CreditTrade::OnOrderCommand()
{
    const CreditWay& way = WayOf(m_mode);
    return way.kind ? SendCreditOrder(way.side, way.kind, way.Sub()) : SendStockOrder(way.side);
}

std::string CVQWnd_CreditTrade::FormatConfirmText() const
{
    if (!HasDraft())
        return {};
    if (const auto* stock = std::get_if<StockOrderParam>(&m_drafts.front()))
        return StockOrderText(*stock, Name());
    const auto& order = std::get<CreditOrderParam>(m_drafts.front());
    const std::string verb(GetBusinessTypeText(order.cDirection, order.cCreditKind));
    return Format("%s品种: %s    %s\r\n%s数量: %lld\r\n%s价格: %0.3f\r\n\r\n", verb, order.szCode, Name(), verb,
                  static_cast<long long>(order.llQty), verb, PriceFromInt(order.nPrice));
}

void CVQWnd_CreditTrade::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    if (!IsWindowVisible() && wParam != ACCTNOTIFY_WPARAM)
        return;
    if (wParam == FUN_CREDIT_ORDER || wParam == FUN_STOCK_ORDER) {
        ShowOrderAnswer(OrderAnswer(lParam));
    } else if (wParam == FUN_CREDIT_MAX_QTY || wParam == FUN_STOCK_MAX_QTY) {
        // Only the answer to the way now chosen.
        if (WayOf(m_mode).CreditLimit() != (wParam == FUN_CREDIT_MAX_QTY))
            return;
        const auto sub = static_cast<int>(lParam);
        const auto credit = m_account.FirstRow<tagAns_Fun1051>(sub);
        const auto stock = m_account.FirstRow<tagAns_Fun1014>(sub);
        m_openable = wParam == FUN_CREDIT_MAX_QTY ? (credit ? std::int64_t{credit->llMaxQty} : 0)
                     : !stock                     ? 0
                     : stock->llMaxQty > 0        ? std::int64_t{stock->llMaxQty}
                                                  : std::int64_t{stock->nMaxQty};
        ShowPosition(1, m_openable);
    } else {
        CVQWnd_BaseTrade::OnTradeNotify(wParam, lParam);
    }
    Invalidate();
}

}  // namespace tt::trading::dual
