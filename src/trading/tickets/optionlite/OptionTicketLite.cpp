#include "trading/tickets/optionlite/api/OptionTicketLite.h"

#include "frameworkapi/framework/Plugin.h"
#include "trading/tickets/optionlite/Trade.h"

namespace tt::trading::optionlite {
namespace {

constexpr int kGap = 5;

/// The keys that the captions of the two sides name, wherever the keyboard is in the ticket.
constexpr std::pair<UINT, char> kSideKeys[] = {{VK_F1, SIDE_BUY}, {VK_F2, SIDE_SELL}};

class CVQResource_OptionTicketLite : public CVQResource {
public:
    void OnOpenUserDocument() override
    {
        // Its orders go from the stock account, and its covered calls from the option account: it hears the logins
        // and logouts of both.
        OfferTicketView<TicketView<CVQWnd_OptionTicketLite, ACCT_TYPE_STOCK | ACCT_TYPE_OPTION>>(kViewId, kCaption,
                                                                                                 kCaption, {1024, 568});
    }
};

/// Today's deals, each with the order that it filled: a partly filled order shows what is left of it.
class CVQList_DealsOfOrders : public CVQList_Made {
public:
    explicit CVQList_DealsOfOrders(TicketAccount& account)
        : CVQList_Made(account,
                       {"合同号", "证券代码", "证券名称", "类别", "成交价格", "成交数量", "委托价格", "委托数量",
                        "撤单数量", "日期时间", "资金账号", "说明", "备注", "定位串", "股东代码", "市场"})
    {
        m_copyMenu = true;
        PickOnDoubleClick<tagAns_Fun1027>(*this, account);
    }
};

/// Today's orders, by the time and the kind first.
class CVQList_OrdersByKind : public CVQList_Order {
public:
    explicit CVQList_OrdersByKind(TicketAccount& account)
        : CVQList_Order(account, {"时间", "类别", " 合同号", "代码", "证券名称", "委托数量", "委托价格", "成交数量",
                                  "成交均价", "撤单数量", "委托日期", "备注", "市场", "批号"})
    {
        m_copyMenu = true;
        PickOnDoubleClick<tagAns_Fun1024>(*this, account);
    }
};

/// The positions, each with the sign of its profit over its cost.
class CVQList_SignedHoldings : public CVQList_HoldStock {
public:
    explicit CVQList_SignedHoldings(TicketAccount& account) : CVQList_HoldStock(account, SignedRatio{}) {}
};

}  // namespace

// Today's deals are shown first; after an order, today's orders. The working orders can be chased.
CVQWnd_OptionTicketLite::CVQWnd_OptionTicketLite() : TicketWindow(ACCT_TYPE_STOCK, PAGE_ORDERS)
{
    // "备兑" sends its calls from the option account whose covered calls the stock account's shares back.
    AlsoServe(ACCT_TYPE_OPTION);
    m_working.AddPage<CVQList_KCD>(PAGE_CANCEL, "委托单(F3)");
    static_cast<CVQList_KCD*>(m_working.Page(PAGE_CANCEL))->OfferChase();
    m_working.SetFirstPage(PAGE_CANCEL);
    m_pages.AddPage<CVQList_DealsOfOrders>(PAGE_DEALS, "成交查询(F4)");
    m_pages.AddPage<CVQList_OrdersByKind>(PAGE_ORDERS, "委托查询");
    m_pages.SetFirstPage(PAGE_DEALS);
    m_holdings.AddPage<CVQList_SignedHoldings>(PAGE_POSITIONS, "持仓查询(F5)");
    for (CVQWnd_QureyInfo* window : {&m_working, &m_pages})
        window->ShowFunds(false);
    // F3 and F5 name the windows above and below today's lists, and '/' cancels the orders of the one above.
    TurnPagesOf(m_working);
    TurnPagesOf(m_holdings);
}

void CVQWnd_OptionTicketLite::CreateCtrl()
{
    TicketWindow::CreateCtrl();
    for (CVQWnd_QureyInfo* window : {&m_working, &m_holdings}) {
        window->Create({}, this);
        window->Show();
    }
}

/// The right-hand windows share the height in three.
void CVQWnd_OptionTicketLite::ResetCtrlPos(const CRect& area)
{
    CRect rest = area.Deflated(kGap, kGap);
    if (OrderSide* order = OrderWindow()) {
        order->MoveWindow(rest.CutLeft(order->PreferredWidth()));
        rest.CutLeft(kGap);
    }
    const int third = (rest.Height() - 2 * kGap) / 3;
    m_working.MoveWindow(rest.CutTop(third));
    rest.CutTop(kGap);
    m_pages.MoveWindow(rest.CutTop(third));
    rest.CutTop(kGap);
    m_holdings.MoveWindow(rest);
}

OwnedWnd<OrderSide> CVQWnd_OptionTicketLite::MakeOrderWindow()
{
    return MakeWnd<LiteOrderWindow>(m_account);
}

bool CVQWnd_OptionTicketLite::PreTranslateMessage(MSG& message)
{
    const auto key = static_cast<UINT>(message.wParam);
    auto* order = static_cast<LiteOrderWindow*>(OrderWindow());
    if (message.message != WM_KEYDOWN || !order)
        return TicketWindow::PreTranslateMessage(message);
    if (order->SendByKey(key))
        return true;
    const auto side = std::ranges::find(kSideKeys, key, &std::pair<UINT, char>::first);
    if (side == std::end(kSideKeys))
        return TicketWindow::PreTranslateMessage(message);
    order->FocusSide(side->second);
    return true;
}

}  // namespace tt::trading::optionlite

TT_CONVENTION_PLUGIN(tt::trading::optionlite::kViewId, "OptionTicketLite", tt::trading::optionlite::kCaption,
                     tt::trading::optionlite::CVQResource_OptionTicketLite)
