// The ETF pages: the ETF leg's orders, an order entry for the leg, and the ETF's intraday chart.

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "trading/arbitrage/fundarbitrage/Manager.h"
#include "trading/arbitrage/fundarbitrage/Module.h"
#include "trading/arbitrage/fundarbitrage/Panels.h"
#include "trading/core/api/ListClipboard.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeValues.h"

namespace tt::trading::fundarbitrage {
namespace {

using Row = tagAns_Fun1024;
using namespace TradeColor;

// The list and the two bars keep fixed heights, so extra window height goes to the chart and the
// order entry below them.
constexpr int kTopBar = 23, kListHeight = 120, kTotalsBar = 25, kEntryWidth = 200;
// A COLORREF holds blue, green, red from the high byte down, so the frame is a light blue: blue
// D1, green 96, red 6D.
constexpr COLORREF kPanelFrame = 0xD1966D, kBrightGreen = 0x00FF00;
// Paired with kShareTexts by index, so an entry added to one needs its text in the other. Share
// divides by these values, so none may be 0.
constexpr int kShareDivisors[] = {1, 2, 4, 5, 10, 20, 50};
constexpr std::string_view kShareTexts[] = {"全部", "1/2", "1/4", "1/5", "1/10", "1/20", "1/50"};

std::vector<ListColumn<Row>> Columns()
{
    // Order prices are integers in ten-thousandths of a yuan: 12340 shows as 1.234.
    const ListColumnOptions price{.decimals = 3, .divisor = 10000};
    return {
        {"合同号", 66, [](const Row& row) { return row.szContractNo.str(); }},
        {"委托时间", 54, &Row::nOrderTime, {.format = ListFormat::Time}},
        {"证券代码", 54, [](const Row& row) { return row.szCode.str(); }},
        {"证券名称", 66, [](const Row& row) { return row.szName.str(); }},
        {"类别", 54,
         [](const Row& row) {
             // The mark goes in front of the business type, so a cancellation or a rejected order
             // stays distinguishable from the order type it concerns; other categories get no
             // mark.
             const std::string_view mark = row.cOrderCategory == CATEGORY_CANCEL     ? "撤-"
                                           : row.cOrderCategory == CATEGORY_REJECTED ? "废单-"
                                                                                     : "";
             return std::string(mark) + std::string(GetBusinessTypeText(row.cBsType, row.cBsSubType));
         }},
        {"委托数量", 60, &Row::nOrderQty},
        {"委托价格", 60, &Row::nOrderPrice, price},
        {"成交数量", 60, &Row::nDealQty},
        {"成交均价", 60, &Row::nDealAvgPrice, price},
    };
}

/// The quote fields that a click in the chart may pick: the last price and the levels of the book.
bool IsPickableField(int field)
{
    // Both ranges include their ends. OnChartPrice uses the accepted number directly as the index
    // into the quote, so a field let in here must hold a price.
    return field == 17 || (field >= 40 && field <= 49) || (field >= 440 && field <= 449);
}

/// What the ETF's own orders have filled. Until a premium position's sale goes out, its ETF leg counts the shares
/// that the creation delivered, which are no sale.
int TradedShares(const TLLEG& etf, const ETFTLHEAD& head)
{
    // With 2 units of 1000000 shares and 2000000 already delivered by the creation, a premium
    // position before step 3 gives 0, so Gap still shows 2000000 to sell. From step 3 on the leg's
    // filled figure counts as it stands.
    return head.IsPremium() && head.state < STATE_STEP3 ? 0 : etf.filled;
}

/// A position's head and its ETF leg, the last of its legs, as they are now.
struct EtfOfPosition {
    // Both members are copies, so a caller may change the leg, as Order does, without touching the
    // position, and has to fetch them again to see later changes.
    ETFTLHEAD head;
    TLLEG etf;
};
std::optional<EtfOfPosition> EtfOf(const EtfPosition* position)
{
    // No position and a position without legs give the same empty result, so callers need one
    // check. The test for empty legs also has to precede back(), which is undefined on an empty
    // vector.
    if (!position)
        return std::nullopt;
    const ETFTLHEAD head = position->Head();
    const std::vector<Leg> legs = position->GetLegs();
    if (legs.empty())
        return std::nullopt;
    return EtfOfPosition{head, legs.back().record};
}

}  // namespace

// Returns, in ten-thousandths, the first level in the book's own order that is at or below the
// reference when selling, or at or above it when buying. Reference 1.005 becomes 10050: bids
// 10060, 10050, 10040 give 10050 for a sale, and asks 10040, 10060 give 10060 for a purchase.
std::optional<int> AutomaticPrice(const BookSide& side, double price, bool sells)
{
    // Rounded to the unit: a price in yuan is seldom exact in binary, and 1.005 is 10049.99... ten-thousandths.
    const int reference = PriceToInt(price);
    // A level of 0 or less is an empty place in the book; without that test it would pass as a
    // price below the reference when selling.
    for (const int level : side.prices)
        if (level > 0 && (sells ? level <= reference : level >= reference))
            return level;
    // Nothing on this side fits the reference; the caller then leaves the entered price alone.
    return std::nullopt;
}

// Builds the controls once and keeps pointers to them, which LayOutBands later uses without null
// checks. m_buying fixes the captions, the colours and which order buttons exist; SetArbitrageMode
// sets what depends on premium or discount. Registration for notifications comes last, when the
// controls that OnTradeNotify writes to are there.
int CVQList_ETFBSBase::OnCreate()
{
    SetHeadDef<Row>(Columns());
    EnableSort(true);
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    // The value of a filter is also its index in m_filters: 0 shows all orders, 1 the unfinished
    // ones. LayOutBands and ShowOrders rely on that.
    for (const auto& [value, text] : {std::pair{0, "全部"}, std::pair{1, "未完成"}})
        m_filters.push_back(&m_group.AddLink(text, static_cast<UINT>(value)).OnChange([this, value] {
            m_filter = value;
            ShowOrders();
        }));
    m_stockItem = &m_group.AddCheck("使用库存", &m_useStock, 2010).OnChange([this] {
        // UpdateData(true) brings the controls into the members, here the new state of the box,
        // and UpdateData(false) writes the members back.
        m_group.UpdateData(true);
        if (const auto current = EtfOf(m_desk.positions.GetCurTL())) {
            const TLLEG& etf = current->etf;
            // Needed 1000000, secondQty 200000 and 300000 held give 500000 with the box ticked and
            // 800000 without. A holding larger than the need gives 0, not a negative quantity.
            m_quantity = std::max(0, etf.Needed() - etf.secondQty - (m_useStock ? static_cast<int>(etf.held) : 0));
            m_group.UpdateData(false);
        }
    });
    m_stockItem->Show(m_buying);
    m_orderedTotal = &m_group.AddLabel(m_buying ? "买入委托总计:" : "卖出委托总计:");
    m_filledTotal = &m_group.AddLabel(m_buying ? "买入成交总计:" : "卖出成交总计:");
    // The single cancel button has to stay first: the context menu returns the focus to
    // m_cancelButtons.front().
    m_cancelButtons.push_back(&m_group.AddButton("撤单", 2017).OnChange([this] { CancelOrders(false); }));
    m_cancelButtons.push_back(&m_group.AddButton("全撤", 2018).OnChange([this] { CancelOrders(true); }));
    m_cancelButtons.push_back(&m_group.AddButton("刷新", 2006));
    m_title = &m_group.AddLabel(m_buying ? "买入ETF" : "卖出ETF").SetFont({22, 1}).SetTextColor(m_buying ? Red : Green);
    m_noConfirmItem = &m_group.AddCheck("委托不确认", &m_noConfirm);
    m_quantityLabel = &m_group.AddLabel("委托数量:");
    m_quantityItem = &m_group.AddNumber(&m_quantity, {0, 99999999999.0, 0, 100000});
    // The handler captures the index by value, since it runs long after the loop. Distinct
    // divisors keep the ids distinct, from 45001 to 45050.
    for (std::size_t i = 0; i < std::size(kShareDivisors); ++i)
        m_shares.push_back(&m_group.AddButton(kShareTexts[i], 45000 + kShareDivisors[i]).OnChange([this, i] {
            Share(kShareDivisors[i]);
        }));
    m_priceLabel = &m_group.AddLabel("委托价格:");
    m_priceItem = &m_group.AddNumber(&m_price, {0, 999999999, 3, 0.001}).OnChange([this] {
        m_group.UpdateData(true);
        // The maximum depends on the price, so a new price asks again; a notification that leaves
        // the price as it was sends no second query.
        if (m_price != m_askedPrice) {
            m_askedPrice = m_price;
            RequestMaxQuantity();
        }
    });
    m_auto = &m_group.AddCheck("自动", &m_autoPrice);
    // The buying page runs two steps, the purchase and the redemption into shares, and so gets two
    // buttons; the selling page has the sale alone.
    if (m_buying) {
        m_orderButtons.push_back(
            &m_group.AddButton("买入\r\nETF", 2019).SetFont({18, 1}).SetTextColor(Red).OnChange([this] {
                Order(false);
            }));
        m_orderButtons.push_back(
            &m_group.AddButton("赎回\r\n股票", 2021).SetFont({18, 1}).SetTextColor(Blue).OnChange([this] {
                Order(true);
            }));
    } else {
        m_orderButtons.push_back(
            &m_group.AddButton("卖出\r\nETF", 2020).SetFont({18, 1}).SetTextColor(kBrightGreen).OnChange([this] {
                Order(false);
            }));
    }
    // The loop variable is a reference to the pointer, so this fills the array itself.
    // SetArbitrageMode has to follow, as it gives the empty labels their captions.
    for (VQCtrlGroup_Item*& figure : m_figures)
        figure = &m_group.AddLabel("");
    SetArbitrageMode(m_premium);
    m_chart.Create("走势图", this, 1008);
    m_chart.SetModeWidth(MiniMapMode::Price, 0);
    m_chart.Show();
    m_desk.positions.RegObserver(GetSafeHwnd());
    // Both kinds of answer are registered, the buying sub 0 and the selling sub 1, because the
    // mode can change later; OnTradeNotify drops the one that doesn't fit.
    m_desk.Accounts().RegObj4Mgr(FUN_STOCK_MAX_QTY, 0, GetSafeHwnd());
    m_desk.Accounts().RegObj4Mgr(FUN_STOCK_MAX_QTY, 1, GetSafeHwnd());
    return 0;
}

// Resets the three figures to bare captions; OnTradeNotify adds the numbers. The first is the gap
// in both modes, while the answer on the maximum quantity goes to the second in premium mode and
// to the third in discount mode.
void CVQList_ETFBSBase::SetArbitrageMode(bool premium)
{
    m_premium = premium;
    const std::array<std::string_view, 3> captions =
        premium ? std::array<std::string_view, 3>{"缺口数量：", "可卖数量：", "拥股数量："}
                : std::array<std::string_view, 3>{"缺口数量：", "可赎回数：", "可买数量："};
    for (std::size_t i = 0; i < m_figures.size(); ++i)
        if (m_figures[i])
            m_figures[i]->SetText(captions[i]);
}

// Takes the whole client area in and hands back only the band left for the list. From top to
// bottom come the filter bar, the list and the totals bar, with the chart below on the left and
// the order entry on the right.
void CVQList_ETFBSBase::LayOutBands(CDC& dc, CRect& area)
{
    const CRect client = area;
    const CRect top{client.left, client.top, client.right, client.top + kTopBar};
    dc.FillSolidRect(top, 0xFFFFFF);
    // The active filter is red and the other blue. The colour is set during layout, so a changed
    // filter needs a repaint to show, which ShowOrders requests after filling the list.
    m_filters[1]
        ->Place({top.left + 10, top.top + 5, top.left + 60, top.top + 21})
        .SetTextColor(m_filter == 1 ? Red : Blue);
    m_filters[0]
        ->Place({top.left + 80, top.top + 5, top.left + 120, top.top + 21})
        .SetTextColor(m_filter == 0 ? Red : Blue);
    m_stockItem->Place({top.right - 70, top.top + 4, top.right - 10, top.top + 20});
    const int entryLeft = client.right - kEntryWidth;
    const int listBottom = top.bottom + kListHeight;
    // The 170 left free hold the three cancel buttons: a gap of 10, two steps of 55 and a width of
    // 40 make 160. In a window narrower than 370 the bar shrinks to width 0 instead of turning
    // inside out.
    const CRect totals{client.left, listBottom, std::max(client.left, entryLeft - 170), listBottom + kTotalsBar};
    dc.Draw3dRect(totals, kPanelFrame, kPanelFrame);
    const int half = totals.Width() / 2;
    m_orderedTotal->Place({totals.left + 10, totals.top + 5, totals.left + half, totals.top + 23});
    m_filledTotal->Place({totals.left + half, totals.top + 5, totals.right - 4, totals.top + 23});
    int x = totals.right + 10;
    for (VQCtrlGroup_Item* button : m_cancelButtons) {
        button->Place({x, totals.top + 4, x + 40, totals.top + 22});
        x += 55;
    }
    const CRect entry{entryLeft, listBottom, client.right, client.bottom};
    dc.Draw3dRect(entry, kPanelFrame, kPanelFrame);
    int y = entry.top + 5;
    m_title->Place({entry.left + 5, y, entry.left + 95, y + 30});
    m_noConfirmItem->Place({entry.left + 105, y + 7, entry.left + 185, y + 27});
    y += 40;
    m_quantityLabel->Place({entry.left + 5, y, entry.left + 75, y + 18});
    m_quantityItem->Place({entry.left + 75, y - 1, entry.left + 165, y + 19});
    y += 35;
    // (200 - 22) / 7 gives 25. The buttons with longer texts, the first and the last three, become
    // 27 wide and the others 23; with gaps of 1 the row ends 188 from the entry's left edge,
    // inside its 200.
    const int shareWidth = (kEntryWidth - 22) / 7;
    x = entry.left + 5;
    for (std::size_t i = 0; i < m_shares.size(); ++i) {
        const int width = shareWidth + (i == 0 || i >= 4 ? 4 : 0) - 2;
        m_shares[i]->Place({x, y, x + width, y + 18});
        x += width + 1;
    }
    y += 28;
    m_priceLabel->Place({entry.left + 8, y + 1, entry.left + 78, y + 19});
    m_priceItem->Place({entry.left + 78, y, entry.left + 138, y + 20});
    m_auto->Place({entry.left + 143, y + 3, entry.left + 190, y + 21});
    y += 30;
    // Two buttons start at 30 and 110, a single one at 60, each 50 wide.
    x = m_buying ? entry.left + 30 : entry.left + 60;
    for (VQCtrlGroup_Item* button : m_orderButtons) {
        button->Place({x, y, x + 50, y + 50});
        x += 80;
    }
    y += 60;
    for (VQCtrlGroup_Item* figure : m_figures) {
        figure->Place({entry.left + 5, y, entry.right - 5, y + 18});
        y += 20;
    }
    m_chart.MoveWindow({client.left, totals.bottom, entryLeft, client.bottom - 2});
    area = {client.left, top.bottom, client.right, listBottom};
}

// Points the page and its chart at another ETF. Callers that want a new maximum call
// RequestMaxQuantity afterwards, since that reads the code, market and price set here.
void CVQList_ETFBSBase::SetEtfCode(std::string_view code, std::string_view market, bool takePrice)
{
    m_code = code;
    m_market = market;
    m_chart.SetStockCode(code, market, GetSafeHwnd(), WM_QUOTE_PRICE_PICKED);
    if (takePrice)
        if (const auto quote = m_desk.quotes.Quote(code, market))
            m_price = (*quote)[Field::Last];
    // Writes the other members too, so a quantity the caller has just set appears along with the
    // price.
    m_group.UpdateData(false);
}

// Shares still to be ordered. 2 units of 1000000 with 500000 traded leave 1500000, or 1200000 if
// 300000 held shares are to be used; a surplus gives 0.
int CVQList_ETFBSBase::Gap(const TLLEG& etf, const ETFTLHEAD& head) const
{
    const int total = static_cast<int>(head.units) * etf.unitQuantity - TradedShares(etf, head);
    return std::max(0, m_useStock ? total - static_cast<int>(etf.held) : total);
}

void CVQList_ETFBSBase::ShowOrders()
{
    const EtfPosition* position = m_desk.positions.GetCurTL();
    if (!position) {
        ClearListData();
        return;
    }
    // A copy, so the filter removes rows from the display and not from the position.
    std::vector<Row> rows = position->Rows().etfOrders;
    // Only quantities decide: 400 of 1000 filled stays in the list, 1000 of 1000 goes.
    if (m_filter == 1)
        std::erase_if(rows, [](const Row& row) { return row.nDealQty >= row.nOrderQty; });
    SetListData(std::move(rows));
    Invalidate();
}

// Sends the ETF leg to the manager: a purchase is step 1, a redemption step 2, a sale step 3. A
// redemption uses the leg as the position has it and ignores the entered quantity and price; the
// other two take both from the entry.
void CVQList_ETFBSBase::Order(bool redeem)
{
    EtfPositionBook& manager = m_desk.positions;
    if (redeem)
        LogUsage(Usage::RedeemEtf);
    m_group.UpdateData(true);
    if (!redeem && (m_quantity <= 0 || m_price <= 0)) {
        if (m_quantity <= 0)
            m_quantity = 0;
        if (m_price <= 0)
            m_price = 0;
        m_group.UpdateData(false);
        // If both entries are invalid, the focus goes to the quantity first.
        m_group.SetFocusItem(m_quantity <= 0 ? m_quantityItem : m_priceItem);
        return;
    }
    const auto current = EtfOf(manager.GetCurTL());
    if (!current) {
        VQMessageBox(this, "请新建套利!", "信息", MB_OK);
        return;
    }
    // A local copy that carries the entered values to the manager. The spans below point at it, so
    // they are valid only until this function returns.
    TLLEG etf = current->etf;
    if (redeem) {
        manager.DoCurStep2(this, std::span(&etf, 1), m_noConfirm);
        return;
    }
    etf.target = static_cast<int>(m_quantity);
    etf.orderPrice = PriceToInt(m_price);
    if (m_buying)
        manager.DoCurStep1(this, std::span(&etf, 1), m_noConfirm);
    else
        manager.DoCurStep3(this, std::span(&etf, 1), m_noConfirm);
    m_group.SetFocusItem(m_quantityItem);
}

// Fills in a fraction of the whole ETF quantity. With the stock box ticked the divisor has no
// effect and the full gap is entered.
void CVQList_ETFBSBase::Share(int divisor)
{
    const auto current = EtfOf(m_desk.positions.GetCurTL());
    if (!current)
        return;
    m_group.UpdateData(true);
    const auto& [head, etf] = *current;
    if (m_useStock) {
        m_quantity = Gap(etf, head);
    } else {
        const int whole = static_cast<int>(head.units) * etf.unitQuantity;
        const int total = head.IsPremium() ? whole : whole - etf.inventoryShares;
        const int share = RoundUpToLot(whole / divisor);
        // The cap matters because a fraction may exceed what remains: whole 1000000 with
        // inventoryShares 850000 in a discount position leaves 150000, so the 1/5 button enters
        // 150000 and not 200000. A negative remainder becomes 0.
        m_quantity = std::max(0, std::min(share, total));
    }
    m_group.UpdateData(false);
    m_group.SetFocusItem(m_quantityItem);
}

void CVQList_ETFBSBase::OnRButtonUp(UINT flags, CPoint point)
{
    const int line = GetRecordFromPoint(point);
    if (GetRecordCount() == 0 || line < 0) {
        CVQList_Base::OnRButtonUp(flags, point);
        return;
    }
    // The cursor has to move to the clicked line before the menu opens, because
    // CancelOrders(false) cancels the order at the cursor.
    SetCursorLine(line);
    SetFocus();
    CMenu menu;
    menu.Add("撤单", [this] {
        CancelOrders(false);
        m_group.SetFocusItem(m_cancelButtons.front());
    });
    menu.AddSeparator();
    menu.Add("复制到剪贴板(&C)", [this] { CopyShownLines(*this); });
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

void CVQList_ETFBSBase::OnAdjustHeadOrder(int from, int to)
{
    SwapHeads(from, to);
}

// Cancels either the order at the cursor or all cancellable orders of the ETF leg. Each candidate
// must appear both in the position's cancellable rows and among its ETF orders.
void CVQList_ETFBSBase::CancelOrders(bool all)
{
    EtfPosition* position = m_desk.positions.GetCurTL();
    CKCDMgr* service = m_desk.Chase();
    if (!position || !service)
        return;
    // Comes before the copies below, so that the head and the rows are read after the renewal.
    position->RenewAccount();
    const ETFTLHEAD head = position->Head();
    const std::vector<tagAns_Fun1025> cancellable = position->Cancellable();
    const std::vector<Row> orders = position->Rows().etfOrders;
    // These two messages are for cancelling all. A single cancel with nothing to match collects no
    // entry and ends at the message after the loop.
    if (all && cancellable.empty())
        return (void)VQMessageBox(this, "没有找到可撤委托单", "错误", MB_ICONERROR);
    if (all && orders.empty())
        return (void)VQMessageBox(this, "没有找到委托记录", "错误", MB_ICONERROR);
    const Row* selected = GetItemData<Row>(GetCursorLine());
    std::vector<KCDINFO> cancels;
    std::vector<std::string> codes;
    for (const tagAns_Fun1025& row : cancellable) {
        // Code and contract number must both agree; the number alone doesn't identify the order
        // here.
        const auto matches = [&](const Row& order) {
            return order.szCode.view() == row.szCode.view() && order.szContractNo.view() == row.szContractNo.view();
        };
        // Cancelling all skips rows that belong to no ETF order; a single cancel skips all but the
        // selected one, and does nothing if no line is selected.
        if (all ? std::ranges::none_of(orders, matches) : !selected || !matches(*selected))
            continue;
        KCDINFO entry = CancelEntryOf(row, head.account, head.orderTag.view());
        // Price and quantity are fixed to those of the order itself.
        entry.bFixPrice = entry.bFixQty = true;
        entry.nFixPrice = row.nOrderPrice;
        entry.nFixQty = row.nOrderQty;
        cancels.push_back(entry);
        codes.emplace_back(row.szCode.view());
        if (!all)
            break;
    }
    if (cancels.empty())
        return (void)VQMessageBox(this, all ? "无单可撤" : "没有可撤单。", "失败", MB_ICONERROR);
    // The legs are marked as cancelling only if the service accepts the request; otherwise their
    // status stays as it was.
    if (service->KCDOprate(cancels, KCD_MODE_CANCEL))
        position->SetLegStatusByCode(codes, LEG_CANCELLING);
}

std::shared_ptr<IDataMgr> CVQList_ETFBSBase::OwnerQueries() const
{
    // The position's account, whichever the user has chosen since; without a position the current one.
    const EtfPosition* position = m_desk.positions.GetCurTL();
    const ACCTINFO* account = m_desk.account.Current();
    // With neither a position nor a current account, an empty account is looked up. Callers check
    // the result for null.
    const ACCTINFO owner = position ? position->Head().account : account ? *account : ACCTINFO{};
    return m_desk.Accounts().GetDataMgr(owner.nAcctType, owner.nLinkId);
}

// Only sends the query, for the entered price; the answer arrives in OnTradeNotify as
// FUN_STOCK_MAX_QTY, at the window passed here.
void CVQList_ETFBSBase::RequestMaxQuantity()
{
    const auto queries = OwnerQueries();
    if (!queries || m_code.empty())
        return;
    const char side = m_buying ? SIDE_BUY : SIDE_SELL;
    queries->SendRequestEx(FUN_STOCK_MAX_QTY, m_buying ? SUB_BUY : SUB_SELL,
                           StockMaxQtyParam{m_code.view(), m_market.view(), side, PriceToInt(m_price)}, GetSafeHwnd());
}

void CVQList_ETFBSBase::OnChartPrice(const stock_hq& quote, int field)
{
    // Reads the entry first, so that writing the picked price back below keeps a quantity the user
    // has typed.
    m_group.UpdateData(true);
    if (!IsPickableField(field))
        return Invalidate();
    m_price = quote[field];
    EtfPositionBook& manager = m_desk.positions;
    // Starts from the current settings, so that whatever isn't set here is kept, and limits the
    // change to the clicked security.
    TRADESET set = manager.GetCurTradeSet();
    set.mode = TRADESET_ONE_LEG;
    set.code = quote.code.view();
    set.market = quote.market.view();
    set.priceMode = field;
    // The clicked price itself: an offset of 7 would move the order 7 ticks away from it.
    set.priceOffset = 0;
    manager.SetCurTradeSet(set);
    m_group.UpdateData(false);
    RequestMaxQuantity();
    Invalidate();
}

LRESULT CVQList_ETFBSBase::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_QUOTE_PRICE_PICKED) {
        // wParam carries a pointer to the quote, used only during this call. A null one is
        // ignored, yet the message still counts as handled.
        if (wParam)
            OnChartPrice(*reinterpret_cast<const stock_hq*>(wParam), static_cast<int>(lParam));
        return 1;
    }
    return CVQList_Base::OnMessage(message, wParam, lParam);
}

