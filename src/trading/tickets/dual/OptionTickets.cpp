/*
 * Turns an option ticket's side, mode, price and quantity into one or two order records.
 * SendOrders picks a Way, a fixed description of one kind of order, and SendStep checks it against
 * the known quantities, builds the record and passes it to Dispatch. While m_capture is set the
 * records are gathered in m_drafts instead; the confirmation text is made from them, and
 * SendStoredDrafts dispatches them later. Answers and openable quantities come back through
 * OnTradeNotify, which updates the m_openable that the next check reads.
 */
#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "tools/logbook/api/LogEntry.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/tickets/dual/Desk.h"
#include "trading/tickets/dual/Pages.h"
#include "trading/tickets/dual/Settings.h"

namespace tt::trading::dual {

/// One of the six option orders, and what the ticket asks and logs about it.
struct CVQWnd_OptionTrade::Way {
    // Names the count that has to cover the quantity: m_openable for Openable, m_short for Short
    // and m_holding for Long. Buying to close reduces a short position, so both buy closes use
    // Short, while the sell close uses Long.
    enum Compared { Openable, Short, Long };

    // These three values go into the order record unchanged, and WayOf finds the entry again by
    // them, so no two entries may share a combination.
    char side, openClose, covered;
    Compared compared;
    std::string_view action;
    // The question SendStep asks when the compared count is below the quantity; the user may still
    // go on.
    std::string_view shortfall;
    /// The log line of a sent order, with the code, the quantity and the price line.
    std::string_view sentLog;
};

namespace {

using Way = CVQWnd_OptionTrade::Way;

constexpr Way kBuyOpen{SIDE_BUY,
                       OFFSET_OPEN,
                       COVERED_NO,
                       Way::Openable,
                       "买入开仓",
                       "买入可开数量小于实际委托数量，是否继续交易？",
                       "买入开仓委托(代码：%s, 数量：%d,%s)请求已发送！"};
constexpr Way kBuyClose{SIDE_BUY,
                        OFFSET_CLOSE,
                        COVERED_NO,
                        Way::Short,
                        "买入平仓",
                        "买入持卖数量小于实际委托数量，是否继续交易？",
                        "买入平仓委托(代码：%s,数量：%d,%s)请求已发送！"};
// Shares side and offset with kBuyClose, so in the record only COVERED_YES tells the two apart.
constexpr Way kCoveredClose{SIDE_BUY,
                            OFFSET_CLOSE,
                            COVERED_YES,
                            Way::Short,
                            "备兑平仓",
                            "买入持卖数量小于实际委托数量，是否继续交易？",
                            "备兑平仓委托(代码：%s, 数量：%d,%s)请求已发送！"};
constexpr Way kSellOpen{SIDE_SELL,
                        OFFSET_OPEN,
                        COVERED_NO,
                        Way::Openable,
                        "卖出开仓",
                        "卖出可开数量小于实际委托数量，是否继续交易？",
                        "卖出开仓委托(代码：%s, 数量：%d,%s)请求已发送！"};
constexpr Way kSellClose{SIDE_SELL,
                         OFFSET_CLOSE,
                         COVERED_NO,
                         Way::Long,
                         "卖出平仓",
                         "卖出持买数量小于实际委托数量，是否继续交易？",
                         "卖出平仓委托(代码：%s, 数量：%d,%s)请求已发送！"};
// A covered open sells the option, which puts it on the sell side beside kSellOpen; only the
// covered flag separates their records.
constexpr Way kCoveredOpen{SIDE_SELL,
                           OFFSET_OPEN,
                           COVERED_YES,
                           Way::Openable,
                           "备兑开仓",
                           "备兑可开数量小于实际委托数量，是否继续交易？",
                           "备兑开仓委托(代码：%s, 数量：%d,%s)请求已发送！"};

/// By side: open, close and covered, the ways of modes 1 to 3.
struct SideWays {
    const Way &open, &close, &covered;
    // Entry 0 is the automatic mode, which has no Way of its own because SendOrders chooses or
    // splits by the opposite position.
    std::vector<std::string> modes;
};
// Indexed by m_side, 0 for buying and 1 for selling. The position of a text in modes is the m_mode
// value that the switches test, so reordering the texts would send another kind of order than the
// box shows.
const std::array<SideWays, 2> kSides = {
    SideWays{kBuyOpen, kBuyClose, kCoveredClose, {"自动开平仓", "开仓", "平仓", "备兑平仓"}},
    SideWays{kSellOpen, kSellClose, kCoveredOpen, {"自动开平仓", "开仓", "平仓", "备兑开仓"}},
};

/// The price kind of the order record by the ticket's price type; the market texts of the price line.
struct OptionPriceKind {
    int type;
    char kind;
    // Empty for the limit kind, which makes PriceLine print the number instead.
    std::string_view marketLine;
};
// Looked up by type when a record is built and by kind when its price line is written, so neither
// column may hold a duplicate.
constexpr OptionPriceKind kPriceKinds[] = {
    {PT_OPT_LIMIT_FOK, '1', {}},
    {PT_OPT_MARKET_IOC, '2', "市价IOC(剩余撤销)"},
    {PT_OPT_MARKET_GTC, '4', "市价GTC(剩余转限价)"},
    {PT_OPT_MARKET_FOK, '3', "市价FOK(全成或撤销)"},
};

// Null for a price type outside the table; SendStep then writes the kind '0'.
const OptionPriceKind* PriceKindOf(int type)
{
    const auto found = std::ranges::find(kPriceKinds, type, &OptionPriceKind::type);
    return found == std::end(kPriceKinds) ? nullptr : &*found;
}

/// The words of the confirmation text for the record's price kind and covered flag.
constexpr std::array<std::string_view, 5> kPriceKindWords = {"限价即时全部成交否则撤单", "市价即时成交剩余撤单",
                                                             "市价即时全部成交否则撤单", "市价剩余转限价", "期权行权"};

std::string_view OpenCloseWord(char openClose)
{
    switch (openClose) {
    case OFFSET_OPEN: return "开仓";
    case OFFSET_CLOSE: return "平仓";
    case OFFSET_CLOSE_TODAY: return "平今仓";
    case OFFSET_EXERCISE: return "行权";
    default: return {};
    }
}

std::string_view CoveredWord(char covered)
{
    switch (covered) {
    case COVERED_NO: return "非备兑";
    case COVERED_YES: return "备兑";
    case COVERED_CLOSE_FIRST: return "备兑优先平仓";
    default: return {};
    }
}

constexpr std::array<const Way*, 6> kWays = {&kBuyOpen,  &kBuyClose,  &kCoveredClose,
                                             &kSellOpen, &kSellClose, &kCoveredOpen};

// Recovers the Way from a finished record, which carries no link to it. This lets the log line of
// a stored draft be written long after SendStep has returned. A combination outside the six falls
// back to kBuyOpen.
const Way& WayOf(const OptionOrderKind& kind)
{
    const auto found = std::ranges::find_if(kWays, [&kind](const Way* way) {
        return way->side == kind.cDirection && way->openClose == kind.cOpenClose && way->covered == kind.cCovered;
    });
    return found == kWays.end() ? kBuyOpen : **found;
}

// Works from the record and not from the ticket's boxes, so a stored draft is described with the
// price it was built with. Zero or negative decimals fall back to four, so that 0.05 reads 0.0500.
std::string PriceLine(const Way& way, const OptionOrderParam& order, int decimals)
{
    const auto market = std::ranges::find(kPriceKinds, order.kind.cPriceType, &OptionPriceKind::kind);
    if (market != std::end(kPriceKinds) && !market->marketLine.empty())
        return Format("%s价格：%s", way.action, market->marketLine);
    return Format("%s价格：%0.*f", way.action, decimals > 0 ? decimals : 4, PriceFromInt(order.nPrice));
}

bool AskYes(const CWnd& owner, const std::string& text)
{
    return VQMessageBox(&owner, text, "提示", MB_YESNO | MB_ICONWARNING) == IDYES;
}

void LogOptionOrder(const OptionOrderParam& order, int decimals)
{
    // The Way must be found first, since sentLog is the format string and takes the code, the
    // quantity and the price line in that order.
    const Way& way = WayOf(order.kind);
    const std::string text = Format(way.sentLog, order.szCode, order.nQty, PriceLine(way, order, decimals));
    LogPanelLine(logbook::LOG_LEVEL_INFO, text);
}

}  // namespace

/// The confirmation text of one option order, as the panel's question over both tickets shows it.
std::string OptionConfirmText(const OptionOrderParam& order, std::string_view name)
{
    const std::string action = std::string(order.kind.cDirection == SIDE_SELL ? "卖出" : "买入") +
                               std::string(OpenCloseWord(order.kind.cOpenClose));
    std::string text = Format("%s品种: %s    %s\r\n%s数量: %d\r\n", action, order.szCode, name, action, order.nQty);
    // The record's kind selects the price line: a plain limit prints its number, a kind in the
    // option range prints words, and any other kind adds no price line.
    if (const char kind = order.kind.cPriceType; kind == PRICE_TYPE_LIMIT)
        text += Format("%s价格: %0.4f\r\n", action, PriceFromInt(order.nPrice));
    else if (kind >= OPTION_PRICE_LIMIT_FOK && kind <= OPTION_PRICE_EXERCISE)
        text += Format("%s价格: %s\r\n", action, kPriceKindWords[kind - OPTION_PRICE_LIMIT_FOK]);
    return text + Format("备兑标志：%s\r\n", CoveredWord(order.kind.cCovered));
}

/// The name above the book, and the long and short positions with what may be opened.
CVQWnd_OptionTrade::CVQWnd_OptionTrade(const DeskServices& services, VQWnd_ZazorovEravi& desk, int side)
    : CVQWnd_BaseTrade(services, desk, services.option, side, {.positionPairs = {0, 1, 2}})
{
}

void CVQWnd_OptionTrade::CreateCtrl()
{
    // The base class goes first because m_modeItem is dereferenced right after it.
    CVQWnd_BaseTrade::CreateCtrl();
    m_modeItem->Control<CComboBox>().SetItems(kSides[m_side].modes);
    m_mode = m_side ? m_services.Settings().defaultSellWay : m_services.Settings().defaultBuyWay;
    // The two tickets listen to separate sub-numbers of the same function. OnTradeNotify tests for
    // the same numbers, so both places must change together.
    for (const int sub : m_side ? std::array{1, 2, 5} : std::array{0, 3, 4})
        m_account.Registry().RegObj4Mgr(FUN_OPT_MAX_QTY, sub, GetSafeHwnd());
    m_account.Registry().RegObj4Mgr(FUN_OPT_ORDER, 0, GetSafeHwnd());
    m_group.UpdateData(false);
    // Gives the send button its first caption and asks for the first openable quantity.
    OnQueryQty();
}

void CVQWnd_OptionTrade::OnQueryQty()
{
    // The boxes are read first, as the caption depends on the mode and quantity that the user has
    // just set.
    ReadBoxes();
    const SideWays& ways = kSides[m_side];
    std::string caption;
    switch (m_mode) {
    case 1: caption = ways.open.action; break;
    case 2: caption = ways.close.action; break;
    case 3: caption = ways.covered.action; break;
    default: {
        // The automatic mode announces what SendOrders will do. With 3 contracts on the opposite
        // side, a quantity of 2 or 3 shows the close alone, and a buy of 5 shows "买入平仓3,开仓2".
        // Without an opposite position or a quantity it shows the open.
        const std::int64_t opposite = OppositePosition();
        if (opposite < 1 || m_quantity <= 0)
            caption = ways.open.action;
        else if (opposite >= m_quantity)
            caption = ways.close.action;
        else
            caption = Format(m_side ? "卖出平仓%d,开仓%d" : "买入平仓%d,开仓%d", static_cast<int>(opposite),
                             static_cast<int>(m_quantity - static_cast<double>(opposite)));
    }
    }
    m_sendItem->SetText(caption).SetTextColor(m_side ? TradeColor::Green : TradeColor::Red);
    m_group.UpdateData(false);
    RefreshOptionPositions();
    QueryOptionMaxQty();
    Invalidate();
}

// Returns true when the order may go on: the prompt is off, the quantity fits the visible depth,
// or the user agreed.
bool CVQWnd_OptionTrade::ConfirmDepth(int quantity)
{
    const int levels = m_services.Settings().depthLevels;
    if (quantity <= 0 || !m_services.Settings().depthPrompt)
        return true;
    // A sell is measured against the bids and a buy against the asks. With three levels of 10, 20
    // and 5 the depth is 35, so 35 passes and 36 asks. A level count outside 1 to 5 leaves the
    // depth at 0, so any positive quantity asks.
    double depth = 0;
    if (levels >= 1 && levels <= 5)
        for (int level = 0; level < levels; ++level)
            depth += Quote()[m_side ? BidVolumeField(level) : AskVolumeField(level)];
    if (quantity <= depth)
        return true;
    return AskYes(*this, Format(m_side ? "卖出委托数量超过%d档委托数量%d手，是否继续交易？"
                                       : "买入委托数量超过%d档委托数量%d手，是否继续交易？",
                                levels, static_cast<int>(depth)));
}

bool CVQWnd_OptionTrade::OnOrderCommand()
{
    m_group.UpdateData(true);
    // A price of zero takes the last price, before any record is built from it.
    if (m_price == 0)
        m_price = Quote()[Field::Last];
    // The quantity is cleared once the whole command went out, not between the close and the open.
    m_deferReset = true;
    // With m_sendStored set, the drafts go out as they were captured, without the checks and
    // questions of SendOrders.
    const bool sent = m_sendStored ? SendStoredDrafts() : SendOrders();
    m_deferReset = false;
    if (sent)
        AfterOrderSent();
    return sent;
}

// Sends the whole command and returns true only if each step it needed went through. The automatic
// mode closes the opposite position first and opens with what is left over.
bool CVQWnd_OptionTrade::SendOrders()
{
    const int quantity = static_cast<int>(m_quantity);
    if (!ConfirmDepth(quantity))
        return false;
    const SideWays& ways = kSides[m_side];
    switch (m_mode) {
    case 1: return SendStep(ways.open, quantity);
    case 2: return SendStep(ways.close, quantity);
    case 3: return SendStep(ways.covered, quantity);
    default: break;
    }
    // Read once, so that the close and the remainder are computed from the same number even if a
    // position update arrives while a question is open.
    const auto opposite = static_cast<int>(OppositePosition());
    if (opposite < 1 || m_quantity <= 0)
        return SendStep(ways.open, quantity);
    if (m_quantity <= opposite)
        return SendStep(ways.close, quantity);
    // With 30 on the opposite side and a quantity of 50, Drop closes 30 and forgets the other 20;
    // otherwise 30 are closed and then 20 opened.
    if (m_services.Settings().closeExcess == CloseExcess::Drop)
        return SendStep(ways.close, opposite);
    const bool closed = SendStep(ways.close, opposite);
    // Under the simultaneous order both halves are kept, or neither: a close alone is not what the user asked for.
    if (m_capture && !HasDraft())
        return false;
    // Outside capture, a close that was not sent stops the open, or the user would hold a new
    // position beside the old one.
    if (!closed && !m_capture)
        return false;
    const bool opened = SendStep(ways.open, quantity - opposite);
    // A missing second draft takes the first one with it, so a later SendStoredDrafts cannot send
    // half of the pair.
    if (m_capture && m_drafts.size() < 2)
        m_drafts.clear();
    return closed && opened;
}

bool CVQWnd_OptionTrade::SendStoredDrafts()
{
    bool all = true;
    // A failed draft does not stop those after it; the result is true only if none failed. Since
    // order refers into m_drafts and is read again for the log, the list must not change during
    // Dispatch.
    for (std::size_t index = 0; index < m_drafts.size(); ++index) {
        const auto& order = std::get<OptionOrderParam>(m_drafts[index]);
        const bool sent = Dispatch(FUN_OPT_ORDER, order, {});
        if (sent)
            LogOptionOrder(order, Quote().decimals);
        all = all && sent;
    }
    return all;
}

bool CVQWnd_OptionTrade::SendStep(const Way& way, int quantity)
{
    // Without an account or with an invalid ticket nothing is asked; the questions below are for
    // orders that could be sent.
    if (!m_account.Current() || !ValidateOrder())
        return false;
    const std::int64_t compared = way.compared == Way::Openable ? m_openable
                                  : way.compared == Way::Short  ? m_short
                                                                : m_holding;
    if (compared < quantity && !AskYes(*this, std::string(way.shortfall)))
        return false;
    // Only a quantity above the limit asks: with a limit of 10, 10 passes and 11 asks.
    if (m_services.Settings().perOrderPrompt && quantity > m_services.Settings().perOrderLimit &&
        !AskYes(*this,
                Format("%s数量超过每笔最大限制%d手，是否继续交易？", way.action, m_services.Settings().perOrderLimit)))
        return false;

    const stock_hq& quote = Quote();
    const OptionPriceKind* priceKind = PriceKindOf(m_priceType);
    // The underlying names the shares of a close and of a covered open.
    const bool namesUnderlying = way.openClose == OFFSET_CLOSE || (way.covered == COVERED_YES && way.side == SIDE_SELL);
    // The quote may have no contract data; the call/put flag is then '\0' and the underlying stays
    // empty.
    const OptionOrderParam order{.kind = {.cDirection = way.side,
                                          .cOpenClose = way.openClose,
                                          .cHedge = '0',
                                          .cCovered = way.covered,
                                          .cCallPut = quote.contract ? quote.contract->callOrPut : '\0',
                                          .cPriceType = priceKind ? priceKind->kind : '0'},
                                 .szCode = quote.code,
                                 .szMarket = quote.market,
                                 .szUnderlying =
                                     namesUnderlying && quote.contract ? quote.contract->underlyingCode.view() : "",
                                 .nPrice = PriceToInt(m_price),
                                 .nQty = quantity};
    const std::string priceLine = PriceLine(way, order, quote.decimals);
    const std::string question =
        Format("%s品种：%s %s\n%s数量：%d\n%s", way.action, quote.code, quote.name, way.action, quantity, priceLine);
    // Noted before the call, so the choice to log rests on the mode in which the order was handed
    // over. A captured order has not gone out yet, and SendStoredDrafts logs it when it does.
    const bool capturing = m_capture;
    const bool sent = Dispatch(FUN_OPT_ORDER, order, question);
    if (sent && !capturing)
        LogOptionOrder(order, quote.decimals);
    return sent;
}

std::string CVQWnd_OptionTrade::FormatConfirmText() const
{
    std::string text;
    // Drafts of another record type are skipped. An automatic order may contribute two blocks, the
    // close and then the open.
    for (const TRADEPARAM& draft : m_drafts)
        if (const auto* order = std::get_if<OptionOrderParam>(&draft))
            text += OptionConfirmText(*order, Name()) + "\r\n";
    return text;
}

void CVQWnd_OptionTrade::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    // A hidden ticket still takes account notices, so it does not come back with the state of an
    // earlier account; order answers and quantities are dropped.
    if (!IsWindowVisible() && wParam != ACCTNOTIFY_WPARAM)
        return;
    if (wParam == FUN_OPT_ORDER) {
        // Ticket two hands the keys over after a refusal too, so that the user goes on with ticket one.
        ShowOrderAnswer(OrderAnswer(lParam), m_side == 1);
    } else if (wParam == FUN_OPT_MAX_QTY) {
        const bool mine =
            m_side ? (lParam == 1 || lParam == 2 || lParam == 5) : (lParam == 0 || lParam == 3 || lParam == 4);
        if (mine) {
            const auto row = m_account.FirstRow<tagAns_Fun1332>(static_cast<int>(lParam));
            // No row counts as nothing openable, so the next opening order asks its shortfall
            // question instead of relying on an old number.
            m_openable = row ? row->nMaxQty : 0;
        }
    } else {
        CVQWnd_BaseTrade::OnTradeNotify(wParam, lParam);
    }
    ShowPosition(2, m_openable);
    Invalidate();
}

}  // namespace tt::trading::dual
