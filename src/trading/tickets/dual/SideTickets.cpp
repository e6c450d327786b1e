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

#include <algorithm>

namespace tt::trading::dual {
namespace {

/// Both tickets of a securities account, stock or credit: the name beside the code, then what the chosen way may
/// order and the position.
const TicketLayout kSecuritiesLayout{.nameBesideCode = true, .positionPairs = {1, 0}};

// The order of the rows is the order of the combo box, and m_mode is an index into it. The sell
// ticket starts at the first row with SIDE_SELL, so buys stand before sells.
constexpr TradeWay kStockWays[] = {
    {"买入", SIDE_BUY, 0, "可买"},
    {"卖出", SIDE_SELL, 0, "可卖"},
};

// A kind of 0 marks a plain buy or sell. OnOrderCommand sends such a row as a stock order even
// from the credit ticket; the other rows go out as credit orders with their kind.
constexpr TradeWay kCreditWays[] = {
    {"买入", SIDE_BUY, 0, "可买"},
    {"融资买入", SIDE_BUY, CREDIT_FINANCING_BUY, "可融资买"},
    {"买券还券", SIDE_BUY, CREDIT_BUY_TO_RETURN, "可买"},
    {"卖出", SIDE_SELL, 0, "可卖"},
    {"融券卖出", SIDE_SELL, CREDIT_LENDING_SELL, "可融券卖"},
    {"卖券还款", SIDE_SELL, CREDIT_SELL_TO_REPAY, "可卖"},
};

/// The lines of a stock order in the question of the simultaneous order.
std::string StockOrderText(const StockOrderParam& order, std::string_view name)
{
    // The integer price of the order is turned back for display, so the text shows the price that
    // will be sent and not the one in the box.
    const char* verb = order.cDirection == SIDE_SELL ? "卖出" : "买入";
    return Format("%s品种: %s    %s\r\n%s数量: %d\r\n%s价格: %0.3f\r\n\r\n", verb, order.szCode, name, verb, order.nQty,
                  verb, PriceFromInt(order.nPrice));
}

}  // namespace

CVQWnd_SecuritiesTrade::CVQWnd_SecuritiesTrade(const DeskServices& services, VQWnd_ZazorovEravi& desk,
                                               TicketAccount& account, int side, std::span<const TradeWay> ways)
    : CVQWnd_BaseTrade(services, desk, account, side, kSecuritiesLayout), m_ways(ways)
{
    // Ticket 0 starts on the first way, the other on the first selling one: row 1 of the stock
    // ways, row 3 of the credit ways. The table has to contain a sell row, or the index would lie
    // past its end.
    const auto sells = std::ranges::find(ways, SIDE_SELL, &TradeWay::side);
    m_mode = side ? static_cast<int>(sells - ways.begin()) : 0;
}

// The clamp keeps the index inside the table when the combo box has given m_mode a value outside
// it, such as -1 for no choice.
const TradeWay& CVQWnd_SecuritiesTrade::Way() const
{
    return m_ways[std::clamp(m_mode, 0, static_cast<int>(m_ways.size()) - 1)];
}

// The base class fills the combo box with option ways, so its items are replaced after the base
// call. Only then are the variables written to the boxes, which selects the row of m_mode in the
// new list.
void CVQWnd_SecuritiesTrade::CreateCtrl()
{
    CVQWnd_BaseTrade::CreateCtrl();
    std::vector<std::string> ways;
    for (const TradeWay& way : m_ways)
        ways.emplace_back(way.caption);
    m_modeItem->Control<CComboBox>().SetItems(ways);
    // The most that may be ordered comes only to the ticket that asked (see QueryStockMaxQty): the other ticket may
    // trade another security, or the same one the other way.
    m_group.UpdateData(false);
    OnQueryQty();
}

// Brings everything that depends on the chosen way up to date, then asks how much may be ordered.
// The boxes are read first because the way comes from m_mode and the request from the price. The
// answer arrives later in OnTradeNotify.
void CVQWnd_SecuritiesTrade::OnQueryQty()
{
    ReadBoxes();
    const TradeWay& way = Way();
    // Comes before the request, because the stock ticket may change the price type and with it the
    // price asked about.
    OnWayChosen(way);
    const bool buys = way.side == SIDE_BUY;
    m_sendItem->SetText(way.caption).SetTextColor(buys ? TradeColor::Red : TradeColor::Green);
    m_positionCaptions[0]->SetText("持仓");
    m_positionCaptions[1]->SetText(way.available);
    m_group.UpdateData(false);
    // The new caption may have another width, so the row is laid out again.
    PlacePositionRow();
    if (way.CreditLimit())
        QueryCreditMaxQty(way.kind, way.Sub());
    else
        QueryStockMaxQty(way.side, way.Sub());
    Invalidate();
}

bool CVQWnd_SecuritiesTrade::OnOrderCommand()
{
    const TradeWay& way = Way();
    return way.kind ? SendCreditOrder(way.side, way.kind, way.Sub()) : SendStockOrder(way.side);
}

// Describes the first captured order, not the boxes, and is empty without one. A draft that is no
// stock order must be a credit order here, since std::get throws for another type.
std::string CVQWnd_SecuritiesTrade::FormatConfirmText() const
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

// Handles order answers and quantity answers itself and leaves the rest to the base class. A
// hidden ticket ignores everything but account notices.
void CVQWnd_SecuritiesTrade::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    if (!IsWindowVisible() && wParam != ACCTNOTIFY_WPARAM)
        return;
    const bool maxQty = wParam == FUN_CREDIT_MAX_QTY || wParam == FUN_STOCK_MAX_QTY;
    if (wParam == FUN_CREDIT_ORDER || wParam == FUN_STOCK_ORDER) {
        ShowOrderAnswer(OrderAnswer(lParam));
    } else if (maxQty && (lParam == 0 || lParam == 1)) {
        // Only the answer to the way now chosen.
        if (Way().CreditLimit() != (wParam == FUN_CREDIT_MAX_QTY))
            return;
        // For these answers lParam is the sub number under which the question was asked, and it
        // picks the stored rows. A missing row counts as 0.
        const auto sub = static_cast<int>(lParam);
        const auto credit = m_account.FirstRow<tagAns_Fun1051>(sub);
        const auto stock = m_account.FirstRow<tagAns_Fun1014>(sub);
        // The 64-bit quantity of a stock answer is preferred; the 32-bit field is read when the
        // first is not positive. With llMaxQty 0 and nMaxQty 500, the ticket shows 500.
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

// --- Stock tickets ---

CVQWnd_StockTrade::CVQWnd_StockTrade(const DeskServices& services, VQWnd_ZazorovEravi& desk, int side)
    : CVQWnd_SecuritiesTrade(services, desk, services.stock, side, kStockWays)
{
}

// Runs inside OnQueryQty before the quantity request, so a price changed here is already the one
// asked about.
void CVQWnd_StockTrade::OnWayChosen(const TradeWay& way)
{
    // Following the book's far side becomes following the near side of the new direction.
    const bool buys = way.side == SIDE_BUY;
    if (m_priceType == (buys ? PT_STK_ASK1 : PT_STK_BID1))
        SetPriceType(buys ? PT_STK_BID1 : PT_STK_ASK1, true);
}

// --- Credit tickets ---

CVQWnd_CreditTrade::CVQWnd_CreditTrade(const DeskServices& services, VQWnd_ZazorovEravi& desk, int side)
    : CVQWnd_SecuritiesTrade(services, desk, services.credit, side, kCreditWays)
{
}

}  // namespace tt::trading::dual