void CVQList_ETFBSBase::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam == FUN_STOCK_MAX_QTY) {
        // The buying side asks for what may be bought (sub 0) in a discount position, the selling side the rest.
        if ((lParam == 0) == m_premium)
            return;
        const auto queries = OwnerQueries();
        if (!queries)
            return;
        const auto rows = queries->Rows<tagAns_Fun1014>(static_cast<int>(lParam));
        // The 64-bit figure has priority and the 32-bit one steps in when it isn't positive: 0 and
        // 5000 give 5000. No rows give 0.
        const std::int64_t most = rows.empty()                ? 0
                                  : rows.front().llMaxQty > 0 ? rows.front().llMaxQty
                                                              : rows.front().nMaxQty;
        m_figures[m_premium ? 1 : 2]->SetText(Format(m_premium ? "可卖数量：%lld" : "可买数量：%lld", most));
        Invalidate();
        return;
    }
    const auto current = EtfOf(m_desk.positions.GetCurTL());
    if (!current)
        return;
    const auto& [head, etf] = *current;
    if (wParam == TL_EVENT_REFRESHED && m_autoPrice) {
        if (const auto record = m_desk.quotes.Record(etf.code.view(), etf.market.view())) {
            // A sale is priced from the bids and a purchase from the asks, against the position's
            // own sell or buy price. If no level fits, the price stays.
            const BookSide& side = m_premium ? record->book.bid : record->book.ask;
            if (const auto price = AutomaticPrice(side, m_premium ? head.sellPrice : head.buyPrice, m_premium))
                m_price = PriceFromInt(*price);
            m_group.UpdateData(false);
        }
    } else if (wParam == TL_EVENT_CUR_CHANGED && lParam == CURRENT_PASSED) {
        m_group.UpdateData(true);
        const int gap = Gap(etf, head);
        // The quantity is replaced only when the gap moves, so a typed 300000 survives passes with
        // an unchanged gap of 1000000; a fill of 200000 then enters 800000.
        if (gap != m_gap) {
            m_gap = gap;
            m_quantity = gap;
            m_group.UpdateData(false);
        }
        // What may be ordered moves with the holding: a creation, a redemption, a fill. Asked again then, the figure is
        // not the one of the moment the position was chosen or its order went out.
        if (const std::tuple holding{+etf.held, +etf.available, +etf.sellable, TradedShares(etf, head)};
            holding != m_askedHolding) {
            m_askedHolding = holding;
            RequestMaxQuantity();
        }
        m_orderedTotal->SetText(Format(m_premium ? "卖出委托总计:%d" : "买入委托总计:%d", etf.target));
        m_filledTotal->SetText(Format(m_premium ? "卖出成交总计:%d" : "买入成交总计:%d", TradedShares(etf, head)));
        m_figures[0]->SetText(Format("缺口数量：%d", m_gap));
        if (m_premium)
            m_figures[2]->SetText(Format("拥股总量：%0.0f", etf.held));
        else
            m_figures[1]->SetText(Format("可赎回数：%0.0f", etf.available));
        for (VQCtrlGroup_Item* button : m_orderButtons)
            button->Enable(head.IsActive());
        ShowOrders();
    } else if (wParam == TL_EVENT_CUR_CHANGED && (lParam == CURRENT_OTHER || lParam == CURRENT_SETTINGS_APPLIED)) {
        // Has to precede SetEtfCode, which writes the entry. Applied settings keep quantity and
        // price, so a price picked in the chart isn't overwritten by the last price.
        if (lParam == CURRENT_OTHER)
            m_quantity = head.units * head.unitSize;
        SetEtfCode(etf.code.view(), etf.market.view(), lParam == CURRENT_OTHER);
        RequestMaxQuantity();
        ShowOrders();
    }
}

}  // namespace tt::trading::fundarbitrage
